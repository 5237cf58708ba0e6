/*
 * Drives the main window and its message log with simulated mouse and key events and checks what
 * the widgets then show. Before each test row init() builds a new Form1, waits until it is active
 * and ends its intro; cleanup() destroys it, so rows do not share a log. Tests reach widgets by
 * object name through window() and control(), and type through typeMessage(). Expected results
 * come from calling MessageCodec directly, so what is tested is the way from the typed message to
 * the result box and the two log lists. Modal dialogs are answered by a DialogAnswer created
 * beforehand.
 */
#include "cipher/messagecodec.h"
#include "tests/ui/accessibilityevents.h"
#include "tests/ui/dialoganswer.h"
#include "tests/ui/intro.h"
#include "tests/ui/menu.h"
#include "tests/ui/textfit.h"
#include "ui/main/form1.h"
#include "ui/toolkit/announcer.h"
#include "ui/toolkit/textbox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestevent.h>
#include <QUrl>

#include <memory>

// Takes the place of the desktop's handler of local files, to see what would be opened.
class FileOpener : public QObject
{
    Q_OBJECT

public:
    // While this object lives, file addresses passed to QDesktopServices::openUrl() come to open()
    // instead of the desktop.
    FileOpener() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Takes the handler away with the object, so that Qt keeps no handler that points to a
    // destroyed one.
    ~FileOpener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    // Qt calls this by the name given to setUrlHandler(), so it must stay invokable, keep the name
    // "open" and take one QUrl.
    Q_INVOKABLE void open(const QUrl &url) { opened += url; }

    // In the order of the calls; a page opened twice is listed twice.
    QList<QUrl> opened;
};

// The main window and the message log, driven through their real widgets.
class Form1Test : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsInWorkingLayout();
    void tabMovesThroughControlsInOrder();
    void controlsShowTheirTexts_data();
    void controlsShowTheirTexts();
    void controlsLieInsideTheirWindowApart();
    void menus_data();
    void menus();
    void textFitsControls_data();
    void textFitsControls();
    void commandPutsResultAndLogsPair_data();
    void commandPutsResultAndLogsPair();
    void screenReaderIsToldOfTheResult_data();
    void screenReaderIsToldOfTheResult();
    void logKeepsEntriesWhileHidden();
    void messageLogShownAndLeft_data();
    void messageLogShownAndLeft();
    void closingLogActsAsBack();
    void programEndsWithOtherWindowsOpen_data();
    void programEndsWithOtherWindowsOpen();
    void webPageItemOpensInstalledPage();

private:
    QWidget *window(const QString &name) const;
    template <typename Control>
    Control *control(const QString &windowName, const QString &name) const;
    // Short form for the main window, where most of the tests look for their controls.
    template <typename Control>
    Control *control(const QString &name) const
    {
        return control<Control>(QStringLiteral("Form1"), name);
    }
    void typeMessage(const QTestEventList &keys);

    std::unique_ptr<Form1> m_form1;
};

void Form1Test::init()
{
    // Qt Test runs init() before each row of each test, so a row starts with the initial texts and
    // an empty log.
    m_form1 = std::make_unique<Form1>();
    m_form1->show();
    // Waits for the window to be active and not just shown, since the focus checks and the Tab
    // test rely on the keyboard focus being in it.
    QVERIFY(QTest::qWaitForWindowActive(m_form1.get()));
    QVERIFY(endIntro(*m_form1));
}

void Form1Test::cleanup()
{
    m_form1.reset();
}

// Searches hidden windows as well, which the log tests need: they fetch Form2 before it has been
// shown. Gives null when no top-level widget has the name.
QWidget *Form1Test::window(const QString &name) const
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == name)
            return window;
    }
    return nullptr;
}

// Gives null when the window is missing, when it has no child of that name, or when the child is
// not a Control. With QWidget as Control, a widget of any class matches.
template <typename Control>
Control *Form1Test::control(const QString &windowName, const QString &name) const
{
    QWidget *owner = window(windowName);
    return owner ? owner->findChild<Control *>(name) : nullptr;
}

void Form1Test::typeMessage(const QTestEventList &keys)
{
    auto *sentence = control<TextBox>(QStringLiteral("sentence"));
    // The click gives the box the focus. It goes to the viewport because that is the part of a
    // scrolling text box that receives mouse events.
    QTest::mouseClick(sentence->viewport(), Qt::LeftButton);
    // Works on a copy because simulate() is not const. The keys add to what the box already holds;
    // a caller that wants to replace the text has to select it first.
    QTestEventList(keys).simulate(sentence);
}

void Form1Test::startsInWorkingLayout()
{
    QCOMPARE(m_form1->windowTitle(), QStringLiteral("The Murmelot(Normal Encode/Decode)"));
    QCOMPARE(control<TextBox>(QStringLiteral("Text1"))->text(),
             QStringLiteral("This Is Where the New Sentence Will Be"));
    QCOMPARE(control<TextBox>(QStringLiteral("sentence"))->text(), QString());
    // The Tab test relies on this starting point.
    QCOMPARE(QApplication::focusWidget(), control<TextBox>(QStringLiteral("sentence")));

    // The log window exists from the start and is merely hidden, so it can take entries before
    // anyone opens it.
    QWidget *form2 = window(QStringLiteral("Form2"));
    QVERIFY(form2);
    QVERIFY(form2->isHidden());

    auto *background = control<QLabel>(QStringLiteral("Image11"));
    QVERIFY(background->isVisible());
    QVERIFY(!background->pixmap().isNull());
    QVERIFY(!m_form1->windowIcon().isNull());

    // The client area below the menu bar is the background picture's box.
    QCOMPARE(background->geometry(), m_form1->centralWidget()->rect());
    // Equal minimum and maximum sizes mean that the user cannot resize the window, which fits the
    // missing maximize button below.
    QCOMPARE(m_form1->minimumSize(), m_form1->maximumSize());
    const Qt::WindowFlags flags = m_form1->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
}

void Form1Test::tabMovesThroughControlsInOrder()
{
    // The focus starts in "sentence", so four Tabs make one full round and end where they began.
    const QStringList order = {"E", "D", "Text1", "sentence"};
    for (const QString &next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }
    // Tab has to move the focus out of the box and not type a tab character into it.
    QCOMPARE(control<TextBox>(QStringLiteral("sentence"))->text(), QString());
}

void Form1Test::controlsShowTheirTexts_data()
{
    // The window is part of the key because both windows have a Label1 and a Label2.
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("Form1 E") << "Form1"
                             << "E"
                             << "Encode";
    QTest::newRow("Form1 D") << "Form1"
                             << "D"
                             << "Decode";
    QTest::newRow("Form1 Label1") << "Form1"
                                  << "Label1"
                                  << "Type the message you want to encode/decode here";
    QTest::newRow("Form1 sentence") << "Form1"
                                    << "sentence"
                                    << "";
    QTest::newRow("Form1 Label2") << "Form1"
                                  << "Label2"
                                  << "Copy the new message from here and paste it where you want it.";
    QTest::newRow("Form1 Text1") << "Form1"
                                 << "Text1"
                                 << "This Is Where the New Sentence Will Be";
    QTest::newRow("Form1 Image11") << "Form1"
                                   << "Image11"
                                   << "";
    QTest::newRow("Form2 Label2") << "Form2"
                                  << "Label2"
                                  << "Decoded Messages";
    // A list has no property called "text", so property() gives an invalid value, which toString()
    // turns into an empty string.
    QTest::newRow("Form2 List2") << "Form2"
                                 << "List2"
                                 << "";
    QTest::newRow("Form2 Label1") << "Form2"
                                  << "Label1"
                                  << "Encoded Messages";
    QTest::newRow("Form2 List1") << "Form2"
                                 << "List1"
                                 << "";
    QTest::newRow("Form2 Command1") << "Form2"
                                    << "Command1"
                                    << "Back to Murmelot";
}

void Form1Test::controlsShowTheirTexts()
{
    QFETCH(QString, windowName);
    QFETCH(QString, name);
    QFETCH(QString, text);

    QWidget *widget = control<QWidget>(windowName, name);
    // A renamed or missing control stops the row here, before the pointer is used.
    QVERIFY(widget);
    // Buttons, labels and text boxes all name what they show "text"; lists show none.
    QCOMPARE(widget->property("text").toString(), text);
}

// Each control lies whole inside its window's client area, and none reaches over the middle of
// another; the background lies under them all.
void Form1Test::controlsLieInsideTheirWindowApart()
{
    // The background Image11 is left out of these names: it lies under the other controls and
    // covers their centres, so the test for overlap would fail on it.
    const QList<std::pair<QString, QStringList>> windows = {
        {"Form1", {"E", "D", "Label1", "sentence", "Label2", "Text1"}},
        {"Form2", {"Label2", "List2", "Label1", "List1", "Command1"}},
    };
    for (const auto &[windowName, names] : windows) {
        for (const QString &name : names) {
            QWidget *widget = control<QWidget>(windowName, name);
            QVERIFY2(widget, qPrintable(windowName + ' ' + name));
            // geometry() is in the parent's coordinates and so is compared with the parent's own
            // rect(), which starts at 0,0.
            QVERIFY2(widget->parentWidget()->rect().contains(widget->geometry()), qPrintable(windowName + ' ' + name));
            for (const QString &other : names) {
                // Asks only about the centre of the other control, so boxes that touch or overlap
                // slightly at the edges pass. Both loops run over the same names, so a pair is
                // tested both ways round.
                QVERIFY2(other == name
                             || !widget->geometry().contains(control<QWidget>(windowName, other)->geometry().center()),
                         qPrintable(windowName + ' ' + name + " over " + other));
            }
        }
    }
    auto *background = control<QWidget>(QStringLiteral("Image11"));
    // Qt keeps sibling widgets in stacking order, the lowest first, so a smaller index means
    // further back. The comparison needs the controls to share their parent with the background;
    // one that does not would have index -1 and fail.
    const QObjectList stack = background->parentWidget()->children();
    for (const QString &name : windows.constFirst().second)
        QVERIFY2(stack.indexOf(background) < stack.indexOf(control<QWidget>(name)), qPrintable(name));
}

void Form1Test::menus_data()
{
    // The position of the menu in the bar, counted from 0.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("menuName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<QString>("itemText");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<int>("itemCount");
    // The ampersand marks the mnemonic letter; the captions are otherwise the designed ones.
    QTest::newRow("File") << 0 << "mnuFile"
                          << "&File"
                          << "mnuExitItem"
                          << "E&xit" << QKeySequence() << 1;
    QTest::newRow("Tools") << 1 << "mnuTools"
                           << "&Tools"
                           << "mnuTxtItem"
                           << "&Encode .txt Files" << QKeySequence() << 1;
    // This is the one row with a shortcut; several tests below press Ctrl+M to open the log.
    QTest::newRow("View") << 2 << "mnuView"
                          << "&View"
                          << "mnuMessageItem"
                          << "&Message Log" << QKeySequence(Qt::CTRL | Qt::Key_M) << 1;
    // Two items: the designed one, checked here, and "mnuWebItem", which
    // webPageItemOpensInstalledPage() chooses.
    QTest::newRow("Help") << 3 << "mnuHelp"
                          << "&Help"
                          << "mnuHowItem"
                          << "&How to use Murmelot" << QKeySequence() << 2;
}

void Form1Test::menus()
{
    QFETCH(int, index);
    QFETCH(QString, menuName);
    QFETCH(QString, title);
    QFETCH(QString, itemName);
    QFETCH(QString, itemText);
    QFETCH(QKeySequence, shortcut);
    QFETCH(int, itemCount);

    const auto menus = m_form1->menuBar()->actions();
    QCOMPARE(menus.size(), 4);
    QMenu *menu = menus.at(index)->menu();
    // An action in the bar that opens no menu has a null menu().
    QVERIFY(menu && menus.at(index)->isVisible());
    QCOMPARE(menu->objectName(), menuName);
    QCOMPARE(menu->title(), title);
    // The designed item comes first; Help also opens the browser page.
    QCOMPARE(menu->actions().size(), itemCount);
    // The count was checked just before, so there is a first item to take.
    QAction *item = menu->actions().constFirst();
    QCOMPARE(item->objectName(), itemName);
    QCOMPARE(item->text(), itemText);
    QCOMPARE(item->shortcut(), shortcut);
    QVERIFY(item->isEnabled());
}

void Form1Test::textFitsControls_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("name");
    // These are the labels and buttons with fixed texts. The text boxes and lists are not
    // measured.
    for (const char *name : {"E", "D", "Label1", "Label2"})
        QTest::addRow("Form1 %s", name) << "Form1" << name;
    for (const char *name : {"Label1", "Label2", "Command1"})
        QTest::addRow("Form2 %s", name) << "Form2" << name;
}

void Form1Test::textFitsControls()
{
    QFETCH(QString, windowName);
    QFETCH(QString, name);

    QWidget *widget = control<QWidget>(windowName, name);
    QVERIFY(widget);
    // Describes what does not fit and is empty when the text fits, so the description serves as
    // the failure message.
    const QString overflow = textOverflow(widget);
    QVERIFY2(overflow.isEmpty(), qPrintable(overflow));
}

void Form1Test::commandPutsResultAndLogsPair_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("message");

    QTestEventList words;
    words.addKeyClicks(QStringLiteral("Meet me at noon, Zoe!"));
    QTestEventList nothing;
    QTestEventList twoLines;
    twoLines.addKeyClicks(QStringLiteral("ab"));
    // The Return key makes a line break that text() gives back as "\r\n", hence the expected
    // "ab\r\ncd" below.
    twoLines.addKeyClick(Qt::Key_Return);
    twoLines.addKeyClicks(QStringLiteral("cd"));

    // Two buttons with three messages give six rows, from "E words" to "D two lines".
    for (const char *button : {"E", "D"}) {
        QTest::addRow("%s words", button) << button << words << QStringLiteral("Meet me at noon, Zoe!");
        // No keys are sent, yet the button must still put a result and log a pair of rows.
        QTest::addRow("%s empty", button) << button << nothing << QString();
        QTest::addRow("%s two lines", button) << button << twoLines << QStringLiteral("ab\r\ncd");
    }
}

void Form1Test::commandPutsResultAndLogsPair()
{
    QFETCH(QString, button);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, message);

    typeMessage(keys);
    auto *sentence = control<TextBox>(QStringLiteral("sentence"));
    // Checked before a button is pressed, so that a typing problem is not mistaken for a wrong
    // result.
    QCOMPARE(sentence->text(), message);

    const bool encode = button == QLatin1String("E");
    // Worked out without the window. A fault in the cipher itself would change both sides alike
    // and is not caught here.
    const QString result = encode ? MessageCodec::encodeMessage(message) : MessageCodec::decodeMessage(message);
    // List1 holds encoded texts and List2 plain ones, whichever button was pressed. With "E" the
    // typed message is the plain side and the result the encoded one; with "D" it is the other way
    // round.
    const QString encodedSide = encode ? result : message;
    const QString plainSide = encode ? message : result;
    auto *list1 = control<QListWidget>(QStringLiteral("Form2"), QStringLiteral("List1"));
    auto *list2 = control<QListWidget>(QStringLiteral("Form2"), QStringLiteral("List2"));

    // Pressed twice, the same message gives the same result and a second pair of rows.
    for (int press = 1; press <= 2; ++press) {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
        QCOMPARE(control<TextBox>(QStringLiteral("Text1"))->text(), result);
        // Pressing a button must leave the typed message as it was, otherwise the second press
        // would work on another text.
        QCOMPARE(sentence->text(), message);
        // Holds because each row starts with an empty log: one entry after the first press, two
        // after the second.
        QCOMPARE(list1->count(), press);
        QCOMPARE(list2->count(), press);
        // Rows count from 0 and presses from 1, so the second press is looked for in row 1, below
        // the first.
        QCOMPARE(list1->item(press - 1)->text(), encodedSide);
        QCOMPARE(list2->item(press - 1)->text(), plainSide);
    }
}

void Form1Test::screenReaderIsToldOfTheResult_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Encode") << QStringLiteral("E");
    QTest::newRow("Decode") << QStringLiteral("D");
}

// A reader that follows the result box hears the new result as it comes; one that follows the
// focus, on the button just pressed, hears a notification of it.
void Form1Test::screenReaderIsToldOfTheResult()
{
    QFETCH(QString, button);
    // Created before the typing so that events are recorded from here on; its constructor may wait
    // for accessibility to come on.
    AccessibilityEvents accessibility;
    QTestEventList keys;
    keys.addKeyClicks(QStringLiteral("Zoe waits"));
    typeMessage(keys);
    auto *text1 = control<TextBox>(QStringLiteral("Text1"));
    auto *announcer = m_form1->findChild<Announcer *>();
    // The announcer exists from the start but stays hidden until there is something to tell.
    QVERIFY(announcer && !announcer->isVisible());
    // Drops the events of typing, so that what is recorded from here on comes from the button
    // press.
    accessibility.clear();

    QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);

    // Makes sure that a result has arrived; the comparisons below would otherwise also hold with
    // the initial text in both places.
    QVERIFY(text1->text() != QStringLiteral("This Is Where the New Sentence Will Be"));
    QAccessibleInterface *notification = QAccessible::queryAccessibleInterface(announcer);
    QCOMPARE(notification->role(), QAccessible::Notification);
    QCOMPARE(notification->text(QAccessible::Name), text1->text());
    // It must not accept the focus, because the reader it serves is following the focus on the
    // button.
    QVERIFY(announcer->isVisible() && announcer->focusPolicy() == Qt::NoFocus);
    // The checks above read the widgets directly and work on any platform; those below need events
    // that are sent only while accessibility is on.
    if (!AccessibilityEvents::active())
        QSKIP("this platform has no accessibility to turn on, to hear the events");
    const QList<AccessibilityEvents::Event> changes = accessibility.textChanges(text1);
    QVERIFY(!changes.isEmpty());
    // Looks at the last change, since replacing a text may be reported in several steps. That last
    // step has to carry the whole result.
    QCOMPARE(changes.constLast().inserted, text1->text());
    QVERIFY(!accessibility.events(announcer, QAccessible::ObjectShow).isEmpty());
}

void Form1Test::logKeepsEntriesWhileHidden()
{
    const QStringList messages = {"first", "second", "third"};
    for (const QString &message : messages) {
        QTestEventList keys;
        // Ctrl+A selects the message before, so the new one replaces it. Without it "second" would
        // be added to "first".
        keys.addKeyClick(Qt::Key_A, Qt::ControlModifier);
        keys.addKeyClicks(message);
        typeMessage(keys);
        QTest::mouseClick(control<QPushButton>(QStringLiteral("E")), Qt::LeftButton);
    }
    QWidget *form2 = window(QStringLiteral("Form2"));
    QVERIFY(form2->isHidden());

    // The log has been hidden during the three presses; it is opened now to see that nothing was
    // lost.
    QTest::keyClick(m_form1.get(), Qt::Key_M, Qt::ControlModifier);
    QVERIFY(form2->isVisible());
    auto *list2 = control<QListWidget>(QStringLiteral("Form2"), QStringLiteral("List2"));
    QCOMPARE(list2->count(), messages.size());
    // The messages were encoded, so they are on the plain side, in List2, with the oldest in the
    // first row.
    for (int row = 0; row < messages.size(); ++row)
        QCOMPARE(list2->item(row)->text(), messages.at(row));
}

void Form1Test::messageLogShownAndLeft_data()
{
    // Both ways of opening the log have to behave the same.
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("View > Message Log") << true;
    QTest::newRow("Ctrl+M") << false;
}

void Form1Test::messageLogShownAndLeft()
{
    QFETCH(bool, byMenu);
    QWidget *form2 = window(QStringLiteral("Form2"));
    // Remembered so that the test can tell if opening the log moves the main window.
    const QPoint mainPlace = m_form1->pos();

    if (byMenu)
        chooseMenuItem(m_form1.get(), QStringLiteral("mnuView"), QStringLiteral("mnuMessageItem"));
    else
        QTest::keyClick(m_form1.get(), Qt::Key_M, Qt::ControlModifier);
    QVERIFY(form2->isVisible());
    QVERIFY(m_form1->isVisible());
    QCOMPARE(m_form1->pos(), mainPlace);

    // The button of the log hides it again and leaves the main window open.
    QTest::mouseClick(control<QPushButton>(QStringLiteral("Form2"), QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(form2->isHidden());
    QVERIFY(m_form1->isVisible());
}

void Form1Test::closingLogActsAsBack()
{
    QWidget *form2 = window(QStringLiteral("Form2"));
    QTest::keyClick(m_form1.get(), Qt::Key_M, Qt::ControlModifier);
    QVERIFY(form2->isVisible());
    // The window offers no close button, but a close can still come in other ways, such as the
    // call below.
    QVERIFY(!(form2->windowFlags() & Qt::WindowCloseButtonHint));

    // close() gives false when the window refuses the close event. The log refuses it and hides
    // instead, so it survives with its entries.
    QVERIFY(!form2->close());
    QVERIFY(form2->isHidden());
    QVERIFY(m_form1->isVisible());
    QVERIFY(window(QStringLiteral("Form2")));
}

void Form1Test::programEndsWithOtherWindowsOpen_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("File > Exit") << true;
    QTest::newRow("close box") << false;
}

void Form1Test::programEndsWithOtherWindowsOpen()
{
    QFETCH(bool, byMenu);
    // The log is opened first because a second visible window could keep the program running after
    // the main one closes.
    QTest::keyClick(m_form1.get(), Qt::Key_M, Qt::ControlModifier);
    QVERIFY(window(QStringLiteral("Form2"))->isVisible());

    // Runs once exec() below has started its loop; ending the program earlier would have no loop
    // to end.
    QTimer::singleShot(0, this, [&] {
        if (byMenu)
            chooseMenuItem(m_form1.get(), QStringLiteral("mnuFile"), QStringLiteral("mnuExitItem"));
        else
            m_form1->close();
    });
    // Ends the loop with another code if the program does not end by itself.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);

    // Gives 0 when the program ends by itself. If it does not, the guard ends the loop after 10
    // seconds with 1, and the test fails instead of hanging.
    QCOMPARE(QCoreApplication::exec(), 0);
    const auto windows = QApplication::topLevelWidgets();
    // Hidden windows may still exist after the loop; what counts is that none is left on the
    // screen.
    for (const QWidget *window : windows)
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

// Help > Murmelot in a Web Browser opens the page found beside the program (in a build folder;
// installed it is in ../share/murmelot), and says so when there is none.
void Form1Test::webPageItemOpensInstalledPage()
{
    // Lives to the end of the test, so it catches both menu choices and no real browser starts.
    FileOpener opener;
    const QString page = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("murmelot.html"));
    // The first half needs the page to be missing. A file already there stops the test with its
    // path in the message, before anything is written or removed.
    QVERIFY2(!QFile::exists(page), qPrintable(page));

    // Must be waiting before the menu item is chosen, because the message box holds up the code
    // that opens it.
    DialogAnswer<QMessageBox> failure([](QMessageBox *box) {
        // A failed check returns from this answer before accept(). DialogAnswer then closes the
        // box once its patience of 10 seconds runs out.
        QVERIFY(box->text().contains(QStringLiteral("browser page could not be opened")));
        box->accept();
    });
    chooseMenuItem(m_form1.get(), QStringLiteral("mnuHelp"), QStringLiteral("mnuWebItem"));
    QTRY_VERIFY(failure.answered());
    // With no page to show, the program must not try to open an address at all.
    QVERIFY(opener.opened.isEmpty());

    QFile file(page);
    // An empty file will do: the opener records the address and does not read the page.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Removes the page however the test ends, also when the comparison below returns early; a page
    // left behind would fail the next run at its first check.
    const auto removePage = qScopeGuard([&] { QFile::remove(page); });
    chooseMenuItem(m_form1.get(), QStringLiteral("mnuHelp"), QStringLiteral("mnuWebItem"));
    // Expects exactly one address, that of the page just made. The first choice added none, as
    // checked above.
    QTRY_COMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(page)});
}

// Creates the QApplication that the widgets need and runs the slots in the order they are
// declared.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
