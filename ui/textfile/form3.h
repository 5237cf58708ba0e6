#pragma once

#include "textfile/textfile.h"

#include <QMainWindow>

class CommandButton;
class LargeTextBox;
class QAction;
class QCloseEvent;
class QLabel;
class QMenu;
class QPushButton;

// The text-file window: a whole text file is loaded into `txtFile`, encoded or decoded in
// place, and saved again. While a long text is transformed the text area is hidden and the
// wait notice under it shows through. The window is left through its Back button.
class Form3 : public QMainWindow
{
    Q_OBJECT

public:
    // The main window is the one that Back makes visible again.
    explicit Form3(QWidget *mainWindow);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void encode();
    void decode();
    void goBack();
    void load();
    void save();

    void transformText(QString (*codec)(const QString &), const QString &emptyTextMessage);
    void showWaitNotice();
    void hideWaitNotice();

    QLabel *Label1;           // the wait notice, under the text area
    LargeTextBox *txtFile;    // the text of the file
    CommandButton *Command1;  // Encode
    CommandButton *Command2;  // Decode
    QPushButton *Command3;    // Back

    QMenu *mnuFile;
    QAction *mnuLoadItem;     // reads a file into the text area
    QAction *mnuSaveItem;     // writes the text area to a named file
    // CommonDialog1, the Open dialog, is shown by Dialogs::openFileName for each Load.

    QWidget *m_mainWindow;
    // Save writes in the encoding the text was loaded with; typed text is saved as UTF-8.
    TextFile::Encoding m_encoding = TextFile::Encoding::Utf8;
};
