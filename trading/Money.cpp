#include "trading/Money.h"

#include <cmath>

namespace orva::trading {

const double Money::CentsPerDollar = std::pow(10.0, 2);

Money Money::FromDollars(double dollars) {
    Money m;
    m.cents_ = dollars * CentsPerDollar;
    m.RoundTowardZero();
    return m;
}

Money Money::FromCents(double cents) {
    Money m;
    m.cents_ = cents;
    return m;
}

void Money::RoundTowardZero() { cents_ = cents_ > 0.0 ? std::floor(cents_) : std::ceil(cents_); }

void Money::AddDollars(double dollars) {
    cents_ += dollars * CentsPerDollar;
    RoundTowardZero();
}

void Money::SubtractDollars(double dollars) {
    cents_ -= dollars * CentsPerDollar;
    RoundTowardZero();
}

Money Money::operator*(double factor) const {
    Money m = *this;
    m *= factor;
    return m;
}

Money& Money::operator*=(double factor) {
    cents_ *= factor;
    RoundTowardZero();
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
