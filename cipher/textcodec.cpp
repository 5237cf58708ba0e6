#include "cipher/textcodec.h"

#include "cipher/cellwalk.h"

namespace TextCodec {

using namespace PositionTables;

static_assert(kCycleLength == PositionTables::kCycleLength);

namespace {

constexpr auto kEncode = CellWalk::substitution<char16_t>([](int position, char16_t c, char16_t upper) {
    if (upper == kQuote)
        return kQuoteSubstitute;
    if (!isCapital(upper))
        return c;
    const char16_t image = letterImage(position, upper);
    return image ? image : kTextEscapes[position - 1];
});

constexpr auto kDecode = CellWalk::substitution<char16_t>([](int position, char16_t, char16_t upper) {
    if (upper == kQuoteSubstitute)
        return kQuote;
    if (position > 1 && upper == kTextEscapes[position - 1])
        return escapedLetter(position);
    return isCapital(upper) ? decodeLetter(position, upper) : upper;
});

} // namespace

QString encodeText(const QString &text)
{
    return CellWalk::mapEachCell(text, kEncode);
}

QString decodeText(const QString &text)
{
    return CellWalk::mapEachCell(text, kDecode);
}

} // namespace TextCodec
