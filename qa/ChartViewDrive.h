#pragma once
// Drives a chart window as a user would, with the mouse and the keyboard
// through the X server (qa/RealInput.h), and checks each answer on the
// painted image, its layout and the menus as shown: the price axis
// labels stand on the rows of their prices, the date axis shows dates, the
// caption names the shown study; the wheel with Shift scrolls five bars, the
// arrow keys with Ctrl move the bars by 3 pixels, the bar-spacing button
// zooms; a right click in the price area opens the chart menu and a study
// switched on from it shows its caption. The program runs it on its real
// window in its test mode.
#include <string>
#include <vector>

namespace orva::chartview {
class ChartView;
}  // namespace orva::chartview

namespace orva::panel {
class ControlPanel;
}  // namespace orva::panel

namespace orva::qa {

struct DriveReport {
    std::vector<std::string> steps;     ///< one line per step passed
    std::vector<std::string> failures;  ///< one line per step failed
    bool Passed() const { return failures.empty() && !steps.empty(); }
    /// Notes a step as passed, or as failed with what was seen; returns `ok`.
    bool Check(bool ok, const std::string& step, const std::string& detail) {
        if (ok) steps.push_back(step);
        else failures.push_back(step + ": " + detail);
        return ok;
    }
};

/// Drives the window (which must show a chart with bars, in the active main
/// window under a window manager). Its popup menus open on the screen and
/// their items are chosen from the keyboard.
DriveReport DriveChartView(chartview::ChartView& view);

/// The long-term daily chart chosen with a click in the control panel's
/// Charts list and zoomed out with eight clicks on the date axis's left
/// button (a pixel a bar), then the March 2026 contract chart chosen with a
/// click: the screen shows its bars where its own layout puts them. The
/// chart shown before is chosen again at the end.
DriveReport DriveZoomThenAnotherChart(panel::ControlPanel& panel, chartview::ChartView& view);

}  // namespace orva::qa
