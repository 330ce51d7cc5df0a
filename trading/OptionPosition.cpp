/*
 * Nets opposite option positions of one series against each other and works out what an option
 * cost at entry when no premium is stored. Netting checks that the new position applies, then
 * leaves the split to CloseInto. The premium is rebuilt from the fill day's option price, by way
 * of the volatility that price implies.
 */
#include "trading/OptionPosition.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "marketdata/OptionPricing.h"
#include "platform/Log.h"
#include "trading/ContractLookup.h"
#include "trading/Netting.h"

namespace orva::trading {

bool OptionPosition::ApplyClosing(OptionPosition& n) {
    if (!SameSeries(n) || n.isBuy == isBuy || n.fillDate < fillDate) return false;
    // With no room left CloseInto would store a closing of quantity 0, so a full position stops
    // here and leaves n untouched.
    if (closedQuantity >= quantity) {
        fullyClosed = true;
        return false;
    }
    // With 5 contracts open and 3 of them closed, a new 4 adds a closing of 2, and n goes back
    // with 2 and false.
    return CloseInto(*this, n);
}

double OptionPosition::GetEntryPremium(double rate, UnpricedOptions& unpriced) {
    if (premium >= 0.0) return premium;
    try {
        if (!contractData || contractData->GetUnderlying() == nullptr) return -1.0;
        const orva::marketdata::VContractMonthFutures& underlying = *contractData->GetUnderlying();
        const auto& bars = underlying.GetRecords();
        // The bars are in date order: the fill day's bar is the first on or after it.
        const std::size_t index = BarOnOrAfter(bars, fillDate);
        if (index >= bars.size() || !(bars[index].GetDate() == fillDate)) return -1.0;
        const auto bar = bars.begin() + static_cast<std::ptrdiff_t>(index);
        orva::marketdata::VDataSetOptions* series =
            contractData->FindNextStrikeSeries(static_cast<float>(strike), isPut ? 'P' : 'C');
        if (series == nullptr) {
            platform::LogOnceLine() << "Account: the entry premium of an option could not be worked out: "
                                       "Strike not found";
            return -1.0;
        }
        // The index found in the underlying's bars is used on the series too, so the two must run
        // day for day.
        if (index >= series->Records().size()) return -1.0;
        const std::optional<double> priced = PricedOptionPrice(*series, index, key, unpriced);
        if (!priced) return -1.0;
        const double settlement = *priced;
        const double t = static_cast<double>(underlying.GetOptionExpirationDay().Compare(fillDate)) / 360.0;
        const double close = bar->GetClose();
        const double volatility = isPut ? orva::marketdata::ImpliedVolatilityPut(close, strike, rate, t, settlement)
                                        : orva::marketdata::ImpliedVolatilityCall(close, strike, rate, t, settlement);
        // This fallback is returned without being stored, so the next call tries the derivation
        // again.
        if (volatility == orva::marketdata::kImpliedVolatilityFailure) return settlement;
        const double open = bar->GetOpen();
        // The volatility fitted to the day's close now prices the option at the day's open.
        premium = isPut ? orva::marketdata::Black76Put(open, strike, rate, volatility, t)
                        : orva::marketdata::Black76Call(open, strike, rate, volatility, t);
        return premium;
    } catch (const std::exception& e) {
        platform::LogOnceLine() << "Account: the entry premium of an option could not be worked out: " << e.what();
        return -1.0;
    }
}

}  // namespace orva::trading
