// Starts as the program does, installs the catalogues its environment asks for, and prints
// three lines: the language installed (empty for English), a text of the program and a text of
// Qt's own catalogue, both as the user would see them. Run by language_choice_test.

#include "translations/translations.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString language = Translations::install();
    const QString lines = language + u'\n' + QCoreApplication::translate("Captions", "Encode") + u'\n'
        + QCoreApplication::translate("QPlatformTheme", "Cancel") + u'\n';
    const QByteArray utf8 = lines.toUtf8();
    return std::fwrite(utf8.constData(), 1, utf8.size(), stdout) == std::size_t(utf8.size()) ? 0 : 1;
}
