#pragma once
// "Exercise Option": the quantity to exercise and the commission per side,
// as texts; the account fills them, reads and checks them ("Bad Input").
#include <wx/dialog.h>

#include "trading/AccountDialogs.h"

class wxTextCtrl;

namespace orva::tradingui {

class ExerciseDialog : public wxDialog {
public:
    enum ControlId { kQuantityId = 539, kCommissionId = 538 };
    static constexpr const char* kWindowName = "exerciseDialog";

    ExerciseDialog(wxWindow* parent, const orva::trading::ExerciseEntry& request);
    orva::trading::ExerciseEntry Answer() const;
    wxTextCtrl* FeeCtrl() const { return fee_; }
    wxTextCtrl* QuantityCtrl() const { return quantity_; }

private:
    wxTextCtrl* fee_ = nullptr;
    wxTextCtrl* quantity_ = nullptr;
};

}  // namespace orva::tradingui
