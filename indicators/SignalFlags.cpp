#include "indicators/SignalFlags.h"

namespace orva::indicators {

namespace {
std::uint32_t ValueAt(const std::map<std::int32_t, std::uint32_t>& map, std::int32_t key) {
    auto it = map.find(key);
    return it == map.end() ? 0u : it->second;
}
}  // namespace

void SignalFlags::ClearBits(std::uint32_t mask, int line, int kind) {
    const std::int32_t key = SignalKey(line, kind);
    if (auto it = buy_.find(key); it != buy_.end()) it->second &= ~mask;
    if (auto it = sell_.find(key); it != sell_.end()) it->second &= ~mask;
}

int SignalFlags::Test(std::uint32_t mask, int line, int kind) const {
    if (buy_.empty() && sell_.empty()) return 0;
    if (line < 0 || line > 10 || kind < 0 || kind > 4) return 0;
    const std::int32_t key = SignalKey(line, kind);
    if (ValueAt(buy_, key) & mask) return 1;
    if (ValueAt(sell_, key) & mask) return -1;
    return 0;
}

bool SignalFlags::CountBits(std::uint32_t mask, int& buyCount, int& sellCount) const {
    buyCount = 0;
    sellCount = 0;
    for (const auto& [key, bits] : buy_)
        if (bits & mask) ++buyCount;
    for (const auto& [key, bits] : sell_)
        if (bits & mask) ++sellCount;
    return buyCount > 0 || sellCount > 0;
}

std::uint32_t SignalFlags::AllBits() const {
    std::uint32_t all = 0;
    for (const auto& [key, bits] : buy_) all |= bits;
    for (const auto& [key, bits] : sell_) all |= bits;
    return all;
}

std::uint32_t SignalFlags::BuyBits(int line, int kind) const { return ValueAt(buy_, SignalKey(line, kind)); }
std::uint32_t SignalFlags::SellBits(int line, int kind) const { return ValueAt(sell_, SignalKey(line, kind)); }

}  // namespace orva::indicators
