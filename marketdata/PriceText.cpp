#include "marketdata/PriceText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace orvadb {

namespace {

// The leading decimal number of a text as the standard conversion reads it
// (blanks skipped, an optional sign); 0 when there is none.
double LeadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    double value = 0;
    const char* begin = text.data() + i;
    const auto result = std::from_chars(begin, text.data() + text.size(), value, std::chars_format::general);
    if (result.ec != std::errc()) return 0;
    return negative ? -value : value;
}

double QuarterStep(double n) {
    const double k = std::floor(n);
    const double r = n - k;
    if (r < 0.125) return k;
    if (r < 0.375) return k + 0.25;
    if (r < 0.675) return k + 0.5;
    if (r < 0.875) return k + 0.75;
    return k + 1;
}

}  // namespace

std::string FormatPriceText(double value, const PriceFormat& format) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(format.decimals);
    if (format.style != 1 && format.style != 2) {
        out << value;
        return out.str();
    }
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    const double whole = std::trunc(magnitude);
    const double frac = magnitude - whole;
    const float unit = static_cast<float>(format.fractionUnit);
    double n = unit > 0 ? frac / unit : 0;
    const int den = unit > 0 ? static_cast<int>(1.0 / unit) : 0;
    if (format.style == 2) n = QuarterStep(n);
    out << std::setprecision(0) << whole << "-";
    if (format.tickSize >= 0.125) {
        out << std::setprecision(0) << n;
    } else if (format.tickSize >= 1.0 / 32) {
        out << std::setprecision(0) << std::setw(2) << std::setfill('0') << std::right << n;
    } else {
        out << std::setprecision(2) << std::setw(5) << std::setfill('0') << std::right << n;
    }
    if (format.style == 1) out << "/" << den;
    return negative ? "-" + out.str() : out.str();
}

double ParsePriceText(const std::string& input, double fractionUnit) {
    std::string text = input;
    double sign = 1;
    if (!text.empty() && text.front() == '-') {
        text.erase(0, 1);
        sign = -1;
    }
    const double whole = LeadingNumber(text);
    const std::size_t mark = text.find_first_of("'-~");
    if (mark == std::string::npos) return whole * sign;
    const double frac = LeadingNumber(text.substr(mark + 1));
    return (whole + frac / (1.0 / fractionUnit)) * sign;
}

double RoundPriceToTick(double value, double tickSize) {
    if (tickSize > 0.124 || tickSize <= 0) return value;
    const double whole = std::trunc(value);
    const double steps = (value - whole) / tickSize;
    double k = std::trunc(steps);
    if (steps - k > 0.49) k += 1;
    return k * tickSize + whole;
}

}  // namespace orvadb
