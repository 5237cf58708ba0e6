#include "translations/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Built into the program by the build (translations/CMakeLists.txt).
const QString kCatalogueFolder = QStringLiteral(":/translations");
const QString kCataloguePrefix = QStringLiteral("murmelot_");
// Qt's own catalogue, for the texts of its dialogs and standard buttons.
const QString kQtCataloguePrefix = QStringLiteral("qtbase_");
// The installed translators carry this name, so that a later call finds and replaces them.
const QString kTranslatorName = QStringLiteral("murmelot_translator");

// "de" of "de", "de-DE", "de_DE.UTF-8" or "sr@latin".
QString languageOf(const QString &entry)
{
    qsizetype end = 0;
    while (end < entry.size() && entry.at(end).isLetter())
        ++end;
    return entry.first(end).toLower();
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// gettext, which the rest of the desktop speaks through, ignores LANGUAGE while messages are in
// the C locale, so that LC_ALL=C gives every program's texts as written, whatever languages the
// session prefers. Qt reads LANGUAGE all the same, so that case is taken care of here.
bool messagesInCLocale()
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty())
            return value == "C" || value == "POSIX" || value.startsWith("C.");
    }
    return true;
}
#endif

QString chooseLanguage(const QStringList &languages)
{
    const QStringList available = Translations::availableLanguages();
    for (const QString &entry : languages) {
        const QString language = languageOf(entry);
        // The texts are written in English, so a user who prefers it to the program's other
        // languages reads them as they are.
        if (language == u"en")
            return {};
        if (available.contains(language))
            return language;
    }
    return {};
}

bool installTranslator(const QString &folder, const QString &fileName)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    translator->setObjectName(kTranslatorName);
    if (translator->load(fileName, folder) && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace

namespace Translations {

QStringList userLanguages()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (messagesInCLocale())
        return {};
#endif
    return QLocale::system().uiLanguages();
}

QStringList availableLanguages()
{
    QStringList languages;
    const QStringList files =
        QDir(kCatalogueFolder).entryList({kCataloguePrefix + QStringLiteral("*.qm")}, QDir::Files);
    for (const QString &file : files)
        languages += file.sliced(kCataloguePrefix.size()).chopped(3);
    return languages;
}

QString install(const QStringList &languages)
{
    QCoreApplication *application = QCoreApplication::instance();
    Q_ASSERT(application);
    qDeleteAll(application->findChildren<QTranslator *>(kTranslatorName, Qt::FindDirectChildrenOnly));

    const QString language = chooseLanguage(languages);
    if (language.isEmpty() || !installTranslator(kCatalogueFolder, kCataloguePrefix + language))
        return {};
    // Qt's catalogue comes from the system, or from the program where it carries its own (on
    // Windows); without it (not every system installs it) only the standard buttons stay English.
    if (!installTranslator(QLibraryInfo::path(QLibraryInfo::TranslationsPath), kQtCataloguePrefix + language))
        installTranslator(kCatalogueFolder, kQtCataloguePrefix + language);
    return language;
}

} // namespace Translations
