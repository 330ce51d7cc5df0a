#include "app/OrvaApp.h"
#include "app/MarkerDrive.h"
#include "app/AutopilotDrive.h"

#include <wx/progdlg.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/log.h>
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

#include "app/FrameCommands.h"
#include "app/ModuleVersion.h"
#include "app/ServiceUpdateChecker.h"
#include "platform/wx/WxPicture.h"
#include "tools/ToolStamp.h"
#include "app/VersionInfo.h"
#include "app/FrameShell.h"
#include "app/MainFrame.h"
#include "app/SplashWindow.h"
#include "app/TradingDialogsDrive.h"
#include "app/NoChartPicture.h"
#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"
#include "chartview/ChartViewGeometry.h"
#include "chartview/wx/ChartImageCheck.h"
#include "chartview/wx/ChartViewDrive.h"
#include "chartview/wx/OverlayImageCheck.h"
#include "chartview/wx/ToolImageCheck.h"
#include "chartview/wx/ChartView.h"
#include "document/ActiveDocument.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "document/OrvaDocTemplate.h"
#include "panel/wx/ControlPanel.h"
#include "panel/wx/ControlPanelDrive.h"
#include "panel/wx/DataPageDrive.h"
#include "panel/wx/LedgerPageDrive.h"
#include "panel/wx/KeyPageDrive.h"
#include "panel/wx/OptionsPageDrive.h"
#include "tradingui/PhysicalSetupDrive.h"
#include "app/ShellDialogs.h"
#include "panel/wx/SpreadsPageDrive.h"
#include "marketdata/VSymbolDatabase.h"
#include "prefs/wx/PrefsDrive.h"
#include "prefs/wx/ToolPagesDrive.h"
#include "chartview/wx/TextOptionsDialog.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/Prompt.h"
#include "platform/UiHost.h"
#include "trading/OrvaAccount.h"
#include "tradingui/DiscontinuedContractsDialog.h"

wxIMPLEMENT_APP(orva::app::COrvaApp);

// The program's version block, read back from the executable by the About
// box and the problem report.
ORVA_VERSION_BLOCK(kProgramVersionBlock,
                   "FileVersion=" ORVA_PROGRAM_VERSION "\n"
                   "ProductVersion=" ORVA_PROGRAM_VERSION "\n"
                   "\\StringFileInfo\\040904b0\\CompanyName=Velmor Software\n"
                   "\\StringFileInfo\\040904b0\\ProductName=Quorvane Commodities & Futures\n");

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
    // Stamps show the user's pictures (PNG, BMP, GIF, JPEG) from the flags folder.
    orva::tools::ToolStamp::SetPictureLoader([](const std::filesystem::path& path, platform::RgbaImage& image) {
        return platform::LoadPictureFile(path, image, orva::tools::ToolStamp::kMaxPictureSide);
    });
    // Text tools edit themselves in their options dialog; tools choose colours in the colour dialog.
    orva::chartview::InstallToolDialogs();

    SetAppName("QVN5");
    SetAppDisplayName(CMainFrame::kAppTitle);

    // A run without a user (the tests of the real program) answers its own
    // questions and file dialogs and writes them to the standard output.
    if (const char* capture = std::getenv(kCaptureFileVariable); capture && *capture) captureFile_ = capture;
    const char* stepsText = std::getenv(kWindowStepsVariable);
    closeWhenShown_ = IsEnvSet(kCloseWhenShownVariable) || !captureFile_.empty() || (stepsText && *stepsText);
    if (stepsText && *stepsText) {
        std::string error;
        if (auto steps = ParseWindowSteps(stepsText, error)) {
            steps_ = std::move(*steps);
        } else {
            std::fprintf(stderr, "%s: %s\n", kWindowStepsVariable, error.c_str());
            exitWithoutWindow_ = true;
            exitCode_ = 2;
            return true;
        }
    }
    if (const char* answers = std::getenv(kAnswersVariable); answers && *answers)
        unattendedPrompter_.SetAnswers(answers);
    if (closeWhenShown_)
        platform::SetPrompter(&unattendedPrompter_);
    else
        platform::SetPrompter(&prompter_);
    platform::SetUiHost(&uiHost_);
    orva::trading::SetAccountDialogs(&accountDialogs_);
    orderWhenShown_ = IsEnvSet(kOrderWhenShownVariable);
    if (IsEnvSet(kDriveOptionsVariable)) orva::trading::SetAccountDialogs(&unattendedAccountDialogs_);
    // The trading dialogs are driven as they open; their messages are answered and reported.
    if (orderWhenShown_) platform::SetPrompter(&unattendedPrompter_);

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i].utf8_string());

    // Start-up without windows: command line, settings store, data folder and
    // log, maintenance switches, symbol database, autosave slot, the book to open.
    StartupServices services = StartupServices::Defaults();
    services.chooseRecoveryPath = [this](const std::filesystem::path& folder) -> std::optional<std::filesystem::path> {
        if (const char* chosen = std::getenv(kRecoveryPathVariable)) {
            if (!*chosen || std::strcmp(chosen, "cancel") == 0) return std::nullopt;
            return std::filesystem::path(chosen);
        }
        if (closeWhenShown_) {
            orva::document::FileDialogRequest request;
            request.open = false;
            request.title = L"Save Recovered Book As";
            request.initialFolder = folder;
            return unattendedFileDialogs_.Run(request);
        }
        // The book file type's filter; a name without extension gets ".qvn" (WithBookExtension).
        wxFileDialog dialog(nullptr, "Save Recovered Book As", folder.empty() ? wxString() : wxString::FromUTF8(folder.string()),
                            wxString(), wxString::FromUTF8(kRecoverFileFilter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        return std::filesystem::path(dialog.GetPath().utf8_string());
    };
    // The weekly update check asks the data service that the user set (none: no check).
    services.makeUpdateChecker = [this]() -> std::unique_ptr<UpdateChecker> {
        auto checker =
            ServiceUpdateChecker::ForSetService(kProgramVersion, platform::ExecutablePath(), startup_->DataFolder());
        if (!checker) return nullptr;
        // The new program's download in a window with its progress and Cancel.
        auto window = std::make_shared<std::unique_ptr<wxProgressDialog>>();
        checker->SetDownloadProgress([window](std::uint64_t received, std::uint64_t total) {
            if (!*window)
                *window = std::make_unique<wxProgressDialog>("Program Update", "Downloading the new program...", 1000,
                                                             nullptr, wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE);
            const int value = total > 0 ? static_cast<int>(std::min<std::uint64_t>(999, received * 1000 / total)) : 0;
            return total > 0 ? (*window)->Update(value) : (*window)->Pulse();
        });
        return checker;
    };
    services.accountKey = [] { return orva::dataservice::SessionAccountKey(); };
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
    // Sounds by name: the user's own in the data folder first, then the
    // program's installed ones.
    soundPlayer_ = std::make_unique<platform::WavePlayer>(
        std::vector<std::filesystem::path>{startup_->DataFolder(), platform::InstalledSoundFolder(platform::ExecutablePath())},
        platform::MakeSoundOutput());
    platform::SetSoundPlayer(soundPlayer_.get());
    if (!captureFile_.empty() && !wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (closeWhenShown_) {
        // Nobody is there to answer an assertion dialog: report and fail at once.
        wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                              const wxString& msg) {
            std::fprintf(stderr, "assertion failed at %s:%d in %s: %s %s\n", file.utf8_str().data(), line,
                         func.utf8_str().data(), cond.utf8_str().data(), msg.utf8_str().data());
            std::_Exit(2);
        });
    }

    // The splash window shows while the main frame is built, unless "nologo" asks not to.
    if (!startup_->Options().noLogo) ShowSplash();

    // A book without charts shows the program's name and what to do next.
    orva::chartview::SetNoChartPicture(MakeNoChartPicture());

    // The book document with its template, registered with the document
    // manager whose file prompt starts in the last folder chosen.
    doc_ = std::make_unique<orva::document::COrvaDoc>();
    startup_->ConnectDocument(*doc_);
    docTemplate_ = std::make_unique<orva::document::OrvaDocTemplate>(*doc_);
    if (closeWhenShown_)
        docManager_.SetFileDialogRunner(&unattendedFileDialogs_);
    else
        docManager_.SetFileDialogRunner(&fileDialogs_);
    // Before any folder was chosen, the file dialogs start in the data folder.
    docManager_.SetDefaultFolder(startup_->DataFolder());
    // The account's fill sound is played from the data folder.
    orva::trading::OrvaAccount::SetSoundFolder(startup_->DataFolder());
    docManager_.AddDocTemplate(orva::document::BookFileType());

    frame_ = new CMainFrame(*doc_, *docTemplate_, docManager_);
    accountDialogs_.SetParent(frame_);
    accountDialogs_.SetHedgerQuestion([this] { orva::app::RunHedgerOrSpeculator(frame_); });
    frame_->SetLastBookResetRequest([this] {
        const bool reset = startup_->ReopenedLastBook();
        startup_->ClearReopenedLastBook();
        return reset;
    });
    frame_->SetHideFilledOrdersHandler([this](int value) { startup_->SetHideFilledOrders(value); });
    // A download is refused while another instance holds the data folder.
    frame_->Shell().SetInstanceProbe([this] { return startup_->IsAnotherInstanceRunning(); });
    frame_->Shell().SetUnattended(closeWhenShown_);
    uiHost_.SetMainWindow(frame_);
    SetTopWindow(frame_);
    frame_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == frame_) {
            uiHost_.SetMainWindow(nullptr);
            accountDialogs_.SetParent(nullptr);
            frame_ = nullptr;
        }
        e.Skip();
    });
    OpenStartBook(started);
    doc_->SetHedgingEnabled(started.hedgingEnabled);
    int autosaveSeconds = CMainFrame::kAutosaveSeconds;
    if (const char* seconds = std::getenv(kAutosaveSecondsVariable); seconds && std::atoi(seconds) > 0)
        autosaveSeconds = std::atoi(seconds);
    frame_->StartAutosaveTimer(autosaveSeconds * 1000);
    frame_->ShowWithPlacement();
    const int splashSteps = CloseSplash();
    // The book's first activation opens the Quick Start window unless the
    // user turned it off. Runs that check the program and close by
    // themselves leave it to their own steps, so that it covers no window
    // they look at.
    if (!closeWhenShown_) doc_->OnFrameActivated();
    // Then the offer to delete the discontinued contracts the database still holds.
    if (!closeWhenShown_) OfferToDeleteDiscontinued();
    else if (IsEnvSet(kDriveDiscontinuedVariable)) DriveDiscontinuedQuestion();
    if (closeWhenShown_ && splashSteps > 0) {
        std::printf("splash closed after %d steps\n", splashSteps);
        std::fflush(stdout);
    }
    editWhenShown_ = IsEnvSet(kEditWhenShownVariable);
    if (editWhenShown_) Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        if (editWhenShown_ && frame_ && frame_->IsShownOnScreen() && doc_->GetCurrentChart()) {
            editWhenShown_ = false;
            doc_->StepCurrentBar(-1);
            std::printf("book edited: current bar %d\n", doc_->GetCurrentChart()->GetCurrentBar());
            std::fflush(stdout);
        }
        e.Skip();
    });
    if (orderWhenShown_) Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        if (orderWhenShown_ && frame_ && frame_->IsShownOnScreen() && frame_->GetChartView() &&
            doc_->GetCurrentChart() && doc_->GetCurrentChart()->GetOrvaChart()) {
            orderWhenShown_ = false;
            PlaceOrderWhenShown();
        }
        e.Skip();
    });
    if (const char* go = std::getenv(kMarkerDriveVariable); go != nullptr && *go != '\0') {
        markerDrive_ = std::make_unique<MarkerDrive>(*frame_, *doc_, go);
        Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
            if (markerDrive_ && frame_ && frame_->IsShownOnScreen() && frame_->GetChartView() &&
                doc_->GetCurrentChart() && doc_->GetCurrentChart()->GetOrvaChart()) {
                if (markerDrive_->Step()) e.RequestMore();
            }
            e.Skip();
        });
    }
    if (closeWhenShown_) Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        CloseWhenShown();
        // While a capture waits for the chart window's first paint, idle
        // events keep coming.
        if (!closeScheduled_ && !captureFile_.empty()) e.RequestMore();
        e.Skip();
    });
    return true;
}

void COrvaApp::PlaceOrderWhenShown() {
    DriveFuturesOrderDialog(*frame_, *doc_);
    DriveAccountDialogs(*frame_, *doc_);
    DriveSpreadOrderDialogs(*frame_, *doc_);
    std::printf("trading dialogs drive done\n");
    std::fflush(stdout);
}

bool COrvaApp::OfferToDeleteDiscontinued(const std::function<int(orva::tradingui::DiscontinuedContractsDialog&)>& run) {
    return orva::tradingui::OfferToDeleteDiscontinued(
        frame_, orva::marketdata::TheSymbolDatabase(),
        [this] {
            if (doc_) doc_->UpdateAllViews(orva::document::hint::kDataReloaded);
            // The user then chooses the commodities to keep.
            if (frame_) frame_->Shell().ChooseCommodities();
        },
        run);
}

void COrvaApp::DriveDiscontinuedQuestion() {
    const orva::marketdata::VSymbolDatabase& database = orva::marketdata::TheSymbolDatabase();
    std::printf("discontinued contracts held: %d\n", database.HasDiscontinuedSymbols() ? 1 : 0);
    std::fflush(stdout);
    const bool asked = OfferToDeleteDiscontinued([](orva::tradingui::DiscontinuedContractsDialog& dialog) {
        dialog.CallAfter([&dialog] {
            std::printf("discontinued question \"%s\" shown: %d\n", dialog.GetTitle().utf8_string().c_str(),
                        dialog.IsShown() ? 1 : 0);
            std::fflush(stdout);
            dialog.EndModal(wxID_OK);
        });
        return dialog.ShowModal();
    });
    std::printf("discontinued question asked: %d; discontinued contracts held after it: %d\n", asked ? 1 : 0,
                database.HasDiscontinuedSymbols() ? 1 : 0);
    std::fflush(stdout);
}

void COrvaApp::OpenStartBook(const StartupResult& started) {
    if (started.action == StartupAction::OpenRecoveredUntitled) {
        if (docTemplate_->OpenRecoveredAutosave(started.bookPath)) return;
        platform::LogLine() << "The auto recovery file " << started.bookPath.string() << " could not be opened";
        return;  // the template has made a new book
    }
    if (started.action == StartupAction::OpenBook && !started.bookPath.empty()) {
        std::error_code ec;
        std::filesystem::path path = std::filesystem::absolute(started.bookPath, ec);
        if (ec) path = started.bookPath;
        if (docTemplate_->OpenDocumentFile(path)) return;
        // The reader has told the user why; the program goes on with a new book.
        platform::LogLine() << "The book " << path.string() << " could not be opened: a new book is created";
    }
    docTemplate_->OpenDocumentFile({});
}

// Checks that the main frame is on screen with its layout, reports it on the
// standard output, and closes the frame through the normal close path.
void COrvaApp::CloseWhenShown() {
    if (closeScheduled_ || !frame_ || !frame_->IsShownOnScreen()) return;
    orva::chartview::ChartView* view = frame_->GetChartView();
    if (!captureFile_.empty() && view && view->GetPaintCount() == 0) return;  // not painted yet
    closeScheduled_ = true;
    if (steps_.empty()) {
        CheckAndClose();
        return;
    }
    // The steps run first; the frame is checked and closed after the last.
    script_ = std::make_unique<WindowScript>(*frame_, *doc_, steps_, faults_);
    script_->Start([this] { CallAfter(&COrvaApp::CheckAndClose); });
}

void COrvaApp::CheckAndClose() {
    if (!frame_) return;
    std::vector<std::string>& faults = faults_;
    if (!frame_->GetControlPanel()) faults.push_back("no control panel pane");
    if (!frame_->GetChartPane()) faults.push_back("no chart pane");
    if (!frame_->GetChartView()) faults.push_back("no chart window in the chart pane");
    if (!frame_->GetAutopilotPane()) faults.push_back("no Autopilot pane");
    if (!frame_->GetStatusBar()) faults.push_back("no status bar");
    wxMenuBar* menus = frame_->GetMenuBar();
    if (!menus || menus->FindMenu("File") == wxNOT_FOUND || menus->FindMenu("Help") == wxNOT_FOUND)
        faults.push_back("no File and Help menus");
    for (int id : {wxID_NEW, wxID_OPEN, wxID_SAVE, wxID_SAVEAS, wxID_EXIT, wxID_ABOUT})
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
    // The window title follows the book's.
    if (doc_ && frame_->GetTitle() != CMainFrame::TitleFor(wxString(doc_->GetTitle().c_str()), doc_->IsModified()))
        faults.push_back("the window title \"" + frame_->GetTitle().utf8_string() + "\" is not the book's");
    if (orva::document::GetActiveChartDoc() != doc_.get()) faults.push_back("the book is not the active document");
    if (orva::chart::GetChartHooks() != frame_) faults.push_back("the main frame does not serve the charts' requests");
    // The tool check captures the chart without its tools first (they cover bars).
    if (!captureFile_.empty() && !IsEnvSet(kCheckToolsVariable)) CaptureChart(faults);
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
    if (!captureFile_.empty() && IsEnvSet(kDriveOptionsVariable)) DriveOptionsTab(faults);
    if (!captureFile_.empty() && IsEnvSet(kDrivePhysicalVariable)) DrivePhysicalSetup(faults);
    if (IsEnvSet(kDriveAutopilotVariable)) DriveAutopilot(*frame_, *doc_, faults);
    for (const std::string& f : faults) std::fprintf(stderr, "main frame check failed: %s\n", f.c_str());
    if (!faults.empty()) exitCode_ = 1;
    std::printf("main frame shown: %dx%d, title \"%s\"\n", frame_->GetSize().x, frame_->GetSize().y,
                frame_->GetTitle().utf8_str().data());
    std::fflush(stdout);
    // A book the steps changed is not saved: the question is answered with
    // Cancel, and the frame is then closed without it.
    if (!frame_->Close(false) && frame_) frame_->Close(true);
}

void COrvaApp::CaptureChart(std::vector<std::string>& faults) {
    orva::chartview::ChartView* view = frame_->GetChartView();
    if (!view) {
        faults.push_back("no chart window in the chart pane");
        return;
    }
    const orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc_->GetCurrentChart());
    if (!chart) {
        faults.push_back("the book has no current chart to capture");
        return;
    }
    const wxImage image = view->CaptureImage();
    const orva::chartview::ChartViewGeometry geometry = view->GetGeometry();
    const wxString file = wxString::FromUTF8(captureFile_);
    if (!image.IsOk() || !image.SaveFile(file, wxBITMAP_TYPE_PNG)) {
        faults.push_back("the chart could not be captured to " + captureFile_);
        return;
    }
    std::string error;
    if (!platform::WriteFileAtomically(captureFile_ + ".layout.txt", orva::chartview::GeometryReport(geometry, chart), &error))
        faults.push_back("the layout could not be written: " + error);
    // The check looks at the image as it was written.
    wxImage written;
    if (!written.LoadFile(file, wxBITMAP_TYPE_PNG)) {
        faults.push_back("the captured image " + captureFile_ + " cannot be read back");
        return;
    }
    const orva::chartview::ChartImageCheck check = orva::chartview::CheckChartImage(written, geometry, *chart);
    std::printf("chart captured to %s: %s\n", captureFile_.c_str(), check.Summary().c_str());
    if (!check.Passed()) faults.push_back("the captured chart does not show its bars and grid where its layout says");
}

void COrvaApp::DriveChart(std::vector<std::string>& faults) {
    orva::chartview::ChartView* view = frame_->GetChartView();
    if (!view) return;
    const orva::chartview::DriveReport report = orva::chartview::DriveChartView(*view);
    for (const std::string& step : report.steps) std::printf("chart drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("chart drive: " + failure);
    if (report.Passed()) std::printf("chart drive passed\n");
    // The drive's steps are a test's, not edits to keep: closing asks nothing.
    doc_->SetModifiedFlag(false);
}

void COrvaApp::DrivePanel(std::vector<std::string>& faults) {
    orva::panel::ControlPanel* panel = frame_->GetControlPanelWindow();
    orva::chartview::ChartView* view = frame_->GetChartView();
    if (!panel || !view) {
        faults.push_back("no control panel or chart window to drive");
        return;
    }
    const orva::chartview::DriveReport report =
        orva::panel::DriveControlPanel(*panel, *doc_, *view, captureFile_ + ".panel.qvn");
    for (const std::string& step : report.steps) std::printf("panel drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("panel drive: " + failure);
    if (report.Passed()) std::printf("panel drive passed\n");
    // The drive's choices are a test's, not edits to keep: closing asks nothing.
    doc_->SetModifiedFlag(false);
}

void COrvaApp::DriveKeyTab(std::vector<std::string>& faults) {
    orva::panel::ControlPanel* panel = frame_->GetControlPanelWindow();
    if (!panel) {
        faults.push_back("no control panel to drive");
        return;
    }
    const orva::chartview::DriveReport report = orva::panel::DriveKeyTab(*panel, *doc_);
    for (const std::string& step : report.steps) std::printf("key tab drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("key tab drive: " + failure);
    if (report.Passed()) std::printf("key tab drive passed\n");
    doc_->SetModifiedFlag(false);
}

void COrvaApp::DriveDataTab(std::vector<std::string>& faults) {
    orva::panel::ControlPanel* panel = frame_->GetControlPanelWindow();
    if (!panel) {
        faults.push_back("no control panel to drive");
        return;
    }
    const char* mode = std::getenv(kDriveDataTabVariable);
    std::filesystem::path exportFile = captureFile_;
    exportFile.replace_extension(".csv");
    const orva::chartview::DriveReport report = std::string(mode ? mode : "") == "check"
                                                    ? orva::panel::CheckDataTab(*doc_)
                                                    : orva::panel::DriveDataTab(*panel, *doc_, exportFile);
    for (const std::string& step : report.steps) std::printf("data tab drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("data tab drive: " + failure);
    if (report.Passed()) std::printf("data tab drive passed\n");
    doc_->SetModifiedFlag(false);
}

void COrvaApp::DrivePrefsTab(std::vector<std::string>& faults) {
    orva::panel::ControlPanel* panel = frame_->GetControlPanelWindow();
    orva::chartview::ChartView* view = frame_->GetChartView();
    if (!panel || !view) {
        faults.push_back("no control panel or chart window to drive");
        return;
    }
    // The View menu's "Long Term Settings", as the menu sends it.
    auto openLongTerm = [this] {
        wxCommandEvent command(wxEVT_MENU, orva::app::MenuIdOf(32945));
        frame_->GetEventHandler()->ProcessEvent(command);
    };
    const char* modeText = std::getenv(kDrivePrefsVariable);
    const std::string mode = modeText ? modeText : "";
    const orva::chartview::DriveReport report =
        mode == "check"      ? orva::prefs::CheckPrefsTab(*doc_, openLongTerm)
        : mode == "overlays" ? orva::prefs::DriveOverlayPages(*panel, *doc_, *view, captureFile_)
                             : orva::prefs::DrivePrefsTab(*panel, *doc_, *view, openLongTerm, captureFile_);
    for (const std::string& step : report.steps) std::printf("prefs drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("prefs drive: " + failure);
    if (report.Passed()) std::printf("prefs drive passed\n");
    doc_->SetModifiedFlag(false);
}

void COrvaApp::DriveLedger(std::vector<std::string>& faults) {
    orva::panel::ControlPanel* panel = frame_->GetControlPanelWindow();
    if (!panel) {
        faults.push_back("no control panel to drive");
        return;
    }
    std::filesystem::path reportBase = captureFile_;
    reportBase.replace_extension(".tradelog");
    const orva::chartview::DriveReport report =
        orva::panel::DriveLedger(*panel, [this] { return frame_->GetLedgerPage(); }, *doc_, reportBase);
    for (const std::string& step : report.steps) std::printf("ledger drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("ledger drive: " + failure);
    if (report.Passed()) std::printf("ledger drive passed\n");
    doc_->SetModifiedFlag(false);
}

void COrvaApp::DriveSpreadsTab(std::vector<std::string>& faults) {
    orva::panel::ControlPanel* panel = frame_->GetControlPanelWindow();
    if (!panel) {
        faults.push_back("no control panel to drive");
        return;
    }
    // The chart window paints the book's current chart; its picture must
    // show that chart's bars and grid where its layout puts them.
    auto paintCheck = [this]() -> std::string {
        orva::chartview::ChartView* view = frame_->GetChartView();
        const orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc_->GetCurrentChart());
        if (!view || !chart) return "no chart window or no current chart";
        const wxImage image = view->CaptureImage();
        if (!image.IsOk()) return "the chart window could not be captured";
        const std::string file = captureFile_ + ".spread.png";
        if (!image.SaveFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG)) return "the picture could not be written";
        const orva::chartview::ChartImageCheck check =
            orva::chartview::CheckChartImage(image, view->GetGeometry(), *chart);
        std::printf("spread chart captured to %s: %s\n", file.c_str(), check.Summary().c_str());
        return check.Passed() ? std::string() : check.Summary();
    };
    const orva::chartview::DriveReport report = orva::panel::DriveSpreadsTab(*panel, *doc_, paintCheck);
    for (const std::string& step : report.steps) std::printf("spreads tab drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("spreads tab drive: " + failure);
    if (report.Passed()) std::printf("spreads tab drive passed\n");
    doc_->SetModifiedFlag(false);
}

void COrvaApp::DriveOptionsTab(std::vector<std::string>& faults) {
    orva::panel::ControlPanel* panel = frame_->GetControlPanelWindow();
    if (!panel) {
        faults.push_back("no control panel to drive");
        return;
    }
    std::filesystem::path exportFile(captureFile_);
    exportFile.replace_extension(".options.csv");
    const orva::chartview::DriveReport report = orva::panel::DriveOptionsTab(*panel, *doc_, exportFile);
    for (const std::string& step : report.steps) std::printf("options tab drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("options tab drive: " + failure);
    if (report.Passed()) std::printf("options tab drive passed\n");
    doc_->SetModifiedFlag(false);
}

void COrvaApp::DrivePhysicalSetup(std::vector<std::string>& faults) {
    // What the toolkit logs from here on goes to the output, never into a box
    // that would wait for a user this run does not have.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    orva::chartview::DriveReport report = orva::tradingui::DrivePhysicalSetup(*doc_, [this] {
        wxCommandEvent command(wxEVT_MENU, orva::app::MenuIdOf(33959));
        frame_->GetEventHandler()->ProcessEvent(command);
    });
    // With hedging on, the View menu offers the setup after "Enable Physical Commodities".
    wxMenuBar* menus = frame_->GetMenuBar();
    const int view = menus ? menus->FindMenu("View") : wxNOT_FOUND;
    wxMenu* viewMenu = view != wxNOT_FOUND ? menus->GetMenu(static_cast<std::size_t>(view)) : nullptr;
    int enablePos = -1, setupPos = -1, pos = 0;
    if (viewMenu)
        for (const wxMenuItem* item : viewMenu->GetMenuItems()) {
            if (item->GetId() == orva::app::MenuIdOf(33959)) enablePos = pos;
            if (item->GetId() == orva::app::MenuIdOf(33961) && item->GetItemLabelText() == "Physical Commodities Setup")
                setupPos = pos;
            ++pos;
        }
    if (doc_->IsHedgingEnabled() && enablePos >= 0 && setupPos == enablePos + 1)
        report.steps.push_back("the View menu offers Physical Commodities Setup after Enable Physical Commodities");
    else
        report.failures.push_back("the View menu has no Physical Commodities Setup after its switch");
    for (const std::string& step : report.steps) std::printf("physical setup drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("physical setup drive: " + failure);
    if (report.Passed()) std::printf("physical setup drive passed\n");
    doc_->SetModifiedFlag(false);
}

void COrvaApp::CheckOverlays(std::vector<std::string>& faults) {
    constexpr int kBollingerCommand = 33919;
    orva::chartview::ChartView* view = frame_->GetChartView();
    orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc_->GetCurrentChart());
    if (!view || !chart) return;
    // The Bollinger Bands command of the frame reaches the chart window through the book.
    for (int round = 0; round < 2; ++round) {
        const bool before = chart->prefsBollinger.SHOW_BOLL;
        wxCommandEvent command(wxEVT_MENU, orva::app::MenuIdOf(kBollingerCommand));
        frame_->ProcessWindowEvent(command);
        if (chart->prefsBollinger.SHOW_BOLL == before)
            faults.push_back("the Bollinger Bands command did not switch the overlay");
        else
            std::printf("overlay command switched Bollinger Bands %s\n", before ? "off" : "on");
    }
    // Every overlay that has lines on the sample book's opening chart must draw.
    std::vector<int> mustDraw;
    for (const orva::chartview::CheckedOverlay& o : orva::chartview::CheckedOverlays())
        if (o.switchId != 136) mustDraw.push_back(o.switchId);  // years of history needed
    const orva::chartview::OverlayImageCheck check =
        orva::chartview::CheckOverlaysOnWindow(*view, *chart, mustDraw, captureFile_ + ".overlays.png");
    std::printf("overlays found:\n%s\n", check.Summary().c_str());
    for (const std::string& p : check.problems) faults.push_back("overlay check: " + p);
    if (check.Passed()) std::printf("overlay check passed\n");
    doc_->SetModifiedFlag(false);
}

void COrvaApp::CheckTools(std::vector<std::string>& faults) {
    orva::chartview::ChartView* view = frame_->GetChartView();
    orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc_->GetCurrentChart());
    if (!view || !chart) {
        faults.push_back("no chart window or no current chart for the tool check");
        return;
    }
    // The bars and the grid where the layout says, with the tools set aside.
    std::vector<std::unique_ptr<orva::tools::Tool>> tools = std::move(chart->tools);
    chart->tools.clear();
    CaptureChart(faults);
    chart->tools = std::move(tools);
    const orva::chartview::ToolImageCheck check = orva::chartview::CheckToolsOnWindow(*view, *chart);
    std::printf("tools found:\n%s\n", check.Summary().c_str());
    for (const std::string& p : check.problems) faults.push_back("tool check: " + p);
    if (check.Passed()) std::printf("tool check passed\n");
    doc_->SetModifiedFlag(false);
}

void COrvaApp::DriveToolPages(std::vector<std::string>& faults) {
    orva::panel::ControlPanel* panel = frame_->GetControlPanelWindow();
    orva::chartview::ChartView* view = frame_->GetChartView();
    if (!panel || !view) {
        faults.push_back("no control panel or chart window for the tool pages");
        return;
    }
    const orva::chartview::DriveReport report = orva::prefs::DriveToolPages(*panel, *doc_, *view, [this](int command) {
        // The event the command's menu item and toolbar button send.
        wxCommandEvent event(wxEVT_MENU, MenuIdOf(command));
        event.SetEventObject(frame_);
        frame_->GetEventHandler()->ProcessEvent(event);
    });
    for (const std::string& step : report.steps) std::printf("tool pages drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("tool pages drive: " + failure);
    if (report.Passed()) std::printf("tool pages drive passed\n");
    doc_->SetModifiedFlag(false);
}

int COrvaApp::OnRun() {
    if (exitWithoutWindow_) return exitCode_;
    const int code = wxApp::OnRun();
    return code != 0 ? code : exitCode_;
}

int COrvaApp::OnExit() {
    // The book goes before the symbol database it draws its data from; then
    // the log is restored, the autosave slot freed and, after an update, the
    // program restarted.
    docTemplate_.reset();
    doc_.reset();
    if (startup_) startup_->Shutdown();
    platform::SetUiHost(nullptr);
    orva::trading::SetAccountDialogs(nullptr);
    platform::SetSoundPlayer(nullptr);
    soundPlayer_.reset();
    platform::SetPrompter(nullptr);
    return wxApp::OnExit();
}

}  // namespace orva::app
