// Text files as the desktop program reads and writes them, for the browser page, compiled to
// WebAssembly with the cipher: standard C++ only, as the page has no Qt.
//
// A file is read as UTF-32 or UTF-16 when it starts with that encoding's byte-order mark and
// the rest is valid in it (UTF-32 LE before UTF-16 LE, whose mark begins alike), else as UTF-8
// when it is valid UTF-8, else as Windows-1252, which reads any bytes. A line ends at CR or
// CR LF (a lone LF belongs to its line); every line of the read text ends in CR LF. A save
// writes the byte-order mark, the text and one more CR LF in the encoding the file was read in.
//
// The page hands a file over in pieces of whole characters (the mark taken off), none ending in
// a CR but the last, so a piece tells by itself where its lines end; the memory used stays
// small whatever the size of the file.

#include "textfile/linebreaks.h"
#include "textfile/windows1252.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

enum Encoding { Utf32LE, Utf32BE, Utf16LE, Utf16BE, Utf8, Windows1252 };

struct Mark
{
    std::uint8_t bytes[4];
    std::size_t size;
};

constexpr Mark kMarks[] = {
    {{0xff, 0xfe, 0, 0}, 4}, {{0, 0, 0xfe, 0xff}, 4}, {{0xff, 0xfe}, 2}, {{0xfe, 0xff}, 2}, {{}, 0}, {{}, 0}};

constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';

// The byte Windows-1252 writes a character as, or -1 when it has none.
int windows1252Byte(std::uint32_t c)
{
    if (c < 0x80 || (c >= 0xa0 && c <= 0xff))
        return int(c);
    for (int i = 0; i < int(Windows1252::kHigh.size()); ++i) {
        if (Windows1252::kHigh[i] == c)
            return 0x80 + i;
    }
    return -1;
}

bool isHigh(std::uint32_t u)
{
    return u >= 0xd800 && u <= 0xdbff;
}

bool isLow(std::uint32_t u)
{
    return u >= 0xdc00 && u <= 0xdfff;
}

std::uint32_t unit16(const std::uint8_t *at, bool big)
{
    return big ? (at[0] << 8 | at[1]) : (at[1] << 8 | at[0]);
}

std::uint32_t unit32(const std::uint8_t *at, bool big)
{
    return big ? (std::uint32_t(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3])
               : (std::uint32_t(at[3]) << 24 | at[2] << 16 | at[1] << 8 | at[0]);
}

bool isBig(int encoding)
{
    return encoding == Utf32BE || encoding == Utf16BE;
}

char16_t *putCodePoint(std::uint32_t c, char16_t *out)
{
    if (c > 0xffff) {
        *out++ = char16_t(0xd800 + ((c - 0x10000) >> 10));
        *out++ = char16_t(0xdc00 + ((c - 0x10000) & 0x3ff));
    } else {
        *out++ = char16_t(c);
    }
    return out;
}

// Decodes bytes (without mark) into `out` and gives the number of units, or nothing when they
// are not valid in the encoding. With `out` nullptr it only validates.
std::optional<std::size_t> decode(const std::uint8_t *bytes, std::size_t n, int encoding, char16_t *out)
{
    const bool big = isBig(encoding);
    const bool write = out != nullptr;
    char16_t *const begin = out;
    const auto decoded = [&] { return std::optional<std::size_t>(write ? std::size_t(out - begin) : 0); };
    switch (encoding) {
    case Utf32LE:
    case Utf32BE:
        if (n % 4 != 0)
            return std::nullopt;
        for (std::size_t i = 0; i < n; i += 4) {
            const std::uint32_t c = unit32(bytes + i, big);
            if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
                return std::nullopt;
            if (write)
                out = putCodePoint(c, out);
        }
        return decoded();
    case Utf16LE:
    case Utf16BE: {
        if (n % 2 != 0)
            return std::nullopt;
        bool lowDue = false;
        for (std::size_t i = 0; i < n; i += 2) {
            const std::uint32_t u = unit16(bytes + i, big);
            if (isLow(u) != lowDue)
                return std::nullopt;
            lowDue = isHigh(u);
            if (write)
                *out++ = char16_t(u);
        }
        if (lowDue)
            return std::nullopt;
        return decoded();
    }
    case Utf8:
        // Overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8. A byte-order
        // mark stays in the text, as the character U+FEFF.
        for (std::size_t i = 0; i < n;) {
            const std::uint32_t b0 = bytes[i];
            if (b0 < 0x80) {
                if (write)
                    *out++ = char16_t(b0);
                ++i;
                continue;
            }
            std::size_t length;
            std::uint32_t c;
            std::uint32_t least;
            if (b0 >= 0xc2 && b0 <= 0xdf) {
                length = 2, c = b0 & 0x1f, least = 0x80;
            } else if (b0 >= 0xe0 && b0 <= 0xef) {
                length = 3, c = b0 & 0x0f, least = 0x800;
            } else if (b0 >= 0xf0 && b0 <= 0xf4) {
                length = 4, c = b0 & 0x07, least = 0x10000;
            } else {
                return std::nullopt;
            }
            if (n - i < length)
                return std::nullopt;
            for (std::size_t k = 1; k < length; ++k) {
                const std::uint32_t b = bytes[i + k];
                if ((b & 0xc0) != 0x80)
                    return std::nullopt;
                c = c << 6 | (b & 0x3f);
            }
            if (c < least || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
                return std::nullopt;
            if (write)
                out = putCodePoint(c, out);
            i += length;
        }
        return decoded();
    default:
        if (write) {
            for (std::size_t i = 0; i < n; ++i)
                *out++ = Windows1252::kChars[bytes[i]];
        }
        return decoded();
    }
}

} // namespace

extern "C" {

// The length of an encoding's byte-order mark when a file's bytes start with it, else -1.
int murmelot_file_mark(const std::uint8_t *bytes, std::size_t n, int encoding)
{
    const Mark &mark = kMarks[encoding];
    if (n < mark.size)
        return -1;
    for (std::size_t i = 0; i < mark.size; ++i) {
        if (bytes[i] != mark.bytes[i])
            return -1;
    }
    return int(mark.size);
}

// Whether a piece of a file is valid in an encoding (0 to 5: UTF-32 LE, UTF-32 BE, UTF-16 LE,
// UTF-16 BE, UTF-8, Windows-1252).
int murmelot_file_valid(const std::uint8_t *bytes, std::size_t n, int encoding)
{
    return decode(bytes, n, encoding, nullptr).has_value();
}

// Reads a valid piece into `out` (room for 2 n + 2 units), every lone CR followed by LF and, in
// the last piece, a last line without a line break closed by CR LF; gives the number of units.
std::size_t murmelot_file_read(const std::uint8_t *bytes, std::size_t n, int encoding, int last, char16_t *out)
{
    const std::size_t length = decode(bytes, n, encoding, out).value_or(0);
    std::size_t loneCrs = 0;
    for (std::size_t i = 0; i < length; ++i)
        loneCrs += out[i] == kCr && (i + 1 == length || out[i + 1] != kLf);
    const bool closing = last && length > 0 && out[length - 1] != kCr
        && !(out[length - 1] == kLf && length > 1 && out[length - 2] == kCr);
    LineRule::breakLines(out, std::ptrdiff_t(length), std::ptrdiff_t(loneCrs), closing);
    return length + loneCrs + (closing ? 2 : 0);
}

// Writes n code units of a text, without unpaired surrogates, into `out` (room for 4 n + 4
// bytes), after the encoding's byte-order mark when `first`. Gives the number of bytes, or
// SIZE_MAX when the encoding cannot write one of the characters.
std::size_t murmelot_file_write(const char16_t *text, std::size_t n, int encoding, int first, std::uint8_t *out)
{
    std::uint8_t *w = out;
    if (first) {
        for (std::size_t i = 0; i < kMarks[encoding].size; ++i)
            *w++ = kMarks[encoding].bytes[i];
    }
    const bool big = isBig(encoding);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t c = text[i];
        if (isHigh(c) && i + 1 < n && isLow(text[i + 1]))
            c = 0x10000 + ((c - 0xd800) << 10) + (text[++i] - 0xdc00);
        else if (c >= 0xd800 && c <= 0xdfff)
            return SIZE_MAX;
        switch (encoding) {
        case Utf32LE:
        case Utf32BE:
            for (int k = 0; k < 4; ++k)
                *w++ = std::uint8_t(c >> (big ? 24 - 8 * k : 8 * k));
            break;
        case Utf16LE:
        case Utf16BE: {
            const auto put = [&](std::uint32_t u) {
                *w++ = std::uint8_t(big ? u >> 8 : u);
                *w++ = std::uint8_t(big ? u : u >> 8);
            };
            if (c > 0xffff) {
                put(0xd800 + ((c - 0x10000) >> 10));
                put(0xdc00 + ((c - 0x10000) & 0x3ff));
            } else {
                put(c);
            }
            break;
        }
        case Utf8:
            if (c < 0x80) {
                *w++ = std::uint8_t(c);
            } else if (c < 0x800) {
                *w++ = std::uint8_t(0xc0 | c >> 6);
                *w++ = std::uint8_t(0x80 | (c & 0x3f));
            } else if (c < 0x10000) {
                *w++ = std::uint8_t(0xe0 | c >> 12);
                *w++ = std::uint8_t(0x80 | (c >> 6 & 0x3f));
                *w++ = std::uint8_t(0x80 | (c & 0x3f));
            } else {
                *w++ = std::uint8_t(0xf0 | c >> 18);
                *w++ = std::uint8_t(0x80 | (c >> 12 & 0x3f));
                *w++ = std::uint8_t(0x80 | (c >> 6 & 0x3f));
                *w++ = std::uint8_t(0x80 | (c & 0x3f));
            }
            break;
        default:
            const int byte = windows1252Byte(c);
            if (byte < 0)
                return SIZE_MAX;
            *w++ = std::uint8_t(byte);
        }
    }
    return std::size_t(w - out);
}

} // extern "C"
