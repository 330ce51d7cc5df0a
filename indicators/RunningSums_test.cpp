// Window sums kept running (the Ultimate Oscillator's and the Money Flow
// Index's sums, the oldest-heaviest weighted average) against the plain
// rescan they stand for: equal to the last bit where every partial sum is
// exact, within 1e-12 of the window's magnitude otherwise, exactly 0 for a
// window of zeros, and a NaN or infinity counting only while it is in the window;
// and the window highs and lows kept in queues against the plain scan, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct RunningSumCase {
    std::string name;
    std::vector<double> values;
    bool exact;  // every partial sum is exact: the running sums must match bit for bit
};

std::vector<RunningSumCase> RunningSumCases() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<RunningSumCase> cases;
    {
        RunningSumCase s{"prices of a few digits", {}, true};
        for (int i = 0; i < 400; ++i) s.values.push_back(350.0 + std::floor(unit(rng) * 400.0) / 4.0);
        cases.push_back(s);
    }
    {
        RunningSumCase s{"random fractions", {}, false};
        for (int i = 0; i < 400; ++i) s.values.push_back(unit(rng) * 1000.0 / 3.0);
        cases.push_back(s);
    }
    {
        RunningSumCase s{"a spike of 1e12 among values near 1", {}, false};
        for (int i = 0; i < 300; ++i) s.values.push_back(i == 100 ? 1e12 : 1.0 + unit(rng) / 7.0);
        cases.push_back(s);
    }
    {
        RunningSumCase s{"zeros after large values", {}, false};
        for (int i = 0; i < 300; ++i) s.values.push_back(i < 120 ? 1e6 * unit(rng) / 3.0 : 0.0);
        cases.push_back(s);
    }
    {
        RunningSumCase s{"a NaN that passes through", {}, false};
        for (int i = 0; i < 300; ++i) s.values.push_back(i == 90 ? kNaN : 5.0 + unit(rng) / 3.0);
        cases.push_back(s);
    }
    {
        RunningSumCase s{"an infinity that passes through", {}, false};
        for (int i = 0; i < 300; ++i) s.values.push_back(i == 90 ? kInf : 5.0 + unit(rng) / 3.0);
        cases.push_back(s);
    }
    {
        RunningSumCase s{"values near 1e-300", {}, false};
        for (int i = 0; i < 300; ++i) s.values.push_back(1e-300 * (1.0 + unit(rng)));
        cases.push_back(s);
    }
    return cases;
}

/// got against the rescan's want, where scale is the magnitude of the terms.
bool Matches(double want, double got, double scale, bool exact) {
    if (std::isnan(want) || std::isnan(got)) return std::isnan(want) && std::isnan(got);
    if (want == 0.0 || exact || std::isinf(want)) return want == got;
    return std::fabs(got - want) <= 1e-12 * scale;
}

TEST(RunningSums, WindowSumsAgreeWithARescan) {
    for (const RunningSumCase& s : RunningSumCases())
        for (std::int64_t period : {1, 3, 14, 28, 100}) {
            const std::vector<double>& v = s.values;
            detail::WindowSum sum([&](std::int64_t j) { return v[static_cast<std::size_t>(j)]; });
            for (std::int64_t i = 0; i < static_cast<std::int64_t>(v.size()); ++i) {
                const std::int64_t from = std::max<std::int64_t>(i - period + 1, 0);
                double want = 0.0, scale = 0.0;
                for (std::int64_t j = from; j <= i; ++j) {
                    want += v[static_cast<std::size_t>(j)];
                    scale += std::fabs(v[static_cast<std::size_t>(j)]);
                }
                const double got = sum.Over(from, i);
                if (!Matches(want, got, scale, s.exact)) {
                    ADD_FAILURE() << s.name << ", period " << period << ", bar " << i << ": want "
                                  << std::setprecision(17) << want << " got " << got;
                    break;
                }
            }
        }
}

TEST(RunningSums, StepsOnACopiedStateGiveTheSumsOfOver) {
    // The routines copy a window sum's state into their loop, step it bar by
    // bar there and put it back after: the sums must be those of calling Over
    // bar by bar, bit for bit, however the bars are cut into calls (the state
    // carries from one call to the next).
    for (const RunningSumCase& s : RunningSumCases())
        for (std::int64_t period : {1, 3, 14, 28, 100})
            for (std::int64_t block : {1, 7, 64, 500}) {
                const std::vector<double>& v = s.values;
                auto value = [&](std::int64_t j) { return v[static_cast<std::size_t>(j)]; };
                detail::WindowSum byOver(value), bySteps(value);
                const std::int64_t n = static_cast<std::int64_t>(v.size());
                std::vector<double> stepped(v.size());
                for (std::int64_t b = 0; b < n; b += block) {
                    auto state = bySteps.Save();
                    for (std::int64_t i = b; i < std::min(b + block, n); ++i)
                        stepped[static_cast<std::size_t>(i)] =
                            bySteps.Step(state, std::max<std::int64_t>(i - period + 1, 0), i);
                    bySteps.Restore(state);
                }
                for (std::int64_t i = 0; i < n; ++i) {
                    const double want = byOver.Over(std::max<std::int64_t>(i - period + 1, 0), i);
                    const double got = stepped[static_cast<std::size_t>(i)];
                    if (!test::SameBitsOrNaN(want, got)) {
                        ADD_FAILURE() << s.name << ", period " << period << ", calls of " << block << " bars, bar "
                                      << i << ": want " << std::setprecision(17) << want << " got " << got;
                        break;
                    }
                }
            }
}

TEST(RunningSums, StepOnWhereSteadyAllowsGivesTheSumsOfStep) {
    // Where every window is whole a routine moves its sums on without their
    // window tests, for as many bars as Steady allows: the sums must be
    // those of Step bar by bar, bit for bit, rescans included.
    for (const RunningSumCase& s : RunningSumCases())
        for (std::int64_t period : {1, 3, 14, 28, 100}) {
            const std::vector<double>& v = s.values;
            auto value = [&](std::int64_t j) { return v[static_cast<std::size_t>(j)]; };
            detail::WindowSum byStep(value), steady(value);
            auto a = byStep.Save(), b = steady.Save();
            const std::int64_t n = static_cast<std::int64_t>(v.size());
            std::int64_t allowed = 0, used = 0;
            for (std::int64_t i = 0; i < n; ++i) {
                const std::int64_t from = std::max<std::int64_t>(i - period + 1, 0);
                const double want = byStep.Step(a, from, i);
                if (allowed == 0) allowed = steady.Steady(b, i, period);
                double got;
                if (allowed > 0) {
                    got = steady.StepOn(b, i);
                    --allowed;
                    ++used;
                } else {
                    got = steady.Step(b, from, i);
                }
                if (!test::SameBitsOrNaN(want, got)) {
                    ADD_FAILURE() << s.name << ", period " << period << ", bar " << i << ": want "
                                  << std::setprecision(17) << want << " got " << got;
                    break;
                }
            }
            EXPECT_GT(used, n / 2) << s.name << ", period " << period << ": the steady steps were hardly taken";
        }
}

/// The oldest-heaviest weighted average as a rescan: the k-th value of the
/// window from the oldest weighs period - k.
double OldestHeaviest(const std::vector<double>& v, std::int64_t n, std::int64_t period, double& scale) {
    double sum = 0.0, weights = 0.0;
    scale = 0.0;
    std::int64_t k = 0;
    for (std::int64_t j = std::max<std::int64_t>(n - period + 1, 0); j <= n; ++j, ++k) {
        const double w = static_cast<double>(period - k);
        sum += v[static_cast<std::size_t>(j)] * w;
        scale += std::fabs(v[static_cast<std::size_t>(j)]) * w;
        weights += w;
    }
    scale /= weights;
    return sum / weights;
}

TEST(RunningSums, WeightedAverageAgreesWithARescan) {
    IndicatorEngine engine;
    for (const RunningSumCase& s : RunningSumCases()) {
        // Through the bars (single-precision closes) and over a series.
        const std::vector<double> closes = test::AsBarsHoldThem(s.values);
        const VectorBarSource source = test::Closes(closes);
        for (int period : {1, 3, 14, 100}) {
            orva::indicators::Series fromBars, fromSeries;
            engine.ComputeMovingAverage(source, fromBars, period, ma_type::kLinearWeight, price_field::kClose);
            engine.AverageSeries(source, period, ma_type::kLinearWeight, Series(s.values.begin(), s.values.end()), fromSeries);
            for (std::size_t n = 0; n < s.values.size(); ++n) {
                double scale = 0.0;
                const double wantBars = OldestHeaviest(closes, static_cast<std::int64_t>(n), period, scale);
                const bool exactBars = s.exact || std::isinf(wantBars);
                if (!Matches(wantBars, fromBars[n], scale, exactBars)) {
                    ADD_FAILURE() << s.name << ", period " << period << ", closes, bar " << n << ": want "
                                  << std::setprecision(17) << wantBars << " got " << fromBars[n];
                    break;
                }
                const double wantSeries = OldestHeaviest(s.values, static_cast<std::int64_t>(n), period, scale);
                if (!Matches(wantSeries, fromSeries[n], scale, s.exact)) {
                    ADD_FAILURE() << s.name << ", period " << period << ", series, bar " << n << ": want "
                                  << std::setprecision(17) << wantSeries << " got " << fromSeries[n];
                    break;
                }
            }
        }
    }
}

/// A series of highs and lows for the window extremes, with what it tests.
struct WindowExtremeCase {
    std::string name;
    std::vector<double> highs, lows;
};

std::vector<WindowExtremeCase> WindowExtremeCases() {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<WindowExtremeCase> cases;
    auto add = [&](std::string name, auto highOf, auto lowOf, int n) {
        WindowExtremeCase c{std::move(name), {}, {}};
        for (int i = 0; i < n; ++i) {
            c.highs.push_back(highOf(i));
            c.lows.push_back(lowOf(i));
        }
        cases.push_back(std::move(c));
    };
    add("random prices", [&](int) { return 100.0 + std::floor(unit(rng) * 80.0) / 4.0; },
        [&](int) { return 80.0 + std::floor(unit(rng) * 80.0) / 4.0; }, 300);
    add("rising", [](int i) { return 10.0 + i; }, [](int i) { return 5.0 + i; }, 120);
    add("falling", [](int i) { return 500.0 - i; }, [](int i) { return 400.0 - i; }, 120);
    add("plateaus of equal extremes", [](int i) { return static_cast<double>((i / 7) % 3); },
        [](int i) { return -static_cast<double>((i / 5) % 4); }, 150);
    // Signed zeros: which zero comes out shows which bar the scan kept.
    add("zeros of both signs", [&](int) { return unit(rng) < 0.5 ? 0.0 : -0.0; },
        [&](int) { return unit(rng) < 0.5 ? 0.0 : -0.0; }, 150);
    add("zeros of both signs among negatives",
        [&](int i) { return i % 3 == 0 ? -1.0 : (unit(rng) < 0.5 ? 0.0 : -0.0); },
        [&](int i) { return i % 3 == 0 ? 1.0 : (unit(rng) < 0.5 ? 0.0 : -0.0); }, 150);
    add("a NaN that passes through", [&](int i) { return i == 40 ? kNaN : 50.0 + unit(rng); },
        [&](int i) { return i == 60 ? kNaN : 40.0 + unit(rng); }, 150);
    add("a run of NaNs", [&](int i) { return i >= 30 && i < 70 ? kNaN : 50.0 + unit(rng); },
        [&](int i) { return i >= 30 && i < 70 ? kNaN : 40.0 + unit(rng); }, 150);
    add("NaNs only", [](int) { return kNaN; }, [](int) { return kNaN; }, 40);
    add("infinities", [&](int i) { return i % 37 == 5 ? kInf : (i % 41 == 9 ? -kInf : unit(rng)); },
        [&](int i) { return i % 29 == 3 ? -kInf : (i % 43 == 7 ? kInf : unit(rng)); }, 200);
    return cases;
}

/// The window extremes as the plain scan takes them: the bar's own value,
/// then std::max / std::min with each older bar from the oldest on.
std::pair<double, double> WindowExtremePlainScan(const WindowExtremeCase& c, std::int64_t i, std::int64_t period) {
    double highest = c.highs[static_cast<std::size_t>(i)], lowest = c.lows[static_cast<std::size_t>(i)];
    for (std::int64_t j = std::max<std::int64_t>(i - period + 1, 0); j < i; ++j) {
        highest = std::max(highest, c.highs[static_cast<std::size_t>(j)]);
        lowest = std::min(lowest, c.lows[static_cast<std::size_t>(j)]);
    }
    return {highest, lowest};
}

/// Equal to the last bit: the same NaN-ness, the same value and the same sign.
bool WindowExtremeSame(double want, double got) {
    if (std::isnan(want) || std::isnan(got)) return std::isnan(want) && std::isnan(got);
    return want == got && std::signbit(want) == std::signbit(got);
}

TEST(WindowExtremes, QueuedExtremesAreThePlainScans) {
    for (const WindowExtremeCase& c : WindowExtremeCases()) {
        const auto n = static_cast<std::int64_t>(c.highs.size());
        for (std::int64_t period : {1, 2, 3, 9, 14, 52, 1000})
            // From the first bar, and continuing from a later bar as an append does.
            for (std::int64_t from : {std::int64_t{0}, n / 3, n - 1}) {
                std::vector<std::pair<double, double>> got(static_cast<std::size_t>(n), {-7.0, -7.0});
                std::vector<int> stores(static_cast<std::size_t>(n), 0);
                detail::ScanHighLow(
                    from, n, period, [&](std::int64_t j) { return c.highs[static_cast<std::size_t>(j)]; },
                    [&](std::int64_t j) { return c.lows[static_cast<std::size_t>(j)]; },
                    [&](std::int64_t i, double highest, double lowest) {
                        got[static_cast<std::size_t>(i)] = {highest, lowest};
                        ++stores[static_cast<std::size_t>(i)];
                    });
                for (std::int64_t i = 0; i < n; ++i) {
                    const auto k = static_cast<std::size_t>(i);
                    ASSERT_EQ(stores[k], i >= from ? 1 : 0) << c.name << ", period " << period << ", bar " << i;
                    if (i < from) continue;
                    const auto want = WindowExtremePlainScan(c, i, period);
                    if (!WindowExtremeSame(want.first, got[k].first) || !WindowExtremeSame(want.second, got[k].second)) {
                        ADD_FAILURE() << c.name << ", period " << period << ", from " << from << ", bar " << i
                                      << ": want " << std::setprecision(17) << want.first << "/" << want.second
                                      << " got " << got[k].first << "/" << got[k].second;
                        break;
                    }
                }
            }
    }
}

}  // namespace
}  // namespace orva::indicators
