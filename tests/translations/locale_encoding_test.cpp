#include "cipher/messagecodec.h"
#include "cipher/textcodec.h"
#include "translations/translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>

#include <clocale>
#include <cwctype>

namespace {

// Letters whose upper case differs between locales (the Turkish dotted and dotless i), letters
// beyond A to Z, quotation marks, digits and a line break.
const QString kMessage = QStringLiteral("Quiz: \"Is it İstanbul or ıstanbul?\" Straße, déjà vu, ÆØÅ, 123\r\nzebra");

} // namespace

// The cipher does not notice the language: a message encodes to the same text whatever locale
// the program runs in and whichever catalogue it has installed.
class LocaleEncodingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void encodingIsTheSameInEveryLocale_data();
    void encodingIsTheSameInEveryLocale();

private:
    QString m_message;
    QString m_text;
    QString m_decodedMessage;
    QString m_decodedText;
};

void LocaleEncodingTest::initTestCase()
{
    QVERIFY(std::setlocale(LC_ALL, "C"));
    m_message = MessageCodec::encodeMessage(kMessage);
    m_text = TextCodec::encodeText(kMessage);
    m_decodedMessage = MessageCodec::decodeMessage(m_message);
    m_decodedText = TextCodec::decodeText(m_text);
}

void LocaleEncodingTest::cleanup()
{
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    Translations::install({});
}

void LocaleEncodingTest::encodingIsTheSameInEveryLocale_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"C", "de_DE", "fr_FR", "tr_TR"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void LocaleEncodingTest::encodingIsTheSameInEveryLocale()
{
    QFETCH(QString, locale);

    const QByteArray cLocale = locale == u"C" ? QByteArrayLiteral("C.UTF-8") : locale.toLatin1() + ".UTF-8";
    QVERIFY2(std::setlocale(LC_ALL, cLocale.constData()),
             qPrintable(QStringLiteral("the C library has no locale ") + QString::fromLatin1(cLocale)
                        + QStringLiteral("; tools/deps.sh test generates it")));
    QLocale::setDefault(QLocale(locale));
    Translations::install({locale});
    if (locale == u"tr_TR") {
        // The locale is truly in effect: both libraries upper-case i to a dotted capital I.
        QCOMPARE(QLocale().toUpper(QStringLiteral("i")), QStringLiteral("İ"));
        QCOMPARE(std::towupper(L'i'), wint_t(L'İ'));
    }

    QCOMPARE(MessageCodec::encodeMessage(kMessage), m_message);
    QCOMPARE(TextCodec::encodeText(kMessage), m_text);
    QCOMPARE(MessageCodec::decodeMessage(m_message), m_decodedMessage);
    QCOMPARE(TextCodec::decodeText(m_text), m_decodedText);
}

QTEST_GUILESS_MAIN(LocaleEncodingTest)
#include "locale_encoding_test.moc"
