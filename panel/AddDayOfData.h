#pragma once
// Adding a day of data to a chart's contract by hand: the Add Data dialog's
// values filled from the chart's bar of a picked date, and the loop that
// shows the dialog, checks the entered date and inserts or appends the bar to
// the contract month (written to the symbol's futures data file).
#include <functional>
#include <string>

#include "marketdata/VDate.h"
#include "panel/AddDataRules.h"

namespace orva::chart {
class OrvaChart;
}

namespace orva::panel {

/// The values of the Add Data dialog.
struct AddDataValues {
    marketdata::VDate date;
    float open = 0;
    float high = 0;
    float low = 0;
    float close = 0;
    float volume = 0;
    float openInterest = 0;
};

/// The dialog's fill step for a picked date: a Saturday or Sunday changes
/// nothing (false). A date on or before the last bar takes the values of the
/// first bar on or after it (0 before the first bar); a later date clears
/// them. The date becomes the picked one.
bool FillAddDataFromChart(const chart::OrvaChart& chart, const marketdata::VDate& picked, AddDataValues& values);

/// Whether the Data tab offers Add Data for the chart: a futures contract
/// chart with bars whose last trading day is set and not before its last bar.
bool ChartCanAddData(const chart::OrvaChart& chart);

/// The date the dialog opens with: the day after the last bar (Monday after a Friday).
marketdata::VDate ProposedAddDateOf(const chart::OrvaChart& chart);

/// What the loop asks of the user.
struct AddDataLoopHooks {
    /// Shows the dialog with `values` (kept from the last round); false for Cancel.
    std::function<bool(AddDataValues& values)> runDialog;
    /// The "Confirm Database Changes" question; true for OK.
    std::function<bool()> confirm;
    /// Shows a message (caption, text).
    std::function<void(const AddDataMessage& message)> show;
};

struct AddDataOutcome {
    bool stored = false;      ///< a bar was inserted or appended
    bool finish = false;      ///< the loop ended normally: redraw and reload the chart
    std::string writeError;   ///< the data file could not be written (the bar is held in memory)
};

/// Runs the Add Data loop for the chart's contract month.
AddDataOutcome RunAddDataLoop(chart::OrvaChart& chart, const AddDataLoopHooks& hooks);

}  // namespace orva::panel
