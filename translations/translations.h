#pragma once

#include <QString>
#include <QStringList>

// The program's texts in the user's language. The texts are written in English; catalogues for
// other languages are built into the program, and Qt's own catalogue comes along for the texts
// of its standard dialogs and buttons.
namespace Translations {

// The languages the user's environment asks for, most preferred first, in the form of
// QLocale::uiLanguages() ("de-DE", "fr"). On Linux they come from LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG, read as gettext reads them.
QStringList userLanguages();

// Installs on the application, once it exists, the catalogues of the first language in
// `languages` that the program has; an English entry, before any other the program has, keeps
// the texts as they are written. Catalogues installed by an earlier call are removed first.
// Returns the language installed ("de", "fr"), or an empty string when the program speaks English.
QString install(const QStringList &languages = userLanguages());

// The languages the program has catalogues for, English excluded.
QStringList availableLanguages();

} // namespace Translations
