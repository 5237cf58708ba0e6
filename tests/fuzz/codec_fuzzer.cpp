// Feeds arbitrary UTF-16 (lone surrogates included) to both codecs and checks, on every input:
// no crash, the text codec keeps the length both ways, decoding an encoding gives the
// upper-cased input exactly where the input holds none of the documented exceptions, and the
// core without Qt, whole and in two pieces, gives what the Qt functions give.

#include "cipher/core/messagecore.h"
#include "cipher/core/positiontables.h"
#include "cipher/core/textcore.h"
#include "cipher/messagecodec.h"
#include "cipher/textcodec.h"

#include "roundtrip.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using namespace PositionTables;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Whether c encodes to `image` at a cycle position.
bool encodesTo(QChar c, int position, char16_t image)
{
    const char16_t upper = upperCased(QString(c)).front().unicode();
    return isCapital(upper) && letterImage(position, upper) == image;
}

// A plain escape mark at its own position, followed by a character that encodes to the
// second character of that escape, reads back as the escape.
bool holdsMessageException(const QString &plain)
{
    for (qsizetype i = 0; i + 1 < plain.size(); ++i) {
        const int position = int(i % kCycleLength) + 1;
        const auto escape = kMessageEscapes[position - 1];
        if (escape[0] && plain[i] == escape[0] && encodesTo(plain[i + 1], position % kCycleLength + 1, escape[1]))
            return true;
    }
    return false;
}

// The quote substitute anywhere, or a text escape at its own position.
bool holdsTextException(const QString &plain)
{
    const QString upper = upperCased(plain);
    for (qsizetype i = 0; i < upper.size(); ++i) {
        const char16_t c = upper[i].unicode();
        if (c == kQuoteSubstitute || (c && c == kTextEscapes[i % kCycleLength]))
            return true;
    }
    return false;
}

// The core's result for the input, whole and cut in two at `cut`, matches the Qt function's.
template <typename Coder, typename Code, typename Finish>
void checkCore(const QString &qt, std::u16string (*whole)(std::u16string_view), std::u16string_view input,
               std::size_t cut, Code code, Finish finish)
{
    const std::u16string expected = qt.toStdU16String();
    check(whole(input) == expected);
    Coder coder;
    std::u16string out(2 * input.size() + 1, u'\0');
    std::size_t w = code(coder, input.substr(0, cut), out.data());
    w += code(coder, input.substr(cut), out.data() + w);
    w += finish(coder, out.data() + w);
    check(out.substr(0, w) == expected);
}

template <typename Coder>
void checkTextCore(const QString &qt, std::u16string (*whole)(std::u16string_view), std::u16string_view input,
                   std::size_t cut, void (Coder::*step)(std::u16string_view, char16_t *))
{
    checkCore<Coder>(
        qt, whole, input, cut,
        [step](Coder &coder, std::u16string_view piece, char16_t *out) {
            (coder.*step)(piece, out);
            return piece.size();
        },
        [](Coder &, char16_t *) { return std::size_t(0); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QString plain(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(plain.data(), data, size / 2 * 2);
    const QString upper = upperCased(plain);

    const QString text = TextCodec::encodeText(plain);
    check(text.size() == plain.size());
    const QString textBack = TextCodec::decodeText(text);
    check(textBack.size() == plain.size());
    check(TextCodec::decodeText(plain).size() == plain.size());
    check(holdsTextException(plain) != (textBack == upper));

    const QString message = MessageCodec::encodeMessage(plain);
    check(message.size() >= plain.size());
    const QString messageBack = MessageCodec::decodeMessage(message);
    // Where a plain mark is taken for an escape, the escaped letter replaces the mark.
    check(holdsMessageException(plain) != (messageBack == upper));
    check(MessageCodec::decodeMessage(plain).size() <= plain.size());

    const std::u16string units = plain.toStdU16String();
    const std::size_t cut = size ? (std::size_t(data[0]) << 8 | data[size - 1]) % (units.size() + 1) : 0;
    checkTextCore(text, TextCore::encodeText, units, cut, &TextCore::Encoder::encode);
    checkTextCore(TextCodec::decodeText(plain), TextCore::decodeText, units, cut, &TextCore::Decoder::decode);
    checkCore<MessageCore::Encoder>(
        message, MessageCore::encodeMessage, units, cut,
        [](MessageCore::Encoder &coder, std::u16string_view piece, char16_t *out) { return coder.encode(piece, out); },
        [](MessageCore::Encoder &, char16_t *) { return std::size_t(0); });
    checkCore<MessageCore::Decoder>(
        MessageCodec::decodeMessage(plain), MessageCore::decodeMessage, units, cut,
        [](MessageCore::Decoder &coder, std::u16string_view piece, char16_t *out) { return coder.decode(piece, out); },
        [](MessageCore::Decoder &coder, char16_t *out) { return coder.finish(out); });
    return 0;
}
