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
    void redo(const QString &helpstuff);

    void onText1Changed();
    void onText1Clicked();

    TextBox *Text1;
};
