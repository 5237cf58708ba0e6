#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <memory>

class Announcer;
class Form2;
class Form3;
class Form4;
class QAction;
class QCloseEvent;
class QLabel;
class PictureBox;
class QMenu;
class QPushButton;
class QTimer;
class TextBox;

// The main window: the user types a message into `sentence`, encodes or decodes it, and
// copies the result from `Text1`. Its menus open the other windows; closing it ends the
// program. For its first five seconds it shows an animated title instead (the intro).
class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // Files named on the command line: once the intro ends, the text-file window shows with
    // them loaded (see Form3::loadFiles).
    void openTextFiles(const QStringList &fileNames);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void encode();
    void decode();
    void showTextFileWindow();
    void showMessageLog();
    void showHelp();
    void showWebPage();
    // Image1 to Image10 are numbered from 1: frame `frame` replaces the frame before it.
    void showNextFrame(int frame);
    void endIntro();

    void createControls();
    void createMenus();
    void createIntro();
    void showWorkingLayout();

    static constexpr int kFrameCount = 10;

    PictureBox *Image11;                         // the background picture of the working layout
    QPushButton *E;                              // Encode
    QPushButton *D;                              // Decode
    QLabel *Label1;                              // the prompt above the message
    TextBox *sentence;                           // the message to encode or decode
    QLabel *Label2;                              // the prompt above the result
    TextBox *Text1;                              // the result, to copy
    Announcer *m_resultAnnouncer;                // tells a screen reader each result
    std::array<PictureBox *, kFrameCount> Image; // Image1 to Image10, the intro's frames
    // Timer1 ends the intro; Timer2 to Timer10 switch the frames.
    std::array<QTimer *, kFrameCount> Timer;

    QMenu *mnuFile;
    QAction *mnuExitItem; // ends the program
    QMenu *mnuTools;
    QAction *mnuTxtItem; // the text-file window
    QMenu *mnuView;
    QAction *mnuMessageItem; // the message log
    QMenu *mnuHelp;
    QAction *mnuHowItem; // the help window
    QAction *mnuWebItem; // the browser page, in the system's web browser

    std::unique_ptr<Form2> m_form2;
    // Created on first use, then kept with its text until the program ends.
    std::unique_ptr<Form3> m_form3;
    // Closing the help destroys it, which clears this.
    QPointer<Form4> m_form4;
    QStringList m_textFilesToOpen;
};
