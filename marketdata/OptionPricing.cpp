/*
 * Prices futures options, searches for the volatility behind an observed price, and computes
 * sensitivities. The search takes the call or put formula as a function pointer, so both sides
 * share one bracketing and bisection routine. The sensitivities take d1 and d2 from a separate
 * helper that includes the rate, and so don't share the pricing formulas' terms. Everything rests
 * on the same cumulative normal, and no state is kept between calls.
 */
#include "marketdata/OptionPricing.h"

#include <cmath>
#include <initializer_list>

namespace orva::marketdata {

namespace {

constexpr double kPi = 3.141592653589793;

// d1 and d2 of the sensitivities: Black-Scholes with the rate as cost of carry.
struct CarryTerms {
    double d1;
    double d2;
    double sqrtT;
};

// Nothing is checked here: a sigma or T of 0 makes d1 infinite or NaN, and the Greeks functions
// clean up their results afterwards.
CarryTerms MakeCarryTerms(double S, double X, double r, double sigma, double T) {
    const double sqrtT = std::sqrt(T);
    const double d1 = (std::log(S / X) + r * T) / (sigma * sqrtT) + 0.5 * sigma * sqrtT;
    return {d1, d1 - sigma * sqrtT, sqrtT};
}

using Pricer = double (*)(double F, double X, double r, double sigma, double T);

// Brackets the volatility by doubling an upper bound, then bisects.
double ImpliedVolatility(Pricer price, double F, double X, double r, double T, double P,
                         double* lastModelPrice) {
    double model = 0.0;
    // Captures model by reference, so each return through it reports the price of the latest
    // volatility tried, failures included.
    auto finish = [&](double result) {
        if (lastModelPrice)
            *lastModelPrice = model;
        return result;
    };

    double lo = 0.0001;
    model = price(F, X, r, lo, T);
    if (model > P)
        return finish(0.0);

    double hi = 0.3;
    model = price(F, X, r, hi, T);
    // Relies on the price rising with volatility. For a true volatility of 1.7 the bound goes 0.3,
    // 0.6, 1.2, 2.4 and stops. A NaN price fails the comparison at once, then uses up the
    // bisection steps and ends as a failure.
    while (P > model) {
        hi *= 2.0;
        model = price(F, X, r, hi, T);
        // Tested after repricing, so crossing the limit fails even if that last price reaches P.
        // It ends the loop for prices that no volatility can reach.
        if (hi > 1e10)
            return finish(kImpliedVolatilityFailure);
    }

    for (int step = 0; step < 100; ++step) {
        const double mid = (lo + hi) * 0.5;
        model = price(F, X, r, mid, T);
        const double diff = model - P;
        // The tolerance is on the price, not the volatility. Where the price hardly moves with
        // volatility, the result can be correspondingly loose.
        if (std::fabs(diff) < 0.00001)
            return finish(mid);
        if (diff < 0)
            lo = mid;
        else
            hi = mid;
    }
    return finish(kImpliedVolatilityFailure);
}

}  // namespace

double NormalDensity(double x) {
    return (1.0 / std::sqrt(2.0 * kPi)) * std::exp(-0.5 * x * x);
}

double CumulativeNormal(double x) {
    if (x > 6.0)
        return 1.0;
    if (x < -6.0)
        return 0.0;
    // The polynomial gives the upper tail for |x|, so c is the value for the positive side and a
    // negative x takes 1 - c. Both cut-offs above are strict: 6 and -6 themselves still come
    // through here.
    const double t = 1.0 / (1.0 + 0.2316419 * std::fabs(x));
    const double poly =
        t * (0.31938153 +
             t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + t * 1.330274429))));
    const double c = 1.0 - 0.3989423 * std::exp(-x * (x / 2.0)) * poly;
    return x < 0 ? 1.0 - c : c;
}

// F, X, sigma and T must be above 0 for the logarithm and the division by sd. With F = X = 19, r =
// 0.10, sigma = 0.28 and T = 0.75, sd is about 0.2425, d1 and d2 are about +0.121 and -0.121, and
// the value is about 1.70.
double Black76Call(double F, double X, double r, double sigma, double T) {
    const double sd = sigma * std::sqrt(T);
    const double d1 = (std::log(F / X) + 0.5 * sigma * sigma * T) / sd;
    const double d2 = d1 - sd;
    return std::exp(-r * T) * (F * CumulativeNormal(d1) - X * CumulativeNormal(d2));
}

double Black76Put(double F, double X, double r, double sigma, double T) {
    const double sd = sigma * std::sqrt(T);
    const double d1 = (std::log(F / X) + 0.5 * sigma * sigma * T) / sd;
    const double d2 = d1 - sd;
    return std::exp(-r * T) * (X * CumulativeNormal(-d2) - F * CumulativeNormal(-d1));
}

double ImpliedVolatilityCall(double F, double X, double r, double T, double P,
                             double* lastModelPrice) {
    return ImpliedVolatility(&Black76Call, F, X, r, T, P, lastModelPrice);
}

double ImpliedVolatilityPut(double F, double X, double r, double T, double P,
                            double* lastModelPrice) {
    // The put formula serves for both bracketing and bisection; call values would bracket the
    // wrong volatility whenever F and X differ.
    return ImpliedVolatility(&Black76Put, F, X, r, T, P, lastModelPrice);
}

double CallDelta(double S, double X, double r, double sigma, double T) {
    return CumulativeNormal(MakeCarryTerms(S, X, r, sigma, T).d1);
}

double PutDelta(double S, double X, double r, double sigma, double T) {
    return -CumulativeNormal(-MakeCarryTerms(S, X, r, sigma, T).d1);
}

namespace {

/// A sensitivity that cannot be computed (a volatility or time of 0 divides
/// by 0) is given as 0, never as NaN or infinity.
void ZeroWhatCannotBeComputed(double& delta, double& gamma, double& theta, double& vega, double& rho) {
    // Goes through pointers so that the zeros land in the caller's variables. Each value is tested
    // alone, so finite ones survive beside a NaN.
    for (double* v : {&delta, &gamma, &theta, &vega, &rho})
        if (!std::isfinite(*v)) *v = 0.0;
}

}  // namespace

void CallGreeks(double S, double X, double r, double sigma, double T,
                double& delta, double& gamma, double& theta, double& vega, double& rho) {
    const CarryTerms k = MakeCarryTerms(S, X, r, sigma, T);
    const double density = NormalDensity(k.d1);
    const double discountedStrike = X * std::exp(-r * T);
    // With S = 110, X = 100 and sigma = 0, d1 is infinite: delta becomes 1 and vega 0, while gamma
    // is 0 / 0 and is set to 0 at the end.
    delta = CumulativeNormal(k.d1);
    gamma = density / (S * sigma * k.sqrtT);
    theta = -(S * sigma * density) / (2.0 * k.sqrtT) - r * discountedStrike * CumulativeNormal(k.d2);
    vega = S * k.sqrtT * density;
    rho = discountedStrike * T * CumulativeNormal(k.d2);
    ZeroWhatCannotBeComputed(delta, gamma, theta, vega, rho);
}

void PutGreeks(double S, double X, double r, double sigma, double T,
               double& delta, double& gamma, double& theta, double& vega, double& rho) {
    const CarryTerms k = MakeCarryTerms(S, X, r, sigma, T);
    const double density = NormalDensity(k.d1);
    const double discountedStrike = X * std::exp(-r * T);
    delta = -CumulativeNormal(-k.d1);
    gamma = density / (S * sigma * k.sqrtT);
    // The rate term is added here but subtracted for a call, so with a positive rate a put deep in
    // the money can have a positive theta. Gamma and vega are the same as the call's.
    theta = -(S * sigma * density) / (2.0 * k.sqrtT) + r * discountedStrike * CumulativeNormal(-k.d2);
    vega = S * k.sqrtT * density;
    rho = -discountedStrike * T * CumulativeNormal(-k.d2);
    ZeroWhatCannotBeComputed(delta, gamma, theta, vega, rho);
}

}  // namespace orva::marketdata
