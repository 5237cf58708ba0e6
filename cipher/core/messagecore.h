#pragma once

// The message codec over UTF-16 code units, in standard C++ alone, for every front end and
// every language binding. The escaped letter of cycle positions 2 and 3 is written as a
// two-character escape, so an encoded message can be longer than its plain form; decoding
// gives the plain message in capitals. Every function is pure and safe from any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace MessageCore {

// The room encoding a message of `size` code units may need: an escape is two for one.
constexpr std::size_t maxEncodedSize(std::size_t size)
{
    return 2 * size;
}

// The room decoding a piece of `size` code units may need: a decoder may hold back one.
constexpr std::size_t maxDecodedPieceSize(std::size_t size)
{
    return size + 1;
}

std::u16string encodeMessage(std::u16string_view message);
std::u16string decodeMessage(std::u16string_view message);

// A message as typed outside the windows, with line breaks of any kind (LF, CR or CR LF),
// coded as the windows code it: every break as CR LF, which takes two cycle positions. The
// result has LF breaks, as the command line prints it.
std::u16string encodeLfMessage(std::u16string_view message);
std::u16string decodeLfMessage(std::u16string_view message);

// Into the caller's buffer, with room for maxEncodedSize(message.size()) code units; gives
// the number written.
std::size_t encodeMessage(std::u16string_view message, char16_t *out);
// Into the caller's buffer, with room for message.size() code units; gives the number written.
std::size_t decodeMessage(std::u16string_view message, char16_t *out);

// Encodes a message given in pieces of any length exactly as it encodes the whole: the cycle
// runs on from one piece to the next.
class Encoder
{
public:
    // Writes the encoding of the next piece to out, which has room for
    // maxEncodedSize(piece.size()) code units; gives the number written.
    std::size_t encode(std::u16string_view piece, char16_t *out);

private:
    int m_index = 0; // cycle position of the next character, minus one
};

// Decodes a message given in pieces of any length exactly as it decodes the whole. An escape
// mark at the end of a piece is held back until the next piece shows whether its capital
// follows; finish() writes it out at the end of the message.
class Decoder
{
public:
    // Writes the decoding of the next piece to out, which has room for
    // maxDecodedPieceSize(piece.size()) code units; gives the number written.
    std::size_t decode(std::u16string_view piece, char16_t *out);
    // Ends the message: writes what was held back (at most one code unit) and gives the number
    // written. The decoder then starts a new message.
    std::size_t finish(char16_t *out);

private:
    int m_index = 0;          // cycle position of the next character, minus one
    std::uint32_t m_held = 0; // an escape mark held back, as its decoded cell; 0 for none
};

} // namespace MessageCore
