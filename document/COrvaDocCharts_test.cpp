// The document's chart operations on both kinds of chart: the real chart
// object (OrvaBookChart over an OrvaChart bound to generated bars) and the
// test double of the other document tests. Each behaviour is checked through
// what the chart itself then holds, so a chart class that leaves an operation
// without effect fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "chart/ChartTestFixtures.h"
#include "document/COrvaDoc.h"
#include "document/FakeBookChart.h"
#include "document/GeneratedChartFactory.h"
#include "document/OrvaBookChart.h"
#include "tools/ToolOrderMarker.h"
#include "trading/AccountAutopilotOrders.h"
#include "platform/Registry.h"
#include "testsupport/FakePrompter.h"

namespace orva::document {
namespace {

// The step test asserts this count before it relies on index 9, which is kBars - 1, as the last
// bar.
constexpr int kBars = 10;
// The same number serves as the indicator index on the real chart and as the entry looked for in
// the double's list of invalidated studies.
constexpr int kVolumeByPrice = 38;

/// Real charts: every contract gets ten generated daily bars.
using RealChartFactory = test::GeneratedChartFactory;

/// What the tests read and set on a real chart.
struct OnRealChart {
    using Factory = RealChartFactory;
    // The result of ChartObjectOf is dereferenced unchecked, so this may be used only on charts
    // that the real factory made.
    static orva::chart::OrvaChart& Of(BookChart& c) { return *ChartObjectOf(&c); }
    static void MarkAutopilotCurrent(BookChart& c) { Of(c).autopilot.SetCalculated(true); }
    static bool AutopilotDirty(BookChart& c) { return Of(c).autopilot.IsDirty(); }
    // Called for its effect alone: asking for one value makes the chart compute the study, and the
    // value itself is dropped.
    static void ComputeVolumeByPrice(BookChart& c) { Of(c).GetIndicatorValue(kVolumeByPrice, 0); }
    static bool VolumeByPriceComputed(BookChart& c) { return Of(c).IsIndicatorComputed(kVolumeByPrice); }
};

/// The same on the test double, which records the calls.
struct OnTestDouble {
    using Factory = test::FakeChartFactory;
    static test::FakeBookChart& Of(BookChart& c) { return static_cast<test::FakeBookChart&>(c); }
    static void MarkAutopilotCurrent(BookChart& c) { Of(c).autopilotDirty_ = 0; }
    static bool AutopilotDirty(BookChart& c) { return Of(c).autopilotDirty_ > 0; }
    // The double computes nothing. A study counts as computed while it is absent from the list of
    // invalidated ones, so emptying the list stands for computing it.
    static void ComputeVolumeByPrice(BookChart& c) { Of(c).invalidated_.clear(); }
    static bool VolumeByPriceComputed(BookChart& c) {
        const auto& dropped = Of(c).invalidated_;
        return std::find(dropped.begin(), dropped.end(), kVolumeByPrice) == dropped.end();
    }
};

template <class Kind>
class DocChartsTest : public ::testing::Test {
protected:
    // Relies on AddChart making the new chart current. The check is an EXPECT because gtest's
    // ASSERT macros need a function that returns void.
    BookChart& AddChart(const char* code) {
        EXPECT_TRUE(doc_.AddChart({1, code}));
        return *doc_.GetCurrentChart();
    }

    // Members are built in this order and destroyed in reverse, so the registry, prompter and
    // factory exist before the document and outlast it.
    orva::platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
    typename Kind::Factory factory_;
    COrvaDoc doc_{factory_};
};

using ChartKinds = ::testing::Types<OnRealChart, OnTestDouble>;
TYPED_TEST_SUITE(DocChartsTest, ChartKinds);

TYPED_TEST(DocChartsTest, StepCurrentBarStaysWithinTheBars) {
    BookChart& chart = this->AddChart("A");
    ASSERT_EQ(chart.GetBarCount(), kBars);
    struct Case {
        int from, step, to;
    };
    // Sums outside 0 to 9 stop at the nearer end: 2 - 5 gives 0 and 8 + 20 gives 9. 9 + INT32_MAX
    // does not fit in 32 bits, so a plain int addition before the clamping would overflow.
    for (const Case& c : {Case{2, -5, 0}, Case{2, 3, 5}, Case{8, 20, 9}, Case{0, INT32_MIN, 0}, Case{9, INT32_MAX, 9}}) {
        chart.SetCurrentBar(c.from);
        this->doc_.StepCurrentBar(c.step);
        EXPECT_EQ(chart.GetCurrentBar(), c.to) << c.from << " + " << c.step;
    }
}

TYPED_TEST(DocChartsTest, StepCurrentBarMarksTheAutopilotDirtyAndDropsTheVolumeByPriceProfile) {
    BookChart& chart = this->AddChart("A");
    chart.SetCurrentBar(4);
    // Both results are first made current, and the two assertions below confirm it; otherwise the
    // later checks could pass without the step having done anything.
    TypeParam::ComputeVolumeByPrice(chart);
    TypeParam::MarkAutopilotCurrent(chart);
    ASSERT_TRUE(TypeParam::VolumeByPriceComputed(chart));
    ASSERT_FALSE(TypeParam::AutopilotDirty(chart));
    this->doc_.SetModifiedFlag(false);

    this->doc_.StepCurrentBar(1);

    EXPECT_EQ(chart.GetCurrentBar(), 5);
    EXPECT_TRUE(TypeParam::AutopilotDirty(chart));
    EXPECT_FALSE(TypeParam::VolumeByPriceComputed(chart));
    EXPECT_TRUE(this->doc_.IsModified());
}

// Runs on the real chart only, since it looks at the engine's own flags and at the order markers
// among the chart's tools.
TEST(DocAutopilotDirtyTest, MarkingTheResultsStaleHasTheNextFullRunPlaceItsOrdersAgain) {
    orva::platform::ScopedMemoryRegistry registry;
    orva::test::FakePrompter prompter;
    RealChartFactory factory;
    COrvaDoc doc{factory};
    ASSERT_TRUE(doc.AddChart({1, "A"}));
    orva::autopilot::AutopilotEngine& engine = ChartObjectOf(doc.GetCurrentChart())->autopilot;
    struct Case {
        const char* name;
        bool autoRecalc;
        std::function<void()> act;
        bool marked;
    };
    const Case cases[] = {
        {"a step with automatic recalculation", true, [&] { doc.StepCurrentBar(1); }, true},
        {"a step without it", false, [&] { doc.StepCurrentBar(-1); }, false},
        {"a forced marking without it", false, [&] { EXPECT_TRUE(doc.MarkAutopilotDirty(true)); }, true},
        {"an unforced marking without it", false, [&] { EXPECT_FALSE(doc.MarkAutopilotDirty(false)); }, false},
    };
    orva::chart::OrvaChart& object = *ChartObjectOf(doc.GetCurrentChart());
    // Tools flagged for deletion may still be in the list, so they are left out of the count.
    auto shownAutopilotMarkers = [&] {
        int n = 0;
        for (const auto& tool : object.GetTools())
            if (!tool->IsMarkedForDeletion() && dynamic_cast<orva::tools::ToolOrderMarker*>(tool.get()) != nullptr) ++n;
        return n;
    };
    // Each case starts from a calculated engine with its orders placed, whatever the case before
    // it left behind.
    for (const Case& c : cases) {
        engine.AutoRecalc = c.autoRecalc;
        engine.SetCalculated(true);
        engine.OrdersPlaced = true;
        // One order of the last run shown on the chart.
        orva::trading::AccountAutopilotOrders sink(doc.GetAccount());
        orva::autopilot::AutopilotOrder order;
        order.price = object.GetClose(0);
        order.date = object.GetBarDate(0);
        sink.Place(order);
        // Counted anew for each case: an unmarked case keeps its markers, so the next one may
        // start with more than its own order.
        const int before = shownAutopilotMarkers();
        ASSERT_GT(before, 0) << c.name;
        c.act();
        EXPECT_EQ(engine.IsDirty(), c.marked) << c.name;
        // Clearing OrdersPlaced together with the marking is what lets the next full run place its
        // orders again.
        EXPECT_EQ(engine.OrdersPlaced, !c.marked) << c.name;
        // Marked stale, the run's shown orders go; the next run shows them again.
        EXPECT_EQ(shownAutopilotMarkers(), c.marked ? 0 : before) << c.name;
    }
}

TYPED_TEST(DocChartsTest, TogglingStudiesShowsSelectsAndHidesThem) {
    BookChart& chart = this->AddChart("A");
    for (int s = 0; s < 40; ++s) chart.SetStudyShown(s, false);
    chart.SetSelectedStudy(-1);
    this->doc_.ToggleIndicator(3);
    this->doc_.ToggleIndicator(7);
    EXPECT_TRUE(chart.IsStudyShown(3));
    EXPECT_TRUE(chart.IsStudyShown(7));
    EXPECT_EQ(chart.GetSelectedStudy(), 7);
    // The search for the next shown study wraps: nothing is shown after 7, so it comes round to 3.
    // Once 3 is hidden too, none is left and the selection becomes -1.
    this->doc_.ToggleIndicator(7);  // hiding the selected study selects the next shown one
    EXPECT_FALSE(chart.IsStudyShown(7));
    EXPECT_EQ(chart.GetSelectedStudy(), 3);
    this->doc_.ToggleIndicator(3);
    EXPECT_EQ(chart.GetSelectedStudy(), -1);
    this->doc_.SetShowAllIndicators(true);
    EXPECT_TRUE(chart.GetShowAll());
    this->doc_.SetShowAllIndicators(false);
    EXPECT_FALSE(chart.GetShowAll());
}

}  // namespace
}  // namespace orva::document
