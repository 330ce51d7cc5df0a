#pragma once
// The account's list of orders: it owns every top-level order (futures
// orders with the sell legs and one-cancels-other orders they own, option
// orders with their exercise orders). Removing any order removes what it
// belongs to: a spread leg takes its whole pair, freed once.
#include <cstddef>
#include <memory>
#include <vector>

#include "trading/OrderBase.h"

namespace orva::trading {

class FuturesOrder;
class FuturesOptionOrder;

class OrderList {
public:
    /// Appends the order and returns it.
    OrderBase& Add(std::unique_ptr<OrderBase> order);
    /// Inserts after the last order dated on or before the new one's order
    /// date (orders of one date keep their insertion order).
    OrderBase& Insert(std::unique_ptr<OrderBase> order);
    /// Puts a top-level order whose order date has changed back where Insert
    /// would place it, when it no longer stands between an order dated on or
    /// before it and one dated after it; an order still in date order stays.
    /// Kept so, the list is written in date order and read back (by Insert)
    /// in the same order.
    void KeepInDateOrder(const OrderBase* order);
    /// Frees the order: a spread leg (either one) frees its pair, a linked
    /// order is dropped from its owner, an exercise order from its option.
    /// False when the order is not in the list.
    bool Remove(const OrderBase* order);
    void Clear() { orders_.clear(); }

    std::size_t Size() const { return orders_.size(); }
    bool Empty() const { return orders_.empty(); }
    OrderBase& At(std::size_t i) const { return *orders_[i]; }
    const std::vector<std::unique_ptr<OrderBase>>& Orders() const { return orders_; }

private:
    std::vector<std::unique_ptr<OrderBase>> orders_;
};

}  // namespace orva::trading
