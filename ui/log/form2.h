#pragma once

#include <QWidget>

class QCloseEvent;
class QLabel;
class QListWidget;
class QPushButton;

// The message log: the encoded and the plain text of every Encode and Decode of the run,
// side by side. It keeps its entries while hidden and is left through its Back button.
class Form2 : public QWidget
{
    Q_OBJECT

public:
    // The main window is the one that Back makes visible again.
    explicit Form2(QWidget *mainWindow);

    // Adds one entry to each list, so row i of both lists belongs to the same command.
    void appendMessages(const QString &encoded, const QString &decoded);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void goBack();

    QLabel *Label2;        // "Decoded Messages"
    QListWidget *List2;    // the plain side of every command
    QLabel *Label1;        // "Encoded Messages"
    QListWidget *List1;    // the encoded side of every command
    QPushButton *Command1; // Back

    QWidget *m_mainWindow;
};
