// Moving averages: reference vectors worked by hand, and the textbook types
// checked against independent computations on interior bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "indicators/IndicatorEngine.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

using test::Closes;

struct VectorCase {
    std::string name;
    std::vector<double> closes;
    int period;
    int type;
    std::vector<double> want;  // worked by hand
};

TEST(MovingAverage, HandWorkedVectors) {
    const std::vector<VectorCase> cases = {
        {"simple p3", {1, 2, 3, 4}, 3, ma_type::kSimple, {0, 0, 2, 3}},
        {"simple p1", {5, 7, 9}, 1, ma_type::kSimple, {5, 7, 9}},
        {"unlisted type is simple", {1, 2, 3, 4}, 3, 17, {0, 0, 2, 3}},
        // the oldest bar weighs most: (3x1 + 2x2 + 1x3) / 6
        {"linear weight p3", {1, 2, 3}, 3, ma_type::kLinearWeight, {1, 7.0 / 5, 10.0 / 6}},
        {"linear weight p3 full window", {1, 2, 3, 4}, 3, ma_type::kLinearWeight, {1, 7.0 / 5, 10.0 / 6, 16.0 / 6}},
        {"exponential p3", {2, 4}, 3, ma_type::kExponential, {2, 3}},
        {"exponential p1 follows the price", {2, 4, 1}, 1, ma_type::kExponential, {2, 4, 1}},
        // adaptive: 0 at bar 0, then c = 0.0645^2 while the efficiency ratio is 0
        {"adaptive starts at zero", {10, 10}, 3, ma_type::kAdaptive, {0, 0.0645 * 0.0645 * 10}},
    };
    IndicatorEngine e;
    for (const VectorCase& c : cases) {
        VectorBarSource bars(Closes({}));
        for (double v : c.closes) {
            const float f = float(v);
            bars.Append(BarValues{0, f, f, f, f, 0, 0});
        }
        Series out;
        e.ComputeMovingAverage(bars, out, c.period, c.type, price_field::kClose);
        ASSERT_EQ(out.size(), c.want.size()) << c.name;
        for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.want[i], 1e-12) << c.name << " bar " << i;
    }
}

TEST(MovingAverage, CloseBiasedPullsTowardsTheBarsHighOrLow) {
    // a = 2 / (3 + 1) = 0.5. Bar 1 rises (close > open): v = (high + close) / 2 = 13;
    // bar 2 falls: v = (low + close) / 2 = 8; bar 3 unchanged: v = close.
    VectorBarSource bars({BarValues{0, 10, 10, 10, 10, 0, 0}, BarValues{0, 10, 14, 9, 12, 0, 0},
                          BarValues{0, 12, 12, 6, 10, 0, 0}, BarValues{0, 11, 15, 5, 11, 0, 0}});
    IndicatorEngine e;
    Series out;
    e.ComputeMovingAverage(bars, out, 3, ma_type::kCloseBiased, price_field::kOpen);
    EXPECT_EQ(out, (Series{10, 11.5, 9.75, 10.375}));
}

TEST(MovingAverage, ExponentialIsRoundedToSinglePrecision) {
    const std::vector<BarValues> bars = test::RandomBars(80);
    IndicatorEngine e;
    Series out;
    e.ComputeMovingAverage(VectorBarSource(bars), out, 10, ma_type::kExponential, price_field::kClose);
    // Independent recursion with the factor and every stored value in single precision.
    const float a = 2.0f / 11.0f;
    double prev = bars[0].close;
    for (std::size_t i = 1; i < bars.size(); ++i) {
        prev = double(float(double(a) * bars[i].close + double(1.0f - a) * prev));
        EXPECT_EQ(out[i], prev) << i;
        EXPECT_EQ(out[i], double(float(out[i])));
    }
}

TEST(MovingAverage, SimpleAndWeightedMatchIndependentWindowsOnInteriorBars) {
    const std::vector<BarValues> bars = test::RandomBars(120);
    const VectorBarSource src(bars);
    IndicatorEngine e;
    for (int period : {1, 5, 20}) {
        Series simple, weighted, mean;
        e.ComputeMovingAverage(src, simple, period, ma_type::kSimple, price_field::kClose);
        e.ComputeMovingAverage(src, weighted, period, ma_type::kLinearWeight, price_field::kClose);
        e.ComputeMovingAverage(src, mean, period, ma_type::kSimple, price_field::kMean);
        for (std::size_t i = period - 1; i < bars.size(); ++i) {
            double sum = 0, wsum = 0, wts = 0, msum = 0;
            for (int k = 0; k < period; ++k) {
                const BarValues& b = bars[i - k];
                sum += b.close;
                msum += (double(b.open) + b.high + b.low + b.close) / 4;
                const double w = k + 1;  // the newest bar weighs 1, the oldest `period`
                wsum += w * b.close;
                wts += w;
            }
            EXPECT_NEAR(simple[i], sum / period, 1e-9) << period << " " << i;
            EXPECT_NEAR(mean[i], msum / period, 1e-9) << period << " " << i;
            EXPECT_NEAR(weighted[i], wsum / wts, 1e-9) << period << " " << i;
        }
    }
}

TEST(MovingAverage, AStoredSeriesShorterThanThePeriodIsRecomputedFromTheStart) {
    const VectorBarSource bars = Closes({1, 2, 3, 4, 5, 6});
    IndicatorEngine e;
    Series out = {99, 99, 99};  // fewer than period + 1 values stored
    e.ComputeMovingAverage(bars, out, 3, ma_type::kSimple, price_field::kClose);
    EXPECT_EQ(out, (Series{0, 0, 2, 3, 4, 5}));
    // period + 2 values: the running sum resumes from the average before the
    // last stored element, and only the tail is computed.
    Series more = {99, 99, 99, 3.0, 99};
    e.ComputeMovingAverage(bars, more, 3, ma_type::kSimple, price_field::kClose);
    EXPECT_EQ(more[0], 99);
    EXPECT_NEAR(more[4], 4.0, 1e-12);
    EXPECT_NEAR(more[5], 5.0, 1e-12);
}

// The Hull type: at every bar, d(j) = 2 x LW(period / 2) - LW(period) of the
// program's own linear weighting, then LW(whole-number root of period) of d.
TEST(MovingAverage, HullIsComputedPerBarFromTheOwnLinearWeighting) {
    const std::vector<BarValues> bars = test::RandomBars(60);
    IndicatorEngine e;
    Series hull;
    e.ComputeMovingAverage(VectorBarSource(bars), hull, 9, ma_type::kHull, price_field::kClose);
    auto lw = [](const std::vector<double>& v, std::size_t i, int period) {
        double s = 0, w = 0;
        int k = 0;
        for (long j = long(i) - period + 1; j <= long(i); ++j) {
            if (j < 0) continue;
            s += v[j] * (period - k);
            w += period - k;
            ++k;
        }
        return s / w;
    };
    std::vector<double> closes, diff;
    for (const BarValues& b : bars) closes.push_back(b.close);
    for (std::size_t j = 0; j < bars.size(); ++j) diff.push_back(2 * lw(closes, j, 4) - lw(closes, j, 9));
    std::set<double> distinct;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_NEAR(hull[i], lw(diff, i, 3), 1e-9) << i;
        distinct.insert(hull[i]);
    }
    EXPECT_GT(distinct.size(), 50u);  // a value per bar, not one value for every bar
}

/// The oldest-heaviest weighted average worked bar by bar by its running
/// rule, slowly and without shortcuts: before the window is whole, each mean
/// is summed over the bars present. From then on the plain window sum moves on
/// by the value entering less the value leaving, and the weighted sum by the
/// new plain sum less period times the value leaving; each is summed again
/// from the oldest bar at the first whole window, after 64 moves, and where
/// it shrank below a sixteenth of the largest size it took since, or is not
/// finite. The rounding of every stored mean follows from this rule.
/// A computation that continues a stored series sums both again at the bar
/// it restarts from (the last one stored): `restart`.
std::vector<double> WeightedByTheRule(const std::vector<double>& v, std::int64_t period, std::int64_t restart = 0) {
    const auto count = static_cast<std::int64_t>(v.size());
    std::vector<double> out(v.size());
    auto at = [&](std::int64_t j) { return v[static_cast<std::size_t>(j)]; };
    auto weightedOver = [&](std::int64_t i, double& weights) {
        double sum = 0.0;
        weights = 0.0;
        std::int64_t k = 0;
        for (std::int64_t j = std::max<std::int64_t>(i - period + 1, 0); j <= i; ++j, ++k) {
            const double w = static_cast<double>(period - k);
            sum += at(j) * w;
            weights += w;
        }
        if (weights <= 0.0) weights = 1.0;
        return sum;
    };
    auto shrankOrNotFinite = [](double sum, double largest) {
        return !(std::fabs(sum) * 16.0 >= largest) || !std::isfinite(sum);
    };
    double plain = 0.0, plainLargest = 0.0, weighted = 0.0, weightedLargest = 0.0, weights = 1.0;
    int plainMoves = 0, weightedMoves = 0;
    bool whole = false;
    for (std::int64_t i = 0; i < count; ++i) {
        if (i == restart) whole = false;
        if (i < period - 1) {
            double w = 0.0;
            const double sum = weightedOver(i, w);
            out[static_cast<std::size_t>(i)] = sum / w;
            continue;
        }
        auto sumPlainAgain = [&] {
            plain = 0.0;
            for (std::int64_t j = i - period + 1; j <= i; ++j) plain += at(j);
            plainLargest = std::fabs(plain);
            plainMoves = 0;
        };
        auto sumWeightedAgain = [&] {
            weighted = weightedOver(i, weights);
            weightedLargest = std::fabs(weighted);
            weightedMoves = 0;
        };
        if (!whole || plainMoves >= 64) {
            sumPlainAgain();
        } else {
            plain += at(i);
            plain -= at(i - period);
            ++plainMoves;
            if (shrankOrNotFinite(plain, plainLargest))
                sumPlainAgain();
            else
                plainLargest = std::max(plainLargest, std::fabs(plain));
        }
        if (!whole || weightedMoves >= 64) {
            sumWeightedAgain();
        } else {
            weighted += plain - static_cast<double>(period) * at(i - period);
            ++weightedMoves;
            if (shrankOrNotFinite(weighted, weightedLargest))
                sumWeightedAgain();
            else
                weightedLargest = std::max(weightedLargest, std::fabs(weighted));
        }
        whole = true;
        out[static_cast<std::size_t>(i)] = weighted / weights;
    }
    return out;
}

/// A series for the weighted average's running rule, with what it tests.
struct RuleCase {
    std::string name;
    std::vector<double> values;
};

constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

/// Adds a case of n values, value i being valueOf(i).
template <class ValueOf>
void AddRuleCase(std::vector<RuleCase>& cases, std::string name, int n, ValueOf valueOf) {
    RuleCase c{std::move(name), {}};
    for (int i = 0; i < n; ++i) c.values.push_back(valueOf(i));
    cases.push_back(std::move(c));
}

std::vector<RuleCase> RuleCases() {
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<RuleCase> cases;
    auto add = [&](std::string name, int n, auto valueOf) { AddRuleCase(cases, std::move(name), n, valueOf); };
    double walk = 250.0;
    add("prices in quarter ticks", 700, [&](int) { return walk += std::floor(unit(rng) * 9.0 - 4.0) / 4.0; });
    add("fractions of full precision", 700, [&](int) { return 50.0 + unit(rng) / 3.0; });
    // Sums near zero shrink below a sixteenth of their largest, bar after bar.
    add("swings through zero", 700, [&](int i) { return 40.0 * std::sin(i / 9.0) + unit(rng) - 0.5; });
    add("a collapse from large to small values", 500, [&](int i) { return i < 230 ? 1.0e6 + unit(rng) : unit(rng); });
    // Sizes that grow 1.5-fold a bar pass every bar's own test, but no span of
    // a few bars passes as a whole.
    add("growth by half each bar", 400, [](int i) { return std::pow(1.5, i % 150); });
    add("a NaN among prices", 400, [&](int i) { return i == 177 ? kNotANumber : 90.0 + unit(rng); });
    add("an infinity among prices", 400, [&](int i) { return i == 201 ? -kInfinity : 90.0 + unit(rng); });
    add("sums beyond the largest double", 300, [&](int i) { return i >= 120 && i < 160 ? 1.0e308 : unit(rng); });
    // Positive values whose sums fall to just above a sixteenth of their
    // largest (no test fails) and to just below it (the test fails as the
    // window leaves the high values).
    add("falls to just within a sixteenth", 700, [&](int i) { return (i / 90 % 2 == 0 ? 15.99 : 1.0) + unit(rng) * 1e-9; });
    add("falls to just beyond a sixteenth", 700, [&](int i) { return (i / 90 % 2 == 0 ? 16.01 : 1.0) + unit(rng) * 1e-9; });
    return cases;
}

TEST(MovingAverage, LinearWeightFollowsItsRunningRuleToTheBit) {
    IndicatorEngine e;
    for (const RuleCase& c : RuleCases()) {
        // Through the bars (closes held in single precision) and over a series.
        const std::vector<double> closes = test::AsBarsHoldThem(c.values);
        const VectorBarSource source = test::Closes(closes);
        for (int period : {1, 2, 7, 20, 41}) {
            Series fromBars, fromSeries;
            e.ComputeMovingAverage(source, fromBars, period, ma_type::kLinearWeight, price_field::kClose);
            e.AverageSeries(source, period, ma_type::kLinearWeight, Series(c.values.begin(), c.values.end()), fromSeries);
            const std::vector<double> wantBars = WeightedByTheRule(closes, period);
            const std::vector<double> wantSeries = WeightedByTheRule(c.values, period);
            ASSERT_EQ(fromBars.size(), wantBars.size()) << c.name;
            ASSERT_EQ(fromSeries.size(), wantSeries.size()) << c.name;
            for (std::size_t i = 0; i < wantBars.size(); ++i) {
                if (!test::SameBitsOrNaN(wantBars[i], fromBars[i])) {
                    ADD_FAILURE() << c.name << ", period " << period << ", closes, bar " << i << ": want "
                                  << std::setprecision(17) << wantBars[i] << " got " << fromBars[i];
                    break;
                }
            }
            for (std::size_t i = 0; i < wantSeries.size(); ++i) {
                if (!test::SameBitsOrNaN(wantSeries[i], fromSeries[i])) {
                    ADD_FAILURE() << c.name << ", period " << period << ", series, bar " << i << ": want "
                                  << std::setprecision(17) << wantSeries[i] << " got " << fromSeries[i];
                    break;
                }
            }
        }
    }
}

/// Long series whose windows stay within sixteen-fold for many stretches of
/// 64 bars in a row, moved on side by side, broken by values that end some
/// of those stretches not finite or not steady.
std::vector<RuleCase> SteadyCases() {
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<RuleCase> cases;
    // valueOf(i, walk): value i from a walk in quarter ticks.
    auto add = [&](std::string name, int n, auto valueOf) {
        double walk = 250.0;
        AddRuleCase(cases, std::move(name), n,
                    [&](int i) { return valueOf(i, walk += std::floor(unit(rng) * 9.0 - 4.0) / 4.0); });
    };
    add("steady prices", 1700, [](int, double walk) { return walk; });
    add("full-precision prices", 1700, [&](int, double) { return 50.0 + unit(rng) / 3.0; });
    // At periods 20 and 41 these fall in different lanes of their group.
    add("NaNs among steady prices", 1700, [=](int i, double walk) { return i == 333 || i == 777 || i == 1200 ? kNotANumber : walk; });
    add("an infinity among steady prices", 1700, [=](int i, double walk) { return i == 900 ? kInfinity : walk; });
    add("a stretch of zeros and negative zeros", 1700,
        [](int i, double walk) { return i >= 600 && i < 700 ? (i % 2 == 0 ? -0.0 : 0.0) : walk; });
    add("a drop beyond sixteen-fold", 1700, [](int i, double walk) { return i >= 1000 ? walk / 40.0 : walk; });
    return cases;
}

/// The first mean that differs from the rule's, as a message; empty when none.
std::string FirstDifference(const std::vector<double>& values, const std::vector<double>& want, const Series& got) {
    if (got.size() != want.size()) return "size " + std::to_string(got.size()) + ", want " + std::to_string(want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (test::SameBitsOrNaN(want[i], got[i])) continue;
        std::ostringstream m;
        m << std::setprecision(17) << "bar " << i << " (value " << values[i] << "): want " << want[i] << " got " << got[i];
        return m.str();
    }
    return {};
}

TEST(MovingAverage, LinearWeightOfSteadyStretchesFollowsItsRunningRuleToTheBit) {
    IndicatorEngine e;
    for (const RuleCase& c : SteadyCases()) {
        const std::vector<double> closes = test::AsBarsHoldThem(c.values);
        // 100: windows longer than a stretch, reaching into the lane before.
        for (int period : {1, 20, 41, 100}) {
            // Whole series, series that end one bar short of a group of
            // stretches side by side and at one, and series continued from
            // a stored part.
            std::vector<std::pair<std::size_t, std::size_t>> runs = {{closes.size(), 0}};
            for (std::size_t group = static_cast<std::size_t>(period) + 259; group <= period + 260u; ++group)
                runs.push_back({group, 0});
            for (std::size_t stored : {150u, 600u, 1001u}) runs.push_back({closes.size(), stored});
            for (auto [count, stored] : runs) {
                const std::vector<double> held(closes.begin(), closes.begin() + count);
                const std::vector<double> values(c.values.begin(), c.values.begin() + count);
                Series fromBars, fromSeries;
                if (stored > 0) {
                    const std::vector<double> heldPart(held.begin(), held.begin() + stored);
                    e.ComputeMovingAverage(test::Closes(heldPart), fromBars, period, ma_type::kLinearWeight,
                                           price_field::kClose);
                    e.AverageSeries(test::Closes(heldPart), period, ma_type::kLinearWeight,
                                    Series(values.begin(), values.begin() + stored), fromSeries);
                }
                e.ComputeMovingAverage(test::Closes(held), fromBars, period, ma_type::kLinearWeight, price_field::kClose);
                e.AverageSeries(test::Closes(held), period, ma_type::kLinearWeight, Series(values.begin(), values.end()),
                                fromSeries);
                const std::int64_t restart = stored == 0 || stored - 1 < static_cast<std::size_t>(period) ? 0 : stored - 1;
                const std::string run = c.name + ", period " + std::to_string(period) + ", " + std::to_string(count) +
                                        " bars, " + std::to_string(stored) + " stored first: ";
                const std::string bars = FirstDifference(held, WeightedByTheRule(held, period, restart), fromBars);
                EXPECT_TRUE(bars.empty()) << run << "closes, " << bars;
                const std::string series = FirstDifference(values, WeightedByTheRule(values, period, restart), fromSeries);
                EXPECT_TRUE(series.empty()) << run << "series, " << series;
            }
        }
    }
}

/// The simple average of `prices` by its running rule, continuing `stored`
/// (the series as it was before the call): from its last value when at least
/// period + 1 are stored (the sum restored as period times it), else from bar
/// 0 with a sum of 0; each bar's sum = sum + (price - the price leaving the
/// window, 0 before it is whole), its value 0 until the window is whole, then
/// sum / period.
Series SimpleByTheRule(const std::vector<double>& prices, int period, Series stored) {
    const long p = period, count = long(prices.size());
    long start = stored.empty() ? -1 : std::min(long(stored.size()) - 1, count);
    if (start < p) start = 0;
    stored.resize(prices.size());
    double sum = start >= p ? double(p) * stored[start - 1] : 0.0;
    for (long n = start; n < count; ++n) {
        sum += prices[n] - (n >= p ? prices[n - p] : 0.0);
        stored[n] = n < p - 1 ? 0.0 : sum / double(p);
    }
    return stored;
}

TEST(MovingAverage, SimpleAveragesOfTwoFieldsFollowTheRunningRuleToTheBit) {
    std::vector<BarValues> odd = test::RandomBars(300, 99);
    const std::vector<double> oddHighs = test::WithOddPrices(std::vector<double>(40, 7.0));
    for (std::size_t i = 0; i < odd.size(); ++i) {  // zeros of both signs, infinities and a NaN, now and then
        if (i % 40 < 20 && (i / 40) % 2 == 1) odd[i].high = float(oddHighs[i % 40]);
        if (i % 53 == 7) odd[i].low = -std::numeric_limits<float>::infinity();
    }
    const std::vector<BarValues> walk = test::RandomBars(300);
    // Prices of far apart sizes, whose running sums round (those of the
    // walk's single-precision prices are exact).
    std::vector<BarValues> mixed = walk;
    for (std::size_t i = 0; i < mixed.size(); ++i) {
        const float scale = i % 3 == 0 ? 1e7f : i % 3 == 1 ? 1e-3f : 1.0f;
        mixed[i].high *= scale;
        mixed[i].low *= i % 2 == 0 ? 1e6f : 1e-2f;
    }
    struct Case {
        std::string name;
        const std::vector<BarValues>* bars;
        std::size_t count;
        int period, firstField, secondField;
        std::size_t firstStored, secondStored;  // bars of each computed before (0: none)
    } cases[] = {
        {"highs and lows", &walk, 300, 28, price_field::kHigh, price_field::kLow, 0, 0},
        {"period 1", &walk, 300, 1, price_field::kHigh, price_field::kLow, 0, 0},
        {"period 2, open and close", &walk, 300, 2, 0, price_field::kClose, 0, 0},
        {"other fields", &walk, 300, 5, 4, 9, 0, 0},
        {"prices of far apart sizes", &mixed, 300, 28, price_field::kHigh, price_field::kLow, 0, 0},
        {"prices of far apart sizes, appends", &mixed, 300, 5, price_field::kHigh, price_field::kLow, 150, 150},
        {"prices of far apart sizes, each its own restart", &mixed, 300, 7, price_field::kHigh, price_field::kLow,
         100, 290},
        {"odd prices", &odd, 300, 3, price_field::kHigh, price_field::kLow, 0, 0},
        {"odd prices, period 40", &odd, 300, 40, price_field::kHigh, price_field::kLow, 0, 0},
        {"period past the bars", &walk, 30, 31, price_field::kHigh, price_field::kLow, 0, 0},
        {"period of all the bars", &walk, 30, 30, price_field::kHigh, price_field::kLow, 0, 0},
        {"one bar", &walk, 1, 1, price_field::kHigh, price_field::kLow, 0, 0},
        {"no bars", &walk, 0, 3, price_field::kHigh, price_field::kLow, 0, 0},
        {"an append", &walk, 300, 28, price_field::kHigh, price_field::kLow, 299, 299},
        {"appends of many bars", &odd, 300, 6, price_field::kHigh, price_field::kLow, 200, 200},
        {"stored too short to continue", &walk, 300, 28, price_field::kHigh, price_field::kLow, 20, 20},
        {"each its own restart", &walk, 300, 10, price_field::kHigh, price_field::kLow, 250, 5},
        {"odd prices, each its own restart", &odd, 300, 4, price_field::kHigh, price_field::kLow, 3, 280},
    };
    IndicatorEngine e;
    for (const Case& c : cases) {
        const std::vector<BarValues> all(c.bars->begin(), c.bars->begin() + std::ptrdiff_t(c.count));
        const VectorBarSource bars(all);
        auto field = [&](int f, std::size_t m) {
            std::vector<double> v;
            for (std::size_t i = 0; i < m; ++i) v.push_back(e.PriceFieldOf(bars, i, f));
            return v;
        };
        Series first, second, wantFirst, wantSecond;
        // What each held before: computed over its first bars.
        if (c.firstStored > 0) wantFirst = first = SimpleByTheRule(field(c.firstField, c.firstStored), c.period, {});
        if (c.secondStored > 0)
            wantSecond = second = SimpleByTheRule(field(c.secondField, c.secondStored), c.period, {});
        const AverageLine lines[] = {{first, c.period, c.firstField}, {second, c.period, c.secondField}};
        e.ComputeMovingAverages(bars, lines, ma_type::kSimple);
        wantFirst = SimpleByTheRule(field(c.firstField, c.count), c.period, wantFirst);
        wantSecond = SimpleByTheRule(field(c.secondField, c.count), c.period, wantSecond);
        ASSERT_EQ(first.size(), c.count) << c.name;
        ASSERT_EQ(second.size(), c.count) << c.name;
        for (std::size_t i = 0; i < c.count; ++i) {
            EXPECT_TRUE(test::SameBitsOrNaN(first[i], wantFirst[i]))
                << c.name << ", first average, bar " << i << ": want " << std::setprecision(17) << wantFirst[i]
                << " got " << first[i];
            EXPECT_TRUE(test::SameBitsOrNaN(second[i], wantSecond[i]))
                << c.name << ", second average, bar " << i << ": want " << std::setprecision(17) << wantSecond[i]
                << " got " << second[i];
        }
    }
}

TEST(AverageSeries, HandWorkedVectors) {
    struct Case {
        std::string name;
        int type, period;
        Series source, want;
    } cases[] = {
        {"simple holds the first value until the window is full", 0, 2, {5, 7, 9, 11}, {5, 5, 5, 10}},
        {"exponential", 2, 3, {2, 4, 4, 8}, {2, 3, 3.5, 5.75}},
        // linear weight before the window is complete weighs only the values present
        {"linear weight", 1, 3, {1, 2, 3, 4}, {1, 7.0 / 5, 10.0 / 6, 16.0 / 6}},
    };
    IndicatorEngine e;
    for (const Case& c : cases) {
        const VectorBarSource bars = Closes({1, 1, 1, 1});
        Series d;
        e.AverageSeries(bars, c.period, c.type, c.source, d);
        ASSERT_EQ(d.size(), c.want.size()) << c.name;
        for (std::size_t i = 0; i < d.size(); ++i) EXPECT_NEAR(d[i], c.want[i], 1e-12) << c.name << " " << i;
    }
}

TEST(AverageSeries, NeverReadsPastTheSource) {
    IndicatorEngine e;
    const VectorBarSource bars = Closes({1, 1, 1, 1, 1});
    for (int type : {0, 1, 2}) {
        Series d;
        e.AverageSeries(bars, 3, type, Series{4, 8}, d);  // source shorter than the bars
        ASSERT_EQ(d.size(), 5u);
        EXPECT_EQ(d[0], 4);
        EXPECT_EQ(d[4], 0) << type;  // nothing to average there
    }
}

}  // namespace
}  // namespace orva::indicators
