/*
 * Drives a chart view controller with synthetic keys, mouse events, menu commands and book hints,
 * and checks what they do to the chart, the book and the layout. A fixture joins a document, a
 * renderer and a controller, with an observer that carries the book's hints back to the
 * controller. The controller works from the geometry of the last paint, so tests paint first, act,
 * then paint again before they read new positions. Many tests run a table of cases on one shared
 * chart, where a case starts from the state the one before it left, so reordering rows can change
 * the expected values. A derived fixture adds helpers that draw and click tools and records the
 * hints those commands send.
 */
#include "chartview/ChartViewController.h"
#include "chartview/HelpAddress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "chartview/ChartDraw.h"
#include "chartview/ChartViewRenderer.h"
#include "chartview/ChartViewTesting.h"
#include "chartview/PanelStudies.h"
#include "chartview/ChartMenus.h"
#include "document/COrvaDoc.h"
#include "document/DocTesting.h"
#include "document/FakeBookChart.h"
#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "platform/Sound.h"
#include "settings/ProgSettings.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/NullTool.h"
#include "tools/ToolCrosshair.h"
#include "tools/ToolPitchfork.h"
#include "trading/AccountTesting.h"
#include "trading/OrvaAccount.h"
#include "trading/TradingTestSymbols.h"

namespace orva::chartview {
namespace {

using orva::platform::RecordingSurface;
using test::TestBookChart;

// Default window for a paint. Presses at the literal point 300, 200 in several tests count on that
// point lying on the chart in a window of this size, so a smaller rectangle would call for new
// points there.
const Rect kClient{0, 0, 800, 600};

/// Hands the book's hints to the controller, as the chart window does.
struct HintForwarder : orva::document::DocObserver {
    // Has to be set before the forwarder is added to a book, because a hint is passed on without a
    // null check.
    ChartViewController* controller = nullptr;
    // The answer of OnHint, whether to repaint, is dropped here. Tests that care about it call
    // OnHint themselves instead of sending the hint through the book.
    void OnDocUpdate(int hint, void* argument) override { controller->OnHint(hint, argument); }
};

class ControllerTest : public testing::Test {
protected:
    // The controller pointer is filled in before the forwarder is registered, so a hint sent by
    // the book always finds a target.
    void SetUp() override {
        forwarder_.controller = &controller_;
        doc_.AddObserver(&forwarder_);
    }
    // forwarder_ is declared after doc_ and is therefore destroyed first. Taking it off the book
    // here keeps the book from holding a pointer to a dead observer while the remaining members go
    // away.
    void TearDown() override { doc_.RemoveObserver(&forwarder_); }
    // The book takes ownership of the chart, so the reference is taken before the move and is good
    // only as long as the book keeps the chart. The controller is given the document after the
    // insertion, when the chart is already in it.
    TestBookChart& AddChart(int bars) {
        auto chart = std::make_unique<TestBookChart>(bars);
        TestBookChart& ref = *chart;
        doc_.InsertChart(std::move(chart));
        controller_.SetDocument(&doc_);
        return ref;
    }
    // Lays out and draws on a throwaway surface, then hands out the renderer's own geometry. A
    // later paint changes what the reference shows, so tests that compare two paints store the
    // first one by value.
    const ChartViewGeometry& Paint(const Rect& client = kClient) {
        RecordingSurface surface;
        renderer_.Paint(surface, &doc_, client);
        return renderer_.Geometry();
    }
    /// Bars whose centre lies in the price area at the last paint.
    int BarsOnScreen() {
        const ChartViewGeometry& g = renderer_.Geometry();
        int n = 0;
        // The drawn range may begin before bar 0 or end past the last bar, so both ends are
        // clamped. With no bars the upper limit is -1, the loop does not run and the count is 0.
        for (int bar = std::max(g.drawStart, 0); bar <= std::min(g.drawEnd, g.barCount - 1); ++bar) {
            const int x = g.BarX(bar);
            // The right edge is exclusive: in an area from 0 to 700 a bar centred at 699 counts
            // and one at 700 does not.
            if (x >= g.zones.priceAreaRect.left && x < g.zones.priceAreaRect.right) ++n;
        }
        return n;
    }
    // Integer halves round down, so a rectangle from 10 with a width of 5 gives x = 12. The result
    // lies inside the rectangle as long as its width and height are above zero.
    Point PointIn(const Rect& r) const { return Point{r.left + r.Width() / 2, r.top + r.Height() / 2}; }

    // Members are built in this order and destroyed in reverse. doc_ is built on factory_ and
    // controller_ on renderer_, so each must stay below the one it uses, and registry_ outlives
    // them all.
    orva::platform::ScopedMemoryRegistry registry_;
    orva::document::test::FakeChartFactory factory_;
    orva::document::COrvaDoc doc_{factory_};
    ChartViewRenderer renderer_;
    ChartViewController controller_{renderer_};
    HintForwarder forwarder_;
};

TEST_F(ControllerTest, ScrollsNeverLeaveTheChartBlank) {
    TestBookChart& book = AddChart(300);
    Paint();
    const int start = renderer_.Geometry().drawStart;
    // The cases run on one view without a reset. The second undoes the first, and the two large
    // scrolls start from wherever the previous case stopped. Six pixels are one bar at the pitch
    // this chart opens with.
    struct Case {
        const char* name;
        int pixels;  ///< positive: earlier bars come into view
        int expectedStart;  ///< -1000: only "some bar stays"
    } cases[] = {
        {"one bar to the earlier bars", 6, start - 1},
        {"back again", -6, start},
        {"far past the first bar", 1000000, -1000},
        {"far past the last bar", -2000000, -1000},
    };
    for (const Case& c : cases) {
        // A scroll far beyond either end still has to report success; the limit shows only in the
        // geometry after the next paint.
        ASSERT_TRUE(controller_.ScrollByPixels(c.pixels)) << c.name;
        const ChartViewGeometry& g = Paint();
        if (c.expectedStart != -1000) { EXPECT_EQ(g.drawStart, c.expectedStart) << c.name; }
        EXPECT_GE(BarsOnScreen(), 1) << c.name << ": first " << g.drawStart << " last " << g.drawEnd;
        // Scrolling may not bring bars after the current one into the drawn range, since in a
        // replay those are still to come. Here the current bar is 299, the last of 300.
        EXPECT_LE(g.drawEnd, book.Chart().GetCurrentBar()) << c.name;
    }
}

TEST_F(ControllerTest, KeysStepTheReplayPositionAndMoveTheView) {
    TestBookChart& book = AddChart(300);
    orva::chart::OrvaChart& chart = book.Chart();
    Paint();
    // Each expected bar follows from the one above it: the chart opens at 299, Left gives 298,
    // Shift+Left takes off 20 for 278, Right gives 279. The repeated Left at 0 and Right at 299
    // check that stepping stops at the ends.
    struct Case {
        const char* name;
        Key key;
        Modifiers keys;
        int expectedBar;
    } cases[] = {
        {"Left: one bar back", Key::Left, {}, 298},
        {"Shift+Left: 20 back", Key::Left, {true, false, false, false}, 278},
        {"Right: one bar on", Key::Right, {}, 279},
        {"Home: the first bar", Key::Home, {}, 0},
        {"Left at the first bar stays there", Key::Left, {}, 0},
        {"End: the last bar", Key::End, {}, 299},
        {"Right at the last bar stays there", Key::Right, {}, 299},
    };
    for (const Case& c : cases) {
        const InputResult r = controller_.KeyDown(c.key, c.keys);
        EXPECT_EQ(chart.GetCurrentBar(), c.expectedBar) << c.name;
        EXPECT_FALSE(r.passOn) << c.name;
        EXPECT_EQ(doc_.GetPlaybackMotion(), 5) << c.name << ": playback stays stopped";
        Paint();
    }

    // With the Ctrl flag the arrows scroll by 3 pixels and Page Up shifts prices.
    const Modifiers ctrl{false, true, false, false};
    controller_.KeyDown(Key::Control, ctrl);
    // Stored by value, because the paint after the key press changes the geometry that the
    // reference called after points to.
    const ChartViewGeometry before = Paint();
    controller_.KeyDown(Key::Right, ctrl);
    const ChartViewGeometry& after = Paint();
    // Three pixels are half a bar at a pitch of 6, so the shift has to be measured in pixels at
    // the last drawn bar; the number of the first drawn bar could stay the same.
    EXPECT_EQ(after.BarX(after.drawEnd), before.BarX(before.drawEnd) + 3) << "the content moved 3 pixels right";
    const float high = chart.DRAW_HIGH;
    // Ctrl is let go before Page Up, so the price shift checked below is the one the key makes
    // without Ctrl.
    controller_.KeyUp(Key::Control);
    controller_.KeyDown(Key::PageUp, {});
    EXPECT_EQ(chart.settings.AUTOSCALE, 0) << "Page Up switches autoscale off";
    const double ppp = renderer_.Scale().pixelsPerPrice;
    // The top price falls by half the height of the price area, turned into prices. With an area
    // of 400 pixels at 10 pixels per price unit that is 200 / 10 = 20.
    EXPECT_NEAR(chart.DRAW_HIGH, high - renderer_.Zones().priceAreaRect.Height() / 2 / ppp, 1e-3);
    // Two keys that move nothing here differ in who gets them next: an unknown key is passed on,
    // while Space is kept by the chart.
    EXPECT_TRUE(controller_.KeyDown(Key::Other, {}).passOn);
    EXPECT_FALSE(controller_.KeyDown(Key::Space, {}).passOn);
}

TEST_F(ControllerTest, WheelScrollsWithShiftAndShiftsPricesWithout) {
    TestBookChart& book = AddChart(300);
    orva::chart::OrvaChart& chart = book.Chart();
    Paint();
    // Sixty pixels bring ten earlier bars into view. Without this the view would stand at the last
    // bar, and the cases that go five bars later would have nowhere to go.
    ASSERT_TRUE(controller_.ScrollByPixels(60));  // room on both sides
    Paint();
    // Changes are counted from the start measured just before each case, so -5, 5, -1 and 1 add up
    // to zero and the view stays within the ten bars of room.
    struct Case {
        const char* name;
        int delta;
        Modifiers keys;
        int bars;  ///< change of the first drawn bar
    } cases[] = {
        {"Shift away: five bars earlier", 120, {true, false, false, false}, -5},
        {"Shift toward: five bars later", -120, {true, false, false, false}, 5},
        {"Shift+Ctrl away: one bar", 120, {true, true, false, false}, -1},
        {"Shift+Ctrl toward: one bar", -120, {true, true, false, false}, 1},
    };
    for (const Case& c : cases) {
        const int start = renderer_.Geometry().drawStart;
        controller_.Wheel(c.delta, c.keys);
        EXPECT_EQ(Paint().drawStart, start + c.bars) << c.name;
    }
    const float high = chart.DRAW_HIGH;
    controller_.Wheel(-120, {});
    EXPECT_EQ(chart.settings.AUTOSCALE, 0);
    // Six pixels are one bar's pitch, here used as a vertical distance: at 12 pixels per price
    // unit the top price would rise by 0.5.
    EXPECT_NEAR(chart.DRAW_HIGH, high + 6 / renderer_.Scale().pixelsPerPrice, 1e-3)
        << "toward the user: prices up by one bar spacing";
}

TEST_F(ControllerTest, ResizingKeepsTheBarsAnchoredAtTheRightEdge) {
    // A window first painted small (a busy start lays the frame out late)
    // and then given its size shows the bars before the current one, which
    // keeps its distance from the right edge.
    TestBookChart& book = AddChart(300);
    const int current = book.Chart().GetCurrentBar();
    const Rect small{0, 0, 300, 600};
    EXPECT_TRUE(controller_.OnResize(small.right, small.bottom));
    const ChartViewGeometry first = Paint(small);
    // Pixels from the current bar's centre to the right edge of the price area, measured in the
    // small window. The resizes below must all keep this number, even where the width does not
    // change by whole bars.
    const int fromRight = first.zones.priceAreaRect.right - first.BarX(current);
    const int firstOnScreen = BarsOnScreen();
    // The widths follow one another: 300, 900, 904, 903 and back to 300. Steps of 4 and 1 pixels
    // are less than a bar of 6, so whether the first drawn bar changes depends on leftover pixels
    // and is left open.
    struct Case {
        const char* name;
        int width;
        std::optional<int> expectedStart;  ///< none: only the distance is checked
    } cases[] = {
        {"grown by 600 pixels: 100 earlier bars (6 pixels a bar)", 900, first.drawStart - 100},
        {"grown by 4 pixels more: the bars move with the edge", 904, std::nullopt},
        {"shrunk by 1 pixel", 903, std::nullopt},
        {"back to the first size: the first bars", 300, first.drawStart},
    };
    for (const Case& c : cases) {
        const Rect client{0, 0, c.width, 600};
        EXPECT_TRUE(controller_.OnResize(client.right, client.bottom)) << c.name;
        const ChartViewGeometry& g = Paint(client);
        if (c.expectedStart) EXPECT_EQ(g.drawStart, *c.expectedStart) << c.name << ": first bar " << g.drawStart;
        EXPECT_EQ(g.drawEnd, current) << c.name;
        EXPECT_EQ(g.zones.priceAreaRect.right - g.BarX(current), fromRight) << c.name;
        // The added width counts in whole bars because the division rounds down: 900 gives 600 / 6
        // = 100 more bars, and 904 gives 604 / 6, again 100.
        EXPECT_GE(BarsOnScreen(), firstOnScreen + (c.width - small.right) / 6) << c.name;
    }
    // The last case has already set 300 by 600, so this call brings no change of size.
    EXPECT_FALSE(controller_.OnResize(300, 600)) << "the same size moves nothing";
}

TEST_F(ControllerTest, ZoomKeepsTheCurrentBarInItsColumn) {
    TestBookChart& book = AddChart(300);
    const ChartViewGeometry before = Paint();
    const int x = before.BarX(book.Chart().GetCurrentBar());
    // Stepping with true raises the stored grid value and narrows the bars: 24 goes with a pitch
    // of 4 pixels and, further down, 12 with a pitch of 8. In both the product is 96.
    ASSERT_TRUE(controller_.StepBarSpacing(true));
    EXPECT_EQ(book.Chart().settings.GRID_VALUES[0], 24);
    const ChartViewGeometry& after = Paint();
    EXPECT_EQ(after.Pitch(), 4);
    // The column may be off by up to one new pitch of 4 pixels, as bars stand on a grid and cannot
    // always land on the old x.
    EXPECT_NEAR(after.BarX(book.Chart().GetCurrentBar()), x, 4);
    EXPECT_GE(BarsOnScreen(), 1);
    // Two steps back are needed: the first undoes the step above and the second goes one beyond
    // the opening spacing, to 12.
    controller_.StepBarSpacing(false);
    controller_.StepBarSpacing(false);
    EXPECT_EQ(book.Chart().settings.GRID_VALUES[0], 12);
    EXPECT_EQ(Paint().Pitch(), 8);
    EXPECT_GE(BarsOnScreen(), 1);
    // The range ends at 96 and 2, where a further step changes nothing. A start value of 5 goes
    // straight to the end that lies in the asked direction, 96 or 2.
    EXPECT_EQ(NextBarSpacing(96, true), 96);
    EXPECT_EQ(NextBarSpacing(2, false), 2);
    EXPECT_EQ(NextBarSpacing(5, true), 96);
    EXPECT_EQ(NextBarSpacing(5, false), 2);
}

TEST_F(ControllerTest, ALeftPressStartsTheModeOfItsZone) {
    AddChart(300);
    const ChartViewGeometry& g = Paint();
    const ViewZones z = g.zones;
    // Capture and mode are separate answers. A plain press in the price area captures the mouse
    // though no mode begins, and a press in the caption column begins a mode without capture.
    struct Case {
        const char* name;
        Point p;
        Modifiers keys;
        MouseMode mode;
        bool capture;
    } cases[] = {
        {"price axis", {z.priceAxisRect.left + 5, z.priceAxisRect.top + z.priceAxisRect.Height() / 2}, {},
         MouseMode::PriceAxisDrag, true},
        {"date axis", PointIn(z.dateAxisRect), {}, MouseMode::DateAxisDrag, true},
        {"splitter", PointIn(z.splitterRect), {}, MouseMode::SplitterDrag, true},
        {"price area with Ctrl", PointIn(z.priceAreaRect), {false, true, false, false}, MouseMode::Pan, true},
        {"price area alone", PointIn(z.priceAreaRect), {}, MouseMode::None, true},
        {"caption column", PointIn(z.panelAxisRect), {}, MouseMode::PanelSwitch, false},
    };
    for (const Case& c : cases) {
        const InputResult r = controller_.LeftDown(c.p, c.keys);
        EXPECT_EQ(controller_.Mode(), c.mode) << c.name;
        EXPECT_EQ(r.capture, c.capture) << c.name;
        // The release has to bring the mode back to None, for otherwise the next case would begin
        // inside the previous drag.
        controller_.LeftUp(c.p);
        EXPECT_EQ(controller_.Mode(), MouseMode::None) << c.name;
    }
}

TEST_F(ControllerTest, DraggingTheDateAxisScrollsAndThePriceAxisShifts) {
    TestBookChart& book = AddChart(300);
    const ChartViewGeometry before = Paint();
    const Point start = PointIn(before.zones.dateAxisRect);
    controller_.LeftDown(start, {});
    // The last argument is true for moves between a press and a release; the moves made with no
    // button held pass false.
    controller_.MouseMove(Point{start.x + 30, start.y}, {}, true);
    controller_.LeftUp(Point{start.x + 30, start.y});
    // The content follows the mouse, so a drag to the right uncovers earlier bars and the first
    // drawn bar falls by 30 / 6 = 5.
    EXPECT_EQ(Paint().drawStart, before.drawStart - 5) << "30 pixels right: five bars of 6 pixels earlier";

    const Point axis{before.zones.priceAxisRect.left + 5, PointIn(before.zones.priceAxisRect).y};
    const float high = book.Chart().DRAW_HIGH;
    controller_.LeftDown(axis, {});
    EXPECT_EQ(book.Chart().settings.AUTOSCALE, 0) << "a press on the price axis ends autoscale";
    controller_.MouseMove(Point{axis.x, axis.y + 20}, {}, true);
    // Dragging down moves the content down, so higher prices appear at the top. At 10 pixels per
    // price unit, 20 pixels raise DRAW_HIGH by 2.
    EXPECT_NEAR(book.Chart().DRAW_HIGH, high + 20 / renderer_.Scale().pixelsPerPrice, 1e-3);
}

TEST_F(ControllerTest, PopupMenusAndTheirStudySwitches) {
    TestBookChart& book = AddChart(300);
    orva::chart::OrvaChart& chart = book.Chart();
    // Studies are all switched off first, so the caption list starts empty and the later values of
    // CURRENT_INDICATOR come from this test's own toggles.
    for (const PanelStudy& s : PanelStudies()) chart.SetStudyShown(s.number, false);
    chart.CURRENT_INDICATOR = -1;
    const ChartViewGeometry& g = Paint();
    EXPECT_TRUE(g.captionLines.empty());

    // Which command ids are accepted depends on the popup opened last. Before any popup a study id
    // is turned down; the chart menu and the panel menu both let study toggles through.
    EXPECT_FALSE(controller_.RunCommand(3022)) << "no popup opened yet: the study ids are not handled";

    const InputResult chartMenu = controller_.RightDown(PointIn(g.zones.priceAreaRect), {});
    ASSERT_TRUE(chartMenu.popup.has_value());
    EXPECT_EQ(controller_.LastPopup(), PopupSource::Chart);
    EXPECT_EQ(chartMenu.popup->front().id, cmd::kPlayTo);

    ASSERT_TRUE(controller_.RunCommand(cmd::kStudyToggleBase + 22));  // RSI on
    EXPECT_TRUE(chart.IsStudyShown(22));
    EXPECT_EQ(chart.CURRENT_INDICATOR, 22);
    const ChartViewGeometry& shown = Paint();
    // Asserted, not merely expected, because front() on an empty list would be undefined.
    ASSERT_FALSE(shown.captionLines.empty());
    EXPECT_EQ(shown.captionLines.front(), "RSI");

    const InputResult panelMenu = controller_.RightDown(PointIn(shown.zones.panelRect), {});
    ASSERT_TRUE(panelMenu.popup.has_value());
    EXPECT_EQ(controller_.LastPopup(), PopupSource::Panel);
    ASSERT_TRUE(controller_.RunCommand(cmd::kStudyToggleBase + 11));  // MACD on
    EXPECT_EQ(chart.CURRENT_INDICATOR, 11);
    // Switching off the current study must not leave CURRENT_INDICATOR on a hidden one. With 11
    // gone, the still shown 22 takes over.
    ASSERT_TRUE(controller_.RunCommand(cmd::kStudyToggleBase + 11));  // and off again
    EXPECT_EQ(chart.CURRENT_INDICATOR, 22) << "the next shown study";
    EXPECT_FALSE(controller_.RunCommand(cmd::kSwitchBase + 3)) << "bar types only from the chart menu";

    // Opening the chart menu again makes it the latest popup, which turns the switch command that
    // was refused a moment ago into an accepted one.
    controller_.RightDown(PointIn(shown.zones.priceAreaRect), {});
    ASSERT_TRUE(controller_.RunCommand(cmd::kSwitchBase + 3));
    EXPECT_EQ(chart.settings.TICK_STYLE, 3);
    ASSERT_TRUE(controller_.RunCommand(cmd::kSwitchBase + 183));
    EXPECT_EQ(chart.settings.SHOW_CRS, 1);
}

TEST_F(ControllerTest, TheCtrlFlagGoesOffWhenCtrlIsUpElsewhere) {
    // Ctrl+P: the Ctrl key-down reaches the chart, its key-up the print dialog.
    TestBookChart& book = AddChart(300);
    orva::chart::OrvaChart& chart = book.Chart();
    Paint();
    struct Case {
        const char* name;
        std::function<void(ChartViewController&)> away;
    } cases[] = {
        {"a key without Ctrl", [](ChartViewController&) {}},
        {"the focus lost", [](ChartViewController& c) { c.FocusLost(); }},
    };
    for (const Case& c : cases) {
        // Puts the replay at bar 299 first. In the second round the bar would otherwise still be 0
        // from the first, and the check on Home would pass without Home doing anything.
        controller_.KeyDown(Key::End, {});
        controller_.KeyDown(Key::Control, {false, true, false, false});
        c.away(controller_);
        // The empty modifiers say that Ctrl is up, although no key-up for it was ever received. In
        // the first case this is the only sign from which the controller can drop its flag.
        controller_.KeyDown(Key::Home, {});
        EXPECT_EQ(chart.GetCurrentBar(), 0) << c.name << ": Home goes to the first bar";
        EXPECT_FALSE(controller_.CtrlHeld()) << c.name;
        Paint();
    }
}

TEST_F(ControllerTest, EveryReplayStepRefreshesTheAutopilotPane) {
    AddChart(300);
    Paint();
    int refreshes = 0;
    // The callback refers to a local counter, so it may be called only while this test's body
    // runs.
    controller_.SetAutopilotRefresh([&refreshes] { ++refreshes; });
    struct Case {
        const char* name;
        std::function<void(ChartViewController&)> step;
    } cases[] = {
        {"Left", [](ChartViewController& c) { c.KeyDown(Key::Left, {}); }},
        {"Shift+Left", [](ChartViewController& c) { c.KeyDown(Key::Left, {true, false, false, false}); }},
        {"Home", [](ChartViewController& c) { c.KeyDown(Key::Home, {}); }},
        {"Alt+click", [](ChartViewController& c) { c.LeftDown(Point{300, 200}, {false, false, true, false}); }},
        {"Play To",
         [](ChartViewController& c) {
             c.RightDown(Point{300, 200}, {});
             c.RunCommand(cmd::kPlayTo);
         }},
    };
    for (const Case& c : cases) {
        // The count is compared with its value before the case, so a step that refreshes twice
        // fails as well as one that does not refresh.
        const int before = refreshes;
        c.step(controller_);
        EXPECT_EQ(refreshes, before + 1) << c.name;
        // Lays out the view for the new bar, since the next case may turn a screen point into a
        // bar by this geometry.
        Paint();
    }
}

TEST_F(ControllerTest, PlayToTakesTheRightClickedBar) {
    TestBookChart& book = AddChart(300);
    const ChartViewGeometry& g = Paint();
    const int bar = g.drawStart + 10;
    // The centre of the tenth bar after the first drawn one, so the mapping back from x to a bar
    // has no rounding edge to fall over.
    const Point p{g.BarX(bar), PointIn(g.zones.priceAreaRect).y};
    controller_.RightDown(p, {});
    // The bar is remembered at the right press, because the menu command that comes later carries
    // no point.
    EXPECT_EQ(controller_.MenuBar(), bar);
    ASSERT_TRUE(controller_.RunCommand(cmd::kPlayTo));
    EXPECT_EQ(book.Chart().GetCurrentBar(), bar);
}

TEST_F(ControllerTest, ChartsWithFewOrNoBars) {
    struct Case {
        const char* name;
        int bars;
    } cases[] = {{"no bars", 0}, {"one bar", 1}, {"two bars", 2}};
    for (const Case& c : cases) {
        // Each case gets its own document, renderer and controller, so nothing is left from a
        // chart of another length. The forwarder is not added here, so hints from this document do
        // not reach the controller.
        orva::document::COrvaDoc doc(factory_);
        auto owned = std::make_unique<TestBookChart>(c.bars);
        TestBookChart& book = *owned;
        doc.InsertChart(std::move(owned));
        ChartViewRenderer renderer;
        ChartViewController controller(renderer);
        controller.SetDocument(&doc);
        RecordingSurface surface;
        renderer.Paint(surface, &doc, kClient);
        // With 0, 1 or 2 bars nearly each of these inputs aims past an end. The checks below ask
        // only that the current bar ends up within the chart.
        for (const Key key : {Key::Home, Key::End, Key::Left, Key::Right}) controller.KeyDown(key, {});
        controller.KeyDown(Key::Control, {});
        controller.KeyDown(Key::Left, {});
        controller.Wheel(120, {true, false, false, false});
        controller.StepBarSpacing(true);
        // With so few bars this point may have no bar under it, and Play To must still leave a
        // valid current bar.
        controller.RightDown(Point{300, 200}, {});
        controller.RunCommand(cmd::kPlayTo);
        renderer.Paint(surface, &doc, kClient);
        // An index from 0 to the count less one exists only if there are bars. Without them the
        // geometry reports no chart and scrolling is refused.
        if (c.bars > 0) {
            EXPECT_GE(book.Chart().GetCurrentBar(), 0) << c.name;
            EXPECT_LT(book.Chart().GetCurrentBar(), c.bars) << c.name;
            EXPECT_TRUE(renderer.Geometry().hasChart) << c.name;
        } else {
            EXPECT_FALSE(renderer.Geometry().hasChart) << c.name;
            EXPECT_FALSE(controller.ScrollByPixels(6)) << c.name;
        }
    }
}

TEST_F(ControllerTest, HintRules) {
    // The book is still empty at this point, so the first three hints are answered without a
    // chart. The returned value says whether the window should repaint.
    controller_.SetDocument(&doc_);
    EXPECT_FALSE(controller_.OnHint(orva::document::hint::kChartDisplay, nullptr))
        << "4090 without a chart: no repaint";
    EXPECT_FALSE(controller_.OnHint(4095, nullptr));
    EXPECT_TRUE(controller_.OnHint(0, nullptr)) << "the initial update repaints";
    TestBookChart& book = AddChart(300);
    Paint();
    // Hint 1 never sends hint 1 again: it keeps the bar in sight or repaints.
    int ones = 0;
    // Counts only hint 1. The forwarder is registered as well, so if handling hint 1 sent the same
    // hint, it would come straight back into the controller, and from there again.
    struct Counter : orva::document::DocObserver {
        int* count;
        void OnDocUpdate(int hint, void*) override { *count += hint == 1 ? 1 : 0; }
    } counter;
    counter.count = &ones;
    doc_.AddObserver(&counter);
    renderer_.RequestRelayout();
    EXPECT_TRUE(controller_.OnHint(1, nullptr));
    // The counter is a local of this test while the book belongs to the fixture, so it is taken
    // off before the body ends.
    doc_.RemoveObserver(&counter);
    EXPECT_EQ(ones, 0);
    // Center Chart: the current bar in view and autoscale on.
    book.Chart().settings.AUTOSCALE = 0;
    // Moves 100 bars of 6 pixels toward earlier ones, which takes the current bar out of view and
    // gives Center Chart something to do.
    controller_.ScrollByPixels(600);
    ASSERT_TRUE(controller_.RunCommand(cmd::kCenterChart));
    EXPECT_EQ(book.Chart().settings.AUTOSCALE, 1);
    const ChartViewGeometry& g = Paint();
    EXPECT_EQ(g.drawEnd, book.Chart().GetCurrentBar());
}

TEST_F(ControllerTest, ShowingABarFitsThePricesFromTheFirstDrawnBarToIt) {
    TestBookChart& book = AddChart(300);
    orva::chart::OrvaChart& chart = book.Chart();
    const ChartViewGeometry& g = Paint();
    const int height = g.zones.priceAreaRect.Height();
    // The number of bars from the first drawn one to the place of the last bar, so first bar plus
    // this equals the target. If it were 100, a target of 150 would start at 50 and a target of 60
    // at -40.
    const int before = renderer_.Zones().barsBeforeLabel;
    float fullHigh = 0, fullLow = 0;
    int hb = 0, lb = 0;
    // The range of the whole history, needed below because CHART_HEIGHT is the height in inches of
    // that full range, not of the bars on the screen.
    chart.GetOverallHighLow(fullHigh, hb, fullLow, lb);
    struct Case {
        const char* name;
        int hint;
        int target;  ///< the current bar (4095) or the trade list's bar (123131)
    } cases[] = {
        {"Center Chart on the last bar", 4095, 299},
        {"Center Chart on an early bar", 4095, 60},
        {"a trade's bar", 123131, 150},
    };
    for (const Case& c : cases) {
        // Autoscale off and a top price of 10000 are deliberately wrong values, so a hint that
        // left the scale alone would fail the checks.
        chart.settings.AUTOSCALE = 0;
        chart.DRAW_HIGH = 10000.0f;
        // For hint 4095 the target is the current bar. For 123131 the current bar stays at 299 and
        // only the trade mark points to the target, so a mix-up of the two sources would show.
        chart.SetCurrentBar(c.hint == 4095 ? c.target : 299);
        chart.tradeMarkBar = c.hint == 123131 ? c.target : -1;
        ASSERT_TRUE(controller_.OnHint(c.hint, nullptr)) << c.name;
        EXPECT_EQ(chart.settings.AUTOSCALE, 1) << c.name;
        EXPECT_EQ(chart.DRAW_START + before, c.target) << c.name << ": the bar stands at the last-bar position";
        // The drawn bars up to the target, with a tenth of their range above
        // them and a fifth of it in all, fill the price area at the chart's
        // height in inches.
        float high = 0, low = 0;
        int a = chart.DRAW_START, b = c.target;
        ASSERT_TRUE(chart.ScanHighLow(high, low, a, b)) << c.name;
        EXPECT_NEAR(chart.DRAW_HIGH, high + (high - low) * 0.1, 1e-3) << c.name;
        // Ten inches at 96 dots an inch are 960 pixels; over a history range of 240 that makes 4
        // pixels per price unit. A drawn range of 100 with its margins then takes 4 * 100 * 1.2 =
        // 480 pixels.
        const double pixelsPerPrice = chart.settings.CHART_HEIGHT * ScreenDpiY() / (fullHigh - fullLow);
        EXPECT_NEAR(pixelsPerPrice * (high - low) * 1.2, height, 1e-2) << c.name;
    }
}

TEST_F(ControllerTest, ShowingABarOfAFlatChartCountsItsRangeAsOne) {
    TestBookChart& book = AddChart(40);
    orva::chart::OrvaChart& chart = book.Chart();
    // All four prices of all bars are equal, so both the history range and the range of the drawn
    // bars are zero.
    for (auto& r : book.Records()) {
        r.SetOpen(250.0f);
        r.SetHigh(250.0f);
        r.SetLow(250.0f);
        r.SetClose(250.0f);
    }
    Paint();
    ASSERT_TRUE(controller_.OnHint(4095, nullptr));
    // The margin above the bars is a tenth of a range of zero, so the top price is the price
    // itself.
    EXPECT_FLOAT_EQ(chart.DRAW_HIGH, 250.0f);
    EXPECT_FLOAT_EQ(chart.settings.CHART_HEIGHT, 0.0f) << "no history range: no height, and no division by zero";
    Paint();
    // A scale divided by the zero range would turn up here as an infinity or a NaN after the next
    // paint.
    EXPECT_TRUE(std::isfinite(chart.drawLow));
}

TEST_F(ControllerTest, OpeningAtTheLastBarFitsTheDrawnBarsWithTheirMarkers) {
    TestBookChart& book = AddChart(300);
    orva::chart::OrvaChart& chart = book.Chart();
    const ChartViewGeometry& g = Paint();
    const int height = g.zones.priceAreaRect.Height();
    const int before = renderer_.Zones().barsBeforeLabel;
    // Moves the view about 100 bars back. The assertion that follows makes sure the current bar
    // really is away from its place before the hint is sent.
    controller_.ScrollByPixels(600);
    ASSERT_LT(chart.DRAW_START + before, chart.GetCurrentBar());
    ASSERT_TRUE(controller_.OnHint(orva::document::hint::kOpenedAtLastBar, nullptr));
    EXPECT_EQ(chart.DRAW_START + before, chart.GetCurrentBar()) << "the current bar at the last-bar position";
    const ChartDraw& price = renderer_.PriceDraw();
    // The range that was actually drawn, which can be wider than that of the bars because markers
    // reach above or below them.
    const double drawn = price.visibleHigh - price.visibleLow;
    EXPECT_NEAR(chart.DRAW_HIGH, price.visibleHigh + drawn * 0.1, 1e-3);
    // With a drawn range of 50 and a height of 480, the scale would be 480 / (50 * 1.2) = 8 pixels
    // per price unit.
    EXPECT_NEAR(renderer_.Scale().pixelsPerPrice * drawn * 1.2, height, 1e-6);
    float high = 0, low = 0;
    // drawEnd may lie past the last bar, so it is limited before the scan.
    int a = chart.DRAW_START, b = std::min(chart.drawEnd, chart.GetBarCount() - 1);
    ASSERT_TRUE(chart.ScanHighLow(high, low, a, b));
    // A second scale is kept for the bars without their markers. It uses the same factor of 1.2
    // but the plain high and low of the drawn bars.
    EXPECT_NEAR(renderer_.Scale().barFitScale * (high - low) * 1.2, height, 1e-6);
}

/// Counts the sounds played while it lives.
struct RecordingSound : orva::platform::SoundPlayer {
    // Installs itself as the player and keeps the one it replaced. The destructor puts that one
    // back, so nested recorders have to end in reverse order of their creation.
    RecordingSound() : previous(orva::platform::SetSoundPlayer(this)) {}
    ~RecordingSound() override { orva::platform::SetSoundPlayer(previous); }
    // Nothing is sounded; the name is only stored, in the order of the calls.
    void PlayAsync(const std::string& fileName) override { played.push_back(fileName); }
    orva::platform::SoundPlayer* previous;
    std::vector<std::string> played;
};

TEST_F(ControllerTest, TheCornerBoxSoundsWithCtrlAndSwitchesTheAxisWithCtrlShiftTab) {
    AddChart(100);
    const ViewZones z = Paint().zones;
    // Ctrl alone or with Shift gives the sound. Adding Tab to both turns the same click into the
    // axis switch and silences it, and without Ctrl nothing happens at all.
    struct Case {
        const char* name;
        Modifiers keys;
        bool sound;
        bool sideSwitched;
    } cases[] = {
        {"plain click", {}, false, false},
        {"Ctrl", {false, true, false, false, false}, true, false},
        {"Ctrl+Shift", {true, true, false, false, false}, true, false},
        {"Ctrl+Shift+Tab", {true, true, false, false, true}, false, true},
        {"Shift+Tab without Ctrl", {true, false, false, false, true}, false, false},
    };
    for (const Case& c : cases) {
        // A new recorder for each case starts with an empty list, so an exact comparison also
        // catches a sound played twice.
        RecordingSound sound;
        // Both reads start from 1, so a value that neither of them fills in compares as unchanged.
        // The side is compared before and after the click because a switch lasts into the later
        // cases.
        std::uint8_t sideBefore = 1;
        orva::settings::GetProgVal(orva::settings::setting::SIDE_POS, &sideBefore, sizeof sideBefore);
        controller_.LeftDown(PointIn(z.cornerRect), c.keys);
        controller_.LeftUp(PointIn(z.cornerRect));
        std::uint8_t sideAfter = 1;
        orva::settings::GetProgVal(orva::settings::setting::SIDE_POS, &sideAfter, sizeof sideAfter);
        EXPECT_EQ(sound.played, c.sound ? std::vector<std::string>{orva::platform::kCornerSound} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(sideAfter != sideBefore, c.sideSwitched) << c.name;
    }
}

/// A tool that records the handles placement moves.
class RecordingTool : public orva::test::NullTool {
public:
    // Two points are needed, so the tool is complete after two handles have been added. The log
    // belongs to the test and has to outlive the tool.
    RecordingTool(int type, std::vector<std::string>* log) : NullTool(nullptr, type), log_(log) { pointCount_ = 2; }
    void DragHandle(int, int, int handle, bool add) override {
        // A plus marks a handle that is fixed and a tilde one that is only moved, so "7~" followed
        // by "7+" reads as handle 7 dragged and then set.
        log_->push_back(std::to_string(handle) + (add ? "+" : "~"));
        // Only added handles count as placed; if moves counted too, the tool would look complete
        // before the mouse is let go.
        handlesPlaced_ += add ? 1 : 0;
    }
    void MoveBy(int, int) override { log_->push_back("move"); }

private:
    std::vector<std::string>* log_;
};

TEST_F(ControllerTest, MouseEventsPlaceATool) {
    AddChart(300);
    const ChartViewGeometry& g = Paint();
    std::vector<std::string> log;
    std::vector<int> finished;
    // The first handler makes the tool, here without a chart, and the second receives it when it
    // is done. The second owns it from then on, so the tool is destroyed as soon as its kind has
    // been noted.
    controller_.SetToolHandlers([&log](int type) { return std::make_unique<RecordingTool>(type, &log); },
                                [&finished](std::unique_ptr<orva::tools::Tool> tool) { finished.push_back(tool->GetKind()); });
    doc_.SetActiveToolKind(3);  // a rectangle
    const Point a = PointIn(g.zones.priceAreaRect);
    const Point b{a.x + 30, a.y + 20};
    controller_.LeftDown(a, {});
    ASSERT_NE(controller_.Placement().Placing(), nullptr);
    controller_.MouseMove(b, {}, true);
    controller_.LeftUp(b);
    // Handle 0 is fixed first, by the press, and handle 7 last, by the release; in between 7 only
    // follows the mouse. The exact list also shows that the tool was never moved as a whole.
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "7~", "7~", "7+"}));
    EXPECT_EQ(finished, std::vector<int>{3});
    EXPECT_EQ(doc_.GetActiveToolKind(), 0) << "without the tool lock the tool ends";
    EXPECT_EQ(controller_.Placement().Placing(), nullptr);

    // A futures order marker in the panel is refused: the press goes on to selection.
    doc_.SetActiveToolKind(28);
    // Emptied so that any handle the refused tool might receive is visible in the check below.
    log.clear();
    controller_.LeftDown(PointIn(g.zones.panelRect), {});
    EXPECT_EQ(controller_.Placement().Placing(), nullptr);
    EXPECT_TRUE(log.empty());
    controller_.LeftUp(PointIn(g.zones.panelRect));

    // A right press cancels a rectangle being placed.
    doc_.SetActiveToolKind(3);
    controller_.LeftDown(a, {});
    ASSERT_NE(controller_.Placement().Placing(), nullptr);
    const InputResult right = controller_.RightDown(b, {});
    EXPECT_FALSE(right.popup.has_value());
    EXPECT_EQ(controller_.Placement().Placing(), nullptr);
    // Still the one tool from the first part: a cancelled placement is dropped and does not reach
    // the finish handler.
    EXPECT_EQ(finished.size(), 1u);
}

// The tool being drawn is the book's: making another chart current while a
// tool is dragged out drops it, so the release adds nothing to either chart
// (a tool mapped on one chart never lands on another), and the Delete key
// removes the tool being drawn, not a selected one.
TEST_F(ControllerTest, TheToolBeingDrawnIsTheBooks) {
    // Works like AddChart but leaves SetDocument to the caller, so both charts are in the book
    // before the controller sees it. Different contract keys keep the two charts apart.
    auto chartOf = [this](int bars, const char* contract) -> TestBookChart& {
        auto chart = std::make_unique<TestBookChart>(bars);
        chart->Chart().contractKey = orva::marketdata::ContractKey(1, contract);
        TestBookChart& ref = *chart;
        doc_.InsertChart(std::move(chart));
        return ref;
    };
    TestBookChart& first = chartOf(300, "H");
    TestBookChart& second = chartOf(200, "K");
    controller_.SetDocument(&doc_);
    const std::uint8_t show = 1;
    // Tools have to be shown for the mouse to reach them. With this setting at 0 a press on a tool
    // is treated as a press on the bare chart.
    orva::settings::SetProgVal(orva::settings::setting::SHOW_TOOLS, &show, sizeof show);
    struct Case {
        const char* name;
        int type;
        std::optional<Key> key;  ///< pressed instead of another chart made current
    };
    const Case cases[] = {
        {"a rectangle, then another chart", orva::tools::tooltype::kRect, std::nullopt},
        {"a line, then another chart", orva::tools::tooltype::kLine2, std::nullopt},
        {"a rectangle, then Delete", orva::tools::tooltype::kRect, Key::Delete},
        {"a rectangle, then Escape", orva::tools::tooltype::kRect, Key::Escape},
    };
    for (const Case& c : cases) {
        doc_.SetCurrentChart(&first);
        const ChartViewGeometry g = Paint();
        const Point a = PointIn(g.zones.priceAreaRect);
        const Point b{a.x + 40, a.y + 30};
        doc_.SetActiveToolKind(c.type);
        controller_.LeftDown(a, {});
        controller_.MouseMove(b, {}, true);
        ASSERT_NE(doc_.GetPendingTool(), nullptr) << c.name;
        // The book's pending tool, the tool being placed and the selected tool must be one and the
        // same object, so that dropping it in one place leaves no stale pointer in the others.
        EXPECT_EQ(controller_.Placement().Placing(), doc_.GetPendingTool()) << c.name;
        EXPECT_EQ(controller_.Placement().Selected(), doc_.GetPendingTool()) << c.name;
        if (c.key) {
            EXPECT_TRUE(controller_.KeyDown(*c.key, {}).repaint) << c.name;
            EXPECT_EQ(doc_.GetActiveToolKind(), 0) << c.name << ": without the tool lock the tool ends";
        } else {
            doc_.SetCurrentChart(&second);
        }
        // Checked before any further paint or mouse event: the tool has to be gone at once, not
        // only when the next event arrives.
        EXPECT_EQ(doc_.GetPendingTool(), nullptr) << c.name;
        EXPECT_EQ(controller_.Placement().Selected(), nullptr) << c.name;
        Paint();
        // The user still holds the button at this point, so a move and a release arrive for a tool
        // that no longer exists. They must neither finish it nor start another.
        controller_.MouseMove(Point{b.x + 10, b.y}, {}, true);
        controller_.LeftUp(Point{b.x + 10, b.y});
        EXPECT_TRUE(first.Chart().GetTools().empty()) << c.name;
        EXPECT_TRUE(second.Chart().GetTools().empty()) << c.name << ": nothing lands on the new chart";
        EXPECT_EQ(doc_.GetPendingTool(), nullptr) << c.name;
    }
}

TEST_F(ControllerTest, TheMouseDrawsAToolOfTheChosenTypeAndAPressSelectsIt) {
    TestBookChart& book = AddChart(300);
    orva::chart::OrvaChart& chart = book.Chart();
    const std::uint8_t show = 1;
    orva::settings::SetProgVal(orva::settings::setting::SHOW_TOOLS, &show, sizeof show);
    const ChartViewGeometry g = Paint();
    const Rect area = g.zones.priceAreaRect;
    // On bar centres, where a chart point maps back to the same pixel.
    const Point a{g.BarX(g.drawStart + 15), area.top + 80};
    const Point b{g.BarX(g.drawStart + 35), area.top + 160};
    // The points in this test are 20 bars apart, and a later drag of 12 pixels counts on being
    // exactly two bars, so another pitch would spoil the positions.
    ASSERT_EQ(g.Pitch(), 6);
    // A vertical line of the crosshair at x, down the whole price area.
    auto crossesAt = [&](const RecordingSurface& s, int x) {
        for (const auto& seg : s.AllLines()) {
            // The line may run either way, so the smaller and larger y are compared. One pixel is
            // allowed at each end of the price area.
            if (seg.from.x == x && seg.to.x == x && std::min(seg.from.y, seg.to.y) <= area.top + 1 &&
                std::max(seg.from.y, seg.to.y) >= area.bottom - 1)
                return true;
        }
        return false;
    };
    doc_.SetActiveToolKind(orva::tools::tooltype::kCrosshair);
    controller_.LeftDown(a, {});
    ASSERT_NE(controller_.Placement().Placing(), nullptr) << "the crosshair has a class";
    controller_.MouseMove(b, {}, true);
    {
        RecordingSurface s;
        // Marks the whole view for drawing, because the surface is new and must receive the
        // crosshair whatever earlier paints have already drawn.
        renderer_.SetAllDirty();
        renderer_.Paint(s, &doc_, kClient);
        EXPECT_TRUE(crossesAt(s, b.x)) << "the crosshair being placed follows the mouse";
    }
    controller_.LeftUp(b);
    ASSERT_EQ(chart.GetTools().size(), 1u) << "the finished crosshair belongs to the chart";
    auto* cross = dynamic_cast<orva::tools::ToolCrosshair*>(chart.GetTools().front().get());
    ASSERT_NE(cross, nullptr);
    // Its price snaps to the tick: within a tick's height of the press.
    const Point centre = cross->ChartToScreen(cross->GetCentre());
    EXPECT_EQ(centre.x, b.x);
    // Snapping can move the price by up to a tick, and rounding adds a pixel. A tick of 0.25 at 12
    // pixels per price unit allows 3 + 1 = 4 pixels.
    EXPECT_LE(std::abs(centre.y - b.y), chart.GetTickSize() * g.pixelsPerPrice + 1);
    EXPECT_EQ(controller_.Placement().Placing(), nullptr);
    EXPECT_EQ(doc_.GetActiveToolKind(), 0);
    {
        RecordingSurface s;
        renderer_.SetAllDirty();
        renderer_.Paint(s, &doc_, kClient);
        EXPECT_TRUE(crossesAt(s, b.x)) << "the chart draws its crosshair";
    }

    // Handle -1 stands for none: it comes with an empty selection and also with a press on the
    // body, which takes the whole tool. Only a press on the centre yields handle 0.
    struct Case {
        const char* name;
        Point press;
        bool selected;
        int handle;
    } cases[] = {
        {"a press away from its lines: nothing selected", {b.x + 40, b.y + 40}, false, -1},
        {"a press on its centre takes its handle", b, true, 0},
        {"a press on its vertical line takes the whole tool", {b.x + 1, b.y + 60}, true, -1},
    };
    for (const Case& c : cases) {
        controller_.LeftDown(c.press, {});
        EXPECT_EQ(cross->IsSelected(), c.selected) << c.name;
        EXPECT_EQ(controller_.Placement().Selected(), c.selected ? cross : nullptr) << c.name;
        EXPECT_EQ(controller_.Placement().ActiveHandle(), c.handle) << c.name;
        controller_.LeftUp(c.press);
    }
    // Dragging its handle moves the crosshair with the mouse.
    controller_.LeftDown(b, {});
    // Twelve pixels are two bars at a pitch of 6, so the new place is a bar centre again and the x
    // can be compared exactly.
    controller_.MouseMove(Point{b.x + 12, b.y}, {}, true);
    controller_.LeftUp(Point{b.x + 12, b.y});
    EXPECT_EQ(cross->ChartToScreen(cross->GetCentre()).x, b.x + 12);
    // Once the chart deletes it, the selection lets go of it.
    controller_.LeftDown(Point{b.x + 12, b.y}, {});
    controller_.LeftUp(Point{b.x + 12, b.y});
    ASSERT_NE(controller_.Placement().Selected(), nullptr);
    // The chart destroys its tools, so the local pointer cross must not be used after this.
    controller_.RunCommand(cmd::kDeleteAllTools);
    Paint();
    EXPECT_TRUE(chart.GetTools().empty());
    // A move with no button held would look at the selected tool, so a selection that still
    // pointed to the deleted one would be used here.
    controller_.MouseMove(b, {}, false);
    EXPECT_EQ(controller_.Placement().Selected(), nullptr);
}

// A tool placed with the mouse takes the look its tool command put on the
// book, but only a tool of the type that look belongs to.
TEST_F(ControllerTest, APlacedToolTakesTheLookOfItsToolCommand) {
    TestBookChart& book = AddChart(300);
    orva::chart::OrvaChart& chart = book.Chart();
    const ChartViewGeometry g = Paint();
    const Rect area = g.zones.priceAreaRect;
    const Point a{g.BarX(g.drawStart + 10), area.top + 60};
    const Point b{g.BarX(g.drawStart + 40), area.top + 140};
    orva::settings::ToolStyle look;
    look.foreground.color = 0x2468AC;
    look.foreground.width = {3, 0};
    look.fontColor = 0x135799;
    // The look is stored on the book together with the kind of tool it is for, and that kind
    // decides whether a new tool takes it.
    doc_.SetCurrentToolStyle(orva::tools::tooltype::kCircle, look);
    struct Case {
        const char* name;
        int type;
        bool takesLook;
    };
    const Case cases[] = {
        {"a circle under the circle's look", orva::tools::tooltype::kCircle, true},
        {"an arrow under the circle's look keeps its own", orva::tools::tooltype::kArrow, false},
    };
    for (const Case& c : cases) {
        // Tools of the previous case are removed first, so the size check means one new tool and
        // front() is that tool.
        for (const auto& earlier : chart.GetTools()) earlier->MarkForDeletion();
        chart.RemoveMarkedTools();
        doc_.SetActiveToolKind(c.type);
        controller_.LeftDown(a, {});
        controller_.MouseMove(b, {}, true);
        controller_.LeftUp(b);
        ASSERT_EQ(chart.GetTools().size(), 1u) << c.name << ": the tool was not placed";
        const orva::tools::Tool& placed = *chart.GetTools().front();
        EXPECT_EQ(placed.GetKind(), c.type) << c.name;
        // Equality is compared with the expected answer, so the arrow case fails if the look does
        // reach the arrow.
        EXPECT_EQ(placed.GetStyle() == look, c.takesLook) << c.name;
    }
}

TEST_F(ControllerTest, TheViewsOwnFollowUpsLeaveTheBookUnmodified) {
    TestBookChart& book = AddChart(300);
    Paint();
    book.Chart().SetCurrentBar(150);
    // Cleared after the move to bar 150, so that only the hints and paints in the loop can set it.
    // The flag is not cleared again between hints; the first one that sets it fails its own check.
    doc_.SetModifiedFlag(false);
    for (const int hint : {orva::document::hint::kPositionLastBar, orva::document::hint::kOpenedAtLastBar,
                           orva::document::hint::kChartDisplay, orva::document::hint::kKeepInSight,
                           orva::document::hint::kShowCurrentBar}) {
        controller_.OnHint(hint, nullptr);
        Paint();
        EXPECT_FALSE(doc_.IsModified()) << "hint " << hint;
    }
    controller_.ScrollByPixels(6);
    EXPECT_TRUE(doc_.IsModified()) << "a scroll by the user is an edit";
}

/// Records the hints the book sends its views, with their int argument.
struct ToolCommandHints : orva::document::DocObserver {
    std::vector<std::pair<int, int>> seen;
    void OnDocUpdate(int hint, void* argument) override {
        // A non-null argument is read as an int, so this observer suits only tests whose hints
        // carry an int or nothing. -9999 stands for no argument and stays distinct from -1, which
        // is sent as a real value.
        seen.emplace_back(hint, argument != nullptr ? *static_cast<int*>(argument) : -9999);
    }
    // Looks for the exact pair anywhere in the record, whatever its place or number. Clear seen
    // before a command to be sure that command sent it.
    bool Has(int hint, int value) const {
        return std::find(seen.begin(), seen.end(), std::make_pair(hint, value)) != seen.end();
    }
};

// An order marker pressed and let go over an older bar enters its order on
// the current (play-to) bar: the futures dialog is asked for the current
// bar's date and the call option is dated on it, whatever bar was under the
// pointer.
TEST_F(ControllerTest, AnOrderClickedOnAnOldBarIsDatedOnTheCurrentBar) {
    TestBookChart& book = AddChart(300);
    book.Chart().contractKey = orva::marketdata::ContractKey(1, "2014Z");
    const std::uint8_t show = 1;
    orva::settings::SetProgVal(orva::settings::setting::SHOW_TOOLS, &show, sizeof show);
    // Twenty bars short of the end, so the current bar is neither the last one nor the one
    // clicked, and a date taken from either of those would be noticed.
    const int current = 280;
    book.Chart().CURRENT_DATE = current;
    const ChartViewGeometry& g = Paint();
    const int old = std::max(g.drawStart, 0) + 5;
    ASSERT_LT(old, current - 10) << "an older bar is on the screen";
    const Point over{g.BarX(old), g.zones.priceAreaRect.top + g.zones.priceAreaRect.Height() / 2};
    ASSERT_TRUE(g.zones.priceAreaRect.Contains(over));
    const orva::marketdata::VDate currentDate = book.Chart().GetBarDate(current);
    // The account sees the chart's bars through a host of the test's.
    orva::trading::test::FakeHost host;
    // Dates and closes are copied in bar order, so index 280 means the same bar in the host as in
    // the chart and the two dates can be compared.
    for (int i = 0; i < book.Chart().GetBarCount(); ++i) {
        host.chart.dates.push_back(book.Chart().GetBarDate(i));
        host.chart.closes.push_back(book.Chart().GetClose(i));
    }
    orva::trading::test::TradingSymbols::Ensure();  // a symbol with an option chain
    host.chart.key = orva::marketdata::ContractKey(orva::trading::test::kCornId, "2014H");
    host.chart.currentBar = current;
    // The book's own host is kept and set again at the end, because the replacement is a local
    // that is gone before the fixture's document.
    orva::trading::AccountHost* bookHost = doc_.GetAccount().Host();
    doc_.GetAccount().SetHost(&host);
    struct Case {
        const char* name;
        int tool;
    };
    for (const Case& c : {Case{"futures order", orva::tools::tooltype::kOrderFutures},
                          Case{"call option", orva::tools::tooltype::kPlaceCall}}) {
        // Made anew for each case, so the lists of asked dialogs begin empty and a size of 1 means
        // this click asked once.
        orva::trading::test::ScriptedDialogs dialogs;
        dialogs.optionAnswer.ok = true;  // the option is kept, to read its date
        doc_.SetActiveToolKind(c.tool);
        controller_.LeftDown(over, {});
        // Three pixels are half a bar at a pitch of 6, so the pointer stays by the old bar while
        // the move and release still form a small drag.
        controller_.MouseMove(Point{over.x + 3, over.y}, {}, true);
        controller_.LeftUp(Point{over.x + 3, over.y});
        if (c.tool == orva::tools::tooltype::kOrderFutures) {
            ASSERT_EQ(dialogs.futuresAsked.size(), 1u) << c.name;
            EXPECT_EQ(dialogs.futuresAsked[0].date, currentDate)
                << c.name << ": asked for " << dialogs.futuresAsked[0].date.GetDayNumber() << ", the bar under the pointer is "
                << book.Chart().GetBarDate(old).GetDayNumber();
        } else {
            ASSERT_EQ(dialogs.optionAsked.size(), 1u) << c.name;
            const orva::trading::OrderBase* placed = nullptr;
            // There is no break, so the last option order in the account's list is the one kept.
            for (const auto& o : doc_.GetAccount().Orders().Orders())
                if (o->Kind() == orva::trading::OrderKind::Option) placed = o.get();
            ASSERT_NE(placed, nullptr) << c.name;
            EXPECT_EQ(placed->orderDate, currentDate) << c.name;
        }
    }
    doc_.GetAccount().SetHost(bookHost);
}

class ToolCommandTest : public ControllerTest {
protected:
    // The base fixture comes first because AddChart and Paint need its observer in place. The hint
    // recorder is added last, so hints sent while the chart is set up are not in its record.
    void SetUp() override {
        ControllerTest::SetUp();
        const std::uint8_t show = 1;
        orva::settings::SetProgVal(orva::settings::setting::SHOW_TOOLS, &show, sizeof show);
        chart_ = &AddChart(300).Chart();
        const ChartViewGeometry g = Paint();
        area_ = g.zones.priceAreaRect;
        // Holds its own copy of the geometry and gives the centre of the i-th bar after the first
        // one drawn. It stays right only while the test neither scrolls nor zooms.
        bar_ = [g](int i) { return g.BarX(g.drawStart + i); };
        doc_.AddObserver(&hints_);
    }
    void TearDown() override {
        // Taken off before the base fixture finishes, while both the recorder and the book still
        // exist.
        doc_.RemoveObserver(&hints_);
        ControllerTest::TearDown();
    }
    /// Draws a tool of the type with the mouse from a to b, as the toolbar's
    /// tool is drawn, and returns it (the chart's newest tool).
    orva::tools::Tool* Draw(int kind, Point a, Point b) {
        doc_.SetActiveToolKind(kind);
        controller_.LeftDown(a, {});
        controller_.MouseMove(b, {}, true);
        controller_.LeftUp(b);
        Paint();
        // Prefers an unselected tool of the asked kind, searching from the front, where the newest
        // stands. If there is none it falls back to the front tool of whatever kind, so callers
        // check the kind or the pointer, and null means the chart has no tools.
        for (const auto& t : chart_->GetTools())
            if (t->GetKind() == kind && !t->IsSelected()) return t.get();
        return chart_->GetTools().empty() ? nullptr : chart_->GetTools().front().get();
    }
    /// A left click that selects the tool under the point.
    void Click(Point p) {
        // Press and release fall on the same point, so the click selects without dragging the
        // tool.
        controller_.LeftDown(p, {});
        controller_.LeftUp(p);
    }
    // Plain pointers in list order, used to compare identity and sequence. They do not keep the
    // tools alive, so compare them before a tool is deleted.
    std::vector<const orva::tools::Tool*> Order() const {
        std::vector<const orva::tools::Tool*> order;
        for (const auto& t : chart_->GetTools()) order.push_back(t.get());
        return order;
    }

    orva::chart::OrvaChart* chart_ = nullptr;
    Rect area_;
    std::function<int(int)> bar_;
    ToolCommandHints hints_;
};

TEST_F(ToolCommandTest, TheKeypadChangesTheQuantityOfASelectedDollarCalculatorOnly) {
    const Point a{bar_(10), area_.top + 60}, b{bar_(30), area_.top + 140};
    orva::tools::Tool* calc = Draw(orva::tools::tooltype::kDollarCalc, a, b);
    ASSERT_NE(calc, nullptr);
    ASSERT_EQ(calc->GetKind(), orva::tools::tooltype::kDollarCalc);
    Click(b);
    ASSERT_EQ(controller_.Placement().Selected(), calc) << "a click on its handle selects it";
    // Each quantity is written into the tool before its key, so these cases do not build on one
    // another. Only minus has a floor: -4 less 1 is raised to 1, while -4 plus 1 is left at -3.
    // Plus stops at the largest int, where adding would overflow.
    struct Case {
        const char* name;
        int quantity;
        Key key;
        int expected;
    };
    const int most = std::numeric_limits<int>::max();
    const Case cases[] = {
        {"plus one", 5, Key::KeypadPlus, 6},
        {"minus one", 5, Key::KeypadMinus, 4},
        {"minus at 1 stays 1", 1, Key::KeypadMinus, 1},
        {"minus below 1 is raised to 1", -4, Key::KeypadMinus, 1},
        {"plus has no lower rule", -4, Key::KeypadPlus, -3},
        {"plus at the largest quantity stays there", most, Key::KeypadPlus, most},
    };
    for (const Case& c : cases) {
        // The style is copied, changed in its first optional word and set again; GetOptional reads
        // the quantity back from the tool afterwards.
        orva::tools::ToolStyle style = calc->GetStyle();
        style.optional[0] = c.quantity;
        calc->SetStyle(style);
        const InputResult r = controller_.KeyDown(c.key, {});
        EXPECT_EQ(calc->GetOptional(), c.expected) << c.name;
        EXPECT_TRUE(r.repaint) << c.name;
        EXPECT_FALSE(r.passOn) << c.name;
    }
    // Another kind of tool keeps its optional word.
    const Point c{bar_(40), area_.top + 100};
    // Press and release at one point are enough to place a crosshair.
    orva::tools::Tool* cross = Draw(orva::tools::tooltype::kCrosshair, c, c);
    ASSERT_NE(cross, nullptr);
    Click(c);
    ASSERT_EQ(controller_.Placement().Selected(), cross);
    const int before = cross->GetOptional();
    controller_.KeyDown(Key::KeypadPlus, {});
    EXPECT_EQ(cross->GetOptional(), before);
}

TEST_F(ToolCommandTest, TheToolMenuCommandsActOnTheSelectedTool) {
    std::vector<std::string> opened;
    controller_.SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    // The Fibonacci tool spans bars 10 to 30 and the crosshair stands at bar 45, so a click at
    // either place finds one tool without doubt.
    const Point p1{bar_(10), area_.top + 60}, p2{bar_(30), area_.top + 140};
    orva::tools::Tool* fib = Draw(orva::tools::tooltype::kFibonacci, p1, p2);
    const Point c{bar_(45), area_.top + 100};
    orva::tools::Tool* cross = Draw(orva::tools::tooltype::kCrosshair, c, c);
    ASSERT_NE(fib, nullptr);
    ASSERT_NE(cross, nullptr);
    ASSERT_EQ(fib->GetKind(), orva::tools::tooltype::kFibonacci);
    ASSERT_EQ(Order(), (std::vector<const orva::tools::Tool*>{cross, fib})) << "the newest tool is first";

    // Send To Back: the selected tool goes to the end of the list.
    Click(c);
    ASSERT_EQ(controller_.Placement().Selected(), cross);
    // Cleared because drawing the two tools may have set it; the later check is then about Send To
    // Back alone.
    doc_.SetModifiedFlag(false);
    EXPECT_TRUE(controller_.RunCommand(cmd::kSendToBack));
    EXPECT_EQ(Order(), (std::vector<const orva::tools::Tool*>{fib, cross}));
    EXPECT_TRUE(doc_.IsModified());

    // Lock toggles the tool's locked flag and names its type to the tool page.
    hints_.seen.clear();
    EXPECT_TRUE(controller_.RunCommand(cmd::kLock));
    EXPECT_TRUE(cross->HasFlag(orva::tools::toolflag::kLocked));
    EXPECT_TRUE(hints_.Has(123126, orva::tools::tooltype::kCrosshair));
    controller_.RunCommand(cmd::kLock);
    EXPECT_FALSE(cross->HasFlag(orva::tools::toolflag::kLocked));

    // Show Retracements leaves a crosshair's flags but still names its type.
    hints_.seen.clear();
    const std::uint32_t crossFlags = cross->GetFlags();
    controller_.RunCommand(cmd::kShowRetracements);
    EXPECT_EQ(cross->GetFlags(), crossFlags);
    EXPECT_TRUE(hints_.Has(123126, orva::tools::tooltype::kCrosshair));

    // Help opens the selected tool's page; Preferences shows its settings page.
    controller_.RunCommand(cmd::kHelp);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back(), HelpPageAddress("node/1485")) << "the crosshair's page";
    hints_.seen.clear();
    controller_.RunCommand(cmd::kPreferences);
    EXPECT_TRUE(hints_.Has(123126, orva::tools::tooltype::kCrosshair));

    // On the Fibonacci tool Show Retracements switches its extensions.
    Click(p2);
    ASSERT_EQ(controller_.Placement().Selected(), fib);
    const bool extensions = fib->ShowExtensions();
    controller_.RunCommand(cmd::kShowRetracements);
    EXPECT_EQ(fib->ShowExtensions(), !extensions);

    // Delete removes the selected tool only; the Delete key does the same.
    hints_.seen.clear();
    // Deletes the Fibonacci tool, so fib must not be used after this. The hint then carries -1 in
    // place of a tool type, as nothing is selected any more.
    EXPECT_TRUE(controller_.RunCommand(cmd::kDelete));
    EXPECT_EQ(Order(), (std::vector<const orva::tools::Tool*>{cross}));
    EXPECT_EQ(controller_.Placement().Selected(), nullptr);
    EXPECT_TRUE(hints_.Has(123126, -1));
    Paint();
    Click(c);
    ASSERT_EQ(controller_.Placement().Selected(), cross);
    // The crosshair is finished and selected but not being placed, so Escape has nothing to give
    // up and goes on to others, and the tool stays.
    EXPECT_TRUE(controller_.KeyDown(Key::Escape, {}).passOn) << "Escape gives up a placement only";
    ASSERT_EQ(chart_->GetTools().size(), 1u);
    EXPECT_TRUE(controller_.KeyDown(Key::Delete, {}).repaint);
    EXPECT_TRUE(chart_->GetTools().empty());
    // Without a selection the commands change nothing.
    EXPECT_TRUE(controller_.RunCommand(cmd::kLock));
    EXPECT_TRUE(controller_.RunCommand(cmd::kDelete));
}

TEST_F(ToolCommandTest, ARightPressOnAToolOpensItsMenu) {
    const Point c{bar_(45), area_.top + 100};
    orva::tools::Tool* cross = Draw(orva::tools::tooltype::kCrosshair, c, c);
    ASSERT_NE(cross, nullptr);
    // Set beforehand so that the tick in the menu has to come from the tool's own state.
    cross->SetFlag(orva::tools::toolflag::kLocked, true);
    const Point onLine{c.x, c.y + 50};  // on its vertical line, away from its handle
    InputResult r = controller_.RightDown(onLine, {});
    controller_.RightUp(onLine);
    ASSERT_TRUE(r.popup.has_value());
    // Only a holder: the popup is a list of items, and putting it under a root item lets Find
    // search it.
    MenuItem root;
    root.submenu = *r.popup;
    ASSERT_NE(root.Find(cmd::kSendToBack), nullptr) << "the tool menu";
    ASSERT_NE(root.Find(cmd::kLock), nullptr);
    EXPECT_TRUE(root.Find(cmd::kLock)->checked) << "a locked tool's Lock is ticked";
    EXPECT_EQ(root.Find(cmd::kPlayTo), nullptr) << "not the chart menu";
    EXPECT_EQ(controller_.Placement().Selected(), cross);
    EXPECT_TRUE(cross->IsSelected());
    // The menu's command reaches the tool.
    controller_.RunCommand(cmd::kLock);
    EXPECT_FALSE(cross->HasFlag(orva::tools::toolflag::kLocked));

    // Away from the tool, or with drawing tools hidden: the chart menu.
    struct Case {
        const char* name;
        Point at;
        std::uint8_t showTools;
    };
    const Case cases[] = {
        {"away from the tool", {c.x + 40, c.y + 40}, 1},
        {"on the tool while drawing tools are hidden", onLine, 0},
    };
    for (const Case& k : cases) {
        // The setting is changed between presses with no call to the controller, so it has to be
        // read afresh at the press.
        orva::settings::SetProgVal(orva::settings::setting::SHOW_TOOLS, &k.showTools, sizeof k.showTools);
        r = controller_.RightDown(k.at, {});
        controller_.RightUp(k.at);
        ASSERT_TRUE(r.popup.has_value()) << k.name;
        root.submenu = *r.popup;
        EXPECT_NE(root.Find(cmd::kPlayTo), nullptr) << k.name;
        EXPECT_EQ(controller_.Placement().Selected(), nullptr) << k.name;
        EXPECT_FALSE(cross->IsSelected()) << k.name;
    }
}

TEST_F(ToolCommandTest, APitchforkDragsItsSlidersAndGrowsASchiffMedianFromItsMidpoints) {
    using Fork = orva::tools::ToolPitchfork;
    const ChartViewGeometry& g = renderer_.Geometry();
    const int first = std::max(g.drawStart, 0);
    auto made = std::make_unique<Fork>(chart_);
    // The chart takes ownership further down, so a plain pointer is kept to reach the tool
    // afterwards.
    Fork* fork = made.get();
    // The prices are taken from real bars, so the handles are spread over the visible chart and
    // the lines between them have room to be pressed.
    fork->SetPoint(first + 5, static_cast<float>(chart_->GetLow(first + 5)), 50, 0, true);
    fork->SetPoint(first + 20, static_cast<float>(chart_->GetHigh(first + 20)), 50, 1, true);
    fork->SetPoint(first + 30, static_cast<float>(chart_->GetLow(first + 30)), 50, 2, true);
    fork->SetPoint(first + 60, static_cast<float>(chart_->GetClose(first + 60)), 50, 3, true);
    fork->SetFlag(Fork::kShowSlider1, true);
    chart_->AddTool(std::move(made));
    Paint();
    // Computes the position anew at each call, which matters because the view is painted again
    // between the presses below.
    auto screen = [&](const Fork& f, int i) { return f.ChartToScreen(f.GetPoint(i)); };
    auto middle = [](Point a, Point b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; };

    // A press on the first sliding warning line takes its slider handle.
    const Point slider = middle(screen(*fork, Fork::kSlider1Base), screen(*fork, Fork::kSlider1End));
    // Guards the test's own aim: if the middle of the slider were covered by another part, the
    // checks on the controller would mean nothing.
    ASSERT_EQ(fork->HitTestBodyCode(slider.x, slider.y), Fork::kSlideHandle1) << "the test presses on the slider";
    controller_.LeftDown(slider, {});
    EXPECT_EQ(controller_.Placement().Selected(), fork);
    EXPECT_EQ(controller_.Placement().ActiveHandle(), Fork::kSlideHandle1);
    controller_.LeftUp(slider);

    // A right press on the median offers no Schiff median.
    const Point onMedian = middle(screen(*fork, Fork::kPivot), screen(*fork, Fork::kMedianEnd));
    ASSERT_EQ(fork->HitTestBodyCode(onMedian.x, onMedian.y), 1);
    InputResult r = controller_.RightDown(onMedian, {});
    controller_.RightUp(onMedian);
    ASSERT_TRUE(r.popup.has_value());
    MenuItem menu;
    menu.submenu = *r.popup;
    EXPECT_EQ(menu.Find(cmd::kAddSchiffMedian), nullptr);
    const std::size_t before = chart_->GetTools().size();
    // The command is sent although the menu does not offer it. It must then do nothing, since the
    // press left no midpoint to pivot on.
    controller_.RunCommand(cmd::kAddSchiffMedian);
    EXPECT_EQ(chart_->GetTools().size(), before) << "no midpoint was pressed";

    // On a midpoint mark: the new pitchfork pivots there; from the first mark
    // it keeps the reaction points, from the second it swaps them.
    struct Case {
        const char* name;
        int mark;
        bool swapped;
    };
    // If the original's reaction points were at bars 120 and 130, the first mark would give a fork
    // with 120 and 130 and the second one with 130 and 120.
    const Case cases[] = {{"first midpoint", Fork::kMidpoint1, false}, {"second midpoint", Fork::kMidpoint2, true}};
    for (const Case& c : cases) {
        Paint();
        const Point mark = screen(*fork, c.mark);
        r = controller_.RightDown(mark, {});
        controller_.RightUp(mark);
        ASSERT_TRUE(r.popup.has_value()) << c.name;
        menu.submenu = *r.popup;
        EXPECT_NE(menu.Find(cmd::kAddSchiffMedian), nullptr) << c.name;
        const std::size_t count = chart_->GetTools().size();
        doc_.SetModifiedFlag(false);
        controller_.RunCommand(cmd::kAddSchiffMedian);
        ASSERT_EQ(chart_->GetTools().size(), count + 1) << c.name;
        // New tools go to the front of the list, so the fork just added is there.
        auto* added = dynamic_cast<Fork*>(chart_->GetTools().front().get());
        ASSERT_NE(added, nullptr) << c.name;
        EXPECT_EQ(controller_.Placement().Selected(), added) << c.name;
        EXPECT_TRUE(added->IsSelected()) << c.name;
        EXPECT_FALSE(fork->IsSelected()) << c.name;
        EXPECT_TRUE(doc_.IsModified()) << c.name;
        EXPECT_EQ(added->GetPoint(Fork::kPivot).bar, fork->GetPoint(c.mark).bar) << c.name;
        const int r1 = fork->GetPoint(Fork::kReaction1).bar, r2 = fork->GetPoint(Fork::kReaction2).bar;
        EXPECT_EQ(added->GetPoint(Fork::kReaction1).bar, c.swapped ? r2 : r1) << c.name;
        EXPECT_EQ(added->GetPoint(Fork::kReaction2).bar, c.swapped ? r1 : r2) << c.name;
        // The next press goes to the original again.
        added->SetSelected(false);
    }
}

// The hidden greeting: with the two page steps taken, Herd Tide switched on in
// its second variant and then Historical Averages switched on show the
// greeting, and its OK asks the frame for the hidden game; any other way
// through asks nothing and starts over.
// Switch 96 on switches the moving averages and both MAC pairs off; off,
// it leaves them as they are.
TEST_F(ControllerTest, SwitchNinetySixOnTurnsTheAveragesAndMacPairsOff) {
    orva::chart::OrvaChart& chart = AddChart(100).Chart();
    // InvertSwitch only flips, so a switch is tested first and flipped only when needed. All three
    // are on afterwards, whatever the chart starts with.
    for (int s : {77, 120, 121})
        if (!SwitchOn(chart, s)) InvertSwitch(chart, s);
    controller_.ToggleOverlay(kFluxorSwitch);
    EXPECT_TRUE(SwitchOn(chart, kFluxorSwitch));
    for (int s : {77, 120, 121}) EXPECT_FALSE(SwitchOn(chart, s)) << "switch " << s << " after 96 on";
    // Switched on again while 96 is still on, so the next toggle, which turns 96 off, has
    // something it could wrongly change.
    for (int s : {77, 120}) InvertSwitch(chart, s);
    controller_.ToggleOverlay(kFluxorSwitch);
    EXPECT_FALSE(SwitchOn(chart, kFluxorSwitch));
    for (int s : {77, 120}) EXPECT_TRUE(SwitchOn(chart, s)) << "switch " << s << " after 96 off";
}

TEST_F(ControllerTest, TheHiddenGreetingFollowsItsSteps) {
    orva::chart::OrvaChart& chart = AddChart(100).Chart();
    orva::document::test::ScriptedFrame frame;
    doc_.SetFrameServices(&frame);
    orva::test::FakePrompter prompter;
    struct Case {
        const char* name;
        // The page steps are set directly as flags 0 and 1 instead of being walked through, and
        // variant counts from 0, so 1 is the second one.
        bool stepA, stepB;
        int variant;
        bool greeted;
    };
    const Case cases[] = {
        {"every step", true, true, 1, true},
        {"another Herd Tide variant", true, true, 0, false},
        {"the first page step missing", false, true, 1, false},
        {"the second page step missing", true, false, 1, false},
    };
    for (const Case& c : cases) {
        // Both overlays are put off first, so the two toggles below switch them on in every case
        // and never off.
        for (int s : {182, 136})
            if (SwitchOn(chart, s)) InvertSwitch(chart, s);
        doc_.SetHiddenSequenceFlag(0, c.stepA);
        doc_.SetHiddenSequenceFlag(1, c.stepB);
        doc_.SetHiddenSequenceFlag(2, false);
        chart.settings.SWTC_FORMULA = c.variant;
        // The prompter and the frame serve all cases, so questions and games are judged by how
        // much their counts grow.
        const std::size_t asked = prompter.Count();
        const int games = frame.hiddenGamesShown;
        // The order matters: 182 has to go on in the right variant before 136, whose switching on
        // ends the sequence.
        controller_.ToggleOverlay(182);
        controller_.ToggleOverlay(136);
        EXPECT_EQ(prompter.Count() - asked, c.greeted ? 1u : 0u) << c.name;
        // Guards back(), which may not be called on an empty list, and also keeps an older
        // question from being checked in place of a missing one.
        if (c.greeted && prompter.Count() > asked) {
            EXPECT_EQ(prompter.Asked().back().text, L"You have found an Easter Egg....") << c.name;
            EXPECT_EQ(prompter.Asked().back().caption, L"Congratulation!") << c.name;
        }
        EXPECT_EQ(frame.hiddenGamesShown - games, c.greeted ? 1 : 0) << c.name;
        // All three flags have to be clear whether or not the greeting appeared, so a failed
        // attempt cannot be completed later by its missing step alone.
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(doc_.GetHiddenSequenceFlag(i)) << c.name << ": flag " << i;
    }
    // The frame is a local of this test and the document outlives it, so the pointer is taken back
    // before the body ends.
    doc_.SetFrameServices(nullptr);
}

}  // namespace
}  // namespace orva::chartview
