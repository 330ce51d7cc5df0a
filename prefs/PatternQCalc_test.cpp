/*
 * Checks the candle-pattern searches in two parts. The plan tests need no chart: they compare
 * trial counts, order, progress totals and refusals for default, stored and deliberately bad
 * ranges. The run tests search a real chart and compare the outcome with a plain serial loop over
 * the same plan, then cover ties and cancelling. The fixture restores the settings after each
 * serial loop, since the search that follows must start from the same state.
 */
#include "prefs/PatternQCalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "autopilot/AutopilotEngine.h"
#include "chart/ChartSettingsTable.h"
#include "chart/ChartTestFixtures.h"
#include "chart/OrvaChartAutopilot.h"
#include "prefs/PageTesting.h"
#include "settings/RegistryServices.h"

namespace orva::prefs {
namespace {

// Every search's trials with the search's own default ranges: the count, the
// progress total, the first and the last trial (outer value first).
TEST(PatternSearchPlanTest, DefaultRangesGiveTheTrialsInLoopOrder) {
    // The registry held in memory has no stored ranges at this point, so the searches fall back to
    // their own defaults.
    orva::platform::ScopedMemoryRegistry registry;
    struct Case {
        int button;
        std::size_t trials;
        std::int64_t progress;
        std::vector<double> first, last;
    };
    // Each count is the product of the loop lengths. For 1973 the ratios run from 2.0 to about
    // 3.9, which is 20 values, and the lengths from 3 to 20, which is 18.
    const Case cases[] = {
        {1973, 20 * 18, 20 * 18, {2.0, 3}, {2.0 + 19 * 0.1, 20}},
        // 0.0 to 2.0 by running sums of 0.1: 2.0 itself is never reached.
        {213, 20 * 11, 220, {0.0, 10}, {1.9, 20}},
        {214, 11 * 21, 11 * 21, {5, 0}, {15, 20}},
        {215, 51, 51, {0}, {50}},
        {216, 18, 18, {3}, {20}},
        {217, 51, 51, {0}, {50}},
        {218, 31, 31, {0}, {30}},
        {219, 51, 51, {0}, {50}},
        {1974, 48, 48, {3}, {50}},
        {1975, 50, 50, {1}, {50}},
        {220, 23 * 23, 23 * 23, {3, 17}, {25, 39}},
    };
    for (const Case& c : cases) {
        const PatternSearch* search = PatternSearchOf(c.button);
        // Stops the test before a missing search would be dereferenced.
        ASSERT_NE(search, nullptr) << c.button;
        const orva::autopilot::QCalcPlan plan = PlanPatternSearch(*search, ReadPatternRanges(*search));
        ASSERT_TRUE(plan.refusal.empty()) << c.button;
        EXPECT_EQ(plan.TrialCount(), c.trials) << c.button;
        EXPECT_EQ(plan.progressTotal, c.progress) << c.button;
        const auto first = plan.Trial(0);
        const auto last = plan.Trial(plan.TrialCount() - 1);
        for (std::size_t k = 0; k < c.first.size(); ++k) {
            // A tolerance is needed because the ratios are sums of 0.1 and differ from literals
            // such as 1.9 in their last bits.
            EXPECT_NEAR(first[k], c.first[k], 1e-9) << c.button;
            EXPECT_NEAR(last[k], c.last[k], 1e-9) << c.button;
        }
    }
}

TEST(PatternSearchPlanTest, TheRatioIsARunningSumThatNeverTriesTheUpperBound) {
    orva::platform::ScopedMemoryRegistry registry;
    const PatternSearch& search = *PatternSearchOf(213);
    const orva::autopilot::QCalcPlan plan = PlanPatternSearch(search, ReadPatternRanges(search));
    double sum = 0.0;
    std::vector<double> ratios;
    // The inner length runs from 10 to 20, eleven values, so every eleventh trial begins a new
    // ratio.
    for (std::size_t k = 0; k < plan.TrialCount(); k += 11) ratios.push_back(plan.Trial(k)[0]);
    // Has to stop the test on failure, because an element is read by a fixed index below.
    ASSERT_EQ(ratios.size(), 20u);
    for (std::size_t k = 0; k < ratios.size(); ++k) {
        // Exact equality is intended: computing a ratio as k * 0.1 would give other bits for some
        // k and fail here.
        EXPECT_EQ(ratios[k], sum) << "ratio " << k << " is the running sum, bit for bit";
        sum += 0.1;
    }
    EXPECT_NE(ratios[3], 0.3) << "three additions of 0.1 are not 0.3";
    EXPECT_GT(sum, 2.0) << "the sum after the last ratio passes the upper bound";
}

TEST(PatternSearchPlanTest, StoredRangesAreReadAtTheirWidthAndValidated) {
    orva::platform::ScopedMemoryRegistry registry;
    const PatternSearch& trend = *PatternSearchOf(220);
    const std::int32_t three = 3;
    const double four = 4.0;
    const char* key = orva::autopilot::kAutopilotProfileKey;
    // Only the upper bound of the first period is stored; its lower bound of 3 comes from the
    // defaults.
    orva::settings::SetValToRegistry(key, "QCALC_PAT_PERIOD_MA_2", &three, sizeof three);
    orva::settings::SetValToRegistry(key, "QCALC_PAT_PERIOD_MA2_1", &three, sizeof three);
    orva::settings::SetValToRegistry(key, "QCALC_PAT_PERIOD_MA2_2", &four, sizeof four);  // the wrong width
    PatternRanges ranges = ReadPatternRanges(trend);
    EXPECT_EQ(ranges.low[0], 3);
    EXPECT_EQ(ranges.high[0], 3);
    EXPECT_EQ(ranges.low[1], 3);
    EXPECT_EQ(ranges.high[1], 39) << "a value of another width keeps the default";
    // Replaces the default of 39, which would otherwise give 37 trials for the second period.
    ranges.high[1] = 3;
    EXPECT_EQ(PlanPatternSearch(trend, ranges).TrialCount(), 1u) << "3 to 3 for both periods: one trial";

    struct Case {
        const char* name;
        int button;
        // The first inner pair holds the lower bounds and the second the upper ones, so {{9, 0},
        // {3, 0}} means 9 to 3 for the first parameter. The second numbers are ignored for a
        // search with one parameter.
        PatternRanges ranges;
        bool refused;
        std::size_t trials;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A reversed range is accepted and yields no trials, and one empty loop empties the whole
    // product. Refusals are for ranges that cannot be stepped or are too large: the nested case
    // has 2000 * 2000 = 4,000,000 combinations although each loop alone is short.
    const Case cases[] = {
        {"an end below the start", 217, {{9, 0}, {3, 0}}, false, 0},
        {"a ratio end below its start", 213, {{2.0, 10}, {1.0, 20}}, false, 0},
        {"a length end below its start", 213, {{0.0, 20}, {2.0, 10}}, false, 0},
        {"a ratio that is not a number", 213, {{nan, 10}, {2.0, 20}}, true, 0},
        {"an endless ratio", 1973, {{0.0, 3}, {inf, 20}}, true, 0},
        {"a length that is not whole", 217, {{0.5, 0}, {10, 0}}, true, 0},
        {"too many trials", 220, {{-2000000000, 0}, {2000000000, 9}}, true, 0},
        {"too many nested trials", 220, {{1, 1}, {2000, 2000}}, true, 0},
    };
    for (const Case& c : cases) {
        const orva::autopilot::QCalcPlan plan = PlanPatternSearch(*PatternSearchOf(c.button), c.ranges);
        EXPECT_EQ(!plan.refusal.empty(), c.refused) << c.name;
        EXPECT_EQ(plan.TrialCount(), c.trials) << c.name;
    }
}

// Searches on a real chart whose strategy trades the candle patterns: what
// the parallel search keeps is what the plain loop on the chart itself finds.
class PatternSearchRunTest : public ::testing::Test {
protected:
    // The bars are bound before the last one is made current, because its index comes from the bar
    // count. The factory defaults are loaded before the pattern switches and the strategy are set,
    // so that they cannot overwrite them.
    PatternSearchRunTest() {
        month_.AddWeekdayBars(260);
        month_.BindTo(chart_);
        chart_.SetCurrentBar(chart_.GetBarCount() - 1);
        chart_.LoadFactoryDefaults(orva::chart::kAllSections, true);
        chart_.settings.SHOW_PAT = 1;
        auto& s = chart_.settings;
        s.PAT_HHM_ENABLED = s.PAT_SHOW_SSH = s.PAT_SHOW_EMS = s.PAT_SHOW_DS = s.PAT_SHOW_DP = s.PAT_SHOW_E = 1;
        s.PAT_SHOW_3BW = s.PAT_SHOW_H = s.PAT_SHOW_3O = s.PAT_SHOW_3I = 1;
        chart_.autopilot.strategy.System = kPatternSystem;
        chart_.autopilot.strategy.UseStop = true;
        chart_.autopilot.strategy.StopAmount = 8;
    }

    // `values` stays empty unless a trial beats the baseline.
    struct Reference {
        double baseline = 0, best = 0;
        bool improved = false;
        std::vector<double> values;
    };
    /// The plain loop on the chart itself, its settings put back afterwards.
    Reference SerialReference(const PatternSearch& search, const PatternRanges& ranges) {
        const orva::chart::ChartSettings saved = chart_.settings;
        // Each call builds a new view and context, so a score reflects the settings at that
        // moment.
        auto score = [&] {
            const orva::chart::OrvaChartAutopilot view(chart_, chart_.autopilot.strategy);
            orva::autopilot::AutopilotRunContext context;
            context.chart = &view;
            return chart_.autopilot.Run(true, context);
        };
        Reference r;
        r.baseline = r.best = score();
        const orva::autopilot::QCalcPlan plan = PlanPatternSearch(search, ranges);
        for (std::size_t k = 0; k < plan.TrialCount(); ++k) {
            const auto v = plan.Trial(k);
            // The same steps as a trial of the search, but on the chart itself: write the values,
            // drop the old marks, compute them again.
            for (int p = 0; p < search.count; ++p) search.parameters[p].write(chart_, v[p]);
            chart_.InvalidateIndicator(kPatternKind);
            chart_.GetIndicatorValue(kPatternKind, 0);
            const double s = score();
            // The strict comparison keeps the first of several equal scores and leaves the start
            // in place on a tie, the rule the parallel search is held to.
            if (s > r.best) {
                r.best = s;
                r.improved = true;
                r.values.assign(v.begin(), v.end());
            }
        }
        // Restoring the settings alone would leave the marks of the last trial behind, so they are
        // computed again as well.
        chart_.settings = saved;
        chart_.InvalidateIndicator(kPatternKind);
        chart_.GetIndicatorValue(kPatternKind, 0);
        return r;
    }
    std::vector<double> Values(const PatternSearch& search) const {
        std::vector<double> out;
        for (int p = 0; p < search.count; ++p) out.push_back(search.parameters[p].read(chart_));
        return out;
    }

    // Members are destroyed in reverse order, so the chart goes first, while the bars bound to it
    // and the registry still exist.
    orva::platform::ScopedMemoryRegistry registry_;
    orva::chart::test::MonthFixture month_;
    orva::chart::OrvaChart chart_;
};

TEST_F(PatternSearchRunTest, TheSearchKeepsTheFirstBestCombinationOrNothing) {
    struct Case {
        int button;
        PatternRanges ranges;
    };
    // The ranges are kept small because each case runs serially and then through the search, for
    // both thread counts. The case for 220 has 6 * 7 = 42 trials.
    const Case cases[] = {
        {213, {{0.0, 1}, {1.0, 6}}},   {1973, {{1.0, 1}, {2.0, 5}}}, {214, {{0, 0}, {6, 4}}},
        {217, {{0, 0}, {12, 0}}},      {1974, {{1, 0}, {10, 0}}},    {220, {{3, 8}, {8, 14}}},
    };
    bool improvedAny = false;
    // One and four threads must agree with the same reference, so the winner may not depend on
    // which thread finishes first.
    for (const unsigned threads : {1u, 4u}) {
        for (const Case& c : cases) {
            const PatternSearch& search = *PatternSearchOf(c.button);
            const Reference ref = SerialReference(search, c.ranges);
            // Taken after the serial loop, which has put the settings back, so these are the
            // values the search starts from.
            const std::vector<double> before = Values(search);
            const orva::chart::ChartSettings settings = chart_.settings;
            const std::string snapshot = test::ChartSnapshot(chart_);
            const PatternSearchResult result = RunPatternQCalc(chart_, search, c.ranges, nullptr, nullptr, threads);
            EXPECT_TRUE(result.searched) << c.button;
            improvedAny = improvedAny || result.improved;
            // Scores are compared exactly, as both sides should compute the same back-test from
            // the same settings.
            EXPECT_EQ(result.baseline, ref.baseline) << c.button;
            EXPECT_EQ(result.improved, ref.improved) << c.button;
            EXPECT_EQ(result.best, ref.best) << c.button;
            EXPECT_EQ(result.trials, static_cast<std::int64_t>(PlanPatternSearch(search, c.ranges).TrialCount()));
            if (ref.improved) {
                EXPECT_EQ(Values(search), ref.values) << c.button << " on " << threads << " threads";
                EXPECT_EQ(result.values, ref.values) << c.button;
            } else {
                EXPECT_EQ(Values(search), before) << c.button << ": no better trial leaves the chart as it was";
                EXPECT_EQ(test::ChartSnapshot(chart_), snapshot) << c.button;
            }
            // A successful search leaves its values in the chart, which would shift the baseline
            // of the next case.
            chart_.settings = settings;  // the next case starts from the same settings
            chart_.InvalidateIndicator(kPatternKind);
        }
    }
    // Without this the test could pass with searches that never change anything.
    EXPECT_TRUE(improvedAny) << "the cases include searches that find a better combination";
}

TEST_F(PatternSearchRunTest, EqualScoresKeepThePreviousValues) {
    // A strategy on another system: every trial scores as the start.
    chart_.autopilot.strategy.System = 5;
    const PatternSearch& search = *PatternSearchOf(217);
    // 7 lies inside the searched range of 0 to 10 but is not its first value. If a tie counted as
    // an improvement, the first trial would replace it with 0.
    chart_.settings.PAT_EL = 7;
    const PatternSearchResult result = RunPatternQCalc(chart_, search, {{0, 0}, {10, 0}}, nullptr, nullptr, 2);
    EXPECT_TRUE(result.searched);
    EXPECT_FALSE(result.improved);
    EXPECT_EQ(result.trials, 11);
    EXPECT_EQ(chart_.settings.PAT_EL, 7);
    EXPECT_EQ(result.values, std::vector<double>{7});
}

TEST_F(PatternSearchRunTest, ACancelledSearchChangesNothing) {
    const PatternSearch& search = *PatternSearchOf(220);
    const std::string snapshot = test::ChartSnapshot(chart_);
    orva::autopilot::QCalcControl control;
    // Asks for the stop once three trials are reported, long before the end: the ranges give 10 *
    // 13 = 130 combinations.
    control.progress = [&](std::int64_t done, std::int64_t) {
        if (done >= 3) control.cancel = true;
    };
    control.cancel = false;
    const PatternSearchResult result = RunPatternQCalc(chart_, search, {{3, 8}, {12, 20}}, nullptr, &control, 1);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.improved);
    // Comparing the whole snapshot also catches changes outside the two searched periods.
    EXPECT_EQ(test::ChartSnapshot(chart_), snapshot);
}

}  // namespace
}  // namespace orva::prefs
