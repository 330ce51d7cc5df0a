/*
 * Stands in for the chart, the book of charts and the notifier that the back-test reaches through
 * its interfaces, and makes random charts and strategies for broader runs. Tests write straight
 * into public containers, and the overrides answer from them, with a neutral value where nothing
 * was set. Bars and signal slots run in parallel, one slot per bar, so bars are added through
 * `AddBar`. The random makers take the caller's generator and draw in a fixed order; the same seed
 * and standard library give the same trial.
 */
#pragma once
// A chart for the back-test's tests: bars, signal bits, studies shown, Herd
// Tide states and trailing values as plain vectors the test fills.
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "autopilot/AutopilotChart.h"
#include "autopilot/AutopilotSimulation.h"
#include "autopilot/AutopilotStrategy.h"
#include "indicators/SignalFlags.h"
#include "marketdata/VDataRec.h"
#include "marketdata/VDate.h"

namespace orva::autopilot::test {

/// The signal bit of RSI (system 7), read on line 0, kind 0.
inline constexpr std::uint32_t kRsiBit = 1u << 9;
inline constexpr std::int32_t kRsiSystem = 7;

class TestChart : public AutopilotChart {
public:
    // `Bars()` hands out a view of this vector, and a simulation keeps it. Adding bars afterwards
    // may move the storage and leave that view dangling, so the chart must be complete first;
    // changing a bar's prices in place moves nothing.
    std::vector<orva::marketdata::VDataRecInterval> bars;
    orva::indicators::SignalSlots signals;
    int current = -1;  ///< -1: the last bar
    double tickCode = 0.25;
    double pointValue = 50.0;
    double margin = 1000.0;
    std::int32_t id = 1;
    std::set<std::int32_t> hiddenSystems;
    std::map<int, int> herdTide;                   ///< bar -> state
    std::map<int, double> trailing;                ///< bar -> trailing value
    std::map<std::int32_t, IndicatorParameters> parameters;

    /// Appends a bar on the next weekday after the last one (the first on 2 January 2015).
    void AddBar(double open, double high, double low, double close) {
        // The first bar falls on a Friday, so the second moves past the weekend to 5 January.
        // Dates rise strictly, so a search by date finds at most one bar.
        orva::marketdata::VDate date = bars.empty() ? orva::marketdata::VDate::FromYmd(2015, 1, 2)
                                                    : bars.back().GetDate() + 1;
        while (date.GetDayOfWeek() < 2) date += 1;  // Saturday and Sunday
        orva::marketdata::VDataRecInterval bar(date);
        bar.SetOpen(static_cast<float>(open));
        bar.SetHigh(static_cast<float>(high));
        bar.SetLow(static_cast<float>(low));
        bar.SetClose(static_cast<float>(close));
        bars.push_back(bar);
        // Keeps one signal slot per bar; `Buy` and `Sell` index by bar number without a range
        // check, so the bar must be added before its signal.
        signals.resize(signals.size() + 1);
    }
    /// `count` flat bars around `price` (open = close = price, range one point).
    void AddFlatBars(int count, double price) {
        for (int k = 0; k < count; ++k) AddBar(price, price + 0.5, price - 0.5, price);
    }
    void Buy(int bar, std::uint32_t mask = kRsiBit, int line = 0, int kind = 0) {
        signals[static_cast<std::size_t>(bar)].SetBuy(mask, line, kind);
    }
    void Sell(int bar, std::uint32_t mask = kRsiBit, int line = 0, int kind = 0) {
        signals[static_cast<std::size_t>(bar)].SetSell(mask, line, kind);
    }

    std::span<const orva::marketdata::VDataRecInterval> Bars() const override { return bars; }
    const orva::indicators::SignalSlots& Signals() const override { return signals; }
    // Any negative `current` means the last bar, worked out at each call, so it follows bars added
    // later. Without bars the result is -1.
    int CurrentBar() const override { return current < 0 ? static_cast<int>(bars.size()) - 1 : current; }
    int FindBarByDate(const orva::marketdata::VDate& date) const override {
        for (std::size_t k = 0; k < bars.size(); ++k)
            if (bars[k].GetDate() == date) return static_cast<int>(k);
        return -1;
    }
    double TickSizeCode() const override { return tickCode; }
    double PointValue() const override { return pointValue; }
    double InitialMargin() const override { return margin; }
    std::int32_t ChartId() const override { return id; }
    std::wstring ContractText() const override { return L"Corn Mar 2015"; }
    std::wstring FormatPrice(double price) const override { return std::to_wstring(price); }
    // Every study counts as shown until its system is put into `hiddenSystems`; the second
    // argument makes no difference.
    bool ShowsSystemStudy(std::int32_t system, bool) const override { return hiddenSystems.count(system) == 0; }
    int HerdTideState(int bar) const override {
        const auto it = herdTide.find(bar);
        return it == herdTide.end() ? 0 : it->second;
    }
    // The first argument is ignored, so all trailing styles read the same value for a bar. NaN
    // means there is none, as 0 would be a price.
    double TrailingValue(std::int32_t, int bar) const override {
        const auto it = trailing.find(bar);
        return it == trailing.end() ? std::nan("") : it->second;
    }
    IndicatorParameters SystemParameters(std::int32_t system) const override {
        const auto it = parameters.find(system);
        return it == parameters.end() ? IndicatorParameters{} : it->second;
    }
};

/// A book of test charts found by their identity.
class TestBook : public AutopilotBook {
public:
    // The charts are borrowed and must outlive the book. Each `TestChart` starts with id 1 and the
    // first match wins, so several charts in one book need ids of their own.
    std::vector<const TestChart*> charts;
    const AutopilotChart* FindChartById(std::int32_t id) const override {
        for (const TestChart* c : charts)
            if (c->id == id) return c;
        return nullptr;
    }
};

/// Records the messages a run reports.
class TestNotifier : public AutopilotNotifier {
public:
    std::vector<std::pair<std::wstring, std::wstring>> reports;
    void Report(const std::wstring& text, const std::wstring& caption) override { reports.emplace_back(text, caption); }
};

/// A chart of 300 random daily moves with random RSI and CCI signals, Herd
/// Tide states and trailing values; the current bar is 280.
inline TestChart RandomChart(std::mt19937& random) {
    TestChart chart;
    std::uniform_real_distribution<double> move(-1.5, 1.5);
    std::uniform_real_distribution<double> wick(0.0, 1.0);
    std::uniform_int_distribution<int> coin(0, 9);
    double price = 300.0;
    for (int k = 0; k < 300; ++k) {
        // Each bar opens at the previous close. The wicks are added outside open and close, and
        // rounding all four prices by the same rule keeps low <= open, close <= high.
        const double open = price;
        price = std::max(5.0, price + move(random));
        const double high = std::max(open, price) + wick(random);
        const double low = std::max(1.0, std::min(open, price) - wick(random));
        chart.AddBar(SnapToTick(open, 0.25), SnapToTick(high, 0.25), SnapToTick(low, 0.25), SnapToTick(price, 0.25));
        // One draw per system and bar gives a buy on 0 and a sell on 1, one chance in ten each, so
        // a bar never carries both for the same system.
        for (std::uint32_t bit : {1u << 9, 1u << 1}) {
            const int c = coin(random);
            if (c == 0) chart.Buy(k, bit);
            if (c == 1) chart.Sell(k, bit);
        }
        chart.herdTide[k] = coin(random) == 0 ? 2 : 0;
        // Half a point under the unrounded low, so the value stays below the bar's low after
        // rounding too, which shifts it by at most 0.125.
        chart.trailing[k] = low - 0.5;
    }
    // Leaves 19 bars with signals after the current one, so a run that reads beyond its end would
    // show in the results.
    chart.current = 280;
    chart.margin = 2000.0;
    return chart;
}

/// A strategy on RSI or Herd Tide with random entry, exit and filter settings
/// (CCI as the conditional system).
inline AutopilotStrategy RandomStrategy(std::mt19937& random) {
    // Every call draws from the generator, so adding, removing or moving a pick changes all
    // settings after it for a given seed.
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    AutopilotStrategy s;
    s.System = pick(0, 1) ? 7 : 1;
    s.Qty = pick(1, 3);
    s.UsePercentQty = pick(0, 3) == 0;
    s.PercentQtyMax = pick(1, 5);
    s.UseStop = pick(0, 1);
    s.StopStyle = pick(0, 2);
    // Half the amounts are whole, half run from 0.5 to 3.5 in tenths. The tenths matter for
    // bars-back stops, and amounts below 1 reach the case where no bar is searched.
    s.StopAmount = pick(0, 1) ? pick(1, 12) : pick(5, 35) / 10.0;
    s.TrailingStop = pick(0, 5);
    s.UseBreakEven = pick(0, 1);
    s.UseBarsBackFilter = pick(0, 1);
    s.UseLimit = pick(0, 1);
    s.LimitStyle = pick(0, 1);
    // Depends on `LimitStyle`, which must be drawn first: 1 to 20 tics or 50 to 500 dollars.
    s.LimitAmount = s.LimitStyle ? pick(1, 20) : pick(50, 500);
    s.UseMktSignal = pick(0, 1);
    s.EntryType = pick(0, 2);
    s.AboveBelow = pick(1, 3);
    s.UseGap = pick(0, 1);
    s.GapPts = pick(1, 3);
    s.Remain = pick(0, 3) == 0;
    // Stops at 2 because `kSidesTrend` depends on a trend, and no trend chart or system is set
    // here.
    s.TakeSides = pick(0, 2);
    s.UseCond = pick(0, 2) == 0;
    s.System2 = 8;
    s.WithinBars = pick(0, 3);
    s.WithinBars2 = pick(0, 3);
    s.UseThrust = pick(0, 3) == 0;
    s.ThrustBars = pick(1, 4);
    s.ThrustPts = pick(4, 30);
    s.UseNonActive = pick(0, 3) == 0;
    s.NonActiveBars = pick(1, 4);
    s.NonActivePts = pick(1, 10);
    s.UseProfit = pick(0, 3) == 0;
    s.ProfitPts = pick(-4, 4);
    s.ProfitBars = pick(1, 3);
    // Drawn independently of `ProfitBars`, so the second number can be the smaller one, such as 3
    // and 1.
    s.ProfitBars2 = pick(1, 6);
    s.UseProfit2 = pick(0, 3) == 0;
    s.ProfitPts2 = pick(0, 10);
    s.Profit2Bars = pick(1, 3);
    s.Profit2Bars2 = pick(1, 6);
    s.UseHtdExit = pick(0, 1);
    return s;
}

}  // namespace orva::autopilot::test
