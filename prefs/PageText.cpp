/*
 * Turns the texts of edit fields into numbers and numbers back into texts, and finds a font name
 * in a list. Both parsers work left to right: blanks, one optional sign, then digits until a
 * character that does not fit, with the rest of the text ignored. Font sizes build on the double
 * parser: the number is scaled to tenths and then saturated to 32 bits, and the formatter goes the
 * other way. The functions share no state, so they can be called in any order.
 */
#include "prefs/PageText.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cwctype>
#include <limits>

#include "platform/NumberText.h"

namespace orva::prefs {

namespace {

bool PageTextBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f'; }

// NaN has to be caught first: it fails both range comparisons and would reach the cast, which is
// undefined for it. The same holds for values beyond the range, so the two limits are returned
// before the cast.
std::int32_t PageTextSaturate(double value) {
    if (!(value == value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t LeadingInteger(std::wstring_view text) {
    std::size_t i = 0;
    while (i < text.size() && PageTextBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    std::int64_t value = 0;
    // One above the largest 32-bit value, so that the magnitude of the smallest one, 2147483648,
    // survives until the sign is applied.
    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        // Clamping after each digit keeps the next multiplication by 10 far inside 64 bits,
        // however many digits follow.
        if (value > limit) value = limit;
    }
    if (negative) value = -value;
    // Only the positive side can still be too large here: "2147483648" becomes 2147483647, while
    // "-2147483648" fits as it is.
    if (value > std::numeric_limits<std::int32_t>::max()) value = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

double LeadingDouble(std::wstring_view text) {
    // Only the characters a decimal number may hold are handed to the
    // converter, so hexadecimal forms, "inf" and "nan" read as no number.
    std::size_t i = 0;
    while (i < text.size() && PageTextBlank(text[i])) ++i;
    std::string narrow;
    std::size_t j = i;
    if (j < text.size() && (text[j] == L'+' || text[j] == L'-')) {
        // A plus sign is skipped but not copied, because from_chars rejects a leading one.
        if (text[j] == L'-') narrow += '-';
        ++j;
    }
    bool digits = false, point = false;
    for (; j < text.size(); ++j) {
        const wchar_t c = text[j];
        if (c >= L'0' && c <= L'9') {
            narrow += static_cast<char>(c);
            digits = true;
        } else if (c == L'.' && !point) {
            narrow += '.';
            point = true;
        } else {
            break;
        }
    }
    // A lone sign or point, as in "-.", ends here.
    if (!digits) return 0.0;
    // An exponent counts only when digits follow it.
    if (j < text.size() && (text[j] == L'e' || text[j] == L'E')) {
        std::size_t k = j + 1;
        std::string exponent = "e";
        if (k < text.size() && (text[k] == L'+' || text[k] == L'-')) exponent += static_cast<char>(text[k++]);
        bool expDigits = false;
        for (; k < text.size() && text[k] >= L'0' && text[k] <= L'9'; ++k) {
            exponent += static_cast<char>(text[k]);
            expDigits = true;
        }
        // Without digits the exponent is dropped and the mantissa stands: "5e+" reads as 5.
        if (expDigits) narrow += exponent;
    }
    // from_chars reads in the "C" form whatever the process locale; a value
    // out of the double range leaves 0.
    double value = 0.0;
    std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    return std::isfinite(value) ? value : 0.0;
}

std::wstring IntegerEditText(std::int64_t value) {
    const std::string text = platform::IntegerText(value);
    return std::wstring(text.begin(), text.end());
}

std::wstring DoubleEditText(double value, int decimals) {
    const std::string text = platform::FixedText(value, decimals);
    return std::wstring(text.begin(), text.end());
}

std::wstring FontSizeText(std::int32_t height) {
    if (height % 10 == 0) return IntegerEditText(height / 10);
    const std::string text = platform::FixedText(height / 10.0, 1);
    return std::wstring(text.begin(), text.end());
}

// "8.59" gives 85.9 and so 85. A finite number near the double limit may become infinite when
// multiplied, which the saturation turns into the 32-bit limit of its sign.
std::int32_t FontHeightOf(std::wstring_view text) { return PageTextSaturate(std::trunc(LeadingDouble(text) * 10.0)); }

int FontFaceSelection(std::span<const std::wstring> faces, std::wstring_view name, int current, bool toolPage) {
    auto lower = [](wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))); };
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const std::wstring& face = faces[i];
        // The first match wins. Ignoring case compares lowered characters one by one, so names of
        // different lengths never match.
        const bool same = toolPage ? std::ranges::equal(face, name, {}, lower, lower) : face == name;
        if (same) return static_cast<int>(i);
    }
    return toolPage ? current : -1;
}

}  // namespace orva::prefs
