#pragma once
// The back-test's simulated orders on the chart: when the results bar's "Show
// Orders" is on, a full run makes an order for every entry, protective stop,
// profit-target limit and exit, and hands each finished one to a sink that
// shows it as the Autopilot's order marker (or drops it when the chart does
// not take it). The orders never enter the account's order list and never
// change the account's commission.
#include <cstdint>
#include <vector>

#include "marketdata/VDate.h"

namespace orva::autopilot {

/// Order type codes of the markers.
enum AutopilotOrderType : std::int32_t { kOrderMarket = 0, kOrderStop = 1, kOrderLimit = 2, kOrderMit = 3 };

/// One state of an order as the run recorded it.
struct AutopilotOrderHistoryEntry {
    orva::marketdata::VDate date;
    double price = 0.0;
    bool filled = false;
    bool operator==(const AutopilotOrderHistoryEntry&) const = default;
};

/// One simulated futures order of the back-test (good till cancelled).
struct AutopilotOrder {
    bool buy = true;
    std::int32_t type = kOrderMarket;
    double price = 0.0;
    std::int32_t quantity = 1;
    orva::marketdata::VDate date;  ///< every date of the order
    bool filled = false;
    double filledPrice = 0.0;
    orva::marketdata::VDate filledDate;
    std::vector<AutopilotOrderHistoryEntry> history;

    void SetFilled(double p, const orva::marketdata::VDate& d) {
        filled = true;
        filledPrice = p;
        filledDate = d;
    }
    /// Adds the order's current date, price and state to its history, or
    /// replaces the entry of the same date.
    void Record() {
        const AutopilotOrderHistoryEntry entry{filled ? filledDate : date, filled ? filledPrice : price, filled};
        if (!history.empty() && history.back().date == entry.date)
            history.back() = entry;
        else
            history.push_back(entry);
    }
};

/// Takes the run's finished orders.
class AutopilotOrderSink {
public:
    virtual ~AutopilotOrderSink() = default;
    /// Shows the order as the Autopilot's marker on the chart, or drops it.
    virtual void Place(AutopilotOrder order) = 0;
    /// The run has made its orders (the views update once).
    virtual void Finish() = 0;
};

}  // namespace orva::autopilot
