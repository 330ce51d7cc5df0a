/*
 * Turns dollar amounts and products into whole cents, rounding through platform::NearestCent
 * before the result reaches cents_, and books one dollar amount into several totals.
 */
#include "trading/Money.h"

#include <cmath>

#include "platform/Cents.h"

namespace orva::trading {

const double Money::CentsPerDollar = std::pow(10.0, 2);

Money Money::FromDollars(double dollars) {
    Money m;
    m.cents_ = platform::NearestCent(dollars * CentsPerDollar);
    return m;
}

Money Money::FromCents(double cents) {
    Money m;
    m.cents_ = cents;
    return m;
}

void Money::RoundToCent() { cents_ = platform::NearestCent(cents_); }

// Rounding the sum instead would differ: -0.015 dollars on 100 cents is -1.5, rounded to -2,
// giving 98, whereas 98.5 would round to 99.
void Money::AddDollars(double dollars) { cents_ += platform::NearestCent(dollars * CentsPerDollar); }

void Money::SubtractDollars(double dollars) { cents_ -= platform::NearestCent(dollars * CentsPerDollar); }

Money Money::operator*(double factor) const {
    Money m = *this;
    m *= factor;
    return m;
}

Money& Money::operator*=(double factor) {
    cents_ = platform::NearestCent(cents_ * factor);
    return *this;
}

void BookDollars(double dollars, bool current, Money& total, Money& kindTotal, Money& chartTotal,
                 Money& chartKindTotal) {
    total.AddDollars(dollars);
    kindTotal.AddDollars(dollars);
    if (!current) return;
    chartTotal.AddDollars(dollars);
    chartKindTotal.AddDollars(dollars);
}

}  // namespace orva::trading
