/*
 * Converts prices between numbers and text in decimal, fractional and cents forms, and rounds them
 * to ticks. FormatPriceText splits a magnitude into a whole part and a count of fraction steps,
 * while ParsePriceText splits the text at its separator and reverses this. Both rely on
 * LeadingNumber, the formatter to see whether its printed steps have reached a whole unit.
 */
#include "marketdata/PriceText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/NumberText.h"

namespace orva::marketdata {

namespace {

// A fixed set of characters, because std::isspace would follow the process locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The leading decimal number of a text, read in the "C" locale whatever the
// process locale: leading blanks skipped, an optional sign, 0 when there is none.
double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    // The sign is taken by hand since std::from_chars rejects a leading '+'.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // A second sign makes the text no number; without this test from_chars would accept the '-' in
    // "+-5".
    if (i >= text.size() || text[i] == '+' || text[i] == '-') return 0;
    double value = 0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (result.ec != std::errc()) return 0;
    return negative ? -value : value;
}

}  // namespace

// The upper limit of the half is 0.675, so 0.65 gives 0.5 and 0.68 gives 0.75. Callers pass a
// count of 0 or more; a negative one would just be truncated.
double QuarterStep(double n) {
    const double k = std::trunc(n);
    const double r = n - k;
    if (r < 0.125) return k;
    if (r < 0.375) return k + 0.25;
    if (r < 0.675) return k + 0.5;
    if (r < 0.875) return k + 0.75;
    return k + 1;
}

std::string CentsModePriceText(double cents, int centsDecimals, int width) {
    std::string text = orva::platform::FixedText(cents / 100, centsDecimals + 2);
    // Applies to texts such as "-0.00" and must come before the padding, which would put a blank
    // in front of the sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    if (text.size() < static_cast<std::size_t>(std::max(width, 0))) text.insert(0, std::size_t(width) - text.size(), ' ');
    return text;
}

std::string DecimalPriceText(double value, int decimals, bool centsMode, int width) {
    if (centsMode) return CentsModePriceText(value, decimals, width);
    return orva::platform::FixedText(value, decimals, width, ' ');
}

double ParseCentsModePriceText(const std::string& text, double fractionUnit) {
    return ParsePriceText(text, fractionUnit) * 100;
}

std::string FormatPriceText(double value, const PriceFormat& format) {
    using orva::platform::FixedText;
    if (format.style != 1 && format.style != 2) return FixedText(value, format.decimals);
    const bool negative = value < 0;
    // Splitting the magnitude keeps -3.25 as 3 and 0.25; the sign returns at the end.
    const double magnitude = std::fabs(value);
    double whole = std::trunc(magnitude);
    const double frac = magnitude - whole;
    const float unit = static_cast<float>(format.fractionUnit);
    double n = unit > 0 ? frac / unit : 0;
    const double den = unit > 0 ? std::trunc(1.0 / unit) : 0;
    if (format.style == 2) n = QuarterStep(n);
    // The tick sets the digits: two steps read "2" for a tick of 0.25, "02" for 1/32 and "02.00"
    // for 1/128.
    auto steps = [&format](double v) {
        if (format.tickSize >= 0.125) return FixedText(v, 0);
        if (format.tickSize >= 1.0 / 32) return FixedText(v, 0, 2, '0');
        return FixedText(v, 2, 5, '0');
    };
    // The carry is decided on the printed text, not on n: 379.99 in quarters has 3.96 steps, which
    // prints as "4", equals den and becomes "380-0/4".
    std::string shown = steps(n);
    // A value a hair below the next whole rounds up to a whole unit of
    // steps ("379-4/4"): it reads as that whole with no steps.
    if (den > 0 && LeadingNumber(shown) >= den) {
        whole += 1;
        shown = steps(0);
    }
    std::string text = FixedText(whole, 0) + "-" + shown;
    if (format.style == 1) text += "/" + FixedText(den, 0);
    return negative ? "-" + text : text;
}

double ParsePriceText(const std::string& input, double fractionUnit) {
    std::string_view text = input;
    double sign = 1;
    // Removed first so that the search for a separator does not stop at the minus sign of
    // "-110-16".
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
        sign = -1;
    }
    const double whole = LeadingNumber(text);
    const std::size_t mark = text.find_first_of("'-~");
    if (mark == std::string::npos) return whole * sign;
    const double frac = LeadingNumber(text.substr(mark + 1));
    return (whole + frac / (1.0 / fractionUnit)) * sign;
}

double RoundPriceToTick(double value, double tickSize) {
    // Coarse ticks are left alone; a tick that is not a positive number cannot round.
    if (tickSize > 0.124 || !(tickSize > 0) || !std::isfinite(tickSize)) return value;
    const double whole = std::trunc(value);
    const double steps = (value - whole) / tickSize;
    double k = std::trunc(steps);
    // With a tick of 1/32, 100.0153 is 0.4896 steps and falls to 100, while 100.0156 is 0.4992
    // steps and rises to 100.03125.
    if (steps - k > 0.49) k += 1;
    return k * tickSize + whole;
}

}  // namespace orva::marketdata
