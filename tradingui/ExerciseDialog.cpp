#include "tradingui/ExerciseDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/Prompt.h"
#include "tradingui/DialogFields.h"

namespace orva::tradingui {

ExerciseDialog::ExerciseDialog(wxWindow* parent, const orva::trading::ExerciseEntry& request)
    : wxDialog(parent, wxID_ANY, "Exercise Option") {
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->Add(new wxStaticText(this, wxID_ANY, "Broker fee:"), 0, wxALIGN_CENTER_VERTICAL);
    fee_ = new wxTextCtrl(this, wxID_ANY, wxString(request.fee));
    grid->Add(fee_, 0, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Quantity:"), 0, wxALIGN_CENTER_VERTICAL);
    quantity_ = new wxTextCtrl(this, wxID_ANY, wxString(request.quantity));
    grid->Add(quantity_, 0, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
}

orva::trading::ExerciseEntry ExerciseDialog::Answer() const {
    return {fee_->GetValue().ToStdWstring(), quantity_->GetValue().ToStdWstring()};
}

ClosePositionDialog::ClosePositionDialog(wxWindow* parent, std::int32_t quantity)
    : wxDialog(parent, wxID_ANY, "Close Position"), limit_(quantity) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY,
                              wxString::Format("Contracts to close (1 to %d):", static_cast<int>(quantity))),
             0, wxLEFT | wxRIGHT | wxTOP, 10);
    quantity_ = new wxTextCtrl(this, wxID_ANY, wxString::Format("%d", static_cast<int>(quantity)));
    top->Add(quantity_, 0, wxEXPAND | wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryAccept(); }, wxID_OK);
}

std::int32_t ClosePositionDialog::Answer() const { return static_cast<std::int32_t>(NumberIn(quantity_)); }

bool ClosePositionDialog::TryAccept() {
    const std::int32_t n = Answer();
    if (n < 1 || n > limit_) {
        platform::ShowMessageBox(wxString::Format("Enter a number of contracts from 1 to %d.", static_cast<int>(limit_))
                                     .ToStdWstring(),
                                 L"Close Position", platform::kMbOk | platform::kMbIconWarning,
                                 platform::PromptOwner::MainWindow);
        return false;
    }
    if (IsModal()) EndModal(wxID_OK);
    return true;
}

}  // namespace orva::tradingui
