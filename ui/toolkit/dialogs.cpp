#include "ui/toolkit/dialogs.h"

#include "ui/toolkit/window.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>

namespace Dialogs {

namespace {

// Screen readers read an accessible name as one line: a text shown on several lines is
// named with its lines joined by blanks.
void nameLabelsOnOneLine(QWidget *dialog)
{
    const auto labels = dialog->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (label->text().contains(u'\n'))
            label->setAccessibleName(label->text().simplified());
    }
}

QMessageBox::StandardButton showMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &message,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton answerOfEscape)
{
    QMessageBox box(icon, kApplicationTitle, message, buttons, parent);
    box.setWindowIcon(Window::programIcon());
    box.setDefaultButton(answerOfEscape);
    box.setEscapeButton(answerOfEscape);
    nameLabelsOnOneLine(&box);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

void showNotice(QWidget *parent, const QString &message)
{
    showMessageBox(parent, QMessageBox::Information, message, QMessageBox::Ok, QMessageBox::Ok);
}

void showFailure(QWidget *parent, const QString &message)
{
    showMessageBox(parent, QMessageBox::Warning, message, QMessageBox::Ok, QMessageBox::Ok);
}

bool askYesNo(QWidget *parent, const QString &question)
{
    return showMessageBox(parent, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

QString askText(QWidget *parent, const QString &question, const QString &note)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(kApplicationTitle);
    dialog.setWindowIcon(Window::programIcon());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(note.isEmpty() ? question : question + u'\n' + note);
    nameLabelsOnOneLine(&dialog);
    // The answer field is named by the question alone; the note describes it.
    if (auto *field = dialog.findChild<QLineEdit *>()) {
        field->setAccessibleName(question);
        field->setAccessibleDescription(note);
    }
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

QString openFileName(QWidget *parent, const QString &filterList)
{
    const QString filters =
        fileDialogFilter(filterList) + QStringLiteral(";;") + QCoreApplication::translate("Dialogs", "All files (*)");
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filters);
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString fileDialogFilter(const QString &filterList)
{
    // Qt reads the patterns from parentheses at the end of each entry; a description that
    // already ends with exactly those patterns is taken as it stands.
    const QStringList parts = filterList.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QStringLiteral("(%1)").arg(parts.at(i + 1).split(u';').join(u' '));
        const QString &description = parts.at(i);
        filters += description.endsWith(patterns) ? description : description + u' ' + patterns;
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace Dialogs
