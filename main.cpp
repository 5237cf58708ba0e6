#include "cli/commandline.h"
#include "textfile/fileaccess.h"
#include "translations/translations.h"

#ifdef MURMELOT_WINDOWS_MODULE
#include "cli/windowsmodule.h"
#else
#include "ui/program/windowsprogram.h"
#endif

namespace {

// The command line's part of the windows' start, once their application object exists.
void windowsStarted()
{
    CommandLine::windowsStarted();
    Translations::install();
}

int runWindows(int &argc, char **argv, const QStringList &files)
{
#ifdef MURMELOT_WINDOWS_MODULE
    return WindowsModule::run(argc, argv, files, windowsStarted);
#else
    return WindowsProgram::run(argc, argv, files, windowsStarted);
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    // Whether a file is written from the command line or saved from a window, a signal that stops
    // the program leaves no half-written file behind.
    TextFile::cleanUpWhenStopped();
    return CommandLine(argc, argv).run(runWindows);
}
