#include "cipher/textcodec.h"

#include "roundtrip.h"

#include <gtest/gtest.h>

using TextCodec::decodeText;
using TextCodec::encodeText;

namespace {

TEST(TextCodec, RoundTripGivesTheTextInCapitalsOfTheSameLength)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        // The quote substitute and the text escapes do not survive; the golden vectors show how.
        const QString plain = randomText(seed * 3, seed, QStringLiteral("|^~"));
        const QString encoded = encodeText(plain);
        ASSERT_EQ(encoded.size(), plain.size());
        ASSERT_EQ(decodeText(encoded), upperCased(plain)) << qPrintable(plain);
    }
}

} // namespace
