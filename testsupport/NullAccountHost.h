#pragma once
// The book around an account for headless tests: a chart without bars,
// options or studies and a host without charts, whose requests do nothing
// and answer as a book without those charts would (nothing confirmed, no
// chart opened, no lock, no tools kept). Tests derive from them and override
// what they script or record.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trading/AccountHost.h"

namespace orva::test {

class NullAccountChart : public orva::trading::AccountChart {
public:
    orva::marketdata::ContractKey GetContractKey() const override { return {}; }
    int GetChartType() const override { return 1; }
    int FindBarByDate(const orva::marketdata::VDate&) const override { return -1; }
    orva::marketdata::VDate GetBarDate(int) const override { return {}; }
    int GetBarCount() const override { return 0; }
    float GetClose(int) const override { return 0.0f; }
    int GetCurrentBar() const override { return 0; }
    std::wstring GetUnitAbbrevText() const override { return {}; }
    double GetPointValue() const override { return 0.0; }
    std::optional<double> GetParabolicSar(int) const override { return std::nullopt; }
    std::optional<double> GetHerdTideStop(int) const override { return std::nullopt; }
    std::optional<double> GetZigZagStop(int) const override { return std::nullopt; }
    std::optional<orva::marketdata::VDate> GetOptionExpiration() const override { return std::nullopt; }
    double GetOptionPremium(int, double, bool) const override { return -1.0; }
    int GetStrikeCount() const override { return 0; }
    float GetInitialMargin() const override { return 0.0f; }
};

class NullAccountHost : public orva::trading::AccountHost {
public:
    const orva::trading::AccountChart* CurrentChart() const override { return nullptr; }
    std::vector<const orva::trading::AccountChart*> BookCharts() const override { return {}; }
    std::optional<float> ChartCloseOnDate(const orva::marketdata::ContractKey&,
                                          const orva::marketdata::VDate&) const override {
        return std::nullopt;
    }
    void UpdateViews(int) override {}
    void StopPlayback() override {}
    void SetModified() override {}
    void UpdateViewsWith(int hint, int) override { UpdateViews(hint); }
    bool Confirm(int) override { return false; }
    bool OpenChart(const orva::marketdata::ContractKey&) override { return false; }
    bool EnsureChart(const orva::marketdata::ContractKey&) override { return false; }
    std::recursive_mutex* BookLock() override { return nullptr; }
    std::vector<orva::tools::Tool*> CurrentChartTools() override { return {}; }
    orva::tools::Tool* AddCurrentChartTool(std::unique_ptr<orva::tools::Tool>) override { return nullptr; }
    bool HedgingEnabled() const override { return false; }
    void OrderMarkersRebuilt() override {}
};

}  // namespace orva::test
