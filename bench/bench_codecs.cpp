// The four codec functions over 16 Mi characters of English prose with CR LF line breaks and
// quoted dialogue, beside the floor every function returning a new string pays: copying the
// text into a newly allocated QString.

#include "cipher/messagecodec.h"
#include "cipher/textcodec.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <random>

namespace {

// Hands one large text through run to the function being measured, which is called on the whole of
// it once per iteration. prose generates the text and plainText keeps it, so the benchmarks share
// one input; the two decoders take what the matching encoder made of it. These inputs are ready
// before the timed loop starts, so building them is not measured.
constexpr qsizetype kLength = 16 * 1024 * 1024;

QString prose()
{
    const QStringList words =
        QStringLiteral("the of and a to in he was that it his her you with as had she not at but for on "
                       "said him be my they all so by have this what from were one which me we is there "
                       "would when no could been their up out if them into then very more about time door "
                       "quite little house garden morning Elizabeth Darcy window letter evening question")
            .split(u' ');
    // A fixed seed gives the same text on each run with the same standard library, so timings can
    // be compared.
    std::mt19937 random(42);
    std::uniform_int_distribution<qsizetype> word(0, words.size() - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    QString text;
    text.reserve(kLength + 200);
    qsizetype lineStart = 0;
    while (text.size() < kLength) {
        const bool spoken = percent(random) < 30;
        if (spoken)
            text += u'"';
        // 5 to 19 words: a draw of 99 gives 5 + 9 = 14.
        const int sentenceWords = 5 + percent(random) % 15;
        for (int i = 0; i < sentenceWords; ++i) {
            QString w = words[word(random)];
            if (i == 0)
                w[0] = w[0].toUpper();
            text += w;
            text += i + 1 < sentenceWords ? QStringLiteral(" ") : QString();
        }
        text += spoken ? QStringLiteral(",\" she said. ") : QStringLiteral(". ");
        // Breaks fall between sentences, so a line runs past 70 characters before it ends.
        if (text.size() - lineStart > 70) {
            text += percent(random) < 20 ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n");
            lineStart = text.size();
        }
    }
    // The last sentence may overshoot; the cut can fall inside a word or a line break.
    text.truncate(kLength);
    return text;
}

const QString &plainText()
{
    static const QString text = prose();
    return text;
}

template <QString (*Function)(const QString &)>
void run(benchmark::State &state, const QString &input)
{
    for (auto _ : state) {
        // Freed within the iteration, so allocation and release both count in the time.
        QString result = Function(input);
        benchmark::DoNotOptimize(result.constData());
    }
    state.SetItemsProcessed(state.iterations() * input.size());
}

QString copy(const QString &text)
{
    // Copying the QString itself would only share its data; this constructor copies the
    // characters.
    return QString(text.constData(), text.size());
}

void BM_CopyFloor(benchmark::State &state)
{
    run<copy>(state, plainText());
}

void BM_EncodeMessage(benchmark::State &state)
{
    run<MessageCodec::encodeMessage>(state, plainText());
}

void BM_DecodeMessage(benchmark::State &state)
{
    // Static, as the library may call this function several times while it settles the iteration
    // count.
    static const QString encoded = MessageCodec::encodeMessage(plainText());
    run<MessageCodec::decodeMessage>(state, encoded);
}

void BM_EncodeText(benchmark::State &state)
{
    run<TextCodec::encodeText>(state, plainText());
}

void BM_DecodeText(benchmark::State &state)
{
    static const QString encoded = TextCodec::encodeText(plainText());
    run<TextCodec::decodeText>(state, encoded);
}

} // namespace

BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeMessage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMessage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeText)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
