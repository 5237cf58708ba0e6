#include "ui/textfile/form3.h"

#include "cipher/textcodec.h"
#include "ui/toolkit/commandbutton.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/textbox.h"
#include "ui/toolkit/window.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>

namespace {

const QString kCaption = QStringLiteral("Text File Murmelot");
const QString kWaitNotice = QStringLiteral("Please wait while I encode/decode your .txt file. Thank you.");
const QString kEncode = QStringLiteral("Encode");
const QString kDecode = QStringLiteral("Decode");
// Wider than its button, the caption is shown on two lines, as the original's button wrapped it.
const QString kBack = QStringLiteral("Back to Normal\nMessages");
const QString kFileMenu = QStringLiteral("File");
const QString kLoadItem = QStringLiteral("Load");
const QString kSaveItem = QStringLiteral("Save");
const QString kFileFilter = QStringLiteral("Text files (*.txt)|*.txt|Word Documents (*.doc)|*.doc");
const QString kNothingToEncode = QStringLiteral("You don't have any text to encode.");
const QString kNothingToDecode = QStringLiteral("You don't have any text to decode.");
const QString kSavePrompt = QStringLiteral("Enter a name for the new text file.(ie. newtext.txt)");
const QString kReplaceQuestion = QStringLiteral("The file %1 already exists.\nDo you want to replace it?");

constexpr qreal kWaitNoticePoints = 15;

// The local files a drag carries.
QStringList droppedFiles(const QDropEvent *event)
{
    QStringList fileNames;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            fileNames += url.toLocalFile();
    }
    return fileNames;
}

} // namespace

Form3::Form3(QWidget *mainWindow)
    : m_mainWindow(mainWindow)
{
    setObjectName("Form3");
    setWindowTitle(kCaption);
    Window::setTitleBarButtons(this, {});

    QWidget *client = Window::createClientArea(this);

    // Created before the text area, the wait notice lies under it and shows only while the
    // text area is hidden.
    Label1 = Controls::place(Controls::centredLabel(kWaitNotice, client), "Label1", 720, 1320, 3855, 1215);
    Label1->setFont(Window::sansSerifFont(kWaitNoticePoints));
    Controls::setTextColour(Label1, Qt::red);
    txtFile = Controls::place(new TextBox(client, TextBox::ScrollBars::Both), "txtFile", 240, 120, 4935, 3855);
    Command1 = Controls::place(new CommandButton(kEncode, client), "Command1", 240, 4200, 1455, 495);
    Command2 = Controls::place(new CommandButton(kDecode, client), "Command2", 1920, 4200, 1455, 495);
    Command3 = Controls::place(new QPushButton(kBack, client), "Command3", 3600, 4200, 1575, 495);
    setTabOrder(txtFile, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);

    mnuFile = Controls::addMenu(menuBar(), "mnuFile", kFileMenu);
    mnuLoadItem = Controls::addItem(mnuFile, "mnuLoadItem", kLoadItem);
    mnuSaveItem = Controls::addItem(mnuFile, "mnuSaveItem", kSaveItem);

    Window::setClientSize(this, 5400, 4785, Window::Border::Sizable);
    Window::moveTo(this, 1980, 900);

    for (CommandButton *button : {Command1, Command2}) {
        connect(button, &CommandButton::mouseDown, this, &Form3::showWaitNotice);
        button->installEventFilter(this);
    }
    connect(Command1, &QPushButton::clicked, this, &Form3::onCommand1Clicked);
    connect(Command2, &QPushButton::clicked, this, &Form3::onCommand2Clicked);
    connect(Command3, &QPushButton::clicked, this, &Form3::onCommand3Clicked);
    connect(mnuLoadItem, &QAction::triggered, this, &Form3::onMnuLoadItemTriggered);
    connect(mnuSaveItem, &QAction::triggered, this, &Form3::onMnuSaveItemTriggered);

    setAcceptDrops(true);
    txtFile->viewport()->installEventFilter(this);
}

void Form3::closeEvent(QCloseEvent *event)
{
    // Where the desktop still offers a way to close the window, it acts as Back.
    event->ignore();
    onCommand3Clicked();
}

bool Form3::eventFilter(QObject *watched, QEvent *event)
{
    // Files dragged onto the text area are loaded rather than inserted there as their names.
    const QEvent::Type type = event->type();
    if (watched == txtFile->viewport()
        && (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!droppedFiles(drop).isEmpty()) {
            if (type == QEvent::Drop)
                dropEvent(drop);
            else
                drop->acceptProposedAction();
            return true;
        }
    }
    // A press of Encode or Decode that ends without a click (released outside the button, or
    // another mouse button) shows the text area again. A click has run by the time this does.
    if (event->type() == QEvent::MouseButtonRelease && (watched == Command1 || watched == Command2))
        QMetaObject::invokeMethod(this, &Form3::hideWaitNotice, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, event);
}

void Form3::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFiles(event).isEmpty())
        event->acceptProposedAction();
}

void Form3::dropEvent(QDropEvent *event)
{
    const QStringList fileNames = droppedFiles(event);
    if (fileNames.isEmpty())
        return;
    event->acceptProposedAction();
    // Loaded once the drop is over: the source of the drag waits for it to end.
    QMetaObject::invokeMethod(this, [this, fileNames] { loadFiles(fileNames); }, Qt::QueuedConnection);
}

void Form3::loadFiles(const QStringList &fileNames)
{
    if (fileNames.isEmpty())
        return;
    loadFile(fileNames.first());
    if (fileNames.size() > 1) {
        QStringList others;
        for (const QString &fileName : fileNames.sliced(1))
            others += TextFile::displayName(fileName);
        Dialogs::showMessage(this, tr("Only one file can be loaded at a time. These were not loaded:\n%1")
                                       .arg(others.join(u'\n')));
    }
}

void Form3::onCommand1Clicked()
{
    transformText(TextCodec::encodeText, kNothingToEncode);
}

void Form3::onCommand2Clicked()
{
    transformText(TextCodec::decodeText, kNothingToDecode);
}

void Form3::onCommand3Clicked()
{
    hide();
    Window::showModeless(m_mainWindow);
}

void Form3::onMnuLoadItemTriggered()
{
    const QString fileName = Dialogs::openFileName(this, kFileFilter);
    if (!fileName.isEmpty())
        loadFile(fileName);
}

void Form3::loadFile(const QString &fileName)
{
    TextFile::LoadResult loaded = TextFile::load(fileName);
    if (!loaded.error.isEmpty()) {
        Dialogs::showMessage(this, loaded.error);
        return;
    }
    txtFile->setText(loaded.content.text);
    m_encoding = loaded.content.encoding;
}

void Form3::onMnuSaveItemTriggered()
{
    const QString fileName = Dialogs::askText(this, kSavePrompt);
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).isFile() && !Dialogs::askYesNo(this, kReplaceQuestion.arg(TextFile::displayName(fileName))))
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
