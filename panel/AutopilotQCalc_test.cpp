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
#include "settings/RegistryServices.h"
#include "sampledata/SampleBook.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "testsupport/FakePrompter.h"

namespace orva::panel {
namespace {

namespace c = apctl;

// Opens the sample book for each test and gives its current chart a one-tic stop, a starting point
// that a search can improve on. The tests change the strategy, press a button through
// RunQCalcButton and check both the outcome and the strategy itself.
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
        // Bounds 1 and 2 of mode -5 are the lowest and highest stop tried, here 1 to 60 in place
        // of the default 2 to 200.
        ASSERT_TRUE(autopilot::WriteQCalcBound(-5, 1, 1.0));
        ASSERT_TRUE(autopilot::WriteQCalcBound(-5, 2, 60.0));
    }
    // Returns the chart's own strategy, so a change made through it is what the button reads, and
    // the search's result shows up in it. Tests that compare before and after must take a copy
    // first.
    autopilot::AutopilotStrategy& Strategy() { return chart_->autopilot.strategy; }

    // Declared before the document so that it is created first and destroyed last: the book is
    // opened and closed while the registry in memory is in place.
    platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
    document::COrvaDoc doc_;
    chart::OrvaChart* chart_ = nullptr;
};

TEST_F(QCalcButtonsOnSampleBook, ABetterStopIsShownInItsEditBox) {
    // A null control means that no progress is reported and nothing can cancel; the search uses
    // two threads.
    const QCalcButtonOutcome out = RunQCalcButton(&doc_, c::kQCalcStop, nullptr, 2);
    ASSERT_TRUE(out.searched);
    ASSERT_TRUE(out.improved) << "a one-tic stop is beaten by a wider one";
    EXPECT_TRUE(out.refresh);
    // The search writes its best value into the strategy itself; the edit text only mirrors it.
    EXPECT_NE(Strategy().StopAmount, 1.0);
    ASSERT_EQ(out.edits.size(), 1u);
    EXPECT_EQ(out.edits[0].first, c::kStopAmount);
    // The edit box shows a stop in tics without decimals, so the expected text is built with none.
    const std::string shown = platform::FixedText(Strategy().StopAmount, 0);
    EXPECT_EQ(out.edits[0].second, std::wstring(shown.begin(), shown.end()));
    EXPECT_TRUE(out.messages.empty());

    // Again from the best stop: nothing better, nothing shown or refreshed.
    const autopilot::AutopilotStrategy best = Strategy();
    const QCalcButtonOutcome again = RunQCalcButton(&doc_, c::kQCalcStop, nullptr, 2);
    // Trials run again, but an equal result does not count as better, so the stop keeps its value
    // and no edit or refresh follows.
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
    // Cancel is set before the search starts, so the outcome does not depend on how soon progress
    // is first reported; the callback merely sets it again.
    control.cancel = true;
    const QCalcButtonOutcome out = RunQCalcButton(&doc_, c::kQCalcStop, &control, 2);
    EXPECT_TRUE(out.cancelled);
    EXPECT_FALSE(out.improved);
    EXPECT_TRUE(out.edits.empty());
    // Comparing the whole strategy also catches a trial value left behind in a field other than
    // the stop.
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
        // Only the system changes from case to case; the outcome is new for each one, so messages
        // and questions do not carry over.
        Strategy().System = cs.system;
        const QCalcButtonOutcome out = RunQCalcButton(&doc_, c::kQCalcSystem, nullptr, 1);
        EXPECT_FALSE(out.searched) << cs.name;
        EXPECT_EQ(!out.messages.empty(), cs.message) << cs.name;
        if (cs.message) EXPECT_EQ(out.messages.front(), chart::kQCalcNotAvailable) << cs.name;
        EXPECT_EQ(out.askPatternPage, cs.question) << cs.name;
        // The refresh flag is not checked because RunQCalcButton sets it for this button whatever
        // the search found.
        EXPECT_TRUE(out.pageHints.empty()) << cs.name;
    }
}

TEST_F(QCalcButtonsOnSampleBook, TheTrendButtonNeedsATrendStrategy) {
    // The trend system and its chart id below are valid, so the sides setting alone keeps the
    // button from searching.
    Strategy().TakeSides = autopilot::kSidesBoth;
    Strategy().TrendSystem = 7;
    Strategy().TrendChartId = doc_.GetCurrentChart()->GetInstanceId();
    const QCalcButtonOutcome out = RunQCalcButton(&doc_, c::kQCalcTrend, nullptr, 1);
    EXPECT_FALSE(out.searched);
    EXPECT_FALSE(out.refresh);
    // A null document returns the empty outcome before any chart is looked up.
    EXPECT_FALSE(RunQCalcButton(nullptr, c::kQCalcStop, nullptr, 1).searched);
}

TEST_F(QCalcButtonsOnSampleBook, AnIndicatorSearchBringsItsPageForwardWhenItImproves) {
    // RSI over a few periods and thresholds.
    chart_->SetStudyShown(22, true);
    Strategy().System = 7;
    // The values are pairs of lowest and highest: period 5 to 9, first threshold 25 to 27, second
    // 70 to 72. Narrow ranges keep the number of trials small.
    const double bounds[6] = {5, 9, 25, 27, 70, 72};  // period, threshold 1, threshold 2
    // Bound numbers start at 1 and the array at 0, hence n - 1.
    for (int n = 1; n <= 6; ++n) ASSERT_TRUE(autopilot::WriteQCalcBound(7, n, bounds[n - 1]));
    const QCalcButtonOutcome out = RunQCalcButton(&doc_, c::kQCalcSystem, nullptr, 2);
    EXPECT_TRUE(out.searched);
    // Redraw and refresh are expected even without a better result, so they are checked outside
    // the branch below.
    EXPECT_TRUE(out.redraw);
    EXPECT_TRUE(out.refresh);
    // Whether the sample data has a better setting is left open; the test only demands that a page
    // hint appears exactly when there is an improvement.
    if (out.improved) {
        ASSERT_EQ(out.pageHints.size(), 1u);
        EXPECT_EQ(out.pageHints[0].first, orva::document::hint::kStudyPage);
        // The hint carries the study's number, 22, which was switched on above, and not the system
        // number 7.
        EXPECT_EQ(out.pageHints[0].second, 22);
    } else {
        EXPECT_TRUE(out.pageHints.empty());
    }
}

}  // namespace
}  // namespace orva::panel

namespace orva::panel {
namespace {

// The form always has six texts, so the list is cut to the boxes shown; otherwise empty entries
// would break the comparison.
std::vector<std::wstring> RangeTestTexts(const QCalcRangeForm& form) {
    return std::vector<std::wstring>(form.texts.begin(), form.texts.begin() + form.boxes);
}

TEST(QCalcRangeSettings, AnEmptyProfileShowsTheDefaultsAndOkStoresThemAll) {
    platform::ScopedMemoryRegistry registry;
    // The registry in memory starts empty, so the defaults are shown in the boxes' own formats:
    // whole numbers, one decimal or two decimals.
    const auto form = OpenQCalcRanges(-5);
    ASSERT_TRUE(form.has_value());
    EXPECT_EQ(form->boxes, 6);
    EXPECT_EQ(RangeTestTexts(*form), (std::vector<std::wstring>{L"2", L"200", L"1.0", L"19.9", L"1.00", L"2000.00"}));
    ASSERT_TRUE(StoreQCalcRanges(-5, form->texts));
    // The value names hold the box number and then the mode without its sign, so box 3 of mode -5
    // is QCALC_3_5.
    for (const char* name : {"QCALC_1_5", "QCALC_2_5", "QCALC_3_5", "QCALC_4_5", "QCALC_5_5", "QCALC_6_5"}) {
        const std::string bytes = settings::GetStringFromRegistry(autopilot::kAutopilotProfileKey, name,
                                                                  platform::RegRoot::CurrentUser, true);
        // Eight bytes are the size of one double: the integer boxes are stored as doubles as well.
        EXPECT_EQ(bytes.size(), 8u) << name;
    }
}

TEST(QCalcRangeSettings, TypingRules) {
    struct Case {
        const char* name;
        int mode;
        int box;  // the box typed into
        std::wstring typed;
        std::optional<std::wstring> replaced;
    };
    // The rows cover both sides of the rules. A 0 is replaced where the minimum is 1 or the value
    // must be above zero, but it stays where only negative numbers are refused.
    const std::vector<Case> cases{
        {"0 in the entry distance", -2, 1, L"0", L"1"},
        {"a negative pattern count", 1028, 1, L"-3", L"0"},
        {"0 kept by the profit exit", -10, 1, L"0", std::nullopt},
        {"0 kept by the second profit exit", -13, 1, L"0", std::nullopt},
        {"0.5 in an RSI threshold reads as the integer 0", 7, 3, L"0.5", L"1"},
        {"zig zag step 0", 2, 1, L"0", L"0.01"},
        {"zig zag step -1", 2, 1, L"-1", L"0.01"},
        {"zig zag step kept", 2, 1, L"0.05", std::nullopt},
        {"CCI thresholds stay negative", 8, 3, L"-110.00", std::nullopt},
        {"an unknown mode has no rule", 5, 1, L"-9", std::nullopt},
    };
    // The box number goes through QCalcRangeRuleBox first, since QCalcRangeCorrection expects the
    // box that owns the rule.
    for (const Case& c : cases)
        EXPECT_EQ(QCalcRangeCorrection(c.mode, QCalcRangeRuleBox(c.box), c.typed), c.replaced) << c.name;
    EXPECT_EQ(QCalcRangeRuleBox(5), 3) << "boxes 4 to 6 run box 3's rule";
}

TEST(QCalcRangeSettings, DefaultsButtonAndSharedValues) {
    platform::ScopedMemoryRegistry registry;
    const auto patterns = OpenQCalcRanges(1026);
    ASSERT_TRUE(patterns.has_value());
    EXPECT_EQ(RangeTestTexts(*patterns), (std::vector<std::wstring>{L"2.0", L"4.0", L"3", L"20"}));
    // Three of the four values differ from those of an empty profile because these boxes have a
    // value of their own for the button. The last two of the six texts are unused and not
    // compared.
    const auto button = QCalcRangeDefaultTexts(1026);
    EXPECT_EQ(std::vector<std::wstring>(button.begin(), button.begin() + 4),
              (std::vector<std::wstring>{L"0.0", L"2.0", L"10", L"20"}));

    // The Herd Tide formulas share their bars-before-signal values.
    auto bollinger = OpenQCalcRanges(-42);
    ASSERT_TRUE(bollinger.has_value());
    // The shared value sits in the last box shown, found from the box count because the two
    // formulas need not have the same number of boxes.
    const int last = bollinger->boxes - 1;
    bollinger->texts[static_cast<std::size_t>(last)] = L"17";
    ASSERT_TRUE(StoreQCalcRanges(-42, bollinger->texts));
    // Opened only after the other mode was stored, so the 17 must come from the shared value;
    // nothing was written under mode -44 itself.
    const auto keltner = OpenQCalcRanges(-44);
    ASSERT_TRUE(keltner.has_value());
    EXPECT_EQ(keltner->texts[static_cast<std::size_t>(keltner->boxes - 1)], L"17");

    EXPECT_FALSE(OpenQCalcRanges(-11).has_value()) << "the trend button before the tab set it";
    EXPECT_FALSE(OpenQCalcRanges(5).has_value()) << "MACD has no ranges";
}

TEST(QCalcRangeSettings, OkConvertsTextsAsTheBoxesReadThem) {
    platform::ScopedMemoryRegistry registry;
    // The texts cover trailing letters, no digits at all, a fraction and a number beyond 32 bits;
    // the two empty ones fill up the array and are not checked.
    std::array<std::wstring, 6> texts{L"3x", L"abc", L"2.5", L"99999999999", L"", L""};
    ASSERT_TRUE(StoreQCalcRanges(-4, texts));
    const autopilot::QCalcBounds b = autopilot::ReadQCalcBounds(-4);
    EXPECT_EQ(b(1), 3.0);
    // Storing does not apply the typing rules, so a text without digits is written as 0.
    EXPECT_EQ(b(2), 0.0);
    EXPECT_EQ(b(3), 2.0) << "an integer box reads 2.5 as 2";
    // The largest 32-bit integer: the reader clamps 99999999999 to it instead of wrapping round.
    EXPECT_EQ(b(4), 2147483647.0);
}

}  // namespace
}  // namespace orva::panel
