#pragma once
// Dated records of the market data: one daily bar of a futures contract month
// (VDataRecInterval), one float value such as an interest rate (VDataRecLast),
// one Commitment of Traders row (VDataRecCOT) and one option's daily quote with
// the values computed from it (VDataRecOption). All are values: containers
// hold them by value, copy and compare them.
#include <cstdint>

#include "marketdata/FileRecords.h"
#include "marketdata/DateTime.h"
#include "marketdata/VDate.h"

namespace orva::marketdata {

/// Base of every dated record: holds the date and answers the date tests.
class VDataRec {
public:
    VDataRec() = default;
    explicit VDataRec(const VDate& date) : date_(date) {}
    VDataRec(const VDataRec&) = default;
    VDataRec& operator=(const VDataRec&) = default;
    virtual ~VDataRec() = default;

    const VDate& GetDate() const { return date_; }
    VDate& GetDate() { return date_; }
    void SetDate(const VDate& date) { date_ = date; }

    virtual bool IsDate(const VDate& d) const { return date_ == d; }
    virtual bool IsNotDate(const VDate& d) const { return date_ != d; }
    /// Record date earlier than the other record's date.
    virtual bool operator<(const VDataRec& other) const { return date_ < other.date_; }
    /// Record date earlier than the date (the less-than test of the date searches).
    virtual bool IsBefore(const VDate& d) const { return date_ < d; }

    bool operator==(const VDataRec& other) const { return date_ == other.date_; }
    bool operator!=(const VDataRec& other) const { return date_ != other.date_; }

protected:
    VDate date_;
};

/// One daily bar of a futures contract month: the 32-byte file record and the
/// bar's annualised historical volatility (written by the contract month).
class VDataRecInterval : public VDataRec {
public:
    VDataRecInterval() = default;
    /// A bar of that date with every field 0.
    explicit VDataRecInterval(const VDate& date) : VDataRec(date) {}
    /// Copies the file record; the record date is the given date.
    VDataRecInterval(const VDate& date, const FuturesFileRecord& bar) : VDataRec(date), bar_(bar) {}
    /// Copies and moves carry the date, the bar and its volatility, so a bar
    /// keeps its volatility when its list grows or a bar is inserted before it.
    VDataRecInterval(const VDataRecInterval&) = default;
    VDataRecInterval(VDataRecInterval&&) noexcept = default;
    VDataRecInterval& operator=(const VDataRecInterval&) = default;
    VDataRecInterval& operator=(VDataRecInterval&&) noexcept = default;

    bool operator==(const VDataRecInterval& o) const { return date_ == o.date_ && bar_ == o.bar_; }
    bool operator!=(const VDataRecInterval& o) const { return !(*this == o); }

    float GetOpen() const { return bar_.open; }
    float GetHigh() const { return bar_.high; }
    float GetLow() const { return bar_.low; }
    float GetClose() const { return bar_.close; }
    float GetVolume() const { return bar_.volume; }
    float GetOpenInterest() const { return bar_.openInterest; }
    void SetOpen(float v) { bar_.open = v; }
    void SetHigh(float v) { bar_.high = v; }
    void SetLow(float v) { bar_.low = v; }
    void SetClose(float v) { bar_.close = v; }
    void SetVolume(float v) { bar_.volume = v; }
    void SetOpenInterest(float v) { bar_.openInterest = v; }

    /// Volume truncated toward zero (0 for a value outside the int range or not a number).
    int GetVolumeAsInt() const;
    /// The historical volatility.
    float GetExtraValue() const { return volatility_; }
    void SetExtraValue(float volatility) { volatility_ = volatility; }
    /// One price by price-type mask: 1/2/4 open, 8/16/32 close, 64/128/256 high,
    /// 512/1024/2048 low, anything else 0.
    float GetValue(int priceTypeMask) const;
    /// The record date at 00:00:00 for the user-interface edges (invalid
    /// outside the years 100 to 9999, such as for the unset date).
    DateTime GetOleDate() const;

    const FuturesFileRecord& GetBar() const { return bar_; }
    FuturesFileRecord& GetBar() { return bar_; }

    /// The other record is later and its year, month and six values are each strictly greater.
    virtual bool IsAllGreater(const VDataRecInterval& other) const;

private:
    float volatility_ = 0;
    FuturesFileRecord bar_;
};

/// One float value of a date (the interest-rate records).
class VDataRecLast : public VDataRec {
public:
    VDataRecLast() = default;
    VDataRecLast(const VDate& date, float value) : VDataRec(date), value_(value) {}

    bool operator==(const VDataRecLast& o) const { return date_ == o.date_ && value_ == o.value_; }
    float GetValue() const { return value_; }
    void SetValue(float v) { value_ = v; }
    /// The other record is later and its value strictly greater.
    virtual bool IsAllGreater(const VDataRecLast& other) const;

private:
    float value_ = 0;
};

/// One Commitment of Traders row: the sixteen words of the ".cot" file, the
/// first being the report date as yyyymmdd.
class VDataRecCOT : public VDataRec {
public:
    VDataRecCOT() = default;
    VDataRecCOT(const VDate& date, const CotFileRecord& row) : VDataRec(date), row_(row) {}
    VDataRecCOT(const VDataRecCOT&) = default;
    /// Copies the date and all sixteen words.
    VDataRecCOT& operator=(const VDataRecCOT&) = default;

    /// Dates and the third to sixteenth words equal (the first two take no part).
    virtual bool operator==(const VDataRecCOT& o) const;
    virtual bool operator!=(const VDataRecCOT& o) const { return !(*this == o); }
    /// The other row is later and each of its third to sixteenth words strictly greater.
    virtual bool IsAllGreater(const VDataRecCOT& other) const;

    const CotFileRecord& GetRow() const { return row_; }
    CotFileRecord& GetRow() { return row_; }
    std::int32_t GetWord(int i) const { return row_.words.at(static_cast<std::size_t>(i)); }

private:
    CotFileRecord row_;
};

/// One option's daily quote (or, without a quote, an estimated record that
/// stands for one bar of the underlying) and the values priced from it.
class VDataRecOption : public VDataRec {
public:
    VDataRecOption() = default;
    explicit VDataRecOption(const VDate& date) : VDataRec(date) {}
    /// Copies the quote and marks the record quoted; the record date is taken
    /// from the quote's date word, replacing the given date.
    VDataRecOption(const VDate& date, const OptionFileRecord& quote);
    VDataRecOption(const VDataRecOption&) = default;
    VDataRecOption& operator=(const VDataRecOption&) = default;

    /// Dates equal and all six quote fields equal (type with its filler as one word).
    virtual bool operator==(const VDataRecOption& o) const;
    virtual bool operator!=(const VDataRecOption& o) const { return !(*this == o); }
    /// The other is later and its type, price, month, year and strike are each strictly greater.
    virtual bool IsAllGreater(const VDataRecOption& other) const;

    /// The quote's price when quoted, else the theoretical price.
    float GetPrice() const { return hasQuote_ ? quote_.price : theoreticalPrice_; }
    float GetTheoreticalPrice() const { return theoreticalPrice_; }
    float GetImpliedVolatility() const { return impliedVolatility_; }
    bool IsEstimated() const { return !hasQuote_; }
    bool HasQuote() const { return hasQuote_; }
    bool IsComputed() const { return computed_; }
    float GetDelta() const { return delta_; }
    float GetGamma() const { return gamma_; }
    float GetTheta() const { return theta_; }
    float GetVega() const { return vega_; }
    float GetRho() const { return rho_; }
    const OptionFileRecord& GetQuote() const { return quote_; }

    /// Values written by the options set's pricing step.
    struct Computed {
        float theoreticalPrice = 0;
        float impliedVolatility = 0;
        float delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0;
    };
    /// Stores the priced values and sets the computed flag.
    void SetComputed(const Computed& values);

private:
    OptionFileRecord quote_;
    float theoreticalPrice_ = 0;
    float impliedVolatility_ = 0;
    bool computed_ = false;
    bool hasQuote_ = false;
    float delta_ = 0, gamma_ = 0, theta_ = 0, vega_ = 0, rho_ = 0;
};

}  // namespace orva::marketdata
