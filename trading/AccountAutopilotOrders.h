#pragma once
// The back-test's simulated orders on the chart. Each order the Autopilot
// hands over becomes a futures order with the Autopilot flag, shown by a
// futures order marker of the current chart that holds it: the order never
// enters the account's order list. An order for a chart that takes no
// markers (none current, weekly or monthly) is dropped.
#include <memory>

#include "autopilot/AutopilotOrders.h"
#include "marketdata/ContractKey.h"
#include "trading/FuturesOrder.h"

namespace orva::trading {

class OrvaAccount;

/// The account's futures order of one Autopilot order of a contract: side,
/// type, price, quantity, good till cancelled, its dates, fill and history,
/// and the Autopilot flag.
std::unique_ptr<FuturesOrder> FuturesOrderOfAutopilot(const orva::autopilot::AutopilotOrder& order,
                                                      const orva::marketdata::ContractKey& contract);

class AccountAutopilotOrders : public orva::autopilot::AutopilotOrderSink {
public:
    explicit AccountAutopilotOrders(OrvaAccount& account) : account_(account) {}
    void Place(orva::autopilot::AutopilotOrder order) override;
    /// The views update once (hint::kChartDisplay) when the run showed orders.
    void Finish() override;
    /// How many orders got a marker.
    int Shown() const { return shown_; }

private:
    OrvaAccount& account_;
    int shown_ = 0;
};

}  // namespace orva::trading
