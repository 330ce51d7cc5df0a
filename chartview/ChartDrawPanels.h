#pragma once
// The indicator pane of the chart window. The panel painter draws either the
// chart's selected study or, with Show All, every shown study one over
// another in a fixed order; each study maps its own value range onto the
// whole pane. Studies of one shape (line oscillators, autoscaled lines,
// zero-centred lines and histograms) are drawn by one routine each, driven
// by the rows of a table of panel descriptions (ChartDrawPanels.cpp); the
// panels of their own shape are in ChartDrawPanelHistograms.cpp (CCI,
// momentum, MACD, volume, seasonal, probability) and ChartDrawPanelReports.cpp
// (option strike panels, Commitment of Traders).
//
// Each panel publishes its vertical scale in the painter's panel scale slots
// and texts, which the chart window reads after the paint for the pane's
// caption (ScaleOfStudy).
#include <functional>
#include <vector>

#include "chartview/ChartDraw.h"
#include "chartview/PanelCaptions.h"

namespace orva::chartview {

/// Where each study publishes its scale in ChartDraw::panelScale. Studies
/// with two slots write their maximum (or top) into the first and their
/// minimum (or bottom) into the second, apart from the ribbon and Quartz
/// Nine, which write the minimum first.
namespace panel_slot {
inline constexpr int kHvol = 0;  ///< top, bottom
inline constexpr int kRsi = 2;
inline constexpr int kFsto = 3;
inline constexpr int kSsto = 4;
inline constexpr int kWpr = 5;
inline constexpr int kDmi = 6;
inline constexpr int kSpare = 7;
inline constexpr int kAd = 8;     ///< max, min
inline constexpr int kStrk = 10;  ///< top, bottom
inline constexpr int kCot = 12;   ///< open-interest max, min
inline constexpr int kVoi = 14;   ///< largest open interest, largest volume
inline constexpr int kSrsi = 16;
inline constexpr int kRoc = 17;
inline constexpr int kPvo = 19;
inline constexpr int kPpo = 21;
inline constexpr int kAtr = 23;
inline constexpr int kUlt = 25;
inline constexpr int kObv = 27;
inline constexpr int kMfi = 29;
inline constexpr int kBw = 31;
inline constexpr int kTrix = 33;
inline constexpr int kCmf = 35;
inline constexpr int kGtr = 37;
inline constexpr int kKst = 39;
inline constexpr int kPercentB = 41;
inline constexpr int kRibbon = 43;      ///< min, max
inline constexpr int kQuartzNine = 45;  ///< min, max
}  // namespace panel_slot
static_assert(panel_slot::kQuartzNine + 2 == kPanelScaleSlots);

/// The panel scale texts of ChartDraw::panelText.
namespace panel_text {
inline constexpr int kAd = 0;
inline constexpr int kMom = 1;
inline constexpr int kMacd = 2;
inline constexpr int kOsv = 3;
inline constexpr int kStrk = 4;
inline constexpr int kProb = 5;
inline constexpr int kHvol = 6;
inline constexpr int kCot = 7;
inline constexpr int kCci = 8;
}  // namespace panel_text

/// The value of an indicator id at a bar (as OrvaChart::GetIndicatorValue gives it).
using PanelValueSource = std::function<float(int id, int bar)>;

/// Draws the indicator pane of one painter onto one surface.
class IndicatorPanels {
public:
    /// Values come from `values`, or from the painter's chart when it is empty.
    IndicatorPanels(ChartDraw& painter, DrawSurface& dc, PanelValueSource values = {});

    /// Draws what the pane shows: nothing in the price painter or without a
    /// chart; with Show All every shown study in the Show All order; else the
    /// selected study when it is shown and has a panel. Returns the studies
    /// drawn, in order.
    std::vector<int> Dispatch();
    /// Draws the panel of one study (the volume/open-interest study: both of
    /// its parts); false for a number without a panel.
    bool DrawStudy(int study);

    /// The Show All order of the studies (seasonal and probability included;
    /// the dispatcher leaves them out on other charts than contract daily).
    static std::vector<int> ShowAllOrder(bool momentumAsLine);

private:
    float Value(int id, int bar) const;
    void LinePanel(int row);
    void AutoscaledPanel(int row);
    void ZeroCentredPanel(int row);
    void Cci();
    void Momentum();
    void Macd();
    void VolumeHistogram();
    void OpenInterestLine();
    void Seasonal();
    void OptionStrikeValue();
    void CommitmentOfTraders();
    void CotPositions();
    void CotIndicator();
    void StrikePrice();
    void Probability();
    void Ribbon();
    void QuartzNine();

    ChartDraw& painter_;
    DrawSurface& dc_;
    PanelValueSource values_;
};

/// The scale of a study as the panel painter published it at its last paint,
/// for the pane's caption.
StudyScale ScaleOfStudy(const ChartDraw& panelPainter, int study);

}  // namespace orva::chartview
