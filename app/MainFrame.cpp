#include "app/MainFrame.h"

#include <wx/display.h>
#include <wx/utils.h>
#include <wx/control.h>
#include <wx/gdicmn.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/settings.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/FrameCommands.h"
#include "app/FrameShell.h"
#include "app/FrameStatusBar.h"
#include "app/HiddenView.h"
#include "app/ModuleVersion.h"
#include "app/Playback.h"
#include "app/RecentFiles.h"
#include "app/ShellDialogs.h"
#include "app/SplashWindow.h"
#include "app/MainFrameLayout.h"
#include "panel/wx/AutopilotPane.h"
#include "chartview/wx/ChartView.h"
#include "document/ActiveDocument.h"
#include "document/COrvaDoc.h"
#include "document/DocManagerEx.h"
#include "document/OrvaDocTemplate.h"
#include "panel/wx/ControlPanel.h"
#include "panel/wx/LedgerPage.h"
#include "panel/wx/OptionsPage.h"
#include "panel/wx/StrikeCombo.h"
#include "app/wx/AskUserDlg.h"
#include "platform/Log.h"
#include "platform/Prompt.h"
#include "prefs/PageServices.h"
#include "prefs/wx/PrefsTab.h"
#include "prefs/wx/SearchProgress.h"
#include "settings/ProgSettings.h"
#include "settings/RegistryServices.h"

namespace orva::app {

namespace {

std::int32_t ReadIntSetting(int id) {
    std::int32_t value = 0;
    settings::GetProgVal(id, &value, sizeof value);
    return value;
}

// A static splitter: its panes are never unsplit by the user, even with a
// minimum pane size of 0 (a double click on the sash would otherwise unsplit).
wxSplitterWindow* MakeStaticSplitter(wxWindow* parent, wxWindowID id) {
    auto* splitter = new wxSplitterWindow(parent, id, wxDefaultPosition, wxDefaultSize,
                                          wxSP_3DSASH | wxSP_LIVE_UPDATE | wxSP_NO_XP_THEME);
    splitter->SetMinimumPaneSize(0);
    splitter->SetSashGravity(0.0);
    splitter->Bind(wxEVT_SPLITTER_DOUBLECLICKED, [](wxSplitterEvent& e) { e.Veto(); });
    splitter->Bind(wxEVT_SPLITTER_UNSPLIT, [](wxSplitterEvent& e) { e.Veto(); });
    return splitter;
}

}  // namespace

CMainFrame::CMainFrame(orva::document::COrvaDoc& doc, orva::document::OrvaDocTemplate& docTemplate,
                       orva::document::CDocManagerEx& manager, std::function<int()> checkForUpdates)
    : wxFrame(), doc_(doc), docTemplate_(docTemplate), manager_(manager) {
    // First size and place from the primary screen. The stored placement is
    // applied when the frame is shown, once it has its menus, bars and panes.
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const FirstWindowPlacement first = FirstWindowFor(screen.width, screen.height);
    firstRect_ = wxRect(first.left + screen.x, first.top + screen.y, first.width, first.height);
    firstMaximized_ = first.maximized;
    Create(nullptr, wxID_ANY, TitleFor(wxString(doc_.GetTitle().c_str()), doc_.IsModified()), firstRect_.GetPosition(),
           firstRect_.GetSize(), wxDEFAULT_FRAME_STYLE, "CMainFrame");
    // Never smaller than a window that still shows the control panel beside a
    // chart (nor larger than the screen it starts on).
    SetMinSize(wxSize(std::min(kMinWindowWidth, screen.width), std::min(kMinWindowHeight, screen.height)));
    normalRect_ = firstRect_;

    CreateMenus();
    CreateClient();
    status_ = std::make_unique<FrameStatusBar>(
        *this, doc_, [this] { return GetChartPane(); }, [this] { return GetChartView(); });
    status_->Create();
    ReportSplashStep("Status ToolBar.");
    // The toolbars, the current price bar and the View and Chart menus
    // around the panes, and the frame's commands.
    shell_ = std::make_unique<FrameShell>(*this, doc_, mainSplitter_, std::move(checkForUpdates));
    shell_->Create();
    ShowRecentFiles(LoadRecentFiles());
    // The user's choice in the strike list goes to the book.
    Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        if (dynamic_cast<orva::panel::StrikeCombo*>(e.GetEventObject())) doc_.OnStrikeComboChange();
        else e.Skip();
    });
    // The status panes follow the chart and the mouse whenever the program is idle.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        status_->Refresh();
        e.Skip();
    });

    restoreTimer_.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ReturnToNormalRect(); }, restoreTimer_.GetId());
    maximizeTimer_.SetOwner(this);
    Bind(
        wxEVT_TIMER,
        [this](wxTimerEvent&) {
            awaitingMaximize_ = false;
            MarkPlaced();
        },
        maximizeTimer_.GetId());
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        if (placeTimer_.IsRunning()) placeTimer_.StartOnce(kPlaceSettleMs);
        TrackNormalRect();
        e.Skip();
    });
    Bind(wxEVT_MOVE, [this](wxMoveEvent& e) {
        if (placeTimer_.IsRunning()) placeTimer_.StartOnce(kPlaceSettleMs);
        TrackNormalRect();
        e.Skip();
    });
    placeTimer_.SetOwner(this);
    Bind(
        wxEVT_TIMER,
        [this](wxTimerEvent&) {
            // A window manager on a busy machine may map the frame at its
            // smallest size and keep it there: the frame takes its own
            // rectangle, not only its place.
            if (GetRect() != normalRect_) SetSize(normalRect_);
            MarkPlaced();
        },
        placeTimer_.GetId());
    mappedPoll_.SetOwner(this);
    Bind(
        wxEVT_TIMER,
        [this](wxTimerEvent&) {
            if (!IsShownOnScreen()) return;
            mappedPoll_.Stop();
            if (whenMapped_) std::exchange(whenMapped_, nullptr)();
        },
        mappedPoll_.GetId());

    // The book is the active document while this frame serves it.
    doc_.SetFrameServices(this);
    orva::document::SetActiveChartDoc(&doc_);
    orva::chart::SetChartHooks(this);
}

CMainFrame::~CMainFrame() {
    if (orva::chart::GetChartHooks() == this) orva::chart::SetChartHooks(nullptr);
    orva::document::SetActiveChartDoc(nullptr);
    doc_.SetFrameServices(nullptr);
    orva::prefs::ProgramPageServices().SetFrameHooks({});
}

bool CMainFrame::SelectStrikeItem(const std::wstring& prefix) {
    orva::panel::StrikeCombo* combo = orva::panel::FindStrikeCombo(*this);
    return combo && combo->SelectPrefix(prefix);
}

int CMainFrame::FillStrikeCombo(const std::vector<std::wstring>& entries) {
    orva::panel::StrikeCombo* combo = orva::panel::FindStrikeCombo(*this);
    return combo ? combo->Fill(entries) : -1;
}

std::optional<std::vector<std::wstring>> CMainFrame::GetOptionsStrikeList() const {
    orva::panel::ControlPanel* panel = GetControlPanelWindow();
    if (!panel || !panel->Options()) return std::nullopt;
    return panel->Options()->StrikeChoiceTexts();
}

void CMainFrame::SelectOptionsStrike(int index) {
    orva::panel::ControlPanel* panel = GetControlPanelWindow();
    if (panel && panel->Options()) panel->Options()->SelectStrikeChoice(index);
}

int CMainFrame::GetStrikeComboSelection() const {
    orva::panel::StrikeCombo* combo = orva::panel::FindStrikeCombo(*const_cast<CMainFrame*>(this));
    return combo ? combo->GetSelection() : -1;
}

bool CMainFrame::SelectOverlay(int overlayCode) {
    orva::chartview::ChartView* view = GetChartView();
    if (!view) return false;
    view->Controller().ToggleOverlay(overlayCode);
    view->Refresh(false);
    return true;
}

void CMainFrame::RecalcAxisWidth() {
    if (orva::chartview::ChartView* view = GetChartView()) view->RecalcAxisWidth();
}

void CMainFrame::ShowError(const std::wstring& text, const std::wstring& caption) {
    orva::platform::ShowMessageBox(text, caption, orva::platform::kMbOk | orva::platform::kMbIconError,
                                   orva::platform::PromptOwner::MainWindow);
}

void CMainFrame::MarkPlaced() {
    if (placed_) return;
    placed_ = true;
    // The chart window paints again at the user's size, where its drawing
    // tools take what they derive from the screen.
    if (orva::chartview::ChartView* view = GetChartView()) view->Refresh();
}

// The normal rectangle follows the window while it is shown neither
// maximized nor minimized, and only at a usable size: the transient sizes a
// window manager passes through while it maps or maximizes the frame are not
// the user's.
void CMainFrame::TrackNormalRect() {
    if (awaitingMaximize_) {
        // Starting maximized: the sizes before the window manager has
        // maximized the frame are its own, not the user's.
        if (!IsMaximized()) return;
        awaitingMaximize_ = false;
        MarkPlaced();
    }
    if (!placed_ || IsIconized()) return;
    const bool wasMaximized = maximizedWhenShown_;
    maximizedWhenShown_ = IsMaximized();
    if (maximizedWhenShown_ || IsFullScreen()) {
        restoring_ = false;
        restoreTimer_.Stop();
        return;
    }
    if (wasMaximized) {
        // Restored from maximized: the window takes its normal rectangle
        // again, whatever size the window manager remembered (one that
        // maximized the window while mapping it remembers only the smallest
        // size). The sizes it passes through meanwhile are not the user's.
        restoring_ = true;
        restoreAttempts_ = 0;
    }
    if (restoring_) {
        if (GetSize() == normalRect_.GetSize()) {
            restoring_ = false;
            restoreTimer_.Stop();
        } else {
            // Once the window manager's sizes have held still for a moment.
            restoreTimer_.StartOnce(kRestoreSettleMs);
        }
        return;
    }
    const wxRect rect = GetRect();
    if (IsUsableWindowSize(rect.width, rect.height)) normalRect_ = rect;
}

// Sets the normal rectangle after a restore; the window manager may still
// send a size of its own afterwards, which starts the next attempt.
void CMainFrame::ReturnToNormalRect() {
    if (!restoring_ || IsMaximized() || IsIconized() || IsFullScreen()) return;
    if (GetSize() == normalRect_.GetSize() || ++restoreAttempts_ > kMostRestoreAttempts) {
        restoring_ = false;
        return;
    }
    SetSize(normalRect_);
}

std::vector<ScreenRect> CMainFrame::Screens() {
    std::vector<ScreenRect> screens;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect g = wxDisplay(i).GetGeometry();
        screens.push_back({g.x, g.y, g.width, g.height});
    }
    return screens;
}

// The placement the window was closed with, when one is stored: its normal
// rectangle when that is of a usable size on a present screen (else the
// first rectangle stays), and maximized when it was closed so. Applied after
// the frame has its menus, bars and panes, and the maximized state only once
// the frame is shown, so that the window manager knows the normal size to
// return to.
void CMainFrame::ShowWithPlacement() {
    bool maximize = firstMaximized_;
    if (const auto stored = ParseWindowPlacement(settings::GetProfileText(kPlacementSection, kPlacementEntry))) {
        if (const auto rect = UsableNormalRect(*stored, Screens())) {
            normalRect_ = wxRect(rect->x, rect->y, rect->width, rect->height);
            SetSize(normalRect_);
        }
        maximize = stored->showCommand == kShowMaximized;
    }
    Show(true);
    KeepPaneLayout();
    if (!maximize) {
        // A window manager maps the frame where it chooses; once mapped, the
        // frame goes to its own place, which from then on follows the user.
        WhenMapped([this] { placeTimer_.StartOnce(kPlaceSettleMs); });
        return;
    }
    // Maximized once the window manager has mapped the frame at its normal
    // rectangle, which it then restores to. Without a window manager that
    // maximizes, the sizes count as the user's after a while all the same.
    awaitingMaximize_ = true;
    WhenMapped([this] { Maximize(true); });
    maximizeTimer_.StartOnce(kMaximizeWaitMs);
}

void CMainFrame::WhenFirstActive(std::function<void()> step) {
    const bool waiting = static_cast<bool>(whenFirstActive_);
    whenFirstActive_ = std::move(step);
    if (waiting) return;
    // Active, the frame may still be taking the size it asked for: the step
    // runs once that has held still (a window it centres on the frame is
    // centred on the frame the user sees).
    firstActiveTimer_.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (whenFirstActive_) CallAfter(std::exchange(whenFirstActive_, nullptr));
    }, firstActiveTimer_.GetId());
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (firstActiveTimer_.IsRunning()) firstActiveTimer_.StartOnce(kFirstActiveSettleMs);
    });
    if (IsActive()) {
        firstActiveTimer_.StartOnce(kFirstActiveSettleMs);
        return;
    }
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (event.GetActive() && whenFirstActive_ && !firstActiveTimer_.IsRunning())
            firstActiveTimer_.StartOnce(kFirstActiveSettleMs);
    });
}

// Where the window manager put the frame is known once its moves have held
// still after the mapping. The mapping is looked for on a timer, not on idle
// events asked for again and again, which would keep a processor busy for as
// long as a loaded machine takes to map the window.
void CMainFrame::WhenMapped(std::function<void()> step) {
    whenMapped_ = std::move(step);
    mappedPoll_.Start(kMappedPollMs);
}

void CMainFrame::SaveWindowPlacement() {
    const bool minimized = IsIconized();
    const bool maximized = !minimized && IsMaximized();
    const ScreenRect normal = NormalRectToStore({normalRect_.x, normalRect_.y, normalRect_.width, normalRect_.height},
                                                {firstRect_.x, firstRect_.y, firstRect_.width, firstRect_.height});
    const WindowPlacement p = PlacementOnClose(minimized, maximized, minimized && maximizedWhenShown_, normal.x,
                                               normal.y, normal.x + normal.width, normal.y + normal.height);
    if (!settings::WriteProfileText(kPlacementSection, kPlacementEntry, FormatWindowPlacement(p)))
        platform::LogLine() << "The window placement could not be stored";
}

bool CMainFrame::CreateClient() {
    // Height of the upper row (control panel and chart window); the Autopilot
    // pane takes the rest. Stored sizes are bounded to the screen.
    const int maxSize = 1 << 15;
    std::int32_t storedHeight = 0;
    if (settings::GetProgVal(settings::setting::TAB_DEF_HIT2, &storedHeight, sizeof storedHeight) ==
        sizeof storedHeight)
        storedUpperRow_ = storedHeight;
    upperRowHeight_ = UpperRowHeight(storedUpperRow_, 0, {});

    mainSplitter_ = MakeStaticSplitter(this, wxID_ANY);
    autopilotPage_ = new orva::panel::AutopilotPane(
        mainSplitter_, doc_, [this](bool full) { PostRefreshAutopilot(full); }, kAutopilotPaneName);
    wxWindow* autopilot = autopilotPage_;
    autopilotPane_ = autopilot;
    panelSplitter_ = MakeStaticSplitter(mainSplitter_, wxID_ANY);

    int ppi = wxGetDisplayPPI().x;
    if (ppi <= 0) ppi = 96;
    panelWidth_ = ControlPanelWidth(ReadIntSetting(settings::setting::TAB_DEF_WID), ppi);
    if (panelWidth_ < 0 || panelWidth_ > maxSize) panelWidth_ = kFactoryControlPanelWidth;

    // The control panel: its tabs follow the book's hints; the page it shows
    // picks the lower pane.
    orva::panel::FrameLink link;
    link.showHideAutopilot = [this](int which) { ShowHideAutopilot(which); };
    link.deleteOrder = [this] { DeleteSelectedOrder(&doc_); };
    link.refreshAutopilot = [this] {
        if (autopilotPage_) autopilotPage_->RefreshPage(false);
    };
    // The settings pages edit the active book's current chart; what only the
    // windows can do (the beep, the price axis) comes from the frame.
    orva::prefs::ProgramPageServices().SetFrameHooks(
        {.beep = [] { wxBell(); },
         .refreshAutopilot = [this] { PostRefreshAutopilot(false); },
         .hasChartWindow = [this] { return GetChartView() != nullptr; },
         .recalcAxisWidth =
             [this] {
                 if (orva::chartview::ChartView* view = GetChartView()) view->RecalcAxisWidth();
             },
         .searchProgress = orva::prefs::ShowSearchProgress,
         // The tool pages edit the tool being placed, else the look the
         // next tool of the picked type takes.
         .drawingState = [this] { return orva::prefs::DocumentDrawingState(&doc_); }});
    link.prefsPage = [](wxWindow* parent, orva::panel::PanelTab*& tab) -> wxWindow* {
        auto* prefs = new orva::prefs::PrefsTab(parent, orva::prefs::ProgramPageServices(),
                                                [](const char* text) { ReportSplashStep(text); });
        if (!prefs->Created()) {
            prefs->Destroy();
            return nullptr;
        }
        tab = prefs;
        return prefs;
    };
    link.refreshLedger = [this] { RefreshLedger(); };
    // The Charts tab's "Choose Commodities": the chooser runs once the
    // combo's own choice is done.
    link.commodityChooser = [this] {
        CallAfter([this] {
            wxCommandEvent event(wxEVT_MENU, MenuIdOf(frame_cmd::kCommodityChooserButton));
            event.SetEventObject(this);
            GetEventHandler()->ProcessEvent(event);
        });
    };
    wxWindow* panel = new orva::panel::ControlPanel(panelSplitter_, doc_, std::move(link), kControlPanelPaneName);
    // The chart window shows the book's current chart and hears its hints.
    auto* chart = new orva::chartview::ChartView(panelSplitter_, &doc_);
    // A replay step from the chart's keys or menu refreshes the Autopilot
    // pane once the step is done, as the Play Controls' steps do.
    chart->Controller().SetAutopilotRefresh([this] { CallAfter([this] { RefreshAutopilotPane(); }); });
    // The start lays the chart window out at passing sizes before the frame
    // stands at its place; the drawing tools take the screen from then on.
    chart->SetAtUsersSize([this] { return placed_; });

    panelSplitter_->SplitVertically(panel, chart, panelWidth_);
    mainSplitter_->SplitHorizontally(panelSplitter_, autopilot, upperRowHeight_);
    // The control panel asks for its first page's lower pane when it shows
    // that page; until the control panel exists the frame starts as its
    // chart page asks: the lower pane out of sight, the chart at full height.
    ShowHideAutopilot(0);

    // The frame passes through small sizes while the window manager maps and
    // decorates it, and the splitters squeeze their first panes to fit: each
    // time the panes are sized, the control panel column and the upper row
    // are set again to their own sizes when the frame has room for them.
    panelSplitter_->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        if (!layoutQueued_) {
            layoutQueued_ = true;
            CallAfter(&CMainFrame::KeepPaneLayout);
        }
    });
    // A column width the user drags the divider to becomes the panel's width,
    // and is stored for the next start as the control panel stores it.
    panelSplitter_->Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, [this](wxSplitterEvent& e) {
        userMovesDivider_ = true;
        e.Skip();
    });
    panelSplitter_->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this](wxSplitterEvent& e) {
        if (userMovesDivider_ && e.GetSashPosition() >= 0) {
            panelWidth_ = e.GetSashPosition();
            const std::int32_t width = panelWidth_;
            settings::SetProgVal(settings::setting::TAB_DEF_WID, &width, sizeof width);
        }
        userMovesDivider_ = false;
        e.Skip();
    });
    // The upper row's height the user drags the divider to while the lower
    // pane shows is its height from now on, and is stored for the next start.
    // The panel splitter's own notices pass by here too: only the upper
    // row's divider counts.
    mainSplitter_->Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, [this](wxSplitterEvent& e) {
        if (e.GetEventObject() == mainSplitter_) userMovesUpperRow_ = true;
        e.Skip();
    });
    mainSplitter_->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this](wxSplitterEvent& e) {
        if (e.GetEventObject() == mainSplitter_) {
            if (const auto height = UpperRowHeightToStore(e.GetSashPosition(), userMovesUpperRow_, !lowerPaneHidden_)) {
                storedUpperRow_ = *height;
                upperRowHeight_ = *height;
                const std::int32_t value = *height;
                settings::SetProgVal(settings::setting::TAB_DEF_HIT2, &value, sizeof value);
            }
            userMovesUpperRow_ = false;
        }
        e.Skip();
    });
    return true;
}

void CMainFrame::KeepPaneLayout() {
    layoutQueued_ = false;
    if (!panelSplitter_ || !mainSplitter_ || userMovesDivider_) return;
    const int room = panelSplitter_->GetClientSize().x - panelSplitter_->GetSashSize();
    if (savedPanelWidth_ == 0 && room > panelWidth_ && panelSplitter_->GetSashPosition() != panelWidth_)
        panelSplitter_->SetSashPosition(panelWidth_);
    if (lowerPaneHidden_) {
        mainSplitter_->SetSashPosition(kUpperRowOutOfSight);
    } else if (!userMovesUpperRow_) {
        // The row takes its part of the frame's height as it is now (grown,
        // maximized or made smaller), the lower pane the rest.
        const int rows = UpperAndLowerRows();
        upperRowHeight_ = UpperRowHeight(storedUpperRow_, rows, RowLeast());
        if (rows > 0 && mainSplitter_->GetSashPosition() != upperRowHeight_)
            mainSplitter_->SetSashPosition(upperRowHeight_);
    }
}

int CMainFrame::UpperAndLowerRows() const {
    return std::max(mainSplitter_->GetClientSize().y - mainSplitter_->GetSashSize(), 0);
}

RowLeastHeights CMainFrame::RowLeast() const {
    RowLeastHeights least;
    if (const orva::chartview::ChartView* view = GetChartView()) least.upper = view->LeastHeight();
    // The ledger takes the same height as the Autopilot page, so that the
    // rows are the same whichever tabs were chosen before.
    if (autopilotPage_ != nullptr) least.lower = autopilotPage_->LeastHeight();
    return least;
}

void CMainFrame::ToggleControlPanel() {
    if (!panelSplitter_) return;
    const int width = panelSplitter_->GetSashPosition();
    if (savedPanelWidth_ == 0 && width > 0) {
        savedPanelWidth_ = width;
        // The splitter reads 0 as "the middle"; a position counted back from
        // the far edge by the whole width is the left edge itself.
        panelSplitter_->SetSashPosition(-panelSplitter_->GetClientSize().x);
    } else {
        panelSplitter_->SetSashPosition(savedPanelWidth_ > 0 ? savedPanelWidth_ : panelWidth_);
        savedPanelWidth_ = 0;
    }
    panelSplitter_->UpdateSize();
    if (wxWindow* panel = GetControlPanel()) panel->SetFocus();
}

void CMainFrame::RefreshAutopilot() { PostRefreshAutopilot(true); }

void CMainFrame::SendRefreshAutopilot() {
    if (autopilotPage_) autopilotPage_->RefreshPage(true);
}

void CMainFrame::RefreshAutopilotPane() {
    if (autopilotPage_ != nullptr && GetAutopilotPane() == static_cast<wxWindow*>(autopilotPage_))
        autopilotPage_->RefreshPage(false);
}

void CMainFrame::PostRefreshAutopilot(bool full) {
    CallAfter([this, full] {
        if (autopilotPage_) autopilotPage_->RefreshPage(full);
    });
}

void CMainFrame::ShowHideAutopilot(int which) {
    lowerPaneHidden_ = which == 0;
    wxWindow* lower = mainSplitter_->GetWindow2();
    if (which == 0) {
        // The upper row asks for more height than any screen has: the lower
        // pane is pushed out of sight and stays so when the frame grows. Its
        // page is hidden too: left shown, it stayed drawn where it last was,
        // over the control panel and the chart.
        mainSplitter_->SetSashGravity(1.0);
        mainSplitter_->SetSashPosition(kUpperRowOutOfSight);
        if (lower) lower->Hide();
        return;
    }
    // The Autopilot pane (1) or the account ledger (any other) takes the
    // lower pane; the ledger is made the first time it is asked for.
    wxWindow* wanted = autopilotPane_;
    if (which != 1) {
        if (!ledgerPage_) {
            ledgerPage_ = new orva::panel::LedgerPage(mainSplitter_, doc_);
            ledgerPage_->Hide();
            // The splitter keeps a pane's minimal size: pushed out of sight,
            // the ledger would keep the upper row from the frame's bottom.
            ledgerPage_->SetMinSize(wxSize(1, 1));
        }
        wanted = ledgerPage_;
    }
    if (lower && wanted && lower != wanted) {
        mainSplitter_->ReplaceWindow(lower, wanted);
        lower->Hide();
    }
    if (wanted) wanted->Show();
    if (wanted == ledgerPage_) ledgerPage_->UpdateLedger();
    // The upper row takes its stored height again, or without one what the
    // frame leaves above the lower pane.
    upperRowHeight_ = UpperRowHeight(storedUpperRow_, UpperAndLowerRows(), RowLeast());
    mainSplitter_->SetSashGravity(0.0);
    mainSplitter_->SetSashPosition(upperRowHeight_);
}

void CMainFrame::RefreshLedger() {
    if (ledgerPage_) ledgerPage_->UpdateLedger();
}

void CMainFrame::CreateMenus() {
    auto* file = new wxMenu;
    file->Append(wxID_NEW, "&New\tCtrl+N");
    file->Append(wxID_OPEN, "&Open...\tCtrl+O");
    file->Append(wxID_SAVE, "&Save\tCtrl+S");
    file->Append(wxID_SAVEAS, "Save &As...");
    file->AppendSeparator();
    file->Append(wxID_PRINT, "&Print...\tCtrl+P");
    file->Append(wxID_PREVIEW, "Print Pre&view");
    file->Append(wxID_PRINT_SETUP, "P&rint Setup...");
    file->AppendSeparator();
    file->Append(wxID_EXIT, "E&xit");
    auto* help = new wxMenu;
    // The name's "&" is shown, not taken for a mnemonic mark.
    help->Append(wxID_ABOUT, wxString("&About ") + wxControl::EscapeMnemonics(kProgramName) + "...");
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(help, "&Help");
    SetMenuBar(bar);

    Bind(wxEVT_MENU, &CMainFrame::OnNew, this, wxID_NEW);
    Bind(wxEVT_MENU, &CMainFrame::OnOpen, this, wxID_OPEN);
    Bind(wxEVT_MENU, &CMainFrame::OnSave, this, wxID_SAVE);
    Bind(wxEVT_MENU, &CMainFrame::OnSaveAs, this, wxID_SAVEAS);
    Bind(wxEVT_MENU, &CMainFrame::OnPrint, this, wxID_PRINT);
    Bind(wxEVT_MENU, &CMainFrame::OnPrintPreview, this, wxID_PREVIEW);
    Bind(wxEVT_MENU, &CMainFrame::OnPrintSetup, this, wxID_PRINT_SETUP);
    // The chart window prints and previews whenever it is shown.
    for (const int id : {wxID_PRINT, wxID_PREVIEW})
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(GetChartView() != nullptr); }, id);
    Bind(wxEVT_MENU, &CMainFrame::OnExit, this, wxID_EXIT);
    Bind(wxEVT_MENU, &CMainFrame::OnAbout, this, wxID_ABOUT);
    Bind(wxEVT_MENU, &CMainFrame::OnRecentFile, this, wxID_FILE1, wxID_FILE1 + kRecentFileCount - 1);
    // The overlay commands are rows of the frame's command table, bound with
    // the other frame commands (FrameShell).
}

void CMainFrame::PostShowHiddenGame() { CallAfter(&CMainFrame::ShowHiddenGame); }

void CMainFrame::ShowHiddenGame() {
    wxWindow* shown = panelSplitter_ ? panelSplitter_->GetWindow2() : nullptr;
    if (shown == nullptr || (hiddenView_ != nullptr && shown == hiddenView_)) return;
    if (hiddenView_ == nullptr) {
        hiddenView_ = new HiddenView(panelSplitter_, [this] { ShowCharts(); });
        hiddenView_->Hide();
    }
    keptChartView_ = shown;
    hiddenView_->SetSize(shown->GetRect());
    panelSplitter_->ReplaceWindow(shown, hiddenView_);
    shown->Hide();
    hiddenView_->Show();
    panelSplitter_->UpdateSize();
    hiddenView_->Refresh(false);
    hiddenView_->StartGame();
}

void CMainFrame::ShowCharts() {
    wxWindow* shown = panelSplitter_ ? panelSplitter_->GetWindow2() : nullptr;
    if (hiddenView_ == nullptr || shown != hiddenView_ || keptChartView_ == nullptr) return;
    hiddenView_->StopGame();
    panelSplitter_->ReplaceWindow(hiddenView_, keptChartView_);
    hiddenView_->Hide();
    keptChartView_->Show();
    panelSplitter_->UpdateSize();
    keptChartView_->Refresh(false);
    keptChartView_->SetFocus();
}

std::unique_ptr<orva::document::HowToWindow> CMainFrame::CreateHowToWindow() {
    // The window tells the book when it is gone; the book outlives the frame.
    orva::document::COrvaDoc* doc = &doc_;
    FrameShell* shell = shell_.get();
    return CreateQuickStart(
        this, [shell](const std::string& url) { shell->OpenPage(url); }, [doc] { doc->OnHowToWindowClosed(); });
}

wxWindow* CMainFrame::GetChartPane() const {
    if (!panelSplitter_ || !panelSplitter_->IsSplit()) return nullptr;
    wxWindow* w = panelSplitter_->GetWindow2();
    return w && w->GetName() == kChartPaneName ? w : nullptr;
}

orva::chartview::ChartView* CMainFrame::GetChartView() const {
    return dynamic_cast<orva::chartview::ChartView*>(GetChartPane());
}

wxWindow* CMainFrame::GetControlPanel() const {
    if (!panelSplitter_) return nullptr;
    wxWindow* w = panelSplitter_->GetWindow1();
    return w && w->GetName() == kControlPanelPaneName ? w : nullptr;
}

orva::panel::ControlPanel* CMainFrame::GetControlPanelWindow() const {
    return dynamic_cast<orva::panel::ControlPanel*>(GetControlPanel());
}

wxWindow* CMainFrame::GetAutopilotPane() const {
    if (!mainSplitter_ || !mainSplitter_->IsSplit()) return nullptr;
    wxWindow* w = mainSplitter_->GetWindow2();
    return w && w->GetName() == kAutopilotPaneName ? w : nullptr;
}

std::wstring CMainFrame::AboutText() {
    // The versions are read from the program's own file.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string versions = AboutVersionText(CollectFileVersions({ec ? std::filesystem::path() : self}));
    return std::wstring(kProgramNameW) + L" 5.0 (" + wxString(kAppTitle).ToStdWstring() +
           L")\nCharting of commodity futures and practice trading with simulated money.\n"
           L"Copyright Velmor Software." + wxString::FromUTF8(versions).ToStdWstring();
}

wxString CMainFrame::TitleFor(const wxString& bookTitle, bool modified) {
    wxString title = bookTitle;
    if (modified) title += " (modified)";
    return title + " - " + kAppTitle;
}

// --- The book and its File commands ------------------------------------------

void CMainFrame::StopPlayback() {
    if (shell_) shell_->RunCommand(playback_cmd::kStop);
}

void CMainFrame::ShowPhysicalCommodityButtons(bool show) {
    if (shell_) shell_->ShowPhysicalCommodityButtons(show);
}

void CMainFrame::AddRecentFile(const std::filesystem::path& path) { ShowRecentFiles(orva::app::AddRecentFile(path)); }

void CMainFrame::ShowRecentFiles(const std::vector<std::filesystem::path>& files) {
    wxMenuBar* bar = GetMenuBar();
    wxMenu* file = bar != nullptr ? bar->GetMenu(0) : nullptr;
    if (file == nullptr) return;
    for (int i = 0; i < kRecentFileCount; ++i)
        if (file->FindItem(wxID_FILE1 + i) != nullptr) file->Destroy(wxID_FILE1 + i);
    if (recentSeparator_ != nullptr) {
        file->Destroy(recentSeparator_);
        recentSeparator_ = nullptr;
    }
    recentFiles_ = files;
    if (recentFiles_.size() > static_cast<std::size_t>(kRecentFileCount)) recentFiles_.resize(kRecentFileCount);
    if (recentFiles_.empty()) return;
    // Above Exit, with a separator between them and Exit.
    std::size_t at = 0;
    if (file->FindChildItem(wxID_EXIT, &at) == nullptr) at = file->GetMenuItemCount();
    for (std::size_t i = 0; i < recentFiles_.size(); ++i)
        file->Insert(at + i, wxID_FILE1 + static_cast<int>(i),
                     wxString::FromUTF8(RecentFileLabel(static_cast<int>(i), recentFiles_[i])));
    recentSeparator_ = file->InsertSeparator(at + recentFiles_.size());
}

void CMainFrame::OnRecentFile(wxCommandEvent& event) {
    const auto index = static_cast<std::size_t>(event.GetId() - wxID_FILE1);
    if (index >= recentFiles_.size()) return;
    const std::filesystem::path path = recentFiles_[index];
    if (docTemplate_.OpenDocumentFile(path) != nullptr) {
        AddRecentFile(path);
        return;
    }
    // A book that is no longer there leaves the list (the reader has said why it could not be opened).
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) ShowRecentFiles(RemoveRecentFile(path));
}

void CMainFrame::TitleChanged() { SetTitle(TitleFor(wxString(doc_.GetTitle().c_str()), doc_.IsModified())); }

int CMainFrame::RunQuestion(const std::wstring& caption, const std::wstring& text, bool webPageButton,
                            bool& dontAskAgain) {
    return orva::app::RunAskUserDlg(this, caption, text, webPageButton, dontAskAgain);
}

std::optional<std::filesystem::path> CMainFrame::PromptSavePath(const std::wstring& proposedName, bool replace) {
    std::filesystem::path name(proposedName);
    const orva::document::DocFileType* book = manager_.Templates().empty() ? nullptr : &manager_.Templates().front();
    if (!manager_.DoPromptFileName(name, replace ? orva::document::kTitleSaveAs : orva::document::kTitleSaveCopy,
                                   orva::document::kOfnHideReadOnly | orva::document::kOfnPathMustExist, false, book))
        return std::nullopt;
    return name;
}

bool CMainFrame::TakeLastBookResetRequest() { return takeLastBookReset_ ? takeLastBookReset_() : false; }

void CMainFrame::DownloadHistory(const std::set<std::int32_t>& symbolIds) { shell_->DownloadHistory(symbolIds); }

void CMainFrame::SetHideFilledOrders(int value) {
    if (hideFilledOrders_) hideFilledOrders_(value);
}

void CMainFrame::StartAutosaveTimer(int milliseconds) {
    autosaveTimer_.SetOwner(this, kAutosaveTimerId);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { doc_.OnAutosaveTimer(); }, kAutosaveTimerId);
    autosaveTimer_.Start(milliseconds);
}

void CMainFrame::OnNew(wxCommandEvent&) { docTemplate_.OpenDocumentFile({}); }

void CMainFrame::OnOpen(wxCommandEvent&) {
    std::filesystem::path name;
    if (!manager_.DoPromptFileName(name, orva::document::kTitleOpen,
                                   orva::document::kOfnHideReadOnly | orva::document::kOfnFileMustExist, true, nullptr))
        return;
    if (docTemplate_.OpenDocumentFile(name) != nullptr) AddRecentFile(name);
}

// A book without a file is saved through the Save As dialog; the document
// says when its file is read-only and then offers the dialog.
void CMainFrame::OnSave(wxCommandEvent&) { doc_.DoSave(doc_.GetPathName(), true); }

void CMainFrame::OnSaveAs(wxCommandEvent&) { doc_.DoSave({}, true); }

void CMainFrame::OnPrint(wxCommandEvent&) {
    if (orva::chartview::ChartView* view = GetChartView()) chartOutput_.Print(this, *view);
}

void CMainFrame::OnPrintPreview(wxCommandEvent&) {
    if (orva::chartview::ChartView* view = GetChartView()) chartOutput_.Preview(this, *view);
}

void CMainFrame::OnPrintSetup(wxCommandEvent&) { chartOutput_.PageSetup(this); }

void CMainFrame::CaptureChart() {
    if (orva::chartview::ChartView* view = GetChartView()) chartOutput_.SaveCapture(this, *view);
}
void CMainFrame::OnExit(wxCommandEvent&) { Close(false); }

void CMainFrame::OnAbout(wxCommandEvent&) {
    platform::ShowMessageBox(AboutText(), std::wstring(L"About ") + kProgramNameW,
                             platform::kMbOk | platform::kMbIconInformation, platform::PromptOwner::MainWindow);
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    shell_->OnFrameClose();
    SaveWindowPlacement();
    // Closing with Ctrl and Shift held returns every preference to the
    // factory settings (after a question).
    if (wxGetKeyState(WXK_CONTROL) && wxGetKeyState(WXK_SHIFT)) {
        platform::LogLine() << "Closing with Ctrl and Shift held: Revert to Factory Settings";
        shell_->RunCommand(32858);
    }
    // A modified book is offered for saving; Cancel keeps the program open.
    if (event.CanVeto() && !doc_.SaveModified()) {
        event.Veto();
        return;
    }
    doc_.OnCloseDocument();
    event.Skip();  // the default handler destroys the frame, which ends the program
}

}  // namespace orva::app
