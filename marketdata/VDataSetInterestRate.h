#pragma once
// The process-wide interest-rate history: one rate (a VDataRecLast) per date.
// GetRecord answers the rate in effect on a day.
#include <map>

#include "marketdata/VDataSet.h"

namespace orva::marketdata {

class VDataSetInterestRate : public VDataSet {
public:
    using Map = std::map<VDate, VDataRecLast>;

    int Count() const override { return static_cast<int>(rates_.size()); }
    /// No effect.
    void RemoveAt(int position) override {}
    /// Removes the rate of exactly that date ("Unable to find record by date").
    void Remove(const VDate& date) override;
    /// The rate of exactly that date ("Date not found"). With a position, adds one
    /// to the caller's value for every earlier rate passed.
    VDataRecLast* FindDate(const VDate& date, int* position = nullptr) override;
    /// The rate at a position ("Out of bounds").
    VDataRecLast* GetAt(int position) override;
    /// The position FindDate reports starting from -1 (the rate's position - 1); -1 on failure.
    int IndexOfDate(const VDate& date) override;
    /// Throw "Not implemented".
    VDataRecLast* SeekHighest(int* position) override;
    VDataRecLast* SeekLowest(int* position) override;

    /// Stores the rate; false when a rate of that date was overwritten, true when inserted.
    bool SetRecord(const VDataRecLast& rate);
    /// The rate in effect on a day: the rate of that date; else with after the
    /// first later rate ("closest date seeking after not found"), without it the
    /// latest earlier rate, or the first rate when the day precedes them all
    /// ("closest date seeking before not found" when there are none).
    VDataRecLast GetRecord(const VDate& date, bool after);
    /// The same rate as GetRecord, or null where GetRecord fails.
    const VDataRecLast* FindRecord(const VDate& date, bool after) const;

    const Map& Rates() const { return rates_; }
    void Clear() { rates_.clear(); }

private:
    Map rates_;
};

}  // namespace orva::marketdata
