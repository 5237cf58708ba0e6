#pragma once

// The fixed substitution of the cipher: three position tables used in a cycle, the escapes
// that stand for the one letter positions 2 and 3 cannot write as a letter, and the
// quotation-mark substitute of the text codec.
//
// Every copy of the program reads every other copy's messages, so nothing in this file may
// ever change; the golden tests pin it.

#include <array>
#include <string_view>

namespace PositionTables {

// Cycle positions are 1, 2, 3, 1, 2, 3, ... counted over every character of a text.
inline constexpr int kCycleLength = 3;

// Marks the escaped letter of a position in kImages.
inline constexpr char kEscapeMarker = '*';

// The letter images of A..Z at cycle positions 1, 2 and 3.
inline constexpr std::array<std::string_view, kCycleLength> kImages = {
    "VTRHQWLMPNAIBYUOSXDKGFEZJC",
    "LNWHAXJBQUOKYETF*DMPZCGSIV",
    "UVWXMKDOHLZQATBYIGNCRPSFE*",
};

// Two-character message escapes of positions 2 and 3: an escape mark, then a capital.
// Position 1 has none.
using MessageEscape = std::array<char16_t, 2>;
inline constexpr std::array<MessageEscape, kCycleLength> kMessageEscapes = {{{0, 0}, {u'^', u'J'}, {u'~', u'S'}}};

// One-character text escapes of positions 2 and 3 (0: none), and the character that stands
// for the double quotation mark in encoded text.
inline constexpr std::array<char16_t, kCycleLength> kTextEscapes = {0, u'^', u'~'};
inline constexpr char16_t kQuote = u'"';
inline constexpr char16_t kQuoteSubstitute = u'|';

constexpr bool isCapital(char16_t c)
{
    return c >= u'A' && c <= u'Z';
}

constexpr int letterIndex(char16_t capital)
{
    return capital - u'A';
}

// Upper-casing of the ASCII range, which is all the tables need at compile time; the codecs
// use Unicode's simple mapping (uppercase.h) for everything else.
constexpr char16_t asciiUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

// The image of a capital at a cycle position (1..3), or 0 where the position escapes it.
constexpr char16_t letterImage(int position, char16_t capital)
{
    const char image = kImages[position - 1][letterIndex(capital)];
    return image == kEscapeMarker ? char16_t(0) : char16_t(image);
}

// The letter a position writes as an escape (0 for position 1).
constexpr char16_t escapedLetter(int position)
{
    const auto marker = kImages[position - 1].find(kEscapeMarker);
    return marker == std::string_view::npos ? char16_t(0) : char16_t(u'A' + marker);
}

// The capital that never comes out of a position's table (0 for position 1).
constexpr char16_t missingImage(int position)
{
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        if (kImages[position - 1].find(char(c)) == std::string_view::npos)
            return c;
    }
    return 0;
}

// The inverse of a position's table. The one capital the table never produces is decoded
// as the position's escaped letter, so every capital decodes to some letter.
constexpr std::array<char16_t, 26> decodingTable(int position)
{
    std::array<char16_t, 26> table{};
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        const char16_t image = letterImage(position, c);
        table[letterIndex(image ? image : missingImage(position))] = c;
    }
    return table;
}

inline constexpr std::array<std::array<char16_t, 26>, kCycleLength> kDecodingTables = {
    decodingTable(1), decodingTable(2), decodingTable(3)};

constexpr char16_t decodeLetter(int position, char16_t image)
{
    return kDecodingTables[position - 1][letterIndex(image)];
}

namespace Rules {

constexpr int markerCount(std::string_view images)
{
    int count = 0;
    for (char c : images)
        count += c == kEscapeMarker;
    return count;
}

constexpr bool imagesDistinct(std::string_view images)
{
    for (char c = 'A'; c <= 'Z'; ++c) {
        int count = 0;
        for (char image : images)
            count += image == c;
        if (count > 1)
            return false;
    }
    for (char image : images) {
        if (image != kEscapeMarker && !isCapital(char16_t(image)))
            return false;
    }
    return images.size() == 26;
}

// Escape marks and the quote substitute: printable ASCII that upper-casing leaves alone and
// that ordinary writing seldom uses, so encoded text survives chat rooms and round trips.
constexpr bool isRareMark(char16_t c)
{
    constexpr std::u16string_view common = u" .,'-#@?!\"";
    return c > u' ' && c < 0x7f && !isCapital(asciiUpper(c)) && asciiUpper(c) == c
        && common.find(c) == std::u16string_view::npos;
}

constexpr bool messageEscapeValid(int position)
{
    const auto escape = kMessageEscapes[position - 1];
    return isRareMark(escape[0]) && isCapital(escape[1]);
}

constexpr bool textEscapeValid(int position)
{
    const char16_t escape = kTextEscapes[position - 1];
    return isRareMark(escape) && escape != kQuoteSubstitute;
}

} // namespace Rules

static_assert(Rules::markerCount(kImages[0]) == 0 && Rules::imagesDistinct(kImages[0]),
              "table 1 must be a permutation of A to Z");
static_assert(Rules::markerCount(kImages[1]) == 1 && Rules::imagesDistinct(kImages[1]),
              "table 2 must escape exactly one letter and give 25 different images");
static_assert(Rules::markerCount(kImages[2]) == 1 && Rules::imagesDistinct(kImages[2]),
              "table 3 must escape exactly one letter and give 25 different images");
static_assert(Rules::messageEscapeValid(2) && Rules::messageEscapeValid(3)
                  && kMessageEscapes[1][0] != kMessageEscapes[2][0] && kMessageEscapes[0][0] == 0,
              "message escapes: a distinct rare mark and a capital, for positions 2 and 3 only");
static_assert(Rules::textEscapeValid(2) && Rules::textEscapeValid(3) && kTextEscapes[1] != kTextEscapes[2]
                  && kTextEscapes[0] == 0,
              "text escapes: distinct rare marks, for positions 2 and 3 only");
static_assert(Rules::isRareMark(kQuoteSubstitute), "the quote substitute must be a rare mark");
// Nothing encodes to the missing image of position 3, so a plain escape mark of position 2
// can never be followed by the second character of its escape: that round-trip exception
// cannot occur.
static_assert(kMessageEscapes[1][1] == missingImage(3));

} // namespace PositionTables
