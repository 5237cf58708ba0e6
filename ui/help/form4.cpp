#include "ui/help/form4.h"

#include "ui/help/helptext.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/textbox.h"
#include "ui/toolkit/twips.h"
#include "ui/toolkit/window.h"

#include <QIcon>
#include <QPalette>

namespace {

const QString kCaption = QStringLiteral("Murmelot Help");
const QString kIcon = QStringLiteral(":/assets/help.ico");
const QString kNoEditingMessage = QStringLiteral("You can't edit the help text!");

} // namespace

Form4::Form4(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName("Form4");
    setWindowTitle(kCaption);
    setWindowIcon(QIcon(kIcon));
    Window::setTitleBarButtons(this, Qt::WindowCloseButtonHint);
    Controls::setColours(this, Qt::black, Qt::white);
    // The client area, not the frame, goes to the given place; the border stays sizable.
    setGeometry(Twips::rect(2250, 1725, 4680, 3195));
    // Closing the help destroys it; the main window makes a new one when asked again.
    setAttribute(Qt::WA_DeleteOnClose);

    Text1 = Controls::place(new TextBox(this), "Text1", 360, 120, 3975, 2535);
    Text1->setAlignment(Qt::AlignHCenter);
    QPalette palette = Text1->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, Qt::white);
    Text1->setPalette(palette);
    redo(HelpText);

    connect(Text1, &TextBox::changed, this, &Form4::onText1Changed);
    connect(Text1, &TextBox::clicked, this, &Form4::onText1Clicked);
}

void Form4::redo([[maybe_unused]] const QString &helpstuff)
{
    Text1->setText(HelpText);
}

// Every edit is put back at once. Putting the text back is itself a change; the redo it
// calls finds the text already restored, which raises no further change, so it stops there.
void Form4::onText1Changed()
{
    redo(Text1->text());
}

void Form4::onText1Clicked()
{
    Text1->setEnabled(false);
    Dialogs::showMessage(this, kNoEditingMessage);
    Text1->setEnabled(true);
}
