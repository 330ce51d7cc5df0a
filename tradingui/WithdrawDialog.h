#pragma once
// "Withdrawal": the amount, the date on a month calendar and, when the
// symbol database enables hedging, the account (Futures or Physical). OK
// closes it only for an amount above 0.
#include <wx/calctrl.h>
#include <wx/dialog.h>

#include <functional>

#include "trading/AccountDialogs.h"


class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

namespace orva::tradingui {

class WithdrawDialog : public wxDialog {
public:
    enum ControlId { kAmountId = 129, kCalendarId = 862, kAccountLabelId = 993, kFuturesId = 878, kPhysicalId = 994 };

    WithdrawDialog(wxWindow* parent, const orva::trading::TransactionRequest& request);
    /// What the controls hold now (ok is set once the dialog was accepted).
    orva::trading::TransactionAnswer Answer() const;
    /// The OK button: true (and the dialog closes with OK) for an amount above 0.
    bool TryAccept();

    wxTextCtrl* AmountCtrl() const { return amount_; }
    wxCalendarCtrl* CalendarCtrl() const { return calendar_; }
    wxRadioButton* PhysicalCtrl() const { return physical_; }
    wxStaticText* AccountLabel() const { return accountLabel_; }

private:
    float EnteredAmount() const;

    wxTextCtrl* amount_ = nullptr;
    wxCalendarCtrl* calendar_ = nullptr;
    wxStaticText* accountLabel_ = nullptr;
    wxRadioButton* futures_ = nullptr;
    wxRadioButton* physical_ = nullptr;
    bool accepted_ = false;
};

/// The account's dialogs as the program shows them: the withdrawal dialog
/// the futures, spread and physical order dialogs, the exercise and the
/// close-position dialogs. The deposit, margin-call, option order and option
/// strategy calculator dialogs are not built yet and answer Cancel.
class WxAccountDialogs : public orva::trading::AccountDialogs {
public:
    explicit WxAccountDialogs(wxWindow* parent = nullptr) : parent_(parent) {}
    void SetParent(wxWindow* parent) { parent_ = parent; }
    orva::trading::MarginCallAnswer MarginCall(const orva::trading::MarginCallRequest& request) override;
    orva::trading::TransactionAnswer Deposit(const orva::trading::TransactionRequest& request) override;
    orva::trading::TransactionAnswer Withdraw(const orva::trading::TransactionRequest& request) override;
    std::optional<orva::trading::FuturesOrderEntry> PlaceFuturesOrder(
        const orva::trading::FuturesOrderEntry& request) override;
    std::optional<orva::trading::SpreadOrderEntry> PlaceSpreadOrder(
        const orva::trading::SpreadOrderEntry& request) override;
    std::optional<orva::trading::PhysicalOrderEntry> PlacePhysicalOrder(
        const orva::trading::PhysicalOrderEntry& request) override;
    std::optional<orva::trading::ExerciseEntry> ExerciseOption(const orva::trading::ExerciseEntry& request) override;
    std::optional<std::int32_t> ClosePositionQuantity(std::int32_t quantity) override;
    /// "Physical Commodities Setup" over the active book, showing the position
    /// of the contract and description when there is one.
    void PhysicalCommoditySetup(const orva::marketdata::ContractKey& contract, const std::wstring& description) override;
    /// The hedger-or-speculator question the setup's "Settings" runs.
    void SetHedgerQuestion(std::function<void()> question) { hedgerQuestion_ = std::move(question); }
    /// The option strategy calculator of the active book's current chart.
    bool OptionStrategyCalculator(std::vector<std::unique_ptr<orva::trading::FuturesOptionOrder>>& orders) override;

private:
    wxWindow* parent_;
    std::function<void()> hedgerQuestion_;
};

}  // namespace orva::tradingui
