// Streaming a file through Load, a codec and Save in small pieces must give exactly the bytes
// the whole-file functions give, wherever the pieces happen to be cut.

#include "cipher/textcodec.h"
#include "textfile/textfile.h"
#include "textfile/textstream.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '[' << bytes.toHex(' ').constData() << ']';
}

namespace {

using TextFile::FileError;
using Codec = QString (*)(const QString &);

const struct
{
    const char *name;
    Codec codec;
} kCodecs[] = {{"encode", TextCodec::encodeText}, {"decode", TextCodec::decodeText}};

// What the file coder does for each codec of the window.
FileCore::Direction directionOf(Codec codec)
{
    return codec == TextCodec::encodeText ? FileCore::Direction::Encode : FileCore::Direction::Decode;
}

// Chunk sizes that cut lines, UTF-8 sequences and codec cycles at every possible place.
const qsizetype kChunks[] = {1, 2, 3, 4, 5, 7, 64, TextFile::kStreamChunk};

QByteArray utf16(std::u16string_view text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const char16_t unit : text) {
        const char high = char(unit >> 8), low = char(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

QByteArray utf32(std::u32string_view text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\0\0\xFE\xFF", 4) : QByteArray("\xFF\xFE\0\0", 4);
    for (const char32_t unit : text) {
        QByteArray four;
        for (int shift = 24; shift >= 0; shift -= 8)
            four += char((unit >> shift) & 0xFF);
        if (!bigEndian)
            std::reverse(four.begin(), four.end());
        bytes += four;
    }
    return bytes;
}

// What the text-file window saves after Load, then Encode or Decode, of the file.
QByteArray savedByTheWindow(const QByteArray &file, Codec codec)
{
    const TextFile::Content content = TextFile::fromBytes(file);
    return TextFile::toBytes(codec(content.text), content.encoding).value();
}

const QString kIn = QStringLiteral("in.txt");
const QString kOut = QStringLiteral("out.txt");

struct Streamed
{
    std::optional<FileError> error;
    QByteArray bytes;
};

Streamed streamed(QIODevice &in, Codec codec, qsizetype chunk)
{
    Streamed s;
    QBuffer out(&s.bytes);
    out.open(QIODevice::WriteOnly);
    s.error = TextFile::transformFile({in, kIn}, {out, kOut}, directionOf(codec), TextFile::Output::Stream, chunk);
    return s;
}

Streamed streamed(QByteArray file, Codec codec, qsizetype chunk)
{
    QBuffer in(&file);
    in.open(QIODevice::ReadOnly);
    return streamed(in, codec, chunk);
}

void expectSameAsWindow(const QByteArray &file)
{
    for (const auto &[name, codec] : kCodecs) {
        const QByteArray expected = savedByTheWindow(file, codec);
        for (const qsizetype chunk : kChunks) {
            const Streamed s = streamed(file, codec, chunk);
            ASSERT_EQ(s.error, std::nullopt) << name << ", chunks of " << chunk;
            ASSERT_EQ(s.bytes, expected) << name << ", chunks of " << chunk << ", file " << file.toHex(' ').constData();
        }
    }
}

TEST(TextStream, GivesTheBytesTheWindowSaves)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
    } files[] = {
        {"empty", ""},
        {"one letter", "Q"},
        {"mixed line ends", "Quay\r\nZoo\rJinx\n\"old\" mill\r\r\n\n\rEND"},
        {"CR at the very end", "The end\r"},
        {"CR LF at the very end", "The end\r\n"},
        {"only line ends", "\r\r\r\n\n\n\r"},
        {"UTF-8 with byte-order mark",
         "\xEF\xBB\xBF"
         "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 QUAY\r\n"},
        {"surrogate pairs side by side", "\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82Q\xF0\x9F\x98\x83"},
        {"Windows-1252", "Caf\xE9 \x80 \x93Quoted\x94\r\nNO\xCBL"},
        // Decoding upper-cases the micro sign to a Greek capital that Windows-1252 lacks, so the
        // decoded file is saved in UTF-8; the encoded one stays in Windows-1252.
        {"Windows-1252 that decodes beyond it", "\xB5m ABC \xFF\r\n"},
        {"Windows-1252 only at the end", "Plain ASCII for a while, then \xE9"},
        {"UTF-8 cut off at the end", "Caf\xC3"},
        {"UTF-8 sequence cut by a CR", "\xE2\x82\r\xAC"},
        {"encoded surrogate", "A\xED\xA0\x80Z"},
        {"overlong encoding", "\xC0\xAF"},
        {"NUL bytes", QByteArray("A\0B\0\r\n", 6)},
        {"UTF-16 LE", utf16(u"Quay\r\nZoo\rJinx\n\"old\" \U0001F600 \u00B5m", false)},
        {"UTF-16 BE", utf16(u"Quay\rZoo \U0001F600\r", true)},
        {"UTF-16 LE, its mark alone", QByteArray("\xFF\xFE", 2)},
        {"UTF-16 LE with an unpaired surrogate", utf16(u"AB", false) + QByteArray("\x3D\xD8", 2)},
        {"UTF-16 LE cut in a unit", utf16(u"AB", false) + 'C'},
        {"UTF-32 LE", utf32(U"Quay\r\nZoo\r\U0001F600", false)},
        {"UTF-32 BE", utf32(U"Quay\rZoo", true)},
        {"UTF-32 LE mark, then UTF-16 LE", QByteArray("\xFF\xFE\0\0A\0\r\0", 8)},
        {"UTF-32 with a unit beyond Unicode", utf32(U"A", false) + QByteArray("\0\0\x11\0", 4)},
    };
    for (const auto &[name, bytes] : files) {
        SCOPED_TRACE(name);
        expectSameAsWindow(bytes);
    }
}

TEST(TextStream, RandomFilesGiveTheBytesTheWindowSaves)
{
    // Line ends, capitals, the quote, UTF-8 pieces of 2, 3 and 4 bytes, bytes never valid in
    // UTF-8 and the micro sign (0xB5), which decodes to a character beyond Windows-1252.
    const QByteArray pieces[] = {
        "\r",   "\n",   "Q",    "z",    "\"",          "|", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
        "\xC3", "\x82", "\xFF", "\xB5", "\xEF\xBB\xBF"};
    QRandomGenerator random(13);
    for (int round = 0; round < 1500; ++round) {
        QByteArray file;
        const int length = random.bounded(16);
        for (int i = 0; i < length; ++i)
            file += pieces[random.bounded(int(std::size(pieces)))];
        expectSameAsWindow(file);
        if (HasFatalFailure())
            return;
    }
}

TEST(TextStream, RandomWideFilesGiveTheBytesTheWindowSaves)
{
    // UTF-16 and UTF-32 texts with surrogate pairs and line ends, some with a stray byte or unit.
    const char16_t units[] = {u'\r', u'\n', u'Q', u'z', u'"', 0x00B5, 0xD83D, 0xDE00, 0x20AC};
    QRandomGenerator random(17);
    for (int round = 0; round < 600; ++round) {
        std::u16string text;
        const int length = random.bounded(10);
        for (int i = 0; i < length; ++i)
            text += units[random.bounded(int(std::size(units)))];
        const bool bigEndian = random.bounded(2);
        QByteArray file;
        if (random.bounded(2)) {
            file = utf16(text, bigEndian);
        } else {
            const QList<uint> ucs4 = QString::fromStdU16String(text).toUcs4();
            file = utf32(std::u32string(ucs4.begin(), ucs4.end()), bigEndian);
        }
        if (random.bounded(4) == 0)
            file.insert(random.bounded(file.size() + 1), char(random.bounded(256)));
        expectSameAsWindow(file);
        if (HasFatalFailure())
            return;
    }
}

TEST(TextStream, ALargeFileGivesTheBytesTheWindowSaves)
{
    // Several default chunks, with line ends and multi-byte characters on both sides of each cut.
    QByteArray file;
    QRandomGenerator random(5);
    const QByteArray pieces[] = {"The QUICK brown fox. ", "\r", "\r\n", "\xC3\xA9", "\xF0\x9F\x98\x80", "\"Zoo\""};
    while (file.size() < 3 * TextFile::kStreamChunk)
        file += pieces[random.bounded(int(std::size(pieces)))];
    for (const auto &[name, codec] : kCodecs) {
        const Streamed s = streamed(file, codec, TextFile::kStreamChunk);
        ASSERT_EQ(s.error, std::nullopt) << name;
        EXPECT_TRUE(s.bytes == savedByTheWindow(file, codec)) << name;
    }
}

TEST(TextStream, ANewFileIsWrittenAgainWhenWindows1252CannotHoldTheResult)
{
    // Decoding upper-cases the micro sign to a Greek capital, which Windows-1252 lacks: what was
    // written in Windows-1252 is replaced by UTF-8.
    const QByteArray fits("Caf\xE9 \x80\r\n");
    for (const QByteArray &file : {fits + QByteArray(3 * 64, 'x') + "\xB5m\r\n", fits}) {
        QByteArray bytes = file;
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        QTemporaryFile out;
        ASSERT_TRUE(out.open());
        ASSERT_EQ(
            TextFile::transformFile({in, kIn}, {out, kOut}, FileCore::Direction::Decode, TextFile::Output::NewFile, 64),
            std::nullopt);
        ASSERT_TRUE(out.seek(0));
        EXPECT_EQ(out.readAll(), savedByTheWindow(file, TextCodec::decodeText));
    }
}

TEST(TextStream, ReadsFromWhereTheInputStands)
{
    // Standard input that the shell has read a little of already is streamed from there on.
    QByteArray file("Skipped\rQuay\r\nZoo");
    QBuffer in(&file);
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(in.seek(8));
    const Streamed s = streamed(in, TextCodec::encodeText, 3);
    ASSERT_EQ(s.error, std::nullopt);
    EXPECT_EQ(s.bytes, savedByTheWindow("Quay\r\nZoo", TextCodec::encodeText));
}

// A file that reads as given, a different content on each pass from its start, and that may
// fail with a reason after some bytes.
class ScriptedFile : public QIODevice
{
public:
    explicit ScriptedFile(std::vector<QByteArray> passes, qint64 failAt = -1)
        : m_passes(std::move(passes)),
          m_failAt(failAt)
    {
        open(QIODevice::ReadOnly);
    }

    bool seek(qint64 pos) override
    {
        if (pos == 0)
            m_pass = std::min(m_pass + 1, m_passes.size() - 1);
        return QIODevice::seek(pos);
    }
    qint64 size() const override { return m_passes[m_pass].size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_failAt >= 0 && pos() >= m_failAt) {
            // As a device on a file leaves it.
            errno = EIO;
            return -1;
        }
        const QByteArray &bytes = m_passes[m_pass];
        const qint64 n = std::min(maxSize, bytes.size() - pos());
        std::copy_n(bytes.constData() + pos(), n, data);
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::vector<QByteArray> m_passes;
    size_t m_pass = size_t(-1);
    qint64 m_failAt;
};

TEST(TextStream, FailuresSayWhereAndWhy)
{
    {
        ScriptedFile in({"Quay\r\nZoo\r\n"}, 4);
        const Streamed s = streamed(in, TextCodec::encodeText, 3);
        EXPECT_EQ(s.error, (FileError{FileError::Step::Read, kIn, FileError::Reason::System, EIO}));
        EXPECT_TRUE(s.bytes.isEmpty()) << "nothing is written before the whole file was read once";
    }
    {
        // Valid UTF-8 when its encoding was learnt, no longer when it is read again.
        ScriptedFile in({"Caf\xC3\xA9\r\n", "Caf\xC3\x00\r\n"});
        EXPECT_EQ(streamed(in, TextCodec::encodeText, 64).error,
                  (FileError{FileError::Step::Read, kIn, FileError::Reason::Changed}));
        // Cut short when it is read again.
        ScriptedFile shorter({"Quay\r\nZoo\r\n", "Quay\r\n"});
        EXPECT_EQ(streamed(shorter, TextCodec::encodeText, 4).error,
                  (FileError{FileError::Step::Read, kIn, FileError::Reason::Changed}));
    }
#ifndef Q_OS_WIN // Windows has no device that is always full
    {
        QByteArray file("Quay\r\n");
        QBuffer in(&file);
        in.open(QIODevice::ReadOnly);
        QFile full(QStringLiteral("/dev/full"));
        ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        EXPECT_EQ(TextFile::transformFile({in, kIn}, {full, kOut}, FileCore::Direction::Encode),
                  (FileError{FileError::Step::Write, kOut, FileError::Reason::System, ENOSPC}));
    }
#endif
}

} // namespace
