#pragma once
// "Exercise Option": the broker fee and the number of options to exercise,
// as texts; the account reads and checks them ("Bad Input").
#include <wx/dialog.h>

#include "trading/AccountDialogs.h"

class wxTextCtrl;

namespace orva::tradingui {

class ExerciseDialog : public wxDialog {
public:
    ExerciseDialog(wxWindow* parent, const orva::trading::ExerciseEntry& request);
    orva::trading::ExerciseEntry Answer() const;
    wxTextCtrl* FeeCtrl() const { return fee_; }
    wxTextCtrl* QuantityCtrl() const { return quantity_; }

private:
    wxTextCtrl* fee_ = nullptr;
    wxTextCtrl* quantity_ = nullptr;
};

/// "Close Position": how many of the position's `quantity` contracts to
/// close, 1 to all of them; nothing on Cancel.
class ClosePositionDialog : public wxDialog {
public:
    ClosePositionDialog(wxWindow* parent, std::int32_t quantity);
    std::int32_t Answer() const;
    wxTextCtrl* QuantityCtrl() const { return quantity_; }
    /// The OK button: true (and the dialog closes with OK) for 1 to the position's size.
    bool TryAccept();

private:
    std::int32_t limit_;
    wxTextCtrl* quantity_ = nullptr;
};

}  // namespace orva::tradingui
