// The core's coders for texts in pieces: whatever the cuts, even inside a message escape, the
// pieces' results joined are the whole text's result.

#include "cipher/core/messagecore.h"
#include "cipher/core/textcore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Codes the pieces of a text one after another, joining the results.
using Streamed = std::function<std::u16string(const std::vector<std::u16string_view> &)>;

std::u16string encodeMessagePieces(const std::vector<std::u16string_view> &pieces)
{
    MessageCore::Encoder encoder;
    std::u16string result;
    for (std::u16string_view piece : pieces) {
        std::u16string out(MessageCore::maxEncodedSize(piece.size()), u'\0');
        result += out.substr(0, encoder.encode(piece, out.data()));
    }
    return result;
}

std::u16string decodeMessagePieces(const std::vector<std::u16string_view> &pieces)
{
    MessageCore::Decoder decoder;
    std::u16string result;
    for (std::u16string_view piece : pieces) {
        std::u16string out(MessageCore::maxDecodedPieceSize(piece.size()), u'\0');
        result += out.substr(0, decoder.decode(piece, out.data()));
    }
    char16_t last = 0;
    return result + std::u16string(&last, decoder.finish(&last));
}

template <typename Coder, void (Coder::*Code)(std::u16string_view, char16_t *)>
std::u16string textPieces(const std::vector<std::u16string_view> &pieces)
{
    Coder coder;
    std::u16string result;
    for (std::u16string_view piece : pieces) {
        std::u16string out(piece.size(), u'\0');
        (coder.*Code)(piece, out.data());
        result += out;
    }
    return result;
}

struct StreamCase
{
    const char *name;
    std::u16string (*whole)(std::u16string_view);
    Streamed streamed;
};

void PrintTo(const StreamCase &c, std::ostream *out)
{
    *out << c.name;
}

// Escaped letters (q at position 2, z at 3) and escape marks at every position, an escape
// mark at the very end, upper and lower case, a surrogate pair and a NUL.
const std::u16string kTexts[] = {
    u"xqZz q z qz zq",
    u"Z^J~SC ^J~S 1^J12~S^j~s",
    u"a^^~~^J~Sx^",
    u"xx~",
    u"Meet me at \"NOON\"\r\nby the quay, \u00e9t\u00e9 \U0001F600 ok",
    std::u16string(u"nul\0 q^\0~z", 11),
};

class EveryCoder : public testing::TestWithParam<StreamCase>
{
protected:
    void expectSameAsWhole(std::u16string_view text, const std::vector<std::u16string_view> &pieces)
    {
        EXPECT_EQ(GetParam().streamed(pieces), GetParam().whole(text)) << pieces.size() << " pieces";
    }
};

TEST_P(EveryCoder, TwoPiecesCutAtEveryOffset)
{
    for (const std::u16string &text : kTexts) {
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            const std::u16string_view view(text);
            expectSameAsWhole(text, {view.substr(0, cut), view.substr(cut)});
        }
    }
}

// Pieces of one and two characters, with empty pieces between them: an escape mark held back
// waits through an empty piece.
TEST_P(EveryCoder, ShortPiecesWithEmptyOnesBetween)
{
    for (const std::u16string &text : kTexts) {
        for (std::size_t length = 1; length <= 2; ++length) {
            std::vector<std::u16string_view> pieces;
            for (std::size_t i = 0; i < text.size(); i += length) {
                pieces.push_back(std::u16string_view(text).substr(i, length));
                pieces.push_back({});
            }
            expectSameAsWhole(text, pieces);
        }
    }
}

TEST_P(EveryCoder, NoPiecesAtAllGiveTheEmptyText)
{
    EXPECT_EQ(GetParam().streamed({}), u"");
}

INSTANTIATE_TEST_SUITE_P(Core, EveryCoder,
                         testing::Values(StreamCase{"EncodeMessage", MessageCore::encodeMessage, encodeMessagePieces},
                                         StreamCase{"DecodeMessage", MessageCore::decodeMessage, decodeMessagePieces},
                                         StreamCase{"EncodeText", TextCore::encodeText,
                                                    textPieces<TextCore::Encoder, &TextCore::Encoder::encode>},
                                         StreamCase{"DecodeText", TextCore::decodeText,
                                                    textPieces<TextCore::Decoder, &TextCore::Decoder::decode>}),
                         [](const auto &info) { return std::string(info.param.name); });

// A decoder that finished starts a new message: its cycle and what it held back are gone.
TEST(MessageDecoder, FinishStartsANewMessage)
{
    MessageCore::Decoder decoder;
    char16_t out[4] = {};
    ASSERT_EQ(decoder.decode(u"x^", out), 1u); // the mark at position 2 waits
    ASSERT_EQ(decoder.finish(out + 1), 1u);
    EXPECT_EQ(std::u16string(out, 2), u"R^");
    ASSERT_EQ(decoder.decode(u"V", out), 1u);
    EXPECT_EQ(out[0], u'A') << "the new message starts at position 1";
}

} // namespace
