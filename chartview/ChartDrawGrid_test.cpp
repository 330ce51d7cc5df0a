/*
 * Checks where the grids, day lines, contract-date columns and first-notice shading land, by
 * painting onto a RecordingSurface and reading back the lines and fills by colour. Place sets up a
 * painter whose bars are 6 pixels apart, and LinesOf reduces the recorded lines of one colour to
 * sets of x and y positions. GiveDates swaps in a futures month with chosen dates and must run
 * before painting. The last test paints a whole pane and measures the marks against the bars found
 * in the picture, not against fixed coordinates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawTesting.h"
#include "platform/RecordingSurface.h"

namespace orva::chartview {
namespace {

using orva::platform::DrawCall;
using orva::platform::MakeColor;
using orva::platform::RecordingSurface;
using orva::platform::Segment;
using orva::platform::Size;
using orva::marketdata::VDate;
using test::ChartFixture;

class ChartDrawGridTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so this exists before the body runs and
    // outlives the charts and painters local to it.
    orva::platform::ScopedMemoryRegistry registry_;
};

// A futures month whose key dates the test sets.
class DatedMonth : public orva::marketdata::VContractMonthFutures {
public:
    using VContractMonthFutures::VContractMonthFutures;
    // Writes the inherited dates directly, so a test can choose them freely, including an unset
    // VDate for a date that is missing.
    void SetDates(VDate firstNotice, VDate lastTrading) {
        firstNoticeDay_ = firstNotice;
        lastTradingDay_ = lastTrading;
    }
};

// The new month takes over the fixture's records, so bar indices stay as they were. Binding again
// at the end is what hands the replaced month to the chart; settings changed on f.chart may follow
// afterwards.
std::shared_ptr<DatedMonth> GiveDates(ChartFixture& f, VDate firstNotice, VDate lastTrading) {
    auto month = std::make_shared<DatedMonth>(f.month.symbol.get(), 2014, 12);
    month->GetRecords() = f.month.Records();
    month->SetDates(firstNotice, lastTrading);
    f.month.month = month;
    f.month.BindTo(f.chart);
    return month;
}

// The x of every vertical line and the y of every horizontal line inside the
// pane, in one colour.
struct GridLines {
    std::set<int> xs;
    std::set<int> ys;
};
// Also checks that each line found spans the pane from edge to edge, in either direction. The
// right edge is excluded for verticals, but the bottom edge is included for horizontals, because
// an indicator pane has a line there. Sets drop duplicates, so a line painted twice goes unnoticed
// here.
GridLines LinesOf(const RecordingSurface& s, Color color, const Rect& pane) {
    GridLines out;
    for (const Segment& l : s.LinesInColor(color)) {
        if (l.from.x == l.to.x && l.from.x >= pane.left && l.from.x < pane.right) {
            EXPECT_EQ(std::min(l.from.y, l.to.y), pane.top);
            EXPECT_EQ(std::max(l.from.y, l.to.y), pane.bottom);
            out.xs.insert(l.from.x);
        } else if (l.from.y == l.to.y && l.from.y >= pane.top && l.from.y <= pane.bottom) {
            EXPECT_EQ(std::min(l.from.x, l.to.x), pane.left);
            EXPECT_EQ(std::max(l.from.x, l.to.x), pane.right);
            out.ys.insert(l.from.y);
        }
    }
    return out;
}

// Steps(3, 6, 33) gives 3, 9, up to 195, the bar centres within a pane 200 pixels wide.
std::set<int> Steps(int from, int step, int count) {
    std::set<int> out;
    for (int k = 0; k < count; ++k) out.insert(from + k * step);
    return out;
}

// Leaves gridPitch alone, since the grid methods work it out from the surface and settings. With
// firstBarX at 3, the column of the first drawn bar begins at x 0.
void Place(ChartDraw& painter, ChartFixture& f, const Rect& pane, int firstBarX = 3) {
    painter.chart = &f.chart;
    painter.panelRect = pane;
    painter.firstBarX = firstBarX;
    painter.barSpacing = 6.0f;
}

TEST_F(ChartDrawGridTest, LightAndDarkGridsFollowTheBarsAndTheDarkInterval) {
    // 96 pixels per inch and 16 bars per inch: a 6-pixel mesh; first drawn bar
    // 13 at x 3 with a dark line every 8 bars: grid start 3 - 5 x 6 = -27.
    struct Case {
        const char* name;
        int darkInterval;
        std::set<int> darkXs;
        std::set<int> darkYs;
    };
    const Rect pane{0, 0, 200, 100};
    // With bar 13 at x 3, the next multiple of 8 is bar 16 at 3 + 3 x 6 = 21, and further dark
    // lines follow every 48 pixels. The dark horizontals do not depend on bar numbers: they start
    // at the pane's top, y 0.
    const Case cases[] = {
        {"every 8 bars", 8, {21, 69, 117, 165}, {0, 48, 96}},
        {"every bar", 1, Steps(3, 6, 33), Steps(0, 6, 17)},
        {"interval 0 counts as 1", 0, Steps(3, 6, 33), Steps(0, 6, 17)},
    };
    for (const Case& c : cases) {
        ChartFixture f;
        f.chart.DRAW_START = 13;
        f.chart.settings.GRID_BOLD_VALUES[0] = c.darkInterval;
        ChartDraw painter(true);
        Place(painter, f, pane);
        RecordingSurface s;
        painter.DrawLightGrid(s);
        painter.DrawDarkGrid(s);
        EXPECT_EQ(painter.gridPitch, 6) << c.name;
        const GridLines light = LinesOf(s, test::kLightGrid, pane);
        EXPECT_EQ(light.xs, Steps(3, 6, 33)) << c.name;
        EXPECT_EQ(light.ys, Steps(0, 6, 17)) << c.name;
        const GridLines dark = LinesOf(s, test::kDarkGrid, pane);
        EXPECT_EQ(dark.xs, c.darkXs) << c.name;
        EXPECT_EQ(dark.ys, c.darkYs) << c.name;
        for (int x : dark.xs) {
            // Turns the position back into a bar index: x 21 gives 13 + 18 / 6 = 16, a multiple of
            // 8.
            const int bar = 13 + (x - 3) / 6;
            EXPECT_EQ(bar % std::max(c.darkInterval, 1), 0) << c.name << ": dark line on bar " << bar;
        }
        EXPECT_EQ(s.SaveDepth(), 0);
    }
}

// From y 400 the light lines go up in steps of 6 to 400 - 16 x 6 = 304; the next, 298, would be
// above the pane. The dark lines go up in steps of 48 to 304 as well. Bar 0 is drawn first here,
// so dark verticals start at x 3.
TEST_F(ChartDrawGridTest, IndicatorPaneHasGridOnlyWhenAskedAndCountsFromTheBottom) {
    const Rect pane{0, 300, 200, 400};
    for (const bool inIndicator : {false, true}) {
        ChartFixture f;
        f.chart.settings.SHOW_GRID_INDICATOR = inIndicator ? 1 : 0;
        ChartDraw painter(false);
        Place(painter, f, pane);
        RecordingSurface s;
        painter.DrawLightGrid(s);
        painter.DrawDarkGrid(s);
        const GridLines light = LinesOf(s, test::kLightGrid, pane);
        const GridLines dark = LinesOf(s, test::kDarkGrid, pane);
        if (!inIndicator) {
            EXPECT_TRUE(s.AllLines().empty()) << s.Dump();
            continue;
        }
        EXPECT_EQ(light.xs, Steps(3, 6, 33));
        EXPECT_EQ(light.ys, Steps(304, 6, 17)) << "from the bottom up, the top edge left out";
        EXPECT_EQ(dark.xs, Steps(3, 48, 5));
        EXPECT_EQ(dark.ys, (std::set<int>{304, 352, 400}));
    }
}

TEST_F(ChartDrawGridTest, SwitchedOffGridsDrawNoLines) {
    ChartFixture f;
    f.chart.settings.SHOW_GRID_LIGHT = 0;
    f.chart.settings.SHOW_GRID_DARK = 0;
    ChartDraw painter(true);
        Place(painter, f, Rect{0, 0, 200, 100});
    RecordingSurface s;
    painter.DrawLightGrid(s);
    painter.DrawDarkGrid(s);
    EXPECT_TRUE(s.AllLines().empty()) << s.Dump();
}

TEST_F(ChartDrawGridTest, FarAwayGridStartIsNotWalkedStepByStep) {
    // A first bar x far left of the pane: only the lines near the pane are made.
    ChartFixture f;
    ChartDraw painter(true);
        // Bar 150000001 stands at -900000003 + 150000001 x 6 = 3, so the pane shows the same 33
        // columns as with a first bar at x 3.
        Place(painter, f, Rect{0, 0, 200, 100}, -900000003);
    f.chart.settings.GRID_BOLD_VALUES[0] = 1;
    RecordingSurface s;
    painter.DrawLightGrid(s);
    // The pane needs 33 verticals and 17 horizontals, 50 lines in all; the limit leaves room for a
    // few at its edges but not for a walk from the first bar.
    EXPECT_LT(s.LinesInColor(test::kLightGrid).size(), 60u);
    EXPECT_EQ(LinesOf(s, test::kLightGrid, Rect{0, 0, 200, 100}).xs.size(), 33u);
}

// Without a printed background, the light grid and the last trading day's column go along with the
// background fill. The screen case has PRNT_BACKCLR at 0 and still expects all three, so the
// setting counts on a printer alone.
TEST_F(ChartDrawGridTest, PrintingWithoutBackgroundKeepsOnlyDarkGridAndDayLines) {
    ChartFixture f;
    GiveDates(f, VDate(), VDate::FromYmd(2014, 2, 10));
    f.chart.settings.SHOW_LTD = 1;
    f.chart.settings.COLOR_LTD = MakeColor(255, 200, 0);
    f.chart.settings.SHOW_DAY_WEEK = 1;
    f.chart.settings.CHART_DAY_WEEK = 1;
    const Rect pane{0, 0, 300, 200};
    struct Case {
        const char* name;
        bool printing;
        bool printBackground;
        bool expectBackground;
    };
    const Case cases[] = {
        {"screen", false, false, true},
        {"printer without background", true, false, false},
        {"printer with background", true, true, true},
    };
    // The chart is shared by the cases and just PRNT_BACKCLR changes; painter and surface are new
    // each time, so no earlier calls are counted.
    for (const Case& c : cases) {
        f.chart.settings.PRNT_BACKCLR = c.printBackground ? 1 : 0;
        ChartDraw painter(true);
        painter.chart = &f.chart;
        painter.firstBarX = 3;
        RecordingSurface s(Size{96, 96}, c.printing);
        painter.Draw(s, pane, nullptr);
        EXPECT_EQ(!s.FilledRects(test::kBackground).empty(), c.expectBackground) << c.name;
        EXPECT_EQ(!s.LinesInColor(test::kLightGrid).empty(), c.expectBackground) << c.name;
        EXPECT_EQ(!s.FilledRects(MakeColor(255, 200, 0)).empty(), c.expectBackground) << c.name << ": last trading day";
        EXPECT_FALSE(s.LinesInColor(test::kDarkGrid).empty()) << c.name;
        EXPECT_FALSE(s.LinesInColor(test::kDayLine).empty()) << c.name;
    }
}

TEST_F(ChartDrawGridTest, ContractDateColumnsAndFirstNoticeShading) {
    // 40 weekday bars from Monday 6 January 2014 to Friday 28 February; bars 6
    // pixels apart from x 3: the column of bar i runs from 6i to 6i + 6.
    struct Case {
        const char* name;
        VDate firstNotice;
        VDate lastTrading;
        Rect shading;  // empty: none
        Rect ltdColumn;
    };
    // The shading starts at the first notice bar and is as wide as the distance between the two
    // dates, whichever comes first: bars 37 and 25 give 222 + 12 x 6 = 294. With the first notice
    // on bar 0 and 7 January on bar 1, it is one bar wide, 0 to 6.
    const Case cases[] = {
        // Wednesday 26 February is bar 37; Monday 10 February bar 25.
        {"both dates within the bars", VDate::FromYmd(2014, 2, 26), VDate::FromYmd(2014, 2, 10),
         Rect{222, 0, 294, 200}, Rect{150, 0, 156, 200}},
        // Wednesday 5 March lies on the third projected weekday after the last bar: bar 42.
        {"last trading day after the bars", VDate::FromYmd(2014, 2, 26), VDate::FromYmd(2014, 3, 5),
         Rect{222, 0, 252, 200}, Rect{252, 0, 258, 200}},
        {"no last trading day: one bar of shading", VDate::FromYmd(2014, 2, 26), VDate(), Rect{222, 0, 228, 200},
         Rect{}},
        {"no first notice day: no shading", VDate(), VDate::FromYmd(2014, 2, 10), Rect{}, Rect{150, 0, 156, 200}},
        // A date before the first bar lands on bar 0.
        {"first notice before the bars", VDate::FromYmd(2013, 12, 2), VDate::FromYmd(2014, 1, 7),
         Rect{0, 0, 6, 200}, Rect{6, 0, 12, 200}},
    };
    const Color fnd = MakeColor(200, 230, 255);
    const Color ltd = MakeColor(255, 200, 0);
    for (const Case& c : cases) {
        ChartFixture f;
        GiveDates(f, c.firstNotice, c.lastTrading);
        f.chart.settings.SHOW_FND = 1;
        f.chart.settings.COLOR_FND = fnd;
        f.chart.settings.SHOW_LTD = 1;
        f.chart.settings.COLOR_LTD = ltd;
        ChartDraw painter(true);
        Place(painter, f, Rect{0, 0, 400, 200});
        RecordingSurface s;
        painter.DrawBackground(s);
        painter.DrawLightGrid(s);
        const auto shading = s.FilledRects(fnd);
        if (c.shading.IsEmpty()) {
            EXPECT_TRUE(shading.empty()) << c.name;
        } else {
            EXPECT_EQ(shading, std::vector<Rect>{c.shading}) << c.name;
        }
        const auto columns = s.FilledRects(ltd);
        if (c.ltdColumn.IsEmpty()) {
            EXPECT_TRUE(columns.empty()) << c.name;
        } else {
            EXPECT_EQ(columns, std::vector<Rect>{c.ltdColumn}) << c.name;
        }
        EXPECT_EQ(s.FilledRects(test::kBackground).front(), (Rect{0, 0, 400, 200})) << c.name;
    }
}

TEST_F(ChartDrawGridTest, PanelPainterHasNoDateColumns) {
    ChartFixture f;
    GiveDates(f, VDate::FromYmd(2014, 2, 26), VDate::FromYmd(2014, 2, 10));
    f.chart.settings.SHOW_FND = 1;
    f.chart.settings.SHOW_LTD = 1;
    ChartDraw painter(false);
        Place(painter, f, Rect{0, 0, 400, 200});
    RecordingSurface s;
    painter.DrawBackground(s);
    painter.DrawLightGrid(s);
    // The one fill is the pane's background; neither date setting adds another outside the price
    // pane.
    EXPECT_EQ(s.Count(DrawCall::Kind::FillRect), 1) << s.Dump();
}

// ---- Day lines ----------------------------------------------------------------------------

TEST_F(ChartDrawGridTest, DayLinesMarkTheChosenDays) {
    // Bars Monday to Friday from 6 January 2014 (bar 0) to 28 February (bar
    // 39, the last drawn bar); bar i stands at x 3 + 6i.
    auto xs = [](std::initializer_list<int> bars) {
        std::set<int> out;
        for (int b : bars) out.insert(3 + 6 * b);
        return out;
    };
    struct Case {
        const char* name;
        int kind;
        std::set<int> expected;
    };
    // Bar 0 is a Monday but is missing from the first two rows, because DrawDayLines skips it. Bar
    // 39 is a Friday and ends both a week and February, yet as the last drawn bar it gets no line.
    // The month turns between bar 19, 31 January, and bar 20, 3 February.
    const Case cases[] = {
        {"first of week", 0, xs({5, 10, 15, 20, 25, 30, 35})},
        {"Monday", 1, xs({5, 10, 15, 20, 25, 30, 35})},
        {"Wednesday", 3, xs({2, 7, 12, 17, 22, 27, 32, 37})},
        {"Friday: the last drawn bar carries none", 5, xs({4, 9, 14, 19, 24, 29, 34})},
        {"last of week", 6, xs({4, 9, 14, 19, 24, 29, 34})},
        {"first of month", 7, xs({20})},
        {"last of month", 8, xs({19})},
        {"unknown kind", 9, {}},
    };
    const Rect pane{0, 0, 400, 200};
    for (const Case& c : cases) {
        ChartFixture f;
        f.chart.settings.SHOW_DAY_WEEK = 1;
        f.chart.settings.CHART_DAY_WEEK = c.kind;
        ChartDraw painter(true);
        Place(painter, f, pane);
        RecordingSurface s;
        painter.DrawDayLines(s);
        EXPECT_EQ(LinesOf(s, test::kDayLine, pane).xs, c.expected) << c.name;
    }
}

// Saturday's weekday number is below Friday's, so the Saturday bar starts the week. Monday's
// number is not below Saturday's, so the Monday bar after it gets no second line.
TEST_F(ChartDrawGridTest, FirstOfWeekFindsASaturdayAfterAFriday) {
    ChartFixture f(0);
    const VDate friday = VDate::FromYmd(2014, 1, 10);
    f.month.Add(friday - 1, 1, 2, 0, 1);  // Thursday
    f.month.Add(friday, 1, 2, 0, 1);
    f.month.Add(friday + 1, 1, 2, 0, 1);  // Saturday
    f.month.Add(friday + 3, 1, 2, 0, 1);  // Monday
    f.month.Add(friday + 4, 1, 2, 0, 1);
    // The fixture starts without bars, so binding waits until all five are added; drawEnd is then
    // their last index.
    f.month.BindTo(f.chart);
    f.chart.drawEnd = 4;
    f.chart.settings.SHOW_DAY_WEEK = 1;
    f.chart.settings.CHART_DAY_WEEK = 0;
    const Rect pane{0, 0, 100, 50};
    ChartDraw painter(true);
        Place(painter, f, pane);
    RecordingSurface s;
    painter.DrawDayLines(s);
    EXPECT_EQ(LinesOf(s, test::kDayLine, pane).xs, (std::set<int>{3 + 6 * 2})) << "on the Saturday bar only";
}

TEST_F(ChartDrawGridTest, DayLinesInTheIndicatorPaneOnlyWithItsGrid) {
    for (const bool inIndicator : {false, true}) {
        ChartFixture f;
        f.chart.settings.SHOW_DAY_WEEK = 1;
        f.chart.settings.CHART_DAY_WEEK = 1;
        f.chart.settings.SHOW_GRID_INDICATOR = inIndicator ? 1 : 0;
        ChartDraw painter(false);
        Place(painter, f, Rect{0, 0, 400, 100});
        RecordingSurface s;
        painter.DrawDayLines(s);
        // The seven lines are the Mondays on bars 5 to 35.
        EXPECT_EQ(s.LinesInColor(test::kDayLine).size(), inIndicator ? 7u : 0u);
    }
}

// ---- One placement for bars and everything that marks them -----------------------------

TEST_F(ChartDrawGridTest, WithThePaneAwayFromTheLeftEdgeEveryMarkStandsOnItsBar) {
    // The price axis on the left moves the price pane right: the grids, the
    // day lines, the contract-date columns, the first-notice shading and the
    // highlight must move with the bars. Bar i's high-low line is found in
    // the painted bars; each mark is checked against it.
    struct Case {
        const char* name;
        int paneLeft;
    };
    // Left edge 61 is not a multiple of the 6-pixel pitch, so a mark that ignored it would fall
    // between bar centres. 150 is a multiple of 6 but not of 48: such an error would keep light
    // lines on centres but put dark ones on wrong bars.
    const Case cases[] = {{"axis on the right", 0}, {"axis on the left", 61}, {"wide axis on the left", 150}};
    const Color fnd = MakeColor(200, 230, 255);
    const Color ltd = MakeColor(255, 200, 0);
    for (const Case& c : cases) {
        ChartFixture f;
        GiveDates(f, VDate::FromYmd(2014, 2, 26), VDate::FromYmd(2014, 2, 10));  // bars 37 and 25
        f.chart.settings.SHOW_FND = 1;
        f.chart.settings.COLOR_FND = fnd;
        f.chart.settings.SHOW_LTD = 1;
        f.chart.settings.COLOR_LTD = ltd;
        f.chart.settings.SHOW_DAY_WEEK = 1;
        f.chart.settings.CHART_DAY_WEEK = 1;  // Mondays: bars 5, 10, ..., 35
        f.chart.settings.GRID_BOLD_VALUES[0] = 8;
        const Rect pane{c.paneLeft, 20, c.paneLeft + 400, 220};
        ChartDraw painter(true);
        Place(painter, f, pane);
        painter.pixelsPerPrice = 2.0;
        RecordingSurface s;
        painter.Draw(s, pane, nullptr);

        // x of each bar's high-low line, as the bars were painted.
        std::map<int, int> barOfX;
        std::map<int, int> xOfBar;
        for (const Color colour : {test::kUp, test::kDown, test::kNoChange}) {
            for (const Segment& l : s.LinesInColor(colour)) {
                // Keeps the high-low lines and passes over the ticks, which are horizontal. The 0
                // is a placeholder until the numbering below.
                if (l.from.x == l.to.x && l.from.y != l.to.y) barOfX[l.from.x] = 0;
            }
        }
        int index = 0;
        // A map is walked in rising order of x, so counting along it numbers the bars from left to
        // right. The count of 40 must hold before the numbers are used, since one missing bar
        // would shift all those after it.
        for (auto& [x, bar] : barOfX) {
            bar = index;
            xOfBar[index++] = x;
        }
        ASSERT_EQ(xOfBar.size(), 40u) << c.name;

        const GridLines dark = LinesOf(s, test::kDarkGrid, pane);
        ASSERT_GE(dark.xs.size(), 4u) << c.name;
        for (const int x : dark.xs) {
            if (!barOfX.count(x)) continue;  // past the last bar the lattice goes on
            EXPECT_EQ(barOfX[x] % 8, 0) << c.name << ": dark line at x " << x;
        }
        // Checks that lines are present on two known multiples of 8; the loop above merely shows
        // that those found are in the right place.
        EXPECT_TRUE(dark.xs.count(xOfBar[8]) && dark.xs.count(xOfBar[32])) << c.name;
        const GridLines light = LinesOf(s, test::kLightGrid, pane);
        for (int bar = 0; bar < 40; ++bar) EXPECT_TRUE(light.xs.count(xOfBar[bar])) << c.name << ": bar " << bar;

        std::set<int> mondays;
        for (int bar = 5; bar < 40; bar += 5) mondays.insert(xOfBar[bar]);
        EXPECT_EQ(LinesOf(s, test::kDayLine, pane).xs, mondays) << c.name;

        const std::vector<Rect> ltdColumns = s.FilledRects(ltd);
        ASSERT_EQ(ltdColumns.size(), 1u) << c.name;
        // A column reaches half the 6-pixel pitch to either side of the bar's line.
        EXPECT_EQ(ltdColumns[0], (Rect{xOfBar[25] - 3, 20, xOfBar[25] + 3, 220})) << c.name;
        const std::vector<Rect> shading = s.FilledRects(fnd);
        ASSERT_EQ(shading.size(), 1u) << c.name;
        EXPECT_EQ(shading[0].left, xOfBar[37] - 3) << c.name;

        // Must be in place before HitTest runs and lasts until the end of this case.
        test::ScopedKeyboard shift(KeyboardState{true, false, false});
        // One pixel beside the centre is still within bar 12's column, so the highlight must cover
        // that column and not be centred on the pointer.
        painter.HitTest(xOfBar[12] + 1, 100);
        EXPECT_EQ(painter.highlightRect, (Rect{xOfBar[12] - 3, 20, xOfBar[12] + 3, 220})) << c.name;
    }
}

}  // namespace
}  // namespace orva::chartview
