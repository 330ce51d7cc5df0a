#include "trading/OrvaAccount.h"

#include <algorithm>
#include <utility>

#include "platform/Prompt.h"
#include "platform/Utf8.h"

namespace orva::trading {

OrvaAccount::OrvaAccount() {
    scratchFuturesOrder.associationFlags = 0;
    scratchPhysicalOrder.associationFlags = 0;
    scratchFuturesOrder.description = L"Temporary Order Tool";
    scratchPhysicalOrder.description = L"Temporary PhysicalOrder Tool";
}

namespace {

/// Every order reachable from a top-level order: itself, its linked order, an option's exercise orders.
template <typename Visit>
void ForEachReachable(const OrderBase& top, Visit visit) {
    visit(top);
    if (top.Kind() == OrderKind::Futures) {
        if (const FuturesOrder* linked = static_cast<const FuturesOrder&>(top).LinkedOrder()) visit(*linked);
    } else if (top.Kind() == OrderKind::Option) {
        for (const auto& child : static_cast<const FuturesOptionOrder&>(top).Children()) visit(*child);
    }
}

}  // namespace

bool OrvaAccount::FindOrder(const OrderBase* order) const {
    bool found = false;
    for (const auto& top : orders_.Orders())
        ForEachReachable(*top, [&](const OrderBase& o) { found = found || &o == order; });
    return found;
}

bool OrvaAccount::AddOrder(std::unique_ptr<OrderBase> order) {
    if (!order || FindOrder(order.get())) return false;
    orders_.Insert(std::move(order));
    return true;
}

bool OrvaAccount::AddPhysicalOrder(std::unique_ptr<FuturesPhysicalOrder> order) {
    if (!order) return false;
    for (const auto& p : physicalOrders_)
        if (p.get() == order.get()) return false;
    const bool position = order->TestAssociation(AssocPosition);
    auto at = std::find_if(physicalOrders_.begin(), physicalOrders_.end(), [&](const auto& p) {
        if (!p->TestAssociation(AssocPosition)) return true;
        return position && p->orderDate <= order->orderDate && p->userDescription <= order->userDescription;
    });
    physicalOrders_.insert(at, std::move(order));
    return true;
}

bool OrvaAccount::InsertTransaction(const OrvaDeposit& t) {
    auto goesBefore = [&](const OrvaDeposit& existing) {
        return existing.date > t.date || (existing.date == t.date && existing.amount <= t.amount);
    };
    if (transactions_.empty() || transactions_.front().date > t.date ||
        (transactions_.front().date == t.date && transactions_.front().amount < t.amount)) {
        transactions_.insert(transactions_.begin(), t);
        return true;
    }
    // Never before the head: the walk starts at the second transaction.
    auto at = std::find_if(transactions_.begin() + 1, transactions_.end(), goesBefore);
    transactions_.insert(at, t);
    return true;
}

HedgeInfo* OrvaAccount::FindHedgeInfo(const orva::marketdata::ContractKey& key, const std::wstring& description) const {
    auto [first, last] = hedgeInfo_.equal_range(key);
    for (auto it = first; it != last; ++it)
        if (it->second->description == description) return it->second.get();
    return nullptr;
}

HedgeInfo& OrvaAccount::GetOrCreateHedgeInfo(const orva::marketdata::ContractKey& key,
                                             const std::wstring& description) {
    if (HedgeInfo* found = FindHedgeInfo(key, description)) return *found;
    auto info = std::make_unique<HedgeInfo>();
    info->contract = key;
    info->description = description;
    return *hedgeInfo_.emplace(key, std::move(info))->second;
}

void OrvaAccount::Clear() {
    orders_.Clear();
    physicalOrders_.clear();
    transactions_.clear();
    hedgeInfo_.clear();
    fillRecords_.clear();
    optionPositions_.clear();
    valuedContracts_.clear();
    rateCache_.clear();
}

void OrvaAccount::ForgetReplayMarks() {
    rateCache_.clear();
    auto forget = [](OrderBase& o) {
        if (o.Kind() == OrderKind::Futures) static_cast<FuturesOrder&>(o).replayMark.valid = false;
    };
    for (const auto& top : orders_.Orders()) {
        forget(*top);
        if (top->Kind() == OrderKind::Futures) {
            if (FuturesOrder* linked = static_cast<FuturesOrder&>(*top).LinkedOrder()) forget(*linked);
        } else if (top->Kind() == OrderKind::Option) {
            for (const auto& child : static_cast<FuturesOptionOrder&>(*top).Children()) forget(*child);
        }
    }
}

std::set<std::string> OrvaAccount::TakeMissingSymbols() { return std::exchange(missingSymbols_, {}); }

void OrvaAccount::ReportMissingSymbols() {
    for (const std::string& contract : TakeMissingSymbols()) {
        platform::PromptRequest box;
        box.caption = L"Accounting System Error.";
        box.text = L"This commodity ( " + platform::Utf8ToWide(contract) +
                   L" ) is referenced by an order in the accounting system. This commodity doesn't exist in your "
                   L"database. Unable to retrieve margin information for this order.";
        box.type = platform::kMbOk | platform::kMbIconInformation;
        box.owner = platform::PromptOwner::MainWindow;
        platform::ShowMessageBox(box);
    }
}

double OrvaAccount::Recalculate(const orva::marketdata::VDate& date) {
    prevDaySnapshot = {};
    if (host_ != nullptr) {
        if (const AccountChart* chart = host_->CurrentChart()) {
            const int bar = chart->FindBarByDate(date);
            // Only a bar that exists before the date's own bar is computed.
            if (bar > 0) ComputeAsOf(chart->GetBarDate(bar - 1));
        }
    }
    prevDaySnapshot = {physicalDayValueA, openPhysicalPL, physicalCash, accountEquity};
    return ComputeAsOf(date);
}

double OrvaAccount::ComputeAsOf(const orva::marketdata::VDate& date) {
    previousEquity_ = accountEquity;
    futuresCash = Money();
    usableMargin = cashBalance = accountEquity = futuresCash;
    optionPremiumOutlay = Money();
    const orva::marketdata::VDate kept = asOfDate;
    asOfDate = date;
    futuresCash = initialBalance;

    std::size_t t = 0;
    for (; t < transactions_.size(); ++t) {
        const OrvaDeposit& d = transactions_[t];
        if (!(d.date < date || (d.date == date && d.amount >= 0.0))) break;
        if (d.isFutures) futuresCash.AddDollars(d.amount);
    }
    usableMargin = futuresCash;
    cashBalance = usableMargin;

    RecomputePositions();

    usableMargin += closedPL;
    usableMargin += openPL;
    usableMargin -= marginTotal;
    // Withdrawals of the day (and what follows them that day) count after the day's positions.
    Money pending;
    for (; t < transactions_.size() && transactions_[t].date <= date; ++t)
        if (transactions_[t].isFutures) pending.AddDollars(transactions_[t].amount);
    futuresCash += pending;
    usableMargin += pending;
    cashBalance += optionCashAdjust;
    cashBalance += closedFuturesPL;
    cashBalance += pending;
    accountEquity = cashBalance;
    accountEquity += optionMarketValue;
    accountEquity += openFuturesPL;
    cashBalance -= openFuturesCommission;
    asOfDate = kept;
    return accountEquity.ToFraction();
}

void OrvaAccount::RecomputePositions() {
    marginOptions = marginFutures = marginTotal = openPL = closedPL = Money();
    longFuturesCount = shortFuturesCount = 0;
    optionCounts = {};
    optionCountsChart = {};
    optionDeltaTotals = {};
    optionDeltaTotalsChart = {};
    closedPLChart = openPLChart = marginTotalChart = marginFuturesChart = marginOptionsChart = Money();
    chartNetFutures = 0;
    closedFuturesPL = closedFuturesPLChart = closedOptionsPL = closedOptionsPLChart = Money();
    openOptionsPL = openOptionsPLChart = openFuturesPL = openFuturesPLChart = Money();
    valuedContracts_.clear();
    symbolCache_.clear();
    openFuturesCommission = optionCashAdjust = optionMarketValue = Money();

    UpdateFills();
    ComputeMargins();
    ValueOptionPositions();
    UpdateFuturesPositions();
    UpdateOptionPositions();
    UpdateOptionDeltaTotals();
    UpdateSpreadPositions();
    MarkFillsAtPositionPrice();
}

void OrvaAccount::UpdateFills() {
    ProcessOrders();
    BuildFillRecords();
    BuildOptionPositions();
}

}  // namespace orva::trading
