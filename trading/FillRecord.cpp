#include "trading/FillRecord.h"

#include <algorithm>

namespace orva::trading {

std::int32_t FillRecord::OpenQuantity() const { return quantity - closedQuantity; }

bool FillRecord::ApplyClosing(FillRecord& n) {
    if (n.isBuy == isBuy || n.fillDate < fillDate || closedQuantity >= quantity || n.key != key) return false;
    const std::int32_t room = quantity - closedQuantity;
    FillRecord part = n;
    part.closings.clear();
    part.closedQuantity = 0;
    const bool whole = n.quantity <= room;
    if (!whole) {
        part.quantity = room;
        n.quantity -= room;
    }
    closedQuantity += part.quantity;
    const orva::marketdata::VDate date = part.fillDate;
    auto at = std::find_if(closings.begin(), closings.end(), [&](const FillRecord& c) { return !(c.fillDate > date); });
    closings.insert(at, std::move(part));
    return whole;
}

}  // namespace orva::trading
