/*
 * Checks, cuts, decodes and encodes text in six encodings, with UTF-16 as the form in between. The
 * public functions at the end look up the encoding's row in kTraits and call through its function
 * pointers, passing the row's byte order, so that one function serves both orders of UTF-16 or
 * UTF-32. Decoders and encoders do not check the room behind `out`: the caller sizes it with
 * maxDecodedSize() or maxEncodedSize() first. After nullptr the buffer may hold part of a result.
 * Nothing is remembered between calls, so a caller with pieces keeps what wholeCharacters() cuts
 * off.
 */
#include "textfile/core/encodings.h"

#include "textfile/core/utf8lead.h"
#include "textfile/core/windows1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace FileCore {

namespace {

constexpr bool isOneToOne(const std::array<char16_t, 256> &table)
{
    // Each pair is compared once. If two bytes shared a character, one of them would be written
    // back as the other.
    for (int a = 0; a < 256; ++a)
        for (int b = a + 1; b < 256; ++b)
            if (table[a] == table[b])
                return false;
    return true;
}
static_assert(isOneToOne(Windows1252::kChars), "every byte value must come back when written");

// The byte for a character, or -1 when Windows-1252 has none.
int toWindows1252(char32_t c)
{
    // These characters have their own number as their byte, so only the rest need the search.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    // The index counts from byte 0x80: the euro sign U+20AC, which Windows-1252 has at 0x80, is
    // found at index 0 and gives 0x80 + 0.
    for (int i = 0; i < int(Windows1252::kHigh.size()); ++i)
        if (Windows1252::kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

constexpr bool isHighSurrogate(char32_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}

constexpr bool isLowSurrogate(char32_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

constexpr bool isSurrogate(char32_t u)
{
    return u >= 0xD800 && u <= 0xDFFF;
}

char16_t *putCodePoint(char32_t c, char16_t *out)
{
    // Above U+FFFF the 20 bits left after subtracting 0x10000 are split in two tens. U+1F600
    // leaves 0xF600: the upper ten bits are 0x3D, giving 0xD83D, and the lower ten 0x200, giving
    // 0xDE00. Callers must not pass a lone surrogate, which would go out as it is.
    if (c > 0xFFFF) {
        *out++ = char16_t(0xD800 + ((c - 0x10000) >> 10));
        *out++ = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        *out++ = char16_t(c);
    }
    return out;
}

const unsigned char *bytesOf(std::string_view bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.data());
}

// One code unit of a UTF-16 or UTF-32 text, read from or written to its bytes.
template <typename Unit>
Unit readUnit(const unsigned char *at, bool bigEndian)
{
    Unit unit = 0;
    // Goes from the highest byte of the unit to the lowest, so neither alignment nor the machine's
    // own byte order matters. FF FE in little-endian order takes at[1] first, then at[0], and
    // gives 0xFEFF.
    for (std::size_t k = 0; k < sizeof(Unit); ++k)
        unit |= Unit(at[bigEndian ? k : sizeof(Unit) - 1 - k]) << (8 * (sizeof(Unit) - 1 - k));
    return unit;
}

template <typename Unit>
char *writeUnit(Unit unit, char *out, bool bigEndian)
{
    for (std::size_t k = 0; k < sizeof(Unit); ++k) {
        // Mirrors readUnit(): 0xFEFF goes out as FE FF when big-endian (shifts 8, 0) and as FF FE
        // otherwise (shifts 0, 8).
        const std::size_t shift = bigEndian ? 8 * (sizeof(Unit) - 1 - k) : 8 * k;
        *out++ = char((unit >> shift) & 0xFF);
    }
    return out;
}

// Eight bytes at a time while they are ASCII: most text is, and needs no more than a copy.
bool eightAscii(const unsigned char *at)
{
    std::uint64_t word;
    // Copied rather than cast, because `at` may have any alignment. The mask tests the top bit of
    // every byte, so the machine's byte order does not matter.
    std::memcpy(&word, at, sizeof word);
    return (word & 0x8080808080808080u) == 0;
}

// The length of the run of ASCII bytes that starts `in`, looked at sixteen bytes at a time (most
// text is ASCII, and needs no more than widening); less than sixteen bytes at the end are left.
std::size_t asciiRun(const unsigned char *in, std::size_t n)
{
    std::size_t run = 0;
    // `run` grows only when sixteen bytes remain, so n - run cannot wrap and both reads stay
    // inside the input.
    while (n - run >= 16 && eightAscii(in + run) && eightAscii(in + run + 8))
        run += 16;
    return run;
}

// Walks UTF-8 from its start, writing its UTF-16 to `out` when `Write`. Gives the bytes of whole
// valid characters read before the end or the first fault.
template <bool Write>
std::size_t utf8Walk(std::string_view bytes, char16_t *&out)
{
    const unsigned char *const in = bytesOf(bytes);
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        if (in[i] < 0x80) {
            // Sixteen at a time, or those before the next other byte, at most sixteen.
            std::size_t run = asciiRun(in + i, n - i);
            if (run == 0) {
                const std::size_t most = std::min<std::size_t>(16, n - i);
                // Starts at 1 because in[i] is already known to be ASCII, so each pass moves
                // forward. Stopping at sixteen gives asciiRun() another chance soon after a stray
                // other byte.
                for (run = 1; run < most && in[i + run] < 0x80;)
                    ++run;
            }
            if constexpr (Write) {
                for (std::size_t k = 0; k < run; ++k)
                    out[k] = in[i + k];
                out += run;
            }
            i += run;
            continue;
        }
        const Utf8Lead l = utf8Lead(in[i]);
        // The order matters: the length is compared with what remains before in[i + 1] is read.
        // The range of the second byte comes with the lead byte; later bytes only need to be
        // continuation bytes.
        if (l.length == 0 || n - i < std::size_t(l.length) || in[i + 1] < l.low || in[i + 1] > l.high)
            return i;
        // Keeps the payload bits of the lead byte: five for length 2, four for length 3, three for
        // length 4. For E2 82 AC the value goes 0x2, 0x82, 0x20AC, six bits being added per byte.
        char32_t c = in[i] & (0xFF >> (l.length + 1));
        c = c << 6 | (in[i + 1] & 0x3F);
        for (int k = 2; k < l.length; ++k) {
            if ((in[i + k] & 0xC0) != 0x80)
                return i;
            c = c << 6 | (in[i + k] & 0x3F);
        }
        if constexpr (Write)
            out = putCodePoint(c, out);
        i += l.length;
    }
    return i;
}

// Each family of encodings: how its bytes are checked, cut, decoded and encoded. `bigEndian`
// tells the byte order of UTF-16 and UTF-32.

bool utf8Valid(std::string_view bytes, bool)
{
    return validUtf8Length(bytes) == bytes.size();
}

std::size_t utf8Whole(std::string_view bytes, bool)
{
    // A lead byte among the last three may start a sequence that goes on in later bytes.
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, bytes.size()); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        // The last byte that is not a continuation byte decides. For a text ending in E2 82 it is
        // found at back = 2, needs three bytes, and so both are cut off.
        if ((byte & 0xC0) != 0x80) {
            // Only the length the lead byte claims is judged here. A byte such as 0xFF counts as
            // four long and is left for isValid() to refuse once more bytes have come.
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return length > back ? bytes.size() - back : bytes.size();
        }
    }
    // Reached when the input is empty or its last bytes, up to three, are all continuation bytes:
    // nothing is held back, and the validity check settles whether they belong to a character.
    return bytes.size();
}

char16_t *utf8Decode(std::string_view bytes, bool, char16_t *out)
{
    // The walk stops at the first fault, a cut-off character included, so anything short of the
    // full size means invalid. The text before the fault has been written by then.
    return utf8Walk<true>(bytes, out) == bytes.size() ? out : nullptr;
}

// Four units at a time while they are ASCII.
bool fourAscii(const char16_t *at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    // A unit is ASCII when its upper nine bits are clear. The mask is the same for all four units,
    // so their order in the word does not matter.
    return (word & 0xFF80FF80FF80FF80u) == 0;
}

char *utf8Encode(std::u16string_view text, bool, char *out)
{
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (n - i >= 4 && fourAscii(text.data() + i)) {
            out = std::copy(text.data() + i, text.data() + i + 4, out);
            // The loop's own step adds the fourth.
            i += 3;
            continue;
        }
        char32_t c = text[i];
        if (c < 0x80) {
            *out++ = char(c);
            continue;
        }
        // A pair is joined into one character and its low half skipped by ++i; half a pair has no
        // UTF-8 form and fails.
        if (isHighSurrogate(c) && i + 1 < n && isLowSurrogate(text[i + 1]))
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (isSurrogate(c))
            return nullptr;
        // The lead byte takes the top bits and each later byte six more. U+20AC gives 0xE0 | 0x2,
        // 0x80 | 0x02, 0x80 | 0x2C, that is E2 82 AC.
        if (c < 0x800) {
            *out++ = char(0xC0 | c >> 6);
        } else if (c < 0x10000) {
            *out++ = char(0xE0 | c >> 12);
            *out++ = char(0x80 | (c >> 6 & 0x3F));
        } else {
            *out++ = char(0xF0 | c >> 18);
            *out++ = char(0x80 | (c >> 12 & 0x3F));
            *out++ = char(0x80 | (c >> 6 & 0x3F));
        }
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

bool windows1252Valid(std::string_view, bool)
{
    return true;
}

std::size_t windows1252Whole(std::string_view bytes, bool)
{
    return bytes.size();
}

char16_t *windows1252Decode(std::string_view bytes, bool, char16_t *out)
{
    const unsigned char *const in = bytesOf(bytes);
    // Each byte gives one unit, so the end is always out + bytes.size() and decoding cannot fail.
    return std::transform(in, in + bytes.size(), out, [](unsigned char byte) { return Windows1252::kChars[byte]; });
}

char *windows1252Encode(std::u16string_view text, bool, char *out)
{
    for (const char16_t c : text) {
        // Units are looked up one by one: a surrogate pair fails at its first half, since
        // Windows-1252 has no character beyond U+FFFF.
        const int byte = toWindows1252(c);
        if (byte < 0)
            return nullptr;
        *out++ = char(byte);
    }
    return out;
}

bool utf16Valid(std::string_view bytes, bool bigEndian)
{
    if (bytes.size() % 2 != 0)
        return false;
    bool lowSurrogateDue = false;
    for (std::size_t at = 0; at < bytes.size(); at += 2) {
        const char16_t unit = readUnit<char16_t>(bytesOf(bytes) + at, bigEndian);
        // A low surrogate must come exactly when the unit before was a high one. This one
        // comparison catches both a lone low surrogate and a high one followed by something else.
        if (isLowSurrogate(unit) != lowSurrogateDue)
            return false;
        lowSurrogateDue = isHighSurrogate(unit);
    }
    return !lowSurrogateDue;
}

std::size_t utf16Whole(std::string_view bytes, bool bigEndian)
{
    // A high surrogate waits for the low one that completes it.
    std::size_t size = bytes.size() - bytes.size() % 2;
    // An odd last byte is dropped first, so that the unit looked at here is aligned to the text.
    if (size >= 2 && isHighSurrogate(readUnit<char16_t>(bytesOf(bytes) + size - 2, bigEndian)))
        size -= 2;
    return size;
}

char16_t *utf16Decode(std::string_view bytes, bool bigEndian, char16_t *out)
{
    // Checked in full before writing, so the copy below can take units as they are.
    if (!utf16Valid(bytes, bigEndian))
        return nullptr;
    for (std::size_t at = 0; at < bytes.size(); at += 2)
        *out++ = readUnit<char16_t>(bytesOf(bytes) + at, bigEndian);
    return out;
}

bool validUtf16(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]))
            ++i;
        else if (isSurrogate(text[i]))
            return false;
    }
    return true;
}

char *utf16Encode(std::u16string_view text, bool bigEndian, char *out)
{
    if (!validUtf16(text))
        return nullptr;
    for (const char16_t c : text)
        out = writeUnit(c, out, bigEndian);
    return out;
}

bool utf32Valid(std::string_view bytes, bool bigEndian)
{
    if (bytes.size() % 4 != 0)
        return false;
    for (std::size_t at = 0; at < bytes.size(); at += 4) {
        const char32_t unit = readUnit<char32_t>(bytesOf(bytes) + at, bigEndian);
        // Surrogates are refused because putCodePoint() would write them as halves of a pair, and
        // larger values because two UTF-16 units cannot hold them.
        if (unit > 0x10FFFF || isSurrogate(unit))
            return false;
    }
    return true;
}

std::size_t utf32Whole(std::string_view bytes, bool)
{
    return bytes.size() - bytes.size() % 4;
}

char16_t *utf32Decode(std::string_view bytes, bool bigEndian, char16_t *out)
{
    if (!utf32Valid(bytes, bigEndian))
        return nullptr;
    for (std::size_t at = 0; at < bytes.size(); at += 4)
        out = putCodePoint(readUnit<char32_t>(bytesOf(bytes) + at, bigEndian), out);
    return out;
}

char *utf32Encode(std::u16string_view text, bool bigEndian, char *out)
{
    if (!validUtf16(text))
        return nullptr;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        // validUtf16() has made sure that a low surrogate follows, so text[++i] stays in range.
        if (isHighSurrogate(unit))
            unit = 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00);
        out = writeUnit(unit, out, bigEndian);
    }
    return out;
}

// What sets each encoding apart, one row per encoding in the order of the enumeration.
struct Traits
{
    Encoding encoding;
    // Written with the sv suffix, since the UTF-32 marks contain zero bytes that would end a plain
    // C string.
    std::string_view mark;
    std::size_t unitSize;
    bool bigEndian;
    // For UTF-8 this is 3, not 4: a four-byte character comes from two units, so it takes only two
    // bytes per unit.
    std::size_t maxBytesPerUnit; // the most bytes one UTF-16 unit takes
    bool (*isValid)(std::string_view bytes, bool bigEndian);
    std::size_t (*wholeCharacters)(std::string_view bytes, bool bigEndian);
    char16_t *(*decode)(std::string_view bytes, bool bigEndian, char16_t *out); // nullptr when invalid
    char *(*encode)(std::u16string_view text, bool bigEndian, char *out);       // nullptr when unrepresentable
};

using namespace std::string_view_literals;

// clang-format off
constexpr Traits kTraits[] = {
    {Encoding::Utf8, {}, 1, false, 3, utf8Valid, utf8Whole, utf8Decode, utf8Encode},
    {Encoding::Windows1252, {}, 1, false, 1, windows1252Valid, windows1252Whole, windows1252Decode, windows1252Encode},
    {Encoding::Utf16LE, "\xFF\xFE"sv, 2, false, 2, utf16Valid, utf16Whole, utf16Decode, utf16Encode},
    {Encoding::Utf16BE, "\xFE\xFF"sv, 2, true, 2, utf16Valid, utf16Whole, utf16Decode, utf16Encode},
    {Encoding::Utf32LE, "\xFF\xFE\0\0"sv, 4, false, 4, utf32Valid, utf32Whole, utf32Decode, utf32Encode},
    {Encoding::Utf32BE, "\0\0\xFE\xFF"sv, 4, true, 4, utf32Valid, utf32Whole, utf32Decode, utf32Encode},
};
// clang-format on

constexpr bool rowsInOrder()
{
    // Guards the lookup in traits(): a row out of place would silently pair an encoding with
    // another's functions.
    for (std::size_t i = 0; i < std::size(kTraits); ++i)
        if (int(kTraits[i].encoding) != int(i))
            return false;
    return true;
}
static_assert(rowsInOrder(), "the table is indexed by the encoding");

const Traits &traits(Encoding encoding)
{
    return kTraits[int(encoding)];
}

} // namespace

std::string_view byteOrderMark(Encoding encoding)
{
    return traits(encoding).mark;
}

bool isValid(std::string_view bytes, Encoding encoding)
{
    const Traits &t = traits(encoding);
    return t.isValid(bytes, t.bigEndian);
}

std::size_t unitSize(Encoding encoding)
{
    return traits(encoding).unitSize;
}

char32_t lastUnit(std::string_view bytes, Encoding encoding)
{
    const Traits &t = traits(encoding);
    // Too short for one unit, which includes empty input; callers comparing with CR then get no
    // match.
    if (bytes.size() < t.unitSize)
        return 0;
    const unsigned char *const last = bytesOf(bytes) + bytes.size() - t.unitSize;
    switch (t.unitSize) {
    case 1:
        return *last;
    case 2:
        return readUnit<char16_t>(last, t.bigEndian);
    default:
        return readUnit<char32_t>(last, t.bigEndian);
    }
}

std::size_t wholeCharacters(std::string_view bytes, Encoding encoding)
{
    const Traits &t = traits(encoding);
    return t.wholeCharacters(bytes, t.bigEndian);
}

std::size_t validUtf8Length(std::string_view bytes)
{
    // Never written through, as the walk is compiled without its writing part.
    char16_t *nowhere = nullptr;
    return utf8Walk<false>(bytes, nowhere);
}

std::size_t maxDecodedSize(std::size_t size, Encoding encoding)
{
    // One byte gives at most one unit. Four UTF-32 bytes may become a surrogate pair, hence size /
    // 2 there as for UTF-16.
    return traits(encoding).unitSize == 1 ? size : size / 2;
}

char16_t *decodeInto(std::string_view bytes, Encoding encoding, char16_t *out)
{
    const Traits &t = traits(encoding);
    return t.decode(bytes, t.bigEndian, out);
}

std::size_t maxEncodedSize(std::size_t units, Encoding encoding)
{
    return traits(encoding).maxBytesPerUnit * units;
}

char *encodeInto(std::u16string_view text, Encoding encoding, char *out)
{
    const Traits &t = traits(encoding);
    return t.encode(text, t.bigEndian, out);
}

bool inWindows1252(char16_t c)
{
    return toWindows1252(c) >= 0;
}

} // namespace FileCore
