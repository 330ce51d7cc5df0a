/*
 * Paints price overlays onto a surface that records the draw calls, then compares the recorded
 * texts, colours, pen widths and segments with values read from the same chart. A test makes an
 * OverlayFixture, switches on the overlays it needs, places a ChartDraw in the fixture's pane,
 * runs one or more passes and reads the recording. Expected points come from the fixture's X and
 * Y, so a price or a bar number turns into the exact pixel to look for. The painter's legendLine
 * carries over from one pass to the next, and several checks rely on the order in which calls were
 * recorded.
 */
#include "chartview/ChartDrawOverlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawOverlaysTesting.h"
#include "platform/Colors.h"
#include "platform/NumberText.h"
#include "platform/RecordingSurface.h"

namespace orva::chartview {
namespace {

using orva::chart::OrvaChart;
using orva::platform::DrawCall;
using orva::platform::FixedText;
using orva::platform::MakeColor;
using orva::platform::RecordingSurface;
using orva::platform::Segment;
using test::BarAtX;
using test::kFirstX;
using test::kPitch;
using test::kPen1;
using test::kPen2;
using test::kPen3;
using test::kPen4;
using test::kPixelsPerPrice;
using test::OverlayFixture;
using test::PenRecord;

// googletest builds a new object of this class for each TEST_F, so registry_ exists before the
// test body makes a chart and is destroyed after the body's own locals. Charts, painters and
// surfaces are made in the bodies, so no chart state passes from one test to another.
class ChartDrawOverlaysTest : public ::testing::Test {
protected:
    orva::platform::ScopedMemoryRegistry registry_;
};

// ---- Legends ---------------------------------------------------------------------------------

// Every line overlay's legend line: its texts byte for byte, in their colours,
// the title 10 pixels in, the first item 13 pixels after the title and each
// further item 3 pixels after the one before (fake font: 7 pixels a character).
TEST_F(ChartDrawOverlaysTest, LegendTextsAndLayout) {
    // One legend to check. setUp runs on a fresh chart before the pass; expected runs after it, on
    // the same chart, so the numbers in the texts are the chart's own and need no update when the
    // generated bars change.
    struct Case {
        const char* name;
        std::function<void(OrvaChart&)> setUp;
        void (ChartDraw::*pass)(DrawSurface&);
        /// The expected texts (title first) and colours, from the chart's own values.
        std::function<std::vector<std::pair<std::string, Color>>(OrvaChart&)> expected;
    };
    // The expected lambdas capture this by reference, so it has to be declared before the table
    // and live as long as the table is used.
    auto p2 = [](double v) { return FixedText(v, 2); };
    const Case cases[] = {
        {"moving averages, daily, lines 1 and 2",
         [](OrvaChart& c) { c.settings.MAVG_SHOW = c.settings.MAVG_SHOW1 = c.settings.MAVG_SHOW2 = 1; },
         &ChartDraw::DrawMovingAverages,
         [&](OrvaChart& c) {
             const int cur = c.GetCurrentBar();
             return std::vector<std::pair<std::string, Color>>{
                 {"Moving Averages: ", kPen1},
                 {"[20Dy : " + p2(c.GetMovingAverageValue(0, cur)) + "]", kPen1},
                 {"[5Dy : " + p2(c.GetMovingAverageValue(1, cur)) + "]", kPen2}};
         }},
        {"moving averages on a weekly chart, line 2 only",
         [](OrvaChart& c) {
             // The chart type alone turns the unit in the item from Dy into Wy; the period stays
             // 5.
             c.TYPE = orva::chart::chart_type::kLongTermWeekly;
             c.settings.MAVG_SHOW = c.settings.MAVG_SHOW2 = 1;
         },
         &ChartDraw::DrawMovingAverages,
         [&](OrvaChart& c) {
             return std::vector<std::pair<std::string, Color>>{
                 {"Moving Averages: ", kPen1}, {"[5Wy : " + p2(c.GetMovingAverageValue(1, c.GetCurrentBar())) + "]", kPen2}};
         }},
        {"moving averages on a monthly chart",
         [](OrvaChart& c) {
             c.TYPE = orva::chart::chart_type::kLongTermMonthly;
             c.settings.MAVG_SHOW = c.settings.MAVG_SHOW1 = 1;
         },
         &ChartDraw::DrawMovingAverages,
         [&](OrvaChart& c) {
             return std::vector<std::pair<std::string, Color>>{
                 {"Moving Averages: ", kPen1}, {"[20My : " + p2(c.GetMovingAverageValue(0, c.GetCurrentBar())) + "]", kPen1}};
         }},
        {"moving averages with no line shown: the title alone",
         [](OrvaChart& c) { c.settings.MAVG_SHOW = 1; }, &ChartDraw::DrawMovingAverages,
         [](OrvaChart&) { return std::vector<std::pair<std::string, Color>>{{"Moving Averages: ", kPen1}}; }},
        {"Bollinger Bands",
         [](OrvaChart& c) { c.prefsBollinger.SHOW_BOLL = true; }, &ChartDraw::DrawBollingerBands,
         [&](OrvaChart& c) {
             // The title takes the middle band's pen, not the first one drawn. Value indices 0, 1
             // and 2 are the upper, middle and lower band, the same order as the items.
             const int cur = c.GetCurrentBar();
             return std::vector<std::pair<std::string, Color>>{
                 {"Bollinger Bands: (20 day, 2.00%)", kPen2},
                 {"[U : " + p2(c.GetBollingerValue(0, cur)) + "]", kPen1},
                 {"[M : " + p2(c.GetBollingerValue(1, cur)) + "]", kPen2},
                 {"[L : " + p2(c.GetBollingerValue(2, cur)) + "]", kPen3}};
         }},
        {"MAC 10 x 8",
         [](OrvaChart& c) { c.prefsMAC.SHOW_10X8 = true; }, &ChartDraw::DrawMac10x8,
         [&](OrvaChart& c) {
             // The MAC lines are read through the same getter as the moving averages, at indices 7
             // and 8; the 3 x 3 pair follows at 9 and 10.
             const int cur = c.GetCurrentBar();
             return std::vector<std::pair<std::string, Color>>{
                 {"MAC 10 x 8: ", kPen1},
                 {"[10x : " + p2(c.GetMovingAverageValue(7, cur)) + "]", kPen1},
                 {"[8x : " + p2(c.GetMovingAverageValue(8, cur)) + "]", kPen2}};
         }},
        {"MAC 3 x 3 (two blanks after its title)",
         [](OrvaChart& c) { c.prefsMAC.SHOW_3X3 = true; }, &ChartDraw::DrawMac3x3,
         [&](OrvaChart& c) {
             // Both items carry the label 3x, so only the colour and the value tell them apart.
             // The second blank in the title matters for the layout too: it moves the first item 7
             // pixels right.
             const int cur = c.GetCurrentBar();
             return std::vector<std::pair<std::string, Color>>{
                 {"MAC 3 x 3:  ", kPen3},
                 {"[3x : " + p2(c.GetMovingAverageValue(9, cur)) + "]", kPen3},
                 {"[3x : " + p2(c.GetMovingAverageValue(10, cur)) + "]", kPen4}};
         }},
        {"Donchian Channel",
         [](OrvaChart& c) { c.settings.SHOW_DON = 1; }, &ChartDraw::DrawDonchianChannel,
         [&](OrvaChart& c) {
             // The two sides have separate periods: 10 for the high from DON_PERIOD and 8 for the
             // low from DON_PERIOD_LOWER.
             const int cur = c.GetCurrentBar();
             return std::vector<std::pair<std::string, Color>>{
                 {"Donchian Channel: ", kPen1},
                 {"[10H : " + p2(c.GetDonchianValue(0, cur)) + "]", kPen1},
                 {"[8L : " + p2(c.GetDonchianValue(1, cur)) + "]", kPen2}};
         }},
        {"Alligator: undisplaced values at the current bar",
         [](OrvaChart& c) { c.settings.SHOW_ALLIGATOR = 1; }, &ChartDraw::DrawAlligator,
         [&](OrvaChart& c) {
             // The brackets hold period and displacement. The value is read at the current bar
             // itself, although the drawn line shows an earlier bar's value in that slot, so
             // legend and line end differ here.
             const int cur = c.GetCurrentBar();
             return std::vector<std::pair<std::string, Color>>{
                 {"Alligator: ", kPen1},
                 {"Jaws [ 13,8 ] " + p2(c.GetIndicatorValue(32, cur)), kPen1},
                 {"Teeth [ 8,5 ] " + p2(c.GetIndicatorValue(86, cur)), kPen2},
                 {"Lips [ 5,3 ] " + p2(c.GetIndicatorValue(87, cur)), kPen3}};
         }},
        {"Keltner Bands",
         [](OrvaChart& c) { c.settings.SHOW_KLT = 1; }, &ChartDraw::DrawKeltnerBands,
         [&](OrvaChart& c) {
             // The three bands have indicator numbers that are not in sequence: 84 upper, 33
             // middle, 85 lower.
             const int cur = c.GetCurrentBar();
             return std::vector<std::pair<std::string, Color>>{
                 {"Keltner Bands: (20 day)", kPen2},
                 {"[U : " + p2(c.GetIndicatorValue(84, cur)) + "]", kPen1},
                 {"[M : " + p2(c.GetIndicatorValue(33, cur)) + "]", kPen2},
                 {"[L : " + p2(c.GetIndicatorValue(85, cur)) + "]", kPen3}};
         }},
        {"Ribbon: eight values, the colours stepping from fast to slow",
         [](OrvaChart& c) { c.settings.SHOW_RBNO = 1; }, &ChartDraw::DrawRibbon,
         [&](OrvaChart& c) {
             // The title shows the starting length and the increment, 10 and 5, in the colour of
             // the fast pen. The eight values sit at indicator numbers 99 to 106.
             const int cur = c.GetCurrentBar();
             std::vector<std::pair<std::string, Color>> texts{{"Ribbon [10 + 5]: ", MakeColor(0, 0, 0)}};
             // Seven items end in a comma and a blank, the last in a blank only. These trailing
             // characters are part of the compared text and count in the width that places the
             // next item.
             for (int j = 0; j < 8; ++j) {
                 // Blue runs from 0 to 210 in seven steps of 30.
                 texts.emplace_back(p2(c.GetIndicatorValue(99 + j, cur)) + (j < 7 ? ", " : " "), MakeColor(0, 0, 30 * j));
             }
             return texts;
         }},
    };
    for (const Case& c : cases) {
        // A new chart for each case: the switches set by one case would otherwise add lines to the
        // next.
        OverlayFixture f;
        c.setUp(f.chart);
        ChartDraw painter(true);
        f.Place(painter);
        // Starts on the second line so that the check covers the step from one legend line to the
        // next: (2 - 1) * 13 + 2 puts the text at y 15.
        painter.legendLine = 2;
        RecordingSurface s;
        (painter.*c.pass)(s);
        const auto expected = c.expected(f.chart);
        const auto texts = s.CallsOf(DrawCall::Kind::Text);
        // Stops the test on a wrong count, because the loop below indexes both lists with the same
        // k.
        ASSERT_EQ(texts.size(), expected.size()) << c.name << "\n" << s.Dump();
        // Expected x of the current text, carried through the loop. For the moving averages the
        // title stands at 10 and has 17 characters, so the first item is at 7 * 17 + 13 = 132. If
        // that item has 15 characters, the next is at 132 + 105 + 3 = 240.
        int x = 10;
        for (std::size_t k = 0; k < texts.size(); ++k) {
            const DrawCall& t = *texts[k];
            EXPECT_EQ(t.text, expected[k].first) << c.name << " text " << k;
            EXPECT_EQ(t.textColor, expected[k].second) << c.name << " text " << k;
            // Assigned, not added: the 13 pixels count from the title's width alone, without the
            // 10 pixels the title is set in. What is seen between the title's end and the item is
            // therefore 3 pixels.
            if (k == 1) x = 7 * static_cast<int>(expected[0].first.size()) + 13;
            if (k > 1) x += 7 * static_cast<int>(expected[k - 1].first.size()) + 3;
            EXPECT_EQ(t.points[0], (Point{x, 13 + 2})) << c.name << " text " << k << ": legend line 2";
            EXPECT_EQ(t.backgroundMode, orva::platform::BackgroundMode::Transparent) << c.name;
        }
        // A legend uses up exactly one line, however many items it has, even when it is the title
        // alone.
        EXPECT_EQ(painter.legendLine, 3) << c.name;
        // Each state saved on the surface must be restored by the end of the pass, or its clip or
        // pen settings would reach whatever is drawn next.
        EXPECT_EQ(s.SaveDepth(), 0) << c.name;
    }
}

// F9_TOGGLE controls the legends only. With it at 0 the lines are still drawn, and no pass moves
// legendLine.
TEST_F(ChartDrawOverlaysTest, LegendSwitchOffDrawsLinesWithoutText) {
    OverlayFixture f;
    f.chart.settings.F9_TOGGLE = 0;
    f.chart.prefsBollinger.SHOW_BOLL = true;
    f.chart.settings.MAVG_SHOW = f.chart.settings.MAVG_SHOW1 = 1;
    ChartDraw painter(true);
    f.Place(painter);
    RecordingSurface s;
    painter.DrawMovingAverages(s);
    painter.DrawBollingerBands(s);
    EXPECT_EQ(s.Count(DrawCall::Kind::Text), 0);
    // kPen3 is used by the lower band alone in this setup. kPen1 would prove less, since the first
    // moving average and the upper band share it.
    EXPECT_FALSE(s.LinesInColor(kPen3).empty()) << "the lower band";
    EXPECT_EQ(painter.legendLine, 1);
}

TEST_F(ChartDrawOverlaysTest, LegendLinesFollowThePassOrder) {
    // Moving averages and Bollinger Bands on: the header line of the bar
    // comes first, the Bollinger legend on the line right below the moving
    // averages' (historical averages hidden).
    OverlayFixture f;
    f.chart.settings.MAVG_SHOW = f.chart.settings.MAVG_SHOW1 = 1;
    f.chart.prefsBollinger.SHOW_BOLL = true;
    ChartDraw painter(true);
    // Place is not used here: Draw receives the pane as an argument, and its top of 30 shows that
    // legends are placed from the pane's top and not from y 0.
    painter.chart = &f.chart;
    painter.firstBarX = kFirstX;
    painter.pixelsPerPrice = kPixelsPerPrice;
    RecordingSurface s;
    painter.Draw(s, Rect{0, 30, 800, 430}, nullptr);
    const DrawCall* averages = s.FindText("Moving Averages: ");
    const DrawCall* bands = s.FindText("Bollinger Bands: (20 day, 2.00%)");
    // Both pointers are read below, so a missing legend has to end the test here.
    ASSERT_NE(averages, nullptr);
    ASSERT_NE(bands, nullptr);
    ASSERT_FALSE(s.Texts().empty());
    // rfind with position 0 matches only at the start of the string, so this is a prefix test.
    EXPECT_EQ(s.Texts().front().rfind("O: ", 0), 0u) << "the header line first: " << s.Texts().front();
    EXPECT_EQ(averages->points[0].y, 30 + 13 + 2);
    EXPECT_EQ(bands->points[0].y, 30 + 2 * 13 + 2);
    EXPECT_EQ(painter.legendLine, 4);
}

// ---- Walks and displacements ----------------------------------------------------------------------

/// The segments of one colour, with the bar each one ends at.
std::vector<std::pair<int, Segment>> SegmentsByEndBar(const OverlayFixture& f, const RecordingSurface& s, Color color) {
    std::vector<std::pair<int, Segment>> out;
    // Keeps the order of drawing, which the callers use through front() and back(). The bar is
    // that of the slot: for a line displaced by 5 the segment of bar 23 is listed under 28. An end
    // at x 543 gives (543 - 3) / 6 = 90 when drawing starts at bar 0.
    for (const Segment& seg : s.LinesInColor(color)) out.emplace_back(BarAtX(f, seg.to.x), seg);
    return out;
}

TEST_F(ChartDrawOverlaysTest, LinesRunOverTheirBarsWithTheirDisplacement) {
    // One line of one overlay. The line is found by its colour, so no other line of the same pass
    // may use that pen.
    struct Case {
        const char* name;
        std::function<void(OrvaChart&)> setUp;
        void (ChartDraw::*pass)(DrawSurface&);
        Color color;
        std::function<float(OrvaChart&, int)> value;  // the series of the line
        int shift;           // slots the line moves right
        int firstEndBar;     // the first bar a segment ends at (before the shift)
        bool toCurrentBar;   // ends at the current bar (else at the last drawn bar)
    };
    // The averages begin three bars after their period: 20 gives 23, and the MAC line of 8 gives
    // 11. Donchian begins at its period, while the Bollinger and Keltner bands begin at bar 1.
    const Case cases[] = {
        {"moving average of period 20: no segment ends below bar 23",
         [](OrvaChart& c) { c.settings.MAVG_SHOW = c.settings.MAVG_SHOW1 = 1; }, &ChartDraw::DrawMovingAverages, kPen1,
         [](OrvaChart& c, int b) { return c.GetMovingAverageValue(0, b); }, 0, 23, false},
        {"moving average displaced 5 bars",
         [](OrvaChart& c) {
             c.settings.MAVG_SHOW = c.settings.MAVG_SHOW1 = 1;
             c.settings.MAVG_OFFSET1 = 5;
         },
         &ChartDraw::DrawMovingAverages, kPen1, [](OrvaChart& c, int b) { return c.GetMovingAverageValue(0, b); }, 5, 23,
         false},
        {"MAC 8 line", [](OrvaChart& c) { c.prefsMAC.SHOW_10X8 = true; }, &ChartDraw::DrawMac10x8, kPen2,
         [](OrvaChart& c, int b) { return c.GetMovingAverageValue(8, b); }, 0, 11, false},
        {"Bollinger middle band displaced 2, up to the current bar",
         [](OrvaChart& c) {
             c.prefsBollinger.SHOW_BOLL = true;
             c.prefsBollinger.BB_OFFSET = 2;
         },
         &ChartDraw::DrawBollingerBands, kPen2, [](OrvaChart& c, int b) { return c.GetBollingerValue(1, b); }, 2, 1, true},
        {"Donchian upper line from bar DON_PERIOD", [](OrvaChart& c) { c.settings.SHOW_DON = 1; },
         &ChartDraw::DrawDonchianChannel, kPen1, [](OrvaChart& c, int b) { return c.GetDonchianValue(0, b); }, 0, 10,
         false},
        {"Keltner lower band displaced 3 past the current bar",
         [](OrvaChart& c) {
             c.settings.SHOW_KLT = 1;
             c.settings.KLT_OFFSET = 3;
         },
         &ChartDraw::DrawKeltnerBands, kPen3, [](OrvaChart& c, int b) { return c.GetIndicatorValue(85, b); }, 3, 1, true},
    };
    for (const Case& c : cases) {
        OverlayFixture f;
        // Separates the current bar from the last drawn bar. If both were the same, the two kinds
        // of line end in toCurrentBar could not be told apart.
        f.chart.SetCurrentBar(90);  // more bars are drawn than the current bar
        c.setUp(f.chart);
        ChartDraw painter(true);
        f.Place(painter);
        RecordingSurface s;
        (painter.*c.pass)(s);
        const auto segments = SegmentsByEndBar(f, s, c.color);
        ASSERT_FALSE(segments.empty()) << c.name;
        const int last = c.toCurrentBar ? 90 : f.chart.drawEnd;
        // A displacement moves both ends of the run by the same number of slots: the average
        // displaced by 5 starts at 28, and Keltner displaced by 3 ends at 93, past the current
        // bar.
        EXPECT_EQ(segments.front().first, c.firstEndBar + c.shift) << c.name;
        EXPECT_EQ(segments.back().first, last + c.shift) << c.name;
        // One segment for each bar, without gaps or repeats. Keltner from bar 1 to 90 makes 90
        // segments, whatever its displacement.
        EXPECT_EQ(segments.size(), static_cast<std::size_t>(last - c.firstEndBar + 1)) << c.name;
        for (const auto& [endBar, seg] : segments) {
            // Undoes the shift to get the bar whose value is drawn. Values are read at this bar,
            // while the x positions below add the shift again. For the average displaced by 5, the
            // first segment joins the values of bars 22 and 23 in slots 27 and 28.
            const int bar = endBar - c.shift;
            const Segment want{Point{f.X(bar - 1 + c.shift), f.Y(c.value(f.chart, bar - 1))},
                               Point{f.X(bar + c.shift), f.Y(c.value(f.chart, bar))}};
            // Points are whole pixels and Y cuts off fractions, so exact comparison works without
            // a tolerance.
            ASSERT_EQ(seg, want) << c.name << " at bar " << bar;
        }
        EXPECT_EQ(s.SaveDepth(), 0) << c.name;
    }
}

// The Alligator is displaced by looking back for its value, not by moving the line to the right.
// Its segments therefore stay in the slots of bars 1 to the current bar, and none lies past it.
TEST_F(ChartDrawOverlaysTest, AlligatorShowsTheValueOfItsDisplacementEarlier) {
    OverlayFixture f;
    f.chart.settings.SHOW_ALLIGATOR = 1;
    ChartDraw painter(true);
    f.Place(painter);
    RecordingSurface s;
    painter.DrawAlligator(s);
    const int cur = f.chart.GetCurrentBar();
    const auto jaws = SegmentsByEndBar(f, s, kPen1);
    ASSERT_FALSE(jaws.empty());
    for (const auto& [bar, seg] : jaws) {
        // At the current bar's slot the value of 8 bars earlier; before bar 8 the bar's own.
        const int source = bar - 8 >= 0 ? bar - 8 : bar;
        ASSERT_EQ(seg.to, (Point{f.X(bar), f.Y(f.chart.GetIndicatorValue(32, source))})) << "bar " << bar;
    }
    EXPECT_EQ(jaws.front().first, 1) << "bar 0 ends no segment";
    EXPECT_EQ(jaws.back().first, cur);
    // The jaws are drawn first, so the first recorded line carries their pen. The fixture gives
    // that pen width 2, unlike the teeth and lips.
    const auto lines = s.CallsOf(DrawCall::Kind::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()->pen.width, 2) << "the jaws pen's width";
    EXPECT_EQ(lines.front()->backgroundColor, test::kBackground);
}

TEST_F(ChartDrawOverlaysTest, WalksThatStopAtThePaneEdge) {
    // The Bollinger walk stops once the bar before reaches the right edge; the
    // moving averages run to the last drawn bar and leave the rest to the clip.
    OverlayFixture f;
    f.chart.prefsBollinger.SHOW_BOLL = true;
    f.chart.settings.MAVG_SHOW = f.chart.settings.MAVG_SHOW2 = 1;
    ChartDraw painter(true);
    f.Place(painter);
    // Bar 50 stands at x 303, outside the pane, but the bar before it is at 297, so its segment is
    // still drawn. For bar 51 the bar before is at 303, and the walk ends.
    painter.panelRect.right = 300;  // bar 49 stands at x 297
    RecordingSurface s;
    painter.DrawBollingerBands(s);
    painter.DrawMovingAverages(s);
    const auto bands = SegmentsByEndBar(f, s, kPen1);
    ASSERT_FALSE(bands.empty());
    EXPECT_EQ(bands.back().first, 50) << "the bar after the last one inside the pane";
    const auto averages = SegmentsByEndBar(f, s, kPen2);
    ASSERT_FALSE(averages.empty());
    EXPECT_EQ(averages.back().first, f.chart.drawEnd);
}

TEST_F(ChartDrawOverlaysTest, HistoricalAveragesOnlyOnContractDailyCharts) {
    for (const int type : {orva::chart::chart_type::kContractDaily, orva::chart::chart_type::kLongTermDaily,
                           orva::chart::chart_type::kSpread}) {
        // The contract daily chart is the positive case; the other two types get the same
        // switches, so only TYPE can explain an empty result.
        OverlayFixture f;
        f.chart.TYPE = type;
        f.chart.settings.SHOW_HISTAVG = f.chart.settings.SHOW_HISTAVG1 = 1;
        f.chart.settings.HISTAVG_YEARS1 = 1;
        ChartDraw painter(true);
        f.Place(painter);
        RecordingSurface s;
        painter.DrawHistoricalAverages(s);
        const bool daily = type == orva::chart::chart_type::kContractDaily;
        EXPECT_EQ(s.FindText("Historical Averages: ") != nullptr, daily) << "type " << type;
        // A chart type without historical averages must not use up a legend line either, or the
        // legends after it would leave a blank row.
        EXPECT_EQ(painter.legendLine, daily ? 2 : 1) << "type " << type;
        if (!daily) EXPECT_TRUE(s.Calls().empty()) << "type " << type;
        // Only segments whose ends both have values are drawn.
        for (const Segment& seg : s.LinesInColor(kPen1)) {
            // A value of 0 or less counts as no value. Both ends are checked, because a segment
            // with one such end would run far off towards price 0.
            const int bar = BarAtX(f, seg.to.x);
            EXPECT_GT(f.chart.GetIndicatorValue(68, bar), 0.0f) << "bar " << bar;
            EXPECT_GT(f.chart.GetIndicatorValue(68, bar - 1), 0.0f) << "bar " << bar;
        }
    }
}

// ---- Pens -----------------------------------------------------------------------------------------

TEST_F(ChartDrawOverlaysTest, PenWidthsFollowSelectionAndPrintScale) {
    // The expected width is the stored width, at least 1, doubled when selected and multiplied by
    // the print scale: 2 * 2 * 4 = 16 in the last case.
    struct Case {
        const char* name;
        int printScale;
        bool selected;
        int width;         // the stored width x
        int expectedWidth; // of the drawn line
        int ribbonWidth;   // the Ribbon keeps its stored width
        int titleX;
    };
    const Case cases[] = {
        {"screen", 1, false, 1, 1, 2, 10},
        {"selected line twice as wide", 1, true, 1, 2, 2, 10},
        {"width 0 becomes 1", 1, false, 0, 1, 2, 10},
        {"printing at scale 4", 4, false, 1, 4, 2, 40},
        {"printing, selected", 4, true, 2, 16, 2, 40},
    };
    for (const Case& c : cases) {
        // Has to be in force before anything is drawn, and ends with the iteration so that the
        // next case starts from its own scale.
        test::ScopedPrintScale scale(c.printScale);
        OverlayFixture f;
        f.chart.prefsBollinger.SHOW_BOLL = true;
        f.chart.prefsBollinger.PEN_BOLL_TOP = PenRecord(kPen1, c.width);
        f.chart.prefsBollinger.selectedLines[0] = c.selected;
        f.chart.settings.SHOW_RBNO = 1;
        ChartDraw painter(true);
        f.Place(painter);
        RecordingSurface s;
        painter.DrawBollingerBands(s);
        // The upper band is drawn first, so the front call belongs to the line whose width and
        // selection the case sets.
        const auto upper = s.CallsOf(DrawCall::Kind::Line);
        ASSERT_FALSE(upper.empty()) << c.name;
        EXPECT_EQ(upper.front()->pen.color, kPen1) << c.name;
        EXPECT_EQ(upper.front()->pen.width, c.expectedWidth) << c.name;
        const DrawCall* title = s.FindText("Bollinger Bands: (20 day, 2.00%)");
        ASSERT_NE(title, nullptr) << c.name;
        EXPECT_EQ(title->points[0].x, c.titleX) << c.name;
        const DrawCall* item = s.CallsOf(DrawCall::Kind::Text)[1];
        // The title has 32 characters. The scale applies to the gap but not to the recorded text's
        // width: 224 + 13 = 237 on screen and 224 + 52 = 276 at scale 4.
        EXPECT_EQ(item->points[0].x, 7 * 32 + 13 * c.printScale) << c.name << ": the first item after the title";

        // Removes the Bollinger lines, whose widths would fail the Ribbon check. The pointers
        // taken above refer to recorded calls, so they are read before this.
        s.Clear();
        painter.DrawRibbon(s);
        for (const DrawCall* line : s.CallsOf(DrawCall::Kind::Line))
            ASSERT_EQ(line->pen.width, c.ribbonWidth) << c.name << ": the Ribbon's width is not scaled";
    }
}

TEST_F(ChartDrawOverlaysTest, EverySelectedLineIsDrawnTwiceAsWide) {
    // In each case the selected line has kPen2, and the overlay's other lines stay unselected at
    // width 1 as a comparison.
    struct Case {
        const char* name;
        std::function<void(OrvaChart&)> setUp;  // the overlay on, its line in kPen2 selected
        void (ChartDraw::*pass)(DrawSurface&);
    };
    const Case cases[] = {
        {"moving average line 2",
         [](OrvaChart& c) {
             c.settings.MAVG_SHOW = c.settings.MAVG_SHOW1 = c.settings.MAVG_SHOW2 = 1;
             c.selectedMovingAverageLines[1] = true;
         },
         &ChartDraw::DrawMovingAverages},
        {"MAC 8 line",
         [](OrvaChart& c) {
             c.prefsMAC.SHOW_10X8 = true;
             // Selection uses the same index as the value: 8 is the MAC line read with
             // GetMovingAverageValue(8, bar).
             c.selectedMovingAverageLines[8] = true;
         },
         &ChartDraw::DrawMac10x8},
        {"Bollinger middle band",
         [](OrvaChart& c) {
             c.prefsBollinger.SHOW_BOLL = true;
             c.prefsBollinger.selectedLines[1] = true;
         },
         &ChartDraw::DrawBollingerBands},
        {"Donchian lower line",
         [](OrvaChart& c) {
             c.settings.SHOW_DON = 1;
             c.selectedOverlayLines.donchian[1] = true;
         },
         &ChartDraw::DrawDonchianChannel},
        {"Alligator teeth",
         [](OrvaChart& c) {
             c.settings.SHOW_ALLIGATOR = 1;
             // The fixture's jaws pen is 2 wide, which would look like a selected line; width 1
             // makes it a valid comparison.
             c.settings.PEN_ALL_JAWS = PenRecord(kPen1);
             c.selectedOverlayLines.alligator[1] = true;
         },
         &ChartDraw::DrawAlligator},
        {"Keltner middle band",
         [](OrvaChart& c) {
             c.settings.SHOW_KLT = 1;
             c.selectedOverlayLines.keltner[1] = true;
         },
         &ChartDraw::DrawKeltnerBands},
        {"Crest Lines line 2",
         [](OrvaChart& c) {
             c.settings.SHOW_CRS = 1;
             c.settings.CRS_PERIOD = 5;
             c.settings.CRS_PERIOD2 = 10;
             c.settings.PEN_CRS_1 = PenRecord(kPen1);
             c.settings.PEN_CRS_2 = PenRecord(kPen2);
             c.settings.PEN_CRS_PREDICT = PenRecord(kPen3);
             c.selectedOverlayLines.crestLines[1] = true;
         },
         &ChartDraw::DrawCrestLines},
    };
    for (const Case& c : cases) {
        OverlayFixture f;
        c.setUp(f.chart);
        ChartDraw painter(true);
        f.Place(painter);
        RecordingSurface s;
        (painter.*c.pass)(s);
        // Counts the kPen2 lines, so that a case cannot pass merely because its selected line was
        // never drawn.
        int selected = 0;
        for (const DrawCall* line : s.CallsOf(DrawCall::Kind::Line)) {
            const int expected = line->pen.color == kPen2 ? 2 : 1;
            if (line->pen.color == kPen2) ++selected;
            ASSERT_EQ(line->pen.width, expected) << c.name;
        }
        EXPECT_GT(selected, 0) << c.name;
    }
}

// The bars are walked forwards, but each segment is drawn from its bar back to the one before. The
// first therefore goes from bar 1 to bar 0, and the segment's start, not its end, names the bar.
TEST_F(ChartDrawOverlaysTest, RibbonSegmentsRunBackwardsInStepColours) {
    OverlayFixture f;
    f.chart.settings.SHOW_RBNO = 1;
    ChartDraw painter(true);
    f.Place(painter);
    RecordingSurface s;
    painter.DrawRibbon(s);
    for (int j = 0; j < 8; ++j) {
        const auto segments = s.LinesInColor(MakeColor(0, 0, 30 * j));
        // Bars 1 to drawEnd each start one segment, which makes drawEnd segments for each of the
        // eight lines; there is no warm-up gap at the start.
        ASSERT_EQ(segments.size(), static_cast<std::size_t>(f.chart.drawEnd)) << "line " << j << ": bars 1 to the last";
        const Segment& first = segments.front();
        EXPECT_EQ(first.from, (Point{f.X(1), f.Y(f.chart.GetIndicatorValue(99 + j, 1))})) << "line " << j;
        EXPECT_EQ(first.to, (Point{f.X(0), f.Y(f.chart.GetIndicatorValue(99 + j, 0))})) << "line " << j;
    }
}

// ---- Bounds and panes --------------------------------------------------------------------------------

TEST_F(ChartDrawOverlaysTest, ValuesFromABookAreBoundedBeforeTheyDriveAWalk) {
    // Each case puts extreme integers into settings or drawing limits. Used as they are, they
    // could give a walk of about two billion steps or overflow an int when added to a bar number.
    struct Case {
        const char* name;
        std::function<void(OrvaChart&)> setUp;
    };
    const Case cases[] = {
        {"huge displacements",
         [](OrvaChart& c) {
             c.settings.MAVG_OFFSET1 = INT_MAX;
             c.prefsBollinger.BB_OFFSET = INT_MIN;
             c.settings.KLT_OFFSET = INT_MAX;
             c.settings.DON_OFFSET = INT_MIN;
             c.settings.ALL_JAWS_OFFSET = INT_MIN;
             c.settings.ALL_TEETH_OFFSET = INT_MAX;
         }},
        {"first drawn bar far before the data", [](OrvaChart& c) { c.DRAW_START = INT_MIN; }},
        {"last drawn bar far after the data", [](OrvaChart& c) { c.drawEnd = INT_MAX; }},
        {"periods at the ends of their range",
         [](OrvaChart& c) {
             c.settings.MAVG_PER1 = INT_MAX;
             c.settings.DON_PERIOD = INT_MIN;
         }},
    };
    for (const Case& c : cases) {
        OverlayFixture f;
        auto& s = f.chart.settings;
        s.MAVG_SHOW = s.MAVG_SHOW1 = 1;
        // Six overlays are on in every case, so an extreme value is also met by passes that do not
        // own the setting, as with DRAW_START and drawEnd.
        s.SHOW_DON = s.SHOW_KLT = s.SHOW_ALLIGATOR = s.SHOW_RBNO = 1;
        f.chart.prefsBollinger.SHOW_BOLL = true;
        c.setUp(f.chart);
        ChartDraw painter(true);
        f.Place(painter);
        RecordingSurface surface;
        for (auto pass : {&ChartDraw::DrawMovingAverages, &ChartDraw::DrawBollingerBands, &ChartDraw::DrawDonchianChannel,
                          &ChartDraw::DrawAlligator, &ChartDraw::DrawKeltnerBands, &ChartDraw::DrawRibbon})
            (painter.*pass)(surface);
        // Each line walks at most the bars, the margins and the displacement's bound.
        const std::size_t bound = 8 * (120 + 4 * overlay::kBarMargin + 3) + 8 * 3;
        // An upper limit, not an exact count. It allows eight lines for each of the six passes, as
        // many as the Ribbon has, because one surface collects the output of all of them.
        EXPECT_LE(surface.AllLines().size(), 6 * bound) << c.name;
        EXPECT_EQ(surface.SaveDepth(), 0) << c.name;
        // Starts at 1 and moves by one per pass, so extreme settings do not make a pass skip its
        // legend.
        EXPECT_EQ(painter.legendLine, 7) << c.name << ": six legends";
    }
}

TEST_F(ChartDrawOverlaysTest, NothingInTheIndicatorPaneOrWhenSwitchedOff) {
    // Two separate reasons to draw nothing: in the price pane the overlays are off, and in the
    // indicator pane they are on but do not belong there.
    for (const bool pricePainter : {true, false}) {
        OverlayFixture f;
        if (!pricePainter) {
            auto& s = f.chart.settings;
            s.MAVG_SHOW = s.MAVG_SHOW1 = s.SHOW_DON = s.SHOW_KLT = s.SHOW_ALLIGATOR = s.SHOW_RBNO = 1;
            f.chart.prefsBollinger.SHOW_BOLL = f.chart.prefsMAC.SHOW_10X8 = f.chart.prefsMAC.SHOW_3X3 = true;
        }
        ChartDraw painter(pricePainter);
        f.Place(painter);
        RecordingSurface s;
        // Goes through the overlay table and the shared drawing function instead of the painter's
        // own passes, so an entry added to the table is covered without a change here.
        for (const overlay::LineOverlay& o : overlay::LineOverlays()) overlay::DrawLineOverlay(painter, s, o);
        // Looks at calls of every kind, since a legend text or a stray state change would be as
        // wrong as a line.
        EXPECT_TRUE(s.Calls().empty()) << (pricePainter ? "price pane, all off" : "indicator pane") << "\n" << s.Dump();
        EXPECT_EQ(painter.legendLine, 1);
    }
}

}  // namespace
}  // namespace orva::chartview
