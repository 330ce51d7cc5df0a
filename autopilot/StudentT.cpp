/*
 * Evaluates the Student-t density, cdf and quantile in double arithmetic. Quantile answers the
 * special probabilities itself and hands the rest to a Newton search, which asks Cdf for the error
 * and Density for the slope at each trial point. Both rest on ln Beta of the pair nu / 2 and 0.5,
 * put together from three ln Gamma values. LogBeta and LogGamma keep their latest arguments and
 * result in the object, so even a plain evaluation changes its state.
 */
#include "autopilot/StudentT.h"

#include <cmath>

namespace orva::autopilot {
namespace {

constexpr double kLargest = 1.7976931348623157e308;
// Half the largest double at either end of the start bracket, so that lo + hi in the bisection
// step cannot overflow.
constexpr double kHalfLargest = 8.988465674311579e307;
// At 2.55e305 the leading term x * (ln x - 1) of ln Gamma is about 1.79e308, just below the
// largest double; larger arguments get a fixed result instead.
constexpr double kBetaLimit = 2.55e305;
constexpr double kTiny = 2.23e-308;

// W. J. Cody's rational Chebyshev approximations of ln Gamma (the SPECFUN
// routine): expansions around 1, 2 and 4, and the asymptotic series.
constexpr double kD1 = -5.772156649015328605195174e-1;
constexpr double kP1[8] = {4.945235359296727046734888e0, 2.018112620856775083915565e2,
                           2.290838373831346393026739e3, 1.131967205903380828685045e4,
                           2.855724635671635335736389e4, 3.848496228443793359990269e4,
                           2.637748787624195437963534e4, 7.225813979700288197698961e3};
constexpr double kQ1[8] = {6.748212550303777196073036e1, 1.113332393857199323513008e3,
                           7.738757056935398733233834e3, 2.763987074403340708898585e4,
                           5.499310206226157329794414e4, 6.161122180066002127833352e4,
                           3.635127591501940507276287e4, 8.785536302431013170870835e3};
constexpr double kD2 = 4.227843350984671393993777e-1;
constexpr double kP2[8] = {4.974607845568932035012064e0, 5.424138599891070494101986e2,
                           1.550693864978364947665077e4, 1.847932904445632425417223e5,
                           1.088204769468828767498470e6, 3.338152967987029735917223e6,
                           5.106661678927352456275255e6, 3.074109054850539556250927e6};
constexpr double kQ2[8] = {1.830328399370592604055942e2, 7.765049321445005871323047e3,
                           1.331903827966074194402448e5, 1.136705821321969608938755e6,
                           5.267964117437946917577538e6, 1.346701454311101692290052e7,
                           1.782736530353274213975932e7, 9.533095591844353613395747e6};
constexpr double kD4 = 1.791759469228055000094023e0;
constexpr double kP4[8] = {1.474502166059939948905062e4, 2.426813369486704502836312e6,
                           1.214755574045093227939592e8, 2.663432449630976949898078e9,
                           2.940378956634553899906876e10, 1.702665737765398868392998e11,
                           4.926125793377430887588120e11, 5.606251856223951465078242e11};
constexpr double kQ4[8] = {2.690530175870899333379843e3, 6.393885654300092398984238e5,
                           4.135599930241388052042842e7, 1.120872109616147941376570e9,
                           1.488613728678813811542398e10, 1.016803586272438228077304e11,
                           3.417476345507377132798597e11, 4.463158187419713286462081e11};
constexpr double kC[7] = {-1.910444077728e-03,          8.4171387781295e-04,
                          -5.952379913043012e-04,       7.93650793500350248e-04,
                          -2.777777777777681622553e-03, 8.333333333333333331554247e-02,
                          5.7083835261e-03};
constexpr double kLnSqrtTwoPi = 0.9189385332046727417803297;
constexpr double kPnt68 = 0.6796875;
constexpr double kEps = 2.22e-16;
constexpr double kSeriesLimit = 2.25e76;

// Horner evaluation, highest power first, of a degree 7 numerator over a degree 8 denominator
// whose leading coefficient is startDen. The order of the table entries therefore matters; at x =
// 0 the result is p[7] / q[7].
double Ratio(const double (&p)[8], const double (&q)[8], double x, double startDen) {
    double num = 0.0, den = startDen;
    for (int i = 0; i < 8; ++i) {
        num = num * x + p[i];
        den = den * x + q[i];
    }
    return num / den;
}

// Keeps a denominator away from zero so that its reciprocal stays finite; a tiny negative value
// also becomes positive kTiny.
double Guarded(double v) { return std::fabs(v) < kTiny ? kTiny : v; }

}  // namespace

double StudentT::CriticalValue(double alpha) { return Quantile((1.0 - alpha + 1.0) / 2.0); }

double StudentT::Quantile(double p) {
    if (p < 0.0 || p > 1.0) return 0.0;
    if (p == 0.0) return -kLargest;
    if (p == 1.0) return kLargest;
    if (p == 0.5) return 0.0;
    return InvertByNewton(p, 0.0, -kHalfLargest, kHalfLargest);
}

// The beta function gives the probability of both tails beyond |x|, and half of it is one tail.
// For nu = 1 and x = 1 the argument is 0.5, the beta value 0.5 and the tail 0.25, so the result is
// 0.75.
double StudentT::Cdf(double x) {
    const double nu = degreesOfFreedom;
    const double a = RegularizedBeta(nu / (nu + x * x), nu / 2.0, 0.5) / 2.0;
    return x > 0.0 ? 1.0 - a : a;
}

double StudentT::Density(double x) {
    const double nu = degreesOfFreedom;
    return std::exp(LogNorm() - (nu + 1.0) / 2.0 * std::log(x * x / nu + 1.0));
}

double StudentT::LogNorm() {
    if (degreesOfFreedom <= 0) return 0.0;
    const double nu = degreesOfFreedom;
    return -LogBeta(nu / 2.0, 0.5) - std::log(nu) / 2.0;
}

double StudentT::InvertByNewton(double p, double x, double lo, double hi) {
    double step = 1.0;
    for (int i = 0; std::fabs(step) > 1e-15 && i < 150; ++i) {
        const double f = Cdf(x) - p;
        // The cdf rises with x, so a value below p puts the root above x.
        if (f < 0.0)
            lo = x;
        else
            hi = x;
        const double g = Density(x);
        // From x = 0 with nu = 10 and p = 0.995, f is -0.495 and g about 0.389, so the first step
        // leads to about 1.27.
        const double newton = g == 0.0 ? 0.0 : f / g;
        double candidate = g == 0.0 ? x : x - newton;
        // A density of 0 or a Newton step that leaves the bracket is replaced by bisection; step
        // then holds the distance moved, so the stopping test covers both kinds of step.
        if (candidate < lo || candidate > hi || g == 0.0) {
            candidate = (lo + hi) / 2.0;
            step = candidate - x;
        } else {
            step = newton;
        }
        x = candidate;
    }
    return x;
}

double StudentT::RegularizedBeta(double x, double a, double b) {
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    if (a <= 0.0 || b <= 0.0 || a + b > kBetaLimit) return 0.0;
    const double front = std::exp(a * std::log(x) - LogBeta(a, b) + b * std::log(1.0 - x));
    // The fraction converges quickly below this threshold; above it I_x(a, b) = 1 - I_(1-x)(b, a)
    // is used. With a = 5 and b = 0.5 the threshold is 0.8, so x = 0.9 takes the second form.
    if (x < (a + 1.0) / (a + b + 2.0)) return front * BetaContinuedFraction(x, a, b) / a;
    return 1.0 - front * BetaContinuedFraction(1.0 - x, b, a) / b;
}

double StudentT::BetaContinuedFraction(double x, double a, double b) {
    double c = 1.0;
    double d = 1.0 / Guarded(1.0 - (a + b) * x / (a + 1.0));
    double h = d;
    double delta = 0.0;
    for (long m = 1; m <= 1000000000L && std::fabs(delta - 1.0) > 8.88e-16; ++m) {
        const double md = static_cast<double>(m);
        double alpha = md * (b - md) * x / ((a - 1.0 + 2.0 * md) * (a + 2.0 * md));
        d = 1.0 / Guarded(1.0 + alpha * d);
        c = Guarded(1.0 + alpha / c);
        h *= d * c;
        alpha = -(a + md) * (a + b + md) * x / ((a + 2.0 * md) * (a + 1.0 + 2.0 * md));
        d = 1.0 / Guarded(1.0 + alpha * d);
        c = Guarded(1.0 + alpha / c);
        delta = d * c;
        h *= delta;
    }
    return h;
}

double StudentT::LogBeta(double a, double b) {
    // The initial key (0, 0) with result 0 already equals what the range check below yields, so no
    // flag is needed, unlike in LogGamma, where 0 must give kLargest.
    if (a == betaA_ && b == betaB_) return betaResult_;
    betaA_ = a;
    betaB_ = b;
    if (a <= 0.0 || b <= 0.0 || a + b > kBetaLimit)
        betaResult_ = 0.0;
    else
        betaResult_ = LogGamma(a) + LogGamma(b) - LogGamma(a + b);
    return betaResult_;
}

double StudentT::LogGamma(double x) {
    if (gammaCached_ && x == gammaArg_) return gammaResult_;
    double result;
    if (x <= 0.0 || x > kBetaLimit) {
        result = kLargest;
    } else if (x <= kEps) {
        result = -std::log(x);
    } else if (x <= 1.5) {
        // Below 0.68 ln Gamma(x) is found as ln Gamma(x + 1) - ln x, with corr holding -ln x. For
        // x = 0.6 the expansion around 2 is taken at 1.6, so xm2 = -0.4 and corr is about 0.511.
        double corr = 0.0;
        double xm1 = x;
        if (x < kPnt68) {
            corr = -std::log(x);
        } else {
            xm1 = (x - 0.5) - 0.5;
        }
        if (x <= 0.5 || x >= kPnt68) {
            result = corr + xm1 * (kD1 + xm1 * Ratio(kP1, kQ1, xm1, 1.0));
        } else {
            const double xm2 = (x - 0.5) - 0.5;
            result = corr + xm2 * (kD2 + xm2 * Ratio(kP2, kQ2, xm2, 1.0));
        }
    } else if (x <= 4.0) {
        const double xm2 = x - 2.0;
        result = xm2 * (kD2 + xm2 * Ratio(kP2, kQ2, xm2, 1.0));
    } else if (x <= 12.0) {
        const double xm4 = x - 4.0;
        result = kD4 + xm4 * Ratio(kP4, kQ4, xm4, -1.0);
    } else {
        double series = 0.0;
        if (x <= kSeriesLimit) {
            series = kC[6];
            const double ysq = x * x;
            for (int i = 0; i < 6; ++i) series = series / ysq + kC[i];
        }
        series /= x;
        const double lnx = std::log(x);
        result = series + kLnSqrtTwoPi - 0.5 * lnx + x * (lnx - 1.0);
    }
    gammaCached_ = true;
    gammaArg_ = x;
    gammaResult_ = result;
    return result;
}

}  // namespace orva::autopilot
