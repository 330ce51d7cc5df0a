#pragma once
// The daily records of one option (one strike, call or put) of one options
// contract month. Record i stands for bar i of the underlying futures contract
// month; its theoretical price, implied volatility and sensitivities are
// computed lazily, the first time the record is handed out, by the pricing
// function installed for the set (or the process-wide default).
#include <functional>
#include <vector>

#include "marketdata/VDataSet.h"

namespace orva::marketdata {

class VContractMonthOptions;

/// Strike and type of one option of a chain ('C' call, anything else put).
/// Strikes at most 10 units in the last place apart count as equal; equal
/// strikes order by type.
struct OptionStrikeKey {
    float strike = 0;
    char type = 'C';

    bool operator<(const OptionStrikeKey& o) const;
    bool operator==(const OptionStrikeKey& o) const;
    bool IsCall() const { return type == 'C'; }
};

/// What pricing one record gives: its values, or why it cannot be priced
/// (a text that lives as long as the program).
struct OptionPricingResult {
    OptionPricingResult(const VDataRecOption::Computed& priced) : values(priced) {}  // NOLINT: a priced record
    static OptionPricingResult Failed(const char* why) {
        OptionPricingResult r{VDataRecOption::Computed{}};
        r.failure = why;
        return r;
    }
    VDataRecOption::Computed values;
    const char* failure = nullptr;  ///< null when priced
};

class VDataSetOptions : public VDataSet {
public:
    /// Prices record `position` of the set: theoretical price, implied
    /// volatility and the five sensitivities, or the reason it cannot (for
    /// example when no interest rate is known). An error it throws passes to
    /// the reader of the set.
    using PricingFunction = std::function<OptionPricingResult(const VDataSetOptions& set, int position)>;

    VDataSetOptions(const OptionStrikeKey& key, VContractMonthOptions* contractMonth)
        : key_(key), contractMonth_(contractMonth) {}

    int Count() const override { return static_cast<int>(records_.size()); }
    /// No effect.
    void RemoveAt(int position) override {}
    void Remove(const VDate& date) override {}
    /// The first record dated on or after the date, computed first if needed;
    /// reports its position. "Date not found" when every record is earlier.
    VDataRecOption* FindDate(const VDate& date, int* position = nullptr) override;
    /// The record at a position, computed first if needed (std::out_of_range
    /// when bad; the pricing's reason when the record cannot be priced).
    VDataRecOption* GetAt(int position) override;
    /// As GetAt without an error: null when there is no record at the
    /// position or it cannot be priced, and then `failure` (when given) says
    /// why. A record that could not be priced is tried again on the next read.
    VDataRecOption* FindPriced(int position, const char** failure = nullptr);
    int IndexOfDate(const VDate& date) override;
    /// The position of the record that values the option on a date: the
    /// record of that date (the first on or after it), also after the
    /// options' expiration, where a quote is still the price and an estimate
    /// is the option's intrinsic value; the last record when every record is
    /// earlier; -1 when the set has none.
    int ValuationPosition(const VDate& date) const;
    /// The first record; the position is not touched (std::out_of_range when empty).
    VDataRecOption* SeekHighest(int* position) override;
    VDataRecOption* SeekLowest(int* position) override;

    const OptionStrikeKey& GetOptionKey() const { return key_; }
    /// The options contract month that owns the set.
    VContractMonthOptions* GetContractMonth() const { return contractMonth_; }

    /// Turns a record's place into its position and computes it.
    void ComputeRecordAt(std::vector<VDataRecOption>::const_iterator place);
    /// Fills record i with the priced values and sets its computed flag. Without
    /// a pricing function the record stays as it is (not computed). Null, or
    /// the reason the record cannot be priced (it then stays as it is).
    const char* ComputeRecord(int position);

    /// The records in date order; the owning contract month creates and fills them.
    std::vector<VDataRecOption>& Records() { return records_; }
    const std::vector<VDataRecOption>& Records() const { return records_; }

    /// The pricing function of this set (empty: the process-wide default).
    void SetPricingFunction(PricingFunction pricing) { pricing_ = std::move(pricing); }
    /// The process-wide default, installed by the layer that knows the contract
    /// months and interest rates; returns the previous one.
    static PricingFunction SetDefaultPricingFunction(PricingFunction pricing);

private:
    /// Record `index` (in range), computed first if needed; null with the
    /// reason in `failure` when it cannot be priced.
    VDataRecOption* Computed(std::size_t index, const char** failure);
    OptionStrikeKey key_;
    VContractMonthOptions* contractMonth_;
    std::vector<VDataRecOption> records_;
    PricingFunction pricing_;
};

}  // namespace orva::marketdata
