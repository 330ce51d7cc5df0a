/*
 * Looks for better indicator parameters by trying settings on chart copies and back-testing the
 * strategy on each. RunIndicatorQCalc checks the strategy, plans the trials and hands
 * RunQCalcTrials a factory of scorers; a scorer owns a chart made by StudyCopyOf and shares const
 * pointers to the engine, strategy, write list and snapshots. Trial values reach a chart through
 * the list from QCalcParameterWrites, which QCalcApplyParameters applies in the trials and again
 * when the winner is committed. RunAllQCalc chains these searches with those of the strategy's own
 * values, so one search starts from what the last one left.
 */
#include "chart/OrvaChartQCalc.h"

#include <functional>
#include <optional>
#include <vector>

#include "autopilot/AutopilotChartSnapshot.h"
#include "autopilot/AutopilotEngine.h"
#include "autopilot/AutopilotSimulation.h"
#include "chart/OrvaChart.h"
#include "chart/OrvaChartAutopilot.h"

namespace orva::chart {
namespace {

using orva::autopilot::AutopilotBook;
using orva::autopilot::AutopilotChart;
using orva::autopilot::AutopilotChartSnapshot;
using orva::autopilot::AutopilotRunContext;
using orva::autopilot::AutopilotSingleChartBook;
using orva::autopilot::AutopilotStrategy;
using orva::autopilot::QCalcControl;
using orva::autopilot::QCalcIndicatorKind;
using orva::autopilot::QCalcIndicatorState;
using orva::autopilot::QCalcStrategySearch;

/// Writes one searched parameter into a chart's settings.
using QCalcParameterWrite = void (*)(OrvaChart&, double);

// The lambda captures nothing, so it converts to the plain function pointer of
// QCalcParameterWrite. The cast goes to the field's own type, so an integer field stores 14.0 as
// 14. For an array element such as RSI_THRESH[0] decltype gives a reference type, and the cast
// compiles because the element is a double like v.
#define ORVA_QCALC_SET(expr) [](OrvaChart& c, double v) { c.expr = static_cast<decltype(c.expr)>(v); }

QCalcIndicatorState QCalcStateOf(const OrvaChart& chart) {
    const ChartSettings& s = chart.settings;
    QCalcIndicatorState state;
    state.herdTideFormula = s.SWTC_FORMULA;
    state.herdTideBarsBefore = s.SWTC_BARSBEFORE != 0;
    state.keltnerAtr = s.SWTC_KLT_WHICH != 0;
    state.cciLine = s.LINE_TYPE_CCI != 0;
    state.dmiTrendStrength = chart.prefsDMI.SHOW_DMI_UPP;
    state.zigZagLower = s.ZZ_LOWER;
    state.zigZagUpper = s.ZZ_UPPER;
    return state;
}

/// The settings a system's search writes, in the order of its trial values.
std::vector<QCalcParameterWrite> QCalcParameterWrites(std::int32_t system, const QCalcIndicatorState& state) {
    // Position is the contract: entry k receives value k of a trial. With system 7 and a trial of
    // 14, 70, 30, PERIOD_RSI becomes 14, RSI_THRESH[0] 70 and RSI_THRESH[1] 30. Reordering a list
    // here without the planner would put values into the wrong settings with no error.
    switch (system) {
        case 0: return {ORVA_QCALC_SET(settings.CRS_PERIOD), ORVA_QCALC_SET(settings.CRS_PERIOD2)};
        case 1: {
            std::vector<QCalcParameterWrite> w;
            // Each formula has its own settings, and the optional ones are appended behind them.
            // Formula 4 with keltnerAtr and herdTideBarsBefore both set gives SWTC_KLT_PERIOD,
            // SWTC_KLT_ATR_PERIOD, SWTC_NUMBARS, so a trial carries three values; with neither set
            // it carries one.
            switch (state.herdTideFormula) {
                case 0:
                case 1:
                case 2: w = {ORVA_QCALC_SET(settings.SWTC_PERIOD)}; break;
                case 3: w = {ORVA_QCALC_SET(settings.SWTC_BB_PERIOD), ORVA_QCALC_SET(settings.SWTC_BB_DEV)}; break;
                case 4:
                    w = {ORVA_QCALC_SET(settings.SWTC_KLT_PERIOD)};
                    if (state.keltnerAtr) w.push_back(ORVA_QCALC_SET(settings.SWTC_KLT_ATR_PERIOD));
                    break;
                case 5:
                    w = {ORVA_QCALC_SET(settings.SWTC_MAC_TYPE1), ORVA_QCALC_SET(settings.SWTC_MAC_DATA1),
                         ORVA_QCALC_SET(settings.SWTC_MAC_TYPE2), ORVA_QCALC_SET(settings.SWTC_MAC_DATA2)};
                    break;
                default: return {};
            }
            if (state.herdTideBarsBefore) w.push_back(ORVA_QCALC_SET(settings.SWTC_NUMBARS));
            return w;
        }
        case 2: return {ORVA_QCALC_SET(settings.ZZ_CHANGE)};
        case 4:
            return {ORVA_QCALC_SET(settings.PSAR_INIT), ORVA_QCALC_SET(settings.PSAR_ADD),
                    ORVA_QCALC_SET(settings.PSAR_LIMIT)};
        case 7:
            return {ORVA_QCALC_SET(settings.PERIOD_RSI), ORVA_QCALC_SET(settings.RSI_THRESH[0]),
                    ORVA_QCALC_SET(settings.RSI_THRESH[1])};
        case 8:
            if (!state.cciLine) return {ORVA_QCALC_SET(settings.PERIOD_CCI)};
            return {ORVA_QCALC_SET(settings.PERIOD_CCI), ORVA_QCALC_SET(settings.CCI_THRESH[0]),
                    ORVA_QCALC_SET(settings.CCI_THRESH[1])};
        case 9: return {ORVA_QCALC_SET(settings.B_PERIOD), ORVA_QCALC_SET(settings.B_DEVIATION)};
        case 10: return {ORVA_QCALC_SET(settings.PERIOD_WAD)};
        case 11: return {ORVA_QCALC_SET(settings.CMF_PERIOD)};
        case 12: {
            std::vector<QCalcParameterWrite> w = {ORVA_QCALC_SET(prefsDMI.PERIOD_DMI),
                                                  ORVA_QCALC_SET(prefsDMI.PERIOD_ADX)};
            if (state.dmiTrendStrength) w.push_back(ORVA_QCALC_SET(prefsDMI.DMI_THRESH[0]));
            return w;
        }
        case 15:
            return {ORVA_QCALC_SET(settings.MFI_PERIOD), ORVA_QCALC_SET(settings.MFI_THRESH[0]),
                    ORVA_QCALC_SET(settings.MFI_THRESH[1])};
        case 16: return {ORVA_QCALC_SET(prefsMOM.PERIOD_MOM), ORVA_QCALC_SET(prefsMOM.PERIOD_MOMMA)};
        case 17:
            return {ORVA_QCALC_SET(settings.PPO_PERIOD1), ORVA_QCALC_SET(settings.PPO_PERIOD2),
                    ORVA_QCALC_SET(settings.PPO_PERIOD3)};
        case 18:
            return {ORVA_QCALC_SET(settings.PVO_PERIOD1), ORVA_QCALC_SET(settings.PVO_PERIOD2),
                    ORVA_QCALC_SET(settings.PVO_PERIOD3)};
        case 19:
            return {ORVA_QCALC_SET(settings.PERIOD_WPR), ORVA_QCALC_SET(settings.WPR_THRESH[0]),
                    ORVA_QCALC_SET(settings.WPR_THRESH[1])};
        case 21: return {ORVA_QCALC_SET(settings.TRIX_PERIOD), ORVA_QCALC_SET(settings.TRIX_TRIG_PERIOD)};
        case 23: return {ORVA_QCALC_SET(settings.MAVG_PER1), ORVA_QCALC_SET(settings.MAVG_PER2)};
        default: return {};
    }
}

#undef ORVA_QCALC_SET

/// Writes a trial's values, drops the kind's series and reads the study once,
/// so that it and its signals are computed from the new settings.
void QCalcApplyParameters(OrvaChart& chart, const std::vector<QCalcParameterWrite>& writes,
                          std::span<const double> values, std::int32_t system, bool forTrend, int kind) {
    for (std::size_t k = 0; k < writes.size() && k < values.size(); ++k) writes[k](chart, values[k]);
    // The series must be dropped between the writes and the read; otherwise the read could return
    // what was computed for the previous trial's settings.
    chart.InvalidateIndicator(kind);
    OrvaChartAutopilot::ComputeSystemStudy(chart, system, forTrend);
}

/// Scores the trials of an indicator search on its own copy of the searched chart.
class QCalcIndicatorScorer : public orva::autopilot::QCalcTrialScorer {
public:
    // These pointers own nothing and lead to RunIndicatorQCalc's locals and arguments, so a scorer
    // must not outlive that call.
    struct Shared {
        const orva::autopilot::AutopilotEngine* engine;
        const AutopilotStrategy* strategy;
        const OrvaChart* searched;
        std::int32_t system;
        bool forTrend;
        int kind;
        const std::vector<QCalcParameterWrite>* writes;
        /// The current chart's snapshot (trend searches) and the book the
        /// current chart's trials see (searches of the current chart).
        const AutopilotChart* current;
        const AutopilotBook* book;
    };
    explicit QCalcIndicatorScorer(const Shared& shared)
        : shared_(shared), copy_(StudyCopyOf(*shared.searched)), view_(*copy_, *shared.strategy), trendBook_(&view_) {}

    // Puts the values into the private copy and back-tests the strategy with that copy in place of
    // the searched chart. Nothing is put back afterwards, because the next trial overwrites the
    // same settings.
    double Score(std::span<const double> values) override {
        QCalcApplyParameters(*copy_, *shared_.writes, values, shared_.system, shared_.forTrend, shared_.kind);
        AutopilotRunContext context;
        // In a trend search the copy stands in as the trend chart, found through trendBook_, while
        // the trades run on the current chart's snapshot. Otherwise the copy is itself the traded
        // chart, and the shared book supplies the trend chart if the strategy needs one.
        if (shared_.forTrend) {
            context.chart = shared_.current;
            context.book = &trendBook_;
        } else {
            context.chart = &view_;
            context.book = shared_.book;
        }
        return shared_.engine->QuickScore(*shared_.strategy, context);
    }

private:
    Shared shared_;
    // The declaration order matters: members are built from top to bottom, and view_ is made from
    // *copy_ and trendBook_ from &view_. Destruction runs the other way, so the chart goes after
    // the view and book that refer to it.
    std::unique_ptr<OrvaChart> copy_;
    OrvaChartAutopilot view_;
    AutopilotSingleChartBook trendBook_;
};

}  // namespace

// Starts from a chart with the source's user defaults and carries fields over one by one. A field
// that a study reads has to be listed here; one left out would keep its starting value, and trials
// would score something other than the searched chart.
std::unique_ptr<OrvaChart> StudyCopyOf(const OrvaChart& source) {
    auto copy = std::make_unique<OrvaChart>(OrvaChart::UserDefaultsOf{source});
    OrvaChart& c = *copy;
    c.contractKey = source.contractKey;
    c.firstLegKey = source.firstLegKey;
    c.secondLegKey = source.secondLegKey;
    c.firstLegCount = source.firstLegCount;
    c.secondLegCount = source.secondLegCount;
    c.firstLegPointValue = source.firstLegPointValue;
    c.secondLegPointValue = source.secondLegPointValue;
    c.legsSamePointValue = source.legsSamePointValue;
    c.isValid = source.isValid;
    c.CHART_INSTANCE_ID = source.CHART_INSTANCE_ID;
    c.TYPE = source.TYPE;
    c.CURRENT_DATE = source.CURRENT_DATE;
    c.LT_START = source.LT_START;
    c.longTermFrom = source.longTermFrom;
    c.longTermLength = source.longTermLength;
    c.longTermSkip = source.longTermSkip;
    c.futuresMonth = source.futuresMonth;
    c.optionsMonth = source.optionsMonth;
    c.engine.SetState(source.engine.GetState());
    c.signalFlags = source.signalFlags;
    c.settings = source.settings;
    c.prefsBollinger = source.prefsBollinger;
    c.prefsMAC = source.prefsMAC;
    c.prefsPivot = source.prefsPivot;
    c.prefsDMI = source.prefsDMI;
    c.prefsMOM = source.prefsMOM;
    c.prefsFSTO = source.prefsFSTO;
    c.prefsSSTO = source.prefsSSTO;
    c.prefsVOI = source.prefsVOI;
    c.prefsVBP = source.prefsVBP;
    c.lastPatternBullish = source.lastPatternBullish;
    c.autopilot.strategy = source.autopilot.strategy;
    return copy;
}

// The checks come before the back-tests, so each early return up to the plan's refusal happens
// before a trial value is written or the engine is marked stale.
QCalcIndicatorResult RunIndicatorQCalc(OrvaChart& current, OrvaChart& searched, QCalcWhich which,
                                       const AutopilotBook* book, QCalcControl* control, unsigned threads,
                                       bool runAll) {
    QCalcIndicatorResult result;
    orva::autopilot::AutopilotEngine& engine = current.autopilot;
    // A copy, not a reference, so that the baseline and the trials see one fixed strategy for the
    // whole search.
    const AutopilotStrategy strategy = engine.strategy;
    const bool forTrend = which == QCalcWhich::kTrendSystem;
    result.system = which == QCalcWhich::kSystem       ? strategy.System
                    : which == QCalcWhich::kCondSystem ? strategy.System2
                                                       : strategy.TrendSystem;
    result.kind = orva::autopilot::QCalcIndicatorKindOf(result.system);
    if (result.kind == QCalcIndicatorKind::kNotAvailable) result.message = kQCalcNotAvailable;
    if (result.kind != QCalcIndicatorKind::kSearch || current.GetBarCount() <= 0 || searched.GetBarCount() <= 0)
        return result;
    result.indicatorKind = OrvaChartAutopilot::KindOfSystem(result.system, forTrend);

    // The baseline: the strategy as it is, on the current chart.
    const OrvaChartAutopilot currentView(current, strategy);
    AutopilotRunContext baselineContext;
    baselineContext.chart = &currentView;
    baselineContext.book = book;
    // An empty text means the baseline can run. The trend snapshot below relies on this check,
    // since it dereferences the chart that the book finds.
    result.message = orva::autopilot::QCalcBaselineProblem(engine, baselineContext);
    if (!result.message.empty()) return result;
    // Read from the searched chart, not the current one: in a trend search it is the trend chart's
    // switches that decide which parameters there are to try.
    const QCalcIndicatorState state = QCalcStateOf(searched);
    const orva::autopilot::QCalcPlan plan = orva::autopilot::PlanIndicatorSearch(
        result.system, state, orva::autopilot::ReadQCalcBounds(orva::autopilot::QCalcIndicatorMode(result.system, state)),
        orva::autopilot::ReadQCalcBounds(-45));
    result.progressTotal = plan.progressTotal;
    if (!plan.refusal.empty()) {
        result.message = plan.refusal;
        return result;
    }
    // The trend chart as the trials of a search on the current chart see it:
    // one snapshot, read by every thread.
    std::optional<AutopilotChartSnapshot> trendSnapshot;
    if (!forTrend && strategy.TakeSides == orva::autopilot::kSidesTrend)
        trendSnapshot.emplace(*book->FindChartById(strategy.TrendChartId), orva::autopilot::kTrailNone,
                              currentView.Bars());
    const AutopilotSingleChartBook trialBook(trendSnapshot ? &*trendSnapshot : nullptr);
    std::optional<AutopilotChartSnapshot> currentSnapshot;
    if (forTrend) currentSnapshot.emplace(currentView, strategy.TrailingStop);
    result.baseline = engine.Run(true, baselineContext);

    const std::vector<QCalcParameterWrite> writes = QCalcParameterWrites(result.system, state);
    const QCalcIndicatorScorer::Shared shared{&engine,
                                              &strategy,
                                              &searched,
                                              result.system,
                                              forTrend,
                                              result.indicatorKind,
                                              &writes,
                                              currentSnapshot ? &*currentSnapshot : nullptr,
                                              &trialBook};
    // The factory makes one scorer per call, each with its own chart copy, so trials running at
    // the same time do not share the settings they change.
    const orva::autopilot::QCalcOutcome outcome = orva::autopilot::RunQCalcTrials(
        plan, result.baseline, [&] { return std::make_unique<QCalcIndicatorScorer>(shared); }, control, threads);
    result.searched = !outcome.cancelled;
    result.cancelled = outcome.cancelled;
    result.trials = outcome.trialsRun;
    result.best = outcome.bestScore;
    // outcome.best is a trial index, so 0 is a valid winner and a negative value means that no
    // trial beat the baseline.
    if (outcome.cancelled || outcome.best < 0) return result;  // the searched chart was never touched

    // The winning scorer's copy is not kept, so the trial is written and computed again, this time
    // on the real chart.
    QCalcApplyParameters(searched, writes, plan.Trial(static_cast<std::size_t>(outcome.best)), result.system,
                         forTrend, result.indicatorKind);
    result.improved = true;
    result.pageHint = OrvaChartAutopilot::StudyOfSystem(result.system) >= 0 ? orva::chart::hint::kStudyPage
                                                                            : orva::chart::hint::kOverlayPage;
    // A run of every search marks the engine once at its end for Herd Tide.
    if (!(runAll && result.system == orva::autopilot::kHerdTideSystem)) engine.MarkDirty(false);
    return result;
}

// Runs the searches strictly one after the other, since each may change the strategy or chart
// settings the next one starts from. A search that runs adds one step; one whose switch is off
// adds none.
std::vector<QCalcAllStep> RunAllQCalc(OrvaChart& current, OrvaChart* trend, const AutopilotBook* book,
                                      QCalcControl* control, unsigned threads) {
    std::vector<QCalcAllStep> steps;
    // A reference to the live strategy, because the lambdas below read switches and values through
    // it when their turn comes. A copy would hide what earlier searches have changed.
    const AutopilotStrategy& s = current.autopilot.strategy;
    // Looking at the last step is enough, because the loop stops right after a cancelled one.
    auto cancelled = [&] { return !steps.empty() && steps.back().result.cancelled; };
    auto indicator = [&](const wchar_t* name, OrvaChart& searched, QCalcWhich which) {
        steps.push_back({name, RunIndicatorQCalc(current, searched, which, book, control, threads, true)});
    };
    auto setting = [&](const wchar_t* name, QCalcStrategySearch search) {
        const OrvaChartAutopilot view(current, s);
        AutopilotRunContext context;
        context.chart = &view;
        context.book = book;
        QCalcAllStep step{name, {}};
        static_cast<orva::autopilot::QCalcResult&>(step.result) =
            orva::autopilot::RunStrategyQCalc(current.autopilot, context, search, control, threads);
        steps.push_back(std::move(step));
    };
    // Each search under its switch as the searches before it left the strategy.
    const std::pair<const wchar_t*, std::function<void()>> order[] = {
        {L"System", [&] { indicator(L"System", current, QCalcWhich::kSystem); }},
        {L"Cond System", [&] { if (s.UseCond) indicator(L"Cond System", current, QCalcWhich::kCondSystem); }},
        {L"Cond Bars", [&] { if (s.UseCond) setting(L"Cond Bars", QCalcStrategySearch::kCondBars); }},
        {L"Entry Tics", [&] { if (!s.UseMktSignal) setting(L"Entry Tics", QCalcStrategySearch::kEntryTics); }},
        {L"Gap", [&] { if (!s.UseMktSignal && s.UseGap) setting(L"Gap", QCalcStrategySearch::kGap); }},
        {L"Thrust", [&] { if (s.UseThrust) setting(L"Thrust", QCalcStrategySearch::kThrust); }},
        {L"Inactive", [&] { if (s.UseNonActive) setting(L"Inactive", QCalcStrategySearch::kInactive); }},
        {L"Trend System",
         [&] {
             if (s.TakeSides == orva::autopilot::kSidesTrend && trend != nullptr && s.TrendSystem != orva::autopilot::kNoSystem)
                 indicator(L"Trend System", *trend, QCalcWhich::kTrendSystem);
         }},
        {L"Stop", [&] { if (s.UseStop) setting(L"Stop", QCalcStrategySearch::kStop); }},
        {L"Limit", [&] { if (s.UseLimit) setting(L"Limit", QCalcStrategySearch::kLimit); }},
        {L"Profit Exit", [&] { if (s.UseProfit) setting(L"Profit Exit", QCalcStrategySearch::kProfitExit); }},
        {L"Profit Exit 2", [&] { if (s.UseProfit2) setting(L"Profit Exit 2", QCalcStrategySearch::kProfitExit2); }},
    };
    // The System entry has no switch, so a strategy with no system still gets a System step. With
    // market entries and just a stop, the steps are System and Stop.
    for (const auto& [name, run] : order) {
        run();
        if (cancelled()) break;
    }
    // Reached after a cancel as well, since the searches before it may already have written better
    // values.
    current.autopilot.MarkDirty(false);
    return steps;
}

}  // namespace orva::chart
