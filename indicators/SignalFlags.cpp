/*
 * Stores buy and sell bits as one column per slot and answers questions about a single bar. Writes
 * go through Make, which finds or creates the slot's column; reads index the same columns in place
 * and create nothing. Every column holds exactly size_ entries, so one bar index fits them all,
 * and callers must pass a bar below that size.
 */
#include "indicators/SignalFlags.h"

#include <algorithm>

namespace orva::indicators {

// ---- The table ---------------------------------------------------------------

void SignalSlots::resize(std::size_t n) {
    for (Column& c : columns_) {
        c.words.resize(n, 0);
        c.sides.resize(n, 0);
    }
    size_ = n;
}

void SignalSlots::clear() {
    // room_ survives, so slots made after a clear still reserve the room asked for earlier.
    columns_.clear();
    size_ = 0;
}

void SignalSlots::reserve(std::size_t n) {
    if (n <= room_) return;
    room_ = n;
    for (Column& c : columns_) {
        c.words.reserve(n);
        c.sides.reserve(n);
    }
}

// The returned reference holds only until another slot is made, since adding a column may move the
// others.
SignalSlots::Column& SignalSlots::Make(std::int32_t key) {
    for (Column& c : columns_)
        if (c.key == key) return c;
    Column& c = columns_.emplace_back();
    c.key = key;
    // Reserving before the fill means one allocation: with room for 1000 bars and 200 present,
    // later growth to 1000 moves nothing.
    c.words.reserve(std::max(room_, size_));
    c.sides.reserve(std::max(room_, size_));
    c.words.assign(size_, 0);
    c.sides.assign(size_, 0);
    return c;
}

void SignalSlots::SetBuy(std::size_t bar, std::uint32_t mask, int line, int kind) {
    Column& c = Make(SignalKey(line, kind));
    c.words[bar] |= mask;
    c.sides[bar] |= kBuySide;
}

void SignalSlots::SetSell(std::size_t bar, std::uint32_t mask, int line, int kind) {
    Column& c = Make(SignalKey(line, kind));
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined; mask 0x2 becomes
    // 0x200000000.
    c.words[bar] |= std::uint64_t{mask} << 32;
    c.sides[bar] |= kSellSide;
}

bool SignalSlots::operator==(const SignalSlots& other) const {
    // Must come first: covered indexes both tables by one bar count.
    if (size_ != other.size_) return false;
    // Every slot of either table against the other's (none: no flags).
    auto covered = [](const SignalSlots& a, const SignalSlots& b) {
        for (const Column& c : a.columns_) {
            const Column* d = b.Find(c.key);
            for (std::size_t i = 0; i < a.size_; ++i) {
                const std::uint64_t w = d ? d->words[i] : 0;
                const std::uint8_t s = d ? d->sides[i] : 0;
                if (c.words[i] != w || c.sides[i] != s) return false;
            }
        }
        return true;
    };
    // One pass visits only the first table's slots, so flags in a slot only the other has need the
    // reverse pass.
    return covered(*this, other) && covered(other, *this);
}

// ---- One bar -------------------------------------------------------------------

int SignalFlags::Test(std::uint32_t mask, int line, int kind) const {
    if (line < 0 || line > 10 || kind < 0 || kind > 4) return 0;
    const std::int32_t key = SignalKey(line, kind);
    if (table_->BuyBits(bar_, key) & mask) return 1;
    if (table_->SellBits(bar_, key) & mask) return -1;
    return 0;
}

bool SignalFlags::CountBits(std::uint32_t mask, int& buyCount, int& sellCount) const {
    buyCount = 0;
    sellCount = 0;
    for (const SignalSlots::Column& c : table_->columns_) {
        const std::uint64_t w = c.words[bar_];
        // A slot counts once however many bits match, and may count on both sides.
        if (static_cast<std::uint32_t>(w) & mask) ++buyCount;
        if (static_cast<std::uint32_t>(w >> 32) & mask) ++sellCount;
    }
    return buyCount > 0 || sellCount > 0;
}

bool SignalFlags::HasBuy() const {
    for (const SignalSlots::Column& c : table_->columns_)
        if (c.sides[bar_] & SignalSlots::kBuySide) return true;
    return false;
}

bool SignalFlags::HasSell() const {
    for (const SignalSlots::Column& c : table_->columns_)
        if (c.sides[bar_] & SignalSlots::kSellSide) return true;
    return false;
}

std::uint32_t SignalFlags::AllBits() const {
    std::uint32_t all = 0;
    for (const SignalSlots::Column& c : table_->columns_)
        all |= static_cast<std::uint32_t>(c.words[bar_]) | static_cast<std::uint32_t>(c.words[bar_] >> 32);
    return all;
}

std::uint32_t SignalFlags::BuyBits(int line, int kind) const { return table_->BuyBits(bar_, SignalKey(line, kind)); }

std::uint32_t SignalFlags::SellBits(int line, int kind) const { return table_->SellBits(bar_, SignalKey(line, kind)); }


}  // namespace orva::indicators
