#pragma once

#include "textfile/encoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// The line rule of text files. A line ends at CR or CR LF (a lone LF belongs to its line); the
// loaded text has every line followed by CR LF, and saving writes the text followed by one more
// CR LF.
namespace TextFile {

// Appends the text of bytes in the encoding, without byte-order mark, to `text`, each lone CR
// followed by LF (TextReader closes the last line). False, with `text` as it was, when the bytes
// are not valid in the encoding.
bool appendLines(QByteArrayView bytes, Encoding encoding, QString &text);

// Whether whole characters of the encoding end with a CR, which may yet be followed by LF.
bool endsWithCr(QByteArrayView bytes, Encoding encoding);

// The line break that closes a saved text.
inline constexpr QStringView kClosingBreak = u"\r\n";

} // namespace TextFile
