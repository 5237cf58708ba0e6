#pragma once

#include <QWidget>

class TextBox;

// The help window: the help text, to scroll and read but not to change.
class Form4 : public QWidget
{
    Q_OBJECT

public:
    explicit Form4(QWidget *parent = nullptr);

private:
    // Puts the help text back into Text1.
    void redo();

    void refuseEditing();

    TextBox *Text1; // the help text
};
