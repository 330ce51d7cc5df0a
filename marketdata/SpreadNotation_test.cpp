/*
 * Checks the spread notation in both directions: texts are parsed into legs and months, bad texts
 * are refused with exact messages, and a parsed spread is carried through a ContractKey and back.
 * The fixture tests share one small table of symbol codes, because parsing turns codes into ids
 * through the installed directory. The plain tests at the end work on values alone and need no
 * table. Parsed results are compared as one line of text, so a failure shows every field at once.
 */
#include "marketdata/SpreadNotation.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "marketdata/ContractKey.h"
#include "marketdata/TestSymbolCodes.h"

namespace orva::marketdata {
namespace {

constexpr int kCorn = 113, kWheat = 313, kAussie = 1003, kEuro = 1140;

class SpreadNotationTest : public ::testing::Test {
protected:
    // "+EC" stands beside "EC" so that a plus sign after the count is proved to belong to the
    // code: "=3+EC2013F" must give count 3 and id 7, not id 1140.
    test::TestSymbolCodes codes{{{"C", kCorn}, {"W", kWheat}, {"AD", kAussie}, {"EC", kEuro},
                                 {"+EC", 7}}};
};

// Writes each leg as id and count, then the two months as year/month, so "=2AD2012U:1EC2012U"
// reads "1003,2,1140,1 2012/9,2012/9".
std::string Describe(const ParsedSpread& p) {
    return std::to_string(p.legs.symbolId1) + "," + std::to_string(p.legs.count1) + "," +
           std::to_string(p.legs.symbolId2) + "," + std::to_string(p.legs.count2) + " " +
           std::to_string(p.months.leg1.year) + "/" + std::to_string(p.months.leg1.month) + "," +
           std::to_string(p.months.leg2.year) + "/" + std::to_string(p.months.leg2.month);
}

TEST_F(SpreadNotationTest, ParsesTheNotation) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"=1C2012H:1C2012N", "113,1,113,1 2012/3,2012/7"},
        {"=2AD2012U:1EC2012U", "1003,2,1140,1 2012/9,2012/9"},
        {"=1C2024Z:2W2025H", "113,1,313,2 2024/12,2025/3"},
        {"=3+EC2013F:12W2013Z", "7,3,313,12 2013/1,2013/12"},
        // A letter that is no month letter gives month 0 without an error.
        {"=1C2012I:1C2012N", "113,1,113,1 2012/0,2012/7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(SpreadParsedFromSymbol(c.text)), c.expected) << c.text;
    const SpreadLegs legs = SpreadLegsFromSymbol("=2AD2012U:1EC2012U");
    EXPECT_EQ(legs.count1, 2);
    EXPECT_EQ(legs.symbolId2, kEuro);
    EXPECT_EQ(SpreadMonthsFromSymbol("=1C2012H:1C2012N").leg2, (YearMonth{2012, 7}));
}

TEST_F(SpreadNotationTest, RefusesBadTexts) {
    struct Case {
        const char* text;
        const char* message;
    };
    // "C12H" has four characters where a leg needs six. Without a ":" the second leg text is
    // empty, so that message ends in "and ". The lower-case "c" is unknown because codes match
    // case-sensitively.
    const Case cases[] = {
        {"C2012H", "SpreadParsedFromSymbol given an invalid symbol: 'C2012H'"},
        {"", "SpreadParsedFromSymbol given an invalid symbol: ''"},
        {"=1C12H:1C12N", "SpreadParsedFromSymbol failed to parse symbol strings C12H and C12N"},
        {"=1C2012H", "SpreadParsedFromSymbol failed to parse symbol strings C2012H and "},
        {"=1XX2012H:1C2012N", "SpreadParsedFromSymbol failed to find commodities for XX and C"},
        {"=1C2012H:1c2012N", "SpreadParsedFromSymbol failed to find commodities for C and c"},
    };
    for (const Case& c : cases) {
        try {
            SpreadParsedFromSymbol(c.text);
            // ADD_FAILURE records the failure without throwing, so the handler below does not see
            // it and the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(SpreadNotationTest, KeyRoundTrip) {
    const ParsedSpread parsed = SpreadParsedFromSymbol("=2AD2012U:1EC2013H");
    // The key takes each count before its symbol id, the reverse of the member order in
    // SpreadLegs; both are integers, so a mix-up would still compile.
    const ContractKey key(parsed.legs.count1, parsed.legs.symbolId1,
                          FormatYearMonthCode(parsed.months.leg1), parsed.legs.count2,
                          parsed.legs.symbolId2, FormatYearMonthCode(parsed.months.leg2));
    EXPECT_EQ(key.GetContractCode(), "2012U");
    EXPECT_EQ(key.GetSecondContractCode(), "2013H");
    EXPECT_EQ(Describe(SpreadParsedFromSymbol(key)), Describe(parsed));

    try {
        SpreadParsedFromSymbol(ContractKey(kCorn, "2012H"));
        ADD_FAILURE() << "a single contract was taken as a spread";
    } catch (const std::runtime_error& e) {
        // rfind with position 0 can match only at the start, which makes this a prefix test; the
        // quoted key text that follows is left open.
        EXPECT_EQ(std::string(e.what()).rfind("SpreadParsedFromSymbol given an invalid symbol: '", 0), 0u);
    }
}

TEST(SpreadNotation, FormatYearMonthCode) {
    EXPECT_EQ(FormatYearMonthCode({2012, 3}), "2012H");
    EXPECT_EQ(FormatYearMonthCode({1999, 12}), "1999Z");
    EXPECT_EQ(FormatYearMonthCode({2012, 0}), "2012 ");
    EXPECT_EQ(FormatYearMonthCode({2012, 13}), "2012 ");
}

TEST(SpreadNotation, OrderingsAndEqualities) {
    const SpreadLegs ab{1, 1, 2, 2};
    const SpreadLegs ba{2, 2, 1, 1};
    // The counts are exchanged but the ids are not: one of symbol 1 against two of symbol 2 became
    // two against one, which is another spread.
    const SpreadLegs crossed{1, 2, 2, 1};
    EXPECT_TRUE(ab == ba);
    EXPECT_FALSE(ab == crossed);
    // Legs that compare equal are still ordered, so a std::map keyed by SpreadLegs holds ab and ba
    // as two entries.
    EXPECT_TRUE(ab < ba);
    EXPECT_FALSE(ba < ab);
    EXPECT_TRUE((SpreadLegs{1, 1, 2, 2} < SpreadLegs{1, 2, 0, 0}));
    EXPECT_TRUE((SpreadLegs{1, 9, 2, 2} < SpreadLegs{2, 1, 0, 0}));

    const SpreadMonths hn{{2012, 3}, {2012, 7}};
    const SpreadMonths nh{{2012, 7}, {2012, 3}};
    EXPECT_TRUE(hn.SameMonths(nh));
    EXPECT_FALSE(hn == nh);
    EXPECT_TRUE(hn < nh);
    // Leg 1 decides alone: December 2011 comes before March 2012 although leg 2 is later here.
    EXPECT_TRUE((SpreadMonths{{2011, 12}, {2013, 1}} < hn));
    EXPECT_TRUE((YearMonth{2012, 3} < YearMonth{2012, 4}));
    EXPECT_FALSE((YearMonth{2013, 1} < YearMonth{2012, 12}));
}

}  // namespace
}  // namespace orva::marketdata
