// Moving averages over a price field of the bars and over another series.
#include <cmath>

#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"

namespace orva::indicators {

using namespace detail;

namespace {

/// Weighted mean of the window ending at n, weights falling from the oldest
/// value: the k-th value taken (from the oldest, indices below 0 skipped)
/// weighs period - k. value(j) gives the value at index j.
template <class Value>
double LinearWeight(std::int64_t n, std::int64_t period, Value value) {
    double sum = 0.0;
    double weights = 0.0;
    std::int64_t k = 0;
    for (std::int64_t j = std::max<std::int64_t>(n - period + 1, 0); j <= n; ++j) {
        const double w = static_cast<double>(period - k);
        sum += value(j) * w;
        weights += w;
        ++k;
    }
    if (weights <= 0.0) weights = 1.0;
    return sum / weights;
}

}  // namespace

void IndicatorEngine::ComputeMovingAverage(const BarSource& bars, Series& out, int periodIn, int type,
                                           int priceField) const {
    const std::int64_t period = BoundPeriod(periodIn);
    std::int64_t start = I(StartIndex(out.size(), bars.Count()));
    if (out.empty()) start = -1;
    if (start < period) start = 0;
    const std::int64_t count = I(bars.Count());
    GrowTo(out, U(count));
    if (count == 0) return;
    // Every type reads at most the bars of its windows before `start`: the
    // Hull type a window of windows, the others one window.
    const std::int64_t root =
        std::max<std::int64_t>(static_cast<std::int64_t>(std::sqrt(static_cast<double>(period))), 1);
    const std::size_t first = WindowStart(U(start), type == ma_type::kHull ? period + root : period);
    const bool ohlcTypes = type == ma_type::kCloseBiased || type == ma_type::kAdaptive;
    const BarCache<double> fields =
        ohlcTypes ? BarCache<double>()
                  : BarCache<double>(bars, first, U(count),
                                     [&](const BarValues& b) { return PriceFieldOf(b, priceField); });
    const PriceCache prices(*this, bars, ohlcTypes ? first : U(count), U(count));
    auto price = [&](std::int64_t j) { return fields[U(j)]; };
    auto close = [&](std::int64_t j) { return prices[U(j)].close; };

    switch (type) {
        case ma_type::kLinearWeight:
            for (std::int64_t n = start; n < count; ++n) out[U(n)] = LinearWeight(n, period, price);
            return;
        case ma_type::kExponential:
        case ma_type::kCloseBiased: {
            const float a = FloatFactor(period);
            const double keep = static_cast<double>(1.0f - a);
            const bool biased = type == ma_type::kCloseBiased;
            if (start == 0) {
                out[0] = biased ? close(0) : price(0);
                start = 1;
            }
            for (std::int64_t n = start; n < count; ++n) {
                double v;
                if (biased) {
                    const Ohlc& b = prices[U(n)];
                    v = b.close > b.open ? (b.high + b.close) / 2.0
                        : b.close < b.open ? (b.low + b.close) / 2.0
                                           : b.close;
                } else {
                    v = price(n);
                }
                out[U(n)] = ToFloat(static_cast<double>(a) * v + keep * out[U(n - 1)]);
            }
            return;
        }
        case ma_type::kAdaptive: {
            if (start == 0) {
                out[0] = 0.0;
                start = 1;
            }
            for (std::int64_t n = start; n < count; ++n) {
                double volatility = 0.0;
                for (std::int64_t j = std::max<std::int64_t>(n - period + 1, 2); j <= n; ++j)
                    volatility += std::fabs(close(j) - close(j - 1));
                double efficiency = 0.0;
                if (n > period) {
                    if (!(volatility > 0.0)) volatility = 1.0;
                    efficiency = std::fabs(close(n) - close(n - period)) / volatility;
                }
                const double c = (0.6022 * efficiency + 0.0645) * (0.6022 * efficiency + 0.0645);
                out[U(n)] = c * close(n) + (1.0 - c) * out[U(n - 1)];
            }
            return;
        }
        case ma_type::kHull: {
            // A Hull average built bar by bar from this program's own linear
            // weighting: d(j) = 2 x LW(period / 2) - LW(period) at every bar j,
            // then a linear-weight average of d over the whole-number square
            // root of the period.
            const std::int64_t half = std::max<std::int64_t>(period / 2, 1);
            auto difference = [&](std::int64_t j) {
                return 2.0 * LinearWeight(j, half, price) - LinearWeight(j, period, price);
            };
            for (std::int64_t n = start; n < count; ++n) out[U(n)] = LinearWeight(n, root, difference);
            return;
        }
        default: {
            double sum = start >= period ? static_cast<double>(period) * out[U(start - 1)] : 0.0;
            for (std::int64_t n = start; n < count; ++n) {
                sum += price(n) - (n >= period ? price(n - period) : 0.0);
                out[U(n)] = n < period - 1 ? 0.0 : sum / static_cast<double>(period);
            }
            return;
        }
    }
}

void IndicatorEngine::AverageSeries(const BarSource& bars, int periodIn, int type, const Series& s,
                                    Series& d) const {
    const std::int64_t period = BoundPeriod(periodIn);
    std::int64_t start = I(StartIndex(d.size(), bars.Count()));
    GrowTo(d, bars.Count());
    if (d.empty()) return;
    // Never read or write past either series.
    const std::int64_t last = static_cast<std::int64_t>(std::min(s.size(), d.size()));
    if (last == 0) return;
    auto value = [&](std::int64_t j) { return s[U(j)]; };

    switch (type) {
        case ma_type::kLinearWeight:
            for (std::int64_t i = start; i < last; ++i) d[U(i)] = LinearWeight(i, period, value);
            return;
        case ma_type::kExponential: {
            const float a = FloatFactor(period);
            const double keep = static_cast<double>(1.0f - a);
            if (start == 0) {
                d[0] = s[0];
                start = 1;
            }
            for (std::int64_t i = start; i < last; ++i)
                d[U(i)] = ToFloat(static_cast<double>(a) * s[U(i)] + keep * d[U(i - 1)]);
            return;
        }
        default:
            for (std::int64_t i = start; i < last; ++i) {
                if (i <= period) {
                    d[U(i)] = s[0];
                } else {
                    double sum = 0.0;
                    for (std::int64_t j = i - period + 1; j <= i; ++j) sum += s[U(j)];
                    d[U(i)] = sum / static_cast<double>(period);
                }
            }
            return;
    }
}

}  // namespace orva::indicators
