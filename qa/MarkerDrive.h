#pragma once
// A run of the real program that works the chart's order markers as a user
// would, with the mouse and the keyboard through the X server, for its test
// on a virtual display: on the sample book stepped back a day, the
// protective stop's marker must stand at the stop's bar and price (and its
// pen's pixels go when the View menu hides the positions); dragged with the
// mouse below the close, the stop moves to the current bar at the new price;
// once the test has seen that in the autosaved book (it creates the go
// file), a click selects the marker, which shows the futures order page in
// the Preferences tab with the stop's look; a colour picked there with the
// arrow keys repaints the marker in it; the marker's right-click menu's
// Edit Order opens the stop's order dialog (cancelled); then the Delete key
// removes the order. Then the call position's marker, four weeks back: it
// stands at its strike, a click on it shows the option page, and its
// right-click menu's Exercise opens the exercise dialog (one contract
// exercised).
// Every step is reported on the standard output ("marker drive ok: ...",
// "marker drive failed: ...", "marker drive passed").
#include <filesystem>
#include <string>

namespace orva::document {
class COrvaDoc;
}  // namespace orva::document

namespace orva::app {
class CMainFrame;
}  // namespace orva::app

namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart

namespace orva::tools {
class ToolOrderFuturesOption;
}  // namespace orva::tools

namespace orva::trading {
class OrderBase;
}  // namespace orva::trading

namespace orva::qa {

/// The marker the chart shows for an option order or position; null when it shows none.
orva::tools::ToolOrderFuturesOption* OptionMarkerOf(const orva::chart::OrvaChart& chart,
                                                    const orva::trading::OrderBase* order);

class MarkerDrive {
public:
    MarkerDrive(app::CMainFrame& frame, orva::document::COrvaDoc& doc, std::filesystem::path goFile);
    /// One step of the drive, from the program's idle handler; false once it is over.
    bool Step();

private:
    enum class Stage { Start, WaitForGo, WaitForDelete, Options, Done };
    void Check(bool ok, const std::string& step, const std::string& detail);
    void StartDrive();
    void SelectAndDelete();
    /// The Preferences tab's page of the selected stop's marker, and a colour changed on it.
    void CheckMarkerPage();
    /// The call position's marker a few weeks back: where it stands, its page,
    /// and Exercise from its right-click menu through the exercise dialog.
    void DriveOptionMarker();
    /// The chart's right-click "Play To" on a bar before the call was bought:
    /// no marker drawn as a held or filled option, no option position, and
    /// the Account tab at that bar's date without open options P/L.
    void CheckPlayToBeforeTheCall();

    app::CMainFrame& frame_;
    orva::document::COrvaDoc& doc_;
    std::filesystem::path goFile_;
    Stage stage_ = Stage::Start;
    int idleSteps_ = 0;
    bool failed_ = false;
    bool busy_ = false;
};

}  // namespace orva::qa
