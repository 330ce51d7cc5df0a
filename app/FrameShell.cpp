/*
 * Builds what surrounds the chart in the main window (toolbars, menus, docking layout) and carries
 * out the commands they offer. Create has to run in its order: the bars are made, then measured
 * and docked, then the menus are added and the events bound. A menu item, a button and a key all
 * end in RunCommand, which handles window matters itself and passes the rest to commands_, while
 * OnUpdate answers for their enabled and checked state. Idle and size events keep the price bar,
 * the starting chart and the wrapped bar rows up to date. Downloads go through ConnectDataService,
 * and OnFrameClose stores the layout for the next run's LayOut.
 */
#include "app/FrameShell.h"

#include <wx/aui/aui.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textdlg.h>

#include <wx/aui/auibar.h>
#include <wx/datetime.h>

#include <algorithm>
#include <stdexcept>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/DdeServer.h"
#include "app/HelpPages.h"
#include "app/InstalledSample.h"
#include "app/ShellDialogs.h"
#include "app/SplashWindow.h"
#include "app/SpreadMarginsDialog.h"
#include "app/MainFrame.h"
#include "app/VersionInfo.h"
#include "app/StatusTexts.h"
#include "app/ToolbarIcons.h"
#include "app/Toolbars.h"
#include "chart/OrvaChart.h"
#include "chartview/wx/ChartView.h"
#include "chartview/wx/OpenUrl.h"
#include "dataservice/ServiceConnection.h"
#include "dataservice/ServiceReplies.h"
#include "dataservice/VelmorDataServerComm.h"
#include "app/wx/DataDownloadDialog.h"
#include "app/wx/DataDownloadSettingsDialog.h"
#include "app/wx/UsableComms.h"
#include "marketdata/TimeZoneRegistry.h"
#include "marketdata/VSymbolDatabase.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "panel/wx/ControlPanel.h"
#include "panel/wx/StrikeCombo.h"
#include "chartview/ChartViewRenderer.h"
#include "tools/MarkedOrder.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"
#include "platform/wx/WxSurface.h"
#include "prefs/wx/LongTermDialog.h"
#include "platform/Folders.h"
#include "settings/ProgSettings.h"
#include "settings/RegistryServices.h"

namespace orva::app {

namespace {

constexpr int kPlaybackTimerId = 2300;
constexpr const char* kClientPaneName = "Client";
// A pixel an icon draws in exactly this colour becomes transparent too, so icons cannot use it.
const wxColour kMaskColour(255, 0, 255);

// A button's picture: drawn without smoothing on a mask colour that becomes transparent.
wxBitmap ButtonBitmap(int command, PixelSize size, int mode = 2) {
    wxBitmap bitmap(size.width, size.height, 24);
    {
        // The inner block ends the memory DC, and with it the bitmap's selection into it, before
        // the mask is made from the finished picture.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(kMaskColour));
        dc.Clear();
        orva::platform::WxSurface::Options options;
        // Smoothing would blend edge pixels with the mask colour. The blends no longer equal it,
        // so they would stay visible as a coloured fringe around the icon.
        options.antialias = false;
        orva::platform::WxSurface surface(dc, options);
        DrawButtonIcon(surface, command, size, mode);
    }
    bitmap.SetMask(new wxMask(bitmap, kMaskColour));
    return bitmap;
}

// There is no case for a left edge; a value outside the three cases docks at the top.
int DockDirection(DockSide side) {
    switch (side) {
        case DockSide::Top: return wxAUI_DOCK_TOP;
        case DockSide::Right: return wxAUI_DOCK_RIGHT;
        case DockSide::Bottom: return wxAUI_DOCK_BOTTOM;
    }
    return wxAUI_DOCK_TOP;
}

/// The frame's toolbars: a bar docked at a side edge is turned upright before
/// the first layout. A button's tooltip opens by the pointer: the
/// toolkit keeps a shown tooltip where it opened while the bar changes its
/// text to the next button's name, so a user moving along a bar read each
/// name under the button the tooltip first came for.
class FrameToolBar : public wxAuiToolBar {
public:
    FrameToolBar(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style)
        : wxAuiToolBar(parent, id, position, size, style) {
        // A handler attached with Bind is tried before the class's own event table, which is what
        // lets OnPointerMove act ahead of the toolkit's handler.
        Bind(wxEVT_MOTION, &FrameToolBar::OnPointerMove, this);
        tipPause_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowTipUnderPointer(); });
    }
    using wxAuiToolBar::SetOrientation;

private:
    /// Long enough for the toolkit to close the tooltip taken off.
    static constexpr int kTipPauseMs = 200;

    // Runs before the bar's own handler. On another button the tooltip is
    // taken off and the bar's handler left without a change to make; the
    // button's own comes a moment later, opened where the pointer is.
    void OnPointerMove(wxMouseEvent& event) {
        wxAuiToolBarItem* item = FindToolByPositionWithPacking(event.GetX(), event.GetY());
        if (item != nullptr && item != m_tipItem) {
            UnsetToolTip();
            // This also records which button the pause is for: ShowTipUnderPointer compares the
            // button under the pointer with it when the timer fires.
            m_tipItem = item;
            // Starting a running timer begins its wait anew, so a pointer that crosses several
            // buttons quickly gets the tooltip of the last one only.
            tipPause_.StartOnce(kTipPauseMs);
        }
        event.Skip();
    }

    // The pointer's place is asked for again because it may have moved during the pause. If it has
    // left the bar or stands on another button than the noted one, no tooltip is shown.
    void ShowTipUnderPointer() {
        const wxPoint at = ScreenToClient(wxGetMousePosition());
        wxAuiToolBarItem* item = FindToolByPositionWithPacking(at.x, at.y);
        if (item == nullptr || item != m_tipItem || item->GetShortHelp().empty()) return;
        SetToolTip(item->GetShortHelp());
    }

    wxTimer tipPause_;
};

}  // namespace

/// The current price bar: the price, date, open, high, low, close and study
/// value of the current bar ("Last") and of the bar under the pointer ("Cursor").
class CurrentPriceBar : public wxPanel {
public:
    explicit CurrentPriceBar(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
        // Three rows of eight cells, filled from left to right in the order of the add calls
        // below. The heading row is a blank, "Price", "Date" and five headers; the other two are a
        // name and seven values, so adding a column means changing all three rows and the 8.
        auto* grid = new wxFlexGridSizer(3, 8, 1, 10);
        auto add = [&](const wxString& text) {
            auto* label = new wxStaticText(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                                           wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
            // The width is fixed from a sample number, and the label's no-autoresize style holds
            // it there, so the columns do not shift as prices change.
            label->SetMinSize(wxSize(GetTextExtent("99999.99").x + 6, -1));
            grid->Add(label, 0, wxEXPAND);
            return label;
        };
        add("");
        add("Price");
        add("Date");
        for (auto& h : headers_) h = add("");
        add("Last");
        for (auto& v : last_) v = add("");
        add("Cursor");
        for (auto& v : cursor_) v = add("");
        SetSizerAndFit(grid);
    }

    void ShowTexts(const PriceBarTexts& t) {
        for (std::size_t i = 0; i < headers_.size(); ++i) Set(headers_[i], t.headers[i]);
        for (std::size_t i = 0; i < last_.size(); ++i) Set(last_[i], t.last[i]);
        for (std::size_t i = 0; i < cursor_.size(); ++i) Set(cursor_[i], t.cursor[i]);
    }

private:
    // OnIdle sends the texts on each idle pass while the bar is visible. Setting only those that
    // differ spares the labels needless repainting.
    static void Set(wxStaticText* label, const std::wstring& text) {
        const wxString s(text);
        if (label->GetLabel() != s) label->SetLabel(s);
    }
    std::array<wxStaticText*, 5> headers_{};
    std::array<wxStaticText*, 7> last_{};
    std::array<wxStaticText*, 7> cursor_{};
};

// The computer's local time and zone, for the daily check's schedule.
static orva::marketdata::DateTime LocalNow() {
    const wxDateTime now = wxDateTime::Now();
    // wxDateTime counts months from 0, so March arrives as 2 and is passed on as 3.
    return orva::marketdata::DateTime(now.GetYear(), static_cast<int>(now.GetMonth()) + 1, now.GetDay(),
                                      now.GetHour(), now.GetMinute(), now.GetSecond());
}

// The timers name this object as their owner and carry ids, so their events arrive at the handlers
// bound in the body. Nothing is built or bound on the frame yet; that waits for Create.
FrameShell::FrameShell(CMainFrame& frame, orva::document::COrvaDoc& doc, wxWindow* client,
                       std::function<int()> checkForUpdates)
    : frame_(frame), doc_(doc), client_(client), manager_(std::make_unique<wxAuiManager>()),
      playback_(*this), commands_(playback_), playbackTimer_(this, kPlaybackTimerId),
      dailyTimer_(this, NewDataOffer::kDailyTimer), startupTimer_(this, NewDataOffer::kStartupTimer),
      // The check answers on its worker thread; the frame's thread takes the answer.
      newDataChecker_([] { return std::make_unique<orva::dataservice::HttpServiceConnection>(
                               orva::dataservice::DataServiceAddress()); },
                      [this](bool hasNewData) {
                          frame_.CallAfter([this, hasNewData] {
                              newData_.OnNewData(hasNewData, [this] { StartDataDownload(); });
                          });
                      }),
      newData_(*this, this, LocalNow, [] { return orva::marketdata::TimeZoneRegistry::LocalZoneName(); }),
      checkForUpdates_(std::move(checkForUpdates)) {
    // An empty std::function would otherwise fail only when the user asks for an update, so the
    // mistake is made to show at construction.
    if (!checkForUpdates_) throw std::invalid_argument("the frame was made without the program's update check");
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { playback_.OnTimer(&doc_); }, kPlaybackTimerId);
    // Both timers share one handler, and newData_ tells them apart by the id it is given.
    for (int id : {NewDataOffer::kDailyTimer, NewDataOffer::kStartupTimer})
        Bind(wxEVT_TIMER, [this](wxTimerEvent& e) { newData_.OnTimer(e.GetId(), &doc_); }, id);
}

// The check needs the service's address and this run's account key; it never
// asks the user for them, so without them it is not made.
void FrameShell::Start() {
    auto* database = doc_.GetSymbolDatabase();
    const std::string address = orva::dataservice::DataServiceAddress();
    const std::string key = orva::dataservice::SessionAccountKey();
    if (database == nullptr || key.empty() || !platform::IsAllowedServiceAddress(address)) return;
    // The form and the starting point are both worked out here, on the calling thread, before the
    // checker is started.
    newDataChecker_.Start(orva::dataservice::ServiceForm(key, ""), orva::dataservice::NewDataSince(*database));
}

// An id other than the daily timer's is taken for the startup timer.
void FrameShell::Arm(int timerId, long long milliseconds) {
    wxTimer& timer = timerId == NewDataOffer::kDailyTimer ? dailyTimer_ : startupTimer_;
    // wxTimer takes an int of milliseconds, whose largest value is a little under 25 days. A wait
    // of 30 days (2,592,000,000 ms) would not fit, so it is cut to 2,147,483,647 ms. One shot: the
    // timer has to be armed again for another turn.
    timer.Start(static_cast<int>(std::min<long long>(milliseconds, 0x7fffffff)), wxTIMER_ONE_SHOT);
}

void FrameShell::Kill(int timerId) { (timerId == NewDataOffer::kDailyTimer ? dailyTimer_ : startupTimer_).Stop(); }

void FrameShell::InstallMarkerViewRules() {
    // The chart's order markers follow the frame's position filters, hide their
    // selection label while the Preferences page is up and scale with the screen.
    orva::tools::MarkerViewRules rules;
    rules.hides = [this](orva::tools::MarkerFilterKind kind) {
        // The tools and the frame each have their own enumeration of marker kinds, and this is the
        // translation between them. A kind that is neither Futures nor Option counts as Physical.
        const MarkerKind shown = kind == orva::tools::MarkerFilterKind::Futures  ? MarkerKind::Futures
                                 : kind == orva::tools::MarkerFilterKind::Option ? MarkerKind::Option
                                                                                : MarkerKind::Physical;
        return HidesMarker(commands_.GetPositionFilters(), shown);
    };
    rules.preferencesPageActive = [this] {
        const orva::panel::ControlPanel* panel = frame_.GetControlPanelWindow();
        return panel != nullptr && panel->GetActivePage() == orva::panel::PageKind::Prefs;
    };
    rules.screenDpiY = [] { return orva::chartview::ScreenDpiY(); };
    // These rules are held outside the shell and call back into it through this, which is why the
    // destructor replaces them with empty ones.
    orva::tools::SetMarkerViewRules(std::move(rules));
}

// The order matters at the start: the marker rules and the data exchange server hold callbacks
// into this object, so they go first, then the timers stop, and only then are the frame's events
// released.
FrameShell::~FrameShell() {
    orva::tools::SetMarkerViewRules({});
    dde_.reset();
    playbackTimer_.Stop();
    dailyTimer_.Stop();
    startupTimer_.Stop();
    // Create sets this flag after its bindings, so a shell that was never created has nothing to
    // unbind. Each Unbind has to repeat the event, method, object and id of its Bind, otherwise
    // the handler stays attached.
    if (bound_) {
        for (const FrameCommand& c : FrameCommandTable()) {
            frame_.Unbind(wxEVT_MENU, &FrameShell::OnCommand, this, MenuIdOf(c.id));
            frame_.Unbind(wxEVT_UPDATE_UI, &FrameShell::OnUpdate, this, MenuIdOf(c.id));
        }
        frame_.Unbind(wxEVT_IDLE, &FrameShell::OnIdle, this);
        frame_.Unbind(wxEVT_CHAR_HOOK, &FrameShell::OnCharHook, this);
        frame_.Unbind(wxEVT_SIZE, &FrameShell::OnFrameSize, this);
    }
    // wxAuiManager has to let go of the frame before the frame is destroyed, because it has put
    // itself among the frame's event handlers.
    manager_->UnInit();
}

// This timer repeats until Stop, and each tick goes to playback_.OnTimer. The overload without an
// argument is a different matter: it starts the check for new data.
void FrameShell::Start(int milliseconds) { playbackTimer_.Start(milliseconds); }
void FrameShell::Stop() { playbackTimer_.Stop(); }
void FrameShell::RefreshAutopilot() { frame_.RefreshAutopilotPane(); }

// Called once, after construction. CreateBars fills bars_ and priceBar_, which LayOut measures,
// and the right-click and overflow handlers further down need the bars to exist as well.
void FrameShell::Create() {
    manager_->SetManagedWindow(&frame_);
    // The name matters beyond this line: LayOut lists it among the pane names against which a
    // saved layout is checked.
    manager_->AddPane(client_, wxAuiPaneInfo().Name(kClientPaneName).CenterPane().PaneBorder(false));
    CreateBars();
    LayOut();
    AddMenus();
    // Every command of the table: its action and its enabled and checked rule.
    for (const FrameCommand& c : FrameCommandTable()) {
        // One binding serves the menu item and the toolbar button of a command, because wxWidgets
        // sends the same event type for both and the two share an id. A command missing from the
        // table is therefore never run or updated from here.
        frame_.Bind(wxEVT_MENU, &FrameShell::OnCommand, this, MenuIdOf(c.id));
        frame_.Bind(wxEVT_UPDATE_UI, &FrameShell::OnUpdate, this, MenuIdOf(c.id));
    }
    frame_.Bind(wxEVT_IDLE, &FrameShell::OnIdle, this);
    frame_.Bind(wxEVT_CHAR_HOOK, &FrameShell::OnCharHook, this);
    frame_.Bind(wxEVT_SIZE, &FrameShell::OnFrameSize, this);
    bound_ = true;
    for (int barId : {bar_id::kIndicators, bar_id::kAddOnIndicators, bar_id::kOverlays})
        if (wxAuiToolBar* bar = Toolbar(barId)) bar->Bind(wxEVT_AUITOOLBAR_RIGHT_CLICK, &FrameShell::OnButtonRightClick, this);
    for (const auto& [barId, bar] : bars_) bar->Bind(wxEVT_AUITOOLBAR_OVERFLOW_CLICK, &FrameShell::OnOverflowClick, this);
    commands_.SetUrlOpener([this](const std::string& url) { OpenUrl(url); });
    commands_.SetHedgerQuestion([this] { RunHedgerOrSpeculator(&frame_); });
    commands_.SetHedgingChangedHandler([this](bool hedging) { RebuildPositionFilters(hedging); });
    // The position filters follow the book's hedging state whenever the View menu opens.
    frame_.Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
        e.Skip();
        // The View menu is recognised by an item it holds, the filter for all positions. Other
        // menus open without the rebuild.
        if (e.GetMenu() != nullptr && e.GetMenu()->FindItem(MenuIdOf(frame_cmd::kPositionFilterAll)) != nullptr)
            RebuildPositionFilters(doc_.IsHedgingEnabled());
    });
    commands_.SetHideFilledOrdersHandler([this](int value) { frame_.SetHideFilledOrders(value); });
    InstallMarkerViewRules();
    commands_.SetVersion(kProgramVersion);
    newData_.Start();
    // Other programs of the user read last prices through the data exchange server.
    dde_ = std::make_unique<DdeServer>();
    // The program runs on without the server if it cannot start. The pointer is dropped so that a
    // server which is present is also one that started.
    if (!dde_->Start(DdeSocketPath())) {
        dde_.reset();
    } else {
        // Another instance refusing a download brings this window forward
        // for the user to close.
        dde_->SetBringForward([this] {
            // The request is not carried out within the server's callback but queued for the
            // frame's event loop. A minimised window is restored first, since raising alone would
            // not open it.
            frame_.CallAfter([this] {
                if (frame_.IsIconized()) frame_.Iconize(false);
                frame_.Raise();
            });
        });
    }
}

// The qualified name reaches the free function of the same name. Unqualified, it would mean this
// method, since a member hides the namespace's function.
DownloadStart FrameShell::StartDataDownload() { return orva::app::StartDataDownload(&doc_, playback_, *this); }

// Without a callback set, the answer is that no other instance runs.
bool FrameShell::AnotherInstanceRunning() { return anotherInstance_ && anotherInstance_(); }

void FrameShell::BringOtherInstanceForward() {
    // A failure is only logged; the caller is not told.
    if (!BringServingInstanceForward(DdeSocketPath()))
        platform::LogLine() << "The other running instance could not be asked to come to the front";
}

int FrameShell::CheckForUpdates() {
    // The result holds several flags. It is returned whole to the caller even when the accepted
    // flag leads to a restart.
    const int bits = checkForUpdates_();
    // An installed update has replaced the program: it closes (offering to
    // save the book) and starts again.
    if (bits & kUpdateAcceptedBit) frame_.CallAfter([this] { frame_.Close(false); });
    return bits;
}

// True only when the user confirms the choice; a missing database counts as no choice. Unlike
// OnCommodityChooser it starts no download and refreshes no view, because RunDownloadDialog calls
// it in the middle of a download.
bool FrameShell::ChooseCommodities() {
    auto* database = doc_.GetSymbolDatabase();
    if (database == nullptr) return false;
    UsableComms chooser(&frame_, *database);
    return chooser.ShowModal() == wxID_OK;
}

void FrameShell::OnCommodityChooser() {
    auto* database = doc_.GetSymbolDatabase();
    if (database == nullptr) return;
    UsableComms chooser(&frame_, *database);
    if (chooser.ShowModal() != wxID_OK) return;
    // The chooser is still on the stack here, so the download is queued instead of called; a
    // direct call would open its dialogs before this method has returned.
    if (chooser.HasDownloadEstimate()) {
        // The chosen commodities need data: Download Data runs once the chooser has closed.
        frame_.CallAfter([this] { StartDataDownload(); });
        return;
    }
    // Nothing to download: the views show the new choice.
    doc_.UpdateAllViews(orva::document::hint::kDataReloaded);
}

namespace {

void SayDownload(const std::string& text, std::uint32_t icon) {
    platform::ShowMessageBox(platform::Utf8ToWide(text), L"Data Download", platform::kMbOk | icon,
                             platform::PromptOwner::MainWindow);
}

// Each problem starts with its own line break, so the result can be put straight after a heading,
// and an empty list adds nothing.
std::string DownloadProblems(const orva::dataservice::DownloadReport& report) {
    std::string text;
    for (const std::string& p : report.problems) text += "\n" + p;
    return text;
}

// A key the user keeps for no longer than a download goes with it.
struct KeyForOneDownload {
    // Declaring a copy constructor, even a deleted one, takes away the implicit default
    // constructor, so it is asked for here.
    KeyForOneDownload() = default;
    ~KeyForOneDownload() {
        // The setting is read when the object is destroyed, not when it is made, so a change made
        // during the download already counts.
        if (orva::dataservice::AccountKeyKeeping() == orva::dataservice::KeyKeeping::NotKept)
            orva::dataservice::ForgetSessionAccountKey();
    }
    // A copy would drop the key at the end of its own life, possibly while the download still
    // needs it.
    KeyForOneDownload(const KeyForOneDownload&) = delete;
    KeyForOneDownload& operator=(const KeyForOneDownload&) = delete;
};

// What a finished download says: its counts, and what could not be had.
void ReportDownload(const orva::dataservice::DownloadReport& report) {
    // Cancelling is tested first, so a cancelled download reports neither its counts nor its
    // problems.
    if (report.cancelled) {
        SayDownload("The download was cancelled. The symbols downloaded before keep their new data.",
                    platform::kMbIconInformation);
        return;
    }
    std::string text = "Downloaded " + std::to_string(report.symbolsDownloaded) + " symbols: " +
                       std::to_string(report.futuresRecords) + " futures records, " +
                       std::to_string(report.optionQuotes) + " option quotes, " + std::to_string(report.cotRows) +
                       " COT rows, " + std::to_string(report.rates) + " interest rates.";
    if (!report.problems.empty()) text += "\n\nNot everything could be downloaded:" + DownloadProblems(report);
    // One problem is enough for the warning icon: with 12 symbols loaded and one problem the
    // message gives the counts, then the problem, and shows as a warning.
    SayDownload(text, report.problems.empty() ? platform::kMbIconInformation : platform::kMbIconWarning);
}

}  // namespace

// Returns a connection whose key the service has accepted, or null when there is no database, the
// user cancels, the address is not allowed or the symbol list fails; the user has then been told
// wherever there was something to tell. The result is built on *service, which the caller owns.
// Callers declare service before the result, so that it is destroyed after it.
std::unique_ptr<orva::dataservice::VelmorDataServerComm> FrameShell::ConnectDataService(
    std::unique_ptr<orva::dataservice::ServiceConnection>& service) {
    namespace ds = orva::dataservice;
    auto* database = doc_.GetSymbolDatabase();
    if (database == nullptr) return nullptr;
    std::string address = ds::DataServiceAddress();
    if (address.empty()) {
        if (platform::ShowMessageBox(NoDataServiceText(settings::GetAppDataDir(settings::kDataFolder),
                                                       InstalledSampleFolder(platform::ExecutablePath())),
                                     L"Data Download", platform::kMbOkCancel | platform::kMbIconInformation,
                                     platform::PromptOwner::MainWindow) != platform::kIdOk)
            return nullptr;
        wxTextEntryDialog ask(&frame_, "The address of your data service, such as https://data.example/",
                              "Data Service");
        if (ask.ShowModal() != wxID_OK) return nullptr;
        address = ask.GetValue().Strip(wxString::both).utf8_string();
        // Only an allowed address is stored. Another one falls through to the check below, which
        // shows the message and ends the attempt.
        if (platform::IsAllowedServiceAddress(address)) ds::SetDataServiceAddress(address);
    }
    // This covers a stored address as well as one just typed, and it stands before the connection
    // is made, so no key is sent to an address that fails it.
    if (!platform::IsAllowedServiceAddress(address)) {
        SayDownload("The data service's address \"" + address +
                        "\" is not used: only https addresses are, or http on this computer.",
                    platform::kMbIconError);
        return nullptr;
    }
    service = std::make_unique<ds::HttpServiceConnection>(address);
    wxString prompt = "Your account key for the data service:";
    // Only a refused key leads to another round; every other outcome returns from inside the loop.
    for (;;) {
        std::string key = ds::SessionAccountKey();
        if (key.empty()) {
            // Kept in memory only: for the run, or for this download (Data Download Settings).
            wxPasswordEntryDialog ask(&frame_, prompt, "Data Service");
            // An empty entry is treated like Cancel and ends the download quietly.
            if (ask.ShowModal() != wxID_OK || ask.GetValue().IsEmpty()) return nullptr;
            key = ask.GetValue().utf8_string();
            // The key is put in the session before the service has seen it. If it is refused
            // below, it is taken out again, and that is also what makes the next round ask for a
            // new one.
            ds::SetSessionAccountKey(key);
        }
        // Made anew in each round, since the key is handed over at construction.
        auto comm = std::make_unique<ds::VelmorDataServerComm>(*database, *service, key);
        // The symbol list first: a new database learns the service's symbols here.
        DataDownloadDialog list(&frame_, *comm, ds::DownloadJob::Kind::SymbolList);
        list.ShowModal();
        if (list.Report().cancelled) return nullptr;
        // Tested before the general problems, so that a refused key brings back the prompt instead
        // of ending in the error message below.
        if (list.Report().keyRefused) {
            // A mistyped key is not kept: the user types it again (or cancels).
            ds::ForgetSessionAccountKey();
            prompt = wxString::FromUTF8(std::string(ds::kKeyRefusedText)) +
                     "\n\nType your account key for the data service again:";
            continue;
        }
        if (!list.Report().problems.empty()) {
            SayDownload("The data service could not be used:" + DownloadProblems(list.Report()),
                        platform::kMbIconError);
            return nullptr;
        }
        return comm;
    }
}

// Runs the steps of a full download one after the other: connect and fetch the symbol list,
// estimate the sizes, choose commodities if none are active, download, report. Each dialog is
// modal, so a step starts only after the one before has ended.
void FrameShell::RunDownloadDialog() {
    namespace ds = orva::dataservice;
    std::unique_ptr<ds::ServiceConnection> service;
    const auto comm = ConnectDataService(service);
    // Stands before the null check so that the key is dropped on every way out from here,
    // including a failed connection. It is made last of the three and so destroyed first.
    const KeyForOneDownload forget;
    if (!comm) return;
    DataDownloadDialog sizes(&frame_, *comm, ds::DownloadJob::Kind::SizeList);
    sizes.ShowModal();
    // Cancelling the estimate ends the whole download, while a mere problem with it only brings a
    // warning and the download goes on.
    if (sizes.Report().cancelled) return;
    if (!sizes.Report().problems.empty())  // only the size estimate is lost
        SayDownload("The download size cannot be estimated:" + DownloadProblems(sizes.Report()),
                    platform::kMbIconWarning);
    // The database needs no null check here, because ConnectDataService returns null without one.
    // With commodities already active the chooser is not shown at all.
    if (doc_.GetSymbolDatabase()->GetActiveSet().empty() && !ChooseCommodities()) return;
    DataDownloadDialog download(&frame_, *comm, ds::DownloadJob::Kind::Download);
    download.ShowModal();
    ReportDownload(download.Report());
}

// Unlike RunDownloadDialog it makes no size estimate and offers no choice of commodities: the
// caller has already named the symbols.
void FrameShell::DownloadHistory(const std::set<std::int32_t>& symbolIds) {
    namespace ds = orva::dataservice;
    std::unique_ptr<ds::ServiceConnection> service;
    const auto comm = ConnectDataService(service);
    const KeyForOneDownload forget;
    if (!comm) return;
    DataDownloadDialog download(&frame_, *comm, ds::DownloadJob::Kind::History, symbolIds);
    download.ShowModal();
    ReportDownload(download.Report());
}

void FrameShell::OpenUrl(const std::string& url) {
    // An opener that has been set replaces the system's browser entirely, and its answer decides
    // whether a failure is logged.
    const bool opened = openUrl_ ? openUrl_(url) : orva::chartview::OpenUrl(url);
    if (!opened) platform::LogLine() << "The web page could not be opened: " << url;
}

// The right-click menu of an indicator or overlay button: its settings page.
void FrameShell::OnOverflowClick(wxAuiToolBarEvent& event) {
    // The buttons past the frame's edge, named and ticked as the bar shows
    // them; the toolkit's own list offers only plain buttons, and every
    // button of these bars keeps its pressed state.
    auto* bar = dynamic_cast<wxAuiToolBar*>(event.GetEventObject());
    if (bar == nullptr) return;
    // Brings the buttons' ticks and enabled states up to date through OnUpdate, since the menu
    // entries below copy them from the bar's items.
    bar->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
    wxMenu popup;
    for (int i = 0; i < static_cast<int>(bar->GetToolCount()); ++i) {
        wxAuiToolBarItem* item = bar->FindToolByIndex(i);
        // Left out are buttons that still fit on the bar and items that hold a control of their
        // own, such as a list, which a menu entry cannot stand for.
        if (item == nullptr || bar->GetToolFitsByIndex(i) || item->GetWindow() != nullptr) continue;
        if (item->GetKind() == wxITEM_SEPARATOR || item->GetId() <= 0) {
            // A separator is added only once the menu has an entry, so that the menu never begins
            // with a line.
            if (popup.GetMenuItemCount() > 0) popup.AppendSeparator();
            continue;
        }
        // The entry carries the button's own id, so choosing it sends the same command as pressing
        // the button and ends in OnCommand.
        wxMenuItem* entry = popup.AppendCheckItem(item->GetId(), item->GetShortHelp());
        entry->Check(item->GetState() & wxAUI_BUTTON_STATE_CHECKED);
        entry->Enable(!(item->GetState() & wxAUI_BUTTON_STATE_DISABLED));
    }
    if (popup.GetMenuItemCount() == 0) return;
    const wxRect r = bar->GetClientRect();
    // The menu opens below the overflow button: at the bar's right end less that button's width,
    // and at its lower edge.
    bar->PopupMenu(&popup, wxPoint(r.GetRight() - bar->GetArtProvider()->GetElementSize(wxAUI_TBART_OVERFLOW_SIZE),
                                   r.GetBottom()));
}

void FrameShell::OnButtonRightClick(wxAuiToolBarEvent& event) {
    const int button = CommandOfMenuId(event.GetId());
    // Whether the click came from the overlay bar is passed along with the command, because the
    // lookup depends on both. A button without an entry gets no menu.
    const ButtonMenu* menu = FindButtonMenu(button, event.GetEventObject() == Toolbar(bar_id::kOverlays));
    if (menu == nullptr) return;
    wxMenu popup;
    popup.Append(MenuIdOf(menu->command), wxString::FromUTF8(PrefsItemText(menu->command)));
    // The mouse position is in screen coordinates, while PopupMenu expects those of the frame's
    // client area.
    frame_.PopupMenu(&popup, frame_.ScreenToClient(wxGetMousePosition()));
}

void FrameShell::ContextHelp() {
    HelpSubject subject;
    wxWindow* focus = wxWindow::FindFocus();
    // The focus usually sits on a control deep inside a pane, so the search climbs through its
    // parents. With no focus at all the loop does not run and the answer is false.
    auto within = [focus](wxWindow* pane) {
        for (wxWindow* w = focus; w != nullptr; w = w->GetParent())
            if (w == pane) return true;
        return false;
    };
    // On the control panel, the page of the tab it shows.
    if (orva::panel::ControlPanel* panel = frame_.GetControlPanelWindow(); panel != nullptr && within(panel)) {
        subject.context = HelpContext::ControlPanel;
        subject.panelPage = static_cast<int>(panel->GetActivePage());
    } else if (frame_.GetChartView() != nullptr && within(frame_.GetChartView())) {
        subject.context = HelpContext::ChartWindow;
        // Without a chart the subject says only that the chart window has the focus. With one, the
        // first selected tool in the chart's order is taken and any further ones are ignored.
        if (orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc_.GetCurrentChart())) {
            subject.hasChart = true;
            for (const auto& tool : chart->GetTools())
                if (tool->IsSelected()) {
                    subject.selectedToolType = tool->GetKind();
                    break;
                }
            subject.currentToolType = doc_.GetActiveToolKind();
            subject.showAllStudies = chart->settings.SHOW_ALL != 0;
            subject.study = chart->CURRENT_INDICATOR;
        }
    }
    OpenUrl(HelpPageUrl(ContextHelpPath(subject)));
}

void FrameShell::CreateBars() {
    int ppi = wxGetDisplayPPI().x;
    // A display that reports no resolution is treated as 96 pixels per inch. The icon size found
    // from it is kept, since rebuilt bars and the play-to-end picture need it later.
    if (ppi <= 0) ppi = 96;
    iconSize_ = IconSizeFor(ppi);
    for (const ToolbarDef& def : Toolbars()) {
        // This shape marks the price bar, which has labels and no buttons. It is therefore kept in
        // priceBar_ and never appears in bars_, a difference LayOut and DockedWindows have to
        // allow for.
        if (def.shape == ImageShape::None) {
            priceBar_ = new CurrentPriceBar(&frame_);
            ReportSplashStep(def.splashText);
            continue;
        }
        auto* bar = new FrameToolBar(&frame_, def.barId, wxDefaultPosition, wxDefaultSize,
                                     wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER | wxAUI_TB_OVERFLOW);
        const PixelSize image = ImageSizeFor(def.shape, iconSize_);
        bar->SetToolBitmapSize(wxSize(image.width, image.height));
        bar->SetName(ToolbarPaneName(def.barId));
        AddButtons(*bar, def, doc_.IsHedgingEnabled());
        // The strike list takes the place of its button on the add-on indicator bar.
        if (def.barId == bar_id::kAddOnIndicators) orva::panel::PlaceStrikeCombo(*bar, MenuIdOf(orva::panel::StrikeCombo::kCommand));
        // Realize measures and places the tools, so it follows the last change to them; whatever
        // is added afterwards would need another call.
        bar->Realize();
        // The map only points to the bar. As a child window it belongs to the frame, which
        // destroys it.
        bars_[def.barId] = bar;
        ReportSplashStep(def.splashText);
    }
}

// Used for the first filling and for rebuilding the order tools. It neither clears the bar nor
// calls Realize; both are up to the caller.
void FrameShell::AddButtons(wxAuiToolBar& bar, const ToolbarDef& def, bool hedging) {
    const PixelSize image = ImageSizeFor(def.shape, iconSize_);
    for (const ToolbarButton& b : ShownButtons(def, hedging)) {
        if (b.command == 0) {
            bar.AddSeparator();
            continue;
        }
        const std::string tip = ButtonTooltip(b.command);
        // Every button is a check item so that OnUpdate can show it pressed. The tip is given as
        // the short help too, which the delayed tooltip and the overflow menu read.
        bar.AddTool(MenuIdOf(b.command), wxString::FromUTF8(tip), ButtonBitmap(b.command, image),
                    wxString::FromUTF8(tip), wxITEM_CHECK);
    }
}

void FrameShell::ShowPhysicalCommodityButtons(bool show) {
    wxAuiToolBar* bar = Toolbar(bar_id::kOrderTools);
    const ToolbarDef* def = FindToolbar(bar_id::kOrderTools);
    if (bar == nullptr || def == nullptr) return;
    // The physical cash button serves as the sign of the bar's present state. If it already agrees
    // with what is asked, the bar is left alone.
    if ((bar->FindTool(MenuIdOf(frame_cmd::kPhysicalCash)) != nullptr) == show) return;
    // The bar is emptied and filled again, not patched, so that the buttons come in the order
    // ShownButtons gives them.
    bar->ClearTools();
    AddButtons(*bar, *def, show);
    bar->Realize();
    // The bars are laid out again around the bar's new width.
    wxAuiPaneInfo& pane = manager_->GetPane(bar);
    // The pane keeps its own note of the bar's size, so it has to be told the new one before the
    // update.
    if (pane.IsOk()) pane.BestSize(bar->GetBestSize());
    manager_->Update();
    WrapBarRows();
}

// Places the bars in the default layout first, then lets a saved one override it. The default is
// needed either way: a saved layout can only arrange panes the manager already knows.
void FrameShell::LayOut() {
    // The first layout, from the bars' widths on this screen.
    std::vector<int> widths;
    // One width is added per toolbar in the order of Toolbars(), with the price bar in its place,
    // so that the list lines up with the definitions.
    for (const ToolbarDef& def : Toolbars()) {
        wxWindow* w = def.shape == ImageShape::None ? static_cast<wxWindow*>(priceBar_) : bars_[def.barId];
        widths.push_back(w->GetBestSize().x);
    }
    const int screenWidth = wxSystemSettings::GetMetric(wxSYS_SCREEN_X);
    for (const BarPlacement& p : DefaultToolbarLayout(screenWidth, widths)) {
        const ToolbarDef* def = FindToolbar(p.barId);
        wxWindow* w = def->shape == ImageShape::None ? static_cast<wxWindow*>(priceBar_) : bars_[p.barId];
        wxAuiPaneInfo info;
        // The pane's name is its key: IsBarShown and ToggleBar look the bar up by it, and the
        // saved layout refers to it. Changing a name would cut the bar off from layouts already
        // stored.
        info.Name(ToolbarPaneName(p.barId)).Caption(def->caption).ToolbarPane().Direction(DockDirection(p.side))
            .Row(p.row).Position(p.position).Show(p.shown);
        // The price bar's grid is eight columns wide and cannot be turned upright, so it is kept
        // from the side edges.
        if (def->shape == ImageShape::None) info.LeftDockable(false).RightDockable(false);
        // A bar down the right edge stands upright from the start, so the
        // first layout already leaves the panes their width.
        if (auto* bar = dynamic_cast<FrameToolBar*>(w); bar != nullptr && p.side == DockSide::Right) {
            bar->SetOrientation(wxVERTICAL);
            bar->Realize();
        }
        manager_->AddPane(w, info);
    }

    ReportSplashStep("ToolBars.");
    // The layout the user left, unless the factory layout was asked for once.
    std::uint8_t reset = 0;
    // The value starts at 0, so unless the setting puts something else there, the saved layout is
    // used.
    settings::GetProgVal(settings::setting::RESET_TOOLBARS, &reset, 1);
    const std::string saved = LoadBarLayout();
    std::vector<std::string> known{kClientPaneName};
    for (const ToolbarDef& def : Toolbars()) known.push_back(ToolbarPaneName(def.barId));
    // The saved text is checked against the names of the client pane and all bars before it is
    // loaded. The false holds back the layout, so the single Update below does it once, whichever
    // layout won.
    if (reset == 0 && IsPerspectiveValid(saved, known)) manager_->LoadPerspective(wxString::FromUTF8(saved), false);
    const std::uint8_t zero = 0;
    // Cleared after it has been read, so the request for the factory layout holds for this start
    // only.
    settings::SetProgVal(settings::setting::RESET_TOOLBARS, &zero, 1);
    manager_->Update();
    WrapBarRows();
    ReportSplashStep("Saved State of the ToolBars.");
}

void FrameShell::AddMenus() {
    wxMenuBar* menus = frame_.GetMenuBar();
    // A frame without a menu bar gets none of these menus; its buttons and keys work all the same.
    if (menus == nullptr) return;
    auto* view = new wxMenu;
    for (const ToolbarDef& def : Toolbars()) view->AppendCheckItem(MenuIdOf(def.viewCommand), def.viewText);
    view->AppendCheckItem(MenuIdOf(frame_cmd::kStatusBar), "&Status Bar");
    view->AppendSeparator();
    auto* filled = new wxMenu;
    filled->AppendCheckItem(MenuIdOf(frame_cmd::kHideFilledAll), "All");
    filled->AppendCheckItem(MenuIdOf(frame_cmd::kHideFilledOnPositionLine), "On Position Line");
    view->AppendSubMenu(filled, "Hide Filled Orders");
    view->AppendCheckItem(MenuIdOf(frame_cmd::kShowDrawingTools), "Show Drawing Tools");
    view->AppendCheckItem(MenuIdOf(frame_cmd::kPhysicalCommodities), "Enable Physical Commodities");
    view->AppendCheckItem(MenuIdOf(frame_cmd::kToolButtonLock), "Tool Button Lock");
    view->AppendSeparator();
    view->Append(MenuIdOf(frame_cmd::kCollapsePanel), "Collapse Control Panel");
    view->Append(MenuIdOf(frame_cmd::kLongTermSettings), "Long Term Settings");
    view->Append(MenuIdOf(frame_cmd::kSpreadMargins), "Spread Margins");
    // The position filters lead the menu (RebuildPositionFilters).
    view->InsertSeparator(0);
    for (const PositionFilterItem& item : PositionFilterItems(doc_.IsHedgingEnabled()))
        view->InsertCheckItem(0, MenuIdOf(item.command), wxString::FromUTF8(item.text));
    auto* play = new wxMenu;
    for (int id : {playback_cmd::kBeginning, playback_cmd::kBack20, playback_cmd::kBack1, playback_cmd::kPlayBackward,
                   playback_cmd::kStop, playback_cmd::kPlay, playback_cmd::kStep1, playback_cmd::kStep20,
                   playback_cmd::kEnd})
        play->AppendCheckItem(MenuIdOf(id), wxString::FromUTF8(PlayMenuText(id)));
    auto* chart = new wxMenu;
    // These four take their texts from the button tooltips, so the menu and the bars name them
    // alike.
    for (int id : {32777, 32990, 32778, 32776})
        chart->AppendCheckItem(MenuIdOf(id), wxString::FromUTF8(ButtonTooltip(id)));
    chart->AppendSeparator();
    chart->Append(MenuIdOf(frame_cmd::kCenterChart), "Center Chart");
    chart->AppendSubMenu(play, "Play");
    const int help = menus->FindMenu("Help");
    // The new menus go in front of Help, or at the end if there is no Help menu.
    const int at = help == wxNOT_FOUND ? static_cast<int>(menus->GetMenuCount()) : help;
    menus->Insert(static_cast<std::size_t>(at), view, "&View");
    menus->Insert(static_cast<std::size_t>(at) + 1, chart, "&Chart");
    if (help != wxNOT_FOUND) {
        // Two menus have just gone in before Help. In a bar with File and Help, Help was at 1;
        // View is now at 1, Chart at 2 and Help at 3, which is at + 2.
        wxMenu* helpMenu = menus->GetMenu(static_cast<std::size_t>(at) + 2);
        // Counting up from 0 puts the new entries above those the Help menu already had, in the
        // order written here, with a last separator between the two groups.
        std::size_t pos = 0;
        helpMenu->Insert(pos++, MenuIdOf(frame_cmd::kOnlineManual), "Online Manual");
        helpMenu->Insert(pos++, MenuIdOf(frame_cmd::kContextHelp), "Help on This Window\tF1");
        helpMenu->Insert(pos++, MenuIdOf(frame_cmd::kVideoTutorials), "Video Tutorials");
        helpMenu->Insert(pos++, MenuIdOf(frame_cmd::kKeyboardShortcuts), "Keyboard Shortcuts");
        helpMenu->Insert(pos++, MenuIdOf(kQuickStartCommand), "Quick Start");
        helpMenu->Insert(pos++, MenuIdOf(frame_cmd::kLiveSupport), "Live Tech Support...");
        helpMenu->Insert(pos++, MenuIdOf(frame_cmd::kViewEula), "View EULA");
        helpMenu->InsertSeparator(pos++);
        helpMenu->Insert(pos++, MenuIdOf(frame_cmd::kAccountManager), "Account Manager");
        helpMenu->Insert(pos++, MenuIdOf(frame_cmd::kReportProblem), "Report A Problem/Feature");
        helpMenu->InsertSeparator(pos++);
        helpMenu->Insert(pos++, MenuIdOf(frame_cmd::kResetQuestions), "Reset Questions");
        helpMenu->Insert(pos++, MenuIdOf(frame_cmd::kRevertSettings), "Revert to Factory Settings");
        helpMenu->InsertSeparator(pos++);
    }
    auto* file = menus->GetMenu(0);
    if (file != nullptr) {
        // The index of the File menu's last item. With 6 items it is 5: the new entries take 5 to
        // 8, the separator 9, and the old last item moves to 10 and stays at the bottom.
        const auto exitPos = static_cast<std::size_t>(file->GetMenuItemCount() - 1);
        file->Insert(exitPos, MenuIdOf(frame_cmd::kCommodityChooser), "&Commodity Chooser");
        file->Insert(exitPos + 1, MenuIdOf(frame_cmd::kDownloadData), "&Download Data");
        file->Insert(exitPos + 2, MenuIdOf(frame_cmd::kDataDownloadSettings), "Data Download Settings");
        file->InsertCheckItem(exitPos + 3, MenuIdOf(frame_cmd::kRememberLastBook), "Remember Last Book");
        file->InsertSeparator(exitPos + 4);
    }
}

void FrameShell::OpenDialog(int which) {
    switch (which) {
        case kEulaDialog: RunEula(&frame_, true); return;
        // Links in the dialog go through this object's OpenUrl, so that a replaced opener and the
        // log entry for a failure apply to them as well.
        case kLiveSupportDialog: RunLiveSupport(&frame_, [this](const std::string& url) { OpenUrl(url); }); return;
        case kQuickStartWindow: doc_.ShowHowToVideo(); return;
        // The long-term settings apply to long-term charts opened afterwards; nothing is reloaded.
        case kLongTermDialog:
            // The dialog gets the drawing function handed in, and so shows the same pictures as
            // the toolbars.
            orva::prefs::RunLongTermDialog(nullptr, [](orva::platform::DrawSurface& surface, int command, int side) {
                DrawButtonIcon(surface, command, PixelSize{side, side});
            });
            return;
        case kSpreadMarginsDialog:
            if (auto* database = doc_.GetSymbolDatabase()) RunSpreadMargins(&frame_, *database);
            return;
        case kDataDownloadSettingsDialog: RunDataDownloadSettings(&frame_); return;
        default: return;
    }
}

// Replaces the filter items at the top of the View menu with those for the given hedging state,
// and adds or removes the setup entry. It can be called any number of times, because everything it
// adds is first taken out.
void FrameShell::RebuildPositionFilters(bool hedging) {
    wxMenuBar* menus = frame_.GetMenuBar();
    const int viewAt = menus != nullptr ? menus->FindMenu("View") : wxNOT_FOUND;
    if (viewAt == wxNOT_FOUND) return;
    wxMenu* view = menus->GetMenu(static_cast<std::size_t>(viewAt));
    // Goes through all filter commands, not just those of the present state, since the menu may
    // still hold items of the other one.
    for (int command : kPositionFilterCommands)
        if (wxMenuItem* item = view->FindItem(MenuIdOf(command))) view->Destroy(item);
    // Starts at 0 and moves on with each item, so the filters lead the menu in the order of their
    // list.
    std::size_t pos = 0;
    for (const PositionFilterItem& item : PositionFilterItems(hedging))
        view->InsertCheckItem(pos++, MenuIdOf(item.command), wxString::FromUTF8(item.text));
    // Removed in both cases; otherwise each opening of the menu while hedging is on would add
    // another.
    if (wxMenuItem* setup = view->FindItem(MenuIdOf(frame_cmd::kPhysicalSetup))) view->Destroy(setup);
    if (hedging) {
        const wxMenuItemList& items = view->GetMenuItems();
        std::size_t at = 0;
        // The position has to be counted out because the number of filters above can differ. Found
        // at index 9, for example, the setup entry goes in at 10, directly below.
        for (auto it = items.begin(); it != items.end(); ++it, ++at)
            if ((*it)->GetId() == MenuIdOf(frame_cmd::kPhysicalCommodities)) {
                view->Insert(at + 1, MenuIdOf(frame_cmd::kPhysicalSetup), "Physical Commodities Setup");
                // Leaving the loop here is also necessary because the insertion has changed the
                // list being walked.
                break;
            }
    }
}

// The meeting point of menu items, buttons and keys. Ids that are not in the command table are
// ignored; a command without a case of its own here goes to commands_.
void FrameShell::RunCommand(int id) {
    const FrameCommand* c = FindFrameCommand(id);
    if (c == nullptr) return;
    switch (c->action) {
        case FrameAction::ToggleBar: ToggleBar(c->arg); return;
        case FrameAction::ToggleStatusBar:
            if (wxStatusBar* status = frame_.GetStatusBar()) {
                status->Show(!status->IsShown());
                // Showing or hiding the status bar does not by itself lay the frame out again. The
                // size event does, so the panes take up or give back its height.
                frame_.SendSizeEvent();
            }
            return;
        case FrameAction::CollapsePanel: frame_.ToggleControlPanel(); return;
        case FrameAction::SizeBars: SizeBars(c->arg); return;
        case FrameAction::ContextHelp: ContextHelp(); return;
        case FrameAction::DownloadData: StartDataDownload(); return;
        case FrameAction::Dialog: OpenDialog(c->arg); return;
        case FrameAction::FileMenu:
            // The File bar's buttons are the File menu's commands.
            if (c->arg == kFileNew) frame_.ProcessCommand(wxID_NEW);
            if (c->arg == kFileOpen) frame_.ProcessCommand(wxID_OPEN);
            if (c->arg == kFileSave) frame_.ProcessCommand(wxID_SAVE);
            if (c->arg == kFileCapture) frame_.CaptureChart();
            return;
        case FrameAction::CommodityChooser: OnCommodityChooser(); return;
        default: commands_.Run(id, &doc_); return;
    }
}

void FrameShell::OnCommand(wxCommandEvent& event) { RunCommand(CommandOfMenuId(event.GetId())); }

// The counterpart of RunCommand: what the frame handles itself is answered here, and the rest is
// left to commands_. A new action of the frame usually needs a look at both.
void FrameShell::OnUpdate(wxUpdateUIEvent& event) {
    const int id = CommandOfMenuId(event.GetId());
    const FrameCommand* c = FindFrameCommand(id);
    if (c == nullptr) return;
    if (c->action == FrameAction::ToggleBar) {
        event.Enable(true);
        event.Check(IsBarShown(c->arg));
        return;
    }
    if (c->action == FrameAction::ToggleStatusBar) {
        event.Enable(frame_.GetStatusBar() != nullptr);
        event.Check(frame_.GetStatusBar() != nullptr && frame_.GetStatusBar()->IsShown());
        return;
    }
    // SizeBars does nothing without a chart window, so its commands are greyed out then. With one,
    // they go on to the general rule below.
    if (c->action == FrameAction::SizeBars && frame_.GetChartView() == nullptr) {
        event.Enable(false);
        return;
    }
    if (c->action == FrameAction::FileMenu && c->arg == kFileCapture && frame_.GetChartView() == nullptr) {
        event.Enable(false);
        return;
    }
    const orva::document::CommandState state = commands_.Update(id, &doc_);
    event.Enable(state.enabled);
    event.Check(state.checked);
}

void FrameShell::OnIdle(wxIdleEvent& event) {
    event.Skip();
    PlaceChartWhileStarting();
    // The play-to-end button shows the mode it would change.
    const int mode = Playback::PlayToEndMode();
    // The picture is drawn anew only when the mode has changed since the last pass, as idle events
    // come in great numbers.
    if (mode != playToEndShown_) {
        if (wxAuiToolBar* bar = Toolbar(bar_id::kPlayControls)) {
            bar->SetToolBitmap(MenuIdOf(playback_cmd::kPlayToEnd),
                               ButtonBitmap(playback_cmd::kPlayToEnd,
                                            ImageSizeFor(ImageShape::Square, iconSize_), mode));
            // The tip has to follow the picture, because both describe the current mode.
            bar->SetToolShortHelp(MenuIdOf(playback_cmd::kPlayToEnd), wxString::FromUTF8(Playback::PlayToEndTip(mode)));
            bar->Refresh(false);
        }
        playToEndShown_ = mode;
    }
    // A hidden price bar costs nothing: its texts are not even put together until it can be seen.
    if (priceBar_ != nullptr && priceBar_->IsShownOnScreen()) {
        orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc_.GetCurrentChart());
        orva::chartview::ChartView* view = frame_.GetChartView();
        // Without a chart window the pointer's bar and price are given as 0.
        const int cursorBar = view != nullptr ? view->Renderer().CursorBar() : 0;
        const float cursorPrice = view != nullptr ? view->Renderer().CursorPrice() : 0.0f;
        priceBarShown_ = FormatPriceBar(chart, cursorBar, cursorPrice);
        priceBar_->ShowTexts(priceBarShown_);
    }
}

// While the frame is being shown and the window manager and the bars'
// layout settle its size, the chart window passes through small sizes, and a
// chart placed at one of them would keep a drawn range that fits it. Each new
// size of the chart window in that time places the chart afresh.
void FrameShell::PlaceChartWhileStarting() {
    if (startupDone_) return;
    orva::chartview::ChartView* view = frame_.GetChartView();
    if (view == nullptr || !frame_.IsShownOnScreen()) return;
    // The watch starts on the first idle pass that finds both a chart window and a visible frame,
    // so time spent loading before that does not count.
    if (!shownWatch_) shownWatch_.emplace();
    // After this time the work is finished for good. Later changes of size no longer place the
    // chart afresh, so they leave the range the user has chosen alone.
    if (shownWatch_->Time() > kStartupSettleMs) {
        startupDone_ = true;
        return;
    }
    const wxSize size = view->GetClientSize();
    // Only a size not yet handled leads to a new placement; otherwise each idle pass would ask for
    // another repaint.
    if (size == placedSize_) return;
    placedSize_ = size;
    view->Renderer().RequestRelayout();
    view->Refresh(false);
}

bool FrameShell::IsBarShown(int barId) const {
    // For a name it does not know, the manager returns an empty pane whose IsOk is false, so an
    // unknown bar counts as not shown.
    const wxAuiPaneInfo& pane = manager_->GetPane(wxString(ToolbarPaneName(barId)));
    return pane.IsOk() && pane.IsShown();
}

wxAuiToolBar* FrameShell::Toolbar(int barId) const {
    const auto it = bars_.find(barId);
    return it == bars_.end() ? nullptr : it->second;
}

void FrameShell::ToggleBar(int barId) {
    wxAuiPaneInfo& pane = manager_->GetPane(wxString(ToolbarPaneName(barId)));
    if (!pane.IsOk()) return;
    // The pane only records the change; Update carries it out. The rows are wrapped afterwards
    // because the bar that came or went alters their length.
    pane.Show(!pane.IsShown());
    manager_->Update();
    WrapBarRows();
}

void FrameShell::OnFrameSize(wxSizeEvent& event) {
    event.Skip();
    // Dragging the frame's edge sends many size events, and one queued call is enough for all of
    // them. It runs after the manager has laid the panes out at the new size, which WrapBarRows
    // measures.
    if (wrapQueued_) return;
    wrapQueued_ = true;
    frame_.CallAfter([this] {
        // Cleared before the work, so that a size event arriving during it can queue another
        // round.
        wrapQueued_ = false;
        WrapBarRows();
    });
}

// Lists the bars attached to an edge, hidden ones included; floating bars are left out because
// they belong to no row.
std::vector<FrameShell::DockedWindow> FrameShell::DockedWindows() const {
    std::vector<DockedWindow> docked;
    auto add = [&](int barId, wxWindow* w) {
        const wxAuiPaneInfo& pane = manager_->GetPane(w);
        if (!pane.IsOk() || !pane.IsDocked()) return;
        // Direction and layer are packed into one number: the top edge (1) at layer 0 gives 1000,
        // the right edge (2) at layer 1 gives 2001. WrapBarRows gets the direction back by
        // dividing by 1000, so a layer has to stay below 1000.
        docked.push_back({barId, w, pane.dock_direction * 1000 + pane.dock_layer,
                          pane.dock_direction == wxAUI_DOCK_LEFT || pane.dock_direction == wxAUI_DOCK_RIGHT});
    };
    for (const auto& [barId, bar] : bars_) add(barId, bar);
    if (priceBar_ != nullptr) add(bar_id::kCurrentPrice, priceBar_);
    return docked;
}

// Works in two passes. First each bar gets or loses its overflow button, which changes its length;
// then the bars of each dock are spread over rows that fit. Run the other way round, the rows
// would be reckoned from outdated lengths.
void FrameShell::WrapBarRows() {
    // Before the frame is shown at its own size its width says nothing.
    const wxSize client = frame_.GetClientSize();
    if (!frame_.IsShownOnScreen() || client.x < kMinWindowWidth) return;
    const std::vector<DockedWindow> docked = DockedWindows();
    // Down a side edge the bars stand in columns no taller than the room
    // between the rows along the top and the bottom.
    const int sideRoom = client_ != nullptr ? client_->GetSize().y : client.y;
    // A bar longer than its edge shows its overflow button, which offers the
    // buttons past the frame's edge; a bar that fits has none (it would open
    // an empty menu).
    for (const DockedWindow& d : docked) {
        auto* bar = dynamic_cast<wxAuiToolBar*>(d.window);
        if (bar == nullptr) continue;
        const bool had = bar->GetOverflowVisible();
        // Switched off for measuring, so that the length compared is that of the bar's buttons
        // alone. With 1200 pixels of room, a bar needing 1300 gets the button back and one needing
        // 1100 stays without.
        bar->SetOverflowVisible(false);
        bar->Realize();
        const wxSize need = bar->GetBestSize();
        const bool needs = d.upright ? need.y > sideRoom : need.x > client.x;
        if (needs) {
            bar->SetOverflowVisible(true);
            bar->Realize();
        } else if (had) {
            // The bar may keep its size when the button goes, so it is repainted explicitly to
            // clear the old picture.
            bar->Refresh();
        }
    }
    std::map<int, std::vector<DockedBar>> docks;
    for (const DockedWindow& d : docked) {
        const wxAuiPaneInfo& pane = manager_->GetPane(d.window);
        const wxSize need = d.window->GetBestSize();
        // A shown bar is taken where it really stands, along the edge it is docked to. A hidden
        // one has no current place on screen, so the position noted in its pane is used.
        const int x = pane.IsShown() ? (d.upright ? d.window->GetPosition().y : d.window->GetPosition().x) : pane.dock_pos;
        docks[d.dock].push_back({d.barId, pane.dock_row, x, d.upright ? need.y : need.x, pane.IsShown()});
    }
    bool moved = false;
    for (const auto& [dock, bars] : docks) {
        const bool upright = dock / 1000 == wxAUI_DOCK_LEFT || dock / 1000 == wxAUI_DOCK_RIGHT;
        // An upright dock is measured by height, the others by the frame's width. Flow is given
        // the dock's number as well, under which KeepUnwrappedRows later asks for the unwrapped
        // rows.
        for (const DockedPlace& p : rowFlow_.Flow(dock, bars, upright ? sideRoom : client.x)) {
            // The search counts on Flow naming only bars it was given, since the result is used
            // without a check.
            const auto w = std::find_if(docked.begin(), docked.end(), [&](const DockedWindow& d) { return d.barId == p.barId; });
            wxAuiPaneInfo& pane = manager_->GetPane(w->window);
            // The frame lays the bars out at their whole size.
            pane.BestSize(w->window->GetBestSize());
            const int at = upright ? w->window->GetPosition().y : w->window->GetPosition().x;
            // Both the window's real place and the pane's noted one are compared. If neither is
            // off, nothing is marked as moved, and a settled layout causes no further Update.
            if (pane.dock_row != p.row || at != p.x || pane.dock_pos != p.x) {
                pane.Row(p.row).Position(p.x);
                moved = true;
            }
        }
    }
    if (moved) manager_->Update();
}

void FrameShell::KeepUnwrappedRows() {
    // Only the panes' records are changed, with no Update after them, so the rows on screen stay
    // wrapped while the layout about to be saved has the user's own rows.
    for (const DockedWindow& d : DockedWindows())
        for (const DockedPlace& p : rowFlow_.Unwrapped(d.dock))
            if (p.barId == d.barId) manager_->GetPane(d.window).Row(p.row).Position(p.x);
}

void FrameShell::SizeBars(int step) {
    orva::chartview::ChartView* view = frame_.GetChartView();
    if (view == nullptr) return;
    orva::chartview::ChartViewController& controller = view->Controller();
    // Height is changed through the vertical scale and width through the spacing of the bars. An
    // unknown step returns without a repaint.
    switch (step) {
        case kBarsTaller: controller.StepScale(true, 1); break;
        case kBarsShorter: controller.StepScale(false, 1); break;
        case kBarsNarrower: controller.StepBarSpacing(true); break;
        case kBarsWider: controller.StepBarSpacing(false); break;
        default: return;
    }
    view->Refresh(false);
}

void FrameShell::OnCharHook(wxKeyEvent& event) {
    // Passing the key on is the starting point, so each early return below leaves it to the window
    // that has the focus. Only a key with a command takes this back.
    event.Skip();
    // Shift counts as a modifier here too, so only plain keys start a command; combinations are
    // left to the menus.
    if (event.HasAnyModifiers()) return;
    // Text typed into a field is the field's, a dialog's keys are its own,
    // and Space presses a focused button or box.
    wxWindow* focus = wxWindow::FindFocus();
    const int code = event.GetKeyCode();
    // With no window in focus these exceptions do not apply, and the key can still start a
    // command.
    if (focus != nullptr && (dynamic_cast<wxTextEntry*>(focus) != nullptr || wxGetTopLevelParent(focus) != &frame_ ||
                             (code == WXK_SPACE && dynamic_cast<wxControl*>(focus) != nullptr)))
        return;
    // Function keys are moved to the key table's numbering: F5 lies 4 after F1, so it becomes
    // kFunctionKey + 5. Other keys count only within ASCII; the rest become 0.
    const int key = code >= WXK_F1 && code <= WXK_F24 ? FrameKey::kFunctionKey + (code - WXK_F1 + 1)
                    : code > 0 && code < 128          ? code
                                                      : 0;
    const int command = CommandOfKey(key);
    if (command == 0) return;
    event.Skip(false);
    RunCommand(command);
}

// Playback stops first, so that no further tick advances the chart while the window is closing.
void FrameShell::OnFrameClose() {
    playback_.Stop(&doc_);
    // The rows as the user left them, not as this window's width wrapped them.
    KeepUnwrappedRows();
    // Saved only after the unwrapped rows are back in the panes, because the saved text is made
    // from the panes' records.
    const std::string layout = manager_->SavePerspective().utf8_string();
    // A failure to store the layout is logged and does not hold up closing.
    if (!SaveBarLayout(layout))
        platform::LogLine() << "The layout of the bars could not be stored";
}

}  // namespace orva::app
