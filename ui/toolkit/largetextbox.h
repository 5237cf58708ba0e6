#pragma once

#include <Qsci/qsciscintillabase.h>

#include <QAccessible>
#include <QByteArray>
#include <QClipboard>
#include <QList>
#include <QString>

// A text box for whole text files. It keeps TextBox's contract (the exact text with CR, LF,
// CR LF and NUL as they are, one change signal per real change, line breaks the user types or
// pastes as CR LF) on an editing engine made for large texts: it holds the text once, as UTF-8
// in a gap buffer with a line index, lays out only the lines it shows, and after an edit lays
// out again only the part of a line that changed (tools/qscintilla). So a text of many short
// lines, one long line or NUL bytes is set, shown and edited quickly and in little memory.
//
// UTF-8 cannot hold a lone UTF-16 surrogate, which no loaded file gives; one that arrives
// (from a paste, say) is replaced by U+FFFD, and the user is told.
class LargeTextBox : public QsciScintillaBase, private QAccessible::ActivationObserver
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed USER true)

public:
    explicit LargeTextBox(QWidget *parent = nullptr);
    ~LargeTextBox() override;

    QString text() const;
    // Setting the text the box already holds raises no change. The user's undo history ends here.
    void setText(const QString &text);

    bool isReadOnly() const;

signals:
    // The text differs from before: the user edited it or the program set another one.
    void changed();

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QByteArray fromMimeData(const QMimeData *source, bool &rectangular) const override;
    QMimeData *toMimeData(const QByteArray &text, bool rectangular) const override;

private:
    friend class LargeTextBoxAccessible;

    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    // A message whose result is a pointer: the library's long is narrower than one on 64-bit
    // Windows, so these go to the engine's own function, which gives the whole pointer.
    void *sendForPointer(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    long positionAt(QPointF point) const;
    QString textBetween(long from, long to) const;
    void replaceRange(long from, long to, const QString &text);
    QByteArray asTyped(const QString &text);

    void followScreenReader();
    void accessibilityActiveChanged(bool active) override;
    void keepUtf16Index() const;
    void tellScreenReader(QAccessibleEvent &&event);
    void tellCaretAndSelection();
    // The caret's offset in UTF-16 units, as a screen reader counts.
    int caretOffset() const;
    void tellCaret(int offset);

    void configureView();
    void applyStyle();
    bool replaceDocument(QStringView text);
    bool holds(QStringView text) const;
    QByteArray selectedBytes() const;
    void paste(QClipboard::Mode mode);
    void replaceSelection(const QString &text);

    void onModified(int position, int modificationType, long length);
    void readLastInsertion();
    template <typename Handler>
    bool handleEvent(Handler handler);
    void emitChange();
    void tellReplacedCharacters();

    // Events of this box being handled; an edit made within them is reported after the
    // outermost, when the engine has finished with it.
    int m_eventDepth = 0;
    bool m_edited = false;
    bool m_changeQueued = false;
    // The edits a screen reader is told of once they are done: text put in or taken out, and
    // where, in UTF-16 units.
    struct EditToTell
    {
        bool insertion;
        int offset;
        QString text;
        long position; // where in the engine, and how many bytes
        long length;
    };
    QList<EditToTell> m_editsToTell;
    int m_toldCaret = -1; // the caret's offset a screen reader was last told
};
