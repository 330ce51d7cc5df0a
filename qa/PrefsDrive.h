#pragma once
// Drives the Preferences tab and the long-term settings dialog of the real
// program as a user would. The first run switches the MACD on for the current
// chart and opens its settings (the chart's "Indicator Settings"), checks that
// the tab shows the MACD page, types a new period into it and checks on the
// chart window's image that the MACD panel was repainted with the new series
// (and the price area was not); it saves the book. It then opens the
// long-term settings from the View menu, sets values and presses OK, opens it
// again, changes them and cancels. The checking run (started again on the
// same book and profile) reports what came back.
#include <functional>
#include <string>

#include "qa/ChartViewDrive.h"

namespace orva::document {
class COrvaDoc;
}
namespace orva::chartview {
class ChartView;
}
namespace orva::panel {
class ControlPanel;
}

namespace orva::qa {

/// `openLongTerm` runs the View menu's "Long Term Settings" command;
/// `imageBase` names the pictures written for inspection.
DriveReport DrivePrefsTab(orva::panel::ControlPanel& panel, document::COrvaDoc& doc,
                                     chartview::ChartView& view, const std::function<void()>& openLongTerm,
                                     const std::string& imageBase);
/// Each overlay that has a settings page, in turn: switched on for the
/// current chart and its settings asked for, the Preferences tab shows the
/// overlay's page under its caption with the chart's value; a value typed
/// into the page is the chart's and repaints the price area, and typing the
/// old value back paints the first picture again. `askPage` asks for the
/// overlay's settings as a user does (false with the reason when it could not).
DriveReport DriveOverlayPages(orva::panel::ControlPanel& panel, document::COrvaDoc& doc,
                                         chartview::ChartView& view,
                                         const std::function<bool(int, std::string&)>& askPage,
                                         const std::string& imageBase);
/// Prints the current chart's MACD periods and the six long-term values, and
/// checks that the dialog shows the stored values when it opens again.
/// The Preferences tab brought forward as a user does: a click on its tab.
bool ClickPrefsTab(orva::panel::ControlPanel& panel);

DriveReport CheckPrefsTab(document::COrvaDoc& doc, const std::function<void()>& openLongTerm);

}  // namespace orva::qa
