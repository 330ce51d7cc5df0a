/*
 * Paints a chart pane and translates between its pixels and the chart's bars and prices. Draw
 * takes the chart from the document, derives the bar spacing from the surface's resolution and the
 * chart's grid setting, and then runs a fixed table of passes from back to front. HitTest goes the
 * other way, using the panel rectangle and spacing that the last Draw left behind, so the bar
 * under the mouse is the bar that was painted there. PrepareVisibleBars works out the price range
 * of the drawn bars, with room for signal markers on the price pane. The keyboard query and the
 * watermark texts are shared by all painters of the process.
 */
#include "chartview/ChartDraw.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "chart/OrvaChart.h"
#include "chartview/ChartDrawSupport.h"
#include "document/COrvaDoc.h"
#include "settings/ProgSettings.h"

namespace orva::chartview {

using orva::platform::Pen;
using orva::platform::SurfaceStateGuard;
using orva::chart::OrvaChart;
namespace setting = orva::settings::setting;

// ---- Process-wide settings of the painters --------------------------------------

namespace {

std::function<KeyboardState()> g_keyboard;
WatermarkTexts g_watermark{"www.quorvane.example", "hedge.quorvane.example"};

}  // namespace

void SetKeyboardQuery(std::function<KeyboardState()> query) { g_keyboard = std::move(query); }
// Until a query is installed, the keyboard reads as a default KeyboardState.
KeyboardState QueryKeyboard() { return g_keyboard ? g_keyboard() : KeyboardState{}; }

// Returns a reference to the shared texts, so a later SetWatermarkTexts changes what a kept
// reference shows.
const WatermarkTexts& GetWatermarkTexts() { return g_watermark; }
void SetWatermarkTexts(WatermarkTexts texts) { g_watermark = std::move(texts); }

// ---- Coordinate mapping -----------------------------------------------------------

ChartMapping ChartMapping::ForChart(const OrvaChart* chart, int barSpacing, const Rect& priceRect, int originX) {
    ChartMapping m;
    m.barSpacing = barSpacing;
    m.priceRect = priceRect;
    m.originX = originX;
    // Without a chart the mapping keeps its default prices, bars and tick size; the spacing,
    // rectangle and origin are set either way.
    if (chart != nullptr) {
        m.topPrice = chart->DRAW_HIGH;
        m.bottomPrice = chart->drawLow;
        m.firstBar = chart->DRAW_START;
        m.lastBar = chart->drawEnd;
        // An invalid chart is not asked for its tick size; the mapping's default stays.
        if (chart->isValid) m.tickSize = chart->GetTickSize();
    }
    return m;
}

ChartPoint ChartMapping::ScreenToChart(int x, int y) const {
    ChartPoint p;
    const float spacing = static_cast<float>(barSpacing == 0 ? 1 : barSpacing);
    // This reduces to (x - originX) / spacing + firstBar + 0.5. With origin 53, spacing 6 and
    // first bar 0, x 53 gives 0.5 and x 55 gives about 0.83, so the whole part is the bar and a
    // fraction of one half marks its centre.
    const float f = (static_cast<float>(x) - (static_cast<float>(originX) - spacing)) / spacing +
                    static_cast<float>(firstBar) - 0.5f;
    p.bar = support::ToInt(f);
    // The fraction becomes a percentage of the bar's width, 50 being the centre, which is also the
    // value used when snapping.
    p.position = snapToCentre ? 50 : support::ToInt((f - static_cast<float>(p.bar)) * 100.0f);
    if (inPriceChart) {
        const float tick = tickSize == 0.0f ? 1.0f : tickSize;
        const float h = static_cast<float>(priceRect.Height() == 0 ? 1 : priceRect.Height());
        float price = topPrice - static_cast<float>(y - priceRect.top) / h * (topPrice - bottomPrice);
        // Adding one half before cutting off the fraction takes a positive price to its nearest
        // tick: 100.13 at a tick of 0.25 is 400.52, becomes 401.02, then 401 ticks, so 100.25.
        const double n = std::trunc(static_cast<double>(price) / tick + 0.5);
        price = static_cast<float>(n * tick);
        p.price = price;
    } else {
        const float h = static_cast<float>(plotRect.Height() == 0 ? 1 : plotRect.Height());
        // Outside the price chart the value is a percentage measured down from the top of
        // plotRect, held within 0 to 100 even when the mouse is above or below it.
        p.price = std::clamp(static_cast<float>(y - plotRect.top) * 100.0f / h, 0.0f, 100.0f);
    }
    return p;
}

// The counterpart of ScreenToChart: originX is the centre of firstBar, and position moves the
// point off the centre by a share of the spacing. Both sides drop the fraction, so the shifts are
// symmetric: at spacing 6, position 90 gives 2.4 and moves 2 pixels right, position 10 moves 2
// pixels left.
Point ChartMapping::ChartToScreen(int bar, float price, int position) const {
    Point p;
    const double base = (static_cast<double>(bar) - firstBar) * barSpacing + originX;
    double shift = 0;
    if (position > 50) shift = std::trunc(static_cast<double>(barSpacing) * (position - 50) / 100.0);
    if (position < 50) shift = -std::trunc(static_cast<double>(barSpacing) * (50 - position) / 100.0);
    p.x = support::ToInt(base + shift);
    if (inPriceChart) {
        const float range = topPrice - bottomPrice;
        // An empty price range would divide by zero, so the point goes to y 0 of the surface.
        if (range == 0.0f) {
            p.y = 0;
        } else {
            const float t = (topPrice - price) / range;
            // A price between two rows goes to the lower one: with 430 to 370 over 300 pixels,
            // 429.9 lies half a pixel down and lands on row 1.
            p.y = priceRect.top + support::ToInt(std::ceil(t * static_cast<float>(priceRect.Height())));
        }
    } else {
        p.y = support::ToInt(static_cast<double>(price) / 100.0 * plotRect.Height() + plotRect.top);
    }
    return p;
}

// ---- The painter ------------------------------------------------------------------

ChartDraw::ChartDraw(bool pricePainter) : pricePainter_(pricePainter) {
    watermarkFont.height = 110;
    watermarkFont.weight = 400;
    watermarkFont.SetFaceName(L"Georgia");
}

ChartDraw::~ChartDraw() = default;

int ChartDraw::Pitch() const {
    // The negated comparison also catches a spacing that is not a number, so the pitch is at least
    // 1 and can be divided by.
    if (!(barSpacing >= 1.0f)) return 1;
    return support::ToInt(barSpacing);
}

BarScale ChartDraw::Bars() const {
    // While gridPitch is 0, as after Reset, the whole-pixel bar spacing stands in for it. Draw's
    // passes and HitTest need the same scale, or the highlight would slip off the bars.
    return BarScale::ForPane(panelRect.left, firstBarX, gridPitch > 0 ? gridPitch : Pitch(), FirstDrawnBar());
}

int ChartDraw::FirstDrawnBar() const { return chart ? chart->DRAW_START : 0; }
int ChartDraw::LastDrawnBar() const { return chart ? chart->drawEnd : 0; }
double ChartDraw::TopPrice() const { return chart ? chart->DRAW_HIGH : 0.0; }
double ChartDraw::BottomPrice() const { return chart ? chart->drawLow : 0.0; }

void ChartDraw::Pass(const char* name) {
    // The log is kept only on request; Draw empties it at its start, so it describes one painting.
    if (recordPasses_) passLog_.emplace_back(name);
}

void ChartDraw::Reset() {
    gridPitch = 0;
    panelRect = Rect{};
    highlightRect = Rect{};
}

void ChartDraw::ChartBarWidth(const orva::chart::OrvaChart& chart, int& gridValue, int& darkInterval,
                              int& barStyleOut) {
    barStyleOut = chart.settings.TICK_STYLE;
    // A style outside 0 to 7 reads the grid values of slot 0, but the caller still receives the
    // style as it was stored.
    const std::size_t index = barStyleOut >= 0 && barStyleOut < 8 ? static_cast<std::size_t>(barStyleOut) : 0;
    gridValue = chart.settings.GRID_VALUES[index];
    darkInterval = chart.settings.GRID_BOLD_VALUES[index];
}

void ChartDraw::GetBarWidth(int& gridValue, int& darkInterval, int& barStyleOut) const {
    if (chart != nullptr) {
        ChartBarWidth(*chart, gridValue, darkInterval, barStyleOut);
        return;
    }
    // Both tables are indexed by the bar style, so their entries must stay in the same order as
    // the styles and as each other.
    static constexpr int kSpace[8] = {setting::GRID_SPACE,      setting::GRID_SPACE_HLC,  setting::GRID_SPACE_C,
                                      setting::GRID_SPACE_CNDL, setting::GRID_SPACE_NONE, setting::GRID_SPACE_USER2,
                                      setting::GRID_SPACE_USER3, setting::GRID_SPACE_C_EX};
    static constexpr int kBold[8] = {setting::GRID_BOLD,      setting::GRID_BOLD_HLC,  setting::GRID_BOLD_C,
                                     setting::GRID_BOLD_CNDL, setting::GRID_BOLD_NONE, setting::GRID_BOLD_USER2,
                                     setting::GRID_BOLD_USER3, setting::GRID_BOLD_C_EX};
    std::int32_t style = 0;
    orva::settings::GetProgVal(setting::TICK_TYPE, &style, sizeof style);
    // An out-of-range stored style would index past the tables. It is replaced by 0 and written
    // back, so the next read finds a valid one.
    if (style < 0 || style > 7) {
        style = 0;
        orva::settings::SetProgVal(setting::TICK_TYPE, &style, sizeof style);
    }
    barStyleOut = style;
    std::int32_t value = 0;
    orva::settings::GetProgVal(kSpace[style], &value, sizeof value);
    gridValue = value;
    // Cleared between the reads, so that the grid spacing cannot pass for the bold interval if the
    // second read leaves the value untouched.
    value = 0;
    orva::settings::GetProgVal(kBold[style], &value, sizeof value);
    darkInterval = value;
}

void ChartDraw::Draw(DrawSurface& dc, const Rect& rect, orva::document::COrvaDoc* doc) {
    passLog_.clear();
    markBoxes.clear();
    // Restores the surface's state on every way out, including the early return when there is no
    // chart.
    SurfaceStateGuard guard(dc);
    dc.SetClipRect(rect);
    panelRect = rect;
    document = doc;
    // Without a document the painter keeps the chart it already has.
    if (doc != nullptr) {
        // A chart without bars (its data still loading or already unloaded)
        // is painted as no chart: the picture with the document's progress text.
        orva::document::BookChart* current = doc->GetCurrentChart();
        chart = current != nullptr ? current->GetOrvaChart() : nullptr;
        if (chart != nullptr && chart->GetBarCount() <= 0) chart = nullptr;
    }

    int gridValue = 0;
    int darkInterval = 0;
    GetBarWidth(gridValue, darkInterval, barStyle);
    // The grid value is bars per inch and is divided by next, so 0 becomes 8. At 96 pixels an
    // inch, 16 gives a spacing of 6 and the fallback gives 12.
    if (gridValue == 0) gridValue = 8;
    barSpacing = static_cast<float>(dc.PixelsPerInch().cx) / static_cast<float>(gridValue);
    // A dense grid would put several bars on one pixel: 200 an inch at 96 pixels gives 0.48, which
    // is raised to 1.
    if (!(barSpacing >= 1.0f)) barSpacing = 1.0f;
    // Every pass, the first-notice shading included, places bars at this pitch.
    ComputeGridPitch(dc);

    // On paper the background is left out unless the chart asks for it. Without a chart it is
    // painted in any case.
    const bool printBackground = !dc.IsPrinting() || (chart != nullptr && chart->settings.PRNT_BACKCLR != 0);
    if (chart == nullptr || printBackground) {
        Pass("DrawBackground");
        DrawBackground(dc);
    }
    // The code below and the pass table use the chart without testing it, so this return must stay
    // ahead of them.
    if (chart == nullptr) {
        Pass("DrawNoChart");
        DrawNoChart(dc, rect);
        return;
    }

    legendLine = 1;
    // Marked tools are removed before the first tool layer is painted, so that none of the passes
    // still finds them.
    chart->RemoveMarkedTools();
    // The gaps of dashed and dotted lines show what lies under them, and a
    // pass that fills behind its text fills in the chart's background.
    dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
    dc.SetBackgroundColor(chart->settings.COLOR_CHART_BKG & 0xFFFFFF);
    // Printed without its background, the pane's texts stand on the white
    // paper: the header's white line and the light legends are printed in
    // colours that read there.
    if (!printBackground) dc.SetTextGround(orva::platform::MakeColor(255, 255, 255));

    using PassFn = void (ChartDraw::*)(DrawSurface&);
    // A step either names a method in pass or leaves it null and picks a tool layer. The order of
    // the table is the stacking order: a later pass paints over an earlier one, so back tools lie
    // under the price bars, front tools over them, and the watermark comes last.
    struct Step {
        const char* name;
        PassFn pass;
        int toolLayer;  ///< the tool layers: 1 back, 0 front; -1 another pass
    };
    // The passes in their order.
    static const Step kSteps[] = {
        {"DrawToolBackgrounds(back)", nullptr, 1},
        {"DrawVolumeByPrice", &ChartDraw::DrawVolumeByPrice, -1},
        {"DrawLightGrid", &ChartDraw::DrawLightGrid, -1},
        {"DrawDarkGrid", &ChartDraw::DrawDarkGrid, -1},
        {"DrawDayLines", &ChartDraw::DrawDayLines, -1},
        {"DrawHeader", &ChartDraw::DrawHeader, -1},
        {"DrawPivotPoints", &ChartDraw::DrawPivotPoints, -1},
        {"DrawMovingAverages", &ChartDraw::DrawMovingAverages, -1},
        {"DrawHistoricalAverages", &ChartDraw::DrawHistoricalAverages, -1},
        {"DrawBollingerBands", &ChartDraw::DrawBollingerBands, -1},
        {"DrawMac10x8", &ChartDraw::DrawMac10x8, -1},
        {"DrawMac3x3", &ChartDraw::DrawMac3x3, -1},
        {"DrawDonchianChannel", &ChartDraw::DrawDonchianChannel, -1},
        {"DrawParabolicSar", &ChartDraw::DrawParabolicSar, -1},
        {"DrawAtrStop", &ChartDraw::DrawAtrStop, -1},
        {"DrawZigZag", &ChartDraw::DrawZigZag, -1},
        {"DrawHerdTide", &ChartDraw::DrawHerdTide, -1},
        {"DrawCrestLines", &ChartDraw::DrawCrestLines, -1},
        {"DrawAlligator", &ChartDraw::DrawAlligator, -1},
        {"DrawKeltnerBands", &ChartDraw::DrawKeltnerBands, -1},
        {"DrawRibbon", &ChartDraw::DrawRibbon, -1},
        {"DrawIchimoku", &ChartDraw::DrawIchimoku, -1},
        {"DrawCandlePatterns", &ChartDraw::DrawCandlePatterns, -1},
        {"DrawHedgeInfo", &ChartDraw::DrawHedgeInfo, -1},
        {"DrawNetPosition", &ChartDraw::DrawNetPosition, -1},
        {"DrawCropCost", &ChartDraw::DrawCropCost, -1},
        {"DrawPriceBars", &ChartDraw::DrawPriceBars, -1},
        {"DrawIndicatorPanels", &ChartDraw::DrawIndicatorPanels, -1},
        {"DrawSignalMarkers", &ChartDraw::DrawSignalMarkers, -1},
        {"DrawToolBackgrounds(front)", nullptr, 0},
        {"DrawToolForegrounds", &ChartDraw::DrawToolForegrounds, -1},
        {"DrawPhysicalOrders", &ChartDraw::DrawPhysicalOrders, -1},
        {"DrawCursorLines", &ChartDraw::DrawCursorLines, -1},
        {"DrawLastPriceLine", &ChartDraw::DrawLastPriceLine, -1},
        {"DrawWatermark", &ChartDraw::DrawWatermark, -1},
    };
    for (const Step& step : kSteps) {
        // The light grid goes with the background, while the dark grid is still printed. Skipped
        // steps do not reach Pass, so the log lists only what ran.
        if (step.pass == &ChartDraw::DrawLightGrid && !printBackground) continue;
        if (step.pass == &ChartDraw::DrawHistoricalAverages && chart->TYPE != orva::chart::chart_type::kContractDaily) {
            continue;
        }
        Pass(step.name);
        if (step.pass != nullptr) {
            (this->*step.pass)(dc);
        } else {
            DrawToolBackgrounds(dc, step.toolLayer == 1);
        }
    }
}

// ---- Vertical range ------------------------------------------------------------------

void ChartDraw::PrepareVisibleBars() {
    // Sets visibleHigh and visibleLow from the bars drawn. On the price pane with signals shown,
    // it then widens them so the markers above and below the bars fit; each early return past that
    // point leaves the plain range standing.
    if (chart == nullptr) return;
    OrvaChart& c = *chart;
    const int first = c.DRAW_START;
    const int last = c.drawEnd;
    float high = 0;
    float low = 0;
    int a = first;
    int b = last;
    // The scan gets copies of the bar bounds, so first and last stay as they are for the loop
    // below. If it finds no range, the chart's overall high and low are used.
    if (!c.ScanHighLow(high, low, a, b)) {
        int highBar = 0;
        int lowBar = 0;
        c.GetOverallHighLow(high, highBar, low, lowBar);
    }
    visibleHigh = high;
    visibleLow = low;
    if (!pricePainter_) return;

    const int count = c.GetBarCount();
    // The loop reads signal flags and prices up to last, so last must lie inside both lists.
    if (c.settings.SHOW_BUYSELL == 0 || last < 0 || static_cast<std::size_t>(last) >= c.signalFlags.size() ||
        last >= count) {
        return;
    }
    // Room converted from pixels to price needs a scale.
    if (!(rangePixelsPerPrice > 0.0)) return;
    const bool fullContract = c.settings.FULL_LAST != 0;
    const int current = c.GetCurrentBar();
    if (!fullContract && current < 0) return;
    const orva::marketdata::VDate currentDate = fullContract ? orva::marketdata::VDate() : c.GetBarDate(current);
    // A month counts as 30 days, so a MONTH_LAST of 3 gives a limit of 90.
    const long long periodDays = 30LL * c.settings.MONTH_LAST;

    // The height in pixels allowed for one marker grows with the bar spacing and stops growing at
    // 12: spacing 6 gives 16, spacing 12 or more gives 33.
    const float step = std::trunc(2.0f * std::sqrt(2.0f) * std::min(barSpacing, 12.0f));
    const float margin = 20.0f * static_cast<float>(PrintScale());
    const auto& sources = SignalSources();
    for (int i = std::max(first, 0); i <= last; ++i) {
        // Bars after the current one skip the age test; earlier ones and the current one need two
        // set dates and a difference below the limit.
        if (!fullContract && i <= current) {
            const orva::marketdata::VDate date = c.GetBarDate(i);
            if (date.IsUnset() || currentDate.IsUnset() || !(currentDate.Compare(date) < periodDays)) continue;
        }
        const orva::indicators::SignalFlags& flags = c.signalFlags[static_cast<std::size_t>(i)];
        int buys = 0;
        int sells = 0;
        for (const SignalSource& source : sources) {
            if (!source.enabled(c)) continue;
            int nb = 0;
            int ns = 0;
            // A source without a signal on this bar adds no marker. Any other adds exactly one, to
            // the buys or the sells, however many bits it has set.
            if (!flags.CountBits(source.mask, nb, ns)) continue;
            if (flags.Test(source.mask, source.line, source.kind) == 1) {
                ++buys;
            } else {
                ++sells;
            }
        }
        const float rppp = static_cast<float>(rangePixelsPerPrice);
        // Sell markers need room above the high and buy markers below the low; the margin is added
        // even without signals. With step 16, two sells, margin 20 and 5 pixels a price unit, that
        // is (32 + 20) / 5 = 10.4 units.
        const float up = c.GetHigh(i) + (step * static_cast<float>(sells) + margin) / rppp;
        const float down = c.GetLow(i) - (step * static_cast<float>(buys) + margin) / rppp;
        if (up > visibleHigh) visibleHigh = up;
        if (down < visibleLow) visibleLow = down;
    }
}

// ---- Hit test ---------------------------------------------------------------------------

ChartPoint ChartDraw::HitTest(int x, int y) {
    mousePoint = Point{x, y};
    ChartPoint result;
    // The chart is taken from the document again, since the current one may have changed since the
    // last painting.
    if (document != nullptr) {
        orva::document::BookChart* current = document->GetCurrentChart();
        chart = current != nullptr ? current->GetOrvaChart() : nullptr;
    }
    if (chart == nullptr) {
        highlightRect = Rect{};
        return result;
    }
    const BarScale bars = Bars();
    if (pricePainter_ && panelRect.Contains(Point{x, y})) {
        result = ChartMapping::ForChart(chart, bars.Pitch(), panelRect, bars.originX).ScreenToChart(x, y);
    } else {
        ChartMapping mapping = ChartMapping::ForChart(chart, bars.Pitch(), Rect{}, bars.originX);
        mapping.plotRect = panelRect;
        result = mapping.ScreenToChart(x, y);
        // Away from the price area only the bar and the position count, so the price the mapping
        // worked out is dropped.
        result.price = 0.0f;
    }
    const KeyboardState keys = QueryKeyboard();
    // With TICK_HILIGHT at 0 or below, the column under the mouse is always highlighted; with a
    // positive value it takes Shift or Caps Lock. Otherwise the rectangle is emptied, so an old
    // highlight does not linger.
    if (keys.shift || keys.capsLock || chart->settings.TICK_HILIGHT <= 0) {
        highlightRect = bars.Column(result.bar, panelRect.top, panelRect.bottom);
    } else {
        highlightRect = Rect{};
    }
    return result;
}

// ---- Passes of later features: nothing is drawn yet ----------------------------------------


}  // namespace orva::chartview
