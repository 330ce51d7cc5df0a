#pragma once
// The chart painter: paints the current chart of a book into one pane of the
// chart window through the drawing surface, in one fixed sequence of passes.
// The chart window owns two painters for its whole life: the price painter
// (price pane: bars, overlays, tools, texts) and the panel painter (indicator
// pane). Both run the same passes; each pass decides by the painter's
// price-painter flag whether it draws. The painter owns no model data: it
// keeps the geometry of the last paint, which the chart window writes before a
// paint and reads back after it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chartview/BarScale.h"
#include "marketdata/VDate.h"
#include "platform/DrawSurface.h"
#include "platform/PrintScale.h"
#include "settings/SettingTypes.h"

namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart
namespace orva::document {
class COrvaDoc;
}  // namespace orva::document
namespace orva::tools {
class Tool;
}  // namespace orva::tools

namespace orva::chartview {

using orva::platform::Color;
using orva::platform::DrawSurface;
using orva::platform::Point;
using orva::platform::Rect;

/// The unit of a crop's cost and profit line: "Acre" for a unit "bu" and for
/// the symbols sold by the acre (ids 271877 and 121925), else the unit
/// without a plural "s" ("Tons" -> "Ton").
std::wstring CropUnitText(std::wstring unitAbbreviation, std::int32_t symbolId);

/// A point of a chart: a bar index, a price and a position inside the bar
/// (0 its left edge, 50 its centre, up to 100).
struct ChartPoint {
    std::int32_t bar = 0;
    float price = 0.0f;
    std::int32_t position = 0;
    bool operator==(const ChartPoint&) const = default;
};

/// The process-wide print scale (platform/PrintScale.h), shared with the drawing tools.
using orva::platform::PrintScale;
using orva::platform::SetPrintScale;

/// The keyboard state that the painter asks for (Shift and Caps Lock in the
/// hit test, Ctrl for the cursor lines).
struct KeyboardState {
    bool shift = false;
    bool capsLock = false;
    bool ctrl = false;
};
/// Installs the process-wide keyboard query (the UI asks the toolkit; an
/// empty function, the default, answers every key up).
void SetKeyboardQuery(std::function<KeyboardState()> query);
KeyboardState QueryKeyboard();

/// The texts of the watermark: the standard one and the one shown while the
/// book has hedging on. Process-wide configuration.
struct WatermarkTexts {
    std::string standard;
    std::string hedging;
};
const WatermarkTexts& GetWatermarkTexts();
void SetWatermarkTexts(WatermarkTexts texts);

/// The picture of a book without charts. The UI may install its own; by
/// default a plain picture built in.
const orva::platform::RgbaImage& GetNoChartPicture();
void SetNoChartPicture(orva::platform::RgbaImage picture);

/// The coordinate mapping between window points and chart points of one pane
/// geometry: bars across at a whole number of pixels a bar, prices down a
/// price rectangle (or percentages of a plot rectangle outside it).
struct ChartMapping {
    Rect plotRect;     ///< the indicator pane; percentages are measured on its height
    int barSpacing = 1;  ///< whole pixels from one bar to the next
    Rect priceRect;    ///< the price pane; prices are mapped on its height
    float topPrice = 0.0f;
    float bottomPrice = 0.0f;
    int firstBar = 0;
    int lastBar = 0;
    int originX = 0;  ///< x of the centre of the first drawn bar
    bool inPriceChart = true;
    bool snapToCentre = false;  ///< a converted point always sits at its bar's centre
    float tickSize = 0.0f;      ///< prices snap to it; 0 counts as 1

    /// The mapping of a chart's drawing range with the painter's geometry.
    static ChartMapping ForChart(const orva::chart::OrvaChart* chart, int barSpacing, const Rect& priceRect,
                                 int originX);

    ChartPoint ScreenToChart(int x, int y) const;
    Point ChartToScreen(int bar, float price, int position) const;
};

/// One source of buy/sell signals marked in the price pane.
struct SignalSource {
    const char* name;
    std::uint32_t mask;
    int line;
    int kind;
    int code;  ///< picks the markers' colour and the trade list's emphasis (the COT source's never)
    /// Whether the source takes part for the chart now.
    bool (*enabled)(const orva::chart::OrvaChart& chart);
};
/// The signal sources in their order.
const std::vector<SignalSource>& SignalSources();
/// The code of the COT source, whose markers are never emphasised.
inline constexpr int kCotCode = 5;

/// The points of one buy/sell marker of a bar at x whose low (buy) or high
/// (sell) is at y: the arrow's closed outline and the open red outline
/// around it that emphasises it. The size follows the bar spacing up to 12
/// pixels; a buy arrow points up from below the low, a sell arrow down from
/// above the high, 20 pixels (times the print scale) away and stacked by
/// stack index.
struct SignalMarkerShape {
    std::vector<Point> arrow;
    std::vector<Point> emphasis;
    static SignalMarkerShape Of(float barSpacing, int x, int y, int stackIndex, bool buy, int printScale);
};

/// Number of panel scale slots and of panel scale texts.
inline constexpr int kPanelScaleSlots = 47;
inline constexpr int kPanelScaleTexts = 9;

class ChartDraw {
public:
    /// A painter of the price pane (`pricePainter` true) or of the indicator pane.
    explicit ChartDraw(bool pricePainter);
    virtual ~ChartDraw();
    ChartDraw(const ChartDraw&) = delete;
    ChartDraw& operator=(const ChartDraw&) = delete;

    /// Paints the document's current chart into rect. Without a document the
    /// chart member is painted (as the chart window set it).
    void Draw(DrawSurface& dc, const Rect& rect, orva::document::COrvaDoc* document);
    /// Highest and lowest price of the drawn bars into visible high and low;
    /// in the price painter widened for the buy/sell markers.
    void PrepareVisibleBars();
    /// The grid settings of the current bar style: bars per inch, the dark
    /// grid interval and the style.
    void GetBarWidth(int& gridValue, int& darkInterval, int& barStyleOut) const;
    /// The same settings of a chart's own bar style.
    static void ChartBarWidth(const orva::chart::OrvaChart& chart, int& gridValue, int& darkInterval, int& barStyleOut);
    /// Converts a window point of this painter's pane into a chart point and
    /// updates the highlight rectangle and the mouse point.
    ChartPoint HitTest(int x, int y);
    /// Clears the geometry cache: grid pitch 0, panel and highlight rectangles empty.
    void Reset();

    bool IsPricePainter() const { return pricePainter_; }
    /// The bar spacing truncated to whole pixels, at least 1.
    int Pitch() const;
    /// Where this pane's bars stand: the first drawn bar's centre at the
    /// pane's left edge plus firstBarX, one grid pitch (or, before the grid
    /// pitch is known, one bar spacing) from bar to bar. Every pass places
    /// its bars, columns and vertical lines through it.
    BarScale Bars() const;
    /// The chart's first and last drawn bar (0 without a chart).
    int FirstDrawnBar() const;
    int LastDrawnBar() const;
    /// The chart's top and bottom price of the price pane (0 without a chart).
    double TopPrice() const;
    double BottomPrice() const;

    // ---- Passes, in the order Draw runs them ------------------------------
    void DrawBackground(DrawSurface& dc);
    void DrawNoChart(DrawSurface& dc, const Rect& rect);
    void DrawToolBackgrounds(DrawSurface& dc, bool backLayer);
    void DrawVolumeByPrice(DrawSurface& dc);
    void DrawLightGrid(DrawSurface& dc);
    void DrawDarkGrid(DrawSurface& dc);
    void DrawDayLines(DrawSurface& dc);
    void DrawHeader(DrawSurface& dc);
    void DrawPivotPoints(DrawSurface& dc);
    void DrawMovingAverages(DrawSurface& dc);
    void DrawHistoricalAverages(DrawSurface& dc);
    void DrawBollingerBands(DrawSurface& dc);
    void DrawMac10x8(DrawSurface& dc);
    void DrawMac3x3(DrawSurface& dc);
    void DrawDonchianChannel(DrawSurface& dc);
    void DrawParabolicSar(DrawSurface& dc);
    void DrawAtrStop(DrawSurface& dc);
    void DrawZigZag(DrawSurface& dc);
    void DrawHerdTide(DrawSurface& dc);
    void DrawCrestLines(DrawSurface& dc);
    void DrawAlligator(DrawSurface& dc);
    void DrawKeltnerBands(DrawSurface& dc);
    void DrawRibbon(DrawSurface& dc);
    void DrawIchimoku(DrawSurface& dc);
    void DrawCandlePatterns(DrawSurface& dc);
    void DrawHedgeInfo(DrawSurface& dc);
    void DrawNetPosition(DrawSurface& dc);
    void DrawCropCost(DrawSurface& dc);
    void DrawPriceBars(DrawSurface& dc);
    void DrawIndicatorPanels(DrawSurface& dc);
    void DrawSignalMarkers(DrawSurface& dc);
    /// One marker of a bar at x; a code without a marker colour, or an
    /// overlay whose own arrow switch is off, draws nothing.
    void DrawSignalMarker(DrawSurface& dc, int bar, int x, int stackIndex, bool buy, int code, bool emphasis);
    void DrawToolForegrounds(DrawSurface& dc);
    void DrawPhysicalOrders(DrawSurface& dc);
    void DrawCursorLines(DrawSurface& dc);
    void DrawLastPriceLine(DrawSurface& dc);
    void DrawWatermark(DrawSurface& dc);

    // ---- Shared drawing operations -----------------------------------------
    /// A horizontal line at y from left to right, interrupted by the label at its right end.
    void DrawLevelLine(DrawSurface& dc, int left, int right, int y, const std::string& label,
                       const orva::platform::LogPen& pen);
    /// A vertical gradient over rect: colour at the top and white at the
    /// bottom, or (reversed) white at the top and colour at the bottom.
    void FillGradient(DrawSurface& dc, const Rect& rect, Color color, bool reversed);
    /// The current panel rectangle, clipped to the polygon region, filled with
    /// a gradient from white at the top to colour at the bottom.
    void FillRegionGradient(DrawSurface& dc, const std::vector<Point>& region, Color color);
    /// y of legend line n (counted from 1) in the current panel.
    int GetLegendLineY(int n, int lineHeight) const;
    /// The pixel span onto which a panel maps its values: panel height minus 3.
    int GetPanelPlotHeight() const;
    /// Each channel multiplied by (1 - percent / 100), percent held within 1 to 100.
    static Color DarkenColor(Color color, int percent);

    /// The pass names of one paint, in the order Draw ran them (kept while
    /// recording is on; for tests and diagnostics).
    void RecordPasses(bool on) { recordPasses_ = on; passLog_.clear(); }
    const std::vector<std::string>& PassLog() const { return passLog_; }

    // ---- Geometry and caches (written and read by the chart window) --------
    Rect highlightRect;
    std::array<float, kPanelScaleSlots> panelScale{};
    double visibleHigh = -1.7976931348623157e308;
    double visibleLow = 1.7976931348623157e308;
    std::int32_t firstBarX = 0;
    bool relayout = true;
    double pixelsPerPrice = 0.0;
    double rangePixelsPerPrice = 0.0;
    std::int32_t gridPitch = 0;
    float barSpacing = 4.0f;
    std::int32_t barStyle = 0;
    orva::chart::OrvaChart* chart = nullptr;
    orva::document::COrvaDoc* document = nullptr;
    Rect panelRect;
    std::array<std::wstring, kPanelScaleTexts> panelText;
    Point mousePoint;
    /// The boxes that the on-screen texts and the buy/sell markers of the
    /// last paint cover in this pane (what lies under them is hidden).
    std::vector<Rect> markBoxes;
    /// The bar under the mouse (-1: none), which the header line shows in
    /// place of the current bar.
    std::int32_t pointedBar = -1;
    /// Whether the pointer's cursor lines are drawn: not on a chart other
    /// than the one the pointer was last over, until it moves over this one.
    bool pointerShown = true;
    std::int32_t legendLine = 1;
    orva::platform::LogFont watermarkFont;

private:
    void Pass(const char* name);
    /// One line of the on-screen texts in the left column, on the next legend line.
    void WriteLegendLine(DrawSurface& dc, const std::string& line);
    /// Whether the hedging lines are shown: F9 on, a daily contract chart in a
    /// book that hedges physical positions.
    bool HedgeTextsShown() const;
    /// The chart's tools and then the tool being placed, each list from its
    /// last tool to its first (the first tool of a list is drawn on top).
    std::vector<orva::tools::Tool*> ToolsInDrawingOrder() const;
    /// The column of bar i: half a pitch each side of its centre, over the current panel's height.
    Rect BarColumn(int i) const;
    /// The bar of a date: the first bar not before it, counted on over the
    /// projected dates past the last bar; -1 when there is none.
    int BarOfDate(const orva::marketdata::VDate& date) const;
    /// Stores and returns the grid pitch of the surface's resolution.
    int ComputeGridPitch(DrawSurface& dc);
    /// Whether the grid passes draw in this pane.
    bool GridInThisPane() const;
    /// The lines of the light grid (cells of `pitch` pixels) or of the dark
    /// grid (every n-th light line, starting with the first): columns from the
    /// first drawn bar's lattice point, rows from the top of the price pane or
    /// from the bottom of the indicator pane.
    std::vector<orva::platform::Segment> GridLines(int pitch, bool dark) const;

    bool pricePainter_;
    bool recordPasses_ = false;
    std::vector<std::string> passLog_;
};

}  // namespace orva::chartview
