#pragma once
// What the main frame carries around its panes: the docking toolbars and the
// current price bar (laid out by wxAuiManager, their layout kept in the
// profile), the View menu, the playback timer, and one binding of every
// command of the frame's command table with its enabled and checked rule.
#include <wx/event.h>
#include <wx/timer.h>

#include <wx/gdicmn.h>
#include <wx/stopwatch.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "app/DataDownloadStart.h"
#include "app/FrameCommands.h"
#include "app/NewDataCheck.h"
#include "dataservice/NewDataChecker.h"
#include "dataservice/VelmorDataServerComm.h"
#include "app/Playback.h"
#include "app/StatusTexts.h"
#include "app/Toolbars.h"

class wxAuiManager;
class wxAuiToolBar;
class wxAuiToolBarEvent;
class wxFrame;
class wxWindow;

namespace orva::chartview {
class ChartView;
}  // namespace orva::chartview

namespace orva::document {
class COrvaDoc;
}  // namespace orva::document

namespace orva::app {

class CurrentPriceBar;
struct ToolbarDef;
class CMainFrame;
class DdeServer;

class FrameShell : public wxEvtHandler,
                   private PlaybackHost,
                   private CheckTimers,
                   private DownloadHost,
                   private NewDataProbe {
public:
    /// `client` is the frame's client window (the splitters), laid out in
    /// the middle of the bars; `checkForUpdates` the program's update check
    /// (its result bits), which starts every data download; it must be given.
    FrameShell(CMainFrame& frame, orva::document::COrvaDoc& doc, wxWindow* client,
               std::function<int()> checkForUpdates);
    ~FrameShell() override;
    /// The rules the chart's order markers ask of the frame (position filters,
    /// the Preferences page, the screen's resolution).
    void InstallMarkerViewRules();

    /// Creates the bars, lays them out (the saved layout unless a reset is
    /// pending), adds the View menu and binds the commands.
    void Create();
    /// The frame closes: playback stops and the bars' layout is stored.
    void OnFrameClose();

    /// Runs a command of the frame as its button or menu item would.
    void RunCommand(int id);
    /// Opens a web page in the user's browser (or, in test runs, writes its address).
    void OpenPage(const std::string& url) { OpenUrl(url); }
    /// Whether a bar is shown.
    bool IsBarShown(int barId) const;
    wxAuiToolBar* Toolbar(int barId) const;
    Playback& GetPlayback() { return playback_; }
    /// The bars' layout manager.
    wxAuiManager& Manager() { return *manager_; }
    /// The current price bar's texts as last shown (empty before it was shown).
    const PriceBarTexts& PriceBarShown() const { return priceBarShown_; }
    /// Tells whether another running instance of the program holds the data folder.
    void SetInstanceProbe(std::function<bool()> probe) { anotherInstance_ = std::move(probe); }
    /// Opens the help pages and web addresses of the frame's commands (the
    /// user's browser: chartview::OpenUrl); false when it could not.
    void SetUrlOpener(std::function<bool(const std::string&)> open) { openUrl_ = std::move(open); }
    /// The one road into a data download (the Download command, the new-data offer).
    DownloadStart StartDataDownload();
    /// The Commodity Chooser; true when the user chose OK.
    bool ChooseCommodities();
    /// The Commodity Chooser command (the File bar's button, File > Commodity
    /// Chooser): OK with commodities that need data starts the download once
    /// the chooser has closed; OK without shows the choice in the views.
    void OnCommodityChooser();
    /// Downloads the records of the given symbols (a book's commodities that were not chosen).
    void DownloadHistory(const std::set<std::int32_t>& symbolIds);
    /// Shows or hides CASH and PHYS on the Order Placement bar and lays the bars out again.
    void ShowPhysicalCommodityButtons(bool show);

private:
    // PlaybackHost: the frame's timer 2300 and its Autopilot pane.
    void Start(int milliseconds) override;
    void Stop() override;
    void RefreshAutopilot() override;
    // CheckTimers: the frame's timers 2302 and 2303.
    void Arm(int timerId, long long milliseconds) override;
    void Kill(int timerId) override;
    // NewDataProbe: the daily check asks the data service on a worker thread.
    bool Busy() const override { return newDataChecker_.Busy(); }
    void Start() override;
    // DownloadHost.
    bool AnotherInstanceRunning() override;
    void BringOtherInstanceForward() override;
    int CheckForUpdates() override;
    void RunDownloadDialog() override;
    /// The data service client, once the address and this run's key are known
    /// (asked when missing) and the service's symbol list is in; null when the
    /// user cancelled or the service could not be used (the user was told).
    std::unique_ptr<orva::dataservice::VelmorDataServerComm> ConnectDataService(
        std::unique_ptr<orva::dataservice::ServiceConnection>& service);

    void CreateBars();
    /// The bar's buttons as shown in this hedging state.
    void AddButtons(wxAuiToolBar& bar, const ToolbarDef& def, bool hedging);
    void LayOut();
    void AddMenus();
    void OnCommand(wxCommandEvent& event);
    void OnUpdate(wxUpdateUIEvent& event);
    void OnIdle(wxIdleEvent& event);
    void ToggleBar(int barId);
    /// Lays the bars docked along the top and bottom edges into rows no
    /// wider than the frame (WrapDockRows), once the frame is on screen.
    void WrapBarRows();
    /// A bar docked at an edge: its dock (edge and layer) and whether it stands upright.
    struct DockedWindow {
        int barId = 0;
        wxWindow* window = nullptr;
        int dock = 0;
        bool upright = false;
    };
    std::vector<DockedWindow> DockedWindows() const;
    /// Puts the bars back in the rows the user left, for the saved layout.
    void KeepUnwrappedRows();
    /// The frame's size changed: the rows are wrapped after its layout.
    void OnFrameSize(wxSizeEvent& event);
    /// A Sizing Controls step (BarSizing) on the chart window.
    void SizeBars(int step);
    /// The frame's keys (FrameKeyTable) reach their commands.
    void OnCharHook(wxKeyEvent& event);
    void ContextHelp();
    void OnButtonRightClick(wxAuiToolBarEvent& event);
    /// A bar's overflow button lists the buttons past the frame's edge.
    void OnOverflowClick(wxAuiToolBarEvent& event);
    void OpenUrl(const std::string& url);
    void OpenDialog(int which);
    /// Puts the View menu's position filters of the hedging state at its top.
    void RebuildPositionFilters(bool hedging);
    void PlaceChartWhileStarting();

    CMainFrame& frame_;
    orva::document::COrvaDoc& doc_;
    wxWindow* client_;
    std::unique_ptr<wxAuiManager> manager_;
    std::map<int, wxAuiToolBar*> bars_;
    CurrentPriceBar* priceBar_ = nullptr;
    Playback playback_;
    FrameCommands commands_;
    wxTimer playbackTimer_;
    wxTimer dailyTimer_;
    wxTimer startupTimer_;
    orva::dataservice::NewDataChecker newDataChecker_;
    NewDataOffer newData_;
    std::function<bool()> anotherInstance_;
    std::function<bool(const std::string&)> openUrl_;
    std::function<int()> checkForUpdates_;
    std::unique_ptr<DdeServer> dde_;
    PriceBarTexts priceBarShown_;  ///< the data exchange server (none when another instance serves it)
    int iconSize_ = 20;
    int playToEndShown_ = -1;  ///< the mode the play-to-end button shows
    bool bound_ = false;  ///< the commands are bound on the frame
    bool wrapQueued_ = false;  ///< WrapBarRows is queued
    DockRowFlow rowFlow_;      ///< the rows the user left, kept while the width wraps them
    std::optional<wxStopWatch> shownWatch_;  ///< runs from the frame's first idle on screen
    wxSize placedSize_;                     ///< the chart window's size the chart was last placed for
    bool startupDone_ = false;
    static constexpr long kStartupSettleMs = 3000;
};

}  // namespace orva::app
