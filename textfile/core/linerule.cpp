#include "textfile/core/linerule.h"

#include <algorithm>

namespace FileCore {

namespace {

constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';

// CRs not followed by LF: each gains an LF, so every line ends in CR LF.
std::size_t countLoneCrs(const char16_t *begin, const char16_t *end)
{
    std::size_t count = 0;
    for (const char16_t *at = std::find(begin, end, kCr); at != end; at = std::find(at + 1, end, kCr))
        count += at + 1 == end || at[1] != kLf;
    return count;
}

// Turns the decoded text that ends at `end` in place into lines each ending in CR LF, moving
// characters back from the end; the buffer has room for the LFs its `loneCrs` CRs gain.
void breakLines(char16_t *end, std::size_t loneCrs)
{
    char16_t *src = end;
    char16_t *dst = src + loneCrs;
    bool nextIsLf = false;
    while (dst != src) {
        const char16_t c = *--src;
        if (c == kCr && !nextIsLf)
            *--dst = kLf;
        *--dst = c;
        nextIsLf = c == kLf;
    }
}

} // namespace

std::size_t maxLinesSize(std::size_t size, Encoding encoding)
{
    return 2 * maxDecodedSize(size, encoding);
}

char16_t *decodeLines(std::string_view bytes, Encoding encoding, char16_t *out)
{
    char16_t *const end = decodeInto(bytes, encoding, out);
    if (!end)
        return nullptr;
    const std::size_t loneCrs = countLoneCrs(out, end);
    if (loneCrs > 0)
        breakLines(end, loneCrs);
    return end + loneCrs;
}

bool endsWithCr(std::string_view bytes, Encoding encoding)
{
    return lastUnit(bytes, encoding) == U'\r';
}

} // namespace FileCore
