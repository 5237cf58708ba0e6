// The Qt functions are the core's: the same results for the same UTF-16, whole and in pieces,
// and the core's own upper-casing table agrees with Qt's for every code unit.

#include "cipher/core/messagecore.h"
#include "cipher/core/textcore.h"
#include "cipher/core/uppercase.h"
#include "cipher/messagecodec.h"
#include "cipher/textcodec.h"

#include "roundtrip.h"

#include <gtest/gtest.h>

#include <QChar>

namespace {

std::u16string units(const QString &text)
{
    return text.toStdU16String();
}

// The table was made from Qt 6.4's QChar::toUpper. Should a later Qt's differ, this fails, and
// the program keeps its table, so copies built with either Qt keep reading each other.
TEST(UpperCase, TableAgreesWithQtForEveryCodeUnit)
{
    for (char32_t c = 0; c <= 0xffff; ++c) {
        const char32_t qt = QChar::toUpper(c);
        const char16_t expected = qt <= 0xffff ? char16_t(qt) : char16_t(c);
        ASSERT_EQ(int(UpperCase::upperCase(char16_t(c))), int(expected)) << "U+" << std::hex << int(c);
    }
}

TEST(Adapters, GiveTheCoresResults)
{
    for (unsigned seed = 1; seed <= 100; ++seed) {
        QString text = randomText(seed * 7, seed, QString());
        if (seed % 10 == 0)
            text += QChar(0xd800); // a lone surrogate
        const std::u16string u = units(text);
        ASSERT_EQ(units(MessageCodec::encodeMessage(text)), MessageCore::encodeMessage(u)) << seed;
        ASSERT_EQ(units(MessageCodec::decodeMessage(text)), MessageCore::decodeMessage(u)) << seed;
        ASSERT_EQ(units(TextCodec::encodeText(text)), TextCore::encodeText(u)) << seed;
        ASSERT_EQ(units(TextCodec::decodeText(text)), TextCore::decodeText(u)) << seed;
    }
}

// What a coder for pieces appends to `prefix` when `whole` is handed to `code` in two pieces,
// cut at `cut`.
template <typename Code>
QString inTwoPieces(const QString &prefix, QStringView whole, qsizetype cut, Code code)
{
    QString out = prefix;
    code(whole.first(cut), out);
    code(whole.sliced(cut), out);
    return out;
}

// The Qt coders for pieces append to what the output holds, and give, cut anywhere, what the
// functions give for the whole.
TEST(Adapters, PiecesCutAtEveryOffsetGiveTheWhole)
{
    const QString prefix = QStringLiteral("kept: ");
    for (unsigned seed = 1; seed <= 10; ++seed) {
        // Escape marks are frequent in the pool, so many cuts fall inside an escape.
        const QString plain = randomText(40, seed, QString());
        const QString encoded = MessageCodec::encodeMessage(plain);
        for (qsizetype cut = 0; cut <= plain.size(); ++cut) {
            MessageCodec::Encoder messageEncoder;
            ASSERT_EQ(inTwoPieces(prefix, plain, cut,
                                  [&](QStringView piece, QString &out) { messageEncoder.encode(piece, out); }),
                      prefix + encoded)
                << seed << " cut " << cut;

            TextCodec::Encoder textEncoder;
            ASSERT_EQ(inTwoPieces(prefix, plain, cut,
                                  [&](QStringView piece, QString &out) { textEncoder.encode(piece, out); }),
                      prefix + TextCodec::encodeText(plain))
                << seed << " cut " << cut;

            TextCodec::Decoder textDecoder;
            ASSERT_EQ(inTwoPieces(prefix, plain, cut,
                                  [&](QStringView piece, QString &out) { textDecoder.decode(piece, out); }),
                      prefix + TextCodec::decodeText(plain))
                << seed << " cut " << cut;
        }
        for (qsizetype cut = 0; cut <= encoded.size(); ++cut) {
            MessageCodec::Decoder decoder;
            QString decoded =
                inTwoPieces(prefix, encoded, cut, [&](QStringView piece, QString &out) { decoder.decode(piece, out); });
            decoder.finish(decoded);
            ASSERT_EQ(decoded, prefix + MessageCodec::decodeMessage(encoded)) << seed << " cut " << cut;
        }
    }
}

} // namespace
