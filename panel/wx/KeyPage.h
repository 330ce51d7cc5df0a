#pragma once
// The Key tab: the contract terms of the active book's current
// chart in a two-column grid (label, value) with a paragraph that explains
// it; most values can be corrected in place and go to the chart's symbol
// (whose ".sym" file is rewritten) or to its contract month.
#include <wx/panel.h>

#include "panel/ControlPanelModel.h"
#include "panel/KeyTabSheet.h"

class wxGrid;
class wxGridEvent;
class wxStaticText;

namespace orva::panel {

class KeyPage : public wxPanel, public PanelTab {
public:
    explicit KeyPage(wxWindow* parent);

    void OnPanelAction(TabAction action, int hint, void* argument) override;
    /// Binds the active book's current chart and fills the grid.
    void SetChart();
    /// Rebuilds the grid and paragraph from the bound chart.
    void FillSpecs();
    /// Empties the grid and the paragraph (the book released its charts).
    void Clear();
    /// What a finished in-place edit of a value cell does (the grid calls it;
    /// the program's test drive too). Messages go through the message box.
    void EditValue(int gridRow, const wxString& text);

    wxGrid* Grid() const { return grid_; }
    wxStaticText* Paragraph() const { return paragraph_; }

private:
    void OnCellChanged(wxGridEvent& event);

    wxStaticText* noCharts_ = nullptr;
    wxStaticText* paragraph_ = nullptr;
    wxGrid* grid_ = nullptr;
};

}  // namespace orva::panel
