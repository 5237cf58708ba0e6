/*
 * Converts between UTF-8 and UTF-16 for the C interface, strictly in one direction and leniently
 * in the other. Malformed UTF-8 is refused as a whole, while an unpaired surrogate in UTF-16 is
 * replaced, so the way back cannot fail on content. Neither function keeps state: a character cut
 * at the end is reported through the count returned, and the caller keeps its bytes.
 */
#include "capi/utf8.h"

#include "textfile/core/utf8lead.h"

#include <algorithm>

namespace Utf8 {

namespace {

constexpr bool isContinuation(unsigned char byte)
{
    return (byte & 0xc0) == 0x80;
}

} // namespace

std::optional<std::size_t> toUtf16(std::string_view bytes, std::u16string &out, bool partial)
{
    const std::size_t start = out.size();
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const FileCore::Utf8Lead l = FileCore::utf8Lead(in[i]);
        if (l.length == 1) {
            out += char16_t(in[i++]);
            continue;
        }
        // Every byte there is of the sequence must be right, even where it is cut short.
        bool valid = l.length != 0;
        const std::size_t available = std::min<std::size_t>(l.length, n - i);
        // The second byte is held to the lead byte's own range, the later ones to 80 to BF.
        for (std::size_t k = 1; valid && k < available; ++k)
            valid = k == 1 ? in[i + 1] >= l.low && in[i + 1] <= l.high : isContinuation(in[i + k]);
        if (!valid || (available < std::size_t(l.length) && !partial)) {
            // Takes back what this call appended; text already in the string stays.
            out.resize(start);
            return std::nullopt;
        }
        // Leaves i at the cut character's lead byte, so the count returned covers whole characters
        // only.
        if (available < std::size_t(l.length))
            break;
        // For C3 A9 the mask is 1F, leaving 3; the loop then makes 3 << 6 | 29, which is E9.
        char32_t c = in[i] & (0xff >> (l.length + 1));
        for (int k = 1; k < l.length; ++k)
            c = c << 6 | (in[i + k] & 0x3f);
        if (c > 0xffff) {
            // U+1F600 less 10000 is F600, giving the pair D83D DE00.
            out += char16_t(0xd800 + ((c - 0x10000) >> 10));
            out += char16_t(0xdc00 + ((c - 0x10000) & 0x3ff));
        } else {
            out += char16_t(c);
        }
        i += l.length;
    }
    return i;
}

std::string fromUtf16(std::u16string_view units)
{
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // The bound on i + 1 makes a high surrogate at the very end count as unpaired, so it
        // becomes U+FFFD below.
        if (c >= 0xd800 && c <= 0xdbff && i + 1 < units.size() && units[i + 1] >= 0xdc00 && units[i + 1] <= 0xdfff)
            c = 0x10000 + ((c - 0xd800) << 10) + (units[++i] - 0xdc00);
        else if (c >= 0xd800 && c <= 0xdfff)
            c = 0xfffd;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xc0 | c >> 6);
            out += char(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += char(0xe0 | c >> 12);
            out += char(0x80 | (c >> 6 & 0x3f));
            out += char(0x80 | (c & 0x3f));
        } else {
            out += char(0xf0 | c >> 18);
            out += char(0x80 | (c >> 12 & 0x3f));
            out += char(0x80 | (c >> 6 & 0x3f));
            out += char(0x80 | (c & 0x3f));
        }
    }
    return out;
}

} // namespace Utf8
