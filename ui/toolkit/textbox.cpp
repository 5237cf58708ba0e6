#include "ui/toolkit/textbox.h"

#include <QMouseEvent>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

namespace {

// How the document stands for a line break: a paragraph separator between blocks, or a
// line separator inside a block (Shift+Enter, or one set by the program).
bool isSeparator(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

qsizetype separatorsIn(QStringView text)
{
    return std::count_if(text.begin(), text.end(), isSeparator);
}

// The characters the document turns into a new block when they are set as its text.
bool startsNewBlock(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == u'\xfdd0'
        || c == u'\xfdd1';
}

const QString kTypedLineBreak = QStringLiteral("\r\n");

} // namespace

TextBox::TextBox(QWidget *parent, ScrollBars scrollBars)
    : QPlainTextEdit(parent)
{
    setHorizontalScrollBarPolicy(scrollBars == ScrollBars::Both ? Qt::ScrollBarAlwaysOn
                                                                : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(scrollBars == ScrollBars::Both ? NoWrap : WidgetWidth);
    // Tab moves on to the next control, so a tab order through the window's text boxes works.
    setTabChangesFocus(true);

    connect(document(), &QTextDocument::contentsChange, this, &TextBox::onDocumentContentsChange);
    connect(this, &QPlainTextEdit::textChanged, this, &TextBox::onTextChanged);
}

QString TextBox::text() const
{
    QString text;
    text.reserve(m_shown.size() + m_breaks.size());
    qsizetype next = 0;
    for (QChar c : m_shown) {
        if (isSeparator(c) && next < m_breaks.size())
            text += m_breaks.at(next++);
        else
            text += c;
    }
    return text;
}

void TextBox::setText(const QString &text)
{
    if (text == this->text())
        return;

    // Give the document one separator per line break and remember each break's own form.
    QString shown;
    QStringList breaks;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            breaks += kTypedLineBreak;
            shown += QChar::ParagraphSeparator;
            ++i;
        } else if (startsNewBlock(c)) {
            breaks += QString(c);
            shown += QChar::ParagraphSeparator;
        } else {
            if (c == QChar::LineSeparator)
                breaks += QString(c);
            shown += c;
        }
    }

    m_settingText = true;
    setPlainText(shown);
    m_settingText = false;
    m_shown = document()->toRawText();
    Q_ASSERT(m_shown == shown);
    m_breaks = breaks;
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

    const QString shown = document()->toRawText();
    const qsizetype oldSize = m_shown.size();
    const qsizetype newSize = shown.size();

    // Start from the range the document reported, cut to the text (it may count the final
    // block end), or from the whole text when the report does not fit the change.
    qsizetype begin = std::max(m_edit.position, 0);
    qsizetype oldEnd = std::min<qsizetype>(begin + m_edit.oldLength, oldSize);
    qsizetype newEnd = std::min<qsizetype>(begin + m_edit.newLength, newSize);
    if (m_edit.position < 0 || begin > std::min(oldSize, newSize)
        || oldSize - oldEnd != newSize - newEnd) {
        begin = 0;
        oldEnd = oldSize;
        newEnd = newSize;
    }
    m_edit = {};

    // Narrow it to the characters that really differ.
    while (begin < oldEnd && begin < newEnd && m_shown.at(begin) == shown.at(begin))
        ++begin;
    while (oldEnd > begin && newEnd > begin && m_shown.at(oldEnd - 1) == shown.at(newEnd - 1)) {
        --oldEnd;
        --newEnd;
    }
    if (begin == oldEnd && begin == newEnd)
        return;

    // Line breaks before and after the edit keep their form; new ones are typed breaks.
    const qsizetype first = separatorsIn(QStringView(m_shown).first(begin));
    const qsizetype removed = separatorsIn(QStringView(m_shown).sliced(begin, oldEnd - begin));
    const qsizetype added = separatorsIn(QStringView(shown).sliced(begin, newEnd - begin));
    Q_ASSERT(first + removed <= m_breaks.size());
    m_breaks.remove(first, removed);
    for (qsizetype i = 0; i < added; ++i)
        m_breaks.insert(first, kTypedLineBreak);
    m_shown = shown;
    emit changed();
}
