#pragma once

#include "ui/main/form1.h"

#include <QTest>
#include <QTimer>

// Ends the main window's intro at once: its own Timer1 fires now instead of after five
// seconds, so the real end-of-intro handler runs.
inline bool endIntro(Form1 &form1)
{
    auto *timer1 = form1.findChild<QTimer *>(QStringLiteral("Timer1"));
    if (!timer1)
        return false;
    timer1->start(0);
    return QTest::qWaitFor([timer1] { return !timer1->isActive(); }, 5000);
}
