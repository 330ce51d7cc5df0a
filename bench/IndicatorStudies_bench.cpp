// The studies outside the routine table: volume by price over 20,000 bars and
// the seasonal study over 25 past contracts of a year of daily bars each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "indicators/IndicatorEngine.h"
#include "indicators/SeasonalStudy.h"

namespace {

using namespace orva::indicators;

// Builds synthetic price series and times two studies on them, so no data files are needed. Volume
// by price runs through an IndicatorEngine over one long bar series; the seasonal study pulls
// whole contracts by code from an in-memory source. Both inputs are made before the timed loops
// and come from fixed formulas, so every run measures the same numbers.
std::vector<BarValues> Bars(std::size_t n) {
    std::vector<BarValues> bars;
    double close = 100.0;
    for (std::size_t i = 0; i < n; ++i) {
        // The sine steps largely cancel out, so the close stays between about 99.9 and 108.1
        // however many bars are asked for.
        close += std::sin(double(i) * 0.37) * 1.5;
        const float c = float(close);
        bars.push_back(BarValues{20000101, c - 0.5f, c + 1.0f, c - 1.0f, c, float(1000 + i % 97), 0});
    }
    return bars;
}

void VolumeByPrice(benchmark::State& state) {
    const VectorBarSource bars(Bars(20000));
    IndicatorEngine engine;
    VolumeRows rows;
    const int back = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The range is made anew in each iteration, while the engine and rows carry over from one
        // to the next.
        BarRange range(bars);
        engine.ComputeVolumeByPrice(range, rows, back, 2.0, 60.0, 12);
        benchmark::DoNotOptimize(rows);
    }
}
// The second argument equals the number of bars, so that run looks back over the whole series.
BENCHMARK(VolumeByPrice)->Arg(275)->Arg(20000);

// An in-memory contract source that ignores the symbol id: CheckSymbol accepts any id, and
// FindContract looks up the code alone, throwing when the code is absent.
class Contracts : public SeasonalContractSource {
public:
    Contracts() {
        for (int y = 1987; y <= 2012; ++y) {
            auto c = std::make_shared<orva::marketdata::VContractMonthFutures>(nullptr, y, 12);
            // Each contract's 260 records start on 1 December of the year before its own, so 1987Z
            // begins on 1986-12-01. The year also shifts the sine's phase, which gives every
            // contract a different curve.
            orva::marketdata::VDate d = orva::marketdata::VDate::FromYmd(y - 1, 12, 1);
            for (int j = 0; j < 260; ++j, d += 1) {
                orva::marketdata::VDataRecInterval r(d);
                r.SetClose(float(100 + 10 * std::sin(j * 0.05 + y)));
                c->GetRecords().push_back(r);
            }
            contracts_[std::to_string(y) + "Z"] = c;
        }
    }
    void CheckSymbol(std::int32_t) const override {}
    orva::marketdata::FuturesDataHandle FindContract(std::int32_t, const std::string& code) const override {
        auto it = contracts_.find(code);
        if (it == contracts_.end()) throw std::runtime_error("Not found");
        return it->second;
    }

private:
    std::map<std::string, orva::marketdata::FuturesDataHandle> contracts_;
};

void SeasonalStudyOf25Years(benchmark::State& state) {
    const Contracts contracts;
    // The study is handed a pointer to the source, so the source is declared first and destroyed
    // last.
    SeasonalStudy study(&contracts);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            study.Compute(orva::marketdata::ContractKey(1, "2013Z"), 10, 15, 3, 5, false, true, 20, true));
        // Reset comes after the result has been consumed and lies inside the loop, so its cost is
        // counted too.
        study.Reset();
    }
}
BENCHMARK(SeasonalStudyOf25Years)->Unit(benchmark::kMillisecond);

}  // namespace
