#pragma once

#include <QPlainTextEdit>
#include <QStringList>

// A multi-line text box that keeps its text exactly. Every character of a message, CR and LF
// included, takes a cycle position, so the text must read back as it was set: CR LF, lone CR
// and lone LF keep their form until the user edits them. A line break the user types or
// pastes reads back as CR LF, so a multi-line message encodes alike in every copy.
class TextBox : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed USER true)

public:
    enum class ScrollBars { Vertical, Both };

    explicit TextBox(QWidget *parent = nullptr, ScrollBars scrollBars = ScrollBars::Vertical);

    QString text() const;
    // Setting the text the box already holds raises no change.
    void setText(const QString &text);

    void setAlignment(Qt::Alignment alignment);

signals:
    // The text differs from before: the user edited it or the program set another one.
    void changed();
    // A left mouse button was pressed in the text and released again.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void onDocumentContentsChange(int position, int charsRemoved, int charsAdded);
    void onTextChanged();
    qsizetype separatorsBefore(qsizetype position) const;

    // The exact text. After a user edit it is rebuilt from the document when next asked for.
    mutable QString m_text;
    mutable bool m_textCurrent = true;

    // The document's text as last seen, one separator character for each line break, and
    // the form of each of those line breaks, in order. Worked out from the exact text only
    // when the user first edits it, so setting and reading a large text stays cheap.
    QString m_shown;
    QString m_breaks;
    qsizetype m_lineSeparators = 0; // in m_shown; most texts have none
    bool m_shownCurrent = true;

    // Where the document last reported an edit: its position, and the length the edited
    // range had before and has after. Qt may report more than really changed.
    struct Edit
    {
        int position = -1;
        int oldLength = 0;
        int newLength = 0;
    };
    Edit m_edit;

    bool m_settingText = false;
    bool m_leftPressed = false;
};
