#include "cli/console.h"

#include "textfile/fileaccess.h"
#include "textfile/filename.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace Console {

namespace {

QString reasonOf(const TextFile::FileError &error)
{
    using Reason = TextFile::FileError::Reason;
    switch (error.reason) {
    case Reason::System:
        return qt_error_string(error.systemError);
    case Reason::Folder:
        return qt_error_string(EISDIR);
    case Reason::NamedPipe:
    case Reason::Socket:
    case Reason::CharacterDevice:
    case Reason::BlockDevice:
    case Reason::OtherType:
        return qt_error_string(ENODEV);
    case Reason::TooLarge:
        return qt_error_string(EFBIG);
    case Reason::OutOfMemory:
        return qt_error_string(ENOMEM);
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
    printFailure({TextFile::FileError::Step::Write, standardOutputName(), TextFile::FileError::Reason::System, error});
    return false;
}

void printFailure(const TextFile::FileError &error)
{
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

void reserveStandardStreams()
{
    // Each stream found closed is opened on /dev/null the wrong way round, so that using it fails
    // with EBADF as using the closed stream would; the lowest free number is the one taken.
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            ::open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_NOCTTY);
    }
}

void printError(const QString &message)
{
    const QByteArray line = "murmelot: " + message.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace Console
