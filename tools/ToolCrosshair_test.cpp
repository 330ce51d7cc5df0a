/*
 * Checks the crosshair against a fake chart on which the anchor sits at the screen point (35, 80).
 * Hit tests and drawing are run as tables of flag combinations, and a recording surface gives back
 * the lines, texts and rectangles drawn. The last test sends the anchor through the text form and
 * the binary form, including older layouts of both. The tests in the fixture start from a tool
 * whose single handle is already placed.
 */
#include "tools/ToolCrosshair.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolArchive.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

using platform::RecordingSurface;

class ToolCrosshairTest : public ::testing::Test {
protected:
    ToolCrosshairTest() {
        // The draw context has to be set before the drag, because DragHandle converts between
        // screen and chart coordinates.
        tool_.SetDrawContext(test::TestContext(&origin_));
        tool_.DragHandle(35, 80, 0, true);  // bar 3, price 100: the screen point (35, 80)
    }
    // Members are built in this order and destroyed in reverse, so the registry and the chart
    // exist before tool_ loads its defaults and outlive it.
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
    ToolCrosshair tool_{&chart_};
};

TEST_F(ToolCrosshairTest, TheLinesAnswerWithinTwoPixelsAndTheHandleAlways) {
    struct Case {
        const char* name;
        std::uint32_t lines;
        Point p;
        bool body;
        int handle;
    };
    // The first rows use y = 10, far from the handle at 33 to 37 by 78 to 82, so only the line can
    // answer. In the row without lines the handle still returns 0, since HitTestHandle doesn't
    // look at the line flags.
    const Case cases[] = {
        {"vertical: 2 pixels beside", ToolCrosshair::kVertical, {37, 10}, true, -1},
        {"vertical: 3 pixels beside", ToolCrosshair::kVertical, {38, 10}, false, -1},
        {"horizontal: 2 pixels above", ToolCrosshair::kHorizontal, {300, 78}, true, -1},
        {"horizontal off: no answer there", ToolCrosshair::kVertical, {300, 78}, false, -1},
        {"no lines: the body never answers", 0, {35, 80}, false, 0},
        {"the handle at the centre", ToolCrosshair::kVertical | ToolCrosshair::kHorizontal, {36, 81}, true, 0},
    };
    for (const Case& c : cases) {
        // The same tool serves every row, so both line flags are cleared before the row's own are
        // set. For the row with 0 the second call has an empty mask and changes nothing.
        tool_.SetFlag(ToolCrosshair::kVertical | ToolCrosshair::kHorizontal, false);
        tool_.SetFlag(c.lines, c.lines != 0);
        EXPECT_EQ(tool_.HitTestBody(c.p.x, c.p.y), c.body) << c.name;
        EXPECT_EQ(tool_.HitTestHandle(c.p.x, c.p.y), c.handle) << c.name;
    }
}

TEST_F(ToolCrosshairTest, ThePriceLabelShowsOnlyInThePriceChart) {
    struct Case {
        const char* name;
        bool inPriceChart;
        bool showText;
        bool selected;
        bool label;
    };
    // The last row separates the two effects of selection: in another panel the handle is drawn
    // but the price is not.
    const Case cases[] = {
        {"texts on", true, true, false, true},
        {"texts off but selected", true, false, true, true},
        {"texts off, not selected", true, false, false, false},
        {"in a panel, even selected", false, true, true, false},
    };
    const Rect panel{0, 0, 400, 256};
    for (const Case& c : cases) {
        tool_.SetInPriceChart(c.inPriceChart);
        tool_.SetFlag(toolflag::kShowText, c.showText);
        tool_.SetSelected(c.selected);
        tool_.SetFlag(ToolCrosshair::kVertical | ToolCrosshair::kHorizontal, true);
        RecordingSurface dc;
        tool_.DrawPriceLabel(dc, panel);
        EXPECT_EQ(dc.FindText("100.00") != nullptr, c.label) << c.name << "\n" << dc.Dump();
        // The handle is the only rectangle DrawPriceLabel draws, so the count depends on selection
        // alone.
        EXPECT_EQ(dc.Count(platform::DrawCall::Kind::Rectangle), c.selected ? 1 : 0) << c.name;
    }
    // The last row left the tool selected, with texts on, but outside the price chart; switching
    // this one setting back is enough to bring the label back.
    tool_.SetInPriceChart(true);
    RecordingSurface dc;
    tool_.DrawPriceLabel(dc, panel);
    const platform::DrawCall* label = dc.FindText("100.00");
    ASSERT_NE(label, nullptr);
    // Six characters plus one spare at 7 pixels each give the 49 taken from the right edge.
    // Vertically, 5 is the gap above the line and 13 the text height, so the label's top is at 62.
    EXPECT_EQ(label->points.at(0), (Point{400 - 7 * 7, 80 - 5 - 13})) << "right edge, above the line";
    const auto lines = dc.LinesInColor(tool_.GetStyle().foreground.color);
    // The short leader to the label is drawn with the same pen as the two long lines, so the test
    // searches for each long line instead of comparing the whole list.
    EXPECT_NE(std::find(lines.begin(), lines.end(), platform::Segment{{35, 0}, {35, 256}}), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), platform::Segment{{0, 80}, {400, 80}}), lines.end());
}

TEST_F(ToolCrosshairTest, TheOtherPanelGetsTheVerticalLineOnlyWhenAsked) {
    tool_.SetFlag(ToolCrosshair::kVertical, true);
    // The vertical flag stays on in both passes, which leaves kOtherPanels as the only reason for
    // the line to appear or not.
    for (bool otherPanels : {false, true}) {
        tool_.SetFlag(ToolCrosshair::kOtherPanels, otherPanels);
        RecordingSurface dc;
        tool_.DrawVerticalLine(dc, 270, 370);
        const auto lines = dc.AllLines();
        EXPECT_EQ(lines.size(), otherPanels ? 1u : 0u) << dc.Dump();
        if (otherPanels && !lines.empty()) EXPECT_EQ(lines[0], (platform::Segment{{35, 270}, {35, 370}}));
    }
}

TEST_F(ToolCrosshairTest, TextAndBinaryFormsKeepTheCentre) {
    const std::string text = tool_.GetSetText("<GET>", 22);
    ASSERT_TRUE(text.starts_with("<TOOL_CROSSHAIR>\r\n<POINT>3,100.000000,50</POINT>\r\n<TOOL>\r\n")) << text;
    ToolCrosshair read(&chart_);
    // GetSetText reads the text inside its own wrapper, so the wrapper is cut off: 18 characters
    // for the opening tag with its line end, and 19 for the closing one.
    EXPECT_EQ(read.GetSetText(text.substr(18, text.size() - 18 - 19), 22), "<SUCCESS>");
    EXPECT_EQ(read.GetSetText("<GET>", 22), text);
    EXPECT_EQ(read.GetHandleChartPoint(0), (ChartPoint{3, 100.0f, 50}));

    // Version 0 books switch the lines by their own tags.
    ToolCrosshair old(&chart_);
    // The two flags get opposite values, so mixing up the tags or the bits would fail one of the
    // checks below.
    ASSERT_EQ(old.GetSetText("<POINT>2,99.5,50</POINT>\r\n<SHOW_HORZ>1</SHOW_HORZ>\r\n<SHOW_VERT>0</SHOW_VERT>\r\n"
                             "<TOOL>\r\n<IN_TICKCHART>1</IN_TICKCHART>\r\n</TOOL>",
                             0),
              "<SUCCESS>");
    EXPECT_TRUE(old.HasFlag(ToolCrosshair::kHorizontal));
    EXPECT_FALSE(old.HasFlag(ToolCrosshair::kVertical));

    // Records before version 16 have no position: the centre is at the bar centre.
    ToolArchive out = ToolArchive::ForStoring(22);
    tool_.Serialize(out);
    std::vector<std::uint8_t> bytes = out.Bytes();
    // Serialize writes the centre last, so dropping four bytes removes just its position.
    bytes.resize(bytes.size() - 4);
    ToolCrosshair older(&chart_);
    ToolArchive in = ToolArchive::ForLoading(bytes, 15);
    older.Serialize(in);
    EXPECT_EQ(older.GetCentre(), (ChartPoint{3, 100.0f, 50}));
    // Nothing left over shows that the loader used up the shortened record exactly, without
    // expecting a position.
    EXPECT_EQ(in.Remaining(), 0u);
}

}  // namespace
}  // namespace orva::tools
