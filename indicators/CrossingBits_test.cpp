// Crossings as words of bits: level crossings four and two bars at a time,
// and the crossings listed from the words.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "indicators/CrossingBits.h"
#include "indicators/EngineSupport.h"
#include "indicators/ProcessorFeatures.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

// Each way against each bar worked alone by the rule (rising through the
// lower level: before <= lower < now; falling through the upper one: now <
// upper <= before, both on the scaled values), for runs of every length up
// to 70 (odd bars, fours, more than one word): values on the levels, NaN and
// infinite ones, scaled and not, levels the wrong way round; the words are
// written whole, with nothing past the last bar.
TEST(CrossingBits, LevelCrossingsMatchEachBarWorkedAlone) {
    std::mt19937 rng(23);
    auto values = [&](double low, double high, bool onLevels) {
        std::vector<double> v(71);
        std::uniform_real_distribution<double> any(low, high);
        std::uniform_int_distribution<int> level(0, 3);
        const double levels[] = {0.2, 0.8, 0.5, 0.3};
        for (double& x : v) x = onLevels ? levels[level(rng)] : any(rng);
        return v;
    };
    struct Case {
        std::string name;
        std::vector<double> values;
        double scale, lower, upper;
    };
    std::vector<Case> cases = {
        {"fractions scaled to percentages", values(0.0, 1.0, false), 100.0, 20.0, 80.0},
        {"values on the levels", values(0.0, 1.0, true), 100.0, 20.0, 80.0},
        {"percentages unscaled", values(0.0, 100.0, false), 1.0, 30.0, 70.0},
        {"levels the wrong way round", values(0.0, 100.0, false), 1.0, 60.0, 40.0},
    };
    {
        Case odd{"NaN and infinite values", values(0.0, 1.0, false), 100.0, 20.0, 80.0};
        for (std::size_t k : {4u, 30u, 63u}) odd.values[k] = std::numeric_limits<double>::quiet_NaN();
        odd.values[10] = std::numeric_limits<double>::infinity();
        odd.values[50] = -std::numeric_limits<double>::infinity();
        cases.push_back(odd);
    }
    const std::vector<bool> ways = test::PlainAndWider(detail::QuadDivisions());
    for (const Case& c : cases)
        for (bool quads : ways)
            for (std::size_t n = 1; n + 1 <= c.values.size(); ++n) {
                std::uint64_t buy[3], sell[3];
                std::fill_n(buy, 3, ~std::uint64_t{0});
                std::fill_n(sell, 3, ~std::uint64_t{0});
                detail::LevelCrossingBits(c.values.data(), n, c.scale, c.lower, c.upper, buy, sell, quads);
                const std::string way = c.name + (quads ? ", fours, " : ", pairs, ") + std::to_string(n) + " bars";
                for (std::size_t k = 0; k < 64 * ((n + 63) / 64); ++k) {
                    bool wantBuy = false, wantSell = false;
                    if (k < n) {
                        const double before = c.scale * c.values[k], now = c.scale * c.values[k + 1];
                        wantBuy = before <= c.lower && c.lower < now;
                        wantSell = now < c.upper && c.upper <= before;
                    }
                    EXPECT_EQ(((buy[k / 64] >> (k % 64)) & 1) != 0, wantBuy)
                        << way << ", bar " << k << ": " << c.values[k] << " -> " << c.values[k + 1];
                    EXPECT_EQ(((sell[k / 64] >> (k % 64)) & 1) != 0, wantSell)
                        << way << ", bar " << k << ": " << c.values[k] << " -> " << c.values[k + 1];
                }
            }
}

// A line's crossings of its signal line, each way against each bar worked
// alone by the rule: buy where the signal line was at or above the line the
// bar before (strictly above, for the strict rule) and is below it now, sell
// the other way round, with each filter (any crossing; the line below (above)
// zero at both bars, as TRIX's style 0 takes them; the line below (above)
// zero at the bar, as the KST's zero filter does; the signal line below
// (above) zero at the bar). Runs of every length up to 70, ties, zeros, NaN
// and infinite values; the words are written whole.
TEST(CrossingBits, LineCrossingsMatchEachBarWorkedAlone) {
    std::mt19937 rng(17);
    auto values = [&](bool coarse) {
        std::vector<double> v(71);
        std::uniform_real_distribution<double> fine(-1.0, 1.0);
        std::uniform_int_distribution<int> step(-1, 1);
        for (double& x : v) x = coarse ? 0.5 * step(rng) : fine(rng);
        return v;
    };
    struct Case {
        std::string name;
        std::vector<double> line, signal;
    };
    std::vector<Case> cases = {
        {"random lines about zero", values(false), values(false)},
        {"lines on few levels (ties and zeros)", values(true), values(true)},
    };
    {
        Case odd{"NaN and infinite values", values(false), values(false)};
        for (std::size_t k : {3u, 17u, 40u}) odd.line[k] = std::numeric_limits<double>::quiet_NaN();
        for (std::size_t k : {9u, 64u}) odd.signal[k] = std::numeric_limits<double>::quiet_NaN();
        odd.line[22] = std::numeric_limits<double>::infinity();
        odd.signal[23] = -std::numeric_limits<double>::infinity();
        cases.push_back(odd);
    }
    using detail::LineFilter;
    const std::pair<LineFilter, const char*> filters[] = {{LineFilter::kAny, "any crossing"},
                                                          {LineFilter::kLineBeyondZero, "line beyond zero"},
                                                          {LineFilter::kLineBeyondZeroAtBar, "line beyond zero at the bar"},
                                                          {LineFilter::kSignalBeyondZero, "signal beyond zero"}};
    const std::vector<bool> ways = test::PlainAndWider(detail::QuadDivisions());
    for (const Case& c : cases)
        for (const auto& [filter, filterName] : filters)
            for (bool strict : {false, true})
                for (bool quads : ways)
                    for (std::size_t n = 1; n + 1 <= c.line.size(); ++n) {
                        std::uint64_t buy[3], sell[3];
                        std::fill_n(buy, 3, ~std::uint64_t{0});
                        std::fill_n(sell, 3, ~std::uint64_t{0});
                        detail::LineCrossingBits(c.line.data(), c.signal.data(), n, {filter, strict}, buy, sell, quads);
                        const std::string way = c.name + ", " + filterName + (strict ? ", strict" : "") +
                                                (quads ? ", fours, " : ", pairs, ") + std::to_string(n) + " bars";
                        for (std::size_t k = 0; k < 64 * ((n + 63) / 64); ++k) {
                            bool wantBuy = false, wantSell = false;
                            if (k < n) {
                                const double pl = c.line[k], l = c.line[k + 1], ps = c.signal[k], s = c.signal[k + 1];
                                wantBuy = (strict ? ps > pl : ps >= pl) && l > s;
                                wantSell = (strict ? pl > ps : pl >= ps) && s > l;
                                if (filter == LineFilter::kLineBeyondZero) {
                                    wantBuy = wantBuy && pl < 0.0 && l < 0.0;
                                    wantSell = wantSell && pl > 0.0 && l > 0.0;
                                } else if (filter == LineFilter::kLineBeyondZeroAtBar) {
                                    wantBuy = wantBuy && l < 0.0;
                                    wantSell = wantSell && l > 0.0;
                                } else if (filter == LineFilter::kSignalBeyondZero) {
                                    wantBuy = wantBuy && s < 0.0;
                                    wantSell = wantSell && s > 0.0;
                                }
                            }
                            EXPECT_EQ(((buy[k / 64] >> (k % 64)) & 1) != 0, wantBuy)
                                << way << ", bar " << k << ": line " << c.line[k] << " -> "
                                << (k < n ? c.line[k + 1] : 0.0) << ", signal " << c.signal[k];
                            EXPECT_EQ(((sell[k / 64] >> (k % 64)) & 1) != 0, wantSell)
                                << way << ", bar " << k << ": line " << c.line[k] << " -> "
                                << (k < n ? c.line[k + 1] : 0.0) << ", signal " << c.signal[k];
                        }
                    }
}

// The bars listed from the words: in rising order from the first bar given,
// a buy winning where both bits are set, bits past the last bar left out.
TEST(CrossingBits, CrossingsListedFromTheWords) {
    struct Case {
        std::string name;
        std::vector<std::uint64_t> buy, sell;
        std::size_t n, from;
        std::vector<std::size_t> bars;
        std::vector<std::int32_t> verdicts;
    };
    const std::vector<Case> cases = {
        {"none", {0}, {0}, 64, 0, {}, {}},
        {"a buy and a sell in one word", {0b0100}, {0b0001}, 10, 100, {100, 102}, {detail::kSell, detail::kBuy}},
        {"both bits: the buy wins", {0b10}, {0b10}, 2, 0, {1}, {detail::kBuy}},
        {"bits past the last bar left out", {~std::uint64_t{0}}, {0}, 3, 5, {5, 6, 7}, {1, 1, 1}},
        {"over two words", {std::uint64_t{1} << 63, 0b1}, {0, 0b100}, 70, 1000, {1063, 1064, 1066},
         {detail::kBuy, detail::kBuy, detail::kSell}},
        {"a second word cut short", {0, ~std::uint64_t{0}}, {0, 0}, 66, 0, {64, 65}, {1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<std::size_t> bars(c.n + 1, 9999);
        std::vector<std::int32_t> verdicts(c.n + 1, 99);
        const std::size_t listed = detail::ListCrossings(c.buy.data(), c.sell.data(), c.n, c.from, bars.data(),
                                                         verdicts.data());
        ASSERT_EQ(listed, c.bars.size()) << c.name;
        for (std::size_t k = 0; k < listed; ++k) {
            EXPECT_EQ(bars[k], c.bars[k]) << c.name << ", crossing " << k;
            EXPECT_EQ(verdicts[k], c.verdicts[k]) << c.name << ", crossing " << k;
        }
    }
}

}  // namespace
}  // namespace orva::indicators
