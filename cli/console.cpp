#include "cli/console.h"

#include "textfile/filename.h"
#include "textfile/textstream.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace Console {

namespace {

// Opened on first use and kept: every write goes straight to the descriptor.
QFile &standardOutput()
{
    static QFile file;
    if (!file.isOpen())
        file.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    return file;
}

} // namespace

bool writeOutput(QByteArrayView bytes)
{
    if (TextFile::writeFully(standardOutput(), bytes))
        return true;
    printFailure(standardOutputName(), standardOutput().errorString());
    return false;
}

void printFailure(const QString &name, const QString &reason)
{
    printError(QCoreApplication::translate("Console", "%1: %2", "a file's name and what failed")
                   .arg(TextFile::readableName(name), reason));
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
