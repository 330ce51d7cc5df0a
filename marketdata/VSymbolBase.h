#pragma once
// The contract terms and texts every kind of symbol keeps, and the slots of
// the symbol interface that work on them the same way for a futures market
// and a spread: the market times, the number setters that ignore values of
// 0 or less, the texts (name and code also kept with "&" doubled), the
// display name, the rounding to the tick and the plain getters. A kind of
// symbol adds what differs (its price texts, its id, its contract count, its
// unit abbreviation, its contract size, its price style) and learns of a
// change to its terms through TermsChanged.
#include <cstdint>
#include <string>
#include <utility>

#include "marketdata/VSymbol.h"

namespace orva::marketdata {

class VSymbolBase : public VSymbol {
public:
    using VSymbol::VSymbol;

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
    void SetTicUnits(const std::string& text) override;
    void SetUnits(const std::string& text) override;
    void SetExchange(const std::string& text) override;
    void SetGroup(const std::string& text) override;
    void SetName(const std::string& text) override;
    void SetAltCode(const std::string& text) override;
    void SetFamilyNumber(int number) override;
    void SetExtraText(const std::string& text) override { extraText_ = text; }
    void SetCode(const std::string& code) override;
    bool SetFolder(const std::string& folder) override {
        folder_ = folder;
        return true;
    }
    int GetMarketOpen(int& hour, int& minute, int& second) const override;
    int GetMarketClose(int& hour, int& minute, int& second) const override;
    std::string GetCodeCopy() const override { return code_; }
    std::string GetDisplayName(int style) const override;
    double RoundToTick(double value) const override;
    int GetSpecRevision() const override { return specRevision_; }
    const std::string& GetCode() const override { return code_; }
    const std::string& GetCodeText() const override { return codeText_; }
    const std::string& GetName() const override { return name_; }
    const std::string& GetNameText() const override { return nameText_; }
    const std::string& GetGroup() const override { return group_; }
    const std::string& GetExchange() const override { return exchange_; }
    const std::string& GetComment() const override { return comment_; }
    const std::string& GetAltCode() const override { return altCode_; }
    const std::string& GetUnits() const override { return units_; }
    const std::string& GetTicUnits() const override { return ticUnits_; }
    const std::string& GetFolder() const override { return folder_; }
    const std::string& GetAuxText() const override { return auxText_; }
    float GetPointValue() const override { return static_cast<float>(pointValue_); }
    float GetTickSize() const override { return static_cast<float>(tickSize_); }
    float GetFractionUnit() const override { return static_cast<float>(fractionUnit_); }
    float GetInitialMargin() const override { return static_cast<float>(initialMargin_); }
    float GetMaintenanceMargin() const override { return static_cast<float>(maintenanceMargin_); }
    std::pair<int, int> GetAuxPair() const override { return auxPair_; }
    int GetAuxPairFirst() const override { return auxPair_.first; }
    int GetAuxPairSecond() const override { return auxPair_.second; }
    int GetPriceStyle() const override { return priceStyle_; }
    int GetFamilyNumber() const override { return familyNumber_; }
    const std::string& GetExtraText() const override { return extraText_; }

protected:
    /// A term that the symbol's file keeps was set (not the revision, the
    /// folder or the extra text).
    virtual void TermsChanged() {}
    /// The tick size was set, before TermsChanged.
    virtual void TickSizeChanged() {}

    std::string folder_;
    std::string code_, codeText_, name_, nameText_, group_, exchange_, comment_, altCode_;
    std::string units_, unitAbbrev_, ticUnits_, auxText_, extraText_;
    double contractSize_ = 0;
    double pointValue_ = 0;
    double tickSize_ = 0;
    double fractionUnit_ = 1.0;
    double initialMargin_ = 0;
    double maintenanceMargin_ = 0;
    int priceDecimals_ = 2;
    int priceStyle_ = 0;
    std::pair<int, int> auxPair_{0, 0};
    int specRevision_ = 0;
    int familyNumber_ = 0;
    int marketOpen_ = -1;  ///< seconds after midnight, -1 unset
    int marketClose_ = -1;

private:
    bool SetMarketTime(std::int64_t seconds, int& target);
    /// Stores a number of the terms when it is a positive finite value; true when stored.
    static bool SetPositive(float value, double& target);
};

}  // namespace orva::marketdata
