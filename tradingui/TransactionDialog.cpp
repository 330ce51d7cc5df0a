/*
 * Builds the deposit or the withdrawal dialog from a request and reads the controls back as an
 * answer. The kind picks the title, window name, control ids and labels, and later how text that
 * is not a number is refused. The OK button leads to TryAccept, which alone marks the dialog
 * accepted and ends its modal loop. Answer parses the controls afresh on each call, so it also
 * works on a dialog that was refused or not yet pressed.
 */
#include "tradingui/TransactionDialog.h"

#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

#include "platform/Prompt.h"
#include "trading/OrderDialogRules.h"
#include "tradingui/DialogFields.h"

namespace orva::tradingui {

TransactionDialog::TransactionDialog(wxWindow* parent, Kind kind, const orva::trading::TransactionRequest& request)
    : wxDialog(parent, wxID_ANY, kind == Kind::Deposit ? "Deposit" : "Withdrawal", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, kind == Kind::Deposit ? kDepositWindowName : kWithdrawWindowName),
      kind_(kind) {
    // The kind is fixed for the dialog's life. This local serves the layout, while TryAccept uses
    // the stored kind_.
    const bool deposit = kind == Kind::Deposit;
    // Without a date the calendar shows today (universal time).
    const wxDateTime shown =
        request.date.IsUnset() ? wxDateTime::Now().ToUTC().GetDateOnly() : ToDateTime(request.date);

    auto* dateColumn = new wxBoxSizer(wxVERTICAL);
    dateColumn->Add(new wxStaticText(this, wxID_ANY,
                                     deposit ? "Deposit transaction date:" : "Withdrawal transaction date:"),
                    0, wxBOTTOM, 4);
    calendar_ = new wxCalendarCtrl(this, deposit ? kDepositCalendarId : kWithdrawCalendarId, shown);
    dateColumn->Add(calendar_);

    auto* amountRow = new wxBoxSizer(wxHORIZONTAL);
    amountRow->Add(new wxStaticText(this, wxID_ANY, "Amount:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    amountRow->Add(new wxStaticText(this, wxID_ANY, "$"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    // A withdrawal's amount is shown as a positive number.
    const double amount = deposit ? static_cast<double>(request.amount) : std::fabs(request.amount);
    amount_ = new wxTextCtrl(this, deposit ? kDepositAmountId : kWithdrawAmountId,
                             wxString(orva::trading::TransactionAmountText(amount)), wxDefaultPosition,
                             wxSize(Dlu(this, 61, 12).x, -1));
    amountRow->Add(amount_, 1, wxALIGN_CENTER_VERTICAL);

    auto* accountRow = new wxBoxSizer(wxHORIZONTAL);
    accountLabel_ = new wxStaticText(this, kAccountLabelId, "Account:");
    // wxRB_GROUP starts a new group that the Physical button joins, so choosing one clears the
    // other. An account choice of 1 selects Physical and any other value Futures.
    futures_ = new wxRadioButton(this, kFuturesId, "Futures", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    physical_ = new wxRadioButton(this, kPhysicalId, "Physical");
    (request.accountChoice == 1 ? physical_ : futures_)->SetValue(true);
    auto* choices = new wxBoxSizer(wxVERTICAL);
    choices->Add(futures_, 0, wxBOTTOM, 2);
    choices->Add(physical_);
    accountRow->Add(accountLabel_, 0, wxRIGHT, 8);
    accountRow->Add(choices);
    // The account is chosen only where the symbol database enables hedging.
    for (wxWindow* w : {static_cast<wxWindow*>(accountLabel_), static_cast<wxWindow*>(futures_),
                        static_cast<wxWindow*>(physical_)})
        w->Show(request.showAccountChoice);

    auto* entries = new wxBoxSizer(wxVERTICAL);
    entries->AddSpacer(Dlu(this, 0, 10).y);
    entries->Add(amountRow, 0, wxEXPAND | wxBOTTOM, Dlu(this, 0, 16).y);
    entries->Add(accountRow);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(dateColumn, 0, wxRIGHT, Dlu(this, 14, 0).x);
    body->Add(entries, 1);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(body, 1, wxEXPAND | wxALL, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    // The account controls were shown or hidden before this fit, so the dialog is sized without
    // them when they are hidden.
    SetSizerAndFit(top);
    // The handler does not skip the event, so the default handling of wxDialog, which would close
    // it, does not run. A refused amount thus leaves the dialog open with its entries.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryAccept(); }, wxID_OK);
}

// Both TryAccept and Answer read the amount through here, so the number checked is the number
// given back.
std::optional<double> TransactionDialog::EnteredAmount() const {
    return orva::trading::ParseMoneyText(amount_->GetValue().ToStdWstring());
}

// Text that is not a number gives an amount of 0, while a negative number comes back as typed, so
// a caller must look at ok before using the amount. The account is read from the radio buttons
// even when they are hidden, which returns the choice the request brought.
orva::trading::TransactionAnswer TransactionDialog::Answer() const {
    orva::trading::TransactionAnswer answer;
    answer.ok = accepted_;
    answer.amount = static_cast<float>(EnteredAmount().value_or(0.0));
    answer.date = FromDateTime(calendar_->GetDate());
    answer.accountChoice = physical_->GetValue() ? 1 : 0;
    return answer;
}

// Runs the checks in order, and the first that fails shows one message and leaves accepted_ as it
// was. Typing "ten" stops a deposit at the first check; a withdrawal goes on with 0.0 and is
// refused for its amount.
bool TransactionDialog::TryAccept() {
    const std::optional<double> amount = EnteredAmount();
    // A deposit's amount that is not a number is refused as such; a
    // withdrawal's counts as no amount.
    if (!amount && kind_ == Kind::Deposit) {
        ShowWarning(orva::trading::NotANumberMessage());
        return false;
    }
    if (auto refusal = orva::trading::TransactionAmountRefusal(amount.value_or(0.0))) {
        platform::ShowMessageBox(refusal->text, refusal->caption, platform::kMbOk, platform::PromptOwner::MainWindow);
        return false;
    }
    accepted_ = true;
    // EndModal is valid only inside a modal loop. A dialog whose OK event is sent without
    // ShowModal reports its acceptance through accepted_ and the return value alone.
    if (IsModal()) EndModal(wxID_OK);
    return true;
}

}  // namespace orva::tradingui
