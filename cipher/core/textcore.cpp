/*
 * Substitutes each UTF-16 unit by its place in the three-position cycle, one unit out for one in.
 * The whole-string functions size a result and run a fresh coder over it, so each call starts at
 * position 1; the classes keep m_index between pieces.
 */
#include "textcore.h"

#include "cellwalk.h"

namespace TextCore {

using namespace PositionTables;

namespace {

constexpr auto kEncode = CellWalk::substitution<char16_t>([](int position, char16_t c, char16_t upper) {
    if (upper == kQuote)
        return kQuoteSubstitute;
    if (!isCapital(upper))
        return c;
    const char16_t image = letterImage(position, upper);
    // A zero image marks the escaped letter: Q at position 2 becomes '^', Z at position 3 becomes
    // '~'.
    return image ? image : kTextEscapes[position - 1];
});

constexpr auto kDecode = CellWalk::substitution<char16_t>([](int position, char16_t, char16_t upper) {
    if (upper == kQuoteSubstitute)
        return kQuote;
    // A mark counts as an escape only at its own position; '^' at position 3 stays '^'.
    if (position > 1 && upper == kTextEscapes[position - 1])
        return escapedLetter(position);
    return isCapital(upper) ? decodeLetter(position, upper) : upper;
});

} // namespace

void Encoder::encode(std::u16string_view piece, char16_t *out)
{
    CellWalk::mapEachCell(piece.data(), piece.size(), out, kEncode, m_index);
}

void Decoder::decode(std::u16string_view piece, char16_t *out)
{
    CellWalk::mapEachCell(piece.data(), piece.size(), out, kDecode, m_index);
}

void encodeText(std::u16string_view text, char16_t *out)
{
    Encoder().encode(text, out);
}

void decodeText(std::u16string_view text, char16_t *out)
{
    Decoder().decode(text, out);
}

std::u16string encodeText(std::u16string_view text)
{
    std::u16string result(text.size(), u'\0');
    encodeText(text, result.data());
    return result;
}

std::u16string decodeText(std::u16string_view text)
{
    std::u16string result(text.size(), u'\0');
    decodeText(text, result.data());
    return result;
}

} // namespace TextCore
