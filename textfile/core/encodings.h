#pragma once

// The six encodings a text file is read and written in, in standard C++ alone, so that the
// desktop program, the C library and the browser page read and write every file alike: which
// bytes are valid in each, where a character ends, and exact conversions to and from UTF-16.
// No line rule here.

#include <cstddef>
#include <string_view>

namespace FileCore {

enum class Encoding { Utf8, Windows1252, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

// The byte-order mark that starts every UTF-16 and UTF-32 file; empty for UTF-8 and
// Windows-1252. Those marks are the file's, not the text's: reading drops them and writing adds
// them. A UTF-8 mark, being optional, stays in the text as the character U+FEFF.
std::string_view byteOrderMark(Encoding encoding);

bool isValid(std::string_view bytes, Encoding encoding);
// The bytes of one code unit: 1, 2 or 4.
std::size_t unitSize(Encoding encoding);
// The code unit that whole units of bytes end with, 0 when there is none.
char32_t lastUnit(std::string_view bytes, Encoding encoding);
// The length of the longest start of `bytes` that cuts no character of the encoding in two.
std::size_t wholeCharacters(std::string_view bytes, Encoding encoding);
// The length of the longest start of `bytes` that is valid UTF-8.
std::size_t validUtf8Length(std::string_view bytes);

// The most UTF-16 units that `size` bytes decode to.
std::size_t maxDecodedSize(std::size_t size, Encoding encoding);
// Decodes into `out`, which has room for maxDecodedSize(); gives the end, or nullptr when the
// bytes are not valid in the encoding. A UTF-8 byte-order mark is kept as a character.
char16_t *decodeInto(std::string_view bytes, Encoding encoding, char16_t *out);

// The most bytes that `units` UTF-16 units encode to.
std::size_t maxEncodedSize(std::size_t units, Encoding encoding);
// Encodes into `out`, which has room for maxEncodedSize(); gives the end, or nullptr when the
// encoding cannot write every character (or the text holds half a surrogate pair).
char *encodeInto(std::u16string_view text, Encoding encoding, char *out);

// Whether Windows-1252 has a byte for the character.
bool inWindows1252(char16_t c);

} // namespace FileCore
