#pragma once
// The Charts tab: the list of the book's open charts with its current chart
// selected; choosing another row makes that chart the current chart.
#include <wx/panel.h>

#include "panel/ControlPanelModel.h"

class wxListCtrl;
class wxListEvent;

namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {

class ChartsPage : public wxPanel, public PanelTab {
public:
    ChartsPage(wxWindow* parent, document::COrvaDoc& doc);

    void OnPanelAction(TabAction action, int hint, void* argument) override;
    /// Lists the book's charts again and selects the current one.
    void Fill();
    wxListCtrl* List() const { return list_; }

private:
    void OnSelected(wxListEvent& event);

    document::COrvaDoc& doc_;
    wxListCtrl* list_ = nullptr;
    bool filling_ = false;  ///< selections made by Fill are not the user's
};

}  // namespace orva::panel
