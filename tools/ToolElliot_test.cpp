/*
 * Checks the wave count by drawing it on a recording surface and comparing the texts, rectangles
 * and colours recorded, then by sending its text form through a second tool. Wave builds the tool
 * with a chosen number of placed points, which decides how many labels appear. The fake chart and
 * context give fixed pixels, so the expected positions are plain numbers.
 */
#include "tools/ToolElliot.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

using platform::RecordingSurface;

class ToolElliotTest : public ::testing::Test {
protected:
    /// A wave of `placed` points zig-zagging between the prices 100 and 104.
    ToolElliot& Wave(int placed, int numbering, bool parentheses, bool texts = true) {
        // Each call replaces the tool of the call before, so a reference from an earlier Wave must
        // not be used after the next one.
        owned_ = std::make_unique<ToolElliot>(&chart_);
        ToolElliot& tool = *owned_;
        tool.SetDrawContext(test::TestContext(&origin_));
        // Even points are at price 100 (y 80) and odd ones at 104 (y 48), so each point after the
        // start is alternately higher and lower than its neighbour.
        for (int i = 0; i < placed; ++i) tool.SetPoint(i * 2, i % 2 == 0 ? 100.0f : 104.0f, 50, i, true);
        ToolStyle look = tool.GetStyle();
        look.optional[0] = numbering;
        tool.SetStyle(look);
        tool.SetFlag(toolflag::kParentheses, parentheses);
        tool.SetFlag(toolflag::kShowText, texts);
        return *owned_;
    }

    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
    // Declared last so that it is destroyed first, while the chart and origin the tool was given
    // still exist.
    std::unique_ptr<ToolElliot> owned_;
};

TEST_F(ToolElliotTest, EveryPlacedPointAfterTheStartCarriesItsWaveLabel) {
    struct Case {
        const char* name;
        int placed;
        int numbering;
        bool parentheses;
        std::vector<std::string> labels;
    };
    // Styles 2 to 5 are Roman, and numbers outside that range on either side fall back to Arabic.
    // The letters ignore the style but take the parentheses.
    const Case cases[] = {
        {"Arabic numbers", 9, 0, false, {"1", "2", "3", "4", "5", "A", "B", "C"}},
        {"style 2: lower-case Roman", 9, 2, false, {"i", "ii", "iii", "iv", "v", "A", "B", "C"}},
        {"style 3 is style 2", 9, 3, false, {"i", "ii", "iii", "iv", "v", "A", "B", "C"}},
        {"style 5: upper-case Roman", 9, 5, false, {"I", "II", "III", "IV", "V", "A", "B", "C"}},
        {"parentheses also around the letters", 9, 4, true,
         {"(I)", "(II)", "(III)", "(IV)", "(V)", "(A)", "(B)", "(C)"}},
        {"a negative style gives Arabic numbers", 4, -3, false, {"1", "2", "3"}},
        {"a large style gives Arabic numbers", 3, 99, false, {"1", "2"}},
        {"while placing: each placed point after the start", 3, 0, false, {"1", "2"}},
        {"the start alone has no label", 1, 0, false, {}},
    };
    for (const Case& c : cases) {
        ToolElliot& tool = Wave(c.placed, c.numbering, c.parentheses);
        RecordingSurface dc;
        tool.Draw(dc);
        EXPECT_EQ(dc.Texts(), c.labels) << c.name << "\n" << dc.Dump();
    }
}

TEST_F(ToolElliotTest, WithoutTheTextOptionNoLabelIsDrawn) {
    ToolElliot& tool = Wave(9, 4, false, false);
    RecordingSurface dc;
    tool.Draw(dc);
    EXPECT_TRUE(dc.Texts().empty()) << dc.Dump();
    // Draw switches this option off for the base line and must put back the value it found, not
    // simply true.
    EXPECT_FALSE(tool.HasFlag(toolflag::kShowText)) << "the option stays as it was";
}

TEST_F(ToolElliotTest, ALabelStandsBelowAPointLowerThanTheOneBeforeIt) {
    ToolElliot& tool = Wave(3, 0, false);
    RecordingSurface dc;
    tool.Draw(dc);
    // Point 1 (price 104, y 48) is higher than point 0 (price 100, y 80): above it.
    const Rect one = tool.GetLabelRect(1);
    // The gap of 9 pixels lies between point and label, so this one spans y 26 to 39.
    EXPECT_EQ(one.bottom, 48 - 9);
    EXPECT_EQ(one.bottom - one.top, 13) << "the height of \"Mg\" in a 10-point font";
    // Point 2 (y 80) is lower than point 1: below it.
    EXPECT_EQ(tool.GetLabelRect(2).top, 80 + 9);
    const platform::DrawCall* label = dc.FindText("2");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textColor, tool.GetFontColor());
}

TEST_F(ToolElliotTest, TheTextFormWrapsTheMultiPointLineAndReadsBackByteIdentical) {
    ToolElliot& tool = Wave(4, 2, true);
    const std::string text = tool.GetSetText("<GET>", 22);
    ASSERT_TRUE(text.starts_with("<TOOL_ELLIOT>\r\n<TOOL_LINEMULTI>\r\n<POINT_0>0,100.000000,50</POINT_0>\r\n"))
        << text;
    // Four points are placed, numbered 0 to 3, so POINT_4 is the first unplaced one and carries
    // the placeholder bar -2147483647.
    EXPECT_NE(text.find("<POINT_4>-2147483647,0.000000,50</POINT_4>\r\n<TOOL>"), std::string::npos)
        << "the points up to and including the one after the placed ones: " << text;
    ASSERT_TRUE(text.ends_with("</TOOL>\r\n</TOOL_LINEMULTI>\r\n</TOOL_ELLIOT>\r\n")) << text;

    ToolElliot read(&chart_);
    // Strips the outer element: "<TOOL_ELLIOT>" with its line end is 15 characters, and the
    // closing tag with its own is 16. A tool reads its content without that wrapper, though it
    // writes the wrapper itself.
    const std::string content = text.substr(15, text.size() - 15 - 16);
    EXPECT_EQ(read.GetSetText(content, 22), "<SUCCESS>");
    EXPECT_EQ(read.GetSetText("<GET>", 22), text);
    EXPECT_EQ(read.GetHandlesPlaced(), 4);

    ToolElliot broken(&chart_);
    EXPECT_EQ(broken.GetSetText("<POINT_0>1,2.0,50</POINT_0>", 22), "<ERROR>") << "no multi-point element";
}

}  // namespace
}  // namespace orva::tools
