#include "trading/FillRecord.h"

#include <algorithm>

namespace orva::trading {

std::int32_t FillRecord::OpenQuantity() const {
    std::int32_t open = quantity;
    for (const FillRecord& c : closings) open -= c.quantity;
    return open;
}

std::optional<FillRecord> FillRecord::ApplyClosing(FillRecord n) {
    if (n.key != key || n.isBuy == isBuy || n.fillDate < fillDate) return n;
    std::int32_t closed = 0;
    for (const FillRecord& c : closings) closed += c.quantity;
    if (closed >= quantity) return n;
    const std::int32_t room = quantity - closed;
    std::optional<FillRecord> remainder;
    if (n.quantity > room) {
        remainder = n;
        remainder->closings.clear();
        remainder->quantity = n.quantity - room;
        n.quantity = room;
    }
    const orvadb::VDate date = n.fillDate;
    auto at = std::find_if(closings.begin(), closings.end(), [&](const FillRecord& c) { return !(c.fillDate > date); });
    closings.insert(at, std::move(n));
    return remainder;
}

}  // namespace orva::trading
