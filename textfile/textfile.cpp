#include "textfile/textfile.h"

#include "textfile/fileaccess.h"

#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include <sys/stat.h>

namespace TextFile {

namespace {

constexpr QChar kCr = u'\r';
constexpr QChar kLf = u'\n';

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F. Its five undefined bytes (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) keep the Latin-1 control characters, so every byte value reads and writes back.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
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

bool isWide(Encoding encoding)
{
    return encoding != Encoding::Utf8 && encoding != Encoding::Windows1252;
}

bool isBigEndian(Encoding encoding)
{
    return encoding == Encoding::Utf16BE || encoding == Encoding::Utf32BE;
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

bool isValidUtf16(QByteArrayView bytes, bool bigEndian)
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

bool isValidUtf32(QByteArrayView bytes, bool bigEndian)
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

bool isValid(QByteArrayView bytes, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return bytes.isValidUtf8();
    case Encoding::Windows1252:
        return true;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        return isValidUtf16(bytes, isBigEndian(encoding));
    case Encoding::Utf32LE:
    case Encoding::Utf32BE:
        return isValidUtf32(bytes, isBigEndian(encoding));
    }
    return false;
}

// The most UTF-16 units that `size` bytes in the encoding can decode to.
qsizetype maxDecodedSize(qsizetype size, Encoding encoding)
{
    return isWide(encoding) ? size / 2 : size;
}

// Decodes bytes known to be valid in the encoding into `out`, which has room for
// maxDecodedSize(); gives the end. A UTF-8 byte-order mark is kept as a character.
QChar *decodeValid(QByteArrayView bytes, Encoding encoding, QChar *out)
{
    const bool bigEndian = isBigEndian(encoding);
    switch (encoding) {
    case Encoding::Utf8: {
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        return decoder.appendToBuffer(out, bytes);
    }
    case Encoding::Windows1252:
        for (const char byte : bytes)
            *out++ = QChar(kWindows1252[static_cast<unsigned char>(byte)]);
        return out;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        for (qsizetype at = 0; at < bytes.size(); at += 2)
            *out++ = QChar(readUnit<char16_t>(bytes.data() + at, bigEndian));
        return out;
    case Encoding::Utf32LE:
    case Encoding::Utf32BE:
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
    return out;
}

// The most bytes that `size` UTF-16 units take in the encoding.
qsizetype maxEncodedSize(qsizetype size, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return 3 * size;
    case Encoding::Windows1252:
        return size;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        return 2 * size;
    case Encoding::Utf32LE:
    case Encoding::Utf32BE:
        return 4 * size;
    }
    return 4 * size;
}

// Encodes into `out`, which has room for maxEncodedSize(); gives the end, or nothing when the
// encoding cannot represent every character.
std::optional<char *> encodeInto(QStringView text, Encoding encoding, char *out)
{
    const bool bigEndian = isBigEndian(encoding);
    switch (encoding) {
    case Encoding::Utf8: {
        QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        char *const end = encoder.appendToBuffer(out, text);
        if (encoder.hasError())
            return std::nullopt;
        return end;
    }
    case Encoding::Windows1252:
        for (const QChar c : text) {
            const int byte = toWindows1252(c.unicode());
            if (byte < 0)
                return std::nullopt;
            *out++ = char(byte);
        }
        return out;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        if (!text.isValidUtf16())
            return std::nullopt;
        for (const QChar c : text) {
            writeUnit(c.unicode(), out, bigEndian);
            out += 2;
        }
        return out;
    case Encoding::Utf32LE:
    case Encoding::Utf32BE:
        if (!text.isValidUtf16())
            return std::nullopt;
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t unit = text[i].unicode();
            if (QChar::isHighSurrogate(unit))
                unit = QChar::surrogateToUcs4(char16_t(unit), text[++i].unicode());
            writeUnit(unit, out, bigEndian);
            out += 4;
        }
        return out;
    }
    return std::nullopt;
}

// Appends the encoded text within the capacity `bytes` has reserved for it.
bool appendEncoded(QByteArray &bytes, QStringView text, Encoding encoding)
{
    const qsizetype start = bytes.size();
    bytes.resize(start + maxEncodedSize(text.size(), encoding));
    const std::optional<char *> end = encodeInto(text, encoding, bytes.data() + start);
    if (!end)
        return false;
    bytes.truncate(*end - bytes.constData());
    return true;
}

// A saved file: the byte-order mark if the encoding has one, the text and a closing CR LF.
std::optional<QByteArray> fileBytes(QStringView text, Encoding encoding)
{
    const QStringView lineBreak = u"\r\n";
    const QByteArrayView mark = byteOrderMark(encoding);
    QByteArray bytes;
    bytes.reserve(mark.size() + maxEncodedSize(text.size() + lineBreak.size(), encoding));
    bytes.append(mark);
    if (!appendEncoded(bytes, text, encoding) || !appendEncoded(bytes, lineBreak, encoding))
        return std::nullopt;
    return bytes;
}

// CRs not followed by LF: each gains an LF, so every line ends in CR LF.
template <typename View, typename Char>
qsizetype countLoneCrs(View text, Char cr, Char lf)
{
    qsizetype count = 0;
    for (qsizetype at = text.indexOf(cr); at >= 0; at = text.indexOf(cr, at + 1))
        if (at + 1 == text.size() || text[at + 1] != lf)
            ++count;
    return count;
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

// Appends the text of bytes valid in the encoding, without byte-order mark, to `text`, each lone
// CR followed by LF and, if `closeLastLine`, a CR LF after a last line that has none.
void appendLines(QByteArrayView bytes, Encoding encoding, bool closeLastLine, QString &text)
{
    // Room for the decoded text, the LFs its lone CRs gain and a final CR LF. A CR byte is a CR
    // character in UTF-8 and Windows-1252, so their lone CRs are counted before decoding; a
    // UTF-16 or UTF-32 text has at most one lone CR per two bytes.
    const bool eightBit = !isWide(encoding);
    const qsizetype maxLoneCrs = eightBit ? countLoneCrs(bytes, '\r', '\n') : maxDecodedSize(bytes.size(), encoding);
    const qsizetype start = text.size();
    text.resize(start + maxDecodedSize(bytes.size(), encoding) + maxLoneCrs + 2);
    QChar *const begin = text.data() + start;
    const qsizetype length = decodeValid(bytes, encoding, begin) - begin;

    const QStringView decoded(begin, length);
    const qsizetype loneCrs = eightBit ? maxLoneCrs : countLoneCrs(decoded, kCr, kLf);
    const bool addFinalBreak =
        closeLastLine && !decoded.isEmpty() && !decoded.endsWith(kCr) && !decoded.endsWith(u"\r\n");
    breakLines(begin, length, loneCrs, addFinalBreak);
    text.truncate(start + length + loneCrs + (addFinalBreak ? 2 : 0));
}

// The bytes of one code unit of the encoding.
qsizetype unitSize(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
    case Encoding::Windows1252:
        return 1;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        return 2;
    case Encoding::Utf32LE:
    case Encoding::Utf32BE:
        return 4;
    }
    return 1;
}

// The length of the longest start of `bytes` that cuts no character of the encoding in two.
qsizetype wholeCharacters(QByteArrayView bytes, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        // A lead byte among the last three may start a sequence that goes on in later bytes.
        for (qsizetype back = 1; back <= std::min<qsizetype>(3, bytes.size()); ++back) {
            const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
            if ((byte & 0xC0) != 0x80) {
                const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
                return length > back ? bytes.size() - back : bytes.size();
            }
        }
        return bytes.size();
    case Encoding::Windows1252:
        return bytes.size();
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        // A high surrogate waits for the low one that completes it.
        qsizetype size = bytes.size() - bytes.size() % 2;
        if (size >= 2 && QChar::isHighSurrogate(readUnit<char16_t>(bytes.data() + size - 2, isBigEndian(encoding))))
            size -= 2;
        return size;
    }
    case Encoding::Utf32LE:
    case Encoding::Utf32BE:
        return bytes.size() - bytes.size() % 4;
    }
    return bytes.size();
}

// Whether whole characters of the encoding end with a CR.
bool endsWithCr(QByteArrayView bytes, Encoding encoding)
{
    const qsizetype unit = unitSize(encoding);
    if (bytes.size() < unit)
        return false;
    const char *const last = bytes.data() + bytes.size() - unit;
    switch (unit) {
    case 1:
        return *last == '\r';
    case 2:
        return readUnit<char16_t>(last, isBigEndian(encoding)) == u'\r';
    default:
        return readUnit<char32_t>(last, isBigEndian(encoding)) == U'\r';
    }
}

// `bytes`, or, when some are held over from before, those followed by `bytes`, kept in `joined`.
QByteArrayView afterHeld(QByteArray &held, QByteArrayView bytes, QByteArray &joined)
{
    if (held.isEmpty())
        return bytes;
    joined = std::exchange(held, {});
    joined += bytes;
    return joined;
}

} // namespace

QByteArrayView byteOrderMark(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
    case Encoding::Windows1252:
        return {};
    case Encoding::Utf16LE:
        return QByteArrayView("\xFF\xFE", 2);
    case Encoding::Utf16BE:
        return QByteArrayView("\xFE\xFF", 2);
    case Encoding::Utf32LE:
        return QByteArrayView("\xFF\xFE\0\0", 4);
    case Encoding::Utf32BE:
        return QByteArrayView("\0\0\xFE\xFF", 4);
    }
    return {};
}

Encoding detectEncoding(QByteArrayView bytes)
{
    // FF FE 00 00 may also start UTF-16 LE text whose first character is NUL.
    for (const Encoding encoding : {Encoding::Utf32LE, Encoding::Utf32BE, Encoding::Utf16LE, Encoding::Utf16BE}) {
        const QByteArrayView mark = byteOrderMark(encoding);
        if (bytes.startsWith(mark) && isValid(bytes.sliced(mark.size()), encoding))
            return encoding;
    }
    return bytes.isValidUtf8() ? Encoding::Utf8 : Encoding::Windows1252;
}

std::optional<QString> decode(QByteArrayView bytes, Encoding encoding)
{
    if (!isValid(bytes, encoding))
        return std::nullopt;
    QString text(maxDecodedSize(bytes.size(), encoding), Qt::Uninitialized);
    const QChar *const end = decodeValid(bytes, encoding, text.data());
    text.truncate(end - text.constData());
    return text;
}

std::optional<QByteArray> encode(QStringView text, Encoding encoding)
{
    QByteArray bytes;
    bytes.reserve(maxEncodedSize(text.size(), encoding));
    if (!appendEncoded(bytes, text, encoding))
        return std::nullopt;
    return bytes;
}

Content fromBytes(QByteArrayView bytes)
{
    Content content;
    content.encoding = detectEncoding(bytes);
    appendLines(bytes.sliced(byteOrderMark(content.encoding).size()), content.encoding, true, content.text);
    return content;
}

std::optional<QByteArray> toBytes(QStringView text, Encoding encoding)
{
    if (std::optional<QByteArray> bytes = fileBytes(text, encoding))
        return bytes;
    if (encoding == Encoding::Windows1252)
        return fileBytes(text, Encoding::Utf8);
    return std::nullopt;
}

LoadResult load(const QString &fileName)
{
    using Reason = FileError::Reason;
    const auto failure = [&](FileError error) { return LoadResult{{}, std::move(error)}; };
    OpenedFile opened = openForReading(fileName, Accept::RegularFiles);
    if (opened.error)
        return failure(*opened.error);
    const int fd = opened.fd.get();
    const auto readFailure = [&](qsizetype error) {
        return failure({FileError::Step::Read, fileName, Reason::System, int(-error)});
    };
    const auto tooLarge = [&](Reason reason) { return failure({FileError::Step::Read, fileName, reason}); };
    try {
        struct stat status = {};
        const qint64 size = ::fstat(fd, &status) == 0 ? status.st_size : 0;
        if (size > kSizeLimit)
            return tooLarge(Reason::TooLarge);
        // A file that grows meanwhile, or one that tells no size, is read on to its end.
        QByteArray bytes(size + 1, Qt::Uninitialized);
        qsizetype got = 0;
        for (;;) {
            if (got == bytes.size()) {
                if (got > kSizeLimit)
                    return tooLarge(Reason::TooLarge);
                bytes.resize(std::min(2 * got, kSizeLimit + 1));
            }
            const qsizetype n = readSome(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0)
                return readFailure(n);
            if (n == 0)
                break;
            got += n;
        }
        bytes.truncate(got);
        return {fromBytes(bytes), std::nullopt};
    } catch (const std::bad_alloc &) {
        return tooLarge(Reason::OutOfMemory);
    }
}

std::optional<FileError> save(const QString &fileName, QStringView text, Encoding encoding)
{
    using Reason = FileError::Reason;
    if (std::optional<FileError> refused = saveRefusal(fileName))
        return refused;
    std::optional<QByteArray> bytes;
    try {
        bytes = toBytes(text, encoding);
    } catch (const std::bad_alloc &) {
        return FileError{FileError::Step::Write, fileName, Reason::OutOfMemory};
    }
    if (!bytes)
        return FileError{FileError::Step::Write, fileName, Reason::Unrepresentable};
    FileWriter file(fileName);
    if (std::optional<FileError> error = file.open(Accept::RegularFiles))
        return error;
    if (std::optional<FileError> error = file.write(*bytes))
        return error;
    return file.commit();
}

void EncodingScan::add(QByteArrayView bytes)
{
    if (m_candidates.empty()) {
        // The longest byte-order mark has four bytes.
        const qsizetype needed = std::min(4 - m_start.size(), bytes.size());
        m_start += bytes.first(needed);
        bytes = bytes.sliced(needed);
        if (m_start.size() < 4)
            return;
        start();
    }
    for (Candidate &candidate : m_candidates)
        feed(candidate, bytes);
}

Encoding EncodingScan::encoding()
{
    if (m_candidates.empty()) // fewer than four bytes in all
        start();
    for (const Candidate &candidate : m_candidates) {
        if (candidate.valid && candidate.cut.isEmpty())
            return candidate.encoding;
    }
    return Encoding::Windows1252;
}

void EncodingScan::start()
{
    for (const Encoding encoding :
         {Encoding::Utf32LE, Encoding::Utf32BE, Encoding::Utf16LE, Encoding::Utf16BE, Encoding::Utf8}) {
        const QByteArrayView mark = byteOrderMark(encoding);
        if (QByteArrayView(m_start).startsWith(mark)) {
            m_candidates.push_back({encoding, {}});
            feed(m_candidates.back(), QByteArrayView(m_start).sliced(mark.size()));
        }
    }
}

void EncodingScan::feed(Candidate &candidate, QByteArrayView bytes)
{
    if (!candidate.valid || bytes.isEmpty())
        return;
    QByteArray joined;
    bytes = afterHeld(candidate.cut, bytes, joined);
    const qsizetype whole = wholeCharacters(bytes, candidate.encoding);
    candidate.valid = isValid(bytes.first(whole), candidate.encoding);
    candidate.cut = bytes.sliced(whole).toByteArray();
}

TextReader::TextReader(Encoding encoding)
    : m_encoding(encoding),
      m_markLeft(byteOrderMark(encoding).size())
{
}

bool TextReader::read(QByteArrayView bytes, QString &text)
{
    const qsizetype markBytes = std::min(m_markLeft, bytes.size());
    m_markLeft -= markBytes;
    QByteArray joined;
    bytes = afterHeld(m_held, bytes.sliced(markBytes), joined);
    qsizetype end = wholeCharacters(bytes, m_encoding);
    // Whether a CR at the end ends a line of its own depends on what follows.
    if (endsWithCr(bytes.first(end), m_encoding))
        end -= unitSize(m_encoding);
    m_held = bytes.sliced(end).toByteArray();
    return appendPiece(bytes.first(end), text);
}

bool TextReader::finish(QString &text)
{
    if (!appendPiece(std::exchange(m_held, {}), text))
        return false;
    if (std::exchange(m_lastLineOpen, false))
        text += u"\r\n";
    return true;
}

bool TextReader::appendPiece(QByteArrayView bytes, QString &text)
{
    if (bytes.isEmpty())
        return true;
    // Valid when the encoding was learnt, the bytes may have changed since.
    if (!isValid(bytes, m_encoding))
        return false;
    const qsizetype start = text.size();
    appendLines(bytes, m_encoding, false, text);
    // Only a held CR ends a line across pieces, so the last piece tells how the text ends.
    m_lastLineOpen = !QStringView(text).sliced(start).endsWith(u"\r\n");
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
    std::optional<QByteArray> bytes = encode(text, m_encoding);
    if (bytes && !std::exchange(m_started, true))
        bytes->prepend(byteOrderMark(m_encoding));
    return bytes;
}

std::optional<QByteArray> TextWriter::finish()
{
    if (!m_held.isEmpty())
        return std::nullopt;
    return write(u"\r\n");
}

bool writeFully(QIODevice &out, QByteArrayView bytes)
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

    // Hands every chunk of `in`, from where it stood at first, to `take`, which returns false
    // to stop.
    const qint64 start = in.pos();
    QByteArray buffer(chunk, Qt::Uninitialized);
    const auto eachChunk = [&](auto take) {
        if (!in.seek(start))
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

    // Save falls back to UTF-8 when the text holds a character Windows-1252 cannot write, which
    // only a trial run over the whole file can tell.
    Encoding saveEncoding = encoding;
    if (encoding == Encoding::Windows1252 && !pass(encoding, [](const QByteArray &) { return true; })) {
        if (result.failure != Failure::Unrepresentable)
            return result;
        result = {};
        saveEncoding = Encoding::Utf8;
    }
    pass(saveEncoding,
         [&](const QByteArray &bytes) { return writeFully(out, bytes) || failed(Failure::Write, out.errorString()); });
    return result;
}

} // namespace TextFile
