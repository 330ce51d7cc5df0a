/*
 * Tests the chart view against real charts filled with 250 weekday bars. They check that bars and
 * contract terms match the chart, that show flags and parameters follow the settings, and that
 * building a view marks the signals a strategy trades. Two tests go on to run the Autopilot
 * through an AutopilotRunContext that points at the view. Settings and the strategy's system have
 * to be set before the view is built, because its constructor computes the studies from them.
 */
#include "chart/OrvaChartAutopilot.h"

#include <gtest/gtest.h>

#include "autopilot/AutopilotEngine.h"
#include "autopilot/AutopilotSimulation.h"
#include "chart/ChartTestFixtures.h"

namespace orva::chart {
namespace {

// Members are built in the order declared and destroyed in reverse, so the registry exists before
// the fixture and the chart and outlives both.
class OrvaChartAutopilotTest : public ::testing::Test {
protected:
    OrvaChartAutopilotTest() {
        month_.AddWeekdayBars(250);
        month_.BindTo(chart_);
        // The last bar is the current one, index 249 of 250, which CurrentBar is expected to
        // return. The bars must be bound first, or the count would not include them.
        chart_.SetCurrentBar(chart_.GetBarCount() - 1);
    }
    orva::platform::ScopedMemoryRegistry registry_;
    test::MonthFixture month_;
    OrvaChart chart_;
};

TEST_F(OrvaChartAutopilotTest, BarsAndContractTermsAreTheChartsOwn) {
    const OrvaChartAutopilot view(chart_, chart_.autopilot.strategy);
    // Stops the test on a wrong size, because the loop below indexes up to bar 249.
    ASSERT_EQ(view.Bars().size(), 250u);
    EXPECT_EQ(view.Signals().size(), 250u);
    // The first bar, one inside and the last, so that a shift by one or a cut end would show.
    for (int i : {0, 17, 249}) {
        const auto& bar = view.Bars()[static_cast<std::size_t>(i)];
        EXPECT_EQ(bar.GetDate(), chart_.GetBarDate(i)) << i;
        EXPECT_EQ(bar.GetOpen(), chart_.GetOpen(i)) << i;
        EXPECT_EQ(bar.GetHigh(), chart_.GetHigh(i)) << i;
        EXPECT_EQ(bar.GetLow(), chart_.GetLow(i)) << i;
        EXPECT_EQ(bar.GetClose(), chart_.GetClose(i)) << i;
    }
    EXPECT_EQ(view.TickSizeCode(), 0.25);
    EXPECT_EQ(view.PointValue(), 50.0);
    EXPECT_EQ(view.InitialMargin(), 1000.0);
    EXPECT_EQ(view.CurrentBar(), 249);
    EXPECT_EQ(view.ChartId(), chart_.GetInstanceId());
    // Goes from index 40 to its date and back to 40, which shows that date lookup and bar index
    // agree.
    EXPECT_EQ(view.FindBarByDate(chart_.GetBarDate(40)), 40);
}

// Each case switches one study off and on and expects ShowsSystemStudy to follow. The cases mix
// flags in the settings, a flag in a separate record (prefsSSTO), overlays and a trend-only
// system.
TEST_F(OrvaChartAutopilotTest, EachSystemIsShownByItsStudysFlag) {
    struct Case {
        const char* name;
        std::int32_t system;
        bool forTrend;
        // The setter takes the chart rather than its settings, since some flags live in records
        // beside them.
        std::function<void(OrvaChart&, bool)> show;
    };
    const Case cases[] = {
        {"RSI", 7, false, [](OrvaChart& c, bool on) { c.settings.SHOW_RSI = on; }},
        {"MACD", 5, false, [](OrvaChart& c, bool on) { c.settings.SHOW_MACD = on; }},
        {"slow stochastic (a record's flag)", 6, false, [](OrvaChart& c, bool on) { c.prefsSSTO.SHOW_SSTO = on; }},
        {"PSAR overlay", 4, false, [](OrvaChart& c, bool on) { c.settings.SHOW_PSAR = on; }},
        {"Herd Tide overlay", 1, false, [](OrvaChart& c, bool on) { c.settings.SHOW_SWTC = on; }},
        {"candlestick patterns", 26, false, [](OrvaChart& c, bool on) { c.settings.SHOW_PAT = on; }},
        {"ATR stop as the trend", 25, true, [](OrvaChart& c, bool on) { c.settings.SHOW_ATRO = on; }},
    };
    for (const Case& c : cases) {
        // Testing off as well as on rules out an answer that is fixed or taken from another
        // study's flag.
        for (bool on : {false, true}) {
            c.show(chart_, on);
            const OrvaChartAutopilot view(chart_, chart_.autopilot.strategy);
            EXPECT_EQ(view.ShowsSystemStudy(c.system, c.forTrend), on) << c.name;
        }
    }
    const OrvaChartAutopilot view(chart_, chart_.autopilot.strategy);
    // These numbers have no row in the study table, so no flag can hide them and the answer is
    // true.
    for (std::int32_t none : {3, 24, 27, 40}) EXPECT_TRUE(view.ShowsSystemStudy(none, false)) << none;
    EXPECT_TRUE(view.ShowsSystemStudy(25, false)) << "ATR as the main system has no study to show";
}

TEST_F(OrvaChartAutopilotTest, AnRsiStrategyTradesTheChartsOwnSignals) {
    chart_.settings.SHOW_RSI = 1;
    // The system must be set before the view is built: the constructor computes the studies of the
    // systems it finds in the strategy.
    chart_.autopilot.strategy.System = 7;
    const OrvaChartAutopilot view(chart_, chart_.autopilot.strategy);
    std::vector<int> signalBars;
    // Collects the bars with an RSI signal in ascending order, so the front is the earliest and
    // can be matched with the first trade.
    for (std::size_t i = 0; i < view.Signals().size(); ++i)
        if (view.Signals()[i].Test(orva::indicators::signal_bit::kRSI, 0, 0) != 0) signalBars.push_back(int(i));
    // Without a signal there is no front() to compare with below, so the test has to stop here.
    ASSERT_FALSE(signalBars.empty()) << "computing the RSI marks its signals";
    orva::autopilot::AutopilotRunContext context;
    // The context keeps a pointer to the view, so the view must live as long as statistics are
    // asked for.
    context.chart = &view;
    EXPECT_GT(chart_.autopilot.GetStatistic(orva::autopilot::kTradeCount, context), 0.0);
    EXPECT_EQ(chart_.autopilot.GetStatistic(orva::autopilot::kBarsTested, context), 250.0);
    // The first trade enters at the open after the first signal bar, on the tick.
    const orva::autopilot::AutopilotTrade& first = chart_.autopilot.Trades().front();
    // A signal is known only once its bar has closed, so a first signal on bar 30, say, means an
    // entry on bar 31.
    EXPECT_EQ(first.EntryBar, signalBars.front() + 1);
    const double tick = orva::autopilot::TickFromCode(view.TickSizeCode());
    // The open is snapped to the tick in the same way as the engine's entry price, which lets the
    // two be compared exactly.
    EXPECT_EQ(first.EntryPrice, orva::autopilot::SnapToTick(chart_.GetOpen(signalBars.front() + 1), tick));

    chart_.settings.SHOW_RSI = 0;
    // Marks the earlier result as out of date so the next statistic is worked out again. The same
    // view serves, because it reads the show flag from the chart at each call.
    chart_.autopilot.MarkDirty(true);
    EXPECT_EQ(chart_.autopilot.GetStatistic(orva::autopilot::kTradeCount, context), 0.0) << "RSI no longer shown";
}

TEST_F(OrvaChartAutopilotTest, TheOverlaySystemsSignalsAreComputedForTheRun) {
    // Overlays read through accessors of their own (not by indicator id) are
    // computed by the view too, so a strategy on them trades without the
    // chart having been drawn first.
    struct Case {
        const char* name;
        std::int32_t system;
        std::uint32_t bit;
        std::function<void(OrvaChart&)> show;
    };
    const Case cases[] = {
        {"Crest Lines", 0, orva::indicators::signal_bit::kCrestLines,
         [](OrvaChart& c) { c.settings.SHOW_CRS = 1; }},
        {"zig-zag", 2, orva::indicators::signal_bit::kZigZag, [](OrvaChart& c) { c.settings.SHOW_ZZ = 1; }},
        {"moving averages", 23, orva::indicators::signal_bit::kMovingAverageCross,
         [](OrvaChart& c) {
             // Two averages with different periods, 5 and 12, are switched on, since a cross
             // signal needs two lines that can meet.
             c.settings.MAVG_SHOW = c.settings.MAVG_SHOW1 = c.settings.MAVG_SHOW2 = 1;
             c.settings.MAVG_PER1 = 5;
             c.settings.MAVG_PER2 = 12;
         }},
        {"Herd Tide", 1, orva::indicators::signal_bit::kHerdTide, [](OrvaChart& c) { c.settings.SHOW_SWTC = 1; }},
    };
    // Counts bars, not signals: a bar adds one at most for the given bit. Overlay signals are
    // looked up under their own line and kind constants, where the RSI test uses 0 and 0.
    auto countSignals = [](const orva::indicators::SignalSlots& flags, std::uint32_t bit) {
        int n = 0;
        for (const orva::indicators::SignalFlags f : flags)
            if (f.Test(bit, orva::indicators::kOverlaySignalLine, orva::indicators::kOverlaySignalKind) != 0) ++n;
        return n;
    };
    for (const Case& c : cases) {
        // A new chart for each case, so flags marked by the previous overlay cannot count for this
        // one.
        OrvaChart chart;
        month_.BindTo(chart);
        chart.SetCurrentBar(chart.GetBarCount() - 1);
        c.show(chart);
        // Zero before the view and more than zero after it proves that the constructor, and
        // nothing earlier, marked the signals.
        ASSERT_EQ(countSignals(chart.signalFlags, c.bit), 0) << c.name << ": nothing computed yet";
        chart.autopilot.strategy.System = c.system;
        const OrvaChartAutopilot view(chart, chart.autopilot.strategy);
        EXPECT_GT(countSignals(view.Signals(), c.bit), 0) << c.name;
        orva::autopilot::AutopilotRunContext context;
        context.chart = &view;
        EXPECT_GT(chart.autopilot.GetStatistic(orva::autopilot::kTradeCount, context), 0.0) << c.name;
    }
}

// Pins system numbers to the ids used for invalidation. System 25 appears twice, with 39 as the
// trend and -1 as a main system, and numbers without a study also give -1.
TEST_F(OrvaChartAutopilotTest, KindsOfTheSystemsStudies) {
    struct Case {
        std::int32_t system;
        bool forTrend;
        int kind;
    } cases[] = {{0, false, 31}, {1, false, 30}, {2, false, 98},  {4, false, 72}, {7, false, 22},
                 {8, false, 3},  {23, false, 97}, {26, false, 37}, {25, true, 39}, {25, false, -1},
                 {3, false, -1}, {27, false, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(OrvaChartAutopilot::KindOfSystem(c.system, c.forTrend), c.kind)
            << "system " << c.system << (c.forTrend ? " as the trend" : "");
}

TEST_F(OrvaChartAutopilotTest, DescriptionParametersComeFromTheSettings) {
    chart_.settings.PERIOD_RSI = 11;
    // A threshold record has four places, and those left at 0 do not appear in the text: {75, 25,
    // 0, 0} reads [75.00,25.00] and {40, 0, 0, 0} reads [40.00].
    chart_.settings.RSI_THRESH = {75.0, 25.0, 0.0, 0.0};
    chart_.prefsDMI.PERIOD_DMI = 14;
    chart_.prefsDMI.PERIOD_ADX = 8;
    chart_.prefsDMI.DMI_THRESH = {40.0, 0.0, 0.0, 0.0};
    const OrvaChartAutopilot view(chart_, chart_.autopilot.strategy);
    EXPECT_EQ(chart_.autopilot.DescribeIndicator(view, 7), L"RSI: [11] Thresh: [75.00,25.00]");
    EXPECT_EQ(chart_.autopilot.DescribeIndicator(view, 12), L"DMI: [14,8] Thresh: [40.00]");
}

// Gives the settings distinctive values and checks that each lands in the right list and place,
// since the lists carry no names and only the order tells a reader which number is which.
TEST_F(OrvaChartAutopilotTest, EachSystemsParametersAreItsStudysSettings) {
    ChartSettings& s = chart_.settings;
    s.PERIOD_MACD1 = 11, s.PERIOD_MACD2 = 23, s.PERIOD_MACDT = 7, s.MACD_BB_PERIOD = 15;
    s.MACD_BB_STDDEV = 1.5, s.MOD_MACD = 1, s.MACD_BB_SHOW = 0;
    s.SWTC_PERIOD = 9, s.SWTC_FORMULA = 2;
    // Set to 1, 0, 0, 1, the filters must arrive as true, false, false, true, so a wrong order of
    // the middle and outer ones would show.
    s.SWTC_FILTER1 = 1, s.SWTC_FILTER2 = 0, s.SWTC_FILTER3 = 0, s.SWTC_FILTER4 = 1;
    s.ZZ_CHANGE = 4.5;
    s.CRS_PERIOD = 6, s.CRS_PERIOD2 = 13;
    s.ULT_PERIOD1 = 5, s.ULT_PERIOD2 = 10, s.ULT_PERIOD3 = 20, s.ULT_THRESH = {71.0, 29.0, 0.0, 0.0};
    s.KST_ROC_PERIOD1 = 8, s.KST_ROC_PERIOD2 = 12, s.KST_ROC_PERIOD3 = 16, s.KST_ROC_PERIOD4 = 24, s.KST_PERIOD1 = 9;
    s.B_PERIOD = 17;
    chart_.prefsSSTO.PERIOD_SSTO = 12, chart_.prefsSSTO.SMOOTH_SSTO1 = 4, chart_.prefsSSTO.SMOOTH_SSTO2 = 5;
    // This formula setting arrives as a switch (1 becomes true), while SWTC_FORMULA arrives as the
    // variant (2 stays 2).
    chart_.prefsSSTO.SSTO_THRESH = {85.0, 15.0, 0.0, 0.0}, chart_.prefsSSTO.FORMULA_SSTO = 1;
    chart_.prefsMOM.PERIOD_MOM = 10, chart_.prefsMOM.PERIOD_MOMMA = 4;
    struct Case {
        const char* name;
        std::int32_t system;
        std::vector<std::int32_t> ints;
        std::vector<double> reals;
        std::vector<bool> switches;
        std::int32_t variant;
    };
    // Expected values follow the order ints, reals, switches, variant. For MACD the ints are 11,
    // 23, 7 and 15, the one real is 1.5, and the switches are MOD_MACD followed by MACD_BB_SHOW.
    const Case cases[] = {
        {"Crest Lines", 0, {6, 13}, {}, {}, 0},
        {"Herd Tide", 1, {9}, {}, {true, false, false, true}, 2},
        {"Zig Zag", 2, {}, {4.5}, {}, 0},
        {"MACD", 5, {11, 23, 7, 15}, {1.5}, {true, false}, 0},
        {"slow stochastic", 6, {12, 4, 5}, {85.0, 15.0}, {true}, 0},
        {"%B", 9, {17}, {}, {}, 0},
        {"KST", 14, {8, 12, 16, 24, 9}, {}, {}, 0},
        {"momentum", 16, {10, 4}, {}, {}, 0},
        {"Ultimate", 22, {5, 10, 20}, {71.0, 29.0}, {}, 0},
        {"moving averages: no parameters", 23, {}, {}, {}, 0},
        {"ATR stop: no parameters", 25, {}, {}, {}, 0},
        {"a number without a study", 3, {}, {}, {}, 0},
    };
    // One view serves all cases, because parameters are read from the chart for whichever system
    // is asked about, not just the strategy's own.
    const OrvaChartAutopilot view(chart_, chart_.autopilot.strategy);
    for (const Case& c : cases) {
        const orva::autopilot::IndicatorParameters p = view.SystemParameters(c.system);
        EXPECT_EQ(p.ints, c.ints) << c.name;
        EXPECT_EQ(p.reals, c.reals) << c.name;
        EXPECT_EQ(p.switches, c.switches) << c.name;
        EXPECT_EQ(p.variant, c.variant) << c.name;
    }
}

}  // namespace
}  // namespace orva::chart
