#include "ui/toolkit/window.h"

#include "ui/toolkit/controls.h"
#include "ui/toolkit/twips.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

namespace Window {

void setTitleBarButtons(QWidget *window, Qt::WindowFlags buttons)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | buttons;
    if (buttons != Qt::WindowFlags())
        flags |= Qt::WindowSystemMenuHint;
    window->setWindowFlags(flags);
}

void setClientSize(QWidget *window, int width, int height, Border border)
{
    QSize size = Twips::size(width, height);
    const auto *mainWindow = qobject_cast<QMainWindow *>(window);
    if (QWidget *bar = mainWindow ? mainWindow->menuWidget() : nullptr; bar && bar->isVisibleTo(window)) {
        const int barHeight = bar->heightForWidth(size.width());
        size.rheight() += barHeight >= 0 ? barHeight : bar->sizeHint().height();
    }
    if (border == Border::Fixed) {
        window->setFixedSize(size);
    } else {
        window->setMinimumSize(size);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->resize(size);
    }
}

void moveTo(QWidget *window, int left, int top)
{
    window->move(Twips::point(left, top));
}

void setMenuVisible(QMenu *menu, bool visible)
{
    QAction *menuAction = menu->menuAction();
    menuAction->setVisible(visible);
    const auto owners = menuAction->associatedObjects();
    for (QObject *owner : owners) {
        if (auto *bar = qobject_cast<QMenuBar *>(owner)) {
            const auto menus = bar->actions();
            bar->setVisible(std::any_of(menus.begin(), menus.end(), [](const QAction *m) { return m->isVisible(); }));
        }
    }
}

void createUnshown(QWidget *window)
{
    // Once the event loop runs: made at once, the window would hold up the one that shows first.
    QTimer::singleShot(0, window, [window] {
        window->ensurePolished();
        window->winId();
    });
}

void showModeless(QWidget *window)
{
    // Shown while minimised, a window stays minimised and nothing appears on the screen.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

QShortcut *escapeKey(QWidget *window)
{
    return new QShortcut(QKeySequence(Qt::Key_Escape), window);
}

QIcon programIcon()
{
    // Made once and shared by every window: each file is looked at as it is added.
    static const QIcon icon = [] {
        QIcon made;
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            made.addFile(QStringLiteral(":/assets/icons/murmelot-%1.png").arg(size), QSize(size, size));
        return made;
    }();
    return icon;
}

void setApplicationIcon()
{
    QApplication::setWindowIcon(programIcon());
}

void endProgram()
{
    // Hide the windows rather than close them: quit() asks every window to close and gives
    // up when one refuses, and the log window answers a close by hiding.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->hide();
    QCoreApplication::exit(0);
}

QFont sansSerifFont(qreal points, bool italic)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qRound(points * 96 / 72));
    font.setItalic(italic);
    return font;
}

QFont controlFont()
{
    // The size of the classic desktop's MS Sans Serif 8.25 pt, which the geometry was laid out for.
    return sansSerifFont(8.25);
}

QWidget *createClientArea(QMainWindow *window)
{
    auto *client = new QWidget(window);
    window->setCentralWidget(client);
    client->setFont(controlFont());
    Controls::fillBackground(client, Qt::black);
    return client;
}

} // namespace Window
