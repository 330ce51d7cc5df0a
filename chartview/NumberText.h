#pragma once
// Number texts of the chart window in the user's locale, the exact test on
// doubles, the default-resolution test and the brightness of a colour. The
// captions, the axes and the status texts format their numbers here.
#include <string>

#include "platform/DrawSurface.h"
#include "settings/RegistryServices.h"

namespace orva::chartview {

/// The value in fixed notation with `decimals` decimals (0 to 15; others are
/// held within), grouped and with the decimal point of `format`; "-" in front
/// of every negative value, also when its text rounds to zero ("-0").
std::wstring FormatNumber(double value, int decimals, const orva::settings::NumberFormat& format);
/// FormatNumber in the user's locale.
std::wstring FormatNumber(double value, int decimals);

/// A whole number in full with digit grouping below a million (negative
/// values always in full); from a million up its millions with one decimal
/// digit and " M" ("12.3 M" for 12,345,678), from a billion up its billions
/// and " B" ("1.2 B"). The decimal is cut, not rounded, and the decimal mark
/// is always "."; a locale without a grouping separator gives the same text.
std::wstring FormatLargeNumber(long long value, const orva::settings::NumberFormat& format);
std::wstring FormatLargeNumber(long long value);

/// Exact comparison (no tolerance), and its negation.
inline bool DoubleEquals(const double* stored, double value) { return *stored == value; }
inline bool DoubleDiffers(const double* stored, double value) { return !DoubleEquals(stored, value); }

/// Whether a vertical resolution is the default 96 pixels per inch.
inline bool IsDefaultDpi(int dpiY) { return dpiY == 96; }

/// 0.2126 R + 0.7152 G + 0.0722 B of the colour's 8-bit channels.
double ColorLuminance(orva::platform::Color color);

/// The colour of a text on a marker box filled with `fill` in an axis whose
/// text colour is `text` and background `background`: the background colour,
/// except when the text colour is at least as bright as the background and
/// the fill no brighter than the average of the two; then the text colour.
orva::platform::Color ReadableMarkerColour(orva::platform::Color text, orva::platform::Color background,
                                           orva::platform::Color fill);

}  // namespace orva::chartview
