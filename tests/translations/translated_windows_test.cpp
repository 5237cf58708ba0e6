/*
 * Checks the texts that the windows show in English, German and French against tables written out
 * here. Each test slot runs once per row of languages(): start() installs that row's catalogues,
 * builds Form1 and ends its intro, the slot then opens further windows through the menus, and
 * cleanup() takes down the window and the catalogues. Two slots compare texts with the table, one
 * measures whether texts fit their controls, and one looks for missing or repeated mnemonics.
 * Failed checks in the helpers return from the helper alone, so the slots ask
 * QTest::currentTestFailed() before going on.
 */
#include "tests/ui/dialoganswer.h"
#include "tests/ui/intro.h"
#include "tests/ui/menu.h"
#include "tests/ui/textfit.h"
#include "translations/translations.h"
#include "ui/help/form4.h"
#include "ui/log/form2.h"
#include "ui/main/form1.h"
#include "ui/textfile/form3.h"
#include "ui/toolkit/largetextbox.h"
#include "ui/toolkit/textbox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// What the windows show in one language.
struct Texts
{
    QStringList languages; // as the user's environment lists them
    QString installed;     // the language Translations::install() reports
    QString mainCaption;
    QString encode;
    QString decode;
    QString typePrompt;
    QString result;
    QStringList menuTitles;
    QStringList menuItems; // the first item of each menu
    QString logCaption;
    QString back;
    QString textFileCaption;
    QString textFileBack;
    QStringList textFileItems;
    QString nothingToEncode;
    QString cancel; // Qt's own text, from its catalogue
    QString helpCaption;
    QString helpFirstSentence;
};

// The initialisers follow the order of the fields in Texts. Most fields are plain strings, so two
// swapped entries still compile and show up as a failed comparison.
const Texts kEnglish = {
    {QStringLiteral("C")},
    QString(),
    QStringLiteral("The Murmelot(Normal Encode/Decode)"),
    QStringLiteral("Encode"),
    QStringLiteral("Decode"),
    QStringLiteral("Type the message you want to encode/decode here"),
    QStringLiteral("This Is Where the New Sentence Will Be"),
    {QStringLiteral("&File"), QStringLiteral("&Tools"), QStringLiteral("&View"), QStringLiteral("&Help")},
    {QStringLiteral("E&xit"), QStringLiteral("&Encode .txt Files"), QStringLiteral("&Message Log"),
     QStringLiteral("&How to use Murmelot")},
    QStringLiteral("Encoded/Decoded Messages"),
    QStringLiteral("Back to Murmelot"),
    QStringLiteral("Text File Murmelot"),
    QStringLiteral("Back to Normal Messages"),
    {QStringLiteral("&Load"), QStringLiteral("&Save")},
    QStringLiteral("You don't have any text to encode."),
    QStringLiteral("Cancel"),
    QStringLiteral("Murmelot Help"),
    QStringLiteral("The Murmelot is very easy to use."),
};

// The environment lists the regional name first, "de-DE", then "de"; install() is expected to
// report "de".
const Texts kGerman = {
    {QStringLiteral("de-DE"), QStringLiteral("de")},
    QStringLiteral("de"),
    QStringLiteral("The Murmelot (Nachrichten kodieren/dekodieren)"),
    QStringLiteral("Kodieren"),
    QStringLiteral("Dekodieren"),
    QStringLiteral("Gib hier die Nachricht ein, die du kodieren/dekodieren willst"),
    QStringLiteral("Hier erscheint der neue Satz"),
    {QStringLiteral("&Datei"), QStringLiteral("E&xtras"), QStringLiteral("&Ansicht"), QStringLiteral("&Hilfe")},
    {QStringLiteral("&Beenden"), QStringLiteral(".txt-Dateien &kodieren"), QStringLiteral("&Nachrichtenprotokoll"),
     QStringLiteral("&So benutzt du Murmelot")},
    QStringLiteral("Kodierte/dekodierte Nachrichten"),
    QStringLiteral("Zurück zu Murmelot"),
    QStringLiteral("Murmelot für Textdateien"),
    QStringLiteral("Zurück zu den Nachrichten"),
    {QStringLiteral("&Laden"), QStringLiteral("&Speichern")},
    QStringLiteral("Du hast keinen Text zum Kodieren."),
    QStringLiteral("Abbrechen"),
    QStringLiteral("Murmelot-Hilfe"),
    QStringLiteral("The Murmelot ist ganz einfach zu bedienen."),
};

// The second menu title and the rest differ from German in their mnemonic letters too: the
// ampersands are part of the compared texts.
const Texts kFrench = {
    {QStringLiteral("fr-FR"), QStringLiteral("fr")},
    QStringLiteral("fr"),
    QStringLiteral("The Murmelot (encoder/décoder des messages)"),
    QStringLiteral("Encoder"),
    QStringLiteral("Décoder"),
    QStringLiteral("Tape ici le message que tu veux encoder/décoder"),
    QStringLiteral("La nouvelle phrase apparaîtra ici"),
    {QStringLiteral("&Fichier"), QStringLiteral("&Outils"), QStringLiteral("&Affichage"), QStringLiteral("A&ide")},
    {QStringLiteral("&Quitter"), QStringLiteral("&Encoder des fichiers .txt"), QStringLiteral("&Journal des messages"),
     QStringLiteral("&Comment utiliser Murmelot")},
    QStringLiteral("Messages encodés/décodés"),
    QStringLiteral("Retour à Murmelot"),
    QStringLiteral("Murmelot pour fichiers texte"),
    QStringLiteral("Retour aux messages"),
    {QStringLiteral("&Charger"), QStringLiteral("&Enregistrer")},
    QStringLiteral("Tu n'as aucun texte à encoder."),
    QStringLiteral("Annuler"),
    QStringLiteral("Aide de Murmelot"),
    QStringLiteral("The Murmelot est très simple à utiliser."),
};

// Runs parallel to menuTitles, kFirstItems and menuItems: index 0 pairs "mnuFile" with
// "mnuExitItem". A menu added or moved must be changed in these arrays, in the tables above and in
// the loop that counts to 4.
const char *const kMenus[] = {"mnuFile", "mnuTools", "mnuView", "mnuHelp"};
const char *const kFirstItems[] = {"mnuExitItem", "mnuTxtItem", "mnuMessageItem", "mnuHowItem"};

// Gives the first top-level widget of the given class, hidden ones included, or null when there is
// none. Callers test the result before using it.
template <typename Window>
Window *topLevel()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *found = qobject_cast<Window *>(window))
            return found;
    }
    return nullptr;
}

// Cuts after the first full stop and keeps it: in "Ab. Cd." the stop is at 2, so first(3) gives
// "Ab.". With no stop, indexOf() gives -1 and the result is empty, which makes the comparison fail
// rather than the cut.
QString firstSentence(const QString &text)
{
    return text.first(text.indexOf(u'.') + 1);
}

} // namespace

// Lets Texts travel in a QVariant, which QTest::addColumn and QFETCH need. The macro specialises a
// Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Texts)

// The windows in each language the program has, with the catalogues installed as the program
// installs them at start, and in the C locale exactly as written.
class TranslatedWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    // Qt Test finds the rows of a slot by its name with _data added, so each slot needs its own
    // function even though they share one table.
    void mainWindowAndMenus_data() { languages(); }
    void mainWindowAndMenus();
    void textFileWindowAndDialogs_data() { languages(); }
    void textFileWindowAndDialogs();
    void textsFitTheirControls_data() { languages(); }
    void textsFitTheirControls();
    void mnemonicsAreUniqueInEachMenu_data() { languages(); }
    void mnemonicsAreUniqueInEachMenu();

private:
    static void languages();
    // Installs the catalogues of the row's language, then starts the main window and ends its intro.
    void start(const Texts &texts);
    // Needs the main window from start(), because it opens the others through that window's menus.
    void showEveryWindow();

    std::unique_ptr<Form1> m_form1;
};

void TranslatedWindowsTest::languages()
{
    // The column name must match the variable in QFETCH(Texts, texts), and the row name becomes
    // part of the screenshot file names.
    QTest::addColumn<Texts>("texts");
    QTest::newRow("C") << kEnglish;
    QTest::newRow("de") << kGerman;
    QTest::newRow("fr") << kFrench;
}

void TranslatedWindowsTest::start(const Texts &texts)
{
    // The catalogues go in before Form1 is built, so that texts looked up during its construction
    // are already translated.
    QCOMPARE(Translations::install(texts.languages), texts.installed);
    m_form1 = std::make_unique<Form1>();
    m_form1->show();
    // A failed check here returns from start() and not from the calling slot.
    QVERIFY(QTest::qWaitForWindowExposed(m_form1.get()));
    QVERIFY(endIntro(*m_form1));
}

void TranslatedWindowsTest::cleanup()
{
    // Qt Test calls this after each row, a failed one too. The window goes before the catalogues
    // change, so no row sees the window of the one before.
    m_form1.reset();
    Translations::install({});
}

void TranslatedWindowsTest::mainWindowAndMenus()
{
    QFETCH(Texts, texts);
    start(texts);
    // Without this the slot would go on with a window that is absent or still in its intro.
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(m_form1->windowTitle(), texts.mainCaption);
    QCOMPARE(m_form1->findChild<QPushButton *>("E")->text(), texts.encode);
    QCOMPARE(m_form1->findChild<QPushButton *>("D")->text(), texts.decode);
    QCOMPARE(m_form1->findChild<QLabel *>("Label1")->text(), texts.typePrompt);
    QCOMPARE(m_form1->findChild<TextBox *>("Text1")->text(), texts.result);
    // The objects are looked up by object name, which stays the same in every language, while the
    // titles and item texts come from the row.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(m_form1->findChild<QMenu *>(kMenus[i])->title(), texts.menuTitles.at(i));
        QCOMPARE(m_form1->findChild<QAction *>(kFirstItems[i])->text(), texts.menuItems.at(i));
    }

    chooseMenuItem(m_form1.get(), "mnuView", "mnuMessageItem");
    auto *form2 = topLevel<Form2>();
    QVERIFY(form2);
    // Polls while events are processed, so the window may appear a little after the menu choice.
    QTRY_VERIFY(form2->isVisible());
    QCOMPARE(form2->windowTitle(), texts.logCaption);
    QCOMPARE(form2->findChild<QPushButton *>("Command1")->text(), texts.back);

    chooseMenuItem(m_form1.get(), "mnuHelp", "mnuHowItem");
    // Form4 is looked up as a child of the main window, unlike Form2 and Form3, which are searched
    // among the top-level widgets.
    auto *form4 = m_form1->findChild<Form4 *>();
    QVERIFY(form4);
    QTRY_VERIFY(form4->isVisible());
    QCOMPARE(form4->windowTitle(), texts.helpCaption);
    QCOMPARE(firstSentence(form4->findChild<TextBox *>("Text1")->text()), texts.helpFirstSentence);
}

void TranslatedWindowsTest::textFileWindowAndDialogs()
{
    QFETCH(Texts, texts);
    start(texts);
    if (QTest::currentTestFailed())
        return;

    chooseMenuItem(m_form1.get(), "mnuTools", "mnuTxtItem");
    auto *form3 = topLevel<Form3>();
    QVERIFY(form3);
    QTRY_VERIFY(form3->isVisible());
    QCOMPARE(form3->windowTitle(), texts.textFileCaption);
    QCOMPARE(form3->findChild<QMenu *>("mnuFile")->title(), texts.menuTitles.at(0));
    QCOMPARE(form3->findChild<QAction *>("mnuLoadItem")->text(), texts.textFileItems.at(0));
    QCOMPARE(form3->findChild<QAction *>("mnuSaveItem")->text(), texts.textFileItems.at(1));
    QCOMPARE(form3->findChild<QPushButton *>("Command3")->text(), texts.textFileBack);

    // Declared outside the answer because the dialog may be gone once the click returns; its texts
    // are copied while it is open and compared afterwards.
    QString caption;
    QString message;
    // Has to exist before the click below: the click waits inside the modal dialog, and the timer
    // of this object is what answers it there.
    const DialogAnswer<QMessageBox> box([&](QMessageBox *shown) {
        caption = shown->windowTitle();
        message = shown->text();
        shown->button(QMessageBox::Ok)->click();
    });
    // No file has been loaded, so the text window has nothing to encode and says so in a message
    // box.
    QTest::mouseClick(form3->findChild<QPushButton *>("Command1"), Qt::LeftButton);
    QTRY_VERIFY(box.answered());
    QCOMPARE(caption, QStringLiteral("The Murmelot")); // a name, in every language
    QCOMPARE(message, texts.nothingToEncode);

    QString cancel;
    const DialogAnswer<QInputDialog> prompt([&](QInputDialog *shown) {
        // If the dialog has no button box, cancel stays empty and the comparison below fails.
        if (auto *buttons = shown->findChild<QDialogButtonBox *>())
            cancel = buttons->button(QDialogButtonBox::Cancel)->text();
        // Escape rejects the prompt, so the test goes no further into saving than its first
        // question.
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    // Takes form3 and not the main window: both have a menu called "mnuFile".
    chooseMenuItem(form3, "mnuFile", "mnuSaveItem");
    QTRY_VERIFY(prompt.answered());
    QCOMPARE(cancel, texts.cancel);
}

// Translated texts are often longer than the English: each must still show whole at the
// design size. With MURMELOT_SCREENSHOTS set to a folder, every window is saved there too.
void TranslatedWindowsTest::textsFitTheirControls()
{
    QFETCH(Texts, texts);
    start(texts);
    showEveryWindow();
    if (QTest::currentTestFailed())
        return;

    // Empty when the variable is unset, and then no picture is saved.
    const QString screenshots = qEnvironmentVariable("MURMELOT_SCREENSHOTS");
    // Row "de" and window "Form2" give "de-Form2.png". A failed save is recorded against the test,
    // but the check returns from this lambda alone and the loop goes on.
    const auto save = [&](QWidget *window, const QString &name) {
        const QString file = QStringLiteral("%1-%2.png").arg(QTest::currentDataTag(), name);
        QVERIFY(window->grab().save(QDir(screenshots).filePath(file)));
    };
    QStringList overflows;
    int checked = 0;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // The list of top-level widgets also holds others, such as menus; the windows under test
        // have names that start with "Form".
        if (!window->isVisible() || !window->objectName().startsWith(u"Form"))
            continue;
        const auto controls = window->findChildren<QWidget *>();
        for (const QWidget *control : controls) {
            const auto *label = qobject_cast<const QLabel *>(control);
            // Lets through labels that have text and push buttons. A label without text is left
            // out and is not counted in checked either.
            if (!(label && !label->text().isEmpty()) && !qobject_cast<const QPushButton *>(control))
                continue; // pictures and other controls
            // An empty answer means the text fits. Overflows are collected rather than failing at
            // once, so one run names them all.
            if (const QString overflow = textOverflow(control); !overflow.isEmpty())
                overflows += window->objectName() + QStringLiteral(": ") + overflow;
            // Counted so that the test cannot pass by finding no controls to measure.
            ++checked;
        }
        if (auto *bar = window->findChild<QMenuBar *>(); bar && bar->isVisible()) {
            const auto menus = bar->actions();
            for (QAction *menu : menus) {
                const QRect title = bar->actionGeometry(menu);
                // A title with an empty rectangle and one that reaches outside the bar both count
                // as having no room.
                if (title.isEmpty() || !bar->rect().contains(title))
                    overflows += window->objectName() + QStringLiteral(": no room for the menu ") + menu->text();
            }
        }
        if (!screenshots.isEmpty()) {
            save(window, window->objectName());
            // The wait notice shows only while the text area is hidden.
            if (auto *text = window->findChild<LargeTextBox *>("txtFile")) {
                // grab() paints the window at the moment of the call, so hiding the text area,
                // saving and showing it again needs no wait between the steps.
                text->hide();
                save(window, window->objectName() + QStringLiteral("-wait"));
                text->show();
            }
        }
    }
    QVERIFY2(overflows.isEmpty(), qPrintable(overflows.join(u'\n')));
    // Encode, Decode and the two prompts of the main window, the log's two labels and button,
    // the text-file window's wait notice and three buttons.
    QCOMPARE(checked, 11);
}

void TranslatedWindowsTest::mnemonicsAreUniqueInEachMenu()
{
    QFETCH(Texts, texts);
    start(texts);
    showEveryWindow();
    if (QTest::currentTestFailed())
        return;

    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // Unlike the fitting test, this one does not ask whether the window is visible.
        if (!window->objectName().startsWith(u"Form"))
            continue;
        // Menu bars and menus are checked alike: both are widgets whose actions() carry the texts,
        // so the titles in a bar are compared with each other just as the items of a menu are.
        QList<QWidget *> menus;
        for (QMenuBar *bar : window->findChildren<QMenuBar *>())
            menus += bar;
        for (QMenu *menu : window->findChildren<QMenu *>())
            menus += menu;
        for (QWidget *menu : menus) {
            // Starts afresh for each menu, since a letter has to be unique among its neighbours
            // and may return in another menu. In the French bar "&Affichage" takes Alt+A, so
            // "A&ide" uses Alt+I; "&Aide" would fail here.
            QList<QKeySequence> seen;
            for (const QAction *item : menu->actions()) {
                // Every menu and item has a mnemonic in English; a translation must keep one.
                const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
                // An action without an ampersand gives an empty sequence and fails, and so would a
                // separator, which has no text.
                QVERIFY2(!mnemonic.isEmpty(),
                         qPrintable(QStringLiteral("no mnemonic in ") + item->text() + QStringLiteral(" of ")
                                    + menu->objectName()));
                QVERIFY2(!seen.contains(mnemonic),
                         qPrintable(QStringLiteral("mnemonic of ") + item->text() + QStringLiteral(" used twice in ")
                                    + menu->objectName()));
                seen += mnemonic;
            }
        }
    }
}

// Chooses the three menu items first and waits afterwards. A window that does not appear fails the
// check here and returns to the caller, which has to look at currentTestFailed().
void TranslatedWindowsTest::showEveryWindow()
{
    chooseMenuItem(m_form1.get(), "mnuView", "mnuMessageItem");
    chooseMenuItem(m_form1.get(), "mnuTools", "mnuTxtItem");
    chooseMenuItem(m_form1.get(), "mnuHelp", "mnuHowItem");
    // The window is looked up again at each poll and tested for null first, because it may not
    // exist yet when polling begins.
    QTRY_VERIFY(topLevel<Form2>() && topLevel<Form2>()->isVisible());
    QTRY_VERIFY(topLevel<Form3>() && topLevel<Form3>()->isVisible());
    QTRY_VERIFY(m_form1->findChild<Form4 *>() && m_form1->findChild<Form4 *>()->isVisible());
}

// Widgets need a QApplication, which this macro creates before it runs the slots.
QTEST_MAIN(TranslatedWindowsTest)
#include "translated_windows_test.moc"
