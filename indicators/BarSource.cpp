/*
 * Turns the single-precision records of a bar source into the forms the engine's routines read:
 * whole-number volumes, double price columns and a cursor view. Volume and open interest of bar i
 * come from record i + 1, and PriceColumns and the NextRecordVolume fallback share VolumeAsWhole,
 * so both paths give the same number.
 */
#include "indicators/BarSource.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orva::indicators {

// NaN goes first because it fails both comparisons and would reach the cast. As a float,
// 2147483647 rounds to 2147483648, so that value already gives 2147483647.
std::int64_t VolumeAsWhole(float volume) {
    if (std::isnan(volume)) return 0;
    if (volume >= 2147483647.0f) return 2147483647;
    if (volume <= -2147483648.0f) return -2147483648LL;
    return static_cast<std::int64_t>(std::trunc(volume));
}

std::int64_t NextRecordVolume(const BarSource& bars, std::size_t i, std::size_t count) {
    const std::size_t limit = std::min(count, bars.Count());
    if (i + 1 >= limit) return 0;
    if (const PriceColumns* c = bars.Columns(); c != nullptr && c->Size() >= limit) return c->Volume()[i + 1];
    return VolumeAsWhole(bars.At(i + 1).volume);
}

double NextRecordOpenInterest(const BarSource& bars, std::size_t i, std::size_t count) {
    const std::size_t limit = std::min(count, bars.Count());
    if (i + 1 >= limit) return 0.0;
    return static_cast<double>(bars.At(i + 1).openInterest);
}

void PriceColumns::Update(const BarValues* bars, std::size_t from, std::size_t n) {
    // Capping `from` at the old size makes bars never converted before get converted, since resize
    // leaves them unset.
    from = std::min({from, n, close_.size()});
    for (auto* c : {&open_, &high_, &low_, &close_}) {
        if (c->capacity() < n) c->reserve(n + n / 8 + 64);
        c->resize(n);
    }
    if (volume_.capacity() < n) volume_.reserve(n + n / 8 + 64);
    volume_.resize(n);
    for (std::size_t k = from; k < n; ++k) {
        const BarValues& b = bars[k];
        open_[k] = static_cast<double>(b.open);
        high_[k] = static_cast<double>(b.high);
        low_[k] = static_cast<double>(b.low);
        close_[k] = static_cast<double>(b.close);
        volume_[k] = VolumeAsWhole(b.volume);
    }
}

BarRange::BarRange(const BarSource& bars, std::size_t count)
    : bars_(&bars), count_(std::min(count, bars.Count())) {}

BarValues BarRange::Bar() const {
    if (cursor_ >= bars_->Count()) throw std::out_of_range("bar index out of range");
    return bars_->At(cursor_);
}

}  // namespace orva::indicators
