#include "ui/help/form4.h"

#include "ui/help/helptext.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/textbox.h"
#include "ui/toolkit/twips.h"
#include "ui/toolkit/window.h"

#include <QIcon>
#include <QPalette>
#include <QShortcut>

namespace {

const QString kIcon = QStringLiteral(":/assets/help.ico");

} // namespace

Form4::Form4(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName("Form4");
    setWindowTitle(tr("Murmelot Help"));
    setWindowIcon(QIcon(kIcon));
    Window::setTitleBarButtons(this, Qt::WindowCloseButtonHint);
    Controls::fillBackground(this, Qt::black);
    // The client area, not the frame, goes to the given place; the border stays sizable.
    setGeometry(Twips::rect(2250, 1725, 4680, 3195));
    Window::setClientSize(this, 4680, 3195, Window::Border::Sizable);
    // Closing the help destroys it; the main window makes a new one when asked again.
    setAttribute(Qt::WA_DeleteOnClose);

    Text1 = Controls::place(new TextBox(this), "Text1", 360, 120, 3975, 2535);
    Text1->setAlignment(Qt::AlignHCenter);
    QPalette palette = Text1->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, Qt::white);
    Text1->setPalette(palette);
    Text1->setAccessibleName(tr("Help"));
    // Keys, pastes and drops change nothing, so the caret stays where the reader left it and
    // a screen reader hears of no edit; the caret still moves and selects from the keyboard.
    Text1->setReadOnly(true);
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    redo();

    // An edit that still comes (the program's own, or one made through the accessibility
    // interface) is put back at once. Putting the text back is itself a change; the redo it
    // calls finds the text already restored, which raises no further change, so it stops there.
    connect(Text1, &TextBox::changed, this, &Form4::redo);
    connect(Text1, &TextBox::clicked, this, &Form4::refuseEditing);
    connect(Window::escapeKey(this), &QShortcut::activated, this, &QWidget::close);
}

void Form4::redo()
{
    Text1->setText(helpText());
}

void Form4::refuseEditing()
{
    Text1->setEnabled(false);
    Dialogs::showNotice(this, tr("You can't edit the help text!"));
    Text1->setEnabled(true);
}
