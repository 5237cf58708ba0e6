#pragma once

#include "textfile/textfile.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>

class CommandButton;
class LargeTextBox;
class QAction;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QMenu;

// The text-file window: a whole text file is loaded into `txtFile`, encoded or decoded in
// place, and saved again. While a file is loaded or saved, or a text transformed, the text area is
// hidden, the wait notice under it shows through and the cursor shows that the program is busy.
// The window is left through its Back button.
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
    void createControls();
    void createMenus();

    void encode();
    void decode();
    void goBack();
    void load();
    void save();

    void loadFile(const QString &fileName);
    void transformText(QString (*codec)(const QString &), const QString &emptyTextMessage);
    void whileBusy(const std::function<void()> &step);
    void showWaitNotice();
    void hideWaitNotice();

    QLabel *Label1;          // the wait notice, under the text area
    LargeTextBox *txtFile;   // the text of the file
    CommandButton *Command1; // Encode
    CommandButton *Command2; // Decode
    CommandButton *Command3; // Back

    QMenu *mnuFile;
    QAction *mnuLoadItem; // reads a file into the text area
    QAction *mnuSaveItem; // writes the text area to a named file
    // CommonDialog1, the Open dialog, is shown by Dialogs::openFileName for each Load.

    QWidget *m_mainWindow;
    // Where a name saved without a folder goes: the folder of the file last chosen to load.
    QString m_folder;
    // Save writes in the encoding the text was loaded with; typed text is saved as UTF-8.
    TextFile::Encoding m_encoding = TextFile::Encoding::Utf8;
};
