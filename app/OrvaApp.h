#pragma once
// The application object: prepares the process (number locale, the platform
// services' wx implementations, the user's settings store, the data folder
// switch), creates and shows the main frame, and ends the program with it.
#include <wx/app.h>
#include <wx/timer.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/StartupSequence.h"
#include "app/DialogPlacement.h"
#include "app/WheelToPage.h"
#include "document/DocManagerEx.h"
#include "app/wx/WxFileDialogRunner.h"
#include "platform/WavePlayer.h"
#include "platform/wx/WxPrompter.h"
#include "platform/wx/WxUiHost.h"
#include "tradingui/WithdrawDialog.h"

namespace orva::document {
class COrvaDoc;
class OrvaDocTemplate;
}  // namespace orva::document

namespace orva::app {

class CMainFrame;

class COrvaApp : public wxApp {
public:
    COrvaApp();
    ~COrvaApp() override;
    bool OnInit() override;
    int OnExit() override;
    int OnRun() override;

protected:
    /// The services the program installs for the core and the document
    /// manager.
    struct Services {
        platform::Prompter* prompter = nullptr;                    ///< message boxes
        orva::document::FileDialogRunner* fileDialogs = nullptr;  ///< Open and Save As
        orva::trading::AccountDialogs* accountDialogs = nullptr;  ///< the trading dialogs
        /// The Save As of a book recovered from its autosave; nullopt: cancelled.
        std::function<std::optional<std::filesystem::path>(const std::filesystem::path& folder)> chooseRecoveryPath;
        /// Opens the help pages and web addresses of the frame's commands; false when it could not.
        std::function<bool(const std::string& url)> openUrl;
        /// Where the fill and corner sounds are played.
        std::function<std::unique_ptr<platform::SoundOutput>()> makeSoundOutput;
    };
    /// The program's own: message boxes, file dialogs and trading dialogs
    /// that a user answers, the user's browser and the sound card. A program that links this application (its test
    /// program) may put its own in their place.
    virtual Services MakeServices();
    /// Called once the main frame is shown: at the frame's first activation
    /// the book's (which opens the Quick Start window unless the user turned
    /// it off), then the offer to delete the discontinued contracts the
    /// symbol database still holds.
    virtual void OnFrameShown();

    CMainFrame* Frame() const { return frame_; }
    orva::document::COrvaDoc* Doc() const { return doc_.get(); }
    /// The wx trading dialogs (a replacement in MakeServices may hand on to them).
    orva::tradingui::WxAccountDialogs& WxDialogs() { return accountDialogs_; }
    /// The steps the splash window reported before it closed.
    int SplashSteps() const { return splashSteps_; }
    /// The exit code OnRun returns when the main loop ended without one of its own.
    void SetExitCode(int code) { exitCode_ = code; }

private:
    /// The frame's offer to delete the symbol database's discontinued contracts.
    void OfferToDeleteDiscontinued();
    /// Opens the book start-up chose, or a new book when there is none or it cannot be read.
    void OpenStartBook(const StartupResult& started);
    /// Judges the answer of the weekly update check once it has one and the frame is shown.
    void FinishWeeklyUpdateCheck();
    /// The update check that starts every data download: on a worker, with a window and Cancel.
    int CheckForUpdatesBeforeDownload();

    platform::WxPrompter prompter_;
    std::unique_ptr<StartupSequence> startup_;  ///< kept for the process's life (log, autosave slot)
    // The book: the one document, its template and the manager's file prompt.
    std::unique_ptr<orva::document::COrvaDoc> doc_;
    std::unique_ptr<orva::document::OrvaDocTemplate> docTemplate_;
    orva::document::CDocManagerEx docManager_;
    orva::app::WxFileDialogRunner fileDialogs_;
    platform::WxUiHost uiHost_;
    /// The wheel over an unfocused value control scrolls its page.
    std::unique_ptr<WheelToPage> wheelToPage_;
    std::unique_ptr<DialogPlacement> dialogPlacement_;
    orva::tradingui::WxAccountDialogs accountDialogs_;  ///< the account's dialogs, over the main frame
    std::unique_ptr<platform::WavePlayer> soundPlayer_;  ///< plays the fill and corner sounds
    CMainFrame* frame_ = nullptr;
    int splashSteps_ = 0;
    bool frameShown_ = false;  ///< the frame is on the screen: the update check's boxes may open over it
    // Until then the frame is watched: painted and held still for a few ticks
    // (at most a few seconds).
    wxTimer frameOnScreenTimer_;
    wxRect frameRectSeen_;
    int frameStillTicks_ = 0;
    int frameOnScreenTicks_ = 0;
    static constexpr int kFrameOnScreenTickMs = 100;
    static constexpr int kFrameStillTicks = 4;
    static constexpr int kFrameOnScreenMostTicks = 50;
    void OnFrameOnScreenTick(wxTimerEvent& event);
    bool exitWithoutWindow_ = false;  ///< start-up ended the program (maintenance, failure)
    int exitCode_ = 0;
};

}  // namespace orva::app
