/*
 * Runs the real program without a user, steered by environment variables, and checks its main
 * window from inside. OnInit turns the variables into flags, MakeServices then swaps dialogs and
 * outputs for unattended ones, and OnFrameShown hangs the work on idle events and timers.
 * FrameSettled holds that work back until the window stands still. After that CloseWhenShown lets
 * one pass through, plays the window steps if there are some, and ends in CheckAndClose, which
 * captures, drives, reports and closes. Steps, checks and drives put their failures into the
 * shared faults_, and one entry there is enough for exit code 1.
 */
#include "qa/QaApp.h"

#include <wx/aui/auibar.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/FrameCommands.h"
#include "app/FrameShell.h"
#include "app/MainFrame.h"
#include "app/Toolbars.h"
#include "app/wx/UsableComms.h"
#include "chart/OrvaChart.h"
#include "chartview/ChartViewGeometry.h"
#include "chartview/wx/ChartView.h"
#include "document/ActiveDocument.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "panel/wx/ControlPanel.h"
#include "platform/AtomicFile.h"
#include "platform/Prompt.h"
#include "platform/WavePlayer.h"
#include "qa/AutopilotDrive.h"
#include "qa/ControlWidthsDrive.h"
#include "qa/ChartImageCheck.h"
#include "qa/ChartViewDrive.h"
#include "qa/ControlPanelDrive.h"
#include "qa/DataPageDrive.h"
#include "qa/KeyPageDrive.h"
#include "qa/LedgerPageDrive.h"
#include "qa/OptionsPageDrive.h"
#include "qa/OverlayImageCheck.h"
#include "qa/PhysicalSetupDrive.h"
#include "qa/TradingDialogsDrive.h"
#include "qa/PrefsDrive.h"
#include "qa/RealInput.h"
#include "qa/SameDayFillsDrive.h"
#include "qa/ShellProbes.h"
#include "qa/SpreadsPageDrive.h"
#include "qa/ToolImageCheck.h"
#include "qa/ToolPagesDrive.h"
#include "testsupport/RecordingSoundOutput.h"

// Has to stand outside the namespace: the macro defines the program's entry point and the function
// that creates the application object, and both belong to the global scope.
wxIMPLEMENT_APP(orva::qa::QaApp);

namespace orva::qa {

namespace {

// An unset variable, an empty one and exactly "0" count as off. Any other text is on, so "00" and
// "false" switch a check on as "1" does.
bool IsEnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::strcmp(v, "0") != 0;
}

/// The toolbar of the window (or of a window in it) that shows a button of the id.
wxAuiToolBar* ToolbarWith(wxWindow& window, int buttonId) {
    // A bar that has the button but is hidden ends this branch with null instead of being searched
    // further. The caller's loop then goes on with the next sibling, so a shown bar elsewhere in
    // the tree can still be found.
    if (auto* bar = dynamic_cast<wxAuiToolBar*>(&window); bar != nullptr && bar->FindTool(buttonId) != nullptr)
        return bar->IsShownOnScreen() ? bar : nullptr;
    // Depth first, in the order of the children: with two shown bars that both have the button,
    // the one met first wins.
    for (wxWindow* child : window.GetChildren())
        if (wxAuiToolBar* bar = ToolbarWith(*child, buttonId)) return bar;
    return nullptr;
}


/// The overlay's settings page asked for as a user does: a right click on
/// its button of the Overlay Buttons bar, and the menu's "<title>
/// Preferences" chosen with the keys.
/// The bar is shown first from the View menu when it is hidden.
bool AskOverlayPage(orva::app::CMainFrame* frame, int kind, std::string& problem) {
    namespace app = orva::app;
    // A missing frame gives a null bar here, and the test for a shown bar below then reports it,
    // so callers need not check the frame first.
    wxAuiToolBar* bar = frame != nullptr ? frame->Shell().Toolbar(app::bar_id::kOverlays) : nullptr;
    // The menu command is chosen just when the bar is hidden. The result of the wait is not looked
    // at, since the test below asks again whether the bar is shown and gives the reason when it is
    // not.
    if (bar != nullptr && !bar->IsShownOnScreen() && ChooseFromMenuBar(*frame, "View", "Overlay Buttons", problem))
        WaitUntil([&] { return bar->IsShownOnScreen(); });
    // The caller must pass an empty problem: text left from an earlier call would end this one
    // here, before a button is looked for.
    if (!problem.empty()) return false;
    if (bar == nullptr || !bar->IsShownOnScreen()) {
        problem = "the Overlay Buttons bar is not shown";
        return false;
    }
    // The way from a tool to its overlay goes from the tool's id to the command, to the button's
    // menu, to the frame command, whose arg is compared with the kind. A tool that drops out on
    // the way gives null and is passed over.
    for (std::size_t toolIndex = 0; toolIndex < bar->GetToolCount(); ++toolIndex) {
        const wxAuiToolBarItem* tool = bar->FindToolByIndex(static_cast<int>(toolIndex));
        const app::ButtonMenu* menu = tool ? app::FindButtonMenu(app::CommandOfMenuId(tool->GetId()), true) : nullptr;
        const app::FrameCommand* command = menu ? app::FindFrameCommand(menu->command) : nullptr;
        if (command == nullptr || command->arg != kind) continue;
        // The click goes to a real position on the screen, so the whole button must lie inside the
        // bar. A button cut off by a bar that is too narrow is reported here instead of sending
        // the click somewhere else.
        const wxRect rect = bar->GetToolRect(tool->GetId());
        if (rect.IsEmpty() || !wxRect(bar->GetClientSize()).Contains(rect)) {
            problem = "the overlay's button is not in sight on its bar";
            return false;
        }
        const std::string item = app::PrefsItemText(menu->command);
        // Made before the click, so that it is already there when the right click opens the menu.
        PopupChoice choice(*frame, {item});
        WindowInput input(*bar);
        input.Click(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2), 0, wxMOUSE_BTN_RIGHT);
        // The wait ends with the choice or with the first problem, whichever comes first, and
        // after eight seconds at the latest. A choice that fails early thus does not use up the
        // whole time.
        WaitUntil([&] { return choice.Chosen() || !choice.Problem().empty(); }, 8000);
        // Lets events that the chosen command left in the queue run, so that the caller looks at
        // the Preferences tab after the command has had its effect.
        for (int i = 0; i < 5; ++i) wxYield();
        // A failed click is named before a failed choice, because without the click there is no
        // menu to choose from and the second message would only hide the cause.
        if (!input.Problems().empty()) problem = input.Problems().front();
        else if (!choice.Chosen()) problem = "\"" + item + "\" was not chosen: " + choice.Problem();
        return problem.empty();
    }
    problem = "no button of the overlay on the Overlay Buttons bar";
    return false;
}

}  // namespace

bool QaApp::OnInit() {
    // A run without a user answers its own questions and file dialogs and
    // writes them to the standard output.
    if (const char* capture = std::getenv(kCaptureFileVariable); capture && *capture) captureFile_ = capture;
    // The text of the steps is tested for being empty and nothing else, so "0" is handed to the
    // parser here and does not mean off.
    const char* stepsText = std::getenv(kWindowStepsVariable);
    // Three things make a run close by itself: the variable for it, a capture file, or window
    // steps. Asking for a picture is therefore enough, and the flag later also decides which
    // dialogs are replaced.
    closeWhenShown_ = IsEnvSet(kCloseWhenShownVariable) || !captureFile_.empty() || (stepsText && *stepsText);
    if (stepsText && *stepsText) {
        std::string error;
        if (auto steps = ParseWindowSteps(stepsText, error)) {
            steps_ = std::move(*steps);
        } else {
            std::fprintf(stderr, "%s: %s\n", kWindowStepsVariable, error.c_str());
            // OnInit still answers true, so that OnRun is reached and can return the exit code 2.
            // With false wxWidgets would end the program with an exit code of its own. The base
            // OnInit is left out on this path.
            badSteps_ = true;
            return true;
        }
    }
    orderWhenShown_ = IsEnvSet(kOrderWhenShownVariable);
    // The variable's value serves twice, as the switch and as the file name given to the order
    // drive. The pointer cannot be null here, since IsEnvSet has just seen a text in it.
    if (orderWhenShown_) orderGoFile_ = std::getenv(kOrderWhenShownVariable);
    // wxImage can write and read PNG files only with this handler in its list. The list takes
    // ownership of the handler, and the lookup before it keeps a second one from being added.
    if (!captureFile_.empty() && !wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (closeWhenShown_ || orderWhenShown_ || IsEnvSet(kMarkerDriveVariable)) {
        // Nobody is there to answer an assertion dialog: report and fail at once.
        wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                              const wxString& msg) {
            std::fprintf(stderr, "assertion failed at %s:%d in %s: %s %s\n", file.utf8_str().data(), line,
                         func.utf8_str().data(), cond.utf8_str().data(), msg.utf8_str().data());
            // Ends the process on the spot, without destructors or exit handlers, so standard
            // output that is still buffered may be lost. The code 2 keeps this apart from failed
            // checks, which give 1.
            std::_Exit(2);
        });
    }
    // Comes last, so that the flags above are already set when the program itself starts up.
    return COrvaApp::OnInit();
}

int QaApp::OnRun() {
    if (badSteps_) return 2;
    return COrvaApp::OnRun();
}

QaApp::Services QaApp::MakeServices() {
    // Starts from the program's own services and replaces single entries, each under its own
    // condition. What no condition touches stays as a user would have it.
    Services services = COrvaApp::MakeServices();
    // The trading dialogs are driven as they open; their messages are answered and reported.
    if ((closeWhenShown_ || orderWhenShown_) && !IsEnvSet(kPromptsOnScreenVariable))
        services.prompter = &unattendedPrompter_;
    // Narrower than the prompter's condition: a run that only drives the trading dialogs keeps the
    // real file dialogs.
    if (closeWhenShown_) services.fileDialogs = &unattendedFileDialogs_;
    if (IsEnvSet(kDriveOptionsVariable)) {
        // The unattended dialogs are built around the program's own. The services get a bare
        // pointer and the member keeps the object alive, so the member must not be reset while the
        // services are in use.
        unattendedAccountDialogs_ = std::make_unique<UnattendedOrderDialogs>(WxDialogs());
        services.accountDialogs = unattendedAccountDialogs_.get();
    }
    // The capture named real is filled before the assignment takes place, so it holds the
    // program's own chooser and not this function. Which of the two ways is taken is decided at
    // the time of the call.
    services.chooseRecoveryPath = [this, real = services.chooseRecoveryPath](
                                      const std::filesystem::path& folder) -> std::optional<std::filesystem::path> {
        if (!closeWhenShown_) return real(folder);
        orva::document::FileDialogRequest request;
        request.open = false;
        request.title = L"Save Recovered Book As";
        request.initialFolder = folder;
        return unattendedFileDialogs_.Run(request);
    };
    // Being set at all is enough here, even with an empty value or "0". The address is printed
    // instead of opened, and true tells the caller that it worked.
    if (std::getenv(kUrlLogVariable) != nullptr)
        services.openUrl = [](const std::string& url) {
            std::printf("open url: %s\n", url.c_str());
            std::fflush(stdout);
            return true;
        };
    // The path is copied into the function, which may be called long after this one has returned.
    // Every output made by it is given the same file.
    if (const char* record = std::getenv(kSoundRecordVariable); record != nullptr && *record != '\0')
        services.makeSoundOutput = [file = std::filesystem::path(record)]() -> std::unique_ptr<platform::SoundOutput> {
            return std::make_unique<orva::test::RecordingSoundOutput>(file);
        };
    return services;
}

int QaApp::FilterEvent(wxEvent& event) {
    // A run without a user chooses every commodity in the Commodity Chooser,
    // with the options the service offers.
    if (closeWhenShown_ && event.GetEventType() == wxEVT_INIT_DIALOG) {
        // The filter sees the event before the dialog's own handlers do, and the cast lets other
        // dialogs pass untouched.
        if (auto* chooser = dynamic_cast<orva::app::UsableComms*>(event.GetEventObject())) {
            // Put off until the dialog has handled its own initialisation: at this moment its
            // handlers have not run yet, and a choice made now could be overwritten by them. As
            // the call is queued on the dialog itself, it is dropped if the dialog goes away
            // first.
            chooser->CallAfter([chooser] {
                // The choice is changed first and then shown in the window. The estimate and the
                // ids are read from the changed choice and printed before Accept ends the dialog.
                chooser->Choice().ChooseAll(true);
                chooser->ShowChoice();
                std::string ids;
                for (const auto& row : chooser->Choice().Rows()) ids += " " + std::to_string(row.id);
                std::printf("commodity chooser: %s; commodities%s\n", chooser->Choice().EstimateText().c_str(),
                            ids.c_str());
                std::fflush(stdout);
                chooser->Accept();
            });
        }
    }
    // The event is passed on in every case, also after the chooser was found, so that the
    // program's own filter and the normal handling still take place.
    return COrvaApp::FilterEvent(event);
}

void QaApp::OnFrameShown() {
    // Whole seconds, given to the timer in milliseconds: "5" becomes 5000. Text that is not a
    // number is read as 0 and, like a negative value, leaves the program's own timer setting
    // alone.
    if (const char* seconds = std::getenv(kAutosaveSecondsVariable); seconds && std::atoi(seconds) > 0)
        Frame()->StartAutosaveTimer(std::atoi(seconds) * 1000);
    // Runs that check the program and close by themselves leave the Quick
    // Start window and the question about discontinued contracts out, so
    // that they cover no window the steps look at; the steps of the shell's
    // dialogs meet them as every start brings them.
    const bool startsAsUsual = std::find(steps_.begin(), steps_.end(), WindowStep::Dialogs) != steps_.end();
    // Runs that do not close by themselves, such as those for the order dialogs and the markers,
    // get the full start as well.
    if (!closeWhenShown_ || startsAsUsual) COrvaApp::OnFrameShown();
    if (closeWhenShown_ && SplashSteps() > 0) {
        std::printf("splash closed after %d steps\n", SplashSteps());
        std::fflush(stdout);
    }
    editWhenShown_ = IsEnvSet(kEditWhenShownVariable);
    // Waits for an idle moment with the frame on screen and a current chart. The flag is cleared
    // before the step, so that idle events caused by the edit do not move the bar again; the
    // handler stays bound and does nothing from then on.
    if (editWhenShown_) Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        if (editWhenShown_ && Frame() && Frame()->IsShownOnScreen() && Doc()->GetCurrentChart()) {
            editWhenShown_ = false;
            Doc()->StepCurrentBar(-1);
            std::printf("book edited: current bar %d\n", Doc()->GetCurrentChart()->GetCurrentBar());
            std::fflush(stdout);
        }
        // Several idle handlers can be bound to the application at once. Without Skip the one that
        // runs first would keep the event from the others and from the toolkit's own idle work.
        e.Skip();
    });
    if (orderWhenShown_) Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        if (orderWhenShown_ && FrameSettled() && Frame()->IsShownOnScreen() && Frame()->GetChartView() &&
            Doc()->GetCurrentChart() && Doc()->GetCurrentChart()->GetOrvaChart()) {
            // Cleared before the drive starts, because the dialogs run event loops of their own.
            // Idle events reach this handler from inside them and would otherwise start a second
            // drive within the first.
            orderWhenShown_ = false;
            PlaceOrderWhenShown();
        }
        e.Skip();
    });
    if (const char* go = std::getenv(kMarkerDriveVariable); go != nullptr && *go != '\0') {
        // The drive is given the frame and the book by reference and is kept in a member, since it
        // works in small steps over many idle events. Both must be alive whenever Step is called.
        markerDrive_ = std::make_unique<MarkerDrive>(*Frame(), *Doc(), go);
        Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
            if (markerDrive_ && FrameSettled() && Frame()->IsShownOnScreen() && Frame()->GetChartView() &&
                Doc()->GetCurrentChart() && Doc()->GetCurrentChart()->GetOrvaChart()) {
                // While Step answers true, another idle event is asked for, so the drive goes on
                // without outside events. When it answers false, the next step waits until
                // something else wakes the program.
                if (markerDrive_->Step()) e.RequestMore();
            }
            e.Skip();
        });
    }
    // Runs that act with real input, under a window manager, wait until it
    // has placed the frame and made it active: keys go to the active window.
    // The order dialogs' and the markers' drives click and type as well.
    if ((closeWhenShown_ &&
         (IsEnvSet(kDriveChartVariable) || IsEnvSet(kCheckOverlaysVariable) || IsEnvSet(kCheckScreenVariable) ||
          IsEnvSet(kDrivePrefsVariable) || IsEnvSet(kDriveAutopilotVariable) || IsEnvSet(kDrivePhysicalVariable) ||
          IsEnvSet(kDriveNewBookVariable) ||
          IsEnvSet(kDriveWidthsVariable))) ||
        orderWhenShown_ || markerDrive_) {
        // Lowers the flag that FrameSettled returns. From here on the checks are held back until
        // the frame has been active and its size has rested; runs that do not come through here
        // are not delayed by this.
        frameReady_ = false;
        // This step takes the place of the program's own first-activation
        // step: the margin call the start book's open held is asked here too.
        Frame()->WhenFirstActive([this] {
            Doc()->AskHeldMarginCall();
            // Starts the settling clock. It is read after the margin call has been dealt with, so
            // time spent on that question does not count as time the window stood still. A value
            // of zero means the frame has not been active yet.
            activeAt_ = wxGetLocalTimeMillis();
        });
        // Nothing else may wake the idle checks while the frame settles.
        readyPoll_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            // Runs that stay open do their work in the idle handlers above, so the timer merely
            // wakes those. It stops once the frame has settled, and the wake-up after the stop
            // lets them see the settled frame.
            if (!closeWhenShown_) {
                if (FrameSettled()) readyPoll_.Stop();
                wxWakeUpIdle();
                return;
            }
            // Called straight from the timer, because no idle event may come by itself while the
            // window manager is still placing the frame. The timer goes on until the closing has
            // been scheduled.
            CloseWhenShown();
            if (closeScheduled_) readyPoll_.Stop();
        });
        // Every 50 milliseconds is fine enough for a rest of 300: a frame that no longer changes
        // is accepted about seven ticks after its last change.
        readyPoll_.Start(50);
    }
    // Both this handler and the timers lead to CloseWhenShown. Calling it often does no harm,
    // since closeScheduled_ turns later calls away at once.
    if (closeWhenShown_) Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        CloseWhenShown();
        e.Skip();
    });
    // While a capture waits for the chart window's first paint, the idle
    // checks are woken now and then (asking for idle events again and again
    // would keep a processor busy for as long as the paint takes).
    if (closeWhenShown_ && !captureFile_.empty()) {
        capturePoll_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (closeScheduled_) capturePoll_.Stop();
            else wxWakeUpIdle();
        });
        // Wakes the idle handler every 20 milliseconds and stops itself after the first paint has
        // let the closing be scheduled.
        capturePoll_.Start(20);
    }
}

void QaApp::PlaceOrderWhenShown() {
    // Read before the drives, which may leave another chart current. The margin call drive at the
    // end thus gets the contract that was on show when the drives began.
    const orva::marketdata::ContractKey first = Doc()->GetCurrentChart()->GetContractKey();
    qa::DriveFuturesOrderDialog(*Frame(), *Doc(), orderGoFile_);
    qa::DriveAccountDialogs(*Frame(), *Doc());
    qa::DriveSpreadOrderDialogs(*Frame(), *Doc());
    qa::DriveMarginCallDeposit(*Frame(), *Doc(), first);
    std::printf("trading dialogs drive done\n");
    std::fflush(stdout);
}

// Checks that the main frame is on screen with its layout, reports it on the
// standard output, and closes the frame through the normal close path.
bool QaApp::FrameSettled() {
    // The frame goes to its placement once the window manager has mapped it:
    // the checks wait until it stands there, its size held still a while.
    if (!frameReady_ && activeAt_ != 0 && Frame() && Frame()->IsPlaced()) {
        // The clock restarts whenever the size differs from the one seen last. With activeAt_ at
        // 1000 and a new size noticed at 1200, activeAt_ becomes 1200 and the frame counts as
        // ready after 1500, not after 1300.
        const wxLongLong now = wxGetLocalTimeMillis();
        if (Frame()->GetSize() != readySize_) {
            readySize_ = Frame()->GetSize();
            activeAt_ = now;
        }
        frameReady_ = now - activeAt_ > 300;
    }
    // Once raised, the flag is not lowered again by later size changes, such as those a step
    // makes. The frame is still asked for each time, since it can be gone by then.
    return frameReady_ && Frame() != nullptr;
}

void QaApp::CloseWhenShown() {
    // Called again and again until the conditions hold. FrameSettled must come before the use of
    // Frame(), because it also makes sure that there is a frame.
    if (closeScheduled_ || !FrameSettled() || !Frame()->IsShownOnScreen()) return;
    orva::chartview::ChartView* view = Frame()->GetChartView();
    // A missing chart window does not hold the run up here: it goes on, and CheckAndClose reports
    // the lack. Waiting for a paint that cannot come would never end.
    if (!captureFile_.empty() && view && view->GetPaintCount() == 0) return;  // not painted yet
    // Set before the steps and checks begin, because they let events run, and an idle event or a
    // timer would otherwise enter here a second time.
    closeScheduled_ = true;
    if (steps_.empty()) {
        CheckAndClose();
        return;
    }
    // The steps run first; the frame is checked and closed after the last.
    script_ = std::make_unique<WindowScript>(*Frame(), *Doc(), steps_, faults_);
    // The checks end with closing the frame, so they are queued instead of called from inside the
    // script. The script's own call has then returned before the windows it works on go away.
    script_->Start([this] { CallAfter(&QaApp::CheckAndClose); });
}

void QaApp::CheckAndClose() {
    // The steps ran before this and the frame may no longer exist; everything below reads from it.
    if (!Frame()) return;
    // The same list that the script was given, so faults of the steps and of the checks are
    // printed together and count alike for the exit code.
    std::vector<std::string>& faults = faults_;
    if (!Frame()->GetControlPanel()) faults.push_back("no control panel pane");
    if (!Frame()->GetChartPane()) faults.push_back("no chart pane");
    if (!Frame()->GetChartView()) faults.push_back("no chart window in the chart pane");
    if (!Frame()->GetAutopilotPane()) faults.push_back("no Autopilot pane");
    if (!Frame()->GetStatusBar()) faults.push_back("no status bar");
    wxMenuBar* menus = Frame()->GetMenuBar();
    if (!menus || menus->FindMenu("File") == wxNOT_FOUND || menus->FindMenu("Help") == wxNOT_FOUND)
        faults.push_back("no File and Help menus");
    // The standard ids are looked up, not the labels, so a renamed command still passes. Without a
    // menu bar each of them is reported as missing.
    for (int id : {wxID_NEW, wxID_OPEN, wxID_SAVE, wxID_SAVEAS, wxID_EXIT, wxID_ABOUT})
        if (!menus || !menus->FindItem(id)) faults.push_back("menu command " + std::to_string(id) + " missing");
    wxWindow* panel = Frame()->GetControlPanel();
    wxWindow* chart = Frame()->GetChartPane();
    wxWindow* autopilot = Frame()->GetAutopilotPane();
    // Positions on the screen are compared, as positions within a parent would not be comparable
    // between panes with different parents. The left edges decide: a panel at 0 and a chart at 300
    // pass, equal edges do not.
    if (panel && chart && chart->GetScreenPosition().x <= panel->GetScreenPosition().x)
        faults.push_back("the chart pane is not to the right of the control panel");
    if (chart && autopilot && autopilot->GetScreenPosition().y <= chart->GetScreenPosition().y)
        faults.push_back("the Autopilot pane is not below the chart pane");
    if (chart && (chart->GetClientSize().x <= 0 || chart->GetClientSize().y <= 0))
        faults.push_back("the chart pane has no area");
    // The window title follows the book's.
    if (Doc() &&
        Frame()->GetTitle() != orva::app::CMainFrame::TitleFor(wxString(Doc()->GetTitle().c_str()), Doc()->IsModified()))
        faults.push_back("the window title \"" + Frame()->GetTitle().utf8_string() + "\" is not the book's");
    // The book is reached through a global as well as through this object, and both must name the
    // same one.
    if (orva::document::GetActiveChartDoc() != Doc()) faults.push_back("the book is not the active document");
    if (orva::chart::GetChartHooks() != Frame()) faults.push_back("the main frame does not serve the charts' requests");
    // The tool check captures the chart without its tools first (they cover bars).
    if (!captureFile_.empty() && !IsEnvSet(kCheckToolsVariable)) CaptureChart(faults);
    // Plain captures and image checks come before the drives, which change the book. The blocks
    // that ask for a capture file use its name for their own output or need the PNG handler that
    // comes with it. The order matters when several variables are set, since each drive meets the
    // book as the one before left it.
    if (!captureFile_.empty() && IsEnvSet(kCheckOverlaysVariable)) CheckOverlays(faults);
    if (!captureFile_.empty() && IsEnvSet(kCheckToolsVariable)) CheckTools(faults);
    if (!captureFile_.empty() && IsEnvSet(kDriveToolPagesVariable)) DriveToolPages(faults);
    if (!captureFile_.empty() && IsEnvSet(kDriveChartVariable)) DriveChart(faults);
    if (!captureFile_.empty() && IsEnvSet(kDrivePanelVariable)) DrivePanel(faults);
    if (!captureFile_.empty() && IsEnvSet(kDriveKeyTabVariable)) DriveKeyTab(faults);
    if (!captureFile_.empty() && IsEnvSet(kDriveDataTabVariable)) DriveDataTab(faults);
    if (!captureFile_.empty() && IsEnvSet(kDriveSpreadsVariable)) DriveSpreadsTab(faults);
    if (!captureFile_.empty() && IsEnvSet(kDrivePrefsVariable)) DrivePrefsTab(faults);
    if (!captureFile_.empty() && IsEnvSet(kDriveLedgerVariable)) DriveLedger(faults);
    if (!captureFile_.empty() && IsEnvSet(kDriveSameDayFillsVariable)) DriveSameDayFills(faults);
    if (!captureFile_.empty() && IsEnvSet(kDriveOptionsVariable)) DriveOptionsTab(faults);
    if (!captureFile_.empty() && IsEnvSet(kDrivePhysicalVariable)) DrivePhysicalSetup(faults);
    // These drives need no capture file and write into the list of faults themselves.
    if (IsEnvSet(kDriveAutopilotVariable)) DriveAutopilot(*Frame(), *Doc(), faults);
    if (IsEnvSet(kDriveNewBookVariable)) DriveNewBookAutopilot(*Frame(), *Doc(), faults);
    if (IsEnvSet(kDriveWidthsVariable)) DriveControlWidths(*Frame(), *Doc(), faults);
    for (const std::string& f : faults) std::fprintf(stderr, "main frame check failed: %s\n", f.c_str());
    // One fault is enough for the exit code 1. The line printed next appears with or without
    // faults, so it says that the frame was there, not that the run passed.
    if (!faults.empty()) SetExitCode(1);
    std::printf("main frame shown: %dx%d, title \"%s\"\n", Frame()->GetSize().x, Frame()->GetSize().y,
                Frame()->GetTitle().utf8_str().data());
    std::fflush(stdout);
    // A book the steps changed is not saved: the question is answered with
    // Cancel, and the frame is then closed without it.
    if (!Frame()->Close(false) && Frame()) Frame()->Close(true);
}

void QaApp::CaptureChart(std::vector<std::string>& faults) {
    orva::chartview::ChartView* view = Frame()->GetChartView();
    if (!view) {
        faults.push_back("no chart window in the chart pane");
        return;
    }
    // A book can be open without a current chart; the null then ends the capture with a fault
    // before the chart is used.
    const orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(Doc()->GetCurrentChart());
    if (!chart) {
        faults.push_back("the book has no current chart to capture");
        return;
    }
    const wxImage image = view->CaptureImage();
    // Read straight after the picture, so that both describe the same painting. The check compares
    // positions from this layout with pixels of the image.
    const orva::chartview::ChartViewGeometry geometry = view->GetGeometry();
    const wxString file = wxString::FromUTF8(captureFile_);
    if (!image.IsOk() || !image.SaveFile(file, wxBITMAP_TYPE_PNG)) {
        faults.push_back("the chart could not be captured to " + captureFile_);
        return;
    }
    std::string error;
    // A layout that cannot be written is a fault of its own but does not stop the capture: the
    // picture is still checked against the layout in memory.
    if (!platform::WriteFileAtomically(captureFile_ + ".layout.txt", orva::chartview::GeometryReport(geometry, chart), &error))
        faults.push_back("the layout could not be written: " + error);
    // The check looks at the image as it was written.
    wxImage written;
    if (!written.LoadFile(file, wxBITMAP_TYPE_PNG)) {
        faults.push_back("the captured image " + captureFile_ + " cannot be read back");
        return;
    }
    const ChartImageCheck check = qa::CheckChartImage(written, geometry, *chart);
    std::printf("chart captured to %s: %s\n", captureFile_.c_str(), check.Summary().c_str());
    if (!check.Passed()) faults.push_back("the captured chart does not show its bars and grid where its layout says");
    if (IsEnvSet(kCheckScreenVariable)) {
        // What the user sees: the window as the screen shows it, painted again.
        const int paints = view->GetPaintCount();
        view->Refresh(false);
        if (!WaitUntil([&] { return view->GetPaintCount() > paints; }, 3000))
            faults.push_back("the chart window was not painted on the screen again");
        const wxImage onScreen = ScreenPicture(*view);
        // The layout is asked for again, since the repaint may have changed it and the one from
        // the first capture would then not fit this picture.
        const ChartImageCheck seen = qa::CheckChartImage(onScreen, view->GetGeometry(), *chart);
        std::printf("chart on the screen: %s\n", seen.Summary().c_str());
        if (!onScreen.IsOk() || !seen.Passed())
            faults.push_back("the chart window on the screen does not show its bars and grid where its layout says");
    }
}

void QaApp::DriveChart(std::vector<std::string>& faults) {
    orva::chartview::ChartView* view = Frame()->GetChartView();
    // Nothing is reported here because CheckAndClose has already listed the missing chart window.
    if (!view) return;
    if (orva::panel::ControlPanel* panel = Frame()->GetControlPanelWindow()) {
        // Comes before the general drive of the chart window. Both reports are printed and their
        // failures collected, but this one is skipped when there is no control panel window.
        const DriveReport charts = qa::DriveZoomThenAnotherChart(*panel, *view);
        for (const std::string& step : charts.steps) std::printf("chart drive ok: %s\n", step.c_str());
        for (const std::string& failure : charts.failures) faults.push_back("chart drive: " + failure);
    }
    const DriveReport report = qa::DriveChartView(*view);
    for (const std::string& step : report.steps) std::printf("chart drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("chart drive: " + failure);
    if (report.Passed()) std::printf("chart drive passed\n");
    // The drive's steps are a test's, not edits to keep: closing asks nothing.
    Doc()->SetModifiedFlag(false);
}

void QaApp::DrivePanel(std::vector<std::string>& faults) {
    orva::panel::ControlPanel* panel = Frame()->GetControlPanelWindow();
    orva::chartview::ChartView* view = Frame()->GetChartView();
    if (!panel || !view) {
        faults.push_back("no control panel or chart window to drive");
        return;
    }
    // The suffix is put behind the full capture name, so "shot.png" gives "shot.png.panel.qvn".
    // The book written by the drive lies next to the picture and cannot replace it.
    const DriveReport report =
        qa::DriveControlPanel(*panel, *Doc(), *view, captureFile_ + ".panel.qvn");
    for (const std::string& step : report.steps) std::printf("panel drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("panel drive: " + failure);
    if (report.Passed()) std::printf("panel drive passed\n");
    // The drive's choices are a test's, not edits to keep: closing asks nothing.
    Doc()->SetModifiedFlag(false);
}

void QaApp::DriveKeyTab(std::vector<std::string>& faults) {
    orva::panel::ControlPanel* panel = Frame()->GetControlPanelWindow();
    if (!panel) {
        faults.push_back("no control panel to drive");
        return;
    }
    const DriveReport report = qa::DriveKeyTab(*panel, *Doc());
    for (const std::string& step : report.steps) std::printf("key tab drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("key tab drive: " + failure);
    if (report.Passed()) std::printf("key tab drive passed\n");
    // As after the other drives, the flag is cleared so that closing brings no question about
    // saving changes a test has made.
    Doc()->SetModifiedFlag(false);
}

void QaApp::DriveDataTab(std::vector<std::string>& faults) {
    orva::panel::ControlPanel* panel = Frame()->GetControlPanelWindow();
    if (!panel) {
        faults.push_back("no control panel to drive");
        return;
    }
    // The value chooses the kind of run: "check" looks at the book alone, any other value that
    // switches the drive on works the tab and exports.
    const char* mode = std::getenv(kDriveDataTabVariable);
    std::filesystem::path exportFile = captureFile_;
    // The extension is replaced here, not added: "shot.png" leads to "shot.csv".
    exportFile.replace_extension(".csv");
    // The variable is tested for null before the text is made from it, since a std::string must
    // not be built from a null pointer.
    const DriveReport report = std::string(mode ? mode : "") == "check"
                                                    ? qa::CheckDataTab(*Doc())
                                                    : qa::DriveDataTab(*panel, *Doc(), exportFile);
    for (const std::string& step : report.steps) std::printf("data tab drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("data tab drive: " + failure);
    if (report.Passed()) std::printf("data tab drive passed\n");
    Doc()->SetModifiedFlag(false);
}

void QaApp::DrivePrefsTab(std::vector<std::string>& faults) {
    orva::panel::ControlPanel* panel = Frame()->GetControlPanelWindow();
    orva::chartview::ChartView* view = Frame()->GetChartView();
    if (!panel || !view) {
        faults.push_back("no control panel or chart window to drive");
        return;
    }
    // The View menu's "Long Term Settings", chosen from the keyboard.
    auto openLongTerm = [this, &faults] {
        // The item is found by its command id, and its label is then read from the menu without
        // mnemonics and accelerator. The keyboard choice therefore follows the label as the menu
        // has it.
        const wxMenuItem* item = Frame()->GetMenuBar()->FindItem(orva::app::MenuIdOf(orva::app::frame_cmd::kLongTermSettings));
        std::string problem = item == nullptr ? "no Long Term Settings item" : "";
        if (item != nullptr) ChooseFromMenuBar(*Frame(), "View", item->GetItemLabelText().utf8_string(), problem);
        // Goes straight into the faults and not into the drive's report, which does not know how
        // the dialog is opened. The run then fails even if the report itself passes.
        if (!problem.empty()) faults.push_back("the long-term settings from the View menu: " + problem);
    };
    const char* modeText = std::getenv(kDrivePrefsVariable);
    // "check" is the later run that reads back what was stored, "overlays" goes through the
    // overlay pages, and any other value that switches the drive on runs the first pass that sets
    // the values.
    const std::string mode = modeText ? modeText : "";
    const DriveReport report =
        mode == "check"      ? qa::CheckPrefsTab(*Doc(), openLongTerm)
        : mode == "overlays" ? qa::DriveOverlayPages(
                                   *panel, *Doc(), *view,
                                   [this](int kind, std::string& problem) {
                                       // Adds the frame to the call, so the drive can ask for a
                                       // page by its overlay's kind without knowing about menus
                                       // and toolbars.
                                       return AskOverlayPage(Frame(), kind, problem);
                                   },
                                   captureFile_)
                             : qa::DrivePrefsTab(*panel, *Doc(), *view, openLongTerm, captureFile_);
    for (const std::string& step : report.steps) std::printf("prefs drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("prefs drive: " + failure);
    if (report.Passed()) std::printf("prefs drive passed\n");
    Doc()->SetModifiedFlag(false);
}

void QaApp::DriveLedger(std::vector<std::string>& faults) {
    orva::panel::ControlPanel* panel = Frame()->GetControlPanelWindow();
    if (!panel) {
        faults.push_back("no control panel to drive");
        return;
    }
    std::filesystem::path reportBase = captureFile_;
    // Replaces the picture's extension: "shot.png" gives "shot.tradelog" as the base for the
    // ledger's reports.
    reportBase.replace_extension(".tradelog");
    // The ledger page is passed as a function, so that the drive asks the frame for it when it
    // needs it and does not rely on a pointer taken before the drive began.
    const DriveReport report =
        qa::DriveLedger(*panel, [this] { return Frame()->GetLedgerPage(); }, *Doc(), reportBase);
    for (const std::string& step : report.steps) std::printf("ledger drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("ledger drive: " + failure);
    if (report.Passed()) std::printf("ledger drive passed\n");
    Doc()->SetModifiedFlag(false);
}

void QaApp::DriveSameDayFills(std::vector<std::string>& faults) {
    // Works from the frame and the book alone, so no panel has to be looked up first.
    const DriveReport report = qa::DriveSameDayFills(*Frame(), *Doc());
    for (const std::string& step : report.steps) std::printf("same-day fills drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("same-day fills drive: " + failure);
    if (report.Passed()) std::printf("same-day fills drive passed\n");
    Doc()->SetModifiedFlag(false);
}

void QaApp::DriveSpreadsTab(std::vector<std::string>& faults) {
    orva::panel::ControlPanel* panel = Frame()->GetControlPanelWindow();
    if (!panel) {
        faults.push_back("no control panel to drive");
        return;
    }
    // The chart window paints the book's current chart; its picture must
    // show that chart's bars and grid where its layout puts them.
    auto paintCheck = [this]() -> std::string {
        // Window and chart are looked up on each call, because the drive may have made another
        // chart current since the last one. An empty answer means that the picture is right, any
        // text is the reason why not.
        orva::chartview::ChartView* view = Frame()->GetChartView();
        const orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(Doc()->GetCurrentChart());
        if (!view || !chart) return "no chart window or no current chart";
        const wxImage image = view->CaptureImage();
        if (!image.IsOk()) return "the chart window could not be captured";
        // The name is the same for each call, so a later picture replaces the earlier one and the
        // last chart checked is the one left to look at.
        const std::string file = captureFile_ + ".spread.png";
        if (!image.SaveFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG)) return "the picture could not be written";
        // Looks at the image in memory, unlike CaptureChart, which reads its file back; the file
        // is written for inspection.
        const ChartImageCheck check =
            qa::CheckChartImage(image, view->GetGeometry(), *chart);
        std::printf("spread chart captured to %s: %s\n", file.c_str(), check.Summary().c_str());
        return check.Passed() ? std::string() : check.Summary();
    };
    const DriveReport report = qa::DriveSpreadsTab(*panel, *Doc(), paintCheck);
    for (const std::string& step : report.steps) std::printf("spreads tab drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("spreads tab drive: " + failure);
    if (report.Passed()) std::printf("spreads tab drive passed\n");
    Doc()->SetModifiedFlag(false);
}

void QaApp::DriveOptionsTab(std::vector<std::string>& faults) {
    orva::panel::ControlPanel* panel = Frame()->GetControlPanelWindow();
    if (!panel) {
        faults.push_back("no control panel to drive");
        return;
    }
    std::filesystem::path exportFile(captureFile_);
    // "shot.png" becomes "shot.options.csv", which keeps it apart from the data tab's "shot.csv"
    // when both drives run.
    exportFile.replace_extension(".options.csv");
    const DriveReport report = qa::DriveOptionsTab(*panel, *Doc(), exportFile);
    for (const std::string& step : report.steps) std::printf("options tab drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("options tab drive: " + failure);
    if (report.Passed()) std::printf("options tab drive passed\n");
    Doc()->SetModifiedFlag(false);
}

void QaApp::DrivePhysicalSetup(std::vector<std::string>& faults) {
    // What the toolkit logs from here on goes to the output, never into a box
    // that would wait for a user this run does not have.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    std::string problem;
    // The report stays open to changes, because the menu's state and two further drives are added
    // to it below before it is printed and judged.
    DriveReport report = qa::DrivePhysicalSetup(*Doc(), [this, &problem] {
        ChooseCommandFromMenuBar(*Frame(), orva::app::MenuIdOf(orva::app::frame_cmd::kPhysicalCommodities), problem);
    });
    if (!problem.empty()) report.failures.push_back("View > Enable Physical Commodities: " + problem);
    // With hedging on, the View menu offers the setup after "Enable Physical Commodities".
    wxMenuBar* menus = Frame()->GetMenuBar();
    const int view = menus ? menus->FindMenu("View") : wxNOT_FOUND;
    wxMenu* viewMenu = view != wxNOT_FOUND ? menus->GetMenu(static_cast<std::size_t>(view)) : nullptr;
    // The positions count every entry of the menu, separators too, and -1 means not found. With
    // the switch at 7 the setup must be at 8; a separator between them would put it at 9 and fail
    // the test.
    int enablePos = -1, setupPos = -1, pos = 0;
    if (viewMenu)
        for (const wxMenuItem* item : viewMenu->GetMenuItems()) {
            if (item->GetId() == orva::app::MenuIdOf(orva::app::frame_cmd::kPhysicalCommodities)) enablePos = pos;
            // Id and label must both fit, so an entry with the right command under another name is
            // treated as missing.
            if (item->GetId() == orva::app::MenuIdOf(orva::app::frame_cmd::kPhysicalSetup) && item->GetItemLabelText() == "Physical Commodities Setup")
                setupPos = pos;
            ++pos;
        }
    // Hedging must be on by now, as the drive above was to switch it on. If it is off, the else
    // branch reports a failure whatever the menu shows.
    if (Doc()->IsHedgingEnabled() && enablePos >= 0 && setupPos == enablePos + 1)
        report.steps.push_back("the View menu offers Physical Commodities Setup after Enable Physical Commodities");
    else
        report.failures.push_back("the View menu has no Physical Commodities Setup after its switch");
    // Both add their steps and failures to the same report, so one failure in either keeps the
    // "passed" line from being printed.
    qa::DriveCashTransaction(*Frame(), *Doc(), report);
    qa::DriveStrategyCalculatorUnits(*Frame(), *Doc(), report);
    for (const std::string& step : report.steps) std::printf("physical setup drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("physical setup drive: " + failure);
    if (report.Passed()) std::printf("physical setup drive passed\n");
    Doc()->SetModifiedFlag(false);
}

void QaApp::CheckOverlays(std::vector<std::string>& faults) {
    constexpr int kBollingerCommand = 33919;
    orva::chartview::ChartView* view = Frame()->GetChartView();
    orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(Doc()->GetCurrentChart());
    if (!view || !chart) return;
    // The Bollinger Bands command of the frame, clicked on its toolbar button,
    // reaches the chart window through the book.
    const int buttonId = orva::app::MenuIdOf(kBollingerCommand);
    // The Overlays bar starts hidden: shown first, with the View menu's command for it.
    constexpr int kOverlaysBarCommand = 33932;
    if (std::string problem; !Frame()->Shell().IsBarShown(orva::app::bar_id::kOverlays) &&
                             !ChooseCommandFromMenuBar(*Frame(), orva::app::MenuIdOf(kOverlaysBarCommand), problem))
        faults.push_back("View > Overlay Buttons: " + problem);
    wxAuiToolBar* bar = nullptr;
    // A bar that was just shown needs events to be laid out before its button can be found. The
    // search is therefore repeated for up to three seconds, and bar keeps the last result.
    WaitUntil([&] { return (bar = ToolbarWith(*Frame(), buttonId)) != nullptr; }, 3000);
    if (bar == nullptr) faults.push_back("no toolbar shows the Bollinger Bands button");
    // Two clicks test both directions and, when both work, leave the overlay as it was: off, on,
    // off. Without a bar the loop is skipped and the fault above stands for it.
    for (int round = 0; bar != nullptr && round < 2; ++round) {
        const bool before = chart->prefsBollinger.SHOW_BOLL;
        // The rectangle is read anew in each round, because the bar may have been laid out again
        // after the first click.
        const wxRect button = bar->GetToolRect(buttonId);
        WindowInput input(*bar);
        input.Click(wxPoint(button.x + button.width / 2, button.y + button.height / 2));
        for (const std::string& problem : input.Problems()) faults.push_back("overlay button: " + problem);
        // Compared with the state before this click and not with a fixed value, so the test holds
        // whether the overlay began on or off.
        if (!WaitUntil([&] { return chart->prefsBollinger.SHOW_BOLL != before; }, 3000))
            faults.push_back("the Bollinger Bands button did not switch the overlay");
        else
            std::printf("overlay command switched Bollinger Bands %s\n", before ? "off" : "on");
    }
    // Every overlay that has lines on the sample book's opening chart must draw.
    std::vector<int> mustDraw;
    for (const CheckedOverlay& o : qa::CheckedOverlays())
        if (o.switchId != 136) mustDraw.push_back(o.switchId);  // years of history needed
    // Takes the list of overlays that must leave lines on the chart and the name for its picture,
    // again with a suffix behind the full capture name.
    const OverlayImageCheck check =
        qa::CheckOverlaysOnWindow(*view, *chart, mustDraw, captureFile_ + ".overlays.png");
    std::printf("overlays found:\n%s\n", check.Summary().c_str());
    for (const std::string& p : check.problems) faults.push_back("overlay check: " + p);
    if (check.Passed()) std::printf("overlay check passed\n");
    Doc()->SetModifiedFlag(false);
}

void QaApp::CheckTools(std::vector<std::string>& faults) {
    orva::chartview::ChartView* view = Frame()->GetChartView();
    orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(Doc()->GetCurrentChart());
    if (!view || !chart) {
        faults.push_back("no chart window or no current chart for the tool check");
        return;
    }
    // The bars and the grid where the layout says, with the tools set aside.
    std::vector<std::unique_ptr<orva::tools::Tool>> tools = std::move(chart->tools);
    // A vector that was moved from is valid but its contents are not specified, so it is emptied
    // explicitly before the chart is painted without tools.
    chart->tools.clear();
    CaptureChart(faults);
    // Put back before the tools are checked, and reached even when the capture gave up early,
    // since that returns with a fault. Moving the vector moves the owning pointers and not the
    // tools, so their addresses stay the same.
    chart->tools = std::move(tools);
    const ToolImageCheck check = qa::CheckToolsOnWindow(*view, *chart);
    std::printf("tools found:\n%s\n", check.Summary().c_str());
    for (const std::string& p : check.problems) faults.push_back("tool check: " + p);
    if (check.Passed()) std::printf("tool check passed\n");
    Doc()->SetModifiedFlag(false);
}

void QaApp::DriveToolPages(std::vector<std::string>& faults) {
    orva::panel::ControlPanel* panel = Frame()->GetControlPanelWindow();
    orva::chartview::ChartView* view = Frame()->GetChartView();
    if (!panel || !view) {
        faults.push_back("no control panel or chart window for the tool pages");
        return;
    }
    // One text for all button clicks of the drive. It is looked at after the drive has ended and
    // then counts as a failure of the report, so that "passed" is not printed for tools that could
    // not be picked.
    std::string problem;
    DriveReport report = qa::DriveToolPages(*panel, *Doc(), *view, [this, &problem](int command) {
        ClickToolbarButton(*Frame(), command, problem);
    });
    if (!problem.empty()) report.failures.push_back("the tool's button: " + problem);
    for (const std::string& step : report.steps) std::printf("tool pages drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("tool pages drive: " + failure);
    if (report.Passed()) std::printf("tool pages drive passed\n");
    Doc()->SetModifiedFlag(false);
}

}  // namespace orva::qa
