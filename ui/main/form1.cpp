#include "ui/main/form1.h"

Form1::Form1(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName("Form1");
}
