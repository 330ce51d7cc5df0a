// The engine frame: price selectors, the bar-source rules, the recompute start,
// the id table and the bounding of parameters from outside.
#include "indicators/IndicatorEngine.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "indicators/EngineSupport.h"
#include "indicators/IndicatorIds.h"
#include "indicators/RoutineTable.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

// One bar with four different prices, so a selector that reads the wrong raw price shows up in the
// result. The volume has a fraction on purpose: 12345.9 has to come back as 12345.
VectorBarSource OneBar() {
    return VectorBarSource({BarValues{20240102, 10.0f, 12.0f, 9.0f, 11.0f, 12345.9f, 500.0f}});
}

TEST(PriceSelectors, PriceFieldTable) {
    IndicatorEngine e;
    const VectorBarSource bars = OneBar();
    // Worked values for the bar above: field 4 is 42 / 4 = 10.5, field 5 is 21 / 2 = 10.5 and
    // field 7 is 32 / 3. The selectors 10 and -1 have no price of their own and fall back to the
    // open, 10. Fields 8 and 9 both give the volume cut to a whole number.
    struct Case {
        int field;
        double want;
    } cases[] = {
        {0, 10.0}, {1, 12.0}, {2, 9.0}, {3, 11.0}, {4, (10.0 + 12 + 9 + 11) / 4}, {5, (12.0 + 9) / 2},
        {6, 10.0}, {7, (12.0 + 9 + 11) / 3}, {8, 12345.0}, {9, 12345.0}, {10, 10.0}, {-1, 10.0},
    };
    // The comparison allows a few units in the last place, because 32 / 3 has no exact double.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(e.PriceFieldOf(bars, 0, c.field), c.want) << "field " << c.field;
}

TEST(PriceSelectors, ModeTakesTheCloseWhenOpenAndCloseAreEqualOrCloseIsLower) {
    IndicatorEngine e;
    // The first bar closes at 9 under its open of 10 and gives 9. The second opens and closes at
    // 10 and gives 10. All prices are exact in float and double, so plain equality is enough.
    VectorBarSource bars({BarValues{1, 10.0f, 12.0f, 8.0f, 9.0f, 0, 0}, BarValues{2, 10.0f, 12.0f, 8.0f, 10.0f, 0, 0}});
    EXPECT_EQ(e.PriceFieldOf(bars, 0, price_field::kMode), 9.0);
    EXPECT_EQ(e.PriceFieldOf(bars, 1, price_field::kMode), 10.0);
}

TEST(PriceSelectors, CloseOnlyReadsTheCloseForHighAndLow) {
    IndicatorEngine e;
    // Switches the engine to close-only reading. The switch belongs to the engine and not to the
    // bars, so it holds for each read below until the next Bind.
    e.Bind(true);
    const VectorBarSource bars = OneBar();
    const Ohlc o = e.OhlcOf(bars, 0);
    EXPECT_EQ(o.open, 10.0);
    EXPECT_EQ(o.high, 11.0);
    EXPECT_EQ(o.low, 11.0);
    EXPECT_EQ(o.close, 11.0);
    // The median is built from the replaced high and low, so it is (11 + 11) / 2 = 11 and not the
    // 10.5 that the bar's real high and low give.
    EXPECT_EQ(e.PriceFieldOf(bars, 0, price_field::kMedian), 11.0);

    // A true range on spread bars is the distance between consecutive closes.
    VectorBarSource spread = test::HighLowClose({{5, -3, 1.5}, {9, -9, -2.0}, {4, 0, 0.5}});
    // With high and low both read as the close, the bar's own spread is 0 and the step between
    // closes remains: from 1.5 to -2.0 is 3.5, and from -2.0 to 0.5 is 2.5.
    EXPECT_EQ(e.TrueRange(spread, 1), 3.5);
    EXPECT_EQ(e.TrueRange(spread, 2), 2.5);
    e.Bind(false);
    // With the real high and low back, the spread 9 - (-9) = 18 wins over the distances to the
    // previous close of 1.5, which are 7.5 and 10.5.
    EXPECT_EQ(e.TrueRange(spread, 1), 18.0);
}

// The averages and bands choose their price field once per call; every bar
// must still read the field (and the engine's state) a single bar reads.
TEST(PriceSelectors, AveragesAndBandsReadTheChosenFieldOfEveryBar) {
    // The bars cover the three relations of open and close: close above open on the first and
    // last, below on the second, equal on the third. Two volumes have a fraction and one is 0, so
    // the volume fields are exercised as well.
    const VectorBarSource bars({BarValues{20240102, 10.0f, 12.0f, 9.0f, 11.0f, 12345.9f, 500.0f},
                                BarValues{20240103, 11.5f, 13.25f, 10.5f, 10.75f, 800.0f, 510.0f},
                                BarValues{20240104, 10.0f, 10.5f, 8.0f, 10.0f, 0.0f, 520.0f},
                                BarValues{20240105, 9.0f, 14.0f, 7.5f, 13.5f, 99.5f, 530.0f}});
    // In these initialisers the second member turns on close-only reading and the fourth the
    // alternate masks. Keep them in step with the member order of the engine's State.
    struct State {
        const char* name;
        IndicatorEngine::State state;
    } states[] = {{"plain", {}}, {"close only", {0, true, false, false}}, {"alternate masks", {0, false, false, true}}};
    for (const State& st : states) {
        const IndicatorEngine e(st.state);
        for (int field : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
            Series average;
            // A simple average over one bar is that bar's own price, so the result can be compared
            // exactly with a single read of the same field.
            e.ComputeMovingAverage(bars, average, 1, ma_type::kSimple, field);
            GroupSeries<3> bands;
            e.ComputeBollingerBands(bars, bands, {.period = 1, .averageType = ma_type::kSimple, .price = field, .deviationsTimes100 = 200});
            // Stops the test on a wrong size, because the loop below indexes the series up to the
            // bar count.
            ASSERT_EQ(average.size(), bars.Count());
            for (std::size_t i = 0; i < bars.Count(); ++i) {
                const BarValues b = bars.At(i);
                EXPECT_EQ(average[i], e.PriceFieldOf(b, field)) << st.name << ", field " << field << ", bar " << i;
                // The bands understand fewer selectors than the average does: 1, 2 and 3 pick
                // high, low and close, and any other value, the averaged fields 4 to 7 included,
                // reads the open. Going through the engine's accessors applies the close-only and
                // mask states to the expected value too.
                const double selected = field == 1 ? e.High(b) : field == 2 ? e.Low(b) : field == 3 ? e.Close(b) : e.Open(b);
                if (i >= 1)  // the one-bar band's middle leaves bar 0 out of its first window
                    EXPECT_EQ(bands[i][bollinger::kMiddle], selected) << st.name << ", price " << field << ", bar " << i;
            }
        }
    }
}

TEST(PriceSelectors, AlternateMasksReadZero) {
    // The state is handed to the constructor here, as Bind takes just the close-only choice and
    // clears the masks, which the second half of this test shows.
    IndicatorEngine e(IndicatorEngine::State{0, false, false, true});
    const VectorBarSource bars = OneBar();
    const Ohlc o = e.OhlcOf(bars, 0);
    EXPECT_EQ(o.open + o.high + o.low + o.close, 0.0);
    e.Bind(false);  // binding bars resets the flags
    EXPECT_EQ(e.CloseOf(bars, 0), 11.0);
    EXPECT_FALSE(e.GetState().alternateMasks);
}

TEST(BarSourceRules, VolumeComesFromTheNextRecordAsAWholeNumber) {
    // The volume and open interest of bar i are stored in record i + 1. Bar 0 therefore gives the
    // 12345.9 of the second record, cut to 12345, and its own record's 7 is not used.
    VectorBarSource bars({BarValues{1, 1, 1, 1, 1, 7.0f, 70.0f}, BarValues{2, 1, 1, 1, 1, 12345.9f, 80.0f},
                          BarValues{3, 1, 1, 1, 1, -0.5f, 90.0f}});
    EXPECT_EQ(NextRecordVolume(bars, 0, 3), 12345);
    EXPECT_EQ(NextRecordVolume(bars, 1, 3), 0);  // -0.5 truncates to 0
    EXPECT_EQ(NextRecordVolume(bars, 2, 3), 0);  // the last bar
    EXPECT_EQ(NextRecordVolume(bars, 0, 1), 0);  // bounded by the count
    // A count larger than the source does no harm for bar 0, whose next record exists: the result
    // is the same as with the true count of 3.
    EXPECT_EQ(NextRecordVolume(bars, 0, 99), 12345);
    // Open interest follows the same shift by one record, so bar 0 gives 80 and the last bar,
    // which has no next record, gives 0.
    EXPECT_EQ(NextRecordOpenInterest(bars, 0, 3), 80.0);
    EXPECT_EQ(NextRecordOpenInterest(bars, 2, 3), 0.0);

    // Converting a NaN or an out-of-range float to an integer is undefined in C++, so these inputs
    // need results of their own: NaN becomes 0, and large values stop at the limits of a signed
    // 32-bit integer.
    EXPECT_EQ(VolumeAsWhole(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(VolumeAsWhole(1e30f), 2147483647);
    EXPECT_EQ(VolumeAsWhole(-1e30f), -2147483648LL);
}

TEST(BarSourceRules, BarRangeCursorBoundsItsReads) {
    VectorBarSource bars({BarValues{1, 1, 2, 0.5f, 1.5f, 10, 0}, BarValues{2, 1, 2, 0.5f, 1.75f, 20, 0},
                          BarValues{3, 1, 2, 0.5f, 1.25f, 30, 0}});
    // The range exposes the first two of three records. Its count limits the volume lookup too,
    // since that reads one record ahead.
    BarRange range(bars, 2);
    IndicatorEngine e;
    EXPECT_EQ(e.CloseOf(range, 1), 1.75);
    // Reading the close of bar 1 has left the cursor on that bar: a read through the range moves
    // its position, so the range carries state between calls.
    EXPECT_EQ(range.Cursor(), 1u);
    EXPECT_EQ(range.At(0).Volume(), 20);
    EXPECT_EQ(range.At(1).Volume(), 0);  // record 2 lies outside the range's count
    // Index 3 lies past both the range's two bars and the source's three, and is answered with an
    // exception instead of a read.
    EXPECT_THROW(e.CloseOf(range, 3), std::out_of_range);
    // A requested count above the source's size is cut down to that size, here from 99 to 3.
    EXPECT_EQ(BarRange(bars, 99).Count(), 3u);
}

TEST(RecomputeStart, AShortSeriesIsCompletedFromItsLastElement) {
    IndicatorEngine e;
    const VectorBarSource bars = test::Closes({1, 2, 4, 8, 16});
    SignalSlots slots;
    // Four stored elements for five bars: the work restarts at index 3, the last stored one, and
    // replaces 999 with (8 - 4) / 4 * 100 = 100. Index 4 is then added as (16 - 8) / 8 * 100 =
    // 100. Index 2 would also be 100 if it were computed, so the -1 that stays there proves it was
    // left alone.
    Series out = {-1.0, -1.0, -1.0, 999.0};  // one shorter than the bars
    e.ComputeROC(bars, out, {.period = 1, .buyLevel = 0, .sellLevel = 0, .signal = {.signalsSwitch = 0}}, slots);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[2], -1.0);  // elements before the last stored one are kept
    EXPECT_EQ(out[3], 100.0);
    EXPECT_EQ(out[4], 100.0);
    EXPECT_TRUE(slots.empty());  // signals off: the rate of change does not touch the slots
}

TEST(RecomputeStart, ASeriesLongerThanTheBarsIsCutWithoutRecomputing) {
    IndicatorEngine e;
    const VectorBarSource bars = test::Closes({1, 2, 4});
    SignalSlots slots;
    // Five elements for three bars: the series is cut to three and no element is computed, not
    // even the last. A recomputed index 2 would be (4 - 2) / 2 * 100 = 100 instead of -3.
    Series out = {-1.0, -2.0, -3.0, -4.0, -5.0};
    e.ComputeROC(bars, out, {.period = 1, .buyLevel = 0, .sellLevel = 0, .signal = {.signalsSwitch = 0}}, slots);
    EXPECT_EQ(out, (Series{-1.0, -2.0, -3.0}));
}

TEST(IndicatorIds, LinesAndIdsWithoutALine) {
    for (int id : {5, 11, 15, 26, 29, 30, 31, 42, 67, 73, 74, 75, 76, 77, 78, 88, 98, 132, 133, -1})
        EXPECT_FALSE(FindIndicatorLine(id).has_value()) << id;
    // The order of ids says nothing about the order of elements: 44 is MACD element 0 while 43 is
    // element 1, and 116 belongs to the same study as element 7. An id therefore has to go through
    // the table.
    struct Case {
        int id;
        std::string_view study;
        int element;
    } cases[] = {{44, "MACD", 0}, {43, "MACD", 1}, {116, "MACD", 7}, {6, "DMI", 0}, {49, "DMI", 1},
                 {47, "DMI", 2},  {48, "DMI", 3},  {71, "WilliamsAD", 1}, {72, "ParabolicSAR", 0},
                 {36, "Ichimoku", 0}, {127, "Ichimoku", 4}, {65, "DailyPivots", 5}, {113, "RibbonPanel", 7}};
    for (const Case& c : cases) {
        auto line = FindIndicatorLine(c.id);
        // Stops before the dereferences below, which are undefined on an empty optional.
        ASSERT_TRUE(line.has_value()) << c.id;
        EXPECT_EQ(line->study, c.study) << c.id;
        EXPECT_EQ(line->element, c.element) << c.id;
    }
    std::set<int> seen;
    for (const IndicatorLine& l : IndicatorLines()) {
        // The set's insert reports false for a value it already holds, which is how a duplicate id
        // is found.
        EXPECT_TRUE(seen.insert(l.id).second) << "id listed twice: " << l.id;
        EXPECT_GE(l.id, 0);
        EXPECT_LE(l.id, kLastIndicatorId);
    }
}

TEST(IndicatorIds, EveryLineOfAnEngineRoutineFitsItsOutputGroup) {
    const VectorBarSource bars(test::RandomBars(3));
    IndicatorEngine e;
    for (const IndicatorLine& l : IndicatorLines()) {
        const RoutineEntry* r = FindRoutine(l.study);
        if (!r) continue;  // computed outside this engine's present routines
        auto run = r->make();
        SignalSlots slots(3);
        run->Compute(e, bars, slots);
        // The group size comes from the routine's own run, so narrowing an output group breaks
        // this check for table lines that point past it. A negative element fails as well, since
        // the cast turns it into a huge number.
        EXPECT_LT(static_cast<std::size_t>(l.element), run->Elements()) << "id " << l.id;
    }
}

// Periods and offsets arrive from settings and files: whatever their value,
// every routine gives a series of one group per bar and never reads outside
// the bars (the sanitizers watch the reads).
TEST(ParameterBounds, BadPeriodsAndOffsetsGiveBoundedSeries) {
    const VectorBarSource bars(test::RandomBars(40));
    const VectorBarSource none;
    IndicatorEngine e;
    // Each value strains the arithmetic differently: 0 as a divisor, negatives as lengths or
    // offsets, INT_MIN because it cannot be negated in an int, INT_MAX because adding 1 overflows,
    // and 1000 because it exceeds the 40 bars.
    for (int p : {0, -1, -7, INT_MIN, INT_MAX, 1000}) {
        // Adds the current value to each failure message in this pass, as most checks below do not
        // print it themselves.
        SCOPED_TRACE(p);
        SignalSlots s(40);
        for (int type = -1; type <= 6; ++type) {
            Series ma;
            // The bad value goes in twice, as period and as price field. An unknown field reads
            // the open, so the results can still be required to be finite.
            e.ComputeMovingAverage(bars, ma, p, type, p);
            EXPECT_EQ(ma.size(), 40u);
            for (double v : ma) EXPECT_TRUE(std::isfinite(v)) << type;
            Series avg;
            e.AverageSeries(bars, p, type, ma, avg);
            EXPECT_EQ(avg.size(), 40u);
        }
        // Many calls from here on have no check of their own. They pass by returning without a bad
        // read or a throw, and they write their signals into the same 40 slots, one routine after
        // the other.
        GroupSeries<10> dmi;
        e.ComputeDMI(bars, dmi,
                     {.diPeriod = p, .adxPeriod = p, .adxFilter = true, .levelFilter = true, .confirmation = true,
                      .threshold = static_cast<double>(p)},
                     s);
        Series sar;
        ParabolicSarState st;
        e.ComputeParabolicSAR(bars, sar, {.initialAcceleration = p, .accelerationStep = p, .accelerationLimit = p}, st,
                              s);
        GroupSeries<4> cci;
        e.ComputeCCI(bars, cci, {.period = p, .lineType = 1, .upper = 100, .lower = -100}, s);
        GroupSeries<2> two;
        e.ComputeFastStochastic(bars, two, {.kPeriod = p, .dPeriod = p, .dFormula = p}, s);
        // The output buffers are reused between routines, and a routine keeps the elements already
        // stored before its restart point. Without clearing, the next routine would keep the
        // previous one's values and compute almost nothing.
        two.clear();
        e.ComputeMomentum(bars, two, {.period = p, .averagePeriod = p, .averageShown = true}, s);
        for (const auto& g : two) EXPECT_TRUE(std::isfinite(g[1]));
        Series one;
        e.ComputeWilliamsR(bars, one, {.period = p, .upper = 80, .lower = 20}, s);
        two.clear();
        e.ComputeWilliamsAD(bars, two, p, 0, 0, s, 1);
        BarRange range(bars);
        two.clear();
        e.ComputeChaikinMoneyFlow(range, two, {.period = p}, s);
        EXPECT_EQ(two.size(), 40u);
        GroupSeries<3> three;
        e.ComputeMoneyFlowIndex(range, three, {.period = p, .upper = 75, .lower = 25}, s);
        Series f, sl;
        two.clear();
        e.ComputePVO(bars, two, {.fastPeriod = p, .slowPeriod = p, .signalPeriod = p}, s, f, sl);
        one.clear();
        e.ComputeATR(bars, one, p, 1);
        for (double v : one) EXPECT_TRUE(std::isfinite(v));
        one.clear();
        e.ComputeATRStop(bars, one, {.atrPeriod = p, .factor = 2.0}, s);
        two.clear();
        e.ComputeHistoricVolatility(bars, two,
                                    {.period = p, .upper = 0, .lower = 0, .alternation = true, .direction = true}, s);
        for (const auto& g : two) EXPECT_TRUE(std::isfinite(g[0]));
        GroupSeries<3> all;
        Series a, b, c;
        two.clear();
        e.ComputeGator(bars, two, {.averageType = 2, .priceField = 3, .jawPeriod = p, .teethPeriod = p, .lipsPeriod = p, .jawOffset = p, .teethOffset = p, .lipsOffset = p}, all, a, b, c);
        EXPECT_EQ(two.size(), 40u);
        GroupSeries<5> five;
        e.ComputeIchimoku(bars, five,
                          {.conversionPeriod = p, .basePeriod = p, .spanBPeriod = p, .cloudFilter = true,
                           .laggingFilter = true, .laggingOffset = p, .spanOffset = p},
                          s);
        two.clear();
        e.ComputeCrestLines(bars, two, {.period1 = p, .period2 = p}, s, a, b, c);
        GroupSeries<12> macd;
        e.ComputeMACD(bars, macd,
                      {.fastPeriod = p, .slowPeriod = p, .triggerPeriod = p, .signalLines = 1, .bandsShown = true,
                       .bandPeriod = p},
                      s);
        // All twelve elements of each group are checked, those of the band included, so no
        // division by a bad period may leave a NaN or an infinity in any of them.
        for (const auto& g : macd)
            for (double v : g) EXPECT_TRUE(std::isfinite(v));
        two.clear();
        e.ComputePPO(bars, two, {.fastPeriod = p, .slowPeriod = p, .signalPeriod = p, .price = p}, s, f, sl);
        std::array<Series, 8> work;
        two.clear();
        e.ComputeKST(bars, two,
                     {.averageType = p, .averagePeriods = {p, p, p, p}, .rocPeriods = {p, p, p, p}, .signalPeriod = p},
                     s, work);
        three.clear();
        e.ComputeBollingerBands(bars, three, {.period = p, .averageType = p, .price = p, .deviationsTimes100 = p});
        one.clear();
        e.ComputePercentB(bars, one, {.bands = {.period = p, .averageType = 1, .price = 3, .deviationsTimes100 = 200}}, s, three);
        five.clear();
        e.ComputeKeltner(bars, five, {.multiplier = 2.5, .period = p, .averageType = 1, .bandCalculation = 1, .atrPeriod = p}, one);
        three.clear();
        e.ComputeDonchian(bars, three, p, p);
        five.clear();
        e.ComputeRSI(bars, five, {.period = p, .smoothing = 1, .upper = 70, .lower = 30}, &s);
        one.clear();
        e.ComputeStochasticRSI(
            bars, one, {.stochasticPeriod = p, .rsiPeriod = p, .rsiSmoothing = 2, .upper = 70, .lower = 30}, s, five);
        one.clear();
        e.ComputeROC(bars, one, {.period = p, .buyLevel = 0, .sellLevel = 0}, s);
        EXPECT_EQ(one.size(), 40u);
    }
    // With no bars every routine leaves an empty series.
    for (const RoutineEntry& r : Routines()) {
        auto run = r.make();
        SignalSlots s;
        // Both the bars and the slots are empty, so a routine that touches its first bar or slot
        // before checking the count is caught here.
        run->Compute(e, none, s);
        EXPECT_TRUE(run->Values().empty()) << r.name;
    }
}

/// Another source's bars handed over one at a time, with no array and no
/// price columns: the routines then copy the prices they read.
class OneByOneBarsForEngineTest final : public BarSource {
public:
    explicit OneByOneBarsForEngineTest(const BarSource& bars) : bars_(bars) {}
    std::size_t Count() const override { return bars_.Count(); }
    BarValues At(std::size_t i) const override { return bars_.At(i); }

private:
    // Held by reference and not owned: the wrapped source has to outlive this object. In the test
    // below it does, as it is declared just before the wrapper.
    const BarSource& bars_;
};

// Prices and volumes read in place from a source's columns give the values
// and signals, to the last bit, of ones copied bar by bar, in every reading state of
// the engine (close-only bars read the close for high and low; masked bars
// read 0 everywhere).
TEST(PriceColumnsInPlace, EveryRoutineGivesTheValuesOfCopiedPrices) {
    std::vector<BarValues> odd = test::RandomBars(60, 99);
    // Values on which two code paths can easily part. Comparisons with NaN are false, so the order
    // of operands in a minimum or maximum matters. Negative zero equals zero but has another bit
    // pattern. The volumes test the conversion to whole numbers: NaN, a value above 2147483647,
    // and -7.5, which has to lose its fraction.
    odd[7].high = std::numeric_limits<float>::quiet_NaN();
    odd[12].close = -0.0f;
    odd[13].low = 0.0f;
    odd[30].open = std::numeric_limits<float>::infinity();
    odd[20].volume = std::numeric_limits<float>::quiet_NaN();
    odd[21].volume = 3e9f;  // beyond the whole-number range
    odd[22].volume = -7.5f;
    const struct {
        const char* name;
        std::vector<BarValues> bars;
    } barSets[] = {{"random walk", test::RandomBars(150)}, {"NaN, zeros and an infinity", odd}};
    const struct {
        const char* name;
        IndicatorEngine::State state;
    } states[] = {{"plain", {}}, {"close only", {0, true, false, false}}, {"masked", {0, false, false, true}}};
    for (const auto& set : barSets) {
        const VectorBarSource columns(set.bars);
        const OneByOneBarsForEngineTest copied(columns);
        // Both conditions are needed for the comparison to mean anything: if the two sources both
        // had columns, or both lacked them, the two runs would take the same path and agree
        // trivially.
        ASSERT_NE(columns.Columns(), nullptr);
        ASSERT_EQ(copied.Columns(), nullptr);
        for (const auto& st : states) {
            const IndicatorEngine e(st.state);
            for (const RoutineEntry& r : Routines()) {
                // Two separate runs of the same routine, since each keeps its own output, and a
                // shared one would restart from the other's values.
                auto inPlace = r.make(), fromCopies = r.make();
                SignalSlots inPlaceSignals(set.bars.size()), copiedSignals(set.bars.size());
                inPlace->Compute(e, columns, inPlaceSignals);
                fromCopies->Compute(e, copied, copiedSignals);
                const std::vector<double> got = inPlace->Values(), want = fromCopies->Values();
                // Equal sizes are required before the loop, which uses one index for both vectors.
                ASSERT_EQ(got.size(), want.size()) << r.name << ", " << set.name << ", " << st.name;
                for (std::size_t k = 0; k < got.size(); ++k)
                    if (!test::SameBitsOrNaN(got[k], want[k])) {
                        ADD_FAILURE() << r.name << ", " << set.name << ", " << st.name << ": element " << k
                                      << " in place " << got[k] << ", copied " << want[k];
                        // One differing element often brings many later ones with it, so the first
                        // is reported and the rest are skipped.
                        break;
                    }
                // A routine whose signal bit is 0 has no signals to compare, and the condition
                // then ends the loop at once.
                for (std::size_t i = 0; i < set.bars.size() && r.signalBit != 0; ++i) {
                    const SignalFlags& g = inPlaceSignals[i];
                    const SignalFlags& w = copiedSignals[i];
                    // Only the routine's own bit, in its own line and kind, is compared, on the
                    // buy side and the sell side.
                    EXPECT_TRUE((g.BuyBits(r.signalLine, r.signalKind) & r.signalBit) ==
                                    (w.BuyBits(r.signalLine, r.signalKind) & r.signalBit) &&
                                (g.SellBits(r.signalLine, r.signalKind) & r.signalBit) ==
                                    (w.SellBits(r.signalLine, r.signalKind) & r.signalBit))
                        << r.name << ", " << set.name << ", " << st.name << ": signal at bar " << i;
                }
            }
        }
    }
}

struct VerdictRunCase {
    std::string name;
    std::size_t slotsBefore;  // slots the table holds before the run
    std::size_t first, count;  // the run covers bars first to count - 1
    int every;                 // a verdict on every `every`-th bar (0: none)
};

TEST(SignalVerdicts, ARunOfVerdictsUpdatesTheSlotsAsEachBarDoes) {
    // A routine keeps its verdicts while its loop runs and hands them over
    // afterwards: the slots must end as updating each bar in turn leaves
    // them, with earlier bits of the study cleared, other studies' bits and
    // other slots untouched, and slots added for verdicts past the end.
    const std::vector<VerdictRunCase> cases = {
        {"the slots cover the run", 40, 5, 40, 3},
        {"the slots end inside the run", 20, 5, 40, 4},
        {"the slots end before the run", 3, 5, 40, 5},
        {"no verdict at all", 40, 0, 40, 0},
        {"a verdict on every bar", 10, 2, 30, 1},
        {"an empty run", 10, 10, 10, 1},
    };
    // The run under test writes the first bit. The second stands for another study that shares the
    // same slot and has to survive.
    constexpr std::uint32_t kMask = signal_bit::kRSI, kOther = signal_bit::kCCI;
    for (const VerdictRunCase& c : cases) {
        SignalSlots byBar(c.slotsBefore), byRun(c.slotsBefore);
        // Both tables start with identical contents, so a difference at the end can come only from
        // the two ways of updating. Slot 0, for example, gets all three marks, slot 6 the first
        // two and slot 5 just the last.
        for (SignalSlots* s : {&byBar, &byRun})
            for (std::size_t i = 0; i < c.slotsBefore; ++i) {
                if (i % 2 == 0) (*s)[i].SetBuy(kMask, 0, 0);  // to be cleared by the run's bars
                if (i % 3 == 0) (*s)[i].SetSell(kOther, 0, 0);
                if (i % 5 == 0) (*s)[i].SetSell(kMask, 10, 4);  // another slot
            }
        // The second argument is the end bar and not a length: 5 and 40 cover 35 bars. Entry 0
        // belongs to bar 5, which is why the writes below subtract the first bar.
        detail::VerdictRun run(c.first, c.count);
        for (std::size_t i = c.first; i < c.count; ++i) {
            // The test for a positive step comes first, so a step of 0 does not reach the
            // remainder. With a step of 3 from bar 5, bar 6 is a buy, bar 9 a sell, bar 12 a buy,
            // and the bars between have no verdict. These are stored too, since such a bar still
            // has to clear an earlier bit.
            const int verdict = c.every > 0 && i % static_cast<std::size_t>(c.every) == 0
                                    ? (i % 2 == 0 ? detail::kBuy : detail::kSell)
                                    : detail::kNone;
            run.Data()[i - c.first] = verdict;
            detail::UpdateSignal(byBar, i, kMask, 0, 0, verdict);
        }
        // Applied once, after the whole run is filled. For the empty run there are no entries, and
        // the table has to stay as it was.
        run.Apply(byRun, kMask, 0, 0);
        // Checks growth on its own: with 3 slots and a step of 5, the first verdict, on bar 5,
        // already lies past the end, and both ways have to arrive at the same size.
        EXPECT_EQ(byRun.size(), byBar.size()) << c.name;
        EXPECT_TRUE(byRun == byBar) << c.name;
        // Finds the first bar that differs so the failure can be read. The shorter size bounds the
        // loop, because the size check above does not stop the test.
        for (std::size_t i = 0; i < std::min(byRun.size(), byBar.size()); ++i)
            if (byRun[i].BuyBits(0, 0) != byBar[i].BuyBits(0, 0) || byRun[i].SellBits(0, 0) != byBar[i].SellBits(0, 0)) {
                ADD_FAILURE() << c.name << ", bar " << i << ": buy " << byRun[i].BuyBits(0, 0) << " sell "
                              << byRun[i].SellBits(0, 0) << ", each bar in turn gives buy " << byBar[i].BuyBits(0, 0)
                              << " sell " << byBar[i].SellBits(0, 0);
                break;
            }
    }
}

}  // namespace
}  // namespace orva::indicators
