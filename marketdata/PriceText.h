#pragma once
// Price texts of a symbol: decimal, fractional ("350-3/4", "110-02/32") and
// abbreviated fractional ("350-3", "110-02") forms, the parser that reads them
// back and the rounding to the tick. Numbers are read and written in the "C"
// locale whatever the process locale.
#include <string>

namespace orva::marketdata {

struct PriceFormat {
    int style = 0;              ///< 0 decimal, 1 fractional, 2 abbreviated fractional
    double tickSize = 0;        ///< minimum price move
    double fractionUnit = 1.0;  ///< price step of one fraction step
    int decimals = 2;           ///< decimals of the fixed-notation texts
};

/// The text of a price; a negative value gets one leading "-" before the
/// fractional text of its magnitude.
std::string FormatPriceText(double value, const PriceFormat& format);

/// A price held in cents as cents mode shows it: the dollars in decimals,
/// `centsDecimals` + 2 places (the cents' own places, two finer), in a field
/// of at least `width` characters. A -0 (a change of nothing) reads without
/// its sign. The fractional forms are the cents' own (quarters of a cent):
/// applied to dollars they would show every price as a quarter of a dollar.
std::string CentsModePriceText(double cents, int centsDecimals, int width = 0);

/// A price as the user reads it in fixed notation: with `decimals` places,
/// or in cents mode as CentsModePriceText gives it.
std::string DecimalPriceText(double value, int decimals, bool centsMode, int width = 0);

/// The cents of a dollar price the user typed in cents mode (ParsePriceText of
/// the text, times 100).
double ParseCentsModePriceText(const std::string& text, double fractionUnit);

/// Reads "-110-16", "110'16", "110~16" or "5.25": whole part plus fraction
/// steps of `fractionUnit`; a text without a number reads as 0.
double ParsePriceText(const std::string& text, double fractionUnit);

/// A count of fraction steps rounded to a quarter step (the abbreviated
/// fractional form), with the thresholds the program has always used.
double QuarterStep(double n);

/// Rounds the fraction of a value to whole ticks (up from 0.49 of a tick);
/// ticks above 0.124, and ticks of 0 or less, leave the value unchanged.
double RoundPriceToTick(double value, double tickSize);

}  // namespace orva::marketdata
