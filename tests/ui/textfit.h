#pragma once

#include "ui/toolkit/commandbutton.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

// Whether a label's or push button's text shows whole within the control at its design size: a
// label wraps its words within its box, a button shows its lines as they are, inside its frame,
// unless it is a command button set to wrap its words there too.
// Empty when the text fits; otherwise what it needs, for a test's failure message.
inline QString textOverflow(const QWidget *control)
{
    const QFontMetrics metrics = control->fontMetrics();
    QSize room;
    QSize needed;
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        text = label->text();
        const QRect box = label->contentsRect();
        room = box.size();
        needed = metrics.boundingRect(box, int(label->alignment()) | Qt::TextWordWrap, text).size();
    } else if (const auto *button = qobject_cast<const QPushButton *>(control)) {
        text = button->text();
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        room = button->size() - QSize(2 * margin, 2 * frame);
        const auto *command = qobject_cast<const CommandButton *>(button);
        needed = command && command->wordWrap()
            ? metrics.boundingRect(QRect(QPoint(), room), Qt::TextWordWrap | Qt::TextShowMnemonic, text).size()
            : metrics.boundingRect(QRect(), Qt::TextShowMnemonic, text).size();
    } else {
        return QStringLiteral("%1 is neither a label nor a push button").arg(control->objectName());
    }
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return {};
    return QStringLiteral("%1 \"%2\" needs %3 x %4 pixels, has %5 x %6")
        .arg(control->objectName(), text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}
