#pragma once

#include "textfile/encoding.h"
#include "textfile/fileerror.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Reading and writing the text files of the text-file window. A line ends at CR or CR LF (a lone
// LF belongs to its line); the loaded text has every line followed by CR LF, and saving writes
// the text followed by one more CR LF. Apart from that a file loaded and saved unchanged keeps
// every byte: it is read in the encoding detectEncoding() finds (textstream.h), one that gives every byte
// back, and written back in that encoding.
namespace TextFile {

// Larger files are refused: the text box could not hold their text in reasonable time and memory.
inline constexpr qint64 kSizeLimit = qint64(64) * 1024 * 1024;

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

// Saves the text through FileWriter, written in pieces by writeText() as transformFile() writes
// (textstream.h): after a failure the old file is intact and no temporary file is left.
std::optional<FileError> save(const QString &fileName, QStringView text, Encoding encoding);

} // namespace TextFile
