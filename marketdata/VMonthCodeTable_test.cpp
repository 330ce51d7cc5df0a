/*
 * Checks the month code table in both directions for all twelve months, then the blank and 0
 * results for input it does not know, and finally the reading of contract codes. The lookups share
 * the one table instance, which they cannot change, so the tests do not depend on their order.
 */
#include "marketdata/VMonthCodeTable.h"

#include <gtest/gtest.h>

namespace orva::marketdata {
namespace {

const VMonthCodeTable& T() { return VMonthCodeTable::Instance(); }

TEST(VMonthCodeTable, EveryMonthRoundTrips) {
    // Written out again here, so a swapped or mistyped row in the table does not go unnoticed.
    const char letters[] = "FGHJKMNQUVXZ";
    const char* abbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 1; m <= 12; ++m) {
        const char letter = letters[m - 1];
        EXPECT_EQ(T().GetMonthLetterFromNumber(m), letter) << m;
        EXPECT_EQ(T().GetMonthNumber(letter), m) << letter;
        EXPECT_EQ(T().GetMonthLetter(abbreviations[m - 1]), letter) << abbreviations[m - 1];
        // The letter is made a string first; adding a char to the literal "2012" would only move
        // the pointer.
        EXPECT_EQ(MakeContractCode(2012, m), "2012" + std::string(1, letter));
    }
}

TEST(VMonthCodeTable, InvalidInputs) {
    const struct {
        const char* name;
        char got;
    } letterCases[] = {
        {"month 0", T().GetMonthLetterFromNumber(0)},
        {"month 13", T().GetMonthLetterFromNumber(13)},
        {"capitals MAY", T().GetMonthLetter("MAY")},
        {"May with a blank", T().GetMonthLetter("May ")},
        {"empty abbreviation", T().GetMonthLetter("")},
    };
    for (const auto& c : letterCases) EXPECT_EQ(c.got, ' ') << c.name;
    // 'I' falls in the gap between 'H' and 'J'; the lower-case letters below confirm that case
    // counts.
    EXPECT_EQ(T().GetMonthNumber('I'), 0);
    EXPECT_EQ(T().GetMonthNumber('z'), 0);
    EXPECT_EQ(T().GetMonthNumber('f'), 0);
}

TEST(VMonthCodeTable, ContractCodes) {
    // Only the last character decides: "Z" works without a year, while "$HLD" has an 'H' inside
    // but ends in 'D' and has no month.
    const struct {
        const char* code;
        char letter;
        int month;
    } cases[] = {{"2012Z", 'Z', 12}, {"2012", ' ', 0}, {"", ' ', 0}, {"2012z", ' ', 0},
                 {"2013F", 'F', 1},  {"Z", 'Z', 12},   {"$HLD", ' ', 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(T().GetContractMonthLetter(c.code), c.letter) << c.code;
        EXPECT_EQ(T().GetContractMonthNumber(c.code), c.month) << c.code;
    }
    EXPECT_EQ(MakeContractCode(2012, 13), "2012 ");
}

}  // namespace
}  // namespace orva::marketdata
