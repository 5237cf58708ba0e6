#include "textfile/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <cstring>
#include <new>

namespace TextFile {

namespace {

// Messages for the user, in the user's language when they are made (message()).
const char *const kTooLarge = QT_TRANSLATE_NOOP("TextFile", "The specified file is too large.");
const char *const kCannotOpen = QT_TRANSLATE_NOOP("TextFile", "The file %1 could not be opened.\n%2");
const char *const kCannotRead = QT_TRANSLATE_NOOP("TextFile", "The file %1 could not be read.\n%2");
const char *const kCannotSave = QT_TRANSLATE_NOOP("TextFile", "The file %1 could not be saved.\n%2");
const char *const kUnrepresentable = QT_TRANSLATE_NOOP("TextFile", "The text holds a character that cannot be written to a file.");
const char *const kOutOfMemory = QT_TRANSLATE_NOOP("TextFile", "There is not enough memory.");

constexpr QChar kCr = u'\r';
constexpr QChar kLf = u'\n';

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F. Its five undefined bytes (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) keep the Latin-1 control characters, so every byte value reads and writes back.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::array<char16_t, 256> makeWindows1252()
{
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = char16_t(byte);
    for (int i = 0; i < 32; ++i)
        table[0x80 + i] = kWindows1252High[i];
    return table;
}

constexpr std::array<char16_t, 256> kWindows1252 = makeWindows1252();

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

bool endsWithLineBreak(QByteArrayView bytes)
{
    return bytes.endsWith('\r') || bytes.endsWith("\r\n");
}

// CRs not followed by LF: each gains an LF, so every line ends in CR LF.
qsizetype countLoneCrs(QByteArrayView bytes)
{
    qsizetype count = 0;
    const char *at = bytes.data();
    const char *const end = at + bytes.size();
    while (at != end && (at = static_cast<const char *>(std::memchr(at, '\r', end - at)))) {
        ++at;
        if (at == end || *at != '\n')
            ++count;
    }
    return count;
}

// Decodes into `out`, which has room for the whole result; gives the end, or nothing when the
// bytes are not valid UTF-8. An initial byte-order mark is kept as a character.
std::optional<QChar *> decodeUtf8(QByteArrayView bytes, QChar *out)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QChar *const end = decoder.appendToBuffer(out, bytes);
    if (decoder.hasError())
        return std::nullopt;
    return end;
}

QChar *decodeWindows1252(QByteArrayView bytes, QChar *out)
{
    for (const char byte : bytes)
        *out++ = QChar(kWindows1252[static_cast<unsigned char>(byte)]);
    return out;
}

// Turns the decoded text [begin, begin + length) in place into lines each ending in CR LF, moving
// characters back from the end; the buffer has room for the added LFs and final CR LF.
void breakLines(QChar *begin, qsizetype length, qsizetype loneCrs, bool addFinalBreak)
{
    QChar *src = begin + length;
    QChar *dst = src + loneCrs + (addFinalBreak ? 2 : 0);
    if (addFinalBreak) {
        *--dst = kLf;
        *--dst = kCr;
    }
    bool nextIsLf = false;
    while (dst != src) {
        const QChar c = *--src;
        if (c == kCr && !nextIsLf)
            *--dst = kLf;
        *--dst = c;
        nextIsLf = c == kLf;
    }
}

std::optional<QByteArray> encodeWindows1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text) {
        const int byte = toWindows1252(c.unicode());
        if (byte < 0)
            return std::nullopt;
        *out++ = char(byte);
    }
    return bytes;
}

std::optional<QByteArray> encodeUtf8(QStringView text)
{
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QByteArray bytes(encoder.requiredSpace(text.size()), Qt::Uninitialized);
    const char *const end = encoder.appendToBuffer(bytes.data(), text);
    if (encoder.hasError())
        return std::nullopt;
    bytes.truncate(end - bytes.constData());
    return bytes;
}

QString message(const char *text)
{
    return QCoreApplication::translate("TextFile", text);
}

LoadResult loadFailure(const QString &message)
{
    return {{}, message};
}

} // namespace

QString displayName(const QString &fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

Content fromBytes(QByteArrayView bytes)
{
    const qsizetype loneCrs = countLoneCrs(bytes);
    const bool addFinalBreak = !bytes.isEmpty() && !endsWithLineBreak(bytes);
    const qsizetype added = loneCrs + (addFinalBreak ? 2 : 0);

    // One UTF-16 unit per byte at most, in both encodings.
    Content content;
    content.text.resize(bytes.size() + added + 1);
    QChar *const begin = content.text.data();
    const QChar *end;
    if (const auto utf8End = decodeUtf8(bytes, begin)) {
        end = *utf8End;
    } else {
        content.encoding = Encoding::Windows1252;
        end = decodeWindows1252(bytes, begin);
    }
    const qsizetype length = end - begin;
    breakLines(begin, length, loneCrs, addFinalBreak);
    content.text.truncate(length + added);
    return content;
}

std::optional<QByteArray> toBytes(QStringView text, Encoding encoding)
{
    std::optional<QByteArray> bytes;
    if (encoding == Encoding::Windows1252)
        bytes = encodeWindows1252(text);
    if (!bytes)
        bytes = encodeUtf8(text);
    if (bytes)
        bytes->append("\r\n");
    return bytes;
}

LoadResult load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return loadFailure(message(kCannotOpen).arg(displayName(fileName), file.errorString()));
    const auto readFailure = [&] {
        return loadFailure(message(kCannotRead).arg(displayName(fileName), file.errorString()));
    };
    try {
        const qint64 size = file.size();
        if (size > kSizeLimit)
            return loadFailure(message(kTooLarge));
        QByteArray bytes(size, Qt::Uninitialized);
        qint64 got = 0;
        while (got < size) {
            const qint64 n = file.read(bytes.data() + got, size - got);
            if (n < 0)
                return readFailure();
            if (n == 0)
                break;
            got += n;
        }
        bytes.truncate(got);
        // A file that grew meanwhile, or a device that tells no size, is read on to its end.
        char chunk[64 * 1024];
        for (;;) {
            const qint64 n = file.read(chunk, sizeof chunk);
            if (n < 0)
                return readFailure();
            if (n == 0)
                break;
            if (bytes.size() + n > kSizeLimit)
                return loadFailure(message(kTooLarge));
            bytes.append(chunk, n);
        }
        return {fromBytes(bytes), {}};
    } catch (const std::bad_alloc &) {
        return loadFailure(message(kTooLarge));
    }
}

QString save(const QString &fileName, QStringView text, Encoding encoding)
{
    const auto failure = [&](const QString &reason) {
        return message(kCannotSave).arg(displayName(fileName), reason);
    };
    std::optional<QByteArray> bytes;
    try {
        bytes = toBytes(text, encoding);
    } catch (const std::bad_alloc &) {
        return failure(message(kOutOfMemory));
    }
    if (!bytes)
        return failure(message(kUnrepresentable));

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return failure(file.errorString());
    // commit() alone can miss a write cut short (a full disk), so every step is checked.
    if (file.write(*bytes) != bytes->size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failure(reason);
    }
    if (!file.commit())
        return failure(file.errorString());
    return {};
}

} // namespace TextFile
