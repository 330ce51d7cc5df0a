/*
 * Turns each simulated order into a futures order and hands it, inside a marker tool, to whichever
 * chart is current at that moment. Place may run many times and counts in shown_ the markers the
 * host accepted; Finish then asks for one redraw if there were any. Both look the host up afresh
 * and tolerate its absence.
 */
#include "trading/AccountAutopilotOrders.h"

#include "tools/ToolChart.h"
#include "tools/ToolOrderFutures.h"
#include "trading/OrderMarkers.h"
#include "trading/OrvaAccount.h"

namespace orva::trading {

std::unique_ptr<FuturesOrder> FuturesOrderOfAutopilot(const orva::autopilot::AutopilotOrder& a,
                                                      const orva::marketdata::ContractKey& contract) {
    auto o = std::make_unique<FuturesOrder>();
    o->contract = contract;
    o->buy = a.buy;
    o->orderType = a.type;
    o->quantity = a.quantity;
    o->gtc = true;
    o->SetAllDates(a.date);
    o->orderPrice = a.price;
    if (a.filled) o->SetFilled(a.filledPrice, a.filledDate);
    for (const orva::autopilot::AutopilotOrderHistoryEntry& h : a.history)
        o->history.Add(h.date, a.quantity, static_cast<float>(h.price));
    o->autopilotOrder = true;
    return o;
}

void AccountAutopilotOrders::Place(orva::autopilot::AutopilotOrder order) {
    AccountHost* host = account_.Host();
    const AccountChart* chart = host != nullptr ? host->CurrentChart() : nullptr;
    if (chart == nullptr || chart->GetChartType() == orva::tools::chart_type::kLongTermWeekly ||
        chart->GetChartType() == orva::tools::chart_type::kLongTermMonthly) return;
    auto marker = std::make_unique<orva::tools::ToolOrderFutures>(nullptr);
    // The contract comes from the chart, so the order belongs to whatever contract is on display
    // when it is placed.
    marker->SetOrder(std::make_unique<AutopilotMarkedOrder>(account_, FuturesOrderOfAutopilot(order, chart->GetContractKey())));
    marker->SetInPriceChart(true);
    marker->SetSelected(false);
    // A null result leaves the count alone, so Finish asks for no redraw if no marker was taken.
    if (host->AddCurrentChartTool(std::move(marker)) != nullptr) ++shown_;
}

void AccountAutopilotOrders::Finish() {
    if (shown_ > 0 && account_.Host() != nullptr) account_.Host()->UpdateViews(orva::chart::hint::kChartDisplay);
}

}  // namespace orva::trading
