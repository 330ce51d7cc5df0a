#include "marketdata/VDataSetInterestRate.h"

#include <iterator>
#include <stdexcept>

namespace orvadb {

void VDataSetInterestRate::Remove(const VDate& date) {
    if (rates_.erase(date) == 0) throw std::runtime_error("Unable to find record by date");
}

VDataRecLast* VDataSetInterestRate::FindDate(const VDate& date, int* position) {
    if (position == nullptr) {
        const auto it = rates_.find(date);
        if (it == rates_.end()) throw std::runtime_error("Date not found");
        return &it->second;
    }
    auto it = rates_.begin();
    for (; it != rates_.end() && it->first < date; ++it) ++*position;
    if (it == rates_.end() || it->first != date) throw std::runtime_error("Date not found");
    return &it->second;
}

VDataRecLast* VDataSetInterestRate::GetAt(int position) {
    if (position < 0 || position >= Count()) throw std::runtime_error("Out of bounds");
    return &std::next(rates_.begin(), position)->second;
}

int VDataSetInterestRate::IndexOfDate(const VDate& date) {
    int position = -1;
    try {
        FindDate(date, &position);
        return position;
    } catch (...) {
        return -1;
    }
}

VDataRecLast* VDataSetInterestRate::SeekHighest(int*) { throw std::runtime_error("Not implemented"); }
VDataRecLast* VDataSetInterestRate::SeekLowest(int*) { throw std::runtime_error("Not implemented"); }

bool VDataSetInterestRate::SetRecord(const VDataRecLast& rate) {
    const auto [it, inserted] = rates_.insert_or_assign(rate.GetDate(), rate);
    return inserted;
}

VDataRecLast VDataSetInterestRate::GetRecord(const VDate& date, bool after) {
    try {
        return *FindDate(date);
    } catch (const std::runtime_error&) {
    }
    if (after) {
        const auto it = rates_.upper_bound(date);
        if (it == rates_.end()) throw std::runtime_error("closest date seeking after not found");
        return it->second;
    }
    if (rates_.empty()) throw std::runtime_error("closest date seeking before not found");
    const auto it = rates_.lower_bound(date);
    if (it == rates_.begin()) return it->second;
    return std::prev(it)->second;
}

}  // namespace orvadb
