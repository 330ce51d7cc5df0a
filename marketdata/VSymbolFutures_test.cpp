/*
 * Pins down the behaviour of VSymbolFutures as exact input and output pairs, and the contract
 * texts that ContractKey builds from such symbols. Most tests fill a SymbolTerms, build a symbol
 * on a FakeDirectory or on null, and loop over a table of cases. The directory is shared state:
 * its hedging flag, together with the symbol's group and id, decides whether prices are held in
 * cents but shown in dollars, and its symbol list lets a key turn ids into codes and names. Price
 * tests also depend on the price style, which is set after the symbol has been made unwritable.
 */
#include "marketdata/VSymbolFutures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "marketdata/ContractKey.h"
#include "marketdata/TestSymbols.h"
#include "testsupport/TestData.h"

namespace orva::marketdata {
namespace {

using testing::FakeDirectory;

// Leaves the group, option terms and market times at their SymbolTerms defaults, so a test sets
// just what it is about. The id 100 is a neutral one: in the grain cases below it gets no
// treatment of its own.
SymbolTerms Terms(const std::string& code, const std::string& name, float tick) {
    SymbolTerms s;
    s.code = code;
    s.name = name;
    s.tickSize = tick;
    s.id = 100;
    return s;
}

// A symbol with the given tick, fraction unit and price style.
struct PriceSymbol {
    PriceSymbol(double tick, double unit, int style, int decimals = 2) : symbol(&directory, Terms("X", "X", float(tick))) {
        symbol.SetFractionUnit(float(unit));
        priceStyle = style;
        decimalsWanted = decimals;
        SetStyle();
    }
    void SetStyle() {
        // The style setter also writes the ".sym" file; without a writable folder that is refused.
        symbol.SetWritable(false);
        symbol.SetPriceStyle(priceStyle);
    }
    // Must stay declared before symbol, which is built with its address. Members are destroyed in
    // reverse order, so the directory also outlives the symbol.
    FakeDirectory directory;
    VSymbolFutures symbol;
    int priceStyle;
    int decimalsWanted;
};

TEST(VSymbolFutures, MarketTimes) {
    VSymbolFutures s(nullptr, "", 1);
    int h = 9, m = 9, sec = 9;
    EXPECT_EQ(s.GetMarketOpen(h, m, sec), -1);
    // An unset time is -1 second, and the parts are what truncating division makes of it: -1 /
    // 3600 = 0 hours, 0 minutes, and a remainder of -1 second. A caller has to test the return
    // value, as hour and minute look like midnight.
    EXPECT_EQ(h, 0);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(sec, -1);
    EXPECT_FALSE(s.SetMarketOpen(24, 0, 0));
    // A refused time must not mark the symbol as changed; the accepted one below does.
    EXPECT_FALSE(s.IsChanged());
    // 86399 is 23 * 3600 + 59 * 60 + 59, the last second of a day and so the highest value in
    // range.
    EXPECT_TRUE(s.SetMarketOpenSeconds(86399));
    EXPECT_TRUE(s.IsChanged());
    EXPECT_EQ(s.GetMarketOpen(h, m, sec), 86399);
    EXPECT_EQ(h * 10000 + m * 100 + sec, 235959);
    EXPECT_FALSE(s.SetMarketCloseSeconds(-1));
    EXPECT_FALSE(s.SetMarketClose(2147483647, 2147483647, 0));  // no overflow
    EXPECT_TRUE(s.SetMarketClose(13, 15, 0));
    // 13 * 3600 + 15 * 60 = 47700; the two refused calls before it left nothing behind.
    EXPECT_EQ(s.GetMarketClose(h, m, sec), 47700);
}

TEST(VSymbolFutures, NumericSettersIgnoreBadValues) {
    VSymbolFutures s(nullptr, Terms("ZW", "Wheat", 0.25f));
    s.SetTickSize(0);
    // NaN compares false with everything, so a plain "tick <= 0" test would let it through.
    s.SetTickSize(NAN);
    s.SetTickSize(INFINITY);
    s.SetContractSize(-5);
    s.SetContractSize(5000);
    // Repeated after a good value to show that a refused size keeps the previous one instead of
    // resetting it.
    s.SetContractSize(-5);
    EXPECT_EQ(s.GetTickSize(), 0.25f);
    EXPECT_EQ(s.GetContractSize(), 5000.0f);
    s.SetFamilyNumber(0);
    EXPECT_EQ(s.GetFamilyNumber(), 0);
    s.SetFamilyNumber(3);
    EXPECT_EQ(s.GetFamilyNumber(), 3);
}

TEST(VSymbolFutures, DownloadedTermsDefaults) {
    SymbolTerms terms = Terms("ZC", "Corn", 0.25f);
    VSymbolFutures s(nullptr, terms);
    // These three values stand in when the terms carry no option data; the second symbol below
    // shows that given values win.
    EXPECT_EQ(s.GetOptionsMinMove(), 0.5f);
    EXPECT_EQ(s.GetOptionsStrikeInterval(), 12.5f);
    EXPECT_EQ(s.GetStrikesAboveBelow(), 6);
    EXPECT_TRUE(s.IsChanged());
    // The fraction unit starts out equal to the tick size until SetFractionUnit changes it.
    EXPECT_EQ(s.GetFractionUnit(), 0.25f);
    terms.optionsMinMove = 0.125f;
    terms.optionsStrikeInterval = 10;
    terms.strikesAboveBelow = 8;
    terms.marketOpen = 999999;  // stored unchanged
    VSymbolFutures t(nullptr, terms);
    EXPECT_EQ(t.GetOptionsMinMove(), 0.125f);
    EXPECT_EQ(t.GetOptionsStrikeInterval(), 10.0f);
    EXPECT_EQ(t.GetStrikesAboveBelow(), 8);
    int h, m, sec;
    // The constructor does not apply the range check of the setters, which refuse hour 24. Only
    // the returned seconds are compared here, not the split parts.
    EXPECT_EQ(t.GetMarketOpen(h, m, sec), 999999);
}

TEST(VSymbolFutures, TextsAndDisplayNames) {
    VSymbolFutures s(nullptr, Terms("ZW", "Wheat", 0.25f));
    EXPECT_EQ(s.GetDisplayName(0), "ZW - Wheat");
    EXPECT_EQ(s.GetDisplayName(1), "Wheat");
    EXPECT_EQ(s.GetDisplayName(2), "ZW");
    s.SetName("S&P");
    s.SetCode("E&S");
    // The Text getters double each ampersand, while GetName returns the name as it was set.
    EXPECT_EQ(s.GetNameText(), "S&&P");
    EXPECT_EQ(s.GetCodeText(), "E&&S");
    EXPECT_EQ(s.GetName(), "S&P");
}

TEST(VSymbolFutures, UnitAbbreviations) {
    FakeDirectory directory;
    const struct {
        const char* units;
        const char* group;
        bool hedging;
        const char* abbreviation;
    } cases[] = {
        {"Bushels", "", false, "bu"},          {"mmBtu", "", false, "mmBtu"},
        {"Gallons", "", false, "Gal"},         {"Barrels", "", false, "bbl"},
        {"cwt", "", false, "cwt"},             {"lbs", "MEATS", true, "cwt"},
        {"lbs", "MEATS", false, "lbs"},        {"lbs", "GRAINS", true, "lbs"},
        {"tonnes", "", false, "MT"},           {"Tons", "", false, "T"},
        {"Troy Oz", "", false, "oz t"},        {"100 Board Feet", "", false, "100 BF"},
        {"US Dollars", "", false, "Dollars"},  {"Pounds Sterling", "", false, "Pounds"},
        {"Contracts", "", false, "Contracts"},
    };
    for (const auto& c : cases) {
        directory.hedging = c.hedging;
        // A new symbol for each case, because the last abbreviation is remembered and would
        // otherwise leak into the next row.
        VSymbolFutures s(&directory, Terms("X", "X", 0.25f));
        s.SetUnits(c.units);
        // The group is set after the units, so the abbreviation has to take account of a group
        // that arrives later.
        s.SetGroup(c.group);
        EXPECT_EQ(s.GetUnitAbbrev(), c.abbreviation) << c.units << " " << c.group << " " << c.hedging;
        s.SetUnits("");
        EXPECT_EQ(s.GetUnitAbbrev(), c.abbreviation) << "empty units keep the last abbreviation";
    }
}

TEST(VSymbolFutures, CentsModeAndContractSize) {
    FakeDirectory directory;
    VSymbolFutures meat(&directory, Terms("LE", "Cattle", 0.025f));
    meat.SetGroup("MEATS");
    meat.SetContractSize(40000);
    EXPECT_EQ(meat.GetContractSize(), 40000.0f);
    directory.hedging = true;
    // The size is scaled when read, not when stored: hedging was switched on after
    // SetContractSize, and 40000 / 100 gives 400.
    EXPECT_EQ(meat.GetContractSize(), 400.0f);
    EXPECT_FALSE(meat.IsGrain());

    const struct {
        const char* group;
        int id;
        bool hedging;
        bool grain;
    } cases[] = {{"GRAINS", 100, true, true},  {"GRAINS", 100, false, false}, {"GRAINS", 271877, true, false},
                 {"MEATS", 121925, true, true}, {"MEATS", 121925, false, false}};
    for (const auto& c : cases) {
        directory.hedging = c.hedging;
        SymbolTerms terms = Terms("X", "X", 0.25f);
        terms.group = c.group;
        terms.id = c.id;
        EXPECT_EQ(VSymbolFutures(&directory, terms).IsGrain(), c.grain) << c.group << " " << c.id;
    }
}

TEST(VSymbolFutures, ParsePrice) {
    orva::test::CommaLocaleGuard comma;
    // With a unit of 1/32 the digits after the separator count 32nds: "110-16" is 110 + 16/32 =
    // 110.5 and "110-8.5" is 110 + 8.5/32 = 110.265625. A leading minus is a sign, not a
    // separator, and covers the fraction too: "-110-16" is -110.5.
    PriceSymbol p(1.0 / 32, 1.0 / 32, 1);
    const struct {
        const char* text;
        double value;
    } cases[] = {{"110-16", 110.5}, {"110'16", 110.5}, {"110~16", 110.5}, {"-110-16", -110.5},
                 {"", 0},           {"abc", 0},        {"  5.25", 5.25},  {"110", 110},
                 {"110-", 110},     {"110-8.5", 110.265625}, {"1e2", 100}, {"+3", 3}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(p.symbol.ParsePrice(c.text), c.value) << c.text;
}

TEST(VSymbolFutures, FormatPriceStyles) {
    orva::test::CommaLocaleGuard comma;
    // The fraction is counted in units, not ticks: 0.0703125 * 32 = 2.25, hence "02.25/32" for a
    // 1/128 tick. For -0.5 the whole part is 0, so the sign has to be written separately. The
    // abbreviated rests do not follow nearest-quarter rounding, which would already turn 0.65 into
    // 0.75; the switch lies between 0.65 and 0.68.
    const struct {
        const char* name;
        double tick, unit;
        int style;
        double value;
        const char* text;
    } cases[] = {
        {"decimal", 0.01, 0.01, 0, 1234.5, "1234.50"},
        {"decimal negative", 0.01, 0.01, 0, -0.125, "-0.12"},
        {"fractional quarters", 0.25, 0.25, 1, 350.75, "350-3/4"},
        {"fractional 32nds", 1.0 / 32, 1.0 / 32, 1, 110.0625, "110-02/32"},
        {"fractional 128ths", 1.0 / 128, 1.0 / 32, 1, 110.0703125, "110-02.25/32"},
        {"fractional negative", 1.0 / 32, 1.0 / 32, 1, -0.5, "-0-16/32"},
        {"abbreviated quarters", 0.25, 0.25, 2, 350.75, "350-3"},
        {"abbreviated 32nds", 1.0 / 32, 1.0 / 32, 2, 110.0625, "110-02"},
        {"abbreviated 128ths", 1.0 / 128, 1.0 / 32, 2, 110.515625, "110-16.50"},
        {"abbreviated rest 0.65 is a half", 1.0 / 128, 1.0 / 32, 2, 110 + 2.65 / 32, "110-02.50"},
        {"abbreviated rest 0.68 is three quarters", 1.0 / 128, 1.0 / 32, 2, 110 + 2.68 / 32, "110-02.75"},
        {"abbreviated rest 0.9 rounds up", 1.0 / 128, 1.0 / 32, 2, 110 + 2.9 / 32, "110-03.00"},
    };
    for (const auto& c : cases) {
        PriceSymbol p(c.tick, c.unit, c.style);
        EXPECT_EQ(p.symbol.FormatPrice(c.value), c.text) << c.name;
    }
}

TEST(VSymbolFutures, CentsModePrices) {
    orva::test::CommaLocaleGuard comma;
    PriceSymbol p(0.25, 0.25, 0);
    p.directory.hedging = true;
    p.symbol.SetGroup("GRAINS");
    // Stops the test here if cents mode is off, since the expectations below all rest on it.
    ASSERT_TRUE(p.symbol.IsGrain());
    EXPECT_DOUBLE_EQ(p.symbol.ParsePrice("5.25"), 525);
    // A 0.25 tick needs two decimals in cents, and dollars add two more, giving four.
    EXPECT_EQ(p.symbol.FormatPrice(525), "5.2500");
    EXPECT_DOUBLE_EQ(p.symbol.ParseOptionPrice("0.125"), 12.5);
    EXPECT_EQ(p.symbol.FormatOptionPrice(12.5), "0.125");  // options move 0.5: 1 decimal + 2
}

// In cents mode a grain's prices read as dollars in decimals, two places
// finer than its cents form, whatever the style: the fractional forms of the
// cents would turn every corn price into a quarter of a dollar ("3-3/4").
TEST(VSymbolFutures, CentsModePricesAreDollarsInDecimalsInEveryStyle) {
    orva::test::CommaLocaleGuard comma;
    struct Case {
        const char* name;
        int style;
        double cents;
        const char* text;
        double readBack;  // what the text shown reads as
    };
    // Texts are cents / 100: 374.25 becomes "3.7425". A value that shows as zero must lose its
    // minus sign, whether it is -0.0 or a tiny negative that rounds away, and in that last row the
    // text reads back as 0 rather than the original value.
    const Case cases[] = {
        {"decimal: 374 cents", 0, 374.0, "3.7400", 374.0},
        {"fractional: 374 cents", 1, 374.0, "3.7400", 374.0},
        {"fractional: a quarter cent", 1, 374.25, "3.7425", 374.25},
        {"fractional: three quarters", 1, 378.75, "3.7875", 378.75},
        {"abbreviated: a half cent", 2, 374.5, "3.7450", 374.5},
        {"fractional: a change of minus a quarter", 1, -0.25, "-0.0025", -0.25},
        {"fractional: a change of -0", 1, -0.0, "0.0000", 0.0},
        {"decimal: a change of -0", 0, -0.0, "0.0000", 0.0},
        {"decimal: a change below the last place", 0, -0.00001, "0.0000", 0.0},
    };
    for (const Case& c : cases) {
        PriceSymbol p(0.25, 0.25, c.style);
        p.directory.hedging = true;
        p.symbol.SetGroup("GRAINS");
        EXPECT_EQ(p.symbol.FormatPrice(c.cents), c.text) << c.name << ": " << c.cents << " cents";
        // What is shown reads back as the price.
        EXPECT_DOUBLE_EQ(p.symbol.ParsePrice(p.symbol.FormatPrice(c.cents)), c.readBack) << c.name;
    }
    // Option premiums of a fractional grain: dollars too (4 1/8 cents).
    SymbolTerms terms = Terms("X", "X", 0.25f);
    // An option step of 0.125 needs three decimals in cents, so premiums show five in dollars:
    // 4.125 becomes "0.04125".
    terms.optionsMinMove = 0.125f;
    terms.group = "GRAINS";
    FakeDirectory directory;
    directory.hedging = true;
    VSymbolFutures s(&directory, terms);
    s.SetWritable(false);
    for (int style : {1, 2}) {
        s.SetPriceStyle(style);
        EXPECT_EQ(s.FormatOptionPrice(4.125), "0.04125") << "style " << style;
        EXPECT_DOUBLE_EQ(s.ParseOptionPrice(s.FormatOptionPrice(4.125)), 4.125) << "style " << style;
    }
}

TEST(VSymbolFutures, FormatOptionPrice) {
    orva::test::CommaLocaleGuard comma;
    SymbolTerms terms = Terms("X", "X", 0.25f);
    terms.optionsMinMove = 0.125f;
    FakeDirectory directory;
    VSymbolFutures s(&directory, terms);
    s.SetWritable(false);
    const struct {
        int style;
        double value;
        const char* text;
    } cases[] = {
        {1, 0.3125, "0-2/8"},    // 2.5 steps: halves go to the even step
        {1, 0.4375, "0-4/8"},    // 3.5 steps
        {1, 0.95, "1-0/8"},      // 7.6 steps round into the next whole
        {1, -0.3125, "-0-2/8"},
        {2, 0.3125, "0-02.50"},
        {0, 0.3125, "0.312"},
    };
    // One symbol serves all rows, so a style change has to affect the very next format call.
    for (const auto& c : cases) {
        s.SetPriceStyle(c.style);
        EXPECT_EQ(s.FormatOptionPrice(c.value), c.text) << c.style << " " << c.value;
    }
    // The loop ended in the decimal style, yet the dash form is still understood: 1 + 3 * 0.125 =
    // 1.375.
    EXPECT_DOUBLE_EQ(s.ParseOptionPrice("1-3"), 1.375);
    // Fine option steps: 1/64 keeps two digits of steps.
    terms.optionsMinMove = 1.0f / 64;
    terms.id = 152125;
    VSymbolFutures fine(&directory, terms);
    fine.SetWritable(false);
    fine.SetPriceStyle(1);
    // 0.25 / (1/64) = 16 steps.
    EXPECT_EQ(fine.FormatOptionPrice(0.25), "0-16/64");
}

TEST(VSymbolFutures, RoundToTick) {
    // At 1/32, 0.0153 is 0.4896 of a tick and goes down, but 0.0156 is 0.4992 and already goes up,
    // so the switch lies just under the half. Negative values are not mirrored: -100.0156 goes up
    // to -100. A 0.25 tick leaves 100.3 as it is.
    const struct {
        double tick;
        double value;
        double rounded;
    } cases[] = {
        {0.25, 100.3, 100.3},  {1.0 / 32, 100.0153, 100.0}, {1.0 / 32, 100.0156, 100.03125},
        {1.0 / 32, -100.0156, -100.0}, {0.01, 5.004, 5.0}, {0.01, 5.005, 5.01},
    };
    for (const auto& c : cases) {
        VSymbolFutures s(nullptr, Terms("X", "X", float(c.tick)));
        // The tolerance is tighter than the error of a float tick: 0.01f is off by about 2e-10,
        // which over 501 steps grows to about 1e-7. Multiplying steps by the stored float would
        // therefore fail the 0.01 rows.
        EXPECT_NEAR(s.RoundToTick(c.value), c.rounded, 1e-9) << c.tick << " " << c.value;
    }
    VSymbolFutures noTick(nullptr, "", 1);  // tick 0 must not divide
    EXPECT_EQ(noTick.RoundToTick(1.2345), 1.2345);
}

TEST(VSymbolFutures, RelatedSymbolId) {
    EXPECT_EQ(VSymbolFutures(nullptr, "", 140226).GetRelatedSymbolId(), 1140);
    EXPECT_EQ(VSymbolFutures(nullptr, "", 500036).GetRelatedSymbolId(), 202225);
    // An id without a related symbol comes back unchanged.
    EXPECT_EQ(VSymbolFutures(nullptr, "", 100325).GetRelatedSymbolId(), 100325);
}

TEST(ContractKey, TextsThroughTheSymbolDirectory) {
    FakeDirectory directory;
    VSymbolFutures cl(&directory, Terms("CL", "Crude & Oil", 0.01f));
    // The code is UTF-8; the wide texts below must hold the single character U+00E9 in its place.
    VSymbolFutures ng(&directory, Terms("N\xc3\xa9", "Gas", 0.001f));
    directory.symbols = {{1, &cl}, {2, &ng}};
    // Keys hold ids rather than symbols, so the directory has to be installed before a text is
    // built.
    testing::ScopedDirectory scoped(&directory);
    EXPECT_EQ(ContractKey(1, "2012Z").BuildTextA(), "CL2012Z");
    EXPECT_EQ(ContractKey(1, "2012Z").GetSymbolText(), "Crude && Oil2012Z");
    // The arguments of each leg are ratio, id, month. The text starts with "=" and joins the legs
    // with a colon.
    EXPECT_EQ(ContractKey(2, 1, "2012Z", 1, 1, "2013F").BuildTextA(), "=2CL2012Z:1CL2013F");
    EXPECT_EQ(ContractKey(1, 1, "2012Z", 3, 2, "2013F").BuildTextW(), L"=1CL2012Z:3N\u00e92013F");
    EXPECT_EQ(ContractKey(2, "2013F").GetText(), L"N\u00e92013F");
    EXPECT_EQ(ContractKey(1, 1, "2012Z", 1, 9, "2013F").BuildTextA(), "");  // second leg unknown
    // Unlike BuildTextA, which gives up entirely when a leg is unknown, this text still shows the
    // first leg.
    EXPECT_EQ(ContractKey(1, 1, "2012Z", 1, 9, "2013F").GetSymbolText(), "Crude && Oil2012Z");
}

}  // namespace
}  // namespace orva::marketdata
