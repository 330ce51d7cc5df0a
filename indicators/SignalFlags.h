#pragma once
// Per-bar buy and sell signal bits of every study. Each study owns one bit; a
// slot is a (line, kind) pair. The chart keeps one SignalFlags per bar.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace orva::indicators {

/// The key of a signal slot: line * 10 + kind (lines 0 to 10, kinds 0 to 4).
constexpr std::int32_t SignalKey(int line, int kind) { return line * 10 + kind; }

/// Signal bits owned by the studies.
namespace signal_bit {
inline constexpr std::uint32_t kWilliamsAD = 0x1;
inline constexpr std::uint32_t kCCI = 0x2;
inline constexpr std::uint32_t kChaikinMoneyFlow = 0x4;
inline constexpr std::uint32_t kDMI = 0x8;
inline constexpr std::uint32_t kMACD = 0x10;
inline constexpr std::uint32_t kMomentum = 0x20;
inline constexpr std::uint32_t kPPO = 0x40;
inline constexpr std::uint32_t kPVO = 0x80;
inline constexpr std::uint32_t kWilliamsR = 0x100;
inline constexpr std::uint32_t kRSI = 0x200;
inline constexpr std::uint32_t kStochasticRSI = 0x400;
inline constexpr std::uint32_t kFastStochastic = 0x800;
inline constexpr std::uint32_t kSlowStochastic = 0x1000;
inline constexpr std::uint32_t kTRIX = 0x2000;
inline constexpr std::uint32_t kUltimateOscillator = 0x4000;
inline constexpr std::uint32_t kPercentB = 0x8000;
inline constexpr std::uint32_t kMoneyFlowIndex = 0x10000;
inline constexpr std::uint32_t kZigZag = 0x20000;
inline constexpr std::uint32_t kKST = 0x40000;
inline constexpr std::uint32_t kHerdTide = 0x80000;
inline constexpr std::uint32_t kCrestLines = 0x100000;
inline constexpr std::uint32_t kCOT = 0x200000;
inline constexpr std::uint32_t kParabolicSAR = 0x400000;
inline constexpr std::uint32_t kMovingAverageCross = 0x1000000;
inline constexpr std::uint32_t kATRStop = 0x2000000;
inline constexpr std::uint32_t kIchimoku = 0x4000000;
inline constexpr std::uint32_t kROC = 0x8000000;
inline constexpr std::uint32_t kCandlePattern = 0x20000000;
inline constexpr std::uint32_t kHistoricVolatility = 0x40000000;
}  // namespace signal_bit

/// The line and kind at which the overlays write their signals.
inline constexpr int kOverlaySignalLine = 10;
inline constexpr int kOverlaySignalKind = 4;

/// Buy and sell bit sets of one bar, keyed by signal slot. A value type held
/// flat: the first two slots of a bar live inside the object (48 bytes, no
/// allocation; a chart's studies write slot 0/0 and the overlays' 10/4), more
/// slots go to one array beside it. A slot's buy (sell) side exists once it
/// was set, even when its bits were cleared again.
class SignalFlags {
public:
    SignalFlags() = default;
    SignalFlags(const SignalFlags& other);
    SignalFlags& operator=(const SignalFlags& other);
    SignalFlags(SignalFlags&&) noexcept = default;
    SignalFlags& operator=(SignalFlags&&) noexcept = default;

    /// ORs mask into the buy (sell) side of the slot, creating it when absent.
    void SetBuy(std::uint32_t mask, int line, int kind) {
        Entry& e = Find(SignalKey(line, kind), true);
        e.buy |= mask;
        e.sides |= kBuySide;
    }
    void SetSell(std::uint32_t mask, int line, int kind) {
        Entry& e = Find(SignalKey(line, kind), true);
        e.sell |= mask;
        e.sides |= kSellSide;
    }
    /// Clears mask on both sides of the slot; creates and removes nothing.
    void ClearBits(std::uint32_t mask, int line, int kind) {
        // Written only when a bit is set: most bars hold none of the mask,
        // and leaving their flags unwritten spares the memory traffic.
        Entry* e = Find(SignalKey(line, kind));
        if (e != nullptr && ((e->buy | e->sell) & mask) != 0) {
            e->buy &= ~mask;
            e->sell &= ~mask;
        }
    }
    /// +1 when the buy side of the slot shares a bit with mask, else -1 when the
    /// sell side does, else 0; 0 for lines outside 0..10 or kinds outside 0..4.
    int Test(std::uint32_t mask, int line, int kind) const;
    /// Counts the slots whose buy (sell) side shares a bit with mask; true when
    /// either count is above 0.
    bool CountBits(std::uint32_t mask, int& buyCount, int& sellCount) const;
    /// True once any slot's buy (sell) side was set.
    bool HasBuy() const;
    bool HasSell() const;
    /// OR of every side of every slot.
    std::uint32_t AllBits() const;
    /// The bits held at one slot (0 when there is none).
    std::uint32_t BuyBits(int line, int kind) const {
        const Entry* e = Find(SignalKey(line, kind));
        return e ? e->buy : 0u;
    }
    std::uint32_t SellBits(int line, int kind) const {
        const Entry* e = Find(SignalKey(line, kind));
        return e ? e->sell : 0u;
    }

private:
    static constexpr std::uint8_t kBuySide = 1;
    static constexpr std::uint8_t kSellSide = 2;
    struct Entry {
        std::uint32_t buy = 0;
        std::uint32_t sell = 0;
        std::int32_t key = 0;
        std::uint8_t sides = 0;  ///< kBuySide, kSellSide: which sides were set
    };
    static constexpr std::size_t kInline = 2;

    const Entry* Find(std::int32_t key) const {
        for (std::size_t k = 0; k < inlineCount_; ++k)
            if (inline_[k].key == key) return &inline_[k];
        if (more_)
            for (const Entry& e : *more_)
                if (e.key == key) return &e;
        return nullptr;
    }
    Entry* Find(std::int32_t key) { return const_cast<Entry*>(std::as_const(*this).Find(key)); }
    Entry& Find(std::int32_t key, bool /*create*/) {
        if (Entry* e = Find(key)) return *e;
        if (inlineCount_ < kInline) {
            Entry& e = inline_[inlineCount_++];
            e = Entry{0, 0, key, 0};
            return e;
        }
        return AddMore(key);
    }
    Entry& AddMore(std::int32_t key);
    template <class Fn>
    void ForEach(Fn fn) const {
        for (std::size_t k = 0; k < inlineCount_; ++k) fn(inline_[k]);
        if (more_)
            for (const Entry& e : *more_) fn(e);
    }

    std::array<Entry, kInline> inline_{};
    std::uint8_t inlineCount_ = 0;
    std::unique_ptr<std::vector<Entry>> more_;
};

}  // namespace orva::indicators
