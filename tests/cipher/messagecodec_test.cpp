#include "cipher/messagecodec.h"

#include "roundtrip.h"

#include <gtest/gtest.h>

using MessageCodec::decodeMessage;
using MessageCodec::encodeMessage;

namespace {

// Two escapes in a row: each is written in full and read back on its own position, so the
// letters after them keep theirs.
TEST(MessageCodec, EscapesBackToBackKeepTheCycle)
{
    EXPECT_EQ(encodeMessage(QStringLiteral("xqZz")), QStringLiteral("Z^J~SC"));
    EXPECT_EQ(decodeMessage(QStringLiteral("Z^J~SC")), QStringLiteral("XQZZ"));
}

TEST(MessageCodec, RoundTripGivesTheMessageInCapitals)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        // A "~" before a q could be taken for an escape; that case is tested on its own.
        const QString plain = randomText(seed, seed, QStringLiteral("~"));
        ASSERT_EQ(decodeMessage(encodeMessage(plain)), upperCased(plain)) << qPrintable(plain);
    }
}

// Nothing encodes at position 3 to the second character of position 2's escape, so a plain
// "^" at position 2 always survives the round trip, whatever follows it.
TEST(MessageCodec, PositionTwoMarkAlwaysSurvives)
{
    for (char16_t c = 1; c < 0x250; ++c) {
        const QString plain = QStringLiteral("x^") + QChar(c) + QStringLiteral("abc");
        ASSERT_EQ(decodeMessage(encodeMessage(plain)), upperCased(plain)) << int(c);
    }
}

// A plain "~" at position 3 before a Q (which encodes to S at position 1) reads as the
// escape: one character shorter, and the rest decoded one position early.
TEST(MessageCodec, PlainEscapeMarkBeforeItsLetterIsTakenForAnEscape)
{
    const QString tail = QStringLiteral("the end");
    const QString encoded = encodeMessage(QStringLiteral("ab~q") + tail);
    const QString decoded = decodeMessage(encoded);
    EXPECT_EQ(decoded.size(), 4 + tail.size() - 1);
    EXPECT_EQ(decoded.left(3), QStringLiteral("ABZ"));
    EXPECT_EQ(decoded.mid(3), decodeMessage(encoded.mid(4)));
    EXPECT_NE(decoded.mid(3), upperCased(tail));
}

// The look-ahead: an escape is read upper-cased, and only where its capital follows the mark.
TEST(MessageCodec, EscapeNeedsItsMarkAndItsCapital)
{
    const struct
    {
        QString encoded, decoded;
    } cases[] = {
        {QStringLiteral("x^j"), QStringLiteral("RQ")},
        {QStringLiteral("x^K"), QStringLiteral("R^F")}, // another capital after the mark
        {QStringLiteral("xx~T"), QStringLiteral("RF~B")},
        {QStringLiteral("x^"), QStringLiteral("R^")}, // a mark at the end stays a mark
        {QStringLiteral("xx~"), QStringLiteral("RF~")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeMessage(c.encoded), c.decoded) << qPrintable(c.encoded);
}

} // namespace

// A message coded in pieces, cut anywhere (between an escape's mark and its letter included),
// gives what the whole message gives.
TEST(MessageCodec, PiecesGiveWhatTheWholeMessageGives)
{
    const QString messages[] = {
        u"Meet me at NOON\r\ntomorrow, by the \"old\" mill, Jinx ~S ^J ~~ ^^ Zoo"_qs,
        u"^J~S^J~S^j~s ^J ~S"_qs,
        u"~"_qs,
        u"abc^"_qs,
    };
    for (const QString &plain : messages) {
        for (const QString &message : {plain, MessageCodec::encodeMessage(plain)}) {
            for (qsizetype size = 1; size <= 5; ++size) {
                MessageCodec::Encoder encoder;
                MessageCodec::Decoder decoder;
                QString encoded, decoded;
                for (qsizetype at = 0; at < message.size(); at += size) {
                    const QStringView piece = QStringView(message).sliced(at, std::min(size, message.size() - at));
                    encoder.encode(piece, encoded);
                    decoder.decode(piece, decoded);
                }
                decoder.finish(decoded);
                EXPECT_EQ(encoded, MessageCodec::encodeMessage(message)) << size << qPrintable(message);
                EXPECT_EQ(decoded, MessageCodec::decodeMessage(message)) << size << qPrintable(message);
            }
        }
    }
}
