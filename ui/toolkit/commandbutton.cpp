/*
 * Lets a push button wrap its caption, click on Return and show a clear focus frame. The wrap flag
 * picks the path in both measuring and painting, which share the same caption flags so that the
 * measured lines match the drawn ones.
 */
#include "ui/toolkit/commandbutton.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// The focus mark: a frame of the highlight colour just inside the button's outline, clear
// of the caption.
constexpr int kFocusMarkWidth = 2;
constexpr int kFocusMarkInset = 1;

} // namespace

CommandButton::CommandButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
}

void CommandButton::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    // The flag changes sizeHint(), so a layout has to ask for it again.
    updateGeometry();
    update();
}

QSize CommandButton::sizeHint() const
{
    if (!m_wordWrap)
        return QPushButton::sizeHint();
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The height is left open, so the present width alone decides how many lines the caption
    // takes.
    const QSize caption =
        fontMetrics().boundingRect(QRect(0, 0, area.width(), QWIDGETSIZE_MAX), kCaptionFlags, text()).size();
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, caption, this);
}

void CommandButton::mousePressEvent(QMouseEvent *event)
{
    emit mouseDown();
    QPushButton::mousePressEvent(event);
}

void CommandButton::keyPressEvent(QKeyEvent *event)
{
    // Qt's push buttons take Return and Enter in dialogs only.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CommandButton::paintEvent(QPaintEvent *event)
{
    if (!m_wordWrap) {
        QPushButton::paintEvent(event);
    } else {
        // The style draws captions on one line: it draws the button, the caption is drawn here.
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        // Left in, the caption would be drawn twice, once by the style on one line.
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        if (isDown())
            area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
        painter.drawItemText(area, kCaptionFlags, palette(), isEnabled(), caption, QPalette::ButtonText);
    }
    // The wrapped branch's painter has ended with its block, as a widget takes one painter at a
    // time.
    if (hasFocus()) {
        QPainter painter(this);
        QPen pen(palette().color(QPalette::Highlight), kFocusMarkWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        // 1 + 2 / 2 = 2: the pen straddles its path, so the frame covers 1 to 3 pixels from the
        // edge.
        const int edge = kFocusMarkInset + kFocusMarkWidth / 2;
        painter.drawRect(QRectF(rect()).adjusted(edge, edge, -edge, -edge));
    }
}
