#include "ui/toolkit/largetextbox.h"

#include "ui/toolkit/accessiblefactory.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/largetextboxaccessible.h"

#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Room for typing beyond a text that was set, so the first keys do not move the whole buffer.
constexpr long kRoomToType = 64 * 1024;

// The size of the text in UTF-8; a lone surrogate, which becomes U+FFFD, counts a byte short.
qsizetype utf8Size(QStringView text)
{
    qsizetype size = text.size();
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        size += (unit >= 0x80) + (unit >= 0x800 && !QChar::isSurrogate(unit));
    }
    return size;
}

// Hands the text to `take` in UTF-8 a piece at a time, so that no copy of the whole is made;
// `take` may end the walk by returning false. UTF-8 has no form for a lone surrogate: the
// encoder puts U+FFFD in its place, and `replaced` tells whether it had to.
template <typename Take>
bool forEachUtf8Piece(QStringView text, bool &replaced, Take take)
{
    constexpr qsizetype kPieceUnits = 256 * 1024;
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QByteArray piece(encoder.requiredSpace(std::min(kPieceUnits, text.size())), Qt::Uninitialized);
    for (qsizetype start = 0; start < text.size();) {
        qsizetype units = std::min(kPieceUnits, text.size() - start);
        if (start + units < text.size() && text[start + units - 1].isHighSurrogate())
            --units; // a surrogate pair stays whole
        const char *end = encoder.appendToBuffer(piece.data(), text.sliced(start, units));
        if (!take(QByteArrayView(piece.constData(), end - piece.constData())))
            return false;
        start += units;
    }
    replaced = encoder.hasError();
    return true;
}

QByteArray toUtf8(QStringView text, bool &replaced)
{
    QByteArray bytes;
    bytes.reserve(utf8Size(text));
    forEachUtf8Piece(text, replaced, [&bytes](QByteArrayView piece) {
        bytes.append(piece);
        return true;
    });
    return bytes;
}

// The text with each of its line breaks, CR LF, lone CR or lone LF, in the given form.
QByteArray withLineBreaks(QByteArrayView bytes, QByteArrayView lineBreak)
{
    QByteArray result;
    result.reserve(bytes.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        result.append(bytes.sliced(start, i - start)).append(lineBreak);
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return result.append(bytes.sliced(start));
}

// A whole text that replaces another is told to a screen reader up to this size; a larger one
// would be copied to the reader whole, twice.
constexpr qsizetype kToldReplacement = 64 * 1024;

} // namespace

LargeTextBox::LargeTextBox(QWidget *parent)
    : QsciScintillaBase(parent)
{
    // The library's own accessible interface counts every character before the caret on each
    // update of the view, which makes each key slow far into a large text; the box has its own.
    useAccessibleInterface<LargeTextBox, LargeTextBoxAccessible>();

    configureView();
    replaceDocument({});
    QAccessible::installActivationObserver(this);
    followScreenReader();

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int modificationType, const char *, int length) {
                onModified(position, modificationType, length);
            });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & SC_UPDATE_SELECTION)
            tellCaretAndSelection();
    });
}

LargeTextBox::~LargeTextBox()
{
    QAccessible::removeActivationObserver(this);
}

QString LargeTextBox::text() const
{
    return textBetween(0, send(SCI_GETLENGTH));
}

QString LargeTextBox::textBetween(long from, long to) const
{
    // The engine's own buffer, with the gap moved out of the way: read without a copy.
    const auto *bytes = static_cast<const char *>(sendForPointer(SCI_GETRANGEPOINTER, from, to - from));
    // A byte-order mark at the start is a character of the text, as it was when set.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text(to - from, Qt::Uninitialized); // at most one UTF-16 unit per byte
    text.truncate(decoder.appendToBuffer(text.data(), QByteArrayView(bytes, to - from)) - text.constData());
    return text;
}

void LargeTextBox::setText(const QString &text)
{
    if (holds(text))
        return;
    // A screen reader is told of a short text in place of another; of a long one only where
    // the caret is now.
    const bool tellText =
        QAccessible::isActive() && send(SCI_GETLENGTH) <= kToldReplacement && text.size() <= kToldReplacement;
    const QString before = tellText ? this->text() : QString();
    if (replaceDocument(text))
        QMetaObject::invokeMethod(this, &LargeTextBox::tellReplacedCharacters, Qt::QueuedConnection);
    if (tellText)
        tellScreenReader(QAccessibleTextUpdateEvent(this, 0, before, this->text()));
    tellCaretAndSelection();
    emit changed();
}

bool LargeTextBox::isReadOnly() const
{
    return send(SCI_GETREADONLY) != 0;
}

long LargeTextBox::send(unsigned int message, unsigned long wParam, long lParam) const
{
    return SendScintilla(message, wParam, lParam);
}

class QsciScintillaQt; // the engine behind the widget

void *LargeTextBox::sendForPointer(unsigned int message, unsigned long wParam, long lParam) const
{
    // Called with the type it has, which the engine's class gives its first parameter.
    using DirectFunction = intptr_t (*)(QsciScintillaQt *engine, unsigned int message, uintptr_t wParam, intptr_t lParam);
    const auto direct = reinterpret_cast<DirectFunction>(SendScintillaPtrResult(SCI_GETDIRECTFUNCTION));
    const auto engine = static_cast<QsciScintillaQt *>(SendScintillaPtrResult(SCI_GETDIRECTPOINTER));
    return reinterpret_cast<void *>(direct(engine, message, wParam, lParam));
}

void LargeTextBox::configureView()
{
    // A plain text box: no margins, no colouring, one font, the colours of the palette.
    for (unsigned long margin = 0; margin < 5; ++margin)
        send(SCI_SETMARGINWIDTHN, margin, 0);
    send(SCI_SETMARGINLEFT, 0, 4);
    send(SCI_SETMARGINRIGHT, 0, 4);
    applyStyle();

    // The horizontal scroll range follows the widest line shown so far, since measuring every
    // line of a large text would take long.
    send(SCI_SETSCROLLWIDTHTRACKING, 1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Keys a text box does not have: line duplicating, cutting, swapping and case changing,
    // and Insert's overtype. Ctrl+Shift+Z redoes, as in Qt's own text boxes.
    const auto keyDefinition = [](unsigned long key, unsigned long modifiers) { return key | modifiers << 16; };
    for (const unsigned long key : {'D', 'L', 'T', 'U'}) {
        send(SCI_CLEARCMDKEY, keyDefinition(key, SCMOD_CTRL));
        send(SCI_CLEARCMDKEY, keyDefinition(key, SCMOD_CTRL | SCMOD_SHIFT));
    }
    send(SCI_CLEARCMDKEY, keyDefinition(SCK_INSERT, 0));
    send(SCI_ASSIGNCMDKEY, keyDefinition('Z', SCMOD_CTRL | SCMOD_SHIFT), SCI_REDO);
}

// The engine keeps a font and colours of its own: they are taken from the widget's font and
// palette, as Qt's text boxes take theirs, whenever those change.
void LargeTextBox::applyStyle()
{
    // The engine takes sizes in points; the windows give their fonts in pixels.
    const QFontInfo info(font());
    const double points = info.pixelSize() * 72.0 / logicalDpiY();
    SendScintilla(SCI_STYLESETFONT, STYLE_DEFAULT, info.family().toUtf8().constData());
    send(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, std::lround(points * int(SC_FONT_SIZE_MULTIPLIER)));
    // A negative weight is taken as Qt's own.
    send(SCI_STYLESETWEIGHT, STYLE_DEFAULT, -long(info.weight()));
    send(SCI_STYLESETITALIC, STYLE_DEFAULT, info.italic());
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QPalette &colours = palette();
    SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, colours.color(group, QPalette::Text));
    SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, colours.color(group, QPalette::Base));
    send(SCI_STYLECLEARALL);
    SendScintilla(SCI_SETSELFORE, 1UL, colours.color(group, QPalette::HighlightedText));
    SendScintilla(SCI_SETSELBACK, 1UL, colours.color(group, QPalette::Highlight));
    SendScintilla(SCI_SETCARETFORE, colours.color(group, QPalette::Text));
}

// A new document for each text: the old one and its undo history go at once, and the new one
// is made to the text's size, without the styling bytes a plain text box never uses. Tells
// whether a lone surrogate had to be replaced.
bool LargeTextBox::replaceDocument(QStringView text)
{
    // The text arrives whole: no notice of the insertion is wanted, which would copy it, nor any
    // change but the one setText() raises.
    const long mask = send(SCI_GETMODEVENTMASK);
    const bool indexed = send(SCI_GETLINECHARACTERINDEX) & SC_LINECHARACTERINDEX_UTF16;
    send(SCI_SETMODEVENTMASK, 0);
    void *document = sendForPointer(SCI_CREATEDOCUMENT, utf8Size(text) + kRoomToType, SC_DOCUMENTOPTION_STYLES_NONE);
    SendScintilla(SCI_SETDOCPOINTER, 0UL, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);
    send(SCI_SETCODEPAGE, SC_CP_UTF8);
    send(SCI_SETEOLMODE, SC_EOL_CRLF);
    send(SCI_SETUNDOCOLLECTION, 0);
    // Given with their lengths, the pieces keep their NUL bytes; line breaks stay as they are.
    bool replaced = false;
    forEachUtf8Piece(text, replaced, [this](QByteArrayView piece) {
        SendScintilla(SCI_APPENDTEXT, uintptr_t(piece.size()), piece.data());
        return true;
    });
    send(SCI_SETUNDOCOLLECTION, 1);
    send(SCI_SETSCROLLWIDTH, 1);
    send(SCI_SETMODEVENTMASK, mask);
    if (indexed)
        keepUtf16Index();
    return replaced;
}

bool LargeTextBox::holds(QStringView text) const
{
    const long length = send(SCI_GETLENGTH);
    if (length != utf8Size(text))
        return false;
    const auto *held = static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    bool replaced = false;
    return forEachUtf8Piece(text, replaced, [&held](QByteArrayView piece) {
        const bool same = std::memcmp(held, piece.data(), piece.size()) == 0;
        held += piece.size();
        return same;
    });
}

// The selected text as the engine copies it, but whole: the library's copy ends at a NUL byte.
QByteArray LargeTextBox::selectedBytes() const
{
    const bool rectangular = send(SCI_SELECTIONISRECTANGLE) != 0;
    std::vector<std::pair<long, long>> ranges;
    for (unsigned long i = 0, n = send(SCI_GETSELECTIONS); i < n; ++i)
        ranges.emplace_back(send(SCI_GETSELECTIONNSTART, i), send(SCI_GETSELECTIONNEND, i));
    if (rectangular)
        std::sort(ranges.begin(), ranges.end());
    QByteArray bytes;
    for (const auto &[start, end] : ranges) {
        const auto *range = static_cast<const char *>(sendForPointer(SCI_GETRANGEPOINTER, start, end - start));
        bytes.append(range, end - start);
        if (rectangular)
            bytes.append("\r\n");
    }
    return bytes;
}

// The library's own paste and drop end the text at its first NUL byte; the box pastes itself,
// and takes the drops that hold one.
void LargeTextBox::paste(QClipboard::Mode mode)
{
    const QMimeData *source = QApplication::clipboard()->mimeData(mode);
    if (!isReadOnly() && source && source->hasText())
        replaceSelection(source->text());
}

// What is pasted or dropped ends its lines as the user types them.
void LargeTextBox::replaceSelection(const QString &text)
{
    const QByteArray bytes = asTyped(text);
    send(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_REPLACESEL, "");
    SendScintilla(SCI_ADDTEXT, uintptr_t(bytes.size()), bytes.constData());
    send(SCI_ENDUNDOACTION);
    send(SCI_SCROLLCARET);
}

// An edit from elsewhere, a screen reader's, keeps the caret where it was.
void LargeTextBox::replaceRange(long from, long to, const QString &text)
{
    const QByteArray bytes = asTyped(text);
    send(SCI_SETTARGETRANGE, from, to);
    SendScintilla(SCI_REPLACETARGET, uintptr_t(bytes.size()), bytes.constData());
}

// Text to put in as the user types it: in UTF-8, its line breaks as CR LF. The user is told
// after the edit if a lone surrogate had to be replaced.
QByteArray LargeTextBox::asTyped(const QString &text)
{
    bool replaced = false;
    const QByteArray bytes = withLineBreaks(toUtf8(text, replaced), "\r\n");
    if (replaced)
        QMetaObject::invokeMethod(this, &LargeTextBox::tellReplacedCharacters, Qt::QueuedConnection);
    return bytes;
}

// A drop the library takes: text without NUL bytes.
QByteArray LargeTextBox::fromMimeData(const QMimeData *source, bool &rectangular) const
{
    QsciScintillaBase::fromMimeData(source, rectangular);
    bool replaced = false;
    const QByteArray bytes = toUtf8(source->text(), replaced);
    if (replaced)
        QMetaObject::invokeMethod(const_cast<LargeTextBox *>(this), &LargeTextBox::tellReplacedCharacters,
                                  Qt::QueuedConnection);
    return bytes;
}

// Qt's clipboard text ends its lines in LF, and the platform converts them.
QMimeData *LargeTextBox::toMimeData(const QByteArray &, bool rectangular) const
{
    return QsciScintillaBase::toMimeData(withLineBreaks(selectedBytes(), "\n"), rectangular);
}

void LargeTextBox::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Paste) {
        paste(QClipboard::Clipboard);
        event->accept();
        return;
    }
    QsciScintillaBase::keyPressEvent(event);
}

void LargeTextBox::mousePressEvent(QMouseEvent *event)
{
    // The middle button pastes the selection where it is pressed, where the system has one.
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        setFocus(Qt::MouseFocusReason);
        send(SCI_SETEMPTYSELECTION, positionAt(event->position()));
        paste(QClipboard::Selection);
        return;
    }
    QsciScintillaBase::mousePressEvent(event);
}

void LargeTextBox::dropEvent(QDropEvent *event)
{
    const QMimeData *source = event->mimeData();
    if (isReadOnly() || source->hasUrls() || !source->hasText() || !source->text().contains(QChar(0))) {
        QsciScintillaBase::dropEvent(event);
        return;
    }
    // Copied, even from this box: the text dragged away stays where it was.
    QDragLeaveEvent leave;
    QsciScintillaBase::dragLeaveEvent(&leave);
    send(SCI_SETEMPTYSELECTION, positionAt(event->position()));
    replaceSelection(source->text());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// The menu of a plain text box, in place of the library's.
void LargeTextBox::contextMenuEvent(QContextMenuEvent *event)
{
    const bool writable = !isReadOnly();
    const bool selected = send(SCI_GETSELECTIONEMPTY) == 0;
    QMenu menu(this);
    const auto addItem = [&](const QString &text, QKeySequence::StandardKey key, bool enabled, auto act) {
        QAction *item = menu.addAction(text, this, act);
        item->setShortcut(key);
        item->setEnabled(enabled);
    };
    addItem(tr("&Undo"), QKeySequence::Undo, writable && send(SCI_CANUNDO), [this] { send(SCI_UNDO); });
    addItem(tr("&Redo"), QKeySequence::Redo, writable && send(SCI_CANREDO), [this] { send(SCI_REDO); });
    menu.addSeparator();
    addItem(tr("Cu&t"), QKeySequence::Cut, writable && selected, [this] { send(SCI_CUT); });
    addItem(tr("&Copy"), QKeySequence::Copy, selected, [this] { send(SCI_COPY); });
    const QMimeData *clipboard = QApplication::clipboard()->mimeData();
    addItem(tr("&Paste"), QKeySequence::Paste, writable && clipboard && clipboard->hasText(),
            [this] { paste(QClipboard::Clipboard); });
    addItem(tr("Delete"), QKeySequence::Delete, writable && selected, [this] { send(SCI_CLEAR); });
    menu.addSeparator();
    addItem(tr("Select All"), QKeySequence::SelectAll, send(SCI_GETLENGTH) > 0, [this] { send(SCI_SELECTALL); });
    menu.exec(event->globalPos());
}

long LargeTextBox::positionAt(QPointF point) const
{
    return send(SCI_POSITIONFROMPOINT, std::lround(point.x()), std::lround(point.y()));
}

template <typename Handler>
bool LargeTextBox::handleEvent(Handler handler)
{
    ++m_eventDepth;
    const bool result = handler();
    if (--m_eventDepth == 0 && m_edited)
        emitChange();
    return result;
}

bool LargeTextBox::event(QEvent *event)
{
    return handleEvent([&] { return QsciScintillaBase::event(event); });
}

bool LargeTextBox::viewportEvent(QEvent *event)
{
    return handleEvent([&] { return QsciScintillaBase::viewportEvent(event); });
}

// While the box is shown, the layout of each line in view is kept: a line of millions of
// characters would otherwise be laid out for every paint, and after an edit the engine lays out
// again only the part of a kept line that changed. A hidden box keeps none, which frees their
// memory while the text-file window works on a large text.
void LargeTextBox::showEvent(QShowEvent *event)
{
    send(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    QsciScintillaBase::showEvent(event);
}

void LargeTextBox::hideEvent(QHideEvent *event)
{
    send(SCI_SETLAYOUTCACHE, SC_CACHE_NONE);
    QsciScintillaBase::hideEvent(event);
}

void LargeTextBox::changeEvent(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FontChange || type == QEvent::PaletteChange || type == QEvent::EnabledChange)
        applyStyle();
    QsciScintillaBase::changeEvent(event);
}

// Tab moves on to the next control, as in the window's other text boxes.
bool LargeTextBox::focusNextPrevChild(bool next)
{
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// A screen reader counts in UTF-16 units, which the engine's index of its lines in those units
// gives at once; without one no index is kept. The box tells the reader of each edit itself, from
// the notices that come before an edit: asked for the notices after one, the library would tell
// the reader too, counting every character before the edit to find its place.
void LargeTextBox::followScreenReader()
{
    send(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
    if (QAccessible::isActive())
        keepUtf16Index();
    else if (send(SCI_GETLINECHARACTERINDEX) & SC_LINECHARACTERINDEX_UTF16)
        send(SCI_RELEASELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
}

void LargeTextBox::accessibilityActiveChanged(bool)
{
    m_toldCaret = -1;
    followScreenReader();
}

void LargeTextBox::keepUtf16Index() const
{
    if (!(send(SCI_GETLINECHARACTERINDEX) & SC_LINECHARACTERINDEX_UTF16))
        send(SCI_ALLOCATELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
}

void LargeTextBox::tellScreenReader(QAccessibleEvent &&event)
{
    if (QAccessible::isActive())
        QAccessible::updateAccessibility(&event);
}

void LargeTextBox::tellCaretAndSelection()
{
    if (!QAccessible::isActive())
        return;
    tellCaret(caretOffset());
    const long start = send(SCI_GETSELECTIONSTART);
    const long end = send(SCI_GETSELECTIONEND);
    if (start < end)
        tellScreenReader(QAccessibleTextSelectionEvent(this, LargeTextBoxAccessible::offsetOf(this, start),
                                                       LargeTextBoxAccessible::offsetOf(this, end)));
}

int LargeTextBox::caretOffset() const
{
    return LargeTextBoxAccessible::offsetOf(this, send(SCI_GETCURRENTPOS));
}

void LargeTextBox::tellCaret(int offset)
{
    m_toldCaret = offset;
    tellScreenReader(QAccessibleTextCursorEvent(this, offset));
}

void LargeTextBox::onModified(int position, int modificationType, long length)
{
    if (!(modificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)))
        return;
    // A screen reader hears of the characters that change and where, once the edit is done.
    if (QAccessible::isActive()) {
        readLastInsertion();
        const bool insertion = modificationType & SC_MOD_BEFOREINSERT;
        m_editsToTell.append({insertion, LargeTextBoxAccessible::offsetOf(this, position),
                              insertion ? QString() : textBetween(position, position + length), position, length});
    }
    m_edited = true;
    // The engine must finish the edit before anyone may change the text again: the change is
    // reported after the event that made it, or, for an edit from elsewhere (a screen reader's),
    // from the event loop.
    if (m_eventDepth == 0 && !m_changeQueued) {
        m_changeQueued = true;
        QMetaObject::invokeMethod(this, &LargeTextBox::emitChange, Qt::QueuedConnection);
    }
}

// The notice before an insertion does not hold the text: it is read once the insertion is
// done, which the next notice or the end of the event shows.
void LargeTextBox::readLastInsertion()
{
    if (!m_editsToTell.isEmpty() && m_editsToTell.last().insertion && m_editsToTell.last().text.isNull()) {
        EditToTell &last = m_editsToTell.last();
        last.text = textBetween(last.position, last.position + last.length);
    }
}

void LargeTextBox::emitChange()
{
    m_changeQueued = false;
    readLastInsertion();
    const QList<EditToTell> edits = std::exchange(m_editsToTell, {});
    for (const EditToTell &edit : edits) {
        if (edit.insertion)
            tellScreenReader(QAccessibleTextInsertEvent(this, edit.offset, edit.text));
        else
            tellScreenReader(QAccessibleTextRemoveEvent(this, edit.offset, edit.text));
    }
    // The engine moves the caret of an edit (typing, paste, delete, undo) without a notice of its
    // own: a reader hears where it went right after the edit, as after a move of the caret, to keep
    // its place and a braille display in step.
    if (!edits.isEmpty()) {
        if (const int offset = caretOffset(); offset != m_toldCaret)
            tellCaret(offset);
    }
    if (!std::exchange(m_edited, false))
        return;
    emit changed();
}

void LargeTextBox::tellReplacedCharacters()
{
    Dialogs::showNotice(this,
                        tr("The text held characters that are not valid Unicode (unpaired "
                           "surrogates). Each of them was replaced by \u201C\uFFFD\u201D."));
}
