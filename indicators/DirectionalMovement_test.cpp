// Directional movement and Parabolic SAR: vectors worked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "indicators/DirectionalMovement.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/ProcessorFeatures.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

using test::HighLowClose;
using test::SameBitsOrNaN;

using test::SignalAt;

// Three bars worked by hand with DI period 2 and ADX period 2:
//   bar 1: TR 3, +DM 2 -> smoothed TR 4, smoothed +DM 2: +DI 0.5, -DI 0, DX 1, ADX 0
//   bar 2: TR 4, -DM 2 -> smoothed TR 6, smoothed +DM 1, smoothed -DM 2:
//          +DI 1/6, -DI 2/6, DX 1/3, ADX (1 x 0 + 1/3) / 2 = 1/6
// +DI crosses above -DI at bar 1 and below it at bar 2.
TEST(DMI, HandWorkedBars) {
    const VectorBarSource bars = HighLowClose({{10, 8, 9}, {12, 9, 11}, {11, 7, 8}});
    IndicatorEngine e;
    GroupSeries<10> out;
    SignalSlots s;
    e.ComputeDMI(bars, out, {.diPeriod = 2, .adxPeriod = 2}, s);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0][dmi::kTrueRange], 2.0);
    EXPECT_EQ(out[0][dmi::kSmoothedTrueRange], 2.0);
    EXPECT_EQ(out[0][dmi::kDX], 0.0);
    EXPECT_DOUBLE_EQ(out[1][dmi::kSmoothedTrueRange], 4.0);
    EXPECT_DOUBLE_EQ(out[1][dmi::kPlusDI], 0.5);
    EXPECT_DOUBLE_EQ(out[1][dmi::kDX], 1.0);
    EXPECT_EQ(out[1][dmi::kADX], 0.0);
    EXPECT_DOUBLE_EQ(out[2][dmi::kSmoothedTrueRange], 6.0);
    EXPECT_DOUBLE_EQ(out[2][dmi::kPlusDI], 1.0 / 6);
    EXPECT_DOUBLE_EQ(out[2][dmi::kMinusDI], 2.0 / 6);
    EXPECT_DOUBLE_EQ(out[2][dmi::kDX], 1.0 / 3);
    EXPECT_DOUBLE_EQ(out[2][dmi::kADX], 1.0 / 6);
    EXPECT_EQ(SignalAt(s, 1, signal_bit::kDMI), 1);
    EXPECT_EQ(SignalAt(s, 2, signal_bit::kDMI), -1);

    // With the ADX filter and threshold 40 both crossings are dropped (ADX 0, 1/6).
    GroupSeries<10> filtered;
    SignalSlots fs;
    e.ComputeDMI(bars, filtered, {.diPeriod = 2, .adxPeriod = 2, .adxFilter = true}, fs);
    EXPECT_EQ(SignalAt(fs, 1, signal_bit::kDMI), 0);
    EXPECT_EQ(SignalAt(fs, 2, signal_bit::kDMI), 0);
    // Period 0 is held at 1 and the ADX period 1 makes ADX equal DX from bar 2.
    GroupSeries<10> one;
    e.ComputeDMI(bars, one, {.diPeriod = 0, .adxPeriod = 1, .signal = {.signalsSwitch = 0}}, s);
    EXPECT_EQ(one[1][dmi::kADX], 0.0);
    EXPECT_EQ(one[2][dmi::kADX], one[2][dmi::kDX]);
}

TEST(DMI, FlatBarsGiveZeroesAndNoSignals) {
    const VectorBarSource bars = HighLowClose({{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}});
    IndicatorEngine e;
    GroupSeries<10> out;
    SignalSlots s;
    e.ComputeDMI(bars, out, {.diPeriod = 14, .adxPeriod = 8}, s);
    for (std::size_t i = 1; i < out.size(); ++i)
        for (double v : out[i]) EXPECT_EQ(v, 0.0) << i;
    for (const SignalFlags& f : s) EXPECT_EQ(f.AllBits(), 0u);
}

// A buy crossing at bar 1 (high 12); bar 2's high 11.5 does not confirm it;
// bar 3's high 12.5 does.
TEST(DMI, ConfirmationWaitsForAHighAboveTheCrossingBar) {
    const VectorBarSource bars = HighLowClose({{10, 8, 9}, {12, 9, 11}, {11.5, 10, 11}, {12.5, 10.5, 12}});
    IndicatorEngine e;
    GroupSeries<10> out;
    SignalSlots s;
    e.ComputeDMI(bars, out, {.diPeriod = 2, .adxPeriod = 2, .confirmation = true}, s);
    EXPECT_EQ(SignalAt(s, 1, signal_bit::kDMI), 0);
    EXPECT_EQ(SignalAt(s, 2, signal_bit::kDMI), 0);
    EXPECT_EQ(SignalAt(s, 3, signal_bit::kDMI), 1);

    // Resuming at bar 3 after a call over three bars finds the pending buy.
    GroupSeries<10> part;
    SignalSlots ps;
    const DmiOptions confirmed{.diPeriod = 2, .adxPeriod = 2, .confirmation = true};
    e.ComputeDMI(VectorBarSource(std::vector<BarValues>(bars.Bars().begin(), bars.Bars().begin() + 3)), part,
                 confirmed, ps);
    e.ComputeDMI(bars, part, confirmed, ps);
    EXPECT_EQ(SignalAt(ps, 3, signal_bit::kDMI), 1);
}

// What the bit-for-bit tables below share.

/// bars after edit(bars).
template <class Edit>
std::vector<BarValues> Edited(std::vector<BarValues> bars, Edit edit) {
    edit(bars);
    return bars;
}

/// One row of a table: the bars, the options, and the bars each call of the
/// routine sees (a series continued call by call), the last all of them.
template <class Options>
struct CalledCase {
    std::string name;
    std::vector<BarValues> bars;
    Options options;
    std::vector<std::size_t> calls;
};

/// The first n bars as a source of their own.
VectorBarSource FirstBars(const std::vector<BarValues>& bars, std::size_t n) {
    return VectorBarSource({bars.begin(), bars.begin() + std::ptrdiff_t(n)});
}

/// Whether the verdicts hold a buy and a sell.
bool BothWays(const std::vector<int>& verdicts) {
    return std::count(verdicts.begin(), verdicts.end(), 1) > 0 && std::count(verdicts.begin(), verdicts.end(), -1) > 0;
}

/// Stale flags in slots of n bars from bar `from` on: the study's own, a buy
/// at even bars and a sell at odd ones, and another study's sell at every
/// third bar.
SignalSlots StaleSlots(std::size_t n, std::size_t from, std::uint32_t own, std::uint32_t other, int line, int kind) {
    SignalSlots s(n);
    for (std::size_t i = from; i < n; ++i) {
        (i % 2 == 0 ? s[i].SetBuy(own, line, kind) : s[i].SetSell(own, line, kind));
        if (i % 3 == 0) s[i].SetSell(other, line, kind);
    }
    return s;
}

/// A bar as a failure names it.
std::string BarText(const std::string& name, std::size_t i, const BarValues& b) {
    return name + ", bar " + std::to_string(i) + " (high " + std::to_string(b.high) + ", low " +
           std::to_string(b.low) + ", close " + std::to_string(b.close) + ")";
}

// The directional movement of every bar worked plainly, one bar after the
// other, straight from its rules: the values and each bar's verdict.
struct PlainDmi {
    GroupSeries<10> values;
    std::vector<int> verdicts;  // +1 buy, -1 sell, 0 none; bar 0 none
};

PlainDmi PlainDmiOf(const std::vector<BarValues>& bars, const DmiOptions& o) {
    const double N = std::max(o.diPeriod, 1), Q = std::max(o.adxPeriod, 1);
    PlainDmi r;
    r.values.assign(bars.size(), {});
    r.verdicts.assign(bars.size(), 0);
    if (bars.empty()) return r;
    r.values[0][dmi::kTrueRange] = r.values[0][dmi::kSmoothedTrueRange] = double(bars[0].high) - double(bars[0].low);
    int pending = 0;
    double reference = 0.0;
    for (std::size_t i = 1; i < bars.size(); ++i) {
        const double h = bars[i].high, l = bars[i].low;
        const double ph = bars[i - 1].high, pl = bars[i - 1].low, pc = bars[i - 1].close;
        const auto& p = r.values[i - 1];
        auto& v = r.values[i];
        v[dmi::kTrueRange] = std::max({std::fabs(h - l), std::fabs(h - pc), std::fabs(l - pc)});
        double up = h - ph, down = pl - l;
        if (!(up > 0.0)) up = 0.0;
        if (!(down > 0.0)) down = 0.0;
        v[dmi::kPlusDM] = up > down ? up : 0.0;
        v[dmi::kMinusDM] = down > up ? down : 0.0;
        v[dmi::kSmoothedTrueRange] = p[dmi::kSmoothedTrueRange] - p[dmi::kSmoothedTrueRange] / N + v[dmi::kTrueRange];
        v[dmi::kSmoothedPlusDM] = p[dmi::kSmoothedPlusDM] - p[dmi::kSmoothedPlusDM] / N + v[dmi::kPlusDM];
        v[dmi::kSmoothedMinusDM] = p[dmi::kSmoothedMinusDM] - p[dmi::kSmoothedMinusDM] / N + v[dmi::kMinusDM];
        if (v[dmi::kSmoothedTrueRange] > 0.0) {
            v[dmi::kPlusDI] = v[dmi::kSmoothedPlusDM] / v[dmi::kSmoothedTrueRange];
            v[dmi::kMinusDI] = v[dmi::kSmoothedMinusDM] / v[dmi::kSmoothedTrueRange];
        }
        const double plus = v[dmi::kPlusDI], minus = v[dmi::kMinusDI], pP = p[dmi::kPlusDI], pM = p[dmi::kMinusDI];
        if (plus + minus > 0.0) v[dmi::kDX] = std::fabs(plus - minus) / (plus + minus);
        if (i >= 2) v[dmi::kADX] = Q < 2.0 ? v[dmi::kDX] : ((Q - 1.0) * p[dmi::kADX] + v[dmi::kDX]) / Q;
        const double A = v[dmi::kADX], pA = p[dmi::kADX];
        const int crossing = pM >= pP && plus > minus ? 1 : pM <= pP && plus < minus ? -1 : 0;
        int verdict = 0;
        if (crossing != 0) {
            pending = crossing;
            reference = crossing > 0 ? h : l;
            bool passes = !o.adxFilter || A > o.threshold / 100.0;
            if (passes && o.levelFilter) {
                const double t = (pP - pM) / ((minus - pM) - (plus - pP));
                passes = pA + t * (A - pA) > pP + t * (plus - pP);
            }
            if (!passes)
                pending = 0;
            else if (!o.confirmation)
                verdict = crossing;
        } else if (o.confirmation && pending != 0 && (pending > 0 ? h > reference : l < reference)) {
            verdict = pending;
            pending = 0;
        }
        r.verdicts[i] = o.signal.signalsSwitch > 0 ? verdict : 0;
    }
    return r;
}

// The routine against the plain bar-by-bar working above, bit for bit in all
// ten values and flag for flag, over prices that reach the masked zero tests
// (flat bars, NaN, -0, infinities), short series, period 1, ADX periods that
// are powers of two (the chart's 8 among them), the filters and the
// confirmation rule, signals off, and appends that continue a series (short
// ones bar by bar, long ones that start past the first bars), each way of
// testing the crossings. Every slot starts with stale flags of the study and
// some of another study: the first are replaced, the others kept.
TEST(DMI, MatchesThePlainWorkingBitForBit) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr std::uint32_t kOther = signal_bit::kCCI;
    const std::vector<BarValues> walk = test::RandomBars(400, 5);
    // A NaN close, zero prices of either sign and a flat stretch leave the
    // true range finite; a NaN or infinite high or low makes the smoothed
    // range NaN from its bar on (the lines are 0 from there), so each of
    // those has a series of its own.
    const std::vector<BarValues> edges = Edited(walk, [](std::vector<BarValues>& b) {
        b[80].close = kNaN;
        b[100].high = b[100].low = b[100].close = 0.0f;
        b[101].high = b[101].low = b[101].close = -0.0f;
        b[102].low = -0.0f;
        b[150].high = b[149].high + 1.0f;  // up and down of the same size: neither is a movement
        b[150].low = b[149].low - 1.0f;
    });
    // Flat bars from bar 120 on: the smoothed values decay towards 0 while
    // the bars move nothing.
    const std::vector<BarValues> flatFrom120 = Edited(walk, [](std::vector<BarValues>& b) {
        for (std::size_t i = 120; i < b.size(); ++i) b[i].open = b[i].high = b[i].low = b[i].close = b[119].close;
    });
    const std::vector<BarValues> flat(flatFrom120.begin() + 120, flatFrom120.begin() + 210);
    const auto from300 = [&](float BarValues::*price, float value) {
        return Edited(walk, [&](std::vector<BarValues>& b) { b[300].*price = value; });
    };
    const DmiOptions plain{.diPeriod = 14, .adxPeriod = 14};
    const DmiOptions chart{.diPeriod = 14, .adxPeriod = 8};
    const CalledCase<DmiOptions> cases[] = {
        {"random walk", walk, plain, {400}},
        {"random walk, the chart's periods", walk, chart, {400}},
        {"random walk, ADX period 2", walk, {.diPeriod = 3, .adxPeriod = 2}, {400}},
        {"random walk, ADX period 16", walk, {.diPeriod = 20, .adxPeriod = 16}, {400}},
        {"random walk, periods 1", walk, {.diPeriod = 1, .adxPeriod = 1}, {400}},
        {"random walk, periods 0, ADX period 2", walk, {.diPeriod = 0, .adxPeriod = 2}, {400}},
        {"random walk, signals off", walk, {.diPeriod = 5, .adxPeriod = 3, .signal = {.signalsSwitch = 0}}, {400}},
        {"NaN close, -0 and 0 prices", edges, plain, {400}},
        {"NaN close, -0 and 0 prices, periods 1", edges, {.diPeriod = 1, .adxPeriod = 1}, {400}},
        {"NaN close, -0 and 0 prices, the chart's periods", edges, chart, {400}},
        {"flat bars", flat, chart, {flat.size()}},
        {"flat bars from bar 120", flatFrom120, chart, {100, 400}},
        {"NaN high from bar 300", from300(&BarValues::high, kNaN), plain, {400}},
        {"NaN low from bar 300", from300(&BarValues::low, kNaN), {.diPeriod = 3, .adxPeriod = 2}, {400}},
        {"infinite high from bar 300", from300(&BarValues::high, kInf), plain, {400}},
        {"infinite low from bar 300", from300(&BarValues::low, -kInf), {.diPeriod = 1, .adxPeriod = 1}, {400}},
        {"infinite high from bar 300, ADX period 4", from300(&BarValues::high, kInf), {.diPeriod = 2, .adxPeriod = 4},
         {400}},
        {"filters and confirmation",
         walk,
         {.diPeriod = 5, .adxPeriod = 3, .adxFilter = true, .levelFilter = true, .confirmation = true, .threshold = 20},
         {400}},
        {"confirmation, continued bar by bar",
         walk,
         {.diPeriod = 5, .adxPeriod = 3, .confirmation = true},
         {150, 151, 152, 153, 400}},
        {"appends continue the series", edges, plain, {1, 2, 3, 9, 10, 101, 250, 399, 400}},
        {"appends continue the series, the chart's periods", walk, chart, {17, 18, 19, 83, 84, 300, 301, 400}},
        {"appends, signals off", walk, {.diPeriod = 6, .adxPeriod = 8, .signal = {.signalsSwitch = 0}},
         {30, 200, 263, 264, 400}},
        {"one bar", {walk.begin(), walk.begin() + 1}, plain, {1}},
        {"two bars", {walk.begin(), walk.begin() + 2}, plain, {2}},
        {"three bars, periods 1", {walk.begin(), walk.begin() + 3}, {.diPeriod = 1, .adxPeriod = 1}, {3}},
    };
    const std::vector<bool> ways = test::PlainAndWider(detail::QuadDivisions());
    for (const auto& c : cases)
    for (bool quads : ways) {
        const PlainDmi want = PlainDmiOf(c.bars, c.options);
        if (c.bars.size() >= 100 && c.options.signal.signalsSwitch > 0)
            EXPECT_TRUE(BothWays(want.verdicts)) << c.name << ": the bars should hold buys and sells";
        SignalSlots s = StaleSlots(c.bars.size(), 1, signal_bit::kDMI, kOther, 0, 0);
        GroupSeries<10> got;
        for (std::size_t n : c.calls)
            detail::ComputeDmiWith(IndicatorEngine(), FirstBars(c.bars, n), got, c.options, s, quads);
        ASSERT_EQ(got.size(), c.bars.size()) << c.name;
        int wrong = 0;
        for (std::size_t i = 0; i < c.bars.size() && wrong < 5; ++i) {
            const std::string bar = BarText(c.name + (quads ? ", four crossings a test" : ", two crossings a test"), i,
                                            c.bars[i]);
            for (std::size_t k = 0; k < 10; ++k)
                if (!SameBitsOrNaN(got[i][k], want.values[i][k])) {
                    ADD_FAILURE() << bar << ", element " << k << ": want " << want.values[i][k] << " got " << got[i][k];
                    ++wrong;
                }
            if (SignalAt(s, i, signal_bit::kDMI) != want.verdicts[i]) {
                ADD_FAILURE() << bar << ": want verdict " << want.verdicts[i] << " got "
                              << SignalAt(s, i, signal_bit::kDMI);
                ++wrong;
            }
            EXPECT_EQ(SignalAt(s, i, kOther), i > 0 && i % 3 == 0 ? -1 : 0) << bar << ": the other study's flag";
        }
    }
}

// Long from bars 0-1 (close rises): SAR = extreme = lower low 9.
//   bar 2: SAR 9 -> extreme 12, acceleration 40
//   bar 3: SAR 9 + 0.04 x (12 - 9) = 9.12 -> extreme 13, acceleration 60
//   bar 4: SAR 9.12 + 0.06 x (13 - 9.12) = 9.3528 is not below the low 9: the
//          trend turns short at the larger of the extreme and the high, 13.
TEST(ParabolicSAR, HandWorkedTurn) {
    const VectorBarSource bars =
        HighLowClose({{10, 9, 9.5}, {11, 10, 10.5}, {12, 11, 11.5}, {13, 12, 12.5}, {12, 9, 9.5}});
    IndicatorEngine e;
    Series out;
    ParabolicSarState state;
    SignalSlots s;
    e.ComputeParabolicSAR(bars, out, {.initialAcceleration = 20, .accelerationStep = 20, .accelerationLimit = 200},
                          state, s);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0], kNoSar);
    EXPECT_EQ(out[1], kNoSar);
    EXPECT_DOUBLE_EQ(out[2], 9.0);
    EXPECT_DOUBLE_EQ(out[3], 9.12);
    EXPECT_DOUBLE_EQ(out[4], 13.0);
    EXPECT_EQ(SignalAt(s, 4, signal_bit::kParabolicSAR, 10, 4), -1);
    EXPECT_EQ(SignalAt(s, 3, signal_bit::kParabolicSAR, 10, 4), 0);
    // The block keeps the trend before the last bar: long, acceleration 60.
    EXPECT_TRUE(state.isLong);
    EXPECT_EQ(state.acceleration, 60.0);

    // The no-signals switch leaves the slots alone.
    Series quiet;
    ParabolicSarState qs;
    SignalSlots none;
    e.ComputeParabolicSAR(
        bars, quiet, {.initialAcceleration = 20, .accelerationStep = 20, .accelerationLimit = 200, .noSignals = true},
        qs, none);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(quiet, out);
}

// Each turn of the trend flags its bar (a buy turning long, a sell turning
// short) and no other bar; flags a slot held from before are cleared, another
// study's flags in the same slots kept, and slots shorter than the bars grow
// to the last turn. The trend read from the stops: long where the stop is at
// or below the low (a long stop stays below the lows, and one turning long
// starts at or below the low; a short one at or above the high).
TEST(ParabolicSAR, TurnsFlagTheirBarsAndClearStaleFlags) {
    const std::vector<BarValues> raw = test::RandomBars(500, 17);
    const VectorBarSource bars(raw);
    constexpr int kLine = 10, kKind = 4;
    constexpr std::uint32_t kSar = signal_bit::kParabolicSAR, kOther = signal_bit::kATRStop;
    struct Case {
        std::string name;
        std::size_t slots;  // bars the slots hold before
        bool stale;         // SAR flags at every bar before, and another study's at every third
        int signalsSwitch;
    } cases[] = {
        {"empty slots", 0, false, 1},
        {"stale flags", 500, true, 1},
        {"stale flags, fewer slots than bars", 120, true, 1},
        {"stale flags, signals switched off", 500, true, 0},
    };
    for (const Case& c : cases) {
        SignalSlots s(c.slots);
        if (c.stale)
            for (std::size_t i = 0; i < c.slots; ++i) {
                (i % 2 == 0 ? s[i].SetBuy(kSar, kLine, kKind) : s[i].SetSell(kSar, kLine, kKind));
                if (i % 3 == 0) s[i].SetSell(kOther, kLine, kKind);
            }
        Series out;
        ParabolicSarState state;
        IndicatorEngine().ComputeParabolicSAR(bars, out,
                                              {.initialAcceleration = 20, .accelerationStep = 20,
                                               .accelerationLimit = 200, .signalsSwitch = c.signalsSwitch},
                                              state, s);
        bool wasLong = raw[1].close >= raw[0].close;
        std::size_t lastTurn = 0;
        for (std::size_t i = 2; i < raw.size(); ++i) {
            const bool isLong = out[i] <= raw[i].low;
            const int want = c.signalsSwitch == 0 || isLong == wasLong ? 0 : (isLong ? 1 : -1);
            if (want != 0) lastTurn = i;
            EXPECT_EQ(SignalAt(s, i, kSar, kLine, kKind), want) << c.name << " bar " << i;
            EXPECT_EQ(SignalAt(s, i, kOther, kLine, kKind), c.stale && i < c.slots && i % 3 == 0 ? -1 : 0)
                << c.name << " bar " << i;
            wasLong = isLong;
        }
        if (c.signalsSwitch != 0) {
            EXPECT_GT(lastTurn, 400u) << c.name << ": the trend turns late on";
            EXPECT_EQ(s.size(), std::max(c.slots, lastTurn + 1)) << c.name;
        }
    }
}

// The stops and turns of every bar worked plainly, one bar after the other,
// straight from the rules of the trend.
struct PlainSar {
    Series stops;
    std::vector<int> verdicts;  // +1 turning long, -1 turning short, 0 none
};

PlainSar PlainSarOf(const std::vector<BarValues>& bars, const ParabolicSarOptions& o) {
    PlainSar r{Series(bars.size(), kNoSar), std::vector<int>(bars.size(), 0)};
    if (bars.size() < 2) return r;
    bool isLong = bars[1].close >= bars[0].close;
    double sar = isLong ? std::min<double>(bars[0].low, bars[1].low) : std::max<double>(bars[0].high, bars[1].high);
    double extreme = sar, acceleration = o.initialAcceleration;
    for (std::size_t i = 2; i < bars.size(); ++i) {
        const double h = bars[i].high, l = bars[i].low;
        const bool wasLong = isLong;
        sar = sar + acceleration / 1000.0 * (extreme - sar);
        if (isLong ? sar < l : sar > h) {
            if (isLong ? h > extreme : l < extreme) {
                extreme = isLong ? h : l;
                acceleration = std::min<double>(acceleration + o.accelerationStep, o.accelerationLimit);
            }
        } else {
            sar = isLong ? std::max(extreme, h) : std::min(extreme, l);
            extreme = isLong ? l : h;
            acceleration = o.initialAcceleration;
            isLong = !isLong;
        }
        r.stops[i] = sar;
        if (isLong != wasLong && o.signalsSwitch > 0) r.verdicts[i] = isLong ? 1 : -1;
    }
    return r;
}

// The routine against the plain working above, bit for bit in every stop and
// flag for flag, over NaN, -0 and infinite prices, short series, a step as
// large as the limit, signals off and untouched, and appends that continue a
// series through the state block. Every slot starts with stale flags of the
// study and some of another study: the first are replaced (kept with the
// no-signals switch), the others kept.
TEST(ParabolicSAR, MatchesThePlainWorkingBitForBit) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr int kLine = 10, kKind = 4;
    constexpr std::uint32_t kSar = signal_bit::kParabolicSAR, kOther = signal_bit::kATRStop;
    const std::vector<BarValues> walk = test::RandomBars(400, 9);
    const std::vector<BarValues> edges = Edited(walk, [](std::vector<BarValues>& b) {
        b[50].high = kNaN;
        b[90].low = kNaN;
        b[130].high = b[130].low = -0.0f;
        b[131].high = b[131].low = 0.0f;
        b[200].high = kInf;
        b[260].low = -kInf;
    });
    const ParabolicSarOptions usual{.initialAcceleration = 20, .accelerationStep = 20, .accelerationLimit = 200};
    const CalledCase<ParabolicSarOptions> cases[] = {
        {"random walk", walk, usual, {400}},
        {"random walk, step up to the limit at once", walk,
         {.initialAcceleration = 50, .accelerationStep = 200, .accelerationLimit = 100}, {400}},
        {"random walk, no step", walk, {.initialAcceleration = 20, .accelerationStep = 0, .accelerationLimit = 200},
         {400}},
        {"random walk, limit below the initial acceleration", walk,
         {.initialAcceleration = 90, .accelerationStep = 20, .accelerationLimit = 40}, {400}},
        {"random walk, a negative step", walk,
         {.initialAcceleration = 150, .accelerationStep = -10, .accelerationLimit = 200}, {400}},
        {"random walk, 110 steps to the limit", walk,
         {.initialAcceleration = 1, .accelerationStep = 1, .accelerationLimit = 111}, {400}},
        {"random walk, 190 steps to the limit", walk,
         {.initialAcceleration = 1, .accelerationStep = 1, .accelerationLimit = 191}, {400}},
        {"NaN, -0 and infinities", edges, usual, {400}},
        {"signals off", walk, {.signalsSwitch = 0}, {400}},
        {"no signals: slots untouched", walk, {.noSignals = true}, {400}},
        {"appends continue the series", edges, usual, {1, 2, 3, 4, 60, 61, 200, 201, 399, 400}},
        {"three bars", {walk.begin(), walk.begin() + 3}, usual, {3}},
        {"two bars", {walk.begin(), walk.begin() + 2}, usual, {2}},
    };
    for (const auto& c : cases) {
        const PlainSar want = PlainSarOf(c.bars, c.options);
        if (c.bars.size() >= 100 && c.options.signalsSwitch > 0)
            EXPECT_TRUE(BothWays(want.verdicts)) << c.name << ": the trend should turn both ways";
        SignalSlots s = StaleSlots(c.bars.size(), 0, kSar, kOther, kLine, kKind);
        Series got;
        ParabolicSarState state;
        for (std::size_t n : c.calls)
            IndicatorEngine().ComputeParabolicSAR(FirstBars(c.bars, n), got, c.options, state, s);
        ASSERT_EQ(got.size(), c.bars.size()) << c.name;
        int wrong = 0;
        for (std::size_t i = 0; i < c.bars.size() && wrong < 5; ++i) {
            const std::string bar = BarText(c.name, i, c.bars[i]);
            if (!SameBitsOrNaN(got[i], want.stops[i])) {
                ADD_FAILURE() << bar << ": want stop " << want.stops[i] << " got " << got[i];
                ++wrong;
            }
            // Bars 0 and 1 are never rewritten; with the no-signals switch no bar is.
            const int stale = i % 2 == 0 ? 1 : -1;
            const int verdict = c.options.noSignals || i < 2 ? stale : want.verdicts[i];
            if (SignalAt(s, i, kSar, kLine, kKind) != verdict) {
                ADD_FAILURE() << bar << ": want verdict " << verdict << " got " << SignalAt(s, i, kSar, kLine, kKind);
                ++wrong;
            }
            EXPECT_EQ(SignalAt(s, i, kOther, kLine, kKind), i % 3 == 0 ? -1 : 0) << bar << ": the other study's flag";
        }
    }
}

TEST(ParabolicSAR, TwoBarsHoldTheNoSarMark) {
    IndicatorEngine e;
    Series out;
    ParabolicSarState state;
    SignalSlots s;
    e.ComputeParabolicSAR(HighLowClose({{10, 9, 9.5}, {11, 10, 10.5}}), out,
                          {.initialAcceleration = 20, .accelerationStep = 20, .accelerationLimit = 200}, state, s);
    EXPECT_EQ(out, (Series{kNoSar, kNoSar}));
    Series single;
    e.ComputeParabolicSAR(HighLowClose({{10, 9, 9.5}}), single,
                          {.initialAcceleration = 20, .accelerationStep = 20, .accelerationLimit = 200}, state, s);
    EXPECT_EQ(single, (Series{kNoSar}));
}

}  // namespace
}  // namespace orva::indicators
