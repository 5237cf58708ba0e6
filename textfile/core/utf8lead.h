#pragma once

// What a UTF-8 lead byte tells, for every reader of UTF-8 in the program: strict UTF-8 has no
// overlong forms, no surrogates and no code points beyond U+10FFFF. Standard C++ only.

namespace FileCore {

// The length of the sequence a lead byte starts, and the range its second byte must lie in; 0 for
// no lead byte.
struct Utf8Lead
{
    int length;
    unsigned char low, high;
};

constexpr Utf8Lead utf8Lead(unsigned char byte)
{
    if (byte < 0x80)
        return {1, 0, 0};
    if (byte >= 0xC2 && byte <= 0xDF)
        return {2, 0x80, 0xBF};
    if (byte == 0xE0)
        return {3, 0xA0, 0xBF};
    if (byte == 0xED)
        return {3, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF)
        return {3, 0x80, 0xBF};
    if (byte == 0xF0)
        return {4, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {4, 0x80, 0xBF};
    if (byte == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

} // namespace FileCore
