#pragma once
// The Charts tab: the list of the book's open charts with its current chart
// selected; choosing another row makes that chart the current chart. Above
// it, the chart lists' sort key and the sort button (155) that turns the
// order round, its arrow and text ("Ascending", "Descending") showing the order.
#include <wx/panel.h>

#include "panel/ControlPanelModel.h"

class wxButton;
class wxChoice;
class wxListCtrl;
class wxListEvent;

namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {

enum class ChartsSortChange { Key, Direction };

class ChartsPage : public wxPanel, public PanelTab {
public:
    ChartsPage(wxWindow* parent, document::COrvaDoc& doc);

    void OnPanelAction(TabAction action, int hint, void* argument) override;
    /// Lists the book's charts again and selects the current one.
    void Fill();
    wxListCtrl* List() const { return list_; }
    wxButton* SortButton() const { return sortButton_; }
    wxChoice* SortKey() const { return sortKey_; }

    static constexpr int kSortButtonId = 155;

private:
    void OnSelected(wxListEvent& event);
    /// Shows the stored order on the sort controls.
    void ShowSort();
    void ChangeSort(ChartsSortChange change);

    document::COrvaDoc& doc_;
    wxListCtrl* list_ = nullptr;
    wxChoice* sortKey_ = nullptr;
    wxButton* sortButton_ = nullptr;
    bool filling_ = false;  ///< selections made by Fill are not the user's
};

}  // namespace orva::panel
