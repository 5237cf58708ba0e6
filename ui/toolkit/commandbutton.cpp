#include "ui/toolkit/commandbutton.h"

CommandButton::CommandButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
}

void CommandButton::mousePressEvent(QMouseEvent *event)
{
    emit mouseDown();
    QPushButton::mousePressEvent(event);
}
