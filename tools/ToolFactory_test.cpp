#include "tools/ToolFactory.h"
#include "tools/ToolOrderFutures.h"
#include "tools/ToolOrderFuturesOption.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "settings/TaggedText.h"
#include "tools/ToolArchive.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

/// The content the chart reader hands a tool: between the element's opening
/// tag line and its closing tag line.
std::string Content(const std::string& element) {
    const std::size_t open = element.find(">\r\n") + 3;
    const std::size_t close = element.rfind("\r\n</");
    return element.substr(open, close - open);
}

class ToolFactoryTest : public ::testing::Test {
protected:
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
};

TEST_F(ToolFactoryTest, EveryClassWritesItsOwnElementAndReadsItBackByteIdentical) {
    int classes = 0;
    for (const settings::ToolTagInfo& row : settings::ToolTags()) {
        if (!HasToolClass(row.type)) continue;
        ++classes;
        std::unique_ptr<Tool> tool = MakeTool(&chart_, row.type);
        ASSERT_NE(tool, nullptr) << row.tag;
        // A plain line of a book becomes the line with parallel lines, which writes its own element.
        const int kind = row.type == tooltype::kLine2 ? tooltype::kLineAR : row.type;
        const std::string tag = kind == row.type ? std::string(row.tag) : "<TOOL_LINE_AR>";
        EXPECT_EQ(tool->GetKind(), kind) << row.tag;
        EXPECT_TRUE(tool->IsSelected()) << row.tag << ": a new tool starts selected";
        for (int i = 0; i < 2; ++i) tool->SetPoint(10 + 3 * i, 100.25f + i, 50 - i, i, true);
        ToolStyle look = tool->GetStyle();
        look.fontColor = 0x00A0B0;
        look.flags2 = 0x123;
        look.optional = {2, 3, 1, 0};
        tool->SetStyle(look);
        const std::string written = tool->GetSetText("<GET>", 22);
        ASSERT_TRUE(written.starts_with(tag + "\r\n")) << written;
        ASSERT_TRUE(written.ends_with("</" + tag.substr(1) + "\r\n")) << written;

        std::unique_ptr<Tool> read = MakeTool(&chart_, row.type);
        EXPECT_EQ(read->GetSetText(Content(written), 22), "<SUCCESS>") << row.tag;
        EXPECT_EQ(read->GetSetText("<GET>", 22), written) << row.tag;
        EXPECT_FALSE(read->IsSelected()) << row.tag;
        EXPECT_EQ(read->GetStyle().fontColor, 0x00A0B0u) << row.tag;
        // Older versions read the same current form (the lists of some
        // tools apart, which their own tests cover).
        std::unique_ptr<Tool> older = MakeTool(&chart_, row.type);
        EXPECT_EQ(older->GetSetText(Content(written), 21), "<SUCCESS>") << row.tag;
        // Without its base element a tool cannot be read.
        std::unique_ptr<Tool> broken = MakeTool(&chart_, row.type);
        EXPECT_EQ(broken->GetSetText("<HANDLES_PLACED>1</HANDLES_PLACED>", 22), "<ERROR>") << row.tag;

        // The binary record reads back to the same tool (a text block has none).
        ToolArchive out = ToolArchive::ForStoring(22);
        tool->Serialize(out);
        if (row.type == tooltype::kText) {
            EXPECT_TRUE(out.Bytes().empty()) << row.tag;
            continue;
        }
        std::unique_ptr<Tool> loaded = MakeTool(&chart_, row.type);
        ToolArchive in = ToolArchive::ForLoading(out.Bytes(), 22);
        loaded->Serialize(in);
        EXPECT_EQ(in.Remaining(), 0u) << row.tag;
        EXPECT_EQ(loaded->GetSetText("<GET>", 22), written) << row.tag << ": binary record";
    }
    EXPECT_GT(classes, 0);
}

TEST_F(ToolFactoryTest, FarOffPointsFromABookDrawWithoutOverflow) {
    // Points a damaged or hand-written book may hold: the drawing arithmetic
    // stays within range (the sanitized build stops on any overflow).
    const ChartPoint farOff[] = {{-2147483647, -3.0e38f, 0}, {2147483647, 3.0e38f, 99}, {0, 0.0f, 50}};
    const int origin = 5;
    for (const settings::ToolTagInfo& row : settings::ToolTags()) {
        if (!HasToolClass(row.type)) continue;
        std::unique_ptr<Tool> tool = MakeTool(&chart_, row.type);
        tool->SetDrawContext(test::TestContext(&origin));
        for (int i = 0; i < 4; ++i) tool->SetPoint(farOff[i % 3].bar, farOff[i % 3].price, farOff[i % 3].position, i, true);
        ToolStyle look = tool->GetStyle();
        look.flags = 0xFFFFFFFFu & ~toolflag::kSnap;
        look.flags2 = 0xFFFFFFFFu;
        look.optional = {2000000000, 5, 5, 5};
        tool->SetStyle(look);
        platform::RecordingSurface dc;
        tool->Recalc();
        tool->DrawBackground(dc);
        tool->Draw(dc);
        tool->HitTestBody(50, 50);
        tool->HitTestHandle(50, 50);
        for (const platform::Segment& s : dc.AllLines()) {
            EXPECT_LE(std::abs(static_cast<long long>(s.from.x)), 1LL << 26) << row.tag;
            EXPECT_LE(std::abs(static_cast<long long>(s.to.y)), 1LL << 26) << row.tag;
        }
    }
}

TEST_F(ToolFactoryTest, KindsWithoutAClassAreLeftToTheBook) {
    for (int type : {31, 37, 0, 99})
        EXPECT_EQ(MakeTool(&chart_, type), nullptr) << "type " << type;
}

TEST_F(ToolFactoryTest, TheFuturesOrderToolPreviewsItsMarker) {
    std::unique_ptr<Tool> preview = MakeTool(&chart_, tooltype::kOrderFutures);
    ASSERT_NE(dynamic_cast<ToolOrderFutures*>(preview.get()), nullptr);
    EXPECT_EQ(preview->GetKind(), tooltype::kOrderFutures);
    EXPECT_EQ(static_cast<ToolOrderFutures&>(*preview).GetOrder(), nullptr);
    // The put and call tools preview the option marker of their letter.
    for (const auto& [type, letter] : {std::pair{tooltype::kPlacePut, 'P'}, std::pair{tooltype::kPlaceCall, 'C'}}) {
        std::unique_ptr<Tool> option = MakeTool(&chart_, type);
        auto* marker = dynamic_cast<ToolOrderFuturesOption*>(option.get());
        ASSERT_NE(marker, nullptr) << type;
        EXPECT_EQ(marker->GetOptionLetter(), letter) << type;
    }
}

}  // namespace
}  // namespace orva::tools
