/*
 * Runs lupdate once over scratch copies of the catalogues, then checks the refreshed copies, one
 * data row per catalogue. Qt Test calls initTestCase first; it fills the temporary directory from
 * which updated() later reads each copy by its file name. Both tests take the catalogue's path
 * from their row, parse the copy into flat entries and judge those with the small text helpers.
 * Paths and options come in as compile-time macros, their lists separated by '|'.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// One entry of a catalogue.
struct Entry
{
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "obsolete", "vanished", or empty when translated
};

// Sets *error only on failure, so the caller must pass an empty string. After an XML error the
// entries read up to then are still returned; the error, not the list, tells whether the file was
// read whole.
QList<Entry> readCatalogue(const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    QList<Entry> entries;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            // The entry takes the context name read last, as a catalogue names a context before
            // its messages. The source and translation that follow fill this last entry.
            entries.append({context, {}, {}, {}});
        } else if (xml.name() == u"source" && !entries.isEmpty()) {
            entries.last().source = xml.readElementText();
        } else if (xml.name() == u"translation" && !entries.isEmpty()) {
            // The attribute must be fetched first: readElementText moves the reader on to the end
            // tag, where the attributes are gone.
            entries.last().type = xml.attributes().value(QStringLiteral("type")).toString();
            // Plural forms are read as one text.
            entries.last().translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return entries;
}

// The placeholders (%1, %L2) of a text, in order of number.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%L?\\d+"));
    QStringList found;
    // Dropping the L lets "%L1" match "%1", so a translation may differ in number formatting.
    for (const auto &match : placeholder.globalMatch(text))
        found += match.captured().remove(u'L');
    // Sorting lets a translation reorder its placeholders: "%2 of %1" and "%1: %2" both give %1,
    // %2. Repeats stay, so a placeholder used twice must appear twice on both sides.
    std::sort(found.begin(), found.end());
    return found;
}

// How many mnemonics a text marks (&x; && is a plain ampersand).
qsizetype mnemonics(const QString &text)
{
    // "Save && &Quit" loses its "&&" and counts 1. The removal works on a copy because it changes
    // the string in place.
    return QString(text).remove(QStringLiteral("&&")).count(u'&');
}

// Both values go into one arg call, so a "%1" or "%2" inside the source text is not itself
// replaced.
QString describe(const Entry &entry)
{
    return QStringLiteral("%1: \"%2\"").arg(entry.context, entry.source.left(60));
}

} // namespace

// The catalogues are current: lupdate, run over the program's sources into copies of them just
// as the update of the catalogues runs it, leaves every text translated, with none missing and
// none left over from texts the sources no longer have. Each translation keeps its source's
// placeholders and mnemonics.
class CatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTextIsTranslated_data() { catalogues(); }
    void everyTextIsTranslated();
    void translationsKeepPlaceholdersAndMnemonics_data() { catalogues(); }
    void translationsKeepPlaceholdersAndMnemonics();

private:
    void catalogues();
    QList<Entry> updated(const QString &catalogue);

    QTemporaryDir m_scratch;
};

// Supplies the rows for both tests, each named after the bare file name and carrying the full
// path.
void CatalogueTest::catalogues()
{
    QTest::addColumn<QString>("catalogue");
    const QStringList catalogues = QStringLiteral(MURMELOT_CATALOGUES).split(u'|');
    for (const QString &catalogue : catalogues)
        QTest::newRow(qPrintable(QFileInfo(catalogue).fileName())) << catalogue;
}

void CatalogueTest::initTestCase()
{
    QVERIFY(m_scratch.isValid());
    // Without SkipEmptyParts an empty option list would pass lupdate one empty argument.
    QStringList arguments = QStringLiteral(MURMELOT_LUPDATE_OPTIONS).split(u'|', Qt::SkipEmptyParts);
    // "@" makes lupdate read the source names from a list file. What follows -ts is taken as
    // catalogues to update, so the copies must be appended after it.
    arguments << QStringLiteral("@" MURMELOT_LUPDATE_SOURCES) << QStringLiteral("-ts");
    const QStringList catalogues = QStringLiteral(MURMELOT_CATALOGUES).split(u'|');
    for (const QString &catalogue : catalogues) {
        const QString copy = m_scratch.filePath(QFileInfo(catalogue).fileName());
        QVERIFY2(QFile::copy(catalogue, copy), qPrintable(catalogue));
        // A copy inherits the permissions of its original; from a read-only source tree lupdate
        // could not write to it.
        QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
        arguments << copy;
    }
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(MURMELOT_LUPDATE), arguments);
    QVERIFY2(lupdate.waitForFinished(120000), qPrintable(lupdate.errorString()));
    const QString output = QString::fromLocal8Bit(lupdate.readAll());
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, qPrintable(output));
}

// Returns an empty list on a read error, even if some entries were parsed, so that the callers'
// check for emptiness fails the test.
QList<Entry> CatalogueTest::updated(const QString &catalogue)
{
    QString error;
    const QList<Entry> entries = readCatalogue(m_scratch.filePath(QFileInfo(catalogue).fileName()), &error);
    if (!error.isEmpty())
        qWarning("%s: %s", qPrintable(catalogue), qPrintable(error));
    return error.isEmpty() ? entries : QList<Entry>();
}

void CatalogueTest::everyTextIsTranslated()
{
    QFETCH(QString, catalogue);
    const QList<Entry> entries = updated(catalogue);
    QVERIFY(!entries.isEmpty());

    QStringList unfinished;
    QStringList leftOver;
    for (const Entry &entry : entries) {
        // These are sorted out first because they too have a non-empty type and would otherwise
        // count as unfinished.
        if (entry.type == u"obsolete" || entry.type == u"vanished")
            leftOver += describe(entry);
        else if (!entry.type.isEmpty() || entry.translation.isEmpty())
            unfinished += describe(entry);
    }
    const QString advice =
        QStringLiteral(
            "\n  Update the catalogues (cmake --build BUILD_DIR --target update_translations), translate the "
            "new texts in %1 and delete the entries marked vanished.")
            .arg(catalogue);
    QVERIFY2(unfinished.isEmpty(),
             qPrintable(QStringLiteral("%1 text(s) without a translation:\n  ").arg(unfinished.size())
                        + unfinished.join(u"\n  ") + advice));
    QVERIFY2(leftOver.isEmpty(),
             qPrintable(QStringLiteral("%1 translation(s) of texts the program no longer has:\n  ").arg(leftOver.size())
                        + leftOver.join(u"\n  ") + advice));
}

void CatalogueTest::translationsKeepPlaceholdersAndMnemonics()
{
    QFETCH(QString, catalogue);
    const QList<Entry> entries = updated(catalogue);
    QVERIFY(!entries.isEmpty());

    for (const Entry &entry : entries) {
        // everyTextIsTranslated already reports entries with no translation; comparing them here
        // would only add misleading messages.
        if (entry.translation.isEmpty())
            continue;
        QVERIFY2(placeholders(entry.translation) == placeholders(entry.source),
                 qPrintable(describe(entry) + QStringLiteral(" loses or adds a placeholder")));
        QVERIFY2(mnemonics(entry.translation) == mnemonics(entry.source),
                 qPrintable(describe(entry) + QStringLiteral(" loses or adds a mnemonic (&)")));
    }
}

QTEST_GUILESS_MAIN(CatalogueTest)
#include "catalogue_test.moc"
