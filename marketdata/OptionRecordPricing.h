#pragma once
// Valuation of one option record of an options data set: its theoretical
// (Black-76) price, implied volatility and sensitivities from the underlying
// futures bar of the same position, the interest rate in force on the bar's
// date and the time to the options expiration (calendar days / 360).
//
// The options data set calls this lazily, the first time a record is read
// (VDataSetOptions::ComputeRecord); MakeOptionRecordPricing builds the
// function it calls.
#include <functional>

#include "marketdata/VDataRec.h"
#include "marketdata/VDataSetOptions.h"
#include "marketdata/VDate.h"

namespace orva::marketdata {

class VContractMonthOptions;
class VDataSetInterestRate;

/// Everything the valuation of one record reads.
struct OptionRecordInputs {
    double futuresPrice = 0;    ///< close of the underlying bar
    VDate valuationDate;        ///< date of the underlying bar
    VDate expirationDate;       ///< options expiration of the underlying month
    double barVolatility = 0;   ///< historical volatility stored with the bar
    double strike = 0;
    bool call = true;
    bool quoted = false;        ///< the record holds a market quote
    double marketPrice = 0;     ///< the quote's price (quoted records)
    float optionsMinMove = 0;   ///< price step of option prices; 0 leaves them unrounded
};

/// Values one record. `rateOn` gives the interest rate (annual fraction) in
/// force on a date and may throw; it is asked only when the option has not
/// expired. On or after the expiration day the theoretical price is the
/// intrinsic value (the futures price less the strike for a call, the strike
/// less the futures price for a put, never below 0) and every other value 0.
VDataRecOption::Computed ValueOptionRecord(const OptionRecordInputs& inputs,
                                           const std::function<double(const VDate&)>& rateOn);

/// Rounds a theoretical price to a multiple of the step: the remainder is
/// dropped and a whole step added when it exceeds half a step (an exact half
/// rounds down). A step or price of 0 leaves the price as it is.
double RoundToOptionsStep(double price, float step);

/// The price step of option prices of an options month's symbol.
using OptionsMinMoveFunction = std::function<float(const VContractMonthOptions& month)>;

/// The pricing function of options data sets: reads bar `position` of the
/// set's underlying futures month, the month's options expiration, the rate of
/// the bar's date from `rates` (the latest rate on or before it) and the step
/// from `minMove` (none: the options minimum move of the month's futures
/// symbol; 0, unrounded, for other symbols). `rates` must outlive the function.
VDataSetOptions::PricingFunction MakeOptionRecordPricing(VDataSetInterestRate& rates,
                                                         OptionsMinMoveFunction minMove = {});

}  // namespace orva::marketdata
