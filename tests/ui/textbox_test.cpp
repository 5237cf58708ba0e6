/*
 * Runs the same tests on two kinds of text box: the exact text must come back, line breaks
 * included, edits must leave the other breaks alone, and changes must be signalled once each.
 * Nearly every data row exists once per kind, with the kind in its first column. A test reaches
 * its widget through box(), which builds the kind the row asks for on first use and keeps it until
 * cleanup(). Text goes in and out through the "text" property, so the test bodies need not know
 * which class they have.
 */
#include "ui/toolkit/largetextbox.h"
#include "ui/toolkit/textbox.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QtTest/qtestevent.h>

#include <memory>

namespace {

// Both text boxes keep the same contract: the windows' small boxes and the text-file window's
// box for whole files.
enum class Kind { TextBox, LargeTextBox };

// Starts the name of each data row, so that a failure shows which box it concerns.
const char *kindName(Kind kind)
{
    return kind == Kind::TextBox ? "TextBox" : "LargeTextBox";
}

// A data row for each kind of box, the kind first.
template <typename... Values>
void addRows(const char *name, const Values &...values)
{
    // The fold expression streams the kind and then the values into the row, in the order of the
    // test's columns. addRows("one line", text) thus makes the rows "TextBox: one line" and
    // "LargeTextBox: one line".
    for (const Kind kind : {Kind::TextBox, Kind::LargeTextBox})
        ((QTest::addRow("%s: %s", kindName(kind), name) << kind) << ... << values);
}

} // namespace

// Lets Kind be the type of a data column. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)

class TextBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void setTextReadsBackExactly_data();
    void setTextReadsBackExactly();
    void editKeepsOtherLineBreaks_data();
    void editKeepsOtherLineBreaks();
    void pastedLineBreaksReadBackAsCrLf_data();
    void pastedLineBreaksReadBackAsCrLf();
    void changedOnlyForDifferentText_data();
    void changedOnlyForDifferentText();
    void typingRaisesOneChangePerKey_data();
    void typingRaisesOneChangePerKey();
    void restoringFromChangeHandlerEndsAfterTheRestore_data();
    void restoringFromChangeHandlerEndsAfterTheRestore();
    void clickedOnLeftPressAndRelease_data();
    void clickedOnLeftPressAndRelease();

private:
    // The box of the row's kind, shown.
    QWidget *box();
    QString boxText() const;
    void setBoxText(const QString &text);
    // Selects with the keyboard, so positions count what the arrow keys step over: one for
    // each character and each line break.
    void selectRange(int anchor, int position);
    // A template because the two classes have separate changed() signals, and a connection by
    // member pointer needs the exact class.
    template <typename Handler>
    void onChanged(Handler handler);

    // Null until a test first calls box(), and again after cleanup().
    std::unique_ptr<QWidget> m_box;
};

// Reads the row's "kind" column, so each test that uses it needs a data function with that column,
// even if it has just one row per kind.
QWidget *TextBoxTest::box()
{
    if (!m_box) {
        QFETCH(Kind, kind);
        if (kind == Kind::TextBox)
            m_box = std::make_unique<TextBox>();
        else
            m_box = std::make_unique<LargeTextBox>();
        m_box->resize(300, 200);
        m_box->show();
        // QVERIFY cannot be used here, since it returns without a value and this function has to
        // return the widget. A warning is left in the log instead.
        if (!QTest::qWaitForWindowExposed(m_box.get()))
            qWarning("the text box was not shown");
    }
    return m_box.get();
}

QString TextBoxTest::boxText() const
{
    // Reads by property name, because the only base class the tests use for both boxes is QWidget.
    // It does not create the box, so box() or setBoxText() must have been called before.
    return m_box->property("text").toString();
}

void TextBoxTest::setBoxText(const QString &text)
{
    box()->setProperty("text", text);
}

void TextBoxTest::cleanup()
{
    // Without this the next row would go on using the box of the previous row, which may be of the
    // other kind and holds old text.
    m_box.reset();
}

void TextBoxTest::selectRange(int anchor, int position)
{
    // Starts from the beginning of the text, so the result does not depend on where the caret was.
    // Plain steps lead to the anchor and steps with Shift extend the selection from there. The
    // position must not be below the anchor; if both are equal, the caret is just placed.
    QTest::keyClick(box(), Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < anchor; ++i)
        QTest::keyClick(m_box.get(), Qt::Key_Right);
    for (int i = anchor; i < position; ++i)
        QTest::keyClick(m_box.get(), Qt::Key_Right, Qt::ShiftModifier);
}

template <typename Handler>
void TextBoxTest::onChanged(Handler handler)
{
    // The cast gives null for the other class, which selects the branch.
    if (auto *textBox = qobject_cast<TextBox *>(box()))
        connect(textBox, &TextBox::changed, this, handler);
    else
        connect(qobject_cast<LargeTextBox *>(box()), &LargeTextBox::changed, this, handler);
}

void TextBoxTest::setTextReadsBackExactly_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("text");
    addRows("empty", QString());
    addRows("one line", QStringLiteral("Hello world"));
    addRows("CR LF", QStringLiteral("one\r\ntwo"));
    addRows("lone CR", QStringLiteral("one\rtwo"));
    addRows("lone LF", QStringLiteral("one\ntwo"));
    addRows("mixed", QStringLiteral("a\r\n\rb\n\r\nc\n\rd"));
    addRows("CR CR LF", QStringLiteral("a\r\r\nb"));
    addRows("breaks only", QStringLiteral("\n\r\n\r\r\n"));
    addRows("trailing breaks", QStringLiteral("end\r\n\n"));
    addRows("unicode separators", QStringLiteral("a\u2028b\u2029c"));
    // Qt's rich-text document uses these two code points itself to mark the start and end of a
    // frame, so they are easily lost on the way through it.
    addRows("frame marks", QStringLiteral("a\ufdd0b\ufdd1c"));
    addRows("no-break space and tab", QStringLiteral("a\u00a0b\tc"));
    addRows("byte-order marks and soft hyphen", QStringLiteral("\ufeffa\u00adb\ufeffc"));
    addRows("NUL", QString(QStringLiteral("a%1b")).arg(QChar(0)));
    addRows("NULs and breaks", QString(QStringLiteral("%1\r\n%1%1\r%1\n%1")).arg(QChar(0)));
    addRows("byte-order mark first", QStringLiteral("\ufeffone\ufefftwo"));
    addRows("surrogate pair", QStringLiteral("smile \U0001F600!"));
    addRows("escapes and accents", QStringLiteral("^J~S \u00e9\u00df\"|"));
    // The large box hands its text to the engine in pieces of 256 Ki UTF-16 units.
    const QString lines = QStringLiteral("0123456789abcd\r\n").repeated(256 * 1024 / 16 - 1);
    // The lines are 16383 * 16 = 262128 units long, and 15 letters bring that to 262143. The first
    // half of the emoji is thus the last unit of the first piece of 262144, and its second half
    // starts the next piece.
    addRows("a surrogate pair across pieces", lines + QString(15, u'a') + QStringLiteral("\U0001F600b\r\n"));
}

void TextBoxTest::setTextReadsBackExactly()
{
    QFETCH(QString, text);
    setBoxText(text);
    QCOMPARE(boxText(), text);

    // The document behind it holds the same lines: an edit that is taken back again
    // leaves every line break as it was.
    QTest::keyClick(box(), Qt::Key_End, Qt::ControlModifier);
    // Any edit makes the box take its text from the edited document. Comparing after X and
    // Backspace therefore also checks breaks that were right only in a stored copy.
    QTest::keyClick(box(), Qt::Key_X);
    QTest::keyClick(box(), Qt::Key_Backspace);
    QCOMPARE(boxText(), text);
}

void TextBoxTest::editKeepsOtherLineBreaks_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("expected");

    QTestEventList typeX;
    typeX.addKeyClicks(QStringLiteral("X"));
    QTestEventList enter;
    enter.addKeyClick(Qt::Key_Return);
    QTestEventList shiftEnter;
    shiftEnter.addKeyClick(Qt::Key_Return, Qt::ShiftModifier);
    QTestEventList backspace;
    backspace.addKeyClick(Qt::Key_Backspace);
    QTestEventList del;
    del.addKeyClick(Qt::Key_Delete);
    QTestEventList selectAllAndType;
    selectAllAndType.addKeyClick(Qt::Key_A, Qt::ControlModifier);
    selectAllAndType.addKeyClicks(QStringLiteral("Z"));

    // Positions count one character for each line break, as the text box shows them.
    addRows("typing in a line", QStringLiteral("ab\ncd\re\r\nf"), 1, 1, typeX, QStringLiteral("aXb\ncd\re\r\nf"));
    addRows("typing at the start", QStringLiteral("\nab\rc"), 0, 0, typeX, QStringLiteral("X\nab\rc"));
    addRows("typing at the end", QStringLiteral("ab\rc\n"), 5, 5, typeX, QStringLiteral("ab\rc\nX"));
    // Position 4 counts a, b, the LF and c, so Enter splits "cd". Only the new break is CR LF; the
    // LF before it and the CR after it stay.
    addRows("Enter between other breaks", QStringLiteral("ab\ncd\ref"), 4, 4, enter, QStringLiteral("ab\nc\r\nd\ref"));
    addRows("Enter before a lone LF", QStringLiteral("a\nb"), 1, 1, enter, QStringLiteral("a\r\n\nb"));
    addRows("Enter after a lone LF", QStringLiteral("a\nb"), 2, 2, enter, QStringLiteral("a\n\r\nb"));
    addRows("Shift+Enter", QStringLiteral("ab\ncd"), 5, 5, shiftEnter, QStringLiteral("ab\ncd\r\n"));
    addRows("Backspace over a lone CR", QStringLiteral("ab\rcd\nef"), 3, 3, backspace, QStringLiteral("abcd\nef"));
    // A single Delete must remove both characters of the CR LF, which counts as one position.
    addRows("Delete of a CR LF", QStringLiteral("ab\r\ncd\ref"), 2, 2, del, QStringLiteral("abcd\ref"));
    // Positions 1 to 5 cover the LF, b, the CR and c. The CR LF after them is outside the
    // selection and stays as it was.
    addRows("typing over breaks", QStringLiteral("a\nb\rc\r\nd"), 1, 5, typeX, QStringLiteral("aX\r\nd"));
    addRows("Enter after a line separator", QStringLiteral("a\u2028b\rc"), 3, 3, enter,
            QStringLiteral("a\u2028b\r\n\rc"));
    // The line separator U+2028 takes one position, as a break does, and goes with one Backspace.
    addRows("Backspace over a line separator", QStringLiteral("a\u2028b\nc"), 2, 2, backspace, QStringLiteral("ab\nc"));
    // The second edit starts from the outcome of the first, so the record of the breaks has to be
    // right after each edit and not only after setting the text.
    QTestEventList enterThenX = enter;
    enterThenX.addKeyClicks(QStringLiteral("X"));
    addRows("two edits in a row", QStringLiteral("ab\ncd\re"), 1, 1, enterThenX, QStringLiteral("a\r\nXb\ncd\re"));
    addRows("replacing everything", QStringLiteral("x\ny\rz"), 0, 0, selectAllAndType, QStringLiteral("Z"));
}

void TextBoxTest::editKeepsOtherLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, expected);

    setBoxText(text);
    // The selection has to be made after the text is set, because it is made with keys in that
    // text.
    selectRange(anchor, position);
    keys.simulate(box());
    QCOMPARE(boxText(), expected);
}

void TextBoxTest::pastedLineBreaksReadBackAsCrLf_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    addRows("lone LF", QStringLiteral("x\ny"), QStringLiteral("a\rbx\r\ny"));
    addRows("lone CR", QStringLiteral("x\ry"), QStringLiteral("a\rbx\r\ny"));
    addRows("CR LF", QStringLiteral("x\r\ny"), QStringLiteral("a\rbx\r\ny"));
    // Each break in the pasted text becomes CR LF, whichever kind it was, while the lone CR that
    // was in the box before stays a CR.
    addRows("all kinds", QStringLiteral("1\n2\r3\r\n"), QStringLiteral("a\rb1\r\n2\r\n3\r\n"));
}

void TextBoxTest::pastedLineBreaksReadBackAsCrLf()
{
    QFETCH(QString, pasted);
    QFETCH(QString, expected);

    setBoxText(QStringLiteral("a\rb"));
    // "a", CR, "b" makes three positions, so the caret goes to the end of the text.
    selectRange(3, 3);
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(boxText(), expected);
}

void TextBoxTest::changedOnlyForDifferentText_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("changes");
    addRows("same empty text", QString(), QString(), 0);
    addRows("same text", QStringLiteral("a\r\nb\rc"), QStringLiteral("a\r\nb\rc"), 0);
    addRows("other text", QStringLiteral("abc"), QStringLiteral("abd"), 1);
    // The texts would look the same on the screen, but the comparison is of the exact characters,
    // so this counts as a change.
    addRows("only a line break differs", QStringLiteral("a\r\nb"), QStringLiteral("a\nb"), 1);
    addRows("cleared", QStringLiteral("abc"), QString(), 1);
    // 19200 lines of 16 units are 307200 units, more than one piece of 262144. The differing last
    // character lies in the second piece, so a comparison that stops after the first would miss
    // it.
    const QString longText = QStringLiteral("0123456789abcd\r\n").repeated(300 * 1024 / 16);
    addRows("same long text", longText, longText, 0);
    addRows("long text, the last character differs", longText + u'x', longText + u'y', 1);
}

void TextBoxTest::changedOnlyForDifferentText()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, changes);

    setBoxText(before);
    // Created after the first text is set, so only the second one counts. The signal is given by
    // name because box() returns a QWidget, which has no changed() to point to.
    QSignalSpy spy(box(), SIGNAL(changed()));
    setBoxText(after);
    QCOMPARE(spy.count(), changes);
    QCOMPARE(boxText(), after);
}

void TextBoxTest::typingRaisesOneChangePerKey_data()
{
    QTest::addColumn<Kind>("kind");
    addRows("typing");
}

void TextBoxTest::typingRaisesOneChangePerKey()
{
    QSignalSpy spy(box(), SIGNAL(changed()));
    QTest::keyClicks(box(), QStringLiteral("abc"));
    QTest::keyClick(box(), Qt::Key_Backspace);
    // Three letters and one Backspace make four changes, each reported by itself.
    QCOMPARE(spy.count(), 4);
    QCOMPARE(boxText(), QStringLiteral("ab"));
}

void TextBoxTest::restoringFromChangeHandlerEndsAfterTheRestore_data()
{
    QTest::addColumn<Kind>("kind");
    addRows("restoring");
}

void TextBoxTest::restoringFromChangeHandlerEndsAfterTheRestore()
{
    // A box whose text must not change puts it back from its change handler. Every edit and
    // every restore raise one change each; restoring the restored text raises none.
    const QString fixed = QStringLiteral("Fixed\ntext\r\nhere");
    setBoxText(fixed);
    int restores = 0;
    onChanged([&] {
        ++restores;
        // Setting the text raises the signal again, so this handler runs once more inside itself.
        // That inner run sets a text already there, which raises nothing and ends the recursion.
        setBoxText(fixed);
    });

    QApplication::clipboard()->setText(QStringLiteral("pasted\n"));
    // Each kind of edit once: typing, line break, deleting either way, paste, cut, and typing,
    // pasting, deleting and cutting over everything.
    selectRange(5, 5);
    // Both letters are undone by the handler as they come, so each is an edit of its own.
    QTest::keyClicks(box(), QStringLiteral("xy"));
    QTest::keyClick(box(), Qt::Key_Return);
    QTest::keyClick(box(), Qt::Key_Delete);
    QTest::keySequence(box(), QKeySequence::Paste);
    // Places the caret anew after "Fixed", so that Backspace has a character to remove wherever
    // the last restore left the caret.
    selectRange(5, 5);
    QTest::keyClick(box(), Qt::Key_Backspace);
    selectRange(0, 0);
    // Cut needs a selection to be an edit, and the word after the caret provides one.
    QTest::keySequence(box(), QKeySequence::SelectNextWord);
    QTest::keySequence(box(), QKeySequence::Cut);
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Z), QKeySequence(QKeySequence::Paste),
                                    QKeySequence(QKeySequence::Delete), QKeySequence(QKeySequence::Cut)}) {
        // Each round selects everything again, since the restore after the previous key has set
        // the text anew. The Cut above has replaced the clipboard, so Paste now puts in the cut
        // word, which still differs from the fixed text.
        QTest::keySequence(box(), QKeySequence::SelectAll);
        QTest::keySequence(box(), key);
    }

    // The edits are x, y, Return, Delete, Paste, Backspace and Cut, which makes 7, and the 4 keys
    // over everything. Each runs the handler twice, once for the edit and once for the restore, 22
    // runs in all.
    QCOMPARE(restores, 2 * 11);
    QCOMPARE(boxText(), fixed);
    // TextBox keeps the exact text beside its document; the document is restored too.
    if (auto *textBox = qobject_cast<TextBox *>(box()))
        QCOMPARE(textBox->toPlainText(), QStringLiteral("Fixed\ntext\nhere"));
}

// Only the small boxes report clicks: the help window refuses editing with them.
void TextBoxTest::clickedOnLeftPressAndRelease_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left click") << Kind::TextBox << Qt::LeftButton << QPoint(20, 10) << 1;
    // Releasing elsewhere, after selecting some text on the way, still counts as one click.
    QTest::newRow("left drag selecting") << Kind::TextBox << Qt::LeftButton << QPoint(120, 40) << 1;
    QTest::newRow("right click") << Kind::TextBox << Qt::RightButton << QPoint(20, 10) << 0;
}

void TextBoxTest::clickedOnLeftPressAndRelease()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, clicks);

    // The cast needs no check because the rows of this test have only Kind::TextBox. A row for the
    // large box must not be added without changing this.
    auto *textBox = static_cast<TextBox *>(box());
    // The context menu would wait for an answer; it is not what this test is about.
    textBox->setContextMenuPolicy(Qt::NoContextMenu);
    textBox->setText(QStringLiteral("Some text to click into\r\nand a second line"));
    QSignalSpy spy(textBox, &TextBox::clicked);
    // In a scrolling text widget the viewport is what receives the mouse, so the events are sent
    // there and their positions are relative to it.
    QWidget *area = textBox->viewport();
    QTest::mousePress(area, button, {}, QPoint(20, 10));
    QTest::mouseMove(area, releaseAt);
    QTest::mouseRelease(area, button, {}, releaseAt);
    QCOMPARE(spy.count(), clicks);
}

QTEST_MAIN(TextBoxTest)
#include "textbox_test.moc"
