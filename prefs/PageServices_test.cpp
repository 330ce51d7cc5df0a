// The program's page services on a real book document: what marking a
// chart's Autopilot stale does to the account's order markers.
#include "prefs/PageServices.h"

#include <gtest/gtest.h>

#include "autopilot/AutopilotEngine.h"
#include "chart/OrvaChart.h"
#include "document/ActiveDocument.h"
#include "document/COrvaDoc.h"
#include "document/GeneratedChartFactory.h"
#include "platform/Registry.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/FakeUiHost.h"
#include "testsupport/ScopedGlobal.h"
#include "tools/ToolOrderMarker.h"
#include "trading/AccountAutopilotOrders.h"

namespace orva::prefs {
namespace {

using document::COrvaDoc;

// Tools marked for deletion can still be in the chart's list, so they are skipped; otherwise a
// removed order would still count as shown.
int ShownOrderMarkers(const orva::chart::OrvaChart& chart) {
    int n = 0;
    for (const auto& tool : chart.GetTools())
        if (!tool->IsMarkedForDeletion() && dynamic_cast<orva::tools::ToolOrderMarker*>(tool.get()) != nullptr) ++n;
    return n;
}

// Each case builds a book of two charts, shows one order on the current one, marks one chart and
// then checks the engine's flag, the markers and the refresh count.
TEST(BookPageServicesTest, MarkingAnAutopilotStaleTakesTheCurrentChartsRunOrdersOff) {
    struct Case {
        const char* name;
        bool marksCurrent;  // else the book's other chart
        bool autoRecalc;
        bool dirty;             // the marked chart's engine afterwards
        bool currentOrdersGo;   // the current chart's Autopilot orders leave it
    };
    // The third case separates the two outcomes: the marked chart turns dirty, yet the current
    // chart keeps its orders.
    const Case cases[] = {
        {"the current chart, recalculating on its own", true, true, true, true},
        {"the current chart, not recalculating on its own", true, false, false, false},
        {"another chart, recalculating on its own", false, true, true, false},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that no case sees another's state. Destruction runs in
        // reverse, so `installed` and `mainWindow` end before the document and host they were
        // given.
        orva::platform::ScopedMemoryRegistry registry;
        orva::test::FakePrompter prompter;
        document::test::GeneratedChartFactory factory;
        COrvaDoc doc{factory};
        orva::test::FakeUiHost host;
        orva::test::ScopedGlobal mainWindow(&orva::platform::SetUiHost, &host);
        orva::test::ScopedGlobal installed(&document::SetActiveChartDoc, &doc);
        ASSERT_TRUE(doc.AddChart({1, "B"}));
        // Has to be taken before the second AddChart, which makes the new chart the current one.
        orva::chart::OrvaChart& other = *document::ActiveChartObject();
        ASSERT_TRUE(doc.AddChart({1, "A"}));
        orva::chart::OrvaChart& current = *document::ActiveChartObject();
        ASSERT_NE(&current, &other);
        orva::chart::OrvaChart& marked = c.marksCurrent ? current : other;
        // Both charts get the same flags, so the cases differ only in which chart is marked and
        // whether it recalculates on its own.
        for (orva::chart::OrvaChart* chart : {&current, &other}) {
            chart->autopilot.AutoRecalc = c.autoRecalc;
            chart->autopilot.SetCalculated(true);
        }
        // One order of the last run shown on the current chart.
        orva::trading::AccountAutopilotOrders sink(doc.GetAccount());
        orva::autopilot::AutopilotOrder order;
        order.price = current.GetClose(0);
        order.date = current.GetBarDate(0);
        sink.Place(order);
        // At least one marker must be there first; with none, the check for 0 afterwards would
        // pass without anything having been removed.
        const int before = ShownOrderMarkers(current);
        ASSERT_GT(before, 0) << c.name;
        int refreshes = 0;
        // Only the refresh hook is installed; the other hooks stay empty.
        BookPageServices services({.refreshAutopilot = [&] { ++refreshes; }});

        services.MarkAutopilot(marked);

        EXPECT_EQ(marked.autopilot.IsDirty(), c.dirty) << c.name;
        // Counts on the current chart even when the other was marked: if `before` is 1, the first
        // case expects 0 and the other two expect 1.
        EXPECT_EQ(ShownOrderMarkers(current), c.currentOrdersGo ? 0 : before) << c.name;
        EXPECT_EQ(refreshes, 1) << c.name << ": the main window is asked to refresh the Autopilot either way";
    }
}

}  // namespace
}  // namespace orva::prefs
