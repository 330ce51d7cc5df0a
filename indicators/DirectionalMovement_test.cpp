// Directional movement and Parabolic SAR: vectors worked by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indicators/IndicatorEngine.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

using test::HighLowClose;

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
