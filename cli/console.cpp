#include "cli/console.h"

#include "textfile/textfile.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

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
    printError(QCoreApplication::translate("Console", "%1: %2", "a file's name and what failed").arg(name, reason));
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
    const QByteArray line = "murmelot: " + message.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace Console
