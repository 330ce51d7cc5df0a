/*
 * Keeps the lists a simulated futures account owns and drives the recompute that derives its cash,
 * margin and equity for one date. Recalculate runs ComputeAsOf for the bar before the date,
 * snapshots four totals, then runs it again for the date itself. ComputeAsOf splits the
 * transactions around RecomputePositions, whose passes take no date argument; the date is lent to
 * them through asOfDate and put back afterwards. That split depends on the order InsertTransaction
 * keeps, so transactions must enter the list through it.
 */
#include "trading/OrvaAccount.h"

#include <algorithm>
#include <exception>
#include <vector>
#include <utility>

#include "platform/Log.h"
#include "platform/Prompt.h"
#include "platform/Sound.h"
#include "tools/ToolChart.h"
#include "trading/AccountDialogs.h"
#include "platform/Utf8.h"

namespace orva::trading {
namespace {
/// The opening deposit of a new account, in dollars, dated day 0.
constexpr double kOpeningDeposit = 50000.0;
// A function-local static is built on first use, so the folder can be set or read during start-up
// whatever order other statics are built in. The reference lets SetSoundFolder assign to it.
std::filesystem::path& SoundFolder() {
    static std::filesystem::path folder;
    return folder;
}
}  // namespace

void OrvaAccount::SetSoundFolder(const std::filesystem::path& folder) { SoundFolder() = folder; }

std::string OrvaAccount::FillSoundFile() {
    // An absolute path: the sound never depends on the working folder.
    return SoundFolder().empty() ? std::string(platform::kFillSound) : (SoundFolder() / platform::kFillSound).string();
}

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
        // One level deep: a link held by the linked order itself is not followed.
        if (const FuturesOrder* linked = static_cast<const FuturesOrder&>(top).LinkedOrder()) visit(*linked);
    } else if (top.Kind() == OrderKind::Option) {
        for (const auto& child : static_cast<const FuturesOptionOrder&>(top).Children()) visit(*child);
    }
}

}  // namespace

// Compares addresses and never dereferences `order`, so null simply answers false. The visitor
// cannot stop the walk; `found ||` keeps an earlier match from being overwritten.
bool OrvaAccount::FindOrder(const OrderBase* order) const {
    bool found = false;
    for (const auto& top : orders_.Orders())
        ForEachReachable(*top, [&](const OrderBase& o) { found = found || &o == order; });
    return found;
}

bool OrvaAccount::AddOrder(std::unique_ptr<OrderBase> order) {
    if (!order) return false;
    // Nested orders count as present too: a spread's linked leg or an option's exercise order must
    // not also be inserted at the top level, or it would have two owners.
    if (FindOrder(order.get())) {
        // The account owns it already: the second owner lets go without freeing it.
        static_cast<void>(order.release());
        return false;
    }
    orders_.Insert(std::move(order));
    return true;
}

bool OrvaAccount::AddPhysicalOrder(std::unique_ptr<FuturesPhysicalOrder> order) {
    if (!order) return false;
    for (const auto& p : physicalOrders_)
        if (p.get() == order.get()) return false;
    const bool position = order->TestAssociation(AssocPosition);
    // A transaction stops at the first record that is not a position, so it lands ahead of the
    // older transactions. A position record also stops at an older or equally old position whose
    // description does not sort after its own: with positions dated 9 and 5 under one description,
    // a new one dated 7 goes between them.
    auto at = std::find_if(physicalOrders_.begin(), physicalOrders_.end(), [&](const auto& p) {
        if (!p->TestAssociation(AssocPosition)) return true;
        return position && p->orderDate <= order->orderDate && p->userDescription <= order->userDescription;
    });
    physicalOrders_.insert(at, std::move(order));
    return true;
}

// Within one date, deposits must precede withdrawals, because ComputeAsOf stops its first pass at
// the date's first negative amount. With 500 and -200 on a day, a new 100 goes between them.
bool OrvaAccount::InsertTransaction(const OrvaDeposit& t) {
    auto goesBefore = [&](const OrvaDeposit& existing) {
        return existing.date > t.date || (existing.date == t.date && existing.amount <= t.amount);
    };
    // The head is tested with a strict comparison, so an amount equal to the head's on the same
    // date goes behind it. Returning here for an empty list also keeps `begin() + 1` below valid.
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
    if (key.IsSpread()) return nullptr;
    // A contract may hold several hedge records that differ by description, hence the multimap and
    // the scan; the first match wins.
    auto [first, last] = hedgeInfo_.equal_range(key);
    for (auto it = first; it != last; ++it)
        if (it->second->description == description) return it->second.get();
    return nullptr;
}

HedgeInfo& OrvaAccount::GetOrCreateHedgeInfo(const orva::marketdata::ContractKey& key,
                                             const std::wstring& description) {
    if (key.IsSpread()) {
        // The scratch record is reset on each call, so a reference from an earlier spread lookup
        // then shows defaults again. It must not be held across calls.
        spreadHedgeScratch_ = HedgeInfo();
        return spreadHedgeScratch_;
    }
    if (HedgeInfo* found = FindHedgeInfo(key, description)) return *found;
    std::unique_ptr<HedgeInfo> info = MakeDefaultHedgeInfo(key);
    info->description = description;
    // The map stores a pointer to the record, so the returned reference stays good while other
    // records are added, until this one is erased.
    return *hedgeInfo_.emplace(key, std::move(info))->second;
}

void OrvaAccount::Clear(bool openingDeposit) {
    orders_.Clear();
    physicalOrders_.clear();
    transactions_.clear();
    hedgeInfo_.clear();
    fillRecords_.clear();
    optionPositions_.clear();
    valuedContracts_.clear();
    rateCache_.clear();
    initialBalance = futuresCash = cashBalance = accountEquity = usableMargin = Money();
    marginTotal = marginFutures = marginOptions = openPL = closedPL = Money();
    openFuturesPL = closedFuturesPL = openOptionsPL = closedOptionsPL = openFuturesCommission = Money();
    optionCashAdjust = optionMarketValue = optionPremiumOutlay = Money();
    openPhysicalPL = closedPhysicalPL = physicalCash = physicalDayValueA = physicalDayValueB = Money();
    longFuturesCount = shortFuturesCount = chartNetFutures = 0;
    optionCounts = optionCountsChart = {};
    optionDeltaTotals = optionDeltaTotalsChart = {};
    prevDaySnapshot = {};
    physicalCounts = physicalCountsChart = {};
    openPhysicalPLChart = closedPhysicalPLChart = physicalDayValueAChart = physicalDayValueBChart = Money();
    symbolPositionValues = {};
    previousEquity_ = Money();
    bookEntries_.clear();
    bookDate_ = orva::marketdata::VDate();
    // Without an opening deposit nothing is recomputed and asOfDate stays as it was; the caller
    // sets the date and recalculates.
    if (!openingDeposit) return;
    asOfDate = orva::marketdata::VDate(0);
    // Dated on the account date and positive, the deposit falls in the first pass of ComputeAsOf,
    // so futuresCash is already 50,000 when the positions are computed.
    InsertTransaction({asOfDate, kOpeningDeposit, true});
    Recalculate(asOfDate);
    if (host_ != nullptr) host_->UpdateViews(orva::chart::hint::kTransactionsChanged);
}

void OrvaAccount::DeleteOrdersOfContract(const orva::marketdata::ContractKey& key) {
    // Matches are collected first because Remove changes the list being walked.
    std::vector<const OrderBase*> doomed;
    for (const auto& top : orders_.Orders()) {
        bool of = top->contract == key;
        if (top->Kind() == OrderKind::Futures) {
            const auto& o = static_cast<const FuturesOrder&>(*top);
            // The spread key is compared only when `key` is itself a spread, so an outright
            // contract matches through the legs instead. A match on either leg dooms the whole
            // pair.
            of = of || (o.spreadKey == key && key.IsSpread());
            if (const FuturesOrder* linked = o.LinkedOrder()) of = of || linked->contract == key;
        }
        if (of) doomed.push_back(top.get());
    }
    for (const OrderBase* o : doomed) orders_.Remove(o);
    // The contract's physical orders go with their hedge records, so that no
    // physical position of a contract the book no longer charts comes back.
    std::vector<std::wstring> descriptions;
    // Descriptions are copied out before anything is deleted, since DeletePhysicalPositions
    // removes entries from both containers read here.
    for (const auto& p : physicalOrders_)
        if (p->contract == key) descriptions.push_back(p->userDescription);
    for (auto it = hedgeInfo_.lower_bound(key); it != hedgeInfo_.end() && it->first == key; ++it)
        descriptions.push_back(it->second->description);
    // unique drops only adjacent duplicates, so the sort must come first. A description found on
    // both an order and a hedge record then leads to one deletion call.
    std::sort(descriptions.begin(), descriptions.end());
    descriptions.erase(std::unique(descriptions.begin(), descriptions.end()), descriptions.end());
    for (const std::wstring& description : descriptions) DeletePhysicalPositions(key, description);
}

void OrvaAccount::AttachChart() {
    const AccountChart* chart = host_ != nullptr ? host_->CurrentChart() : nullptr;
    if (chart == nullptr || chart->GetBarCount() <= 0) return;
    const int type = chart->GetChartType();
    if (type != orva::tools::chart_type::kContractDaily && type != orva::tools::chart_type::kSpread) return;
    // The bar count was checked above to be at least 1; with 0 the upper bound would be -1 and
    // clamp undefined. A current bar of 120 on a chart of 100 bars becomes 99.
    const int bar = std::clamp(chart->GetCurrentBar(), 0, chart->GetBarCount() - 1);
    try {
        CheckMarginCall(chart->GetBarDate(bar));
    } catch (const std::exception& e) {
        // the chart is attached and its markers renewed all the same
        platform::LogLine() << "Margin call check failed: " << e.what();
    }
    RefreshChartOrders();
}

// A negative S adds to the shortfall, a positive one never reduces it. Usable -300 with S 200 asks
// 300; -300 with -100 asks 400; 100 with -400 asks 300; 500 with -200 asks nothing. A call is
// always above zero, so CheckMarginCall can test for a result other than 0.
double OrvaAccount::MarginCallAmount(const Money& usable, double s) {
    const double u = usable.ToFraction();
    if (u >= 0.0 && (s >= 0.0 || u + s >= 0.0)) return 0.0;
    return s < 0.0 ? -(u + s) : -u;
}

bool OrvaAccount::CheckMarginCall(const orva::marketdata::VDate& date) {
    if (host_ == nullptr || host_->CurrentChart() == nullptr) return false;
    asOfDate = date;
    Recalculate(asOfDate);
    const double s = closedFuturesPL.ToFraction() + optionPremiumOutlay.ToFraction() + openFuturesPL.ToFraction() +
                     futuresCash.ToFraction();
    const double call = MarginCallAmount(usableMargin, s);
    // Held, the latest check decides whether a question waits.
    if (marginCallsHeld_) marginCallHeld_ = call != 0.0;
    if (call == 0.0) return false;
    // A held call leaves before playback is stopped or a dialog opened; asOfDate and the
    // recomputed totals remain.
    if (marginCallsHeld_) return true;
    host_->StopPlayback();
    // While the dialog asks, the views show the account of the call's date,
    // never figures of that date beside the date they showed before.
    host_->UpdateViews(orva::chart::hint::kChartDisplay);
    MarginCallAnswer answer;
    if (AccountDialogs* dialogs = GetAccountDialogs()) answer = dialogs->MarginCall({asOfDate, call});
    // Only an accepted deposit of more than nothing is booked; it counts in
    // every figure the views read at once.
    if (answer.ok && answer.deposit > 0.0) {
        InsertTransaction({answer.date, answer.deposit, true});
        Recalculate(asOfDate);
        host_->SetModified();
    }
    // Sent whether or not a deposit was booked. The margin is not tested again here, and the
    // result still reports the call.
    host_->UpdateViews(orva::chart::hint::kTransactionsChanged);
    return true;
}

// Repeats the walk of ForEachReachable by hand because that one hands out const orders. Linked and
// exercise orders carry their own marks, so resetting the top-level orders alone would leave stale
// ones.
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
    // The set is emptied before the first box appears, so a symbol recorded while a box is open
    // waits for the next report and cannot disturb this loop.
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
    prevDayDate = orva::marketdata::VDate();
    if (host_ != nullptr) {
        if (const AccountChart* chart = host_->CurrentChart()) {
            const int bar = chart->FindBarByDate(date);
            // Only a bar that exists before the date's own bar is computed.
            if (bar > 0) {
                prevDayDate = chart->GetBarDate(bar - 1);
                // Must run before the computation for `date`: both write the same totals, and
                // ComputeAsOf saves the equity it finds as previousEquity_, which is thus the
                // equity of the bar before.
                ComputeAsOf(prevDayDate);
            }
        }
    }
    prevDaySnapshot = {physicalDayValueA, openPhysicalPL, physicalCash, accountEquity};
    // The equity of a date holds every transfer dated on or before it.
    transfersSinceBarBefore = {};
    // The start is exclusive, the end inclusive. With the bar before on day 10 and the date on day
    // 13, a deposit of 1,000 on day 12 and a withdrawal of 300 on day 13 give 700, while a
    // transfer on day 10 is left out.
    if (!prevDayDate.IsUnset())
        for (const OrvaDeposit& d : transactions_)
            if (prevDayDate < d.date && !(date < d.date)) transfersSinceBarBefore[d.isFutures ? 0 : 1].AddDollars(d.amount);
    return ComputeAsOf(date);
}

double OrvaAccount::ComputeAsOf(const orva::marketdata::VDate& date) {
    // Saved before the equity is zeroed below.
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
        // Takes earlier entries of either sign and the date's own deposits. For day 13, 500 on day
        // 10 and 200 on day 13 count here; -300 on day 13 ends the loop and goes to `pending`.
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
    // Carries on from where the first loop stopped, so no transaction is counted twice. Physical
    // entries are stepped over without being added.
    for (; t < transactions_.size() && transactions_[t].date <= date; ++t)
        if (transactions_[t].isFutures) pending.AddDollars(transactions_[t].amount);
    futuresCash += pending;
    usableMargin += pending;
    cashBalance += optionCashAdjust;
    cashBalance += closedFuturesPL;
    cashBalance += pending;
    // Equity is taken before the open commission leaves the cash balance. With a balance of
    // 10,000, an open futures profit of 400, no options and 25 of open commission, equity is
    // 10,400 and cashBalance ends at 9,975.
    accountEquity = cashBalance;
    accountEquity += optionMarketValue;
    accountEquity += openFuturesPL;
    cashBalance -= openFuturesCommission;
    asOfDate = kept;
    return accountEquity.ToFraction();
}

// Totals and per-recompute caches are cleared first, because ComputeAsOf runs this twice for one
// Recalculate and nothing of the earlier date may carry over into them.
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

    // Comes first: it rebuilds the fill records and option positions that the margin and valuation
    // passes work on.
    UpdateFills();
    ComputeMargins();
    ValueOptionPositions();
    UpdateFuturesPositions();
    UpdateOptionPositions();
    UpdateOptionDeltaTotals();
    UpdateSpreadPositions();
    MarkFillsAtPositionPrice();
    UpdatePhysicalPositions(false);
    ComputeHedgeRatios();
    ComputeOverallHedgeRatio();
}

void OrvaAccount::UpdateFills() {
    // Fill state lives in the orders, so they are replayed before records and option positions are
    // built from them.
    ProcessOrders();
    BuildFillRecords();
    BuildOptionPositions();
}

}  // namespace orva::trading
