#include "cipher/textcodec.h"
#include "tests/ui/intro.h"
#include "tests/ui/menu.h"
#include "ui/main/form1.h"
#include "ui/textfile/form3.h"
#include "ui/toolkit/largetextbox.h"

#include "dialoganswer.h"

#include <QAbstractItemView>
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
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <string_view>

using namespace std::string_view_literals;

namespace {

const QString kTitle = QStringLiteral("The Murmelot");
const QString kSavePrompt = QStringLiteral("Enter a name for the new text file.(ie. newtext.txt)");
const QString kTooLarge = QStringLiteral("The specified file is too large.");
const QStringList kNameFilters = {QStringLiteral("Text files (*.txt)"), QStringLiteral("Word Documents (*.doc)")};

QByteArray allByteValues()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return bytes;
}

void writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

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
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    auto *view = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
    QVERIFY(edit && buttons && view);
    QPushButton *open = buttons->button(QDialogButtonBox::Open);
    QVERIFY(open);
    const QFileInfo file(fileName);
    dialog->setDirectory(file.absolutePath());
    QTRY_VERIFY(listsFile(view, file.fileName()));
    QTest::keyClicks(edit, file.fileName());
    if (QCompleter *completer = edit->completer(); completer && completer->popup()->isVisible())
        QTest::keyClick(completer->popup(), Qt::Key_Escape);
    QTRY_VERIFY(open->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);
}

void typeAnswer(QInputDialog *dialog, const QString &answer)
{
    auto *edit = dialog->findChild<QLineEdit *>();
    QVERIFY(edit);
    QTest::keyClicks(edit, answer);
    QTest::keyClick(edit, Qt::Key_Return);
}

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
    QList<QMessageBox::StandardButton> buttons;
};

std::function<void(QMessageBox *)> noteAndPress(Shown *shown, QMessageBox::StandardButton which)
{
    return [shown, which](QMessageBox *box) {
        shown->caption = box->windowTitle();
        shown->text = box->text();
        for (QAbstractButton *button : box->buttons())
            shown->buttons += box->standardButton(button);
        clickButton(box, which);
    };
}

// Red pixels of the notice's text, as last drawn on the screen, within the given window area.
int redPixels(QWidget *window, const QRect &area)
{
    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    const qreal ratio = image.devicePixelRatio();
    int count = 0;
    for (int y = int(area.top() * ratio); y <= int(area.bottom() * ratio); ++y) {
        for (int x = int(area.left() * ratio); x <= int(area.right() * ratio); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 150 && c.green() < 80 && c.blue() < 80;
        }
    }
    return count;
}

// The next control that the Tab key moves the focus to, skipping the text box's own parts.
QWidget *nextTabStop(QWidget *control)
{
    QWidget *next = control->nextInFocusChain();
    while (next != control && (!(next->focusPolicy() & Qt::TabFocus) || control->isAncestorOf(next)))
        next = next->nextInFocusChain();
    return next;
}

QByteArray utf8(std::u32string_view text)
{
    return QString::fromUcs4(text.data(), text.size()).toUtf8();
}

} // namespace

class Form3Test : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsAreInPlace();
    void loadReadsLinesThroughTheOpenDialog_data();
    void loadReadsLinesThroughTheOpenDialog();
    void loadThroughWordDocumentsFilter();
    void cancelledLoadChangesNothing();
    void failedLoadKeepsTheText_data();
    void failedLoadKeepsTheText();
    void loadAndSaveKeepEveryByte_data();
    void loadAndSaveKeepEveryByte();
    void typedTextIsSavedAsUtf8();
    void nulBytesAndEveryLineBreakSurvive();
    void editsAfterLoadAreUsed();
    void saveWithoutANameWritesNothing_data();
    void saveWithoutANameWritesNothing();
    void saveAsksBeforeReplacingAFile_data();
    void saveAsksBeforeReplacingAFile();
    void failedSaveNamesTheFile();
    void encodeAndDecodeWorkOnTheCurrentText_data();
    void encodeAndDecodeWorkOnTheCurrentText();
    void emptyTextGetsAMessage_data();
    void emptyTextGetsAMessage();
    void waitNoticeIsPaintedBeforeTheWork_data();
    void waitNoticeIsPaintedBeforeTheWork();
    void pressWithoutClickShowsTheTextAgain_data();
    void pressWithoutClickShowsTheTextAgain();
    void backShowsTheMainWindow_data();
    void backShowsTheMainWindow();
    void mainWindowKeepsOneTextFileWindow();

private:
    void load(const QString &fileName);
    void save(const QString &fileName);

    QTemporaryDir m_dir;
    QPointer<QWidget> m_mainWindow;
    QPointer<Form3> m_form3;
    LargeTextBox *txtFile = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
};

void Form3Test::init()
{
    QVERIFY(m_dir.isValid());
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
    QVERIFY(QTest::qWaitForWindowExposed(m_form3));
}

void Form3Test::cleanup()
{
    delete m_form3;
    delete m_mainWindow;
    for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files | QDir::System))
        QFile::remove(m_dir.filePath(name));
}

void Form3Test::load(const QString &fileName)
{
    DialogAnswer<QFileDialog> open([&](QFileDialog *dialog) { typeFileName(dialog, fileName); });
    chooseMenuItem(m_form3, "mnuFile", "mnuLoadItem");
    QVERIFY(open.answered());
}

void Form3Test::save(const QString &fileName)
{
    DialogAnswer<QInputDialog> prompt([&](QInputDialog *dialog) { typeAnswer(dialog, fileName); });
    DialogAnswer<QMessageBox> unexpected([](QMessageBox *box) { box->close(); });
    chooseMenuItem(m_form3, "mnuFile", "mnuSaveItem");
    QVERIFY(prompt.answered());
    QVERIFY2(!unexpected.answered(), "Save showed a message");
}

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
    // Shown on two lines, since it is wider than its button.
    QCOMPARE(Command3->text().simplified(), QStringLiteral("Back to Normal Messages"));
    QVERIFY(Command3->sizeHint().width() <= Command3->width());
    QCOMPARE(txtFile->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(txtFile->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!txtFile->isReadOnly());
    QVERIFY(txtFile->text().isEmpty());

    // The wait notice lies entirely under the text area and is seen only when it is hidden.
    QVERIFY(txtFile->geometry().contains(Label1->geometry()));
    QVERIFY(Label1->parentWidget()->children().indexOf(Label1) < Label1->parentWidget()->children().indexOf(txtFile));
    QVERIFY(Label1->isVisible());
    QCOMPARE(redPixels(m_form3, Label1->geometry().translated(Label1->parentWidget()->pos())), 0);

    QCOMPARE(nextTabStop(txtFile), Command1);
    QCOMPARE(nextTabStop(Command1), Command2);
    QCOMPARE(nextTabStop(Command2), Command3);

    auto *mnuFile = m_form3->findChild<QMenu *>(QStringLiteral("mnuFile"));
    QVERIFY(mnuFile);
    QCOMPARE(mnuFile->title(), QStringLiteral("File"));
    const QList<QAction *> items = mnuFile->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->objectName(), QStringLiteral("mnuLoadItem"));
    QCOMPARE(items[0]->text(), QStringLiteral("Load"));
    QCOMPARE(items[1]->objectName(), QStringLiteral("mnuSaveItem"));
    QCOMPARE(items[1]->text(), QStringLiteral("Save"));
    QVERIFY(items[0]->shortcut().isEmpty() && items[1]->shortcut().isEmpty());

    // The controls keep their places when the window is resized.
    const QRect place = txtFile->geometry();
    m_form3->resize(m_form3->width() + 200, m_form3->height() + 100);
    QTRY_COMPARE(txtFile->geometry(), place);
}

void Form3Test::loadReadsLinesThroughTheOpenDialog_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF lines") << QByteArray("one\r\ntwo\r\n") << QStringLiteral("one\r\ntwo\r\n");
    QTest::newRow("lone CR ends a line") << QByteArray("one\rtwo\r") << QStringLiteral("one\r\ntwo\r\n");
    QTest::newRow("lone LF stays in its line") << QByteArray("one\ntwo\n") << QStringLiteral("one\ntwo\n\r\n");
    QTest::newRow("no final line break") << QByteArray("one\r\ntwo") << QStringLiteral("one\r\ntwo\r\n");
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9\r\n") << QStringLiteral(u"caf\u00E9\r\n");
    QTest::newRow("Windows-1252") << QByteArray("caf\xE9 \x80\r\n") << QStringLiteral(u"caf\u00E9 \u20AC\r\n");
}

void Form3Test::loadReadsLinesThroughTheOpenDialog()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    const QString fileName = m_dir.filePath(QStringLiteral("letter.txt"));
    writeFile(fileName, file);
    txtFile->setText(QStringLiteral("before"));

    QStringList nameFilters;
    DialogAnswer<QFileDialog> open([&](QFileDialog *dialog) {
        nameFilters = dialog->nameFilters();
        typeFileName(dialog, fileName);
    });
    chooseMenuItem(m_form3, "mnuFile", "mnuLoadItem");
    QVERIFY(open.answered());
    QCOMPARE(nameFilters, kNameFilters);
    QCOMPARE(txtFile->text(), text);
}

void Form3Test::loadThroughWordDocumentsFilter()
{
    const QString fileName = m_dir.filePath(QStringLiteral("report.doc"));
    writeFile(fileName, "line\rline\r\n");
    QString chosenFilter;
    DialogAnswer<QFileDialog> open([&](QFileDialog *dialog) {
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        QTest::keyClick(types, Qt::Key_Down);
        chosenFilter = dialog->selectedNameFilter();
        typeFileName(dialog, fileName);
    });
    chooseMenuItem(m_form3, "mnuFile", "mnuLoadItem");
    QVERIFY(open.answered());
    QCOMPARE(chosenFilter, kNameFilters[1]);
    QCOMPARE(txtFile->text(), QStringLiteral("line\r\nline\r\n"));
}

void Form3Test::cancelledLoadChangesNothing()
{
    txtFile->setText(QStringLiteral("kept"));
    DialogAnswer<QFileDialog> open([](QFileDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    DialogAnswer<QMessageBox> unexpected([](QMessageBox *box) { box->close(); });
    chooseMenuItem(m_form3, "mnuFile", "mnuLoadItem");
    QVERIFY(open.answered());
    QVERIFY(!unexpected.answered());
    QCOMPARE(txtFile->text(), QStringLiteral("kept"));
}

void Form3Test::failedLoadKeepsTheText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // with %1 for the file's full name
    QTest::newRow("unreadable") << QStringLiteral("unreadable.txt") << QStringLiteral("The file %1 could not be read.\n");
    QTest::newRow("too large") << QStringLiteral("large.txt") << kTooLarge;
}

void Form3Test::failedLoadKeepsTheText()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString fileName = m_dir.filePath(name);
    if (name == u"unreadable.txt") {
        // Reading this file fails after it opened.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), fileName));
    } else {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(64) * 1024 * 1024 + 1)); // sparse
    }
    txtFile->setText(QStringLiteral("kept"));

    Shown shown;
    DialogAnswer<QFileDialog> open([&](QFileDialog *dialog) { typeFileName(dialog, fileName); });
    DialogAnswer<QMessageBox> failure(noteAndPress(&shown, QMessageBox::Ok));
    chooseMenuItem(m_form3, "mnuFile", "mnuLoadItem");
    QVERIFY(open.answered());
    QVERIFY(failure.answered());
    QCOMPARE(shown.caption, kTitle);
    QCOMPARE(shown.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    const QString expected = message.arg(QDir::toNativeSeparators(fileName));
    QVERIFY2(shown.text.startsWith(expected), qPrintable(shown.text));
    QCOMPARE(txtFile->text(), QStringLiteral("kept"));
}

void Form3Test::loadAndSaveKeepEveryByte_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");
    // The lone CR of 0x0D 0x0E gets its LF; the last line and Save each add a CR LF.
    QTest::newRow("every byte value") << allByteValues()
                                      << QByteArray(allByteValues()).replace("\r", "\r\n") + "\r\n\r\n";
    // Characters a text document could take for its own: NUL, no-break space, soft hyphen,
    // line and paragraph separators, a non-character, a byte-order mark inside a line.
    const QByteArray special = utf8(U"\0\t\u00A0\u00AD\u2028\u2029\uFDD0\uFEFF\U0001F600"sv);
    QTest::newRow("characters of a text document") << special << special + "\r\n\r\n";
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFone\r\n") << QByteArray("\xEF\xBB\xBFone\r\n\r\n");
    QTest::newRow("CR LF lines") << QByteArray("one\r\ntwo\r\n") << QByteArray("one\r\ntwo\r\n\r\n");
    QTest::newRow("lone CR lines") << QByteArray("one\rtwo\r") << QByteArray("one\r\ntwo\r\n\r\n");
    QTest::newRow("lone LF lines") << QByteArray("one\ntwo\n") << QByteArray("one\ntwo\n\r\n\r\n");
    QTest::newRow("empty file") << QByteArray() << QByteArray("\r\n");
    QTest::newRow("no final line break") << QByteArray("one\r\ntwo") << QByteArray("one\r\ntwo\r\n\r\n");
}

void Form3Test::loadAndSaveKeepEveryByte()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    writeFile(m_dir.filePath(QStringLiteral("in.txt")), file);
    load(m_dir.filePath(QStringLiteral("in.txt")));
    // A name without a folder is taken in the current folder.
    save(QStringLiteral("out.txt"));
    QCOMPARE(readFile(m_dir.filePath(QStringLiteral("out.txt"))), saved);
}

void Form3Test::typedTextIsSavedAsUtf8()
{
    QTest::keyClicks(txtFile, QStringLiteral("caf"));
    QTest::sendKeyEvent(QTest::Click, txtFile, Qt::Key_Eacute, QStringLiteral(u"\u00E9"), Qt::NoModifier);
    save(QStringLiteral("typed.txt"));
    QCOMPARE(readFile(m_dir.filePath(QStringLiteral("typed.txt"))), QByteArray("caf\xC3\xA9\r\n"));
}

void Form3Test::nulBytesAndEveryLineBreakSurvive()
{
    const QString text = QStringLiteral("\0one\r\ntwo\0\0\rthree\nfour\r\n\n\r\0");
    QCOMPARE(text.count(QChar(0)), 4);
    txtFile->setText(text);
    QCOMPARE(txtFile->text(), text);
    QTest::mouseClick(Command1, Qt::LeftButton);
    const QString encoded = TextCodec::encodeText(text);
    QCOMPARE(txtFile->text(), encoded);
    QTest::mouseClick(Command2, Qt::LeftButton);
    const QString decoded = TextCodec::decodeText(encoded);
    QCOMPARE(txtFile->text(), decoded);
    QCOMPARE(decoded.count(QChar(0)), 4);
    save(QStringLiteral("nul.txt"));
    QCOMPARE(readFile(m_dir.filePath(QStringLiteral("nul.txt"))), decoded.toUtf8() + "\r\n");
}

// Save, Encode and Decode use the text as the user left it, not as it was loaded or set.
void Form3Test::editsAfterLoadAreUsed()
{
    writeFile(m_dir.filePath(QStringLiteral("in.txt")), "one\r\n");
    load(m_dir.filePath(QStringLiteral("in.txt")));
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
    QCOMPARE(txtFile->text(), TextCodec::decodeText(encoded + u'x'));
}

void Form3Test::saveWithoutANameWritesNothing_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelled") << true;
    QTest::newRow("empty name") << false;
}

void Form3Test::saveWithoutANameWritesNothing()
{
    QFETCH(bool, cancel);
    txtFile->setText(QStringLiteral("text"));
    QString label, caption, defaultAnswer;
    DialogAnswer<QInputDialog> prompt([&](QInputDialog *dialog) {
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
    QVERIFY(prompt.answered());
    QCOMPARE(label, kSavePrompt);
    QCOMPARE(caption, kTitle);
    QCOMPARE(defaultAnswer, QString());
    QVERIFY(!unexpected.answered());
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
}

void Form3Test::saveAsksBeforeReplacingAFile_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("No keeps the file") << false;
    QTest::newRow("Yes replaces it") << true;
}

void Form3Test::saveAsksBeforeReplacingAFile()
{
    QFETCH(bool, replace);
    const QString fileName = m_dir.filePath(QStringLiteral("existing.txt"));
    writeFile(fileName, "old\r\n");
    txtFile->setText(QStringLiteral("new"));

    Shown shown;
    DialogAnswer<QInputDialog> prompt([&](QInputDialog *dialog) { typeAnswer(dialog, fileName); });
    DialogAnswer<QMessageBox> question(noteAndPress(&shown, replace ? QMessageBox::Yes : QMessageBox::No));
    chooseMenuItem(m_form3, "mnuFile", "mnuSaveItem");
    QVERIFY(prompt.answered());
    QVERIFY(question.answered());
    QCOMPARE(shown.caption, kTitle);
    QVERIFY2(shown.text.contains(QDir::toNativeSeparators(fileName)), qPrintable(shown.text));
    QCOMPARE(shown.buttons.size(), 2);
    QVERIFY(shown.buttons.contains(QMessageBox::Yes) && shown.buttons.contains(QMessageBox::No));
    QCOMPARE(readFile(fileName), replace ? QByteArray("new\r\n") : QByteArray("old\r\n"));
}

void Form3Test::failedSaveNamesTheFile()
{
    const QString fileName = m_dir.filePath(QStringLiteral("missing/folder.txt"));
    txtFile->setText(QStringLiteral("text"));
    Shown shown;
    DialogAnswer<QInputDialog> prompt([&](QInputDialog *dialog) { typeAnswer(dialog, fileName); });
    DialogAnswer<QMessageBox> failure(noteAndPress(&shown, QMessageBox::Ok));
    chooseMenuItem(m_form3, "mnuFile", "mnuSaveItem");
    QVERIFY(prompt.answered());
    QVERIFY(failure.answered());
    QCOMPARE(shown.caption, kTitle);
    QVERIFY2(shown.text.startsWith(QStringLiteral("The file %1 could not be saved.\n").arg(QDir::toNativeSeparators(fileName))),
             qPrintable(shown.text));
    QVERIFY(!QFile::exists(fileName));
    QCOMPARE(txtFile->text(), QStringLiteral("text"));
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
    const auto codec = encode ? TextCodec::encodeText : TextCodec::decodeText;
    auto *command = m_form3->findChild<QPushButton *>(button);
    // Typed text, line breaks included, is what the command works on.
    QTest::keyClicks(txtFile, QStringLiteral("Say \"hello\""));
    QTest::keyClick(txtFile, Qt::Key_Return);
    QTest::keyClicks(txtFile, QStringLiteral("to Quentin"));
    const QString typed = QStringLiteral("Say \"hello\"\r\nto Quentin");
    QCOMPARE(txtFile->text(), typed);

    QTest::mouseClick(command, Qt::LeftButton);
    QCOMPARE(txtFile->text(), codec(typed));
    // A second press works on the result of the first.
    QTest::mouseClick(command, Qt::LeftButton);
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

void Form3Test::emptyTextGetsAMessage()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    Shown shown;
    DialogAnswer<QMessageBox> box(noteAndPress(&shown, QMessageBox::Ok));
    QTest::mouseClick(m_form3->findChild<QPushButton *>(button), Qt::LeftButton);
    QVERIFY(box.answered());
    QCOMPARE(shown.caption, kTitle);
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QTRY_VERIFY(txtFile->isVisible());
    QCOMPARE(txtFile->text(), QString());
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
    const auto connection = connect(txtFile, &LargeTextBox::changed, this, [&] {
        hiddenWhenDone = txtFile->isHidden();
        redWhenDone = redPixels(m_form3, notice);
    });
    if (keyboard) {
        command->setFocus();
        QTest::keyClick(command, Qt::Key_Space);
    } else {
        QTest::mouseClick(command, Qt::LeftButton);
    }
    disconnect(connection);
    QVERIFY(hiddenWhenDone);
    QVERIFY2(redWhenDone > 50, qPrintable(QString::number(redWhenDone)));
    QVERIFY(txtFile->isVisible());
    QTRY_COMPARE(redPixels(m_form3, notice), 0);
}

void Form3Test::pressWithoutClickShowsTheTextAgain_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::addColumn<QPoint>("releaseAt"); // relative to the button's centre
    QTest::newRow("Encode released outside") << QStringLiteral("Command1") << Qt::LeftButton << QPoint(0, -100);
    QTest::newRow("Encode, right button") << QStringLiteral("Command1") << Qt::RightButton << QPoint();
    QTest::newRow("Decode released outside") << QStringLiteral("Command2") << Qt::LeftButton << QPoint(0, -100);
    QTest::newRow("Decode, middle button") << QStringLiteral("Command2") << Qt::MiddleButton << QPoint();
}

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

void Form3Test::mainWindowKeepsOneTextFileWindow()
{
    Form1 form1;
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    QVERIFY(endIntro(form1));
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
    QCOMPARE(textFileWindows(), QList<Form3 *>{form3});
    QTRY_VERIFY(form3->isVisible());
    QCOMPARE(text->text(), QStringLiteral("work in progress"));
}

QTEST_MAIN(Form3Test)
#include "form3_test.moc"
