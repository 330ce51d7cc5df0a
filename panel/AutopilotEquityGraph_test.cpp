// The Autopilot balance graph drawn on a recording surface: the vertical grid
// lines and date labels every eighth point, the line's scale (a flat curve 3
// pixels below the plot's top), profit or loss from 0, fill and bars, the
// cursor's read-out, and the black area without a chart.
#include "panel/AutopilotEquityGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Colors.h"
#include "platform/RecordingSurface.h"

namespace orva::panel {
namespace {

using platform::DrawCall;
using platform::Point;
using platform::Rect;
using platform::RecordingSurface;

constexpr platform::Color kGraphTestGrid = platform::MakeColor(40, 40, 40);
constexpr platform::Color kGraphTestCurve = platform::MakeColor(0, 200, 0);
// The recording surface measures "$-XXXXXXX.gX" as 12 x 7 = 84 by 13 pixels.
constexpr Rect kGraphTestArea{0, 0, 800, 400};
// The plot is the part of the area left of the value ruler and above the date labels: 800 - 84 =
// 716 wide and, below it, two text lines of 13 pixels give 400 - 26 = 374. Checks that use this
// rectangle rely on the title line being switched off, since it starts at the area's top.
constexpr Rect kGraphTestPlot{0, 0, 716, 374};

EquityGraphLook GraphTestLook() {
    EquityGraphLook look;
    // Grid and curve get different colours because the tests tell their lines apart by colour
    // alone.
    look.grid = kGraphTestGrid;
    look.curve = kGraphTestCurve;
    look.cursorPen = platform::Pen::Solid(platform::MakeColor(255, 255, 0));
    look.showTitle = false;
    return look;
}

// The first value is the initial balance and the later ones are the results of single trades, so
// {1000, 500, -1000} makes the curve 1000, 1500, 500. The position in the vector becomes the point
// number.
EquityGraphData GraphTestData(std::vector<double> values) {
    EquityGraphData data;
    marketdata::VDate date;
    date.SetYmd(2024, 3, 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        marketdata::VDate d;
        // The remainder keeps the day between 1 and 28, so long curves still get valid dates;
        // point 28 is on March 1 again.
        d.SetYmd(2024, 3, 1 + static_cast<int>(i % 28));
        data.points[static_cast<std::int32_t>(i)] = autopilot::AutopilotEquityPoint{values[i], 0.0, d};
    }
    return data;
}

// Returns the x positions in drawing order. Horizontal grid lines share the colour and are left
// out because their ends differ in x.
std::vector<int> GraphTestVerticalGridX(const RecordingSurface& dc) {
    std::vector<int> xs;
    for (const platform::Segment& s : dc.LinesInColor(kGraphTestGrid))
        if (s.from.x == s.to.x) xs.push_back(s.from.x);
    return xs;
}

// A date label is recognised by three things together: the colon of its time, the text call it was
// drawn with, and a rectangle that starts exactly at the plot's bottom edge. The position matters
// because the cursor's read-out in the title also holds a colon.
int GraphTestDateLabels(const RecordingSurface& dc) {
    int n = 0;
    for (const DrawCall* c : dc.CallsOf(DrawCall::Kind::Text))
        if (c->text.find(':') != std::string::npos && c->fromDrawText && c->rect.top == kGraphTestPlot.bottom) ++n;
    return n;
}

TEST(AutopilotEquityGraph, VerticalGridLinesAndDatesStandAtEveryEighthPoint) {
    struct Case {
        const char* name;
        int points;
        std::vector<int> indexes;
    };
    // The distance between labelled points is the number of points divided by 8 in whole numbers:
    // 7 gives 0 and no lines, 8 gives 1, and 100 gives 12, whose last multiple below 100 is 96.
    const std::vector<Case> cases{
        {"7 points: none", 7, {}},
        {"8 points: every point from 1 to 7", 8, {1, 2, 3, 4, 5, 6, 7}},
        {"100 points: every 12th", 100, {12, 24, 36, 48, 60, 72, 84, 96}},
    };
    for (const Case& c : cases) {
        RecordingSurface dc;
        std::vector<double> values(static_cast<std::size_t>(c.points), 10.0);
        values[0] = 1000.0;
        const EquityGraphData data = GraphTestData(values);
        // A cursor at (-5, -5) lies outside the area, so no cursor lines or label boxes mix with
        // the lines and texts being counted.
        DrawEquityGraph(dc, kGraphTestArea, &data, GraphTestLook(), EquityGraphStyle{}, Point{-5, -5});
        const double step = static_cast<double>(kGraphTestPlot.Width()) / c.points;
        std::vector<int> expected;
        // The position is cut down to a whole pixel, not rounded: with 100 points the step is
        // 7.16, so point 12 stands at 85.92 and is expected at 85. Rounding in the drawing code
        // would fail this check.
        for (int i : c.indexes) expected.push_back(static_cast<int>(kGraphTestPlot.left + step * i));
        EXPECT_EQ(GraphTestVerticalGridX(dc), expected) << c.name;
        EXPECT_EQ(GraphTestDateLabels(dc), static_cast<int>(c.indexes.size())) << c.name;
    }
}

TEST(AutopilotEquityGraph, AFlatBalanceIsALine3PixelsBelowThePlotsTopWithEqualLabels) {
    RecordingSurface dc;
    // Three trades without a result keep the balance at 5000, so the highest and the lowest value
    // are equal and the scale has no range to divide by.
    const EquityGraphData data = GraphTestData({5000.0, 0.0, 0.0, 0.0});
    DrawEquityGraph(dc, kGraphTestArea, &data, GraphTestLook(), EquityGraphStyle{}, Point{-5, -5});
    const auto polylines = dc.CallsOf(DrawCall::Kind::Polyline);
    ASSERT_EQ(polylines.size(), 1u) << dc.Dump();
    ASSERT_EQ(polylines[0]->points.size(), 4u);
    for (const Point& p : polylines[0]->points) EXPECT_EQ(p.y, kGraphTestPlot.top + 3);
    EXPECT_EQ(polylines[0]->pen.color, kGraphTestCurve);
    const auto texts = dc.Texts();
    // Both ends of the scale carry the same text here, so at least two copies must appear; further
    // labels with that value do not fail the test.
    EXPECT_GE(std::count(texts.begin(), texts.end(), std::string("$5000.00")), 2) << "top and bottom labels";
}

TEST(AutopilotEquityGraph, TheLineSpansThePlotBetweenItsExtremes) {
    RecordingSurface dc;
    // Balance 1000, 1500, 500, 800.
    const EquityGraphData data = GraphTestData({1000.0, 500.0, -1000.0, 300.0});
    DrawEquityGraph(dc, kGraphTestArea, &data, GraphTestLook(), EquityGraphStyle{}, Point{-5, -5});
    const auto polylines = dc.CallsOf(DrawCall::Kind::Polyline);
    ASSERT_EQ(polylines.size(), 1u);
    const std::vector<Point>& v = polylines[0]->points;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1].y, kGraphTestPlot.top + 3) << "the maximum";
    EXPECT_EQ(v[2].y, kGraphTestPlot.bottom - 3) << "the minimum";
    EXPECT_EQ(v[0].x, 0);
    // A point stands at the left edge of its slot. The slots are 716 / 4 = 179 pixels wide, so the
    // last of four points is at 537 and the line ends there, short of the plot's right edge.
    EXPECT_EQ(v[3].x, static_cast<int>(716.0 / 4 * 3));
    EXPECT_NE(dc.FindText("$1500.00"), nullptr);
    EXPECT_NE(dc.FindText("$500.00"), nullptr);
}

TEST(AutopilotEquityGraph, ProfitOrLossOnlyStartsAtZero) {
    RecordingSurface dc;
    // Without the initial balance the curve runs 0, 500, -500, which gives the two labels below.
    // The cursor at x = 10 is inside the first slot, 716 / 3 or about 238 pixels wide.
    const EquityGraphData data = GraphTestData({1000.0, 500.0, -1000.0});
    EquityGraphStyle style;
    style.profitLossOnly = true;
    const EquityGraphReadout readout =
        DrawEquityGraph(dc, kGraphTestArea, &data, GraphTestLook(), style, Point{10, 100});
    EXPECT_NE(dc.FindText("$500.00"), nullptr) << "the maximum";
    EXPECT_NE(dc.FindText("$-500.00"), nullptr) << "the minimum";
    EXPECT_EQ(readout.index, 0);
    EXPECT_EQ(readout.value, "0.00");
    EXPECT_EQ(readout.gain, "0.00") << "the initial balance is no gain";
}

// The first point of the curve is the initial balance: the read-out over it
// shows that balance and no gain (it read "$1000.00 ($1000.00 gain)").
TEST(AutopilotEquityGraph, TheFirstPointReadsTheBalanceWithoutAGain) {
    RecordingSurface dc;
    const EquityGraphData data = GraphTestData({1000.0, 500.0, -1000.0});
    // The read-out is written in the title line, so the title has to be on for the text search
    // below.
    EquityGraphLook look = GraphTestLook();
    look.showTitle = true;
    const EquityGraphReadout readout =
        DrawEquityGraph(dc, kGraphTestArea, &data, look, EquityGraphStyle{}, Point{10, 100});
    EXPECT_EQ(readout.index, 0);
    EXPECT_EQ(readout.value, "1000.00");
    EXPECT_EQ(readout.gain, "0.00");
    bool titled = false;
    // The title line adds dollar signs that the returned read-out texts lack: "1000.00" there is
    // "$1000.00" here.
    for (const std::string& t : dc.Texts()) titled |= t.find("Cursor: $1000.00 ($0.00 gain), ") != std::string::npos;
    EXPECT_TRUE(titled) << dc.Dump();
}

TEST(AutopilotEquityGraph, FillClosesTheLineDownToThePlotsBottom) {
    RecordingSurface dc;
    const EquityGraphData data = GraphTestData({1000.0, 500.0, -200.0});
    EquityGraphStyle style;
    style.fill = true;
    DrawEquityGraph(dc, kGraphTestArea, &data, GraphTestLook(), style, Point{-5, -5});
    const auto polygons = dc.CallsOf(DrawCall::Kind::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    const std::vector<Point>& p = polygons[0]->points;
    // Three curve points plus one closing point on the bottom edge at either end make five.
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p.front().y, kGraphTestPlot.bottom);
    EXPECT_EQ(p.back().y, kGraphTestPlot.bottom);
    EXPECT_EQ(polygons[0]->brush.color, platform::ColorAdjustLuma(kGraphTestCurve, 330, true))
        << "a dark green is made lighter";
    const auto polylines = dc.CallsOf(DrawCall::Kind::Polyline);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0]->points.size(), 5u) << "the outline includes the bottom points";
}

TEST(AutopilotEquityGraph, BarsStandOnTheZeroLine) {
    RecordingSurface dc;
    const EquityGraphData data = GraphTestData({1000.0, 400.0, -800.0, 400.0});
    EquityGraphStyle style;
    style.histogram = true;
    DrawEquityGraph(dc, kGraphTestArea, &data, GraphTestLook(), style, Point{-5, -5});
    // Bars are measured from the initial balance: the curve 1000, 1400, 600, 1000 becomes 0, 400,
    // -400, 0, a range of 800. The usable height is 374 less 3 pixels at both ends, 368, so zero
    // lies at 368 - 184 + 3 = 187.
    const int zero = static_cast<int>(368.0 - 400.0 * 368.0 / 800.0 + 3);
    const auto rects = dc.FilledRects(platform::MakeColor(124, 252, 0));
    ASSERT_EQ(rects.size(), 2u) << dc.Dump();
    EXPECT_EQ(rects[0].bottom, zero) << "a gain stands above the line";
    EXPECT_EQ(rects[0].top, 3);
    EXPECT_EQ(rects[1].top, zero) << "a loss of the same size below it";
    // 371 is the plot's bottom, 374, less the same 3-pixel margin that the gain's bar keeps at the
    // top.
    EXPECT_EQ(rects[1].bottom, 371);
    // Points 0 and 3 lie on the line: horizontal lines in the curve's pen.
    int flat = 0;
    // Adding the comparison counts the matching segments, so lines in the curve's colour at other
    // heights are ignored.
    for (const platform::Segment& s : dc.LinesInColor(kGraphTestCurve)) flat += s.from.y == zero && s.to.y == zero;
    EXPECT_EQ(flat, 2);
    EXPECT_EQ(dc.FindText("$1500.00"), nullptr) << "no maximum label in bar style";
}

TEST(AutopilotEquityGraph, ASinglePointInBarsIsOneLineAcrossThePlot) {
    RecordingSurface dc;
    const EquityGraphData data = GraphTestData({1000.0});
    EquityGraphStyle style;
    style.histogram = true;
    DrawEquityGraph(dc, kGraphTestArea, &data, GraphTestLook(), style, Point{-5, -5});
    const auto lines = dc.LinesInColor(kGraphTestCurve);
    ASSERT_EQ(lines.size(), 1u);
    // With one point the slot is the whole plot. It has no gain or loss, so a line replaces the
    // bar.
    EXPECT_EQ(lines[0].from.x, 1);
    EXPECT_EQ(lines[0].to.x, 716);
}

TEST(AutopilotEquityGraph, TheCursorReadsThePointUnderIt) {
    RecordingSurface dc;
    const EquityGraphData data = GraphTestData({1000.0, 250.0, -100.0, 50.0});
    EquityGraphLook look = GraphTestLook();
    look.showTitle = true;
    const EquityGraphReadout readout =
        DrawEquityGraph(dc, kGraphTestArea, &data, look, EquityGraphStyle{}, Point{400, 50});
    // Slots are 716 / 4 = 179 pixels wide and 400 / 179 is 2.23, so the cursor is over point 2.
    // Its balance is 1000 + 250 - 100 = 1150, and the gain is that trade's own result.
    EXPECT_EQ(readout.index, 2);
    EXPECT_EQ(readout.value, "1150.00");
    EXPECT_EQ(readout.gain, "-100.00");
    EXPECT_EQ(readout.date, EquityGraphDateText(data.points.at(2).Date));
    bool titled = false;
    for (const std::string& t : dc.Texts()) titled |= t.find("Cursor: $1150.00 ($-100.00 gain), ") != std::string::npos;
    EXPECT_TRUE(titled) << dc.Dump();

    RecordingSurface outside;
    const EquityGraphReadout none =
        DrawEquityGraph(outside, kGraphTestArea, &data, look, EquityGraphStyle{}, Point{790, 50});
    // x = 790 is inside the area but right of the plot's edge at 716, in the value ruler, so no
    // point is read.
    EXPECT_EQ(none.index, -1);
    EXPECT_TRUE(none.value.empty());
}

TEST(AutopilotEquityGraph, WithoutAChartTheAreaIsBlack) {
    RecordingSurface dc;
    // The default cursor (0, 0) lies inside the area, yet a single call is expected: null data
    // ends the drawing after the fill, before any cursor work.
    DrawEquityGraph(dc, kGraphTestArea, nullptr, GraphTestLook(), EquityGraphStyle{}, Point{});
    ASSERT_EQ(dc.Calls().size(), 1u);
    EXPECT_EQ(dc.Calls()[0].kind, DrawCall::Kind::FillRect);
    EXPECT_EQ(dc.Calls()[0].color, 0u);
    EXPECT_EQ(dc.Calls()[0].rect, kGraphTestArea);
}

TEST(AutopilotEquityGraph, DateLabelsHoldAMidnightTimeOverTheDate) {
    marketdata::VDate d;
    d.SetYmd(2024, 3, 7);
    const std::string text = EquityGraphDateText(d);
    const std::size_t br = text.find('\n');
    ASSERT_NE(br, std::string::npos);
    EXPECT_EQ(text.substr(0, br), "00:00");
    // The order of the date's parts follows the user's format, so the test looks only for the
    // day's digits; "00:00" cannot supply them.
    EXPECT_NE(text.find("07"), std::string::npos);
    EXPECT_EQ(ChartTypeName(3), L"Weekly");
    EXPECT_EQ(ChartTypeName(9), L"");
}

}  // namespace
}  // namespace orva::panel
