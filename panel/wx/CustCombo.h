#pragma once
// The commodity combo of the control panel's tabs: a drop-down list whose
// first item "Choose Commodities" opens the commodity chooser, keeping a text
// per item beside its items. A wheel step up from the second item onto the
// first does not open the chooser (CustComboState).
#include <functional>

#include "panel/CustComboState.h"
#include "panel/wx/OwnerDrawnCombo.h"

namespace orva::panel {

class CustCombo : public OwnerDrawnCombo {
public:
    CustCombo(wxWindow* parent, wxWindowID id = wxID_ANY);

    void SetItemText(int item, const std::wstring& text) { state_.SetItemText(item, text); }
    std::wstring GetItemTextOf(int item) const { return state_.ItemText(item); }
    bool IsChooserAllowed() const { return state_.IsChooserAllowed(); }
    CustComboState& State() { return state_; }

    /// Opens the commodity chooser (called when the user chooses the first item).
    void SetChooser(std::function<void()> open) { chooser_ = std::move(open); }

protected:
    /// The chooser opens before any handler of the owner sees the selection.
    bool TryBefore(wxEvent& event) override;

private:
    void OnWheel(wxMouseEvent& event);

    CustComboState state_;
    std::function<void()> chooser_;
};

}  // namespace orva::panel
