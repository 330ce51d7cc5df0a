#pragma once
// A chart for the back-test's tests: bars, signal bits, studies shown, Herd
// Tide states and trailing values as plain vectors the test fills.
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "autopilot/AutopilotChart.h"
#include "indicators/SignalFlags.h"
#include "marketdata/VDataRec.h"
#include "marketdata/VDate.h"

namespace orva::autopilot::test {

/// The signal bit of RSI (system 7), read on line 0, kind 0.
inline constexpr std::uint32_t kRsiBit = 1u << 9;
inline constexpr std::int32_t kRsiSystem = 7;

class TestChart : public AutopilotChart {
public:
    std::vector<orva::marketdata::VDataRecInterval> bars;
    std::vector<orva::indicators::SignalFlags> signals;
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
        orva::marketdata::VDate date = bars.empty() ? orva::marketdata::VDate::FromYmd(2015, 1, 2)
                                                    : bars.back().GetDate() + 1;
        while (date.GetDayOfWeek() < 2) date += 1;  // Saturday and Sunday
        orva::marketdata::VDataRecInterval bar(date);
        bar.SetOpen(static_cast<float>(open));
        bar.SetHigh(static_cast<float>(high));
        bar.SetLow(static_cast<float>(low));
        bar.SetClose(static_cast<float>(close));
        bars.push_back(bar);
        signals.emplace_back();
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
    std::span<const orva::indicators::SignalFlags> Signals() const override { return signals; }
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
    bool ShowsSystemStudy(std::int32_t system, bool) const override { return hiddenSystems.count(system) == 0; }
    int HerdTideState(int bar) const override {
        const auto it = herdTide.find(bar);
        return it == herdTide.end() ? 0 : it->second;
    }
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

}  // namespace orva::autopilot::test
