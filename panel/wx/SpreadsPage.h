#pragma once
// The Spreads tab: builds a two-legged spread from two commodities, two
// contract months and two ratios, shows its spread symbol text (which the
// user may also type) and opens its chart on "Open Chart"; below, the book's
// spread charts, where choosing one makes it the current chart and loads
// its legs back into the builder, and Delete removes the selected ones.
#include <wx/panel.h>

#include <memory>
#include <string>
#include <vector>

#include "panel/ControlPanelModel.h"
#include "panel/SpreadsTab.h"

class wxButton;
class wxChoice;
class wxImageList;
class wxListEvent;
class wxTextCtrl;

namespace orva::document {
class BookChart;
}

namespace orva::panel {

class ExtendedListCtrl;

class SpreadsPage : public wxPanel, public PanelTab {
public:
    explicit SpreadsPage(wxWindow* parent);
    ~SpreadsPage() override;

    void OnPanelAction(TabAction action, int hint, void* argument) override;

    /// Refills both commodity lists, keeping the chosen names when they are still there.
    bool FillCommodityCombos(const std::wstring& legOne = {}, const std::wstring& legTwo = {});
    /// Refills a leg's month list from its chosen commodity and selects its default month.
    void FillMonthCombo(bool legTwo);
    /// Adds the book's spread charts the list lacks, sorts it and selects the current chart's.
    bool RefreshList();
    /// Empties the builder and the list (the book released its charts).
    void Reset();
    /// The user chose a commodity for a leg (by its index in the list).
    void ChooseCommodity(bool legTwo, int index);
    /// Writes the spread symbol text of the builder's choices into the symbol edit.
    void BuildSymbolText();
    /// "Open Chart" on the symbol edit's text; true when a spread chart was opened.
    bool OpenChart();
    /// The user chose a row of the list: that chart becomes current, its legs fill the builder.
    void ChooseListRow(long row);
    /// Delete on the selected rows (after the book's question).
    void DeleteSelected();

    wxChoice* Commodity(bool legTwo) const { return legTwo ? commodityTwo_ : commodityOne_; }
    wxChoice* Month(bool legTwo) const { return legTwo ? monthTwo_ : monthOne_; }
    wxTextCtrl* Ratio(bool legTwo) const { return legTwo ? ratioTwo_ : ratioOne_; }
    wxTextCtrl* Symbol() const { return symbol_; }
    ExtendedListCtrl* List() const { return list_; }
    const std::vector<document::BookChart*>& ListCharts() const { return listCharts_; }

private:
    SpreadLegChoice LegChoice(bool legTwo) const;
    /// Each commodity list's tooltip names its chosen commodity whole ("Select
    /// Commodity" while none is chosen).
    void ShowChosenCommodities();
    void OnListSelected(wxListEvent& event);

    wxTextCtrl* ratioOne_ = nullptr;
    wxTextCtrl* ratioTwo_ = nullptr;
    wxChoice* commodityOne_ = nullptr;
    wxChoice* commodityTwo_ = nullptr;
    wxChoice* monthOne_ = nullptr;
    wxChoice* monthTwo_ = nullptr;
    wxTextCtrl* symbol_ = nullptr;
    wxButton* open_ = nullptr;
    ExtendedListCtrl* list_ = nullptr;
    std::vector<SpreadCommodityItem> commodities_;
    std::vector<LegMonthItem> monthsOne_;
    std::vector<LegMonthItem> monthsTwo_;
    std::vector<document::BookChart*> listCharts_;  ///< the list's rows (not owned)
    int filledSort_ = -1;  ///< the sort key the commodity lists were filled in
    bool refreshing_ = false;
    bool deleting_ = false;
    std::unique_ptr<wxImageList> images_;
};

}  // namespace orva::panel
