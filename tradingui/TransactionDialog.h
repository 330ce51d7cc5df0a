#pragma once
// "Deposit" and "Withdrawal": the transaction's date on a month calendar,
// its amount in dollars and, when the symbol database enables hedging, the
// account it belongs to (Futures or Physical). OK closes them only for an
// amount above 0 ("Incorrect Amount"); a deposit's amount that is not a
// number at all is refused as such. Amounts are read in the "C" form and in
// the form of the user's locale.
#include <wx/calctrl.h>
#include <wx/dialog.h>

#include <optional>

#include "trading/AccountDialogs.h"

class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

namespace orva::tradingui {

class TransactionDialog : public wxDialog {
public:
    enum class Kind { Deposit, Withdrawal };
    enum ControlId {
        kDepositAmountId = 108, kDepositCalendarId = 667, kWithdrawAmountId = 129, kWithdrawCalendarId = 862,
        kAccountLabelId = 993, kFuturesId = 878, kPhysicalId = 994
    };
    /// The dialogs' window names, by which a test of the program finds them.
    static constexpr const char* kDepositWindowName = "depositDialog";
    static constexpr const char* kWithdrawWindowName = "withdrawDialog";

    /// A request without a date (unset) shows today's date.
    TransactionDialog(wxWindow* parent, Kind kind, const orva::trading::TransactionRequest& request);
    /// What the controls hold now (ok is set once the dialog was accepted).
    orva::trading::TransactionAnswer Answer() const;
    /// The OK button: true (and the dialog closes with OK) for an amount above 0.
    bool TryAccept();

    wxTextCtrl* AmountCtrl() const { return amount_; }
    wxCalendarCtrl* CalendarCtrl() const { return calendar_; }
    wxRadioButton* FuturesCtrl() const { return futures_; }
    wxRadioButton* PhysicalCtrl() const { return physical_; }
    wxStaticText* AccountLabel() const { return accountLabel_; }

private:
    /// The amount typed; nothing when the text is not a number.
    std::optional<double> EnteredAmount() const;

    Kind kind_;
    wxTextCtrl* amount_ = nullptr;
    wxCalendarCtrl* calendar_ = nullptr;
    wxStaticText* accountLabel_ = nullptr;
    wxRadioButton* futures_ = nullptr;
    wxRadioButton* physical_ = nullptr;
    bool accepted_ = false;
};

}  // namespace orva::tradingui
