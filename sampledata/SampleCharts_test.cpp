// Charts of every type opened on the sample data folder the build ships, as a
// new user first sees them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>

#include "chart/OrvaChart.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Registry.h"
#include "sampledata/SampleDatabaseTesting.h"

namespace orva::chart {
namespace {

namespace fs = std::filesystem;
using orva::marketdata::ContractKey;

using orva::sampledata::test::kCorn;
constexpr int kWheat = 1135;
constexpr int kCrude = 500016;

using orva::sampledata::test::NthContract;

// Each case loads one key into a fresh chart, so no state passes from one chart type to the next.
// The key alone selects the type: a contract code, one of the codes $LD, $LW and $LM, or a pair of
// legs. An ASSERT that fails ends the whole test, so the cases after it are then not run.
TEST(SampleCharts, EveryChartTypeOpensOnTheShippedData) {
    orva::platform::ScopedMemoryRegistry registry;
    ASSERT_NE(orva::sampledata::test::SharedSampleDatabase(), nullptr);

    const std::string cornFirst = NthContract(kCorn, 20);
    const std::string cornNext = NthContract(kCorn, 21);
    const std::string wheat = NthContract(kWheat, 20);
    ASSERT_FALSE(cornFirst.empty());
    struct Case {
        const char* name;
        ContractKey key;
        int type;
        // A lower bound rather than an exact count: 15 * 250 asks for at least 3750 daily bars, 15
        // * 50 for 750 weekly and 15 * 12 for 180 monthly ones.
        int minBars;
    };
    const Case cases[] = {
        {"corn contract", ContractKey(kCorn, cornFirst), chart_type::kContractDaily, 100},
        {"crude oil contract", ContractKey(kCrude, NthContract(kCrude, 60)), chart_type::kContractDaily, 100},
        {"corn long-term daily", ContractKey(kCorn, "$LD"), chart_type::kLongTermDaily, 15 * 250},
        {"corn long-term weekly", ContractKey(kCorn, "$LW"), chart_type::kLongTermWeekly, 15 * 50},
        {"corn long-term monthly", ContractKey(kCorn, "$LM"), chart_type::kLongTermMonthly, 15 * 12},
        {"corn calendar spread", ContractKey(1, kCorn, cornFirst, 1, kCorn, cornNext), chart_type::kSpread, 50},
        {"corn against wheat", ContractKey(1, kCorn, cornFirst, 1, kWheat, wheat), chart_type::kSpread, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaChart chart;
        ASSERT_TRUE(chart.LoadContractData(c.key));
        EXPECT_EQ(chart.GetChartType(), c.type);
        const int bars = chart.GetBarCount();
        EXPECT_GE(bars, c.minBars);
        // Starting at 1 gives each bar a predecessor; the strict comparison rejects two bars of
        // the same date as well as bars out of order.
        for (int i = 1; i < bars; ++i) {
            ASSERT_LT(chart.GetBarDate(i - 1), chart.GetBarDate(i)) << "bar " << i;
        }
        // Every indicator and overlay line can be read at the last bar and is a number.
        for (int id = 0; id <= 131; ++id) {
            // EXPECT lets the loop go on, so one run names each failing id from 0 to 131.
            const float v = chart.GetIndicatorValue(id, bars - 1);
            EXPECT_TRUE(std::isfinite(v)) << "indicator " << id;
        }
    }
}

}  // namespace
}  // namespace orva::chart
