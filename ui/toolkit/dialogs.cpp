#include "ui/toolkit/dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

namespace Dialogs {

void showMessage(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, message, QMessageBox::Ok, parent);
    box.exec();
}

bool askYesNo(QWidget *parent, const QString &question)
{
    return QMessageBox::question(parent, kApplicationTitle, question) == QMessageBox::Yes;
}

QString askText(QWidget *parent, const QString &question)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent, kApplicationTitle, question, QLineEdit::Normal, QString(), &ok);
    return ok ? answer : QString();
}

QString openFileName(QWidget *parent, const QString &filterList)
{
    return QFileDialog::getOpenFileName(parent, QString(), QString(), fileDialogFilter(filterList));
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
