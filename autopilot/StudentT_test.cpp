/*
 * Checks the distribution against Boost.Math and pins the fixed results given outside the valid
 * domain. The table-driven tests build a new StudentT for each row, so no ln Gamma or ln Beta
 * value cached by one row can serve another. Inputs are spread over the different branches of the
 * evaluation; the boundary results are compared exactly, while the numerical ones get a tolerance.
 */
#include "autopilot/StudentT.h"

#include <gtest/gtest.h>

#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>

namespace orva::autopilot {
namespace {

// References come from Boost.Math, an independent implementation.

TEST(StudentTTest, LogGammaAgreesWithTheReferenceOnEveryBranch) {
    struct Case {
        const char* branch;
        double x;
    };
    // The ends 0.5, 1.5, 4 and 12 still belong to the lower interval, and 1e80 lies beyond the
    // limit up to which the asymptotic series is summed.
    const Case cases[] = {{"below eps", 1e-17},      {"small, around 1", 0.25},    {"0.5 exactly", 0.5},
                          {"between 0.5 and 0.68", 0.6}, {"0.68 to 1.5", 0.9},    {"1.5", 1.5},
                          {"around 2", 2.5},          {"4", 4.0},                  {"around 4", 7.3},
                          {"12", 12.0},               {"asymptotic", 12.5},        {"large", 1234.5},
                          {"very large", 1e80}};
    for (const Case& c : cases) {
        StudentT t;
        const double expected = boost::math::lgamma(c.x);
        // The tolerance is relative for results above 1 in size and absolute below, since ln Gamma
        // passes through 0 at 1 and 2.
        EXPECT_NEAR(t.LogGamma(c.x), expected, 1e-13 * std::max(1.0, std::fabs(expected))) << c.branch;
    }
    StudentT t;
    // 0 equals the initial cached argument, so this first call also shows that an unused cache is
    // not taken for a hit.
    EXPECT_EQ(t.LogGamma(0.0), 1.7976931348623157e308);
    EXPECT_EQ(t.LogGamma(-2.0), 1.7976931348623157e308);
}

TEST(StudentTTest, RegularizedBetaAgreesWithTheReferenceAndKeepsItsDomainValues) {
    struct Case {
        double x, a, b;
    };
    // With the threshold (a + 1) / (a + b + 2), 0.9 (limit 0.8) and 0.99 (limit 1/3) go through
    // the complement, the others straight through the fraction.
    const Case cases[] = {{0.3, 0.5, 0.5}, {0.9, 5.0, 0.5}, {0.1, 2.5, 0.5}, {0.5, 30.0, 0.5}, {0.99, 1.0, 3.0}};
    for (const Case& c : cases) {
        StudentT t;
        EXPECT_NEAR(t.RegularizedBeta(c.x, c.a, c.b), boost::math::ibeta(c.a, c.b, c.x), 1e-12)
            << c.x << " " << c.a << " " << c.b;
    }
    StudentT t;
    EXPECT_EQ(t.RegularizedBeta(0.0, 1, 1), 0.0);
    EXPECT_EQ(t.RegularizedBeta(1.0, 1, 1), 1.0);
    EXPECT_EQ(t.RegularizedBeta(0.5, -1, 1), 0.0);
}

TEST(StudentTTest, QuantilesMatchTheReferenceTo1e9) {
    struct Case {
        int nu;
        double p;
    };
    const Case cases[] = {{1, 0.995},  {2, 0.975},  {3, 0.9},   {5, 0.995}, {10, 0.995}, {10, 0.05},
                          {17, 0.7},   {30, 0.995}, {100, 0.995}, {250, 0.001}, {1, 0.6}};
    for (const Case& c : cases) {
        StudentT t;
        t.degreesOfFreedom = c.nu;
        const boost::math::students_t reference(c.nu);
        EXPECT_NEAR(t.Quantile(c.p), boost::math::quantile(reference, c.p), 1e-9) << "nu " << c.nu << " p " << c.p;
        EXPECT_NEAR(t.Cdf(1.3), boost::math::cdf(reference, 1.3), 1e-12) << c.nu;
        EXPECT_NEAR(t.Density(-0.7), boost::math::pdf(reference, -0.7), 1e-12) << c.nu;
    }
}

TEST(StudentTTest, TheCriticalValueIsTheTwoSidedQuantile) {
    StudentT t;  // ten degrees of freedom
    EXPECT_NEAR(t.CriticalValue(0.01), boost::math::quantile(boost::math::students_t(10), 0.995), 1e-9);
    EXPECT_NEAR(t.CriticalValue(0.01), 3.169, 1e-3);
}

TEST(StudentTTest, QuantileDomainValues) {
    struct Case {
        const char* name;
        double p;
        double expected;
    };
    const Case cases[] = {{"below 0", -0.1, 0.0},
                          {"above 1", 1.5, 0.0},
                          {"0", 0.0, -1.7976931348623157e308},
                          {"1", 1.0, 1.7976931348623157e308},
                          {"one half", 0.5, 0.0}};
    for (const Case& c : cases) {
        StudentT t;
        EXPECT_EQ(t.Quantile(c.p), c.expected) << c.name;
    }
    StudentT none;
    // With no degrees of freedom LogNorm returns before it takes any logarithm.
    none.degreesOfFreedom = 0;
    EXPECT_EQ(none.LogNorm(), 0.0);
}

TEST(StudentTTest, CloseMeansStrictlyWithinTheTolerance) {
    EXPECT_TRUE(StudentT::IsClose(1.0, 1.0 + 5e-8, 1e-7));
    EXPECT_FALSE(StudentT::IsClose(1.0, 1.0 + 2e-7, 1e-7));
    EXPECT_FALSE(StudentT::IsClose(1.0, 2.0, 1.0));
}

}  // namespace
}  // namespace orva::autopilot
