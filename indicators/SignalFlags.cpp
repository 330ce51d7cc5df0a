#include "indicators/SignalFlags.h"

namespace orva::indicators {

// The chart keeps one per bar: two slots held inline, no allocation.
static_assert(sizeof(SignalFlags) <= 48);

SignalFlags::SignalFlags(const SignalFlags& other)
    : inline_(other.inline_),
      inlineCount_(other.inlineCount_),
      more_(other.more_ ? std::make_unique<std::vector<Entry>>(*other.more_) : nullptr) {}

SignalFlags& SignalFlags::operator=(const SignalFlags& other) {
    if (this != &other) {
        inline_ = other.inline_;
        inlineCount_ = other.inlineCount_;
        more_ = other.more_ ? std::make_unique<std::vector<Entry>>(*other.more_) : nullptr;
    }
    return *this;
}

SignalFlags::Entry& SignalFlags::AddMore(std::int32_t key) {
    if (!more_) more_ = std::make_unique<std::vector<Entry>>();
    more_->push_back(Entry{0, 0, key, 0});
    return more_->back();
}

int SignalFlags::Test(std::uint32_t mask, int line, int kind) const {
    if (line < 0 || line > 10 || kind < 0 || kind > 4) return 0;
    const Entry* e = Find(SignalKey(line, kind));
    if (!e) return 0;
    if (e->buy & mask) return 1;
    if (e->sell & mask) return -1;
    return 0;
}

bool SignalFlags::CountBits(std::uint32_t mask, int& buyCount, int& sellCount) const {
    buyCount = 0;
    sellCount = 0;
    ForEach([&](const Entry& e) {
        if (e.buy & mask) ++buyCount;
        if (e.sell & mask) ++sellCount;
    });
    return buyCount > 0 || sellCount > 0;
}

bool SignalFlags::HasBuy() const {
    bool any = false;
    ForEach([&](const Entry& e) { any = any || (e.sides & kBuySide) != 0; });
    return any;
}

bool SignalFlags::HasSell() const {
    bool any = false;
    ForEach([&](const Entry& e) { any = any || (e.sides & kSellSide) != 0; });
    return any;
}

std::uint32_t SignalFlags::AllBits() const {
    std::uint32_t all = 0;
    ForEach([&](const Entry& e) { all |= e.buy | e.sell; });
    return all;
}

}  // namespace orva::indicators
