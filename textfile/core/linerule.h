#pragma once

// The line rule of text files, in standard C++ alone: a line ends at CR or CR LF (a lone LF
// belongs to its line); the loaded text has every line followed by CR LF, and saving writes the
// text followed by one more CR LF.

#include "textfile/core/encodings.h"

#include <cstddef>
#include <string_view>

namespace FileCore {

// The line break that closes a saved text, and the last line of a loaded one.
inline constexpr std::u16string_view kLineBreak = u"\r\n";

// The most UTF-16 units that decodeLines() writes for `size` bytes: every character may be a
// lone CR that gains an LF.
std::size_t maxLinesSize(std::size_t size, Encoding encoding);

// Decodes bytes in the encoding, without byte-order mark, into `out` (room for maxLinesSize()),
// each lone CR followed by LF; gives the end, or nullptr when the bytes are not valid in the
// encoding. The caller closes the last line.
char16_t *decodeLines(std::string_view bytes, Encoding encoding, char16_t *out);

// Whether whole characters of the encoding end with a CR, which may yet be followed by LF.
bool endsWithCr(std::string_view bytes, Encoding encoding);

} // namespace FileCore
