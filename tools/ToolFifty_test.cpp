/*
 * Checks ToolFifty and ToolNPerc by drawing them on a RecordingSurface, dragging the level square
 * and passing their text form from one tool to another. Tools get their draw context and anchors
 * before they are drawn, dragged or hit. Bars 2 and 10 lie at x 25 and 105, and prices 108 and 100
 * at y 16 and 80, so a full range is 64 pixels high. The text tests build on the nesting of the
 * elements, from the N-percent tool through the fifty-percent tool down to the channel.
 */
#include "tools/ToolFifty.h"
#include "tools/ToolNPerc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

using platform::RecordingSurface;

// Holds what the tools of a test point to or look up, so that it outlives them.
class ToolFiftyTest : public ::testing::Test {
protected:
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    // The x of bar 0; with bars 10 pixels apart, bar 2 lies at 5 + 20 = 25.
    int origin_ = 5;
};

TEST_F(ToolFiftyTest, TheDottedLineAndTheLabelsFollowTheRange) {
    // The level counts down from the upper line in both directions: 25% of 64 pixels is 16 and of
    // 8 price units is 2, so y is 32 and the price 106.00 either way. Only the percentages turn
    // with the anchors, the middle one reading 75% when anchor 1 is on top. At 150% the line lies
    // 96 pixels down, at price 108 - 12 = 96.
    struct Case {
        const char* name;
        float price0, price1;
        int percent;
        int dottedY;
        std::string upper, middle, lower, price;
    };
    // Prices map to y = (110 - price) * 8.
    const Case cases[] = {
        {"anchor 0 above anchor 1", 108.0f, 100.0f, 25, 16 + 16, "0%", "25%", "100%", "106.00"},
        {"anchor 1 above anchor 0", 100.0f, 108.0f, 25, 16 + 16, "100%", "75%", "0%", "106.00"},
        {"equal heights: the middle reads 100 - p", 104.0f, 104.0f, 30, 48, "100%", "70%", "0%", "104.00"},
        {"p = 0 sits on the upper line", 108.0f, 100.0f, 0, 16, "0%", "0%", "100%", "108.00"},
        {"p above 100 lies outside the range", 108.0f, 100.0f, 150, 16 + 96, "0%", "150%", "100%", "96.00"},
    };
    for (const Case& c : cases) {
        ToolFifty tool(&chart_);
        tool.SetDrawContext(test::TestContext(&origin_));
        tool.SetPoint(2, c.price0, 50, 0, true);
        tool.SetPoint(10, c.price1, 50, 1, true);
        ToolStyle look = tool.GetStyle();
        look.optional[0] = c.percent;
        look.flags |= toolflag::kShowText;
        tool.SetStyle(look);
        RecordingSurface dc;
        tool.Draw(dc);
        // Makes the test fail when no dotted line was drawn at all, since the loop would then
        // check nothing.
        bool dotted = false;
        for (const platform::DrawCall* line : dc.CallsOf(platform::DrawCall::Kind::Line))
            if (line->pen.style == platform::kPenStyleDot) {
                dotted = true;
                EXPECT_EQ(line->points, (std::vector<Point>{{25, c.dottedY}, {105, c.dottedY}})) << c.name;
            }
        EXPECT_TRUE(dotted) << c.name << "\n" << dc.Dump();
        // Finds a label by its corner and returns the first text drawn there. At p = 0 the middle
        // and upper labels share a corner, which does no harm because both read "0%".
        auto textAt = [&](ToolFifty::LabelRow row) {
            for (const platform::DrawCall* t : dc.CallsOf(platform::DrawCall::Kind::Text))
                if (t->rect.top == tool.GetLabelRect(row).top && t->rect.left == tool.GetLabelRect(row).left)
                    return t->text;
            return std::string("<none>");
        };
        // With equal heights three percentages lie on one spot, so a search by position could not
        // tell them apart and the whole sequence of texts is compared instead.
        if (c.price0 != c.price1) {
            EXPECT_EQ(textAt(ToolFifty::kUpper), c.upper) << c.name << "\n" << dc.Dump();
            EXPECT_EQ(textAt(ToolFifty::kLower), c.lower) << c.name;
            EXPECT_EQ(textAt(ToolFifty::kMiddle), c.middle) << c.name << "\n" << dc.Dump();
        } else {
            // All three labels share the one row; the channel adds both anchors' prices.
            EXPECT_EQ(dc.Texts(), (std::vector<std::string>{c.lower, c.upper, c.middle, c.price, c.price, c.price}))
                << c.name;
        }
        EXPECT_EQ(textAt(ToolFifty::kPrice), c.price) << c.name;
        // Percentages stand beyond anchor 1, the price beyond anchor 0.
        EXPECT_EQ(tool.GetLabelRect(ToolFifty::kMiddle).left, 105 + 10) << c.name;
        EXPECT_EQ(tool.GetLabelRect(ToolFifty::kPrice).right, 25 - 10) << c.name;
    }
}

// A book may carry any 32-bit level; the labels and the level square still come out.
TEST_F(ToolFiftyTest, AnyLevelFromABookDraws) {
    // The level is stored as hexadecimal two's complement: these are the smallest and largest
    // 32-bit values and -100.
    for (const char* hex : {"80000000", "7FFFFFFF", "FFFFFF9C"}) {
        ToolNPerc tool(&chart_);
        tool.SetDrawContext(test::TestContext(&origin_));
        // Anchor 1 is the upper one here, so the middle label is the complement of the level and
        // not the level itself.
        tool.SetPoint(2, 100.0f, 50, 0, true);
        tool.SetPoint(10, 108.0f, 50, 1, true);
        std::string text = tool.GetSetText("<GET>", 22);
        // Steps over the 10 characters of the opening tag, so that only the value is replaced.
        const std::size_t at = text.find("<OPTIONAL>") + 10;
        text.replace(at, text.find("</OPTIONAL>") - at, hex);
        ToolNPerc read(&chart_);
        read.SetDrawContext(test::TestContext(&origin_));
        // Drops the outer element, as GetSetText reads only what stands inside it.
        const std::size_t body = text.find("\r\n") + 2;
        ASSERT_EQ(read.GetSetText(text.substr(body, text.rfind("</TOOL_N_PERCENT>") - body), 22), "<SUCCESS>") << hex;
        read.SetFlag(toolflag::kShowText, true);
        RecordingSurface dc;
        read.Draw(dc);
        // Kept in 64 bits because 100 minus the smallest level is 2147483748, more than an int can
        // hold.
        const std::int64_t p = read.GetOptional();
        const std::string middle = std::to_string(100 - p) + "%";
        const std::vector<std::string> texts = dc.Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), middle), texts.end()) << hex << "\n" << dc.Dump();
    }
}

TEST_F(ToolFiftyTest, WithoutAChartOnlyTheLinesAreDrawn) {
    ToolFifty tool(nullptr);
    tool.SetDrawContext(test::TestContext(&origin_));
    tool.SetPoint(2, 108.0f, 50, 0, true);
    tool.SetPoint(10, 100.0f, 50, 1, true);
    // The text flag is on, so the missing labels are due to the null owner alone.
    tool.SetFlag(toolflag::kShowText, true);
    RecordingSurface dc;
    tool.Draw(dc);
    EXPECT_TRUE(dc.Texts().empty()) << dc.Dump();
    EXPECT_EQ(dc.AllLines().size(), 3u) << "two range lines and the dotted line";
}

TEST_F(ToolFiftyTest, TheTextFormNestsTheChannelAndOldBooksGiveThePercentage) {
    ToolFifty tool(&chart_);
    tool.SetPoint(2, 108.0f, 50, 0, true);
    tool.SetPoint(10, 100.0f, 50, 1, true);
    const std::string text = tool.GetSetText("<GET>", 22);
    ASSERT_TRUE(text.starts_with("<TOOL_FIFTY>\r\n<TOOL_HORZ_CHANNEL>\r\n<TOOL_RECT>\r\n<TOOL_LINE2>\r\n"
                                 "<POINT_0>2,108.000000,50</POINT_0>\r\n<POINT_1>10,100.000000,50</POINT_1>\r\n"
                                 "<POINT_2>0,0.000000,50</POINT_2>\r\n<POINT_3>0,0.000000,50</POINT_3>\r\n<TOOL>\r\n"))
        << text;
    ASSERT_TRUE(text.ends_with("</TOOL>\r\n</TOOL_LINE2>\r\n</TOOL_RECT>\r\n</TOOL_HORZ_CHANNEL>\r\n</TOOL_FIFTY>\r\n"))
        << text;
    ToolFifty read(&chart_);
    // The cut removes the outer tags with their line breaks, 14 characters in front and 15 behind.
    EXPECT_EQ(read.GetSetText(text.substr(14, text.size() - 14 - 15), 22), "<SUCCESS>");
    EXPECT_EQ(read.GetSetText("<GET>", 22), text);

    ToolFifty old(&chart_);
    // A version 0 text carries the percentage in front of the channel element, and that value must
    // still be there after the channel is read.
    const std::string oldText = "<PERCENT>62</PERCENT>\r\n" + text.substr(14, text.size() - 14 - 15);
    EXPECT_EQ(old.GetSetText(oldText, 0), "<SUCCESS>");
    EXPECT_EQ(old.GetOptional(), 62);
    EXPECT_EQ(old.GetSetText("<TOOL_RECT>\r\n</TOOL_RECT>", 22), "<ERROR>") << "no channel element";
}

TEST_F(ToolFiftyTest, TheNPercentSquareSetsTheLevelByItsHeightInTheRange) {
    struct Case {
        const char* name;
        float price0, price1;  // y = (110 - price) * 8
        int pointerY;
        int n;
    };
    // The level is the pointer's distance from the upper line in percent of the range, cut to a
    // whole number: at y 31 it is 15 * 100 / 64 = 23.4, so 23. It stops at 0 and 100, does not
    // depend on which anchor is on top, and is 0 for a range of no height.
    const Case cases[] = {
        {"above the upper line", 108.0f, 100.0f, 10, 0},
        {"below the lower line", 108.0f, 100.0f, 90, 100},
        {"halfway", 108.0f, 100.0f, 48, 50},
        {"a fraction is cut", 108.0f, 100.0f, 31, 23},
        {"anchors reversed, above", 100.0f, 108.0f, 5, 0},
        {"anchors reversed, below", 100.0f, 108.0f, 85, 100},
        {"anchors reversed, halfway", 100.0f, 108.0f, 48, 50},
        {"a range of no height", 104.0f, 104.0f, 60, 0},
    };
    for (const Case& c : cases) {
        ToolNPerc tool(&chart_);
        tool.SetDrawContext(test::TestContext(&origin_));
        tool.SetPoint(2, c.price0, 50, 0, true);
        tool.SetPoint(10, c.price1, 50, 1, true);
        // The pointer's x of 300 lies far right of the tool, so the result rests on the height
        // alone.
        tool.DragHandle(300, c.pointerY, ToolNPerc::kLevelHandle, false);
        EXPECT_EQ(tool.GetOptional(), c.n) << c.name;
    }
}

TEST_F(ToolFiftyTest, AnUnselectedNPercentToolStillShowsAndAnswersItsSquare) {
    ToolNPerc tool(&chart_);
    tool.SetDrawContext(test::TestContext(&origin_));
    tool.SetPoint(2, 108.0f, 50, 0, true);
    tool.SetPoint(10, 100.0f, 50, 1, true);
    // y 48 is halfway down the range, so the level becomes 50 and the square is centred there, at
    // x (25 + 105) / 2 = 65, reaching 2 pixels to each side.
    tool.DragHandle(0, 48, ToolNPerc::kLevelHandle, false);
    tool.SetSelected(false);
    RecordingSurface dc;
    tool.Draw(dc);
    EXPECT_EQ(tool.GetLevelHandle(), (Rect{63, 46, 67, 50}));
    const auto squares = dc.CallsOf(platform::DrawCall::Kind::Rectangle);
    // Exactly one rectangle means that the corner handles of an unselected tool are not drawn.
    ASSERT_EQ(squares.size(), 1u) << dc.Dump();
    EXPECT_EQ(squares[0]->rect, (Rect{63, 46, 67, 50}));
    EXPECT_EQ(squares[0]->pen.style, platform::kPenStyleDot);
    EXPECT_EQ(tool.HitTestHandle(65, 48), ToolNPerc::kLevelHandle);
    // Hit testing still answers for a corner handle although it is not drawn.
    EXPECT_EQ(tool.HitTestHandle(25, 16), 0) << "the corners come first";
    EXPECT_TRUE(tool.HitTestBody(65, 48));
    const std::string text = tool.GetSetText("<GET>", 22);
    EXPECT_TRUE(text.starts_with("<TOOL_N_PERCENT>\r\n<TOOL_FIFTY>\r\n")) << text;
}

}  // namespace
}  // namespace orva::tools
