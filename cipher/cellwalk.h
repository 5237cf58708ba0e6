#pragma once

// The walk both codecs share: every character takes the next cycle position and is replaced
// by what the codec's rule gives for it at that position. A rule is evaluated once for every
// ASCII character and position at compile time; other characters go through it at run time.

#include "cipher/positiontables.h"

#include <QChar>
#include <QString>

#include <array>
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

// Unicode's simple upper-casing: one character to one, the same in every locale.
inline char16_t upperCase(char16_t c)
{
    if (c < 0x80)
        return PositionTables::asciiUpper(c);
    const char32_t upper = QChar::toUpper(char32_t(c));
    return upper <= 0xffff ? char16_t(upper) : c;
}

// QString's storage as the UTF-16 code units the walk reads and writes.
inline const char16_t *units(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.constData());
}

inline char16_t *units(QString &text)
{
    return reinterpret_cast<char16_t *>(text.data());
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
    Entry operator()(int index, char16_t c) const
    {
        return c < 0x80 ? m_ascii[index][c] : m_rule(index + 1, c, upperCase(c));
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

// Replaces every character by one character; the result has the text's length.
template <typename Subst>
QString mapEachCell(const QString &text, const Subst &subst)
{
    const qsizetype n = text.size();
    QString result(n, Qt::Uninitialized);
    const char16_t *in = units(text);
    char16_t *out = units(result);
    qsizetype i = 0;
    // Whole cycles first: the position of each cell is then a constant.
    for (; i + kCycleLength <= n; i += kCycleLength) {
        out[i] = subst(0, in[i]);
        out[i + 1] = subst(1, in[i + 1]);
        out[i + 2] = subst(2, in[i + 2]);
    }
    for (int index = 0; i < n; ++i, ++index)
        out[i] = subst(index, in[i]);
    return result;
}

// Replaces every character by one or two characters.
template <typename Subst>
QString expandEachCell(const QString &text, const Subst &subst)
{
    const qsizetype n = text.size();
    // Room for the longest result; pages never written are never touched.
    QString result(2 * n, Qt::Uninitialized);
    const char16_t *in = units(text);
    char16_t *out = units(result);
    qsizetype w = 0;
    // Both halves are always stored; the second is kept only when the cell has one.
    const auto put = [&](Cell cell) {
        out[w] = first(cell);
        out[w + 1] = second(cell);
        w += 1 + (second(cell) != 0);
    };
    qsizetype i = 0;
    for (; i + kCycleLength <= n; i += kCycleLength) {
        put(subst(0, in[i]));
        put(subst(1, in[i + 1]));
        put(subst(2, in[i + 2]));
    }
    for (int index = 0; i < n; ++i, ++index)
        put(subst(index, in[i]));
    result.truncate(w);
    result.squeeze();
    return result;
}

} // namespace CellWalk
