#pragma once
// An amount of money as the account keeps it: a double holding whole cents.
// Conversions from dollars and products are rounded once to the nearest
// cent, a half cent away from zero (platform/Cents.h: 12.7 cents become 13,
// -12.5 become -13, 0.29 dollars 29 cents); sums and differences of two
// amounts are exact. Dollars added to an amount are rounded to the cent
// first and then added, by the operators and by AddDollars alike, so a
// total is always the sum of the amounts booked into it.
namespace orva::trading {

/// The largest amount of money, or price, the account takes in (a trillion
/// dollars): sums of it stay exact to the cent. A book's larger or non-finite
/// amount is damage, a dialog's is refused.
inline constexpr double kMaxMoneyAmount = 1e12;

class Money {
public:
    /// 10 to the power 2.
    static const double CentsPerDollar;

    Money() = default;

    /// cents = 100 x dollars, rounded to the nearest cent.
    static Money FromDollars(double dollars);
    /// An amount of cents as given (not rounded): for values already whole.
    static Money FromCents(double cents);

    double Cents() const { return cents_; }
    /// cents / 100.
    double ToFraction() const { return cents_ / CentsPerDollar; }

    /// In place: the nearest whole cent (a half away from zero).
    void RoundToCent();
    /// In place: cents + the dollars rounded to the cent.
    void AddDollars(double dollars);
    /// In place: cents - the dollars rounded to the cent.
    void SubtractDollars(double dollars);

    Money operator*(double factor) const;
    Money& operator*=(double factor);
    Money& operator+=(const Money& o) {
        cents_ += o.cents_;
        return *this;
    }
    Money& operator-=(const Money& o) {
        cents_ -= o.cents_;
        return *this;
    }
    friend Money operator+(const Money& a, const Money& b) { return FromCents(a.cents_ + b.cents_); }
    friend Money operator-(const Money& a, const Money& b) { return FromCents(a.cents_ - b.cents_); }
    /// The dollars converted (and rounded) first, then added.
    friend Money operator+(double dollars, const Money& m) { return FromDollars(dollars) + m; }
    friend Money operator-(const Money& m, double dollars) { return m - FromDollars(dollars); }
    friend Money operator-(double dollars, const Money& m) { return FromDollars(dollars) - m; }
    /// The cents as they stand against a number (the account compares with 0).
    friend bool operator<(const Money& m, double number) { return m.cents_ < number; }
    friend bool operator<(const Money& a, const Money& b) { return a.cents_ < b.cents_; }
    friend bool operator==(const Money& a, const Money& b) { return a.cents_ == b.cents_; }

private:
    double cents_ = 0.0;
};

/// The dollars of an amount (cents / 100).
inline double ToFraction(const Money& m) { return m.ToFraction(); }

/// Dollars added (AddDollars; negative to take them off) to an account total
/// and the total of its kind (futures or options), and to the current chart's
/// same two totals when they are the current chart's.
void BookDollars(double dollars, bool current, Money& total, Money& kindTotal, Money& chartTotal,
                 Money& chartKindTotal);

}  // namespace orva::trading
