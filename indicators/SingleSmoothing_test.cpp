// Single-precision exponential averages moved on plainly and fused.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "indicators/ProcessorFeatures.h"
#include "indicators/SingleSmoothing.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

double Single(double v) { return static_cast<double>(static_cast<float>(v)); }

/// A value before and an input whose weighted price brings the kept value
/// exactly to the midpoint of two single-precision values near 0.1 once the
/// kept product is rounded on its own, while the exact product lands beside
/// it: the plain step and a fused one round to different single-precision
/// values (the sum far smaller than either part, so the product's rounding
/// shows). `previous` draws candidates for the value before.
template <class Draw>
std::pair<double, double> Tie(double weight, double keep, Draw previous) {
    for (int tries = 0; tries < 1000000; ++tries) {
        const double p = previous();
        const double kept = keep * p;
        const double midpoint = Single(0.1) + std::ldexp(1.0, -28);  // a single's step near 0.1 is 2^-27
        const double x = (midpoint - kept) / weight;
        if (weight * x + kept != midpoint) continue;
        if (Single(std::fma(keep, p, weight * x)) == Single(midpoint)) continue;
        return {p, x};
    }
    return {std::numeric_limits<double>::quiet_NaN(), 0.0};
}

// Every way against each step worked alone (each product rounded on its own,
// then the sum, then single precision): the same bits (any NaN for a NaN) for
// runs of every length up to 20, on prices of every size, from a standing
// start and from values under way, single-precision or not, with a keep
// that is not a single-precision value, and where a fused step from an
// unrounded value would round the other way.
TEST(SingleSmoothing, EveryWayGivesThePlainStepsBits) {
    auto factors = [](int period) {
        const float a = 2.0f / static_cast<float>(period + 1);
        return std::pair<double, double>{static_cast<double>(a), static_cast<double>(1.0f - a)};
    };
    std::mt19937_64 rng(7);
    auto prices = [&](double from, double step) { return test::RandomWalk(rng, from, step); };
    struct Case {
        std::string name;
        std::vector<double> in;
        double previous, weight, keep;
    };
    const auto [w20, k20] = factors(20);
    const auto [w4, k4] = factors(4);
    std::vector<Case> cases = {
        {"ordinary prices from a single-precision value", prices(350.0, 4.0), 350.25, w20, k20},
        {"ordinary prices from an unrounded value", prices(80.0, 1.5), 80.123456789, w4, k4},
        {"period 1 (nothing kept)", prices(20.0, 3.0), 20.0, factors(1).first, factors(1).second},
        {"tiny prices", prices(3e-41, 1e-41), 3e-41, w4, k4},
        {"prices past single precision", prices(3.3e38, 4e37), 3.3e38, w4, k4},
        {"negative prices through zero", prices(0.5, 2.0), 0.0, w20, k20},
        {"a keep that is not a single-precision value", prices(100.0, 2.0), 100.0, 2.0 / 21.0, 19.0 / 21.0},
    };
    {
        Case odd{"NaN, infinite and zero prices", test::WithOddPrices(prices(10.0, 1.0)), 10.0, w4, k4};
        cases.push_back(odd);
    }
    std::uniform_real_distribution<double> near100(99.0, 101.0);
    {
        Case tie{"an unrounded first value a fused step would round the other way", prices(100.0, 2.0), 0.0, w4, k4};
        const auto [p, x] = Tie(w4, k4, [&] { return near100(rng); });
        ASSERT_FALSE(std::isnan(p)) << tie.name << ": none found";
        tie.previous = p;
        tie.in[0] = x;
        cases.push_back(tie);
    }
    {
        Case tie{"a keep that is not single, where fused steps would round the other way", prices(100.0, 2.0), 0.0,
                 2.0 / 21.0, 19.0 / 21.0};
        const auto [p, x] = Tie(tie.weight, tie.keep, [&] { return Single(near100(rng)); });
        ASSERT_FALSE(std::isnan(p)) << tie.name << ": none found";
        tie.previous = p;
        tie.in[0] = x;
        cases.push_back(tie);
    }
    const auto same = test::SameBitsOrNaN;
    const std::vector<bool> ways = test::PlainAndWider(detail::FusedMultiplyAdd());
    for (const Case& c : cases)
        for (bool fused : ways)
            for (std::size_t n = 1; n <= c.in.size(); ++n) {
                std::vector<double> want;
                double p = c.previous;
                for (std::size_t k = 0; k < n; ++k) {
                    const double weighted = c.weight * c.in[k], kept = c.keep * p;
                    want.push_back(p = Single(weighted + kept));
                }
                std::vector<double> out(n + 1, -1.0);
                double previous = c.previous;
                detail::SmoothSingle(c.in.data(), n, c.weight, c.keep, previous, out.data(), fused);
                const std::string way = c.name + (fused ? ", fused, " : ", plain, ") + std::to_string(n) + " values";
                for (std::size_t k = 0; k < n; ++k)
                    EXPECT_TRUE(same(out[k], want[k]))
                        << way << ", value " << k << " (input " << c.in[k] << "): want " << want[k] << ", got "
                        << out[k];
                EXPECT_EQ(out[n], -1.0) << way << ": written past the last value";
                EXPECT_TRUE(same(previous, want[n - 1])) << way << ": left at the last value";
            }
}

// Lines moved on side by side: each line's values are those of its own steps
// worked alone, for one to six lines (two groups of up to four), with lines
// that start from an unrounded value among ones that do not (one where a
// fused first step would round the other way), and a group with a keep that
// is not a single-precision value.
TEST(SingleSmoothing, LinesSideBySideGiveEachLinesOwnBits) {
    auto factors = [](int period) {
        const float a = 2.0f / static_cast<float>(period + 1);
        return std::pair<double, double>{static_cast<double>(a), static_cast<double>(1.0f - a)};
    };
    std::mt19937_64 rng(11);
    const std::vector<double> walk = test::WithOddPrices(test::RandomWalk(rng, 120.0, 3.0));
    struct Line {
        double weight, keep, previous;
    };
    auto line = [&](int period, double previous) {
        const auto [w, k] = factors(period);
        return Line{w, k, previous};
    };
    struct Case {
        std::string name;
        std::vector<Line> lines;
        double first = std::numeric_limits<double>::quiet_NaN();  ///< the first input, where not the walk's
    };
    std::vector<Case> cases = {
        {"one line", {line(13, 120.0)}},
        {"three lines from single-precision values", {line(13, 120.0), line(8, 120.0), line(5, 120.0)}},
        {"one of four lines from an unrounded value",
         {line(13, 120.0), line(8, 120.123456789), line(5, 120.0), line(3, 119.5)}},
        {"a keep that is not a single-precision value among three",
         {line(13, 120.0), Line{2.0 / 21.0, 19.0 / 21.0, 120.0}, line(5, 120.0)}},
        {"six lines, the second group from an unrounded value",
         {line(2, 120.0), line(3, 120.0), line(4, 120.0), line(5, 120.0), line(6, 0.1), line(7, 120.0)}},
    };
    {
        const auto [w4, k4] = factors(4);
        std::uniform_real_distribution<double> near100(99.0, 101.0);
        const auto [p, x] = Tie(w4, k4, [&] { return near100(rng); });
        ASSERT_FALSE(std::isnan(p)) << "no value before found that a fused step rounds the other way";
        cases.push_back({"a line from an unrounded value a fused step would round the other way, among three",
                         {line(13, 100.0), Line{w4, k4, p}, line(5, 100.0)}, x});
    }
    const auto same = test::SameBitsOrNaN;
    for (const Case& c : cases)
        for (bool fused : test::PlainAndWider(detail::FusedMultiplyAdd()))
            for (std::size_t n : {std::size_t{1}, std::size_t{2}, walk.size()}) {
                std::vector<double> in = walk;
                if (!std::isnan(c.first)) in[0] = c.first;
                std::vector<std::vector<double>> out(c.lines.size(), std::vector<double>(n + 1, -1.0));
                std::vector<detail::SmoothedLine> lines;
                for (std::size_t l = 0; l < c.lines.size(); ++l)
                    lines.push_back({.weight = c.lines[l].weight, .keep = c.lines[l].keep,
                                     .previous = c.lines[l].previous, .out = out[l].data()});
                detail::SmoothSingleLines(in.data(), n, lines, fused);
                for (std::size_t l = 0; l < c.lines.size(); ++l) {
                    const std::string way = c.name + (fused ? ", fused, " : ", plain, ") + std::to_string(n) +
                                            " values, line " + std::to_string(l);
                    double p = c.lines[l].previous;
                    for (std::size_t k = 0; k < n; ++k) {
                        const double weighted = c.lines[l].weight * in[k], kept = c.lines[l].keep * p;
                        p = Single(weighted + kept);
                        EXPECT_TRUE(same(out[l][k], p))
                            << way << ", value " << k << " (input " << in[k] << "): want " << p << ", got " << out[l][k];
                    }
                    EXPECT_EQ(out[l][n], -1.0) << way << ": written past the last value";
                    EXPECT_TRUE(same(lines[l].previous, p)) << way << ": left at the last value";
                }
            }
}

}  // namespace
}  // namespace orva::indicators
