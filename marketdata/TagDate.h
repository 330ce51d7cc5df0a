#pragma once
// The date form of tagged text, "%d/%d/%d" as month, day and year with all its
// digits (7 March 2012 is "3/7/2012"). It sits beside the date type; the other
// tagged-text forms are in settings/TaggedText.h, in the same namespace.
#include <string>
#include <string_view>

#include "marketdata/VDate.h"

namespace orva::settings {

/// Month, day and year of the date, "%d/%d/%d".
std::string FormatTagDate(const orva::marketdata::VDate& date);

/// Day number 0 (1 January 1901) for an empty text; otherwise the date of the
/// month, day and year read with "%d/%d/%d". A text that does not hold three
/// numbers, or numbers outside month 1-12, day 1-31, year 1-9999, gives the
/// unset date.
orva::marketdata::VDate ParseTagDate(std::string_view text);

}  // namespace orva::settings
