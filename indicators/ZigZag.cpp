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
                                    std::vector<ZigZagPoint>& points, double percent, int& lastSwingBar,
                                    SignalSlots& signals, int signalsSwitch) const {
    // The whole history is computed on every call.
    const double x = percent >= 0.0 ? percent : 0.0;  // negative or not a number: any move counts
    const std::size_t count = bars.Count();
    points.clear();
    perBar.assign(count, ZigZagBar{});
    if (count == 0) return;
    if (signals.empty()) signals.emplace_back();
    constexpr std::uint32_t kBit = signal_bit::kZigZag;
    auto signal = [&](std::size_t i, int verdict) {
        UpdateSignal(signals, i, kBit, kOverlaySignalLine, kOverlaySignalKind, signalsSwitch > 0 ? verdict : kNone);
    };

    points.push_back(ZigZagPoint{0, 0});
    // The first leg: the first close more than x percent away from bar 0's
    // close, the change measured against that close (0 / 0 is no move).
    const double c0 = CloseOf(bars, 0);
    std::size_t first = count;
    bool upward = false;
    double extreme = 0.0;
    std::size_t extremeBar = 0;
    for (std::size_t i = 1; i < count; ++i) {
        const double close = CloseOf(bars, i);
        const double u = (close - c0) / close * 100.0;
        if (std::fabs(u) > x) {
            upward = u > 0.0;
            extreme = upward ? HighOf(bars, i) : LowOf(bars, i);
            extremeBar = i;
            lastSwingBar = static_cast<int>(i);
            perBar[i] = ZigZagBar{static_cast<double>(i), extreme, Target(extreme, x, upward), std::uint8_t(upward)};
            signal(i, upward ? kBuy : kSell);
            first = i;
            break;
        }
        signal(i, kNone);
    }
    if (first == count) {
        points.clear();  // no leg: the starting point goes again
        return;
    }

    for (std::size_t i = first + 1; i < count; ++i) {
        const double h = HighOf(bars, i), l = LowOf(bars, i);
        ZigZagBar& bar = perBar[i];
        int verdict = kNone;
        if (upward) {
            if (h >= extreme) {
                extreme = h;
                extremeBar = i;
                bar.swingMark = static_cast<double>(i);
            } else if (std::fabs((l - extreme) / l * 100.0) > x) {
                points.push_back(ZigZagPoint{static_cast<std::int32_t>(extremeBar), 1});
                extreme = l;
                upward = false;
                extremeBar = i;
                lastSwingBar = static_cast<int>(i);
                bar.swingMark = static_cast<double>(i);
                verdict = kSell;
            }
        } else {
            if (l <= extreme) {
                extreme = l;
                extremeBar = i;
                bar.swingMark = static_cast<double>(i);
            } else if (std::fabs((h - extreme) / h * 100.0) > x) {
                points.push_back(ZigZagPoint{static_cast<std::int32_t>(extremeBar), 0});
                extreme = h;
                upward = true;
                extremeBar = i;
                lastSwingBar = static_cast<int>(i);
                bar.swingMark = static_cast<double>(i);
                verdict = kBuy;
            }
        }
        bar.extreme = extreme;
        bar.target = Target(extreme, x, upward);
        bar.upward = upward ? 1 : 0;
        signal(i, verdict);
    }
}

}  // namespace orva::indicators
