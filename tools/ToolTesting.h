#pragma once
// Test support of the drawing tools: a chart of a few bars behind the tool
// interface, and the draw context the tests place their tools in.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/Tool.h"
#include "tools/ToolChart.h"

namespace orva::tools::test {

struct FakeBar {
    float open, high, low, close;
};

class FakeToolChart : public ToolChart {
public:
    std::vector<FakeBar> bars;
    float tickSize = 0.25f;
    float pointValue = 50.0f;
    float margin = 1000.0f;
    int chartType = 1;
    /// Bar i's date is firstDate + i * dayStep days.
    orva::marketdata::VDate firstDate;
    int dayStep = 1;

    /// The current bar; -1: the last bar.
    int currentBar = -1;
    /// Leg counts of a spread chart (chart type 5).
    int firstLegCount = 1, secondLegCount = 1;
    std::uint32_t background = 0xFFFFFF;

    int GetBarCount() const override { return static_cast<int>(bars.size()); }
    int GetCurrentBar() const override { return currentBar >= 0 ? currentBar : GetBarCount() - 1; }
    int FindBarByDate(const orva::marketdata::VDate& date) const override {
        if (bars.empty()) return 0;
        const int offset = date.GetDayNumber() - firstDate.GetDayNumber();
        if (offset < 0) return -2;
        const int bar = (offset + dayStep - 1) / dayStep;
        return bar >= GetBarCount() ? -1 : bar;
    }
    int GetSpreadLegCount(bool firstLeg) const override { return firstLeg ? firstLegCount : secondLegCount; }
    std::uint32_t GetBackgroundColor() const override { return background; }

    /// The chart's options: listed strikes (the next one at or above a price
    /// is found), one premium value and delta for every strike, the expiration.
    std::vector<float> strikes;
    float optionValue = 0.0f;
    bool optionEstimated = true;
    float delta = 0.0f;
    bool deltaEstimated = true;
    orva::marketdata::VDate expiration;
    bool FindNextStrike(float price, float& strike) const override {
        for (float s : strikes)
            if (s >= price) {
                strike = s;
                return true;
            }
        return false;
    }
    float GetOptionPremiumValue(int, float, char, bool& estimated) const override {
        estimated = optionEstimated;
        return optionValue;
    }
    float GetOptionDelta(float, bool, bool& estimated) const override {
        estimated = deltaEstimated;
        return delta;
    }
    orva::marketdata::VDate GetOptionsExpirationDate() const override { return expiration; }

    /// The commodity's terms for physical transactions and the cash line's look.
    float contractSize = 0.0f;
    std::wstring unit, group;
    bool grain = false;
    CashLineLook cashLook;
    float GetContractSize() const override { return contractSize; }
    std::wstring GetUnitAbbrevText() const override { return unit; }
    std::wstring GetGroupText() const override { return group; }
    bool IsGrainSymbol() const override { return grain; }
    CashLineLook GetCashLineLook() const override { return cashLook; }
    std::wstring FormatPrice(double price) const override {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f", price);
        std::wstring out;
        for (const char* c = buf; *c; ++c) out += static_cast<wchar_t>(*c);
        return out;
    }
    /// Premiums are written as the prices are.
    std::wstring FormatOptionPrice(double premium) const override { return FormatPrice(premium); }
    float GetOpen(int i) const override { return bars.at(static_cast<std::size_t>(i)).open; }
    float GetHigh(int i) const override { return bars.at(static_cast<std::size_t>(i)).high; }
    float GetLow(int i) const override { return bars.at(static_cast<std::size_t>(i)).low; }
    float GetClose(int i) const override { return bars.at(static_cast<std::size_t>(i)).close; }
    orva::marketdata::VDate GetBarDate(int i) const override { return firstDate + i * dayStep; }
    int GetChartType() const override { return chartType; }
    float GetTickSize() const override { return tickSize; }
    float GetPointValue() const override { return pointValue; }
    float GetMaintenanceMargin() const override { return margin; }
};

/// Price area 0..400 x 0..256 showing prices 110 (top) to 78 (bottom): 8
/// pixels a price unit; bars 10 pixels apart, bar 0's centre at x = 5; the
/// panel below it 0..400 x 270..370.
inline ToolDrawContext TestContext(const int* originX) {
    ToolDrawContext c;
    c.priceRect = Rect{0, 0, 400, 256};
    c.plotRect = Rect{0, 270, 400, 370};
    c.barSpacing = 10;
    c.topPrice = 110.0f;
    c.bottomPrice = 78.0f;
    c.firstBar = 0;
    c.lastBar = 39;
    c.originX = originX;
    return c;
}

}  // namespace orva::tools::test
