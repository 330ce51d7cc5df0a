/*
 * Keeps the top-level orders in one vector that owns them, so erasing an entry frees that order
 * with what it owns. Insert and KeepInDateOrder rely on the vector being sorted by order date,
 * while Add appends without looking at dates. Remove also searches the orders that a futures or
 * option entry owns.
 */
#include "trading/OrderList.h"

#include <algorithm>

#include "trading/FuturesOptionOrder.h"
#include "trading/FuturesOrder.h"

namespace orva::trading {

OrderBase& OrderList::Add(std::unique_ptr<OrderBase> order) {
    orders_.push_back(std::move(order));
    return *orders_.back();
}

OrderBase& OrderList::Insert(std::unique_ptr<OrderBase> order) {
    const orva::marketdata::VDate date = order->orderDate;
    auto at = std::find_if(orders_.begin(), orders_.end(), [&](const auto& o) { return o->orderDate > date; });
    return **orders_.insert(at, std::move(order));
}

// With orders dated 3, 5 and 9, changing the 3 to 7 fails the check against its later neighbour;
// the order is taken out and Insert puts it before the 9.
void OrderList::KeepInDateOrder(const OrderBase* order) {
    auto it = std::find_if(orders_.begin(), orders_.end(), [&](const auto& o) { return o.get() == order; });
    if (it == orders_.end()) return;
    const orva::marketdata::VDate date = order->orderDate;
    const bool afterEarlier = it == orders_.begin() || !((*(it - 1))->orderDate > date);
    const bool beforeLater = it + 1 == orders_.end() || !((*(it + 1))->orderDate < date);
    if (afterEarlier && beforeLater) return;
    // Taking the pointer out first means the erase destroys an empty slot, not the order.
    std::unique_ptr<OrderBase> moved = std::move(*it);
    orders_.erase(it);
    Insert(std::move(moved));
}

// The order must still be alive, because its kind is read when the search passes an option entry.
bool OrderList::Remove(const OrderBase* order) {
    if (order == nullptr) return false;
    for (auto it = orders_.begin(); it != orders_.end(); ++it) {
        OrderBase& top = **it;
        if (&top == order) {
            orders_.erase(it);
            return true;
        }
        if (top.Kind() == OrderKind::Futures) {
            auto& owner = static_cast<FuturesOrder&>(top);
            if (owner.OwnsLinkedOrder() && owner.LinkedOrder() == order) {
                // A spread leg takes its pair; a one-cancels-other order goes alone.
                if (owner.TestAssociation(AssocSpreadLeg))
                    orders_.erase(it);
                else
                    owner.SetLinkedOrder(nullptr);
                return true;
            }
        } else if (top.Kind() == OrderKind::Option && order->Kind() == OrderKind::Futures) {
            auto& option = static_cast<FuturesOptionOrder&>(top);
            if (option.RemoveChild(static_cast<const FuturesOrder*>(order))) return true;
        }
    }
    return false;
}

}  // namespace orva::trading
