// The text-file window driven offscreen through Load, Encode, Decode and Save of a 64 MiB text
// file, beside the floor that every step showing the text pays: a bare
// QPlainTextEdit::setPlainText of the same text in a box of the same size. A summary gives each
// step's ratio to the floor and the peak memory of the run.

#include "ui/textfile/form3.h"
#include "ui/textfile/textfile.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

// ASCII prose in CR LF lines of about 70 characters, exactly as large as a file may be.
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

struct Fixture
{
    QTemporaryDir dir;
    QString fileName = dir.filePath(QStringLiteral("large.txt"));
    QString savedName = dir.filePath(QStringLiteral("saved.txt"));
    QString text;
    QWidget mainWindow;
    Form3 form3{&mainWindow};

    Fixture()
    {
        const QByteArray bytes = fileBytes();
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(fileName));
        text = QString::fromLatin1(bytes);
        form3.show();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Answers the next modal dialog of type Dialog from a timer while the window waits in it.
template <typename Dialog, typename Answer>
void answerNextDialog(Answer answer)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            timer->deleteLater();
            timer->stop();
            answer(dialog);
        }
    });
    timer->start(1);
}

void trigger(const char *itemName)
{
    fixture().form3.findChild<QAction *>(QLatin1StringView(itemName))->trigger();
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

std::map<std::string, double> g_seconds;

template <typename Step>
void measure(benchmark::State &state, const char *name, Step step)
{
    Fixture &f = fixture();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step(f);
        QApplication::processEvents(); // the painting that follows belongs to the step
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    g_seconds[name] = total / double(state.iterations());
    state.counters["peak_MiB"] = double(peakMemoryMiB());
}

void BM_FloorSetPlainText(benchmark::State &state)
{
    measure(state, "floor: setPlainText", [](Fixture &f) {
        static QPlainTextEdit *edit = [&f] {
            auto *e = new QPlainTextEdit(&f.mainWindow);
            e->setGeometry(f.form3.findChild<QWidget *>(QStringLiteral("txtFile"))->geometry());
            e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            e->setLineWrapMode(QPlainTextEdit::NoWrap);
            f.mainWindow.show();
            return e;
        }();
        edit->setPlainText(f.text);
    });
}

void BM_Load(benchmark::State &state)
{
    measure(state, "Load", [](Fixture &f) {
        answerNextDialog<QFileDialog>([&f](QFileDialog *dialog) {
            dialog->selectFile(f.fileName);
            static_cast<QDialog *>(dialog)->accept();
        });
        trigger("mnuLoadItem");
    });
}

void BM_Encode(benchmark::State &state)
{
    measure(state, "Encode", [](Fixture &) { click("Command1"); });
}

void BM_Decode(benchmark::State &state)
{
    measure(state, "Decode", [](Fixture &) { click("Command2"); });
}

void BM_Save(benchmark::State &state)
{
    measure(state, "Save", [](Fixture &f) {
        QFile::remove(f.savedName);
        answerNextDialog<QInputDialog>([&f](QInputDialog *dialog) {
            dialog->setTextValue(f.savedName);
            dialog->accept();
        });
        trigger("mnuSaveItem");
    });
    if (QFile(fixture().savedName).size() != TextFile::kSizeLimit + 2)
        state.SkipWithError("the saved file has the wrong size");
}

} // namespace

BENCHMARK(BM_FloorSetPlainText)->Unit(benchmark::kMillisecond)->Iterations(3);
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

    const double floor = g_seconds["floor: setPlainText"];
    std::printf("\n%-22s %10s %14s\n", "step", "seconds", "ratio to floor");
    for (const char *name : {"floor: setPlainText", "Load", "Encode", "Decode", "Save"})
        if (g_seconds.count(name))
            std::printf("%-22s %10.3f %14.2f\n", name, g_seconds[name], floor > 0 ? g_seconds[name] / floor : 0.0);
    std::printf("peak memory: %ld MiB\n", peakMemoryMiB());
    return 0;
}
