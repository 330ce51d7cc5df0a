// Zig-zag: swing highs and lows where the price moves more than a percentage
// against the running extreme of the current leg.
#include <cmath>

#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"

namespace orva::indicators {

using namespace detail;

namespace {

double Target(double extreme, double percent, bool upward) {
    const double move = std::fabs(extreme * percent / 100.0);
    return upward ? extreme - move : extreme + move;
}

}  // namespace

void IndicatorEngine::ComputeZigZag(const BarSource& bars, std::vector<ZigZagBar>& perBar,
                                    std::vector<ZigZagPoint>& points, double percent, ZigZagState& state,
                                    SignalSlots& signals, int signalsSwitch) const {
    const double x = percent >= 0.0 ? percent : 0.0;  // negative or not a number: any move counts
    const std::size_t count = bars.Count();
    const std::size_t stored = perBar.size();
    // Continue at the last stored bar with the scan as it stood before it,
    // unless nothing is stored or bars were removed.
    const bool resume = stored >= 2 && stored <= count && state.beforeLastBar.points <= points.size();
    ZigZagScan w;
    std::size_t start = 1;
    if (resume) {
        start = stored - 1;
        w = state.beforeLastBar;
        points.resize(w.points);
    } else {
        points.clear();
        perBar.clear();
    }
    state.lastSwingBar = w.lastSwingBar;
    if (count == 0) return;
    // Bar 0 holds no swing; the bars from `start` on are appended as they are
    // scanned (with room for an eighth more, so that appends do not move them).
    if (perBar.capacity() < count) perBar.reserve(count + count / 8 + 64);
    perBar.resize(start);
    if (signals.empty()) signals.resize(1);
    constexpr std::uint32_t kBit = signal_bit::kZigZag;
    // Each bar's verdict, handed to the signal slots after the scan.
    VerdictRun verdicts(start, count, VerdictRun::kEveryBarWritten);
    std::int32_t* const verdictAt = verdicts.Data();  // bar start first
    auto signal = [&](std::size_t i, int verdict) { verdictAt[i - start] = signalsSwitch > 0 ? verdict : kNone; };

    const double c0 = CloseOf(bars, 0);
    const PriceCache prices(*this, bars, start, count);
    for (std::size_t i = start; i < count; ++i) {
        if (i == count - 1) {
            w.points = static_cast<std::uint32_t>(points.size());
            state.beforeLastBar = w;
        }
        ZigZagBar& bar = perBar.emplace_back();
        const Ohlc& p = prices[i];
        if (!w.legFound) {
            // The first leg: the first close more than x percent away from
            // bar 0's close, the change measured against that close (0 / 0 is
            // no move). It begins at bar 0, the first swing point.
            const double u = (p.close - c0) / p.close * 100.0;
            if (std::fabs(u) > x) {
                w.legFound = true;
                w.upward = u > 0.0;
                w.extreme = w.upward ? p.high : p.low;
                w.extremeBar = static_cast<std::int32_t>(i);
                w.lastSwingBar = static_cast<std::int32_t>(i);
                points.push_back(ZigZagPoint{0, 0});
                bar = ZigZagBar{static_cast<double>(i), w.extreme, Target(w.extreme, x, w.upward),
                                std::uint8_t(w.upward)};
                signal(i, w.upward ? kBuy : kSell);
            } else {
                signal(i, kNone);
            }
            continue;
        }
        const double h = p.high, l = p.low;
        int verdict = kNone;
        if (w.upward) {
            if (h >= w.extreme) {
                w.extreme = h;
                w.extremeBar = static_cast<std::int32_t>(i);
                bar.swingMark = static_cast<double>(i);
            } else if (std::fabs((l - w.extreme) / l * 100.0) > x) {
                points.push_back(ZigZagPoint{w.extremeBar, 1});
                w.extreme = l;
                w.upward = false;
                w.extremeBar = static_cast<std::int32_t>(i);
                w.lastSwingBar = static_cast<std::int32_t>(i);
                bar.swingMark = static_cast<double>(i);
                verdict = kSell;
            }
        } else {
            if (l <= w.extreme) {
                w.extreme = l;
                w.extremeBar = static_cast<std::int32_t>(i);
                bar.swingMark = static_cast<double>(i);
            } else if (std::fabs((h - w.extreme) / h * 100.0) > x) {
                points.push_back(ZigZagPoint{w.extremeBar, 0});
                w.extreme = h;
                w.upward = true;
                w.extremeBar = static_cast<std::int32_t>(i);
                w.lastSwingBar = static_cast<std::int32_t>(i);
                bar.swingMark = static_cast<double>(i);
                verdict = kBuy;
            }
        }
        bar.extreme = w.extreme;
        bar.target = Target(w.extreme, x, w.upward);
        bar.upward = w.upward ? 1 : 0;
        signal(i, verdict);
    }
    verdicts.Apply(signals, kBit, kOverlaySignalLine, kOverlaySignalKind);
    state.lastSwingBar = w.lastSwingBar;
}

}  // namespace orva::indicators
