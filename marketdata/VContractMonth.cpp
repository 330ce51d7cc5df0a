/*
 * Builds the contract code once, when a month is constructed, and later joins that stored name
 * with the owning symbol's code, so a derived class that replaces the name changes the symbol code
 * too.
 */
#include "marketdata/VContractMonth.h"

#include "marketdata/VMonthCodeTable.h"
#include "marketdata/VSymbol.h"

namespace orva::marketdata {

VContractMonth::VContractMonth(VSymbol* symbol, int year, int month)
    : symbol_(symbol),
      year_(static_cast<std::int16_t>(year)),
      month_(static_cast<std::int16_t>(month)),
      name_(MakeName(year, month)) {}

char VContractMonth::GetMonthCode() const {
    return VMonthCodeTable::Instance().GetMonthLetterFromNumber(month_);
}

std::string VContractMonth::GetSymbolCode() const {
    return SymbolCodeOf((symbol_ != nullptr ? symbol_->GetCode() : std::string()) + name_);
}

std::string VContractMonth::SymbolCodeOf(std::string joined) {
    // Strips at most one prefix character; an empty string comes back as it is.
    if (!joined.empty() && (joined.front() == '@' || joined.front() == '+')) joined.erase(0, 1);
    return joined;
}

std::string VContractMonth::MakeName(int year, int month) {
    // The year is written as an unsigned 16-bit number: 2012 and month 3 give "2012H".
    std::string name = std::to_string(static_cast<unsigned>(static_cast<std::uint16_t>(year)));
    name += VMonthCodeTable::Instance().GetMonthLetterFromNumber(month);
    return name;
}

}  // namespace orva::marketdata
