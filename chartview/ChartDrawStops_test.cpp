/*
 * Checks what the stop, Herd Tide and Crest Lines passes draw by running them on a recording
 * surface and comparing the recorded calls with positions, colours and texts worked out from the
 * same chart. Each drawing test builds a fixture, changes settings, places a painter on it, runs
 * one pass and then reads the calls back. Pen colours act as labels: a test gives each layer its
 * own colour and picks that layer's calls out by it. The hand-made stop values live in one static
 * map that outlasts a test, so a test using them must assign the map before it draws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawOverlays.h"
#include "chartview/ChartDrawOverlaysTesting.h"
#include "chartview/ChartViewRenderer.h"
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
using test::kPen1;
using test::kPen2;
using test::kPen3;
using test::kPen4;
using test::OverlayFixture;
using test::PenRecord;

// The lowest finite float marks a bar without a stop. Real values are told apart with a plain
// greater-than, so a negative stop such as -1 still counts as a stop.
constexpr float kNoStop = -std::numeric_limits<float>::max();

// SetUp fixes the screen at 96 pixels per inch before every test, because mark sizes given in
// inches turn into pixels through it. The renderer it uses is gone when SetUp returns; the tests
// rely only on the resolution it leaves behind.
class ChartDrawStopsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ChartViewRenderer renderer;
        renderer.SetScreenResolution(96, 96);
    }
    // Being a member, the registry is in place before SetUp runs and lasts until the test body has
    // finished, and each test gets a fresh one.
    orva::platform::ScopedMemoryRegistry registry_;
};

TEST_F(ChartDrawStopsTest, MarkBoxFollowsTheBarPitch) {
    struct Case {
        int pitch;
        Rect box;  // around (100, 50)
    };
    // The box does not grow steadily with the pitch: pitch 8 gives a width of 6, pitch 9 only 5.
    // When the width is odd, the spare pixel goes right and down, as at pitch 9 with 2 pixels left
    // of the centre and 3 right of it.
    const Case cases[] = {
        {1, {100, 50, 100, 50}}, {2, {100, 50, 101, 51}}, {3, {99, 49, 101, 51}},  {5, {99, 49, 101, 51}},
        {6, {98, 48, 102, 52}},  {7, {98, 48, 102, 52}},  {8, {97, 47, 103, 53}},  {9, {98, 48, 103, 53}},
        {12, {96, 46, 105, 55}}, {20, {93, 43, 108, 58}},
    };
    for (const Case& c : cases) EXPECT_EQ(overlay::MarkBox(100, 50, c.pitch), c.box) << "pitch " << c.pitch;
}

// A stop series of the test's own: no stop at bars 0-2 and 6-7, a negative
// value at the current bar.
std::map<int, float>& StopSeries() {
    // Static, so the source's lambdas can reach it without capturing anything. Its contents carry
    // over from one test to the next in the same run.
    static std::map<int, float> series;
    return series;
}
const overlay::StopSource& TestSource() {
    // Built once, but the map is read on every call, so assigning a new series is enough to change
    // the stops. The count check must come before the index: indexing a missing bar would insert a
    // 0 and turn a gap into a stop at price 0.
    static const overlay::StopSource source{
        "test stop", [](OrvaChart&, int bar) { return StopSeries().count(bar) ? StopSeries()[bar] : kNoStop; },
        [](const OrvaChart&, int) { return true; }, [](const OrvaChart&) { return std::string("Stop: "); },
        [](const OrvaChart&, float v) { return FixedText(v < 0 ? 0.0f : v, 2); }};
    return source;
}

TEST_F(ChartDrawStopsTest, StopMarksByStyle) {
    // Five stops in two runs, bars 3 to 5 and 8 to 9. The expected counts follow from them: five
    // dots or squares, and 5 x 4 = 20 strokes for the crosses.
    StopSeries() = {{3, 430}, {4, 429}, {5, 428}, {8, 427}, {9, -1}};
    struct Case {
        const char* name;
        int style;
        int ellipses, rectangles, lines;
    };
    const Case cases[] = {
        {"dots: one ellipse per bar with a stop", 1, 5, 0, 0},
        {"squares", 3, 0, 5, 0},
        {"crosses: two strokes and the box's diagonals each", 2, 0, 0, 20},
        {"lines: a segment per bar with a stop, level lead-ins after gaps", 0, 0, 0, 5},
        {"an unknown style draws lines", 9, 0, 0, 5},
    };
    for (const Case& c : cases) {
        OverlayFixture f(10);
        f.chart.SetCurrentBar(9);
        ChartDraw painter(true);
        f.Place(painter);
        RecordingSurface s;
        overlay::DrawStopMarks(painter, s, PenRecord(kPen1, 3), c.style, TestSource());
        EXPECT_EQ(s.Count(DrawCall::Kind::Ellipse), c.ellipses) << c.name;
        EXPECT_EQ(s.Count(DrawCall::Kind::Rectangle), c.rectangles) << c.name;
        EXPECT_EQ(s.Count(DrawCall::Kind::Line), c.lines) << c.name;
        for (const DrawCall& call : s.Calls()) {
            // The legend's text calls are not drawn with the stop's pen, so the pen checks leave
            // them out.
            if (call.kind == DrawCall::Kind::Text) continue;
            EXPECT_EQ(call.pen.color, kPen1) << c.name;
            EXPECT_EQ(call.pen.width, 1) << c.name << ": the record's width is not used";
            EXPECT_TRUE(call.pen.cosmetic) << c.name;
        }
        // The first recorded ellipse must belong to bar 3, the oldest bar with a stop. The 6 is
        // the bar pitch of the fixture, which gives a box reaching 2 pixels to each side.
        if (c.style == 1) {
            EXPECT_EQ(s.CallsOf(DrawCall::Kind::Ellipse)[0]->rect, overlay::MarkBox(f.X(3), f.Y(430), 6)) << c.name;
        }
        if (c.style == 2) {
            // 0.025 inch on a 96 pixels-per-inch screen: 2 pixels.
            const DrawCall& stroke = *s.CallsOf(DrawCall::Kind::Line)[0];
            EXPECT_EQ(stroke.points[0], (Point{f.X(3) - 2, f.Y(430) - 2})) << c.name;
        }
        // A gap is never bridged: bar 8 gets a level stroke from slot 7 at its own price instead
        // of a line from bar 5. The last segment runs to the real -1, although the legend shows
        // that value as 0.00.
        if (c.style == 0) {
            const auto lines = s.AllLines();
            ASSERT_EQ(lines.size(), 5u) << s.Dump();
            EXPECT_EQ(lines[0], (Segment{{f.X(2), f.Y(430)}, {f.X(3), f.Y(430)}}))
                << "the first stop: a level stroke from the slot before";
            EXPECT_EQ(lines[1], (Segment{{f.X(3), f.Y(430)}, {f.X(4), f.Y(429)}}));
            EXPECT_EQ(lines[2], (Segment{{f.X(4), f.Y(429)}, {f.X(5), f.Y(428)}}));
            EXPECT_EQ(lines[3], (Segment{{f.X(7), f.Y(427)}, {f.X(8), f.Y(427)}})) << "after the gap: from its last slot";
            EXPECT_EQ(lines[4], (Segment{{f.X(8), f.Y(427)}, {f.X(9), f.Y(-1)}}));
        }
        ASSERT_NE(s.FindText("Stop: "), nullptr) << c.name;
        EXPECT_NE(s.FindText("0.00"), nullptr) << c.name << ": a value below 0 shows as 0";
        // A depth of 0 means every state the pass saved on the surface was restored, so its pen
        // and font cannot leak into the next pass.
        EXPECT_EQ(s.SaveDepth(), 0) << c.name;
    }
}

TEST_F(ChartDrawStopsTest, BarZeroNeverGetsAMark) {
    // Bars 0 and 1 both have a stop but only one dot may appear. Comparing its box with bar 1 also
    // catches a pass that draws one dot at the wrong bar.
    StopSeries() = {{0, 430}, {1, 431}};
    OverlayFixture f(10);
    ChartDraw painter(true);
    f.Place(painter);
    RecordingSurface s;
    overlay::DrawStopMarks(painter, s, PenRecord(kPen1), 1, TestSource());
    ASSERT_EQ(s.Count(DrawCall::Kind::Ellipse), 1);
    EXPECT_EQ(s.CallsOf(DrawCall::Kind::Ellipse)[0]->rect, overlay::MarkBox(f.X(1), f.Y(431), 6));
}

TEST_F(ChartDrawStopsTest, StopLegends) {
    struct Case {
        const char* name;
        // A pointer to the pass, so that both indicators go through the same checks in the loop
        // below.
        void (ChartDraw::*pass)(DrawSurface&);
        std::function<void(OrvaChart&)> setUp;
        std::function<std::vector<std::string>(OrvaChart&)> texts;
    };
    const Case cases[] = {
        {"Parabolic SAR", &ChartDraw::DrawParabolicSar,
         [](OrvaChart& c) {
             c.settings.SHOW_PSAR = 1;
             c.settings.PSAR_INIT = 2;
             c.settings.PSAR_ADD = 2;
             c.settings.PSAR_LIMIT = 20;
             c.settings.PEN_PSAR = PenRecord(kPen2);
         },
         [](OrvaChart& c) {
             // The expected figure comes from the same chart the pass has drawn, so it follows the
             // generated bars. A negative value is shown as 0, and the spacing inside the brackets
             // has to match exactly.
             const float v = c.GetIndicatorValue(72, c.GetCurrentBar());
             return std::vector<std::string>{"Parabolic SAR: ", "[2, 2, 20 : " + FixedText(v < 0 ? 0 : v, 2) + "]"};
         }},
        {"ATR Stop: four decimals, the factor with one", &ChartDraw::DrawAtrStop,
         [](OrvaChart& c) {
             c.settings.SHOW_ATRO = 1;
             c.settings.ATRO_PERIOD = 14;
             c.settings.ATRO_FACTOR = 2.5;
             c.settings.PEN_ATRO = PenRecord(kPen2);
         },
         [](OrvaChart& c) {
             const float v = c.GetIndicatorValue(39, c.GetCurrentBar());
             return std::vector<std::string>{"ATR Stop: ", "[14 2.5: " + FixedText(v < 0 ? 0 : v, 4) + "]"};
         }},
    };
    for (const Case& c : cases) {
        OverlayFixture f;
        c.setUp(f.chart);
        ChartDraw painter(true);
        f.Place(painter);
        RecordingSurface s;
        (painter.*c.pass)(s);
        EXPECT_EQ(s.Texts(), c.texts(f.chart)) << c.name;
        for (const DrawCall* t : s.CallsOf(DrawCall::Kind::Text)) EXPECT_EQ(t->textColor, kPen2) << c.name;
        // Lines and ellipses are added up because the check only asks that something was drawn,
        // whatever style the settings select.
        EXPECT_GT(s.Count(DrawCall::Kind::Line) + s.Count(DrawCall::Kind::Ellipse), 0) << c.name;
        EXPECT_EQ(painter.legendLine, 2) << c.name;
        // The same painter draws again with the on-screen texts switched off. The surface is
        // cleared first, so any text counted now must come from this second run.
        f.chart.settings.F9_TOGGLE = 0;
        s.Clear();
        (painter.*c.pass)(s);
        EXPECT_EQ(s.Count(DrawCall::Kind::Text), 0) << c.name;
    }
}

// ---- Herd Tide --------------------------------------------------------------------------------------

struct HerdTideFixture : OverlayFixture {
    // Gives each layer its own pen colour: kPen2 and kPen3 for states 0 and 1, yellow for other
    // states, kPen1 for the stop and kPen4 for the bands. Two layers sharing a colour would make
    // the counts in the tests below meaningless.
    HerdTideFixture() {
        auto& s = chart.settings;
        s.SHOW_SWTC = 1;
        s.SWTC_FORMULA = 0;
        s.SWTC_PERIOD = 30;
        s.SHOW_SWTC_HIST = 0;
        // The expected five dots, four segments and the cur - 4 to cur loop all depend on this 5
        // and must change with it.
        s.SWTC_NUM_BARS = 5;
        s.SHOW_SWTC_BLUE = 0;
        s.SWTC_SHOW_BANDS = 0;
        s.PEN_SWTC_RL = PenRecord(kPen2);
        s.PEN_SWTC_GL = PenRecord(kPen3);
        s.PEN_SWTC_YL = PenRecord(MakeColor(200, 200, 0));
        s.PEN_SWTC_BL = PenRecord(kPen1);
        s.PEN_SWTC_BANDS = PenRecord(kPen4, 2);
    }
    // Has to mirror the pens set in the constructor; any state other than 0 or 1 takes the yellow
    // one.
    Color StateColor(int bar) {
        const int state = chart.GetHerdTideState(bar);
        return state == 0 ? kPen2 : state == 1 ? kPen3 : MakeColor(200, 200, 0);
    }
};

TEST_F(ChartDrawStopsTest, HerdTideMarksTheLastBarsByState) {
    struct Case {
        const char* name;
        int style;
        int tickStyle;
        int stateMarks;  // marks in the state colours
        bool stopDots;   // the stop drawn as dots on the last five bars that have one
    };
    const Case cases[] = {
        {"dots: the current bar and the four before it", 1, 0, 5, true},
        {"lines: five points joined by four segments", 0, 0, 4, false},
        {"dots on a close-only chart", 1, 2, 5, true},
        {"price bars: no marks, the stop as dots", 4, 0, 0, true},
    };
    for (const Case& c : cases) {
        HerdTideFixture f;
        f.chart.settings.SWTC_STYLE = c.style;
        f.chart.settings.TICK_STYLE = c.tickStyle;
        ChartDraw painter(true);
        f.Place(painter);
        RecordingSurface s;
        painter.DrawHerdTide(s);
        const int cur = f.chart.GetCurrentBar();
        int stateMarks = 0;
        int stopEllipses = 0;
        for (const DrawCall& call : s.Calls()) {
            if (call.kind != DrawCall::Kind::Ellipse && call.kind != DrawCall::Kind::Line) continue;
            // Calls in the stop's colour are kept out of the state marks. Only its ellipses are
            // counted, so a stop drawn as lines leaves the count at 0.
            if (call.pen.color == kPen1) {
                if (call.kind == DrawCall::Kind::Ellipse) ++stopEllipses;
                continue;
            }
            ++stateMarks;
            // A dot belongs to the bar at the middle of its box, a segment to the bar where it
            // ends. A joining segment therefore carries the state colour of its newer bar.
            const Point p = call.kind == DrawCall::Kind::Ellipse
                                ? Point{(call.rect.left + call.rect.right) / 2, (call.rect.top + call.rect.bottom) / 2}
                                : call.points[1];
            const int bar = test::BarAtX(f, p.x);
            EXPECT_GT(bar, cur - 5) << c.name;
            // Marks follow the close when the tick style is 2 and the high otherwise. Line points
            // sit 10 pixels above that price, hence the minus, as y grows downward.
            const float price = c.tickStyle == 2 ? f.chart.GetClose(bar) : f.chart.GetHigh(bar);
            if (call.kind == DrawCall::Kind::Line) EXPECT_EQ(p.y, f.Y(price) - 10) << c.name << " bar " << bar;
            EXPECT_EQ(call.pen.color, f.StateColor(bar)) << c.name << " bar " << bar;
        }
        EXPECT_EQ(stateMarks, c.stateMarks) << c.name << "\n" << s.Dump();
        int stops = 0;
        // Bars without a stop return the marker value and get no dot, so the expected number is
        // counted from the chart instead of being fixed at five.
        for (int bar = cur - 4; bar <= cur; ++bar) stops += f.chart.GetHerdTideValue(0, bar) > kNoStop ? 1 : 0;
        EXPECT_EQ(stopEllipses, c.stopDots ? stops : 0) << c.name;
        EXPECT_EQ(s.SaveDepth(), 0);
    }
}

TEST_F(ChartDrawStopsTest, HerdTideLegendAndStopSwitch) {
    // Settings 0 and 1 keep the stop; 2 removes both its legend text and its marks.
    for (const int blue : {0, 1, 2}) {
        HerdTideFixture f;
        f.chart.settings.SWTC_STYLE = 1;
        f.chart.settings.SHOW_SWTC_BLUE = blue;
        ChartDraw painter(true);
        f.Place(painter);
        RecordingSurface s;
        painter.DrawHerdTide(s);
        const int cur = f.chart.GetCurrentBar();
        const int state = f.chart.GetHerdTideState(cur);
        // The title reads 70 while the fixture sets SWTC_PERIOD to 30, so the number shown is not
        // the raw setting.
        std::vector<std::string> texts{"Herd Tide 70: ", state == 0 ? "Bearish " : state == 1 ? "Bullish " : "Neutral "};
        if (blue != 2) {
            const float v = f.chart.GetHerdTideValue(0, cur);
            texts.push_back("Stop: " + FixedText(v < 0 ? 0 : v, 2));
        }
        EXPECT_EQ(s.Texts(), texts) << "blue light " << blue;
        const auto calls = s.CallsOf(DrawCall::Kind::Text);
        EXPECT_EQ(calls[0]->textColor, kPen2) << "the title in the bearish colour";
        EXPECT_EQ(calls[1]->textColor, f.StateColor(cur));
        if (blue == 2) {
            EXPECT_TRUE(s.LinesInColor(kPen1).empty());
            for (const DrawCall* e : s.CallsOf(DrawCall::Kind::Ellipse)) EXPECT_NE(e->pen.color, kPen1);
        }
    }
}

TEST_F(ChartDrawStopsTest, HerdTideBandsOnlyForBandFormulas) {
    for (const int formula : {0, 2, 3, 4, 5}) {
        // Set before the painter exists and put back to 1 at the end of each round. At scale 2 a
        // scaled band pen would be 4 wide, which is what the width check of 2 rules out.
        test::ScopedPrintScale scale(2);
        HerdTideFixture f;
        f.chart.settings.SWTC_FORMULA = formula;
        f.chart.settings.SWTC_SHOW_BANDS = 1;
        f.chart.settings.SWTC_STYLE = 4;
        ChartDraw painter(true);
        f.Place(painter);
        RecordingSurface s;
        painter.DrawHerdTide(s);
        const auto bands = s.CallsOf(DrawCall::Kind::Line);
        int bandLines = 0;
        for (const DrawCall* l : bands) {
            if (l->pen.color != kPen4) continue;
            ++bandLines;
            EXPECT_EQ(l->pen.width, 2) << "the band pen keeps its width while printing";
        }
        // Covers formulas 0 and 2; the others draw two bands. With a current bar of 39, for
        // example, each band has 39 segments and the total is 78.
        if (formula <= 2) {
            EXPECT_EQ(bandLines, 0) << "formula " << formula;
        } else {
            // Two bands, a segment each per bar after the first of the walk.
            EXPECT_EQ(bandLines, 2 * f.chart.GetCurrentBar()) << "formula " << formula;
        }
    }
}

// ---- Crest Lines ------------------------------------------------------------------------------------

TEST_F(ChartDrawStopsTest, CrestLinesStartAfterTheirPeriodsAndPredictOneSlot) {
    OverlayFixture f;
    auto& s = f.chart.settings;
    s.SHOW_CRS = 1;
    s.CRS_PERIOD = 5;
    s.CRS_PERIOD2 = 12;
    s.PEN_CRS_1 = PenRecord(kPen1);
    s.PEN_CRS_2 = PenRecord(kPen2);
    s.PEN_CRS_PREDICT = PenRecord(kPen3);
    // Bar 100 is both the last one drawn and the current one, so the prediction must end in slot
    // 101.
    f.chart.drawEnd = 100;
    f.chart.SetCurrentBar(100);
    ChartDraw painter(true);
    f.Place(painter);
    RecordingSurface rec;
    painter.DrawCrestLines(rec);
    const auto line1 = rec.LinesInColor(kPen1);
    const auto line2 = rec.LinesInColor(kPen2);
    ASSERT_FALSE(line1.empty());
    ASSERT_FALSE(line2.empty());
    // The first segment ends one bar after the period: 5 gives bar 6, and 12 gives bar 13.
    EXPECT_EQ(test::BarAtX(f, line1.front().to.x), 6) << "no segment of line 1 ends below bar 6";
    EXPECT_EQ(test::BarAtX(f, line2.front().to.x), 13);
    EXPECT_EQ(test::BarAtX(f, line1.back().to.x), 100);
    EXPECT_EQ(line1.front().to.y, f.Y(f.chart.GetCrestLinesValue(0, 6)));

    // The prediction, worked out here from the bars.
    OrvaChart& c = f.chart;
    const int L = 100;
    // The second line uses highs when it lies above the first at the last bar, and lows otherwise;
    // the prediction has to make the same choice.
    const bool up = c.GetCrestLinesValue(1, L) > c.GetCrestLinesValue(0, L);
    float sc = 0, d1 = 0, sx = 0, d2 = 0;
    // Sums the last five closes and their bar-to-bar changes. The next close is taken as the last
    // one plus the average change, and p1 averages it with those five. Closes of 9, then 10 to 14,
    // give sc = 60 and d1 = 5, so p1 = (14 + 1 + 60) / 6 = 12.5.
    for (int j = L - 4; j <= L; ++j) {
        sc += c.GetClose(j);
        d1 += c.GetClose(j) - c.GetClose(j - 1);
    }
    // The same calculation over twelve bars, 89 to 100, which is why p2 divides the changes by 12
    // and the total by 13.
    for (int j = L - 11; j <= L; ++j) {
        const float p = up ? c.GetHigh(j) : c.GetLow(j);
        const float q = up ? c.GetHigh(j - 1) : c.GetLow(j - 1);
        sx += p;
        d2 += p - q;
    }
    const float p1 = (c.GetClose(L) + d1 / 5 + sc) / 6;
    const float p2 = ((up ? c.GetHigh(L) : c.GetLow(L)) + d2 / 12 + sx) / 13;
    const auto predicted = rec.LinesInColor(kPen3);
    ASSERT_EQ(predicted.size(), 2u);
    // Each predicted segment starts exactly where its drawn line stopped, so no gap shows between
    // them.
    EXPECT_EQ(predicted[0], (Segment{line1.back().to, {f.X(L + 1), f.Y(p1)}}));
    EXPECT_EQ(predicted[1], (Segment{line2.back().to, {f.X(L + 1), f.Y(p2)}}));

    const std::vector<std::string> texts{"Crest Lines:", " 5, 12 ",
                                         "[" + FixedText(c.GetCrestLinesValue(0, L), 2) + " , " +
                                             FixedText(c.GetCrestLinesValue(1, L), 2) + "]"};
    EXPECT_EQ(rec.Texts(), texts);
    EXPECT_EQ(rec.CallsOf(DrawCall::Kind::Text)[2]->textColor, kPen2);
}

TEST_F(ChartDrawStopsTest, APassWhoseLookupFailsKeepsTheRestOfTheChart) {
    // A lookup that fails inside a pass ends that pass: what it drew stays,
    // the surface's state is restored, and the next pass draws as usual.
    OverlayFixture f;
    f.chart.prefsBollinger.SHOW_BOLL = true;
    ChartDraw painter(true);
    f.Place(painter);
    RecordingSurface s;
    // The pen and clip are changed without a guard inside the pass, so restoring them is left
    // entirely to RunPass.
    overlay::RunPass(s, "test", [&] {
        s.SelectPen(orva::platform::Pen::Solid(kPen4));
        s.SetClipRect(Rect{0, 0, 10, 10});
        s.Line(Point{0, 0}, Point{5, 5});
        // This index lies past the last bar, so the lookup fails and the second segment must not
        // be recorded.
        f.chart.GetHigh(f.chart.GetBarCount() + 5);  // outside the bars
        s.Line(Point{5, 5}, Point{9, 9});
    });
    EXPECT_EQ(s.SaveDepth(), 0);
    EXPECT_EQ(s.GetClip(), nullptr) << "the clip of the pass is gone";
    EXPECT_EQ(s.LinesInColor(kPen4).size(), 1u) << "the segment before the failure stays, none after it";
    // Drawn on the same surface on purpose, to show that the failed pass does not stop a later one
    // from drawing.
    painter.DrawBollingerBands(s);
    EXPECT_FALSE(s.LinesInColor(kPen3).empty()) << "the next pass draws its lower band";
}

}  // namespace
}  // namespace orva::chartview
