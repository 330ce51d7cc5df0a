/*
 * Holds one rate per date in a map and answers both exact and nearest-date questions. FindDate and
 * Remove need the exact date, while FindRecord falls back to a neighbouring rate. GetRecord turns
 * the null of FindRecord into an error and returns a copy, which stays usable when the set
 * changes.
 */
#include "marketdata/VDataSetInterestRate.h"

#include <iterator>
#include <stdexcept>

#include "platform/Error.h"

namespace orva::marketdata {

void VDataSetInterestRate::Remove(const VDate& date) {
    ORVA_REQUIRE(rates_.erase(date) != 0, "Unable to find record by date");
}

VDataRecLast* VDataSetInterestRate::FindDate(const VDate& date, int* position) {
    if (position == nullptr) {
        const auto it = rates_.find(date);
        ORVA_REQUIRE(it != rates_.end(), "Date not found");
        return &it->second;
    }
    auto it = rates_.begin();
    // Counts on from the caller's value, so a start of -1 reports 0 for the second rate. A failed
    // search has already advanced the value.
    for (; it != rates_.end() && it->first < date; ++it) ++*position;
    ORVA_REQUIRE(it != rates_.end() && it->first == date, "Date not found");
    return &it->second;
}

VDataRecLast* VDataSetInterestRate::GetAt(int position) {
    ORVA_REQUIRE(position >= 0 && position < Count(), "Out of bounds");
    return &std::next(rates_.begin(), position)->second;
}

int VDataSetInterestRate::IndexOfDate(const VDate& date) {
    const auto it = rates_.find(date);
    if (it == rates_.end()) return -1;
    // The first rate therefore gives -1, the same answer as a missing date.
    return static_cast<int>(std::distance(rates_.begin(), it)) - 1;  // FindDate's count starts at -1
}

VDataRecLast* VDataSetInterestRate::SeekHighest(int*) { ORVA_FAIL("Not implemented"); }
VDataRecLast* VDataSetInterestRate::SeekLowest(int*) { ORVA_FAIL("Not implemented"); }

bool VDataSetInterestRate::SetRecord(const VDataRecLast& rate) {
    const auto [it, inserted] = rates_.insert_or_assign(rate.GetDate(), rate);
    return inserted;
}

VDataRecLast VDataSetInterestRate::GetRecord(const VDate& date, bool after) {
    const VDataRecLast* rate = FindRecord(date, after);
    ORVA_REQUIRE(rate != nullptr || !after, "closest date seeking after not found");
    // A null gets this far only when after is false, since the check above has dealt with the
    // other case.
    ORVA_REQUIRE(rate != nullptr, "closest date seeking before not found");
    return *rate;
}

const VDataRecLast* VDataSetInterestRate::FindRecord(const VDate& date, bool after) const {
    if (const auto exact = rates_.find(date); exact != rates_.end()) return &exact->second;
    if (after) {
        const auto it = rates_.upper_bound(date);
        return it != rates_.end() ? &it->second : nullptr;
    }
    if (rates_.empty()) return nullptr;
    const auto it = rates_.lower_bound(date);
    // The day precedes the whole history, so there is no earlier rate to step back to. With rates
    // of 1 March and 1 June, 15 April passes this test and gets the March rate.
    if (it == rates_.begin()) return &it->second;
    return &std::prev(it)->second;
}

}  // namespace orva::marketdata
