/*
 * Turns one position of an options set into a theoretical price, an implied volatility and Greeks.
 * The function returned by MakeOptionRecordPricing gathers the inputs from the set, the futures
 * bar at the same position and the rate set, and reports missing data as a failed result.
 * ValueOptionRecord then settles expired options by intrinsic value and takes the others through
 * Black-76, rounding and the Greeks. The order there matters: the implied volatility of an
 * unquoted record comes from the unrounded price, and the failure marker must survive until the
 * Greeks are chosen.
 */
#include "marketdata/OptionRecordPricing.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "marketdata/OptionPricing.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VDataSetInterestRate.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Error.h"

namespace orva::marketdata {

namespace {

double Black76(bool call, double F, double X, double r, double sigma, double T) {
    const double value = call ? Black76Call(F, X, r, sigma, T) : Black76Put(F, X, r, sigma, T);
    if (std::isfinite(value))
        return value;
    // With no volatility (a bar without history) the formula divides 0 by 0 at
    // the money; its limit is the discounted intrinsic value.
    const double intrinsic = call ? F - X : X - F;
    return std::exp(-r * T) * std::max(intrinsic, 0.0);
}

// The cast yields null both for a null symbol and for a symbol of another type, so either one
// gives step 0 and an unrounded price.
float SymbolOptionsMinMove(const VContractMonthOptions& month) {
    const auto* futures = dynamic_cast<const VSymbolFutures*>(month.GetSymbol());
    return futures ? futures->GetOptionsMinMove() : 0.0f;
}

double ImpliedVolatility(bool call, double F, double X, double r, double T, double price) {
    return call ? ImpliedVolatilityCall(F, X, r, T, price) : ImpliedVolatilityPut(F, X, r, T, price);
}

}  // namespace

double RoundToOptionsStep(double price, float step) {
    // A step of 0 has to leave here because std::fmod by 0 gives NaN.
    if (step == 0.0f || price == 0.0)
        return price;
    // For 1.126 and a step of 0.05 the remainder is 0.026 and the price drops to 1.10; 0.026
    // exceeds the half step of 0.025, so one step is added back, giving 1.15.
    const double remainder = std::fmod(price, double(step));
    price -= remainder;
    const float half = step / 2.0f;
    if (remainder > half)
        price += step;
    return price;
}

VDataRecOption::Computed ValueOptionRecord(const OptionRecordInputs& in,
                                           const std::function<double(const VDate&)>& rateOn) {
    VDataRecOption::Computed out;
    const int days = in.expirationDate.GetDayNumber() - in.valuationDate.GetDayNumber();
    if (days <= 0) {
        // On or after the expiration day an option is worth what exercising it
        // gives: its intrinsic value (0 out of the money); it has no time
        // value, volatility or sensitivities left.
        const double intrinsic = in.call ? in.futuresPrice - in.strike : in.strike - in.futuresPrice;
        out.theoreticalPrice = float(std::max(intrinsic, 0.0));
        return out;
    }

    const double r = rateOn(in.valuationDate);
    // The floating-point divisor makes 270 days 0.75; integer division would give 0.
    const double T = days / 360.0;
    const double F = in.futuresPrice;
    const double X = in.strike;

    double iv = 0;
    double theoretical = 0;
    if (in.quoted) {
        // An implied volatility of 0.28 and a bar volatility of 0.20 give a sigma of 0.24. The
        // failure marker is tested before averaging because it is not a volatility.
        iv = ImpliedVolatility(in.call, F, X, r, T, in.marketPrice);
        // A quote no volatility explains is valued at the bar's volatility alone.
        const double sigma = iv == kImpliedVolatilityFailure ? in.barVolatility
                                                             : (iv + in.barVolatility) / 2.0;
        theoretical = Black76(in.call, F, X, r, sigma, T);
    } else {
        theoretical = Black76(in.call, F, X, r, in.barVolatility, T);
        // Solved from the price before it is rounded, so the result comes back close to the bar's
        // volatility instead of absorbing the rounding.
        iv = ImpliedVolatility(in.call, F, X, r, T, theoretical);
    }
    theoretical = RoundToOptionsStep(theoretical, in.optionsMinMove);

    double delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0;
    // The marker becomes a stored 0 and the Greeks keep their initial zeros.
    if (iv == kImpliedVolatilityFailure) {
        iv = 0;
    } else if (in.call) {
        CallGreeks(F, X, r, iv, T, delta, gamma, theta, vega, rho);
    } else {
        PutGreeks(F, X, r, iv, T, delta, gamma, theta, vega, rho);
    }

    out.theoreticalPrice = float(theoretical);
    out.impliedVolatility = float(iv);
    out.delta = float(delta);
    out.gamma = float(gamma);
    out.theta = float(theta);
    out.vega = float(vega);
    out.rho = float(rho);
    return out;
}

VDataSetOptions::PricingFunction MakeOptionRecordPricing(VDataSetInterestRate& rates,
                                                         OptionsMinMoveFunction minMove) {
    return [&rates, minMove = std::move(minMove)](const VDataSetOptions& set,
                                                  int position) -> OptionPricingResult {
        const VContractMonthOptions* month = set.GetContractMonth();
        if (month == nullptr || month->GetUnderlying() == nullptr)
            return OptionPricingResult::Failed("Options month has no underlying contract");
        const VContractMonthFutures& underlying = *month->GetUnderlying();
        if (position < 0 || std::size_t(position) >= underlying.GetRecords().size() ||
            std::size_t(position) >= set.Records().size())
            return OptionPricingResult::Failed("The option record has no bar of the underlying contract");
        const VDataRecInterval& bar = underlying.GetRecords()[std::size_t(position)];
        const VDataRecOption& record = set.Records()[std::size_t(position)];

        OptionRecordInputs in;
        in.futuresPrice = bar.GetClose();
        in.valuationDate = bar.GetDate();
        in.expirationDate = underlying.GetOptionExpirationDay();
        in.barVolatility = bar.GetExtraValue();
        in.strike = set.GetOptionKey().strike;
        // Any type other than 'C' is valued as a put.
        in.call = set.GetOptionKey().type == 'C';
        in.quoted = record.HasQuote();
        in.marketPrice = record.GetPrice();
        in.optionsMinMove = minMove ? minMove(*month) : SymbolOptionsMinMove(*month);
        // The rate is wanted only before the expiration; without one on record
        // the record cannot be priced (the rate set's own words).
        const VDataRecLast* rate = rates.FindRecord(in.valuationDate, false);
        if (rate == nullptr && in.valuationDate < in.expirationDate)
            return OptionPricingResult::Failed("closest date seeking before not found");
        // The pointer can be null here only when the valuation date is not before the expiration;
        // ValueOptionRecord then returns without calling this lambda, so null is not dereferenced.
        return ValueOptionRecord(in, [rate](const VDate&) { return double(rate->GetValue()); });
    };
}

}  // namespace orva::marketdata
