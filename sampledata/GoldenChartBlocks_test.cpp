// Golden chart blocks: one chart of each type on the shipped sample data, with
// settings a user changed, written byte for byte as stored in
// document/testdata/chart_block_type<N>.txt.
//
// How the files were made: once, by running this test program with the
// environment variable ORVA_WRITE_GOLDEN_DIR set to <source>/document/testdata:
//   build-test/sampledata/sampledata_tests --gtest_filter='GoldenChartBlocks.*'
// (the test then writes each block before comparing it), after which every
// changed line was read through by hand against the element forms (CR LF line
// ends, "%f" reals, "%X" colours, pens, fonts, escaped free text) and the files
// were checked in. They are never rewritten by the normal run.
//
// What keeps them meaningful beyond "equal to what the writer gives": the test
// checks, from texts written out in this file rather than by the writer, that
// the golden block differs from the block of an untouched chart of the same
// contract in exactly the lines of the settings changed here (so each change
// is stored, and nothing else moved), that each such line reads as written
// below, that the header and contract lines have the form of their chart type,
// and that every line ends in CR LF. Then the golden text is read into a new
// chart (all settings equal to the chart it came from) and written again
// byte-identical.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/ContractKey.h"
#include "platform/Registry.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "testsupport/ScopedGlobal.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestData.h"

namespace orva::document {
namespace {

using orva::marketdata::ContractKey;
using orva::sampledata::test::SharedSampleDatabase;
using orva::chart::OrvaChart;
using orva::platform::LogFont;
using orva::platform::LogPen;

const std::string kGoldenBlockEnd = "</CHART>\r\n";

LogPen Pen(std::uint32_t color, std::uint32_t style, int width) {
    LogPen pen;
    pen.color = color;
    pen.style = style;
    pen.width = {width, width};  // as the pens the program reads
    return pen;
}

/// One setting a user changed: how to change it and the block line that must show it.
struct Change {
    std::string tag;
    std::function<void(OrvaChart&)> apply;
    std::string line;
};

/// The changes every golden chart carries: studies shown and selected, changed
/// periods, pens, colours, fonts, levels, and free text with "&", "<", ">" and
/// characters outside ASCII.
std::vector<Change> CommonChanges() {
    return {
        {"NOTES", [](OrvaChart& c) { c.NOTES = L"Roll before FND & hedge <half> \u2014 Gr\u00f6\u00dfe 5 \u20ac"; },
         "<NOTES>Roll before FND &amp; hedge &lt;half&gt; \xe2\x80\x94 Gr\xc3\xb6\xc3\x9f" "e 5 \xe2\x82\xac</NOTES>"},
        {"COLOR_CHART_BKG", [](OrvaChart& c) { c.settings.COLOR_CHART_BKG = 0x1E1E1E; },
         "<COLOR_CHART_BKG>1E1E1E</COLOR_CHART_BKG>"},
        {"HUD_FONT",
         [](OrvaChart& c) {
             LogFont font;
             font.SetFaceName(L"DejaVu Sans");
             font.height = 120;
             font.weight = 400;
             font.italic = 1;
             c.settings.HUD_FONT = font;
         },
         "<HUD_FONT>DejaVu Sans,120,400,1,0,0,0</HUD_FONT>"},
        {"BOLL_PRD", [](OrvaChart& c) { c.prefsBollinger.BOLL_PRD = 15; }, "<BOLL_PRD>15</BOLL_PRD>"},
        {"BOLL_PERC", [](OrvaChart& c) { c.prefsBollinger.BOLL_PERC = 250.0f; }, "<BOLL_PERC>250.000000</BOLL_PERC>"},
        {"SHOW_BOLL", [](OrvaChart& c) { c.prefsBollinger.SHOW_BOLL = true; }, "<SHOW_BOLL>1</SHOW_BOLL>"},
        {"PEN_MAVG1", [](OrvaChart& c) { c.settings.PEN_MAVG1 = Pen(0x00D7FF, 0, 2); },
         "<PEN_MAVG1>D7FF,0,2</PEN_MAVG1>"},
        {"MAVG_PER1", [](OrvaChart& c) { c.settings.MAVG_PER1 = 7; }, "<MAVG_PER1>7</MAVG_PER1>"},
        {"SHOW_PSAR", [](OrvaChart& c) { c.settings.SHOW_PSAR = 1; }, "<SHOW_PSAR>1</SHOW_PSAR>"},
        {"SHOW_CCI", [](OrvaChart& c) { c.settings.SHOW_CCI = 1; }, "<SHOW_CCI>1</SHOW_CCI>"},
        {"PERIOD_CCI", [](OrvaChart& c) { c.settings.PERIOD_CCI = 30; }, "<PERIOD_CCI>30</PERIOD_CCI>"},
        {"MARKER_CCI", [](OrvaChart& c) { c.settings.MARKER_CCI = L"CCI > 100 & \u00fcber"; },
         "<MARKER_CCI>CCI &gt; 100 &amp; \xc3\xbc" "ber</MARKER_CCI>"},
        {"SHOW_MACD", [](OrvaChart& c) { c.settings.SHOW_MACD = 1; }, "<SHOW_MACD>1</SHOW_MACD>"},
        {"PERIOD_MACD1", [](OrvaChart& c) { c.settings.PERIOD_MACD1 = 8; }, "<PERIOD_MACD1>8</PERIOD_MACD1>"},
        {"SHOW_RSI", [](OrvaChart& c) { c.settings.SHOW_RSI = 1; }, "<SHOW_RSI>1</SHOW_RSI>"},
        {"PEN_RSI", [](OrvaChart& c) { c.settings.PEN_RSI = Pen(0x0080FF, 2, 3); }, "<PEN_RSI>80FF,2,3</PEN_RSI>"},
        {"PERIOD_RSI", [](OrvaChart& c) { c.settings.PERIOD_RSI = 9; }, "<PERIOD_RSI>9</PERIOD_RSI>"},
        {"RSI_DISP_THRESH_2", [](OrvaChart& c) { c.settings.RSI_DISP_THRESH[2] = 1; },
         "<RSI_DISP_THRESH_2>1</RSI_DISP_THRESH_2>"},
        {"RSI_THRESH_2", [](OrvaChart& c) { c.settings.RSI_THRESH[2] = 72.5; },
         "<RSI_THRESH_2>72.500000</RSI_THRESH_2>"},
        // The RSI panel is the one shown.
        {"CURRENT_INDICATOR", [](OrvaChart& c) { c.CURRENT_INDICATOR = 22; },
         "<CURRENT_INDICATOR>22</CURRENT_INDICATOR>"},
    };
}

struct GoldenCase {
    const char* name;
    int type;
    ContractKey key;
    std::string contractLine;  ///< the contract element (and the long-term start) as stored
    std::vector<Change> extra;
};

std::vector<GoldenCase> GoldenCases() {
    return {
        {"contract daily, corn March 2015", 1, ContractKey(1134, "2015H"), "<CONTRACT>1134 2015 H</CONTRACT>\r\n",
         {{"SHOW_SEAS", [](OrvaChart& c) { c.settings.SHOW_SEAS = 1; }, "<SHOW_SEAS>1</SHOW_SEAS>"}}},
        {"long-term daily, crude oil", 2, ContractKey(500016, "$LD"), "", {}},
        {"long-term weekly, wheat", 3, ContractKey(1135, "$LW"), "", {}},
        {"long-term monthly, euro", 4, ContractKey(1141, "$LM"), "", {}},
        {"spread, two wheat against one corn, July 2015", 5, ContractKey(2, 1135, "2015N", 1, 1134, "2015N"),
         "<CONTRACT>1135 2015 N 2 1134 2015 N 1</CONTRACT>\r\n", {}},
    };
}

std::string GoldenPath(int type) {
    return "document/testdata/chart_block_type" + std::to_string(type) + ".txt";
}

std::vector<std::string> Lines(const std::string& block) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = block.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(block.substr(start, end - start));
    if (start < block.size()) lines.push_back(block.substr(start));
    return lines;
}

/// The element name of a line ("<PEN_RSI>80FF,2,3</PEN_RSI>" gives "PEN_RSI"); the
/// second line, which holds the instance id and the type, gives "CHART_INSTANCE_ID".
std::string TagOf(const std::string& line) {
    if (line.size() < 2 || line[0] != '<') return line;
    return line.substr(1, line.find('>') - 1);
}

/// A chart of the contract with its instance id fixed, so the golden text does
/// not depend on how many charts the test program built before.
std::unique_ptr<OrvaBookChart> NewChart(const ContractKey& key, int instanceId) {
    auto chart = std::make_unique<OrvaChart>();
    if (!chart->LoadContractData(key)) return nullptr;
    chart->CHART_INSTANCE_ID = instanceId;
    return std::make_unique<OrvaBookChart>(std::move(chart));
}

/// The names of the chart settings that differ between two charts.
std::vector<std::string> DifferingSettings(const orva::chart::ChartSettings& a, const orva::chart::ChartSettings& b) {
    std::vector<std::string> names;
#define MEMBER(name, ...) \
    if (!(a.name == b.name)) names.push_back(#name);
#include "chart/ChartSettingMembers.inc"
#undef MEMBER
    if (a.SHOW_FORCE != b.SHOW_FORCE) names.push_back("SHOW_FORCE");
    if (a.CHART_HEIGHT != b.CHART_HEIGHT) names.push_back("CHART_HEIGHT");
    return names;
}

orva::marketdata::VDate GoldenBlockToday() { return orva::marketdata::VDate::FromYmd(2015, 1, 2); }

std::string ReadSource(const std::string& relative) {
    return orva::test::ReadFileBytes(orva::test::SourcePath(relative));
}

class GoldenChartBlocks : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(SharedSampleDatabase(), nullptr); }
    orva::platform::ScopedMemoryRegistry registry_;
    // A new chart's strategy starts today: the stored blocks carry a fixed day.
    orva::test::ScopedGlobal today_{&orva::autopilot::AutopilotEngine::SetDateSource, &GoldenBlockToday};
    OrvaBookChartFactory factory_;
};

TEST_F(GoldenChartBlocks, EveryChartTypeIsStoredByteForByteAndReadBackWhole) {
    const char* writeFolder = std::getenv("ORVA_WRITE_GOLDEN_DIR");
    for (const GoldenCase& c : GoldenCases()) {
        SCOPED_TRACE(c.name);
        const int instanceId = 500 + c.type;
        std::unique_ptr<OrvaBookChart> plain = NewChart(c.key, instanceId);
        std::unique_ptr<OrvaBookChart> golden = NewChart(c.key, instanceId);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(golden, nullptr);
        ASSERT_EQ(golden->GetChartType(), c.type);
        OrvaChart& chart = golden->Chart();
        const int bars = chart.GetBarCount();
        ASSERT_GT(bars, 150);

        // Where the user stands: well inside the bars, not at the last one.
        std::vector<Change> changes = CommonChanges();
        changes.insert(changes.end(), c.extra.begin(), c.extra.end());
        const int current = bars * 2 / 3;
        const int drawStart = current - 120;
        const float drawHigh = std::ceil(chart.GetHigh(current) * 100.0f) / 100.0f;
        char highText[64];
        std::snprintf(highText, sizeof highText, "%.6f", static_cast<double>(drawHigh));
        changes.push_back({"CURRENT_DATE", [&](OrvaChart& o) { o.CURRENT_DATE = current; },
                           "<CURRENT_DATE>" + std::to_string(current) + "</CURRENT_DATE>"});
        changes.push_back({"DRAW_START", [&](OrvaChart& o) { o.DRAW_START = drawStart; },
                           "<DRAW_START>" + std::to_string(drawStart) + "</DRAW_START>"});
        changes.push_back({"DRAW_HIGH", [&](OrvaChart& o) { o.DRAW_HIGH = drawHigh; },
                           std::string("<DRAW_HIGH>") + highText + "</DRAW_HIGH>"});
        changes.push_back({"AP_SYSTEM", [](OrvaChart& o) { o.autopilot.strategy.System = 7; },
                           "<AP_SYSTEM>7</AP_SYSTEM>"});
        changes.push_back({"AP_STOPAMT", [](OrvaChart& o) { o.autopilot.strategy.StopAmount = 2.25; },
                           "<AP_STOPAMT>2.250000</AP_STOPAMT>"});
        for (const Change& change : changes) change.apply(chart);
        chart.ApplyChartTypeLimits();
        ASSERT_EQ(chart.CURRENT_INDICATOR, 22) << "the selected study stays shown on every chart type";

        std::string block;
        {
            orva::test::CommaLocaleGuard comma;  // numbers are written the same under any locale
            block = golden->WriteBlock(kBookVersion);
        }
        if (writeFolder != nullptr) {
            std::ofstream(std::string(writeFolder) + "/chart_block_type" + std::to_string(c.type) + ".txt",
                          std::ios::binary)
                << block;
        }
        const std::string stored = ReadSource(GoldenPath(c.type));
        ASSERT_FALSE(stored.empty()) << GoldenPath(c.type) << " is missing";
        EXPECT_EQ(block, stored);

        // The stored text itself: its form, and exactly the changed lines differ
        // from the block of the untouched chart.
        ASSERT_EQ(stored.rfind("<CHART>\r\n<CHART_INSTANCE_ID>" + std::to_string(instanceId) +
                                   "</CHART_INSTANCE_ID><TYPE>" + std::to_string(c.type) + "</TYPE>\r\n",
                               0),
                  0u);
        EXPECT_NE(stored.find("</TOOLS>\r\n<AP>\r\n<AP_QTY>1</AP_QTY>\r\n"), std::string::npos);
        EXPECT_TRUE(stored.ends_with("<AP_PROFIT2B2>5</AP_PROFIT2B2>\r\n</AP>\r\n</CHART>\r\n"));
        EXPECT_NE(stored.find("<AP_STARTDT>1/2/2015</AP_STARTDT>\r\n"), std::string::npos);
        for (std::size_t i = 0; i < stored.size(); ++i) {
            if (stored[i] == '\n') { ASSERT_TRUE(i > 0 && stored[i - 1] == '\r') << "bare line feed at " << i; }
            if (stored[i] == '\r') { ASSERT_TRUE(i + 1 < stored.size() && stored[i + 1] == '\n') << "at " << i; }
        }
        if (!c.contractLine.empty()) {
            EXPECT_NE(stored.find(c.contractLine), std::string::npos) << c.contractLine;
        }
        if (c.type >= 2 && c.type <= 4) {
            const std::size_t contract = stored.find("<CONTRACT>" + std::to_string(c.key.GetSymbolId()) + " ");
            ASSERT_NE(contract, std::string::npos);
            EXPECT_EQ(stored.find("</CONTRACT>\r\n<LT_START>", contract), stored.find("</CONTRACT>", contract));
        }

        const std::vector<std::string> storedLines = Lines(stored);
        const std::vector<std::string> plainLines = Lines(plain->WriteBlock(kBookVersion));
        ASSERT_EQ(storedLines.size(), plainLines.size()) << "every element is written whatever its value";
        std::set<std::string> differing;
        for (std::size_t i = 0; i < storedLines.size(); ++i) {
            ASSERT_EQ(TagOf(storedLines[i]), TagOf(plainLines[i])) << "line " << i;
            if (storedLines[i] != plainLines[i]) differing.insert(TagOf(storedLines[i]));
        }
        std::set<std::string> changed;
        for (const Change& change : changes) {
            changed.insert(change.tag);
            EXPECT_NE(stored.find("\r\n" + change.line + "\r\n"), std::string::npos) << change.line;
        }
        EXPECT_EQ(differing, changed);

        // Read into a new chart: every setting equal; written again: the same bytes.
        std::unique_ptr<BookChart> read = factory_.FromBlock(stored.substr(0, stored.size() - kGoldenBlockEnd.size()),
                                                             kBookVersion);
        ASSERT_TRUE(read->IsValid());
        const OrvaChart& back = *ChartObjectOf(read.get());
        EXPECT_EQ(back.GetContractKey(), c.key);
        EXPECT_EQ(back.TYPE, chart.TYPE);
        EXPECT_EQ(DifferingSettings(back.settings, chart.settings), std::vector<std::string>{});
        EXPECT_GE(DifferingSettings(plain->Chart().settings, chart.settings).size(), 15u) << "the comparison sees changes";
        for (int slot = 1; slot <= 9; ++slot) {
            OrvaChart& mutableBack = const_cast<OrvaChart&>(back);
            if (chart.Record(slot) == nullptr) continue;
            EXPECT_EQ(mutableBack.Record(slot)->WriteTags(), chart.Record(slot)->WriteTags()) << "record " << slot;
        }
        EXPECT_EQ(back.NOTES, chart.NOTES);
        EXPECT_EQ(back.CURRENT_DATE, current);
        EXPECT_EQ(back.DRAW_START, drawStart);
        EXPECT_EQ(back.DRAW_HIGH, drawHigh);
        EXPECT_EQ(back.CURRENT_INDICATOR, 22);
        EXPECT_EQ(back.longTermFrom, chart.longTermFrom);
        EXPECT_EQ(back.longTermLength, chart.longTermLength);
        EXPECT_EQ(back.longTermSkip, chart.longTermSkip);
        EXPECT_EQ(back.firstLegCount, chart.firstLegCount);
        EXPECT_EQ(back.secondLegCount, chart.secondLegCount);
        EXPECT_EQ(back.GetBarCount(), bars);
        EXPECT_EQ(back.autopilot.strategy, chart.autopilot.strategy);
        EXPECT_EQ(back.autopilot.StartDate, GoldenBlockToday());
        EXPECT_EQ(read->WriteBlock(kBookVersion), stored);
    }
}

}  // namespace
}  // namespace orva::document
