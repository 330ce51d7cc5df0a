/*
 * Checks the marker of a futures order: label text, shape and rectangle, the flags and filters
 * that decide what is drawn, dragging, hit tests, selection and the Autopilot look. Attach builds
 * a fake order and gives it to the marker, keeping a raw pointer through which the test changes
 * what the marker will read and sees what was asked of the order. Most drawing tests then call
 * Draw on a recording surface and compare its calls with points from BarX and PriceY. Draw has to
 * come before the rectangle is compared, while label and drag tests work without it.
 */
#include "tools/ToolOrderFutures.h"

#include <gtest/gtest.h>

#include "platform/DrawRecords.h"
#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "testsupport/NullMarkedOrder.h"
#include "testsupport/ScopedGlobal.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

using platform::DrawCall;
using platform::RecordingSurface;
namespace mf = markerflag;

/// An order as the account hands it to a marker: values the test sets, and
/// what the marker asked of it.
class FuturesMarkerOrder : public orva::test::NullMarkedOrder {
public:
    // Handed out by copy on each Read, so a change made after Attach shows at the next read.
    MarkedOrderValues values;
    MarkerLook look;
    // False plays an order that the account no longer holds: Read then fails and leaves its output
    // untouched.
    bool held = true;
    bool account = true;
    bool movable = true;
    // Records each accepted move, so a test can check the price, the date and that there was just
    // one.
    std::vector<std::pair<float, int>> moves;  ///< price, day number
    std::vector<bool> selections;

    bool Read(MarkedOrderValues& out) const override {
        if (held) out = values;
        return held;
    }
    MarkerLook GetLook() const override { return look; }
    void SetLook(const MarkerLook& l) override { look = l; }
    void Select(bool on) override {
        // Both the request and the resulting state are kept: the list shows what the marker asked
        // for, and the value makes the next Read report the selection.
        selections.push_back(on);
        values.selected = on;
    }
    bool HasAccount() const override { return account; }
    bool MovableOnChart() const override { return movable; }
    bool Move(float price, const orva::marketdata::VDate& date) override {
        moves.emplace_back(price, date.GetDayNumber());
        return true;
    }
    const void* OrderIdentity() const override { return this; }
};

// Buy and sell have their own pen and fill, and no two of these colours are equal, so a recorded
// colour names its source.
constexpr std::uint32_t kLongPen = 0x0000C000;
constexpr std::uint32_t kShortPen = 0x000000C0;
constexpr std::uint32_t kLongFill = 0x00E0FFE0;
constexpr std::uint32_t kShortFill = 0x00E0E0FF;
constexpr std::uint32_t kFontColor = 0x00402010;

class ToolOrderFuturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        chart_.firstDate = orva::marketdata::VDate(40000);
        // All bars are alike and close at 100.00, which is the price that the preview's side is
        // judged against.
        for (int i = 0; i < 40; ++i) chart_.bars.push_back({99.0f, 101.0f, 97.0f, 100.0f});
        // Bars 31 to 39 lie after the current bar; the tests put orders on bar 34 to get one that
        // is not yet due.
        chart_.currentBar = 30;
        // Mode 0 hides no filled orders. The test of the hiding rules writes its own mode for each
        // case.
        const std::int32_t showAll = 0;
        orva::settings::SetProgVal(orva::settings::setting::HIDE_FILLED_ORDERS, &showAll, sizeof showAll);
    }
    /// A marker of an order placed on bar `bar` at `price`; a fill on `fillBar` when not negative.
    FuturesMarkerOrder* Attach(ToolOrderFutures& marker, int bar, double price, bool buy, int fillBar = -1,
                               std::uint32_t flags = mf::kShowText) {
        auto order = std::make_unique<FuturesMarkerOrder>();
        order->values.orderDate = chart_.firstDate + bar;
        // Without a fill bar the fill date equals the order date, which the marker draws as a
        // triangle; a fill date before the order date gives an arrowhead instead.
        order->values.filledDate = fillBar >= 0 ? chart_.firstDate + fillBar : order->values.orderDate;
        // True only for a fill on a later bar. With bar 10 and fill bar 12 the order is filled;
        // with fill bar 10 it stays waiting, its two dates equal.
        order->values.filled = fillBar > bar;
        order->values.orderPrice = price;
        // Half a point above the order price, so 98.00 against 98.50 in a label, or y 96 against
        // 92 on screen, tells which price was used.
        order->values.filledPrice = price + 0.5;
        order->values.buy = buy;
        order->values.quantity = 2;
        order->values.orderType = 2;
        order->look.style.flags = flags;
        order->look.style.foreground = {platform::kPenSolid, {1, 0}, kLongPen};
        order->look.style.background = {platform::kPenSolid, {1, 0}, kLongFill};
        // Sell orders take their pen and fill from the optional colours, buy orders from
        // foreground and background.
        order->look.style.optional[0] = static_cast<std::int32_t>(kShortPen);
        order->look.style.optional[1] = static_cast<std::int32_t>(kShortFill);
        order->look.style.fontColor = kFontColor;
        FuturesMarkerOrder* raw = order.get();
        marker.SetOrder(std::move(order));
        // Starts each marker unselected. That call reaches the order's Select as well, so the list
        // is cleared next and holds only what the test itself causes.
        marker.SetSelected(false);
        raw->selections.clear();
        return raw;
    }
    std::unique_ptr<ToolOrderFutures> Marker() {
        auto m = std::make_unique<ToolOrderFutures>(&chart_);
        m->SetDrawContext(test::TestContext(&origin_));
        return m;
    }
    // Eight pixels to a point, so prices in steps of 0.125 land on whole pixels: 98.00 gives 96
    // and 99.75 gives 82. Other prices would be cut to the pixel and would not come back unchanged
    // from a drag.
    static int PriceY(float price) { return static_cast<int>((110.0f - price) * 8.0f); }
    static int BarX(int bar) { return 5 + 10 * bar; }

    platform::ScopedMemoryRegistry registry_;
    // Markers keep a pointer to this chart, and tests change it between cases to alter what the
    // markers see.
    test::FakeToolChart chart_;
    int origin_ = 5;
};

TEST_F(ToolOrderFuturesTest, LabelsNameTheOrderByItsTextFlags) {
    // Holds no flag for the profit, yet the long position's label shows it.
    constexpr std::uint32_t kAll = mf::kShowText | mf::kTextSide | mf::kTextQuantity | mf::kTextOrderType |
                                   mf::kTextPrice | mf::kTextDuration;
    struct Case {
        const char* name;
        // 5 is the spread's own chart in these cases; 1 is an ordinary chart, or that of one leg.
        int chartType;
        std::function<void(MarkedOrderValues&)> change;
        std::uint32_t flags;
        std::string expected;
    };
    // Where the type is shown, 0 reads STP, 1 reads MOC and 2 reads LMT; 9 has no name and leaves
    // just the blank that follows.
    const Case cases[] = {
        {"a waiting limit buy", 1, [](MarkedOrderValues&) {}, kAll, "Buy (2) LMT @ 98.00 DAY "},
        {"a filled one shows its fill", 1,
         [](MarkedOrderValues& v) {
             v.filled = true;
             v.gtc = true;
         },
         kAll, "Bought (2) LMT @ 98.50 GTC "},
        {"a sell stop, side and price only", 1,
         [](MarkedOrderValues& v) {
             v.buy = false;
             v.orderType = 1;
         },
         mf::kTextSide | mf::kTextPrice, "Sell @ 98.00 "},
        {"an unknown type has no name", 1, [](MarkedOrderValues& v) { v.orderType = 9; }, mf::kTextOrderType, " "},
        {"a cancelled order says only that", 1, [](MarkedOrderValues& v) { v.cancelled = true; }, kAll, "Cancelled"},
        {"an exercise order, filled", 1,
         [](MarkedOrderValues& v) {
             // Exercise orders have a fixed wording that ignores the text flags: quantity without
             // brackets, Call for a buy and Put for a sell, and the fill price 98.50 even while
             // waiting.
             v.exercise = true;
             v.filled = true;
             v.quantity = 1;
         },
         kAll, "Exercised 1 Call @ 98.50"},
        {"a sold exercise order, waiting", 1,
         [](MarkedOrderValues& v) {
             v.exercise = true;
             v.buy = false;
         },
         0, "Exercise 2 Put @ 98.50"},
        {"a long position with its profit", 1,
         [](MarkedOrderValues& v) {
             // A position shows its entry, so the price is the fill's 98.50 rather than the
             // order's 98.00.
             v.position = true;
             v.quantity = 3;
             v.openProfit = 125.5;
         },
         kAll, "Long (3) @ 98.50 PL: $125.50"},
        {"a short position without the price", 1,
         [](MarkedOrderValues& v) {
             v.position = true;
             v.buy = false;
         },
         mf::kTextSide | mf::kTextQuantity, "Short (2) "},
        {"a bought spread of 6 on its chart counts by the first leg", 5,
         [](MarkedOrderValues& v) {
             // The spread's own value 1.25 takes the place of the order price, and 6 contracts
             // with 2 in the first leg count as 6 / 2 = 3 spreads.
             v.spread = v.spreadBought = true;
             v.quantity = 6;
             v.orderType = 1;
             v.spreadValue = 1.25;
         },
         kAll, "Buy (3) MOC @ 1.25 DAY "},
        {"a sold spread of 6 counts by the second leg", 5,
         [](MarkedOrderValues& v) {
             // spreadBought stays false, so the second leg counts: 6 / 3 = 2.
             v.spread = true;
             v.quantity = 6;
             v.orderType = 0;
         },
         mf::kTextSide | mf::kTextQuantity | mf::kTextOrderType, "Sell (2) STP "},
        {"a spread on a leg's chart shows the leg and says so", 1,
         [](MarkedOrderValues& v) {
             // On a leg's chart the order price is kept, and the ending tells the reader that the
             // order is part of a spread.
             v.spread = true;
             v.orderType = 2;
         },
         mf::kTextOrderType | mf::kTextPrice, "LMT @ 98.00 (Spread)"},
    };
    for (const Case& c : cases) {
        chart_.chartType = c.chartType;
        // Two different counts, so that dividing by the wrong leg gives the wrong number.
        chart_.firstLegCount = 2;
        chart_.secondLegCount = 3;
        auto marker = Marker();
        FuturesMarkerOrder* order = Attach(*marker, 10, 98.0, true, -1, c.flags);
        // Has to follow Attach, which fills in the defaults that the case overrides.
        c.change(order->values);
        EXPECT_EQ(marker->LabelText(order->values), c.expected) << c.name;
    }
}

TEST_F(ToolOrderFuturesTest, ThePreviewNamesTheSideByThePriceAgainstTheCurrentClose) {
    struct Case {
        const char* name;
        float price;
        std::string expected;
    };
    // The close is 100.00, and a price equal to it still counts as a buy.
    const Case cases[] = {
        {"above the close", 102.0f, "Place Buy order at: 102.00"},
        {"at the close", 100.0f, "Place Buy order at: 100.00"},
        {"below the close", 99.75f, "Place Sell order at: 99.75"},
    };
    for (const Case& c : cases) {
        auto preview = Marker();
        // A marker without an order is a preview, so this drag moves the marker itself and no
        // order is asked.
        preview->DragHandle(BarX(12), PriceY(c.price), 0, false);
        EXPECT_EQ(preview->GetAnchor().bar, chart_.currentBar) << c.name;  // the preview stands on the current bar
        EXPECT_EQ(preview->GetAnchor().position, 99) << c.name;
        EXPECT_EQ(preview->GetDragOrigin().bar, 12) << c.name;  // and its line runs to the pointer
        EXPECT_EQ(preview->LabelText(MarkedOrderValues{}), c.expected) << c.name;
    }
}

TEST_F(ToolOrderFuturesTest, MarkerRectanglesFollowTheShapeAndTheScreen) {
    struct Case {
        const char* name;
        int ppi;
        bool buy;
        // The loop passes this to Attach, where 12 is later than bar 10 and makes the order
        // filled.
        int fillBar;   ///< -1: waiting (fill date equal to the order date)
        bool dragging;
        int left, top, right, bottom;  ///< relative to the anchor's screen point
    };
    // The 144 rows are the 96 rows times 1.5 with halves rounded away from zero: 7 gives 11, 13
    // gives 20, and -7 gives -11. Buys lie below the anchor and sells above it; the dragged
    // arrowhead lies to its right.
    const Case cases[] = {
        {"filled buy at 96", 96, true, 12, false, -7, 0, 7, 13},
        {"filled sell at 96", 96, false, 12, false, -7, -12, 7, 1},
        {"waiting buy at 96 (a triangle too)", 96, true, -1, false, -7, 0, 7, 13},
        {"waiting buy dragged at 96: the arrowhead", 96, true, -1, true, 0, -7, 11, 6},
        {"filled buy at 144", 144, true, 12, false, -11, 0, 11, 20},
        {"filled sell at 144", 144, false, 12, false, -11, -18, 11, 2},
        {"waiting buy dragged at 144", 144, true, -1, true, 0, -11, 17, 9},
    };
    for (const Case& c : cases) {
        auto marker = Marker();
        FuturesMarkerOrder* order = Attach(*marker, 10, 98.0, c.buy, c.fillBar);
        // Only a waiting order's shape depends on this: dragging turns its triangle into the
        // arrowhead.
        marker->SetDragging(c.dragging);
        RecordingSurface dc(platform::Size{c.ppi, c.ppi});
        marker->Draw(dc);
        const bool filled = order->values.filled;
        // A filled order is anchored at its fill, bar 12 and 98.50, which is (125, 92); a waiting
        // one at (105, 96). The filled cases lack the triangle flag and so draw no shape, but the
        // rectangle is still set.
        const Point at{BarX(filled ? c.fillBar : 10), PriceY(filled ? 98.5f : 98.0f)};
        const Rect expected{at.x + c.left, at.y + c.top, at.x + c.right, at.y + c.bottom};
        EXPECT_EQ(marker->GetMarkerRect(), expected) << c.name;
    }
}

TEST_F(ToolOrderFuturesTest, AnOrderDatedAfterItsFillIsAnArrowheadWhereverItWaits) {
    auto marker = Marker();
    FuturesMarkerOrder* order = Attach(*marker, 10, 98.0, true);
    // Only the date changes; `filled` stays false. Day 40005 is before the order's day 40010, and
    // that alone selects the arrowhead, without any dragging.
    order->values.filledDate = chart_.firstDate + 5;  // the replay has not reached the order yet
    RecordingSurface dc;
    marker->Draw(dc);
    const Point at{BarX(10), PriceY(98.0f)};
    EXPECT_EQ(marker->GetMarkerRect(), (Rect{at.x, at.y - 7, at.x + 11, at.y + 6}));
    const auto polylines = dc.CallsOf(DrawCall::Kind::Polyline);
    ASSERT_EQ(polylines.size(), 1u) << dc.Dump();
    // The tip is on the anchor and the outline ends where it began. The rectangle reaches 2 pixels
    // beyond the arrowhead on the right.
    EXPECT_EQ(polylines[0]->points,
              (std::vector<Point>{at, {at.x + 9, at.y - 5}, {at.x + 9, at.y + 5}, at}));
}

TEST_F(ToolOrderFuturesTest, FilledTrianglesLabelsAndLinesFollowTheirFlags) {
    struct Case {
        const char* name;
        int orderBar, fillBar;
        std::uint32_t flags;
        bool selected;
        bool preferencesPage;
        int polygons, outlines;
        bool label, line;
    };
    // Three states use separate text flags: kShowFilledText once filled, kShowPendingText after
    // the current bar, kShowText otherwise. The line has its own flag for filled orders, and an
    // order after the current bar gets none.
    const Case cases[] = {
        {"a filled order without its triangle flag draws no shape", 10, 12, mf::kShowText | mf::kShowOrderLine,
         false, false, 0, 0, false, false},
        {"its filled text and line flags still count", 10, 12, mf::kShowFilledText | mf::kShowFilledLine, false,
         false, 0, 0, true, true},
        {"with the triangle flag the triangle is filled and outlined", 10, 12, mf::kShowFilledTriangle, false,
         false, 1, 1, false, false},
        {"a waiting order: outline, placed text and line", 10, -1, mf::kShowText | mf::kShowOrderLine, false, false,
         0, 1, true, true},
        {"an order after the current bar: pending text, never its line", 34, -1,
         mf::kShowPendingText | mf::kShowOrderLine, false, false, 0, 1, true, false},
        {"after the current bar without the pending flag: no text", 34, -1, mf::kShowText, false, false, 0, 1, false,
         false},
        {"a selected marker shows its label whatever the flags", 10, -1, 0, true, false, 0, 1, true, false},
        {"except while the Preferences page is up", 10, -1, 0, true, true, 0, 1, false, false},
    };
    for (const Case& c : cases) {
        MarkerViewRules rules;
        // The reference to `c` is good because the rules are installed anew in each pass and are
        // used only within it.
        rules.preferencesPageActive = [&c] { return c.preferencesPage; };
        orva::test::ScopedGlobal installed(&SetMarkerViewRules, rules);
        auto marker = Marker();
        // The side text gives every label something to show.
        FuturesMarkerOrder* order = Attach(*marker, c.orderBar, 98.0, true, c.fillBar, c.flags | mf::kTextSide);
        // Called only where needed, since Attach leaves the marker unselected.
        if (c.selected) marker->SetSelected(true);
        RecordingSurface dc;
        marker->Draw(dc);
        EXPECT_EQ(dc.Count(DrawCall::Kind::Polygon), c.polygons) << c.name << "\n" << dc.Dump();
        EXPECT_EQ(dc.Count(DrawCall::Kind::Polyline), c.outlines) << c.name;
        // Every case here is a buy, so the fill has to be the background colour of the order's
        // look.
        if (c.polygons > 0) EXPECT_EQ(dc.CallsOf(DrawCall::Kind::Polygon)[0]->brush.color, kLongFill) << c.name;
        const std::string label = marker->LabelText(order->values);
        // Each label is drawn twice: erased in the chart's background, then in the font colour.
        const auto texts = dc.CallsOf(DrawCall::Kind::Text);
        EXPECT_EQ(texts.size(), c.label ? 2u : 0u) << c.name;
        if (c.label && texts.size() == 2) {
            EXPECT_EQ(texts[0]->textColor, chart_.background) << c.name;
            EXPECT_EQ(texts[1]->textColor, kFontColor) << c.name;
            EXPECT_EQ(texts[1]->backgroundMode, platform::BackgroundMode::Transparent) << c.name;
        }
        // Asked from the marker after Draw, so the same line fits filled orders at 98.50 and
        // waiting ones at 98.00.
        const int y = marker->ChartToScreen(marker->GetAnchor()).y;
        int lineSegments = 0;
        // The order line comes in two pieces, one from the left edge at x 0 and one to the right
        // edge at x 400. Checking the height and those ends keeps other lines out of the count.
        for (const DrawCall* l : dc.CallsOf(DrawCall::Kind::Line))
            if (l->points[0].y == y && l->points[1].y == y && (l->points[0].x == 0 || l->points[1].x == 400))
                ++lineSegments;
        EXPECT_EQ(lineSegments, c.line ? 2 : 0) << c.name;
    }
}

TEST_F(ToolOrderFuturesTest, SellOrdersDrawInTheShortPenAndSelectionAndCancelMarkTheRectangle) {
    auto marker = Marker();
    FuturesMarkerOrder* order = Attach(*marker, 10, 98.0, false);
    // Cancelled and selected at once, so that one drawing shows both marks: the cross over the
    // rectangle and the box around it.
    order->values.cancelled = true;
    marker->SetSelected(true);
    RecordingSurface dc;
    marker->Draw(dc);
    const auto outlines = dc.CallsOf(DrawCall::Kind::Polyline);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0]->pen.color, kShortPen);
    const auto boxes = dc.CallsOf(DrawCall::Kind::Rectangle);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->rect, marker->GetMarkerRect());
    // A hollow box leaves the marker under it visible.
    EXPECT_TRUE(boxes[0]->brush.hollow);
    const Rect& r = marker->GetMarkerRect();
    // The cross uses the order's own pen, here the sell pen, so looking only at that colour is
    // enough. Both diagonals are required.
    const auto crosses = dc.LinesInColor(kShortPen);
    EXPECT_NE(std::find(crosses.begin(), crosses.end(), platform::Segment{{r.left, r.top}, {r.right, r.bottom}}),
              crosses.end());
    EXPECT_NE(std::find(crosses.begin(), crosses.end(), platform::Segment{{r.right, r.top}, {r.left, r.bottom}}),
              crosses.end());
    // Printing leaves the selection box out.
    RecordingSurface printer(platform::Size{96, 96}, true);
    marker->Draw(printer);
    EXPECT_EQ(printer.Count(DrawCall::Kind::Rectangle), 0);
}

TEST_F(ToolOrderFuturesTest, HiddenFilteredAndVanishedOrdersDrawNothing) {
    struct Case {
        const char* name;
        std::function<void(FuturesMarkerOrder&)> change;
        // 0 hides nothing, 1 hides filled orders, 2 hides orders on the position line. Selected
        // orders and positions are spared by mode 1.
        std::int32_t hideFilledMode;
        bool filterHides;
        bool drawn;
        bool removed;
    };
    // Two outcomes must be kept apart: an order that is hidden or let go marks its marker for
    // deletion, while filters and the hide modes only skip the drawing, so the marker can appear
    // again.
    const Case cases[] = {
        {"a shown order draws", [](FuturesMarkerOrder&) {}, 0, false, true, false},
        {"a hidden order removes its marker", [](FuturesMarkerOrder& o) { o.values.shown = false; }, 0, false, false,
         true},
        {"an order the account let go removes its marker", [](FuturesMarkerOrder& o) { o.held = false; }, 0, false,
         false, true},
        {"the position filters hide it", [](FuturesMarkerOrder&) {}, 0, true, false, false},
        {"hide filled orders: a filled one", [](FuturesMarkerOrder& o) { o.values.filled = true; }, 1, false, false,
         false},
        {"hide filled orders: a selected filled one stays",
         [](FuturesMarkerOrder& o) { o.values.filled = o.values.selected = true; }, 1, false, true, false},
        {"hide on the position line: one there",
         [](FuturesMarkerOrder& o) { o.values.onPositionLine = true; }, 2, false, false, false},
        {"hide on the position line: a filled one elsewhere stays",
         [](FuturesMarkerOrder& o) { o.values.filled = true; }, 2, false, true, false},
        {"positions are never hidden as filled",
         [](FuturesMarkerOrder& o) { o.values.filled = o.values.position = true; }, 1, false, true, false},
    };
    for (const Case& c : cases) {
        MarkerViewRules rules;
        // Answers only for the futures kind, so the case also checks that the marker asks with its
        // own kind.
        rules.hides = [&c](MarkerFilterKind kind) { return c.filterHides && kind == MarkerFilterKind::Futures; };
        orva::test::ScopedGlobal installed(&SetMarkerViewRules, rules);
        orva::settings::SetProgVal(orva::settings::setting::HIDE_FILLED_ORDERS, &c.hideFilledMode,
                                   sizeof c.hideFilledMode);
        auto marker = Marker();
        // The fill bar equals the order bar, so the order starts out waiting and the cases set
        // `filled` themselves. The triangle flag is needed: without it a filled order would draw
        // no shape, and a case that expects drawing would fail.
        FuturesMarkerOrder* order = Attach(*marker, 10, 98.0, true, 10, mf::kShowText | mf::kShowFilledTriangle);
        c.change(*order);
        RecordingSurface dc;
        marker->Draw(dc);
        EXPECT_EQ(!dc.Calls().empty(), c.drawn) << c.name << "\n" << dc.Dump();
        EXPECT_EQ(marker->IsMarkedForDeletion(), c.removed) << c.name;
        // The point lies inside the rectangle that the marker would have had, so -1 shows that a
        // removed marker can no longer be grabbed.
        if (c.removed) EXPECT_EQ(marker->HitTestHandle(BarX(10), PriceY(98.0f)), -1) << c.name;
    }
}

TEST_F(ToolOrderFuturesTest, DraggingMovesTheOrderUnderItsDateRules) {
    struct Case {
        const char* name;
        int orderBar;
        bool filled, movable, account;
        int pointerBar;
        float pointerPrice;
        bool moved;
        // The bar whose date the order should receive; it is not looked at where `moved` is false.
        int movedToBar;
    };
    // The pointer's bar never sets the date: dropped on bar 14, the order on bar 10 goes to the
    // current bar 30, and those on bars 30 and 34 keep theirs. Only the price follows the pointer.
    const Case cases[] = {
        {"an order before the current bar moves to the current bar", 10, false, true, true, 14, 96.0f, true, 30},
        {"an order at the current bar keeps its date", 30, false, true, true, 20, 103.0f, true, 30},
        {"an order after the current bar keeps its date", 34, false, true, true, 20, 103.0f, true, 34},
        {"a filled order stays", 10, true, true, true, 14, 96.0f, false, 0},
        {"a spread on a leg's chart stays", 10, false, false, true, 14, 96.0f, false, 0},
        {"without a book nothing moves", 10, false, true, false, 14, 96.0f, false, 0},
    };
    for (const Case& c : cases) {
        auto marker = Marker();
        FuturesMarkerOrder* order = Attach(*marker, c.orderBar, 98.0, true, c.filled ? c.orderBar + 1 : -1);
        // Movable and account are set one by one, so each refusal has a single cause.
        order->movable = c.movable;
        order->account = c.account;
        marker->SetDragging(true);
        marker->DragHandle(BarX(c.pointerBar), PriceY(c.pointerPrice), 0, false);
        if (!c.moved) {
            EXPECT_TRUE(order->moves.empty()) << c.name;
            // Nothing was recorded, so the checks of the first move must be skipped.
            continue;
        }
        // Has to be an ASSERT, as the next lines index the first entry. Exactly one is wanted: a
        // single drag must not move the order twice.
        ASSERT_EQ(order->moves.size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(order->moves[0].first, c.pointerPrice) << c.name;
        // Bar 30 is day 40030, and bar 34 is day 40034.
        EXPECT_EQ(order->moves[0].second, (chart_.firstDate + c.movedToBar).GetDayNumber()) << c.name;
        EXPECT_EQ(marker->GetAnchor().position, 99) << c.name;
    }
}

TEST_F(ToolOrderFuturesTest, HitsOnTheMarkerAndAlongItsOrderLine) {
    auto marker = Marker();
    // The returned pointer is not needed; the marker owns the order. Its flags are kShowText
    // alone, so a hit on the line does not depend on kShowOrderLine.
    Attach(*marker, 10, 98.0, true);
    RecordingSurface dc;
    // Needed before the hit tests, because drawing sets the anchor and the rectangle they use.
    marker->Draw(dc);
    const Point at{BarX(10), PriceY(98.0f)};
    struct Case {
        const char* name;
        Point p;
        int handle;
    };
    // The anchor is (105, 96) and the box runs from (98, 96) to (112, 109), so (108, 102) is
    // inside. The line counts across the chart, with one pixel of tolerance shown here and 20
    // pixels clearly outside.
    const Case cases[] = {
        {"inside the triangle's box", {at.x + 3, at.y + 6}, 0},
        {"on the order line far right", {390, at.y}, 0},
        {"one pixel off the line (the handle sense)", {200, at.y - 1}, 0},
        {"well off the line", {200, at.y + 20}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(marker->HitTestHandle(c.p.x, c.p.y), c.handle) << c.name;
        // Body and handle must agree at each point: a body hit is the same as handle 0.
        EXPECT_EQ(marker->HitTestBody(c.p.x, c.p.y), c.handle == 0) << c.name;
    }
}

TEST_F(ToolOrderFuturesTest, SelectionLivesInTheOrderAndShowTextInItsLook) {
    auto marker = Marker();
    FuturesMarkerOrder* order = Attach(*marker, 10, 98.0, true, -1, 0);
    // The return value is the earlier state: false at first, then true from the call before.
    EXPECT_FALSE(marker->SetSelected(true));
    EXPECT_TRUE(marker->SetSelected(false));
    // Just these two entries, because Attach cleared the one it caused itself.
    EXPECT_EQ(order->selections, (std::vector<bool>{true, false}));
    EXPECT_FALSE(marker->SetShowText(true));
    EXPECT_EQ(order->look.style.flags & mf::kShowText, mf::kShowText);
    // The preview keeps show text in its own look block.
    auto preview = Marker();
    preview->SetShowText(false);
    EXPECT_FALSE(preview->HasFlag(mf::kShowText));
    // An Autopilot order's switch is the Autopilot look's program value.
    order->values.autopilot = true;
    EXPECT_TRUE(marker->IsAutopilotOrder());
    // Switched off and then on, so the result does not depend on the value the look starts with.
    marker->SetShowText(false);
    EXPECT_EQ(AutopilotMarkerLook().style.flags & mf::kShowText, 0u);
    marker->SetShowText(true);
    EXPECT_EQ(AutopilotMarkerLook().style.flags & mf::kShowText, mf::kShowText);
}

TEST_F(ToolOrderFuturesTest, AutopilotOrdersPaintInTheAutopilotLook) {
    const platform::LogPen pen{platform::kPenSolid, {1, 0}, 0x00123456};
    const platform::StoredPen stored = platform::StorePen(pen);
    // Written in the stored form of a pen, with its length in bytes. The colour differs from the
    // order's own pens, so finding it in the outline shows that the Autopilot look replaced them.
    orva::settings::SetProgVal(orva::settings::setting::ORDER_AP_OUTLINE, stored.data(), static_cast<int>(stored.size()));
    auto marker = Marker();
    FuturesMarkerOrder* order = Attach(*marker, 10, 98.0, true);
    order->values.autopilot = true;
    RecordingSurface dc;
    marker->Draw(dc);
    const auto outlines = dc.CallsOf(DrawCall::Kind::Polyline);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0]->pen.color, 0x00123456u);
}

}  // namespace
}  // namespace orva::tools
