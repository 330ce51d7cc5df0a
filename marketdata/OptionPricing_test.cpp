#include "marketdata/OptionPricing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace orva::marketdata {
namespace {

// The polynomial's values at the points where its constants show: N(0) is not
// exactly one half, and the cut-off at +-6 is strict.
TEST(OptionPricing, CumulativeNormalPolynomialValues) {
    struct Case {
        const char* name;
        double x;
        double expected;
        double tolerance;
    };
    const Case cases[] = {
        {"zero is not exactly one half", 0.0, 0.49999997596, 1e-11},
        {"one", 1.0, 0.84134473, 1e-8},
        {"minus one mirrors one", -1.0, 1.0 - 0.84134473, 1e-8},
        {"six still uses the polynomial", 6.0, 0.99999999901, 1e-11},
        {"just above six is one", 6.0000001, 1.0, 0.0},
        {"just below minus six is zero", -6.0000001, 0.0, 0.0},
        {"far tail", -40.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(CumulativeNormal(c.x), c.expected, c.tolerance) << "x=" << c.x;
    }
    EXPECT_LT(CumulativeNormal(6.0), 1.0);
    EXPECT_GT(CumulativeNormal(-6.0), 0.0);
}

TEST(OptionPricing, NormalDensityIsTheExactGaussian) {
    EXPECT_NEAR(NormalDensity(0.0), 0.3989422804014327, 1e-15);
    EXPECT_NEAR(NormalDensity(1.0), 0.24197072451914337, 1e-15);
    EXPECT_DOUBLE_EQ(NormalDensity(-1.3), NormalDensity(1.3));
}

// Worked examples of futures options from the standard texts, with their
// published results.
TEST(OptionPricing, Black76MatchesTextbookExamples) {
    struct Case {
        const char* name;
        double F, X, r, sigma, T;
        bool call;
        double expected;
        double tolerance;
    };
    const Case cases[] = {
        // Nine-month at-the-money futures option: call and put both 1.7011.
        {"at the money call, 9 months", 19, 19, 0.10, 0.28, 0.75, true, 1.7011, 0.0001},
        {"at the money put, 9 months", 19, 19, 0.10, 0.28, 0.75, false, 1.7011, 0.0001},
        // Four-month put on a futures price of 20 at strike 20, 9 % rate, 25 % volatility: 1.12.
        {"four month put", 20, 20, 0.09, 0.25, 4.0 / 12.0, false, 1.12, 0.005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double value = c.call ? Black76Call(c.F, c.X, c.r, c.sigma, c.T)
                                    : Black76Put(c.F, c.X, c.r, c.sigma, c.T);
        EXPECT_NEAR(value, c.expected, c.tolerance);
    }
}

TEST(OptionPricing, Black76PutCallParityAndBounds) {
    // Put-call parity on futures: c - p = e^(-rT) (F - X).
    const double F = 54.3, X = 50.0, r = 0.04, sigma = 0.35, T = 0.4;
    const double parity = std::exp(-r * T) * (F - X);
    EXPECT_NEAR(Black76Call(F, X, r, sigma, T) - Black76Put(F, X, r, sigma, T), parity, 1e-6);
    // With almost no volatility a call is worth its discounted intrinsic value.
    EXPECT_NEAR(Black76Call(F, X, r, 1e-6, T), parity, 1e-9);
    EXPECT_NEAR(Black76Put(F, X, r, 1e-6, T), 0.0, 1e-9);
}

TEST(OptionPricing, ImpliedVolatilityRoundTrips) {
    struct Case {
        const char* name;
        double F, X, r, T, sigma;
        bool call;
    };
    const Case cases[] = {
        {"at the money call", 19, 19, 0.10, 0.75, 0.28, true},
        {"out of the money call", 100, 120, 0.05, 0.5, 0.2, true},
        {"in the money put", 3.5, 4.0, 0.02, 0.25, 0.45, false},
        // Needs the upper bound doubled several times: the put value at 0.3 is
        // below the observed price, and the bracketing uses put values throughout.
        {"put beyond the first bound", 100, 100, 0.05, 1.0, 1.7, false},
        {"call beyond the first bound", 2500, 2400, 0.01, 0.1, 2.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double price = c.call ? Black76Call(c.F, c.X, c.r, c.sigma, c.T)
                                    : Black76Put(c.F, c.X, c.r, c.sigma, c.T);
        double last = 0;
        const double iv = c.call ? ImpliedVolatilityCall(c.F, c.X, c.r, c.T, price, &last)
                                 : ImpliedVolatilityPut(c.F, c.X, c.r, c.T, price, &last);
        EXPECT_NEAR(iv, c.sigma, 1e-4) << "price=" << price;
        EXPECT_NEAR(last, price, 0.00001);
        const double repriced = c.call ? Black76Call(c.F, c.X, c.r, iv, c.T)
                                       : Black76Put(c.F, c.X, c.r, iv, c.T);
        EXPECT_LT(std::fabs(repriced - price), 0.00001);
    }
}

TEST(OptionPricing, ImpliedVolatilityOfPublishedPrice) {
    // The published value 1.7011 of the nine-month example belongs to 28 %.
    EXPECT_NEAR(ImpliedVolatilityCall(19, 19, 0.10, 0.75, 1.7011), 0.28, 1e-4);
    EXPECT_NEAR(ImpliedVolatilityPut(19, 19, 0.10, 0.75, 1.7011), 0.28, 1e-4);
}

TEST(OptionPricing, ImpliedVolatilityFailures) {
    const double F = 110, X = 100, r = 0.05, T = 0.5;
    const double discount = std::exp(-r * T);
    struct Case {
        const char* name;
        bool call;
        double price;
        double expected;
    };
    const Case cases[] = {
        {"call below its value at the lowest volatility", true, discount * (F - X) - 0.01, 0.0},
        {"put below its value at the lowest volatility", false, -0.01, 0.0},
        {"call above the discounted futures price", true, F * discount + 0.01,
         kImpliedVolatilityFailure},
        {"put above the discounted strike", false, X * discount + 0.01, kImpliedVolatilityFailure},
        {"price that is not a number", true, std::numeric_limits<double>::quiet_NaN(),
         kImpliedVolatilityFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double iv = c.call ? ImpliedVolatilityCall(F, X, r, T, c.price)
                                 : ImpliedVolatilityPut(F, X, r, T, c.price);
        EXPECT_EQ(iv, c.expected);
    }
}

// The sensitivities are the Black-Scholes ones with the rate as cost of carry
// on S. The reference is the textbook's stock-option example: S 49, strike 50,
// rate 5 %, volatility 20 %, 20 weeks: delta 0.522, gamma 0.066, theta -4.31 a
// year, vega 12.1, rho 8.91.
TEST(OptionPricing, CallGreeksMatchTextbookExample) {
    const double S = 49, X = 50, r = 0.05, sigma = 0.20, T = 20.0 / 52.0;
    double delta, gamma, theta, vega, rho;
    CallGreeks(S, X, r, sigma, T, delta, gamma, theta, vega, rho);
    EXPECT_NEAR(delta, 0.522, 0.0005);
    EXPECT_NEAR(gamma, 0.066, 0.0005);
    EXPECT_NEAR(theta, -4.31, 0.005);
    EXPECT_NEAR(vega, 12.1, 0.05);
    EXPECT_NEAR(rho, 8.91, 0.005);
    EXPECT_DOUBLE_EQ(CallDelta(S, X, r, sigma, T), delta);
    // Not the Black-76 delta e^(-rT) N(d1) of a futures option.
    EXPECT_GT(delta - std::exp(-r * T) * delta, 0.005);
}

TEST(OptionPricing, PutGreeksFollowFromTheCallByParity) {
    const double S = 49, X = 50, r = 0.05, sigma = 0.20, T = 20.0 / 52.0;
    double cDelta, cGamma, cTheta, cVega, cRho;
    double pDelta, pGamma, pTheta, pVega, pRho;
    CallGreeks(S, X, r, sigma, T, cDelta, cGamma, cTheta, cVega, cRho);
    PutGreeks(S, X, r, sigma, T, pDelta, pGamma, pTheta, pVega, pRho);
    const double discountedStrike = X * std::exp(-r * T);
    EXPECT_NEAR(pDelta, -0.478, 0.0005);
    EXPECT_NEAR(pDelta, cDelta - 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(pGamma, cGamma);
    EXPECT_DOUBLE_EQ(pVega, cVega);
    EXPECT_NEAR(pTheta, cTheta + r * discountedStrike, 1e-9);
    EXPECT_NEAR(pRho, cRho - discountedStrike * T, 1e-9);
    EXPECT_DOUBLE_EQ(PutDelta(S, X, r, sigma, T), pDelta);
}

TEST(OptionPricing, GreeksThatCannotBeComputedAreZero) {
    // A volatility or time of 0 divides by 0: those sensitivities are 0, the
    // others keep their limits (delta 1 for a call in the money).
    struct Case {
        const char* name;
        double S, X, r, sigma, T;
    } cases[] = {{"at the money, no volatility", 100, 100, 0.05, 0.0, 0.25},
                 {"at the money, no volatility or rate", 100, 100, 0.0, 0.0, 0.25},
                 {"in the money, no volatility", 110, 100, 0.05, 0.0, 0.25},
                 {"no time left", 100, 100, 0.05, 0.2, 0.0}};
    for (const Case& c : cases) {
        for (bool call : {true, false}) {
            double g[5];
            if (call)
                CallGreeks(c.S, c.X, c.r, c.sigma, c.T, g[0], g[1], g[2], g[3], g[4]);
            else
                PutGreeks(c.S, c.X, c.r, c.sigma, c.T, g[0], g[1], g[2], g[3], g[4]);
            for (double v : g) EXPECT_TRUE(std::isfinite(v)) << c.name << (call ? " call" : " put");
            EXPECT_EQ(g[1], 0.0) << c.name << " gamma";
        }
    }
    double delta, gamma, theta, vega, rho;
    CallGreeks(110, 100, 0.05, 0.0, 0.25, delta, gamma, theta, vega, rho);
    EXPECT_EQ(delta, 1.0);
    EXPECT_EQ(vega, 0.0);
}

}  // namespace
}  // namespace orva::marketdata
