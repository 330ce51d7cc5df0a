// A strategy-setting search on a real engine: it finds what the plain serial
// loop over the engine finds (each trial written into the strategy and scored
// by a quick run), on any number of threads; it commits only a strictly better
// trial; a cancel, a refused range or a failing baseline leave the strategy
// and the results exactly as they were.
#include <gtest/gtest.h>

#include <random>

#include "autopilot/AutopilotChartSnapshot.h"
#include "autopilot/AutopilotEngine.h"
#include "autopilot/AutopilotTesting.h"
#include "autopilot/QCalcRun.h"
#include "platform/Registry.h"
#include "testsupport/ScopedGlobal.h"

namespace orva::autopilot {
namespace {

// A fixed day in place of the real one, so that a run does not depend on when the tests are
// started.
orva::marketdata::VDate QCalcRunToday() { return orva::marketdata::VDate::FromYmd(2015, 6, 1); }

struct QCalcReferenceResult {
    // Stays -1 when no trial beats the baseline.
    std::int64_t best = -1;
    double baseline = 0.0;
    double bestScore = 0.0;
};

/// The search as one thread runs it on the engine itself: every trial is
/// written into the engine's strategy and scored by the engine's quick run.
QCalcReferenceResult QCalcReference(AutopilotEngine& engine, const AutopilotRunContext& context,
                                    QCalcStrategySearch search) {
    const AutopilotStrategy saved = engine.strategy;
    const auto settings = QCalcSettingsOf(search, saved);
    const QCalcPlan plan = PlanStrategySearch(search, saved, ReadQCalcBounds(QCalcModeOf(search)),
                                              QCalcTicDollars(context.chart->PointValue(), context.chart->TickSizeCode()));
    QCalcReferenceResult r;
    // Both start at the baseline, so a trial has to exceed it before it counts.
    r.baseline = r.bestScore = engine.Run(true, context);
    for (std::size_t k = 0; k < plan.TrialCount(); ++k) {
        const auto values = plan.Trial(k);
        for (std::size_t s = 0; s < settings.size(); ++s) settings[s].write(engine.strategy, values[s]);
        const double score = engine.Run(true, context);
        // Strictly greater: of equal scores the earliest trial wins, which the threaded search
        // must reproduce.
        if (score > r.bestScore) {
            r.bestScore = score;
            r.best = static_cast<std::int64_t>(k);
        }
    }
    // The trials wrote into the engine's own strategy, so it is put back for the search that the
    // test compares.
    engine.strategy = saved;
    return r;
}

class QCalcRunTest : public ::testing::Test {
protected:
    QCalcRunTest() {
        std::mt19937 random(7);
        chart_ = test::RandomChart(random);
        engine_ = std::make_unique<AutopilotEngine>();
    }
    AutopilotRunContext Context() {
        AutopilotRunContext context;
        context.chart = &chart_;
        context.book = &book_;
        return context;
    }
    /// Small random ranges of the search's mode, written to the profile.
    void WriteSmallRanges(QCalcStrategySearch search, std::mt19937& random) {
        const std::int32_t mode = QCalcModeOf(search);
        const QCalcRangeMode* m = FindQCalcRangeMode(mode);
        auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        // Boxes come in start and end pairs and are numbered from 1, so k = 2 writes boxes 3 and
        // 4.
        for (std::size_t k = 0; k + 1 < m->boxes.size(); k += 2) {
            double start = pick(0, 6);
            // An end one below the start makes an empty loop, so rounds without a single trial can
            // come up too.
            double end = start + pick(-1, 4);
            // Boxes 3 and 4 of mode -5 are the bars-back stop, which steps in tenths: a start of
            // 1.0 to 2.0 and an end at most 0.8 above it.
            if (mode == -5 && k == 2) start = 1.0 + pick(0, 10) / 10.0, end = start + pick(0, 8) / 10.0;
            // Dollar ranges, boxes 5 and 6 of the stop and 3 and 4 of the limit, get larger
            // numbers, as one step there is a whole tic's dollar value.
            if ((mode == -5 && k == 4) || (mode == -6 && k == 2)) start = pick(10, 60), end = start + pick(0, 60);
            WriteQCalcBound(mode, static_cast<int>(k + 1), start);
            WriteQCalcBound(mode, static_cast<int>(k + 2), end);
        }
    }

    orva::platform::ScopedMemoryRegistry registry_;
    // Declared before engine_ and therefore destroyed after it, so the engine does not outlive
    // this date source setting.
    orva::test::ScopedGlobal today_{&AutopilotEngine::SetDateSource, &QCalcRunToday};
    test::TestChart chart_;
    // Empty unless a test adds charts, so a trend chart lookup finds nothing at first.
    test::TestBook book_;
    std::unique_ptr<AutopilotEngine> engine_;
};

TEST_F(QCalcRunTest, EverySearchFindsWhatTheSerialLoopOverTheEngineFinds) {
    const QCalcStrategySearch searches[] = {
        QCalcStrategySearch::kCondBars,   QCalcStrategySearch::kEntryTics, QCalcStrategySearch::kGap,
        QCalcStrategySearch::kThrust,     QCalcStrategySearch::kInactive,  QCalcStrategySearch::kStop,
        QCalcStrategySearch::kLimit,      QCalcStrategySearch::kProfitExit, QCalcStrategySearch::kProfitExit2,
    };
    std::mt19937 random(20261218);
    int improved = 0;
    // Nine searches over 60 rounds: each comes up at least six times, with a new chart and
    // strategy.
    for (int round = 0; round < 60; ++round) {
        chart_ = test::RandomChart(random);
        engine_->strategy = test::RandomStrategy(random);
        const QCalcStrategySearch search = searches[static_cast<std::size_t>(round) % std::size(searches)];
        // The searched group in use, so that its settings matter.
        AutopilotStrategy& s = engine_->strategy;
        using S = QCalcStrategySearch;
        s.UseCond = search == S::kCondBars || s.UseCond;
        s.UseMktSignal = search != S::kEntryTics && search != S::kGap;
        s.UseGap = s.UseGap || search == S::kGap;
        s.UseThrust = search == S::kThrust;
        s.UseNonActive = search == S::kInactive;
        s.UseStop = s.UseStop || search == S::kStop;
        s.UseLimit = s.UseLimit || search == S::kLimit;
        s.UseProfit = search == S::kProfitExit;
        s.UseProfit2 = search == S::kProfitExit2;
        WriteSmallRanges(search, random);
        // One thread takes the serial branch of RunQCalcTrials; more take the worker branch,
        // unless the plan has a single trial.
        const unsigned threads = std::uniform_int_distribution<unsigned>(1, 6)(random);
        const QCalcReferenceResult expected = QCalcReference(*engine_, Context(), search);
        // Taken after the reference loop, which has restored the strategy by now.
        const AutopilotStrategy before = engine_->strategy;

        const QCalcResult got = RunStrategyQCalc(*engine_, Context(), search, nullptr, threads);
        SCOPED_TRACE("round " + std::to_string(round) + ", threads " + std::to_string(threads));
        ASSERT_TRUE(got.message.empty());
        // Compared exactly, without a tolerance: snapshot, threads and strategy copies must not
        // change even the last bit of a score.
        EXPECT_EQ(got.baseline, expected.baseline);
        EXPECT_EQ(got.best, expected.bestScore);
        EXPECT_EQ(got.improved, expected.best >= 0);
        if (expected.best < 0) {
            EXPECT_EQ(engine_->strategy, before) << "no better trial: nothing changes";
            EXPECT_TRUE(got.edits.empty());
            continue;
        }
        ++improved;
        // The committed strategy scores the best trial's score.
        EXPECT_EQ(engine_->QuickScore(engine_->strategy, Context()), expected.bestScore);
        // Taken from the strategy before the search, as RunStrategyQCalc does; the edits must come
        // in this same order.
        const auto settings = QCalcSettingsOf(search, before);
        ASSERT_EQ(got.edits.size(), settings.size());
        for (std::size_t k = 0; k < settings.size(); ++k) EXPECT_EQ(got.edits[k].first, settings[k].editId);
    }
    EXPECT_GE(improved, 8) << "the rounds must exercise commits, not only searches without a better trial";
}

TEST_F(QCalcRunTest, ASuccessCommitsTheBestValuesShowsThemAndMarksTheResultsStale) {
    // A stop of 1 tic loses on every trade; wider stops do better.
    engine_->strategy.System = test::kRsiSystem;
    engine_->strategy.UseStop = true;
    engine_->strategy.StopAmount = 1;
    // Mode -5 is the stop search; its boxes 1 and 2 hold the tics range, here 1 to 40.
    WriteQCalcBound(-5, 1, 1);
    WriteQCalcBound(-5, 2, 40);
    // Set to calculated first, so that the dirty state checked below can only come from the
    // commit.
    engine_->SetCalculated(true);
    const QCalcResult r = RunStrategyQCalc(*engine_, Context(), QCalcStrategySearch::kStop, nullptr, 3);
    ASSERT_TRUE(r.improved);
    EXPECT_GT(r.best, r.baseline);
    EXPECT_NE(engine_->strategy.StopAmount, 1.0);
    ASSERT_EQ(r.edits.size(), 1u);
    EXPECT_EQ(r.edits[0].first, 1122);
    EXPECT_EQ(r.edits[0].second, QCalcEditText("%.0f", engine_->strategy.StopAmount));
    EXPECT_TRUE(engine_->IsDirty());
    // One trial for each tic from 1 to 40: 40 - 1 + 1 = 40.
    EXPECT_EQ(r.trials, 40);
    EXPECT_EQ(r.progressTotal, 40);

    // Run again: the baseline is now the best, so nothing improves.
    engine_->SetCalculated(true);
    const AutopilotStrategy committed = engine_->strategy;
    // The best trial now ties with the baseline, and a tie does not count as better.
    const QCalcResult again = RunStrategyQCalc(*engine_, Context(), QCalcStrategySearch::kStop, nullptr, 3);
    EXPECT_FALSE(again.improved);
    EXPECT_EQ(engine_->strategy, committed);
    EXPECT_TRUE(engine_->IsCalculated()) << "no dirty marking without a better trial";
}

TEST_F(QCalcRunTest, ACancelAtAnyPointLeavesTheStrategyAndResultsAsTheyWere) {
    engine_->strategy.System = test::kRsiSystem;
    engine_->strategy.UseProfit = true;
    engine_->SetCalculated(true);
    const AutopilotStrategy before = engine_->strategy;
    for (int box = 1; box <= 6; ++box) WriteQCalcBound(-10, box, box % 2 == 1 ? 1 : 6);  // 216 trials
    std::mt19937 random(99);
    for (int round = 0; round < 12; ++round) {
        QCalcControl control;
        // Both ends are included: 0 cancels before the first trial, 216 only in the report that
        // follows the last one, which must still discard the result.
        const std::int64_t at = std::uniform_int_distribution<std::int64_t>(0, 216)(random);
        // The threaded search calls this on the calling thread at intervals, so done may jump past
        // at; hence >= and not ==.
        control.progress = [&](std::int64_t done, std::int64_t) {
            if (done >= at) control.cancel = true;
        };
        if (at == 0) control.cancel = true;
        const QCalcResult r = RunStrategyQCalc(*engine_, Context(), QCalcStrategySearch::kProfitExit, &control,
                                               round % 2 == 0 ? 1u : 4u);
        EXPECT_TRUE(r.cancelled) << "cancelled after " << at;
        EXPECT_FALSE(r.improved);
        EXPECT_EQ(engine_->strategy, before) << "cancelled after " << at;
        EXPECT_TRUE(engine_->IsCalculated());
    }
}

TEST_F(QCalcRunTest, WhatStopsASearchBeforeItsTrials) {
    engine_->strategy.System = test::kRsiSystem;
    engine_->strategy.TakeSides = kSidesTrend;
    engine_->strategy.TrendChartId = 42;
    engine_->strategy.TrendSystem = 8;
    engine_->strategy.TrendChartSymbol = L"CZ15";
    const AutopilotStrategy before = engine_->strategy;
    // The cases run in order and build on each other: each arrange starts from the book, trend
    // chart and stored ranges that the one before left.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QCalcStrategySearch search;
        const wchar_t* message;
    };
    test::TestChart trend = chart_;
    trend.id = 42;
    // Hiding system 8 takes away just the study that TrendSystem names, while the chart itself can
    // be found.
    trend.hiddenSystems = {8};
    const Case cases[] = {
        {"no trend chart", [] {}, QCalcStrategySearch::kGap,
         L"The selected chart for Trend, CZ15, no longer exists. Q-Calc needs the trend chart to score its trials."},
        {"the trend chart without its study", [&] { book_.charts = {&trend}; }, QCalcStrategySearch::kGap,
         L"The selected trend indicator CCI for Trend Chart CZ15, no longer exists. Q-Calc needs it to score its trials."},
        {"a refused range",
         [&] {
             trend.hiddenSystems.clear();
             // 5000 x 5000 = 25,000,000 trials, above the limit of 1,000,000, though either loop
             // alone is allowed.
             WriteQCalcBound(-1, 1, 1);
             WriteQCalcBound(-1, 2, 5000);
             WriteQCalcBound(-1, 3, 1);
             WriteQCalcBound(-1, 4, 5000);
         },
         QCalcStrategySearch::kCondBars,
         L"The ranges give more than 1,000,000 trials. Narrow the ranges and try again."},
    };
    for (const Case& c : cases) {
        c.arrange();
        engine_->SetCalculated(true);
        const QCalcResult r = RunStrategyQCalc(*engine_, Context(), c.search, nullptr, 2);
        EXPECT_FALSE(r.searched) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        EXPECT_EQ(engine_->strategy, before) << c.name << ": the trend is not switched off";
        EXPECT_TRUE(engine_->IsCalculated()) << c.name;
    }
    // With the trend chart and its study there, the search scores its trials through it.
    const QCalcResult r = RunStrategyQCalc(*engine_, Context(), QCalcStrategySearch::kGap, nullptr, 2);
    EXPECT_TRUE(r.searched);
    // The test writes no range for the gap search, so these 20 trials come from the bounds that
    // ReadQCalcBounds gives when nothing is stored.
    EXPECT_EQ(r.trials, 20);
}

TEST_F(QCalcRunTest, ASnapshotAnswersAsTheChartDid) {
    std::mt19937 random(5);
    chart_ = test::RandomChart(random);
    chart_.hiddenSystems = {8, 23};
    test::TestChart other = chart_;
    // The third argument has ten bars fewer at the front, and the checks below still expect the
    // snapshot to keep the chart's full bar list.
    other.bars.erase(other.bars.begin(), other.bars.begin() + 10);
    const AutopilotChartSnapshot s(chart_, kTrailPsar, other.bars);
    EXPECT_EQ(s.Bars().size(), chart_.bars.size());
    EXPECT_EQ(s.Signals().size(), chart_.signals.size());
    EXPECT_EQ(s.CurrentBar(), chart_.CurrentBar());
    for (std::int32_t system = 0; system < 30; ++system)
        for (bool trend : {false, true})
            EXPECT_EQ(s.ShowsSystemStudy(system, trend), chart_.ShowsSystemStudy(system, trend)) << system;
    // The first bar, two inside and bar 299, so the random chart must have at least 300 bars.
    for (int bar : {0, 17, 150, 299}) {
        EXPECT_EQ(s.HerdTideState(bar), chart_.HerdTideState(bar)) << bar;
        EXPECT_EQ(s.TrailingValue(kTrailPsar, bar), chart_.TrailingValue(kTrailPsar, bar)) << bar;
        EXPECT_TRUE(std::isnan(s.TrailingValue(kTrailAtrStop, bar))) << "only the kept kind";
        EXPECT_EQ(s.FindBarByDate(chart_.bars[static_cast<std::size_t>(bar)].GetDate()), bar);
        const double close = chart_.bars[static_cast<std::size_t>(bar)].GetClose();
        EXPECT_EQ(s.FormatPrice(close), chart_.FormatPrice(close));
    }
    // A day with no bar gives -1, not a neighbouring bar.
    EXPECT_EQ(s.FindBarByDate(orva::marketdata::VDate::FromYmd(1990, 1, 1)), -1);
    // Quick runs score alike on the chart and on its snapshot.
    for (int k = 0; k < 40; ++k) {
        engine_->strategy = test::RandomStrategy(random);
        // The snapshot holds trailing values of this one kind and gives NaN for kTrailAtrStop, so
        // the strategy has to use the kind that was kept.
        engine_->strategy.TrailingStop = kTrailPsar;
        AutopilotRunContext snap;
        snap.chart = &s;
        ASSERT_EQ(engine_->QuickScore(engine_->strategy, Context()), engine_->QuickScore(engine_->strategy, snap)) << k;
        // RunStrategyQCalc takes its baseline from Run and its trial scores from QuickScore, so a
        // comparison of the two means something only while they agree.
        ASSERT_EQ(engine_->QuickScore(engine_->strategy, Context()), engine_->Run(true, Context())) << k;
    }
}

}  // namespace
}  // namespace orva::autopilot
