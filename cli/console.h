#pragma once

#include "textfile/fileerror.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The terminal side of the command line: the standard streams, written without buffering so a
// failed write is known at once and its reason is the operating system's.
namespace Console {

// The platform's part (console_posix.cpp, console_win.cpp):

// Makes sure no file the program opens takes the number of a standard stream that was closed
// when it started: writing to a closed standard output must fail, not go into that file.
// On Windows it also attaches to the console of the program that started this one, so that a
// command typed in cmd or PowerShell prints there, and puts the streams in binary mode, so
// that bytes go out as they are on Linux.
void reserveStandardStreams();

// The program's arguments as text that gives back exactly what the system passed: bytes on
// Linux (through TextFile::fromSystemBytes), the UTF-16 command line on Windows.
QStringList arguments(int argc, char **argv);

// Writes to standard output; false, after saying why, when the bytes could not all be written.
bool writeOutput(QByteArrayView bytes);

// One line on standard error, prefixed with the program's name.
void printError(const QString &message);

// Every file failure of the command line is told here, in one line: the file's name as given, or
// the standard stream's, and the reason.
void printFailure(const TextFile::FileError &error);

// The standard streams as messages name them.
QString standardInputName();
QString standardOutputName();

} // namespace Console
