// Messages as typed outside the windows: every kind of line break is coded as the CR LF that the
// windows hold, two cycle positions, and comes out as LF.

#include "cipher/core/messagecore.h"

#include <gtest/gtest.h>

namespace {

TEST(LfMessage, EveryLineBreakIsCodedAsCrLfAndGivenAsLf)
{
    const struct
    {
        std::u16string typed, inWindows, encoded, decoded;
    } cases[] = {
        // "b" takes position 1 after a break, as in the windows; it would take 3 after a lone LF.
        {u"a\nb", u"a\r\nb", u"V\nT", u"K\nM"},
        {u"a\rb", u"a\r\nb", u"V\nT", u"K\nM"},
        {u"a\r\nb", u"a\r\nb", u"V\nT", u"K\nM"},
        {u"a\n\r\nb\r", u"a\r\n\r\nb\r\n", u"V\n\nV\n", u"K\n\nO\n"},
        {u"", u"", u"", u""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MessageCore::encodeLfMessage(c.typed), c.encoded);
        EXPECT_EQ(MessageCore::decodeLfMessage(c.typed), c.decoded);
        // What the windows give, with LF for CR LF.
        std::u16string windows = MessageCore::encodeMessage(c.inWindows);
        std::erase(windows, u'\r');
        EXPECT_EQ(windows, c.encoded);
    }
}

} // namespace
