// The text-file window driven offscreen through Load, Encode, Decode and Save, keys typed at the
// end of the text and in its middle, on these shapes of text file: 64 MiB of short lines (a word
// list), 64 and 16 MiB of 80-character lines, one line of 16 MiB and one of 1 MiB without a
// break, and 16 MiB of NUL bytes. Beside it, for each shape, the text box alone and a bare
// QPlainTextEdit of the same size, each given the loaded text and read back.
//
// Each subject runs in a process of its own, started by this program, so that the memory one
// leaves behind does not count for the next, and so that a bare QPlainTextEdit that takes too
// long can be stopped. A summary gives each step's time, its ratio to the bare QPlainTextEdit,
// and how much the resident memory grew, per character of text, after the step and at its peak.
//
//     QT_QPA_PLATFORM=offscreen bench_form3 [--bare-limit=SECONDS] [--shapes=0,1,2,3,4,5]

#include "tests/ui/dialoganswer.h"
#include "textfile/textfile.h"
#include "ui/textfile/form3.h"
#include "ui/toolkit/largetextbox.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr qsizetype kMiB = 1024 * 1024;

struct Shape
{
    const char *name;
    qsizetype size;
    // The file's bytes: the line, repeated up to the size, or the filler alone.
    QByteArray line;
};

const Shape kShapes[] = {
    {"64 MiB of 10-character lines", 64 * kMiB, "wordlist\r\n"},
    {"64 MiB of 80-character lines", 64 * kMiB,
     "The letter came on a grey morning in early spring; nobody read the small print\r\n"},
    {"one 16 MiB line", 16 * kMiB, "Quentin kept the garden door open for the cat. "},
    {"16 MiB of NUL bytes", 16 * kMiB, QByteArray(1, '\0')},
    {"16 MiB of 80-character lines", 16 * kMiB,
     "The letter came on a grey morning in early spring; nobody read the small print\r\n"},
    {"one 1 MiB line", 1 * kMiB, "Quentin kept the garden door open for the cat. "},
};

QByteArray shapeBytes(const Shape &shape)
{
    QByteArray bytes;
    bytes.reserve(shape.size + shape.line.size());
    while (bytes.size() < shape.size)
        bytes += shape.line;
    bytes.truncate(shape.size);
    return bytes;
}

QString fileName(const QString &dir, int shape)
{
    return QStringLiteral("%1/shape%2.txt").arg(dir).arg(shape);
}

// ---- Memory of this process ----

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// The peak resident memory since the last reset.
qint64 peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong() * 1024;
    return 0;
}

void resetPeakResidentBytes()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// ---- The measuring process: one subject, one shape ----

// The time a piece of work takes as it passes, and in processor time of this process: on a
// busy machine the time that passes says as much about the other processes.
struct Seconds
{
    double wall = 0;
    double processor = 0;
};

double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs the work and the painting that follows it.
Seconds timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    const double processorStart = processorSeconds();
    timer.start();
    work();
    QApplication::processEvents();
    return {double(timer.nsecsElapsed()) / 1e9, processorSeconds() - processorStart};
}

// Times a step with the painting that follows it, and reports it with the growth of the
// resident memory over the baseline, after the step and at its peak.
class Probe
{
public:
    explicit Probe(qsizetype characters)
        : m_characters(characters)
    {
        malloc_trim(0);
        m_baseline = residentBytes();
    }

    void step(const char *name, const std::function<void()> &work)
    {
        resetPeakResidentBytes();
        const Seconds seconds = timed(work);
        report(name, seconds, residentBytes() - m_baseline, peakResidentBytes() - m_baseline);
    }

    void report(const char *name, Seconds seconds, qint64 grown = 0, qint64 peak = 0) const
    {
        std::printf("RESULT\t%s\t%.6f\t%.6f\t%.3f\t%.3f\n", name, seconds.wall, seconds.processor,
                    double(grown) / double(m_characters), double(peak) / double(m_characters));
        std::fflush(stdout);
    }

private:
    qsizetype m_characters;
    qint64 m_baseline = 0;
};

// A menu item's dialog opens once the item's activation has returned: the events are handled
// until it has been answered and the command has run to its end.
template <typename Dialog>
bool answeredSoon(const DialogAnswer<Dialog> &answer)
{
    QElapsedTimer waited;
    waited.start();
    while (!answer.answered() && !waited.hasExpired(10000))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return answer.answered();
}

void typeKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

int measureWindow(const QString &dir, int shape)
{
    QWidget mainWindow;
    Form3 form3(&mainWindow);
    form3.show();
    QApplication::processEvents();
    auto *txtFile = form3.findChild<LargeTextBox *>(QStringLiteral("txtFile"));
    const auto trigger = [&](const char *item) { form3.findChild<QAction *>(QLatin1StringView(item))->trigger(); };
    const auto click = [&](const char *button) { form3.findChild<QPushButton *>(QLatin1StringView(button))->click(); };
    const QString file = fileName(dir, shape);
    const QString saved = dir + QStringLiteral("/saved.txt");
    const qsizetype characters = TextFile::load(file).content.text.size();

    Probe probe(characters);
    probe.step("Load", [&] {
        const DialogAnswer<QFileDialog> open([&](QFileDialog *dialog) {
            dialog->selectFile(file);
            static_cast<QDialog *>(dialog)->accept();
        });
        trigger("mnuLoadItem");
        if (!answeredSoon(open))
            qFatal("Load showed no Open dialog");
    });
    if (txtFile->text().size() != characters)
        qFatal("Load gave %lld characters, not %lld", qlonglong(txtFile->text().size()), qlonglong(characters));
    probe.step("Encode", [&] { click("Command1"); });
    probe.step("Decode", [&] { click("Command2"); });
    probe.step("Save", [&] {
        const DialogAnswer<QInputDialog> prompt([&](QInputDialog *dialog) {
            dialog->setTextValue(saved);
            dialog->accept();
        });
        trigger("mnuSaveItem");
        if (!answeredSoon(prompt))
            qFatal("Save asked for no name");
    });
    if (QFile(saved).size() < characters)
        qFatal("the saved file is too small");
    QFile::remove(saved);

    // Keys typed at the end of the text, after its last line break, each with the painting
    // that follows; then one at the end of the last line, which the box lays out again whole.
    txtFile->setFocus();
    typeKey(txtFile, Qt::Key_End, Qt::ControlModifier, {});
    QApplication::processEvents();
    constexpr int kKeys = 10;
    const auto typeX = [&] {
        return timed([&] {
            typeKey(txtFile, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::processEvents();
            // The whole visible text painted again, not only what the key changed.
            txtFile->viewport()->repaint();
        });
    };
    Seconds slowest;
    Seconds total;
    for (int i = 0; i < kKeys; ++i) {
        const Seconds seconds = typeX();
        slowest = {std::max(slowest.wall, seconds.wall), std::max(slowest.processor, seconds.processor)};
        total = {total.wall + seconds.wall, total.processor + seconds.processor};
    }
    if (!txtFile->text().endsWith(QString(kKeys, u'x')))
        qFatal("the keys were not typed at the end of the text");
    probe.report("typing a key (mean)", {total.wall / kKeys, total.processor / kKeys});
    probe.report("typing a key (slowest)", slowest);

    typeKey(txtFile, Qt::Key_Up, Qt::NoModifier, {});
    typeKey(txtFile, Qt::Key_End, Qt::NoModifier, {});
    QApplication::processEvents();
    probe.report("typing a key in the last line", typeX());
    if (!txtFile->text().endsWith(QStringLiteral("x\r\n") + QString(kKeys, u'x')))
        qFatal("the key was not typed at the end of the last line");

    // Letters and Backspaces in the middle of the text, where a long line is at its longest on
    // both sides of the caret.
    const qsizetype before = txtFile->text().size();
    txtFile->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, txtFile->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) / 2);
    QApplication::processEvents();
    std::vector<double> inside;
    for (int i = 0; i < kKeys; ++i) {
        const bool erase = i % 5 == 4;
        inside.push_back(timed([&] {
            if (erase)
                typeKey(txtFile, Qt::Key_Backspace, Qt::NoModifier, {});
            else
                typeKey(txtFile, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
            QApplication::processEvents();
            txtFile->viewport()->repaint();
        }).wall);
    }
    if (txtFile->text().size() != before + kKeys * 3 / 5 || !txtFile->text().contains(QStringLiteral("qqq")))
        qFatal("the keys were not typed in the middle of the text");
    std::sort(inside.begin(), inside.end());
    probe.report("typing a key inside (median)", {(inside[kKeys / 2 - 1] + inside[kKeys / 2]) / 2, 0});
    probe.report("typing a key inside (slowest)", {inside.back(), 0});

    // The other keys and the mouse there: the slowest of each group.
    const auto slowestOf = [&](std::initializer_list<std::function<void()>> actions) {
        double most = 0;
        for (const auto &action : actions)
            most = std::max(most, timed([&] {
                action();
                QApplication::processEvents();
                txtFile->viewport()->repaint();
            }).wall);
        return most;
    };
    const auto key = [&](Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [&, pressed, modifiers] { typeKey(txtFile, pressed, modifiers, {}); };
    };
    const double moves = slowestOf({key(Qt::Key_Left), key(Qt::Key_Right), key(Qt::Key_Right, Qt::ShiftModifier),
                                  key(Qt::Key_Left, Qt::ShiftModifier), key(Qt::Key_End), key(Qt::Key_Home)});
    txtFile->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, txtFile->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) / 2);
    QApplication::processEvents();
    const qsizetype beforeEdits = txtFile->text().size();
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    const double edits = slowestOf({key(Qt::Key_V, Qt::ControlModifier), key(Qt::Key_Delete), key(Qt::Key_Z, Qt::ControlModifier),
                                  key(Qt::Key_Y, Qt::ControlModifier)});
    if (txtFile->text().size() != beforeEdits + 2)
        qFatal("the paste, Delete, undo and redo in the middle of the text did not take");
    const QPointF inView(40, 10);
    const double clicked = slowestOf({[&] {
        QMouseEvent press(QEvent::MouseButtonPress, inView, txtFile->viewport()->mapToGlobal(inView), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(txtFile->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, inView, txtFile->viewport()->mapToGlobal(inView),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(txtFile->viewport(), &release);
    }});
    probe.report("arrows, Shift, Home, End inside (slowest)", {moves, 0});
    probe.report("paste, Delete, undo, redo inside (slowest)", {edits, 0});
    probe.report("a click inside", {clicked, 0});
    return 0;
}

// A box of txtFile's size inside a shown window, given the loaded text and read back.
template <typename Box>
int measureBox(const QString &dir, int shape, const std::function<bool(Box &, const QString &)> &setAndReadBack)
{
    QWidget window;
    window.resize(500, 400);
    auto *box = new Box(&window);
    box->setGeometry(16, 8, 329, 257); // txtFile's place, in pixels
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    window.show();
    QApplication::processEvents();
    const QString text = TextFile::load(fileName(dir, shape)).content.text;

    Probe probe(text.size());
    probe.step("set and read back", [&] {
        if (!setAndReadBack(*box, text))
            qFatal("the box gave back another text");
    });
    return 0;
}

int measureBare(const QString &dir, int shape)
{
    return measureBox<QPlainTextEdit>(dir, shape, [](QPlainTextEdit &box, const QString &text) {
        box.setLineWrapMode(QPlainTextEdit::NoWrap);
        box.setPlainText(text);
        // Its text has one LF for each line break.
        return !box.toPlainText().isEmpty();
    });
}

int measureLargeTextBox(const QString &dir, int shape)
{
    return measureBox<LargeTextBox>(dir, shape, [](LargeTextBox &box, const QString &text) {
        box.setText(text);
        return box.text() == text;
    });
}

// ---- The program that starts the measuring processes ----

enum class Subject { Bare, Box, Window };

const char *subjectName(Subject subject)
{
    switch (subject) {
    case Subject::Bare:
        return "bare";
    case Subject::Box:
        return "box";
    case Subject::Window:
        return "window";
    }
    return "";
}

struct Measure
{
    double seconds = 0;
    double processorSeconds = 0;
    double grownPerCharacter = 0;
    double peakPerCharacter = 0;
};

struct Run
{
    bool finished = false;
    bool timedOut = false;
    double wallSeconds = 0;
    std::map<std::string, Measure> steps;
};

QString g_dir;
int g_bareLimitSeconds = 300;
std::map<std::pair<Subject, int>, Run> g_runs;

Run runMeasuringProcess(Subject subject, int shape, int limitSeconds)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--measure=%1").arg(QLatin1StringView(subjectName(subject))),
                   QStringLiteral("--shape=%1").arg(shape), QStringLiteral("--dir=%1").arg(g_dir)});
    Run run;
    run.timedOut = !process.waitForFinished(limitSeconds * 1000);
    if (run.timedOut) {
        process.kill();
        process.waitForFinished();
    }
    run.finished = !run.timedOut && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    run.wallSeconds = timer.nsecsElapsed() / 1e9;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 6 && fields[0] == "RESULT")
            run.steps[fields[1].toStdString()] = {fields[2].toDouble(), fields[3].toDouble(), fields[4].toDouble(),
                                                  fields[5].toDouble()};
    }
    return run;
}

void BM_Measure(benchmark::State &state, Subject subject, int shape)
{
    const int limit = subject == Subject::Bare ? g_bareLimitSeconds : 3600;
    for (auto _ : state) {
        const Run run = runMeasuringProcess(subject, shape, limit);
        g_runs[{subject, shape}] = run;
        state.SetIterationTime(run.wallSeconds);
        if (!run.finished) {
            state.SkipWithError(run.timedOut ? qPrintable(QStringLiteral("did not finish within %1 s").arg(limit))
                                             : "failed");
            break;
        }
        for (const auto &[step, measure] : run.steps) {
            state.counters[step + " s"] = measure.seconds;
            if (measure.peakPerCharacter > 0)
                state.counters[step + " B/char"] = measure.peakPerCharacter;
        }
    }
}

// A ratio to the bare QPlainTextEdit, which may only be known to be more than one.
QString ratio(double bare, bool bareKnown, double seconds)
{
    return QStringLiteral("%1%2").arg(bareKnown ? "" : "> ").arg(bare / seconds, 0, 'f', 1);
}

void printSummary(const std::vector<int> &shapes)
{
    const char *const format = "  %-34s %9s %9s %9s %9s %8s %8s\n";
    for (const int shape : shapes) {
        const Run &bare = g_runs[{Subject::Bare, shape}];
        const auto bareSet = bare.steps.find("set and read back");
        const bool bareKnown = bare.finished && bareSet != bare.steps.end();
        const bool bareFailed = !bareKnown && !bare.timedOut;
        const Measure bareMeasure = bareKnown ? bareSet->second : Measure{};
        const double bareWall = bareKnown ? bareMeasure.seconds : g_bareLimitSeconds;
        // Stopped at the limit, the bare box had used at most that much processor time.
        const double bareProcessor = bareKnown ? bareMeasure.processorSeconds : 0;
        const auto number = [](double value, int decimals) { return QString::number(value, 'f', decimals); };

        std::printf("\n%s\n", kShapes[shape].name);
        std::printf(format, "step", "wall s", "cpu s", "bare/this", "(cpu)", "after", "peak");
        std::printf(format, "", "", "", "", "", "B/char", "B/char");
        if (bareKnown)
            std::printf(format, "bare QPlainTextEdit: set, read back", qPrintable(number(bareWall, 3)),
                        qPrintable(number(bareProcessor, 3)), "1", "1",
                        qPrintable(number(bareMeasure.grownPerCharacter, 1)),
                        qPrintable(number(bareMeasure.peakPerCharacter, 1)));
        else
            std::printf(format, "bare QPlainTextEdit: set, read back",
                        bareFailed ? "failed" : qPrintable(QStringLiteral("> %1").arg(g_bareLimitSeconds)), "-", "1",
                        "-", "-", "-");

        const auto row = [&](const QString &label, const Run &run, const char *step) {
            const auto found = run.steps.find(step);
            if (found == run.steps.end()) {
                std::printf(format, qPrintable(label), "(none)", "", "", "", "", "");
                return;
            }
            const Measure &m = found->second;
            const bool memory = m.peakPerCharacter > 0;
            std::printf(format, qPrintable(label), qPrintable(number(m.seconds, 4)),
                        qPrintable(number(m.processorSeconds, 4)),
                        bareFailed ? "-" : qPrintable(ratio(bareWall, bareKnown, m.seconds)),
                        bareKnown ? qPrintable(ratio(bareProcessor, true, m.processorSeconds)) : "-",
                        memory ? qPrintable(number(m.grownPerCharacter, 1)) : "",
                        memory ? qPrintable(number(m.peakPerCharacter, 1)) : "");
        };
        row(QStringLiteral("LargeTextBox: set, read back"), g_runs[{Subject::Box, shape}], "set and read back");
        const Run &window = g_runs[{Subject::Window, shape}];
        for (const char *step : {"Load", "Encode", "Decode", "Save"})
            row(QStringLiteral("window: %1").arg(QLatin1StringView(step)), window, step);
        row(QStringLiteral("window: a key at the end (mean)"), window, "typing a key (mean)");
        row(QStringLiteral("window: a key at the end (slowest)"), window, "typing a key (slowest)");
        row(QStringLiteral("window: a key in the last line"), window, "typing a key in the last line");
        row(QStringLiteral("window: a key inside (median)"), window, "typing a key inside (median)");
        row(QStringLiteral("window: a key inside (slowest)"), window, "typing a key inside (slowest)");
        row(QStringLiteral("window: moves inside (slowest)"), window, "arrows, Shift, Home, End inside (slowest)");
        row(QStringLiteral("window: edits inside (slowest)"), window, "paste, Delete, undo, redo inside (slowest)");
        row(QStringLiteral("window: a click inside"), window, "a click inside");
    }
}

QString option(int argc, char **argv, const char *name)
{
    const QByteArray prefix = QByteArray("--") + name + '=';
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix.constData(), prefix.size()) == 0)
            return QString::fromLocal8Bit(argv[i] + prefix.size());
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    const QString measure = option(argc, argv, "measure");
    if (!measure.isEmpty()) {
        QApplication app(argc, argv);
        const QString dir = option(argc, argv, "dir");
        const int shape = option(argc, argv, "shape").toInt();
        if (measure == u"bare")
            return measureBare(dir, shape);
        if (measure == u"box")
            return measureLargeTextBox(dir, shape);
        return measureWindow(dir, shape);
    }

    QApplication app(argc, argv);
    if (const QString limit = option(argc, argv, "bare-limit"); !limit.isEmpty())
        g_bareLimitSeconds = limit.toInt();
    std::vector<int> shapes;
    for (const QString &shape : option(argc, argv, "shapes").split(u',', Qt::SkipEmptyParts))
        shapes.push_back(shape.toInt());
    if (shapes.empty())
        shapes = {0, 1, 2, 3, 4, 5};

    QTemporaryDir dir;
    g_dir = dir.path();
    for (const int shape : shapes) {
        QFile file(fileName(g_dir, shape));
        const QByteArray bytes = shapeBytes(kShapes[shape]);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
        for (const Subject subject : {Subject::Bare, Subject::Box, Subject::Window}) {
            const std::string name = std::string(kShapes[shape].name) + "/" + subjectName(subject);
            benchmark::RegisterBenchmark(name.c_str(), BM_Measure, subject, shape)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
        }
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary(shapes);
    return 0;
}
