/*
 * Ties each tool settings page to its tool types and help path, finds the object a page edits, and
 * runs the page's four buttons on it. Page numbers and types come from one static table.
 * FindToolTarget turns the chart and drawing state into a ToolTarget, whose pointers are borrowed,
 * so it should be found anew for each action rather than kept. The buttons first ask
 * ToolButtonActs, then go through the tool itself or write the template's style block, and end
 * with a redraw hint.
 */
#include "prefs/ToolPageFrame.h"
#include "chartview/HelpAddress.h"

#include <algorithm>
#include <array>

#include "chart/OrvaChart.h"
#include "chartview/ChartViewController.h"
#include "prefs/PageServices.h"
#include "prefs/ToolPages.h"
#include "settings/ProgSettings.h"
#include "tools/Tool.h"

namespace orva::prefs {

namespace {

// These arrays must have static storage, since the page table keeps only spans over them. The
// first type of a list also selects the page's settings id, so the order within a list matters.
constexpr int kToolTypesCrosshair[] = {27};
constexpr int kToolTypesLine[] = {1, 35};
constexpr int kToolTypesArrow[] = {21};
constexpr int kToolTypesMultiLine[] = {2};
constexpr int kToolTypesElliott[] = {6};
constexpr int kToolTypesArc[] = {29};
constexpr int kToolTypesDayCalc[] = {22};
constexpr int kToolTypes123[] = {11};
constexpr int kToolTypesHnS[] = {5};
constexpr int kToolTypesDart[] = {12};
constexpr int kToolTypesWedge[] = {15};
constexpr int kToolTypesFan[] = {14};
constexpr int kToolTypesGannFan[] = {13};
constexpr int kToolTypesFork[] = {24};
constexpr int kToolTypesTChannel[] = {10};
constexpr int kToolTypesChannel[] = {9};
constexpr int kToolTypesNPerc[] = {26, 7};  // the 50% line is an N% line at 50 and shares its look
constexpr int kToolTypesFibRuler[] = {8};
constexpr int kToolTypesFibArc[] = {25};
constexpr int kToolTypesTimeZone[] = {23};
constexpr int kToolTypesText[] = {19};
constexpr int kToolTypesRect[] = {3};
constexpr int kToolTypesCircle[] = {4};
constexpr int kToolTypesDollar[] = {18};
constexpr int kToolTypesRisk[] = {17};
constexpr int kToolTypesFlag[] = {20};
constexpr int kToolTypesOrders[] = {28};
constexpr int kToolTypesOptions[] = {32, 33, 34};
constexpr int kToolTypesPhysical[] = {36};
constexpr int kToolTypesRaff[] = {38};

// The size is spelled out: with fewer than 30 entries the rest would be zero-filled, and
// ToolPageSettingsId(0) would then find an entry and call front() on an empty span. Update the
// count with the list.
const std::array<ToolPageInfo, 30> kToolPages{{
    {3, kToolTypesCrosshair, "node/1485"},  {4, kToolTypesLine, "node/1738"},
    {5, kToolTypesArrow, "node/1523"},      {6, kToolTypesMultiLine, "node/1487"},
    {7, kToolTypesElliott, "node/1504"},    {8, kToolTypesArc, "node/1519"},
    {9, kToolTypesDayCalc, "node/1517"},    {10, kToolTypes123, "node/1489"},
    {11, kToolTypesHnS, "node/1491"},       {12, kToolTypesDart, "node/1506"},
    {13, kToolTypesWedge, "node/1498"},     {14, kToolTypesFan, "node/1500"},
    {15, kToolTypesGannFan, "node/1507"},   {16, kToolTypesFork, "node/1510"},
    {17, kToolTypesTChannel, "node/1493"},  {18, kToolTypesChannel, "node/1493"},
    {19, kToolTypesNPerc, "node/1496"},     {20, kToolTypesFibRuler, "node/1512"},
    {21, kToolTypesFibArc, "node/1513"},    {22, kToolTypesTimeZone, "node/1514"},
    {23, kToolTypesText, "node/1525"},      {24, kToolTypesRect, "node/1526"},
    {25, kToolTypesCircle, "node/1527"},    {26, kToolTypesDollar, "node/1530"},
    {27, kToolTypesRisk, "node/1531"},      {28, kToolTypesFlag, "node/1524"},
    {29, kToolTypesOrders, "node/1580"},    {30, kToolTypesOptions, "node/1586"},
    {31, kToolTypesPhysical, "node/2067"},  {32, kToolTypesRaff, "node/2070"},
}};

// The position is what gets stored, and each odd position holds the parenthesised form of the set
// before it: 2 is "i ii iii", 3 is "(i)(ii)(iii)". Inserting a set in the middle would shift
// stored values and break the odd/even rule in ChooseLabelSet.
constexpr std::wstring_view kToolLabelSets[] = {L"123", L"(1)(2)(3)", L"i ii iii", L"(i)(ii)(iii)", L"I II III",
                                                L"(I)(II)(III)", L"abc", L"(a)(b)(c)", L"ABC", L"(A)(B)(C)"};

bool ToolTypeIn(std::span<const int> types, int type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

/// The pages whose template the defaults move: the drawing tools' with a
/// stored block (the order markers keep per-field settings; the flag and Raff
/// channel pages have no block of their own).
bool ToolPageMovesBlocks(int page) { return page >= 3 && page <= 27; }
/// The drawing-tool pages, whose tools run their own default operations.
bool ToolPageOfDrawingTool(int page) { return ToolPageMovesBlocks(page) || page == 28 || page == 32; }

/// Whether a button acts on a target: a drawing tool of a drawing-tool page,
/// or the template of a page with a stored block.
bool ToolButtonActs(int page, const ToolTarget& target) {
    // A selected tool on pages 29 to 31 gets false here, as does a template on page 28 or 32.
    if (target.kind == ToolTarget::Kind::Tool) return ToolPageOfDrawingTool(page);
    return target.kind == ToolTarget::Kind::Template && ToolPageMovesBlocks(page);
}

}  // namespace

std::span<const ToolPageInfo> ToolPages() { return kToolPages; }

// Scans the table and returns a pointer into it, valid for the whole run, or null for a page
// outside it, such as 0.
const ToolPageInfo* ToolPageOf(int page) {
    for (const ToolPageInfo& info : kToolPages)
        if (info.page == page) return &info;
    return nullptr;
}

std::string ToolPageHelpAddress(int page) {
    const ToolPageInfo* info = ToolPageOf(page);
    return orva::chartview::HelpPageAddress(info ? info->helpPath : std::string_view());
}

// Answers for the target search, not the buttons: pages 29 to 31 return true here, yet
// ToolButtonActs still refuses their templates.
bool ToolPageHasTemplate(int page) { return page != 28 && page != 32; }

int ToolPageSettingsId(int page) {
    const ToolPageInfo* info = ToolPageOf(page);
    // For page 19 the id is that of type 26, the first in its list, even when the tool being
    // edited has type 7.
    return info ? orva::tools::Tool::CommandIdOfType(info->types.front()) : -1;
}

ToolTarget FindToolTarget(orva::chart::OrvaChart* chart, std::span<const int> types, const ToolDrawingState& drawing,
                          bool withTemplate) {
    ToolTarget target;
    // Without a chart the search ends before the drawing state is looked at, so a picked type
    // gives no template either.
    if (chart == nullptr) return target;
    for (const auto& tool : chart->GetTools())
        if (tool && tool->IsSelected() && ToolTypeIn(types, tool->GetKind())) {
            target.kind = ToolTarget::Kind::Tool;
            target.tool = tool.get();
            return target;
        }
    if (drawing.beingDrawn != nullptr && ToolTypeIn(types, drawing.beingDrawn->GetKind())) {
        target.kind = ToolTarget::Kind::Tool;
        target.tool = drawing.beingDrawn;
        return target;
    }
    // Reached only when neither a selected tool nor the one being drawn fits. A drawingType of -1
    // is in none of the table's lists, so it leaves the target at None.
    if (withTemplate && drawing.nextStyle != nullptr && ToolTypeIn(types, drawing.drawingType)) {
        target.kind = ToolTarget::Kind::Template;
        target.style = drawing.nextStyle;
    }
    return target;
}

// Returns a copy, so a changed field reaches the target only through SetTargetStyle. `kind`
// decides which pointer is followed and must agree with the one that is set.
orva::settings::ToolStyle TargetStyle(const ToolTarget& target) {
    if (target.kind == ToolTarget::Kind::Tool) return target.tool->GetStyle();
    if (target.kind == ToolTarget::Kind::Template) return *target.style;
    return {};
}

void SetTargetStyle(const ToolTarget& target, const orva::settings::ToolStyle& style) {
    if (target.kind == ToolTarget::Kind::Tool) target.tool->SetStyle(style);
    else if (target.kind == ToolTarget::Kind::Template) *target.style = style;
}

// A refused target returns before the hint, so no repaint is asked for. For a template,
// ToolButtonActs has already limited the page to 3 to 27, all of which are in the table.
void ToolQvnDefaults(int page, const ToolTarget& target, PageServices& services) {
    if (!ToolButtonActs(page, target)) return;
    if (target.kind == ToolTarget::Kind::Tool) target.tool->LoadFactoryDefaults();
    else orva::settings::GetProgDefaultToolStyle(ToolPageSettingsId(page), *target.style);
    // Comes after the load so that the refit works with the new defaults; a template has no placed
    // tool to refit.
    if (target.kind == ToolTarget::Kind::Tool) RefitToolOfPage(page, *target.tool);
    services.Hint(orva::document::hint::kRedraw);
}

void ToolMyDefaults(int page, const ToolTarget& target, PageServices& services) {
    if (!ToolButtonActs(page, target)) return;
    if (target.kind == ToolTarget::Kind::Tool) target.tool->LoadUserDefaults();
    else orva::settings::GetProgValToolStyle(ToolPageSettingsId(page), *target.style);
    if (target.kind == ToolTarget::Kind::Tool) RefitToolOfPage(page, *target.tool);
    services.Hint(orva::document::hint::kRedraw);
}

// Here the target is the source and the stored defaults are written, so no refit follows.
void ToolSaveAsMyDefault(int page, const ToolTarget& target, PageServices& services) {
    if (!ToolButtonActs(page, target)) return;
    if (target.kind == ToolTarget::Kind::Tool) target.tool->SaveUserDefaults();
    else orva::settings::SetProgValToolStyle(ToolPageSettingsId(page), *target.style);
    services.Hint(orva::document::hint::kRedraw);
}

void ToolApplyToAllCharts(int page, const ToolTarget& target, PageServices& services) {
    const ToolPageInfo* info = ToolPageOf(page);
    if (info == nullptr || !ToolButtonActs(page, target)) return;
    // Taken once before the loop, so every tool receives the same style.
    const orva::settings::ToolStyle source = TargetStyle(target);
    const bool fieldByField = page == 4 || page == 6;  // the line and multi-line pages
    for (orva::chart::OrvaChart* chart : services.BookCharts()) {
        if (chart == nullptr) continue;
        for (const auto& tool : chart->GetTools()) {
            // For a template target `target.tool` is null and matches no tool here, so every tool
            // of the page's types is changed, on the current chart as well.
            if (!tool || tool.get() == target.tool || !ToolTypeIn(info->types, tool->GetKind())) continue;
            orva::settings::ToolStyle copy = source;
            // Example: a source with optional words {5, 6, 7, 8} applied to a line with {1, 2, 3,
            // 4} and last word 9 leaves {5, 6, 3, 4} and 9.
            if (fieldByField) {
                const orva::settings::ToolStyle& kept = tool->GetStyle();
                copy.optional[2] = kept.optional[2];
                copy.optional[3] = kept.optional[3];
                copy.finalWord = kept.finalWord;
            }
            tool->SetStyle(copy);
            // The extras need a source tool, which a template lacks. The refit stays last so that
            // it sees both the new style and the extras.
            if (target.kind == ToolTarget::Kind::Tool) CopyToolPageExtras(page, *target.tool, *tool);
            RefitToolOfPage(page, *tool);
        }
    }
    services.Hint(orva::document::hint::kRedraw);
}


std::span<const std::wstring_view> ToolLabelSets() { return kToolLabelSets; }

// Index 3 sets the parentheses bit, 6 clears it, and the other flags stay. The index is stored
// unchecked, so the caller must pass a position in ToolLabelSets.
void ChooseLabelSet(orva::settings::ToolStyle& style, int index) {
    style.optional[0] = index;
    if (index % 2 != 0) style.flags |= orva::tools::toolflag::kParentheses;
    else style.flags &= ~orva::tools::toolflag::kParentheses;
}

}  // namespace orva::prefs
