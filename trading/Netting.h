#pragma once
// The two steps that fill records and option positions share: the local
// order by fill date in which fills are netted, and the closing of part or
// all of a new opposite fill into an open one.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <list>

namespace orva::trading {

/// Inserts by fill date: at the front when dated before the front entry,
/// else after the last entry dated earlier (the list stays in date order).
template <typename Fill>
void InsertByFillDate(std::list<Fill>& list, Fill f) {
    if (list.empty() || f.fillDate < list.front().fillDate) {
        list.push_front(std::move(f));
        return;
    }
    auto at = list.end();
    while (std::prev(at) != list.begin() && !(std::prev(at)->fillDate < f.fillDate)) --at;
    list.insert(at, std::move(f));
}

/// Closes what room `open` has left with the new fill `n` (which applies to
/// it): the closed part goes into its closings, newest first. True when `n`
/// was taken whole; otherwise `n` keeps the rest.
template <typename Fill>
bool CloseInto(Fill& open, Fill& n) {
    const std::int32_t room = open.quantity - open.closedQuantity;
    Fill part = n;
    part.closings.clear();
    part.closedQuantity = 0;
    const bool whole = n.quantity <= room;
    if (!whole) {
        part.quantity = room;
        n.quantity -= room;
    }
    open.closedQuantity += part.quantity;
    const auto date = part.fillDate;
    auto at = std::find_if(open.closings.begin(), open.closings.end(),
                           [&](const Fill& c) { return !(c.fillDate > date); });
    open.closings.insert(at, std::move(part));
    return whole;
}

}  // namespace orva::trading
