// The Autopilot results bar's handlers on the real sample book: the money
// settings it shows, typed numbers read as the edits read them, staleness
// with and without "Auto Recalc." (the shown results change only when they
// are marked), "Calculate", and "Show Orders" placing the run's orders.
#include "panel/AutopilotResultsBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "autopilot/AutopilotEngine.h"
#include "chart/OrvaChart.h"
#include "document/BookAutopilot.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "platform/Registry.h"
#include "sampledata/SampleBook.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "testsupport/FakePrompter.h"
#include "tools/ToolOrderFutures.h"

namespace orva::panel {
namespace {

// Covers numbers cut short by other characters; "1,000" reads as 1 because the comma ends the
// number.
TEST(AutopilotResultsBar, EditsReadTheLeadingNumberOfTheirText) {
    struct Case {
        const wchar_t* text;
        double value;
    };
    const std::vector<Case> cases{
        {L"50000", 50000.0}, {L"  12.5", 12.5},   {L"-3.25abc", -3.25}, {L"+7", 7.0},
        {L"1e3", 1000.0},    {L"2.5e", 2.5},      {L".5", 0.5},         {L"abc", 0.0},
        {L"", 0.0},          {L"-", 0.0},         {L"5.", 5.0},         {L"1,000", 1.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReadLeadingNumber(c.text), c.value) << std::wstring(c.text).size();
}

// Opens the sample book afresh for each test. The registry and prompter stand before the document
// so that they are built first and destroyed last, and are in place for as long as the book is
// open.
class ResultsBarOnSampleBook : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests may use chart_
        // without checking it.
        ASSERT_NE(sampledata::test::SharedSampleDatabase(), nullptr);
        ASSERT_TRUE(doc_.OpenBookFile(std::filesystem::path(ORVA_SAMPLE_DATA_DIR) / sampledata::kSampleBookName));
        chart_ = document::ChartObjectOf(doc_.GetCurrentChart());
        ASSERT_NE(chart_, nullptr);
    }
    autopilot::AutopilotEngine& Engine() { return chart_->autopilot; }
    // More than a read: stale results are recalculated on the way, and the tests use this to
    // trigger a run.
    double Stat(int index) {
        document::BookAutopilot ap(&doc_);
        return ap.Statistic(index);
    }
    int ShownAutopilotOrders() {
        int n = 0;
        // Tools marked for deletion may still be in the chart's list, so they are left out of the
        // count.
        for (const auto& t : chart_->GetTools())
            if (auto* m = dynamic_cast<tools::ToolOrderFutures*>(t.get()))
                n += !m->IsMarkedForDeletion() && m->IsAutopilotOrder();
        return n;
    }

    platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
    document::COrvaDoc doc_;
    chart::OrvaChart* chart_ = nullptr;
};

TEST_F(ResultsBarOnSampleBook, ControlsShowTheEnginesMoneySettings) {
    // The third decimal shows that the text is rounded, not cut: 25000.126 becomes 25000.13.
    Engine().InitialBalance = 25000.126;
    Engine().Fee = 2.5;
    Engine().AutoRecalc = false;
    Engine().ShowOrders = true;
    const auto c = ResultsBarControlsOf(&doc_);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->initialBalance, L"25000.13");
    EXPECT_EQ(c->fee, L"2.50");
    EXPECT_FALSE(c->autoRecalc);
    EXPECT_TRUE(c->calculateEnabled);
    EXPECT_EQ(c->showOrdersCaption, L"Hide Orders");
    EXPECT_FALSE(ResultsBarControlsOf(nullptr).has_value());
}

TEST_F(ResultsBarOnSampleBook, WithoutAutoRecalcTheResultsWaitForCalculate) {
    const double trades = Stat(autopilot::kTradeCount);
    ASSERT_GT(trades, 0.0);
    const double fees = Stat(autopilot::kTotalFees);
    EXPECT_FALSE(ResultsBarSetAutoRecalc(&doc_, false));
    EXPECT_TRUE(ResultsBarSetFee(&doc_, L"10"));
    EXPECT_EQ(Engine().Fee, 10.0);
    // The fee is stored at once, but the old results stay valid, so the total read next is still
    // the earlier one.
    EXPECT_TRUE(Engine().IsCalculated()) << "not marked while Auto Recalc. is off";
    EXPECT_EQ(Stat(autopilot::kTotalFees), fees);
    EXPECT_TRUE(ResultsBarCalculate(&doc_));
    // The fee is charged on both sides of a trade, so a fee of 10 adds 20 per trade to the earlier
    // total. The tolerance has a relative part for large sums and a small absolute one.
    EXPECT_NEAR(Stat(autopilot::kTotalFees), fees + trades * 2 * 10.0, trades * 2 * 10.0 * 1e-9 + 1e-6);

    // With the box on again, the same kind of edit marks the results stale without "Calculate".
    ResultsBarSetAutoRecalc(&doc_, true);
    EXPECT_TRUE(ResultsBarSetInitialBalance(&doc_, L"100000"));
    EXPECT_FALSE(Engine().IsCalculated());
    document::BookAutopilot ap(&doc_);
    ASSERT_TRUE(ap.EnsureCalculated());
    // The equity curve starts at the initial balance, so its first point proves that the new run
    // used the typed amount.
    EXPECT_EQ(Engine().EquityCurve().at(0).Value, 100000.0);
}

TEST_F(ResultsBarOnSampleBook, StartDateMovesTheRunsFirstBar) {
    const double before = Stat(autopilot::kBarsTested);
    const marketdata::VDate first = chart_->GetBarDate(0);
    int y = 0, m = 0, d = 0;
    // The date of the middle bar is sure to leave bars on both sides in a chart of some length, so
    // the run must get shorter.
    chart_->GetBarDate(chart_->GetBarCount() / 2).GetYmd(y, m, d);
    EXPECT_TRUE(ResultsBarSetStartDate(&doc_, y, m, d));
    EXPECT_FALSE(Engine().StartDatePending);
    const double after = Stat(autopilot::kBarsTested);
    EXPECT_LT(after, before) << "first bar " << first.Format(1);
}

TEST_F(ResultsBarOnSampleBook, ShowOrdersPlacesTheRunsOrdersAndHideRemovesThem) {
    Engine().ShowOrders = false;
    // Forces a run while orders are hidden, to show that such a run places none.
    ASSERT_GT(Stat(autopilot::kTradeCount), 0.0);
    EXPECT_EQ(ShownAutopilotOrders(), 0);
    EXPECT_TRUE(ResultsBarToggleShowOrders(&doc_)) << "shown: the page refreshes";
    EXPECT_TRUE(Engine().ShowOrders);
    EXPECT_FALSE(Engine().IsCalculated());
    // Called for its side effect: the toggle only marked the results, and it is this run that
    // places the orders.
    Stat(autopilot::kTradeCount);
    EXPECT_GT(ShownAutopilotOrders(), 0);
    EXPECT_FALSE(ResultsBarToggleShowOrders(&doc_)) << "hidden: the views repaint";
    // No statistic is read in between, so hiding has to remove the orders without a new run.
    EXPECT_EQ(ShownAutopilotOrders(), 0);
    EXPECT_FALSE(Engine().ShowOrders);
}

}  // namespace
}  // namespace orva::panel
