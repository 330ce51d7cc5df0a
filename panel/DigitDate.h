#pragma once
// A date typed as digits alone into a date field ("07012026"): the field's
// own text for it, so that the field reads it as if typed with separators.

#include <optional>
#include <string>
#include <string_view>

namespace orva::panel {

/// The date `typed` stands for when it is digits alone, in the order the
/// short date `format` names its parts ("%m/%d/%Y": month, day, year), as
/// that format writes it: "07012026" becomes "07/01/2026". Nothing when the
/// text holds anything but digits, is not as long as the parts take (two
/// digits for "%m" and "%d", four for "%Y", two for "%y", a year of this
/// century), names no day of the calendar ("02302026"), or the format has a
/// part other than these.
std::optional<std::wstring> DigitDateText(std::wstring_view typed, std::wstring_view format);

}  // namespace orva::panel
