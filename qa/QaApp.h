#pragma once
// The test program's application: the real program's application object
// with the drives of the tests. The environment of a run chooses what it
// does once the main frame is shown: check the frame and close, capture and
// check the chart window, drive a pane or a dialog as a user would, take
// window steps; its message boxes, file dialogs and trading dialogs are then
// answered by the run itself (UnattendedPrompter, UnattendedFileDialogs,
// UnattendedOrderDialogs) and written to the standard output.
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/longlong.h>
#include <wx/timer.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/OrvaApp.h"
#include "qa/MarkerDrive.h"
#include "qa/UnattendedOrderDialogs.h"
#include "qa/WindowScript.h"

namespace orva::qa {

class QaApp : public orva::app::COrvaApp {
public:
    bool OnInit() override;
    int OnRun() override;
    int FilterEvent(wxEvent& event) override;

    /// The environment variable that makes the program close its main frame
    /// as soon as it has been shown and checked (the window test sets it).
    static constexpr const char* kCloseWhenShownVariable = "ORVA_CLOSE_WHEN_SHOWN";
    /// The environment variable naming a PNG file: once the chart window has
    /// painted, the program captures it into that file (with the layout
    /// numbers of the paint in the file's name plus ".layout.txt"), checks
    /// the written image against the layout, reports and closes (the chart
    /// window test sets it).
    static constexpr const char* kCaptureFileVariable = "ORVA_CAPTURE_FILE";
    /// With a capture: afterwards the chart window is driven as a user would
    /// (wheel, keys, zoom, context menu) and each answer checked.
    static constexpr const char* kDriveChartVariable = "ORVA_DRIVE_CHART";
    /// With a capture: afterwards the control panel is driven as a user would
    /// (its tabs, choosing a chart, typing notes that a save and reopen keep).
    static constexpr const char* kDrivePanelVariable = "ORVA_DRIVE_PANEL";
    /// With a capture: afterwards the Key tab is driven (a minimum move typed
    /// into it must reach the symbol's ".sym" file).
    static constexpr const char* kDriveKeyTabVariable = "ORVA_DRIVE_KEYTAB";
    /// With a capture: afterwards the Data tab is driven ("check": the daily
    /// charts' last bars are only listed); the export goes beside the capture (".csv").
    static constexpr const char* kDriveDataTabVariable = "ORVA_DRIVE_DATATAB";
    /// With a capture: afterwards the Spreads tab opens a spread chart, whose
    /// painted window is checked and written beside the capture (".spread.png").
    static constexpr const char* kDriveSpreadsVariable = "ORVA_DRIVE_SPREADS";
    /// The Preferences tab and the long-term settings; "check" on the second start.
    static constexpr const char* kDrivePrefsVariable = "ORVA_DRIVE_PREFS";
    /// With a capture: afterwards the account tab and the ledger under the
    /// chart are driven; the trade log goes beside the capture (".txt", ".csv").
    static constexpr const char* kDriveLedgerVariable = "ORVA_DRIVE_LEDGER";
    /// With a capture: afterwards a market order is placed with the order
    /// tool on the bar before the book's protective stop fills, and the
    /// position's open profit and loss read where the chart, the ledger and
    /// the Account tab show it (SameDayFillsDrive).
    static constexpr const char* kDriveSameDayFillsVariable = "ORVA_DRIVE_SAME_DAY_FILLS";
    /// Set: the Options tab is driven and checked (OptionsPageDrive).
    static constexpr const char* kDriveOptionsVariable = "ORVA_DRIVE_OPTIONS";
    /// Set: physical commodities are switched on and the setup dialog driven (PhysicalSetupDrive).
    static constexpr const char* kDrivePhysicalVariable = "ORVA_DRIVE_PHYSICAL";
    /// With a capture: afterwards every price overlay is switched on in turn
    /// and together, painted, and looked for in the image where the painter's
    /// recording puts its lines; the image with all of them is written beside
    /// the capture (".overlays.png").
    static constexpr const char* kCheckOverlaysVariable = "ORVA_CHECK_OVERLAYS";
    /// With a capture: afterwards each drawing tool of the current chart is
    /// shown alone, painted, and looked for in the image where the painter's
    /// recording of its drawing puts its lines, texts and pictures.
    static constexpr const char* kCheckToolsVariable = "ORVA_CHECK_TOOLS";
    /// With a capture, under a window manager: the chart window is also read
    /// back from the screen once the frame stands at its placement, and its
    /// bars and grid looked for there.
    static constexpr const char* kCheckScreenVariable = "ORVA_CHECK_SCREEN";
    /// With a capture: afterwards each drawing tool of the current chart is
    /// pressed on, its settings page looked for, and a colour picked there.
    static constexpr const char* kDriveToolPagesVariable = "ORVA_DRIVE_TOOL_PAGES";
    /// The environment variable naming steps the program takes on its main
    /// frame before it checks and closes it (see WindowScript), such as
    /// "maximize,restore,report".
    static constexpr const char* kWindowStepsVariable = "ORVA_WINDOW_STEPS";
    /// Set in a run that closes by itself: its message boxes are the
    /// program's own, shown on the screen for the test to answer with real
    /// input, where such a run answers them itself (UnattendedPrompter).
    static constexpr const char* kPromptsOnScreenVariable = "ORVA_PROMPTS_ON_SCREEN";
    /// An edit of the book once the frame is shown (the current bar steps
    /// back one), and the autosave timer's period in seconds in place of 300.
    static constexpr const char* kEditWhenShownVariable = "ORVA_EDIT_WHEN_SHOWN";
    static constexpr const char* kAutosaveSecondsVariable = "ORVA_AUTOSAVE_SECONDS";
    /// Once the frame is shown: the current bar steps back two, a futures
    /// order is placed with the Place Futures Order command and a click on
    /// the chart (its dialog filled in as a user would, see
    /// TradingDialogsDrive.h), the current bar steps on one, and the deposit,
    /// option order, close-position and exercise dialogs are driven. The
    /// value names the file whose creation lets the drive go on past the
    /// filled order (the test copies the book autosaved meanwhile).
    static constexpr const char* kOrderWhenShownVariable = "ORVA_ORDER_WHEN_SHOWN";
    /// Works the chart's order markers once the frame is shown (MarkerDrive);
    /// the value names the file whose creation lets the drive go on to Delete.
    static constexpr const char* kMarkerDriveVariable = "ORVA_MARKER_DRIVE";
    /// Set: the web pages the frame's commands would open are written to the
    /// standard output instead ("open url: <address>").
    static constexpr const char* kUrlLogVariable = "ORVA_URL_LOG";
    /// Names the file that a RecordingSoundOutput writes in place of the sound card.
    static constexpr const char* kSoundRecordVariable = "ORVA_SOUND_RECORD";

protected:
    Services MakeServices() override;
    void OnFrameShown() override;

private:
    /// Whether the frame stands where the window manager placed it (at once without real input).
    bool FrameSettled();
    void CloseWhenShown();
    /// Checks the main frame's layout, reports it and closes the frame.
    void CheckAndClose();
    /// Captures the painted chart window into the capture file and checks it.
    void CaptureChart(std::vector<std::string>& faults);
    void DriveChart(std::vector<std::string>& faults);
    void DrivePanel(std::vector<std::string>& faults);
    void DriveKeyTab(std::vector<std::string>& faults);
    void DriveDataTab(std::vector<std::string>& faults);
    void DriveSpreadsTab(std::vector<std::string>& faults);
    void DrivePrefsTab(std::vector<std::string>& faults);
    void DriveLedger(std::vector<std::string>& faults);
    void DriveSameDayFills(std::vector<std::string>& faults);
    void DriveOptionsTab(std::vector<std::string>& faults);
    void DrivePhysicalSetup(std::vector<std::string>& faults);
    void CheckOverlays(std::vector<std::string>& faults);
    void CheckTools(std::vector<std::string>& faults);
    void DriveToolPages(std::vector<std::string>& faults);
    /// The order of kOrderWhenShownVariable; reports it on the standard output.
    void PlaceOrderWhenShown();

    UnattendedPrompter unattendedPrompter_;
    UnattendedFileDialogs unattendedFileDialogs_;
    std::unique_ptr<UnattendedOrderDialogs> unattendedAccountDialogs_;
    std::vector<WindowStep> steps_;
    std::unique_ptr<WindowScript> script_;
    std::vector<std::string> faults_;  ///< what the steps and the checks found wrong
    bool closeWhenShown_ = false;
    bool badSteps_ = false;  ///< the window steps could not be read: the run ends with 2
    std::string captureFile_;  ///< empty: no capture
    bool closeScheduled_ = false;
    bool frameReady_ = true;  ///< false until a window manager has made the frame active (real input)
    wxLongLong activeAt_ = 0;  ///< when the frame was first active or last changed its size, 0 before
    wxSize readySize_;
    wxTimer readyPoll_;  ///< looks again while the frame settles
    wxTimer capturePoll_;  ///< wakes the idle checks while a capture waits for the first paint
    bool editWhenShown_ = false;
    bool orderWhenShown_ = false;
    std::filesystem::path orderGoFile_;
    std::unique_ptr<MarkerDrive> markerDrive_;
};

}  // namespace orva::qa
