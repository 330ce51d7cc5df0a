#pragma once
// The "My Account" tab: the Accounting Stats Table of the active book's
// account (rows and cells from the core AccountStats) with its footnote. The
// user chooses its columns and rows through the list's header menu; the
// cells are asked for on every paint, so refreshing the list shows the
// account as it is now.
#include <wx/listbase.h>
#include <wx/panel.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "panel/ControlPanelModel.h"
#include "panel/ListChoices.h"

class wxStaticText;

namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {

class ExtendedListCtrl;

class AccountPage : public wxPanel, public PanelTab {
public:
    explicit AccountPage(wxWindow* parent);

    void OnPanelAction(TabAction action, int hint, void* argument) override;

    /// The columns for a client width (0: the list's own width).
    void FillStatsTable(int width);
    /// The labels, the row table and the list's items, then the layout.
    void BuildStatsRows();
    /// Forgets the stored row choice and builds the rows again (after the mode was switched).
    void ResetRowVisibility();
    /// The footnote for the account as it is now.
    void UpdateFootnote();

    ExtendedListCtrl* List() const { return list_; }
    wxStaticText* Footnote() const { return footnote_; }
    /// The row kinds shown, in list order.
    const std::vector<int>& ShownKinds() const { return shownKinds_; }
    /// A cell's text as the list shows it (row in list order, column id).
    std::wstring CellText(long row, int column) const;

private:
    void LayOutList();
    void OnSize(wxSizeEvent& event);

    ExtendedListCtrl* list_ = nullptr;
    wxStaticText* footnote_ = nullptr;
    std::map<int, std::wstring> labels_;
    std::vector<int> shownKinds_;
    bool rowsHedging_ = false;  ///< the stored mode the rows were built for
    int lastWidth_ = -1;
    bool creating_ = true;
    mutable std::unique_ptr<wxItemAttr> cellAttr_;
};

}  // namespace orva::panel
