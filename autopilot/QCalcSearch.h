#pragma once
// Q-Calc: grid searches for the best value of strategy settings or of the
// parameters of a system's indicator. A search is planned first (every trial's
// values in the order the nested loops take them, outermost slowest), then its
// trials are scored, side by side on several threads, each thread on its own
// copy of what a trial changes. The best trial is the first whose score is
// strictly greater than the best before it in trial order, exactly as one
// thread running the loops would find it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "autopilot/QCalcRanges.h"

namespace orva::autopilot {

/// Most trials one search may plan; larger ranges are refused.
inline constexpr std::int64_t kMaxQCalcTrials = 1'000'000;

/// The trials of one search.
struct QCalcPlan {
    /// How many settings each trial sets (outermost loop first).
    std::size_t width = 0;
    /// Every trial's values, trial after trial.
    std::vector<double> values;
    /// The count the progress display is given (not always the number of trials).
    std::int64_t progressTotal = 0;
    /// Why the ranges were refused; empty when the plan may run.
    std::wstring refusal;

    std::size_t TrialCount() const { return width == 0 ? 0 : values.size() / width; }
    std::span<const double> Trial(std::size_t k) const { return {values.data() + k * width, width}; }
};

/// One loop of a search: the values it takes, in order.
using QCalcLoop = std::vector<double>;

/// The values of one loop, or why the loop cannot run.
struct QCalcLoopResult {
    QCalcLoop values;
    std::wstring refusal;
};
/// Integers from start to end inclusive in steps (an end below the start: no
/// value); refused when a bound is not a whole int32 or the step is below 1.
QCalcLoopResult IntegerLoop(double start, double end, double step = 1.0);
/// Doubles from start, adding `step` each time while the value is at most end
/// (strictly below end when `endExcluded`); the additions accumulate their errors.
QCalcLoopResult RealLoop(double start, double end, double step, bool endExcluded = false);

/// The plan of nested loops (the first loop outermost); refused when the trials would exceed the cap.
QCalcPlan NestedPlan(std::span<const QCalcLoop> loops);

// ---- the strategy-setting searches ----------------------------------------------

/// The searches of the Autopilot tab's Q-Calc buttons beside strategy settings.
enum class QCalcStrategySearch {
    kCondBars,     ///< WithinBars, WithinBars2
    kEntryTics,    ///< AboveBelow
    kGap,          ///< GapPts
    kThrust,       ///< ThrustPts, ThrustBars
    kInactive,     ///< NonActivePts, NonActiveBars
    kStop,         ///< StopAmount in the unit of StopStyle
    kLimit,        ///< LimitAmount in the unit of LimitStyle
    kProfitExit,   ///< ProfitPts, ProfitBars, ProfitBars2
    kProfitExit2,  ///< ProfitPts2, Profit2Bars, Profit2Bars2
};

struct AutopilotStrategy;

/// One strategy setting a search varies: its name, the edit box that shows
/// it and the format of that box, and how a trial's value is written.
struct QCalcStrategySetting {
    const char* name;
    int editId;
    const char* format;
    void (*write)(AutopilotStrategy& strategy, double value);
    double (*read)(const AutopilotStrategy& strategy);
};

/// The range mode of a search (-1 for the conditional bars ...).
std::int32_t QCalcModeOf(QCalcStrategySearch search);
/// The settings a search varies, outermost first (the stop and limit
/// searches: the amount, shown in the format of the strategy's style).
std::vector<QCalcStrategySetting> QCalcSettingsOf(QCalcStrategySearch search, const AutopilotStrategy& strategy);
/// The trials of a strategy search. `ticDollars` is the dollar value of one
/// tic (the dollar stop and limit searches step by it; 0 or less refuses them).
QCalcPlan PlanStrategySearch(QCalcStrategySearch search, const AutopilotStrategy& strategy, const QCalcBounds& bounds,
                             double ticDollars);
/// One tic's dollar value as the searches take it: point value times the
/// converted tick, both in single precision, multiplied in single precision.
double QCalcTicDollars(double pointValue, double tickSizeCode);

// ---- the indicator searches ------------------------------------------------------

/// What the indicator searches read of the searched chart besides the ranges.
struct QCalcIndicatorState {
    std::int32_t herdTideFormula = 0;   ///< 0 to 5
    bool herdTideBarsBefore = false;    ///< the "Bars Before Signal" filter
    bool keltnerAtr = false;            ///< Herd Tide's Keltner bands from the ATR
    bool cciLine = true;                ///< the CCI drawn as a line (else a histogram)
    bool dmiTrendStrength = false;      ///< DMI's "Trend Strength" switch
    float zigZagLower = 0.0f;           ///< the zig-zag percent slider's ends
    float zigZagUpper = 0.0f;
};

/// How a system's search is run.
enum class QCalcIndicatorKind {
    kNone,          ///< nothing happens (3, 24, 25, outside 0 to 26)
    kNotAvailable,  ///< "This system does not yet have Q-Calc functionality."
    kPatternPage,   ///< the candlestick patterns' own page has their searches
    kSearch,
};
QCalcIndicatorKind QCalcIndicatorKindOf(std::int32_t system);
/// The range mode a system's search reads: the system's id, or for Herd Tide
/// formulas 3, 4 and 5 the modes -42, -44 and -45.
std::int32_t QCalcIndicatorMode(std::int32_t system, const QCalcIndicatorState& state);
/// The trials of a system's indicator search, each trial's values in the
/// order of the settings the chart writes (periods, thresholds, ...; for Herd
/// Tide formulas 0 to 2 the stored value 100 - s, at least 1). `bounds` are
/// the system's range values; `barsBefore` the Herd Tide bars-before-signal
/// pair (boxes 1-2 of mode -45).
QCalcPlan PlanIndicatorSearch(std::int32_t system, const QCalcIndicatorState& state, const QCalcBounds& bounds,
                              const QCalcBounds& barsBefore);

// ---- running a search -----------------------------------------------------------

/// Scores trials; each thread of a search gets its own.
class QCalcTrialScorer {
public:
    virtual ~QCalcTrialScorer() = default;
    /// The score of one trial's values (the quick back-test's final balance).
    virtual double Score(std::span<const double> values) = 0;
};
using QCalcScorerFactory = std::function<std::unique_ptr<QCalcTrialScorer>()>;

/// Progress and cancel of a running search, shared with the window that shows it.
struct QCalcControl {
    /// Set from any thread to stop the search; it ends without committing anything.
    std::atomic<bool> cancel{false};
    /// Told (on the thread that runs the search) how many trials are done of the total.
    std::function<void(std::int64_t done, std::int64_t total)> progress;
};

struct QCalcOutcome {
    bool cancelled = false;
    /// The best trial (-1 when no trial scored strictly above the baseline).
    std::int64_t best = -1;
    double bestScore = 0.0;
    std::int64_t trialsRun = 0;
};

/// The threads a search uses when it is given 0: every core but one, which
/// is left to the window (at least one thread).
unsigned QCalcDefaultThreads();

/// Scores every trial of the plan and picks the best over the baseline.
/// `threads` 0 uses QCalcDefaultThreads(); 1 runs the trials on the calling thread. The
/// scorers are made on the calling thread, one per thread used.
QCalcOutcome RunQCalcTrials(const QCalcPlan& plan, double baseline, const QCalcScorerFactory& makeScorer,
                            QCalcControl* control = nullptr, unsigned threads = 0);

}  // namespace orva::autopilot
