// The position passes at the end of every recompute: the filled orders of
// each chart's contract become one synthetic position order per futures
// contract, per option series and per spread, valued at the account date;
// the option delta totals; and the flag on fills that stand at their
// position's price.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "marketdata/VSymbol.h"
#include "trading/ContractLookup.h"
#include "trading/OrvaAccount.h"
#include "trading/PriceRounding.h"
#include "trading/RunningPosition.h"

namespace orva::trading {
namespace {

using orva::marketdata::ContractKey;

/// Filled for the position passes: filled, and not after the account date.
bool FilledBy(const OrderBase& o, const orva::marketdata::VDate& asOf) {
    return o.IsFilled() && !(o.filledDate > asOf);
}

PositionFill FillOf(const OrderBase& o, std::int64_t quantity, bool buy, double price) {
    return {buy ? quantity : -quantity, price, o.orderDate, o.filledDate};
}

/// A futures order's or spread leg's fill, with when it happened: its bar
/// moment and `place`, its order's place in the walk of the order list.
PositionFill TimedFillOf(const FuturesOrder& o, std::int64_t quantity, bool buy, double price, std::size_t place) {
    PositionFill f = FillOf(o, quantity, buy, price);
    f.moment = o.FillMomentInBar();
    f.place = place;
    return f;
}

/// The text of an option series: "C" or "P" and the strike with six significant
/// digits and no trailing zeros, so strikes that differ in float noise meet.
std::string SeriesKey(const FuturesOptionOrder& o) {
    char strike[64];
    std::snprintf(strike, sizeof strike, "%g", o.strike);
    return std::string(o.IsPut() ? "P" : "C") + strike;
}


/// A new futures or spread position order: good till cancelled, filled by
/// the user at the average on the last fill's date.
void StartPosition(FuturesOrder& p, const RunningPosition& run, const wchar_t* description) {
    p.SetGTC(true);
    p.SetAllDates(run.orderDate);
    p.SetFilled(run.average, run.filledDate);
    p.SetOrderType(0);
    // Shown (as every new order is) and filled by the user: the position's marker stands on the chart.
    p.SetAssociation(AssocManualFill, true);
    p.SetAssociation(AssocPosition, true);
    p.description = description;
    // The entry a book reader gives an order without one, so the saved position reads back the same.
    p.history.Add(p.orderDate, static_cast<std::int32_t>(std::llabs(run.net)), static_cast<float>(p.orderPrice));
}

/// Side, dates, average and size of a futures or spread position order.
/// Nothing hides a position: one that a book kept without the shown bit
/// (earlier versions saved their positions so) shows its marker again.
void TakeRun(FuturesOrder& p, const RunningPosition& run) {
    p.SetAssociation(AssocShown, true);
    p.SetBuy(run.net >= 1);
    p.orderDate = run.orderDate;
    p.filledDate = run.filledDate;
    p.filledPrice = run.average;
    p.SetQuantity(static_cast<std::int32_t>(std::llabs(run.net)));
}

}  // namespace

int RecordOnDateOrLast(const orva::marketdata::VDataSetOptions& series, const orva::marketdata::VDate& date) {
    const auto& records = series.Records();
    auto it = std::lower_bound(records.begin(), records.end(), date,
                               [](const auto& r, const orva::marketdata::VDate& d) { return r.GetDate() < d; });
    if (it != records.end() && it->GetDate() == date) return static_cast<int>(it - records.begin());
    return static_cast<int>(records.size()) - 1;
}

void OrvaAccount::DeletePositionOrder(const OrderBase* order) { orders_.Remove(order); }

void OrvaAccount::AddPositionOrder(std::unique_ptr<OrderBase> order) {
    const ContractKey key = order->contract;
    AddOrder(std::move(order));
    // The chart's order markers are rebuilt when the new position is on it.
    if (const AccountChart* chart = host_ != nullptr ? host_->CurrentChart() : nullptr)
        if (chart->GetContractKey() == key) {
            ReconcileOrderMarkers();
            host_->UpdateViews(orva::chart::hint::kRepaintAll);
        }
}

void OrvaAccount::ValuePosition(FuturesOrder& position, const AccountChart& chart, bool spread) {
    const int count = chart.GetBarCount();
    float close = 0.0f;
    if (count > 0) {
        int bar = spread ? chart.GetCurrentBar() : chart.FindBarByDate(asOfDate);
        if (bar < 0 || bar >= count) bar = spread ? std::clamp(bar, 0, count - 1) : count - 1;
        close = chart.GetClose(bar);
    }
    int decimals = 2;
    if (const orva::marketdata::VSymbol* symbol = FindCachedSymbol(position.contract))
        decimals = PriceDecimals(*symbol);
    else  // valued with two decimals
        LogLookupFailure(position.contract, "the position is valued with two decimals",
                         MissingSymbolReason(position.contract));
    const double quantity = position.quantity;
    const double legs = spread ? 2.0 : 1.0;
    // The same amount as the account's open profit and loss of the contract.
    const double gain = PositionGainDollars(static_cast<double>(close), position.filledPrice,
                                            position.buy ? quantity : -quantity,
                                            static_cast<double>(static_cast<float>(chart.GetPointValue())), decimals);
    position.SetOpenProfit(gain - legs * quantity * FuturesOrder::GetCommission());
}

void OrvaAccount::UpdateFuturesPositions() {
    if (host_ == nullptr) return;
    for (const AccountChart* chart : host_->BookCharts()) {
        const ContractKey key = chart->GetContractKey();
        if (key.IsSpread()) continue;
        FuturesOrder* position = nullptr;
        std::vector<PositionFill> fills;
        bool hasLegs = false;
        ContractKey legSpread;
        // The fill prices on the contract's ticks, as the fill records take them.
        const orva::marketdata::VSymbol* symbol = FindCachedSymbol(key);
        if (symbol == nullptr)
            LogLookupFailure(key, "the position's fill prices stay unrounded", MissingSymbolReason(key));
        auto onTick = [&](double price) { return symbol != nullptr ? PriceOnTick(*symbol, price) : price; };
        // The walk's places number the orders as the fill records number them.
        std::size_t place = 0;
        for (const auto& top : orders_.Orders()) {
            if (top->Kind() == OrderKind::Futures) {
                auto& o = static_cast<FuturesOrder&>(*top);
                ++place;
                if (!o.TestAssociation(AssocSpreadLeg)) {
                    if (o.contract != key || o.spreadKey != ContractKey()) continue;
                    if (o.TestAssociation(AssocPosition))
                        position = &o;
                    else if (FilledBy(o, asOfDate))
                        fills.push_back(TimedFillOf(o, o.quantity, o.buy, onTick(o.filledPrice), place));
                } else if (FilledBy(o, asOfDate) && !o.WithoutMarketData()) {
                    // A spread with a leg whose month the data folder lacks is not valued.
                    const FuturesOrder* partner = o.LinkedOrder();
                    const FuturesOrder* leg = o.contract == key ? &o
                                              : (partner != nullptr && partner->contract == key) ? partner
                                                                                                 : nullptr;
                    if (leg == nullptr) continue;
                    fills.push_back(TimedFillOf(*leg, leg->quantity, leg->buy, onTick(leg->filledPrice), place));
                    hasLegs = true;
                    legSpread = o.spreadKey;
                }
            } else if (top->Kind() == OrderKind::Option) {
                const bool ofChart = !top->TestAssociation(AssocPosition) && top->contract == key;
                for (const auto& child : static_cast<const FuturesOptionOrder&>(*top).Children()) {
                    ++place;
                    if (ofChart && FilledBy(*child, asOfDate))
                        fills.push_back(
                            TimedFillOf(*child, child->quantity, child->buy, onTick(child->filledPrice), place));
                }
            }
        }
        // In the order the fills happened, as the account nets them for its profit and loss.
        SortByFillTime(fills);
        const RunningPosition run = RunPosition(fills);
        if (run.net == 0) {
            if (position != nullptr) DeletePositionOrder(position);
            continue;
        }
        const bool created = position == nullptr;
        std::unique_ptr<FuturesOrder> fresh;
        if (created) {
            fresh = std::make_unique<FuturesOrder>();
            position = fresh.get();
            if (!position->SetContract(key))  // kept without its data
                LogLookupFailure(key, "the position is kept without its data", MissingContractReason(key));
            StartPosition(*position, run, L"Futures Position");
        }
        TakeRun(*position, run);
        position->positionHasLegs = hasLegs;
        position->positionSpreadKey = legSpread;
        ValuePosition(*position, *chart, false);
        if (created)
            AddPositionOrder(std::move(fresh));
        else
            orders_.KeepInDateOrder(position);  // its date is its last fill's: the list stays in date order
    }
}

void OrvaAccount::UpdateOptionPositions() {
    if (host_ == nullptr) return;
    for (const AccountChart* chart : host_->BookCharts()) {
        const ContractKey key = chart->GetContractKey();
        if (key.IsSpread()) continue;
        struct Group {
            FuturesOptionOrder* position = nullptr;
            std::vector<FuturesOptionOrder*> fills;
        };
        std::map<std::string, Group> groups;  // visited in ascending text order
        for (const auto& top : orders_.Orders()) {
            if (top->Kind() != OrderKind::Option || top->contract != key) continue;
            auto& o = static_cast<FuturesOptionOrder&>(*top);
            if (o.TestAssociation(AssocPosition))
                groups[SeriesKey(o)].position = &o;
            else if (FilledBy(o, asOfDate))
                groups[SeriesKey(o)].fills.push_back(&o);
        }
        std::vector<const OrderBase*> doomed;
        for (auto& [series, g] : groups) {
            if (g.fills.empty()) {
                if (g.position != nullptr) doomed.push_back(g.position);
                continue;
            }
            std::vector<PositionFill> fills;
            for (const FuturesOptionOrder* o : g.fills)
                fills.push_back(FillOf(*o, o->GetOpenQuantity(), o->IsBuy(), o->filledPrice));
            const RunningPosition run = RunPosition(fills);
            if (run.net == 0) {
                if (g.position != nullptr) doomed.push_back(g.position);
                continue;
            }
            const FuturesOptionOrder& model = *g.fills.back();
            std::unique_ptr<FuturesOptionOrder> fresh;
            FuturesOptionOrder* p = g.position;
            if (p == nullptr) {
                fresh = std::make_unique<FuturesOptionOrder>();
                p = fresh.get();
            }
            // A chain that is not there leaves the position kept without it.
            if (!p->SetFill(key, model.strike, run.filledDate, model.IsCall(), run.net >= 1))
                LogLookupFailure(key, "the option position is kept without its chain", MissingContractReason(key, true));
            p->filledPrice = run.average;
            p->SetQuantity(static_cast<std::int32_t>(std::llabs(run.net)));
            p->orderDate = run.orderDate;
            if (fresh) {
                p->SetAssociation(AssocPosition, true);
                p->description = L"Options Position";
                AddPositionOrder(std::move(fresh));
            } else {
                orders_.KeepInDateOrder(p);
            }
        }
        for (const OrderBase* o : doomed) DeletePositionOrder(o);
    }
}

void OrvaAccount::UpdateOptionDeltaTotals() {
    if (host_ == nullptr) return;
    const AccountChart* chart = host_->CurrentChart();
    for (const auto& top : orders_.Orders()) {
        if (top->Kind() != OrderKind::Option || !top->TestAssociation(AssocPosition)) continue;
        auto& o = static_cast<FuturesOptionOrder&>(*top);
        // A strike without a series adds nothing.
        if (!o.OptionSeries() && !o.SetContract(o.contract)) {
            LogLookupFailure(o.contract, "the strike has no series, it adds no delta",
                             MissingContractReason(o.contract, true));
            continue;
        }
        if (!o.OptionSeries()) continue;
        orva::marketdata::VDataSetOptions* series =
            o.OptionSeries()->FindStrikeSeries(static_cast<float>(o.strike), o.IsCall() ? 'C' : 'P');
        if (series == nullptr) {
            LogLookupFailure(o.contract, "the strike has no series, it adds no delta", "Strike not found");
            continue;
        }
        if (series->Count() == 0) continue;
        const orva::marketdata::VDataRecOption* record = series->FindPriced(RecordOnDateOrLast(*series, asOfDate));
        if (record == nullptr) continue;  // an option that cannot be priced adds no delta
        double delta = std::fabs(static_cast<double>(record->GetDelta()));
        if (!std::isfinite(delta)) continue;
        const std::size_t slot = (o.IsPut() ? 0u : 2u) + (o.IsBuy() ? 0u : 1u);
        const double add = static_cast<double>(o.GetQuantity()) * delta;
        optionDeltaTotals[slot] += add;
        if (chart != nullptr && chart->GetContractKey() == o.contract) optionDeltaTotalsChart[slot] += add;
    }
    host_->UpdateViews(orva::chart::hint::kToolsChanged);
}

void OrvaAccount::UpdateSpreadPositions() {
    if (host_ == nullptr) return;
    for (const AccountChart* chart : host_->BookCharts()) {
        const ContractKey key = chart->GetContractKey();
        if (!key.IsSpread()) continue;
        FuturesOrder* position = nullptr;
        std::vector<PositionFill> fills;
        std::size_t place = 0;
        for (const auto& top : orders_.Orders()) {
            if (top->Kind() != OrderKind::Futures) continue;
            auto& o = static_cast<FuturesOrder&>(*top);
            ++place;
            if (!o.TestAssociation(AssocSpreadLeg)) {
                if (o.TestAssociation(AssocPosition) && o.spreadKey != ContractKey() && o.contract == key)
                    position = &o;
            } else if (o.spreadKey == key && FilledBy(o, asOfDate)) {
                const bool bought = o.TestAssociation(AssocSpreadBought);
                const std::int32_t legs = bought ? key.GetFirstQuantity() : key.GetSecondQuantity();
                if (legs == 0) continue;  // a spread without that leg counts nothing
                fills.push_back(TimedFillOf(o, o.quantity / legs, bought, o.spreadFill, place));
            }
        }
        SortByFillTime(fills);
        const RunningPosition run = RunPosition(fills);
        if (run.net == 0) {
            if (position != nullptr) DeletePositionOrder(position);
            continue;
        }
        std::unique_ptr<FuturesOrder> fresh;
        if (position == nullptr) {
            fresh = std::make_unique<FuturesOrder>();
            position = fresh.get();
            position->contract = key;
            position->spreadKey = key;
            StartPosition(*position, run, L"Spread Position");
        }
        TakeRun(*position, run);
        position->spreadFill = run.average;
        ValuePosition(*position, *chart, true);
        if (fresh)
            AddPositionOrder(std::move(fresh));
        else
            orders_.KeepInDateOrder(position);
    }
}

void OrvaAccount::MarkFillsAtPositionPrice() {
    // A price with its symbol's decimals, -1 when the symbol is unknown.
    std::map<ContractKey, int> decimalsOf;
    auto RoundedPrice = [&](const ContractKey& key, double price) {
        auto it = decimalsOf.find(key);
        if (it == decimalsOf.end()) {
            int decimals = -1;  // stays unknown without the symbol
            if (const orva::marketdata::VSymbol* symbol = FindCachedSymbol(key))
                decimals = PriceDecimals(*symbol);
            else
                LogLookupFailure(key, "the price decimals are unknown", MissingSymbolReason(key));
            it = decimalsOf.emplace(key, decimals).first;
        }
        return it->second < 0 ? -1.0 : RoundToDecimals(price, it->second);
    };
    std::map<ContractKey, std::set<double>> prices;
    for (const auto& top : orders_.Orders()) {
        if (!top->TestAssociation(AssocPosition)) continue;
        if (top->Kind() == OrderKind::Futures) {
            auto& p = static_cast<FuturesOrder&>(*top);
            if (!p.ContractData() && !p.contract.IsSpread()) {
                if (!p.SetContract(p.contract))  // rounded without its data
                    LogLookupFailure(p.contract, "the position is rounded without its data",
                                     MissingContractReason(p.contract));
            }
            prices[p.contract].insert(RoundedPrice(p.contract, p.filledPrice));
        } else if (top->Kind() == OrderKind::Option) {
            auto& p = static_cast<FuturesOptionOrder&>(*top);
            prices[p.contract].insert(RoundedPrice(p.contract, p.strike));
        }
    }
    auto atPosition = [&](const ContractKey& key, double price) {
        auto it = prices.find(key);
        return it != prices.end() && it->second.count(RoundedPrice(key, price)) != 0;
    };
    for (const auto& top : orders_.Orders()) {
        if (top->TestAssociation(AssocPosition)) continue;
        top->markerFlag = false;
        const bool option = top->Kind() == OrderKind::Option;
        if (top->IsFilled())
            top->markerFlag = atPosition(top->contract,
                                         option ? static_cast<FuturesOptionOrder&>(*top).strike : top->filledPrice);
        if (!option) continue;
        for (const auto& child : static_cast<FuturesOptionOrder&>(*top).Children()) {
            child->markerFlag = false;
            if (child->IsFilled()) child->markerFlag = atPosition(child->contract, child->filledPrice);
        }
    }
    if (host_ == nullptr) return;
    prices.clear();
    for (const auto& p : physicalOrders_)
        if (p->TestAssociation(AssocPosition)) prices[p->contract].insert(RoundedPrice(p->contract, p->filledPrice));
    for (const auto& p : physicalOrders_) {
        if (p->TestAssociation(AssocPosition)) continue;
        p->markerFlag = false;
        if (p->IsFilled()) p->markerFlag = atPosition(p->contract, p->filledPrice);
    }
}

}  // namespace orva::trading
