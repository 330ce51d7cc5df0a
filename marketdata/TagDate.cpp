/*
 * Turns a date into month/day/year text and back; reading scans numbers and slashes from left to
 * right and checks ranges before a date is built.
 */
#include "marketdata/TagDate.h"

#include <cstdint>

#include "settings/TagScanner.h"

namespace orva::settings {

std::string FormatTagDate(const orva::marketdata::VDate& date) {
    int year = 0, month = 0, day = 0;
    date.GetYmd(year, month, day);
    return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
}

orva::marketdata::VDate ParseTagDate(std::string_view text) {
    if (text.empty()) return orva::marketdata::VDate(0);
    std::int32_t month = 0, day = 0, year = 0;
    TagScanner scan(text);
    // The && chain stops at the first piece that is missing.
    if (!(scan.Int(month) && scan.Literal('/') && scan.Int(day) && scan.Literal('/') && scan.Int(year)))
        return orva::marketdata::VDate();
    // Month lengths play no part here: 2/30/2012 passes and goes to FromYmd.
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || year > 9999) return orva::marketdata::VDate();
    return orva::marketdata::VDate::FromYmd(year, month, day);
}

}  // namespace orva::settings
