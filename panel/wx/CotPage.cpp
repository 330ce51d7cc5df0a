/*
 * Shows report rows in a virtual list: the pane held by the page owns the rows, and the list keeps
 * only a reference and fetches a cell's text when asked. Tab actions first bring the pane to the
 * active document, then ShowRows hands the new row count to the list and repaints it. Copying
 * turns the list's selected positions back into pane rows, so the list's count and the pane's rows
 * must agree.
 */
#include "panel/wx/CotPage.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "document/ActiveDocument.h"
#include "panel/RowsText.h"
#include "panel/wx/ListKeys.h"
#include "platform/wx/ControlWidth.h"

namespace orva::panel {

/// A virtual report list over the page's rows.
class CotList : public wxListCtrl {
public:
    CotList(wxWindow* parent, const CotPane& pane)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES, wxDefaultValidator, "CotList"),
          pane_(pane) {}

    wxString OnGetItemText(long item, long column) const override {
        const auto& rows = pane_.Rows();
        // The list may ask by its old count after the pane's rows have shrunk and before ShowRows
        // sets the new one; such a cell is empty.
        if (item < 0 || static_cast<std::size_t>(item) >= rows.size()) return {};
        const TextRow& row = rows[static_cast<std::size_t>(item)];
        if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return {};
        return wxString(row[static_cast<std::size_t>(column)]);
    }

private:
    const CotPane& pane_;
};

CotPage::CotPage(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    list_ = new CotList(this, pane_);
    // Widths are given at 96 dots per inch.
    for (const CotColumn& c : CotColumns())
        list_->AppendColumn(wxString(std::wstring(c.heading)), wxLIST_FORMAT_CENTRE, FromDIP(c.width));
    // A bold header over the figures.
    wxItemAttr header;
    header.SetFont(list_->GetFont().Bold());
    list_->SetHeaderAttr(header);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list_, 1, wxEXPAND | wxALL, FromDIP(4));
    SetSizer(sizer);
    list_->Bind(wxEVT_KEY_DOWN, &CotPage::OnKeyDown, this);
}

wxListCtrl* CotPage::List() const { return list_; }

void CotPage::OnPanelAction(TabAction action, int, void*) {
    switch (action) {
        case TabAction::Shown:
            pane_.Refresh(document::GetActiveChartDoc());
            break;
        case TabAction::Refresh:
            pane_.ClearFilled();
            pane_.Refresh(document::GetActiveChartDoc());
            break;
        case TabAction::SetDocument:
            pane_.ClearFilled();
            pane_.SetDocument(document::GetActiveChartDoc());
            break;
        default:
            // Other actions leave the rows as they are, so the list is not touched.
            return;
    }
    ShowRows();
}

void CotPage::ShowRows() {
    const long count = static_cast<long>(pane_.Rows().size());
    // The same count can stand for new text, so the repaint below runs even when the count is not
    // set.
    if (list_->GetItemCount() != count) list_->SetItemCount(count);
    // The dates and figures of the chart's reports are shown whole, and the bold headings.
    platform::WidenColumnsToCells(*list_);
    list_->Refresh();
}

void CotPage::SelectAll() {
    for (long i = 0; i < list_->GetItemCount(); ++i) list_->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

std::wstring CotPage::SelectionText() const {
    std::vector<long> selected;
    // Starting at -1 finds the first selected row and each hit starts the next search, so rows 3
    // and 0 picked in that order still come out as 0, 3.
    for (long i = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = list_->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        selected.push_back(i);
    return RowsAsText(pane_.Rows(), selected);
}

bool CotPage::CopySelection() { return PutTextOnClipboard(SelectionText()); }

void CotPage::OnKeyDown(wxKeyEvent& event) {
    // Keys the helper does not take are skipped, so the list's own navigation still gets them.
    if (!HandleSelectCopyKeys(event, [this] { SelectAll(); }, [this] { CopySelection(); })) event.Skip();
}

}  // namespace orva::panel
