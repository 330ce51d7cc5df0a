// The drawing tools and order markers of the chart in their two layers (the
// backgrounds under the grid, a text tool's background and every tool over
// the bars), the labels of physical-commodity orders, the cursor lines that
// follow the mouse with the highlighted day, and the line at the last price.
#include <algorithm>
#include <vector>

#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawSupport.h"
#include "document/COrvaDoc.h"
#include "settings/ProgSettings.h"
#include "tools/Tool.h"
#include "tools/ToolCrosshair.h"

namespace orva::chartview {

using orva::platform::SurfaceStateGuard;
using orva::tools::Tool;
namespace tooltype = orva::tools::tooltype;

namespace {

// Order markers show whatever the drawing tools' show switch says; the account
// places and removes them.
using orva::tools::tooltype::IsOrderMarker;

/// Drawing tools show while the program's show switch is on; order markers always.
bool Visible(const Tool& tool, bool showTools) { return showTools || IsOrderMarker(tool.GetKind()); }

bool ShowToolsSwitch() {
    std::uint8_t on = 1;
    orva::settings::GetProgVal(orva::settings::setting::SHOW_TOOLS, &on, sizeof on);
    return on != 0;
}

}  // namespace

std::vector<Tool*> ChartDraw::ToolsInDrawingOrder() const {
    // The chart's list from its last tool to its first, so that the first
    // ends on top, then the book's tool being placed over all of them.
    std::vector<Tool*> order;
    if (chart != nullptr) {
        const auto& tools = chart->GetTools();
        for (auto it = tools.rbegin(); it != tools.rend(); ++it) {
            if (*it != nullptr) order.push_back(it->get());
        }
    }
    if (document != nullptr && document->GetPendingTool() != nullptr) order.push_back(document->GetPendingTool());
    return order;
}

void ChartDraw::DrawToolBackgrounds(DrawSurface& dc, bool backLayer) {
    if (chart == nullptr) return;
    SurfaceStateGuard guard(dc);
    const bool showTools = ShowToolsSwitch();
    for (Tool* tool : ToolsInDrawingOrder()) {
        const bool textTool = tool->GetKind() == tooltype::kText;
        if (!tool->HasBackground() || !Visible(*tool, showTools) || textTool == backLayer ||
            tool->IsInPriceChart() != pricePainter_) {
            continue;
        }
        SurfaceStateGuard toolGuard(dc);
        tool->DrawBackground(dc);
    }
}

void ChartDraw::DrawToolForegrounds(DrawSurface& dc) {
    if (chart == nullptr) return;
    SurfaceStateGuard guard(dc);
    const bool showTools = ShowToolsSwitch();
    for (Tool* tool : ToolsInDrawingOrder()) {
        if (!tool->HasForeground() || !Visible(*tool, showTools)) continue;
        const bool ownPane = tool->IsInPriceChart() == pricePainter_;
        SurfaceStateGuard toolGuard(dc);
        if (tool->GetKind() == tooltype::kCrosshair) {
            // A crosshair labels its price in its own pane and reaches across the other.
            auto* crosshair = dynamic_cast<orva::tools::ToolCrosshair*>(tool);
            if (crosshair == nullptr) continue;
            if (ownPane) {
                crosshair->DrawPriceLabel(dc, panelRect);
            } else {
                crosshair->DrawVerticalLine(dc, panelRect.top, panelRect.bottom);
            }
        } else if (ownPane) {
            tool->Draw(dc);
        }
    }
}

void ChartDraw::DrawPhysicalOrders(DrawSurface& dc) {
    if (chart == nullptr) return;
    SurfaceStateGuard guard(dc);
    for (const auto& tool : chart->GetTools()) {
        if (tool == nullptr || tool->GetKind() != tooltype::kOrderPhysical) continue;
        SurfaceStateGuard toolGuard(dc);
        tool->DrawLabel(dc);
    }
}

void ChartDraw::DrawCursorLines(DrawSurface& dc) {
    if (chart == nullptr || dc.IsPrinting()) return;
    SurfaceStateGuard guard(dc);
    const auto& s = chart->settings;
    const int override = document != nullptr ? document->GetHoverOverride() : -1;
    const int mode = override != -1 ? override : s.SHOW_CUSOR_PRICE;
    const bool lines = pointerShown && (mode == 1 || (mode != 0 && QueryKeyboard().ctrl));
    if (lines) {
        dc.SelectPen(support::PenFromRecord(s.PEN_CURSOR_LINE));
        const Point m = mousePoint;
        dc.Line(Point{panelRect.right, m.y}, m);
        // From the mouse the vertical line runs through the other pane: down
        // from the price pane, up from the indicator pane.
        const bool inThisPane = panelRect.Contains(m);
        const int end = pricePainter_ == inThisPane ? panelRect.bottom : panelRect.top;
        dc.Line(m, Point{m.x, end});
        const int half = std::max(s.PEN_CURSOR_LINE.width.x, 1) / 2 + 1;
        markBoxes.push_back(Rect{std::min(m.x, panelRect.right), m.y - half, panelRect.right, m.y + half});
        markBoxes.push_back(Rect{m.x - half, std::min(m.y, end), m.x + half, std::max(m.y, end)});
    }
    if (s.TICK_HILIGHT == 1 && !highlightRect.IsEmpty()) dc.FillRect(highlightRect, s.TICK_PEN_HL.color);
}

void ChartDraw::DrawLastPriceLine(DrawSurface& dc) {
    if (!pricePainter_ || chart == nullptr || chart->settings.SHOW_LAST_LINE != 1) return;
    const int count = chart->GetBarCount();
    const int current = chart->GetCurrentBar();
    if (current < 0 || current >= count) return;
    SurfaceStateGuard guard(dc);
    orva::platform::LogPen record = chart->settings.PEN_CURSOR_LINE;
    record.color = chart->settings.COLOR_LAST_LINE;
    dc.SelectPen(support::PenFromRecord(record));
    const BarScale bars = Bars();
    const ChartMapping mapping = ChartMapping::ForChart(chart, bars.Pitch(), panelRect, bars.originX);
    const int y = mapping.ChartToScreen(current, chart->GetClose(current), 50).y;
    dc.Line(Point{panelRect.left, y}, Point{panelRect.right, y});
    const int half = std::max(record.width.x, 1) / 2 + 1;
    markBoxes.push_back(Rect{panelRect.left, y - half, panelRect.right, y + half});
}

}  // namespace orva::chartview
