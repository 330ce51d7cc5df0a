/*
 * Asks how many contracts of an open position to close. The text field alone holds the answer: the
 * arrows only write into it, and Answer parses it afresh on each call. OK runs TryAccept, which
 * checks that number against the size given at construction and ends the dialog only when
 * CloseQuantityRefusal has no objection.
 */
#include "tradingui/ClosePositionDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "trading/OrderDialogRules.h"
#include "trading/OrderPriceRules.h"
#include "tradingui/DialogFields.h"

namespace orva::tradingui {

ClosePositionDialog::ClosePositionDialog(wxWindow* parent, std::int32_t quantity)
    : wxDialog(parent, wxID_ANY, "Close Position", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               kWindowName),
      limit_(quantity) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Close specified quantity: "), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    quantity_ = new wxTextCtrl(this, kQuantityId, wxString::Format("%d", static_cast<int>(quantity)),
                               wxDefaultPosition, wxSize(Dlu(this, 36, 14).x, -1), wxTE_RIGHT,
                               wxTextValidator(wxFILTER_DIGITS));
    spin_ = new wxSpinButton(this, kSpinId, wxDefaultPosition, wxSize(-1, quantity_->GetBestSize().y),
                             wxSP_VERTICAL | wxSP_ARROW_KEYS);
    // The arrows run from nothing to the whole position (its low 16 bits, as the count is stored).
    spin_->SetRange(0, static_cast<std::int16_t>(quantity));
    spin_->SetValue(static_cast<std::int16_t>(quantity));
    row->Add(quantity_, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(spin_, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    // Writing the arrows' position into the field lets Answer treat arrow steps and typing alike.
    spin_->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) { quantity_->SetValue(wxString::Format("%d", e.GetPosition())); });
    // Handled here without Skip, OK never reaches wxDialog's own handler, which would close the
    // dialog even on a refused quantity.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryAccept(); }, wxID_OK);
}

std::int32_t ClosePositionDialog::Answer() const {
    return orva::trading::ParseQuantityText(quantity_->GetValue().ToStdWstring());
}

bool ClosePositionDialog::TryAccept() {
    if (auto refusal = orva::trading::CloseQuantityRefusal(Answer(), limit_)) {
        ShowWarning(*refusal);
        return false;
    }
    // EndModal is valid only inside ShowModal; otherwise the return value alone carries the
    // outcome.
    if (IsModal()) EndModal(wxID_OK);
    return true;
}

}  // namespace orva::tradingui
