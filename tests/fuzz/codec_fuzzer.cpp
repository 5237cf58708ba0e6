// Feeds arbitrary UTF-16 (lone surrogates included) to both codecs and checks, on every input:
// no crash, the text codec keeps the length both ways, and decoding an encoding gives the
// upper-cased input exactly where the input holds none of the documented exceptions.

#include "cipher/messagecodec.h"
#include "cipher/core/positiontables.h"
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
    return 0;
}
