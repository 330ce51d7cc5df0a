// Every routine of the indicator engine on a contract of the shipped sample
// data, against reference values kept in indicators/testdata: the values and
// signals must stay what they were when the reference was written, to the
// last bit, whatever is done to the engine's speed; only the routines that
// keep window sums running (instead of summing every window again) may differ
// in the last bits, by at most 1e-12 of the value (of 1 for values below 1),
// and their signals not at all. Set
// ORVA_WRITE_INDICATOR_REFERENCE=1 to write the reference again (only for a
// deliberate change of values, which the commit then explains).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "indicators/RoutineTable.h"
#include "indicators/TestBars.h"
#include "platform/Registry.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "testsupport/TestData.h"

namespace orva::chart {
namespace {

using namespace orva::indicators;

using orva::sampledata::test::kCorn;

/// Routines whose running window sums round differently from a rescan.
bool KeepsRunningSums(const std::string& name) { return name == "MoneyFlowIndex"; }

/// One routine's outputs as stored: the values bar by bar, then the routine's
/// buy and sell bits of every bar.
struct Outputs {
    std::string name;
    std::vector<double> values;
    std::vector<std::uint32_t> signals;  // buy, sell of bar 0, then bar 1...
};

std::vector<Outputs> ComputeAll(const BarSource& bars) {
    std::vector<Outputs> all;
    IndicatorEngine engine;
    for (const RoutineEntry& r : Routines()) {
        SignalSlots slots(bars.Count());
        auto run = r.make();
        run->Compute(engine, bars, slots);
        Outputs o{std::string(r.name), run->Values(), {}};
        for (const SignalFlags& f : slots) {
            o.signals.push_back(f.BuyBits(r.signalLine, r.signalKind) & r.signalBit);
            o.signals.push_back(f.SellBits(r.signalLine, r.signalKind) & r.signalBit);
        }
        all.push_back(std::move(o));
    }
    return all;
}

template <class T>
void Put(std::ofstream& out, const T& v) {
    out.write(reinterpret_cast<const char*>(&v), sizeof v);
}
template <class T>
bool Get(std::ifstream& in, T& v) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&v), sizeof v));
}

void Write(const std::filesystem::path& path, const std::vector<Outputs>& all) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const Outputs& o : all) {
        Put(out, static_cast<std::uint32_t>(o.name.size()));
        out.write(o.name.data(), static_cast<std::streamsize>(o.name.size()));
        Put(out, static_cast<std::uint32_t>(o.values.size()));
        for (double v : o.values) Put(out, std::bit_cast<std::uint64_t>(v));
        Put(out, static_cast<std::uint32_t>(o.signals.size()));
        for (std::uint32_t s : o.signals) Put(out, s);
    }
}

std::vector<Outputs> Read(const std::filesystem::path& path) {
    std::vector<Outputs> all;
    std::ifstream in(path, std::ios::binary);
    std::uint32_t n = 0;
    while (Get(in, n)) {
        Outputs o;
        o.name.resize(n);
        in.read(o.name.data(), n);
        Get(in, n);
        o.values.resize(n);
        for (double& v : o.values) {
            std::uint64_t bits = 0;
            Get(in, bits);
            v = std::bit_cast<double>(bits);
        }
        Get(in, n);
        o.signals.resize(n);
        for (std::uint32_t& s : o.signals) Get(in, s);
        if (!in) break;
        all.push_back(std::move(o));
    }
    return all;
}

TEST(IndicatorReference, EveryRoutineKeepsItsValuesOnTheSampleData) {
    orva::platform::ScopedMemoryRegistry registry;
    ASSERT_NE(orva::sampledata::test::SharedSampleDatabase(), nullptr);
    OrvaChart chart;
    ASSERT_TRUE(
        chart.LoadContractData(orva::marketdata::ContractKey(kCorn, orva::sampledata::test::NthContract(kCorn, 20))));
    const ChartBarSource bars(chart);
    ASSERT_GE(bars.Count(), 150u);
    const std::vector<Outputs> now = ComputeAll(bars);

    const auto path = orva::test::SourcePath("indicators/testdata/SampleCornReference.bin");
    if (const char* w = std::getenv("ORVA_WRITE_INDICATOR_REFERENCE"); w && std::string(w) == "1") {
        Write(path, now);
        GTEST_SKIP() << "reference written to " << path;
    }
    const std::vector<Outputs> want = Read(path);
    ASSERT_FALSE(want.empty()) << "no reference at " << path;
    for (const Outputs& w : want) {
        const Outputs* got = nullptr;
        for (const Outputs& o : now)
            if (o.name == w.name) got = &o;
        if (!got) {
            ADD_FAILURE() << w.name << ": the routine is gone";
            continue;
        }
        ASSERT_EQ(got->values.size(), w.values.size()) << w.name;
        for (std::size_t i = 0; i < w.values.size(); ++i) {
            const double g = got->values[i], v = w.values[i];
            const bool same = orva::indicators::test::SameBitsOrNaN(g, v) ||
                              (KeepsRunningSums(w.name) && std::fabs(g - v) <= 1e-12 * std::max(1.0, std::fabs(v)));
            if (!same) {
                ADD_FAILURE() << w.name << ": element " << i << " (bar " << i / (w.values.size() / bars.Count())
                              << ") want " << std::setprecision(17) << v << " got " << g;
                break;
            }
        }
        ASSERT_EQ(got->signals.size(), w.signals.size()) << w.name;
        for (std::size_t i = 0; i < w.signals.size(); ++i)
            if (got->signals[i] != w.signals[i]) {
                ADD_FAILURE() << w.name << ": bar " << i / 2 << (i % 2 ? " sell" : " buy") << " bits want "
                              << w.signals[i] << " got " << got->signals[i];
                break;
            }
    }
    EXPECT_EQ(now.size(), want.size()) << "routines added since the reference was written";
}

}  // namespace
}  // namespace orva::chart
