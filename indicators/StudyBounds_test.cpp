// Parameters of the studies arrive from settings and book files: whatever
// their value, each study gives one bounded, finite group per bar (or a
// bounded profile) and never reads outside the bars (the sanitizers watch).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "indicators/CandlePatterns.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/TestBars.h"
#include "indicators/TestCalendarBars.h"

namespace orva::indicators {
namespace {

// Feeds studies hostile settings over synthetic bars and judges the shape of the results, not
// their values: one entry per bar, finite numbers, states and keys within range. The first test
// sweeps extreme integers through the integer settings and then odd doubles through the zigzag,
// with fresh output containers for each value, so the studies compute from bar 0. The second runs
// one study over a long steady rise, where an error that grows from bar to bar has room to show.
template <class Group>
void ExpectFinite(const Group& out, std::size_t bars, const std::string& what) {
    // A fatal failure here returns from this helper alone, so the calling test goes on to its next
    // study; an ASSERT written in a test body ends that test.
    ASSERT_EQ(out.size(), bars) << what;
    for (std::size_t i = 0; i < out.size(); ++i)
        for (double v : out[i]) ASSERT_TRUE(std::isfinite(v)) << what << " bar " << i;
}

TEST(StudyBounds, BadPeriodsCountsAndTypes) {
    // The fixed seed gives the same bars on each run. Sixty are enough to reach the flat stretch
    // at bars 51 to 59 and zero volumes at bars 5, 16, 27, 38 and 49.
    const std::vector<BarValues> raw = test::RandomBars(60);
    std::vector<BarValues> dated = raw;
    // RandomBars just counts up from 20200101, so bar 31 would be dated 20200132. The pivots group
    // bars by calendar, hence real weekdays: 60 of them run from 2024-01-01 to 2024-03-22, across
    // twelve weeks and three months.
    const std::vector<std::int32_t> dates = test::TradingDays(test::Day(2024, 1, 1), raw.size());
    for (std::size_t i = 0; i < dated.size(); ++i) dated[i].date = dates[i];
    const VectorBarSource source(dated);
    const std::size_t n = source.Count();
    IndicatorEngine e;
    // 1000 is an ordinary number but still longer than the 60 bars, so no full window ever forms.
    for (int p : {0, -1, INT_MIN, INT_MAX, 1000}) {
        const std::string at = "p " + std::to_string(p);
        SignalSlots s(n);
        GroupSeries<4> slow;
        e.ComputeSlowStochastic(source, slow, {.period = p, .kSmoothing = p, .dPeriod = p, .calculation = p}, s);
        ExpectFinite(slow, n, "slow stochastic " + at);
        GroupSeries<5> trix;
        e.ComputeTRIX(source, trix, {.period = p, .signalPeriod = p, .style = p}, s);
        ExpectFinite(trix, n, "TRIX " + at);
        Series ult, tr;
        // Negating p mixes signs within one call: 1000 goes in beside -1000. INT_MIN has no
        // positive counterpart in an int, so -p would overflow, which is undefined behaviour; 3
        // stands in.
        e.ComputeUltimateOscillator(
            source, ult, {.period1 = p, .period2 = p == INT_MIN ? 3 : -p, .period3 = p, .upper = 70, .lower = 30}, s,
            tr);
        ASSERT_EQ(ult.size(), n);
        for (double v : ult) ASSERT_TRUE(std::isfinite(v)) << at;
        GroupSeries<6> daily;
        e.ComputeDailyPivots(source, daily, {.averagePeriod = p, .pivotType = p});
        ExpectFinite(daily, n, "daily pivots " + at);
        GroupSeries<5> weekly, monthly;
        e.ComputeWeeklyPivots(source, weekly, p);
        e.ComputeMonthlyPivots(source, monthly, p);
        ExpectFinite(weekly, n, "weekly pivots " + at);
        ExpectFinite(monthly, n, "monthly pivots " + at);
        for (bool additive : {true, false}) {
            GroupSeries<8> ribbon;
            e.ComputeRibbon(source, ribbon, p, p, additive);
            ExpectFinite(ribbon, n, "ribbon " + at);
        }
        VolumeRows rows;
        BarRange range(source);
        e.ComputeVolumeByPrice(range, rows, p, 1.0, 90.0, p);
        EXPECT_LE(rows.size(), std::size_t(kMaxVolumeRows)) << at;
        // Rows are looked up by key, so a small count alone would not prove the keys bounded.
        for (const auto& [k, row] : rows) EXPECT_TRUE(k >= 0 && k < kMaxVolumeRows) << at;

        for (int formula : {0, 1, 2, 3, 4, 5, INT_MIN}) {
            HerdTideOptions o;
            o.formula = formula;
            o.period = p;
            o.blueLightMode = 0;
            o.insideDays = o.higherLower = o.higherHighLowerLow = o.allColorChanges = true;
            o.c = o.d = o.e = p;
            o.reverse = o.confirmation = true;
            o.confirmationBars = p;
            o.atrMultiplier = double(p);
            HerdTideSeries ht;
            // Unlike s, which is built with n slots, these start empty, so the study also has to
            // cope with slots shorter than the bars.
            SignalSlots hs;
            e.ComputeHerdTide(source, ht, o, hs, 1);
            ASSERT_EQ(ht.states.size(), n) << formula << " " << at;
            for (std::int32_t st : ht.states) EXPECT_TRUE(st >= 0 && st <= 2) << formula << " " << at;
            // Rules out NaN but lets an infinite stop pass, since the multiplier itself can be as
            // large as INT_MAX; the test below demands finite stops.
            for (double v : ht.stop) EXPECT_FALSE(std::isnan(v)) << formula << " " << at;
        }

        CandlePatternSettings cs;
        cs.average1Period = cs.average2Period = p;
        cs.average1Type = cs.average2Type = p;
        cs.average1Field = cs.average2Field = p;
        cs.engulfedBody = cs.hammerLargestBody = p;
        Series patterns, a1, a2;
        CandleScanState scan;
        SignalSlots cslots;
        ScanCandlePatterns(e, source, 0.01, cs, patterns, a1, a2, cslots, scan);
        ASSERT_EQ(patterns.size(), n);
        // A NaN fails both comparisons, so this range check covers finiteness too.
        for (double v : patterns) EXPECT_TRUE(v >= -11 && v <= 11) << at;
    }
    // 1e300 is finite as a double but far beyond what a float can hold.
    for (double x : {-5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
        std::vector<ZigZagBar> zz;
        std::vector<ZigZagPoint> points;
        ZigZagState state;
        SignalSlots s;
        e.ComputeZigZag(source, zz, points, x, state, s, 1);
        EXPECT_EQ(zz.size(), n) << x;
        // The swing bar must remain a valid index, 0 to 59, even when the threshold is one that no
        // price move can meet.
        EXPECT_TRUE(state.lastSwingBar >= 0 && state.lastSwingBar < int(n)) << x;
    }
}

// A long period would give the stop a negative acceleration limit, driving it
// away from the price without bound over many bars; held at 0 it stays finite.
TEST(StudyBounds, HerdTideStopStaysFiniteWithALongPeriod) {
    std::vector<BarValues> bars;
    for (int i = 0; i < 12000; ++i) {
        const float c = 100.0f + float(i) * 0.01f;  // a steady rise: the stop never reverses
        // High minus low is 1 while the close gains 0.01 a bar, so the true range stays near 1 and
        // any runaway stop comes from the study, not the prices.
        bars.push_back(BarValues{0, c, c + 0.5f, c - 0.5f, c, 0, 0});
    }
    const VectorBarSource source(std::move(bars));
    IndicatorEngine e;
    HerdTideOptions o;
    o.period = 500;
    HerdTideSeries ht;
    SignalSlots s;
    e.ComputeHerdTide(source, ht, o, s, 1);
    // Compared with the source's count because bars has been moved from.
    ASSERT_EQ(ht.stop.size(), source.Count());
    for (std::size_t i = 0; i < ht.stop.size(); ++i) ASSERT_TRUE(std::isfinite(ht.stop[i])) << i;
}

}  // namespace
}  // namespace orva::indicators
