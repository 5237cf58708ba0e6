#pragma once

#include "textfile/textfile.h"

#include <QMainWindow>
#include <QStringList>

class CommandButton;
class QAction;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QMenu;
class QPushButton;
class TextBox;

// The text-file window: a whole text file is loaded into `txtFile`, encoded or decoded in
// place, and saved again. While a long text is transformed the text area is hidden and the
// wait notice under it shows through. The window is left through its Back button.
class Form3 : public QMainWindow
{
    Q_OBJECT

public:
    // The main window is the one that Back makes visible again.
    explicit Form3(QWidget *mainWindow);

    // Loads the first file as File > Load does; the others are named in a message, since the
    // window holds one text.
    void loadFiles(const QStringList &fileNames);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Files dropped onto the window are loaded.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void onCommand1Clicked();
    void onCommand2Clicked();
    void onCommand3Clicked();
    void onMnuLoadItemTriggered();
    void onMnuSaveItemTriggered();

    void loadFile(const QString &fileName);
    void transformText(QString (*codec)(const QString &), const QString &emptyTextMessage);
    void showWaitNotice();
    void hideWaitNotice();

    QLabel *Label1;
    TextBox *txtFile;
    CommandButton *Command1;
    CommandButton *Command2;
    QPushButton *Command3;

    QMenu *mnuFile;
    QAction *mnuLoadItem;
    QAction *mnuSaveItem;
    // CommonDialog1, the Open dialog, is shown by Dialogs::openFileName for each Load.

    QWidget *m_mainWindow;
    // Save writes in the encoding the text was loaded with; typed text is saved as UTF-8.
    TextFile::Encoding m_encoding = TextFile::Encoding::Utf8;
};
