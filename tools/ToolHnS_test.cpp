/*
 * Checks the five-point pattern together with the neckline it owns: placing, dragging, hit
 * testing, drawing, moving, text and binary storage, and the colour dialogs. Most tests build the
 * pattern through Placed, which repeats the pointer and click sequence, then compare the
 * neckline's anchors with values worked out from the troughs. A recording surface stands in for
 * the screen, so drawings are checked by their calls. The scale of 10 pixels a bar and 8 a price
 * unit links screen points to the expected bars and prices.
 */
#include "tools/ToolHnS.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolArchive.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

using platform::DrawCall;
using platform::RecordingSurface;

// Bar b at x = 5 + 10 b; price p at y = (110 - p) * 8 (the test context).
Point HnSScreen(int bar, float price) { return Point{5 + 10 * bar, static_cast<int>((110.0f - price) * 8.0f)}; }

/// The pattern's five points: left shoulder, left trough, head, right trough, right shoulder.
const Point kHnSPoints[5] = {HnSScreen(2, 100), HnSScreen(5, 96), HnSScreen(8, 104), HnSScreen(11, 97),
                             HnSScreen(14, 101)};

/// The y of the line through a and b at x, as real numbers.
double HnSLineY(Point a, Point b, int x) {
    // Kept in doubles so the tool's truncated pixels can be compared within a tolerance. The two
    // points must differ in x, or the division has no meaning.
    return a.y + static_cast<double>(b.y - a.y) * (x - a.x) / static_cast<double>(b.x - a.x);
}

// Tools made in a test hold the chart as their owner and get a context built on the address of
// origin_. Both are fixture members, so they outlive the tools, which are locals of the test
// bodies. The registry is declared first and is therefore in place before the chart and destroyed
// after it.
class ToolHnSTest : public ::testing::Test {
protected:
    // Bars far below the pattern: snapping (on in the factory look) never moves a point.
    void SetUp() override { chart_.bars.assign(40, test::FakeBar{50, 51, 49, 50}); }

    /// Placed as the chart window does: each point followed by the pointer, then clicked.
    std::unique_ptr<ToolHnS> Placed(int count) {
        auto tool = std::make_unique<ToolHnS>(&chart_);
        tool->SetDrawContext(test::TestContext(&origin_));
        for (int i = 0; i < count; ++i) {
            // Handle -1 means the next unplaced slot. The first call does not place the point, so
            // the second one still goes to the same slot and then advances the count.
            tool->DragHandle(kHnSPoints[i].x, kHnSPoints[i].y, -1, false);
            tool->DragHandle(kHnSPoints[i].x, kHnSPoints[i].y, -1, true);
        }
        return tool;
    }
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
};

TEST_F(ToolHnSTest, TheFactoryLookShowsTextAndArcsAndTheNecklineSnapsAsThePatternDoes) {
    ToolHnS tool(&chart_);
    EXPECT_EQ(tool.GetKind(), tooltype::kHeadShoulders);
    EXPECT_EQ(tool.GetPointCount(), 5);
    EXPECT_EQ(tool.GetCommandId(), 2004);
    EXPECT_EQ(tool.GetFlags(), 0x2000003u);
    // The pattern's own width is 0 here, yet its neckline is still drawn, because Draw raises the
    // neckline's pen to at least 1.
    EXPECT_EQ(tool.GetStyle().foreground.width.x, 0);
    EXPECT_EQ(tool.Neckline().GetKind(), tooltype::kLine2);
    EXPECT_TRUE(tool.Neckline().HasFlag(toolflag::kSnap));
    EXPECT_EQ(tool.Neckline().GetOwner(), &chart_);
    test::FakeToolChart other;
    tool.SetOwner(&other);
    EXPECT_EQ(tool.Neckline().GetOwner(), &other) << "the neckline follows its pattern to another chart";
}

TEST_F(ToolHnSTest, PlacingTheRightTroughPlacesTheNeckline) {
    struct Case {
        const char* name;
        int placed;
        int necklinePlaced;
    };
    // Three points are the last state before the right trough exists; the fifth shows that the
    // right shoulder leaves the neckline's count alone.
    const Case cases[] = {
        {"shoulder, trough and head: no neckline yet", 3, 0},
        {"the right trough's click places both ends", 4, 2},
        {"all five", 5, 2},
    };
    for (const Case& k : cases) {
        auto tool = Placed(k.placed);
        EXPECT_EQ(tool->GetHandlesPlaced(), k.placed) << k.name;
        EXPECT_EQ(tool->Neckline().GetHandlesPlaced(), k.necklinePlaced) << k.name;
        RecordingSurface dc;
        tool->Draw(dc);
        // Selected while placed: the polyline shows; the neckline is one line more.
        const std::size_t necklineLines = k.necklinePlaced == 2 ? 1 : 0;
        // The pattern's legs are recorded as a Polyline call, so a Line call can only come from
        // the neckline.
        EXPECT_EQ(dc.CallsOf(DrawCall::Kind::Line).size(), necklineLines) << k.name << "\n" << dc.Dump();
    }
    // From the left shoulder's x (end 1) to the left trough mirrored through the right trough (end 0).
    auto tool = Placed(4);
    // The troughs lie at (55, 112) and (115, 104), so the mirrored end is (175, 96), which is bar
    // 17 at price 98.
    const Point p1 = kHnSPoints[1], p3 = kHnSPoints[3];
    const Point mirrored{2 * p3.x - p1.x, 2 * p3.y - p1.y};
    EXPECT_EQ(tool->Neckline().GetHandleScreenPoint(0), mirrored);
    const Point end1 = tool->Neckline().GetHandleScreenPoint(1);
    EXPECT_EQ(end1.x, kHnSPoints[0].x);
    // One pixel of slack, since the tool computes the slope in single precision and truncates the
    // coordinate. At x 25 the line is at y 116, or price 95.5.
    EXPECT_NEAR(end1.y, HnSLineY(p1, p3, end1.x), 1.0);
    EXPECT_EQ(tool->Neckline().GetAnchor(0), (ChartPoint{17, 98.0f, 50}));
    EXPECT_EQ(tool->Neckline().GetAnchor(1), (ChartPoint{2, 95.5f, 50}));

    // Points stored in chart coordinates (a generated book) give the same neckline.
    ToolHnS stored(&chart_);
    const ChartPoint chartPoints[5] = {{2, 100.0f, 50}, {5, 96.0f, 50}, {8, 104.0f, 50}, {11, 97.0f, 50}, {14, 101.0f, 50}};
    // Index 3 is the right trough. Slots 0 and 1 are already set when it arrives, so that single
    // call places both ends, and storing index 4 changes nothing about them.
    for (int i = 0; i < 5; ++i) {
        stored.SetPoint(chartPoints[i].bar, chartPoints[i].price, chartPoints[i].position, i, true);
        EXPECT_EQ(stored.Neckline().GetHandlesPlaced(), i >= 3 ? 2 : 0) << "after point " << i;
    }
    // The screen route and the price route agree exactly because these points fall on whole
    // pixels: 14.5 price units are 116 pixels.
    EXPECT_EQ(stored.Neckline().GetAnchor(0), (ChartPoint{17, 98.0f, 50}));
    EXPECT_EQ(stored.Neckline().GetAnchor(1), (ChartPoint{2, 95.5f, 50}));
}

TEST_F(ToolHnSTest, DraggingATroughOrANecklineEndKeepsTheNecklineOnTheTroughLine) {
    struct Case {
        const char* name;
        int handle;
        Point pointer;
        ChartPoint end0, end1;  // the neckline's ends afterwards
    };
    // In the right trough's row the ends stay at x 175 and 25. Through the left trough at (55,
    // 112) they get y 112 - 0.4 * 120 = 64 and 112 + 0.4 * 30 = 124, which are prices 102 and
    // 94.5. In the row for end 0 the pointer's y of 10 has no effect: the end lands at y 100,
    // price 97.5.
    const Case cases[] = {
        // New left trough (5, 94): slope (128 - 104) / (55 - 115) = -0.4 through the right trough.
        {"left trough: both ends at their own x", 1, HnSScreen(5, 94), {17, 100.0f, 50}, {2, 92.5f, 50}},
        // New right trough (11, 99): slope (88 - 112) / (115 - 55) = -0.4 through the left trough.
        {"right trough: both ends at their own x", 3, HnSScreen(11, 99), {17, 102.0f, 50}, {2, 94.5f, 50}},
        // Trough line slope (112 - 104) / (55 - 115) = -2/15: x 145 is 30 right of the right trough.
        {"end 0 dragged keeps its y on the trough line", 5, Point{145, 10}, {14, 97.5f, 50}, {2, 95.5f, 50}},
        {"end 1 dragged: 15 left of the left trough", 6, Point{40, 250}, {17, 98.0f, 50}, {4, 95.75f, 50}},
    };
    for (const Case& k : cases) {
        // A new pattern for each row, so that one drag does not start from the result of another.
        auto tool = Placed(5);
        tool->DragHandle(k.pointer.x, k.pointer.y, k.handle, false);
        EXPECT_EQ(tool->Neckline().GetAnchor(0), k.end0) << k.name;
        EXPECT_EQ(tool->Neckline().GetAnchor(1), k.end1) << k.name;
        // Whatever was dragged, both ends lie on the line through the troughs.
        const Point t1 = tool->ChartToScreen(tool->GetPoint(1)), t3 = tool->ChartToScreen(tool->GetPoint(3));
        // The troughs were read back from the tool after the drag, because two of the rows move
        // one; the constant points would describe the old line.
        for (int end = 0; end < 2; ++end) {
            const Point n = tool->Neckline().GetHandleScreenPoint(end);
            EXPECT_NEAR(n.y, HnSLineY(t1, t3, n.x), 1.0) << k.name << ": end " << end;
        }
        // The drag was made without the add flag, so it may move the ends but must not change how
        // many are placed.
        EXPECT_EQ(tool->Neckline().GetHandlesPlaced(), 2) << k.name;
    }
}

TEST_F(ToolHnSTest, HandlesAreTheFivePointsThenTheNecklineEnds) {
    auto tool = Placed(5);
    struct Case {
        const char* name;
        Point at;
        int handle;
    };
    // End 0 is at (175, 96) and end 1 at (25, 116). End 1 shares its x with the left shoulder at
    // (25, 80), but 36 pixels apart their handles cannot be confused.
    const Point n0 = tool->Neckline().GetHandleScreenPoint(0), n1 = tool->Neckline().GetHandleScreenPoint(1);
    const Case cases[] = {
        {"left shoulder", kHnSPoints[0], 0}, {"head", kHnSPoints[2], 2},
        {"right shoulder", kHnSPoints[4], 4}, {"neckline end 0", n0, 5},
        {"neckline end 1, two pixels off", Point{n1.x + 2, n1.y - 2}, 6},
        {"nothing", Point{300, 20}, -1},
    };
    for (const Case& k : cases) EXPECT_EQ(tool->HitTestHandle(k.at.x, k.at.y), k.handle) << k.name;
    // The body: the polyline's segments or the neckline.
    const Point onNeck{(n0.x + n1.x) / 2, static_cast<int>(HnSLineY(n0, n1, (n0.x + n1.x) / 2))};
    // The middle is (100, 106), while the leg from the head to the right trough passes x 100 at y
    // 76. A hit here can therefore come only from the neckline.
    EXPECT_TRUE(tool->HitTestBody(onNeck.x, onNeck.y)) << "the neckline's middle";
    const Point onLeg{(kHnSPoints[1].x + kHnSPoints[2].x) / 2, (kHnSPoints[1].y + kHnSPoints[2].y) / 2};
    // This point is (70, 80) and the neckline runs at y 110 there, so only the polyline can
    // answer.
    EXPECT_TRUE(tool->HitTestBody(onLeg.x, onLeg.y)) << "between the left trough and the head";
    EXPECT_FALSE(tool->HitTestBody(300, 20));
}

TEST_F(ToolHnSTest, AnUnselectedPatternShowsWhatItsLookAsks) {
    struct Case {
        const char* name;
        std::uint32_t flags;
        bool selected;
        bool polyline;
        std::vector<std::string> labels;
    };
    const std::vector<std::string> labels = {"LS", "H", "RS"};
    const Case cases[] = {
        {"factory look: arcs, labels and the neckline, no polyline", 0x2000003u, false, false, labels},
        {"arcs off, text on: the polyline shows, the text does not count", 0x2000001u, false, true, labels},
        {"selected: the polyline shows", 0x2000003u, true, true, labels},
        {"always show lines, no text", 0x2020002u, false, true, {}},
    };
    for (const Case& k : cases) {
        auto tool = Placed(5);
        ToolStyle look = tool->GetStyle();
        // The flags are replaced as a whole, so each row states the complete set and nothing of
        // the factory look remains in them.
        look.flags = k.flags;
        look.foreground.color = 0x0000C0;
        // A width of 2 differs from the minimum of 1 that Draw enforces, which proves that the
        // neckline takes the pattern's width.
        look.foreground.width.x = 2;
        tool->SetStyle(look);
        tool->SetSelected(k.selected);
        RecordingSurface dc;
        tool->Draw(dc);
        EXPECT_EQ(dc.CallsOf(DrawCall::Kind::Polyline).size(), k.polyline ? 1u : 0u) << k.name << "\n" << dc.Dump();
        EXPECT_EQ(dc.Texts(), k.labels) << k.name;
        // The neckline, in the pattern's pen, from end 0 to end 1.
        const std::vector<DrawCall const*> lines = dc.CallsOf(DrawCall::Kind::Line);
        // The neckline is expected in every row, including the one without a polyline. The
        // assertion stops the test before lines[0] is read from an empty list.
        ASSERT_EQ(lines.size(), 1u) << k.name;
        EXPECT_EQ(lines[0]->pen.color, 0x0000C0u) << k.name;
        EXPECT_EQ(lines[0]->pen.width, 2) << k.name;
        EXPECT_EQ(lines[0]->points, (std::vector<Point>{tool->Neckline().GetHandleScreenPoint(0),
                                                          tool->Neckline().GetHandleScreenPoint(1)}))
            << k.name;
        EXPECT_EQ(tool->Neckline().IsSelected(), k.selected) << k.name;
        // Draw clears this flag while the polyline is drawn, so a missing restore would show up
        // here.
        EXPECT_EQ(tool->HasFlag(toolflag::kShowText), (k.flags & 1) != 0) << k.name << ": the option comes back";
    }
    // Labels: the shoulders and the head above their points, the troughs unlabelled.
    auto tool = Placed(5);
    RecordingSurface dc;
    tool->Draw(dc);
    // Only the slots with a label are visited; searching for the troughs' empty text would say
    // nothing about them.
    for (int slot : {0, 2, 4}) {
        const DrawCall* text = dc.FindText(ToolHnS::LabelOf(slot));
        ASSERT_NE(text, nullptr) << slot;
        EXPECT_LT(text->rect.bottom, kHnSPoints[slot].y) << ToolHnS::LabelOf(slot) << " above its point";
    }
}

TEST_F(ToolHnSTest, MovingThePatternMovesTheNecklineAlong) {
    auto tool = Placed(5);
    const ChartPoint before0 = tool->Neckline().GetAnchor(0), before1 = tool->Neckline().GetAnchor(1);
    const ChartPoint head = tool->GetPoint(2);
    // The grab point must be stored first, because MoveBy is given the pointer's new position and
    // not a distance.
    tool->CacheAnchor(kHnSPoints[2].x, kHnSPoints[2].y);
    const Point to = HnSScreen(11, 102);  // three bars right, two price units down
    // The pointer goes from (85, 48) to (115, 64): 30 pixels are three bars and 16 pixels are two
    // price units. Neither part is rounded, so the anchors can be compared exactly.
    tool->MoveBy(to.x, to.y);
    EXPECT_EQ(tool->GetPoint(2), (ChartPoint{head.bar + 3, head.price - 2.0f, 50}));
    EXPECT_EQ(tool->Neckline().GetAnchor(0), (ChartPoint{before0.bar + 3, before0.price - 2.0f, 50}));
    EXPECT_EQ(tool->Neckline().GetAnchor(1), (ChartPoint{before1.bar + 3, before1.price - 2.0f, 50}));
}

TEST_F(ToolHnSTest, TextFormNestsThePolylineAndTheNeckline) {
    auto tool = Placed(5);
    const std::string written = tool->GetSetText("<GET>", 22);
    EXPECT_TRUE(written.starts_with("<TOOL_H_AND_S>\r\n<TOOL_LINEMULTI>\r\n<POINT_0>2,100.000000,50</POINT_0>\r\n"))
        << written;
    // The neckline's end 0 is written first although it is the right-hand one, so bar 17 comes
    // before bar 2.
    EXPECT_NE(written.find("</TOOL_LINEMULTI>\r\n<TOOL_LINE2>\r\n<POINT_0>17,98.000000,50</POINT_0>\r\n"
                           "<POINT_1>2,95.500000,50</POINT_1>\r\n"),
              std::string::npos)
        << written;
    EXPECT_TRUE(written.ends_with("</TOOL>\r\n</TOOL_LINE2>\r\n</TOOL_H_AND_S>\r\n")) << written;

    // Reading takes the content of the element, without its outer tag. The start lies just past
    // the first line, and the last line break followed by a closing tag marks the end, so both
    // nested elements stay whole.
    const std::size_t open = written.find(">\r\n") + 3;
    const std::string content = written.substr(open, written.rfind("\r\n</") - open);
    struct Case {
        const char* name;
        std::string text;
        std::string result;
        ChartPoint necklineEnd0;
    };
    // Cutting at this tag gives the two partial texts: the part before it holds only the polyline,
    // the part from it on only the neckline.
    const std::size_t neck = content.find("<TOOL_LINE2>");
    const Case cases[] = {
        {"whole element", content, "<SUCCESS>", {17, 98.0f, 50}},
        {"no neckline: kept as constructed", content.substr(0, neck), "<SUCCESS>", {0, 0.0f, 50}},
        {"no polyline: rejected", content.substr(neck), "<ERROR>", {0, 0.0f, 50}},
    };
    for (const Case& k : cases) {
        // A fresh tool for each row. Where the neckline is missing or the polyline is rejected,
        // the expected anchor is therefore the one a new neckline starts with.
        ToolHnS read(&chart_);
        EXPECT_EQ(read.GetSetText(k.text, 22), k.result) << k.name;
        EXPECT_EQ(read.Neckline().GetAnchor(0), k.necklineEnd0) << k.name;
    }
}

/// A current record as a book before version 16 holds it: the same without
/// the points' positions (root fields and look, then `points` points, twice).
std::vector<std::uint8_t> HnSRecordWithoutPositions(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> out;
    std::size_t at = 0;
    // Each part has 172 bytes of fields and look, copied as they are, then points of 12 bytes of
    // which the first 8 are kept. A current record of 608 bytes shrinks to 2 * 172 + 22 * 8 = 520.
    for (int points : {20, 2}) {
        out.insert(out.end(), bytes.begin() + at, bytes.begin() + at + 172);
        at += 172;
        for (int i = 0; i < points; ++i, at += 12) out.insert(out.end(), bytes.begin() + at, bytes.begin() + at + 8);
    }
    return out;
}

TEST_F(ToolHnSTest, BinaryRecordIsThePolylinesThenTheNecklines) {
    auto tool = Placed(5);
    ToolArchive out = ToolArchive::ForStoring(22);
    tool->Serialize(out);
    // Root fields and look, twenty slots; root fields and look, two ends.
    ASSERT_EQ(out.Bytes().size(), 2 * (16 + 156) + 22 * 12u);
    struct Case {
        const char* name;
        int version;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {{"current", 22, out.Bytes()},
                          {"version 15: points without their position", 15, HnSRecordWithoutPositions(out.Bytes())}};
    for (const Case& k : cases) {
        ToolHnS loaded(&chart_);
        ToolArchive in = ToolArchive::ForLoading(k.bytes, k.version);
        // The same method loads or stores depending on the archive. Nothing may be left over
        // afterwards, which shows that both parts read exactly as many bytes as the version holds.
        loaded.Serialize(in);
        EXPECT_EQ(in.Remaining(), 0u) << k.name;
        EXPECT_EQ(loaded.GetHandlesPlaced(), 5) << k.name;
        // The original points all have position 50, so the record without positions can match too,
        // provided loading leaves that value in place.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(loaded.GetPoint(i), tool->GetPoint(i)) << k.name << " point " << i;
        EXPECT_EQ(loaded.Neckline().GetAnchor(0), tool->Neckline().GetAnchor(0)) << k.name;
        EXPECT_EQ(loaded.Neckline().GetAnchor(1), tool->Neckline().GetAnchor(1)) << k.name;
        EXPECT_EQ(loaded.Neckline().GetHandlesPlaced(), 2) << k.name;
        EXPECT_FALSE(loaded.IsSelected()) << k.name;
    }
}

// The colour dialogs: a plain tool's dialog edits its own pen; a pattern's
// edits the neckline's pen and gives the pattern's pen the same colour; a
// cancelled dialog changes nothing and answers white.
TEST_F(ToolHnSTest, TheColourDialogsGoThroughTheNeckline) {
    struct Case {
        const char* name;
        bool background;                   ///< the background pen's dialog, else the foreground's
        std::optional<std::uint32_t> pick;  ///< the user's answer (none: cancel)
    };
    const Case cases[] = {{"background picked", true, 0x123456u},
                          {"foreground picked", false, 0x00AA00u},
                          {"background cancelled", true, std::nullopt},
                          {"foreground cancelled", false, std::nullopt}};
    for (const Case& c : cases) {
        std::uint32_t asked = 0;
        // The asker records the colour it was offered and answers with the row's pick. It belongs
        // to Tool and not to one object, so it serves both the pattern and the plain line below.
        Tool::SetColourAsker([&](std::uint32_t start) {
            asked = start;
            return c.pick;
        });
        ToolHnS hns(&chart_);
        orva::settings::ToolStyle neck = hns.Neckline().GetStyle();
        // Two different colours, so the recorded start colour tells which pen of the neckline the
        // dialog was opened on.
        neck.background.color = 0x010101;
        neck.foreground.color = 0x020202;
        hns.Neckline().SetStyle(neck);
        // A copy taken before the dialog, against which a cancelled choice is compared.
        const orva::settings::ToolStyle pattern = hns.GetStyle();
        const std::uint32_t answer = c.background ? hns.ChooseBackgroundColor() : hns.ChooseForegroundColor();
        EXPECT_EQ(asked, c.background ? 0x010101u : 0x020202u) << c.name << ": the dialog starts from the neckline's";
        const auto& neckPen = c.background ? hns.Neckline().GetStyle().background : hns.Neckline().GetStyle().foreground;
        const auto& ownPen = c.background ? hns.GetStyle().background : hns.GetStyle().foreground;
        const auto& ownBefore = c.background ? pattern.background : pattern.foreground;
        if (c.pick) {
            EXPECT_EQ(answer, *c.pick) << c.name;
            EXPECT_EQ(neckPen.color, *c.pick) << c.name;
            EXPECT_EQ(ownPen.color, *c.pick) << c.name << ": the pattern's pen takes it too";
        } else {
            EXPECT_EQ(answer, 0xFFFFFFu) << c.name;
            EXPECT_EQ(neckPen.color, c.background ? 0x010101u : 0x020202u) << c.name;
            EXPECT_EQ(ownPen.color, ownBefore.color) << c.name;
        }
        // A plain line's dialog edits its own pen.
        ToolLine2 line(&chart_);
        // Read before the dialog opens, since a cancel must leave exactly this colour.
        const std::uint32_t before = line.GetStyle().foreground.color;
        EXPECT_EQ(line.ChooseForegroundColor(), c.pick.value_or(0xFFFFFFu)) << c.name;
        EXPECT_EQ(line.GetStyle().foreground.color, c.pick.value_or(before)) << c.name;
    }
    // The asker refers to variables of the finished loop, so it has to be removed before another
    // dialog is asked for.
    Tool::SetColourAsker({});
    ToolHnS hns(&chart_);
    EXPECT_EQ(hns.ChooseForegroundColor(), 0xFFFFFFu) << "without a dialog nothing is chosen";
}

}  // namespace
}  // namespace orva::tools
