/*
 * Drives the text file window through its menus, buttons, dialogs, keys and drops, then checks the
 * text box, the files on disk and what the message boxes showed. Each test gets a new Form3 beside
 * a hidden stand-alone main window, and works in a temporary folder that is also the current one
 * and is emptied afterwards. A dialog's answer is set up as a DialogAnswer before the action that
 * opens the dialog, because the dialog opens only after that action has returned; the test then
 * waits for answered(). What a dialog showed is copied out by its callback and compared once it is
 * gone. Expected cipher text comes from TextCodec itself, so the window is under test here and not
 * the cipher.
 */
#include "cipher/textcodec.h"
#include "tests/files.h"
#include "tests/ordinaryuser.h"
#include "tests/ui/intro.h"
#include "tests/ui/menu.h"
#include "ui/main/form1.h"
#include "ui/textfile/form3.h"
#include "ui/toolkit/largetextbox.h"

#include "dialoganswer.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

const QString kTitle = QStringLiteral("The Murmelot");
// The first line of the prompt's label only. The label goes on with a line that names the folder
// for a bare name, which nameWithoutFolderGoesWhereThePromptSays checks in full.
const QString kSavePrompt = QStringLiteral("Enter a name for the new text file.(ie. newtext.txt)");
// The start of the message; the line after it names the file and the limit.
const QString kTooLarge = QStringLiteral("The specified file is too large.");
// The order counts: the dialog must offer them in this order, and the Word filter is reached by
// one press of Down from the first and compared as entry 1.
const QStringList kNameFilters = {QStringLiteral("Text files (*.txt)"), QStringLiteral("Word Documents (*.doc)"),
                                  QStringLiteral("All files (*)")};

// Gives the 256 bytes 0x00 to 0xFF in rising order. The LF (0x0A) comes before the CR (0x0D), and
// the CR is followed by 0x0E, so both stand alone as line breaks.
QByteArray allByteValues()
{
    QByteArray bytes;
    // The counter is an int since an 8-bit one could not reach 256, and the loop would not end.
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return bytes;
}

// Looks only at the rows directly under the view's root, which in the Open dialog are the entries
// of the folder on display. The name must match exactly, case included.
bool listsFile(const QAbstractItemView *view, const QString &name)
{
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        if (model->index(row, 0, view->rootIndex()).data().toString() == name)
            return true;
    return false;
}

// Types the file's name into the Open dialog, opened at its folder, and presses Open, as a
// user would: once the folder listing, read in the background, shows the file.
void typeFileName(QFileDialog *dialog, const QString &fileName)
{
    // These are the object names inside Qt's own file dialog. A native dialog of the desktop has
    // no such children, so the check below would fail with it.
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    auto *view = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
    // A failed QVERIFY in a helper marks the test as failed but returns from the helper alone; the
    // caller runs on. The same holds for the other helpers here.
    QVERIFY(edit && buttons && view);
    QPushButton *open = buttons->button(QDialogButtonBox::Open);
    QVERIFY(open);
    const QFileInfo file(fileName);
    // With the folder set first, the bare file name typed below is taken relative to it.
    dialog->setDirectory(file.absolutePath());
    QTRY_VERIFY(listsFile(view, file.fileName()));
    QTest::keyClicks(edit, file.fileName());
    // A completion popup takes the input while it is open. Escape goes to the popup itself, since
    // in the dialog it would cancel the whole choice.
    if (QCompleter *completer = edit->completer(); completer && completer->popup()->isVisible())
        QTest::keyClick(completer->popup(), Qt::Key_Escape);
    // The button is enabled once the dialog has taken in the typed name, so the click waits for
    // that; a click on a disabled button does nothing.
    QTRY_VERIFY(open->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);
}

// Types after whatever the field already holds, so it counts on the prompt starting empty, which
// saveWithoutANameWritesNothing checks. An empty answer types nothing and just accepts the dialog
// with Return.
void typeAnswer(QInputDialog *dialog, const QString &answer)
{
    auto *edit = dialog->findChild<QLineEdit *>();
    QVERIFY(edit);
    QTest::keyClicks(edit, answer);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Fails the test when the box does not offer the button, where button() gives null.
void clickButton(QMessageBox *box, QMessageBox::StandardButton which)
{
    QAbstractButton *button = box->button(which);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// What a message box showed before the test pressed its button.
struct Shown
{
    QString caption;
    QString text;
    // Filled by appending, so one Shown serves one message box; a second box would add its buttons
    // to the first one's.
    QList<QMessageBox::StandardButton> buttons;
    // Whether an override cursor was still set while the box was open. The program must drop its
    // wait cursor before it asks or tells the user something.
    bool busyCursor = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Makes the callback for a DialogAnswer. It keeps the bare pointer, so the Shown must outlive the
// answer: the tests declare it first, which has it destroyed last. All is noted before the press,
// since the press closes the box.
std::function<void(QMessageBox *)> noteAndPress(Shown *shown, QMessageBox::StandardButton which)
{
    return [shown, which](QMessageBox *box) {
        shown->caption = box->windowTitle();
        shown->text = box->text();
        shown->icon = box->icon();
        for (QAbstractButton *button : box->buttons())
            shown->buttons += box->standardButton(button);
        shown->busyCursor = QApplication::overrideCursor() != nullptr;
        clickButton(box, which);
    };
}

// Red pixels of the notice's text, as last drawn on the screen, within the given window area.
int redPixels(QWidget *window, const QRect &area)
{
    // Takes the pixels from the screen rather than having the widget draw itself anew, so a notice
    // that was made visible but not yet painted counts as absent.
    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    // The area is in logical pixels and the image in device pixels: at a ratio of 2, logical x 10
    // is image column 20.
    const qreal ratio = image.devicePixelRatio();
    int count = 0;
    for (int y = int(area.top() * ratio); y <= int(area.bottom() * ratio); ++y) {
        for (int x = int(area.left() * ratio); x <= int(area.right() * ratio); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Adds 1 for a strongly red pixel and 0 otherwise. (200, 40, 40) counts; black fails
            // the red test and white fails the green one.
            count += c.red() > 150 && c.green() < 80 && c.blue() < 80;
        }
    }
    return count;
}

// The next control that the Tab key moves the focus to, skipping the text box's own parts.
QWidget *nextTabStop(QWidget *control)
{
    // The focus chain is a ring, so the walk ends at the control itself when nothing else takes
    // Tab, and the result is not null.
    QWidget *next = control->nextInFocusChain();
    // The policy is tested as a bit, because StrongFocus and WheelFocus contain TabFocus too,
    // while ClickFocus does not.
    while (next != control && (!(next->focusPolicy() & Qt::TabFocus) || control->isAncestorOf(next)))
        next = next->nextInFocusChain();
    return next;
}

// Drags the data onto the middle of the widget and drops it there, as the window system does.
// Gives whether the drop was taken.
bool dragAndDrop(QWidget *target, const QMimeData &data)
{
    // The position is in the target's own coordinates, as both events expect.
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so the answer can be read from the event right after. Qt also
    // offers a drag enter to the target's parents until one takes it, so the window can accept
    // what is dragged onto one of its buttons.
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the test of the same name, which then runs once for each row. load and save are
// ordinary private methods, so that they are not taken for tests.
class Form3Test : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test.
    void initTestCase();
    // Runs before each test, and before each row of a test with data.
    void init();
    // Runs after each test or row, also when it failed, so what one leaves behind does not reach
    // the next.
    void cleanup();

    void controlsAreInPlace();
    void loadShowsTheFileThroughTheOpenDialog();
    void loadThroughWordDocumentsFilter();
    void cancelledLoadChangesNothing();
    void failedLoadKeepsTheText_data();
    void failedLoadKeepsTheText();
    void loadAndSaveKeepEveryByte();
    void typedTextIsSavedAsUtf8();
    void nulBytesAndEveryLineBreakSurvive();
    void editsAfterLoadAreUsed();
    void saveWithoutANameWritesNothing_data();
    void saveWithoutANameWritesNothing();
    void saveAsksBeforeReplacingAFile_data();
    void saveAsksBeforeReplacingAFile();
    void failedSaveNamesTheFileAndTheReason_data();
    void failedSaveNamesTheFileAndTheReason();
    void saveKeepsAReadOnlyFile();
    void encodeAndDecodeWorkOnTheCurrentText_data();
    void encodeAndDecodeWorkOnTheCurrentText();
    void emptyTextGetsAMessage_data();
    void emptyTextGetsAMessage();
    void dialogsOpenAfterTheActivationReturns_data();
    void dialogsOpenAfterTheActivationReturns();
    void waitNoticeIsPaintedBeforeTheWork_data();
    void waitNoticeIsPaintedBeforeTheWork();
    void loadShowsThatTheProgramIsBusy();
    void pressWithoutClickShowsTheTextAgain_data();
    void pressWithoutClickShowsTheTextAgain();
    void backShowsTheMainWindow_data();
    void backShowsTheMainWindow();
    void mainWindowKeepsOneTextFileWindow();
    void droppedFilesAreLoaded_data();
    void droppedFilesAreLoaded();
    void draggedTextIsNoFile();
    void filesNamedOnTheCommandLineOpenAfterTheIntro();
    void nameWithoutFolderGoesWhereThePromptSays_data();
    void nameWithoutFolderGoesWhereThePromptSays();
    void replaceQuestionAnswersNoByDefault_data();
    void replaceQuestionAnswersNoByDefault();

private:
    // Puts a file into the text box by way of File > Load. The file must exist, since the Open
    // dialog's listing is waited for.
    void load(const QString &fileName);
    // Saves by way of File > Save and expects no message, so the name must not be in use yet.
    void save(const QString &fileName);

    // One folder for the whole run; cleanup removes the files in it, not the folder.
    QTemporaryDir m_dir;
    // The home folder, whose documents folder takes a name saved without a folder.
    QTemporaryDir m_home;
    // A plain widget in the place of the main window, hidden until Form3 shows it. As QPointers,
    // this and m_form3 turn null when their widget is destroyed, so cleanup may delete them
    // whichever went first.
    QPointer<QWidget> m_mainWindow;
    QPointer<Form3> m_form3;
    // These five belong to m_form3 and die with it. init looks them up again for each test, so
    // they are valid from there until cleanup.
    LargeTextBox *txtFile = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
};

void Form3Test::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qunsetenv("XDG_CONFIG_HOME");
}

void Form3Test::init()
{
    QVERIFY(m_dir.isValid());
    // A relative name used by mistake would thus land in m_dir, where a test can notice it and
    // cleanup removes it.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    m_mainWindow = new QWidget;
    m_form3 = new Form3(m_mainWindow);
    txtFile = m_form3->findChild<LargeTextBox *>(QStringLiteral("txtFile"));
    Label1 = m_form3->findChild<QLabel *>(QStringLiteral("Label1"));
    Command1 = m_form3->findChild<QPushButton *>(QStringLiteral("Command1"));
    Command2 = m_form3->findChild<QPushButton *>(QStringLiteral("Command2"));
    Command3 = m_form3->findChild<QPushButton *>(QStringLiteral("Command3"));
    QVERIFY(txtFile && Label1 && Command1 && Command2 && Command3);
    m_form3->show();
    // Tests that count pixels on the screen or click need a window that is really shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_form3));
}

// QDir::System adds what QDir::Files leaves out, named pipes and links that lead nowhere, which
// some tests create. Removing a link removes the link and not its target. Folders are not listed,
// so a test that makes one here removes it itself.
void Form3Test::cleanup()
{
    delete m_form3;
    delete m_mainWindow;
    for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files | QDir::System))
        QFile::remove(m_dir.filePath(name));
}

// The answer is in place before the menu item is chosen and lives until the end of the method, as
// do the references it holds. Callers look at the text right after this returns, so the load has
// to be finished once the dialog counts as answered.
void Form3Test::load(const QString &fileName)
{
    DialogAnswer<QFileDialog> open([&](QFileDialog *dialog) { typeFileName(dialog, fileName); });
    chooseMenuItem(m_form3, "mnuFile", "mnuLoadItem");
    QTRY_VERIFY(open.answered());
}

void Form3Test::save(const QString &fileName)
{
    DialogAnswer<QInputDialog> prompt([&](QInputDialog *dialog) { typeAnswer(dialog, fileName); });
    // Closes a message box that should not have come, so that it cannot block the test, and lets
    // the check below report it.
    DialogAnswer<QMessageBox> unexpected([](QMessageBox *box) { box->close(); });
    chooseMenuItem(m_form3, "mnuFile", "mnuSaveItem");
    QTRY_VERIFY(prompt.answered());
    QVERIFY2(!unexpected.answered(), "Save showed a message");
}

// Checks what the user meets on opening the window: captions, title bar, stacking, tab order and
// menu.
void Form3Test::controlsAreInPlace()
{
    QCOMPARE(m_form3->objectName(), QStringLiteral("Form3"));
    QCOMPARE(m_form3->windowTitle(), QStringLiteral("Text File Murmelot"));
    // No control box: the window is left through its Back button.
    const Qt::WindowFlags flags = m_form3->windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));

    QCOMPARE(Label1->text(), QStringLiteral("Please wait while I encode/decode your .txt file. Thank you."));
    QCOMPARE(Command1->text(), QStringLiteral("Encode"));
    QCOMPARE(Command2->text(), QStringLiteral("Decode"));
    // Wrapped onto two lines, since it is wider than its button.
    QCOMPARE(Command3->text(), QStringLiteral("Back to Normal Messages"));
    // The hint gives the width that the caption needs, which would exceed the button if the
    // caption stood on one line.
    QVERIFY(Command3->sizeHint().width() <= Command3->width());
    QCOMPARE(txtFile->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(txtFile->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!txtFile->isReadOnly());
    QVERIFY(txtFile->text().isEmpty());

    // The wait notice lies entirely under the text area and is seen only when it is hidden.
    QVERIFY(txtFile->geometry().contains(Label1->geometry()));
    // Among siblings, a later child is drawn over an earlier one, so the lower index means that
    // the label lies underneath.
    QVERIFY(Label1->parentWidget()->children().indexOf(Label1) < Label1->parentWidget()->children().indexOf(txtFile));
    // The label's geometry is relative to its parent; adding the parent's place in the window
    // gives window coordinates. No red pixel there means that the text area covers the notice.
    QCOMPARE(redPixels(m_form3, Label1->geometry().translated(Label1->parentWidget()->pos())), 0);

    QCOMPARE(nextTabStop(txtFile), Command1);
    QCOMPARE(nextTabStop(Command1), Command2);
    QCOMPARE(nextTabStop(Command2), Command3);

    auto *mnuFile = m_form3->findChild<QMenu *>(QStringLiteral("mnuFile"));
    QVERIFY(mnuFile);
    QCOMPARE(mnuFile->title(), QStringLiteral("&File"));
    const QList<QAction *> items = mnuFile->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->objectName(), QStringLiteral("mnuLoadItem"));
    QCOMPARE(items[0]->text(), QStringLiteral("&Load"));
    QCOMPARE(items[1]->objectName(), QStringLiteral("mnuSaveItem"));
    QCOMPARE(items[1]->text(), QStringLiteral("&Save"));
    // The & marks in the captions work only within the menu; no key combination sets off Load or
    // Save directly.
    QVERIFY(items[0]->shortcut().isEmpty() && items[1]->shortcut().isEmpty());

    // The controls keep their places when the window is resized.
    const QRect place = txtFile->geometry();
    m_form3->resize(m_form3->width() + 200, m_form3->height() + 100);
    QTRY_COMPARE(txtFile->geometry(), place);
}

// How files become text is the file layer's (textfile_test); here, that Load offers the text
// files, reads the chosen one and shows its text.
void Form3Test::loadShowsTheFileThroughTheOpenDialog()
{
    const QString fileName = m_dir.filePath(QStringLiteral("letter.txt"));
    // 0xE9 before a CR is not valid UTF-8, so the file has to be read in a single-byte encoding to
    // give é. The lone CR becomes CR LF, and the last line, which has no end, gets one.
    writeFile(fileName, "caf\xE9\rtwo");
    // Some earlier text, to see that loading replaces it and does not add to it.
    txtFile->setText(QStringLiteral("before"));

    QStringList nameFilters;
    DialogAnswer<QFileDialog> open([&](QFileDialog *dialog) {
        nameFilters = dialog->nameFilters();
        typeFileName(dialog, fileName);
    });
    chooseMenuItem(m_form3, "mnuFile", "mnuLoadItem");
    QTRY_VERIFY(open.answered());
    QCOMPARE(nameFilters, kNameFilters);
    QCOMPARE(txtFile->text(), QStringLiteral(u"caf\u00E9\r\ntwo\r\n"));
}

void Form3Test::loadThroughWordDocumentsFilter()
{
    const QString fileName = m_dir.filePath(QStringLiteral("report.doc"));
    // The lone CR gets its LF, but the last line already has its end, so no further CR LF is
    // added.
    writeFile(fileName, "line\rline\r\n");
    QString chosenFilter;
    DialogAnswer<QFileDialog> open([&](QFileDialog *dialog) {
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        // Down picks the next filter. Under the first one the dialog lists *.txt files alone, and
        // typeFileName would wait in vain for report.doc to show up.
        QTest::keyClick(types, Qt::Key_Down);
        chosenFilter = dialog->selectedNameFilter();
        typeFileName(dialog, fileName);
    });
    chooseMenuItem(m_form3, "mnuFile", "mnuLoadItem");
    QTRY_VERIFY(open.answered());
    QCOMPARE(chosenFilter, kNameFilters[1]);
    QCOMPARE(txtFile->text(), QStringLiteral("line\r\nline\r\n"));
}

// Escape in the Open dialog must leave the text as it was and bring no message.
void Form3Test::cancelledLoadChangesNothing()
{
    txtFile->setText(QStringLiteral("kept"));
    DialogAnswer<QFileDialog> open([](QFileDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    DialogAnswer<QMessageBox> unexpected([](QMessageBox *box) { box->close(); });
    chooseMenuItem(m_form3, "mnuFile", "mnuLoadItem");
    QTRY_VERIFY(open.answered());
    QVERIFY(!unexpected.answered());
    QCOMPARE(txtFile->text(), QStringLiteral("kept"));
}

void Form3Test::failedLoadKeepsTheText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // with %1 for the file's full name
    QTest::newRow("unreadable") << QStringLiteral("unreadable.txt")
                                << QStringLiteral("The file %1 could not be read.\n");
    // The + binds tighter than <<, so the two parts of the message are joined before they go into
    // the row.
    QTest::newRow("too large") << QStringLiteral(
        "large.txt") << kTooLarge + QStringLiteral("\n%1 is larger than 64 MiB, the most that can be loaded.");
    // Chosen as a file, and a named pipe with no writer by the time it is opened: opening it to
    // read could wait for ever.
    QTest::newRow("swapped for a named pipe") << QStringLiteral("pipe.txt")
                                              << QStringLiteral("The file %1 could not be opened.\n"
                                                                "It is a named pipe (FIFO), not a regular file.");
}

// Each row makes a file that can be chosen but not loaded. The user must get one warning that
// names it, and the old text must be back on view with the usual cursor.
void Form3Test::failedLoadKeepsTheText()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString fileName = m_dir.filePath(name);
    // Opening /proc/self/mem works, but a read from its start asks for address 0, which is not
    // mapped, and gives an error.
    if (name == u"unreadable.txt") {
        // Reading this file fails after it opened.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), fileName));
    } else if (name == u"pipe.txt") {
        // An ordinary file at first, so that the dialog lists it and accepts the choice.
        writeFile(fileName, "a file for now\r\n");
    } else {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte over the limit: 64 * 1024 * 1024 + 1 = 67108865, the smallest size that must be
        // refused.
        QVERIFY(file.resize(qint64(64) * 1024 * 1024 + 1)); // sparse
    }
    txtFile->setText(QStringLiteral("kept"));

    Shown shown;
    DialogAnswer<QFileDialog> open([&](QFileDialog *dialog) {
        typeFileName(dialog, fileName);
        // Swapped after Open was pressed but still within the callback, so the pipe is in place
        // before the window goes on to open the chosen name.
        if (name == u"pipe.txt") {
            QVERIFY(QFile::remove(fileName));
            QCOMPARE(mkfifo(QFile::encodeName(fileName).constData(), 0600), 0);
        }
    });
    DialogAnswer<QMessageBox> failure(noteAndPress(&shown, QMessageBox::Ok));
    chooseMenuItem(m_form3, "mnuFile", "mnuLoadItem");
    QTRY_VERIFY(open.answered());
    QVERIFY(failure.answered());
    QCOMPARE(shown.caption, kTitle);
    QCOMPARE(shown.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QCOMPARE(shown.icon, QMessageBox::Warning);
    const QString expected = message.arg(QDir::toNativeSeparators(fileName));
    // Only the beginning is fixed; a reason may follow it. The full text is printed when the check
    // fails.
    QVERIFY2(shown.text.startsWith(expected), qPrintable(shown.text));
    QVERIFY(!shown.busyCursor);
    QCOMPARE(txtFile->text(), QStringLiteral("kept"));
    QVERIFY(txtFile->isVisible());
    QVERIFY(!QApplication::overrideCursor());
}

// One file through the whole window: the encoding it was read with is the one Save writes, and
// only the line ends change (the lone CR of 0x0D 0x0E gets its LF; the last line and Save each
// add a CR LF).
void Form3Test::loadAndSaveKeepEveryByte()
{
    writeFile(m_dir.filePath(QStringLiteral("in.txt")), allByteValues());
    load(m_dir.filePath(QStringLiteral("in.txt")));
    // A name without a folder goes into the loaded file's folder.
    save(QStringLiteral("out.txt"));
    // The one CR grows to CR LF and two line ends follow, so 256 bytes become 256 + 1 + 4 = 261.
    // The lone LF stays as it is, and the bytes from 0x80 up come back as single bytes.
    QCOMPARE(readFile(m_dir.filePath(QStringLiteral("out.txt"))),
             QByteArray(allByteValues()).replace("\r", "\r\n") + "\r\n\r\n");
}

// Text that came from no file has no encoding to keep, so it is written as UTF-8: é, U+00E9,
// becomes the two bytes 0xC3 0xA9. Save adds the CR LF at the end.
void Form3Test::typedTextIsSavedAsUtf8()
{
    QTest::keyClicks(txtFile, QStringLiteral("caf"));
    QTest::sendKeyEvent(QTest::Click, txtFile, Qt::Key_Eacute, QStringLiteral(u"\u00E9"), Qt::NoModifier);
    save(m_dir.filePath(QStringLiteral("typed.txt")));
    QCOMPARE(readFile(m_dir.filePath(QStringLiteral("typed.txt"))), QByteArray("caf\xC3\xA9\r\n"));
}

// A NUL must not cut the text short anywhere between the text box, the cipher and the file, and
// setText must not make the mixed line breaks uniform.
void Form3Test::nulBytesAndEveryLineBreakSurvive()
{
    const QString text = QStringLiteral("\0one\r\ntwo\0\0\rthree\nfour\r\n\n\r\0");
    // Guards the test's own data: the literal has to keep its four NULs, one at the start, two
    // after "two" and one at the end.
    QCOMPARE(text.count(QChar(0)), 4);
    txtFile->setText(text);
    QCOMPARE(txtFile->text(), text);
    QTest::mouseClick(Command1, Qt::LeftButton);
    const QString encoded = TextCodec::encodeText(text);
    QCOMPARE(txtFile->text(), encoded);
    QTest::mouseClick(Command2, Qt::LeftButton);
    // Compared with what the codec gives for the encoded text, not with the first text, so the
    // test makes no claim that decoding restores it.
    const QString decoded = TextCodec::decodeText(encoded);
    QCOMPARE(txtFile->text(), decoded);
    QCOMPARE(decoded.count(QChar(0)), 4);
    save(m_dir.filePath(QStringLiteral("nul.txt")));
    QCOMPARE(readFile(m_dir.filePath(QStringLiteral("nul.txt"))), decoded.toUtf8() + "\r\n");
}

// Save, Encode and Decode use the text as the user left it, not as it was loaded or set.
void Form3Test::editsAfterLoadAreUsed()
{
    writeFile(m_dir.filePath(QStringLiteral("in.txt")), "one\r\n");
    load(m_dir.filePath(QStringLiteral("in.txt")));
    // Moves to the end of the text, after the loaded line's CR LF, so that "two" becomes a second
    // line. Save then adds its own CR LF.
    QTest::keyClick(txtFile, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(txtFile, QStringLiteral("two"));
    save(QStringLiteral("edited.txt"));
    QCOMPARE(readFile(m_dir.filePath(QStringLiteral("edited.txt"))), QByteArray("one\r\ntwo\r\n"));

    QTest::mouseClick(Command1, Qt::LeftButton);
    const QString encoded = TextCodec::encodeText(QStringLiteral("one\r\ntwo"));
    QCOMPARE(txtFile->text(), encoded);
    QTest::keyClick(txtFile, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(txtFile, QStringLiteral("x"));
    QTest::mouseClick(Command2, Qt::LeftButton);
    // The typed x is part of what gets decoded; a window that worked on a copy kept from Encode
    // would miss it.
    QCOMPARE(txtFile->text(), TextCodec::decodeText(encoded + u'x'));
}

void Form3Test::saveWithoutANameWritesNothing_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelled") << true;
    QTest::newRow("empty name") << false;
}

// Cancelling and accepting an empty name count as the same thing: no file and no message.
void Form3Test::saveWithoutANameWritesNothing()
{
    QFETCH(bool, cancel);
    txtFile->setText(QStringLiteral("text"));
    QString label, caption, defaultAnswer;
    DialogAnswer<QInputDialog> prompt([&](QInputDialog *dialog) {
        // Copied here because the dialog is closed by the end of the callback.
        label = dialog->labelText();
        caption = dialog->windowTitle();
        defaultAnswer = dialog->textValue();
        if (cancel)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            typeAnswer(dialog, QString());
    });
    DialogAnswer<QMessageBox> unexpected([](QMessageBox *box) { box->close(); });
    chooseMenuItem(m_form3, "mnuFile", "mnuSaveItem");
    QTRY_VERIFY(prompt.answered());
    // Takes the part before the first line break; the rest depends on the folder.
    QCOMPARE(label.section(u'\n', 0, 0), kSavePrompt);
    QCOMPARE(caption, kTitle);
    QCOMPARE(defaultAnswer, QString());
    QVERIFY(!unexpected.answered());
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
}

void Form3Test::saveAsksBeforeReplacingAFile_data()
{
    QTest::addColumn<bool>("danglingLink");
    QTest::addColumn<bool>("replace");
    QTest::newRow("No keeps the file") << false << false;
    QTest::newRow("Yes replaces it") << false << true;
    // The name is in use even though it leads nowhere yet; Yes writes where it leads.
    QTest::newRow("link that leads nowhere, No") << true << false;
    QTest::newRow("link that leads nowhere, Yes") << true << true;
}

// Saves "new" over a name in use and answers the question with Yes or No. With a link, the check
// is made on the file it leads to.
void Form3Test::saveAsksBeforeReplacingAFile()
{
    QFETCH(bool, danglingLink);
    QFETCH(bool, replace);
    const QString fileName = m_dir.filePath(QStringLiteral("existing.txt"));
    const QString target = m_dir.filePath(QStringLiteral("target.txt"));
    // The second name becomes a link to the first, which does not exist, so a plain test for
    // existence, which follows links, would say that the name is free.
    if (danglingLink)
        QVERIFY(QFile::link(target, fileName));
    else
        writeFile(fileName, "old\r\n");
    txtFile->setText(QStringLiteral("new"));

    Shown shown;
    DialogAnswer<QInputDialog> prompt([&](QInputDialog *dialog) { typeAnswer(dialog, fileName); });
    DialogAnswer<QMessageBox> question(noteAndPress(&shown, replace ? QMessageBox::Yes : QMessageBox::No));
    chooseMenuItem(m_form3, "mnuFile", "mnuSaveItem");
    QTRY_VERIFY(prompt.answered());
    QVERIFY(question.answered());
    QCOMPARE(shown.caption, kTitle);
    QVERIFY2(shown.text.contains(QDir::toNativeSeparators(fileName)), qPrintable(shown.text));
    QCOMPARE(shown.buttons.size(), 2);
    // Checked without regard to the order in which the box lists them.
    QVERIFY(shown.buttons.contains(QMessageBox::Yes) && shown.buttons.contains(QMessageBox::No));
    QVERIFY(!shown.busyCursor);
    if (danglingLink) {
        // The link has to remain a link after either answer: Yes writes through it and does not
        // put a file in its place.
        QCOMPARE(QFileInfo(fileName).symLinkTarget(), target);
        // "(missing)" is what readFile is expected to give for a file that is not there, so No
        // must not create the target.
        QCOMPARE(readFile(target), replace ? QByteArray("new\r\n") : QByteArray("(missing)"));
    } else {
        QCOMPARE(readFile(fileName), replace ? QByteArray("new\r\n") : QByteArray("old\r\n"));
    }
}

// The reason for the missing folder is the system's own wording, while those for the pipe and the
// folder are the program's.
void Form3Test::failedSaveNamesTheFileAndTheReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << QStringLiteral("missing/folder.txt")
                                    << QStringLiteral("No such file or directory");
    // Never replaced, so nothing is asked first.
    QTest::newRow("named pipe") << QStringLiteral("pipe.txt")
                                << QStringLiteral("It is a named pipe (FIFO), not a regular file.");
    QTest::newRow("folder") << QStringLiteral("folder.txt") << QStringLiteral("It is a folder, not a file.");
}

// The prompt is followed directly by the warning. Were the replace question asked first, the box
// would have other buttons and another text, and the checks on it would fail.
void Form3Test::failedSaveNamesTheFileAndTheReason()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString fileName = m_dir.filePath(name);
    if (name == u"pipe.txt")
        QCOMPARE(mkfifo(QFile::encodeName(fileName).constData(), 0600), 0);
    else if (name == u"folder.txt")
        QVERIFY(QDir(m_dir.path()).mkdir(name));
    const QFileInfo before(fileName);
    txtFile->setText(QStringLiteral("text"));

    Shown shown;
    DialogAnswer<QInputDialog> prompt([&](QInputDialog *dialog) { typeAnswer(dialog, fileName); });
    DialogAnswer<QMessageBox> failure(noteAndPress(&shown, QMessageBox::Ok));
    chooseMenuItem(m_form3, "mnuFile", "mnuSaveItem");
    QTRY_VERIFY(prompt.answered());
    QVERIFY(failure.answered());
    QCOMPARE(shown.caption, kTitle);
    QCOMPARE(shown.text,
             QStringLiteral("The file %1 could not be saved.\n%2").arg(QDir::toNativeSeparators(fileName), reason));
    QCOMPARE(shown.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QVERIFY(!shown.busyCursor);
    QCOMPARE(shown.icon, QMessageBox::Warning);
    const QFileInfo after(fileName);
    QCOMPARE(after.exists(), before.exists());
    // Holds in each row: the name leads to nothing, to a pipe or to a folder, and saving must not
    // have put a regular file there.
    QVERIFY(!after.isFile());
    QCOMPARE(txtFile->text(), QStringLiteral("text"));
    // cleanup removes files and not folders, so the folder goes here. In the other rows rmdir
    // finds no folder of that name and does nothing.
    QDir(m_dir.path()).rmdir(name);
}

// A file its owner made read-only is kept, with the system's reason, and nothing is asked first,
// since replacing it would fail. Seen as its owner: root may write any file.
void Form3Test::saveKeepsAReadOnlyFile()
{
    const OrdinaryUser user = ordinaryUser();
    // A folder of its own, handed to the user: QTemporaryDir gives access to its owner alone, and
    // a user shut out of the folder would be refused for that reason and not for the file's mode.
    QTemporaryDir dir;
    QVERIFY(giveTo(user, QFile::encodeName(dir.path())));
    const QString fileName = dir.filePath(QStringLiteral("read-only.txt"));
    writeFile(fileName, "old\r\n");
    QVERIFY(giveTo(user, QFile::encodeName(fileName)));
    // Comes after the file is written, since its mode then forbids writing even to its owner.
    QCOMPARE(::chmod(QFile::encodeName(fileName).constData(), 0444), 0);
    txtFile->setText(QStringLiteral("new"));

    Shown shown;
    DialogAnswer<QInputDialog> prompt([&](QInputDialog *dialog) { typeAnswer(dialog, fileName); });
    DialogAnswer<QMessageBox> failure(noteAndPress(&shown, QMessageBox::Ok));
    {
        // The block limits the time spent as the other user. The wait must be inside it, because
        // the save takes place after the menu item has returned; the checks and the removal of the
        // folder come after it.
        const ActingAs owner(user);
        QVERIFY(owner.acting());
        chooseMenuItem(m_form3, "mnuFile", "mnuSaveItem");
        QTRY_VERIFY(prompt.answered() && failure.answered());
    }
    QCOMPARE(
        shown.text,
        QStringLiteral("The file %1 could not be saved.\nPermission denied").arg(QDir::toNativeSeparators(fileName)));
    QCOMPARE(shown.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QCOMPARE(readFile(fileName), QByteArray("old\r\n"));
    // No temporary or partly written file may be left beside the old one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("read-only.txt")});
}

void Form3Test::encodeAndDecodeWorkOnTheCurrentText_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("encode");
    QTest::newRow("Encode") << QStringLiteral("Command1") << true;
    QTest::newRow("Decode") << QStringLiteral("Command2") << false;
}

void Form3Test::encodeAndDecodeWorkOnTheCurrentText()
{
    QFETCH(QString, button);
    QFETCH(bool, encode);
    // Picks the function by pointer, which needs both to have the same signature.
    const auto codec = encode ? TextCodec::encodeText : TextCodec::decodeText;
    auto *command = m_form3->findChild<QPushButton *>(button);
    // Typed text, line breaks included, is what the command works on.
    QTest::keyClicks(txtFile, QStringLiteral("Say \"hello\""));
    QTest::keyClick(txtFile, Qt::Key_Return);
    QTest::keyClicks(txtFile, QStringLiteral("to Quentin"));
    const QString typed = QStringLiteral("Say \"hello\"\r\nto Quentin");
    // Return in the text box must count as CR LF in the text.
    QCOMPARE(txtFile->text(), typed);

    QTest::mouseClick(command, Qt::LeftButton);
    QCOMPARE(txtFile->text(), codec(typed));
    // A second press works on the result of the first.
    QTest::mouseClick(command, Qt::LeftButton);
    // Fails if the command went back to the typed text instead of the text now in the box.
    QCOMPARE(txtFile->text(), codec(codec(typed)));
    QVERIFY(txtFile->isVisible());
}

void Form3Test::emptyTextGetsAMessage_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("Encode") << QStringLiteral("Command1") << QStringLiteral("You don't have any text to encode.");
    QTest::newRow("Decode") << QStringLiteral("Command2") << QStringLiteral("You don't have any text to decode.");
}

// With no text there is nothing to work on, so a notice comes in place of the work. It is
// informative, not a warning, and the text area must come back after it.
void Form3Test::emptyTextGetsAMessage()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    Shown shown;
    DialogAnswer<QMessageBox> box(noteAndPress(&shown, QMessageBox::Ok));
    QTest::mouseClick(m_form3->findChild<QPushButton *>(button), Qt::LeftButton);
    QTRY_VERIFY(box.answered());
    QCOMPARE(shown.caption, kTitle);
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QCOMPARE(shown.icon, QMessageBox::Information);
    // Pressing the button hides the text area, and it may show again a little after the box is
    // closed.
    QTRY_VERIFY(txtFile->isVisible());
    QCOMPARE(txtFile->text(), QString());
}

void Form3Test::dialogsOpenAfterTheActivationReturns_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("File > Load") << QStringLiteral("mnuLoadItem");
    QTest::newRow("File > Save") << QStringLiteral("mnuSaveItem");
    QTest::newRow("Encode of no text") << QStringLiteral("Command1");
    QTest::newRow("Decode of no text") << QStringLiteral("Command2");
}

// A screen reader or other program that activates an item or a button is answered at once;
// the dialog opens just after, as the user sees no difference.
void Form3Test::dialogsOpenAfterTheActivationReturns()
{
    QFETCH(QString, control);
    bool returned = false;
    bool openedAfterReturn = false;
    // Notes whether the activation had returned when the dialog was answered. A dialog opened from
    // within trigger() or click() would run its own event loop there, while returned was still
    // false.
    const auto close = [&](QDialog *dialog) {
        openedAfterReturn = returned;
        dialog->reject();
    };
    // Declared for the base class, so that one answer fits the file dialog, the prompt and the
    // message boxes alike.
    DialogAnswer<QDialog> dialog(close);
    // Finds nothing when the name is a button's, as the commands are not actions, and the button
    // is clicked instead.
    if (auto *item = m_form3->findChild<QAction *>(control))
        item->trigger();
    else
        m_form3->findChild<QPushButton *>(control)->click();
    returned = true;
    QTRY_VERIFY(dialog.answered());
    QVERIFY(openedAfterReturn);
}

void Form3Test::waitNoticeIsPaintedBeforeTheWork_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("Encode clicked") << QStringLiteral("Command1") << false;
    QTest::newRow("Encode from the keyboard") << QStringLiteral("Command1") << true;
    QTest::newRow("Decode clicked") << QStringLiteral("Command2") << false;
    QTest::newRow("Decode from the keyboard") << QStringLiteral("Command2") << true;
}

// Looks at the screen from within the text box's changed signal, the one moment between the work
// and the return of the text area.
void Form3Test::waitNoticeIsPaintedBeforeTheWork()
{
    QFETCH(QString, button);
    QFETCH(bool, keyboard);
    auto *command = m_form3->findChild<QPushButton *>(button);
    txtFile->setText(QStringLiteral("Some text to work on\r\n"));
    const QRect notice = Label1->geometry().translated(Label1->parentWidget()->pos());
    QCOMPARE(redPixels(m_form3, notice), 0);

    // The new text arrives when the work is done and before the text area shows again: the
    // screen must show the notice by then, since nothing paints while the work runs.
    int redWhenDone = -1;
    bool hiddenWhenDone = false;
    // Connected after the setText above, so that call's change is not taken for the result of the
    // work.
    const auto connection = connect(txtFile, &LargeTextBox::changed, this, [&] {
        hiddenWhenDone = txtFile->isHidden();
        redWhenDone = redPixels(m_form3, notice);
    });
    if (keyboard) {
        command->setFocus();
        // Space presses the button and releases it, with no mouse press involved, so the notice
        // must come up by this way too.
        QTest::keyClick(command, Qt::Key_Space);
    } else {
        QTest::mouseClick(command, Qt::LeftButton);
    }
    // The slot refers to local variables, so it must not outlive them.
    disconnect(connection);
    QVERIFY(hiddenWhenDone);
    // More than 50 red pixels shows that the text was really drawn and not just a stray dot.
    QVERIFY2(redWhenDone > 50, qPrintable(QString::number(redWhenDone)));
    QVERIFY(txtFile->isVisible());
    // Waits, since the text area is painted over the notice by a later event.
    QTRY_COMPARE(redPixels(m_form3, notice), 0);
}

void Form3Test::loadShowsThatTheProgramIsBusy()
{
    const QString fileName = m_dir.filePath(QStringLiteral("letter.txt"));
    writeFile(fileName, "Dear Quentin,\r\n");
    const QRect notice = Label1->geometry().translated(Label1->parentWidget()->pos());
    QCOMPARE(redPixels(m_form3, notice), 0);

    // The loaded text arrives after the file was read and before the text area shows again:
    // all that time the notice must be on the screen and the cursor busy.
    bool hiddenWhenLoaded = false;
    int redWhenLoaded = -1;
    // Stays at the arrow if no override cursor is set when the text arrives, and the comparison
    // below then fails.
    Qt::CursorShape cursorWhenLoaded = Qt::ArrowCursor;
    const auto connection = connect(txtFile, &LargeTextBox::changed, this, [&] {
        hiddenWhenLoaded = txtFile->isHidden();
        redWhenLoaded = redPixels(m_form3, notice);
        if (const QCursor *cursor = QApplication::overrideCursor())
            cursorWhenLoaded = cursor->shape();
    });
    load(fileName);
    disconnect(connection);
    QCOMPARE(txtFile->text(), QStringLiteral("Dear Quentin,\r\n"));
    QVERIFY(hiddenWhenLoaded);
    QVERIFY2(redWhenLoaded > 50, qPrintable(QString::number(redWhenLoaded)));
    QCOMPARE(cursorWhenLoaded, Qt::WaitCursor);

    // Afterwards the text shows again, with the usual cursor.
    QVERIFY(txtFile->isVisible());
    QVERIFY(!QApplication::overrideCursor());
    QTRY_COMPARE(redPixels(m_form3, notice), 0);
}

void Form3Test::pressWithoutClickShowsTheTextAgain_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    // (0, -100) is 100 pixels above the centre, outside the button, so the release makes no click.
    // The other rows release at the centre, but a push button takes clicks from the left button
    // alone.
    QTest::addColumn<QPoint>("releaseAt"); // relative to the button's centre
    QTest::newRow("Encode released outside") << QStringLiteral("Command1") << Qt::LeftButton << QPoint(0, -100);
    QTest::newRow("Encode, right button") << QStringLiteral("Command1") << Qt::RightButton << QPoint();
    QTest::newRow("Decode released outside") << QStringLiteral("Command2") << Qt::LeftButton << QPoint(0, -100);
    QTest::newRow("Decode, middle button") << QStringLiteral("Command2") << Qt::MiddleButton << QPoint();
}

// The text area is hidden at the press, before it is known whether a click will follow. If none
// does, no work runs that would bring the text back, so the release has to do it.
void Form3Test::pressWithoutClickShowsTheTextAgain()
{
    QFETCH(QString, button);
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(QPoint, releaseAt);
    auto *command = m_form3->findChild<QPushButton *>(button);
    const QString text = QStringLiteral("unchanged");
    txtFile->setText(text);

    const QPoint centre = command->rect().center();
    QTest::mousePress(command, mouseButton, {}, centre);
    QVERIFY(txtFile->isHidden());
    QVERIFY(Label1->isVisible());
    QTest::mouseRelease(command, mouseButton, {}, centre + releaseAt);
    QTRY_VERIFY(txtFile->isVisible());
    QCOMPARE(txtFile->text(), text);
}

void Form3Test::backShowsTheMainWindow_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Back button") << false;
    QTest::newRow("closed by the desktop") << true;
}

// Both ways out must do the same: hide this window and show the main one.
void Form3Test::backShowsTheMainWindow()
{
    QFETCH(bool, closeBox);
    QVERIFY(!m_mainWindow->isVisible());
    if (closeBox)
        QVERIFY(!m_form3->close());
    else
        QTest::mouseClick(Command3, Qt::LeftButton);
    QVERIFY(m_form3->isHidden());
    QVERIFY(m_mainWindow->isVisible());
    QVERIFY(m_form3); // hidden, not destroyed
}

// The main window makes its text file window at the first use and shows the same one from then on,
// with the text left in it.
void Form3Test::mainWindowKeepsOneTextFileWindow()
{
    Form1 form1;
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    QVERIFY(endIntro(form1));
    // Leaves out the window that init made, which is a top-level window as well.
    const auto textFileWindows = [this] {
        QList<Form3 *> found;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *form3 = qobject_cast<Form3 *>(window); form3 && form3 != m_form3.data())
                found += form3;
        return found;
    };
    QCOMPARE(textFileWindows().size(), 0); // created on first use only

    chooseMenuItem(&form1, "mnuTools", "mnuTxtItem");
    QCOMPARE(textFileWindows().size(), 1);
    Form3 *form3 = textFileWindows().constFirst();
    QTRY_VERIFY(form3->isVisible());
    auto *text = form3->findChild<LargeTextBox *>(QStringLiteral("txtFile"));
    QTest::keyClicks(text, QStringLiteral("work in progress"));
    QTest::mouseClick(form3->findChild<QPushButton *>(QStringLiteral("Command3")), Qt::LeftButton);
    QVERIFY(form3->isHidden());
    QVERIFY(form1.isVisible());

    chooseMenuItem(&form1, "mnuTools", "mnuTxtItem");
    // The same pointer, not just one window: a second window in place of the first would have lost
    // the text.
    QCOMPARE(textFileWindows(), QList<Form3 *>{form3});
    QTRY_VERIFY(form3->isVisible());
    QCOMPARE(text->text(), QStringLiteral("work in progress"));
}

void Form3Test::droppedFilesAreLoaded_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("files");
    QTest::newRow("one file onto the text area") << QStringLiteral("txtFile") << 1;
    QTest::newRow("one file onto a button") << QStringLiteral("Command1") << 1;
    QTest::newRow("three files onto the text area") << QStringLiteral("txtFile") << 3;
}

// Only the first file is loaded; a message names the others and leaves out the one that was
// loaded.
void Form3Test::droppedFilesAreLoaded()
{
    QFETCH(QString, target);
    QFETCH(int, files);
    QList<QUrl> urls;
    for (int i = 0; i < files; ++i) {
        const QString fileName = m_dir.filePath(QStringLiteral("dropped%1.txt").arg(i));
        writeFile(fileName, QStringLiteral("file %1\rline two").arg(i).toUtf8());
        urls += QUrl::fromLocalFile(fileName);
    }
    QMimeData data;
    data.setUrls(urls);
    txtFile->setText(QStringLiteral("before"));

    Shown shown;
    DialogAnswer<QMessageBox> others(noteAndPress(&shown, QMessageBox::Ok));
    // In a scroll area the viewport covers the middle and gets the drag events, not the text box
    // around it.
    QWidget *onto = target == u"txtFile" ? txtFile->viewport() : m_form3->findChild<QWidget *>(target);
    QVERIFY(dragAndDrop(onto, data));
    QTRY_COMPARE(txtFile->text(), QStringLiteral("file 0\r\nline two\r\n"));
    if (files > 1) {
        QTRY_VERIFY(others.answered());
        QCOMPARE(shown.caption, kTitle);
        QVERIFY2(!shown.text.contains(QDir::toNativeSeparators(urls[0].toLocalFile())), qPrintable(shown.text));
        // Skips the first, loaded file.
        for (const QUrl &url : urls.sliced(1))
            QVERIFY2(shown.text.contains(QDir::toNativeSeparators(url.toLocalFile())), qPrintable(shown.text));
    } else {
        // That no message comes cannot be waited for, so one is given 50 ms to show up.
        QTest::qWait(50);
        QVERIFY2(!others.answered(), qPrintable(shown.text));
    }
}

void Form3Test::draggedTextIsNoFile()
{
    // Text dragged from elsewhere is the text box's to insert, not a file to load.
    QMimeData data;
    data.setText(QStringLiteral("dragged"));
    // Neither the button nor the window around it may take plain text.
    QVERIFY(!dragAndDrop(Command1, data));
    txtFile->setText(QStringLiteral("before"));
    QVERIFY(dragAndDrop(txtFile->viewport(), data));
    // Where the text is inserted depends on the spot of the drop, so only its presence is checked.
    QVERIFY(txtFile->text().contains(QStringLiteral("dragged")));
}

void Form3Test::filesNamedOnTheCommandLineOpenAfterTheIntro()
{
    const QString first = m_dir.filePath(QStringLiteral("first.txt"));
    const QString second = m_dir.filePath(QStringLiteral("second.txt"));
    writeFile(first, "Quay\r\nZoo");
    writeFile(second, "not loaded");
    Form1 form1;
    // Handed over before the window is shown. Form1 has to keep the names until the intro has
    // ended.
    form1.openTextFiles({first, second});
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    // Gives null as long as Form1 has made no text file window of its own; the one from init does
    // not count.
    const auto textFileWindow = [this]() -> Form3 * {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *form3 = qobject_cast<Form3 *>(window); form3 && form3 != m_form3.data())
                return form3;
        return nullptr;
    };
    QVERIFY(!textFileWindow()); // not during the intro

    Shown shown;
    // Set up before the intro ends, since the load and its message follow from that.
    DialogAnswer<QMessageBox> others(noteAndPress(&shown, QMessageBox::Ok));
    QVERIFY(endIntro(form1));
    QTRY_VERIFY(textFileWindow() && textFileWindow()->isVisible());
    QCOMPARE(textFileWindow()->findChild<LargeTextBox *>(QStringLiteral("txtFile"))->text(),
             QStringLiteral("Quay\r\nZoo\r\n"));
    QTRY_VERIFY(others.answered());
    // As with dropped files, the first is loaded and the message names just the second.
    QVERIFY2(shown.text.contains(QDir::toNativeSeparators(second))
                 && !shown.text.contains(QDir::toNativeSeparators(first)),
             qPrintable(shown.text));
}

void Form3Test::nameWithoutFolderGoesWhereThePromptSays_data()
{
    QTest::addColumn<bool>("loadFirst");
    QTest::addColumn<bool>("documentsFolder"); // whether the home folder has one
    QTest::newRow("after a load: the loaded file's folder") << true << true;
    QTest::newRow("before any load: the documents folder") << false << true;
    QTest::newRow("before any load, no documents folder: home") << false << false;
}

// Each row saves the bare name saved.txt in another folder. cleanup does not empty m_home, so two
// rows that saved in the same folder there would bring up the replace question.
void Form3Test::nameWithoutFolderGoesWhereThePromptSays()
{
    QFETCH(bool, loadFirst);
    QFETCH(bool, documentsFolder);
    const QString documents = QDir(m_home.path()).filePath(QStringLiteral("Documents"));
    // Both calls succeed also when there is nothing to do: mkpath if the folder exists,
    // removeRecursively if it does not. The last row needs the removal because the rows before it
    // create the folder.
    QVERIFY(documentsFolder ? QDir().mkpath(documents) : QDir(documents).removeRecursively());
    // The loaded file lies neither in the documents folder nor in the current one.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    if (loadFirst) {
        writeFile(elsewhere.filePath(QStringLiteral("letter.txt")), "text\r\n");
        load(elsewhere.filePath(QStringLiteral("letter.txt")));
    } else {
        // Text that is set and not loaded gives the window no folder to remember.
        txtFile->setText(QStringLiteral("text\r\n"));
    }
    const QString folder = loadFirst ? elsewhere.path() : documentsFolder ? documents : m_home.path();

    QString label;
    DialogAnswer<QInputDialog> prompt([&](QInputDialog *dialog) {
        label = dialog->labelText();
        typeAnswer(dialog, QStringLiteral("saved.txt"));
    });
    DialogAnswer<QMessageBox> unexpected([](QMessageBox *box) { box->close(); });
    chooseMenuItem(m_form3, "mnuFile", "mnuSaveItem");
    QTRY_VERIFY(prompt.answered());
    QVERIFY(!unexpected.answered());
    QCOMPARE(label,
             kSavePrompt + QStringLiteral("\nA name without a folder is saved in ") + QDir::toNativeSeparators(folder));
    // The text ends with a CR LF already and Save adds another.
    QCOMPARE(readFile(QDir(folder).filePath(QStringLiteral("saved.txt"))), QByteArray("text\r\n\r\n"));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("saved.txt")))); // the current folder
}

void Form3Test::replaceQuestionAnswersNoByDefault_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("Escape") << Qt::Key_Escape;
}

// A hasty Return or Escape must not cost the user a file: both keys have to mean No.
void Form3Test::replaceQuestionAnswersNoByDefault()
{
    QFETCH(Qt::Key, key);
    const QString fileName = m_dir.filePath(QStringLiteral("existing.txt"));
    writeFile(fileName, "old\r\n");
    txtFile->setText(QStringLiteral("new"));

    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    DialogAnswer<QInputDialog> prompt([&](QInputDialog *dialog) { typeAnswer(dialog, fileName); });
    DialogAnswer<QMessageBox> question([&](QMessageBox *box) {
        icon = box->icon();
        defaultButton = box->standardButton(box->defaultButton());
        // The key goes to the box as a whole, so Return works through the default button and
        // Escape through the one the box links with cancelling.
        QTest::keyClick(box, key);
    });
    chooseMenuItem(m_form3, "mnuFile", "mnuSaveItem");
    QTRY_VERIFY(prompt.answered());
    QVERIFY(question.answered());
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(defaultButton, QMessageBox::No);
    QCOMPARE(readFile(fileName), QByteArray("old\r\n"));
}

// Supplies main with a QApplication, so the tests need a display. As the Q_OBJECT class is defined
// in a .cpp file, the code that moc generates for it has to be included after the class, as done
// below.
QTEST_MAIN(Form3Test)
#include "form3_test.moc"
