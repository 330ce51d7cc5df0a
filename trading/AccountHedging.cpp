// The hedger's side of the account: hedge records (a crop or stock of a
// physical commodity priced against a futures contract), their defaults from
// the contract's data, the physical pass that values every record and keeps
// one physical position order per record, and the hedge ratios of the
// futures and options positions against the physical holdings.
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <string>

#include "marketdata/VSymbol.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Log.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "trading/ContractLookup.h"
#include "trading/OrvaAccount.h"

namespace orva::trading {
namespace {

using orva::marketdata::ContractKey;
using Records = std::vector<orva::marketdata::VDataRecInterval>;

// Case-sensitive and matched anywhere in the text, so a longer symbol name that merely includes
// the word also counts.
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

/// A Money of whole dollars: cents divided by 100, cut, times 100.
Money WholeDollars(const Money& m) { return Money::FromCents(std::trunc(m.Cents() / 100.0) * 100.0); }

/// |delta| of an option series on a date (or its last record), 0 when it has
/// none; nothing when its chain or strike cannot be found, with the reason.
std::optional<double> AbsDeltaOn(FuturesOptionOrder& o, const orva::marketdata::VDate& date,
                                 std::string_view& reason) {
    // The series is loaded on demand: SetContract is tried only while the order has none, and its
    // failure is one of the two outcomes reported as "not found".
    if (!o.OptionSeries() && !o.SetContract(o.contract)) {
        reason = MissingContractReason(o.contract, true);
        return std::nullopt;
    }
    // SetContract can succeed and still leave no series. That counts as a delta of 0, not as a
    // lookup failure, so the caller logs nothing.
    if (!o.OptionSeries()) return 0.0;
    orva::marketdata::VDataSetOptions* series =
        o.OptionSeries()->FindStrikeSeries(static_cast<float>(o.strike), o.IsCall() ? 'C' : 'P');
    if (series == nullptr) {
        reason = "Strike not found";
        return std::nullopt;
    }
    // An empty series has no last record to fall back on, so it leaves before a record index is
    // looked up.
    if (series->Count() == 0) return 0.0;
    const orva::marketdata::VDataRecOption* record = series->FindPriced(RecordOnDateOrLast(*series, date));
    if (record == nullptr) return 0.0;  // an option that cannot be priced has no delta
    // The sign of the delta is dropped here because ComputeHedgeRatios sets the direction itself
    // from call or put and bought or sold.
    const double d = std::fabs(static_cast<double>(record->GetDelta()));
    // A NaN or infinite delta would spread through the caller's product, which is then cast to an
    // integer, so it becomes 0.
    return std::isfinite(d) ? d : 0.0;
}

}  // namespace

// Decided by words in the symbol's name, not by its group. Hogs and Cattle count as crops here
// too.
bool OrvaAccount::IsCropCommodity(const ContractKey& key) {
    const orva::marketdata::VSymbolFutures* symbol = FindFuturesSymbol(key.GetSymbolId());
    if (symbol == nullptr) return false;  // an unknown symbol is no crop
    const std::string& name = symbol->GetName();
    for (const char* crop : {"Corn", "Soybeans", "Wheat", "Oats", "Canola", "Rice", "Cotton", "Hogs", "Cattle"})
        if (Contains(name, crop)) return true;
    return false;
}

// Builds a starting record in stages: prices from the month's closes, the side from the settings,
// then yield and acres from the symbol's name and group. Each stage has its own fallback, so the
// caller gets a record even for an unknown symbol.
std::unique_ptr<HedgeInfo> OrvaAccount::MakeDefaultHedgeInfo(const ContractKey& key) {
    Money breakeven, basis;
    std::int32_t n = 0;
    const orva::marketdata::VSymbolFutures* symbol = FindFuturesSymbol(key.GetSymbolId());
    // Cut to a whole number; it stays 0 when the symbol is unknown.
    if (symbol != nullptr) n = static_cast<std::int32_t>(symbol->GetContractSize());
    const ContractKey monthKey(key.GetSymbolId(), key.GetContractCode());
    if (const orva::marketdata::FuturesDataHandle month = FindListedFuturesMonth(monthKey)) {
        const Records& bars = month->GetRecords();
        if (!bars.empty()) {
            // Lowest and highest close over the whole history of the month, not over a recent
            // window.
            auto [low, high] = std::minmax_element(bars.begin(), bars.end(), [](const auto& a, const auto& b) {
                return a.GetClose() < b.GetClose();
            });
            const float range = high->GetClose() - low->GetClose();
            // The basis is a twentieth of the closing range and the breakeven lies three of those
            // below the last close. With closes from 400 to 650 and a last close of 500, the basis
            // is 12.50 and the breakeven 500 - 37.50 = 462.50.
            basis = Money::FromDollars(static_cast<double>(range / 20.0f));
            breakeven = Money::FromDollars(static_cast<double>(bars.back().GetClose())) - basis * 3.0;
            // Cutting comes after the breakeven is derived, so the breakeven uses the uncut basis:
            // 12.50 and 462.50 become 12 and 462. Cutting the basis first would give 500 - 36 =
            // 464.
            if (symbol->IsGrain()) {
                basis = WholeDollars(basis);
                breakeven = WholeDollars(breakeven);
            }
        }
    } else {
        // Without the contract's data the record starts at zero prices.
        LogLookupFailure(key, "the hedge record starts at zero prices", MissingContractReason(monthKey));
    }
    auto info = std::make_unique<HedgeInfo>(key, breakeven, basis, n);
    std::int32_t side = 0;
    settings::GetProgVal(settings::setting::HEDGING_SIDE, &side, sizeof side);
    // Only the value 1 makes the record short; with any other value isLong stays as the
    // constructor set it.
    if (side == 1) info->isLong = false;
    if (symbol == nullptr) return info;
    const std::string& name = symbol->GetName();
    const std::string& group = symbol->GetGroup();
    // Tested before the group check, which would otherwise set the yield to 0 for cotton listed
    // outside GRAINS and MEATS. The return also leaves acres as constructed.
    if (Contains(name, "Cotton")) {
        info->yieldPerAcre = 800;
        return info;
    }
    // Other groups have no land or herd to spread a value over. The zero yield also makes
    // UpdatePhysicalPositions skip its per-acre figures.
    if (group != "GRAINS" && group != "MEATS") {
        info->acres = 0;
        info->yieldPerAcre = 0;
        return info;
    }
    struct Yield {
        const char* name;
        std::int32_t perAcre;
    };
    static constexpr Yield kYields[] = {{"Corn", 175},  {"Soybeans", 50}, {"Wheat", 55},  {"Oats", 70},
                                        {"Canola", 30}, {"Rice", 6900},   {"Hogs", 200}, {"Cattle", 1400}};
    // The first name found wins and ends the search, so the order of the table matters for a
    // symbol name holding two of these words.
    for (const Yield& y : kYields) {
        if (!Contains(name, y.name)) continue;
        info->yieldPerAcre = y.perAcre;
        // Must run before acres are derived below, since they come from the converted quantity. A
        // quantity of 5 becomes 220 (220.5 cut), which at 30 per acre gives 7 acres; a breakeven
        // of 441.00 becomes 10.00.
        if (std::string(y.name) == "Canola") {
            // Canola is quoted per tonne and counted in bushels.
            info->quantity = static_cast<std::int32_t>(info->quantity * 44.1);
            info->breakeven = info->breakeven * (1.0 / 44.1);  // to the nearest cent
        }
        break;
    }
    // Integer division cuts the result: 5000 at 175 per acre gives 28 acres. For meats the factor
    // 100 is applied before dividing, so 40000 at 1400 gives 2857. A zero yield leaves acres
    // untouched.
    if (info->yieldPerAcre != 0)
        info->acres = group == "MEATS" ? info->quantity * 100 / info->yieldPerAcre : info->quantity / info->yieldPerAcre;
    return info;
}

// Values every hedge record at asOfDate and refreshes its position order. All totals are rebuilt
// from zero, so repeated calls do not accumulate; the parameter has no effect on the result.
void OrvaAccount::UpdatePhysicalPositions(bool /*previousBar*/) {
    openPhysicalPL = closedPhysicalPL = physicalCash = physicalDayValueA = physicalDayValueB = Money();
    openPhysicalPLChart = closedPhysicalPLChart = physicalDayValueAChart = physicalDayValueBChart = Money();
    physicalCounts = {};
    physicalCountsChart = {};
    for (const OrvaDeposit& t : transactions_)
        if (!t.isFutures && !(t.date > asOfDate)) physicalCash.AddDollars(t.amount);

    // Without a host or a current chart no record counts as charted, and the chart totals stay at
    // zero.
    const AccountChart* chart = host_ != nullptr ? host_->CurrentChart() : nullptr;
    for (auto& [key, entry] : hedgeInfo_) {
        HedgeInfo& e = *entry;
        const bool inChart = chart != nullptr && chart->GetContractKey() == e.contract;
        const ContractKey monthKey(e.contract.GetSymbolId(), e.contract.GetContractCode());
        const orva::marketdata::FuturesDataHandle month = FindListedFuturesMonth(monthKey);
        if (!month) {
            // Without its month's prices the position has no value: it is
            // left out of the account's sums rather than valued at 0.
            LogLookupFailure(e.contract, "the physical position is left out of the account's value",
                             MissingContractReason(monthKey));
            // Skipping also bypasses the position order, so one that already exists keeps the
            // values of an earlier pass.
            continue;
        }
        const orva::marketdata::VSymbolFutures& symbol = FuturesSymbolOf(e.contract.GetSymbolId());
        const std::string& name = symbol.GetName();
        float close = 0.0f;
        const Records& bars = month->GetRecords();
        // When the search runs past the last bar the last close stands in; a month without bars is
        // valued at a close of 0.
        const auto at = bars.begin() + static_cast<std::ptrdiff_t>(BarOnOrAfter(bars, asOfDate));
        if (at != bars.end())
            close = at->GetClose();
        else if (!bars.empty())
            close = bars.back().GetClose();
        const float size = symbol.GetContractSize();
        const float pointValue = symbol.GetPointValue();
        const std::string& group = symbol.GetGroup();
        const std::int32_t sign = e.isLong ? 1 : -1;
        // r is the signed net holding: the record's own quantity, moved by its filled orders. It
        // is 64-bit so that adding many 32-bit quantities cannot overflow. A long 10000 with 4000
        // sold leaves 6000.
        std::int64_t r = static_cast<std::int64_t>(e.quantity) * sign;
        double k = 0.0;
        orva::marketdata::VDate last{0};
        // Several records can share a contract, so an order belongs to a record only if contract
        // and description both match. Position orders are skipped because they mirror the record's
        // quantity, which r already contains.
        for (const auto& o : physicalOrders_) {
            if (!o->IsFilled() || o->TestAssociation(AssocPosition) || o->contract != e.contract ||
                o->userDescription != e.description)
                continue;
            r += static_cast<std::int64_t>(o->quantity) * (o->buy ? 1 : -1);
            // k is the cash from those fills, positive for sales: 4000 sold at 500 adds 2,000,000.
            k += static_cast<double>(o->quantity) * (o->buy ? -1.0 : 1.0) * o->filledPrice;
            // Ends as the date of the last match in list order, which need not be the latest date.
            last = o->orderDate;
        }
        // A contract size of 0 holds no contracts: nothing to divide by.
        const float a = size != 0.0f ? static_cast<float>(r) / size : 0.0f;
        // b is the part already traded away, in contracts. With size 5000, 10000 held and 6000
        // left, a is 1.2 and b is 0.8.
        const float b = size != 0.0f ? static_cast<float>(static_cast<std::int64_t>(e.quantity) * sign - r) / size : 0.0f;
        const Money cashPrice = Money::FromDollars(static_cast<double>(close) * e.multiplier) + e.basis;
        const double breakeven = e.breakeven.ToFraction();
        // Open profit on what is left: cash price 480 against breakeven 450, with a = 1.2 and a
        // point value of 50, gives 30 * 1.2 * 50 = 1800.
        const double f = static_cast<double>(static_cast<float>((cashPrice - e.breakeven).ToFraction()) * a * pointValue);
        const double d = breakeven * a * pointValue;
        const double kPrime = size != 0.0f ? k / size * pointValue : 0.0;
        // Proceeds less the breakeven cost of the part traded away. For 4000 sold at 500, kPrime
        // is 2,000,000 / 5000 * 50 = 20,000; the cost is 450 * 0.8 * 50 = 18,000, so 2,000 is
        // realised.
        const double closed = kPrime - breakeven * b * pointValue;

        openPhysicalPL.AddDollars(f);
        // Slot 0 collects long contracts and slot 1 short ones. Fractions are cut per record,
        // before adding, so two records of 0.6 contracts count as 0.
        if (r >= 0)
            physicalCounts[0] += static_cast<std::int64_t>(a);
        else
            physicalCounts[1] += static_cast<std::int64_t>(std::fabs(a));
        closedPhysicalPL.AddDollars(closed);
        physicalDayValueB.AddDollars(kPrime);
        physicalCash.AddDollars(kPrime);
        physicalDayValueA.AddDollars(d);
        if (inChart) {
            // The chart's slots are laid out differently from physicalCounts: slot 1 holds the net
            // quantity and slot 0 the signed whole contracts.
            physicalCountsChart[1] += r;
            const float g = a * pointValue * static_cast<float>((cashPrice - e.breakeven).ToFraction());
            openPhysicalPLChart.AddDollars(g);
            physicalCountsChart[0] += static_cast<std::int64_t>(a);
            closedPhysicalPLChart.AddDollars(closed);
            physicalDayValueBChart.AddDollars(kPrime);
            physicalDayValueAChart.AddDollars(d);
            // The yield is a divisor below, so a record without one gets no per-acre values.
            if (e.yieldPerAcre != 0 && (group == "GRAINS" || Contains(name, "Cotton"))) {
                if (r == 0) {
                    e.valuePerAcreA = e.valuePerAcreB = Money();
                } else {
                    // Acres follow the net quantity, not e.acres. With 6000 left at 175 per acre
                    // that is about 34.29 acres, and an open profit of 1800 gives 52.50 each. For
                    // a net short, profit and acres are both negative, so the sign of r cancels.
                    const float acres = e.contract.GetSymbolId() == kCanolaSymbolId
                                            ? static_cast<float>(r * 44.092 / e.yieldPerAcre)
                                            : static_cast<float>(r) / static_cast<float>(e.yieldPerAcre);
                    e.valuePerAcreB = Money::FromDollars(g / acres);
                    e.valuePerAcreA = Money::FromDollars(d / acres);
                    // An old crop is shown per unit of quantity instead of per acre, replacing the
                    // two values just set: 30 * 50 / 5000 = 0.30.
                    if (e.IsOldCrop() && size != 0.0f) {
                        e.valuePerAcreB = Money::FromDollars(
                            static_cast<float>((cashPrice - e.breakeven).ToFraction()) * pointValue / size);
                        e.valuePerAcreA = Money::FromDollars(static_cast<float>(breakeven) * pointValue / size);
                    }
                }
            } else if (group == "MEATS") {
                // No contracts left means a zero divisor below, so both values are cleared
                // instead.
                if (a == 0.0f) {
                    e.valuePerAcreA = e.valuePerAcreB = Money();
                } else {
                    const float head = size * a;
                    e.valuePerAcreB = Money::FromDollars(g / head);
                    e.valuePerAcreA = Money::FromDollars(d / head);
                }
            }
        }

        FuturesPhysicalOrder* position = nullptr;
        for (const auto& o : physicalOrders_)
            if (o->TestAssociation(AssocPosition) && o->contract == e.contract && o->userDescription == e.description)
                position = o.get();
        std::unique_ptr<FuturesPhysicalOrder> fresh;
        if (position == nullptr) {
            // The new order is held by fresh until it is fully filled in; position only points at
            // it.
            fresh = std::make_unique<FuturesPhysicalOrder>();
            position = fresh.get();
        }
        const orva::marketdata::VDate dated = fresh ? orva::marketdata::VDate{0} : last;
        position->SetContract(e.contract);
        position->SetBuy(e.isLong);
        position->SetAllDates(dated);
        position->SetPrice(breakeven);
        position->SetFilled(breakeven, dated);
        position->SetQuantities(e.quantity);
        position->SetUserDescription(e.description);
        // This mark is what keeps the order out of the fill loop above and out of the hedged
        // quantity in ComputeHedgeRatios. Without it the holding would count twice.
        position->SetAssociation(AssocPosition, true);
        position->description = L"Physical Position";
        position->positionValue = f;
        if (fresh) {
            // The entry a book reader gives an order without one, so the saved position reads back the same.
            fresh->history.Add(fresh->orderDate, fresh->originalQuantity, static_cast<float>(fresh->orderPrice));
            // Done after the loops over physicalOrders_ have ended, since growing a list while
            // iterating over it can invalidate the iterators. Ownership passes on here, so fresh
            // is not used afterwards.
            AddPhysicalOrder(std::move(fresh));
            if (inChart && host_ != nullptr) host_->UpdateViews(orva::chart::hint::kRepaintAll);
        } else {
            // Written after SetQuantities so that the net amount stands: 10000 less 4000 sold
            // shows 6000. The magnitude is enough, as the side is kept in the buy flag.
            position->quantity = static_cast<std::int32_t>(std::llabs(r));
            e.openQuantity = static_cast<std::int32_t>(std::llabs(r));
        }
    }
}

// Runs the physical pass for the bar before asOfDate, snapshots three totals, then runs it again
// for asOfDate. The second run must come last, because the account's totals are left as that run
// sets them.
void OrvaAccount::ComputePhysicalValuesAtCursor() {
    prevDaySnapshot[0] = prevDaySnapshot[1] = prevDaySnapshot[2] = Money();
    const AccountChart* chart = host_ != nullptr ? host_->CurrentChart() : nullptr;
    if (chart != nullptr && chart->GetBarCount() > 0) {
        const orva::marketdata::VDate kept = asOfDate;
        int bar = chart->FindBarByDate(asOfDate);
        // A date with no bar on the chart is treated as lying past the end, so the last bar serves
        // as the previous one.
        if (bar < 0) bar = chart->GetBarCount();
        if (bar > 0) {
            // UpdatePhysicalPositions reads its date from this member, so it is moved back for one
            // pass and restored below.
            asOfDate = chart->GetBarDate(bar - 1);
            UpdatePhysicalPositions(true);
        }
        asOfDate = kept;
    }
    prevDaySnapshot[0] = physicalDayValueA;
    prevDaySnapshot[1] = openPhysicalPL;
    prevDaySnapshot[2] = physicalCash;
    UpdatePhysicalPositions(true);
}

// Stores one ratio per contract, however many records share it. Run it before
// ComputeOverallHedgeRatio, which reads these ratios.
void OrvaAccount::ComputeHedgeRatios() {
    symbolPositionValues.perContract.clear();
    // upper_bound jumps past all records with the same key, so each contract is handled once.
    for (auto it = hedgeInfo_.begin(); it != hedgeInfo_.end(); it = hedgeInfo_.upper_bound(it->first)) {
        const ContractKey& key = it->first;
        double s = 0.0;  // no contracts of an unknown symbol
        if (const orva::marketdata::VSymbolFutures* symbol = FindFuturesSymbol(key.GetSymbolId()))
            s = std::trunc(static_cast<double>(symbol->GetContractSize()));
        else
            LogLookupFailure(key, "the hedge ratio takes no contract size", "Symbol for id not found");
        double physical = 0.0;
        for (auto e = it; e != hedgeInfo_.end() && e->first == key; ++e)
            physical += (e->second->isLong ? 1.0 : -1.0) * e->second->quantity;
        std::int64_t hedged = 0;
        // Filled physical orders count on the hedging side whatever their description; the
        // physical side is the records' full quantity.
        for (const auto& o : physicalOrders_)
            if (o->contract == key && o->IsFilled() && !o->TestAssociation(AssocPosition))
                hedged += static_cast<std::int64_t>(o->quantity) * (o->buy ? 1 : -1);
        for (const auto& top : orders_.Orders()) {
            if (!top->TestAssociation(AssocPosition) || top->contract != key || !top->IsFilled()) continue;
            // Futures that are legs of a spread add nothing here.
            if (top->Kind() == OrderKind::Futures && !top->TestAssociation(AssocSpreadLeg)) {
                hedged += static_cast<std::int64_t>(top->quantity * (top->buy ? 1 : -1) * s);
            } else if (top->Kind() == OrderKind::Option) {
                auto& o = static_cast<FuturesOptionOrder&>(*top);
                // A bought call or sold put gains when the price rises and counts as +1; a bought
                // put or sold call counts as -1.
                const double sign = (o.IsCall() == o.IsBuy()) ? 1.0 : -1.0;
                // An option whose contract date lies before asOfDate is read at that contract date
                // instead.
                orva::marketdata::VDate date = asOfDate;
                if (o.OptionSeries() && o.OptionSeries()->GetContractDate() < date)
                    date = o.OptionSeries()->GetContractDate();
                std::string_view reason;
                const std::optional<double> found = AbsDeltaOn(o, date, reason);
                // a series that cannot be found adds nothing
                if (!found) LogLookupFailure(o.contract, "the option adds no delta to the hedge", reason);
                const double delta = found.value_or(0.0);
                // Two bought puts with size 5000 and delta 0.5 add 2 * -1 * 5000 * 0.5 = -5000.
                hedged += static_cast<std::int64_t>(o.GetOpenQuantity() * sign * s * delta);
            }
        }
        // A contract whose records net to nothing physical has no ratio.
        symbolPositionValues.perContract[key] = physical == 0.0 ? 0.0 : -static_cast<double>(hedged) / physical;
    }
}

// Averages the stored contract ratios, each weighted by the money value w of that contract's
// orders. Ratios of 0.5 and 1.0 with weights 30000 and 10000 give 25000 / 40000 = 0.625.
void OrvaAccount::ComputeOverallHedgeRatio() {
    double weighted = 0.0, total = 0.0;
    for (auto it = hedgeInfo_.begin(); it != hedgeInfo_.end(); it = hedgeInfo_.upper_bound(it->first)) {
        const ContractKey& key = it->first;
        float s = 1.0f, p = 1.0f;  // weighed with unit size and point value without the symbol
        if (const orva::marketdata::VSymbolFutures* symbol = FindFuturesSymbol(key.GetSymbolId())) {
            s = symbol->GetContractSize();
            p = symbol->GetPointValue();
        } else {
            LogLookupFailure(key, "weighed with unit size and point value", "Symbol for id not found");
        }
        // A known symbol can still have size 0, and s is a divisor below.
        if (s == 0.0f) s = 1.0f;
        // Finds the record an order belongs to among those of the current contract. An order whose
        // description matches none is not weighed.
        auto entryOf = [&](const std::wstring& description) -> const HedgeInfo* {
            for (auto e = it; e != hedgeInfo_.end() && e->first == key; ++e)
                if (e->second->description == description) return e->second.get();
            return nullptr;
        };
        double w = 0.0;
        for (const auto& o : physicalOrders_) {
            if (o->contract != key) continue;
            const HedgeInfo* e = entryOf(o->userDescription);
            if (e == nullptr) continue;
            const float sign = o->buy ? 1.0f : -1.0f;
            if (o->TestAssociation(AssocPosition)) {
                // Uses originalQuantity because UpdatePhysicalPositions overwrites quantity with
                // the net amount. 10000 at size 5000, breakeven 450 and point value 50 weighs
                // 45,000.
                w += static_cast<double>(static_cast<float>(o->originalQuantity) / s * sign) * e->breakeven.ToFraction() * p;
            } else if (o->ContractData()) {
                const Records& bars = o->ContractData()->GetRecords();
                const auto at = bars.begin() + static_cast<std::ptrdiff_t>(BarOnOrAfter(bars, o->filledDate));
                // An order filled after the last bar adds nothing; here the last close does not
                // stand in.
                if (at == bars.end()) continue;
                const Money cash = Money::FromDollars(static_cast<double>(at->GetClose()) * e->multiplier) + e->basis;
                w += static_cast<double>(static_cast<float>(o->quantity) / s * sign) * (cash - e->breakeven).ToFraction();
            }
        }
        for (const auto& top : orders_.Orders()) {
            if (!top->TestAssociation(AssocPosition) || top->contract != key || !top->IsFilled()) continue;
            if (top->Kind() == OrderKind::Futures && !top->TestAssociation(AssocSpreadLeg)) {
                w += static_cast<const FuturesOrder&>(*top).GetOpenProfit();
            } else if (top->Kind() == OrderKind::Option) {
                auto& o = static_cast<FuturesOptionOrder&>(*top);
                // An option without its series weighs nothing.
                auto weighsNothing = [&](std::string_view reason) {
                    LogLookupFailure(o.contract, "the option weighs nothing in the hedge value", reason);
                };
                if (!o.OptionSeries() && !o.SetContract(o.contract)) {
                    weighsNothing(MissingContractReason(o.contract, true));
                    continue;
                }
                if (!o.OptionSeries() || o.OptionSeries()->GetUnderlying() == nullptr) continue;
                const orva::marketdata::VSymbolFutures* symbol = FindFuturesSymbol(o.contract.GetSymbolId());
                if (symbol == nullptr) {
                    weighsNothing("Symbol for id not found");
                    continue;
                }
                const double pu = symbol->GetPointValue();
                const Records& bars = o.OptionSeries()->GetUnderlying()->GetRecords();
                const auto at = bars.begin() + static_cast<std::ptrdiff_t>(BarOnOrAfter(bars, asOfDate));
                orva::marketdata::VDataSetOptions* series =
                    o.OptionSeries()->FindNextStrikeSeries(static_cast<float>(o.strike), o.IsCall() ? 'C' : 'P');
                if (series == nullptr) {
                    weighsNothing("Strike not found");
                    continue;
                }
                // The position found in the underlying's bars is reused as an index into the
                // strike's series, which relies on both running record for record. The check
                // against Count covers a shorter series.
                const auto index = static_cast<int>(at - bars.begin());
                std::optional<double> price;
                if (at != bars.end() && index < series->Count())
                    price = PricedOptionPrice(*series, index, o.contract, unpriced_);
                // Without a price the market value is 0, so a bought option weighs minus its cost
                // and a sold one plus it.
                const double market = price ? *price * pu : 0.0;
                const double cost = o.filledPrice * pu;
                // Two options bought at 10 and now at 14, with point value 50, weigh (700 - 500) *
                // 2 = 400; sold ones weigh -400.
                w += (o.IsBuy() ? market - cost : cost - market) * o.GetOpenQuantity();
            }
        }
        auto ratio = symbolPositionValues.perContract.find(key);
        // A contract with no stored ratio counts as 0, yet its weight still enters the total and
        // pulls the average towards zero.
        weighted += (ratio != symbolPositionValues.perContract.end() ? ratio->second : 0.0) * w;
        total += w;
    }
    // Weights can be negative and cancel out, so a zero total is possible even with open orders.
    symbolPositionValues.overall = total == 0.0 ? 0.0 : weighted / total;
}

// Reads stored results only, so they are as fresh as the last compute calls. A default key asks
// for the overall ratio, and a contract without a stored ratio gives 0, the same as an unhedged
// one.
double OrvaAccount::GetSymbolPositionValue(const ContractKey& key) const {
    if (key == ContractKey()) return symbolPositionValues.overall;
    auto it = symbolPositionValues.perContract.find(key);
    return it == symbolPositionValues.perContract.end() ? 0.0 : it->second;
}

}  // namespace orva::trading
