/*
 * Drives the help window, Form4, through simulated keys, mouse input, drops and close events, and
 * checks how its text box Text1 responds. Each test starts with a freshly shown window, built in
 * init and deleted in cleanup. The edit, click and scroll tests are data-driven: a _data slot
 * lists the rows and the slot of the same base name runs once per row. These tests set up their
 * message box handlers and signal spies before the input, then compare the text with helpText().
 * The last test goes through the main window, Form1, and its menu instead.
 */
#include "tests/ui/accessibilityevents.h"
#include "tests/ui/dialoganswer.h"
#include "tests/ui/intro.h"
#include "tests/ui/menu.h"
#include "tests/ui/scrollbar.h"
#include "ui/help/form4.h"
#include "ui/help/helptext.h"
#include "ui/main/form1.h"
#include "ui/toolkit/textbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextCursor>
#include <QWindow>

#include <optional>

namespace {

// Sends the close event to the native window handle rather than calling close() on the widget, so
// the request comes in the way the window system delivers it. The window must have been shown
// first, because the handle is null until then. A failed QVERIFY here leaves this helper but not
// the test that called it.
void closeWithCloseBox(QWidget *window)
{
    QCloseEvent close;
    QCoreApplication::sendEvent(window->windowHandle(), &close);
    QVERIFY(close.isAccepted());
}

enum class ScrollBy { PageArea, Arrow, Dragging, Action };
enum class Edit { Typing, Deleting, Pasting, Cutting, Dropping };

} // namespace

// Qt Test runs the private slots as tests in the order declared, with init and cleanup around each
// one and around each data row.
class Form4Test : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowLooksAsItShould();
    void textBoxKeepsItsPlaceWhenResized();
    void textIsCentred();
    void editsChangeNothing_data();
    void editsChangeNothing();
    void clickShowsMessage_data();
    void clickShowsMessage();
    void scrollingShowsNoMessage_data();
    void scrollingShowsNoMessage();
    void closeBoxDestroysWindow();
    void helpMenuShowsAndRecreatesHelp();

private:
    // Becomes null by itself when the window is destroyed, which closeBoxDestroysWindow waits for
    // and which keeps the delete in cleanup harmless afterwards.
    QPointer<Form4> m_form4;
    // Owned by the form and looked up again in init; it must not be used once the form is gone.
    TextBox *m_text1 = nullptr;
};

void Form4Test::init()
{
    m_form4 = new Form4;
    m_text1 = m_form4->findChild<TextBox *>("Text1");
    QVERIFY(m_text1);
    m_form4->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form4));
}

void Form4Test::cleanup()
{
    delete m_form4;
}

void Form4Test::windowLooksAsItShould()
{
    QCOMPARE(m_form4->windowTitle(), QStringLiteral("Murmelot Help"));
    QVERIFY(m_form4->rect().contains(m_text1->geometry()));
    QCOMPARE(m_text1->text(), helpText());

    const Qt::WindowFlags flags = m_form4->windowFlags();
    QCOMPARE(m_form4->windowType(), Qt::Window);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Differing limits mean the user can resize the window.
    QVERIFY(m_form4->minimumSize() != m_form4->maximumSize());

    const QList<QSize> iconSizes = m_form4->windowIcon().availableSizes();
    QVERIFY2(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(32, 32)), "the help icon is missing");

    // Black around the text box; painted, not given to the window's palette, which the
    // text box's scroll bar would inherit.
    const QImage window = m_form4->grab().toImage();
    QCOMPARE(window.pixelColor(4, 4), QColor(Qt::black));
    QCOMPARE(window.pixelColor(window.width() - 4, window.height() - 4), QColor(Qt::black));
    QCOMPARE(m_form4->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    // The colours are checked in the disabled group too, because the box is disabled while its
    // message shows and must not change its look then.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(m_text1->palette().color(group, QPalette::Base), QColor(Qt::black));
        QCOMPARE(m_text1->palette().color(group, QPalette::Text), QColor(Qt::white));
    }
    QVERIFY(m_text1->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
    QCOMPARE(m_text1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void Form4Test::textBoxKeepsItsPlaceWhenResized()
{
    const QRect place = m_text1->geometry();
    m_form4->resize(500, 400);
    // The window system may apply a new size later, so the size is polled before the geometry is
    // compared.
    QTRY_COMPARE(m_form4->size(), QSize(500, 400));
    QCOMPARE(m_text1->geometry(), place);
    // It shrinks no smaller than its designed size, so the text box is never cut off.
    m_form4->resize(200, 100);
    QTRY_COMPARE(m_form4->size(), QSize(312, 213));
    QCOMPARE(m_text1->geometry(), place);
}

// The last line, shorter than the box, has as much room on its left as on its right.
void Form4Test::textIsCentred()
{
    // This cursor is separate from the box's own, so moving it leaves the visible caret alone.
    // Only x positions are used, so it doesn't matter that the last line may be scrolled out of
    // view.
    QTextCursor cursor(m_text1->document());
    cursor.movePosition(QTextCursor::End);
    const int lineEnd = m_text1->cursorRect(cursor).center().x();
    QVERIFY(cursor.movePosition(QTextCursor::StartOfLine));
    QVERIFY(cursor.position() > 0);
    const int lineStart = m_text1->cursorRect(cursor).center().x();
    const int viewportWidth = m_text1->viewport()->width();
    // A line filling the box would pass as centred under any alignment, so at least 40 pixels must
    // be spare. In a viewport 260 wide, a line from 80 to 180 leaves 80 on both sides, a
    // difference of 0; the same line starting at 4 would leave 4 and 156 and fail.
    QVERIFY2(lineEnd - lineStart < viewportWidth - 40, "the last line fills the box");
    QVERIFY(qAbs(lineStart - (viewportWidth - lineEnd)) <= 4);
}

void Form4Test::editsChangeNothing_data()
{
    QTest::addColumn<Edit>("edit");

    QTest::newRow("typing") << Edit::Typing;
    QTest::newRow("deleting") << Edit::Deleting;
    QTest::newRow("pasting") << Edit::Pasting;
    QTest::newRow("cutting a selection") << Edit::Cutting;
    QTest::newRow("dropping text") << Edit::Dropping;
}

// A reader keeps the place: no edit reaches the text, so the caret stays where it was and
// neither the program nor a screen reader hears of a change.
void Form4Test::editsChangeNothing()
{
    QFETCH(Edit, edit);

    AccessibilityEvents accessibility;
    m_text1->setFocus();
    // Closes a message box should one appear, so that the test can go on and report it at the end.
    const DialogAnswer<QMessageBox> unexpected([](QMessageBox *box) { box->close(); });
    // Spying starts before the caret moves, so moving the caret must not count as a change either.
    QSignalSpy changes(m_text1, &TextBox::changed);
    // The caret put somewhere in the middle by the keyboard, as a reader moves it.
    QTest::keySequence(m_text1, QKeySequence::MoveToNextLine);
    QTest::keySequence(m_text1, QKeySequence::MoveToNextWord);
    // Cutting does nothing without a selection, so that row would otherwise prove nothing.
    if (edit == Edit::Cutting)
        QTest::keySequence(m_text1, QKeySequence::SelectNextWord);
    const int caret = m_text1->textCursor().position();
    // At position 0 Backspace has nothing to delete, and a caret thrown back to the start would go
    // unnoticed.
    QVERIFY(caret > 0);
    QApplication::clipboard()->setText(QStringLiteral("pasted"));

    switch (edit) {
    case Edit::Typing:
        QTest::keyClicks(m_text1, QStringLiteral("abc"));
        QTest::keyClick(m_text1, Qt::Key_Return);
        break;
    case Edit::Deleting:
        QTest::keyClick(m_text1, Qt::Key_Backspace);
        QTest::keyClick(m_text1, Qt::Key_Delete);
        break;
    case Edit::Pasting:
        QTest::keySequence(m_text1, QKeySequence::Paste);
        break;
    case Edit::Cutting:
        QTest::keySequence(m_text1, QKeySequence::Cut);
        break;
    case Edit::Dropping: {
        // Both events below keep a pointer to this data, so it has to outlive them.
        QMimeData data;
        data.setText(QStringLiteral("dropped"));
        const QPoint at = m_text1->viewport()->rect().center();
        // A drop is the end of a drag that has entered the widget, so the enter event goes first.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(m_text1->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(m_text1->viewport(), &drop);
        QVERIFY(!drop.isAccepted());
        break;
    }
    }

    QCOMPARE(m_text1->text(), helpText());
    QCOMPARE(m_text1->textCursor().position(), caret);
    QCOMPARE(changes.count(), 0);
    if (AccessibilityEvents::active())
        QVERIFY(accessibility.textChanges(m_text1).isEmpty());
    QVERIFY(!unexpected.answered());
}

void Form4Test::clickShowsMessage_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");

    // Equal points make a plain click; differing points add a mouse move between press and
    // release.
    QTest::newRow("click at the start") << QPoint(6, 6) << QPoint(6, 6);
    QTest::newRow("click in the middle") << QPoint(130, 80) << QPoint(130, 80);
    QTest::newRow("dragging to select") << QPoint(6, 6) << QPoint(200, 150);
    // Ends at y 400, well below the viewport, so the drag leaves the text box.
    QTest::newRow("dragging to scroll") << QPoint(130, 80) << QPoint(130, 400);
}

// Presses, checks that nothing has appeared yet, then releases. The message must have been shown
// and answered by the time mouseRelease returns, as nothing waits for it afterwards. The handler
// records what it sees, and the starting values of okOnly and enabledMeanwhile would fail the
// checks if it never ran.
void Form4Test::clickShowsMessage()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);

    QWidget *viewport = m_text1->viewport();
    QSignalSpy changes(m_text1, &TextBox::changed);
    QString caption;
    QString text;
    bool okOnly = false;
    bool enabledMeanwhile = true;
    // A second message for the same click would be answered by this one.
    std::optional<DialogAnswer<QMessageBox>> again;
    const DialogAnswer<QMessageBox> answer([&](QMessageBox *box) {
        const QList<QAbstractButton *> buttons = box->buttons();
        caption = box->windowTitle();
        text = box->text();
        okOnly = buttons.size() == 1 && box->standardButton(buttons.constFirst()) == QMessageBox::Ok;
        enabledMeanwhile = m_text1->isEnabled();
        // Created inside the first handler, since one set up earlier could take the first message
        // itself, and before the click on OK, so that it is ready once this box closes.
        again.emplace([](QMessageBox *other) { other->close(); });
        QTest::mouseClick(buttons.constFirst(), Qt::LeftButton);
    });

    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    if (to != from)
        QTest::mouseMove(viewport, to);
    QVERIFY(!answer.answered());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);

    QVERIFY(answer.answered());
    // Has a value only after the first handler has run, hence the check before it.
    QVERIFY(!again->answered());
    QCOMPARE(caption, QStringLiteral("The Murmelot"));
    QCOMPARE(text, QStringLiteral("You can't edit the help text!"));
    QVERIFY(okOnly);
    QVERIFY2(!enabledMeanwhile, "Text1 stays enabled while the message shows");
    QVERIFY(m_text1->isEnabled());
    QCOMPARE(m_text1->text(), helpText());
    QCOMPARE(changes.count(), 0);
}

void Form4Test::scrollingShowsNoMessage_data()
{
    QTest::addColumn<ScrollBy>("scrollBy");

    QTest::newRow("clicking the page area") << ScrollBy::PageArea;
    QTest::newRow("clicking the arrow") << ScrollBy::Arrow;
    QTest::newRow("dragging the slider") << ScrollBy::Dragging;
    QTest::newRow("scroll bar action") << ScrollBy::Action;
}

void Form4Test::scrollingShowsNoMessage()
{
    QFETCH(ScrollBy, scrollBy);

    QScrollBar *bar = m_text1->verticalScrollBar();
    QVERIFY(bar->isVisible());
    QVERIFY2(bar->maximum() > 0, "the help text fits without scrolling");
    // Starting at the top makes any value above 0 at the end proof that the input really scrolled.
    QCOMPARE(bar->value(), 0);
    QSignalSpy changes(m_text1, &TextBox::changed);
    const DialogAnswer<QMessageBox> unexpected([](QMessageBox *box) { box->close(); });

    switch (scrollBy) {
    case ScrollBy::PageArea:
        QTest::mouseClick(bar, Qt::LeftButton, {}, scrollBarPart(bar, QStyle::SC_ScrollBarAddPage).center());
        break;
    case ScrollBy::Arrow:
        QTest::mouseClick(bar, Qt::LeftButton, {}, scrollBarPart(bar, QStyle::SC_ScrollBarAddLine).center());
        break;
    case ScrollBy::Dragging: {
        const QPoint slider = scrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
        QTest::mousePress(bar, Qt::LeftButton, {}, slider);
        QTest::mouseMove(bar, slider + QPoint(0, 40));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, slider + QPoint(0, 40));
        break;
    }
    case ScrollBy::Action:
        // Scrolls without any mouse event, so a change of position alone must not bring up the
        // message either.
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    }

    QVERIFY(bar->value() > 0);
    QVERIFY(!unexpected.answered());
    QVERIFY(m_text1->isEnabled());
    QCOMPARE(m_text1->text(), helpText());
    QCOMPARE(changes.count(), 0);
}

void Form4Test::closeBoxDestroysWindow()
{
    closeWithCloseBox(m_form4);
    // Polled, because the window may be deleted only after control returns to the event loop.
    QTRY_VERIFY(m_form4.isNull());
}

// Follows one help window from hidden to shown, closed and replaced. The searches start at form1,
// so the separate window made in init isn't counted.
void Form4Test::helpMenuShowsAndRecreatesHelp()
{
    Form1 form1;
    // The help exists, hidden and holding its text, before the main window first shows.
    QList<Form4 *> helps = form1.findChildren<Form4 *>();
    QCOMPARE(helps.size(), 1);
    QPointer<Form4> first = helps.constFirst();
    QVERIFY(!first->isVisible());
    QCOMPARE(first->findChild<TextBox *>("Text1")->text(), helpText());

    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    QVERIFY(endIntro(form1));

    chooseMenuItem(&form1, "mnuHelp", "mnuHowItem");
    // The null test guards the polling in case the window is destroyed meanwhile.
    QTRY_VERIFY(first && first->isVisible());
    chooseMenuItem(&form1, "mnuHelp", "mnuHowItem");
    // Choosing the item again while the help is open must keep the same window: the list has to
    // hold that one pointer and nothing else.
    QCOMPARE(form1.findChildren<Form4 *>(), QList<Form4 *>{first});

    closeWithCloseBox(first);
    QTRY_VERIFY(first.isNull());
    QVERIFY(form1.isVisible());
    QVERIFY(form1.findChildren<Form4 *>().isEmpty());

    chooseMenuItem(&form1, "mnuHelp", "mnuHowItem");
    // The new window must exist as soon as the menu choice returns; only its appearance on screen
    // is waited for.
    helps = form1.findChildren<Form4 *>();
    QCOMPARE(helps.size(), 1);
    QTRY_VERIFY(helps.constFirst()->isVisible());
    QCOMPARE(helps.constFirst()->findChild<TextBox *>("Text1")->text(), helpText());
}

QTEST_MAIN(Form4Test)
#include "form4_test.moc"
