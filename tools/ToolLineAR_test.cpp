/*
 * These tests drive a line tool with parallel pairs against a fake chart and compare its pairs
 * with pixel positions worked out by hand. The fixture supplies the registry, the bars and the
 * screen origin, and a helper places the two points of the main line. Pair counts and drags change
 * the distances, and the resulting chart points are mapped back to the screen for checking. The
 * later tests write a tool as text, read it into a second tool and compare the two. Such a reader
 * needs a draw context before its pairs can be compared, because pixel distances mean nothing
 * without a chart mapping.
 */
#include "tools/ToolLineAR.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

using platform::RecordingSurface;
using platform::Segment;

// GoogleTest builds a new fixture object for each test, so no test sees the registry, bars or
// origin that another one used.
class ToolLineARTest : public ::testing::Test {
protected:
    // Bars give the chart its tick of a quarter.
    void SetUp() override { chart_.bars.assign(40, test::FakeBar{100, 101, 99, 100}); }
    // Builds a main line from a to b with both points placed. The draw context is set first, so
    // the pixel distances can be turned into chart points as soon as a test asks for pairs.
    std::unique_ptr<ToolLineAR> Line(ChartPoint a, ChartPoint b) {
        auto line = std::make_unique<ToolLineAR>(&chart_);
        line->SetDrawContext(test::TestContext(&origin_));
        line->SetFlag(toolflag::kSnap, false);
        // The lock is cleared explicitly because ToggleLock only inverts it: the tests that call
        // it once rely on starting unlocked.
        line->SetFlag(ToolLineAR::kLockSpacing, false);
        line->SetPoint(a.bar, a.price, a.position, 0, true);
        line->SetPoint(b.bar, b.price, b.position, 1, true);
        return line;
    }
    /// Pair i's two lines on the screen.
    std::vector<Segment> PairOnScreen(const ToolLineAR& line, int i) {
        // Points 0 and 1 are the ends of one line and points 2 and 3 the ends of its twin, so the
        // segments must be paired in this order.
        const auto& p = line.GetPair(i);
        return {{line.ChartToScreen(p[0]), line.ChartToScreen(p[1])}, {line.ChartToScreen(p[2]), line.ChartToScreen(p[3])}};
    }
    // Declared first, so it is constructed before the chart and destroyed after it.
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    // The screen x of bar 0, handed to the contexts by address. It is the 5 in the expected x
    // values: bar 22 lies at 5 + 220 = 225.
    int origin_ = 5;
};

// Checks the offset for three directions of the main line. In the falling case the line runs from
// (25, 80) to (125, 180), and 20 pixels along the normal are about 14 in x and 14 in y, which
// gives (39, 66) on one side and (11, 94) on the other.
TEST_F(ToolLineARTest, PairsLieAtTheirDistanceOnBothSidesOfTheMainLine) {
    struct Case {
        const char* name;
        ChartPoint a, b;
        // The order of the two lines matters, since the loop below compares them index by index.
        std::vector<Segment> second;  // the second pair, 20 pixels out
    };
    // Bar b at x = 5 + 10 b, price p at y = (110 - p) * 8.
    const Case cases[] = {
        {"horizontal: offset up and down", {2, 100.0f, 50}, {22, 100.0f, 50}, {{{25, 100}, {225, 100}}, {{25, 60}, {225, 60}}}},
        {"vertical: offset left and right", {10, 104.0f, 50}, {10, 96.0f, 50}, {{{125, 48}, {125, 112}}, {{85, 48}, {85, 112}}}},
        {"falling at 45 degrees: offset along the normal", {2, 100.0f, 50}, {12, 87.5f, 50},
         {{{39, 66}, {139, 166}}, {{11, 94}, {111, 194}}}},
    };
    for (const Case& c : cases) {
        auto line = Line(c.a, c.b);
        line->SetLineCount(2);
        EXPECT_EQ(line->GetLineCount(), 2) << c.name;
        EXPECT_EQ(line->GetDistance(0), 10.0) << c.name;
        EXPECT_EQ(line->GetDistance(1), 20.0) << c.name;
        // Pair indexes start at 0, so index 1 is the second pair.
        const std::vector<Segment> second = PairOnScreen(*line, 1);
        for (std::size_t k = 0; k < 2; ++k) {
            // Within the pixel that the bar grid's rounding may take.
            EXPECT_NEAR(second[k].from.x, c.second[k].from.x, 1) << c.name << ", line " << k;
            EXPECT_NEAR(second[k].from.y, c.second[k].from.y, 1) << c.name << ", line " << k;
            EXPECT_NEAR(second[k].to.x, c.second[k].to.x, 1) << c.name << ", line " << k;
            EXPECT_NEAR(second[k].to.y, c.second[k].to.y, 1) << c.name << ", line " << k;
        }
        // Deselected, so that nothing drawn for a selection can add to the line count: one main
        // line plus two lines for each of two pairs makes five.
        line->SetSelected(false);
        RecordingSurface dc;
        line->Draw(dc);
        EXPECT_EQ(dc.AllLines().size(), 1u + 4u) << c.name << ": the main line and two pairs\n" << dc.Dump();
        // The pair's line is part of the tool and a handle of its pair.
        const Point on = {(c.second[0].from.x + c.second[0].to.x) / 2, (c.second[0].from.y + c.second[0].to.y) / 2};
        // Handles 0 and 1 are the main line's points, and pair i begins at handle 2 + 2 * i, so
        // the second pair answers 4.
        EXPECT_EQ(line->HitTestHandle(on.x, on.y), 4) << c.name;
        EXPECT_TRUE(line->HitTestBody(on.x, on.y)) << c.name;
    }
}

// The count sets the mask of shown pairs but spaces all eight, hidden ones included. That is why
// the distances are checked up to kPairs even with a count of 0 or 3.
TEST_F(ToolLineARTest, TheCountSpacesEveryPairAndZeroHidesThemAll) {
    auto line = Line({2, 100.0f, 50}, {22, 100.0f, 50});
    line->SetLineCount(0);
    EXPECT_EQ(line->GetMask(), 0);
    for (int i = 0; i < ToolLineAR::kPairs; ++i) EXPECT_EQ(line->GetDistance(i), 10.0 * (i + 1)) << i;
    line->SetLineCount(8);
    // The mask is a signed 8-bit value, so eight set bits read as -1 and not as 255.
    EXPECT_EQ(line->GetMask(), -1) << "all eight pairs";
    // Locked, the count keeps the first distance and multiplies it.
    EXPECT_EQ(line->ToggleLock() & ToolLineAR::kLockSpacing, ToolLineAR::kLockSpacing);
    EXPECT_TRUE(line->IsLocked());
    // The main line lies at y = 80, so the pointer at y = 65 is 15 pixels above it. Handle 2
    // belongs to the first pair.
    line->DragHandle(5 + 10 * 12, 80 - 15, 2, false);  // the first pair to 15 pixels
    line->SetLineCount(3);
    // Three shown pairs set bits 0 to 2: 1 + 2 + 4 = 7.
    EXPECT_EQ(line->GetMask(), 7);
    for (int i = 0; i < ToolLineAR::kPairs; ++i) EXPECT_EQ(line->GetDistance(i), 15.0 * (i + 1)) << i;
}

// Unlocked, a pair cannot pass its neighbours: the third starts at 30 between 20 and 40, so a
// pointer at 15 leaves it at 20 and one at 90 at 40. Locked, the distance is divided by the pair's
// place: 60 / 3 = 20 becomes the step for all eight.
TEST_F(ToolLineARTest, DraggingAPairKeepsItsPlaceOrSpacesAllWhenLocked) {
    struct Case {
        const char* name;
        bool locked;
        int pointerDistance;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"unlocked: the third pair stops at the second's distance", false, 15, {10, 20, 20, 40, 50, 60, 70, 80}},
        {"unlocked: the third pair stops at the fourth's distance", false, 90, {10, 20, 40, 40, 50, 60, 70, 80}},
        {"locked: the third pair at 60 spaces all at 20", true, 60, {20, 40, 60, 80, 100, 120, 140, 160}},
    };
    for (const Case& c : cases) {
        auto line = Line({2, 100.0f, 50}, {22, 100.0f, 50});  // y = 80
        line->SetLineCount(4);
        if (c.locked) line->ToggleLock();
        // Handle 6 is the third pair. The pointer is below the main line here, while the count
        // test drags above it; both sides give a positive distance.
        line->DragHandle(120, 80 + c.pointerDistance, 6, false);
        for (int i = 0; i < ToolLineAR::kPairs; ++i)
            EXPECT_EQ(line->GetDistance(i), c.expected[static_cast<std::size_t>(i)]) << c.name << ", pair " << i;
    }
}

TEST_F(ToolLineARTest, TheTextFormCarriesTheMaskAndDistancesAndRebuildsThePairs) {
    auto line = Line({2, 100.0f, 50}, {22, 100.0f, 50});
    line->SetLineCount(8);
    // Version 22 is used for writing and for reading, so both directions follow the same form.
    const std::string written = line->GetSetText("<GET>", 22);
    EXPECT_NE(written.find("<MASK_EXT>-1</MASK_EXT>\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("<AR_EXTENSIONS>10.000000,20.000000,30.000000,40.000000,50.000000,60.000000,70.000000,"
                           "80.000000</AR_EXTENSIONS>\r\n"),
              std::string::npos)
        << written;
    // This tool has no draw context while it reads, so its pairs cannot be built yet.
    ToolLineAR read(&chart_);
    // Reading expects the text inside the outer element, so the opening tag's line and the closing
    // tag are cut off.
    const std::size_t open = written.find("\r\n") + 2;
    ASSERT_EQ(read.GetSetText(written.substr(open, written.rfind("</TOOL_LINE_AR>") - open), 22), "<SUCCESS>");
    EXPECT_EQ(read.GetLineCount(), 8);
    // The pairs are rebuilt at the next drawing pass.
    read.SetDrawContext(test::TestContext(&origin_));
    EXPECT_EQ(PairOnScreen(read, 7), PairOnScreen(*line, 7));
}

// The start paints the chart window at passing sizes before the main window
// stands at its place: a line read from a book keeps its pairs to rebuild
// through every context that does not map the chart as the user sees it,
// and rebuilds them at the first that does, once.
TEST_F(ToolLineARTest, PairsReadFromABookAreBuiltAtTheFirstContextThatMapsTheChart) {
    auto line = Line({2, 100.0f, 50}, {22, 104.0f, 50});
    // Extended lines end at the edges of the price panel, so pairs built too early in a wrong
    // panel would get other ends and the comparison would fail.
    line->SetFlag(toolflag::kShowExtensions, true);
    line->SetLineCount(2);
    const std::string written = line->GetSetText("<GET>", 22);
    const std::size_t open = written.find("\r\n") + 2;
    const std::string inner = written.substr(open, written.rfind("</TOOL_LINE_AR>") - open);
    struct Passing {
        const char* name;
        ToolDrawContext context;
    };
    const ToolDrawContext real = test::TestContext(&origin_);
    // Copies the real context and changes only what the lambda touches, so each case differs from
    // it in that one respect.
    auto with = [&](auto change) {
        ToolDrawContext c = real;
        change(c);
        return c;
    };
    const Passing passing[] = {
        {"a price area of negative width", with([](ToolDrawContext& c) { c.priceRect = Rect{0, 24, -52, 11774}; })},
        {"a price area of no height", with([](ToolDrawContext& c) { c.priceRect.bottom = c.priceRect.top; })},
        {"no price range", with([](ToolDrawContext& c) { c.bottomPrice = c.topPrice; })},
        {"no bar spacing", with([](ToolDrawContext& c) { c.barSpacing = 0; })},
        {"a small window before the user's size",
         with([](ToolDrawContext& c) {
             c.priceRect = Rect{0, 24, 163, 124};
             c.atUsersSize = false;
         })},
    };
    ToolLineAR read(&chart_);
    ASSERT_EQ(read.GetSetText(inner, 22), "<SUCCESS>");
    // All contexts go to the same tool in turn, so the pending rebuild has to survive every one of
    // them, not just the first.
    for (const Passing& p : passing) read.SetDrawContext(p.context);
    read.SetDrawContext(real);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(PairOnScreen(read, i), PairOnScreen(*line, i)) << "pair " << i;
    // Built once: a later context (a zoom) leaves them where they are in the chart.
    const ChartPoint before = read.GetPair(0)[0];
    // A new top price changes how much price a pixel covers. A second rebuild at the same pixel
    // distances would therefore move the pair's prices.
    read.SetDrawContext(with([](ToolDrawContext& c) { c.topPrice = 120.0f; }));
    EXPECT_EQ(read.GetPair(0)[0].price, before.price);
    EXPECT_EQ(read.GetPair(0)[0].bar, before.bar);
}

// Both sides of the limit are tried: 10000000 equals kMaxDistance and is taken, 10000001 is
// refused.
TEST_F(ToolLineARTest, ADistanceNoChartCouldGiveIsRefusedAsDamage) {
    auto line = Line({2, 100.0f, 50}, {22, 100.0f, 50});
    line->SetLineCount(8);
    const std::string written = line->GetSetText("<GET>", 22);
    const std::size_t open = written.find("\r\n") + 2;
    const std::string inner = written.substr(open, written.rfind("</TOOL_LINE_AR>") - open);
    const std::string first = "10.000000,";
    ASSERT_NE(inner.find(first), std::string::npos) << inner;
    struct Case {
        const char* name;
        std::string distance;
        bool taken;
    };
    const Case cases[] = {
        {"a distance in bars", "250.5", true},
        {"the largest distance", "10000000", true},
        {"past any chart's bars", "10000001", false},
        {"a huge number (its text is wider than the written field)", "-1" + std::string(127, '0') + ".000000", false},
        {"infinity, read as no number (0) as every real of a book is", "inf", true},
        {"not a number, read as 0", "nan", true},
    };
    for (const Case& c : cases) {
        std::string text = inner;
        // The search text ends with the comma, and one character less is replaced, so the
        // separator stays and the list keeps its eight entries.
        text.replace(text.find(first), first.size() - 1, c.distance);
        ToolLineAR read(&chart_);
        const std::string answer = read.GetSetText(text, 22);
        EXPECT_EQ(answer == "<SUCCESS>", c.taken) << c.name << ": " << c.distance << " answered " << answer;
        if (!c.taken) continue;
        // What is taken is written as it reads: the text reads back the same.
        const std::string again = read.GetSetText("<GET>", 22);
        // A fresh tool reads the rewritten text, so nothing left from the first reading can hide a
        // value lost in writing.
        ToolLineAR second(&chart_);
        ASSERT_EQ(second.GetSetText(again.substr(open, again.rfind("</TOOL_LINE_AR>") - open), 22), "<SUCCESS>")
            << c.name;
        EXPECT_EQ(second.GetSetText("<GET>", 22), again) << c.name;
    }
}

TEST_F(ToolLineARTest, APlainLineFromABookShowsTheUsersDefaultPairs) {
    ToolStyle look;
    settings::GetProgValToolStyle(settings::setting::TOOL_PREFS_Line, look);
    // Bits 0 and 1 show the first two pairs. The look is read before it is changed, so its other
    // fields are stored back as they were.
    look.flags2 = 0x3;
    settings::SetProgValToolStyle(settings::setting::TOOL_PREFS_Line, look);
    const double distances[8] = {12, 24, 36, 48, 60, 72, 84, 96};
    settings::SetProgVal(settings::setting::TOOL_PREFS_LineExts, distances, sizeof distances);
    // Built after both settings are stored, so the defaults it picks up are the ones above.
    ToolLineAR line(&chart_);
    // Holds the points and the base element but neither a mask nor distances, so the two pairs and
    // the 24 checked below can only come from the settings.
    const std::string plain =
        "<POINT_0>2,100.000000,50</POINT_0>\r\n<POINT_1>22,100.000000,50</POINT_1>\r\n"
        "<TOOL>\r\n<HANDLES_PLACED>2</HANDLES_PLACED>\r\n</TOOL>";
    ASSERT_EQ(line.GetSetText(plain, 22), "<SUCCESS>");
    EXPECT_EQ(line.GetLineCount(), 2);
    EXPECT_EQ(line.GetDistance(1), 24.0);
    // A text without its base element is refused.
    ToolLineAR broken(&chart_);
    EXPECT_EQ(broken.GetSetText("<POINT_0>2,100.000000,50</POINT_0>", 22), "<ERROR>");
}

}  // namespace
}  // namespace orva::tools
