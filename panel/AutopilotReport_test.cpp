// The Autopilot results report on recording surfaces: sections in the
// user's order with their arrows in the preview, moving a section past
// switched-off ones, the Stats and Settings lines, and printed pages that
// each end with the disclaimer while a long Trades section runs on without
// repeating its title or header.
#include "panel/AutopilotReport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/RecordingSurface.h"

namespace orva::panel {
namespace {

using platform::DrawCall;
using platform::RecordingSurface;

/// Pages recorded one surface each.
class ReportTestPages : public ReportTarget {
public:
    // The first page is created here, because Surface() takes the last element and the list must
    // not be empty.
    explicit ReportTestPages(bool printing) : printing_(printing) { pages.push_back(std::make_unique<RecordingSurface>()); }
    platform::DrawSurface& Surface() override { return *pages.back(); }
    bool Printing() const override { return printing_; }
    // The new page becomes the one Surface() returns, while the earlier ones stay available for
    // checking.
    void NextPage() override { pages.push_back(std::make_unique<RecordingSurface>()); }

    // Looks for a part of a text, which suits the disclaimer, as it is drawn as one long string.
    bool PageHas(std::size_t page, const std::string& part) const {
        for (const std::string& t : pages[page]->Texts())
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    // Compares whole texts, so "Trades" counts the section title but not the Stats line that
    // contains the same word.
    int Count(std::size_t page, const std::string& exact) const {
        int n = 0;
        for (const std::string& t : pages[page]->Texts()) n += t == exact;
        return n;
    }

    // Held by pointer so that a surface keeps its address when the list grows and references to it
    // stay valid.
    std::vector<std::unique_ptr<RecordingSurface>> pages;

private:
    bool printing_;
};

// The statistics are fixed and do not depend on the number of trades, which only sets the length
// of the Trades section.
ReportData ReportTestData(int trades) {
    ReportData d;
    const std::map<int, double> stats{{autopilot::kTradeCount, 3}, {autopilot::kWinCount, 2},
                                      {autopilot::kGrossProfit, 300}, {autopilot::kLossCount, 1},
                                      {autopilot::kGrossLoss, -100},  {autopilot::kFeePerSide, 2.5},
                                      {autopilot::kFeeSides, 6},      {autopilot::kTotalFees, 15},
                                      {autopilot::kTotalPL, 200}};
    // The map is captured by value, because the function outlives this scope. Statistics that are
    // not listed read as 0.0, which exercises the zero-divisor branches.
    d.statistic = [stats](int i) {
        const auto it = stats.find(i);
        return it != stats.end() ? it->second : 0.0;
    };
    d.initialBalance = 50000;
    d.description = L"Autopilot - Symbol: Corn - Margin: $1000.00  System: RSI  Qty: 1; Entry Strategy: Market "
                    L"Order Take Both Pos.; Exit On Signals; Indicator: RSI: [14] Thresh: [30.00,70.00];";
    for (int i = 0; i < trades; ++i) {
        autopilot::AutopilotTrade t;
        t.IsLong = i % 2 == 0;
        // Days stay within 1 to 28, so each date exists in whichever month it falls: trade 13
        // gives 14 February.
        t.EntryDate.SetYmd(2024, 1 + i % 12, 1 + i % 28);
        // A numbered exit text marks each trade, so a test can find the page a given one was
        // printed on.
        t.ExitDateText = L"T" + std::to_wstring(i);
        t.ProfitLoss = i;
        d.trades.push_back(t);
    }
    d.formatPrice = [](double p) { return std::to_wstring(p); };
    for (int i = 0; i < 10; ++i) d.graph.points[i] = autopilot::AutopilotEquityPoint{i == 0 ? 50000.0 : 10.0 * i, 0, {}};
    return d;
}

// Measures the disclaimer at the page width of 1000 and gives it that height plus 50 at the
// bottom; the sections get the rest.
ReportGeometry ReportTestGeometry(platform::DrawSurface& dc, int height) {
    ReportGeometry g;
    const int disclaimer = ReportDisclaimerHeight(dc, 1000, ReportDisclaimerFont());
    g.page = platform::Rect{0, 0, 1000, height - disclaimer - 50};
    g.disclaimer = platform::Rect{0, g.page.bottom, 1000, height};
    return g;
}

TEST(AutopilotReport, SectionsMovePastSwitchedOffOnes) {
    struct Case {
        const char* name;
        std::array<bool, 4> on;
        int section;  // moved
        bool up;
        bool moved;
        // Indexed by section: {2, 1, 0, 3} puts Settings at position 2 and Graph at position 0.
        std::array<int, 4> position;
    };
    const std::vector<Case> cases{
        {"down from the top", {true, true, true, true}, kReportSettings, false, true, {1, 0, 2, 3}},
        {"up past a switched-off section", {true, false, true, true}, kReportGraph, true, true, {2, 1, 0, 3}},
        {"up with only a switched-off section above", {false, true, true, true}, kReportStats, true, false, {0, 1, 2, 3}},
        {"down from the bottom", {true, true, true, true}, kReportTrades, false, false, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        ReportChoice choice;
        // Positions start in the default order, so each case differs only in its switches and its
        // move.
        choice.on = c.on;
        EXPECT_EQ(MoveReportSection(choice, c.section, c.up), c.moved) << c.name;
        EXPECT_EQ(choice.position, c.position) << c.name;
    }
}

TEST(AutopilotReport, PreviewDrawsSectionsInOrderWithTheirArrows) {
    ReportTestPages target(false);
    const ReportData data = ReportTestData(5);
    ReportChoice choice;
    choice.position = {3, 0, 1, 2};  // Stats, Graph, Trades, Settings
    const std::vector<ReportArrow> arrows =
        DrawResultsReport(target, ReportTestGeometry(target.Surface(), 2000), choice, &data);
    // The preview must not break pages, however long the report is.
    ASSERT_EQ(target.pages.size(), 1u);
    std::vector<std::string> titles;
    for (const std::string& t : target.pages[0]->Texts())
        if (t == "Settings" || t == "Stats" || t == "Graph" || t == "Trades") titles.push_back(t);
    EXPECT_EQ(titles, (std::vector<std::string>{"Stats", "Graph", "Trades", "Settings"}));
    // Counted by section and direction, so an arrow recorded twice would show up as 2.
    std::map<std::pair<int, bool>, int> count;
    for (const ReportArrow& a : arrows) ++count[{a.section, a.up}];
    // The first section has only a down arrow and the last only an up arrow; the two between have
    // both, six in all.
    EXPECT_EQ(count, (std::map<std::pair<int, bool>, int>{{{kReportStats, false}, 1},
                                                           {{kReportGraph, true}, 1},
                                                           {{kReportGraph, false}, 1},
                                                           {{kReportTrades, true}, 1},
                                                           {{kReportTrades, false}, 1},
                                                           {{kReportSettings, true}, 1}}));
    EXPECT_TRUE(target.PageHas(0, "PAST PERFORMANCE IS NOT NECESSARILY"));
}

TEST(AutopilotReport, AllSectionsOffLeaveTheDisclaimerAlone) {
    ReportTestPages target(false);
    const ReportData data = ReportTestData(5);
    ReportChoice choice;
    choice.on = {false, false, false, false};
    // Arrows are drawn with titles, so without sections the list has to be empty.
    EXPECT_TRUE(DrawResultsReport(target, ReportTestGeometry(target.Surface(), 1200), choice, &data).empty());
    for (const std::string& t : target.pages[0]->Texts()) EXPECT_EQ(t.find("Stats"), std::string::npos) << t;
    EXPECT_TRUE(target.PageHas(0, "HINDSIGHT"));
}

TEST(AutopilotReport, PrintedPagesEachEndWithTheDisclaimer) {
    ReportTestPages target(true);
    // 200 trades take one row each, enough to carry the Trades section over several pages of this
    // height.
    const ReportData data = ReportTestData(200);
    ReportChoice choice;
    const std::vector<ReportArrow> arrows =
        DrawResultsReport(target, ReportTestGeometry(target.Surface(), 1400), choice, &data);
    EXPECT_TRUE(arrows.empty()) << "no arrows on paper";
    ASSERT_GE(target.pages.size(), 3u);
    // Summed over all pages: a total of 1 shows that the title and the header are not repeated
    // where the table continues.
    int header = 0, tradesTitle = 0;
    for (std::size_t p = 0; p < target.pages.size(); ++p) {
        EXPECT_TRUE(target.PageHas(p, "PAST PERFORMANCE IS NOT NECESSARILY")) << "page " << p;
        header += target.Count(p, "Daily Realized");
        tradesTitle += target.Count(p, "Trades");
    }
    EXPECT_EQ(header, 1) << "the column header is not repeated";
    EXPECT_EQ(tradesTitle, 1);
    EXPECT_TRUE(target.PageHas(target.pages.size() - 1, "T199")) << "the last trade on the last page";
    EXPECT_FALSE(target.PageHas(0, "T199"));
}

TEST(AutopilotReport, StatsLines) {
    // No trades in the list, yet the line below reports 3, since the Stats section reads the
    // statistic function only.
    const std::vector<std::string> lines = ReportStatsLines(ReportTestData(0));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "No. RT Trades: 3 (66.7%) win    Total Wins: 2 $300.00    Total Losses: 1 $-100.00");
    // The gain is 200 / 50000 * 100 = 0.40.
    EXPECT_EQ(lines[4], "Per Side Fee: $2.50 * Sides: 6 = Total Fees: $15.00     % Gain: 0.40%");
    // The factor is 300 / 100. Volatility is not among the test statistics and reads as 0, which
    // makes the last two values 0.
    EXPECT_EQ(lines[7], "Profit Factor: 3.00     Sharpe Ratio: 0.00     Trades Needed: 0");
}

TEST(AutopilotReport, SettingsLinesFollowTheStrategysSwitches) {
    ReportData data = ReportTestData(0);
    const std::vector<std::string> plain = ReportSettingsLines(data);
    // The lines present with all switches off: text before the system, system, entry, exit, money
    // settings and indicator.
    EXPECT_EQ(plain.size(), 6u);
    // The two spaces before "System" remain, as the text is cut there without trimming.
    EXPECT_EQ(plain[0], "Autopilot - Symbol: Corn - Margin: $1000.00  ");
    EXPECT_EQ(plain[1], "System: RSI  Qty: 1");
    EXPECT_EQ(plain[3], "Exit On Signals");
    EXPECT_EQ(plain[5], "Indicator: RSI: [14] Thresh: [30.00,70.00]");
    for (const std::string& line : plain) EXPECT_EQ(line.find("Stop Style"), std::string::npos);
    data.useStop = true;
    data.useCond = true;
    data.trend = true;
    data.trendText = L"Corn Mar 26 RSI";
    const std::vector<std::string> more = ReportSettingsLines(data);
    // The six lines plus stop, conditional and trend. The stop line comes in at index 3 and pushes
    // the exit line to 4.
    ASSERT_EQ(more.size(), 9u);
    EXPECT_EQ(more[3], "") << "a marker the description lacks gives an empty line";
    EXPECT_EQ(more[8], "Trend Ind.: Corn Mar 26 RSI");
}

}  // namespace
}  // namespace orva::panel
