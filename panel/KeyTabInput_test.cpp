/*
 * Checks how text typed into a Key tab cell becomes a date, a time or a number, how stored values
 * turn into shown ones and back, and what the row table holds. The parsing tests run a table of
 * cases through the parser and compare both halves of its result, the optional value and the
 * message. A refused text has no value, and its message may be empty, which means the refusal is
 * silent. The tests share nothing but one constant message text, so they do not depend on the
 * order in which they run.
 */
#include "panel/KeyTabInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orva::panel {
namespace {

// The common tail of the messages about a bad month, day or year. The message about a missing '/'
// breaks its lines at other places, so its expected text is written out in full instead of using
// this one.
const std::string kFormatHint = "please enter the date in month, day, year\nformat this way: 5/23/1974";

// An empty date marks a text that must be refused, and message then holds the full expected
// explanation; an accepted text expects an empty message.
struct DateCase {
    const char* name;
    std::string text;
    std::optional<KeyDate> date;
    std::string message;
};

// The day is checked against a fixed bound, not against the calendar, so 2/30/2000 is accepted.
// Years 1900 and 2032 pass, 1899 and 2033 do not. In 5/23 the 23 serves as the year too, so the
// year is what gets reported. A month of 99999999999 must stop at 2147483647, the largest 32-bit
// int, and not wrap round to a number that could pass for a month.
TEST(KeyTabInput, DatesAreReadAsMonthDayYearWithTheirMessages) {
    const std::vector<DateCase> cases{
        {"plain date", "5/23/1974", KeyDate{5, 23, 1974}, ""},
        {"day checked only against 31", "2/30/2000", KeyDate{2, 30, 2000}, ""},
        {"last year accepted", "12/31/2032", KeyDate{12, 31, 2032}, ""},
        {"first year accepted", "1/1/1900", KeyDate{1, 1, 1900}, ""},
        {"hyphens", "5-23-1974", std::nullopt,
         "The date you entered: 5-23-1974\nis not delimited with '/', please enter\nthe date in month, day, year "
         "format\nthis way: 5/23/1974"},
        {"month 13", "13/1/2000", std::nullopt,
         "The date you entered: 13/1/2000\nappears to have a bad month value (13),\n" + kFormatHint},
        {"month 0", "0/1/2000", std::nullopt,
         "The date you entered: 0/1/2000\nappears to have a bad month value (0),\n" + kFormatHint},
        {"day 32", "1/32/2000", std::nullopt,
         "The date you entered: 1/32/2000\nappears to have a bad day value (32),\n" + kFormatHint},
        {"no year: the day's digits read as year", "5/23", std::nullopt,
         "The date you entered: 5/23\nappears to have a bad year value (23),\n" + kFormatHint},
        {"year past 2032", "1/1/2033", std::nullopt,
         "The date you entered: 1/1/2033\nappears to have a bad year value (2033),\n" + kFormatHint},
        {"year before 1900", "1/1/1899", std::nullopt,
         "The date you entered: 1/1/1899\nappears to have a bad year value (1899),\n" + kFormatHint},
        {"overlong month does not overflow", "99999999999/1/2000", std::nullopt,
         "The date you entered: 99999999999/1/2000\nappears to have a bad month value (2147483647),\n" +
             kFormatHint},
    };
    for (const auto& c : cases) {
        auto parsed = ParseKeyDate(c.text);
        // The message is compared first and with EXPECT, so a wrong text is still reported when
        // the ASSERT on the value ends the test.
        EXPECT_EQ(parsed.message, c.message) << c.name << ": input \"" << c.text << "\"";
        // This must be fatal, because the lines below read parsed.value, which is undefined for an
        // empty optional. It also ends the loop, so the cases after a failed one do not run.
        ASSERT_EQ(parsed.value.has_value(), c.date.has_value()) << c.name << ": input \"" << c.text << "\"";
        if (c.date) {
            EXPECT_EQ(parsed.value->month, c.date->month) << c.name;
            EXPECT_EQ(parsed.value->day, c.date->day) << c.name;
            EXPECT_EQ(parsed.value->year, c.date->year) << c.name;
        }
    }
}

// Where the text has no seconds, as in 10:00, the expected KeyTime carries 0 for them.
struct TimeCase {
    const char* name;
    std::string text;
    std::optional<KeyTime> time;
    std::string message;
};

// Hour 24 is inside the accepted range, so 24:00 comes back as a value and what becomes of it is
// left to the code that receives it; 25 and -1 are outside. The minus sign of -1:00 is read as
// part of the number, which is why the message quotes -1. Messages are compared whole, so a moved
// space or line break counts as a difference.
TEST(KeyTabInput, TimesAreReadAsHoursMinutesSecondsWithTheirMessages) {
    const std::vector<TimeCase> cases{
        {"hours and minutes", "10:00", KeyTime{10, 0, 0}, ""},
        {"with seconds", "12:32:10", KeyTime{12, 32, 10}, ""},
        {"hour 24 passes the check", "24:00", KeyTime{24, 0, 0}, ""},
        {"point in place of colon", "9.30", std::nullopt,
         "The time you entered: 9.30\nis not delimited with ':', please enter\nthe time in hour, minute and "
         "optionally second format\nthis way: 10:00 or 12:32:10\nHours use 24 hour time so 1:00pm is 13:00.\n"
         "Times are per the exchange timezones."},
        {"hour 25", "25:00", std::nullopt,
         "The time you entered: 25:00\nappears to have a bad hour value (25),\nplease enter the time in "
         "hour:minute:second\nformat. Seconds are optional. Valid values forthe hours are 0-24. Use 24 hour time "
         "(add 12 for PM)."},
        {"negative hour", "-1:00", std::nullopt,
         "The time you entered: -1:00\nappears to have a bad hour value (-1),\nplease enter the time in "
         "hour:minute:second\nformat. Seconds are optional. Valid values forthe hours are 0-24. Use 24 hour time "
         "(add 12 for PM)."},
        {"minute 60", "10:60", std::nullopt,
         "The time you entered: 10:60\nappears to have a bad minute value (60),\nplease enter the time in "
         "hours:minutes:seconds\nformat."},
        {"second 75", "10:00:75", std::nullopt,
         "The time you entered: 10:00:75\nappears to have a bad second value (75),\nplease enter the date in "
         "hours:minutes:seconds\nformat. Seconds are optional so 14:53 is a valid input."},
    };
    for (const auto& c : cases) {
        auto parsed = ParseKeyTime(c.text);
        EXPECT_EQ(parsed.message, c.message) << c.name << ": input \"" << c.text << "\"";
        // Both sides must agree here first, since c.time alone decides whether parsed.value is
        // read below.
        ASSERT_EQ(parsed.value.has_value(), c.time.has_value()) << c.name << ": input \"" << c.text << "\"";
        if (c.time) {
            EXPECT_EQ(parsed.value->hour, c.time->hour) << c.name;
            EXPECT_EQ(parsed.value->minute, c.time->minute) << c.name;
            EXPECT_EQ(parsed.value->second, c.time->second) << c.name;
        }
    }
}

// Three outcomes are kept apart: a value, a refusal without a message, and a refusal with the
// range message. Positive infinity and nan belong to the last kind, minus infinity to the silent
// one. The lower bound depends on the row: 0.001 is too small for the contract size, whose least
// value is 0.01, while Minimum Move goes down to 0.000001.
TEST(KeyTabInput, NumbersDropCommasRefuseZeroAndNegativeSilentlyAndOutOfRangeWithAMessage) {
    // What each row says of a number out of its range.
    const auto range = [](const std::string& text, const std::string& row, const std::string& from,
                          const std::string& to) {
        // The typed text is quoted as entered, so 1,000,000,001 keeps its commas in the message.
        // The row is named by its label without the closing colon.
        return "The number you entered: " + text + "\nis out of range. " + row + " takes values from " + from +
               " to " + to + ",\nplease enter a number in that range.";
    };
    // The expected value is a double for whole-number rows too, so that both parsers can share one
    // table and one loop.
    struct Case {
        const char* name;
        KeyRow row;
        std::string text;
        std::optional<double> value;
        std::string message;
    };
    std::vector<Case> cases{
        {"thousands comma", KeyRow::ContractSize, "1,250.5", 1250.5, ""},
        {"plain", KeyRow::MinimumMove, "0.005", 0.005, ""},
        {"trailing text ignored", KeyRow::FullPointValue, "12abc", 12.0, ""},
        {"least a two-decimal row shows", KeyRow::InitialMargin, "0.01", 0.01, ""},
        {"least a six-decimal row shows", KeyRow::OptionsMinMove, "0.000001", 0.000001, ""},
        {"a billion", KeyRow::MaintenanceMargin, "1,000,000,000", 1e9, ""},
        {"zero refused silently", KeyRow::ContractSize, "0", std::nullopt, ""},
        {"negative refused silently", KeyRow::ContractSize, "-5", std::nullopt, ""},
        {"minus infinity refused silently", KeyRow::ContractSize, "-inf", std::nullopt, ""},
        {"no number refused silently", KeyRow::ContractSize, "abc", std::nullopt, ""},
        {"empty refused silently", KeyRow::ContractSize, "", std::nullopt, ""},
        {"a tick too small to show", KeyRow::MinimumMove, "1e-38", std::nullopt,
         range("1e-38", "Minimum Move", "0.000001", "1,000,000,000")},
        {"a size too small to show", KeyRow::ContractSize, "0.001", std::nullopt,
         range("0.001", "Contract Size", "0.01", "1,000,000,000")},
        {"nearly the largest float", KeyRow::ContractSize, "3e38", std::nullopt,
         range("3e38", "Contract Size", "0.01", "1,000,000,000")},
        {"beyond a double", KeyRow::FullPointValue, "1e999", std::nullopt,
         range("1e999", "Full Point Value", "0.01", "1,000,000,000")},
        {"just over a billion", KeyRow::InitialMargin, "1,000,000,001", std::nullopt,
         range("1,000,000,001", "Initial Margin", "0.01", "1,000,000,000")},
        {"not a number", KeyRow::OptionsStrikeInterval, "nan", std::nullopt,
         range("nan", "Options Strike Interval", "0.000001", "1,000,000,000")},
        {"infinity", KeyRow::MaintenanceMargin, "inf", std::nullopt,
         range("inf", "Maintenance Margin", "0.01", "1,000,000,000")},
    };
    // The whole-number row: a strike count is a whole number of at most a thousand.
    const std::string strikes = "No. of strikes above/below";
    const KeyRow count = KeyRow::StrikesAboveBelow;
    // 1,000 is the top of the range and still accepted, 1001 is not, and 12.7 loses its fraction
    // without a message. 99999999999 does not fit a 32-bit int and must give the range message
    // rather than a wrapped count.
    cases.insert(cases.end(), {
        {"strikes: commas removed", count, "1,000", 1000, ""},
        {"strikes: fraction cut", count, "12.7", 12, ""},
        {"strikes: zero refused silently", count, "0", std::nullopt, ""},
        {"strikes: negative refused silently", count, "-3", std::nullopt, ""},
        {"strikes: more than listed", count, "1001", std::nullopt, range("1001", strikes, "1", "1,000")},
        {"strikes: beyond int", count, "99999999999", std::nullopt, range("99999999999", strikes, "1", "1,000")},
    });
    for (const auto& c : cases) {
        std::optional<double> value;
        std::string message;
        // The row table picks the parser, not the test case, just as the switch on info.edit does
        // in ApplyKeyEdit. A row whose edit kind changed would go to the other parser here as
        // well.
        if (KeyRowInfoOf(c.row).edit == KeyEdit::WholeNumber) {
            const auto parsed = ParseKeyWholeNumber(c.row, c.text);
            if (parsed.value) value = static_cast<double>(*parsed.value);
            message = parsed.message;
        } else {
            const auto parsed = ParseKeyNumber(c.row, c.text);
            value = parsed.value;
            message = parsed.message;
        }
        EXPECT_EQ(message, c.message) << c.name << ": input \"" << c.text << "\"";
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.name << ": input \"" << c.text << "\"";
        // The comparison allows only a few units in the last place of a double, so a parser that
        // narrowed 0.01 to float on the way would fail.
        if (c.value) EXPECT_DOUBLE_EQ(*value, *c.value) << c.name;
    }
}

// The cases in the table are reversible and are checked in both directions. In cents mode the tick
// is divided by 100 and the point value multiplied by 100, so the worth of a tick stays the same:
// 0.25 times 50 and 0.0025 times 5000 are both 12.5. Spread margins are multiplied by the leg
// ratio sum, so 500 shows as 1500 for a sum of 3.
TEST(KeyTabInput, ShownAndStoredValuesConvertBothWays) {
    struct Case {
        const char* name;
        KeyRow row;
        KeyShownScale scale;
        float stored;
        float shown;
    };
    const KeyShownScale plain{};
    const KeyShownScale cents{true, false, 1.0f};
    const KeyShownScale meats{false, true, 1.0f};
    // A sum of 3 is what ScaleOf would give a spread whose leg counts are 1 and 2.
    const KeyShownScale spread{false, false, 3.0f};
    const std::vector<Case> cases{
        {"cents tick shown in dollars", KeyRow::MinimumMove, cents, 0.25f, 0.0025f},
        {"cents point value shown in dollars", KeyRow::FullPointValue, cents, 50.0f, 5000.0f},
        {"plain tick unchanged", KeyRow::MinimumMove, plain, 0.25f, 0.25f},
        {"spread initial margin covers leg ratios", KeyRow::InitialMargin, spread, 500.0f, 1500.0f},
        {"spread maintenance margin covers leg ratios", KeyRow::MaintenanceMargin, spread, 400.0f, 1200.0f},
        {"cents margin unchanged", KeyRow::InitialMargin, cents, 500.0f, 500.0f},
        {"strike interval unchanged", KeyRow::OptionsStrikeInterval, cents, 10.0f, 10.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(KeyShownFromStored(c.row, c.stored, c.scale), c.shown) << c.name;
        EXPECT_FLOAT_EQ(KeyStoredFromShown(c.row, c.shown, c.scale), c.stored) << c.name;
    }
    // Typed values, as the user enters them in shown units.
    EXPECT_FLOAT_EQ(KeyStoredFromShown(KeyRow::MinimumMove, 0.005f, cents), 0.5f);
    // The leg ratio sum is divided out again: 3000 typed for a sum of 3 is stored as 1000.
    EXPECT_FLOAT_EQ(KeyStoredFromShown(KeyRow::InitialMargin, 3000.0f, spread), 1000.0f);
    // The chart already shows the meats contract size in hundredweight.
    EXPECT_FLOAT_EQ(KeyShownFromStored(KeyRow::ContractSize, 400.0f, meats), 400.0f);
    // The way back is not the mirror of the way out, which keeps this pair out of the table above:
    // 400 typed is multiplied by 100 before it is stored, although 400 read from the chart is
    // shown unchanged.
    EXPECT_FLOAT_EQ(KeyStoredFromShown(KeyRow::ContractSize, 400.0f, meats), 40000.0f);
}

// The second number of the text is the reciprocal of the tick as a whole number: 0.0025 gives 400,
// while 5 gives 0.2 and so 0. A tick of 0 is treated as 1 there, which avoids a division by zero.
// The decimals go by the tick itself: 6 for the cases below 1, with 0 among them, and 2 for 1 and
// 5.
TEST(KeyTabInput, TicSizeTextAndMoveDecimals) {
    struct Case {
        const char* name;
        float tick;
        std::string text;
        int decimals;
    };
    const std::vector<Case> cases{
        {"quarter", 0.25f, "1 / 4", 6},
        {"five", 5.0f, "1 / 0", 2},
        {"zero counts as one", 0.0f, "1 / 1", 6},
        {"grain in dollars", 0.0025f, "1 / 400", 6},
        {"one", 1.0f, "1 / 1", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyTicSizeText(c.tick), c.text) << c.name << ": tick " << c.tick;
        EXPECT_EQ(KeyMoveDecimals(c.tick), c.decimals) << c.name << ": tick " << c.tick;
    }
}

// The argument of KeyRowCount tells whether the chart is a spread. KeySheetOf builds its rows from
// these counts and this table, so a change to either changes which cells appear and which can be
// edited.
TEST(KeyTabInput, RowTableLabelsEditsAndCounts) {
    EXPECT_EQ(KeyRowCount(false), 21);
    EXPECT_EQ(KeyRowCount(true), 16);
    struct Case {
        KeyRow row;
        std::string label;
        KeyEdit edit;
    };
    const std::vector<Case> cases{
        {KeyRow::Symbol, "Symbol:", KeyEdit::ReadOnly},
        {KeyRow::TicSize, "Tic Size:", KeyEdit::ReadOnly},
        {KeyRow::DaysToOptionsExpiration, "Days to Options Expiration:", KeyEdit::ReadOnly},
        {KeyRow::Group, "Group:", KeyEdit::Text},
        {KeyRow::ContractSize, "Contract Size:", KeyEdit::Number},
        {KeyRow::FirstNoticeDay, "FND: First Notice Day:", KeyEdit::Date},
        {KeyRow::MarketClose, "Market Close:", KeyEdit::Time},
        {KeyRow::StrikesAboveBelow, "No. of strikes above/below:", KeyEdit::WholeNumber},
    };
    for (const auto& c : cases) {
        const auto& info = KeyRowInfoOf(c.row);
        EXPECT_EQ(static_cast<int>(info.row), static_cast<int>(c.row)) << c.label;
        EXPECT_EQ(info.label, c.label);
        EXPECT_EQ(static_cast<int>(info.edit), static_cast<int>(c.edit)) << c.label;
    }
    // Row numbers must run from 1 to 21 without a gap, because KeySheetOf casts its loop counter
    // to KeyRow and finds a row's cell at the row number less one.
    for (int r = 1; r <= 21; ++r)
        EXPECT_EQ(static_cast<int>(KeyRowInfoOf(static_cast<KeyRow>(r)).row), r) << "row " << r;
}

}  // namespace
}  // namespace orva::panel
