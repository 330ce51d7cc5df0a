// Benchmark: recompute of a simulated account of 1,000 orders (futures,
// spreads and options) over contract months of 5,000 daily bars, from
// scratch and for one bar later than the last computation, in a book that
// has a chart of each contract and of the spread (so the position passes run).
#include <benchmark/benchmark.h>

#include "tools/Tool.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "testsupport/NullAccountHost.h"
#include "trading/ContractLookup.h"
#include "trading/FuturesOptionOrder.h"
#include "trading/OrvaAccount.h"

namespace {

using orva::marketdata::ContractKey;
using orva::marketdata::VDate;

/// A chart of the book over one contract month's bars.
class BenchChart : public orva::test::NullAccountChart {
public:
    BenchChart(ContractKey key, orva::marketdata::FuturesDataHandle bars) : key_(std::move(key)), bars_(std::move(bars)) {}
    ContractKey GetContractKey() const override { return key_; }
    int GetChartType() const override { return key_.IsSpread() ? 5 : 1; }
    // Binary search for the first bar on or after the date, so the records must be in date order.
    // A date between two bars gives the later one; a date past the last bar gives -1.
    int FindBarByDate(const VDate& date) const override {
        const auto& r = bars_->GetRecords();
        auto it = std::lower_bound(r.begin(), r.end(), date,
                                   [](const auto& bar, const VDate& d) { return bar.GetDate() < d; });
        return it == r.end() ? -1 : static_cast<int>(it - r.begin());
    }
    VDate GetBarDate(int index) const override { return bars_->GetRecords()[static_cast<std::size_t>(index)].GetDate(); }
    int GetBarCount() const override { return static_cast<int>(bars_->GetRecords().size()); }
    float GetClose(int index) const override { return bars_->GetRecords()[static_cast<std::size_t>(index)].GetClose(); }
    int GetCurrentBar() const override { return GetBarCount() - 1; }
    std::wstring GetUnitAbbrevText() const override { return L"bu"; }
    double GetPointValue() const override { return 50.0; }

private:
    ContractKey key_;
    orva::marketdata::FuturesDataHandle bars_;
};

// Owns the charts and tools and hands out plain pointers to them. CurrentChart takes the first
// entry, so charts must not be empty once an account asks for it.
class BenchHost : public orva::test::NullAccountHost {
public:
    const orva::trading::AccountChart* CurrentChart() const override { return charts.front().get(); }
    std::vector<const orva::trading::AccountChart*> BookCharts() const override {
        std::vector<const orva::trading::AccountChart*> all;
        for (const auto& c : charts) all.push_back(c.get());
        return all;
    }
    // The current chart keeps the order markers the account adds, as a book's chart does.
    std::vector<orva::tools::Tool*> CurrentChartTools() override {
        std::vector<orva::tools::Tool*> all;
        for (const auto& t : tools) all.push_back(t.get());
        return all;
    }
    // Newest tool first. The insertion moves only the owning pointers, so tool addresses given out
    // earlier stay valid.
    orva::tools::Tool* AddCurrentChartTool(std::unique_ptr<orva::tools::Tool> tool) override {
        tools.insert(tools.begin(), std::move(tool));
        return tools.front().get();
    }
    std::vector<std::unique_ptr<BenchChart>> charts;
    std::vector<std::unique_ptr<orva::tools::Tool>> tools;
};

using orva::trading::FuturesOrder;
using orva::trading::OrvaAccount;

constexpr int kBars = 5000;
constexpr int kOrders = 1000;
constexpr int kFirstId = 990501;

// Sets up the shared data: price files for two symbols, then an account whose orders refer to
// them. The symbols must be written and registered before Build looks up their months.
struct AccountFixture {
    AccountFixture() {
        // The process id keeps two runs at the same time from sharing, and deleting, one folder.
        folder = std::filesystem::temp_directory_path() / ("orva_account_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        orva::marketdata::TheSymbolDatabase().InstallOptionPricing();
        for (int s = 0; s < 2; ++s) WriteSymbol(kFirstId + s, s == 0 ? "BQA" : "BQB", 400.0f + 200.0f * s);
        Build();
    }
    ~AccountFixture() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Builds a symbol in memory, writes its files, then loads a second object from the folder and
    // registers that one, so the benchmark works on data that has been through the files.
    void WriteSymbol(int id, const std::string& code, float base) {
        orva::marketdata::SymbolTerms terms;
        terms.id = id;
        terms.code = code;
        terms.name = code;
        terms.group = "GRAINS";
        terms.pointValue = 50;
        terms.tickSize = 0.25f;
        terms.contractSize = 5000;
        terms.initialMargin = 1000;
        terms.maintenanceMargin = 900;
        auto symbol = std::make_shared<orva::marketdata::VSymbolFutures>(nullptr, terms);
        symbol->SetFolder(folder.string());
        symbol->LoadFuturesData();
        // Seeded by the id, so the two symbols get different price paths that repeat from run to
        // run.
        std::mt19937 rng(static_cast<unsigned>(id));
        std::uniform_real_distribution<float> step(-3.0f, 3.0f);
        float close = base;
        VDate d = VDate::FromYmd(1990, 1, 1);
        // One bar per pass. The inner loop first moves d past the days numbered below 2, so
        // skipped days leave gaps in the dates but do not reduce the bar count.
        for (int i = 0; i < kBars; ++i, d += 1) {
            while (d.GetDayOfWeek() < 2) d += 1;
            const float open = close + step(rng);
            close = open + step(rng);
            // Both months get identical bars; high and low lie one point outside open and close.
            for (const char* month : {"2040H", "2040N"})
                symbol->AddFuturesContract(month, 1, d.GetYyyymmdd(), open, std::max(open, close) + 1.0f,
                                           std::min(open, close) - 1.0f, close, 100, 1000);
            if (id == kFirstId) dates.push_back(d);
        }
        symbol->WriteFuturesFile();
        if (id == kFirstId) {
            // Calls and puts of 2040H every 25 points; one quote each, the rest priced.
            symbol->LoadOptionsData();
            // Strikes 200 to 600 in steps of 25 are 17, which times two types makes 34 contracts.
            // Build picks its strikes as 200 + 25 * (k % 17) and relies on this range.
            for (int strike = 200; strike <= 600; strike += 25)
                for (char type : {'C', 'P'})
                    symbol->AddOptionsContract("2040H", 1, static_cast<float>(strike), type, dates.front().GetYyyymmdd(),
                                               10.0f, true);
            symbol->WriteOptionsFile();
            symbol->UnloadOptionsData();
        }
        symbol->WriteSymbolFile();
        symbol->UnloadFuturesData();
        auto loaded = std::make_shared<orva::marketdata::VSymbolFutures>(&orva::marketdata::TheSymbolDatabase(),
                                                                         folder.string(), id);
        loaded->LoadSymbolFile();
        orva::marketdata::TheSymbolDatabase().AddSymbol(loaded, false);
    }

    // 500 single orders of every type, 300 spreads between the two symbols,
    // 200 option orders.
    void Build() {
        // A fixed seed repeats the same orders from run to run. The draws share one sequence, so
        // adding or removing one shifts the values of the later orders.
        std::mt19937 rng(11);
        // Bars 0 to 4998: no order is dated on the last bar, so stepping onto it brings in no new
        // order.
        std::uniform_int_distribution<int> at(0, kBars - 2), type(0, 5), coin(0, 1), qty(1, 3);
        std::uniform_real_distribution<double> away(-20.0, 20.0);
        const orva::marketdata::FuturesDataHandle month = orva::trading::FindFuturesMonth(kFirstId, "2040H");
        const ContractKey spread(1, kFirstId, "2040H", 1, kFirstId + 1, "2040N");
        for (int k = 0; k < kOrders; ++k) {
            const int bar = at(rng);
            const VDate date = dates[static_cast<std::size_t>(bar)];
            auto o = std::make_unique<FuturesOrder>();
            // The coin decides only when k is a multiple of 5; otherwise gtc is true. It is tossed
            // first in either case, so the number of draws here does not depend on k.
            o->gtc = coin(rng) == 1 || k % 5 != 0;
            o->quantity = qty(rng);
            o->SetAllDates(date);
            // The last digit of k picks the kind: 0 to 4 a single order, 5 to 7 a spread, 8 and 9
            // an option. For options the order prepared above is dropped.
            if (k % 10 >= 8) {
                auto option = std::make_unique<orva::trading::FuturesOptionOrder>();
                const double strike = 200 + 25 * (k % 17);
                option->SetFill(ContractKey(kFirstId, "2040H"), strike, date, coin(rng) == 1, coin(rng) == 1);
                option->SetQuantity(qty(rng));
                option->SetPremium(-1.0);
                account.AddOrder(std::move(option));
                continue;
            }
            if (k % 10 < 5) {
                o->SetContract(ContractKey(kFirstId, "2040H"));
                o->buy = coin(rng) == 1;
                o->orderType = type(rng);
                o->orderPrice = month->GetRecords()[static_cast<std::size_t>(bar)].GetClose() + away(rng);
                account.AddOrder(std::move(o));
                continue;
            }
            auto sell = std::make_unique<FuturesOrder>();
            o->SetContract(ContractKey(kFirstId, "2040H"));
            sell->SetContract(ContractKey(kFirstId + 1, "2040N"));
            const bool bought = coin(rng) == 1;
            const int spreadType = type(rng) % 3;
            for (FuturesOrder* leg : {o.get(), sell.get()}) {
                leg->spreadKey = spread;
                leg->orderType = spreadType;
                leg->gtc = o->gtc;
                leg->quantity = o->quantity;
                leg->SetAllDates(date);
                leg->SetAssociation(orva::trading::AssocSpreadLeg, true);
                leg->SetAssociation(orva::trading::AssocSpreadBought, bought);
                // -200 is the gap between the starting prices, 400 - 600.
                leg->spreadPrice = -200.0 + away(rng);
            }
            o->buy = true;
            sell->SetAssociation(orva::trading::AssocSellLeg, true);
            o->AttachSellLeg(std::move(sell));
            account.AddOrder(std::move(o));
        }
        account.initialBalance = orva::trading::Money::FromDollars(1e6);
        // The first chart pushed is the current one, here the contract of the single orders.
        host.charts.push_back(std::make_unique<BenchChart>(ContractKey(kFirstId, "2040H"), month));
        host.charts.push_back(std::make_unique<BenchChart>(
            ContractKey(kFirstId + 1, "2040N"), orva::trading::FindFuturesMonth(kFirstId + 1, "2040N")));
        host.charts.push_back(std::make_unique<BenchChart>(spread, orva::trading::BuildSpreadMonth(spread)));
        // Comes after the charts are in place, because the host reads the first of them. Setting
        // the variable, even to an empty value, leaves the account without this host.
        if (std::getenv("ORVA_BENCH_NO_BOOK") == nullptr) account.SetHost(&host);
    }

    std::filesystem::path folder;
    std::vector<VDate> dates;
    // Declared before the account that is given its address, so it is destroyed after it.
    BenchHost host;
    OrvaAccount account;
};

// Built on the first call, which both benchmarks make ahead of their timed loop. They share one
// account, so each pass has to restore its own starting state.
AccountFixture& Fixture() {
    static AccountFixture fixture;
    return fixture;
}

// The computation of the last bar after one of the first bar (which leaves
// every order unfilled) with nothing kept of earlier replays.
void BM_AccountRecomputeFromScratch(benchmark::State& state) {
    AccountFixture& f = Fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.account.ForgetReplayMarks();
        f.account.ComputeAsOf(f.dates.front());
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.account.ComputeAsOf(f.dates.back()));
    }
}
BENCHMARK(BM_AccountRecomputeFromScratch)->Unit(benchmark::kMillisecond);

// The account stepped one bar on from the previous computation.
void BM_AccountRecomputeOneBarLater(benchmark::State& state) {
    AccountFixture& f = Fixture();
    // Index 4998, the latest bar an order can be dated on, so no order is still to come after this
    // date.
    const VDate before = f.dates[f.dates.size() - 2];
    for (auto _ : state) {
        state.PauseTiming();
        // Takes the account back a bar outside the timing; without it the second pass would start
        // from the last bar instead of the one before.
        f.account.ComputeAsOf(before);
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.account.ComputeAsOf(f.dates.back()));
    }
}
BENCHMARK(BM_AccountRecomputeOneBarLater)->Unit(benchmark::kMillisecond);

}  // namespace
