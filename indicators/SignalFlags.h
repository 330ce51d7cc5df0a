#pragma once
// Per-bar buy and sell signal bits of every study. Each study owns one bit; a
// slot is a (line, kind) pair. The chart keeps one SignalFlags per bar.
#include <cstdint>
#include <map>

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

/// Buy and sell bit sets of one bar, keyed by signal slot. A value type.
class SignalFlags {
public:
    /// ORs mask into the buy (sell) entry of the slot, creating it when absent.
    void SetBuy(std::uint32_t mask, int line, int kind) { buy_[SignalKey(line, kind)] |= mask; }
    void SetSell(std::uint32_t mask, int line, int kind) { sell_[SignalKey(line, kind)] |= mask; }
    /// Clears mask in the slot's entry of both maps; creates and removes nothing.
    void ClearBits(std::uint32_t mask, int line, int kind);
    /// +1 when the buy entry of the slot shares a bit with mask, else -1 when the
    /// sell entry does, else 0; 0 for lines outside 0..10 or kinds outside 0..4.
    int Test(std::uint32_t mask, int line, int kind) const;
    /// Counts the entries (any slot) of each map that share a bit with mask;
    /// true when either count is above 0.
    bool CountBits(std::uint32_t mask, int& buyCount, int& sellCount) const;
    bool HasBuy() const { return !buy_.empty(); }
    bool HasSell() const { return !sell_.empty(); }
    /// OR of every value of both maps.
    std::uint32_t AllBits() const;
    /// The bits held at one slot (0 when there is no entry).
    std::uint32_t BuyBits(int line, int kind) const;
    std::uint32_t SellBits(int line, int kind) const;

    const std::map<std::int32_t, std::uint32_t>& BuyMap() const { return buy_; }
    const std::map<std::int32_t, std::uint32_t>& SellMap() const { return sell_; }

private:
    std::map<std::int32_t, std::uint32_t> buy_;
    std::map<std::int32_t, std::uint32_t> sell_;
};

}  // namespace orva::indicators
