/*
 * Writes results to standard output and messages to standard error, each straight to its
 * descriptor. A failed write of a result becomes a FileError and takes the same way out as a
 * file's failure: printFailure() words it and printError() sends it.
 */
#include "cli/console.h"

#include "textfile/fileaccess.h"
#include "textfile/filename.h"

#include <QCoreApplication>

#include <cerrno>
#include <tuple>

#include <unistd.h>

namespace Console {

namespace {

// Reasons that carry no system error number borrow a matching one, so a folder gives the system's
// text for EISDIR. The last two have no such match and get translated texts.
QString reasonOf(const TextFile::FileError &error)
{
    using Reason = TextFile::FileError::Reason;
    switch (error.reason) {
    case Reason::System:
        return TextFile::errorText(error.systemError);
    case Reason::Folder:
        return TextFile::errorText(EISDIR);
    case Reason::NamedPipe:
    case Reason::Socket:
    case Reason::CharacterDevice:
    case Reason::BlockDevice:
    case Reason::OtherType:
        return TextFile::errorText(ENODEV);
    case Reason::TooLarge:
        return TextFile::errorText(EFBIG);
    case Reason::OutOfMemory:
        return TextFile::errorText(ENOMEM);
    case Reason::Unrepresentable:
        return QCoreApplication::translate("Console", "the text holds a character that cannot be written to a file");
    case Reason::Changed:
        return QCoreApplication::translate("Console", "the file changed while it was read");
    }
    return {};
}

} // namespace

bool writeOutput(QByteArrayView bytes)
{
    const int error = TextFile::writeAll(STDOUT_FILENO, bytes);
    if (error == 0)
        return true;
    // A result other than 0 is the system's error number, so it goes into the error as its reason.
    printFailure({TextFile::FileError::Step::Write, standardOutputName(), TextFile::FileError::Reason::System, error});
    return false;
}

void printFailure(const TextFile::FileError &error)
{
    // One arg() call fills both places, so a %2 within a file's name is not taken for a
    // placeholder.
    printError(QCoreApplication::translate("Console", "%1: %2", "a file's name and what failed")
                   .arg(TextFile::readableName(error.fileName), reasonOf(error)));
}

QString standardInputName()
{
    return QCoreApplication::translate("Console", "standard input");
}

QString standardOutputName()
{
    return QCoreApplication::translate("Console", "standard output");
}

void printError(const QString &message)
{
    // Straight to the descriptor, as the output goes: on Windows the C runtime's stderr stays
    // unusable when the program was started without one, though the descriptor gets the console.
    const QByteArray line = "murmelot: " + message.toUtf8() + '\n';
    std::ignore = TextFile::writeAll(STDERR_FILENO, line); // nowhere left to tell a failure
}

} // namespace Console
