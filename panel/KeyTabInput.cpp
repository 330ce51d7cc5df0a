#include "panel/KeyTabInput.h"

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Error.h"

namespace orva::panel {

namespace {

// The values a number row takes. The least is the smallest the row can show
// (two decimals, or six for the moves and the strike interval): a smaller
// one would be stored yet shown as 0, and a tick that small makes prices of
// hundreds of digits. The most keeps every product of these values with a
// price and a quantity finite and exact to the cent (no contract's size,
// point value or margin comes near a billion). A number of strikes above
// and below takes no more than the program lists.
constexpr double kLeastShownIn2 = 0.01;
constexpr double kLeastShownIn6 = 0.000001;
constexpr double kMostValue = 1e9;
constexpr double kMostStrikes = 1000;

constexpr std::array<KeyRowInfo, kKeyRowsContract> kRows{{
    {KeyRow::Symbol, "Symbol:", KeyEdit::ReadOnly},
    {KeyRow::Name, "Name:", KeyEdit::Text},
    {KeyRow::Group, "Group:", KeyEdit::Text},
    {KeyRow::Exchange, "Exchange:", KeyEdit::Text},
    {KeyRow::ContractSize, "Contract Size:", KeyEdit::Number, kLeastShownIn2, kMostValue},
    {KeyRow::ContractUnits, "Contract Units:", KeyEdit::Text},
    {KeyRow::TicSize, "Tic Size:", KeyEdit::ReadOnly},
    {KeyRow::MinimumMove, "Minimum Move:", KeyEdit::Number, kLeastShownIn6, kMostValue},
    {KeyRow::TicUnits, "Tic Units:", KeyEdit::Text},
    {KeyRow::FullPointValue, "Full Point Value:", KeyEdit::Number, kLeastShownIn2, kMostValue},
    {KeyRow::InitialMargin, "Initial Margin:", KeyEdit::Number, kLeastShownIn2, kMostValue},
    {KeyRow::MaintenanceMargin, "Maintenance Margin:", KeyEdit::Number, kLeastShownIn2, kMostValue},
    {KeyRow::FirstNoticeDay, "FND: First Notice Day:", KeyEdit::Date},
    {KeyRow::LastTradingDay, "LTD: Last Trading Day:", KeyEdit::Date},
    {KeyRow::MarketOpen, "Market Open:", KeyEdit::Time},
    {KeyRow::MarketClose, "Market Close:", KeyEdit::Time},
    {KeyRow::OptionsExpiration, "Options Expiration:", KeyEdit::Date},
    {KeyRow::DaysToOptionsExpiration, "Days to Options Expiration:", KeyEdit::ReadOnly},
    {KeyRow::OptionsStrikeInterval, "Options Strike Interval:", KeyEdit::Number, kLeastShownIn6, kMostValue},
    {KeyRow::OptionsMinMove, "Options Min Move:", KeyEdit::Number, kLeastShownIn6, kMostValue},
    {KeyRow::StrikesAboveBelow, "No. of strikes above/below:", KeyEdit::WholeNumber, 1, kMostStrikes},
}};

std::string WithoutCommas(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ',') out.push_back(c);
    return out;
}

// The integer at the start of the text the way the C library reads it
// (leading blanks and a sign allowed, 0 when no digit follows), kept within
// the range of int so that a long run of digits reads as a bad value and not
// as whatever an overflow would make of it.
int LeadingInt(std::string_view text) {
    std::string copy(text);
    long value = std::strtol(copy.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// printf-style filling of one message: the user's text for "%s" and the bad
// value for "%d" (the templates hold at most one of each, text first).
std::string Filled(const char* pattern, std::string_view text, int value) {
    std::string out;
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out.append(text);
            ++p;
        } else if (p[0] == '%' && p[1] == 'd') {
            out += std::to_string(value);
            ++p;
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

// A bound of a range as the message gives it: thousands grouped with ",",
// the decimals it has (at most six).
std::string RangeText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    const std::size_t point = std::min(text.find('.'), text.size());
    for (std::size_t at = point; at > 3; at -= 3) text.insert(at - 3, ",");
    return text;
}

// The message of a number out of its row's range.
std::string OutOfRangeMessage(const KeyRowInfo& info, std::string_view text) {
    std::string name = info.label;
    if (!name.empty() && name.back() == ':') name.pop_back();
    return "The number you entered: " + std::string(text) + "\nis out of range. " + name + " takes values from " +
           RangeText(info.least) + " to " + RangeText(info.most) + ",\nplease enter a number in that range.";
}

constexpr const char* kDateNotDelimited =
    "The date you entered: %s\nis not delimited with '/', please enter\nthe date in month, day, year format\n"
    "this way: 5/23/1974";
constexpr const char* kDateBadMonth =
    "The date you entered: %s\nappears to have a bad month value (%d),\nplease enter the date in month, day, year\n"
    "format this way: 5/23/1974";
constexpr const char* kDateBadDay =
    "The date you entered: %s\nappears to have a bad day value (%d),\nplease enter the date in month, day, year\n"
    "format this way: 5/23/1974";
constexpr const char* kDateBadYear =
    "The date you entered: %s\nappears to have a bad year value (%d),\nplease enter the date in month, day, year\n"
    "format this way: 5/23/1974";
constexpr const char* kTimeNotDelimited =
    "The time you entered: %s\nis not delimited with ':', please enter\nthe time in hour, minute and optionally "
    "second format\nthis way: 10:00 or 12:32:10\nHours use 24 hour time so 1:00pm is 13:00.\nTimes are per the "
    "exchange timezones.";
constexpr const char* kTimeBadHour =
    "The time you entered: %s\nappears to have a bad hour value (%d),\nplease enter the time in hour:minute:second\n"
    "format. Seconds are optional. Valid values forthe hours are 0-24. Use 24 hour time (add 12 for PM).";
constexpr const char* kTimeBadMinute =
    "The time you entered: %s\nappears to have a bad minute value (%d),\nplease enter the time in "
    "hours:minutes:seconds\nformat.";
constexpr const char* kTimeBadSecond =
    "The time you entered: %s\nappears to have a bad second value (%d),\nplease enter the date in "
    "hours:minutes:seconds\nformat. Seconds are optional so 14:53 is a valid input.";

}  // namespace

const KeyRowInfo& KeyRowInfoOf(KeyRow row) {
    int index = static_cast<int>(row) - 1;
    ORVA_REQUIRE(index >= 0 && index < kKeyRowsContract, "a Key tab row number runs from 1 to 21");
    return kRows[static_cast<std::size_t>(index)];
}

int KeyRowCount(bool spreadChart) { return spreadChart ? kKeyRowsSpread : kKeyRowsContract; }

KeyParsed<double> ParseKeyNumber(KeyRow row, std::string_view text) {
    const KeyRowInfo& info = KeyRowInfoOf(row);
    ORVA_REQUIRE(info.edit == KeyEdit::Number, "a number is read for a number row of the Key tab");
    KeyParsed<double> out;
    const std::string plain = WithoutCommas(text);
    const double value = std::strtod(plain.c_str(), nullptr);
    if (value <= 0.0) return out;  // also minus infinity
    // Outside the range (not a number included) the value is refused, never clamped.
    if (!(value >= info.least && value <= info.most)) {
        out.message = OutOfRangeMessage(info, text);
        return out;
    }
    out.value = value;
    return out;
}

KeyParsed<long> ParseKeyWholeNumber(KeyRow row, std::string_view text) {
    const KeyRowInfo& info = KeyRowInfoOf(row);
    ORVA_REQUIRE(info.edit == KeyEdit::WholeNumber, "a whole number is read for the whole-number row of the Key tab");
    KeyParsed<long> out;
    const std::string plain = WithoutCommas(text);
    const long value = std::strtol(plain.c_str(), nullptr, 10);
    if (value <= 0) return out;
    if (static_cast<double>(value) < info.least || static_cast<double>(value) > info.most) {
        out.message = OutOfRangeMessage(info, text);
        return out;
    }
    out.value = value;
    return out;
}

KeyParsed<KeyDate> ParseKeyDate(std::string_view text) {
    KeyParsed<KeyDate> out;
    std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        out.message = Filled(kDateNotDelimited, text, 0);
        return out;
    }
    KeyDate date;
    date.month = LeadingInt(text);
    if (date.month < 1 || date.month > 12) {
        out.message = Filled(kDateBadMonth, text, date.month);
        return out;
    }
    std::string_view rest = text.substr(slash + 1);
    date.day = LeadingInt(rest);
    if (date.day < 1 || date.day > 31) {
        out.message = Filled(kDateBadDay, text, date.day);
        return out;
    }
    std::size_t second = rest.find('/');
    date.year = LeadingInt(second == std::string_view::npos ? rest : rest.substr(second + 1));
    if (date.year < 1900 || date.year > 2032) {
        out.message = Filled(kDateBadYear, text, date.year);
        return out;
    }
    out.value = date;
    return out;
}

KeyParsed<KeyTime> ParseKeyTime(std::string_view text) {
    KeyParsed<KeyTime> out;
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        out.message = Filled(kTimeNotDelimited, text, 0);
        return out;
    }
    KeyTime time;
    time.hour = LeadingInt(text);
    if (time.hour < 0 || time.hour > 24) {
        out.message = Filled(kTimeBadHour, text, time.hour);
        return out;
    }
    std::string_view rest = text.substr(colon + 1);
    time.minute = LeadingInt(rest);
    if (time.minute < 0 || time.minute > 59) {
        out.message = Filled(kTimeBadMinute, text, time.minute);
        return out;
    }
    std::size_t second = rest.find(':');
    if (second != std::string_view::npos) {
        time.second = LeadingInt(rest.substr(second + 1));
        if (time.second < 0 || time.second > 59) {
            out.message = Filled(kTimeBadSecond, text, time.second);
            return out;
        }
    }
    out.value = time;
    return out;
}

float KeyShownFromStored(KeyRow row, float stored, const KeyShownScale& scale) {
    switch (row) {
        case KeyRow::MinimumMove: return scale.centsMode ? stored / 100.0f : stored;
        case KeyRow::FullPointValue: return scale.centsMode ? stored * 100.0f : stored;
        case KeyRow::InitialMargin:
        case KeyRow::MaintenanceMargin: return stored * scale.legRatioSum;
        default: return stored;
    }
}

float KeyStoredFromShown(KeyRow row, float shown, const KeyShownScale& scale) {
    switch (row) {
        case KeyRow::MinimumMove: return scale.centsMode ? shown * 100.0f : shown;
        case KeyRow::FullPointValue: return scale.centsMode ? shown / 100.0f : shown;
        case KeyRow::ContractSize: return scale.meatsHedging ? shown * 100.0f : shown;
        case KeyRow::InitialMargin:
        case KeyRow::MaintenanceMargin:
            return scale.legRatioSum != 0.0f ? shown / scale.legRatioSum : shown;
        default: return shown;
    }
}

std::string KeyTicSizeText(float shownTick) {
    float tick = shownTick == 0.0f ? 1.0f : shownTick;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "1 / %.0f", 1.0 / static_cast<double>(tick));
    return buffer;
}

int KeyMoveDecimals(float value) { return value >= 1.0f ? 2 : 6; }

}  // namespace orva::panel
