#include <gtest/gtest.h>

#include <set>

#include "chart/OrvaChart.h"
#include "chartview/ChartViewController.h"
#include "document/COrvaDoc.h"
#include "document/FakeBookChart.h"
#include "platform/Registry.h"
#include "prefs/PageTesting.h"
#include "prefs/PrefsTabModel.h"
#include "prefs/ToolPageFrame.h"
#include "tools/Tool.h"
#include "tools/ToolFactory.h"

namespace orva::prefs {
namespace {

using ToolPageFrameTest = test::ToolPageTest;

// The tab's page of every tool type is the frame's page of that type, and
// its style block is the one the tool type keeps its defaults under.
TEST(ToolPageTable, PagesAgreeWithTheTabAndTheTools) {
    std::set<int> pages;
    for (const ToolPageInfo& info : ToolPages()) {
        EXPECT_TRUE(pages.insert(info.page).second) << "page " << info.page << " twice";
        for (int type : info.types) {
            EXPECT_EQ(PrefsPageForTool(type), info.page) << "type " << type;
            // The order markers keep per-field settings, not one block per page.
            if (!IsOrderMarkerPage(info.page))
                EXPECT_EQ(orva::tools::Tool::CommandIdOfType(type), ToolPageSettingsId(info.page)) << "type " << type;
        }
    }
    EXPECT_EQ(pages.size(), 30u);
    const auto page = [](const char* path) { return orva::chartview::HelpPageAddress(path); };
    struct Case {
        const char* name;
        int page;
        std::string address;
    };
    const Case cases[] = {{"crosshair", 3, page("node/1485")},
                          {"trend channel and channel share one page", 17, page("node/1493")},
                          {"channel", 18, page("node/1493")},
                          {"Raff channel", 32, page("node/2070")},
                          {"the chart page has none here", 0, page("")}};
    for (const Case& c : cases) EXPECT_EQ(ToolPageHelpAddress(c.page), c.address) << c.name;
}

TEST_F(ToolPageFrameTest, TargetSearch) {
    using K = ToolTarget::Kind;
    const int lineTypes[] = {1, 35};
    orva::tools::Tool* plain = Add(chart_, 1, false);
    orva::tools::Tool* rect = Add(chart_, 3, true);
    orva::tools::Tool* first = Add(chart_, 35, true);
    orva::tools::Tool* second = Add(chart_, 1, true);
    (void)plain;
    (void)rect;
    orva::tools::Tool* drawn = Add(other_, 1, false);
    // Two selected line tools: the one earlier in the chart's list is edited.
    orva::tools::Tool* firstListed = nullptr;
    for (const auto& tool : chart_.GetTools())
        if (tool.get() == first || tool.get() == second) {
            firstListed = tool.get();
            break;
        }
    struct Case {
        const char* name;
        orva::chart::OrvaChart* chart;
        ToolDrawingState drawing;
        K kind;
        orva::tools::Tool* tool;
    };
    const Case cases[] = {
        {"the first selected tool of the page's types, also while drawing that type", &chart_,
         {nullptr, 1, &template_}, K::Tool, firstListed},
        {"the tool being drawn", &other_, {drawn, 1, &template_}, K::Tool, drawn},
        {"the template while the type is picked for drawing", &other_, {nullptr, 35, &template_}, K::Template, nullptr},
        {"another type picked", &other_, {nullptr, 3, &template_}, K::None, nullptr},
        {"no chart: not even the template", nullptr, {nullptr, 1, &template_}, K::None, nullptr},
        {"no template kept", &other_, {nullptr, 1, nullptr}, K::None, nullptr},
    };
    for (const Case& c : cases) {
        const ToolTarget t = FindToolTarget(c.chart, lineTypes, c.drawing);
        EXPECT_EQ(t.kind, c.kind) << c.name;
        EXPECT_EQ(t.tool, c.tool) << c.name;
    }
    // A page without a template (the flag page) stops at the tool being drawn.
    EXPECT_EQ(FindToolTarget(&other_, lineTypes, {nullptr, 1, &template_}, false).kind, K::None);
}

// "Save As My Default" on the template stores the block under the type's
// program value; "My Defaults" on a tool of that type then loads it.
TEST_F(ToolPageFrameTest, TemplateDefaultsReachTheTools) {
    const int page = PrefsPageForTool(3);
    const int rectTypes[] = {3};
    ToolTarget tmpl = FindToolTarget(&chart_, rectTypes, {nullptr, 3, &template_});
    ASSERT_EQ(tmpl.kind, ToolTarget::Kind::Template);
    ToolQvnDefaults(page, tmpl, services_);
    orva::settings::ToolStyle factory = template_;
    template_.foreground.color = 0x00ABCDEF;
    template_.foreground.width.x = 4;
    ToolSaveAsMyDefault(page, tmpl, services_);
    orva::tools::Tool* rect = Add(chart_, 3, true);
    rect->LoadFactoryDefaults();
    ToolMyDefaults(page, FindToolTarget(&chart_, rectTypes, {nullptr, 3, &template_}), services_);
    EXPECT_EQ(rect->GetStyle().foreground.color, 0x00ABCDEFu);
    EXPECT_EQ(rect->GetStyle().foreground.width.x, 4);
    ToolQvnDefaults(page, FindToolTarget(&chart_, rectTypes, {}), services_);
    EXPECT_EQ(rect->GetStyle(), factory);
    EXPECT_EQ(services_.Calls(), "hint 4096, hint 4096, hint 4096, hint 4096");
}

TEST_F(ToolPageFrameTest, ApplyToAllChartsCopiesTheBlock) {
    const int rectTypes[] = {3};
    orva::tools::Tool* source = Add(chart_, 3, true);
    orva::tools::Tool* same = Add(chart_, 3, false);
    orva::tools::Tool* elsewhere = Add(other_, 3, false);
    orva::tools::Tool* circle = Add(other_, 4, false);
    const orva::settings::ToolStyle circleBefore = circle->GetStyle();
    orva::settings::ToolStyle style = source->GetStyle();
    style.background.color = 0x112233;
    style.finalWord = 1;
    source->SetStyle(style);
    const ToolTarget target = FindToolTarget(&chart_, rectTypes, {});
    ToolApplyToAllCharts(24, target, services_);
    EXPECT_EQ(same->GetStyle(), style);
    EXPECT_EQ(elsewhere->GetStyle(), style) << "the last word travels with the block";
    EXPECT_EQ(circle->GetStyle(), circleBefore) << "another type is untouched";
    ToolApplyToAllCharts(24, target, services_);
    EXPECT_EQ(elsewhere->GetStyle(), style) << "a second copy changes nothing";

    // The line pages copy field by field: the third and fourth optional words
    // and the last word stay each tool's own.
    const int lineTypes[] = {1, 35};
    orva::tools::Tool* line = Add(chart_, 1, true);
    orva::tools::Tool* arrowLine = Add(other_, 35, false);
    orva::settings::ToolStyle own = arrowLine->GetStyle();
    own.optional = {1, 2, 3, 4};
    own.finalWord = 9;
    arrowLine->SetStyle(own);
    orva::settings::ToolStyle lineStyle = line->GetStyle();
    lineStyle.foreground.color = 0x0000FF;
    lineStyle.optional = {5, 6, 7, 8};
    line->SetStyle(lineStyle);
    ToolApplyToAllCharts(4, FindToolTarget(&chart_, lineTypes, {}), services_);
    EXPECT_EQ(arrowLine->GetStyle().foreground.color, 0x0000FFu);
    EXPECT_EQ(arrowLine->GetStyle().optional, (std::array<std::int32_t, 4>{5, 6, 3, 4}));
    EXPECT_EQ(arrowLine->GetStyle().finalWord, 9);
}

// The book's drawing state as the program's page services hand it to the
// pages: the book's tool being placed, else the look the book keeps for the
// next tool while its type is picked; a selected tool comes before both.
TEST_F(ToolPageFrameTest, TargetsFromTheBooksDrawingState) {
    using K = ToolTarget::Kind;
    orva::document::test::FakeChartFactory factory;
    orva::document::COrvaDoc doc(factory);
    const int lineTypes[] = {1, 35};
    orva::settings::ToolStyle look;
    look.foreground.color = 0x0055AA;
    orva::tools::Tool* rect = Add(chart_, 3, false);
    struct Case {
        const char* name;
        int picked;     ///< the tool type picked for drawing
        int lookType;   ///< the type the book's look was filled for
        bool pending;   ///< the book holds a line being placed
        bool selected;  ///< a line on the chart is selected
        K kind;
        const char* which;  ///< "pending", "selected" or ""
    };
    const Case cases[] = {
        {"nothing picked", 0, 0, false, false, K::None, ""},
        {"line picked: the book's look", 35, 35, false, false, K::Template, ""},
        {"the older line type is the line page's too", 1, 1, false, false, K::Template, ""},
        {"the look belongs to another type", 35, 3, false, false, K::None, ""},
        {"another type picked", 3, 3, false, false, K::None, ""},
        {"the pointer after a line", 0, 35, false, false, K::None, ""},
        {"the line being placed comes before the look", 35, 35, true, false, K::Tool, "pending"},
        {"a selected line before all of them", 35, 35, true, true, K::Tool, "selected"},
    };
    for (const Case& c : cases) {
        doc.SetActiveToolKind(c.picked);
        doc.SetCurrentToolStyle(c.lookType, look);
        orva::tools::Tool* pending = nullptr;
        if (c.pending) {
            auto tool = orva::tools::MakeTool(&chart_, 1);
            pending = tool.get();
            doc.SetPendingTool(std::move(tool));
        } else {
            doc.SetPendingTool(nullptr);
        }
        orva::tools::Tool* selected = c.selected ? Add(chart_, 35, true) : nullptr;
        const ToolDrawingState state = DocumentDrawingState(&doc);
        const ToolTarget t = FindToolTarget(&chart_, lineTypes, state);
        EXPECT_EQ(t.kind, c.kind) << c.name;
        const std::string which = c.which;
        orva::tools::Tool* expected = which == "pending"    ? pending
                                      : which == "selected" ? selected
                                                            : nullptr;
        EXPECT_EQ(t.tool, expected) << c.name;
        if (c.kind == K::Template) {
            // The page writes into the book's own look, which the chart window copies.
            EXPECT_EQ(t.style, &doc.EditCurrentToolStyle()) << c.name;
            orva::settings::ToolStyle edited = TargetStyle(t);
            EXPECT_EQ(edited.foreground.color, 0x0055AAu) << c.name;
            edited.foreground.color = 0x00FF00;
            SetTargetStyle(t, edited);
            EXPECT_EQ(doc.GetCurrentToolStyle().foreground.color, 0x00FF00u) << c.name;
        }
        if (selected != nullptr) selected->SetSelected(false);
    }
    // The stamp page has no template: a picked stamp with its look is no target.
    doc.SetPendingTool(nullptr);
    doc.SetActiveToolKind(20);
    doc.SetCurrentToolStyle(20, look);
    const int stampTypes[] = {20};
    EXPECT_EQ(FindToolTarget(&chart_, stampTypes, DocumentDrawingState(&doc), false).kind, K::None);
    EXPECT_EQ(FindToolTarget(&chart_, stampTypes, DocumentDrawingState(&doc), true).kind, K::Template);
    // Without a book nothing is drawn, and a selected tool still is a target.
    rect->SetSelected(true);
    const int rectTypes[] = {3};
    EXPECT_EQ(FindToolTarget(&chart_, rectTypes, DocumentDrawingState(nullptr)).tool, rect);
    EXPECT_EQ(DocumentDrawingState(nullptr).nextStyle, nullptr);
}

TEST(ToolLabelSetsTest, OddSetsUseParentheses) {
    struct Case {
        int index;
        bool parentheses;
    };
    orva::settings::ToolStyle style;
    style.flags = orva::tools::toolflag::kSnap;
    for (const Case c : {Case{3, true}, Case{6, false}, Case{1, true}, Case{0, false}, Case{9, true}}) {
        ChooseLabelSet(style, c.index);
        EXPECT_EQ(style.optional[0], c.index);
        EXPECT_EQ((style.flags & orva::tools::toolflag::kParentheses) != 0, c.parentheses) << c.index;
        EXPECT_NE(style.flags & orva::tools::toolflag::kSnap, 0u) << "other bits stay";
    }
    EXPECT_EQ(ToolLabelSets()[3], L"(i)(ii)(iii)");
    EXPECT_EQ(ToolLabelSets()[6], L"abc");
}

}  // namespace
}  // namespace orva::prefs
