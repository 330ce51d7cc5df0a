#pragma once
// The results of a full back-test: one record per trade, the balance curve
// and the 37 statistics by index.
#include <cstdint>
#include <string>

#include "marketdata/VDate.h"

namespace orva::autopilot {

/// One trade of the engine's trade list, oldest first.
struct AutopilotTrade {
    bool IsLong = false;
    std::int32_t Quantity = 1;
    orva::marketdata::VDate EntryDate;  ///< unset for the out-of-money closing record
    double EntryPrice = 0.0;
    std::wstring ExitDateText;   ///< "mm/dd/yyyy", or "Open Trade"
    std::wstring ExitPriceText;  ///< the exit price as the chart formats prices
    std::wstring ExitTypeText;   ///< "Stop", "Limit", "HTD Neutral", "Time", "Signal" or empty (open)
    double ProfitLoss = 0.0;     ///< dollars, fees deducted
    bool OneSideFee = false;     ///< the open trade has paid one side only
    double Balance = 0.0;        ///< account balance after this trade
    double DayProfitLoss = 0.0;  ///< running sum of this trade's day group
    bool DayShade = true;        ///< alternates from one day group to the next
    std::int32_t EntryBar = -1;  ///< the order's signal bar (entries by order) or the entry bar
    bool OutOfMoney = false;     ///< margin-called, or the closing record after the money ran out
    double Return = 0.0;         ///< ProfitLoss / (Quantity x risk per contract)

    bool operator==(const AutopilotTrade&) const = default;
};

/// One point of the balance curve: point 0 the initial balance, point k the
/// result of the k-th position of the run.
struct AutopilotEquityPoint {
    double Value = -1.0;
    double DayValue = 0.0;
    orva::marketdata::VDate Date;

    bool operator==(const AutopilotEquityPoint&) const = default;
};

/// Statistic indices of AutopilotEngine::GetStatistic.
enum Statistic : int {
    kBarsTested = 0,
    kTradeCount = 1,
    kWinCount = 2,
    kLossCount = 3,
    kFlatCount = 4,
    kClosedPL = 5,
    kOpenPL = 6,
    kTotalPL = 7,
    kClosedPoints = 8,
    kOpenPoints = 9,
    kTotalPoints = 10,
    kMaxDrawdown = 11,
    kMaxDrawdownQty = 12,
    kBiggestWin = 13,
    kBiggestLoss = 14,
    kBiggestWinPoints = 15,
    kBiggestLossPoints = 16,
    kAverageBarRange = 17,
    kMaxLossStreak = 18,
    kMaxWinStreak = 19,
    kLossStreakAmount = 20,
    kWinStreakAmount = 21,
    kFeePerSide = 22,
    kTotalFees = 23,
    kFeeSides = 24,
    kProfitableDays = 25,
    kLosingDays = 26,
    kProfitableDaysAmount = 27,
    kLosingDaysAmount = 28,
    kGrossProfit = 29,
    kGrossLoss = 30,
    kMaxAccountDraw = 31,
    kMaxDrawdownPoints = 32,
    kExpectedReturn = 33,
    kReturnVolatility = 34,
    kExpectedReturnMargin = 35,
    kRiskReward = 36,
    kStatisticCount = 37
};

}  // namespace orva::autopilot
