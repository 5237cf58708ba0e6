/*
 * Builds the log window and fills its two lists. Form1 creates it once at start and hands each
 * encoded and decoded pair to appendMessages, whether or not the window shows. The button, Escape
 * and a close request all end in goBack, which hides the window instead of destroying it, so the
 * rows last until the program ends.
 */
#include "ui/log/form2.h"

#include "ui/toolkit/commandbutton.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/listbox.h"
#include "ui/toolkit/window.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

namespace {

QListWidget *newList(QWidget *parent)
{
    auto *list = new QListWidget(parent);
    ListBox::showEntriesOnOneRow(list);
    return list;
}

} // namespace

// mainWindow is kept as the target of goBack and is not passed on as the Qt parent, so something
// else has to own this window: Form1 does, through a unique_ptr.
Form2::Form2(QWidget *mainWindow)
    : m_mainWindow(mainWindow)
{
    setObjectName("Form2");
    setWindowTitle(tr("Encoded/Decoded Messages"));
    setWindowIcon(Window::programIcon());
    Window::setTitleBarButtons(this, {});
    setFont(Window::controlFont());
    Controls::fillBackground(this, Qt::black);

    Label2 = Controls::place(Controls::centredLabel(tr("Decoded Messages"), this), "Label2", 240, 120, 1815, 375);
    List2 = Controls::place(newList(this), "List2", 120, 480, 2055, 1620);
    Label1 = Controls::place(Controls::centredLabel(tr("Encoded Messages"), this), "Label1", 2520, 120, 1815, 375);
    List1 = Controls::place(newList(this), "List1", 2400, 480, 2055, 1620);
    Command1 = Controls::place(new CommandButton(tr("Back to Murmelot"), this), "Command1", 1440, 2400, 1695, 495);
    // In the default text colour the labels would not read on the black background.
    for (QLabel *label : {Label1, Label2})
        Controls::setTextColour(label, Qt::white);
    List2->setAccessibleName(tr("Decoded messages"));
    List1->setAccessibleName(tr("Encoded messages"));

    Window::setClientSize(this, 4680, 3195, Window::Border::Sizable);

    connect(Command1, &QPushButton::clicked, this, &Form2::goBack);
    connect(Window::escapeKey(this), &QShortcut::activated, this, &Form2::goBack);
}

// Both parameters are strings, so swapped arguments would compile unnoticed: Form1::encode passes
// its result first, Form1::decode the typed message first.
void Form2::appendMessages(const QString &encoded, const QString &decoded)
{
    ListBox::append(List1, encoded);
    ListBox::append(List2, decoded);
}

void Form2::closeEvent(QCloseEvent *event)
{
    // Where the desktop still offers a way to close the window, it acts as Back.
    event->ignore();
    goBack();
}

void Form2::goBack()
{
    hide();
    Window::showModeless(m_mainWindow);
}
