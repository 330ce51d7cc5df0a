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

class VDataSetOptions : public VDataSet {
public:
    /// Prices record `position` of the set: theoretical price, implied
    /// volatility and the five sensitivities. It may throw (for example when no
    /// interest rate is known); the error passes to the reader of the set.
    using PricingFunction = std::function<VDataRecOption::Computed(const VDataSetOptions& set, int position)>;

    VDataSetOptions(const OptionStrikeKey& key, VContractMonthOptions* contractMonth)
        : key_(key), contractMonth_(contractMonth) {}

    int Count() const override { return static_cast<int>(records_.size()); }
    /// No effect.
    void RemoveAt(int position) override {}
    void Remove(const VDate& date) override {}
    /// The first record dated on or after the date, computed first if needed;
    /// reports its position. "Date not found" when every record is earlier.
    VDataRecOption* FindDate(const VDate& date, int* position = nullptr) override;
    /// The record at a position, computed first if needed (std::out_of_range when bad).
    VDataRecOption* GetAt(int position) override;
    int IndexOfDate(const VDate& date) override;
    /// The position of the record that values the option on a date: the
    /// first record on or after it, but never one after the options'
    /// expiration day (the set carries a record for every bar of the
    /// underlying; those after the expiration are estimates, no quotes of an
    /// option that still trades): after it the option is worth what it was
    /// on its last day. The last record when every record is earlier; -1
    /// when the set has none.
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
    /// a pricing function the record stays as it is (not computed).
    void ComputeRecord(int position);

    /// The records in date order; the owning contract month creates and fills them.
    std::vector<VDataRecOption>& Records() { return records_; }
    const std::vector<VDataRecOption>& Records() const { return records_; }

    /// The pricing function of this set (empty: the process-wide default).
    void SetPricingFunction(PricingFunction pricing) { pricing_ = std::move(pricing); }
    /// The process-wide default, installed by the layer that knows the contract
    /// months and interest rates; returns the previous one.
    static PricingFunction SetDefaultPricingFunction(PricingFunction pricing);

private:
    VDataRecOption* Computed(std::size_t index);
    OptionStrikeKey key_;
    VContractMonthOptions* contractMonth_;
    std::vector<VDataRecOption> records_;
    PricingFunction pricing_;
};

}  // namespace orva::marketdata
