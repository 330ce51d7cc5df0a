// The docking bars as data: picture and button sizes by screen resolution,
// every button bound to a command of the frame, the first layout on wide and
// narrow screens, and the check of a saved layout.
#include "app/Toolbars.h"

#include <gtest/gtest.h>

#include <set>

#include "app/FrameCommands.h"
#include "platform/Registry.h"

namespace orva::app {
namespace {

// The expected sizes agree with 20 * ppi / 96 rounded to the nearest pixel and then taken down to
// 20, 30 or 40: 141 gives 29.4, so 29 and still 20, while 142 gives 29.6, so 30.
TEST(Toolbars, IconSizeFollowsTheScreenResolution) {
    struct Case {
        int ppi, icon;
    };
    // The pairs 141/142 and 189/190 sit on either side of the two steps, so a changed rounding
    // rule shows up here first.
    for (const Case c : {Case{96, 20}, Case{120, 20}, Case{141, 20}, Case{142, 30}, Case{144, 30}, Case{168, 30}, Case{189, 30}, Case{190, 40},
                         Case{192, 40}, Case{288, 40}})
        EXPECT_EQ(IconSizeFor(c.ppi), c.icon) << c.ppi << " pixels per inch (half a pixel rounds up)";
}

// A button is its picture plus 7 pixels across and 6 down: 60 x 20 becomes 67 x 26. The Wide shape
// at 40 is 71 across, not twice the 36 it has at 20, so its width can't be had by plain scaling.
// None stays 0 x 0 and gets no margin.
TEST(Toolbars, ButtonSizesByShapeAndIconSize) {
    struct Case {
        const char* name;
        ImageShape shape;
        int icon;
        PixelSize image, button;
    };
    const Case cases[] = {
        {"square at 20", ImageShape::Square, 20, {20, 20}, {27, 26}},
        {"square at 30", ImageShape::Square, 30, {30, 30}, {37, 36}},
        {"square at 40", ImageShape::Square, 40, {40, 40}, {47, 46}},
        {"order placement at 20", ImageShape::Triple, 20, {60, 20}, {67, 26}},
        {"order placement at 40", ImageShape::Triple, 40, {120, 40}, {127, 46}},
        {"indicator buttons at 20", ImageShape::Wide, 20, {36, 20}, {43, 26}},
        {"indicator buttons at 30", ImageShape::Wide, 30, {54, 30}, {61, 36}},
        {"indicator buttons at 40", ImageShape::Wide, 40, {71, 40}, {78, 46}},
        {"the current price bar has no buttons", ImageShape::None, 20, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageSizeFor(c.shape, c.icon), c.image) << c.name;
        EXPECT_EQ(ButtonSizeFor(c.shape, c.icon), c.button) << c.name;
    }
}

// Checks the toolbar table against the frame's command table in both directions: a bar leads to
// its View command, and that command's argument and the reverse lookup lead back to the same bar.
TEST(Toolbars, EveryButtonIsACommandOfTheFrameWithATooltip) {
    std::set<int> barIds;
    for (const ToolbarDef& bar : Toolbars()) {
        EXPECT_TRUE(barIds.insert(bar.barId).second) << "bar " << bar.barId << " twice";
        const FrameCommand* view = FindFrameCommand(bar.viewCommand);
        // An ASSERT because the next lines dereference `view`; a failure here ends the whole test,
        // so later bars go unchecked.
        ASSERT_NE(view, nullptr) << bar.caption << ": no View command " << bar.viewCommand;
        EXPECT_EQ(view->action, FrameAction::ToggleBar) << bar.caption;
        EXPECT_EQ(view->arg, bar.barId) << bar.caption;
        // Compares addresses, so the lookup has to return the table's own element, not an equal
        // copy. Two bars sharing a View command would fail here for one of them.
        EXPECT_EQ(FindToolbarByViewCommand(bar.viewCommand), &bar) << bar.caption;
        for (const ToolbarButton& b : bar.buttons) {
            // Separators carry command 0, which is neither looked up nor expected to have a
            // tooltip.
            if (b.command == 0) continue;
            EXPECT_NE(FindFrameCommand(b.command), nullptr) << bar.caption << ": button " << b.command;
            EXPECT_FALSE(ButtonTooltip(b.command).empty()) << bar.caption << ": button " << b.command;
        }
    }
    // Eleven toolbars and the current price bar; adding a bar to the table means raising this
    // count.
    EXPECT_EQ(barIds.size(), 12u);
    EXPECT_EQ(ButtonTooltip(32935), "Play to end: All charts") << "the play-to-end button names its mode";
}

// CASH and PHYS of the Order Placement bar show only while the book hedges;
// no other bar's buttons depend on hedging.
TEST(Toolbars, PhysicalCommodityButtonsShowOnlyWhileHedging) {
    // Reduces buttons to their command numbers, since ToolbarButton has no equality operator and
    // the vectors could not be compared directly.
    auto commands = [](const std::vector<ToolbarButton>& buttons) {
        std::vector<int> ids;
        for (const ToolbarButton& b : buttons) ids.push_back(b.command);
        return ids;
    };
    const ToolbarDef& order = *FindToolbar(bar_id::kOrderTools);
    EXPECT_EQ(commands(ShownButtons(order, true)), (std::vector<int>{32796, 32794, 32795, 33958, 33962}))
        << "hedging: FUT, CALL, PUT, CASH, PHYS";
    EXPECT_EQ(commands(ShownButtons(order, false)), (std::vector<int>{32796, 32794, 32795}))
        << "not hedging: FUT, CALL, PUT";
    // With CASH and PHYS dropped, the last button is PUT, whose picture is still index 2 of the
    // bar's strip. Leaving buttons out must not renumber the pictures.
    EXPECT_EQ(ShownButtons(order, false).back().image, 2) << "each button keeps its picture";
    for (const ToolbarDef& bar : Toolbars()) {
        if (bar.barId == bar_id::kOrderTools) continue;
        // A bar holding a physical-commodity button would come back shorter than its own list
        // here, as hedging is off.
        EXPECT_EQ(ShownButtons(bar, false).size(), bar.buttons.size()) << bar.caption;
    }
}

// Gives the bar's index in the layout vector, which is not its position within a row; -1 when the
// layout has no entry for it.
int PlacementIndex(const std::vector<BarPlacement>& layout, int barId) {
    for (std::size_t i = 0; i < layout.size(); ++i)
        if (layout[i].barId == barId) return static_cast<int>(i);
    return -1;
}

TEST(Toolbars, FirstLayoutOnWideAndNarrowScreens) {
    // One width for each bar in Toolbars() order. At 100 pixels the six top bars take 600, which
    // fits even the 640 screen, so no top row wraps in this test.
    std::vector<int> widths(Toolbars().size(), 100);
    struct Case {
        const char* name;
        int screenWidth;
        DockSide playSide;
    };
    // The play and sizing controls start on the right edge from 701 pixels up and on the bottom
    // edge at 700 or less.
    for (const Case& c : {Case{"wide screen", 1280, DockSide::Right}, Case{"701 pixels", 701, DockSide::Right},
                          Case{"700 pixels", 700, DockSide::Bottom}, Case{"narrow screen", 640, DockSide::Bottom}}) {
        const auto layout = DefaultToolbarLayout(c.screenWidth, widths);
        ASSERT_EQ(layout.size(), Toolbars().size()) << c.name << ": every bar placed once";
        const BarPlacement& play = layout[static_cast<std::size_t>(PlacementIndex(layout, bar_id::kPlayControls))];
        const BarPlacement& sizing = layout[static_cast<std::size_t>(PlacementIndex(layout, bar_id::kSizing))];
        EXPECT_EQ(play.side, c.playSide) << c.name;
        EXPECT_EQ(sizing.side, c.playSide) << c.name;
        EXPECT_EQ(sizing.row, play.row) << c.name << ": sizing controls beside or under the play controls";
        EXPECT_EQ(sizing.position, play.position + 1) << c.name;
        for (const BarPlacement& p : layout) {
            // These four bars start hidden but still have a placement, as the size check above
            // counts them too.
            const bool hidden = p.barId == bar_id::kCurrentPrice || p.barId == bar_id::kOverlays ||
                                p.barId == bar_id::kIndicators || p.barId == bar_id::kAddOnIndicators;
            EXPECT_EQ(p.shown, !hidden) << c.name << ": bar " << p.barId;
        }
    }
}

TEST(Toolbars, ARowThatRunsPastTheScreenGoesOnInTheNextRow) {
    // The six top bars, 300 pixels each, on a screen 1000 pixels wide: three a row.
    std::vector<int> widths(Toolbars().size(), 300);
    const auto layout = DefaultToolbarLayout(1000, widths);
    struct Case {
        int barId, row, position;
    };
    // The fourth bar would end at 1200, past 1000, so it opens row 1, and positions count from 0
    // again in that row.
    const Case cases[] = {{bar_id::kFile, 0, 0},           {bar_id::kChartTools, 0, 1},
                          {bar_id::kAdvancedTools, 0, 2},  {bar_id::kNotationTools, 1, 0},
                          {bar_id::kAccountingTools, 1, 1}, {bar_id::kOrderTools, 1, 2}};
    for (const Case& c : cases) {
        const BarPlacement& p = layout[static_cast<std::size_t>(PlacementIndex(layout, c.barId))];
        EXPECT_EQ(p.side, DockSide::Top) << c.barId;
        EXPECT_EQ(p.row, c.row) << "bar " << c.barId;
        EXPECT_EQ(p.position, c.position) << "bar " << c.barId;
    }
}

TEST(Toolbars, ADockedRowRunningPastTheFrameGoesOnInTheNextRow) {
    struct Case {
        const char* name;
        std::vector<DockedBar> bars;
        int available;
        std::vector<DockedPlace> expected;
    };
    // Bars read as id, row, x, width and places as id, row, x. In the case of the bar that grew,
    // bar 2 is recorded at 300 but bar 1 now ends at 600; pushed there, bar 2 would end at 900,
    // past 800, so it wraps to row 1.
    const Case cases[] = {
        {"a row that fits stays, gaps and all",
         {{1, 0, 0, 300}, {2, 0, 350, 300}},
         1000,
         {{1, 0, 0}, {2, 0, 350}}},
        {"the bar cut by the edge and the one after it start the next row at x 0",
         {{1, 0, 0, 400}, {2, 0, 400, 400}, {3, 0, 800, 300}, {4, 0, 1100, 200}},
         1000,
         {{1, 0, 0}, {2, 0, 400}, {3, 1, 0}, {4, 1, 300}}},
        {"a bar ending on the edge fits",
         {{1, 0, 0, 600}, {2, 0, 600, 400}},
         1000,
         {{1, 0, 0}, {2, 0, 600}}},
        {"an overflow longer than a row wraps again",
         {{1, 0, 0, 600}, {2, 0, 600, 600}, {3, 0, 1200, 600}},
         1000,
         {{1, 0, 0}, {2, 1, 0}, {3, 2, 0}}},
        {"the rows further in move one on",
         {{1, 0, 0, 700}, {2, 0, 700, 700}, {3, 1, 0, 500}},
         1000,
         {{1, 0, 0}, {2, 1, 0}, {3, 2, 0}}},
        {"a bar wider than the frame alone in its row stays",
         {{1, 0, 0, 1200}, {2, 1, 0, 100}},
         1000,
         {{1, 0, 0}, {2, 1, 0}}},
        {"a bar that grew pushes the ones after it on, past the edge",
         {{1, 0, 0, 600}, {2, 0, 300, 300}},
         800,
         {{1, 0, 0}, {2, 1, 0}}},
        {"bars given out of order are read by row and place",
         {{3, 0, 800, 300}, {1, 0, 0, 400}, {2, 0, 400, 400}},
         1000,
         {{1, 0, 0}, {2, 0, 400}, {3, 1, 0}}},
    };
    for (const Case& c : cases) {
        const std::vector<DockedPlace> placed = WrapDockRows(c.bars, c.available);
        // Must stop on a size mismatch, since the loop uses one index for both lists. Comparing by
        // index also pins the order of the result: by row and then x, whatever order the bars came
        // in.
        ASSERT_EQ(placed.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].barId, c.expected[i].barId) << c.name << " #" << i;
            EXPECT_EQ(placed[i].row, c.expected[i].row) << c.name << ": bar " << placed[i].barId << " row";
            EXPECT_EQ(placed[i].x, c.expected[i].x) << c.name << ": bar " << placed[i].barId << " x";
        }
    }
}

TEST(Toolbars, RowsWrappedByANarrowFrameComeBackTogetherWhenItWidens) {
    DockRowFlow flow;
    // Together the bars need 1100 pixels: too much for 900 or 700, but within 1600.
    const std::vector<DockedBar> oneRow = {{1, 0, 0, 400}, {2, 0, 400, 400}, {3, 0, 800, 300}};
    // Narrowed: the third bar goes on in the next row.
    const std::vector<DockedPlace> narrow = flow.Flow(7, oneRow, 900);
    EXPECT_EQ(narrow, (std::vector<DockedPlace>{{1, 0, 0}, {2, 0, 400}, {3, 1, 0}}));
    // Narrower still, from the layout the frame then shows.
    const std::vector<DockedBar> shown = {{1, 0, 0, 400}, {2, 0, 400, 400}, {3, 1, 0, 300}};
    // `shown` repeats the places just given out, so the flow starts again from the single row. Bar
    // 2 would end at 800 and wraps, and bar 3 follows it at 400, ending exactly on 700. Had
    // `shown` been taken as the user's layout, bar 3 would have been pushed to row 2 instead.
    EXPECT_EQ(flow.Flow(7, shown, 700), (std::vector<DockedPlace>{{1, 0, 0}, {2, 1, 0}, {3, 1, 400}}));
    // Widened (maximized): back in the row the user left.
    const std::vector<DockedBar> narrower = {{1, 0, 0, 400}, {2, 1, 0, 400}, {3, 1, 400, 300}};
    // Only the remembered row can give this result, because wrapping the two rows passed in would
    // leave them as two.
    EXPECT_EQ(flow.Flow(7, narrower, 1600), (std::vector<DockedPlace>{{1, 0, 0}, {2, 0, 400}, {3, 0, 800}}));
    // Saved while wrapped, the layout is the one the user left.
    flow.Flow(7, {{1, 0, 0, 400}, {2, 0, 400, 400}, {3, 0, 800, 300}}, 700);
    EXPECT_EQ(flow.Unwrapped(7), (std::vector<DockedPlace>{{1, 0, 0}, {2, 0, 400}, {3, 0, 800}}));
    // Another dock is kept apart.
    EXPECT_TRUE(flow.Unwrapped(8).empty());
}

TEST(Toolbars, ABarTheUserMovedOrShowsAgainKeepsItsPlace) {
    DockRowFlow flow;
    flow.Flow(1, {{1, 0, 0, 400}, {2, 0, 400, 400}, {3, 0, 800, 300}}, 900);
    // The user drags bar 1 into a row of its own below the others: that is the layout kept.
    const std::vector<DockedBar> moved = {{2, 0, 0, 400}, {3, 1, 0, 300}, {1, 2, 0, 400}};
    // The order differs from the places given last, so `moved` becomes the layout the user left;
    // at 1600 nothing wraps and it comes back unchanged.
    EXPECT_EQ(flow.Flow(1, moved, 1600), (std::vector<DockedPlace>{{2, 0, 0}, {3, 1, 0}, {1, 2, 0}}));
    // Bar 3 hidden: the rows close up; shown again (the frame puts it back
    // in its old row beside bar 1), it comes back to its own row.
    const std::vector<DockedBar> hidden = {{2, 0, 0, 400}, {3, 1, 0, 300, false}, {1, 2, 0, 400}};
    // A hidden bar gets no place in the result, and its empty row is closed, so bar 1 goes from
    // row 2 to row 1.
    EXPECT_EQ(flow.Flow(1, hidden, 1600), (std::vector<DockedPlace>{{2, 0, 0}, {1, 1, 0}}));
    const std::vector<DockedBar> again = {{2, 0, 0, 400}, {3, 1, 0, 300}, {1, 1, 300, 400}};
    // Bars 3 and 1 would fit side by side in row 1, ending at 700, so separate rows show that the
    // reappearing bar was not taken for a move by the user.
    EXPECT_EQ(flow.Flow(1, again, 1600), (std::vector<DockedPlace>{{2, 0, 0}, {3, 1, 0}, {1, 2, 0}}));
}

TEST(Toolbars, SavedLayoutNamingAnUnknownBarIsNotLoaded) {
    const std::vector<std::string> known = {"Bar313", "Bar336", "ChartView"};
    struct Case {
        const char* name;
        const char* perspective;
        bool valid;
    };
    // One unknown name rejects the whole layout even when the others are known. A layout without
    // panes passes because it names nothing unknown, while an empty string is refused. The
    // dock_size entry has no name and doesn't count as a pane.
    const Case cases[] = {
        {"known bars", "layout2|name=Bar313;caption=File;state=1|name=Bar336;state=2|dock_size(1,0,0)=30|", true},
        {"an unknown bar", "layout2|name=Bar313;state=1|name=Bar999;state=2|", false},
        {"empty", "", false},
        {"no panes at all", "layout2|", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsPerspectiveValid(c.perspective, known), c.valid) << c.name;
    // A name ends at ';' or, as for Bar336 here, directly at '|'.
    EXPECT_EQ(PerspectivePaneNames("layout2|name=Bar313;x=1|name=Bar336|"),
              (std::vector<std::string>{"Bar313", "Bar336"}));
}

TEST(Toolbars, ALongLayoutIsStoredWhole) {
    // Declared before the first load, whose empty result depends on a registry with no layout in
    // it.
    orva::platform::ScopedMemoryRegistry registry;
    EXPECT_EQ(LoadBarLayout(), "") << "nothing stored yet";
    std::string layout = "layout2|";
    for (const ToolbarDef& bar : Toolbars())
        layout += "name=" + ToolbarPaneName(bar.barId) + ";caption=" + bar.caption +
                  ";state=2099964;dir=1;layer=10;row=0;pos=0;prop=100000;bestw=300;besth=30;minw=-1;minh=-1;"
                  "maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|";
    // Guards the point of the test: each entry is at least 165 characters without its caption, so
    // twelve bars come to about 1990, and the captions have to carry the text past 2048.
    ASSERT_GT(layout.size(), 2048u) << "longer than a profile text entry may be";
    ASSERT_TRUE(SaveBarLayout(layout));
    // Compares the full text, so a layout cut short or changed on the way through storage fails.
    EXPECT_EQ(LoadBarLayout(), layout);
}

}  // namespace
}  // namespace orva::app
