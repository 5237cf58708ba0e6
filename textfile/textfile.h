#pragma once

#include "textfile/fileerror.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

class QIODevice;

// Reading and writing the text files of the text-file window. A line ends at CR or CR LF (a lone
// LF belongs to its line); the loaded text has every line followed by CR LF, and saving writes
// the text followed by one more CR LF. Apart from that a file loaded and saved unchanged keeps
// every byte: it is read in the encoding detectEncoding() finds, one that gives every byte
// back, and written back in that encoding.
namespace TextFile {

// Larger files are refused: the text box could not hold their text in reasonable time and memory.
inline constexpr qint64 kSizeLimit = qint64(64) * 1024 * 1024;

enum class Encoding { Utf8, Windows1252, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

// The byte-order mark that starts every UTF-16 and UTF-32 file; empty for UTF-8 and
// Windows-1252. Those marks are the file's, not the text's: reading drops them and writing adds
// them. A UTF-8 mark, being optional, stays in the text as the character U+FEFF.
QByteArrayView byteOrderMark(Encoding encoding);

// The encoding a file's bytes are read in: UTF-16 or UTF-32 when they start with its byte-order
// mark and the rest is valid in it (UTF-32 LE is tried before UTF-16 LE, whose mark begins
// alike), else UTF-8 when they are valid UTF-8, else Windows-1252, which reads any bytes.
Encoding detectEncoding(QByteArrayView bytes);

// Exact conversions, without line rule or byte-order mark: the characters of bytes in `encoding`,
// nothing when they are not valid in it; the bytes of a text, nothing when `encoding` cannot
// represent every character.
std::optional<QString> decode(QByteArrayView bytes, Encoding encoding);
std::optional<QByteArray> encode(QStringView text, Encoding encoding);

struct Content
{
    QString text;
    Encoding encoding = Encoding::Utf8;
};

// The text of a file's bytes, each line followed by CR LF, and the encoding it was read with.
Content fromBytes(QByteArrayView bytes);

// The bytes to save: the text and a closing CR LF, in `encoding` if it can represent every
// character, else in UTF-8. Nothing when not even UTF-8 can (an unpaired surrogate), since a
// substitute character would silently change the text.
std::optional<QByteArray> toBytes(QStringView text, Encoding encoding);

struct LoadResult
{
    Content content;
    std::optional<FileError> error; // nothing when the file was loaded
};

// Reads a regular file, or one a symbolic link leads to. Anything else (a folder, a device, a
// named pipe, a socket) is refused without waiting for it.
LoadResult load(const QString &fileName);

// Saves the text through FileWriter: after a failure the old file is intact and no temporary
// file is left.
std::optional<FileError> save(const QString &fileName, QStringView text, Encoding encoding);

// The same Load, transformation and Save for files of any size, in bounded memory: the bytes pass
// through in pieces. Together the pieces give exactly what the whole-file functions above give.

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

// How a streamed transformation went; `reason` is the device's own error text.
struct StreamResult
{
    enum class Failure { None, Read, Write, Changed, Unrepresentable };
    Failure failure = Failure::None;
    QString reason;
};

inline constexpr qsizetype kStreamChunk = qsizetype(1) << 20;

// Writes all of `bytes`; false when that fails, and the device's errorString says why. A write
// cut short (a disk filling up) is tried again, as only the next attempt learns the reason.
bool writeFully(QIODevice &out, QByteArrayView bytes);

// Writes to `out` what save() writes after load() of `in` and `transform` of its text, with no
// size limit. `in` is read from its current position to its end up to three times (the encoding
// is learnt from all of it before anything is written), `chunk` bytes at a time.
StreamResult transformFile(QIODevice &in, QIODevice &out, const CyclicTransform &transform,
                           qsizetype chunk = kStreamChunk);

} // namespace TextFile
