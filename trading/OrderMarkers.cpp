/*
 * Connects the account's orders to the markers on the current chart. A marker reaches its order
 * through a MarkedOrder adapter: the account's version checks that the order is still held before
 * touching it, while the Autopilot's version owns its order and needs no such check.
 * ReconcileOrderMarkers compares the chart's markers with the orders that should be marked,
 * retires the surplus and adds what is missing. RefreshChartOrders retires all order markers first
 * and then lets the same routine build new ones. Both do nothing without a host.
 */
#include "trading/OrderMarkers.h"

#include <unordered_set>

#include <algorithm>
#include <set>

#include "platform/Utf8.h"
#include "tools/ToolOrderFutures.h"
#include "tools/ToolOrderFuturesOption.h"
#include "tools/ToolOrderPhysical.h"
#include "trading/OrvaAccount.h"

namespace orva::trading {

using orva::tools::MarkedOrderValues;
using orva::tools::MarkerLook;

// The marker layout has one background pen for two things: it takes style and width from the short
// outline pen but its colour from the fill. The short outline's own colour moves to optional[0]
// and the short fill colour to optional[1]. A short outline of width 2 and colour A with fill
// colour B thus becomes a background of width 2 and colour B, with A in optional[0].
MarkerLook MarkerLookOf(const OrderEntryDefaults& look) {
    MarkerLook m;
    m.style.flags = static_cast<std::uint32_t>(look.showText);
    m.style.foreground = look.outlinePen;
    m.style.background = look.shortOutlinePen;
    // Must follow the copy of the whole pen, which would otherwise overwrite the fill colour.
    m.style.background.color = look.fillColor;
    m.style.optional[0] = static_cast<std::int32_t>(look.shortOutlinePen.color);
    m.style.optional[1] = static_cast<std::int32_t>(look.shortFillColor);
    m.style.font = look.font;
    m.style.fontColor = look.fontColor;
    m.transparentBackground = look.transparentBackground;
    return m;
}

// Undoes MarkerLookOf slot by slot, so the two must change together. The short outline pen is
// rebuilt member by member because the background's colour is the fill. nonFillColor has no slot
// in the marker layout and keeps its value in the order.
void ApplyMarkerLook(OrderEntryDefaults& look, const MarkerLook& m) {
    look.showText = static_cast<std::int32_t>(m.style.flags);
    look.outlinePen = m.style.foreground;
    look.shortOutlinePen.style = m.style.background.style;
    look.shortOutlinePen.width = m.style.background.width;
    look.shortOutlinePen.color = static_cast<std::uint32_t>(m.style.optional[0]);
    look.fillColor = m.style.background.color;
    look.shortFillColor = static_cast<std::uint32_t>(m.style.optional[1]);
    look.font = m.style.font;
    look.fontColor = m.style.fontColor;
    look.transparentBackground = m.transparentBackground;
}

// Guards the other methods against an order that has been removed while its marker is still on the
// chart. Physical orders are matched by address in their own list, without dereferencing order_.
bool AccountMarkedOrder::Held() const {
    if (order_ == nullptr) return false;
    if (account_.FindOrder(order_)) return true;
    const auto& physical = account_.PhysicalOrders();
    return std::any_of(physical.begin(), physical.end(), [this](const auto& p) { return p.get() == order_; });
}

// When the order is gone, the caller's values stay untouched and false is returned.
bool AccountMarkedOrder::Read(MarkedOrderValues& v) const {
    if (!Held()) return false;
    ReadMarkedValues(*order_, v);
    return true;
}

// Fills the values common to all kinds first, then those of the order's own kind. Fields belonging
// to other kinds are not reset, so a reused output would keep old ones.
void ReadMarkedValues(const OrderBase& o, MarkedOrderValues& v) {
    v.shown = o.TestAssociation(AssocShown);
    v.selected = o.TestAssociation(AssocSelected);
    v.position = o.TestAssociation(AssocPosition);
    v.filled = o.IsFilled();
    v.cancelled = o.cancelled;
    v.exercise = o.TestAssociation(AssocFromExercise);
    v.spread = o.TestAssociation(AssocSpreadLeg);
    v.spreadBought = o.TestAssociation(AssocSpreadBought);
    v.buy = o.buy;
    v.onPositionLine = o.markerFlag;
    v.orderDate = o.orderDate;
    v.filledDate = o.filledDate;
    v.orderPrice = o.orderPrice;
    v.filledPrice = o.filledPrice;
    v.quantity = o.quantity;
    v.orderType = o.orderType;
    switch (o.Kind()) {
        case OrderKind::Futures: {
            const auto& f = static_cast<const FuturesOrder&>(o);
            v.autopilot = f.autopilotOrder;
            v.gtc = f.gtc;
            v.spreadValue = f.spreadPrice;
            v.spreadFill = f.spreadFill;
            v.openProfit = f.openProfit;
            break;
        }
        // The option's own quantity and buy side replace the values copied from the base above, so
        // this has to come after them.
        case OrderKind::Option: {
            const auto& op = static_cast<const FuturesOptionOrder&>(o);
            v.strike = static_cast<float>(op.GetStrike());
            v.premium = op.GetPremium();
            v.quantity = op.GetQuantity();
            v.openQuantity = op.GetOpenQuantity();
            v.call = op.IsCall();
            v.sold = op.IsSold();
            v.buy = op.IsBuy();
            v.commission = FuturesOptionOrder::GetCommission();
            break;
        }
        case OrderKind::Physical: {
            const auto& p = static_cast<const FuturesPhysicalOrder&>(o);
            v.description = p.userDescription;
            v.deliveryDate = p.deliveryDate;
            v.deliverToFrom = p.deliverToFrom;
            v.symbolText = orva::platform::Utf8ToWide(o.contract.GetSymbolText());
            break;
        }
    }
}

bool AutopilotMarkedOrder::Read(MarkedOrderValues& out) const {
    ReadMarkedValues(*order_, out);
    return true;
}

// Unlike the account's version there is no held check, since the marker owns the order.
void AutopilotMarkedOrder::Select(bool selected) {
    if (selected) account_.ResetOrderDrawState();
    order_->SetAssociation(AssocSelected, selected);
}

bool AutopilotMarkedOrder::HasAccount() const { return account_.Host() != nullptr; }

// A removed order can no longer be asked for its kind, so the default futures look stands in for
// it.
MarkerLook AccountMarkedOrder::GetLook() const {
    return Held() ? MarkerLookOf(order_->look) : MarkerLookOf(OrderEntryDefaults(kLookFutures));
}

void AccountMarkedOrder::SetLook(const MarkerLook& look) {
    if (Held()) ApplyMarkerLook(order_->look, look);
}

void AccountMarkedOrder::Select(bool selected) {
    if (!Held()) return;
    // Clearing comes before setting, so that the flag set on the next line is not wiped again;
    // deselecting leaves the other orders alone.
    if (selected) account_.ResetOrderDrawState();
    order_->SetAssociation(AssocSelected, selected);
}

bool AccountMarkedOrder::HasAccount() const { return account_.Host() != nullptr; }

// Orders other than spread legs can be moved on whatever chart shows them. A leg needs a current
// chart whose contract key equals its spread key, so without a host it stays put.
bool AccountMarkedOrder::MovableOnChart() const {
    if (!Held()) return false;
    if (order_->Kind() != OrderKind::Futures || !order_->TestAssociation(AssocSpreadLeg)) return true;
    // A spread shown on one of its legs' charts stays where it is.
    const AccountChart* chart = account_.Host() != nullptr ? account_.Host()->CurrentChart() : nullptr;
    return chart != nullptr && static_cast<const FuturesOrder&>(*order_).spreadKey == chart->GetContractKey();
}

bool AccountMarkedOrder::Move(float price, const orva::marketdata::VDate& date) {
    if (!Held()) return false;
    return account_.MoveOrder(order_, price, date, false);
}

// Returns a copy of the hedge record found by contract and user description, so changing the
// result does not alter the account. Changes to the basis go through SetHedgeBasis, which looks
// the record up again.
std::optional<orva::tools::MarkedHedge> AccountMarkedOrder::FindHedge() const {
    if (!Held() || order_->Kind() != OrderKind::Physical) return std::nullopt;
    const auto& p = static_cast<const FuturesPhysicalOrder&>(*order_);
    const HedgeInfo* info = account_.FindHedgeInfo(p.contract, p.userDescription);
    if (info == nullptr) return std::nullopt;
    orva::tools::MarkedHedge hedge;
    hedge.description = info->description;
    hedge.basis = info->basis.ToFraction();
    hedge.multiplier = info->multiplier;
    hedge.yieldPerAcre = info->yieldPerAcre;
    return hedge;
}

void AccountMarkedOrder::SetHedgeBasis(double dollars) {
    if (!Held() || order_->Kind() != OrderKind::Physical) return;
    const auto& p = static_cast<const FuturesPhysicalOrder&>(*order_);
    if (HedgeInfo* info = account_.FindHedgeInfo(p.contract, p.userDescription)) info->basis = Money::FromDollars(dollars);
}

namespace {
bool BookHedges(const OrvaAccount& account) { return account.Host() != nullptr && account.Host()->HedgingEnabled(); }
}  // namespace

bool AccountMarkedOrder::HedgingEnabled() const { return BookHedges(account_); }

bool AutopilotMarkedOrder::HedgingEnabled() const { return BookHedges(account_); }

// ---- The markers of the current chart ------------------------------------------------------

namespace {

// The kind picks the marker class, and an option also passes its put or call letter. A new order
// kind needs a case here, or its orders get no marker.
std::unique_ptr<orva::tools::ToolOrderMarker> MakeMarkerFor(const OrderBase& order) {
    switch (order.Kind()) {
        case OrderKind::Futures: return std::make_unique<orva::tools::ToolOrderFutures>(nullptr);
        case OrderKind::Option:
            return std::make_unique<orva::tools::ToolOrderFuturesOption>(
                nullptr, static_cast<const FuturesOptionOrder&>(order).IsPut() ? 'P' : 'C');
        case OrderKind::Physical: return std::make_unique<orva::tools::ToolOrderPhysical>(nullptr);
    }
    return nullptr;
}

}  // namespace

// Marking has to come before the reconciling: a marker already marked for deletion is skipped
// there and does not count as kept, so each marked order receives a new one.
void OrvaAccount::RefreshChartOrders() {
    if (host_ == nullptr) return;
    // Every marker goes, the Autopilot's too: the next run shows its orders again.
    for (orva::tools::Tool* tool : host_->CurrentChartTools())
        if (auto* marker = dynamic_cast<orva::tools::ToolOrderMarker*>(tool); marker && marker->GetOrder())
            marker->MarkForDeletion();
    host_->OrderMarkersRebuilt();
    ReconcileOrderMarkers();
    host_->UpdateViews(orva::chart::hint::kRepaintAll);
}

// If orders A and B should be marked and the chart has markers for A, A and C, the first A is
// kept, the second A and C are marked for deletion, and B gets a new marker.
void OrvaAccount::ReconcileOrderMarkers() {
    if (host_ == nullptr) return;
    const std::vector<const OrderBase*> marked = MarkedOrders();
    // Identities are compared as plain addresses; both sides are converted from an OrderBase
    // pointer, so they match for the same order.
    const std::unordered_set<const void*> markedSet(marked.begin(), marked.end());
    std::unordered_set<const void*> kept;
    for (orva::tools::Tool* tool : host_->CurrentChartTools()) {
        auto* marker = dynamic_cast<orva::tools::ToolOrderMarker*>(tool);
        if (marker == nullptr || marker->GetOrder() == nullptr || marker->IsMarkedForDeletion()) continue;
        // The Autopilot's markers stay until the markers are refreshed.
        if (dynamic_cast<const AutopilotMarkedOrder*>(marker->GetOrder()) != nullptr) continue;
        const void* id = marker->GetOrder()->OrderIdentity();
        // The insert below runs just for orders still marked, and it fails for a second marker of
        // the same order, which is how duplicates are found.
        const bool stillMarked = markedSet.count(id) != 0;
        // A marker whose order left the chart goes at the chart's next clean-up.
        if (stillMarked && kept.insert(id).second) continue;
        marker->MarkForDeletion();
    }
    for (const OrderBase* order : marked) {
        if (kept.count(order) != 0) continue;
        std::unique_ptr<orva::tools::ToolOrderMarker> marker = MakeMarkerFor(*order);
        if (!marker) continue;
        // The list gives const pointers, but the adapter must write the selection and look into
        // the order.
        auto* target = const_cast<OrderBase*>(order);
        marker->SetOrder(std::make_unique<AccountMarkedOrder>(*this, target));
        marker->SetInPriceChart(true);
        // The selection lives in the order, so a rebuilt marker shows it again.
        marker->SetSelected(target->TestAssociation(AssocSelected));
        host_->AddCurrentChartTool(std::move(marker));
    }
}

}  // namespace orva::trading
