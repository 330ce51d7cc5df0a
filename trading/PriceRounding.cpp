/*
 * Resolves contract keys to symbols and settles prices at a symbol's decimals before they are
 * compared or turned into money. Rounding goes through decimal text, and the number of decimals
 * comes from the symbol's concrete type. A fill price passes through the tick first and the
 * decimals second, while a gain rounds just the quoted price.
 */
#include "trading/PriceRounding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "marketdata/VSymbolSpreads.h"
#include "platform/Cents.h"
#include "platform/Error.h"

namespace orva::trading {

orva::marketdata::VSymbol* FindSymbolOfKey(const orva::marketdata::ContractKey& key) {
    orva::marketdata::VSymbolDatabase& db = orva::marketdata::TheSymbolDatabase();
    if (!key.IsSpread()) return db.FindSymbol(key.GetSymbolId());
    // A spread symbol is made of its two legs' symbols and counts.
    if (db.FindSymbol(key.GetSymbolId()) == nullptr || db.FindSymbol(key.GetSecondSymbolId()) == nullptr ||
        key.GetFirstQuantity() < 1 || key.GetSecondQuantity() < 1)
        return nullptr;
    // Reached once both legs are known and both counts are at least 1, so a bad key never asks the
    // database to create a spread.
    return db.CreateSpreadSymbol(key);
}

const char* MissingSymbolReason(const orva::marketdata::ContractKey& key) {
    return key.IsSpread() ? "Failed to create spread symbol" : "Symbol for id not found";
}

double RoundToDecimals(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    std::array<char, 400> buffer{};  // the largest double in fixed notation needs 316 digits
    // The text is rounded from the exact binary value, so 2.675 at two decimals gives 2.67,
    // because the stored double lies just below 2.675. Decimals outside 0 to 12 are clamped.
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed,
                                   std::clamp(decimals, 0, 12));
    if (ec != std::errc()) return value;
    double back = value;
    std::from_chars(buffer.data(), end, back);
    return back;
}

double PriceOnTick(const orva::marketdata::VSymbol& symbol, double price) {
    // The decimals come last because the tick arithmetic can itself leave digits below them.
    return RoundToDecimals(symbol.RoundToTick(price), PriceDecimals(symbol));
}

double PositionGainDollars(double price, double average, double signedLots, double pointValue, int decimals) {
    return platform::MoveDollars(RoundToDecimals(price, decimals) - average, signedLots, pointValue);
}

int PriceDecimals(const orva::marketdata::VSymbol& symbol) {
    if (const auto* futures = dynamic_cast<const orva::marketdata::VSymbolFutures*>(&symbol))
        return futures->GetPriceDecimals();
    if (const auto* spread = dynamic_cast<const orva::marketdata::VSymbolSpreads*>(&symbol))
        return spread->GetFirstLegSymbol()->GetPriceDecimals();
    return 2;
}

}  // namespace orva::trading
