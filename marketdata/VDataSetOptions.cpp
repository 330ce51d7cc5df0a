/*
 * Hands out option records by date or position and prices them on first read. FindDate, GetAt,
 * FindPriced and IndexOfDate go through Computed, which calls ComputeRecord for a record not yet
 * computed; that runs the set's own pricing function or else the process-wide default. The date
 * searches are binary, so the records must be kept in ascending date order. A pricing failure
 * travels up as a text, which FindDate and GetAt throw, FindPriced returns and IndexOfDate reduces
 * to -1.
 */
#include "marketdata/VDataSetOptions.h"

#include <algorithm>
#include <stdexcept>

#include "marketdata/VContractMonthOptions.h"
#include "platform/Error.h"

namespace orva::marketdata {
namespace {
// Never destroyed: the process-wide symbol database clears the hook from its
// own destructor, which may run after the statics made later than it are gone.
VDataSetOptions::PricingFunction& DefaultPricing() {
    static auto* pricing = new VDataSetOptions::PricingFunction;
    return *pricing;
}
}  // namespace

bool OptionStrikeKey::operator<(const OptionStrikeKey& o) const {
    // The tolerant comparison must come first: a plain < would order two nearly equal strikes by
    // their rounding difference instead of by type.
    if (StrikesEqual(strike, o.strike)) return type < o.type;
    return strike < o.strike;
}

bool OptionStrikeKey::operator==(const OptionStrikeKey& o) const {
    return type == o.type && StrikesEqual(strike, o.strike);
}

VDataSetOptions::PricingFunction VDataSetOptions::SetDefaultPricingFunction(PricingFunction pricing) {
    // The old function is moved out before the new one replaces it, so a caller can keep it and
    // install it again later.
    PricingFunction previous = std::move(DefaultPricing());
    DefaultPricing() = std::move(pricing);
    return previous;
}

const char* VDataSetOptions::ComputeRecord(int position) {
    const PricingFunction& pricing = pricing_ ? pricing_ : DefaultPricing();
    // The record's computed flag stays unset here, so a pricing function installed later still
    // prices it on the next read.
    if (!pricing) return nullptr;
    const OptionPricingResult result = pricing(*this, position);
    if (result.failure != nullptr) return result.failure;
    records_.at(static_cast<std::size_t>(position)).SetComputed(result.values);
    return nullptr;
}

void VDataSetOptions::ComputeRecordAt(std::vector<VDataRecOption>::const_iterator place) {
    // The failure text is dropped, so a caller has to look at the record's computed flag to learn
    // the outcome. The place must belong to this set's own records.
    ComputeRecord(static_cast<int>(place - records_.cbegin()));
}

VDataRecOption* VDataSetOptions::Computed(std::size_t index, const char** failure) {
    VDataRecOption& rec = records_[index];
    if (rec.IsComputed()) return &rec;
    const char* why = ComputeRecord(static_cast<int>(index));
    // Also null when no pricing function exists; the record is then handed out uncomputed.
    if (why == nullptr) return &rec;
    if (failure != nullptr) *failure = why;
    return nullptr;
}

VDataRecOption* VDataSetOptions::FindDate(const VDate& date, int* position) {
    const auto it = std::lower_bound(records_.begin(), records_.end(), date,
                                     [](const VDataRecOption& r, const VDate& d) { return r.IsBefore(d); });
    // Past the last record there is nothing to compute; the sister sets throw here too.
    ORVA_REQUIRE(it != records_.end(), "Date not found");
    const auto index = static_cast<std::size_t>(it - records_.begin());
    const char* failure = nullptr;
    VDataRecOption* rec = Computed(index, &failure);
    if (rec == nullptr) ORVA_FAIL(failure);
    // Written after pricing has succeeded, so a failed call leaves the caller's position as it
    // was.
    if (position != nullptr) *position = static_cast<int>(index);
    return rec;
}

VDataRecOption* VDataSetOptions::GetAt(int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= records_.size())
        throw std::out_of_range("Options record position out of range");
    const char* failure = nullptr;
    VDataRecOption* rec = Computed(static_cast<std::size_t>(position), &failure);
    if (rec == nullptr) ORVA_FAIL(failure);
    return rec;
}

VDataRecOption* VDataSetOptions::FindPriced(int position, const char** failure) {
    if (position < 0 || static_cast<std::size_t>(position) >= records_.size()) {
        if (failure != nullptr) *failure = "Options record position out of range";
        return nullptr;
    }
    // An exception thrown by the pricing function itself still passes through here, unlike in
    // IndexOfDate.
    return Computed(static_cast<std::size_t>(position), failure);
}

int VDataSetOptions::IndexOfDate(const VDate& date) {
    const auto it = std::lower_bound(records_.begin(), records_.end(), date,
                                     [](const VDataRecOption& r, const VDate& d) { return r.IsBefore(d); });
    if (it == records_.end()) return -1;
    const auto index = static_cast<std::size_t>(it - records_.begin());
    // As FindDate, the record is priced on first read; a record that cannot
    // be priced has no position to report.
    try {
        if (Computed(index, nullptr) == nullptr) return -1;
    } catch (const std::exception&) {
        return -1;  // a pricing function that throws
    }
    return static_cast<int>(index);
}

int VDataSetOptions::ValuationPosition(const VDate& date) const {
    if (records_.empty()) return -1;
    const auto it = std::lower_bound(records_.begin(), records_.end(), date,
                                     [](const VDataRecOption& r, const VDate& d) { return r.IsBefore(d); });
    // Prices nothing. With records of 1, 2 and 5 March, both 3 March and 9 March give position 2;
    // the step back from the end relies on the empty check above.
    return static_cast<int>((it == records_.end() ? records_.end() - 1 : it) - records_.begin());
}

VDataRecOption* VDataSetOptions::SeekHighest(int*) {
    if (records_.empty()) throw std::out_of_range("Options set is empty");
    // Neither compares prices nor computes the record, so it may be handed out unpriced.
    return &records_.front();
}

VDataRecOption* VDataSetOptions::SeekLowest(int* position) { return SeekHighest(position); }

}  // namespace orva::marketdata
