#pragma once

#include <QByteArrayView>
#include <QString>

// The terminal side of the command line: the standard streams, written without buffering so a
// failed write is known at once and its reason is the operating system's.
namespace Console {

// Makes sure no file the program opens takes the number of a standard stream that was closed
// when it started: writing to a closed standard output must fail, not go into that file.
void reserveStandardStreams();

// Writes to standard output; false, after saying why, when the bytes could not all be written.
bool writeOutput(QByteArrayView bytes);

// One line on standard error, prefixed with the program's name.
void printError(const QString &message);

// A file's name, or a standard stream's, and the reason something failed with it.
void printFailure(const QString &name, const QString &reason);

// The standard streams as messages name them.
QString standardInputName();
QString standardOutputName();

} // namespace Console
