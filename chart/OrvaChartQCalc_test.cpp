// Q-Calc of indicator parameters on real charts: a copy for computing studies
// computes what the chart computes; each system's search finds what the plain
// serial loop on the chart finds (settings written, the kind invalidated, the
// study read, a quick run), on any number of threads, and commits only a
// strictly better trial; the trend system's search changes the trend chart
// while the current chart is scored; the run of every search keeps its order.
#include "chart/OrvaChartQCalc.h"

#include <gtest/gtest.h>

#include <random>

#include "autopilot/AutopilotEngine.h"
#include "chart/ChartTestFixtures.h"
#include "chart/OrvaChartAutopilot.h"

namespace orva::chart {
namespace {

using orva::autopilot::AutopilotRunContext;
using orva::autopilot::QCalcIndicatorKind;

/// A book of the views of real charts.
class QCalcViewBook : public orva::autopilot::AutopilotBook {
public:
    std::vector<const OrvaChartAutopilot*> views;
    // The first view with the id wins. Null for an unknown id is what the empty book of the trend
    // test relies on.
    const orva::autopilot::AutopilotChart* FindChartById(std::int32_t id) const override {
        for (const OrvaChartAutopilot* v : views)
            if (v->ChartId() == id) return v;
        return nullptr;
    }
};

/// Every parameter an indicator search may write.
std::vector<double> QCalcSearchedValues(const OrvaChart& c) {
    // One flat list makes the comparison of two charts a single EXPECT_EQ. The order has no
    // meaning, since both sides of a comparison come from here, but a parameter missing from the
    // list would let a change to it go unseen.
    const ChartSettings& s = c.settings;
    return {double(s.CRS_PERIOD), double(s.CRS_PERIOD2), double(s.SWTC_PERIOD), double(s.SWTC_NUMBARS),
            double(s.SWTC_BB_PERIOD), double(s.SWTC_BB_DEV), double(s.SWTC_KLT_PERIOD), double(s.SWTC_KLT_ATR_PERIOD),
            double(s.SWTC_MAC_TYPE1), double(s.SWTC_MAC_DATA1), double(s.SWTC_MAC_TYPE2), double(s.SWTC_MAC_DATA2),
            double(s.ZZ_CHANGE), double(s.PSAR_INIT), double(s.PSAR_ADD), double(s.PSAR_LIMIT),
            double(s.PERIOD_RSI), s.RSI_THRESH[0], s.RSI_THRESH[1], double(s.PERIOD_CCI), s.CCI_THRESH[0],
            s.CCI_THRESH[1], double(s.B_PERIOD), double(s.B_DEVIATION), double(s.PERIOD_WAD), double(s.CMF_PERIOD),
            double(c.prefsDMI.PERIOD_DMI), double(c.prefsDMI.PERIOD_ADX), c.prefsDMI.DMI_THRESH[0],
            double(s.MFI_PERIOD), s.MFI_THRESH[0], s.MFI_THRESH[1], double(c.prefsMOM.PERIOD_MOM),
            double(c.prefsMOM.PERIOD_MOMMA), double(s.PPO_PERIOD1), double(s.PPO_PERIOD2), double(s.PPO_PERIOD3),
            double(s.PVO_PERIOD1), double(s.PVO_PERIOD2), double(s.PVO_PERIOD3), double(s.PERIOD_WPR),
            s.WPR_THRESH[0], s.WPR_THRESH[1], double(s.TRIX_PERIOD), double(s.TRIX_TRIG_PERIOD),
            double(s.MAVG_PER1), double(s.MAVG_PER2)};
}

/// The settings the searches write, kept whole to be put back.
struct QCalcChartSettings {
    ChartSettings settings;
    PrefsIndicatorDMI dmi;
    PrefsIndicatorMOM mom;
    std::vector<double> values;
    explicit QCalcChartSettings(const OrvaChart& c)
        : settings(c.settings), dmi(c.prefsDMI), mom(c.prefsMOM), values(QCalcSearchedValues(c)) {}
    // Puts back settings alone. The series and signal flags still belong to whatever was computed
    // last, so the caller has to invalidate the kind and compute the study again, as
    // SerialReference does.
    void WriteTo(OrvaChart& c) const {
        c.settings = settings;
        c.prefsDMI = dmi;
        c.prefsMOM = mom;
    }
};

class OrvaChartQCalcTest : public ::testing::Test {
protected:
    // Both charts are bound to the same fixture bars and get different roles by id: 77 is what a
    // strategy names as TrendChartId to find trend_. The settings switched on below belong to
    // chart_ alone, so a test that needs a study shown on trend_ sets that itself.
    OrvaChartQCalcTest() {
        month_.AddWeekdayBars(220);
        Bind(chart_);
        Bind(trend_);
        trend_.CHART_INSTANCE_ID = 77;
        chart_.settings.SHOW_RSI = chart_.settings.SHOW_CCI = chart_.settings.SHOW_CRS = chart_.settings.SHOW_ZZ = 1;
        chart_.settings.SHOW_PSAR = chart_.settings.SHOW_SWTC = 1;
        chart_.settings.MAVG_SHOW = chart_.settings.MAVG_SHOW1 = chart_.settings.MAVG_SHOW2 = 1;
        chart_.prefsMOM.SHOW_MOM = true;
        chart_.autopilot.strategy.UseStop = true;
        chart_.autopilot.strategy.StopAmount = 12;
    }
    void Bind(OrvaChart& c) {
        month_.BindTo(c);
        c.SetCurrentBar(c.GetBarCount() - 1);
    }
    /// The serial search on the chart itself; the best trial's values stay
    /// in a copy of the settings, the chart's own settings are put back.
    struct Reference {
        // best starts as the baseline and stays equal to it when no trial does better;
        // bestSettings is empty in that case.
        double baseline = 0, best = 0;
        bool improved = false;
        std::optional<QCalcChartSettings> bestSettings;
    };
    // Tries each trial on the searched chart itself, one after the other, and scores with the
    // engine's ordinary Run. Comparing the outcome with RunIndicatorQCalc therefore checks the
    // chart copies, the threads and QuickScore at once. `searched` may be chart_ or trend_; the
    // strategy is scored on chart_ in both cases.
    Reference SerialReference(OrvaChart& searched, std::int32_t system, bool forTrend, std::int32_t mode) {
        const orva::autopilot::AutopilotStrategy& s = chart_.autopilot.strategy;
        const QCalcChartSettings saved(searched);
        const OrvaChartAutopilot view(chart_, s);
        QCalcViewBook book;
        const OrvaChartAutopilot trendView(trend_, s);
        book.views = {&trendView};
        AutopilotRunContext context;
        context.chart = &view;
        context.book = &book;
        Reference r;
        r.baseline = r.best = chart_.autopilot.Run(true, context);
        // keltnerAtr and dmiTrendStrength stay at their defaults: they matter to formula 4 of
        // system 1 and to system 12, and writeTrial_ has no writes for either.
        orva::autopilot::QCalcIndicatorState state;
        state.herdTideFormula = searched.settings.SWTC_FORMULA;
        state.herdTideBarsBefore = searched.settings.SWTC_BARSBEFORE != 0;
        state.cciLine = searched.settings.LINE_TYPE_CCI != 0;
        state.zigZagLower = searched.settings.ZZ_LOWER;
        state.zigZagUpper = searched.settings.ZZ_UPPER;
        const auto plan = orva::autopilot::PlanIndicatorSearch(system, state, orva::autopilot::ReadQCalcBounds(mode),
                                                               orva::autopilot::ReadQCalcBounds(-45));
        const int kind = OrvaChartAutopilot::KindOfSystem(system, forTrend);
        for (std::size_t k = 0; k < plan.TrialCount(); ++k) {
            const auto v = plan.Trial(k);
            writeTrial_(searched, system, v);
            searched.InvalidateIndicator(kind);
            OrvaChartAutopilot::ComputeSystemStudy(searched, system, forTrend);
            const double score = chart_.autopilot.Run(true, context);
            // Strictly greater, so a tie with the baseline changes nothing and the first of equal
            // trials is kept. With a baseline of 100 and scores of 100, 120 and 120, the second
            // trial wins.
            if (score > r.best) {
                r.best = score;
                r.improved = true;
                r.bestSettings.emplace(searched);
            }
        }
        // The chart still holds the last trial. Writing the settings back is not enough: the study
        // has to be computed again, or the search under test would start from the last trial's
        // signals.
        saved.WriteTo(searched);
        searched.InvalidateIndicator(kind);
        OrvaChartAutopilot::ComputeSystemStudy(searched, system, forTrend);
        return r;
    }

    // Declared first, so it is in place before the charts are built and is destroyed after them.
    orva::platform::ScopedMemoryRegistry registry_;
    test::MonthFixture month_;
    OrvaChart chart_;
    OrvaChart trend_;
    /// How the reference writes a trial (the settings of each system, by hand).
    std::function<void(OrvaChart&, std::int32_t, std::span<const double>)> writeTrial_ =
        [](OrvaChart& c, std::int32_t system, std::span<const double> v) {
            // Written by hand and not through the search's own write list, so that a swapped or
            // missing entry there shows up as a difference. Case 1 covers formulas 0 to 2 without
            // the bars setting, and case 8 needs a trial of three values, which takes a chart with
            // LINE_TYPE_CCI set.
            ChartSettings& s = c.settings;
            switch (system) {
                case 0: s.CRS_PERIOD = int(v[0]), s.CRS_PERIOD2 = int(v[1]); break;
                case 1: s.SWTC_PERIOD = int(v[0]); break;
                case 2: s.ZZ_CHANGE = float(v[0]); break;
                case 4: s.PSAR_INIT = int(v[0]), s.PSAR_ADD = int(v[1]), s.PSAR_LIMIT = int(v[2]); break;
                case 7: s.PERIOD_RSI = int(v[0]), s.RSI_THRESH[0] = v[1], s.RSI_THRESH[1] = v[2]; break;
                case 8: s.PERIOD_CCI = int(v[0]), s.CCI_THRESH[0] = v[1], s.CCI_THRESH[1] = v[2]; break;
                case 16: c.prefsMOM.PERIOD_MOM = int(v[0]), c.prefsMOM.PERIOD_MOMMA = int(v[1]); break;
                case 23: s.MAVG_PER1 = int(v[0]), s.MAVG_PER2 = int(v[1]); break;
                // FAIL returns from this lambda and not from the test, so the loop in
                // SerialReference goes on after the failure is recorded.
                default: FAIL() << "no reference for system " << system;
            }
        };
};

TEST_F(OrvaChartQCalcTest, AStudyCopyComputesWhatTheChartComputes) {
    for (std::int32_t system : {0, 1, 2, 4, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 21, 23}) {
        // The copy is taken before the chart computes this system, so the two charts each work out
        // its flags and the comparison does not just look at copied results.
        const std::unique_ptr<OrvaChart> copy = StudyCopyOf(chart_);
        OrvaChartAutopilot::ComputeSystemStudy(chart_, system, false);
        OrvaChartAutopilot::ComputeSystemStudy(*copy, system, false);
        ASSERT_EQ(copy->signalFlags.size(), chart_.signalFlags.size());
        for (std::size_t i = 0; i < chart_.signalFlags.size(); ++i)
            ASSERT_EQ(copy->signalFlags[i].AllBits(), chart_.signalFlags[i].AllBits()) << "system " << system << " bar " << i;
        // A change on the copy stays on the copy.
        copy->settings.PERIOD_RSI = chart_.settings.PERIOD_RSI + 3;
        EXPECT_NE(copy->settings.PERIOD_RSI, chart_.settings.PERIOD_RSI);
    }
    const std::unique_ptr<OrvaChart> fresh = StudyCopyOf(trend_);
    EXPECT_EQ(fresh->GetBarCount(), trend_.GetBarCount());
    EXPECT_EQ(fresh->GetInstanceId(), 77);
    EXPECT_EQ(StudyCopyOf(chart_)->GetBarCount(), chart_.GetBarCount());
}

TEST_F(OrvaChartQCalcTest, EachSystemsSearchFindsWhatTheSerialLoopOnTheChartFinds) {
    struct Case {
        const char* name;
        std::int32_t system;
        // Pairs of box number and value. Boxes go in twos, a low and a high end: for RSI, 9 to 14
        // is the period, 68 to 71 the first threshold and 28 to 31 the second.
        std::vector<std::pair<int, double>> ranges;  // small ranges of the system's mode
    } cases[] = {
        {"Crest Lines", 0, {{1, 3}, {2, 6}, {3, 2}, {4, 9}}},
        {"Herd Tide", 1, {{1, 70}, {2, 78}}},
        {"zig-zag", 2, {{1, 1.5}}},
        {"PSAR", 4, {{1, 18}, {2, 21}, {3, 19}, {4, 21}, {5, 100}, {6, 250}}},
        {"RSI", 7, {{1, 9}, {2, 14}, {3, 68}, {4, 71}, {5, 28}, {6, 31}}},
        {"CCI", 8, {{1, 12}, {2, 16}, {3, -105}, {4, -103}, {5, 98}, {6, 100}}},
        {"MOM", 16, {{1, 8}, {2, 12}, {3, 3}, {4, 6}}},
        {"moving averages", 23, {{1, 3}, {2, 7}, {3, 9}, {4, 14}}},
    };
    chart_.settings.ZZ_LOWER = 1.0f;
    chart_.settings.ZZ_UPPER = 8.0f;
    unsigned threads = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [box, value] : c.ranges) orva::autopilot::WriteQCalcBound(c.system, box, value);
        chart_.autopilot.strategy.System = c.system;
        // The reference must come first: it works on chart_ and puts the settings back, while
        // RunIndicatorQCalc may leave better ones. Those stay for the cases that follow, so
        // `before` is taken anew in each round.
        const Reference expected = SerialReference(chart_, c.system, false, c.system);
        const QCalcChartSettings before(chart_);
        // The thread count changes from case to case: starting at 1, this gives 2, 3, 4, 1 and
        // then the same again, so the eight cases use each count from 1 to 4 twice.
        threads = threads % 4 + 1;
        const QCalcIndicatorResult got =
            RunIndicatorQCalc(chart_, chart_, QCalcWhich::kSystem, nullptr, nullptr, threads);
        EXPECT_TRUE(got.searched);
        // An exact comparison of doubles: the search must give the very same back-test result as
        // the serial run, not a close one.
        EXPECT_EQ(got.baseline, expected.baseline);
        EXPECT_EQ(got.best, expected.best);
        ASSERT_EQ(got.improved, expected.improved);
        const QCalcChartSettings after(chart_);
        const QCalcChartSettings& wanted = expected.improved ? *expected.bestSettings : before;
        EXPECT_EQ(after.values, wanted.values) << "the chart holds the best trial's settings, or its own";
        if (got.improved) {
            EXPECT_EQ(got.pageHint, c.system == 7 || c.system == 8 || c.system == 16 ? orva::chart::hint::kStudyPage
                                                                                     : orva::chart::hint::kOverlayPage);
            // The committed settings score the best trial's score.
            const OrvaChartAutopilot view(chart_, chart_.autopilot.strategy);
            AutopilotRunContext context;
            context.chart = &view;
            // Runs the back-test again on the real chart, which shows that the commit computed the
            // study again as well as writing the settings.
            EXPECT_EQ(chart_.autopilot.Run(true, context), got.best);
        }
    }
}

TEST_F(OrvaChartQCalcTest, TheTrendSystemsSearchChangesTheTrendChartAndScoresTheCurrentOne) {
    trend_.settings.SHOW_RSI = 1;
    orva::autopilot::AutopilotStrategy& s = chart_.autopilot.strategy;
    s.System = 8;
    s.TakeSides = orva::autopilot::kSidesTrend;
    s.TrendChartId = 77;
    s.TrendSystem = 7;
    for (const auto& [box, value] : std::vector<std::pair<int, double>>{{1, 5}, {2, 16}, {3, 60}, {4, 62}, {5, 30}, {6, 31}})
        orva::autopilot::WriteQCalcBound(7, box, value);
    const QCalcChartSettings currentBefore(chart_);
    QCalcViewBook book;
    const OrvaChartAutopilot trendView(trend_, s);
    book.views = {&trendView};
    const Reference expected = SerialReference(trend_, 7, true, 7);
    const QCalcIndicatorResult got = RunIndicatorQCalc(chart_, trend_, QCalcWhich::kTrendSystem, &book, nullptr, 3);
    EXPECT_TRUE(got.searched);
    // The trial count is the product of the range sizes: 5 to 16 gives 12 periods, 60 to 62 gives
    // 3 values of the first threshold and 30 to 31 gives 2 of the second, 72 trials in all.
    EXPECT_EQ(got.trials, 12 * 3 * 2);
    EXPECT_EQ(got.baseline, expected.baseline);
    EXPECT_EQ(got.best, expected.best);
    EXPECT_EQ(got.improved, expected.improved);
    if (expected.improved) EXPECT_EQ(trend_.settings.PERIOD_RSI, expected.bestSettings->settings.PERIOD_RSI);
    EXPECT_EQ(QCalcSearchedValues(chart_), currentBefore.values) << "the current chart is not searched";

    // Searching the current chart's system reads the trend chart through one snapshot.
    s.System = 7;
    const QCalcIndicatorResult own = RunIndicatorQCalc(chart_, chart_, QCalcWhich::kSystem, &book, nullptr, 2);
    EXPECT_TRUE(own.searched);
    EXPECT_TRUE(own.message.empty());
    // Without the trend chart the baseline cannot run: nothing is searched.
    QCalcViewBook empty;
    // FindChartById gives null here, so QCalcBaselineProblem reports a message and the function
    // returns before it would take the trend snapshot.
    const QCalcIndicatorResult none = RunIndicatorQCalc(chart_, chart_, QCalcWhich::kSystem, &empty, nullptr, 2);
    EXPECT_FALSE(none.searched);
    EXPECT_FALSE(none.message.empty());
}

TEST_F(OrvaChartQCalcTest, SystemsWithoutASearch) {
    struct Case {
        std::int32_t system;
        QCalcIndicatorKind kind;
        const wchar_t* message;
    } cases[] = {
        {27, QCalcIndicatorKind::kNone, L""},
        {25, QCalcIndicatorKind::kNone, L""},
        {5, QCalcIndicatorKind::kNotAvailable, kQCalcNotAvailable},
        {22, QCalcIndicatorKind::kNotAvailable, kQCalcNotAvailable},
        {26, QCalcIndicatorKind::kPatternPage, L""},
    };
    const QCalcChartSettings before(chart_);
    for (const Case& c : cases) {
        chart_.autopilot.strategy.System = c.system;
        // Set beforehand so that IsCalculated can show the early return: these systems must come
        // back without the engine being marked stale.
        chart_.autopilot.SetCalculated(true);
        const QCalcIndicatorResult r = RunIndicatorQCalc(chart_, chart_, QCalcWhich::kSystem, nullptr, nullptr, 2);
        EXPECT_EQ(r.kind, c.kind) << c.system;
        EXPECT_EQ(r.message, c.message) << c.system;
        EXPECT_FALSE(r.searched) << c.system;
        EXPECT_TRUE(chart_.autopilot.IsCalculated()) << c.system;
    }
    EXPECT_EQ(QCalcSearchedValues(chart_), before.values);
}

TEST_F(OrvaChartQCalcTest, ACancelLeavesTheChartAsItWas) {
    chart_.autopilot.strategy.System = 7;
    OrvaChartAutopilot::ComputeSystemStudy(chart_, 7, false);
    const QCalcChartSettings before(chart_);
    const orva::indicators::SignalSlots flags = chart_.signalFlags;
    for (unsigned threads : {1u, 3u}) {
        orva::autopilot::QCalcControl control;
        control.progress = [&](std::int64_t done, std::int64_t) {
            // Cancels once five trials are reported. The ranges therefore have to hold more than
            // that, or the search would end before the cancel could take effect.
            if (done >= 5) control.cancel = true;
        };
        const QCalcIndicatorResult r = RunIndicatorQCalc(chart_, chart_, QCalcWhich::kSystem, nullptr, &control, threads);
        EXPECT_TRUE(r.cancelled) << threads;
        EXPECT_EQ(QCalcSearchedValues(chart_), before.values) << threads;
        for (std::size_t i = 0; i < flags.size(); ++i)
            ASSERT_EQ(chart_.signalFlags[i].AllBits(), flags[i].AllBits()) << "bar " << i;
    }
}

TEST_F(OrvaChartQCalcTest, RunningEverySearchTakesTheStrategysGroupsInTheTabsOrder) {
    orva::autopilot::AutopilotStrategy& s = chart_.autopilot.strategy;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::wstring> steps;
    };
    for (int box = 1; box <= 6; ++box) orva::autopilot::WriteQCalcBound(-10, box, box % 2 == 1 ? 1 : 3);
    orva::autopilot::WriteQCalcBound(-5, 1, 8);
    orva::autopilot::WriteQCalcBound(-5, 2, 12);
    const Case cases[] = {
        {"no system, market entries, only a stop",
         [&] {
             // Assigning a default strategy clears what the fixture and the case before have set,
             // so no switch carries over.
             s = {};
             s.UseStop = true;
         },
         {L"System", L"Stop"}},
        {"RSI with entry orders, a gap, a limit and a profit exit",
         [&] {
             s = {};
             s.System = 7;
             // Turning off market entries brings in Entry Tics. Gap appears as well without being
             // set here, so this case relies on a default strategy having UseGap on.
             s.UseMktSignal = false;
             s.UseLimit = true;
             s.UseProfit = true;
         },
         {L"System", L"Entry Tics", L"Gap", L"Limit", L"Profit Exit"}},
        {"conditional CCI, thrust and inactivity, the trend on RSI",
         [&] {
             s = {};
             s.System = 7;
             // UseCond brings in two steps, the indicator of System2 and then the bars. Entry Tics
             // and Gap stay out, because a default strategy enters at the market.
             s.UseCond = true;
             s.System2 = 8;
             s.UseThrust = s.UseNonActive = true;
             s.TakeSides = orva::autopilot::kSidesTrend;
             s.TrendChartId = 77;
             s.TrendSystem = 7;
             trend_.settings.SHOW_RSI = 1;
         },
         {L"System", L"Cond System", L"Cond Bars", L"Thrust", L"Inactive", L"Trend System"}},
    };
    // Each RSI range runs from 14 to 15, two values, so one RSI search has 2 * 2 * 2 = 8 trials.
    for (int box = 1; box <= 6; ++box) orva::autopilot::WriteQCalcBound(7, box, box % 2 == 1 ? 14 : 15);
    for (int box = 1; box <= 6; ++box) orva::autopilot::WriteQCalcBound(8, box, box % 2 == 1 ? 14 : 14);
    for (const Case& c : cases) {
        c.arrange();
        QCalcViewBook book;
        const OrvaChartAutopilot trendView(trend_, s);
        book.views = {&trendView};
        // Starts each case as calculated, so the stale mark checked at the end must come from this
        // run.
        chart_.autopilot.SetCalculated(true);
        const std::vector<QCalcAllStep> steps = RunAllQCalc(chart_, &trend_, &book, nullptr, 2);
        std::vector<std::wstring> names;
        for (const QCalcAllStep& step : steps) names.push_back(step.name);
        EXPECT_EQ(names, c.steps) << c.name;
        EXPECT_TRUE(chart_.autopilot.IsDirty()) << c.name << ": marked stale at the end";
    }
}

}  // namespace
}  // namespace orva::chart
