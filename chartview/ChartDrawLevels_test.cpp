// Pivot points, Zig Zag, candlestick pattern marks and the Ichimoku cloud on
// the recording surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawOverlaysTesting.h"
#include "marketdata/TestSymbols.h"
#include "platform/NumberText.h"
#include "platform/RecordingSurface.h"
#include "platform/Utf8.h"

namespace orva::chartview {
namespace {

using orva::chart::OrvaChart;
using orva::platform::DrawCall;
using orva::platform::FixedText;
using orva::platform::MakeColor;
using orva::platform::RecordingSurface;
using orva::platform::Segment;
using test::kPen1;
using test::kPen2;
using test::kPen3;
using test::kPen4;
using test::OverlayFixture;
using test::PenRecord;

// A colour of its own for the fifth level: the tests tell levels apart only by the pen colour of
// the recorded calls, so the five pen colours must stay distinct.
constexpr Color kPen5 = MakeColor(0, 120, 120);
constexpr Color kTagText = MakeColor(1, 2, 3);
constexpr Color kTagFill = MakeColor(250, 240, 10);

// GoogleTest builds a new object of this class for each test, so each body runs with its own
// registry, created before the body and destroyed after it.
class ChartDrawLevelsTest : public ::testing::Test {
protected:
    orva::platform::ScopedMemoryRegistry registry_;
};

// ---- Pivot points ---------------------------------------------------------------------------

struct PivotFixture : OverlayFixture {
    // Builds on 160 bars and gives each level a distinct pen, so a recorded line can be traced
    // back to its level by colour.
    PivotFixture() : OverlayFixture(160) {
        auto& p = chart.prefsPivot;
        p.PEN_PIVOT1 = PenRecord(kPen1);
        p.PEN_PIVOT2 = PenRecord(kPen2);
        p.PEN_PIVOT3 = PenRecord(kPen3);
        p.PEN_PIVOT4 = PenRecord(kPen4);
        p.PEN_PIVOT5 = PenRecord(kPen5);
        p.DISPLAY_PIVOT1 = p.DISPLAY_PIVOT2 = p.DISPLAY_PIVOT3 = p.DISPLAY_PIVOT4 = p.DISPLAY_PIVOT5 = true;
        // The history, projection, text and average switches start off, so a test sees only what
        // it turns on. SHOW_DAILY, SHOW_WEKLY and SHOW_MTHLY are left alone here: without one of
        // these sub-switches they draw nothing by themselves.
        p.SHOW_HIST_DAILY = p.SHOW_PRDCT_DAILY = p.SHOW_TXT_DAILY = p.PVT_SHOW_MA = false;
        p.SHOW_PRDCT_WEKLY = p.SHOW_TXT_WEKLY = p.SHOW_PRDCT_MTHLY = p.SHOW_TXT_MTHLY = false;
        p.PVT_FONT_COLOR = kTagText;
        p.PVT_FONT_COLOR2 = kTagFill;
        // The walk of the daily lines starts two bars before the first drawn bar, so the value 40
        // fixes the bars 38 and 39 that the history test expects.
        chart.DRAW_START = 40;
    }
};

TEST_F(ChartDrawLevelsTest, PivotLegendListsEveryDailyLevel) {
    PivotFixture f;
    auto& p = f.chart.prefsPivot;
    p.SHOW_DAILY = p.SHOW_TXT_DAILY = true;
    // The legend loop reads only the name, the series and the pen colour of a level, so hidden
    // levels must still be listed.
    p.DISPLAY_PIVOT1 = p.DISPLAY_PIVOT2 = p.DISPLAY_PIVOT3 = p.DISPLAY_PIVOT4 = p.DISPLAY_PIVOT5 = false;
    ChartDraw painter(true);
    f.Place(painter);
    RecordingSurface s;
    painter.DrawPivotPoints(s);
    const int cur = f.chart.GetCurrentBar();
    auto item = [&](const char* name, int id) {
        return "[" + std::string(name) + " : " + FixedText(f.chart.GetIndicatorValue(id, cur), 2) + "]";
    };
    // The legend runs from the top level down, R2 to S2, unlike the lines and tags, which start at
    // PP. The series numbers are therefore out of sequence: 54, 52, 50, 51, 53.
    const std::vector<std::string> texts{"Daily Pivot Points: ", item("R2", 54), item("R1", 52), item("PP", 50),
                                         item("S1", 51), item("S2", 53)};
    EXPECT_EQ(s.Texts(), texts);
    // The heading takes the PP pen's colour, so kPen3 stands first and then again as the fourth
    // entry, for PP itself.
    const Color colours[] = {kPen3, kPen1, kPen2, kPen3, kPen4, kPen5};
    const auto calls = s.CallsOf(DrawCall::Kind::Text);
    // The comparison of the texts above does not stop the test, so the loop is bounded by both the
    // recorded calls and the six colours.
    for (std::size_t k = 0; k < calls.size() && k < 6; ++k) EXPECT_EQ(calls[k]->textColor, colours[k]) << k;
    EXPECT_TRUE(s.AllLines().empty()) << "every display flag is off";
    EXPECT_EQ(painter.legendLine, 2);
}

// With hedging on, a grain's prices read as dollars (378 cents as 3.7800):
// the pivot legend and the level tags too, not the cents (378.00).
TEST_F(ChartDrawLevelsTest, PivotTextsOfAGrainInCentsModeReadAsDollars) {
    PivotFixture f;
    orva::marketdata::testing::FakeDirectory hedging;
    hedging.hedging = true;
    f.month.PlaceIn(&hedging, f.chart);
    // The tag price switches to dollars on IsGrainSymbol, so without this the texts expected below
    // would not apply.
    ASSERT_TRUE(f.chart.IsGrainSymbol());
    auto& p = f.chart.prefsPivot;
    p.SHOW_DAILY = p.SHOW_TXT_DAILY = true;
    p.SHOW_WEKLY = p.SHOW_TXT_WEKLY = true;
    ChartDraw painter(true);
    f.Place(painter);
    RecordingSurface s;
    painter.DrawPivotPoints(s);
    const int cur = f.chart.GetCurrentBar();
    const float pivot = f.chart.GetIndicatorValue(50, cur);
    // A value above 100 makes the two readings clearly different: 378 must come out as 3.7800,
    // which cannot be mistaken for 378.00.
    ASSERT_GT(pivot, 100.0f) << "the fixture's prices are hundreds of cents";
    const std::vector<std::string> texts = s.Texts();
    const std::string legendPivot = "[PP : " + FixedText(pivot / 100.0, 4) + "]";
    EXPECT_NE(std::find(texts.begin(), texts.end(), legendPivot), texts.end())
        << "expected the legend item " << legendPivot << "\n"
        << s.Dump();
    // Repeats the painter's search: back from the current bar to the nearest bar whose weekly
    // pivot is above 0. Here a failed search ends at -1 and stops the test, while the painter
    // would stay on the current bar.
    int anchor = cur;
    while (anchor >= 0 && !(f.chart.GetIndicatorValue(55, anchor) > 0.0f)) --anchor;
    ASSERT_GE(anchor, 0);
    // A tag is the price, a space, the period's letter and the level's name. Cents are divided by
    // 100 and get two decimals more than the usual two, so 378 gives "3.7800 WPP".
    const std::string weeklyTag = FixedText(f.chart.GetIndicatorValue(55, anchor) / 100.0, 4, 3) + " WPP";
    EXPECT_NE(std::find(texts.begin(), texts.end(), weeklyTag), texts.end()) << "expected the tag " << weeklyTag << "\n"
                                                                             << s.Dump();
    // The same prices as the chart's own price texts show them.
    EXPECT_EQ(orva::platform::WideToUtf8(f.chart.FormatPrice(374.0)), "3.7400");
}

TEST_F(ChartDrawLevelsTest, PivotDailyHistoryAndProjection) {
    PivotFixture f;
    auto& p = f.chart.prefsPivot;
    p.SHOW_DAILY = p.SHOW_HIST_DAILY = p.SHOW_PRDCT_DAILY = true;
    p.DISPLAY_PIVOT2 = false;  // R1 hidden
    // Moves the current bar to 120, which places the projected levels between slots 121 and 126.
    f.chart.SetCurrentBar(120);
    ChartDraw painter(true);
    f.Place(painter);
    RecordingSurface s;
    painter.DrawPivotPoints(s);
    const int cur = 120;
    struct Level {
        const char* name;
        Color color;
        int id;
    };
    // R1 is left out because its display flag is off; its absence is checked after the loop.
    for (const Level& level : {Level{"PP", kPen3, 50}, Level{"S1", kPen4, 51}, Level{"S2", kPen5, 53}, Level{"R2", kPen1, 54}}) {
        // The history is drawn before the projection, so for one colour the first line belongs to
        // the history and the last one is the projection.
        const auto lines = s.LinesInColor(level.color);
        // Must stop the test when nothing was drawn, since front() and back() below are undefined
        // on an empty vector.
        ASSERT_FALSE(lines.empty()) << level.name;
        // The history: the walk starts at the first drawn bar - 2, whose point only starts the line.
        EXPECT_EQ(lines.front(), (Segment{f.At(38, f.chart.GetIndicatorValue(level.id, 38)),
                                          f.At(39, f.chart.GetIndicatorValue(level.id, 39))}))
            << level.name;
        // The projection: the current bar's level over the five slots right of it.
        const int y = f.Y(f.chart.GetIndicatorValue(level.id, cur));
        EXPECT_EQ(lines.back(), (Segment{{f.X(cur + 1), y}, {f.X(cur + 6), y}})) << level.name;
    }
    EXPECT_TRUE(s.LinesInColor(kPen2).empty()) << "R1's display flag is off";
}

TEST_F(ChartDrawLevelsTest, PivotWeeklyLinesAndTagsFromTheirAnchor) {
    PivotFixture f;
    auto& p = f.chart.prefsPivot;
    p.SHOW_WEKLY = p.SHOW_PRDCT_WEKLY = p.SHOW_TXT_WEKLY = true;
    ChartDraw painter(true);
    f.Place(painter);
    RecordingSurface s;
    painter.DrawPivotPoints(s);
    int anchor = f.chart.GetCurrentBar();
    while (anchor >= 0 && !(f.chart.GetIndicatorValue(55, anchor) > 0.0f)) --anchor;
    ASSERT_GE(anchor, 0) << "the fixture's bars have weekly levels";
    // Names, series and colours follow the painter's order from the pivot outwards: PP, S1, R1,
    // S2, R2. Texts and polygons are matched by index, so a change to kPivotDrawOrder has to be
    // repeated in all three arrays.
    const char* names[] = {"PP", "S1", "R1", "S2", "R2"};
    const int ids[] = {55, 56, 57, 58, 59};
    const Color colours[] = {kPen3, kPen4, kPen2, kPen5, kPen1};
    const auto texts = s.CallsOf(DrawCall::Kind::Text);
    const auto tags = s.CallsOf(DrawCall::Kind::Polygon);
    // Each tag calls DrawText twice, first with kCalcRect to measure and then to write. Five texts
    // for five tags means that the measuring call is not counted as a text.
    ASSERT_EQ(texts.size(), 5u) << s.Dump();
    ASSERT_EQ(tags.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        const float v = f.chart.GetIndicatorValue(ids[k], anchor);
        const int y = f.Y(v);
        // With a pane 800 wide the line ends at 797, three pixels inside its right edge. One
        // segment per colour also shows that neither daily nor monthly lines were drawn.
        EXPECT_EQ(s.LinesInColor(colours[k]), (std::vector<Segment>{{{f.X(anchor + 1), y}, {800 - 3, y}}})) << names[k];
        const std::string text = FixedText(v, 2, 3) + " W" + names[k];
        EXPECT_EQ(texts[k]->text, text) << names[k];
        EXPECT_EQ(texts[k]->textColor, kTagText);
        // The tag: its right edge 2 pixels inside the pane, its point at the level's height.
        const int width = 7 * static_cast<int>(text.size());
        const auto& poly = tags[k]->points;
        // Four corners, the tip, and the first corner again to close the outline; the tip is index
        // 4, between the bottom left and the top left corner.
        ASSERT_EQ(poly.size(), 6u);
        EXPECT_EQ(poly[1].x, 798) << names[k];
        EXPECT_EQ(poly[0].x, 798 - width) << names[k];
        // The box starts 13 / 2 = 6 pixels above the level and the tip lies 6 pixels below the
        // box's top, so the two integer halves cancel and the tip sits exactly at the level.
        EXPECT_EQ(poly[4].y, y - 13 / 2 + 13 / 2) << names[k];
        // The offset is subtracted as a fraction and the result is cut to an integer at the end.
        // For a text of 10 characters the width is 70 and 800 - 70 - 8.58 = 721.42 gives 721,
        // seven pixels left of the box's edge at 728.
        EXPECT_EQ(poly[4].x, static_cast<int>(800 - width - 0.66 * 13)) << names[k];
        EXPECT_EQ(tags[k]->brush.color, kTagFill);
    }
    // The tag's fill changes the pen inside a state guard; a depth of 0 shows that each saved
    // state was restored.
    EXPECT_EQ(s.SaveDepth(), 0);
}

TEST_F(ChartDrawLevelsTest, PivotsHiddenOnWeeklyAndMonthlyChartsAndPastTheDrawnBars) {
    struct Case {
        const char* name;
        int type;
        int bars;
        bool anchorRightOfDrawn;
        bool drawn;
    };
    // The painter turns away only the two long-term types weekly and monthly, and charts with
    // fewer than two bars. The last row passes those checks and is stopped later, in the loop over
    // the periods.
    const Case cases[] = {
        {"contract daily", orva::chart::chart_type::kContractDaily, 160, false, true},
        {"long-term daily", orva::chart::chart_type::kLongTermDaily, 160, false, true},
        {"spread", orva::chart::chart_type::kSpread, 160, false, true},
        {"long-term weekly", orva::chart::chart_type::kLongTermWeekly, 160, false, false},
        {"long-term monthly", orva::chart::chart_type::kLongTermMonthly, 160, false, false},
        {"a single bar", orva::chart::chart_type::kContractDaily, 1, false, false},
        {"anchor right of the last drawn bar", orva::chart::chart_type::kContractDaily, 160, true, false},
    };
    for (const Case& c : cases) {
        PivotFixture f;
        if (c.bars == 1) f.month.Records().resize(1);
        f.chart.TYPE = c.type;
        if (c.bars == 1) {
            // With one record left, the drawn range and the current bar have to move to bar 0, or
            // they would point past the data.
            f.chart.DRAW_START = 0;
            f.chart.drawEnd = 0;
            f.chart.SetCurrentBar(0);
        }
        // The current bar stays where it was, so the weekly anchor is found to the right of bar
        // 60. The painter then skips the whole period, its lines as well as its tags.
        if (c.anchorRightOfDrawn) f.chart.drawEnd = 60;
        auto& p = f.chart.prefsPivot;
        p.SHOW_WEKLY = p.SHOW_PRDCT_WEKLY = p.SHOW_TXT_WEKLY = true;
        ChartDraw painter(true);
        f.Place(painter);
        RecordingSurface s;
        painter.DrawPivotPoints(s);
        EXPECT_EQ(s.Count(DrawCall::Kind::Polygon) > 0, c.drawn) << c.name;
        EXPECT_EQ(s.AllLines().empty(), !c.drawn) << c.name;
    }
}

// ---- Zig Zag ------------------------------------------------------------------------------------------

struct ZigZagFixture : OverlayFixture {
    ZigZagFixture() {
        auto& s = chart.settings;
        s.SHOW_ZZ = 1;
        s.ZZ_CHANGE = 5.0f;
        s.PEN_ZZ = PenRecord(kPen1);
        s.PEN_ZZRETRACE = PenRecord(kPen2);
        s.PEN_ZZRETRACEALT = PenRecord(kPen3);
        s.SHOW_TARGET = 0;
        s.SHOW_ZZ_RETRACE = s.SHOW_ZZ_RETRACEALT = 0;
        s.ZZ_SHOW_TEXT = 1;
        s.ZZ_SHOW_PERC = 0;
        s.ZZ_NUM_RETRACE = 3;
        s.ZZ_FONT_COLOR = kPen4;
        chart.GetZigZagPointCount();  // computed once; the tests then set the swings
    }
    /// Swing points (bar, high) and the bars marked as extending the leg in progress.
    void SetSwings(std::vector<orva::indicators::ZigZagPoint> swings, std::vector<int> marked = {}) {
        // Writes straight into the chart's caches. The bar records must already exist, because the
        // marks are set by index and nothing here resizes them; the constructor's call comes first
        // for that reason.
        chart.caches.zigZagSwings = std::move(swings);
        for (auto& b : chart.caches.zigZagBars) b.swingMark = 0;
        // The mark is the bar's own number, so passing bar 0 would leave it at 0, the same as
        // unmarked.
        for (int bar : marked) chart.caches.zigZagBars[static_cast<std::size_t>(bar)].swingMark = bar;
    }
    // Takes the high of a swing high and the low of a swing low, the same choice the painter makes
    // for its points.
    Point SwingAt(int bar, bool high) { return f_At(bar, high ? chart.GetHigh(bar) : chart.GetLow(bar)); }
    Point f_At(int bar, double price) { return Point{X(bar), Y(price)}; }
};

TEST_F(ChartDrawLevelsTest, ZigZagRunsThroughTheSwingsUpToTheCurrentBar) {
    ZigZagFixture f;
    // Seen from bar 105, the high at 90 is the anchor, since 110 is still ahead. The search for
    // the swing in progress runs back from 105 and stops at the first marked bar, 104, so the mark
    // at 100 must not add a point.
    f.SetSwings({{10, 1}, {25, 0}, {40, 1}, {60, 0}, {90, 1}, {110, 0}}, {100, 104});
    f.chart.SetCurrentBar(105);  // replay: the swing at bar 110 lies ahead
    ChartDraw painter(true);
    f.Place(painter);
    RecordingSurface s;
    painter.DrawZigZag(s);
    // Target and retracement lines are off in the fixture and would be recorded as lines anyway,
    // so the one polyline is the zig-zag itself.
    ASSERT_EQ(s.Count(DrawCall::Kind::Polyline), 1);
    const auto& line = s.CallsOf(DrawCall::Kind::Polyline)[0]->points;
    // Newest first: the swing in progress at bar 104 (a low after the high at 90), then the swings.
    const std::vector<Point> expected{f.SwingAt(104, false), f.SwingAt(90, true), f.SwingAt(60, false),
                                      f.SwingAt(40, true),   f.SwingAt(25, false), f.SwingAt(10, true)};
    EXPECT_EQ(line, expected);
}

TEST_F(ChartDrawLevelsTest, ZigZagTargetLine) {
    struct Case {
        const char* name;
        int current;
        bool high;      // the anchor's kind
        double base;    // the price the target is measured from
        double target;  // worked out here
    };
    // Used only to read the prices for the table; each case below builds a chart of its own, since
    // it changes the swings and the current bar.
    ZigZagFixture probe;
    const double high90 = probe.chart.GetHigh(90);
    const double low104 = probe.chart.GetLow(104);
    // At bar 90 the anchor is the current bar, so no swing is in progress and the target lies
    // below the high: 100 would give 95. At bar 105 the marked low at 104 becomes the base and the
    // target turns upwards: 100 would give 105.
    const Case cases[] = {
        {"a swing high at the current bar: 5 % under it", 90, true, high90, high90 * 0.95},
        {"a low in progress after the high: 5 % above the low", 105, true, low104, low104 * 1.05},
    };
    for (const Case& c : cases) {
        ZigZagFixture f;
        f.chart.settings.SHOW_TARGET = 1;
        f.SetSwings({{60, 0}, {90, 1}}, {104});
        f.chart.SetCurrentBar(c.current);
        ChartDraw painter(true);
        f.Place(painter);
        RecordingSurface s;
        painter.DrawZigZag(s);
        const int y = f.Y(c.target);
        const std::string text = orva::platform::WideToUtf8(f.chart.FormatPrice(c.target));
        // The label ends 5 pixels before the pane's edge, at 7 pixels a character. A text of six
        // characters starts at 800 - 42 - 5 = 753, so the line stops at 750 and goes on from 796
        // to 798.
        const int left = 800 - 7 * static_cast<int>(text.size()) - 5;
        std::vector<Segment> lines;  // the target line's pieces (the zig-zag itself is a polyline)
        for (const DrawCall* l : s.CallsOf(DrawCall::Kind::Line)) lines.push_back({l->points[0], l->points[1]});
        // Two pieces, because the line is broken around its label. It would be a single piece with
        // the text switched off or with no room between the current bar and the label.
        ASSERT_EQ(lines.size(), 2u) << c.name << "\n" << s.Dump();
        EXPECT_EQ(lines[0], (Segment{{f.X(c.current), y}, {left - 3, y}})) << c.name;
        EXPECT_EQ(lines[1], (Segment{{left + 7 * static_cast<int>(text.size()) + 1, y}, {798, y}})) << c.name;
        const DrawCall* label = s.FindText(text);
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->points[0], (Point{left, y - 13 / 2})) << c.name;
        EXPECT_EQ(label->textColor, kPen4) << c.name;
        // The legend: the target item 5 pixels after the percent item.
        const DrawCall* change = s.FindText("[% Change : 5.00]");
        const DrawCall* target = s.FindText("Target: " + text);
        ASSERT_NE(change, nullptr) << c.name;
        ASSERT_NE(target, nullptr) << c.name;
        // The percent item has 17 characters of 7 pixels, so the target item starts 119 + 5 = 124
        // pixels to its right.
        EXPECT_EQ(target->points[0].x, change->points[0].x + 7 * 17 + 5) << c.name;
    }
}

TEST_F(ChartDrawLevelsTest, ZigZagRetracementRatios) {
    for (const bool percent : {false, true}) {
        ZigZagFixture f;
        f.chart.settings.SHOW_ZZ_RETRACE = 1;
        f.chart.settings.ZZ_SHOW_PERC = percent ? 1 : 0;
        // Leaves out the legend, so that Texts() below holds nothing but the ratio labels.
        f.chart.settings.F9_TOGGLE = 0;
        // The last swing is the current bar, so no provisional point is added. Four points give
        // two lines, each joining a point to the one two places older.
        f.SetSwings({{40, 1}, {60, 0}, {90, 1}, {110, 0}});
        f.chart.SetCurrentBar(110);
        ChartDraw painter(true);
        f.Place(painter);
        RecordingSurface s;
        painter.DrawZigZag(s);
        // Swings newest first: 110 low (A), 90 high (Mid), 60 low (B); then 90 high, 60 low, 40 high.
        OrvaChart& c = f.chart;
        // The newer leg divided by the older one, both measured from the swing between them. With
        // lows of 380 and 360 around a high of 400 this is 20 / 40, shown as 0.500 or as 50%.
        const double r1 = std::abs(c.GetLow(110) - c.GetHigh(90)) / std::abs(c.GetLow(60) - c.GetHigh(90));
        const double r2 = std::abs(c.GetHigh(90) - c.GetLow(60)) / std::abs(c.GetHigh(40) - c.GetLow(60));
        const auto lines = s.LinesInColor(kPen2);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], (Segment{f.SwingAt(110, false), f.SwingAt(60, false)}));
        EXPECT_EQ(lines[1], (Segment{f.SwingAt(90, true), f.SwingAt(40, true)}));
        auto label = [&](double r) { return percent ? FixedText(r * 100, 0) + "%" : FixedText(r, 3); };
        const std::vector<std::string> texts{label(r1), label(r2)};
        EXPECT_EQ(s.Texts(), texts) << "percent " << percent;
        const Point a = f.SwingAt(110, false);
        const Point b = f.SwingAt(60, false);
        const int half = std::abs(a.y - b.y) / 2;
        // The halves are integer divisions counted from the older point B, so rounding depends on
        // the direction. For a.y = 100 and b.y = 141 the half is 20 and the label stands at 121,
        // not at 120.
        EXPECT_EQ(s.FindText(texts[0])->points[0],
                  (Point{(a.x - b.x) / 2 + b.x, b.y > a.y ? b.y - half : b.y + half}));
    }
}

// ---- Candlestick patterns -----------------------------------------------------------------------------

struct PatternFixture : OverlayFixture {
    PatternFixture() {
        auto& s = chart.settings;
        s.SHOW_PAT = 1;
        s.PAT_SHOW_TEXT = 1;
        s.PAT_USE_ABBR = 0;
        s.PAT_USE_HIGLIGHT = 1;
        s.PAT_FILTER_REVERSE = 0;
        s.PAT_SHOW_MA = 0;
        s.PEN_PAT_HIGHLIGHT = PenRecord(kPen1, 2);
        s.PAT_PEN_MA = PenRecord(kPen2);
        s.PAT_PEN_MA2 = PenRecord(kPen3);
        s.COLOR_PAT_FONT = kPen4;
        // The result is dropped. The call stands before any SetCodes, which overwrites the cached
        // pattern series in place and cannot make it longer.
        chart.GetIndicatorValue(37, 0);
    }
    void SetCodes(std::vector<std::pair<int, int>> codes) {
        auto& series = chart.caches.candlePatterns[0];
        // Clears the codes found in the fixture's own bars, so only the listed ones remain. If a
        // bar is listed twice, the later code wins.
        std::fill(series.begin(), series.end(), 0.0);
        for (const auto& [bar, code] : codes) series[static_cast<std::size_t>(bar)] = code;
    }
};

TEST_F(ChartDrawLevelsTest, PatternLabelsAndBoxes) {
    struct Case {
        const char* name;
        int code;
        bool abbreviated, reverse;
        const char* text;
        int bars;
        bool above;
    };
    // In these rows a positive code is labelled above the high and a negative one below the low;
    // the reverse filter swaps the sides but not the names. The bars column counts back from bar
    // 50, where the pattern ends.
    const Case cases[] = {
        {"hanging man above the high", 1, false, false, "Hanging Man", 1, true},
        {"hammer below the low", -1, false, false, "Hammer", 1, false},
        {"evening star over three bars", 4, false, false, "Evening Star", 3, true},
        {"bullish engulfing abbreviated", -7, true, false, "EG", 2, false},
        {"bearish engulfing abbreviated", 7, true, false, "EG", 2, true},
        {"harami abbreviated", -9, true, false, "HR", 2, false},
        {"reverse filter: bearish below", 11, false, true, "3 Black Crows", 3, false},
        {"reverse filter: bullish above", -3, true, true, "IH", 2, true},
    };
    for (const Case& c : cases) {
        PatternFixture f;
        f.chart.settings.PAT_USE_ABBR = c.abbreviated ? 1 : 0;
        f.chart.settings.PAT_FILTER_REVERSE = c.reverse ? 1 : 0;
        f.SetCodes({{50, c.code}});
        ChartDraw painter(true);
        f.Place(painter);
        painter.barSpacing = 4.0f;  // g = 11: labels 31 pixels from the bar
        RecordingSurface s;
        painter.DrawCandlePatterns(s);
        const std::vector<std::string> texts{c.text};
        ASSERT_EQ(s.Texts(), texts) << c.name;
        const DrawCall& label = *s.CallsOf(DrawCall::Kind::Text)[0];
        const int width = 7 * static_cast<int>(std::string(c.text).size());
        // The point is the text's top left corner, so a label above the bar needs its height of 13
        // on top of the distance of 31, while a label below needs the distance alone.
        const int y = c.above ? f.Y(f.chart.GetHigh(50)) - 31 - 13 : f.Y(f.chart.GetLow(50)) + 31;
        EXPECT_EQ(label.points[0], (Point{f.X(50) - width / 2, y})) << c.name;
        EXPECT_EQ(label.textColor, kPen4) << c.name;
        // The box around the pattern's bars.
        float high = f.chart.GetHigh(50), low = f.chart.GetLow(50);
        // The box spans the extremes of all bars of the pattern, not just those of the last one:
        // three bars means 48, 49 and 50.
        for (int j = 50 - c.bars + 1; j <= 50; ++j) {
            high = std::max(high, f.chart.GetHigh(j));
            low = std::min(low, f.chart.GetLow(j));
        }
        // The right edge lies half a bar spacing past the centre of bar 50, and the box is one
        // spacing of 4 wide per bar, so three bars give 12 pixels.
        const int right = f.X(50) + 2;
        const int left = right - 4 * c.bars;
        // The sides are compared in drawing order: top, right, bottom, left.
        const std::vector<Segment> box{{{left, f.Y(high)}, {right, f.Y(high)}},
                                       {{right, f.Y(high)}, {right, f.Y(low)}},
                                       {{right, f.Y(low)}, {left, f.Y(low)}},
                                       {{left, f.Y(low)}, {left, f.Y(high)}}};
        EXPECT_EQ(s.LinesInColor(kPen1), box) << c.name;
        EXPECT_EQ(s.CallsOf(DrawCall::Kind::Line)[0]->pen.width, 2) << c.name;
    }
}

TEST_F(ChartDrawLevelsTest, PatternsSwitchesAndBounds) {
    struct Case {
        const char* name;
        bool text, box, averages;
        int current;
        int texts, boxLines, polylines;
    };
    // Only bars 50 and 90 carry known patterns, which gives 2 labels and 2 boxes of 4 lines. With
    // the current bar at 80 the second one drops out, leaving 1 label and 4 lines.
    const Case cases[] = {
        {"labels and boxes", true, true, false, 119, 2, 8, 0},
        {"neither labels nor boxes: nothing, not even the averages", false, false, true, 119, 0, 0, 0},
        {"boxes only", false, true, false, 119, 0, 8, 0},
        {"with the trend averages", true, false, true, 119, 2, 0, 2},
        {"patterns right of the current bar are not marked", true, true, false, 80, 1, 4, 0},
    };
    for (const Case& c : cases) {
        PatternFixture f;
        f.chart.settings.PAT_SHOW_TEXT = c.text ? 1 : 0;
        f.chart.settings.PAT_USE_HIGLIGHT = c.box ? 1 : 0;
        f.chart.settings.PAT_SHOW_MA = c.averages ? 1 : 0;
        f.SetCodes({{50, 1}, {90, -8}, {100, 2}, {105, 12}});  // codes 2 and 12 name no pattern
        f.chart.SetCurrentBar(c.current);
        ChartDraw painter(true);
        f.Place(painter);
        RecordingSurface s;
        painter.DrawCandlePatterns(s);
        EXPECT_EQ(s.Count(DrawCall::Kind::Text), c.texts) << c.name;
        EXPECT_EQ(static_cast<int>(s.LinesInColor(kPen1).size()), c.boxLines) << c.name;
        EXPECT_EQ(s.Count(DrawCall::Kind::Polyline), c.polylines) << c.name;
        if (c.polylines > 0) {
            const auto& first = s.CallsOf(DrawCall::Kind::Polyline)[0]->points;
            // The averages have one point for each bar from 0 to the current one, 120 points for
            // bar 119, so index 10 below is also bar 10.
            EXPECT_EQ(first.size(), static_cast<std::size_t>(c.current + 1)) << c.name;
            EXPECT_EQ(first[10], (Point{f.X(10), f.Y(f.chart.GetIndicatorValue(128, 10))})) << c.name;
        }
    }
}

// ---- Ichimoku --------------------------------------------------------------------------------------

struct IchimokuFixture : OverlayFixture {
    IchimokuFixture() : OverlayFixture(200) {
        auto& s = chart.settings;
        s.SHOW_IKH = 1;
        s.IKH_SHOW_EACH.fill(1);
        s.IKH_PERIOD_1 = 9;
        s.IKH_PERIOD_2 = 26;
        s.IKH_PERIOD_3 = 52;
        // The first offset moves series 125 to the left, the second moves both spans and the cloud
        // between them to the right.
        s.IKH_OFFSET_1 = -26;
        s.IKH_OFFSET_2 = 26;
        s.IKH_LP_1 = PenRecord(kPen1);
        s.IKH_LP_2 = PenRecord(kPen2);
        s.IKH_LP_3 = PenRecord(kPen3);
        s.IKH_LP_4 = PenRecord(kPen4);
        s.IKH_LP_5 = PenRecord(kPen5);
        // The cloud's strokes are 3 wide against 1 for the lines, so a width check can tell
        // whether either was scaled.
        s.IKH_LP_UP = PenRecord(MakeColor(0, 255, 0), 3);
        s.IKH_LP_DOWN = PenRecord(MakeColor(255, 0, 0), 3);
        chart.DRAW_START = 100;
        chart.drawEnd = 199;
    }
};

TEST_F(ChartDrawLevelsTest, IchimokuLinesAndCloudWithTheirDisplacements) {
    IchimokuFixture f;
    // At a print scale of 3 a scaled pen would be recorded 3 or 9 wide; the widths checked below
    // are the unscaled 1 and 3.
    test::ScopedPrintScale scale(3);
    ChartDraw painter(true);
    f.Place(painter);
    RecordingSurface s;
    painter.DrawIchimoku(s);
    OrvaChart& c = f.chart;
    // Returns the first polyline in the colour, or an empty list when there is none, so a missing
    // line shows up as a mismatch against a filled list.
    auto polyline = [&](Color color) -> std::vector<Point> {
        for (const DrawCall* p : s.CallsOf(DrawCall::Kind::Polyline))
            if (p->pen.color == color) return p->points;
        return {};
    };
    // The walk runs from the first drawn bar - 27 to the last drawn bar.
    std::vector<Point> tenkan, spanA, chikou;
    std::vector<Segment> up, down;
    // The start covers the displacement of 26 and one bar more: bar 73 moved right by 26 lands on
    // slot 99, just left of the first drawn bar.
    for (int i = 100 - 27; i <= 199; ++i) {
        const float t = c.GetIndicatorValue(36, i);
        if (t > 0) tenkan.push_back(f.At(i, t));
        const float a = c.GetIndicatorValue(126, i);
        const float b = c.GetIndicatorValue(127, i);
        // A point of span A is expected only where both spans have a value, since the same bar
        // also carries a stroke of the cloud.
        if (a > 0 && b > 0) {
            spanA.push_back(Point{f.X(i + 26), f.Y(a)});
            // Screen heights grow downwards, so a larger Y for B means that A has the higher price
            // and the stroke is an up stroke. Equal heights go to the down strokes.
            const Segment stroke{{f.X(i + 26), f.Y(a)}, {f.X(i + 26), f.Y(b)}};
            (f.Y(b) > f.Y(a) ? up : down).push_back(stroke);
        }
        const float ch = c.GetIndicatorValue(125, i);
        if (ch > 0) chikou.push_back(Point{f.X(i - 26), f.Y(ch)});
    }
    // Without this, a missing line and an empty expectation would compare as equal.
    ASSERT_FALSE(tenkan.empty());
    EXPECT_EQ(polyline(kPen1), tenkan);
    EXPECT_EQ(polyline(kPen4), spanA);
    EXPECT_EQ(polyline(kPen3), chikou);
    EXPECT_EQ(spanA.back().x, f.X(199 + 26)) << "the cloud ends 26 slots right of the last drawn bar";
    EXPECT_EQ(s.LinesInColor(MakeColor(0, 255, 0)), up);
    EXPECT_EQ(s.LinesInColor(MakeColor(255, 0, 0)), down);
    // The lines over the cloud, the pens at their own widths while printing.
    const auto calls = s.Calls();
    int lastStroke = -1, firstLine = -1;
    for (int k = 0; k < static_cast<int>(calls.size()); ++k) {
        if (calls[k].kind == DrawCall::Kind::Line) lastStroke = k;
        if (calls[k].kind == DrawCall::Kind::Polyline && firstLine < 0) firstLine = k;
        if (calls[k].kind == DrawCall::Kind::Line) EXPECT_EQ(calls[k].pen.width, 3);
        if (calls[k].kind == DrawCall::Kind::Polyline) EXPECT_EQ(calls[k].pen.width, 1);
    }
    // The last stroke of the cloud has to come before the first polyline, or the cloud would cover
    // the lines. With no polyline at all firstLine stays -1 and the check fails.
    EXPECT_LT(lastStroke, firstLine);
    EXPECT_EQ(s.SaveDepth(), 0);
}

TEST_F(ChartDrawLevelsTest, IchimokuCloudWithoutItsSpanAndWithoutDisplacement) {
    IchimokuFixture f;
    // Index 3 is the switch of the fourth line, span A, which the fixture draws with kPen4.
    f.chart.settings.IKH_SHOW_EACH[3] = 0;  // span A hidden: the cloud still shows
    f.chart.settings.IKH_OFFSET_1 = 0;
    f.chart.settings.IKH_OFFSET_2 = 0;
    ChartDraw painter(true);
    f.Place(painter);
    RecordingSurface s;
    painter.DrawIchimoku(s);
    for (const DrawCall* p : s.CallsOf(DrawCall::Kind::Polyline)) {
        EXPECT_NE(p->pen.color, kPen4) << "no span A line";
        EXPECT_LE(p->points.back().x, f.X(199)) << "every line ends at the last drawn bar";
        EXPECT_GE(p->points.front().x, f.X(99)) << "the walk starts one bar before the first drawn bar";
    }
    // Only one of the two colours has to appear, because which way the spans cross depends on the
    // fixture's bars.
    EXPECT_FALSE(s.LinesInColor(MakeColor(0, 255, 0)).empty() && s.LinesInColor(MakeColor(255, 0, 0)).empty());
}

}  // namespace
}  // namespace orva::chartview
