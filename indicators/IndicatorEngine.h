#pragma once
// IndicatorEngine computes the series of every indicator and overlay of a chart
// from its bars. The engine holds no series: the caller owns every output and
// working series, the per-bar signal slots and every parameter, and passes them
// in. Every routine recomputes from the last element already stored (see
// StartIndex), so appending bars costs only the new tail.
//
// Parameters arrive from stored settings and book files: every routine bounds
// them on entry (periods at least 1, offsets within the bars) so that a bad
// value gives a plain series, never a crash or a read past the end.
//
// The routines are defined family by family in the source files named after
// their families (MovingAverages.cpp, DirectionalMovement.cpp, ...).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "indicators/BarSource.h"
#include "indicators/SignalFlags.h"

namespace orva::indicators {

using Series = std::vector<double, UnsetAllocator<double>>;
template <std::size_t N>
using GroupSeries = std::vector<std::array<double, N>, UnsetAllocator<std::array<double, N>>>;

/// `MovingAverageType`: the average type numbers stored in settings.
namespace ma_type {
inline constexpr int kSimple = 0;
inline constexpr int kLinearWeight = 1;
inline constexpr int kExponential = 2;
inline constexpr int kAdaptive = 3;
inline constexpr int kCloseBiased = 4;
inline constexpr int kHull = 5;
}  // namespace ma_type

/// `PriceField`: the price numbers of the moving-average settings.
namespace price_field {
inline constexpr int kOpen = 0;
inline constexpr int kHigh = 1;
inline constexpr int kLow = 2;
inline constexpr int kClose = 3;
inline constexpr int kMean = 4;
inline constexpr int kMedian = 5;
inline constexpr int kMode = 6;
inline constexpr int kPivot = 7;
inline constexpr int kVolume = 8;
inline constexpr int kVolumeToo = 9;
}  // namespace price_field

/// The Parabolic SAR's state between calls, kept by the chart.
struct ParabolicSarState {
    double sar = 0.0;
    double acceleration = 0.0;  ///< thousandths
    double extreme = 0.0;
    bool isLong = false;
};

/// The value that marks a bar without a Parabolic SAR (lowest float).
inline constexpr double kNoSar = -3.4028234663852886e38;

/// Open, high, low and close of one bar, widened to double.
struct Ohlc {
    double open = 0.0;
    double high = 0.0;
    double low = 0.0;
    double close = 0.0;
};

/// Element positions of the output groups.
namespace dmi {
enum : std::size_t { kDX, kADX, kPlusDI, kMinusDI, kSmoothedPlusDM, kSmoothedMinusDM, kTrueRange,
                     kSmoothedTrueRange, kPlusDM, kMinusDM };
}
namespace macd {
enum : std::size_t { kMACD, kTrigger, kHistogram, kHistogramTrigger, kUpperBand, kLowerBand,
                     kHistogramUpperBand, kHistogramLowerBand, kFastAverage, kSlowAverage,
                     kBandAverage, kHistogramBandAverage };
}
namespace rsi {
enum : std::size_t { kRSI, kGain, kLoss, kAverageGain, kAverageLoss };
}
namespace bollinger {
enum : std::size_t { kTop, kMiddle, kBottom };
}
namespace keltner {
enum : std::size_t { kMiddle, kUpper, kLower, kAveragedRange, kTypicalPrice };
}
namespace donchian {
enum : std::size_t { kTop, kBottom, kMiddle };
}
namespace ichimoku {
enum : std::size_t { kConversion, kBase, kClose, kSpanA, kSpanB };
}
namespace slow_stochastic {
enum : std::size_t { kK, kD, kNumerator, kDenominator };
}
namespace trix {
enum : std::size_t { kTRIX, kSignal, kE1, kE2, kE3 };
}
namespace pivot {
enum : std::size_t { kPP, kS1, kR1, kS2, kR2, kAverage };
}

/// Volume by price: the up and down volume of one price row.
struct VolumeRow {
    std::int64_t up = 0;
    std::int64_t down = 0;
    bool operator==(const VolumeRow&) const = default;
};
/// Rows by number, 0 the lowest.
using VolumeRows = std::map<std::int32_t, VolumeRow>;
/// The most rows a volume-by-price profile holds; larger counts are held here.
inline constexpr int kMaxVolumeRows = 4096;
/// Volume by price: what the rows were last summed over, so that a later call
/// over more bars with the same rows adds only what changed.
struct VolumeByPriceState {
    std::int64_t bars = 0;  ///< the range's count then (0: nothing summed)
    std::int64_t back = 0;
    double rowHeight = 0.0;
    double base = 0.0;
    std::int32_t rowCount = 0;
    /// What the bar before the last added: its volume is the last record's,
    /// which may still change (the last bar itself added nothing, its volume
    /// arriving with the next record).
    std::int32_t beforeLastRow = -1;  ///< -1: outside the window
    bool beforeLastUp = false;
    std::int64_t beforeLastVolume = 0;
};

/// Zig-zag: what each bar holds.
struct ZigZagBar {
    double swingMark = 0.0;  ///< the bar's own index when it set a new extreme or began a leg, else 0
    double extreme = 0.0;    ///< the running extreme of the leg
    double target = 0.0;     ///< the price at which the leg would reverse
    std::uint8_t upward = 0; ///< 1 upward leg, 0 downward
    bool operator==(const ZigZagBar&) const = default;
};
/// Zig-zag: one swing point.
struct ZigZagPoint {
    std::int32_t bar = 0;
    std::uint8_t high = 0;  ///< 1 swing high, 0 swing low
    bool operator==(const ZigZagPoint&) const = default;
};
/// Zig-zag: where the scan stands after a bar (the leg, its extreme and the
/// swing points stored so far).
struct ZigZagScan {
    bool legFound = false;          ///< the first leg has begun
    bool upward = false;
    double extreme = 0.0;
    std::int32_t extremeBar = 0;
    std::int32_t lastSwingBar = 0;  ///< the bar of the latest new leg
    std::uint32_t points = 0;       ///< swing points stored
};
/// Zig-zag: what a computation leaves for the next one.
struct ZigZagState {
    /// The bar that began the latest leg (0 before the first leg).
    std::int32_t lastSwingBar = 0;
    /// The scan before the last bar: the next call starts again there.
    ZigZagScan beforeLastBar;
};

/// Herd Tide: the colour of a bar.
namespace herd_tide {
inline constexpr std::int32_t kBearish = 0;
inline constexpr std::int32_t kBullish = 1;
inline constexpr std::int32_t kNeutral = 2;
}  // namespace herd_tide

/// Herd Tide's settings.
struct HerdTideOptions {
    int formula = 0;          ///< 0 to 5 chooses the bands (any other value acts as 0)
    int period = 5;
    int blueLightMode = 2;    ///< 0 hides a stop that disagrees with the latest colour
    bool insideDays = false;  ///< the colour-switch filters
    bool higherLower = false;
    bool higherHighLowerLow = false;
    bool allColorChanges = false;  ///< signal every switch, not only one against the last signal
    int c = 0, d = 0, e = 0;       ///< the formula's band parameters
    bool reverse = false;          ///< signal the opposite side
    bool confirmation = false;     ///< a colour against the last signal needs confirmationBars bars
    int confirmationBars = 0;
    double atrMultiplier = 2.5;    ///< formula 4's band width
};

/// Herd Tide's series and what one computation leaves for the next.
struct HerdTideSeries {
    std::vector<std::int32_t> states;  ///< the colour of each bar
    Series stop;                       ///< the trailing stop (kNoSar where none)
    Series band1, band2;
    ParabolicSarState sar;             ///< the stop's trend before its last bar
    std::uint8_t lastSignalSide = 0;   ///< 0 sell, 1 buy
    /// The signal state before the last computed bar, where the next call starts.
    std::uint8_t sideBeforeLastBar = 0;
    bool signalledBeforeLastBar = false;
    /// The bands of formulas 3 and 4 as their routines keep them.
    GroupSeries<3> bollinger;
    GroupSeries<5> keltner;
    Series keltnerRange;
    /// Where formulas 3 and 4 compute their bands instead, when set (not
    /// owned): bands of the same settings another study keeps, which are
    /// continued and never emptied here.
    GroupSeries<3>* sharedBollinger = nullptr;
    GroupSeries<5>* sharedKeltner = nullptr;
    Series* sharedKeltnerRange = nullptr;
};

/// Herd Tide: the stop's largest acceleration in thousandths for a formula and
/// period (formulas outside 0 to 5 act as 0; periods below 1 are held at 1,
/// except for formula 5, where the number is an average type held at 0 and
/// above). Never below 0.
int HerdTideAccelerationLimit(int formula, int period);

/// How a routine files its signals: the line and kind of the slot they go
/// under, and whether they are given at all (a switch above 0).
struct SignalOptions {
    int line = 0;
    int kind = 0;
    int signalsSwitch = 1;
};

/// The MACD's settings.
struct MacdOptions {
    int fastPeriod = 12;
    int slowPeriod = 26;
    int triggerPeriod = 9;
    /// 1: the histogram's crossings signal (of its trigger or its bands);
    /// any other value the MACD line's.
    int signalLines = 2;
    bool triggerShown = true;  ///< the trigger line is drawn (its crossings can signal)
    bool negate = false;       ///< signal the opposite side
    bool zeroFilter = false;   ///< buys only below zero, sells only above
    bool bandsShown = false;   ///< the deviation bands around the lines (and their signals)
    int bandPeriod = 20;
    double bandWidth = 2.0;    ///< deviations
    SignalOptions signal;
};

/// The directional movement index's settings.
struct DmiOptions {
    int diPeriod = 14;
    int adxPeriod = 14;
    bool adxFilter = false;      ///< a crossing signals only with the ADX above the threshold
    bool levelFilter = false;    ///< ... and only where the ADX lies above the lines where they cross
    bool confirmation = false;   ///< a crossing signals once a later bar passes the crossing bar's extreme
    double threshold = 40.0;     ///< the ADX filter's level, in percent
    SignalOptions signal;
};

/// The fast stochastic's settings.
struct FastStochasticOptions {
    int kPeriod = 14;
    int dPeriod = 3;
    int dFormula = 0;         ///< %D: 0 smoothed from the previous %D, any other value the mean of the last %Ks
    double upper = 80.0;      ///< the signal levels
    double lower = 20.0;
    bool complement = false;  ///< %K as 100 - %K
    SignalOptions signal;
};

/// The slow stochastic's settings.
struct SlowStochasticOptions {
    int period = 14;
    int kSmoothing = 3;
    int dPeriod = 3;
    int calculation = 0;      ///< 0 exponential smoothing, any other value simple sums
    double upper = 80.0;      ///< the signal levels
    double lower = 20.0;
    bool complement = false;  ///< %K as 100 - %K
    SignalOptions signal;
};

/// Ichimoku's settings (its signals go to the overlay slot).
struct IchimokuOptions {
    int conversionPeriod = 9;
    int basePeriod = 26;
    int spanBPeriod = 52;
    bool cloudFilter = false;    ///< a crossing signals only beyond the cloud spanOffset bars back
    bool laggingFilter = false;  ///< ... and only when the close laggingOffset bars away agrees
    int laggingOffset = -26;
    int spanOffset = 26;
    int signalsSwitch = 1;       ///< above 0: signals on
};

/// The Know Sure Thing's settings: four rates of change, each averaged, and
/// the signal line.
struct KstOptions {
    int averageType = ma_type::kExponential;  ///< `MovingAverageType` of the four averages
    std::array<int, 4> averagePeriods{10, 10, 10, 15};
    std::array<int, 4> rocPeriods{10, 15, 20, 30};
    int signalPeriod = 9;
    bool zeroFilter = false;  ///< buys only below zero, sells only above
    bool negate = false;      ///< signal the opposite side
    SignalOptions signal;
};

/// The RSI's settings.
struct RsiOptions {
    int period = 14;
    int smoothing = 0;        ///< 0 exponential, 1 simple window, 2 Wilder's, any other value none
    double upper = 70.0;      ///< the signal levels, in percent
    double lower = 30.0;
    bool complement = false;  ///< the RSI as 1 - RSI
    SignalOptions signal;
};

/// The stochastic RSI's settings (its RSI is computed with these too).
struct StochasticRsiOptions {
    int stochasticPeriod = 14;
    int rsiPeriod = 14;
    int rsiSmoothing = 0;     ///< as RsiOptions::smoothing
    double upper = 80.0;      ///< the signal levels, in percent
    double lower = 20.0;
    bool complement = false;  ///< the value as 1 - value
    SignalOptions signal;
};

/// The commodity channel index's settings.
struct CciOptions {
    int period = 20;
    int lineType = 1;         ///< 1: crossings of the levels signal; any other value crossings of zero
    double upper = 100.0;
    double lower = -100.0;
    bool negate = false;      ///< the index with its sign turned
    SignalOptions signal;
};

/// Williams' %R settings.
struct WilliamsROptions {
    int period = 14;
    bool form = false;        ///< false: measured from the highest high; true: from the lowest low
    double upper = 80.0;      ///< the signal levels (of -%R)
    double lower = 20.0;
    SignalOptions signal;
};

/// The momentum's settings.
struct MomentumOptions {
    int period = 10;
    int averagePeriod = 10;
    bool averageShown = false;  ///< the average's crossings signal, else crossings of zero
    bool negate = false;        ///< the momentum with its sign turned
    SignalOptions signal;
};

/// The rate of change's settings.
struct RocOptions {
    int period = 10;
    double buyLevel = 0.0;    ///< a rise through it buys
    double sellLevel = 0.0;   ///< a fall through it sells
    bool negate = false;      ///< the rate with its sign turned
    SignalOptions signal;
};

/// TRIX's settings.
struct TrixOptions {
    int period = 15;
    int signalPeriod = 9;
    int style = 0;            ///< 0: crossings below (buy) or above (sell) zero only; other styles any crossing
    bool negate = false;      ///< TRIX with its sign turned
    SignalOptions signal;
};

/// The Ultimate Oscillator's settings (its three periods in any order).
struct UltimateOptions {
    int period1 = 7;
    int period2 = 14;
    int period3 = 28;
    double upper = 70.0;      ///< the signal levels
    double lower = 30.0;
    bool complement = false;  ///< the oscillator as 100 - value
    SignalOptions signal;
};

/// The percentage price oscillator's settings.
struct PpoOptions {
    int fastPeriod = 12;
    int slowPeriod = 26;
    int signalPeriod = 9;
    int price = 3;            ///< the band selector's price: 1 high, 2 low, 3 close, any other value open
    bool negate = false;      ///< the oscillator with its sign turned
    SignalOptions signal;
};

/// The percentage volume oscillator's settings (of the record volumes).
struct PvoOptions {
    int fastPeriod = 12;
    int slowPeriod = 26;
    int signalPeriod = 9;
    bool negate = false;      ///< the oscillator with its sign turned
    SignalOptions signal;
};

/// The money flow index's settings.
struct MoneyFlowIndexOptions {
    int period = 14;
    double upper = 80.0;      ///< the signal levels
    double lower = 20.0;
    bool complement = false;  ///< the index as 100 - value
    SignalOptions signal;
};

/// Chaikin's money flow settings.
struct ChaikinMoneyFlowOptions {
    int period = 21;
    bool negate = false;      ///< the flow with its sign turned
    SignalOptions signal;
};

/// The historic volatility's settings.
struct HistoricVolatilityOptions {
    int period = 20;           ///< at least 2
    double upper = 30.0;       ///< the signal levels
    double lower = 10.0;
    bool alternation = false;  ///< a signal only on the other side from the last one
    bool direction = false;    ///< true: a rise through the upper level buys; false: it sells
    SignalOptions signal;
};

/// The Parabolic SAR's settings (accelerations in thousandths).
struct ParabolicSarOptions {
    int initialAcceleration = 20;
    int accelerationStep = 20;
    int accelerationLimit = 200;
    int signalsSwitch = 1;    ///< above 0: signals on (to the overlay slot)
    bool noSignals = false;   ///< true: the signal slots are not touched at all
};

/// The ATR stop's settings.
struct AtrStopOptions {
    int atrPeriod = 14;
    double factor = 3.0;      ///< the stop's distance in average true ranges
    int signalsSwitch = 1;    ///< above 0: signals on (to the overlay slot)
};

/// Bollinger Bands' settings (also of the bandwidth and %B built on them).
struct BollingerOptions {
    int period = 20;
    int averageType = ma_type::kSimple;  ///< `MovingAverageType` of the middle line
    int price = 3;                       ///< 1 high, 2 low, 3 close, any other value open
    int deviationsTimes100 = 200;        ///< the bands' width in hundredths of a deviation
    bool operator==(const BollingerOptions&) const = default;
};

/// %B's settings: its bands and its signals.
struct PercentBOptions {
    BollingerOptions bands;
    SignalOptions signal;
};

/// Keltner bands' settings.
struct KeltnerOptions {
    double multiplier = 2.5;             ///< the bands' width in average true ranges (band calculation 1)
    int period = 20;
    int averageType = ma_type::kSimple;  ///< `MovingAverageType` of the middle line and the averaged range
    int bandCalculation = 0;             ///< 1: the width from the ATR; any other value the averaged range
    int atrPeriod = 14;
    bool operator==(const KeltnerOptions&) const = default;
};

/// One of several moving averages of one type: its series, period and price field.
struct AverageLine {
    Series& out;
    int period = 0;
    int priceField = 0;
};

/// The Alligator's settings (the Gator reads the lines shifted by the offsets).
struct AlligatorOptions {
    int averageType = ma_type::kExponential;  ///< `MovingAverageType` of the three lines
    int priceField = price_field::kClose;     ///< `PriceField` they average
    int jawPeriod = 13;
    int teethPeriod = 8;
    int lipsPeriod = 5;
    int jawOffset = 8;                        ///< bars each line is shifted forward
    int teethOffset = 5;
    int lipsOffset = 3;
};

/// Crest Lines' settings.
struct CrestLinesOptions {
    int period1 = 3;         ///< the close average
    int period2 = 10;        ///< the high and low averages
    int signalsSwitch = 1;   ///< above 0: signals on (to the overlay slot)
};

/// The daily pivots' settings.
struct DailyPivotOptions {
    int averagePeriod = 14;  ///< the moving average of the pivot point
    int pivotType = 0;       ///< 1 "Variation 1", 2 "Variation 2", any other value "Traditional"
};

/// The largest period any routine accepts; larger values are held here.
inline constexpr int kMaxPeriod = 1 << 24;

/// Sets a series to n elements, new elements zero (or empty). When it must
/// grow it takes room for an eighth more (and 64) at once, so that bars
/// appended one at a time reuse that room instead of moving every element on
/// each append.
template <class V>
void GrowTo(V& v, std::size_t n) {
    if (v.capacity() < n) v.reserve(n + n / 8 + 64);
    using T = typename V::value_type;
    if constexpr (std::is_same_v<typename V::allocator_type, UnsetAllocator<T>>) {
        // Series elements are doubles, whose zero is all zero bits: the new
        // ones are cleared in one go.
        static_assert(std::is_trivially_copyable_v<T>);
        const std::size_t old = v.size();
        v.resize(n);
        if (n > old) std::memset(static_cast<void*>(v.data() + old), 0, (n - old) * sizeof(T));
    } else {
        v.resize(n);
    }
}

/// Takes room in the signal table for n bars and the room GrowTo takes ahead,
/// for a routine that then grows the table bar by bar (or block by block)
/// without moving its slots.
inline void ReserveSlots(SignalSlots& slots, std::size_t n) {
    if (slots.capacity() < n) slots.reserve(n + n / 8 + 64);
}

/// Sets the signal table to n bars, new bars without flags, with the same
/// room taken ahead as a series.
inline void GrowTo(SignalSlots& slots, std::size_t n) {
    ReserveSlots(slots, n);
    slots.resize(n);
}

/// GrowTo for a routine that writes every element from its start index to
/// n - 1 (and every element of each group) itself: the new elements are left
/// unset rather than zeroed first.
template <class T>
void GrowUnset(std::vector<T, UnsetAllocator<T>>& v, std::size_t n) {
    if (v.capacity() < n) v.reserve(n + n / 8 + 64);
    v.resize(n);
}

/// First index a routine recomputes: the last stored element (so a changed last
/// bar is brought up to date), 0 for an empty series. When bars were removed
/// (more stored elements than bars) the series is only cut: the start is the
/// bar count, past the last bar, so nothing is recomputed and the element
/// before the start is still one of the bars'.
inline std::size_t StartIndex(std::size_t stored, std::size_t bars) {
    if (stored > bars) return bars;
    return stored == 0 ? 0 : stored - 1;
}

class IndicatorEngine {
public:
    /// What the chart sets when it binds its bars.
    struct State {
        int priceVariant = 0;        ///< every variant reads the same fields
        bool closeOnly = false;      ///< spread bars: high and low read the close
        bool lastBar = false;        ///< read by the weekly/monthly pivots and Herd Tide
        bool alternateMasks = false; ///< every price reads 0
    };

    IndicatorEngine() = default;
    explicit IndicatorEngine(const State& state) : state_(state) {}

    /// Re-initialises for newly bound bars: variant 0, close-only as given
    /// (spread charts), the other flags off.
    void Bind(bool closeOnly) { state_ = State{0, closeOnly, false, false}; }
    const State& GetState() const { return state_; }
    void SetState(const State& state) { state_ = state; }

    // ---- Price selectors (the PriceOf family) --------------------------------
    double OpenOf(const BarSource& bars, std::size_t i) const { return Open(bars.At(i)); }
    double HighOf(const BarSource& bars, std::size_t i) const { return High(bars.At(i)); }
    double LowOf(const BarSource& bars, std::size_t i) const { return Low(bars.At(i)); }
    double CloseOf(const BarSource& bars, std::size_t i) const { return Close(bars.At(i)); }
    Ohlc OhlcOf(const BarSource& bars, std::size_t i) const { return OhlcOf(bars.At(i)); }
    double OpenOf(BarRange& range, std::size_t i) const { return Open(range.At(i).Bar()); }
    double HighOf(BarRange& range, std::size_t i) const { return High(range.At(i).Bar()); }
    double LowOf(BarRange& range, std::size_t i) const { return Low(range.At(i).Bar()); }
    double CloseOf(BarRange& range, std::size_t i) const { return Close(range.At(i).Bar()); }
    Ohlc OhlcOf(BarRange& range, std::size_t i) const { return OhlcOf(range.At(i).Bar()); }

    /// The value of a `PriceField` for one bar (fields 8 and 9 read the bar's own
    /// volume, as a whole number).
    double PriceFieldOf(const BarSource& bars, std::size_t i, int field) const;

    /// The value of a `PriceField` of one bar (inline, so that a caller that
    /// passes a constant field reads that field alone).
    double PriceFieldOf(const BarValues& b, int field) const {
        switch (field) {
            case price_field::kHigh: return High(b);
            case price_field::kLow: return Low(b);
            case price_field::kClose: return Close(b);
            case price_field::kMean: return (Open(b) + High(b) + Low(b) + Close(b)) / 4.0;
            case price_field::kMedian: return (High(b) + Low(b)) / 2.0;
            case price_field::kMode: return Open(b) < Close(b) ? Open(b) : Close(b);
            case price_field::kPivot: return (High(b) + Low(b) + Close(b)) / 3.0;
            case price_field::kVolume:
            case price_field::kVolumeToo: return static_cast<double>(VolumeAsWhole(b.volume));
            default: return Open(b);
        }
    }

    /// Applies the engine's state to one bar.
    Ohlc OhlcOf(const BarValues& b) const { return Ohlc{Open(b), High(b), Low(b), Close(b)}; }
    double Open(const BarValues& b) const { return state_.alternateMasks ? 0.0 : double(b.open); }
    double Close(const BarValues& b) const { return state_.alternateMasks ? 0.0 : double(b.close); }
    double High(const BarValues& b) const {
        return state_.alternateMasks ? 0.0 : double(state_.closeOnly ? b.close : b.high);
    }
    double Low(const BarValues& b) const {
        return state_.alternateMasks ? 0.0 : double(state_.closeOnly ? b.close : b.low);
    }

    // ---- Moving averages (MovingAverages.cpp) --------------------------------
    void ComputeMovingAverage(const BarSource& bars, Series& out, int period, int type, int priceField) const;
    /// Each line as ComputeMovingAverage computes it (its own restart rule
    /// included), the lines worked side by side where each line's chain would
    /// otherwise wait on itself: exponential lines of one price computed from
    /// the first bar, and two simple lines of one period restarting at the
    /// same bar.
    void ComputeMovingAverages(const BarSource& bars, std::span<const AverageLine> lines, int type) const;
    void AverageSeries(const BarSource& bars, int period, int type, const Series& source, Series& dest) const;

    // ---- Directional movement and Parabolic SAR (DirectionalMovement.cpp) ----
    void ComputeDMI(const BarSource& bars, GroupSeries<10>& out, const DmiOptions& options,
                    SignalSlots& signals) const;
    void ComputeParabolicSAR(const BarSource& bars, Series& out, const ParabolicSarOptions& options,
                             ParabolicSarState& state, SignalSlots& signals) const;

    // ---- Range and momentum oscillators (Oscillators.cpp) --------------------
    void ComputeCCI(const BarSource& bars, GroupSeries<4>& out, const CciOptions& options,
                    SignalSlots& signals) const;
    void ComputeFastStochastic(const BarSource& bars, GroupSeries<2>& out, const FastStochasticOptions& options,
                               SignalSlots& signals) const;
    void ComputeWilliamsR(const BarSource& bars, Series& out, const WilliamsROptions& options,
                          SignalSlots& signals) const;
    void ComputeMomentum(const BarSource& bars, GroupSeries<2>& out, const MomentumOptions& options,
                         SignalSlots& signals) const;

    // ---- Accumulation and volume (VolumeIndicators.cpp) ----------------------
    void ComputeWilliamsAD(const BarSource& bars, GroupSeries<2>& out, int period, int line, int kind,
                           SignalSlots& signals, int signalsSwitch) const;
    void ComputeChaikinMoneyFlow(BarRange& range, GroupSeries<2>& out, const ChaikinMoneyFlowOptions& options,
                                 SignalSlots& signals) const;
    void ComputeMoneyFlowIndex(BarRange& range, GroupSeries<3>& out, const MoneyFlowIndexOptions& options,
                               SignalSlots& signals) const;
    void ComputeOBV(BarRange& range, Series& out, bool volumeChoice) const;
    void ComputePVO(const BarSource& bars, GroupSeries<2>& out, const PvoOptions& options, SignalSlots& signals,
                    Series& fastAverage, Series& slowAverage) const;

    // ---- True range and volatility (Volatility.cpp) --------------------------
    /// True range of bar i: the largest of high - low and the distances of high
    /// and low from the previous close (bar 0's own close at bar 0).
    double TrueRange(const BarSource& bars, std::size_t i) const;
    void ComputeATR(const BarSource& bars, Series& out, int period, int calculation) const;
    void ComputeATRStop(const BarSource& bars, Series& out, const AtrStopOptions& options,
                        SignalSlots& signals) const;
    void ComputeHistoricVolatility(const BarSource& bars, GroupSeries<2>& out,
                                   const HistoricVolatilityOptions& options, SignalSlots& signals) const;

    // ---- Alligator, Gator, Ichimoku, Crest Lines (AlligatorIchimoku.cpp) -----
    void ComputeAlligator(const BarSource& bars, GroupSeries<3>& out, const AlligatorOptions& options, Series& jaw,
                          Series& teeth, Series& lips) const;
    void ComputeGator(const BarSource& bars, GroupSeries<2>& out, const AlligatorOptions& options,
                      GroupSeries<3>& alligator, Series& jaw, Series& teeth, Series& lips) const;
    void ComputeIchimoku(const BarSource& bars, GroupSeries<5>& out, const IchimokuOptions& options,
                         SignalSlots& signals) const;
    void ComputeCrestLines(const BarSource& bars, GroupSeries<2>& out, const CrestLinesOptions& options,
                           SignalSlots& signals, Series& closeAverage, Series& highAverage,
                           Series& lowAverage) const;

    // ---- Moving-average oscillators (MovingAverageOscillators.cpp) -----------
    void ComputeMACD(const BarSource& bars, GroupSeries<12>& out, const MacdOptions& options,
                     SignalSlots& signals) const;
    void ComputePPO(const BarSource& bars, GroupSeries<2>& out, const PpoOptions& options, SignalSlots& signals,
                    Series& fastAverage, Series& slowAverage) const;
    /// work: four rates of change, then their four averages.
    void ComputeKST(const BarSource& bars, GroupSeries<2>& out, const KstOptions& options, SignalSlots& signals,
                    std::array<Series, 8>& work) const;

    // ---- Bands and channels (BandsChannels.cpp) ------------------------------
    void ComputeBollingerBands(const BarSource& bars, GroupSeries<3>& out, const BollingerOptions& options) const;
    void ComputeBollingerBandwidth(const BarSource& bars, Series& out, const BollingerOptions& options,
                                   GroupSeries<3>& bands) const;
    void ComputePercentB(const BarSource& bars, Series& out, const PercentBOptions& options, SignalSlots& signals,
                         GroupSeries<3>& bands) const;
    /// atr: the average true range the bands are widened by, computed (and
    /// continued) only under band calculation 1; the other calculations
    /// leave it as it is.
    void ComputeKeltner(const BarSource& bars, GroupSeries<5>& out, const KeltnerOptions& options,
                        Series& atr) const;
    void ComputeDonchian(const BarSource& bars, GroupSeries<3>& out, int upperPeriod, int lowerPeriod) const;

    // ---- RSI, stochastic RSI, rate of change (RsiRoc.cpp) --------------------
    /// signals may be null (no signals written).
    void ComputeRSI(const BarSource& bars, GroupSeries<5>& out, const RsiOptions& options,
                    SignalSlots* signals) const;
    void ComputeStochasticRSI(const BarSource& bars, Series& out, const StochasticRsiOptions& options,
                              SignalSlots& signals, GroupSeries<5>& rsiWork) const;
    void ComputeROC(const BarSource& bars, Series& out, const RocOptions& options, SignalSlots& signals) const;

    // ---- Slow stochastic, TRIX, Ultimate Oscillator (SlowOscillators.cpp) ---
    void ComputeSlowStochastic(const BarSource& bars, GroupSeries<4>& out, const SlowStochasticOptions& options,
                               SignalSlots& signals) const;
    void ComputeTRIX(const BarSource& bars, GroupSeries<5>& out, const TrixOptions& options,
                     SignalSlots& signals) const;
    /// trueRange: the true-range series, brought up to date here.
    void ComputeUltimateOscillator(const BarSource& bars, Series& out, const UltimateOptions& options,
                                   SignalSlots& signals, Series& trueRange) const;
    void ComputeTrueRange(const BarSource& bars, Series& out) const;

    // ---- Pivot points (PivotPoints.cpp) --------------------------------------
    /// pivotType 1 "Variation 1", 2 "Variation 2", any other value "Traditional".
    void ComputeDailyPivots(const BarSource& bars, GroupSeries<6>& out, const DailyPivotOptions& options) const;
    /// Levels of each complete week, stored on its last bar.
    void ComputeWeeklyPivots(const BarSource& bars, GroupSeries<5>& out, int pivotType) const;
    /// Levels of each complete month, stored on its last bar.
    void ComputeMonthlyPivots(const BarSource& bars, GroupSeries<5>& out, int pivotType) const;

    // ---- Moving-average ribbon (Ribbon.cpp) ----------------------------------
    /// Eight exponential averages of the close; periods from the base length
    /// by adding (additive) or multiplying by the step.
    void ComputeRibbon(const BarSource& bars, GroupSeries<8>& out, int baseLength, int step, bool additive) const;

    // ---- Volume by price (VolumeByPrice.cpp) ---------------------------------
    /// Rebuilds the rows from the last `barsBack` bars of the range. A row
    /// height of 0 (a flat window) puts all volume in the last row; a row count
    /// below 1 or a row height below 0, infinite or not a number gives an empty
    /// profile.
    void ComputeVolumeByPrice(BarRange& range, VolumeRows& rows, int barsBack, double rowHeight, double base,
                              int rowCount) const;
    /// The same, continuing from what `state` says the rows hold: over as
    /// many bars or more with the same window length and rows, the bars that
    /// left the window are taken out and the last two summed before (the
    /// last record, which gives the volume of the bar before it, may have
    /// changed) and the new ones added again; anything else sums the window
    /// again. The bars before those two are taken as unchanged.
    void ComputeVolumeByPrice(BarRange& range, VolumeRows& rows, int barsBack, double rowHeight, double base,
                              int rowCount, VolumeByPriceState& state) const;

    // ---- Zig-zag (ZigZag.cpp) ------------------------------------------------
    /// The per-bar series and the swing points. A call continues from the
    /// last stored bar with the scan the previous call left in state (so
    /// appended bars cost only themselves); empty series, or more stored bars
    /// than bars, start from bar 0. percent: the reversal size (negative held at 0).
    void ComputeZigZag(const BarSource& bars, std::vector<ZigZagBar>& perBar, std::vector<ZigZagPoint>& points,
                       double percent, ZigZagState& state, SignalSlots& signals, int signalsSwitch) const;

    // ---- Herd Tide overlay (HerdTide.cpp) -------------------------------------
    /// States, stop and bands of every bar with the colour-switch signals. A
    /// call continues from the last stored state with what the previous call
    /// left in the series (so appended bars cost only themselves); empty
    /// states, or more states than bars, compute from bar 0.
    void ComputeHerdTide(const BarSource& bars, HerdTideSeries& out, const HerdTideOptions& options,
                         SignalSlots& signals, int signalsSwitch) const;

private:
    State state_;
};

}  // namespace orva::indicators
