/*
 * Turns doubles and whole numbers into text through std::to_chars, which takes no notice of the
 * process locale. Both double formatters name non-finite values before any digits are made, and
 * the fixed form pads each result, names included, through one left-fill helper. The integer form
 * pads by itself, because its zeros belong after the sign.
 */
#include "platform/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace orva::platform {

namespace {

std::string NonFinite(double value) {
    // A NaN compares false with 0, so only its sign bit tells the two names apart.
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

std::string FillTo(std::string text, int width, char fill) {
    // The width is tested first: cast to size_t, a negative one would become huge.
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), fill);
    return text;
}

}  // namespace

std::string FixedText(double value, int decimals, int width, char fill) {
    if (!std::isfinite(value)) return FillTo(NonFinite(value), width, fill);
    std::array<char, 400> buffer{};  // the largest double in fixed notation needs 309 digits before the point
    // With at most 60 decimals the longest text is 1 + 309 + 1 + 60 = 371 characters, within the
    // 400.
    const int precision = decimals < 0 ? 0 : (decimals > 60 ? 60 : decimals);
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, precision);
    if (ec != std::errc()) return FillTo("0", width, fill);
    return FillTo(std::string(buffer.data(), end), width, fill);
}

std::string GeneralText(double value, int significant) {
    if (!std::isfinite(value)) return NonFinite(value);
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::general, significant < 1 ? 1 : significant);
    if (ec != std::errc()) return "0";
    return std::string(buffer.data(), end);
}

std::string IntegerText(long long value, int width) {
    std::array<char, 24> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), end);
    const bool negative = value < 0;
    // The sign is not counted: -5 to width 3 has one digit, so two zeros go in at index 1, giving
    // "-005".
    const std::size_t digits = text.size() - (negative ? 1 : 0);
    if (width > 0 && digits < static_cast<std::size_t>(width))
        text.insert(negative ? 1 : 0, static_cast<std::size_t>(width) - digits, '0');
    return text;
}

}  // namespace orva::platform
