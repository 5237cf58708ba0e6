// The text-file window driven offscreen through Load, Encode, Decode and Save of a 64 MiB text
// file, beside the floor that every step showing the text pays: a bare
// QPlainTextEdit::setPlainText of the same text in a box of the same size. A summary gives each
// step's ratio to the floor and the peak memory of the run.

#include "cipher/textcodec.h"
#include "tests/ui/dialoganswer.h"
#include "textfile/textfile.h"
#include "ui/textfile/form3.h"
#include "ui/toolkit/textbox.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

// ASCII prose in CR LF lines of 70 to 130 characters, exactly as large as a file may be.
QByteArray fileBytes()
{
    const char *const sentences[] = {
        "The letter came on a grey morning in early spring. ",
        "\"Nobody reads the small print,\" she said, folding it twice. ",
        "Quentin kept the garden door open for the cat. ",
        "It was quite late before the question was answered at all. ",
        "Twelve jars of plum jam stood along the window sill. ",
    };
    std::mt19937 random(7);
    QByteArray bytes;
    bytes.reserve(TextFile::kSizeLimit + 200);
    qsizetype lineStart = 0;
    while (bytes.size() < TextFile::kSizeLimit) {
        bytes += sentences[random() % std::size(sentences)];
        if (bytes.size() - lineStart > 70) {
            bytes += "\r\n";
            lineStart = bytes.size();
        }
    }
    bytes.truncate(TextFile::kSizeLimit - 2);
    return bytes + "\r\n";
}

// The text box skips a text equal to the one it holds, so every step, the floor included,
// replaces the whole text by another one: the file and its encoded form take turns.
struct Fixture
{
    QTemporaryDir dir;
    QString fileNames[2] = {dir.filePath(QStringLiteral("plain.txt")), dir.filePath(QStringLiteral("encoded.txt"))};
    QString savedName = dir.filePath(QStringLiteral("saved.txt"));
    QString texts[2];
    QWidget mainWindow;
    Form3 form3{&mainWindow};

    Fixture()
    {
        const QByteArray plain = fileBytes();
        texts[0] = QString::fromLatin1(plain);
        texts[1] = TextCodec::encodeText(texts[0]);
        for (int i = 0; i < 2; ++i) {
            const QByteArray bytes = i == 0 ? plain : texts[1].toUtf8();
            QFile file(fileNames[i]);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                qFatal("cannot write %s", qPrintable(fileNames[i]));
        }
        form3.show();
    }
};

// Made on first use and destroyed before the application object.
std::unique_ptr<Fixture> g_fixture;

Fixture &fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

// Chooses a menu item that asks through a dialog, which `answer` answers.
template <typename Dialog>
void trigger(const char *itemName, std::function<void(Dialog *)> answer)
{
    const DialogAnswer<Dialog> dialog(std::move(answer));
    fixture().form3.findChild<QAction *>(QLatin1StringView(itemName))->trigger();
    if (!dialog.answered())
        qFatal("%s asked nothing", itemName);
}

void click(const char *buttonName)
{
    fixture().form3.findChild<QPushButton *>(QLatin1StringView(buttonName))->click();
}

long peakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

const char *const kFloor = "floor: setPlainText";
const char *const kTextBox = "(TextBox::setText)";
std::map<std::string, double> g_seconds;

template <typename Step>
void measure(benchmark::State &state, const char *name, Step step)
{
    Fixture &f = fixture();
    double total = 0;
    int turn = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step(f, turn++ % 2);
        QApplication::processEvents(); // the painting that follows belongs to the step
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    g_seconds[name] = total / double(state.iterations());
    state.counters["peak_MiB"] = double(peakMemoryMiB());
}

void load(Fixture &f, int turn)
{
    trigger<QFileDialog>("mnuLoadItem", [&f, turn](QFileDialog *dialog) {
        dialog->selectFile(f.fileNames[turn]);
        static_cast<QDialog *>(dialog)->accept();
    });
}

// A box of txtFile's size and scroll bars beside the window, given the two texts in turn.
template <typename Box, typename Set>
void measureBox(benchmark::State &state, const char *name, Box &box, Set set)
{
    Fixture &f = fixture();
    box.setParent(&f.mainWindow);
    box.setGeometry(f.form3.findChild<QWidget *>(QStringLiteral("txtFile"))->geometry());
    f.mainWindow.show();
    set(box, f.texts[1]);
    QApplication::processEvents();
    measure(state, name, [&box, set](Fixture &f, int turn) { set(box, f.texts[turn]); });
    f.mainWindow.hide();
}

void BM_FloorSetPlainText(benchmark::State &state)
{
    QPlainTextEdit edit;
    edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    measureBox(state, kFloor, edit, [](QPlainTextEdit &box, const QString &text) { box.setPlainText(text); });
}

// Not a step of the window: the share of the text box that every step showing a text pays.
void BM_TextBoxSetText(benchmark::State &state)
{
    TextBox box(nullptr, TextBox::ScrollBars::Both);
    measureBox(state, kTextBox, box, [](TextBox &box, const QString &text) { box.setText(text); });
}

void BM_Load(benchmark::State &state)
{
    load(fixture(), 1);
    QApplication::processEvents();
    measure(state, "Load", load);
}

void BM_Encode(benchmark::State &state)
{
    measure(state, "Encode", [](Fixture &, int) { click("Command1"); });
}

void BM_Decode(benchmark::State &state)
{
    measure(state, "Decode", [](Fixture &, int) { click("Command2"); });
}

void BM_Save(benchmark::State &state)
{
    measure(state, "Save", [](Fixture &f, int) {
        QFile::remove(f.savedName);
        trigger<QInputDialog>("mnuSaveItem", [&f](QInputDialog *dialog) {
            dialog->setTextValue(f.savedName);
            dialog->accept();
        });
    });
    if (QFile(fixture().savedName).size() != TextFile::kSizeLimit + 2)
        state.SkipWithError("the saved file has the wrong size");
}

} // namespace

BENCHMARK(BM_FloorSetPlainText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TextBoxSetText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_fixture.reset();

    const double floor = g_seconds[kFloor];
    std::printf("\n%-22s %10s %14s\n", "step", "seconds", "ratio to floor");
    for (const char *name : {kFloor, kTextBox, "Load", "Encode", "Decode", "Save"})
        if (g_seconds.count(name))
            std::printf("%-22s %10.3f %14.2f\n", name, g_seconds[name], floor > 0 ? g_seconds[name] / floor : 0.0);
    std::printf("peak memory: %ld MiB\n", peakMemoryMiB());
    return 0;
}
