// The main window's five-second intro: its layout as created, the course of the frames as the
// real timers switch them, and the switch to the working layout.

#include "tests/ui/intro.h"
#include "ui/main/form1.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QStringList kControls = {"E", "D", "Label1", "Label2", "sentence", "Text1", "Image11"};

QStringList names(const QString &prefix)
{
    QStringList result;
    for (int i = 1; i <= 10; ++i)
        result << prefix + QString::number(i);
    return result;
}

QString framePicture(int frame)
{
    return QStringLiteral(":/assets/intro%1.gif").arg(frame);
}

bool shows(const QPixmap &pixmap, const QString &picture)
{
    constexpr QImage::Format kFormat = QImage::Format_ARGB32;
    return pixmap.toImage().convertToFormat(kFormat) == QImage(picture).convertToFormat(kFormat);
}

// The frames showing at this moment, e.g. "2,10"; a frame that shows without its whole picture
// is marked "2?".
QString visibleFrames(const Form1 &form1)
{
    QStringList visible;
    for (int i = 1; i <= 10; ++i) {
        const auto *frame = form1.findChild<QLabel *>(QStringLiteral("Image%1").arg(i));
        if (frame->isVisible())
            visible << QString::number(i) + (shows(frame->pixmap(), framePicture(i)) ? "" : "?");
    }
    return visible.join(u',');
}

} // namespace

class IntroTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsInIntroLayout();
    void menusAndShortcutsAreUnavailable();
    void realTimersRunTheWholeIntro();
    void endSetsWorkingLayoutWhateverTheUserDid();
    void closingDuringIntroEndsProgram();

private:
    std::unique_ptr<Form1> m_form1;
};

void IntroTest::init()
{
    m_form1 = std::make_unique<Form1>();
    m_form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form1.get()));
}

void IntroTest::cleanup()
{
    m_form1.reset();
}

void IntroTest::startsInIntroLayout()
{
    QCOMPARE(m_form1->minimumSize(), m_form1->maximumSize());
    QVERIFY(!m_form1->menuBar()->isVisible());
    for (const QString &name : kControls)
        QVERIFY2(m_form1->findChild<QWidget *>(name)->isHidden(), qPrintable(name));

    // The frames take turns at one place inside the window, each the size of its whole picture,
    // which it shows once it shows (realTimersRunTheWholeIntro).
    const QRect client = m_form1->centralWidget()->rect();
    const QRect place = m_form1->findChild<QLabel *>(QStringLiteral("Image1"))->geometry();
    QVERIFY(client.contains(place));
    for (int i = 1; i <= 10; ++i) {
        auto *frame = m_form1->findChild<QLabel *>(QStringLiteral("Image%1").arg(i));
        QVERIFY2(frame, qPrintable(QString::number(i)));
        QCOMPARE(frame->geometry(), place);
        QCOMPARE(frame->size(), QImage(framePicture(i)).size());
    }
    QCOMPARE(visibleFrames(*m_form1), QStringLiteral("1"));

    for (const QString &name : names("Timer")) {
        auto *timer = m_form1->findChild<QTimer *>(name);
        QVERIFY2(timer, qPrintable(name));
        QCOMPARE(timer->parent(), m_form1.get());
        QVERIFY2(timer->isActive(), qPrintable(name));
    }
}

void IntroTest::menusAndShortcutsAreUnavailable()
{
    QTest::keyClick(m_form1.get(), Qt::Key_M, Qt::ControlModifier);
    QTest::qWait(50);
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        QVERIFY2(window == m_form1.get() || !window->isVisible(), qPrintable(window->objectName()));
}

// Each tick is recorded right after the window's own handler has run, with the frames then
// showing. The first nine ticks replace one frame by the next; from two seconds on, frames
// shown again stand beside Image10.
void IntroTest::realTimersRunTheWholeIntro()
{
    QStringList ticks;
    for (const QString &name : names("Timer")) {
        auto *timer = m_form1->findChild<QTimer *>(name);
        connect(timer, &QTimer::timeout, this, [&, name] { ticks << name + ':' + visibleFrames(*m_form1); });
    }
    auto *timer1 = m_form1->findChild<QTimer *>("Timer1");
    QTRY_VERIFY_WITH_TIMEOUT(!timer1->isActive(), 15000);

    const QStringList opening = {"Timer2:2", "Timer3:3", "Timer4:4",   "Timer5:5",    "Timer6:6",   "Timer7:7",
                                 "Timer8:8", "Timer9:9", "Timer10:10", "Timer2:2,10", "Timer3:3,10"};
    QCOMPARE(ticks.mid(0, opening.size()), opening);
    QCOMPARE(ticks.last(), QStringLiteral("Timer1:"));
    QCOMPARE(ticks.count(QStringLiteral("Timer1:")), 1);

    // After the end no timer fires and no frame shows.
    const qsizetype count = ticks.size();
    QTest::qWait(2000);
    QCOMPARE(ticks.size(), count);
    for (const QString &name : names("Timer"))
        QVERIFY2(!m_form1->findChild<QTimer *>(name)->isActive(), qPrintable(name));
    QCOMPARE(visibleFrames(*m_form1), QString());
    for (const QString &name : kControls)
        QVERIFY2(m_form1->findChild<QWidget *>(name)->isVisible(), qPrintable(name));
    QVERIFY(m_form1->menuBar()->isVisible());
}

void IntroTest::endSetsWorkingLayoutWhateverTheUserDid()
{
    // A window left alone during its intro shows where the working layout belongs.
    Form1 untouched;
    untouched.show();
    QVERIFY(QTest::qWaitForWindowExposed(&untouched));
    QVERIFY(endIntro(untouched));

    m_form1->move(300, 250);
    QVERIFY(endIntro(*m_form1));
    QCOMPARE(m_form1->pos(), untouched.pos());
    QCOMPARE(m_form1->size(), untouched.size());
    QCOMPARE(m_form1->minimumSize(), m_form1->maximumSize());
    QCOMPARE(visibleFrames(*m_form1), QString());
    const QList<QAction *> menus = m_form1->menuBar()->actions();
    QCOMPARE(menus.size(), 4);
    for (QAction *menu : menus)
        QVERIFY(menu->isVisible());
}

void IntroTest::closingDuringIntroEndsProgram()
{
    QTimer::singleShot(0, m_form1.get(), [this] { m_form1->close(); });
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!m_form1->isVisible());
}

QTEST_MAIN(IntroTest)
#include "intro_test.moc"
