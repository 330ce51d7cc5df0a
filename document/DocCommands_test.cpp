/*
 * Checks the declared command rows together with the behaviour COrvaDoc derives from them. A table
 * test walks both spans for duplicate ids and missing study toggles. The fixture tests then put a
 * fake chart of a chosen type into a real document and either ask for a command's state or send
 * the command. Effects are read back from the fake chart, from the hints a recording view collects
 * and from the overlay codes a scripted frame receives. Command ids are written as literals, so a
 * changed id, target or limit in the tables shows up here.
 */
#include "document/DocCommands.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "document/COrvaDoc.h"
#include "document/DocTesting.h"
#include "document/FakeBookChart.h"
#include "platform/Registry.h"
#include "testsupport/FakePrompter.h"

namespace orva::document {
namespace {

using test::FakeBookChart;
using test::FakeChartFactory;
using test::RecordingView;
using test::ScriptedFrame;

TEST(DocCommandTable, EveryCommandIdAppearsOnceAndEveryStudyHasOneToggle) {
    // One set serves both tables, so an id declared once in each of them is caught as well.
    std::set<int> ids;
    std::map<int, int> toggles;
    for (const auto& table : {IndicatorCommands(), OverlayCommands()}) {
        for (const DocCommand& c : table) {
            EXPECT_TRUE(ids.insert(c.id).second) << "command " << c.id << " declared twice";
            if (c.kind == CommandKind::StudyToggle) ++toggles[c.target];
        }
    }
    // Reading a missing study through operator[] inserts it with a count of 0, so a study without
    // a toggle fails here and not in the size check below.
    for (int study = 0; study < 30; ++study) EXPECT_EQ(toggles[study], 1) << "study " << study;
    EXPECT_EQ(toggles[35], 1);
    // Studies 0 to 29 and study 35 make 31 keys; a larger map means that some toggle targets a
    // study outside that set.
    EXPECT_EQ(toggles.size(), 31u);
    EXPECT_EQ(FindIndicatorCommand(33921), nullptr) << "an overlay in the indicator table";
    EXPECT_EQ(FindOverlayCommand(32980), nullptr) << "an indicator in the overlay table";
    EXPECT_EQ(FindStudyToggle(40), nullptr);
}

class CommandTest : public ::testing::Test {
protected:
    /// Makes a chart of that type (with or without option strikes) current.
    FakeBookChart& Chart(int type, bool strikes) {
        // Emptying the document first lets a loop call this once per case without charts piling
        // up. Do not use a reference from an earlier call after this.
        doc_.UnloadAll(false);
        auto chart = std::make_unique<FakeBookChart>(
            "<CHART>\r\n<TYPE>" + std::to_string(type) + "</TYPE>\r\n<CONTRACT>1 A</CONTRACT>\r\n", 22);
        // One strike is enough to meet the limit ContractDailyWithStrikes on a contract-daily
        // chart.
        if (strikes) chart->strikes_ = {{95, 'C'}};
        // The pointer is taken before the move, because the unique_ptr is null once the document
        // has taken the chart.
        auto* raw = chart.get();
        doc_.InsertChart(std::move(chart));
        return *raw;
    }

    orva::platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
    // Declared before doc_, which is constructed from it; members are built in this order and
    // destroyed in reverse.
    FakeChartFactory factory_;
    COrvaDoc doc_{factory_};
};

TEST_F(CommandTest, UpdateRulesFollowTheChartTypeAndSwitchOffWhatDoesNotApply) {
    struct Case {
        const char* name;
        int type;
        bool strikes;
        int command;
        CommandState expected;  // with the study or overlay shown beforehand
        bool stillShown;
    };
    // Types run as the case names say: 1 daily, 2 long-term daily, 3 weekly, 4 monthly, 5 spread.
    // The two OSV rows differ just in the strikes, and the STRK row shows that strikes do not help
    // on a chart that is not contract-daily.
    const Case cases[] = {
        {"AD on a spread", 5, false, 32954, {false, false}, false},
        {"AD on a daily chart", 1, false, 32954, {true, true}, true},
        {"COT on a spread", 5, false, 32959, {false, false}, false},
        {"COT on a monthly chart", 4, false, 32959, {true, true}, true},
        {"second VOI button on a spread", 5, false, 32971, {false, false}, false},
        {"VOI on a weekly chart", 3, false, 32811, {true, true}, true},
        {"PROB on a long-term daily chart", 2, false, 32969, {false, false}, false},
        {"SEAS on a spread", 5, false, 32981, {false, false}, false},
        {"QZ9 on a daily chart", 1, false, 33911, {true, true}, true},
        {"OSV on a daily chart without strikes", 1, false, 32973, {false, false}, false},
        {"OSV on a daily chart with strikes", 1, true, 32973, {true, true}, true},
        {"STRK on a long-term chart with strikes", 2, true, 32984, {false, false}, false},
        {"RSI on a spread", 5, false, 32980, {true, true}, true},
        {"Historical Averages on a spread", 5, false, 33921, {false, false}, false},
        {"Volume By Price on a spread", 5, false, 33930, {false, false}, false},
        {"Volume By Price on a monthly chart", 4, false, 33930, {true, true}, true},
        {"daily pivots on a weekly chart", 3, false, 33924, {false, false}, false},
        {"monthly pivots on a daily chart", 1, false, 33926, {true, true}, true},
        {"Moving Averages on a spread", 5, false, 33927, {true, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBookChart& chart = Chart(c.type, c.strikes);
        // A null row means the id belongs to the overlay table; this choice relies on the two
        // tables sharing no id.
        const DocCommand* row = FindIndicatorCommand(c.command);
        const bool overlay = row == nullptr;
        if (overlay) row = FindOverlayCommand(c.command);
        ASSERT_NE(row, nullptr);
        // The study or overlay is shown first, so that a checked result means something and a
        // switch-off can be seen.
        if (overlay)
            chart.SetOverlayShown(row->target, true);
        else
            chart.SetStudyShown(row->target, true);
        // The update call also acts on the chart: for AD on a spread it returns disabled and
        // unchecked, and study row->target is hidden afterwards.
        const CommandState state =
            overlay ? doc_.OnUpdateOverlayCommand(c.command) : doc_.OnUpdateIndicatorCommand(c.command);
        EXPECT_EQ(state, c.expected);
        EXPECT_EQ(overlay ? chart.IsOverlayShown(row->target) : chart.IsStudyShown(row->target), c.stillShown);
        // Updating a command must not mark the book as changed, even when it has just switched a
        // study off.
        EXPECT_FALSE(doc_.IsModified());
    }
}

TEST_F(CommandTest, SettingsStrikeBoxAndViewModeStates) {
    struct Case {
        const char* name;
        int type;
        bool strikes;
        int command;
        CommandState expected;
    };
    // A settings command has its own limit, apart from its toggle's: the OSV settings stay enabled
    // on a daily chart without strikes, where the OSV toggle is disabled.
    const Case cases[] = {
        {"AD settings on a spread", 5, false, 32797, {false, false}},
        {"COT settings on a monthly chart", 4, false, 32823, {false, false}},
        {"COT settings on a weekly chart", 3, false, 32823, {true, false}},
        {"VOI settings on a spread", 5, false, 32987, {false, false}},
        {"QZ9 settings on a weekly chart", 3, false, 33915, {false, false}},
        {"OSV settings on a daily chart without strikes", 1, false, 32890, {true, false}},
        {"plain indicator settings on a spread", 5, false, 33891, {true, false}},
        {"HIST settings on a spread", 5, false, 33941, {false, false}},
        {"pivot settings on a monthly chart", 4, false, 33945, {false, false}},
        {"pivot settings on a daily chart", 1, false, 33946, {true, false}},
        {"plain overlay settings on a spread", 5, false, 33952, {true, false}},
        {"strike box with strikes", 1, true, 32974, {true, false}},
        {"strike box without strikes", 1, false, 32974, {false, false}},
        {"strike box on a long-term chart", 2, true, 32974, {false, false}},
        {"all panels while one shows", 1, false, 32773, {true, false}},
        {"one panel while one shows", 1, false, 32774, {true, true}},
        {"force flag clear", 1, false, 32961, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart(c.type, c.strikes);
        const CommandState state = FindIndicatorCommand(c.command) ? doc_.OnUpdateIndicatorCommand(c.command)
                                                                   : doc_.OnUpdateOverlayCommand(c.command);
        EXPECT_EQ(state, c.expected);
    }
    // A fresh chart with both flags set gives the opposite of the last three cases: all panels
    // becomes checked, one panel unchecked and the force flag checked.
    FakeBookChart& chart = Chart(1, false);
    chart.showAll_ = true;
    chart.showForce_ = true;
    EXPECT_EQ(doc_.OnUpdateIndicatorCommand(32773), (CommandState{true, true}));
    EXPECT_EQ(doc_.OnUpdateIndicatorCommand(32774), (CommandState{true, false}));
    EXPECT_EQ(doc_.OnUpdateIndicatorCommand(32961), (CommandState{true, true}));
    EXPECT_EQ(doc_.OnUpdateIndicatorCommand(12345), CommandState{}) << "not a command of the document";
}

TEST_F(CommandTest, WithoutACurrentChartEveryCommandIsDisabledAndUnchecked) {
    for (const auto& table : {IndicatorCommands(), OverlayCommands()}) {
        for (const DocCommand& c : table) {
            // Every id goes to both update handlers, so an id from the other table must give the
            // default state too. No chart was inserted, so there is none to read.
            EXPECT_EQ(doc_.OnUpdateIndicatorCommand(c.id), CommandState{}) << c.id;
            EXPECT_EQ(doc_.OnUpdateOverlayCommand(c.id), CommandState{}) << c.id;
        }
    }
}

TEST_F(CommandTest, IndicatorCommandsToggleStudiesAndSwitchTheViewMode) {
    FakeBookChart& chart = Chart(1, false);
    // Created after the chart is inserted, so the list holds just the hints that the commands
    // send.
    RecordingView views(doc_);
    EXPECT_TRUE(doc_.OnIndicatorCommand(32980));  // RSI
    EXPECT_TRUE(chart.IsStudyShown(22));
    EXPECT_EQ(chart.GetSelectedStudy(), 22);
    // The order is part of the check: the study page first, then the chart display, then the
    // study-toggled hint.
    EXPECT_EQ(views.hints, (std::vector<int>{hint::kStudyPage, hint::kChartDisplay, hint::kStudyToggled}));

    views.hints.clear();
    EXPECT_TRUE(doc_.OnIndicatorCommand(33911));  // QZ9: study 35, no study-toggled hint
    EXPECT_TRUE(chart.IsStudyShown(35));
    EXPECT_EQ(views.hints, (std::vector<int>{hint::kStudyPage, hint::kChartDisplay}));

    EXPECT_TRUE(doc_.OnIndicatorCommand(32773));
    EXPECT_TRUE(chart.GetShowAll());
    EXPECT_TRUE(doc_.OnIndicatorCommand(32774));
    EXPECT_FALSE(chart.GetShowAll());

    // The toggles above may have marked the book modified, so the flag and the hints are reset
    // before the command that must leave both alone.
    doc_.SetModifiedFlag(false);
    views.hints.clear();
    EXPECT_TRUE(doc_.OnIndicatorCommand(32961));  // handled, changes nothing
    EXPECT_TRUE(views.hints.empty());
    EXPECT_FALSE(doc_.IsModified());
    // False tells the caller that the document did not handle the command, which leaves it to the
    // frame.
    EXPECT_FALSE(doc_.OnIndicatorCommand(32797)) << "a settings page is the frame's";
    EXPECT_FALSE(doc_.OnIndicatorCommand(32971)) << "the second VOI button is the frame's";
    EXPECT_FALSE(doc_.OnIndicatorCommand(33921));
}

TEST_F(CommandTest, OverlayCommandsGoToTheChartWindowWithTheOverlayCode) {
    Chart(1, false);
    EXPECT_TRUE(doc_.OnOverlayCommand(33921));  // no chart window: nothing happens
    ScriptedFrame frame;
    // The document is given the address of a local object; the last line of the test takes it back
    // before the frame is destroyed, since doc_ outlives this function.
    doc_.SetFrameServices(&frame);
    for (int command : {33921, 33953, 33929, 33912}) EXPECT_TRUE(doc_.OnOverlayCommand(command));
    // Codes arrive in the order sent: 33921 gives 136, 33953 gives 700, 33929 gives 120 and 33912
    // gives 183.
    EXPECT_EQ(frame.overlays, (std::vector<int>{136, 700, 120, 183}));
    EXPECT_FALSE(doc_.OnOverlayCommand(33941)) << "a settings page is the frame's";
    EXPECT_FALSE(doc_.OnOverlayCommand(32980));
    // The two refused commands must not have reached the frame, so the count is still four.
    EXPECT_EQ(frame.overlays.size(), 4u);
    doc_.SetFrameServices(nullptr);
}

}  // namespace
}  // namespace orva::document
