/*
 * Lets a user add one day's bar by hand to a futures contract chart. The loop works out the
 * proposed date, pre-fills the values and passes them to caller-supplied hooks, so it holds no
 * user interface code of its own. Each entered date is classed by the rules helper, and that class
 * decides between another round, an insert and an append. The symbol takes the new record and its
 * pending list tells whether the file was written; the chart's flags and indicators are then
 * refreshed.
 */
#include "panel/AddDayOfData.h"

#include "chart/OrvaChart.h"
#include "indicators/IndicatorIds.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VSymbolFutures.h"

namespace orva::panel {

bool FillAddDataFromChart(const chart::OrvaChart& chart, const marketdata::VDate& picked, AddDataValues& values) {
    if (IsWeekend(picked)) return false;
    const int n = chart.GetBarCount();
    int bar = -1;
    // Dates after the last bar skip the lookup and keep bar at -1, so they get zeros.
    if (n > 0 && picked < chart.GetBarDate(n - 1) + 1) bar = chart.FindBarByDate(picked);
    if (bar >= 0 && bar < n) {
        values.open = chart.GetOpen(bar);
        values.high = chart.GetHigh(bar);
        values.low = chart.GetLow(bar);
        values.close = chart.GetClose(bar);
        values.volume = chart.GetVolume(bar);
        values.openInterest = chart.GetOpenInterest(bar);
    } else {
        values.open = values.high = values.low = values.close = values.volume = values.openInterest = 0;
    }
    values.date = picked;
    return true;
}

bool ChartCanAddData(const chart::OrvaChart& chart) {
    const marketdata::VContractMonthFutures* month = chart.futuresMonth.get();
    if (!month || chart.IsSpread() || chart.GetChartType() == chart::chart_type::kSpread) return false;
    const int n = chart.GetBarCount();
    // A contract without bars has no last record to add after.
    if (n == 0) return false;
    return CanAddData(month->GetContractDate(), month->GetRecords().back().GetDate());
}

marketdata::VDate ProposedAddDateOf(const chart::OrvaChart& chart) {
    const int n = chart.GetBarCount();
    return n > 0 ? ProposedAddDate(chart.GetBarDate(n - 1)) : marketdata::VDate();
}

AddDataOutcome RunAddDataLoop(chart::OrvaChart& chart, const AddDataLoopHooks& hooks) {
    AddDataOutcome outcome;
    marketdata::VContractMonthFutures* month = chart.futuresMonth.get();
    // The cast also gives null for a symbol that is not a futures symbol; the loop then returns
    // with finish still false.
    auto* symbol = dynamic_cast<marketdata::VSymbolFutures*>(chart.GetSymbol());
    if (!month || !symbol || chart.GetBarCount() == 0) return outcome;
    const marketdata::VDate proposed = ProposedAddDateOf(chart);
    AddDataValues values;
    FillAddDataFromChart(chart, proposed, values);
    // The fill leaves the date alone when it refuses a weekend, so the date is set here in any
    // case.
    values.date = proposed;

    // After a bar went to the contract: the chart's per-bar flags follow the
    // new count and every series is computed again.
    auto stored = [&](bool written) {
        // Set even when the file write failed, because the bar is already in the contract;
        // writeError carries the failure separately.
        outcome.stored = true;
        if (!written)
            outcome.writeError = "The data file " + symbol->FilePath(".fut").string() +
                                 " could not be written; the new bar is kept until the next write.";
        chart.signalFlags.resize(static_cast<std::size_t>(chart.GetBarCount()));
        chart.InvalidateIndicator(indicators::kAllIndicatorIds);
    };
    // The values live outside the loop, so a rejected or declined entry comes back in the next
    // dialog.
    for (;;) {
        if (!hooks.runDialog(values)) break;
        const AddDataStep step = AddDataStepFor(values.date, proposed, month->GetContractDate());
        // Another date could not help here, so this returns at once and leaves finish false,
        // unlike Cancel, which breaks out and sets it.
        if (step == AddDataStep::NoLastTradingDay) {
            hooks.show(AddDataMessageFor(step));
            return outcome;
        }
        if (step == AddDataStep::Weekend || step == AddDataStep::PastExpiry) {
            hooks.show(AddDataMessageFor(step));
            continue;
        }
        const bool confirmed = hooks.confirm();
        const int date = values.date.GetYyyymmdd();
        // An insert ends the loop whether or not it was confirmed, while a declined append opens
        // the dialog again.
        if (step == AddDataStep::Insert) {
            if (confirmed) {
                const bool placed = symbol->InsertDailyRecord(month->GetName(), date, values.open, values.high,
                                                              values.low, values.close, values.volume,
                                                              values.openInterest, chart.GetBarCount() - 1);
                if (placed) {
                    // An empty pending list after the call means the record reached the file; a
                    // record still waiting there is reported as a failed write.
                    stored(symbol->PendingFuturesRecords().empty());
                } else if (!symbol->PendingFuturesRecords().empty()) {
                    // The bar found no place (it would go before the last bar):
                    // nothing changed, and the record must not reach the file
                    // with some later write either.
                    symbol->PendingFuturesRecords().pop_back();
                }
            }
            break;
        }
        if (!confirmed) continue;
        if (symbol->AppendDailyRecord(month->GetName(), date, values.open, values.high, values.low, values.close,
                                      values.volume, values.openInterest))
            stored(symbol->PendingFuturesRecords().empty());
        break;
    }
    outcome.finish = true;
    return outcome;
}

}  // namespace orva::panel
