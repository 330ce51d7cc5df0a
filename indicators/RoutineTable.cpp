/*
 * Builds the constant table that lets every engine routine be driven through one interface.
 * Calling a row's make function returns a new RoutineRun whose inner lambda fixes the parameters
 * and maps the run's output, working state and slots onto the argument order of one engine call.
 * Output and work belong to that run and outlive each call, so a later Compute can continue from
 * what the earlier one left. In three rows (HerdTide, CandlePatterns, ZigZag) the results land in
 * the working state first and are then copied into the output. Routines and FindRoutine hand out
 * views of the table itself, not copies.
 */
#include "indicators/RoutineTable.h"

#include <algorithm>
#include <array>

#include "indicators/CandlePatterns.h"

namespace orva::indicators {

namespace {

using E = const IndicatorEngine&;
using B = const BarSource&;
using S = SignalSlots&;
// Goes both into the signalsSwitch option fields and, for the routines that take the switch as a
// plain argument, into the call itself. The RSI and ROC code treats any value above 0 as on.
constexpr int kOn = 1;

// N also becomes the run's Elements() and the stride of its flattened Values(), so changing the
// width in a row changes the layout callers read.
template <std::size_t N>
using G = GroupSeries<N>;

// Lent member by member to routines that take three separate working series by reference. The run
// holds the struct, so the series keep their contents between calls.
struct ThreeSeries {
    Series a, b, c;
};
// Unlike the other work structs made of series, the three series here are copied into the output
// after each scan. The state sits beside them so that both carry over together to the next call.
struct CandleWork {
    Series a, b, c;
    CandleScanState state;
};
struct AlligatorWork {
    G<3> alligator;
    Series jaw, teeth, lips;
};
struct TwoSeries {
    Series a, b;
};
// The bars are the source of the output, while the points and the state are only kept for the next
// call. All three belong to one history, so clearing one without the others would leave them out
// of step.
struct ZigZagWork {
    std::vector<ZigZagBar> bars;
    std::vector<ZigZagPoint> points;
    ZigZagState state;
};
struct PsarWork {
    ParabolicSarState state;
};

// Each row runs the routine with the chart's factory parameters (signal line 0,
// kind 0 and signals on for the panel indicators).
const std::array kRoutines = {
    RoutineEntry{"MovingAverage", 0, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<Series>([](E e, B b, Series& o, int&, S) {
                          // The factory around this lambda is stored as a plain function pointer,
                          // so it cannot capture anything; that is why the parameters stand here
                          // as literals. The unnamed int is MakeRun's default Work for routines
                          // without working state, and the unnamed slots go with a signalBit of 0.
                          e.ComputeMovingAverage(b, o, 20, ma_type::kSimple, price_field::kClose); }); }},
    RoutineEntry{"DMI", signal_bit::kDMI, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<10>>([](E e, B b, G<10>& o, int&, S s) {
                          e.ComputeDMI(b, o, {.diPeriod = 14, .adxPeriod = 8}, s); }); }},
    RoutineEntry{"ParabolicSAR", signal_bit::kParabolicSAR, kOverlaySignalLine, kOverlaySignalKind,
                 Recompute::kFromLastStored,
                 [] { return MakeRun<Series, PsarWork>([](E e, B b, Series& o, PsarWork& w, S s) {
                          // Only the state inside the work struct is passed on. It has to stay
                          // with the same output series from call to call, because the two
                          // describe the same bars.
                          e.ComputeParabolicSAR(b, o, {.initialAcceleration = 20, .accelerationStep = 20, .accelerationLimit = 200, .signalsSwitch = kOn}, w.state, s); }); }},
    RoutineEntry{"CCI", signal_bit::kCCI, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<4>>([](E e, B b, G<4>& o, int&, S s) {
                          // The options set only the switch, so signal line and kind come from the
                          // defaults of the options type. The row's own line and kind columns are
                          // separate values, and the two have to be kept in agreement by hand.
                          e.ComputeCCI(b, o, {.period = 20, .lineType = 1, .upper = 100.0, .lower = -100.0, .signal = {.signalsSwitch = kOn}}, s); }); }},
    RoutineEntry{"FastStochastic", signal_bit::kFastStochastic, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<2>>([](E e, B b, G<2>& o, int&, S s) {
                          e.ComputeFastStochastic(b, o, FastStochasticOptions{}, s); }); }},
    RoutineEntry{"WilliamsR", signal_bit::kWilliamsR, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<Series>([](E e, B b, Series& o, int&, S s) {
                          e.ComputeWilliamsR(b, o, {.period = 14, .upper = 80.0, .lower = 20.0, .signal = {.signalsSwitch = kOn}}, s); }); }},
    RoutineEntry{"Momentum", signal_bit::kMomentum, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<2>>([](E e, B b, G<2>& o, int&, S s) {
                          e.ComputeMomentum(b, o, {.period = 14, .averagePeriod = 28, .averageShown = true, .signal = {.signalsSwitch = kOn}}, s); }); }},
    RoutineEntry{"WilliamsAD", signal_bit::kWilliamsAD, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<2>>([](E e, B b, G<2>& o, int&, S s) {
                          e.ComputeWilliamsAD(b, o, 28, 0, 0, s, kOn); }); }},
    RoutineEntry{"ChaikinMoneyFlow", signal_bit::kChaikinMoneyFlow, 0, 0, Recompute::kLastFive,
                 [] { return MakeRun<G<2>>([](E e, B b, G<2>& o, int&, S s) {
                          // Built anew from the bars on each call, so nothing in it carries over
                          // from one Compute to the next; what persists is the output alone.
                          BarRange r(b);
                          e.ComputeChaikinMoneyFlow(r, o, {.period = 12, .signal = {.signalsSwitch = kOn}}, s); }); }},
    RoutineEntry{"MoneyFlowIndex", signal_bit::kMoneyFlowIndex, 0, 0, Recompute::kLastTwo,
                 [] { return MakeRun<G<3>>([](E e, B b, G<3>& o, int&, S s) {
                          BarRange r(b);
                          e.ComputeMoneyFlowIndex(r, o, {.period = 14, .upper = 75.0, .lower = 25.0, .signal = {.signalsSwitch = kOn}}, s); }); }},
    RoutineEntry{"OBV", 0, 0, 0, Recompute::kLastFive,
                 [] { return MakeRun<Series>([](E e, B b, Series& o, int&, S) {
                          BarRange r(b);
                          e.ComputeOBV(r, o, true); }); }},
    RoutineEntry{"PVO", signal_bit::kPVO, 0, 0, Recompute::kLastFive,
                 [] { return MakeRun<G<2>, TwoSeries>([](E e, B b, G<2>& o, TwoSeries& w, S s) {
                          e.ComputePVO(b, o, {.fastPeriod = 12, .slowPeriod = 26, .signalPeriod = 9, .signal = {.signalsSwitch = kOn}}, s, w.a, w.b); }); }},
    RoutineEntry{"ATR", 0, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<Series>([](E e, B b, Series& o, int&, S) {
                          e.ComputeATR(b, o, 5, 1); }); }},
    RoutineEntry{"ATRStop", signal_bit::kATRStop, kOverlaySignalLine, kOverlaySignalKind, Recompute::kFromLastStored,
                 [] { return MakeRun<Series>([](E e, B b, Series& o, int&, S s) {
                          e.ComputeATRStop(b, o, {.atrPeriod = 20, .factor = 2.0, .signalsSwitch = kOn}, s); }); }},
    RoutineEntry{"HistoricVolatility", signal_bit::kHistoricVolatility, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<2>>([](E e, B b, G<2>& o, int&, S s) {
                          SignalSlots scratch;
                          e.ComputeHistoricVolatility(b, o, {.period = 14, .upper = 0.0, .lower = 0.0, .signal = {.line = -1, .kind = -1, .signalsSwitch = 0}}, scratch); }); }},
    RoutineEntry{"Alligator", 0, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<3>, ThreeSeries>([](E e, B b, G<3>& o, ThreeSeries& w, S) {
                          e.ComputeAlligator(b, o, {.averageType = ma_type::kExponential, .priceField = price_field::kClose, .jawPeriod = 13, .teethPeriod = 8, .lipsPeriod = 5}, w.a, w.b, w.c); }); }},
    RoutineEntry{"Gator", 0, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<2>, AlligatorWork>([](E e, B b, G<2>& o, AlligatorWork& w, S) {
                          // The jaw, teeth and lips periods repeat those of the Alligator row (13,
                          // 8, 5). The three-element group that is the output there is working
                          // state here, so this run keeps its own copy and does not depend on an
                          // Alligator run.
                          e.ComputeGator(b, o, {.averageType = ma_type::kExponential, .priceField = price_field::kClose, .jawPeriod = 13, .teethPeriod = 8, .lipsPeriod = 5, .jawOffset = 8, .teethOffset = 5, .lipsOffset = 3}, w.alligator, w.jaw, w.teeth, w.lips); }); }},
    RoutineEntry{"Ichimoku", signal_bit::kIchimoku, kOverlaySignalLine, kOverlaySignalKind,
                 Recompute::kFromLastStored,
                 [] { return MakeRun<G<5>>([](E e, B b, G<5>& o, int&, S s) {
                          // With no field set, the parameters are whatever the options type
                          // defaults to, so a change of those defaults also changes what this row
                          // computes.
                          e.ComputeIchimoku(b, o, IchimokuOptions{}, s); }); }},
    RoutineEntry{"CrestLines", signal_bit::kCrestLines, kOverlaySignalLine, kOverlaySignalKind,
                 Recompute::kFromLastStored,
                 [] { return MakeRun<G<2>, ThreeSeries>([](E e, B b, G<2>& o, ThreeSeries& w, S s) {
                          e.ComputeCrestLines(b, o, {.period1 = 3, .period2 = 10, .signalsSwitch = kOn}, s, w.a, w.b, w.c); }); }},
    RoutineEntry{"MACD", signal_bit::kMACD, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<12>>([](E e, B b, G<12>& o, int&, S s) {
                          e.ComputeMACD(b, o, MacdOptions{}, s); }); }},
    RoutineEntry{"PPO", signal_bit::kPPO, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<2>, TwoSeries>([](E e, B b, G<2>& o, TwoSeries& w, S s) {
                          e.ComputePPO(b, o, {.fastPeriod = 12, .slowPeriod = 26, .signalPeriod = 9, .price = 3, .signal = {.signalsSwitch = kOn}}, s, w.a, w.b); }); }},
    RoutineEntry{"KST", signal_bit::kKST, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<2>, std::array<Series, 8>>(
                          [](E e, B b, G<2>& o, std::array<Series, 8>& w, S s) {
                              // Only the rate periods are set here; everything else, signal
                              // settings included, comes from the defaults. The eight working
                              // series are passed as one array.
                              e.ComputeKST(b, o, {.rocPeriods = {5, 20, 25, 30}}, s, w); }); }},
    RoutineEntry{"BollingerBands", 0, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<3>>([](E e, B b, G<3>& o, int&, S) {
                          e.ComputeBollingerBands(b, o, {.period = 20, .averageType = ma_type::kSimple, .price = 3, .deviationsTimes100 = 200}); }); }},
    RoutineEntry{"BollingerBandwidth", 0, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<Series, G<3>>([](E e, B b, Series& o, G<3>& w, S) {
                          // The output has one value per bar and the three-element group becomes
                          // the work. The band settings repeat those of the BollingerBands row and
                          // recur in PercentB, so a change to one belongs in all three if they are
                          // to describe the same bands.
                          e.ComputeBollingerBandwidth(b, o, {.period = 20, .averageType = ma_type::kSimple, .price = 3, .deviationsTimes100 = 200}, w); }); }},
    RoutineEntry{"PercentB", signal_bit::kPercentB, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<Series, G<3>>([](E e, B b, Series& o, G<3>& w, S s) {
                          e.ComputePercentB(b, o, {.bands = {.period = 20, .averageType = ma_type::kSimple, .price = 3, .deviationsTimes100 = 200}, .signal = {.signalsSwitch = kOn}}, s, w); }); }},
    RoutineEntry{"Keltner", 0, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<5>, Series>([](E e, B b, G<5>& o, Series& w, S) {
                          e.ComputeKeltner(b, o, {.multiplier = 2.5, .period = 20, .averageType = ma_type::kSimple, .bandCalculation = 0, .atrPeriod = 14}, w); }); }},
    RoutineEntry{"Donchian", 0, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<3>>([](E e, B b, G<3>& o, int&, S) { e.ComputeDonchian(b, o, 14, 14); }); }},
    RoutineEntry{"RSI", signal_bit::kRSI, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<5>>([](E e, B b, G<5>& o, int&, S s) {
                          // The slots go by address because ComputeRSI accepts a null pointer for
                          // no signals, which is how the stochastic RSI calls it. Stored RSI
                          // values run from 0 to 1 and are scaled by 100 for the level tests:
                          // averages of 0.3 gain and 0.1 loss store 0.75, which is tested as 75
                          // against 70 and 30. The averages are read back from the last stored bar
                          // before the restart, so the output must stay intact between calls.
                          e.ComputeRSI(b, o, {.period = 14, .upper = 70.0, .lower = 30.0, .signal = {.signalsSwitch = kOn}}, &s); }); }},
    RoutineEntry{"StochasticRSI", signal_bit::kStochasticRSI, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<Series, G<5>>([](E e, B b, Series& o, G<5>& w, S s) {
                          // The work group receives a full RSI computation first, without signals,
                          // and the output is derived from it. With a period of 14 the first 14
                          // bars hold the plain RSI, and later ones its place in the range of the
                          // 13 values before the bar, held within 0 and 1: an RSI of 0.55 in a
                          // range of 0.40 to 0.60 gives 0.75.
                          e.ComputeStochasticRSI(b, o, {.stochasticPeriod = 14, .rsiPeriod = 14, .upper = 70.0, .lower = 30.0, .signal = {.signalsSwitch = kOn}}, s, w); }); }},
    RoutineEntry{"ROC", signal_bit::kROC, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<Series>([](E e, B b, Series& o, int&, S s) {
                          // The first 10 bars store 0. After that a close of 110 against 100 ten
                          // bars earlier stores 10. With both levels at 0, going from -1 to 0
                          // counts as an upward crossing, but 0 to 1 does not, because the
                          // previous value must be strictly below the level.
                          e.ComputeROC(b, o, {.period = 10, .buyLevel = 0.0, .sellLevel = 0.0, .signal = {.signalsSwitch = kOn}}, s); }); }},
    RoutineEntry{"SlowStochastic", signal_bit::kSlowStochastic, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<4>>([](E e, B b, G<4>& o, int&, S s) {
                          e.ComputeSlowStochastic(b, o, SlowStochasticOptions{}, s); }); }},
    RoutineEntry{"TRIX", signal_bit::kTRIX, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<5>>([](E e, B b, G<5>& o, int&, S s) {
                          e.ComputeTRIX(b, o, {.period = 15, .signalPeriod = 9, .signal = {.signalsSwitch = kOn}}, s); }); }},
    RoutineEntry{"UltimateOscillator", signal_bit::kUltimateOscillator, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<Series, Series>([](E e, B b, Series& o, Series& w, S s) {
                          // Output and work have the same type here but are two separate series of
                          // the run, so swapping them in the call would still compile.
                          e.ComputeUltimateOscillator(b, o, {.period1 = 7, .period2 = 14, .period3 = 28, .upper = 70.0, .lower = 30.0, .signal = {.signalsSwitch = kOn}}, s, w); }); }},
    RoutineEntry{"TrueRange", 0, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<Series>([](E e, B b, Series& o, int&, S) { e.ComputeTrueRange(b, o); }); }},
    RoutineEntry{"DailyPivots", 0, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<6>>([](E e, B b, G<6>& o, int&, S) { e.ComputeDailyPivots(b, o, {.averagePeriod = 14, .pivotType = 0}); }); }},
    RoutineEntry{"WeeklyPivots", 0, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<5>>([](E e, B b, G<5>& o, int&, S) { e.ComputeWeeklyPivots(b, o, 0); }); }},
    RoutineEntry{"MonthlyPivots", 0, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<5>>([](E e, B b, G<5>& o, int&, S) { e.ComputeMonthlyPivots(b, o, 0); }); }},
    RoutineEntry{"RibbonOverlay", 0, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<8>>([](E e, B b, G<8>& o, int&, S) { e.ComputeRibbon(b, o, 5, 10, true); }); }},
    RoutineEntry{"RibbonPanel", 0, 0, 0, Recompute::kFromLastStored,
                 [] { return MakeRun<G<8>>([](E e, B b, G<8>& o, int&, S) { e.ComputeRibbon(b, o, 5, 10, true); }); }},
    RoutineEntry{"HerdTide", signal_bit::kHerdTide, kOverlaySignalLine, kOverlaySignalKind,
                 Recompute::kFromLastStored,
                 [] { return MakeRun<G<4>, HerdTideSeries>([](E e, B b, G<4>& o, HerdTideSeries& w, S s) {
                          HerdTideOptions options;
                          options.period = 28;
                          // The results go into the work, not into the output. The work must
                          // therefore persist between calls, while the output can be rebuilt from
                          // it each time.
                          e.ComputeHerdTide(b, w, options, s, kOn);
                          // Sizes the output to one element per state and zeroes it, replacing
                          // everything stored before. Values left there by FillRoom do not survive
                          // this.
                          o.assign(w.states.size(), {});
                          // The other three series may be shorter than the states, so each is
                          // checked against its own length and reads 0 beyond it. With 100 states
                          // and 60 stops, bars 60 to 99 get a stop of 0.
                          for (std::size_t i = 0; i < o.size(); ++i)
                              o[i] = {double(w.states[i]), i < w.stop.size() ? w.stop[i] : 0.0,
                                      i < w.band1.size() ? w.band1[i] : 0.0, i < w.band2.size() ? w.band2[i] : 0.0};
                      }); }},
    // The chart's candlestick scan, tick 0.01.
    RoutineEntry{"CandlePatterns", signal_bit::kCandlePattern, kOverlaySignalLine, kOverlaySignalKind,
                 Recompute::kFromLastStored,
                 [] { return MakeRun<G<3>, CandleWork>([](E e, B b, G<3>& o, CandleWork& w, S s) {
                          ScanCandlePatterns(e, b, 0.01, CandlePatternSettings{}, w.a, w.b, w.c, s, w.state);
                          o.assign(w.a.size(), {});
                          // The loop runs to the length of the first series, so the other two must
                          // be at least as long.
                          for (std::size_t i = 0; i < o.size(); ++i) o[i] = {w.a[i], w.b[i], w.c[i]};
                      }); }},
    RoutineEntry{"ZigZag", signal_bit::kZigZag, kOverlaySignalLine, kOverlaySignalKind, Recompute::kFromLastStored,
                 [] { return MakeRun<G<4>, ZigZagWork>([](E e, B b, G<4>& o, ZigZagWork& w, S s) {
                          e.ComputeZigZag(b, w.bars, w.points, 5.0, w.state, s, kOn);
                          // The output is rebuilt in full from the stored bars on each call, so
                          // changes the routine makes to earlier bars also reach it. Without the
                          // clear, each call would append the whole history again.
                          o.clear();
                          // Flattens each bar record into four doubles. The cast is explicit
                          // because a braced list of doubles rejects an implicit conversion from a
                          // bool or an integer.
                          for (const ZigZagBar& z : w.bars) o.push_back({z.swingMark, z.extreme, z.target, double(z.upward)});
                      }); }},
};

}  // namespace

// The span points into the static table, so it stays valid for the life of the program and keeps
// the row order.
std::span<const RoutineEntry> Routines() { return kRoutines; }

// The caller does not own the returned pointer, which refers to a row of the static table. An
// unknown name gives null, so check before calling make.
const RoutineEntry* FindRoutine(std::string_view name) {
    // A linear search for an exact, case-sensitive match. If two rows shared a name, the earlier
    // one would be returned and the later one could be reached only through Routines().
    auto it = std::find_if(kRoutines.begin(), kRoutines.end(), [name](const RoutineEntry& r) { return r.name == name; });
    // The iterator of a std::array need not be a plain pointer, so it is dereferenced and its
    // address taken, which is allowed only once the end has been ruled out.
    return it == kRoutines.end() ? nullptr : &*it;
}

}  // namespace orva::indicators
