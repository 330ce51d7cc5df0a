#pragma once
// One open option position of the account, built from a filled option order,
// with the opposite positions of its series that closed part or all of it
// (newest first). The account rebuilds its positions on every recompute.
#include <cstdint>
#include <optional>
#include <vector>

#include "marketdata/ContractKey.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VDate.h"

namespace orva::trading {

class UnpricedOptions;

struct OptionPosition {
    /// Nets a new opposite position of the same series. True when this one
    /// took it whole; otherwise `n` holds what is left (all of it when it
    /// does not apply here).
    bool ApplyClosing(OptionPosition& n);
    /// The entry premium: the stored one when not negative, else derived from
    /// the option data of the fill date (stored when a volatility is found);
    /// -1 on failure (an option that cannot be priced is said in `unpriced`).
    double GetEntryPremium(double rateOfFillDate, UnpricedOptions& unpriced);
    bool SameSeries(const OptionPosition& o) const {
        return o.key == key && o.isPut == isPut && o.strike == strike;
    }

    double strike = 0.0;
    orva::marketdata::ContractKey key;
    bool isPut = false;
    bool isBuy = false;
    bool fullyClosed = false;
    orva::marketdata::VDate fillDate;
    std::int32_t quantity = 0;
    double premium = 0.0;
    double commission = 0.0;
    std::int32_t daysToExpiry = 0;
    orva::marketdata::OptionsDataHandle contractData;
    double delta = 0.0;
    double markValue = 0.0;
    /// The contracts of a bought option exercised into futures, closed on the
    /// day their futures order fills at a premium of 0 and without an option
    /// commission: what was paid for them stays paid.
    bool exercise = false;
    std::vector<OptionPosition> closings;  ///< newest first
    std::int32_t closedQuantity = 0;       ///< sum of the closings' quantities
};

}  // namespace orva::trading
