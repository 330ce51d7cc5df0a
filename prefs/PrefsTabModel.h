#pragma once
// The Preferences tab without its window: the 33 pages it hosts (the chart
// page, the indicator host, the overlay host, one page per drawing tool and
// per order-marker kind), the order in which they are created with their
// start-up texts, the page of a tool type, an indicator kind or an overlay
// kind, the text of its "Apply To All" button, and its four buttons, which
// act on the page shown.
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "prefs/FlagPage.h"
#include "prefs/HostWindow.h"
#include "prefs/IndicatorHost.h"
#include "prefs/OrderMarkerPage.h"
#include "prefs/OverlayHost.h"

namespace orva::prefs {

struct PrefsPageInfo {
    int page;
    std::wstring_view failureText;  ///< the creation-failure box's text
    const char* statusText;         ///< reported to the splash window once created
};

inline constexpr int kPrefsPageCount = 33;
inline constexpr int kChartPage = 0;
inline constexpr int kIndicatorHostPage = 1;
inline constexpr int kOverlayHostPage = 2;
inline constexpr int kFlagPage = 28;  ///< the stamp tool's page: a picture list, not a table

/// The pages by page number.
std::span<const PrefsPageInfo> PrefsPages();
/// The page numbers in the order the tab creates them (the Raff regression
/// channel page right after the trend channel page).
std::span<const int> PrefsCreationOrder();
/// The page of a drawing-tool or order-marker type (0, the chart page, for a type without one).
int PrefsPageForTool(int toolType);
/// Whether a page is one of the three order-marker pages.
bool IsOrderMarkerPage(int page);
/// The text of the "Apply To All" button while that page is shown.
std::wstring_view ApplyToAllText(int page);

/// The tab's window: the host windows of its pages, the button's text.
class PrefsTabWindow : public HostWindow {
public:
    virtual void SetApplyText(std::wstring_view text) = 0;
};

class PrefsTabModel {
public:
    /// The hosts report to their own windows; the tab's window shows one page of its own.
    PrefsTabModel(PageServices& services, PrefsTabWindow& window, HostWindow& indicatorWindow,
                  HostWindow& overlayWindow);

    /// Creates every page in order; at the first failure shows the failure
    /// box and returns false (no page after it is created).
    bool Create(const std::function<void(const char*)>& status);

    int CurrentPage() const { return current_; }
    std::wstring_view ApplyText() const { return ApplyToAllText(current_); }
    IndicatorHost& Indicators() { return indicators_; }
    OverlayHost& Overlays() { return overlays_; }
    PageEngine& ChartPage() { return chartPage_; }
    /// The engine of a drawing-tool or order-marker page built as a table (null for none).
    PageEngine* ToolPage(int page);
    /// The engine of an order-marker page (null for any other page).
    OrderMarkerPage* MarkerPage(int page);
    /// What the window of a drawing-tool or order-marker page shows (null for a page without a table).
    PageModel* ToolTableModel(int page);
    FlagPage& Flags() { return flagPage_; }

    void ShowPageForTool(int toolType);
    void ShowIndicatorPage(int kind);
    void ShowOverlayPage(int kind);
    /// Reloads the page shown from the current chart (the tab became visible).
    void Refresh();
    /// The Help button of a drawing-tool or order-marker page: its help address.
    void OnToolHelp(int page);

    void OnQvnDefaults();
    void OnMyDefaults();
    void OnSaveAsMyDefault();
    void OnApplyToAll();

private:
    void Select(int page, int kind);
    void LoadCurrentPage(int kind);
    void ChartDefaults(bool factory);
    /// A tool page's default buttons: 0 factory, 1 the user's, 2 save.
    void ToolDefaults(int which);
    /// Runs a button of the order-marker page shown and shows its state; false on any other page.
    bool MarkerButton(void (OrderMarkerPage::*button)());

    PageServices& services_;
    PrefsTabWindow& window_;
    IndicatorHost indicators_;
    OverlayHost overlays_;
    PageEngine chartPage_;
    std::map<int, std::unique_ptr<PageEngine>> toolPages_;
    BookMarkerPageServices markerServices_;
    std::map<int, std::unique_ptr<OrderMarkerPage>> markerPages_;
    FlagPage flagPage_;
    int current_ = kChartPage;
};

}  // namespace orva::prefs
