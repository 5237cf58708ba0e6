#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QIODevice;

#include <optional>

// Reading and writing the text files of the text-file window. A line ends at CR or CR LF (a lone
// LF belongs to its line); the loaded text has every line followed by CR LF, and saving writes
// the text followed by one more CR LF. Apart from that a file loaded and saved unchanged keeps
// every byte: it is read as UTF-8 when it is valid UTF-8 and as Windows-1252 otherwise, with all
// 256 byte values mapped one to one, and written back in the encoding it was read with.
namespace TextFile {

// Larger files are refused: the text box could not hold their text in reasonable time and memory.
inline constexpr qint64 kSizeLimit = qint64(64) * 1024 * 1024;

enum class Encoding { Utf8, Windows1252 };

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
    QString error; // the message to show the user; empty when the file was loaded
};

LoadResult load(const QString &fileName);

// The file's full name as messages show it.
QString displayName(const QString &fileName);

// Replaces the file atomically: after a failure the old file is intact. Returns the message to
// show the user, or an empty string when the file was written.
QString save(const QString &fileName, QStringView text, Encoding encoding);

// The same Load, transformation and Save for files of any size, in bounded memory: the bytes pass
// through in pieces. Together the pieces give exactly what the whole-file functions above give.

// Learns the encoding fromBytes reads a file with, from its bytes handed over in order.
class EncodingScan
{
public:
    void add(QByteArrayView bytes);
    // The encoding of all the bytes added.
    Encoding encoding() const;

private:
    QByteArray m_cut; // a UTF-8 sequence cut off at the end of the bytes so far
    bool m_utf8 = true;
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
    Encoding m_encoding;
    QByteArray m_held; // a cut UTF-8 sequence, or a CR that may yet be followed by LF
    bool m_empty = true;
    bool m_endsWithBreak = false;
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
bool writeAll(QIODevice &out, QByteArrayView bytes);

// Writes to `out` what save() writes after load() of `in` and `transform` of its text, with no
// size limit. `in` is read from its start up to three times (the encoding is learnt from all of
// it before anything is written), `chunk` bytes at a time.
StreamResult transformFile(QIODevice &in, QIODevice &out, const CyclicTransform &transform,
                           qsizetype chunk = kStreamChunk);

} // namespace TextFile
