/*
 * Describes the drawing-tool pages as tables: one function puts together a page's rows from shared
 * builders, and a second supplies hooks for what the rows cannot do by themselves. ToolPageDef
 * maps a page number to its table, which is built on the first request and then kept. On loading,
 * the hooks fill controls that have no style field from the shown tool; on a change they write to
 * the target tool and ask for a redraw. Enabling rules read the flag words of the edited style, so
 * one row can follow a bit that another row switches. CopyToolPageExtras and RefitToolOfPage
 * handle tool settings that lie outside the style block.
 */
#include "prefs/ToolPages.h"

#include <cstdlib>
#include <vector>

#include "chart/OrvaChart.h"
#include "prefs/ToolPageFrame.h"
#include "prefs/ToolPageRows.h"
#include "prefs/ToolPagesOwn.h"
#include "tools/Tool.h"
#include "tools/Tool123.h"
#include "tools/ToolFibonacci.h"
#include "tools/ToolHnS.h"
#include "tools/ToolLineAR.h"
#include "tools/ToolPitchfork.h"
#include "tools/ToolRegression.h"

namespace orva::prefs {

namespace {

using orva::chart::OrvaChart;
using orva::tools::Tool;
namespace flag = orva::tools::toolflag;

// The selected index is what goes into the optional word ("Percent" is stored as 2), so the order
// is part of the stored data. New modes belong at the end.
constexpr std::wstring_view kToolPageLevelModes[] = {L"None", L"Price", L"Percent", L"Both", L"Both Right", L"Both Left"};
// Each caption equals its own index, and the line page relies on that: it uses the index as a
// number and selects an entry by the line's count.
constexpr std::wstring_view kActionReactionCounts[] = {L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8"};
// The index is stored in the "OPTIONAL" word, so reordering the entries would change what existing
// arrows mean.
constexpr std::wstring_view kArrowPoints[] = {L"On end one", L"On end two", L"On both ends"};
constexpr std::wstring_view kToolPageUserLevels = L"User Defined: (20.3,40,50,...)";
// A bit of the "FLAGS" word, shared by the 123 page and the pages built by PagePatternRows.
constexpr std::uint32_t kToolPageShowArcs = 0x2;

/// A page's target tool as the class its page edits (null for the template or another class).
template <class T>
T* ToolPageTarget(PageEngine& e) {
    // The target is looked up again on every call and no pointer is kept, so a hook cannot act on
    // a tool that was the target earlier. The kind is tested first because t.tool is meaningful
    // here only for a tool target.
    const ToolTarget t = e.FindTarget();
    return t.kind == ToolTarget::Kind::Tool ? dynamic_cast<T*>(t.tool) : nullptr;
}

// The row is taken by value, changed and returned, so a builder's result can be wrapped in place
// inside a list. Any rule the row had is replaced, and a null rule leaves it with none.
PageRow ToolPageWhen(PageRow row, StateRule rule) {
    row.enabledWhen = rule;
    return row;
}

// ---------------------------------------------------------------- 123 / ABC

using orva::tools::Tool123;

// The 123 page's enabling: each leg's controls follow its bit, each level
// edit its "User Defined" choice, the projections their own bit inside the
// C-D leg. The rules read the bits, not the boxes (a box that inverts its
// bit may show the opposite when the target changed without a reload).
bool ToolPageFlag(const PageEngine& e, std::uint32_t bit) { return (e.EditedStyle().flags & bit) != 0; }
// The first word holds what is shown, this second one how its levels are chosen. The two have
// overlapping bit values, so a mask tested against the wrong word compiles but follows an
// unrelated switch.
bool ToolPageFlag2(const PageEngine& e, std::uint32_t bit) { return (e.EditedStyle().flags2 & bit) != 0; }

// The bit of the leg's own check box. The leg's other rows use this rule directly or through
// Page123EditAB, so they go grey together when the leg is switched off.
bool Page123AB(const PageEngine& e) { return ToolPageFlag(e, Tool123::kLevelsAB); }
// The edit needs two things: the leg shown and the Fibonacci bit clear. With kLevelsAB set and
// kFibAB set, the radio buttons are enabled but the edit is not.
bool Page123EditAB(const PageEngine& e) { return Page123AB(e) && !ToolPageFlag2(e, Tool123::kFibAB); }
bool Page123BC(const PageEngine& e) { return ToolPageFlag(e, Tool123::kLevelsBC); }
bool Page123EditBC(const PageEngine& e) { return Page123BC(e) && !ToolPageFlag2(e, Tool123::kFibBC); }
bool Page123CD(const PageEngine& e) { return ToolPageFlag(e, Tool123::kPrediction); }
bool Page123EditCD(const PageEngine& e) { return Page123CD(e) && !ToolPageFlag2(e, Tool123::kFibCD); }
// Projections are nested in the C-D leg. With kProjections set but kPrediction clear this is
// false, so the inner rows go grey while their bit keeps its value for when the leg returns.
bool Page123CD2(const PageEngine& e) { return Page123CD(e) && ToolPageFlag(e, Tool123::kProjections); }
bool Page123EditCD2(const PageEngine& e) { return Page123CD2(e) && !ToolPageFlag2(e, Tool123::kFibProjections); }

// Both the loading and the change hook walk this table, so an edit cannot be filled from one list
// and stored into another. A new level edit needs an entry here besides its row.
constexpr std::pair<int, Tool123::List> k123Edits[] = {{page123::kEditAB, Tool123::kAB},
                                                       {page123::kEditBC, Tool123::kBC},
                                                       {page123::kEditCD, Tool123::kCD},
                                                       {page123::kEditCD2, Tool123::kCD2}};

// Local lambdas fix the arguments that repeat from leg to leg, so each block below lists only what
// differs: control, bit and rule. The edits and "Labels" rows are bound to no style field; the
// edits depend on Page123Hooks for their contents.
std::vector<PageRow> Page123Rows() {
    using namespace toolrows;  // NOLINT: the short builders
    using namespace page123;
    // The box inverts its bit on each click. The rule is left out for the three main legs, which
    // are always enabled, and given for "Projections", which sits inside C-D.
    const auto leg = [](int control, std::wstring_view caption, std::uint32_t bit, StateRule rule = nullptr) {
        return ToolPageWhen(FlagCheck(control, caption, bit, true), rule);
    };
    // FlagCheck has no argument for joining, so the flag is set on the finished row before the
    // rule is attached.
    const auto reverse = [](int control, std::uint32_t bit, StateRule rule) {
        PageRow r = FlagCheck(control, L"Reverse", bit, true, "FLAGS2");
        r.joins = true;
        return ToolPageWhen(r, rule);
    };
    // A group of buttons shares bits of "FLAGS2", and each button states both what it sets and
    // what it clears. In the B-C group, "Fibonacci" sets kFibBC and clears kRetracementBC, while
    // "User Defined" sets nothing and clears both, so exactly one of the choices made by clicking
    // is in force.
    const auto radio = [](int control, std::wstring_view caption, std::uint32_t set, std::uint32_t clear,
                          StateRule rule) { return ToolPageWhen(FlagRadio(control, caption, set, clear, "FLAGS2"), rule); };
    const auto labels = [](int control, StateRule rule) { return ToolPageWhen(Own(control, Control::Label, L"Labels"), rule); };
    // Each leg passes a different optional word, "OPTIONAL2" to "OPTIONAL4"; sharing one would
    // make the legs' lists change together.
    const auto mode = [](int control, std::string_view word, StateRule rule) {
        return ToolPageWhen(OptionalList(control, word, kToolPageLevelModes), rule);
    };
    // An Own row has no field behind it, so without an entry in k123Edits the typed text would go
    // nowhere.
    const auto edit = [](int control, StateRule rule) { return ToolPageWhen(Own(control, Control::IntEdit), rule); };
    return Join({
        {Title(L"123 / ABC Tool"), Line()},
        LineRow(),
        {Snap(), FlagCheck(toolctl::kShowArcs, L"Show Arcs", kToolPageShowArcs, true),
         FlagCheck(toolctl::kAlwaysShowLines, L"Always Show Lines", flag::kLineWidth, true)},
        FontGroup(10),
        {Line(), leg(kShowAB, L"1 - 2 / A - B", Tool123::kLevelsAB),
         radio(kFibAB, L"Fibonacci", Tool123::kFibAB, 0, Page123AB),
         radio(kUserAB, kToolPageUserLevels, 0, Tool123::kFibAB, Page123AB), edit(kEditAB, Page123EditAB),
         labels(kLabelsAB, Page123AB), mode(kModeAB, "OPTIONAL2", Page123AB),
         reverse(kReverseAB, Tool123::kReverseAB, Page123AB)},
        {Line(), leg(kShowBC, L"2 - 3 / B - C", Tool123::kLevelsBC),
         radio(kRetraceBC, L"123 / ABC Retracement", Tool123::kRetracementBC, Tool123::kFibBC, Page123BC),
         radio(kFibBC, L"Fibonacci", Tool123::kFibBC, Tool123::kRetracementBC, Page123BC),
         radio(kUserBC, kToolPageUserLevels, 0, Tool123::kFibBC | Tool123::kRetracementBC, Page123BC),
         edit(kEditBC, Page123EditBC), labels(kLabelsBC, Page123BC), mode(kModeBC, "OPTIONAL3", Page123BC),
         reverse(kReverseBC, Tool123::kReverseBC, Page123BC)},
        {Line(), leg(kShowCD, L"3 - 4 / C - D  (Prediction/Projection Line)", Tool123::kPrediction),
         radio(kFibCD, L"Fibonacci", Tool123::kFibCD, 0, Page123CD),
         radio(kUserCD, kToolPageUserLevels, 0, Tool123::kFibCD, Page123CD), edit(kEditCD, Page123EditCD),
         labels(kLabelsCD, Page123CD), mode(kModeCD, "OPTIONAL4", Page123CD),
         reverse(kReverseCD, Tool123::kReverseCD, Page123CD),
         leg(kProjections, L"Projections", Tool123::kProjections, Page123CD),
         radio(kFibCD2, L"Fibonacci", Tool123::kFibProjections, 0, Page123CD2),
         radio(kUserCD2, kToolPageUserLevels, 0, Tool123::kFibProjections, Page123CD2), edit(kEditCD2, Page123EditCD2)},
    });
}

PageHooks Page123Hooks() {
    PageHooks h;
    h.afterLoad = [](PageEngine& e, OrvaChart&) {
        // The template keeps no level texts: they show the next tool's.
        auto* tool = ShownToolAs<Tool123>(e);
        // With no Tool123 shown the edits are emptied, so texts of a previously shown tool do not
        // linger.
        for (const auto& [control, list] : k123Edits) e.MutableState(control).text = tool ? tool->GetList(list) : L"";
    };
    // Answers true for the four level edits and false for other rows, which this hook leaves
    // alone.
    h.onChange = [](PageEngine& e, OrvaChart&, const PageRow& row) {
        for (const auto& [control, list] : k123Edits) {
            if (row.control != control) continue;
            // The whole text is stored on each change, after Tool123LevelText has added its
            // separator. When the target is the template nothing is stored, yet the row still
            // counts as handled.
            if (auto* tool = ToolPageTarget<Tool123>(e)) tool->SetList(list, Tool123LevelText(e.State(control).text));
            e.Services().Hint(orva::document::hint::kRedraw);
            return true;
        }
        return false;
    };
    return h;
}

// ---------------------------------------------------------------- line and multi-line

using orva::tools::ToolLineAR;

/// The action/reaction count a list index gives a line: its distance from
/// the line's first optional word (the index itself while that is 0).
void PageLineSetCount(ToolLineAR& line, int index) { line.SetLineCount(std::abs(index - line.GetOptional())); }

std::vector<PageRow> PageLineRows() {
    using namespace toolrows;  // NOLINT: the short builders
    using namespace pageline;
    // The list is an Own row because its value is no plain style field: PageLineHooks converts
    // between the selected index and the line's count.
    PageRow count = Own(kActionReaction, Control::Combo, {}, true);
    count.items = kActionReactionCounts;
    return Join({{Title(L"Line Tool"), Line()},
                 LineRow(),
                 {Title(L"Action/Reaction Lines"), count, FlagCheck(kLock, L"Lock", ToolLineAR::kLockSpacing, true),
                  FlagCheck(kExtensions, L"Linear Extensions", flag::kShowExtensions, true), Snap()}});
}

// Two rows need more than a stored bit: the action/reaction list, which lives in the tool, and the
// extensions box, whose change has to lay the lines out again. Other rows get false.
PageHooks PageLineHooks() {
    PageHooks h;
    h.afterLoad = [](PageEngine& e, OrvaChart&) {
        ToolLineAR* line = ShownToolAs<ToolLineAR>(e);
        // The count serves directly as the index, since entry n of the list reads "n". Without a
        // line the list shows "0".
        e.MutableState(pageline::kActionReaction).selection = line ? line->GetLineCount() : 0;
    };
    h.onChange = [](PageEngine& e, OrvaChart& chart, const PageRow& row) {
        if (row.control == pageline::kActionReaction) {
            ToolLineAR* line = ToolPageTarget<ToolLineAR>(e);
            // A negative index means nothing is selected; it must not reach PageLineSetCount,
            // where the absolute value would turn it into a count.
            const int index = e.State(row.control).selection;
            if (line == nullptr || index < 0) return true;  // the template has no action/reaction lines
            // If the line's first optional word is 2, index 5 gives a count of 3 and index 0 gives
            // 2; if the word is 0, index 5 gives 5.
            PageLineSetCount(*line, index);
            e.Services().Hint(orva::document::hint::kRedraw);
            return true;
        }
        if (row.control == pageline::kExtensions) {
            // The exclusive or inverts only this row's bit: for a bit of 0x4, a word of 0x5
            // becomes 0x1, and the next click restores 0x5. The value comes from the word and not
            // from the box, so the two may disagree without harm to the other bits.
            e.WriteInt(row, chart, e.ReadInt(row, chart) ^ row.bit);
            // Committed before the line is touched, so that the new layout is worked out with the
            // changed extension bit.
            e.CommitStyle();
            if (ToolLineAR* line = ToolPageTarget<ToolLineAR>(e)) {
                // The extension lines are laid out again with the count the list shows.
                PageLineSetCount(*line, e.State(pageline::kActionReaction).selection);
                // Comes last, once both the flag and the count are in place.
                line->Recalc();
            }
            // Runs for the template as well, which has no line to recalculate but still has a
            // changed style to show.
            toolrows::FinishToolChange(e, chart);
            return true;
        }
        return false;
    };
    return h;
}

// Common layout of the Multi Line, Elliott Wave and Head and Shoulders pages, which differ in
// title and in the number of label sets offered: 10, 6 and none.
std::vector<PageRow> PagePatternRows(std::wstring_view title, int labelSets) {
    using namespace toolrows;  // NOLINT: the short builders
    return Join({{Title(title), Line()},
                 LineRow(),
                 {Snap(), FlagCheck(toolctl::kShowArcs, L"Show Arcs", kToolPageShowArcs, true),
                  FlagCheck(toolctl::kAlwaysShowLines, L"Always Show Lines", flag::kLineWidth, true)},
                 FontGroup(labelSets)});
}

// These small wrappers are needed because BuiltToolPage takes a pointer to a function without
// arguments.
std::vector<PageRow> PageMultiLineRows() { return PagePatternRows(L"Multi Line Tool", 10); }
std::vector<PageRow> PageElliottRows() { return PagePatternRows(L"Elliott Wave Tool", 6); }
std::vector<PageRow> PageHnSRows() { return PagePatternRows(L"Head and Shoulders Tool", 0); }

// Takes over the Snap click, because the pattern holds its neckline as a separate object with a
// flag of its own, which a change of the pattern's style word does not reach.
PageHooks PageHnSHooks() {
    PageHooks h;
    h.onChange = [](PageEngine& e, OrvaChart& chart, const PageRow& row) {
        if (row.control != toolctl::kSnap) return false;
        e.WriteInt(row, chart, e.ReadInt(row, chart) ^ row.bit);
        // The order matters: the lines below read the flag back from the tool, so the inverted bit
        // has to be committed first or the neckline would receive the old state.
        e.CommitStyle();
        // The neckline snaps as the pattern does.
        if (auto* hns = ToolPageTarget<orva::tools::ToolHnS>(e))
            hns->Neckline().SetFlag(flag::kSnap, hns->HasFlag(flag::kSnap));
        toolrows::FinishToolChange(e, chart);
        return true;
    };
    return h;
}

// ---------------------------------------------------------------- fans, channels and shapes

std::vector<PageRow> PageDartRows() {
    using namespace toolrows;  // NOLINT: the short builders
    return Join({{Title(L"Dart Tool"), Line()},
                 LineRow(),
                 {Snap(), FlagCheck(toolctl::kAlwaysShowLines, L"Always Show Lines", flag::kLineWidth, true)}});
}

// Serves both fan pages. The Gann fan adds the background colour and fill box but offers no label
// sets; the multi fan has ten sets and no background.
std::vector<PageRow> PageFanRows(bool gann) {
    using namespace toolrows;  // NOLINT: the short builders
    // "Extend" writes the box's state into the bit, whereas Snap beside it inverts the bit on each
    // click.
    std::vector<PageRow> own{Snap(), FlagCheck(pageshape::kExtend, L"Extend", flag::kShowExtensions, false)};
    // Appended to the same group so that the fill box comes after the background colour, which
    // Join places before this group.
    if (gann) own.push_back(FillBackground());
    return Join({{Title(gann ? L"Gann Fan Tool" : L"Multi Fan Tool"), Line()},
                 LineRow(),
                 gann ? BackgroundColour() : std::vector<PageRow>{},
                 own,
                 FontGroup(gann ? 0 : 10)});
}
std::vector<PageRow> PageMultiFanRows() { return PageFanRows(false); }
std::vector<PageRow> PageGannFanRows() { return PageFanRows(true); }

// Layout of the shapes with a fillable inside. Of the five pages using it, only the channel asks
// for the font group, and it gets that without label sets.
std::vector<PageRow> PageFilledRows(std::wstring_view title, bool font) {
    using namespace toolrows;  // NOLINT: the short builders
    return Join({{Title(title), Line()},
                 LineRow(),
                 {Snap()},
                 BackgroundColour(),
                 {FillBackground()},
                 font ? FontGroup() : std::vector<PageRow>{}});
}
std::vector<PageRow> PageChannelRows() { return PageFilledRows(L"Channel Tool", true); }
std::vector<PageRow> PageTChannelRows() { return PageFilledRows(L"Trend Channel Tool", false); }
std::vector<PageRow> PageWedgeRows() { return PageFilledRows(L"Wedge Tool", false); }
std::vector<PageRow> PageCircleRows() { return PageFilledRows(L"Circle Tool", false); }
std::vector<PageRow> PageRectRows() { return PageFilledRows(L"Rectangle Tool", false); }

std::vector<PageRow> PageArcRows() {
    using namespace toolrows;  // NOLINT: the short builders
    return Join({{Title(L"Arc Tool"), Line()}, LineRow(), {Snap()}});
}

std::vector<PageRow> PageArrowRows() {
    using namespace toolrows;  // NOLINT: the short builders
    // The arrow has no fill switch; its fill colour is the background pen's colour, shown under
    // another caption and on the page's own control. The arrow point list stores 0 to 2 in the
    // first optional word.
    return Join({{Title(L"Arrow Tool"), Line()},
                 LineRow(),
                 {Snap()},
                 BackgroundColour(pageshape::kArrowFill, L"Arrow Fill"),
                 {Title(L"Arrow Point"), OptionalList(pageshape::kArrowPoint, "OPTIONAL", kArrowPoints)}});
}

std::vector<PageRow> PageCrosshairRows() {
    using namespace toolrows;  // NOLINT: the short builders
    using namespace pageshape;
    // The line row is spelled out with PenRow since this page uses other control numbers than
    // LineRow, though on the same foreground pen. The two line boxes write their state, while
    // "Extend" inverts its bit.
    return Join({{Title(L"Crosshair Tool"), Line()},
                 PenRow(L"Line", kCrossColour, kCrossStyle, kCrossWidth),
                 {FlagCheck(kShowHorizontal, L"Show Horizontal Line", 0x1000, false),
                  FlagCheck(kShowVertical, L"Show Vertical Line", 0x800, false),
                  FlagCheck(kCrossExtend, L"Extend", flag::kShowExtensions, true), Snap()},
                 FontGroup()});
}

std::vector<PageRow> PageDayOffsetRows() {
    using namespace toolrows;  // NOLINT: the short builders
    return Join({{Title(L"Day Offset Tool"), Line()}, LineRow(), {Snap()}, FontGroup()});
}

std::vector<PageRow> PageTextRows() {
    using namespace toolrows;  // NOLINT: the short builders
    // The second argument leaves "Show Text" out of the font group, as text is all this tool has
    // to show.
    return Join({{Title(L"Text Tool"), Line()},
                 LineRow(),
                 BackgroundColour(),
                 FontGroup(0, false),
                 {FlagCheck(pageshape::kShowBorder, L"Display Border", 0x800000, false), FillBackground()}});
}

// ---------------------------------------------------------------- Fibonacci family

std::vector<PageRow> PageFibArcRows() {
    using namespace toolrows;  // NOLINT: the short builders
    return Join({{Title(L"Fibonacci Arc Tool"), Line()},
                 LineRow(),
                 {Snap(), FlagCheck(pagefib::kShow23And78, L"Show 23.6% and 76.4%", flag::kShow23And78, false)},
                 FontGroup()});
}

std::vector<PageRow> PageNPercRows() {
    using namespace toolrows;  // NOLINT: the short builders
    return Join({{Title(L"50% / N% Tool"), Line()}, LineRow(), {Snap()}, BackgroundColour(), {FillBackground()},
                 FontGroup()});
}

std::vector<PageRow> PageTimeZoneRows() {
    using namespace toolrows;  // NOLINT: the short builders
    return Join({{Title(L"Fibonacci Time Tool"), Line()}, LineRow(), {Snap()}, FontGroup()});
}

using orva::tools::ToolFibonacci;

// Used in three places: loading the edits, storing them, and copying the lists to another tool in
// CopyToolPageExtras. A list added here is therefore covered by all three.
constexpr std::pair<int, ToolFibonacci::List> kFibEdits[] = {{pagefib::kEditRetracements, ToolFibonacci::kRetracements},
                                                             {pagefib::kEditExtensions, ToolFibonacci::kExtensions},
                                                             {pagefib::kEditProjections, ToolFibonacci::kProjections}};

bool PageFibExtensionsOn(const PageEngine& e) { return ToolPageFlag(e, flag::kShowExtensions); }
bool PageFibProjectionsOn(const PageEngine& e) { return ToolPageFlag(e, flag::kShowProjections); }
// Depends on its own bit alone, since the page has no box that hides the retracement levels as a
// whole.
bool PageFibUserRetracements(const PageEngine& e) { return ToolPageFlag2(e, 0x100); }
// With 0x200 set but kShowExtensions clear this is false: the user-defined choice is remembered,
// but its edit stays grey until the levels are shown again. The projections rule below works the
// same way with 0x400.
bool PageFibUserExtensions(const PageEngine& e) { return PageFibExtensionsOn(e) && ToolPageFlag2(e, 0x200); }
bool PageFibUserProjections(const PageEngine& e) { return PageFibProjectionsOn(e) && ToolPageFlag2(e, 0x400); }

// Bits 0x100, 0x200 and 0x400 of "FLAGS2" choose user-defined levels for the three lists, and the
// enabling rules above repeat these numbers, so both must change together. The row captioned "Show
// Retracements" switches kShowExtensions, and the edit below it fills the kExtensions list. Some
// control numbers also occur on other pages (873 is a "Reverse" box on the 123 page), so they
// identify a row only within its page.
std::vector<PageRow> PageFibRulerRows() {
    using namespace toolrows;  // NOLINT: the short builders
    using namespace pagefib;
    return Join({{Title(L"Fibonacci Ruler Tool"), Line()},
                 LineRow(),
                 {Snap()},
                 BackgroundColour(),
                 {FlagCheck(kUserRetracements, kToolPageUserLevels, 0x100, true, "FLAGS2"),
                  ToolPageWhen(Own(kEditRetracements, Control::IntEdit), PageFibUserRetracements),
                  FlagCheck(kShowExtensions, L"Show Retracements", flag::kShowExtensions, false),
                  ToolPageWhen(FlagCheck(kUserExtensions, L"User Defined Retracements: (20.3,40,50,...)", 0x200, true,
                                     "FLAGS2"),
                           PageFibExtensionsOn),
                  ToolPageWhen(Own(kEditExtensions, Control::IntEdit), PageFibUserExtensions),
                  FlagCheck(kShowProjections, L"Show Projections", flag::kShowProjections, false),
                  ToolPageWhen(FlagCheck(kUserProjections, L"User Defined Projections: (20.3,40,50,...)", 0x400, true,
                                     "FLAGS2"),
                           PageFibProjectionsOn),
                  ToolPageWhen(Own(kEditProjections, Control::IntEdit), PageFibUserProjections),
                  FlagCheck(kShowPredictions, L"Show ABCD Predictions", flag::kShowPrediction, false),
                  FlagCheck(kShowTimeZones, L"Show Time Zones", flag::kShowDayLines, false),
                  FlagCheck(kShow23And78, L"Show 23.6% and 76.4%", flag::kShow23And78, false), FillBackground()},
                 FontGroup()});
}

PageHooks PageFibRulerHooks() {
    PageHooks h;
    h.afterLoad = [](PageEngine& e, OrvaChart&) {
        auto* ruler = ShownToolAs<ToolFibonacci>(e);
        // Without a ruler the three edits are emptied.
        for (const auto& [control, list] : kFibEdits) e.MutableState(control).text = ruler ? ruler->GetList(list) : L"";
    };
    // Works like the 123 page's hook but with a different ending: the comma is added even to an
    // empty edit, which is then stored as ",".
    h.onChange = [](PageEngine& e, OrvaChart&, const PageRow& row) {
        for (const auto& [control, list] : kFibEdits) {
            if (row.control != control) continue;
            // Every keystroke stores the whole text with one "," after it.
            if (auto* ruler = ToolPageTarget<ToolFibonacci>(e)) ruler->SetList(list, e.State(control).text + L",");
            e.Services().Hint(orva::document::hint::kRedraw);
            return true;
        }
        return false;
    };
    return h;
}

// ---------------------------------------------------------------- pitchfork

using orva::tools::ToolPitchfork;

// The bit has the opposite sense to 0x100 on the ruler page: here it is set for Fibonacci markers,
// so the edit is enabled while it is clear.
bool PageForkUserMarkers(const PageEngine& e) { return !ToolPageFlag2(e, 0x100); }

// The eight fixed warning lines are bits of the first optional word, the sliding lines use the
// background pen and two flags, and the Schiff colour takes the second optional word. A change to
// how one of these words is used affects the rows bound to it.
std::vector<PageRow> PageForkRows() {
    using namespace toolrows;  // NOLINT: the short builders
    using namespace pagefork;
    static constexpr std::wstring_view kDigits[] = {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8"};
    std::vector<PageRow> boxes{Title(L"Fixed Warning Lines"), Line()};
    // Box n+1 switches bit n of the first optional word, the template's too.
    for (int n = 0; n < 8; ++n) {
        // For n = 2 this gives control 421, caption "3" and mask 0x4. The controls must stay
        // consecutive from kWarningLine1 for the sum to hit the right box.
        PageRow box = FlagCheck(kWarningLine1 + n, kDigits[n], 1u << n, true, "OPTIONAL");
        // Only box "1" does not join, so the eight boxes form one run.
        box.joins = n > 0;
        boxes.push_back(box);
    }
    // A colour is kept as a plain number in this word because both pens are already taken by the
    // main and the sliding lines.
    PageRow schiff = Bound(kSchiffColour, Control::Colour, "OPTIONAL2");
    return Join({{Title(L"Andrews Pitchfork Tool"), Line()},
                 LineRow(),
                 {Snap()},
                 boxes,
                 {Title(L"Sliding Warning Lines"), Line()},
                 PenRow(L"Line", kSlidingColour, kSlidingStyle, kSlidingWidth, "BACKGROUND"),
                 {FlagCheck(kWarningOne, L"Warning Line One", flag::kShowExtensions, false),
                  FlagCheck(kWarningTwo, L"Warning Line Two", ToolPitchfork::kShowSlider2, false),
                  FlagCheck(kDistanceMarkers, L"Distance Markers", ToolPitchfork::kShowMarkers, true),
                  FlagRadio(kFibMarkers, L"Fibonacci", 0x100, 0, "FLAGS2"),
                  FlagRadio(kUserMarkers, kToolPageUserLevels, 0, 0x100, "FLAGS2"),
                  ToolPageWhen(Own(kMarkerEdit, Control::IntEdit), PageForkUserMarkers), Title(L"Schiff"), Line(),
                  Title(L"Color"), schiff},
                 FontGroup()});
}

PageHooks PageForkHooks() {
    PageHooks h;
    h.afterLoad = [](PageEngine& e, OrvaChart&) {
        auto* fork = ShownToolAs<ToolPitchfork>(e);
        // The marker text lives in the tool and not in the style, so it has to be fetched here at
        // each load; without a pitchfork the edit is emptied.
        e.MutableState(pagefork::kMarkerEdit).text = fork ? fork->GetUserMarkers() : L"";
    };
    h.onChange = [](PageEngine& e, OrvaChart&, const PageRow& row) {
        if (row.control != pagefork::kMarkerEdit) return false;
        // The whole text is stored on each change with a comma after it: "20.3,40" becomes
        // "20.3,40,". For the template nothing is stored.
        if (auto* fork = ToolPageTarget<ToolPitchfork>(e)) fork->SetUserMarkers(e.State(pagefork::kMarkerEdit).text + L",");
        e.Services().Hint(orva::document::hint::kRedraw);
        return true;
    };
    return h;
}

// Pages without rules of their own still pass through WithToolHooks, so the shared radio button
// and label set handling works for them too.
PageHooks ToolPageNoHooks() { return {}; }

/// One drawing-tool page built from its rows and hooks, once.
struct BuiltToolPage {
    // Must stay declared before def: members are initialised in declaration order, and def takes
    // its rows from this vector, which would otherwise not exist yet.
    std::vector<PageRow> rows;
    PageDef def;
    // Takes the functions rather than their results, so rows and hooks are made only when a page's
    // table is actually constructed.
    BuiltToolPage(int page, std::vector<PageRow> (*makeRows)(), PageHooks (*makeHooks)())
        : rows(makeRows()),
          def{.kind = -1, .system = -1, .rows = rows, .hooks = toolrows::WithToolHooks(makeHooks()), .toolPage = page} {}
};

// Each use defines a function with a local static: the table is built on the first call, and later
// calls return the same object. That is why ToolPageDef can hand out its address.
#define ORVA_TOOL_PAGE(name, page, rowsOf, hooksOf)          \
    const PageDef& name() {                                  \
        static const BuiltToolPage built(page, rowsOf, hooksOf); \
        return built.def;                                    \
    }

// The number in each line becomes the table's toolPage and has to agree with the case that returns
// it in ToolPageDef; nothing checks this at compile time.
ORVA_TOOL_PAGE(ToolCrosshairPageDef, 3, PageCrosshairRows, ToolPageNoHooks)
ORVA_TOOL_PAGE(ToolLinePageDef, 4, PageLineRows, PageLineHooks)
ORVA_TOOL_PAGE(ToolArrowPageDef, 5, PageArrowRows, ToolPageNoHooks)
ORVA_TOOL_PAGE(ToolMultiLinePageDef, 6, PageMultiLineRows, ToolPageNoHooks)
ORVA_TOOL_PAGE(ToolElliottPageDef, 7, PageElliottRows, ToolPageNoHooks)
ORVA_TOOL_PAGE(ToolArcPageDef, 8, PageArcRows, ToolPageNoHooks)
ORVA_TOOL_PAGE(ToolDayOffsetPageDef, 9, PageDayOffsetRows, ToolPageNoHooks)
ORVA_TOOL_PAGE(ToolOneTwoThreePageDef, 10, Page123Rows, Page123Hooks)
ORVA_TOOL_PAGE(ToolHnSPageDef, 11, PageHnSRows, PageHnSHooks)
ORVA_TOOL_PAGE(ToolDartPageDef, 12, PageDartRows, ToolPageNoHooks)
ORVA_TOOL_PAGE(ToolWedgePageDef, 13, PageWedgeRows, ToolPageNoHooks)
ORVA_TOOL_PAGE(ToolMultiFanPageDef, 14, PageMultiFanRows, ToolPageNoHooks)
ORVA_TOOL_PAGE(ToolGannFanPageDef, 15, PageGannFanRows, ToolPageNoHooks)
ORVA_TOOL_PAGE(ToolPitchforkPageDef, 16, PageForkRows, PageForkHooks)
ORVA_TOOL_PAGE(ToolTrendChannelPageDef, 17, PageTChannelRows, ToolPageNoHooks)
ORVA_TOOL_PAGE(ToolChannelPageDef, 18, PageChannelRows, ToolPageNoHooks)
ORVA_TOOL_PAGE(ToolNPercentPageDef, 19, PageNPercRows, ToolPageNoHooks)
ORVA_TOOL_PAGE(ToolFibRulerPageDef, 20, PageFibRulerRows, PageFibRulerHooks)
ORVA_TOOL_PAGE(ToolFibArcPageDef, 21, PageFibArcRows, ToolPageNoHooks)
ORVA_TOOL_PAGE(ToolFibTimePageDef, 22, PageTimeZoneRows, ToolPageNoHooks)
ORVA_TOOL_PAGE(ToolTextPageDef, 23, PageTextRows, ToolPageNoHooks)
ORVA_TOOL_PAGE(ToolRectanglePageDef, 24, PageRectRows, ToolPageNoHooks)
ORVA_TOOL_PAGE(ToolCirclePageDef, 25, PageCircleRows, ToolPageNoHooks)
ORVA_TOOL_PAGE(ToolDollarPageDef, 26, PageDollarRows, PageDollarHooks)
ORVA_TOOL_PAGE(ToolRiskRewardPageDef, 27, PageRiskRows, PageRiskHooks)
ORVA_TOOL_PAGE(ToolRegressionPageDef, 32, PageRaffRows, PageRaffHooks)

#undef ORVA_TOOL_PAGE

}  // namespace

// "20.3,40" becomes "20.3,40, ". An empty text stays empty, so clearing an edit leaves no lone
// separator in the list.
std::wstring Tool123LevelText(const std::wstring& typed) { return typed.empty() ? typed : typed + L", "; }

// The pointers refer to static tables, so callers must not delete them and may keep them while the
// program runs. A new page needs both its ORVA_TOOL_PAGE line and a case here.
const PageDef* ToolPageDef(int page) {
    switch (page) {
        // One line per tool page built as a table: `case <page>: return &<Name>PageDef();`
        case 3: return &ToolCrosshairPageDef();
        case 4: return &ToolLinePageDef();
        case 5: return &ToolArrowPageDef();
        case 6: return &ToolMultiLinePageDef();
        case 7: return &ToolElliottPageDef();
        case 8: return &ToolArcPageDef();
        case 9: return &ToolDayOffsetPageDef();
        case 10: return &ToolOneTwoThreePageDef();
        case 11: return &ToolHnSPageDef();
        case 12: return &ToolDartPageDef();
        case 13: return &ToolWedgePageDef();
        case 14: return &ToolMultiFanPageDef();
        case 15: return &ToolGannFanPageDef();
        case 16: return &ToolPitchforkPageDef();
        case 17: return &ToolTrendChannelPageDef();
        case 18: return &ToolChannelPageDef();
        case 19: return &ToolNPercentPageDef();
        case 20: return &ToolFibRulerPageDef();
        case 21: return &ToolFibArcPageDef();
        case 22: return &ToolFibTimePageDef();
        case 23: return &ToolTextPageDef();
        case 24: return &ToolRectanglePageDef();
        case 25: return &ToolCirclePageDef();
        case 26: return &ToolDollarPageDef();
        case 27: return &ToolRiskRewardPageDef();
        case 32: return &ToolRegressionPageDef();
        // Numbers without a case, such as 28 to 31, end here, so callers have to test for null.
        default: return nullptr;
    }
}

// Page numbers other than 20, 16 and 32 fall through without any effect. For these three, both
// tools must be of the page's class; if either cast fails, nothing is copied.
void CopyToolPageExtras(int page, Tool& from, Tool& to) {
    if (page == 20) {
        auto* a = dynamic_cast<ToolFibonacci*>(&from);
        auto* b = dynamic_cast<ToolFibonacci*>(&to);
        if (a != nullptr && b != nullptr)
            for (const auto& [control, list] : kFibEdits) b->SetList(list, a->GetList(list));
    } else if (page == 16) {
        auto* a = dynamic_cast<ToolPitchfork*>(&from);
        auto* b = dynamic_cast<ToolPitchfork*>(&to);
        if (a != nullptr && b != nullptr) b->SetUserMarkers(a->GetUserMarkers());
    } else if (page == 32) {
        auto* a = dynamic_cast<orva::tools::ToolRegression*>(&from);
        auto* b = dynamic_cast<orva::tools::ToolRegression*>(&to);
        if (a == nullptr || b == nullptr) return;
        // Copies pens 0 to 3, each with style, both width components and colour.
        for (int i = 0; i < 4; ++i) {
            const orva::platform::LogPen& pen = a->GetLinePen(i);
            b->SetLinePen(i, pen.style, pen.width.x, pen.width.y, pen.color);
        }
    }
}

// Meant to run after the settings have been changed, since the channel is computed from them;
// calling it earlier would fit the channel to the old ones.
void RefitToolOfPage(int page, Tool& tool) {
    if (page != 32) return;
    auto* raff = dynamic_cast<orva::tools::ToolRegression*>(&tool);
    // A channel with no handle placed yet is skipped, as it has no position on the chart to be
    // fitted at.
    if (raff != nullptr && raff->GetHandlesPlaced() >= 1) raff->RecomputeChannel();
}

}  // namespace orva::prefs
