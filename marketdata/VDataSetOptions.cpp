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
    if (StrikesEqual(strike, o.strike)) return type < o.type;
    return strike < o.strike;
}

bool OptionStrikeKey::operator==(const OptionStrikeKey& o) const {
    return type == o.type && StrikesEqual(strike, o.strike);
}

VDataSetOptions::PricingFunction VDataSetOptions::SetDefaultPricingFunction(PricingFunction pricing) {
    PricingFunction previous = std::move(DefaultPricing());
    DefaultPricing() = std::move(pricing);
    return previous;
}

void VDataSetOptions::ComputeRecord(int position) {
    const PricingFunction& pricing = pricing_ ? pricing_ : DefaultPricing();
    if (!pricing) return;
    const VDataRecOption::Computed values = pricing(*this, position);
    records_.at(static_cast<std::size_t>(position)).SetComputed(values);
}

void VDataSetOptions::ComputeRecordAt(std::vector<VDataRecOption>::const_iterator place) {
    ComputeRecord(static_cast<int>(place - records_.cbegin()));
}

VDataRecOption* VDataSetOptions::Computed(std::size_t index) {
    VDataRecOption& rec = records_.at(index);
    if (!rec.IsComputed()) ComputeRecordAt(records_.cbegin() + static_cast<std::ptrdiff_t>(index));
    return &rec;
}

VDataRecOption* VDataSetOptions::FindDate(const VDate& date, int* position) {
    const auto it = std::lower_bound(records_.begin(), records_.end(), date,
                                     [](const VDataRecOption& r, const VDate& d) { return r.IsBefore(d); });
    // Past the last record there is nothing to compute; the sister sets throw here too.
    ORVA_REQUIRE(it != records_.end(), "Date not found");
    const auto index = static_cast<std::size_t>(it - records_.begin());
    VDataRecOption* rec = Computed(index);
    if (position != nullptr) *position = static_cast<int>(index);
    return rec;
}

VDataRecOption* VDataSetOptions::GetAt(int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= records_.size())
        throw std::out_of_range("Options record position out of range");
    return Computed(static_cast<std::size_t>(position));
}

int VDataSetOptions::IndexOfDate(const VDate& date) {
    const auto it = std::lower_bound(records_.begin(), records_.end(), date,
                                     [](const VDataRecOption& r, const VDate& d) { return r.IsBefore(d); });
    if (it == records_.end()) return -1;
    const auto index = static_cast<std::size_t>(it - records_.begin());
    // As FindDate, the record is priced on first read; a record whose pricing
    // function fails has no position to report.
    try {
        Computed(index);
    } catch (const std::exception&) {
        return -1;
    }
    return static_cast<int>(index);
}

int VDataSetOptions::ValuationPosition(const VDate& date) const {
    if (records_.empty()) return -1;
    VDate valuedOn = date;
    if (contractMonth_ != nullptr && contractMonth_->GetUnderlying() != nullptr) {
        const VDate& expiration = contractMonth_->GetUnderlying()->GetOptionExpirationDay();
        if (!expiration.IsUnset() && expiration < valuedOn) valuedOn = expiration;
    }
    const auto it = std::lower_bound(records_.begin(), records_.end(), valuedOn,
                                     [](const VDataRecOption& r, const VDate& d) { return r.IsBefore(d); });
    return static_cast<int>((it == records_.end() ? records_.end() - 1 : it) - records_.begin());
}

VDataRecOption* VDataSetOptions::SeekHighest(int*) {
    if (records_.empty()) throw std::out_of_range("Options set is empty");
    return &records_.front();
}

VDataRecOption* VDataSetOptions::SeekLowest(int* position) { return SeekHighest(position); }

}  // namespace orva::marketdata
