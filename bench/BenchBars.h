#pragma once
// Generated bars for the indicator benchmarks: a random walk of closes with
// opens, highs, lows and volumes around it, the same on every run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "indicators/BarSource.h"

namespace orva::bench {

inline std::vector<indicators::BarValues> MakeBars(std::size_t n) {
    std::vector<indicators::BarValues> bars;
    std::uint64_t state = 88172645463325252ULL;
    auto next = [&]() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return double(state % 1000000) / 1000000.0;
    };
    double close = 100.0;
    for (std::size_t i = 0; i < n; ++i) {
        close = std::max(1.0, close + (next() - 0.5) * 2.0);
        const double open = close + (next() - 0.5);
        indicators::BarValues b;
        b.date = 20000101 + std::int32_t(i);
        b.open = float(open);
        b.close = float(close);
        b.high = float(std::max(open, close) + next());
        b.low = float(std::min(open, close) - next());
        b.volume = float(1000 + int(next() * 5000));
        b.openInterest = 10000.0f;
        bars.push_back(b);
    }
    return bars;
}

}  // namespace orva::bench
