/*
 * Swaps a toolbar's last button for a drop-down list and later finds that list by its window name.
 * The list starts empty, and its items are put in and chosen through Fill and SelectPrefix.
 */
#include "panel/wx/StrikeCombo.h"

#include <wx/aui/auibar.h>

#include <algorithm>

namespace orva::panel {

StrikeCombo::StrikeCombo(wxWindow* parent)
    : wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator, kWindowName) {}

int StrikeCombo::Fill(const std::vector<std::wstring>& entries) {
    Freeze();
    Clear();
    for (const std::wstring& e : entries) Append(wxString(e));
    Thaw();
    return static_cast<int>(GetCount());
}

// Takes the first match in list order, so "4.50" picks "4.50 C" when that stands before "4.50 P".
// Without a match the selection stays as it was.
bool StrikeCombo::SelectPrefix(const std::wstring& prefix) {
    const wxString start(prefix);
    for (unsigned i = 0; i < GetCount(); ++i)
        if (GetString(i).StartsWith(start)) {
            SetSelection(static_cast<int>(i));
            return true;
        }
    return false;
}

StrikeCombo* PlaceStrikeCombo(wxAuiToolBar& bar, int toolId) {
    const int index = bar.GetToolIndex(toolId);
    // AddControl appends at the bar's end, so replacing an earlier tool would move its place. A
    // missing tool gives a negative index.
    if (index < 0 || static_cast<std::size_t>(index) + 1 != bar.GetToolCount()) return nullptr;
    // Measured before DeleteTool, which discards the item.
    int toolWidth = bar.GetToolBitmapSize().GetWidth();
    if (const wxAuiToolBarItem* item = bar.FindTool(toolId); item && item->GetBitmapBundle().IsOk())
        toolWidth = std::max(toolWidth, item->GetBitmapBundle().GetDefaultSize().GetWidth());
    bar.DeleteTool(toolId);
    auto* combo = new StrikeCombo(&bar);
    wxFont font = bar.GetFont();
    if (font.IsOk()) {
        font.SetPixelSize(wxSize(0, font.GetPixelSize().GetHeight() + 2));
        combo->SetFont(font);
    }
    combo->SetMinSize(wxSize(toolWidth * 3 / 2, -1));
    bar.AddControl(combo);
    bar.Realize();
    return combo;
}

StrikeCombo* FindStrikeCombo(wxWindow& top) {
    return dynamic_cast<StrikeCombo*>(top.FindWindow(StrikeCombo::kWindowName));
}

}  // namespace orva::panel
