#pragma once
// Helpers shared by the engine's routine families (not part of the public API).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "indicators/IndicatorEngine.h"

namespace orva::indicators::detail {

/// A period from settings or a file, held within [minimum, kMaxPeriod].
inline std::int64_t BoundPeriod(int period, int minimum = 1) {
    return std::clamp(period, minimum, kMaxPeriod);
}

/// The prices of bars first to count - 1 as the engine reads them, fetched
/// once per call so that window scans do not go back to the source per bar.
class PriceCache {
public:
    PriceCache(const IndicatorEngine& e, const BarSource& bars, std::size_t first, std::size_t count)
        : first_(std::min(first, count)) {
        std::vector<BarValues> raw(count - first_);
        if (!raw.empty()) bars.Read(first_, raw.size(), raw.data());
        data_.reserve(raw.size());
        for (const BarValues& b : raw) data_.push_back(e.OhlcOf(b));
    }
    const Ohlc& operator[](std::size_t i) const { return data_[i - first_]; }

private:
    std::size_t first_;
    std::vector<Ohlc> data_;
};

/// Index of the first bar a window of `period` bars ending at `start` reaches.
inline std::size_t WindowStart(std::size_t start, std::int64_t period) {
    const std::int64_t first = static_cast<std::int64_t>(start) - period;
    return first < 0 ? 0 : static_cast<std::size_t>(first);
}

/// Makes sure the slot of bar i exists (new slots empty).
inline void EnsureSlot(SignalSlots& slots, std::size_t i) {
    if (slots.size() < i + 1) slots.resize(i + 1);
}

/// Signal verdicts of one bar.
enum Verdict : int { kNone = 0, kBuy = 1, kSell = -1 };

/// The per-bar signal update: clears the study's mask at the slot in both maps,
/// then sets it on the side of the verdict (the caller decides the verdict only
/// when signals are switched on and the bar is past the first).
inline void UpdateSignal(SignalSlots& slots, std::size_t i, std::uint32_t mask, int line, int kind,
                         int verdict) {
    if (verdict == kNone && i >= slots.size()) return;  // nothing to clear or set
    EnsureSlot(slots, i);
    SignalFlags& flags = slots[i];
    flags.ClearBits(mask, line, kind);
    if (verdict > 0)
        flags.SetBuy(mask, line, kind);
    else if (verdict < 0)
        flags.SetSell(mask, line, kind);
}

/// Rounds to single precision and widens back (the stored form of the
/// single-precision averages).
inline double ToFloat(double v) { return static_cast<double>(static_cast<float>(v)); }

/// The smoothing factor 2 / (period + 1) computed in single precision.
inline float FloatFactor(std::int64_t period) { return 2.0f / static_cast<float>(period + 1); }

/// The price of the band and oscillator selectors: 1 high, 2 low, 3 close, any
/// other value open.
inline double SelectPrice(const IndicatorEngine& e, const BarValues& b, int price) {
    switch (price) {
        case 1: return e.High(b);
        case 2: return e.Low(b);
        case 3: return e.Close(b);
        default: return e.Open(b);
    }
}

/// Signed index helpers (all window arithmetic is done in 64 bits).
inline std::int64_t I(std::size_t i) { return static_cast<std::int64_t>(i); }
inline std::size_t U(std::int64_t i) { return static_cast<std::size_t>(i); }

}  // namespace orva::indicators::detail
