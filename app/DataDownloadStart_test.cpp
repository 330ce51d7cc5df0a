// The start of a data download: refused while another instance of the
// program runs (two real processes holding autosave slots in one folder),
// an accepted update first, and around the download dialog the book marked
// as downloading with its charts' data let go and given back.
#include "app/DataDownloadStart.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "app/AppTesting.h"
#include "app/AutosaveSlots.h"
#include "document/COrvaDoc.h"
#include "document/DocTesting.h"
#include "document/FakeBookChart.h"
#include "platform/Registry.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/NullPlaybackHost.h"
#include "testsupport/TempDir.h"

namespace orva::app {
namespace {

// Stands in for the playback's timer and records only whether it was last started or stopped, so
// no real ticks occur.
class NoTimer : public orva::test::NullPlaybackHost {
public:
    void Start(int) override { running = true; }
    void Stop() override { running = false; }
    bool running = false;
};

// A host whose answers each test sets beforehand. With nothing set it reports no other instance,
// no update and a dialog that closes at once; the counters show which steps were reached.
class ScriptedHost : public DownloadHost {
public:
    bool AnotherInstanceRunning() override { return another ? another() : false; }
    void BringOtherInstanceForward() override { ++broughtForward; }
    int CheckForUpdates() override { return updates; }
    void RunDownloadDialog() override {
        ++dialogs;
        if (during) during();
    }
    std::function<bool()> another;
    int updates = 0;
    int dialogs = 0;
    int broughtForward = 0;
    std::function<void()> during;
};

// The order of the members matters: the document is built on the factory and the playback on the
// timer, so each must be declared after what it refers to and is destroyed before it.
class DataDownloadTest : public ::testing::Test {
protected:
    orva::platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
    orva::document::test::FakeChartFactory factory_;
    orva::document::COrvaDoc doc_{factory_};
    NoTimer timer_;
    Playback playback_{timer_};
    ScriptedHost host_;
};

TEST_F(DataDownloadTest, ChartsLetGoOfTheirDataAroundTheDialogAndComeBack) {
    ASSERT_TRUE(doc_.AddChart({1, "A"}));
    ASSERT_TRUE(doc_.AddChart({1, "B"}));
    orva::document::BookChart* current = doc_.GetCurrentChart();
    playback_.Run(playback_cmd::kPlay, &doc_);
    ASSERT_TRUE(timer_.running);
    // The first two start false and fail if the callback never runs. The third starts true because
    // it is combined with "and" over the charts; the dialog count shows that the callback had its
    // chance.
    bool downloading = false, noCurrent = false, released = true;
    host_.during = [&] {
        downloading = doc_.IsDownloading();
        noCurrent = doc_.GetCurrentChart() == nullptr;
        // The cast relies on the fixture's factory making the charts.
        for (orva::document::BookChart* c : doc_.Charts())
            released = released && static_cast<orva::document::test::FakeBookChart*>(c)->released_;
    };
    orva::document::test::RecordingView view(doc_);
    EXPECT_EQ(StartDataDownload(&doc_, playback_, host_), DownloadStart::Ran);
    EXPECT_FALSE(timer_.running) << "the playback stops first";
    EXPECT_EQ(host_.dialogs, 1);
    EXPECT_TRUE(downloading) << "marked as downloading during the dialog";
    EXPECT_TRUE(noCurrent) << "no chart current during the dialog";
    EXPECT_TRUE(released) << "every chart let go of its data";
    EXPECT_FALSE(doc_.IsDownloading());
    EXPECT_EQ(doc_.GetCurrentChart(), current) << "the chart current before is current again";
    for (orva::document::BookChart* c : doc_.Charts())
        EXPECT_FALSE(static_cast<orva::document::test::FakeBookChart*>(c)->released_) << "data back";
    EXPECT_EQ(view.Count(orva::document::hint::kDataReloaded), 1) << "the views repaint";
    EXPECT_EQ(prompter_.Count(), 0u);
}

TEST_F(DataDownloadTest, ABookWithoutACurrentChartComesBackWithout) {
    ASSERT_TRUE(doc_.AddChart({1, "A"}));
    doc_.SetCurrentChart(nullptr);
    EXPECT_EQ(StartDataDownload(&doc_, playback_, host_), DownloadStart::Ran);
    EXPECT_EQ(doc_.GetCurrentChart(), nullptr);
}

TEST_F(DataDownloadTest, AnAcceptedUpdateGoesFirstAndNoBookNoDownload) {
    ASSERT_TRUE(doc_.AddChart({1, "A"}));
    // Gives 33, so the accepted bit must be found among other bits.
    host_.updates = kUpdateAcceptedBit | 1;
    EXPECT_EQ(StartDataDownload(&doc_, playback_, host_), DownloadStart::UpdateFirst);
    EXPECT_EQ(host_.dialogs, 0);
    // Without the accepted bit the sequence goes on to the missing book.
    host_.updates = 1;
    EXPECT_EQ(StartDataDownload(nullptr, playback_, host_), DownloadStart::NoBook);
    EXPECT_EQ(host_.dialogs, 0);
}

TEST_F(DataDownloadTest, RefusedWhileAnotherInstanceRuns) {
    orva::test::TempDir dir;
    AutosaveScan mine = ClaimAutosaveSlot(dir.Path());
    ASSERT_GT(mine.own.Slot(), 0);
    // Asks the folder anew at each call, so the answer follows the second process as it comes and
    // goes. This test's own slot is passed along so that it does not count as another instance.
    host_.another = [&] { return IsAnotherInstanceRunning(dir.Path(), {mine.own.Slot()}); };
    ASSERT_TRUE(doc_.AddChart({1, "A"}));

    EXPECT_EQ(StartDataDownload(&doc_, playback_, host_), DownloadStart::Ran) << "alone: the download runs";
    EXPECT_EQ(host_.broughtForward, 0) << "alone: no other instance to bring forward";

    // A second instance: another process that claims a slot in the same
    // folder and holds it until told to end.
    int hold[2], ready[2];
    // The first pipe keeps the child alive until the parent closes its end; the second tells the
    // parent that the slot is claimed.
    ASSERT_EQ(::pipe(hold), 0);
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    // The child must close its copy of the write end of hold. Otherwise its read would never see
    // end of file and the parent would wait forever.
    if (pid == 0) {
        ::close(hold[1]);
        ::close(ready[0]);
        AutosaveScan other = ClaimAutosaveSlot(dir.Path());
        const char slot = static_cast<char>(other.own.Slot());
        // Leaves through _exit so that the child runs no destructors or test framework code
        // belonging to the parent.
        if (::write(ready[1], &slot, 1) != 1) ::_exit(2);
        char c;
        // Blocks until the parent closes hold[1]; read then returns 0 and the loop ends.
        while (::read(hold[0], &c, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(hold[0]);
    ::close(ready[1]);
    char otherSlot = 0;
    // Waits for the child's byte, so the refusal below is not tested before the slot is taken.
    ASSERT_EQ(::read(ready[0], &otherSlot, 1), 1);
    EXPECT_GT(otherSlot, 0);
    EXPECT_NE(otherSlot, mine.own.Slot());

    EXPECT_EQ(StartDataDownload(&doc_, playback_, host_), DownloadStart::Refused);
    // The one dialog counted is from the run made while alone.
    EXPECT_EQ(host_.dialogs, 1) << "no second dialog";
    EXPECT_FALSE(doc_.IsDownloading());
    ASSERT_EQ(prompter_.Count(), 1u);
    EXPECT_EQ(prompter_.Asked()[0].caption, L"Data Download");
    EXPECT_NE(prompter_.Asked()[0].text.find(L"Only one copy of the software can be open during a data download."),
              std::wstring::npos);
    EXPECT_EQ(host_.broughtForward, 1) << "the other instance is brought forward after the message";

    ::close(hold[1]);
    int status = 0;
    // Only once the child has been reaped is it certain to have ended, so the last run does not
    // race with its exit.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(StartDataDownload(&doc_, playback_, host_), DownloadStart::Ran) << "the other instance has ended";
    EXPECT_EQ(host_.dialogs, 2);
}

}  // namespace
}  // namespace orva::app
