#pragma once
// The painting of the chart window, apart from the window itself: it owns
// the two chart painters (the price area's and the indicator panel's), lays
// the zones out, fits the drawn bar range and the price scale, and paints
// every zone that needs it onto the window's off-screen surface. The window
// (chartview/wx/ChartView) keeps the off-screen bitmap, copies it to the
// screen and turns the document's update hints into repaints.
//
// A chart without bars is painted like a book without charts: the empty
// state, no axes and no indicator panel.
#include <memory>
#include <vector>

#include "chartview/ChartAxes.h"
#include "chartview/ChartViewGeometry.h"
#include "chartview/ViewZones.h"
#include "chartview/VisibleRange.h"
#include "tools/Tool.h"
#include "platform/DrawSurface.h"

namespace orva::document {
class COrvaDoc;
}  // namespace orva::document
namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart

namespace orva::chartview {

class ChartDraw;
using orva::platform::Color;
using orva::platform::DrawSurface;

/// The zones that must be painted again.
struct DirtyFlags {
    bool toolContext = true;
    bool priceArea = true;
    bool navBar = true;
    bool captions = true;
    bool panelArea = true;
    bool dateAxis = true;
    bool priceAxis = true;
    bool corner = true;
    bool fullRedraw = true;  ///< every zone at the next paint
};

/// What a paint leaves for the window to do afterwards.
struct PaintOutcome {
    bool painted = false;  ///< false without a document
    /// Hints the window gives itself after the paint (the play-to-end follow-ups).
    std::vector<int> hintsToSelf;
    /// A relayout while charts are locked to their date: every view of the
    /// document is asked to keep the current bar in sight (hint::kKeepInSight).
    bool keepCurrentBarInSight = false;
    /// The caption slide goes on: paint again after a short wait (5 ms).
    bool slideContinues = false;
    /// The first paint of the navigation strip: the book tells every view
    /// (hint::kChartListChanged; the control panel refreshes its chart lists).
    bool firstNavigationPaint = false;
};

class ChartViewRenderer {
public:
    ChartViewRenderer();
    ~ChartViewRenderer();
    ChartViewRenderer(const ChartViewRenderer&) = delete;
    ChartViewRenderer& operator=(const ChartViewRenderer&) = delete;

    /// The fixed sizes from the screen's resolution; also the process-wide screen resolution.
    void SetScreenResolution(int dpiX, int dpiY);
    /// The price axis width and the date axis height measured in the current
    /// chart's fonts on `screen`; nothing without a document or a chart.
    void MeasureAxisSizes(DrawSurface& screen, orva::document::COrvaDoc* document);
    const FixedSizes& GetFixedSizes() const { return sizes_; }

    /// Whether the window stands at the size the user sees; false while the
    /// program's start lays it out (the tools' contexts say so).
    void SetAtUsersSize(bool atUsersSize) { atUsersSize_ = atUsersSize; }

    /// Paints the document's current chart onto `target`, which holds the
    /// image of the last paint: only the zones marked dirty are painted again
    /// (the splitter and the navigation strip every time). `client` is the
    /// window's client area. Holds the document's lock while it paints.
    PaintOutcome Paint(DrawSurface& target, orva::document::COrvaDoc* document, const Rect& client);

    /// Printing: BeginPrinting before the first page (the print scale from the
    /// printer's horizontal resolution; the axes, the navigation strip and the
    /// caption column sized for the printer's resolution and measured in the
    /// chart's fonts as the printer sets them), one PaintPage per page
    /// straight onto the printer's surface, EndPrinting afterwards (the
    /// print scale back to 1, the screen's sizes back and every zone painted
    /// again on the screen). A page is laid out on
    /// the paper with the indicator panel's share of the screen's height and
    /// ends at the bar the screen ends at; the chart's first drawn bar is put
    /// back afterwards. The geometry stays the screen's.
    void BeginPrinting(DrawSurface& printer, orva::document::COrvaDoc* document);
    PaintOutcome PaintPage(DrawSurface& printer, orva::document::COrvaDoc* document, const PageMetrics& page);
    void EndPrinting();

    /// Moves the current chart's replay position (an Alt+click, "Play To"):
    /// the bar is held within the data; the drawing tools get the geometry
    /// again, the book is marked modified and its views get hint::kChartDisplay; the
    /// chart's Autopilot results and volume-by-price profile are recomputed
    /// on their next use. False, and nothing done, without a document, a
    /// chart or bars.
    bool SetCurrentBar(orva::document::COrvaDoc* document, int bar);

    /// Starts the caption column's slide from the caption of `fromStudy` to
    /// the chart's current one: for as many screen paints as the column is
    /// wide only the column is painted, the old caption narrowing to nothing
    /// in the first half and the new one widening back in the second.
    void StartCaptionSlide(int fromStudy);
    bool SlideActive() const { return slideActive_; }

    /// Marks every zone for painting.
    void SetAllDirty();
    /// Places the drawn range and the scale afresh at the next paint.
    void RequestRelayout();
    /// Another chart than the one painted last is the current chart: the bar
    /// spacing, the first bar's pixel shift and the bars that fit left of
    /// the order labels are that chart's own from now on, so what moves its
    /// bars before it is painted (the positioning of its last bar when it is
    /// chosen) counts in its bars, not in the previous chart's.
    void FollowChart(const orva::chart::OrvaChart& chart);
    DirtyFlags& Dirty() { return dirty_; }

    /// The price painter's scale: pixels a bar, the bars' pixel shift, pixels a price.
    PainterScale& Scale() { return scale_; }
    /// The bar and price under the mouse on the chart last painted, which the
    /// header, the cursor lines and the axes mark while that chart is painted.
    void SetCursorPoint(int bar, float price);
    /// Gives a tool the geometry of the last paint (a new tool, before its first point).
    void HandToolTheGeometry(orva::tools::Tool& tool) const;
    /// The bar and price under the mouse at the last hover (the status bar reads them).
    int CursorBar() const { return cursorBar_; }
    float CursorPrice() const { return cursorPrice_; }

    /// The zones and scales of the last paint.
    const ChartViewGeometry& Geometry() const { return geometry_; }
    const ViewZones& Zones() const { return geometry_.zones; }

    ChartDraw& PriceDraw() { return *priceDraw_; }
    ChartDraw& PanelDraw() { return *panelDraw_; }

    /// The colours of the splitter and the navigation strip.
    void SetFrameColours(const FrameColours& colours) { colours_ = colours; }

    /// The corner box's logo (59 x 23 pixels).
    static const orva::platform::RgbaImage& CornerLogo();

private:
    /// The current chart when it has bars to paint, else null.
    static orva::chart::OrvaChart* PaintableChart(orva::document::COrvaDoc* document);
    PaintOutcome PaintFrame(DrawSurface& target, orva::document::COrvaDoc* document, const Rect& base,
                            const PageMetrics* page);
    void Layout(DrawSurface& target, orva::chart::OrvaChart* chart, const Rect& base, bool printing);
    FitResult Fit(DrawSurface& target, orva::chart::OrvaChart& chart, int playMode);
    void PaintSplitter(DrawSurface& target);
    void PaintNavigationBar(DrawSurface& target, orva::document::COrvaDoc* document, orva::chart::OrvaChart* chart);
    void PaintAxes(DrawSurface& target, orva::document::COrvaDoc* document, orva::chart::OrvaChart& chart, bool all);
    AxisContext MakeAxisContext(orva::document::COrvaDoc* document, orva::chart::OrvaChart& chart, bool printing) const;
    void PaintCaptions(DrawSurface& target, orva::chart::OrvaChart& chart);
    void PaintCorner(DrawSurface& target);
    void RecordGeometry(orva::chart::OrvaChart* chart, int dpiX);

    /// Hands the chart's tools and the tools being placed the geometry of this paint.
    void HandToolsTheGeometry(orva::chart::OrvaChart& chart, orva::document::COrvaDoc* document);

    std::unique_ptr<ChartDraw> priceDraw_;
    int toolOriginX_ = 0;  ///< x of the first drawn bar's centre, which the tools read
    orva::tools::ToolDrawContext toolContext_;  ///< the tools' geometry of the last paint
    bool atUsersSize_ = true;
    std::unique_ptr<ChartDraw> panelDraw_;
    PainterScale scale_;
    FixedSizes sizes_;
    FixedSizes screenSizes_;  ///< the screen's sizes while a print runs
    DirtyFlags dirty_;
    FrameColours colours_;
    ChartViewGeometry geometry_;
    AxisButtons buttons_;
    /// The chart the pointer was over at the last hover: the pointed bar, the
    /// cursor lines and their axis labels are that chart's alone.
    const orva::chart::OrvaChart* pointedChart_ = nullptr;
    int cursorBar_ = -1;         ///< the bar and price under the mouse at the last hover
    float cursorPrice_ = 0.0f;
    int gridValue_ = 1;
    const orva::chart::OrvaChart* followedChart_ = nullptr;  ///< the chart the scale is of
    int orderLabelWidth_ = 0;     ///< width of an order label at the last layout with a chart
    int savedPriceWidth_ = 0;     ///< price area width at the last screen paint
    int savedClientHeight_ = 0;   ///< client height at the last screen paint
    int savedPanelHeight_ = -1;   ///< the panel's height at the last screen paint with one; -1 before
    float screenBarSpacing_ = 1.0f;  ///< pixels a bar at the last screen paint
    bool navigationPainted_ = false;  ///< the strip was painted on the screen once
    bool slideActive_ = false;
    int slideStep_ = 0;
    int slideFromStudy_ = -1;
    /// One step of the caption slide; false when the slide is over.
    bool PaintSlideStep(DrawSurface& target, orva::chart::OrvaChart& chart);
};

/// The play-to-end mode: setting 170, or setting 125 when that reads -1.
int ReadPlayMode();

/// The screen's resolution as the chart window last measured it (1 until then);
/// the stop overlays' cross marks read it.
int ScreenDpiX();
int ScreenDpiY();

}  // namespace orva::chartview
