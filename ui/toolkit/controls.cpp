#include "ui/toolkit/controls.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpression>

namespace Controls {

namespace {

// Paints the colour under a widget's own painting, at each paint event; the widget's
// palette, and so its children's, is left alone.
class BackgroundFill : public QObject
{
public:
    BackgroundFill(QWidget *widget, const QColor &colour)
        : QObject(widget),
          m_colour(colour)
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // The filter runs inside the widget's paint event, so painting on it is allowed.
            auto *widget = static_cast<QWidget *>(watched);
            QPainter(widget).fillRect(widget->rect(), m_colour);
        }
        return false;
    }

private:
    QColor m_colour;
};

// Follows the cover's showing and hiding.
class CoverWatch : public QObject
{
public:
    CoverWatch(QWidget *notice, QWidget *cover)
        : QObject(notice),
          m_notice(notice)
    {
        cover->installEventFilter(this);
        notice->setVisible(cover->isHidden());
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ShowToParent)
            m_notice->hide();
        else if (event->type() == QEvent::HideToParent)
            m_notice->show();
        return false;
    }

private:
    QWidget *m_notice;
};

} // namespace

void fillBackground(QWidget *widget, const QColor &colour)
{
    new BackgroundFill(widget, colour);
}

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QMenu *addMenu(QMenuBar *bar, const char *name, const QString &title)
{
    QMenu *menu = bar->addMenu(title);
    menu->setObjectName(QLatin1StringView(name));
    // The opened menu is named by its title, as the menu bar names it.
    QString caption = title;
    caption.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    menu->setAccessibleName(caption);
    return menu;
}

QAction *addItem(QMenu *menu, const char *name, const QString &text)
{
    QAction *item = menu->addAction(text);
    item->setObjectName(QLatin1StringView(name));
    return item;
}

QLabel *centredLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

void showOnlyWhileHidden(QWidget *notice, QWidget *cover)
{
    new CoverWatch(notice, cover);
}

} // namespace Controls
