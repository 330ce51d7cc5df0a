/*
 * Checks what chart tools inherit from their root class: converting between screen and chart, hit
 * testing, snapping, keeping looks in the settings, and the text and binary forms. Most tests run
 * a table of cases against a minimal stub tool, and each failure names its case. The usual draw
 * context gives 10 pixels to a bar and 8 to a price unit, with bar 0 centred at x 5 and the price
 * 110 at y 0; the expected numbers follow from that. Settings go to a registry owned by the
 * fixture, so saved looks do not pass from one test to the next.
 */
#include "tools/Tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>

#include "platform/Error.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "testsupport/NullTool.h"
#include "tools/ToolArchive.h"
#include "tools/ToolLine2.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

namespace setting = orva::settings::setting;

// A tool kind must say how it is drawn, placed, hit and moved: a new kind that
// forgets one of these does not compile, where a silent default would make a
// tool that can never be selected.
static_assert(std::is_abstract_v<Tool>);
using test::FakeToolChart;
using test::TestContext;

class ToolRootTest : public ::testing::Test {
protected:
    ToolRootTest() {
        // Each bar is given as open, high, low and close. The snapping test depends on the values
        // of bar 1.
        chart_.bars = {{100, 102, 98, 101}, {101, 104, 97, 99}, {99, 100, 95, 96}};
    }
    // Without a context a tool has no scale to convert with, so tests of positions call this first
    // or set a context of their own.
    Tool& Placed(Tool& tool) {
        tool.SetDrawContext(TestContext(&origin_));
        return tool;
    }

    platform::ScopedMemoryRegistry registry_;
    FakeToolChart chart_;
    int origin_ = 5;
};

TEST_F(ToolRootTest, ScreenPointsConvertToBarsPositionsAndTickPrices) {
    struct Case {
        const char* name;
        int x, y;
        bool snap;
        float topPrice;  // price at y = 0 (the area then spans 32 price units)
        ChartPoint expected;
    };
    // A bar's cell is 10 pixels wide and the position is a percentage of it, so x 35 is bar 3 at
    // 50. Left of the data the bar stays 0 and the position goes negative. Ticks are a quarter:
    // 1234.37 is 4937.48 ticks and rounds to 4937, which is 1234.25, while -1.125 is -4.5 ticks
    // and goes to -5, which is -1.25.
    const Case cases[] = {
        {"centre of bar 3", 35, 80, false, 110.0f, {3, 100.0f, 50}},
        {"left edge of bar 3's cell", 30, 80, false, 110.0f, {3, 100.0f, 0}},
        {"the right edge of bar 3's cell starts bar 4", 40, 80, false, 110.0f, {4, 100.0f, 0}},
        {"half a bar left of bar 0's cell edge", -5, 80, false, 110.0f, {0, 100.0f, -50}},
        {"snap puts the position at the bar centre", 31, 80, true, 110.0f, {3, 100.0f, 50}},
        {"1234.37 rounds down to the tick 1234.25", 35, 0, false, 1234.37f, {3, 1234.25f, 50}},
        {"1234.38 rounds up to the tick 1234.5", 35, 0, false, 1234.38f, {3, 1234.5f, 50}},
        {"a negative price half a tick off rounds away from zero", 35, 0, false, -1.125f, {3, -1.25f, 50}},
        {"a negative price below half a tick rounds toward zero", 35, 0, false, -1.1f, {3, -1.0f, 50}},
    };
    for (const Case& c : cases) {
        orva::test::NullTool tool(&chart_, 1);
        ToolDrawContext context = TestContext(&origin_);
        context.topPrice = c.topPrice;
        // The range stays at 32 units over 256 pixels, so moving the top price does not change the
        // scale of 8 pixels to a unit.
        context.bottomPrice = c.topPrice - 32.0f;
        tool.SetDrawContext(context);
        tool.SetFlag(toolflag::kSnap, c.snap);
        const ChartPoint p = tool.ScreenToChart(c.x, c.y);
        EXPECT_EQ(p.bar, c.expected.bar) << c.name;
        EXPECT_EQ(p.position, c.expected.position) << c.name;
        EXPECT_FLOAT_EQ(p.price, c.expected.price) << c.name << " at (" << c.x << ", " << c.y << ")";
    }
}

TEST_F(ToolRootTest, ChartPointsMapToTheScreenAndBack) {
    struct Case {
        const char* name;
        ChartPoint point;
        Point expected;
    };
    // Position 25 is a quarter of a cell left of the centre, -2.5 pixels, cut to -2, so 35 becomes
    // 33. The price 99.95 lies 80.4 pixels below the top and goes up to 81. The far-off bar times
    // 10 pixels would not fit in 32 bits, so the result has to be held to the screen limit.
    const Case cases[] = {
        {"bar 0 centre at the top price", {0, 110.0f, 50}, {5, 0}},
        {"bar 3 at the price 100", {3, 100.0f, 50}, {35, 80}},
        {"a position left of the centre moves left, cut toward zero", {3, 100.0f, 25}, {33, 80}},
        {"a position right of the centre moves right, cut toward zero", {3, 100.0f, 99}, {39, 80}},
        {"a price fraction of a pixel rounds the pixel up", {1, 99.95f, 50}, {15, 81}},
        {"a far-off bar stays within the screen range", {2147483600, 100.0f, 50}, {Tool::kScreenLimit, 80}},
    };
    for (const Case& c : cases) {
        orva::test::NullTool tool(&chart_, 1);
        Placed(tool);
        EXPECT_EQ(tool.ChartToScreen(c.point), c.expected) << c.name;
    }
}

TEST_F(ToolRootTest, PanelToolsKeepAPercentageOfThePlotHeight) {
    struct Case {
        const char* name;
        int y;
        float percent;
    };
    // The panel runs from y 270 to y 370, so y 295 is 25 percent down.
    const Case cases[] = {
        {"top of the panel", 270, 0.0f},
        {"a quarter down", 295, 25.0f},
        {"above the panel pins at 0", 100, 0.0f},
        {"below the panel pins at 100", 500, 100.0f},
    };
    for (const Case& c : cases) {
        orva::test::NullTool tool(&chart_, 1);
        Placed(tool);
        tool.SetInPriceChart(false);
        const ChartPoint p = tool.ScreenToChart(35, c.y);
        EXPECT_FLOAT_EQ(p.price, c.percent) << c.name;
        // Points outside the panel are pinned to its edge and cannot return to their own y, so
        // only values strictly between the ends are sent back.
        if (c.percent > 0.0f && c.percent < 100.0f) EXPECT_EQ(tool.ChartToScreen(p).y, c.y) << c.name;
    }
    // Resizing the panel keeps the tool at its share of the height.
    orva::test::NullTool tool(&chart_, 1);
    ToolDrawContext taller = TestContext(&origin_);
    taller.plotRect = Rect{0, 270, 400, 470};
    tool.SetDrawContext(taller);
    tool.SetInPriceChart(false);
    // The panel is now 200 pixels high, and a quarter of that below 270 is 320. A stored pixel or
    // price would have stayed at 295.
    EXPECT_EQ(tool.ChartToScreen(ChartPoint{3, 25.0f, 50}).y, 320);
}

TEST_F(ToolRootTest, AnEmptyDrawContextConvertsWithoutDividingByZero) {
    orva::test::NullTool tool(nullptr, 1);  // no chart: tick size 0 counts as 1
    // The context is empty, so its sizes and price range are zero. A division by one of them would
    // show up as an infinite or undefined price.
    const ChartPoint p = tool.ScreenToChart(10, 10);
    EXPECT_EQ(tool.GetTickSize(), 1.0f);
    EXPECT_TRUE(std::isfinite(p.price));
    EXPECT_EQ(tool.ChartToScreen(ChartPoint{5, 10.0f, 50}), (Point{0, 0}));  // zero price range: y 0
}

TEST_F(ToolRootTest, SegmentHitTestsStayWithinTheSegment) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2, px, py;
        bool hit;
    };
    // The reach of 3 is exclusive: 2 pixels beside a line hits and 3 misses. It widens a line
    // sideways only, so a point 2 pixels past the end of the vertical line misses. Each direction
    // also has a case with its ends swapped, because a range check that expects the smaller
    // coordinate first would reject those.
    const Case cases[] = {
        {"vertical: 2 pixels beside", 10, 10, 10, 50, 12, 30, true},
        {"vertical: 3 pixels beside", 10, 10, 10, 50, 13, 30, false},
        {"vertical: 2 pixels beyond its end", 10, 10, 10, 50, 10, 52, false},
        {"vertical drawn upwards", 10, 50, 10, 10, 11, 30, true},
        {"horizontal: 2 pixels above", 10, 20, 60, 20, 30, 18, true},
        {"horizontal drawn leftwards", 60, 20, 10, 20, 30, 22, true},
        {"sloped: on the line", 0, 0, 40, 40, 20, 20, true},
        {"sloped: 2 pixels off", 0, 0, 40, 40, 22, 20, true},
        {"sloped: 5 pixels off", 0, 0, 40, 40, 25, 20, false},
        {"sloped: on the line's extension beyond its end", 0, 0, 40, 40, 45, 45, false},
        {"sloped, drawn right to left: inside", 40, 40, 0, 0, 20, 21, true},
        {"sloped, drawn right to left: beyond its start", 40, 40, 0, 0, 45, 45, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tool::HitTestSegment(c.x1, c.y1, c.x2, c.y2, c.px, c.py, 3), c.hit)
            << c.name << ": (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ") point (" << c.px << ","
            << c.py << ")";
}

TEST_F(ToolRootTest, AHandleAnswersWithinTheHandleSenseAndNoFurther) {
    struct Case {
        const char* name;
        int sense;
        Point p;
        bool hit;
    };
    // The sense grows the handle on each side, and the left and top edges count as inside while
    // the right and bottom do not. With sense 1 it becomes {7, 7, 13, 13}, so 7 and 12 hit and 13
    // misses. With sense 3 the left edge moves to 5, so 5 hits and 4 misses.
    const Rect handle{8, 8, 12, 12};  // the point (10, 10) +-2
    const Case cases[] = {
        {"3 left and above with sense 1", 1, {5, 5}, false},
        {"2 left and above with sense 1: the grown edge", 1, {7, 7}, true},
        {"right edge plus the sense is outside", 1, {13, 10}, false},
        {"right edge plus the sense minus one", 1, {12, 10}, true},
        {"4 pixels left with sense 3", 3, {5, 10}, true},
        {"6 pixels left with sense 3", 3, {4, 10}, false},
    };
    for (const Case& c : cases) {
        // The setting is stored from an address and a size, so the value needs a variable of
        // exactly that width.
        const std::int32_t sense = c.sense;
        // The setting is stored before the tool exists, so the test holds whether a tool reads it
        // when built or when asked.
        settings::SetProgVal(setting::HANDLE_SENSE, &sense, sizeof sense);
        orva::test::NullTool tool(&chart_, 1);
        EXPECT_EQ(tool.GetHandleSense(), c.sense) << c.name;
        EXPECT_EQ(tool.PtInHandle(handle, c.p), c.hit) << c.name;
    }
}

TEST_F(ToolRootTest, SnappingPullsAPointOntoTheNearestBarPriceInOrder) {
    // Bar 1: open 101 (y 72), high 104 (y 48), low 97 (y 104), close 99 (y 88).
    struct Case {
        const char* name;
        bool snap;
        Point mouse;
        Point expected;
    };
    // The reach is 8 pixels inclusive: from y 56 the high at 48 is taken, from y 57 it is not. A
    // snapped point also moves to the bar's centre, here x 15. At y 80 the close at 88 and the
    // open at 72 are equally far, so the result shows which is tried first.
    const Case cases[] = {
        {"8 pixels below the high snaps to it", true, {17, 56}, {15, 48}},
        {"9 pixels below the high stays", true, {17, 57}, {17, 57}},
        {"near the low", true, {13, 100}, {15, 104}},
        {"8 pixels from both close and open: the close comes first", true, {15, 80}, {15, 88}},
        {"without the snap option nothing moves", false, {17, 62}, {17, 62}},
        {"left of the data nothing moves", true, {-20, 60}, {-20, 60}},
    };
    for (const Case& c : cases) {
        orva::test::NullTool tool(&chart_, 1);
        Placed(tool);
        tool.SetFlag(toolflag::kSnap, c.snap);
        EXPECT_EQ(tool.SnapToBarPrice(c.mouse.x, c.mouse.y), c.expected) << c.name;
    }
    // When high and low are both within reach the high wins.
    chart_.bars[1] = {100.0f, 100.5f, 99.5f, 100.0f};
    orva::test::NullTool tool(&chart_, 1);
    Placed(tool);
    tool.SetFlag(toolflag::kSnap, true);
    // Open and close lie at y 80, exactly under the mouse, yet the high 4 pixels away is taken.
    // The first price within reach in a fixed order wins, not the closest one, so changing that
    // order changes where points land.
    EXPECT_EQ(tool.SnapToBarPrice(15, 80), (Point{15, 76})) << "high at y 76, low at y 84";
}

TEST_F(ToolRootTest, TheLookOfEachTypeIsKeptByItsCommandId) {
    struct Case {
        int type;
        int commandId;
    };
    // Types with the same command id share one saved look, as 7 and 26 do under 2006. A type that
    // yields -1 has no command to keep a look under.
    const Case cases[] = {{7, 2006}, {26, 2006}, {1, 2001}, {35, 2001}, {27, 2000}, {11, 2003},
                          {16, -1},  {30, -1},   {0, -1},   {31, -1},   {33, 2028}, {38, 2031}};
    for (const Case& c : cases) EXPECT_EQ(Tool::CommandIdOfType(c.type), c.commandId) << "type " << c.type;

    // Saving the look of a fifty-percent tool changes what the next N-percent tool gets.
    orva::test::NullTool fifty(&chart_, 7);
    fifty.LoadUserDefaults();
    ToolStyle look = fifty.GetStyle();
    look.foreground.color = 0x123456;
    // The factory value of this field is 50, so 33 can only come from the saved look.
    look.optional[0] = 33;
    fifty.SetStyle(look);
    fifty.SaveUserDefaults();
    orva::test::NullTool nPercent(&chart_, 26);
    nPercent.LoadUserDefaults();
    EXPECT_EQ(nPercent.GetStyle(), look);
    // Factory defaults must not read the saved look, or a user could not get back to them.
    nPercent.LoadFactoryDefaults();
    EXPECT_EQ(nPercent.GetStyle().optional[0], 50) << "the factory look stays";
}

TEST_F(ToolRootTest, TheOrderMarkerLookIsKeptFieldByFieldInItsOwnSettings) {
    orva::test::NullTool marker(&chart_, tooltype::kOrderFutures);
    marker.LoadFactoryDefaults();
    ToolStyle look = marker.GetStyle();
    // Each field gets a value of its own, so two fields stored under each other's setting would
    // show up below.
    look.flags = 0x5;
    look.foreground = platform::LogPen{platform::kPenDash, {3, 0}, 0x010203};
    look.background = platform::LogPen{platform::kPenDot, {2, 0}, 0x040506};
    look.optional[0] = 0x0A0B0C;
    look.optional[1] = 0x0D0E0F;
    look.font.SetFaceName(L"Courier New");
    look.font.height = 120;
    look.fontColor = 0x778899;
    marker.SetStyle(look);
    marker.SaveUserDefaults();

    struct Stored {
        int id;
        std::uint32_t expected;
    };
    // The marker has no settings named after the general style fields. The flags word goes under
    // the show-text setting, the background colour under the fill colour, and the two optional
    // values hold the colours for the short side.
    const Stored words[] = {{setting::ORDER_SHOW_TEXT, 0x5},
                            {setting::ORDER_FILL_COLOR, 0x040506},
                            {setting::ORDER_LINE_SHORT_COLOR, 0x0A0B0C},
                            {setting::ORDER_FILL_SHORT_COLOR, 0x0D0E0F},
                            {setting::ORDER_FONT_COLOR, 0x778899}};
    for (const Stored& w : words) {
        // Starting from 0, which none of the expected values is, makes a setting that was never
        // stored fail the comparison.
        std::uint32_t v = 0;
        settings::GetProgVal(w.id, &v, sizeof v);
        EXPECT_EQ(v, w.expected) << "setting " << w.id;
    }
    // A second marker starts without the changed look, so what it shows after loading comes from
    // the settings alone.
    orva::test::NullTool next(&chart_, tooltype::kOrderFutures);
    next.LoadUserDefaults();
    // The comparison goes field by field and covers only what the test set; flags2 and the final
    // word are not checked here.
    EXPECT_EQ(next.GetStyle().flags, look.flags);
    EXPECT_EQ(next.GetStyle().foreground, look.foreground);
    EXPECT_EQ(next.GetStyle().background, look.background);
    EXPECT_EQ(next.GetStyle().optional, look.optional);
    EXPECT_EQ(next.GetStyle().font.FaceName(), L"Courier New");
    EXPECT_EQ(next.GetStyle().font.height, 120);
    EXPECT_EQ(next.GetStyle().fontColor, look.fontColor);
}

// ---- The root's text element ---------------------------------------------------------

std::string RootText(const std::string& flagsAndOptional) {
    // This is the content without the surrounding TOOL tags, as the reader expects it. The
    // argument lands between the font colour and the handle count, where the writer puts the flags
    // and optional values. A pen is written as colour in hexadecimal, style and width, so
    // E16941,2,3 is style 2 with width 3.
    return "<HAS_BACKGROUND>0</HAS_BACKGROUND>\r\n<HAS_FOREGROUND>1</HAS_FOREGROUND>\r\n"
           "<IN_TICKCHART>0</IN_TICKCHART>\r\n<FOREGROUND>E16941,2,3</FOREGROUND>\r\n"
           "<BACKGROUND>2323,0,1</BACKGROUND>\r\n<FONT_TOOL>\r\nArial,100,700,0,0,0,0</FONT_TOOL>\r\n"
           "<COLOR_FONT>FFFFFF</COLOR_FONT>\r\n" +
           flagsAndOptional + "<HANDLES_PLACED>2</HANDLES_PLACED>\r\n";
}

TEST_F(ToolRootTest, TheRootElementIsWrittenInItsFixedFormAndReadBack) {
    orva::test::NullTool tool(&chart_, 1);
    ToolStyle look = tool.GetStyle();
    // Both width coordinates are equal because the text holds a single width, and the style read
    // back is compared with this one.
    look.foreground = platform::LogPen{2, {3, 3}, 0xE16941};
    look.background = platform::LogPen{0, {1, 1}, 0x002323};
    look.font.SetFaceName(L"Arial");
    look.font.height = 100;
    look.font.weight = 700;
    look.fontColor = 0xFFFFFF;
    // The top bit is set on purpose: flags are written as a signed decimal number, so 0x82000001
    // appears as -2113929215. Optional values go out in hexadecimal instead, where -1 becomes
    // FFFFFFFF.
    look.flags = 0x82000001;
    look.flags2 = 0xB00;
    look.optional = {-1, 2, 0xAB, 0};
    tool.SetStyle(look);
    tool.SetInPriceChart(false);
    const std::string written = tool.GetSetText("<GET>", 22);
    const std::string expected =
        "<TOOL>\r\n<HAS_BACKGROUND>0</HAS_BACKGROUND>\r\n<HAS_FOREGROUND>1</HAS_FOREGROUND>\r\n"
        "<IN_TICKCHART>0</IN_TICKCHART>\r\n<FOREGROUND>E16941,2,3</FOREGROUND>\r\n"
        "<BACKGROUND>2323,0,1</BACKGROUND>\r\n<FONT_TOOL>\r\nArial,100,700,0,0,0,0</FONT_TOOL>\r\n"
        "<COLOR_FONT>FFFFFF</COLOR_FONT>\r\n<FLAGS>-2113929215</FLAGS>\r\n<FLAGS2>2816</FLAGS2>\r\n"
        "<OPTIONAL>FFFFFFFF</OPTIONAL>\r\n<OPTIONAL2>2</OPTIONAL2>\r\n<OPTIONAL3>AB</OPTIONAL3>\r\n"
        "<OPTIONAL4>0</OPTIONAL4>\r\n<HANDLES_PLACED>0</HANDLES_PLACED>\r\n</TOOL>\r\n";
    // The whole string is compared because the order of the tags matters as well: the reader looks
    // for them in the order in which they are written.
    EXPECT_EQ(written, expected);

    orva::test::NullTool read(&chart_, 1);
    const std::string content = written.substr(8, written.size() - 8 - 9);  // between <TOOL>\r\n and </TOOL>\r\n
    EXPECT_EQ(read.GetSetText(content, 22), "<SUCCESS>");
    EXPECT_EQ(read.GetStyle(), look);
    EXPECT_FALSE(read.IsInPriceChart());
    EXPECT_FALSE(read.IsSelected()) << "a tool read from a book is not selected";
    // Writing the tool again must give the same text, so a book can be loaded and saved without
    // changing.
    EXPECT_EQ(read.GetSetText("<GET>", 22), expected);
}

TEST_F(ToolRootTest, TheRootReaderTakesTagsInWritingOrderAndKeepsWhatIsMissing) {
    struct Case {
        const char* name;
        std::string text;
        int version;
        bool inPriceChart;
        std::uint32_t flags;
        std::int32_t optional;
        std::uint32_t foregroundColor;
        int foregroundWidth;
        int handlesPlaced;
    };
    // The expected values for missing tags come from a second tool with the same look, because a
    // field whose tag is absent keeps what the tool already had.
    orva::test::NullTool base(&chart_, 7);
    base.LoadUserDefaults();
    const ToolStyle user = base.GetStyle();  // flags 0x1200001, optional 50 (0x32)
    // The search moves forward only. With OPTIONAL ahead of FLAGS, the reader has passed it by the
    // time it looks for it, and the field stays 50. In version 0 the separate tags win over the
    // FOREGROUND pen: the colour is FF rather than E16941 and the width 4 rather than 3. SHOW_TEXT
    // with 0 clears the lowest flag bit there.
    const Case cases[] = {
        {"all tags", RootText("<FLAGS>7</FLAGS>\r\n<OPTIONAL>1F</OPTIONAL>\r\n"), 22, false, 7, 0x1F, 0xE16941, 3, 2},
        {"no IN_TICKCHART keeps the price chart",
         "<HAS_FOREGROUND>1</HAS_FOREGROUND>\r\n<FLAGS>9</FLAGS>\r\n", 22, true, 9, 50, user.foreground.color,
         user.foreground.width.x, 0},
        {"an OPTIONAL before FLAGS is passed over", RootText("<OPTIONAL>1F</OPTIONAL>\r\n<FLAGS>7</FLAGS>\r\n"), 22,
         false, 7, 50, 0xE16941, 3, 2},
        {"a hexadecimal value without a digit keeps the field", RootText("<OPTIONAL>zz</OPTIONAL>\r\n"), 22, false,
         user.flags, 50, 0xE16941, 3, 2},
        {"version 0: colours and width from the old tags",
         "<HAS_BACKGROUND>0</HAS_BACKGROUND>\r\n<HAS_FOREGROUND>1</HAS_FOREGROUND>\r\n<IN_TICKCHART>1</IN_TICKCHART>\r\n"
         "<SHOW_TEXT>0</SHOW_TEXT>\r\n<COLOR_FOREGROUND>FF</COLOR_FOREGROUND>\r\n<FOREGROUND>E16941,2,3</FOREGROUND>\r\n"
         "<LINE_THICKNESS>4</LINE_THICKNESS>\r\n<HANDLES_PLACED>1</HANDLES_PLACED>\r\n",
         0, true, user.flags & ~1u, 50, 0xFF, 4, 1},
        {"a handle count beyond the tool's points is held to them", RootText("") + "<HANDLES_PLACED>999</HANDLES_PLACED>",
         22, false, user.flags, 50, 0xE16941, 3, 2},
    };
    for (const Case& c : cases) {
        // A two-point tool of the fifty-percent look, read through the root's reader alone.
        ToolLine2 tool(&chart_, 7);
        // Naming the base class in the call turns off virtual dispatch, so the line tool's own
        // reader, which expects its own element, does not run.
        EXPECT_EQ(tool.Tool::GetSetText(c.text, c.version), "<SUCCESS>") << c.name;
        EXPECT_EQ(tool.IsInPriceChart(), c.inPriceChart) << c.name;
        EXPECT_EQ(tool.GetFlags(), c.flags) << c.name;
        EXPECT_EQ(tool.GetOptional(), c.optional) << c.name;
        EXPECT_EQ(tool.GetStyle().foreground.color, c.foregroundColor) << c.name;
        EXPECT_EQ(tool.GetStyle().foreground.width.x, c.foregroundWidth) << c.name;
        EXPECT_EQ(tool.GetHandlesPlaced(), c.handlesPlaced) << c.name;
    }
}

TEST_F(ToolRootTest, BooleansAreWrittenAsZeroOrOneAndFaceNamesKeepTheirCharacters) {
    orva::test::NullTool tool(&chart_, 1);
    // The face name is UTF-8, where C3 89 is one character. A hexadecimal escape takes in as many
    // hex digits as follow it, so this literal works only because the next letter, t, is not one.
    const std::string text =
        "<HAS_BACKGROUND>0</HAS_BACKGROUND>\r\n<HAS_FOREGROUND>5</HAS_FOREGROUND>\r\n"
        "<FONT_TOOL>\r\n\xC3\x89toile Sans,90,400,1,0,0,0</FONT_TOOL>\r\n";
    ASSERT_EQ(tool.GetSetText(text, 22), "<SUCCESS>");
    const std::string written = tool.GetSetText("<GET>", 22);
    // The 5 was read as true, and a true value is written as 1 whatever number it came from.
    EXPECT_NE(written.find("<HAS_FOREGROUND>1</HAS_FOREGROUND>"), std::string::npos) << written;
    EXPECT_NE(written.find("<FONT_TOOL>\r\n\xC3\x89toile Sans,90,400,1,0,0,0</FONT_TOOL>"), std::string::npos)
        << written;
    // Inside the tool the name is wide text, so the two bytes have become the single character
    // U+00C9.
    EXPECT_EQ(tool.GetLogFont().FaceName(), L"\u00C9toile Sans");
}

TEST_F(ToolRootTest, TheBinaryRecordHoldsTheFlagsAndTheWholeStyleBlock) {
    orva::test::NullTool tool(&chart_, 1);
    ToolStyle look = tool.GetStyle();
    look.font.SetFaceName(L"Arial");
    look.flags = 0x2000001;
    look.optional = {1, 2, 3, 4};
    look.finalWord = 77;
    tool.SetStyle(look);
    ToolArchive out = ToolArchive::ForStoring(22);
    tool.Serialize(out);
    // The record starts with four 32-bit values, 16 bytes, followed by the style block of 156.
    // Inside the block 32 bytes come before the font, the face name starts 28 bytes into the font,
    // and the font colour sits at 124. Books hold these offsets, so moving a field would make
    // stored records unreadable.
    ASSERT_EQ(out.Bytes().size(), 16u + 156u);
    // hasBackground 0, hasForeground 1, inPriceChart 1, handlesPlaced 0
    EXPECT_EQ(out.Bytes()[4], 1);
    EXPECT_EQ(out.Bytes()[8], 1);
    // The face name in wide characters at 16 + 32 + 28.
    EXPECT_EQ(out.Bytes()[16 + 32 + 28], 'A');
    // Each wide character takes two bytes with the low one first, so "A" is followed by a zero and
    // "r" comes after it.
    EXPECT_EQ(out.Bytes()[16 + 32 + 29], 0);
    EXPECT_EQ(out.Bytes()[16 + 32 + 30], 'r');
    // The flags word follows the font colour.
    EXPECT_EQ(platform::Get32(out.Bytes().data() + 16 + 124 + 4), 0x2000001u);
    EXPECT_EQ(platform::Get32(out.Bytes().data() + 16 + 152), 77u) << "the reserved word travels too";

    orva::test::NullTool read(&chart_, 1);
    ToolArchive in = ToolArchive::ForLoading(out.Bytes(), 22);
    read.Serialize(in);
    EXPECT_EQ(read.GetStyle(), look);
    EXPECT_FALSE(read.IsSelected());
    // Loading must use up exactly the 172 bytes that were stored, or whatever follows in the
    // archive would be read from the wrong place.
    EXPECT_EQ(in.Remaining(), 0u);

    // Only the last byte is dropped, so all fields before the final word can still be read and the
    // failure has to come from the very last one.
    ToolArchive cut = ToolArchive::ForLoading(std::vector<std::uint8_t>(out.Bytes().begin(), out.Bytes().end() - 1), 22);
    EXPECT_THROW(read.Serialize(cut), platform::Error) << "a short record fails instead of reading past its end";
}

}  // namespace
}  // namespace orva::tools
