// The horizontal and trend channels, the wedge and the bear/bull wedge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolArchive.h"
#include "tools/ToolHChannel.h"
#include "tools/ToolTChannel.h"
#include "tools/ToolTesting.h"
#include "tools/ToolWedge.h"

namespace orva::tools {
namespace {

using platform::DrawCall;
using platform::RecordingSurface;

// Screen x of bar b is 5 + 10 b; screen y of price p is (110 - p) * 8.
Point ChannelScreen(int bar, float price) { return Point{5 + 10 * bar, static_cast<int>((110.0f - price) * 8.0f)}; }

// Shared set-up for the channel and wedge tests. The tools keep to one fake chart and one origin,
// so the screen positions from ChannelScreen hold for each of them.
class ToolChannelTest : public ::testing::Test {
protected:
    /// Places a tool as the chart window does: a press, pointer moves and clicks.
    template <class T>
    std::unique_ptr<T> Placed(std::initializer_list<Point> clicks, bool complete = true) {
        // The list must hold at least one point, since the first is read without a check. The draw
        // context is given the address of origin_, so the tool should not be used after the
        // fixture is gone.
        auto tool = std::make_unique<T>(&chart_);
        tool->SetDrawContext(test::TestContext(&origin_));
        // Snapping is off so that the points land where the test clicks and not on a nearby price.
        tool->SetFlag(toolflag::kSnap, false);
        const Point* p = clicks.begin();
        // The press fixes point 0, and the move of handle 1 at the same spot starts the next point
        // there. From then on the index is -1, which leaves it to the tool which point is being
        // placed.
        tool->DragHandle(p->x, p->y, 0, true);
        tool->DragHandle(p->x, p->y, 1, false);
        for (++p; p != clicks.end(); ++p) {
            tool->DragHandle(p->x, p->y, -1, false);  // the pointer moves there
            // With `complete` false the last point gets the pointer move but no click, which
            // leaves the tool in the middle of its placing.
            if (complete || p + 1 != clicks.end()) tool->DragHandle(p->x, p->y, -1, true);
        }
        return tool;
    }
    static std::vector<Point> FillOf(const RecordingSurface& dc) {
        // Returns from the first polygon on the surface; the loop only serves to cover the case of
        // none, which gives an empty vector.
        for (const DrawCall* call : dc.CallsOf(DrawCall::Kind::Polygon)) return call->points;
        return {};
    }
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
};

TEST_F(ToolChannelTest, FourClicksPlaceTwoLinesAndTheirMiddles) {
    auto channel = Placed<ToolTChannel>({ChannelScreen(2, 100), ChannelScreen(12, 106), ChannelScreen(2, 96),
                                         ChannelScreen(12, 102)});
    EXPECT_EQ(channel->GetHandlesPlaced(), 4);
    // Slots 4 and 5 are not clicked but derived. Slot 4 is the middle of points 1 and 2, bar (12 +
    // 2) / 2 = 7 and price (106 + 96) / 2 = 101; slot 5 is the middle of points 0 and 3, (100 +
    // 102) / 2 = 101. They coincide here because the two lines are parallel and equally long.
    const ChartPoint expected[6] = {{2, 100.0f, 50}, {12, 106.0f, 50}, {2, 96.0f, 50},
                                    {12, 102.0f, 50}, {7, 101.0f, 50}, {7, 101.0f, 50}};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(channel->GetPoint(i), expected[i]) << "slot " << i;
    channel->SetSelected(false);
    RecordingSurface dc;
    channel->Draw(dc);
    const std::vector<platform::Segment> lines = dc.AllLines();
    // The comparison includes the order: the line of points 2 and 3 is expected before the line of
    // points 0 and 1.
    const std::vector<platform::Segment> solid = {{ChannelScreen(2, 96), ChannelScreen(12, 102)},
                                                  {ChannelScreen(2, 100), ChannelScreen(12, 106)}};
    EXPECT_EQ(lines, solid) << dc.Dump();
}

TEST_F(ToolChannelTest, WhilePlacingTheLinesAreDottedAndTheFillFollowsThePointer) {
    struct Case {
        const char* name;
        std::vector<Point> clicks;  // the last one only followed by the pointer
        std::vector<Point> fill;
        int dotted;
    };
    // The order 2, 0, 1, 3 walks round the outline. In the order 0, 1, 2, 3 the sides from 1 to 2
    // and from 3 to 0 would cross.
    const Point a = ChannelScreen(2, 100), b = ChannelScreen(12, 106), c = ChannelScreen(2, 96), d = ChannelScreen(12, 102);
    const Case cases[] = {
        {"first line placed, the pointer on the third point: the triangle 2, 0, 1", {a, b, c}, {c, a, b}, 1},
        {"three placed, the pointer on the fourth: the quadrilateral 2, 0, 1, 3", {a, b, c, d}, {c, a, b, d}, 2},
    };
    for (const Case& k : cases) {
        auto tool = std::make_unique<ToolTChannel>(&chart_);
        tool->SetDrawContext(test::TestContext(&origin_));
        tool->SetFlag(toolflag::kSnap, false);
        // The same gestures as in Placed, written out because the clicks come from a vector and
        // the last one must stay a mere pointer move.
        tool->DragHandle(k.clicks[0].x, k.clicks[0].y, 0, true);
        for (std::size_t i = 1; i < k.clicks.size(); ++i) {
            tool->DragHandle(k.clicks[i].x, k.clicks[i].y, -1, false);
            if (i + 1 < k.clicks.size()) tool->DragHandle(k.clicks[i].x, k.clicks[i].y, -1, true);
        }
        RecordingSurface dc;
        // The fill comes from DrawBackground and the lines from Draw, so both go to one surface
        // before it is examined.
        tool->DrawBackground(dc);
        tool->Draw(dc);
        EXPECT_EQ(FillOf(dc), k.fill) << k.name;
        int dotted = 0;
        // The comparison adds 1 for a dotted pen and 0 for another, so other lines on the surface
        // do not disturb the count.
        for (const DrawCall* line : dc.CallsOf(DrawCall::Kind::Line)) dotted += line->pen.style == platform::kPenStyleDot;
        EXPECT_EQ(dotted, k.dotted) << k.name << "\n" << dc.Dump();
    }
}

TEST_F(ToolChannelTest, AMiddleHandleShiftsItsLineOnly) {
    auto channel = Placed<ToolTChannel>({ChannelScreen(2, 100), ChannelScreen(12, 106), ChannelScreen(2, 96),
                                         ChannelScreen(12, 102)});
    // Handle 4 (the middle of points 1 and 2) dragged ten price units down... of a 110..78 panel:
    // from 101 to 91 moves points 1 and 2 by ten; points 0 and 3 stay.
    const Point middle = ChannelScreen(7, 91);
    // The pointer stays on bar 7, where the handle already stood, so the bars are unchanged and
    // the prices alone move: 106 - 10 = 96 and 96 - 10 = 86.
    channel->DragHandle(middle.x, middle.y, 4, false);
    EXPECT_EQ(channel->GetPoint(0), (ChartPoint{2, 100.0f, 50}));
    EXPECT_EQ(channel->GetPoint(1), (ChartPoint{12, 96.0f, 50}));
    EXPECT_EQ(channel->GetPoint(2), (ChartPoint{2, 86.0f, 50}));
    EXPECT_EQ(channel->GetPoint(3), (ChartPoint{12, 102.0f, 50}));
    EXPECT_EQ(channel->GetPoint(4).price, 91.0f);
    // Handle 5 takes points 0 and 3.
    const Point other = ChannelScreen(7, 103);
    // The middle of points 0 and 3 was at 101, so a drag to 103 adds 2 to both: 100 becomes 102
    // and 102 becomes 104. Point 1 keeps the 96 it got from the first drag.
    channel->DragHandle(other.x, other.y, 5, false);
    EXPECT_EQ(channel->GetPoint(0).price, 102.0f);
    EXPECT_EQ(channel->GetPoint(3).price, 104.0f);
    EXPECT_EQ(channel->GetPoint(1).price, 96.0f);
}

TEST_F(ToolChannelTest, AZeroWidthHidesTheLinesButKeepsTheFillAndTheBodyIsTheQuadrilateral) {
    auto channel = Placed<ToolTChannel>({ChannelScreen(2, 100), ChannelScreen(12, 106), ChannelScreen(2, 96),
                                         ChannelScreen(12, 102)});
    ToolStyle look = channel->GetStyle();
    // Zero is the width that switches the lines off; the cleared kLineWidth flag is looked at
    // after drawing.
    look.foreground.width.x = 0;
    channel->SetStyle(look);
    channel->SetSelected(false);
    RecordingSurface dc;
    channel->DrawBackground(dc);
    channel->Draw(dc);
    EXPECT_TRUE(dc.AllLines().empty()) << dc.Dump();
    EXPECT_FALSE(channel->HasFlag(toolflag::kLineWidth));
    EXPECT_EQ(FillOf(dc).size(), 4u);
    // Between the lines, on the lines' far side and outside.
    EXPECT_TRUE(channel->HitTestBody(ChannelScreen(7, 101).x, ChannelScreen(7, 101).y));
    // At bar 7 the lines stand at 103 and 99, so 101 was between them and 108 is above both. Bar
    // 20 lies past the ends at bar 12, so its price does not matter.
    EXPECT_FALSE(channel->HitTestBody(ChannelScreen(7, 108).x, ChannelScreen(7, 108).y));
    EXPECT_FALSE(channel->HitTestBody(ChannelScreen(20, 101).x, ChannelScreen(20, 101).y));
}

TEST_F(ToolChannelTest, TheHorizontalChannelsPricesStandBeyondCorner1OnTheirLines) {
    struct Case {
        const char* name;
        int bar0;
        float price0;
        int bar1;
        float price1;
        std::string upper, lower;  // the prices shown on the upper and the lower line
        bool right;                // beyond corner 1 to the right (else to the left)
    };
    // The upper label belongs to the higher price whichever corner holds it, while the side
    // follows corner 1. Equal bars count as left.
    const Case cases[] = {
        {"corner 1 right of and below corner 0", 2, 108.0f, 10, 100.0f, "108.00", "100.00", true},
        {"corner 1 right of and above corner 0", 2, 100.0f, 10, 108.0f, "108.00", "100.00", true},
        {"corner 1 left of corner 0", 10, 108.0f, 2, 100.0f, "108.00", "100.00", false},
        {"corner 1 left of and above corner 0", 12, 96.0f, 4, 104.0f, "104.00", "96.00", false},
        {"both corners on one bar", 6, 104.0f, 6, 101.0f, "104.00", "101.00", false},
    };
    for (const Case& c : cases) {
        ToolHChannel tool(&chart_);
        tool.SetDrawContext(test::TestContext(&origin_));
        tool.SetPoint(c.bar0, c.price0, 50, 0, true);
        tool.SetPoint(c.bar1, c.price1, 50, 1, true);
        ToolStyle look = tool.GetStyle();
        // The option is added to the flags the tool already has, so the rest of its look stays as
        // it was.
        look.flags |= toolflag::kShowText;
        tool.SetStyle(look);
        RecordingSurface dc;
        tool.Draw(dc);
        // The label keeps 10 pixels from this x. With corner 1 on bar 10, x is 105 and the label's
        // left edge is 115; on bar 2, x is 25 and its right edge is 15.
        const int corner1 = ChannelScreen(c.bar1, c.price1).x;
        // Screen y grows downward, so the smaller y is the upper line: 108 gives 16 and 100 gives
        // 80. The bar passed as 0 plays no part, as only y is taken.
        const int lineY[2] = {std::min(ChannelScreen(0, c.price0).y, ChannelScreen(0, c.price1).y),
                              std::max(ChannelScreen(0, c.price0).y, ChannelScreen(0, c.price1).y)};
        const std::string texts[2] = {c.upper, c.lower};
        for (int i = 0; i < 2; ++i) {
            const Rect& r = tool.GetPriceLabelRect(i);
            // Looks for the text drawn at the corner of the label's rectangle. This ties the
            // rectangle the tool reports to what it really drew; with no match the result is a
            // word that equals none of the prices.
            const std::string drawn = [&] {
                for (const platform::DrawCall* t : dc.CallsOf(platform::DrawCall::Kind::Text))
                    if (t->rect.left == r.left && t->rect.top == r.top) return t->text;
                return std::string("<none>");
            }();
            const int edge = c.right ? r.left : r.right;
            const int expectedEdge = c.right ? corner1 + 10 : corner1 - 10;
            const int middle = (r.top + r.bottom) / 2;
            // The label's middle may be one pixel off its line, because the text height can be odd
            // and the division cuts. Text, edge and height are tested together so that a failure
            // prints them all.
            EXPECT_TRUE(drawn == texts[i] && edge == expectedEdge && std::abs(middle - lineY[i]) <= 1)
                << c.name << ", label " << i << ": expected \"" << texts[i] << "\" with its "
                << (c.right ? "left" : "right") << " edge at " << expectedEdge << " on y " << lineY[i]
                << "; drawn \"" << drawn << "\" from x " << r.left << " to " << r.right << ", y " << r.top
                << " to " << r.bottom << "\n"
                << dc.Dump();
        }
    }
}

TEST_F(ToolChannelTest, OlderBooksHoldFourPointsWithoutPositions) {
    auto channel = Placed<ToolTChannel>({ChannelScreen(2, 100), ChannelScreen(12, 106), ChannelScreen(2, 96),
                                         ChannelScreen(12, 102)});
    ToolArchive out = ToolArchive::ForStoring(22);
    channel->Serialize(out);
    // Version 15: the same record with 8-byte points.
    std::vector<std::uint8_t> bytes = out.Bytes();
    // The four points are the last 4 * 12 = 48 bytes of the record, so everything before them is
    // copied unchanged. A field stored after the points would break this split.
    const std::size_t head = bytes.size() - 4 * 12;
    std::vector<std::uint8_t> old(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(head));
    // Keeps the first 8 bytes of each point, its bar and price, and drops the last 4, which hold
    // the position. The old record ends up 16 bytes shorter.
    for (int i = 0; i < 4; ++i) {
        const auto* p = bytes.data() + head + 12 * i;
        old.insert(old.end(), p, p + 8);
    }
    ToolTChannel loaded(&chart_);
    ToolArchive in = ToolArchive::ForLoading(old, 15);
    loaded.Serialize(in);
    // Nothing left over shows that the loader took 8 bytes a point for version 15.
    EXPECT_EQ(in.Remaining(), 0u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(loaded.GetPoint(i).bar, channel->GetPoint(i).bar) << i;
        EXPECT_EQ(loaded.GetPoint(i).price, channel->GetPoint(i).price) << i;
        // The position is not in the old bytes, so 50 has to be filled in by the loader.
        EXPECT_EQ(loaded.GetPoint(i).position, 50) << i;
    }
}

TEST_F(ToolChannelTest, TheWedgesSecondSideRunsFromTheApexAndItsEndsStayJoined) {
    const Point apex = ChannelScreen(2, 100), first = ChannelScreen(14, 106), second = ChannelScreen(14, 94);
    // While the third point follows the pointer the second side already shows.
    auto placing = Placed<ToolWedge>({apex, first, second}, false);
    placing->SetSelected(false);
    RecordingSurface dc;
    placing->Draw(dc);
    const std::vector<platform::Segment> lines = dc.AllLines();
    // Searches for the side instead of comparing the whole list, so the other lines drawn during
    // placing are left open.
    EXPECT_NE(std::find(lines.begin(), lines.end(), platform::Segment{apex, second}), lines.end()) << dc.Dump();

    auto wedge = Placed<ToolWedge>({apex, first, second});
    EXPECT_EQ(wedge->GetHandlesPlaced(), 3);
    const Point moved = ChannelScreen(16, 90);
    wedge->DragHandle(moved.x, moved.y, 2, false);
    EXPECT_EQ(wedge->GetPoint(2), (ChartPoint{16, 90.0f, 50}));
    // Three clicks fill points 0 to 2; point 3 is the far end of the second side's line and has to
    // follow point 2 after a drag as well as after a move.
    EXPECT_EQ(wedge->GetPoint(3), wedge->GetPoint(2));
    // Gives the grab point first, because MoveBy takes the pointer's new position and not a
    // distance. Grabbed at the apex (25, 80) and moved to (45, 64), the tool shifts by 2 bars and
    // 2 price units.
    wedge->CacheAnchor(apex.x, apex.y);
    const Point to = ChannelScreen(4, 102);
    wedge->MoveBy(to.x, to.y);
    EXPECT_EQ(wedge->GetPoint(0), (ChartPoint{4, 102.0f, 50}));
    EXPECT_EQ(wedge->GetPoint(3), wedge->GetPoint(2));

    // Read from a book whose fourth point differed: drawn from the apex to point 2.
    const std::string text =
        "<TOOL_TREND_CHANNEL>\r\n<POINT_0>2,100.000000,50</POINT_0>\r\n<POINT_1>14,106.000000,50</POINT_1>\r\n"
        "<POINT_2>14,94.000000,50</POINT_2>\r\n<POINT_3>30,80.000000,50</POINT_3>\r\n"
        "<TOOL>\r\n<HANDLES_PLACED>3</HANDLES_PLACED>\r\n</TOOL>\r\n</TOOL_TREND_CHANNEL>";
    ToolWedge read(&chart_);
    read.SetDrawContext(test::TestContext(&origin_));
    // The wedge accepts the bare trend channel element, without a wrapper of its own.
    ASSERT_EQ(read.GetSetText(text, 22), "<SUCCESS>");
    // Holds before anything is drawn: the stored (30, 80) has already given way to point 2 at (14,
    // 94).
    EXPECT_EQ(read.GetPoint(3), read.GetPoint(2));
    RecordingSurface drawn;
    read.Draw(drawn);
    EXPECT_EQ(drawn.AllLines(), (std::vector<platform::Segment>{{apex, second}, {apex, first}})) << drawn.Dump();
}

TEST_F(ToolChannelTest, TheBearBullBaseStandsOnOneBar) {
    const Point low = ChannelScreen(4, 92), high = ChannelScreen(9, 104), apex = ChannelScreen(20, 98);
    auto tool = Placed<ToolBearBull>({low, high, apex});
    EXPECT_EQ(tool->GetKind(), tooltype::kBearBull);
    EXPECT_EQ(tool->GetPoint(0), (ChartPoint{4, 92.0f, 50}));
    EXPECT_EQ(tool->GetPoint(1), (ChartPoint{4, 104.0f, 50})) << "the second click lands on the first point's bar";
    // The apex is free of the base's bar.
    EXPECT_EQ(tool->GetPoint(2), (ChartPoint{20, 98.0f, 50}));
    // Dragging a base point sideways changes its price only.
    const Point side = ChannelScreen(12, 90);
    // The pointer is on bar 12 at price 90; the price is taken and the bar stays 4.
    tool->DragHandle(side.x, side.y, 0, false);
    EXPECT_EQ(tool->GetPoint(0), (ChartPoint{4, 90.0f, 50}));
    tool->DragHandle(side.x, ChannelScreen(12, 106).y, 1, false);
    EXPECT_EQ(tool->GetPoint(1), (ChartPoint{4, 106.0f, 50}));
    // It keeps the wedge's look and comes back from a book as itself.
    EXPECT_EQ(tool->GetStyle().flags, ToolWedge(&chart_).GetStyle().flags);
    const std::string written = tool->GetSetText("<GET>", 22);
    // Three elements are nested, from the tool's own through the wedge's to the trend channel's,
    // which holds the points.
    ASSERT_TRUE(written.starts_with("<TOOL_BEAR_BULL>\r\n<TOOL_WEDGE>\r\n<TOOL_TREND_CHANNEL>\r\n")) << written;
}

}  // namespace
}  // namespace orva::tools
