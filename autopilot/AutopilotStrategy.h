#pragma once
// One Autopilot trading strategy: which signal system trades, how much, how an
// entry is placed and filtered, which stop, limit, time and signal rules close
// a trade, and the name it was last loaded or saved under. A plain value: the
// engine, the chart file, the user profile and the Autopilot tab read and
// write its fields by name.
#include <cstdint>
#include <string>

namespace orva::autopilot {

/// Signal-system numbers (0 to 26); 3 and 24 name no system.
inline constexpr std::int32_t kNoSystem = 27;
inline constexpr std::int32_t kHerdTideSystem = 1;

/// `StopStyle` values.
enum StopStyle : std::int32_t { kStopTics = 0, kStopBarsBack = 1, kStopDollars = 2 };
/// `EntryType` values (used when `UseMktSignal` is false).
enum EntryType : std::int32_t { kEntryStop = 0, kEntryLimit = 1, kEntryMit = 2 };
/// `TakeSides` values.
enum TakeSides : std::int32_t { kSidesBoth = 0, kSidesLong = 1, kSidesShort = 2, kSidesTrend = 3 };
/// `TrailingStop` values (2 trails like 1; the tab does not offer it).
enum TrailingStop : std::int32_t {
    kTrailNone = 0,
    kTrailContinuous = 1,
    kTrailPsar = 3,
    kTrailHerdTide = 4,
    kTrailAtrStop = 5
};

struct AutopilotStrategy {
    std::int32_t Qty = 1;
    std::int32_t System = kNoSystem;
    std::int32_t TrailingStop = kTrailNone;
    bool UseBreakEven = false;
    bool UseStop = false;
    bool UseLimit = false;
    std::int32_t StopStyle = kStopTics;
    bool LimitStyle = true;  ///< true tics, false dollars
    double StopAmount = 1.0;
    double LimitAmount = 1.0;
    bool TradeTime = false;
    bool UseMktSignal = true;
    std::int32_t EntryType = kEntryStop;
    bool UsePercentQty = false;
    std::int32_t PercentQtyMax = 20;
    std::int32_t AboveBelow = 1;
    bool Remain = false;
    std::int32_t TakeSides = kSidesBoth;
    bool UseBarsBackFilter = false;
    bool UseHtdExit = false;
    bool UseCond = false;
    std::int32_t System2 = kNoSystem;
    std::int32_t WithinBars = 1;
    std::int32_t WithinBars2 = 1;
    bool UseThrust = false;
    bool UseNonActive = false;
    std::int32_t ThrustPts = 1;
    std::int32_t ThrustBars = 1;
    std::int32_t NonActivePts = 1;
    std::int32_t NonActiveBars = 1;
    bool UseGap = true;
    std::int32_t GapPts = 1;
    bool UseProfit = false;
    std::int32_t ProfitPts = 1;
    std::int32_t ProfitBars = 1;
    std::int32_t ProfitBars2 = 5;
    bool UseProfit2 = false;
    std::int32_t ProfitPts2 = 1;
    std::int32_t Profit2Bars = 1;
    std::int32_t Profit2Bars2 = 5;
    bool UseMartingale = false;  ///< loss recovery: always false
    std::int32_t MartingaleDampNr = 1;
    std::int32_t TrendChartId = 0;
    std::wstring TrendChartSymbol;
    std::int32_t TrendTime = 0;
    std::int32_t TrendSystem = kNoSystem;
    std::wstring StrategyName;

    /// Every field but `StrategyName` back to its default.
    void ResetSettings() {
        std::wstring name = std::move(StrategyName);
        *this = AutopilotStrategy{};
        StrategyName = std::move(name);
    }

    bool operator==(const AutopilotStrategy&) const = default;
};

}  // namespace orva::autopilot
