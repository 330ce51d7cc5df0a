/*
 * Shows a margin call's date, amount and advice, and collects a deposit to meet it. The button
 * leads to MakeDeposit, which runs a nested TransactionDialog and hands its answer to TakeDeposit.
 * That either refuses it with a warning or stores it in answer_ and ends the dialog with wxID_OK.
 */
#include "tradingui/MarginCallDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/Prompt.h"
#include "trading/OrderDialogRules.h"
#include "tradingui/TransactionDialog.h"

namespace orva::tradingui {

MarginCallDialog::MarginCallDialog(wxWindow* parent, const orva::trading::MarginCallRequest& request)
    : wxDialog(parent, wxID_ANY, "Margin Call...", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               kWindowName),
      request_(request) {
    const orva::trading::MarginCallTexts texts = orva::trading::MarginCallTextsOf(request.date, request.callAmount);
    dateText_ = new wxStaticText(this, kDateTextId, wxString(texts.date));
    amountText_ = new wxStaticText(this, kAmountTextId, wxString(texts.amount));
    amountText_->SetFont(amountText_->GetFont().Bold());
    auto* advice = new wxStaticText(this, wxID_ANY, wxString(texts.advice));
    // Wrapping comes before SetSizerAndFit, so the fitted height counts the extra lines; at 150%
    // scaling the width is 540 pixels.
    advice->Wrap(FromDIP(360));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* deposit = new wxButton(this, kDepositId, "Make A Deposit...");
    deposit->SetDefault();
    buttons->AddStretchSpacer();
    buttons->Add(deposit, 0, wxRIGHT, FromDIP(6));
    buttons->Add(new wxButton(this, wxID_CANCEL, "Close"));

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(dateText_, 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(12));
    top->Add(amountText_, 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(12));
    top->Add(advice, 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(12));
    top->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(12));
    SetSizerAndFit(top);
    // Escape acts as Close, ending the dialog without touching answer_.
    SetEscapeId(wxID_CANCEL);
    deposit->SetFocus();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MakeDeposit(); }, kDepositId);
}

void MarginCallDialog::MakeDeposit() {
    // The deposit goes to the futures account: no account choice is offered.
    const orva::trading::TransactionRequest request{request_.date, static_cast<float>(request_.callAmount), false, 0};
    TransactionDialog dialog(this, TransactionDialog::Kind::Deposit, request);
    // Cancelling the deposit leaves the margin call open.
    if (dialog.ShowModal() != wxID_OK) return;
    TakeDeposit(dialog.Answer());
}

bool MarginCallDialog::TakeDeposit(const orva::trading::TransactionAnswer& deposit) {
    if (!deposit.ok) return false;
    if (auto refusal = orva::trading::MarginCallDepositRefusal(deposit.amount, request_.callAmount)) {
        platform::ShowMessageBox(refusal->text, refusal->caption, platform::kMbOk | platform::kMbIconWarning,
                                 platform::PromptOwner::MainWindow);
        // After a refusal answer_ is unchanged and the dialog stays up, so another deposit can be
        // tried.
        return false;
    }
    // Stored before EndModal, so the answer is ready when ShowModal returns.
    answer_ = {true, static_cast<double>(deposit.amount), deposit.date};
    // EndModal is valid only during ShowModal; otherwise the answer is just kept.
    if (IsModal()) EndModal(wxID_OK);
    return true;
}

}  // namespace orva::tradingui
