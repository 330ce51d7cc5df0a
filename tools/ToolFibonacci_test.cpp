/*
 * Drives ToolFibonacci through its public calls and checks what comes out: lines and texts caught
 * by a RecordingSurface, handle hits, the stored level and the text form. All tests but the time
 * zone one take their tools from Ruler, which sets the draw context, then the anchors, then the
 * style. The expected heights follow from one mapping in which price 108 lies at y 16 and price 92
 * at y 144, a move of 128 pixels. Tests loop over tables of cases and put the case name into the
 * failure message.
 */
#include "tools/ToolFibonacci.h"

#include <gtest/gtest.h>

#include <cctype>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

using platform::DrawCall;
using platform::RecordingSurface;

// The tools receive the addresses of chart_ and origin_, so both are fixture members and outlive
// the tools a test builds as locals. registry_ is declared first, so it is constructed before the
// chart and destroyed after it.
class ToolFibonacciTest : public ::testing::Test {
protected:
    /// Anchor 0 at bar 2 and anchor 1 at bar 12 (x 25 and 125); prices map to y = (110 - price) * 8.
    std::unique_ptr<ToolFibonacci> Ruler(float price0, float price1, std::uint32_t flags, std::uint32_t flags2 = 0,
                                         int c = 500) {
        auto tool = std::make_unique<ToolFibonacci>(&chart_);
        tool->SetDrawContext(test::TestContext(&origin_));
        tool->SetPoint(2, price0, 50, 0, true);
        tool->SetPoint(12, price1, 50, 1, true);
        // The style is read, changed and written back whole, so fields not named here keep their
        // defaults. The two flag words are assigned rather than or-ed, so a case's flags are the
        // only ones on. optional[0] places C in thousandths of the way from B to A, where
        // ToolFifty takes the same field as a percentage.
        ToolStyle look = tool->GetStyle();
        look.flags = flags;
        look.flags2 = flags2;
        look.optional[0] = c;
        tool->SetStyle(look);
        tool->SetSelected(false);
        return tool;
    }
    /// Heights of the level lines drawn across the tool (x 25 to 125) in one pen style.
    static std::vector<int> LevelsInStyle(const RecordingSurface& dc, int style) {
        // Heights stay in the order of drawing, so comparing the lists also checks that order. The
        // 100 pixel width matches the ten bars between Ruler's anchors and leaves out horizontal
        // lines of other lengths; a test with other bars would need another width.
        std::vector<int> ys;
        for (const DrawCall* line : dc.CallsOf(DrawCall::Kind::Line))
            if (line->pen.style == style && line->points[0].y == line->points[1].y &&
                std::abs(line->points[1].x - line->points[0].x) == 100)
                ys.push_back(line->points[0].y);
        return ys;
    }
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
};

TEST_F(ToolFibonacciTest, LevelsLieAtTheirRatiosAndTheirPenFollowsTheDirection) {
    struct Case {
        const char* name;
        float price0, price1;
        std::vector<int> dashed, dotted;
    };
    // Extensions (r 1.309 ... 2.618) and projections (q 0.309 ... 1.618) on, 23.6/76.4 off.
    const std::uint32_t flags = toolflag::kShowExtensions | toolflag::kShowProjections;
    // Levels are offsets from B, cut to whole pixels before they are applied. With B at 144, r
    // 1.309 gives 167.55, cut to 167, so y is -23; q 0.309 gives 39, so y is 183; the 38.2% line
    // lies at 144 - 48 = 96. With the anchors swapped B is at 16 and the offsets turn round: 16 +
    // 48 = 64. Extensions are drawn first, then projections, then retracements.
    const Case cases[] = {
        {"anchor 1 below anchor 0: extensions and projections dashed", 108.0f, 92.0f,
         {-23, -63, -112, -191, 183, 223, 272, 351, 96, 80, 65}, {}},
        {"anchor 1 above anchor 0: extensions and projections dotted", 92.0f, 108.0f,
         {64, 80, 95}, {183, 223, 272, 351, -23, -63, -112, -191}},
        {"one height: every level on it, dashed", 100.0f, 100.0f,
         {80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80}, {}},
    };
    for (const Case& c : cases) {
        auto tool = Ruler(c.price0, c.price1, flags);
        RecordingSurface dc;
        tool->Draw(dc);
        EXPECT_EQ(LevelsInStyle(dc, platform::kPenStyleDash), c.dashed) << c.name << "\n" << dc.Dump();
        EXPECT_EQ(LevelsInStyle(dc, platform::kPenStyleDot), c.dotted) << c.name;
    }
}

TEST_F(ToolFibonacciTest, TheRetracementPointAndThePredictionTakeTheirLabels) {
    // C lies at 144 - 128 * c / 1000, so c = 500 gives 80. D repeats the move from A to B starting
    // at C, hence 80 + 128 = 208, and its label measures from A: (208 - 16) / 128 is 150%.
    struct Case {
        const char* name;
        int c;
        int cY, dY;
        std::string cLabel, dLabel;
    };
    // Anchor 0 at y 16 (A), anchor 1 at y 144 (B).
    const Case cases[] = {
        {"C on B, D at the 200% projection", 0, 144, 272, "-0.0%", "200.0%"},
        {"C halfway", 500, 80, 208, "-50.0%", "150.0%"},
        {"C on A, D on B", 1000, 16, 144, "-100.0%", "100.0%"},
    };
    for (const Case& c : cases) {
        auto tool = Ruler(108.0f, 92.0f, toolflag::kShowText | toolflag::kShowPrediction, 0, c.c);
        RecordingSurface dc;
        tool->Draw(dc);
        // C and D stand midway between the anchors in x: (25 + 125) / 2 = 75.
        EXPECT_EQ(tool->GetPointD(), (Point{75, c.dY})) << c.name;
        // The box is centred on C's height, so its top plus half its own height must give cY.
        EXPECT_EQ(tool->GetPointCBox().top + tool->GetPointCBox().Height() / 2, c.cY) << c.name;
        EXPECT_NE(dc.FindText(c.cLabel), nullptr) << c.name << "\n" << dc.Dump();
        EXPECT_NE(dc.FindText(c.dLabel), nullptr) << c.name;
        EXPECT_NE(dc.FindText("C"), nullptr) << c.name;
        // The C label's outline points at the lines' end (anchor 1's x, 125).
        const auto& outline = tool->GetOutline(0);
        // The sixth point repeats the first, which closes the outline.
        EXPECT_EQ(outline[0], outline[5]) << c.name;
        EXPECT_EQ(outline[4].x, 125) << c.name;
    }
}

TEST_F(ToolFibonacciTest, DraggingCStopsAtTheAnchors) {
    struct Case {
        const char* name;
        float price0, price1;
        int y;
        int c;
    };
    // c is the remaining way to B in thousandths. At y 48 the pointer is 32 of 128 pixels below A,
    // a quarter, so 1000 - 250 = 750. Pointers beyond an anchor stop at 1000 or 0, and a move of
    // no height gives 0. Ruler starts at 500, a value no case expects, so a drag that did nothing
    // would fail.
    const Case cases[] = {
        {"past A (above it)", 108.0f, 92.0f, 5, 1000},
        {"past B (below it)", 108.0f, 92.0f, 200, 0},
        {"a quarter down from A", 108.0f, 92.0f, 48, 750},
        {"reversed: past A (below it)", 92.0f, 108.0f, 200, 1000},
        {"reversed: past B (above it)", 92.0f, 108.0f, 5, 0},
        {"reversed: a quarter up from A", 92.0f, 108.0f, 112, 750},
        {"one height", 100.0f, 100.0f, 60, 0},
    };
    for (const Case& c : cases) {
        auto tool = Ruler(c.price0, c.price1, toolflag::kShowPrediction);
        // Handle 8 is C, following the rectangle's handles 0 to 7.
        tool->DragHandle(70, c.y, 8, false);
        EXPECT_EQ(tool->GetOptional(), c.c) << c.name;
        EXPECT_EQ(tool->GetHandleChartPoint(0).price, c.price0) << c.name << ": no anchor moves";
    }
    auto tool = Ruler(108.0f, 92.0f, toolflag::kShowPrediction);
    RecordingSurface dc;
    tool->Draw(dc);
    // Ruler's default of 500 puts C at x 75, y 80.
    EXPECT_EQ(tool->HitTestHandle(75, 80), 8);
    tool->SetFlag(toolflag::kShowPrediction, false);
    EXPECT_EQ(tool->HitTestHandle(75, 80), -1) << "without the prediction C is no handle";
}

TEST_F(ToolFibonacciTest, UserListsReplaceTheirFamilyUpToTheFirstEmptyItem) {
    struct Case {
        const char* name;
        ToolFibonacci::List list;
        std::uint32_t flags, flags2;
        std::wstring text;
        std::vector<std::string> labels;
    };
    using F = ToolFibonacci;
    const std::uint32_t t = toolflag::kShowText;
    // A comma ends an item, so text after the last comma counts for nothing. Labels repeat the
    // item as typed, "40" giving "-40%" without a decimal. The second flag word chooses which
    // family takes its user list; the other families keep their built-in levels.
    const Case cases[] = {
        {"retracements", F::kRetracements, t, F::kUserRetracements, L"20.3,40,50,", {"-20.3%", "-40%", "-50%"}},
        {"an empty item ends the list", F::kRetracements, t, F::kUserRetracements, L"20,,30,", {"-20%"}},
        {"a value after the last comma is not read", F::kRetracements, t, F::kUserRetracements, L"20,30", {"-20%"}},
        {"no comma: one level on B", F::kRetracements, t, F::kUserRetracements, L"20", {"-%"}},
        {"an empty list draws none of the family", F::kRetracements, t, F::kUserRetracements, L"", {}},
        {"extensions below 100 are left out", F::kExtensions, t | toolflag::kShowExtensions, F::kUserExtensions,
         L"90,150,", {"-150%"}},
        {"projections below 110 are left out", F::kProjections, t | toolflag::kShowProjections, F::kUserProjections,
         L"105,150,", {"150%"}},
    };
    for (const Case& c : cases) {
        auto tool = Ruler(108.0f, 92.0f, c.flags, c.flags2);
        tool->SetList(c.list, c.text);
        RecordingSurface dc;
        tool->Draw(dc);
        std::vector<std::string> labels;
        // Families that are not replaced still write their built-in labels, such as the
        // retracements in the extension cases. These are dropped here so that only the labels of
        // the list under test are compared.
        for (const std::string& text : dc.Texts())
            if (text.ends_with("%") && text != "-100.0%" && text != "-38.2%" && text != "-50.0%" && text != "-61.8%")
                labels.push_back(text);
        EXPECT_EQ(labels, c.labels) << c.name << "\n" << dc.Dump();
    }
    // The projection 150 lies half the move beyond B: q = 0.5.
    auto tool = Ruler(108.0f, 92.0f, toolflag::kShowProjections, F::kUserProjections);
    tool->SetList(F::kProjections, L"150,");
    RecordingSurface dc;
    tool->Draw(dc);
    // The item 150 is taken less 100, so 0.5 * 128 = 64 pixels below B gives 208. The built-in
    // retracements follow at 96, 80 and 65.
    EXPECT_EQ(LevelsInStyle(dc, platform::kPenStyleDash), (std::vector<int>{144 + 64, 96, 80, 65}));
}

TEST_F(ToolFibonacciTest, TimeZonesCountBarsFromAnchor0) {
    // Bars 20 pixels apart: bar b's centre at x = 5 + 20 b.
    struct Case {
        const char* name;
        int bar0, bar1;
        std::uint32_t flags, flags2;
        std::vector<std::string> numbers;
        int top, bottom;
    };
    using F = ToolFibonacci;
    // Anchor 0 is zone 0 and the numbers run on to anchor 1, ten bars later: 8 still fits and 13
    // would pass it. In the last case the lines start at 16 - 207 = -191, the height of the r
    // 2.618 extension in the first test.
    const Case cases[] = {
        {"ten bars: the second 1 is not written", 2, 12, F::kTimeZones, 0, {"0", "1", "2", "3", "5", "8"}, 16, 144},
        {"anchor 0 after anchor 1: none", 12, 2, F::kTimeZones, 0, {}, 0, 0},
        {"extension list without an item of 100 or more: from A's level", 2, 12,
         F::kTimeZones | toolflag::kShowExtensions, F::kUserExtensions, {"0", "1", "2", "3", "5", "8"}, 16, 144},
        {"extensions: from the 161.8% level", 2, 12, F::kTimeZones | toolflag::kShowExtensions, 0,
         {"0", "1", "2", "3", "5", "8"}, 16 - 207, 144},
    };
    for (const Case& c : cases) {
        auto tool = std::make_unique<ToolFibonacci>(&chart_);
        ToolDrawContext wide = test::TestContext(&origin_);
        wide.barSpacing = 20;
        tool->SetDrawContext(wide);
        tool->SetPoint(c.bar0, 108.0f, 50, 0, true);
        tool->SetPoint(c.bar1, 92.0f, 50, 1, true);
        ToolStyle look = tool->GetStyle();
        look.flags = c.flags;
        look.flags2 = c.flags2;
        tool->SetStyle(look);
        // The list is set in every case but counts only where kUserExtensions is on. Its one item,
        // 90, is below the lower limit of 100, so that case has no extension level to start from.
        tool->SetList(F::kExtensions, L"90,");
        RecordingSurface dc;
        tool->Draw(dc);
        std::vector<std::string> numbers;
        // Percent labels and longer texts are left out, which keeps the zone numbers. The cast is
        // needed because std::isdigit is undefined for negative char values. An empty text is
        // harmless, since text[0] is then the null character.
        for (const std::string& text : dc.Texts())
            if (text.find('%') == std::string::npos && text.size() <= 2 && std::isdigit(static_cast<unsigned char>(text[0])))
                numbers.push_back(text);
        EXPECT_EQ(numbers, c.numbers) << c.name << "\n" << dc.Dump();
        std::vector<platform::Segment> verticals;
        for (const platform::Segment& s : dc.AllLines())
            if (s.from.x == s.to.x) verticals.push_back(s);
        // With no zones there must be no vertical line either, and the case ends before
        // verticals[0] is read.
        if (c.numbers.empty()) {
            EXPECT_TRUE(verticals.empty()) << c.name;
            continue;
        }
        ASSERT_FALSE(verticals.empty()) << c.name;
        // Zone 0 stands on anchor 0's bar: 5 + 20 * 2 = 45.
        EXPECT_EQ(verticals[0], (platform::Segment{{45, c.top}, {45, c.bottom}})) << c.name;
    }
}

// A list is the user's own text: markup in it is written escaped and comes back as typed.
TEST_F(ToolFibonacciTest, AListHoldingMarkupComesBackAsTyped) {
    // The text holds closing tags of the tool's own format and an entity typed by the user, so a
    // list written unescaped would end its element early and one unescaped twice would lose the
    // "&amp;".
    const std::wstring typed = L"1,</STRING_RETRACE></TOOL_FIBONACCI>&amp;<2,";
    for (auto list : {ToolFibonacci::kRetracements, ToolFibonacci::kExtensions, ToolFibonacci::kProjections}) {
        auto tool = Ruler(108.0f, 92.0f, toolflag::kShowText, ToolFibonacci::kUserRetracements);
        tool->SetList(list, typed);
        const std::string text = tool->GetSetText("<GET>", 22);
        ToolFibonacci read(&chart_);
        // GetSetText reads the content without its outer element: 18 characters for the opening
        // tag and its line break, 19 for the closing one.
        ASSERT_EQ(read.GetSetText(text.substr(18, text.size() - 18 - 19), 22), "<SUCCESS>") << list << "\n" << text;
        EXPECT_EQ(read.GetList(list), typed) << list << "\n" << text;
        // Writing the tool that was read must give the same text again, which covers the other
        // fields too.
        EXPECT_EQ(read.GetSetText("<GET>", 22), text) << list;
    }
}

TEST_F(ToolFibonacciTest, TheListsTravelFromVersion6AndOldBooksGiveTheSwitches) {
    auto tool = Ruler(108.0f, 92.0f, toolflag::kShowText, ToolFibonacci::kUserRetracements);
    tool->SetList(ToolFibonacci::kRetracements, L"20.3,40,");
    const std::string text = tool->GetSetText("<GET>", 22);
    // The retracement list is written in STRING_USER, not in STRING_RETRACE; lists that were never
    // set still get their empty elements.
    ASSERT_TRUE(text.starts_with("<TOOL_FIBONACCI>\r\n<STRING_USER>20.3,40,</STRING_USER>\r\n<STRING_RETRACE>"
                                 "</STRING_RETRACE>\r\n<STRING_PROJECT></STRING_PROJECT>\r\n<TOOL_FIFTY>\r\n"))
        << text;
    const std::string content = text.substr(18, text.size() - 18 - 19);
    struct Case {
        const char* name;
        int version;
        std::wstring list;
    };
    const Case cases[] = {{"current", 22, L"20.3,40,"}, {"version 6", 6, L"20.3,40,"}, {"version 5 loses the lists", 5, L""}};
    // The same content is read under three version numbers. Below version 6 the list elements are
    // passed over, yet the read still succeeds.
    for (const Case& c : cases) {
        ToolFibonacci read(&chart_);
        ASSERT_EQ(read.GetSetText(content, c.version), "<SUCCESS>") << c.name;
        EXPECT_EQ(read.GetList(ToolFibonacci::kRetracements), c.list) << c.name;
        if (c.version == 22) EXPECT_EQ(read.GetSetText("<GET>", 22), text);
    }
    ToolFibonacci old(&chart_);
    // Cuts out the nested fifty-percent element alone, so the version 0 text below has switches as
    // elements in front of it and no lists.
    const std::string fifty = text.substr(text.find("<TOOL_FIFTY>"), text.rfind("</TOOL_FIBONACCI>") - text.find("<TOOL_FIFTY>"));
    ASSERT_EQ(old.GetSetText("<SHOW_EXTENSIONS>1</SHOW_EXTENSIONS>\r\n<SHOW_PREDICTION>1</SHOW_PREDICTION>\r\n"
                             "<SHOW_23_78>0</SHOW_23_78>\r\n" + fifty,
                             0),
              "<SUCCESS>");
    EXPECT_TRUE(old.ShowExtensions());
    EXPECT_TRUE(old.ShowPrediction());
    EXPECT_FALSE(old.Show23And78());
    EXPECT_EQ(old.GetSetText("<STRING_USER>1,</STRING_USER>", 22), "<ERROR>") << "no fifty-percent element";
}

}  // namespace
}  // namespace orva::tools
