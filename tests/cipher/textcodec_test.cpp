#include "cipher/textcodec.h"

#include "roundtrip.h"

#include <gtest/gtest.h>

using TextCodec::decodeText;
using TextCodec::encodeText;

namespace {

TEST(TextCodec, EscapesAndQuotesKeepTheLength)
{
    const struct
    {
        QString plain, encoded;
    } cases[] = {
        {QStringLiteral("xQ"), QStringLiteral("Z^")},
        {QStringLiteral("xxz"), QStringLiteral("ZS~")},
        {QStringLiteral("\"\"\"\""), QStringLiteral("||||")}, // at every position
        {QStringLiteral("\r\n\"Hi\"\r\n"), QStringLiteral("\r\n|MQ|\r\n")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(encodeText(c.plain), c.encoded) << qPrintable(c.plain);
        EXPECT_EQ(decodeText(c.encoded), upperCased(c.plain)) << qPrintable(c.encoded);
    }
}

TEST(TextCodec, RoundTripGivesTheTextInCapitalsOfTheSameLength)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        // The quote substitute and the text escapes are tested on their own.
        const QString plain = randomText(seed * 3, seed, QStringLiteral("|^~"));
        const QString encoded = encodeText(plain);
        ASSERT_EQ(encoded.size(), plain.size());
        ASSERT_EQ(decodeText(encoded), upperCased(plain)) << qPrintable(plain);
    }
}

// The characters that encoded text reserves do not survive a round trip where they stand in
// the plain text: the quote substitute anywhere, a text escape at its own position.
TEST(TextCodec, ReservedCharactersInPlainTextDecodeAsWhatTheyStandFor)
{
    const struct
    {
        QString plain, roundTrip;
    } cases[] = {
        {QStringLiteral("|a|"), QStringLiteral("\"A\"")},
        {QStringLiteral("x^"), QStringLiteral("XQ")},
        {QStringLiteral("xx~"), QStringLiteral("XXZ")},
        {QStringLiteral("~x^"), QStringLiteral("~X^")}, // elsewhere they are kept
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeText(encodeText(c.plain)), c.roundTrip) << qPrintable(c.plain);
}

} // namespace
