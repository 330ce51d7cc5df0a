#pragma once
// The Spreads tab's leg choices turned into text: the spread symbol text
// ("=1C2024Z:2W2025H") built from two legs' ratios, commodity codes and
// contract-month names, the contract months a leg's month list offers, and
// the month each leg selects by default.
#include <string>
#include <string_view>
#include <vector>

namespace orva::panel {

/// One leg as the tab's controls hold it.
struct SpreadLegChoice {
    std::string ratioText;           // the ratio edit's text as typed
    bool commodityChosen = false;    // the commodity combo has a selection
    std::string code;                // the chosen commodity's code (empty for a heading)
    bool monthChosen = false;        // the month combo has a selection
    std::string monthName;           // the chosen contract-month name ("2024Z")
};

/// The ratio of a leg's edit text: its leading integer, 1 when below 1.
int SpreadLegRatio(std::string_view ratioText);

/// "=" leg one's ratio, code and month, then ":" leg two's when leg two has a
/// commodity; parts whose combo has no selection are left out.
std::string SpreadSymbolText(const SpreadLegChoice& legOne, const SpreadLegChoice& legTwo);

/// One entry of a leg's month list.
struct LegMonthItem {
    std::string description;  // "2024Z - Dec."
    std::string name;         // "2024Z"
};

/// The month list of a leg: the contract months whose description's year
/// (its first four characters, 0 when they are no number) is at least
/// `firstYear`, in ordinal order of the descriptions (one item per
/// description). `latestYear` receives the largest year listed, -1 for none.
std::vector<LegMonthItem> LegMonthItems(const std::vector<LegMonthItem>& contracts, int firstYear,
                                        int& latestYear);

/// The first year a month list offers: with limited history on and a count
/// of years N other than 0, the current year minus N plus 1; otherwise 0.
int LegMonthFirstYear(bool limitHistory, int limitedHistoryYears, int currentYear);

/// What decides a leg's default month.
struct LegDefaultInputs {
    int year = 0;             // today's year (UTC)
    int month = 1;            // today's month 1 to 12 (UTC)
    bool legTwo = false;
    bool energies = false;    // the commodity's group is "ENERGIES"
    bool sameCommodity = false;  // leg two only: both commodity combos select the same index
    int latestYear = -1;      // from LegMonthItems
};

/// The index of the month a leg selects by default among `descriptions` (the
/// month list in order): the first contract from next month on (leg one of an
/// energy from the month after), searched month by month up to the latest
/// listed year; leg two then steps one further for an energy and one further
/// when it shares leg one's commodity, so two legs of one commodity default
/// to consecutive contracts. -1, or an index past the end, selects nothing.
int LegDefaultMonthIndex(const std::vector<std::string>& descriptions, const LegDefaultInputs& in);

}  // namespace orva::panel
