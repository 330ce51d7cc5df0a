#pragma once
// Drives the Autopilot page of the real program as a user would: the
// statistics list and the balance graph show the current chart's back-test,
// and typing a new initial balance or fee into the results bar updates them;
// a value changed in the Autopilot tab updates them too.
#include <string>

#include "qa/ChartViewDrive.h"

namespace orva::document {
class COrvaDoc;
}

class wxWindow;

namespace orva::panel {
class AutopilotPane;
class AutopilotPage;
}  // namespace orva::panel

namespace orva::qa {

DriveReport DriveAutopilotPane(panel::AutopilotPane& pane, document::COrvaDoc& doc);

/// The trades page: "Trades" shows the run's trades newest first, and the
/// export writes them to `exportFile` (oldest first); "Graph" shows the graph again.
void DriveAutopilotTrades(panel::AutopilotPane& pane, document::COrvaDoc& doc, const std::string& exportFile,
                          DriveReport& report);

/// The "Print Setup" dialog: its preview shows the report with the arrows
/// of the sections shown, a section switched off and one moved change them,
/// the preview saved as a picture is read back from `imageFile`, PSD is
/// refused with its reason, and the printed report lays out its pages.
void DriveAutopilotPrint(wxWindow* parent, document::COrvaDoc& doc, const std::string& imageFile,
                         DriveReport& report);

/// Column Setup hides a statistics column but never the first; Range
/// Settings, opened from a right click on the stop's Q-Calc button,
/// corrects a bound typed there by its rule and stores the bounds on OK clicked.
void DriveAutopilotDialogs(panel::AutopilotPage& tab, panel::AutopilotPane& pane, DriveReport& report);


/// The Autopilot tab beside the page: it shows the chart's strategy, and a
/// quantity or a system chosen in it reaches the strategy and the page's
/// statistics and graph. Steps are added to `report`.
void DriveAutopilotTab(panel::AutopilotPage& tab, panel::AutopilotPane& pane, document::COrvaDoc& doc,
                       DriveReport& report);

/// The stop's Q-Calc button: a search cancelled at its first progress step
/// leaves the strategy as it was; a full search keeps painting the windows
/// while it runs and ends with a better stop shown in the tab and the page.
void DriveAutopilotQCalc(panel::AutopilotPage& tab, panel::AutopilotPane& pane, document::COrvaDoc& doc,
                         DriveReport& report);

}  // namespace orva::qa
