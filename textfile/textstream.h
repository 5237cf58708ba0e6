#pragma once

#include "textfile/core/textpipe.h"
#include "textfile/encoding.h"
#include "textfile/fileerror.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

class QIODevice;

namespace TextFile {

// Load, transformation and Save for files of any size, in bounded memory: the bytes pass through
// in pieces. A whole file is the same pipeline given a single piece.

// The encoding a file's bytes are read in (FileCore::detectEncoding).
Encoding detectEncoding(QByteArrayView bytes);

// Turns a file's bytes, handed over in order, into its loaded text piece by piece
// (FileCore::TextReader, appending to a QString).
class TextReader
{
public:
    explicit TextReader(Encoding encoding);

    // Appends the text of the next bytes to `text`; the text of bytes that may still depend on
    // what follows comes with a later call. False when the bytes are not valid in the encoding.
    bool read(QByteArrayView bytes, QString &text);
    // At the end of the file: appends the rest of the text, closing its last line.
    bool finish(QString &text);

private:
    FileCore::TextReader m_reader;
};

// A device a stream reads or writes, and the file name a failure with it names.
struct StreamEnd
{
    QIODevice &device;
    QString fileName;
};

inline constexpr qsizetype kStreamChunk = qsizetype(1) << 20;

// A text file read from a device, from where it stood at first, `chunk` bytes at a time: once to
// learn its encoding, then as often as asked for its text.
class TextSource
{
public:
    explicit TextSource(const StreamEnd &in, qsizetype chunk = kStreamChunk);

    // Reads all the bytes to learn the encoding. With a `limit`, more bytes are TooLarge.
    std::optional<FileError> scan(qint64 limit = -1);
    Encoding encoding() const { return m_encoding; }

    // Hands the bytes scanned to `use` again, piece by piece; `use` returns false to stop with a
    // failure of its own, which it keeps. A failure to read, or a file cut short since it was
    // scanned, is given.
    template <typename Use>
    std::optional<FileError> bytes(Use use);
    // The failure of a file whose bytes are no longer what was scanned.
    std::optional<FileError> changed() const;

    // Reads the bytes scanned again, appending their text to `text` and calling `take(last)`
    // after each piece; `take` may use up `text` or leave it to grow, and returns false to stop
    // (its own failure). A failure to read, or bytes that are no longer what was scanned, is
    // given.
    template <typename Take>
    std::optional<FileError> read(QString &text, Take take);

private:
    std::optional<FileError> systemFailure() const;
    bool rewind();
    // Reads the next piece of the bytes scanned into m_buffer: its size, 0 at their end, -1 on a
    // failure.
    qint64 readPiece();
    // Hands each piece of the bytes, from the start, to `use`, which returns false to stop.
    // False when not all were handed over: `use` stopped, or reading failed (m_failure says why).
    template <typename Use>
    bool eachPiece(Use use);

    const StreamEnd &m_in;
    qint64 m_start;
    qint64 m_size = 0;
    qint64 m_left = 0;
    QByteArray m_buffer;
    Encoding m_encoding = Encoding::Utf8;
    std::optional<FileError> m_failure;
};

// What an output is: a new file of its own may be emptied and written again.
enum class Output { Stream, NewFile };

// Hands the bytes of a whole output, written in the given encoding, to `put` in order, as
// often as it is called; `put` returns false to stop. A failure of its own is given, and
// `unrepresentable` when the text holds a character the encoding cannot write.
using Put = std::function<bool(QByteArrayView bytes)>;
using BytesPass = std::function<std::optional<FileError>(Encoding encoding, const Put &put)>;

// Writes to `out` the bytes `pass` gives in `encoding`, or, when the text holds a character that
// encoding cannot write, in its fallback (FileCore::fallbackEncoding). The one write loop of
// Save and transformFile().
std::optional<FileError> writeOutput(const StreamEnd &out, Output output, Encoding encoding, const BytesPass &pass);

// Takes the next piece of a text, and whether it is the last; false to stop.
using TextPiece = std::function<bool(QStringView piece, bool last)>;
// Hands a text to `piece` in order, from its start, as often as it is called; a failure of its
// own is given, nothing when all was handed over or `piece` stopped.
using TextFeed = std::function<std::optional<FileError>(const TextPiece &piece)>;

// Writes to `out` what save() writes for the text `feed` hands over, piece by piece.
// `unrepresentable` is the failure when not even UTF-8 can write it.
std::optional<FileError> writeText(const StreamEnd &out, Output output, Encoding encoding, const TextFeed &feed,
                                   const FileError &unrepresentable);

// Writes to `out` what save() writes after load() of `in` and Encode or Decode of its text
// (FileCore::FileCoder), with no size limit. `in` is read from its current position to its end
// two or three times (the encoding is learnt from all of it before anything is written), `chunk`
// bytes at a time. Nothing when all went well. A failed read or write names its end with the
// system's error number, as the device left it in errno; a file that changed while it was read,
// or whose text no encoding can write, names the input.
std::optional<FileError> transformFile(const StreamEnd &in, const StreamEnd &out, FileCore::Direction direction,
                                       Output output = Output::Stream, qsizetype chunk = kStreamChunk);

template <typename Use>
bool TextSource::eachPiece(Use use)
{
    m_failure.reset();
    if (!rewind()) {
        m_failure = systemFailure();
        return false;
    }
    for (;;) {
        const qint64 n = readPiece();
        if (n < 0) {
            m_failure = systemFailure();
            return false;
        }
        if (n == 0)
            return true;
        if (!use(QByteArrayView(m_buffer.constData(), n)))
            return false;
    }
}

template <typename Take>
std::optional<FileError> TextSource::read(QString &text, Take take)
{
    TextReader reader(m_encoding);
    bool stopped = false;
    const std::optional<FileError> failure = bytes([&](QByteArrayView bytes) {
        if (reader.read(bytes, text))
            return !(stopped = !take(false));
        m_failure = changed();
        return false;
    });
    if (failure || stopped)
        return failure;
    if (!reader.finish(text))
        return changed();
    take(true);
    return std::nullopt;
}

template <typename Use>
std::optional<FileError> TextSource::bytes(Use use)
{
    if (!eachPiece(use))
        return m_failure; // nothing when `use` stopped for a reason of its own
    // A file cut short since it was scanned.
    if (m_left > 0)
        return changed();
    return std::nullopt;
}

} // namespace TextFile
