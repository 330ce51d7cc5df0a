/*
 * Checks the date rules with fixed days of March 2024, in tables whose rows carry a name that is
 * printed on failure. The cases follow one contract through the flow: the proposed day, the offer
 * to add data, the classification of an entered date and the message for a refusal. The expected
 * weekdays rest on 7 March 2024 being a Thursday.
 */
#include "panel/AddDataRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orva::panel {
namespace {

using marketdata::VDate;

VDate D(int y, int m, int d) { return VDate::FromYmd(y, m, d); }

// An unset date gets a word of its own instead of being formatted, so failure messages stay
// readable for contracts without a last trading day.
std::string Text(const VDate& date) { return date.IsUnset() ? "unset" : date.Format(0); }

TEST(AddDataRules, ProposedDateSkipsTheWeekend) {
    struct Case {
        const char* name;
        VDate lastBar;
        VDate proposed;
    };
    // 2024-03-07 is a Thursday.
    const std::vector<Case> cases{
        {"Thursday proposes Friday", D(2024, 3, 7), D(2024, 3, 8)},
        {"Friday proposes Monday", D(2024, 3, 8), D(2024, 3, 11)},
        {"Monday proposes Tuesday", D(2024, 3, 11), D(2024, 3, 12)},
        {"month end carries", D(2024, 2, 29), D(2024, 3, 1)},
    };
    // The dates are compared as text so that a mismatch prints two readable days.
    for (const auto& c : cases)
        EXPECT_EQ(Text(ProposedAddDate(c.lastBar)), Text(c.proposed)) << c.name << ": last bar " << Text(c.lastBar);
}

// The limit is inclusive: a last trading day equal to the last record still allows adding, one
// before it does not, and an unset one never does.
TEST(AddDataRules, AddDataOfferedOnlyUpToTheLastTradingDay) {
    struct Case {
        const char* name;
        VDate lastTradingDay;
        VDate lastRecord;
        bool offered;
    };
    const std::vector<Case> cases{
        {"trading day ahead", D(2024, 12, 13), D(2024, 3, 8), true},
        {"trading day is the last record", D(2024, 3, 8), D(2024, 3, 8), true},
        {"trading day behind the last bar", D(2024, 3, 1), D(2024, 3, 8), false},
        {"no trading day", VDate(VDate::kUnset), D(2024, 3, 8), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CanAddData(c.lastTradingDay, c.lastRecord), c.offered)
            << c.name << ": trading day " << Text(c.lastTradingDay) << ", last record " << Text(c.lastRecord);
}

// Several rules can fit one date, so these cases also fix their order. Sunday the 10th lies before
// the proposed Monday but has to be a weekend, not an insert.
TEST(AddDataRules, EnteredDateDecidesInsertAppendOrMessage) {
    const VDate proposed = D(2024, 3, 11);  // a Monday
    // A Thursday, so the day after it is a weekday and reaches the expiry rule instead of being
    // caught as a weekend.
    const VDate expiry = D(2024, 3, 14);
    struct Case {
        const char* name;
        VDate entered;
        VDate lastTradingDay;
        AddDataStep step;
    };
    const std::vector<Case> cases{
        {"the proposed day appends", proposed, expiry, AddDataStep::Append},
        {"a later weekday appends, days skipped", D(2024, 3, 13), expiry, AddDataStep::Append},
        {"the last trading day itself appends", expiry, expiry, AddDataStep::Append},
        {"an earlier weekday inserts", D(2024, 3, 6), expiry, AddDataStep::Insert},
        {"an earlier Sunday is a weekend", D(2024, 3, 10), expiry, AddDataStep::Weekend},
        {"a later Saturday is a weekend", D(2024, 3, 16), D(2024, 12, 1), AddDataStep::Weekend},
        {"past the expiry", D(2024, 3, 15), expiry, AddDataStep::PastExpiry},
        {"no trading day at all", proposed, VDate(VDate::kUnset), AddDataStep::NoLastTradingDay},
    };
    // The steps are cast to int because a scoped enumeration has no stream output, and the number
    // is easier to read in a failure.
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<int>(AddDataStepFor(c.entered, proposed, c.lastTradingDay)), static_cast<int>(c.step))
            << c.name << ": entered " << Text(c.entered) << ", proposed " << Text(proposed) << ", last trading day "
            << Text(c.lastTradingDay);
}

TEST(AddDataRules, MessagesOfTheRefusedDates) {
    struct Case {
        AddDataStep step;
        // Strings rather than character pointers, so that the expectations below compare the
        // contents and not the addresses.
        std::string caption;
        std::string text;
    };
    // Append stands for the steps that show no message: both of its texts must be empty, not null.
    const std::vector<Case> cases{
        {AddDataStep::NoLastTradingDay, "Last Trading Day Missing",
         "Can't add Data, because there is\nno date for the last trading day"},
        {AddDataStep::Weekend, "Invalid Date",
         "You have Entered in a date that is on a weekend.\nChange the date and try again."},
        {AddDataStep::PastExpiry, "Invalid Date",
         "You have Entered in a date that is past the contract's expiration date.\nChange the date and try again."},
        {AddDataStep::Append, "", ""},
    };
    for (const auto& c : cases) {
        auto m = AddDataMessageFor(c.step);
        EXPECT_EQ(m.caption, c.caption) << "step " << static_cast<int>(c.step);
        EXPECT_EQ(m.text, c.text) << "step " << static_cast<int>(c.step);
    }
}

}  // namespace
}  // namespace orva::panel
