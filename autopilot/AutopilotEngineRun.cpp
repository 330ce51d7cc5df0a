// The engine's back-test: the preconditions, the first pass (a simulation over
// the chart) and the second pass that turns its positions into the trade
// list, the balance curve and the statistics.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "autopilot/AutopilotChart.h"
#include "autopilot/AutopilotEngine.h"
#include "autopilot/AutopilotSimulation.h"

namespace orva::autopilot {
namespace {

// Formats as zero-padded month/day/year, so 7 March 2011 becomes 03/07/2011. An unset date gives
// an empty text.
std::wstring ExitDateText(const orva::marketdata::VDate& date) {
    if (date.IsUnset()) return {};
    int y = 0, m = 0, d = 0;
    date.GetYmd(y, m, d);
    wchar_t text[32];
    std::swprintf(text, 32, L"%02d/%02d/%04d", m, d, y);
    return text;
}

}  // namespace

// Checks the trend setup first, since a failed check corrects the strategy and ends the run before
// any simulation. A quick run then returns QuickScore's result and leaves the statistics, trades
// and curve alone. A full run simulates, rebuilds all three in SecondPass and returns the final
// balance.
double AutopilotEngine::Run(bool quick, const AutopilotRunContext& context) {
    if (context.chart == nullptr) return 0.0;
    const AutopilotChart& chart = *context.chart;
    // Cleared ahead of the trend check, so a full run that stops there reports no bars tested.
    if (!quick) stats_[kBarsTested] = 0.0;

    // The trend chart and its study must still be there.
    const AutopilotChart* trendChart = nullptr;
    if (strategy.TakeSides == kSidesTrend) {
        // Having no chart book counts the same as not finding the chart.
        trendChart = context.book != nullptr ? context.book->FindChartById(strategy.TrendChartId) : nullptr;
        std::wstring text, caption;
        if (trendChart == nullptr) {
            text = L"The selected chart for Trend, " + strategy.TrendChartSymbol + L", no longer exists. Trend disabled.";
            caption = L"Missing Trend Chart";
        } else if (!trendChart->ShowsSystemStudy(strategy.TrendSystem, true)) {
            text = L"The selected trend indicator " + SystemName(strategy.TrendSystem) + L" for Trend Chart " +
                   strategy.TrendChartSymbol + L", no longer exists. Trend disabled.";
            caption = L"Missing Trend Indicator on Trend Chart";
            strategy.TrendSystem = kNoSystem;
        }
        // A non-empty caption is the sign that one of the two checks failed. Trading both sides
        // takes the trend chart out of the next run.
        if (!caption.empty()) {
            strategy.TakeSides = kSidesBoth;
            calculated_ = true;  // reported once; the next change runs with the corrected strategy
            if (!quick && context.notifier != nullptr) context.notifier->Report(text, caption);
            return 0.0;
        }
    }

    const auto bars = chart.Bars();
    // A pending start date becomes the date of the chart's first bar. On a chart without bars it
    // stays pending, so a later run can still settle it.
    if (StartDatePending && !bars.empty()) {
        StartDate = bars.front().GetDate();
        StartDatePending = false;
    }
    if (quick) {
        OrdersPlaced = true;
        return QuickScore(strategy, context);
    }
    AutopilotRunInputs inputs;
    inputs.initialBalance = InitialBalance;
    inputs.fee = Fee;
    inputs.startDate = StartDate;
    inputs.countBars = true;
    // A full run shows its orders once per refresh of the chart's markers.
    AutopilotOrderSink* orders = ShowOrders && !OrdersPlaced ? context.orders : nullptr;
    AutopilotSimulation sim(strategy, inputs, chart, trendChart, orders, context.barSignals);
    sim.Run();
    OrdersPlaced = true;

    // SecondPass carries this value over its reset of the statistics, so it has to be stored
    // before the call.
    stats_[kBarsTested] = static_cast<double>(sim.barsTested);
    return SecondPass(sim, chart);
}

// Scores a strategy passed in by the caller without changing the engine. A trend chart or study
// that is gone gives 0.0 here, whereas Run corrects its own strategy.
double AutopilotEngine::QuickScore(const AutopilotStrategy& trial, const AutopilotRunContext& context) const {
    if (context.chart == nullptr) return 0.0;
    const AutopilotChart& chart = *context.chart;
    const AutopilotChart* trendChart = nullptr;
    if (trial.TakeSides == kSidesTrend) {
        trendChart = context.book != nullptr ? context.book->FindChartById(trial.TrendChartId) : nullptr;
        if (trendChart == nullptr || !trendChart->ShowsSystemStudy(trial.TrendSystem, true)) return 0.0;
    }
    const auto bars = chart.Bars();
    AutopilotRunInputs inputs;
    inputs.initialBalance = InitialBalance;
    inputs.fee = Fee;
    // Resolves a pending start date for this run only. The method is const, so StartDate and its
    // pending flag stay as they were.
    inputs.startDate = StartDatePending && !bars.empty() ? bars.front().GetDate() : StartDate;
    inputs.countBars = false;
    AutopilotSimulation sim(trial, inputs, chart, trendChart, nullptr, context.barSignals);
    sim.Run();
    return sim.QuickResult();
}

// Walks the simulated positions in order, sizing each one from the balance left by those before
// it, so their order affects every later quantity and amount. Needs a simulation that has already
// run. Open positions are included in the returned balance.
double AutopilotEngine::SecondPass(AutopilotSimulation& sim, const AutopilotChart& chart) {
    const auto bars = chart.Bars();
    const int barCount = static_cast<int>(bars.size());
    const double margin = chart.InitialMargin();
    const double pointValue = chart.PointValue();

    curve_.clear();
    trades_.clear();
    const double barsTested = stats_[kBarsTested];
    stats_.fill(0.0);
    stats_[kBarsTested] = barsTested;
    // Starts at one contract, so a run without any drawdown still reports a quantity of 1.
    stats_[kMaxDrawdownQty] = 1.0;
    // The divisor is at least 1, so a simulation that measured no bar ranges gives no division by
    // zero.
    stats_[kAverageBarRange] = sim.rangeSum / static_cast<double>(std::max<std::int64_t>(sim.rangeCount, 1));

    double balance = InitialBalance;
    double daySum = 0.0;
    int runningDay = 0;
    bool shade = true;
    // True while daySum holds nothing that still has to be counted. It starts true so that a run
    // without trades adds no day after the loop.
    bool dayCounted = true;
    int winRun = 0, lossRun = 0;
    double winSum = 0.0, lossSum = 0.0;
    double lastMove = 0.0;
    std::vector<double> returns;
    // Books one finished day group. A sum of exactly zero counts as a profitable day.
    auto countDay = [&](double sum) {
        if (sum >= 0.0) {
            stats_[kProfitableDays] += 1;
            stats_[kProfitableDaysAmount] += sum;
        } else {
            stats_[kLosingDays] += 1;
            stats_[kLosingDaysAmount] += sum;
        }
    };
    // Key 0 holds the starting balance. Later keys hold the profit or loss of one trade, not a
    // running balance.
    curve_[0] = AutopilotEquityPoint{InitialBalance, 0.0, StartDate};
    std::int32_t point = 0;
    for (AutopilotPosition& p : sim.positions) {
        // Keeps the bar lookups below within range. A skipped position gets neither a trade nor a
        // curve point.
        if (p.EntryBar < 0 || p.EntryBar >= barCount) continue;
        // An exit beyond the last bar is turned into -1, the mark for no exit bar that the code
        // below tests.
        if (p.ExitBar >= barCount) p.ExitBar = -1;
        std::int32_t q = strategy.Qty;
        if (strategy.UsePercentQty && margin > 0.0) {
            // With Qty 50, a balance of 50000 and a margin of 5000 this is 0.5 * 10 = 5 contracts.
            // The limit of 1e9 keeps the cast within 32 bits.
            const double wanted = strategy.Qty / 100.0 * (balance / margin);
            q = std::isfinite(wanted) && wanted > 0 ? static_cast<std::int32_t>(std::min(wanted, 1e9)) : 0;
            // A share that rounds down to zero still trades one contract if the balance covers its
            // margin: Qty 5 with the same figures gives 0.5, then 0, then 1.
            if (q < 1 && balance >= margin) q = 1;
            q = std::min(q, strategy.PercentQtyMax);
        }
        // The balance must be larger than the margin for all contracts; an equal balance ends the
        // run too. The closing row has no curve point, but its zero return counts in the mean and
        // volatility.
        if (q < 1 || balance <= q * margin) {
            AutopilotTrade closing;
            closing.OutOfMoney = true;
            trades_.push_back(closing);
            returns.push_back(0.0);
            break;
        }
        double points = 0.0, entry = 0.0, exit = 0.0;
        const double pl = sim.TradeProfit(p, q, &points, &entry, &exit);
        stats_[kTradeCount] += 1;
        AutopilotTrade trade;
        if (p.ExitKind == kExitMarginCall) trade.OutOfMoney = true;
        if (p.WorstBar >= 0) {
            double drawdown;
            if (p.ExitKind == kExitMarginCall) {
                drawdown = p.MarginCallDrawdown;
            } else {
                const auto& worst = bars[static_cast<std::size_t>(p.WorstBar)];
                lastMove = p.IsLong ? SnapToTick(worst.GetLow(), sim.Tick()) - entry
                                    : entry - SnapToTick(worst.GetHigh(), sim.Tick());
                // The worst price of the position, with one side's fee taken off. A long from 100
                // with a low of 97, a point value of 50, 2 contracts and a fee of 2.50 gives 50 *
                // -3 * 2 - 5 = -305.
                drawdown = pointValue * lastMove * q - q * Fee;
            }
            if (drawdown < stats_[kMaxDrawdown]) {
                stats_[kMaxDrawdown] = drawdown;
                stats_[kMaxDrawdownPoints] = lastMove;
                stats_[kMaxDrawdownQty] = q;
            }
        }
        // Only a signal exit without an exit bar counts as still open. Closed trades are charged
        // the fee for two sides, open ones for one: 3 contracts at 2.00 cost 12.00 or 6.00.
        const bool closed = p.ExitKind != kExitSignal || p.ExitBar >= 0;
        if (closed) {
            stats_[kClosedPoints] += points;
            stats_[kClosedPL] += pl;
            stats_[kTotalFees] += 2.0 * q * Fee;
            stats_[kFeeSides] += 2.0 * q;
        } else {
            trade.OneSideFee = true;
            stats_[kOpenPoints] += points;
            stats_[kOpenPL] += pl;
            stats_[kTotalFees] += q * Fee;
            stats_[kFeeSides] += q;
        }
        if (pl > stats_[kBiggestWin]) {
            stats_[kBiggestWin] = pl;
            stats_[kBiggestWinPoints] = points;
        }
        if (pl < stats_[kBiggestLoss]) {
            stats_[kBiggestLoss] = pl;
            stats_[kBiggestLossPoints] = points;
        }
        if (pl > 0.0) {
            stats_[kWinCount] += 1;
            ++winRun;
            winSum += pl;
            stats_[kGrossProfit] += pl;
            lossRun = 0;
            lossSum = 0.0;
        } else if (pl < 0.0) {
            stats_[kLossCount] += 1;
            ++lossRun;
            lossSum += pl;
            stats_[kGrossLoss] += pl;
            winRun = 0;
            winSum = 0.0;
        } else {
            // A flat trade lengthens the winning run and ends a losing one, though it is not
            // counted as a win.
            stats_[kFlatCount] += 1;
            ++winRun;
            lossRun = 0;
            lossSum = 0.0;
        }
        // The comparison includes equality so that a run tying the longest one can still raise the
        // amount.
        if (winRun >= stats_[kMaxWinStreak]) {
            stats_[kMaxWinStreak] = winRun;
            if (winSum > stats_[kWinStreakAmount]) stats_[kWinStreakAmount] = winSum;
        }
        if (lossRun >= stats_[kMaxLossStreak]) {
            stats_[kMaxLossStreak] = lossRun;
            if (lossSum < stats_[kLossStreakAmount]) stats_[kLossStreakAmount] = lossSum;
        }
        balance += pl;
        // Measured from the initial balance, not from the highest one. Going from 50000 to 52000
        // to 49500 gives -500.
        stats_[kMaxAccountDraw] = std::min(stats_[kMaxAccountDraw], balance - InitialBalance);

        // Counts only positions that became trades, so curve point k belongs to entry k - 1 of
        // trades_.
        ++point;
        AutopilotEquityPoint equity;
        equity.Value = pl;
        equity.DayValue = 0.0;
        trade.IsLong = p.IsLong;
        trade.Quantity = q;
        // A position entered by an order lists the order's bar, while its date still comes from
        // the entry bar.
        trade.EntryBar = p.ByOrder ? p.OrderBar : p.EntryBar;
        trade.EntryDate = bars[static_cast<std::size_t>(p.EntryBar)].GetDate();
        equity.Date = trade.EntryDate;
        trade.EntryPrice = entry;
        if (p.ExitBar == -1) {
            // An open trade joins the running day's sum, which is counted at once. Setting
            // dayCounted stops the line after the loop from counting it again.
            daySum += pl;
            trade.DayProfitLoss = daySum;
            trade.ExitDateText = L"Open Trade";
            countDay(daySum);
            dayCounted = true;
        } else {
            const orva::marketdata::VDate exitDate = bars[static_cast<std::size_t>(p.ExitBar)].GetDate();
            trade.ExitDateText = ExitDateText(exitDate);
            const int day = exitDate.GetDay();
            // Consecutive exits on one day share a sum. Results of 100 and -40 on the 7th, then 30
            // on the 8th, show day values of 100, 60 and 30. The 60 is counted when the 8th
            // begins, the 30 after the loop.
            if (day == runningDay) {
                daySum += pl;
            } else {
                // No calendar day is 0, so 0 means that no group has started and there is nothing
                // to count yet.
                if (runningDay != 0) {  // the running group ends
                    countDay(daySum);
                    shade = !shade;
                }
                runningDay = day;
                daySum = pl;
            }
            dayCounted = false;
            equity.DayValue = daySum;
            trade.DayProfitLoss = daySum;
        }
        trade.DayShade = shade;
        switch (p.ExitKind) {
            case kExitStop: trade.ExitTypeText = L"Stop"; break;
            case kExitLimit: trade.ExitTypeText = L"Limit"; break;
            case kExitHerdTide: trade.ExitTypeText = L"HTD Neutral"; break;
            case kExitTime: trade.ExitTypeText = L"Time"; break;
            default: trade.ExitTypeText = p.ExitBar >= 0 ? L"Signal" : L""; break;
        }
        trade.ExitPriceText = chart.FormatPrice(exit);
        trade.ProfitLoss = pl;
        trade.Balance = balance;
        const double risk = q * p.RiskPerContract;
        // A position entered at its own stop risks nothing: it stays out of the return figures.
        if (p.RiskPerContract > 0.0 && std::isfinite(pl / risk)) {
            // Profit as a multiple of the amount at risk: 300 on 2 contracts risking 75 each is
            // 300 / 150 = 2.0.
            trade.Return = pl / risk;
            returns.push_back(trade.Return);
        }
        trades_.push_back(trade);
        curve_[point] = equity;
    }
    // A day is otherwise counted only when the next one begins, so the last group has to be added
    // here.
    if (!dayCounted) countDay(daySum);
    stats_[kTotalPoints] = stats_[kClosedPoints] + stats_[kOpenPoints];
    stats_[kTotalPL] = stats_[kClosedPL] + stats_[kOpenPL];
    stats_[kRiskReward] = 0.0;
    // Without both a stop and a limit, or with a zero limit distance, the ratio stays 0. A stop of
    // 10 and a limit of 20 give 0.5.
    if (strategy.UseStop && strategy.UseLimit && strategy.StopStyle != kStopBarsBack && sim.LimitDistance() != 0.0)
        stats_[kRiskReward] = sim.StopDistance() / sim.LimitDistance();

    const std::size_t n = returns.size();
    double mean = 0.0, volatility = 0.0;
    if (n > 0) {
        for (double r : returns) mean += r;
        mean /= static_cast<double>(n);
    }
    // The sample deviation divides by n - 1 and so needs two returns. Returns of 1, -1 and 3 have
    // a mean of 1 and squares adding up to 8, so the volatility is sqrt(8 / 2) = 2, stored as 200
    // percent.
    if (n > 1) {
        double squares = 0.0;
        for (double r : returns) squares += (r - mean) * (r - mean);
        volatility = std::sqrt(squares / static_cast<double>(n - 1));
    }
    stats_[kExpectedReturn] = 100.0 * mean;
    stats_[kReturnVolatility] = 100.0 * volatility;
    student_.degreesOfFreedom = static_cast<int>(std::min<std::size_t>(n, 1000000));
    stats_[kExpectedReturnMargin] =
        n > 1 ? stats_[kReturnVolatility] / static_cast<double>(n) * student_.CriticalValue(0.01) : 0.0;
    calculated_ = true;
    return balance;
}

double AutopilotEngine::GetStatistic(int index, const AutopilotRunContext& context) {
    // Runs the back-test only when the results are stale. Without a chart Run leaves calculated_
    // unset, so the stored value is returned and the next query tries again.
    if (!calculated_) Run(false, context);
    return StoredStatistic(index);
}

AutopilotEquityPoint AutopilotEngine::GetEquityCurve(int k, const AutopilotRunContext& context) {
    if (!calculated_) Run(false, context);
    const auto it = curve_.find(k);
    // A key that is not on the curve gives a default point, and find avoids adding an entry for
    // it.
    return it != curve_.end() ? it->second : AutopilotEquityPoint{};
}

}  // namespace orva::autopilot
