#include "textfile/encoding.h"

#include "textfile/windows1252.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <array>

namespace TextFile {

namespace {

constexpr const auto &kWindows1252High = Windows1252::kHigh;
constexpr const auto &kWindows1252 = Windows1252::kChars;

constexpr bool isOneToOne(const std::array<char16_t, 256> &table)
{
    for (int a = 0; a < 256; ++a)
        for (int b = a + 1; b < 256; ++b)
            if (table[a] == table[b])
                return false;
    return true;
}
static_assert(isOneToOne(kWindows1252), "every byte value must come back when written");

// The byte for a character, or -1 when Windows-1252 has none.
int toWindows1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kWindows1252High[i] == c)
            return 0x80 + i;
    return -1;
}

// One code unit of a UTF-16 or UTF-32 text, read from or written to its bytes.
template <typename Unit>
Unit readUnit(const char *at, bool bigEndian)
{
    return bigEndian ? qFromBigEndian<Unit>(at) : qFromLittleEndian<Unit>(at);
}

template <typename Unit>
void writeUnit(Unit unit, char *at, bool bigEndian)
{
    if (bigEndian)
        qToBigEndian(unit, at);
    else
        qToLittleEndian(unit, at);
}

// Each family of encodings: how its bytes are checked, cut, decoded and encoded. `bigEndian`
// tells the byte order of UTF-16 and UTF-32.

bool utf8Valid(QByteArrayView bytes, bool)
{
    return bytes.isValidUtf8();
}

qsizetype utf8Whole(QByteArrayView bytes, bool)
{
    // A lead byte among the last three may start a sequence that goes on in later bytes.
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, bytes.size()); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) != 0x80) {
            const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return length > back ? bytes.size() - back : bytes.size();
        }
    }
    return bytes.size();
}

QChar *utf8Decode(QByteArrayView bytes, bool, QChar *out)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QChar *const end = decoder.appendToBuffer(out, bytes);
    return decoder.hasError() ? nullptr : end;
}

char *utf8Encode(QStringView text, bool, char *out)
{
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    char *const end = encoder.appendToBuffer(out, text);
    return encoder.hasError() ? nullptr : end;
}

bool windows1252Valid(QByteArrayView, bool)
{
    return true;
}

qsizetype windows1252Whole(QByteArrayView bytes, bool)
{
    return bytes.size();
}

QChar *windows1252Decode(QByteArrayView bytes, bool, QChar *out)
{
    for (const char byte : bytes)
        *out++ = QChar(kWindows1252[static_cast<unsigned char>(byte)]);
    return out;
}

char *windows1252Encode(QStringView text, bool, char *out)
{
    for (const QChar c : text) {
        const int byte = toWindows1252(c.unicode());
        if (byte < 0)
            return nullptr;
        *out++ = char(byte);
    }
    return out;
}

bool utf16Valid(QByteArrayView bytes, bool bigEndian)
{
    if (bytes.size() % 2 != 0)
        return false;
    bool lowSurrogateDue = false;
    for (qsizetype at = 0; at < bytes.size(); at += 2) {
        const char16_t unit = readUnit<char16_t>(bytes.data() + at, bigEndian);
        if (QChar::isLowSurrogate(unit) != lowSurrogateDue)
            return false;
        lowSurrogateDue = QChar::isHighSurrogate(unit);
    }
    return !lowSurrogateDue;
}

qsizetype utf16Whole(QByteArrayView bytes, bool bigEndian)
{
    // A high surrogate waits for the low one that completes it.
    qsizetype size = bytes.size() - bytes.size() % 2;
    if (size >= 2 && QChar::isHighSurrogate(readUnit<char16_t>(bytes.data() + size - 2, bigEndian)))
        size -= 2;
    return size;
}

QChar *utf16Decode(QByteArrayView bytes, bool bigEndian, QChar *out)
{
    if (!utf16Valid(bytes, bigEndian))
        return nullptr;
    for (qsizetype at = 0; at < bytes.size(); at += 2)
        *out++ = QChar(readUnit<char16_t>(bytes.data() + at, bigEndian));
    return out;
}

char *utf16Encode(QStringView text, bool bigEndian, char *out)
{
    if (!text.isValidUtf16())
        return nullptr;
    for (const QChar c : text) {
        writeUnit(c.unicode(), out, bigEndian);
        out += 2;
    }
    return out;
}

bool utf32Valid(QByteArrayView bytes, bool bigEndian)
{
    if (bytes.size() % 4 != 0)
        return false;
    for (qsizetype at = 0; at < bytes.size(); at += 4) {
        const char32_t unit = readUnit<char32_t>(bytes.data() + at, bigEndian);
        if (unit > QChar::LastValidCodePoint || QChar::isSurrogate(unit))
            return false;
    }
    return true;
}

qsizetype utf32Whole(QByteArrayView bytes, bool)
{
    return bytes.size() - bytes.size() % 4;
}

QChar *utf32Decode(QByteArrayView bytes, bool bigEndian, QChar *out)
{
    if (!utf32Valid(bytes, bigEndian))
        return nullptr;
    for (qsizetype at = 0; at < bytes.size(); at += 4) {
        const char32_t unit = readUnit<char32_t>(bytes.data() + at, bigEndian);
        if (QChar::requiresSurrogates(unit)) {
            *out++ = QChar(QChar::highSurrogate(unit));
            *out++ = QChar(QChar::lowSurrogate(unit));
        } else {
            *out++ = QChar(char16_t(unit));
        }
    }
    return out;
}

char *utf32Encode(QStringView text, bool bigEndian, char *out)
{
    if (!text.isValidUtf16())
        return nullptr;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit))
            unit = QChar::surrogateToUcs4(char16_t(unit), text[++i].unicode());
        writeUnit(unit, out, bigEndian);
        out += 4;
    }
    return out;
}

// What sets each encoding apart, one row per encoding in the order of the enumeration.
struct Traits
{
    Encoding encoding;
    QByteArrayView mark;
    qsizetype unitSize;
    bool bigEndian;
    qsizetype maxBytesPerUnit; // the most bytes one UTF-16 unit takes
    bool (*isValid)(QByteArrayView bytes, bool bigEndian);
    qsizetype (*wholeCharacters)(QByteArrayView bytes, bool bigEndian);
    QChar *(*decode)(QByteArrayView bytes, bool bigEndian, QChar *out); // nullptr when invalid
    char *(*encode)(QStringView text, bool bigEndian, char *out);       // nullptr when unrepresentable
};

// clang-format off
constexpr Traits kTraits[] = {
    {Encoding::Utf8, {}, 1, false, 3, utf8Valid, utf8Whole, utf8Decode, utf8Encode},
    {Encoding::Windows1252, {}, 1, false, 1, windows1252Valid, windows1252Whole, windows1252Decode, windows1252Encode},
    {Encoding::Utf16LE, QByteArrayView("\xFF\xFE", 2), 2, false, 2, utf16Valid, utf16Whole, utf16Decode, utf16Encode},
    {Encoding::Utf16BE, QByteArrayView("\xFE\xFF", 2), 2, true, 2, utf16Valid, utf16Whole, utf16Decode, utf16Encode},
    {Encoding::Utf32LE, QByteArrayView("\xFF\xFE\0\0", 4), 4, false, 4, utf32Valid, utf32Whole, utf32Decode, utf32Encode},
    {Encoding::Utf32BE, QByteArrayView("\0\0\xFE\xFF", 4), 4, true, 4, utf32Valid, utf32Whole, utf32Decode, utf32Encode},
};
// clang-format on

constexpr bool rowsInOrder()
{
    for (size_t i = 0; i < std::size(kTraits); ++i)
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

QByteArrayView byteOrderMark(Encoding encoding)
{
    return traits(encoding).mark;
}

bool isValid(QByteArrayView bytes, Encoding encoding)
{
    const Traits &t = traits(encoding);
    return t.isValid(bytes, t.bigEndian);
}

qsizetype unitSize(Encoding encoding)
{
    return traits(encoding).unitSize;
}

char32_t lastUnit(QByteArrayView bytes, Encoding encoding)
{
    const Traits &t = traits(encoding);
    if (bytes.size() < t.unitSize)
        return 0;
    const char *const last = bytes.data() + bytes.size() - t.unitSize;
    switch (t.unitSize) {
    case 1:
        return static_cast<unsigned char>(*last);
    case 2:
        return readUnit<char16_t>(last, t.bigEndian);
    default:
        return readUnit<char32_t>(last, t.bigEndian);
    }
}

qsizetype wholeCharacters(QByteArrayView bytes, Encoding encoding)
{
    const Traits &t = traits(encoding);
    return t.wholeCharacters(bytes, t.bigEndian);
}

qsizetype maxDecodedSize(qsizetype size, Encoding encoding)
{
    return traits(encoding).unitSize == 1 ? size : size / 2;
}

std::optional<QChar *> decodeInto(QByteArrayView bytes, Encoding encoding, QChar *out)
{
    const Traits &t = traits(encoding);
    if (QChar *const end = t.decode(bytes, t.bigEndian, out))
        return end;
    return std::nullopt;
}

bool appendEncoded(QByteArray &bytes, QStringView text, Encoding encoding)
{
    const Traits &t = traits(encoding);
    const qsizetype start = bytes.size();
    bytes.resize(start + t.maxBytesPerUnit * text.size());
    char *const end = t.encode(text, t.bigEndian, bytes.data() + start);
    bytes.truncate(end ? end - bytes.constData() : start);
    return end != nullptr;
}

qsizetype validUtf8Length(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return bytes.size();
    qsizetype at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const qsizetype length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || at + length > bytes.size() || !bytes.sliced(at, length).isValidUtf8())
            break;
        at += length;
    }
    return at;
}

bool inWindows1252(char16_t c)
{
    return toWindows1252(c) >= 0;
}

std::optional<QString> decode(QByteArrayView bytes, Encoding encoding)
{
    QString text(maxDecodedSize(bytes.size(), encoding), Qt::Uninitialized);
    const std::optional<QChar *> end = decodeInto(bytes, encoding, text.data());
    if (!end)
        return std::nullopt;
    text.truncate(*end - text.constData());
    return text;
}

std::optional<QByteArray> encode(QStringView text, Encoding encoding)
{
    QByteArray bytes;
    if (!appendEncoded(bytes, text, encoding))
        return std::nullopt;
    return bytes;
}

} // namespace TextFile
