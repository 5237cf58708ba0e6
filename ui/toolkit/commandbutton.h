#pragma once

#include <QPushButton>

// A push button that also reports the press of any mouse button, before the click that a
// left press may lead to. A click from the keyboard comes without a press.
class CommandButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CommandButton(const QString &text, QWidget *parent = nullptr);

signals:
    void mouseDown();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
