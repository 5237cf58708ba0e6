#pragma once

#include "textfile/encoding.h"
#include "textfile/fileerror.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

class QIODevice;

namespace TextFile {

// Load, transformation and Save for files of any size, in bounded memory: the bytes pass through
// in pieces. A whole file is the same pipeline given a single piece.

// The encoding a file's bytes are read in: UTF-16 or UTF-32 when they start with its byte-order
// mark and the rest is valid in it (UTF-32 LE is tried before UTF-16 LE, whose mark begins
// alike), else UTF-8 when they are valid UTF-8, else Windows-1252, which reads any bytes.
Encoding detectEncoding(QByteArrayView bytes);

// Learns the encoding detectEncoding() finds for a file, from its bytes handed over in order.
class EncodingScan
{
public:
    void add(QByteArrayView bytes);
    // The encoding of all the bytes added.
    Encoding encoding();

private:
    // An encoding the bytes may still be in, and its cut-off last character.
    struct Candidate
    {
        Encoding encoding;
        QByteArray cut;
        bool valid = true;
    };

    void start();
    static void feed(Candidate &candidate, QByteArrayView bytes);

    QByteArray m_start;                  // the first bytes, until they tell which byte-order mark they begin with
    std::vector<Candidate> m_candidates; // in detectEncoding()'s order of preference
};

// Turns a file's bytes, handed over in order, into its loaded text piece by piece.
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
    bool appendPiece(QByteArrayView bytes, QString &text);

    Encoding m_encoding;
    qsizetype m_markLeft; // bytes of the byte-order mark not skipped yet
    QByteArray m_held;    // a cut-off character, or a CR that may yet be followed by LF
    bool m_lastLineOpen = false;
};

// Turns a text, handed over in pieces, into the bytes save() writes for it in one encoding.
class TextWriter
{
public:
    explicit TextWriter(Encoding encoding);

    // The bytes of the next piece; nothing when it holds a character the encoding cannot write.
    std::optional<QByteArray> write(QStringView text);
    // The closing CR LF; nothing when the text ended in half a surrogate pair.
    std::optional<QByteArray> finish();

private:
    Encoding m_encoding;
    bool m_started = false;
    QString m_held; // the first half of a surrogate pair cut off at the end of the last piece
};

// A transformation of the loaded text that keeps its length and treats each character by its
// place in a repeating cycle of `cycle` characters, like the text codec. It is handed pieces
// whose lengths are multiples of `cycle`, so the pieces together give what the whole text gives.
struct CyclicTransform
{
    QString (*apply)(const QString &text);
    qsizetype cycle;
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

    // Reads the bytes scanned again, appending their text to `text` and calling `take(last)`
    // after each piece; `take` may use up `text` or leave it to grow, and returns false to stop
    // (its own failure). A failure to read, or bytes that are no longer what was scanned, is
    // given.
    template <typename Take>
    std::optional<FileError> read(QString &text, Take take);

private:
    std::optional<FileError> systemFailure() const;
    std::optional<FileError> changed() const;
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

// What the output of writeText() is: a new file of its own may be emptied and written again.
enum class Output { Stream, NewFile };

// Takes the next piece of a text, and whether it is the last; false to stop.
using TextPiece = std::function<bool(QStringView piece, bool last)>;
// Hands a text to `piece` in order, from its start, as often as it is called; a failure of its
// own is given, nothing when all was handed over or `piece` stopped.
using TextFeed = std::function<std::optional<FileError>(const TextPiece &piece)>;

// Writes to `out` what save() writes for the text `feed` hands over, piece by piece: in
// `encoding`, or in UTF-8 when that is Windows-1252 and the text holds a character it cannot
// write. `unrepresentable` is the failure when not even UTF-8 can write it. The one write loop
// of both Save and transformFile().
std::optional<FileError> writeText(const StreamEnd &out, Output output, Encoding encoding, const TextFeed &feed,
                                   const FileError &unrepresentable);

// Writes to `out` what save() writes after load() of `in` and `transform` of its text, with no
// size limit. `in` is read from its current position to its end two or three times (the
// encoding is learnt from all of it before anything is written), `chunk` bytes at a time.
// Nothing when all went well. A failed read or write names its end with the system's error
// number, as the device left it in errno; a file that changed while it was read, or whose text
// no encoding can write, names the input.
std::optional<FileError> transformFile(const StreamEnd &in, const StreamEnd &out, const CyclicTransform &transform,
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
    const bool whole = eachPiece([&](QByteArrayView bytes) {
        if (reader.read(bytes, text))
            return take(false);
        m_failure = changed();
        return false;
    });
    if (!whole)
        return m_failure; // nothing when `take` stopped
    // A file cut short since it was scanned.
    if (m_left > 0 || !reader.finish(text))
        return changed();
    take(true);
    return std::nullopt;
}

} // namespace TextFile
