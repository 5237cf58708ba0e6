#include "ui/textfile/form3.h"

#include "cipher/textcodec.h"
#include "ui/captions.h"
#include "ui/toolkit/commandbutton.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/largetextbox.h"
#include "ui/toolkit/window.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace {

constexpr qreal kWaitNoticePoints = 15;

} // namespace

Form3::Form3(QWidget *mainWindow)
    : m_mainWindow(mainWindow)
{
    setObjectName("Form3");
    setWindowTitle(tr("Text File Murmelot"));
    Window::setTitleBarButtons(this, {});

    QWidget *client = Window::createClientArea(this);

    // Created before the text area, the wait notice lies under it and shows only while the
    // text area is hidden.
    Label1 = Controls::place(Controls::centredLabel(tr("Please wait while I encode/decode your .txt file. Thank you."), client), "Label1", 720, 1320, 3855, 1215);
    Label1->setFont(Window::sansSerifFont(kWaitNoticePoints));
    Controls::setTextColour(Label1, Qt::red);
    txtFile = Controls::place(new LargeTextBox(client), "txtFile", 240, 120, 4935, 3855);
    Command1 = Controls::place(new CommandButton(Captions::encode(), client), "Command1", 240, 4200, 1455, 495);
    Command2 = Controls::place(new CommandButton(Captions::decode(), client), "Command2", 1920, 4200, 1455, 495);
    // Wider than its button, the caption is shown on two lines.
    Command3 = Controls::place(new QPushButton(tr("Back to Normal\nMessages"), client), "Command3", 3600, 4200, 1575, 495);
    setTabOrder(txtFile, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);

    mnuFile = Controls::addMenu(menuBar(), "mnuFile", Captions::fileMenu());
    mnuLoadItem = Controls::addItem(mnuFile, "mnuLoadItem", tr("Load"));
    mnuSaveItem = Controls::addItem(mnuFile, "mnuSaveItem", tr("Save"));

    Window::setClientSize(this, 5400, 4785, Window::Border::Sizable);
    Window::moveTo(this, 1980, 900);

    for (CommandButton *button : {Command1, Command2}) {
        connect(button, &CommandButton::mouseDown, this, &Form3::showWaitNotice);
        button->installEventFilter(this);
    }
    connect(Command1, &QPushButton::clicked, this, &Form3::encode);
    connect(Command2, &QPushButton::clicked, this, &Form3::decode);
    connect(Command3, &QPushButton::clicked, this, &Form3::goBack);
    connect(mnuLoadItem, &QAction::triggered, this, &Form3::load);
    connect(mnuSaveItem, &QAction::triggered, this, &Form3::save);
}

void Form3::closeEvent(QCloseEvent *event)
{
    // Where the desktop still offers a way to close the window, it acts as Back.
    event->ignore();
    goBack();
}

bool Form3::eventFilter(QObject *watched, QEvent *event)
{
    // A press of Encode or Decode that ends without a click (released outside the button, or
    // another mouse button) shows the text area again. A click has run by the time this does.
    if (event->type() == QEvent::MouseButtonRelease && (watched == Command1 || watched == Command2))
        QMetaObject::invokeMethod(this, &Form3::hideWaitNotice, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, event);
}

void Form3::encode()
{
    transformText(TextCodec::encodeText, tr("You don't have any text to encode."));
}

void Form3::decode()
{
    transformText(TextCodec::decodeText, tr("You don't have any text to decode."));
}

void Form3::goBack()
{
    hide();
    Window::showModeless(m_mainWindow);
}

void Form3::load()
{
    const QString fileName =
        Dialogs::openFileName(this, tr("Text files (*.txt)|*.txt|Word Documents (*.doc)|*.doc"));
    if (fileName.isEmpty())
        return;
    TextFile::LoadResult loaded = TextFile::load(fileName);
    if (!loaded.error.isEmpty()) {
        Dialogs::showMessage(this, loaded.error);
        return;
    }
    txtFile->setText(loaded.content.text);
    m_encoding = loaded.content.encoding;
}

void Form3::save()
{
    const QString fileName = Dialogs::askText(this, tr("Enter a name for the new text file.(ie. newtext.txt)"));
    if (fileName.isEmpty())
        return;
    const QString replaceQuestion =
        tr("The file %1 already exists.\nDo you want to replace it?").arg(TextFile::displayName(fileName));
    if (QFileInfo(fileName).isFile() && !Dialogs::askYesNo(this, replaceQuestion))
        return;
    const QString error = TextFile::save(fileName, txtFile->text(), m_encoding);
    if (!error.isEmpty())
        Dialogs::showMessage(this, error);
}

void Form3::transformText(QString (*codec)(const QString &), const QString &emptyTextMessage)
{
    const QString text = txtFile->text();
    if (text.isEmpty()) {
        hideWaitNotice();
        Dialogs::showMessage(this, emptyTextMessage);
        return;
    }
    // A click from the keyboard comes without a mouse press, so the notice may not show yet.
    showWaitNotice();
    txtFile->setText(codec(text));
    hideWaitNotice();
}

void Form3::showWaitNotice()
{
    if (txtFile->isHidden()) // already painted by the mouse press
        return;
    txtFile->hide();
    // The work that follows holds up the event loop, so the notice is painted at once.
    centralWidget()->repaint(txtFile->geometry());
}

void Form3::hideWaitNotice()
{
    txtFile->show();
}
