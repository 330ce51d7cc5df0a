#pragma once
// The program's one top-level window: the control panel on the left beside the
// chart window, both above the Autopilot pane, with the menu bar and the status
// bar. The frame shows the book document: its title follows the book's, its File
// commands open, create and save books, and it serves what the document asks
// of the main window (questions, the save dialog, the title).
#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainFrameLayout.h"
#include "chartview/wx/ChartOutput.h"

#include "chart/ChartHooks.h"
#include "document/FrameServices.h"

class wxSplitterWindow;

namespace orva::chartview {
class ChartView;
}

namespace orva::panel {
class AutopilotPane;
class ControlPanel;
class LedgerPage;
}

namespace orva::document {
class COrvaDoc;
class CDocManagerEx;
class OrvaDocTemplate;
}  // namespace orva::document

namespace orva::app {

class FrameShell;
class FrameStatusBar;
class HiddenView;

/// Window names of the panes, by which the frame finds their occupants.
inline constexpr const char* kControlPanelPaneName = "ControlPanel";  ///< left of the upper row
inline constexpr const char* kChartPaneName = "ChartView";            ///< right of the upper row
inline constexpr const char* kAutopilotPaneName = "AutopilotPane";    ///< across the bottom

class CMainFrame : public wxFrame, public orva::document::FrameServices, public orva::chart::ChartHooks {
public:
    /// The application's title, shown in the window title and message boxes:
    /// the short form of the program's name.
    static constexpr const char* kAppTitle = "QVN Commodities & Futures";
    /// The program's name, as the About box, its menu item and the README give it.
    static constexpr const char* kProgramName = "Quorvane Commodities & Futures";
    static constexpr const wchar_t* kProgramNameW = L"Quorvane Commodities & Futures";
    /// The About box's text: the name, its short form, the version.
    static std::wstring AboutText();

    /// The frame of the book `doc`, opened and saved through `docTemplate` and
    /// `manager`; all three outlive the frame. The frame makes the book the
    /// active document and serves it until it is destroyed. `checkForUpdates`
    /// is the program's update check that starts every data download (its
    /// result bits; it must be given).
    CMainFrame(orva::document::COrvaDoc& doc, orva::document::OrvaDocTemplate& docTemplate,
               orva::document::CDocManagerEx& manager, std::function<int()> checkForUpdates);
    ~CMainFrame() override;

    /// The window in the chart pane, and in the control panel pane; looked up
    /// on every call, since panes can change their occupant.
    wxWindow* GetChartPane() const;
    wxWindow* GetControlPanel() const;
    wxWindow* GetAutopilotPane() const;
    /// The control panel in its pane; null while the pane holds another window.
    orva::panel::ControlPanel* GetControlPanelWindow() const;
    /// The account ledger page of the lower pane; null until the account pane was first shown.
    orva::panel::LedgerPage* GetLedgerPage() const { return ledgerPage_; }
    /// The ledger's refresh ("QVNPRO_REFRESH_LEDGER"): its rows built again, when it exists.
    void RefreshLedger();
    /// The chart window in the chart pane; null while the pane holds another window.
    orva::chartview::ChartView* GetChartView() const;
    /// Collapses the control panel's column to nothing, or gives it back the
    /// width it had; the keyboard focus goes to the panel.
    void ToggleControlPanel();
    /// Printing, the print preview and the chart's picture (File menu, File bar).
    orva::chartview::ChartOutput& GetChartOutput() { return chartOutput_; }
    /// The File bar's Screen Capture: the chart window's picture saved to a file the user names.
    void CaptureChart();

    // What the charts ask of the main window (installed for the frame's life).
    /// The strike list on the add-on indicator bar selects its first item
    /// beginning with `prefix`; false without the list or such an item.
    bool SelectStrikeItem(const std::wstring& prefix) override;
    /// The book fills the strike list and reads its choice (-1 without the list).
    int FillStrikeCombo(const std::vector<std::wstring>& entries) override;
    int GetStrikeComboSelection() const override;
    std::optional<std::vector<std::wstring>> GetOptionsStrikeList() const override;
    void SelectOptionsStrike(int index) override;
    /// An overlay command of the book: the chart window switches the overlay.
    bool SelectOverlay(int overlayCode) override;
    /// The chart window measures its axes again in the current chart's fonts.
    void RecalcAxisWidth() override;
    /// An error box owned by the main window.
    void ShowError(const std::wstring& text, const std::wstring& caption) override;

    /// The window title for a book of this title, modified or not.
    static wxString TitleFor(const wxString& bookTitle, bool modified);

    /// The profile section and entry of the stored window placement.
    static constexpr const char* kPlacementSection = "Settings";
    static constexpr const char* kPlacementEntry = "WindowPos";

    /// The lower pane: 0 pushes it out of sight, 1 shows the Autopilot pane
    /// and any other value the account pane, below an upper row of the stored height.
    void ShowHideAutopilot(int which);
    /// The upper row's height that pushes the lower pane out of sight.
    static constexpr int kUpperRowOutOfSight = 12000;

    /// The autosave timer: every period the book is autosaved unless a download runs.
    static constexpr int kAutosaveTimerId = 2301;
    static constexpr int kAutosaveSeconds = 300;
    void StartAutosaveTimer(int milliseconds);

    /// The application's request to store "Last_Book" after the next book was read.
    void SetLastBookResetRequest(std::function<bool()> take) { takeLastBookReset_ = std::move(take); }
    void SetHideFilledOrdersHandler(std::function<void(int)> handler) { hideFilledOrders_ = std::move(handler); }

    // What the book document asks of the frame.
    /// The Stop command of the Play Controls: the playback timer stops and
    /// the book's playback state reads stopped (a fill or a margin call
    /// during playback stops it).
    void StopPlayback() override;
    void TitleChanged() override;
    /// CASH and PHYS on the Order Placement bar follow the book's hedging switch.
    void ShowPhysicalCommodityButtons(bool show) override;
    /// A book saved under a new name or opened goes to the top of the File
    /// menu's recent files (kept in the profile).
    void AddRecentFile(const std::filesystem::path& path) override;
    int RunQuestion(const std::wstring& caption, const std::wstring& text, bool webPageButton,
                    bool& dontAskAgain) override;
    std::optional<std::filesystem::path> PromptSavePath(const std::wstring& proposedName, bool replace) override;
    bool TakeLastBookResetRequest() override;
    void SetHideFilledOrders(int value) override;
    /// The book's commodity check: the history of the symbols it selected.
    void DownloadHistory(const std::set<std::int32_t>& symbolIds) override;
    /// "QVNPRO_REFRESH_AP" with wParam 1: posted, and sent at once.
    void RefreshAutopilot() override;
    void SendRefreshAutopilot() override;
    /// Posts "QVNPRO_REFRESH_AP": the Autopilot page is refreshed after the
    /// caller's handling (`full` reloads its money settings too).
    void PostRefreshAutopilot(bool full);
    /// The Autopilot page shows the current bar again at once (no
    /// recalculation), when the lower pane holds it: after playback steps.
    void RefreshAutopilotPane();
    /// The Autopilot page in the lower pane.
    orva::panel::AutopilotPane* GetAutopilotPage() const { return autopilotPage_; }

    /// Shows the frame for the first time at its stored placement: the
    /// stored normal rectangle when it is usable on a present screen, then
    /// maximized when it was closed maximized.
    void ShowWithPlacement();
    /// Runs the step once the window manager has put the frame on the
    /// screen and made it the active window (at once when it is active). A
    /// window the frame owns, opened before that, would be stacked below the
    /// frame as it is mapped (the toolkit maps a new frame only once it knows
    /// its decorations).
    void WhenFirstActive(std::function<void()> step);
    /// Whether the frame stands at its placement (the window manager's moves
    /// of the mapped frame have held still, or it is maximized as asked).
    bool IsPlaced() const { return placed_; }

    /// The control panel column's width in pixels (the stored width, or the
    /// one the user dragged the divider to).
    int GetPanelWidth() const { return panelWidth_; }
    /// The splitter of the upper row over the lower pane, and the upper
    /// row's height while the lower pane shows.
    wxSplitterWindow* GetUpperRowSplitter() const { return mainSplitter_; }
    int GetUpperRowHeight() const { return upperRowHeight_; }

    /// The hidden ball game in the chart pane's place, started (made the
    /// first time it is asked for); and the chart window back in its pane,
    /// the game stopped. Each does nothing when its window is shown already.
    void ShowHiddenGame();
    void ShowCharts();
    /// The hidden game's window; null until it was first shown.
    HiddenView* GetHiddenView() const { return hiddenView_; }

    /// The modeless Quick Start window of the book.
    std::unique_ptr<orva::document::HowToWindow> CreateHowToWindow() override;
    void PostShowHiddenGame() override;

    /// The status bar's panes.
    FrameStatusBar& Status() { return *status_; }
    /// The toolbars, the current price bar, playback and the frame's commands.
    FrameShell& Shell() { return *shell_; }

private:
    bool CreateClient();
    void SaveWindowPlacement();
    /// The frame stands at its placement: its sizes are the user's from now on.
    void MarkPlaced();
    void TrackNormalRect();
    /// Sets the control panel column and the upper row to their own sizes
    /// again when the frame has room for them.
    void KeepPaneLayout();
    /// The height the upper row and the lower pane share (the splitter's
    /// client less its sash).
    int UpperAndLowerRows() const;
    /// The least heights of the upper row (the chart window's) and of the
    /// lower pane (the Autopilot page's).
    RowLeastHeights RowLeast() const;
    /// Runs the step once the window manager has mapped the frame.
    void WhenMapped(std::function<void()> step);
    void ReturnToNormalRect();
    static std::vector<ScreenRect> Screens();
    void CreateMenus();
    void OnNew(wxCommandEvent&);
    void OnOpen(wxCommandEvent&);
    void OnSave(wxCommandEvent&);
    void OnSaveAs(wxCommandEvent&);
    void OnPrint(wxCommandEvent&);
    void OnPrintPreview(wxCommandEvent&);
    void OnPrintSetup(wxCommandEvent&);
    void OnExit(wxCommandEvent&);
    void OnAbout(wxCommandEvent&);
    /// One of the File menu's recent files chosen: that book is opened.
    void OnRecentFile(wxCommandEvent& event);
    /// The File menu shows these recent files above Exit.
    void ShowRecentFiles(const std::vector<std::filesystem::path>& files);
    void OnClose(wxCloseEvent& event);

    orva::document::COrvaDoc& doc_;
    orva::document::OrvaDocTemplate& docTemplate_;
    orva::document::CDocManagerEx& manager_;
    std::function<bool()> takeLastBookReset_;
    std::function<void(int)> hideFilledOrders_;
    wxSplitterWindow* mainSplitter_ = nullptr;   ///< upper row over the Autopilot pane
    wxSplitterWindow* panelSplitter_ = nullptr;  ///< control panel beside the chart window
    int upperRowHeight_ = 250;
    std::optional<int> storedUpperRow_;  ///< the stored upper row height, nothing when none can be read
    int panelWidth_ = 385;
    wxRect firstRect_;              ///< the first window's rectangle on the primary screen
    bool firstMaximized_ = false;   ///< the first window starts maximized (small screens)
    wxRect normalRect_;             ///< the last usable rectangle while neither maximized nor minimized
    bool placed_ = false;           ///< shown at its placement: its sizes are the user's from now on
    bool maximizedWhenShown_ = false;  ///< maximized before the last minimize
    bool lowerPaneHidden_ = true;   ///< the lower pane is pushed out of sight
    bool layoutQueued_ = false;     ///< KeepPaneLayout is queued
    int savedPanelWidth_ = 0;       ///< the panel's width before it was collapsed; 0 while it shows
    bool userMovesDivider_ = false;  ///< the user drags the control panel's divider
    bool userMovesUpperRow_ = false;  ///< the user drags the divider above the lower pane
    bool restoring_ = false;        ///< restored from maximized, waiting for the window manager
    wxTimer restoreTimer_;          ///< fires once the restored window's size has held still
    int restoreAttempts_ = 0;
    bool awaitingMaximize_ = false;  ///< shown to start maximized, not maximized yet
    std::function<void()> whenFirstActive_;  ///< waits for the frame's first activation
    wxTimer firstActiveTimer_;               ///< fires once the active frame's size has held still
    static constexpr int kFirstActiveSettleMs = 200;
    wxTimer maximizeTimer_;          ///< ends the wait for the window manager's maximize
    static constexpr int kMaximizeWaitMs = 3000;
    static constexpr int kRestoreSettleMs = 200;
    wxTimer placeTimer_;  ///< fires once the window manager's moves of the mapped frame have held still
    std::function<void()> whenMapped_;  ///< waits for the window manager to map the frame
    wxTimer mappedPoll_;                ///< looks now and then whether it has
    static constexpr int kMappedPollMs = 20;
    static constexpr int kPlaceSettleMs = 200;
    static constexpr int kMostRestoreAttempts = 10;
    wxTimer autosaveTimer_;
    std::unique_ptr<FrameStatusBar> status_;
    std::unique_ptr<FrameShell> shell_;
    HiddenView* hiddenView_ = nullptr;  ///< the hidden game's window, shown or hidden, once made
    wxWindow* autopilotPane_ = nullptr;              ///< the lower pane's Autopilot page
    orva::panel::AutopilotPane* autopilotPage_ = nullptr;
    orva::panel::LedgerPage* ledgerPage_ = nullptr;  ///< the lower pane's account ledger, made once
    orva::chartview::ChartOutput chartOutput_;
    wxWindow* keptChartView_ = nullptr;  ///< the chart window while the hidden game has its pane
    std::vector<std::filesystem::path> recentFiles_;  ///< as the File menu shows them
    wxMenuItem* recentSeparator_ = nullptr;           ///< below the recent files; null while none shows
};

}  // namespace orva::app
