#pragma once
// The Preferences tab of the control panel: the four buttons that act on the
// page shown ("QVN Defaults", "My Defaults", "Apply To All Charts" or "Apply
// To All Orders", "Save As My Default") over one page at a time: the chart
// page, the indicator host, the overlay host, the drawing-tool and
// order-marker pages. The tab's logic is PrefsTabModel; the control panel
// passes the book's hints to it as a panel tab.
//
// The model creates every page at start-up (each reported to the splash
// window), but a page's controls are built only when the page is first shown
// or first asked for, and none before the tab itself is first shown: most
// starts never show most pages (nor the tab), and building them all was a
// large part of the program's start. A page built late shows its engine's
// state at once, so the user sees the same page either way.
#include <wx/panel.h>

#include <functional>
#include <map>
#include <memory>

#include "panel/ControlPanelModel.h"
#include "prefs/PrefsTabModel.h"

class wxButton;

namespace orva::prefs {

class HostPanel;
class TablePage;
class FlagPageWindow;

class PrefsTab : public wxPanel, public PrefsTabWindow, public orva::panel::PanelTab {
public:
    /// Builds the tab and creates its pages (each reported to `status`; a
    /// page is built when first shown in the shown tab, or asked for);
    /// Created() is false when a page could not be created.
    PrefsTab(wxWindow* parent, PageServices& services, const std::function<void(const char*)>& status);
    ~PrefsTab() override;

    bool Created() const { return created_; }
    PrefsTabModel& Model() { return *model_; }
    HostPanel* IndicatorPanel() const { return indicatorPanel_; }
    HostPanel* OverlayPanel() const { return overlayPanel_; }
    TablePage* ChartPage();
    /// The window of a page, built now if it was not yet (null for a page the tab has not created).
    wxWindow* PageWindow(int page);
    /// Whether a page created by the model has had its window built.
    bool IsPageBuilt(int page) const;
    wxString ApplyButtonText() const;
    /// The indicator host's page of a kind (null when it has no table page).
    TablePage* IndicatorPage(int kind) const;
    /// The table of a drawing-tool or order-marker page (null for a page not built as a table).
    TablePage* ToolTable(int page);
    /// The stamp tool's page (null until created).
    FlagPageWindow* FlagWindow();

    // PrefsTabWindow
    bool CreatePageWindow(int page) override;
    bool HasPageWindow(int page) const override { return pages_.count(page) != 0; }
    void ShowOnly(int page, const std::wstring& caption) override;
    void LayoutPages() override;
    void PageLoaded(int page) override;
    void OpenUrl(const std::string& address) override;
    void SetApplyText(std::wstring_view text) override;

    // PanelTab
    void OnPanelAction(orva::panel::TabAction action, int hint, void* argument) override;

private:
    /// Builds the window of a page the model created, shows the engine's state in it and places it hidden.
    wxWindow* BuildPage(int page);

    PageServices& services_;
    wxButton* apply_ = nullptr;
    wxPanel* area_ = nullptr;
    HostPanel* indicatorPanel_ = nullptr;
    HostPanel* overlayPanel_ = nullptr;
    TablePage* chartPage_ = nullptr;
    std::unique_ptr<PrefsTabModel> model_;
    /// The pages the model created; null until the page's window is built.
    std::map<int, wxWindow*> pages_;
    std::map<int, TablePage*> toolTables_;
    FlagPageWindow* flagWindow_ = nullptr;
    int shownPage_ = kChartPage;  ///< the page the tab shows (built once the tab is shown)
    bool tabShown_ = false;       ///< whether the control panel has shown the tab yet
    bool created_ = false;
};

}  // namespace orva::prefs
