/*
 * Routes page selection, reloading and button presses to the object behind the preferences page
 * shown. The Show methods turn a tool type or a kind into a page number and meet in Select, which
 * stores it in current_ and has LoadCurrentPage fill the controls from the target chart. Refresh
 * and the button handlers read the same current_, so they act on the page selected last. The chart
 * page, the two hosts and the flag page have members of their own; the other pages are looked up
 * in toolPages_ and markerPages_. Create is the separate start-up step that makes the page
 * windows.
 */
#include "prefs/PrefsTabModel.h"

#include <array>

#include "chart/ChartSettingsTable.h"
#include "chart/OrvaChart.h"
#include "platform/Prompt.h"
#include "prefs/ChartPrefsPage.h"
#include "prefs/ToolPages.h"

namespace orva::prefs {

namespace {

// Create uses the page number as index, so row n must be the one whose page is n. Too few rows
// would still compile and leave empty ones at the end.
constexpr std::array<PrefsPageInfo, kPrefsPageCount> kPrefsPages{{
    {0, L"Charts Dialog", "Chart Preferences."},
    {1, L"Indicators Dialog", "Indicator Preferences."},
    {2, L"Overlays Dialog", "Overlay Preferences."},
    {3, L"Crosshair Dialog", "Crosshair Tool Preferences."},
    {4, L"Line Dialog", "Line Tool Preferences."},
    {5, L"Arrow Dialog", "Arrow Tool Preferences."},
    {6, L"Multi Line Dialog", "Multi Line Tool Preferences."},
    {7, L"Elliott Wave Dialog", "Elliott Wave Tool Preferences."},
    {8, L"Arc Dialog", "Arc Tool Preferences."},
    {9, L"Day Calc Dialog", "Day Calculator Tool Preferences."},
    {10, L"123 Dialog", "123 Tool Preferences."},
    {11, L"Head and Shoulders Dialog", "Head and Shoulders Tool Preferences."},
    {12, L"Dart Dialog", "Dart Tool Preferences."},
    {13, L"Wedge Dialog", "Wedge Tool Preferences."},
    {14, L"Fan Dialog", "Multi Fan Tool Preferences."},
    {15, L"Gann Fan Dialog", "Gann Fan Tool Preferences."},
    {16, L"Andrews Pitchfork Dialog", "Pitchfork Tool Preferences."},
    {17, L"Trend Channel Dialog", "Trend Channel Tool Preferences."},
    {18, L"Channel Dialog", "Channel Tool Preferences."},
    {19, L"Percent Dialog", "N%% Tool Preferences."},
    {20, L"Fibonacci Ruler Dialog", "Fibonacci Ruler Tool Preferences."},
    {21, L"Fib Arc Dialog", "Fibonacci Arc Tool Preferences."},
    {22, L"Fib Time Zone Dialog", "Fibonacci Time Zone Tool Preferences."},
    {23, L"Text Dialog", "Text Tool Preferences."},
    {24, L"Rectangle Dialog", "Rectangle Tool Preferences."},
    {25, L"Circle Dialog", "Circle Tool Preferences."},
    {26, L"Dollar Calculator Dialog", "Dollar Calculator Tool Preferences."},
    {27, L"Risk Reward Dialog", "Risk Reward Tool Preferences."},
    {28, L"Flag Dialog", "Flag Tool Preferences."},
    {29, L"Orders Dialog", "Order Tool Preferences."},
    {30, L"Options Dialog", "Options Preferences."},
    {31, L"Physical Orders Dialog", "Physical Orders Preferences."},
    {32, L"Raff Regression Channel Dialog", "Raff Regression Channel Tool Preferences."},
}};

// Each value indexes kPrefsPages unchecked, so it must lie in 0 to 32 and occur once. A missing
// value would become a trailing 0 and create the chart page twice.
constexpr std::array<int, kPrefsPageCount> kPrefsCreationOrder{
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 32, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

/// Tool type -> page, for the types that have a page.
constexpr std::array<std::pair<int, int>, 34> kPrefsToolPages{{
    {27, 3},  {1, 4},   {35, 4},  {21, 5},  {2, 6},   {6, 7},   {29, 8},  {22, 9},  {11, 10},
    {5, 11},  {12, 12}, {15, 13}, {14, 14}, {13, 15}, {24, 16}, {10, 17}, {9, 18},  {7, 19},
    {26, 19}, {8, 20},  {25, 21}, {23, 22}, {19, 23}, {3, 24},  {4, 25},  {18, 26}, {17, 27},
    {20, 28}, {28, 29}, {32, 30}, {33, 30}, {34, 30}, {36, 31}, {38, 32},
}};

}  // namespace

std::span<const PrefsPageInfo> PrefsPages() { return kPrefsPages; }
std::span<const int> PrefsCreationOrder() { return kPrefsCreationOrder; }

// Returns the page of the first matching pair. Types may share a page: 1 and 35 both give 4, and
// 32, 33 and 34 give 30. Type 16 is not listed and falls through to page 0.
int PrefsPageForTool(int toolType) {
    for (const auto& [type, page] : kPrefsToolPages)
        if (type == toolType) return page;
    return kChartPage;
}

// The upper bound matters because page 32 is a drawing tool's page again: 31 gives true, 32 false.
bool IsOrderMarkerPage(int page) { return page >= 29 && page <= 31; }

std::wstring_view ApplyToAllText(int page) {
    return IsOrderMarkerPage(page) ? L"Apply To All Orders" : L"Apply To All Charts";
}

// The lambda keeps this, so the model must stay at its address while markerServices_ can call it.
// markerServices_ is declared before markerPages_ and so outlives the pages built with it.
PrefsTabModel::PrefsTabModel(PageServices& services, PrefsTabWindow& window, HostWindow& indicatorWindow,
                             HostWindow& overlayWindow)
    : services_(services),
      window_(window),
      indicators_(services, indicatorWindow),
      overlays_(services, overlayWindow),
      chartPage_(ChartPrefsPageDef(), services),
      markerServices_(services, [this](const std::string& address) { window_.OpenUrl(address); }),
      flagPage_(services) {
    // A page without a table description gets no map entry, so ToolPage later answers null for it.
    for (const ToolPageInfo& info : ToolPages())
        if (const PageDef* def = ToolPageDef(info.page)) toolPages_[info.page] = std::make_unique<PageEngine>(*def, services);
    // The three order-marker pages: one engine over their descriptions.
    for (const ToolPageInfo& info : ToolPages())
        if (const MarkerPageDef* def = MarkerPageDefOf(info.page))
            markerPages_[info.page] = std::make_unique<OrderMarkerPage>(*def, markerServices_);
}

// Uses find because operator[] would add an empty entry for each unknown page asked about.
OrderMarkerPage* PrefsTabModel::MarkerPage(int page) {
    const auto it = markerPages_.find(page);
    return it == markerPages_.end() ? nullptr : it->second.get();
}

PageModel* PrefsTabModel::ToolTableModel(int page) {
    if (PageEngine* tool = ToolPage(page)) return tool;
    return MarkerPage(page);
}

// The result tells the caller whether the press was handled; false means nothing ran and another
// way can be tried. The window is told after the button has run, here even after a save, unlike in
// ToolDefaults.
bool PrefsTabModel::MarkerButton(void (OrderMarkerPage::*button)()) {
    OrderMarkerPage* marker = MarkerPage(current_);
    if (marker == nullptr) return false;
    (marker->*button)();
    window_.PageLoaded(current_);
    return true;
}

PageEngine* PrefsTabModel::ToolPage(int page) {
    const auto it = toolPages_.find(page);
    return it == toolPages_.end() ? nullptr : it->second.get();
}

// An empty status is allowed for in this loop, but it is handed to overlays_.Create as it is. A
// page's text is reported only once its window exists, and for the overlay host once its inner
// pages do too.
bool PrefsTabModel::Create(const std::function<void(const char*)>& status) {
    for (int page : kPrefsCreationOrder) {
        const PrefsPageInfo& info = kPrefsPages[static_cast<std::size_t>(page)];
        bool created = window_.CreatePageWindow(page);
        // The overlay host creates its own pages with its window.
        if (created && page == kOverlayHostPage) created = overlays_.Create(status);
        // A failure inside the overlay host also ends here, with the text of page 2. Pages created
        // earlier are not undone.
        if (!created) {
            platform::ShowMessageBox(info.failureText, kPageFailureCaption, platform::kMbOk);
            return false;
        }
        if (status) status(info.statusText);
    }
    return true;
}

// current_ is set first because LoadCurrentPage switches on it. It changes even for a page without
// a window: ShowOnly then gets -1 and nothing is loaded, yet the buttons already act on the new
// page.
void PrefsTabModel::Select(int page, int kind) {
    current_ = page;
    window_.SetApplyText(ApplyToAllText(page));
    // Only a page that has a window is shown and loaded.
    window_.ShowOnly(window_.HasPageWindow(page) ? page : -1, std::wstring());
    if (window_.HasPageWindow(page)) LoadCurrentPage(kind);
}

void PrefsTabModel::ShowPageForTool(int toolType) { Select(PrefsPageForTool(toolType), -1); }

// A kind of -1 leads to the chart page, which ignores it; kind 5 selects page 1 and reaches
// indicators_.Refresh as 5.
void PrefsTabModel::ShowIndicatorPage(int kind) { Select(kind == -1 ? kChartPage : kIndicatorHostPage, kind); }

void PrefsTabModel::ShowOverlayPage(int kind) { Select(kind == -1 ? kChartPage : kOverlayHostPage, kind); }

// Without a target chart the page keeps what it showed. PageLoaded comes after LoadControls so
// that the window is told once the new state is in place; the two hosts get only the kind, since
// they report to windows of their own.
void PrefsTabModel::LoadCurrentPage(int kind) {
    if (services_.TargetChart() == nullptr) return;
    switch (current_) {
        case kIndicatorHostPage: indicators_.Refresh(kind); break;
        case kOverlayHostPage: overlays_.ShowOverlayPrefs(kind); break;
        case kChartPage:
            chartPage_.LoadControls();
            window_.PageLoaded(kChartPage);
            break;
        case kFlagPage:
            // The list is read from the flags folder each time the page shows.
            flagPage_.Reload();
            flagPage_.LoadControls();
            window_.PageLoaded(kFlagPage);
            break;
        default:
            // A page found in neither map is left alone.
            if (PageEngine* tool = ToolPage(current_)) {
                tool->LoadControls();
                window_.PageLoaded(current_);
            } else if (OrderMarkerPage* marker = MarkerPage(current_)) {
                marker->LoadControls();
                window_.PageLoaded(current_);
            }
            break;
    }
}

// Passes on the kind a host showed last, so that a reload does not switch to another one. With no
// kind yet, the indicator host is skipped, while the overlay host is still called with -1.
void PrefsTabModel::Refresh() {
    if (!window_.HasPageWindow(current_)) return;
    int kind = -1;
    if (current_ == kIndicatorHostPage && indicators_.CurrentKind()) kind = *indicators_.CurrentKind();
    if (current_ == kOverlayHostPage && overlays_.CurrentKind()) kind = *overlays_.CurrentKind();
    if (current_ == kIndicatorHostPage && kind < 0) return;  // nothing was shown there yet
    LoadCurrentPage(kind);
    if (current_ == kOverlayHostPage) overlays_.RefreshPatternPrefs();
}

void PrefsTabModel::ChartDefaults(bool factory) {
    // The chart page reloads before the redraw; the display section has no series to drop.
    orva::chart::OrvaChart* chart = services_.TargetChart();
    if (chart == nullptr) return;
    // The defaults must reach the chart before LoadControls reads it, or the page would go on
    // showing the old values.
    if (factory) chart->LoadFactoryDefaults(orva::chart::kDisplaySection, true);
    else chart->LoadUserDefaults(orva::chart::kDisplaySection, true);
    chartPage_.LoadControls();
    window_.PageLoaded(kChartPage);
    services_.Hint(orva::document::hint::kRedraw);
}

// The flag page is handled first because it has an object of its own instead of a PageEngine and
// finds its target itself.
void PrefsTabModel::ToolDefaults(int which) {
    if (current_ == kFlagPage) {
        if (which == 0) flagPage_.OnQvnDefaults();
        else if (which == 1) flagPage_.OnMyDefaults();
        else flagPage_.OnSaveAsMyDefault();
        if (which != 2) window_.PageLoaded(kFlagPage);
        return;
    }
    PageEngine* tool = ToolPage(current_);
    // With no engine, an engine in the middle of an update or no target, the press is dropped
    // before defaults are loaded or saved.
    if (tool == nullptr || tool->Updating()) return;
    const ToolTarget target = tool->FindTarget();
    if (target.kind == ToolTarget::Kind::None) return;
    if (which == 0) ToolQvnDefaults(current_, target, services_);
    else if (which == 1) ToolMyDefaults(current_, target, services_);
    else ToolSaveAsMyDefault(current_, target, services_);
    // The defaults loaded show in the controls; a save leaves them as they are.
    if (which != 2) {
        tool->LoadControls();
        window_.PageLoaded(current_);
    }
}

// Goes by the page passed in, not by current_.
void PrefsTabModel::OnToolHelp(int page) {
    if (ToolPageOf(page) != nullptr) window_.OpenUrl(ToolPageHelpAddress(page));
}

void PrefsTabModel::OnQvnDefaults() {
    switch (current_) {
        case kChartPage: ChartDefaults(true); break;
        case kIndicatorHostPage: indicators_.OnQvnDefaults(); break;
        case kOverlayHostPage: overlays_.OnQvnDefaults(); break;
        default:
            // Marker pages are tried first; false sends the press on to ToolDefaults, which also
            // serves the flag page. The three default buttons differ here only in the number
            // passed: 0, 1 or 2.
            if (!MarkerButton(&OrderMarkerPage::OnQvnDefaults)) ToolDefaults(0);
            break;
    }
}

void PrefsTabModel::OnMyDefaults() {
    switch (current_) {
        case kChartPage: ChartDefaults(false); break;
        case kIndicatorHostPage: indicators_.OnMyDefaults(); break;
        case kOverlayHostPage: overlays_.OnMyDefaults(); break;
        default:
            if (!MarkerButton(&OrderMarkerPage::OnMyDefaults)) ToolDefaults(1);
            break;
    }
}

void PrefsTabModel::OnSaveAsMyDefault() {
    switch (current_) {
        // Saves the same section that ChartDefaults loads, and needs no reload because the values
        // shown do not change.
        case kChartPage: SaveSectionDefaults(services_, orva::chart::kDisplaySection); break;
        case kIndicatorHostPage: indicators_.OnSaveAsMyDefault(); break;
        case kOverlayHostPage: overlays_.OnSaveAsMyDefault(); break;
        default:
            if (!MarkerButton(&OrderMarkerPage::OnSaveAsMyDefault)) ToolDefaults(2);
            break;
    }
}

void PrefsTabModel::OnApplyToAll() {
    switch (current_) {
        case kChartPage: chartPage_.ApplyToAllCharts(); break;
        case kIndicatorHostPage: indicators_.OnApplyToAllCharts(); break;
        case kOverlayHostPage: overlays_.OnApplyToAllCharts(); break;
        case kFlagPage: flagPage_.OnApplyToAllCharts(); break;
        default:
            // The result of MarkerButton is dropped because nothing is left to try: with neither
            // engine, the press has no effect.
            if (PageEngine* tool = ToolPage(current_)) tool->ApplyToAllCharts();
            else MarkerButton(&OrderMarkerPage::OnApplyToAllOrders);
            break;
    }
}

}  // namespace orva::prefs
