#include "app/OrvaApp.h"

#include <wx/filedlg.h>

#include <clocale>
#include <filesystem>
#include <optional>
#include <locale>
#include <string>
#include <vector>

#include "app/FrameCommands.h"
#include "app/ModuleVersion.h"
#include "app/ServiceUpdateChecker.h"
#include "app/wx/DataDownloadDialog.h"
#include "platform/wx/WxPicture.h"
#include "tools/ToolStamp.h"
#include "app/VersionInfo.h"
#include "app/FrameShell.h"
#include "app/MainFrame.h"
#include "app/SplashWindow.h"
#include "app/InstalledSample.h"
#include "app/NoChartPicture.h"
#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"
#include "chartview/wx/ChartView.h"
#include "chartview/wx/OpenUrl.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "document/OrvaDocTemplate.h"
#include "panel/wx/ControlPanel.h"
#include "app/ShellDialogs.h"
#include "marketdata/VSymbolDatabase.h"
#include "chartview/wx/TextOptionsDialog.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/Prompt.h"
#include "platform/UiHost.h"
#include "trading/OrvaAccount.h"
#include "tradingui/DiscontinuedContractsDialog.h"

// The program's version block, read back from the executable by the About
// box and the problem report.
ORVA_VERSION_BLOCK(kProgramVersionBlock,
                   "FileVersion=" ORVA_PROGRAM_VERSION "\n"
                   "ProductVersion=" ORVA_PROGRAM_VERSION "\n"
                   "\\StringFileInfo\\040904b0\\CompanyName=Velmor Software\n"
                   "\\StringFileInfo\\040904b0\\ProductName=Quorvane Commodities & Futures\n");

namespace orva::app {

COrvaApp::COrvaApp() = default;
COrvaApp::~COrvaApp() = default;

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
    wheelToPage_ = std::make_unique<WheelToPage>();
    dialogPlacement_ = std::make_unique<DialogPlacement>();
    SetAppDisplayName(CMainFrame::kAppTitle);

    // The message boxes, file dialogs and trading dialogs.
    const Services installed = MakeServices();
    platform::SetPrompter(installed.prompter);
    platform::SetUiHost(&uiHost_);
    orva::trading::SetAccountDialogs(installed.accountDialogs);

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i].utf8_string());

    // Start-up without windows: command line, settings store, data folder and
    // log, maintenance switches, symbol database, autosave slot, the book to open.
    StartupServices services = StartupServices::Defaults();
    services.chooseRecoveryPath = installed.chooseRecoveryPath;
    // The splash comes before the questions of the start that a book or an
    // autosave raises (crash recovery first): they open over it, owned by it,
    // where before it they had no window to belong to.
    services.startSplash = [] { ShowSplash(); };
    // The weekly update check asks the data service that the user set (none: no check).
    services.makeUpdateChecker = [this]() -> std::unique_ptr<UpdateChecker> {
        auto checker =
            ServiceUpdateChecker::ForSetService(kProgramVersion, platform::ExecutablePath(), startup_->DataFolder());
        if (!checker) return nullptr;
        // The new program downloads beside the window that shows its progress and Cancel.
        checker->SetDownloadWindow([this](orva::dataservice::DownloadJob& download) {
            DataDownloadDialog window(frame_, "Program Update", download);
            window.ShowModal();
        });
        return checker;
    };
    services.accountKey = [] { return orva::dataservice::SessionAccountKey(); };
    // The weekly check answers on its worker thread; the window's thread judges the answer.
    services.updateCheckAnswered = [this] { CallAfter([this] { FinishWeeklyUpdateCheck(); }); };
    startup_ = std::make_unique<StartupSequence>(std::move(services));
    const StartupResult started = startup_->Run(arguments);
    // Run() sets the classic locale for the standard library; the C library's
    // number formatting stays "C" too.
    std::setlocale(LC_NUMERIC, "C");
    if (started.action == StartupAction::Exit) {
        CloseSplash();
        exitWithoutWindow_ = true;
        exitCode_ = started.exitCode;
        return true;  // OnRun ends at once with the exit code
    }
    // Sounds by name: the user's own in the data folder first, then the
    // program's installed ones.
    soundPlayer_ = std::make_unique<platform::WavePlayer>(
        std::vector<std::filesystem::path>{startup_->DataFolder(), platform::InstalledSoundFolder(platform::ExecutablePath())},
        installed.makeSoundOutput());
    platform::SetSoundPlayer(soundPlayer_.get());

    // A book without charts shows the program's name and what to do next.
    orva::chartview::SetNoChartPicture(
        MakeNoChartPicture(NoChartLines(startup_->DataFolder(), InstalledSampleFolder(platform::ExecutablePath()),
                                        startup_->StartedWithoutMarketData())));

    // The book document with its template, registered with the document
    // manager whose file prompt starts in the last folder chosen.
    doc_ = std::make_unique<orva::document::COrvaDoc>();
    startup_->ConnectDocument(*doc_);
    docTemplate_ = std::make_unique<orva::document::OrvaDocTemplate>(*doc_);
    docManager_.SetFileDialogRunner(installed.fileDialogs);
    // Before any folder was chosen, the file dialogs start in the data folder.
    docManager_.SetDefaultFolder(startup_->DataFolder());
    // The account's fill sound is played from the data folder.
    orva::trading::OrvaAccount::SetSoundFolder(startup_->DataFolder());
    docManager_.AddDocTemplate(orva::document::BookFileType());

    frame_ = new CMainFrame(*doc_, *docTemplate_, docManager_, [this] { return CheckForUpdatesBeforeDownload(); });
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
    frame_->Shell().SetUrlOpener(installed.openUrl);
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
    // The book opens while the splash shows and before the frame is on the
    // screen: its margin call is asked over the frame once that is there.
    doc_->HoldMarginCalls();
    OpenStartBook(started);
    doc_->SetHedgingEnabled(started.hedgingEnabled);
    frame_->StartAutosaveTimer(CMainFrame::kAutosaveSeconds * 1000);
    frame_->ShowWithPlacement();
    splashSteps_ = CloseSplash();
    OnFrameShown();
    // The weekly update check may have answered while the frame was made.
    // Its boxes open over the frame, so they wait until the frame is on the
    // screen where it stays (its chart window has painted and the window
    // manager has done placing it): a box for a window not yet mapped, or
    // one the window manager still moves, comes up wherever a new window goes.
    frameOnScreenTimer_.Bind(wxEVT_TIMER, &COrvaApp::OnFrameOnScreenTick, this);
    frameOnScreenTimer_.Start(kFrameOnScreenTickMs);
    return true;
}

void COrvaApp::OnFrameOnScreenTick(wxTimerEvent&) {
    ++frameOnScreenTicks_;
    const orva::chartview::ChartView* view = frame_ != nullptr ? frame_->GetChartView() : nullptr;
    const bool painted = view == nullptr || view->GetPaintCount() > 0;
    const wxRect rect = frame_ != nullptr ? frame_->GetScreenRect() : wxRect();
    frameStillTicks_ = painted && rect == frameRectSeen_ ? frameStillTicks_ + 1 : 0;
    frameRectSeen_ = rect;
    if (frame_ != nullptr && frameStillTicks_ < kFrameStillTicks && frameOnScreenTicks_ < kFrameOnScreenMostTicks) return;
    frameOnScreenTimer_.Stop();
    frameShown_ = true;
    FinishWeeklyUpdateCheck();
}

void COrvaApp::FinishWeeklyUpdateCheck() {
    if (!frame_ || !frameShown_ || !startup_) return;  // taken once the frame is shown
    // An installed update has replaced the program: it closes (offering to
    // save the book) and starts again.
    if (startup_->FinishWeeklyUpdateCheck() & updatebits::kRestarts) frame_->Close(false);
}

int COrvaApp::CheckForUpdatesBeforeDownload() {
    const std::unique_ptr<BackgroundUpdateCheck> check = startup_->StartUpdateCheckBeforeDownload();
    if (!check) return 0;
    // Asked on a worker while the window waits with Cancel: the user's Cancel
    // skips the check, and the download goes on.
    DataDownloadDialog wait(frame_, "Program Update", "Checking for a program update...",
                            [&check] { return check->Answered(); }, [&check] { check->Cancel(); });
    wait.ShowModal();
    return wait.CancelledByUser() ? 0 : startup_->FinishUpdateCheckBeforeDownload(*check);
}

COrvaApp::Services COrvaApp::MakeServices() {
    Services services;
    services.prompter = &prompter_;
    services.fileDialogs = &fileDialogs_;
    services.accountDialogs = &accountDialogs_;
    services.chooseRecoveryPath = [](const std::filesystem::path& folder) -> std::optional<std::filesystem::path> {
        // The book file type's filter; a name without extension gets ".qvn" (WithBookExtension).
        wxFileDialog dialog(nullptr, "Save Recovered Book As", folder.empty() ? wxString() : wxString::FromUTF8(folder.string()),
                            wxString(), wxString::FromUTF8(kRecoverFileFilter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        return std::filesystem::path(dialog.GetPath().utf8_string());
    };
    services.openUrl = [](const std::string& url) { return orva::chartview::OpenUrl(url); };
    services.makeSoundOutput = [] { return platform::MakeSoundOutput(); };
    return services;
}

void COrvaApp::OnFrameShown() {
    // Both wait for the frame's first activation: a window opened before the
    // window manager has put the frame on the screen is stacked below it.
    frame_->WhenFirstActive([this] {
        doc_->AskHeldMarginCall();
        doc_->OnFrameActivated();
        OfferToDeleteDiscontinued();
    });
}

void COrvaApp::OfferToDeleteDiscontinued() {
    orva::tradingui::OfferToDeleteDiscontinued(
        frame_, orva::marketdata::TheSymbolDatabase(),
        [this] {
            if (doc_) doc_->UpdateAllViews(orva::document::hint::kDataReloaded);
            // The user then chooses the commodities to keep.
            if (frame_) frame_->Shell().OnCommodityChooser();
        });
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
        if (docTemplate_->OpenDocumentFile(path)) {
            // A book opened at the start heads the recent files, as one opened from the File menu does.
            frame_->AddRecentFile(path);
            return;
        }
        // The reader has told the user why; the program goes on with a new book.
        platform::LogLine() << "The book " << path.string() << " could not be opened: a new book is created";
    }
    docTemplate_->OpenDocumentFile({});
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
    wheelToPage_.reset();
    return wxApp::OnExit();
}

}  // namespace orva::app
