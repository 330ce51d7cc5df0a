// The book of drawing tools the build writes beside the sample data: one tool
// of each kind with a class, read by that class, and nothing changes when the
// book is opened and saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/KeptTextTool.h"
#include "document/OrvaBookChart.h"
#include "platform/Registry.h"
#include "sampledata/SampleBook.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "settings/TaggedText.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/ScopedGlobal.h"
#include "testsupport/TempDir.h"
#include "tools/ToolFactory.h"

namespace orva::sampledata {
namespace {

namespace fs = std::filesystem;

TEST(SampleToolBook, HoldsOneToolOfEachClassAndSavesUnchanged) {
    orva::platform::ScopedMemoryRegistry registry;
    ASSERT_NE(test::SharedSampleDatabase(), nullptr);
    orva::test::FakePrompter prompter;
    const fs::path path = fs::path(ORVA_SAMPLE_DATA_DIR) / kToolBookName;
    const std::string bytes = orva::test::ReadFileBytes(path);
    ASSERT_FALSE(bytes.empty()) << path;

    orva::document::COrvaDoc doc;
    ASSERT_TRUE(doc.OpenBookFile(path));
    EXPECT_EQ(prompter.Count(), 0u) << "nothing was lost or refused";
    ASSERT_EQ(doc.GetChartCount(), 1);
    const orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc.GetCurrentChart());
    ASSERT_NE(chart, nullptr);
    std::set<int> expected;
    for (const orva::settings::ToolTagInfo& row : orva::settings::ToolTags())
        if (orva::tools::HasToolClass(row.type)) expected.insert(orva::tools::MakeTool(nullptr, row.type)->GetKind());
    std::set<int> kinds;
    for (const auto& tool : chart->GetTools()) {
        kinds.insert(tool->GetKind());
        EXPECT_EQ(dynamic_cast<const orva::document::KeptTextTool*>(tool.get()), nullptr)
            << "kind " << tool->GetKind() << " is read by its class";
        EXPECT_FALSE(tool->IsSelected());
        EXPECT_GE(tool->GetHandlesPlaced(), 1) << "kind " << tool->GetKind();
    }
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(chart->GetTools().size(), expected.size());
    EXPECT_EQ(doc.WriteBookText(), bytes) << "opening and saving changes nothing";

    // Saved to a file and opened again, the book is still the same.
    orva::test::TempDir dir;
    ASSERT_TRUE(doc.SaveBookFile(dir / "again.qvn"));
    orva::document::COrvaDoc reopened;
    ASSERT_TRUE(reopened.OpenBookFile(dir / "again.qvn"));
    EXPECT_EQ(reopened.WriteBookText(), bytes);
}

orva::marketdata::VDate ToolBookLaterDay() { return orva::marketdata::VDate::FromYmd(2031, 7, 4); }

TEST(SampleToolBook, IsTheSameOnEveryRun) {
    orva::platform::ScopedMemoryRegistry registry;
    ASSERT_NE(test::SharedSampleDatabase(), nullptr);
    orva::test::TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteSampleToolBook(dir / "tools.qvn", error)) << error;
    EXPECT_EQ(orva::test::ReadFileBytes(dir / "tools.qvn"),
              orva::test::ReadFileBytes(fs::path(ORVA_SAMPLE_DATA_DIR) / kToolBookName));
    // Nor does the day it is written on show in it.
    orva::test::ScopedGlobal today{&orva::autopilot::AutopilotEngine::SetDateSource, &ToolBookLaterDay};
    ASSERT_TRUE(WriteSampleToolBook(dir / "later.qvn", error)) << error;
    EXPECT_EQ(orva::test::ReadFileBytes(dir / "later.qvn"), orva::test::ReadFileBytes(dir / "tools.qvn"));
}

}  // namespace
}  // namespace orva::sampledata
