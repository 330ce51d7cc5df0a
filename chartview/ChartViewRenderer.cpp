#include "chartview/ChartViewRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <optional>

#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawPanels.h"
#include "chartview/PanelCaptions.h"
#include "document/COrvaDoc.h"
#include "indicators/IndicatorIds.h"
#include "tools/Tool.h"
#include "settings/ProgSettings.h"
#include "platform/Utf8.h"

namespace orva::chartview {

using orva::platform::MakeColor;
using orva::platform::Pen;
using orva::platform::RgbaImage;
using orva::platform::Segment;
using orva::platform::SurfaceStateGuard;
namespace setting = orva::settings::setting;

namespace {

std::atomic<int> g_screenDpiX{1};
std::atomic<int> g_screenDpiY{1};

/// The label whose width decides how many bars fit left of the order labels.
constexpr const char* kOrderLabelSample = "  Short (1) @ 71.53 PL: $-5730.00  ";
constexpr const char* kTitleSample = "MPROBX";
constexpr const char* kNoChartsText = "No Open Charts";

/// The grid value of the painter's bar style: bars per inch, 0 counting as 8
/// as the painter counts it, so that the fit and the bars use one spacing.
int GridValueOf(const ChartDraw& draw, int& darkInterval) {
    int gridValue = 0;
    int style = 0;
    draw.GetBarWidth(gridValue, darkInterval, style);
    return gridValue != 0 ? gridValue : 8;
}

float SpacingFor(int dpiX, int gridValue) {
    const float s = static_cast<float>(dpiX) / static_cast<float>(gridValue);
    return s >= 1.0f ? s : 1.0f;
}

/// The fit's questions answered by the chart and the price painter.
class ChartFitPrices final : public FitPrices {
public:
    ChartFitPrices(orva::chart::OrvaChart& chart, ChartDraw& priceDraw) : chart_(chart), draw_(priceDraw) {}

    bool ScanHighLow(int first, int last, float& high, float& low) const override {
        int f = first;
        int l = last;
        return chart_.ScanHighLow(high, low, f, l);
    }
    void FullRange(float& high, float& low) const override {
        int highBar = 0;
        int lowBar = 0;
        chart_.GetOverallHighLow(high, highBar, low, lowBar);
    }
    void VisibleBars(const ChartViewState& state, double barFitScale, double& high, double& low) override {
        chart_.DRAW_START = state.drawStart;
        chart_.drawEnd = state.drawEnd;
        draw_.chart = &chart_;
        draw_.rangePixelsPerPrice = barFitScale;
        draw_.PrepareVisibleBars();
        high = draw_.visibleHigh;
        low = draw_.visibleLow;
    }

private:
    orva::chart::OrvaChart& chart_;
    ChartDraw& draw_;
};

orva::platform::LogFont TitleFont() {
    orva::platform::LogFont font;
    if (orva::settings::GetProgValLogFont(setting::FONT_CHTTITLE, font) > 0) return font;
    font = orva::platform::LogFont{};
    font.height = 100;
    font.weight = 700;
    font.SetFaceName(L"Arial");
    return font;
}

/// A small picture for the corner box: three price bars over a rising line.
RgbaImage MakeCornerLogo() {
    RgbaImage image;
    image.width = 59;
    image.height = 23;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
    auto put = [&](int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
        std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
        p[0] = static_cast<std::uint8_t>(orva::platform::ColorRed(c));
        p[1] = static_cast<std::uint8_t>(orva::platform::ColorGreen(c));
        p[2] = static_cast<std::uint8_t>(orva::platform::ColorBlue(c));
        p[3] = 255;
    };
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) put(x, y, 0);
    const Color green = MakeColor(0, 200, 80);
    const Color red = MakeColor(220, 40, 40);
    struct Bar {
        int x, high, low, open, close;
        Color colour;
    } bars[] = {{14, 8, 18, 16, 10, green}, {26, 11, 19, 12, 17, red}, {38, 4, 15, 13, 6, green}};
    for (const Bar& b : bars) {
        for (int y = b.high; y <= b.low; ++y) put(b.x, y, b.colour);
        for (int x = b.x - 3; x < b.x; ++x) put(x, b.open, b.colour);
        for (int x = b.x + 1; x <= b.x + 3; ++x) put(x, b.close, b.colour);
    }
    for (int x = 6; x < 53; ++x) put(x, 20 - (x - 6) * 16 / 47, MakeColor(200, 200, 200));
    return image;
}

}  // namespace

void ChartViewRenderer::HandToolsTheGeometry(orva::chart::OrvaChart& chart, orva::document::COrvaDoc* document) {
    const ViewZones& z = geometry_.zones;
    toolOriginX_ = z.priceAreaRect.left + scale_.scrollRemainder;
    orva::tools::ToolDrawContext context;
    context.plotRect = z.panelRect;
    context.barSpacing = std::max(priceDraw_->gridPitch, 1);
    context.priceRect = z.priceAreaRect;
    context.topPrice = chart.DRAW_HIGH;
    context.bottomPrice = chart.drawLow;
    context.firstBar = chart.DRAW_START;
    context.lastBar = chart.drawEnd;
    context.originX = &toolOriginX_;
    context.atUsersSize = atUsersSize_;
    toolContext_ = context;
    orva::tools::SetDrawContextAll(chart.GetTools(), context);
    if (document != nullptr && document->GetPendingTool() != nullptr) document->GetPendingTool()->SetDrawContext(context);
}

void ChartViewRenderer::HandToolTheGeometry(orva::tools::Tool& tool) const { tool.SetDrawContext(toolContext_); }

void ChartViewRenderer::SetCursorPoint(int bar, float price) {
    cursorBar_ = bar;
    cursorPrice_ = price;
    priceDraw_->pointedBar = bar;
    pointedChart_ = priceDraw_->chart;
    priceDraw_->pointerShown = panelDraw_->pointerShown = true;
}

int ScreenDpiX() { return g_screenDpiX.load(); }
int ScreenDpiY() { return g_screenDpiY.load(); }

int ReadPlayMode() {
    std::int32_t mode = 0;
    orva::settings::GetProgVal(setting::PLAY_END_TWO, &mode, sizeof mode);
    if (mode == -1) {
        std::uint8_t old = 0;
        orva::settings::GetProgVal(setting::PLAY_TO_END, &old, sizeof old);
        mode = old;
    }
    return mode;
}

const RgbaImage& ChartViewRenderer::CornerLogo() {
    static const RgbaImage logo = MakeCornerLogo();
    return logo;
}

ChartViewRenderer::ChartViewRenderer()
    : priceDraw_(std::make_unique<ChartDraw>(true)), panelDraw_(std::make_unique<ChartDraw>(false)) {
    SetScreenResolution(96, 96);
}

ChartViewRenderer::~ChartViewRenderer() = default;

void ChartViewRenderer::SetScreenResolution(int dpiX, int dpiY) {
    dpiX = std::max(dpiX, 1);
    dpiY = std::max(dpiY, 1);
    g_screenDpiX = dpiX;
    g_screenDpiY = dpiY;
    sizes_ = FixedSizesForResolution(dpiX, dpiY);
}

void ChartViewRenderer::MeasureAxisSizes(DrawSurface& screen, orva::document::COrvaDoc* document) {
    orva::chart::OrvaChart* chart = PaintableChart(document);
    if (chart == nullptr) return;
    SurfaceStateGuard guard(screen);
    screen.SelectFont(chart->settings.RULER_FONT);
    const int bar = std::clamp(chart->GetCurrentBar(), 0, chart->GetBarCount() - 1);
    const std::string close = orva::platform::WideToUtf8(chart->FormatClose(bar)) + "XXX";
    const orva::platform::Size ruler = screen.TextExtent(close);
    screen.SelectFont(orva::document::COrvaDoc::GetChartFont(setting::FONT_CHTTITLE));
    const orva::platform::Size title = screen.TextExtent(kTitleSample);
    sizes_.priceAxisWidth = std::max(ruler.cx, title.cx);
    sizes_.dateAxisHeight = 2.0 * ruler.cy;
}

bool ChartViewRenderer::SetCurrentBar(orva::document::COrvaDoc* document, int bar) {
    // A chart without bars has no bar to move to (and no date for the
    // account's margin check): nothing happens.
    orva::chart::OrvaChart* chart = PaintableChart(document);
    if (chart == nullptr) return false;
    // The book moves its current bar as a step does: the account follows to
    // the bar's date (its margin check recomputes it), so that no marker,
    // ledger row or figure shows the account of another day; the views are
    // told, the Autopilot and the volume-by-price profile follow.
    document->StepCurrentBar(ClampCurrentBar(bar, chart->GetBarCount()) - chart->GetCurrentBar());
    dirty_.toolContext = true;
    return true;
}

void ChartViewRenderer::SetAllDirty() {
    dirty_ = DirtyFlags{};
}

void ChartViewRenderer::RequestRelayout() { scale_.relayoutPending = true; }

void ChartViewRenderer::FollowChart(const orva::chart::OrvaChart& chart) {
    if (&chart == followedChart_) return;
    followedChart_ = &chart;
    int grid = 0, darkInterval = 1, style = 0;
    ChartDraw::ChartBarWidth(chart, grid, darkInterval, style);
    scale_.barSpacing = SpacingFor(std::max(ScreenDpiX(), 1), grid != 0 ? grid : 8);
    scale_.scrollRemainder = FirstBarCentre(scale_.barSpacing);
    ViewZones& z = geometry_.zones;
    z.barsBeforeLabel = BarsBeforeLabel(z.priceAreaRect.Width(), orderLabelWidth_, scale_.barSpacing);
}

orva::chart::OrvaChart* ChartViewRenderer::PaintableChart(orva::document::COrvaDoc* document) {
    if (document == nullptr) return nullptr;
    orva::document::BookChart* current = document->GetCurrentChart();
    orva::chart::OrvaChart* chart = current != nullptr ? current->GetOrvaChart() : nullptr;
    // Every bar index painted comes from the data: a chart without bars
    // paints the empty state.
    if (chart == nullptr || chart->GetBarCount() <= 0) return nullptr;
    return chart;
}

void ChartViewRenderer::Layout(DrawSurface& target, orva::chart::OrvaChart* chart, const Rect& base, bool printing) {
    LayoutInput in;
    in.base = base;
    in.printing = printing;
    std::int32_t divider = 0;
    orva::settings::GetProgVal(setting::CHART_DIV_POS, &divider, sizeof divider);
    // A page shows the panel's share of the screen's height as the screen
    // showed it, after the panel gave way to the price area there.
    in.panelHeight = printing && savedPanelHeight_ >= 0 ? savedPanelHeight_ : divider;
    in.savedClientHeight = savedClientHeight_;
    in.priceDrawHasChart = chart != nullptr;
    in.hasDocument = true;
    in.hasCurrentChart = chart != nullptr;
    std::uint8_t side = 1;
    orva::settings::GetProgVal(setting::SIDE_POS, &side, sizeof side);
    in.priceAxisOnRight = side != 0;
    in.sizes = sizes_;
    in.barSpacing = scale_.barSpacing;
    if (chart != nullptr) {
        orva::platform::LogFont orderFont;
        orva::settings::GetProgValLogFont(setting::ORDER_FONT, orderFont);
        SurfaceStateGuard guard(target);
        target.SelectFont(orderFont);
        in.orderLabelWidth = target.TextExtent(kOrderLabelSample).cx;
        orderLabelWidth_ = in.orderLabelWidth;
    }
    geometry_.zones = ComputeViewZones(in);
}

FitResult ChartViewRenderer::Fit(DrawSurface& target, orva::chart::OrvaChart& chart, int playMode) {
    const orva::platform::Size ppi = target.PixelsPerInch();
    FitInput in;
    in.drawnWidth = geometry_.zones.panelRect.Width();
    in.priceHeight = geometry_.zones.priceAreaRect.Height();
    in.dpiX = ppi.cx;
    in.dpiY = ppi.cy;
    in.playMode = playMode;
    in.barsBeforeLabel = geometry_.zones.barsBeforeLabel;

    ChartViewState state = ReadViewState(chart);
    ChartFitPrices prices(chart, *priceDraw_);
    priceDraw_->panelRect = geometry_.zones.priceAreaRect;
    const FitResult result = FitVisibleRange(in, state, scale_, prices);
    WriteViewState(state, chart);
    if (result.relaidOut) dirty_.toolContext = true;
    return result;
}

PaintOutcome ChartViewRenderer::Paint(DrawSurface& target, orva::document::COrvaDoc* document, const Rect& client) {
    return PaintFrame(target, document, client, nullptr);
}

PaintOutcome ChartViewRenderer::PaintPage(DrawSurface& printer, orva::document::COrvaDoc* document,
                                          const PageMetrics& page) {
    return PaintFrame(printer, document, PrintedChartArea(page), &page);
}

void ChartViewRenderer::BeginPrinting(DrawSurface& printer, orva::document::COrvaDoc* document) {
    const orva::platform::Size ppi = printer.PixelsPerInch();
    // Pen widths and fixed distances grow by the printer's resolution over the screen's.
    SetPrintScale(std::max(ppi.cx / std::max(ScreenDpiX(), 1), 1));
    // The axis labels and captions are written in point fonts, which the
    // printer makes as many times larger: the zones that hold them are sized
    // on the printer, or the page would cut them off.
    screenSizes_ = sizes_;
    sizes_ = FixedSizesForResolution(std::max(ppi.cx, 1), std::max(ppi.cy, 1));
    MeasureAxisSizes(printer, document);
    dirty_.toolContext = true;
}

void ChartViewRenderer::EndPrinting() {
    SetPrintScale(1);
    sizes_ = screenSizes_;
    SetAllDirty();
}

PaintOutcome ChartViewRenderer::PaintFrame(DrawSurface& target, orva::document::COrvaDoc* document, const Rect& base,
                                           const PageMetrics* page) {
    PaintOutcome outcome;
    if (document == nullptr) return outcome;
    std::lock_guard<std::recursive_mutex> lock(document->GetLock());
    outcome.painted = true;
    const bool printing = page != nullptr;
    const int dpiX = std::max(target.PixelsPerInch().cx, 1);

    orva::chart::OrvaChart* chart = PaintableChart(document);
    const bool firstChart = priceDraw_->chart == nullptr && chart != nullptr;
    if (!printing) followedChart_ = chart;
    priceDraw_->document = panelDraw_->document = document;
    priceDraw_->chart = panelDraw_->chart = chart;
    if (chart != pointedChart_) {
        // Another chart than the pointer was over: none of its marks until it is pointed at.
        cursorBar_ = -1;
        priceDraw_->pointedBar = -1;
        priceDraw_->pointerShown = panelDraw_->pointerShown = false;
    }

    SurfaceStateGuard guard(target);
    int darkInterval = 1;
    gridValue_ = GridValueOf(*priceDraw_, darkInterval);
    scale_.barSpacing = SpacingFor(dpiX, gridValue_);
    priceDraw_->barSpacing = panelDraw_->barSpacing = scale_.barSpacing;

    // A page paints every zone in its own layout; the screen's geometry and
    // first drawn bar are put back afterwards.
    DirtyFlags& d = dirty_;
    const ChartViewGeometry screenGeometry = geometry_;
    const int screenStart = chart != nullptr ? chart->DRAW_START : 0;
    if (printing) d.captions = d.toolContext = d.panelArea = d.priceArea = d.navBar = true;
    Layout(target, chart, base, printing);
    if (printing && chart != nullptr) {
        // The page ends at the bar the screen ends at and shows as many
        // earlier bars as the paper's width holds (counted in whole bars of
        // each spacing, so that the last bar matches at any resolution).
        const auto barsIn = [](int width, float spacing) { return static_cast<int>(width / double(spacing)); };
        chart->DRAW_START -= barsIn(geometry_.zones.priceAreaRect.Width(), scale_.barSpacing) -
                             barsIn(savedPriceWidth_, screenBarSpacing_);
    } else if (!printing) {
        savedPriceWidth_ = geometry_.zones.priceAreaRect.Width();
        savedClientHeight_ = base.Height();
        if (chart != nullptr) savedPanelHeight_ = geometry_.zones.panelRect.Height();
        screenBarSpacing_ = scale_.barSpacing;
    }

    // While the caption slides, only its column is painted.
    if (slideActive_ && !printing && chart != nullptr) {
        outcome.slideContinues = PaintSlideStep(target, *chart);
        return outcome;
    }

    PaintSplitter(target);
    const int playMode = ReadPlayMode();
    FitResult fit;
    if (chart != nullptr) fit = Fit(target, *chart, playMode);

    // The painters' geometry: whole pixels a bar, the shift of the bars, the scale.
    priceDraw_->gridPitch = std::max(dpiX / gridValue_, 1);
    priceDraw_->firstBarX = panelDraw_->firstBarX = scale_.scrollRemainder;
    // Both panes draw the cursor lines from the mouse point of the last hover.
    panelDraw_->mousePoint = priceDraw_->mousePoint;
    priceDraw_->pixelsPerPrice = scale_.pixelsPerPrice;
    priceDraw_->rangePixelsPerPrice = scale_.barFitScale;
    priceDraw_->relayout = scale_.relayoutPending;
    panelDraw_->pixelsPerPrice = scale_.pixelsPerPrice;
    // The drawing tools map their points with the same geometry, the tool
    // being placed too; the x of the first drawn bar's centre is read
    // through the pointer at each conversion.
    if (chart != nullptr) HandToolsTheGeometry(*chart, document);
    d.toolContext = false;
    if (!printing && chart != nullptr && chart != pointedChart_) {
        // The price under the mouse that the status bar shows is this
        // chart's from its first paint: the last mouse point on its scale
        // (none outside the price area, as a hover there), until the mouse
        // moves over it.
        const Point m = priceDraw_->mousePoint;
        const Rect& area = geometry_.zones.priceAreaRect;
        cursorPrice_ = !area.Contains(m) ? 0.0f
                                         : ChartMapping::ForChart(chart, std::max(priceDraw_->gridPitch, 1), area,
                                                                  area.left + scale_.scrollRemainder)
                                               .ScreenToChart(m.x, m.y)
                                               .price;
    }

    // The painters always get the document: they find the chart in it, and
    // without a paintable chart they show the empty state with the
    // document's progress text (charts loading or unloading).
    const ViewZones& z = geometry_.zones;
    if (d.panelArea || d.fullRedraw) {
        panelDraw_->Draw(target, z.panelRect, document);
        d.panelArea = false;
    }
    if (d.priceArea || d.fullRedraw) {
        priceDraw_->Draw(target, z.priceAreaRect, document);
        geometry_.markBoxes = priceDraw_->markBoxes;
        d.priceArea = false;
        if (printing) PaintSplitter(target);
    }
    if (chart != nullptr) {
        if (printing || d.captions || d.fullRedraw) PaintCaptions(target, *chart);
        d.captions = false;
        if (printing || d.dateAxis || d.priceAxis || d.fullRedraw) PaintAxes(target, document, *chart, printing);
        if (printing) {
            target.FillRect(z.cornerRect, chart->settings.COLOR_RULER_BKG & 0xFFFFFF);
        } else if (d.corner || d.fullRedraw) {
            PaintCorner(target);
            d.corner = false;
        }
        d.dateAxis = d.priceAxis = false;
    }
    PaintNavigationBar(target, document, chart);
    if (printing) {
        if (chart != nullptr) chart->DRAW_START = screenStart;
        geometry_ = screenGeometry;
    } else {
        d.fullRedraw = false;
        RecordGeometry(chart, dpiX);
    }

    outcome.keepCurrentBarInSight = fit.keepCurrentBarInSight;
    if (!printing && !navigationPainted_) {
        navigationPainted_ = true;
        outcome.firstNavigationPaint = true;
    }
    if (firstChart && playMode == 2) outcome.hintsToSelf.push_back(orva::document::hint::kPositionLastBar);
    if (fit.newChart && playMode == 3) {
        outcome.hintsToSelf.push_back(orva::document::hint::kOpenedAtLastBar);
        outcome.hintsToSelf.push_back(orva::document::hint::kPositionLastBar);
    }
    return outcome;
}

void ChartViewRenderer::PaintSplitter(DrawSurface& target) {
    const Rect& r = geometry_.zones.splitterRect;
    if (r.IsEmpty()) return;
    SurfaceStateGuard guard(target);
    target.FillRect(r, colours_.face);
    DrawRaisedEdge(target, r, colours_);
}

void ChartViewRenderer::PaintNavigationBar(DrawSurface& target, orva::document::COrvaDoc* document,
                                           orva::chart::OrvaChart* chart) {
    std::string text = kNoChartsText;
    if (chart != nullptr) text = orva::platform::WideToUtf8(chart->GetContractDisplayName(3));
    const bool previousAndNext = chart != nullptr && document != nullptr && document->HasOtherChartOfSameKind();
    DrawNavigationBar(target, geometry_.zones.navBarRect, text, previousAndNext, TitleFont(), colours_);
    dirty_.navBar = false;
}

void ChartViewRenderer::PaintAxes(DrawSurface& target, orva::document::COrvaDoc* document,
                                  orva::chart::OrvaChart& chart, bool all) {
    const Color background = chart.settings.COLOR_RULER_BKG & 0xFFFFFF;
    const ViewZones& z = geometry_.zones;
    all = all || dirty_.fullRedraw;
    int gridValue = 0;
    int boldValue = 0;
    int style = 0;
    priceDraw_->GetBarWidth(gridValue, boldValue, style);
    const AxisContext context = MakeAxisContext(document, chart, target.IsPrinting());
    if (all || dirty_.dateAxis) {
        geometry_.dateLabels.clear();
        DrawDateAxis(target, z.dateAxisRect, background, gridValue, boldValue, context, buttons_,
                     &geometry_.dateLabels);
    }
    if (all || dirty_.priceAxis) {
        geometry_.priceLabels.clear();
        DrawPriceAxis(target, z.priceAxisRect, background, true, gridValue, boldValue, context, buttons_,
                      &geometry_.priceLabels);
    }
    geometry_.buttons = buttons_;
}

AxisContext ChartViewRenderer::MakeAxisContext(orva::document::COrvaDoc* document, orva::chart::OrvaChart& chart,
                                               bool printing) const {
    AxisContext c;
    c.chart = &chart;
    c.bars = BarScale::ForPane(geometry_.zones.priceAreaRect.left, scale_.scrollRemainder,
                               std::max(priceDraw_->gridPitch, 1), chart.DRAW_START);
    c.priceAreaRect = geometry_.zones.priceAreaRect;
    c.pixelsPerPrice = scale_.pixelsPerPrice;
    if (document != nullptr) c.spotPrices = PhysicalSpotPrices(*document, chart);
    c.priceAxisWidth = sizes_.priceAxisWidth;
    c.dateAxisHeight = sizes_.dateAxisHeight;
    c.printScale = PrintScale();
    c.screenDpiY = ScreenDpiY();
    c.printing = printing;
    const int override = document != nullptr ? document->GetHoverOverride() : -1;
    c.cursorMode = !priceDraw_->pointerShown ? 0 : override != -1 ? override : chart.settings.SHOW_CUSOR_PRICE;
    if (!printing) {
        c.cursor = priceDraw_->mousePoint;
        c.cursorBar = cursorBar_;
        c.cursorPrice = cursorPrice_;
    }
    c.positiveColour = orva::document::COrvaDoc::GetTextColour(setting::COLOR_POSNUM);
    c.negativeColour = orva::document::COrvaDoc::GetTextColour(setting::COLOR_NEGNUM);
    return c;
}

void ChartViewRenderer::PaintCaptions(DrawSurface& target, orva::chart::OrvaChart& chart) {
    // The legend's numbers are the panel painter's scale of the study.
    const std::optional<Caption> caption =
        BuildCaption(chart, -1, ScaleOfStudy(*panelDraw_, chart.CURRENT_INDICATOR));
    DrawCaption(target, geometry_.zones.panelAxisRect, caption ? &*caption : nullptr,
                orva::document::COrvaDoc::GetChartFont(setting::FONT_CHTTITLE),
                orva::document::COrvaDoc::GetChartFont(setting::FONT_CHTSCROLL), colours_, PrintScale());
    geometry_.captionLines.clear();
    if (!caption) return;
    geometry_.captionLines.push_back(caption->title);
    for (const CaptionName& name : caption->names) geometry_.captionLines.push_back(name.text);
}

void ChartViewRenderer::StartCaptionSlide(int fromStudy) {
    slideActive_ = true;
    slideStep_ = 0;
    slideFromStudy_ = fromStudy;
    dirty_.captions = true;
}

bool ChartViewRenderer::PaintSlideStep(DrawSurface& target, orva::chart::OrvaChart& chart) {
    const Rect& column = geometry_.zones.panelAxisRect;
    const int w = column.Width();
    const auto titleFont = orva::document::COrvaDoc::GetChartFont(setting::FONT_CHTTITLE);
    const auto captionFont = orva::document::COrvaDoc::GetChartFont(setting::FONT_CHTSCROLL);
    if (slideStep_ >= w) {
        // Over: the new caption in full, and the panel painted again.
        slideActive_ = false;
        slideStep_ = 0;
        PaintCaptions(target, chart);
        SetAllDirty();
        return true;  // one more paint: the whole window again
    }
    // The old caption narrows to nothing, then the new one widens back,
    // centred in the column.
    SurfaceStateGuard guard(target);
    target.FillRect(column, colours_.face);
    const bool oldHalf = slideStep_ <= w / 2;
    const int inset = oldHalf ? slideStep_ : w - slideStep_;
    const Rect narrowed{column.left + inset, column.top, column.right - inset, column.bottom};
    if (!narrowed.IsEmpty()) {
        const int study = oldHalf ? slideFromStudy_ : chart.CURRENT_INDICATOR;
        const std::optional<Caption> caption = BuildCaption(chart, study, ScaleOfStudy(*panelDraw_, study));
        DrawCaption(target, narrowed, caption ? &*caption : nullptr, titleFont, captionFont, colours_, PrintScale());
    }
    ++slideStep_;
    return true;
}

void ChartViewRenderer::PaintCorner(DrawSurface& target) {
    const Rect& box = geometry_.zones.cornerRect;
    if (box.IsEmpty()) return;
    target.FillRect(box, 0);
    const RgbaImage& logo = CornerLogo();
    Rect dest;
    if (box.Width() > logo.width) {
        const int x = box.left + (box.Width() - logo.width) / 2;
        const int y = box.top + (box.Height() - logo.height) / 2;
        dest = Rect{x, y, x + logo.width, y + logo.height};
    } else {
        dest = Rect{box.left, box.top, box.right, box.top + logo.height};
    }
    SurfaceStateGuard guard(target);
    target.SetClipRect(box);
    target.StretchImage(logo, dest);
}

void ChartViewRenderer::RecordGeometry(orva::chart::OrvaChart* chart, int dpiX) {
    ChartViewGeometry& g = geometry_;
    g.hasChart = chart != nullptr;
    g.dpiX = dpiX;
    g.gridValue = gridValue_;
    int darkInterval = 1;
    GridValueOf(*priceDraw_, darkInterval);
    g.darkInterval = std::max(darkInterval, 1);
    g.barSpacing = scale_.barSpacing;
    g.firstBarX = scale_.scrollRemainder;
    g.pixelsPerPrice = scale_.pixelsPerPrice;
    if (chart != nullptr) {
        g.barCount = chart->GetBarCount();
        g.currentBar = chart->GetCurrentBar();
        g.drawStart = chart->DRAW_START;
        g.drawEnd = chart->drawEnd;
        g.drawHigh = chart->DRAW_HIGH;
        g.drawLow = chart->drawLow;
    } else {
        g.barCount = g.currentBar = g.drawStart = g.drawEnd = 0;
        g.drawHigh = g.drawLow = 0;
    }
}

}  // namespace orva::chartview
