#pragma once
// Option mathematics on plain doubles: the standard normal functions, the
// Black-76 value of a European option on a futures price, the implied
// volatility search and the sensitivities (Greeks).
//
// Prices are in the price units of the underlying futures contract; volatility
// and rate are annual fractions (0.25 is 25 %), times are in years.
//
// The sensitivities use the Black-Scholes form with the interest rate as the
// cost of carry, applied to the futures price as S. That is what the option
// records and the account have always shown, so it is kept on purpose even
// though it differs from the Black-76 sensitivities.

namespace orva::marketdata {

/// Result of the implied-volatility search when no volatility reproduces the price.
inline constexpr double kImpliedVolatilityFailure = -1e40;

/// Standard normal density n(x).
double NormalDensity(double x);

/// Cumulative standard normal N(x) by the polynomial approximation of
/// Abramowitz and Stegun 26.2.17 (absolute error below 7.5e-8); exactly 1 above
/// 6 and 0 below -6.
double CumulativeNormal(double x);

/// Black-76 value of a call (put) on futures price F with strike X, rate r,
/// volatility sigma and time T.
double Black76Call(double F, double X, double r, double sigma, double T);
double Black76Put(double F, double X, double r, double sigma, double T);

/// Volatility at which the Black-76 call (put) value equals the observed price P,
/// within 0.00001 price units. Returns 0 when P lies below the value at
/// volatility 0.0001, and kImpliedVolatilityFailure when the upper bound grows
/// past 1e10 or 100 bisection steps do not meet the tolerance. When
/// lastModelPrice is given it receives the model price at the last volatility tried.
double ImpliedVolatilityCall(double F, double X, double r, double T, double P,
                             double* lastModelPrice = nullptr);
double ImpliedVolatilityPut(double F, double X, double r, double T, double P,
                            double* lastModelPrice = nullptr);

/// Delta of a call (put) on S (the futures price).
double CallDelta(double S, double X, double r, double sigma, double T);
double PutDelta(double S, double X, double r, double sigma, double T);

/// All five sensitivities of a call (put) in one pass. Theta is per year of
/// time, vega per 1.0 of volatility, rho per 1.0 of rate (no scaling to days
/// or percent). A sensitivity that cannot be computed (volatility or time 0)
/// is 0.
void CallGreeks(double S, double X, double r, double sigma, double T,
                double& delta, double& gamma, double& theta, double& vega, double& rho);
void PutGreeks(double S, double X, double r, double sigma, double T,
               double& delta, double& gamma, double& theta, double& vega, double& rho);

}  // namespace orva::marketdata
