// The order pass of the account's recompute: which futures and spread orders
// are filled, expired or cancelled at the account date, at which price, where
// trailing stops have moved, and the physical transactions' fills.
#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "marketdata/VSymbol.h"
#include "platform/Sound.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "trading/ContractLookup.h"
#include "trading/OrvaAccount.h"
#include "trading/PriceRounding.h"
#include "trading/TagText.h"

namespace orva::trading {
namespace {

using Records = std::vector<orva::marketdata::VDataRecInterval>;

/// Index of the first bar dated later than the date.
std::size_t FirstBarAfter(const Records& bars, const orva::marketdata::VDate& date) {
    return static_cast<std::size_t>(
        std::upper_bound(bars.begin(), bars.end(), date,
                         [](const orva::marketdata::VDate& d, const orva::marketdata::VDataRecInterval& b) {
                             return d < b.GetDate();
                         }) -
        bars.begin());
}

double RoundToTick(const orva::marketdata::VContractMonthFutures& month, double price) {
    const orva::marketdata::VSymbol* symbol = month.GetSymbol();
    return symbol != nullptr ? symbol->RoundToTick(price) : price;
}

bool ManualFill(const OrderBase& order) {
    return order.TestAssociation(AssocManualFill) || order.TestAssociation(AssocFromExercise);
}

/// A spread's attached leg back to unfilled: its fill date on its own order
/// date (a leg may be placed on another day than its partner).
void UnfillLeg(FuturesOrder& leg) { leg.filledDate = leg.orderDate; }

}  // namespace

void OrvaAccount::ProcessOrders() {
    showWhich_ = 0;
    settings::GetProgVal(settings::setting::ORDERSHOWWHICH, &showWhich_, sizeof showWhich_);
    for (const auto& top : orders_.Orders()) {
        if (top->TestAssociation(AssocPosition)) continue;
        if (top->Kind() == OrderKind::Futures) {
            ProcessFuturesOrder(static_cast<FuturesOrder&>(*top));
        } else if (top->Kind() == OrderKind::Option) {
            auto& option = static_cast<FuturesOptionOrder&>(*top);
            for (const auto& child : option.Children()) ProcessFuturesOrder(*child);
            ProcessOptionOrder(option);
        }
    }
    for (const auto& physical : physicalOrders_)
        if (!physical->TestAssociation(AssocPosition)) ProcessPhysicalOrder(*physical);
}

void OrvaAccount::ProcessPhysicalOrder(FuturesPhysicalOrder& order) {
    // An order whose month the data folder lacks, and so has no chart to
    // fill it from, stays as it was read.
    if (order.WithoutMarketData() && (host_ == nullptr || !host_->ChartCloseOnDate(order.contract, order.orderDate)))
        return;
    if (order.orderDate > asOfDate) order.filledDate = asOfDate;
    if (order.filledDate > asOfDate) order.filledDate = asOfDate;
    if (order.orderDate > asOfDate || host_ == nullptr) return;
    const std::optional<float> close = host_->ChartCloseOnDate(order.contract, order.orderDate);
    if (!close) return;  // no chart of the contract, or no bar of the order date
    if (order.TestAssociation(AssocManualFill)) {
        if (asOfDate >= order.userDate) {
            order.filledDate = order.userDate;
            order.filledPrice = order.userPrice;
        }
    } else {
        order.filledDate = order.orderDate;
        double price = *close;
        if (const HedgeInfo* hedge = FindHedgeInfo(order.contract, order.userDescription))
            price = *close * hedge->multiplier + static_cast<double>(NarrowToFloat(hedge->basis.ToFraction()));
        order.filledPrice = price;
    }
    order.SetAssociation(AssocSelected, false);
}

namespace {

/// A replay mark that still describes the order and its bars.
bool MarkHolds(const FuturesOrder& o, const void* bars, std::size_t count) {
    const FuturesOrder::ReplayMark& m = o.replayMark;
    return m.valid && m.bars == bars && m.barCount == count && m.orderDate == o.orderDate &&
           m.orderPrice == o.orderPrice && m.spreadPrice == o.spreadPrice && m.orderType == o.orderType &&
           m.flags == o.associationFlags && m.buy == o.buy;
}

}  // namespace

void OrvaAccount::ProcessFuturesOrder(FuturesOrder& order) {
    const std::int32_t showWhich = showWhich_;
    const bool wasFilled = order.IsFilled();
    const bool spreadLeg = order.TestAssociation(AssocSpreadLeg);
    FuturesOrder* leg = spreadLeg ? order.LinkedOrder() : nullptr;
    // An order whose month the data folder lacked is bound when the data
    // came since; otherwise it stays as it was read: it cannot be replayed,
    // and its fill or its pending state is kept for the book.
    if (order.WithoutMarketData()) {
        if (!order.ContractData()) order.SetContractData(FindListedFuturesMonth(order.contract));
        if (leg != nullptr && !leg->ContractData()) leg->SetContractData(FindListedFuturesMonth(leg->contract));
        if (order.WithoutMarketData()) return;
    }

    if (!order.cancelledDate.IsUnset()) {
        order.cancelled = asOfDate >= order.cancelledDate;
        // A day order expires on the day after its order date, which may be
        // its own bar's date: it stays alive while the account date is on
        // that bar, so that stepping back to the bar revives it.
        if (order.cancelled && !order.gtc && order.cancelledDate == order.orderDate + 1 && order.ContractData() &&
            !spreadLeg && !order.TestAssociation(AssocUserCancelled)) {
            const Records& bars = order.ContractData()->GetRecords();
            const std::size_t first = FirstBarAfter(bars, order.orderDate);
            if (first < bars.size() && !(asOfDate > bars[first].GetDate())) order.cancelled = false;
        }
    }
    if (order.cancelled) return;
    if (order.orderDate >= asOfDate) {
        order.filledDate = asOfDate;
        if (leg) leg->filledDate = asOfDate;
        return;
    }
    if (order.filledDate > asOfDate) {
        order.filledDate = order.orderDate;
        if (leg) UnfillLeg(*leg);
        return;
    }
    if (order.IsFilled()) {
        MarkOrder(order);
        return;
    }

    bool done = false;
    try {
        orva::marketdata::FuturesDataHandle month;
        if (spreadLeg) {
            // A spread with a leg count of 0 has no bars to test.
            if (order.spreadKey.GetFirstQuantity() <= 0 || order.spreadKey.GetSecondQuantity() <= 0) return;
            if (!order.SpreadData()) {
                if (FindSymbolOfKey(order.spreadKey) == nullptr) {  // a leg the database lacks: not replayed
                    LogLookupFailure(order.contract, "the order was not replayed in this recompute",
                                     MissingSymbolReason(order.spreadKey));
                    return;
                }
                order.SetSpreadData(BuildSpreadMonth(order.spreadKey));
            }
            month = order.SpreadData();
        } else {
            if (!order.ContractData())
                order.SetContractData(FindFuturesMonth(order.contract.GetSymbolId(), order.contract.GetContractCode()));
            month = order.ContractData();
            if (!month) {  // no contract: not replayed in this recompute
                LogLookupFailure(order.contract, "the order was not replayed in this recompute",
                                 MissingContractReason(order.contract));
                return;
            }
        }
        if (!month) return;
        const Records& bars = month->GetRecords();
        const std::size_t last = BarOnOrAfter(bars, asOfDate);
        const std::size_t first = FirstBarAfter(bars, order.orderDate);
        // A good-till-cancelled order that does not trail fills on a bar by
        // its own fields and the bar alone: bars already tested without a
        // fill need no second test.
        const bool markable = order.gtc && !order.trailing && !ManualFill(order);
        std::size_t start = first;
        if (markable && MarkHolds(order, bars.data(), bars.size()))
            start = std::max(first, order.replayMark.testedThrough + 1);
        std::size_t tested = start;
        for (std::size_t i = start; i <= last && i < bars.size() && !done; ++i) {
            tested = i + 1;
            if (ManualFill(order)) {
                if (asOfDate >= order.userDate) {
                    order.filledDate = order.userDate;
                    order.filledPrice = order.userPrice;
                    // A spread filled by hand fills both its legs, each at its own price.
                    if (leg && ManualFill(*leg)) {
                        leg->filledDate = leg->userDate;
                        leg->filledPrice = leg->userPrice;
                    } else if (leg) {
                        leg->filledDate = order.userDate;
                    }
                    done = true;
                }
            } else {
                done = spreadLeg && leg ? TestSpreadFillOnBar(order, *month, i) : TestFuturesFillOnBar(order, *month, i);
            }
            if (!done && !order.gtc && last >= first + 1) {
                // A day order lives on the first bar after its order date only.
                order.cancelled = true;
                order.cancelledDate = order.orderDate + 1;
                done = true;
            }
        }
        if (markable && !done) {
            // As a test without a fill leaves it (the bars skipped were such tests).
            order.filledDate = order.orderDate;
            if (leg) UnfillLeg(*leg);
        }
        if (markable && !done && tested > start) {
            FuturesOrder::ReplayMark& m = order.replayMark;
            m = {bars.data(), bars.size(), order.orderDate, order.orderPrice, order.spreadPrice, order.orderType,
                 order.associationFlags, order.buy, tested - 1, true};
        }
    } catch (const std::exception& e) {
        LogLookupFailure(order.contract, "the order was not replayed in this recompute", e);
        return;  // no contract or spread: not replayed in this recompute
    }

    if (!wasFilled && order.IsFilled()) order.SetAssociation(AssocSelected, false);
    const AccountChart* chart = host_ != nullptr ? host_->CurrentChart() : nullptr;
    if (chart != nullptr && done && !muteFillSound &&
        (showWhich == 0 || (order.contract == chart->GetContractKey() && order.filledDate == asOfDate))) {
        platform::PlaySoundAsync(FillSoundFile());
        host_->StopPlayback();
        host_->UpdateViews(orva::chart::hint::kRepaintAll);
    }
    MarkOrder(order);
}

bool OrvaAccount::TestFuturesFillOnBar(FuturesOrder& order, const orva::marketdata::VContractMonthFutures& month,
                                       std::size_t i) {
    const orva::marketdata::VDataRecInterval& bar = month.GetRecords()[i];
    const double open = bar.GetOpen(), high = bar.GetHigh(), low = bar.GetLow(), close = bar.GetClose();
    const double p = order.orderPrice;
    const bool buy = order.buy;
    bool filled = false;
    double price = 0.0;
    // Types 1 to 3: the order price, or the rounded open when the bar opened
    // beyond it on the filling side or the price lies outside the bar.
    auto touchPrice = [&](bool openBeyond) {
        return openBeyond || p < low || p > high ? RoundToTick(month, open) : p;
    };
    switch (order.orderType) {
        case kMarket:
        case kMarketOnOpen:
            filled = true;
            price = open;
            break;
        case kStop:
            filled = buy ? high >= p : low <= p;
            price = touchPrice(buy ? open > p : open < p);
            break;
        case kLimit:
            filled = buy ? low < p : high > p;
            price = touchPrice(buy ? open < p : open > p);
            break;
        case kMarketIfTouched:
            filled = buy ? low <= p : high >= p;
            price = touchPrice(buy ? open < p : open > p);
            break;
        case kMarketOnClose:
            filled = true;
            price = RoundToTick(month, close);
            break;
        default:
            return false;
    }
    if (filled) {
        order.filledDate = bar.GetDate();
        order.filledPrice = price;
        return true;
    }
    order.filledDate = order.orderDate;
    if (order.orderType == kStop && order.gtc && order.trailing) TrailStop(order, month, i);
    return false;
}

void OrvaAccount::TrailStop(FuturesOrder& order, const orva::marketdata::VContractMonthFutures& month, std::size_t i) {
    const Records& bars = month.GetRecords();
    const orva::marketdata::VDataRecInterval& bar = bars[i];
    const double close = bar.GetClose();
    const AccountChart* chart = host_ != nullptr ? host_->CurrentChart() : nullptr;
    // Overlay values index the chart's bars: they follow only an order of the chart's own contract.
    const bool chartOfOrder = chart != nullptr && chart->GetContractKey() == order.contract;
    std::optional<double> stop;
    switch (order.trailWhat) {
        case kTrailEquityPercent:
        case kTrailDollars: {
            double distance = order.trailAmount;
            if (order.trailWhat == kTrailEquityPercent) {
                // The equity of the previous computation: this one has not valued anything yet.
                const double share = order.trailAmount / 100.0 * previousEquity_.ToFraction();
                if (share != 0.0) distance = share;
            }
            const double pointValue = chart != nullptr ? chart->GetPointValue() : 0.0;
            if (pointValue == 0.0 || order.quantity == 0) break;
            const double perContract = distance / pointValue / order.quantity;
            stop = static_cast<double>(NarrowToFloat(order.buy ? close + perContract : close - perContract));
            break;
        }
        case kTrailBarsBack: {
            const auto n = static_cast<std::int64_t>(order.trailAmount);
            const std::int64_t start = static_cast<std::int64_t>(i) - n + 1;
            if (n <= 0 || start <= 0) break;
            const orva::marketdata::VSymbol* symbol = month.GetSymbol();
            const double tick = symbol != nullptr ? symbol->GetTickSize() : 0.0;
            const double offset = order.trailParam > 0 ? order.trailParam * tick : 0.0;
            double extreme = order.buy ? bars[static_cast<std::size_t>(start)].GetHigh()
                                       : bars[static_cast<std::size_t>(start)].GetLow();
            for (std::size_t k = static_cast<std::size_t>(start); k <= i; ++k)
                extreme = order.buy ? std::max<double>(extreme, bars[k].GetHigh())
                                    : std::min<double>(extreme, bars[k].GetLow());
            stop = order.buy ? extreme + offset : extreme - offset;
            break;
        }
        case kTrailPsar:
            if (chartOfOrder) stop = chart->GetParabolicSar(static_cast<int>(i));
            break;
        case kTrailHerdTide:
            if (chartOfOrder) stop = chart->GetHerdTideStop(static_cast<int>(i));
            break;
        case kTrailZigZag:
            if (chartOfOrder) stop = chart->GetZigZagStop(static_cast<int>(i));
            break;
        default:
            break;
    }
    if (!stop || !std::isfinite(*stop)) return;
    const double n = *stop;
    const bool accepted = order.buy ? (n < order.orderPrice && n >= close) : (n > order.orderPrice && n <= close);
    if (!accepted) return;
    order.orderDate = bar.GetDate();
    order.orderPrice = RoundToTick(month, n);
    order.history.Add(bar.GetDate(), order.quantity, NarrowToFloat(n));
    if (host_ != nullptr) host_->UpdateViews(orva::chart::hint::kRepaintAll);
}

bool OrvaAccount::TestSpreadFillOnBar(FuturesOrder& order, const orva::marketdata::VContractMonthFutures& spread,
                                      std::size_t i) {
    const orva::marketdata::VDataRecInterval& bar = spread.GetRecords()[i];
    const double s = bar.GetClose();
    const double v = order.spreadPrice;
    const bool bought = order.TestAssociation(AssocSpreadBought);
    FuturesOrder* leg = order.LinkedOrder();
    bool filled = false;
    switch (order.orderType) {
        case kSpreadStop: filled = bought ? s >= v : s <= v; break;
        case kSpreadMarketOnClose: filled = true; break;
        case kSpreadLimit: filled = bought ? s < v : s > v; break;
        default: break;
    }
    if (!filled) {
        order.filledDate = order.orderDate;
        if (leg) UnfillLeg(*leg);
        return false;
    }
    const bool wasFilled = order.IsFilled();
    order.spreadFill = s;
    order.filledDate = bar.GetDate();
    if (leg) {
        leg->spreadFill = s;
        leg->filledDate = bar.GetDate();
    }
    if (!order.TestAssociation(AssocSellLeg)) {
        order.filledPrice = bought ? bar.GetHigh() : bar.GetLow();
        if (leg) leg->filledPrice = bought ? bar.GetLow() : bar.GetHigh();
    }
    if (!wasFilled) order.SetAssociation(AssocSelected, false);
    return true;
}

bool OrvaAccount::MarkOne(FuturesOrder& order) {
    if (!order.ContractData())
        order.SetContractData(FindFuturesMonth(order.contract.GetSymbolId(), order.contract.GetContractCode()));
    const orva::marketdata::FuturesDataHandle& month = order.ContractData();
    if (!month) {
        LogLookupFailure(order.contract, "Unable to get futures contract for order",
                         MissingContractReason(order.contract));
        return false;  // "Unable to get futures contract for order": nothing is shown
    }
    const Records& bars = month->GetRecords();
    const std::size_t at = BarOnOrAfter(bars, asOfDate);
    if (at >= bars.size()) return false;
    order.markPrice = NarrowToFloat(RoundToTick(*month, bars[at].GetClose()));
    return true;
}

bool OrvaAccount::MarkOrder(FuturesOrder& order) {
    const bool marked = MarkOne(order);
    if (order.TestAssociation(AssocSpreadLeg) && !order.TestAssociation(AssocSellLeg) && order.LinkedOrder())
        return MarkOne(*order.LinkedOrder()) && marked;
    return marked;
}

}  // namespace orva::trading
