#pragma once
// What the Key tab accepts in its editable cells: the row table (label and
// kind of edit of each contract terms row), the readers of the
// typed number, date and time texts with the messages that tell the user
// what is wrong, and the conversions between the values a row shows and the
// values the symbol stores (cents mode, hundredweight, spread leg ratios).
#include <optional>
#include <string>
#include <string_view>

namespace orva::panel {

/// How a Key tab row's value is edited.
enum class KeyEdit { ReadOnly, Text, Number, WholeNumber, Date, Time };

/// Rows of the Key tab, numbered as in the grid (row 0 is the header).
enum class KeyRow : int {
    Symbol = 1, Name, Group, Exchange, ContractSize, ContractUnits, TicSize,
    MinimumMove, TicUnits, FullPointValue, InitialMargin, MaintenanceMargin,
    FirstNoticeDay, LastTradingDay, MarketOpen, MarketClose,
    OptionsExpiration, DaysToOptionsExpiration, OptionsStrikeInterval,
    OptionsMinMove, StrikesAboveBelow
};

struct KeyRowInfo {
    KeyRow row;
    const char* label;
    KeyEdit edit;
    /// The values a number or whole-number row takes, in the units it shows
    /// (0 and 0 for the other rows).
    double least = 0;
    double most = 0;
};

inline constexpr int kKeyRowsContract = 21;  // a contract or long-term chart
inline constexpr int kKeyRowsSpread = 16;    // a spread chart has no options rows

/// The row's label and kind of edit; rows run from 1 to 21.
const KeyRowInfo& KeyRowInfoOf(KeyRow row);
/// The number of contract-terms rows for a chart (spread charts show 16).
int KeyRowCount(bool spreadChart);

/// The caption of the message box that reports a bad date or time.
inline constexpr const char* kKeyInputErrorCaption = "Key Tab: Data input error";

/// The outcome of reading a date or time cell: the value, or the message that
/// says what is wrong (with the user's text and the bad value in it). A
/// number refused without a word has neither.
template <typename T>
struct KeyParsed {
    std::optional<T> value;
    std::string message;
};

/// A number row's text: every "," removed, the leading decimal number read.
/// A value of 0 or less (or no number at the start) is refused without a
/// message; any other value outside the row's range (too small to show, too
/// large, not a number, infinite) with the message that gives the range.
KeyParsed<double> ParseKeyNumber(KeyRow row, std::string_view text);
/// The whole-number row's text: every "," removed, the leading base-10
/// integer read; refused as a number is, 0 or less without a message.
KeyParsed<long> ParseKeyWholeNumber(KeyRow row, std::string_view text);

struct KeyDate {
    int month = 0;
    int day = 0;
    int year = 0;
};
struct KeyTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

/// A date typed as month/day/year (5/23/1974): month 1 to 12, day 1 to 31,
/// year 1900 to 2032. Day validity within the month is left to the date type.
KeyParsed<KeyDate> ParseKeyDate(std::string_view text);
/// A time typed as hours:minutes[:seconds] in 24 hour time: hours 0 to 24,
/// minutes and seconds 0 to 59; seconds 0 when left out.
KeyParsed<KeyTime> ParseKeyTime(std::string_view text);

/// What turns a stored contract-terms value into the one a row shows.
struct KeyShownScale {
    bool centsMode = false;      // grain prices held in cents while hedging
    bool meatsHedging = false;   // contract size shown in hundredweight
    float legRatioSum = 1.0f;    // margins of a spread chart cover both legs
};

/// The value a number row shows for a stored value (contract size arrives
/// already shown in hundredweight from the chart and is returned unchanged).
float KeyShownFromStored(KeyRow row, float stored, const KeyShownScale& scale);
/// The stored value for a value typed into a number row: the inverse of the
/// shown conversion (minimum move times 100 and point value over 100 in cents
/// mode, contract size times 100 for meats while hedging, margins over the
/// spread's leg ratio sum).
float KeyStoredFromShown(KeyRow row, float shown, const KeyShownScale& scale);

/// "1 / 4" for a tick size of 0.25; a tick size of 0 counts as 1.
std::string KeyTicSizeText(float shownTick);
/// Decimals of the minimum move (and options min move): 2 from 1 up, else 6.
int KeyMoveDecimals(float value);

}  // namespace orva::panel
