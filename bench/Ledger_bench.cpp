// Benchmark: the account ledger's rows of an account of 10,000 orders
// (futures orders, most of them pending, and options), for
// the Pending Orders and Open Positions views, sorted by date and by symbol.
// The goal is under 50 ms for a view.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/SampleCorn.h"
#include "panel/AccountLedger.h"
#include "trading/FuturesOptionOrder.h"
#include "trading/FuturesOrder.h"
#include "trading/OrvaAccount.h"

namespace {

/// A ledger source over an account with no charts open.
class LedgerBenchSource final : public orva::panel::LedgerSource {
public:
    explicit LedgerBenchSource(orva::trading::OrvaAccount& account) : account_(account) {}
    orva::trading::OrvaAccount* Account() override { return &account_; }
    orva::chart::OrvaChart* CurrentChart() override { return nullptr; }
    orva::chart::OrvaChart* ChartOf(const orva::marketdata::ContractKey&) override { return nullptr; }
    const std::vector<orva::panel::ClosedPosition>& ClosedPositions() override { return closed_; }
    void Refresh() override {}

private:
    orva::trading::OrvaAccount& account_;
    std::vector<orva::panel::ClosedPosition> closed_;
};

/// 10,000 orders over four corn contracts and a year of order dates.
std::unique_ptr<orva::trading::OrvaAccount> MakeLedgerBenchAccount() {
    auto account = std::make_unique<orva::trading::OrvaAccount>();
    const char* codes[] = {"2024H", "2024K", "2024N", "2024Z"};
    orva::marketdata::VDate start;
    start.SetYmd(2024, 1, 2);
    for (int i = 0; i < 10000; ++i) {
        const orva::marketdata::ContractKey key(orva::bench::kSampleCorn, codes[i % 4]);
        const orva::marketdata::VDate date = start + (i * 7) % 365;
        if (i % 10 == 9) {
            auto option = std::make_unique<orva::trading::FuturesOptionOrder>();
            option->contract = key;
            option->side = orva::trading::kBuyCall;
            option->strike = 400 + i % 20;
            option->orderDate = date;
            account->Orders().Add(std::move(option));
            continue;
        }
        auto order = std::make_unique<orva::trading::FuturesOrder>();
        order->contract = key;
        order->orderDate = date;
        order->filledDate = i % 10 == 0 ? date + 1 : date;  // a tenth filled, the rest pending
        order->quantity = 1 + i % 3;
        order->buy = i % 2 == 0;
        if (i % 50 == 0) order->SetAssociation(orva::trading::AssocPosition, true);
        account->Orders().Add(std::move(order));
    }
    return account;
}

void BM_LedgerRows(benchmark::State& state) {
    orva::chart::OrvaChart chart;
    if (!orva::bench::LoadSampleCornContinuation(chart)) {
        state.SkipWithError("the sample data is missing");
        return;
    }
    const std::unique_ptr<orva::trading::OrvaAccount> account = MakeLedgerBenchAccount();
    LedgerBenchSource source(*account);
    const int view = static_cast<int>(state.range(0));
    const int column = static_cast<int>(state.range(1));
    std::size_t rows = 0;
    for (auto _ : state) {
        const std::vector<orva::panel::LedgerItem> built =
            orva::panel::BuildLedgerRows(source, view, orva::panel::kShowAll, column, 0);
        rows = built.size();
        benchmark::DoNotOptimize(built.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
/// The same rows sorted by the pairwise comparison alone, which makes both
/// rows' keys at every comparison: the peer of the sort that keys each row once.
void BM_LedgerRowsPairwiseKeys(benchmark::State& state) {
    orva::chart::OrvaChart chart;
    if (!orva::bench::LoadSampleCornContinuation(chart)) {
        state.SkipWithError("the sample data is missing");
        return;
    }
    const std::unique_ptr<orva::trading::OrvaAccount> account = MakeLedgerBenchAccount();
    LedgerBenchSource source(*account);
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<orva::panel::LedgerItem> rows =
            orva::panel::CollectLedgerRows(source, orva::panel::kPendingOrders, orva::panel::kShowAll);
        std::stable_sort(rows.begin(), rows.end(), [column](const auto& a, const auto& b) {
            return orva::panel::CompareLedgerRows(a, b, column);
        });
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_LedgerRowsPairwiseKeys)->ArgName("sortColumn")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LedgerRows)
    ->ArgNames({"view", "sortColumn"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
