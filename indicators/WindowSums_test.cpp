// Window sums side by side against each bar's window summed alone.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "indicators/ProcessorFeatures.h"
#include "indicators/TestBars.h"
#include "indicators/WindowSums.h"

namespace orva::indicators::detail {
namespace {

// Runs around the groups of sixteen and thirty-two bars and windows of one
// bar up, over values of mixed sizes (whose sums depend on the order of the
// additions), NaNs, infinities of both signs and a -0: each way gives every
// bar the bits of its window added from the oldest value on, and writes
// nothing past the last bar.
TEST(WindowSums, EachBarAsItsWindowSummedFromTheOldest) {
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> any(-1.0, 1.0);
    std::vector<double> values(200);
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = any(rng) * (k % 3 == 0 ? 1e12 : 1.0);
    std::vector<double> edges = values;
    edges[40] = std::numeric_limits<double>::quiet_NaN();
    edges[70] = std::numeric_limits<double>::infinity();
    edges[75] = -std::numeric_limits<double>::infinity();
    edges[100] = -0.0;
    struct Case {
        std::string name;
        const std::vector<double>* values;
    } cases[] = {{"mixed sizes", &values}, {"NaN, infinities and -0", &edges}};
    constexpr double kUnwritten = 12345.0;
    for (const Case& c : cases) {
        for (const bool quads : {false, true}) {
            if (quads && !QuadDivisions()) continue;
            for (const std::int64_t n : {1, 2, 3, 14, 20}) {
                for (const std::int64_t bars : {0, 1, 15, 16, 17, 31, 32, 33, 48, 63, 64, 65, 150}) {
                    const std::string what = c.name + (quads ? ", quads" : ", pairs") + ", window " +
                                             std::to_string(n) + ", " + std::to_string(bars) + " bars";
                    std::vector<double> sums(static_cast<std::size_t>(bars) + 1, kUnwritten);
                    WindowSums(c.values->data(), bars, n, sums.data(), quads);
                    for (std::int64_t b = 0; b < bars; ++b) {
                        double want = 0.0;
                        for (std::int64_t j = b; j < b + n; ++j) want += (*c.values)[static_cast<std::size_t>(j)];
                        const double got = sums[static_cast<std::size_t>(b)];
                        ASSERT_TRUE(test::SameBitsOrNaN(got, want))
                            << what << ": bar " << b << " want " << want << " got " << got;
                    }
                    EXPECT_EQ(sums.back(), kUnwritten) << what << ": written past the last bar";
                }
            }
        }
    }
}

}  // namespace
}  // namespace orva::indicators::detail
