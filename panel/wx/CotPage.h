#pragma once
// The COT tab: the Commitment of Traders reports of the current chart's
// commodity in a list, newest first; Ctrl+A selects every row and Ctrl+C
// copies the selected rows as tab-separated text.
#include <wx/panel.h>

#include "panel/ControlPanelModel.h"
#include "panel/CotTable.h"

class wxListCtrl;
class wxKeyEvent;

namespace orva::panel {

class CotList;

class CotPage : public wxPanel, public PanelTab {
public:
    explicit CotPage(wxWindow* parent);

    void OnPanelAction(TabAction action, int hint, void* argument) override;
    wxListCtrl* List() const;
    const CotPane& Pane() const { return pane_; }

    /// Selects every row (Ctrl+A).
    void SelectAll();
    /// The selected rows as the clipboard gets them; empty when none is selected.
    std::wstring SelectionText() const;
    /// Places the selected rows on the clipboard (Ctrl+C); false, the
    /// clipboard unchanged, when no row is selected or it cannot be opened.
    bool CopySelection();

private:
    void ShowRows();
    void OnKeyDown(wxKeyEvent& event);

    CotPane pane_;
    CotList* list_ = nullptr;
};

}  // namespace orva::panel
