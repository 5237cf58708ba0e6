// The command line, run as a process without a display: what it writes must be what the main
// window's codec and the text-file window give, and every failure must say what failed and why.

#include "cipher/messagecodec.h"
#include "cipher/textcodec.h"
#include "tests/files.h"
#include "tests/ordinaryuser.h"
#include "textfile/textfile.h"
#include "textfile/textstream.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Each case starts the built program as a child process and compares its exit status, standard
// output and standard error with patterns or with the codecs' results computed in the test itself.
// An Invocation describes one start, run() carries it out and returns a Run, and printed() or
// savedByTheWindow() gives the expected bytes. Tests whose input must stay open, or that send a
// signal, drive a QProcess themselves, because run() closes the input and waits for the end. Rows
// come from the _data slots, and files live in temporary folders that are often listed afterwards
// to find leftovers.
const QString kProgram = QStringLiteral(MURMELOT_PROGRAM);
// The start of an input that has not ended yet.
const QByteArray kEndlessStart(1 << 20, 'a');

// The outcome of one start. A test that looks only at exitCode still fails when the program did
// not run to its end, but only `failure` then tells the reason.
struct Run
{
    // No normal exit gives -1, so the value stays apart from every real status until run() has
    // read one.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    // Why the program did not run to its end, or nothing when it did: its empty standard error
    // then says nothing of the program.
    QString failure = {};
};

// How to start the program once. Tests fill this aggregate by position up to `environment`, so
// those members must keep their order; the later ones are set by name, and new ones belong among
// them.
struct Invocation
{
    QStringList arguments;
    QByteArray input = {};
    // Empty means the test's own working directory. Relative file names in `arguments` are looked
    // up here, so the program's errors can show them just as they were given.
    QString directory = {};
    // In bytes. It holds for files, not for pipes, so output that goes back to the test is not
    // cut.
    rlim_t fileSizeLimit = RLIM_INFINITY;
    QString outputFile = {};      // standard output goes there instead of to the test
    QStringList environment = {}; // NAME=value, set for this run
    int closedStream = -1;        // a standard stream (0, 1 or 2) the program starts without
    bool appendOutput = false;    // standard output is opened on outputFile to append
    // A shell command run instead of the program, with "$0" standing for it: arguments that are
    // bytes rather than text (not UTF-8) can only be given this way.
    QString shell = {};
    bool asOrdinaryUser = false; // run as ordinaryUser(), not as root
    QString program = {};        // another copy of the program to run
};

// What a process started from a terminal has: the signals that stop a program do so, and a
// file larger than the size limit ends it (SIGXFSZ), unless the program itself says otherwise.
void resetStopSignals()
{
    // A signal that is ignored stays ignored across exec, so a test run started under nohup would
    // otherwise pass its ignored SIGHUP on to the program.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGXFSZ})
        std::signal(signal, SIG_DFL);
}

// The exit status of a child that could not become the ordinary user; the program never ends so.
constexpr int kNotBecome = 125;

// A copy of the program alone in `folder`, or an empty name: its commands need nothing beside it.
QString copyOfProgram(const QString &folder)
{
    const QString copy = folder + u"/murmelot"_qs;
    // The existing copy comes first because QFile::copy refuses to overwrite: a second call for
    // the same folder returns the copy made by the first.
    return QFile::exists(copy) || QFile::copy(kProgram, copy) ? copy : QString();
}

// The program as the ordinary user may start it. Root's home, where a checkout may lie, is closed
// to everyone else, so root starts a copy in a folder that anyone may enter. An empty name and
// the reason when the copy could not be made.
std::pair<QString, QString> programFor(const Invocation &invocation)
{
    // A program named by the test wins over everything else, even when asOrdinaryUser is set.
    if (!invocation.program.isEmpty())
        return {invocation.program, QString()};
    // When the test is not root, the user who runs it can already start the program where it lies,
    // so no copy is needed.
    if (!invocation.asOrdinaryUser || ::geteuid() != 0)
        return {kProgram, QString()};
    // Static, so that one folder and one copy serve every call; the folder is removed when the
    // test program ends.
    static const QTemporaryDir folder;
    // QTemporaryDir makes a folder that only its owner may enter. Without the chmod the copy would
    // be there, but the ordinary user could not reach it.
    const QString copy = folder.isValid() && ::chmod(QFile::encodeName(folder.path()).constData(), 0755) == 0
        ? copyOfProgram(folder.path())
        : QString();
    if (copy.isEmpty())
        return {QString(), u"no copy of %1 could be made for the ordinary user"_qs.arg(kProgram)};
    return {copy, QString()};
}

// Runs the program without any display.
Run run(const Invocation &invocation)
{
    Run result;
    // The program is settled before any process exists; a failed copy ends here with exitCode
    // still -1.
    const auto [program, copyFailure] = programFor(invocation);
    if (program.isEmpty()) {
        result.failure = copyFailure;
        return result;
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The display variables go so that no case depends on the desktop the tests run on, and the
    // language variables so that only LC_ALL below decides the language.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LANG", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(name));
    // The system's reasons and the program's texts in English, as the patterns expect them.
    environment.insert(u"LC_ALL"_qs, u"C.UTF-8"_qs);
    // Applied last, so that a case can replace LC_ALL or put DISPLAY back. Only the first equals
    // sign separates: "TMPDIR=/tmp/a=b" sets TMPDIR to "/tmp/a=b".
    for (const QString &variable : invocation.environment)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(invocation.directory);
    // With a file as standard output nothing comes back through the pipe, so Run::out stays empty
    // and the test must read the file itself.
    if (!invocation.outputFile.isEmpty())
        process.setStandardOutputFile(invocation.outputFile,
                                      invocation.appendOutput ? QIODevice::Append : QIODevice::Truncate);
    // The modifier below runs in the child between fork and exec. What it needs is worked out here
    // in the parent and captured by value, which leaves little to do in the child.
    const rlim_t size = invocation.fileSizeLimit;
    const int closed = invocation.closedStream;
    const std::optional<OrdinaryUser> user =
        invocation.asOrdinaryUser ? std::optional<OrdinaryUser>(ordinaryUser()) : std::nullopt;
    process.setChildProcessModifier([size, closed, user] {
        resetStopSignals();
        // Soft and hard limit are both set, so an ordinary process cannot raise the limit again,
        // and it outlasts the exec. A write past it gives "File too large" only if the program
        // ignores SIGXFSZ; otherwise the signal ends it.
        if (size != RLIM_INFINITY) {
            const rlimit limit{size, size};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // The standard streams are already connected at this point, so the close lasts and the
        // program starts with that number free. The next file it opens would get the lowest free
        // number, which is what closedStandardStreamsAreFailures() watches for.
        if (closed >= 0)
            ::close(closed);
        // _exit leaves at once, without running the exit handlers and flushing the buffers the
        // child inherited from the test. Going on instead would start the program as the wrong
        // user and make a permission test meaningless.
        if (user && !become(*user))
            ::_exit(kNotBecome);
    });
    // After `sh -c command` the next word becomes $0, which is how the script gets the program's
    // path. `arguments` is not used in this case; all the other settings hold for the shell and
    // what it starts.
    if (invocation.shell.isEmpty())
        process.start(program, invocation.arguments);
    else
        process.start(u"/bin/sh"_qs, {u"-c"_qs, invocation.shell, program});
    if (!process.waitForStarted()) {
        result.failure = u"%1 did not start: %2"_qs.arg(program, process.errorString());
        return result;
    }
    // The input is only queued here. waitForFinished() below writes it while it also collects the
    // output, so a large message does not leave both sides waiting on a full pipe.
    process.write(invocation.input);
    // The channel closes once the queued input is written, and the program then sees the end of
    // its input. Without this, `encode` with no words would wait until the time limit.
    process.closeWriteChannel();
    // On a timeout the QProcess destructor kills the child when this function returns.
    if (!process.waitForFinished(60000)) {
        result.failure = u"%1 did not end within a minute"_qs.arg(program);
        return result;
    }
    // Death by a signal counts as a crash here. The status is not read, since it would hold the
    // signal's number and could be taken for an exit status of the program.
    if (process.exitStatus() != QProcess::NormalExit) {
        result.failure = u"%1 crashed: %2"_qs.arg(program, process.errorString());
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    // The status alone would look like an answer from the program, so the reason is added;
    // exitCode keeps 125 in this case.
    if (user && result.exitCode == kNotBecome)
        result.failure = u"the test could not become the user %1"_qs.arg(user->uid);
    return result;
}

// Shorthand for the common case: only arguments and input, with no folder, limit or output file.
Run run(const QStringList &arguments, const QByteArray &input = {})
{
    return run(Invocation{arguments, input, QString(), RLIM_INFINITY, QString()});
}

// The message as the main window holds it, and what the command writes for it.
QByteArray printed(const QString &result)
{
    // The window separates lines by CR LF, the command by LF, and the command ends its output with
    // one break of its own: "A\r\nB" becomes "A\nB\n". The copy is needed because replace()
    // changes the string in place.
    return QString(result).replace(u"\r\n"_qs, u"\n"_qs).toUtf8() + '\n';
}

using Codec = QString (*)(const QString &);

// What the text-file window saves after Load, then Encode or Decode, of the file.
QByteArray savedByTheWindow(const QByteArray &file, Codec codec)
{
    // The encoding found while reading goes back into toBytes(), so the expected bytes depend on
    // the file's encoding as well as its text. Unlike printed(), nothing is changed or added at
    // the line ends here.
    const TextFile::Content content = TextFile::fromBytes(file);
    return TextFile::toBytes(codec(content.text), content.encoding).value();
}

// The names in `directory`, sorted, so that they can be compared with a fixed list. Hidden and
// system entries are included because a leftover temporary file may start with a dot, and a broken
// symbolic link is listed only as a system entry.
QStringList entries(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// One line, ending in a line break.
bool isOneLine(const QByteArray &text)
{
    // Counting as well as looking at the end rules out both an empty text and a message of several
    // lines.
    return text.endsWith('\n') && text.count('\n') == 1;
}

} // namespace

// Qt Test calls the private slots in the order of their declaration and runs a test once for each
// row its _data slot adds. A failed check returns only from the function it stands in, which
// matters for the helper startWritingOut().
class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
    void manualPageNamesEveryOption();
    void textsComeInTheUserLanguage();
    void messagesAreCodedAsTheMainWindowCodesThem_data();
    void messagesAreCodedAsTheMainWindowCodesThem();
    void messagesComeBackDecoded_data();
    void messagesComeBackDecoded();
    void filesAreWrittenAsTheTextFileWindowSavesThem_data();
    void filesAreWrittenAsTheTextFileWindowSavesThem();
    void outputReplacesAFileWhole();
    void failuresNameTheFileAndTheReason_data();
    void failuresNameTheFileAndTheReason();
    void windowsWithoutADisplayEndClearly_data();
    void windowsWithoutADisplayEndClearly();
    void windowsWithoutTheirModuleEndClearly();
    void closedStandardStreamsAreFailures_data();
    void closedStandardStreamsAreFailures();
    void outputToAnOpenDescriptorWritesThere_data();
    void outputToAnOpenDescriptorWritesThere();
    void standardInputLeavesNoCopyBehind();
    void aFullTemporaryFolderIsNamed();
    void aMissingTemporaryFolderIsNamed();
    void argumentsAreBytesKeptByPosition_data();
    void argumentsAreBytesKeptByPosition();
    void outputKeepsOwnerGroupAndMode();
    void messagesStreamAsInputArrives();
    void invalidUtf8FoundLateComesAfterWhatWasWritten_data();
    void invalidUtf8FoundLateComesAfterWhatWasWritten();
    void aReadOnlyFileIsNotReplaced_data();
    void aReadOnlyFileIsNotReplaced();
    void stoppedWhileWritingLeavesTheOldFile_data();
    void stoppedWhileWritingLeavesTheOldFile();
    void aSignalIgnoredAtStartStaysIgnored();

private:
    // Its checks do not stop the calling test, so each caller must look at
    // QTest::currentTestFailed() right after it.
    static void startWritingOut(QProcess &process, const QString &directory, int ignored = 0);

    // Lives as long as the test object, so files of one test are still there in the next. Tests
    // that compare a folder's whole list make a folder of their own.
    QTemporaryDir m_dir;
};

void CommandLineTest::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // a pattern for the whole of standard output

    // The dot also matches line breaks in this test, so the pattern spans the whole help text and
    // fixes the order of its parts: usage, encode, decode, --file, --output, --help, --version.
    const QString help = QStringLiteral("^Usage: murmelot .*\\n  encode .*\\n  decode .*--file <IN>.*--output <OUT>.*"
                                        "--help.*--version.*\\n$");
    QTest::newRow("--help") << QStringList{u"--help"_qs} << help;
    QTest::newRow("-h") << QStringList{u"-h"_qs} << help;
    // `encode` without words reads a message from standard input; here -h must win over that.
    QTest::newRow("help after a command") << QStringList{u"encode"_qs, u"-h"_qs} << help;
    QTest::newRow("--version") << QStringList{u"--version"_qs} << u"^The Murmelot 2\\.00\\n$"_qs;
    QTest::newRow("-v") << QStringList{u"-v"_qs} << u"^The Murmelot 2\\.00\\n$"_qs;
}

void CommandLineTest::helpAndVersionNeedNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const Run r = run(arguments);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());
    const QRegularExpression pattern(expected, QRegularExpression::DotMatchesEverythingOption);
    // The output itself is the failure message, so a mismatch shows the text that did not fit.
    QVERIFY2(pattern.match(QString::fromUtf8(r.out)).hasMatch(), r.out.constData());
}

void CommandLineTest::manualPageNamesEveryOption()
{
    const QString help = QString::fromUtf8(run({u"--help"_qs}).out);
    const QString manualPage = QString::fromUtf8(readFile(QStringLiteral(MURMELOT_MANUAL_PAGE)));
    QStringList options;
    // Takes the options from the help text, so a new one is checked without a change here. A line
    // starting "  -f, --file" adds -f and --file; the multi-line option lets ^ match at the start
    // of each line.
    for (const QRegularExpressionMatch &match :
         QRegularExpression(u"^  (-\\w), (--[\\w-]+)"_qs, QRegularExpression::MultilineOption).globalMatch(help))
        options << match.captured(1) << match.captured(2);
    // If the layout of the help changed, the pattern might find nothing, and the loop over the
    // options would pass without checking any.
    QVERIFY(options.contains(u"--file"_qs));
    // Commands have no hyphens for the pattern above to find, so they are named here and looked
    // for in both texts.
    for (const QString &command : {u"encode"_qs, u"decode"_qs})
        QVERIFY2(help.contains(QStringLiteral("\n  %1 ").arg(command))
                     && manualPage.contains(QStringLiteral(".B %1").arg(command)),
                 qPrintable(command));
    for (const QString &option : options) {
        // The page writes each hyphen of an option as \-.
        QVERIFY2(manualPage.contains(QString(option).replace(u"-"_qs, u"\\-"_qs)), qPrintable(option));
    }
}

void CommandLineTest::textsComeInTheUserLanguage()
{
    // run() sets LC_ALL to C.UTF-8 first; this value replaces it, because the invocation's
    // variables are applied later.
    Invocation german{{u"--help"_qs}, {}, {}, RLIM_INFINITY, {}, {u"LC_ALL=de_DE.UTF-8"_qs}};
    const Run help = run(german);
    QCOMPARE(help.exitCode, 0);
    QVERIFY2(help.out.startsWith("Aufruf: murmelot"), help.out.constData());
    german.arguments = QStringList{u"encrypt"_qs};
    const Run unknown = run(german);
    // Status 2 stands for a command line that cannot be understood, 1 for work that failed; the
    // rows of failuresNameTheFileAndTheReason() keep the same division.
    QCOMPARE(unknown.exitCode, 2);
    QVERIFY2(unknown.err.startsWith("murmelot: Unbekannter Befehl: encrypt."), unknown.err.constData());
}

void CommandLineTest::messagesAreCodedAsTheMainWindowCodesThem_data()
{
    // Rows with words give no input, and rows with input give no words: the message comes from
    // standard input only when no word follows the command.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("message"); // as the main window holds it

    const QStringList encode{u"encode"_qs};
    const QStringList decode{u"decode"_qs};
    QTest::newRow("words joined by spaces")
        << encode + QStringList{u"Hello,"_qs, u"World"_qs} << QByteArray() << u"Hello, World"_qs;
    QTest::newRow("standard input, final LF") << encode << QByteArray("Hello, World\n") << u"Hello, World"_qs;
    QTest::newRow("standard input, final CR LF") << encode << QByteArray("Hello, World\r\n") << u"Hello, World"_qs;
    QTest::newRow("standard input, no final break") << encode << QByteArray("Hello") << u"Hello"_qs;
    // Just one break is dropped, the one that ends the last line. "Hello\n\n" keeps its first
    // break, which becomes CR LF.
    QTest::newRow("only the last break dropped") << encode << QByteArray("Hello\n\n") << u"Hello\r\n"_qs;
    QTest::newRow("lines ending in LF") << encode << QByteArray("Meet me at NOON\ntomorrow,\n\nZoo\n")
                                        << u"Meet me at NOON\r\ntomorrow,\r\n\r\nZoo"_qs;
    // A lone CR counts as a line break too: the inner one becomes CR LF, the last one is dropped.
    QTest::newRow("lines ending in CR") << encode << QByteArray("Quay\rJinx\r") << u"Quay\r\nJinx"_qs;
    QTest::newRow("line break in an argument")
        << encode + QStringList{u"Line ONE\nline two"_qs} << QByteArray() << u"Line ONE\r\nline two"_qs;
    QTest::newRow("quotes") << encode + QStringList{u"\"Quoted\" and 'single'"_qs} << QByteArray()
                            << u"\"Quoted\" and 'single'"_qs;
    // No shell takes part in this start, so $HOME, * and the backslash reach the program as they
    // stand.
    QTest::newRow("reserved characters") << encode + QStringList{u"^J ~S | * ^ ~ \\ $HOME"_qs} << QByteArray()
                                         << u"^J ~S | * ^ ~ \\ $HOME"_qs;
    // The literal is split after \x9C because a hex escape takes in every hex digit that follows:
    // written in one piece, the b and e of "ber" would become part of the escape.
    QTest::newRow("accented letters") << encode
                                      << QByteArray("Caf\xC3\xA9 \xC3\x9C"
                                                    "ber \xE2\x82\xAC 5\n")
                                      << u"Caf\u00E9 \u00DCber \u20AC 5"_qs;
    // The -- ends the options; without it -Zero would be read as options rather than as a message.
    QTest::newRow("a message that starts with a hyphen")
        << encode + QStringList{u"--"_qs, u"-Zero"_qs} << QByteArray() << u"-Zero"_qs;
    // No input at all is an empty message, not a usage error: the run must succeed and print what
    // the codec makes of an empty text.
    QTest::newRow("empty standard input") << encode << QByteArray() << QString();
    QTest::newRow("decode, escapes") << decode + QStringList{u"AT^J VZ~S"_qs} << QByteArray() << u"AT^J VZ~S"_qs;
    QTest::newRow("decode, multi-line") << decode << QByteArray("WWQ\nLLW\n") << u"WWQ\r\nLLW"_qs;
}

void CommandLineTest::messagesAreCodedAsTheMainWindowCodesThem()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    const Codec codec = arguments.first() == u"encode" ? MessageCodec::encodeMessage : MessageCodec::decodeMessage;
    const Run r = run(arguments, input);
    // Standard error is compared before the status, so that a failing run shows the program's own
    // message and not just a number.
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, printed(codec(message)));
}

void CommandLineTest::messagesComeBackDecoded_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("every letter at every position")
        << u"ABCDEFGHIJKLMNOPQRSTUVWXYZ, abcdefghijklmnopqrstuvwxyz. \"Quoted\" 123 \u00E9!"_qs;
    QTest::newRow("multi-line") << u"Meet me at NOON\r\ntomorrow, by the \"old\" mill\r\n\r\nZoo, Quay, Jinx"_qs;
}

void CommandLineTest::messagesComeBackDecoded()
{
    QFETCH(QString, message);
    // The message as a terminal would send it: LF between lines and no break at the end.
    const QByteArray typed = QString(message).replace(u"\r\n"_qs, u"\n"_qs).toUtf8();
    const Run encoded = run({u"encode"_qs}, typed);
    QCOMPARE(encoded.out, printed(MessageCodec::encodeMessage(message)));
    // The encoded output goes in unchanged, with the line break the command added. Decoding has to
    // drop that break, or the result would end in an empty line.
    const Run decoded = run({u"decode"_qs}, encoded.out);
    QCOMPARE(decoded.exitCode, 0);
    QCOMPARE(decoded.out, printed(MessageCodec::decodeMessage(MessageCodec::encodeMessage(message))));
    // The check above compares with the codec only, so it would pass even if the codec lost text.
    // This one compares with the original message, which comes back in capitals.
    QCOMPARE(decoded.out, printed(message.toUpper()));
}

void CommandLineTest::filesAreWrittenAsTheTextFileWindowSavesThem_data()
{
    QTest::addColumn<QByteArray>("file");

    // All three kinds of line end, two CRs in a row, and a last line without a break, so a change
    // to any line end shows in the output.
    QTest::newRow("UTF-8, mixed line ends") << QByteArray("Quay\r\nZoo\rJinx\n\"old\" Caf\xC3\xA9\r\rEND");
    // Not valid UTF-8: \xE9 announces a character of three bytes, but a space follows. In
    // Windows-1252 the bytes from \x80 on are é, the euro sign, curly quotes and the micro sign.
    QTest::newRow("Windows-1252") << QByteArray("Caf\xE9 \x80 \x93Quoted\x94\r\n\xB5m\r\n");
    QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBFQuay \xF0\x9F\x98\x80\r\n");
    // The length is given because the text holds zero bytes; without it the array would stop after
    // "Q". The 14 bytes are the mark FF FE, then Q, u, CR and Z, then the surrogate pair D83D
    // DE00, low byte first.
    QTest::newRow("UTF-16 byte-order mark") << QByteArray("\xFF\xFEQ\0u\0\r\0Z\0\x3D\xD8\x00\xDE", 14);
    QTest::newRow("empty") << QByteArray();
    // The fixed seed gives the same bytes in every run, so a failure can be repeated. The large
    // text below draws on the same generator, so a change to the number of draws here changes that
    // text too.
    QRandomGenerator random(21);
    QByteArray bytes(4096, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    QTest::newRow("random bytes") << bytes;
    // Larger than the pieces the file is read in, with line ends and characters of every UTF-8
    // length on both sides of each cut.
    QByteArray large;
    const QByteArray pieces[] = {"The QUICK brown fox. ", "\r", "\n", "\r\n", "\xC3\xA9", "\xE2\x82\xAC",
                                 "\xF0\x9F\x98\x80"};
    // Reaches past three pieces, so there are several cuts and a short last piece. Pieces drawn
    // one after another also form new sequences, such as "\r" and then "\n", which together are
    // one CR LF.
    while (large.size() < 3 * TextFile::kStreamChunk + 5)
        large += pieces[random.bounded(int(std::size(pieces)))];
    QTest::newRow("several MiB") << large;
}

void CommandLineTest::filesAreWrittenAsTheTextFileWindowSavesThem()
{
    QFETCH(QByteArray, file);
    const QString in = m_dir.filePath(u"in.txt"_qs);
    const QString out = m_dir.filePath(u"out.txt"_qs);
    writeFile(in, file);
    for (const auto &[command, codec] : {std::pair<QString, Codec>{u"encode"_qs, TextCodec::encodeText},
                                         std::pair<QString, Codec>{u"decode"_qs, TextCodec::decodeText}}) {
        const QByteArray expected = savedByTheWindow(file, codec);
        // The same work through three pairs of ends. Only the first names out.txt; the other two
        // write to standard output, where nothing may be added to the file's bytes.
        const struct
        {
            const char *how;
            QStringList arguments;
            QByteArray input;
        } ways[] = {
            {"file to file", {command, u"--file"_qs, in, u"--output"_qs, out}, {}},
            {"file to standard output", {command, u"-f"_qs, in}, {}},
            {"standard input to -", {command, u"-f"_qs, u"-"_qs, u"-o"_qs, u"-"_qs}, file},
        };
        for (const auto &way : ways) {
            // Otherwise a run that wrote nothing could pass with the out.txt left by an earlier
            // row or command.
            QFile::remove(out);
            const Run r = run(way.arguments, way.input);
            QVERIFY2(r.exitCode == 0, r.err.constData());
            QCOMPARE(r.err, QByteArray());
            // Whether the arguments name out.txt decides where to look for the result.
            const QByteArray written = way.arguments.contains(out) ? readFile(out) : r.out;
            // The row's name tells only which file was used, so the message adds the command and
            // the way.
            QVERIFY2(written == expected, qPrintable(command + u", "_qs + QString::fromLatin1(way.how)));
        }
    }
}

void CommandLineTest::outputReplacesAFileWhole()
{
    // The input itself as the output: it is read whole before it is replaced.
    const QString in = m_dir.filePath(u"same.txt"_qs);
    writeFile(in, "Quay\r\n");
    QCOMPARE(run({u"encode"_qs, u"-f"_qs, in, u"-o"_qs, in}).exitCode, 0);
    QCOMPARE(readFile(in), savedByTheWindow("Quay\r\n", TextCodec::encodeText));
    // Filtered, because the preceding test leaves in.txt and out.txt in this shared folder. The
    // filter still catches a temporary file whose name contains "same".
    QCOMPARE(entries(m_dir.path()).filter(u"same"_qs), QStringList{u"same.txt"_qs});
}

void CommandLineTest::failuresNameTheFileAndTheReason_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("outputFile"); // where standard output goes; empty: to the test
    QTest::addColumn<int>("fileSizeLimit");  // in bytes; 0 for none
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error"); // a pattern for the one line on standard error

    // Encodes in.txt, which the test puts into the folder the program starts in, to the given
    // output.
    const auto encodeFile = [](const QString &out) {
        return QStringList{u"encode"_qs, u"-f"_qs, u"in.txt"_qs, u"-o"_qs, out};
    };
    QTest::newRow("missing input") << QStringList{u"encode"_qs, u"-f"_qs, u"missing.txt"_qs, u"-o"_qs, u"out.txt"_qs}
                                   << QByteArray() << QString() << 0 << 1
                                   << u"^murmelot: missing.txt: No such file or directory$"_qs;
    QTest::newRow("output in a missing folder") << encodeFile(u"no/out.txt"_qs) << QByteArray() << QString() << 0 << 1
                                                << u"^murmelot: no/out.txt: No such file or directory$"_qs;
    QTest::newRow("output below a file") << encodeFile(u"in.txt/out.txt"_qs) << QByteArray() << QString() << 0 << 1
                                         << u"^murmelot: in.txt/out.txt: Not a directory$"_qs;
    // Linux's /dev/full accepts being opened and fails every write with "No space left on device",
    // so the error must come from writing, not from opening.
    QTest::newRow("output that fills the disk") << encodeFile(u"/dev/full"_qs) << QByteArray() << QString() << 0 << 1
                                                << u"^murmelot: /dev/full: No space left on device$"_qs;
    QTest::newRow("standard output that fills the disk")
        << QStringList{u"encode"_qs, u"-f"_qs, u"in.txt"_qs} << QByteArray() << u"/dev/full"_qs << 0 << 1
        << u"^murmelot: standard output: No space left on device$"_qs;
    QTest::newRow("message to a full disk") << QStringList{u"encode"_qs, u"hi"_qs} << QByteArray() << u"/dev/full"_qs
                                            << 0 << 1 << u"^murmelot: standard output: No space left on device$"_qs;
    // The input is four pieces long and the limit 100000 bytes, so the output hits the limit on
    // the way. The message can only appear if the program outlives SIGXFSZ, which run() has set
    // back to its default.
    QTest::newRow("output larger than allowed") << encodeFile(u"out.txt"_qs) << QByteArray() << QString() << 100000 << 1
                                                << u"^murmelot: out.txt: File too large$"_qs;
    QTest::newRow("message not UTF-8") << QStringList{u"encode"_qs} << QByteArray("caf\xE9\n") << QString() << 0 << 1
                                       << u"^murmelot: the message is not valid UTF-8 text$"_qs;
    // Nothing follows the first byte \xE9, so the fault shows only once the input has ended. A
    // decoder that waits for the rest of the character must still report it then.
    QTest::newRow("message ending in a character's first byte")
        << QStringList{u"encode"_qs} << QByteArray("caf\xE9") << QString() << 0 << 1
        << u"^murmelot: the message is not valid UTF-8 text$"_qs;
    // E2 82 are the first two of the three bytes of the euro sign.
    QTest::newRow("message ending in a character cut short")
        << QStringList{u"decode"_qs} << QByteArray("hello\xE2\x82") << QString() << 0 << 1
        << u"^murmelot: the message is not valid UTF-8 text$"_qs;
    QTest::newRow("unknown command") << QStringList{u"encrypt"_qs, u"hi"_qs} << QByteArray() << QString() << 0 << 2
                                     << u"^murmelot: .*encrypt.* murmelot --help.$"_qs;
    QTest::newRow("unknown option") << QStringList{u"encode"_qs, u"--key"_qs, u"hi"_qs} << QByteArray() << QString()
                                    << 0 << 2 << u"^murmelot: .*key.* murmelot --help.$"_qs;
    QTest::newRow("option without its value") << QStringList{u"encode"_qs, u"--file"_qs} << QByteArray() << QString()
                                              << 0 << 2 << u"^murmelot: .*file.* murmelot --help.$"_qs;
    QTest::newRow("message and file") << QStringList{u"encode"_qs, u"-f"_qs, u"in.txt"_qs, u"hi"_qs} << QByteArray()
                                      << QString() << 0 << 2 << u"^murmelot: .*--file.* murmelot --help.$"_qs;
    // An empty QString is passed as an empty argument, not left out, so --file does have a value
    // here, an empty one.
    QTest::newRow("empty input name") << QStringList{u"encode"_qs, u"--file"_qs, QString()} << QByteArray() << QString()
                                      << 0 << 2 << u"^murmelot: .*--file.* murmelot --help.$"_qs;
    QTest::newRow("empty output name") << QStringList{u"encode"_qs, u"-f"_qs, u"in.txt"_qs, u"-o"_qs, QString()}
                                       << QByteArray() << QString() << 0 << 2
                                       << u"^murmelot: .*--output.* murmelot --help.$"_qs;
    QTest::newRow("output without file") << QStringList{u"encode"_qs, u"-o"_qs, u"out.txt"_qs, u"hi"_qs} << QByteArray()
                                         << QString() << 0 << 2 << u"^murmelot: .*--file.* murmelot --help.$"_qs;
}

void CommandLineTest::failuresNameTheFileAndTheReason()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, outputFile);
    QFETCH(int, fileSizeLimit);
    QFETCH(int, exitCode);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QByteArray file;
    // Several pieces long, so that a failing output can fail after part of it has been written.
    while (file.size() < 4 * TextFile::kStreamChunk)
        file += "The QUICK brown fox.\r\n";
    writeFile(dir.filePath(u"in.txt"_qs), file);
    const Run r =
        run({arguments, input, dir.path(), fileSizeLimit ? rlim_t(fileSizeLimit) : RLIM_INFINITY, outputFile});
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(isOneLine(r.err), r.err.constData());
    // Matched without the final line break, which isOneLine() has just made sure of.
    QVERIFY2(QRegularExpression(error).match(QString::fromUtf8(r.err.chopped(1))).hasMatch(), r.err.constData());
    // No partial file, and no temporary one, is left behind.
    QCOMPARE(entries(dir.path()), QStringList{u"in.txt"_qs});
}

void CommandLineTest::windowsWithoutADisplayEndClearly_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    // Without a command the program opens its windows. run() has removed the display variables, so
    // there is none to open them on.
    QTest::newRow("no arguments") << QStringList() << QStringList();
    QTest::newRow("a file to open") << QStringList{QStringLiteral(MURMELOT_MANUAL_PAGE)} << QStringList();
    // No X server listens on so high a display number.
    QTest::newRow("a display that cannot be reached")
        << QStringList{QStringLiteral(MURMELOT_MANUAL_PAGE)} << QStringList{u"DISPLAY=:240"_qs};
}

void CommandLineTest::windowsWithoutADisplayEndClearly()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    // The environment goes in by position as the sixth member, after the arguments, input, folder,
    // limit and output file.
    const Run r = run({arguments, {}, {}, RLIM_INFINITY, {}, environment});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out, QByteArray());
    // Only the word is checked, not the whole sentence, so the wording may change as long as it is
    // one line that names the display.
    QVERIFY2(isOneLine(r.err) && r.err.contains("display"), r.err.constData());
}

// The windows live in a module beside the program, or in its library folder once installed; a
// program without it says which file it could not load, and why.
void CommandLineTest::windowsWithoutTheirModuleEndClearly()
{
    QTemporaryDir dir;
    // A display is named although nothing answers there, and the error expected below is still the
    // module's: the module must be missed before the display is tried.
    Invocation invocation{{}, {}, {}, RLIM_INFINITY, {}, {u"DISPLAY=:240"_qs}};
    // The folder holds nothing but this copy, so the program finds no module beside itself.
    invocation.program = copyOfProgram(dir.path());
    QVERIFY(!invocation.program.isEmpty());
    const Run r = run(invocation);
    QVERIFY2(r.failure.isEmpty(), qPrintable(r.failure));
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(isOneLine(r.err), r.err.constData());
    // The error names the last place tried, a folder reached through /../ from the program's own.
    // The temporary path is escaped because it goes into a pattern, where a dot would match any
    // character.
    QVERIFY2(QRegularExpression(u"^murmelot: cannot show the windows: %1/\\.\\./[^:]*/murmelot-windows\\.so: "
                                u"cannot open shared object file: No such file or directory\n$"_qs.arg(
                                    QRegularExpression::escape(dir.path())))
                 .match(QString::fromUtf8(r.err))
                 .hasMatch(),
             r.err.constData());
}

void CommandLineTest::closedStandardStreamsAreFailures_data()
{
    QTest::addColumn<int>("closedStream");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("error"); // all of standard error

    const QByteArray noOutput = "murmelot: standard output: Bad file descriptor\n";
    const QByteArray noInput = "murmelot: standard input: Bad file descriptor\n";
    QTest::newRow("message, no standard output") << 1 << QStringList{u"encode"_qs, u"abcdefg"_qs} << 1 << noOutput;
    QTest::newRow("file, no standard output")
        << 1 << QStringList{u"encode"_qs, u"-f"_qs, u"in.txt"_qs} << 1 << noOutput;
    QTest::newRow("help, no standard output") << 1 << QStringList{u"--help"_qs} << 1 << noOutput;
    QTest::newRow("message, no standard input") << 0 << QStringList{u"encode"_qs} << 1 << noInput;
    QTest::newRow("file, no standard input") << 0 << QStringList{u"decode"_qs, u"-f"_qs, u"-"_qs} << 1 << noInput;
    // With standard error closed there is nothing to read, so the status alone tells success from
    // failure in this row and the next.
    QTest::newRow("file to a file, no standard error")
        << 2 << QStringList{u"encode"_qs, u"-f"_qs, u"in.txt"_qs, u"-o"_qs, u"out.txt"_qs} << 0 << QByteArray();
    QTest::newRow("failure, no standard error")
        << 2 << QStringList{u"encode"_qs, u"-f"_qs, u"missing.txt"_qs, u"-o"_qs, u"out.txt"_qs} << 1 << QByteArray();
}

void CommandLineTest::closedStandardStreamsAreFailures()
{
    QFETCH(int, closedStream);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, error);

    QTemporaryDir dir;
    writeFile(dir.filePath(u"in.txt"_qs), "Quay\r\n");
    // Every row gets this input, also those that read a file or start without standard input, and
    // it must make no difference to them.
    Invocation invocation{arguments, "Zoo\n", dir.path()};
    invocation.closedStream = closedStream;
    const Run r = run(invocation);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.err, error);
    // Nothing the program opened took the place of the closed stream.
    if (arguments.contains(u"out.txt"_qs) && exitCode == 0)
        QCOMPARE(readFile(dir.filePath(u"out.txt"_qs)), savedByTheWindow("Quay\r\n", TextCodec::encodeText));
    // Counts every name that contains "out", so it finds a leftover temporary file as well as an
    // out.txt that a failed run should not have made.
    QCOMPARE(entries(dir.path()).filter(u"out"_qs).size(), exitCode == 0 && arguments.contains(u"out.txt"_qs) ? 1 : 0);
}

void CommandLineTest::outputToAnOpenDescriptorWritesThere_data()
{
    // Four names for the standard output the program already has.
    QTest::addColumn<QString>("output");
    QTest::newRow("-") << u"-"_qs;
    QTest::newRow("/dev/stdout") << u"/dev/stdout"_qs;
    QTest::newRow("/dev/fd/1") << u"/dev/fd/1"_qs;
    QTest::newRow("/proc/self/fd/1") << u"/proc/self/fd/1"_qs;
}

void CommandLineTest::outputToAnOpenDescriptorWritesThere()
{
    QFETCH(QString, output);
    QTemporaryDir dir;
    writeFile(dir.filePath(u"in.txt"_qs), "Quay\r\n");
    const QString log = dir.filePath(u"log"_qs);
    // The earlier text shows how the output was opened: if the name were opened anew and emptied,
    // or a new file put in its place, "kept" would be gone.
    writeFile(log, "kept\n");
    Invocation invocation{{u"encode"_qs, u"-f"_qs, u"in.txt"_qs, u"-o"_qs, output}, {}, dir.path()};
    invocation.outputFile = log;
    // Like a shell's `>>`: run() opens the log to append, so what the program writes must land
    // behind the earlier text.
    invocation.appendOutput = true;
    const Run r = run(invocation);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(readFile(log), "kept\n" + savedByTheWindow("Quay\r\n", TextCodec::encodeText));
    // No file was made beside the log, not even for a while under a name that stayed behind.
    QCOMPARE(entries(dir.path()), (QStringList{u"in.txt"_qs, u"log"_qs}));
}

void CommandLineTest::standardInputLeavesNoCopyBehind()
{
    // Input that has not ended when the program is stopped.
    QTemporaryDir dir;
    // Started by hand, because run() would close the input and wait for the program to end.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A temporary folder of the test's own, so that a copy left behind is found without looking
    // through the system's.
    environment.insert(u"TMPDIR"_qs, dir.path());
    process.setProcessEnvironment(environment);
    process.start(kProgram, {u"encode"_qs, u"-f"_qs, u"-"_qs});
    QVERIFY(process.waitForStarted());
    process.write(QByteArray(1 << 20, 'a'));
    QVERIFY(process.waitForBytesWritten());
    // Time for the program to take in the input and for the rest of it to be sent while events are
    // handled. Stopped too early, it might not yet have stored anything, and the test would prove
    // nothing.
    QTest::qWait(300);
    process.terminate();
    QVERIFY(process.waitForFinished());
    QCOMPARE(entries(dir.path()), QStringList());
}

void CommandLineTest::aFullTemporaryFolderIsNamed()
{
    QTemporaryDir dir;
    QTemporaryDir temporary;
    // 300000 bytes of input against a limit of 100000 for a file. The limit does the work of a
    // full disk, and since it spares pipes, the error has to come from the temporary folder.
    Invocation invocation{{u"encode"_qs, u"-f"_qs, u"-"_qs}, QByteArray(300000, 'a'), dir.path(), 100000};
    invocation.environment = QStringList{u"TMPDIR="_qs + temporary.path()};
    const Run r = run(invocation);
    QCOMPARE(r.exitCode, 1);
    // The folder is named, not standard input or a temporary file's name, because the folder is
    // what the user can change or empty.
    QCOMPARE(r.err, "murmelot: " + temporary.path().toUtf8() + ": File too large\n");
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(entries(temporary.path()), QStringList());
}

void CommandLineTest::aMissingTemporaryFolderIsNamed()
{
    QTemporaryDir dir;
    // A name inside a new, empty folder is sure not to exist.
    const QString missing = dir.filePath(u"gone"_qs);
    Invocation invocation{{u"encode"_qs, u"-f"_qs, u"-"_qs}, QByteArray("Quay\n"), dir.path()};
    invocation.environment = QStringList{u"TMPDIR="_qs + missing};
    const Run r = run(invocation);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, "murmelot: " + missing.toUtf8() + ": No such file or directory\n");
}

void CommandLineTest::argumentsAreBytesKeptByPosition_data()
{
    QTest::addColumn<QString>("shell"); // run in a folder holding in.txt
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("error"); // a pattern for standard error

    const QString notUtf8 = u"^murmelot: the message is not valid UTF-8 text\n$"_qs;
    // \377 occurs nowhere in valid UTF-8, while \357\277\275 is the valid U+FFFD, the character
    // decoders put in place of bad bytes. A check that merely looked for U+FFFD could not tell the
    // two words apart, so they come in both orders.
    QTest::newRow("invalid word first") << uR"sh("$0" encode "$(printf '\377')" "$(printf '\357\277\275')")sh"_qs << 1
                                        << QByteArray() << notUtf8;
    QTest::newRow("invalid word last") << uR"sh("$0" encode "$(printf '\357\277\275')" "$(printf '\377')")sh"_qs << 1
                                       << QByteArray() << notUtf8;
    QTest::newRow("a word ending in a character's first byte")
        << uR"sh("$0" encode "$(printf 'caf\351')")sh"_qs << 1 << QByteArray() << notUtf8;
    QTest::newRow("a word ending in a character cut short")
        << uR"sh("$0" decode hello "$(printf 'world\342\202')")sh"_qs << 1 << QByteArray() << notUtf8;
    const QByteArray saved = savedByTheWindow("Quay\r\n", TextCodec::encodeText);
    // Input and output names both hold the byte \351, which is not UTF-8. `cat` brings the result
    // to standard output, where the test can compare it. The status is kept before `rm`, whose own
    // status would otherwise replace it.
    QTest::newRow("file names are bytes")
        << uR"sh(cp in.txt "$(printf 'caf\351.txt')" && "$0" encode -f "$(printf 'caf\351.txt')" -o "$(printf 'out\351.txt')" && cat "$(printf 'out\351.txt')"; status=$?; rm -f caf* out*; exit $status)sh"_qs
        << 0 << saved << u"^$"_qs;
    // The byte that cannot be shown as text appears as the four characters \xE9, so the message
    // itself stays readable.
    QTest::newRow("a missing name not UTF-8, shown readably")
        << uR"sh("$0" encode -f "$(printf 'nix\351.txt')")sh"_qs << 1 << QByteArray()
        << uR"(^murmelot: nix\\xE9\.txt: No such file or directory\n$)"_qs;
}

void CommandLineTest::argumentsAreBytesKeptByPosition()
{
    QFETCH(QString, shell);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QString, error);
    QTemporaryDir dir;
    writeFile(dir.filePath(u"in.txt"_qs), "Quay\r\n");
    Invocation invocation{{}, {}, dir.path()};
    invocation.shell = shell;
    const Run r = run(invocation);
    // Checked first, so that a failure shows what the program or the shell said.
    QVERIFY2(QRegularExpression(error).match(QString::fromUtf8(r.err)).hasMatch(), r.err.constData());
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.out, out);
}

void CommandLineTest::outputKeepsOwnerGroupAndMode()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(u"in.txt"_qs), "Quay\r\n");
    const QByteArray out = QFile::encodeName(dir.filePath(u"out.txt"_qs));
    writeFile(dir.filePath(u"out.txt"_qs), "old\r\n");
    // Set after the file is written, and without rights for others, so that it differs from the
    // mode a new file usually gets.
    QCOMPARE(::chmod(out.constData(), 0640), 0);
    // Only root may give a file away.
    const bool root = ::geteuid() == 0;
    if (root)
        QCOMPARE(::chown(out.constData(), 4321, 4322), 0);
    const Run r = run({{u"encode"_qs, u"-f"_qs, u"in.txt"_qs, u"-o"_qs, u"out.txt"_qs}, {}, dir.path()});
    QCOMPARE(r.exitCode, 0);
    struct stat status = {};
    QCOMPARE(::stat(out.constData(), &status), 0);
    // The mask drops the file type that st_mode also holds and keeps the permission bits with
    // setuid, setgid and sticky.
    QCOMPARE(status.st_mode & 07777, 0640u);
    // Skipped only here, so that the mode is checked for every user.
    if (!root)
        QSKIP("owner and group can only be checked as root");
    QCOMPARE(status.st_uid, 4321u);
    QCOMPARE(status.st_gid, 4322u);
}

void CommandLineTest::messagesStreamAsInputArrives()
{
    // Input that has not ended: its encoding must already be coming out.
    QProcess process;
    process.start(kProgram, {u"encode"_qs});
    QVERIFY(process.waitForStarted());
    QByteArray lines;
    // 4 MiB, far more than a pipe holds, so that the program has plenty to work on before the
    // input ends.
    while (lines.size() < (4 << 20))
        lines += "Meet me at NOON by the old mill\n";
    process.write(lines);
    QByteArray out;
    // Stops at the first 1000 bytes, or when 20 seconds pass without output. waitForReadyRead()
    // also goes on sending the queued input meanwhile.
    while (out.size() < 1000 && process.waitForReadyRead(20000))
        out += process.readAllStandardOutput();
    QVERIFY2(out.size() >= 1000, "nothing came out before the input ended");
    // Only now does the input end; everything read up to here came out while it was still open.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished());
    out += process.readAllStandardOutput();
    QCOMPARE(process.exitCode(), 0);
    // The same message as the main window holds it: the last LF is dropped, as the command drops
    // it, and the others become CR LF.
    const QString whole = QString::fromUtf8(lines.chopped(1)).replace(u"\n"_qs, u"\r\n"_qs);
    QCOMPARE(out, printed(MessageCodec::encodeMessage(whole)));
}

void CommandLineTest::invalidUtf8FoundLateComesAfterWhatWasWritten_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("last");  // the end of the input, after lines of valid text
    QTest::addColumn<QByteArray>("valid"); // what of it is valid

    QTest::newRow("an invalid byte") << u"encode"_qs << QByteArray("caf\xE9\n") << QByteArray("caf");
    QTest::newRow("a character's first byte at the end") << u"encode"_qs << QByteArray("caf\xE9") << QByteArray("caf");
    QTest::newRow("a character cut short at the end")
        << u"decode"_qs << QByteArray("hello\xE2\x82") << QByteArray("hello");
}

void CommandLineTest::invalidUtf8FoundLateComesAfterWhatWasWritten()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, last);
    QFETCH(QByteArray, valid);
    QByteArray good;
    // 3 MiB of valid lines come first, so that output is already on its way when the bad bytes are
    // reached.
    while (good.size() < (3 << 20))
        good += "Quay Zoo Jinx\n";
    const Run r = run({command}, good + last);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QByteArray("murmelot: the message is not valid UTF-8 text\n"));
    // All that came before the invalid bytes is written, as iconv does, without a line break of
    // its own.
    const Codec codec = command == u"encode" ? MessageCodec::encodeMessage : MessageCodec::decodeMessage;
    // Only the part before the bad bytes counts: for "caf\xE9\n" the expected message ends in
    // "caf", and the line break after the bad byte is not written either.
    const QString before = QString::fromUtf8(good + valid).replace(u"\n"_qs, u"\r\n"_qs);
    // printed() adds a final line break, which does not come here, so it is taken off again.
    QCOMPARE(r.out, printed(codec(before)).chopped(1));
}

void CommandLineTest::aReadOnlyFileIsNotReplaced_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("asRoot");

    QTest::newRow("the file") << u"out.txt"_qs << false;
    QTest::newRow("a symbolic link to it") << u"link.txt"_qs << false;
    QTest::newRow("as root") << u"out.txt"_qs << true;
}

// A file its owner made read-only is kept, as a shell's `>` keeps it; root, who may write any
// file, replaces it, as root's `>` does.
void CommandLineTest::aReadOnlyFileIsNotReplaced()
{
    QFETCH(QString, output);
    QFETCH(bool, asRoot);
    if (asRoot && ::geteuid() != 0)
        QSKIP("root's view can only be checked as root");
    const OrdinaryUser user = ordinaryUser();
    QTemporaryDir dir;
    // The folder is the user's, so a new file could be made beside the old one.
    QVERIFY(giveTo(user, QFile::encodeName(dir.path())));
    const QString out = dir.filePath(u"out.txt"_qs);
    writeFile(dir.filePath(u"in.txt"_qs), "Quay\r\n");
    writeFile(out, "old\r\n");
    // The target is a bare name, so it is looked up beside the link itself, in the temporary
    // folder.
    QVERIFY(QFile::link(u"out.txt"_qs, dir.filePath(u"link.txt"_qs)));
    QVERIFY(giveTo(user, QFile::encodeName(out)));
    // Renaming a new file over an old one needs rights on the folder, not on the file, so it would
    // succeed even with mode 0444. The program has to ask about the file itself.
    QCOMPARE(::chmod(QFile::encodeName(out).constData(), 0444), 0);

    Invocation invocation{{u"encode"_qs, u"-f"_qs, u"in.txt"_qs, u"-o"_qs, output}, {}, dir.path()};
    invocation.asOrdinaryUser = !asRoot;
    const Run r = run(invocation);
    QVERIFY2(r.failure.isEmpty(), qPrintable(r.failure));
    // For the user and for root alike, no temporary file stays behind and the link is still there.
    QCOMPARE(entries(dir.path()), (QStringList{u"in.txt"_qs, u"link.txt"_qs, u"out.txt"_qs}));
    if (asRoot) {
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readFile(out), savedByTheWindow("Quay\r\n", TextCodec::encodeText));
        return;
    }
    // The name given on the command line is shown, so the row with the link expects link.txt and
    // not the file it leads to.
    QCOMPARE(r.err, "murmelot: " + output.toUtf8() + ": Permission denied\n");
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(readFile(out), QByteArray("old\r\n"));
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(out).constData(), &status), 0);
    // The refusal must leave the mode as it was too, so a passing change to make the file writable
    // would have to be undone.
    QCOMPARE(status.st_mode & 07777, 0444u);
}

// Starts `murmelot encode -f - -o out.txt` in `directory`, where out.txt holds an old text, and
// gives it kEndlessStart on a standard input that does not end, which keeps it at the new file
// beside out.txt until it is there; `ignored` is a signal the program starts with ignored.
void CommandLineTest::startWritingOut(QProcess &process, const QString &directory, int ignored)
{
    writeFile(directory + u"/out.txt"_qs, "old\r\n");
    process.setWorkingDirectory(directory);
    process.setChildProcessModifier([ignored] {
        // The order matters: the reset covers SIGHUP as well, so ignoring the signal must come
        // after it.
        resetStopSignals();
        if (ignored)
            std::signal(ignored, SIG_IGN);
    });
    process.start(kProgram, {u"encode"_qs, u"-f"_qs, u"-"_qs, u"-o"_qs, u"out.txt"_qs});
    QVERIFY(process.waitForStarted());
    // The channel is left open on purpose. A closed input would let the program finish and rename
    // its new file before the caller could send a signal.
    process.write(kEndlessStart);
    QVERIFY(process.waitForBytesWritten());
    // Two names are out.txt and the new file. The wait, up to 20 seconds, makes sure the signal
    // arrives while that file exists.
    QTRY_COMPARE_WITH_TIMEOUT(entries(directory).size(), 2, 20000);
    // The new file's name must be "out.txt", a dot and six more characters. The count alone could
    // be reached by any other file.
    QVERIFY2(entries(directory).filter(QRegularExpression(u"^out\\.txt\\.......$"_qs)).size() == 1,
             qPrintable(entries(directory).join(u' ')));
}

void CommandLineTest::stoppedWhileWritingLeavesTheOldFile_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT, Ctrl+C") << int(SIGINT);
    QTest::newRow("SIGHUP, the terminal gone") << int(SIGHUP);
}

// Stopped while the new file is being made, the program takes it away, leaves the old file as
// it was and ends as the signal ends a program, as a shell reports it (128 + the signal).
void CommandLineTest::stoppedWhileWritingLeavesTheOldFile()
{
    QFETCH(int, signal);
    QTemporaryDir dir;
    QProcess process;
    startWritingOut(process, dir.path());
    // The helper's failed checks return only from the helper; going on would send a signal to a
    // program that may not be running.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished());
    // QProcess calls any end by a signal a crash and gives the signal's number as the exit code,
    // 15 for SIGTERM. A program that caught the signal and then called exit would show a normal
    // end instead.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(process.exitCode(), signal);
    QCOMPARE(entries(dir.path()), QStringList{u"out.txt"_qs});
    QCOMPARE(readFile(dir.filePath(u"out.txt"_qs)), QByteArray("old\r\n"));
}

// As under nohup: a signal ignored when the program started does not stop it.
void CommandLineTest::aSignalIgnoredAtStartStaysIgnored()
{
    QTemporaryDir dir;
    QProcess process;
    startWritingOut(process, dir.path(), SIGHUP);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(::kill(pid_t(process.processId()), SIGHUP), 0);
    // False after half a second means the program is still running, which is what is wanted here.
    QVERIFY2(!process.waitForFinished(500), "SIGHUP ended the program");
    // The end of the input lets the program finish its work, so the new file now takes the place
    // of the old one.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(entries(dir.path()), QStringList{u"out.txt"_qs});
    // The whole input was encoded, so the signal neither ended the program nor cut its work short.
    QCOMPARE(readFile(dir.filePath(u"out.txt"_qs)), savedByTheWindow(kEndlessStart, TextCodec::encodeText));
}

// A main function without a GUI application, so the tests themselves need no display either. The
// .moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "cli_test.moc"
