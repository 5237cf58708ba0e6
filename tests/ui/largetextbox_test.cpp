// What the large text box adds to the text-box contract that the shared text-box tests check:
// the clipboard with NUL bytes, the keys of a text box, text the engine cannot hold, the look
// of a plain text box and screen readers. The contract itself is in textbox_test.cpp.

#include "tests/ui/accessibilityevents.h"
#include "tests/ui/dialoganswer.h"
#include "ui/toolkit/largetextbox.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QScopeGuard>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestevent.h>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

const QChar kNul(0);

// Test texts write a NUL as the digit 0, because fromUtf16() without a length stops at a real NUL
// in the literal. So u"a0b" gives three characters: a, NUL, b. Each 0 is replaced, so a text
// passed through here cannot contain a real digit zero.
QString withNuls(const char16_t *text)
{
    return QString::fromUtf16(text).replace(u'0', kNul);
}

// Types text a character at a time, as a keyboard layout that has them would.
void typeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); i += QChar::isHighSurrogate(text[i].unicode()) ? 2 : 1) {
        const QString character = text.mid(i, QChar::isHighSurrogate(text[i].unicode()) ? 2 : 1);
        // The character travels as the event's text, not as a key code, so letters without a
        // Qt::Key of their own can be typed too.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
    }
}

} // namespace

// Qt Test runs each private slot as a test, once for each row its _data slot adds. init() and
// cleanup() run around every row, so a row starts with a new, empty box and inherits no text, undo
// history or selection from the one before.
class LargeTextBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keyboardEditing_data();
    void keyboardEditing();
    void tabMovesToTheNextControl();
    void contextMenuEdits_data();
    void contextMenuEdits();
    void editFromElsewhereRaisesAChange();
    void droppedTextKeepsItsNulBytes();
    void loneSurrogateIsReplacedAndTold_data();
    void loneSurrogateIsReplacedAndTold();
    void looksLikeAPlainTextBox();
    void takesItsColoursFromThePalette_data();
    void takesItsColoursFromThePalette();
    void screenReadersReadTheText();
    void screenReadersHearOfEachEdit();
    void screenReadersHearWhereAnEditLeftTheCaret_data();
    void screenReadersHearWhereAnEditLeftTheCaret();
    void screenReadersEditTheText();
    void editsInsideALongLineAreLaidOutAsAFreshLayout_data();
    void editsInsideALongLineAreLaidOutAsAFreshLayout();

private:
    // Owns the other two widgets: adding them to its layout makes them its children, so deleting
    // the window deletes them as well.
    QWidget *m_window = nullptr;
    LargeTextBox *m_box = nullptr;
    QLineEdit *m_next = nullptr;
};

void LargeTextBoxTest::init()
{
    m_window = new QWidget;
    auto *layout = new QVBoxLayout(m_window);
    m_box = new LargeTextBox;
    m_next = new QLineEdit;
    layout->addWidget(m_box);
    layout->addWidget(m_next);
    m_window->resize(300, 240);
    m_window->show();
    // Tests that grab the viewport or ask for positions on the screen need a window that is really
    // shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The clipboard outlives the window. Without this, rows that expect an empty clipboard would
    // see what an earlier row copied.
    QApplication::clipboard()->clear();
}

void LargeTextBoxTest::cleanup()
{
    delete m_window;
}

// Each row gives the text set, the keys then played to the box, and what the box and the clipboard
// must hold afterwards.
void LargeTextBoxTest::keyboardEditing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("expected");
    // What the clipboard holds afterwards; a null string for nothing.
    QTest::addColumn<QString>("clipboard");

    const auto keys = [](std::initializer_list<QKeyCombination> combinations) {
        QTestEventList list;
        for (const QKeyCombination combination : combinations)
            list.addKeyClick(combination.key(), combination.keyboardModifiers());
        return list;
    };
    const Qt::KeyboardModifier ctrl = Qt::ControlModifier;
    const QKeyCombination selectAll(ctrl, Qt::Key_A);
    const QKeyCombination copy(ctrl, Qt::Key_C);
    const QKeyCombination cut(ctrl, Qt::Key_X);
    const QKeyCombination paste(ctrl, Qt::Key_V);
    const QKeyCombination toEnd(ctrl, Qt::Key_End);
    // "cd" is typed at the end and Ctrl+Z is pressed once. The rows built on this expect "ab"
    // again, so the two typed characters must be undone as one step.
    QTestEventList typedAndTakenBack = keys({toEnd});
    typedAndTakenBack.addKeyClicks(QStringLiteral("cd"));
    typedAndTakenBack.addKeyClick(Qt::Key_Z, ctrl);
    // Copying a QTestEventList clones its events, so the keys added to each copy leave the shared
    // start unchanged.
    QTestEventList redoneWithCtrlY = typedAndTakenBack;
    redoneWithCtrlY.addKeyClick(Qt::Key_Y, ctrl);
    QTestEventList redoneWithCtrlShiftZ = typedAndTakenBack;
    redoneWithCtrlShiftZ.addKeyClick(Qt::Key_Z, ctrl | Qt::ShiftModifier);

    // The clipboard takes the text whole, NUL bytes included, with its line breaks as Qt's LF;
    // pasted back, they become typed breaks.
    const QString mixed = withNuls(u"a0b\r\nc\rd\ne0");
    // The text mixes all three line breaks, CR LF, CR and LF, and has one NUL inside and one at
    // the very end, where a length taken up to the first or last NUL would show.
    QTest::newRow("Ctrl+A, Delete") << mixed << keys({selectAll, Qt::Key_Delete}) << QString() << QString();
    // The original keeps its mixed breaks, since copying does not change the text. Only the pasted
    // half has CR LF throughout, made from the LFs on the clipboard.
    QTest::newRow("Ctrl+A, Ctrl+C, Ctrl+End, Ctrl+V")
        << mixed << keys({selectAll, copy, toEnd, paste}) << mixed + withNuls(u"a0b\r\nc\r\nd\r\ne0")
        << withNuls(u"a0b\nc\nd\ne0");
    QTest::newRow("Ctrl+A, Ctrl+X") << mixed << keys({selectAll, cut}) << QString() << withNuls(u"a0b\nc\nd\ne0");
    // After setText() the caret is at the start. Right passes the x, and Shift+End selects up to
    // the CR but not the CR itself, which leaves NUL and y to copy.
    QTest::newRow("copy of a part") << withNuls(u"x0y\rz")
                                    << keys({Qt::Key_Right, Qt::ShiftModifier | Qt::Key_End, copy})
                                    << withNuls(u"x0y\rz") << withNuls(u"0y");
    QTest::newRow("Ctrl+Z takes back what was typed")
        << QStringLiteral("ab") << typedAndTakenBack << QStringLiteral("ab") << QString();
    QTest::newRow("Ctrl+Y redoes it") << QStringLiteral("ab") << redoneWithCtrlY << QStringLiteral("abcd") << QString();
    QTest::newRow("Ctrl+Shift+Z redoes it")
        << QStringLiteral("ab") << redoneWithCtrlShiftZ << QStringLiteral("abcd") << QString();
    // Setting a text must not leave an undo step, or Ctrl+Z would empty the box or bring back an
    // earlier text.
    QTest::newRow("a text set is not taken back")
        << QStringLiteral("ab") << keys({ctrl | Qt::Key_Z}) << QStringLiteral("ab") << QString();
    // Editor keys a text box does not have.
    QTest::newRow("Ctrl+D does not duplicate the line")
        << QStringLiteral("ab") << keys({ctrl | Qt::Key_D}) << QStringLiteral("ab") << QString();
    QTest::newRow("Ctrl+L does not cut the line")
        << QStringLiteral("ab") << keys({ctrl | Qt::Key_L}) << QStringLiteral("ab") << QString();
    QTest::newRow("Ctrl+U does not lower the case")
        << QStringLiteral("AB") << keys({selectAll, ctrl | Qt::Key_U}) << QStringLiteral("AB") << QString();
    QTestEventList overtype = keys({Qt::Key_Insert});
    overtype.addKeyClicks(QStringLiteral("x"));
    // With overtyping on, the x would replace the a and give "xb". The expected "xab" shows it was
    // inserted.
    QTest::newRow("Insert does not overtype") << QStringLiteral("ab") << overtype << QStringLiteral("xab") << QString();
}

void LargeTextBoxTest::keyboardEditing()
{
    QFETCH(QString, text);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, expected);
    QFETCH(QString, clipboard);

    m_box->setText(text);
    // The events go straight to the box, so this test does not depend on which window is active or
    // has the focus.
    keys.simulate(m_box);
    QCOMPARE(m_box->text(), expected);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
}

void LargeTextBoxTest::tabMovesToTheNextControl()
{
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // window has to be active before the focus can be compared.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_box->setText(QStringLiteral("text"));
    m_box->setFocus();
    QTest::keyClick(m_box, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_next);
    // Moving the focus is not enough: the Tab must not have been typed into the text as well.
    QCOMPARE(m_box->text(), QStringLiteral("text"));
}

// Each row starts from "abcx" with "ab" selected and "a", NUL, LF, NUL on the clipboard. Paste
// replaces the selection and turns the LF into CR LF, Delete leaves "cx", and Undo takes back the
// typed x.
void LargeTextBoxTest::contextMenuEdits_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Paste") << QStringLiteral("Paste") << withNuls(u"a0\r\n0cx");
    QTest::newRow("Delete") << QStringLiteral("Delete") << QStringLiteral("cx");
    QTest::newRow("Undo") << QStringLiteral("Undo") << QStringLiteral("abc");
}

void LargeTextBoxTest::contextMenuEdits()
{
    QFETCH(QString, item);
    QFETCH(QString, expected);
    // Something typed to take back, and "ab" selected.
    m_box->setText(QStringLiteral("abc"));
    QTest::keyClick(m_box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(m_box, Qt::Key_X);
    QTest::keyClick(m_box, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(m_box, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(m_box, Qt::Key_Right, Qt::ShiftModifier);
    QApplication::clipboard()->setText(withNuls(u"a0\n0"));
    // Created after the setup, so it counts only what the menu item does. A paste over a selection
    // both removes and inserts text, yet must be reported as one change.
    QSignalSpy changes(m_box, &LargeTextBox::changed);

    // The menu waits for a choice; the choice is made from a timer.
    bool chosen = false;
    // sendEvent() below does not return while the menu is open, so the timer has to be running
    // before the event is sent. It fires inside the menu's own event loop.
    QTimer chooser;
    connect(&chooser, &QTimer::timeout, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || chosen)
            return;
        // Set before the click, because the timer keeps firing and a later tick must not choose
        // again.
        chosen = true;
        // Menu texts carry an & for their mnemonic, which is removed before comparing. A disabled
        // item is not clicked, so the test then fails on the text.
        for (QAction *action : menu->actions())
            if (action->text().remove(u'&') == item && action->isEnabled())
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        // If no item matched, the menu is still open. Closing it lets sendEvent() return, so the
        // test fails at a comparison and does not hang.
        if (menu->isVisible())
            menu->close();
    });
    chooser.start(10);
    const QPoint inText(10, 8);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inText, m_box->viewport()->mapToGlobal(inText));
    QApplication::sendEvent(m_box->viewport(), &event);
    QVERIFY(chosen);
    QCOMPARE(m_box->text(), expected);
    QCOMPARE(changes.count(), 1);
}

// An edit that comes from elsewhere than the box's own events, a screen reader's say, is
// reported from the event loop, once the engine has finished with it.
void LargeTextBoxTest::editFromElsewhereRaisesAChange()
{
    m_box->setText(QStringLiteral("abc"));
    QSignalSpy changes(m_box, &LargeTextBox::changed);
    int length = -1;
    // Reads the text from within the signal, as a real listener would. The 5 expected below is
    // "abc" plus both appended letters, so the text must be complete when the signal is raised.
    connect(m_box, &LargeTextBox::changed, this, [&] { length = int(m_box->text().size()); });
    m_box->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, uintptr_t(1), "d");
    m_box->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, uintptr_t(1), "e");
    // Nothing may be raised while the engine is still being called. Once the event loop runs, the
    // two appends are reported together, as one change.
    QCOMPARE(changes.count(), 0);
    QTRY_COMPARE(changes.count(), 1);
    QCOMPARE(length, 5);
}

void LargeTextBoxTest::droppedTextKeepsItsNulBytes()
{
    m_box->setText(QStringLiteral("ab"));
    // The events keep only a pointer to the data, so it has to outlive both of them.
    QMimeData data;
    data.setText(withNuls(u"x0\ny"));
    // At the left edge of the first line, so the drop goes in before "ab". Its LF becomes CR LF,
    // as in a paste.
    const QPoint atStart(2, 8);
    QDragEnterEvent enter(atStart, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(m_box->viewport(), &enter);
    QDropEvent drop(atStart, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(m_box->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(m_box->text(), withNuls(u"x0\r\nyab"));
}

// Text gets into the box by two routes, the clipboard and setText(), and both must replace and
// report in the same way.
void LargeTextBoxTest::loneSurrogateIsReplacedAndTold_data()
{
    QTest::addColumn<bool>("paste");
    QTest::newRow("pasted") << true;
    QTest::newRow("set") << false;
}

void LargeTextBoxTest::loneSurrogateIsReplacedAndTold()
{
    QFETCH(bool, paste);
    // The engine holds UTF-8, which has no form for half a surrogate pair.
    const QString broken = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b\U0001F600c") + QChar(0xDC00);
    const QString kept = QStringLiteral("a\uFFFDb\U0001F600c\uFFFD");
    QString told;
    // Set up before the text goes in, so it is ready whether the message appears during the edit
    // or later from the event loop. Accepting the box lets the test go on.
    DialogAnswer<QMessageBox> message([&](QMessageBox *box) {
        told = box->text();
        box->accept();
    });
    if (paste) {
        QApplication::clipboard()->setText(broken);
        QTest::keyClick(m_box, Qt::Key_V, Qt::ControlModifier);
    } else {
        m_box->setText(broken);
    }
    QCOMPARE(m_box->text(), kept);
    // Waits for the message, which need not have been shown by the time the edit returns.
    QTRY_VERIFY(message.answered());
    QVERIFY2(told.contains(u'\uFFFD'), qPrintable(told));
}

void LargeTextBoxTest::looksLikeAPlainTextBox()
{
    m_box->setText(QStringLiteral("Hello"));
    QApplication::processEvents();
    // Only the viewport is grabbed, so the frame and the scroll bars cannot add colours or dark
    // pixels.
    const QImage image = m_box->viewport()->grab().toImage();
    // Starts past the last column, so an image with no dark pixel also fails the margin check
    // below.
    int firstDarkColumn = image.width();
    int darkPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Black text on white, antialiased in greys: no colouring anywhere.
            QVERIFY2(qAbs(colour.red() - colour.green()) < 8 && qAbs(colour.green() - colour.blue()) < 8,
                     qPrintable(QStringLiteral("%1 at %2, %3").arg(colour.name()).arg(x).arg(y)));
            if (colour.lightness() < 100) {
                ++darkPixels;
                firstDarkColumn = std::min(firstDarkColumn, x);
            }
        }
    }
    QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::white));
    // A blank white image would pass the grey check on every pixel, so this makes sure that the
    // text was drawn at all.
    QVERIFY(darkPixels > 20);
    // No margin for line numbers or symbols before the text.
    QVERIFY2(firstDarkColumn < 8, qPrintable(QString::number(firstDarkColumn)));
    QCOMPARE(m_box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(m_box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// The two ways a palette can reach the box: set on the widget itself, or set for the whole
// application and passed down to it.
enum class PaletteFrom { Box, Application };

void LargeTextBoxTest::takesItsColoursFromThePalette_data()
{
    QTest::addColumn<PaletteFrom>("from");
    QTest::newRow("the box's palette") << PaletteFrom::Box;
    QTest::newRow("the application's palette, changed while running") << PaletteFrom::Application;
}

// A dark or high-contrast palette chosen by the user is the box's too, also when it changes
// while the program runs: the text, its background, the selection and the caret.
void LargeTextBoxTest::takesItsColoursFromThePalette()
{
    QFETCH(PaletteFrom, from);
    m_box->setText(QStringLiteral("Dark\r\nselected text"));
    QApplication::processEvents();
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    // Any two of these four colours differ by 180 or more in some channel. The comparison below
    // allows less than 40 on either side, so no pixel can count for two of them.
    const QColor base(20, 30, 60);
    const QColor text(250, 230, 90);
    const QColor highlight(200, 40, 40);
    const QColor highlightedText(40, 250, 40);
    // Both groups are set so that the result does not depend on whether the test window happens to
    // be active.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Highlight, highlight);
        dark.setColor(group, QPalette::HighlightedText, highlightedText);
    }
    if (from == PaletteFrom::Box)
        m_box->setPalette(dark);
    else
        QApplication::setPalette(dark);
    // The application's palette would carry over into the tests that follow. A guard restores it
    // even when a failed check returns early.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });

    // The second line selected: its background and letters in the selection's colours.
    m_box->setFocus();
    // Selects from the end back to the start of the second line only. The first line stays
    // unselected, so its letters show the plain text colour.
    QTest::keyClick(m_box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(m_box, Qt::Key_Home, Qt::ShiftModifier);
    QApplication::processEvents();
    const QImage image = m_box->viewport()->grab().toImage();
    // The corner lies beyond the text, so it has the exact base colour with no antialiasing.
    QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), base);
    const auto near = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
    };
    QMap<QString, int> seen;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            for (const auto &[name, wanted] : {std::pair{"text", text}, std::pair{"highlight", highlight},
                                               std::pair{"highlighted text", highlightedText}}) {
                if (near(colour, wanted))
                    ++seen[QLatin1StringView(name)];
            }
        }
    }
    // Antialiasing blends the edges of letters with the background, so a few close pixels of each
    // colour are enough.
    for (const char *name : {"text", "highlight", "highlighted text"})
        QVERIFY2(seen.value(QLatin1StringView(name)) > 10, name);
    // The engine gives its colours as red, green and blue from the lowest byte up.
    QCOMPARE(m_box->SendScintilla(QsciScintillaBase::SCI_GETCARETFORE),
             long(text.red() | text.green() << 8 | text.blue() << 16));
}

// The reader counts in UTF-16 units: multi-byte characters, surrogate pairs, NUL bytes and
// every form of line break are where the text has them.
void LargeTextBoxTest::screenReadersReadTheText()
{
    const QString thirdLine = QString::fromUtf16(u"three \u00e9t\u00e9 \U0001F600 caf\u00e9\n");
    // Its four lines end in CR LF, a lone CR, LF and CR LF, so each form of break comes before
    // text whose offsets depend on it.
    const QString text = withNuls(u"Line one\r\nline 0 two\r") + thirdLine + QStringLiteral("end \u00e9\r\n");
    m_box->setText(text);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(m_box);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(accessible->state().editable && accessible->state().multiLine);
    QAccessibleTextInterface *reader = accessible->textInterface();
    QVERIFY(reader);

    QCOMPARE(reader->characterCount(), text.size());
    QCOMPARE(reader->text(0, reader->characterCount()), text);
    // True if the offset points at the second half of a pair. The size check is needed because
    // from + 4 can lie past the end, where reader->text() is expected to stop at the end as mid()
    // does.
    const auto splitsAPair = [&text](int offset) { return offset < text.size() && text[offset].isLowSurrogate(); };
    for (int from = 0; from < text.size(); ++from) {
        if (!splitsAPair(from) && !splitsAPair(from + 4))
            QCOMPARE(reader->text(from, from + 4), text.mid(from, 4));
    }
    // An offset between the halves of a pair stands for the whole character.
    const int pair = int(text.indexOf(u"\U0001F600"));
    // Starting at the second half must move the start back to the first, so the answer is the
    // emoji and the space after it: three units, not two.
    QCOMPARE(reader->text(pair + 1, pair + 3), text.mid(pair, 3));

    // Lines with their line breaks, characters whole, words without their spaces.
    const struct
    {
        QAccessible::TextBoundaryType boundary;
        QString at;      // the text around it
        QString wanted;  // what is at the offset of `at` in the text
    } cases[] = {
        {QAccessible::LineBoundary, QStringLiteral("ne one"), QStringLiteral("Line one\r\n")},
        {QAccessible::LineBoundary, withNuls(u"0 two"), withNuls(u"line 0 two\r")},
        {QAccessible::LineBoundary, QStringLiteral("caf"), thirdLine},
        {QAccessible::LineBoundary, QStringLiteral("end"), QString::fromUtf16(u"end \u00e9\r\n")},
        {QAccessible::CharBoundary, QString::fromUtf16(u"\U0001F600"), QString::fromUtf16(u"\U0001F600")},
        {QAccessible::CharBoundary, QString::fromUtf16(u"\u00e9t"), QString::fromUtf16(u"\u00e9")},
        {QAccessible::WordBoundary, QString::fromUtf16(u"t\u00e9 "), QString::fromUtf16(u"\u00e9t\u00e9")},
        {QAccessible::WordBoundary, QStringLiteral("af"), QString::fromUtf16(u"caf\u00e9")},
    };
    // Both the returned string and the reported range are checked. The end is exclusive, so
    // cutting start to end out of the text must give the same string.
    for (const auto &c : cases) {
        const int offset = int(text.indexOf(c.at));
        int start = -1;
        int end = -1;
        QCOMPARE(reader->textAtOffset(offset, c.boundary, &start, &end), c.wanted);
        QCOMPARE(text.mid(start, end - start), c.wanted);
    }
    int start = -1;
    int end = -1;
    QCOMPARE(reader->textBeforeOffset(int(text.indexOf(u"end")), QAccessible::LineBoundary, &start, &end), thirdLine);
    QCOMPARE(reader->textAfterOffset(0, QAccessible::LineBoundary, &start, &end), withNuls(u"line 0 two\r"));

    // The caret and the selection, set and read in the same units.
    const int cafe = int(text.indexOf(u"caf"));
    reader->setCursorPosition(cafe);
    QCOMPARE(reader->cursorPosition(), cafe);
    QCOMPARE(reader->selectionCount(), 0);
    // The é of "café" is one UTF-16 unit but two bytes in the engine. Byte offsets passed through
    // unconverted would miss cafe + 4, and be further out for the wider characters before it.
    reader->setSelection(0, cafe, cafe + 4);
    QCOMPARE(reader->selectionCount(), 1);
    reader->selection(0, &start, &end);
    QCOMPARE(start, cafe);
    QCOMPARE(end, cafe + 4);
    QCOMPARE(reader->cursorPosition(), cafe + 4);

    // Each character's place on the screen leads back to it.
    for (const int offset : {0, 3, int(text.indexOf(u"\U0001F600")), cafe + 3}) {
        const QRect place = reader->characterRect(offset);
        QVERIFY(place.width() > 0 && place.height() > 0);
        QCOMPARE(reader->offsetAtPoint(place.center()), offset);
    }
}

// A screen reader hears of the characters an edit changed and where the caret went, not of the
// whole text.
void LargeTextBoxTest::screenReadersHearOfEachEdit()
{
    AccessibilityEvents accessibility;
    if (!AccessibilityEvents::active())
        QSKIP("this platform has no accessibility to turn on");
    const QString text = QString::fromUtf16(u"First line\r\n\u00e9t\u00e9 \U0001F600 ");
    m_box->setText(text);
    m_box->setFocus();
    // Drops what setText() and the focus raised, so only the keys below are counted.
    accessibility.clear();
    QTest::keyClick(m_box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(m_box, QStringLiteral("ab"));
    QTest::keyClick(m_box, Qt::Key_Backspace);

    const QList<AccessibilityEvents::Event> changes = accessibility.textChanges(m_box);
    QStringList told;
    for (const AccessibilityEvents::Event &change : changes)
        told += QStringLiteral("%1 at %2: -\"%3\" +\"%4\"").arg(change.type).arg(change.position).arg(change.removed, change.inserted);
    // Checked before the list is indexed, with all changes listed in the failure message.
    QVERIFY2(changes.size() == 3, qPrintable(told.join(u'\n')));
    QCOMPARE(changes[0].type, QAccessible::TextInserted);
    QCOMPARE(changes[0].position, text.size());
    QCOMPARE(changes[0].inserted, QStringLiteral("a"));
    QCOMPARE(changes[1].position, text.size() + 1);
    QCOMPARE(changes[1].inserted, QStringLiteral("b"));
    QCOMPARE(changes[2].type, QAccessible::TextRemoved);
    // The text is 19 units long, so a went in at 19 and b at 20. Backspace removes the b from 20,
    // and the caret ends there too.
    QCOMPARE(changes[2].position, text.size() + 1);
    QCOMPARE(changes[2].removed, QStringLiteral("b"));
    // The caret is told where it went once the box has been updated.
    const auto caret = [&] {
        const QList<AccessibilityEvents::Event> moves = accessibility.events(m_box, QAccessible::TextCaretMoved);
        return moves.isEmpty() ? -1 : moves.constLast().position;
    };
    QTRY_COMPARE(caret(), text.size() + 1);
}

void LargeTextBoxTest::screenReadersHearWhereAnEditLeftTheCaret_data()
{
    QTest::addColumn<QTestEventList>("before"); // after the caret went to the end
    QTest::addColumn<QTestEventList>("edit");
    QTest::addColumn<int>("moved"); // how far the edit moved the caret

    const auto keys = [](std::initializer_list<QKeyCombination> combinations) {
        QTestEventList list;
        for (const QKeyCombination combination : combinations)
            list.addKeyClick(combination.key(), combination.keyboardModifiers());
        return list;
    };
    QTestEventList typed;
    typed.addKeyClicks(QStringLiteral("a"));
    QTest::newRow("a typed key") << QTestEventList() << typed << 1;
    // The caret passes both CR and LF, hence 2.
    QTest::newRow("a typed line break") << QTestEventList() << keys({Qt::Key_Return}) << 2;
    // The test puts "pasted" and an LF on the clipboard. Six letters plus CR LF move the caret by
    // 8.
    QTest::newRow("paste") << QTestEventList() << keys({QKeyCombination(Qt::ControlModifier, Qt::Key_V)}) << 8;
    QTest::newRow("Backspace") << typed << keys({Qt::Key_Backspace}) << -1;
    // The text ends in an emoji and nothing is typed first, so Backspace removes both halves of
    // the pair.
    QTest::newRow("Backspace over a character of two units") << QTestEventList() << keys({Qt::Key_Backspace}) << -2;
    QTest::newRow("undo") << typed << keys({QKeyCombination(Qt::ControlModifier, Qt::Key_Z)}) << -1;
}

// Right after an edit that moved the caret, a screen reader hears where it went, as after a move
// of the caret: its place and a braille display follow the typing.
void LargeTextBoxTest::screenReadersHearWhereAnEditLeftTheCaret()
{
    QFETCH(QTestEventList, before);
    QFETCH(QTestEventList, edit);
    QFETCH(int, moved);
    AccessibilityEvents accessibility;
    if (!AccessibilityEvents::active())
        QSKIP("this platform has no accessibility to turn on");
    m_box->setText(QString::fromUtf16(u"First line\r\n\u00e9t\u00e9 \U0001F600"));
    QApplication::clipboard()->setText(QStringLiteral("pasted\n")); // the line break comes in as CR LF
    m_box->setFocus();
    QTest::keyClick(m_box, Qt::Key_End, Qt::ControlModifier);
    before.simulate(m_box);
    QAccessibleTextInterface *reader = QAccessible::queryAccessibleInterface(m_box)->textInterface();
    // Read after the preparing keys, and the events are cleared after that, so both the start and
    // the events belong to the tested edit alone.
    const int caret = reader->cursorPosition();
    accessibility.clear();
    edit.simulate(m_box);

    // Told at once, after the change that moved it.
    const QList<AccessibilityEvents::Event> told = accessibility.events(m_box);
    QStringList described;
    for (const AccessibilityEvents::Event &event : told)
        described += QStringLiteral("%1 at %2").arg(event.type).arg(event.position);
    // Searches from the newest event back, so it finds the last change even when the edit raised
    // several.
    const auto lastChange = std::find_if(told.crbegin(), told.crend(), [](const AccessibilityEvents::Event &event) {
        return event.type == QAccessible::TextInserted || event.type == QAccessible::TextRemoved;
    });
    QVERIFY2(lastChange != told.crend(), qPrintable(described.join(u", ")));
    // Looks only at events newer than that change. A caret move told before it does not count, and
    // finding none gives lastChange itself.
    const auto caretAfter = std::find_if(told.crbegin(), lastChange, [](const AccessibilityEvents::Event &event) {
        return event.type == QAccessible::TextCaretMoved;
    });
    QVERIFY2(caretAfter != lastChange, qPrintable(described.join(u", ")));
    QCOMPARE(caretAfter->position, caret + moved);
    QCOMPARE(reader->cursorPosition(), caret + moved);
}

// A screen reader may edit the text as the user does, line breaks and all.
void LargeTextBoxTest::screenReadersEditTheText()
{
    const QString text = QString::fromUtf16(u"First line\r\n\u00e9t\u00e9 \U0001F600 a");
    m_box->setText(text);
    QAccessibleEditableTextInterface *editor = QAccessible::queryAccessibleInterface(m_box)->editableTextInterface();
    QVERIFY(editor);
    QSignalSpy changed(m_box, &LargeTextBox::changed);
    editor->insertText(0, QStringLiteral("New\nline "));
    // The inserted text takes 10 units, not 9, as its LF becomes CR LF. The old "line" at 6 to 10
    // is therefore now at 16 to 20.
    editor->replaceText(int(text.indexOf(u"line")) + 10, int(text.indexOf(u"line")) + 14, QStringLiteral("row"));
    // The first five units are "New" and its CR LF, so the whole first line goes.
    editor->deleteText(0, 5);
    QCOMPARE(m_box->text(), QString::fromUtf16(u"line First row\r\n\u00e9t\u00e9 \U0001F600 a"));
    QTRY_VERIFY(changed.count() > 0);
}

void LargeTextBoxTest::editsInsideALongLineAreLaidOutAsAFreshLayout_data()
{
    QTest::addColumn<QString>("piece");
    // Each is repeated into one line of about 20,000 characters.
    QTest::newRow("words") << QStringLiteral("Quentin kept the garden door open for the cat. ");
    // A tab's width depends on where the text before it ends, so an edit can move the text after
    // it by more or less than the width typed.
    QTest::newRow("tabs") << QStringLiteral("a\tbc\t\tdef \t");
    QTest::newRow("accents and combining marks") << QStringLiteral("d\u00e9j\u00e0 vu, e\u0301t\u00e9 ");
    QTest::newRow("Cyrillic, CJK and emoji") << QStringLiteral("\u043f\u0440\u0438\u0432\u0435\u0442 \u65e5\u672c\U0001F600 ");
    // Arabic letters take their shape from their neighbours and run from right to left.
    QTest::newRow("Arabic") << QStringLiteral("\u0645\u0631\u062d\u0628\u0627 ");
    QTest::newRow("control characters") << withNuls(u"ab0\x01c\x7f ");
}

// A line laid out again only where it changed must look as one laid out whole: each character
// where it would be, the caret in view.
void LargeTextBoxTest::editsInsideALongLineAreLaidOutAsAFreshLayout()
{
    QFETCH(QString, piece);
    QString line;
    while (line.size() < 20000)
        line += piece;
    m_box->setText(line);
    m_box->setFocus();
    const long middle = m_box->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) / 2;
    // The middle is a byte count and may fall inside a multi-byte character. Going back one
    // position from middle + 1 gives the start of the character that contains it.
    m_box->SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                         m_box->SendScintilla(QsciScintillaBase::SCI_POSITIONBEFORE, middle + 1));
    typeText(m_box, QStringLiteral("x\u00e9\u00e9"));
    // Backspace removes the second é and Delete the character after the caret, so "xé" is left for
    // the W and its accent to follow.
    QTest::keyClick(m_box, Qt::Key_Backspace);
    QTest::keyClick(m_box, Qt::Key_Delete);
    typeText(m_box, QStringLiteral("W\u0301"));
    // A second edit far from the first, near the start of the line, so that everything after it
    // moves. Positions 4 and 8 are bytes and fall between characters in every row.
    m_box->SendScintilla(QsciScintillaBase::SCI_SETSELECTION, 4UL, 8L);
    typeText(m_box, QStringLiteral("yz"));
    QApplication::processEvents();
    QVERIFY(m_box->text().contains(QStringLiteral("x\u00e9W\u0301")));

    const long caret = m_box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // The caret was in the middle of a very long line and is now near its start, so the view must
    // have scrolled back to it.
    const long caretX = m_box->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, caret);
    QVERIFY2(caretX >= 0 && caretX < m_box->viewport()->width(), qPrintable(QString::number(caretX)));

    // A child of the window, so cleanup() deletes it too. It gets the same size and the finished
    // text in one go, so its layout owes nothing to the edits.
    auto *fresh = new LargeTextBox(m_window);
    fresh->resize(m_box->size());
    fresh->show();
    fresh->setText(m_box->text());
    QCOMPARE(fresh->text(), m_box->text());
    const long length = m_box->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // The two boxes may be scrolled sideways by different amounts. Positions are measured from the
    // visible edge, so both go to offset 0 before they are compared.
    for (LargeTextBox *box : {m_box, fresh})
        box->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 0UL);
    // Samples the line, as asking for every byte is not needed: from 0 the next position is 38 if
    // the characters are single bytes. POSITIONAFTER keeps each sample on a character boundary.
    for (long position = 0; position <= length;
         position = m_box->SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, position + 37)) {
        const long edited = m_box->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position);
        const long laidOutWhole = fresh->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position);
        // One pixel of difference is allowed for rounding.
        if (std::abs(edited - laidOutWhole) > 1)
            QFAIL(qPrintable(QStringLiteral("at byte %1 of %2: x %3, laid out whole %4")
                                 .arg(position).arg(length).arg(edited).arg(laidOutWhole)));
        // POSITIONAFTER does not go past the end of the text, so without this the loop would stay
        // at the last position for ever.
        if (position == length)
            break;
    }
}

// Supplies a main() that creates the QApplication and runs the slots. The moc output is included
// after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(LargeTextBoxTest)
#include "largetextbox_test.moc"
