/*
 * Answers a screen reader's queries about the text, caret, selection and character places, and
 * carries out the edits it asks for. A call turns its UTF-16 offsets into engine positions with
 * positionOf, asks the box's engine by message, and turns resulting positions back with offsetOf.
 * Both first have the box keep its UTF-16 line index, which the line-index messages need. The
 * neighbours of a word, line or sentence are found by calling textAtOffset twice, and edits meet
 * in replaceText. No text or offset is stored here, so an answer reflects the engine's present
 * state.
 */
#include "ui/toolkit/largetextboxaccessible.h"

#include "ui/toolkit/largetextbox.h"

#include <QByteArrayView>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Words and sentences are looked for this many characters around an offset, within its line,
// so that a line of millions of characters is never read whole.
constexpr int kBoundaryReach = 4096;

constexpr unsigned long kUtf16 = QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16;

// How many bytes of UTF-8 hold the first `units` UTF-16 units of the text. An offset between
// the two units of a surrogate pair stands for the character they make.
long bytesOfUnits(QByteArrayView utf8, long units)
{
    // For "aé" followed by an emoji, the sizes are 1, 2 and 4 bytes for 1, 1 and 2 units. Four
    // units give 7 bytes; three give 3, because the emoji's two units no longer fit and the loop
    // stops before it.
    qsizetype bytes = 0;
    while (bytes < utf8.size() && units > 0) {
        const auto lead = static_cast<unsigned char>(utf8[bytes]);
        // The lead byte alone tells a character's length, so the range must begin at the start of
        // a character. Only four-byte characters need a surrogate pair.
        const int size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const int width = size == 4 ? 2 : 1;
        if (width > units)
            break;
        units -= width;
        bytes += size;
    }
    return long(bytes);
}

} // namespace

LargeTextBoxAccessible::LargeTextBoxAccessible(LargeTextBox *box)
    : QAccessibleWidget(box, QAccessible::EditableText)
{
}

LargeTextBox *LargeTextBoxAccessible::box() const
{
    // The cast holds because the constructor accepts nothing but a LargeTextBox.
    return static_cast<LargeTextBox *>(widget());
}

long LargeTextBoxAccessible::send(unsigned int message, unsigned long wParam, long lParam) const
{
    return box()->send(message, wParam, lParam);
}

void *LargeTextBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The result is a void pointer, which cannot be adjusted later, so each cast must pick the
    // right base here; a plain this would point at another base's part of the object.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State LargeTextBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    state.readOnly = box()->isReadOnly();
    state.editable = !state.readOnly;
    return state;
}

int LargeTextBoxAccessible::offsetOf(const LargeTextBox *box, long position)
{
    box->keepUtf16Index();
    const long line = box->send(QsciScintillaBase::SCI_LINEFROMPOSITION, position);
    const long lineStart = box->send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long lineOffset = box->send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line, kUtf16);
    // For the last line, line + 1 stands for the end of the text, so both lengths can be measured
    // there too.
    const long lineEnd = box->send(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1);
    const long nextLineOffset = box->send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line + 1, kUtf16);
    // In a line of single-byte characters each byte is one unit.
    if (lineEnd - lineStart == nextLineOffset - lineOffset)
        return int(lineOffset + position - lineStart);
    // Say a line "é=1" starts at byte 10 and unit 8. It has 4 bytes but 3 units, so the units up
    // to position 12 are counted: one, which gives offset 9.
    return int(lineOffset + box->send(QsciScintillaBase::SCI_COUNTCODEUNITS, lineStart, position));
}

long LargeTextBoxAccessible::positionOf(const LargeTextBox *box, int offset)
{
    box->keepUtf16Index();
    const long lines = box->send(QsciScintillaBase::SCI_GETLINECOUNT);
    const long count = box->send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, lines, kUtf16);
    // Offsets before the start or past the end land on the nearest end, so callers may pass on
    // what a reader sent.
    offset = std::clamp<int>(offset, 0, int(count));
    const long line = box->send(QsciScintillaBase::SCI_LINEFROMINDEXPOSITION, offset, kUtf16);
    const long lineStart = box->send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long lineOffset = box->send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line, kUtf16);
    const long lineEnd = box->send(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1);
    const long nextLineOffset = box->send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line + 1, kUtf16);
    // No character takes fewer bytes than units, so equal totals prove that each character in the
    // line is a single byte, and the offset can simply be added.
    if (lineEnd - lineStart == nextLineOffset - lineOffset)
        return lineStart + (offset - lineOffset);
    // This points into the engine's own buffer, which spares a copy of the line. It must be read
    // before another message is sent, as that may make the pointer invalid.
    const auto *bytes = static_cast<const char *>(
        box->sendForPointer(QsciScintillaBase::SCI_GETRANGEPOINTER, lineStart, lineEnd - lineStart));
    return lineStart + bytesOfUnits(QByteArrayView(bytes, lineEnd - lineStart), offset - lineOffset);
}

int LargeTextBoxAccessible::characterCount() const
{
    // The line after the last would start where the text ends, so its index entry is the total
    // length and no text is read.
    box()->keepUtf16Index();
    return int(send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, send(QsciScintillaBase::SCI_GETLINECOUNT), kUtf16));
}

QString LargeTextBoxAccessible::text(QAccessible::Text t) const
{
    return QAccessibleWidget::text(t);
}

QString LargeTextBoxAccessible::text(int startOffset, int endOffset) const
{
    // An empty or reversed range gives an empty string. An offset inside a surrogate pair moves
    // back to the start of the pair.
    const long start = position(startOffset);
    const long end = position(endOffset);
    return start < end ? box()->textBetween(start, end) : QString();
}

QString LargeTextBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                             int *endOffset) const
{
    // This also makes the box keep its line index, which the line messages below use directly.
    const int count = characterCount();
    if (offset == -2) // the caret, as Qt's own text interfaces take it
        offset = cursorPosition();
    // This must follow the test for -2, or the caret would be taken for offset 0.
    offset = std::clamp(offset, 0, count);
    int start = 0;
    int end = count;
    switch (boundaryType) {
    case QAccessible::NoBoundary:
        break;
    case QAccessible::CharBoundary:
        // A character of two UTF-16 units, or none at the end.
        start = offset;
        end = offsetOf(box(), send(QsciScintillaBase::SCI_POSITIONAFTER, position(offset)));
        break;
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary: {
        // A line with its line break, as readers expect it.
        const long line = send(QsciScintillaBase::SCI_LINEFROMINDEXPOSITION, offset, kUtf16);
        // In "ab\r\ncd", offset 1 gives 0 to 4 and offset 5 gives 4 to 6.
        start = int(send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line, kUtf16));
        end = int(send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line + 1, kUtf16));
        break;
    }
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary: {
        const long line = send(QsciScintillaBase::SCI_LINEFROMINDEXPOSITION, offset, kUtf16);
        const int lineStart = int(send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line, kUtf16));
        const int lineEnd = int(send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line + 1, kUtf16));
        // In a line from 0 to 50000, offset 10000 reads 5904 to 14096. A word or sentence reaching
        // beyond that is cut at the edge.
        const int from = std::max(lineStart, offset - kBoundaryReach);
        const int to = std::min(lineEnd, offset + kBoundaryReach);
        const QString around = text(from, to);
        QTextBoundaryFinder finder(boundaryType == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                             : QTextBoundaryFinder::Sentence,
                                   around);
        // Boundaries that neither start nor end an item are passed over, so what lies between two
        // words comes as one piece: in "one, two", offset 1 gives "one" and offset 3 gives ", ".
        const auto atItemEdge = [&finder] {
            return finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem);
        };
        finder.setPosition(offset - from);
        // The test comes before the step, so an offset already at an edge stays the start. Going
        // forward, the step comes first, or that same edge would also become the end.
        while (!atItemEdge() && finder.toPreviousBoundary() > 0) { }
        start = from + std::max<qsizetype>(finder.position(), 0);
        finder.setPosition(offset - from);
        while (finder.toNextBoundary() >= 0 && finder.position() < around.size() && !atItemEdge()) { }
        // The finder's position is -1 once it has run out of boundaries; the stretch then ends
        // with the text that was read.
        end = from + int(finder.position() < 0 ? around.size() : finder.position());
        // Nothing was found, as at the end of the text after a word. The result is then one unit,
        // or none at the end.
        if (end <= start) {
            start = offset;
            end = std::min(offset + 1, count);
        }
        break;
    }
    }
    *startOffset = start;
    *endOffset = end;
    return text(start, end);
}

QString LargeTextBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                 int *startOffset, int *endOffset) const
{
    if (offset == -2)
        offset = cursorPosition();
    int start = 0;
    int end = 0;
    // Only the start matters here: the unit before it belongs to the previous piece. By line in
    // "ab\r\ncd", offset 5 gives start 4, and offset 3 then yields 0 to 4.
    textAtOffset(offset, boundaryType, &start, &end);
    if (start <= 0) {
        *startOffset = *endOffset = 0;
        return {};
    }
    return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString LargeTextBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                int *startOffset, int *endOffset) const
{
    if (offset == -2)
        offset = cursorPosition();
    int start = 0;
    int end = 0;
    textAtOffset(offset, boundaryType, &start, &end);
    const int count = characterCount();
    // A piece that reaches the end of the text has none after it, so the answer is an empty range
    // there. Otherwise its end is the next piece's first offset.
    if (end >= count) {
        *startOffset = *endOffset = count;
        return {};
    }
    return textAtOffset(end, boundaryType, startOffset, endOffset);
}

int LargeTextBoxAccessible::cursorPosition() const
{
    return offset(send(QsciScintillaBase::SCI_GETCURRENTPOS));
}

void LargeTextBoxAccessible::setCursorPosition(int position)
{
    // SCI_GOTOPOS also drops the selection and scrolls the caret into view. The parameter hides
    // the method of the same name, hence this->.
    send(QsciScintillaBase::SCI_GOTOPOS, this->position(position));
}

QList<std::pair<long, long>> LargeTextBoxAccessible::selections() const
{
    // The engine counts a bare caret as an empty selection, which a reader should not be told of.
    // Indexes into this list may therefore differ from the engine's.
    QList<std::pair<long, long>> ranges;
    for (unsigned long i = 0, n = send(QsciScintillaBase::SCI_GETSELECTIONS); i < n; ++i) {
        const long start = send(QsciScintillaBase::SCI_GETSELECTIONNSTART, i);
        const long end = send(QsciScintillaBase::SCI_GETSELECTIONNEND, i);
        if (start < end)
            ranges.append({start, end});
    }
    return ranges;
}

int LargeTextBoxAccessible::selectionCount() const
{
    return int(selections().size());
}

void LargeTextBoxAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    const auto ranges = selections();
    if (selectionIndex < 0 || selectionIndex >= ranges.size()) {
        *startOffset = *endOffset = 0;
        return;
    }
    *startOffset = offset(ranges[selectionIndex].first);
    *endOffset = offset(ranges[selectionIndex].second);
}

void LargeTextBoxAccessible::addSelection(int startOffset, int endOffset)
{
    // With only a bare caret, adding would keep that caret as an extra empty selection, so the
    // first range replaces it.
    if (selectionCount() == 0)
        setSelection(0, startOffset, endOffset);
    else
        send(QsciScintillaBase::SCI_ADDSELECTION, position(endOffset), position(startOffset));
}

void LargeTextBoxAccessible::removeSelection(int)
{
    // The index is ignored: every selection goes, and the main caret stays where it is.
    send(QsciScintillaBase::SCI_SETEMPTYSELECTION, send(QsciScintillaBase::SCI_GETCURRENTPOS));
}

// The index is ignored here too, and the range becomes the only selection.
void LargeTextBoxAccessible::setSelection(int, int startOffset, int endOffset)
{
    // The caret at the end, as a selection made with Shift and the arrow keys leaves it.
    send(QsciScintillaBase::SCI_SETSELECTION, position(endOffset), position(startOffset));
}

QRect LargeTextBoxAccessible::characterRect(int offset) const
{
    const long at = position(offset);
    const long line = send(QsciScintillaBase::SCI_LINEFROMPOSITION, at);
    const long next = send(QsciScintillaBase::SCI_POSITIONAFTER, at);
    const int x = int(send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, at));
    const int y = int(send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, at));
    const int height = int(send(QsciScintillaBase::SCI_TEXTHEIGHT, line));
    int width = 0;
    // The width is the distance to the next character, so x at 40 and 48 gives 8. At a line's end
    // the next position is on another line or the same as this one, and the width falls back to 1.
    if (next > at && send(QsciScintillaBase::SCI_LINEFROMPOSITION, next) == line)
        width = int(send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, next)) - x;
    return {box()->viewport()->mapToGlobal(QPoint(x, y)), QSize(std::max(width, 1), height)};
}

int LargeTextBoxAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = box()->viewport()->mapFromGlobal(point);
    // The engine gives -1 when no character is close to the point, and that is passed on as it is.
    const long at = send(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE, local.x(), local.y());
    return at < 0 ? -1 : offset(at);
}

void LargeTextBoxAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The second position takes priority, so the start stays in view when the range is too large
    // to show whole.
    send(QsciScintillaBase::SCI_SCROLLRANGE, position(endIndex), position(startIndex));
}

QString LargeTextBoxAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    // One font and one colour throughout.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void LargeTextBoxAccessible::deleteText(int startOffset, int endOffset)
{
    // Deleting is replacing with nothing, and inserting is replacing an empty range, so both pass
    // the read-only check in replaceText.
    replaceText(startOffset, endOffset, {});
}

void LargeTextBoxAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void LargeTextBoxAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    // In a read-only box the request is dropped without notice, as the interface has no result to
    // report it with.
    if (!box()->isReadOnly())
        box()->replaceRange(position(startOffset), position(endOffset), text);
}
