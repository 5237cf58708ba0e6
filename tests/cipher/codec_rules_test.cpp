// What both codecs share beyond the tables: the cycle that every call starts afresh, and the
// characters that the tables leave alone.

#include "cipher/messagecodec.h"
#include "cipher/textcodec.h"

#include <gtest/gtest.h>

#include <QLocale>

using MessageCodec::decodeMessage;
using MessageCodec::encodeMessage;
using TextCodec::decodeText;
using TextCodec::encodeText;

namespace {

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

TEST_P(EveryCodec, NonLettersAreKeptAndComeBackUpperCased)
{
    const QString plain = QStringLiteral("12 . , ; \t\r\n\u00e9\u00df\u00fc \u0436 \U0001F600 ok");
    const QString encoded = GetParam().encode(plain);
    const QString expected = plain.left(plain.size() - 2);
    EXPECT_EQ(encoded.left(expected.size()), expected) << "non-letters keep their own case";
    EXPECT_EQ(GetParam().decode(encoded).left(expected.size()),
              QStringLiteral("12 . , ; \t\r\n\u00c9\u00df\u00dc \u0416 \U0001F600 "));
}

// Every call starts at position 1: nothing of one call's cycle carries over to the next.
TEST_P(EveryCodec, EveryCallRestartsTheCycle)
{
    const auto encode = GetParam().encode;
    const auto decode = GetParam().decode;
    for (int call = 1; call <= 2; ++call) {
        EXPECT_EQ(encode(QStringLiteral("a")), QStringLiteral("V")) << "call " << call;
        EXPECT_EQ(encode(QStringLiteral("aaaa")), QStringLiteral("VLUV")) << "call " << call;
        EXPECT_EQ(decode(QStringLiteral("V")), QStringLiteral("A")) << "call " << call;
        EXPECT_EQ(decode(QStringLiteral("VLUV")), QStringLiteral("AAAA")) << "call " << call;
    }
}

// Upper-casing is Unicode's simple one-to-one mapping, whatever the user's locale, so every
// copy encodes alike and the length is kept.
TEST_P(EveryCodec, UpperCasingIgnoresTheLocaleAndKeepsTheLength)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const QString turkish = GetParam().encode(QStringLiteral("ii"));
    QLocale::setDefault(saved);
    EXPECT_EQ(turkish, QStringLiteral("PQ"));
    // Dotless i and long s upper-case to I and S; sharp s has no one-character capital.
    EXPECT_EQ(GetParam().encode(QStringLiteral("\u0131\u017f")), QStringLiteral("PM"));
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

} // namespace
