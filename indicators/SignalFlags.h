#pragma once
// Per-bar buy and sell signal bits of every study. Each study owns one bit; a
// slot is a (line, kind) pair. The chart keeps one SignalSlots table, which
// holds the flags of every bar.
#include <algorithm>
#include <cstddef>
#include <cstdint>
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

class SignalSlots;

/// The flags of one bar of a SignalSlots table, read in place (a view: valid
/// while the table keeps its bar count and slots).
class SignalFlags {
public:
    SignalFlags(const SignalSlots& table, std::size_t bar) : table_(&table), bar_(bar) {}

    /// +1 when the buy side of the slot shares a bit with mask, else -1 when the
    /// sell side does, else 0; 0 for lines outside 0..10 or kinds outside 0..4.
    int Test(std::uint32_t mask, int line, int kind) const;
    /// Counts the slots whose buy (sell) side shares a bit with mask; true when
    /// either count is above 0.
    bool CountBits(std::uint32_t mask, int& buyCount, int& sellCount) const;
    /// True once any slot's buy (sell) side was set at the bar.
    bool HasBuy() const;
    bool HasSell() const;
    /// OR of every side of every slot.
    std::uint32_t AllBits() const;
    /// The bits held at one slot (0 when there is none).
    std::uint32_t BuyBits(int line, int kind) const;
    std::uint32_t SellBits(int line, int kind) const;

protected:
    const SignalSlots* table_;
    std::size_t bar_;
};

/// The flags of one bar, for writing.
class SignalFlagsRef : public SignalFlags {
public:
    SignalFlagsRef(SignalSlots& table, std::size_t bar) : SignalFlags(table, bar) {}
    /// ORs mask into the buy (sell) side of the slot, creating it when absent.
    void SetBuy(std::uint32_t mask, int line, int kind) const;
    void SetSell(std::uint32_t mask, int line, int kind) const;
    /// Clears mask on both sides of the slot; creates and removes nothing.
    void ClearBits(std::uint32_t mask, int line, int kind) const;

private:
    SignalSlots& Table() const { return const_cast<SignalSlots&>(*table_); }
};

/// The signal flags of every bar, held flat: one column per signal slot in
/// use, each one 64-bit word a bar (the buy bits in its low half, the sell
/// bits in its high half) and one byte a bar telling which sides were ever
/// set. A chart's studies write slot 0/0 and the overlays slot 10/4, so a
/// chart holds 18 bytes a bar; a slot that no bar uses takes no room. A bar
/// has a slot's side once it was set there, even when its bits were cleared
/// again.
class SignalSlots {
public:
    SignalSlots() = default;
    /// n bars without flags.
    explicit SignalSlots(std::size_t n) : size_(n) {}

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    /// Sets the bar count: new bars hold no flags, bars cut lose theirs.
    void resize(std::size_t n);
    /// n bars without flags.
    void assign(std::size_t n) {
        clear();
        resize(n);
    }
    /// No bars and no slots.
    void clear();
    /// Takes room for n bars in every slot, and in slots made later.
    void reserve(std::size_t n);
    /// The bars every slot, made or to be made, has room for.
    std::size_t capacity() const { return room_; }

    SignalFlags operator[](std::size_t bar) const { return SignalFlags(*this, bar); }
    SignalFlagsRef operator[](std::size_t bar) { return SignalFlagsRef(*this, bar); }

    /// Walks the bars in order, handing out each bar's flags.
    class const_iterator {
    public:
        using value_type = SignalFlags;
        using difference_type = std::ptrdiff_t;
        const_iterator(const SignalSlots& table, std::size_t bar) : table_(&table), bar_(bar) {}
        SignalFlags operator*() const { return SignalFlags(*table_, bar_); }
        const_iterator& operator++() {
            ++bar_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return bar_ == other.bar_; }

    private:
        const SignalSlots* table_;
        std::size_t bar_;
    };
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, size_}; }

    /// Clears mask on both sides of the slot at a bar; writes only when a bit
    /// of the mask is set there (most bars hold none, and a bar left unwritten
    /// spares the memory traffic).
    [[gnu::always_inline]] void ClearBits(std::size_t bar, std::uint32_t mask, int line, int kind) {
        const std::int32_t key = SignalKey(line, kind);
        for (Column& c : columns_)
            if (c.key == key) {
                std::uint64_t& w = c.words[bar];
                const std::uint64_t both = BothSides(mask);
                if ((w & both) != 0) w &= ~both;
                return;
            }
    }
    /// ORs mask into the buy (sell) side of the slot at a bar, making the slot.
    void SetBuy(std::size_t bar, std::uint32_t mask, int line, int kind);
    void SetSell(std::size_t bar, std::uint32_t mask, int line, int kind);
    /// The signal update of bars first to first + n - 1 in one pass, each
    /// bar's flags left as clearing the mask and then setting it on the side
    /// of its verdict leaves them (verdicts[k] > 0 buy, < 0 sell, 0 only
    /// cleared); bars are added up to the last one with a verdict, as
    /// `grow(n)` adds them. The slot's column is looked up once.
    template <class Grow>
    void UpdateRun(std::size_t first, const std::int32_t* verdicts, std::size_t n, std::uint32_t mask, int line,
                   int kind, Grow grow) {
        std::size_t withVerdict = n;  // one past the last bar with a verdict
        while (withVerdict > 0 && verdicts[withVerdict - 1] == 0) --withVerdict;
        if (withVerdict > 0 && first + withVerdict > size_) grow(first + withVerdict);
        const std::int32_t key = SignalKey(line, kind);
        Column* c = withVerdict > 0 ? &Make(key) : const_cast<Column*>(Find(key));
        if (c == nullptr) return;  // nothing to set, and no bits to clear
        const std::size_t end = std::min(first + n, size_);
        const InPlaceRun run(c->words.data(), c->sides.data(), mask);
        for (std::size_t bar = first; bar < end; ++bar) run.Update(bar, verdicts[bar - first]);
    }

    /// Clears mask on both sides of the slot at bars first to first + n - 1,
    /// as UpdateRun does with no verdicts (nothing to do for a slot not made).
    void ClearRun(std::size_t first, std::size_t n, std::uint32_t mask, int line, int kind) {
        const Column* c = Find(SignalKey(line, kind));
        if (c == nullptr) return;
        std::uint64_t* words = const_cast<Column*>(c)->words.data();
        const std::uint64_t keep = ~BothSides(mask);
        for (std::size_t bar = first, end = std::min(first + n, size_); bar < end; ++bar) words[bar] &= keep;
    }

    /// Sets a verdict at each of the n bars listed, in rising order
    /// (verdicts[k] > 0 a buy at bars[k], else a sell), each bar's mask
    /// cleared on both sides first; bars are added up to the last one listed,
    /// as `grow(n)` adds them. ClearRun over a run of bars and then SetEach
    /// with the bars of the run that have a verdict leave the slots as
    /// UpdateRun over the run does: for verdicts far apart, without a store
    /// at every bar.
    template <class Grow>
    void SetEach(const std::size_t* bars, const std::int32_t* verdicts, std::size_t n, std::uint32_t mask, int line,
                 int kind, Grow grow) {
        if (n == 0) return;
        if (bars[n - 1] + 1 > size_) grow(bars[n - 1] + 1);
        Column& c = Make(SignalKey(line, kind));
        const InPlaceRun run(c.words.data(), c.sides.data(), mask);
        for (std::size_t k = 0; k < n; ++k) run.Update(bars[k], verdicts[k] > 0 ? 1 : -1);
    }

    /// The bits of a slot at a bar (0 for a slot not made).
    std::uint32_t BuyBits(std::size_t bar, std::int32_t key) const {
        const Column* c = Find(key);
        return c ? static_cast<std::uint32_t>(c->words[bar]) : 0u;
    }
    std::uint32_t SellBits(std::size_t bar, std::int32_t key) const {
        const Column* c = Find(key);
        return c ? static_cast<std::uint32_t>(c->words[bar] >> 32) : 0u;
    }

    /// Same bar count and, at every bar, the same bits and sides of every
    /// slot (a slot not made counts as one without flags).
    bool operator==(const SignalSlots& other) const;

    /// Bytes a bar the table holds: 9 for each slot made.
    std::size_t BytesPerBar() const { return columns_.size() * (sizeof(std::uint64_t) + sizeof(std::uint8_t)); }

private:
    /// One slot's flags updated a bar at a time, as UpdateRun updates them:
    /// the one place that knows how a verdict becomes the slot's bits.
    class InPlaceRun {
    public:
        /// Clears the mask on both sides at the bar, then sets it on the side
        /// of the verdict (> 0 buy, < 0 sell, 0 only cleared). Every bar is
        /// stored without a branch on its verdict: verdicts come in no
        /// pattern a predictor could follow.
        [[gnu::always_inline]] void Update(std::size_t bar, std::int32_t verdict) const {
            const std::uint64_t isBuy = std::uint64_t{0} - static_cast<std::uint64_t>(verdict > 0);
            const std::uint64_t isSell = std::uint64_t{0} - static_cast<std::uint64_t>(verdict < 0);
            words_[bar] = (words_[bar] & keep_) | (isBuy & buy_) | (isSell & sell_);
            sides_[bar] |= static_cast<std::uint8_t>((isBuy & kBuySide) | (isSell & kSellSide));
        }

    private:
        friend class SignalSlots;
        InPlaceRun(std::uint64_t* words, std::uint8_t* sides, std::uint32_t mask)
            : words_(words), sides_(sides), keep_(~BothSides(mask)), buy_(mask), sell_(std::uint64_t{mask} << 32) {}
        std::uint64_t* words_;
        std::uint8_t* sides_;
        std::uint64_t keep_, buy_, sell_;
    };
    friend class SignalFlags;
    static constexpr std::uint8_t kBuySide = 1;
    static constexpr std::uint8_t kSellSide = 2;
    static std::uint64_t BothSides(std::uint32_t mask) { return mask | (std::uint64_t{mask} << 32); }

    struct Column {
        std::int32_t key = 0;
        std::vector<std::uint64_t> words;
        std::vector<std::uint8_t> sides;  ///< kBuySide, kSellSide: which sides were set
    };
    const Column* Find(std::int32_t key) const {
        for (const Column& c : columns_)
            if (c.key == key) return &c;
        return nullptr;
    }
    Column& Make(std::int32_t key);

    std::vector<Column> columns_;
    std::size_t size_ = 0;
    std::size_t room_ = 0;  ///< bars reserved for each column
};

inline void SignalFlagsRef::SetBuy(std::uint32_t mask, int line, int kind) const { Table().SetBuy(bar_, mask, line, kind); }

inline void SignalFlagsRef::SetSell(std::uint32_t mask, int line, int kind) const {
    Table().SetSell(bar_, mask, line, kind);
}

inline void SignalFlagsRef::ClearBits(std::uint32_t mask, int line, int kind) const {
    Table().ClearBits(bar_, mask, line, kind);
}

}  // namespace orva::indicators
