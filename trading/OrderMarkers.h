#pragma once
// The account's side of the order markers: each marker on the current chart
// sees its order through an AccountMarkedOrder, which reads the order afresh
// (and only while the account still holds it), keeps the selection in the
// order, moves it under the account's price rules and reaches the hedge
// record of a physical transaction. The marker look of an order converts to
// and from the markers' one look layout here.
#include <memory>
#include <optional>

#include "tools/MarkedOrder.h"
#include "trading/FuturesOrder.h"
#include "trading/OrderBase.h"
#include "trading/OrderEntryDefaults.h"

namespace orva::trading {

class OrvaAccount;

/// An order's marker look in the markers' layout, and back (text flags,
/// pens, colours and font; the look type stays the order's).
orva::tools::MarkerLook MarkerLookOf(const OrderEntryDefaults& look);
void ApplyMarkerLook(OrderEntryDefaults& look, const orva::tools::MarkerLook& marker);

/// An order's values as its marker reads them.
void ReadMarkedValues(const OrderBase& order, orva::tools::MarkedOrderValues& out);

class AccountMarkedOrder : public orva::tools::MarkedOrder {
public:
    AccountMarkedOrder(OrvaAccount& account, OrderBase* order) : account_(account), order_(order) {}

    bool Read(orva::tools::MarkedOrderValues& out) const override;
    orva::tools::MarkerLook GetLook() const override;
    void SetLook(const orva::tools::MarkerLook& look) override;
    void Select(bool selected) override;
    bool HasAccount() const override;
    bool MovableOnChart() const override;
    bool Move(float price, const orva::marketdata::VDate& date) override;
    std::optional<orva::tools::MarkedHedge> FindHedge() const override;
    void SetHedgeBasis(double dollars) override;
    bool HedgingEnabled() const override;
    const void* OrderIdentity() const override { return order_; }

    /// The order, while the account still holds it; null otherwise.
    OrderBase* Order() const { return Held() ? order_ : nullptr; }

private:
    bool Held() const;

    OrvaAccount& account_;
    OrderBase* order_;  ///< the account's; looked at only while the account holds it
};

/// The marker's view of an Autopilot order: the marker holds the order (the
/// account's list never does); selecting it clears the account's selection;
/// it stays where the back-test left it.
class AutopilotMarkedOrder : public orva::tools::MarkedOrder {
public:
    AutopilotMarkedOrder(OrvaAccount& account, std::unique_ptr<FuturesOrder> order)
        : account_(account), order_(std::move(order)) {}

    bool Read(orva::tools::MarkedOrderValues& out) const override;
    orva::tools::MarkerLook GetLook() const override { return MarkerLookOf(order_->look); }
    void SetLook(const orva::tools::MarkerLook& look) override { ApplyMarkerLook(order_->look, look); }
    void Select(bool selected) override;
    bool HasAccount() const override;
    bool MovableOnChart() const override { return false; }
    bool Move(float, const orva::marketdata::VDate&) override { return false; }
    /// A back-test trades futures only: its orders are never a physical
    /// transaction with a hedge record.
    std::optional<orva::tools::MarkedHedge> FindHedge() const override { return std::nullopt; }
    void SetHedgeBasis(double) override {}
    bool HedgingEnabled() const override;
    const void* OrderIdentity() const override { return order_.get(); }
    const FuturesOrder& Order() const { return *order_; }
    FuturesOrder& Order() { return *order_; }

private:
    OrvaAccount& account_;
    std::unique_ptr<FuturesOrder> order_;
};

}  // namespace orva::trading
