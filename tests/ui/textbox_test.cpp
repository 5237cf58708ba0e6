#include "ui/toolkit/textbox.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QtTest/qtestevent.h>

#include <memory>

class TextBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void setTextReadsBackExactly_data();
    void setTextReadsBackExactly();
    void editKeepsOtherLineBreaks_data();
    void editKeepsOtherLineBreaks();
    void pastedLineBreaksReadBackAsCrLf_data();
    void pastedLineBreaksReadBackAsCrLf();
    void changedOnlyForDifferentText_data();
    void changedOnlyForDifferentText();
    void typingRaisesOneChangePerKey();
    void restoringFromChangeHandlerEndsAfterTheRestore();
    void clickedOnLeftPressAndRelease_data();
    void clickedOnLeftPressAndRelease();

private:
    void selectRange(int anchor, int position);

    std::unique_ptr<TextBox> m_box;
};

void TextBoxTest::init()
{
    m_box = std::make_unique<TextBox>();
    m_box->resize(300, 200);
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
}

void TextBoxTest::cleanup()
{
    m_box.reset();
}

void TextBoxTest::selectRange(int anchor, int position)
{
    QTextCursor cursor = m_box->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    m_box->setTextCursor(cursor);
}

void TextBoxTest::setTextReadsBackExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("one line") << QStringLiteral("Hello world");
    QTest::newRow("CR LF") << QStringLiteral("one\r\ntwo");
    QTest::newRow("lone CR") << QStringLiteral("one\rtwo");
    QTest::newRow("lone LF") << QStringLiteral("one\ntwo");
    QTest::newRow("mixed") << QStringLiteral("a\r\n\rb\n\r\nc\n\rd");
    QTest::newRow("CR CR LF") << QStringLiteral("a\r\r\nb");
    QTest::newRow("breaks only") << QStringLiteral("\n\r\n\r\r\n");
    QTest::newRow("trailing breaks") << QStringLiteral("end\r\n\n");
    QTest::newRow("unicode separators") << QStringLiteral("a\u2028b\u2029c");
    QTest::newRow("frame marks") << QStringLiteral("a\ufdd0b\ufdd1c");
    QTest::newRow("no-break space and tab") << QStringLiteral("a\u00a0b\tc");
    QTest::newRow("byte-order marks and soft hyphen") << QStringLiteral("\ufeffa\u00adb\ufeffc");
    QTest::newRow("NUL") << QString(QStringLiteral("a%1b")).arg(QChar(0));
    QTest::newRow("surrogate pair") << QStringLiteral("smile \U0001F600!");
    QTest::newRow("escapes and accents") << QStringLiteral("^J~S \u00e9\u00df\"|");
}

void TextBoxTest::setTextReadsBackExactly()
{
    QFETCH(QString, text);
    m_box->setProperty("text", text);
    QCOMPARE(m_box->text(), text);
    QCOMPARE(m_box->property("text").toString(), text);

    // The document behind it holds the same lines: an edit that is taken back again
    // leaves every line break as it was.
    m_box->moveCursor(QTextCursor::End);
    QTest::keyClick(m_box->viewport(), Qt::Key_X);
    QTest::keyClick(m_box->viewport(), Qt::Key_Backspace);
    QCOMPARE(m_box->text(), text);
}

void TextBoxTest::editKeepsOtherLineBreaks_data()
{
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
    QTest::newRow("typing in a line") << QStringLiteral("ab\ncd\re\r\nf") << 1 << 1 << typeX
                                      << QStringLiteral("aXb\ncd\re\r\nf");
    QTest::newRow("typing at the start") << QStringLiteral("\nab\rc") << 0 << 0 << typeX
                                         << QStringLiteral("X\nab\rc");
    QTest::newRow("typing at the end") << QStringLiteral("ab\rc\n") << 5 << 5 << typeX
                                       << QStringLiteral("ab\rc\nX");
    QTest::newRow("Enter between other breaks") << QStringLiteral("ab\ncd\ref") << 4 << 4 << enter
                                                << QStringLiteral("ab\nc\r\nd\ref");
    QTest::newRow("Enter before a lone LF") << QStringLiteral("a\nb") << 1 << 1 << enter
                                            << QStringLiteral("a\r\n\nb");
    QTest::newRow("Enter after a lone LF") << QStringLiteral("a\nb") << 2 << 2 << enter
                                           << QStringLiteral("a\n\r\nb");
    QTest::newRow("Shift+Enter") << QStringLiteral("ab\ncd") << 5 << 5 << shiftEnter
                                 << QStringLiteral("ab\ncd\r\n");
    QTest::newRow("Backspace over a lone CR") << QStringLiteral("ab\rcd\nef") << 3 << 3 << backspace
                                              << QStringLiteral("abcd\nef");
    QTest::newRow("Delete of a CR LF") << QStringLiteral("ab\r\ncd\ref") << 2 << 2 << del
                                       << QStringLiteral("abcd\ref");
    QTest::newRow("typing over breaks") << QStringLiteral("a\nb\rc\r\nd") << 1 << 5 << typeX
                                        << QStringLiteral("aX\r\nd");
    QTest::newRow("Enter after a line separator") << QStringLiteral("a\u2028b\rc") << 3 << 3 << enter
                                                  << QStringLiteral("a\u2028b\r\n\rc");
    QTest::newRow("Backspace over a line separator") << QStringLiteral("a\u2028b\nc") << 2 << 2 << backspace
                                                     << QStringLiteral("ab\nc");
    QTestEventList enterThenX = enter;
    enterThenX.addKeyClicks(QStringLiteral("X"));
    QTest::newRow("two edits in a row") << QStringLiteral("ab\ncd\re") << 1 << 1 << enterThenX
                                        << QStringLiteral("a\r\nXb\ncd\re");
    QTest::newRow("replacing everything") << QStringLiteral("x\ny\rz") << 0 << 0 << selectAllAndType
                                          << QStringLiteral("Z");
}

void TextBoxTest::editKeepsOtherLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, expected);

    m_box->setText(text);
    selectRange(anchor, position);
    keys.simulate(m_box.get());
    QCOMPARE(m_box->text(), expected);
}

void TextBoxTest::pastedLineBreaksReadBackAsCrLf_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lone LF") << QStringLiteral("x\ny") << QStringLiteral("a\rbx\r\ny");
    QTest::newRow("lone CR") << QStringLiteral("x\ry") << QStringLiteral("a\rbx\r\ny");
    QTest::newRow("CR LF") << QStringLiteral("x\r\ny") << QStringLiteral("a\rbx\r\ny");
    QTest::newRow("all kinds") << QStringLiteral("1\n2\r3\r\n") << QStringLiteral("a\rb1\r\n2\r\n3\r\n");
}

void TextBoxTest::pastedLineBreaksReadBackAsCrLf()
{
    QFETCH(QString, pasted);
    QFETCH(QString, expected);

    m_box->setText(QStringLiteral("a\rb"));
    selectRange(3, 3);
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(m_box.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_box->text(), expected);
}

void TextBoxTest::changedOnlyForDifferentText_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("changes");
    QTest::newRow("same empty text") << QString() << QString() << 0;
    QTest::newRow("same text") << QStringLiteral("a\r\nb\rc") << QStringLiteral("a\r\nb\rc") << 0;
    QTest::newRow("other text") << QStringLiteral("abc") << QStringLiteral("abd") << 1;
    QTest::newRow("only a line break differs") << QStringLiteral("a\r\nb") << QStringLiteral("a\nb") << 1;
    QTest::newRow("cleared") << QStringLiteral("abc") << QString() << 1;
}

void TextBoxTest::changedOnlyForDifferentText()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, changes);

    m_box->setText(before);
    QSignalSpy spy(m_box.get(), &TextBox::changed);
    m_box->setText(after);
    QCOMPARE(spy.count(), changes);
    QCOMPARE(m_box->text(), after);
}

void TextBoxTest::typingRaisesOneChangePerKey()
{
    QSignalSpy spy(m_box.get(), &TextBox::changed);
    QTest::keyClicks(m_box.get(), QStringLiteral("abc"));
    QTest::keyClick(m_box.get(), Qt::Key_Backspace);
    QCOMPARE(spy.count(), 4);
    QCOMPARE(m_box->text(), QStringLiteral("ab"));
}

void TextBoxTest::restoringFromChangeHandlerEndsAfterTheRestore()
{
    // A box whose text must not change puts it back from its change handler. Every edit and
    // every restore raise one change each; restoring the restored text raises none.
    const QString fixed = QStringLiteral("Fixed\ntext\r\nhere");
    m_box->setText(fixed);
    int restores = 0;
    connect(m_box.get(), &TextBox::changed, this, [&] {
        ++restores;
        m_box->setText(fixed);
    });

    QApplication::clipboard()->setText(QStringLiteral("pasted\n"));
    // Each kind of edit once: typing, line break, deleting either way, paste, cut, and typing,
    // pasting, deleting and cutting over everything.
    selectRange(5, 5);
    QTest::keyClicks(m_box.get(), QStringLiteral("xy"));
    QTest::keyClick(m_box.get(), Qt::Key_Return);
    QTest::keyClick(m_box.get(), Qt::Key_Delete);
    QTest::keySequence(m_box.get(), QKeySequence::Paste);
    selectRange(5, 5);
    QTest::keyClick(m_box.get(), Qt::Key_Backspace);
    selectRange(0, 0);
    QTest::keySequence(m_box.get(), QKeySequence::SelectNextWord);
    QTest::keySequence(m_box.get(), QKeySequence::Cut);
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Z), QKeySequence(QKeySequence::Paste),
                                    QKeySequence(QKeySequence::Delete), QKeySequence(QKeySequence::Cut)}) {
        QTest::keySequence(m_box.get(), QKeySequence::SelectAll);
        QTest::keySequence(m_box.get(), key);
    }

    QCOMPARE(restores, 2 * 11);
    QCOMPARE(m_box->text(), fixed);
    QCOMPARE(m_box->toPlainText(), QStringLiteral("Fixed\ntext\nhere"));
}

void TextBoxTest::clickedOnLeftPressAndRelease_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left click") << Qt::LeftButton << QPoint(20, 10) << 1;
    QTest::newRow("left drag selecting") << Qt::LeftButton << QPoint(120, 40) << 1;
    QTest::newRow("right click") << Qt::RightButton << QPoint(20, 10) << 0;
}

void TextBoxTest::clickedOnLeftPressAndRelease()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, clicks);

    // The context menu would wait for an answer; it is not what this test is about.
    m_box->setContextMenuPolicy(Qt::NoContextMenu);
    m_box->setText(QStringLiteral("Some text to click into\r\nand a second line"));
    QSignalSpy spy(m_box.get(), &TextBox::clicked);
    QWidget *area = m_box->viewport();
    QTest::mousePress(area, button, {}, QPoint(20, 10));
    QTest::mouseMove(area, releaseAt);
    QTest::mouseRelease(area, button, {}, releaseAt);
    QCOMPARE(spy.count(), clicks);
}

QTEST_MAIN(TextBoxTest)
#include "textbox_test.moc"
