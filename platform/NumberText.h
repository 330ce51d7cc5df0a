#pragma once
// Numbers as text in the "C" locale whatever the process locale (files,
// settings, prices, dates): the one formatter of the program, on std::to_chars.
#include <string>

namespace orva::platform {

/// Fixed notation with `decimals` digits after the point (fewer than 0 count
/// as 0), correctly rounded; "nan", "-nan", "inf" and "-inf" for those values.
/// With a `width`, the text is filled on the left with `fill` to that width.
std::string FixedText(double value, int decimals, int width = 0, char fill = ' ');

/// The shortest of fixed and scientific notation with `significant` digits,
/// trailing zeros dropped (the "%g" form): 0.0025 gives "0.0025", 1e-07 "1e-07".
std::string GeneralText(double value, int significant = 6);

/// A whole number, filled on the left with zeros to `width` digits after its sign.
std::string IntegerText(long long value, int width = 0);

}  // namespace orva::platform
