// The chart block over the real chart object: what a book of an older format
// carries into the chart (drawing tools kept as their text, Autopilot
// strategies), what it cannot carry, and the merge of duplicate long-term charts.
#include "document/OrvaChartBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/KeptTextTool.h"
#include "document/OrvaBookChart.h"
#include "chart/PrefsIndicatorDMI.h"
#include "platform/Registry.h"
#include "tools/ToolFactory.h"

namespace orva::document {
namespace {

using orva::chart::OrvaChart;

// Gives the texts in list order, so comparing the result checks order as well as content. Unlike
// OrvaChartBlock::ToolTexts it leaves no kind out.
std::vector<std::string> ToolTextsOf(const OrvaChart& chart) {
    std::vector<std::string> texts;
    for (const auto& t : chart.GetTools()) texts.push_back(t->GetSetText("<GET>", 22));
    return texts;
}

TEST(KeptTextTool, OlderToolTextsAreCarriedWhereTheirFormIsTheCurrentOne) {
    struct Case {
        const char* name;
        int kind;
        int version;
        bool carried;
    };
    // The rows sit on both sides of each limit: kind 11 is refused at version 1 and carried from
    // 2, kind 8 changes between 5 and 6, kind 24 between 8 and 9. Version 23 is refused because it
    // lies above the current 22.
    const Case cases[] = {
        {"line of version 22", 1, 22, true},
        {"line of version 21", 1, 21, true},
        {"line of version 1", 1, 1, true},
        {"any tool of version 0 (other look tags)", 1, 0, false},
        {"text tool of version 0", 19, 0, false},
        {"1-2-3 of version 1 (no level lists)", 11, 1, false},
        {"1-2-3 of version 2", 11, 2, true},
        {"Fibonacci of version 5 (no lists)", 8, 5, false},
        {"Fibonacci of version 6", 8, 6, true},
        {"pitchfork of version 8 (own extension mask)", 24, 8, false},
        {"pitchfork of version 9", 24, 9, true},
        {"a version from the future", 1, 23, false},
    };
    for (const Case& c : cases) {
        KeptTextTool tool(nullptr, c.kind);
        const std::string answer = tool.GetSetText("<FOREGROUND>FF,0,1</FOREGROUND>", c.version);
        EXPECT_EQ(answer != "<ERROR>", c.carried) << c.name;
        // The static check has to agree with what reading really does, so both are held against
        // the same column.
        EXPECT_EQ(KeptTextTool::CarriesUnchanged(c.kind, c.version), c.carried) << c.name;
        if (c.carried) {
            // Carried text must come back unchanged inside the element written for version 22,
            // whatever version it was read as.
            EXPECT_NE(tool.GetSetText("<GET>", 22).find("<FOREGROUND>FF,0,1</FOREGROUND>"), std::string::npos);
        }
    }
}

// GoogleTest builds a new fixture for each test, so the registry object exists before the body
// makes its first chart and goes away after it. Defaults stored by one test therefore do not reach
// the next.
class OrvaChartBlockRead : public ::testing::Test {
protected:
    orva::platform::ScopedMemoryRegistry registry_;
};

TEST_F(OrvaChartBlockRead, AnOlderBookKeepsItsToolsAndStrategiesAndCountsWhatItCannotCarry) {
    OrvaChart chart;
    OrvaChartBlock peer(chart, KeptTextToolFactory());
    // A kept-text tool answers with an empty string on success, so success is anything other than
    // "<ERROR>", not one fixed word.
    EXPECT_EQ(peer.ReadTool(1, "<POINT>1,2.0,50</POINT>", 20), "");
    EXPECT_EQ(peer.ReadTool(24, "<EXTENSIONS_MASK>3</EXTENSIONS_MASK>", 8), "<ERROR>");
    EXPECT_EQ(peer.ReadTool(19, "<TEXT>x</TEXT>", 15), "");
    // The refused kind 24 leaves no gap: the tools before and after it stand next to each other in
    // reading order, each wrapped in the element name of its kind.
    EXPECT_EQ(ToolTextsOf(chart), (std::vector<std::string>{"<TOOL_LINE2>\r\n<POINT>1,2.0,50</POINT>\r\n</TOOL_LINE2>\r\n",
                                                            "<TOOL_TEXT>\r\n<TEXT>x</TEXT>\r\n</TOOL_TEXT>\r\n"}));
    peer.ReadAutopilot("\r\n<AP_QTY>3</AP_QTY>\r\n", 15);
    EXPECT_EQ(chart.autopilot.strategy.Qty, 3);
    EXPECT_EQ(peer.Losses().tools, 1);
    EXPECT_EQ(peer.Losses().strategies, 0);

    // Strategy elements of books before version 12 are not read.
    OrvaChart old;
    OrvaChartBlock oldPeer(old, KeptTextToolFactory());
    oldPeer.ReadAutopilot("\r\n<AP_QTY>3</AP_QTY>\r\n", 11);
    // Quantity 1 is what a new chart starts with, so the 3 in the text was not taken over.
    EXPECT_EQ(old.autopilot.strategy.Qty, 1);
    EXPECT_EQ(oldPeer.Losses().strategies, 1);
    oldPeer.ReadAutopilot("\r\n", 11);  // an empty block loses nothing
    EXPECT_EQ(oldPeer.Losses().strategies, 1);
}

TEST_F(OrvaChartBlockRead, TheStrategyBlockIsTheEnginesOwnTextAndReadsBackByteForByte) {
    OrvaChart chart;
    // The values differ from those of a new chart where it matters for the comparison, and 2.5 and
    // 6.25 are exact in binary, so plain equality holds after the trip through text.
    chart.autopilot.strategy.System = 7;
    chart.autopilot.strategy.StopAmount = 2.5;
    chart.autopilot.Fee = 6.25;
    OrvaChartBlock writer(chart, KeptTextToolFactory());
    const std::string text = writer.AutopilotText(22, "<GET>");
    EXPECT_EQ(text, chart.autopilot.SerializeTags(22, "<GET>"));
    EXPECT_NE(text.find("<AP_SYSTEM>7</AP_SYSTEM>\r\n"), std::string::npos);

    OrvaChart read;
    OrvaChartBlock reader(read, KeptTextToolFactory());
    // The line break in front stands for the one that follows the opening tag in a book, which the
    // reader passes on with the content.
    EXPECT_EQ(reader.ReadAutopilot("\r\n" + text, 22), "");
    EXPECT_EQ(read.autopilot.strategy, chart.autopilot.strategy);
    // The fee belongs to the autopilot and not to its strategy, so the comparison above does not
    // cover it.
    EXPECT_EQ(read.autopilot.Fee, 6.25);
    EXPECT_EQ(reader.AutopilotText(22, "<GET>"), text);
    EXPECT_EQ(reader.Losses().strategies, 0);
}

/// The content of a tool element as the chart reader hands it over: the text
/// between the opening and the closing tag, without the surrounding line breaks.
std::string ElementContent(const std::string& element) {
    // For "<TOOL_TEXT>\r\n<TEXT>x</TEXT>\r\n</TOOL_TEXT>\r\n" the content starts at 13 and the
    // last line break before a closing tag is at 27, which leaves the 14 characters
    // "<TEXT>x</TEXT>". Searching from the end skips closing tags of nested elements. The element
    // must contain both marks.
    const std::size_t open = element.find(">\r\n") + 3;
    const std::size_t close = element.rfind("\r\n</");
    return element.substr(open, close - open);
}

TEST_F(OrvaChartBlockRead, ToolsWithAClassAreReadThroughItAndWrittenBackUnchanged) {
    // Elements as the classes write them, with a look and points of their own.
    std::vector<std::pair<int, std::string>> elements;
    for (int kind : {orva::tools::tooltype::kElliot, orva::tools::tooltype::kFifty,
                     orva::tools::tooltype::kCrosshair}) {
        std::unique_ptr<orva::tools::Tool> tool = orva::tools::MakeTool(nullptr, kind);
        ASSERT_NE(tool, nullptr) << kind;
        // Prices such as 101.25 and 99.5 are exact as floats, so writing, reading and writing
        // again can be compared as text.
        tool->SetPoint(3, 101.25f, 50, -1, true);
        tool->SetPoint(7, 99.5f, 25, -1, true);
        orva::settings::ToolStyle look = tool->GetStyle();
        look.optional[0] = 3;
        look.fontColor = 0x0000FF;
        tool->SetStyle(look);
        elements.emplace_back(kind, tool->GetSetText("<GET>", 22));
    }
    // A head and shoulders pattern: a polyline and the neckline it owns.
    {
        std::unique_ptr<orva::tools::Tool> pattern = orva::tools::MakeTool(nullptr, orva::tools::tooltype::kHeadShoulders);
        ASSERT_NE(pattern, nullptr);
        const float prices[5] = {101.0f, 98.5f, 104.25f, 98.75f, 101.5f};
        // The five points lie on bars 3, 5, 7, 9 and 11, and each is given its own index, unlike
        // the points of the tools above, which pass -1.
        for (int i = 0; i < 5; ++i) pattern->SetPoint(3 + 2 * i, prices[i], 50, i, true);
        elements.emplace_back(orva::tools::tooltype::kHeadShoulders, pattern->GetSetText("<GET>", 22));
    }

    OrvaChart chart;
    OrvaChartBlock peer(chart, BookToolFactory());
    std::vector<std::string> expected;
    for (const auto& [kind, element] : elements) {
        // Only the error answer is ruled out, because successful answers differ between tools:
        // kept text gives an empty string, and the crosshair further down gives "<SUCCESS>".
        EXPECT_NE(peer.ReadTool(kind, ElementContent(element), 22), "<ERROR>") << element;
        expected.push_back(element);
    }
    EXPECT_EQ(ToolTextsOf(chart), expected);
    EXPECT_EQ(peer.Losses().tools, 0);
    const auto& tools = chart.GetTools();
    // Three kinds from the loop and the head and shoulders pattern. The neckline is part of its
    // pattern and must not show up as a fifth tool.
    ASSERT_EQ(tools.size(), 4u);
    for (const auto& t : tools) {
        // Kept text would also pass the text comparison above, so the type is checked to show that
        // the real class did the reading.
        EXPECT_EQ(dynamic_cast<const KeptTextTool*>(t.get()), nullptr) << "kind " << t->GetKind() << " has its class";
        EXPECT_FALSE(t->IsSelected());
        // The tools that wrote the elements were made without a chart; those read through the peer
        // must belong to the chart they were read into.
        EXPECT_EQ(t->GetOwner(), &chart);
    }
    // A reader that keeps the text keeps any element of a known kind as it came.
    const std::string keptElement = "<TOOL_H_AND_S>\r\n<TEXT>kept</TEXT>\r\n</TOOL_H_AND_S>\r\n";
    OrvaChart keptChart;
    OrvaChartBlock keptPeer(keptChart, KeptTextToolFactory());
    // The content is not what a head and shoulders pattern would write, which shows that the
    // kept-text factory does not interpret it.
    EXPECT_NE(keptPeer.ReadTool(orva::tools::tooltype::kHeadShoulders, ElementContent(keptElement), 22), "<ERROR>");
    EXPECT_EQ(ToolTextsOf(keptChart), std::vector<std::string>{keptElement});

    // A class reads the older forms that kept text had to give up.
    OrvaChart old;
    // Version 0 is refused for kept text in the table of the first test. Here the crosshair class
    // reads it, and the old colour tag ends up in the foreground of the current style.
    OrvaChartBlock oldPeer(old, BookToolFactory());
    EXPECT_EQ(oldPeer.ReadTool(orva::tools::tooltype::kCrosshair,
                               "<POINT>2,99.5,50</POINT>\r\n<TOOL>\r\n<COLOR_FOREGROUND>FF</COLOR_FOREGROUND>\r\n</TOOL>",
                               0),
              "<SUCCESS>");
    EXPECT_EQ(oldPeer.Losses().tools, 0);
    ASSERT_EQ(old.GetTools().size(), 1u);
    EXPECT_EQ(old.GetTools()[0]->GetStyle().foreground.color, 0xFFu);
    // An element a class cannot use is dropped and counted.
    EXPECT_EQ(oldPeer.ReadTool(orva::tools::tooltype::kElliot, "<POINT_0>1,2.0,50</POINT_0>", 22), "<ERROR>");
    // The count goes from 0 to 1 with this failure alone, since the crosshair before it was read
    // without loss.
    EXPECT_EQ(oldPeer.Losses().tools, 1);
}

TEST_F(OrvaChartBlockRead, ADuplicateLongTermChartHandsItsToolsToTheFirst) {
    auto first = std::make_unique<OrvaChart>();
    auto second = std::make_unique<OrvaChart>();
    // The peers refer to the chart objects, not to the pointers. Moving the pointers into the book
    // charts below leaves the objects where they are.
    OrvaChartBlock firstPeer(*first, KeptTextToolFactory());
    OrvaChartBlock secondPeer(*second, KeptTextToolFactory());
    // The contents "a", "b" and "c" are no valid tool text, which does not matter to kept text;
    // the kinds 1, 3 and 4 tell the tools apart by their element names.
    firstPeer.ReadTool(1, "a", 22);
    secondPeer.ReadTool(3, "b", 22);
    secondPeer.ReadTool(4, "c", 22);
    OrvaBookChart kept(std::move(first));
    OrvaBookChart duplicate(std::move(second));
    kept.TakeToolsOf(duplicate);
    const std::vector<std::string> texts = ToolTextsOf(kept.Chart());
    ASSERT_EQ(texts.size(), 3u);
    // The first chart's own tool stays in front, and those of the duplicate follow in their old
    // order.
    EXPECT_NE(texts[0].find("<TOOL_LINE2>"), std::string::npos);
    EXPECT_NE(texts[1].find("<TOOL_RECT>"), std::string::npos);
    EXPECT_NE(texts[2].find("<TOOL_CIRCLE>"), std::string::npos);
    // Tools that change charts must also change owner, or they would still point to the duplicate,
    // which the book may drop.
    for (const auto& t : kept.Chart().GetTools()) EXPECT_EQ(t->GetOwner(), &kept.Chart());
    // The tools are moved and not copied, so the duplicate is left with none.
    EXPECT_TRUE(duplicate.Chart().GetTools().empty());
}

TEST_F(OrvaChartBlockRead, TheChartsOfOneBookReadTheUsersDefaultsOnce) {
    // Loads the stored defaults before changing the marker, so that saving writes the other values
    // back as they were.
    auto storeMarker = [](const std::wstring& marker) {
        orva::chart::PrefsIndicatorDMI dmi;
        dmi.LoadUserDefaults(false);
        dmi.MARKER_DMI = marker;
        dmi.SaveUserDefaults(false);
    };
    auto markerOf = [](const std::unique_ptr<BookChart>& chart) { return ChartObjectOf(chart.get())->prefsDMI.MARKER_DMI; };
    // Symbol 99 is the unknown one of the header test below. That is enough here, because the
    // defaults go into the chart before its block is read, and only they are compared.
    const std::string block = "<CHART>\r\n<TYPE>1</TYPE>\r\n<CONTRACT>99 2014 Z</CONTRACT>\r\n";
    OrvaBookChartFactory factory;
    storeMarker(L"1,FF,first");
    factory.BeginBook();
    // The first chart after BeginBook reads the defaults, not BeginBook itself, so the change to
    // the store has to come after this call to prove anything.
    const std::unique_ptr<BookChart> a = factory.FromBlock(block, 22);
    storeMarker(L"1,FF,changed");  // not read again within the book
    const std::unique_ptr<BookChart> b = factory.FromBlock(block, 22);
    factory.EndBook();
    EXPECT_EQ(markerOf(a), L"1,FF,first");
    EXPECT_EQ(markerOf(b), L"1,FF,first");
    EXPECT_EQ(ChartObjectOf(b.get())->settings.SHOW_ALL, ChartObjectOf(a.get())->settings.SHOW_ALL);
    // A chart from copied defaults holds what a chart reading them holds.
    orva::chart::OrvaChart read;
    orva::chart::OrvaChart copied(orva::chart::OrvaChart::UserDefaultsOf{read});
    // Comparing the written tags covers the whole stored content of each of the nine records
    // without naming their members.
    for (int slot = 1; slot <= 9; ++slot) EXPECT_EQ(copied.Record(slot)->WriteTags(), read.Record(slot)->WriteTags()) << slot;
    EXPECT_EQ(copied.CURRENT_INDICATOR, read.CURRENT_INDICATOR);
    // The instance id must not be copied along with the defaults, because it tells charts apart.
    EXPECT_NE(copied.CHART_INSTANCE_ID, read.CHART_INSTANCE_ID);
    // The next book, and a chart outside a book, read them again.
    factory.BeginBook();
    EXPECT_EQ(markerOf(factory.FromBlock(block, 22)), L"1,FF,changed");
    factory.EndBook();
    // Outside a book no defaults are held, so this chart takes the marker from the store, not from
    // the book that has just ended.
    EXPECT_EQ(markerOf(factory.FromBlock(block, 22)), L"1,FF,changed");
}

/// The element `e` with the first occurrence of `from` replaced by `to`.
std::string Replaced(std::string e, const std::string& from, const std::string& to) {
    // If the text to replace is missing, the element comes back unchanged; the damage test turns
    // that into a failure instead of running a case that damages nothing.
    const std::size_t at = e.find(from);
    if (at != std::string::npos) e.replace(at, from.size(), to);
    return e;
}

/// The element `e` with the value of its first element `tag` ("POINT_0") replaced by `value`.
std::string WithValue(std::string e, const std::string& tag, const std::string& value) {
    // A missing opening tag makes the search for the closing one start at npos and find nothing,
    // so one check afterwards covers both. For "POINT_0" the value starts 9 characters after the
    // opening bracket: 7 for the name and 2 for the brackets.
    const std::size_t open = e.find("<" + tag + ">");
    const std::size_t close = e.find("</" + tag + ">", open);
    if (open == std::string::npos || close == std::string::npos) return e;
    const std::size_t from = open + tag.size() + 2;
    return e.replace(from, close - from, value);
}

// A damaged tool element costs that tool only: the tools after it are read,
// and the reader counts the one it could not make, so that the book says so
// and asks before a save drops it.
TEST_F(OrvaChartBlockRead, ADamagedToolElementIsCountedAndTheToolsAfterItAreKept) {
    namespace tt = orva::tools::tooltype;
    // Two text tools with another kind between them: when the first loses its end tag, the closing
    // tag of the second is still there to be found, and the reader must not run on to it and
    // swallow the tools between.
    const int kinds[] = {tt::kLineAR, tt::kText, tt::kOneTwoThree, tt::kText, tt::kCrosshair};
    std::vector<std::string> intact;
    for (int kind : kinds) {
        std::unique_ptr<orva::tools::Tool> tool = orva::tools::MakeTool(nullptr, kind);
        ASSERT_NE(tool, nullptr) << kind;
        // The bar grows with the list, 3 to 7, so the two text tools differ (4 and 6) and the
        // comparison shows which one survived.
        tool->SetPoint(3 + static_cast<int>(intact.size()), 101.25f, 50, -1, true);
        intact.push_back(tool->GetSetText("<GET>", 22));
    }
    struct Case {
        const char* name;
        int damaged;            // the element that is damaged, or -1
        std::string element;    // its damaged text
        std::string trailer;    // text after the last element
        int lost;
    };
    const std::string badPoint = "nan,inf,-99999999999999999999";
    // The limits are chosen just where a number stops fitting: 1e39 is above the largest float,
    // about 3.4e38, and 99999999999 is above 2147483647. A tool name cut off before its bracket
    // counts as a lost tool, while a complete element of an unknown name does not.
    const Case cases[] = {
        {"intact", -1, "", "", 0},
        {"the last text tool's end tag removed", 3, Replaced(intact[3], "</TOOL_TEXT>\r\n", ""), "", 1},
        {"the first of two text tools loses its end tag", 1, Replaced(intact[1], "</TOOL_TEXT>", ""), "", 1},
        {"a derived class's outer end tag removed", 2, Replaced(intact[2], "</TOOL_ONE_TWO_THREE>", ""), "", 1},
        {"the last tool's end tag removed", 4, Replaced(intact[4], "</TOOL_CROSSHAIR>", ""), "", 1},
        {"the last tool cut inside its root element", 4, intact[4].substr(0, intact[4].find("<FLAGS>")), "", 1},
        {"an opening tag cut before its end", -1, "", "<TOOL_TEX", 1},
        {"a point of nan,inf,-99999999999999999999", 0, WithValue(intact[0], "POINT_0", badPoint), "", 1},
        {"a price beyond a float", 0, WithValue(intact[0], "POINT_0", "3,1e39,50"), "", 1},
        {"a bar beyond 32 bits", 0, WithValue(intact[0], "POINT_0", "99999999999,1.5,50"), "", 1},
        {"a point with no price", 0, WithValue(intact[0], "POINT_0", "3"), "", 1},
        {"a crosshair centre that is no point", 4, WithValue(intact[4], "POINT", "x,1.5,50"), "", 1},
        {"an element of an unknown name is skipped", -1, "", "<TOOL_UNKNOWN>\r\n</TOOL_UNKNOWN>\r\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops the test when a case no longer changes its element, for instance after a tag was
        // renamed.
        if (c.damaged >= 0) ASSERT_NE(c.element, intact[static_cast<std::size_t>(c.damaged)]) << "the case damages nothing";
        std::string tools;
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < intact.size(); ++i) {
            const bool damaged = static_cast<int>(i) == c.damaged;
            tools += damaged ? c.element : intact[i];
            // The expected list is the intact one without the damaged tool, so a case fails both
            // when a neighbour is lost and when the damaged tool gets in.
            if (!damaged) expected.push_back(intact[i]);
        }
        // The trailer sits inside the tool list, after the last element. The empty strategy block
        // behind it follows the order of a book and adds no loss of its own.
        const std::string text = "<TOOLS>\r\n" + tools + c.trailer + "</TOOLS>\r\n<AP>\r\n</AP>\r\n";
        OrvaChart chart;
        OrvaChartBlock peer(chart, BookToolFactory());
        ChartBlockHead head;
        int cursor = 0;
        // Reading starts at the tool list, so the test needs neither a contract nor a symbol
        // database.
        ReadChartBlockTail(head, peer, text, cursor, 22);
        EXPECT_EQ(ToolTextsOf(chart), expected);
        EXPECT_EQ(peer.Losses().tools, c.lost);
    }
}

TEST(ChartBlockHead, OnlyABlockWithAUsableTypeAndContractCanBecomeAChart) {
    struct Case {
        const char* name;
        std::string text;
        bool usable;
    };
    // Types 0 and 7 lie outside the accepted range. A long-term chart needs LT_START next to its
    // contract line, and a spread needs all eight fields: "12 2014 Z 2 14" stops after five. Each
    // refused row has a single defect, except the empty block.
    const Case cases[] = {
        {"empty block", "<CHART>", false},
        {"missing TYPE", "<CHART>\r\n<CONTRACT>12 2014 Z</CONTRACT>\r\n", false},
        {"missing CONTRACT", "<CHART>\r\n<TYPE>1</TYPE>\r\n", false},
        {"TYPE 0", "<TYPE>0</TYPE>\r\n<CONTRACT>12 2014 Z</CONTRACT>", false},
        {"TYPE 7", "<TYPE>7</TYPE>\r\n<CONTRACT>12 2014 Z</CONTRACT>", false},
        {"TYPE not a number", "<TYPE>x</TYPE>\r\n<CONTRACT>12 2014 Z</CONTRACT>", false},
        {"contract without letter", "<TYPE>1</TYPE>\r\n<CONTRACT>12 2014</CONTRACT>", false},
        {"long term without LT_START", "<TYPE>2</TYPE>\r\n<CONTRACT>12 2014 Z 1 5 3</CONTRACT>", false},
        {"short spread", "<TYPE>5</TYPE>\r\n<CONTRACT>12 2014 Z 2 14</CONTRACT>", false},
        {"daily", "<CHART>\r\n<TYPE>1</TYPE>\r\n<CONTRACT>12 2014 Z</CONTRACT>\r\n", true},
        {"unknown symbol is still usable", "<TYPE>1</TYPE>\r\n<CONTRACT>99 2014 Z</CONTRACT>", true},
        {"long term", "<TYPE>3</TYPE>\r\n<CONTRACT>12 2014 Z 1 5 3</CONTRACT>\r\n<LT_START>1/2/2010</LT_START>", true},
        {"spread", "<TYPE>5</TYPE>\r\n<CONTRACT>12 2014 Z 1 14 2015 H 1</CONTRACT>", true},
    };
    // The check looks at the text alone, so symbol 99 passes; whether the database holds it is
    // decided only when the contract is loaded.
    for (const Case& c : cases) EXPECT_EQ(HasUsableChartHead(c.text), c.usable) << c.name;
}

}  // namespace
}  // namespace orva::document
