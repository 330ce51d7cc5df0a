/*
 * Passes a fill on to CloseInto only if its side is opposite, its date not earlier, its key equal
 * and quantity still open.
 */
#include "trading/FillRecord.h"

#include "trading/Netting.h"

namespace orva::trading {

std::int32_t FillRecord::OpenQuantity() const { return quantity - closedQuantity; }

bool FillRecord::ApplyClosing(FillRecord& n) {
    if (n.isBuy == isBuy || n.fillDate < fillDate || closedQuantity >= quantity || n.key != key) return false;
    return CloseInto(*this, n);
}

}  // namespace orva::trading
