#pragma once

// Windows-1252, the encoding of a text file that is not UTF-8: the character of each byte value.
// It differs from Latin-1 only in 0x80 to 0x9F. Its five undefined bytes (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) keep the Latin-1 control characters, so every byte value reads and writes back.
// Standard C++ only: the browser page's file rules use it too.

#include <array>

namespace Windows1252 {

inline constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::array<char16_t, 256> makeChars()
{
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = char16_t(byte);
    for (int i = 0; i < 32; ++i)
        table[0x80 + i] = kHigh[i];
    return table;
}

inline constexpr std::array<char16_t, 256> kChars = makeChars();

} // namespace Windows1252
