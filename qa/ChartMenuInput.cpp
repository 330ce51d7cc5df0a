/*
 * Turns a chart menu command id into the labels leading to its item, then has that item chosen by
 * a right click on the chart window. The labels come from the same menu items BuildChartMenu gives
 * for the chart's present state, so the path has to be looked up afresh when that state changes.
 * The click goes to a spot of the price area clear of drawing tools, found from the geometry of a
 * paint made just before.
 */
#include "qa/ChartMenuInput.h"

#include <wx/menuitem.h>

#include "chart/OrvaChart.h"
#include "chartview/ChartMenus.h"
#include "chartview/wx/ChartView.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "qa/RealInput.h"
#include "tools/Tool.h"

namespace orva::qa {

namespace {

using orva::chartview::MenuItem;

std::string ShownMenuLabel(const std::string& text) {
    return wxMenuItem::GetLabelText(wxString::FromUTF8(orva::chartview::MenuLabelText(text))).utf8_string();
}

// Depth first, with `path` as the stack: a label is pushed before its submenu is searched and
// popped when nothing below matches, so a failed search leaves `path` as it came. An item with a
// submenu is not matched by its own id.
bool PathTo(const std::vector<MenuItem>& items, int commandId, std::vector<std::string>& path) {
    for (const MenuItem& item : items) {
        if (item.separator) continue;
        path.push_back(ShownMenuLabel(item.text));
        if (item.submenu.empty() ? item.id == commandId : PathTo(item.submenu, commandId, path)) return true;
        path.pop_back();
    }
    return false;
}

/// Whether a drawing tool would take a right press near the point (its menu
/// would open in place of the chart's).
bool ToolNear(orva::chart::OrvaChart& chart, int x, int y) {
    // Nine points are tried per tool: for x = 100, the columns 94, 100 and 106, on three rows
    // spaced alike.
    constexpr int kMargin = 6;
    for (const auto& tool : chart.GetTools())
        for (int dy = -kMargin; dy <= kMargin; dy += kMargin)
            for (int dx = -kMargin; dx <= kMargin; dx += kMargin)
                if (tool->HitTestBody(x + dx, y + dy) || tool->HitTestHandle(x + dx, y + dy) > -1) return true;
    return false;
}

}  // namespace

int ChartOverlaySwitch(int overlayKind) {
    for (const orva::chartview::OverlaySwitch& s : orva::chartview::OverlaySwitches())
        if (s.overlayId == overlayKind && s.menuText != nullptr) return s.settingId;
    return -1;
}

int ChartOverlayPrefsCommand(int overlayKind) {
    for (const orva::chartview::OverlayPage& p : orva::chartview::OverlayPages())
        if (p.overlayId == overlayKind) return p.commandId;
    return -1;
}

std::vector<std::string> ChartMenuPath(const orva::chart::OrvaChart& chart, int commandId) {
    std::vector<std::string> path;
    if (!PathTo(orva::chartview::BuildChartMenu(chart, 0, true), commandId, path)) path.clear();
    return path;
}

bool ChooseFromChartMenu(orva::chartview::ChartView& view, int commandId, std::string& problem) {
    orva::document::COrvaDoc* doc = view.GetDocument();
    orva::chart::OrvaChart* chart = doc != nullptr ? orva::document::ChartObjectOf(doc->GetCurrentChart()) : nullptr;
    if (chart == nullptr) {
        problem = "the chart window shows no chart";
        return false;
    }
    const std::vector<std::string> path = ChartMenuPath(*chart, commandId);
    if (path.empty()) {
        problem = "the chart menu has no item of command " + std::to_string(commandId);
        return false;
    }
    view.CaptureImage();  // a paint: the zones and the tools' places as shown now
    const auto& area = view.GetGeometry().zones.priceAreaRect;
    // A negative x means no spot yet and keeps the loops going. With top 0 and height 200 the rows
    // tried are 100, 91, 109, 82, 118 and so on, each from the middle to the right.
    wxPoint spot(-1, -1);
    // From the middle outwards, row by row.
    for (int step = 0; spot.x < 0 && step < area.Height() / 2; step += 9)
        for (int y : {area.top + area.Height() / 2 - step, area.top + area.Height() / 2 + step})
            for (int x = area.left + area.Width() / 2; spot.x < 0 && x < area.right - 8; x += 13)
                if (y > area.top + 8 && y < area.bottom - 8 && !ToolNear(*chart, x, y)) spot = wxPoint(x, y);
    if (spot.x < 0) {
        problem = "no spot of the price area free of drawing tools";
        return false;
    }
    if (RightClickChoose(view, spot, view, path, problem)) return true;
    // `path` is not empty here, so back() is the wanted item's own label.
    problem = "\"" + path.back() + "\" was not chosen from the chart menu: " + problem;
    return false;
}

}  // namespace orva::qa
