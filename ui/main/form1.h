#pragma once

#include <QMainWindow>
#include <QPointer>

#include <memory>

class Form2;
class Form3;
class Form4;
class QAction;
class QCloseEvent;
class QLabel;
class QMenu;
class QPushButton;
class TextBox;

// The main window: the user types a message into `sentence`, encodes or decodes it, and
// copies the result from `Text1`. Its menus open the other windows; closing it ends the
// program.
class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onEClicked();
    void onDClicked();
    void onMnuExitItemTriggered();
    void onMnuTxtItemTriggered();
    void onMnuMessageItemTriggered();
    void onMnuHowItemTriggered();

    void createControls();
    void createMenus();
    void showWorkingLayout();

    QLabel *Image11;
    QPushButton *E;
    QPushButton *D;
    QLabel *Label1;
    TextBox *sentence;
    QLabel *Label2;
    TextBox *Text1;

    QMenu *mnuFile;
    QAction *mnuExitItem;
    QMenu *mnuTools;
    QAction *mnuTxtItem;
    QMenu *mnuView;
    QAction *mnuMessageItem;
    QMenu *mnuHelp;
    QAction *mnuHowItem;

    std::unique_ptr<Form2> m_form2;
    // Created on first use, then kept with its text until the program ends.
    std::unique_ptr<Form3> m_form3;
    // Closing the help destroys it, which clears this.
    QPointer<Form4> m_form4;
};
