#include "ui/toolkit/listbox.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QListWidget>
#include <QRegularExpression>
#include <QToolTip>

namespace ListBox {

namespace {

class OneRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        if (value.typeId() != QMetaType::QString)
            return QStyledItemDelegate::displayText(value, locale);
        return QStyledItemDelegate::displayText(rowText(value.toString()), locale);
    }

    // The row may be cut off at the list's edge: its tool tip shows all of it.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QToolTip::showText(event->globalPos(), toolTip(index.data().toString()), view->viewport(),
                           view->visualRect(index));
        return true;
    }
};

} // namespace

QString rowText(const QString &entry)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\r\n\u2028\u2029]"));
    return QString(entry).replace(lineBreak, QString(kLineBreakMark));
}

QString toolTip(const QString &entry)
{
    // Written as rich text, so that a long entry wraps, with the entry's own characters
    // escaped and its blanks kept.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(rowText(entry).toHtmlEscaped());
}

void showEntriesOnOneRow(QListWidget *list)
{
    list->setItemDelegate(new OneRowDelegate(list));
}

void append(QListWidget *list, const QString &entry)
{
    auto *item = new QListWidgetItem(entry, list);
    // Most entries are one line already and need no second copy.
    if (const QString row = rowText(entry); row != entry)
        item->setData(Qt::AccessibleTextRole, row);
}

} // namespace ListBox
