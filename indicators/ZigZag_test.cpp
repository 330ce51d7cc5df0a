// Zig-zag: legs, swing points, targets and signals on bars worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "indicators/IndicatorEngine.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

using test::Closes;
using test::HighLowClose;

struct ZigZagResult {
    std::vector<ZigZagBar> bars;
    std::vector<ZigZagPoint> points;
    ZigZagState state;
    SignalSlots signals;
};

ZigZagResult ZigZagRun(const BarSource& bars, double percent, int signalsSwitch = 1) {
    ZigZagResult r;
    IndicatorEngine e;
    e.ComputeZigZag(bars, r.bars, r.points, percent, r.state, r.signals, signalsSwitch);
    return r;
}

int SignalAt(const ZigZagResult& r, std::size_t i) {
    return i < r.signals.size() ? r.signals[i].Test(signal_bit::kZigZag, kOverlaySignalLine, kOverlaySignalKind) : 0;
}

// x = 5:
//   bar 0: close 90
//   bar 1: close 100 (high 100): +10 % against the close -> upward leg, extreme 100, target 95, buy
//   bar 2: low 95.3: (100 - 95.3) / 95.3 = 4.93 % -> no reversal, mark 0
//   bar 3: low 95: (100 - 95) / 95 = 5.26 % -> reversal: swing high at bar 1, extreme 95, target 99.75, sell
//   bar 4: low 94 extends the downward leg (target 98.7)
//   bar 5: low 94 again: an equal extreme extends too, the mark moves to bar 5
//   bar 6: high 99: (99 - 94) / 99 = 5.05 % -> swing low at bar 5, upward from 99 (target 94.05), buy
TEST(ZigZag, HandWorkedLegs) {
    const VectorBarSource bars =
        HighLowClose({{90, 90, 90}, {100, 99, 100}, {99, 95.3, 96}, {98, 95, 95}, {96, 94, 95}, {95, 94, 94.5},
                      {99, 96, 98}});
    const ZigZagResult r = ZigZagRun(bars, 5.0);
    struct Want {
        double mark, extreme, target;
        int upward, signal;
    } want[] = {
        {0, 0, 0, 0, 0},        {1, 100, 95, 1, +1},    {0, 100, 95, 1, 0},       {3, 95, 99.75, 0, -1},
        {4, 94, 98.7, 0, 0},    {5, 94, 98.7, 0, 0},    {6, 99, 94.05, 1, +1},
    };
    ASSERT_EQ(r.bars.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(r.bars[i].swingMark, want[i].mark) << "bar " << i;
        EXPECT_NEAR(r.bars[i].extreme, want[i].extreme, 1e-5) << "bar " << i;
        EXPECT_NEAR(r.bars[i].target, want[i].target, 1e-5) << "bar " << i;
        EXPECT_EQ(r.bars[i].upward, want[i].upward) << "bar " << i;
        EXPECT_EQ(SignalAt(r, i), want[i].signal) << "bar " << i;
    }
    EXPECT_EQ(r.points, (std::vector<ZigZagPoint>{{0, 0}, {1, 1}, {5, 0}}));
    EXPECT_EQ(r.state.lastSwingBar, 6);

    // Signals off: the same legs, no bits.
    const ZigZagResult quiet = ZigZagRun(bars, 5.0, 0);
    EXPECT_EQ(quiet.bars, r.bars);
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(SignalAt(quiet, i), 0) << i;
}

TEST(ZigZag, NoLegFound) {
    struct Case {
        std::string name;
        VectorBarSource bars;
        double percent;
    } cases[] = {
        {"single bar", Closes({50}), 5},
        {"within the percentage", Closes({100, 104, 96, 100.5}), 5},
        {"equal closes with x = 0", Closes({10, 10, 10}), 0},
        {"zero over zero is no move", Closes({0, 0, 0}), 0},
    };
    for (const Case& c : cases) {
        const ZigZagResult r = ZigZagRun(c.bars, c.percent);
        EXPECT_TRUE(r.points.empty()) << c.name;
        ASSERT_EQ(r.bars.size(), c.bars.Count()) << c.name;
        for (std::size_t i = 0; i < r.bars.size(); ++i) {
            EXPECT_EQ(r.bars[i], ZigZagBar{}) << c.name << " bar " << i;
            EXPECT_EQ(SignalAt(r, i), 0) << c.name << " bar " << i;
        }
    }
    const ZigZagResult none = ZigZagRun(Closes({}), 5);
    EXPECT_TRUE(none.bars.empty());
    EXPECT_TRUE(none.points.empty());
}

TEST(ZigZag, FirstLegDownwardAndZeroPrices) {
    // A downward first leg still starts from a swing low at bar 0.
    const ZigZagResult down = ZigZagRun(HighLowClose({{100, 100, 100}, {91, 89, 90}, {92, 88, 88}}), 5);
    EXPECT_EQ(down.points, (std::vector<ZigZagPoint>{{0, 0}}));
    EXPECT_EQ(down.bars[1].swingMark, 1.0);
    EXPECT_EQ(down.bars[1].extreme, 89.0);
    EXPECT_NEAR(down.bars[1].target, 93.45, 1e-12);
    EXPECT_EQ(down.bars[1].upward, 0);
    EXPECT_EQ(SignalAt(down, 1), -1);
    EXPECT_EQ(down.bars[2].swingMark, 2.0);
    EXPECT_EQ(down.bars[2].extreme, 88.0);

    // A close of 0 makes the change infinite: a move beyond any percentage.
    const ZigZagResult zero = ZigZagRun(Closes({10, 0, 0}), 50);
    ASSERT_EQ(zero.bars.size(), 3u);
    EXPECT_EQ(zero.bars[1].swingMark, 1.0);
    EXPECT_EQ(zero.bars[1].upward, 0);
    EXPECT_EQ(SignalAt(zero, 1), -1);

    // An upward leg meeting a low of 0 reverses.
    const ZigZagResult crash = ZigZagRun(HighLowClose({{10, 10, 10}, {30, 30, 30}, {15, 0, 5}}), 50);
    EXPECT_EQ(crash.bars[2].upward, 0);
    EXPECT_EQ(SignalAt(crash, 2), -1);
    EXPECT_EQ(crash.points, (std::vector<ZigZagPoint>{{0, 0}, {1, 1}}));
}

TEST(ZigZag, SignalsAlternateAndRecomputingWithdrawsThem) {
    const VectorBarSource bars(test::RandomBars(200));
    ZigZagResult r = ZigZagRun(bars, 2.0);
    int last = 0, count = 0;
    for (std::size_t i = 0; i < r.bars.size(); ++i) {
        const int s = SignalAt(r, i);
        if (s == 0) continue;
        EXPECT_NE(s, last) << "bar " << i;
        last = s;
        ++count;
    }
    EXPECT_GT(count, 3);
    EXPECT_EQ(r.points.size(), std::size_t(count));  // bar 0, then one point per reversal
    // A negative percentage is held at 0: every change counts.
    const ZigZagResult negative = ZigZagRun(bars, -3.0);
    const ZigZagResult zeroPercent = ZigZagRun(bars, 0.0);
    EXPECT_EQ(negative.bars, zeroPercent.bars);
    // Recomputing with a larger percentage on the same slots (the series
    // emptied, as the chart does on a settings change) clears the old signals.
    IndicatorEngine e;
    r.bars.clear();
    e.ComputeZigZag(bars, r.bars, r.points, 1000.0, r.state, r.signals, 1);
    for (std::size_t i = 0; i < r.bars.size(); ++i) EXPECT_EQ(SignalAt(r, i), 0) << i;
}

}  // namespace
}  // namespace orva::indicators
