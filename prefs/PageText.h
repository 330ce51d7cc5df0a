#pragma once
// How the settings pages read and write the texts of their edits: a typed
// number is its longest valid prefix (leading blanks and a sign allowed, 0
// when there is none), integers saturate at the 32-bit range instead of
// wrapping, and a double that is not finite reads as no number.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orva::prefs {

/// The decimal integer at the start of a text, after blanks; 0 without digits.
std::int32_t LeadingInteger(std::wstring_view text);
/// The decimal floating-point number at the start of a text, after blanks;
/// 0.0 without one, and for a value that is not finite.
double LeadingDouble(std::wstring_view text);

/// An integer as "%d".
std::wstring IntegerEditText(std::int64_t value);
/// A double as "%0.2f".
std::wstring DoubleEditText(double value, int decimals = 2);
/// A font height (tenths of a point) as its size text: "8" for 80, "8.5" for 85.
std::wstring FontSizeText(std::int32_t height);
/// A size text as a font height: the number times 10, truncated toward zero
/// (a text without a number gives 0; the result saturates at the 32-bit range).
std::int32_t FontHeightOf(std::wstring_view text);

/// The item a font list selects for a stored face name. The chart and
/// overlay pages look the name up exactly and select nothing (-1) when the
/// list lacks it; the drawing-tool pages ignore case and keep the list's
/// `current` selection when it lacks the name.
int FontFaceSelection(std::span<const std::wstring> faces, std::wstring_view name, int current, bool toolPage);

}  // namespace orva::prefs
