// Golden vectors: the encoded form that every copy of the program writes and every other copy
// must read. All 78 (letter, position) images, each decoding table whole, both escapes of each
// codec and the quote substitute are written out here, so changing any value of the tables
// fails a test. They run against the core alone, without Qt; the Qt functions are held to the
// core by adapters_test.cpp.

#include "cipher/core/messagecore.h"
#include "cipher/core/textcore.h"

#include <gtest/gtest.h>

#include <string>

using MessageCore::decodeMessage;
using MessageCore::encodeMessage;
using TextCore::decodeText;
using TextCore::encodeText;

namespace {

const std::u16string kCapitals = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::u16string kSmallLetters = u"abcdefghijklmnopqrstuvwxyz";

// The alphabet after 0, 1 and 2 non-letters: over the three rows every letter meets every
// cycle position once.
struct AlphabetCase
{
    std::u16string lead;
    std::u16string message; // encodeMessage(lead + alphabet)
    std::u16string text;    // encodeText(lead + alphabet)
    std::u16string decoded; // either decoder given lead + alphabet, never-produced capitals included
};

// clang-format off
const AlphabetCase kAlphabetCases[] = {
    {u"",
     u"VNWHAKLBHNOQBEBO^JGDPRFGFJV",
     u"VNWHAKLBHNOQBEBO^GDPRFGFJV",
     u"KHTSNXUDQYLJHBHIIUQOAACDNU"},
    {u"1",
     u"1LVRHMWJOPUZIYTUFIXMCGCSZI~S",
     u"1LVRHMWJOPUZIYTUFIXMCGCSZI~",
     u"1EOZRYVWILGFGSSPTLCXNOZCRMK"},
    {u"\r\n",
     u"\r\nUTWXQXDMQLAKAYTYSDNKZPESEC",
     u"\r\nUTWXQXDMQLAKAYTYSDNKZPESEC",
     u"\r\nMMVGWPRDYZTAEJKVEQWBJBFFPX"},
};
// clang-format on

TEST(Golden, EveryLetterEncodesToItsImageAtEveryPosition)
{
    for (const AlphabetCase &c : kAlphabetCases) {
        for (const std::u16string &alphabet : {kCapitals, kSmallLetters}) {
            const std::u16string plain = c.lead + alphabet;
            EXPECT_EQ(encodeMessage(plain), c.message);
            EXPECT_EQ(encodeText(plain), c.text);
        }
    }
}

TEST(Golden, EveryCapitalDecodesAtEveryPosition)
{
    for (const AlphabetCase &c : kAlphabetCases) {
        EXPECT_EQ(decodeMessage(c.message), c.lead + kCapitals);
        EXPECT_EQ(decodeText(c.text), c.lead + kCapitals);
        // Every capital, produced or not, and its small letter through each decoding table.
        for (const std::u16string &alphabet : {kCapitals, kSmallLetters}) {
            const std::u16string encoded = c.lead + alphabet;
            EXPECT_EQ(decodeMessage(encoded), c.decoded);
            EXPECT_EQ(decodeText(encoded), c.decoded);
        }
    }
}

// The characters that encoded text reserves, each at positions 1, 2 and 3 in turn.
TEST(Golden, ReservedCharactersAtEveryPosition)
{
    const std::u16string reserved = u"\"\"\"|||^^^~~~";

    // The text codec exchanges the quotation mark and its substitute at every position and reads
    // an escape mark as its letter at that mark's own position only.
    EXPECT_EQ(encodeText(reserved), u"||||||^^^~~~");
    EXPECT_EQ(decodeText(reserved), u"\"\"\"\"\"\"^Q^~~Z");
    EXPECT_EQ(decodeText(u"||||||^^^~~~"), u"\"\"\"\"\"\"^Q^~~Z");

    // The message codec keeps them all: a mark without its capital is no escape.
    EXPECT_EQ(encodeMessage(reserved), reserved);
    EXPECT_EQ(decodeMessage(reserved), reserved);

    // Its two-character escapes are read at their own position only.
    const struct
    {
        std::u16string encoded, decoded;
        // clang-format off
    } escapes[] = {
        {u"^J", u"^G"},
        {u"1^J", u"1Q"},
        {u"12^J", u"12^Y"},
        {u"~S", u"~X"},
        {u"1~S", u"1~W"},
        {u"12~S", u"12Z"},
    };
    // clang-format on
    for (const auto &c : escapes)
        EXPECT_EQ(decodeMessage(c.encoded), c.decoded);
}

} // namespace
