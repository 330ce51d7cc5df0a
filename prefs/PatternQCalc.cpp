/*
 * Searches the settings of a candle pattern for the combination with the best back-test score. A
 * constant table ties each button to its chart settings and default ranges; the ranges are read
 * from the profile, turned into a list of trials and handed to the shared trial runner. Each
 * scorer writes its trials into a private copy of the chart, so the user's chart is used for the
 * starting score and changed once at the end, when a trial has won.
 */
#include "prefs/PatternQCalc.h"

#include <cmath>
#include <memory>

#include "autopilot/AutopilotEngine.h"
#include "autopilot/QCalcRanges.h"
#include "autopilot/QCalcRun.h"
#include "chart/OrvaChart.h"
#include "chart/OrvaChartAutopilot.h"
#include "chart/OrvaChartQCalc.h"

namespace orva::prefs {

namespace {

using orva::chart::OrvaChart;

// Expands to two initializers, the write and the read function, in the order of the struct's last
// two members. The lambdas capture nothing, which lets them convert to plain function pointers.
// Writing casts to the type of the setting, so an integer setting drops a fraction.
#define ORVA_PATTERN_FIELD(field)                                                            \
    [](OrvaChart& c, double v) { c.settings.field = static_cast<decltype(c.settings.field)>(v); }, \
        [](const OrvaChart& c) { return static_cast<double>(c.settings.field); }

// Fills the second slot of a search with one parameter. Its function pointers are null, so loops
// over the parameters must stop at `count`.
constexpr PatternSearchParameter kPatternNone{nullptr, nullptr, false, 0, 0, nullptr, nullptr};

// The search's own defaults for absent profile values (the range settings
// dialog shows defaults of its own).
const PatternSearch kPatternSearches[] = {
    {1973, 1033, 1950,
     {{{"QCALC_PAT_HHM_SBR_1", "QCALC_PAT_HHM_SBR_2", true, 2.0, 4.0, ORVA_PATTERN_FIELD(PAT_HHM_SHADOW)},
       {"QCALC_PAT_HHM_SBML_1", "QCALC_PAT_HHM_SBML_2", false, 3, 20, ORVA_PATTERN_FIELD(PAT_HHM_SMALL_BODY)}}},
     2},
    {213, 1026, 873,
     {{{"QCALC_PAT_CWBP_1", "QCALC_PAT_CWBP_2", true, 0.0, 2.0, ORVA_PATTERN_FIELD(PAT_CWP)},
       {"QCALC_PAT_SML_1", "QCALC_PAT_SML_2", false, 10, 20, ORVA_PATTERN_FIELD(PAT_CL)}}},
     2},
    {214, 1027, 874,
     {{{"QCALC_PAT_SBL_1", "QCALC_PAT_SBL_2", false, 5, 15, ORVA_PATTERN_FIELD(PAT_BL)},
       {"QCALC_PAT_SMINL_1", "QCALC_PAT_SMINL_2", false, 0, 20, ORVA_PATTERN_FIELD(PAT_SML)}}},
     2},
    {215, 1028, 875, {{{"QCALC_PAT_DML_1", "QCALC_PAT_DML_2", false, 0, 50, ORVA_PATTERN_FIELD(PAT_DML)}, kPatternNone}}, 1},
    {216, 1029, 876, {{{"QCALC_PAT_PCL_1", "QCALC_PAT_PCL_2", false, 3, 20, ORVA_PATTERN_FIELD(PAT_PCL)}, kPatternNone}}, 1},
    {217, 1030, 877, {{{"QCALC_PAT_EL_1", "QCALC_PAT_EL_2", false, 0, 50, ORVA_PATTERN_FIELD(PAT_EL)}, kPatternNone}}, 1},
    {218, 1031, 881,
     {{{"QCALC_PAT_3WS3BC_LBML_1", "QCALC_PAT_3WS3BC_LBML_2", false, 0, 30, ORVA_PATTERN_FIELD(PAT_3BWR)}, kPatternNone}},
     1},
    {219, 1032, 880, {{{"QCALC_PAT_HL_1", "QCALC_PAT_HL_2", false, 0, 50, ORVA_PATTERN_FIELD(PAT_HBL)}, kPatternNone}}, 1},
    {1974, 1034, 878,
     {{{"QCALC_PAT_3OU3OD_SBML_1", "QCALC_PAT_3OU3OD_SBML_2", false, 3, 50, ORVA_PATTERN_FIELD(PAT_3OU3OD_SHORT)},
       kPatternNone}},
     1},
    {1975, 1035, 879,
     {{{"QCALC_PAT_3IU3ID_LBML_1", "QCALC_PAT_3IU3ID_LBML_2", false, 1, 50, ORVA_PATTERN_FIELD(PAT_3IU3ID_LONG)},
       kPatternNone}},
     1},
    {220, 1036, 0,
     {{{"QCALC_PAT_PERIOD_MA_1", "QCALC_PAT_PERIOD_MA_2", false, 3, 25, ORVA_PATTERN_FIELD(PAT_PERIOD_MA)},
       {"QCALC_PAT_PERIOD_MA2_1", "QCALC_PAT_PERIOD_MA2_2", false, 17, 39, ORVA_PATTERN_FIELD(PAT_PERIOD_MA2)}}},
     2},
};

#undef ORVA_PATTERN_FIELD

/// Writes a trial's values and computes the pattern marks (and so the
/// signals) from them.
void PatternApply(OrvaChart& chart, const PatternSearch& search, std::span<const double> values) {
    for (int k = 0; k < search.count && static_cast<std::size_t>(k) < values.size(); ++k)
        search.parameters[static_cast<std::size_t>(k)].write(chart, values[static_cast<std::size_t>(k)]);
    // The settings were written directly, so the old marks are dropped before the value is
    // requested. The request is made for the computation it causes; its result is not needed.
    chart.InvalidateIndicator(kPatternKind);
    chart.GetIndicatorValue(kPatternKind, 0);
}

/// Scores trials on its own copy of the chart.
class PatternTrialScorer : public orva::autopilot::QCalcTrialScorer {
public:
    // The settings are varied on the copy, but the engine is the original chart's, reached through
    // a pointer. The chart, the search and the book must therefore outlive the scorer.
    PatternTrialScorer(const OrvaChart& chart, const PatternSearch& search,
                       const orva::autopilot::AutopilotBook* book)
        : search_(search), book_(book), copy_(orva::chart::StudyCopyOf(chart)), engine_(&chart.autopilot),
          strategy_(chart.autopilot.strategy) {}

    // Trials can run in any order on one scorer: each overwrites the same parameters, so nothing
    // of the previous trial remains in them. The marks are computed before the view is scored.
    double Score(std::span<const double> values) override {
        PatternApply(*copy_, search_, values);
        const orva::chart::OrvaChartAutopilot view(*copy_, strategy_);
        orva::autopilot::AutopilotRunContext context;
        context.chart = &view;
        context.book = book_;
        return engine_->QuickScore(strategy_, context);
    }

private:
    const PatternSearch& search_;
    const orva::autopilot::AutopilotBook* book_;
    std::unique_ptr<OrvaChart> copy_;
    const orva::autopilot::AutopilotEngine* engine_;
    orva::autopilot::AutopilotStrategy strategy_;
};

}  // namespace

std::span<const PatternSearch> PatternSearches() { return kPatternSearches; }

// Gives null for a button without a search, so the caller has to check before using the result.
const PatternSearch* PatternSearchOf(int button) {
    for (const PatternSearch& s : kPatternSearches)
        if (s.button == button) return &s;
    return nullptr;
}

// Each bound falls back to its default on its own, so a stored upper bound can meet a default
// lower one. The two are not compared here; a reversed range passes through to the plan. With one
// parameter the second slot stays 0.
PatternRanges ReadPatternRanges(const PatternSearch& search) {
    PatternRanges ranges;
    for (int k = 0; k < search.count; ++k) {
        const PatternSearchParameter& p = search.parameters[static_cast<std::size_t>(k)];
        const auto i = static_cast<std::size_t>(k);
        ranges.low[i] = orva::autopilot::ReadQCalcValue(p.lowName, p.isDouble).value_or(p.low);
        ranges.high[i] = orva::autopilot::ReadQCalcValue(p.highName, p.isDouble).value_or(p.high);
    }
    return ranges;
}

orva::autopilot::QCalcPlan PlanPatternSearch(const PatternSearch& search, const PatternRanges& ranges) {
    // The order of insertion is the order of nesting: the first parameter becomes the outer,
    // slowest loop.
    std::vector<orva::autopilot::QCalcLoop> loops;
    for (int k = 0; k < search.count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const orva::autopilot::QCalcLoopResult loop =
            search.parameters[i].isDouble ? orva::autopilot::RealLoop(ranges.low[i], ranges.high[i], kPatternRatioStep)
                                          : orva::autopilot::IntegerLoop(ranges.low[i], ranges.high[i]);
        if (!loop.refusal.empty()) {
            // One refused loop refuses the whole search. The new plan carries the reason and none
            // of the loops gathered so far.
            orva::autopilot::QCalcPlan refused;
            refused.refusal = loop.refusal;
            return refused;
        }
        loops.push_back(loop.values);
    }
    orva::autopilot::QCalcPlan plan = orva::autopilot::NestedPlan(loops);
    if (plan.refusal.empty()) plan.progressTotal = PatternProgressTotal(search, ranges);
    return plan;
}

// With the defaults of button 1973 the ratio gives ceil((4.0 - 2.0) / 0.1) = 20 and the length 20
// - 3 + 1 = 18, so the total is 360.
std::int64_t PatternProgressTotal(const PatternSearch& search, const PatternRanges& ranges) {
    double total = 1.0;
    for (int k = 0; k < search.count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const double span = ranges.high[i] - ranges.low[i];
        const double count = search.parameters[i].isDouble ? std::ceil(span / kPatternRatioStep) : span + 1.0;
        // A reversed range counts as nothing: 9 to 3 gives -5, raised to 0, which makes the
        // product 0. Without this, two reversed ranges would multiply to a positive total.
        total *= std::max(count, 0.0);
    }
    // Converting an infinite or NaN product to an integer would be undefined, so it becomes 0.
    return std::isfinite(total) ? static_cast<std::int64_t>(total) : 0;
}

// The chart must not be changed elsewhere during the run, since the scorers copy it and score
// through its engine.
PatternSearchResult RunPatternQCalc(OrvaChart& chart, const PatternSearch& search, const PatternRanges& ranges,
                                    const orva::autopilot::AutopilotBook* book,
                                    orva::autopilot::QCalcControl* control, unsigned threads) {
    // The current values are stored before anything can fail, so every early return reports the
    // settings that stay in force.
    PatternSearchResult result;
    for (int k = 0; k < search.count; ++k)
        result.values.push_back(search.parameters[static_cast<std::size_t>(k)].read(chart));
    const orva::autopilot::QCalcPlan plan = PlanPatternSearch(search, ranges);
    result.progressTotal = plan.progressTotal;
    if (!plan.refusal.empty()) {
        result.message = plan.refusal;
        return result;
    }
    // The start: the strategy's score with the settings as they are.
    orva::autopilot::AutopilotEngine& engine = chart.autopilot;
    const orva::chart::OrvaChartAutopilot view(chart, engine.strategy);
    orva::autopilot::AutopilotRunContext context;
    context.chart = &view;
    context.book = book;
    // A problem with the starting score ends the run before any chart copy is made.
    result.message = orva::autopilot::QCalcBaselineProblem(engine, context);
    if (!result.message.empty()) return result;
    result.baseline = engine.QuickScore(engine.strategy, context);

    // The runner calls the lambda to make its scorers, each with a chart copy of its own. The
    // baseline is the score a trial has to beat.
    const orva::autopilot::QCalcOutcome outcome = orva::autopilot::RunQCalcTrials(
        plan, result.baseline, [&] { return std::make_unique<PatternTrialScorer>(chart, search, book); }, control,
        threads);
    result.cancelled = outcome.cancelled;
    result.searched = !outcome.cancelled;
    result.trials = outcome.trialsRun;
    // A negative index means that no trial beat the start, and the best score is then the baseline
    // itself.
    result.best = outcome.best >= 0 ? outcome.bestScore : result.baseline;
    if (outcome.cancelled || outcome.best < 0) return result;  // the chart was never touched

    // The index leads back to the values through the plan. They go into the chart with a fresh
    // computation of the marks, and into the result as a copy, because the plan ends with this
    // function.
    const std::span<const double> best = plan.Trial(static_cast<std::size_t>(outcome.best));
    PatternApply(chart, search, best);
    result.values.assign(best.begin(), best.end());
    result.improved = true;
    return result;
}

}  // namespace orva::prefs
