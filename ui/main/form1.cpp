#include "ui/main/form1.h"

#include "cipher/messagecodec.h"
#include "ui/captions.h"
#include "ui/help/form4.h"
#include "ui/log/form2.h"
#include "ui/textfile/form3.h"
#include "ui/toolkit/announcer.h"
#include "ui/toolkit/commandbutton.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/picturebox.h"
#include "ui/toolkit/textbox.h"
#include "ui/toolkit/twips.h"
#include "ui/toolkit/window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <initializer_list>
#include <utility>

namespace {

const QString kBackground = QStringLiteral(":/assets/background.gif");

// Timer1 ends the intro; Timer2 to Timer10 switch the frames, each at its own period, so
// from two seconds on several frames show at once.
constexpr std::array<int, 10> kTimerIntervals = {5000, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800};

// The prompts are two lines in boxes 25 and 33 pixels high; the sans-serif fonts at hand
// need a slightly smaller size than 8.25 pt for both lines to fit.
constexpr qreal kPromptPoints = 7.5;

// The browser page: installed in share/murmelot beside the program's bin folder, or, in a build
// folder, beside the program itself. Empty when there is none.
QString webPageFile()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    for (const QString &name : {QStringLiteral("../share/murmelot/murmelot.html"), QStringLiteral("murmelot.html")}) {
        const QFileInfo page(programFolder.filePath(name));
        if (page.isFile())
            return page.absoluteFilePath();
    }
    return {};
}

} // namespace

Form1::Form1(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName("Form1");
    setWindowTitle(tr("The Murmelot(Normal Encode/Decode)"));
    setWindowIcon(Window::programIcon());
    Window::setTitleBarButtons(this, Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    createControls();
    createMenus();

    Text1->setText(tr("This Is Where the New Sentence Will Be"));
    Image11->hide();
    m_form4 = new Form4(this);
    m_form2 = std::make_unique<Form2>(this);
    Window::createUnshown(m_form2.get());

    createIntro();
}

Form1::~Form1() = default;

void Form1::openTextFiles(const QStringList &fileNames)
{
    m_textFilesToOpen = fileNames;
}

void Form1::createControls()
{
    QWidget *client = Window::createClientArea(this);

    // Created first, the background lies under every other control.
    Image11 = Controls::place(new PictureBox(kBackground, client), "Image11", 0, 0, 3720, 3240);
    Image11->setScaledContents(true);
    Image11->setAccessibleName(tr("Background picture"));

    E = Controls::place(new CommandButton(Captions::encode(), client), "E", 360, 240, 1215, 495);
    D = Controls::place(new CommandButton(Captions::decode(), client), "D", 2040, 240, 1215, 495);
    Label1 = Controls::place(Controls::centredLabel(tr("Type the message you want to encode/decode here"), client),
                             "Label1", 1080, 960, 2175, 375);
    sentence = Controls::place(new TextBox(client), "sentence", 360, 1440, 2895, 495);
    Label2 = Controls::place(
        Controls::centredLabel(tr("Copy the new message from here and paste it where you want it."), client), "Label2",
        840, 2040, 2775, 495);
    Text1 = Controls::place(new TextBox(client), "Text1", 360, 2520, 2895, 495);
    sentence->setAccessibleName(tr("Message to encode or decode"));
    Text1->setAccessibleName(tr("Result"));
    // The focus stays on the button pressed, so a screen reader is told the result this way.
    m_resultAnnouncer = new Announcer(client);

    for (QLabel *label : {Label1, Label2}) {
        label->setFont(Window::sansSerifFont(kPromptPoints, true));
        Controls::setTextColour(label, Qt::black);
    }
    for (QWidget *control : std::initializer_list<QWidget *>{E, D, Label1, sentence, Label2, Text1})
        control->hide();

    setTabOrder(sentence, E);
    setTabOrder(E, D);
    setTabOrder(D, Text1);

    connect(E, &QPushButton::clicked, this, &Form1::encode);
    connect(D, &QPushButton::clicked, this, &Form1::decode);
}

void Form1::createMenus()
{
    mnuFile = Controls::addMenu(menuBar(), "mnuFile", Captions::fileMenu());
    mnuExitItem = Controls::addItem(mnuFile, "mnuExitItem", tr("E&xit"));
    mnuTools = Controls::addMenu(menuBar(), "mnuTools", tr("&Tools"));
    mnuTxtItem = Controls::addItem(mnuTools, "mnuTxtItem", tr("&Encode .txt Files"));
    mnuView = Controls::addMenu(menuBar(), "mnuView", tr("&View"));
    mnuMessageItem = Controls::addItem(mnuView, "mnuMessageItem", tr("&Message Log"));
    mnuMessageItem->setShortcut(Qt::CTRL | Qt::Key_M);
    mnuHelp = Controls::addMenu(menuBar(), "mnuHelp", tr("&Help"));
    mnuHowItem = Controls::addItem(mnuHelp, "mnuHowItem", tr("&How to use Murmelot"));
    mnuWebItem = Controls::addItem(mnuHelp, "mnuWebItem", tr("Murmelot in a &Web Browser"));

    for (QMenu *menu : {mnuFile, mnuTools, mnuView, mnuHelp})
        Window::setMenuVisible(menu, false);

    connect(mnuExitItem, &QAction::triggered, this, &Window::endProgram);
    connect(mnuMessageItem, &QAction::triggered, this, &Form1::showMessageLog);
    connect(mnuTxtItem, &QAction::triggered, this, &Form1::showTextFileWindow);
    connect(mnuHowItem, &QAction::triggered, this, &Form1::showHelp);
    // Its failure message opens once the item's activation has returned, as the text-file
    // window's dialogs do.
    connect(mnuWebItem, &QAction::triggered, this, &Form1::showWebPage, Qt::QueuedConnection);
}

void Form1::createIntro()
{
    // The menus and controls are hidden; only the first frame shows.
    Window::setClientSize(this, 7290, 6210, Window::Border::Fixed);
    Window::moveTo(this, 1140, 330);
    for (int i = 0; i < kFrameCount; ++i) {
        const QString name = QStringLiteral("Image%1").arg(i + 1);
        Image[i] = new PictureBox(QStringLiteral(":/assets/intro%1.gif").arg(i + 1), centralWidget());
        Image[i]->setObjectName(name);
        Image[i]->setAccessibleName(tr("The Murmelot"));
        Image[i]->move(Twips::point(480, 840));
        Image[i]->adjustSize();
        Image[i]->setVisible(i == 0);
    }
    for (int i = 0; i < kFrameCount; ++i) {
        Timer[i] = new QTimer(this);
        Timer[i]->setObjectName(QStringLiteral("Timer%1").arg(i + 1));
        // The frames change a tenth of a second apart: a coarse timer could reorder them.
        Timer[i]->setTimerType(Qt::PreciseTimer);
        Timer[i]->setInterval(kTimerIntervals[i]);
        if (i == 0)
            connect(Timer[i], &QTimer::timeout, this, &Form1::endIntro);
        else
            connect(Timer[i], &QTimer::timeout, this, [this, i] { showNextFrame(i + 1); });
        Timer[i]->start();
    }
}

void Form1::showNextFrame(int frame)
{
    // Image[0] holds Image1, so frame n is Image[n - 1] and the one before it Image[n - 2].
    Image[frame - 2]->hide();
    Image[frame - 1]->show();
}

void Form1::endIntro()
{
    Image11->show();
    showWorkingLayout();
    for (int i = 1; i < kFrameCount; ++i)
        Timer[i]->stop();
    for (QLabel *frame : Image)
        frame->hide();
    Timer[0]->stop();
    if (!m_textFilesToOpen.isEmpty()) {
        // Once this handler has returned, so the load's messages do not run inside it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                showTextFileWindow();
                m_form3->loadFiles(std::exchange(m_textFilesToOpen, {}));
            },
            Qt::QueuedConnection);
    }
}

void Form1::showWorkingLayout()
{
    for (QWidget *control : std::initializer_list<QWidget *>{D, E, Label1, Label2, sentence, Text1})
        control->show();
    for (QMenu *menu : {mnuView, mnuFile, mnuTools, mnuHelp})
        Window::setMenuVisible(menu, true);
    // Sized once the menu bar shows: the client area below it is the background picture's
    // box. Size and place are set whatever the user did to the window during the intro.
    Window::setClientSize(this, 3720, 3240, Window::Border::Fixed);
    Window::moveTo(this, 200, 200);
    sentence->setFocus();
}

void Form1::closeEvent(QCloseEvent *event)
{
    event->accept();
    Window::endProgram();
}

void Form1::encode()
{
    const QString message = sentence->text();
    const QString encoded = MessageCodec::encodeMessage(message);
    Text1->setText(encoded);
    m_resultAnnouncer->announce(encoded);
    m_form2->appendMessages(encoded, message);
}

void Form1::decode()
{
    const QString message = sentence->text();
    const QString decoded = MessageCodec::decodeMessage(message);
    Text1->setText(decoded);
    m_resultAnnouncer->announce(decoded);
    m_form2->appendMessages(message, decoded);
}

void Form1::showTextFileWindow()
{
    if (!m_form3)
        m_form3 = std::make_unique<Form3>(this);
    Window::showModeless(m_form3.get());
}

void Form1::showMessageLog()
{
    Window::showModeless(m_form2.get());
}

void Form1::showHelp()
{
    if (!m_form4)
        m_form4 = new Form4(this);
    Window::showModeless(m_form4);
}

void Form1::showWebPage()
{
    const QString page = webPageFile();
    if (page.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(page)))
        Dialogs::showFailure(this,
                             tr("The Murmelot's browser page could not be opened: either it is not installed "
                                "with the program, or no web browser is set up to open it."));
}
