// Chart playback on a book of real charts (generated bars): the commands'
// steps, plays and jumps, the timer's steps and where they stop, the enabled
// and checked rules, and the play-to-end mode cycle.
#include "app/Playback.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/AppTesting.h"
#include "document/COrvaDoc.h"
#include "document/DocTesting.h"
#include "document/OrvaBookChart.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "testsupport/FakePrompter.h"

namespace orva::app {
namespace {

using orva::document::CommandState;
namespace cmd = playback_cmd;
namespace st = playback_state;

// Bars 0 to 299: room for a twenty-bar step from the middle, and an end that a step from 290 runs
// into.
constexpr int kBars = 300;

// Stands in for the frame. It never fires by itself: a test plays a firing by calling OnTimer, and
// reads here what playback asked of its host.
class FakeTimer : public PlaybackHost {
public:
    void Start(int ms) override {
        running = true;
        interval = ms;
        ++starts;
    }
    void Stop() override { running = false; }
    void RefreshAutopilot() override { ++autopilotRefreshes; }
    bool running = false;
    // Keeps the milliseconds of the last Start; Stop does not clear it.
    int interval = 0;
    int starts = 0;
    int autopilotRefreshes = 0;
};

// Each test gets a fresh fixture. The order of the members matters: doc_ is built from factory_
// and playback_ keeps a reference to timer_, so both must be declared first. registry_ leads, so
// it is there before the book is built and goes after it.
class PlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failure here makes gtest skip the test body, so no test goes on to use a null chart_.
        ASSERT_TRUE(doc_.AddChart({1, "Z14"}));
        chart_ = doc_.GetCurrentChart();
    }
    orva::platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
    test::GeneratedBarsFactory factory_{kBars};
    orva::document::COrvaDoc doc_{factory_};
    orva::document::BookChart* chart_ = nullptr;
    FakeTimer timer_;
    Playback playback_{timer_};
};

// Run passes the step on unshortened, so the two cases near the ends rely on the document to hold
// the bar inside the chart: 10 - 20 ends at 0 and 290 + 20 at 299.
TEST_F(PlaybackTest, StepsAndJumpsMoveTheCurrentBarAndEndStopped) {
    struct Case {
        const char* name;
        int from, command, to;
    };
    const Case cases[] = {
        {"Step 1", 100, cmd::kStep1, 101},
        {"Step 28 moves 20 bars", 100, cmd::kStep20, 120},
        {"Reverse Step 1", 100, cmd::kBack1, 99},
        {"Reverse Step 28 moves 20 bars", 100, cmd::kBack20, 80},
        {"Reverse Step 28 near the start stops at bar 0", 10, cmd::kBack20, 0},
        {"Step 28 near the end stops at the last bar", 290, cmd::kStep20, kBars - 1},
        {"Beginning", 150, cmd::kBeginning, 0},
        {"End", 150, cmd::kEnd, kBars - 1},
    };
    for (const Case& c : cases) {
        chart_->SetCurrentBar(c.from);
        // Set by hand, with no play started, so that finding it false afterwards proves that Run
        // called Stop on the host.
        timer_.running = true;
        // Made anew for each case, so that a notice from an earlier command cannot satisfy this
        // one's check.
        orva::document::test::RecordingView view(doc_);
        ASSERT_TRUE(playback_.Run(c.command, &doc_)) << c.name;
        EXPECT_EQ(chart_->GetCurrentBar(), c.to) << c.name << ": from " << c.from;
        EXPECT_EQ(doc_.GetPlaybackMotion(), st::kStopped) << c.name;
        EXPECT_EQ(playback_.Update(cmd::kStop, &doc_), (CommandState{true, true})) << c.name << ": Stop checked";
        EXPECT_GE(view.Count(orva::document::hint::kChartDisplay), 1) << c.name << ": the views hear of it";
        const bool jump = c.command == cmd::kBeginning || c.command == cmd::kEnd;
        if (!jump) EXPECT_FALSE(timer_.running) << c.name << ": a step stops the playback timer";
    }
}

// Expected intervals are 1000 divided by the speed in whole numbers: 1000 / 2 = 500 and 1000 / 7 =
// 142.
TEST_F(PlaybackTest, PlaysAtTheStoredSpeeds) {
    chart_->SetCurrentBar(100);
    ASSERT_TRUE(playback_.Run(cmd::kPlay, &doc_));
    EXPECT_EQ(timer_.interval, 500) << "factory play speed 2 steps a second";
    EXPECT_EQ(playback_.Update(cmd::kPlay, &doc_), (CommandState{true, true}));
    // Pressed while the first play still runs: the new play replaces its interval and its pressed
    // button, which the checks on both buttons below show.
    playback_.Run(cmd::kFastForward, &doc_);
    EXPECT_EQ(timer_.interval, 142) << "factory fast speed 7 steps a second";
    EXPECT_EQ(playback_.Update(cmd::kFastForward, &doc_), (CommandState{true, true}));
    EXPECT_EQ(playback_.Update(cmd::kPlay, &doc_), (CommandState{true, false}));
    EXPECT_EQ(playback_.PlayStep(), 1);
    // Rewind shares the fast speed setting with fast forward; only the sign of the step tells them
    // apart.
    playback_.Run(cmd::kRewind, &doc_);
    EXPECT_EQ(playback_.PlayStep(), -1);
    EXPECT_EQ(doc_.GetPlaybackMotion(), st::kFastReverse);

    const std::int32_t zero = 0;
    // Run reads the speed at each start, so a changed setting counts from the next play on.
    settings::SetProgVal(settings::setting::VCR_SPEED_PLAY, &zero, sizeof zero);
    playback_.Run(cmd::kPlay, &doc_);
    EXPECT_EQ(timer_.interval, 1000) << "a speed of 0 plays one step a second";
    const std::int32_t negative = -4;
    settings::SetProgVal(settings::setting::VCR_SPEED_PLAY, &negative, sizeof negative);
    playback_.Run(cmd::kPlay, &doc_);
    EXPECT_EQ(timer_.interval, 1000) << "a negative stored speed plays one step a second too";
    // Only a timer firing moves the bar, and none was played in this test.
    EXPECT_EQ(chart_->GetCurrentBar(), 100) << "starting a play does not move the bar";
}

// The last two entries of each list are equal on purpose: one firing reaches the end bar, and the
// next finds the bar there, moves nothing and stops. Forward from 297 the bars are 298, 299, 299.
TEST_F(PlaybackTest, TimerStepsUntilThePlayRunsPastTheEnd) {
    struct Case {
        const char* name;
        int command, from;
        std::vector<int> barsAfterEachFiring;  ///< then the playback stops
    };
    const Case cases[] = {
        {"forward to the last bar", cmd::kPlay, kBars - 3, {kBars - 2, kBars - 1, kBars - 1}},
        {"backward to the first bar", cmd::kPlayBackward, 2, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        chart_->SetCurrentBar(c.from);
        playback_.Run(c.command, &doc_);
        for (std::size_t i = 0; i < c.barsAfterEachFiring.size(); ++i) {
            // Checked before every firing, so it also proves that arriving at the end bar leaves
            // the timer on.
            ASSERT_TRUE(timer_.running) << c.name << ": firing " << i;
            playback_.OnTimer(&doc_);
            EXPECT_EQ(chart_->GetCurrentBar(), c.barsAfterEachFiring[i]) << c.name << ": firing " << i;
        }
        EXPECT_FALSE(timer_.running) << c.name << ": the timer stops past the end";
        EXPECT_FALSE(playback_.Running()) << c.name;
        EXPECT_EQ(doc_.GetPlaybackMotion(), st::kStopped) << c.name;
    }
}

// While the download flag is set OnTimer returns without stepping or stopping, so the play resumes
// by itself: the firing after the flag is cleared moves from 50 to 51.
TEST_F(PlaybackTest, TimerSkipsItsStepWhileTheBookIsDownloading) {
    chart_->SetCurrentBar(50);
    playback_.Run(cmd::kPlay, &doc_);
    doc_.SetDownloading(true);
    playback_.OnTimer(&doc_);
    EXPECT_EQ(chart_->GetCurrentBar(), 50);
    EXPECT_TRUE(timer_.running) << "the timer keeps running";
    doc_.SetDownloading(false);
    playback_.OnTimer(&doc_);
    EXPECT_EQ(chart_->GetCurrentBar(), 51) << "and steps again afterwards";
}

TEST_F(PlaybackTest, EnabledByWhereTheCurrentBarStands) {
    // Grouped by the end that disables them: the first list goes dead at the last bar, the second
    // at bar 0. Both lists must agree with the forward column of the command table.
    const int forward[] = {cmd::kFastForward, cmd::kStep1, cmd::kStep20, cmd::kPlay, cmd::kEnd};
    const int backward[] = {cmd::kBeginning, cmd::kRewind, cmd::kPlayBackward, cmd::kBack1, cmd::kBack20};
    struct Case {
        const char* name;
        int bar;
        bool forwardEnabled, backwardEnabled;
    };
    const Case cases[] = {
        {"at the last bar", kBars - 1, false, true},
        {"at bar 0", 0, true, false},
        {"in between", 120, true, true},
    };
    for (const Case& c : cases) {
        chart_->SetCurrentBar(c.bar);
        for (int id : forward) EXPECT_EQ(playback_.Update(id, &doc_).enabled, c.forwardEnabled) << c.name << " " << id;
        for (int id : backward)
            EXPECT_EQ(playback_.Update(id, &doc_).enabled, c.backwardEnabled) << c.name << " " << id;
        // Stop needs only a chart, so where the bar stands makes no difference.
        EXPECT_TRUE(playback_.Update(cmd::kStop, &doc_).enabled) << c.name;
    }
    // Walks the whole table, so a command added later is covered too. Play-to-end is included:
    // Update gives it the default state without a book, although Run accepts it.
    for (const PlaybackCommand& c : PlaybackCommands())
        EXPECT_EQ(playback_.Update(c.id, nullptr), CommandState{}) << "without a book: " << c.id;
}

TEST_F(PlaybackTest, PlayToEndButtonCyclesItsModes) {
    // Before any press the mode reads as 2, the point from which the cycle below starts.
    EXPECT_EQ(Playback::PlayToEndTip(Playback::PlayToEndMode()), "Play to end: All charts");
    // The mode after each press: 2 goes to 1, then 0, then 3, and the fourth press is back at 2.
    // The tips stand in the same order.
    const int expected[] = {1, 0, 3, 2};
    const char* tips[] = {"Play to end: New charts", "Play to end: Never", "Lock charts to date",
                          "Play to end: All charts"};
    for (int i = 0; i < 4; ++i) {
        playback_.Run(cmd::kPlayToEnd, &doc_);
        EXPECT_EQ(Playback::PlayToEndMode(), expected[i]) << "press " << i + 1;
        EXPECT_EQ(Playback::PlayToEndTip(Playback::PlayToEndMode()), tips[i]) << "press " << i + 1;
    }
    // The setting is read and written as four bytes, hence the fixed-width type.
    const std::int32_t odd = 9;
    settings::SetProgVal(settings::setting::PLAY_END_TWO, &odd, sizeof odd);
    playback_.Run(cmd::kPlayToEnd, &doc_);
    EXPECT_EQ(Playback::PlayToEndMode(), 2) << "an unknown mode goes back to 2";
    EXPECT_EQ(Playback::PlayToEndTip(9), "");
}

// The Autopilot pane shows the new current bar after every step, jump and
// timer step; starting or stopping a play moves no bar and refreshes nothing.
TEST_F(PlaybackTest, StepsJumpsAndTimerStepsRefreshTheAutopilotPane) {
    struct Case {
        const char* name;
        int command;  ///< 0: one firing of the timer while playing
        int refreshes;
    };
    const Case cases[] = {
        {"Step 1", cmd::kStep1, 1},       {"Step 28", cmd::kStep20, 1},     {"Reverse Step 1", cmd::kBack1, 1},
        {"Reverse Step 28", cmd::kBack20, 1}, {"Beginning", cmd::kBeginning, 1}, {"End", cmd::kEnd, 1},
        {"Play", cmd::kPlay, 0},          {"Stop", cmd::kStop, 0},          {"a timer step", 0, 1},
    };
    for (const Case& c : cases) {
        // Far enough from both ends that each step and jump really moves the bar and the timer
        // step does not end the play.
        chart_->SetCurrentBar(150);
        // Sets the step to 1 and the timer going, so that the firing below has a play to continue.
        if (c.command == 0) playback_.Run(cmd::kPlay, &doc_);
        // Cleared after the play is started, so that only the command or firing under test is
        // counted.
        timer_.autopilotRefreshes = 0;
        if (c.command == 0)
            playback_.OnTimer(&doc_);
        else
            playback_.Run(c.command, &doc_);
        EXPECT_EQ(timer_.autopilotRefreshes, c.refreshes) << c.name;
    }
}

TEST_F(PlaybackTest, JumpMarksTheAutopilotForRecalculation) {
    // The autopilot is a member of the concrete chart object, so the test needs that type and not
    // just the book's chart.
    auto* chart = orva::document::ChartObjectOf(chart_);
    ASSERT_NE(chart, nullptr);
    chart->SetCurrentBar(10);
    chart->autopilot.SetCalculated(true);
    // Makes sure the chart starts out calculated; otherwise the check after the jump would pass
    // without the jump doing anything.
    ASSERT_FALSE(chart->autopilot.IsDirty());
    playback_.Run(cmd::kEnd, &doc_);
    EXPECT_TRUE(chart->autopilot.IsDirty());
    EXPECT_EQ(chart->GetCurrentBar(), kBars - 1);
}

}  // namespace
}  // namespace orva::app
