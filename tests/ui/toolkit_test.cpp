#include "tests/ui/dialoganswer.h"
#include "ui/toolkit/commandbutton.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/listbox.h"
#include "ui/toolkit/window.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class ToolkitTest : public QObject
{
    Q_OBJECT

private slots:
    void fileDialogFilter_data();
    void fileDialogFilter();
    void openFileNameGivesChosenFile_data();
    void openFileNameGivesChosenFile();
    void showMessageWaitsForOk();
    void askTextGivesAnswer_data();
    void askTextGivesAnswer();
    void hiddenMenuCannotBeUsed_data();
    void hiddenMenuCannotBeUsed();
    void clientSizeExcludesMenuBar_data();
    void clientSizeExcludesMenuBar();
    void listEntryShownOnOneRow_data();
    void listEntryShownOnOneRow();
    void commandButtonReportsMouseDownBeforeClick_data();
    void commandButtonReportsMouseDownBeforeClick();
};

void ToolkitTest::fileDialogFilter_data()
{
    QTest::addColumn<QString>("filterList");
    QTest::addColumn<QString>("expected");
    QTest::newRow("descriptions naming their patterns")
        << QStringLiteral("Text files (*.txt)|*.txt|Word Documents (*.doc)|*.doc")
        << QStringLiteral("Text files (*.txt);;Word Documents (*.doc)");
    QTest::newRow("description without patterns") << QStringLiteral("All files|*.*")
                                                  << QStringLiteral("All files (*.*)");
    QTest::newRow("several patterns") << QStringLiteral("Pictures|*.gif;*.bmp")
                                      << QStringLiteral("Pictures (*.gif *.bmp)");
    QTest::newRow("description naming other patterns") << QStringLiteral("Text (*.txt)|*.text")
                                                       << QStringLiteral("Text (*.txt) (*.text)");
}

void ToolkitTest::fileDialogFilter()
{
    QFETCH(QString, filterList);
    QFETCH(QString, expected);
    QCOMPARE(Dialogs::fileDialogFilter(filterList), expected);
}

void ToolkitTest::openFileNameGivesChosenFile_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("chosen") << true;
    QTest::newRow("cancelled") << false;
}

void ToolkitTest::openFileNameGivesChosenFile()
{
    QFETCH(bool, accept);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("letter.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QStringList filtersShown;
    DialogAnswer<QFileDialog> answer([&](QFileDialog *dialog) {
        filtersShown = dialog->nameFilters();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        if (accept) {
            // Typed key by key, the name would open the completer's list over the dialog.
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        } else {
            QTest::keyClick(name, Qt::Key_Escape);
        }
    });
    const QString chosen =
        Dialogs::openFileName(nullptr, QStringLiteral("Text files (*.txt)|*.txt|Word Documents (*.doc)|*.doc"));
    QVERIFY(answer.answered());
    QCOMPARE(filtersShown, QStringList({QStringLiteral("Text files (*.txt)"), QStringLiteral("Word Documents (*.doc)")}));
    QCOMPARE(chosen, accept ? path : QString());
}

void ToolkitTest::showMessageWaitsForOk()
{
    QString title, text;
    QMessageBox::StandardButtons buttons;
    DialogAnswer<QMessageBox> answer([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    Dialogs::showMessage(nullptr, QStringLiteral("You don't have any text to encode."));
    QVERIFY(answer.answered());
    QCOMPARE(title, QStringLiteral("The Murmelot"));
    QCOMPARE(text, QStringLiteral("You don't have any text to encode."));
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void ToolkitTest::askTextGivesAnswer_data()
{
    QTest::addColumn<QDialogButtonBox::StandardButton>("button");
    QTest::addColumn<QString>("expected");
    QTest::newRow("OK") << QDialogButtonBox::Ok << QStringLiteral("newtext.txt");
    QTest::newRow("Cancel") << QDialogButtonBox::Cancel << QString();
}

void ToolkitTest::askTextGivesAnswer()
{
    QFETCH(QDialogButtonBox::StandardButton, button);
    QFETCH(QString, expected);

    QString title, question;
    DialogAnswer<QInputDialog> answer([&](QInputDialog *dialog) {
        title = dialog->windowTitle();
        question = dialog->labelText();
        auto *field = dialog->findChild<QLineEdit *>();
        QVERIFY(field);
        QCOMPARE(field->text(), QString());
        QTest::keyClicks(field, QStringLiteral("newtext.txt"));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(button), Qt::LeftButton);
    });
    const QString given = Dialogs::askText(nullptr, QStringLiteral("Enter a name."));
    QVERIFY(answer.answered());
    QCOMPARE(title, QStringLiteral("The Murmelot"));
    QCOMPARE(question, QStringLiteral("Enter a name."));
    QCOMPARE(given, expected);
}

void ToolkitTest::hiddenMenuCannotBeUsed_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("otherMenu");
    QTest::newRow("shown") << true << false;
    QTest::newRow("hidden, the only menu") << false << false;
    QTest::newRow("hidden beside a shown menu") << false << true;
}

void ToolkitTest::hiddenMenuCannotBeUsed()
{
    QFETCH(bool, visible);
    QFETCH(bool, otherMenu);
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    if (otherMenu)
        window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Exit"));
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("View"));
    QAction *item = menu->addAction(QStringLiteral("Message Log"));
    item->setShortcut(Qt::CTRL | Qt::Key_M);
    QSignalSpy spy(item, &QAction::triggered);

    Window::setMenuVisible(menu, false);
    Window::setMenuVisible(menu, visible);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);

    QCOMPARE(spy.count(), visible ? 1 : 0);
    QCOMPARE(window.menuBar()->isVisible(), visible || otherMenu);
}

void ToolkitTest::clientSizeExcludesMenuBar_data()
{
    QTest::addColumn<bool>("withMenu");
    QTest::addColumn<Window::Border>("border");
    QTest::newRow("menu bar, fixed") << true << Window::Border::Fixed;
    QTest::newRow("menu bar, sizable") << true << Window::Border::Sizable;
    QTest::newRow("no menu bar, sizable") << false << Window::Border::Sizable;
}

void ToolkitTest::clientSizeExcludesMenuBar()
{
    QFETCH(bool, withMenu);
    QFETCH(Window::Border, border);
    QMainWindow window;
    auto *client = new QWidget;
    window.setCentralWidget(client);
    if (withMenu)
        window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Exit"));

    Window::setClientSize(&window, 3720, 3240, border);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(client->size(), QSize(248, 216));
    QCOMPARE(window.minimumSize() == window.maximumSize(), border == Window::Border::Fixed);
}

void ToolkitTest::listEntryShownOnOneRow_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("row");
    QTest::newRow("one line") << QStringLiteral("plain") << QStringLiteral("plain");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a\u00b6b");
    QTest::newRow("lone LF and CR") << QStringLiteral("a\nb\rc") << QStringLiteral("a\u00b6b\u00b6c");
    QTest::newRow("breaks only") << QStringLiteral("\r\n\r\n") << QStringLiteral("\u00b6\u00b6");
}

void ToolkitTest::listEntryShownOnOneRow()
{
    QFETCH(QString, entry);
    QFETCH(QString, row);
    QListWidget list;
    ListBox::showEntriesOnOneRow(&list);
    list.addItem(QStringLiteral("single"));
    list.addItem(entry);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    QCOMPARE(list.item(1)->text(), entry);
    auto *delegate = qobject_cast<QStyledItemDelegate *>(list.itemDelegate());
    QVERIFY(delegate);
    QCOMPARE(delegate->displayText(entry, QLocale()), row);
    QCOMPARE(list.visualItemRect(list.item(1)).height(), list.visualItemRect(list.item(0)).height());
}

void ToolkitTest::commandButtonReportsMouseDownBeforeClick_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("left click") << QStringLiteral("left") << QStringList({"down", "click"});
    QTest::newRow("right click") << QStringLiteral("right") << QStringList({"down"});
    QTest::newRow("space key") << QStringLiteral("key") << QStringList({"click"});
}

void ToolkitTest::commandButtonReportsMouseDownBeforeClick()
{
    QFETCH(QString, how);
    QFETCH(QStringList, expected);
    CommandButton button(QStringLiteral("Encode"));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QStringList events;
    connect(&button, &CommandButton::mouseDown, this, [&] { events += QStringLiteral("down"); });
    connect(&button, &QPushButton::clicked, this, [&] { events += QStringLiteral("click"); });

    if (how == QLatin1String("left"))
        QTest::mouseClick(&button, Qt::LeftButton);
    else if (how == QLatin1String("right"))
        QTest::mouseClick(&button, Qt::RightButton);
    else
        QTest::keyClick(&button, Qt::Key_Space);
    QCOMPARE(events, expected);
}

QTEST_MAIN(ToolkitTest)
#include "toolkit_test.moc"
