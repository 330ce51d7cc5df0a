#pragma once
// Money to the cent, as the program computes and shows every amount: a
// product or a conversion from dollars is rounded once to the nearest whole
// cent, a half cent away from zero; sums of whole cents are exact. Amounts
// are computed in binary doubles, whose noise lies far below a cent
// (0.29 x 100 is 28.999999999999996, 2.79 x 1000 is 2789.9999999999995):
// an amount is first settled to a millionth of a cent, so that it rounds as
// its decimal value does (29 cents, $2,790.00) instead of falling a cent short.
#include <string>

namespace orva::platform {

/// The nearest whole number of cents to an amount of cents.
double NearestCent(double cents);
/// Dollars as whole cents: NearestCent(100 x dollars).
double DollarsToCents(double dollars);
/// Dollars rounded to the cent (DollarsToCents / 100): the amount a money text shows.
double CentRounded(double dollars);
/// The dollars a price move makes on a number of contracts: move x quantity
/// x point value, the product rounded once to the cent (a loss is negative
/// when the move or the quantity is). The point value, which symbols keep in
/// single precision, is taken as the decimal it stands for (to a millionth).
double MoveDollars(double move, double quantity, double pointValue);
/// The text of an amount of money: the dollars rounded to the cent, with two
/// decimals ("-2599.50"), padded on the left with blanks to `width`.
std::string CentsText(double dollars, int width = 0);

}  // namespace orva::platform
