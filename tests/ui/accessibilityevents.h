#pragma once

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QString>
#include <QTest>

// Records the accessibility events sent while it lives, instead of handing them to the
// platform. Widgets send most events only while accessibility is on, as a screen reader turns
// it on; Qt's offscreen platform cannot, the X11 one can (with QT_LINUX_ACCESSIBILITY_ALWAYS_ON
// and a session bus, as the accessibility test stage runs these tests). active() tells.
class AccessibilityEvents
{
public:
    struct Event
    {
        QAccessible::Event type = QAccessible::InvalidEvent;
        QObject *object = nullptr;
        int position = -1; // where text changed, or the caret's offset
        QString removed;   // the text a change took away
        QString inserted;  // the text a change put in
    };

    AccessibilityEvents()
    {
        s_recorder = this;
        m_previous = QAccessible::installUpdateHandler(record);
        // The bridge turns itself on once it has found the accessibility bus.
        if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            m_waitedForBridge = QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000);
    }
    ~AccessibilityEvents()
    {
        QAccessible::installUpdateHandler(m_previous);
        s_recorder = nullptr;
    }
    AccessibilityEvents(const AccessibilityEvents &) = delete;
    AccessibilityEvents &operator=(const AccessibilityEvents &) = delete;

    static bool active() { return QAccessible::isActive(); }

    // The recorded events about the object whose type is one of the text changes.
    QList<Event> textChanges(const QObject *object) const
    {
        QList<Event> changes;
        for (const Event &event : m_events) {
            if (event.object == object
                && (event.type == QAccessible::TextInserted || event.type == QAccessible::TextRemoved
                    || event.type == QAccessible::TextUpdated))
                changes += event;
        }
        return changes;
    }

    // The recorded events about the object, in the order they were sent.
    QList<Event> events(const QObject *object) const
    {
        QList<Event> found;
        for (const Event &event : m_events) {
            if (event.object == object)
                found += event;
        }
        return found;
    }

    QList<Event> events(const QObject *object, QAccessible::Event type) const
    {
        QList<Event> found;
        for (const Event &event : m_events) {
            if (event.object == object && event.type == type)
                found += event;
        }
        return found;
    }

    void clear() { m_events.clear(); }

private:
    static void record(QAccessibleEvent *event)
    {
        if (!s_recorder)
            return;
        Event recorded;
        recorded.type = event->type();
        recorded.object = event->object();
        switch (event->type()) {
        case QAccessible::TextInserted: {
            const auto *insert = static_cast<QAccessibleTextInsertEvent *>(event);
            recorded.position = insert->changePosition();
            recorded.inserted = insert->textInserted();
            break;
        }
        case QAccessible::TextRemoved: {
            const auto *remove = static_cast<QAccessibleTextRemoveEvent *>(event);
            recorded.position = remove->changePosition();
            recorded.removed = remove->textRemoved();
            break;
        }
        case QAccessible::TextUpdated: {
            const auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
            recorded.position = update->changePosition();
            recorded.removed = update->textRemoved();
            recorded.inserted = update->textInserted();
            break;
        }
        case QAccessible::TextCaretMoved:
            recorded.position = static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition();
            break;
        default:
            break;
        }
        s_recorder->m_events += recorded;
    }

    static inline AccessibilityEvents *s_recorder = nullptr;
    QAccessible::UpdateHandler m_previous = nullptr;
    bool m_waitedForBridge = false;
    QList<Event> m_events;
};
