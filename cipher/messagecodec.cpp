#include "cipher/messagecodec.h"

#include "cipher/cellwalk.h"

#include <utility>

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

// Codes a piece as if it came after `index` characters: a space, which both codecs keep as it is
// and which is no escape mark, takes each of those positions and is dropped from the result.
void appendFromPosition(QString (*codec)(const QString &), int index, QStringView piece, QString &out)
{
    QString text(index, u' ');
    text += piece;
    out += QStringView(codec(text)).sliced(index);
}

bool isEscapeMark(char16_t c)
{
    const char16_t upper = CellWalk::upperCase(c);
    for (const auto &escape : kMessageEscapes) {
        if (escape[0] && upper == escape[0])
            return true;
    }
    return false;
}

} // namespace

void Encoder::encode(QStringView piece, QString &out)
{
    appendFromPosition(encodeMessage, m_index, piece, out);
    m_index = int((m_index + piece.size()) % kCycleLength);
}

void Decoder::decode(QStringView piece, QString &out)
{
    QString text = std::exchange(m_held, {});
    text += piece;
    // An escape mark at the end may be completed by the next piece.
    if (!text.isEmpty() && isEscapeMark(text.back().unicode())) {
        m_held = text.last(1);
        text.chop(1);
    }
    const qsizetype before = out.size();
    appendFromPosition(decodeMessage, m_index, text, out);
    // Each character decoded took one position, an escape's two included.
    m_index = int((m_index + out.size() - before) % kCycleLength);
}

void Decoder::finish(QString &out)
{
    appendFromPosition(decodeMessage, m_index, std::exchange(m_held, {}), out);
    m_index = 0;
}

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
