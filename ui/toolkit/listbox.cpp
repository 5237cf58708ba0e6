#include "ui/toolkit/listbox.h"

#include <QListWidget>
#include <QRegularExpression>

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
};

} // namespace

QString rowText(const QString &entry)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\r\n\u2028\u2029]"));
    return QString(entry).replace(lineBreak, QString(kLineBreakMark));
}

void showEntriesOnOneRow(QListWidget *list)
{
    list->setItemDelegate(new OneRowDelegate(list));
}

} // namespace ListBox
