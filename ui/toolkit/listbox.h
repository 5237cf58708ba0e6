#pragma once

#include <QStyledItemDelegate>

class QListWidget;

// List boxes show every entry on one row; an entry keeps its exact text, and each line
// break in it is drawn as a visible mark.
namespace ListBox {

inline constexpr QChar kLineBreakMark = u'\u00b6';

// The row text of an entry.
QString rowText(const QString &entry);

// Makes the list box draw its entries on one row each.
void showEntriesOnOneRow(QListWidget *list);

} // namespace ListBox
