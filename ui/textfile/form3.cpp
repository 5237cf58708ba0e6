#include "ui/textfile/form3.h"

#include "cipher/textcodec.h"
#include "textfile/fileaccess.h"
#include "ui/captions.h"
#include "ui/textfile/filemessages.h"
#include "ui/toolkit/commandbutton.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/largetextbox.h"
#include "ui/toolkit/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>

namespace {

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
    setWindowTitle(tr("Text File Murmelot"));
    setWindowIcon(Window::programIcon());
    Window::setTitleBarButtons(this, {});

    createControls();
    createMenus();
    Window::setClientSize(this, 5400, 4785, Window::Border::Sizable);
    Window::moveTo(this, 1980, 900);

    setAcceptDrops(true);
    txtFile->viewport()->installEventFilter(this);
}

void Form3::createControls()
{
    QWidget *client = Window::createClientArea(this);

    // Created before the text area, the wait notice lies under it and shows only while the
    // text area is hidden.
    Label1 = Controls::place(
        Controls::centredLabel(tr("Please wait while I encode/decode your .txt file. Thank you."), client), "Label1",
        720, 1320, 3855, 1215);
    Label1->setFont(Window::sansSerifFont(kWaitNoticePoints));
    Controls::setTextColour(Label1, Qt::red);
    txtFile = Controls::place(new LargeTextBox(client), "txtFile", 240, 120, 4935, 3855);
    txtFile->setAccessibleName(tr("Text file"));
    Controls::showOnlyWhileHidden(Label1, txtFile);
    Command1 = Controls::place(new CommandButton(Captions::encode(), client), "Command1", 240, 4200, 1455, 495);
    Command2 = Controls::place(new CommandButton(Captions::decode(), client), "Command2", 1920, 4200, 1455, 495);
    Command3 =
        Controls::place(new CommandButton(tr("Back to Normal Messages"), client), "Command3", 3600, 4200, 1575, 495);
    // Wider than its button, the caption is shown on two lines.
    Command3->setWordWrap(true);
    setTabOrder(txtFile, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);

    for (CommandButton *button : {Command1, Command2}) {
        connect(button, &CommandButton::mouseDown, this, &Form3::showWaitNotice);
        button->installEventFilter(this);
    }
    connect(Command1, &QPushButton::clicked, this, &Form3::encode);
    connect(Command2, &QPushButton::clicked, this, &Form3::decode);
    connect(Command3, &QPushButton::clicked, this, &Form3::goBack);
    connect(Window::escapeKey(this), &QShortcut::activated, this, &Form3::goBack);
}

void Form3::createMenus()
{
    mnuFile = Controls::addMenu(menuBar(), "mnuFile", Captions::fileMenu());
    mnuLoadItem = Controls::addItem(mnuFile, "mnuLoadItem", tr("&Load"));
    mnuSaveItem = Controls::addItem(mnuFile, "mnuSaveItem", tr("&Save"));

    // Their dialogs open once the item's activation has returned, so a screen reader or other
    // program that chose the item is not held until the dialog closes.
    connect(mnuLoadItem, &QAction::triggered, this, &Form3::load, Qt::QueuedConnection);
    connect(mnuSaveItem, &QAction::triggered, this, &Form3::save, Qt::QueuedConnection);
}

void Form3::closeEvent(QCloseEvent *event)
{
    // Where the desktop still offers a way to close the window, it acts as Back.
    event->ignore();
    goBack();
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
    if (type == QEvent::MouseButtonRelease && (watched == Command1 || watched == Command2))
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
    QMetaObject::invokeMethod(
        this, [this, fileNames] { loadFiles(fileNames); }, Qt::QueuedConnection);
}

void Form3::loadFiles(const QStringList &fileNames)
{
    if (fileNames.isEmpty())
        return;
    loadFile(fileNames.first());
    if (fileNames.size() > 1) {
        QStringList others;
        for (const QString &fileName : fileNames.sliced(1))
            others += FileMessages::displayName(fileName);
        Dialogs::showNotice(
            this, tr("Only one file can be loaded at a time. These were not loaded:\n%1").arg(others.join(u'\n')));
    }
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
    const QString fileName = Dialogs::openFileName(this, tr("Text files (*.txt)|*.txt|Word Documents (*.doc)|*.doc"));
    if (!fileName.isEmpty())
        loadFile(fileName);
}

void Form3::loadFile(const QString &fileName)
{
    // As the desktop's Open dialog left its folder the current one, a name saved without a
    // folder goes where the loaded file came from.
    m_folder = QFileInfo(fileName).absolutePath();
    TextFile::LoadResult loaded;
    whileBusy([&] {
        loaded = TextFile::load(fileName);
        if (!loaded.error)
            txtFile->setText(loaded.content.text);
    });
    if (loaded.error) {
        Dialogs::showFailure(this, FileMessages::text(*loaded.error));
        return;
    }
    m_encoding = loaded.content.encoding;
}

void Form3::save()
{
    // The user sees where a name without a folder goes, which is never the folder the
    // program happened to be started in.
    const QString folder = m_folder.isEmpty() ? Dialogs::documentsFolder() : m_folder;
    const QString answer =
        Dialogs::askText(this, tr("Enter a name for the new text file.(ie. newtext.txt)"),
                         tr("A name without a folder is saved in %1").arg(QDir::toNativeSeparators(folder)));
    if (answer.isEmpty())
        return;
    const QString fileName = QDir(folder).absoluteFilePath(answer);
    // A folder, device, pipe or socket is never replaced, so there is nothing to ask.
    if (const std::optional<TextFile::FileError> refusal = TextFile::saveRefusal(fileName)) {
        Dialogs::showFailure(this, FileMessages::text(*refusal));
        return;
    }
    const QString replaceQuestion =
        tr("The file %1 already exists.\nDo you want to replace it?").arg(FileMessages::displayName(fileName));
    // Any name in use is asked about, a link that leads nowhere included.
    const QFileInfo existing(fileName);
    if ((existing.exists() || existing.isSymLink()) && !Dialogs::askYesNo(this, replaceQuestion))
        return;
    std::optional<TextFile::FileError> error;
    whileBusy([&] { error = TextFile::save(fileName, txtFile->text(), m_encoding); });
    if (error)
        Dialogs::showFailure(this, FileMessages::text(*error));
}

void Form3::transformText(QString (*codec)(const QString &), const QString &emptyTextMessage)
{
    const QString text = txtFile->text();
    if (text.isEmpty()) {
        hideWaitNotice();
        // Told once the click has returned, as the menu items' dialogs are.
        QMetaObject::invokeMethod(
            this, [this, emptyTextMessage] { Dialogs::showNotice(this, emptyTextMessage); }, Qt::QueuedConnection);
        return;
    }
    whileBusy([&] { txtFile->setText(codec(text)); });
}

// Runs a step that holds up the event loop with the wait notice and the busy cursor shown.
// Messages come after it, so that they do not show the busy cursor.
void Form3::whileBusy(const std::function<void()> &step)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A click from the keyboard comes without a mouse press, so the notice may not show yet.
    showWaitNotice();
    const auto done = qScopeGuard([this] {
        hideWaitNotice();
        QApplication::restoreOverrideCursor();
    });
    step();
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
