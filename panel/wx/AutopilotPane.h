#pragma once
// The Autopilot page under the chart window: the results bar of the active
// book's current chart (initial balance, fee, start date, "Auto Recalc.",
// "Calculate", "Show Orders"), the statistics list (two rows, the columns
// the user chose) and, below it, the balance graph or the trades list with
// its export. The page holds no
// results: every cell and the graph read the chart's engine, which runs the
// back-test when its results are stale.
#include <wx/panel.h>

#include <filesystem>
#include <functional>
#include <string>

#include "panel/AutopilotEquityGraph.h"

class wxTextCtrl;
class wxDatePickerCtrl;
class wxCheckBox;
class wxButton;
class wxToggleButton;
class wxListCtrl;
class wxImage;

namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {

class AutopilotStatsList;
class AutopilotGraphPanel;
class AutopilotTradesList;

class AutopilotPane : public wxPanel {
public:
    /// `postRefresh(full)` posts "QVNPRO_REFRESH_AP" to the main frame, which
    /// calls RefreshPage later.
    AutopilotPane(wxWindow* parent, document::COrvaDoc& doc, std::function<void(bool full)> postRefresh,
                  const wxString& name);

    /// The least height of the graph (and of the trades list in its place),
    /// in pixels at 96 pixels per inch.
    static constexpr int kLeastGraphHeight = 100;
    /// The least height the page is readable at: the results bar whole (the
    /// money settings, the statistics list beside the page buttons) and the
    /// graph at its least.
    int LeastHeight() const;

    /// Repaints the statistics, reloads the graph and, when `full`, the
    /// money settings of the current chart's engine.
    void RefreshPage(bool full);
    /// How many times the page was refreshed (tests watch it).
    int RefreshCount() const { return refreshCount_; }

    wxListCtrl* StatsList() const;
    wxWindow* GraphWindow() const;
    wxTextCtrl* InitialBalanceEdit() const { return balance_; }
    wxTextCtrl* FeeEdit() const { return fee_; }
    wxCheckBox* AutoRecalcBox() const { return autoRecalc_; }
    wxButton* CalculateButton() const { return calculate_; }
    wxToggleButton* ShowOrdersButton() const { return showOrders_; }
    /// The statistics columns built again from the stored choice (after the
    /// Column Setup dialog's OK).
    void RebuildStatsColumns();
    /// Shows the trades page (0) or the graph page (1).
    void ShowPage(int page);
    int ShownPage() const { return shownPage_; }
    wxListCtrl* TradesList() const;
    /// The text of a trades cell as the list shows it (row 0 the newest trade).
    wxString TradeCell(long row, long column) const;
    /// The text of a statistics cell as the list shows it.
    wxString StatsCell(long row, long column) const;
    /// The graph drawn into a picture of the graph window's size, as a paint draws it.
    wxImage CaptureGraph() const;
    /// How many times the graph window was painted.
    int GraphPaintCount() const;
    /// The graph's curve as last loaded.
    const EquityGraphData& GraphData() const;

private:
    void Post(bool refresh, bool full = false);
    void OnShowOrders();
    void OnPrint();

    document::COrvaDoc& doc_;
    std::function<void(bool)> postRefresh_;
    bool refreshing_ = false;
    int refreshCount_ = 0;
    wxTextCtrl* balance_ = nullptr;
    wxTextCtrl* fee_ = nullptr;
    wxDatePickerCtrl* date_ = nullptr;
    wxCheckBox* autoRecalc_ = nullptr;
    wxButton* calculate_ = nullptr;
    wxToggleButton* showOrders_ = nullptr;
    AutopilotStatsList* stats_ = nullptr;
    AutopilotGraphPanel* graph_ = nullptr;
    AutopilotTradesList* trades_ = nullptr;
    wxToggleButton* graphButton_ = nullptr;
    wxToggleButton* tradesButton_ = nullptr;
    wxButton* printButton_ = nullptr;
    int shownPage_ = 1;  ///< 0 trades, 1 graph
};

}  // namespace orva::panel
