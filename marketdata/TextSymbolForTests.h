/*
 * Gives tests a symbol that lives wholly in memory. Code, name, group and folder can be set
 * through the interface and read back, while id, family and exchange are public fields that a test
 * assigns directly. The remaining setters ignore their argument, and the getters behind them
 * return fixed neutral values, so a test can't observe a change made through those setters.
 */
#pragma once
// Test helper: a symbol that only holds its texts and a few numbers, for tests
// of the contract months and the symbol database that need no symbol files.
#include <string>
#include <utility>

#include "marketdata/VSymbol.h"

namespace orva::marketdata::test {

class TextSymbol : public VSymbol {
public:
    // The base class gets a null pointer, since this symbol has nothing to hand it. The texts are
    // taken by value and moved into the members.
    TextSymbol(std::string code, std::string name, std::string group)
        : VSymbol(nullptr), code_(std::move(code)), name_(std::move(name)), group_(std::move(group)) {}
    // Accepts the call and drops the value: GetSpecRevision still returns 0 afterwards.
    void SetSpecRevision(int) override {}
    // The market hour setters report false because no hours are kept.
    bool SetMarketOpen(int, int, int) override { return false; }
    bool SetMarketOpenSeconds(int) override { return false; }
    bool SetMarketClose(int, int, int) override { return false; }
    bool SetMarketCloseSeconds(int) override { return false; }
    void SetMaintenanceMargin(float) override {}
    void SetInitialMargin(float) override {}
    void SetTickSize(float) override {}
    void SetFractionUnit(float) override {}
    void SetPointValue(float) override {}
    void SetContractSize(float) override {}
    void SetTicUnits(const std::string&) override {}
    void SetUnits(const std::string&) override {}
    // Ignored as well; a test that needs an exchange assigns the public field, which GetExchange
    // returns.
    void SetExchange(const std::string&) override {}
    void SetGroup(const std::string& g) override { group_ = g; }
    void SetName(const std::string& n) override { name_ = n; }
    void SetAltCode(const std::string&) override {}
    void SetFamilyNumber(int) override {}
    void SetExtraText(const std::string&) override {}
    // Returns -1 and leaves the three output arguments untouched, so a caller must not read them
    // after this result.
    int GetMarketOpen(int&, int&, int&) const override { return -1; }
    int GetMarketClose(int&, int&, int&) const override { return -1; }
    std::string GetCodeCopy() const override { return code_; }
    // The argument is ignored: each value gives the plain name.
    std::string GetDisplayName(int) const override { return name_; }
    double ParsePrice(const std::string&) const override { return 0; }
    std::string FormatPrice(double) const override { return {}; }
    bool IsCentsMode() const override { return false; }
    double RoundToTick(double v) const override { return v; }
    int GetContractCount() const override { return 0; }
    int GetSpecRevision() const override { return 0; }
    int GetNewestFuturesTime() const override { return 0; }
    // Only records the folder and reports success; no directory is looked up or created.
    bool SetFolder(const std::string& f) override {
        folder = f;
        return true;
    }
    int GetId() const override { return id; }
    const std::string& GetCode() const override { return code_; }
    const std::string& GetCodeText() const override { return code_; }
    const std::string& GetName() const override { return name_; }
    const std::string& GetNameText() const override { return name_; }
    const std::string& GetGroup() const override { return group_; }
    const std::string& GetExchange() const override { return exchange; }
    // The getters return references, so they need a string that outlives the call; empty_ serves
    // all the texts that aren't kept.
    const std::string& GetComment() const override { return empty_; }
    const std::string& GetAltCode() const override { return empty_; }
    const std::string& GetUnits() const override { return empty_; }
    const std::string& GetUnitAbbrev() override { return empty_; }
    const std::string& GetTicUnits() const override { return empty_; }
    const std::string& GetFolder() const override { return folder; }
    const std::string& GetAuxText() const override { return empty_; }
    float GetContractSize() const override { return 0; }
    float GetPointValue() const override { return 0; }
    float GetTickSize() const override { return 0; }
    // 1 rather than 0, unlike the other numbers here.
    float GetFractionUnit() const override { return 1; }
    float GetInitialMargin() const override { return 0; }
    float GetMaintenanceMargin() const override { return 0; }
    std::pair<int, int> GetAuxPair() const override { return {0, 0}; }
    int GetAuxPairFirst() const override { return 0; }
    int GetAuxPairSecond() const override { return 0; }
    int GetPriceStyle() const override { return 0; }
    // Reports success although GetPriceStyle goes on returning 0.
    bool SetPriceStyle(int) override { return true; }
    int GetFamilyNumber() const override { return family; }
    const std::string& GetExtraText() const override { return empty_; }
    void SetCode(const std::string& c) override { code_ = c; }

    // Two symbols in one test share id 1 unless the test gives them different ones.
    int id = 1;
    int family = 0;
    std::string exchange;
    std::string folder;

private:
    // empty_ is never assigned, which the getters that share it rely on.
    std::string code_, name_, group_, empty_;
};

}  // namespace orva::marketdata::test
