#include "ui/toolkit/announcer.h"

#include "ui/toolkit/accessiblefactory.h"

#include <QAccessibleWidget>

namespace {

// A notification, which a reader speaks as it shows.
class AnnouncerAccessible : public QAccessibleWidget
{
public:
    explicit AnnouncerAccessible(Announcer *announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification)
    {
    }
};

} // namespace

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
{
    useAccessibleInterface<Announcer, AnnouncerAccessible>();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();
}

// Each text shows the notification anew, so that a reader speaks it even when it is the
// text it spoke last.
void Announcer::announce(const QString &text)
{
    hide();
    setAccessibleName(text);
    show();
}
