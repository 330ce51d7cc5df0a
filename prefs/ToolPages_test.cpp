#include <gtest/gtest.h>

#include <string>

#include "chart/OrvaChart.h"
#include "platform/Registry.h"
#include "prefs/LineCombos.h"
#include "prefs/PageTesting.h"
#include "prefs/ToolPages.h"
#include "prefs/ToolPageFrame.h"
#include "prefs/ToolPagesOwn.h"
#include "settings/ProgSettings.h"
#include "tools/Tool.h"
#include "tools/Tool123.h"
#include "tools/ToolDollarCalc.h"
#include "tools/ToolFactory.h"
#include "tools/ToolFibonacci.h"
#include "tools/ToolHnS.h"
#include "tools/ToolLineAR.h"
#include "tools/ToolPitchfork.h"
#include "tools/ToolRegression.h"
#include "tools/ToolTesting.h"

namespace orva::prefs {
namespace {

using orva::settings::ToolStyle;
using orva::tools::Tool;

/// The book of the tool pages, with the drawing state the pages look at
/// (the tool picked for drawing, its style).
class ToolPagesTest : public test::ToolPageTest {
protected:
    /// The engine of a tab page over this book.
    std::unique_ptr<PageEngine> Page(int page) {
        const PageDef* def = ToolPageDef(page);
        EXPECT_NE(def, nullptr) << "page " << page;
        return std::make_unique<PageEngine>(*def, services_);
    }
    /// The tool type picked for drawing, with the template as its next style.
    void Drawing(int type) {
        services_.drawing.drawingType = type;
        services_.drawing.nextStyle = &template_;
    }
    /// The tab's default buttons on a page's target, reloading it as the tab does.
    void Qvn(PageEngine& page) {
        ToolQvnDefaults(page.Def().toolPage, page.FindTarget(), services_);
        page.LoadControls();
    }
    void Mine(PageEngine& page) {
        ToolMyDefaults(page.Def().toolPage, page.FindTarget(), services_);
        page.LoadControls();
    }
    void Save(PageEngine& page) { ToolSaveAsMyDefault(page.Def().toolPage, page.FindTarget(), services_); }
};

// Every drawing-tool page of the tab has a table whose rows fit the style
// block (the engine checks each row), and its title names the tool.
TEST(ToolPageTables, EveryDrawingToolPageHasATableThatFitsTheStyleBlock) {
    test::RecordingPageServices services;
    struct Case {
        int page;
        const wchar_t* title;
    };
    const Case cases[] = {{3, L"Crosshair Tool"},      {4, L"Line Tool"},          {5, L"Arrow Tool"},
                          {6, L"Multi Line Tool"},     {7, L"Elliott Wave Tool"},  {8, L"Arc Tool"},
                          {9, L"Day Offset Tool"},     {10, L"123 / ABC Tool"},    {11, L"Head and Shoulders Tool"},
                          {12, L"Dart Tool"},          {13, L"Wedge Tool"},        {14, L"Multi Fan Tool"},
                          {15, L"Gann Fan Tool"},      {16, L"Andrews Pitchfork Tool"},
                          {17, L"Trend Channel Tool"}, {18, L"Channel Tool"},      {19, L"50% / N% Tool"},
                          {20, L"Fibonacci Ruler Tool"}, {21, L"Fibonacci Arc Tool"}, {22, L"Fibonacci Time Tool"},
                          {23, L"Text Tool"},          {24, L"Rectangle Tool"},    {25, L"Circle Tool"},
                          {26, L"Dollar Calculator Tool"}, {27, L"Risk Reward Tool"},
                          {32, L"Raff Regression Channel Tool"}};
    for (const Case& c : cases) {
        const PageDef* def = ToolPageDef(c.page);
        ASSERT_NE(def, nullptr) << "page " << c.page;
        ASSERT_FALSE(def->rows.empty());
        EXPECT_EQ(def->rows.front().caption, c.title) << "page " << c.page;
        EXPECT_EQ(def->toolPage, c.page);
        EXPECT_NO_THROW(PageEngine(*def, services)) << "page " << c.page;
    }
    for (int page : {0, 1, 2}) EXPECT_EQ(ToolPageDef(page), nullptr) << "page " << page;
}

// A change goes into the selected tool of the page's type, else into the
// tool being drawn, else into the template while the type is picked; with
// none of them nothing changes and no repaint is asked for.
TEST_F(ToolPagesTest, AChangeGoesToTheTargetAndRepaints) {
    auto page = Page(24);  // rectangle
    Tool* unselected = Add(chart_, 3, false);
    const ToolStyle before = unselected->GetStyle();

    page->Pick(toolctl::kLineColour, 0x123456);
    EXPECT_EQ(unselected->GetStyle(), before) << "no target: nothing written";
    EXPECT_EQ(services_.Calls(), "") << "no target: no repaint";

    Drawing(3);
    page->Pick(toolctl::kLineColour, 0x123456);
    EXPECT_EQ(template_.foreground.color, 0x123456u) << "the template while the type is picked";
    EXPECT_EQ(services_.Calls(), "hint 4096");

    Tool* selected = Add(chart_, 3, true);
    page->Select(toolctl::kLineStyle, 3);  // "Dash Dot"
    page->Select(toolctl::kLineWidth, 4);  // "Fat"
    EXPECT_EQ(selected->GetStyle().foreground.style, 3u) << "the selected tool, not the template";
    EXPECT_EQ(selected->GetStyle().foreground.width.x, 5);
    EXPECT_EQ(template_.foreground.style, ToolStyle{}.foreground.style);
    EXPECT_EQ(unselected->GetStyle(), before);

    services_.current = -1;  // no chart: no template either
    page->Pick(toolctl::kLineColour, 0x654321);
    EXPECT_EQ(template_.foreground.color, 0x123456u);
}

// Loading fills the controls from the target and writes nothing back, also
// when the filled controls report changes while the guard is set.
TEST_F(ToolPagesTest, LoadingShowsTheTargetAndWritesNothing) {
    Tool* tool = Add(chart_, 8, true);  // Fibonacci ruler
    ToolStyle s = tool->GetStyle();
    s.foreground = {2, {4, 0}, 0xAABBCC};
    s.font.height = 85;
    s.font.weight = 600;
    s.flags |= orva::tools::toolflag::kShowExtensions;
    tool->SetStyle(s);
    auto page = Page(20);
    page->LoadControls();
    EXPECT_EQ(tool->GetStyle(), s);
    EXPECT_EQ(services_.Calls(), "");
    EXPECT_EQ(page->State(toolctl::kLineColour).colour, 0xAABBCCu);
    EXPECT_EQ(page->State(toolctl::kLineStyle).selection, 2);
    EXPECT_EQ(page->State(toolctl::kLineWidth).selection, 3);
    EXPECT_EQ(page->State(toolctl::kFontSize).text, L"8.5");
    EXPECT_EQ(page->State(toolctl::kBold).check, 0) << "weight 600 is not bold";
    EXPECT_EQ(page->State(pagefib::kShowExtensions).check, 1);
}

// Check boxes either write their state into their bits or invert the bits
// whatever the box shows, as each page says.
TEST_F(ToolPagesTest, CheckBoxesWriteTheirStateOrInvertTheirBits) {
    struct Case {
        const char* name;
        int page, type, control;
        std::uint32_t flagsBefore;
        int box;  ///< what the box shows after the click
        std::uint32_t flagsAfter;
    };
    constexpr std::uint32_t snap = orva::tools::toolflag::kSnap, fill = orva::tools::toolflag::kFill;
    const Case cases[] = {
        {"snap inverts though the box shows it on", 24, 3, toolctl::kSnap, snap, 1, 0},
        {"snap inverts from clear", 24, 3, toolctl::kSnap, 0, 0, snap},
        {"fill follows the box: checked sets", 24, 3, toolctl::kFillBackground, 0, 1, fill},
        {"fill follows the box: checked keeps set", 24, 3, toolctl::kFillBackground, fill, 1, fill},
        {"fill unchecked clears only its bit", 25, 4, toolctl::kFillBackground, fill | 0x5, 0, 0x5},
        {"crosshair horizontal line from the box", 3, 27, pageshape::kShowHorizontal, 0x1800, 0, 0x800},
        {"crosshair extend inverts", 3, 27, pageshape::kCrossExtend, 0x80, 1, 0},
        {"dart always-show-lines inverts", 12, 12, toolctl::kAlwaysShowLines, 0x20000, 1, 0},
        {"text border from the box", 23, 19, pageshape::kShowBorder, 0, 1, 0x800000},
        {"show arcs inverts", 7, 6, toolctl::kShowArcs, 0x2, 1, 0},
        {"fan extend from the box", 14, 14, pageshape::kExtend, 0, 1, 0x80},
    };
    for (const Case& c : cases) {
        orva::chart::OrvaChart chart;
        services_.charts = {&chart};
        Tool* tool = Add(chart, c.type, true);
        ToolStyle s = tool->GetStyle();
        s.flags = c.flagsBefore;
        tool->SetStyle(s);
        auto page = Page(c.page);
        page->Check(c.control, c.box);
        EXPECT_EQ(tool->GetFlags(), c.flagsAfter) << c.name;
    }
}

// The font group: a size is the typed number times ten, truncated; a text
// without a number stores 0; bold and italic; the label sets store their
// index and put odd ones in parentheses.
TEST_F(ToolPagesTest, TheFontGroupWritesTheFontAndTheLabelSet) {
    Tool* tool = Add(chart_, 14, true);  // multi fan
    auto page = Page(14);
    struct SizeCase {
        const wchar_t* typed;
        int height;
    };
    const SizeCase sizes[] = {{L"8.75", 87}, {L"12", 120}, {L"1", 10}, {L"abc", 0}, {L"", 0}, {L" 9x", 90}};
    for (const SizeCase& c : sizes) {
        page->Type(toolctl::kFontSize, c.typed);
        EXPECT_EQ(tool->GetLogFont().height, c.height) << "typed \"" << std::wstring(c.typed).size() << "\" chars";
    }
    page->Select(toolctl::kFontSize, 2);
    EXPECT_EQ(tool->GetLogFont().height, 85) << "the item \"8.5\"";
    page->LoadControls();
    EXPECT_EQ(page->State(toolctl::kFontSize).text, L"8.5");

    page->Type(toolctl::kFontFace, L"Courier New");
    EXPECT_EQ(tool->GetLogFont().FaceName(), L"Courier New");
    page->Type(toolctl::kFontFace, L"");
    EXPECT_EQ(tool->GetLogFont().FaceName(), L"Courier New") << "no selection changes nothing";
    page->Check(toolctl::kBold, 1);
    EXPECT_EQ(tool->GetLogFont().weight, 700);
    page->Check(toolctl::kBold, 0);
    EXPECT_EQ(tool->GetLogFont().weight, 400);
    page->Check(toolctl::kItalic, 1);
    EXPECT_EQ(tool->GetLogFont().italic, 1);

    struct LabelCase {
        int index;
        bool parentheses;
    };
    for (const LabelCase& c : {LabelCase{3, true}, LabelCase{6, false}, LabelCase{8, false}, LabelCase{9, true}}) {
        page->Select(toolctl::kLabelSet, c.index);
        EXPECT_EQ(tool->GetOptional(), c.index);
        EXPECT_EQ(tool->HasFlag(orva::tools::toolflag::kParentheses), c.parentheses) << "label set " << c.index;
    }
    ToolStyle s = tool->GetStyle();
    s.optional[0] = 12;
    tool->SetStyle(s);
    page->LoadControls();
    EXPECT_EQ(page->State(toolctl::kLabelSet).selection, -1) << "a stored set outside the list selects nothing";
}

// "Show Text" on a tool goes through its own setter and changes only that bit.
TEST_F(ToolPagesTest, ShowTextChangesOnlyItsBit) {
    Tool* tool = Add(chart_, 27, true);  // crosshair
    ToolStyle s = tool->GetStyle();
    s.flags = 0x1800;
    tool->SetStyle(s);
    auto page = Page(3);
    page->Check(toolctl::kShowText, 1);
    EXPECT_EQ(tool->GetFlags(), 0x1801u);
    page->Check(toolctl::kShowText, 0);
    EXPECT_EQ(tool->GetFlags(), 0x1800u);
}

// The four buttons: factory and user defaults reload the page, "Save As My
// Default" on the template stores the block that "My Defaults" on a tool
// loads, "Apply To All Charts" copies the look to every other tool of the type.
TEST_F(ToolPagesTest, TheButtonsActOnTheTarget) {
    Drawing(4);  // circle
    auto page = Page(25);
    page->Pick(toolctl::kLineColour, 0x0000FF);
    Save(*page);
    page->Pick(toolctl::kLineColour, 0x00FF00);
    Mine(*page);
    EXPECT_EQ(template_.foreground.color, 0x0000FFu) << "my defaults bring the saved block back";
    EXPECT_EQ(page->State(toolctl::kLineColour).colour, 0x0000FFu) << "and reload the page";

    Tool* a = Add(chart_, 4, false);
    Tool* b = Add(other_, 4, false);
    Tool* rect = Add(other_, 3, false);
    const ToolStyle rectBefore = rect->GetStyle();
    page->ApplyToAllCharts();
    EXPECT_EQ(a->GetStyle(), template_);
    EXPECT_EQ(b->GetStyle(), template_);
    EXPECT_EQ(rect->GetStyle(), rectBefore) << "another type keeps its look";

    a->SetSelected(true);
    Qvn(*page);
    ToolStyle factory;
    orva::settings::GetProgDefaultToolStyle(2018, factory);
    EXPECT_EQ(a->GetStyle().foreground.color, factory.foreground.color) << "the selected tool's factory look";
    EXPECT_EQ(template_.foreground.color, 0x0000FFu) << "the template is not the target now";
}

// ------------------------------------------------------------ 123 / ABC

// The enabling matrix of the 123 page: each leg's controls follow its
// switch, the level edits their "User Defined" choice, the projections their
// switch inside the C-D leg; a leg switch flips its bit.
TEST_F(ToolPagesTest, The123PageEnablesItsLegGroups) {
    using namespace page123;
    using T = orva::tools::Tool123;
    auto* tool = static_cast<T*>(Add(chart_, 11, true));
    auto page = Page(10);
    struct Case {
        const char* name;
        std::uint32_t flags, flags2;
        std::vector<int> enabled, disabled;
    };
    const Case cases[] = {
        {"all legs off", 0, 0, {}, {kFibAB, kEditAB, kModeAB, kRetraceBC, kEditBC, kFibCD, kProjections, kFibCD2, kEditCD2}},
        {"A-B with Fibonacci levels", T::kLevelsAB, T::kFibAB, {kFibAB, kUserAB, kModeAB, kReverseAB}, {kEditAB}},
        {"A-B with the user's levels", T::kLevelsAB, 0, {kEditAB}, {kRetraceBC}},
        {"B-C retracement", T::kLevelsBC, T::kRetracementBC, {kRetraceBC, kFibBC, kUserBC, kEditBC}, {kFibAB}},
        {"B-C Fibonacci", T::kLevelsBC, T::kFibBC, {kRetraceBC}, {kEditBC}},
        {"C-D without projections", T::kPrediction, 0, {kFibCD, kEditCD, kProjections}, {kFibCD2, kUserCD2, kEditCD2}},
        {"C-D with Fibonacci projections", T::kPrediction | T::kProjections, T::kFibProjections,
         {kFibCD2, kUserCD2}, {kEditCD2}},
        {"projections on but C-D off", T::kProjections, 0, {}, {kProjections, kFibCD2, kUserCD2, kEditCD2}},
    };
    for (const Case& c : cases) {
        ToolStyle s = tool->GetStyle();
        s.flags = c.flags;
        s.flags2 = c.flags2;
        tool->SetStyle(s);
        page->LoadControls();
        for (int id : c.enabled) EXPECT_TRUE(page->State(id).enabled) << c.name << ": control " << id;
        for (int id : c.disabled) EXPECT_FALSE(page->State(id).enabled) << c.name << ": control " << id;
    }
    // Switching C-D on again restores the projections as their bits say, without flipping them.
    ToolStyle s = tool->GetStyle();
    s.flags = T::kProjections;
    s.flags2 = 0;
    tool->SetStyle(s);
    page->LoadControls();
    page->Check(kShowCD, 1);
    EXPECT_EQ(tool->GetFlags(), T::kProjections | T::kPrediction);
    EXPECT_TRUE(page->State(kEditCD2).enabled);
    page->Check(kShowCD, 0);
    EXPECT_EQ(tool->GetFlags(), T::kProjections) << "the projections' bit stays";
    EXPECT_FALSE(page->State(kFibCD2).enabled);
}

// The B-C leg's three sources: the retracement wins over Fibonacci and
// clears it; "User Defined" clears both; the other legs' radios set or clear one bit.
TEST_F(ToolPagesTest, The123RadiosSetTheirLevelSources) {
    using namespace page123;
    using T = orva::tools::Tool123;
    auto* tool = static_cast<T*>(Add(chart_, 11, true));
    ToolStyle s = tool->GetStyle();
    s.flags |= T::kLevelsAB | T::kLevelsBC;
    s.flags2 = 0;
    tool->SetStyle(s);
    auto page = Page(10);
    page->LoadControls();
    page->Check(kFibBC, 1);
    page->Check(kRetraceBC, 1);
    EXPECT_EQ(tool->GetStyle().flags2 & (T::kFibBC | T::kRetracementBC), T::kRetracementBC);
    page->LoadControls();
    EXPECT_EQ(page->State(kRetraceBC).check, 1);
    EXPECT_EQ(page->State(kFibBC).check, 0);
    EXPECT_TRUE(page->State(kEditBC).enabled);
    page->Check(kUserBC, 1);
    EXPECT_EQ(tool->GetStyle().flags2 & (T::kFibBC | T::kRetracementBC), 0u);
    page->Check(kFibAB, 1);
    EXPECT_EQ(tool->GetStyle().flags2, T::kFibAB);
    EXPECT_FALSE(page->State(kEditAB).enabled);
    page->Check(kUserAB, 1);
    EXPECT_EQ(tool->GetStyle().flags2, 0u);
    EXPECT_TRUE(page->State(kEditAB).enabled);
    page->Select(kModeBC, 4);
    EXPECT_EQ(tool->GetStyle().optional[2], 4) << "the B-C label mode is the third optional word";
}

// Level texts: stored with ", " after them at every keystroke (an emptied
// edit stores nothing), shown as stored; the template keeps none.
TEST_F(ToolPagesTest, The123LevelTextsAreStoredAsTyped) {
    using namespace page123;
    using T = orva::tools::Tool123;
    auto* tool = static_cast<T*>(Add(chart_, 11, true));
    auto page = Page(10);
    page->Type(kEditAB, L"20.3,40,50");
    EXPECT_EQ(tool->GetList(T::kAB), L"20.3,40,50, ");
    page->LoadControls();
    EXPECT_EQ(page->State(kEditAB).text, L"20.3,40,50, ");
    page->Type(kEditAB, page->State(kEditAB).text + L"60");
    EXPECT_EQ(tool->GetList(T::kAB), L"20.3,40,50, 60, ");
    page->Type(kEditCD2, L"");
    EXPECT_EQ(tool->GetList(T::kCD2), L"") << "a cleared edit stores an empty text, not \", \"";

    tool->SetSelected(false);
    Drawing(11);
    page->LoadControls();
    // The template keeps no level texts: the edits show those the next 123 takes.
    const T next;
    const std::pair<int, T::List> edits[] = {{kEditAB, T::kAB}, {kEditBC, T::kBC}, {kEditCD, T::kCD}, {kEditCD2, T::kCD2}};
    for (const auto& [id, list] : edits) EXPECT_EQ(page->State(id).text, next.GetList(list)) << "edit " << id;
    const ToolStyle before = template_;
    services_.calls.clear();
    page->Type(kEditBC, L"33");
    EXPECT_EQ(template_, before);
    EXPECT_EQ(services_.Calls(), "hint 4096") << "the repaint all the same";
}

// ------------------------------------------------------------ line and multi-line

// The action/reaction count is the distance of the chosen item from the
// line's first optional word; the template has no such lines.
TEST_F(ToolPagesTest, TheLinePageSetsTheActionReactionCount) {
    auto* line = dynamic_cast<orva::tools::ToolLineAR*>(Add(chart_, 35, true));
    ASSERT_NE(line, nullptr);
    auto page = Page(4);
    page->Select(pageline::kActionReaction, 3);
    EXPECT_EQ(line->GetLineCount(), 3);
    page->LoadControls();
    EXPECT_EQ(page->State(pageline::kActionReaction).selection, 3);
    ToolStyle s = line->GetStyle();
    s.optional[0] = 2;
    line->SetStyle(s);
    struct Case {
        int item, lines;
    };
    for (const Case& c : {Case{5, 3}, Case{1, 1}, Case{2, 0}}) {
        page->Select(pageline::kActionReaction, c.item);
        EXPECT_EQ(line->GetLineCount(), c.lines) << "item " << c.item << " with the optional word 2";
    }

    line->SetSelected(false);
    Drawing(1);
    page->LoadControls();
    EXPECT_EQ(page->State(pageline::kActionReaction).selection, 0) << "the template shows \"0\"";
    services_.calls.clear();
    const ToolStyle before = template_;
    page->Select(pageline::kActionReaction, 4);
    EXPECT_EQ(template_, before);
    EXPECT_EQ(services_.Calls(), "");
}

// The line page copies field by field: the third and fourth optional words,
// the last word and each line's action/reaction lines stay.
TEST_F(ToolPagesTest, TheLinePageCopiesFieldByField) {
    auto* source = dynamic_cast<orva::tools::ToolLineAR*>(Add(chart_, 35, true));
    auto* target = dynamic_cast<orva::tools::ToolLineAR*>(Add(other_, 35, false));
    ASSERT_NE(target, nullptr);
    target->SetLineCount(5);
    ToolStyle kept = target->GetStyle();
    kept.optional[2] = 77;
    kept.optional[3] = 88;
    kept.finalWord = 1;
    target->SetStyle(kept);
    auto page = Page(4);
    page->Pick(toolctl::kLineColour, 0xCAFE00);
    page->ApplyToAllCharts();
    EXPECT_EQ(target->GetStyle().foreground, source->GetStyle().foreground);
    EXPECT_EQ(target->GetStyle().optional[2], 77);
    EXPECT_EQ(target->GetStyle().optional[3], 88);
    EXPECT_EQ(target->GetStyle().finalWord, 1);
    EXPECT_EQ(target->GetLineCount(), 5);
}

// ------------------------------------------------------------ head and shoulders

// "Snap" on a pattern inverts its bit and gives the neckline the same; on
// the template only the template's bit changes.
TEST_F(ToolPagesTest, HeadAndShouldersSnapTakesTheNecklineAlong) {
    auto* hns = static_cast<orva::tools::ToolHnS*>(Add(chart_, 5, true));
    hns->SetFlag(orva::tools::toolflag::kSnap, true);
    hns->Neckline().SetFlag(orva::tools::toolflag::kSnap, false);
    auto page = Page(11);
    page->Check(toolctl::kSnap, 0);
    page->Check(toolctl::kSnap, 1);
    EXPECT_TRUE(hns->HasFlag(orva::tools::toolflag::kSnap));
    EXPECT_TRUE(hns->Neckline().HasFlag(orva::tools::toolflag::kSnap)) << "the neckline follows the pattern";
    hns->SetSelected(false);
    Drawing(5);
    template_.flags = 0;
    page->Check(toolctl::kSnap, 1);
    EXPECT_EQ(template_.flags, orva::tools::toolflag::kSnap);
}

// The Elliott page offers six label sets.
TEST_F(ToolPagesTest, TheElliottPageOffersSixLabelSets) {
    const PageRow* row = nullptr;
    for (const PageRow& r : ToolPageDef(7)->rows)
        if (r.control == toolctl::kLabelSet) row = &r;
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->items.size(), 6u);
    EXPECT_EQ(row->items.back(), L"(I)(II)(III)");
    Tool* tool = Add(chart_, 6, true);
    ToolStyle s = tool->GetStyle();
    s.optional[0] = 7;
    tool->SetStyle(s);
    auto page = Page(7);
    page->LoadControls();
    EXPECT_EQ(page->State(toolctl::kLabelSet).selection, -1);
}

// ------------------------------------------------------------ Fibonacci family

// The ruler's three level texts: one "," after what the field holds, at
// every keystroke; shown as stored; kept by no template.
TEST_F(ToolPagesTest, TheFibonacciRulerStoresItsLevelTexts) {
    using F = orva::tools::ToolFibonacci;
    auto* ruler = static_cast<F*>(Add(chart_, 8, true));
    auto page = Page(20);
    struct Case {
        int control;
        F::List list;
        const wchar_t* typed;
        const wchar_t* stored;
    };
    const Case cases[] = {{pagefib::kEditRetracements, F::kRetracements, L"38.2,50", L"38.2,50,"},
                          {pagefib::kEditExtensions, F::kExtensions, L"150,", L"150,,"},
                          {pagefib::kEditProjections, F::kProjections, L"", L","}};
    for (const Case& c : cases) {
        page->Type(c.control, c.typed);
        EXPECT_EQ(ruler->GetList(c.list), c.stored) << "control " << c.control;
    }
    page->LoadControls();
    EXPECT_EQ(page->State(pagefib::kEditRetracements).text, L"38.2,50,");
    ruler->SetSelected(false);
    Drawing(8);
    page->LoadControls();
    EXPECT_EQ(page->State(pagefib::kEditRetracements).text, L"");
}

// The ruler's enabling, and its user-level switches invert whatever the box shows.
TEST_F(ToolPagesTest, TheFibonacciRulerEnablesItsLevelEdits) {
    using namespace pagefib;
    Tool* ruler = Add(chart_, 8, true);
    ToolStyle s = ruler->GetStyle();
    s.flags = orva::tools::toolflag::kShowExtensions;
    s.flags2 = 0x200;
    ruler->SetStyle(s);
    auto page = Page(20);
    page->LoadControls();
    EXPECT_TRUE(page->State(kUserExtensions).enabled);
    EXPECT_TRUE(page->State(kEditExtensions).enabled);
    EXPECT_FALSE(page->State(kUserProjections).enabled);
    EXPECT_FALSE(page->State(kEditRetracements).enabled);
    page->Check(kShowExtensions, 0);
    EXPECT_FALSE(page->State(kUserExtensions).enabled);
    EXPECT_FALSE(page->State(kEditExtensions).enabled);
    page->Check(kShowExtensions, 1);
    EXPECT_TRUE(page->State(kEditExtensions).enabled) << "the user's extensions are still on";
    page->Check(kUserRetracements, 0);  // the box reads off, the bit was clear: it inverts all the same
    EXPECT_EQ(ruler->GetStyle().flags2, 0x300u);
    EXPECT_TRUE(page->State(kEditRetracements).enabled);
}

// "Apply To All Charts" from a ruler copies its texts too; from the template only the look.
TEST_F(ToolPagesTest, TheFibonacciRulerCopiesItsTextsFromARuler) {
    using F = orva::tools::ToolFibonacci;
    auto* source = static_cast<F*>(Add(chart_, 8, true));
    auto* other = static_cast<F*>(Add(other_, 8, false));
    source->SetList(F::kProjections, L"127,");
    other->SetList(F::kRetracements, L"10,");
    auto page = Page(20);
    page->ApplyToAllCharts();
    EXPECT_EQ(other->GetList(F::kProjections), L"127,");
    EXPECT_EQ(other->GetList(F::kRetracements), L"");
    source->SetSelected(false);
    other->SetList(F::kRetracements, L"10,");
    Drawing(8);
    template_.foreground.color = 0x010203;
    page->ApplyToAllCharts();
    EXPECT_EQ(other->GetList(F::kRetracements), L"10,") << "the template has no texts to give";
    EXPECT_EQ(other->GetStyle().foreground.color, 0x010203u);
}

// The N% page serves the 50% line too: with a 50% line selected it edits that line.
TEST_F(ToolPagesTest, TheNPercentPageEditsTheFiftyPercentLine) {
    Tool* fifty = Add(chart_, 7, true);
    auto page = Page(19);
    page->Check(toolctl::kFillBackground, 1);
    EXPECT_TRUE(fifty->HasFlag(orva::tools::toolflag::kFill));
    page->Pick(toolctl::kBackground, 0x00AA00);
    EXPECT_EQ(fifty->GetStyle().background.color, 0x00AA00u);
}

// ------------------------------------------------------------ pitchfork

TEST_F(ToolPagesTest, ThePitchforkKeepsItsMarkerListAndWarningLines) {
    using namespace pagefork;
    auto* fork = static_cast<orva::tools::ToolPitchfork*>(Add(chart_, 24, true));
    ToolStyle s = fork->GetStyle();
    s.optional[0] = 0;
    s.flags2 = 0;
    fork->SetStyle(s);
    auto page = Page(16);
    page->Type(kMarkerEdit, L"20.3,40,50");
    EXPECT_EQ(fork->GetUserMarkers(), L"20.3,40,50,");
    page->Type(kMarkerEdit, L"");
    EXPECT_EQ(fork->GetUserMarkers(), L",") << "a cleared field gives \",\"";

    struct Case {
        const char* name;
        std::vector<int> boxes;
        int mask;
    };
    const Case cases[] = {{"box 8", {7}, 0x80}, {"box 8 twice", {7, 7}, 0}, {"boxes 1 and 3", {0, 2}, 0x05}};
    for (const Case& c : cases) {
        s = fork->GetStyle();
        s.optional[0] = 0;
        fork->SetStyle(s);
        for (int n : c.boxes) page->Check(kWarningLine1 + n, 1);
        EXPECT_EQ(fork->GetStyle().optional[0], c.mask) << c.name;
    }
    page->Check(kFibMarkers, 1);
    EXPECT_EQ(fork->GetStyle().flags2, 0x100u);
    EXPECT_FALSE(page->State(kMarkerEdit).enabled);
    page->Check(kUserMarkers, 1);
    EXPECT_EQ(fork->GetStyle().flags2, 0u);
    EXPECT_TRUE(page->State(kMarkerEdit).enabled);
    page->Pick(kSchiffColour, 0x334455);
    EXPECT_EQ(fork->GetStyle().optional[1], 0x334455);

    // The template: boxes from its bits, no marker list, the radios still work.
    fork->SetSelected(false);
    Drawing(24);
    template_.optional[0] = 0x05;
    page->LoadControls();
    for (int n = 0; n < 8; ++n) EXPECT_EQ(page->State(kWarningLine1 + n).check, n == 0 || n == 2) << "box " << n + 1;
    EXPECT_EQ(page->State(kMarkerEdit).text, L"");
    page->Type(kMarkerEdit, L"61.8");
    EXPECT_EQ(fork->GetUserMarkers(), L",");
    page->Check(kFibMarkers, 1);
    EXPECT_EQ(template_.flags2 & 0x100u, 0x100u);
}

TEST_F(ToolPagesTest, ThePitchforkCopiesItsMarkerListFromAPitchfork) {
    auto* source = static_cast<orva::tools::ToolPitchfork*>(Add(chart_, 24, true));
    auto* other = static_cast<orva::tools::ToolPitchfork*>(Add(other_, 24, false));
    source->SetUserMarkers(L"25,75,");
    auto page = Page(16);
    page->ApplyToAllCharts();
    EXPECT_EQ(other->GetUserMarkers(), L"25,75,");
    EXPECT_EQ(other->GetStyle(), source->GetStyle());
}

// ------------------------------------------------------------ shapes

TEST_F(ToolPagesTest, TheArrowPointListStoresTheFirstOptionalWord) {
    Tool* arrow = Add(chart_, 21, true);
    ToolStyle s = arrow->GetStyle();
    s.optional[0] = 2;
    arrow->SetStyle(s);
    auto page = Page(5);
    page->LoadControls();
    EXPECT_EQ(page->State(pageshape::kArrowPoint).selection, 2);
    page->Select(pageshape::kArrowPoint, 1);
    EXPECT_EQ(arrow->GetOptional(), 1);
    s.optional[0] = 5;
    arrow->SetStyle(s);
    page->LoadControls();
    EXPECT_EQ(page->State(pageshape::kArrowPoint).selection, -1) << "outside 0 to 2: no item";
    page->Pick(pageshape::kArrowFill, 0x0A0B0C);
    EXPECT_EQ(arrow->GetStyle().background.color, 0x0A0B0Cu);
}

// ------------------------------------------------------------ regression channel

TEST(ToolPageTexts, RegressionBarsAreClampedAndQuantitiesAtLeastOne) {
    struct Case {
        const wchar_t* typed;
        int bars, quantity;
    };
    const Case cases[] = {{L"25", 25, 25},     {L"2.9", 2, 2},       {L"", 0, 1},   {L"abc", 0, 1},
                          {L"0", 0, 1},        {L"-5", 0, 1},        {L"12x", 12, 12},
                          {L"2000", pageraff::kMostBars, 2000}, {L"99999999999", pageraff::kMostBars, 2147483647}};
    for (const Case& c : cases) {
        EXPECT_EQ(RaffBarsOf(c.typed), c.bars) << "bars of \"" << std::wstring(c.typed).size() << " chars\"";
        EXPECT_EQ(PageQuantityOf(c.typed), c.quantity);
    }
}

TEST_F(ToolPagesTest, TheRegressionChannelPageEditsFourPensAndNeverTheTemplate) {
    using namespace pageraff;
    auto* raff = static_cast<orva::tools::ToolRegression*>(Add(chart_, 38, true));
    raff->SetLinePen(1, 0, 1, 0, 0x111111);
    auto page = Page(32);
    page->Select(kLinesStyle, 2);  // "Dotted" into pens 0 and 1
    EXPECT_EQ(raff->GetLinePen(0).style, 2u);
    EXPECT_EQ(raff->GetLinePen(1).style, 2u);
    page->Select(kExtWidth, 4);
    EXPECT_EQ(raff->GetLinePen(2).width.x, 5);
    EXPECT_EQ(raff->GetLinePen(3).width.x, 5);
    page->Pick(kLowerExtColour, 0xABCDEF);
    EXPECT_EQ(raff->GetLinePen(3).color, 0xABCDEFu);
    EXPECT_EQ(raff->GetLinePen(2).color == 0xABCDEFu, false) << "one colour per pen";
    page->Type(kBars, L"2000");
    EXPECT_EQ(raff->GetStyle().optional[1], kMostBars);
    page->Select(kCalculation, 1);
    EXPECT_EQ(raff->GetStyle().optional[0], 1);
    page->LoadControls();
    EXPECT_EQ(page->State(kUpperColour).colour, raff->GetLinePen(0).color);
    EXPECT_EQ(page->State(kBars).text, L"999");
    // The up-down beside the bars steps them between 1 and 999.
    page->Step(kBarsSpin, +1);
    EXPECT_EQ(raff->GetStyle().optional[1], kMostBars) << "no more than 999 bars";
    page->Step(kBarsSpin, -1);
    EXPECT_EQ(page->State(kBars).text, L"998");
    EXPECT_EQ(raff->GetStyle().optional[1], 998);
    page->Type(kBars, L"1");
    page->Step(kBarsSpin, -1);
    EXPECT_EQ(raff->GetStyle().optional[1], 1) << "no fewer than one bar";

    auto* other = static_cast<orva::tools::ToolRegression*>(Add(other_, 38, false));
    page->ApplyToAllCharts();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(other->GetLinePen(i), raff->GetLinePen(i)) << "pen " << i;

    raff->SetSelected(false);
    Drawing(38);
    services_.calls.clear();
    page->Pick(toolctl::kLineColour, 0x999999);
    Qvn(*page);
    EXPECT_EQ(template_, ToolStyle{});
    EXPECT_EQ(services_.Calls(), "") << "no target: nothing at all";
}

// A page without a target, while a tool of its type is about to be drawn,
// shows what that next tool will take: the look the tool's command put on the
// book and what the tool keeps beside it (the channel's four line pens), and
// changes nothing; picked for another type, it keeps what it showed.
TEST_F(ToolPagesTest, APageWithoutATargetShowsTheNextToolsValues) {
    using namespace pageraff;
    const orva::tools::ToolRegression next;
    template_ = next.GetStyle();
    template_.foreground.color = 0x123456;
    template_.background.color = 0x00AAFF;
    template_.flags |= orva::tools::toolflag::kFill;
    template_.optional[1] = 17;
    Drawing(38);
    auto page = Page(32);
    page->LoadControls();
    EXPECT_EQ(page->State(toolctl::kLineColour).colour, 0x123456u) << "the regression line's colour";
    EXPECT_EQ(page->State(toolctl::kBackground).colour, 0x00AAFFu) << "the fill colour";
    EXPECT_EQ(page->State(toolctl::kFillBackground).check, 1) << "Fill Background";
    EXPECT_EQ(page->State(kBars).text, L"17");
    EXPECT_EQ(page->State(kUpperColour).colour, next.GetLinePen(0).color);
    EXPECT_EQ(page->State(kLowerExtColour).colour, next.GetLinePen(3).color);
    EXPECT_EQ(page->State(kLinesStyle).selection, LineStyleIndexOf(next.GetLinePen(0).style));
    EXPECT_EQ(page->State(kExtWidth).selection, LineThickIndexOf(next.GetLinePen(2).width.x));
    const ToolStyle shown = template_;
    EXPECT_EQ(services_.Calls(), "") << "loading sends nothing";
    page->Pick(toolctl::kLineColour, 0x999999);
    EXPECT_EQ(template_, shown) << "the channel's page never edits the template";
    EXPECT_EQ(services_.Calls(), "");

    Drawing(1);  // a line: not this page's type
    template_.foreground.color = 0x654321;
    page->LoadControls();
    EXPECT_EQ(page->State(toolctl::kLineColour).colour, 0x999999u) << "the page keeps what it showed";
}

// ------------------------------------------------------------ dollar calculator and risk/reward

// The value box's worked examples: 100.00 to 102.50 at 50 a point, tick 0.25.
TEST(ToolPageTexts, TheDollarValueBoxShowsTheChosenValue) {
    using T = orva::tools::ToolDollarCalc;
    orva::tools::test::FakeToolChart chart;
    chart.margin = 2500.0f;
    struct Case {
        const char* name;
        std::uint32_t flags;
        float p1, p2;
        int quantity;
        const wchar_t* box;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"dollars, one contract", 0, 100.0f, 102.5f, 1, L"Dollars", L"$125.00"},
        {"dollars, three contracts", 0, 100.0f, 102.5f, 3, L"Dollars", L"$375.00 (3)"},
        {"rate of return", T::kReturnOnRisk, 100.0f, 102.5f, 1, L"% ROR", L"2.50%"},
        {"tics", T::kTicks, 100.0f, 102.5f, 1, L"Tics", L"10"},
        {"return on margin", T::kReturnOnMargin, 100.0f, 102.5f, 1, L"% ROM", L"5.00% - ROM"},
        {"points win over tics", T::kPriceDifference | T::kTicks, 100.0f, 102.5f, 1, L"Points", nullptr},
        {"swapped: the rate's base is point 1", T::kReturnOnRisk, 102.5f, 100.0f, 1, L"% ROR", L"2.44%"},
        {"rate of return from 0", T::kReturnOnRisk, 0.0f, 1.0f, 1, L"% ROR", L"n/a"},
    };
    for (const Case& c : cases) {
        const DollarValue v = DollarValueOf(c.flags, c.p1, c.p2, c.quantity, chart);
        EXPECT_EQ(v.name, c.box) << c.name;
        if (c.text != nullptr) EXPECT_EQ(v.text, c.text) << c.name;
        else EXPECT_EQ(v.text, chart.FormatPrice(2.5)) << c.name;
    }
    chart.margin = 0.0f;
    chart.tickSize = 0.0f;
    EXPECT_EQ(DollarValueOf(T::kReturnOnMargin, 1.0f, 2.0f, 1, chart).text, L"n/a") << "a margin of 0";
    EXPECT_EQ(DollarValueOf(T::kTicks, 1.0f, 2.0f, 1, chart).text, L"n/a") << "a tick size of 0";
}

TEST_F(ToolPagesTest, TheDollarPageChoosesOneValueAndAQuantity) {
    using namespace pagedollar;
    using T = orva::tools::ToolDollarCalc;
    Tool* calc = Add(chart_, 18, true);
    auto page = Page(26);
    page->Check(kTics, 1);
    EXPECT_EQ(calc->GetFlags() & (T::kTicks | T::kPriceDifference | T::kReturnOnMargin | T::kReturnOnRisk), T::kTicks);
    page->Check(kDollars, 1);
    EXPECT_EQ(calc->GetFlags() & (T::kTicks | T::kPriceDifference | T::kReturnOnMargin | T::kReturnOnRisk), 0u);
    ToolStyle s = calc->GetStyle();
    s.flags |= T::kPriceDifference | T::kTicks;
    calc->SetStyle(s);
    page->LoadControls();
    EXPECT_EQ(page->State(kPoints).check, 1);
    EXPECT_EQ(page->State(kTics).check, 0) << "points win";
    EXPECT_FALSE(page->State(kValue).enabled);

    struct Case {
        const wchar_t* typed;
        int quantity;
        const wchar_t* shown;
    };
    for (const Case& c : {Case{L"0", 1, L"1"}, Case{L"-5", 1, L"1"}, Case{L"abc", 1, L"1"}, Case{L"12x", 12, L"12"}}) {
        page->Type(kQuantity, c.typed);
        EXPECT_EQ(calc->GetOptional(), c.quantity);
        EXPECT_EQ(page->State(kQuantity).text, c.shown);
    }

    // The template has no points: typing a price changes nothing.
    calc->SetSelected(false);
    Drawing(18);
    const ToolStyle before = template_;
    page->Type(kPrice1, L"101");
    EXPECT_EQ(template_, before);
    page->Check(kReturnOnMargin, 1);
    EXPECT_EQ(template_.flags & T::kReturnOnMargin, T::kReturnOnMargin);
}

TEST_F(ToolPagesTest, TheRiskPageSetsQuantityAndDifference) {
    using namespace pagerisk;
    Tool* risk = Add(chart_, 17, true);
    auto page = Page(27);
    page->Check(kPriceDifference, 1);
    EXPECT_TRUE(risk->HasFlag(kPriceDifferenceBit));
    page->Check(kPointDifference, 1);
    EXPECT_FALSE(risk->HasFlag(kPriceDifferenceBit));
    page->Type(kQuantity, L"0");
    EXPECT_EQ(risk->GetOptional(), 1);
    EXPECT_EQ(page->State(kQuantity).text, L"1");
    page->Type(kQuantity, L"4");
    EXPECT_EQ(risk->GetOptional(), 4);
    auto* other = Add(other_, 17, false);
    page->ApplyToAllCharts();
    EXPECT_EQ(other->GetOptional(), 4) << "the quantity is part of the look";
}

}  // namespace
}  // namespace orva::prefs
