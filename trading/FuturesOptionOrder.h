#pragma once
// A simulated order to buy or sell puts or calls of one strike of the option
// chain of a futures contract month. It owns the futures orders that
// exercising it created (its attached orders, ascending by order date),
// which live nowhere else and are written inside its own "<OPTION>" block.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "marketdata/VContractMonthOptions.h"
#include "trading/FuturesOrder.h"
#include "trading/OrderBase.h"

namespace orva::trading {

/// Side codes: direction and right in one number.
enum OptionSide : std::int32_t { kSideUnset = 0, kBuyPut = 1, kBuyCall = 2, kSellPut = 3, kSellCall = 4 };

class FuturesOptionOrder : public OrderBase {
public:
    FuturesOptionOrder();
    ~FuturesOptionOrder() override;

    /// Sets up a new pending order: contract, strike, both dates, side, and the
    /// stored call or put look; false when the key's chain cannot be found
    /// (the order keeps its key without it).
    bool SetFill(const orva::marketdata::ContractKey& key, double strike, const orva::marketdata::VDate& date,
                 bool call, bool isBuy);
    /// Binds the option chain of the key's futures month (the empty key binds
    /// nothing).
    bool SetContract(const orva::marketdata::ContractKey& key) override;
    std::string Serialize(int version, const std::string& text) override;

    void SetPremium(double p) { premium = p; }
    double GetPremium() const { return premium; }
    void SetQuantity(std::int32_t q) { optionQuantity = q; }
    std::int32_t GetQuantity() const { return optionQuantity; }
    double GetStrike() const { return strike; }
    bool IsBuy() const { return side < 3; }
    bool IsSold() const { return side > 2; }
    bool IsCall() const { return side % 2 == 0; }
    bool IsPut() const { return side % 2 != 0; }
    bool IsContingent() const { return contingencyFlag != 0; }
    void SetOptionDate(const orva::marketdata::VDate& d) { contingencyDate = d; }
    orva::marketdata::VDate GetOptionDate() const { return contingencyDate; }
    static void SetCommission(double perSide) { commission_ = perSide; }
    static double GetCommission() { return commission_; }

    /// optionQuantity less the quantity of every filled attached order.
    std::int32_t GetOpenQuantity() const;
    /// optionQuantity less the quantity of every attached order.
    std::int32_t GetRemainingQuantity() const;

    /// Takes the order, placed before the first attached order of the same or a later date.
    void AddChild(std::unique_ptr<FuturesOrder> child);
    /// Destroys an attached order; false when it is not attached.
    bool RemoveChild(const FuturesOrder* child);
    /// Iteration over the attached orders.
    FuturesOrder* GetFirstChild();
    FuturesOrder* GetNextChild();
    const std::vector<std::unique_ptr<FuturesOrder>>& Children() const { return children_; }

    const orva::marketdata::OptionsDataHandle& OptionSeries() const { return optionSeries_; }
    /// Lets go of the option chain (before the market data are replaced).
    void ReleaseSeries() { optionSeries_.reset(); }

    std::int32_t side = kSideUnset;
    std::int32_t optionQuantity = 1;
    double strike = 0.0;
    double premium = -1.0;  ///< -1 when there is no limit
    std::int32_t contingencyFlag = 0;
    double contingencyPrice = 0.0;
    orva::marketdata::VDate contingencyDate;

private:
    std::string Write(int version);
    std::string Read(int version, const std::string& text);

    std::vector<std::unique_ptr<FuturesOrder>> children_;
    /// Index of the attached order last returned; -1 before the first.
    std::ptrdiff_t childCursor_ = -1;
    orva::marketdata::OptionsDataHandle optionSeries_;
    static double commission_;
};

}  // namespace orva::trading
