// What both codecs share: the three tables seen through their output, the cycle, the
// classification of characters, and the encoding every copy of the program must agree on.

#include "cipher/messagecodec.h"
#include "cipher/textcodec.h"

#include "roundtrip.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QSet>

using MessageCodec::decodeMessage;
using MessageCodec::encodeMessage;
using TextCodec::decodeText;
using TextCodec::encodeText;

namespace {

const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// A text with `letter` at cycle position `position`.
QString atPosition(int position, QChar letter)
{
    return QString(position - 1, u'.') + letter;
}

// Golden encodings: a change to any table or escape must fail here, because every copy of the
// program has to read the messages of every other copy.
TEST(Golden, FixedSentenceEncodesTheSameForever)
{
    const QString plain = QStringLiteral("The quick brown fox jumps over the lazy dog.\r\n"
                                         "\"Quiz?\" said Zoe, 42 times!");
    const QString message = QStringLiteral("KBM ^JRPWZ NGUGT XBZ LGYYD BFAG POQ QVVE HBL.\r\n"
                                           "\"IGQ~S?\" DLHH ~SUA, 42 PHBAN!");
    const QString text = QStringLiteral("KBM ^RPWZ NGUGT XBZ LGYYD BFAG POQ QVVE HBL.\r\n"
                                        "|IGQ~?| DLHH ~UA, 42 PHBAN!");
    EXPECT_EQ(encodeMessage(plain), message);
    EXPECT_EQ(encodeText(plain), text);
    EXPECT_EQ(decodeMessage(message), upperCased(plain));
    EXPECT_EQ(decodeText(text), upperCased(plain));
}

// Position 1 is a permutation; positions 2 and 3 give 25 different capitals and one escape.
TEST(Tables, ImagesObeyTheirRules)
{
    for (int position = 1; position <= 3; ++position) {
        QSet<QChar> images;
        int escapes = 0;
        for (QChar letter : kAlphabet) {
            const QChar image = encodeText(atPosition(position, letter)).back();
            if (image >= u'A' && image <= u'Z')
                images.insert(image);
            else
                ++escapes;
        }
        EXPECT_EQ(escapes, position == 1 ? 0 : 1) << "position " << position;
        EXPECT_EQ(images.size(), 26 - escapes) << "position " << position;
    }
}

// Both codecs substitute letters through the same tables; they differ only in the escapes.
TEST(Tables, BothCodecsShareTheImages)
{
    for (int position = 1; position <= 3; ++position) {
        for (QChar letter : kAlphabet) {
            const QString plain = atPosition(position, letter);
            const QString text = encodeText(plain);
            const QString message = encodeMessage(plain);
            if (text.back().isLetter())
                EXPECT_EQ(message, text) << qPrintable(plain);
            else
                EXPECT_EQ(message.size(), text.size() + 1) << qPrintable(plain);
            EXPECT_EQ(decodeText(text), plain);
            EXPECT_EQ(decodeMessage(message), plain);
        }
    }
}

struct CodecCase
{
    const char *name;
    QString (*encode)(const QString &);
    QString (*decode)(const QString &);
};

void PrintTo(const CodecCase &codec, std::ostream *out)
{
    *out << codec.name;
}

class EveryCodec : public testing::TestWithParam<CodecCase>
{
};

TEST_P(EveryCodec, LowerCaseEncodesLikeCapitals)
{
    const QString lower = QStringLiteral("the lazy dog jumps, quietly zigzagging\r\nover xylophones");
    EXPECT_EQ(GetParam().encode(lower), GetParam().encode(upperCased(lower)));
}

TEST_P(EveryCodec, NonLettersAreKeptAndComeBackUpperCased)
{
    const QString plain = QStringLiteral("12 . , ; \t\r\n\u00e9\u00df\u00fc \u0436 \U0001F600 ok");
    const QString encoded = GetParam().encode(plain);
    const QString expected = plain.left(plain.size() - 2);
    EXPECT_EQ(encoded.left(expected.size()), expected) << "non-letters keep their own case";
    EXPECT_EQ(GetParam().decode(encoded).left(expected.size()), QStringLiteral("12 . , ; \t\r\n\u00c9\u00df\u00dc \u0416 \U0001F600 "));
}

// Every character, CR and LF included, takes a position, and every call starts afresh.
TEST_P(EveryCodec, EveryCallRestartsTheCycle)
{
    const QString first = QStringLiteral("Ab\r\n"), second = QStringLiteral("cdefgh");
    const auto encode = GetParam().encode;
    EXPECT_EQ(encode(first + second), encode(first + second));
    EXPECT_NE(encode(first + second), encode(first) + encode(second));
    const QString whole = first.left(3) + second;
    EXPECT_EQ(encode(whole), encode(first.left(3)) + encode(second));
    // The same letter after one and after two line-break characters lands on other tables.
    EXPECT_NE(encode(QStringLiteral("\rA")).back(), encode(QStringLiteral("\r\nA")).back());
}

// Upper-casing is Unicode's simple one-to-one mapping, whatever the user's locale, so every
// copy encodes alike and the length is kept.
TEST_P(EveryCodec, UpperCasingIgnoresTheLocaleAndKeepsTheLength)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const QString turkish = GetParam().encode(QStringLiteral("ii"));
    QLocale::setDefault(saved);
    EXPECT_EQ(turkish, GetParam().encode(QStringLiteral("II")));
    // Dotless i and long s upper-case to I and S; sharp s has no one-character capital.
    EXPECT_EQ(GetParam().encode(QStringLiteral("\u0131\u017f")), GetParam().encode(QStringLiteral("IS")));
    EXPECT_EQ(GetParam().encode(QStringLiteral("\u00df")), QStringLiteral("\u00df"));
    EXPECT_EQ(GetParam().decode(QStringLiteral("\u00df")), QStringLiteral("\u00df"));
}

TEST_P(EveryCodec, EmptyTextStaysEmpty)
{
    EXPECT_EQ(GetParam().encode(QString()), QString());
    EXPECT_EQ(GetParam().decode(QString()), QString());
}

INSTANTIATE_TEST_SUITE_P(Codecs, EveryCodec,
                         testing::Values(CodecCase{"Message", encodeMessage, decodeMessage},
                                         CodecCase{"Text", encodeText, decodeText}),
                         [](const auto &info) { return std::string(info.param.name); });

// The codecs are not interchangeable where their escapes differ.
TEST(Codecs, AreNotInterchangeable)
{
    const QString plain = QStringLiteral("\"Quiz\"");
    EXPECT_NE(decodeMessage(encodeText(plain)), upperCased(plain));
    EXPECT_NE(decodeText(encodeMessage(plain)), upperCased(plain));
    EXPECT_TRUE(decodeMessage(encodeText(plain)).contains(u'|'));
}

} // namespace
