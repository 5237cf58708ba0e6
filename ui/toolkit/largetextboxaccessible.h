#pragma once

#include <QAccessibleWidget>

class LargeTextBox;

// What a screen reader is given of a LargeTextBox: its text, caret, selection and character
// places, and edits through them. Readers count in UTF-16 units, the engine in UTF-8 bytes; the
// engine's index of where each line starts in UTF-16 units turns an offset into a line at once,
// so every call costs as much at the end of a large text as at its start: only the characters
// of one line are ever counted, and none in a line of single-byte characters.
class LargeTextBoxAccessible : public QAccessibleWidget,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface
{
public:
    explicit LargeTextBoxAccessible(LargeTextBox *box);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // The offset in UTF-16 units of an engine position, and the position of an offset.
    static int offsetOf(const LargeTextBox *box, long position);
    static long positionOf(const LargeTextBox *box, int offset);

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(QAccessible::Text t) const override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    LargeTextBox *box() const;
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    long position(int offset) const { return positionOf(box(), offset); }
    int offset(long position) const { return offsetOf(box(), position); }
    // The non-empty selections, as engine positions.
    QList<std::pair<long, long>> selections() const;
};
