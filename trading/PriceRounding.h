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
/// A fill price as a position averages it: on the symbol's ticks
/// (`VSymbol::RoundToTick`) and then at its price decimals, so that neither a
/// bar's single-precision price nor the single-precision tick leaves noise
/// below the price's last decimal to tip a half cent of the position's money.
double PriceOnTick(const orva::marketdata::VSymbol& symbol, double price);
/// The dollars a position makes from its entry price `average` to a quoted
/// `price` (a bar's close, a fill): (price - average) x signed lots x point
/// value, rounded once to the cent. The quoted price is taken at its symbol's
/// `decimals`, which settles a single-precision close; the average of several
/// fills, which may hold more decimals than any price, is taken as it is.
double PositionGainDollars(double price, double average, double signedLots, double pointValue, int decimals);
/// The price decimals of a futures symbol, of a spread's first leg; 2 otherwise.
int PriceDecimals(const orva::marketdata::VSymbol& symbol);
/// The symbol of a key: the spread symbol (created on first use) for a spread
/// key; null when the database has no symbol of the key (for a spread: of
/// either leg, or a count below 1).
orva::marketdata::VSymbol* FindSymbolOfKey(const orva::marketdata::ContractKey& key);
/// The database's words for why SymbolOfKey finds no symbol of a key:
/// "Failed to create spread symbol" for a spread, "Symbol for id not found"
/// otherwise.
const char* MissingSymbolReason(const orva::marketdata::ContractKey& key);

}  // namespace orva::trading
