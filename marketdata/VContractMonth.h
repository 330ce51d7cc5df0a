#pragma once
// One month of a symbol: the common base of futures, long-term, spread and
// options contract months. Holds the owning symbol, the year and month and the
// contract code ("2012H") or, for long-term series, the series code.
#include <cstdint>
#include <string>

#include "marketdata/VDate.h"

namespace orva::marketdata {

class VSymbol;

class VContractMonth {
public:
    VContractMonth(VSymbol* symbol, int year, int month);
    VContractMonth(const VContractMonth&) = default;
    VContractMonth& operator=(const VContractMonth&) = default;
    virtual ~VContractMonth() = default;

    virtual VDate GetFirstDate() const = 0;
    virtual VDate GetContractDate() const = 0;
    virtual const VDate& GetFirstDateRef() const = 0;
    virtual const VDate& GetContractDateRef() const = 0;
    virtual VSymbol* GetSymbol() const { return symbol_; }

    const std::string& GetName() const { return name_; }
    int GetYear() const { return year_; }
    int GetMonth() const { return month_; }
    /// The month letter (F to Z); a blank for a month outside 1 to 12.
    char GetMonthCode() const;
    /// The symbol's code followed by the name, without a leading "@" or "+".
    std::string GetSymbolCode() const;
    /// A symbol code joined with a month name ("@C2026H") in the form
    /// GetSymbolCode gives: without the code's leading "@" or "+".
    static std::string SymbolCodeOf(std::string joined);

    /// The contract code of a year and month: the year in decimal and the month letter.
    static std::string MakeName(int year, int month);

protected:
    VSymbol* symbol_;
    std::int16_t year_;
    std::int16_t month_;
    std::string name_;
};

}  // namespace orva::marketdata
