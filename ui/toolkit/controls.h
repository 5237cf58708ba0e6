#pragma once

#include "ui/toolkit/twips.h"

#include <QLabel>
#include <QLatin1StringView>

class QAction;
class QMenu;
class QMenuBar;

// Creating the controls of a window: each gets its name and its place in twips.
namespace Controls {

template <typename Control>
Control *place(Control *control, const char *name, int left, int top, int width, int height)
{
    control->setObjectName(QLatin1StringView(name));
    control->setGeometry(Twips::rect(left, top, width, height));
    return control;
}

// Fills the widget with the background colour; its text and its labels' text take the
// foreground colour.
void setColours(QWidget *widget, const QColor &background, const QColor &foreground);

// The colour of a label's text.
void setTextColour(QWidget *widget, const QColor &colour);

// A named menu at the end of the menu bar, and a named item at the end of a menu.
QMenu *addMenu(QMenuBar *bar, const char *name, const QString &title);
QAction *addItem(QMenu *menu, const char *name, const QString &text);

// A label whose text is centred and wrapped at word boundaries, on a transparent background.
QLabel *centredLabel(const QString &text, QWidget *parent);

} // namespace Controls
