/*
 * Runs a strategy search from precondition to commit: the baseline check, planning from the stored
 * ranges, a baseline run on the live chart, then trials on a snapshot. RunStrategyQCalc hands
 * RunQCalcTrials a factory, so that each worker scores on a strategy copy of its own while the
 * snapshots, the bar signals and the settings are shared for reading. Those shared objects are
 * locals of RunStrategyQCalc and must outlive the trials. The engine's strategy is written only
 * after the trials have ended, and gets new values only from a trial that beat the baseline.
 */
#include "autopilot/QCalcRun.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "autopilot/AutopilotChart.h"
#include "autopilot/AutopilotChartSnapshot.h"
#include "autopilot/AutopilotEngine.h"
#include "autopilot/AutopilotSimulation.h"
#include "platform/Utf8.h"

namespace orva::autopilot {
namespace {

/// Scores trials of a strategy search on its own copy of the strategy.
class QCalcStrategyScorer : public QCalcTrialScorer {
public:
    QCalcStrategyScorer(const AutopilotEngine& engine, const AutopilotRunContext& context,
                        const AutopilotStrategy& strategy, const std::vector<QCalcStrategySetting>& settings)
        : engine_(engine), context_(context), strategy_(strategy), settings_(settings) {}
    double Score(std::span<const double> values) override {
        // The searched settings are overwritten on each trial, so one copy can serve many trials
        // without carrying values over.
        for (std::size_t k = 0; k < settings_.size() && k < values.size(); ++k) settings_[k].write(strategy_, values[k]);
        return engine_.QuickScore(strategy_, context_);
    }

private:
    const AutopilotEngine& engine_;
    const AutopilotRunContext& context_;
    AutopilotStrategy strategy_;
    // A reference, not a copy: the vector has to outlive the scorer.
    const std::vector<QCalcStrategySetting>& settings_;
};

}  // namespace

std::wstring QCalcEditText(const char* format, double value) {
    char text[64];
    // A %d conversion needs an int argument; handing it the double would be undefined behaviour.
    // So 12.0 with %d gives 12, and with %.1f gives 12.0.
    if (format[1] == 'd')
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, format, value);
    return orva::platform::Utf8ToWide(text);
}

std::wstring QCalcBaselineProblem(const AutopilotEngine& engine, const AutopilotRunContext& context) {
    const AutopilotStrategy& s = engine.strategy;
    // Without the trend filter no second chart is read, so there is nothing to check.
    if (s.TakeSides != kSidesTrend) return {};
    const AutopilotChart* trend = context.book != nullptr ? context.book->FindChartById(s.TrendChartId) : nullptr;
    if (trend == nullptr)
        return L"The selected chart for Trend, " + s.TrendChartSymbol +
               L", no longer exists. Q-Calc needs the trend chart to score its trials.";
    if (!trend->ShowsSystemStudy(s.TrendSystem, true))
        return L"The selected trend indicator " + SystemName(s.TrendSystem) + L" for Trend Chart " +
               s.TrendChartSymbol + L", no longer exists. Q-Calc needs it to score its trials.";
    return {};
}

QCalcResult RunStrategyQCalc(AutopilotEngine& engine, const AutopilotRunContext& context, QCalcStrategySearch search,
                             QCalcControl* control, unsigned threads) {
    QCalcResult result;
    if (context.chart == nullptr) return result;
    // A baseline that cannot run stops the search before anything changes.
    result.message = QCalcBaselineProblem(engine, context);
    if (!result.message.empty()) return result;

    const AutopilotStrategy saved = engine.strategy;
    const AutopilotChart& chart = *context.chart;
    const auto settings = QCalcSettingsOf(search, saved);
    const QCalcPlan plan = PlanStrategySearch(search, saved, ReadQCalcBounds(QCalcModeOf(search)),
                                              QCalcTicDollars(chart.PointValue(), chart.TickSizeCode()));
    result.progressTotal = plan.progressTotal;
    if (!plan.refusal.empty()) {
        result.message = plan.refusal;
        return result;
    }

    // The trials read one snapshot of the chart (and of the trend chart), with
    // the signals and rounded prices that no trial changes read once.
    const AutopilotChartSnapshot snapshot(chart, saved.TrailingStop);
    std::optional<AutopilotChartSnapshot> trend;
    // QCalcBaselineProblem has already found this chart for this same setting, so neither the book
    // nor the chart is null here.
    if (saved.TakeSides == kSidesTrend)
        trend.emplace(*context.book->FindChartById(saved.TrendChartId), kTrailNone, snapshot.Bars());
    const AutopilotSingleChartBook book(trend ? &*trend : nullptr);
    const AutopilotBarSignals barSignals = AutopilotBarSignals::Build(snapshot, saved.System, saved.System2);
    AutopilotRunContext trials;
    trials.chart = &snapshot;
    trials.book = &book;
    trials.barSignals = &barSignals;

    // The baseline reads the caller's chart with no ready-made signals, while the trials use those
    // built above.
    AutopilotRunContext baselineContext = context;
    baselineContext.barSignals = nullptr;
    result.baseline = engine.Run(true, baselineContext);

    const QCalcOutcome outcome = RunQCalcTrials(
        plan, result.baseline,
        [&] { return std::make_unique<QCalcStrategyScorer>(engine, trials, saved, settings); }, control, threads);
    result.searched = !outcome.cancelled;
    result.cancelled = outcome.cancelled;
    result.trials = outcome.trialsRun;
    result.best = outcome.bestScore;
    // A negative index means that no trial scored strictly above the baseline.
    if (outcome.cancelled || outcome.best < 0) {
        engine.strategy = saved;  // the trials ran on copies: the strategy is as it was
        return result;
    }
    const auto best = plan.Trial(static_cast<std::size_t>(outcome.best));
    for (std::size_t k = 0; k < settings.size(); ++k) {
        // Column k of a trial belongs to settings[k], so the plan and QCalcSettingsOf must keep
        // the same order.
        settings[k].write(engine.strategy, best[k]);
        result.edits.emplace_back(settings[k].editId, QCalcEditText(settings[k].format, best[k]));
    }
    result.improved = true;
    engine.MarkDirty(false);
    return result;
}

}  // namespace orva::autopilot
