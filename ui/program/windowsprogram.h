#pragma once

#include <QStringList>

// The program with its windows: the application, the main window, given the files named on the
// command line to open, and the event loop until the user ends the program; gives the exit status.
namespace WindowsProgram {

// Called once the application object exists, before any window: the command line's part of the
// start (its held messages, the user's language).
using Started = void (*)();

int run(int &argc, char **argv, const QStringList &files, Started started);

} // namespace WindowsProgram
