#pragma once

#include "dist/versioninfo.h"

#include <QString>

class QWidget;

// The modal dialogs the windows use, all captioned with the application's title.
namespace Dialogs {

inline const QString kApplicationTitle = QString::fromUtf8(VersionInfo::kProductName);

// A message with one OK button; returns when the user presses it.
void showMessage(QWidget *parent, const QString &message);

// A question answered with Yes or No; true for Yes.
bool askYesNo(QWidget *parent, const QString &question);

// A one-line answer to a question; the empty string when the user cancels.
QString askText(QWidget *parent, const QString &question);

// The system's Open dialog. The filter list alternates descriptions and patterns separated
// by vertical bars ("Text files (*.txt)|*.txt|..."), several patterns of one entry
// separated by semicolons. Returns the chosen file's full name, or the empty string.
QString openFileName(QWidget *parent, const QString &filterList);

// The filter list in the form Qt's file dialog takes ("Text files (*.txt);;...").
QString fileDialogFilter(const QString &filterList);

} // namespace Dialogs
