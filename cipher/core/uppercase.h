#pragma once

// The upper-casing the codecs apply: Unicode's simple mapping of one UTF-16 code unit to one,
// the same in every locale, read from the program's own table so that it never changes with
// the library a copy is built with.

#include "positiontables.h"
#include "uppercasetable.h"

#include <algorithm>

namespace UpperCase {

// The capital of a code unit; a code unit without one (surrogates included) is its own.
constexpr char16_t upperCase(char16_t c)
{
    if (c < 0x80)
        return PositionTables::asciiUpper(c);
    const auto &runs = UpperCaseTable::kRuns;
    // The last run that starts at or before c.
    const auto after = std::upper_bound(runs.begin(), runs.end(), c,
                                        [](char16_t unit, const UpperCaseTable::Run &run) { return unit < run.first; });
    if (after == runs.begin())
        return c;
    const UpperCaseTable::Run &run = *(after - 1);
    if (c > run.last || (c - run.first) % run.stride != 0)
        return c;
    return char16_t(c + run.delta);
}

static_assert(upperCase(u'q') == u'Q' && upperCase(u'\u00e9') == u'\u00c9' && upperCase(u'\u0131') == u'I'
              && upperCase(u'\u00df') == u'\u00df');

} // namespace UpperCase
