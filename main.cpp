#include "cli/commandline.h"
#include "textfile/fileaccess.h"
#include "translations/translations.h"
#include "ui/main/form1.h"
#include "ui/toolkit/window.h"

#include <QApplication>

namespace {

int runWindows(int &argc, char **argv, const QStringList &files)
{
    QApplication app(argc, argv);
    CommandLine::windowsStarted();
    Translations::install();
    Window::setApplicationIcon();
    Form1 form1;
    form1.openTextFiles(files);
    form1.show();
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    // Whether a file is written from the command line or saved from a window, a signal that stops
    // the program leaves no half-written file behind.
    TextFile::cleanUpWhenStopped();
    return CommandLine(argc, argv).run(runWindows);
}
