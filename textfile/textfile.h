#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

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

} // namespace TextFile
