// The Accounting Stats Table: its rows in both modes with the stored row
// choice, the cell texts from an account whose figures the test sets, the
// chart-dependent cells, the colours, the footnote and the column widths.
#include "panel/AccountStats.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "settings/ProgSettings.h"
#include "settings/RegistryServices.h"
#include "settings/SettingIds.h"
#include "trading/OrvaAccount.h"

namespace orva::panel {
namespace {

// Comparing UTF-8 strings lets a failed expectation print the cell text as plain narrow text.
std::string StatsU8(const std::wstring& text) { return platform::WideToUtf8(text); }

/// LC_ALL for the scope; Has() tells whether the locale is installed.
class StatsLocaleScope {
public:
    // The old value is copied into a string before setenv runs, because the pointer getenv returns
    // may stop being valid once the environment changes.
    explicit StatsLocaleScope(const char* value) {
        if (const char* old = std::getenv("LC_ALL")) old_ = old;
        setenv("LC_ALL", value, 1);
    }
    // A variable that was absent before is removed again rather than left as an empty string, so
    // later tests start from the environment they would have had without this scope.
    ~StatsLocaleScope() {
        if (old_) setenv("LC_ALL", old_->c_str(), 1);
        else unsetenv("LC_ALL");
    }
    // Setting LC_ALL succeeds for any text, even for a locale the system lacks. The check
    // therefore looks at the number format that results: the expected decimal sign and groups of
    // three digits.
    bool Has(const wchar_t* decimal) const {
        return settings::UserNumberFormat().decimal == decimal && settings::UserNumberFormat().grouping == 3;
    }

private:
    // No value means LC_ALL was not set at all, which is different from being set to an empty
    // string.
    std::optional<std::string> old_;
};

// The kinds keep the order of the table, so the result can be compared directly with a list taken
// from StatsRowKinds.
std::vector<int> ShownKinds(const std::vector<ListRowDef>& rows) {
    std::vector<int> kinds;
    for (const ListRowDef& r : rows)
        if (r.shown) kinds.push_back(r.id);
    return kinds;
}

// Walks one stored choice after another through the same registry, so the order of the steps
// matters: defaults first, then a short choice, then one that is too long, then the reset.
TEST(StatsRows, DefaultRowsOfEachModeAndTheStoredChoice) {
    platform::ScopedMemoryRegistry registry;
    const std::vector<ListRowDef> speculator = BuildStatsRowTable(false, 0);
    ASSERT_EQ(speculator.size(), 18u);
    EXPECT_EQ(ShownKinds(speculator).size(), 17u) << "all but the daily change in percent";
    // The index is a position in the table, not a kind: this row's kind is 35, which is looked up
    // by value further down.
    EXPECT_FALSE(speculator[8].shown);
    EXPECT_EQ(speculator[8].label, L"Daily P/L Change (%)");
    const std::vector<ListRowDef> hedging = BuildStatsRowTable(true, 0);
    ASSERT_EQ(hedging.size(), 27u);
    EXPECT_EQ(ShownKinds(hedging).size(), 26u);
    EXPECT_EQ(hedging[1].label, L"Physical Commodities");
    EXPECT_EQ(hedging[10].label, L"    Open Futures P/L");
    EXPECT_EQ(speculator[1].label, L"  Open Futures P/L");

    // A stored choice shorter than the table sets its first rows.
    ASSERT_TRUE(SaveRowSetup(kStatsTableName, {{0, true, L"", L""}, {1, false, L"", L""}, {4, false, L"", L""}}));
    // The expected list starts from the full set of speculator kinds and loses the rows that must
    // be hidden, so it stays right if other rows are reordered behind them.
    std::vector<int> expected = StatsRowKinds(false);
    // The stored choice hides its second and third entries, which are positions 1 and 2 of the
    // table. The end of the erased range is exclusive, hence 3.
    expected.erase(expected.begin() + 1, expected.begin() + 3);
    // The short choice covers only the first three rows, so the daily change in percent keeps its
    // default and stays hidden. The kind has to be in the list, since erasing the end iterator is
    // undefined.
    expected.erase(std::find(expected.begin(), expected.end(), 35));
    EXPECT_EQ(ShownKinds(BuildStatsRowTable(false, 0)), expected);
    // One longer than the table (the hedging set's) is not applied.
    std::vector<ListRowDef> longer = BuildStatsRowTable(true, 0);
    // Every row is switched off so that applying even a part of this choice to the speculator
    // table would show fewer than 17 rows.
    for (auto& r : longer) r.shown = false;
    ASSERT_TRUE(SaveRowSetup(kStatsTableName, longer));
    EXPECT_EQ(ShownKinds(BuildStatsRowTable(false, 0)).size(), 17u);
    // Switching the mode forgets the choice.
    ResetStatsRowChoice();
    // The choice saved above hid all 27 hedging rows, so 26 shown rows prove that it is gone and
    // that the defaults are back.
    EXPECT_EQ(ShownKinds(BuildStatsRowTable(true, 0)).size(), 26u);
}

// Sides 0 and 1 have wording of their own; 2 and -1 both stand for any other value and must give
// the neutral wording, so an unexpected stored number still yields a label.
TEST(StatsRows, TheHedgingSideNamesTheSalesRowAndTheHedgedSuffix) {
    struct Case {
        int side;
        const wchar_t* physical;
        const wchar_t* hedged;
    } cases[] = {{0, L"    Physical Sales", L"% Hedged/Sold"},
                 {1, L"    Physical Purchases", L"% Hedged/Bought"},
                 {2, L"    Physical Transactions", L"% Hedged"},
                 {-1, L"    Physical Transactions", L"% Hedged"}};
    for (const Case& c : cases) {
        EXPECT_EQ(StatsLabel(23, true, c.side), c.physical) << c.side;
        EXPECT_EQ(StatsLabel(34, true, c.side), c.hedged) << c.side;
    }
    // The trailing space belongs to the label and is compared too.
    EXPECT_EQ(StatsLabel(30, false, 0), L"Financial P/L Subtotal ");
    // A kind without a label in this mode gives an empty string instead of failing.
    EXPECT_EQ(StatsLabel(2, false, 0), L"");
}

/// An account whose figures the tests set.
struct StatsAccountRig {
    trading::OrvaAccount account;
    chart::OrvaChart chart;
    // The figures agree with each other so that derived cells can be checked by hand: -1,234.50 on
    // futures plus 10 on options is the open result of -1,224.50, and cash of 51,000 less that
    // loss is the equity of 49,775.50.
    StatsAccountRig() {
        account.asOfDate.SetYmd(2025, 3, 14);
        account.openFuturesPL = trading::Money::FromDollars(-1234.5);
        account.openFuturesPLChart = trading::Money::FromDollars(250);
        account.openOptionsPL = trading::Money::FromDollars(10);
        account.openPL = trading::Money::FromDollars(-1224.5);
        account.closedPL = trading::Money::FromDollars(3000);
        account.cashBalance = trading::Money::FromDollars(51000);
        account.accountEquity = trading::Money::FromDollars(49775.5);
        account.usableMargin = trading::Money::FromDollars(40000);
        account.marginTotal = trading::Money::FromDollars(2500);
        account.marginOptions = trading::Money::FromDollars(500);
        account.longFuturesCount = 3;
        account.shortFuturesCount = 1;
        // The sign carries the direction: -2 is shown as "Short 2".
        account.chartNetFutures = -2;
        // Four different counts reveal a mixed-up index. The cells read them as long puts 1, short
        // puts 2, long calls 3 and short calls 4.
        account.optionCounts = {1, 2, 3, 4};
        account.physicalCash = trading::Money::FromDollars(700);
        // Entry 3 is the equity the daily change is measured against, here 224.50 above the
        // current one. Entry 2, the physical counterpart, is only set by the deposit test.
        account.prevDaySnapshot[3] = trading::Money::FromDollars(50000);
        // A contract chart is the kind for which the chart column shows figures; other types
        // replace them with a chart name or a blank.
        chart.TYPE = chart::chart_type::kContractDaily;
    }
    // The context only points into this rig, so the rig has to outlive it. Changes a test makes to
    // the account or chart afterwards are seen by contexts already built.
    StatsContext Context(bool hedging = false, bool withChart = true) {
        return StatsContext{&account, withChart ? &chart : nullptr, hedging};
    }
};

// Checks every case under both locales, so that neither the grouping nor the decimal sign is fixed
// in the cell code.
TEST(StatsCells, TextsUnderEnglishAndCommaDecimalLocales) {
    StatsAccountRig rig;
    struct Case {
        const char* name;
        int kind;
        int column;
        const wchar_t* english;
        // Only the amounts change with the locale. The date stays month first, and the percentage
        // keeps its decimal point, as in "-224,50 (-0.45%)".
        const wchar_t* german;
    };
    // Derived cells by the rig's numbers: futures margin is 2,500 - 500 = 2,000; the financial
    // subtotal is 3,000 - 1,224.50 = 1,775.50; the daily change is 49,775.50 - 50,000 = -224.50,
    // which is -0.449% of 50,000 and rounds to -0.45%. Financial positions add futures and options
    // by held side: long 3 + 1 + 3 = 7, short 1 + 2 + 4 = 7.
    const Case cases[] = {
        {"accounting date", 0, kStatsTotal, L"03/14/2025", L"03/14/2025"},
        {"no date for the chart", 0, kStatsThisChart, L"", L""},
        {"open futures loss", 1, kStatsTotal, L"-1,234.50", L"-1.234,50"},
        {"open futures of the chart", 1, kStatsThisChart, L"250.00", L"250,00"},
        {"realized", 8, kStatsTotal, L"3,000.00", L"3.000,00"},
        {"cash balance", 9, kStatsTotal, L"51,000.00", L"51.000,00"},
        {"equity", 10, kStatsTotal, L"49,775.50", L"49.775,50"},
        {"margin only in hedging mode", 11, kStatsTotal, L"", L""},
        {"futures margin", 12, kStatsTotal, L"2,000.00", L"2.000,00"},
        {"options margin", 13, kStatsTotal, L"500.00", L"500,00"},
        {"usable margin", 15, kStatsTotal, L"40,000.00", L"40.000,00"},
        {"net futures of the chart", 17, kStatsThisChart, L"Short 2", L"Short 2"},
        {"futures long and short", 17, kStatsTotal, L"Long 3 / Short 1", L"Long 3 / Short 1"},
        {"calls: counts 3 and 7", 18, kStatsTotal, L"Long 3 / Short 4", L"Long 3 / Short 4"},
        {"puts: counts 5 and 9", 19, kStatsTotal, L"Long 1 / Short 2", L"Long 1 / Short 2"},
        {"physical cash", 25, kStatsTotal, L"700.00", L"700,00"},
        {"financial subtotal", 30, kStatsTotal, L"1,775.50", L"1.775,50"},
        {"daily change against the bar before", 33, kStatsTotal, L"-224.50", L"-224,50"},
        {"daily change in percent", 35, kStatsTotal, L"-224.50 (-0.45%)", L"-224,50 (-0.45%)"},
        {"hedged without a contract", 34, kStatsTotal, L"0%", L"0%"},
        {"financial positions", 32, kStatsTotal, L"Long 7 / Short 7", L"Long 7 / Short 7"},
        {"heading row", 16, kStatsTotal, L"", L""},
    };
    for (const auto& [locale, decimal, german] :
         {std::tuple{"en_US.UTF-8", L".", false}, std::tuple{"de_DE.UTF-8", L",", true}}) {
        // The scope ends with each pass, so LC_ALL is restored before the next locale is set.
        StatsLocaleScope scope(locale);
        if (!scope.Has(decimal)) {
            // A missing locale fails the test instead of silently skipping half of it, while the
            // loop still goes on to the other locale.
            ADD_FAILURE() << locale << " is not installed (bash scripts/install-deps --tests)";
            continue;
        }
        for (const Case& c : cases)
            EXPECT_EQ(StatsU8(StatsCellText(rig.Context(), c.kind, c.column, L"")),
                      StatsU8(german ? c.german : c.english))
                << c.name << " under " << locale;
    }
    // Without an account every cell is empty.
    EXPECT_EQ(StatsCellText(StatsContext{}, 0, kStatsTotal, L"x"), L"");
}

// Four kinds that depend on the chart's contract are read on each chart type. Charts that show no
// single contract give their own name, or nothing for the daily long-term chart, in place of a
// position.
TEST(StatsCells, ChartDependentCellsFollowTheChartKind) {
    StatsAccountRig rig;
    // The plain C locale keeps the expected texts independent of the machine's own settings.
    StatsLocaleScope scope("C");
    struct Case {
        int type;
        // An empty string and null differ here: empty demands a blank cell, while null only
        // demands that some value is shown.
        const wchar_t* text;  ///< null: the value of a contract chart
    } cases[] = {{chart::chart_type::kLongTermWeekly, L"Weekly Long Term"},
                 {chart::chart_type::kLongTermMonthly, L"Monthly Long Term"},
                 {chart::chart_type::kSpread, L"Spread Chart"},
                 {chart::chart_type::kLongTermDaily, L""},
                 {chart::chart_type::kContractDaily, nullptr}};
    for (const Case& c : cases) {
        rig.chart.TYPE = c.type;
        // Kind 36 is held to the exact texts of the other chart types, but on a contract chart
        // nothing is required of it.
        for (int kind : {17, 27, 32, 36}) {
            const std::wstring text = StatsCellText(rig.Context(), kind, kStatsThisChart, L"");
            if (c.text) EXPECT_EQ(text, c.text) << "type " << c.type << " kind " << kind;
            else if (kind != 36) EXPECT_NE(text, L"") << "kind " << kind;
        }
    }
    // No current chart: empty, and 0 percent hedged.
    for (int kind : {17, 27, 32, 36}) EXPECT_EQ(StatsCellText(rig.Context(false, false), kind, kStatsThisChart, L""), L"");
    // The hedged percentage differs from the other cells: without a chart it reads zero instead of
    // staying blank.
    EXPECT_EQ(StatsCellText(rig.Context(false, false), 34, kStatsThisChart, L""), L"0%");
    rig.chart.TYPE = chart::chart_type::kContractDaily;
    // The rig gives physical cash but sets no physical position, so the cell says so in words
    // instead of showing a zero.
    EXPECT_EQ(StatsCellText(rig.Context(), 27, kStatsThisChart, L""), L"No Position");
}

// A deposit on the day is money moved in, not a profit: the daily change
// leaves out what was deposited or withdrawn since the bar before (in
// hedging mode the physical account's too).
TEST(StatsCells, TheDailyChangeLeavesOutTheDaysDeposits) {
    // The rig's own result of -224.50 has to survive every deposit added below.
    StatsAccountRig rig;
    StatsLocaleScope scope("C");
    // The first amount belongs to the trading account, the second to the physical one.
    rig.account.transfersSinceBarBefore = {trading::Money::FromDollars(5066), trading::Money::FromDollars(100)};
    // Equity rises by the same 5,066, so 54,841.50 - 50,000 - 5,066 is again -224.50. The physical
    // 100 must be ignored in speculator mode, or the result would be -324.50.
    rig.account.accountEquity = trading::Money::FromDollars(49775.5 + 5066);
    EXPECT_EQ(StatsCellText(rig.Context(), 33, kStatsTotal, L""), L"-224.50");
    // The percentage is still taken of the 50,000 from the bar before; with the deposit added to
    // that base it would come to -0.41%.
    EXPECT_EQ(StatsCellText(rig.Context(), 35, kStatsTotal, L""), L"-224.50 (-0.45%)");
    // Physical cash goes from 700 to 800 through the deposit of 100 alone, so the physical side
    // adds nothing to the hedging total.
    rig.account.physicalCash = trading::Money::FromDollars(700 + 100);
    rig.account.prevDaySnapshot[2] = trading::Money::FromDollars(700);
    EXPECT_EQ(StatsCellText(rig.Context(true), 33, kStatsTotal, L""), L"-224.50") << "hedging: the physical deposit too";
}

// With a previous equity of zero the change is the whole equity, and the percentage has no base to
// divide by; it has to read 0.00%. The C locale has no digit grouping, hence no comma in the
// amount.
TEST(StatsCells, DailyChangeAgainstNothingHasZeroPercent) {
    StatsAccountRig rig;
    StatsLocaleScope scope("C");
    rig.account.prevDaySnapshot[3] = trading::Money();
    EXPECT_EQ(StatsCellText(rig.Context(), 35, kStatsTotal, L""), L"49775.50 (0.00%)");
}

// The footnote and the asterisks on the labels that refer to it must appear together, and only in
// hedging mode.
TEST(StatsCells, OptionsInHedgingModeGetTheFootnote) {
    StatsAccountRig rig;
    // The rig already holds option counts, yet there is no note: it is the delta totals, still
    // zero here, that call for it. The result is an empty text, which clears the footnote, not a
    // missing one.
    EXPECT_EQ(StatsFootnote(rig.Context(true)), std::optional<std::wstring>(L""));
    EXPECT_EQ(StatsCellText(rig.Context(true), 32, kStatsDescription, L"  Financial"), L"  Financial");
    // A single total other than zero is enough to bring up the note and the asterisks.
    rig.account.optionDeltaTotals[0] = 0.4;
    for (int kind : {32, 34, 36})
        EXPECT_EQ(StatsCellText(rig.Context(true), kind, kStatsDescription, L"label"), L"label *") << kind;
    // Only labels whose figures the note concerns are marked; the daily change passes through
    // unchanged.
    EXPECT_EQ(StatsCellText(rig.Context(true), 33, kStatsDescription, L"label"), L"label");
    EXPECT_EQ(StatsCellText(rig.Context(false), 32, kStatsDescription, L"label"), L"label") << "speculator mode";
    const std::optional<std::wstring> note = StatsFootnote(rig.Context(true));
    ASSERT_TRUE(note.has_value());
    // Only the first 24 characters are compared, so the rest of the note can be reworded without
    // touching this test.
    EXPECT_EQ(note->substr(0, 24), L"* Any options position i");
    EXPECT_EQ(StatsFootnote(rig.Context(false)), std::optional<std::wstring>(L""));
    // No value tells the caller to leave the shown text alone, whereas an empty string would erase
    // it.
    EXPECT_FALSE(StatsFootnote(StatsContext{}).has_value()) << "no book: the footnote keeps its text";
}

TEST(StatsLookTest, ColoursAndFontsByKindAndText) {
    // Colours hold red in the low byte, then green, then blue, so 150 is a dark red and 128
    // shifted by 8 a medium green.
    constexpr std::uint32_t kDarkRed = 150, kGreen = 128u << 8, kBlack = 0;
    struct Case {
        const char* name;
        int kind;
        bool stored;
        const wchar_t* text;
        // No value means that the cell keeps the list's own background.
        std::optional<std::uint32_t> background;
        bool heading;
        std::uint32_t textColor;
    };
    const std::uint32_t green = 205 | (237u << 8) | (206u << 16), purple = 177 | (160u << 8) | (199u << 16),
                        blue = 197 | (217u << 8) | (241u << 16);
    // Background and heading font are decided separately: physical equity keeps the heading font
    // in speculator mode without a background, and financial commodities have a background in
    // hedging mode without the heading font. Sign colours apply to profit rows only, so -5.00
    // stays black for kind 9, and an amount rounded to 0.00 counts as neither gain nor loss.
    const Case cases[] = {
        {"a loss in dark red", 1, false, L"-1,234.50", std::nullopt, false, kDarkRed},
        {"a profit in green", 7, false, L"1,234.50", std::nullopt, false, kGreen},
        {"a rounded tiny profit in black", 8, false, L"0.00", std::nullopt, false, kBlack},
        {"a comma-decimal profit in green", 30, false, L"0,50", std::nullopt, false, kBlack},
        {"not a profit row", 9, false, L"-5.00", std::nullopt, false, kBlack},
        {"date row", 0, false, L"", green, true, kBlack},
        {"equity, speculator", 10, false, L"1.00", green, true, kBlack},
        {"equity, hedger", 10, true, L"1.00", purple, true, kBlack},
        {"physical equity, hedger", 26, true, L"", blue, true, kBlack},
        {"physical equity, speculator", 26, false, L"", std::nullopt, true, kBlack},
        {"financial commodities, hedger", 29, true, L"", purple, false, kBlack},
        {"overall equity, hedger", 31, true, L"", green, true, kBlack},
        {"unpriced position, hedger", 36, true, L"", blue, true, kBlack},
    };
    for (const Case& c : cases) {
        const StatsCellLook look = StatsLook(c.kind, c.stored, c.text);
        EXPECT_EQ(look.background, c.background) << c.name;
        EXPECT_EQ(look.heading, c.heading) << c.name;
        EXPECT_EQ(look.textColor, c.textColor) << c.name;
    }
}

TEST(StatsLookTest, ARowTakesTheColourItsValuesShare) {
    constexpr std::uint32_t kDarkRed = 150, kGreen = 128u << 8, kBlack = 0;
    const std::uint32_t green = 205 | (237u << 8) | (206u << 16);
    struct Case {
        const char* name;
        int kind;
        // One text for each value column shown, so a single entry decides the colour alone.
        std::vector<std::wstring> values;
        std::optional<std::uint32_t> background;
        bool heading;
        std::uint32_t textColor;
    };
    const Case cases[] = {
        {"losses on this chart and in total", 1, {L"-50.00", L"-120.00"}, std::nullopt, false, kDarkRed},
        {"profits on this chart and in total", 7, {L"75.00", L"1,234.50"}, std::nullopt, false, kGreen},
        {"a profit here, a loss in total", 7, {L"75.00", L"-20.00"}, std::nullopt, false, kBlack},
        {"one value column shown", 1, {L"-5.00"}, std::nullopt, false, kDarkRed},
        {"the date row's green heading", 0, {L"12/31/2025", L"12/31/2025"}, green, true, kBlack},
    };
    for (const Case& c : cases) {
        const StatsCellLook look = StatsRowLook(c.kind, false, c.values);
        EXPECT_EQ(look.background, c.background) << c.name;
        EXPECT_EQ(look.heading, c.heading) << c.name;
        EXPECT_EQ(look.textColor, c.textColor) << c.name;
    }
}

// The description is 150 pixels at 96 per inch and scales with the resolution: 150 * 144 / 96 =
// 225. The two value columns split what is left in whole pixels: for a width of 400 that is (395 -
// 150) / 2 - 2 = 120.
TEST(StatsColumnsTest, ValueColumnsShareTheWidthLeftOfTheDescription) {
    struct Case {
        const char* name;
        // The list width counts only when the width is 0, and it loses 1 pixel where a given width
        // loses 5: 301 becomes 300, 400 becomes 395. Neither deduction grows with the resolution.
        int width, listWidth, ppi, shown;
        // A value column is never narrower than 10 in these cases: a width of 170 would leave (165
        // - 150) / 2 - 2 = 5 and is raised to 10.
        int description, value;
    } cases[] = {
        {"three columns at 96 dpi", 400, 0, 96, 3, 150, (395 - 150) / 2 - 2},
        {"list width when no width is given", 0, 301, 96, 3, 150, (300 - 150) / 2 - 2},
        {"one column shown", 400, 0, 96, 1, 150, 10},
        {"narrow panel", 170, 0, 96, 3, 150, 10},
        {"144 dpi", 600, 0, 144, 3, 225, (595 - 225) / 2 - 2},
    };
    for (const Case& c : cases) {
        const std::vector<ListColumnDef> columns = StatsColumns(c.width, c.listWidth, c.ppi, c.shown);
        // All three columns are returned even when fewer are shown. The assertion stops the test
        // before the indexing below could run past the end.
        ASSERT_EQ(columns.size(), 3u);
        EXPECT_EQ(columns[0].width, c.description) << c.name;
        EXPECT_EQ(columns[1].width, c.value) << c.name;
        EXPECT_EQ(columns[2].width, c.value) << c.name;
    }
    const auto columns = StatsColumns(400, 0, 96, 3);
    EXPECT_EQ(columns[0].heading, L"Description");
    EXPECT_EQ(columns[1].align, 2);
    EXPECT_EQ(columns[2].description, L"All open charts");
}

}  // namespace
}  // namespace orva::panel
