#pragma once

#include <QFont>
#include <QIcon>
#include <QtGlobal>

class QMainWindow;
class QMenu;
class QShortcut;
class QWidget;

// How the windows are shaped, placed, shown and ended. Sizes and positions are in twips.
namespace Window {

// The title bar keeps the caption and only the given buttons (any of
// Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint);
// without buttons it has no window menu either.
void setTitleBarButtons(QWidget *window, Qt::WindowFlags buttons);

enum class Border { Fixed, Sizable };

// Sizes the window so that its client area, below the menu bar if it shows one, has the
// given size. A fixed border keeps the user from resizing it; a sizable one lets the window
// grow but not shrink below that size, so that no control is cut off.
void setClientSize(QWidget *window, int width, int height, Border border);

// Moves the window's outer top-left corner to the given place on the screen.
void moveTo(QWidget *window, int left, int top);

// Shows or hides a menu of the menu bar; a hidden menu's items and shortcuts cannot be used.
// The menu bar itself shows only while it has a menu to show.
void setMenuVisible(QMenu *menu, bool visible);

// Gives the window its place on the desktop, hidden, as soon as the event loop runs: it exists
// from then on, but it is not mapped, so it neither flashes on the screen nor shows in task bars
// until it is shown.
void createUnshown(QWidget *window);

// Makes a window visible, modeless, in front of the others and active; a minimised window
// is restored first.
void showModeless(QWidget *window);

// The Escape key while the window is active; connect its activated() to the window's way out.
QShortcut *escapeKey(QWidget *window);

// The program's icon, in every size the desktop may ask for; while the program starts, in the
// sizes a title bar and a task bar show (see beginStart).
QIcon programIcon();

// Gives the application the program's icon, for any window that does not carry its own.
void setApplicationIcon();

// The program's start: from beginStart() the windows made carry the small sizes of its icon,
// which the display takes quickly; once the given first window has painted (or endStart() is
// called), they and the application get every size.
void beginStart();
void endStartWhenPainted(QWidget *window);
void endStart();

// Ends the program at once: every window disappears, none is asked.
void endProgram();

// The windows' sans-serif font at the given size in points (at 96 dpi, like the geometry).
QFont sansSerifFont(qreal points, bool italic = false);

// The font of the windows and their controls unless they say otherwise.
QFont controlFont();

// Gives a main window its client area below the menu bar: black, in the control font.
QWidget *createClientArea(QMainWindow *window);

} // namespace Window
