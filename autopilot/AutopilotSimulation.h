#pragma once
// One back-test pass over a chart: walks the bars from the start date to the
// current bar, opens and closes positions by the strategy's signal, entry and
// exit rules, and books each closed position into a running balance. Every
// simulation works on its own copy of what it changes (balance, quantity,
// positions), so parameter searches can run trials side by side over one
// chart. The engine turns its positions into trades and statistics.
#include <cstdint>
#include <optional>
#include <span>
#include <algorithm>
#include <vector>

#include "autopilot/AutopilotOrders.h"
#include "autopilot/AutopilotStrategy.h"
#include "indicators/SignalFlags.h"
#include "marketdata/VDataRec.h"
#include "marketdata/VDate.h"

namespace orva::autopilot {

class AutopilotChart;

/// One position or pending entry order of a run.
struct AutopilotPosition {
    bool IsLong = false;
    std::int32_t EntryBar = -1;  ///< -1 while an entry order is pending
    std::int32_t ExitBar = -1;   ///< -1 while open
    std::int32_t WorstBar = -1;  ///< bar of the largest move against the position so far
    double StopPrice = 0.0;
    double LimitPrice = 0.0;
    double ExitPrice = 0.0;  ///< exit price of a margin call
    double MarginCallDrawdown = 0.0;
    std::int32_t ExitKind = 0;  ///< 0 signal or open, 1 stop, 2 limit, 3 margin call, 4 Herd Tide neutral, 5 time
    bool ByOrder = false;
    double OrderPrice = 0.0;
    std::int32_t OrderBar = -1;
    double RiskPerContract = 1.0;
    double Booked = 0.0;        ///< the amount booked at the exit
    bool Unaffordable = false;  ///< the money check failed on this entry

    bool IsPending() const { return ByOrder && EntryBar == -1; }
    bool IsOpen() const { return EntryBar >= 0 && ExitBar == -1; }
    bool operator==(const AutopilotPosition&) const = default;
};

/// Exit kinds.
enum ExitKind : std::int32_t {
    kExitSignal = 0,
    kExitStop = 1,
    kExitLimit = 2,
    kExitMarginCall = 3,
    kExitHerdTide = 4,
    kExitTime = 5
};

/// Where a system's signals are read: the bits and the slot.
struct SignalSlot {
    std::uint32_t mask = 0xffffffffu;
    int line = 0;
    int kind = 0;
};
/// The slot of `System` and `System2` (trend false) or of `TrendSystem` (trend true).
SignalSlot SystemSignalSlot(std::int32_t system, bool trend);

/// The tick of a stored tick size: -n means 1/n; 0 or a value that is not a
/// finite number counts as 1, so nothing divides by it.
double TickFromCode(double code);
/// A price rounded to the nearest tick, halves upwards: floor(x / tick + 0.5) x tick.
double SnapToTick(double price, double tick);

/// What every run over one chart with one pair of systems shares: each bar's
/// low and high rounded to the tick, and each bar's main and conditional
/// signal (+1 buy, -1 sell, 0 none). A parameter search builds it once and
/// hands it to every trial, since none of it changes between trials.
struct AutopilotBarSignals {
    std::int32_t system = kNoSystem;
    std::int32_t system2 = kNoSystem;
    double tick = 1.0;
    std::vector<double> low, high;
    std::vector<std::int8_t> main, cond;

    /// Reads the chart's bars and signal flags (the shorter of the two).
    static AutopilotBarSignals Build(const AutopilotChart& chart, std::int32_t system, std::int32_t system2);
    /// Whether it was built for these systems over a chart of this many bars and this tick.
    bool Fits(std::int32_t sys, std::int32_t sys2, std::size_t barCount, double tickSize) const {
        return system == sys && system2 == sys2 && low.size() == barCount && tick == tickSize;
    }
};

/// What a run reads besides the strategy.
struct AutopilotRunInputs {
    double initialBalance = 50000.0;
    double fee = 0.0;  ///< per contract and side
    orva::marketdata::VDate startDate;
    bool countBars = true;  ///< count the bars tested (full runs)
};

class AutopilotSimulation {
public:
    /// The chart must outlive the simulation; the trend chart may be null.
    /// With an order sink the run makes its orders and hands them to it.
    /// `prepared` (when it fits the strategy's systems and the chart) saves
    /// the run reading the signals and rounding the prices again.
    AutopilotSimulation(const AutopilotStrategy& strategy, const AutopilotRunInputs& inputs,
                        const AutopilotChart& chart, const AutopilotChart* trendChart = nullptr,
                        AutopilotOrderSink* orders = nullptr, const AutopilotBarSignals* prepared = nullptr);

    /// The first pass over the bars.
    void Run();
    /// The balance with the open position valued at the current close (one
    /// side's fee); an entry the money did not cover is left out.
    double QuickResult();

    // The rules of one bar (public so that each can be checked on its own).
    AutopilotPosition BuyAtNextOpen(int i) const;
    AutopilotPosition SellAtNextOpen(int i) const;
    AutopilotPosition BuyEntryOrder(int i) const;
    AutopilotPosition SellEntryOrder(int i) const;
    /// Fills or cancels the pending newest record on bar i; true when it filled.
    bool FillEntryOrder(int i, double low, double high);
    void UpdateStop(int i, double low, double high);
    void CheckLimitExit(int i, double low, double high);
    /// The result of a position in dollars; points, entry and exit price out.
    double TradeProfit(const AutopilotPosition& p, int quantity, double* points = nullptr, double* entry = nullptr,
                       double* exit = nullptr) const;
    void BookTradeResult(double result);
    /// The bars-back stop of a long (or short) position over the bars ending at bar e.
    double BarsBackStop(bool isLong, int e) const;

    // Working values and results.
    std::vector<AutopilotPosition> positions;
    double balance = 0.0;
    std::int32_t tradeQuantity = 1;
    double lossRun = 0.0;
    bool lastTradeLost = false;
    bool firstBar = true;  ///< the fill test's flag: the first bar after the order's signal bar
    std::int64_t barsTested = 0;
    double rangeSum = 0.0;
    std::int64_t rangeCount = 0;

    double Tick() const { return tick_; }
    double StopDistance() const { return stopDistance_; }
    double LimitDistance() const { return limitDistance_; }
    int BarCount() const { return barCount_; }

private:
    // The prices money is reckoned from stand on the tick, as the contract trades.
    double Open(int i) const { return SnapToTick(bars_[static_cast<std::size_t>(i)].GetOpen(), tick_); }
    double High(int i) const { return bars_[static_cast<std::size_t>(i)].GetHigh(); }
    double Low(int i) const { return bars_[static_cast<std::size_t>(i)].GetLow(); }
    double Close(int i) const { return SnapToTick(bars_[static_cast<std::size_t>(i)].GetClose(), tick_); }
    double EntryPrice(const AutopilotPosition& p) const { return p.ByOrder ? p.OrderPrice : Open(p.EntryBar); }
    void Exit(AutopilotPosition& p, int bar, std::int32_t kind);
    void TrailStop(AutopilotPosition& p, int i, double low, double high);
    void HandleSignal(int i, int direction);
    void TryEntry(int i, int direction);
    bool Rejected(int i, int direction);
    void ProfitWindow(int i, bool second);
    void HerdTideExit(int i);
    void Excursion(int i);
    void ExitGroup(int i, double low, double high, bool second);
    // The orders shown on the chart (only with a sink).
    orva::marketdata::VDate Date(int i) const {
        return bars_[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(bars_.size()) - 1))].GetDate();
    }
    AutopilotOrder NewOrder(bool buy, std::int32_t type, double price, int bar);
    void HandOver(std::optional<AutopilotOrder>& slot);
    void DropOrders();
    void EntryOrders(int i);
    void FillOrders(int i);
    void ExitOrders(int i, std::int32_t kind, double price = 0.0, bool firstOfWindow = false);
    int ConditionalSignal(int i) const { return prepared_->cond[static_cast<std::size_t>(i)]; }

    const AutopilotStrategy& s_;
    AutopilotRunInputs in_;
    const AutopilotChart& chart_;
    const AutopilotChart* trendChart_;
    AutopilotOrderSink* sink_;
    std::optional<AutopilotOrder> entryOrder_, stopOrder_, limitOrder_;
    bool ordersMade_ = false;
    std::span<const orva::marketdata::VDataRecInterval> bars_;
    int barCount_ = 0;
    int currentBar_ = 0;
    double tick_ = 1.0;
    double pointValue_ = 0.0;
    double margin_ = 0.0;
    double stopDistance_ = 0.0;
    double limitDistance_ = 0.0;
    double entryOffset_ = 0.0;
    SignalSlot trend_;
    AutopilotBarSignals own_;  ///< built when no fitting one was handed in
    const AutopilotBarSignals* prepared_ = nullptr;
    int sellWait_ = -1;
    int buyWait_ = -1;
    bool trendUp_ = false;
    bool replaceMark_ = false;
    bool goOn_ = true;
};

}  // namespace orva::autopilot
