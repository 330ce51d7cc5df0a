#pragma once
// The bars the indicator engine reads: a narrow, read-only interface that the
// chart implements over its contract's daily records, so that the engine needs
// nothing of the market-data classes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace orva::indicators {

/// One daily bar exactly as its record holds it: the record's own volume and
/// open interest (not yet moved by the one-record-late rule), single-precision
/// prices as stored.
struct BarValues {
    std::int32_t date = 0;  ///< yyyymmdd
    float open = 0.0f;
    float high = 0.0f;
    float low = 0.0f;
    float close = 0.0f;
    float volume = 0.0f;
    float openInterest = 0.0f;
};

/// The allocator of the output series: an element made without a value is
/// left unset instead of zeroed, so that a routine that writes every element
/// it adds does not pay for filling them first (see GrowUnset). Elements made
/// from a value (resize(n, v), assign, push_back, copies) are made as usual.
/// The price columns below are kept the same way.
template <class T>
struct UnsetAllocator : std::allocator<T> {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template <class U>
    UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
    /// Ends an element's life; a trivially destructible one needs nothing
    /// done (gcc would otherwise store zeros over a vector-type element it
    /// clears: 8 KB at each reuse of a pooled buffer of pairs).
    template <class U>
    void destroy(U* p) noexcept {
        if constexpr (!std::is_trivially_destructible_v<U>) p->~U();
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(p)) U;
        else
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const UnsetAllocator<U>&) const noexcept {
        return true;
    }
};

/// The open, high, low and close of bars as four columns, one value per bar,
/// each the bar's single-precision price widened to double, and the record's
/// own volume as a whole number (VolumeAsWhole): the form in which the
/// routines read the prices and volumes of a source that keeps them, in
/// place. Each bar is converted once, when it is added or changes.
class PriceColumns {
public:
    std::size_t Size() const { return close_.size(); }
    /// Sets the columns to the first n bars of `bars`, converting again bars
    /// `from` to n - 1 (the ones before are taken as unchanged).
    void Update(const BarValues* bars, std::size_t from, std::size_t n);
    void Clear() { Update(nullptr, 0, 0); }
    const double* Open() const { return open_.data(); }
    const double* High() const { return high_.data(); }
    const double* Low() const { return low_.data(); }
    const double* Close() const { return close_.data(); }
    /// Each record's own volume (not yet moved by the one-record-late rule).
    const std::int64_t* Volume() const { return volume_.data(); }

private:
    // Update writes every element it adds, so they are not zeroed first.
    std::vector<double, UnsetAllocator<double>> open_, high_, low_, close_;
    std::vector<std::int64_t, UnsetAllocator<std::int64_t>> volume_;
};

/// Read-only access to a chart's bars, oldest first. At(i) and Read are called
/// only with indices below Count().
class BarSource {
public:
    virtual ~BarSource() = default;
    virtual std::size_t Count() const = 0;
    virtual BarValues At(std::size_t i) const = 0;
    /// Copies bars first to first + n - 1 into out (the routines read the bars
    /// of a call's windows in one go).
    virtual void Read(std::size_t first, std::size_t n, BarValues* out) const {
        for (std::size_t k = 0; k < n; ++k) out[k] = At(first + k);
    }
    /// The bars as one array of Count() elements, when the source keeps them
    /// so (null otherwise): routines then read them in place. Valid until
    /// the source next changes; called after Count().
    virtual const BarValues* Contiguous() const { return nullptr; }
    /// The prices of the Count() bars as columns, when the source keeps them
    /// so (null otherwise). Valid until the source next changes; called after
    /// Count().
    virtual const PriceColumns* Columns() const { return nullptr; }
};

/// A bar source over a vector it owns, with its prices kept as columns too;
/// used by tests, benchmarks and any caller that has its bars as plain values.
class VectorBarSource final : public BarSource {
public:
    VectorBarSource() = default;
    explicit VectorBarSource(std::vector<BarValues> bars) : bars_(std::move(bars)) {
        columns_.Update(bars_.data(), 0, bars_.size());
    }
    std::size_t Count() const override { return bars_.size(); }
    BarValues At(std::size_t i) const override { return bars_[i]; }
    void Read(std::size_t first, std::size_t n, BarValues* out) const override {
        std::copy(bars_.begin() + static_cast<std::ptrdiff_t>(first),
                  bars_.begin() + static_cast<std::ptrdiff_t>(first + n), out);
    }
    const BarValues* Contiguous() const override { return bars_.data(); }
    const PriceColumns* Columns() const override { return &columns_; }
    /// Adds a bar after the last.
    void Append(const BarValues& bar) {
        bars_.push_back(bar);
        columns_.Update(bars_.data(), bars_.size() - 1, bars_.size());
    }
    const std::vector<BarValues>& Bars() const { return bars_; }

private:
    std::vector<BarValues> bars_;
    PriceColumns columns_;
};

/// The record's volume as a whole number, truncated toward zero; NaN gives 0
/// and values beyond the 32-bit range are held at its ends.
std::int64_t VolumeAsWhole(float volume);

/// Volume of bar i under the one-record-late rule: the volume field of record
/// i + 1, truncated to a whole number; 0 when that record lies at or past
/// `count` or past the source's bars.
std::int64_t NextRecordVolume(const BarSource& bars, std::size_t i, std::size_t count);

/// Open interest of bar i under the same rule (the record that follows the bar).
double NextRecordOpenInterest(const BarSource& bars, std::size_t i, std::size_t count);

/// A read-only view of the first `count` bars of a source with a cursor, used by
/// the volume routines. Reading a price at an index past the source's bars
/// raises std::out_of_range; the volume read through the cursor follows the
/// one-record-late rule bounded by the view's count.
class BarRange {
public:
    BarRange(const BarSource& bars, std::size_t count);
    explicit BarRange(const BarSource& bars) : BarRange(bars, bars.Count()) {}

    std::size_t Count() const { return count_; }
    const BarSource& Source() const { return *bars_; }

    /// Moves the cursor to index i and returns the view.
    BarRange& At(std::size_t i) {
        cursor_ = i;
        return *this;
    }
    std::size_t Cursor() const { return cursor_; }

    /// The bar under the cursor (bounds-tested against the source).
    BarValues Bar() const;
    /// The volume of the bar under the cursor, one record late.
    std::int64_t Volume() const { return NextRecordVolume(*bars_, cursor_, count_); }

private:
    const BarSource* bars_;
    std::size_t count_;
    std::size_t cursor_ = 0;
};

}  // namespace orva::indicators
