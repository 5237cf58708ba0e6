/*
 * Holds the application and main window on the stack while the event loop runs.
 */
#include "ui/program/windowsprogram.h"

#include "ui/main/form1.h"
#include "ui/toolkit/window.h"

#include <QApplication>

int WindowsProgram::run(int &argc, char **argv, const QStringList &files, Started started)
{
    QApplication app(argc, argv);
    started();
    Window::beginStart();
    Window::setApplicationIcon();
    // Declared after app, so destroyed before it, as widgets must be.
    Form1 form1;
    form1.openTextFiles(files);
    form1.show();
    Window::endStartWhenPainted(&form1);
    return app.exec();
}
