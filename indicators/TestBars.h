#pragma once
// Bar builders shared by the indicator tests.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

#include "indicators/BarSource.h"
#include "indicators/IndicatorEngine.h"

namespace orva::indicators::test {

/// n prices walking from `from` by uniform steps of at most `step` either way.
template <class Rng>
std::vector<double> RandomWalk(Rng& rng, double from, double step, std::size_t n = 20) {
    std::vector<double> p(n);
    std::uniform_real_distribution<double> move(-step, step);
    double v = from;
    for (double& x : p) x = v += move(rng);
    return p;
}

/// Twenty or more prices with a zero, both infinities, a NaN and -0 put in
/// (at 2, 6, 12, 15 and 17).
inline std::vector<double> WithOddPrices(std::vector<double> p) {
    p[2] = 0.0;
    p[6] = std::numeric_limits<double>::infinity();
    p[12] = -std::numeric_limits<double>::infinity();
    p[15] = std::numeric_limits<double>::quiet_NaN();
    p[17] = -0.0;
    return p;
}

/// How the tests compare the values of a series: a number to the bit (-0 is
/// not 0), and a NaN as any NaN, since the sign and payload of a NaN that an
/// operation makes are left to the processor and the compiler (gcc and clang
/// give the two signs for the same formula).
inline bool SameBitsOrNaN(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

/// The ways a routine with a wider way is run by its tests: the plain one,
/// and the wider one too where the processor has it (`available`).
inline std::vector<bool> PlainAndWider(bool available) {
    if (available) return {false, true};
    return {false};
}

/// The signal of one bar: +1 buy, -1 sell, 0 none (also beyond the slots).
inline int SignalAt(const SignalSlots& s, std::size_t i, std::uint32_t bit, int line = 0, int kind = 0) {
    return i < s.size() ? s[i].Test(bit, line, kind) : 0;
}

/// Bars with the given closes; open = high = low = close, volume 0.
inline VectorBarSource Closes(const std::vector<double>& closes) {
    std::vector<BarValues> bars;
    std::int32_t date = 20240102;
    for (double c : closes) {
        const float f = static_cast<float>(c);
        bars.push_back(BarValues{date++, f, f, f, f, 0.0f, 0.0f});
    }
    return VectorBarSource(std::move(bars));
}
inline VectorBarSource Closes(std::initializer_list<double> closes) { return Closes(std::vector<double>(closes)); }

/// Each value as a bar holds it: rounded to single precision and widened back.
inline std::vector<double> AsBarsHoldThem(const std::vector<double>& values) {
    std::vector<double> held;
    for (double v : values) held.push_back(static_cast<double>(static_cast<float>(v)));
    return held;
}

struct Hlc {
    double high, low, close;
};

/// Bars from high, low, close (open = close), with optional record volumes.
inline VectorBarSource HighLowClose(std::initializer_list<Hlc> rows, std::initializer_list<double> volumes = {}) {
    std::vector<BarValues> bars;
    std::int32_t date = 20240102;
    auto v = volumes.begin();
    for (const Hlc& r : rows) {
        BarValues b{date++, float(r.close), float(r.high), float(r.low), float(r.close), 0.0f, 0.0f};
        if (v != volumes.end()) b.volume = float(*v++);
        bars.push_back(b);
    }
    return VectorBarSource(std::move(bars));
}

/// The first n bars of a vector, handed over one at a time with no array and
/// no price columns: the routines then copy the prices they read, from the
/// first bar a recomputation reaches.
class CopiedBars final : public BarSource {
public:
    CopiedBars(const std::vector<BarValues>& bars, std::size_t n) : bars_(bars), n_(n) {}
    std::size_t Count() const override { return n_; }
    BarValues At(std::size_t i) const override { return bars_[i]; }

private:
    const std::vector<BarValues>& bars_;
    std::size_t n_;
};

/// The bar counts of the calls that feed n bars `step` at a time (step,
/// 2 step, ..., n last; none for no bars): how the tests append to a series
/// call by call, with a fixed number of calls even where a broken routine
/// leaves its series short.
inline std::vector<std::size_t> CallEnds(std::size_t n, std::size_t step) {
    std::vector<std::size_t> ends;
    for (std::size_t m = 0; m < n;) ends.push_back(m = std::min(m + std::max<std::size_t>(step, 1), n));
    return ends;
}

/// A deterministic random walk of n bars: prices near 100 with flat stretches
/// (equal highs and lows, unchanged closes) and some zero volumes, so that the
/// zero-divisor branches are reached too.
inline std::vector<BarValues> RandomBars(std::size_t n, std::uint32_t seed = 12345) {
    std::uint64_t state = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    auto next = [&]() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>((state >> 33) & 0xFFFFFF) / double(0x1000000);  // [0, 1)
    };
    std::vector<BarValues> bars;
    double close = 100.0;
    for (std::size_t i = 0; i < n; ++i) {
        BarValues b;
        b.date = 20200101 + static_cast<std::int32_t>(i);
        const bool flat = (i / 17) % 5 == 3;  // a flat stretch now and then
        if (!flat) close += (next() - 0.5) * 4.0;
        const double open = flat ? close : close + (next() - 0.5) * 2.0;
        const double high = flat ? close : std::max(open, close) + next() * 2.0;
        const double low = flat ? close : std::min(open, close) - next() * 2.0;
        b.open = float(open);
        b.high = float(high);
        b.low = float(low);
        b.close = float(close);
        b.volume = (i % 11 == 5) ? 0.0f : float(std::floor(1000.0 + next() * 5000.0));
        b.openInterest = float(std::floor(20000.0 + next() * 1000.0));
        bars.push_back(b);
    }
    return bars;
}

}  // namespace orva::indicators::test
