/*
 * Checks the writing and reading of chart blocks with plain settings, nine fake records and a fake
 * peer in place of a real chart. A typical test fills the settings, writes a block, cuts off its
 * closing tag, perhaps edits the text or picks an older version, and reads it into fresh objects
 * for comparison. The row table drives both the filling and the comparing, so the loops cover a
 * new row by themselves, while the pinned counts and neighbours have to be adapted by hand. The
 * peer supplies what the writer asks for and records what the reader passes on.
 */
#include "document/ChartBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <functional>
#include <stdexcept>

#include "document/ChartBlockTesting.h"
#include "marketdata/TagDate.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "testsupport/TestData.h"

namespace orva::document {
namespace {

using test::BlockTestSettings;
using test::FakeRecord;
using Row = ChartBlockElement<BlockTestSettings>;
using orva::platform::LogPen;

// One test compares rows of two nested loops by address, which works because each call yields the
// same vector.
const std::vector<Row>& Rows() { return ChartBlockElements<BlockTestSettings>(); }

/// A chart stand-in: a contract with a fixed bar count, recorded tools and Autopilot text.
class FakePeer final : public ChartBlockPeer {
public:
    // Ignores the type and hands over the whole contract, so the choice of fields in a CONTRACT
    // line is the writer's. Without a contract, `c` stays untouched.
    bool DescribeContract(int type, ChartBlockContract& c) const override {
        if (!hasContract) return false;
        c = contract;
        (void)type;
        return true;
    }
    std::string CommentText() const override { return comment; }
    std::vector<std::string> ToolTexts() const override { return tools; }
    std::string AutopilotText(int, const std::string&) override { return autopilot; }
    void ContinueInstanceIds(int id) override { continuedFrom = id; }
    // Records its arguments before it throws or fails, so a test can see what the reader parsed
    // even for a chart that is then refused.
    bool LoadContract(int type, const ChartBlockContract& c) override {
        loadedType = type;
        loaded = c;
        if (throwOnLoad) throw std::runtime_error("Symbol for id not found");
        return loadSucceeds;
    }
    int BarCount() const override { return bars; }
    // The value that HeaderRulesAndClamps expects for drawHigh when the block has no DRAW_HIGH.
    float FirstBarHigh() const override { return 123.5f; }
    void ApplyChartTypeLimits() override { ++limitsApplied; }
    // The text "bad" plays the tool that cannot be read. Kind and text are recorded in both cases,
    // in the order of the calls.
    std::string ReadTool(int kind, const std::string& text, int version) override {
        readTools.emplace_back(kind, text);
        toolVersion = version;
        return text == "bad" ? "<ERROR>" : "tool ok";
    }
    void CountUnreadableTool() override {}
    std::string ReadAutopilot(const std::string& text, int) override {
        apRead = text;
        return "ap ok";
    }

    bool hasContract = true;
    ChartBlockContract contract;
    std::string comment = "CL";
    std::vector<std::string> tools;
    std::string autopilot = "<AP_X>1</AP_X>\r\n";
    int continuedFrom = -1;
    bool loadSucceeds = true;
    bool throwOnLoad = false;
    int loadedType = 0;
    ChartBlockContract loaded;
    // Bar indices run from 0 to 299, which is where the clamped dates of the header tests come
    // from.
    int bars = 300;
    int limitsApplied = 0;
    std::vector<std::pair<int, std::string>> readTools;
    int toolVersion = -1;
    // Tells "never called" apart from a call with an empty text.
    std::string apRead = "<none>";
};

/// The nine records, each holding one element of its own.
struct Records {
    // Each record has its own allocation, so the raw pointers in the view stay valid while the
    // vector grows.
    std::vector<std::unique_ptr<FakeRecord>> owned;
    ChartBlockRecords view;
    Records() {
        // The first entry is a filler that makes the index equal to the slot number, which starts
        // at 1.
        const char* tags[] = {"", "BOLL_X", "MAC_X", "PIVOT_TYPE", "DMI_X", "MOM_X", "FSTO_X", "SSTO_X", "VOI_X", "VBP_X"};
        for (int slot = 1; slot <= 9; ++slot) {
            owned.push_back(std::make_unique<FakeRecord>(tags[slot], 0));
            view.slots[slot] = owned.back().get();
        }
    }
    FakeRecord& At(int slot) { return *owned[slot - 1]; }
};

/// The element's own text, the block's notion of its value.
std::string ElementText(const Row& row, BlockTestSettings& s) {
    // Comparing the written text lets one expectation serve all forms. Differences that writing
    // drops, such as 1 against 2 in an IntFlag, stay invisible to it.
    std::string out;
    AppendElement(out, row.tag, row.form, row.member(s));
    return out;
}

/// Gives every element a value that differs from the default and from every other element's.
void Perturb(BlockTestSettings& s) {
    // k also counts the rows that are skipped, so a value points to the row's place in the table:
    // row 10 would get 1010 as an Int and 10.25 as a Double.
    int k = 0;
    for (const Row& row : Rows()) {
        ++k;
        if (row.kind != BlockRowKind::Element || row.member == nullptr) continue;
        void* m = row.member(s);
        switch (row.form) {
            case BlockForm::Flag:
            case BlockForm::Byte: *static_cast<std::uint8_t*>(m) = 1; break;
            case BlockForm::Int: *static_cast<std::int32_t*>(m) = 1000 + k; break;
            case BlockForm::IntFlag: *static_cast<std::int32_t*>(m) = 1; break;
            case BlockForm::Colour: *static_cast<std::uint32_t*>(m) = 0x10000u + static_cast<unsigned>(k); break;
            // Halves and quarters are exact in binary and fit the six decimals of the text, so a
            // round trip loses nothing.
            case BlockForm::Float: *static_cast<float*>(m) = 0.5f + static_cast<float>(k); break;
            case BlockForm::Double: *static_cast<double*>(m) = 0.25 + k; break;
            case BlockForm::Pen: {
                // Both parts of the width are equal because the pen's text has a single width
                // field. The colour is never 0: row 10 gives style 0, width 4 and colour 31.
                LogPen pen;
                pen.style = static_cast<std::uint32_t>(k % 5);
                pen.width = {k % 7 + 1, k % 7 + 1};
                pen.color = static_cast<std::uint32_t>(k * 3 + 1);
                *static_cast<LogPen*>(m) = pen;
                break;
            }
            case BlockForm::Font: {
                auto font = orva::settings::ParseLogFont("Arial,-120,700,1,0,1,0");
                // Heights run from -8 to -57, so no row ends up with a height of 0.
                font.height = -(k % 50 + 8);
                *static_cast<orva::platform::LogFont*>(m) = font;
                break;
            }
            // Each text row carries a letter outside ASCII, the characters that need escaping and
            // a closing chart tag, so the loops also test encoding and escaping.
            case BlockForm::Text:
                *static_cast<std::wstring*>(m) = L"marker \u00fc <&> </CHART> " + std::to_wstring(k);
                break;
            case BlockForm::Grid: {
                auto& g = *static_cast<std::array<std::int32_t, 8>*>(m);
                for (int i = 0; i < 8; ++i) g[i] = k + i;
                break;
            }
            case BlockForm::None: break;
        }
    }
}

// The notes hold a line break and tags that would end or forge elements if they were not escaped.
// The numbers lie within the limits for 300 bars and for the indicator, so reading returns them
// unchanged, and 101.25 is exact as a float.
ChartBlockHead TestHead() {
    ChartBlockHead head;
    head.instanceId = 7;
    head.type = 1;
    head.notes = L"first line\r\nsecond \u00e9 </NOTES></CHART><ACCOUNT> & <TYPE>9</TYPE>";
    head.currentDate = 250;
    head.drawStart = 200;
    head.drawHigh = 101.25f;
    head.currentIndicator = 11;
    return head;
}

// Sets the three fields that a type 1 contract line shows, "12 2014 Z". Tests of other types fill
// in the rest themselves.
FakePeer DailyPeer() {
    FakePeer peer;
    peer.contract.symbolId = 12;
    peer.contract.year = 2014;
    peer.contract.letter = 'Z';
    return peer;
}

// Changes the caller's settings and records in place, so they can serve afterwards as the expected
// values. The records get 501 to 509, which makes a mix-up of two slots visible.
std::string WritePerturbed(BlockTestSettings& s, Records& records, FakePeer& peer, const ChartBlockHead& head) {
    Perturb(s);
    for (int slot = 1; slot <= 9; ++slot) records.At(slot).value = 500 + slot;
    return WriteChartBlock(head, s, records.view, peer);
}

/// The text the container hands the reader: up to, not including, "</CHART>".
std::string Inner(const std::string& block) { return block.substr(0, block.rfind("</CHART>")); }

// Counts element rows from the first tag to the last, both included, and leaves out the other
// kinds of row. An unknown first tag gives 0, as does a last tag that stands before the first; an
// unknown last tag counts to the end of the table.
int CountLines(const std::string& from, const std::string& to) {
    bool in = false;
    int n = 0;
    for (const Row& row : Rows()) {
        if (row.kind != BlockRowKind::Element) continue;
        if (row.tag == from) in = true;
        if (in) ++n;
        if (row.tag == to) break;
    }
    return n;
}

// The counts catch a row that is dropped or added within a stretch, and the set catches a tag that
// stands in the table twice.
TEST(ChartBlockTable, StretchLineCountsAndSpellings) {
    EXPECT_EQ(CountLines("SHOW_GRADIENT_OSV", "ZZ_SHOW_PERC"), 142);
    EXPECT_EQ(CountLines("SHOW_SWTC", "PVO_PV_THRESH_3"), 170);
    EXPECT_EQ(CountLines("SHOW_OBV", "BW_PV_THRESH_3"), 194);
    EXPECT_EQ(CountLines("SHOW_ALLIGATOR", "PAT_PEN_MA2"), 113);

    std::set<std::string> tags;
    for (const Row& row : Rows()) {
        if (row.kind == BlockRowKind::Element) {
            EXPECT_TRUE(tags.insert(row.tag).second) << "twice: " << row.tag;
        }
    }
    // These spellings are what stored blocks contain. Correcting one in the table would make the
    // reader miss the element in existing blocks.
    for (const char* misspelt : {"CMF_SYLE", "RBNO_LEGNTH", "RBNO_INCRAMENT", "RBNI_LEGNTH", "SHOW_CUSOR_PRICE",
                                 "PAT_USE_HIGLIGHT", "GTR_LIP_OFFSET", "KOLM"})
        EXPECT_EQ(tags.count(misspelt), 1u) << misspelt;
    EXPECT_EQ(Rows().front().tag, "AUTOSCALE");
    EXPECT_EQ(Rows().back().tag, "PAT_PEN_MA2");
}

// The order of the table is the order of the lines in the block, and the reader moves forward
// through it, so an element at the wrong place is lost. Paired families alternate level by level:
// all parts of STRK level 0, then those of OSV level 0, then STRK level 1.
TEST(ChartBlockTable, InterleavedFamiliesStandInPassOrder) {
    std::vector<std::string> order;
    for (const Row& row : Rows())
        if (row.kind == BlockRowKind::Element) order.push_back(row.tag);
    // An unknown tag gives the size of the list. If both tags of a pair are unknown, size + 1 is
    // compared with size, so the expectation still fails.
    auto at = [&](const std::string& tag) { return std::find(order.begin(), order.end(), tag) - order.begin(); };
    EXPECT_EQ(at("STRK_PV_THRESH_0") + 1, at("OSV_DISP_THRESH_0"));
    EXPECT_EQ(at("OSV_PV_THRESH_0") + 1, at("STRK_DISP_THRESH_1"));
    EXPECT_EQ(at("SEAS_THRESH_0") + 1, at("MPROB_DISP_THRESH_0"));
    EXPECT_EQ(at("QZ9_SHOW_0") + 1, at("QZ9_PEN_0"));
    EXPECT_EQ(at("QZ9_PEN_0") + 1, at("QZ9_SHOW_1"));
    EXPECT_EQ(at("IKH_SHOW_EACH_6") + 1, at("IKH_PERIOD_1"));
    EXPECT_EQ(at("HVOL_THRESH_3") + 1, at("SHOW_GRADIENT_MACD"));
    EXPECT_EQ(at("CCI_PV_THRESH_3") + 1, at("PEN_HVOL"));  // the DMI record stands between them
}

TEST(ChartBlock, EveryElementRoundTripsAndRewritesByteIdentical) {
    BlockTestSettings written;
    Records records;
    FakePeer peer = DailyPeer();
    const ChartBlockHead head = TestHead();
    const std::string block = WritePerturbed(written, records, peer, head);

    BlockTestSettings read;
    const BlockTestSettings defaults;
    Records readRecords;
    ChartBlockHead readHead;
    // The result is the answer of the last part that was read, here the Autopilot text.
    EXPECT_EQ(ReadChartBlock(readHead, read, readRecords.view, peer, Inner(block), kChartBlockVersion), "ap ok");

    // ElementText takes a non-const reference, so the constant defaults have to be copied first.
    BlockTestSettings def = defaults;
    for (const Row& row : Rows()) {
        if (row.kind != BlockRowKind::Element || row.member == nullptr) continue;
        EXPECT_EQ(ElementText(row, read), ElementText(row, written)) << row.tag;
        // Guards the test itself: had Perturb left a member at its default, a reader that skipped
        // the row would pass the comparison above.
        EXPECT_NE(ElementText(row, read), ElementText(row, def)) << "not changed: " << row.tag;
    }
    for (int slot = 1; slot <= 9; ++slot) EXPECT_EQ(readRecords.At(slot).value, 500 + slot) << slot;
    EXPECT_EQ(readHead.notes, head.notes);
    EXPECT_EQ(readHead.currentDate, 250);
    EXPECT_EQ(readHead.drawStart, 200);
    EXPECT_EQ(readHead.drawHigh, 101.25f);
    EXPECT_EQ(readHead.currentIndicator, 11);
    EXPECT_TRUE(readHead.keepDrawStart);
    EXPECT_EQ(peer.continuedFrom, 7);

    // The whole text is compared, including the id line, so the id is set by hand instead of
    // relying on the reader.
    readHead.instanceId = head.instanceId;
    EXPECT_EQ(WriteChartBlock(readHead, read, readRecords.view, peer), block);
}

// Pins the literal text, which a round trip cannot do: if the writer and the reader changed in the
// same way, the round trip would still pass.
TEST(ChartBlock, GoldenLinesOfVersion22) {
    BlockTestSettings s;
    Records records;
    FakePeer peer = DailyPeer();
    // The middle tool could not produce its text. The expected end of the block shows that it is
    // left out and that its neighbours stay.
    peer.tools = {"<TOOL_LINE2>a</TOOL_LINE2>\r\n", "<ERROR>", "<TOOL_TEXT>b</TOOL_TEXT>\r\n"};
    s.ATRO_FACTOR = 2.5;
    s.ATRO_COLOR_ARROW = 0x00FFFF;  // yellow: red 255, green 255
    s.GRID_BOLD_VALUES = {1, 2, 3, 4, 5, 6, 7, 8};
    s.PEN_PSAR.color = 0xFF;
    s.PEN_PSAR.width = {2, 2};
    s.ZZ_CHANGE = 0.1f;
    s.WAD_THRESH[2] = -12.5;
    // The 2 here is written as 1 under both INVERT_WPR and CALC_WPR, while the 2 in
    // MACD_FILTER_AB_ZERO below is a plain number and stays 2.
    s.CALC_WPR = 2;
    s.MACD_FILTER_AB_ZERO = 2;
    ChartBlockHead head = TestHead();
    head.notes.clear();
    const std::string block = WriteChartBlock(head, s, records.view, peer);

    // The id and the type share one line, and each grid list keeps a blank before its closing tag.
    // Both are part of the expected bytes.
    const std::string start =
        "<CHART>\r\n<CHART_INSTANCE_ID>7</CHART_INSTANCE_ID><TYPE>1</TYPE>\r\n<CONTRACT>12 2014 Z</CONTRACT>\r\n"
        "<COMMENT>CL</COMMENT>\r\n<NOTES></NOTES>\r\n<CURRENT_DATE>250</CURRENT_DATE>\r\n"
        "<DRAW_START>200</DRAW_START>\r\n<DRAW_HIGH>101.250000</DRAW_HIGH>\r\n"
        "<CURRENT_INDICATOR>11</CURRENT_INDICATOR>\r\n<AUTOSCALE>0</AUTOSCALE>\r\n"
        "<GRID_BOLD_VALUES>1 2 3 4 5 6 7 8 </GRID_BOLD_VALUES>\r\n<GRID_VALUES>0 0 0 0 0 0 0 0 </GRID_VALUES>\r\n";
    EXPECT_EQ(block.substr(0, start.size()), start);
    const std::string end =
        "<PAT_PEN_MA2>0,0,0</PAT_PEN_MA2>\r\n<TOOLS>\r\n<TOOL_LINE2>a</TOOL_LINE2>\r\n<TOOL_TEXT>b</TOOL_TEXT>\r\n"
        "</TOOLS>\r\n<AP>\r\n<AP_X>1</AP_X>\r\n</AP>\r\n</CHART>\r\n";
    // Must stop the test on failure: with a shorter block the unsigned subtraction below would
    // wrap around and substr would throw.
    ASSERT_GE(block.size(), end.size());
    EXPECT_EQ(block.substr(block.size() - end.size()), end);
    for (const char* line :
         {"<ATRO_FACTOR>2.500000</ATRO_FACTOR>\r\n", "<ATRO_COLOR_ARROW>FFFF</ATRO_COLOR_ARROW>\r\n",
          "<PEN_PSAR>FF,0,2</PEN_PSAR>\r\n", "<ZZ_CHANGE>0.100000</ZZ_CHANGE>\r\n",
          "<WAD_THRESH_2>-12.500000</WAD_THRESH_2>\r\n", "<INVERT_WPR>1</INVERT_WPR>\r\n", "<CALC_WPR>1</CALC_WPR>\r\n",
          "<MACD_FILTER_AB_ZERO>2</MACD_FILTER_AB_ZERO>\r\n", "<SHOW_WADMA>0</SHOW_WADMA>\r\n",
          "<KOLM>0</KOLM>\r\n", "<COLOR_RULER_BKG>0</COLOR_RULER_BKG>\r\n", "<PIVOT_TYPE>0</PIVOT_TYPE>\r\n"})
        EXPECT_NE(block.find(line), std::string::npos) << line;
    // The member HRBG is written under KOLM, so its own name must not appear in a block; the
    // reader accepts both.
    EXPECT_EQ(block.find("<HRBG>"), std::string::npos);
}

TEST(ChartBlock, CommaLocaleWritesPoints) {
    BlockTestSettings s;
    s.ATRO_FACTOR = 2.5;
    Records records;
    FakePeer peer = DailyPeer();
    // Has to be alive during the write. A formatter that follows the locale would print "2,500000"
    // here.
    orva::test::CommaLocaleGuard guard;
    const std::string block = WriteChartBlock(TestHead(), s, records.view, peer);
    EXPECT_NE(block.find("<ATRO_FACTOR>2.500000</ATRO_FACTOR>"), std::string::npos);
}

TEST(ChartBlock, ContractLinesOfEveryType) {
    struct Case {
        int type;
        std::string line;
    };
    // The type picks the fields: type 1 shows symbol, year and letter, types 2 to 4 add three
    // long-term numbers and an LT_START line, and type 5 adds the count of the first leg and the
    // second leg. Ending each expected text with the COMMENT tag shows that nothing else stands in
    // between.
    const Case cases[] = {
        {1, "<CONTRACT>12 2014 Z</CONTRACT>\r\n<COMMENT>"},
        {2, "<CONTRACT>12 2014 Z 1 5 3</CONTRACT>\r\n<LT_START>3/7/2012</LT_START>\r\n<COMMENT>"},
        {3, "<CONTRACT>12 2014 Z 1 5 3</CONTRACT>\r\n<LT_START>3/7/2012</LT_START>\r\n<COMMENT>"},
        {4, "<CONTRACT>12 2014 Z 1 5 3</CONTRACT>\r\n<LT_START>3/7/2012</LT_START>\r\n<COMMENT>"},
        {5, "<CONTRACT>12 2014 Z 2 14 2015 H 3</CONTRACT>\r\n<COMMENT>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        BlockTestSettings s;
        Records records;
        FakePeer peer = DailyPeer();
        // All fields are set for each type, so a field that does not belong to the type would show
        // up in the line.
        peer.contract.longTermFrom = 1;
        peer.contract.longTermLength = 5;
        peer.contract.longTermSkip = 3;
        peer.contract.longTermStart = orva::settings::ParseTagDate("3/7/2012");
        peer.contract.firstLegCount = 2;
        peer.contract.secondSymbolId = 14;
        peer.contract.secondYear = 2015;
        peer.contract.secondLetter = 'H';
        peer.contract.secondLegCount = 3;
        ChartBlockHead head = TestHead();
        head.type = c.type;
        const std::string block = WriteChartBlock(head, s, records.view, peer);
        EXPECT_NE(block.find(c.line), std::string::npos) << block.substr(0, 200);

        ChartBlockHead readHead;
        BlockTestSettings read;
        EXPECT_NE(ReadChartBlock(readHead, read, records.view, peer, Inner(block), 22), "<ERROR>");
        EXPECT_EQ(peer.loadedType, c.type);
        EXPECT_EQ(peer.loaded.letter, 'Z');
        EXPECT_EQ(peer.loaded.symbolId, 12);
        if (c.type >= 2 && c.type <= 4) {
            EXPECT_EQ(peer.loaded.longTermSkip, 3);
            EXPECT_EQ(orva::settings::FormatTagDate(peer.loaded.longTermStart), "3/7/2012");
        }
        if (c.type == 5) {
            EXPECT_EQ(peer.loaded.secondLetter, 'H');
            EXPECT_EQ(peer.loaded.secondLegCount, 3);
        }
    }
}

TEST(ChartBlock, UnwritableChartsYieldError) {
    BlockTestSettings s;
    Records records;
    // The values next to the valid range of 1 to 5, and a negative one.
    for (int type : {0, 6, -1}) {
        FakePeer peer = DailyPeer();
        ChartBlockHead head = TestHead();
        head.type = type;
        EXPECT_EQ(WriteChartBlock(head, s, records.view, peer), "<ERROR>") << type;
    }
    FakePeer noContract = DailyPeer();
    noContract.hasContract = false;
    EXPECT_EQ(WriteChartBlock(TestHead(), s, records.view, noContract), "<ERROR>");
}

TEST(ChartBlock, FailingHeadersMarkTheChartInvalid) {
    struct Case {
        const char* name;
        std::string text;
        bool throws = false;
        bool loads = true;
        const char* logged = nullptr;  ///< the error.log line that names the chart left out
    };
    // The first five cases fail while the header is parsed and log nothing. The last two parse but
    // fail to load, once by an exception and once by a false result, and each logs one line that
    // names the chart.
    const Case cases[] = {
        {"missing TYPE", "<CHART>\r\n<CONTRACT>12 2014 Z</CONTRACT>\r\n"},
        {"missing CONTRACT", "<CHART>\r\n<TYPE>1</TYPE>\r\n<SHOW_ALL>1</SHOW_ALL>"},
        {"TYPE 7", "<CHART>\r\n<TYPE>7</TYPE>\r\n<CONTRACT>12 2014 Z</CONTRACT>\r\n"},
        {"long term without LT_START", "<CHART>\r\n<TYPE>2</TYPE>\r\n<CONTRACT>12 2014 Z 1 5 3</CONTRACT>\r\n"},
        {"short contract", "<CHART>\r\n<TYPE>5</TYPE>\r\n<CONTRACT>12 2014 Z 2 14</CONTRACT>\r\n"},
        {"unknown symbol", "<CHART>\r\n<TYPE>1</TYPE>\r\n<CONTRACT>99 2014 Z</CONTRACT>\r\n", true, true,
         "Book file: a chart of symbol 99 (2014 Z) was left out: Symbol for id not found\n"},
        {"load fails", "<CHART>\r\n<TYPE>5</TYPE>\r\n<CONTRACT>12 2014 Z 0 14 2015 H 1</CONTRACT>\r\n", false, false,
         "Book file: a chart of symbol 12 (2014 Z) was left out: its data could not be loaded\n"},
    };
    for (const Case& c : cases) {
        FakePeer peer = DailyPeer();
        peer.throwOnLoad = c.throws;
        peer.loadSucceeds = c.loads;
        ChartBlockHead head;
        BlockTestSettings s;
        Records records;
        // Created anew for each case, so a line logged by one case cannot satisfy the next.
        orva::platform::ScopedLogCapture log;
        EXPECT_EQ(ReadChartBlock(head, s, records.view, peer, c.text, 22), "<ERROR>") << c.name;
        EXPECT_EQ(log.Text(), c.logged ? c.logged : "") << c.name;
        EXPECT_FALSE(head.isValid) << c.name;
        // Shows that reading stops at the header: the "missing CONTRACT" text sets SHOW_ALL to 1,
        // and it must not arrive.
        EXPECT_EQ(s.SHOW_ALL, 0) << c.name;
        EXPECT_EQ(peer.limitsApplied, 0) << c.name;
    }
}

TEST(ChartBlock, HeaderRulesAndClamps) {
    struct Case {
        const char* name;
        std::string body;
        int currentDate, drawStart, indicator;
        float drawHigh;
    };
    // With 300 bars the last index is 299, so 500 and 900 become 299 and negative dates become 0.
    // An indicator outside 0 to 40 becomes 29. A missing DRAW_HIGH takes the first bar's high, but
    // an unreadable one gives 0. A date too large for an integer counts as malformed and gives 0,
    // not 299.
    const Case cases[] = {
        {"all missing", "", 299, 0, 29, 123.5f},
        {"above the bars", "<CURRENT_DATE>500</CURRENT_DATE><DRAW_START>900</DRAW_START>", 299, 299, 29, 123.5f},
        {"negative", "<CURRENT_DATE>-4</CURRENT_DATE><DRAW_START>-1</DRAW_START><CURRENT_INDICATOR>-1</CURRENT_INDICATOR>",
         0, 0, 29, 123.5f},
        {"no digits", "<DRAW_START>x</DRAW_START><DRAW_HIGH>zz</DRAW_HIGH><CURRENT_INDICATOR>41</CURRENT_INDICATOR>", 299,
         0, 29, 0.0f},
        {"edges kept", "<CURRENT_DATE>0</CURRENT_DATE><CURRENT_INDICATOR>40</CURRENT_INDICATOR>", 0, 0, 40, 123.5f},
        {"huge", "<CURRENT_DATE>99999999999999</CURRENT_DATE><DRAW_HIGH>1e300</DRAW_HIGH>", 0, 0, 29, 0.0f},
    };
    for (const Case& c : cases) {
        FakePeer peer = DailyPeer();
        ChartBlockHead head;
        head.instanceId = 3;
        BlockTestSettings s;
        Records records;
        const std::string text = "<CHART>\r\n<TYPE>1</TYPE>\r\n<CONTRACT>12 2014 Z</CONTRACT>\r\n" + c.body;
        // Neither tools nor an Autopilot part follow, so the result is empty; that is a success
        // and not an error.
        EXPECT_EQ(ReadChartBlock(head, s, records.view, peer, text, 22), "") << c.name;
        EXPECT_TRUE(head.isValid);
        EXPECT_EQ(head.instanceId, 3) << c.name;  // no CHART_INSTANCE_ID: the constructed id stays
        EXPECT_EQ(peer.continuedFrom, -1);
        EXPECT_EQ(head.currentDate, c.currentDate) << c.name;
        EXPECT_EQ(head.drawStart, c.drawStart) << c.name;
        EXPECT_EQ(head.currentIndicator, c.indicator) << c.name;
        EXPECT_EQ(head.drawHigh, c.drawHigh) << c.name;
        EXPECT_EQ(head.notes, L"") << c.name;
        EXPECT_EQ(peer.limitsApplied, 1);
    }
}

TEST(ChartBlock, LongTermLetterMayBeBlank) {
    FakePeer peer = DailyPeer();
    ChartBlockHead head;
    BlockTestSettings s;
    Records records;
    // Of the three blanks after the year, the middle one is the letter and the others are
    // separators. Splitting the line at runs of blanks would take 0 for the letter and shift the
    // numbers.
    const std::string text =
        "<CHART>\r\n<TYPE>2</TYPE>\r\n<CONTRACT>12 2014   0 5 3</CONTRACT>\r\n<LT_START>1/2/2010</LT_START>\r\n";
    ASSERT_NE(ReadChartBlock(head, s, records.view, peer, text, 22), "<ERROR>");
    EXPECT_EQ(peer.loaded.letter, ' ');
    EXPECT_EQ(peer.loaded.longTermFrom, 0);
    EXPECT_EQ(peer.loaded.longTermLength, 5);
}

/// Reads the perturbed block at `version` into defaults.
struct VersionRead {
    BlockTestSettings written, read, defaults;
    Records writtenRecords, readRecords;
    std::string block;
    explicit VersionRead(int version) {
        FakePeer peer = DailyPeer();
        // The block is written in the current form whatever the version, so it holds all the
        // elements. A row that keeps its default after the read was therefore held back by the
        // version and not by a missing line.
        block = WritePerturbed(written, writtenRecords, peer, TestHead());
        ChartBlockHead head;
        ReadChartBlock(head, read, readRecords.view, peer, Inner(block), version);
    }
};

TEST(ChartBlock, VersionGatesKeepPriorValues) {
    // Covers both sides of the limits that are checked by number below: 8 and 9, 10 and 11, 17 and
    // 19.
    for (int version : {0, 1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20, 22}) {
        SCOPED_TRACE(version);
        VersionRead r(version);
        for (const Row& row : Rows()) {
            if (row.kind != BlockRowKind::Element || row.member == nullptr) continue;
            const std::string got = ElementText(row, r.read);
            // Below version 9 this element ends at a value that is neither the written one nor the
            // default, so the general rule does not fit it. When it stands alone in a block of
            // version 8, it ends at 0, as ReadingRulesOfSingleElements shows.
            if (row.tag == "SHOW_SWTC_BLUE" && version < 9) {
                EXPECT_EQ(r.read.SHOW_SWTC_BLUE, 2);
            } else if (row.ReadAt(version)) {
                EXPECT_EQ(got, ElementText(row, r.written)) << row.tag;
            } else {
                EXPECT_EQ(got, ElementText(row, r.defaults)) << row.tag << " read below version " << row.minVersion;
            }
        }
        // Counts calls, so a record that is read twice fails just like one that is not read. Slots
        // 6 and 7 are read from version 11 on, slot 9 from version 19 on, and slot 8 at all the
        // versions tried here.
        EXPECT_EQ(r.readRecords.At(6).reads, version >= 11 ? 1 : 0);
        EXPECT_EQ(r.readRecords.At(7).reads, version >= 11 ? 1 : 0);
        EXPECT_EQ(r.readRecords.At(9).reads, version >= 19 ? 1 : 0);
        EXPECT_EQ(r.readRecords.At(8).reads, 1);
        EXPECT_EQ(r.readRecords.At(8).lastVersion, version);
    }
}

TEST(ChartBlock, AMissingElementKeepsItsValueAndOnlyIt) {
    BlockTestSettings written;
    Records records;
    FakePeer peer = DailyPeer();
    const std::string block = Inner(WritePerturbed(written, records, peer, TestHead()));
    int k = 0;
    for (const Row& row : Rows()) {
        if (row.kind != BlockRowKind::Element || row.member == nullptr) continue;
        if (++k % 3 != 0 && row.rules == block_rule::kNone) continue;  // a third of the plain rows, every ruled row
        const std::string line = ElementText(row, written);
        std::string text = block;
        const std::size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos) << row.tag;
        // Removes the line with its line end, so the neighbouring lines stay as they were written.
        text.erase(at, line.size());

        BlockTestSettings read;
        const BlockTestSettings defaults;
        Records readRecords;
        ChartBlockHead head;
        ReadChartBlock(head, read, readRecords.view, peer, text, 22);
        BlockTestSettings def = defaults;
        // Starts from the default, and the rules below replace it: a missing kFactory1 row becomes
        // 1, and a missing lower Donchian period takes the written DON_PERIOD.
        std::string expected = ElementText(row, def);
        if (row.Has(block_rule::kFactory1)) expected = OpenTag(row.tag) + "1" + CloseTag(row.tag) + "\r\n";
        if (row.Has(block_rule::kDonLower))
            expected = "<DON_PERIOD_LOWER>" + std::to_string(written.DON_PERIOD) + "</DON_PERIOD_LOWER>\r\n";
        if (row.Has(block_rule::kCrsOrder)) continue;  // the order rule applies to the prior value too
        if (row.tag == "CALC_WPR") expected = ElementText(row, written);  // INVERT_WPR carries the same setting
        EXPECT_EQ(ElementText(row, read), expected) << row.tag;
        // Counts the damage to other rows. A reader that lost its place after failing to find one
        // tag would leave the rows behind it at their defaults.
        int wrong = 0;
        for (const Row& other : Rows())
            if (&other != &row && other.kind == BlockRowKind::Element && other.member != nullptr &&
                !(row.tag == "INVERT_WPR" && other.tag == "CALC_WPR") &&
                ElementText(other, read) != ElementText(other, written))
                ++wrong;
        EXPECT_EQ(wrong, 0) << "others changed when " << row.tag << " is missing";
    }
}

TEST(ChartBlock, MacdGradientReadAtEitherPlace) {
    BlockTestSettings written;
    Records records;
    FakePeer peer = DailyPeer();
    written.SHOW_GRADIENT_MACD = 1;
    written.PSAR_TYPE = 3;
    written.PEN_HVOL.color = 0x1234;
    const std::string block = Inner(WriteChartBlock(TestHead(), written, records.view, peer));
    const std::string line = "<SHOW_GRADIENT_MACD>1</SHOW_GRADIENT_MACD>\r\n";
    const std::size_t late = block.find(line);
    ASSERT_NE(late, std::string::npos);

    std::string early = block;
    // Erasing comes first because `late` is an offset into the unchanged block; inserting further
    // up would shift the line away from it.
    early.erase(late, line.size());
    early.insert(early.find("<PIVOT_TYPE>"), line);  // right after the MAC record, as older writers did

    std::string stray = block;
    stray.erase(late, line.size());
    stray.insert(stray.find("<PERIOD_MACD1>"), line);  // past both windows: not taken

    struct Case {
        const char* name;
        const std::string& text;
        std::uint8_t gradient;
    };
    // The cases hold references, so the three texts have to outlive the loop.
    for (const Case& c : {Case{"late", block, 1}, Case{"early", early, 1}, Case{"outside the windows", stray, 0}}) {
        BlockTestSettings read;
        Records readRecords;
        ChartBlockHead head;
        ReadChartBlock(head, read, readRecords.view, peer, c.text, 22);
        EXPECT_EQ(read.SHOW_GRADIENT_MACD, c.gradient) << c.name;
        // These values and the PIVOT_TYPE record show that looking for the gradient in two places
        // does not carry the reader past the elements that follow.
        EXPECT_EQ(read.PSAR_TYPE, 3) << c.name;
        EXPECT_EQ(read.PEN_HVOL.color, 0x1234u) << c.name;
        EXPECT_EQ(readRecords.At(3).reads, 1) << c.name;
    }
}

TEST(ChartBlock, HarbingerUnderEitherTag) {
    BlockTestSettings written;
    Records records;
    FakePeer peer = DailyPeer();
    written.HRBG = 1;
    written.SHOW_SRSI = 1;
    std::string block = Inner(WriteChartBlock(TestHead(), written, records.view, peer));
    const std::size_t at = block.find("<KOLM>1</KOLM>");
    ASSERT_NE(at, std::string::npos);
    // The old and the new text are both 14 characters long, and 14 is the length of the part that
    // is replaced.
    block.replace(at, 14, "<HRBG>1</HRBG>");
    BlockTestSettings read;
    Records readRecords;
    ChartBlockHead head;
    ReadChartBlock(head, read, readRecords.view, peer, block, 22);
    EXPECT_EQ(read.HRBG, 1);
    // Confirms that reading goes on normally after the other tag was accepted.
    EXPECT_EQ(read.SHOW_SRSI, 1);
}

TEST(ChartBlock, ReadingRulesOfSingleElements) {
    struct Case {
        const char* name;
        std::string body;
        int version;
        std::function<void(BlockTestSettings&)> expect;
    };
    auto block = [](const std::string& body) {
        return "<CHART>\r\n<TYPE>1</TYPE>\r\n<CONTRACT>12 2014 Z</CONTRACT>\r\n" + body;
    };
    // Each body holds just the elements its rule needs, and their order matters. AUTOSCALE comes
    // before TICK_STYLE in the table, so in the swapped case the reader has passed TICK_STYLE once
    // it has found AUTOSCALE, and the 3 is lost. The Crest Lines periods 30 and 10 are exchanged
    // to 10 and 30. A decimal PAT_3BWR is cut toward zero, so -2.5 gives -2 and not -3.
    const Case cases[] = {
        {"AUTOSCALE 2 clears", "<AUTOSCALE>2</AUTOSCALE><SMOOTH_SCROLL>2</SMOOTH_SCROLL>", 22,
         [](auto& s) { EXPECT_EQ(s.AUTOSCALE, 0); EXPECT_EQ(s.SMOOTH_SCROLL, 1); }},
        {"colour without digits keeps", "<COLOR_RULER_BKG>zz</COLOR_RULER_BKG><TICK_STYLE>zz</TICK_STYLE>", 22,
         [](auto& s) { EXPECT_EQ(s.COLOR_RULER_BKG, 0xABCu); EXPECT_EQ(s.TICK_STYLE, 0); }},
        {"lower-case colour", "<COLOR_PPO_ARROW>ff00</COLOR_PPO_ARROW>", 22,
         [](auto& s) { EXPECT_EQ(s.COLOR_PPO_ARROW, 0xFF00u); }},
        {"arrows 2 to 1, 3 stays", "<PSAR_SHOW_ARRW>2</PSAR_SHOW_ARRW><SHOW_COT_ARW>3</SHOW_COT_ARW>"
         "<PPO_SHOW_ARROW>2</PPO_SHOW_ARROW>", 22,
         [](auto& s) { EXPECT_EQ(s.PSAR_SHOW_ARRW, 1); EXPECT_EQ(s.SHOW_COT_ARW, 3); EXPECT_EQ(s.PPO_SHOW_ARROW, 1); }},
        {"missing show flags take factory values", "", 22,
         [](auto& s) {
             // For some flags a missing element is not the same as a 0: SHOW_SEAS1 and
             // SHOW_HISTAVG2 become 1, while the other three keep the 0 they had.
             EXPECT_EQ(s.SHOW_SEAS1, 1); EXPECT_EQ(s.SHOW_SEAS, 0); EXPECT_EQ(s.SHOW_HISTAVG2, 1);
             EXPECT_EQ(s.SHOW_DON, 0); EXPECT_EQ(s.SHOW_MPROB, 0);
         }},
        {"lower Donchian period copied", "<DON_PERIOD>20</DON_PERIOD>", 22,
         [](auto& s) { EXPECT_EQ(s.DON_PERIOD_LOWER, 20); }},
        {"Crest Lines periods ordered", "<CRS_PERIOD>30</CRS_PERIOD><CRS_PERIOD2>10</CRS_PERIOD2>", 22,
         [](auto& s) { EXPECT_EQ(s.CRS_PERIOD, 10); EXPECT_EQ(s.CRS_PERIOD2, 30); }},
        {"blue light of version 8", "<SHOW_SWTC_BLUE>1</SHOW_SWTC_BLUE>", 8,
         [](auto& s) { EXPECT_EQ(s.SHOW_SWTC_BLUE, 0); }},
        {"blue light of version 9", "<SHOW_SWTC_BLUE>1</SHOW_SWTC_BLUE>", 9,
         [](auto& s) { EXPECT_EQ(s.SHOW_SWTC_BLUE, 1); }},
        {"PAT_3BWR decimal below 17", "<SHOW_PAT>1</SHOW_PAT><PAT_3BWR>-2.5</PAT_3BWR>", 16,
         [](auto& s) { EXPECT_EQ(s.PAT_3BWR, -2); }},
        {"PAT_3BWR integer from 17", "<SHOW_PAT>1</SHOW_PAT><PAT_3BWR>3.750000</PAT_3BWR>", 17,
         [](auto& s) { EXPECT_EQ(s.PAT_3BWR, 3); }},
        {"INVERT_WPR alone", "<INVERT_WPR>1</INVERT_WPR>", 22, [](auto& s) { EXPECT_EQ(s.CALC_WPR, 1); }},
        {"CALC_WPR decides", "<INVERT_WPR>1</INVERT_WPR><CALC_WPR>0</CALC_WPR>", 22,
         [](auto& s) { EXPECT_EQ(s.CALC_WPR, 0); }},
        {"SHOW_WADMA changes nothing", "<SHOW_WAD>1</SHOW_WAD><SHOW_WADMA>1</SHOW_WADMA><MARKER_WAD>m</MARKER_WAD>", 22,
         [](auto& s) { EXPECT_EQ(s.SHOW_WAD, 1); EXPECT_EQ(s.MARKER_WAD, L"m"); }},
        {"short grid keeps the rest", "<GRID_VALUES>5 6 7</GRID_VALUES>", 22,
         [](auto& s) { EXPECT_EQ(s.GRID_VALUES, (std::array<std::int32_t, 8>{5, 6, 7, 9, 9, 9, 9, 9})); }},
        {"index 4 ignored", "<ROC_THRESH_4>5</ROC_THRESH_4><QZ9_PEN_7>FF,0,1</QZ9_PEN_7>", 22,
         [](auto& s) { EXPECT_EQ(s.ROC_THRESH[3], 0.0); EXPECT_EQ(s.QZ9_PEN[6].color, 0u); }},
        {"swapped elements lose the second", "<TICK_STYLE>3</TICK_STYLE><AUTOSCALE>1</AUTOSCALE>", 22,
         [](auto& s) { EXPECT_EQ(s.AUTOSCALE, 1); EXPECT_EQ(s.TICK_STYLE, 0); }},
        {"huge numbers", "<TICK_STYLE>99999999999</TICK_STYLE><ATRO_FACTOR>1e999</ATRO_FACTOR>"
         "<ZZ_CHANGE>1e300</ZZ_CHANGE>", 22,
         [](auto& s) { EXPECT_EQ(s.TICK_STYLE, 0); EXPECT_EQ(s.ATRO_FACTOR, 0.0); EXPECT_EQ(s.ZZ_CHANGE, 0.0f); }},
    };
    for (const Case& c : cases) {
        FakePeer peer = DailyPeer();
        ChartBlockHead head;
        BlockTestSettings s;
        // Values other than the defaults make "kept" distinguishable from "set to 0": the colour
        // has to survive "zz", and the last five grid entries have to stay 9.
        s.COLOR_RULER_BKG = 0xABC;
        s.GRID_VALUES.fill(9);
        Records records;
        ReadChartBlock(head, s, records.view, peer, block(c.body), c.version);
        SCOPED_TRACE(c.name);
        c.expect(s);
    }
}

TEST(ChartBlock, OldBandsOfVersionZero) {
    BlockTestSettings s;
    // Values present before the read show what the old elements leave alone. The pen matters most:
    // level 0 gets its own new pen from the text, yet the lower band falls back to 0x77, the pen
    // level 0 had before.
    s.CCI_PEN_THRESH[0].color = 0x77;
    s.CCI_PV_THRESH = {5, 6, 7, 8};
    s.CCI_THRESH[2] = 33;
    Records records;
    FakePeer peer = DailyPeer();
    ChartBlockHead head;
    // The text mixes old band elements with CCI_PV_THRESH_0 from the later form. Version 0 takes
    // the bands and ignores the later element, and version 1 does the opposite.
    const std::string text =
        "<CHART>\r\n<TYPE>1</TYPE>\r\n<CONTRACT>12 2014 Z</CONTRACT>\r\n<PEN_CCI_UPP>FF,0,2</PEN_CCI_UPP>"
        "<CCI_UPP>100</CCI_UPP><CCI_LOW>-100</CCI_LOW><SHOW_CCI_UPP>1</SHOW_CCI_UPP><SHOW_CCI_LOW>1</SHOW_CCI_LOW>"
        "<CCI_PV_THRESH_0>1</CCI_PV_THRESH_0><SHOW_RSI_UPP>0</SHOW_RSI_UPP><SHOW_RSI_LOW>1</SHOW_RSI_LOW>";
    ReadChartBlock(head, s, records.view, peer, text, 0);
    EXPECT_EQ(s.CCI_DISP_THRESH[0], 1);
    EXPECT_EQ(s.CCI_THRESH[0], 100.0);
    EXPECT_EQ(s.CCI_PEN_THRESH[0].color, 0xFFu);
    EXPECT_EQ(s.CCI_DISP_THRESH[1], 1);
    EXPECT_EQ(s.CCI_THRESH[1], -100.0);
    EXPECT_EQ(s.CCI_PEN_THRESH[1].color, 0x77u);  // missing lower pen: the prior pen of row 0
    EXPECT_EQ(s.CCI_THRESH[2], 33.0);
    EXPECT_EQ(s.CCI_PV_THRESH, (std::array<std::int32_t, 4>{5, 6, 7, 8}));
    // Different values for the two RSI flags show that the upper band goes to level 0 and the
    // lower band to level 1.
    EXPECT_EQ(s.RSI_DISP_THRESH[0], 0);
    EXPECT_EQ(s.RSI_DISP_THRESH[1], 1);

    // Fresh settings are needed, since values left from the version 0 read would hide that version
    // 1 skips the bands.
    BlockTestSettings v1;
    ChartBlockHead head1;
    ReadChartBlock(head1, v1, records.view, peer, text, 1);
    EXPECT_EQ(v1.CCI_THRESH[0], 0.0);
    EXPECT_EQ(v1.CCI_PV_THRESH[0], 1);
}

TEST(ChartBlock, OldStochasticElementsBeforeVersion11) {
    orva::chart::PrefsIndicatorFSTO fast;
    orva::chart::PrefsIndicatorSSTO slow;
    Records records;
    // The old elements are stored directly in these two preference objects, so the test needs the
    // real types here and not the fake records.
    records.view.fastStochastic = &fast;
    records.view.slowStochastic = &slow;
    FakePeer peer = DailyPeer();
    const std::string text =
        "<CHART>\r\n<TYPE>1</TYPE>\r\n<CONTRACT>12 2014 Z</CONTRACT>\r\n<RSI_THRESH_3>1</RSI_THRESH_3>"
        "<PEN_FSTO1>FF,0,3</PEN_FSTO1><SHOW_STO_AROW>2</SHOW_STO_AROW><STO_UPP>80</STO_UPP><STO_LOW>20</STO_LOW>"
        "<SSTO_UPP>70</SSTO_UPP><SSTO_LOW>30</SSTO_LOW><SHOW_OSV>1</SHOW_OSV>";
    // Version 0 takes the pens, the arrow and the limits, version 10 no longer takes the limits,
    // and version 11 takes none of them.
    for (int version : {0, 10, 11}) {
        SCOPED_TRACE(version);
        // Resets the objects in place, because the view keeps pointing at them through all three
        // rounds.
        fast = {};
        slow = {};
        BlockTestSettings s;
        ChartBlockHead head;
        ReadChartBlock(head, s, records.view, peer, text, version);
        EXPECT_EQ(fast.PEN_FSTO1.color, version < 11 ? 0xFFu : 0u);
        // The text says 2, which the reader turns into 1.
        EXPECT_EQ(fast.SHOW_STO_AROW, version < 11 ? 1 : 0);
        EXPECT_EQ(fast.FSTO_THRESH[0], version == 0 ? 80.0 : 0.0);
        EXPECT_EQ(slow.SSTO_THRESH[1], version == 0 ? 30.0 : 0.0);
        // Stands behind the old elements in the text, so it shows that reading continues whether
        // they were taken or not.
        EXPECT_EQ(s.SHOW_OSV, 1);
    }
}

TEST(ChartBlock, ToolsAndAutopilot) {
    struct Case {
        const char* name;
        std::string tail;
        std::vector<std::pair<int, std::string>> tools;
        std::string result;
        std::string ap;
    };
    // The kind passed to the peer follows from the tag: TOOL_LINE2 gives 1 and TOOL_LINE_AR gives
    // 35. Unknown tags and a tool without a closing tag are skipped. Blanks around a tool's text
    // are removed, so " b " arrives as "b", whereas the Autopilot text keeps its line ends.
    const Case cases[] = {
        {"two lines around an unknown tool",
         "<TOOLS>\r\n <TOOL_LINE2>a</TOOL_LINE2><TOOL_NOPE>x</TOOL_NOPE><TOOL_LINE_AR> b </TOOL_LINE_AR>\r\n</TOOLS>",
         {{1, "a"}, {35, "b"}}, "tool ok", "<none>"},
        {"last tool without closing tag", "<TOOLS><TOOL_TEXT>a</TOOL_TEXT><TOOL_TEXT>b</TOOLS>", {{19, "a"}},
         "tool ok", "<none>"},
        {"empty tools", "<TOOLS>\r\n</TOOLS>", {}, "", "<none>"},
        {"missing tools, Autopilot", "<AP>\r\n<X>1</X>\r\n</AP>", {}, "ap ok", "\r\n<X>1</X>\r\n"},
        {"a tool that cannot read", "<TOOLS><TOOL_RECT>bad</TOOL_RECT></TOOLS>", {{3, "bad"}}, "<ERROR>", "<none>"},
    };
    for (const Case& c : cases) {
        FakePeer peer = DailyPeer();
        ChartBlockHead head;
        BlockTestSettings s;
        Records records;
        const std::string text = "<CHART>\r\n<TYPE>1</TYPE>\r\n<CONTRACT>12 2014 Z</CONTRACT>\r\n" + c.tail;
        // The result is the last answer received, so a single tool that fails makes it "<ERROR>"
        // although the header was read.
        EXPECT_EQ(ReadChartBlock(head, s, records.view, peer, text, 22), c.result) << c.name;
        EXPECT_EQ(peer.readTools, c.tools) << c.name;
        EXPECT_EQ(peer.apRead, c.ap) << c.name;
    }
}

TEST(ChartBlock, FreeTextCannotForgeElements) {
    BlockTestSettings written;
    Records records;
    FakePeer peer = DailyPeer();
    // Unescaped, this would close the comment and open a NOTES element ahead of the real one, and
    // the check of the notes below would then see "x".
    peer.comment = "CL</COMMENT><NOTES>x";
    // Also holds text that already looks escaped. If "&" itself were not escaped, "&amp;" would
    // come back as "&".
    written.MARKER_CCI = L"</MARKER_CCI><SHOW_CCI>1</SHOW_CCI> &amp; &lt;";
    ChartBlockHead head = TestHead();
    head.notes = L"</CHART><ACCOUNT>";
    const std::string block = WriteChartBlock(head, written, records.view, peer);
    EXPECT_EQ(block.find("<ACCOUNT>"), std::string::npos);
    // The container cuts the block at the first "</CHART>".
    const std::string cut = block.substr(0, block.find("</CHART>"));
    BlockTestSettings read;
    Records readRecords;
    ChartBlockHead readHead;
    EXPECT_EQ(ReadChartBlock(readHead, read, readRecords.view, peer, cut, 22), "ap ok");
    EXPECT_EQ(readHead.notes, L"</CHART><ACCOUNT>");
    EXPECT_EQ(read.MARKER_CCI, written.MARKER_CCI);
    // The marker text contains a complete SHOW_CCI element, which must remain text and not switch
    // the flag on.
    EXPECT_EQ(read.SHOW_CCI, 0);
}

TEST(ChartBlock, TruncatedAndHostileBlocksNeverCrash) {
    BlockTestSettings written;
    Records records;
    FakePeer peer = DailyPeer();
    const std::string block = Inner(WritePerturbed(written, records, peer, TestHead()));
    // From this length on, the cut text contains the complete CONTRACT element, which is all that
    // a type 1 header requires. Shorter cuts have to be refused, and longer ones have to be valid
    // however many elements are missing.
    const std::size_t headerEnd = block.find("</CONTRACT>") + std::string("</CONTRACT>").size();
    // A step of 211 characters samples cuts at many different places within lines, including the
    // middle of tags and values, without reading the block once per character.
    for (std::size_t n = 0; n < block.size(); n += 211) {
        BlockTestSettings s;
        Records r;
        ChartBlockHead head;
        const std::string result = ReadChartBlock(head, s, r.view, peer, block.substr(0, n), 22);
        EXPECT_EQ(result == "<ERROR>", n < headerEnd) << n;
        EXPECT_EQ(head.isValid, n >= headerEnd) << n;
    }
    const std::string hostile[] = {
        "<CHART><TYPE>1</TYPE><CONTRACT>-2147483648 99999999999 </CONTRACT>",
        "<TYPE>5</TYPE><CONTRACT>1 2 Z 3 4 5 H</CONTRACT>",
        "<TYPE>2</TYPE><CONTRACT>1 2</CONTRACT><LT_START>99/99/99999</LT_START>",
        "<TYPE>2</TYPE><CONTRACT>1 2 </CONTRACT><LT_START></LT_START>",
        "<TYPE>1</TYPE><CONTRACT>1 2 Z</CONTRACT><GRID_VALUES>         </GRID_VALUES><HUD_FONT>,,,,</HUD_FONT>"
        "<TOOLS><TOOL_</TOOLS><AP>",
        std::string(5000, '<') + "<TYPE>1</TYPE>",
    };
    for (const std::string& text : hostile) {
        BlockTestSettings s;
        Records r;
        ChartBlockHead head;
        const std::string result = ReadChartBlock(head, s, r.view, peer, text, 22);
        // Does not say which of these texts are accepted, just that the returned text and the
        // valid flag agree.
        EXPECT_EQ(result == "<ERROR>", !head.isValid) << text.substr(0, 80);
    }
}

}  // namespace
}  // namespace orva::document
