// The option part of the account's recompute: option orders filled against
// their series' daily data, filled orders netted into option positions, and
// the positions valued (delta, margin with spread relief, counts, premium
// cash flow, realized and open profit and loss, market value).
#include <algorithm>
#include <iterator>
#include <list>
#include <optional>
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "marketdata/OptionPricing.h"
#include "marketdata/VSymbol.h"
#include "marketdata/VSymbolDatabase.h"
#include "platform/Error.h"
#include "platform/Log.h"
#include "platform/Sound.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "trading/ContractLookup.h"
#include "trading/Netting.h"
#include "trading/OrvaAccount.h"
#include "trading/TagText.h"

namespace orva::trading {
namespace {

using Records = std::vector<orva::marketdata::VDataRecInterval>;

/// The order's option chain, bound on first use; null when it cannot be
/// found, with the database's reason in `reason`.
orva::marketdata::VContractMonthOptions* BoundChain(FuturesOptionOrder& order, std::string_view& reason) {
    // The contract is looked up only while no series is bound, so an order already bound costs
    // nothing here. SetContract may succeed and still leave the series empty, hence the second
    // check below. The returned pointer is borrowed from the handle the order keeps; it must not
    // be held past a rebinding of the order.
    if (!order.OptionSeries() && !order.SetContract(order.contract)) {
        reason = MissingContractReason(order.contract, true);
        return nullptr;
    }
    if (!order.OptionSeries()) reason = "Unable to find options contract for order";
    return order.OptionSeries().get();
}

/// optionCounts slot: put bought, put sold, call bought, call sold.
std::size_t Category(bool isPut, bool isBuy) { return (isPut ? 0u : 2u) + (isBuy ? 0u : 1u); }

}  // namespace

// Looks up the interest rate of a day through a cache keyed by day number. A day without a rate is
// cached as 0 as well, so the failing lookup is not repeated for each position or fill that asks
// for the same day.
double OrvaAccount::RateOn(const orva::marketdata::VDate& date) {
    auto it = rateCache_.find(date.GetDayNumber());
    if (it != rateCache_.end()) return it->second;
    double rate = 0.0;
    try {
        rate = orva::marketdata::TheSymbolDatabase().GetInterestRates().GetRecord(date, false).GetValue();
    } catch (const std::exception& e) {
        platform::LogOnceLine() << "Account: no interest rate on record for an option valuation, 0 taken: " << e.what();
        // no rate on record: 0
    }
    rateCache_.emplace(date.GetDayNumber(), rate);
    return rate;
}

// Sets markPrice to the dollar difference between the order's premium and the option's price at
// the as-of date. With a premium of 2.0, a price of 1.75 and 50 dollars a point it becomes (2.0 -
// 1.75) * 50 = 12.5. On a false return markPrice keeps its earlier value.
bool OrvaAccount::MarkOptionOrder(FuturesOptionOrder& order) {
    // Without the option's data nothing is shown: "Unable to fetch option data for this order".
    auto unfetched = [&](std::string_view reason) {
        LogLookupFailure(order.contract, "Unable to fetch option data for this order", reason);
        return false;
    };
    std::string_view reason;
    orva::marketdata::VContractMonthOptions* chain = BoundChain(order, reason);
    if (chain == nullptr) return unfetched(reason);
    const orva::marketdata::VContractMonthFutures* underlying = chain->GetUnderlying();
    if (underlying == nullptr) return false;
    // The position found among the underlying's bars also indexes the option's records, so the two
    // sequences must run parallel, bar for bar. That is why the position is checked against both
    // sizes.
    const std::size_t at = BarOnOrAfter(underlying->GetRecords(), asOfDate);
    if (at >= underlying->GetRecords().size()) return false;
    orva::marketdata::VDataSetOptions* series =
        chain->FindNextStrikeSeries(static_cast<float>(order.strike), order.IsCall() ? 'C' : 'P');
    if (series == nullptr) return unfetched("Strike not found");
    if (at >= series->Records().size()) return false;
    const std::optional<double> price = PricedOptionPrice(*series, at, order.contract, unpriced_);
    if (!price) return false;  // not marked, as when the option data cannot be had
    const orva::marketdata::VSymbolFutures* symbol = FindFuturesSymbol(order.contract.GetSymbolId());
    if (symbol == nullptr) return unfetched("Symbol for id not found");
    order.markPrice = NarrowToFloat((order.premium - *price) * symbol->GetPointValue());
    return true;
}

// Brings one order's fill state in line with the as-of date, which may have moved forward or back.
// The branches exclude each other: an order not yet due is reset, a fill that now lies in the
// future is undone, a standing fill is only marked again, and an open order is tested for a fill.
// A fill date equal to the order date stands for an unfilled order.
void OrvaAccount::ProcessOptionOrder(FuturesOptionOrder& order) {
    const std::int32_t showWhich = showWhich_;
    const bool wasFilled = order.IsFilled();
    bool newlyFilled = false;
    if (order.orderDate >= asOfDate) {
        order.filledDate = asOfDate;
    } else if (order.filledDate > asOfDate) {
        // Undoes a fill that lies after the as-of date. The order is not tested again in this
        // call; a new fill needs a later pass.
        order.filledDate = order.orderDate;
    } else if (order.IsFilled()) {
        MarkOptionOrder(order);
    } else if (!order.cancelled) {
        std::string_view reason;
        orva::marketdata::VContractMonthOptions* chain = BoundChain(order, reason);
        const orva::marketdata::VContractMonthFutures* underlying = chain != nullptr ? chain->GetUnderlying() : nullptr;
        if (chain != nullptr && underlying == nullptr) reason = "Unable to find options contract for order";
        if (underlying == nullptr) {
            LogLookupFailure(order.contract, "the option order could not be processed", reason);
            order.filledDate = order.orderDate;
        } else {
            const Records& bars = underlying->GetRecords();
            // The last bar that may fill the order. When no bar is left on or after the as-of date
            // the position equals the number of bars, hence the size checks wherever it is used.
            const std::size_t last = BarOnOrAfter(bars, asOfDate);
            if (order.TestAssociation(AssocManualFill)) {
                // A manual fill waits until the bar reached is later than the user's date; on that
                // date itself the order stays open. It then takes the user's price, and its fill
                // date is the order date plus one, not the date of the bar.
                if (last < bars.size() && bars[last].GetDate() > order.userDate) {
                    order.filledDate = order.orderDate + 1;
                    order.filledPrice = order.userPrice;
                    newlyFilled = true;
                } else {
                    order.filledDate = order.orderDate;
                }
            } else {
                // The search starts one bar after the order's own bar, so an order is filled on
                // the next bar at the earliest. An order on bar 0 without a contingency fills on
                // bar 1 at the price in record 0.
                for (std::size_t i = BarOnOrAfter(bars, order.orderDate) + 1; i <= last && i < bars.size(); ++i) {
                    const orva::marketdata::VDataRecInterval& bar = bars[i];
                    // The contingency date only holds back flags 1 and 2; flag 0 triggers on the
                    // first bar tested, whatever that date is.
                    const bool after = !(bar.GetDate() < order.contingencyDate);
                    bool trigger = false;
                    switch (order.contingencyFlag) {
                        case 0: trigger = true; break;
                        // Touching the price is enough. With a contingency price of 407 and bars
                        // whose high is the close plus 2, the bar closing at 405 triggers, and the
                        // option's record one bar earlier supplies the fill price.
                        case 1: trigger = after && bar.GetHigh() >= order.contingencyPrice; break;
                        case 2: trigger = after && bar.GetLow() <= order.contingencyPrice; break;
                        // A flag other than 0, 1 or 2 never triggers, so such an order stays open.
                        default: break;
                    }
                    if (!trigger) continue;
                    orva::marketdata::VDataSetOptions* series =
                        chain->FindStrikeSeries(static_cast<float>(order.strike), order.IsCall() ? 'C' : 'P');
                    if (series == nullptr) {
                        LogLookupFailure(order.contract, "the strike has no series, the option order is not filled",
                                         "Strike not found");
                        // A strike without a series: no fill, no price, no notice.
                        break;
                    }
                    order.filledDate = bar.GetDate();
                    // The settlement one record before the trigger bar; the
                    // premium limit when that record cannot be read.
                    std::optional<double> settlement;
                    if (i >= 1 && i - 1 < series->Records().size())
                        settlement = PricedOptionPrice(*series, i - 1, order.contract, unpriced_);
                    // The settlement passes through float before it is stored, so the fill price
                    // has float precision; the premium limit is taken over as it is.
                    order.filledPrice = settlement ? static_cast<double>(NarrowToFloat(*settlement)) : order.premium;
                    newlyFilled = true;
                    break;
                }
            }
            // Runs whether or not the order was just filled, so an open order gets a mark too. The
            // result is ignored because a missing price only leaves the old mark standing.
            MarkOptionOrder(order);
            const AccountChart* chart = host_ != nullptr ? host_->CurrentChart() : nullptr;
            // Sound and playback stop belong to the pass that makes the fill, not to later passes
            // that find it. With showWhich at 0 a fill in any contract counts; otherwise it must
            // be in the chart's contract and dated on the as-of date. A non-null chart implies a
            // non-null host_, so host_ needs no check of its own.
            if (chart != nullptr && newlyFilled && !muteFillSound &&
                (showWhich == 0 || (order.contract == chart->GetContractKey() && order.filledDate == asOfDate))) {
                platform::PlaySoundAsync(FillSoundFile());
                host_->StopPlayback();
            }
        }
    }
    // Comparing with the state at entry drops the selection only on the step from open to filled,
    // so a filled order the user selects later keeps its selection.
    if (!wasFilled && order.IsFilled()) order.SetAssociation(AssocSelected, false);
}

// Rebuilds the positions from the filled orders in two steps: each order becomes a position, with
// its exercises as separate closings, in a list by fill date; then that list is walked and
// opposite fills are netted. Fill dates and marks are read as they stand, so the orders must have
// been processed for the same as-of date first.
void OrvaAccount::BuildOptionPositions() {
    optionPositions_.clear();
    // Lists: records go into the middle of each without moving the others.
    std::list<OptionPosition> byDate;
    for (const auto& top : orders_.Orders()) {
        if (top->Kind() != OrderKind::Option || top->TestAssociation(AssocPosition)) continue;
        auto& order = static_cast<FuturesOptionOrder&>(*top);
        if (order.orderDate > asOfDate || !order.IsFilled()) continue;
        OptionPosition p;
        p.daysToExpiry = 0;
        std::string_view reason;
        if (const orva::marketdata::VContractMonthOptions* chain = BoundChain(order, reason)) {
            if (chain->GetUnderlying() != nullptr)
                p.daysToExpiry = chain->GetUnderlying()->GetOptionExpirationDay().Compare(asOfDate);
        } else {  // no contract: 0 days
            LogLookupFailure(order.contract, "no days to expiry (0 taken)", reason);
        }
        p.key = order.contract;
        p.contractData = order.OptionSeries();
        p.strike = order.strike;
        p.fillDate = order.filledDate;
        p.isBuy = order.IsBuy();
        p.isPut = order.IsPut();
        p.quantity = order.GetOpenQuantity();
        p.markValue = order.markPrice;
        p.commission = FuturesOptionOrder::GetCommission();
        p.premium = order.filledPrice;
        // The exercised contracts were bought too: the position holds them,
        // and each exercise closes its part at 0 on its futures order's fill
        // day (the option's worth goes into the futures bought at the strike).
        std::vector<OptionPosition> exercises;
        if (order.IsBuy())
            for (const auto& child : order.Children()) {
                if (!child->IsFilled() || child->filledDate > asOfDate) continue;
                p.quantity += child->quantity;
                // The closing is a copy of its position, so it keeps the contract, strike and
                // right by which it will be matched; only side, quantity, price, commission and
                // date are changed. The copies have to be taken before the position is moved into
                // the list below.
                OptionPosition closing = p;
                closing.isBuy = false;
                closing.exercise = true;
                closing.quantity = child->quantity;
                closing.premium = 0.0;
                closing.commission = 0.0;
                closing.fillDate = child->filledDate;
                exercises.push_back(std::move(closing));
            }
        InsertByFillDate(byDate, std::move(p));
        for (OptionPosition& closing : exercises) InsertByFillDate(byDate, std::move(closing));
    }
    std::list<OptionPosition> bought, sold;
    // Fills are taken in date order, so a fill can close only what came before it in the list.
    // Each is offered to the open positions of the other side until one accepts it; if none does,
    // it opens a position of its own.
    for (OptionPosition& p : byDate) {
        p.fullyClosed = false;
        std::list<OptionPosition>& opposite = p.isBuy ? sold : bought;
        bool taken = false;
        for (OptionPosition& open : opposite)
            if ((taken = open.ApplyClosing(p))) break;
        // An exercise closes only what the series holds bought; it never opens a sold position.
        if (taken || p.exercise) continue;
        const double mark = p.markValue;
        if (p.isBuy) {
            // Keeps the bought positions with the highest mark first, a new one going before those
            // with an equal mark: with 30 and 10 in the list, 20 lands between them. This order
            // decides which position a later sale is offered to first.
            auto at = std::find_if(bought.begin(), bought.end(),
                                   [&](const OptionPosition& b) { return !(b.markValue > mark); });
            bought.insert(at, std::move(p));
        } else {
            // The mirror of the bought list: sold positions stand with the lowest mark first, a
            // new one again before its equals.
            auto at = std::find_if(sold.begin(), sold.end(),
                                   [&](const OptionPosition& s) { return !(s.markValue < mark); });
            sold.insert(at, std::move(p));
        }
    }
    // Sold positions must come before bought ones. The spread relief in ValueOptionPositions
    // searches only entries after the current one, so it is the sold positions, which carry the
    // margin, that find bought partners.
    optionPositions_.insert(optionPositions_.end(), std::make_move_iterator(sold.begin()),
                            std::make_move_iterator(sold.end()));
    optionPositions_.insert(optionPositions_.end(), std::make_move_iterator(bought.begin()),
                            std::make_move_iterator(bought.end()));
}

// Books margin and counts for each position, then hands its series to ValueOptionSeries. A
// position's margin is first booked in full and afterwards reduced by whatever spreads or closings
// release, so the order of the steps inside the loop matters.
void OrvaAccount::ValueOptionPositions() {
    if (optionPositions_.empty()) return;
    const double rate = RateOn(asOfDate);
    const AccountChart* chart = host_ != nullptr ? host_->CurrentChart() : nullptr;
    const orva::marketdata::ContractKey chartKey =
        chart != nullptr ? chart->GetContractKey() : orva::marketdata::ContractKey();
    auto isChart = [&](const orva::marketdata::ContractKey& key) { return chart != nullptr && key == chartKey; };
    // Gives margin back by booking the negative amount; the chart's totals follow only when the
    // key is the chart's contract. A negative argument therefore adds margin, which the spread
    // width below relies on.
    auto takeMargin = [&](const orva::marketdata::ContractKey& key, double dollars) {
        BookDollars(-dollars, isChart(key), marginTotal, marginOptions, marginTotalChart, marginOptionsChart);
    };
    for (std::size_t index = 0; index < optionPositions_.size(); ++index) {
        OptionPosition& p = optionPositions_[index];
        double pointValue = 0.0;
        float m = 0.0f;
        double futures = 0.0;
        // margined with what was found
        if (const orva::marketdata::VSymbolFutures* symbol = FindFuturesSymbol(p.key.GetSymbolId())) {
            pointValue = symbol->GetPointValue();
            if (p.contractData) {
                m = p.contractData->GetSymbol()->GetInitialMargin();
                const orva::marketdata::VContractMonthFutures* underlying = p.contractData->GetUnderlying();
                const Records& bars = underlying->GetRecords();
                const std::size_t at = BarOnOrAfter(bars, asOfDate);
                if (at < bars.size()) futures = p.contractData->GetSymbol()->RoundToTick(bars[at].GetClose());
            }
        } else {
            LogLookupFailure(p.key, "the option is margined with what was found", "Symbol for id not found");
        }
        // The expiration day itself, with 0 days left, still counts as live. After it the option
        // carries no margin and its delta is not computed.
        if (p.daysToExpiry >= 0) {
            // Time is in years of 360 days: 90 days give 0.25.
            const double t = p.daysToExpiry / 360.0;
            // The volatility is implied from the premium paid or received at entry, not from
            // today's option price, but against today's futures price, rate and remaining time.
            const double entry = p.GetEntryPremium(RateOn(p.fillDate), unpriced_);
            const double volatility = p.isPut
                                          ? orva::marketdata::ImpliedVolatilityPut(futures, p.strike, rate, t, entry)
                                          : orva::marketdata::ImpliedVolatilityCall(futures, p.strike, rate, t, entry);
            // Without a volatility there is no delta (rather than a value of the failure mark).
            p.delta = volatility == orva::marketdata::kImpliedVolatilityFailure || !std::isfinite(volatility)
                          ? 0.0
                          : (p.isPut ? orva::marketdata::PutDelta(futures, p.strike, rate, volatility, t)
                                     : orva::marketdata::CallDelta(futures, p.strike, rate, volatility, t));
            if (!std::isfinite(p.delta)) p.delta = 0.0;
            // Margin per contract: nothing for a bought option, half the initial margin plus the
            // delta for a sold one. An initial margin of 2000 and a delta of 0.4 give 1000.4,
            // multiplied by the quantity when booked.
            m = p.isBuy ? 0.0f : static_cast<float>(m / 2.0f + p.delta);
        } else {
            m = 0.0f;
        }
        if (m >= 0.0f) {
            const double dollars = p.quantity * static_cast<double>(m);
            BookDollars(dollars, isChart(p.key), marginTotal, marginOptions, marginTotalChart, marginOptionsChart);
        } else {
            marginOptionsChart = Money();
        }
        const std::size_t category = Category(p.isPut, p.isBuy);
        optionCounts[category] += p.quantity;
        if (isChart(p.key)) optionCountsChart[category] += p.quantity;

        if (p.closings.empty() && !p.fullyClosed) {
            // A partner is an unused position of the same right on the opposite side, without
            // closings of its own.
            auto candidate = [&](const OptionPosition& q) {
                return !q.fullyClosed && q.closings.empty() && q.isBuy != p.isBuy && q.isPut == p.isPut;
            };
            // Flags after a relief; true when the pass ends.
            auto settle = [&](OptionPosition& q) {
                // The smaller side is used up. A p of 3 against a q of 2 marks q and lets the
                // search go on; 2 against 3 marks p and ends it; equal quantities mark both.
                if (p.quantity > q.quantity) {
                    q.fullyClosed = true;
                    return false;
                }
                if (p.quantity < q.quantity) {
                    p.fullyClosed = true;
                    return true;
                }
                p.fullyClosed = q.fullyClosed = true;
                return true;
            };
            // First pass, for partners that remove the margin altogether: a bought call at or
            // below the sold strike, or a bought put at or above it. Two calls sold at 460 against
            // two bought at 450 give back the margin of both contracts. It runs before the second
            // pass so that full relief is preferred.
            for (std::size_t k = index + 1; k < optionPositions_.size(); ++k) {
                OptionPosition& q = optionPositions_[k];
                if (!candidate(q)) continue;
                const bool covers = p.isPut ? (q.isBuy ? q.strike >= p.strike : q.strike <= p.strike)
                                            : (q.isBuy ? q.strike <= p.strike : q.strike >= p.strike);
                if (!covers) continue;
                if (m >= 0.0f) takeMargin(q.key, q.quantity * static_cast<double>(m));
                if (settle(q)) break;
            }
            // Second pass, for a sold position not yet used up: the partner's strike lies on the
            // worse side, so the margin is cut to the distance between the strikes instead of to
            // nothing. Only the first match is used. A width of -1 means no match.
            for (std::size_t k = index + 1; k < optionPositions_.size() && !p.fullyClosed; ++k) {
                OptionPosition& q = optionPositions_[k];
                if (!candidate(q)) continue;
                double width = -1.0;
                if (!p.isPut)
                    width = q.isBuy ? (q.strike >= p.strike ? q.strike - p.strike : -1.0)
                                    : (p.strike >= q.strike ? p.strike - q.strike : -1.0);
                else
                    width = q.isBuy ? (q.strike <= p.strike ? p.strike - q.strike : -1.0)
                                    : (q.strike >= p.strike ? q.strike - p.strike : -1.0);
                if (width < 0.0) continue;
                width *= pointValue;
                // A call sold at 450 and one bought at 460 are 10 points apart, 500 dollars at 50
                // a point. The full margin is taken off and 500 booked in its place. A margin
                // already at or below the width stays as it is.
                if (m >= 0.0f && m > width) {
                    takeMargin(q.key, q.quantity * static_cast<double>(m));
                    takeMargin(q.key, -q.quantity * width);
                }
                settle(q);
                break;
            }
        }
        for (const OptionPosition& k : p.closings) {
            if (k.isBuy) takeMargin(k.key, p.quantity * static_cast<double>(m));
            // The full quantity was counted above, so the closed part comes off here, in the
            // position's own category and not the closing's: two puts bought and then sold again
            // count 2 - 2 = 0 under puts bought.
            optionCounts[category] -= k.quantity;
            if (isChart(k.key)) optionCountsChart[category] -= k.quantity;
        }
        ValueOptionSeries(index, asOfDate);
        // The totals are held at zero or above after each position, so relief beyond what was
        // booked does not carry over to the next one.
        for (Money* total : {&marginTotal, &marginOptions, &marginTotalChart, &marginOptionsChart})
            if (*total < 0.0) *total = Money();
    }
}

// Values a whole series at once by replaying its fills in date order with a running net quantity
// and average price. Reductions of the net are realised on the way; what is left at the end is
// valued at the given date.
void OrvaAccount::ValueOptionSeries(std::size_t index, const orva::marketdata::VDate& date) {
    OptionPosition& head = optionPositions_[index];
    // One valuation per contract, right and strike.
    if (!valuedContracts_.insert({head.key, head.isPut, head.strike}).second) return;

    std::vector<OptionPosition*> fills;
    // Starting at index misses nothing, since the first position of a series in the list is the
    // one that gets past the check above. The collected pointers refer into optionPositions_ and
    // the closings, so neither may grow or be reordered while they are in use.
    for (std::size_t k = index; k < optionPositions_.size(); ++k) {
        OptionPosition& p = optionPositions_[k];
        if (!p.SameSeries(head)) continue;
        fills.push_back(&p);
        for (OptionPosition& c : p.closings) fills.push_back(&c);
    }
    // The sort must be stable: with equal dates a position stays ahead of its own closings, which
    // were collected after it.
    std::stable_sort(fills.begin(), fills.end(),
                     [](const OptionPosition* a, const OptionPosition* b) { return a->fillDate < b->fillDate; });
    const orva::marketdata::VSymbolFutures* symbol = FindFuturesSymbol(head.key.GetSymbolId());
    if (symbol == nullptr) {
        LogLookupFailure(head.key, "the option's profit and loss is left out", "Symbol for id not found");
        return;
    }
    const double pointValue = symbol->GetPointValue();
    const double c = head.commission;
    const AccountChart* chart = host_ != nullptr ? host_->CurrentChart() : nullptr;
    const bool current = chart != nullptr && head.key == chart->GetContractKey();

    long long net = 0;
    // The commissions of every fill (an exercise pays none on the option).
    double commissions = 0.0;
    double average = 0.0;
    bool first = true;
    for (OptionPosition* f : fills) {
        const double p = f->GetEntryPremium(RateOn(f->fillDate), unpriced_);
        const long long q = f->quantity;
        // The outlay counts only what was paid for bought fills, while the cash adjustment also
        // takes in premiums received and commissions. One call bought at 10 with 50 dollars a
        // point and a commission of 3 gives an outlay of -500 and a cash change of -503.
        if (f->isBuy) optionPremiumOutlay.AddDollars(-p * static_cast<double>(q) * pointValue);
        optionCashAdjust.AddDollars((f->isBuy ? -p : p) * static_cast<double>(q) * pointValue);
        const double commission = static_cast<double>(q) * (f->exercise ? 0.0 : c);
        optionCashAdjust.SubtractDollars(commission);
        commissions += commission;
        if (first) {
            net = f->isBuy ? q : -q;
            average = p;
            first = false;
            continue;
        }
        const long long previous = net;
        net += f->isBuy ? q : -q;
        double realized = 0.0;
        // The fill closes the whole net position or turns it round, so the entire previous
        // quantity is realised. Holding 2 bought at 6, a sale of 3 at 7 realises (7 - 6) * 2 * 50
        // = 100 and leaves 1 sold at an average of 7.
        if ((previous > 0 && net <= 0) || (previous < 0 && net >= 0)) {
            realized = (previous > 0 ? p - average : average - p) * static_cast<double>(std::llabs(previous)) * pointValue;
            average = p;
        } else if (net < 0 && previous < net) {
            // Part of a sold position is bought back: only the bought quantity is realised, and
            // the average of the remainder stays unchanged.
            realized = (average - p) * static_cast<double>(net - previous) * pointValue;
        } else if (net > 0 && previous > net) {
            realized = (p - average) * static_cast<double>(previous - net) * pointValue;
        } else if ((net < 0 && previous > net) || (net > 0 && previous < net)) {
            // The position grows in its own direction, so the average is weighted: 1 at 6 and 3 at
            // 10 give (6 + 30) / 4 = 9. A fill after the net has reached zero also comes here; the
            // old average then has weight 0 and the new price stands alone.
            average = (static_cast<double>(std::llabs(previous)) * average + static_cast<double>(q) * p) /
                      static_cast<double>(std::llabs(net));
        }
        if (realized != 0.0)
            BookDollars(realized, current, closedPL, closedOptionsPL, closedPLChart, closedOptionsPLChart);
    }

    double value = 0.0;
    bool haveValue = false;
    if (head.contractData) {
        orva::marketdata::VDataSetOptions* series =
            head.contractData->FindStrikeSeries(static_cast<float>(head.strike), head.isPut ? 'P' : 'C');
        if (series == nullptr)  // valued with the entry premium
            LogLookupFailure(head.key, "the option is valued with its entry premium", "Strike not found");
        // The record of the date, also after the options' expiration (its
        // quote, else the intrinsic value); the last record after them all.
        else if (const int at = series->ValuationPosition(date); at >= 0) {
            if (const std::optional<double> price =
                    PricedOptionPrice(*series, static_cast<std::size_t>(at), head.key, unpriced_)) {
                value = *price;
                haveValue = true;
            }
        }
    }
    // Reached when the contract data, the strike, a record or a price is missing. For a series
    // with a single opening fill the value then equals the average, so the open result is just the
    // commission of the open contracts.
    if (!haveValue) value = head.GetEntryPremium(RateOn(head.fillDate), unpriced_);
    const double absNet = static_cast<double>(std::llabs(net));
    const double sign = net > 0 ? 1.0 : (net < 0 ? -1.0 : 0.0);
    // The sign turns the difference round for a sold position: 1 sold at 6 and now worth 4 gives
    // -1 * (4 - 6) * 50 = 100, less the open contract's commission.
    const double open = sign * (value - average) * absNet * pointValue - absNet * c;
    BookDollars(open, current, openPL, openOptionsPL, openPLChart, openOptionsPLChart);
    // A sold position enters with a negative value, being what it would cost to buy back.
    optionMarketValue.AddDollars(sign * value * absNet * pointValue);
    // What the open contracts paid counts in the open P/L above, the rest is realised.
    const double closedCommission = commissions - absNet * c;
    BookDollars(-closedCommission, current, closedPL, closedOptionsPL, closedPLChart, closedOptionsPLChart);
}

}  // namespace orva::trading
