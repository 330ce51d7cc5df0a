// The book document's work with the frame: chart switching, tool placement
// state, the strike box and the options tab, saving with a file dialog, the
// commodity check, the hedging switch and the how-to window.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "document/COrvaDoc.h"
#include "document/DocTesting.h"
#include "document/FakeBookChart.h"
#include "document/OrvaDocTemplate.h"
#include "marketdata/TextSymbolForTests.h"
#include "marketdata/VSymbolDatabase.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/NullTool.h"
#include "testsupport/TempDir.h"

namespace orva::document {
namespace {

namespace fs = std::filesystem;
namespace setting = orva::settings::setting;
namespace plat = orva::platform;
using test::FakeBookChart;
using test::FakeChartFactory;
using test::RecordingView;
using test::ScriptedFrame;

// Header() and kEnd enclose the chart blocks of a book text. With nothing between them they still
// form a book that ReadBookText accepts, one without charts.
std::string Header() { return "<QVN_PRO5_FILE>\r\n<FILE_CHECKSUM>22</FILE_CHECKSUM>\r\n"; }
const std::string kEnd = "</QVN_PRO5_FILE>";

// Gives a readable placeholder when no chart is current, so a failed comparison prints text
// instead of dereferencing null.
std::string CurrentCode(const COrvaDoc& doc) {
    return doc.GetCurrentChart() ? doc.GetCurrentChart()->GetContractKey().GetContractCode() : "<none>";
}

// The cast is unchecked and holds only for charts made by the fake factory or inserted by these
// tests; a null pointer stays null.
FakeBookChart* Fake(BookChart* chart) { return static_cast<FakeBookChart*>(chart); }

// Holds a document over fake charts and a scripted frame that is not attached at first. Tests that
// attach frame_ detach it again before they end: it is declared after doc_ and so destroyed before
// it, and the document would otherwise keep a pointer to a dead frame.
class FrameTest : public ::testing::Test {
protected:
    // The size handed over is that of the argument, so the choice between SetInt and SetByte
    // decides whether four bytes or one are stored.
    void SetInt(int id, std::int32_t v) { orva::settings::SetProgVal(id, &v, sizeof v); }
    void SetByte(int id, std::uint8_t v) { orva::settings::SetProgVal(id, &v, sizeof v); }
    /// Inserts a chart of that type and contract; it becomes current.
    FakeBookChart* Insert(int symbol, const std::string& code, int type = 1) {
        // Insert(1, "A") yields a block with type 1 and the contract text "1 A".
        auto chart = std::make_unique<FakeBookChart>("<CHART>\r\n<TYPE>" + std::to_string(type) +
                                                         "</TYPE>\r\n<CONTRACT>" + std::to_string(symbol) + " " +
                                                         code + "</CONTRACT>\r\n",
                                                     22);
        // Ownership moves to the document; the returned pointer is good only while the document
        // keeps the chart.
        return Fake(doc_.InsertChart(std::move(chart)));
    }

    plat::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
    FakeChartFactory factory_;
    COrvaDoc doc_{factory_};
    ScriptedFrame frame_;
};

// --- Making a chart current ---------------------------------------------------------------

/// A tool that tells when it is deleted.
class CountedTool : public orva::test::NullTool {
public:
    // The counter belongs to the test and must outlive the tool, which writes to it from its
    // destructor.
    explicit CountedTool(int& deleted) : deleted_(deleted) {}
    ~CountedTool() override { ++deleted_; }

private:
    int& deleted_;
};

// B was inserted last and is therefore current, so choosing it again is no change, while choosing
// A is one.
TEST_F(FrameTest, AnotherCurrentChartDropsThePendingToolAndDeselectsTools) {
    FakeBookChart* a = Insert(1, "A");
    FakeBookChart* b = Insert(1, "B");
    int deleted = 0;
    doc_.SetPendingTool(std::make_unique<CountedTool>(deleted));
    doc_.SetCurrentChart(b);  // already current: the tool stays
    EXPECT_EQ(deleted, 0);
    EXPECT_NE(doc_.GetPendingTool(), nullptr);
    EXPECT_EQ(a->deselected_ + b->deselected_, 0);

    doc_.SetCurrentChart(a);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(doc_.GetPendingTool(), nullptr);
    EXPECT_EQ(a->deselected_, 1);
    // Both the chart being left and the one being entered lose their tool selection, once each.
    EXPECT_EQ(b->deselected_, 1);

    // A second tool is set so that UnloadAll has one to drop; the shared counter then goes from 1
    // to 2.
    doc_.SetPendingTool(std::make_unique<CountedTool>(deleted));
    doc_.SetActiveToolKind(7);
    doc_.UnloadAll(false);
    EXPECT_EQ(deleted, 2) << "emptying the book drops the pending tool";
    EXPECT_EQ(doc_.GetActiveToolKind(), 0);
}

// Making a chart current first hides what its type cannot show, then moves a selection that is no
// longer shown. In the first case a spread keeps only 22 of {0, 22, 23, 29}; the selected 29 is
// gone, nothing is shown after it, and the search wraps round to 22.
TEST_F(FrameTest, ACurrentChartKeepsOnlyStudiesItCanShowSelected) {
    struct Case {
        const char* name;
        int type;
        std::vector<int> shown;
        int selected;
        int expectedSelected;
        std::vector<int> expectedShown;
    };
    const Case cases[] = {
        {"spread drops VOI, AD and SEAS", 5, {0, 22, 23, 29}, 29, 22, {22}},
        {"spread drops a selected Historical Averages", 5, {3, 22}, 68, 3, {3, 22}},
        {"spread with nothing left shows none", 5, {0, 23}, 0, -1, {}},
        {"daily chart keeps them", 1, {0, 23, 29}, 23, 23, {0, 23, 29}},
        {"hidden selection moves on, wrapping", 1, {4, 9}, 12, 4, {4, 9}},
        {"no selection takes the first shown", 2, {9}, -1, 9, {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc_.UnloadAll(false);
        Insert(1, "OTHER");
        auto chart = std::make_unique<FakeBookChart>(
            "<CHART>\r\n<TYPE>" + std::to_string(c.type) + "</TYPE>\r\n<CONTRACT>2 X</CONTRACT>\r\n", 22);
        for (int s : c.shown) chart->SetStudyShown(s, true);
        chart->SetOverlayShown(136, true);
        // Written straight to the field so that the case can start with a selection that is not
        // among the shown studies, such as 12 beside {4, 9}.
        chart->selected_ = c.selected;
        FakeBookChart* raw = chart.get();
        doc_.InsertChart(std::move(chart));
        // Inserting has already made the chart current, and selecting the current chart again does
        // nothing. Passing through null makes the next call a real change.
        doc_.SetCurrentChart(nullptr);
        doc_.SetCurrentChart(raw);
        EXPECT_EQ(raw->GetSelectedStudy(), c.expectedSelected);
        std::vector<int> shown;
        for (int s = 0; s < 40; ++s)
            if (raw->IsStudyShown(s)) shown.push_back(s);
        EXPECT_EQ(shown, c.expectedShown);
        // The overlay follows the same rule as the studies: a spread, type 5, loses it and the
        // other types keep it.
        EXPECT_EQ(raw->IsOverlayShown(136), c.type != 5);
    }
}

TEST_F(FrameTest, FindChartByLinkedObjectFindsTheInstanceAndRewindsTheCursor) {
    Insert(1, "A")->instanceId_ = 11;
    Insert(1, "B")->instanceId_ = 12;
    Insert(1, "C")->instanceId_ = 13;
    // Moves the cursor on to the third chart, so that a lookup which left it alone would show up
    // at the end.
    doc_.GetFirstChart();
    doc_.GetNextChart();
    doc_.GetNextChart();
    ASSERT_NE(doc_.FindChartByLinkedObject(12), nullptr);
    EXPECT_EQ(doc_.FindChartByLinkedObject(12)->GetContractKey().GetContractCode(), "B");
    EXPECT_EQ(doc_.FindChartByLinkedObject(99), nullptr);
    // The last lookup was the one that found nothing, so a failed search rewinds the cursor as
    // well.
    EXPECT_EQ(doc_.GetNextChart()->GetContractKey().GetContractCode(), "B") << "cursor on the first chart";
}

TEST_F(FrameTest, EditedFlagGoesToTheCurrentChart) {
    doc_.SetCurrentChartEdited(1);  // no chart: nothing
    FakeBookChart* a = Insert(1, "A");
    doc_.SetCurrentChartEdited(1);
    EXPECT_EQ(a->edited_, 1);
    doc_.SetCurrentChartEdited(0);
    EXPECT_EQ(a->edited_, 0);
}

TEST_F(FrameTest, SteppingTheBarResetsTheAutopilotAndTheVolumeProfile) {
    doc_.StepCurrentBar(1);  // no chart: nothing
    FakeBookChart* a = Insert(1, "A");
    doc_.StepCurrentBar(-2);
    doc_.StepCurrentBar(50);
    // Two steps leave two marks and two invalidations; the step made before there was a chart left
    // none.
    EXPECT_EQ(a->autopilotDirty_, 2);
    EXPECT_EQ(a->invalidated_, (std::vector<int>{38, 38}));
}

// --- Daily and long-term charts ---------------------------------------------------------------

TEST_F(FrameTest, ShowChartTypeOpensTheLongTermCodeAndRemembersTheDailyContract) {
    // The code is "$", then the month letter if the setting is 1, then "L" and D, W or M for types
    // 2, 3 and 4. The letter comes from the daily contract: 2012Z with the weekly setting on gives
    // "$ZLW".
    struct Case {
        const char* name;
        int type;
        int fromSetting;
        std::int32_t from;
        const char* code;
    };
    const Case cases[] = {
        {"long-term daily with the month", 2, setting::DAILY_FROM, 1, "$ZLD"},
        {"long-term daily without it", 2, setting::DAILY_FROM, 0, "$LD"},
        {"weekly with the month", 3, setting::WEEKLY_FROM, 1, "$ZLW"},
        {"monthly without it", 4, setting::MONTHLY_FROM, 0, "$LM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetInt(c.fromSetting, c.from);
        // A new document for each case keeps the chart count below meaningful.
        COrvaDoc doc(factory_);
        doc.AddChart({7, "2012Z"});
        doc.ShowChartType(c.type);
        EXPECT_EQ(doc.GetCurrentChart()->GetContractKey(), (orva::marketdata::ContractKey{7, c.code}));
        EXPECT_EQ(doc.GetCurrentChart()->GetChartType(), c.type);
        EXPECT_EQ(doc.GetLastDailyContract(), (orva::marketdata::ContractKey{7, "2012Z"}));
        // Back to the daily chart of the remembered contract.
        doc.ShowChartType(1);
        EXPECT_EQ(doc.GetCurrentChart()->GetContractKey(), (orva::marketdata::ContractKey{7, "2012Z"}));
        // One daily and one long-term chart: going back reuses the daily chart instead of adding a
        // third.
        EXPECT_EQ(doc.GetChartCount(), 2);
    }
}

TEST_F(FrameTest, ShowChartTypeWithoutADailyContractBuildsNoMonthLetter) {
    // The setting asks for the month letter, but no daily contract has been current in this
    // document, so the code stays "$LW".
    SetInt(setting::WEEKLY_FROM, 1);
    doc_.AddChart({7, "$LD"});
    ASSERT_EQ(doc_.GetCurrentChart()->GetChartType(), 2);
    RecordingView views(doc_);
    doc_.ShowChartType(2);  // already that type
    EXPECT_TRUE(views.hints.empty());
    doc_.ShowChartType(3);
    EXPECT_EQ(CurrentCode(doc_), "$LW");
    EXPECT_EQ(doc_.GetLastDailyContract(), orva::marketdata::ContractKey());
    doc_.ShowChartType(0);  // not a chart type: nothing opens
    doc_.ShowChartType(9);
    EXPECT_EQ(CurrentCode(doc_), "$LW");
    doc_.SetCurrentChart(nullptr);
    doc_.ShowChartType(1);  // no current chart: nothing
    // Only "$LD" and "$LW" exist; the types 0 and 9 and the call without a current chart added
    // nothing.
    EXPECT_EQ(doc_.GetChartCount(), 2);
}

TEST_F(FrameTest, ALongTermChartNotYetPaintedIsAnnouncedAgain) {
    for (bool notPainted : {false, true}) {
        SCOPED_TRACE(notPainted ? "not yet painted" : "painted");
        // Set before the charts are made, because it applies to charts the factory creates from
        // then on.
        factory_.newChartsNotPainted = notPainted;
        COrvaDoc doc(factory_);
        doc.AddChart({7, "2012Z"});
        // Attached after the daily chart was added, so only the hints of the long-term chart are
        // counted: one for inserting it, and a second if it has not been painted.
        RecordingView views(doc);
        doc.ShowChartType(4);
        EXPECT_EQ(views.Count(hint::kChartInserted), notPainted ? 2 : 1);
    }
}

// --- Settings the document keeps for the chart window --------------------------------------

TEST_F(FrameTest, ChartTitleFontIsStoredAsBoldArialWhenMissing) {
    orva::platform::LogFont stored;
    // A result of 0 means nothing is stored yet. GetChartFont then both returns the default and
    // stores it, which the second read below confirms.
    ASSERT_EQ(orva::settings::GetProgValLogFont(setting::FONT_CHTTITLE, stored), 0);
    const orva::platform::LogFont title = COrvaDoc::GetChartFont(setting::FONT_CHTTITLE);
    EXPECT_EQ(title.FaceName(), L"Arial");
    EXPECT_EQ(title.height, 100);
    EXPECT_EQ(title.weight, 700);
    EXPECT_EQ(title.charSet, 1);
    EXPECT_EQ(title.italic + title.underline + title.strikeOut + title.quality + title.pitchAndFamily, 0);
    ASSERT_GT(orva::settings::GetProgValLogFont(setting::FONT_CHTTITLE, stored), 0);
    EXPECT_EQ(stored, title);

    orva::platform::LogFont mine = title;
    mine.SetFaceName(L"Courier New");
    mine.height = 140;
    orva::settings::SetProgValLogFont(setting::FONT_CHTTITLE, mine);
    // Once a title font is stored it is returned unchanged and the default no longer plays a part.
    EXPECT_EQ(COrvaDoc::GetChartFont(setting::FONT_CHTTITLE), mine);

    // Any other id: the scroll font's factory default, whatever is stored.
    orva::platform::LogFont scrollDefault;
    orva::settings::GetProgDefaultLogFont(setting::FONT_CHTSCROLL, scrollDefault);
    // A different font is stored under the scroll id to show that GetChartFont does not look at
    // it.
    orva::settings::SetProgValLogFont(setting::FONT_CHTSCROLL, mine);
    EXPECT_EQ(COrvaDoc::GetChartFont(setting::FONT_CHTSCROLL), scrollDefault);
    EXPECT_EQ(COrvaDoc::GetChartFont(0), scrollDefault);
    // Were the default equal to the stored font, the two checks above would prove nothing.
    EXPECT_NE(scrollDefault, mine);
}

// The lock passes from one document to the next through the settings alone: doc_ stores it when
// toggled, and the second document reads it when constructed.
TEST_F(FrameTest, ToolButtonLockIsReadAtConstructionAndStoredWhenToggled) {
    EXPECT_FALSE(doc_.GetToolButtonLock());
    doc_.ToggleToolButtonLock();
    EXPECT_TRUE(doc_.GetToolButtonLock());
    COrvaDoc later(factory_);
    EXPECT_TRUE(later.GetToolButtonLock());
    EXPECT_EQ(later.GetHoverOverride(), -1);
    EXPECT_EQ(later.GetPlaybackMotion(), 5);
    EXPECT_TRUE(later.GetShowHowToOnActivation());
}

// --- Strike box and options tab -------------------------------------------------------------

TEST_F(FrameTest, StrikeBoxChoiceSelectsTheSameOptionInTheOptionsTab) {
    doc_.SetFrameServices(&frame_);
    FakeBookChart* chart = Insert(1, "A");
    // The strikes are set after the chart was inserted, so it has to be made current once more for
    // the strike box to be filled from them.
    chart->strikes_ = {{95, 'C'}, {95, 'P'}, {100, 'C'}, {105, 'P'}, {110, 'P'}};
    doc_.SetCurrentChart(nullptr);
    doc_.SetCurrentChart(chart);
    ASSERT_EQ(frame_.combo.size(), 5u) << "making the chart current fills the strike box";
    // A put is expected one entry after its call. The strike 110 has its call at index 4, the last
    // one, so its put would be index 5 and nothing is selected; 105 is not listed at all.
    frame_.optionsList = std::vector<std::wstring>{L"95 C", L"95 P", L"100 C", L"100 P", L"110 C"};
    struct Case {
        const char* name;
        int combo;
        std::vector<int> selected;  // in the options tab
    };
    const Case cases[] = {
        {"a call", 0, {0}},
        {"a put beside its call", 1, {1}},
        {"a call of a later strike", 2, {2}},
        {"a strike the tab does not list", 3, {}},
        {"a put whose entry would be past the end", 4, {}},
        {"nothing chosen", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame_.optionsSelections.clear();
        frame_.comboSelection = c.combo;
        doc_.OnStrikeComboChange();
        EXPECT_EQ(frame_.optionsSelections, c.selected);
    }
    // The chart took 110 from the fifth entry although the tab had no match, and the case with
    // nothing chosen after it left that strike alone.
    EXPECT_EQ(chart->osv_.strike, 110.0f);
    frame_.optionsList.reset();  // no options tab: the chart still follows the box
    frame_.comboSelection = 0;
    doc_.OnStrikeComboChange();
    EXPECT_EQ(chart->osv_.strike, 95.0f);
    doc_.SetFrameServices(nullptr);
}

TEST_F(FrameTest, OpeningAChartResetsTheOptionsTabEvenForAnEmptyKey) {
    doc_.SetFrameServices(&frame_);
    doc_.AddChart({1, "A"});
    doc_.SetModifiedFlag(false);
    frame_.optionsList = std::vector<std::wstring>{L"10 C", L"10 P"};
    // The empty key opens nothing and returns false, yet the tab has already gone back to its
    // first entry, and that reset marks the book modified.
    EXPECT_FALSE(doc_.OpenChart({}));
    EXPECT_EQ(frame_.optionsSelections, std::vector<int>{0});
    EXPECT_TRUE(doc_.IsModified());

    frame_.optionsSelections.clear();
    EXPECT_TRUE(doc_.OpenChart({1, "B"}));
    EXPECT_EQ(frame_.optionsSelections, std::vector<int>{0});

    frame_.optionsList.reset();
    doc_.SetModifiedFlag(false);
    // This chart already exists, so opening it adds nothing to the book and leaves the tab reset
    // as the only thing that could set the flag.
    EXPECT_TRUE(doc_.OpenChart({1, "A"}));
    EXPECT_FALSE(doc_.IsModified()) << "without an options tab nothing is reset";
    doc_.SetFrameServices(nullptr);
}

// --- Hedging switch --------------------------------------------------------------------------

TEST_F(FrameTest, HedgingOnHandsOverTheFilledOrderSettingAndTellsTheSymbols) {
    orva::marketdata::VSymbolDatabase symbols;
    doc_.SetSymbolDatabase(&symbols);
    doc_.SetFrameServices(&frame_);
    FakeBookChart* chart = Insert(1, "A");
    chart->strikes_ = {{5, 'C'}};
    // Taken after the insertion, which may fill the strike box itself, so only the refill caused
    // by the switch is counted.
    const int fills = frame_.comboFills;
    SetInt(setting::HIDE_FILLED_ORDERS, 0);
    doc_.SetHedgingEnabled(true);
    EXPECT_TRUE(symbols.IsHedgingEnabled());
    // The stored value is passed on as it stands, here 0; switching hedging on does not force the
    // orders to be hidden.
    EXPECT_EQ(frame_.hideFilledOrders, std::vector<int>{0});
    EXPECT_EQ(frame_.comboFills, fills + 1);
    doc_.SetHedgingEnabled(false);
    EXPECT_FALSE(symbols.IsHedgingEnabled());
    EXPECT_EQ(frame_.hideFilledOrders.size(), 1u) << "switching off leaves the filled-order setting alone";
    EXPECT_EQ(frame_.buttonsShown, 0);
    doc_.SetFrameServices(nullptr);
}

// --- How-to window -------------------------------------------------------------------------

TEST_F(FrameTest, HowToWindowIsCreatedOnceThenShownOrRestored) {
    doc_.ShowHowToVideo();  // no frame to own it: nothing
    EXPECT_FALSE(doc_.HasHowToWindow());
    doc_.SetFrameServices(&frame_);
    doc_.ShowHowToVideo();
    EXPECT_EQ(frame_.howToCreations, 1);
    EXPECT_EQ(frame_.howTo.shows, 1);
    doc_.ShowHowToVideo();  // open and visible: nothing changes
    EXPECT_EQ(frame_.howToCreations, 1);
    // The sum covers both ways of bringing the window up, so neither may happen while it is
    // already visible.
    EXPECT_EQ(frame_.howTo.shows + frame_.howTo.restores, 1);
    frame_.howTo.minimised = true;
    doc_.ShowHowToVideo();
    EXPECT_EQ(frame_.howTo.restores, 1);
    frame_.howTo.hidden = true;
    doc_.ShowHowToVideo();
    EXPECT_EQ(frame_.howTo.shows, 2);

    // Closing destroys the window and makes the document forget it, which is why the next call
    // creates a second one instead of showing the first.
    doc_.OnHowToWindowClosed();
    EXPECT_EQ(frame_.howTo.destroyed, 1);
    doc_.ShowHowToVideo();
    EXPECT_EQ(frame_.howToCreations, 2);
    EXPECT_EQ(prompter_.Count(), 0u);

    doc_.OnHowToWindowClosed();
    // When creation fails the document keeps no window and tells the user once. Up to here no
    // message had been shown.
    frame_.howToCanBeCreated = false;
    doc_.ShowHowToVideo();
    EXPECT_FALSE(doc_.HasHowToWindow());
    ASSERT_EQ(prompter_.Count(), 1u);
    EXPECT_EQ(prompter_.Asked()[0].text, L"Unable to create howto video dialog");
    doc_.SetFrameServices(nullptr);
}

TEST_F(FrameTest, FirstActivationShowsTheHowToWindowOnceWhenTheSettingAsks) {
    for (bool videoShow : {true, false}) {
        SCOPED_TRACE(videoShow ? "VIDEO_SHOW on" : "VIDEO_SHOW off");
        // Stored before the document is built, so that it holds whether the setting is read at
        // construction or on activation.
        SetByte(setting::VIDEO_SHOW, videoShow);
        // Declared outside the inner block so that it outlives the document; the window's
        // destruction can then be checked after the document's destructor has run.
        ScriptedFrame frame;
        {
            COrvaDoc doc(factory_);
            doc.SetFrameServices(&frame);
            doc.OnFrameActivated();
            doc.OnFrameActivated();
            // The first activation uses up the flag even when the setting is off, so a later
            // activation does not ask again.
            EXPECT_FALSE(doc.GetShowHowToOnActivation());
            EXPECT_EQ(frame.howToCreations, videoShow ? 1 : 0);
            EXPECT_EQ(doc.HasHowToWindow(), videoShow);
        }
        EXPECT_EQ(frame.howTo.destroyed, videoShow ? 1 : 0) << "the document destroys its window";
    }
}

// --- New book, saving, closing ------------------------------------------------------------------

TEST_F(FrameTest, DoSaveProposesANameAndAdoptsThePathOnlyWhenReplacing) {
    orva::test::TempDir dir;
    doc_.SetFrameServices(&frame_);
    doc_.AddChart({1, "A"});
    doc_.SetModifiedFlag(true);
    // An empty path means asking through the frame's dialog. No savePath is set yet, which the
    // scripted frame treats as a cancelled dialog, and the book stays modified.
    EXPECT_FALSE(doc_.DoSave({}, true));  // the dialog was cancelled
    EXPECT_EQ(frame_.proposedNames, std::vector<std::wstring>{L""}) << "an untitled book proposes no name";
    EXPECT_TRUE(doc_.IsModified());

    doc_.SetTitle(L"Grains: winter/spring");
    frame_.savePath = dir / "grains.qvn";
    ASSERT_TRUE(doc_.DoSave({}, true));
    // The proposal ends before the colon: "Grains: winter/spring" becomes "Grains".
    EXPECT_EQ(frame_.proposedNames.back(), L"Grains");
    EXPECT_EQ(frame_.replaceFlags.back(), true);
    EXPECT_EQ(doc_.GetPathName(), dir / "grains.qvn");
    EXPECT_EQ(doc_.GetTitle(), L"grains.qvn");
    EXPECT_EQ(frame_.recentFiles, std::vector<fs::path>{dir / "grains.qvn"});
    EXPECT_FALSE(doc_.IsModified());

    // A copy: offered under the book's path, written elsewhere, the book keeps its path.
    frame_.savePath = dir / "copy.qvn";
    doc_.SetModifiedFlag(true);
    ASSERT_TRUE(doc_.DoSave({}, false));
    EXPECT_EQ(frame_.proposedNames.back(), (dir / "grains.qvn").wstring());
    // The copy holds the text the book would write now, while path and recent files stay as the
    // first save left them.
    EXPECT_EQ(orva::test::ReadFileBytes(dir / "copy.qvn"), doc_.WriteBookText());
    EXPECT_EQ(doc_.GetPathName(), dir / "grains.qvn");
    EXPECT_EQ(frame_.recentFiles.size(), 1u);

    // A given path needs no dialog.
    const std::size_t asked = frame_.proposedNames.size();
    ASSERT_TRUE(doc_.DoSave(dir / "direct.qvn", true));
    EXPECT_EQ(frame_.proposedNames.size(), asked);
    EXPECT_TRUE(fs::exists(dir / "direct.qvn"));
    doc_.SetFrameServices(nullptr);
}

// Makes the write fail for real by limiting the file size. The note alone is 64 KiB and the limit
// is 16 KiB, so the book cannot be written in full; the file already there must survive, and the
// document must not take over its path.
TEST_F(FrameTest, FailedSaveAsKeepsTheFileThatWasChosen) {
    orva::test::TempDir dir;
    const std::string old = Header() + kEnd;
    const fs::path chosen = dir.Write("chosen.qvn", old);
    doc_.SetFrameServices(&frame_);
    frame_.savePath = chosen;
    doc_.InsertChart(std::make_unique<FakeBookChart>(
        "<CHART>\r\n<CONTRACT>1 BIG</CONTRACT>\r\n<NOTE>" + std::string(64 * 1024, 'x') + "</NOTE>\r\n", 22));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write that exceeds the limit fail
    // with an error the document can handle.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, since an unprivileged process could not raise the hard limit
    // again.
    small.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = doc_.DoSave({}, true);
    // Limit and handler are put back before any expectation, so that a failing check cannot leave
    // them in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(orva::test::ReadFileBytes(chosen), old);
    EXPECT_TRUE(doc_.GetPathName().empty());
    EXPECT_TRUE(frame_.recentFiles.empty());
    doc_.SetFrameServices(nullptr);
}

// SaveModified returns whether the program may go on, and the autosave is deleted exactly in those
// cases. A yes followed by a cancelled file dialog counts as staying, so the autosave is kept.
TEST_F(FrameTest, SaveModifiedAsksAndDeletesTheAutosaveWhenTheProgramGoesOn) {
    orva::test::TempDir dir;
    const fs::path folder = dir / "autosave";
    doc_.SetAutosaveSlot(4, folder);
    doc_.SetFrameServices(&frame_);
    doc_.AddChart({1, "A"});
    struct Case {
        const char* name;
        int answer;
        bool goesOn;
        bool autosaveKept;
        bool saved;
    };
    // The saving case has to come last: it leaves saved.qvn on disk and gives the book a path,
    // while each case expects the untitled name in the question.
    const Case cases[] = {
        {"No: go on without saving", plat::kIdNo, true, false, false},
        {"Cancel: stay", plat::kIdCancel, false, true, false},
        {"Yes, dialog cancelled: stay", plat::kIdYes, false, true, false},
        {"Yes: saved", plat::kIdYes, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc_.SetModifiedFlag(true);
        // Written anew each time, because the cases that go on delete it.
        ASSERT_TRUE(doc_.WriteAutosave(4, folder));
        frame_.savePath.reset();
        if (c.saved) frame_.savePath = dir / "saved.qvn";
        // A prompter of its own for each case starts the count of questions at zero.
        orva::test::FakePrompter prompter;
        prompter.Then(c.answer);
        EXPECT_EQ(doc_.SaveModified(), c.goesOn);
        ASSERT_EQ(prompter.Count(), 1u);
        EXPECT_EQ(prompter.Asked()[0].text, L"Save changes to Untitled Book File?");
        // The type may carry other bits beside the buttons, so only the button part is compared.
        EXPECT_EQ(prompter.Asked()[0].type & plat::kMbButtonMask, plat::kMbSaveCloseCancel);
        EXPECT_EQ(fs::exists(COrvaDoc::AutosavePath(4, folder)), c.autosaveKept);
        EXPECT_EQ(fs::exists(dir / "saved.qvn"), c.saved);
    }
    orva::test::FakePrompter prompter;
    // The last case saved the book, which cleared its modified flag.
    EXPECT_TRUE(doc_.SaveModified()) << "an unmodified book asks nothing";
    EXPECT_EQ(prompter.Count(), 0u);
    doc_.SetFrameServices(nullptr);
}

TEST_F(FrameTest, NewBookIsEmptyUntitledAndUnmodified) {
    orva::test::TempDir dir;
    // The book first gets a chart, an account block and, through the save, a path, so that the new
    // book has something of each to clear.
    ASSERT_TRUE(doc_.ReadBookText(Header() + FakeBookChart::Block(1, "A") + "<ACCOUNT>\r\n</ACCOUNT>\r\n" + kEnd));
    ASSERT_TRUE(doc_.SaveBookFile(dir / "a.qvn"));
    doc_.SetModifiedFlag(true);
    RecordingView views(doc_);
    EXPECT_TRUE(doc_.OnNewDocument());
    EXPECT_EQ(doc_.GetChartCount(), 0);
    EXPECT_EQ(doc_.GetAccountBlock(), NewBookAccountBlock());
    EXPECT_EQ(doc_.GetTitle(), L"Untitled Book File");
    EXPECT_TRUE(doc_.GetPathName().empty());
    EXPECT_FALSE(doc_.IsModified());
    EXPECT_EQ(views.Count(hint::kBookUnloaded), 1);
}

TEST_F(FrameTest, ClosingTheBookDeletesItsAutosave) {
    orva::test::TempDir dir;
    doc_.SetAutosaveSlot(2, dir.Path());
    doc_.AddChart({1, "A"});
    doc_.SetModifiedFlag(true);
    // The autosave must exist first, or the check after closing would pass without anything having
    // been deleted.
    ASSERT_TRUE(doc_.WriteAutosave(2, dir.Path()));
    doc_.OnCloseDocument();
    EXPECT_FALSE(fs::exists(COrvaDoc::AutosavePath(2, dir.Path())));
}

// The template reuses the one document it was given: it returns that document on success and null
// when the file cannot be read or the user cancels.
TEST_F(FrameTest, TemplateOpensABookAndTellsTheViews) {
    orva::test::TempDir dir;
    const fs::path book = dir.Write("b.qvn", Header() + FakeBookChart::Block(1, "B") + kEnd);
    OrvaDocTemplate docTemplate(doc_);
    RecordingView views(doc_);
    EXPECT_EQ(docTemplate.OpenDocumentFile(book), &doc_);
    EXPECT_EQ(CurrentCode(doc_), "B");
    EXPECT_EQ(views.Count(hint::kBookOpened), 1);

    EXPECT_EQ(docTemplate.OpenDocumentFile(dir / "missing.qvn"), nullptr);
    EXPECT_EQ(views.Count(hint::kBookOpened), 1);

    // A modified book whose user cancels the save question stays.
    doc_.SetModifiedFlag(true);
    prompter_.Then(plat::kIdCancel);
    // An empty path asks for a new book. The cancelled question comes before anything is unloaded,
    // so chart B is still there.
    EXPECT_EQ(docTemplate.OpenDocumentFile({}), nullptr);
    EXPECT_EQ(CurrentCode(doc_), "B");
    prompter_.Then(plat::kIdNo);
    EXPECT_EQ(docTemplate.OpenDocumentFile({}), &doc_);
    EXPECT_EQ(doc_.GetChartCount(), 0);
    EXPECT_EQ(views.Count(hint::kBookOpened), 1) << "a new book is not an opened file";
    EXPECT_EQ(OrvaDocTemplate::Extension(), L".qvn");
    EXPECT_EQ(OrvaDocTemplate::FilterName(), L"Quorvane Commodities & Futures Files (*.qvn)");
}

TEST_F(FrameTest, ReadingABookRefreshesTheAutopilotOfTheChartItOpensOn) {
    // The Autopilot's results bar shows the strategy of the chart the book
    // opens on, as after a switch of charts: the first book read and a
    // second one read over it alike.
    struct Case {
        const char* name;
        std::string book;
        // Whether a refresh is expected at all, as 1 or 0. The comparison below folds the real
        // number in the same way, so several refreshes for one book also pass.
        int refreshes;
    };
    const Case cases[] = {
        {"a book with a chart", Header() + FakeBookChart::Block(1, "A") + kEnd, 1},
        {"another book read over it", Header() + FakeBookChart::Block(2, "B") + FakeBookChart::Block(1, "A") + kEnd,
         1},
        {"a book without charts", Header() + kEnd, 0},
    };
    doc_.SetFrameServices(&frame_);
    for (const Case& c : cases) {
        frame_.autopilotRefreshes = 0;
        ASSERT_TRUE(doc_.ReadBookText(c.book)) << c.name;
        EXPECT_EQ(frame_.autopilotRefreshes > 0 ? 1 : 0, c.refreshes)
            << c.name << ": " << frame_.autopilotRefreshes << " refreshes";
    }
    doc_.SetFrameServices(nullptr);
}

TEST_F(FrameTest, ReadingABookResetsLastBookWhenTheApplicationAsks) {
    doc_.SetFrameServices(&frame_);
    const std::string book = Header() + FakeBookChart::Block(1, "A") + kEnd;
    SetByte(setting::Last_Book, 0);
    ASSERT_TRUE(doc_.ReadBookText(book));
    // Starts at a value that is neither 0 nor 1, so the check shows that the setting was really
    // read.
    std::uint8_t lastBook = 9;
    orva::settings::GetProgVal(setting::Last_Book, &lastBook, 1);
    EXPECT_EQ(lastBook, 0);
    // The request is used up only by a successful read, which sets Last_Book to 1 and clears the
    // flag; a text that is no book leaves it pending for the next one.
    frame_.resetLastBook = true;
    EXPECT_FALSE(doc_.ReadBookText("not a book at all"));
    EXPECT_TRUE(frame_.resetLastBook) << "a file that is no book reaches no common end";
    ASSERT_TRUE(doc_.ReadBookText(book));
    orva::settings::GetProgVal(setting::Last_Book, &lastBook, 1);
    EXPECT_EQ(lastBook, 1);
    EXPECT_FALSE(frame_.resetLastBook);
    doc_.SetFrameServices(nullptr);
}

// --- Commodities of a book ------------------------------------------------------------------------

class CommodityTest : public FrameTest {
protected:
    // Puts four symbols with the ids 1 to 4 into the database and selects only 1, so every other
    // known commodity in a book counts as unselected.
    void SetUp() override {
        ASSERT_GT(symbols_.Init(dir_.Path()), 0);
        for (int id : {1, 2, 3, 4}) {
            auto symbol =
                std::make_shared<orva::marketdata::test::TextSymbol>("S" + std::to_string(id), "Symbol", "GRAINS");
            symbol->id = id;
            ASSERT_TRUE(symbols_.AddSymbol(symbol, false));
        }
        symbols_.SetActiveSet({1});
        doc_.SetSymbolDatabase(&symbols_);
        doc_.SetFrameServices(&frame_);
    }
    // Runs before the members are destroyed, so the document lets go of the frame while it still
    // exists.
    void TearDown() override { doc_.SetFrameServices(nullptr); }

    // Declared before the database, so the folder it was initialised with is there until the
    // database is gone.
    orva::test::TempDir dir_;
    orva::marketdata::VSymbolDatabase symbols_;
};

TEST_F(CommodityTest, UnselectedCommoditiesOfABookAreDownloadedAndSelected) {
    // Only 2 and 3 remain to be fetched: 1 is already selected, 99 is not in the database, and 4
    // appears only in a block of an unknown type and in one without an end. The spread adds 3, the
    // commodity of its second leg.
    const std::string chartText = FakeBookChart::Block(2, "2012Z") +                       // unselected
                                  FakeBookChart::Block(1, "2012Z", 3) +                    // selected
                                  FakeBookChart::Block(1, "2012Z 1 1 3 2013H 1", 5) +      // spread: 1 and 3
                                  FakeBookChart::Block(99, "2012Z") +                      // unknown id
                                  FakeBookChart::Block(4, "2012Z", 6) +                    // no such type
                                  "<CHART>\r\n<TYPE>1</TYPE>\r\n<CONTRACT>4 X</CONTRACT>\r\n";  // no end: the scan stops
    doc_.CheckBookCommodities(chartText);
    ASSERT_EQ(frame_.downloads.size(), 1u);
    EXPECT_EQ(frame_.downloads[0], (std::set<std::int32_t>{2, 3}));
    // The new commodities join the selection instead of replacing it, and the file checked next
    // shows that it was also written to disk.
    EXPECT_EQ(symbols_.GetActiveSet(), (std::set<std::int32_t>{1, 2, 3}));
    EXPECT_TRUE(fs::exists(dir_ / "VSIDB" / "active.dbi"));
    ASSERT_EQ(prompter_.Count(), 1u);
    EXPECT_EQ(prompter_.Asked()[0].caption, L"Book Has Unselected Commodities");
    EXPECT_EQ(prompter_.Asked()[0].text,
              L"This book file has commodities that aren't selected in the Commodity Chooser.\n\n"
              L"Selecting these commodities and downloading the needed data now...");

    // Everything selected now: nothing more to offer.
    doc_.CheckBookCommodities(chartText);
    EXPECT_EQ(frame_.downloads.size(), 1u);
    EXPECT_EQ(prompter_.Count(), 1u);
}

TEST_F(CommodityTest, ReadingABookChecksItsCommoditiesFirst) {
    ASSERT_TRUE(doc_.ReadBookText(Header() + FakeBookChart::Block(4, "2013H") + kEnd));
    ASSERT_EQ(frame_.downloads.size(), 1u);
    EXPECT_EQ(frame_.downloads[0], std::set<std::int32_t>{4});
    EXPECT_TRUE(symbols_.IsActive(4));
    doc_.SetSymbolDatabase(nullptr);
    // Commodity 3 is still unselected, so this book would cause a download if a database were set.
    // The read succeeds without the check.
    ASSERT_TRUE(doc_.ReadBookText(Header() + FakeBookChart::Block(3, "2013H") + kEnd));
    EXPECT_EQ(frame_.downloads.size(), 1u) << "no symbol database: nothing is checked";
}

}  // namespace
}  // namespace orva::document
