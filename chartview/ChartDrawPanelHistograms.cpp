// The panels drawn around a zero line or as bars of their own: CCI, momentum, MACD,
// volume and open interest, the seasonal curves and the market probability.
#include "chartview/ChartDrawPanels.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "chartview/PanelDrawing.h"

namespace orva::chartview {

using namespace panel_drawing;

// ---- CCI and momentum ----------------------------------------------------------------------

void IndicatorPanels::Cci() {
    SurfaceStateGuard guard(dc_);
    const Frame f(painter_, values_);
    const ChartSettings& s = f.Settings();
    const double H = f.H;
    // The scale is fixed at -300 to 300, unlike the fitted scales of the other panels here: 300
    // lands on the row f.r.top + 1, 0 on z and -300 on f.r.top + H + 1. Larger readings are not
    // clamped and map outside that span.
    auto y = [&](double v) { return ToInt(f.r.top + H - (v + 300) * H / 600 + 1); };
    const int z = ToInt(f.r.top + H / 2 + 1);
    f.Text(panel_text::kCci, Format("%0.2f", 300));

    const Pen cciPen = DataPen(s.PEN_CCI, 1);
    // Both extra pens start as copies of cciPen, so that a change of colour does not change the
    // line width.
    Pen highlightPen = cciPen;
    highlightPen.color = s.TICK_PEN_HL.color & 0xFFFFFF;
    Pen wcciLinePen = cciPen;
    wcciLinePen.color = s.PEN_WCCI_LINE.color & 0xFFFFFF;
    const bool gradient = s.SHOW_GRADIENT_CCI != 0;
    const int period = s.PERIOD_CCI;

    // Two settings choose among three pictures: CCI_DISPAS and LINE_TYPE_CCI both set give a plain
    // line, CCI_DISPAS alone gives standard bars, and CCI_DISPAS at zero gives the W-CCI bars
    // whatever LINE_TYPE_CCI says.
    if (s.CCI_DISPAS != 0 && s.LINE_TYPE_CCI != 0) {
        // The line starts on the zero line one bar before its first value.
        bool first = true;
        Point previous;
        for (int i = f.F - 2; i <= f.L; ++i) {
            // Bars up to and including the period have no value to draw. With a period of 14 the
            // first point is bar 15, and its segment starts at bar 14 on the zero line.
            if (i <= period) continue;
            if (first) previous = Point{f.X(i - 1), z}, first = false;
            const Point now{f.X(i), y(f.V(3, i))};
            dc_.SelectPen(f.Highlighted(now) ? highlightPen : cciPen);
            dc_.Line(previous, now);
            previous = now;
        }
    } else {
        BarSlots slots = BarSlots::Common(f);
        const bool standard = s.CCI_DISPAS != 0;
        for (int i = f.F - 1; i <= f.L; ++i) {
            // Next() takes no bar index, so it must be called once per bar, before the skip below;
            // otherwise the later bars would land in the slots of the skipped ones.
            const auto [left, right] = slots.Next();
            if (i <= period) continue;
            const int c = y(f.V(3, i));
            if (standard) {
                DrawCommonBar(f, dc_, HistogramBar{left, right, c, z}, cciPen, s.PEN_CCI.color & 0xFFFFFF, gradient);
                continue;
            }
            // W-CCI: bars coloured by their side, the CCI line over them.
            const Point centre{(left + right) / 2, c};
            // A slot without width cannot be filled, so the bar becomes a vertical line from its
            // value to the zero line.
            if (left == right) {
                dc_.SelectPen(wcciLinePen);
                dc_.Line(Point{left, c}, Point{left, z});
            } else if (c == z) {
                // A value that rounds onto the zero row would give a bar without height, so a flat
                // line marks it instead.
                dc_.SelectPen(wcciLinePen);
                dc_.Line(Point{left, z}, Point{right, z});
            } else {
                // Rows grow downwards, so a row smaller than z is a positive value and takes the
                // up colour.
                Color colour = (c < z ? s.PEN_WCCI_UP.color : s.PEN_WCCI_DOWN.color) & 0xFFFFFF;
                if (f.Highlighted(centre)) colour = f.HighlightColour();
                FillBar(f.painter, dc_, left, right, c, z, colour, gradient);
            }
            dc_.SelectPen(f.Highlighted(centre) ? highlightPen : cciPen);
            // The previous value is read again from the series rather than carried over. The first
            // segment therefore starts at the value of the bar equal to the period, not on the
            // zero line as in the line style.
            dc_.Line(Point{left - 1, y(f.V(3, i - 1))}, Point{right, c});
        }
    }

    // A value level is placed with the same mapping as the curve; a percent level takes its row
    // from the frame and does not depend on the CCI scale.
    DrawLevels(f, dc_, MakeLevels(s.CCI_DISP_THRESH, s.CCI_PEN_THRESH, s.CCI_THRESH, s.CCI_PV_THRESH),
               [&](double level, bool valueMode) -> LevelPlace {
                   if (valueMode) return {y(level), Format("%.2f", level)};
                   return {f.PercentRow(level) + 1, Format("%.0f%%", level)};
               });
}

// Draws momentum as a line or as bars, then its average over it, on a scale symmetric about zero
// that is fitted to the largest absolute value found in the view.
void IndicatorPanels::Momentum() {
    SurfaceStateGuard guard(dc_);
    const Frame f(painter_, values_);
    const ChartSettings& s = f.Settings();
    const orva::chart::PrefsIndicatorMOM& m = f.chart.prefsMOM;
    const double H = f.H;

    double M = 0;
    const int end = std::min(f.ViewEnd(), f.chart.GetCurrentBar());
    for (int j = f.F; j < end; ++j) M = std::max(M, std::abs(static_cast<double>(f.V(13, j))));
    // M is a divisor in the mapping below, so a view of zeros, or one with no bars to scan, uses a
    // scale of 1.
    if (M == 0.0) M = 1;
    f.Text(panel_text::kMom, Format("%4.2f", M));
    // Maps M to the top and -M to the bottom. With H = 100 and M = 2, a value of 1 gives 100 - 3 *
    // 100 / 4 + 1 = 26 rows below f.r.top, and 0 gives 51.
    auto y = [&](double v) { return ToInt(f.r.top + H - (v + M) * H / (2 * M) + 1); };
    // This is one row below y(0), so even a zero value leaves the end of its bar and the base on
    // different rows.
    const int z = ToInt(f.r.top + H / 2 + 2);

    const Pen momPen = DataPen(m.PEN_MOM);
    const Pen averagePen = DataPen(m.PEN_MOMMA);
    Polylines momentum;
    Polylines average;
    // When f.F is 0 there is no earlier bar to read, so both curves start from the zero line
    // instead of asking the series for bar -1.
    Point previousMom{f.X(f.F - 1), f.F == 0 ? z : y(f.V(13, f.F - 1))};
    Point previousAverage{f.X(f.F - 1), f.F == 0 ? z : y(f.V(70, f.F - 1))};
    // Adds one piece of the average and moves its start point on, so it must be called with rising
    // bar numbers. Skipped bars leave previousAverage untouched; the first piece then starts from
    // the point set above.
    auto averageSegment = [&](int i) {
        if (i <= m.PERIOD_MOMMA) return;
        const Point now{f.X(i), y(f.V(70, i))};
        average.segments.push_back(Segment{previousAverage, now});
        previousAverage = now;
    };
    if (m.LINES_MOM != 0) {
        for (int i = std::max(f.F, 1); i <= f.L; ++i) {
            // This skip also passes over averageSegment below, so the average begins no earlier
            // than the momentum itself, even when its own period is shorter. The bar loop keeps
            // the same rule.
            if (i <= m.PERIOD_MOM) continue;
            const Point now{f.X(i), y(f.V(13, i))};
            momentum.segments.push_back(Segment{previousMom, now});
            previousMom = now;
            averageSegment(i);
        }
        momentum.Draw(dc_, momPen);
    } else {
        BarSlots slots = BarSlots::Narrow(f);
        const bool gradient = s.SHOW_GRADIENT_MOM != 0;
        for (int i = f.F; i <= f.L; ++i) {
            // The slot is taken before the period test so that slots and bars stay in step.
            const auto [left, right] = slots.Next();
            if (i <= m.PERIOD_MOM) continue;
            const int v = y(f.V(13, i));
            if (left == right) {
                dc_.SelectPen(momPen);
                dc_.Line(Point{f.X(i), v}, Point{f.X(i), z});
            } else if (f.Highlighted(Point{(left + right) / 2, v})) {
                FillBar(f.painter, dc_, left, right, v, z, f.HighlightColour(), false);
            } else {
                FillBar(f.painter, dc_, left, right, v, z, m.PEN_MOM.color & 0xFFFFFF, gradient);
            }
            averageSegment(i);
        }
    }
    // The average is collected during the loops and drawn here, so that it lies over the line or
    // the bars.
    average.Draw(dc_, averagePen);

    DrawLevels(f, dc_, MakeLevels(m.MOM_DISP_THRESH, m.MOM_PEN_THRESH, m.MOM_THRESH, m.MOM_PV_THRESH),
               [&](double level, bool valueMode) {
                   return PercentOrValue(
                       f, level, valueMode, [&](double v) { return ToInt(f.r.top + H - (v + M) * H / (2 * M)); },
                       "%.2f");
               });
}

// ---- MACD -------------------------------------------------------------------------------------

void IndicatorPanels::Macd() {
    SurfaceStateGuard guard(dc_);
    dc_.SelectBrush(Brush::Hollow());
    const Frame f(painter_, values_);
    const ChartSettings& s = f.Settings();
    const double H = f.H;
    const int mode = s.MOD_MACD;
    const bool both = mode == 2;
    const bool bands = s.MACD_BB_SHOW != 0;
    // Both periods must have passed before there is a value to show: with periods 12 and 26
    // drawing starts at bar 27.
    const int S = std::max(s.PERIOD_MACD1, s.PERIOD_MACD2);

    // Series of the mode: the charted one (scale), its bands and its trigger.
    const int scaleId = mode == 1 ? 45 : 44;
    const int upperId = mode == 1 ? 117 : 115;
    const int lowerId = mode == 1 ? 116 : 114;
    // In mode 2 the bars show series 45 while the line, its trigger and the scale use series 44.
    // Mode 0 takes 44 for bars and line alike, mode 1 takes 45 for both.
    const int histogramId = mode == 0 ? 44 : 45;
    const int lineId = mode == 1 ? 45 : 44;
    const int triggerId = mode == 1 ? 46 : 43;

    double M = 0;
    const int end = std::min(f.ViewEnd(), f.chart.GetCurrentBar());
    for (int j = std::max(S, f.F); j <= end; ++j) {
        M = std::max(M, std::abs(static_cast<double>(f.V(scaleId, j))));
        // The bands take part in the scale, since they can lie further from zero than the series
        // they enclose.
        if (bands) {
            M = std::max(M, std::abs(static_cast<double>(f.V(upperId, j))));
            M = std::max(M, std::abs(static_cast<double>(f.V(lowerId, j))));
        }
    }
    if (M == 0.0) M = 1;
    f.Text(panel_text::kMacd, Format("%4.2f", M));
    // Left unrounded, unlike the mappings of the other panels: bars, line and bands pass the
    // result through ToInt, while the trigger hands it to Polylines::Add as it is.
    auto y = [&](double v) { return f.r.top + H - (v + M) * H / (2 * M) + 1; };
    const int z = ToInt(f.r.top + H / 2 + 1);

    const Pen falling = DataPen(s.PEN_MACD1);
    const Pen rising = DataPen(s.PEN_MACD2);
    const Pen triggerPen = DataPen(s.PEN_MACDT);
    const Pen bandPen = support::PenFromRecord(s.MACD_BB_PEN);
    const Pen neutral = Pen::Solid(s.MACD_BB_NCOLOR & 0xFFFFFF, falling.width);
    const Color risingColour = s.PEN_MACD2.color & 0xFFFFFF;
    const Color fallingColour = s.PEN_MACD1.color & 0xFFFFFF;
    const Color neutralColour = s.MACD_BB_NCOLOR & 0xFFFFFF;
    enum class Side { Rising, Falling, Neutral };
    // The band rule: above the upper band rising, below the lower one falling, else neutral.
    auto bandSide = [&](int yv, int upper, int lower) {
        // The comparison is between rows, so smaller means higher. With the upper band on row 40
        // and the lower on row 60, row 35 is rising, 65 is falling, and 50 is neutral, as are 40
        // and 60 themselves.
        if (yv < upper) return Side::Rising;
        if (yv > lower) return Side::Falling;
        return Side::Neutral;
    };
    auto penOf = [&](Side side) { return side == Side::Rising ? rising : side == Side::Falling ? falling : neutral; };
    auto colourOf = [&](Side side) {
        return side == Side::Rising ? risingColour : side == Side::Falling ? fallingColour : neutralColour;
    };

    std::vector<Point> upperPoints;
    std::vector<Point> lowerPoints;
    Polylines trigger;
    const bool triggerShown = !Hidden(s.PEN_MACDT);
    auto addTrigger = [&](int i) {
        // Each trigger piece needs the value of the bar before, so the first one ends at bar
        // PERIOD_MACDT + 1.
        if (!triggerShown || i <= s.PERIOD_MACDT) return;
        trigger.Add(f.X(i - 1), y(f.V(triggerId, i - 1)), f.X(i), y(f.V(triggerId, i)));
    };

    if (s.STYLE_MACD == 0 || both) {
        BarSlots slots = BarSlots::Common(f);
        const bool gradient = s.SHOW_GRADIENT_MACD != 0;
        // With both series the difference bars follow the difference's own bands.
        const int barUpperId = both ? 117 : upperId;
        const int barLowerId = both ? 116 : lowerId;
        for (int i = f.F - 1; i <= f.L; ++i) {
            const auto [left, right] = slots.Next();
            // The test encloses the drawing instead of skipping the rest of the loop body, because
            // the trigger below has its own period and may start before the bars do.
            if (i > S) {
                const int yv = ToInt(y(f.V(histogramId, i)));
                const int yp = ToInt(y(f.V(histogramId, i - 1)));
                int yu = 0;
                int yl = 0;
                if (bands) {
                    yu = ToInt(y(f.V(barUpperId, i)));
                    yl = ToInt(y(f.V(barLowerId, i)));
                    // With both series shown, the line pass further down collects the band points.
                    // Adding them here as well would join two different pairs of bands into one
                    // polyline.
                    if (!both) {
                        upperPoints.push_back(Point{f.X(i), yu - 1});
                        lowerPoints.push_back(Point{f.X(i), yl - 1});
                    }
                }
                // The colour follows the first rule that applies: the bands when shown, else the
                // direction when MACD_COLOR_DIR is set, else the side of zero. In the direction
                // rule an unchanged row counts as rising.
                Side side = yv < z ? Side::Rising : Side::Falling;
                if (bands) {
                    side = bandSide(yv, yu, yl);
                } else if (s.MACD_COLOR_DIR != 0) {
                    side = yv <= yp ? Side::Rising : Side::Falling;
                }
                if (left == right) {
                    dc_.SelectPen(bands ? penOf(side) : (yv < z ? rising : falling));
                    dc_.Line(Point{left, z}, Point{left, yv});
                } else if (yv == z) {
                    dc_.SelectPen(bands ? penOf(side) : falling);
                    dc_.Line(Point{left, z}, Point{right, z});
                } else {
                    // The highlight test uses the lower edge of the bar: the zero line for a bar
                    // above it, the bar's end for one below.
                    const Point test{(left + right) / 2, yv < z ? z : yv};
                    const bool lit = f.Highlighted(test);
                    FillBar(f.painter, dc_, left, right, yv, z, lit ? f.HighlightColour() : colourOf(side), gradient);
                }
            }
            // In mode 2 the line pass adds the trigger, so adding it here too would draw each
            // piece twice.
            if (!both) addTrigger(i);
        }
    }
    if (s.STYLE_MACD == 1 || both) {
        Polylines risingLine;
        Polylines fallingLine;
        Polylines neutralLine;
        bool first = true;
        Point previous;
        for (int i = f.F - 1; i <= f.L; ++i) {
            if (i > S) {
                const int yv = ToInt(y(f.V(lineId, i)));
                // As in the CCI line, the first segment rises or falls from the zero line, one bar
                // before the first value.
                if (first) previous = Point{f.X(i - 1), z}, first = false;
                Side side = yv < z ? Side::Rising : Side::Falling;
                if (bands) {
                    const int yu = ToInt(y(f.V(upperId, i)));
                    const int yl = ToInt(y(f.V(lowerId, i)));
                    upperPoints.push_back(Point{f.X(i), yu - 1});
                    lowerPoints.push_back(Point{f.X(i), yl - 1});
                    side = bandSide(yv, yu, yl);
                } else if (s.MACD_COLOR_DIR != 0) {
                    // Direction is judged against the previous point's row. For the first point
                    // that is the zero line, so a first value at or above zero is rising.
                    side = yv <= previous.y ? Side::Rising : Side::Falling;
                }
                const Point now{f.X(i), yv};
                // Segments are sorted by side into three sets, so that each set is drawn with one
                // pen. They share one previous point, which keeps the line unbroken where the
                // colour changes.
                Polylines& line = side == Side::Rising ? risingLine : side == Side::Falling ? fallingLine : neutralLine;
                line.segments.push_back(Segment{previous, now});
                previous = now;
            }
            addTrigger(i);
        }
        risingLine.Draw(dc_, rising);
        fallingLine.Draw(dc_, falling);
        neutralLine.Draw(dc_, neutral);
    }
    // The trigger is drawn after bars and lines, and the bands after the trigger, so each lies
    // over what came before.
    trigger.Draw(dc_, triggerPen);
    if (bands && bandPen.Visible()) {
        dc_.SelectPen(bandPen);
        // A polyline needs two points; a view with a single bar past the start period has no band
        // to draw.
        if (upperPoints.size() > 1) dc_.Polyline(upperPoints);
        if (lowerPoints.size() > 1) dc_.Polyline(lowerPoints);
    }

    DrawLevels(f, dc_, MakeLevels(s.MACD_DISP_THRESH, s.MACD_PEN_THRESH, s.MACD_THRESH, s.MACD_PV_THRESH),
               [&](double level, bool valueMode) {
                   return PercentOrValue(
                       f, level, valueMode, [&](double v) { return ToInt(f.r.top + H - (v + M) * H / (2 * M)); },
                       "%.2f");
               });
}

// ---- Volume and open interest -------------------------------------------------------------------

namespace {

/// The largest volume and open interest of the drawn bars, published in the
/// slots; each part then takes its scale from them.
std::pair<double, double> VolumeAndInterestMaxima(const Frame& f) {
    double volume = 0;
    double interest = 0;
    for (int i = f.F; i <= f.L; ++i) {
        volume = std::max(volume, static_cast<double>(f.chart.GetVolume(i)));
        interest = std::max(interest, static_cast<double>(f.chart.GetOpenInterest(i)));
    }
    // The slots hold open interest first and volume second, the reverse of the returned pair. Both
    // panels come through here, so either one fills both slots.
    f.Slot(panel_slot::kVoi, interest);
    f.Slot(panel_slot::kVoi + 1, volume);
    return {volume, interest};
}

/// The price a bar's close is compared with for its volume colour.
double ComparedPrice(const OrvaChart& c, int i, int from) {
    // Choices 0 to 3 read the bar before, so i must be at least 1; VolumeHistogram skips bar 0 for
    // that reason. Choices 4 to 6 compare the close with a price of its own bar, and an unlisted
    // choice acts like 3.
    switch (from) {
        case 0: return c.GetOpen(i - 1);
        case 1: return c.GetHigh(i - 1);
        case 2: return c.GetLow(i - 1);
        case 3: return c.GetClose(i - 1);
        case 4: return c.GetOpen(i);
        case 5: return c.GetHigh(i);
        case 6: return c.GetLow(i);
        default: return c.GetClose(i - 1);
    }
}

}  // namespace

// Draws the volume as bars standing on the bottom of the pane, with the colour chosen by comparing
// each close with the price named in the settings.
void IndicatorPanels::VolumeHistogram() {
    SurfaceStateGuard guard(dc_);
    const Frame f(painter_, values_);
    const OrvaChart& c = f.chart;
    const orva::chart::PrefsIndicatorVOI& v = c.prefsVOI;
    const auto [volumeMax, interestMax] = VolumeAndInterestMaxima(f);
    // With SAMES_VOI set, this panel and OpenInterestLine both use the larger maximum, which makes
    // their heights comparable. For a volume maximum of 5000 and an interest maximum of 20000,
    // both scale to 20000.
    double scale = v.SAMES_VOI && interestMax > volumeMax ? interestMax : volumeMax;
    if (scale == 0.0) scale = 1;
    const int Hv = f.FullHeight() - 1;
    // Rows per unit of volume. With Hv = 100 and a scale of 5000, a volume of 2500 is 50 rows
    // high, and its top is f.r.top + 51.
    const double factor = Hv / scale;
    const int n = c.GetBarCount();

    const Pen volumePen = DataPen(v.PEN_VOL);
    const Pen secondPen = DataPen(v.PEN_VOL2);
    Pen highlightPen = support::PenFromRecord(c.settings.TICK_PEN_HL);
    highlightPen.width = volumePen.width;
    dc_.SelectPen(volumePen);
    BarSlots slots = BarSlots::Common(f);
    for (int i = f.F - 1; i <= f.L; ++i) {
        const auto [left, right] = slots.Next();
        if (i <= 0) continue;
        long long volume = WholeNumber(c.GetVolume(i));
        // A missing volume repeats the previous bar's, but the last bar keeps its own.
        if (volume <= 0 && i < n - 1) volume = WholeNumber(c.GetVolume(i - 1));
        const int top = f.r.top + 1 + Hv - ToInt(static_cast<double>(volume) * factor);
        const int bottom = f.r.top + Hv;
        Color colour = v.PEN_VOL.color & 0xFFFFFF;
        if (v.TWO_COLOR_VOI) {
            // Only a compared price strictly above the close keeps the first colour; an equal
            // price takes the second. Pen and colour are set together because a bar without width
            // is drawn with the pen and a wider one is filled with the colour.
            if (ComparedPrice(c, i, c.settings.TICK_CMP_FROM) > c.GetClose(i)) {
                dc_.SelectPen(volumePen);
            } else {
                colour = v.PEN_VOL2.color & 0xFFFFFF;
                dc_.SelectPen(secondPen);
            }
            if (f.Highlighted(Point{(left + right) / 2, top})) {
                colour = f.HighlightColour();
                dc_.SelectPen(highlightPen);
            }
        }
        if (left == right) {
            dc_.Line(Point{left, top}, Point{left, bottom});
        } else if (top < bottom) {
            // A bar of no volume (top below the bottom row) fills nothing.
            dc_.FillRect(Rect{std::max(left, 0), top, right, bottom}, colour);
        }
    }
    dc_.SetBackgroundColor(kWhite);
}

// Draws open interest as one connected line measured up from the bottom of the pane, filling short
// gaps so that the line does not drop to zero at a missing figure.
void IndicatorPanels::OpenInterestLine() {
    SurfaceStateGuard guard(dc_);
    const Frame f(painter_, values_);
    const OrvaChart& c = f.chart;
    const orva::chart::PrefsIndicatorVOI& v = c.prefsVOI;
    const auto [volumeMax, interestMax] = VolumeAndInterestMaxima(f);
    double scale = v.SAMES_VOI && volumeMax > interestMax ? volumeMax : interestMax;
    if (scale == 0.0) scale = 1;
    const int Ho = f.H;
    const double factor = Ho / scale;
    const int n = c.GetBarCount();
    auto oi = [&c](int i) { return static_cast<double>(c.GetOpenInterest(i)); };

    Polylines line;
    // The line enters from one bar spacing to the left at the first bar's own level, so no earlier
    // figure is needed for it.
    Point previous{f.X(f.F) - f.P, f.r.top + Ho - ToInt(oi(f.F) * factor)};
    for (int i = f.F; i <= f.L; ++i) {
        double u = oi(i);
        // A gap in the open interest is filled from its neighbours.
        if (u <= 0) {
            // Neighbours are read raw, not as already filled. In 1000, 0, 1200 the gap becomes
            // 1100. In 1000, 0, 0, 1200 the first gap repeats 1000 from the bar before, and the
            // second, with an empty bar before it, takes 1000 from two bars back. A third gap in a
            // row would stay at zero.
            if (oi(i - 1) > 0 && oi(i + 1) > 0) {
                u = (oi(i - 1) + oi(i + 1)) / 2;
            } else if (oi(i - 1) > 0) {
                if (i < n) u = oi(i - 1);
            } else {
                u = oi(i - 2);
            }
        }
        const Point now{f.X(i), f.r.top + Ho - ToInt(u * factor) + 1};
        line.segments.push_back(Segment{previous, now});
        previous = now;
    }
    line.Draw(dc_, DataPen(v.PEN_OI));

    DrawLevels(f, dc_, MakeLevels(v.VOL_DISP_THRESH, v.VOL_PEN_THRESH, v.VOL_THRESH, v.VOL_PV_THRESH),
               [&](double level, bool valueMode) {
                   return PercentOrValue(
                       f, level, valueMode, [&](double t) { return ToInt(f.r.top + (scale - t) * Ho / scale); },
                       "%.0f");
               });
}

// ---- Seasonal and probability ---------------------------------------------------------------------

void IndicatorPanels::Seasonal() {
    const OrvaChart& c = *painter_.chart;
    // The panel applies to daily contract charts with the study switched on; the test comes first
    // so that other charts leave the surface untouched.
    if (c.TYPE != orva::chart::chart_type::kContractDaily || c.settings.SHOW_SEAS == 0) return;
    SurfaceStateGuard guard(dc_);
    dc_.SetBackgroundColor(kWhite);
    const Frame f(painter_, values_);
    const ChartSettings& s = f.Settings();
    const int Hf = f.FullHeight() - 1;
    // The series are taken as fractions from 0 to 1: 1 lands on f.r.top + 1 and 0 on the row Hf
    // below it.
    auto y = [&](double v) { return f.r.top + 1 + Hf - ToInt(v * Hf); };

    if (s.SEAS_FILL != 0) {
        const int fillId = s.SEAS_FILL_WHICH == 0 ? 23 : 66;
        // The area is sized by the width of the pane rather than by the drawn bars, so it can run
        // on past them. A width of 600 at a spacing of 10 gives 66. The lower limit of 1 keeps a
        // tiny spacing from inflating the count or dividing by zero.
        const int n = ToInt(f.r.Width() / static_cast<double>(std::max(painter_.barSpacing, 1.0f))) + 6;
        // Slot 0 is kept free for the bottom left corner, which is known once the first curve
        // point is.
        std::vector<Point> points(1);
        for (int k = 1; k < n; ++k) {
            const int b = f.F - 1 + k;
            if (b > 0) points.push_back(Point{f.X(f.F) + (k - 1) * f.P, y(f.V(fillId, b))});
        }
        // The area is closed along the pane's bottom; it needs at least three
        // stored points to close it from the last two.
        if (points.size() >= 4) {
            points[0] = Point{points[1].x, f.r.top + Hf};
            // The last curve point is given up and becomes the bottom right corner under the one
            // before it. With four points, 0 and 3 are the corners and 1 and 2 the curve.
            points.back() = Point{points[points.size() - 2].x, f.r.top + Hf};
            const Color colour = s.PEN_SEAS3.color & 0xFFFFFF;
            if (s.SHOW_GRADIENT_SEAS != 0) {
                f.painter.FillRegionGradient(dc_, points, colour);
            } else {
                SurfaceStateGuard fillGuard(dc_);
                dc_.SelectPen(Pen{orva::platform::kPenStyleNull, 0, colour});
                dc_.SelectBrush(Brush::Solid(colour));
                dc_.Polygon(points, orva::platform::FillMode::Alternate);
            }
        }
    }

    Polylines first;
    Polylines second;
    // The loop is ended by x reaching the pane's right edge, so the curves can extend beyond f.L.
    // It relies on f.P being above zero.
    for (int b = f.F - 1, x = f.X(f.F - 1); x < f.r.right; ++b, x += f.P) {
        for (auto [shown, id, line] : {std::tuple{s.SHOW_SEAS1 != 0, 23, &first}, std::tuple{s.SHOW_SEAS2 != 0, 66, &second}}) {
            if (!shown) continue;
            const double before = f.V(id, b - 1);
            const double now = f.V(id, b);
            // A value of -1 marks a bar without seasonal data. A piece is drawn when both its ends
            // have values, so a hole in the data leaves a hole in the curve.
            if (before > -1 && now > -1) line->Add(x - f.P, y(before), x, y(now));
        }
    }
    first.Draw(dc_, DataPen(s.PEN_SEAS1, 1));
    second.Draw(dc_, DataPen(s.PEN_SEAS2, 1));

    // No value flags are passed, so the levels are read as percentages of the pane: 50 with Hf =
    // 200 lies 100 rows above the base row.
    DrawLevels(f, dc_, MakeLevels(s.SEAS_DISP_THRESH, s.SEAS_PEN_THRESH, s.SEAS_THRESH),
               [&](double level, bool) { return PercentLabel(f.r.top + 1 + Hf - ToInt(level / 100 * Hf), level); });
}

// Draws the probability as bars around a middle line, on daily contract charts, and carries on
// past the last bar as far as the view reaches.
void IndicatorPanels::Probability() {
    const OrvaChart& c = *painter_.chart;
    if (c.TYPE != orva::chart::chart_type::kContractDaily) return;
    SurfaceStateGuard guard(dc_);
    const Frame f(painter_, values_);
    const ChartSettings& s = f.Settings();
    const double H = f.H;
    const int end = f.ViewEnd();
    double M = 0;
    // Fractions are cut off before comparing: 3.9 counts as 3. When each value is smaller than 1
    // in size, the maximum stays zero and the scale becomes 1.
    for (int j = f.F; j <= end; ++j) M = std::max(M, std::abs(std::trunc(static_cast<double>(f.V(19, j)))));
    if (M == 0.0) M = 1;
    f.Text(panel_text::kProb, Format("%4.2f", M));
    auto y = [&](double v) { return ToInt(f.r.top + H + 1 - (v + M) * H / (2 * M)); };
    const int z = ToInt(f.r.top + H / 2 + 1);

    const int n = c.GetBarCount();
    const Color colour = s.PEN_MPROB.color & 0xFFFFFF;
    // The pen is the one the surface holds at this point, not one made from the settings, so
    // selecting another pen earlier in this method would change what the bars are given.
    const Pen linePen = dc_.GetPen();
    BarSlots slots = BarSlots::Common(f);
    for (int i = f.F - 1; i <= end; ++i) {
        // Taken before the test below, so that a skipped bar still uses up its slot.
        const auto [left, right] = slots.Next();
        // Past the data the bars follow the seasonal study as far as it has values.
        if (i >= n && f.V(23, i) == -1.0f) continue;
        DrawCommonBar(f, dc_, HistogramBar{left, right, y(f.V(19, i)), z}, linePen, colour,
                      s.SHOW_GRADIENT_PROB != 0, false);
    }

    DrawLevels(f, dc_, MakeLevels(s.MPROB_DISP_THRESH, s.MPROB_PEN_THRESH, s.MPROB_THRESH, s.MPROB_PV_THRESH),
               [&](double level, bool valueMode) {
                   return PercentOrValue(
                       f, level, valueMode, [&](double v) { return ToInt(f.r.top + H + 1 - (v + M) * H / (2 * M)); },
                       "%.2f");
               });
}

}  // namespace orva::chartview
