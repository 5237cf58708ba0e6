// The file rules' core on its own, without Qt: strict UTF-8 where runs of ASCII bytes take a
// short cut, and exact round trips of every kind of character in the six encodings.

#include "textfile/core/encodings.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace {

using FileCore::Encoding;
using namespace std::string_view_literals;

TEST(FileCoreUtf8, ValidUpToTheFirstFault)
{
    const struct
    {
        std::string_view bytes;
        std::size_t valid;
    } cases[] = {
        {"caf\xC3\xA9"sv, 5},
        {"\xC0\xAF"sv, 0},                  // overlong "/"
        {"\xE0\x80\xAF"sv, 0},              // overlong in three bytes
        {"\xF0\x80\x80\xAF"sv, 0},          // overlong in four bytes
        {"a\xED\xA0\x80"sv, 1},             // a surrogate
        {"ab\xF4\x90\x80\x80"sv, 2},        // beyond U+10FFFF
        {"\xF4\x8F\xBF\xBF"sv, 4},          // U+10FFFF itself
        {"abc\x80"sv, 3},                   // a continuation byte without a lead
        {"abc\xE2\x82"sv, 3},               // cut short
        {"\xE2\x82z"sv, 0},                 // a sequence broken off
        {"abcdefgh\xC3\xA9ijklmnop"sv, 18}, // past a run of eight ASCII bytes
        {"abcdefghijklmno\xFFpqrstuvwxyz"sv, 15},
        {"abcdefghijklmnopqrst\xFFuvwxyz"sv, 20},      // after a run of sixteen
        {"0123456789abcdefghijklmnopqrstu\xFF"sv, 31}, // in the second half of a run of sixteen
        {"0123456789abcdefghijklmnopqrstuv\xC3\xA9"sv, 34},
        {"abcdefgh\0ijklmnop"sv, 17}, // NUL is ASCII
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.bytes));
        EXPECT_EQ(FileCore::validUtf8Length(c.bytes), c.valid);
        EXPECT_EQ(FileCore::isValid(c.bytes, Encoding::Utf8), c.valid == c.bytes.size());
        std::u16string text(c.bytes.size(), u'\0');
        EXPECT_EQ(FileCore::decodeInto(c.bytes, Encoding::Utf8, text.data()) != nullptr, c.valid == c.bytes.size());
    }
}

// Random text of ASCII runs, accented letters, other scripts, the BOM and characters beyond the
// Basic Multilingual Plane.
std::u16string randomText(std::mt19937 &random, bool windows1252)
{
    const std::u16string_view pool[] = {u"abcdefghijk", u"\r\n", u"\r", u"\u00E9", u"\u20AC", u"\u0160", u"\0"};
    const std::u16string_view wide[] = {u"\u0416", u"\uFEFF", u"\U0001F600", u"\U0010FFFF", u"\uFFFD"};
    std::u16string text;
    for (int i = 0; i < 200; ++i) {
        const bool fromWide = !windows1252 && random() % 4 == 0;
        text += fromWide ? wide[random() % std::size(wide)] : pool[random() % std::size(pool)];
    }
    return text;
}

TEST(FileCoreEncodings, EveryTextComesBackExactly)
{
    std::mt19937 random(23);
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Windows1252, Encoding::Utf16LE, Encoding::Utf16BE,
                                    Encoding::Utf32LE, Encoding::Utf32BE}) {
        for (int round = 0; round < 50; ++round) {
            SCOPED_TRACE(int(encoding));
            const std::u16string text = randomText(random, encoding == Encoding::Windows1252);
            std::string bytes(FileCore::maxEncodedSize(text.size(), encoding), '\0');
            const char *const end = FileCore::encodeInto(text, encoding, bytes.data());
            ASSERT_NE(end, nullptr);
            bytes.resize(end - bytes.data());
            EXPECT_TRUE(FileCore::isValid(bytes, encoding));
            EXPECT_EQ(FileCore::wholeCharacters(bytes, encoding), bytes.size());
            std::u16string back(FileCore::maxDecodedSize(bytes.size(), encoding), u'\0');
            const char16_t *const backEnd = FileCore::decodeInto(bytes, encoding, back.data());
            ASSERT_NE(backEnd, nullptr);
            back.resize(backEnd - back.data());
            EXPECT_EQ(back, text);
        }
    }
}

} // namespace
