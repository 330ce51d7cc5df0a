#pragma once
// The book as the simulated account sees it: the current chart and the
// book's charts (each full chart object seen through the account's chart
// interface), a chart's close on a date, the views' update hints and the
// frame's playback stop. Charts without a full chart object (the small charts
// of the document's tests) are not seen by the account.
#include <map>
#include <memory>
#include <vector>

#include "trading/AccountHost.h"

namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart

namespace orva::document {

class COrvaDoc;

/// One chart object seen through the account's chart interface.
class AccountChartView : public orva::trading::AccountChart {
public:
    explicit AccountChartView(orva::chart::OrvaChart& chart) : chart_(chart) {}
    orva::marketdata::ContractKey GetContractKey() const override;
    int GetChartType() const override;
    int FindBarByDate(const orva::marketdata::VDate& date) const override;
    orva::marketdata::VDate GetBarDate(int index) const override;
    int GetBarCount() const override;
    float GetClose(int index) const override;
    int GetCurrentBar() const override;
    std::wstring GetUnitAbbrevText() const override;
    double GetPointValue() const override;
    /// The chart's Parabolic SAR (indicator 72), its Herd Tide stop line and
    /// its zig-zag swing stop, computed by the chart on first use.
    std::optional<double> GetParabolicSar(int index) const override;
    std::optional<double> GetHerdTideStop(int index) const override;
    std::optional<double> GetZigZagStop(int index) const override;
    /// The chart's options expiration; nothing when the contract has none.
    std::optional<orva::marketdata::VDate> GetOptionExpiration() const override;
    double GetOptionPremium(int index, double strike, bool call) const override;
    int GetStrikeCount() const override;
    float GetInitialMargin() const override;

private:
    orva::chart::OrvaChart& chart_;  ///< its series are computed on first use
};

class BookAccountHost : public orva::trading::AccountHost {
public:
    explicit BookAccountHost(COrvaDoc& doc) : doc_(doc) {}
    const orva::trading::AccountChart* CurrentChart() const override;
    std::vector<const orva::trading::AccountChart*> BookCharts() const override;
    std::optional<float> ChartCloseOnDate(const orva::marketdata::ContractKey& key,
                                          const orva::marketdata::VDate& date) const override;
    void UpdateViews(int hint) override;
    void StopPlayback() override;
    void SetModified() override;
    void UpdateViewsWith(int hint, int value) override;
    /// The book's own confirmation questions (the user may have silenced them).
    bool Confirm(int index) override;
    bool OpenChart(const orva::marketdata::ContractKey& key) override;
    bool EnsureChart(const orva::marketdata::ContractKey& key) override;
    std::recursive_mutex* BookLock() override;
    std::vector<orva::tools::Tool*> CurrentChartTools() override;
    orva::tools::Tool* AddCurrentChartTool(std::unique_ptr<orva::tools::Tool> tool) override;
    bool HedgingEnabled() const override;
    /// The current chart's Autopilot may show its run's orders again.
    void OrderMarkersRebuilt() override;

private:
    /// The view of a chart object, made on first use (the views only wrap the chart).
    const AccountChartView& ViewOf(orva::chart::OrvaChart& chart) const;

    COrvaDoc& doc_;
    mutable std::map<const orva::chart::OrvaChart*, std::unique_ptr<AccountChartView>> views_;
};

}  // namespace orva::document
