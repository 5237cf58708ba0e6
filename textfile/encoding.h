#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// The encodings a text file is read and written in: which one a file's bytes are in, whether
// bytes are valid in one, and exact conversions both ways. No line rule here.
namespace TextFile {

enum class Encoding { Utf8, Windows1252, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

// The byte-order mark that starts every UTF-16 and UTF-32 file; empty for UTF-8 and
// Windows-1252. Those marks are the file's, not the text's: reading drops them and writing adds
// them. A UTF-8 mark, being optional, stays in the text as the character U+FEFF.
QByteArrayView byteOrderMark(Encoding encoding);

// Exact conversions, without line rule or byte-order mark: the characters of bytes in `encoding`,
// nothing when they are not valid in it; the bytes of a text, nothing when `encoding` cannot
// represent every character.
std::optional<QString> decode(QByteArrayView bytes, Encoding encoding);
std::optional<QByteArray> encode(QStringView text, Encoding encoding);

// Building blocks for reading and writing in pieces.

bool isValid(QByteArrayView bytes, Encoding encoding);
// The bytes of one code unit: 1, 2 or 4.
qsizetype unitSize(Encoding encoding);
// The code unit that whole units of bytes end with.
char32_t lastUnit(QByteArrayView bytes, Encoding encoding);
// The length of the longest start of `bytes` that cuts no character of the encoding in two.
qsizetype wholeCharacters(QByteArrayView bytes, Encoding encoding);
// The most UTF-16 units that `size` bytes can decode to.
qsizetype maxDecodedSize(qsizetype size, Encoding encoding);
// Decodes into `out`, which has room for maxDecodedSize(); gives the end, or nothing when the bytes
// are not valid in the encoding. A UTF-8 byte-order mark is kept as a character.
std::optional<QChar *> decodeInto(QByteArrayView bytes, Encoding encoding, QChar *out);
// Appends the bytes of a text; false, with `bytes` as it was, when the encoding cannot represent
// every character.
bool appendEncoded(QByteArray &bytes, QStringView text, Encoding encoding);
// The length of the longest start of `bytes` that is valid UTF-8.
qsizetype validUtf8Length(QByteArrayView bytes);
// Whether Windows-1252 has a byte for the character.
bool inWindows1252(char16_t c);

} // namespace TextFile
