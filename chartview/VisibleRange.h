#pragma once
// The fit of the drawn bar range and of the vertical price scale that the
// chart window runs before every paint: which bars are drawn (first and last
// drawn bar, never past the replay position), the pixel shift of the bars,
// how many pixels one price unit takes and which price lies at the top edge
// of the price area. The fit honours the one-shot requests left in the chart
// (a relayout, a stored layout to restore, a zoom anchor after the bar
// spacing changed, a price to centre on).
//
// Pure calculation: the chart's fields and the price painter's geometry come
// in as plain values, the prices through a small interface.
namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart

namespace orva::chartview {

/// The view fields of a chart that the fit reads and writes.
struct ChartViewState {
    int barCount = 0;
    int chartType = 1;  ///< 1 contract daily, 5 spread (the two types the first layout treats apart)
    int currentBar = 0;
    int drawStart = 0;
    int drawEnd = 0;
    float drawHigh = 0.0f;  ///< price at the top edge of the price area
    float drawLow = 0.0f;   ///< price at the bottom edge
    float chartHeight = 0.0f;  ///< inches the whole price history takes at the current scale
    bool autoscale = true;
    bool newChart = false;
    bool restoreScale = false;
    bool keepDrawStart = false;
    bool zoomAnchor = false;
    int previousGrid = 0;  ///< bars per inch before the bar spacing changed
    bool centreOnPrice = false;
    float centrePrice = 0.0f;
};

/// The chart's view fields as the fit sees them, and their way back.
ChartViewState ReadViewState(const orva::chart::OrvaChart& chart);
void WriteViewState(const ChartViewState& state, orva::chart::OrvaChart& chart);

/// The price painter's geometry that the fit reads and writes.
struct PainterScale {
    bool relayoutPending = true;  ///< place the drawn range afresh
    float barSpacing = 4.0f;      ///< pixels from one bar to the next
    int scrollRemainder = 0;      ///< pixel shift of every drawn bar (the first bar's x)
    double pixelsPerPrice = 0.0;
    double barFitScale = 0.0;  ///< scale that turns the room of marks into prices
    float dataLow = 0.0f;
    float dataMid = 0.0f;
};

/// What the fit asks of the chart and of the price painter.
class FitPrices {
public:
    virtual ~FitPrices() = default;
    /// Highest high and lowest low of bars first to last; false when the
    /// range cannot be scanned (no data, bars outside the data).
    virtual bool ScanHighLow(int first, int last, float& high, float& low) const = 0;
    /// Highest high and lowest low of all bars; 0 and 0 without bars.
    virtual void FullRange(float& high, float& low) const = 0;
    /// The highest and lowest price of the drawn bars (`state.drawStart` to
    /// `state.drawEnd`) widened by the room that the marks above and below
    /// the bars need, converted with `barFitScale` pixels per price.
    virtual void VisibleBars(const ChartViewState& state, double barFitScale, double& high, double& low) = 0;
};

/// The sizes the fit works with.
struct FitInput {
    int drawnWidth = 0;   ///< width of the indicator panel (the price area is as wide)
    int priceHeight = 0;  ///< height of the price area
    int dpiX = 96;        ///< horizontal pixels per inch of the target
    int dpiY = 96;        ///< vertical pixels per inch of the target
    int playMode = 0;     ///< 0 never, 1 new charts, 2 all charts, 3 lock charts to date
    int barsBeforeLabel = 0;
};

struct FitResult {
    bool newChart = false;   ///< the chart's new-chart flag was set on entry
    bool relaidOut = false;  ///< the drawn range was placed afresh (the tools need the new geometry)
    bool keepCurrentBarInSight = false;  ///< a relayout in play mode 3: the views keep the current bar in sight
};

/// Fits the drawn range and the price scale; clears the one-shot flags it honoured.
FitResult FitVisibleRange(const FitInput& input, ChartViewState& chart, PainterScale& painter, FitPrices& prices);

/// x of the first drawn bar's centre when the range is placed afresh: half
/// a bar spacing, rounded up, so the whole bar lies in the area.
int FirstBarCentre(float spacing);

/// The replay position for a requested bar: below 0 is 0, past the data the
/// last bar; -1 without bars.
int ClampCurrentBar(int bar, int barCount);

}  // namespace orva::chartview
