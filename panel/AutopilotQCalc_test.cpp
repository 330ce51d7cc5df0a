// The Autopilot tab's Q-Calc buttons on the real sample book: a strategy
// search that improves the stop shows the new value in the stop's edit box
// and refreshes the results; a cancelled search changes nothing; systems
// without a search give their message or the candlestick question; the trend
// button searches nothing unless the strategy trades with the trend.
#include "panel/AutopilotQCalc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "autopilot/AutopilotEngine.h"
#include "autopilot/QCalcRanges.h"
#include "autopilot/QCalcSearch.h"
#include "chart/ChartStudyTable.h"
#include "chart/OrvaChart.h"
#include "chart/OrvaChartQCalc.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "panel/AutopilotTab.h"
#include "platform/NumberText.h"
#include "platform/Registry.h"
#include "sampledata/SampleBook.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "testsupport/FakePrompter.h"

namespace orva::panel {
namespace {

namespace c = apctl;

class QCalcButtonsOnSampleBook : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(sampledata::test::SharedSampleDatabase(), nullptr);
        ASSERT_TRUE(doc_.OpenBookFile(std::filesystem::path(ORVA_SAMPLE_DATA_DIR) / sampledata::kSampleBookName));
        chart_ = document::ChartObjectOf(doc_.GetCurrentChart());
        ASSERT_NE(chart_, nullptr);
        autopilot::AutopilotStrategy& s = chart_->autopilot.strategy;
        s.UseStop = true;
        s.StopStyle = autopilot::kStopTics;
        s.StopAmount = 1.0;
        ASSERT_TRUE(autopilot::WriteQCalcBound(-5, 1, 1.0));
        ASSERT_TRUE(autopilot::WriteQCalcBound(-5, 2, 60.0));
    }
    autopilot::AutopilotStrategy& Strategy() { return chart_->autopilot.strategy; }

    platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
    document::COrvaDoc doc_;
    chart::OrvaChart* chart_ = nullptr;
};

TEST_F(QCalcButtonsOnSampleBook, ABetterStopIsShownInItsEditBox) {
    const QCalcButtonOutcome out = RunQCalcButton(&doc_, c::kQCalcStop, nullptr, 2);
    ASSERT_TRUE(out.searched);
    ASSERT_TRUE(out.improved) << "a one-tic stop is beaten by a wider one";
    EXPECT_TRUE(out.refresh);
    EXPECT_NE(Strategy().StopAmount, 1.0);
    ASSERT_EQ(out.edits.size(), 1u);
    EXPECT_EQ(out.edits[0].first, c::kStopAmount);
    const std::string shown = platform::FixedText(Strategy().StopAmount, 0);
    EXPECT_EQ(out.edits[0].second, std::wstring(shown.begin(), shown.end()));
    EXPECT_TRUE(out.messages.empty());

    // Again from the best stop: nothing better, nothing shown or refreshed.
    const autopilot::AutopilotStrategy best = Strategy();
    const QCalcButtonOutcome again = RunQCalcButton(&doc_, c::kQCalcStop, nullptr, 2);
    EXPECT_TRUE(again.searched);
    EXPECT_FALSE(again.improved);
    EXPECT_FALSE(again.refresh);
    EXPECT_TRUE(again.edits.empty());
    EXPECT_EQ(Strategy(), best);
}

TEST_F(QCalcButtonsOnSampleBook, ACancelledSearchChangesNothing) {
    const autopilot::AutopilotStrategy before = Strategy();
    autopilot::QCalcControl control;
    control.progress = [&](std::int64_t, std::int64_t) { control.cancel = true; };
    control.cancel = true;
    const QCalcButtonOutcome out = RunQCalcButton(&doc_, c::kQCalcStop, &control, 2);
    EXPECT_TRUE(out.cancelled);
    EXPECT_FALSE(out.improved);
    EXPECT_TRUE(out.edits.empty());
    EXPECT_EQ(Strategy(), before);
}

TEST_F(QCalcButtonsOnSampleBook, SystemsWithoutASearch) {
    struct Case {
        const char* name;
        std::int32_t system;
        bool message;
        bool question;
    };
    const std::vector<Case> cases{
        {"MACD has no search", 5, true, false},
        {"the candlestick patterns' searches are on their page", 26, false, true},
        {"no system", autopilot::kNoSystem, false, false},
    };
    for (const Case& cs : cases) {
        Strategy().System = cs.system;
        const QCalcButtonOutcome out = RunQCalcButton(&doc_, c::kQCalcSystem, nullptr, 1);
        EXPECT_FALSE(out.searched) << cs.name;
        EXPECT_EQ(!out.messages.empty(), cs.message) << cs.name;
        if (cs.message) EXPECT_EQ(out.messages.front(), chart::kQCalcNotAvailable) << cs.name;
        EXPECT_EQ(out.askPatternPage, cs.question) << cs.name;
        EXPECT_TRUE(out.pageHints.empty()) << cs.name;
    }
}

TEST_F(QCalcButtonsOnSampleBook, TheTrendButtonNeedsATrendStrategy) {
    Strategy().TakeSides = autopilot::kSidesBoth;
    Strategy().TrendSystem = 7;
    Strategy().TrendChartId = doc_.GetCurrentChart()->GetInstanceId();
    const QCalcButtonOutcome out = RunQCalcButton(&doc_, c::kQCalcTrend, nullptr, 1);
    EXPECT_FALSE(out.searched);
    EXPECT_FALSE(out.refresh);
    EXPECT_FALSE(RunQCalcButton(nullptr, c::kQCalcStop, nullptr, 1).searched);
}

TEST_F(QCalcButtonsOnSampleBook, AnIndicatorSearchBringsItsPageForwardWhenItImproves) {
    // RSI over a few periods and thresholds.
    chart_->SetStudyShown(22, true);
    Strategy().System = 7;
    const double bounds[6] = {5, 9, 25, 27, 70, 72};  // period, threshold 1, threshold 2
    for (int n = 1; n <= 6; ++n) ASSERT_TRUE(autopilot::WriteQCalcBound(7, n, bounds[n - 1]));
    const QCalcButtonOutcome out = RunQCalcButton(&doc_, c::kQCalcSystem, nullptr, 2);
    EXPECT_TRUE(out.searched);
    EXPECT_TRUE(out.redraw);
    EXPECT_TRUE(out.refresh);
    if (out.improved) {
        ASSERT_EQ(out.pageHints.size(), 1u);
        EXPECT_EQ(out.pageHints[0].first, chart::kQCalcIndicatorPageHint);
        EXPECT_EQ(out.pageHints[0].second, 22);
    } else {
        EXPECT_TRUE(out.pageHints.empty());
    }
}

}  // namespace
}  // namespace orva::panel
