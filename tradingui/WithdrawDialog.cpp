#include "tradingui/WithdrawDialog.h"

#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/datetime.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "tradingui/DialogFields.h"
#include "tradingui/ExerciseDialog.h"
#include "tradingui/FuturesOrderDialog.h"
#include "tradingui/PhysicalOrderDialog.h"
#include "tradingui/SpreadOrderDialog.h"

namespace orva::tradingui {

WithdrawDialog::WithdrawDialog(wxWindow* parent, const orva::trading::TransactionRequest& request)
    : wxDialog(parent, wxID_ANY, "Withdrawal") {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* amountRow = new wxBoxSizer(wxHORIZONTAL);
    amountRow->Add(new wxStaticText(this, wxID_ANY, "Amount:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    amountRow->Add(new wxStaticText(this, wxID_ANY, "$"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    amount_ = new wxTextCtrl(this, kAmountId, orva::trading::WithdrawAmountText(request.amount));
    amountRow->Add(amount_, 1, wxEXPAND);
    top->Add(amountRow, 0, wxEXPAND | wxALL, 8);
    top->Add(new wxStaticText(this, wxID_ANY, "Withdrawal transaction date:"), 0, wxLEFT | wxRIGHT, 8);
    calendar_ = new wxCalendarCtrl(this, kCalendarId, ToDateTime(request.date));
    top->Add(calendar_, 0, wxALL, 8);
    auto* accountRow = new wxBoxSizer(wxHORIZONTAL);
    accountLabel_ = new wxStaticText(this, kAccountLabelId, "Account:");
    futures_ = new wxRadioButton(this, kFuturesId, "Futures", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    physical_ = new wxRadioButton(this, kPhysicalId, "Physical");
    (request.accountChoice == 1 ? physical_ : futures_)->SetValue(true);
    accountRow->Add(accountLabel_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    accountRow->Add(futures_, 0, wxRIGHT, 6);
    accountRow->Add(physical_);
    top->Add(accountRow, 0, wxALL, 8);
    // The account is chosen only where the symbol database enables hedging.
    for (wxWindow* w : {static_cast<wxWindow*>(accountLabel_), static_cast<wxWindow*>(futures_),
                        static_cast<wxWindow*>(physical_)})
        w->Show(request.showAccountChoice);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryAccept(); }, wxID_OK);
}

float WithdrawDialog::EnteredAmount() const { return static_cast<float>(NumberIn(amount_)); }

orva::trading::TransactionAnswer WithdrawDialog::Answer() const {
    orva::trading::TransactionAnswer answer;
    answer.ok = accepted_;
    answer.amount = EnteredAmount();
    answer.date = FromDateTime(calendar_->GetDate());
    answer.accountChoice = physical_->GetValue() ? 1 : 0;
    return answer;
}

bool WithdrawDialog::TryAccept() {
    if (!orva::trading::AcceptWithdrawAmount(EnteredAmount())) return false;
    accepted_ = true;
    if (IsModal()) EndModal(wxID_OK);
    return true;
}

orva::trading::MarginCallAnswer WxAccountDialogs::MarginCall(const orva::trading::MarginCallRequest&) { return {}; }

orva::trading::TransactionAnswer WxAccountDialogs::Deposit(const orva::trading::TransactionRequest&) { return {}; }

std::optional<orva::trading::SpreadOrderEntry> WxAccountDialogs::PlaceSpreadOrder(
    const orva::trading::SpreadOrderEntry& request) {
    SpreadOrderDialog dialog(parent_, request);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Answer();
}

std::optional<orva::trading::PhysicalOrderEntry> WxAccountDialogs::PlacePhysicalOrder(
    const orva::trading::PhysicalOrderEntry& request) {
    PhysicalOrderDialog dialog(parent_, request);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Answer();
}

std::optional<orva::trading::ExerciseEntry> WxAccountDialogs::ExerciseOption(
    const orva::trading::ExerciseEntry& request) {
    ExerciseDialog dialog(parent_, request);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Answer();
}

std::optional<std::int32_t> WxAccountDialogs::ClosePositionQuantity(std::int32_t quantity) {
    ClosePositionDialog dialog(parent_, quantity);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Answer();
}

std::optional<orva::trading::FuturesOrderEntry> WxAccountDialogs::PlaceFuturesOrder(
    const orva::trading::FuturesOrderEntry& request) {
    FuturesOrderDialog dialog(parent_, request);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Answer();
}

orva::trading::TransactionAnswer WxAccountDialogs::Withdraw(const orva::trading::TransactionRequest& request) {
    WithdrawDialog dialog(parent_, request);
    if (dialog.ShowModal() != wxID_OK) return {};
    return dialog.Answer();
}

}  // namespace orva::tradingui
