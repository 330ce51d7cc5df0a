/*
 * Checks a three-point swing tool by drawing it on a surface that records each call, then
 * comparing the recorded texts, lines and label rectangles with hand-worked pixels. A shared
 * helper builds the pattern from prices and option bits, and a filter picks the level ticks out of
 * the recording. Other tests skip drawing: they parse the user's percentage lists, send the tool
 * through its tagged text form and back, or keep its settings in a registry held in memory. One
 * test changes the global print scale and has to put it back.
 */
#include "tools/Tool123.h"

#include <gtest/gtest.h>

#include "platform/PrintScale.h"
#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

using platform::RecordingSurface;

// Bars are 10 pixels wide and one price unit is 8 pixels high, so x = 5 + 10 * bar and y = 80 - 8
// * (price - 100). Bar 6 at price 104 gives (65, 48). The expected pixels in the tests below
// follow from this mapping.
class Tool123Test : public ::testing::Test {
protected:
    /// Points at bars 2, 6, 10 with the given prices; `placed` of them placed,
    /// the next one (when set) following the pointer.
    std::unique_ptr<Tool123> Pattern(std::vector<float> prices, int placed, std::uint32_t flags,
                                     std::uint32_t flags2, std::array<int, 4> optional = {0, 2, 2, 2}) {
        auto tool = std::make_unique<Tool123>(&chart_);
        tool->SetDrawContext(test::TestContext(&origin_));
        // The two flag words reuse bit values: 0x100 is kProjections in flags but kFibAB in
        // flags2. Passing a constant in the wrong argument compiles and switches on another
        // option.
        ToolStyle look = tool->GetStyle();
        look.flags = flags;
        look.flags2 = flags2;
        look.optional = optional;
        tool->SetStyle(look);
        for (int i = 0; i < static_cast<int>(prices.size()); ++i)
            tool->SetPoint(2 + 4 * i, prices[static_cast<std::size_t>(i)], 50, i, i < placed);
        // The prediction point depends on all three points, so this comes after the loop has set
        // them.
        tool->Recalc();
        // Unselected, so that the recording holds the pattern without selection marks.
        tool->SetSelected(false);
        return tool;
    }
    /// The y of each horizontal level tick (14 pixels long at scale 1) in drawing order.
    static std::vector<Point> TickCentres(const RecordingSurface& dc, int halfWidth = 7) {
        // A tick is recognised only by being level, running left to right and having exactly the
        // expected length. The centre is the left end plus half the length: a line from (27, 73)
        // to (41, 73) yields (34, 73).
        std::vector<Point> centres;
        for (const platform::Segment& s : dc.AllLines())
            if (s.from.y == s.to.y && s.to.x - s.from.x == 2 * halfWidth) centres.push_back({s.from.x + halfWidth, s.from.y});
        return centres;
    }
    // Declared first so that it exists before a test creates a tool, because new tools take their
    // default look and lists from the registry.
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
};

TEST_F(Tool123Test, PointLabelsFollowTheirKindAndTheMousePoint) {
    struct Case {
        const char* name;
        int placed;
        int kind;
        bool parentheses;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"numbers", 3, 0, false, {"1", "2", "3"}},
        {"upper-case Roman in parentheses", 3, 5, true, {"(I)", "(II)", "(III)"}},
        {"lower-case Roman", 3, 2, false, {"i", "ii", "iii"}},
        {"upper-case letters", 3, 8, false, {"A", "B", "C"}},
        {"lower-case letters", 3, 6, false, {"a", "b", "c"}},
        {"two placed, prediction on: the third follows the mouse", 2, 0, false, {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        const std::uint32_t flags = toolflag::kShowText | Tool123::kPrediction |
                                    (c.parentheses ? toolflag::kParentheses : 0u);
        // The label kind travels in the first of the optional numbers; the parentheses are a
        // separate flag bit.
        auto tool = Pattern({100, 104, 101}, c.placed, flags, 0, {c.kind, 0, 0, 0});
        RecordingSurface dc;
        tool->Draw(dc);
        EXPECT_EQ(dc.Texts(), c.labels) << c.name << "\n" << dc.Dump();
    }
    // Point 1 (y 80) is lower than point 2 (y 48): below it; point 3 (y 72) lower than point 2: below.
    auto tool = Pattern({100, 104, 101}, 3, toolflag::kShowText, 0);
    RecordingSurface dc;
    tool->Draw(dc);
    // Screen y grows downward, so a label below its point has its top at y + 9 and one above has
    // its bottom at y - 9.
    EXPECT_EQ(tool->GetLabelRect(0).top, 80 + 9);
    EXPECT_EQ(tool->GetLabelRect(1).bottom, 48 - 9);
    EXPECT_EQ(tool->GetLabelRect(2).top, 72 + 9);
}

TEST_F(Tool123Test, UserListsAreReadUpToTheirLastComma) {
    struct Case {
        const char* name;
        std::wstring list;
        std::vector<double> ratios;
        std::vector<std::string> texts;
    };
    // A comma ends an item, and whatever follows the last one is dropped, even a lone space.
    // Leading spaces stay in the text but don't disturb the number: " 40" still reads 0.4. Text
    // with no comma at all is the special case that yields a single zero level.
    const Case cases[] = {
        {"two values with their commas", L"20, 40, ", {0.2, 0.4}, {"20", " 40"}},
        {"a value after the last comma is not drawn", L"20, 40", {0.2}, {"20"}},
        {"without a comma: one level at 0 with an empty text", L"40", {0.0}, {""}},
        {"an empty list draws nothing", L"", {}, {}},
        {"a value that is no number reads 0", L"x,50,", {0.0, 0.5}, {"x", "50"}},
    };
    for (const Case& c : cases) {
        std::vector<double> ratios;
        std::vector<std::string> texts;
        for (const Tool123::ListLevel& l : Tool123::ParseList(c.list)) {
            ratios.push_back(l.ratio);
            texts.push_back(l.text);
        }
        EXPECT_EQ(ratios, c.ratios) << c.name;
        EXPECT_EQ(texts, c.texts) << c.name;
    }
}

TEST_F(Tool123Test, TheLegLevelsStandAtTheirRatiosForwardOrBack) {
    // Points (25, 80), (65, 48), (105, 72): d12 = (40, -32).
    struct Case {
        const char* name;
        std::uint32_t flags, flags2;
        std::vector<Point> ticks;
    };
    // Offsets are cut toward zero before they are added to the start point. For 23.6% of (40, -32)
    // that is (9.44, -7.55), cut to (9, -7), which gives (34, 73) from point 1. Reversed, the same
    // offset is taken back from point 2 at (65, 48) and gives (56, 55). The 2 - 3 leg uses (40,
    // 24) from point 2, and the prediction repeats (40, -32) from point 3, adding a sixth tick at
    // its full length.
    const Case cases[] = {
        {"1 - 2 leg, Fibonacci, forward from point 1", Tool123::kLevelsAB, Tool123::kFibAB,
         {{34, 73}, {40, 68}, {45, 64}, {49, 61}, {55, 56}}},
        {"1 - 2 leg reversed: 23.6% near point 2", Tool123::kLevelsAB, Tool123::kFibAB | Tool123::kReverseAB,
         {{56, 55}, {50, 60}, {45, 64}, {41, 67}, {35, 72}}},
        {"2 - 3 leg, Fibonacci", Tool123::kLevelsBC, Tool123::kFibBC,
         {{74, 53}, {80, 57}, {85, 60}, {89, 62}, {95, 66}}},
        {"prediction, Fibonacci, with its end", Tool123::kPrediction, Tool123::kFibCD,
         {{114, 65}, {120, 60}, {125, 56}, {129, 53}, {135, 48}, {145, 40}}},
    };
    for (const Case& c : cases) {
        auto tool = Pattern({100, 104, 101}, 3, c.flags, c.flags2);
        RecordingSurface dc;
        tool->Draw(dc);
        EXPECT_EQ(TickCentres(dc), c.ticks) << c.name << "\n" << dc.Dump();
    }
}

TEST_F(Tool123Test, TheProjectionsAndThePredictionLineReachTheFarthestLevel) {
    auto tool = Pattern({100, 104, 101}, 3, toolflag::kShowText | Tool123::kPrediction | Tool123::kProjections,
                        Tool123::kFibProjections | Tool123::kFibCD, {0, 2, 2, 2});
    RecordingSurface dc;
    tool->Draw(dc);
    // From point 3 (105, 72): 1.309, 1.618 and 2.0 times (40, -32).
    for (const char* label : {"130.9%", "161.8%", "200.0%"}) EXPECT_NE(dc.FindText(label), nullptr) << label;
    // At 1.618 the offset is (64.72, -51.78), cut to (64, -51), so the tick stands at (169, 21).
    // At 2.0 it is exactly (80, -64), giving (185, 8).
    const std::vector<Point> ticks = TickCentres(dc);
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), Point{169, 21}), ticks.end()) << "1.618";
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), Point{185, 8}), ticks.end()) << "2.0";
    // The dashed prediction line runs from point 3 to the 200% tick.
    bool line = false;
    // Both the dash style and the exact end points must match, in the order from point 3 outward.
    // A line ending at the plain prediction point (145, 40) would not count.
    for (const platform::DrawCall* call : dc.CallsOf(platform::DrawCall::Kind::Line))
        if (call->pen.style == platform::kPenStyleDash && call->points == std::vector<Point>{{105, 72}, {185, 8}})
            line = true;
    EXPECT_TRUE(line) << dc.Dump();
    // The percent text stands 8 pixels right of its level point.
    EXPECT_EQ(dc.FindText("200.0%")->points.at(0).x, 185 + 8);
}

TEST_F(Tool123Test, TheRetracementOfTheSecondLegIsThePartOfTheFirstItTookBack) {
    struct Case {
        const char* name;
        std::vector<float> prices;
        std::string text;
    };
    // The ratio is the 2 - 3 move over the 1 - 2 move: 40 / 100 gives "40.0%". With points 1 and 2
    // at one price the divisor is zero, so a fixed text stands in for the number.
    const Case cases[] = {
        {"100, 200, 160: 40 percent", {100, 200, 160}, "40.0%"},
        {"points 1 and 2 at one price: no number", {100, 100, 96}, "n/a"},
    };
    for (const Case& c : cases) {
        auto tool = Pattern(c.prices, 3, toolflag::kShowText | Tool123::kLevelsBC, Tool123::kRetracementBC);
        RecordingSurface dc;
        tool->Draw(dc);
        EXPECT_NE(dc.FindText(c.text), nullptr) << c.name << "\n" << dc.Dump();
        // The retracement text replaces the level ticks of this leg, although its levels are
        // switched on.
        EXPECT_TRUE(TickCentres(dc).empty()) << c.name;
    }
}

TEST_F(Tool123Test, DistancesGrowWithTheDrawingScale) {
    // The scale is global state. It is set before the pattern is built and stays at 2 until the
    // drawing is done.
    platform::SetPrintScale(2);
    auto tool = Pattern({100, 104, 101}, 3, toolflag::kShowText | Tool123::kLevelsAB, Tool123::kFibAB);
    RecordingSurface dc;
    tool->Draw(dc);
    // Put back before the checks, since other tests expect distances at scale 1. The label
    // rectangle read below keeps the position it got while drawing at scale 2.
    platform::SetPrintScale(1);
    EXPECT_EQ(TickCentres(dc, 14).size(), 5u) << "ticks 14 pixels either side";
    EXPECT_EQ(tool->GetLabelRect(0).top, 80 + 18);
    EXPECT_EQ(dc.FindText("23.6%")->points.at(0).x, 34 + 16);
}

TEST_F(Tool123Test, TheSegmentToThePredictionPointAnswersClicks) {
    auto tool = Pattern({100, 104, 101}, 3, 0, 0);
    // Point 3 (105, 72) to the prediction point (145, 40).
    EXPECT_TRUE(tool->HitTestBody(125, 57));
    EXPECT_FALSE(tool->HitTestBody(125, 70));
}

// A list is the user's own text: markup in it is written escaped and comes back as typed.
TEST_F(Tool123Test, AListHoldingMarkupComesBackAsTyped) {
    // The text holds the closing tags of a list and of the whole tool, which would end the record
    // early if written raw. It also holds a literal "&amp;", which would come back as "&" unless
    // the ampersand itself is escaped.
    const std::wstring typed = L"1,</USER_AB></TOOL_ONE_TWO_THREE>&amp;<2,";
    for (auto list : {Tool123::kAB, Tool123::kBC, Tool123::kCD, Tool123::kCD2}) {
        auto tool = Pattern({100, 104, 101}, 3, 0x40, 0);
        tool->SetList(list, typed);
        const std::string text = tool->GetSetText("<GET>", 22);
        Tool123 read(&chart_);
        // The reader takes the content without its outer tag. The opening tag with its line break
        // is 22 characters and the closing one 23; the last 22 is the format version, equal only
        // by chance.
        ASSERT_EQ(read.GetSetText(text.substr(22, text.size() - 22 - 23), 22), "<SUCCESS>") << list << "\n" << text;
        EXPECT_EQ(read.GetList(list), typed) << list << "\n" << text;
        // Writing the loaded tool again must give the same text, which also covers the fields not
        // compared one by one.
        EXPECT_EQ(read.GetSetText("<GET>", 22), text) << list;
    }
}

TEST_F(Tool123Test, TheListsTravelFromVersion2AndOldBooksGiveThePrediction) {
    auto tool = Pattern({100, 104, 101}, 3, 0x40, 0);
    tool->SetList(Tool123::kAB, L"20, 40, ");
    // One character outside ASCII shows the encoding: U+00BD is written as the two UTF-8 bytes C2
    // BD.
    tool->SetList(Tool123::kCD2, L"\u00BD,");
    const std::string text = tool->GetSetText("<GET>", 22);
    // The prediction list was not set here, so it carries its factory text "127, ". The four lists
    // come before the block of the base class, in the order of the List enum.
    ASSERT_TRUE(text.starts_with("<TOOL_ONE_TWO_THREE>\r\n<USER_AB>20, 40, </USER_AB>\r\n<USER_BC></USER_BC>\r\n"
                                 "<USER_CD>127, </USER_CD>\r\n<USER_CD2>\xC2\xBD,</USER_CD2>\r\n<TOOL_LINEMULTI>\r\n"))
        << text;
    EXPECT_NE(text.find("<POINT_3>"), std::string::npos) << "the prediction point is written as the fourth point";
    const std::string content = text.substr(22, text.size() - 22 - 23);
    struct Case {
        const char* name;
        int version;
        std::wstring ab;
    };
    const Case cases[] = {{"current", 22, L"20, 40, "}, {"version 2", 2, L"20, 40, "}, {"version 1 loses the lists", 1, L""}};
    for (const Case& c : cases) {
        Tool123 read(&chart_);
        ASSERT_EQ(read.GetSetText(content, c.version), "<SUCCESS>") << c.name;
        EXPECT_EQ(read.GetList(Tool123::kAB), c.ab) << c.name;
        // Only the current version is held to an identical rewrite; a reader for an older version
        // may take less from the same content.
        if (c.version == 22) EXPECT_EQ(read.GetSetText("<GET>", 22), text);
    }
    Tool123 old(&chart_);
    // Switched on first, so that finding it off afterwards proves the old record's own tag was
    // applied. The pattern the text came from had the prediction on as well.
    old.SetFlag(Tool123::kPrediction, true);
    // Keeps the base class block alone, without the list tags before it or the closing tag after
    // it. The separate prediction switch is then appended, as version 0 content has it.
    const std::string multi = text.substr(text.find("<TOOL_LINEMULTI>"), text.rfind("</TOOL_ONE_TWO_THREE>") - text.find("<TOOL_LINEMULTI>"));
    ASSERT_EQ(old.GetSetText(multi + "<SHOW_PRED>0</SHOW_PRED>\r\n", 0), "<SUCCESS>");
    EXPECT_FALSE(old.HasFlag(Tool123::kPrediction));
}

TEST_F(Tool123Test, TheListsAreKeptWithTheLookOfTheType) {
    Tool123 tool(&chart_);
    EXPECT_EQ(tool.GetList(Tool123::kCD), L"127, ") << "the factory prediction list";
    tool.SetList(Tool123::kBC, L"33,");
    tool.SaveUserDefaults();
    // A newly built tool picks up the saved lists by itself, without a call to load them. Loading
    // the factory defaults then overrides the saved text for that tool.
    Tool123 next(&chart_);
    EXPECT_EQ(next.GetList(Tool123::kBC), L"33,");
    next.LoadFactoryDefaults();
    EXPECT_EQ(next.GetList(Tool123::kBC), L"");
}

}  // namespace
}  // namespace orva::tools
