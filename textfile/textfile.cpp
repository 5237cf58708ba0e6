#include "textfile/textfile.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <utility>

namespace TextFile {

namespace {

const char *const kTooLarge = "The specified file is too large.";
const char *const kCannotOpen = "The file %1 could not be opened.\n%2";
const char *const kCannotRead = "The file %1 could not be read.\n%2";
const char *const kCannotSave = "The file %1 could not be saved.\n%2";
const char *const kUnrepresentable = "The text holds a character that cannot be written to a file.";
const char *const kOutOfMemory = "There is not enough memory.";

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

// The length of the UTF-8 sequence a byte starts; 1 for bytes that start none.
qsizetype utf8SequenceLength(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

// The length of `bytes` without a UTF-8 sequence cut off at their end.
qsizetype withoutCutSequence(QByteArrayView bytes)
{
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, bytes.size()); ++back) {
        const char byte = bytes[bytes.size() - back];
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80)
            return utf8SequenceLength(byte) > back ? bytes.size() - back : bytes.size();
    }
    return bytes.size();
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

// Appends the text of `bytes` read in `encoding` to `text`, each lone CR followed by LF and, if
// asked, a final CR LF. False, with `text` as it was, when the bytes are not valid in `encoding`.
bool appendLines(QByteArrayView bytes, Encoding encoding, bool addFinalBreak, QString &text)
{
    const qsizetype loneCrs = countLoneCrs(bytes);
    const qsizetype added = loneCrs + (addFinalBreak ? 2 : 0);
    const qsizetype start = text.size();

    // One UTF-16 unit per byte at most, in both encodings.
    text.resize(start + bytes.size() + added + 1);
    QChar *const begin = text.data() + start;
    const QChar *end;
    if (encoding == Encoding::Windows1252) {
        end = decodeWindows1252(bytes, begin);
    } else if (const auto utf8End = decodeUtf8(bytes, begin)) {
        end = *utf8End;
    } else {
        text.truncate(start);
        return false;
    }
    const qsizetype length = end - begin;
    breakLines(begin, length, loneCrs, addFinalBreak);
    text.truncate(start + length + added);
    return true;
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
    const bool addFinalBreak = !bytes.isEmpty() && !endsWithLineBreak(bytes);
    Content content;
    if (!appendLines(bytes, Encoding::Utf8, addFinalBreak, content.text)) {
        content.encoding = Encoding::Windows1252;
        appendLines(bytes, Encoding::Windows1252, addFinalBreak, content.text);
    }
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
        return loadFailure(QString::fromLatin1(kCannotOpen).arg(displayName(fileName), file.errorString()));
    const auto readFailure = [&] {
        return loadFailure(QString::fromLatin1(kCannotRead).arg(displayName(fileName), file.errorString()));
    };
    try {
        const qint64 size = file.size();
        if (size > kSizeLimit)
            return loadFailure(QString::fromLatin1(kTooLarge));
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
                return loadFailure(QString::fromLatin1(kTooLarge));
            bytes.append(chunk, n);
        }
        return {fromBytes(bytes), {}};
    } catch (const std::bad_alloc &) {
        return loadFailure(QString::fromLatin1(kTooLarge));
    }
}

QString save(const QString &fileName, QStringView text, Encoding encoding)
{
    const auto failure = [&](const QString &reason) {
        return QString::fromLatin1(kCannotSave).arg(displayName(fileName), reason);
    };
    std::optional<QByteArray> bytes;
    try {
        bytes = toBytes(text, encoding);
    } catch (const std::bad_alloc &) {
        return failure(QString::fromLatin1(kOutOfMemory));
    }
    if (!bytes)
        return failure(QString::fromLatin1(kUnrepresentable));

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

void EncodingScan::add(QByteArrayView bytes)
{
    if (!m_cut.isEmpty()) {
        // The first bytes complete the sequence the last ones began.
        const qsizetype needed = std::min(utf8SequenceLength(m_cut[0]) - m_cut.size(), bytes.size());
        m_cut += bytes.first(needed);
        bytes = bytes.sliced(needed);
        if (m_cut.size() < utf8SequenceLength(m_cut[0]))
            return;
        m_utf8 = m_utf8 && QByteArrayView(m_cut).isValidUtf8();
        m_cut.clear();
    }
    if (!m_utf8)
        return;
    const qsizetype complete = withoutCutSequence(bytes);
    m_utf8 = bytes.first(complete).isValidUtf8();
    m_cut = bytes.sliced(complete).toByteArray();
}

Encoding EncodingScan::encoding() const
{
    return m_utf8 && m_cut.isEmpty() ? Encoding::Utf8 : Encoding::Windows1252;
}

TextReader::TextReader(Encoding encoding)
    : m_encoding(encoding)
{
}

bool TextReader::read(QByteArrayView bytes, QString &text)
{
    if (bytes.isEmpty())
        return true;
    m_empty = false;
    QByteArray joined;
    if (!m_held.isEmpty()) {
        joined = std::exchange(m_held, {});
        joined += bytes;
        bytes = joined;
    }
    qsizetype end = m_encoding == Encoding::Utf8 ? withoutCutSequence(bytes) : bytes.size();
    // Whether a CR at the end is a line end of its own depends on the next byte.
    if (end > 0 && bytes[end - 1] == '\r')
        --end;
    m_held = bytes.sliced(end).toByteArray();
    bytes.truncate(end);
    if (bytes.isEmpty())
        return true;
    // Only the held CR can end a line across pieces, so the pieces' ends tell the text's end.
    m_endsWithBreak = endsWithLineBreak(bytes);
    return appendLines(bytes, m_encoding, false, text);
}

bool TextReader::finish(QString &text)
{
    const QByteArray held = std::exchange(m_held, {});
    if (!held.isEmpty()) {
        m_endsWithBreak = endsWithLineBreak(held);
        if (!appendLines(held, m_encoding, false, text))
            return false;
    }
    if (!m_empty && !m_endsWithBreak)
        text += u"\r\n";
    return true;
}

TextWriter::TextWriter(Encoding encoding)
    : m_encoding(encoding)
{
}

std::optional<QByteArray> TextWriter::write(QStringView text)
{
    QString joined;
    if (!m_held.isEmpty()) {
        joined = std::exchange(m_held, {});
        joined += text;
        text = joined;
    }
    if (!text.isEmpty() && text.back().isHighSurrogate()) {
        m_held = text.last(1).toString();
        text.chop(1);
    }
    return m_encoding == Encoding::Windows1252 ? encodeWindows1252(text) : encodeUtf8(text);
}

std::optional<QByteArray> TextWriter::finish()
{
    if (!m_held.isEmpty())
        return std::nullopt;
    return write(u"\r\n");
}

bool writeAll(QIODevice &out, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const qint64 n = out.write(bytes.data(), bytes.size());
        if (n <= 0)
            return false;
        bytes = bytes.sliced(n);
    }
    return true;
}

StreamResult transformFile(QIODevice &in, QIODevice &out, const CyclicTransform &transform, qsizetype chunk)
{
    using Failure = StreamResult::Failure;
    StreamResult result;
    const auto failed = [&](Failure failure, const QString &reason = {}) {
        result = {failure, reason};
        return false;
    };

    // Hands every chunk of `in`, from its start, to `take`, which returns false to stop.
    QByteArray buffer(chunk, Qt::Uninitialized);
    const auto eachChunk = [&](auto take) {
        if (!in.seek(0))
            return failed(Failure::Read, in.errorString());
        for (;;) {
            const qint64 n = in.read(buffer.data(), chunk);
            if (n < 0)
                return failed(Failure::Read, in.errorString());
            if (n == 0)
                return true;
            if (!take(QByteArrayView(buffer.constData(), n)))
                return false;
        }
    };

    EncodingScan scan;
    if (!eachChunk([&](QByteArrayView bytes) {
            scan.add(bytes);
            return true;
        }))
        return result;
    const Encoding encoding = scan.encoding();

    // Load, transformation and Save of the whole file, handing the bytes to save to `put`.
    const auto pass = [&](Encoding saveEncoding, auto put) {
        TextReader reader(encoding);
        TextWriter writer(saveEncoding);
        // The text read but not transformed yet: less than one cycle between chunks.
        QString text;
        const auto save = [&](bool whole) {
            const qsizetype length = whole ? text.size() : text.size() - text.size() % transform.cycle;
            const QString rest = text.sliced(length);
            text.truncate(length);
            const std::optional<QByteArray> bytes = writer.write(transform.apply(text));
            text.truncate(0);
            text += rest;
            return bytes ? put(*bytes) : failed(Failure::Unrepresentable);
        };
        if (!eachChunk([&](QByteArrayView bytes) {
                return reader.read(bytes, text) ? save(false) : failed(Failure::Changed);
            }))
            return false;
        if (!reader.finish(text))
            return failed(Failure::Changed);
        if (!save(true))
            return false;
        const std::optional<QByteArray> closing = writer.finish();
        return closing ? put(*closing) : failed(Failure::Unrepresentable);
    };

    // Save falls back to UTF-8 when the text holds a character the loaded encoding cannot
    // write, which only a trial run over the whole file can tell.
    Encoding saveEncoding = encoding;
    if (encoding != Encoding::Utf8 && !pass(encoding, [](const QByteArray &) { return true; })) {
        if (result.failure != Failure::Unrepresentable)
            return result;
        result = {};
        saveEncoding = Encoding::Utf8;
    }
    pass(saveEncoding, [&](const QByteArray &bytes) {
        return writeAll(out, bytes) || failed(Failure::Write, out.errorString());
    });
    return result;
}

} // namespace TextFile
