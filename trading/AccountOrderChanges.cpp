// Orders already in the account changing: dragged to a new price and bar,
// cancelled and restored, deleted with what belongs to them, and the physical
// records of a hedge removed.
#include <algorithm>
#include <exception>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/Log.h"
#include "platform/Prompt.h"
#include "trading/AccountDialogs.h"
#include "trading/ContractLookup.h"
#include "trading/OrderPriceRules.h"
#include "trading/OrvaAccount.h"
#include "trading/PriceRounding.h"

namespace orva::trading {

using orva::marketdata::ContractKey;
using orva::marketdata::VDate;

namespace {

/// The book's confirmation questions before a spread or an option order goes.
constexpr int kConfirmSpreadDeletion = 1;
constexpr int kConfirmOptionDeletion = 4;

/// Holds the book's lock (when it has one) while the order list changes.
class BookLockGuard {
public:
    // A null host or a host without a lock gives a null pointer, and the guard then does nothing.
    // The mutex is recursive, so a thread that already holds it can take it again here.
    explicit BookLockGuard(AccountHost* host) : lock_(host ? host->BookLock() : nullptr) {
        if (lock_) lock_->lock();
    }
    ~BookLockGuard() { Release(); }
    // Unlocks early and clears the pointer, so a second call or the destructor does not unlock
    // twice.
    void Release() {
        if (lock_) lock_->unlock();
        lock_ = nullptr;
    }
    BookLockGuard(const BookLockGuard&) = delete;
    BookLockGuard& operator=(const BookLockGuard&) = delete;

private:
    std::recursive_mutex* lock_;
};

}  // namespace

// Judges a drag against the bar at the new date and writes the order only when the move is
// accepted; each false return leaves price, date and history alone. For a spread leg the price is
// that of the spread, and both legs move together. It neither recalculates the account nor updates
// the views.
bool OrvaAccount::MoveOrder(OrderBase* order, float price, const VDate& date, bool showMessages) {
    if (order == nullptr || order->Kind() != OrderKind::Futures) return false;
    auto& o = static_cast<FuturesOrder&>(*order);
    const bool leg = o.TestAssociation(AssocSpreadLeg);
    const ContractKey& key = leg ? o.spreadKey : o.contract;
    try {
        // The month is looked up once and kept on the order, so later drags skip the search. A
        // spread leg needs its own month too, although it is judged by the spread's bars.
        if (!o.ContractData()) o.SetContractData(FindFuturesMonth(o.contract.GetSymbolId(), o.contract.GetContractCode()));
        orva::marketdata::FuturesDataHandle series = o.ContractData();
        if (!series) {
            // The order stays as it was; the drag reports no move.
            platform::LogLine() << "MoveOrder failed to get contract for " << key.BuildTextA()
                                << " error: " << MissingContractReason(o.contract);
            return false;
        }
        if (leg) {
            if (!o.SpreadData()) {
                if (FindSymbolOfKey(o.spreadKey) == nullptr) {  // a leg the database lacks: no move
                    platform::LogLine() << "MoveOrder failed to get contract for " << key.BuildTextA()
                                        << " error: " << MissingSymbolReason(o.spreadKey);
                    return false;
                }
                o.SetSpreadData(BuildSpreadMonth(o.spreadKey));
            }
            // From here on the bars are those of the spread, so the dragged spread price is
            // compared with a spread close and not with the close of one leg.
            series = o.SpreadData();
        }
        // This is the first bar on or after the date, so a drag to a day without trading is judged
        // by the next bar. A date past the last bar gives null and no move.
        const orva::marketdata::VDataRecInterval* bar = series ? MonthBarFrom(*series, date) : nullptr;
        if (bar == nullptr) return false;
        const MoveRuling ruling = leg ? JudgeSpreadMove(o.orderType, o.TestAssociation(AssocSpreadBought), price,
                                                        bar->GetClose())
                                      : JudgeFuturesMove(o.orderType, o.buy, price, bar->GetClose());
        if (!ruling.accepted) {
            if (showMessages && !ruling.message.empty())
                platform::ShowMessageBox(ruling.message, L"Incorrect Order", platform::kMbOk | platform::kMbIconWarning,
                                         platform::PromptOwner::MainWindow);
            return false;
        }
        if (!leg) {
            o.orderDate = date;
            o.orderPrice = price;
            o.history.Add(date, o.quantity, price);
            return true;
        }
        FuturesOrder* partner = o.LinkedOrder();
        const bool bought = o.TestAssociation(AssocSpreadBought);
        // Both legs carry the same spread price and date, but each history entry takes the leg's
        // own quantity, which can differ with the spread's ratio. A leg without a partner is moved
        // alone.
        for (FuturesOrder* each : {&o, partner}) {
            if (each == nullptr) continue;
            each->spreadPrice = price;
            each->orderDate = date;
            each->history.Add(date, each->quantity, price);
        }
        o.orderPrice = bought ? bar->GetHigh() : bar->GetLow();
        if (partner) partner->orderPrice = bought ? bar->GetLow() : bar->GetHigh();
        return true;
    } catch (const std::exception& e) {
        // The order stays as it was; the drag reports no move.
        platform::LogLine() << "MoveOrder failed to get contract for " << key.BuildTextA() << " error: " << e.what();
        return false;
    } catch (...) {
        platform::LogLine() << "MoveOrder failed for " << key.BuildTextA() << ": an unknown error";
        return false;
    }
}

// A filled order keeps its state, yet the views are updated in either case. Restoring an order
// resets its cancel date to a default VDate, so the date never outlives the cancel.
void OrvaAccount::ToggleCancelOrder(OrderBase* order) {
    if (order != nullptr && !order->IsFilled()) {
        order->cancelled = !order->cancelled;
        order->cancelledDate = order->cancelled ? asOfDate : VDate();
        // The user's cancel stays, also on the bar a day order lives on,
        // where an expiry of its own would be undone.
        order->SetAssociation(AssocUserCancelled, order->cancelled);
    }
    if (host_) host_->UpdateViews(orva::chart::hint::kChartDisplay);
}

// Returns false when the user declines, when the kind is not handled or when the order is not in
// the list. The questions come before the first change, so a refusal leaves the list as it was.
bool OrvaAccount::DeleteOrder(OrderBase* order, bool confirm) {
    if (host_ == nullptr || order == nullptr) return false;
    BookLockGuard lock(host_);
    if (order->Kind() == OrderKind::Physical) {
        // The physical path can open a dialog and recalculates the account, so the guard lets go
        // of the lock first.
        lock.Release();
        return DeletePhysicalOrder(order, false);
    }
    if (order->Kind() == OrderKind::Futures) {
        auto* futures = static_cast<FuturesOrder*>(order);
        // The buy leg owns its sell leg, so a request on the sell leg is turned to the buy leg and
        // the pair goes as one.
        if (futures->TestAssociation(AssocSpreadLeg) && futures->TestAssociation(AssocSellLeg) &&
            futures->LinkedOrder() != nullptr)
            order = futures = futures->LinkedOrder();
        if (futures->TestAssociation(AssocSpreadLeg) && confirm && !host_->Confirm(kConfirmSpreadDeletion))
            return false;
    } else if (order->Kind() == OrderKind::Option) {
        if (!order->TestAssociation(AssocPosition) && confirm && !host_->Confirm(kConfirmOptionDeletion)) return false;
    } else {
        return false;
    }
    if (!FindOrder(order)) return false;
    // Read before the removal, because the order may no longer exist after it.
    const bool position = order->TestAssociation(AssocPosition);
    // An exercise order leaves its option only; anything else leaves the list
    // with its spread partner or its exercise orders.
    orders_.Remove(order);
    host_->UpdateViews(orva::chart::hint::kOrdersRemoved);
    SyncOrderMarkers();
    lock.Release();
    // The recalculation runs after the guard has released the lock, and it is skipped for a
    // position.
    if (!position) Recalculate(asOfDate);
    return true;
}

// Without force, a position is not erased: its setup dialog is opened, if there are dialogs, and
// the result is still true. True therefore does not prove that the order is gone.
bool OrvaAccount::DeletePhysicalOrder(OrderBase* order, bool force) {
    if (order == nullptr || order->Kind() != OrderKind::Physical) return false;
    auto* physical = static_cast<FuturesPhysicalOrder*>(order);
    if (physical->TestAssociation(AssocPosition) && !force) {
        if (AccountDialogs* dialogs = GetAccountDialogs())
            dialogs->PhysicalCommoditySetup(physical->contract, physical->userDescription);
        return true;
    }
    // The search compares addresses, not contents, so another record with the same contract and
    // description is not taken by mistake.
    auto it = std::find_if(physicalOrders_.begin(), physicalOrders_.end(),
                           [&](const auto& p) { return p.get() == physical; });
    if (it == physicalOrders_.end()) return false;
    // The list holds smart pointers, so the order may be destroyed here; neither pointer to it is
    // used afterwards.
    physicalOrders_.erase(it);
    if (host_) {
        host_->UpdateViews(orva::chart::hint::kOrdersRemoved);
        host_->UpdateViews(orva::chart::hint::kTransactionsChanged);
        host_->UpdateViews(orva::chart::hint::kChartDisplay);
    }
    SyncOrderMarkers();
    Recalculate(asOfDate);
    return true;
}

void OrvaAccount::DeletePhysicalPositions(const ContractKey& key, const std::wstring& description) {
    // Several hedges can share one contract, so the description picks the entry. The loop stops at
    // the first match, which it must, as the erase invalidates the iterator. With this entry gone
    // first, the recalculations started by the deletions below already run without it.
    auto range = hedgeInfo_.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second->description == description) {
            hedgeInfo_.erase(it);
            break;
        }
    }
    // The matches are collected first because DeletePhysicalOrder erases from physicalOrders_,
    // which would break a loop still walking that list. Force is passed so that positions are
    // erased too instead of opening their dialog.
    std::vector<OrderBase*> doomed;
    for (const auto& p : physicalOrders_)
        if (p->contract == key && p->userDescription == description) doomed.push_back(p.get());
    for (OrderBase* o : doomed) DeletePhysicalOrder(o, true);
}

}  // namespace orva::trading
