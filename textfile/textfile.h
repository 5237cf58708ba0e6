#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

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
    QString error; // the message to show the user; empty when the file was loaded
};

// Reads a regular file, or one a symbolic link leads to. Anything else (a folder, a device, a
// named pipe, a socket) is refused without waiting for it.
LoadResult load(const QString &fileName);

// The file's full name as messages show it.
QString displayName(const QString &fileName);

// Why nothing may be saved under `fileName`: it names a folder, device, named pipe or socket,
// which a save must never replace. Empty when it names a regular file, a link to one, or nothing.
QString saveRefusal(const QString &fileName);

// Replaces the file atomically, through a symbolic link if the name is one, keeping its mode and,
// where permitted, its owner and group: after a failure the old file is intact and no temporary
// file is left. Returns the message to show the user, or an empty string when the file was
// written; a failure names the file and the system's reason.
QString save(const QString &fileName, QStringView text, Encoding encoding);

} // namespace TextFile
