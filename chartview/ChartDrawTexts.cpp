// The on-screen texts of the price pane: the header line with the prices,
// volume, open interest and change of the bar under the mouse (or of the
// current bar), and on a daily contract chart of a book that hedges physical
// positions the share of them hedged, the unpriced net position and, for a
// crop, each hedge's cost and profit per acre in the top right corner. Drawn
// only while the chart's on-screen text switch (F9) is on.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"
#include "document/COrvaDoc.h"
#include "platform/Utf8.h"
#include "settings/ProgSettings.h"
#include "settings/RegistryServices.h"
#include "trading/HedgeInfo.h"
#include "trading/OrvaAccount.h"

namespace orva::chartview {

using orva::chart::OrvaChart;
using orva::platform::SurfaceStateGuard;

namespace {

/// Line height of the on-screen texts: the font's text height, 13 when the
/// surface cannot tell.
int TextLineHeight(const DrawSurface& dc) {
    const int h = dc.TextHeight();
    return h > 0 ? h : 13;
}

/// A whole number of a volume or open interest figure, truncated and held
/// within the int range.
long long WholeFigure(float value) {
    if (!(value == value)) return 0;
    const double clamped = std::clamp(static_cast<double>(value), -2147483648.0, 2147483647.0);
    return static_cast<long long>(std::trunc(clamped));
}

std::string Price(const OrvaChart& c, double price) { return orva::platform::WideToUtf8(c.FormatPrice(price)); }

std::string HeaderText(const OrvaChart& c, int pointedBar) {
    const int count = c.GetBarCount();
    if (count <= 0) return std::string();
    const int current = std::clamp(c.GetCurrentBar(), 0, count - 1);
    const int b = pointedBar > 0 && pointedBar <= current ? pointedBar : current;
    const int previous = b > 0 ? b - 1 : b;

    const double close = c.GetClose(b);
    const double previousClose = c.GetClose(previous);
    const double change = close - previousClose;
    const double percent = previousClose == 0.0 ? 0.0 : change * 100.0 / previousClose;

    char percentText[64];
    std::snprintf(percentText, sizeof percentText, "%.2f%%", percent);
    const std::string changeText = Price(c, change) + " (" + percentText + ")";

    const long long volume = WholeFigure(c.GetVolume(b));
    const long long openInterest = WholeFigure(c.GetOpenInterest(b));
    // A spread bar's open holds the legs' money difference; its price is the
    // close, which the chart draws and its high and low repeat.
    const double open = c.TYPE == orva::chart::chart_type::kSpread ? close : c.GetOpen(b);
    std::string line = "O: " + Price(c, open) + "  H: " + Price(c, c.GetHigh(b)) +
                       "  L: " + Price(c, c.GetLow(b)) + "  C: " + Price(c, close);
    if (b != current || volume != 0) {
        line += " VOL: " + std::to_string(volume) + " OI: " + std::to_string(openInterest);
    }
    line += " Chg: " + changeText;
    return line;
}

}  // namespace

void ChartDraw::WriteLegendLine(DrawSurface& dc, const std::string& line) {
    SurfaceStateGuard guard(dc);
    dc.SelectFont(chart->settings.HUD_FONT);
    dc.SetTextColor(chart->settings.COLOR_ONSCREEN_TEXT);
    dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
    const int h = TextLineHeight(dc);
    const Point at{panelRect.left + 10 * PrintScale(), GetLegendLineY(legendLine, h)};
    dc.TextOut(at.x, at.y, line);
    const orva::platform::Size extent = dc.TextExtent(line);
    markBoxes.push_back(Rect{at.x, at.y, at.x + extent.cx, at.y + std::max(extent.cy, h)});
    ++legendLine;
}

void ChartDraw::DrawHeader(DrawSurface& dc) {
    if (!pricePainter_ || chart == nullptr || chart->settings.F9_TOGGLE == 0) return;
    const std::string line = HeaderText(*chart, pointedBar);
    if (!line.empty()) WriteLegendLine(dc, line);
}

bool ChartDraw::HedgeTextsShown() const {
    return pricePainter_ && chart != nullptr && document != nullptr && chart->settings.F9_TOGGLE != 0 &&
           chart->TYPE == orva::chart::chart_type::kContractDaily && document->IsHedgingEnabled();
}

void ChartDraw::DrawHedgeInfo(DrawSurface& dc) {
    if (!HedgeTextsShown()) return;
    std::int32_t side = 0;
    orva::settings::GetProgVal(orva::settings::setting::HEDGING_SIDE, &side, sizeof side);
    std::string line = "% Hedged";
    line += side == 0 ? "/Sold - " : side == 1 ? "/Bought - " : " - ";
    const orva::trading::OrvaAccount& account = document->GetAccount();
    char text[96];
    std::snprintf(text, sizeof text, "This Chart: %.0f%% ", 100.0 * account.GetSymbolPositionValue(chart->GetContractKey()));
    line += text;
    if (document->HasOtherChartOfSameKind()) {
        std::snprintf(text, sizeof text, "Overall: %.0f%%",
                      100.0 * account.GetSymbolPositionValue(orva::marketdata::ContractKey()));
        line += text;
    }
    WriteLegendLine(dc, line);
}

void ChartDraw::DrawNetPosition(DrawSurface& dc) {
    if (!HedgeTextsShown()) return;
    WriteLegendLine(dc, "Unpriced Net Position - This Chart: " +
                            orva::platform::WideToUtf8(document->GetAccount().GetPositionText()));
}

std::wstring CropUnitText(std::wstring unit, std::int32_t symbolId) {
    constexpr std::int32_t kAcreSymbols[] = {271877, 121925};
    if (unit == L"bu" ||
        std::find(std::begin(kAcreSymbols), std::end(kAcreSymbols), symbolId) != std::end(kAcreSymbols))
        return L"Acre";
    if (!unit.empty() && unit.back() == L's') unit.pop_back();
    return unit;
}

namespace {

std::string CropCostLine(const orva::trading::HedgeInfo& record, const std::wstring& unit) {
    const std::string description = orva::platform::WideToUtf8(record.description);
    if (record.IsOldCrop()) return description + ":  OLD CROP";
    const auto dollars = [](orva::trading::Money m) {
        char text[64];
        std::snprintf(text, sizeof text, "%.f", m.ToFraction());
        return orva::platform::WideToUtf8(orva::settings::FormatLocaleNumber(text));
    };
    const std::string u = orva::platform::WideToUtf8(unit);
    return description + ":  Cost/" + u + ": $" + dollars(record.valuePerAcreA) + "   Profit/" + u + ": $" +
           dollars(record.valuePerAcreB);
}

}  // namespace

void ChartDraw::DrawCropCost(DrawSurface& dc) {
    if (!HedgeTextsShown() || !orva::trading::OrvaAccount::IsCropCommodity(chart->GetContractKey())) return;
    SurfaceStateGuard guard(dc);
    dc.SelectFont(chart->settings.HUD_FONT);
    dc.SetTextColor(chart->settings.COLOR_ONSCREEN_TEXT);
    dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
    const int h = TextLineHeight(dc);
    const std::wstring unit = CropUnitText(chart->GetUnitAbbrevText(), chart->GetContractKey().GetSymbolId());
    // The top right corner, right-aligned, on lines counted apart from the legend's.
    int line = 1;
    const auto [first, last] = document->GetAccount().HedgeRecords().equal_range(chart->GetContractKey());
    for (auto it = first; it != last; ++it) {
        if (it->second == nullptr) continue;
        const std::string text = CropCostLine(*it->second, unit);
        const orva::platform::Size extent = dc.TextExtent(text);
        const Point at{panelRect.right - 10 * PrintScale() - extent.cx, GetLegendLineY(line, h)};
        dc.TextOut(at.x, at.y, text);
        markBoxes.push_back(Rect{at.x, at.y, at.x + extent.cx, at.y + std::max(extent.cy, h)});
        ++line;
    }
}

}  // namespace orva::chartview
