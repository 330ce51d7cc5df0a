/*
 * Checks the date axis, the price axis and the spot prices by painting onto a recording surface
 * and reading back the labels, the button rectangles and the recorded calls. A fixture builds a
 * book chart with a fixed price range and a context whose scale agrees with it, so each test can
 * work out where a label must stand. Price labels are checked against PriceAtRow, which has a
 * table of cases of its own. The spot-price test goes through a document and its account first and
 * then hands a price to the axis through the context.
 */
#include "chartview/ChartAxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chart/OrvaChart.h"
#include "chartview/ChartViewTesting.h"
#include "document/COrvaDoc.h"
#include "document/FakeBookChart.h"
#include "trading/OrvaAccount.h"
#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"

namespace orva::chartview {
namespace {

using orva::platform::RecordingSurface;
using orva::platform::Size;
using test::TestBookChart;

// The numbers of the fixture depend on each other: the range from 430 down to 370 is 60 price
// units, and at 5 pixels a unit that fills the 300 pixels between 24 and 324. Change one and the
// rows expected in the tests move.
class ChartAxesTest : public testing::Test {
protected:
    void SetUp() override {
        chart_.DRAW_START = 0;
        chart_.drawEnd = 99;
        chart_.DRAW_HIGH = 430.0f;
        chart_.drawLow = 370.0f;
        // A ruler text that is not black, so the context's positive and negative colours do not
        // come into play.
        chart_.settings.COLOR_RULER_TEXT = orva::platform::MakeColor(10, 20, 30);
        // With the last price line off, no cursor mode and no spot prices, the axis has just its
        // grid labels to write.
        chart_.settings.SHOW_LAST_LINE = 0;
        context_.chart = &chart_;
        context_.bars = BarScale::ForPane(50, 3, 6, 0);  // price area from x 50, bar 0 at x 53
        context_.priceAreaRect = Rect{50, 24, 650, 324};
        context_.pixelsPerPrice = 5.0;
        context_.priceAxisWidth = 59;
        context_.dateAxisHeight = 30;
    }

    // Declared first, so the in-memory registry is in place before the book chart is built and is
    // torn down after it. chart_ refers into book_ and has to follow it.
    orva::platform::ScopedMemoryRegistry registry_;
    TestBookChart book_{100};
    orva::chart::OrvaChart& chart_ = book_.Chart();
    AxisContext context_;
};

TEST_F(ChartAxesTest, PriceLabelsSitOnTheRowsOfTheirPrices) {
    // 96 pixels per inch over 16 bars per inch: a row every 6 pixels, a label every 8 rows.
    RecordingSurface s(Size{96, 96});
    AxisButtons buttons;
    std::vector<AxisLabel> labels;
    const Rect axis{650, 24, 709, 324};
    DrawPriceAxis(s, axis, 0xFFFFFF, true, 16, 8, context_, buttons, &labels);
    ASSERT_GE(labels.size(), 5u) << s.Dump();
    const double tick = chart_.GetTickSize() > 0 ? chart_.GetTickSize() : 1.0;
    for (const AxisLabel& l : labels) {
        // 96 / 16 gives rows 6 pixels apart and every eighth is labelled, so labels stand at
        // multiples of 48 from the top of the axis.
        EXPECT_EQ((l.at - axis.top) % 48, 0) << l.text;
        const double price = chart_.DRAW_HIGH - (l.at - axis.top) / context_.pixelsPerPrice;
        const double shown = PriceAtRow(chart_.DRAW_HIGH, l.at - axis.top, context_.pixelsPerPrice, tick);
        // Rounding to the nearest tick moves a price by half a tick at most; the small extra
        // absorbs floating-point error.
        EXPECT_LE(std::fabs(shown - price), tick / 2 + 1e-9) << l.text;
        // The expected text is cut to its first eight characters, as the axis label is.
        EXPECT_EQ(l.text, orva::platform::WideToUtf8(chart_.FormatPrice(shown)).substr(0, 8));
        EXPECT_NE(s.FindText(l.text), nullptr) << l.text;
    }
    // No label at the very top or bottom row.
    EXPECT_GT(labels.front().at, axis.top + 6);
    EXPECT_LT(labels.back().at, axis.bottom - 6);
    // Each button spans the axis width of 59 and is 30 high, the context's dateAxisHeight: 24 to
    // 54 at the top, 294 to 324 at the bottom.
    EXPECT_EQ(buttons.scaleUp, (Rect{650, 24, 709, 54}));
    EXPECT_EQ(buttons.scaleDown, (Rect{650, 294, 709, 324}));
    EXPECT_EQ(s.SaveDepth(), 0);
}

// A scale finer than the tick (a spread's single point at Beginning spans no
// price) puts several label rows on one tick: each price is labelled once,
// on the first of its rows, never the same label row after row.
TEST_F(ChartAxesTest, APriceIsLabelledOnceWhenRowsShareATick) {
    RecordingSurface s(Size{96, 96});
    AxisButtons buttons;
    std::vector<AxisLabel> labels;
    const Rect axis{650, 24, 709, 324};
    const double tick = chart_.GetTickSize() > 0 ? chart_.GetTickSize() : 1.0;
    // One tick now covers 4 * 48 = 192 pixels, so neighbouring label rows are a quarter of a tick
    // apart and several round to the same price.
    context_.pixelsPerPrice = 4 * 48 / tick;  // four label rows to a tick
    DrawPriceAxis(s, axis, 0xFFFFFF, true, 16, 8, context_, buttons, &labels);
    ASSERT_GE(labels.size(), 1u) << s.Dump();
    std::vector<std::string> texts;
    for (const AxisLabel& l : labels) {
        const double shown = PriceAtRow(chart_.DRAW_HIGH, l.at - axis.top, context_.pixelsPerPrice, tick);
        EXPECT_EQ(l.text, orva::platform::WideToUtf8(chart_.FormatPrice(shown)).substr(0, 8));
        EXPECT_EQ(std::count(texts.begin(), texts.end(), l.text), 0) << l.text << " is shown twice: " << s.Dump();
        texts.push_back(l.text);
    }
    // Counting the text calls as well catches a repeated price that is painted but not recorded in
    // labels.
    EXPECT_EQ(s.CallsOf(orva::platform::DrawCall::Kind::Text).size(), labels.size()) << s.Dump();
    // Rows a tick and more apart keep a label on every labelled row.
    labels.clear();
    // Now 48 pixels span two ticks, so no two label rows round to the same price. The axis is 300
    // high, which leaves room for 48, 96, 144, 192, 240 and 288.
    context_.pixelsPerPrice = 48 / (2 * tick);
    DrawPriceAxis(s, axis, 0xFFFFFF, true, 16, 8, context_, buttons, &labels);
    EXPECT_EQ(labels.size(), 6u) << "the rows 48 to 288 pixels down";
}

/// A book chart that hands the book the fixture's chart.
class ShownChart : public orva::document::test::FakeBookChart {
public:
    // Keeps a plain pointer and does not own the chart. The fixture's chart outlives the document,
    // which is local to the test.
    explicit ShownChart(orva::chart::OrvaChart* chart) : FakeBookChart(Block(4242, "2014Z"), 22), chart_(chart) {}
    orva::chart::OrvaChart* GetOrvaChart() override { return chart_; }

private:
    orva::chart::OrvaChart* chart_;
};

TEST_F(ChartAxesTest, PhysicalPositionsMarkTheirSpotPricesOnThePriceAxis) {
    orva::document::test::FakeChartFactory factory;
    orva::document::COrvaDoc doc(factory);
    doc.SetCurrentChart(doc.InsertChart(std::make_unique<ShownChart>(&chart_)));
    const double close = chart_.GetClose(chart_.GetCurrentBar());
    orva::trading::OrvaAccount& account = doc.GetAccount();
    // Each entry is filled in before the next is requested, so no reference is used after a later
    // entry has been created.
    orva::trading::HedgeInfo& withBasis = account.GetOrCreateHedgeInfo(chart_.GetContractKey(), L"with basis");
    withBasis.basis = orva::trading::Money::FromDollars(-2.5);
    withBasis.multiplier = 1.0;
    orva::trading::HedgeInfo& plain = account.GetOrCreateHedgeInfo(chart_.GetContractKey(), L"plain");
    // A zero basis with a factor of 1 would just repeat the current close, so this position is
    // expected in none of the cases.
    plain.basis = orva::trading::Money::FromCents(0);
    plain.multiplier = 1.0;
    orva::trading::HedgeInfo& factor = account.GetOrCreateHedgeInfo(chart_.GetContractKey(), L"factor");
    factor.basis = orva::trading::Money::FromCents(0);
    factor.multiplier = 0.5;
    struct Case {
        const char* name;
        bool hedging;
        int showSpot;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"hedging with the switch on: the positions with a basis or a factor", true, 1, {close - 2.5, close * 0.5}},
        {"the spot switch off", true, 0, {}},
        {"hedging off", false, 1, {}},
    };
    for (const Case& c : cases) {
        doc.SetHedgingEnabled(c.hedging);
        chart_.settings.SHOW_SPOT_PRICE = c.showSpot;
        std::vector<double> spots = PhysicalSpotPrices(doc, chart_);
        // Both lists are sorted because the order of the positions is not part of what is tested.
        std::sort(spots.begin(), spots.end());
        std::vector<double> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(spots.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < spots.size(); ++i) EXPECT_NEAR(spots[i], expected[i], 1e-6) << c.name;
    }
    // Each spot price gets a marker in the spot line's colour with its price.
    chart_.settings.PEN_SPOT_LINE.color = orva::platform::MakeColor(0, 200, 120);
    // The price is set by hand here, so the marker check does not depend on PhysicalSpotPrices.
    context_.spotPrices = {close - 2.5};
    RecordingSurface s(Size{96, 96});
    AxisButtons buttons;
    DrawPriceAxis(s, Rect{650, 24, 709, 324}, 0xFFFFFF, true, 16, 8, context_, buttons, nullptr);
    EXPECT_FALSE(s.FilledRects(chart_.settings.PEN_SPOT_LINE.color).empty()) << s.Dump();
    EXPECT_NE(s.FindText(orva::platform::WideToUtf8(chart_.FormatPrice(close - 2.5))), nullptr) << s.Dump();
}

TEST_F(ChartAxesTest, PriceLabelRounding) {
    struct Case {
        const char* name;
        double high;
        int y;
        double ppp, tick, expected;
    } cases[] = {
        {"on a tick", 100.0, 10, 1.0, 0.25, 90.0},
        {"below half a tick rounds down", 100.1, 0, 1.0, 0.25, 100.0},
        {"half a tick rounds up", 100.125, 0, 1.0, 0.25, 100.25},
        {"a tick size of 0 counts as 1", 100.6, 0, 1.0, 0.0, 101.0},
        {"a scale of 0 counts as 1", 100.0, 3, 0.0, 1.0, 97.0},
    };
    // For the half-tick case, 100.125 / 0.25 is 400.5, which rounds up to 401 ticks or 100.25;
    // 100.1 gives 400.4 and falls back to 400 ticks.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(PriceAtRow(c.high, c.y, c.ppp, c.tick), c.expected) << c.name;
}

TEST_F(ChartAxesTest, DateLabelsNameMonthsAndDaysOnTheirBars) {
    // Weekday bars from Monday 6 January 2014: bar 20 is Monday 3 February.
    RecordingSurface s(Size{96, 96});
    AxisButtons buttons;
    std::vector<AxisLabel> labels;
    const Rect axis{50, 324, 650, 354};
    DrawDateAxis(s, axis, 0xFFFFFF, 16, 5, context_, buttons, &labels);
    bool february = false;
    for (const AxisLabel& l : labels) {
        if (l.text == "Feb 2014") {
            february = true;
            // Bar 0 stands at x 53 and the pitch is 6, so bar 20 is expected at 53 + 20 * 6 = 173.
            EXPECT_EQ(l.at, context_.bars.X(20));
        }
    }
    EXPECT_TRUE(february) << s.Dump();
    // Day numbers every fifth bar counted from bar 0: bar 5 is Monday 13 January.
    const auto day = std::find_if(labels.begin(), labels.end(), [&](const AxisLabel& l) {
        // Found by position rather than by text, so a wrong number on bar 5 shows up as a mismatch
        // in the text.
        return l.at == context_.bars.X(5);
    });
    ASSERT_NE(day, labels.end());
    EXPECT_EQ(day->text, "13");
    // Bar 0 gets nothing.
    for (const AxisLabel& l : labels) EXPECT_NE(l.at, context_.bars.X(0)) << l.text;
    EXPECT_EQ(buttons.barSpacingUp, (Rect{50, 324, 95, 354}));
    EXPECT_EQ(buttons.barSpacingDown, (Rect{605, 324, 650, 354}));

    // Scrolled so that bar 20 is the first drawn bar: its month still shows
    // (the bar before it is read for the comparison).
    labels.clear();
    context_.bars = BarScale::ForPane(50, 3, 6, 20);
    DrawDateAxis(s, axis, 0xFFFFFF, 16, 5, context_, buttons, &labels);
    // Bar 20 now stands where bar 0 stood, at x 53. The comparison covers both position and text,
    // and clearing the list keeps a label of the first drawing from matching.
    EXPECT_NE(std::find(labels.begin(), labels.end(), AxisLabel{context_.bars.X(20), "Feb 2014"}), labels.end());
}

TEST_F(ChartAxesTest, NothingWithoutAChartAndNoButtonsWhenPrinting) {
    AxisContext none;
    RecordingSurface s;
    AxisButtons buttons;
    DrawDateAxis(s, Rect{0, 0, 100, 20}, 0, 16, 5, none, buttons, nullptr);
    DrawPriceAxis(s, Rect{0, 0, 60, 100}, 0, true, 16, 5, none, buttons, nullptr);
    // A context without a chart must not even fill the background.
    EXPECT_TRUE(s.Calls().empty());

    context_.printing = true;
    RecordingSurface printer(Size{96, 96}, true);
    DrawDateAxis(printer, Rect{50, 324, 650, 354}, 0xFFFFFF, 16, 5, context_, buttons, nullptr);
    // The paper background is filled white, so a white button colour could not be told from it; in
    // that case the check passes without looking at the fills.
    EXPECT_TRUE(printer.FilledRects(chart_.settings.COLOR_RULER_BUTTON & 0xFFFFFF).empty() ||
                (chart_.settings.COLOR_RULER_BUTTON & 0xFFFFFF) == 0xFFFFFF);
}

}  // namespace
}  // namespace orva::chartview
