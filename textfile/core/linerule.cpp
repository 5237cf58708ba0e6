#include "textfile/core/linerule.h"

namespace FileCore {

namespace {

constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';

// CRs not followed by LF: each gains an LF, so every line ends in CR LF.
template <typename Char>
std::size_t countLoneCrs(std::basic_string_view<Char> text)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(Char(kCr)); at != text.npos; at = text.find(Char(kCr), at + 1))
        count += at + 1 == text.size() || text[at + 1] != Char(kLf);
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
    // A CR byte is a CR character in UTF-8 and Windows-1252, and bytes are searched fastest.
    const std::size_t loneCrs =
        unitSize(encoding) == 1 ? countLoneCrs(bytes) : countLoneCrs(std::u16string_view(out, std::size_t(end - out)));
    if (loneCrs > 0)
        breakLines(end, loneCrs);
    return end + loneCrs;
}

bool endsWithCr(std::string_view bytes, Encoding encoding)
{
    return lastUnit(bytes, encoding) == U'\r';
}

} // namespace FileCore
