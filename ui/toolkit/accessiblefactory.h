#pragma once

#include <QAccessible>
#include <QLatin1StringView>

// Gives every widget of the class Widget the accessible interface Interface, made from the
// widget, in place of the one Qt or a library would give it. Installed once, by the first widget.
template <typename Widget, typename Interface>
void useAccessibleInterface()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString &className, QObject *object) -> QAccessibleInterface * {
            if (className != QLatin1StringView(Widget::staticMetaObject.className()))
                return nullptr;
            return new Interface(static_cast<Widget *>(object));
        });
        return true;
    }();
    Q_UNUSED(installed);
}
