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

// Fills the widget with the colour behind its controls. The colour is painted rather than
// put into the widget's palette, which every control on it would inherit: scroll bars and
// buttons keep the desktop's own colours, and stay readable in light and dark palettes.
void fillBackground(QWidget *widget, const QColor &colour);

// The colour of a label's text.
void setTextColour(QLabel *label, const QColor &colour);

// A named menu at the end of the menu bar, and a named item at the end of a menu. An
// ampersand in the text marks the mnemonic letter.
QMenu *addMenu(QMenuBar *bar, const char *name, const QString &title);
QAction *addItem(QMenu *menu, const char *name, const QString &text);

// A label whose text is centred and wrapped at word boundaries, on a transparent background.
QLabel *centredLabel(const QString &text, QWidget *parent);

// Keeps `notice` hidden while `cover`, which lies over it, is shown, and shows it while the
// cover is hidden. It looks the same as a notice that shows through, but a screen reader
// announces only what can be seen.
void showOnlyWhileHidden(QWidget *notice, QWidget *cover);

} // namespace Controls
