/*
 * Turns the arguments into one Request and carries it out, either by handing control to the
 * function that runs the windows or by running a command under a QCoreApplication. run() parses
 * twice: the first pass decides whether windows are wanted and a display seems to be there, the
 * second gives the request that the commands and messages use. On the way to the windows a message
 * handler is installed, which holds Qt's messages until windowsStarted() passes them on. Both
 * passes read the argument list taken by the constructor, not argv.
 */
#include "cli/commandline.h"

#include "cli/codeccommand.h"
#include "cli/console.h"
#include "cli/exitstatus.h"
#include "dist/versioninfo.h"
#include "textfile/filename.h"
#include "translations/translations.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using namespace ExitStatus;

const QString kEncode = QStringLiteral("encode");
const QString kDecode = QStringLiteral("decode");
const QString kStandardStream = QStringLiteral("-");

constexpr int kHelpWidth = 79;
constexpr int kHelpIndent = 2;
constexpr int kHelpNameWidth = 22;

// `text` broken into lines of at most kHelpWidth characters, each after `indent` spaces; the
// first line's indent is left to the caller.
QString wrapped(const QString &text, int indent)
{
    QString result;
    int column = indent;
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    for (const QString &word : words) {
        // The 1 is the joining space. With an indent of 24, a word of 8 letters at column 70 ends
        // at 79 and stays; one of 9 goes to the next line. A word is not split, so a very long one
        // passes the width.
        if (column > indent && column + 1 + word.size() > kHelpWidth) {
            result += u'\n' + QString(indent, u' ');
            column = indent;
        } else if (column > indent) {
            result += u' ';
            ++column;
        }
        result += word;
        column += word.size();
    }
    return result;
}

// One row of a help table: the name, then its description wrapped beside it.
QString helpRow(const QString &name, const QString &description)
{
    QString row = QString(kHelpIndent, u' ') + name;
    const int column = kHelpIndent + kHelpNameWidth;
    // The description starts at column 24. A name of 21 characters makes a row of 23 and gets one
    // space; one of 22 or more leaves no gap, so the description moves to the next line.
    row += row.size() < column ? QString(column - row.size(), u' ') : u'\n' + QString(column, u' ');
    return row + wrapped(description, column) + u'\n';
}

QString optionNames(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names += (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString result = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        result += QStringLiteral(" <%1>").arg(option.valueName());
    return result;
}

} // namespace

// The arguments are copied here because a Qt application object may remove options it knows from
// argc and argv. argc is held by reference since Qt needs it to outlive that object.
CommandLine::CommandLine(int &argc, char **argv)
    : m_argc(argc),
      m_argv(argv),
      m_arguments(Console::arguments(argc, argv))
{
}

// Built anew on each call, so the second parse and the help get descriptions in the language
// installed by then. The initializers must keep the order of the fields in Options.
CommandLine::Options CommandLine::options()
{
    return {
        QCommandLineOption({QStringLiteral("f"), QStringLiteral("file")},
                           tr("Encode or decode the text file IN (- for standard input) as the text-file "
                              "window's Load, Encode or Decode, and Save do, in any size."),
                           tr("IN")),
        QCommandLineOption({QStringLiteral("o"), QStringLiteral("output")},
                           tr("With --file: write the result to OUT, replacing it only once all is "
                              "written; without it, or with -, to standard output."),
                           tr("OUT")),
        QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, tr("Show this help and exit.")),
        QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                           tr("Show the program's name and version and exit.")),
    };
}

// Earlier checks win: a parser error beats --help, which beats --version, and all three beat the
// rules for commands, so encode --output x --help shows the help.
CommandLine::Request CommandLine::parse() const
{
    const Options o = options();
    QCommandLineParser parser;
    parser.addOptions({o.file, o.output, o.help, o.version});
    Request request;
    const auto usageError = [&](const QString &error) {
        request.kind = Request::Kind::UsageError;
        request.usageError = error;
        return request;
    };
    if (!parser.parse(m_arguments))
        return usageError(parser.errorText());
    if (parser.isSet(o.help)) {
        request.kind = Request::Kind::Help;
        return request;
    }
    if (parser.isSet(o.version)) {
        request.kind = Request::Kind::Version;
        return request;
    }

    QStringList positional = parser.positionalArguments();
    // Without positional arguments this is an empty string, which matches neither a command nor
    // the pattern below, so the windows start with no files.
    const QString command = positional.value(0);
    if (command != kEncode && command != kDecode) {
        if (parser.isSet(o.file) || parser.isSet(o.output))
            return usageError(tr("--file and --output need the command encode or decode."));
        // A word that names no file is taken for a mistyped command rather than a missing file.
        static const QRegularExpression commandLike(QStringLiteral("^[A-Za-z]+(-[A-Za-z]+)*$"));
        // The first word alone is checked. encod is an error when no such file exists, while
        // notes.txt has a dot, fails the pattern and goes to the windows even if it is missing.
        if (commandLike.match(command).hasMatch() && !QFileInfo::exists(command))
            return usageError(tr("Unknown command: %1.").arg(command));
        request.files = positional;
        return request;
    }
    positional.removeFirst();
    request.decode = command == kDecode;
    if (parser.isSet(o.file)) {
        if (!positional.isEmpty())
            return usageError(tr("A message cannot be given together with --file."));
        request.kind = Request::Kind::File;
        request.in = parser.value(o.file);
        request.out = parser.isSet(o.output) ? parser.value(o.output) : kStandardStream;
        if (request.in.isEmpty())
            return usageError(tr("--file needs the name of a file."));
        if (request.out.isEmpty())
            return usageError(tr("--output needs the name of a file."));
        return request;
    }
    if (parser.isSet(o.output))
        return usageError(tr("--output needs --file."));
    request.kind = Request::Kind::Message;
    // run() reads standard input when this list is empty. encode "" still has one word, an empty
    // one, and so codes an empty message.
    request.words = positional;
    return request;
}

QString CommandLine::helpText() const
{
    const Options o = options();
    QString text = tr("Usage: murmelot [FILE...]\n"
                      "       murmelot encode|decode [TEXT...]\n"
                      "       murmelot encode|decode --file IN [--output OUT]\n"
                      "       murmelot --help|--version\n");
    text += u'\n'
        + wrapped(tr("%1 %2, a message encoder and decoder. Without a command its windows open; once "
                     "the intro ends, the text-file window shows the first FILE loaded.")
                      .arg(QString::fromUtf8(VersionInfo::kProductName), QString::fromUtf8(VersionInfo::kVersion)),
                  0)
        + u'\n';
    text += u'\n' + tr("Commands:") + u'\n';
    text += helpRow(kEncode,
                    tr("Encode TEXT, its words joined by spaces, or standard input without TEXT, as the "
                       "main window's Encode does, and write the result to standard output. A line "
                       "break in the message is CR LF, as the main window holds it, and is written as LF."));
    text += helpRow(kDecode, tr("Decode in the same way, as the main window's Decode does."));
    text += u'\n' + tr("Options:") + u'\n';
    for (const QCommandLineOption &option : {o.file, o.output, o.help, o.version})
        text += helpRow(optionNames(option), option.description());
    text += u'\n' + wrapped(tr("Exit status: 0 on success, 1 on a failure, 2 on wrong usage."), 0) + u'\n';
    return text;
}

// Turns each word back into bytes and puts one space between them: encode "a  b" c codes a, two
// spaces, b, one space, c, since spaces inside an argument are kept.
QByteArray CommandLine::rawMessage(const QStringList &words)
{
    QByteArrayList raw;
    for (const QString &word : words)
        raw += TextFile::toSystemBytes(word);
    return raw.join(' ');
}

// An empty result means the windows may be tried. The check reads the environment without opening
// the display, so a display that fails later is left to exitWhenNoDisplay().
QString CommandLine::missingDisplay()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platforms.isEmpty()) {
        if (x11 || wayland)
            return {};
    } else {
        // A list of platforms to try in turn, each perhaps with options after a colon.
        for (const QString &entry : platforms.split(u';', Qt::SkipEmptyParts)) {
            const QString platform = entry.section(u':', 0, 0);
            // One usable entry is enough. With only WAYLAND_DISPLAY set, xcb;wayland passes on its
            // second entry and xcb alone does not; a platform such as offscreen passes with
            // neither variable set.
            if (platform == u"xcb" ? x11 : platform.startsWith(u"wayland") ? wayland : true)
                return {};
        }
    }
    return tr("cannot show the windows: there is no display to show them on (DISPLAY or "
              "WAYLAND_DISPLAY is not set); the commands of murmelot --help need none");
#else
    return {};
#endif
}

namespace {

// Takes the messages passed on by the handler below. qInstallMessageHandler() returns Qt's default
// handler when none was set, so this is not null after guardWindowsStart().
QtMessageHandler previousMessageHandler = nullptr;

// The platform plugin's messages while the application is being created: they are told only
// once the display has been opened, since the program's own line says it all when it cannot be.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> heldMessages;

// Qt ends the program with abort() when its platform plugin cannot open the display, however
// the environment looked; while the application is being created that becomes a clear exit.
void exitWhenNoDisplay(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (QCoreApplication::startingUp()) {
        if (type == QtFatalMsg) {
            Console::printError(CommandLine::tr("cannot show the windows: the display could not be opened"));
            // Returning would let Qt go on to abort(). _Exit() ends the program without running
            // destructors or atexit functions while the application is half built.
            std::_Exit(kFailure);
        }
        heldMessages.push_back({type, QByteArray(context.category), message});
        return;
    }
    previousMessageHandler(type, context, message);
}

} // namespace

// Must run before the application object is created, and windowsStarted() must follow its
// creation, or the held messages are never shown.
void CommandLine::guardWindowsStart()
{
    previousMessageHandler = qInstallMessageHandler(exitWhenNoDisplay);
}

void CommandLine::windowsStarted()
{
    for (const HeldMessage &held : std::exchange(heldMessages, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        previousMessageHandler(held.type, context, held.text);
    }
}

int CommandLine::run(Windows windows)
{
    Console::reserveStandardStreams();
    // The arguments are parsed before any application object exists, to choose which one to
    // create, and again once it does, so that every text comes in the user's language.
    if (const Request request = parse(); request.kind == Request::Kind::Windows && missingDisplay().isEmpty()) {
        guardWindowsStart();
        // No application object exists yet, as this function creates its own and Qt allows one at
        // a time.
        return windows(m_argc, m_argv, request.files);
    }

    QCoreApplication app(m_argc, m_argv);
    Translations::install();
    const Request request = parse();
    const CodecCommand codec(request.decode ? CodecCommand::Direction::Decode : CodecCommand::Direction::Encode);
    switch (request.kind) {
    // With a display this kind has returned above; the text is fetched again to have it
    // translated.
    case Request::Kind::Windows:
        Console::printError(missingDisplay());
        return kFailure;
    case Request::Kind::Help:
        // writeOutput() has already told the reason when it fails, so the status is all that is
        // left to give.
        return Console::writeOutput(helpText().toUtf8()) ? kSuccess : kFailure;
    case Request::Kind::Version: {
        const QString version = QStringLiteral("%1 %2\n").arg(QString::fromUtf8(VersionInfo::kProductName),
                                                              QString::fromUtf8(VersionInfo::kVersion));
        return Console::writeOutput(version.toUtf8()) ? kSuccess : kFailure;
    }
    case Request::Kind::Message:
        return request.words.isEmpty() ? codec.runMessageFromStandardInput()
                                       : codec.runMessage(rawMessage(request.words));
    case Request::Kind::File:
        return codec.runFile(request.in, request.out);
    case Request::Kind::UsageError:
        Console::printError(request.usageError + u' ' + tr("Try murmelot --help."));
        return kUsage;
    }
    return kFailure;
}
