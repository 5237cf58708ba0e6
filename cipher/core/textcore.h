#pragma once

// The text codec over UTF-16 code units, in standard C++ alone, for every front end and every
// language binding. Escapes are single characters and the double quotation mark is exchanged
// for a substitute, so both directions keep the length; decoding gives the plain text in
// capitals. Every function is pure and safe from any thread.

#include <cstddef>
#include <string>
#include <string_view>

namespace TextCore {

std::u16string encodeText(std::u16string_view text);
std::u16string decodeText(std::u16string_view text);

// Into the caller's buffer, with room for text.size() code units.
void encodeText(std::u16string_view text, char16_t *out);
void decodeText(std::u16string_view text, char16_t *out);

// Encodes a text given in pieces of any length exactly as it encodes the whole: the cycle runs
// on from one piece to the next.
class Encoder
{
public:
    // Writes the encoding of the next piece to out, which has room for piece.size() code units.
    void encode(std::u16string_view piece, char16_t *out);

private:
    int m_index = 0; // cycle position of the next character, minus one
};

// Decodes a text given in pieces of any length exactly as it decodes the whole.
class Decoder
{
public:
    // Writes the decoding of the next piece to out, which has room for piece.size() code units.
    void decode(std::u16string_view piece, char16_t *out);

private:
    int m_index = 0;
};

} // namespace TextCore
