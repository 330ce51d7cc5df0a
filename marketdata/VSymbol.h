#pragma once
// The interface through which the program sees one tradable market: its
// contract terms, its texts, the display and parsing of its prices and
// the number of its contract months. VSymbolFutures implements it for a
// futures market; the spread symbols implement it for two-legged spreads.
#include <string>
#include <utility>

namespace orva::marketdata {

/// A symbol's code or name as menus and labels show it: every "&" doubled so
/// that it is not taken for a mnemonic.
inline std::string DoubleAmpersands(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

class SymbolDirectory;

class VSymbol {
public:
    /// `database` is the symbol database that created the symbol (may be null in tests).
    explicit VSymbol(SymbolDirectory* database) : database_(database) {}
    VSymbol(const VSymbol&) = delete;
    VSymbol& operator=(const VSymbol&) = delete;
    virtual ~VSymbol() = default;

    SymbolDirectory* GetDatabase() const { return database_; }

    virtual void SetSpecRevision(int revision) = 0;
    /// False (nothing stored) when the time lies outside 0 to 86399 seconds.
    virtual bool SetMarketOpen(int hour, int minute, int second) = 0;
    virtual bool SetMarketOpenSeconds(int seconds) = 0;
    virtual bool SetMarketClose(int hour, int minute, int second) = 0;
    virtual bool SetMarketCloseSeconds(int seconds) = 0;
    /// The numeric setters ignore values of 0 or less.
    virtual void SetMaintenanceMargin(float value) = 0;
    virtual void SetInitialMargin(float value) = 0;
    virtual void SetTickSize(float value) = 0;
    virtual void SetFractionUnit(float value) = 0;
    virtual void SetPointValue(float value) = 0;
    virtual void SetContractSize(float value) = 0;
    virtual void SetTicUnits(const std::string& text) = 0;
    virtual void SetUnits(const std::string& text) = 0;
    virtual void SetExchange(const std::string& text) = 0;
    virtual void SetGroup(const std::string& text) = 0;
    virtual void SetName(const std::string& text) = 0;
    virtual void SetAltCode(const std::string& text) = 0;
    virtual void SetFamilyNumber(int number) = 0;
    virtual void SetExtraText(const std::string& text) = 0;
    /// Splits the open time into hour, minute, second and returns it in seconds (-1 unset).
    virtual int GetMarketOpen(int& hour, int& minute, int& second) const = 0;
    virtual int GetMarketClose(int& hour, int& minute, int& second) const = 0;
    virtual std::string GetCodeCopy() const = 0;
    /// 1 the name, 2 the code, any other "code - name" (both with "&" doubled).
    virtual std::string GetDisplayName(int style) const = 0;
    /// Price of a typed text in the symbol's price style ("110-16", "110'16", "5.25").
    virtual double ParsePrice(const std::string& text) const = 0;
    /// Text of a price in the symbol's price style.
    virtual std::string FormatPrice(double value) const = 0;
    /// Cents mode: prices are held in cents and the user reads and types them
    /// in dollars (ParsePrice and FormatPrice convert).
    virtual bool IsCentsMode() const = 0;
    virtual double RoundToTick(double value) const = 0;
    virtual int GetContractCount() const = 0;
    virtual int GetSpecRevision() const = 0;
    virtual int GetNewestFuturesTime() const = 0;
    virtual bool SetFolder(const std::string& folder) = 0;
    virtual int GetId() const = 0;
    virtual const std::string& GetCode() const = 0;
    virtual const std::string& GetCodeText() const = 0;
    virtual const std::string& GetName() const = 0;
    virtual const std::string& GetNameText() const = 0;
    virtual const std::string& GetGroup() const = 0;
    virtual const std::string& GetExchange() const = 0;
    virtual const std::string& GetComment() const = 0;
    virtual const std::string& GetAltCode() const = 0;
    virtual const std::string& GetUnits() const = 0;
    virtual const std::string& GetUnitAbbrev() = 0;
    virtual const std::string& GetTicUnits() const = 0;
    virtual const std::string& GetFolder() const = 0;
    virtual const std::string& GetAuxText() const = 0;
    virtual float GetContractSize() const = 0;
    virtual float GetPointValue() const = 0;
    virtual float GetTickSize() const = 0;
    virtual float GetFractionUnit() const = 0;
    virtual float GetInitialMargin() const = 0;
    virtual float GetMaintenanceMargin() const = 0;
    virtual std::pair<int, int> GetAuxPair() const = 0;
    virtual int GetAuxPairFirst() const = 0;
    virtual int GetAuxPairSecond() const = 0;
    virtual int GetPriceStyle() const = 0;
    /// Sets the price style (0 decimal, 1 fractional, 2 abbreviated) and writes the symbol file.
    virtual bool SetPriceStyle(int style) = 0;
    virtual int GetFamilyNumber() const = 0;
    virtual const std::string& GetExtraText() const = 0;
    virtual void SetCode(const std::string& code) = 0;

private:
    SymbolDirectory* database_;
};

}  // namespace orva::marketdata
