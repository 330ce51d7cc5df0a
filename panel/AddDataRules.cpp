/*
 * Decides what happens when a day of data is added to a contract, using dates alone and keeping no
 * state. A caller checks that adding is possible, proposes a day, classifies the date entered and
 * looks up the message for a refused one.
 */
#include "panel/AddDataRules.h"

namespace orva::panel {

namespace {
// Weekdays are counted from Saturday here, unlike the C library's count from Sunday.
constexpr int kSaturday = 0;
constexpr int kSunday = 1;

}  // namespace

bool IsWeekend(const marketdata::VDate& date) {
    int day = date.GetDayOfWeek();
    return day == kSaturday || day == kSunday;
}

marketdata::VDate ProposedAddDate(const marketdata::VDate& lastBarDate) {
    marketdata::VDate next = lastBarDate + 1;
    // After a Friday bar on 8 March 2024 the next day is Saturday the 9th, and two more days give
    // Monday the 11th.
    if (next.GetDayOfWeek() == kSaturday) next += 2;
    return next;
}

bool CanAddData(const marketdata::VDate& lastTradingDay, const marketdata::VDate& lastRecordDate) {
    return !lastTradingDay.IsUnset() && !(lastTradingDay < lastRecordDate);
}

AddDataStep AddDataStepFor(const marketdata::VDate& entered, const marketdata::VDate& proposed,
                           const marketdata::VDate& lastTradingDay) {
    if (lastTradingDay.IsUnset()) return AddDataStep::NoLastTradingDay;
    // Tested before the expiry, so an earlier weekday is an insert without being compared with the
    // last trading day.
    if (entered < proposed && !IsWeekend(entered)) return AddDataStep::Insert;
    if (IsWeekend(entered)) return AddDataStep::Weekend;
    if (entered > lastTradingDay) return AddDataStep::PastExpiry;
    return AddDataStep::Append;
}

AddDataMessage AddDataMessageFor(AddDataStep step) {
    switch (step) {
        case AddDataStep::NoLastTradingDay:
            return {"Last Trading Day Missing", "Can't add Data, because there is\nno date for the last trading day"};
        case AddDataStep::Weekend:
            return {"Invalid Date", "You have Entered in a date that is on a weekend.\nChange the date and try again."};
        case AddDataStep::PastExpiry:
            return {"Invalid Date",
                    "You have Entered in a date that is past the contract's expiration date.\nChange the date and try "
                    "again."};
        default: return {"", ""};
    }
}

}  // namespace orva::panel
