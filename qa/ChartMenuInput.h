#pragma once
// The chart window's right-click menu worked as a user works it: a right
// click on a spot of the price area that no drawing tool answers, and the
// item reached with the keys (PopupChoice).
#include <string>
#include <vector>

namespace orva::chart {
class OrvaChart;
}
namespace orva::chartview {
class ChartView;
}

namespace orva::qa {

/// The labels, as the menu shows them, from the chart menu's top to the
/// item of the command id (a submenu's label before its items); empty when
/// the menu has no such item for the chart as it is.
std::vector<std::string> ChartMenuPath(const orva::chart::OrvaChart& chart, int commandId);

/// The setting id of an overlay's switch among the Chart Overlays items
/// (the first, for an overlay of several); -1 when it has none.
int ChartOverlaySwitch(int overlayKind);
/// The command of an overlay's item of Overlay Preferences; -1 when it has none.
int ChartOverlayPrefsCommand(int overlayKind);

/// Chooses the item of the command id from the chart menu of the window's
/// current chart; false with the reason in `problem` when the menu did not
/// open, did not hold the item or the item was not reached.
bool ChooseFromChartMenu(orva::chartview::ChartView& view, int commandId, std::string& problem);

}  // namespace orva::qa
