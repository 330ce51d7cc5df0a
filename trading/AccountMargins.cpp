// Fill records of the account's recompute: the filled futures orders and
// spread legs as records, netted last-in first-out per contract, and from
// them the margin, the contract counts and the futures profit and loss
// (average cost per contract).
#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <list>
#include <map>
#include <utility>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "marketdata/VSymbol.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "marketdata/VSymbolSpreads.h"
#include "platform/Error.h"
#include "settings/TaggedText.h"
#include "trading/ContractLookup.h"
#include "trading/Netting.h"
#include "trading/OrvaAccount.h"
#include "trading/PriceRounding.h"

namespace orva::trading {

// Rebuilds the records in three steps: filled orders go into one list by fill date, each fill is
// then offered to the open records of the other side, and what is left is stored with sells ahead
// of buys. A fill that was taken in full gets no entry of its own.
void OrvaAccount::BuildFillRecords() {
    fillRecords_.clear();
    // Lists: records go into the middle of each without moving the others.
    std::list<FillRecord> byDate;
    const double commission = FuturesOrder::GetCommission();
    std::size_t place = 0;
    // One spread order yields two records, its own and one for the linked leg. Both carry the
    // order's spread key and the same place, so the pair can be recognised later.
    auto take = [&](const FuturesOrder& order) {
        // Raised before the filter below, so skipped orders use up a number too and a place still
        // reflects the order's position in the walk over the book.
        ++place;
        // An order without its month's data has no price to value it at.
        if (order.TestAssociation(AssocPosition) || !order.IsFilled() || order.WithoutMarketData()) return;
        // Stays null for a plain order and also for a spread order without a linked one; only the
        // order's own record is made then.
        const FuturesOrder* leg = order.TestAssociation(AssocSpreadLeg) ? order.LinkedOrder() : nullptr;
        double price = order.filledPrice;
        double legPrice = leg ? leg->filledPrice : 0.0;
        if (const orva::marketdata::VSymbol* symbol =
                orva::marketdata::TheSymbolDatabase().FindSymbol(order.contract.GetSymbolId())) {
            price = PriceOnTick(*symbol, price);
            legPrice = PriceOnTick(*symbol, legPrice);
        } else {
            LogLookupFailure(order.contract, "the fill prices stay unrounded", "Symbol for id not found");
            // the prices stay unrounded
        }
        FillRecord r(order.contract, order.ContractData(), order.filledDate, order.buy, order.quantity, price,
                     commission, order.markPrice);
        r.isSpreadLeg = order.TestAssociation(AssocSpreadLeg);
        r.spreadKey = order.spreadKey;
        r.moment = order.FillMomentInBar();
        r.place = place;
        InsertByFillDate(byDate, std::move(r));
        if (leg) {
            FillRecord l(leg->contract, leg->ContractData(), leg->filledDate, leg->buy, leg->quantity, legPrice,
                         commission, leg->markPrice);
            l.isSpreadLeg = true;
            l.spreadKey = order.spreadKey;
            l.moment = leg->FillMomentInBar();
            l.place = place;
            InsertByFillDate(byDate, std::move(l));
        }
    };
    for (const auto& top : orders_.Orders()) {
        if (top->Kind() == OrderKind::Futures) {
            take(static_cast<const FuturesOrder&>(*top));
        } else if (top->Kind() == OrderKind::Option) {
            // An option order adds nothing itself; only its child futures orders become records.
            for (const auto& child : static_cast<const FuturesOptionOrder&>(*top).Children()) take(*child);
        }
    }

    std::list<FillRecord> buys, sells;
    // Records not yet fully closed, per side and contract: a fill meets no
    // record to close when the other side has none of its contract.
    struct OpenCount {
        bool isBuy;
        orva::marketdata::ContractKey key;
        int count;
    };
    std::vector<OpenCount> openCounts;  // a few contracts: searched in place
    // Adds a zero entry for a side and contract not seen before. That can move the vector's
    // storage, so a returned reference must not be used after the next call.
    auto openRecords = [&](bool isBuy, const orva::marketdata::ContractKey& key) -> int& {
        for (OpenCount& c : openCounts)
            if (c.isBuy == isBuy && c.key == key) return c.count;
        openCounts.push_back({isBuy, key, 0});
        return openCounts.back().count;
    };
    // Runs in fill order, so a fill can only close records that were filled before it or stand
    // ahead of it in the list.
    for (FillRecord& r : byDate) {
        std::list<FillRecord>& opposite = r.isBuy ? sells : buys;
        bool taken = false;
        int& openOpposite = openRecords(!r.isBuy, r.key);
        for (auto it = opposite.begin(); openOpposite > 0 && it != opposite.end(); ++it) {
            // Fully closed records stay in the list with their closings. Without this check the
            // count would drop again each time the loop passes one, and later fills would stop
            // searching too early.
            const bool wasOpen = it->closedQuantity < it->quantity;
            taken = it->ApplyClosing(r);
            if (wasOpen && it->closedQuantity >= it->quantity) --openOpposite;
            if (taken) break;
        }
        if (taken) continue;
        ++openRecords(r.isBuy, r.key);
        const float mark = r.markPrice;
        if (r.isBuy) {
            // Keeps buys from the highest mark down, and a new record goes ahead of those with an
            // equal mark. The search above starts at the front, so among equal marks the latest
            // fill is closed first.
            auto at = std::find_if(buys.begin(), buys.end(), [&](const FillRecord& b) { return !(b.markPrice > mark); });
            buys.insert(at, std::move(r));
        } else {
            // The mirror of the buys: lowest mark first, and again the newest ahead of its equals.
            auto at = std::find_if(sells.begin(), sells.end(), [&](const FillRecord& s) { return !(s.markPrice < mark); });
            sells.insert(at, std::move(r));
        }
    }
    fillRecords_.reserve(sells.size() + buys.size());
    fillRecords_.insert(fillRecords_.end(), std::make_move_iterator(sells.begin()), std::make_move_iterator(sells.end()));
    fillRecords_.insert(fillRecords_.end(), std::make_move_iterator(buys.begin()), std::make_move_iterator(buys.end()));
}

// Only hits are cached; a contract whose symbol is missing is looked up again on every call.
const orva::marketdata::VSymbol* OrvaAccount::FindCachedSymbol(const orva::marketdata::ContractKey& key) {
    auto it = symbolCache_.find(key);
    if (it != symbolCache_.end()) return it->second;
    const orva::marketdata::VSymbol* symbol = FindSymbolOfKey(key);
    if (symbol != nullptr) symbolCache_.emplace(key, symbol);
    return symbol;
}

bool OrvaAccount::IsCurrent(const FillRecord& r) const {
    const AccountChart* chart = host_ != nullptr ? host_->CurrentChart() : nullptr;
    if (chart == nullptr) return false;
    const orva::marketdata::ContractKey key = chart->GetContractKey();
    // A spread leg belongs to the current chart in two cases, when the chart shows the leg's own
    // contract and when it shows the spread.
    return r.key == key || (r.isSpreadLeg && r.spreadKey == key);
}

// Margin on the contracts still open: the initial rate when the record was filled on the given
// date, the maintenance rate otherwise. Spread legs use the symbol of the spread, not of the leg.
double OrvaAccount::GetMarginForFill(const FillRecord& r, const orva::marketdata::VDate& date) {
    const orva::marketdata::ContractKey& key = r.isSpreadLeg ? r.spreadKey : r.key;
    const orva::marketdata::VSymbol* symbol = FindCachedSymbol(key);
    if (symbol == nullptr) {
        // Reported once per recompute by the caller, not per record.
        missingSymbols_.insert(key.BuildTextA().empty() ? std::to_string(key.GetSymbolId()) + " " +
                                                               key.GetContractCode()
                                                         : key.BuildTextA());
        return 0.0;
    }
    const float perContract = r.fillDate == date ? symbol->GetInitialMargin() : symbol->GetMaintenanceMargin();
    return static_cast<double>(static_cast<float>(r.OpenQuantity()) * perContract);
}

// Adds to the totals without resetting them, and reads the records BuildFillRecords made, so those
// must be current first.
void OrvaAccount::ComputeMargins() {
    for (std::size_t index = 0; index < fillRecords_.size(); ++index) {
        const FillRecord& r = fillRecords_[index];
        const double m = GetMarginForFill(r, asOfDate);
        const bool current = IsCurrent(r);
        BookDollars(m, current, marginTotal, marginFutures, marginTotalChart, marginFuturesChart);
        // Summed wide: many orders of the largest quantity overflow 32 bits.
        const std::int64_t q = r.quantity;
        (r.isBuy ? longFuturesCount : shortFuturesCount) += q;
        if (current) chartNetFutures += r.isBuy ? q : -q;
        // Closings are taken off the side of the record they closed. A buy of 3 with a sell of 2
        // in its closings leaves 1 long, and the chart's net gets 3 - 2 = 1.
        for (const FillRecord& k : r.closings) {
            const std::int64_t closed = k.quantity;
            (r.isBuy ? longFuturesCount : shortFuturesCount) -= closed;
            if (current) chartNetFutures += k.isBuy ? closed : -closed;
        }
        ValueFillRecord(index, asOfDate);
    }
}

void OrvaAccount::ValueFillRecord(std::size_t index, const orva::marketdata::VDate& date) {
    const FillRecord& r = fillRecords_[index];
    // The first record of a contract values all of it, and later ones return here. None is missed
    // by starting at index, since no earlier record has this contract. A key left over from a
    // previous pass would suppress the valuation.
    if (!valuedContracts_.insert({r.key, false, 0.0}).second) return;

    // Every fill of the contract from this record on, with its closings, by fill day.
    std::vector<const FillRecord*> fills;
    for (std::size_t k = index; k < fillRecords_.size(); ++k) {
        const FillRecord& f = fillRecords_[k];
        if (f.key != r.key) continue;
        fills.push_back(&f);
        for (const FillRecord& c : f.closings) fills.push_back(&c);
    }
    // In the order the fills happened, as the position passes take them.
    std::stable_sort(fills.begin(), fills.end(),
                     [](const FillRecord* a, const FillRecord* b) { return a->Time() < b->Time(); });

    const orva::marketdata::VSymbol* symbol = FindCachedSymbol(r.key);
    if (symbol == nullptr) {
        LogLookupFailure(r.key, "the contract's profit and loss is left out", MissingSymbolReason(r.key));
        return;  // the contract's profit and loss is left out
    }
    const double pointValue = symbol->GetPointValue();
    const int decimals = PriceDecimals(*symbol);
    const bool current = IsCurrent(r);
    auto addClosed = [&](double dollars) {
        BookDollars(dollars, current, closedPL, closedFuturesPL, closedPLChart, closedFuturesPLChart);
    };

    const FillRecord& head = *fills.front();
    // From here net is signed, positive for long and negative for short, while turnover only
    // grows.
    std::int64_t net = head.isBuy ? head.quantity : -head.quantity;
    std::int64_t turnover = head.quantity;
    double average = head.price;
    const double commission = head.commission;
    for (std::size_t k = 1; k < fills.size(); ++k) {
        const FillRecord& f = *fills[k];
        const std::int64_t q = f.quantity;
        const double p = f.price;
        const std::int64_t previous = net;
        net += f.isBuy ? q : -q;
        turnover += q;
        // A closing fill realises its move from the average on the lots it
        // closes: all of them when it crosses zero, else those it takes off.
        if ((previous > 0 && net <= 0) || (previous < 0 && net >= 0)) {
            // The old position is realised whole and the remainder starts at this price. Long 3 at
            // an average of 400 and a sell of 5 at 410 realise 10 points on 3 contracts and leave
            // 2 short at 410.
            addClosed(PositionGainDollars(p, average, static_cast<double>(previous), pointValue, decimals));
            average = p;
        } else if ((net < 0 && previous < net) || (net > 0 && previous > net)) {
            // previous - net keeps the sign of the position: 3 long cut to 1 gives 2, 3 short cut
            // to 1 gives -2. The average of the rest does not change.
            addClosed(PositionGainDollars(p, average, static_cast<double>(previous - net), pointValue, decimals));
        } else if ((net < 0 && previous > net) || (net > 0 && previous < net)) {
            // Weighted by contracts: 2 at 400 and 1 more at 406 average (800 + 406) / 3 = 402.
            // After a flat position the old average has weight zero, so the new fill's price
            // becomes the average.
            average = (static_cast<double>(std::llabs(previous)) * average + static_cast<double>(q) * p) /
                      static_cast<double>(std::llabs(net));
        }
    }

    double mark = 0.0;
    if (r.contractData) {
        const auto& bars = r.contractData->GetRecords();
        if (!bars.empty()) {
            mark = bars.back().GetClose();
            // A date after the last bar keeps the last close. Otherwise the first bar on or after
            // the date gives the mark, so a date between two bars takes the later one.
            if (!(bars.back().GetDate() < date)) {
                auto at = std::lower_bound(bars.begin(), bars.end(), date,
                                           [](const orva::marketdata::VDataRecInterval& b,
                                              const orva::marketdata::VDate& d) { return b.GetDate() < d; });
                if (at != bars.end()) mark = at->GetClose();
            }
        }
    }
    const double absNet = static_cast<double>(std::llabs(net));
    // Open contracts have been charged commission for their entry only, so it comes off once per
    // contract.
    const double open =
        PositionGainDollars(mark, average, static_cast<double>(net), pointValue, decimals) - absNet * commission;
    // Kept as a separate figure; the open profit and loss already has it deducted.
    openFuturesCommission.AddDollars(absNet * commission);
    BookDollars(open, current, openPL, openFuturesPL, openPLChart, openFuturesPLChart);
    // Every contract traded beyond the open ones belongs to closed business. A buy of 3 and a sell
    // of 2 turn over 5 with 1 open: 4 commissions are booked as closed, 1 as open.
    const double closedCommission = static_cast<double>(turnover - std::llabs(net)) * commission;
    BookDollars(-closedCommission, current, closedPL, closedFuturesPL, closedPLChart, closedFuturesPLChart);
}

}  // namespace orva::trading
