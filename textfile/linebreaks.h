#pragma once

// The heart of the line rule of text files: a line ends at CR or CR LF (a lone LF belongs to its
// line), and the loaded text has every line followed by CR LF. Standard C++ only, so that the
// browser page's file rules use it too.

#include <cstddef>

namespace LineRule {

// Turns the decoded text [begin, begin + length) in place into lines each ending in CR LF, moving
// characters back from the end; the buffer has room for the LFs the text's `loneCrs` CRs gain and,
// if `addFinalBreak`, a final CR LF.
template <typename Char>
void breakLines(Char *begin, std::ptrdiff_t length, std::ptrdiff_t loneCrs, bool addFinalBreak)
{
    const Char cr(u'\r');
    const Char lf(u'\n');
    Char *src = begin + length;
    Char *dst = src + loneCrs + (addFinalBreak ? 2 : 0);
    if (addFinalBreak) {
        *--dst = lf;
        *--dst = cr;
    }
    bool nextIsLf = false;
    while (dst != src) {
        const Char c = *--src;
        if (c == cr && !nextIsLf)
            *--dst = lf;
        *--dst = c;
        nextIsLf = c == lf;
    }
}

} // namespace LineRule
