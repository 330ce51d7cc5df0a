// The Autopilot statistics list: the stored column choice (defaults, short
// and long values, byte 0 always written as shown), the mapping of list
// columns to statistics columns, the scaled widths and the texts of the two
// rows for the statistics the results bar shows.
#include "panel/AutopilotStatsColumns.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "autopilot/AutopilotEngine.h"
#include "autopilot/AutopilotResults.h"
#include "platform/Registry.h"
#include "settings/RegistryServices.h"

namespace orva::panel {
namespace {

namespace ap = orva::autopilot;

// Lists the column numbers whose flag is set, so that a failed comparison prints the columns
// rather than 22 flags.
std::vector<int> StatsShownColumns(const StatsColumnFlags& flags) {
    std::vector<int> shown;
    for (int c = 0; c < kStatsColumnCount; ++c)
        if (flags[c]) shown.push_back(c);
    return shown;
}

// Bypasses WriteStatsColumnFlags to store values it would not produce, such as a short one or one
// with byte 0 cleared. The length is passed along so that zero bytes inside the value are kept.
// ASSERT_TRUE needs a function returning void and leaves only this helper when it fails.
void StatsStoreRaw(const std::string& bytes) {
    ASSERT_TRUE(orva::settings::SetValToRegistry(ap::kAutopilotProfileKey, kStatsColumnsValue, bytes.data(),
                                                 bytes.size()));
}

TEST(AutopilotStatsColumns, StoredChoiceIsReadOverTheDefaults) {
    // Written out by hand instead of taken from DefaultStatsColumnFlags, so a changed default in
    // the table shows up here.
    const std::vector<int> defaults{0, 2, 3, 4, 6, 7, 10, 11, 12, 18, 19, 20, 21};
    struct Case {
        const char* name;
        bool store;
        std::string bytes;
        std::vector<int> shown;
    };
    // The lengths 22 and 3 are needed because a string built from a bare literal would stop at its
    // first zero byte. The \7 in the last place checks that any non-zero byte means shown, not
    // just 1. In the short value the third byte hides column 2, while the columns after it keep
    // their defaults.
    const std::vector<Case> cases{
        {"nothing stored", false, "", defaults},
        {"all 22 bytes", true, std::string("\1\1\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\7", 22), {0, 1, 21}},
        {"byte 0 stored as hidden hides the first column", true,
         std::string("\0\1\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22), {1}},
        {"a short value sets only its leading flags", true, std::string("\1\1\0", 3),
         {0, 1, 3, 4, 6, 7, 10, 11, 12, 18, 19, 20, 21}},
        {"a value longer than 22 bytes is ignored", true, std::string(23, '\0'), defaults},
    };
    for (const Case& c : cases) {
        // A new registry for each case keeps the bytes stored by one case from reaching the next.
        platform::ScopedMemoryRegistry registry;
        if (c.store) StatsStoreRaw(c.bytes);
        EXPECT_EQ(StatsShownColumns(ReadStatsColumnFlags()), c.shown) << c.name;
    }
}

TEST(AutopilotStatsColumns, WritingKeepsTheFirstColumnShown) {
    platform::ScopedMemoryRegistry registry;
    StatsColumnFlags none{};
    // Even with all flags off, the first byte must be written as 1.
    ASSERT_TRUE(WriteStatsColumnFlags(none));
    const std::string stored = orva::settings::GetStringFromRegistry(ap::kAutopilotProfileKey, kStatsColumnsValue,
                                                                     platform::RegRoot::CurrentUser, true);
    // The stored value is read raw as well, since reading it back through the flags alone would
    // not show its length.
    EXPECT_EQ(stored, std::string("\1") + std::string(21, '\0'));
    EXPECT_EQ(StatsShownColumns(ReadStatsColumnFlags()), std::vector<int>{0});

    StatsColumnFlags some{};
    some[5] = some[17] = true;
    ASSERT_TRUE(WriteStatsColumnFlags(some));
    // Column 0 appears although it was not set, and the defaults do not show through because all
    // 22 bytes were written.
    EXPECT_EQ(StatsShownColumns(ReadStatsColumnFlags()), (std::vector<int>{0, 5, 17}));
}

TEST(AutopilotStatsColumns, ListColumnsMapToTheShownStatisticsColumns) {
    const StatsColumnFlags flags = DefaultStatsColumnFlags();
    // The defaults show 13 columns, so list columns 0 to 12 exist and 13 is the first without one.
    // Position 9 maps to 18 because columns 13 to 17 are hidden.
    const std::vector<std::pair<int, int>> cases{{0, 0}, {1, 2}, {4, 6}, {8, 12}, {9, 18}, {12, 21}, {13, -1}, {-1, -1}};
    for (const auto& [list, stats] : cases) EXPECT_EQ(StatsColumnOfListColumn(flags, list), stats) << "list " << list;
}

TEST(AutopilotStatsColumns, WidthsScaleWithTheScreenAndTruncate) {
    EXPECT_EQ(ScaledColumnWidth(90, 96), 90);
    // 125 x 1.5 is 187.5 and 105 x 1.25 is 131.25; both lose their fraction. A rounding version
    // would fail on the first.
    EXPECT_EQ(ScaledColumnWidth(125, 144), 187);
    EXPECT_EQ(ScaledColumnWidth(105, 120), 131);
    EXPECT_EQ(StatsColumns()[14].width, 115);
    EXPECT_STREQ(StatsColumns()[0].setupName, L" No. RT Trades");
}

TEST(AutopilotStatsColumns, CellTexts) {
    // The balance stands last with a default value, so only the case with a zero balance has to
    // name it.
    struct Case {
        const char* name;
        int column;
        int row;
        std::map<int, double> stats;
        std::wstring text;
        double initialBalance = 50000.0;
    };
    // Tic texts rest on the source set up below, where a tic is worth 12.50: -1.5 points x 50 /
    // 12.50 is -6 tics. The cases at the limits matter most, such as a ratio of 0, a return equal
    // to its margin, and a row or column just past the last.
    const std::vector<Case> cases{
        {"trade count", 0, 0, {{ap::kTradeCount, 3}, {ap::kWinCount, 2}}, L"3"},
        {"wins and their share", 0, 1, {{ap::kTradeCount, 3}, {ap::kWinCount, 2}}, L"2 (66.7%) win"},
        {"no trades: no share", 0, 1, {}, L"0 (0.0%) win"},
        {"counts truncate", 0, 0, {{ap::kTradeCount, 3.9}}, L"3"},
        {"risk vs reward 0", 1, 1, {{ap::kRiskReward, 0}}, L"N/A"},
        {"risk vs reward 0.5", 1, 1, {{ap::kRiskReward, 0.5}}, L"1 : 2.0"},
        {"risk vs reward 2", 1, 1, {{ap::kRiskReward, 2}}, L"2.0 : 1"},
        {"risk vs reward row 0 empty", 1, 0, {{ap::kRiskReward, 2}}, L""},
        {"win streak", 2, 0, {{ap::kMaxWinStreak, 4}}, L"4"},
        {"win streak amount", 2, 1, {{ap::kWinStreakAmount, 1234.5}}, L"$1234.50"},
        {"loss streak amount", 3, 1, {{ap::kLossStreakAmount, -250}}, L"$-250.00"},
        {"drawdown in tics", 4, 0, {{ap::kMaxDrawdownPoints, 0.25}}, L"1 tics"},
        {"account draw in tics of money", 5, 0, {{ap::kMaxAccountDraw, 125}}, L"10 tics"},
        {"biggest win in tics", 6, 0, {{ap::kBiggestWinPoints, 5}}, L"20 tics"},
        {"fees row 0", 12, 0, {{ap::kTradeCount, 3}, {ap::kFeePerSide, 2.5}}, L"Trades(3)*2.50"},
        {"total fees", 12, 1, {{ap::kTotalFees, 15}}, L"$15.00"},
        {"profit factor without loss", 13, 1, {{ap::kGrossProfit, 100}}, L"N/A"},
        {"profit factor", 13, 1, {{ap::kGrossProfit, 300}, {ap::kGrossLoss, -200}}, L"1.50"},
        {"expected return at its margin is favorable", 14, 0,
         {{ap::kExpectedReturn, 1.5}, {ap::kExpectedReturnMargin, 1.5}}, L"Favorable"},
        {"expected return below its margin", 14, 0, {{ap::kExpectedReturn, 1}, {ap::kExpectedReturnMargin, 2}},
         L"Unfavorable"},
        {"expected return text", 14, 1, {{ap::kExpectedReturn, 1.234}, {ap::kExpectedReturnMargin, 0.5}},
         L"1.23% \u00B10.50%"},
        {"return volatility", 15, 1, {{ap::kReturnVolatility, 3.456}}, L"3.46%"},
        {"sharpe ratio", 16, 1, {{ap::kExpectedReturn, 3}, {ap::kReturnVolatility, 2}}, L"1.50"},
        {"sharpe ratio without volatility", 16, 1, {{ap::kExpectedReturn, 3}}, L"N/A"},
        {"trades needed", 17, 1, {{ap::kReturnVolatility, 2}}, L"22"},
        {"gain", 18, 1, {{ap::kTotalPL, 2500}}, L"5.00%"},
        {"gain on a zero balance", 18, 1, {{ap::kTotalPL, 2500}}, L"0.00%", 0.0},
        {"closed points", 19, 0, {{ap::kClosedPoints, -1.5}}, L"-6 tics"},
        {"total P/L", 21, 1, {{ap::kTotalPL, 987.654}}, L"$987.65"},
        {"a third row", 21, 2, {{ap::kTotalPL, 1}}, L""},
        {"a column past the last", 22, 0, {{ap::kTotalPL, 1}}, L""},
    };
    for (const Case& c : cases) {
        StatsTextSource source;
        // Statistics a case does not list read as 0, which the cases without trades, loss or
        // volatility rely on. Capturing c by reference is fine because the source does not outlive
        // the loop pass.
        source.statistic = [&c](int index) {
            const auto it = c.stats.find(index);
            return it != c.stats.end() ? it->second : 0.0;
        };
        source.pointValue = 50.0f;  // a tic of 0.25 is worth 12.50
        source.tickSize = 0.25f;
        source.initialBalance = c.initialBalance;
        EXPECT_EQ(StatsCellText(c.column, c.row, source), c.text) << c.name;
    }
}

TEST(AutopilotStatsColumns, TicsOfAChartWithoutTicValueAreNotANumber) {
    // Point value and tick size keep their default of 0, so a tic is worth nothing.
    StatsTextSource source;
    source.statistic = [](int) { return 5.0; };
    // Column 6 converts from points and column 5 from money, so both tic conversions are covered.
    EXPECT_EQ(StatsCellText(6, 0, source), L"N/A");
    EXPECT_EQ(StatsCellText(5, 0, source), L"N/A");
    // The dollar row needs no tic value and still shows the amount.
    EXPECT_EQ(StatsCellText(6, 1, source), L"$5.00");
}

}  // namespace
}  // namespace orva::panel
