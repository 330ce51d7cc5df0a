#pragma once
// The Preferences tab of the control panel: the four buttons that act on the
// page shown ("QVN Defaults", "My Defaults", "Apply To All Charts" or "Apply
// To All Orders", "Save As My Default") over one page at a time: the chart
// page, the indicator host, the overlay host, the drawing-tool and
// order-marker pages. The tab's logic is PrefsTabModel; the control panel
// passes the book's hints to it as a panel tab.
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
    /// Builds the tab and creates its pages (each reported to `status`);
    /// Created() is false when a page could not be created.
    PrefsTab(wxWindow* parent, PageServices& services, const std::function<void(const char*)>& status);
    ~PrefsTab() override;

    bool Created() const { return created_; }
    PrefsTabModel& Model() { return *model_; }
    HostPanel* IndicatorPanel() const { return indicatorPanel_; }
    HostPanel* OverlayPanel() const { return overlayPanel_; }
    TablePage* ChartPage() const { return chartPage_; }
    wxWindow* PageWindow(int page) const;
    wxString ApplyButtonText() const;
    /// The indicator host's page of a kind (null when it has no table page).
    TablePage* IndicatorPage(int kind) const;
    /// The table of a drawing-tool or order-marker page (null for a page not built as a table).
    TablePage* ToolTable(int page) const;
    /// The stamp tool's page (null until created).
    FlagPageWindow* FlagWindow() const { return flagWindow_; }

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
    PageServices& services_;
    wxButton* apply_ = nullptr;
    wxPanel* area_ = nullptr;
    HostPanel* indicatorPanel_ = nullptr;
    HostPanel* overlayPanel_ = nullptr;
    TablePage* chartPage_ = nullptr;
    std::unique_ptr<PrefsTabModel> model_;
    std::map<int, wxWindow*> pages_;
    std::map<int, TablePage*> toolTables_;
    FlagPageWindow* flagWindow_ = nullptr;
    bool created_ = false;
};

}  // namespace orva::prefs
