// Futures and spread orders entering the account and being edited in their
// dialogs, placed with a click of the futures order tool, and the book's
// charts of a spread's legs.
#include <exception>
#include <memory>

#include "platform/Prompt.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "tools/ToolChart.h"
#include "trading/AccountDialogs.h"
#include "trading/ContractLookup.h"
#include "trading/OrderPriceRules.h"
#include "trading/OrvaAccount.h"
#include "trading/PriceRounding.h"

namespace orva::trading {

using orva::marketdata::ContractKey;
using orva::marketdata::VDate;

namespace {

constexpr int kFuturesOrderTool = 28;
constexpr const wchar_t* kBuyLegText = L"Buy leg of spread order";
constexpr const wchar_t* kSellLegText = L"Sell leg of spread order";

void Warn(const wchar_t* text, const wchar_t* caption) {
    platform::ShowMessageBox(text, caption, platform::kMbOk | platform::kMbIconWarning,
                             platform::PromptOwner::MainWindow);
}

// Only a value above the limit is replaced by 1; a stored quantity equal to kMaxOrderQuantity is
// still offered.
std::int32_t DefaultQuantity() {
    std::int32_t quantity = 1;
    settings::GetProgVal(settings::setting::LAST_QTY, &quantity, sizeof quantity);
    // A stored value beyond the largest order is not offered.
    return quantity > kMaxOrderQuantity ? 1 : quantity;
}

// The setting is read as a float, the type KeepSpreadCommission writes; the two must change
// together, since the value passes as raw bytes with a size.
float SpreadCommission() {
    float fee = 0.0f;
    settings::GetProgVal(settings::setting::BROKERAGE_FEE, &fee, sizeof fee);
    return fee;
}

/// The dialog's commission becomes the one of all futures orders and the
/// default of the next spread.
void KeepSpreadCommission(double perSide) {
    FuturesOrder::SetCommission(perSide);
    const float fee = static_cast<float>(perSide);
    settings::SetProgVal(settings::setting::BROKERAGE_FEE, &fee, sizeof fee);
}

ContractKey FirstLeg(const ContractKey& spread) { return ContractKey(spread.GetSymbolId(), spread.GetContractCode()); }
ContractKey SecondLeg(const ContractKey& spread) {
    return ContractKey(spread.GetSecondSymbolId(), spread.GetSecondContractCode());
}

/// The high and low of the spread's own bar on or after `date`; zeros when
/// the spread has no such bar or cannot be built.
std::pair<double, double> SpreadHighLow(const ContractKey& spreadKey, const VDate& date) {
    // The symbol is tested before the build so that a missing one is logged with its own reason
    // and does not have to surface as an exception.
    if (FindSymbolOfKey(spreadKey) == nullptr) {
        LogLookupFailure(spreadKey, "the spread's bar could not be built, zeros taken", MissingSymbolReason(spreadKey));
        return {0.0, 0.0};
    }
    try {
        orva::marketdata::FuturesDataHandle spread = BuildSpreadMonth(spreadKey);
        // Takes the first record not before the date, which relies on the records running from old
        // to new. With bars on the 3rd and the 6th, a date of the 4th gives the high and low of
        // the 6th.
        for (const auto& bar : spread->GetRecords())
            if (!(bar.GetDate() < date)) return {bar.GetHigh(), bar.GetLow()};
    } catch (const std::exception& e) {
        LogLookupFailure(spreadKey, "the spread's bar could not be built, zeros taken", e);
    }
    return {0.0, 0.0};
}

/// The spread chart's close of a date; nothing when the chart has no bar of it.
std::optional<double> SpreadCloseOn(const AccountChart& chart, const VDate& date) {
    const int bar = chart.FindBarByDate(date);
    if (bar < 0 || bar >= chart.GetBarCount()) return std::nullopt;
    return static_cast<double>(chart.GetClose(bar));
}

}  // namespace

// Looks up the month into data and checks the date, telling the user of a failure before returning
// it. After Ok, data is set and MonthBarFrom finds a bar for this date, which EnterFuturesOrder
// relies on when it uses the bar without a test.
OrvaAccount::EntryCheck OrvaAccount::CheckEntryContract(const ContractKey& key, const VDate& date,
                                                        orva::marketdata::FuturesDataHandle& data) {
    data = FindFuturesMonth(key.GetSymbolId(), key.GetContractCode());
    if (!data) {
        platform::ShowMessageBox(L"The symbol that you have entered does\nnot appear to be in our database.\n\n"
                                 L"Please check the symbol, and re-enter\nit if necessary.",
                                 L"Symbol Does Not Exist", platform::kMbOk | platform::kMbIconError,
                                 platform::PromptOwner::MainWindow);
        return EntryCheck::NoSymbol;
    }
    // With records from 2 January to 30 June, 1 January fails because the first bar is later and 1
    // July fails because no bar follows. A Sunday in between passes, as the next bar serves it.
    // MonthBarFrom comes before front() because its null result also covers a month without
    // records.
    if (!data || MonthBarFrom(*data, date) == nullptr || data->GetRecords().front().GetDate() > date) {
        Warn(L"The date selected for this order is not\nin the valid range of the symbol selected\n"
             L"for this order.   Either change the date,\nor change the symbol.",
             L"Date is invalid");
        return EntryCheck::BadDate;
    }
    return EntryCheck::Ok;
}

// Returns the first record not before the date, or null when the date lies past them all. The
// pointer leads into the month's own records, so the caller must keep the month alive while using
// it.
const orva::marketdata::VDataRecInterval* OrvaAccount::MonthBarFrom(const orva::marketdata::VContractMonthFutures& month,
                                                                    const VDate& date) {
    for (const auto& bar : month.GetRecords())
        if (!(bar.GetDate() < date)) return &bar;
    return nullptr;
}

// Gives the close of the chart's current bar, which need not be the bar of the order's date.
// Without a host, a chart or a valid current bar there is no value, and callers fall back to a
// default or to the entered price.
std::optional<float> OrvaAccount::PlayToClose() const {
    const AccountChart* chart = host_ ? host_->CurrentChart() : nullptr;
    if (chart == nullptr) return std::nullopt;
    const int bar = chart->GetCurrentBar();
    if (bar < 0 || bar >= chart->GetBarCount()) return std::nullopt;
    return chart->GetClose(bar);
}

// The recalculation comes first so that the chart is redrawn from the new results.
void OrvaAccount::FinishOrderChange() {
    Recalculate(asOfDate);
    if (host_) host_->UpdateViews(orva::chart::hint::kChartDisplay);
}

// Passes no proposal, so a null order starts a new one and any other order is edited in place.
FuturesOrder* OrvaAccount::EditFuturesOrder(FuturesOrder* order, const VDate& date, double price, bool /*fromChart*/) {
    return EnterFuturesOrder(order, nullptr, date, price);
}

// Serves three cases: a proposal that fills the dialog but is dropped on cancel, an existing order
// being edited, and a new order when both are null. A proposal takes precedence over the order
// passed with it. The dialog repeats until the entry is accepted, cancelled or names an unknown
// symbol, and only an accepted entry is written to an order.
FuturesOrder* OrvaAccount::EnterFuturesOrder(FuturesOrder* order, std::unique_ptr<FuturesOrder> proposal,
                                             const VDate& date, double price) {
    if (proposal) order = proposal.get();
    const std::int32_t defaultQuantity = DefaultQuantity();
    // The account is brought to the given date before the order's fill state is read below. The
    // two early returns in the dialog loop bring it back to asOfDate.
    Recalculate(date);
    const AccountChart* chart = host_ ? host_->CurrentChart() : nullptr;

    FuturesOrderEntry entry;
    if (order) {
        entry.trailing = order->trailing;
        entry.trailWhat = order->trailWhat;
        entry.trailAmount = order->trailAmount;
        entry.trailParam = order->trailParam;
        entry.date = order->orderDate;
        entry.contract = order->contract;
        entry.commission = FuturesOrder::GetCommission();
        entry.buy = order->buy;
        entry.quantity = order->quantity;
        entry.orderType = order->orderType;
        entry.gtc = order->gtc;
        entry.cancelled = order->cancelled;
        // The mode tells the dialog and the code below what is edited: 0 a new order, 1 an
        // unfilled one, 2 a filled one, 3 one from an exercise. The exercise test comes first, so
        // a filled exercise order is still mode 3 and shows its order price, not a fill.
        if (order->TestAssociation(AssocFromExercise)) {
            entry.mode = 3;
            entry.price = order->orderPrice;
        } else if (order->IsFilled()) {
            entry.mode = 2;
            // For a filled order the date set above is replaced, so date and price both describe
            // the fill.
            entry.date = order->ShownFillDate();
            entry.price = order->ShownFillPrice();
        } else {
            entry.mode = 1;
            entry.price = order->orderPrice;
        }
    } else {
        entry.mode = 0;
        entry.date = date;
        entry.contract = chart ? chart->GetContractKey() : ContractKey();
        entry.price = chart ? price : 0.0;
        entry.commission = FuturesOrder::GetCommission();
        const std::optional<float> close = PlayToClose();
        // Suggests the side from the clicked price: with a current close of 100, a click at 105
        // proposes a buy and one at 95 or exactly 100 a sell. Without a close it proposes a sell.
        entry.buy = close && price > static_cast<double>(*close);
        entry.quantity = defaultQuantity;
    }

    AccountDialogs* dialogs = GetAccountDialogs();
    orva::marketdata::FuturesDataHandle data;
    double placedPrice = 0.0;
    for (;;) {
        std::optional<FuturesOrderEntry> answer = dialogs ? dialogs->PlaceFuturesOrder(entry) : std::nullopt;
        // Cancelling drops a proposal and returns null. An existing order is returned as it
        // stands, so the caller cannot tell a cancel from an accepted edit by the pointer alone.
        if (!answer) {
            Recalculate(asOfDate);
            return proposal ? nullptr : order;
        }
        // The answer replaces the entry, so when the loop asks again the dialog opens with what
        // the user typed.
        entry = *answer;
        const EntryCheck check = CheckEntryContract(entry.contract, entry.date, data);
        // An unknown symbol ends the entry, whereas a bad date or a refused price only asks again.
        if (check == EntryCheck::NoSymbol) {
            Recalculate(asOfDate);
            return nullptr;
        }
        if (check == EntryCheck::BadDate) continue;
        const orva::marketdata::VDataRecInterval* bar = MonthBarFrom(*data, entry.date);
        placedPrice = entry.price;
        // Only new and unfilled orders are tested against the close. A fill or an exercise order
        // is taken at the price entered.
        if (entry.mode == 0 || entry.mode == 1) {
            if (auto refusal = PlacementRefusal(entry.orderType, entry.buy, entry.price,
                                                static_cast<double>(bar->GetClose()))) {
                Warn(refusal->c_str(), L"Incorrect Order");
                continue;
            }
            // The three market types take the close of the chart's current bar in place of the
            // typed price. Without such a close, the typed price stays.
            if (entry.orderType == kMarket || entry.orderType == kMarketOnClose || entry.orderType == kMarketOnOpen)
                if (const std::optional<float> close = PlayToClose()) placedPrice = *close;
        }
        break;
    }

    // Ownership moves to fresh, but the order pointer stays valid because the object itself does
    // not move. From here on the answer is written to the target, with no way back to the dialog.
    std::unique_ptr<FuturesOrder> fresh = std::move(proposal);
    FuturesOrder* target = EntryTarget(order, fresh);
    target->trailing = entry.trailing;
    target->trailWhat = entry.trailWhat;
    target->trailAmount = entry.trailAmount;
    target->trailParam = entry.trailParam;
    target->contract = entry.contract;
    target->SetContractData(data);
    FuturesOrder::SetCommission(entry.commission);
    target->buy = entry.buy;
    target->gtc = entry.gtc;
    // An edited fill gets a new fill price and date, and its order price is not set here. An
    // exercise order keeps both its price and its dates. Otherwise the order is placed anew and
    // loses its manual fill mark.
    if (entry.mode == 2) {
        target->SetFilled(placedPrice, entry.date);
    } else if (entry.mode != 3) {
        target->orderPrice = placedPrice;
        target->SetAllDates(entry.date);
        target->SetAssociation(AssocManualFill, false);
    }
    target->quantity = entry.quantity;
    target->orderType = entry.orderType;
    return KeepEnteredOrder(*target, std::move(fresh));
}

// Sets contracts, quantities and prices of both legs from the side and the number of spreads. With
// a 1:2 ratio and 3 spreads, a bought spread buys 3 of the first contract and sells 6 of the
// second. A sold one buys 6 of the second and sells 3 of the first. EditSpreadOrder uses it again
// when the side or quantity changes, so the legs can swap contracts.
void OrvaAccount::SetSpreadLegs(FuturesOrder& buyLeg, FuturesOrder& sellLeg, const ContractKey& spreadKey, bool bought,
                                std::int32_t spreads) {
    const ContractKey first = FirstLeg(spreadKey), second = SecondLeg(spreadKey);
    const std::int32_t firstQuantity = spreadKey.GetFirstQuantity() * spreads;
    const std::int32_t secondQuantity = spreadKey.GetSecondQuantity() * spreads;
    // The bar is looked up by the buy leg's order date, so that date must be set before this call.
    const auto [high, low] = SpreadHighLow(spreadKey, buyLeg.orderDate);
    BindOrderContract(buyLeg, bought ? first : second);
    BindOrderContract(sellLeg, bought ? second : first);
    buyLeg.quantity = bought ? firstQuantity : secondQuantity;
    sellLeg.quantity = bought ? secondQuantity : firstQuantity;
    buyLeg.SetAssociation(AssocSpreadBought, bought);
    sellLeg.SetAssociation(AssocSpreadBought, bought);
    // With a spread bar of high 12.5 and low 11, a bought spread puts 12.5 on the buy leg and 11
    // on the sell leg; a sold one reverses them. Both become 0 when SpreadHighLow finds no bar.
    buyLeg.orderPrice = bought ? high : low;
    sellLeg.orderPrice = bought ? low : high;
}

// Builds the linked pair and returns the buy leg, which owns the sell leg. Nothing is added to the
// account here; the caller does that with the returned leg.
std::unique_ptr<FuturesOrder> OrvaAccount::NewSpreadOrder(const ContractKey& spreadKey, const VDate& date,
                                                          double spreadPrice, bool gtc, std::int32_t orderType,
                                                          bool bought, std::int32_t spreads) {
    auto buyLeg = std::make_unique<FuturesOrder>();
    auto sellLeg = std::make_unique<FuturesOrder>();
    for (FuturesOrder* o : {buyLeg.get(), sellLeg.get()}) {
        o->SetAssociation(AssocSpreadLeg, true);
        o->spreadKey = spreadKey;
        // The dates are set in this loop because SetSpreadLegs below needs them to find the
        // spread's bar.
        o->SetAllDates(date);
        o->spreadPrice = spreadPrice;
        o->gtc = gtc;
        o->orderType = orderType;
    }
    sellLeg->SetAssociation(AssocSellLeg, true);
    buyLeg->buy = true;
    sellLeg->buy = false;
    buyLeg->description = kBuyLegText;
    sellLeg->description = kSellLegText;
    SetSpreadLegs(*buyLeg, *sellLeg, spreadKey, bought, spreads);
    // The history is written only now because SetSpreadLegs has just set the quantities it
    // records.
    for (FuturesOrder* o : {buyLeg.get(), sellLeg.get()})
        o->history.Add(o->orderDate, o->quantity, static_cast<float>(o->spreadPrice));
    // The sell leg is handed over last, since sellLeg is empty after the move.
    buyLeg->AttachSellLeg(std::move(sellLeg));
    return buyLeg;
}

// A null leg places a new spread of the current chart's contract at the given date and price.
// Otherwise the pair is edited, and the date and price passed in are not used. Either leg may be
// given, and the buy leg is what comes back.
FuturesOrder* OrvaAccount::EditSpreadOrder(FuturesOrder* leg, const VDate& date, double price, bool /*fromChart*/) {
    AccountDialogs* dialogs = GetAccountDialogs();
    if (leg == nullptr) {
        const AccountChart* chart = host_ ? host_->CurrentChart() : nullptr;
        if (chart == nullptr) return nullptr;
        const ContractKey spreadKey = chart->GetContractKey();
        const std::optional<float> close = PlayToClose();
        SpreadOrderEntry entry;
        entry.commission = SpreadCommission();
        entry.spreadPrice = static_cast<float>(price);
        entry.orderType = kSpreadStop;
        entry.date = date;
        entry.firstRatio = spreadKey.GetFirstQuantity();
        entry.secondRatio = spreadKey.GetSecondQuantity();
        // Proposes a sell when the current close is at or above the clicked price: with a close of
        // 100, a click at 100 gives a sell and one at 105 a buy. Without a close it proposes a
        // buy, unlike the single futures order.
        entry.buy = !(close && static_cast<double>(*close) >= price);
        entry.buyLegContract = FirstLeg(spreadKey);
        entry.sellLegContract = SecondLeg(spreadKey);
        // This close belongs to the order's date, while the one from PlayToClose belongs to the
        // chart's current bar; the two differ when the click is on another bar.
        entry.placementClose = SpreadCloseOn(*chart, date);
        std::optional<SpreadOrderEntry> answer = dialogs ? dialogs->PlaceSpreadOrder(entry) : std::nullopt;
        // A cancel leaves before the commission is stored, so it changes neither settings nor
        // orders.
        if (!answer) return nullptr;

        KeepSpreadCommission(answer->commission);
        // A market-on-close spread takes the close read before the dialog opened; without one, the
        // entered price is used.
        const double spreadPrice =
            answer->orderType == kSpreadMarketOnClose && close ? static_cast<double>(*close) : answer->spreadPrice;
        std::unique_ptr<FuturesOrder> spread = NewSpreadOrder(spreadKey, answer->date, spreadPrice, answer->gtc,
                                                              answer->orderType, answer->buy, answer->quantity);
        EnsureSpreadLegCharts(spreadKey);
        FuturesOrder* result = AddWithMarker(std::move(spread));
        if (host_) host_->SetModified();
        FinishOrderChange();
        return result;
    }

    // Leads from either leg to the buy leg, and from there to the sell leg. A leg without its
    // partner cannot be edited as a spread and gives null.
    FuturesOrder* buyLeg = leg->buy ? leg : leg->LinkedOrder();
    if (buyLeg == nullptr) return nullptr;
    FuturesOrder* sellLeg = buyLeg->LinkedOrder();
    if (sellLeg == nullptr) return nullptr;
    const AccountChart* chart = host_ ? host_->CurrentChart() : nullptr;
    // Opens the spread's chart when another one is current. The current chart may be a different
    // one afterwards, so it is fetched again below and this pointer is not reused.
    if (host_ && (chart == nullptr || chart->GetContractKey() != leg->spreadKey)) host_->OpenChart(leg->spreadKey);
    const ContractKey spreadKey = buyLeg->spreadKey;
    const bool bought = buyLeg->TestAssociation(AssocSpreadBought);
    const bool filled = buyLeg->IsFilled();
    SpreadOrderEntry entry;
    entry.buy = bought;
    entry.filled = filled;
    entry.buyLegFill = buyLeg->filledPrice;
    entry.sellLegFill = sellLeg->filledPrice;
    entry.cancelled = buyLeg->cancelled;
    entry.date = buyLeg->orderDate;
    entry.orderType = buyLeg->orderType;
    entry.firstRatio = spreadKey.GetFirstQuantity();
    entry.secondRatio = spreadKey.GetSecondQuantity();
    // Turns the leg's quantity back into a number of spreads, the reverse of SetSpreadLegs. A sold
    // 1:2 spread whose buy leg holds 6 uses the second ratio and shows 3. A zero ratio would
    // divide by zero, so the leg's quantity is shown as it is.
    const std::int32_t ratio = bought ? entry.firstRatio : entry.secondRatio;
    entry.quantity = ratio != 0 ? buyLeg->quantity / ratio : buyLeg->quantity;
    entry.buyLegContract = buyLeg->contract;
    entry.sellLegContract = sellLeg->contract;
    entry.spreadPrice = filled ? buyLeg->spreadFill : buyLeg->spreadPrice;
    entry.commission = FuturesOrder::GetCommission();
    entry.gtc = buyLeg->gtc;
    entry.editing = true;
    if (const AccountChart* shown = host_ ? host_->CurrentChart() : nullptr)
        entry.placementClose = SpreadCloseOn(*shown, entry.date);
    if (std::optional<SpreadOrderEntry> answer = dialogs ? dialogs->PlaceSpreadOrder(entry) : std::nullopt) {
        // This tests the state from before the dialog. For a cancelled spread the answer changes
        // only the commission.
        if (!entry.cancelled) {
            // Once filled, only the two leg fills and the spread's fill are taken over; side,
            // quantity and order type stay as they are.
            if (filled) {
                buyLeg->filledPrice = answer->buyLegFill;
                sellLeg->filledPrice = answer->sellLegFill;
                buyLeg->spreadFill = sellLeg->spreadFill = answer->spreadPrice;
            } else {
                const std::optional<float> close = PlayToClose();
                // The spread's terms are kept on each leg, so they are written to both to stay
                // equal.
                for (FuturesOrder* o : {buyLeg, sellLeg}) {
                    o->spreadPrice = answer->orderType == kSpreadMarketOnClose && close ? static_cast<double>(*close)
                                                                                         : answer->spreadPrice;
                    o->gtc = answer->gtc;
                    o->orderType = answer->orderType;
                }
                // Recomputes contracts, quantities and leg prices for the chosen side, using the
                // bar of the order date the buy leg already has.
                SetSpreadLegs(*buyLeg, *sellLeg, spreadKey, answer->buy, answer->quantity);
            }
            if (host_) host_->SetModified();
        }
        KeepSpreadCommission(answer->commission);
    }
    // This runs after a cancelled dialog too, and the buy leg is returned in both cases.
    FinishOrderChange();
    return buyLeg;
}

// Turns a click on a chart bar into a new or edited order. Charts other than daily contract and
// spread charts are left at once, without an update of the tool page.
FuturesOrder* OrvaAccount::PlaceFuturesOrderAtBar(FuturesOrder* order, int bar, float price,
                                                  const OrderEntryDefaults& toolLook) {
    const AccountChart* chart = host_ ? host_->CurrentChart() : nullptr;
    if (chart == nullptr) return nullptr;
    namespace ct = orva::tools::chart_type;
    const int type = chart->GetChartType();
    if (type != ct::kContractDaily && type != ct::kSpread) return nullptr;
    FuturesOrder* result = nullptr;
    // A bar outside the chart opens no dialog; the result stays null and the tool page is still
    // told so below.
    if (bar >= 0 && bar < chart->GetBarCount()) {
        const VDate date = chart->GetBarDate(bar);
        // An existing order is edited by its own kind, whatever chart is shown. Only a new one
        // takes its kind from the chart.
        const bool spread = order ? order->TestAssociation(AssocSpreadLeg) : type == ct::kSpread;
        result = spread ? EditSpreadOrder(order, date, price, true) : EditFuturesOrder(order, date, price, true);
    }
    if (result) result->look = toolLook;  // every field but the look's type
    // Without a resulting order, -1 is sent in place of the tool's number. A cancelled edit still
    // returns its order, so it counts as a result and has received the tool's look.
    if (host_) host_->UpdateViewsWith(orva::chart::hint::kToolPage, result ? kFuturesOrderTool : -1);
    return result;
}

// Does nothing for a key that is not a spread or without a host. Both legs are handled separately,
// and the redraw hints go out only when EnsureChart returns true for a leg.
void OrvaAccount::EnsureSpreadLegCharts(const ContractKey& spreadKey) {
    if (!spreadKey.IsSpread() || host_ == nullptr) return;
    for (const ContractKey& leg : {FirstLeg(spreadKey), SecondLeg(spreadKey)}) {
        if (host_->EnsureChart(leg)) {
            host_->UpdateViews(orva::chart::hint::kRedraw);
            host_->UpdateViews(orva::chart::hint::kShowCurrentBar);
        }
    }
    // Runs whatever EnsureChart returned, so the account is attached and the views get the chart
    // change even when neither leg caused a redraw.
    AttachChart();
    host_->UpdateViews(orva::chart::hint::kChartChanged);
}

}  // namespace orva::trading
