#pragma once

// The walk both codecs share: every character takes the next cycle position and is replaced
// by what the codec's rule gives for it at that position. A rule is evaluated once for every
// ASCII character and position at compile time; other characters go through it at run time.
// A walk may start at any place of the cycle, so a text can be walked in pieces.

#include "positiontables.h"
#include "uppercase.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace CellWalk {

using PositionTables::kCycleLength;

// A substituted cell: one character, or two (an escape) with the second in the high half.
using Cell = std::uint32_t;

constexpr Cell pair(char16_t first, char16_t second)
{
    return Cell(first) | Cell(second) << 16;
}

constexpr char16_t first(Cell cell)
{
    return char16_t(cell);
}

constexpr char16_t second(Cell cell)
{
    return char16_t(cell >> 16);
}

constexpr int nextIndex(int index)
{
    return index + 1 == kCycleLength ? 0 : index + 1;
}

// A codec's substitution: rule(position 1..3, character, its upper-case form) -> Entry,
// with the ASCII answers tabulated.
template <typename Entry, typename Rule>
class Substitution
{
public:
    constexpr explicit Substitution(Rule rule)
        : m_rule(rule)
    {
        for (int index = 0; index < kCycleLength; ++index) {
            for (char16_t c = 0; c < 0x80; ++c)
                m_ascii[index][c] = rule(index + 1, c, PositionTables::asciiUpper(c));
        }
    }

    // index is the cycle position minus one.
    constexpr Entry operator()(int index, char16_t c) const
    {
        return c < 0x80 ? m_ascii[index][c] : m_rule(index + 1, c, UpperCase::upperCase(c));
    }

private:
    Rule m_rule;
    std::array<std::array<Entry, 0x80>, kCycleLength> m_ascii{};
};

template <typename Entry, typename Rule>
constexpr auto substitution(Rule rule)
{
    return Substitution<Entry, Rule>(rule);
}

// Replaces each of the n characters by one character, the first at cycle index `index`
// (position minus one), which is left at the index of the character after the last.
template <typename Subst>
void mapEachCell(const char16_t *in, std::size_t n, char16_t *out, const Subst &subst, int &index)
{
    std::size_t i = 0;
    for (; i < n && index != 0; ++i, index = nextIndex(index))
        out[i] = subst(index, in[i]);
    // Whole cycles: the position of each cell is then a constant.
    for (; i + kCycleLength <= n; i += kCycleLength) {
        out[i] = subst(0, in[i]);
        out[i + 1] = subst(1, in[i + 1]);
        out[i + 2] = subst(2, in[i + 2]);
    }
    for (; i < n; ++i, index = nextIndex(index))
        out[i] = subst(index, in[i]);
}

// Replaces each of the n characters by one or two characters, as mapEachCell; out has room
// for 2n. Gives the number written.
template <typename Subst>
std::size_t expandEachCell(const char16_t *in, std::size_t n, char16_t *out, const Subst &subst, int &index)
{
    std::size_t w = 0;
    // Both halves are always stored; the second is kept only when the cell has one.
    const auto put = [&](Cell cell) {
        out[w] = first(cell);
        out[w + 1] = second(cell);
        w += 1 + (second(cell) != 0);
    };
    std::size_t i = 0;
    for (; i < n && index != 0; ++i, index = nextIndex(index))
        put(subst(index, in[i]));
    for (; i + kCycleLength <= n; i += kCycleLength) {
        put(subst(0, in[i]));
        put(subst(1, in[i + 1]));
        put(subst(2, in[i + 2]));
    }
    for (; i < n; ++i, index = nextIndex(index))
        put(subst(index, in[i]));
    return w;
}

} // namespace CellWalk
