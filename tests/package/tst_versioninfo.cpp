// The version information must reach Qt without main() doing anything but create the
// application, and must match what the desktop entry promises.
#include "dist/versioninfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QTest>

class TestVersionInfo : public QObject
{
    Q_OBJECT

private slots:
    void carriesVersionInformation_data();
    void carriesVersionInformation();
    void desktopFileNameNamesInstalledEntry();
};

void TestVersionInfo::carriesVersionInformation_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("application name") << QCoreApplication::applicationName() << "The Murmelot";
    // Two decimals, as the program has always shown it; "2.0" would be a different version.
    QTest::newRow("application version") << QCoreApplication::applicationVersion() << "2.00";
    QTest::newRow("description") << QString::fromUtf8(VersionInfo::kDescription) << "Message encoder/decoder";
}

void TestVersionInfo::carriesVersionInformation()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestVersionInfo::desktopFileNameNamesInstalledEntry()
{
    const QString desktopFileName = QGuiApplication::desktopFileName();
    QVERIFY(!desktopFileName.isEmpty());
    const QString path = QStringLiteral(MURMELOT_DESKTOP_ENTRY_DIR "/") + desktopFileName + QStringLiteral(".desktop");
    QVERIFY2(QFile::exists(path), qPrintable(path));

    QSettings entry(path, QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    QCOMPARE(entry.value(QStringLiteral("Name")).toString(), QCoreApplication::applicationName());
    QCOMPARE(entry.value(QStringLiteral("Icon")).toString(), desktopFileName);
    QCOMPARE(entry.value(QStringLiteral("StartupWMClass")).toString(), QCoreApplication::applicationName());
}

QTEST_GUILESS_MAIN(TestVersionInfo)
#include "tst_versioninfo.moc"
