#pragma once
// The order dialogs' entries in one line each, as the tests of the real
// program report them: `order dialog "<caption>": <what it shows>`; and the
// account's dialogs in a run without a user that accepts the order dialogs
// as they open (the options tab's drive).
#include <string>

#include "trading/AccountDialogs.h"

namespace orva::qa {

/// The line an order dialog is reported with.
std::string DescribeFuturesOrderEntry(const orva::trading::FuturesOrderEntry& entry);
std::string DescribeSpreadOrderEntry(const orva::trading::SpreadOrderEntry& entry);

class UnattendedOrderDialogs : public orva::trading::AccountDialogs {
public:
    explicit UnattendedOrderDialogs(orva::trading::AccountDialogs& others) : others_(others) {}
    orva::trading::MarginCallAnswer MarginCall(const orva::trading::MarginCallRequest& r) override {
        return others_.MarginCall(r);
    }
    orva::trading::TransactionAnswer Deposit(const orva::trading::TransactionRequest& r) override {
        return others_.Deposit(r);
    }
    orva::trading::TransactionAnswer Withdraw(const orva::trading::TransactionRequest& r) override {
        return others_.Withdraw(r);
    }
    std::optional<orva::trading::FuturesOrderEntry> PlaceFuturesOrder(const orva::trading::FuturesOrderEntry& e) override;
    std::optional<orva::trading::SpreadOrderEntry> PlaceSpreadOrder(const orva::trading::SpreadOrderEntry& e) override;
    std::optional<orva::trading::PhysicalOrderEntry> PlacePhysicalOrder(
        const orva::trading::PhysicalOrderEntry& e) override {
        return others_.PlacePhysicalOrder(e);
    }
    orva::trading::OptionOrderAnswer EditOptionOrder(const orva::trading::OptionOrderRequest& r) override {
        return others_.EditOptionOrder(r);
    }
    std::optional<orva::trading::ExerciseEntry> ExerciseOption(const orva::trading::ExerciseEntry& e) override {
        return others_.ExerciseOption(e);
    }
    std::optional<std::int32_t> ClosePositionQuantity(std::int32_t quantity) override {
        return others_.ClosePositionQuantity(quantity);
    }
    void PhysicalCommoditySetup(const orva::marketdata::ContractKey& contract, const std::wstring& description) override {
        others_.PhysicalCommoditySetup(contract, description);
    }
    /// The real calculator, given one leg (a bought call of the default
    /// option at its premium), its graph painted and checked, and placed;
    /// written as `option strategy calculator "<contract>": ...`.
    bool OptionStrategyCalculator(std::vector<std::unique_ptr<orva::trading::FuturesOptionOrder>>& orders) override;

private:
    orva::trading::AccountDialogs& others_;
};

}  // namespace orva::qa
