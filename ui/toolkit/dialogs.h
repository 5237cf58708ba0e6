#pragma once

#include "dist/versioninfo.h"

#include <QString>

class QWidget;

// The modal dialogs the windows use, all captioned with the application's title and carrying
// the program's icon.
namespace Dialogs {

inline const QString kApplicationTitle = QString::fromUtf8(VersionInfo::kProductName);

// A notice (a command that has nothing to work on, an edit that is refused) with one OK
// button and the information icon; returns when the user presses OK.
void showNotice(QWidget *parent, const QString &message);

// A failure (a file that could not be read or written) with one OK button and the warning
// icon; returns when the user presses OK.
void showFailure(QWidget *parent, const QString &message);

// A question answered with Yes or No; true for Yes. No is the default, and Escape answers
// it, so a hasty Return or Escape never says Yes.
bool askYesNo(QWidget *parent, const QString &question);

// A one-line answer to a question; the empty string when the user cancels. A note, when
// given, is shown as a second line under the question.
QString askText(QWidget *parent, const QString &question, const QString &note = QString());

// The system's Open dialog. The filter list alternates descriptions and patterns separated
// by vertical bars ("Text files (*.txt)|*.txt|..."), several patterns of one entry
// separated by semicolons; the dialog offers all files after them. Returns the chosen
// file's full name, or the empty string.
QString openFileName(QWidget *parent, const QString &filterList);

// The folder a file name without a folder goes into when the user has chosen no other: the
// user's documents folder, or the home folder where there is none.
QString documentsFolder();

// The filter list in the form Qt's file dialog takes ("Text files (*.txt);;...").
QString fileDialogFilter(const QString &filterList);

} // namespace Dialogs
