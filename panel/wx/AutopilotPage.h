#pragma once
// The Autopilot tab of the control panel: the controls of the current
// chart's strategy, top to bottom (system setup with the named strategies,
// entry strategy, thrust and inactive-market filters, sides and trend chart,
// exit strategy with stop, trailing stop, limit, time and signal exits),
// each row with its Q-Calc button at the right edge. Every rule lives in
// AutopilotTab; this window only holds the controls and passes their events.
#include <wx/scrolwin.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "panel/AutopilotTab.h"
#include "panel/ControlPanelModel.h"

namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {

/// What a Q-Calc run shows while it searches, and what an observer may do
/// there (press Cancel, look at the windows).
class QCalcProgress {
public:
    virtual ~QCalcProgress() = default;
    virtual std::int64_t Done() const = 0;
    virtual std::int64_t Total() const = 0;
    /// The dialog's Cancel button, pressed.
    virtual void PressCancel() = 0;
};

class AutopilotPage : public wxScrolledWindow, public PanelTab, public AutopilotTabView {
public:
    /// `postRefresh` posts "QVNPRO_REFRESH_AP" to the main frame; `runQCalc`
    /// runs the search of a Q-Calc button's mode (none: the buttons do nothing).
    AutopilotPage(wxWindow* parent, std::function<void()> postRefresh);
    ~AutopilotPage() override;

    void OnPanelAction(TabAction action, int hint, void* argument) override;

    /// The presenter (the drive and the Q-Calc runner call it).
    AutopilotTab& Tab() { return *tab_; }
    /// A control by its number; null when the page has none of that number.
    wxWindow* Control(int id) const;
    /// Runs the search of a Q-Calc button (its control number) with a
    /// progress dialog and Cancel; the windows keep painting while it runs.
    /// Then shows what the search found. False when no search ran.
    bool RunQCalc(int button);
    /// The "Range Settings" dialog of a Q-Calc button's search.
    void OpenRangeSettings(int button);
    /// Called at every progress step of a search (tests watch the windows there).
    void SetQCalcObserver(std::function<void(QCalcProgress&)> observer) { qcalcObserver_ = std::move(observer); }
    /// Whether a search is running (the page's Q-Calc buttons do nothing then).
    bool QCalcRunning() const { return qcalcRunning_; }

    // AutopilotTabView
    void SetText(int id, const std::wstring& text) override;
    std::wstring GetText(int id) const override;
    void SetCheck(int id, bool checked) override;
    bool GetCheck(int id) const override;
    void EnableControl(int id, bool enabled) override;
    void ShowControl(int id, bool shown) override;
    void SetItems(int id, const std::vector<TabListItem>& items) override;
    std::vector<TabListItem> GetItems(int id) const override;
    void Select(int id, int index) override;
    int GetSelection(int id) const override;
    void SetSpinRange(int id, int low, int high) override;
    void SetQCalcMode(int id, int mode) override;
    int GetQCalcMode(int id) const override;
    void EnableAll() override;

private:
    /// A row of the page: its controls left to right (a drop-down list takes
    /// the rest of its line) and its Q-Calc button at the right edge.
    struct PageRow {
        std::vector<std::pair<wxWindow*, bool>> items;  ///< the control, whether it stretches
        wxWindow* qcalc = nullptr;
        int spaceAbove = 0;
    };

    void Build();
    /// Places the rows' shown controls to the page's width (FlowLayout).
    void LayOutRows();
    void OnSpin(int spin, int delta);

    std::unique_ptr<AutopilotTab> tab_;
    std::function<void(QCalcProgress&)> qcalcObserver_;
    std::function<void()> postRefresh_;
    bool qcalcRunning_ = false;
    std::vector<PageRow> rows_;
    std::map<int, wxWindow*> controls_;
    std::map<int, int> qcalcModes_;
    std::map<int, int> spinBuddies_;  ///< spin → its edit
};

}  // namespace orva::panel
