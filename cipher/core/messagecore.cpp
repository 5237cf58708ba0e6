#include "messagecore.h"

#include "cellwalk.h"

namespace MessageCore {

using namespace PositionTables;
using CellWalk::Cell;
using CellWalk::nextIndex;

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

// Every line break (CR LF, CR or LF) as CR LF.
std::u16string withCrLfBreaks(std::u16string_view text)
{
    std::u16string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') {
            result += text[i];
            continue;
        }
        result += u"\r\n";
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
    }
    return result;
}

// Every CR LF as LF.
std::u16string withLfBreaks(std::u16string text)
{
    std::size_t w = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n'))
            text[w++] = text[i];
    }
    text.resize(w);
    return text;
}

} // namespace

std::size_t Encoder::encode(std::u16string_view piece, char16_t *out)
{
    return CellWalk::expandEachCell(piece.data(), piece.size(), out, kEncode, m_index);
}

std::size_t Decoder::decode(std::u16string_view piece, char16_t *out)
{
    const char16_t *in = piece.data();
    const std::size_t n = piece.size();
    std::size_t w = 0;
    std::size_t i = 0;
    int index = m_index;
    if (m_held && n > 0) {
        // The mark held back from the last piece, completed or not by this one's first character.
        if (UpperCase::upperCase(in[0]) == CellWalk::second(m_held)) {
            out[w++] = escapedLetter(index + 1);
            i = 1;
        } else {
            out[w++] = CellWalk::first(m_held);
        }
        m_held = 0;
        index = nextIndex(index);
    }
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
        if (const char16_t expected = CellWalk::second(cell)) {
            if (i + 1 == n) {
                // Whether this mark is an escape, only the next piece can tell.
                m_held = cell;
                break;
            }
            if (UpperCase::upperCase(in[i + 1]) == expected) {
                // The escape's second character is consumed without taking a position.
                out[w++] = escapedLetter(index + 1);
                i += 2;
                index = nextIndex(index);
                continue;
            }
        }
        out[w++] = CellWalk::first(cell);
        ++i;
        index = nextIndex(index);
    }
    m_index = index;
    return w;
}

std::size_t Decoder::finish(char16_t *out)
{
    std::size_t w = 0;
    // Past the message's end nothing completes an escape: the mark stays a mark.
    if (m_held)
        out[w++] = CellWalk::first(m_held);
    *this = Decoder();
    return w;
}

std::size_t encodeMessage(std::u16string_view message, char16_t *out)
{
    return Encoder().encode(message, out);
}

std::size_t decodeMessage(std::u16string_view message, char16_t *out)
{
    Decoder decoder;
    const std::size_t w = decoder.decode(message, out);
    return w + decoder.finish(out + w);
}

std::u16string encodeMessage(std::u16string_view message)
{
    std::u16string result(maxEncodedSize(message.size()), u'\0');
    result.resize(encodeMessage(message, result.data()));
    return result;
}

std::u16string decodeMessage(std::u16string_view message)
{
    std::u16string result(message.size(), u'\0');
    result.resize(decodeMessage(message, result.data()));
    return result;
}

std::u16string encodeLfMessage(std::u16string_view message)
{
    return withLfBreaks(encodeMessage(withCrLfBreaks(message)));
}

std::u16string decodeLfMessage(std::u16string_view message)
{
    return withLfBreaks(decodeMessage(withCrLfBreaks(message)));
}

} // namespace MessageCore
