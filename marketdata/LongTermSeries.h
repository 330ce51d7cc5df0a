#pragma once
// The long-term series of a futures symbol: the daily continuation built
// across contract months straight from the ".fut" records, and its weekly and
// monthly bars.
#include <cstdint>
#include <string>
#include <vector>

#include "marketdata/VDataRec.h"

namespace orva::marketdata {

/// Builds the daily continuation from the futures records of a ".fut" file, in
/// file order. `monthFilter` 1 to 12 keeps only contract months of
/// that month (0 keeps all). Each contract month runs from the day after the
/// previous month's last day used to `ignoredDays` records before its last
/// record; the month that holds the newest record runs to its end (and so do
/// the months after it). Volume and open interest of each day are the sums
/// over every contract month used on that day. Appends to `target`.
void BuildDailyContinuation(const std::vector<FuturesFileRecord>& records, int monthFilter, int ignoredDays,
                            std::vector<VDataRecInterval>& target);

/// The month filter of a long-term code: the month of the letter before the
/// closing "LD"/"LW"/"LM" ("$HLD" gives 3), 0 for the all-months code "$LD".
int LongTermMonthFilter(const std::string& code);

/// Weekly bars (dated on the Friday that ends each Saturday-to-Friday week) or
/// monthly bars (dated on the first of the month) of a daily continuation.
std::vector<VDataRecInterval> AggregateContinuation(const std::vector<VDataRecInterval>& daily, bool weekly);

}  // namespace orva::marketdata
