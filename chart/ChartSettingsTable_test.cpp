/*
 * Checks the settings table against the settings store, then checks the chart operations that
 * load, save and copy sections. The plain tests need no chart: they walk the rows and section
 * numbers. The fixture tests write values to a registry held by the fixture, build or reload an
 * OrvaChart and compare its members with what was stored. Order matters in them, because a chart
 * reads the store when it is constructed: a value set earlier reaches it at once, one set later
 * only through a section load.
 */
#include "chart/ChartSettingsTable.h"

#include <gtest/gtest.h>
#include <array>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "chart/OrvaChart.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "testsupport/FakePrompter.h"

namespace orva::chart {
namespace {

namespace st = orva::settings;
using st::SettingKind;

// ---- The table against the settings store's names and kinds --------------------------

TEST(ChartSettingsTableTest, EveryRowNamesAStoredValueOfTheRightWidth) {
    // Problems are gathered rather than asserted one by one, so a single run reports each faulty
    // row, sorted and without repeats.
    std::set<std::string> problems;
    for (const ChartSettingRow& row : ChartSettingRows()) {
        const st::SettingInfo* info = st::FindSetting(row.id);
        const std::string where = std::string(row.name) + " (" + std::to_string(row.id) + ")";
        if (info == nullptr) {
            problems.insert(where + ": no value name");
            // The checks below read through info, so a row without a store entry must stop here.
            continue;
        }
        if (!st::HasProgDefault(row.id)) problems.insert(where + ": no factory default");
        switch (row.kind) {
            case SettingValueKind::Font:
                if (info->kind != SettingKind::Font) problems.insert(where + ": not a font");
                break;
            case SettingValueKind::Text:
                if (info->kind != SettingKind::Text) problems.insert(where + ": not a text");
                break;
            case SettingValueKind::IndicatorByte:
                // The row's index picks one byte of value 124, so it must lie below the element
                // count the store gives for that block.
                if (row.id != 124 || row.index < 0 || row.index >= info->count)
                    problems.insert(where + ": not a byte of the shown-studies block");
                break;
            default:
                // The store describes a value as element width times count, and only the product
                // has to agree: a Doubles4 row needs 32 bytes in total, a Flags7 row 7.
                if (st::KindWidth(info->kind) * info->count != StoredWidth(row.kind))
                    problems.insert(where + ": width " + std::to_string(StoredWidth(row.kind)) + " against " +
                                    std::to_string(st::KindWidth(info->kind) * info->count));
        }
    }
    // The lambda that joins the messages runs only when the expectation fails.
    EXPECT_TRUE(problems.empty()) << [&] {
        std::string all;
        for (const auto& p : problems) all += p + "\n";
        return all;
    }();
    // The two threshold families that share a kind of name have names of their own.
    EXPECT_NE(st::GetProgValNameUtf8(489), st::kBadKeyName);
    EXPECT_NE(st::GetProgValNameUtf8(413), st::kBadKeyName);
    EXPECT_NE(st::GetProgValNameUtf8(489), st::GetProgValNameUtf8(413));
}

TEST(ChartSettingsTableTest, SectionsAndTheirRecords) {
    struct Case {
        int section;
        bool isSection;
        int record;
        bool copySetsCurrent;
        bool hasRows;
    };
    // Having a record and having rows are independent: 6, 38, 50, 94 and 96 keep their settings in
    // a record and have no rows, while 13 and 29 have both. The last three numbers are no
    // sections, and -2 is among them because it stands for all sections in a call, not for one of
    // its own.
    const Case cases[] = {
        {-1, true, 0, false, true}, {0, true, 0, true, true},   {6, true, 4, true, false},
        {13, true, 5, true, true},  {29, true, 8, true, true},  {30, true, 0, false, true},
        {35, true, 0, true, true},  {38, true, 9, true, false}, {50, true, 3, false, false},
        {94, true, 1, false, false}, {96, true, 2, false, false}, {97, true, 0, false, true},
        {40, false, 0, false, false}, {100, false, 0, false, false}, {-2, false, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(IsSettingsSection(c.section), c.isSection);
        EXPECT_EQ(SectionRecord(c.section), c.record);
        if (c.isSection) { EXPECT_EQ(CopySetsCurrent(c.section), c.copySetsCurrent); }
        EXPECT_EQ(!SectionRows(c.section).empty(), c.hasRows);
    }
    // Every section of the walks is a section; each walk visits each section once.
    for (auto order : {SaveSectionOrder(), CopySectionOrder()}) {
        // A set drops repeats, so equal sizes prove that no section is visited twice.
        std::set<int> seen(order.begin(), order.end());
        EXPECT_EQ(seen.size(), order.size());
        for (int s : order) EXPECT_TRUE(IsSettingsSection(s)) << s;
    }
}

// ---- The section operations against the store ---------------------------------------

class ChartSectionsTest : public ::testing::Test {
protected:
    // Asks the registry itself, so a value that merely has a factory default does not count as
    // stored.
    bool IsStored(int id) {
        orva::platform::RegValue v;
        return registry_.Get().GetValue(orva::platform::RegRoot::CurrentUser, st::kUserProfileKey,
                                        st::GetProgValNameUtf8(id), v) == orva::platform::regerr::kSuccess;
    }
    std::int32_t Int(int id) {
        std::int32_t v = 0;
        st::GetProgVal(id, &v, sizeof v);
        return v;
    }
    void SetInt(int id, std::int32_t v) { st::SetProgVal(id, &v, sizeof v); }
    // The 93 bytes are the whole shown-studies block, one byte per visibility flag; tests index it
    // by the row's byte number.
    std::array<std::uint8_t, 93> ShowBlock() {
        std::array<std::uint8_t, 93> b{};
        st::GetProgVal(124, b.data(), 93);
        return b;
    }

    // GoogleTest builds a new fixture for each test, and the tests that expect a value to be
    // absent depend on starting from an empty store.
    orva::platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
};

TEST_F(ChartSectionsTest, UnsavedValuesLoadTheirFactoryDefault) {
    std::int32_t factory = 0;
    st::GetProgDefault(3280, &factory, 4);  // PER_RSI
    OrvaChart chart;
    EXPECT_EQ(chart.settings.PERIOD_RSI, factory);
    // Moving the period 9 away from the default makes the next load visible; without this the
    // comparison would pass even if the load did nothing.
    chart.settings.PERIOD_RSI = factory + 9;
    chart.LoadUserDefaults(22, true);
    EXPECT_EQ(chart.settings.PERIOD_RSI, factory);
    chart.settings.PERIOD_RSI = factory + 9;
    chart.LoadFactoryDefaults(22, true);
    EXPECT_EQ(chart.settings.PERIOD_RSI, factory);
}

TEST_F(ChartSectionsTest, UserLoadWithKeepShownLeavesVisibility) {
    OrvaChart chart;
    chart.settings.SHOW_RSI = 1;
    chart.CURRENT_INDICATOR = 22;
    // Stored after the chart was built, so the 21 can only arrive through the section load below.
    SetInt(3280, 21);
    chart.LoadUserDefaults(22, true);
    EXPECT_EQ(chart.settings.PERIOD_RSI, 21);
    EXPECT_EQ(chart.settings.SHOW_RSI, 1);
    EXPECT_EQ(chart.CURRENT_INDICATOR, 22);
    chart.LoadUserDefaults(22, false);  // the stored block has the RSI byte clear
    EXPECT_EQ(chart.settings.SHOW_RSI, 0);
}

TEST_F(ChartSectionsTest, ArrowModeTwoLoadsAsOne) {
    SetInt(202, 2);  // WAD_SHOW_ARROW
    SetInt(212, 0);  // SHOW_RSI_AROW
    OrvaChart chart;
    EXPECT_EQ(chart.settings.WAD_SHOW_ARROW, 1);
    EXPECT_EQ(chart.settings.SHOW_RSI_AROW, 0);
    // Cleared first, so that the 1 expected below must come from the section load and not from
    // construction.
    chart.settings.WAD_SHOW_ARROW = 0;
    chart.LoadUserDefaults(0, true);
    EXPECT_EQ(chart.settings.WAD_SHOW_ARROW, 1);
    EXPECT_EQ(Int(202), 2);  // the store keeps what was saved
}

// The calls run from narrow to wide: both single-section saves must leave value 124 absent, which
// can only be checked before the whole chart is saved and writes it.
TEST_F(ChartSectionsTest, SavingWithKeepShownWritesNoVisibility) {
    OrvaChart chart;
    chart.settings.SHOW_WAD = 1;
    chart.settings.SHOW_WPR = 1;
    chart.SaveUserDefaults(17, true);
    EXPECT_TRUE(IsStored(3281));   // PER_WPR
    EXPECT_FALSE(IsStored(124));   // SHOW_INDICATORS untouched
    chart.SaveUserDefaults(0, true);
    EXPECT_TRUE(IsStored(1176));   // PEN_WAD
    EXPECT_TRUE(IsStored(526));    // WAD_USE_WILLIAM
    EXPECT_FALSE(IsStored(124));
    chart.SaveUserDefaults(-2, false);
    ASSERT_TRUE(IsStored(124));
    // In the block, WAD and WPR sit at the bytes that equal their section numbers, 0 and 17.
    EXPECT_EQ(ShowBlock()[0], 1);
    EXPECT_EQ(ShowBlock()[17], 1);
    EXPECT_TRUE(IsStored(579));  // CURRENT_INDICATOR
}

TEST_F(ChartSectionsTest, RecordBytesSurviveSavingTheWholeChart) {
    OrvaChart chart;
    chart.prefsDMI.SHOW_AS_DX = true;
    chart.prefsDMI.SHOW_DMI = true;
    chart.SaveUserDefaults(-2, false);
    // A second chart takes its values from the store at construction, so the flags it shows have
    // been through a full save and load. The save must also write byte 89 of the shared block
    // without losing what the record holds.
    OrvaChart next;
    EXPECT_TRUE(next.prefsDMI.SHOW_AS_DX);
    EXPECT_TRUE(next.prefsDMI.SHOW_DMI);
    EXPECT_EQ(ShowBlock()[89], 1);
}

TEST_F(ChartSectionsTest, GatorAndAlligatorShareTheirPeriods) {
    OrvaChart chart;
    chart.settings.GTR_JAWS_PERIOD = 17;
    chart.settings.GTR_LIP_OFFSET = 4;
    chart.SaveUserDefaults(8, true);
    // Saving section 8 and loading section 32 moves the values across only if both sections use
    // the same program values. The second half repeats this in the other direction with 11.
    chart.LoadUserDefaults(32, true);
    EXPECT_EQ(chart.settings.ALL_JAWS_PERIOD, 17);
    EXPECT_EQ(chart.settings.ALL_LIPS_OFFSET, 4);
    chart.settings.ALL_TEETH_PERIOD = 11;
    chart.SaveUserDefaults(32, true);
    chart.LoadUserDefaults(8, true);
    EXPECT_EQ(chart.settings.GTR_TEETH_PERIOD, 11);
}

TEST_F(ChartSectionsTest, MarkerTextsHaveNoFactoryValue) {
    OrvaChart chart;
    chart.settings.MARKER_RSI = L"1,2,FF";
    chart.SaveUserDefaults(22, true);
    chart.settings.MARKER_RSI.clear();
    chart.LoadUserDefaults(22, true);
    EXPECT_EQ(chart.settings.MARKER_RSI, L"1,2,FF");
    // The text saved above is still in the store, so an empty result shows that the factory load
    // does not read the user's value.
    chart.LoadFactoryDefaults(22, true);
    EXPECT_EQ(chart.settings.MARKER_RSI, L"");
}

TEST_F(ChartSectionsTest, CopyFromAnotherChart) {
    OrvaChart source;
    source.settings.PERIOD_MACD1 = 7;
    source.settings.SHOW_MACD = 1;
    {
        OrvaChart defaults;
        // Flipping each flag away from its default guarantees that source and target differ, so
        // the inequality checks further down would fail if the copy carried the flag over.
        source.settings.WAD_USE_WILLIAM = defaults.settings.WAD_USE_WILLIAM ? 0 : 1;
        source.settings.COT_RELATIVE_SCALE = defaults.settings.COT_RELATIVE_SCALE ? 0 : 1;
    }
    source.settings.SHOW_ARROWS_ROC = 3;
    source.settings.BCLD_FILTER_IKH = 5;
    source.settings.PERIOD_WAD = 33;
    source.prefsBollinger.BOLL_PRD = 44;
    struct Case {
        const char* name;
        int section;
        int current;  // target's current study afterwards
    };
    // The current study moves only with a single section for which CopySetsCurrent holds: 11
    // becomes current, while 94, the whole chart and the unknown 40 leave 22 in place. With 40
    // none of the values checked below may arrive.
    const Case cases[] = {{"MACD", 11, 11}, {"Bollinger", 94, 22}, {"everything", -2, 22}, {"no section", 40, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaChart target;
        target.CURRENT_INDICATOR = 22;
        target.CopySettingsFrom(&source, c.section);
        EXPECT_EQ(target.CURRENT_INDICATOR, c.current);
        const bool macd = c.section == 11 || c.section == -2;
        EXPECT_EQ(target.settings.PERIOD_MACD1 == 7, macd);
        EXPECT_EQ(target.settings.SHOW_MACD == 1, macd);
        EXPECT_EQ(target.prefsBollinger.BOLL_PRD == 44, c.section == 94 || c.section == -2);
        EXPECT_EQ(target.settings.PERIOD_WAD == 33, c.section == -2);
        // Never copied.
        EXPECT_NE(target.settings.WAD_USE_WILLIAM, source.settings.WAD_USE_WILLIAM);
        EXPECT_NE(target.settings.COT_RELATIVE_SCALE, source.settings.COT_RELATIVE_SCALE);
        EXPECT_NE(target.settings.SHOW_ARROWS_ROC, 3);
        EXPECT_NE(target.settings.BCLD_FILTER_IKH, 5);
    }
    OrvaChart target;
    target.CopySettingsFrom(nullptr, -2);  // nothing
}

TEST_F(ChartSectionsTest, TickStyleCopiedIntoSpreadChartsOnlyWhenItFits) {
    struct Case {
        int targetType;
        std::int32_t source;
        std::int32_t expected;
    };
    // A spread target refuses style 3 and keeps its own 2, but accepts 7. A daily contract chart
    // takes the same 3.
    const Case cases[] = {{chart_type::kSpread, 3, 2}, {chart_type::kSpread, 7, 7}, {chart_type::kSpread, 2, 2},
                          {chart_type::kContractDaily, 3, 3}};
    for (const Case& c : cases) {
        OrvaChart source, target;
        source.settings.TICK_STYLE = c.source;
        target.TYPE = c.targetType;
        // The target starts at 2, so a refused style shows up as 2 after the copy.
        target.settings.TICK_STYLE = 2;
        target.settings.SHOW_CCI = 0;
        source.settings.SHOW_CCI = 1;
        target.CopySettingsFrom(&source, -1);
        EXPECT_EQ(target.settings.TICK_STYLE, c.expected) << c.source;
        EXPECT_EQ(target.settings.SHOW_CCI, 0);  // the visibility list is not copied
    }
}

TEST_F(ChartSectionsTest, NewChartStartsOnTheNextShownStudy) {
    struct Case {
        const char* name;
        std::vector<int> shownBytes;  // bytes of the shown-studies block set
        std::int32_t stored;          // stored current study
        int expected;
    };
    // The search starts at the stored number and goes up, so 11 finds 22, and from 30 it passes 39
    // and starts again to find 3. With nothing shown the result is 29. The case with byte 9 and
    // stored 10 also gives 29: the study just below the start is not found. The two extreme
    // integers must still land on 3, which guards the arithmetic on the stored number against
    // overflow.
    const Case cases[] = {
        {"stored study shown", {3, 22}, 22, 22},
        {"next one up", {3, 22}, 11, 22},
        {"wraps past 39", {3}, 30, 3},
        {"nothing shown", {}, 5, 29},
        {"only the one below the stored", {10 - 1}, 10, 29},
        {"the lowest number", {3, 22}, std::numeric_limits<std::int32_t>::min(), 3},
        {"the highest number", {3, 22}, std::numeric_limits<std::int32_t>::max(), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<std::uint8_t, 93> block{};
        for (int b : c.shownBytes) block[static_cast<std::size_t>(b)] = 1;
        // Both values have to be in the store before the chart is built, because the constructor
        // picks the study.
        st::SetProgVal(124, block.data(), 93);
        SetInt(579, c.stored);
        OrvaChart chart;
        EXPECT_EQ(chart.CURRENT_INDICATOR, c.expected);
    }
}

TEST_F(ChartSectionsTest, LoadsOfNoSectionChangeNothing) {
    OrvaChart chart;
    chart.settings.PERIOD_RSI = 99;
    chart.settings.SHOW_RSI = 1;
    // For a load -2 is no section and changes nothing, although the save and the copy take it as
    // the whole chart. Passing false for keepShown leaves visibility open to change, so SHOW_RSI
    // is a real check too.
    for (int section : {40, 100, -2, -7}) {
        chart.LoadFactoryDefaults(section, false);
        chart.LoadUserDefaults(section, false);
    }
    EXPECT_EQ(chart.settings.PERIOD_RSI, 99);
    EXPECT_EQ(chart.settings.SHOW_RSI, 1);
}

}  // namespace
}  // namespace orva::chart
