#pragma once

// Strict UTF-8 to and from the UTF-16 the cipher works in: overlong forms, surrogates and code
// points beyond U+10FFFF are not UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Utf8 {

// Appends the UTF-16 of bytes to out and gives the number of bytes read, or nothing when the
// bytes are not UTF-8 (out is then unchanged). With `partial`, a character begun but not
// finished at the end is left unread, for the next piece to complete.
std::optional<std::size_t> toUtf16(std::string_view bytes, std::u16string &out, bool partial = false);

// The UTF-8 of UTF-16 code units; a surrogate without its partner becomes U+FFFD.
std::string fromUtf16(std::u16string_view units);

} // namespace Utf8
