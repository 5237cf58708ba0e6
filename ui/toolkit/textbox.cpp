#include "ui/toolkit/textbox.h"

#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

namespace {

// How the document stands for a line break: a paragraph separator between blocks, or a
// line separator inside a block (Shift+Enter, or one set by the program).
bool isSeparator(char16_t c)
{
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

qsizetype separatorsIn(QStringView text)
{
    return std::count_if(text.begin(), text.end(), [](QChar c) { return isSeparator(c.unicode()); });
}

qsizetype lineSeparatorsIn(QStringView text)
{
    return text.count(QChar::LineSeparator);
}

// The document's own characters from one position to another, one separator per line break.
QString shownBetween(QTextDocument *document, qsizetype from, qsizetype to)
{
    QTextCursor cursor(document);
    cursor.setPosition(int(from));
    cursor.setPosition(int(to), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// The characters the document turns into a new block when they are set as its text.
bool startsNewBlock(char16_t c)
{
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == u'\xfdd0' || c == u'\xfdd1';
}

// Only these characters need a second look when a text is split into lines.
bool mayBreakLine(char16_t c)
{
    return c <= u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c >= u'\xfdd0';
}

// Stands for CR LF among the recorded line breaks; every other break is recorded as itself.
constexpr char16_t kCrLf = 0;

// What the document shows for an exact text, one separator per line break, and the form of
// each line break.
void split(const QString &text, QString &shown, QString &breaks)
{
    const qsizetype n = text.size();
    const QChar *in = text.constData();
    shown.resize(n);
    QChar *out = shown.data();
    breaks.clear();
    qsizetype w = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        if (!mayBreakLine(c)) {
            out[w++] = c;
        } else if (c == u'\r' && i + 1 < n && in[i + 1] == u'\n') {
            breaks += QChar(kCrLf);
            out[w++] = QChar::ParagraphSeparator;
            ++i;
        } else if (startsNewBlock(c)) {
            breaks += QChar(c);
            out[w++] = QChar::ParagraphSeparator;
        } else {
            if (c == QChar::LineSeparator)
                breaks += QChar(c);
            out[w++] = c;
        }
    }
    shown.truncate(w);
}

// The inverse of split().
QString join(const QString &shown, const QString &breaks)
{
    const qsizetype crLfs = breaks.count(QChar(kCrLf));
    QString text(shown.size() + crLfs, Qt::Uninitialized);
    QChar *out = text.data();
    qsizetype w = 0;
    qsizetype next = 0;
    for (const QChar shownChar : shown) {
        const char16_t c = shownChar.unicode();
        if (!isSeparator(c) || next == breaks.size()) {
            out[w++] = c;
        } else if (const char16_t form = breaks.at(next++).unicode(); form == kCrLf) {
            out[w++] = u'\r';
            out[w++] = u'\n';
        } else {
            out[w++] = form;
        }
    }
    return text;
}

} // namespace

TextBox::TextBox(QWidget *parent, ScrollBars scrollBars)
    : QPlainTextEdit(parent)
{
    setHorizontalScrollBarPolicy(scrollBars == ScrollBars::Both ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(scrollBars == ScrollBars::Both ? NoWrap : WidgetWidth);
    // Tab moves on to the next control, so a tab order through the window's text boxes works.
    setTabChangesFocus(true);

    connect(document(), &QTextDocument::contentsChange, this, &TextBox::onDocumentContentsChange);
    connect(this, &QPlainTextEdit::textChanged, this, &TextBox::onTextChanged);
}

QString TextBox::text() const
{
    if (!m_textCurrent) {
        m_text = join(m_shown, m_breaks);
        m_textCurrent = true;
    }
    return m_text;
}

void TextBox::setText(const QString &text)
{
    if (text == this->text())
        return;

    // The document makes a block break of CR LF, lone CR and lone LF alike; the exact text
    // is kept beside it.
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
    m_text = text;
    m_textCurrent = true;
    m_shown.clear();
    m_breaks.clear();
    m_shownCurrent = false;
    m_edit = {};
    emit changed();
}

void TextBox::setAlignment(Qt::Alignment alignment)
{
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(alignment);
    document()->setDefaultTextOption(option);
}

void TextBox::mousePressEvent(QMouseEvent *event)
{
    QPlainTextEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
}

void TextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_leftPressed) {
        m_leftPressed = false;
        emit clicked();
    }
}

void TextBox::onDocumentContentsChange(int position, int charsRemoved, int charsAdded)
{
    if (m_settingText)
        return;
    m_edit = {position, charsRemoved, charsAdded};
}

void TextBox::onTextChanged()
{
    if (m_settingText)
        return;

    if (!m_shownCurrent) {
        split(m_text, m_shown, m_breaks);
        m_lineSeparators = lineSeparatorsIn(m_shown);
        m_shownCurrent = true;
        Q_ASSERT(separatorsIn(m_shown) >= m_breaks.size());
    }
    const qsizetype oldSize = m_shown.size();
    const qsizetype newSize = document()->characterCount() - 1; // without the final block end

    // The range the document reported, cut to the text (it may count the final block end),
    // with its new characters; the whole text when the report does not fit the change.
    qsizetype begin = std::max(m_edit.position, 0);
    qsizetype oldEnd = std::min<qsizetype>(begin + m_edit.oldLength, oldSize);
    qsizetype newEnd = std::min<qsizetype>(begin + m_edit.newLength, newSize);
    QString replacement;
    if (m_edit.position < 0 || begin > std::min(oldSize, newSize) || oldSize - oldEnd != newSize - newEnd) {
        begin = 0;
        oldEnd = oldSize;
        newEnd = newSize;
        replacement = document()->toRawText();
    } else {
        replacement = shownBetween(document(), begin, newEnd);
    }
    m_edit = {};
    Q_ASSERT(replacement.size() == newEnd - begin);

    // Narrow it to the characters that really differ.
    const QStringView before = QStringView(m_shown).sliced(begin, oldEnd - begin);
    const QStringView after = replacement;
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head
           && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const QStringView removedText = before.sliced(head, before.size() - head - tail);
    const QStringView addedText = after.sliced(head, after.size() - head - tail);
    if (removedText.isEmpty() && addedText.isEmpty())
        return;

    // Line breaks before and after the edit keep their form; new ones are typed breaks.
    const qsizetype first = separatorsBefore(begin + head);
    const qsizetype removed = separatorsIn(removedText);
    Q_ASSERT(first + removed <= m_breaks.size());
    m_breaks.replace(first, removed, QString(separatorsIn(addedText), QChar(kCrLf)));
    m_lineSeparators += lineSeparatorsIn(addedText) - lineSeparatorsIn(removedText);
    m_shown.replace(begin, oldEnd - begin, replacement);
    m_textCurrent = false;
    emit changed();
}

// The line breaks in front of a position that the last edit left untouched: each block but
// the first begins after one, and line separators within blocks are counted only where the
// text has any.
qsizetype TextBox::separatorsBefore(qsizetype position) const
{
    const qsizetype paragraphs = document()->findBlock(int(position)).blockNumber();
    if (m_lineSeparators == 0)
        return paragraphs;
    return paragraphs + lineSeparatorsIn(QStringView(m_shown).first(position));
}
