#include "textfile/textfile.h"

#include "textfile/fileaccess.h"
#include "textfile/textstream.h"

#include "tests/ordinaryuser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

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

namespace TextFile {

void PrintTo(const FileError &error, std::ostream *os)
{
    *os << "{step " << int(error.step) << ", " << qPrintable(error.fileName) << ", reason " << int(error.reason) << ", "
        << qPrintable(qt_error_string(error.systemError)) << '}';
}

} // namespace TextFile

namespace {

using namespace Qt::StringLiterals;
using TextFile::Encoding;
using TextFile::FileError;
using Reason = FileError::Reason;
using Step = FileError::Step;

// An error, or none, as bytes a child process can hand back.
QByteArray described(const std::optional<FileError> &error)
{
    if (!error)
        return "none";
    std::ostringstream text;
    TextFile::PrintTo(*error, &text);
    return QByteArray::fromStdString(text.str());
}

// What loading a text gives: each lone CR becomes CR LF and the last line gets a CR LF if it has
// none. For a file read as UTF-8 or Windows-1252 this holds for its bytes, for UTF-16 and UTF-32
// for its characters.
template <typename Text>
Text afterLoad(const Text &file)
{
    Text expected;
    for (qsizetype i = 0; i < file.size(); ++i) {
        expected += file[i];
        if (file[i] == u'\r' && (i + 1 == file.size() || file[i + 1] != u'\n'))
            expected += u'\n';
    }
    if (!expected.isEmpty() && !expected.endsWith(Text("\r\n")))
        expected += Text("\r\n");
    return expected;
}

// Loading and saving a file unchanged also adds one more CR LF. Nothing else changes.
QByteArray afterLoadAndSave(const QByteArray &file)
{
    return afterLoad(file) + "\r\n";
}

const Encoding kMarkedEncodings[] = {Encoding::Utf16LE, Encoding::Utf16BE, Encoding::Utf32LE, Encoding::Utf32BE};

// The text as another program writes it in a UTF-16 or UTF-32 encoding: byte-order mark first.
QByteArray withMark(const QString &text, Encoding encoding)
{
    const auto converter = [encoding] {
        switch (encoding) {
        case Encoding::Utf16LE:
            return QStringConverter::Utf16LE;
        case Encoding::Utf16BE:
            return QStringConverter::Utf16BE;
        case Encoding::Utf32LE:
            return QStringConverter::Utf32LE;
        default:
            return QStringConverter::Utf32BE;
        }
    }();
    QStringEncoder encoder(converter, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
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

// clang-format off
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
// clang-format on

// Runs `work` in a child process and gives what it returned, or nothing when it has not finished
// within ten seconds; the child is then killed, so a call that would wait for ever fails the test
// instead of hanging it.
std::optional<QByteArray> runInChild(const std::function<QByteArray()> &work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const QByteArray result = work();
        const bool written = ::write(fds[1], result.constData(), size_t(result.size())) == result.size();
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    QByteArray result;
    bool finished = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (child > 0 && !finished) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{fds[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, int(left.count())) <= 0)
            break;
        char chunk[4096];
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        finished = n <= 0;
        result.append(chunk, qMax<ssize_t>(n, 0));
    }
    ::close(fds[0]);
    if (child > 0 && !finished)
        ::kill(child, SIGKILL);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return result;
}

bool bindSocket(const QString &fileName)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(fileName);
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd); // the socket's name stays in the folder
    return bound;
}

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
        ASSERT_EQ(loaded.error, std::nullopt);
        ASSERT_EQ(TextFile::save(path("out.txt"), loaded.content.text, loaded.content.encoding), std::nullopt);
        EXPECT_EQ(read(path("out.txt")), afterLoadAndSave(bytes));
    }
}

TEST(TextFileBytes, RandomFilesRoundTrip)
{
    // Line-end bytes, ASCII, UTF-8 lead and continuation bytes and bytes never valid in UTF-8.
    // clang-format off
    const char alphabet[] = {'\r', '\n', 'a', '\xC3', '\xA9', '\xE2', '\x82', '\xAC', '\x80', '\xFF', '\xEF', '\xBB', '\xBF'};
    // clang-format on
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

TEST(TextFileBytes, RandomUtf16AndUtf32FilesRoundTripByCharacter)
{
    // Line ends, NUL, characters whose code units hold the bytes of CR and LF, a byte-order mark
    // inside the text, and a character outside the Basic Multilingual Plane.
    // clang-format off
    const QString alphabet[] = {u"\r"_qs, u"\n"_qs, u"a"_qs, u"\0"_qs, u"\u0D0A"_qs, u"\u0A0D"_qs, u"\u0D00"_qs,
                                u"\uFEFF"_qs, u"\U0001F600"_qs};
    // clang-format on
    QRandomGenerator random(5);
    for (int round = 0; round < 3000; ++round) {
        const Encoding encoding = kMarkedEncodings[random.bounded(int(std::size(kMarkedEncodings)))];
        QString text;
        const int length = random.bounded(8);
        for (int i = 0; i < length; ++i)
            text += alphabet[random.bounded(int(std::size(alphabet)))];
        // FF FE 00 00 is taken for the UTF-32 LE mark wherever the rest is valid UTF-32.
        if (encoding == Encoding::Utf16LE && text.startsWith(QChar(0)))
            continue;
        const QByteArray file = withMark(text, encoding);
        const TextFile::Content content = TextFile::fromBytes(file);
        ASSERT_EQ(content.encoding, encoding) << "file " << file.toHex(' ').constData();
        ASSERT_EQ(content.text, afterLoad(text)) << "file " << file.toHex(' ').constData();
        ASSERT_EQ(TextFile::toBytes(content.text, content.encoding), withMark(afterLoad(text) + u"\r\n"_qs, encoding))
            << "file " << file.toHex(' ').constData();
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
        // clang-format off
    } known[] = {
        {0x00, 0x0000}, {0x41, u'A'}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x83, 0x0192},
        {0x8D, 0x008D}, {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018}, {0x98, 0x02DC},
        {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    // clang-format on
    for (const auto &k : known) {
        // 0xFF is never valid UTF-8, and FE FF FF is no valid UTF-16, so the file is read as
        // Windows-1252.
        const QByteArray file = QByteArray(1, char(k.byte)) + "\xFF\xFF";
        const TextFile::Content content = TextFile::fromBytes(file);
        ASSERT_EQ(content.encoding, Encoding::Windows1252);
        EXPECT_EQ(content.text.at(0).unicode(), k.character) << "byte " << int(k.byte);
    }
    QString seen;
    for (int b = 0; b < 256; ++b) {
        if (b == '\r')
            continue;
        const QString text = TextFile::fromBytes(QByteArray(1, char(b)) + "\xFF\xFF").text;
        EXPECT_FALSE(seen.contains(text.at(0))) << "byte " << b << " shares its character";
        seen += text.at(0);
        EXPECT_EQ(TextFile::toBytes(text, Encoding::Windows1252), QByteArray(1, char(b)) + "\xFF\xFF\r\n\r\n");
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
        // clang-format off
        {u"\u00E9\u2192"_qs, Encoding::Windows1252, "\xC3\xA9\xE2\x86\x92\r\n"}, // an arrow: UTF-8
        {u"\u0080"_qs, Encoding::Windows1252, "\xC2\x80\r\n"}, // 0x80 is the euro sign there
        {u"\U0001F600"_qs, Encoding::Windows1252, "\xF0\x9F\x98\x80\r\n"},
    };
    // clang-format on
    for (const auto &c : cases)
        EXPECT_EQ(TextFile::toBytes(c.text, c.encoding), c.bytes) << qPrintable(c.text);
}

TEST(TextFileBytes, Utf16AndUtf32AreRecognisedByAByteOrderMarkWithAValidRest)
{
    const struct
    {
        QByteArray file;
        Encoding encoding;
        QString text;
    } cases[] = {
        // clang-format off
        {"\xFF\xFE" "A\0\r\0" "B\0"_ba, Encoding::Utf16LE, u"A\r\nB\r\n"_qs},
        {"\xFE\xFF" "\0A\0\r\0\n"_ba, Encoding::Utf16BE, u"A\r\n"_qs},
        {"\xFE\xFF"_ba, Encoding::Utf16BE, u""_qs},
        {"\xFF\xFE\0\0" "\0\xF6\x01\0"_ba, Encoding::Utf32LE, u"\U0001F600\r\n"_qs},
        {"\0\0\xFE\xFF" "\0\0\0\r"_ba, Encoding::Utf32BE, u"\r\n"_qs},
        // Not UTF-32: 0x00420041 lies beyond Unicode. UTF-16 LE whose first character is NUL.
        {"\xFF\xFE\0\0" "A\0B\0"_ba, Encoding::Utf16LE, u"\0AB\r\n"_qs},
        // A mark without a valid rest: read like any other bytes, so every byte comes back.
        {"\xFF\xFE" "A"_ba, Encoding::Windows1252, u"\u00FF\u00FEA\r\n"_qs},
        {"\xFF\xFE" "\0\xD8" "A\0"_ba, Encoding::Windows1252, u"\u00FF\u00FE\0\u00D8A\0\r\n"_qs},
        {"\0\0\xFE\xFF" "\0\0\xD8\0"_ba, Encoding::Windows1252, u"\0\0\u00FE\u00FF\0\0\u00D8\0\r\n"_qs},
        {"\xEF\xBB\xBF" "A"_ba, Encoding::Utf8, u"\uFEFFA\r\n"_qs},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toHex(' ').constData());
        EXPECT_EQ(TextFile::detectEncoding(c.file), c.encoding);
        const TextFile::Content content = TextFile::fromBytes(c.file);
        EXPECT_EQ(content.encoding, c.encoding);
        EXPECT_EQ(content.text, c.text);
        if (c.encoding == Encoding::Windows1252) {
            EXPECT_EQ(TextFile::toBytes(content.text, content.encoding), afterLoadAndSave(c.file));
        }
    }
}

TEST(TextFileBytes, ExactConversionsRefuseWhatTheyCannotKeep)
{
    const struct
    {
        Encoding encoding;
        QByteArray bytes;
        std::optional<QString> text;
    } cases[] = {
        {Encoding::Utf8, "caf\xC3\xA9"_ba, u"caf\u00E9"_qs},
        {Encoding::Utf8, "caf\xC3"_ba, std::nullopt},
        {Encoding::Windows1252, "\x80\xFF"_ba, u"\u20AC\u00FF"_qs},
        {Encoding::Utf16LE, "\x3D\xD8\x00\xDE"_ba, u"\U0001F600"_qs},
        {Encoding::Utf16BE, "\xD8\x3D\xDE\x00"_ba, u"\U0001F600"_qs},
        {Encoding::Utf16LE, "A"_ba, std::nullopt}, // half a code unit
        {Encoding::Utf16LE,
         "\x00\xD8"
         "A\x00"_ba,
         std::nullopt},                                   // unpaired high surrogate
        {Encoding::Utf16BE, "\xDC\x00"_ba, std::nullopt}, // unpaired low surrogate
        {Encoding::Utf32LE, "\x00\xF6\x01\x00"_ba, u"\U0001F600"_qs},
        {Encoding::Utf32BE, "\x00\x10\xFF\xFF"_ba, u"\U0010FFFF"_qs},
        {Encoding::Utf32LE, "\x00\x00\x11\x00"_ba, std::nullopt}, // beyond Unicode
        {Encoding::Utf32BE, "\x00\x00\xD8\x00"_ba, std::nullopt}, // a surrogate
        {Encoding::Utf32BE, "\x00\x00\x41"_ba, std::nullopt},     // three quarters of a unit
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toHex(' ').constData());
        EXPECT_EQ(TextFile::decode(c.bytes, c.encoding), c.text);
        if (c.text) {
            EXPECT_EQ(TextFile::encode(*c.text, c.encoding), c.bytes);
        }
    }
}

TEST(TextFileBytes, NeverWritesASubstituteForAnUnpairedSurrogate)
{
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Windows1252, Encoding::Utf16LE, Encoding::Utf16BE,
                                    Encoding::Utf32LE, Encoding::Utf32BE}) {
        for (const QString &text : {u"a\xD800z"_qs, u"a\xDC00"_qs, u"\xDE00\xD83D"_qs}) {
            EXPECT_FALSE(TextFile::toBytes(text, encoding).has_value()) << int(encoding);
            EXPECT_FALSE(TextFile::encode(text, encoding).has_value()) << int(encoding);
        }
    }
}

TEST_F(TextFileOnDisk, Utf16AndUtf32FilesLoadAsTextAndSaveBackInTheirEncoding)
{
    // Lone CRs, a CR LF, a lone LF, a character outside the Basic Multilingual Plane, and code
    // units whose bytes hold CR and LF without being line ends.
    const QString text = u"caf\u00E9\rline\r\n\u0D0A\u0A0D\U0001F600\nend"_qs;
    const QString loaded = u"caf\u00E9\r\nline\r\n\u0D0A\u0A0D\U0001F600\nend\r\n"_qs;
    for (const Encoding encoding : kMarkedEncodings) {
        SCOPED_TRACE(int(encoding));
        write(path("in.txt"), withMark(text, encoding));
        const TextFile::LoadResult result = TextFile::load(path("in.txt"));
        ASSERT_EQ(result.error, std::nullopt);
        EXPECT_EQ(result.content.encoding, encoding);
        EXPECT_EQ(result.content.text, loaded);
        ASSERT_EQ(TextFile::save(path("out.txt"), result.content.text, result.content.encoding), std::nullopt);
        EXPECT_EQ(read(path("out.txt")), withMark(loaded + u"\r\n"_qs, encoding));
    }
}

TEST_F(TextFileOnDisk, LoadTakesOnlyRegularFilesAndNeverWaits)
{
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);
    ASSERT_EQ(mkfifo(QFile::encodeName(path("busy pipe.txt")).constData(), 0600), 0);
    // A writer that never writes: a blocking read would wait for it for ever.
    const int writer = ::open(QFile::encodeName(path("busy pipe.txt")).constData(), O_RDWR);
    ASSERT_GE(writer, 0);
    ASSERT_TRUE(QFile::link(path("pipe.txt"), path("link to pipe.txt")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.txt"_qs));
    ASSERT_TRUE(bindSocket(path("socket.txt")));
    // Opens as a regular file, but reading it fails.
    ASSERT_TRUE(QFile::link(u"/proc/self/mem"_qs, path("unreadable.txt")));

    const struct
    {
        QString fileName;
        FileError error;
    } cases[] = {
        {path("missing.txt"), {Step::Open, path("missing.txt"), Reason::System, ENOENT}},
        {path("folder.txt"), {Step::Open, path("folder.txt"), Reason::Folder}},
        {path("pipe.txt"), {Step::Open, path("pipe.txt"), Reason::NamedPipe}},
        {path("busy pipe.txt"), {Step::Open, path("busy pipe.txt"), Reason::NamedPipe}},
        {path("link to pipe.txt"), {Step::Open, path("link to pipe.txt"), Reason::NamedPipe}},
        {path("socket.txt"), {Step::Open, path("socket.txt"), Reason::Socket}},
        {u"/dev/null"_qs, {Step::Open, u"/dev/null"_qs, Reason::CharacterDevice}},
        {path("unreadable.txt"), {Step::Read, path("unreadable.txt"), Reason::System, EIO}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.fileName));
        const std::optional<QByteArray> error = runInChild([&] {
            const TextFile::LoadResult loaded = TextFile::load(c.fileName);
            return described(loaded.error) + (loaded.content.text.isEmpty() ? "" : " (and a text)");
        });
        ASSERT_TRUE(error.has_value()) << "Load did not come back";
        EXPECT_EQ(*error, described(c.error));
    }
    ::close(writer);
}

TEST_F(TextFileOnDisk, SaveNeverReplacesWhatIsNotARegularFile)
{
    // Only checked, never saved to: a fault would replace the machine's device.
    EXPECT_EQ(TextFile::saveRefusal(u"/dev/null"_qs),
              (FileError{Step::Write, u"/dev/null"_qs, Reason::CharacterDevice}));

    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("pipe.txt"), path("link to pipe.txt")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.txt"_qs));
    ASSERT_TRUE(bindSocket(path("socket.txt")));
    const struct
    {
        QString fileName;
        Reason reason;
    } cases[] = {
        {path("pipe.txt"), Reason::NamedPipe},
        {path("link to pipe.txt"), Reason::NamedPipe},
        {path("folder.txt"), Reason::Folder},
        {path("socket.txt"), Reason::Socket},
    };
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.fileName));
        const FileError expected{Step::Write, c.fileName, c.reason};
        EXPECT_EQ(TextFile::saveRefusal(c.fileName), expected);
        EXPECT_EQ(TextFile::save(c.fileName, u"text"_qs, Encoding::Utf8), expected);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(QFileInfo(path("pipe.txt")).isFile(), false);
    EXPECT_EQ(QFileInfo(path("link to pipe.txt")).symLinkTarget(), path("pipe.txt"));
    EXPECT_EQ(TextFile::saveRefusal(path("missing.txt")), std::nullopt);
}

TEST_F(TextFileOnDisk, SaveKeepsModeOwnerAndSymbolicLinkButNotAHardLink)
{
    const QString target = path("target.txt");
    write(target, "old\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    // Only root may give a file away.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), 4321, 4322), 0);
    }
    ASSERT_TRUE(QFile::link(u"target.txt"_qs, path("link.txt")));
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(path("hard.txt")).constData()), 0);

    ASSERT_EQ(TextFile::save(path("link.txt"), u"new"_qs, Encoding::Utf8), std::nullopt);

    EXPECT_EQ(QFileInfo(path("link.txt")).symLinkTarget(), target);
    EXPECT_EQ(read(target), "new\r\n");
    struct stat status
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(status.st_uid, 4321u);
        EXPECT_EQ(status.st_gid, 4322u);
    }
    // The save writes a new file in the old one's place: another name for the old file keeps
    // the old text.
    EXPECT_EQ(status.st_nlink, 1u);
    EXPECT_EQ(read(path("hard.txt")), "old\r\n");
}

TEST_F(TextFileOnDisk, FilesAboveTheSizeLimitAreTooLarge)
{
    const QString fileName = path("large.txt");
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(TextFile::kSizeLimit)); // sparse, so it costs no disk space
    file.close();

    const TextFile::LoadResult atLimit = TextFile::load(fileName);
    EXPECT_EQ(atLimit.error, std::nullopt);
    EXPECT_EQ(atLimit.content.text.size(), TextFile::kSizeLimit + 2);

    ASSERT_TRUE(file.resize(TextFile::kSizeLimit + 1));
    const TextFile::LoadResult aboveLimit = TextFile::load(fileName);
    EXPECT_EQ(aboveLimit.error, (FileError{Step::Read, fileName, Reason::TooLarge}));
    EXPECT_TRUE(aboveLimit.content.text.isEmpty());
}

TEST_F(TextFileOnDisk, SaveReplacesAnExistingFile)
{
    write(path("old.txt"), "old text that is longer than the new one\r\n");
    EXPECT_EQ(TextFile::save(path("old.txt"), u"new"_qs, Encoding::Utf8), std::nullopt);
    EXPECT_EQ(read(path("old.txt")), "new\r\n");
}

TEST_F(TextFileOnDisk, SaveWritesATextLongerThanOnePieceWhole)
{
    // A surrogate pair across the first cut, and a character Windows-1252 lacks only after it, so
    // that the fallback to UTF-8 comes when the file already holds bytes.
    const QString text = QString(TextFile::kStreamChunk - 1, u'a') + u"\U0001F600\u00E9\u0101b"_qs;
    const QString saved = text + u"\r\n"_qs;
    const struct
    {
        Encoding encoding;
        QByteArray bytes;
    } cases[] = {
        {Encoding::Utf8, saved.toUtf8()},
        {Encoding::Windows1252, saved.toUtf8()},
        {Encoding::Utf16LE, withMark(saved, Encoding::Utf16LE)},
        {Encoding::Utf32BE, withMark(saved, Encoding::Utf32BE)},
    };
    write(path("long.txt"), QByteArray(3 * TextFile::kStreamChunk, 'x'));
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.encoding));
        EXPECT_EQ(TextFile::save(path("long.txt"), text, c.encoding), std::nullopt);
        EXPECT_EQ(read(path("long.txt")), c.bytes);
    }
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
        Reason reason;
        int systemError;
    } cases[] = {
        {"folder missing", path("no/such/folder.txt"), u"text"_qs, RLIM_INFINITY, Reason::System, ENOENT},
        {"disk full", path("kept.txt"), longText, 64 * 1024, Reason::System, EFBIG},
        {"unpaired surrogate", path("kept.txt"), u"a\xD800"_qs, RLIM_INFINITY, Reason::Unrepresentable, 0},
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
        const std::optional<FileError> error = TextFile::save(c.fileName, c.text, Encoding::Utf8);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &oldLimit), 0);

        EXPECT_EQ(error, (FileError{Step::Write, c.fileName, c.reason, c.systemError}));
        EXPECT_EQ(read(path("kept.txt")), "kept\r\n");
        // No half-written temporary file is left behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"kept.txt"_qs});
    }
    std::signal(SIGXFSZ, oldHandler);
}

// A file its owner made read-only is kept, with the system's reason, as the system refuses its
// owner a write to it, though a new file could be made beside it; only root replaces it.
TEST_F(TextFileOnDisk, AReadOnlyFileIsKept)
{
    const OrdinaryUser user = ordinaryUser();
    const QString kept = path("kept.txt");
    write(kept, "kept\r\n");
    ASSERT_TRUE(QFile::link(u"kept.txt"_qs, path("link.txt")));
    ASSERT_TRUE(giveTo(user, QFile::encodeName(dir.path())));
    ASSERT_TRUE(giveTo(user, QFile::encodeName(kept)));
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0444), 0);
    for (const QString &fileName : {kept, path("link.txt")}) {
        SCOPED_TRACE(qPrintable(fileName));
        // As the user, in a child process, since root may write any file.
        const std::optional<QByteArray> result = runInChild([&]() -> QByteArray {
            if (!become(user))
                return "cannot become an ordinary user";
            // A new file could be made beside the old one: only the file's mode stands in the way.
            if (::access(QFile::encodeName(dir.path()).constData(), W_OK | X_OK) != 0)
                return "the folder is not the user's";
            TextFile::FileWriter writer(fileName);
            return described(TextFile::saveRefusal(fileName)) + '|'
                + described(TextFile::save(fileName, u"new"_qs, Encoding::Utf8)) + '|'
                + described(writer.open(TextFile::Accept::Anything));
        });
        ASSERT_TRUE(result.has_value());
        const QByteArray denied = described(FileError{Step::Write, fileName, Reason::System, EACCES});
        EXPECT_EQ(*result, denied + '|' + denied + '|' + denied);
    }
    EXPECT_EQ(read(kept), "kept\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{u"kept.txt"_qs, u"link.txt"_qs}));
    if (::geteuid() == 0) {
        EXPECT_EQ(TextFile::save(kept, u"new"_qs, Encoding::Utf8), std::nullopt);
        EXPECT_EQ(read(kept), "new\r\n");
    }
}

class SaveStoppedBySignal : public TextFileOnDisk, public ::testing::WithParamInterface<int>
{
};

// A signal that stops the program while it writes the new file takes that file away, and ends
// the program as it would have; the old file stays whole. The window's Save and the command line
// both write through FileWriter.
TEST_P(SaveStoppedBySignal, LeavesTheOldFileAndNoNewOne)
{
    const QString kept = path("kept.txt");
    write(kept, "kept\r\n");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        // As for a program started from a terminal.
        for (const int signal : {SIGTERM, SIGINT, SIGHUP})
            std::signal(signal, SIG_DFL);
        TextFile::cleanUpWhenStopped();
        TextFile::FileWriter writer(kept);
        const bool writing = !writer.open(TextFile::Accept::RegularFiles)
            && TextFile::writeAll(writer.handle(), "new text, not finished") == 0;
        const char answer = writing ? 'y' : 'n';
        std::ignore = ::write(ready[1], &answer, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    pollfd readable{ready[0], POLLIN, 0};
    if (::poll(&readable, 1, 10000) == 1)
        std::ignore = ::read(ready[0], &answer, 1);
    ::close(ready[0]);
    const QDir folder(dir.path());
    const QStringList whileWriting = folder.entryList(QDir::Files);
    ::kill(child, GetParam());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    ASSERT_EQ(answer, 'y') << "the child did not start writing";
    EXPECT_EQ(whileWriting.size(), 2) << qPrintable(whileWriting.join(u' '));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << "status " << status;
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList{u"kept.txt"_qs});
    EXPECT_EQ(read(kept), "kept\r\n");
}

INSTANTIATE_TEST_SUITE_P(TextFileOnDisk, SaveStoppedBySignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string("SIG") + sigabbrev_np(info.param);
                         });

TEST_F(TextFileOnDisk, AFullDiskIsToldAsSuch)
{
    // A file system of 64 KiB, mounted where only a child process sees it.
    const QString small = path("small");
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"small"_qs));
    const QString kept = small + u"/kept.txt"_qs;
    const std::optional<QByteArray> result = runInChild([&]() -> QByteArray {
        const QByteArray mountPoint = QFile::encodeName(small);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
            return "cannot mount";
        QFile file(kept);
        if (!file.open(QIODevice::WriteOnly) || file.write("kept\r\n") != 6)
            return "cannot write";
        file.close();
        const std::optional<FileError> error = TextFile::save(kept, QString(1 << 20, u'x'), Encoding::Utf8);
        file.open(QIODevice::ReadOnly);
        return described(error) + '|' + file.readAll() + '|' + QDir(small).entryList(QDir::Files).join(u' ').toUtf8();
    });
    ASSERT_TRUE(result.has_value());
    if (*result == "cannot mount")
        GTEST_SKIP() << "no file system can be mounted here";
    EXPECT_EQ(*result, described(FileError{Step::Write, kept, Reason::System, ENOSPC}) + "|kept\r\n|kept.txt");
}

} // namespace
