// Golden vectors: the encoded form that every copy of the program writes and every other copy
// must read. All 78 (letter, position) images, each decoding table whole, both escapes of each
// codec and the quote substitute are written out here, so changing any value of the tables
// fails a test.

#include "cipher/messagecodec.h"
#include "cipher/textcodec.h"

#include <gtest/gtest.h>

using MessageCodec::decodeMessage;
using MessageCodec::encodeMessage;
using TextCodec::decodeText;
using TextCodec::encodeText;

namespace {

const QString kCapitals = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString kSmallLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");

// The alphabet after 0, 1 and 2 non-letters: over the three rows every letter meets every
// cycle position once.
struct AlphabetCase
{
    QString lead;
    QString message; // encodeMessage(lead + alphabet)
    QString text;    // encodeText(lead + alphabet)
    QString decoded; // either decoder given lead + alphabet, never-produced capitals included
};

// clang-format off
const AlphabetCase kAlphabetCases[] = {
    {QString(),
     QStringLiteral("VNWHAKLBHNOQBEBO^JGDPRFGFJV"),
     QStringLiteral("VNWHAKLBHNOQBEBO^GDPRFGFJV"),
     QStringLiteral("KHTSNXUDQYLJHBHIIUQOAACDNU")},
    {QStringLiteral("1"),
     QStringLiteral("1LVRHMWJOPUZIYTUFIXMCGCSZI~S"),
     QStringLiteral("1LVRHMWJOPUZIYTUFIXMCGCSZI~"),
     QStringLiteral("1EOZRYVWILGFGSSPTLCXNOZCRMK")},
    {QStringLiteral("\r\n"),
     QStringLiteral("\r\nUTWXQXDMQLAKAYTYSDNKZPESEC"),
     QStringLiteral("\r\nUTWXQXDMQLAKAYTYSDNKZPESEC"),
     QStringLiteral("\r\nMMVGWPRDYZTAEJKVEQWBJBFFPX")},
};
// clang-format on

TEST(Golden, EveryLetterEncodesToItsImageAtEveryPosition)
{
    for (const AlphabetCase &c : kAlphabetCases) {
        for (const QString &alphabet : {kCapitals, kSmallLetters}) {
            const QString plain = c.lead + alphabet;
            EXPECT_EQ(encodeMessage(plain), c.message) << qPrintable(plain);
            EXPECT_EQ(encodeText(plain), c.text) << qPrintable(plain);
        }
    }
}

TEST(Golden, EveryCapitalDecodesAtEveryPosition)
{
    for (const AlphabetCase &c : kAlphabetCases) {
        EXPECT_EQ(decodeMessage(c.message), c.lead + kCapitals) << qPrintable(c.message);
        EXPECT_EQ(decodeText(c.text), c.lead + kCapitals) << qPrintable(c.text);
        // Every capital, produced or not, and its small letter through each decoding table.
        for (const QString &alphabet : {kCapitals, kSmallLetters}) {
            const QString encoded = c.lead + alphabet;
            EXPECT_EQ(decodeMessage(encoded), c.decoded) << qPrintable(encoded);
            EXPECT_EQ(decodeText(encoded), c.decoded) << qPrintable(encoded);
        }
    }
}

// The characters that encoded text reserves, each at positions 1, 2 and 3 in turn.
TEST(Golden, ReservedCharactersAtEveryPosition)
{
    const QString reserved = QStringLiteral("\"\"\"|||^^^~~~");

    // The text codec exchanges the quotation mark and its substitute at every position and reads
    // an escape mark as its letter at that mark's own position only.
    EXPECT_EQ(encodeText(reserved), QStringLiteral("||||||^^^~~~"));
    EXPECT_EQ(decodeText(reserved), QStringLiteral("\"\"\"\"\"\"^Q^~~Z"));
    EXPECT_EQ(decodeText(QStringLiteral("||||||^^^~~~")), QStringLiteral("\"\"\"\"\"\"^Q^~~Z"));

    // The message codec keeps them all: a mark without its capital is no escape.
    EXPECT_EQ(encodeMessage(reserved), reserved);
    EXPECT_EQ(decodeMessage(reserved), reserved);

    // Its two-character escapes are read at their own position only.
    const struct
    {
        QString encoded, decoded;
        // clang-format off
    } escapes[] = {
        {QStringLiteral("^J"), QStringLiteral("^G")},
        {QStringLiteral("1^J"), QStringLiteral("1Q")},
        {QStringLiteral("12^J"), QStringLiteral("12^Y")},
        {QStringLiteral("~S"), QStringLiteral("~X")},
        {QStringLiteral("1~S"), QStringLiteral("1~W")},
        {QStringLiteral("12~S"), QStringLiteral("12Z")},
    };
    // clang-format on
    for (const auto &c : escapes)
        EXPECT_EQ(decodeMessage(c.encoded), c.decoded) << qPrintable(c.encoded);
}

} // namespace
