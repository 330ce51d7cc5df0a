#pragma once
// A two-legged spread symbol: a count of contracts of one futures symbol
// bought against a count of another sold. It has no files: the bars of each
// pair of leg months are built in memory from the legs' daily bars and
// released when no chart holds them. The symbol database creates one per
// distinct pair of legs and owns it for the life of the process.
#include <map>
#include <memory>
#include <string>

#include "marketdata/SpreadNotation.h"
#include "marketdata/VContractMonthFuturesSpread.h"
#include "marketdata/VSymbolBase.h"

namespace orva::marketdata {

class VSymbolFutures;

using SpreadDataHandle = std::shared_ptr<VContractMonthFuturesSpread>;

class VSymbolSpreads : public VSymbolBase {
public:
    VSymbolSpreads(SymbolDirectory* database, const SpreadLegs& legs, VSymbolFutures* firstLeg,
                   VSymbolFutures* secondLeg);

    /// Equal leg counts and equal point values: the bars chart the price difference.
    bool HasSamePointValue() const { return samePointValue_ != 0; }
    VSymbolFutures* GetFirstLegSymbol() const { return firstLeg_; }
    VSymbolFutures* GetSecondLegSymbol() const { return secondLeg_; }
    int GetFirstLegCount() const { return legs_.count1; }
    int GetSecondLegCount() const { return legs_.count2; }
    const SpreadLegs& GetLegs() const { return legs_; }

    /// The spread contract month of these leg months with its bars built.
    /// Errors: "Underlying contracts empty", "Unable to insert new spread
    /// contract" and those of the legs' contract lookups.
    SpreadDataHandle BuildSpreadContracts(const SpreadMonths& months);

    // The slots that differ from a futures symbol's.
    double ParsePrice(const std::string& text) const override;
    std::string FormatPrice(double value) const override;
    /// Both legs in cents mode and the bars charting their price difference
    /// (the same point value): that difference is in cents too.
    bool IsCentsMode() const override;
    int GetContractCount() const override { return 0; }
    int GetNewestFuturesTime() const override { return 0; }
    int GetId() const override { return 0; }
    const std::string& GetUnitAbbrev() override;
    float GetContractSize() const override { return static_cast<float>(contractSize_); }
    bool SetPriceStyle(int style) override;

private:
    std::map<SpreadMonths, VContractMonthFuturesSpread> contracts_;
    SpreadLegs legs_;
    VSymbolFutures* firstLeg_;
    VSymbolFutures* secondLeg_;
    std::uint8_t samePointValue_ = 0;
    std::map<SpreadMonths, std::weak_ptr<VContractMonthFuturesSpread>> cache_;
};

}  // namespace orva::marketdata
