#pragma once
// The rules of adding a day of data to a contract from the Data tab: the date
// proposed for the new bar, whether the contract can take a new day at all,
// and what an entered date leads to (insert before the last bar, append after
// it, or a message asking for another date).
#include "marketdata/VDate.h"

namespace orva::panel {

/// Saturday or Sunday.
bool IsWeekend(const marketdata::VDate& date);

/// The day after the last bar; a Saturday moves on to the Monday.
marketdata::VDate ProposedAddDate(const marketdata::VDate& lastBarDate);

/// Whether the Add Data button is offered: the contract must have a last
/// trading day, not earlier than its last record's date.
bool CanAddData(const marketdata::VDate& lastTradingDay, const marketdata::VDate& lastRecordDate);

/// What a date entered in the Add Data dialog leads to.
enum class AddDataStep {
    NoLastTradingDay,  // message, then the loop ends without reloading
    Insert,            // ask, then insert the bar among the existing ones; the loop ends
    Weekend,           // message, then the dialog again
    PastExpiry,        // message, then the dialog again
    Append,            // ask, then append the bar (a Cancel shows the dialog again)
};

AddDataStep AddDataStepFor(const marketdata::VDate& entered, const marketdata::VDate& proposed,
                           const marketdata::VDate& lastTradingDay);

/// The message and caption of the steps that show one (empty for the others).
struct AddDataMessage {
    const char* caption;
    const char* text;
};
AddDataMessage AddDataMessageFor(AddDataStep step);

}  // namespace orva::panel
