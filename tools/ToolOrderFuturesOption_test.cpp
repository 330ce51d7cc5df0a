/*
 * Checks the marker of an option order: its two label lines, the preview's snapping to strikes,
 * the diamond with its rectangle, and that a placed marker ignores dragging. The fixture supplies
 * a fake chart, and Attach hands a fake order to the marker, which owns it from then on; the test
 * keeps a raw pointer and edits the order before LabelLines or Draw is called. Drawing goes to a
 * recording surface, and its calls are compared with points worked out from one scale: x is 5 + 10
 * * bar and y is (110 - price) * 8.
 */
#include "tools/ToolOrderFuturesOption.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "testsupport/NullMarkedOrder.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

using platform::DrawCall;
using platform::RecordingSurface;
namespace mf = markerflag;

/// An option order as the account hands it to its marker.
class OptionMarkerOrder : public orva::test::NullMarkedOrder {
public:
    // Read copies this out on each call, so a test may change it after Attach and the next read
    // sees the change.
    MarkedOrderValues values;
    MarkerLook look;
    // Counts calls of Move. Since this fake says it is movable, has an account and accepts moves,
    // a count of 0 shows that the marker itself held back.
    int moves = 0;
    bool Read(MarkedOrderValues& out) const override {
        out = values;
        return true;
    }
    MarkerLook GetLook() const override { return look; }
    void SetLook(const MarkerLook& l) override { look = l; }
    void Select(bool on) override { values.selected = on; }
    bool HasAccount() const override { return true; }
    bool MovableOnChart() const override { return true; }
    bool Move(float, const orva::marketdata::VDate&) override {
        ++moves;
        return true;
    }
    const void* OrderIdentity() const override { return this; }
};

// The three colours differ, so the colour of a recorded pen tells which entry of the look it came
// from.
constexpr std::uint32_t kBuyOutline = 0x00008000;
constexpr std::uint32_t kSellOutline = 0x00000080;
constexpr std::uint32_t kCallFill = 0x0080FF80;

class ToolOrderOptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Bar i falls on day 40000 + i, which lets the tests write a date as firstDate plus a bar
        // number.
        chart_.firstDate = orva::marketdata::VDate(40000);
        for (int i = 0; i < 40; ++i) chart_.bars.push_back({99.0f, 101.0f, 97.0f, 100.0f});
        // Ten bars are left after the current one; days to expiration are counted from this bar's
        // date.
        chart_.currentBar = 30;
        chart_.optionValue = 150.0f;  // 3.00 at 50 dollars a point
        chart_.optionEstimated = false;
        chart_.deltaEstimated = false;
        // With 0 here filled orders stay visible; the filled cases below need that in order to
        // draw.
        const std::int32_t showAll = 0;
        orva::settings::SetProgVal(orva::settings::setting::HIDE_FILLED_ORDERS, &showAll, sizeof showAll);
    }
    std::unique_ptr<ToolOrderFuturesOption> Marker(char letter = 'C') {
        auto m = std::make_unique<ToolOrderFuturesOption>(&chart_, letter);
        // The context gets the address of a fixture member. Markers are locals of the test bodies,
        // so they are gone before the fixture is.
        m->SetDrawContext(test::TestContext(&origin_));
        return m;
    }
    /// A bought call of 2 at strike 100 placed on bar 10, premium limit 2.00, filled at 3.00 when `filled`.
    OptionMarkerOrder* Attach(ToolOrderFuturesOption& marker, std::uint32_t flags, bool filled) {
        auto order = std::make_unique<OptionMarkerOrder>();
        MarkedOrderValues& v = order->values;
        v.orderDate = chart_.firstDate + 10;
        // A waiting order has its fill date equal to its order date; a filled one is dated a bar
        // later, so its marker is expected on bar 11 instead of 10.
        v.filledDate = filled ? chart_.firstDate + 11 : v.orderDate;
        v.filled = filled;
        v.strike = 100.0f;
        // The limit (2.00) and the fill (3.00) differ, so a label's amount shows which of the two
        // was used.
        v.premium = 2.0;
        v.filledPrice = 3.0;
        v.quantity = v.openQuantity = 2;
        v.call = true;
        v.commission = 5.0;
        order->look.style.flags = flags;
        order->look.style.foreground = {platform::kPenSolid, {1, 0}, kBuyOutline};
        order->look.style.background = {platform::kPenSolid, {1, 0}, kCallFill};
        // Sold options take their outline from this optional colour, bought ones from the
        // foreground pen.
        order->look.style.optional[0] = static_cast<std::int32_t>(kSellOutline);
        // Taken before the move, because `order` is empty afterwards. The pointer is good only
        // while the marker keeps this order.
        OptionMarkerOrder* raw = order.get();
        marker.SetOrder(std::move(order));
        return raw;
    }

    // Members are constructed before SetUp runs, so the registry is in place when SetUp writes the
    // program value.
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
};

TEST_F(ToolOrderOptionTest, LabelLinesNameTheOrderAndItsValue) {
    constexpr std::uint32_t kFirst = mf::kTextSide | mf::kTextQuantity | mf::kTextStrike | mf::kTextOrderType |
                                     mf::kTextPrice;
    // `change` runs after Attach and may alter both the order and the chart; what it leaves unset
    // keeps the values of Attach and of the loop's reset.
    struct Case {
        const char* name;
        std::uint32_t flags;
        bool filled;
        std::function<void(MarkedOrderValues&, test::FakeToolChart&)> change;
        std::string line1, line2;
    };
    // Amounts are for 2 contracts at 50 dollars a point with 5.00 commission each. Paid: 3.00 * 50
    // * 2 + 10.00 = 310.00. Profit at an option value of 112.60: 225.20 - 200.00 - 10.00 = 15.20.
    const Case cases[] = {
        {"a filled bought call, paid with its commission", kFirst | mf::kTextValue | mf::kValueAsPaid, true,
         [](MarkedOrderValues&, test::FakeToolChart&) {}, "Bought (2) 100.00 Call @ 3.00", "Paid: $310.00 "},
        {"a waiting sold put receives less its commission", mf::kTextSide | mf::kTextValue | mf::kValueAsPaid, false,
         [](MarkedOrderValues& v, test::FakeToolChart&) {
             // Not filled, so the limit counts: 2.00 * 50 * 2 = 200.00, and a seller receives that
             // less 10.00 commission, 190.00.
             v.sold = true;
             v.call = false;
         },
         "Sell ", "Receive: $190.00 "},
        {"liquidation value of a sold option is negative, estimated marked", mf::kTextValue, false,
         [](MarkedOrderValues& v, test::FakeToolChart& c) {
             // Two contracts at 150.00 make 300.00, negative because closing a sold option costs
             // money. The estimate flag adds the asterisk.
             v.sold = true;
             c.optionEstimated = true;
         },
         "", "LV: $-300.00* "},
        {"profit to the cent less the commission", mf::kTextProfit, false,
         [](MarkedOrderValues&, test::FakeToolChart& c) { c.optionValue = 112.6f; },
         "", "PL: $15.20 "},
        {"days to expiration from the current bar", mf::kTextExpiration, false,
         [](MarkedOrderValues&, test::FakeToolChart& c) { c.expiration = c.firstDate + 50; }, "", "Exp: 20 days "},
        {"no expiration date: no days", mf::kTextExpiration, false, [](MarkedOrderValues&, test::FakeToolChart&) {},
         "", ""},
        {"a bought call's delta is positive", mf::kTextDelta, false,
         [](MarkedOrderValues&, test::FakeToolChart& c) { c.delta = -0.4f; }, "", "Delta: 0.40"},
        {"a sold call's delta is negative", mf::kTextDelta, false,
         [](MarkedOrderValues& v, test::FakeToolChart& c) {
             // The sign comes from side and right, not from the chart's delta: the bought call
             // above turns -0.4 into 0.40, and this sold call turns 0.4 into -0.40.
             v.sold = true;
             c.delta = 0.4f;
         },
         "", "Delta: -0.40"},
        {"a sold put's delta is positive, estimated", mf::kTextDelta, false,
         [](MarkedOrderValues& v, test::FakeToolChart& c) {
             v.sold = true;
             v.call = false;
             c.delta = -0.3f;
             c.deltaEstimated = true;
         },
         "", "Delta: 0.30*"},
        {"a bought put's delta is negative", mf::kTextDelta, false,
         [](MarkedOrderValues& v, test::FakeToolChart& c) {
             v.call = false;
             c.delta = 0.3f;
         },
         "", "Delta: -0.30"},
        {"a short position", mf::kTextSide | mf::kTextOrderType, true,
         [](MarkedOrderValues& v, test::FakeToolChart&) {
             v.position = true;
             v.sold = true;
         },
         "Short Call ", ""},
        {"a cancelled order", kFirst | mf::kTextValue, false,
         [](MarkedOrderValues& v, test::FakeToolChart&) { v.cancelled = true; }, "Cancelled", ""},
    };
    for (const Case& c : cases) {
        // The chart is shared by all cases and some of them change it, so each pass starts from
        // the same values. The empty date stands for no expiration; with firstDate + 50 the count
        // is 50 - 30 = 20 days.
        chart_.optionValue = 150.0f;
        chart_.optionEstimated = chart_.deltaEstimated = false;
        chart_.delta = 0.0f;
        chart_.expiration = orva::marketdata::VDate();
        auto marker = Marker();
        OptionMarkerOrder* order = Attach(*marker, c.flags, c.filled);
        c.change(order->values, chart_);
        const auto lines = marker->LabelLines(order->values);
        EXPECT_EQ(lines[0], c.line1) << c.name;
        EXPECT_EQ(lines[1], c.line2) << c.name;
    }
}

TEST_F(ToolOrderOptionTest, ThePreviewSnapsToTheListedStrikesOnTheCurrentBar) {
    struct Case {
        const char* name;
        std::vector<float> strikes;
        float pointer;
        float expected;
    };
    const Case cases[] = {
        {"between strikes: the next listed one", {95.0f, 97.5f, 100.0f}, 96.0f, 97.5f},
        {"on a strike: that strike", {95.0f, 97.5f, 100.0f}, 95.0f, 95.0f},
        {"no strikes: the pointer's price", {}, 96.25f, 96.25f},
    };
    for (const Case& c : cases) {
        chart_.strikes = c.strikes;
        auto preview = Marker('P');
        // The pointer is over bar 12, yet the anchor must land on the current bar; bar 12 survives
        // only as the drag origin. A price of 96.25 gives y 110 exactly, so the conversion to int
        // loses nothing.
        preview->DragHandle(5 + 10 * 12, static_cast<int>((110.0f - c.pointer) * 8.0f), -1, false);
        EXPECT_FLOAT_EQ(preview->GetAnchor().price, c.expected) << c.name;
        EXPECT_EQ(preview->GetAnchor().bar, chart_.currentBar) << c.name;
        EXPECT_EQ(preview->GetDragOrigin().bar, 12) << c.name;
        EXPECT_EQ(preview->GetOptionLetter(), 'P') << c.name;
    }
    // The preview's label: a bought put at the strike, its price the value per point.
    chart_.strikes = {95.0f, 97.5f, 100.0f};
    auto preview = Marker('P');
    ToolStyle look = preview->GetStyle();
    look.flags = mf::kTextSide | mf::kTextQuantity | mf::kTextStrike | mf::kTextOrderType | mf::kTextPrice |
                 mf::kTextValue | mf::kValueAsPaid;
    preview->SetStyle(look);
    preview->DragHandle(5 + 10 * 12, static_cast<int>((110.0f - 96.0f) * 8.0f), -1, false);
    // Default values suffice, since without an order the label is the preview's own: the snapped
    // strike 97.50, quantity 1, and the option value 150.00 / 50 = 3.00 as the price. No
    // commission is added to the 150.00.
    const auto lines = preview->LabelLines(MarkedOrderValues{});
    EXPECT_EQ(lines[0], "Buy (1) 97.50 Put @ 3.00");
    EXPECT_EQ(lines[1], "Pay: $150.00 ");
    // Once placed it stays, and only index -1 moves it.
    preview->DragHandle(5, 8, -1, true);
    // Taken after the placing call, whose last argument is true, so that only the two later drags
    // are judged.
    const ChartPoint placed = preview->GetAnchor();
    preview->DragHandle(200, 100, -1, false);
    preview->DragHandle(200, 100, 0, false);
    EXPECT_FLOAT_EQ(preview->GetAnchor().price, placed.price);
}

TEST_F(ToolOrderOptionTest, DiamondsFillsAndRectanglesAt96And144) {
    struct Case {
        const char* name;
        int ppi;
        bool filled, triangleFlag, position, cancelled;
        // Half the diamond's width in pixels: 5 at 96 pixels per inch, and 5 * 1.5 = 7.5, rounded
        // to 8, at 144.
        int d;
        int polygons, outlines;
    };
    const Case cases[] = {
        {"a waiting order at 96: an outline", 96, false, false, false, false, 5, 0, 1},
        {"at 144 the diamond grows", 144, false, false, false, false, 8, 0, 1},
        {"a filled order without its flag draws no diamond", 96, true, false, false, false, 5, 0, 0},
        {"with the flag it is filled and outlined", 96, true, true, false, false, 5, 1, 1},
        {"a position's diamond is always filled", 96, true, false, true, false, 5, 1, 1},
        {"a cancelled order is crossed out", 96, false, false, false, true, 5, 0, 1},
    };
    for (const Case& c : cases) {
        auto marker = Marker();
        OptionMarkerOrder* order =
            Attach(*marker, mf::kShowText | (c.triangleFlag ? mf::kShowFilledTriangle : 0u), c.filled);
        // Set before Draw, which reads the order. A position gets its filled diamond even without
        // the triangle flag.
        order->values.position = c.position;
        order->values.cancelled = c.cancelled;
        RecordingSurface dc(platform::Size{c.ppi, c.ppi});
        marker->Draw(dc);
        // The diamond stands at the strike, not at the premium: (110 - 100) * 8 = 80, on bar 10
        // while waiting and on bar 11 once filled.
        const Point at{5 + 10 * (c.filled ? 11 : 10), static_cast<int>((110.0f - 100.0f) * 8.0f)};
        // The rectangle keeps its 7 pixels at both resolutions while the diamond grows, and it is
        // set even where no diamond is drawn.
        EXPECT_EQ(marker->GetMarkerRect(), (Rect{at.x - 7, at.y - 7, at.x + 7, at.y + 7})) << c.name;
        EXPECT_EQ(dc.Count(DrawCall::Kind::Polygon), c.polygons) << c.name << "\n" << dc.Dump();
        const auto outlines = dc.CallsOf(DrawCall::Kind::Polyline);
        ASSERT_EQ(static_cast<int>(outlines.size()), c.outlines) << c.name;
        if (!outlines.empty()) {
            // Five points, since the outline closes by returning to its left corner.
            EXPECT_EQ(outlines[0]->points, (std::vector<Point>{{at.x - c.d, at.y}, {at.x, at.y - c.d},
                                                               {at.x + c.d, at.y}, {at.x, at.y + c.d},
                                                               {at.x - c.d, at.y}}))
                << c.name;
            EXPECT_EQ(outlines[0]->pen.color, kBuyOutline) << c.name;
        }
        const Rect& r = marker->GetMarkerRect();
        const auto lines = dc.AllLines();
        // One diagonal of the marker rectangle is enough to tell a cross; the diamond's edges run
        // between other points.
        const bool crossed =
            std::find(lines.begin(), lines.end(), platform::Segment{{r.left, r.top}, {r.right, r.bottom}}) != lines.end();
        EXPECT_EQ(crossed, c.cancelled) << c.name;
    }
}

TEST_F(ToolOrderOptionTest, APlacedOrdersMarkerStaysWhenDragged) {
    auto marker = Marker();
    OptionMarkerOrder* order = Attach(*marker, mf::kShowText, false);
    order->values.sold = true;
    RecordingSurface dc;
    // Drawn before the drags, so the anchor noted next is the one taken from the order.
    marker->Draw(dc);
    const ChartPoint before = marker->GetAnchor();
    marker->SetDragging(true);
    // Both handle values are tried, because -1 is the one that moves a preview.
    marker->DragHandle(300, 40, 0, false);
    marker->DragHandle(300, 40, -1, false);
    EXPECT_EQ(marker->GetAnchor().bar, before.bar);
    EXPECT_FLOAT_EQ(marker->GetAnchor().price, before.price);
    EXPECT_EQ(order->moves, 0);
    // A sold option's outline takes the sell colour.
    const auto outlines = dc.CallsOf(DrawCall::Kind::Polyline);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0]->pen.color, kSellOutline);
}

}  // namespace
}  // namespace orva::tools
