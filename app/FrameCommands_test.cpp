// The frame's commands on a book of real charts: choosing tools and which
// button shows pressed, the chart-type rules of a spread chart, the filled
// order filters, and the profile reset (every group of it) and the questions reset.
#include "app/FrameCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/AppTesting.h"
#include "app/Playback.h"
#include "app/StartupDialogs.h"
#include "app/Toolbars.h"
#include "chartview/ChartViewController.h"
#include "chartview/ChartViewRenderer.h"
#include "document/ActiveDocument.h"
#include "document/DocTesting.h"
#include "marketdata/VSymbolDatabase.h"
#include "platform/RecordingSurface.h"
#include "chartview/HelpAddress.h"
#include "platform/Registry.h"
#include "prefs/PageEngine.h"
#include "prefs/PageServices.h"
#include "prefs/PrefsTabModel.h"
#include "prefs/ToolPages.h"
#include "settings/ProgSettings.h"
#include "settings/RegistryServices.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/NullFrameServices.h"
#include "testsupport/NullPlaybackHost.h"
#include "testsupport/FakeUiHost.h"
#include "testsupport/ScopedGlobal.h"
#include "tools/Tool.h"
#include "tools/ToolFactory.h"
#include "trading/ContractLookup.h"
#include "trading/FuturesOrder.h"
#include "trading/TradingTestSymbols.h"
#include "trading/OrvaAccount.h"

namespace orva::app {
namespace {

using orva::document::CommandState;
namespace setting = orva::settings::setting;

using FrameNoTimer = orva::test::NullPlaybackHost;

// What the Hedger or Speculator dialog stores on OK.
void HedgerChoiceForTest(bool hedger) {
    HedgerChoice choice;
    choice.hedger = hedger;
    StoreHedgerChoice(choice);
}
// HIDE_FILLED_ORDERS with neither filter button checked. It is a named 32-bit object because
// SetProgVal takes the value by address together with its size.
constexpr std::int32_t kFilledOrdersShown = 0;

// GoogleTest builds a new fixture for each test. The members are constructed from top to bottom
// and destroyed in reverse, and the order matters: the registry and the prompter exist before the
// book and outlive it, the book takes the factory, the playback takes the timer, and the commands
// keep a reference to the playback. Move a member above one that it takes and it receives an
// object that has not been constructed yet.
class FrameCommandsTest : public ::testing::Test {
protected:
    // Adds a chart to the book and points chart_ at the book's current chart. Tests that leave it
    // out run with a book that has no chart and a null chart_. A failed ASSERT here returns from
    // this helper only, so the calling test still goes on to its next statement.
    void AddChart() {
        ASSERT_TRUE(doc_.AddChart({1, "Z14"}));
        chart_ = orva::document::ChartObjectOf(doc_.GetCurrentChart());
        ASSERT_NE(chart_, nullptr);
    }
    // Only for settings stored as 32-bit integers, since the size passed is that of v. The
    // one-byte settings are read in the tests themselves with a size of 1.
    std::int32_t ReadInt(int id) {
        std::int32_t v = 0;
        settings::GetProgVal(id, &v, sizeof v);
        return v;
    }
    orva::platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
    test::GeneratedBarsFactory factory_{50};
    orva::document::COrvaDoc doc_{factory_};
    orva::chart::OrvaChart* chart_ = nullptr;
    FrameNoTimer timer_;
    Playback playback_{timer_};
    FrameCommands commands_{playback_};
};

// Runs each tool command on a book with a chart and checks three effects: the stored tool type,
// the exact list of hints, and the drawing tools being shown again. The pointer and panning store
// their types 0 and 31, but their tool page hint carries -1.
TEST_F(FrameCommandsTest, ChoosingAToolStoresItsTypeAndTellsTheViews) {
    AddChart();
    struct Case {
        const char* name;
        int command;
        int toolType;
        int hinted;  ///< the number the tool hint carries
    };
    const Case cases[] = {
        {"line", 32873, 35, 35},
        {"Fibonacci arcs", 32840, 25, 25},
        {"pointer", 32801, 0, -1},
        {"panning", 32852, 31, -1},
    };
    for (const Case& c : cases) {
        // A new log for each case, so the list compared below holds this command's hints alone.
        test::HintLog log(doc_);
        const std::uint8_t hidden = 0;
        // Hidden again before every command. Without this the first case would leave the tools
        // shown and the later cases would pass the last check without doing anything.
        settings::SetProgVal(setting::SHOW_TOOLS, &hidden, 1);
        ASSERT_TRUE(commands_.Run(c.command, &doc_)) << c.name;
        EXPECT_EQ(doc_.GetActiveToolKind(), c.toolType) << c.name;
        // The vectors are compared element by element, so the order counts too: first the redraw,
        // then the tool page.
        const std::vector<std::pair<int, int>> expected = {{orva::document::hint::kRedraw, 0},
                                                           {orva::document::hint::kToolPage, c.hinted}};
        EXPECT_EQ(log.hints, expected) << c.name;
        std::uint8_t shown = 0;
        settings::GetProgVal(setting::SHOW_TOOLS, &shown, 1);
        EXPECT_EQ(shown, 1) << c.name << ": choosing a tool shows the drawing tools";
    }
}

// Choosing a drawing tool puts its type's look (the user's saved one over the
// factory one) on the book for the next placed tool; the pointer and the
// panning mode leave the look as it was.
TEST_F(FrameCommandsTest, ChoosingAToolTakesItsTypesLookForTheNextTool) {
    AddChart();
    constexpr int kLineType = 35;
    constexpr int kRectangleType = 3;
    orva::settings::ToolStyle saved;
    // The command id is the key under which a type's look is stored, so the test stops here if the
    // type has none.
    ASSERT_GE(orva::tools::Tool::CommandIdOfType(kLineType), 0);
    // Starts from the factory look and changes just the colour and one flag, so the saved look is
    // complete and still differs from the factory one.
    settings::GetProgDefaultToolStyle(orva::tools::Tool::CommandIdOfType(kLineType), saved);
    saved.foreground.color = 0x123456;
    // The exclusive or flips the bit whatever its factory value is, so the flags are sure to
    // differ.
    saved.flags ^= 0x40;
    settings::SetProgValToolStyle(orva::tools::Tool::CommandIdOfType(kLineType), saved);
    orva::settings::ToolStyle rectangleFactory;
    settings::GetProgDefaultToolStyle(orva::tools::Tool::CommandIdOfType(kRectangleType), rectangleFactory);

    struct Case {
        const char* name;
        int command;
        int styleType;  ///< the type whose look the book holds afterwards
        orva::settings::ToolStyle style;
    };
    // The cases run on one book and build on each other. The pointer and panning rows prove
    // something only because the line row before them has put the line's look on the book, and the
    // last row shows that the saved look returns after another type was chosen.
    const Case cases[] = {
        {"line with a saved look", 32873, kLineType, saved},
        {"pointer keeps it", 32801, kLineType, saved},
        {"panning keeps it", 32852, kLineType, saved},
        {"rectangle never saved: factory look", 32908, kRectangleType, rectangleFactory},
        {"line again", 32873, kLineType, saved},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(commands_.Run(c.command, &doc_)) << c.name;
        EXPECT_EQ(doc_.GetCurrentToolStyleType(), c.styleType) << c.name;
        EXPECT_EQ(doc_.GetCurrentToolStyle(), c.style) << c.name;
    }
    EXPECT_NE(saved, rectangleFactory) << "the two looks must differ for the cases to tell them apart";
}

// Picking a tool with the command makes its settings page edit the look the
// book keeps for the next tool of the type: a line drawn next with the mouse
// takes the colour picked on the page, a line already on the chart keeps its own.
TEST_F(FrameCommandsTest, APickedToolsPageEditsTheNextToolOfItsType) {
    AddChart();
    orva::test::FakeUiHost host;  // the active book is reached only while the main window exists
    // Both scoped settings are declared after the host, so they end before it is destroyed.
    orva::test::ScopedGlobal installedHost(&orva::platform::SetUiHost, &host);
    orva::test::ScopedGlobal active(&orva::document::SetActiveChartDoc, &doc_);
    orva::chartview::ChartViewRenderer renderer;
    orva::chartview::ChartViewController controller(renderer);
    controller.SetDocument(&doc_);
    // The services get a callback instead of a fixed state, so the page can ask for the book's
    // drawing state as it stands at that moment.
    orva::prefs::BookPageServices services(
        {.drawingState = [&] { return orva::prefs::DocumentDrawingState(&doc_); }});
    constexpr int kLineType = 35;
    const int page = orva::prefs::PrefsPageForTool(kLineType);
    const orva::prefs::PageDef* def = orva::prefs::ToolPageDef(page);
    ASSERT_NE(def, nullptr);
    orva::prefs::PageEngine engine(*def, services);

    // The chart takes the tool and the returned pointer is kept to follow it through the test. The
    // line is placed before the user's look is saved below, so it serves as the older line that
    // must not change.
    orva::tools::Tool* placed = chart_->AddTool(orva::tools::MakeTool(chart_, kLineType));
    // Unselected for the first target check, which expects the page to find nothing to edit. It is
    // selected again just before the pick, so that the pick has something to unselect.
    placed->SetSelected(false);
    // Noted before anything is picked. Both later checks of the placed line compare against this
    // value.
    const std::uint32_t placedColour = placed->GetStyle().foreground.color;
    orva::settings::ToolStyle saved;
    settings::GetProgDefaultToolStyle(orva::tools::Tool::CommandIdOfType(kLineType), saved);
    // A width of 3 marks the saved look. The end of the test reads it from the drawn line to show
    // that more than the colour was carried over.
    saved.foreground.width = {3, 0};
    settings::SetProgValToolStyle(orva::tools::Tool::CommandIdOfType(kLineType), saved);

    // Before the pick the page has no target and writes nowhere.
    EXPECT_EQ(engine.FindTarget().kind, orva::prefs::ToolTarget::Kind::None);
    // Selected right before the command, otherwise the check that picking a tool unselects the
    // chart's tools would hold without the command doing anything.
    placed->SetSelected(true);
    ASSERT_TRUE(commands_.Run(32873, &doc_));
    EXPECT_FALSE(placed->IsSelected()) << "picking a tool unselects the chart's tools";
    // With no line being drawn and none selected, the page now edits the look the book keeps for
    // the next tool.
    ASSERT_EQ(engine.FindTarget().kind, orva::prefs::ToolTarget::Kind::Template);
    engine.LoadControls();
    EXPECT_EQ(engine.State(orva::prefs::toolctl::kLineColour).colour, saved.foreground.color)
        << "the page shows the user's look of the type";
    // Chooses a colour that differs from the saved one: 0x3366CC normally, or 0xCC6633 if the
    // saved colour happens to be 0x3366CC. An equal colour would make the change on the page
    // invisible to the checks.
    const std::uint32_t picked = saved.foreground.color == 0x3366CCu ? 0xCC6633u : 0x3366CCu;
    // The picked colour must differ from the placed line's as well, or the test could not tell
    // whether that line was left alone.
    ASSERT_NE(picked, placedColour);
    engine.Pick(orva::prefs::toolctl::kLineColour, picked);
    EXPECT_EQ(doc_.GetCurrentToolStyle().foreground.color, picked);
    EXPECT_EQ(placed->GetStyle().foreground.color, placedColour) << "a placed line keeps its colour";

    // The next line drawn with the mouse takes the edited look whole.
    orva::platform::RecordingSurface surface;
    // The paint comes before the geometry is read, so the bar positions and the price area used
    // for the mouse points belong to this 800 by 600 view.
    renderer.Paint(surface, &doc_, {0, 0, 800, 600});
    const orva::chartview::ChartViewGeometry& g = renderer.Geometry();
    const orva::platform::Rect area = g.zones.priceAreaRect;
    // The two points lie inside the price area, measured from its top and from the first drawn
    // bar: 15 bars and 80 units down separate them, so the drag gives a line with a real extent.
    const orva::platform::Point a{g.BarX(g.drawStart + 5), area.top + 40};
    const orva::platform::Point b{g.BarX(g.drawStart + 20), area.top + 120};
    controller.LeftDown(a, {});
    controller.MouseMove(b, {}, true);
    // Checked between the press and the release, while the line is still pending. The comparisons
    // that follow need a tool to be there.
    ASSERT_NE(controller.Placement().Placing(), nullptr);
    EXPECT_EQ(controller.Placement().Placing(), doc_.GetPendingTool()) << "the line being drawn is the book's";
    EXPECT_EQ(engine.FindTarget().tool, controller.Placement().Placing()) << "while drawn the page edits the line";
    controller.LeftUp(b);
    // Two tools are now on the chart: the one placed by code and the one drawn. The assertion also
    // guards the access to the front of the list.
    ASSERT_EQ(chart_->GetTools().size(), 2u);
    // The drawn line is expected at the front of the list, ahead of the older one. The next check
    // confirms that this is not the line placed at the start.
    const orva::tools::Tool& drawn = *chart_->GetTools().front();
    EXPECT_NE(&drawn, placed);
    EXPECT_EQ(drawn.GetStyle().foreground.color, picked);
    EXPECT_EQ(drawn.GetStyle().foreground.width.x, 3) << "the rest of the user's look comes along";
    EXPECT_EQ(placed->GetStyle().foreground.color, placedColour);
}

// With a book but no chart the command still stores the tool type, yet it sends no hints, unlike
// the same kind of command on a book with a chart. Enabled and checked are independent here: the
// button is disabled and still pressed.
TEST_F(FrameCommandsTest, ChoosingAToolWithoutAChartOnlyStoresIt) {
    test::HintLog log(doc_);
    commands_.Run(32892, &doc_);
    EXPECT_EQ(doc_.GetActiveToolKind(), 24);
    EXPECT_TRUE(log.hints.empty());
    EXPECT_EQ(commands_.Update(32892, &doc_), (CommandState{false, true})) << "no chart: disabled, still pressed";
    EXPECT_EQ(commands_.Update(32892, nullptr), CommandState{}) << "no book: disabled and not pressed";
}

// Several tool types can lead to one button, and some lead to none: types 35 and 1 both press
// 32873, while types 7 and 16 press nothing.
TEST_F(FrameCommandsTest, TheButtonOfTheCurrentToolShowsPressed) {
    AddChart();
    struct Case {
        const char* name;
        int toolType;
        int pressed;  ///< 0: none
    };
    const Case cases[] = {
        {"a line", 35, 32873},      {"an older line", 1, 32873},   {"50%", 7, 0},
        {"bear/bull", 16, 0},       {"an option marker", 32, 32795}, {"the pointer", 0, 32801},
        {"regression channel", 38, 33972},
    };
    for (const Case& c : cases) {
        // The type is set directly on the book, not through a command, so types that no button
        // shows can be tried as well.
        doc_.SetActiveToolKind(c.toolType);
        for (const FrameCommand& row : FrameCommandTable()) {
            if (row.action != FrameAction::SelectTool) continue;
            // Every tool button is compared, not just the expected one, so a second pressed button
            // fails the case. With 0 as the expected id no row matches and all buttons must be up.
            EXPECT_EQ(commands_.Update(row.id, &doc_).checked, row.id == c.pressed)
                << c.name << ": button " << row.id;
        }
    }
}

TEST_F(FrameCommandsTest, ChartTypeRulesOfASpreadChart) {
    AddChart();
    // The type is written straight into the chart, so the rules are tested without running the
    // command that would switch it.
    chart_->TYPE = 5;
    struct Case {
        int command;
        bool enabled;
    };
    // On type 5 both option commands (32794 and 32795) are disabled, while the futures order
    // (32796) and the line (32873) stay enabled. Of the chart type commands listed, 32777 alone
    // remains available.
    const Case cases[] = {{32777, true},  {32990, false}, {32778, false}, {32776, false},
                          {32794, false}, {32795, false}, {32796, true},  {32873, true}};
    for (const Case& c : cases) EXPECT_EQ(commands_.Update(c.command, &doc_).enabled, c.enabled) << c.command;
    // The same chart with another type: command 32778, disabled a moment ago, is now enabled and
    // also checked, while 32777 is enabled but not checked. The state is therefore worked out from
    // the chart's current type at each call.
    chart_->TYPE = 3;
    EXPECT_EQ(commands_.Update(32778, &doc_), (CommandState{true, true})) << "weekly chart";
    EXPECT_EQ(commands_.Update(32777, &doc_), (CommandState{true, false}));
    EXPECT_EQ(commands_.Update(32777, nullptr), CommandState{}) << "no book";
}

// Both commands share one setting: 0 for no filter, 1 for the first command and 2 for the second.
// Running a command whose value is already set clears it to 0, any other start gives the command's
// own value. For example, 33954 turns 1 into 0, but both 0 and 2 into 1, so the two are never
// checked together.
TEST_F(FrameCommandsTest, FilledOrderFilters) {
    struct Case {
        const char* name;
        int from, command, to;
    };
    const Case cases[] = {
        {"All from 1", 1, 33954, 0}, {"All from 0", 0, 33954, 1}, {"All from 2", 2, 33954, 1},
        {"On Position Line from 1", 1, 33956, 2}, {"On Position Line from 2", 2, 33956, 0},
    };
    // Starts at a value that no case expects, so the first case fails if the handler is not
    // called.
    int heard = -1;
    commands_.SetHideFilledOrdersHandler([&heard](int v) { heard = v; });
    for (const Case& c : cases) {
        const std::int32_t from = c.from;
        // Each case writes its own start value, so the result of one case does not feed the next.
        settings::SetProgVal(setting::HIDE_FILLED_ORDERS, &from, sizeof from);
        commands_.Run(c.command, &doc_);
        EXPECT_EQ(ReadInt(setting::HIDE_FILLED_ORDERS), c.to) << c.name;
        EXPECT_EQ(heard, c.to) << c.name << ": the application hears the new value";
        EXPECT_EQ(commands_.Update(33954, &doc_).checked, c.to == 1) << c.name;
        EXPECT_EQ(commands_.Update(33956, &doc_).checked, c.to == 2) << c.name;
    }
}

// Each filter command inverts its own flag, and whether a marker kind is hidden follows from the
// flags together. Futures markers, for example, are hidden by 33965, by 33967 or by 33968.
TEST_F(FrameCommandsTest, PositionFiltersHideTheirKindsOfOrderMarker) {
    AddChart();
    struct Case {
        const char* name;
        std::vector<int> pressed;  ///< filter commands pressed from all cleared
        bool futures, option, physical;  ///< whether each marker kind is hidden
    };
    const Case cases[] = {
        {"none", {}, false, false, false},
        {"all positions", {33965}, true, true, true},
        {"physical", {33966}, false, false, true},
        {"futures and options", {33967}, true, true, false},
        {"futures", {33968}, true, false, false},
        {"options", {33969}, false, true, false},
        {"futures pressed twice", {33968, 33968}, false, false, false},
        {"options and physical", {33969, 33966}, false, true, true},
    };
    for (const Case& c : cases) {
        // The filters live in the FrameCommands object and start cleared, so each case gets an
        // object of its own instead of the fixture's, which would keep the filters pressed by
        // earlier cases.
        FrameCommands commands{playback_};
        test::HintLog log(doc_);
        for (int command : c.pressed) ASSERT_TRUE(commands.Run(command, &doc_)) << c.name;
        const PositionFilters& f = commands.GetPositionFilters();
        EXPECT_EQ(HidesMarker(f, MarkerKind::Futures), c.futures) << c.name;
        EXPECT_EQ(HidesMarker(f, MarkerKind::Option), c.option) << c.name;
        EXPECT_EQ(HidesMarker(f, MarkerKind::Physical), c.physical) << c.name;
        EXPECT_EQ(log.hints.size(), c.pressed.size()) << c.name << ": each press repaints the chart";
        // Goes through all five commands, including those the current View menu would not show.
        // Pressing 33965 hides all three marker kinds, but only 33965 itself becomes checked.
        for (int command : kPositionFilterCommands) {
            bool pressedOdd = false;
            // Counts presses modulo two, the comparison being evaluated before the exclusive or.
            // For 33968 pressed twice the flag goes false, true, false, so the command must end
            // unchecked.
            for (int p : c.pressed) pressedOdd ^= p == command;
            EXPECT_EQ(commands.Update(command, &doc_).checked, pressedOdd) << c.name << ": " << command;
        }
    }
}

TEST(PositionFilterItems, TheViewMenuShowsTheFiltersOfTheHedgingState) {
    // Reduces the items to their command ids and keeps their order, so the comparisons below check
    // the menu's order too.
    auto ids = [](bool hedging) {
        std::vector<int> out;
        for (const PositionFilterItem& item : PositionFilterItems(hedging)) out.push_back(item.command);
        return out;
    };
    EXPECT_EQ(ids(true), (std::vector<int>{33965, 33966, 33967}));
    EXPECT_EQ(ids(false), (std::vector<int>{33965, 33968, 33969}));
    // The doubled ampersand is the menu notation for one visible ampersand, as a single one would
    // mark a shortcut letter. The index relies on the order checked above.
    EXPECT_STREQ(PositionFilterItems(true)[2].text, "Hide All Futures && Options Positions");
}

// Follows the switch through four runs on one book: refused, accepted, off and on again. The
// counters and lists run through the whole test, so each step is checked against the history
// before it.
TEST_F(FrameCommandsTest, SwitchingPhysicalCommoditiesOnAsksOnceWhetherTheUserHedges) {
    AddChart();
    constexpr int kEnable = 33959;
    int asked = 0;
    bool hedgerAnswers = false;
    // Stands in for the modal dialog. The callback returns nothing, so the answer reaches the
    // command through the stored choice. The answer variable is captured by reference, which lets
    // the test change it between two runs.
    commands_.SetHedgerQuestion([&] {
        ++asked;
        HedgerChoiceForTest(hedgerAnswers);
    });
    std::vector<bool> menusRebuilt;
    commands_.SetHedgingChangedHandler([&](bool on) { menusRebuilt.push_back(on); });
    // Starting from 0 makes each change visible: the refused run leaves 0, switching on stores 2
    // and switching off stores 1, not the original 0.
    settings::SetProgVal(setting::HIDE_FILLED_ORDERS, &kFilledOrdersShown, sizeof kFilledOrdersShown);
    // Cleared beforehand so that the 1 found after the hedger's answer must come from the command.
    const std::uint8_t noLastBook = 0;
    settings::SetProgVal(setting::Last_Book, &noLastBook, 1);

    // A speculator's answer: nothing changes, and the question comes again next time.
    commands_.Run(kEnable, &doc_);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(doc_.IsHedgingEnabled());
    EXPECT_EQ(ReadInt(setting::HIDE_FILLED_ORDERS), kFilledOrdersShown);
    EXPECT_TRUE(menusRebuilt.empty());
    EXPECT_FALSE(commands_.Update(kEnable, &doc_).checked);

    // A hedger's answer switches hedging on.
    hedgerAnswers = true;
    {
        test::HintLog log(doc_);
        commands_.Run(kEnable, &doc_);
        EXPECT_EQ(asked, 2);
        EXPECT_TRUE(doc_.IsHedgingEnabled());
        EXPECT_EQ(ReadInt(setting::HIDE_FILLED_ORDERS), 2) << "filled orders on a position line hidden";
        // Both settings are one byte wide, so they are read with a size of 1 and not through
        // ReadInt.
        std::uint8_t lastBook = 0, asked757 = 0;
        settings::GetProgVal(setting::Last_Book, &lastBook, 1);
        settings::GetProgVal(setting::IS_HEDGING_ENABLED_ONETIMEPOP, &asked757, 1);
        EXPECT_EQ(lastBook, 1);
        EXPECT_EQ(asked757, 1);
        // Searches the log for the hint instead of comparing the whole list, so other hints sent
        // by the same command do not matter.
        EXPECT_NE(std::find(log.hints.begin(), log.hints.end(),
                            std::pair<int, int>{orva::document::hint::kHedgingChanged, 0}),
                  log.hints.end());
        EXPECT_EQ(menusRebuilt, std::vector<bool>{true});
        EXPECT_TRUE(commands_.Update(kEnable, &doc_).checked);
    }

    // Off again, and on again: no more questions.
    commands_.Run(kEnable, &doc_);
    EXPECT_FALSE(doc_.IsHedgingEnabled());
    EXPECT_EQ(ReadInt(setting::HIDE_FILLED_ORDERS), 1);
    commands_.Run(kEnable, &doc_);
    EXPECT_TRUE(doc_.IsHedgingEnabled());
    // Still the two questions from before: once hedging has been accepted, switching it on again
    // does not ask.
    EXPECT_EQ(asked, 2);
    // One entry for each real change. The refused attempt left none, so the list holds on, off and
    // on.
    EXPECT_EQ(menusRebuilt, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(commands_.Update(kEnable, nullptr), CommandState{}) << "no book: disabled";
}

// The control panel's Delete reaches the frame, which deletes the account's
// first selected order and tells the views.
TEST_F(FrameCommandsTest, DeleteRemovesTheFirstSelectedOrder) {
    AddChart();
    orva::trading::OrvaAccount& account = doc_.GetAccount();
    // The account takes over the order, so the raw pointer is taken before the move. The callers
    // use it only to recognise the order later.
    auto add = [&account](bool selected) {
        auto order = std::make_unique<orva::trading::FuturesOrder>();
        order->buy = true;
        order->orderType = orva::trading::kStop;
        order->orderPrice = 500.0;
        order->quantity = 1;
        order->SetAssociation(orva::trading::AssocSelected, selected);
        orva::trading::OrderBase* raw = order.get();
        account.AddOrder(std::move(order));
        return raw;
    };
    // Compares addresses and never reads through the given pointer, so it may be asked about an
    // order that has already been deleted.
    auto holds = [&account](const orva::trading::OrderBase* order) {
        for (std::size_t i = 0; i < account.Orders().Size(); ++i)
            if (&account.Orders().At(i) == order) return true;
        return false;
    };
    // The unselected order goes in first, so the test would notice a deletion that simply took the
    // earliest order.
    const orva::trading::OrderBase* kept = add(false);
    {
        test::HintLog log(doc_);
        EXPECT_FALSE(DeleteSelectedOrder(&doc_)) << "nothing selected";
        EXPECT_TRUE(holds(kept));
        EXPECT_TRUE(log.hints.empty());
    }
    const orva::trading::OrderBase* selected = add(true);
    {
        // Created after the order was added, so the log starts with the deletion.
        test::HintLog log(doc_);
        EXPECT_TRUE(DeleteSelectedOrder(&doc_));
        EXPECT_FALSE(holds(selected)) << "the selected order is gone";
        EXPECT_TRUE(holds(kept)) << "the other stays";
        // The account tells of the deletion itself; the frame's two hints come last.
        const std::vector<std::pair<int, int>> expected = {{orva::document::hint::kCurrentChanged, 0},
                                                           {orva::document::hint::kRedraw, 0}};
        // Guards the iterator arithmetic below: with fewer than two hints, end minus 2 would point
        // before the beginning.
        ASSERT_GE(log.hints.size(), 2u);
        const std::vector<std::pair<int, int>> last(log.hints.end() - 2, log.hints.end());
        EXPECT_EQ(last, expected);
    }
    EXPECT_FALSE(DeleteSelectedOrder(nullptr)) << "no book";
}

TEST_F(FrameCommandsTest, RevertClearsEveryGroupOfTheProfile) {
    // Writes one value into each group the reset must clear: a numbered setting, a text under
    // Settings, the recent file list and the bar layout. It runs before both cases, so each starts
    // from a filled profile.
    auto fill = [] {
        const std::int32_t width = 500;
        settings::SetProgVal(setting::TAB_DEF_WID, &width, sizeof width);
        settings::WriteProfileText("Settings", "WindowPos", "2,3,-1,-1,-8,-8,100,100,900,700");
        settings::WriteProfileText("Recent File List", "File1", "/tmp/a.qvn");
        // The 3000 characters of padding make this text far longer than the other values, so the
        // check covers clearing a long layout as well.
        SaveBarLayout("layout2|name=Bar313|" + std::string(3000, 'x'));
    };
    struct Case {
        const char* name;
        int answer;
        bool cleared;
    };
    // The refusal must come first. The accepted reset leaves RESET_TOOLBARS at 1, which would
    // break the expected 0 if the No case ran after it.
    for (const Case c : {Case{"answered No", platform::kIdNo, false}, Case{"answered Yes", platform::kIdYes, true}}) {
        fill();
        // The answer is queued before the command runs, because the command asks during the call.
        prompter_.Then(c.answer);
        commands_.Run(32858, &doc_);
        EXPECT_EQ(settings::GetProfileText("Settings", "WindowPos").empty(), c.cleared) << c.name;
        EXPECT_EQ(settings::GetProfileText("Recent File List", "File1").empty(), c.cleared) << c.name;
        EXPECT_EQ(LoadBarLayout().empty(), c.cleared) << c.name;
        // Compared with 500 instead of with a particular reset value: after No the width must
        // still be 500, after Yes it may be anything else.
        EXPECT_EQ(ReadInt(setting::TAB_DEF_WID) == 500, !c.cleared) << c.name;
        std::uint8_t reset = 0;
        settings::GetProgVal(setting::RESET_TOOLBARS, &reset, 1);
        EXPECT_EQ(reset, c.cleared ? 1 : 0) << c.name << ": the next start lays the bars out afresh";
    }
}

// Sets every flag to its silenced value first, so each check afterwards proves a change. The flags
// do not share one sense: the answers and VIDEO_SHOW go from 0 to 1, while
// SHOW_DELETE_CLOSED_SESSIONS goes from 1 to 0.
TEST_F(FrameCommandsTest, ResetQuestionsAsksEverythingAgain) {
    std::array<std::uint8_t, 255> answers{};
    settings::SetProgVal(setting::USERS_ANSWERS, answers.data(), 255);
    const std::uint8_t off = 0;
    settings::SetProgVal(setting::VIDEO_SHOW, &off, 1);
    const std::int32_t one = 1;
    settings::SetProgVal(setting::SHOW_DELETE_CLOSED_SESSIONS, &one, sizeof one);
    commands_.Run(32893, &doc_);
    // Reads back into the array that still holds the zeros written above, so a read that delivers
    // nothing fails the loop below.
    settings::GetProgVal(setting::USERS_ANSWERS, answers.data(), 255);
    for (std::size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i], 1) << "question " << i;
    std::uint8_t video = 0;
    settings::GetProgVal(setting::VIDEO_SHOW, &video, 1);
    EXPECT_EQ(video, 1);
    EXPECT_EQ(ReadInt(setting::SHOW_DELETE_CLOSED_SESSIONS), 0);
}

// The chart is added without options, so the command shows a message and leaves the current tool
// alone. The count is asserted first because the next line reads the first message.
TEST_F(FrameCommandsTest, OptionOrdersNeedTheChartsOptions) {
    AddChart();
    commands_.Run(32794, &doc_);
    ASSERT_EQ(prompter_.Count(), 1u);
    EXPECT_EQ(prompter_.Asked()[0].text, L"You've not selected options for this chart in the Commodity Chooser.");
    EXPECT_NE(doc_.GetActiveToolKind(), 34) << "no option tool without options";
}

TEST(FrameCommandTable, MenuIdsStayInTheToolkitsRangeAndLeadBack) {
    std::set<int> ids;
    // Checks each row both ways, from command to menu id and back, and uses the set to catch two
    // rows with the same command id, which would make the way back ambiguous.
    for (const FrameCommand& c : FrameCommandTable()) {
        EXPECT_TRUE(ids.insert(c.id).second) << "command " << c.id << " has two rows";
        const int menuId = MenuIdOf(c.id);
        EXPECT_GT(menuId, 0) << c.id;
        // 0x7fff is 32767, the toolkit's limit. Commands such as 33990 lie above it, which is why
        // menu items carry the base plus the row and not the command id itself.
        EXPECT_LT(menuId, 0x7fff) << c.id;
        EXPECT_EQ(CommandOfMenuId(menuId), c.id) << c.id;
    }
    EXPECT_EQ(MenuIdOf(12345), 0) << "not a command of the frame";
    // The ids just outside both ends of the table: one below the base, and the base plus the
    // number of rows, which is one past the last row.
    EXPECT_EQ(CommandOfMenuId(kMenuIdBase - 1), 0);
    EXPECT_EQ(CommandOfMenuId(kMenuIdBase + static_cast<int>(FrameCommandTable().size())), 0);
}

// Every button of every bar and every key of the frame runs a command of the
// table whose kind acts, and that command is enabled in some state of the
// book: none is left greyed for good.
TEST_F(FrameCommandsTest, EveryButtonAndKeyReachesACommandThatIsEnabledInSomeState) {
    std::vector<int> commands;
    for (const ToolbarDef& def : Toolbars())
        for (const ToolbarButton& b : def.buttons)
            if (b.command != 0) commands.push_back(b.command);
    for (const FrameKey& k : FrameKeyTable()) commands.push_back(k.command);

    orva::marketdata::VSymbolDatabase symbols;
    struct State {
        const char* name;
        std::function<void()> enter;
    };
    // The states are entered in this order on one book and add up: the hedging state still has the
    // chart of the state before it, and the last one uses the chart_ that the second one set.
    // Reordering them would change what each one tests.
    const State states[] = {
        {"a book without a chart", [] {}},
        {"a daily chart", [&] { AddChart(); }},
        {"a daily chart of a hedging book", [&] { doc_.SetHedgingEnabled(true); }},
        {"with the symbol list", [&] { doc_.SetSymbolDatabase(&symbols); }},
        {"stepped back on a chart with options",
         [&] {
             // The test symbols must be in place before the option chain is looked up in the next
             // line.
             orva::trading::test::TradingSymbols::Ensure();
             chart_->optionsMonth = orva::trading::FindOptionChain(orva::trading::test::kCornId, "2014H");
             doc_.StepCurrentBar(-10);
         }},
    };
    std::map<int, std::vector<std::string>> enabledIn;
    for (const State& state : states) {
        state.enter();
        // A command bound to both a button and a key appears twice in the list and is then
        // recorded twice. That does no harm, since only an empty record counts as a failure.
        for (int command : commands)
            if (commands_.Update(command, &doc_).enabled) enabledIn[command].push_back(state.name);
    }
    for (int command : commands) {
        const FrameCommand* c = FindFrameCommand(command);
        // Must be an assertion that ends the test, because the checks after it read through the
        // pointer.
        ASSERT_NE(c, nullptr) << "command " << command << " is bound to no row of the table";
        EXPECT_NE(c->action, FrameAction::Window) << "command " << command << " (" << c->prompt << ") does nothing";
        EXPECT_FALSE(enabledIn[command].empty())
            << "command " << command << " (" << c->prompt << ") is disabled in every state";
    }
}

// Keys reach their commands whatever the letter's case; other keys none.
TEST(FrameKeyTable, KeysLeadToTheirCommands) {
    struct Case {
        const char* name;
        int key;
        int command;
    };
    // Function keys are numbered from 0x10000, so F8 is 0x10008 and cannot be mistaken for a
    // character. The F8 and G rows show that a key without a command gives 0.
    const Case cases[] = {
        {"Space: the next study", ' ', 32931},
        {"F9: the on-screen text", FrameKey::kF9, 1051},
        {"H: the control panel", 'H', 32859},
        {"h as H", 'h', 32859},
        {"F8: nothing", FrameKey::kFunctionKey + 8, 0},
        {"G: nothing", 'G', 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CommandOfKey(c.key), c.command) << c.name;
}

// CASH places a cash transaction where the chart's contract has a physical
// position; elsewhere it asks whether to enter one first.
TEST_F(FrameCommandsTest, CashNeedsAPhysicalPositionOfTheChartsContract) {
    constexpr int kCash = 33958;
    constexpr int kPhysicalOrderType = 36;
    AddChart();
    // A chart alone is not enough: the command becomes enabled only once the book has hedging
    // switched on.
    EXPECT_FALSE(commands_.Update(kCash, &doc_).enabled) << "without hedging";
    doc_.SetHedgingEnabled(true);
    EXPECT_TRUE(commands_.Update(kCash, &doc_).enabled);

    prompter_.Then(orva::platform::kIdNo);
    // Run still returns true when the user answers No: the result says that the command was
    // handled, not that a tool was chosen.
    ASSERT_TRUE(commands_.Run(kCash, &doc_));
    ASSERT_EQ(prompter_.Asked().size(), 1u);
    EXPECT_EQ(prompter_.Asked()[0].caption, L"Physical Commodity Position Setup Required");
    EXPECT_NE(prompter_.Asked()[0].text.find(L"Before you are able to place a physical commodity transaction"),
              std::wstring::npos);
    EXPECT_NE(doc_.GetActiveToolKind(), kPhysicalOrderType);

    // Creates the physical position under the chart's own contract key. This is the only thing
    // that changes between the two runs, so it is what makes the second one choose the tool
    // without a question.
    doc_.GetAccount().GetOrCreateHedgeInfo(chart_->GetContractKey(), L"bin");
    ASSERT_TRUE(commands_.Run(kCash, &doc_));
    EXPECT_EQ(prompter_.Asked().size(), 1u) << "no question with a position";
    EXPECT_EQ(doc_.GetActiveToolKind(), kPhysicalOrderType);
    EXPECT_TRUE(commands_.Update(kCash, &doc_).checked);
}

// The Play submenu names every playback command apart.
TEST(FrameCommandTable, ThePlayMenuTellsEveryPlaybackCommandApart) {
    std::map<std::string, int> seen;
    for (const FrameCommand& c : FrameCommandTable()) {
        // Play to end is left out of the comparison; the other playback commands must each have a
        // text of their own.
        if (c.action != FrameAction::Playback || c.id == playback_cmd::kPlayToEnd) continue;
        const std::string text = PlayMenuText(c.id);
        EXPECT_FALSE(text.empty()) << c.id;
        // On a repeated text emplace keeps the earlier entry and returns an iterator to it, so the
        // failure message can name both commands.
        const auto [at, added] = seen.emplace(text, c.id);
        EXPECT_TRUE(added) << "\"" << text << "\" names both " << at->second << " and " << c.id;
    }
    EXPECT_EQ(PlayMenuText(playback_cmd::kPlay), "Play Chart");
    EXPECT_EQ(PlayMenuText(playback_cmd::kPlayBackward), "Play Chart (backward)");
}

// The frame binds the book's overlay toggles only through its command table:
// each toggle must have its row there, and running the row switches the overlay.
TEST_F(FrameCommandsTest, EveryOverlayToggleOfTheBookIsAFrameCommand) {
    AddChart();
    for (const orva::document::DocCommand& toggle : orva::document::OverlayCommands()) {
        // The book's overlay list can hold commands of other kinds too, and only the toggles are
        // required to have a row here.
        if (toggle.kind != orva::document::CommandKind::OverlayToggle) continue;
        const FrameCommand* row = FindFrameCommand(toggle.id);
        ASSERT_NE(row, nullptr) << "overlay command " << toggle.id << " has no row";
        EXPECT_EQ(row->action, FrameAction::DocOverlay) << toggle.id;
    }
    // Running a row asks the chart window to switch that overlay.
    struct FrameCommandsOverlayWindow : orva::test::NullFrameServices {
        std::vector<int> switched;
        bool SelectOverlay(int overlayCode) override {
            switched.push_back(overlayCode);
            return true;
        }
    } window;
    // The book keeps using this local object until it is told otherwise, and the book outlives the
    // test body, so the pointer is taken back below before the window goes out of scope.
    doc_.SetFrameServices(&window);
    constexpr int kBollingerBands = 33919;
    constexpr int kBollingerCode = 119;
    // An expectation and not an assertion: the test must go on after a failure to reach the line
    // that takes the window back from the book.
    EXPECT_TRUE(commands_.Run(kBollingerBands, &doc_));
    doc_.SetFrameServices(nullptr);
    // The window is handed the overlay code 119, not the command id 33919, and exactly once.
    EXPECT_EQ(window.switched, std::vector<int>{kBollingerCode});
}

// Looks up each button's menu, runs the menu's one command and checks that it brings up the right
// settings page. Several buttons may share a page: both STRK buttons lead to page 26, and the
// three pivot buttons to page 50 under titles of their own.
TEST_F(FrameCommandsTest, ButtonMenusOpenTheSettingsPages) {
    struct Case {
        const char* name;
        int button;
        bool overlayBar;
        const char* item;   ///< nullptr: no menu
        int firstHint, page;  ///< the numbers the two hints carry
    };
    const Case cases[] = {
        {"RSI", 32980, false, "RSI Preferences", 0, 22},
        {"Volume and Open Interest", 32811, false, "VOI Preferences", 0, 29},
        {"STRK from its own pop-up", 32984, false, "STRK Preferences", 0, 26},
        {"STRK from the OSV Strike pop-up", 32974, false, "STRK Preferences", 0, 26},
        {"Quartz Nine", 33911, false, "QZ9 Preferences", 0, 35},
        {"Bollinger Bands overlay", 33919, true, "BB Preferences", 94, 94},
        {"daily pivots", 33924, true, "PVTD Preferences", 50, 50},
        {"weekly pivots", 33925, true, "PVTW Preferences", 50, 50},
        {"monthly pivots", 33926, true, "PVTM Preferences", 50, 50},
        {"a separator", 0, false, nullptr, 0, 0},
        {"the single indicator mode", 32774, false, nullptr, 0, 0},
        {"the overlay mode", 32773, false, nullptr, 0, 0},
        {"an indicator button on the overlay bar", 32980, true, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        // The lookup depends on the bar as well as on the button: 32980 has a menu on the
        // indicator bar and none when asked for on the overlay bar.
        const ButtonMenu* menu = FindButtonMenu(c.button, c.overlayBar);
        if (c.item == nullptr) {
            EXPECT_EQ(menu, nullptr) << c.name;
            // The case ends here, since there is no menu to read or command to run.
            continue;
        }
        ASSERT_NE(menu, nullptr) << c.name;
        EXPECT_EQ(PrefsItemText(menu->command), c.item) << c.name;
        test::HintLog log(doc_);
        ASSERT_TRUE(commands_.Run(menu->command, &doc_)) << c.name;
        // Indicator and overlay pages are announced by different hints. For studies the first hint
        // carries 0, for overlays it carries the page number itself.
        const int pageHint = c.overlayBar ? orva::document::hint::kOverlayPage : orva::document::hint::kStudyPage;
        const std::vector<std::pair<int, int>> expected = {{orva::document::hint::kSelectPrefs, c.firstHint},
                                                           {pageHint, c.page}};
        EXPECT_EQ(log.hints, expected) << c.name;
    }
}

TEST_F(FrameCommandsTest, HelpPagesOpenInTheBrowser) {
    std::vector<std::string> opened;
    // Collects the addresses instead of starting a browser, so the test can compare them.
    commands_.SetUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    commands_.SetVersion("5.0.1.7");
    // The manual's pages on a help site the user set (else the installed manual's files).
    const std::string site = "https://help.quorvane.example/";
    // The help site must be stored before the commands run. The size counts the terminating zero
    // of the text, hence the added 1.
    registry_->SetValue(orva::platform::RegRoot::CurrentUser, orva::chartview::kHelpKey,
                        orva::chartview::kHelpSiteValue, orva::platform::RegType::Text, site.c_str(),
                        static_cast<std::uint32_t>(site.size() + 1));
    struct Case {
        const char* name;
        int command;
        orva::document::COrvaDoc* doc;
        const char* url;  ///< nullptr: nothing opened
    };
    const Case cases[] = {
        {"Online Manual", 32856, &doc_, "https://help.quorvane.example/node/1457"},
        {"Keyboard Shortcuts", 32855, &doc_, "https://help.quorvane.example/node/1474"},
        {"Video Tutorials", 32916, &doc_, "https://www.quorvane.example/support/videos/futures-eod/"},
        {"Video Tutorials without a book", 32916, nullptr, nullptr},
        {"Account Manager", 32857, &doc_, "https://www.quorvane.example/account/"},
        {"Report A Problem", 33893, &doc_, "https://support.quorvane.example/report_bug.cgi?pid=359&version=5.0.1.7"},
    };
    for (const Case& c : cases) {
        // Emptied for every case, so the row that expects nothing is not confused by an address
        // from the row before.
        opened.clear();
        commands_.Run(c.command, c.doc);
        if (c.url == nullptr) {
            EXPECT_TRUE(opened.empty()) << c.name;
        } else {
            EXPECT_EQ(opened, std::vector<std::string>{c.url}) << c.name;
        }
    }
    commands_.SetVersion("5.0&key=secret");
    opened.clear();
    commands_.Run(33893, &doc_);
    EXPECT_EQ(opened, std::vector<std::string>{"https://support.quorvane.example/report_bug.cgi?pid=359&version=5.0"})
        << "only a version goes into the address";
}

}  // namespace
}  // namespace orva::app
