// Option and physical orders entering the account, bought options exercised
// into futures orders, and open positions closed by an opposite order.
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <memory>
#include <vector>

#include "platform/Prompt.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "tools/ToolChart.h"
#include "trading/AccountDialogs.h"
#include "trading/ContractLookup.h"
#include "trading/OrderPriceRules.h"
#include "trading/OrvaAccount.h"

namespace orva::trading {

using orva::marketdata::ContractKey;
using orva::marketdata::VDate;

namespace {

// Sent with the kToolPage hint when PlaceOptionOrderAtBar ends with an order; -1 goes out in its
// place when it ends without one. kPhysicalOrderTool plays the same part for
// PlacePhysicalOrderAtBar.
constexpr int kOptionOrderTool = 32;
constexpr int kPhysicalOrderTool = 36;

float BrokerFee() {
    float fee = 0.0f;
    settings::GetProgVal(settings::setting::BROKERAGE_FEE, &fee, sizeof fee);
    return fee;
}

}  // namespace

// ---- Option orders ---------------------------------------------------------------------

int OrvaAccount::EditOptionOrder(FuturesOptionOrder* order, bool isNew) {
    // The result is 0 for no order, 1 for OK and 2 for Cancel. With no dialogs installed the
    // default answer has ok false, so the caller sees 2 and the order is left alone.
    if (order == nullptr) return 0;
    // ProcessFuturesOrder tests this flag before it plays the fill sound, stops the playback and
    // repaints, so a recompute that runs while the dialog is up or while the change is finished
    // does none of these. It has to be cleared again on the way out, after Cancel as well as after
    // OK.
    muteFillSound = true;
    OptionOrderRequest request;
    request.order = order;
    request.isNew = isNew;
    if (!isNew) request.commissionText = FeeText(FuturesOptionOrder::GetCommission());
    AccountDialogs* dialogs = GetAccountDialogs();
    const OptionOrderAnswer answer = dialogs ? dialogs->EditOptionOrder(request) : OptionOrderAnswer{};
    if (answer.ok) {
        // The order of these two tests matters. A changed contingency price moves the option date
        // to the account date, but an order that is not contingent then gets its own order date,
        // whatever the first test did.
        if (answer.contingencyPriceChanged) order->SetOptionDate(asOfDate);
        if (!order->IsContingent()) order->SetOptionDate(order->orderDate);
        if (host_) host_->SetModified();
        FinishOrderChange();
    }
    muteFillSound = false;
    return answer.ok ? 1 : 2;
}

// Edits the given order, or makes a new one from the chart's contract and the bar's date when
// `order` is null. Only the new order needs a chart and a bar from 0 to the bar count less 1; for
// an existing order `bar`, `strike`, `call` and `isBuy` are not looked at.
FuturesOptionOrder* OrvaAccount::PlaceOptionOrderAtBar(FuturesOptionOrder* order, int bar, float strike, bool call,
                                                       bool isBuy, const OrderEntryDefaults& toolLook) {
    const AccountChart* chart = host_ ? host_->CurrentChart() : nullptr;
    std::unique_ptr<FuturesOptionOrder> fresh;
    if (order == nullptr) {
        if (chart == nullptr || bar < 0 || bar >= chart->GetBarCount()) {
            if (host_) host_->UpdateViewsWith(orva::chart::hint::kToolPage, -1);
            return nullptr;
        }
        fresh = std::make_unique<FuturesOptionOrder>();
        fresh->SetFill(chart->GetContractKey(), strike, chart->GetBarDate(bar), call, isBuy);
        fresh->SetOptionDate(asOfDate);
        BindOrderContract(*fresh, chart->GetContractKey());
        // `order` and `result` are plain pointers; `fresh` owns the new order until AddWithMarker
        // takes it. A non-null `fresh` is also what tells the rest of the method that the order is
        // new.
        order = fresh.get();
    }
    const bool ok = EditOptionOrder(order, fresh != nullptr) == 1;
    FuturesOptionOrder* result = order;
    if (fresh) {
        if (ok) {
            AddWithMarker(std::move(fresh));
            // EditOptionOrder has already finished a change on OK, but the new order was still
            // held by `fresh` then. This second call comes after it was handed over.
            FinishOrderChange();
        } else {
            result = nullptr;  // the cancelled new order goes with `fresh`
        }
    }
    // Cancelling the edit of an existing order still gives it the tool's look and returns it; only
    // a cancelled new order yields null.
    if (result) result->look = toolLook;
    if (host_) host_->UpdateViewsWith(orva::chart::hint::kToolPage, result ? kOptionOrderTool : -1);
    return result;
}

// ---- The option strategy calculator's orders ---------------------------------------------

double OrvaAccount::OptionOrderCost(const FuturesOptionOrder& order) const {
    // The cost of a buy is the premium in dollars, that of a sale the initial margin, each plus
    // the commission, per contract. With a commission of 10, a premium of 2.5 and a point value of
    // 50, three bought contracts cost (10 + 125) * 3 = 405; sold against a margin of 1000 they
    // need (10 + 1000) * 3 = 3030. Without a chart the cost is 0, which PlaceOptionOrder rules out
    // by testing for the chart first.
    const AccountChart* chart = host_ ? host_->CurrentChart() : nullptr;
    if (chart == nullptr) return 0.0;
    const double commission = FuturesOptionOrder::GetCommission();
    const double perContract =
        order.IsBuy() ? commission + order.GetPremium() * static_cast<double>(static_cast<float>(chart->GetPointValue()))
                      : commission + static_cast<double>(chart->GetInitialMargin());
    return perContract * order.GetQuantity();
}

float OrvaAccount::DepositProposal(double cost, double funds) {
    // Raises the shortfall to the next cent without adding one to an amount already in whole
    // cents. A cost of 405 with funds of 300.255 gives 10474.5 + 0.9 = 10475.4, cut to 10475, so
    // 104.75; a shortfall of exactly 104.74 stays 104.74.
    return static_cast<float>(std::trunc((cost - funds) * 100.0 + 0.9) / 100.0);
}

void OrvaAccount::PlaceOptionOrder() {
    const AccountChart* chart = host_ ? host_->CurrentChart() : nullptr;
    if (chart == nullptr) {
        platform::ShowMessageBox(L"The option strategy calculator can only be used when there is a chart open.",
                                 L"Error: No chart open", platform::kMbOk, platform::PromptOwner::MainWindow);
        return;
    }
    if (chart->GetStrikeCount() < 1) {
        platform::ShowMessageBox(L"The selected commodity does not contain strike information.", L"Error",
                                 platform::kMbOk, platform::PromptOwner::MainWindow);
        return;
    }
    AccountDialogs* dialogs = GetAccountDialogs();
    std::vector<std::unique_ptr<FuturesOptionOrder>> orders;
    // Each round opens the calculator on what is left in `orders`, then places from the front
    // until the list is empty or the user wants to go back. Orders placed in an earlier round are
    // out of the list and stay in the account; cancelling the calculator drops only those still in
    // it.
    for (;;) {
        if (dialogs == nullptr || !dialogs->OptionStrategyCalculator(orders)) return;
        bool backToCalculator = false;
        while (!orders.empty() && !backToCalculator) {
            FuturesOptionOrder& order = *orders.front();
            // The funds are those at the order's own date, so the account is recomputed there.
            // Both ways out of the inner loop recompute at `asOfDate` to bring the account back.
            const double funds = Recalculate(order.orderDate);
            const double cost = OptionOrderCost(order);
            if (cost > funds) {
                const int answer = platform::ShowMessageBox(
                    L"There is insufficient funding in your account to support the\noption order you wish to place. "
                    L"Would you like to make\na deposit to your account to cover this option?\n\n< YES > I would "
                    L"like to make a deposit for this option.\n< NO  > Take me back to modify or cancel the order.",
                    L"Insufficient funds in account", platform::kMbYesNo | platform::kMbIconQuestion,
                    platform::PromptOwner::MainWindow);
                // Yes: the deposit dialog, then the same order is tested again.
                if (answer == platform::kIdYes)
                    Deposit(order.orderDate - 1, DepositProposal(cost, funds));
                else
                    backToCalculator = true;
                // Nothing has been taken from the list yet. After a deposit the same order is
                // tested against newly computed funds, so a deposit that was too small or
                // cancelled brings the question up again; after No the loop condition ends the
                // loop.
                continue;
            }
            // The order is moved out before its slot is erased, since erasing the slot would
            // otherwise destroy it. It enters the account before the next one is tested, so the
            // next order's funds are computed with this one in place.
            std::unique_ptr<FuturesOptionOrder> taken = std::move(orders.front());
            orders.erase(orders.begin());
            AddWithMarker(std::move(taken));
            if (host_) host_->SetModified();
            FinishOrderChange();
        }
        if (!backToCalculator) {
            Recalculate(asOfDate);
            return;
        }
        Recalculate(asOfDate);
    }
}

// ---- Physical orders --------------------------------------------------------------------

std::int32_t OrvaAccount::RemainingHedgeUnits(const ContractKey& key, const HedgeInfo& hedge) const {
    // Works with signs: a long hedge and buys count up, a short hedge and sales count down, and
    // the size of the sum is what is left. A long hedge of 5000 with 2000 sold leaves 3000; with
    // 6000 sold it gives 1000, the units sold in excess. Orders count whatever their date or fill
    // state, and the sum is 64 bits wide so that adding many quantities does not overflow.
    std::int64_t net = hedge.isLong ? hedge.quantity : -static_cast<std::int64_t>(hedge.quantity);
    for (const auto& p : physicalOrders_) {
        if (p->TestAssociation(AssocPosition) || p->contract != key || p->userDescription != hedge.description)
            continue;
        net += p->buy ? p->quantity : -static_cast<std::int64_t>(p->quantity);
    }
    return static_cast<std::int32_t>(std::llabs(net));
}

FuturesPhysicalOrder* OrvaAccount::EditPhysicalOrder(FuturesPhysicalOrder* order, const VDate& date, double price,
                                                     bool /*fromChart*/) {
    return EnterPhysicalOrder(order, nullptr, date, price);
}

// Shared by editing an existing order, entering a new one (both pointers null) and confirming a
// closing order that ClosePosition built as `proposal`. A proposal takes the place of `order` and
// fills the dialog like an existing order.
FuturesPhysicalOrder* OrvaAccount::EnterPhysicalOrder(FuturesPhysicalOrder* order,
                                                      std::unique_ptr<FuturesPhysicalOrder> proposal, const VDate& date,
                                                      double price) {
    if (proposal) order = proposal.get();
    // The dialog works on the account as of the transaction's date. Each early return below
    // therefore recomputes at `asOfDate` before it leaves.
    Recalculate(date);
    AccountDialogs* dialogs = GetAccountDialogs();
    if (order && order->TestAssociation(AssocPosition)) {
        if (dialogs) dialogs->PhysicalCommoditySetup(order->contract, order->userDescription);
        Recalculate(asOfDate);
        // A proposal is destroyed when this method returns, so `order` would point at a dead
        // object; null is returned for it here and after a cancel.
        return proposal ? nullptr : order;
    }
    const AccountChart* chart = host_ ? host_->CurrentChart() : nullptr;
    PhysicalOrderEntry entry;
    if (order) {
        entry.date = order->orderDate;
        entry.description = order->userDescription;
        entry.contract = order->contract;
        entry.buy = order->buy;
        entry.quantity = order->quantity;
        entry.deliveryDate = order->deliveryDate;
        entry.deliverToFrom = order->deliverToFrom;
        if (order->IsFilled()) {
            entry.mode = 2;
            entry.date = order->ShownFillDate();
            entry.price = order->ShownFillPrice();
        } else {
            entry.mode = 1;
            entry.price = order->orderPrice;
        }
    } else {
        entry.date = entry.deliveryDate = date;
        entry.contract = chart ? chart->GetContractKey() : ContractKey();
        entry.price = chart ? price : 0.0;
        // The first hedge of the contract by description proposes the side and the units left.
        const HedgeInfo* first = nullptr;
        // Entries of one key in the map are not sorted by description, so the smallest is searched
        // for. It is also the first in the sorted list offered further down.
        auto range = hedgeInfo_.equal_range(entry.contract);
        for (auto it = range.first; it != range.second; ++it)
            if (first == nullptr || it->second->description < first->description) first = it->second.get();
        if (first) {
            entry.description = first->description;
            // The transaction runs against the hedge: a long hedge proposes a sale, a short one a
            // purchase.
            entry.buy = !first->isLong;
            entry.remaining = RemainingHedgeUnits(entry.contract, *first);
        }
        // The units left are only offered through `remaining`. The quantity itself starts at 0,
        // which PhysicalOrderEntryProblem counts as a problem, so the user has to give one.
        entry.quantity = 0;
    }
    auto range = hedgeInfo_.equal_range(entry.contract);
    for (auto it = range.first; it != range.second; ++it) entry.descriptions.push_back(it->second->description);
    std::sort(entry.descriptions.begin(), entry.descriptions.end());

    for (;;) {
        std::optional<PhysicalOrderEntry> answer = dialogs ? dialogs->PlacePhysicalOrder(entry) : std::nullopt;
        if (!answer) {
            Recalculate(asOfDate);
            return proposal ? nullptr : order;
        }
        // Keeping the answer as the next request lets a reopened dialog show what the user typed.
        // Check results other than Ok and NoSymbol go round again; NoSymbol gives up and returns
        // null even for an existing order, which is not changed.
        entry = *answer;
        orva::marketdata::FuturesDataHandle data;
        const EntryCheck check = CheckEntryContract(entry.contract, entry.date, data);
        if (check == EntryCheck::NoSymbol) {
            Recalculate(asOfDate);
            return nullptr;
        }
        if (check == EntryCheck::Ok) break;
    }
    double placed = entry.price;
    // For example a close of 4.50 with a multiplier of 1 and a basis of -0.20 gives 4.30. When the
    // hedge or the close is not found, the price from the dialog stands. ProcessPhysicalOrder uses
    // the same formula with the close of the order date.
    if (entry.priceType == 0) {
        // The cash price: the futures close with the hedge's multiplier and local basis.
        const HedgeInfo* hedge = FindHedgeInfo(entry.contract, entry.description);
        const std::optional<float> close = PlayToClose();
        if (hedge && close) placed = static_cast<double>(*close) * hedge->multiplier + hedge->basis.ToFraction();
    }

    // Up to here no entered value has been written to the order, so a cancel leaves an existing
    // one as it was. `fresh` now owns a proposal and must stay alive until KeepEnteredOrder
    // receives it, because `target` may point into it.
    std::unique_ptr<FuturesPhysicalOrder> fresh = std::move(proposal);
    FuturesPhysicalOrder* target = EntryTarget(order, fresh);
    BindOrderContract(*target, entry.contract);
    target->buy = entry.buy;
    target->SetAllDates(entry.date);
    target->orderPrice = placed;
    // A physical transaction is entered as filled at once, on its own date; there is no pending
    // stage to wait for a price.
    target->SetFilled(placed, entry.date);
    target->quantity = entry.quantity;
    target->deliveryDate = entry.deliveryDate;
    target->userDescription = entry.description;
    target->deliverToFrom = entry.deliverToFrom;
    return KeepEnteredOrder(*target, std::move(fresh));
}

FuturesPhysicalOrder* OrvaAccount::PlacePhysicalOrderAtBar(FuturesPhysicalOrder* order, int bar, float price,
                                                           const OrderEntryDefaults& toolLook) {
    const AccountChart* chart = host_ ? host_->CurrentChart() : nullptr;
    if (chart == nullptr) return nullptr;
    namespace ct = orva::tools::chart_type;
    const int type = chart->GetChartType();
    // A spread chart can only edit an existing order, since a new one takes its contract from the
    // chart. These early returns leave the tool page alone, while a bar outside the chart still
    // reaches the update below with -1.
    if ((type != ct::kContractDaily && type != ct::kSpread) || (order == nullptr && type == ct::kSpread)) return nullptr;
    FuturesPhysicalOrder* result = nullptr;
    if (bar >= 0 && bar < chart->GetBarCount()) result = EditPhysicalOrder(order, chart->GetBarDate(bar), price, true);
    if (result) result->look = toolLook;
    if (host_) host_->UpdateViewsWith(orva::chart::hint::kToolPage, result ? kPhysicalOrderTool : -1);
    return result;
}

// ---- Exercise --------------------------------------------------------------------------

std::map<FuturesOptionOrder*, std::int32_t> OrvaAccount::ExerciseAllocation(const FuturesOptionOrder& option,
                                                                             std::int32_t quantity) {
    // The series' filled orders up to the account date, in list order.
    std::vector<FuturesOptionOrder*> series;
    for (const auto& top : orders_.Orders()) {
        if (top->Kind() != OrderKind::Option) continue;
        auto& o = static_cast<FuturesOptionOrder&>(*top);
        if (o.IsCall() != option.IsCall() || o.GetStrike() != option.GetStrike() || o.contract != option.contract ||
            o.TestAssociation(AssocPosition) || !o.IsFilled() || o.filledDate > asOfDate)
            continue;
        series.push_back(&o);
    }
    // One entry per long contract, oldest first, naming the order it came from.
    std::vector<FuturesOptionOrder*> longs;
    // `sum` is the running net position of the series, and `longs` holds one entry for each
    // contract while it is above 0. Buying 3 with A, selling 1 and buying 2 with B gives A A A,
    // then A A, then A A B B. Exercising 3 of these takes B, B and A, so the result is 2 from B
    // and 1 from A.
    std::int64_t sum = 0;
    for (FuturesOptionOrder* o : series) {
        const std::int64_t q = o->IsBuy() ? o->GetOpenQuantity() : -static_cast<std::int64_t>(o->GetOpenQuantity());
        const std::int64_t next = sum + q;
        // The position starts from flat, or reaches or crosses zero: older entries no longer
        // count, and whatever is left on the long side comes from this order alone. From short 3,
        // a purchase of 4 leaves one entry for that order.
        if ((sum > 0 && next <= 0) || (sum < 0 && next >= 0) || sum == 0) {
            longs.clear();
            if (next > 0) longs.assign(static_cast<std::size_t>(next), o);
        } else if (sum > 0 && next > sum) {
            longs.insert(longs.end(), static_cast<std::size_t>(next - sum), o);
        } else if (sum > 0 && next < sum) {
            // A sale that leaves the position long uses up the oldest contracts first. While the
            // position stays short no branch applies and the list remains empty.
            longs.erase(longs.begin(), longs.begin() + static_cast<std::ptrdiff_t>(sum - next));
        }
        sum = next;
    }
    // The entered quantity comes from the newest contracts first.
    std::map<FuturesOptionOrder*, std::int32_t> allocation;
    // If fewer long contracts are held than asked for, the allocation is simply smaller, and a
    // series that is flat or short gives an empty map.
    for (auto it = longs.rbegin(); it != longs.rend() && quantity > 0; ++it, --quantity) ++allocation[*it];
    return allocation;
}

bool OrvaAccount::ExerciseOption(FuturesOptionOrder* option) {
    if (option == nullptr) return false;
    AccountDialogs* dialogs = GetAccountDialogs();
    ExerciseEntry entry{FeeText(BrokerFee()), std::to_wstring(option->GetRemainingQuantity())};
    // A position order is built afresh when the account is recomputed (an
    // autosave while the dialog is up): after the dialog it is found again
    // by its series.
    const bool position = option->TestAssociation(AssocPosition);
    const ContractKey contract = option->contract;
    const bool call = option->IsCall(), bought = option->IsBuy();
    const double strike = option->GetStrike();
    auto positionNow = [&]() -> FuturesOptionOrder* {
        for (const auto& o : orders_.Orders())
            if (o->Kind() == OrderKind::Option && o->TestAssociation(AssocPosition))
                if (auto& p = static_cast<FuturesOptionOrder&>(*o);
                    p.contract == contract && p.IsCall() == call && p.IsBuy() == bought && p.GetStrike() == strike)
                    return &p;
        return nullptr;
    };
    double fee = 0.0;
    std::int32_t quantity = 0;
    for (;;) {
        std::optional<ExerciseEntry> answer = dialogs ? dialogs->ExerciseOption(entry) : std::nullopt;
        if (!answer) return false;
        // The lookup has to come before the option is used again, including the test of the
        // remaining quantity below, because the old pointer may be dead once the dialog returns.
        // If the position no longer exists the exercise ends without a change.
        if (position && (option = positionNow()) == nullptr) return false;
        entry = *answer;
        fee = ParseFeeText(entry.fee);
        quantity = ParseQuantityText(entry.quantity);
        if (fee >= 0.0 && quantity >= 1 && quantity <= option->GetRemainingQuantity()) break;
        platform::ShowMessageBox(L"Broker fee must be 0 or greater.\nQuantity must be 1 or greater.\n\nPlease try again.",
                                 L"Bad Input", platform::kMbOkCancel, platform::PromptOwner::MainWindow);
        // A quantity above what is left ends the exercise after the box, while a negative fee or a
        // quantity below 1 opens the dialog again. With 3 left, entering 5 returns false and
        // entering 0 asks once more.
        if (fee >= 0.0 && quantity >= 1) return false;  // more than the option has left
    }
    // The map is sorted by pointer, which has no meaning for the user, so the loop below walks the
    // order list and looks each option up in it.
    const auto allocation = ExerciseAllocation(*option, quantity);
    if (allocation.empty()) return false;
    // One futures order per option order the exercised contracts came from, in list order.
    for (const auto& top : orders_.Orders()) {
        // Only option orders are looked up: the list holds futures orders too.
        if (top->Kind() != OrderKind::Option) continue;
        auto found = allocation.find(static_cast<FuturesOptionOrder*>(top.get()));
        if (found == allocation.end()) continue;
        FuturesOptionOrder& from = *found->first;
        auto exercise = std::make_unique<FuturesOrder>();
        // ProcessFuturesOrder treats this flag like a fill by hand: the order is not tested
        // against the bars but filled at `userPrice` on `userDate`. Without it the market type
        // would fill at a bar's open instead of the strike.
        exercise->SetAssociation(AssocFromExercise, true);
        from.SetAssociation(AssocFromExercise, true);
        BindOrderContract(*exercise, from.contract);
        FuturesOrder::SetCommission(fee);
        // Exercising a call buys the future, exercising a put sells it.
        exercise->buy = from.IsCall();
        exercise->cancelled = false;
        exercise->gtc = true;
        exercise->orderPrice = exercise->filledPrice = exercise->userPrice = from.GetStrike();
        exercise->orderDate = asOfDate;
        // The fill lies one day after the order date, so at the present account date the order is
        // still pending; it is filled at the strike once the account date has moved on.
        exercise->userDate = exercise->filledDate = asOfDate + 1;
        exercise->orderType = kMarket;
        exercise->quantity = found->second;
        exercise->history.Add(exercise->orderDate, exercise->quantity, static_cast<float>(exercise->orderPrice));
        // The pointer is taken before the move because the marker needs the order afterwards. The
        // order becomes a child of its option, not an entry of the list being walked, and
        // ProcessOrders replays such children before the option itself.
        FuturesOrder* added = exercise.get();
        from.AddChild(std::move(exercise));
        AddOrderMarker(*added);
    }
    if (host_) host_->SetModified();
    FinishOrderChange();
    return true;
}

// ---- Closing positions ------------------------------------------------------------------

void OrvaAccount::ClosePosition(OrderBase* position) {
    if (position == nullptr) return;
    if (position->Kind() == OrderKind::Futures) {
        auto& p = static_cast<FuturesOrder&>(*position);
        // A position that carries a spread key without being one of the legs stands for the whole
        // spread and is closed by one spread order.
        if (p.spreadKey != ContractKey() && !p.TestAssociation(AssocSpreadLeg)) {
            CloseSpreadPosition(&p);
            return;
        }
        auto close = std::make_unique<FuturesOrder>();
        BindOrderContract(*close, p.contract);
        close->buy = !p.buy;
        close->gtc = true;
        close->orderPrice = p.filledPrice;
        close->SetAllDates(asOfDate);
        close->orderType = kMarket;
        close->quantity = p.quantity;
        // Copied before the call because arguments are evaluated in no fixed order: reading them
        // through `close` next to the move could use a pointer that is already empty.
        const VDate date = close->filledDate;
        const double price = close->orderPrice;
        EnterFuturesOrder(nullptr, std::move(close), date, price);
        return;
    }
    if (position->Kind() == OrderKind::Option) {
        auto& p = static_cast<FuturesOptionOrder&>(*position);
        const AccountChart* chart = host_ ? host_->CurrentChart() : nullptr;
        if (chart == nullptr || chart->GetBarCount() <= 0) return;
        // The current bar may lie outside the chart's bars, so it is brought into range before its
        // date and premium are read. The bar count was tested above, as the upper limit would be
        // -1 for an empty chart.
        const int bar = std::clamp(chart->GetCurrentBar(), 0, chart->GetBarCount() - 1);
        const std::optional<VDate> expiry = chart->GetOptionExpiration();
        if (expiry && !(chart->GetBarDate(bar) < *expiry)) {
            platform::ShowMessageBox(L"The chart's Play To date is on or after the option expiration date.\n"
                                     L"The closing options order cannot be placed.",
                                     L"Close Option Position", platform::kMbOk | platform::kMbIconWarning,
                                     platform::PromptOwner::MainWindow);
            return;
        }
        // The position as it is now: while the quantity's dialog is up the
        // account may build its positions again (an autosave, a repaint),
        // and the object shown here goes.
        const ContractKey contract = p.contract;
        const double strike = p.GetStrike();
        const VDate filled = p.filledDate;
        const bool call = p.IsCall(), bought = p.IsBuy();
        std::int32_t quantity = p.GetRemainingQuantity();
        // A single contract is closed without asking. No dialogs, a cancel and an answer of 0 all
        // leave the position open.
        if (quantity > 1) {
            AccountDialogs* dialogs = GetAccountDialogs();
            const std::optional<std::int32_t> chosen = dialogs ? dialogs->ClosePositionQuantity(quantity) : std::nullopt;
            if (!chosen || *chosen == 0) return;
            quantity = *chosen;
        }
        auto close = std::make_unique<FuturesOptionOrder>();
        close->SetFill(contract, strike, filled, call, !bought);
        BindOrderContract(*close, contract);
        close->SetQuantity(quantity);
        close->orderDate = asOfDate;
        // Unlike the futures and physical branches, this one adds the closing order without an
        // entry dialog, so its price has to be settled here: the premium the chart gives for the
        // bar, strike and type, stored both as fill price and as premium.
        const double premium = chart->GetOptionPremium(bar, strike, call);
        close->filledPrice = premium;
        close->SetPremium(premium);
        AddWithMarker(std::move(close));
        if (host_) host_->SetModified();
        return;
    }
    // Whatever is neither a futures nor an option order is taken to be physical, without a further
    // test; a new order kind would need its own branch above this line.
    auto& p = static_cast<FuturesPhysicalOrder&>(*position);
    auto close = std::make_unique<FuturesPhysicalOrder>();
    BindOrderContract(*close, p.contract);
    close->buy = !p.buy;
    close->orderPrice = p.filledPrice;
    close->SetAllDates(asOfDate);
    close->SetFilled(p.filledPrice, asOfDate);
    close->quantity = p.quantity;
    // The hedge the position belongs to (its own description is "Physical Position").
    close->userDescription = p.userDescription;
    const VDate date = close->filledDate;
    const double price = close->orderPrice;
    EnterPhysicalOrder(nullptr, std::move(close), date, price);
}

void OrvaAccount::CloseSpreadPosition(FuturesOrder* position) {
    const AccountChart* chart = host_ ? host_->CurrentChart() : nullptr;
    if (position == nullptr || chart == nullptr || chart->GetBarCount() <= 0) return;
    std::int32_t quantity = position->quantity;
    if (quantity > 1) {
        AccountDialogs* dialogs = GetAccountDialogs();
        const std::optional<std::int32_t> chosen = dialogs ? dialogs->ClosePositionQuantity(quantity) : std::nullopt;
        if (!chosen || *chosen == 0) return;
        quantity = *chosen;
    }
    // Key, dates and price all come from the current chart and not from the position, so this
    // relies on the chart showing the position's spread.
    const ContractKey spreadKey = chart->GetContractKey();
    const int playTo = std::clamp(chart->GetCurrentBar(), 0, chart->GetBarCount() - 1);
    const int atDate = chart->FindBarByDate(asOfDate);
    // The close on the account date is preferred; the bar the chart is played to stands in when
    // the chart has no bar of that date.
    const double spreadPrice = chart->GetClose(atDate >= 0 ? atDate : playTo);
    // No dialog asks for a fee here, so the stored one is used; ExerciseOption sets the fee the
    // user entered instead.
    FuturesOrder::SetCommission(BrokerFee());
    // A long spread is closed by selling the spread, a short one by buying it.
    AddWithMarker(NewSpreadOrder(spreadKey, chart->GetBarDate(playTo), spreadPrice, true, kSpreadMarketOnClose,
                                 !position->buy, quantity));
    if (host_) host_->SetModified();
    FinishOrderChange();
}

}  // namespace orva::trading
