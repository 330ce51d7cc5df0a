/*
 * Pins down the chart window's input rules with tables: each row gives an input and the expected
 * answer, and its name or number is printed on failure. Keys, wheel steps, zones with their
 * cursors, the button repeat and the help topics are covered. The checks inside the loops do not
 * stop a test, so one run shows every row that differs. A changed rule needs its row changed with
 * it.
 */
#include "chartview/ChartViewInput.h"

#include "chartview/ChartViewController.h"

#include <gtest/gtest.h>

namespace orva::chartview {
namespace {

// Turns an action into text so that a failed comparison prints words instead of raw bytes. A new
// action needs a case here: without one it reads "?", and two different unlisted actions would
// compare as equal.
const char* Name(KeyAction a) {
    switch (a) {
        case KeyAction::PassOn: return "PassOn";
        case KeyAction::Nothing: return "Nothing";
        case KeyAction::DeleteTool: return "DeleteTool";
        case KeyAction::SwitchChart: return "SwitchChart";
        case KeyAction::CtrlDown: return "CtrlDown";
        case KeyAction::ShiftPricesDown: return "ShiftPricesDown";
        case KeyAction::ShiftPricesUp: return "ShiftPricesUp";
        case KeyAction::ShiftPricesDownPx: return "ShiftPricesDownPx";
        case KeyAction::ShiftPricesUpPx: return "ShiftPricesUpPx";
        case KeyAction::StepBar: return "StepBar";
        case KeyAction::ScrollPixels: return "ScrollPixels";
        case KeyAction::ToolQuantity: return "ToolQuantity";
        case KeyAction::CancelPlacement: return "CancelPlacement";
    }
    return "?";
}

TEST(ChartViewInput, KeyTable) {
    // The members follow KeyRule with the key and the Ctrl flag in front. Shift is not an input of
    // the rule, so a row states both amounts, the plain one and the one with Shift. Rows that set
    // Ctrl for Delete and the keypad minus show that the flag makes no difference there.
    struct Case {
        const char* name;
        Key key;
        bool ctrl;
        KeyAction action;
        int amount;
        int shiftAmount;
        bool stopsPlayback;
    } cases[] = {
        {"Backspace", Key::Backspace, false, KeyAction::DeleteTool, 0, 0, false},
        {"Delete with Ctrl", Key::Delete, true, KeyAction::DeleteTool, 0, 0, false},
        {"Tab", Key::Tab, false, KeyAction::SwitchChart, 0, 0, false},
        {"Ctrl", Key::Control, false, KeyAction::CtrlDown, 0, 0, false},
        {"Space is taken and does nothing", Key::Space, false, KeyAction::Nothing, 0, 0, false},
        {"Page Up: half the area", Key::PageUp, false, KeyAction::ShiftPricesDown, 2, 0, false},
        {"Ctrl+Page Up: a quarter", Key::PageUp, true, KeyAction::ShiftPricesDown, 4, 0, false},
        {"Page Down", Key::PageDown, false, KeyAction::ShiftPricesUp, 2, 0, false},
        {"Ctrl+Page Down", Key::PageDown, true, KeyAction::ShiftPricesUp, 4, 0, false},
        {"Home: to the first bar", Key::Home, false, KeyAction::StepBar, -32767, -32767, false},
        {"Ctrl+Home: 20 back", Key::Home, true, KeyAction::StepBar, -20, -20, false},
        {"End: to the last bar", Key::End, false, KeyAction::StepBar, 32767, 32767, false},
        {"Ctrl+End: 20 on", Key::End, true, KeyAction::StepBar, 20, 20, false},
        {"Left: one bar back, 20 with Shift", Key::Left, false, KeyAction::StepBar, -1, -20, true},
        {"Right: one bar on, 20 with Shift", Key::Right, false, KeyAction::StepBar, 1, 20, true},
        {"Ctrl+Left: content 3 pixels left", Key::Left, true, KeyAction::ScrollPixels, -3, 0, false},
        {"Ctrl+Right: content 3 pixels right", Key::Right, true, KeyAction::ScrollPixels, 3, 0, false},
        {"Up alone does nothing", Key::Up, false, KeyAction::Nothing, 0, 0, false},
        {"Ctrl+Up: 3 pixels", Key::Up, true, KeyAction::ShiftPricesDownPx, 3, 0, false},
        {"Ctrl+Down: 3 pixels", Key::Down, true, KeyAction::ShiftPricesUpPx, 3, 0, false},
        {"keypad +", Key::KeypadPlus, false, KeyAction::ToolQuantity, 1, 0, false},
        {"keypad -", Key::KeypadMinus, true, KeyAction::ToolQuantity, -1, 0, false},
        {"any other key is passed on", Key::Other, false, KeyAction::PassOn, 0, 0, false},
    };
    for (const Case& c : cases) {
        const KeyRule r = KeyRuleFor(c.key, c.ctrl);
        EXPECT_STREQ(Name(r.action), Name(c.action)) << c.name;
        EXPECT_EQ(r.amount, c.amount) << c.name;
        // The Shift amount has a meaning only for bar steps, so the zeros in the other rows are
        // fillers and are not compared.
        if (r.action == KeyAction::StepBar) { EXPECT_EQ(r.shiftAmount, c.shiftAmount) << c.name; }
        // Only Left and Right without Ctrl expect true; Home and End step bars as well but leave
        // playback alone.
        EXPECT_EQ(r.stopsPlayback, c.stopsPlayback) << c.name;
    }
}

TEST(ChartViewInput, WheelTable) {
    // The eight rows are all the combinations of direction, Shift and Ctrl. Rows with Shift scroll
    // sideways, use the bars member and leave autoscale as it is; rows without it move the prices,
    // use the pixels member and turn autoscale off.
    struct Case {
        const char* name;
        bool towardUser, shift, ctrl;
        WheelAction action;
        double bars;
        int pixels;
        bool autoscaleOff;
    } cases[] = {
        {"Shift+Ctrl toward: one bar to the later bars", true, true, true, WheelAction::ScrollPixels, -1, 0, false},
        {"Shift+Ctrl away: one bar to the earlier bars", false, true, true, WheelAction::ScrollPixels, 1, 0, false},
        {"Shift toward: five bars", true, true, false, WheelAction::ScrollPixels, -5, 0, false},
        {"Shift away: five bars", false, true, false, WheelAction::ScrollPixels, 5, 0, false},
        {"Ctrl toward: prices up one pixel", true, false, true, WheelAction::ShiftPricesUp, 0, 1, true},
        {"Ctrl away: prices down one pixel", false, false, true, WheelAction::ShiftPricesDown, 0, 1, true},
        {"plain toward: one bar spacing", true, false, false, WheelAction::ShiftPricesUp, 0, -1, true},
        {"plain away: one bar spacing", false, false, false, WheelAction::ShiftPricesDown, 0, -1, true},
    };
    for (const Case& c : cases) {
        const WheelRule r = WheelRuleFor(c.towardUser, c.shift, c.ctrl);
        EXPECT_EQ(r.action, c.action) << c.name;
        // The sign carries the direction here, since both directions share the ScrollPixels
        // action. For price moves the action itself names the direction and this value is 0.
        EXPECT_DOUBLE_EQ(r.bars, c.bars) << c.name;
        // A value of -1 is a marker for one bar spacing and not a pixel upwards, so it has to
        // match exactly.
        EXPECT_EQ(r.pixels, c.pixels) << c.name;
        EXPECT_EQ(r.autoscaleOff, c.autoscaleOff) << c.name;
    }
}

// Builds a layout of 801 by 600 pixels with the price axis on the right. The rectangles share
// their edges and leave no gap: the columns split at x 740, and the rows at y 24, 400, 422 and
// 428. A changed edge must therefore be changed in both neighbours, and the test points must stay
// inside their zones.
ViewZones SampleZones() {
    ViewZones z;
    z.navBarRect = Rect{0, 0, 801, 24};
    z.priceAreaRect = Rect{0, 24, 740, 400};
    z.priceAxisRect = Rect{740, 24, 801, 400};
    z.dateAxisRect = Rect{0, 400, 740, 422};
    z.cornerRect = Rect{740, 400, 801, 422};
    z.splitterRect = Rect{0, 422, 801, 428};
    z.panelRect = Rect{0, 428, 740, 600};
    z.panelAxisRect = Rect{740, 428, 801, 600};
    return z;
}

TEST(ChartViewInput, ZonesCursorsAndTheNavigationHalves) {
    const ViewZones z = SampleZones();
    // The buttons are cut out of the axes: the bar spacing pair takes 33 pixels at each end of the
    // date axis, the scale pair 22 pixels at the top and bottom of the price axis. The point (770,
    // 30) thus lies in both the price axis and a scale button, and the button has to win.
    AxisButtons b;
    b.barSpacingUp = Rect{0, 400, 33, 422};
    b.barSpacingDown = Rect{707, 400, 740, 422};
    b.scaleUp = Rect{740, 24, 801, 46};
    b.scaleDown = Rect{740, 378, 801, 400};
    // Each point is tried with no tool, with tool 1 and with tool 31. Only the price area and the
    // panel give different cursors for the three; elsewhere the tool must not matter.
    struct Case {
        const char* name;
        Point p;
        Zone zone;
        CursorShape noTool;
        CursorShape lineTool;  // tool 1
        CursorShape panTool;   // tool 31
    } cases[] = {
        {"price area", {300, 200}, Zone::PriceArea, CursorShape::Arrow, CursorShape::Cross, CursorShape::SizeAll},
        {"panel", {300, 500}, Zone::Panel, CursorShape::Arrow, CursorShape::Cross, CursorShape::No},
        {"caption column", {760, 500}, Zone::PanelAxis, CursorShape::Hand, CursorShape::Hand, CursorShape::Hand},
        {"corner", {760, 410}, Zone::Corner, CursorShape::Hand, CursorShape::Hand, CursorShape::Hand},
        {"splitter", {300, 425}, Zone::Splitter, CursorShape::SizeNS, CursorShape::SizeNS, CursorShape::SizeNS},
        {"scale button inside the price axis", {770, 30}, Zone::ScaleUp, CursorShape::Arrow, CursorShape::Arrow,
         CursorShape::Arrow},
        {"lower scale button", {770, 390}, Zone::ScaleDown, CursorShape::Arrow, CursorShape::Arrow, CursorShape::Arrow},
        {"price axis", {770, 200}, Zone::PriceAxis, CursorShape::SizeNS, CursorShape::SizeNS, CursorShape::SizeNS},
        {"bar spacing button inside the date axis", {10, 410}, Zone::BarSpacingUp, CursorShape::Arrow,
         CursorShape::Arrow, CursorShape::Arrow},
        {"right bar spacing button", {730, 410}, Zone::BarSpacingDown, CursorShape::Arrow, CursorShape::Arrow,
         CursorShape::Arrow},
        {"date axis", {300, 410}, Zone::DateAxis, CursorShape::SizeWE, CursorShape::SizeWE, CursorShape::SizeWE},
        {"navigation strip", {300, 10}, Zone::NavigationBar, CursorShape::Arrow, CursorShape::Arrow,
         CursorShape::Arrow},
        {"outside", {900, 900}, Zone::None, CursorShape::Arrow, CursorShape::Arrow, CursorShape::Arrow},
    };
    for (const Case& c : cases) {
        // The zone found here, not the expected one, goes on to the cursor checks, so a wrong zone
        // can make those fail too. Look at the zone failure first.
        const Zone zone = ZoneAt(z, b, c.p);
        EXPECT_EQ(zone, c.zone) << c.name;
        EXPECT_EQ(CursorFor(zone, 0, false), c.noTool) << c.name;
        EXPECT_EQ(CursorFor(zone, 1, false), c.lineTool) << c.name;
        EXPECT_EQ(CursorFor(zone, 31, false), c.panTool) << c.name;
    }
    // Ctrl counts only in the price area with no tool, so this case stands outside the table,
    // whose rows all run without Ctrl.
    EXPECT_EQ(CursorFor(Zone::PriceArea, 0, true), CursorShape::SizeAll) << "Ctrl pans";
    // Unchanged tells the caller to leave the cursor as it is, unlike Arrow, which sets one.
    EXPECT_EQ(CursorFor(Zone::PriceArea, 32, false), CursorShape::Unchanged);
    EXPECT_EQ(CursorFor(Zone::Panel, 28, false), CursorShape::No) << "order markers only in the price area";

    // 2k columns: k each; 2k + 1: the middle one to the previous chart.
    EXPECT_TRUE(InPreviousHalf(Rect{0, 0, 10, 5}, 4));
    // With ten columns the split is at 10 - 5 = 5, so x 5 is the first column of the right half.
    EXPECT_FALSE(InPreviousHalf(Rect{0, 0, 10, 5}, 5));
    // With eleven columns the split is at 11 - 5 = 6. Column 5 has five columns on either side and
    // still belongs to the left half.
    EXPECT_TRUE(InPreviousHalf(Rect{0, 0, 11, 5}, 5));
    EXPECT_FALSE(InPreviousHalf(Rect{0, 0, 11, 5}, 6));
}

TEST(ChartViewInput, ScaleButtonRepeatSpeedsUp) {
    // Entry 0 belongs to count 1. The runs have lengths 2, 4, 8 and 5, so the code changes at
    // counts 3, 7, 15 and 20, and count 21 shows that it then stays at 20.
    const int expected[] = {1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4, 4, 4, 10, 10, 10, 10, 10, 20, 20};
    for (int count = 1; count <= 21; ++count) EXPECT_EQ(AutoRepeatCode(count), expected[count - 1]) << count;
}

TEST(ChartViewInput, HelpTopicsByToolType) {
    // Several types share a topic, and type 28 is the one listed with the autopilot flag both off
    // and on, each with its own topic. The failure message prints only the type, so those two rows
    // are told apart by the expected topic.
    struct Case {
        int type;
        bool autopilot;
        const char* topic;
    } cases[] = {
        {-1, false, "node/1457"}, {7, false, "node/1457"},  {16, false, "node/1457"}, {31, false, "node/1457"},
        {1, false, "node/1738"},  {35, false, "node/1738"}, {24, false, "node/1510"}, {28, false, "node/1580"},
        {28, true, "node/1777"},  {33, false, "node/1586"}, {36, false, "node/2067"}, {38, false, "node/2070"},
    };
    for (const Case& c : cases) EXPECT_EQ(HelpTopicFor(c.type, c.autopilot), c.topic) << c.type;
}

}  // namespace
}  // namespace orva::chartview
