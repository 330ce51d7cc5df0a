#pragma once
// The Charts tab: the list of the book's open charts with its current chart
// selected; choosing another row makes that chart the current chart. Above
// it, the chart lists' sort key and the sort button (155) that turns the
// order round, its arrow and text ("Ascending", "Descending") showing the
// order. Below the list a new chart is opened: the commodity combo lists every
// commodity of the database (its first item opens the Commodity Chooser),
// the contract combo the charts the chosen commodity offers with the nearest
// live month proposed, and "Open Chart" adds the chosen chart to the book.
#include <wx/panel.h>

#include <functional>
#include <vector>

#include "panel/ControlPanelModel.h"
#include "panel/NewChartChoice.h"

class wxButton;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxStaticText;

namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {

enum class ChartsSortChange { Key, Direction };

class CustCombo;
class OwnerDrawnCombo;

class ChartsPage : public wxPanel, public PanelTab {
public:
    /// `chooseCommodities` opens the Commodity Chooser (the commodity combo's first item).
    ChartsPage(wxWindow* parent, document::COrvaDoc& doc, std::function<void()> chooseCommodities);

    void OnPanelAction(TabAction action, int hint, void* argument) override;
    /// Lists the book's charts again and selects the current one.
    void Fill();
    wxListCtrl* List() const { return list_; }
    wxButton* SortButton() const { return sortButton_; }
    wxChoice* SortKey() const { return sortKey_; }
    CustCombo* Commodity() const { return commodity_; }
    OwnerDrawnCombo* Contract() const { return contract_; }
    wxButton* OpenButton() const { return open_; }
    /// Lists the database's commodities again, keeping the one chosen.
    void FillCommodities();

    static constexpr int kSortButtonId = 155;

private:
    void OnSelected(wxListEvent& event);
    /// Shows the stored order on the sort controls.
    void ShowSort();
    void ChangeSort(ChartsSortChange change);
    /// The commodity chosen: its charts fill the contract combo.
    void OnCommodityChosen();
    /// "Open Chart": the chosen chart joins the book and is shown.
    void OnOpenChart();

    document::COrvaDoc& doc_;
    wxListCtrl* list_ = nullptr;
    wxChoice* sortKey_ = nullptr;
    wxButton* sortButton_ = nullptr;
    CustCombo* commodity_ = nullptr;
    OwnerDrawnCombo* contract_ = nullptr;
    wxButton* open_ = nullptr;
    wxStaticText* status_ = nullptr;
    std::vector<CommodityComboItem> commodities_;  ///< the combo's items after "Choose Commodities"
    ChartChoices choices_;                          ///< the contract combo's items
    int chosenSymbol_ = 0;
    bool filling_ = false;  ///< selections made by Fill are not the user's
};

}  // namespace orva::panel
