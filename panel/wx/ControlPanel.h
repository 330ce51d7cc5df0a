#pragma once
// The control panel: the notebook of tabs in the main frame's control-panel
// pane. It creates each page once, passes the book's update hints to them
// through the routing table (ControlPanelModel) and tells the frame which
// lower pane the page shown wants.
#include <wx/panel.h>

#include <functional>
#include <memory>

#include "document/DocObserver.h"
#include "panel/ControlPanelModel.h"

class wxNotebook;
class wxBookCtrlEvent;

namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {

class ChartsPage;
class NotesPage;
class CotPage;
class KeyPage;
class DataPage;
class SpreadsPage;
class AccountPage;
class OptionsPage;
class AutopilotPage;

/// What the panel asks of the main frame ("QVNPRO_SHOWHIDE_AUTOPILOT",
/// "QVNPRO_REFRESH_LEDGER", "QVNPRO_DELETE_ORDER"); each is posted, so the
/// frame runs it after the panel's own handling. Empty functions are skipped.
struct FrameLink {
    std::function<void(int)> showHideAutopilot;
    std::function<void()> refreshLedger;
    std::function<void()> deleteOrder;
    /// "QVNPRO_REFRESH_AP": the Autopilot page under the chart is refreshed later.
    std::function<void()> refreshAutopilot;
    /// Builds the Preferences tab (its pages live in a folder above the
    /// panel): the tab's window inside `parent` and the tab the panel drives;
    /// a null window when the tab could not be created.
    std::function<wxWindow*(wxWindow* parent, PanelTab*& tab)> prefsPage;
    /// Opens the Commodity Chooser (after the handler that asked for it).
    std::function<void()> commodityChooser;
};

class ControlPanel : public wxPanel, public PanelHost, public document::DocObserver {
public:
    /// The panel of the book `doc` (which outlives it), named `name`.
    ControlPanel(wxWindow* parent, document::COrvaDoc& doc, FrameLink frame, const wxString& name);
    ~ControlPanel() override;

    /// The kind of the page shown (0 to 10).
    PageKind GetActivePage() const { return model_.GetActivePage(); }
    /// The window of a page; null for a kind this program has no page of.
    wxWindow* GetPageWindow(PageKind kind) const;
    /// The tabs' captions, in tab order.
    std::vector<wxString> TabCaptions() const;
    wxNotebook* Notebook() const { return notebook_; }
    ChartsPage* Charts() const { return charts_; }
    NotesPage* Notes() const { return notes_; }
    CotPage* Cot() const { return cot_; }
    KeyPage* Key() const { return key_; }
    DataPage* Data() const { return data_; }
    SpreadsPage* Spreads() const { return spreads_; }
    AccountPage* Account() const { return account_; }
    OptionsPage* Options() const { return options_; }
    AutopilotPage* Autopilot() const { return autopilot_; }

    // PanelHost
    void SelectPage(PageKind kind) override;
    void ShowHideAutopilot(int which) override;
    void RefreshLedger() override;
    void DeleteOrder() override;

    // DocObserver
    void OnDocUpdate(int hint, void* argument) override;

private:
    void OnPageChanged(wxBookCtrlEvent& event);
    /// Adds a page as a tab; a page that could not be created is reported
    /// in the "Failure to create dialog" box naming its tab.
    bool AddPage(wxWindow* page, PanelTab* tab, PageKind kind);

    document::COrvaDoc& doc_;
    FrameLink frame_;
    ControlPanelModel model_;
    wxNotebook* notebook_ = nullptr;
    std::vector<PageKind> tabKinds_;  ///< the page kind of each tab, in tab order
    ChartsPage* charts_ = nullptr;
    NotesPage* notes_ = nullptr;
    CotPage* cot_ = nullptr;
    KeyPage* key_ = nullptr;
    DataPage* data_ = nullptr;
    SpreadsPage* spreads_ = nullptr;
    AccountPage* account_ = nullptr;
    OptionsPage* options_ = nullptr;
    AutopilotPage* autopilot_ = nullptr;
};

}  // namespace orva::panel
