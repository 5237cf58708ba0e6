#include "ui/toolkit/window.h"

#include "ui/toolkit/controls.h"
#include "ui/toolkit/twips.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace Window {

void setTitleBarButtons(QWidget *window, Qt::WindowFlags buttons)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | buttons;
    if (buttons != Qt::WindowFlags())
        flags |= Qt::WindowSystemMenuHint;
    // Qt hides a visible window when its flags change, so it must be shown again afterwards.
    window->setWindowFlags(flags);
}

void setClientSize(QWidget *window, int width, int height, Border border)
{
    QSize size = Twips::size(width, height);
    const auto *mainWindow = qobject_cast<QMainWindow *>(window);
    // isVisibleTo() also holds for a bar whose window is not shown yet, where isVisible() would be
    // false.
    if (QWidget *bar = mainWindow ? mainWindow->menuWidget() : nullptr; bar && bar->isVisibleTo(window)) {
        // A narrow window can wrap the bar onto more rows; a negative answer means the height does
        // not depend on the width.
        const int barHeight = bar->heightForWidth(size.width());
        size.rheight() += barHeight >= 0 ? barHeight : bar->sizeHint().height();
    }
    if (border == Border::Fixed) {
        window->setFixedSize(size);
    } else {
        window->setMinimumSize(size);
        // Lifts the upper limit that an earlier call with a fixed border left behind.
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

namespace {

// The sizes of the program's pictures, and the largest a title bar and a task bar show. The two
// above it are about 330 KB for the display to take for each window, which held up the first
// window's appearance by a few milliseconds: while the program starts its windows carry the
// smaller ones alone.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int kLargestStartSize = 64;

QIcon iconUpTo(int largest)
{
    QIcon made;
    for (int size : kIconSizes) {
        if (size <= largest)
            made.addFile(QStringLiteral(":/assets/icons/murmelot-%1.png").arg(size), QSize(size, size));
    }
    return made;
}

// Made once and shared by every window: each file is looked at as it is added.
const QIcon &fullIcon()
{
    static const QIcon icon = iconUpTo(kIconSizes[std::size(kIconSizes) - 1]);
    return icon;
}

const QIcon &startIcon()
{
    static const QIcon icon = iconUpTo(kLargestStartSize);
    return icon;
}

bool g_starting = false;

// Ends the start once the first window has painted, or in a second at the latest.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
        QTimer::singleShot(1000, this, &FirstPaint::end);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, &FirstPaint::end);
        }
        return false;
    }

private:
    void end()
    {
        endStart();
        deleteLater();
    }
};

} // namespace

QIcon programIcon()
{
    return g_starting ? startIcon() : fullIcon();
}

void setApplicationIcon()
{
    QApplication::setWindowIcon(programIcon());
}

void beginStart()
{
    g_starting = true;
}

void endStartWhenPainted(QWidget *window)
{
    new FirstPaint(window);
}

void endStart()
{
    if (!g_starting)
        return;
    g_starting = false;
    const qint64 started = startIcon().cacheKey();
    if (QApplication::windowIcon().cacheKey() == started)
        setApplicationIcon();
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->windowIcon().cacheKey() == started)
            window->setWindowIcon(fullIcon());
    }
}

void endProgram()
{
    // Hide the windows rather than close them: quit() asks every window to close and gives
    // up when one refuses, and the log window answers a close by hiding.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->hide();
    // Only tells the event loop to end, so control still returns to the caller.
    QCoreApplication::exit(0);
}

QFont sansSerifFont(qreal points, bool italic)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // Pixels keep the size independent of the screen's reported dpi: 8.25 points give 8.25 * 96 /
    // 72 = 11 pixels.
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
