/*
 * Checks the list of built-in languages, then the language a newly started probe process picks
 * under a given environment. Each data row pairs environment variables with the expected language
 * code, where an empty code means the untranslated English texts. The test runs the probe to its
 * end, splits its output into lines and compares the reported language and two sample texts with a
 * table.
 */
#include "translations/translations.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

// The program picks its language from the environment as other Linux programs do: LANGUAGE
// lists the languages in order of preference, else LC_ALL, LC_MESSAGES or LANG (the first one
// set) names the user's locale; in the C locale LANGUAGE is ignored. Each case starts a probe
// that installs the catalogues as the program does, in exactly the given environment.
class LanguageChoiceTest : public QObject
{
    Q_OBJECT

private slots:
    void catalogueOfEveryLanguageIsBuiltIn();
    void languageFromEnvironment_data();
    void languageFromEnvironment();
};

void LanguageChoiceTest::catalogueOfEveryLanguageIsBuiltIn()
{
    // The order counts too. A further language needs an entry here and one in the table of texts
    // in languageFromEnvironment.
    QCOMPARE(Translations::availableLanguages(), QStringList({QStringLiteral("de"), QStringLiteral("fr")}));
}

void LanguageChoiceTest::languageFromEnvironment_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("language");

    QTest::newRow("nothing set") << QStringList{} << "";
    QTest::newRow("C") << QStringList{"LANG=C"} << "";
    QTest::newRow("C.UTF-8") << QStringList{"LANG=C.UTF-8"} << "";
    QTest::newRow("POSIX") << QStringList{"LANG=POSIX"} << "";
    QTest::newRow("English") << QStringList{"LANG=en_US.UTF-8"} << "";
    QTest::newRow("German") << QStringList{"LANG=de_DE.UTF-8"} << "de";
    QTest::newRow("Austrian German") << QStringList{"LANG=de_AT.UTF-8"} << "de";
    QTest::newRow("French") << QStringList{"LANG=fr_FR.UTF-8"} << "fr";
    QTest::newRow("Canadian French") << QStringList{"LANG=fr_CA.UTF-8"} << "fr";
    QTest::newRow("unsupported language") << QStringList{"LANG=ja_JP.UTF-8"} << "";
    QTest::newRow("LC_MESSAGES before LANG") << QStringList{"LC_MESSAGES=fr_FR.UTF-8", "LANG=de_DE.UTF-8"} << "fr";
    QTest::newRow("LC_ALL before LC_MESSAGES")
        << QStringList{"LC_ALL=de_DE.UTF-8", "LC_MESSAGES=fr_FR.UTF-8", "LANG=en_US.UTF-8"} << "de";
    QTest::newRow("LC_ALL=C before LANG") << QStringList{"LC_ALL=C", "LANG=de_DE.UTF-8"} << "";
    QTest::newRow("other categories do not count") << QStringList{"LC_TIME=de_DE.UTF-8", "LANG=en_US.UTF-8"} << "";
    QTest::newRow("LANGUAGE before LANG") << QStringList{"LANGUAGE=de:fr", "LANG=fr_FR.UTF-8"} << "de";
    QTest::newRow("LANGUAGE in its order") << QStringList{"LANGUAGE=fr:de", "LANG=de_DE.UTF-8"} << "fr";
    QTest::newRow("LANGUAGE with regions") << QStringList{"LANGUAGE=fr_BE:de_CH", "LANG=en_GB.UTF-8"} << "fr";
    QTest::newRow("LANGUAGE skips what the program lacks")
        << QStringList{"LANGUAGE=ja:xx:de", "LANG=en_US.UTF-8"} << "de";
    // English ends the search although it has no catalogue: the German that follows, and the
    // German LANG, must not be taken.
    QTest::newRow("LANGUAGE prefers English") << QStringList{"LANGUAGE=en_GB:de", "LANG=de_DE.UTF-8"} << "";
    // Once LANGUAGE is in force, LANG is no fallback: the result is English, not German.
    QTest::newRow("LANGUAGE of nothing but unsupported ones")
        << QStringList{"LANGUAGE=ja:pt", "LANG=de_DE.UTF-8"} << "";
    QTest::newRow("LANGUAGE ignored in C") << QStringList{"LANGUAGE=de", "LANG=C"} << "";
    QTest::newRow("LANGUAGE ignored in C.UTF-8") << QStringList{"LANGUAGE=fr", "LANG=C.UTF-8"} << "";
    QTest::newRow("LANGUAGE ignored under LC_ALL=C")
        << QStringList{"LANGUAGE=de", "LC_ALL=C", "LANG=fr_FR.UTF-8"} << "";
    QTest::newRow("LANGUAGE ignored with no locale") << QStringList{"LANGUAGE=de"} << "";
}

void LanguageChoiceTest::languageFromEnvironment()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, language);

    QProcess probe;
    // The list replaces the inherited environment instead of adding to it; otherwise a LANG or
    // LANGUAGE of the session running the tests could decide the outcome.
    probe.setEnvironment(environment);
    probe.start(QStringLiteral(MURMELOT_LANGUAGE_PROBE), {});
    QVERIFY2(probe.waitForFinished(30000), qPrintable(probe.errorString()));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n');
    // Three lines, each ended by a newline, split into four pieces, the last one empty. Checking
    // the count first also keeps the at(0) below within range.
    QCOMPARE(lines.size(), 4);

    // The null key also serves rows whose language is "", since null and empty strings compare
    // equal in Qt. A language not listed here would yield an empty list and fail the comparison.
    const QHash<QString, QStringList> shown = {
        {QString(), {QStringLiteral("Encode"), QStringLiteral("Cancel")}},
        {QStringLiteral("de"), {QStringLiteral("Kodieren"), QStringLiteral("Abbrechen")}},
        {QStringLiteral("fr"), {QStringLiteral("Encoder"), QStringLiteral("Annuler")}},
    };
    QCOMPARE(lines.at(0), language);
    // Comparing the texts as well shows that the chosen catalogue really translates, not merely
    // that its code was reported.
    QCOMPARE(lines.mid(1, 2), shown.value(language));
}

QTEST_GUILESS_MAIN(LanguageChoiceTest)
#include "language_choice_test.moc"
