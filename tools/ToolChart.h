#pragma once
// What a drawing tool, an order marker and the Autopilot engine see of the
// chart that owns them. The chart implements it; tools/ and autopilot/ sit
// below chart/ in the folder order and reach their chart only through this.
#include <cstdint>
#include <string>

#include "marketdata/VDate.h"
#include "platform/DrawRecords.h"

namespace orva::tools {

/// Chart types (`TYPE`).
namespace chart_type {
inline constexpr int kContractDaily = 1;
inline constexpr int kLongTermDaily = 2;
inline constexpr int kLongTermWeekly = 3;
inline constexpr int kLongTermMonthly = 4;
inline constexpr int kSpread = 5;
inline constexpr int kRealTime = 6;  ///< a contract text ending in "RT": nothing loads
}  // namespace chart_type

/// How a chart draws the cash-price line of a hedged physical position: the
/// line's pen, the label's font and the label's text colour.
struct CashLineLook {
    orva::platform::LogPen pen{orva::platform::kPenSolid, {1, 0}, 0};
    orva::platform::LogFont font;
    std::uint32_t textColor = 0;
};

class ToolChart {
public:
    /// Bars of the chart's data (0 without data).
    virtual int GetBarCount() const = 0;
    /// The chart's current (replay) bar.
    virtual int GetCurrentBar() const = 0;
    /// A price in the chart's price format.
    virtual std::wstring FormatPrice(double price) const = 0;
    /// Prices of bar i, 0 <= i < GetBarCount().
    virtual float GetOpen(int i) const = 0;
    virtual float GetHigh(int i) const = 0;
    virtual float GetLow(int i) const = 0;
    virtual float GetClose(int i) const = 0;
    /// Date of bar i.
    virtual orva::marketdata::VDate GetBarDate(int i) const = 0;
    /// One of chart_type: the contract and long-term charts, the spreads.
    virtual int GetChartType() const = 0;
    /// Terms of the chart's symbol (0 without data).
    virtual float GetTickSize() const = 0;
    virtual float GetPointValue() const = 0;
    virtual float GetMaintenanceMargin() const = 0;

    // ---- What the order markers read besides -------------------------------
    /// The bar of a date: the first bar not before it; -2 before the first
    /// bar, -1 after the last.
    virtual int FindBarByDate(const orva::marketdata::VDate& date) const = 0;
    /// The count of a spread chart's first or second leg (1 for another chart).
    virtual int GetSpreadLegCount(bool firstLeg) const = 0;
    /// The colour the chart's background is painted in.
    virtual std::uint32_t GetBackgroundColor() const = 0;
    /// An option premium in the chart's option price format.
    virtual std::wstring FormatOptionPrice(double premium) const = 0;
    /// The premium times the full point value of the chart's option of a
    /// strike and letter ('C', 'P') on a bar; `estimated` set when it is no quote.
    virtual float GetOptionPremiumValue(int bar, float strike, char letter, bool& estimated) const = 0;
    /// The delta of the chart's option at a strike on the current bar.
    virtual float GetOptionDelta(float strike, bool call, bool& estimated) const = 0;
    /// The expiration date of the chart's options (unset without option data).
    virtual orva::marketdata::VDate GetOptionsExpirationDate() const = 0;
    /// The listed strike the option chain gives for a price; false when the
    /// chart has no option chain with strikes or the chain none for it.
    virtual bool FindNextStrike(float price, float& strike) const = 0;
    /// Units of the commodity in one contract (0 without data).
    virtual float GetContractSize() const = 0;
    /// The unit's short name ("bu", "lb") and the symbol's group ("GRAINS").
    virtual std::wstring GetUnitAbbrevText() const = 0;
    virtual std::wstring GetGroupText() const = 0;
    /// Whether the chart's symbol is in cents mode: prices held in cents, read
    /// and typed in dollars (a grain with hedging on, a spread of two).
    virtual bool IsGrainSymbol() const = 0;
    /// The look of a hedged physical position's cash-price line.
    virtual CashLineLook GetCashLineLook() const = 0;

protected:
    ~ToolChart() = default;
};

}  // namespace orva::tools
