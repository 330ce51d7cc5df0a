#pragma once
// The Student-t distribution of the "Expected Return" margin: the two-sided
// critical value, the quantile by a bracketed Newton iteration, the cdf by the
// regularised incomplete beta function (continued fraction, modified Lentz),
// and ln Gamma by W. J. Cody's rational Chebyshev approximations. The last
// ln Gamma and ln Beta evaluations are cached: the root finding asks for the
// same ones at every step, so one object is not for concurrent use.
namespace orva::autopilot {

class StudentT {
public:
    /// Degrees of freedom; 10 until a full run sets the number of trades.
    int degreesOfFreedom = 10;

    /// Two-sided critical value: the (1 - alpha / 2) quantile.
    double CriticalValue(double alpha);
    /// x with Cdf(x) = p; 0 outside [0, 1] and at 0.5, -/+ the largest double at 0 and 1.
    double Quantile(double p);
    /// P(T <= x).
    double Cdf(double x);
    /// The density at x.
    double Density(double x);
    /// ln of the density's normalising constant (0 for no degrees of freedom).
    double LogNorm();
    /// Root of Cdf(x) = p from x, kept inside the bracket [lo, hi].
    double InvertByNewton(double p, double x, double lo, double hi);
    /// I_x(a, b).
    double RegularizedBeta(double x, double a, double b);
    /// The continued fraction of I_x(a, b).
    static double BetaContinuedFraction(double x, double a, double b);
    /// ln B(a, b) (cached pair).
    double LogBeta(double a, double b);
    /// ln Gamma(x) (cached argument).
    double LogGamma(double x);
    /// True when tolerance > |a - b|.
    static bool IsClose(double a, double b, double tolerance) {
        const double d = a - b;
        return tolerance > (d < 0 ? -d : d);
    }

private:
    double betaA_ = 0.0, betaB_ = 0.0;
    double gammaArg_ = 0.0, gammaResult_ = 0.0;
    double betaResult_ = 0.0;
    bool gammaCached_ = false;  ///< the first call computes even for 0
};

}  // namespace orva::autopilot
