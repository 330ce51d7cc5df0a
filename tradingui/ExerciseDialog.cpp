/*
 * Shows an exercise request as two editable texts and hands back whatever they hold when Answer is
 * called. It neither parses nor checks them, so the caller has to do both with the returned texts.
 * OK has no handler of its own here and closes the dialog through wxDialog's default.
 */
#include "tradingui/ExerciseDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "tradingui/DialogFields.h"

namespace orva::tradingui {

ExerciseDialog::ExerciseDialog(wxWindow* parent, const orva::trading::ExerciseEntry& request)
    : wxDialog(parent, wxID_ANY, "Exercise Option", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               kWindowName) {
    // Two columns filled row by row: each label must be added just before its field.
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->Add(new wxStaticText(this, wxID_ANY, "Quantity to exercise:"), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
    quantity_ = new wxTextCtrl(this, kQuantityId, wxString(request.quantity), wxDefaultPosition,
                               wxSize(Dlu(this, 50, 12).x, -1));
    grid->Add(quantity_);
    grid->Add(new wxStaticText(this, wxID_ANY, "Commission/Side:"), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
    fee_ = new wxTextCtrl(this, kCommissionId, wxString(request.fee), wxDefaultPosition,
                          wxSize(Dlu(this, 50, 12).x, -1));
    grid->Add(fee_);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Exercise this option into a futures position:"), 0,
             wxLEFT | wxRIGHT | wxTOP, 10);
    top->Add(grid, 0, wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
}

orva::trading::ExerciseEntry ExerciseDialog::Answer() const {
    // The fee comes first, then the quantity. Both are wide strings, so swapping them would still
    // compile.
    return {fee_->GetValue().ToStdWstring(), quantity_->GetValue().ToStdWstring()};
}

}  // namespace orva::tradingui
