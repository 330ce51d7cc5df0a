// The walks the ledger and the markers use over the account's orders and
// transactions, which orders have markers on the current chart, their
// selection, and the Account tab's statistics by kind.
#include <cmath>

#include "tools/ToolChart.h"
#include "trading/OrvaAccount.h"

namespace orva::trading {

namespace {

// Walks the account's orders and transactions by stored cursors, picks and refreshes the orders
// marked on the current chart, and maps numeric kinds to the account's figures. The three walks
// keep separate cursors in the account, so they can be interleaved, but two loops over the same
// walk disturb each other. The cursors are positions, so adding or removing entries during a walk
// shifts what comes next. Marker code passes candidates through BelongsOnCurrentChart, while
// selection uses a walk of its own that ignores the chart. The statistics only read values
// computed earlier, so the account must first be calculated for the wanted date.
FuturesOptionOrder* AsOption(OrderBase& o) {
    return o.Kind() == OrderKind::Option ? static_cast<FuturesOptionOrder*>(&o) : nullptr;
}

}  // namespace

// ---- Order walks ---------------------------------------------------------------------

OrderBase* OrvaAccount::GetFirstOrder(bool withAttached) {
    // Starts the walk again from the top. Options are never returned themselves: they are passed
    // over or, with withAttached, stand for their attached orders.
    orderCursor_ = {};
    orderCursor_.started = true;
    const auto& list = orders_.Orders();
    for (; orderCursor_.top < list.size(); ++orderCursor_.top) {
        OrderBase& o = *list[orderCursor_.top];
        FuturesOptionOrder* option = AsOption(o);
        if (option == nullptr) return &o;
        // An exercised option is entered through its first attached order.
        if (withAttached && option->TestAssociation(AssocFromExercise) && !option->Children().empty()) {
            orderCursor_.child = 0;
            return option->Children().front().get();
        }
    }
    return nullptr;
}

// Finishes the attached orders of the current option before moving to the next top-level order.
// Once the end is reached it keeps returning null until GetFirstOrder restarts the walk.
OrderBase* OrvaAccount::GetNextOrder(bool withAttached) {
    if (!orderCursor_.started) return GetFirstOrder(withAttached);
    const auto& list = orders_.Orders();
    if (orderCursor_.top >= list.size()) return nullptr;
    if (FuturesOptionOrder* option = AsOption(*list[orderCursor_.top]); option && withAttached) {
        // For an option with two attached orders, child goes from 0 to 1; the next call finds 2
        // out of range and falls through to the following top-level order.
        const auto next = static_cast<std::size_t>(orderCursor_.child + 1);
        if (orderCursor_.child >= 0 && next < option->Children().size()) {
            orderCursor_.child = static_cast<std::ptrdiff_t>(next);
            return option->Children()[next].get();
        }
    }
    orderCursor_.child = -1;
    for (++orderCursor_.top; orderCursor_.top < list.size(); ++orderCursor_.top) {
        OrderBase& o = *list[orderCursor_.top];
        FuturesOptionOrder* option = AsOption(o);
        if (option == nullptr) return &o;
        if (withAttached && !option->Children().empty()) {
            orderCursor_.child = 0;
            return option->Children().front().get();
        }
    }
    return nullptr;
}

FuturesOptionOrder* OrvaAccount::GetFirstOptionOrder() {
    optionCursor_ = 0;
    const auto& list = orders_.Orders();
    for (; optionCursor_ < list.size(); ++optionCursor_)
        if (FuturesOptionOrder* option = AsOption(*list[optionCursor_])) return option;
    return nullptr;
}

// Moves on from whatever position the cursor holds and, unlike the other two walks, does not start
// itself, so GetFirstOptionOrder has to come first.
FuturesOptionOrder* OrvaAccount::GetNextOptionOrder() {
    const auto& list = orders_.Orders();
    for (++optionCursor_; optionCursor_ < list.size(); ++optionCursor_)
        if (FuturesOptionOrder* option = AsOption(*list[optionCursor_])) return option;
    // Puts the cursor back at the list size, so repeated calls past the end do not push it further
    // each time.
    optionCursor_ = list.size();
    return nullptr;
}

// A cursor of -1 means that no walk is under way. The pointer returned refers into the list
// itself, so it should not be kept across a change to the transactions.
const OrvaDeposit* OrvaAccount::GetFirstTransaction() {
    transactionCursor_ = transactions_.empty() ? -1 : 0;
    return transactions_.empty() ? nullptr : &transactions_.front();
}

const OrvaDeposit* OrvaAccount::GetNextTransaction() {
    if (transactionCursor_ < 0) return GetFirstTransaction();
    ++transactionCursor_;
    if (static_cast<std::size_t>(transactionCursor_) >= transactions_.size()) {
        // The end resets the walk, so the call after the null starts over: two transactions give
        // first, second, null, first. A loop must stop at the null.
        transactionCursor_ = -1;
        return nullptr;
    }
    return &transactions_[static_cast<std::size_t>(transactionCursor_)];
}

// ---- Markers' data -------------------------------------------------------------------

bool OrvaAccount::BelongsOnCurrentChart(const OrderBase& order) const {
    const AccountChart* chart = host_ ? host_->CurrentChart() : nullptr;
    if (chart == nullptr || !order.TestAssociation(AssocShown)) return false;
    const orva::marketdata::ContractKey key = chart->GetContractKey();
    // The kind is tested first because the cast to FuturesOrder below depends on it.
    const bool leg = order.Kind() == OrderKind::Futures && order.TestAssociation(AssocSpreadLeg);
    // Spread legs do not get this far, so a leg gets no marker on the chart of its own contract.
    if (!leg) return order.contract == key;
    // A spread is drawn once, by its buy leg, on its spread chart only (not on its legs' charts).
    const auto& f = static_cast<const FuturesOrder&>(order);
    // A leg without its partner is not drawn at all.
    return f.LinkedOrder() != nullptr && f.spreadKey == key && !f.TestAssociation(AssocSellLeg);
}

std::vector<const OrderBase*> OrvaAccount::MarkedOrders() const {
    std::vector<const OrderBase*> marked;
    const AccountChart* chart = host_ ? host_->CurrentChart() : nullptr;
    if (chart == nullptr || chart->GetChartType() == orva::tools::chart_type::kLongTermWeekly ||
        chart->GetChartType() == orva::tools::chart_type::kLongTermMonthly) return marked;
    // Takes null as well, since a spread leg's linked order may be missing.
    auto add = [&](const OrderBase* o) {
        if (o && BelongsOnCurrentChart(*o)) marked.push_back(o);
    };
    // Futures orders (an option's exercise orders where the option stands), then options, then physical orders.
    for (const auto& top : orders_.Orders()) {
        if (top->Kind() == OrderKind::Futures) {
            const auto& f = static_cast<const FuturesOrder&>(*top);
            add(&f);
            // Both legs are offered and the chart test keeps just the buy leg, whichever of them
            // is the top-level order. Other linked orders, such as a one-cancels-other stop, are
            // not offered.
            if (f.TestAssociation(AssocSpreadLeg)) add(f.LinkedOrder());
        } else {
            for (const auto& child : static_cast<const FuturesOptionOrder&>(*top).Children()) add(child.get());
        }
    }
    for (const auto& top : orders_.Orders())
        if (top->Kind() == OrderKind::Option) add(top.get());
    for (const auto& p : physicalOrders_) add(p.get());
    return marked;
}

void OrvaAccount::AddOrderMarker(const OrderBase& order) {
    if (!BelongsOnCurrentChart(order) || host_ == nullptr) return;
    // The markers are brought up to date before the views are told to repaint, so that the repaint
    // finds the new one.
    ReconcileOrderMarkers();
    host_->UpdateViews(orva::chart::hint::kRepaintAll);
    if (order.Kind() == OrderKind::Physical) host_->UpdateViews(orva::chart::hint::kChartDisplay);
}

void OrvaAccount::SyncOrderMarkers() {
    const AccountChart* chart = host_ ? host_->CurrentChart() : nullptr;
    // Runs before the chart is looked at, so markers are reconciled even with no chart or a
    // long-term weekly or monthly one; only the repaint is skipped then.
    ReconcileOrderMarkers();
    if (chart == nullptr || chart->GetChartType() == orva::tools::chart_type::kLongTermWeekly ||
        chart->GetChartType() == orva::tools::chart_type::kLongTermMonthly) return;
    host_->UpdateViews(orva::chart::hint::kRepaintAll);
}

namespace {

/// Every order in the order of the selection walk: each top-level order,
/// then its linked order or its exercise orders; the physical orders last.
template <typename Visit>
void ForEachSelectable(const OrderList& orders, const std::vector<std::unique_ptr<FuturesPhysicalOrder>>& physical,
                       Visit visit) {
    // A visitor returns true to end the whole walk, not just the current group.
    for (const auto& top : orders.Orders()) {
        if (visit(*top)) return;
        if (top->Kind() == OrderKind::Futures) {
            // Any linked order counts here, spread leg or not, unlike in MarkedOrders.
            if (FuturesOrder* linked = static_cast<FuturesOrder&>(*top).LinkedOrder())
                if (visit(*linked)) return;
        } else if (top->Kind() == OrderKind::Option) {
            for (const auto& child : static_cast<FuturesOptionOrder&>(*top).Children())
                if (visit(*child)) return;
        }
    }
    for (const auto& p : physical)
        if (visit(*p)) return;
}

}  // namespace

// Clears the selected flag; the visitor returns false throughout so that no order is left out.
void OrvaAccount::ResetOrderDrawState() {
    ForEachSelectable(orders_, physicalOrders_, [](OrderBase& o) {
        o.SetAssociation(AssocSelected, false);
        return false;
    });
}

// If several orders are flagged, the earliest in the walk wins; null means none is selected.
OrderBase* OrvaAccount::FindFirstFlaggedOrder() {
    OrderBase* found = nullptr;
    ForEachSelectable(orders_, physicalOrders_, [&](OrderBase& o) {
        if (o.TestAssociation(AssocSelected)) found = &o;
        return found != nullptr;
    });
    return found;
}

// ---- Statistics by kind ----------------------------------------------------------------

double OrvaAccount::GetAccountValueByKind(int kind) const {
    switch (kind) {
        case 1: return usableMargin.ToFraction();
        case 2: return cashBalance.ToFraction();
        case 3: return physicalCash.ToFraction();
        // Element 3 of the snapshot is the equity of the bar before.
        case 4: return prevDaySnapshot[3].ToFraction();
        default: return accountEquity.ToFraction();
    }
}

double OrvaAccount::GetOpenPLByKind(int kind) const {
    // Even kinds cover the whole account and the odd kind after each covers the chart: 0/1 total,
    // 2/3 futures, 4/5 options, 6/7 physical. Kind 1 and unknown kinds share the default, the
    // chart's total.
    switch (kind) {
        case 0: return openPL.ToFraction();
        case 2: return openFuturesPL.ToFraction();
        case 3: return openFuturesPLChart.ToFraction();
        case 4: return openOptionsPL.ToFraction();
        case 5: return openOptionsPLChart.ToFraction();
        case 6: return openPhysicalPL.ToFraction();
        case 7: return openPhysicalPLChart.ToFraction();
        default: return openPLChart.ToFraction();
    }
}

double OrvaAccount::GetClosedPLByKind(int kind) const {
    switch (kind) {
        case 0: return closedPL.ToFraction();
        case 2: return closedFuturesPL.ToFraction();
        case 3: return closedFuturesPLChart.ToFraction();
        case 4: return closedOptionsPL.ToFraction();
        case 5: return closedOptionsPLChart.ToFraction();
        case 6: return closedPhysicalPL.ToFraction();
        case 7: return closedPhysicalPLChart.ToFraction();
        default: return closedPLChart.ToFraction();
    }
}

namespace {

/// The element (0-based) of the option counts and delta totals that kinds 3
/// to 10 read: 5/6 the first, 9/10 the second, 3/4 the third, 7/8 the fourth.
int OptionElementOfKind(int kind) {
    switch (kind) {
        case 5: case 6: return 0;
        case 9: case 10: return 1;
        case 3: case 4: return 2;
        case 7: case 8: return 3;
        // Marks a kind that is not about options; each caller must test for it before indexing and
        // chooses its own fallback.
        default: return -1;
    }
}

}  // namespace

std::int64_t OrvaAccount::GetCountByKind(int kind) const {
    switch (kind) {
        case 0: return longFuturesCount;
        case 1: return shortFuturesCount;
        case 11:
            return physicalCounts[0];
        case 12:
            return physicalCounts[1];
        case 13:
            return physicalCountsChart[0];
        case 14:
            return physicalCountsChart[1];
        default: break;
    }
    const int element = OptionElementOfKind(kind);
    // Kind 2 ends here, as does any unknown kind, and gets the chart's net futures.
    if (element < 0) return chartNetFutures;
    // Odd kinds read the account and even ones the chart. Kind 3, for example, reads
    // optionCounts[2], the bought calls, and kind 4 the same element for the chart.
    const auto& counts = kind % 2 == 1 ? optionCounts : optionCountsChart;
    return counts[static_cast<std::size_t>(element)];
}

double OrvaAccount::GetTotalByKind(int kind) const {
    const int element = OptionElementOfKind(kind);
    if (element < 0) return 0.0;
    const auto& totals = kind % 2 == 1 ? optionDeltaTotals : optionDeltaTotalsChart;
    return totals[static_cast<std::size_t>(element)];
}

bool OrvaAccount::HasOptionDeltaTotals() const {
    // The odd kinds reach all four account-wide elements. They are tested one by one and not
    // summed, so totals of 0.5 and -0.5 still count as present.
    for (int kind : {3, 5, 7, 9})
        if (GetTotalByKind(kind) != 0.0) return true;
    return false;
}

double OrvaAccount::GetMarginTotal(bool chartOnly) const {
    return (chartOnly ? marginTotalChart : marginTotal).ToFraction();
}

double OrvaAccount::GetOptionsMargin(bool chartOnly) const {
    return (chartOnly ? marginOptionsChart : marginOptions).ToFraction();
}

// The breakeven value of the crop still held, for the account (0) or the chart (1): two contracts
// at 95 and 50 dollars a point give 9,500.
double OrvaAccount::GetDayValueA(int kind) const {
    if (kind == 0) return physicalDayValueA.ToFraction();
    if (kind == 1) return physicalDayValueAChart.ToFraction();
    return 0.0;
}

// The cash side of the same pair: one contract sold at 101.5 gives 5,075.
double OrvaAccount::GetDayValueB(int kind) const {
    if (kind == 0) return physicalDayValueB.ToFraction();
    if (kind == 1) return physicalDayValueBChart.ToFraction();
    return 0.0;
}

}  // namespace orva::trading
