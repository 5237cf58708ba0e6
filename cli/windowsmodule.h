#pragma once

#include <QStringList>

// The windows, loaded from their module when they are to show. Beside the program in its build
// folder, and in its own library folder once installed, the module holds all that needs the
// widgets, so the command line's commands start without loading any of it.
namespace WindowsModule {

// Called once the windows' application object exists, before any window.
using Started = void (*)();

// Runs the windows, as the module's WindowsProgram::run() does, and gives their exit status; a
// module that cannot be loaded is reported, with the system's reason, and gives the failure
// status.
int run(int &argc, char **argv, const QStringList &files, Started started);

} // namespace WindowsModule
