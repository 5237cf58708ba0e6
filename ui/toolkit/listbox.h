#pragma once

#include <QStyledItemDelegate>

class QListWidget;

// List boxes show every entry on one row; an entry keeps its exact text, and each line
// break in it is drawn as a visible mark. Its tool tip shows the whole row, however wide.
namespace ListBox {

inline constexpr QChar kLineBreakMark = u'\u00b6';

// The row text of an entry.
QString rowText(const QString &entry);

// The tool tip of an entry: its row text in full.
QString toolTip(const QString &entry);

// Makes the list box draw its entries on one row each, with their tool tips.
void showEntriesOnOneRow(QListWidget *list);

// Adds an entry at the end of the list. Screen readers read it as its row, on one line.
void append(QListWidget *list, const QString &entry);

} // namespace ListBox
