/*
 * Drives the toolkit's dialogs, menus, lists and buttons with synthetic keys and clicks, then
 * compares what a user or a screen reader would meet with what is expected. Table-driven tests
 * take their rows from the slot of the same name ending in _data, which Qt Test runs first. Dialog
 * tests set up a DialogAnswer before the call that opens the dialog. Its lambda copies what the
 * dialog shows into locals and presses the answer, and the checks follow once the call has
 * returned. Window tests show a real window and wait until it is exposed or active before they
 * measure it or type.
 */
#include "tests/ui/dialoganswer.h"
#include "ui/toolkit/commandbutton.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/listbox.h"
#include "ui/toolkit/window.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHelpEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

namespace {

// Gathers names from the widgets below the dialog, not from the dialog itself. A widget with an
// interface but no name adds an empty string, which isOneLine accepts.
QStringList accessibleNames(QWidget *dialog)
{
    QStringList names;
    const auto widgets = dialog->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // A child counts as visible only while its dialog is on screen, so the names must be read
        // inside the answer lambda; after the dialog closes the list would be empty.
        if (!widget->isVisible())
            continue;
        if (QAccessibleInterface *control = QAccessible::queryAccessibleInterface(widget))
            names += control->text(QAccessible::Name);
    }
    return names;
}

// Besides CR and LF this refuses U+2028 and U+2029, the Unicode characters that also break a line.
// Empty text passes.
bool isOneLine(const QString &text)
{
    return !text.contains(u'\n') && !text.contains(u'\r') && !text.contains(QChar::LineSeparator)
        && !text.contains(QChar::ParagraphSeparator);
}

// True only when all seven square sizes are there exactly. One missing size gives false, and the
// icon test at the end relies on that to tell a partly filled icon from a full one.
bool carriesProgramIcon(const QWidget *window)
{
    const QList<QSize> sizes = window->windowIcon().availableSizes();
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        if (!sizes.contains(QSize(size, size)))
            return false;
    }
    return true;
}

// Pixels of the colour within a widget's picture.
int pixelsOf(const QImage &image, const QColor &colour)
{
    // The comparison adds 1 for an exact match and 0 otherwise, so blended pixels at a smoothed
    // edge are not counted.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

} // namespace

// Qt Test finds the tests as private slots and runs them in the order declared here. A _data slot
// must keep the name of its test, or the test runs without its table.
class ToolkitTest : public QObject
{
    Q_OBJECT

private slots:
    void fileDialogFilter_data();
    void fileDialogFilter();
    void openFileNameGivesChosenFile_data();
    void openFileNameGivesChosenFile();
    void messageBoxShowsItsKind_data();
    void messageBoxShowsItsKind();
    void askTextGivesAnswer_data();
    void askTextGivesAnswer();
    void askTextShowsNoteOnSecondLine();
    void hiddenMenuCannotBeUsed_data();
    void hiddenMenuCannotBeUsed();
    void clientSizeExcludesMenuBar_data();
    void clientSizeExcludesMenuBar();
    void listEntryShownOnOneRow_data();
    void listEntryShownOnOneRow();
    void listEntryToolTipShowsWholeEntry();
    void commandButtonReportsMouseDownBeforeClick_data();
    void commandButtonReportsMouseDownBeforeClick();
    void commandButtonMarksFocus();
    void commandButtonWrapsCaption();
    void windowsMadeAtTheStartGetEveryIconSizeOnceTheFirstHasPainted();
};

void ToolkitTest::fileDialogFilter_data()
{
    QTest::addColumn<QString>("filterList");
    QTest::addColumn<QString>("expected");
    // Patterns that the description already names in brackets are not added a second time.
    QTest::newRow("descriptions naming their patterns")
        << QStringLiteral("Text files (*.txt)|*.txt|Word Documents (*.doc)|*.doc")
        << QStringLiteral("Text files (*.txt);;Word Documents (*.doc)");
    QTest::newRow("description without patterns")
        << QStringLiteral("All files|*.*") << QStringLiteral("All files (*.*)");
    // Semicolons between patterns become blanks, as Qt's filter syntax wants: *.gif;*.bmp turns
    // into (*.gif *.bmp).
    QTest::newRow("several patterns") << QStringLiteral("Pictures|*.gif;*.bmp")
                                      << QStringLiteral("Pictures (*.gif *.bmp)");
    // The description names *.txt but the pattern is *.text, so the real pattern is still appended
    // and both brackets stay.
    QTest::newRow("description naming other patterns")
        << QStringLiteral("Text (*.txt)|*.text") << QStringLiteral("Text (*.txt) (*.text)");
}

void ToolkitTest::fileDialogFilter()
{
    QFETCH(QString, filterList);
    QFETCH(QString, expected);
    QCOMPARE(Dialogs::fileDialogFilter(filterList), expected);
}

void ToolkitTest::openFileNameGivesChosenFile_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("chosen") << true;
    QTest::newRow("cancelled") << false;
}

void ToolkitTest::openFileNameGivesChosenFile()
{
    QFETCH(bool, accept);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("letter.txt"));
    QFile file(path);
    // The file is made on disk, so that the name typed into the dialog belongs to a file that
    // exists.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QStringList filtersShown;
    // A failing QVERIFY in here leaves only the lambda, not the test, and the key presses after it
    // are then skipped.
    DialogAnswer<QFileDialog> answer([&](QFileDialog *dialog) {
        filtersShown = dialog->nameFilters();
        // This is the object name inside Qt's own file dialog. A dialog drawn by the platform has
        // no such child, so the test depends on Qt's being used.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        if (accept) {
            // Typed key by key, the name would open the completer's list over the dialog.
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        } else {
            QTest::keyClick(name, Qt::Key_Escape);
        }
    });
    const QString chosen =
        Dialogs::openFileName(nullptr, QStringLiteral("Text files (*.txt)|*.txt|Word Documents (*.doc)|*.doc"));
    // Checked before the results, since the locals hold nothing useful if the lambda did not run.
    QVERIFY(answer.answered());
    // Two filters go in and three are shown: openFileName adds the one for all files at the end.
    QCOMPARE(filtersShown,
             QStringList({QStringLiteral("Text files (*.txt)"), QStringLiteral("Word Documents (*.doc)"),
                          QStringLiteral("All files (*)")}));
    QCOMPARE(chosen, accept ? path : QString());
}

void ToolkitTest::messageBoxShowsItsKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<Qt::Key>("key"); // none: Yes is clicked
    QTest::addColumn<bool>("yes");    // what askYesNo gives back

    // A row's values must have exactly the column's type. QMessageBox::Ok alone is a single enum
    // value, not the StandardButtons flags of the column, hence these typed constants.
    const QMessageBox::StandardButtons ok = QMessageBox::Ok;
    const QMessageBox::StandardButtons yesNo = QMessageBox::Yes | QMessageBox::No;
    QTest::newRow("notice, OK by Return") << "notice" << QMessageBox::Information << ok << Qt::Key_Return << false;
    QTest::newRow("notice, OK by Escape") << "notice" << QMessageBox::Information << ok << Qt::Key_Escape << false;
    QTest::newRow("failure") << "failure" << QMessageBox::Warning << ok << Qt::Key_Return << false;
    // Return, Enter and Escape all answer No, so a question can be confirmed only by choosing Yes
    // on purpose.
    QTest::newRow("question, Return") << "question" << QMessageBox::Question << yesNo << Qt::Key_Return << false;
    QTest::newRow("question, Enter") << "question" << QMessageBox::Question << yesNo << Qt::Key_Enter << false;
    QTest::newRow("question, Escape") << "question" << QMessageBox::Question << yesNo << Qt::Key_Escape << false;
    QTest::newRow("question, Yes clicked") << "question" << QMessageBox::Question << yesNo << Qt::Key_unknown << true;
}

void ToolkitTest::messageBoxShowsItsKind()
{
    QFETCH(QString, kind);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(Qt::Key, key);
    QFETCH(bool, yes);

    // The line break matters: without it, the check for one-line accessible names would prove
    // nothing.
    const QString message = QStringLiteral("The file /tmp/x.txt already exists.\nDo you want to replace it?");
    QString title, text;
    QMessageBox::Icon iconShown = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttonsShown;
    bool programIcon = false;
    QStringList names;
    DialogAnswer<QMessageBox> answer([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        iconShown = box->icon();
        buttonsShown = box->standardButtons();
        programIcon = carriesProgramIcon(box);
        // Taken before the key or click below closes the box, while its widgets are still visible.
        names = accessibleNames(box);
        if (key == Qt::Key_unknown)
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        else
            QTest::keyClick(box, key);
    });
    // Stays false for a notice and a failure, which give no answer; their rows therefore expect
    // false.
    bool answeredYes = false;
    if (kind == u"notice")
        Dialogs::showNotice(nullptr, message);
    else if (kind == u"failure")
        Dialogs::showFailure(nullptr, message);
    else
        answeredYes = Dialogs::askYesNo(nullptr, message);
    QVERIFY(answer.answered());
    QCOMPARE(title, QStringLiteral("The Murmelot"));
    QCOMPARE(text, message);
    QCOMPARE(iconShown, icon);
    QCOMPARE(buttonsShown, buttons);
    QVERIFY(programIcon);
    QCOMPARE(answeredYes, yes);
    // The two-line message is read as one line.
    QVERIFY(names.contains(message.simplified()));
    // Covers every visible widget's name, so a stray line break in any label or button fails with
    // that name as the message.
    for (const QString &name : std::as_const(names))
        QVERIFY2(isOneLine(name), qPrintable(name));
}

void ToolkitTest::askTextGivesAnswer_data()
{
    QTest::addColumn<QDialogButtonBox::StandardButton>("button");
    QTest::addColumn<QString>("expected");
    QTest::newRow("OK") << QDialogButtonBox::Ok << QStringLiteral("newtext.txt");
    QTest::newRow("Cancel") << QDialogButtonBox::Cancel << QString();
}

// The text is typed in both rows, so the Cancel row shows that it is thrown away and an empty
// string comes back.
void ToolkitTest::askTextGivesAnswer()
{
    QFETCH(QDialogButtonBox::StandardButton, button);
    QFETCH(QString, expected);

    QString title, question;
    DialogAnswer<QInputDialog> answer([&](QInputDialog *dialog) {
        title = dialog->windowTitle();
        question = dialog->labelText();
        auto *field = dialog->findChild<QLineEdit *>();
        QVERIFY(field);
        // The field must start empty, as the typed characters are added to whatever it holds.
        QCOMPARE(field->text(), QString());
        QTest::keyClicks(field, QStringLiteral("newtext.txt"));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(button), Qt::LeftButton);
    });
    const QString given = Dialogs::askText(nullptr, QStringLiteral("Enter a name."));
    QVERIFY(answer.answered());
    QCOMPARE(title, QStringLiteral("The Murmelot"));
    QCOMPARE(question, QStringLiteral("Enter a name."));
    QCOMPARE(given, expected);
}

// The note joins the question in the label, after a line break, yet the field's accessible name
// must be the question alone.
void ToolkitTest::askTextShowsNoteOnSecondLine()
{
    QString label;
    QString fieldName;
    QStringList names;
    bool programIcon = false;
    DialogAnswer<QInputDialog> answer([&](QInputDialog *dialog) {
        label = dialog->labelText();
        programIcon = carriesProgramIcon(dialog);
        auto *field = dialog->findChild<QLineEdit *>();
        QVERIFY(field);
        // Read while the dialog is open, because the field and its interface go when the dialog
        // does.
        fieldName = QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name);
        names = accessibleNames(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Dialogs::askText(nullptr, QStringLiteral("Enter a name."), QStringLiteral("It goes into /home/me."));
    QVERIFY(answer.answered());
    QCOMPARE(label, QStringLiteral("Enter a name.\nIt goes into /home/me."));
    QVERIFY(programIcon);
    QCOMPARE(fieldName, QStringLiteral("Enter a name."));
    // With an empty list the loop below would pass without checking anything.
    QVERIFY(!names.isEmpty());
    for (const QString &name : std::as_const(names))
        QVERIFY2(isOneLine(name), qPrintable(name));
}

// The third row tells hiding one menu from hiding the whole bar: with File beside it, the bar has
// to stay.
void ToolkitTest::hiddenMenuCannotBeUsed_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("otherMenu");
    QTest::newRow("shown") << true << false;
    QTest::newRow("hidden, the only menu") << false << false;
    QTest::newRow("hidden beside a shown menu") << false << true;
}

void ToolkitTest::hiddenMenuCannotBeUsed()
{
    QFETCH(bool, visible);
    QFETCH(bool, otherMenu);
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    if (otherMenu)
        window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Exit"));
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("View"));
    QAction *item = menu->addAction(QStringLiteral("Message Log"));
    // The shortcut is the way in that a hidden menu could leave open, since it works without the
    // menu being opened.
    item->setShortcut(Qt::CTRL | Qt::Key_M);
    QSignalSpy spy(item, &QAction::triggered);

    // Hidden first in every row. The shown row thus proves that showing undoes hiding, and the
    // other two that hiding twice does no harm.
    Window::setMenuVisible(menu, false);
    Window::setMenuVisible(menu, visible);
    window.show();
    // A window's shortcuts answer only while it is active, so being exposed would not be enough
    // here.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);

    QCOMPARE(spy.count(), visible ? 1 : 0);
    // With the only menu hidden the bar goes too (false || false); beside a shown menu it stays
    // (false || true).
    QCOMPARE(window.menuBar()->isVisible(), visible || otherMenu);
}

void ToolkitTest::clientSizeExcludesMenuBar_data()
{
    QTest::addColumn<bool>("withMenu");
    QTest::addColumn<Window::Border>("border");
    QTest::newRow("menu bar, fixed") << true << Window::Border::Fixed;
    QTest::newRow("menu bar, sizable") << true << Window::Border::Sizable;
    QTest::newRow("no menu bar, sizable") << false << Window::Border::Sizable;
}

// The central widget, not the window, must get the asked size, so a menu bar has to make the
// window taller by its own height.
void ToolkitTest::clientSizeExcludesMenuBar()
{
    QFETCH(bool, withMenu);
    QFETCH(Window::Border, border);
    QMainWindow window;
    auto *client = new QWidget;
    window.setCentralWidget(client);
    if (withMenu)
        window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Exit"));

    // The sizes are given in fifteenths of a pixel: 3720 / 15 = 248 and 3240 / 15 = 216, the size
    // checked below. The menu is added before this call, so that it can be allowed for.
    Window::setClientSize(&window, 3720, 3240, border);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(client->size(), QSize(248, 216));
    // A fixed border shows as equal minimum and maximum sizes; a sizable window must leave them
    // apart.
    QCOMPARE(window.minimumSize() == window.maximumSize(), border == Window::Border::Fixed);
}

void ToolkitTest::listEntryShownOnOneRow_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("row");
    QTest::newRow("one line") << QStringLiteral("plain") << QStringLiteral("plain");
    // CR LF counts as one break and gives one mark, while a lone CR or LF gives one each. So two
    // CR LF pairs, four characters, become two marks.
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a\u00b6b");
    QTest::newRow("lone LF and CR") << QStringLiteral("a\nb\rc") << QStringLiteral("a\u00b6b\u00b6c");
    QTest::newRow("breaks only") << QStringLiteral("\r\n\r\n") << QStringLiteral("\u00b6\u00b6");
}

void ToolkitTest::listEntryShownOnOneRow()
{
    QFETCH(QString, entry);
    QFETCH(QString, row);
    QListWidget list;
    ListBox::showEntriesOnOneRow(&list);
    // A plain entry to measure against: the entry under test must come out at the same row height.
    list.addItem(QStringLiteral("single"));
    list.addItem(entry);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    // Only the drawing changes. The item keeps its line breaks, so code that reads the entry back
    // gets it whole.
    QCOMPARE(list.item(1)->text(), entry);
    auto *delegate = qobject_cast<QStyledItemDelegate *>(list.itemDelegate());
    QVERIFY(delegate);
    QCOMPARE(delegate->displayText(entry, QLocale()), row);
    QCOMPARE(list.visualItemRect(list.item(1)).height(), list.visualItemRect(list.item(0)).height());
}

void ToolkitTest::listEntryToolTipShowsWholeEntry()
{
    // Holds what a tool tip could spoil: markup that might be rendered, a CR LF, and two blanks in
    // a row that HTML would fold into one.
    const QString entry = QStringLiteral("A long first line, wider than the list, <b>not bold</b>\r\nand  a second");
    QListWidget list;
    list.resize(80, 60);
    ListBox::showEntriesOnOneRow(&list);
    ListBox::append(&list, entry);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.item(0)->text(), entry);

    // The viewport, not the list, receives the tool tip event, so the point is in the viewport's
    // coordinates and is mapped to the screen from there.
    const QPoint at = list.visualItemRect(list.item(0)).center();
    QHelpEvent event(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list.viewport(), &event);
    QTRY_VERIFY(QToolTip::isVisible());
    // Shown as it is, markup included, with its blanks and a mark for its line break.
    QTextDocument shown;
    // The tip's text may be HTML source, so it is rendered first and the comparison is made with
    // what the user sees.
    shown.setHtml(QToolTip::text());
    QCOMPARE(shown.toPlainText(),
             QStringLiteral("A long first line, wider than the list, <b>not bold</b>\u00b6and  a second"));
    // The tip is shared by the whole application and would otherwise stay up into the next test.
    QToolTip::hideText();

    // Screen readers read the entry as its row, on one line.
    QAccessibleInterface *listInterface = QAccessible::queryAccessibleInterface(&list);
    QVERIFY(listInterface && listInterface->childCount() >= 1);
    QString itemName;
    // Children with other roles are passed over. The list has a single entry, so the last name
    // found is that entry's.
    for (int i = 0; i < listInterface->childCount(); ++i) {
        if (QAccessibleInterface *child = listInterface->child(i); child->role() == QAccessible::ListItem)
            itemName = child->text(QAccessible::Name);
    }
    QCOMPARE(itemName, ListBox::rowText(entry));
}

// The mouse reports down for either button but click only for the left one. Keys give a click with
// no down, and Ctrl+Return gives neither.
void ToolkitTest::commandButtonReportsMouseDownBeforeClick_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("left click") << QStringLiteral("left") << QStringList({"down", "click"});
    QTest::newRow("right click") << QStringLiteral("right") << QStringList({"down"});
    QTest::newRow("space key") << QStringLiteral("space") << QStringList({"click"});
    QTest::newRow("Return key") << QStringLiteral("return") << QStringList({"click"});
    QTest::newRow("Enter key") << QStringLiteral("enter") << QStringList({"click"});
    QTest::newRow("Enter key of the keypad") << QStringLiteral("keypad enter") << QStringList({"click"});
    QTest::newRow("Ctrl+Return") << QStringLiteral("ctrl return") << QStringList();
}

void ToolkitTest::commandButtonReportsMouseDownBeforeClick()
{
    QFETCH(QString, how);
    QFETCH(QStringList, expected);
    CommandButton button(QStringLiteral("Encode"));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QStringList events;
    // Both signals write to one list, so the comparison checks their order as well as their
    // number.
    connect(&button, &CommandButton::mouseDown, this, [&] { events += QStringLiteral("down"); });
    connect(&button, &QPushButton::clicked, this, [&] { events += QStringLiteral("click"); });

    if (how == QLatin1String("left"))
        QTest::mouseClick(&button, Qt::LeftButton);
    else if (how == QLatin1String("right"))
        QTest::mouseClick(&button, Qt::RightButton);
    else if (how == QLatin1String("space"))
        QTest::keyClick(&button, Qt::Key_Space);
    else if (how == QLatin1String("return"))
        QTest::keyClick(&button, Qt::Key_Return);
    else if (how == QLatin1String("enter"))
        QTest::keyClick(&button, Qt::Key_Enter);
    else if (how == QLatin1String("keypad enter"))
        QTest::keyClick(&button, Qt::Key_Enter, Qt::KeypadModifier);
    else
        QTest::keyClick(&button, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(events, expected);
}

// Two buttons of one size are compared, so the focus alone can account for the difference in
// colour.
void ToolkitTest::commandButtonMarksFocus()
{
    QWidget window;
    auto *first = new CommandButton(QStringLiteral("Encode"), &window);
    auto *second = new CommandButton(QStringLiteral("Decode"), &window);
    first->setGeometry(0, 0, 81, 33);
    second->setGeometry(90, 0, 81, 33);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QColor mark = first->palette().color(QPalette::Highlight);

    first->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(first->hasFocus());
    // The least accepted below is 2 * (2 * (81 + 33) - 40) = 2 * 188 = 376 pixels, which leaves
    // room for rounded corners.
    const int focused = pixelsOf(first->grab().toImage(), mark);
    const int unfocused = pixelsOf(second->grab().toImage(), mark);
    // A frame two pixels wide all round, less its corners.
    QVERIFY2(focused >= 2 * (2 * (81 + 33) - 40), qPrintable(QString::number(focused)));
    // Zero shows that the highlight colour comes from the focus mark and not from the button's
    // usual drawing.
    QCOMPARE(unfocused, 0);
}

void ToolkitTest::commandButtonWrapsCaption()
{
    CommandButton button(QStringLiteral("Back to Normal Messages"));
    button.setFont(Window::controlFont());
    button.setWordWrap(true);
    button.resize(105, 33);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // Wrapping must not put a line break into the caption: code and screen readers still get it as
    // it was set.
    QCOMPARE(button.text(), QStringLiteral("Back to Normal Messages"));
    QCOMPARE(QAccessible::queryAccessibleInterface(&button)->text(QAccessible::Name),
             QStringLiteral("Back to Normal Messages"));

    // Rows of the caption's colour, in runs: one run for each line of text.
    const QImage image = button.grab().toImage();
    // A pixel belongs to the text when its lightness, from 0 to 255, is less than 60 away from the
    // caption colour's, so smoothed glyph edges count too.
    const int text = button.palette().color(QPalette::ButtonText).lightness();
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        bool textRow = false;
        for (int x = 0; x < image.width() && !textRow; ++x)
            textRow = qAbs(image.pixelColor(x, y).lightness() - text) < 60;
        // Adds 1 only where a run begins: rows blank, text, text, blank, text give 2. The lines
        // must be at least one row without text apart to be told from each other.
        lines += textRow && !inLine;
        inLine = textRow;
    }
    QCOMPARE(lines, 2);
}

// The large sizes of the program's icon wait until the first window is up; then every window
// made meanwhile, and the application, gets them.
void ToolkitTest::windowsMadeAtTheStartGetEveryIconSizeOnceTheFirstHasPainted()
{
    // Must come before any icon is set, as the icons made from here on are the ones that wait for
    // their large sizes.
    Window::beginStart();
    // A failed check returns from the test early; the guard still ends the start, so the waiting
    // state does not reach beyond this test.
    auto ended = qScopeGuard([] { Window::endStart(); });
    Window::setApplicationIcon();
    QWidget first;
    first.setWindowIcon(Window::programIcon());
    QWidget second;
    second.setWindowIcon(Window::programIcon());
    for (const QWidget *window : {&first, &second}) {
        // Both halves are needed: the set is not complete yet, but 64 x 64 is already there, so
        // the windows do not start without an icon.
        QVERIFY(!carriesProgramIcon(window));
        QVERIFY(window->windowIcon().availableSizes().contains(QSize(64, 64)));
    }
    // Asked for before show(), so that the first painting cannot be missed.
    Window::endStartWhenPainted(&first);
    first.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    QTRY_VERIFY(carriesProgramIcon(&first));
    // No waiting here: the second window, never shown itself, must have its sizes by the time the
    // first has them.
    QVERIFY(carriesProgramIcon(&second));
    QVERIFY(Window::programIcon().availableSizes().contains(QSize(256, 256)));
    // A widget with no icon of its own gives the application's, so this checks what
    // setApplicationIcon set during the start.
    const QWidget withTheApplicationsIcon;
    QVERIFY(carriesProgramIcon(&withTheApplicationsIcon));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(ToolkitTest)
#include "toolkit_test.moc"
