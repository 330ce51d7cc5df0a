#pragma once
// The contract month of a two-legged spread symbol: bars built from the bars of
// one futures contract month of each leg. The base year, month and data symbol
// are the first leg's; the name is the second leg's contract code.
#include <memory>
#include <string>

#include "marketdata/VContractMonthFutures.h"

namespace orva::marketdata {

class VSymbolSpreads;

class VContractMonthFuturesSpread : public VContractMonthFutures {
public:
    VContractMonthFuturesSpread(VSymbolSpreads* spreadSymbol, const std::string& name,
                                FuturesDataHandle firstLeg, int firstYear, int firstMonth,
                                FuturesDataHandle secondLeg, int secondYear, int secondMonth);

    VSymbol* GetSymbol() const override;
    std::string GetDescription(int style) override;
    /// "=", first count, first leg's symbol code, ":", second count, second leg's symbol code.
    virtual std::string GetSpreadCode() const;
    virtual VSymbolSpreads* GetSpreadSymbol() const { return spreadSymbol_; }

    /// The leg's data handle, looked up through the leg symbol when not yet held.
    FuturesDataHandle GetFirstLegContract();
    FuturesDataHandle GetSecondLegContract();
    int GetSecondLegYear() const { return secondYear_; }
    int GetSecondLegMonth() const { return secondMonth_; }
    /// Drops both leg handles (the spread data deleter).
    void ReleaseLegs();

private:
    VSymbolSpreads* spreadSymbol_;
    FuturesDataHandle firstLeg_;
    FuturesDataHandle secondLeg_;
    std::int16_t secondYear_;
    std::int16_t secondMonth_;
};

/// Empties a spread month's bars and releases its leg handles.
struct VContractMonthFuturesSpreadDataDeleter {
    void operator()(VContractMonthFutures* month) const;
};

}  // namespace orva::marketdata
