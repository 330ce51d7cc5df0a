/*
 * Replays a trading strategy over a chart's bars, one bar at a time, keeping the balance, the list
 * of positions and, when a sink is given, matching chart orders. The constructor turns the
 * settings into price distances and picks the per-bar signals; Run then walks the bars, and
 * QuickResult afterwards values a trade still open. Within a bar the order is exits, fill of a
 * pending order, signal, exits again, fill again. The steps share positions.back(), tradeQuantity,
 * balance and the three order slots, so a position has to be closed and booked before the next
 * entry changes the quantity.
 */
#include "autopilot/AutopilotSimulation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "autopilot/AutopilotChart.h"
#include "autopilot/StudentT.h"

namespace orva::autopilot {
namespace {

constexpr double kTouch = 1e-7;  // a price within this of a stop or order price has touched it

struct SystemRow {
    std::int32_t system;
    std::uint32_t mask;
    bool overlay;  // line 10, kind 4; else line 0, kind 0
};
// The signal bit of each system number; numbers not listed test every bit on line 0, kind 0.
constexpr SystemRow kSystemRows[] = {
    {0, 1u << 20, true},  {1, 1u << 19, true},  {2, 1u << 17, true},  {4, 1u << 22, true},  {5, 1u << 4, false},
    {6, 1u << 12, false}, {7, 1u << 9, false},  {8, 1u << 1, false},  {9, 1u << 15, false}, {10, 1u << 0, false},
    {11, 1u << 2, false}, {12, 1u << 3, false}, {13, 1u << 11, false}, {14, 1u << 18, false}, {15, 1u << 16, false},
    {16, 1u << 5, false}, {17, 1u << 6, false}, {18, 1u << 7, false}, {19, 1u << 8, false}, {20, 1u << 10, false},
    {21, 1u << 13, false}, {22, 1u << 14, false}, {23, 1u << 24, true}, {26, 1u << 29, true},
};

/// A count from a double, for quantities: 0 for anything not finite or below 0.
std::int32_t WholeCount(double value) {
    if (!std::isfinite(value) || value <= 0.0) return 0;
    // The cap keeps the value inside the int32 range before the cast, which drops the fraction:
    // 2.9 gives 2.
    return static_cast<std::int32_t>(std::min(value, 1e9));
}

}  // namespace

// System 25 has a signal bit only when asked for as a trend filter; as a main or conditional
// system it gets the default slot, like a number missing from the table.
SignalSlot SystemSignalSlot(std::int32_t system, bool trend) {
    if (system == 25) {
        if (trend) return {1u << 25, orva::indicators::kOverlaySignalLine, orva::indicators::kOverlaySignalKind};
        return {};
    }
    for (const SystemRow& row : kSystemRows) {
        if (row.system != system) continue;
        if (row.overlay) return {row.mask, orva::indicators::kOverlaySignalLine, orva::indicators::kOverlaySignalKind};
        return {row.mask, 0, 0};
    }
    return {};
}

// A negative code holds the denominator of a fraction: -32 gives 1/32 = 0.03125. A positive code
// is the tick itself. Zero or a value that is not finite becomes 1, so the constructor and Build
// do not get a tick of zero from such a code.
double TickFromCode(double code) {
    if (!std::isfinite(code) || code == 0.0) return 1.0;
    return code < 0.0 ? 1.0 / -code : code;
}

// Rounds to the nearest tick, halves upward: 10.13 with tick 0.25 is 40.52 ticks, which becomes 41
// and gives 10.25. A tick that is zero, negative or not finite leaves the price as it was.
double SnapToTick(double price, double tick) {
    if (!(tick > 0.0) || !std::isfinite(tick)) return price;
    return std::floor(price / tick + 0.5) * tick;
}

AutopilotSimulation::AutopilotSimulation(const AutopilotStrategy& strategy, const AutopilotRunInputs& inputs,
                                         const AutopilotChart& chart, const AutopilotChart* trendChart,
                                         AutopilotOrderSink* orders, const AutopilotBarSignals* prepared)
    : s_(strategy), in_(inputs), chart_(chart), trendChart_(trendChart), sink_(orders) {
    bars_ = chart.Bars();
    // Prices and signals are read with the same index, so the shorter of the two lists sets the
    // count.
    barCount_ = static_cast<int>(std::min(bars_.size(), chart.Signals().size()));
    // The inner max keeps the upper bound from dropping below 0 on an empty chart, since
    // std::clamp needs its bounds in order.
    currentBar_ = std::clamp(chart.CurrentBar(), 0, std::max(0, barCount_ - 1));
    tick_ = TickFromCode(chart.TickSizeCode());
    pointValue_ = chart.PointValue();
    margin_ = chart.InitialMargin();
    // Money settings become price distances through the point value: 500 at 50 per point is 10
    // points. A point value of 0 gives distance 0 instead of a division by zero.
    auto perPoint = [&](double dollars) { return pointValue_ != 0.0 ? dollars / pointValue_ : 0.0; };
    switch (s_.StopStyle) {
        case kStopTics: stopDistance_ = s_.StopAmount * tick_; break;
        // Here the amount is a bar count, not a distance. BarsBackStop reads it from the strategy
        // itself, so each use of stopDistance_ as a price distance first checks for this style.
        case kStopBarsBack: stopDistance_ = s_.StopAmount; break;
        default: stopDistance_ = perPoint(s_.StopAmount); break;
    }
    limitDistance_ = s_.LimitStyle ? s_.LimitAmount * tick_ : perPoint(s_.LimitAmount);
    entryOffset_ = s_.AboveBelow * tick_;
    trend_ = SystemSignalSlot(s_.TrendSystem, true);
    // Prepared signals are used by pointer, not copied, so they must outlive the simulation. When
    // they do not fit these systems, this bar count or this tick, a set is built and held in own_.
    if (prepared != nullptr && prepared->Fits(s_.System, s_.System2, static_cast<std::size_t>(barCount_), tick_)) {
        prepared_ = prepared;
    } else {
        own_ = AutopilotBarSignals::Build(chart, s_.System, s_.System2);
        prepared_ = &own_;
    }
    balance = in_.initialBalance;
    tradeQuantity = s_.Qty;
}

// ---------------------------------------------------------------------------
// Entries

AutopilotBarSignals AutopilotBarSignals::Build(const AutopilotChart& chart, std::int32_t system,
                                               std::int32_t system2) {
    AutopilotBarSignals b;
    b.system = system;
    b.system2 = system2;
    // The system numbers and tick are kept with the arrays because the prices below are rounded to
    // that tick and the signals belong to those systems; the constructor passes the same values to
    // Fits before reusing a set.
    b.tick = TickFromCode(chart.TickSizeCode());
    const auto bars = chart.Bars();
    const auto& signals = chart.Signals();
    const std::size_t n = std::min(bars.size(), signals.size());
    const SignalSlot main = SystemSignalSlot(system, false);
    const SignalSlot cond = SystemSignalSlot(system2, false);
    b.low.resize(n);
    b.high.resize(n);
    b.main.resize(n);
    b.cond.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        b.low[i] = SnapToTick(bars[i].GetLow(), b.tick);
        b.high[i] = SnapToTick(bars[i].GetHigh(), b.tick);
        b.main[i] = static_cast<std::int8_t>(signals[i].Test(main.mask, main.line, main.kind));
        b.cond[i] = static_cast<std::int8_t>(signals[i].Test(cond.mask, cond.line, cond.kind));
    }
    return b;
}

// StopAmount packs two settings: the whole part is the number of bars to look back, the first
// decimal a number of extra ticks. With 3.2, tick 0.25 and a lowest low of 100.00 over three bars,
// a long stop lands at 99.50.
double AutopilotSimulation::BarsBackStop(bool isLong, int e) const {
    const int n = static_cast<int>(s_.StopAmount);
    // Adding 0.05 absorbs binary rounding: 3.2 - 3 can come out just under 0.2 and would otherwise
    // truncate to 1 tick instead of 2.
    const int extraTicks = static_cast<int>((s_.StopAmount + 0.05 - n) * 10.0);
    double extreme;
    if (n <= 0 || e < 0) {
        extreme = isLong ? Low(0) : High(0);
    } else {
        extreme = isLong ? Low(e) : High(e);
        // The window includes bar e, so three bars means e, e-1 and e-2, cut short at the start of
        // the chart.
        for (int k = e - 1; k > e - n && k >= 0; --k) extreme = isLong ? std::min(extreme, Low(k)) : std::max(extreme, High(k));
    }
    const double base = SnapToTick(extreme, tick_);
    if (extraTicks <= 0) return base;
    return SnapToTick(isLong ? base - extraTicks * tick_ : base + extraTicks * tick_, tick_);
}

// Reads the open of bar i + 1, so that bar must exist; TryEntry checks this first. A bars-back
// stop looks only as far as the signal bar i.
AutopilotPosition AutopilotSimulation::BuyAtNextOpen(int i) const {
    AutopilotPosition p;
    p.IsLong = true;
    p.EntryBar = i + 1;
    const double o = Open(i + 1);
    p.StopPrice = s_.StopStyle == kStopBarsBack ? BarsBackStop(true, i) : SnapToTick(o - stopDistance_, tick_);
    // Risk is taken from the stop after rounding to the tick, so it can differ slightly from the
    // configured amount.
    p.RiskPerContract = (o - p.StopPrice) * pointValue_;
    p.LimitPrice = SnapToTick(o + limitDistance_, tick_);
    return p;
}

// Mirror of BuyAtNextOpen: the stop lies above the open and the limit below it.
AutopilotPosition AutopilotSimulation::SellAtNextOpen(int i) const {
    AutopilotPosition p;
    p.IsLong = false;
    p.EntryBar = i + 1;
    const double o = Open(i + 1);
    p.StopPrice = s_.StopStyle == kStopBarsBack ? BarsBackStop(false, i) : SnapToTick(o + stopDistance_, tick_);
    p.RiskPerContract = (p.StopPrice - o) * pointValue_;
    p.LimitPrice = SnapToTick(o - limitDistance_, tick_);
    return p;
}

// A stop entry waits above the signal bar's high, any other type below its low. With a high of
// 100, AboveBelow 2 and tick 0.25, the buy stop rests at 100.50.
AutopilotPosition AutopilotSimulation::BuyEntryOrder(int i) const {
    AutopilotPosition p;
    p.IsLong = true;
    p.ByOrder = true;
    p.OrderBar = i;
    const double price =
        SnapToTick(s_.EntryType == kEntryStop ? High(i) + entryOffset_ : Low(i) - entryOffset_, tick_);
    p.OrderPrice = price;
    // A bars-back stop depends on the bar that fills the order, so FillEntryOrder sets it and the
    // risk later.
    if (s_.StopStyle != kStopBarsBack) {
        p.StopPrice = SnapToTick(price - stopDistance_, tick_);
        p.RiskPerContract = stopDistance_ * pointValue_;
    }
    p.LimitPrice = SnapToTick(price + limitDistance_, tick_);
    return p;
}

// Mirror of BuyEntryOrder: a stop entry waits below the low, any other type above the high.
AutopilotPosition AutopilotSimulation::SellEntryOrder(int i) const {
    AutopilotPosition p;
    p.IsLong = false;
    p.ByOrder = true;
    p.OrderBar = i;
    const double price =
        SnapToTick(s_.EntryType == kEntryStop ? Low(i) - entryOffset_ : High(i) + entryOffset_, tick_);
    p.OrderPrice = price;
    if (s_.StopStyle != kStopBarsBack) {
        p.StopPrice = SnapToTick(price + stopDistance_, tick_);
        p.RiskPerContract = stopDistance_ * pointValue_;
    }
    p.LimitPrice = SnapToTick(price - limitDistance_, tick_);
    return p;
}

// Tests the pending order against bar i and returns true only on a fill. Run calls it twice a bar,
// so an order created by this bar's signal is also tested against this same bar.
bool AutopilotSimulation::FillEntryOrder(int i, double low, double high) {
    if (positions.empty() || !positions.back().IsPending()) return false;
    AutopilotPosition& p = positions.back();
    // The first-bar gap rules cover the order's own bar and the one after it; from the second bar
    // after it they no longer apply.
    if (i - p.OrderBar > 1) firstBar = false;
    const double o = Open(i);
    const double allowance = s_.GapPts * tick_;
    const bool byLimit = s_.EntryType != kEntryStop;
    bool reached, gapped;
    double gap;
    if (p.IsLong) {
        reached = byLimit ? p.OrderPrice >= low : high >= p.OrderPrice || StudentT::IsClose(high, p.OrderPrice, kTouch);
        // An open exactly at the order price counts as gapped too, with a gap of 0.
        gapped = byLimit ? o <= p.OrderPrice : o >= p.OrderPrice;
        gap = byLimit ? p.OrderPrice - o : o - p.OrderPrice;
    } else {
        reached = byLimit ? high >= p.OrderPrice : p.OrderPrice >= low || StudentT::IsClose(low, p.OrderPrice, kTouch);
        gapped = byLimit ? o >= p.OrderPrice : p.OrderPrice >= o;
        gap = byLimit ? o - p.OrderPrice : p.OrderPrice - o;
    }
    if (!reached) return false;
    if (gapped) {
        // A gap can cancel only while firstBar holds: without UseGap any gap does, with it only
        // one wider than the allowance. For GapPts 2 and tick 0.25 the allowance is 0.50, so a buy
        // stop at 100 is cancelled by an open of 100.75 but filled at 100.25 by an open there.
        const bool cancel = (!s_.UseGap && firstBar) || !(gap <= allowance || !firstBar);
        if (cancel) {
            // Removing the position leaves p dangling, so nothing may use it after this.
            positions.pop_back();
            replaceMark_ = false;
            DropOrders();
            return false;
        }
        // OrderPrice now holds the real fill price, which the risk below and FillOrders rely on.
        p.OrderPrice = o;
    }
    p.EntryBar = i;
    if (s_.UseStop && s_.StopStyle == kStopBarsBack) {
        const double stop = BarsBackStop(p.IsLong, i);
        // A stop already set is kept if it is tighter. For a short, 0 means no stop yet, and a
        // plain minimum would keep that 0.
        if (p.IsLong)
            p.StopPrice = std::max(p.StopPrice, stop);
        else
            p.StopPrice = p.StopPrice == 0.0 ? stop : std::min(p.StopPrice, stop);
        p.RiskPerContract = (p.IsLong ? p.OrderPrice - p.StopPrice : p.StopPrice - p.OrderPrice) * pointValue_;
    }
    replaceMark_ = false;  // the marked order is no longer pending
    FillOrders(i);
    return true;
}

// ---------------------------------------------------------------------------
// Exits

double AutopilotSimulation::TradeProfit(const AutopilotPosition& p, int quantity, double* points, double* entry,
                                        double* exit) const {
    // On an entry bar outside the chart the result is 0 and the output pointers are left
    // untouched.
    if (p.EntryBar < 0 || p.EntryBar >= static_cast<int>(bars_.size())) return 0.0;
    const double e = EntryPrice(p);
    double x;
    switch (p.ExitKind) {
        case kExitStop: x = p.StopPrice; break;
        case kExitLimit: x = p.LimitPrice; break;
        case kExitMarginCall: x = p.ExitPrice; break;
        default:
            // Without a usable exit bar the trade is valued at the close of the current bar, which
            // is how an open position gets its running result.
            x = p.ExitBar >= 0 && p.ExitBar < static_cast<int>(bars_.size()) ? Open(p.ExitBar) : Close(currentBar_);
            break;
    }
    const double pts = p.IsLong ? x - e : e - x;
    double result = quantity * (pointValue_ * pts) - 2.0 * in_.fee * quantity;
    // kExitSignal with ExitBar -1 marks a trade still open, which has paid one fee per contract,
    // not two. Two contracts long from 100 to 103 at 50 per point and fee 2 give 300 - 8 = 292
    // when closed, 294 while open.
    if (p.ExitKind == kExitSignal && p.ExitBar == -1) result += quantity * in_.fee;
    if (points) *points = pts;
    if (entry) *entry = e;
    if (exit) *exit = x;
    return result;
}

// lossRun adds up results until wins make good the losses: -100 then +60 leaves -40, and a further
// +50 would make +10 and resets it to 0. The small margin treats rounding residue as recovered.
void AutopilotSimulation::BookTradeResult(double result) {
    balance += result;
    if (result < 0.0) lastTradeLost = true;
    lossRun += result;
    if (lossRun > -0.0001) lossRun = 0.0;
}

// The bar and kind must be set before TradeProfit runs, since they choose the exit price. The
// result is kept in Booked so that QuickResult can take it back.
void AutopilotSimulation::Exit(AutopilotPosition& p, int bar, std::int32_t kind) {
    p.ExitBar = bar;
    p.ExitKind = kind;
    p.Booked = TradeProfit(p, tradeQuantity);
    BookTradeResult(p.Booked);
}

// Tests the stop as it stood before moving it, so a bar is first judged against the older stop.
// ExitGroup runs twice a bar, so a stop trailed in the first pass meets the same low and high in
// the second.
void AutopilotSimulation::UpdateStop(int i, double low, double high) {
    AutopilotPosition& p = positions.back();
    if (p.IsLong ? (p.StopPrice >= low || StudentT::IsClose(low, p.StopPrice, kTouch))
                 : (high >= p.StopPrice || StudentT::IsClose(high, p.StopPrice, kTouch))) {
        Exit(p, i, kExitStop);
        ExitOrders(i, kExitStop);
        return;
    }
    TrailStop(p, i, low, high);
    if (stopOrder_) {  // one history entry a bar while the position is open
        stopOrder_->price = p.StopPrice;
        stopOrder_->date = Date(i);
        stopOrder_->Record();
    }
}

void AutopilotSimulation::TrailStop(AutopilotPosition& p, int i, double low, double high) {
    if (s_.TrailingStop < 1) return;
    // NaN stands for no new stop, so each branch below can decline by leaving it in place.
    double candidate = std::numeric_limits<double>::quiet_NaN();
    if (s_.TrailingStop >= 3) {
        candidate = SnapToTick(chart_.TrailingValue(s_.TrailingStop, i), tick_);
        // A chart value already beyond the bar's low for a long, or high for a short, is dropped,
        // as is one looser than the present stop. A NaN from the chart fails these comparisons and
        // is caught further down.
        if (p.IsLong ? (candidate > low || candidate < p.StopPrice) : (candidate < high || candidate > p.StopPrice))
            candidate = std::numeric_limits<double>::quiet_NaN();
    } else if (s_.StopStyle != kStopBarsBack) {
        candidate = SnapToTick(p.IsLong ? high - stopDistance_ : low + stopDistance_, tick_);
    } else {
        // With the filter on, a long keeps its stop on a bar with a lower high than the one
        // before, and a short on a bar with a higher low.
        const bool held = s_.UseBarsBackFilter && i > 0 && (p.IsLong ? High(i - 1) > High(i) : Low(i) > Low(i - 1));
        if (!held) candidate = BarsBackStop(p.IsLong, i);
    }
    if (std::isnan(candidate)) return;
    const double entryOpen = Open(p.EntryBar);
    // Break-even caps the trail at the entry bar's open: for a long with that open at 100, a
    // candidate of 103 becomes 100.
    if (s_.UseBreakEven && (p.IsLong ? candidate > entryOpen : entryOpen > candidate)) candidate = entryOpen;
    // The stop moves only in the position's favour.
    p.StopPrice = p.IsLong ? std::max(p.StopPrice, candidate) : std::min(p.StopPrice, candidate);
}

void AutopilotSimulation::CheckLimitExit(int i, double low, double high) {
    AutopilotPosition& p = positions.back();
    bool hit = p.IsLong ? high >= p.LimitPrice : p.LimitPrice >= low;
    // On the bar that filled a limit entry, the range may have reached the target before the fill,
    // so only a close at or beyond the target counts.
    if (hit && p.ByOrder && s_.EntryType != kEntryStop && i == p.EntryBar)
        hit = p.IsLong ? Close(i) >= p.LimitPrice : Close(i) <= p.LimitPrice;
    if (hit) {
        Exit(p, i, kExitLimit);
        ExitOrders(i, kExitLimit);
    }
}

// With entry bar 10 and a window of 2 to 4, bars 12 to 15 are tested: bar 12 by its own open, each
// later one by the previous close, ending with the close of bar 14. The first window exits when
// profit is below its threshold, the second when it is above.
void AutopilotSimulation::ProfitWindow(int i, bool second) {
    AutopilotPosition& p = positions.back();
    // The wider type keeps the sums below from overflowing when a window setting is very large.
    const long long e = p.EntryBar;
    const long long first = second ? s_.Profit2Bars : s_.ProfitBars;
    const long long last = second ? s_.Profit2Bars2 : s_.ProfitBars2;
    if (!(e + first <= i && i - 1 <= e + last)) return;
    const double now = i == e + first ? Open(i) : Close(i - 1);
    const double entry = EntryPrice(p);
    const double tics = (p.IsLong ? now - entry : entry - now) / tick_;
    const bool exit = second ? tics > s_.ProfitPts2 : tics < s_.ProfitPts;
    if (exit) {
        Exit(p, i, kExitTime);
        ExitOrders(i, kExitTime, now, i == e + first);
    }
}

void AutopilotSimulation::HerdTideExit(int i) {
    // The exit is priced at the next bar's open, so on the last bar the position stays open.
    if (i + 1 >= static_cast<int>(bars_.size()) || chart_.HerdTideState(i) != 2) return;
    Exit(positions.back(), i + 1, kExitHerdTide);
    ExitOrders(i, kExitHerdTide);
}

// Follows the worst move against the position and checks for a margin call only when a bar sets a
// new worst. With no worst bar yet the mark is 0, so a bar must show a loss against the entry to
// count.
void AutopilotSimulation::Excursion(int i) {
    AutopilotPosition& p = positions.back();
    const double entry = EntryPrice(p);
    const double low = prepared_->low[static_cast<std::size_t>(i)];
    const double high = prepared_->high[static_cast<std::size_t>(i)];
    const double move = p.IsLong ? low - entry : entry - high;
    const double worst = p.WorstBar < 0 ? 0.0
                         : p.IsLong    ? prepared_->low[static_cast<std::size_t>(p.WorstBar)] - entry
                                       : entry - prepared_->high[static_cast<std::size_t>(p.WorstBar)];
    if (!(worst > move)) return;
    p.WorstBar = i;
    const double q = tradeQuantity;
    const double unrealised = pointValue_ * move * q - q * in_.fee;
    // freeEquity already contains the loss, so the call comes once twice the loss exceeds the free
    // margin. With balance 10000, one contract and margin 4000, the free margin is 6000 and a loss
    // beyond 3000 raises it.
    const double freeEquity = balance - q * margin_ + unrealised;
    if (!(unrealised < -freeEquity)) return;
    p.MarginCallDrawdown = -freeEquity;
    const double freeMargin = balance - q * margin_;
    // The margin price uses the whole free margin, so it lies further from the entry than the loss
    // that raises the call; the clamping below deals with that difference.
    const double step = pointValue_ != 0.0 && q > 0 ? (freeMargin / q + 0.5) / pointValue_ : 0.0;
    double price = p.IsLong ? entry - step : entry + step;
    // The call is met where the bar traded: at the open when the bar opened
    // beyond the margin price, else at that price, or at the bar's extreme
    // when the bar raised the call without reaching it.
    const double open = Open(i);
    if (p.IsLong)
        price = open <= price ? open : std::max(price, low);
    else
        price = open >= price ? open : std::min(price, high);
    // TradeProfit reads ExitPrice for a margin call, so it must be set before Exit books the
    // trade.
    p.ExitPrice = price;
    Exit(p, i, kExitMarginCall);
    ExitOrders(i, kExitMarginCall, price);
}

// Runs the exit rules in order of precedence. The stop comes before the limit, so a bar that spans
// both counts as stopped out. Any step may close the position, hence the fresh open() test before
// each later one.
void AutopilotSimulation::ExitGroup(int i, double low, double high, bool second) {
    auto open = [&] {
        if (positions.empty()) return false;
        const AutopilotPosition& p = positions.back();
        // A position due to enter at the next open has EntryBar i + 1 and is left alone until that
        // bar.
        return p.IsOpen() && p.EntryBar > 0 && p.EntryBar <= i;
    };
    if (!open()) return;
    if (s_.UseStop) UpdateStop(i, low, high);
    if (s_.UseLimit && open() && positions.back().ExitKind == kExitSignal) CheckLimitExit(i, low, high);
    if (second && s_.System == kHerdTideSystem && s_.UseHtdExit && open()) HerdTideExit(i);
    if (s_.UseProfit && open()) ProfitWindow(i, false);
    if (s_.UseProfit2 && open()) ProfitWindow(i, true);
    if (second && open()) Excursion(i);
}

// ---------------------------------------------------------------------------
// Signals and entries

bool AutopilotSimulation::Rejected(int i, int direction) {
    // Measures the span of the last count bars, bar i included, in ticks. The thrust filter
    // refuses a span that is too wide, the non-active filter one that is too narrow.
    auto range = [&](int count) {
        double highest = High(i), lowest = Low(i);
        for (int k = i - 1; k > i - count && k >= 0; --k) {
            highest = std::max(highest, High(k));
            lowest = std::min(lowest, Low(k));
        }
        return (highest - lowest) / tick_;
    };
    if (s_.UseThrust && range(s_.ThrustBars) > s_.ThrustPts) return true;
    if (s_.UseNonActive && range(s_.NonActiveBars) < s_.NonActivePts) return true;
    if (s_.TakeSides == kSidesTrend && trendChart_ != nullptr) {
        const int bar = trendChart_->FindBarByDate(bars_[static_cast<std::size_t>(i)].GetDate());
        const auto& trendSignals = trendChart_->Signals();
        if (bar >= 0 && bar < static_cast<int>(trendSignals.size())) {
            // Walks back to the latest non-zero trend signal. If there is none, trendUp_ keeps its
            // value from an earlier call and still decides below.
            for (int k = bar; k >= 0; --k) {
                const int t = trendSignals[static_cast<std::size_t>(k)].Test(trend_.mask, trend_.line, trend_.kind);
                if (t != 0) {
                    trendUp_ = t > 0;
                    break;
                }
            }
        }
        if (direction < 0 ? trendUp_ : !trendUp_) return true;
    }
    return false;
}

void AutopilotSimulation::TryEntry(int i, int direction) {
    if (s_.TakeSides == (direction < 0 ? kSidesLong : kSidesShort)) return;
    if (Rejected(i, direction)) return;
    // The old order is dropped only now, after the filters have passed, so a rejected signal
    // leaves it working.
    if (replaceMark_) {
        if (!positions.empty() && positions.back().IsPending()) {
            positions.pop_back();
            DropOrders();
        }
        replaceMark_ = false;
    }
    // Only the newest position may be open: no second one beside it.
    if (!positions.empty() && positions.back().IsOpen()) return;
    if (i + 1 >= static_cast<int>(bars_.size())) return;
    if (s_.UseMktSignal)
        positions.push_back(direction < 0 ? SellAtNextOpen(i) : BuyAtNextOpen(i));
    else
        positions.push_back(direction < 0 ? SellEntryOrder(i) : BuyEntryOrder(i));
    firstBar = true;
    // The orders are created with the previous quantity; the loop at the end of this method
    // corrects and records them once the new one is known.
    EntryOrders(i);

    if (s_.UsePercentQty && margin_ > 0.0) {
        // Qty is a percentage here: 50 with balance 10000 and margin 2000 gives 0.5 * 5 = 2.5, so
        // 2 contracts.
        tradeQuantity = WholeCount(s_.Qty / 100.0 * (balance / margin_));
        if (tradeQuantity < 1 && balance >= margin_) tradeQuantity = 1;
        tradeQuantity = std::min(tradeQuantity, s_.PercentQtyMax);
    } else {
        tradeQuantity = s_.Qty;
    }
    // The balance must exceed the margin, not merely equal it. Otherwise the position is marked
    // and clearing goOn_ ends the whole run.
    if (tradeQuantity < 1 || balance <= tradeQuantity * margin_) {
        positions.back().Unaffordable = true;
        goOn_ = false;
        DropOrders();
        return;
    }
    for (auto* slot : {&entryOrder_, &stopOrder_, &limitOrder_}) {
        if (!*slot) continue;
        (*slot)->quantity = tradeQuantity;
        (*slot)->Record();
    }
}

// A new main signal ends any wait for confirmation, then settles the existing position before a
// new entry. An opposite pending order is cancelled; an opposite open position exits at the next
// open, unless Remain is set or there is no next bar.
void AutopilotSimulation::HandleSignal(int i, int direction) {
    sellWait_ = buyWait_ = -1;
    bool allowed = true;
    if (!positions.empty()) {
        AutopilotPosition& p = positions.back();
        const bool sameSide = p.IsLong == (direction > 0);
        if (sameSide) {
            if (p.IsPending())
                replaceMark_ = true;
            else if (p.IsOpen())
                allowed = false;
        } else if (p.IsPending()) {
            positions.pop_back();
            replaceMark_ = false;
            DropOrders();
        } else if (p.IsOpen()) {
            if (s_.Remain) {
                allowed = false;
            } else if (i + 1 < static_cast<int>(bars_.size())) {
                Exit(p, i + 1, kExitSignal);
                ExitOrders(i, kExitSignal);
            } else {
                allowed = false;
            }
        }
    }
    // The side check follows the exit handling, so a signal on an excluded side can still close an
    // open position.
    if (!allowed || s_.TakeSides == (direction < 0 ? kSidesLong : kSidesShort)) return;
    if (s_.UseCond) {
        bool confirmed = false;
        // Both ends are included: WithinBars2 of 2 looks at three bars, the signal bar and the two
        // before it.
        for (int k = i; k >= 0 && k >= i - s_.WithinBars2; --k) {
            if (ConditionalSignal(k) == direction) {
                confirmed = true;
                break;
            }
        }
        // Without confirmation a wait counter starts at 0 and Run takes over. It already counts
        // this bar, so with WithinBars 3 a match on any of the next three bars still enters.
        if (!confirmed) {
            (direction < 0 ? sellWait_ : buyWait_) = 0;
            return;
        }
    }
    TryEntry(i, direction);
}

void AutopilotSimulation::Run() {
    if (!chart_.ShowsSystemStudy(s_.System, false)) return;
    for (int i = 0; i < barCount_ && goOn_; ++i) {
        if (bars_[static_cast<std::size_t>(i)].GetDate() < in_.startDate || i > currentBar_) continue;
        if (in_.countBars) ++barsTested;
        const double low = prepared_->low[static_cast<std::size_t>(i)];
        const double high = prepared_->high[static_cast<std::size_t>(i)];
        ExitGroup(i, low, high, false);
        if (!positions.empty() && positions.back().IsPending()) FillEntryOrder(i, low, high);

        const int signal = prepared_->main[static_cast<std::size_t>(i)];
        if (signal != 0) HandleSignal(i, signal);
        if (!goOn_) break;
        if (s_.UseCond && (sellWait_ >= 0 || buyWait_ >= 0)) {
            const int c = ConditionalSignal(i);
            // HandleSignal clears both counters before starting one, so at most one is active
            // here.
            int& wait = sellWait_ >= 0 ? sellWait_ : buyWait_;
            const int direction = sellWait_ >= 0 ? -1 : 1;
            if (c == direction) {
                wait = -1;
                TryEntry(i, direction);
            } else if (++wait > s_.WithinBars) {
                wait = -1;
            }
            if (!goOn_) break;
        }
        rangeSum += std::trunc(high - low);
        ++rangeCount;
        // This second pass lets a position filled earlier in the bar be stopped or take profit on
        // that same bar, and adds the herd tide and margin checks.
        ExitGroup(i, low, high, true);
        if (!positions.empty() && positions.back().IsPending()) FillEntryOrder(i, low, high);
    }
    if (sink_ != nullptr && ordersMade_) {
        // Orders placed before Finish belong to closed trades; those handed over after it belong
        // to a position still pending or open.
        sink_->Finish();
        if (!positions.empty() && positions.back().IsPending()) {
            // The entry order stays on the chart as a working order.
            HandOver(entryOrder_);
            stopOrder_.reset();
            limitOrder_.reset();
        } else if (!positions.empty() && positions.back().IsOpen()) {
            HandOver(entryOrder_);
            HandOver(stopOrder_);
            HandOver(limitOrder_);
        }
    }
    // An order still unfilled at the end is not a trade, so it leaves the list.
    if (!positions.empty() && positions.back().IsPending()) positions.pop_back();
}

// ---------------------------------------------------------------------------
// Orders on the chart

AutopilotOrder AutopilotSimulation::NewOrder(bool buy, std::int32_t type, double price, int bar) {
    ordersMade_ = true;
    AutopilotOrder order;
    order.buy = buy;
    order.type = type;
    order.price = price;
    order.quantity = tradeQuantity;
    order.date = Date(bar);
    return order;
}

// Moving from the optional does not empty it, so the reset is needed to keep the order from being
// placed twice. The sink must not be null; callers check that.
void AutopilotSimulation::HandOver(std::optional<AutopilotOrder>& slot) {
    if (!slot) return;
    sink_->Place(std::move(*slot));
    slot.reset();
}

void AutopilotSimulation::DropOrders() {
    entryOrder_.reset();
    stopOrder_.reset();
    limitOrder_.reset();
}

void AutopilotSimulation::EntryOrders(int i) {
    if (sink_ == nullptr) return;
    DropOrders();
    const AutopilotPosition& p = positions.back();
    // An entry by order gets no protective orders yet; FillOrders creates them at the fill.
    if (p.ByOrder) {
        // The order type is derived from the entry type by adding 1, so the two sets of constants
        // must keep that spacing.
        entryOrder_ = NewOrder(p.IsLong, s_.EntryType + 1, p.OrderPrice, i);
        return;
    }
    entryOrder_ = NewOrder(p.IsLong, kOrderMarket, Open(i + 1), i);
    if (i != currentBar_) entryOrder_->SetFilled(Open(i + 1), Date(i + 1));  // else working at the next open
    if (s_.UseStop) stopOrder_ = NewOrder(!p.IsLong, kOrderStop, p.StopPrice, i);
    if (s_.UseLimit) limitOrder_ = NewOrder(!p.IsLong, kOrderLimit, p.LimitPrice, i);
}

void AutopilotSimulation::FillOrders(int i) {
    if (sink_ == nullptr) return;
    const AutopilotPosition& p = positions.back();
    if (entryOrder_) {
        entryOrder_->SetFilled(p.OrderPrice, Date(i));
        entryOrder_->Record();
    }
    if (s_.UseStop) {
        stopOrder_ = NewOrder(!p.IsLong, kOrderStop, p.StopPrice, i);
        stopOrder_->Record();
    }
    if (s_.UseLimit) {
        limitOrder_ = NewOrder(!p.IsLong, kOrderLimit, p.LimitPrice, i);
        limitOrder_->Record();
    }
}

// Call after Exit, while the closed position is still at the back. The entry order goes to the
// sink first, then the order that closed the trade; protective orders that did not fill are
// discarded.
void AutopilotSimulation::ExitOrders(int i, std::int32_t kind, double price, bool firstOfWindow) {
    if (sink_ == nullptr) return;
    const AutopilotPosition& p = positions.back();
    HandOver(entryOrder_);
    if (kind == kExitStop && stopOrder_) {
        // A stop dated on the exit bar is moved back one bar so that it precedes its own fill.
        if (stopOrder_->date == Date(i)) stopOrder_->date = Date(i - 1);
        stopOrder_->SetFilled(p.StopPrice, Date(i));
        stopOrder_->Record();
        HandOver(stopOrder_);
        limitOrder_.reset();
        return;
    }
    if (kind == kExitLimit && limitOrder_) {
        limitOrder_->SetFilled(p.LimitPrice, Date(i));
        limitOrder_->Record();
        HandOver(limitOrder_);
        stopOrder_.reset();
        return;
    }
    stopOrder_.reset();
    limitOrder_.reset();
    if (kind == kExitStop || kind == kExitLimit) return;
    std::optional<AutopilotOrder> exit;
    if (kind == kExitSignal || kind == kExitHerdTide) {
        exit = NewOrder(!p.IsLong, kOrderMarket, Open(i + 1), i);
        if (i != currentBar_) exit->SetFilled(Open(i + 1), Date(i + 1));  // else working at the next open
    } else if (kind == kExitTime) {
        // The fill date follows the price ProfitWindow used: bar i for its open, bar i - 1 for the
        // previous close. The order is dated one bar before the fill.
        exit = NewOrder(!p.IsLong, kOrderMarket, price, firstOfWindow ? i - 1 : i - 2);
        exit->SetFilled(price, Date(firstOfWindow ? i : i - 1));
    } else {
        exit = NewOrder(!p.IsLong, kOrderMarket, price, i - 1);
        exit->SetFilled(price, Date(i));
    }
    exit->Record();
    HandOver(exit);
}

// Adds the running result of an open trade to the balance itself, so a second call would add it
// again.
double AutopilotSimulation::QuickResult() {
    if (positions.empty()) return balance;
    AutopilotPosition& p = positions.back();
    // An exit beyond the last bar has no price yet, so its booked result is taken back and the
    // trade is valued as open below.
    if (p.ExitBar >= static_cast<int>(bars_.size())) {
        balance -= p.Booked;
        p.ExitBar = -1;
    }
    if (!p.Unaffordable && p.ExitKind == kExitSignal && p.ExitBar == -1 && p.EntryBar >= 0 &&
        p.EntryBar < static_cast<int>(bars_.size()))
        balance += TradeProfit(p, tradeQuantity);
    return balance;
}

}  // namespace orva::autopilot
