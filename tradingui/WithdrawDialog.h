#pragma once
// The account's dialogs as the program shows them, over the main frame.
#include <functional>

#include "trading/AccountDialogs.h"
#include "tradingui/TransactionDialog.h"

class wxWindow;

namespace orva::tradingui {

/// The account's dialogs as the program shows them: the margin call, the
/// deposit and withdrawal dialogs, the futures, spread and physical order
/// dialogs, the option order, exercise and close-position dialogs and the
/// option strategy calculator.
/// A futures order dialog opened again with the entries the user gave it
/// (the account refused them) keeps its help pane as the user left it.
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
    /// The option order dialog over the book's current chart.
    orva::trading::OptionOrderAnswer EditOptionOrder(const orva::trading::OptionOrderRequest& request) override;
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
    std::optional<orva::trading::FuturesOrderEntry> lastFuturesAnswer_;
    bool futuresHelpShown_ = false;
};

}  // namespace orva::tradingui
