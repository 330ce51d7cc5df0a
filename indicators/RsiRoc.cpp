// RSI, stochastic RSI and rate of change.
#include <array>
#include <cmath>
#include <vector>

#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"

namespace orva::indicators {

using namespace detail;

void IndicatorEngine::ComputeRSI(const BarSource& bars, GroupSeries<5>& out, const RsiOptions& options,
                                 SignalSlots* signals) const {
    const auto periodIn = options.period;
    const auto smoothing = options.smoothing;
    const auto upper = options.upper;
    const auto lower = options.lower;
    const auto complement = options.complement;
    const auto line = options.signal.line;
    const auto kind = options.signal.kind;
    const auto signalsSwitch = options.signal.signalsSwitch;
    const std::int64_t n = BoundPeriod(periodIn);
    const std::size_t count = bars.Count();
    const std::size_t start = count < out.size() ? 0 : StartIndex(out.size(), bars.Count());
    GrowUnset(out, count);
    if (count == 0) return;
    // The running averages are single-precision values.
    float G = 0.0f, L = 0.0f;
    if (start >= 1) {
        G = static_cast<float>(out[start - 1][rsi::kAverageGain]);
        L = static_cast<float>(out[start - 1][rsi::kAverageLoss]);
    }
    const double a = 2.0 / static_cast<double>(n + 1);
    const double nd = static_cast<double>(n);
    const PriceColumn closes = PriceColumnOf(*this, bars, start == 0 ? 0 : start - 1, count, PriceOf::kClose);
    for (std::size_t i = start; i < count; ++i) {
        const double d = i == 0 ? 0.0 : closes[i] - closes[i - 1];
        const double gain = d > 0.0 ? d : 0.0;
        const double loss = d > 0.0 ? 0.0 : -d;
        auto& o = out[i];
        o[rsi::kGain] = gain;
        o[rsi::kLoss] = loss;
        if (i == 0) {
            G = static_cast<float>(gain);
            L = static_cast<float>(loss);
        }
        switch (smoothing) {
            case 0:
                G = static_cast<float>((1.0 - a) * G + a * gain);
                L = static_cast<float>((1.0 - a) * L + a * loss);
                break;
            case 1: {
                const std::int64_t m = std::min(n, I(i));
                double sg = 0.0, sl = 0.0;
                for (std::int64_t j = I(i) - m + 1; j <= I(i) && m > 0; ++j) {
                    sg += out[U(j)][rsi::kGain];
                    sl += out[U(j)][rsi::kLoss];
                }
                G = static_cast<float>(sg / nd);
                L = static_cast<float>(sl / nd);
                break;
            }
            case 2:
                G = static_cast<float>(G + (gain - G) / nd);
                L = static_cast<float>(L + (loss - L) / nd);
                break;
            default:
                G = 0.0f;
                L = 0.0f;
                break;
        }
        // The stored averages are the running ones; two zero averages give an
        // RSI of 1 (100 %).
        o[rsi::kAverageGain] = G;
        o[rsi::kAverageLoss] = L;
        const double sum = static_cast<double>(G) + static_cast<double>(L);
        double value = sum == 0.0 ? 1.0 : static_cast<double>(G) / sum;
        if (complement) value = 1.0 - value;
        o[rsi::kRSI] = value;

        if (signals) {
            int verdict = kNone;
            if (signalsSwitch > 0 && i > 0) {
                const double cur = 100.0 * value, prev = 100.0 * out[i - 1][rsi::kRSI];
                if (prev <= lower && lower < cur) verdict = kBuy;
                else if (cur < upper && upper <= prev) verdict = kSell;
            }
            UpdateSignal(*signals, i, signal_bit::kRSI, line, kind, verdict);
        }
    }
}

void IndicatorEngine::ComputeStochasticRSI(const BarSource& bars, Series& out, const StochasticRsiOptions& options,
                                           SignalSlots& signals, GroupSeries<5>& rsiWork) const {
    const auto stochasticPeriod = options.stochasticPeriod;
    const auto rsiPeriod = options.rsiPeriod;
    const auto rsiSmoothing = options.rsiSmoothing;
    const auto upper = options.upper;
    const auto lower = options.lower;
    const auto complement = options.complement;
    const auto line = options.signal.line;
    const auto kind = options.signal.kind;
    const auto signalsSwitch = options.signal.signalsSwitch;
    ComputeRSI(
        bars, rsiWork,
        {.period = rsiPeriod, .smoothing = rsiSmoothing, .upper = 0.0, .lower = 0.0, .signal = {.signalsSwitch = 0}},
        nullptr);
    const std::int64_t n = BoundPeriod(stochasticPeriod);
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    // The range of the n - 1 RSI values before each bar from bar n on, four
    // bars side by side (each bar's scan in its own order).
    Scratch<std::array<double, 2>> ranges(count > start ? count - start : 0);
    {
        auto scan = [&](std::size_t i) {
            double lowest = 1000.0, highest = 0.0;
            for (std::int64_t j = I(i) - n + 1; j < I(i); ++j) {
                lowest = std::min(lowest, rsiWork[U(j)][rsi::kRSI]);
                highest = std::max(highest, rsiWork[U(j)][rsi::kRSI]);
            }
            ranges[i - start] = {lowest, highest};
        };
        constexpr std::size_t kLanes = 4;
        std::size_t i = std::max(start, U(std::min<std::int64_t>(n, I(count))));
        for (; i + kLanes <= count; i += kLanes) {
            double lowest[kLanes], highest[kLanes];
            for (std::size_t l = 0; l < kLanes; ++l) {
                lowest[l] = 1000.0;
                highest[l] = 0.0;
            }
            for (std::size_t k = U(n) - 1; k >= 1; --k)
                for (std::size_t l = 0; l < kLanes; ++l) {
                    const double r = rsiWork[i + l - k][rsi::kRSI];
                    lowest[l] = std::min(lowest[l], r);
                    highest[l] = std::max(highest[l], r);
                }
            for (std::size_t l = 0; l < kLanes; ++l) ranges[i + l - start] = {lowest[l], highest[l]};
        }
        for (; i < count; ++i) scan(i);
    }
    for (std::size_t i = start; i < count; ++i) {
        const double r = rsiWork[i][rsi::kRSI];
        double value;
        if (I(i) < n) {
            value = complement ? 1.0 - r : r;
        } else {
            const double lowest = ranges[i - start][0], highest = ranges[i - start][1];
            const double width = highest - lowest;
            if (width == 0.0 && r == lowest) {
                value = out[i - 1];  // no place within an empty range: keep the previous value
            } else {
                double v = width == 0.0 ? (r > lowest ? 1.0 : 0.0) : (r - lowest) / width;
                v = std::clamp(v, 0.0, 1.0);
                value = complement ? 1.0 - v : v;
            }
        }
        out[i] = value;
        int verdict = kNone;
        if (signalsSwitch > 0 && i > 0) {
            const double cur = 100.0 * value, prev = 100.0 * out[i - 1];
            if (prev <= lower && lower < cur) verdict = kBuy;
            else if (cur < upper && upper <= prev) verdict = kSell;
        }
        UpdateSignal(signals, i, signal_bit::kStochasticRSI, line, kind, verdict);
    }
}

void IndicatorEngine::ComputeROC(const BarSource& bars, Series& out, const RocOptions& options,
                                 SignalSlots& signals) const {
    const auto periodIn = options.period;
    const auto first = options.buyLevel;
    const auto second = options.sellLevel;
    const auto negate = options.negate;
    const auto line = options.signal.line;
    const auto kind = options.signal.kind;
    const auto signalsSwitch = options.signal.signalsSwitch;
    const std::int64_t n = BoundPeriod(periodIn);
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    const PriceColumn closes = PriceColumnOf(*this, bars, WindowStart(start, n), count, PriceOf::kClose);
    for (std::size_t i = start; i < count; ++i) {
        double roc = 0.0;
        if (I(i) >= n) {
            double p = closes[U(I(i) - n)];
            if (p == 0.0) p = 1.0;
            roc = (closes[i] - p) / p * 100.0;
            if (negate) roc = -roc;
        }
        out[i] = roc;
        if (signalsSwitch > 0 && i >= 1) {
            int verdict = kNone;
            if (out[i - 1] < first && first <= roc) verdict = kBuy;
            else if (out[i - 1] > second && second >= roc) verdict = kSell;
            UpdateSignal(signals, i, signal_bit::kROC, line, kind, verdict);
        }
    }
}

}  // namespace orva::indicators
