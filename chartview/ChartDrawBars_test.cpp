/*
 * Checks the lines, fills and colours that ChartDraw::DrawPriceBars records for small charts whose
 * pixel positions can be worked out by hand. A test builds bars, changes chart settings, paints
 * onto a RecordingSurface and compares the recorded calls with literal coordinates. Settings must
 * be changed before BarsFixture::Draw is called, since it paints at once. Colour often tells the
 * bars apart, so many checks filter the lines by it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawTesting.h"
#include "platform/RecordingSurface.h"

namespace orva::chartview {
namespace {

using orva::platform::DrawCall;
using orva::platform::MakeColor;
using orva::platform::PenCap;
using orva::platform::RecordingSurface;
using orva::platform::Segment;
using test::ChartFixture;

class ChartDrawBarsTest : public ::testing::Test {
protected:
    orva::platform::ScopedMemoryRegistry registry_;
};

struct Ohlc {
    float open, high, low, close;
};

// A chart of the given bars from 6 January 2014; prices map to y = 110 - price
// and bar i stands at x = 10 + i x pitch.
struct BarsFixture : ChartFixture {
    explicit BarsFixture(const std::vector<Ohlc>& bars) : ChartFixture(0) {
        orva::marketdata::VDate d = orva::marketdata::VDate::FromYmd(2014, 1, 6);
        for (const Ohlc& b : bars) {
            month.Add(d, b.open, b.high, b.low, b.close);
            d += 1;
        }
        month.BindTo(chart);
        chart.drawEnd = static_cast<int>(bars.size()) - 1;
        // With the panel top at 0 and one pixel per price unit, a price of 105 lands at y 110 -
        // 105 = 5.
        chart.DRAW_HIGH = 110.0f;
        chart.drawLow = 0.0f;
        chart.SetCurrentBar(chart.drawEnd);
    }
    // Separate from Draw so that a test can alter the painter, such as its highlightRect, before
    // painting. The painter keeps a pointer to this fixture's chart, so the fixture must outlive
    // it.
    void Place(ChartDraw& painter, int pitch) {
        painter.chart = &chart;
        painter.panelRect = Rect{0, 0, 600, 200};
        painter.firstBarX = 10;
        painter.gridPitch = pitch;
        painter.barSpacing = static_cast<float>(pitch);
        painter.pixelsPerPrice = 1.0;
    }
    std::vector<Segment> Draw(int pitch, RecordingSurface& s) {
        ChartDraw painter(true);
        Place(painter, pitch);
        painter.DrawPriceBars(s);
        EXPECT_EQ(s.SaveDepth(), 0);
        return s.AllLines();
    }
};

// Orders by start point, then end point, so that comparisons ignore paint order. Direction still
// counts: a segment from 16 to 19 differs from one from 19 to 16.
std::vector<Segment> Sorted(std::vector<Segment> v) {
    std::sort(v.begin(), v.end(), [](const Segment& a, const Segment& b) {
        return std::tie(a.from.x, a.from.y, a.to.x, a.to.y) < std::tie(b.from.x, b.from.y, b.to.x, b.to.y);
    });
    return v;
}

// The colour of the high-low line at x.
Color ColourAt(const RecordingSurface& s, int x) {
    // The first match in paint order wins, so a surface must be cleared before a second painting
    // is checked. Both ends must be at x, which leaves out ticks and close lines that merely touch
    // it.
    for (const DrawCall& call : s.Calls()) {
        if (call.kind == DrawCall::Kind::Line && call.points[0].x == x && call.points[1].x == x) return call.pen.color;
    }
    return 0xFFFFFFFF;
}

// Fixes how far the ticks reach at a given pitch. At pitch 10 bar 1 stands at x 20: its open tick
// runs from 17 to 20 at y 10, its close tick from 20 + 4 + 1 = 25 back to 20 at y 8. At pitch 1
// the open tick has no length but is still expected.
TEST_F(ChartDrawBarsTest, OhlcTicksSpanByPitch) {
    // Bar 1 (open 100, high 105, low 95, close 102) closes above bar 0's close: up.
    struct Case {
        const char* name;
        int pitch;
        int left;   // open tick start, from x
        int right;  // close tick end, from x
    };
    const Case cases[] = {
        {"pitch 1", 1, 0, 0},  {"pitch 2", 2, 0, 1},   {"pitch 3", 3, -1, 1},  {"pitch 5", 5, -1, 1},
        {"pitch 6", 6, -2, 2}, {"pitch 7", 7, -2, 2},  {"pitch 8", 8, -3, 3},  {"pitch 10", 10, -3, 4},
        {"pitch 12", 12, -4, 4}, {"pitch 20", 20, -7, 8},
    };
    for (const Case& c : cases) {
        BarsFixture f({{100, 101, 99, 100}, {100, 105, 95, 102}});
        RecordingSurface s;
        f.Draw(c.pitch, s);
        const int x = 10 + c.pitch;
        const std::vector<Segment> expected = {
            {{x + c.left, 10}, {x, 10}},       // open tick
            {{x + c.right + 1, 8}, {x, 8}},    // close tick
            {{x, 5}, {x, 16}},                 // high to one below the low
        };
        // Bar 0 has no previous bar and takes the no-change colour, so the up colour leaves bar
        // 1's three lines.
        EXPECT_EQ(Sorted(s.LinesInColor(test::kUp)), Sorted(expected)) << c.name;
        for (const DrawCall* call : s.CallsOf(DrawCall::Kind::Line)) {
            EXPECT_EQ(call->pen.width, 1) << c.name;
            EXPECT_EQ(call->pen.cap, PenCap::Flat) << c.name;
        }
    }
}

TEST_F(ChartDrawBarsTest, HlcHasNoOpenTick) {
    BarsFixture f({{100, 101, 99, 100}, {100, 105, 95, 102}});
    f.chart.settings.TICK_STYLE = 1;
    RecordingSurface s;
    f.Draw(6, s);
    EXPECT_EQ(Sorted(s.LinesInColor(test::kUp)), Sorted({{{19, 8}, {16, 8}}, {{16, 5}, {16, 16}}}));
}

// Bar 1's close of 103 is compared with the price that TICK_CMP_FROM picks: 0 to 3 are the
// previous bar's open, high, low and close, 4 to 6 the bar's own open, high and low. Against the
// previous high of 106 it is down; against its own open of 103 it is unchanged.
TEST_F(ChartDrawBarsTest, CompareColoursFollowTheChosenPrice) {
    // Bar 0: open 100, high 106, low 94, close 100. Bar 1: open 103, high 104,
    // low 96, close 103.
    struct Case {
        const char* name;
        int compare;
        Color expected;
    };
    const Case cases[] = {
        {"previous open", 0, test::kUp},     {"previous high", 1, test::kDown},
        {"previous low", 2, test::kUp},      {"previous close", 3, test::kUp},
        {"current open equal", 4, test::kNoChange}, {"current high", 5, test::kDown},
        {"current low", 6, test::kUp},
    };
    for (const Case& c : cases) {
        BarsFixture f({{100, 106, 94, 100}, {103, 104, 96, 103}});
        f.chart.settings.TICK_CMP_FROM = c.compare;
        RecordingSurface s;
        f.Draw(6, s);
        EXPECT_EQ(ColourAt(s, 16), c.expected) << c.name;
        // Bar 0 closes at 100, below its own high of 106, yet comparison 5 gives no change here: a
        // bar without a predecessor is not compared, even with its own prices.
        EXPECT_EQ(ColourAt(s, 10), test::kNoChange) << c.name << ": bar 0 has no change";
    }
}

TEST_F(ChartDrawBarsTest, TicksOnTheHighOrLowMoveInsideTheBar) {
    // Thick bars at 8 bars per inch: pen width 3; an open on the high moves one
    // pixel down, a close on the low one pixel up.
    BarsFixture f({{100, 101, 99, 100}, {105, 105, 95, 95}});
    f.chart.settings.THICK_TICKS = 1;
    f.chart.settings.GRID_VALUES[0] = 8;
    RecordingSurface s;
    f.Draw(8, s);
    const auto lines = s.LinesInColor(test::kDown);
    // The checks below index by position, so the count must be right first, and paint order
    // matters: open tick, then close tick.
    ASSERT_EQ(lines.size(), 3u) << s.Dump();
    EXPECT_EQ(lines[0], (Segment{{15, 6}, {18, 6}}));   // open tick: y 5 + 3 / 2
    EXPECT_EQ(lines[1], (Segment{{22, 14}, {18, 14}}));  // close tick: y 15 - 1
    for (const DrawCall* call : s.CallsOf(DrawCall::Kind::Line)) EXPECT_EQ(call->pen.width, 3);
}

// A thick pen narrows as more bars fit an inch, from 6 at 2 bars to 1 at 20. The print scale
// multiplies the width: 3 at 8 bars per inch becomes 3 x 4 = 12 at scale 4. The pitch stays at 8
// throughout, so it cannot explain a difference.
TEST_F(ChartDrawBarsTest, PenWidthOfThickBarsAndPrintScale) {
    struct Case {
        const char* name;
        int style;
        bool thick;
        int barsPerInch;
        int printScale;
        int width;
    };
    const Case cases[] = {
        {"thin", 0, false, 8, 1, 1},          {"thick at 2", 0, true, 2, 1, 6},
        {"thick at 3", 0, true, 3, 1, 5},     {"thick at 6", 0, true, 6, 1, 4},
        {"thick at 12", 1, true, 12, 1, 3},   {"thick at 16", 0, true, 16, 1, 2},
        {"thick at 20", 0, true, 20, 1, 1},   {"printing thin", 0, false, 8, 4, 4},
        {"printing thick at 8", 0, true, 8, 4, 12}, {"candles are never thick", 3, true, 2, 1, 1},
    };
    for (const Case& c : cases) {
        test::ScopedPrintScale scale(c.printScale);
        BarsFixture f({{100, 101, 99, 100}, {100, 105, 95, 102}});
        f.chart.settings.TICK_STYLE = c.style;
        f.chart.settings.THICK_TICKS = c.thick ? 1 : 0;
        f.chart.settings.GRID_VALUES[static_cast<std::size_t>(c.style)] = c.barsPerInch;
        RecordingSurface s;
        f.Draw(8, s);
        const auto lines = s.CallsOf(DrawCall::Kind::Line);
        // Without any line the loop below would pass with nothing checked.
        ASSERT_FALSE(lines.empty()) << c.name;
        for (const DrawCall* call : lines) EXPECT_EQ(call->pen.width, c.width) << c.name;
    }
}

// The closes map to y 10, 8, 12 and 12 at x 10, 16, 22 and 28. A segment runs from a bar's close
// back to the previous one and takes the later bar's colour, so {22, 12} to {16, 8} is down.
TEST_F(ChartDrawBarsTest, CloseLinesJoinTheClosesFromThePreviousBar) {
    const std::vector<Ohlc> bars = {{100, 101, 99, 100}, {100, 105, 95, 102}, {102, 104, 90, 98}, {98, 99, 97, 98}};
    struct Case {
        const char* name;
        int style;
        int chartType;
        int firstDrawn;
        std::vector<Segment> up;
        std::vector<Segment> down;
        std::vector<Segment> noChange;
    };
    // Chart type 5 gets a close line although its style is 0. With bar 2 drawn first, at x 10, bar
    // 1's close lies one pitch to its left at x 4. Style 7 adds a tick from x + 3 to x - 2 on each
    // close: 13 to 8 for bar 0, which has no joining line.
    const Case cases[] = {
        {"close line", 2, 1, 0, {{{16, 8}, {10, 10}}}, {{{22, 12}, {16, 8}}}, {{{28, 12}, {22, 12}}}},
        {"spread chart drawn as a close line", 0, 5, 0, {{{16, 8}, {10, 10}}}, {{{22, 12}, {16, 8}}},
         {{{28, 12}, {22, 12}}}},
        {"first drawn bar 2 starts at bar 1's close", 2, 1, 2, {}, {{{10, 12}, {4, 8}}}, {{{16, 12}, {10, 12}}}},
        {"close ticks", 7, 1, 0,
         {{{16, 8}, {10, 10}}, {{19, 8}, {14, 8}}},
         {{{22, 12}, {16, 8}}, {{25, 12}, {20, 12}}},
         {{{13, 10}, {8, 10}}, {{28, 12}, {22, 12}}, {{31, 12}, {26, 12}}}},
        {"none", 4, 1, 0, {}, {}, {}},
    };
    for (const Case& c : cases) {
        BarsFixture f(bars);
        f.chart.TYPE = c.chartType;
        f.chart.settings.TICK_STYLE = c.style;
        f.chart.DRAW_START = c.firstDrawn;
        RecordingSurface s;
        f.Draw(6, s);
        EXPECT_EQ(Sorted(s.LinesInColor(test::kUp)), Sorted(c.up)) << c.name << "\n" << s.Dump();
        EXPECT_EQ(Sorted(s.LinesInColor(test::kDown)), Sorted(c.down)) << c.name;
        EXPECT_EQ(Sorted(s.LinesInColor(test::kNoChange)), Sorted(c.noChange)) << c.name;
    }
}

TEST_F(ChartDrawBarsTest, StylesWithoutBarsDrawNothing) {
    for (const int style : {4, 5, 6, 8, -1}) {
        BarsFixture f({{100, 101, 99, 100}, {100, 105, 95, 102}});
        f.chart.settings.TICK_STYLE = style;
        RecordingSurface s;
        f.Draw(6, s);
        EXPECT_TRUE(s.Calls().empty()) << "style " << style << "\n" << s.Dump();
    }
}

// Bar 1 rises from 100 to 104, so its body covers y 6 to 10 and the rectangle's bottom is 11, one
// past the last row. Its wicks join the high at y 4 to the body top and the body bottom to the low
// at y 12.
TEST_F(ChartDrawBarsTest, CandleBodiesWicksAndFill) {
    // Pitch 8: bar i at x = 10 + 8i, its body from x - 3 to x + 4.
    const std::vector<Ohlc> bars = {
        {100, 101, 99, 100},  // bar 0: flat, no change
        {100, 106, 98, 104},  // bar 1: rising
        {104, 105, 96, 100},  // bar 2: falling
        {100, 103, 97, 100},  // bar 3: flat body
    };
    for (const bool fillAll : {false, true}) {
        BarsFixture f(bars);
        f.chart.settings.TICK_STYLE = 3;
        f.chart.settings.FILL_CANDLE = fillAll ? 1 : 0;
        RecordingSurface s;
        f.Draw(8, s);
        const Rect rising{15, 6, 22, 11};
        const Rect falling{23, 6, 30, 11};
        EXPECT_EQ(s.FilledRects(test::kDown), std::vector<Rect>{falling}) << fillAll;
        const auto outlines = s.CallsOf(DrawCall::Kind::Rectangle);
        if (fillAll) {
            EXPECT_TRUE(outlines.empty());
            EXPECT_EQ(s.FilledRects(test::kUp), std::vector<Rect>{rising});
        } else {
            ASSERT_EQ(outlines.size(), 1u);
            EXPECT_EQ(outlines[0]->rect, rising);
            EXPECT_TRUE(outlines[0]->brush.hollow);
            EXPECT_EQ(outlines[0]->pen.color, test::kUp);
        }
        EXPECT_EQ(Sorted(s.LinesInColor(test::kUp)), Sorted({{{18, 4}, {18, 6}}, {{18, 10}, {18, 12}}})) << fillAll;
        // Bar 2 opens at y 6 and closes at y 10. The upper wick runs from the high at y 5 to the
        // close, the lower from the open to the low at y 14, so they overlap between 6 and 10.
        EXPECT_EQ(Sorted(s.LinesInColor(test::kDown)), Sorted({{{26, 5}, {26, 10}}, {{26, 6}, {26, 14}}}))
            << "falling wicks run across the body";
        const std::vector<Segment> flat = {{{31, 10}, {38, 10}}, {{34, 7}, {34, 10}}, {{34, 10}, {34, 13}}};
        const auto noChange = s.LinesInColor(test::kNoChange);
        // Looks for membership, not equality, because bar 0 is flat as well and adds its own lines
        // in this colour.
        for (const Segment& seg : flat) {
            EXPECT_NE(std::find(noChange.begin(), noChange.end(), seg), noChange.end())
                << "flat candle line " << seg.from.x << "," << seg.from.y;
        }
    }
}

// For bars and candles the highlight spans the bar's column, x - 3 to x + 3. For a close line it
// surrounds the midpoint between two bars: (16 + 22) / 2 = 19 lies within 18 to 20, which lights
// the segment that belongs to bar 2 at x 22.
TEST_F(ChartDrawBarsTest, HighlightedBarTakesTheHighlightColour) {
    const std::vector<Ohlc> bars = {{100, 101, 99, 100}, {100, 105, 95, 102}, {102, 104, 90, 98}};
    struct Case {
        const char* name;
        int style;
        int mode;
        Rect highlight;
        int highlightedX;  // x of the line in the highlight colour, -1 none
    };
    const Case cases[] = {
        {"bars, colours bar", 0, 0, Rect{13, 0, 19, 200}, 16},
        {"bars, colours day", 0, 1, Rect{13, 0, 19, 200}, -1},
        {"candles", 3, 0, Rect{19, 0, 25, 200}, 22},
        {"close line: midpoint to the previous bar", 2, 0, Rect{18, 0, 20, 200}, 22},
        {"no highlight", 0, 0, Rect{}, -1},
    };
    for (const Case& c : cases) {
        BarsFixture f(bars);
        f.chart.settings.TICK_STYLE = c.style;
        f.chart.settings.TICK_HILIGHT = c.mode;
        ChartDraw painter(true);
        f.Place(painter, 6);
        painter.highlightRect = c.highlight;
        RecordingSurface s;
        painter.DrawPriceBars(s);
        const auto lit = s.LinesInColor(test::kHighlight);
        if (c.highlightedX < 0) {
            EXPECT_TRUE(lit.empty()) << c.name;
            continue;
        }
        ASSERT_FALSE(lit.empty()) << c.name;
        for (const Segment& seg : lit) {
            EXPECT_TRUE(seg.from.x == c.highlightedX || seg.to.x == c.highlightedX) << c.name;
        }
    }
}

TEST_F(ChartDrawBarsTest, HerdTideColoursTheRecentBars) {
    // History off and 20 bars: only bars after current bar - 20 take the state colours.
    ChartFixture f(40);
    const Color red = MakeColor(255, 0, 1);
    const Color green = MakeColor(0, 255, 1);
    const Color yellow = MakeColor(255, 255, 1);
    auto& s = f.chart.settings;
    s.SHOW_SWTC = 1;
    s.SWTC_STYLE = 4;
    s.SHOW_SWTC_HIST = 0;
    s.SWTC_NUM_BARS = 20;
    s.PEN_SWTC_RL = test::PenRecord(red);
    s.PEN_SWTC_GL = test::PenRecord(green);
    s.PEN_SWTC_YL = test::PenRecord(yellow);
    f.chart.DRAW_HIGH = 440.0f;
    ChartDraw painter(true);
    painter.chart = &f.chart;
    painter.panelRect = Rect{0, 0, 400, 200};
    painter.gridPitch = 6;
    painter.pixelsPerPrice = 2.0;
    RecordingSurface surface;
    painter.DrawPriceBars(surface);
    const Color stateColours[3] = {red, green, yellow};
    for (int i = 1; i < 40; ++i) {
        const Color colour = ColourAt(surface, 6 * i);
        if (i > 39 - 20) {
            // States of 2 and above share the third colour; the clamp keeps the index inside the
            // array.
            EXPECT_EQ(colour, stateColours[std::min(f.chart.GetHerdTideState(i), 2)]) << "bar " << i;
        } else {
            EXPECT_TRUE(colour == test::kUp || colour == test::kDown || colour == test::kNoChange) << "bar " << i;
        }
    }
    s.SHOW_SWTC_HIST = 1;
    // ColourAt returns the earliest match, so the lines of the first painting must go.
    surface.Clear();
    painter.DrawPriceBars(surface);
    // Bar 1 lies outside the 20-bar window, so its state colour here comes from the history
    // setting.
    EXPECT_EQ(ColourAt(surface, 6), stateColours[std::min(f.chart.GetHerdTideState(1), 2)]) << "history on";
}

// Bars are placed relative to the first drawn index, whether or not that bar exists. With a range
// from -5, bar 0 stands at 10 + 5 x 6 = 40, which the test turns back into -5 + (40 - 10) / 6 = 0.
TEST_F(ChartDrawBarsTest, OnlyBarsThatExistArePainted) {
    // Three bars; the drawing range reaches beyond them.
    struct Case {
        const char* name;
        int style;
        int first;
        int last;
        std::set<int> bars;  // the bars whose vertical lines are drawn
    };
    const Case cases[] = {
        {"range past the last bar", 0, 0, 100, {0, 1, 2}},
        {"range before the first bar", 0, -5, 1, {0, 1}},
        {"range wholly past the bars", 2, 5, 9, {}},
        {"candles on both sides", 3, -3, 50, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        BarsFixture f({{100, 101, 99, 100}, {100, 105, 95, 102}, {102, 104, 90, 98}});
        f.chart.settings.TICK_STYLE = c.style;
        f.chart.DRAW_START = c.first;
        f.chart.drawEnd = c.last;
        RecordingSurface s;
        std::set<int> drawn;
        for (const Segment& l : f.Draw(6, s)) {
            if (l.from.x == l.to.x && l.from.y != l.to.y) drawn.insert(c.first + (l.from.x - 10) / 6);
        }
        EXPECT_EQ(drawn, c.bars) << c.name << "\n" << s.Dump();
    }
}

TEST_F(ChartDrawBarsTest, PanelPainterAndMissingChartDrawNoBars) {
    BarsFixture f({{100, 101, 99, 100}, {100, 105, 95, 102}});
    ChartDraw panel(false);
    panel.chart = &f.chart;
    panel.gridPitch = 6;
    RecordingSurface s;
    panel.DrawPriceBars(s);
    ChartDraw none(true);
    none.DrawPriceBars(s);
    EXPECT_TRUE(s.Calls().empty());
}

}  // namespace
}  // namespace orva::chartview
