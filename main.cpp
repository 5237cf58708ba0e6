#include "translations/translations.h"
#include "ui/main/form1.h"
#include "ui/toolkit/window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Translations::install();
    Window::setApplicationIcon();
    Form1 form1;
    form1.show();
    return app.exec();
}
