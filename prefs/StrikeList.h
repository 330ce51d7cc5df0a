#pragma once
// The strike list of the option pages (the options strike value and the
// strike price pages): every option of the chart's option chain in the
// chain's order (strike price ascending, then its letter), each shown as
// the chart's price text of its strike, a blank and its letter; which item
// shows the chart's selected option; whether the list can be used.
#include <cstdint>
#include <string>
#include <vector>

#include "prefs/PageEngine.h"

namespace orva::chart {
class OrvaChart;
}

namespace orva::prefs {

struct StrikeItem {
    std::wstring text;
    float strike = 0;
    char letter = 'C';
};

/// The options of the chart's option chain (none without futures or option data).
std::vector<StrikeItem> StrikeItems(orva::chart::OrvaChart& chart);
/// The item of the chart's selected option (its text equal to the item's,
/// case ignored); -1 when none is chosen (a price of 0 or less) or the chain
/// no longer lists it.
int StrikeSelection(const std::vector<StrikeItem>& items, const orva::chart::OrvaChart& chart);
/// The list is usable on a chart with strikes that is not long-term weekly
/// or monthly or a spread.
bool StrikeListEnabled(const orva::chart::OrvaChart& chart);

/// The hooks of a page with a strike list at `control`: the load fills the
/// list, selects the chart's option and enables it; choosing an item stores
/// its strike and letter as the chart's selected option and redraws.
PageHooks StrikeListHooks(int control);

}  // namespace orva::prefs
