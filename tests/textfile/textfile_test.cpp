#include "textfile/textfile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <sys/resource.h>

// Readable failure output: bytes in hex, texts as their UTF-16 code units.
void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '[' << bytes.toHex(' ').constData() << ']';
}

void PrintTo(const QString &text, std::ostream *os)
{
    *os << '[';
    for (const QChar c : text)
        *os << ' ' << std::hex << int(c.unicode());
    *os << " ]";
}

namespace {

using TextFile::Encoding;

// What loading and saving a file unchanged must give: each lone CR becomes CR LF, the last line
// gets a CR LF if the file has none, and saving adds one more CR LF. Nothing else changes.
QByteArray afterLoadAndSave(const QByteArray &file)
{
    QByteArray expected;
    for (qsizetype i = 0; i < file.size(); ++i) {
        expected += file[i];
        if (file[i] == '\r' && (i + 1 == file.size() || file[i + 1] != '\n'))
            expected += '\n';
    }
    if (!expected.isEmpty() && !expected.endsWith("\r\n"))
        expected += "\r\n";
    return expected + "\r\n";
}

QByteArray allByteValues()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return bytes;
}

struct NamedBytes
{
    const char *name;
    QByteArray bytes;
};

const NamedBytes kFiles[] = {
    {"every byte value", allByteValues()},
    {"every byte value twice, backwards", [] {
         QByteArray b = allByteValues() + allByteValues();
         std::reverse(b.begin(), b.end());
         return b;
     }()},
    {"CR LF lines", "first\r\nsecond\r\n\r\nfourth\r\n"},
    {"lone CR lines", "first\rsecond\r\rfourth\r"},
    {"lone LF lines", "first\nsecond\n\nfourth\n"},
    {"mixed line ends", "\r\r\n\n\ra\n\rb\r\n\r"},
    {"empty", ""},
    {"no final line break", "one\r\ntwo"},
    {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\r\n"},
    {"Windows-1252", "caf\xE9 \x80 \x93quoted\x94\r\n"},
    {"undefined Windows-1252 bytes", "\x81\x8D\x8F\x90\x9D"},
    {"UTF-8 cut off at the end", "caf\xC3"},
    {"UTF-8 sequence cut by a line end", "\xE2\x82\r\xAC"},
    {"encoded surrogate", "\xED\xA0\x80"},
    {"overlong encoding", "\xC0\xAF"},
    {"NUL bytes", QByteArray("a\0b\0\r\n", 6)},
};

class TextFileOnDisk : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    static void write(const QString &fileName, const QByteArray &bytes)
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static QByteArray read(const QString &fileName)
    {
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(fileName);
        return file.readAll();
    }

    QTemporaryDir dir;
};

TEST_F(TextFileOnDisk, LoadingAndSavingChangesOnlyTheLineEnds)
{
    for (const auto &[name, bytes] : kFiles) {
        SCOPED_TRACE(name);
        write(path("in.txt"), bytes);
        const TextFile::LoadResult loaded = TextFile::load(path("in.txt"));
        ASSERT_EQ(loaded.error, QString());
        ASSERT_EQ(TextFile::save(path("out.txt"), loaded.content.text, loaded.content.encoding), QString());
        EXPECT_EQ(read(path("out.txt")), afterLoadAndSave(bytes));
    }
}

TEST(TextFileBytes, RandomFilesRoundTrip)
{
    // Line-end bytes, ASCII, UTF-8 lead and continuation bytes and bytes never valid in UTF-8.
    const char alphabet[] = {'\r', '\n', 'a', '\xC3', '\xA9', '\xE2', '\x82', '\xAC', '\x80', '\xFF', '\xEF', '\xBB', '\xBF'};
    QRandomGenerator random(4);
    for (int round = 0; round < 3000; ++round) {
        QByteArray file;
        const int length = random.bounded(12);
        for (int i = 0; i < length; ++i)
            file += alphabet[random.bounded(int(sizeof alphabet))];
        const TextFile::Content content = TextFile::fromBytes(file);
        const auto saved = TextFile::toBytes(content.text, content.encoding);
        ASSERT_TRUE(saved.has_value());
        ASSERT_EQ(*saved, afterLoadAndSave(file)) << "file " << file.toHex(' ').constData();
    }
}

TEST(TextFileBytes, LinesEndAtCrOrCrLfAndEachGetsCrLf)
{
    const struct
    {
        QByteArray file;
        QString text;
        Encoding encoding;
    } cases[] = {
        {"", u""_qs, Encoding::Utf8},
        {"abc", u"abc\r\n"_qs, Encoding::Utf8},
        {"a\r\nb\r\n", u"a\r\nb\r\n"_qs, Encoding::Utf8},
        {"a\rb", u"a\r\nb\r\n"_qs, Encoding::Utf8},
        {"a\nb\n", u"a\nb\n\r\n"_qs, Encoding::Utf8}, // a lone LF stays in its line
        {"\r\r\n\n\r", u"\r\n\r\n\n\r\n"_qs, Encoding::Utf8},
        {"\xEF\xBB\xBFhi", u"\uFEFFhi\r\n"_qs, Encoding::Utf8},
        {"caf\xC3\xA9", u"caf\u00E9\r\n"_qs, Encoding::Utf8},
        {"caf\xE9", u"caf\u00E9\r\n"_qs, Encoding::Windows1252},
        {"\x80\x81\x8A\x99\x9F\xA0", u"\u20AC\u0081\u0160\u2122\u0178\u00A0\r\n"_qs, Encoding::Windows1252},
        {"a\xE2\x82", u"a\u00E2\u201A\r\n"_qs, Encoding::Windows1252},
        {"\xED\xA0\x80\r", u"\u00ED\u00A0\u20AC\r\n"_qs, Encoding::Windows1252},
    };
    for (const auto &c : cases) {
        const TextFile::Content content = TextFile::fromBytes(c.file);
        EXPECT_EQ(content.text, c.text) << "file " << c.file.toHex(' ').constData();
        EXPECT_EQ(content.encoding, c.encoding) << "file " << c.file.toHex(' ').constData();
    }
}

TEST(TextFileBytes, EveryWindows1252ByteReadsAsItsOwnCharacter)
{
    const struct
    {
        unsigned char byte;
        char16_t character;
    } known[] = {
        {0x00, 0x0000}, {0x41, u'A'}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x83, 0x0192},
        {0x8D, 0x008D}, {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018}, {0x98, 0x02DC},
        {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const auto &k : known) {
        // 0xFF is never valid UTF-8, so the file is read as Windows-1252.
        const QByteArray file = QByteArray(1, char(k.byte)) + '\xFF';
        const TextFile::Content content = TextFile::fromBytes(file);
        ASSERT_EQ(content.encoding, Encoding::Windows1252);
        EXPECT_EQ(content.text.at(0).unicode(), k.character) << "byte " << int(k.byte);
    }
    QString seen;
    for (int b = 0; b < 256; ++b) {
        if (b == '\r')
            continue;
        const QString text = TextFile::fromBytes(QByteArray(1, char(b)) + '\xFF').text;
        EXPECT_FALSE(seen.contains(text.at(0))) << "byte " << b << " shares its character";
        seen += text.at(0);
        EXPECT_EQ(TextFile::toBytes(text, Encoding::Windows1252), QByteArray(1, char(b)) + "\xFF\r\n\r\n");
    }
}

TEST(TextFileBytes, SavesInTheLoadedEncodingOnlyWhereItHoldsEveryCharacter)
{
    const struct
    {
        QString text;
        Encoding encoding;
        QByteArray bytes;
    } cases[] = {
        {u""_qs, Encoding::Utf8, "\r\n"},
        {u"caf\u00E9"_qs, Encoding::Utf8, "caf\xC3\xA9\r\n"},
        {u"\uFEFFx"_qs, Encoding::Utf8, "\xEF\xBB\xBFx\r\n"},
        {u"\u20AC\u00E9\r\n"_qs, Encoding::Windows1252, "\x80\xE9\r\n\r\n"},
        {u"\u00E9\u2192"_qs, Encoding::Windows1252, "\xC3\xA9\xE2\x86\x92\r\n"}, // an arrow: UTF-8
        {u"\u0080"_qs, Encoding::Windows1252, "\xC2\x80\r\n"}, // 0x80 is the euro sign there
        {u"\U0001F600"_qs, Encoding::Windows1252, "\xF0\x9F\x98\x80\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextFile::toBytes(c.text, c.encoding), c.bytes) << qPrintable(c.text);
}

TEST(TextFileBytes, NeverWritesASubstituteForAnUnpairedSurrogate)
{
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Windows1252}) {
        EXPECT_FALSE(TextFile::toBytes(u"a\xD800z"_qs, encoding).has_value());
        EXPECT_FALSE(TextFile::toBytes(u"a\xDC00"_qs, encoding).has_value());
    }
}

TEST_F(TextFileOnDisk, FilesThatCannotBeReadNameTheFileAndTheReason)
{
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), path("unreadable.txt")));
    const struct
    {
        QString fileName;
        const char *message;
    } cases[] = {
        {path("missing.txt"), "could not be opened"},
        {dir.path(), "could not be"},
        {path("unreadable.txt"), "could not be read"},
    };
    for (const auto &c : cases) {
        const TextFile::LoadResult loaded = TextFile::load(c.fileName);
        EXPECT_TRUE(loaded.error.contains(QDir::toNativeSeparators(c.fileName))) << qPrintable(loaded.error);
        EXPECT_TRUE(loaded.error.contains(QLatin1StringView(c.message))) << qPrintable(loaded.error);
        // The reason from the system follows the sentence naming the file.
        EXPECT_GT(loaded.error.section(u'\n', 1).trimmed().size(), 0) << qPrintable(loaded.error);
        EXPECT_TRUE(loaded.content.text.isEmpty());
    }
}

TEST_F(TextFileOnDisk, FilesAboveTheSizeLimitAreTooLarge)
{
    const QString fileName = path("large.txt");
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(TextFile::kSizeLimit)); // sparse, so it costs no disk space
    file.close();

    const TextFile::LoadResult atLimit = TextFile::load(fileName);
    EXPECT_EQ(atLimit.error, QString());
    EXPECT_EQ(atLimit.content.text.size(), TextFile::kSizeLimit + 2);

    ASSERT_TRUE(file.resize(TextFile::kSizeLimit + 1));
    const TextFile::LoadResult aboveLimit = TextFile::load(fileName);
    EXPECT_EQ(aboveLimit.error, u"The specified file is too large."_qs);
    EXPECT_TRUE(aboveLimit.content.text.isEmpty());
}

TEST_F(TextFileOnDisk, SaveReplacesAnExistingFile)
{
    write(path("old.txt"), "old text that is longer than the new one\r\n");
    EXPECT_EQ(TextFile::save(path("old.txt"), u"new"_qs, Encoding::Utf8), QString());
    EXPECT_EQ(read(path("old.txt")), "new\r\n");
}

TEST_F(TextFileOnDisk, FailedSaveLeavesTheOldFileAndTellsWhy)
{
    write(path("kept.txt"), "kept\r\n");
    const QString longText(1 << 20, u'x');

    const struct
    {
        const char *name;
        QString fileName;
        QString text;
        rlim_t fileSizeLimit; // a small limit stands in for a full disk
        const char *reason;
    } cases[] = {
        {"folder missing", path("no/such/folder.txt"), u"text"_qs, RLIM_INFINITY, ""},
        {"disk full", path("kept.txt"), longText, 64 * 1024, ""},
        {"unpaired surrogate", path("kept.txt"), u"a\xD800"_qs, RLIM_INFINITY, "cannot be written"},
    };
    // Writing past the limit would otherwise end the process with SIGXFSZ.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rlimit oldLimit{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
        rlimit limit = oldLimit;
        limit.rlim_cur = c.fileSizeLimit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        const QString error = TextFile::save(c.fileName, c.text, Encoding::Utf8);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &oldLimit), 0);

        EXPECT_TRUE(error.startsWith(u"The file "_qs + QDir::toNativeSeparators(c.fileName) + u" could not be saved.\n"_qs))
            << qPrintable(error);
        EXPECT_TRUE(error.contains(QLatin1StringView(c.reason))) << qPrintable(error);
        EXPECT_GT(error.section(u'\n', 1).trimmed().size(), 0) << qPrintable(error);
        EXPECT_EQ(read(path("kept.txt")), "kept\r\n");
        // No half-written temporary file is left behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"kept.txt"_qs});
    }
    std::signal(SIGXFSZ, oldHandler);
}

} // namespace
