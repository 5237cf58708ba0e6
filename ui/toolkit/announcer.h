#pragma once

#include <QWidget>

// Tells a screen reader a text without moving the focus, as a notification that shows: a
// reader speaks a notification as it comes, but not a change of a text box the user is not in.
// It takes no room and shows nothing on the screen.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &text);
};
