#include "cipher/messagecodec.h"

#include "roundtrip.h"

#include <gtest/gtest.h>

using MessageCodec::decodeMessage;
using MessageCodec::encodeMessage;

namespace {

// Escaped letters: Q at position 2 becomes "^J", Z at position 3 becomes "~S".
TEST(MessageCodec, EscapedLettersAreWrittenAsTwoCharacters)
{
    const struct
    {
        QString plain, encoded;
    } cases[] = {
        {QStringLiteral("xQ"), QStringLiteral("Z^J")},
        {QStringLiteral("xxz"), QStringLiteral("ZS~S")},
        {QStringLiteral("Q"), QStringLiteral("S")},     // Q at position 1 has an image
        {QStringLiteral("xxQ"), QStringLiteral("ZSI")}, // and so at position 3
        {QStringLiteral("xqZz"), QStringLiteral("Z^J~SC")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(encodeMessage(c.plain), c.encoded) << qPrintable(c.plain);
        EXPECT_EQ(decodeMessage(c.encoded), upperCased(c.plain)) << qPrintable(c.encoded);
    }
}

TEST(MessageCodec, RoundTripGivesTheMessageInCapitals)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        // A "~" before a q could be taken for an escape; that case is tested on its own.
        const QString plain = randomText(seed, seed, QStringLiteral("~"));
        ASSERT_EQ(decodeMessage(encodeMessage(plain)), upperCased(plain)) << qPrintable(plain);
    }
}

// Nothing encodes at position 3 to the second character of position 2's escape, so a plain
// "^" at position 2 always survives the round trip, whatever follows it.
TEST(MessageCodec, PositionTwoMarkAlwaysSurvives)
{
    for (char16_t c = 1; c < 0x250; ++c) {
        const QString plain = QStringLiteral("x^") + QChar(c) + QStringLiteral("abc");
        ASSERT_EQ(decodeMessage(encodeMessage(plain)), upperCased(plain)) << int(c);
    }
}

// A plain "~" at position 3 before a Q (which encodes to S at position 1) reads as the
// escape: one character shorter, and the rest decoded one position early.
TEST(MessageCodec, PlainEscapeMarkBeforeItsLetterIsTakenForAnEscape)
{
    const QString tail = QStringLiteral("the end");
    const QString encoded = encodeMessage(QStringLiteral("ab~q") + tail);
    const QString decoded = decodeMessage(encoded);
    EXPECT_EQ(decoded.size(), 4 + tail.size() - 1);
    EXPECT_EQ(decoded.left(3), QStringLiteral("ABZ"));
    EXPECT_EQ(decoded.mid(3), decodeMessage(encoded.mid(4)));
    EXPECT_NE(decoded.mid(3), upperCased(tail));
}

TEST(MessageCodec, EscapesAreRecognisedOnlyAtTheirOwnPosition)
{
    const struct
    {
        QString encoded, decoded;
    } cases[] = {
        {QStringLiteral("^J"), QStringLiteral("^G")},    // position 1: no escape
        {QStringLiteral("x~S"), QStringLiteral("R~W")},  // "~S" at position 2 is not its escape
        {QStringLiteral("xx^J"), QStringLiteral("RF^Y")}, // nor "^J" at position 3
        {QStringLiteral("x^j"), QStringLiteral("RQ")},   // the escape is compared upper-cased
        {QStringLiteral("x^"), QStringLiteral("R^")},    // a mark at the end stays a mark
        {QStringLiteral("xx~"), QStringLiteral("RF~")},
        {QStringLiteral("x^J~S"), QStringLiteral("RQZ")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeMessage(c.encoded), c.decoded) << qPrintable(c.encoded);
}

// A capital that a position's table never produces decodes as that position's escaped letter.
TEST(MessageCodec, NeverProducedCapitalDecodesToTheEscapedLetter)
{
    EXPECT_EQ(decodeMessage(QStringLiteral("xR")), QStringLiteral("RQ"));
    EXPECT_EQ(decodeMessage(QStringLiteral("xxJ")), QStringLiteral("RFZ"));
}

// No capacity limit: a message above a million characters is encoded and decoded whole.
TEST(MessageCodec, LongMessagesHaveNoLimit)
{
    const QString plain = randomText(1'000'003, 7, QStringLiteral("~"));
    const QString encoded = encodeMessage(plain);
    EXPECT_GT(encoded.size(), plain.size());
    EXPECT_EQ(decodeMessage(encoded), upperCased(plain));
}

} // namespace
