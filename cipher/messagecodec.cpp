#include "cipher/messagecodec.h"

#include "cipher/cellwalk.h"

namespace MessageCodec {

using namespace PositionTables;
using CellWalk::Cell;

namespace {

constexpr auto kEncode = CellWalk::substitution<Cell>([](int position, char16_t c, char16_t upper) -> Cell {
    if (!isCapital(upper))
        return c;
    if (const char16_t image = letterImage(position, upper))
        return image;
    const auto escape = kMessageEscapes[position - 1];
    return CellWalk::pair(escape[0], escape[1]);
});

// An escape mark at its own position decodes to the mark and the second character that would
// complete its escape; the walk looks ahead for it.
constexpr auto kDecode = CellWalk::substitution<Cell>([](int position, char16_t, char16_t upper) -> Cell {
    const auto escape = kMessageEscapes[position - 1];
    if (escape[0] && upper == escape[0])
        return CellWalk::pair(upper, escape[1]);
    return isCapital(upper) ? decodeLetter(position, upper) : upper;
});

} // namespace

QString encodeMessage(const QString &message)
{
    return CellWalk::expandEachCell(message, kEncode);
}

QString decodeMessage(const QString &message)
{
    const qsizetype n = message.size();
    QString result(n, Qt::Uninitialized);
    const char16_t *in = CellWalk::units(message);
    char16_t *out = CellWalk::units(result);
    qsizetype w = 0;
    qsizetype i = 0;
    int index = 0; // cycle position minus one
    while (i < n) {
        if (index == 0) {
            // Whole cycles without an escape mark in them go straight through.
            for (; i + kCycleLength <= n; i += kCycleLength, w += kCycleLength) {
                const Cell a = kDecode(0, in[i]);
                const Cell b = kDecode(1, in[i + 1]);
                const Cell c = kDecode(2, in[i + 2]);
                if (CellWalk::second(a | b | c))
                    break;
                out[w] = CellWalk::first(a);
                out[w + 1] = CellWalk::first(b);
                out[w + 2] = CellWalk::first(c);
            }
            if (i == n)
                break;
        }
        const Cell cell = kDecode(index, in[i]);
        const char16_t expected = CellWalk::second(cell);
        if (expected && i + 1 < n && CellWalk::upperCase(in[i + 1]) == expected) {
            // The escape's second character is consumed without taking a position.
            out[w++] = escapedLetter(index + 1);
            i += 2;
        } else {
            out[w++] = CellWalk::first(cell);
            ++i;
        }
        index = (index + 1) % kCycleLength;
    }
    result.truncate(w);
    return result;
}

} // namespace MessageCodec
