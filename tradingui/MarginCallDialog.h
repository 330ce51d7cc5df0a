#pragma once
// "Margin Call...": the account's usable margin fell below what its positions
// need on a date. The dialog says so with the call's date and amount and
// offers "Make A Deposit...", which opens the deposit dialog on the call's
// date and amount and takes a deposit that covers the call; "Close" (or
// Escape) leaves without one.
#include <wx/dialog.h>

#include "trading/AccountDialogs.h"

class wxStaticText;

namespace orva::tradingui {

class MarginCallDialog : public wxDialog {
public:
    enum ControlId { kDateTextId = 1801, kAmountTextId = 1802, kDepositId = 1803 };
    /// The dialog's window name, by which a test of the program finds it.
    static constexpr const char* kWindowName = "marginCallDialog";

    MarginCallDialog(wxWindow* parent, const orva::trading::MarginCallRequest& request);
    /// The deposit the user made here (ok set), or none.
    orva::trading::MarginCallAnswer Answer() const { return answer_; }
    /// What the deposit dialog gave back: a deposit that covers the call is
    /// taken and the dialog closes with OK (true); a smaller one is refused
    /// with a message and the dialog stays; Cancel there changes nothing.
    bool TakeDeposit(const orva::trading::TransactionAnswer& deposit);

    wxStaticText* DateText() const { return dateText_; }
    wxStaticText* AmountText() const { return amountText_; }

private:
    void MakeDeposit();

    orva::trading::MarginCallRequest request_;
    orva::trading::MarginCallAnswer answer_;
    wxStaticText* dateText_ = nullptr;
    wxStaticText* amountText_ = nullptr;
};

}  // namespace orva::tradingui
