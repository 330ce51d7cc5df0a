/*
 * Tests the order looks through the settings calls, and the order history through its iteration,
 * insertion and text form. The OrderEntryDefaults constructor reads the settings, so a look test
 * has to store a value before it builds the object meant to see it. The history tests need no
 * fixture, since they store no settings.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "settings/SettingTypes.h"
#include "trading/OrderEntryDefaults.h"
#include "trading/OrderHistory.h"

namespace orva::trading {
namespace {

using orva::marketdata::VDate;
using platform::Rgb;
namespace id = settings::setting;

// GoogleTest builds a new fixture object for each test, so registry_ is set up before a look
// test's body and torn down after it.
class OrderLookTest : public ::testing::Test {
protected:
    platform::ScopedMemoryRegistry registry_;
};

TEST_F(OrderLookTest, FactoryLooksOfEveryType) {
    struct Case {
        std::int32_t type;
        std::int32_t showText;
        std::uint32_t fill;
        std::uint32_t outline;
        std::uint32_t shortOutline;
        std::uint32_t font;
    };
    // The two option rows differ in the fill alone. Nothing has been stored in this test, so the
    // constructor's second pass, over the stored values, must leave the factory ones in place.
    const Case cases[] = {
        {kLookFutures, 0x923F, Rgb(0, 255, 0), Rgb(0, 255, 0), Rgb(255, 0, 0), Rgb(255, 255, 255)},
        {kLookOptionCall, 0x5927F, Rgb(30, 144, 255), Rgb(0, 255, 0), Rgb(255, 0, 0), Rgb(255, 255, 255)},
        {kLookOptionPut, 0x5927F, Rgb(153, 50, 204), Rgb(0, 255, 0), Rgb(255, 0, 0), Rgb(255, 255, 255)},
        {kLookPhysical, 0xA9A1F, Rgb(0, 0, 255), Rgb(0, 0, 255), Rgb(255, 165, 0), Rgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        OrderEntryDefaults look(c.type);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(look.type, c.type);
        EXPECT_EQ(look.showText, c.showText);
        EXPECT_EQ(look.fillColor, c.fill);
        EXPECT_EQ(look.outlinePen.color, c.outline);
        EXPECT_EQ(look.outlinePen.style, platform::kPenSolid);
        EXPECT_EQ(look.outlinePen.width.x, 1);
        EXPECT_EQ(look.shortOutlinePen.color, c.shortOutline);
        EXPECT_EQ(look.fontColor, c.font);
        EXPECT_EQ(look.font.FaceName(), L"Arial");
        EXPECT_EQ(look.font.height, 100);
        EXPECT_EQ(look.font.weight, 700);
        EXPECT_FALSE(look.transparentBackground);
    }
    // Short fill and non-fill colours are checked outside the table because the option looks have
    // no settings for them.
    OrderEntryDefaults futures(kLookFutures);
    EXPECT_EQ(futures.shortFillColor, Rgb(255, 0, 0));
    EXPECT_EQ(futures.nonFillColor, Rgb(0, 0, 0));
    EXPECT_EQ(OrderEntryDefaults(kLookPhysical).shortFillColor, Rgb(255, 165, 0));
}

TEST_F(OrderLookTest, StoredColourOverridesTheStoredShortPen) {
    // The pen is stored in red with width 3 and the separate colour in blue, so the expected blue
    // pen of width 3 shows which part came from which setting.
    platform::LogPen red;
    red.color = Rgb(255, 0, 0);
    red.width.x = 3;
    const auto pen = platform::StorePen(red);
    settings::SetProgVal(id::ORDER_LINE_SHORT_STYLEWIDTH, pen.data(), static_cast<int>(pen.size()));
    const std::uint32_t blue = Rgb(0, 0, 255);
    settings::SetProgVal(id::ORDER_LINE_SHORT_COLOR, &blue, sizeof blue);
    OrderEntryDefaults look(kLookFutures);
    EXPECT_EQ(look.shortOutlinePen.color, blue);
    EXPECT_EQ(look.shortOutlinePen.width.x, 3);
    // Goes back to the factory values, red and width 1, although the pen and the colour are both
    // still stored.
    look.Reset(false);
    EXPECT_EQ(look.shortOutlinePen.color, Rgb(255, 0, 0));
    EXPECT_EQ(look.shortOutlinePen.width.x, 1);
}

TEST_F(OrderLookTest, SaveThenLoadKeepsTheLookAndOtherTypesTouchNothing) {
    OrderEntryDefaults look(kLookPhysical);
    look.fillColor = 0x123456;
    look.showText = 7;
    look.transparentBackground = true;
    look.font.SetFaceName(L"Courier");
    look.Save();
    // The constructor loads what Save has just written, so equality covers the round trip.
    OrderEntryDefaults again(kLookPhysical);
    EXPECT_TRUE(again.SameLook(look));
    EXPECT_FALSE(OrderEntryDefaults(kLookFutures).SameLook(look));

    OrderEntryDefaults unknown(kLookFutures);
    // Sets the field directly, as SetType would run the loads. With type 9, Reset and Save both
    // return before their first row: the fill stays 0xABCDEF, and a new futures look still gets
    // its factory fill afterwards.
    unknown.type = 9;
    unknown.fillColor = 0xABCDEF;
    unknown.Reset(true);
    unknown.Save();
    EXPECT_EQ(unknown.fillColor, 0xABCDEFu);
    EXPECT_EQ(OrderEntryDefaults(kLookFutures).fillColor, Rgb(0, 255, 0));
}

TEST_F(OrderLookTest, AssignmentKeepsTheTargetType) {
    OrderEntryDefaults call(kLookOptionCall);
    OrderEntryDefaults physical(kLookPhysical);
    call = physical;
    EXPECT_EQ(call.type, kLookOptionCall);
    EXPECT_TRUE(call.SameLook(physical));
    // Assigning the object to itself through a reference takes the early return in operator=.
    const OrderEntryDefaults& same = call;
    call = same;
    EXPECT_EQ(call.type, kLookOptionCall);
}

TEST(OrderHistoryTest, AddKeepsOneEntryPerDateInDateOrder) {
    OrderHistory h;
    EXPECT_EQ(h.First(), nullptr);
    EXPECT_EQ(h.Next(), nullptr);
    h.Add(VDate(100), 1, 10.0f);
    h.Add(VDate(100), 3, 12.0f);
    ASSERT_EQ(h.Entries().size(), 1u);
    EXPECT_EQ(h.Entries()[0].quantity, 3);
    EXPECT_EQ(h.Entries()[0].amount, 12.0f);
    // Day 90 goes to the front, 120 to the end and 110 between 100 and 120.
    h.Add(VDate(90), 2, 9.0f);
    h.Add(VDate(120), 4, 13.0f);
    h.Add(VDate(110), 5, 11.0f);
    std::vector<int> days;
    for (const OrderHistoryEntry* e = h.First(); e != nullptr; e = h.Next()) days.push_back(e->date.GetDayNumber());
    EXPECT_EQ(days, (std::vector<int>{90, 100, 110, 120}));
    EXPECT_EQ(h.Next(), nullptr);
}

TEST(OrderHistoryTest, TextRoundTripAndCarriedValues) {
    OrderHistory h;
    h.Add(VDate::FromYmd(2012, 1, 5), 2, 10.5f);
    h.Add(VDate::FromYmd(2012, 1, 9), 1, 11.25f);
    const std::string text = h.SerializeText("<GET>");
    EXPECT_EQ(text,
              "<ORDER_HISTORY>\r\n"
              "<ENTRY><DATE>1/5/2012</DATE><AMOUNT>10.500000</AMOUNT><QUANTITY>2</QUANTITY></ENTRY>\r\n"
              "<ENTRY><DATE>1/9/2012</DATE><AMOUNT>11.250000</AMOUNT><QUANTITY>1</QUANTITY></ENTRY>\r\n"
              "</ORDER_HISTORY>\r\n");
    OrderHistory back;
    // The whole block is passed, wrapper included; the reader looks for the entries inside it.
    EXPECT_EQ(back.SerializeText(text), "");
    EXPECT_EQ(back, h);
    EXPECT_EQ(OrderHistory().SerializeText("<GET>"), "<ORDER_HISTORY>\r\n</ORDER_HISTORY>\r\n");

    // Missing values carry over from the entry before (quantity 1 for the first);
    // entries keep the text's order.
    OrderHistory carried;
    // The second entry keeps 4.5 from the first, and the empty third repeats the second. The dates
    // run backwards, which reading leaves alone.
    carried.SerializeText("<ENTRY><DATE>3/2/2012</DATE><AMOUNT>4.5</AMOUNT></ENTRY>"
                          "<ENTRY><DATE>3/1/2012</DATE><QUANTITY>6</QUANTITY></ENTRY><ENTRY></ENTRY>");
    ASSERT_EQ(carried.Entries().size(), 3u);
    EXPECT_EQ(carried.Entries()[0], (OrderHistoryEntry{VDate::FromYmd(2012, 3, 2), 4.5f, 1}));
    EXPECT_EQ(carried.Entries()[1], (OrderHistoryEntry{VDate::FromYmd(2012, 3, 1), 4.5f, 6}));
    EXPECT_EQ(carried.Entries()[2], (OrderHistoryEntry{VDate::FromYmd(2012, 3, 1), 4.5f, 6}));

    // Blank text trims to nothing. The three entries are gone afterwards because reading clears
    // before it checks.
    EXPECT_EQ(carried.SerializeText(" \r\n "), "<ERROR>");
    EXPECT_TRUE(carried.Empty());
}

}  // namespace
}  // namespace orva::trading
