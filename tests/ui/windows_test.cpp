/*
 * Drives the program's four windows through real key presses, mouse clicks and menu choices and
 * checks what the user gets: accessible names, icons, sizes, mnemonics, focus keys and readable
 * scroll bars. Qt Test runs init() before and cleanup() after each data row, so a row starts with
 * a fresh main window whose intro has ended and with an event filter that has recorded the windows
 * shown. Most tests take window names from their _data function, reach the window through open()
 * and then look up controls by object name. The free functions at the top do the measuring: colour
 * contrast, icon sizes, line breaks and accessible names.
 */
#include "tests/ui/dialoganswer.h"
#include "tests/ui/intro.h"
#include "tests/ui/menu.h"
#include "tests/ui/scrollbar.h"
#include "ui/main/form1.h"
#include "ui/toolkit/largetextbox.h"
#include "ui/toolkit/textbox.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <memory>

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor &colour)
{
    // Turns an sRGB channel of 0 to 255 into linear light of 0 to 1. The small values take the
    // straight part of the curve, the rest the power part; 255 gives 1 and 0 gives 0, so white has
    // luminance 1 and black 0.
    const auto channel = [](double value) {
        value /= 255;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

// The order of the arguments does not matter, as the lighter colour is put on top. White and black
// give (1 + 0.05) / (0 + 0.05) = 21, the highest ratio; two equal colours give 1, the lowest.
double contrast(const QColor &a, const QColor &b)
{
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// The contrast of an arrow button's arrow with the button: the button's colour is the one
// most of its pixels have, the arrow's the one in the middle of it that differs most.
double arrowContrast(const QImage &bar, const QRect &button)
{
    // Counts the pixels of each exact colour in the button. QRect's bottom() and right() are the
    // last row and column inside it, hence the <= in the loops.
    QHash<QRgb, int> counts;
    for (int y = button.top(); y <= button.bottom(); ++y)
        for (int x = button.left(); x <= button.right(); ++x)
            ++counts[bar.pixel(x, y)];
    QRgb face = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // With a strict comparison the first colour met wins a tie, and a QHash has no fixed
        // order, so the result is well defined when one colour clearly covers most of the button.
        if (it.value() > most) {
            most = it.value();
            face = it.key();
        }
    }
    // About the middle half of the button, so that its frame does not pass for the arrow. A button
    // of 16 by 16 at (0, 0) has its centre at (7, 7), so this starts at (3, 3) and is 9 by 9,
    // covering 3 to 11 both ways.
    const QRect middle(button.center() - QPoint(button.width() / 4, button.height() / 4),
                       QSize(button.width() / 2 + 1, button.height() / 2 + 1));
    // Starts at the lowest possible ratio, so a button with no arrow to be seen in its middle
    // yields 1.
    double best = 1;
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x)
            best = std::max(best, contrast(bar.pixel(x, y), face));
    return best;
}

// The colours of a dark desktop, for scrollBarsAreReadable() to set on the whole application;
// cleanup() puts the style's own palette back.
QPalette darkPalette()
{
    QPalette palette;
    const QColor window(0x35, 0x35, 0x35);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    // The bevel shades are derived from the window colour, since styles draw frames and arrows
    // with them. lighter(150) makes the colour half as bright again, darker(200) halves its
    // brightness: 0x35 is 53, so Dark comes to about 26.
    palette.setColor(QPalette::Light, window.lighter(150));
    palette.setColor(QPalette::Midlight, window.lighter(125));
    palette.setColor(QPalette::Mid, window.darker(150));
    palette.setColor(QPalette::Dark, window.darker(200));
    palette.setColor(QPalette::Shadow, Qt::black);
    // setColor() without a group sets the role for all groups, so the disabled colours have to
    // come after the general ones or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::gray);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::gray);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::gray);
    return palette;
}

// Looks for Unicode's line and paragraph separators as well as CR and LF. An empty text counts as
// one line, so a caller that needs a name must test for emptiness itself.
bool isOneLine(const QString &text)
{
    for (QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

// Asks the accessibility interface, as a screen reader does, instead of reading the widget's
// accessibleName property: the interface can also derive a name from the control's text or its
// label.
QString accessibleName(QObject *object)
{
    QAccessibleInterface *control = QAccessible::queryAccessibleInterface(object);
    return control ? control->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

// True when the icon has all seven sizes; one missing is enough for false, while further sizes do
// no harm. This is how the program's icon is told from the help window's own.
bool carriesProgramIcon(const QIcon &icon)
{
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        if (!sizes.contains(QSize(size, size)))
            return false;
    }
    return true;
}

// The windows the test met shown, in order.
class ShownWindows : public QObject
{
public:
    // A filter on the application object sees the events of every object in the GUI thread. It
    // must be in place before the main window is made, or that window's first Show would be
    // missed.
    ShownWindows() { qApp->installEventFilter(this); }
    QStringList names;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Child controls get Show events too, so isWindow() keeps top-level widgets alone. The
        // isWidgetType() test has to come before the cast, because objects that are not widgets,
        // such as a QWindow, also pass through here. A window shown twice is listed twice.
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            names += watched->objectName();
        // The filter merely watches: returning true would swallow the event and keep it from its
        // receiver.
        return false;
    }
};

} // namespace

// Every window of the program as a keyboard user, a screen-reader user and a user with a
// light or a dark desktop meets it.
class WindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startupShowsNoOtherWindow();
    void everyControlHasAOneLineName_data();
    void everyControlHasAOneLineName();
    void waitNoticeIsAnnouncedOnlyWhenSeen();
    void everyWindowCarriesItsIcon_data();
    void everyWindowCarriesItsIcon();
    void sizableWindowsNeverCutOffControls_data();
    void sizableWindowsNeverCutOffControls();
    void menusHaveMnemonics_data();
    void menusHaveMnemonics();
    void returnAndEnterPressFocusedButton_data();
    void returnAndEnterPressFocusedButton();
    void escapeLeavesWindow_data();
    void escapeLeavesWindow();
    void backRestoresMinimisedMainWindow_data();
    void backRestoresMinimisedMainWindow();
    void scrollBarsAreReadable_data();
    void scrollBarsAreReadable();

private:
    // Opens the window through the main window, as a user would, and returns it.
    QWidget *open(const QString &name);
    // Finds a top-level widget by its object name, whether it is shown or hidden; null when there
    // is none.
    QWidget *window(const QString &name) const;
    // Logs a message by typing it into the main window and clicking its button E.
    void encode(const QString &message);

    // Declared before m_form1 and so destroyed after it, the same order as in cleanup().
    std::unique_ptr<ShownWindows> m_shown;
    std::unique_ptr<Form1> m_form1;
};

// The tests send keys and check focus, which needs an active window, so this waits for activation
// and not just for the window to be shown. When a check in here fails, Qt Test does not run the
// test function for that row.
void WindowsTest::init()
{
    m_shown = std::make_unique<ShownWindows>();
    m_form1 = std::make_unique<Form1>();
    m_form1->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form1.get()));
    QVERIFY(endIntro(*m_form1));
}

// Runs after a failed test as well, so a dark palette cannot leak into the next row. The main
// window goes while the filter still stands.
void WindowsTest::cleanup()
{
    m_form1.reset();
    m_shown.reset();
    QApplication::setPalette(QApplication::style()->standardPalette());
}

// topLevelWidgets() includes windows that exist but were not shown, which
// startupShowsNoOtherWindow() relies on to find the log.
QWidget *WindowsTest::window(const QString &name) const
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == name)
            return window;
    }
    return nullptr;
}

// Form1 matches none of the branches, as it is already open, and goes straight to the lookup. The
// log is opened with its shortcut Ctrl+M, the other two through the menus.
QWidget *WindowsTest::open(const QString &name)
{
    if (name == u"Form2")
        QTest::keyClick(m_form1.get(), Qt::Key_M, Qt::ControlModifier);
    else if (name == u"Form3")
        chooseMenuItem(m_form1.get(), QStringLiteral("mnuTools"), QStringLiteral("mnuTxtItem"));
    else if (name == u"Form4")
        chooseMenuItem(m_form1.get(), QStringLiteral("mnuHelp"), QStringLiteral("mnuHowItem"));
    // Looked up after the key or menu choice, since that may be what creates the window.
    QWidget *shown = window(name);
    // Null means either that no such window exists or that it did not become active in time, so
    // callers check the result before they go on.
    if (shown && !QTest::qWaitForWindowActive(shown))
        return nullptr;
    return shown;
}

// Uses the main window's own controls, so it works whether or not another window is to be opened
// afterwards.
void WindowsTest::encode(const QString &message)
{
    auto *sentence = m_form1->findChild<TextBox *>(QStringLiteral("sentence"));
    sentence->setText(message);
    QTest::mouseClick(m_form1->findChild<QPushButton *>(QStringLiteral("E")), Qt::LeftButton);
}

void WindowsTest::startupShowsNoOtherWindow()
{
    // Before any window is asked for, the main window is the only one ever shown.
    QCOMPARE(m_shown->names, QStringList{QStringLiteral("Form1")});
    // The log exists all the same, ready to be shown.
    QWidget *form2 = window(QStringLiteral("Form2"));
    QVERIFY(form2);
    // A widget has a QWindow once its native window has been created, which can happen without
    // showing it. This tells a log that is ready from one that is merely constructed.
    QVERIFY(form2->windowHandle());
    QVERIFY(!form2->isVisible());
}

void WindowsTest::everyControlHasAOneLineName_data()
{
    QTest::addColumn<QString>("windowName");
    for (const char *name : {"Form1", "Form2", "Form3", "Form4"})
        QTest::newRow(name) << name;
}

// Faults are gathered and reported together at the end, so one run names all the controls at fault
// and not just the first.
void WindowsTest::everyControlHasAOneLineName()
{
    QFETCH(QString, windowName);
    // The log's entries are controls too: one of them was typed on two lines.
    encode(QStringLiteral("two\r\nlines"));
    QWidget *shown = open(windowName);
    QVERIFY(shown);

    // Every control the window's design names, its menus and items, and the list entries.
    QStringList faults;
    // Counts the names looked at, so that the test cannot pass by finding nothing to check.
    int checked = 0;
    const auto check = [&](const QString &what, const QString &name) {
        ++checked;
        if (name.isEmpty() || !isOneLine(name))
            faults += QStringLiteral("%1: \"%2\"").arg(what, name);
    };
    check(windowName, accessibleName(shown));
    const auto widgets = shown->findChildren<QWidget *>();
    for (QWidget *control : widgets) {
        const QString name = control->objectName();
        // Skips Qt's internal parts, such as a scroll area's viewport "qt_scrollarea_viewport",
        // and unnamed helpers: they are not controls the design names.
        if (name.isEmpty() || name.startsWith(u"qt_"))
            continue;
        check(name, accessibleName(control));
        QAccessibleInterface *inside = QAccessible::queryAccessibleInterface(control);
        // Menu items and list entries are no widgets, so findChildren() does not return them; they
        // can be reached as children of the accessible interface. The role test leaves out other
        // children, such as separators and scroll bars.
        if (qobject_cast<QMenu *>(control) || qobject_cast<QListWidget *>(control)) {
            for (int i = 0; i < inside->childCount(); ++i) {
                QAccessibleInterface *item = inside->child(i);
                if (item->role() == QAccessible::MenuItem || item->role() == QAccessible::ListItem)
                    check(name + QStringLiteral(" item %1").arg(i), item->text(QAccessible::Name));
            }
        }
    }
    // The titles in the menu bar are likewise found through its interface. A window that is not a
    // QMainWindow has none to check.
    if (auto *mainWindow = qobject_cast<QMainWindow *>(shown)) {
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(mainWindow->menuBar());
        for (int i = 0; i < bar->childCount(); ++i)
            check(QStringLiteral("menu %1").arg(i), bar->child(i)->text(QAccessible::Name));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    // The window's own name makes one, so more than one proves that something inside it was
    // checked too.
    QVERIFY(checked > 1);
}

void WindowsTest::waitNoticeIsAnnouncedOnlyWhenSeen()
{
    QWidget *form3 = open(QStringLiteral("Form3"));
    auto *notice = form3->findChild<QLabel *>(QStringLiteral("Label1"));
    auto *text = form3->findChild<LargeTextBox *>(QStringLiteral("txtFile"));
    auto *encode = form3->findChild<QPushButton *>(QStringLiteral("Command1"));
    QVERIFY(notice && text && encode);
    QCOMPARE(accessibleName(text), QStringLiteral("Text file"));
    // Queries the state anew at each call, as the notice changes during the test.
    const auto announced = [notice] { return !QAccessible::queryAccessibleInterface(notice)->state().invisible; };

    QVERIFY(!announced());
    // A press on Encode hides the text and shows the notice until the click is done.
    text->setText(QStringLiteral("some text"));
    // Press and release are sent apart because the notice is up while the button is held;
    // mouseClick() would leave no moment to look at it.
    QTest::mousePress(encode, Qt::LeftButton);
    QVERIFY(announced());
    QCOMPARE(accessibleName(notice), notice->text());
    QTest::mouseRelease(encode, Qt::LeftButton);
    // Retried, since the notice may be hidden a little after the release, once pending events have
    // run.
    QTRY_VERIFY(!announced());
}

void WindowsTest::everyWindowCarriesItsIcon_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<bool>("programIcon");
    QTest::newRow("main window") << "Form1" << true;
    QTest::newRow("log") << "Form2" << true;
    QTest::newRow("text file") << "Form3" << true;
    QTest::newRow("help, with its own") << "Form4" << false;
}

// A row with programIcon false asserts that the icon is not the program's: it must lack at least
// one of the seven sizes, yet still have 16 and 32.
void WindowsTest::everyWindowCarriesItsIcon()
{
    QFETCH(QString, windowName);
    QFETCH(bool, programIcon);
    QWidget *shown = open(windowName);
    QVERIFY(shown && shown->windowHandle());
    // Read from the QWindow, which holds what the window system is given, so the test covers an
    // icon inherited from the application as well as one set on the window.
    const QIcon icon = shown->windowHandle()->icon();
    QVERIFY(!icon.isNull());
    QCOMPARE(carriesProgramIcon(icon), programIcon);
    if (!programIcon)
        QVERIFY(icon.availableSizes().contains(QSize(16, 16)) && icon.availableSizes().contains(QSize(32, 32)));
    // Drawn from the program's own pictures at the sizes asked for.
    QCOMPARE(icon.pixmap(QSize(16, 16)).size(), QSize(16, 16));
}

void WindowsTest::sizableWindowsNeverCutOffControls_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QSize>("clientSize"); // the designed size, below the menu bar
    QTest::newRow("log") << "Form2" << QSize(312, 213);
    QTest::newRow("text file") << "Form3" << QSize(360, 319);
    QTest::newRow("help") << "Form4" << QSize(312, 213);
}

// Goes through three sizes in turn: as opened, shrunk and grown. The controls' places are recorded
// after the shrinking, so the last step compares against the designed layout.
void WindowsTest::sizableWindowsNeverCutOffControls()
{
    QFETCH(QString, windowName);
    QFETCH(QSize, clientSize);
    QWidget *shown = open(windowName);
    QVERIFY(shown);
    auto *mainWindow = qobject_cast<QMainWindow *>(shown);
    // The designed size leaves out the menu bar, so in a QMainWindow the central widget is
    // measured; otherwise the window itself is the client area.
    QWidget *client = mainWindow ? mainWindow->centralWidget() : shown;
    QCOMPARE(client->size(), clientSize);
    // Equal minimum and maximum sizes would make a fixed window, for which the rest of this test
    // would show nothing.
    QVERIFY(shown->minimumSize() != shown->maximumSize());

    // Shrunk as far as the user can, the window keeps its designed size.
    const QSize designed = shown->size();
    // Far below the designed size both ways; the window's minimum size has to stop it.
    shown->resize(50, 40);
    QTRY_COMPARE(shown->size(), designed);
    QCOMPARE(client->size(), clientSize);
    // Direct children only, because geometry() is relative to the parent: a deeper child's
    // rectangle could not be compared with the client's.
    const auto controls = client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *control : controls)
        QVERIFY2(client->rect().contains(control->geometry()), qPrintable(control->objectName()));

    // Grown, it keeps every control in its place.
    QList<QRect> places;
    // Kept in the order of `controls`, so that index i means the same control in both lists below.
    for (QWidget *control : controls)
        places += control->geometry();
    // A window of 312 by 213, for instance, is grown to 512 by 363.
    shown->resize(designed + QSize(200, 150));
    QTRY_COMPARE(shown->size(), designed + QSize(200, 150));
    for (qsizetype i = 0; i < controls.size(); ++i)
        QCOMPARE(controls.at(i)->geometry(), places.at(i));
}

// The last column holds the object name of a window or one of two phrases for dialogs, which
// menusHaveMnemonics() matches word for word.
void WindowsTest::menusHaveMnemonics_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<Qt::Key>("menuKey");
    QTest::addColumn<Qt::Key>("itemKey");
    QTest::addColumn<QString>("opens"); // the window the item shows
    QTest::newRow("Alt+T, E") << "Form1" << Qt::Key_T << Qt::Key_E << "Form3";
    QTest::newRow("Alt+V, M") << "Form1" << Qt::Key_V << Qt::Key_M << "Form2";
    QTest::newRow("Alt+H, H") << "Form1" << Qt::Key_H << Qt::Key_H << "Form4";
    QTest::newRow("Alt+F, S") << "Form3" << Qt::Key_F << Qt::Key_S << "the save prompt";
    QTest::newRow("Alt+F, L") << "Form3" << Qt::Key_F << Qt::Key_L << "the Open dialog";
}

void WindowsTest::menusHaveMnemonics()
{
    QFETCH(QString, windowName);
    QFETCH(Qt::Key, menuKey);
    QFETCH(Qt::Key, itemKey);
    QFETCH(QString, opens);
    auto *shown = qobject_cast<QMainWindow *>(open(windowName));
    QVERIFY(shown);

    // One mnemonic in every menu title and item, none used twice in its menu bar or menu.
    const auto mnemonicOf = [](const QString &text) {
        // "&Tools" gives "Alt+T". A text without an ampersand, or with more than one, gives an
        // empty string, which the checks below count as a missing mnemonic.
        const QKeySequence key = QKeySequence::mnemonic(text);
        return key.isEmpty() || text.count(u'&') != 1 ? QString() : key.toString();
    };
    QStringList titles;
    const auto menus = shown->menuBar()->actions();
    for (QAction *menu : menus) {
        QStringList items;
        const auto menuItems = menu->menu()->actions();
        for (QAction *item : menuItems)
            items += mnemonicOf(item->text());
        // A set drops duplicates, so it is as large as the list just when no mnemonic is repeated:
        // Alt+S, Alt+L, Alt+S makes a list of 3 but a set of 2. A null QString equals an empty
        // one, so contains() finds the missing ones.
        QVERIFY2(!items.contains(QString()) && QSet<QString>(items.begin(), items.end()).size() == items.size(),
                 qPrintable(items.join(u' ')));
        titles += mnemonicOf(menu->text());
    }
    QVERIFY2(!titles.contains(QString()) && QSet<QString>(titles.begin(), titles.end()).size() == titles.size(),
             qPrintable(titles.join(u' ')));

    // Alt and the title's letter open the menu; the item's letter chooses the item.
    DialogAnswer<QInputDialog> prompt([](QInputDialog *dialog) { dialog->reject(); });
    // Both answers are set up before the keys are sent, because a dialog run modally would hold up
    // the key press until something closes it.
    DialogAnswer<QFileDialog> openDialog([](QFileDialog *dialog) { dialog->reject(); });
    QTest::keyClick(shown, menuKey, Qt::AltModifier);
    QMenu *menu = nullptr;
    // The assignment is inside the macro so that it is repeated until a popup is open; the cast
    // gives null for a popup that is no menu. The doubled brackets mark the assignment as meant.
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    // Sent to the popup and without Alt: inside an open menu the letter alone chooses the item.
    QTest::keyClick(menu, itemKey);
    if (opens == u"the save prompt")
        QTRY_VERIFY(prompt.answered());
    else if (opens == u"the Open dialog")
        QTRY_VERIFY(openDialog.answered());
    else
        QTRY_VERIFY(window(opens) && window(opens)->isVisible());
}

// Key_Return is the main keyboard's key and Key_Enter the keypad's. Qt reports them as different
// keys, so the rows cover both.
void WindowsTest::returnAndEnterPressFocusedButton_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Encode, Return") << "Form1"
                                    << "E" << Qt::Key_Return;
    QTest::newRow("Decode, Enter") << "Form1"
                                   << "D" << Qt::Key_Enter;
    QTest::newRow("log's Back, Return") << "Form2"
                                        << "Command1" << Qt::Key_Return;
    QTest::newRow("text file's Encode, Enter") << "Form3"
                                               << "Command1" << Qt::Key_Enter;
    QTest::newRow("text file's Back, Return") << "Form3"
                                              << "Command3" << Qt::Key_Return;
}

void WindowsTest::returnAndEnterPressFocusedButton()
{
    QFETCH(QString, windowName);
    QFETCH(QString, button);
    QFETCH(Qt::Key, key);
    QWidget *shown = open(windowName);
    QVERIFY(shown);
    auto *pushButton = shown->findChild<QPushButton *>(button);
    QVERIFY(pushButton);
    // The text file window alone has this box; elsewhere findChild() returns null and the step is
    // left out. The text gives its Encode button something to work on.
    if (auto *text = shown->findChild<LargeTextBox *>(QStringLiteral("txtFile")))
        text->setText(QStringLiteral("plain"));
    QSignalSpy clicks(pushButton, &QPushButton::clicked);
    pushButton->setFocus(Qt::TabFocusReason);
    QVERIFY(pushButton->hasFocus());
    QTest::keyClick(pushButton, key);
    // Exactly one click: 0 would mean that the button ignored the key, 2 that both the button and
    // a handler of the window acted on it.
    QCOMPARE(clicks.count(), 1);
}

// The rows put the focus on different controls because a focused list, text box or button gets the
// key first and could keep it from the window. The last column tells a window that is deleted from
// one that is merely hidden.
void WindowsTest::escapeLeavesWindow_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("log, on its list") << "Form2"
                                      << "List1" << false;
    QTest::newRow("log, on Back") << "Form2"
                                  << "Command1" << false;
    QTest::newRow("text file, in the text") << "Form3"
                                            << "txtFile" << false;
    QTest::newRow("text file, on Encode") << "Form3"
                                          << "Command1" << false;
    QTest::newRow("help, in the text") << "Form4"
                                       << "Text1" << true;
}

void WindowsTest::escapeLeavesWindow()
{
    QFETCH(QString, windowName);
    QFETCH(QString, focus);
    QFETCH(bool, destroyed);
    // A QPointer turns null when its widget is deleted, so `destroyed` can be checked below
    // without touching a dangling pointer.
    QPointer<QWidget> shown = open(windowName);
    QVERIFY(shown);
    auto *control = shown->findChild<QWidget *>(focus);
    QVERIFY(control);
    control->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(control->hasFocus());

    QTest::keyClick(control, Qt::Key_Escape);
    QVERIFY(m_form1->isVisible());
    if (destroyed) {
        // Retried because a deletion may be put off until the event loop runs again.
        QTRY_VERIFY(!shown);
    } else {
        // As Back: the main window comes to the front.
        QTRY_VERIFY(shown->isHidden());
        QTRY_VERIFY(m_form1->isActiveWindow());
    }
}

// The column "how" holds "close", "Escape" or else the object name of the button to click.
void WindowsTest::backRestoresMinimisedMainWindow_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("how");
    QTest::newRow("log, Back") << "Form2"
                               << "Command1";
    QTest::newRow("log, closed") << "Form2"
                                 << "close";
    QTest::newRow("log, Escape") << "Form2"
                                 << "Escape";
    QTest::newRow("text file, Back") << "Form3"
                                     << "Command3";
    QTest::newRow("text file, closed") << "Form3"
                                       << "close";
}

void WindowsTest::backRestoresMinimisedMainWindow()
{
    QFETCH(QString, windowName);
    QFETCH(QString, how);
    QWidget *shown = open(windowName);
    QVERIFY(shown);
    // Minimised after the other window was opened, since open() works through the main window.
    m_form1->showMinimized();
    QTRY_VERIFY(m_form1->isMinimized());

    if (how == u"close")
        shown->close();
    else if (how == u"Escape")
        QTest::keyClick(shown, Qt::Key_Escape);
    else
        QTest::mouseClick(shown->findChild<QPushButton *>(how), Qt::LeftButton);
    QTRY_VERIFY(shown->isHidden());
    // Checked apart from isVisible(), which is true for a minimised window too.
    QTRY_VERIFY(!m_form1->isMinimized());
    QVERIFY(m_form1->isVisible());
    QTRY_VERIFY(m_form1->isActiveWindow());
}

// Two desktops times four windows make eight rows, named like "Form2, dark".
void WindowsTest::scrollBarsAreReadable_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<bool>("dark");
    for (bool dark : {false, true}) {
        for (const char *name : {"Form1", "Form2", "Form3", "Form4"})
            QTest::addRow("%s, %s", name, dark ? "dark" : "light") << name << dark;
    }
}

void WindowsTest::scrollBarsAreReadable()
{
    QFETCH(QString, windowName);
    QFETCH(bool, dark);
    // Set while the main window is already open, so for Form1 this also covers a change of colours
    // in a running program.
    if (dark)
        QApplication::setPalette(darkPalette());
    // Enough long entries for both scroll bars of the log's lists.
    for (int i = 0; i < 12; ++i)
        encode(QStringLiteral("A message long enough to be wider than the list it is logged in"));
    QWidget *shown = open(windowName);
    QVERIFY(shown);
    // Forty lines of 200 letters, to overflow the box both ways.
    if (auto *text = shown->findChild<LargeTextBox *>(QStringLiteral("txtFile")))
        text->setText(QStringLiteral("%1\r\n").arg(QString(200, u'x')).repeated(40));

    int bars = 0;
    const auto areas = shown->findChildren<QAbstractScrollArea *>();
    for (QAbstractScrollArea *area : areas) {
        const QString name = area->objectName();
        for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
            // A scroll area has both bars as objects even when it shows neither, so the hidden
            // ones are passed over.
            if (!bar->isVisible())
                continue;
            ++bars;
            const QImage image = bar->grab().toImage();
            const qreal ratio = image.devicePixelRatio();
            for (QStyle::SubControl arrow : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
                const QRect button = scrollBarPart(bar, arrow);
                // The style gives the button in logical pixels, while the grabbed image has device
                // pixels. At a ratio of 2, a button of 16 by 16 at (0, 16) is found at (0, 32)
                // with 32 by 32 pixels.
                const QRectF pixels(QPointF(button.topLeft()) * ratio, QSizeF(button.size()) * ratio);
                const double ratioSeen = arrowContrast(image, pixels.toRect());
                // 3:1 is the least contrast WCAG asks for the graphical parts of controls.
                QVERIFY2(ratioSeen >= 3, qPrintable(QStringLiteral("%1: %2:1").arg(name).arg(ratioSeen)));
            }
        }
        // Where the two scroll bars meet, the corner has the desktop's window colour.
        if (area->verticalScrollBar()->isVisible() && area->horizontalScrollBar()->isVisible()) {
            // The corner starts at the vertical bar's left edge and the horizontal bar's top edge,
            // and 3 pixels further in avoids a border. With those edges at x = 200 and y = 150 the
            // point is (203, 153). A bar's geometry is relative to its own parent, hence the
            // mapping to the area.
            const QPoint corner(area->verticalScrollBar()
                                        ->parentWidget()
                                        ->mapTo(area, area->verticalScrollBar()->geometry().bottomLeft())
                                        .x()
                                    + 3,
                                area->horizontalScrollBar()
                                        ->parentWidget()
                                        ->mapTo(area, area->horizontalScrollBar()->geometry().topLeft())
                                        .y()
                                    + 3);
            const QImage image = area->grab(QRect(corner, QSize(1, 1))).toImage();
            const QColor seen = image.pixelColor(0, 0);
            const QColor expected = QApplication::palette().color(QPalette::Window);
            // A ratio just above 1 is let through, so a slight difference in shade does not fail
            // the test. The ratio compares brightness, not hue.
            QVERIFY2(contrast(seen, expected) < 1.2,
                     qPrintable(QStringLiteral("%1: corner %2").arg(name, seen.name())));
        }
    }
    // Without this the test would pass for a window in which no scroll bar was visible.
    QVERIFY(bars > 0);
}

// Supplies main() with a QApplication, which the widgets need. The moc file included after it is
// required because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(WindowsTest)
#include "windows_test.moc"
