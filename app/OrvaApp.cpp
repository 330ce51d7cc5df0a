#include "app/OrvaApp.h"

#include <wx/filedlg.h>
#include <wx/menu.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <locale>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "platform/Log.h"
#include "platform/Prompt.h"
#include "platform/UiHost.h"

wxIMPLEMENT_APP(orva::app::COrvaApp);

namespace orva::app {

namespace {

bool IsEnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::strcmp(v, "0") != 0;
}

}  // namespace

bool COrvaApp::OnInit() {
    // Numbers are read and written the same way whatever the user's locale:
    // the toolkit has set the process locale from the environment, so the
    // numeric part goes back to "C".
    std::setlocale(LC_NUMERIC, "C");
    std::locale::global(std::locale::classic());

    SetAppName("QVN5");
    SetAppDisplayName(CMainFrame::kAppTitle);

    platform::SetPrompter(&prompter_);
    platform::SetUiHost(&uiHost_);

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i].utf8_string());

    // Start-up without windows: command line, settings store, data folder and
    // log, maintenance switches, symbol database, autosave slot, the book to open.
    StartupServices services = StartupServices::Defaults();
    services.chooseRecoveryPath = [](const std::filesystem::path& folder) -> std::optional<std::filesystem::path> {
        wxFileDialog dialog(nullptr, "Save Recovered Book As", folder.empty() ? wxString() : wxString::FromUTF8(folder.string()),
                            wxString(), "All files (*.*)|*", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        return std::filesystem::path(dialog.GetPath().utf8_string());
    };
    startup_ = std::make_unique<StartupSequence>(std::move(services));
    const StartupResult started = startup_->Run(arguments);
    // Run() sets the classic locale for the standard library; the C library's
    // number formatting stays "C" too.
    std::setlocale(LC_NUMERIC, "C");
    if (started.action == StartupAction::Exit) {
        exitWithoutWindow_ = true;
        exitCode_ = started.exitCode;
        return true;  // OnRun ends at once with the exit code
    }
    // Opening the chosen book (started.bookPath) joins here with the book document.

    closeWhenShown_ = IsEnvSet(kCloseWhenShownVariable);
    if (closeWhenShown_) {
        // Nobody is there to answer an assertion dialog: report and fail at once.
        wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                              const wxString& msg) {
            std::fprintf(stderr, "assertion failed at %s:%d in %s: %s %s\n", file.utf8_str().data(), line,
                         func.utf8_str().data(), cond.utf8_str().data(), msg.utf8_str().data());
            std::_Exit(2);
        });
    }

    frame_ = new CMainFrame();
    uiHost_.SetMainWindow(frame_);
    SetTopWindow(frame_);
    frame_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == frame_) {
            uiHost_.SetMainWindow(nullptr);
            frame_ = nullptr;
        }
        e.Skip();
    });
    frame_->Show(true);
    if (closeWhenShown_) Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        CloseWhenShown();
        e.Skip();
    });
    return true;
}

// Checks that the main frame is on screen with its layout, reports it on the
// standard output, and closes the frame through the normal close path.
void COrvaApp::CloseWhenShown() {
    if (closeScheduled_ || !frame_ || !frame_->IsShownOnScreen()) return;
    closeScheduled_ = true;
    std::vector<std::string> faults;
    if (!frame_->GetControlPanel()) faults.push_back("no control panel pane");
    if (!frame_->GetChartPane()) faults.push_back("no chart pane");
    if (!frame_->GetAutopilotPane()) faults.push_back("no Autopilot pane");
    if (!frame_->GetStatusBar()) faults.push_back("no status bar");
    wxMenuBar* menus = frame_->GetMenuBar();
    if (!menus || menus->FindMenu("File") == wxNOT_FOUND || menus->FindMenu("Help") == wxNOT_FOUND)
        faults.push_back("no File and Help menus");
    for (int id : {wxID_OPEN, wxID_SAVE, wxID_SAVEAS, wxID_EXIT, wxID_ABOUT})
        if (!menus || !menus->FindItem(id)) faults.push_back("menu command " + std::to_string(id) + " missing");
    wxWindow* panel = frame_->GetControlPanel();
    wxWindow* chart = frame_->GetChartPane();
    wxWindow* autopilot = frame_->GetAutopilotPane();
    if (panel && chart && chart->GetScreenPosition().x <= panel->GetScreenPosition().x)
        faults.push_back("the chart pane is not to the right of the control panel");
    if (chart && autopilot && autopilot->GetScreenPosition().y <= chart->GetScreenPosition().y)
        faults.push_back("the Autopilot pane is not below the chart pane");
    if (chart && (chart->GetClientSize().x <= 0 || chart->GetClientSize().y <= 0))
        faults.push_back("the chart pane has no area");
    for (const std::string& f : faults) std::fprintf(stderr, "main frame check failed: %s\n", f.c_str());
    if (!faults.empty()) exitCode_ = 1;
    std::printf("main frame shown: %dx%d\n", frame_->GetSize().x, frame_->GetSize().y);
    std::fflush(stdout);
    frame_->Close(false);
}

int COrvaApp::OnRun() {
    if (exitWithoutWindow_) return exitCode_;
    const int code = wxApp::OnRun();
    return code != 0 ? code : exitCode_;
}

int COrvaApp::OnExit() {
    // Restores the log, frees the autosave slot, restarts after an update.
    if (startup_) startup_->Shutdown();
    platform::SetUiHost(nullptr);
    platform::SetPrompter(nullptr);
    return wxApp::OnExit();
}

}  // namespace orva::app
