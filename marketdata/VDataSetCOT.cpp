/*
 * Keeps the rows in a map ordered by date and walks them with a single cursor. First, FindDate and
 * SeekClosest end in Place, which moves the cursor to the row they return, and Next steps on from
 * there, so a search made during a read pass redirects that pass. Clear, assignment and a Remove
 * that erases leave the cursor unset, and Next then fails until a placing call succeeds.
 */
#include "marketdata/VDataSetCOT.h"

#include <iterator>
#include <stdexcept>

#include "platform/Error.h"

namespace orva::marketdata {

// The cursor is not copied, because an iterator into the other map must not be used with this one;
// the copy starts with none.
VDataSetCOT::VDataSetCOT(const VDataSetCOT& other) : VDataSet(other), rows_(other.rows_) {}

VDataSetCOT& VDataSetCOT::operator=(const VDataSetCOT& other) {
    rows_ = other.rows_;
    cursor_ = rows_.end();
    cursorSet_ = false;
    return *this;
}

VDataRecCOT* VDataSetCOT::Place(Map::iterator it) {
    cursor_ = it;
    cursorSet_ = true;
    return &it->second;
}

VDataRecCOT* VDataSetCOT::FindDate(const VDate& date, int* position) {
    const auto it = rows_.lower_bound(date);
    ORVA_REQUIRE(it != rows_.end(), "Date not found");
    if (position != nullptr) *position = static_cast<int>(std::distance(rows_.begin(), it)) - 1;
    return Place(it);
}

void VDataSetCOT::Remove(const VDate& date) {
    VDataRecCOT* found = FindDate(date);
    if (found->GetDate() == date) {
        // FindDate has just placed the cursor on this row, so cursor_ is the iterator to erase.
        rows_.erase(cursor_);
        cursor_ = rows_.end();
        cursorSet_ = false;
    }
}

VDataRecCOT* VDataSetCOT::GetAt(int) { ORVA_FAIL("Index out of bounds"); }

int VDataSetCOT::IndexOfDate(const VDate& date) {
    const auto it = rows_.lower_bound(date);
    if (it == rows_.end()) return -1;
    return static_cast<int>(std::distance(rows_.begin(), it)) - 1;  // as FindDate reports it
}

VDataRecCOT* VDataSetCOT::SeekHighest(int*) { ORVA_FAIL("Not implemented"); }
VDataRecCOT* VDataSetCOT::SeekLowest(int*) { ORVA_FAIL("Not implemented"); }

bool VDataSetCOT::SetRecord(const VDataRecCOT& row) {
    const auto it = rows_.find(row.GetDate());
    if (it != rows_.end())
        it->second = row;
    else
        rows_.emplace(row.GetDate(), row);
    return true;
}

VDataRecCOT* VDataSetCOT::SeekClosest(const VDate& date, bool after) {
    ORVA_REQUIRE(!rows_.empty(), "empty");
    if (after) {
        const auto it = rows_.upper_bound(date);
        ORVA_REQUIRE(it != rows_.end(), "Date not found");
        return Place(it);
    }
    const auto p = rows_.lower_bound(date);
    if (p == rows_.end()) return Place(std::prev(rows_.end()));
    // For 10 March among rows of 1, 8, 15 and 22 March, p is 15 March and the 8 March row is
    // returned. An exact match, or a p on the first row, falls through to the error.
    if (p->first > date && p != rows_.begin()) return Place(std::prev(p));
    ORVA_FAIL("Date not found");
}

VDataRecCOT* VDataSetCOT::First() {
    ORVA_REQUIRE(!rows_.empty(), "empty");
    return Place(rows_.begin());
}

VDataRecCOT* VDataSetCOT::Next() {
    // The end test has to come before std::next, which may not step past the end.
    if (!cursorSet_ || cursor_ == rows_.end() || std::next(cursor_) == rows_.end())
        ORVA_FAIL("empty");
    return Place(std::next(cursor_));
}

void VDataSetCOT::Clear() {
    rows_.clear();
    cursor_ = rows_.end();
    cursorSet_ = false;
}

}  // namespace orva::marketdata
