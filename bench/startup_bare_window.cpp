// The least a Qt Widgets program with a menu bar and a text edit does before its window maps:
// what the program's start is measured against (bench_startup).

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
    window.setCentralWidget(new QPlainTextEdit);
    window.show();
    return app.exec();
}
