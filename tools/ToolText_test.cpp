/*
 * Checks how a text block holds, draws, edits and stores its text. Each test builds a block on a
 * fake chart, draws it onto a recording surface or sends it through its text form, and inspects
 * what comes out. The dialog callback is state shared by all text tools, so the fixture clears it
 * after each test. The expected pixels rest on a chart with 10 pixels to a bar and 8 to a price
 * unit, with the price 110 at the top.
 */
#include "tools/ToolText.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolArchive.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

using platform::DrawCall;
using platform::RecordingSurface;

class ToolTextTest : public ::testing::Test {
protected:
    // The editor installed by a test captures that test's locals by reference, so it must not
    // outlive the test.
    void TearDown() override { ToolText::SetEditor({}); }
    std::unique_ptr<ToolText> Block(const std::string& contents) {
        auto tool = std::make_unique<ToolText>(&chart_);
        tool->SetDrawContext(test::TestContext(&origin_));
        // Bar 2 is centred at x 25, and the price 108 lies 2 units below 110, which is 16 pixels.
        // The second point follows the same way: 14 units give y 112.
        tool->SetPoint(2, 108.0f, 50, 0, true);   // (25, 16)
        tool->SetPoint(22, 96.0f, 50, 1, true);   // (225, 112)
        tool->SetContents(contents);
        return tool;
    }
    // Null means that no text was drawn, so the tests assert on the result before they read from
    // it.
    static const DrawCall* TextCall(const RecordingSurface& dc) {
        const auto texts = dc.CallsOf(DrawCall::Kind::Text);
        return texts.empty() ? nullptr : texts.front();
    }
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    // The draw context takes the address of this value, so it is a fixture member that stays alive
    // as long as the test's tools.
    int origin_ = 5;
};

TEST_F(ToolTextTest, AnAmpersandIsHeldDoubledWrittenEscapedAndDrawnOnce) {
    auto tool = Block("R&D");
    EXPECT_EQ(tool->GetHeldContents(), "R&&D");
    const std::string written = tool->GetSetText("<GET>", 22);
    ASSERT_TRUE(written.starts_with("<TOOL_TEXT>\r\n<CONTENTS>R&amp;&amp;D</CONTENTS>\r\n<TOOL_RECT>\r\n")) << written;
    RecordingSurface dc;
    tool->Draw(dc);
    ASSERT_NE(TextCall(dc), nullptr) << dc.Dump();
    EXPECT_EQ(TextCall(dc)->text, "R&D");
    ToolText read(&chart_);
    // The reader wants the content without the outer element. The opening tag and its line break
    // take 13 characters, so the content starts at index 13.
    const std::size_t open = written.find("\r\n") + 2;
    ASSERT_EQ(read.GetSetText(written.substr(open, written.rfind("</TOOL_TEXT>") - open), 22), "<SUCCESS>");
    EXPECT_EQ(read.GetContents(), "R&D");
    // A forged closing tag in the text stays text.
    auto forged = Block("a</CONTENTS><TOOL_RECT>x");
    ToolText again(&chart_);
    const std::string forgedText = forged->GetSetText("<GET>", 22);
    // The offset from the first text fits here too, because both texts begin with the same opening
    // tag.
    ASSERT_EQ(again.GetSetText(forgedText.substr(open, forgedText.rfind("</TOOL_TEXT>") - open), 22), "<SUCCESS>");
    EXPECT_EQ(again.GetContents(), "a</CONTENTS><TOOL_RECT>x");
}

// A block of a million ampersands is held doubled and drawn in a moment
// (each ampersand moved the rest of the text, and a paint took minutes).
TEST_F(ToolTextTest, ABlockOfAMillionAmpersandsIsDrawnAtOnce) {
    // The clock covers building and drawing only; the comparisons below run after the time is
    // taken.
    const auto start = std::chrono::steady_clock::now();
    auto tool = Block(std::string(1000000, '&') + "R&D");
    RecordingSurface dc;
    tool->Draw(dc);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The block has 1,000,001 ampersands, each held twice, and the two letters R and D: 2,000,004
    // characters.
    EXPECT_EQ(tool->GetHeldContents().size(), 2000004u);
    EXPECT_EQ(tool->GetContents(), std::string(1000000, '&') + "R&D");
    ASSERT_NE(TextCall(dc), nullptr) << dc.Dump();
    EXPECT_EQ(TextCall(dc)->text.substr(0, 3), "&&&");
    // The limit is wide so that a slow machine passes, while work that grows with the square of
    // the length still fails.
    EXPECT_LT(seconds, 30.0) << "to hold and draw the block";
}

TEST_F(ToolTextTest, TheBorderInsetsTheTextAndTheJustificationAligns) {
    struct Case {
        const char* name;
        bool border;
        int borderWidth;
        int justify;
        Rect textRect;
        unsigned align;
    };
    const Case cases[] = {
        {"no border: the whole rectangle, left", false, 3, 0, {25, 16, 225, 112}, platform::TextFormat::kLeft},
        {"a border of 3 insets by 5", true, 3, 2, {30, 21, 220, 107}, platform::TextFormat::kRight},
        {"centred", false, 1, 1, {25, 16, 225, 112}, platform::TextFormat::kCenter},
        {"any other value is left", false, 1, 7, {25, 16, 225, 112}, platform::TextFormat::kLeft},
    };
    for (const Case& c : cases) {
        auto tool = Block("Buy the dip");
        ToolStyle look = tool->GetStyle();
        // Only the border bit is changed, so the rest of the default look takes part in the
        // drawing as usual.
        look.flags = c.border ? (look.flags | ToolText::kShowBorder) : (look.flags & ~ToolText::kShowBorder);
        look.foreground.width.x = c.borderWidth;
        look.optional[0] = c.justify;
        tool->SetStyle(look);
        // A selected block gets an outline even without a border, which would spoil the rectangle
        // count of the cases without one.
        tool->SetSelected(false);
        RecordingSurface dc;
        tool->Draw(dc);
        EXPECT_EQ(tool->GetTextRect(), c.textRect) << c.name;
        ASSERT_NE(TextCall(dc), nullptr) << c.name;
        // The alignment is compared in the two low bits alone, so the word-break bit is left to
        // the next check.
        EXPECT_EQ(TextCall(dc)->format & 0x3u, c.align) << c.name;
        EXPECT_NE(TextCall(dc)->format & platform::TextFormat::kWordBreak, 0u) << c.name;
        EXPECT_EQ(dc.Count(DrawCall::Kind::Rectangle), c.border ? 1 : 0) << c.name << ": the outline";
    }
}

TEST_F(ToolTextTest, EditingLeavesAnEmptyBlockForRemoval) {
    struct Case {
        const char* name;
        std::string before;
        bool install;
        std::string typed;
        bool ok;
        bool removed;
    };
    const Case cases[] = {
        {"no dialog to type in: an empty new block stays", "", false, "", false, false},
        {"cancelled on a new block", "", true, "ignored", false, true},
        {"text typed and confirmed", "", true, "Support", true, false},
        {"text cleared and confirmed", "Old", true, "", true, true},
        {"cancelled on a block with text", "Old", true, "", false, false},
    };
    for (const Case& c : cases) {
        auto tool = Block(c.before);
        if (c.install)
            ToolText::SetEditor([&](ToolText& t) {
                // Cancelling leaves the text as it was. A new block therefore stays empty and is
                // marked for removal, while a block holding "Old" is kept.
                if (c.ok) t.SetContents(c.typed);
                return c.ok;
            });
        else
            ToolText::SetEditor({});
        tool->EditProperties();
        EXPECT_EQ(tool->IsMarkedForDeletion(), c.removed) << c.name;
    }
}

TEST_F(ToolTextTest, AClickPlacesABlockOfDefaultSizeWithoutABinaryForm) {
    ToolText tool(&chart_);
    tool.SetDrawContext(test::TestContext(&origin_));
    // Snapping could pull the click away from (25, 16), and the expected corner is counted from
    // that exact pixel.
    tool.SetFlag(toolflag::kSnap, false);
    tool.DragHandle(25, 16, 0, true);
    // The second drag ends on the pixel of the first, so the block has no extent of its own and
    // takes 128 by 64. The edges y 16 and y 80 are the whole prices 108 and 100, so rounding to a
    // tick does not move them.
    tool.DragHandle(25, 16, 7, true);
    EXPECT_EQ(tool.ChartToScreen(tool.GetAnchor(1)), (Point{25 + 128, 16 + 64}));
    ToolArchive out = ToolArchive::ForStoring(22);
    tool.Serialize(out);
    EXPECT_TRUE(out.Bytes().empty());
}

TEST_F(ToolTextTest, TheOldestBooksGiveTheLookInTagsOfTheirOwn) {
    auto source = Block("x");
    // The qualified call goes past the text block's override and yields the bare rectangle
    // element.
    std::string rect = source->ToolRect::GetSetText("<GET>", 22);
    // The oldest root element carries no font colour of its own.
    rect.erase(rect.find("<COLOR_FONT>"), rect.find("</COLOR_FONT>\r\n") + 15 - rect.find("<COLOR_FONT>"));
    // Colours are hexadecimal, so FF00 becomes 0xFF00. The alignment is a plain number, and 2
    // means right.
    const std::string old = "<CONTENTS>Hello</CONTENTS>\r\n<SHOW_BACKGROUND>1</SHOW_BACKGROUND>\r\n"
                            "<SHOW_BORDER>1</SHOW_BORDER>\r\n<COLOR_BORDER>FF</COLOR_BORDER>\r\n"
                            "<TEXT_ALIGN>2</TEXT_ALIGN>\r\n<COLOR_TEXT>FF00</COLOR_TEXT>\r\n" + rect;
    ToolText read(&chart_);
    ASSERT_EQ(read.GetSetText(old, 0), "<SUCCESS>");
    EXPECT_EQ(read.GetContents(), "Hello");
    EXPECT_TRUE(read.HasFlag(ToolText::kShowBorder));
    EXPECT_TRUE(read.HasFlag(toolflag::kFill));
    EXPECT_EQ(read.GetStyle().foreground.color, 0xFFu);
    EXPECT_EQ(read.GetStyle().fontColor, 0xFF00u);
    EXPECT_EQ(read.GetOptional(), 2);
    ToolText missing(&chart_);
    // Contents without a rectangle element are an error, as the block would have no place on the
    // chart.
    EXPECT_EQ(missing.GetSetText("<CONTENTS>Hello</CONTENTS>", 22), "<ERROR>");
}

}  // namespace
}  // namespace orva::tools
