#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

// Opens a menu on the window's menu bar and clicks one of its items, as a user would.
inline void chooseMenuItem(QMainWindow *window, const QString &menuName, const QString &itemName)
{
    auto *menu = window->findChild<QMenu *>(menuName);
    auto *item = window->findChild<QAction *>(itemName);
    QVERIFY(menu && item);
    QMenuBar *bar = window->menuBar();
    QVERIFY(bar->isVisible() && menu->menuAction()->isVisible());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
}
