/*
 * Turns numbers into display text and picks a readable marker colour. Both FormatNumber and
 * FormatLargeNumber have a form that takes the number format and one that passes the user's own.
 * Large values reuse FormatNumber for their leading group.
 */
#include "chartview/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace orva::chartview {

namespace {

/// The magnitude of a value as a plain C-locale text with `decimals` decimals.
std::string Magnitude(double value, int decimals) {
    if (!std::isfinite(value)) return "0";
    // The largest double has 309 digits before the point; with the caller's limit of 15 decimals,
    // the point and the NUL, that makes 326 characters.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
    return buffer;
}

}  // namespace

std::wstring FormatNumber(double value, int decimals, const orva::settings::NumberFormat& format) {
    decimals = std::clamp(decimals, 0, 15);
    orva::settings::NumberFormat plain = format;
    // The body is formatted from the magnitude, so the minus sign is put in front here, whatever
    // negative order the format asks for.
    plain.negativeOrder = 1;
    const std::wstring body = orva::settings::FormatNumber(Magnitude(value, decimals), decimals, plain);
    return value < 0 ? L"-" + body : body;
}

std::wstring FormatNumber(double value, int decimals) {
    return FormatNumber(value, decimals, orva::settings::UserNumberFormat());
}

std::wstring FormatLargeNumber(long long value, const orva::settings::NumberFormat& format) {
    constexpr long long kMillion = 1000000;
    constexpr long long kBillion = 1000000000;
    // Negative values also take this branch and are written in full, as their quotient is never
    // above zero.
    if (value / kMillion <= 0) return FormatNumber(static_cast<double>(value), 0, format);
    // The leading group of the grouped text, "." and the next digit: the
    // whole millions (or billions) and the first digit after them.
    const long long unit = value / kBillion > 0 ? kBillion : kMillion;
    const long long whole = value / unit;
    // The digit is cut, not rounded: 1,260,000 leaves 260,000, which over 100,000 gives 2, so the
    // text is "1.2 M".
    const long long tenth = (value % unit) / (unit / 10);
    std::wstring text = FormatNumber(static_cast<double>(whole), 0, format);
    text += L"." + std::to_wstring(tenth);
    text += unit == kBillion ? L" B" : L" M";
    return text;
}

std::wstring FormatLargeNumber(long long value) {
    return FormatLargeNumber(value, orva::settings::UserNumberFormat());
}

double ColorLuminance(orva::platform::Color color) {
    return 0.2126 * orva::platform::ColorRed(color) + 0.7152 * orva::platform::ColorGreen(color) +
           0.0722 * orva::platform::ColorBlue(color);
}

orva::platform::Color ReadableMarkerColour(orva::platform::Color text, orva::platform::Color background,
                                           orva::platform::Color fill) {
    const double t = ColorLuminance(text);
    const double b = ColorLuminance(background);
    // White text on black has its midpoint at 127.5: a pure blue fill, about 18, keeps the white
    // text, while a yellow one, about 237, takes the black background colour.
    if (t >= b && ColorLuminance(fill) <= (t + b) / 2) return text;
    return background;
}

}  // namespace orva::chartview
