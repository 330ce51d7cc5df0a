/*
 * Drives the physical marker with a scripted transaction on a fake chart and checks label texts,
 * recorded draw calls, hit codes and the basis a drag writes back. A test takes a marker from the
 * fixture, attaches an order and then alters that order's public fields through the returned raw
 * pointer. Expected positions rest on one mapping: x is 5 plus 10 per bar, y is 8 pixels per price
 * unit down from 110, so bar 20 lies at x 205. The surface records calls instead of painting, so a
 * test can count shapes or search for a text.
 */
#include "tools/ToolOrderPhysical.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "settings/ProgSettings.h"
#include "settings/RegistryServices.h"
#include "settings/SettingIds.h"
#include "testsupport/ScopedGlobal.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

using platform::DrawCall;
using platform::RecordingSurface;
namespace mf = markerflag;

/// A physical transaction as the account hands it to its marker, with its hedge record.
class PhysicalMarkerOrder : public MarkedOrder {
public:
    MarkedOrderValues values;
    MarkerLook look;
    std::optional<MarkedHedge> hedge;
    bool hedging = true;
    // One entry per SetHedgeBasis call, so a test can tell a single write from repeated ones as
    // well as check its value.
    std::vector<double> bases;
    // Copies the current fields, so a value changed after the order was attached is what the next
    // call delivers.
    bool Read(MarkedOrderValues& out) const override {
        out = values;
        return true;
    }
    MarkerLook GetLook() const override { return look; }
    void SetLook(const MarkerLook& l) override { look = l; }
    void Select(bool on) override { values.selected = on; }
    bool HasAccount() const override { return true; }
    // With Move returning false as well, this is a transaction that dragging cannot shift; the
    // hedge's basis is what a drag can change.
    bool MovableOnChart() const override { return false; }
    bool Move(float, const orva::marketdata::VDate&) override { return false; }
    std::optional<MarkedHedge> FindHedge() const override { return hedge; }
    // The new basis goes into the hedge record too, so a later FindHedge reports it; without a
    // record the call is just logged.
    void SetHedgeBasis(double dollars) override {
        bases.push_back(dollars);
        if (hedge) hedge->basis = dollars;
    }
    bool HedgingEnabled() const override { return hedging; }
    const void* OrderIdentity() const override { return this; }
};

// Differs from both pens Attach gives the order, so a line found in this colour belongs to the
// cash line.
constexpr std::uint32_t kCashPen = 0x00A0A000;

class ToolOrderPhysicalTest : public ::testing::Test {
protected:
    void SetUp() override {
        chart_.firstDate = orva::marketdata::VDate::FromYmd(2014, 3, 3);
        // Identical bars closing at 100, so it does not matter from which of them the cash line
        // takes its price. Their indices end at 39, where the delivery search starts to
        // extrapolate.
        for (int i = 0; i < 40; ++i) chart_.bars.push_back({99.0f, 101.0f, 97.0f, 100.0f});
        chart_.currentBar = 30;
        chart_.contractSize = 5000.0f;
        chart_.unit = L"bu";
        chart_.group = L"GRAINS";
        chart_.cashLook.pen = {platform::kPenSolid, {1, 0}, kCashPen};
        // Attach makes filled transactions, which this setting could otherwise keep off the chart.
        const std::int32_t showAll = 0;
        orva::settings::SetProgVal(orva::settings::setting::HIDE_FILLED_ORDERS, &showAll, sizeof showAll);
    }
    std::unique_ptr<ToolOrderPhysical> Marker() {
        auto m = std::make_unique<ToolOrderPhysical>(&chart_);
        m->SetDrawContext(test::TestContext(&origin_));
        return m;
    }
    /// A bought transaction of 500 units placed on bar 10 at 98.00 (filled there at 98.50), delivered on bar 20.
    PhysicalMarkerOrder* Attach(ToolOrderPhysical& marker, std::uint32_t flags) {
        auto order = std::make_unique<PhysicalMarkerOrder>();
        MarkedOrderValues& v = order->values;
        // Order and fill share bar 10. The tests turn this into a waiting transaction by clearing
        // filled and setting filledDate one day before orderDate.
        v.orderDate = v.filledDate = chart_.firstDate + 10;
        v.filled = true;
        v.orderPrice = 98.0;
        v.filledPrice = 98.5;
        v.buy = true;
        v.quantity = 500;
        v.deliveryDate = chart_.firstDate + 20;
        order->look.style.flags = flags;
        order->look.style.foreground = {platform::kPenSolid, {1, 0}, 0x00008000};
        order->look.style.background = {platform::kPenSolid, {1, 0}, 0x0080FF80};
        // Taken before the move, because the marker owns the order afterwards; the pointer is good
        // for as long as the marker keeps that order.
        PhysicalMarkerOrder* raw = order.get();
        marker.SetOrder(std::move(order));
        marker.SetSelected(false);
        return raw;
    }

    // Constructed before SetUp runs, so the setting written there goes to memory and not to the
    // user's registry.
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
};

TEST_F(ToolOrderPhysicalTest, LabelLinesNameTheTransactionAndItsDelivery) {
    constexpr std::uint32_t kFirst = mf::kTextOrderType | mf::kTextSide | mf::kTextQuantity | mf::kTextPrice;
    struct Case {
        const char* name;
        std::uint32_t flags;
        std::function<void(PhysicalMarkerOrder&, test::FakeToolChart&)> change;
        std::string line1, line2;
    };
    // The number in parentheses is the count of whole contracts, the quantity over the contract
    // size of 5000 with the fraction cut: 500 gives 0 and 10001 gives 2. Delivery on the order
    // date drops the date from the second line and leaves the counterparty, "From" for a purchase
    // and "To" for a sale.
    const Case cases[] = {
        {"a bought transaction with its counterparty", kFirst | mf::kTextDelivery,
         [](PhysicalMarkerOrder& o, test::FakeToolChart&) {
             o.values.description = L"Harvest";
             o.values.deliverToFrom = L"Elevator";
         },
         "Harvest : Cash/Forward Contract : Bought 500 bu (0) @ 98.50 ", "Delivery Date: 03/23/2014 From: Elevator"},
        {"a sold one of whole contracts, delivered to a buyer", mf::kTextSide | mf::kTextQuantity | mf::kTextDelivery,
         [](PhysicalMarkerOrder& o, test::FakeToolChart&) {
             o.values.buy = false;
             o.values.quantity = 10001;
             o.values.deliverToFrom = L"Mill";
             o.values.deliveryDate = o.values.orderDate;
         },
         "Sold " + orva::platform::WideToUtf8(orva::settings::FormatLocaleNumber("10001", 0)) + " bu (2) ",
         "To: Mill"},
        {"a contract size of 0 counts no contracts", mf::kTextQuantity,
         [](PhysicalMarkerOrder&, test::FakeToolChart& c) { c.contractSize = 0.0f; }, "500 bu (0) ", ""},
        {"a waiting transaction shows its order price", mf::kTextSide | mf::kTextPrice,
         [](PhysicalMarkerOrder& o, test::FakeToolChart&) {
             o.values.filled = false;
             o.values.filledDate = o.values.orderDate + (-1);
         },
         "Buy @ 98.00 ", ""},
        {"a grain position with its yield", mf::kTextSide | mf::kTextYield,
         [](PhysicalMarkerOrder& o, test::FakeToolChart&) {
             o.values.position = true;
             o.hedge = MarkedHedge{L"Corn crop", 0.0, 1.0, 180};
         },
         "Long Yield/Acre: 180 bu", ""},
        {"a cotton position shows its yield in pounds without the flag", mf::kTextSide,
         [](PhysicalMarkerOrder& o, test::FakeToolChart& c) {
             o.values.position = true;
             o.values.buy = false;
             o.values.symbolText = L"Cotton #2";
             o.hedge = MarkedHedge{L"Cotton", 0.0, 1.0, 800};
             c.group = L"SOFTS";
         },
         "Short Yield/Acre: 800 lb", ""},
        {"no hedge record: no yield", mf::kTextYield,
         [](PhysicalMarkerOrder& o, test::FakeToolChart&) { o.values.position = true; }, "", ""},
    };
    for (const Case& c : cases) {
        // Restores the contract size, unit and group, which some cases change on the shared chart.
        SetUp();
        auto marker = Marker();
        PhysicalMarkerOrder* order = Attach(*marker, c.flags);
        c.change(*order, chart_);
        const auto lines = marker->LabelLines(order->values);
        EXPECT_EQ(lines[0], c.line1) << c.name;
        EXPECT_EQ(lines[1], c.line2) << c.name;
    }
    auto preview = Marker();
    // The y is 13.5 * 8 = 108, which maps back to 96.50. The x does not choose the bar: the
    // preview stays on the chart's current bar, 30.
    preview->DragHandle(100, static_cast<int>((110.0f - 96.5f) * 8.0f), 0, false);
    EXPECT_EQ(preview->LabelLines(MarkedOrderValues{})[0], "Place Cash order at: 96.50");
    EXPECT_EQ(preview->GetAnchor().bar, chart_.currentBar);
}

TEST_F(ToolOrderPhysicalTest, TheDeliveryBarIsFoundPastTheLastBarAndTheSearchIsBounded) {
    auto marker = Marker();
    struct Case {
        const char* name;
        int daysAfterFirst;
        int bar;
    };
    // Past bar 39 the dates run on at one bar a day, so day 45 is bar 45. The last case asks for
    // day 25040 and gets 39 + 20000 = 20039, where the search gives up.
    const Case cases[] = {
        {"inside the bars", 12, 12},
        {"after the last bar: the extrapolated bar", 45, 45},
        {"far off: the search stops", 40 + ToolOrderPhysical::kDeliverySearchLimit + 5000,
         39 + ToolOrderPhysical::kDeliverySearchLimit},
    };
    for (const Case& c : cases)
        EXPECT_EQ(marker->DeliveryBar(chart_.firstDate + c.daysAfterFirst), c.bar) << c.name;
}

TEST_F(ToolOrderPhysicalTest, DeliveryLineAndTickOnlyWhenDeliveredLater) {
    for (const bool later : {true, false}) {
        auto marker = Marker();
        PhysicalMarkerOrder* order = Attach(*marker, mf::kShowFilledLine | mf::kTextDelivery | mf::kShowFilledText);
        if (!later) order->values.deliveryDate = order->values.orderDate;
        order->values.deliverToFrom = L"Elevator";
        RecordingSurface dc;
        marker->Draw(dc);
        // The x of bar 20, the delivery bar. The tick is expected there as a vertical segment
        // reaching 10 pixels below and above the marker's price.
        const int dx = 5 + 10 * 20;
        const int y = marker->ChartToScreen(marker->GetAnchor()).y;
        const auto lines = dc.AllLines();
        const bool tick = std::find(lines.begin(), lines.end(), platform::Segment{{dx, y + 10}, {dx, y - 10}}) != lines.end();
        EXPECT_EQ(tick, later) << (later ? "delivered later" : "delivered on its order date");
        EXPECT_EQ(dc.FindText("Delivery Date: 03/23/2014 From: Elevator") != nullptr, later);
    }
}

TEST_F(ToolOrderPhysicalTest, HidingPhysicalPositionsKeepsOnlyTheArrowheadsOfWaitingTransactions) {
    MarkerViewRules rules;
    // Hides the physical kind alone, and stays installed for the scope of this test.
    rules.hides = [](MarkerFilterKind kind) { return kind == MarkerFilterKind::Physical; };
    orva::test::ScopedGlobal installed(&SetMarkerViewRules, rules);
    for (const bool waiting : {true, false}) {
        auto marker = Marker();
        PhysicalMarkerOrder* order = Attach(*marker, mf::kShowText | mf::kShowFilledText | mf::kShowOrderLine |
                                                         mf::kShowFilledLine | mf::kShowFilledTriangle | mf::kTextSide);
        if (waiting) {
            order->values.filled = false;
            order->values.filledDate = order->values.orderDate + (-1);
        }
        // Selection would call for handles and the flags above ask for texts and lines, so the
        // zero counts below show that hiding overrides both; a waiting transaction keeps its one
        // arrowhead polyline.
        marker->SetSelected(true);
        RecordingSurface dc;
        marker->Draw(dc);
        EXPECT_EQ(dc.Count(DrawCall::Kind::Polyline), waiting ? 1 : 0) << waiting;
        EXPECT_EQ(dc.Count(DrawCall::Kind::Text), 0) << waiting;
        EXPECT_EQ(dc.Count(DrawCall::Kind::Line), 0) << waiting;
        EXPECT_EQ(dc.Count(DrawCall::Kind::Rectangle), 0) << waiting;
    }
}

TEST_F(ToolOrderPhysicalTest, TheCashLineShowsTheHedgeAndItsDragSetsTheBasis) {
    struct Case {
        const char* name;
        double basis, multiplier;
        bool hedging;
        bool drawn;
    };
    // The line needs hedging switched on and a record that changes the price: a basis of 0 with a
    // multiplier of 1 would put cash on the futures price, so nothing is drawn.
    const Case cases[] = {
        {"basis and multiplier as they come", 0.0, 1.0, true, false},
        {"hedging off", -20.0, 1.0, false, false},
        {"a basis", -20.0, 1.0, true, true},
    };
    for (const Case& c : cases) {
        auto marker = Marker();
        PhysicalMarkerOrder* order = Attach(*marker, mf::kShowPositionText);
        order->values.position = true;
        order->hedge = MarkedHedge{L"Corn crop", c.basis, c.multiplier, 180};
        order->hedging = c.hedging;
        RecordingSurface dc;
        marker->DrawCashLine(dc);
        EXPECT_EQ(!dc.LinesInColor(kCashPen).empty(), c.drawn) << c.name << "\n" << dc.Dump();
        if (!c.drawn) continue;
        EXPECT_NE(dc.FindText("Corn crop Basis: -$20.00 (Cash $80.00)"), nullptr) << dc.Dump();
        // The cash price 80 (close 100, basis -20) at y 240; dragged to 85 the basis is 85 - 100.
        EXPECT_FLOAT_EQ(marker->GetCashPoint().price, 80.0f);
        const int cashY = static_cast<int>((110.0f - 80.0f) * 8.0f);
        marker->SetSelected(true);
        EXPECT_EQ(marker->HitTestHandle(200, cashY), 1);
        const ChartPoint before = marker->GetAnchor();
        marker->DragHandle(200, static_cast<int>((110.0f - 85.0f) * 8.0f), 1, false);
        // One drag must write the basis exactly once.
        ASSERT_EQ(order->bases.size(), 1u);
        EXPECT_DOUBLE_EQ(order->bases[0], -15.0);
        EXPECT_EQ(marker->GetAnchor().bar, before.bar) << "the transaction itself does not move";
        EXPECT_FLOAT_EQ(marker->GetAnchor().price, before.price);
    }
    // A grain hedge's basis and cash price are shown in dollars.
    chart_.grain = true;
    auto marker = Marker();
    // Grain prices are in cents here: 25 becomes $0.25 and 425 becomes $4.25. The multiplier is
    // named because it is 2; the label above, with a multiplier of 1, leaves it out.
    EXPECT_EQ(marker->CashLabel(MarkedHedge{L"Crop", 25.0, 2.0, 0}, 425.0), "Crop Multiplier: 2.00 Basis: $0.25 (Cash $4.25)");
}

}  // namespace
}  // namespace orva::tools
