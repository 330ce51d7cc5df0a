#pragma once
// Prices as the account compares and values them: a price written with its
// symbol's decimals and read back, and the symbol (a spread's own symbol for
// a spread key) whose decimals and point value apply.
#include "marketdata/ContractKey.h"
#include "marketdata/VSymbol.h"

namespace orva::trading {

/// The value written in fixed notation with `decimals` decimals (0 to 12)
/// and read back; a value that cannot be written stays as it is.
double RoundToDecimals(double value, int decimals);
/// The price decimals of a futures symbol, of a spread's first leg; 2 otherwise.
int PriceDecimals(const orva::marketdata::VSymbol& symbol);
/// The symbol of a key: the spread symbol (created on first use) for a spread
/// key. Throws the database's error when there is none.
orva::marketdata::VSymbol& SymbolOfKey(const orva::marketdata::ContractKey& key);

}  // namespace orva::trading
