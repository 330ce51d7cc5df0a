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
#include "marketdata/VSymbol.h"

namespace orva::marketdata {

class VSymbolFutures;

using SpreadDataHandle = std::shared_ptr<VContractMonthFuturesSpread>;

class VSymbolSpreads : public VSymbol {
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

    // VSymbol
    void SetSpecRevision(int revision) override { specRevision_ = revision; }
    bool SetMarketOpen(int hour, int minute, int second) override;
    bool SetMarketOpenSeconds(int seconds) override;
    bool SetMarketClose(int hour, int minute, int second) override;
    bool SetMarketCloseSeconds(int seconds) override;
    void SetMaintenanceMargin(float value) override;
    void SetInitialMargin(float value) override;
    void SetTickSize(float value) override;
    void SetFractionUnit(float value) override;
    void SetPointValue(float value) override;
    void SetContractSize(float value) override;
    void SetTicUnits(const std::string& text) override { ticUnits_ = text; }
    void SetUnits(const std::string& text) override { units_ = text; }
    void SetExchange(const std::string& text) override { exchange_ = text; }
    void SetGroup(const std::string& text) override { group_ = text; }
    void SetName(const std::string& text) override;
    void SetAltCode(const std::string& text) override { altCode_ = text; }
    void SetFamilyNumber(int number) override;
    void SetExtraText(const std::string& text) override { extraText_ = text; }
    int GetMarketOpen(int& hour, int& minute, int& second) const override;
    int GetMarketClose(int& hour, int& minute, int& second) const override;
    std::string GetCodeCopy() const override { return code_; }
    std::string GetDisplayName(int style) const override;
    double ParsePrice(const std::string& text) const override;
    std::string FormatPrice(double value) const override;
    double RoundToTick(double value) const override;
    int GetContractCount() const override { return 0; }
    int GetSpecRevision() const override { return specRevision_; }
    int GetNewestFuturesTime() const override { return 0; }
    bool SetFolder(const std::string& folder) override;
    int GetId() const override { return 0; }
    const std::string& GetCode() const override { return code_; }
    const std::string& GetCodeText() const override { return codeText_; }
    const std::string& GetName() const override { return name_; }
    const std::string& GetNameText() const override { return nameText_; }
    const std::string& GetGroup() const override { return group_; }
    const std::string& GetExchange() const override { return exchange_; }
    const std::string& GetComment() const override { return comment_; }
    const std::string& GetAltCode() const override { return altCode_; }
    const std::string& GetUnits() const override { return units_; }
    const std::string& GetUnitAbbrev() override;
    const std::string& GetTicUnits() const override { return ticUnits_; }
    const std::string& GetFolder() const override { return folder_; }
    const std::string& GetAuxText() const override { return auxText_; }
    float GetContractSize() const override { return static_cast<float>(contractSize_); }
    float GetPointValue() const override { return static_cast<float>(pointValue_); }
    float GetTickSize() const override { return static_cast<float>(tickSize_); }
    float GetFractionUnit() const override { return static_cast<float>(fractionUnit_); }
    float GetInitialMargin() const override { return static_cast<float>(initialMargin_); }
    float GetMaintenanceMargin() const override { return static_cast<float>(maintenanceMargin_); }
    std::pair<int, int> GetAuxPair() const override { return auxPair_; }
    int GetAuxPairFirst() const override { return auxPair_.first; }
    int GetAuxPairSecond() const override { return auxPair_.second; }
    int GetPriceStyle() const override { return priceStyle_; }
    bool SetPriceStyle(int style) override;
    int GetFamilyNumber() const override { return familyNumber_; }
    const std::string& GetExtraText() const override { return extraText_; }
    void SetCode(const std::string& code) override;

private:
    std::map<SpreadMonths, VContractMonthFuturesSpread> contracts_;
    std::string folder_, code_, codeText_, name_, nameText_, group_, exchange_, comment_, altCode_, units_,
        unitAbbrev_, ticUnits_, auxText_;
    double contractSize_ = 0, pointValue_ = 0, tickSize_ = 0, fractionUnit_ = 1.0;
    int priceDecimals_ = 2;
    std::pair<int, int> auxPair_{0, 0};
    double initialMargin_ = 0, maintenanceMargin_ = 0;
    int specRevision_ = 0;
    int familyNumber_ = 0;
    int marketOpen_ = -1, marketClose_ = -1;
    int priceStyle_ = 0;
    std::string extraText_;
    SpreadLegs legs_;
    VSymbolFutures* firstLeg_;
    VSymbolFutures* secondLeg_;
    std::uint8_t samePointValue_ = 0;
    std::map<SpreadMonths, std::weak_ptr<VContractMonthFuturesSpread>> cache_;
};

}  // namespace orva::marketdata
