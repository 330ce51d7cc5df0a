/*
 * Turns ranges into lists of trials and finds the best-scoring one. IntegerLoop and RealLoop
 * expand a start, an end and a step into values, NestedPlan combines such loops into a flat table
 * with one row per trial, and the two planning functions choose the bounds, loops and loop order
 * for a strategy setting or an indicator. A range that cannot be used comes back as a refusal
 * text, while a reversed one gives no trials. RunQCalcTrials then scores the rows on one or more
 * threads and picks the winner in row order, so thread timing cannot change it.
 */
#include "autopilot/QCalcSearch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

#include "autopilot/AutopilotSimulation.h"
#include "autopilot/AutopilotStrategy.h"

namespace orva::autopilot {
namespace {

constexpr double kInt32Low = std::numeric_limits<std::int32_t>::min();
constexpr double kInt32High = std::numeric_limits<std::int32_t>::max();

const wchar_t* const kTooManyTrials = L"The ranges give more than 1,000,000 trials. Narrow the ranges and try again.";
const wchar_t* const kNotWhole = L"A range bound is not a whole number a setting can hold.";
const wchar_t* const kNotNumber = L"A range bound is not a number.";
const wchar_t* const kBadStep = L"The step of a range must be greater than 0.";

bool IsInt32(double v) { return std::isfinite(v) && v >= kInt32Low && v <= kInt32High && v == std::trunc(v); }

/// The product of (end - start + 1) over the ranges, in doubles, truncated
/// toward zero: the count the progress display is given.
std::int64_t ProgressProduct(std::initializer_list<std::pair<double, double>> ranges) {
    // Ranges 1 to 3 and 10 to 14 give 3 x 5 = 15. A reversed range is not treated specially: 5 to
    // 3 gives -1, so the product can be zero or negative.
    double product = 1.0;
    for (const auto& [start, end] : ranges) product *= end - start + 1.0;
    if (!std::isfinite(product)) return 0;
    return static_cast<std::int64_t>(std::clamp(std::trunc(product), -9.0e18, 9.0e18));
}

QCalcPlan Refused(std::wstring why) {
    QCalcPlan plan;
    plan.refusal = std::move(why);
    return plan;
}

/// The plan of loops, or the first loop's refusal.
QCalcPlan PlanOf(std::initializer_list<QCalcLoopResult> loops) {
    std::vector<QCalcLoop> values;
    for (const QCalcLoopResult& loop : loops) {
        // A refusal wins over an empty loop, wherever the two stand, because NestedPlan is reached
        // only when no loop was refused.
        if (!loop.refusal.empty()) return Refused(loop.refusal);
        values.push_back(loop.values);
    }
    return NestedPlan(values);
}

QCalcLoopResult Fixed(double first, double last) { return IntegerLoop(first, last); }

// ---- strategy settings ----------------------------------------------------------------

template <std::int32_t AutopilotStrategy::*F>
void WriteInt(AutopilotStrategy& s, double v) {
    s.*F = static_cast<std::int32_t>(v);
}
template <std::int32_t AutopilotStrategy::*F>
double ReadInt(const AutopilotStrategy& s) {
    return s.*F;
}
template <double AutopilotStrategy::*F>
void WriteReal(AutopilotStrategy& s, double v) {
    s.*F = v;
}
template <double AutopilotStrategy::*F>
double ReadReal(const AutopilotStrategy& s) {
    return s.*F;
}

// Taking name, writer and reader from one field token keeps them on the same member. The member
// has to be a std::int32_t, or the template arguments do not match.
#define ORVA_QCALC_INT(field, edit) \
    QCalcStrategySetting { #field, edit, "%d", WriteInt<&AutopilotStrategy::field>, ReadInt<&AutopilotStrategy::field> }

}  // namespace

// Gives start, start + step and so on up to the end, which is included only when a step lands on
// it: 1 to 10 by 4 gives 1, 5, 9.
QCalcLoopResult IntegerLoop(double start, double end, double step) {
    QCalcLoopResult loop;
    if (!IsInt32(start) || !IsInt32(end)) {
        loop.refusal = kNotWhole;
        return loop;
    }
    if (!(step >= 1.0) || !IsInt32(step)) {
        loop.refusal = kBadStep;
        return loop;
    }
    if (end < start) return loop;
    // 64-bit integers, because the distance between two 32-bit bounds can exceed the 32-bit range,
    // and so can v after its last step.
    const auto first = static_cast<std::int64_t>(start);
    const auto last = static_cast<std::int64_t>(end);
    const auto by = static_cast<std::int64_t>(step);
    if ((last - first) / by + 1 > kMaxQCalcTrials) {
        loop.refusal = kTooManyTrials;
        return loop;
    }
    for (std::int64_t v = first; v <= last; v += by) loop.values.push_back(static_cast<double>(v));
    return loop;
}

// Steps by repeated addition, so rounding errors build up from value to value and can decide
// whether the last one still counts. From 1.0 to 1.3 by 0.1 with the end excluded it gives 1.0,
// 1.1 and about 1.2.
QCalcLoopResult RealLoop(double start, double end, double step, bool endExcluded) {
    QCalcLoopResult loop;
    if (!std::isfinite(start) || !std::isfinite(end)) {
        loop.refusal = kNotNumber;
        return loop;
    }
    if (!(step > 0.0) || !std::isfinite(step)) {
        loop.refusal = kBadStep;
        return loop;
    }
    // Refuses a range that is far too long before any value is stored. The loop below still
    // counts, because a range of exactly the limit in steps holds one value more.
    if (end - start > static_cast<double>(kMaxQCalcTrials) * step) {
        loop.refusal = kTooManyTrials;
        return loop;
    }
    for (double v = start; endExcluded ? v < end : v <= end; v += step) {
        loop.values.push_back(v);
        // A step lost in the value's rounding would never reach the end.
        if (v + step == v || loop.values.size() > static_cast<std::size_t>(kMaxQCalcTrials)) {
            loop.values.clear();
            loop.refusal = kBadStep;
            return loop;
        }
    }
    return loop;
}

// Writes the combinations row by row in the order nested for loops would visit them. Loops {1, 2}
// and {7, 8, 9} give (1,7), (1,8), (1,9), (2,7), (2,8), (2,9). The order matters, because
// RunQCalcTrials lets the earliest of equal scores win.
QCalcPlan NestedPlan(std::span<const QCalcLoop> loops) {
    QCalcPlan plan;
    plan.width = loops.size();
    std::int64_t count = loops.empty() ? 0 : 1;
    for (const QCalcLoop& loop : loops) {
        if (loop.empty()) return plan;  // a loop without a value: no trial at all
        // Compares by division, so that the product is never formed when it would pass the limit:
        // with count at 5000 and a loop of 5000, 1,000,000 / 5000 = 200 and 5000 > 200 refuses.
        if (count > kMaxQCalcTrials / static_cast<std::int64_t>(loop.size())) return Refused(kTooManyTrials);
        count *= static_cast<std::int64_t>(loop.size());
    }
    plan.values.reserve(static_cast<std::size_t>(count) * plan.width);
    std::vector<std::size_t> at(loops.size(), 0);
    for (std::int64_t t = 0; t < count; ++t) {
        for (std::size_t k = 0; k < loops.size(); ++k) plan.values.push_back(loops[k][at[k]]);
        // The innermost loop moves fastest.
        for (std::size_t k = loops.size(); k-- > 0;) {
            // Without a wrap the outer loops stay where they are; a wrap resets this loop and
            // carries into the next outer one.
            if (++at[k] < loops[k].size()) break;
            at[k] = 0;
        }
    }
    return plan;
}

// ---- strategy searches ------------------------------------------------------------------

std::int32_t QCalcModeOf(QCalcStrategySearch search) {
    // The number names the set of stored bounds that ReadQCalcBounds loads, so a changed value
    // would read other ranges.
    switch (search) {
        case QCalcStrategySearch::kCondBars: return -1;
        case QCalcStrategySearch::kEntryTics: return -2;
        case QCalcStrategySearch::kGap: return -3;
        case QCalcStrategySearch::kThrust: return -4;
        case QCalcStrategySearch::kStop: return -5;
        case QCalcStrategySearch::kLimit: return -6;
        case QCalcStrategySearch::kProfitExit: return -10;
        case QCalcStrategySearch::kInactive: return -12;
        case QCalcStrategySearch::kProfitExit2: return -13;
    }
    return 0;
}

// The order of the settings is the column order of the trials from PlanStrategySearch: for
// kThrust, ThrustPts takes the value from boxes 1 and 2 and ThrustBars that from boxes 3 and 4.
// Both functions have to change together.
std::vector<QCalcStrategySetting> QCalcSettingsOf(QCalcStrategySearch search, const AutopilotStrategy& strategy) {
    switch (search) {
        case QCalcStrategySearch::kCondBars: return {ORVA_QCALC_INT(WithinBars, 1089), ORVA_QCALC_INT(WithinBars2, 1087)};
        case QCalcStrategySearch::kEntryTics: return {ORVA_QCALC_INT(AboveBelow, 1108)};
        case QCalcStrategySearch::kGap: return {ORVA_QCALC_INT(GapPts, 1111)};
        case QCalcStrategySearch::kThrust: return {ORVA_QCALC_INT(ThrustPts, 1114), ORVA_QCALC_INT(ThrustBars, 1116)};
        case QCalcStrategySearch::kInactive:
            return {ORVA_QCALC_INT(NonActivePts, 1151), ORVA_QCALC_INT(NonActiveBars, 1153)};
        case QCalcStrategySearch::kProfitExit:
            return {ORVA_QCALC_INT(ProfitPts, 1177), ORVA_QCALC_INT(ProfitBars, 1179),
                    ORVA_QCALC_INT(ProfitBars2, 1192)};
        case QCalcStrategySearch::kProfitExit2:
            return {ORVA_QCALC_INT(ProfitPts2, 1196), ORVA_QCALC_INT(Profit2Bars, 1198),
                    ORVA_QCALC_INT(Profit2Bars2, 1204)};
        case QCalcStrategySearch::kStop: {
            // The decimals follow the step of the matching plan: whole tics, tenths for bars back,
            // and two decimals for dollar amounts.
            const char* format = strategy.StopStyle == kStopTics ? "%.0f" : strategy.StopStyle == kStopBarsBack ? "%.1f" : "%.2f";
            return {{"StopAmount", 1122, format, WriteReal<&AutopilotStrategy::StopAmount>,
                     ReadReal<&AutopilotStrategy::StopAmount>}};
        }
        case QCalcStrategySearch::kLimit:
            return {{"LimitAmount", 1132, strategy.LimitStyle ? "%.0f" : "%.2f",
                     WriteReal<&AutopilotStrategy::LimitAmount>, ReadReal<&AutopilotStrategy::LimitAmount>}};
    }
    return {};
}

double QCalcTicDollars(double pointValue, double tickSizeCode) {
    // Multiplied in single precision and then widened, so the dollar steps carry float rounding. A
    // point value of 50 and a tick of 0.25 give exactly 12.5.
    const float value = static_cast<float>(pointValue) * static_cast<float>(TickFromCode(tickSizeCode));
    return static_cast<double>(value);
}

namespace {

/// A tics search: the integers between the bounds truncated toward zero,
/// from one tic at least (the tab keeps a stop or limit at one tic or more).
QCalcPlan TicsPlan(double first, double last) {
    if (!std::isfinite(first) || !std::isfinite(last)) return Refused(kNotNumber);
    first = std::max(first, 1.0);
    QCalcPlan plan = PlanOf({IntegerLoop(std::trunc(first), std::trunc(last))});
    plan.progressTotal = static_cast<std::int64_t>(std::trunc(std::clamp(last - first + 1.0, -9.0e18, 9.0e18)));
    return plan;
}

/// A dollar search: from the first bound moved down to a whole number of
/// tics, but one tic at least, by one tic's dollar value, up to the last
/// bound inclusive.
QCalcPlan DollarsPlan(double first, double last, double ticDollars) {
    // The negated test also catches NaN, and the division below needs a tic value above zero.
    if (!(ticDollars > 0.0) || !std::isfinite(ticDollars))
        return Refused(L"The chart's contract gives no dollar value for one tic, so a dollar range cannot be stepped.");
    if (!std::isfinite(first) || !std::isfinite(last)) return Refused(kNotNumber);
    // With 12.5 dollars a tic and bounds 30 and 60, 30 / 12.5 = 2.4 becomes 2 tics, so the trials
    // are 25, 37.5 and 50. A first bound of 5 becomes one tic, 12.5.
    const double start = std::max(std::trunc(first / ticDollars), 1.0) * ticDollars;
    QCalcPlan plan = PlanOf({RealLoop(start, last, ticDollars)});
    plan.progressTotal = static_cast<std::int64_t>(std::clamp(std::ceil((last - start) / ticDollars), -9.0e18, 9.0e18));
    return plan;
}

}  // namespace

QCalcPlan PlanStrategySearch(QCalcStrategySearch search, const AutopilotStrategy& strategy, const QCalcBounds& b,
                             double ticDollars) {
    QCalcPlan plan;
    switch (search) {
        case QCalcStrategySearch::kCondBars:
            // "& +" (WithinBars) steps with boxes 1-2 in the outer loop, "Within -" with boxes 3-4.
            plan = PlanOf({Fixed(b(1), b(2)), Fixed(b(3), b(4))});
            plan.progressTotal = ProgressProduct({{b(1), b(2)}, {b(3), b(4)}});
            return plan;
        case QCalcStrategySearch::kEntryTics:
        case QCalcStrategySearch::kGap:
            plan = PlanOf({Fixed(b(1), b(2))});
            plan.progressTotal = ProgressProduct({{b(1), b(2)}});
            return plan;
        case QCalcStrategySearch::kThrust:
        case QCalcStrategySearch::kInactive:
            plan = PlanOf({Fixed(b(1), b(2)), Fixed(b(3), b(4))});
            plan.progressTotal = ProgressProduct({{b(1), b(2)}, {b(3), b(4)}});
            return plan;
        case QCalcStrategySearch::kProfitExit:
        case QCalcStrategySearch::kProfitExit2:
            plan = PlanOf({Fixed(b(1), b(2)), Fixed(b(3), b(4)), Fixed(b(5), b(6))});
            plan.progressTotal = ProgressProduct({{b(1), b(2)}, {b(3), b(4)}, {b(5), b(6)}});
            return plan;
        case QCalcStrategySearch::kStop:
            // The stop style decides which boxes count: 1 and 2 for tics, 3 and 4 for bars back, 5
            // and 6 for any other style, in dollars.
            if (strategy.StopStyle == kStopTics) return TicsPlan(b(1), b(2));
            if (strategy.StopStyle == kStopBarsBack) {
                if (!std::isfinite(b(3)) || !std::isfinite(b(4))) return Refused(kNotNumber);
                // Tenths by repeated addition; the end bound itself is not tried.
                plan = PlanOf({RealLoop(b(3), b(4), 0.1, true)});
                plan.progressTotal = static_cast<std::int64_t>(std::trunc(std::clamp((b(4) - b(3) + 1.0) / 0.1, -9.0e18, 9.0e18)));
                return plan;
            }
            return DollarsPlan(b(5), b(6), ticDollars);
        case QCalcStrategySearch::kLimit:
            if (strategy.LimitStyle) return TicsPlan(b(1), b(2));
            return DollarsPlan(b(3), b(4), ticDollars);
    }
    return plan;
}

// ---- indicator searches ------------------------------------------------------------------

QCalcIndicatorKind QCalcIndicatorKindOf(std::int32_t system) {
    switch (system) {
        case 5: case 6: case 13: case 14: case 20: case 22: return QCalcIndicatorKind::kNotAvailable;
        case 26: return QCalcIndicatorKind::kPatternPage;
        case 0: case 1: case 2: case 4: case 7: case 8: case 9: case 10: case 11: case 12: case 15: case 16:
        case 17: case 18: case 19: case 21: case 23: return QCalcIndicatorKind::kSearch;
        default: return QCalcIndicatorKind::kNone;
    }
}

std::int32_t QCalcIndicatorMode(std::int32_t system, const QCalcIndicatorState& state) {
    // Formulas 3, 4 and 5 have modes of their own; formulas 0 to 2 share the one with the system's
    // number.
    if (system == kHerdTideSystem) {
        if (state.herdTideFormula == 3) return -42;
        if (state.herdTideFormula == 4) return -44;
        if (state.herdTideFormula == 5) return -45;
    }
    return system;
}

namespace {

QCalcPlan HerdTidePlan(const QCalcIndicatorState& state, const QCalcBounds& b, const QCalcBounds& bars) {
    // The bars-before-signal count is the innermost loop while its filter is on.
    const QCalcLoopResult barsLoop = IntegerLoop(bars(1), bars(2));
    const std::int64_t barsCount = state.herdTideBarsBefore ? ProgressProduct({{bars(1), bars(2)}}) : 1;
    std::vector<QCalcLoopResult> loops;
    std::int64_t progress = 0;
    switch (state.herdTideFormula) {
        case 0:
        case 1:
        case 2: {
            // The chart keeps the sensitivity s as 100 - s, and as 1 below 1.
            QCalcLoopResult s = IntegerLoop(b(1), b(2));
            // A bound value of 30 becomes 70, while 100 and 120 both become 1. Trials can
            // therefore repeat, and of equal scores the first wins.
            for (double& v : s.values) v = std::max(1.0, 100.0 - v);
            loops.push_back(std::move(s));
            progress = ProgressProduct({{b(1), b(2)}});
            break;
        }
        case 3:
            loops.push_back(IntegerLoop(b(1), b(2)));
            loops.push_back(IntegerLoop(b(3), b(4)));
            progress = ProgressProduct({{b(1), b(2)}, {b(3), b(4)}});
            break;
        case 4:
            loops.push_back(IntegerLoop(b(1), b(2)));
            progress = ProgressProduct({{b(1), b(2)}});
            if (state.keltnerAtr) {
                loops.push_back(IntegerLoop(b(3), b(4)));
                progress = ProgressProduct({{b(1), b(2)}, {b(3), b(4)}});
            }
            break;
        // No box is read here: type, price, type and price give 3 x 4 x 3 x 4 = 144 combinations
        // whatever is stored.
        case 5:
            // Both averages' type (0 to 2) and price (0 to 3): fixed ranges.
            for (double last : {2.0, 3.0, 2.0, 3.0}) loops.push_back(IntegerLoop(0, last));
            progress = 400;
            break;
        default: {
            QCalcPlan none;
            none.width = 1;
            return none;
        }
    }
    // Added last, since NestedPlan moves the last loop fastest. Its refusal counts only from here
    // on, so a bad bars range does not stop the search while the filter is off.
    if (state.herdTideBarsBefore) loops.push_back(barsLoop);
    std::vector<QCalcLoop> values;
    for (const QCalcLoopResult& loop : loops) {
        if (!loop.refusal.empty()) return Refused(loop.refusal);
        values.push_back(loop.values);
    }
    QCalcPlan plan = NestedPlan(values);
    plan.progressTotal = progress * barsCount;
    return plan;
}

}  // namespace

QCalcPlan PlanIndicatorSearch(std::int32_t system, const QCalcIndicatorState& state, const QCalcBounds& b,
                              const QCalcBounds& barsBefore) {
    QCalcPlan plan;
    auto ints = [&](int pairs) {
        switch (pairs) {
            case 1: plan = PlanOf({Fixed(b(1), b(2))}); plan.progressTotal = ProgressProduct({{b(1), b(2)}}); break;
            case 2:
                plan = PlanOf({Fixed(b(1), b(2)), Fixed(b(3), b(4))});
                plan.progressTotal = ProgressProduct({{b(1), b(2)}, {b(3), b(4)}});
                break;
            default:
                plan = PlanOf({Fixed(b(1), b(2)), Fixed(b(3), b(4)), Fixed(b(5), b(6))});
                plan.progressTotal = ProgressProduct({{b(1), b(2)}, {b(3), b(4)}, {b(5), b(6)}});
                break;
        }
    };
    // A period and two thresholds stepped by 1.0 in doubles. Threshold 1 is
    // the upper band and threshold 2 the lower: a trial takes the higher of
    // its pair as threshold 1, whichever range it came from, so that no
    // trial crosses the bands.
    auto periodAndThresholds = [&](bool thresholds) {
        if (thresholds) {
            plan = PlanOf({Fixed(b(1), b(2)), RealLoop(b(3), b(4), 1.0), RealLoop(b(5), b(6), 1.0)});
            for (std::size_t k = 0; k < plan.TrialCount(); ++k) {
                double* trial = plan.values.data() + k * plan.width;
                // A trial of 14, 70, 80 becomes 14, 80, 70; the period in column 0 is left alone.
                if (trial[1] < trial[2]) std::swap(trial[1], trial[2]);
            }
        } else {
            plan = PlanOf({Fixed(b(1), b(2))});
        }
        plan.progressTotal = ProgressProduct({{b(1), b(2)}, {b(3), b(4)}, {b(5), b(6)}});
    };
    switch (system) {
        case 0: {
            // The second period runs from the first plus 1 to box 4; box 3 only enters the count.
            if (!IsInt32(b(1)) || !IsInt32(b(2)) || !IsInt32(b(4))) return Refused(kNotWhole);
            plan.width = 2;
            std::int64_t count = 0;
            // With boxes 1, 2 and 4 at 1, 3 and 4 the pairs are (1,2), (1,3), (1,4), (2,3), (2,4)
            // and (3,4): the second period is the longer one in each.
            for (std::int64_t p1 = static_cast<std::int64_t>(b(1)); p1 <= static_cast<std::int64_t>(b(2)); ++p1) {
                for (std::int64_t p2 = p1 + 1; p2 <= static_cast<std::int64_t>(b(4)); ++p2) {
                    if (++count > kMaxQCalcTrials) return Refused(kTooManyTrials);
                    plan.values.push_back(static_cast<double>(p1));
                    plan.values.push_back(static_cast<double>(p2));
                }
            }
            plan.progressTotal = ProgressProduct({{b(1), b(2)}, {b(3), b(4)}});
            return plan;
        }
        case 1: return HerdTidePlan(state, b, barsBefore);
        case 2: {
            // The percent change from the slider's lower to its upper end.
            const double lower = state.zigZagLower;
            const double upper = state.zigZagUpper;
            plan = PlanOf({RealLoop(lower, upper, b(1))});
            // Returning here also keeps a step of zero out of the division below.
            if (!plan.refusal.empty()) return plan;
            // Rounded to single precision after stepping in double, so the narrowing does not
            // build up from step to step.
            for (double& v : plan.values) v = static_cast<double>(static_cast<float>(v));
            plan.progressTotal = static_cast<std::int64_t>(std::ceil((upper - lower) / b(1)));
            return plan;
        }
        case 4: {
            // The acceleration limit steps by 50.
            plan = PlanOf({Fixed(b(1), b(2)), Fixed(b(3), b(4)), IntegerLoop(b(5), b(6), 50)});
            plan.progressTotal = ProgressProduct({{b(1), b(2)}, {b(3), b(4)}, {b(5), b(6)}});
            return plan;
        }
        case 7:
        case 15:
        case 19: periodAndThresholds(true); return plan;
        case 8: periodAndThresholds(state.cciLine); return plan;
        case 9:
        case 16:
        case 21:
        case 23: ints(2); return plan;
        case 10:
        case 11: ints(1); return plan;
        case 12:
            // The third column exists only with the trend strength on, so a trial has three values
            // or two.
            if (state.dmiTrendStrength)
                plan = PlanOf({Fixed(b(1), b(2)), Fixed(b(3), b(4)), RealLoop(b(5), b(6), 1.0)});
            else
                plan = PlanOf({Fixed(b(1), b(2)), Fixed(b(3), b(4))});
            plan.progressTotal = ProgressProduct({{b(1), b(2)}, {b(3), b(4)}, {b(5), b(6)}});
            return plan;
        case 17:
        case 18: ints(3); return plan;
        default: return plan;
    }
}

// ---- running ------------------------------------------------------------------------------

unsigned QCalcDefaultThreads() {
    // One core is left to the window that shows the progress and takes the Cancel.
    const unsigned cores = std::thread::hardware_concurrency();
    // Eight cores give 7 threads and two give 2. hardware_concurrency may return 0 when the number
    // is unknown, and that becomes 1.
    return cores > 2 ? cores - 1 : std::max(1u, cores);
}

// Scores every row into its own slot first and chooses only when all are done. The baseline is the
// score to beat; with no better trial, or after a cancel, bestScore remains the baseline.
QCalcOutcome RunQCalcTrials(const QCalcPlan& plan, double baseline, const QCalcScorerFactory& makeScorer,
                            QCalcControl* control, unsigned threads) {
    QCalcOutcome outcome;
    outcome.bestScore = baseline;
    const std::size_t count = plan.TrialCount();
    if (count == 0 || !plan.refusal.empty()) return outcome;
    auto cancelled = [&] { return control != nullptr && control->cancel.load(std::memory_order_relaxed); };
    auto report = [&](std::int64_t done) {
        if (control != nullptr && control->progress) control->progress(done, static_cast<std::int64_t>(count));
    };

    // NaN compares false with everything, so a slot without a score could never win.
    std::vector<double> scores(count, std::numeric_limits<double>::quiet_NaN());
    if (threads == 0) threads = QCalcDefaultThreads();
    // No more threads than trials; since count is at least 1 here, at least one thread remains.
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, count));

    if (threads == 1) {
        const std::unique_ptr<QCalcTrialScorer> scorer = makeScorer();
        for (std::size_t k = 0; k < count; ++k) {
            if (cancelled()) {
                outcome.cancelled = true;
                return outcome;
            }
            scores[k] = scorer->Score(plan.Trial(k));
            report(static_cast<std::int64_t>(k + 1));
        }
    } else {
        std::vector<std::unique_ptr<QCalcTrialScorer>> scorers;
        // All scorers are made on the calling thread before a worker starts, so the factory is not
        // called from two threads at once.
        for (unsigned t = 0; t < threads; ++t) scorers.push_back(makeScorer());
        std::atomic<std::size_t> next{0};
        std::atomic<std::int64_t> done{0};
        std::atomic<bool> stop{false};
        std::mutex mutex;
        std::condition_variable finished;
        std::exception_ptr failure;
        unsigned running = threads;
        {
            // The block ends the workers' lifetime: a jthread joins in its destructor, so after
            // the block the scores and failure can be read without the lock.
            std::vector<std::jthread> workers;
            for (unsigned t = 0; t < threads; ++t) {
                workers.emplace_back([&, scorer = scorers[t].get()] {
                    // An exception that left the thread function would end the program, so it is
                    // caught and passed on.
                    try {
                        // A cancel is seen between any two trials, without waiting for the caller's look.
                        for (std::size_t k; !stop.load(std::memory_order_relaxed) && !cancelled() &&
                                            (k = next.fetch_add(1)) < count;) {
                            // fetch_add hands each index to one worker, so no two threads write
                            // the same slot and no lock is needed.
                            scores[k] = scorer->Score(plan.Trial(k));
                            done.fetch_add(1, std::memory_order_relaxed);
                        }
                    } catch (...) {
                        std::lock_guard lock(mutex);
                        if (!failure) failure = std::current_exception();
                        stop = true;
                    }
                    // running is changed under the mutex that the waiting thread holds while it
                    // tests it, so the last wake-up cannot be missed.
                    std::lock_guard lock(mutex);
                    --running;
                    finished.notify_all();
                });
            }
            // The calling thread reports progress and watches for a cancel.
            std::unique_lock lock(mutex);
            while (running > 0) {
                // The time limit gives a progress report about every 40 ms; a worker that ends
                // wakes the wait sooner.
                finished.wait_for(lock, std::chrono::milliseconds(40));
                if (cancelled()) stop = true;
                if (stop) continue;  // nothing more to show: the workers are ending
                // Released during the callback, so that a slow one does not keep workers from
                // signing off.
                lock.unlock();
                report(done.load());
                lock.lock();
            }
        }
        if (failure) std::rethrow_exception(failure);
        // The workers may all have finished before the first look: the last count is always told.
        if (!cancelled()) report(done.load());
    }
    // A cancel that came during the last trials still cancels: nothing is chosen.
    if (cancelled()) {
        outcome.cancelled = true;
        return outcome;
    }
    outcome.trialsRun = static_cast<std::int64_t>(count);
    // The first trial strictly above the best before it, in trial order.
    for (std::size_t k = 0; k < count; ++k) {
        // With a baseline of 100 and scores 90, 120, 120 the winner is index 1: a tie does not
        // replace the earlier trial.
        if (scores[k] > outcome.bestScore) {
            outcome.bestScore = scores[k];
            outcome.best = static_cast<std::int64_t>(k);
        }
    }
    return outcome;
}

}  // namespace orva::autopilot
