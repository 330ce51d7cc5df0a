/*
 * Keeps one option month's chain in a map ordered by strike and then type, and takes its dates
 * from the underlying futures month. The pointer lookups do the searching; the reference versions
 * wrap them and throw instead of giving null. AddStrike fills the map, and ReleaseData empties it,
 * directly or through the shared handle's deleter.
 */
#include "marketdata/VContractMonthOptions.h"

#include <iterator>
#include <stdexcept>

#include "platform/Error.h"

namespace orva::marketdata {

// Both pointers are stored, not owned. The date getters dereference underlying unchecked, so it
// must be non-null and outlive the month.
VContractMonthOptions::VContractMonthOptions(VSymbol* symbol, VContractMonthFutures* underlying,
                                             int year, int month)
    : VContractMonth(symbol, year, month), dataSymbol_(symbol), underlying_(underlying) {}

VDate VContractMonthOptions::GetFirstDate() const { return underlying_->GetOptionExpirationDay(); }
VDate VContractMonthOptions::GetContractDate() const { return underlying_->GetOptionExpirationDay(); }
const VDate& VContractMonthOptions::GetFirstDateRef() const { return underlying_->GetOptionExpirationDay(); }
const VDate& VContractMonthOptions::GetContractDateRef() const {
    return underlying_->GetOptionExpirationDay();
}

bool VContractMonthOptions::HasStrike(float strike, char type) const {
    return chain_.find(OptionStrikeKey{strike, type}) != chain_.end();
}

VDataSetOptions* VContractMonthOptions::FindStrikeSeries(float strike, char type) {
    auto it = chain_.find(OptionStrikeKey{strike, type});
    return it != chain_.end() ? &it->second : nullptr;
}

VDataSetOptions* VContractMonthOptions::FindNextStrikeSeries(float strike, char type) {
    // The next key may have the other type: with 600 C, 600 P and 650 C, a search for 620 P gives
    // 650 C.
    auto it = chain_.lower_bound(OptionStrikeKey{strike, type});
    return it != chain_.end() ? &it->second : nullptr;
}

VDataSetOptions& VContractMonthOptions::FindStrike(float strike, char type) {
    VDataSetOptions* series = FindStrikeSeries(strike, type);
    ORVA_REQUIRE(series != nullptr, "Strike not found");
    return *series;
}

VDataSetOptions& VContractMonthOptions::FindNextStrike(float strike, char type) {
    VDataSetOptions* series = FindNextStrikeSeries(strike, type);
    ORVA_REQUIRE(series != nullptr, "Strike not found");
    return *series;
}

VDataSetOptions& VContractMonthOptions::AddStrike(float strike, char type) {
    const OptionStrikeKey key{strike, type};
    auto it = chain_.find(key);
    // Map nodes do not move, so references returned earlier survive later inserts.
    if (it == chain_.end()) it = chain_.emplace(key, VDataSetOptions(key, this)).first;
    return it->second;
}

VDataSetOptions& VContractMonthOptions::GetDefaultOption() {
    ORVA_REQUIRE(!chain_.empty(), "No options for this month");
    if (chain_.size() == 1) return chain_.begin()->second;
    return std::next(chain_.begin())->second;
}

VDataSetOptions& VContractMonthOptions::GetLastOption() {
    ORVA_REQUIRE(!chain_.empty(), "No options for this month");
    return std::prev(chain_.end())->second;
}

void VContractMonthOptions::ReleaseData() {
    // Destroys the sets, so pointers and references from the lookups dangle afterwards.
    chain_.clear();
    loaded_ = 0;
}

void VContractMonthOptionsDataDeleter::operator()(VContractMonthOptions* month) const {
    // The month itself is not deleted. A shared_ptr also runs its deleter on a null pointer it was
    // constructed with.
    if (month != nullptr) month->ReleaseData();
}

}  // namespace orva::marketdata
