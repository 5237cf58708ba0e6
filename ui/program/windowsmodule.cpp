// The windows as a module of their own, which the program loads only when it shows them: a
// command starts without loading the widgets' libraries (see cli/windowsmodule.h).

#include "textfile/fileaccess.h"
#include "ui/program/windowsprogram.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int murmelot_run_windows(int *argc, char **argv, const QStringList *files,
                                                  WindowsProgram::Started started)
{
    // The module holds its own file layer, which the windows save through: its unfinished files
    // are the ones a signal that stops the program must remove.
    TextFile::cleanUpWhenStopped();
    return WindowsProgram::run(*argc, argv, *files, started);
}
