// The line overlays of the price pane that share one shape, drawn from one
// table of overlay descriptions: which series each line reads, its pen, its
// displacement, where its walk over the bars runs, and its legend text.
#include "chartview/ChartDrawOverlays.h"
#include "indicators/IndicatorIds.h"

#include <algorithm>
#include <array>
#include <limits>

#include "chart/OrvaChart.h"
#include "marketdata/PriceText.h"
#include "chartview/ChartDrawSupport.h"
#include "platform/Colors.h"
#include "platform/NumberText.h"

namespace orva::chartview {

using orva::platform::BackgroundMode;
using orva::platform::FixedText;
using orva::platform::IntegerText;
using orva::platform::Segment;
using orva::platform::SurfaceStateGuard;

namespace overlay {

// ---- Shared pieces -----------------------------------------------------------------------

PaneMap PaneMap::Of(const ChartDraw& painter) {
    // The values are copied once, so all points taken from one map share the same scale even if
    // the painter changes later.
    PaneMap m;
    m.bars = painter.Bars();
    m.pane = painter.panelRect;
    m.topPrice = painter.TopPrice();
    m.pixelsPerPrice = painter.pixelsPerPrice;
    return m;
}

int PaneMap::Y(double price) const { return pane.top + support::ToInt((topPrice - price) * pixelsPerPrice); }

// The range is symmetric because a line may be moved either way. With 100 bars the limit is 164,
// so 1000 becomes 164 and -1000 becomes -164. A negative bar count is treated as 0, which leaves
// -64 to 64 and keeps the lower bound below the upper one, as std::clamp requires.
long long BoundOffset(long long offset, int barCount) {
    const long long limit = std::max(barCount, 0) + kBarMargin;
    return std::clamp(offset, -limit, limit);
}

// Unlike a displacement, a bar index is bounded from just before bar 0: with 100 bars, -500
// becomes -64 and 999 becomes 164. The result may therefore lie outside the data, and readers of
// values must cope with that.
long long BoundBar(long long bar, int barCount) {
    return std::clamp(bar, -kBarMargin, static_cast<long long>(std::max(barCount, 0)) + kBarMargin);
}

// The order of the steps matters: the floor comes before the doubling, so a selected line whose
// scaled width is 0 becomes 2 under ScaledAtLeastOne but stays 0 under ScaledNoFloor. The cap on
// the doubled width applies to selected lines alone.
orva::platform::Pen LinePen(const LogPen& record, WidthRule rule, bool selected) {
    // A scale of 1 keeps an unscaled pen at its stored width when the print scale is larger.
    const int scale = rule == WidthRule::Unscaled ? 1 : PrintScale();
    orva::platform::Pen pen = support::PenFromRecord(record, scale);
    if (rule == WidthRule::ScaledAtLeastOne) pen.width = std::max(pen.width, 1);
    if (selected) pen.width = std::min(pen.width * 2, support::kMaxPenWidth * 2);
    return pen;
}

// The zero test works because -0.0 compares equal to 0.0, so the assignment replaces the signed
// zero before it is turned into text.
std::string Price2(const OrvaChart& chart, double value) {
    if (value == 0.0) value = 0.0;  // -0 reads as 0
    return orva::marketdata::DecimalPriceText(value, 2, chart.IsGrainSymbol());
}

// A legend that is switched off returns before the line counter moves, so it leaves no empty row.
// With the switch on, a row is used even when there are no items, since the title is still
// written.
void WriteLegend(ChartDraw& painter, DrawSurface& dc, const OrvaChart& chart, const std::string& title,
                 Color titleColor, const std::vector<LegendItem>& items) {
    if (chart.settings.F9_TOGGLE == 0) return;
    SurfaceStateGuard guard(dc);
    // The font has to be selected before any measuring, because the row height and the text widths
    // below depend on it.
    dc.SelectFont(chart.settings.HUD_FONT);
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    int height = dc.TextHeight();
    // A surface that reports no usable text height gets a row height of 13, so the row position is
    // never worked out from zero or a negative number.
    if (height <= 0) height = 13;
    const int y = painter.GetLegendLineY(painter.legendLine, height);
    const int scale = PrintScale();
    const int left = painter.panelRect.left;
    dc.SetTextColor(titleColor & 0xFFFFFF);
    dc.TextOut(left + 10 * scale, y, title);
    // The 13 counts from the pane's left edge plus the title's width, while the title itself
    // starts at 10. At scale 1 with a title 80 wide, the title ends at 90 and the first item
    // starts at 93.
    int x = left + dc.TextExtent(title).cx + 13 * scale;
    int previousWidth = 0;
    bool first = true;
    for (const LegendItem& item : items) {
        // The step uses the width of the item before, so that width must be measured after each
        // write. An item at 93 that is 40 wide with a gap of 3 puts the next one at 136. The gap
        // is in plain pixels and does not follow the print scale.
        if (!first) x += previousWidth + item.gap;
        first = false;
        dc.SetTextColor(item.color & 0xFFFFFF);
        dc.TextOut(x, y, item.text);
        previousWidth = dc.TextExtent(item.text).cx;
    }
    // Moving the counter here makes the next legend written by this painter take the following
    // row.
    ++painter.legendLine;
}

// ---- The table of line overlays -------------------------------------------------------------

namespace {

using C = const OrvaChart&;
// The mask keeps the low 24 bits, the colour itself, and drops anything stored in the high byte.
Color ColorOf(const LogPen& pen) { return pen.color & 0xFFFFFF; }
// This and the small functions after it fill columns of the line tables that need a constant
// answer; a column holds a plain function pointer, so a bare value cannot stand there.
bool Always(C) { return true; }
bool Never(C) { return false; }
int Zero(C) { return 0; }
// A segment ending at bar i starts at bar i - 1, so bar 1 is the first whose segment has both ends
// in the data.
long long FromBarOne(C) { return 1; }
// This lets a segment end at bar 0, with its start read as 0 from before the data. The historical
// averages use it and also demand values above 0 at both ends, so that segment is dropped there.
long long FromBarZero(C) { return 0; }

// Moving averages: six lines, each with its own switch, pen, period and displacement.
constexpr std::array<std::uint8_t orva::chart::ChartSettings::*, 6> kMavgShow = {
    &orva::chart::ChartSettings::MAVG_SHOW1, &orva::chart::ChartSettings::MAVG_SHOW2,
    &orva::chart::ChartSettings::MAVG_SHOW3, &orva::chart::ChartSettings::MAVG_SHOW4,
    &orva::chart::ChartSettings::MAVG_SHOW5, &orva::chart::ChartSettings::MAVG_SHOW6};
// The switches, pens and offsets are parallel arrays of member pointers indexed by the line
// number; an entry moved in one array alone would give a line another line's pen or displacement.
constexpr std::array<LogPen orva::chart::ChartSettings::*, 6> kMavgPen = {
    &orva::chart::ChartSettings::PEN_MAVG1, &orva::chart::ChartSettings::PEN_MAVG2,
    &orva::chart::ChartSettings::PEN_MAVG3, &orva::chart::ChartSettings::PEN_MAVG4,
    &orva::chart::ChartSettings::PEN_MAVG5, &orva::chart::ChartSettings::PEN_MAVG6};
constexpr std::array<std::int32_t orva::chart::ChartSettings::*, 6> kMavgOffset = {
    &orva::chart::ChartSettings::MAVG_OFFSET1, &orva::chart::ChartSettings::MAVG_OFFSET2,
    &orva::chart::ChartSettings::MAVG_OFFSET3, &orva::chart::ChartSettings::MAVG_OFFSET4,
    &orva::chart::ChartSettings::MAVG_OFFSET5, &orva::chart::ChartSettings::MAVG_OFFSET6};

/// The letter of a moving average's period unit: months, weeks or days.
const char* PeriodUnit(C c) {
    // Chart types other than the two long-term ones fall to the default and are labelled in days.
    switch (c.TYPE) {
        case orva::chart::chart_type::kLongTermMonthly: return "My";
        case orva::chart::chart_type::kLongTermWeekly: return "Wy";
        default: return "Dy";
    }
}

/// A moving-average line (0-5) or a channel line (7-10): segments end only
/// past its period plus two bars.
template <int Line>
long long AverageFirstBar(C c) {
    // A period of 10 gives 13, so the first segment joins bars 12 and 13. The period is widened
    // before the addition so that a very large one cannot overflow an int.
    return static_cast<long long>(c.GetMovingAveragePeriod(Line)) + 3;
}
template <int Line>
float AverageValue(OrvaChart& c, int bar) {
    // The line number is a template argument because the table stores plain function pointers,
    // which cannot carry a captured number.
    return c.GetMovingAverageValue(Line, bar);
}
template <int Line>
bool AverageSelected(C c) {
    return c.selectedMovingAverageLines[Line] || (Line >= 7 && c.prefsMAC.selectedLines[Line - 7]);
}
template <int Line>
OverlayLine MovingAverageLine() {
    return OverlayLine{[](C c) { return c.settings.*kMavgShow[Line] != 0; },
                       [](C c) { return c.settings.*kMavgPen[Line]; },
                       AverageSelected<Line>,
                       AverageValue<Line>,
                       [](C c) { return static_cast<int>(c.settings.*kMavgOffset[Line]); },
                       Zero,
                       AverageFirstBar<Line>,
                       [](C c, float v) {
                           // For period 10 on a daily chart outside the cents mode, a value of 378
                           // reads "[10Dy : 378.00]".
                           return "[" + IntegerText(c.GetMovingAveragePeriod(Line)) + PeriodUnit(c) + " : " +
                                  Price2(c, v) + "]";
                       }};
}
// The order of the entries is both the drawing order, later lines lying over earlier ones, and the
// order of the legend items.
const OverlayLine kMovingAverageLines[] = {MovingAverageLine<0>(), MovingAverageLine<1>(), MovingAverageLine<2>(),
                                           MovingAverageLine<3>(), MovingAverageLine<4>(), MovingAverageLine<5>()};

// Rows are filled by position in the field order of OverlayLine. Several neighbours have the same
// type, such as the slot shift and the value shift, so swapping them still compiles but changes
// how the line is displaced.
const OverlayLine kMac10x8Lines[] = {
    {Always, [](C c) { return c.prefsMAC.PEN_10X8_1; }, AverageSelected<7>, AverageValue<7>, Zero, Zero,
     AverageFirstBar<7>, [](C c, float v) { return "[10x : " + Price2(c, v) + "]"; }},
    {Always, [](C c) { return c.prefsMAC.PEN_10X8_2; }, AverageSelected<8>, AverageValue<8>, Zero, Zero,
     AverageFirstBar<8>, [](C c, float v) { return "[8x : " + Price2(c, v) + "]"; }},
};
// Both legend items carry the same "3x" label, so the pen colours are what tells the two values
// apart in the legend.
const OverlayLine kMac3x3Lines[] = {
    {Always, [](C c) { return c.prefsMAC.PEN_3X3_1; }, AverageSelected<9>, AverageValue<9>, Zero, Zero,
     AverageFirstBar<9>, [](C c, float v) { return "[3x : " + Price2(c, v) + "]"; }},
    {Always, [](C c) { return c.prefsMAC.PEN_3X3_2; }, AverageSelected<10>, AverageValue<10>, Zero, Zero,
     AverageFirstBar<10>, [](C c, float v) { return "[3x : " + Price2(c, v) + "]"; }},
};

std::string YearsItem(C c, int years, float v) { return "[" + IntegerText(years) + "Yr : " + Price2(c, v) + "]"; }
// Each average has its own switch, so one may be drawn without the other; the overlay's condition
// in BuildTable makes sure that at least one is on.
const OverlayLine kHistoricalLines[] = {
    {[](C c) { return c.settings.SHOW_HISTAVG1 != 0; }, [](C c) { return c.settings.PEN_HISTAVG1; },
     [](C c) { return c.selectedOverlayLines.historical[0]; },
     [](OrvaChart& c, int bar) { return c.GetIndicatorValue(orva::indicators::line::kHistoricalAverage1, bar); }, Zero, Zero, FromBarZero,
     [](C c, float v) { return YearsItem(c, c.settings.HISTAVG_YEARS1, v); }},
    {[](C c) { return c.settings.SHOW_HISTAVG2 != 0; }, [](C c) { return c.settings.PEN_HISTAVG2; },
     [](C c) { return c.selectedOverlayLines.historical[1]; },
     [](OrvaChart& c, int bar) { return c.GetIndicatorValue(orva::indicators::line::kHistoricalAverage2, bar); }, Zero, Zero, FromBarZero,
     [](C c, float v) { return YearsItem(c, c.settings.HISTAVG_YEARS2, v); }},
};

// One displacement serves all three bands, which keeps them aligned with one another at each slot.
int BollingerShift(C c) { return c.prefsBollinger.BB_OFFSET; }
template <int Band>
float BollingerValue(OrvaChart& c, int bar) {
    return c.GetBollingerValue(Band, bar);
}
// The band number in BollingerValue and the index in selectedLines follow the same order, 0 for
// top, 1 for middle and 2 for bottom, and must be changed together.
const OverlayLine kBollingerLines[] = {
    {Always, [](C c) { return c.prefsBollinger.PEN_BOLL_TOP; }, [](C c) { return c.prefsBollinger.selectedLines[0]; },
     BollingerValue<0>, BollingerShift, Zero, FromBarOne, [](C c, float v) { return "[U : " + Price2(c, v) + "]"; }},
    {Always, [](C c) { return c.prefsBollinger.PEN_BOLL_MID; }, [](C c) { return c.prefsBollinger.selectedLines[1]; },
     BollingerValue<1>, BollingerShift, Zero, FromBarOne, [](C c, float v) { return "[M : " + Price2(c, v) + "]"; }},
    {Always, [](C c) { return c.prefsBollinger.PEN_BOLL_BTM; }, [](C c) { return c.prefsBollinger.selectedLines[2]; },
     BollingerValue<2>, BollingerShift, Zero, FromBarOne, [](C c, float v) { return "[L : " + Price2(c, v) + "]"; }},
};

int DonchianShift(C c) { return c.settings.DON_OFFSET; }
// With a period of 20 the first segment ends at bar 20 and starts at bar 19.
long long DonchianFirstBar(C c) { return c.settings.DON_PERIOD; }
const OverlayLine kDonchianLines[] = {
    {Always, [](C c) { return c.settings.PEN_DONHIGH; }, [](C c) { return c.selectedOverlayLines.donchian[0]; },
     [](OrvaChart& c, int bar) { return c.GetDonchianValue(0, bar); }, DonchianShift, Zero, DonchianFirstBar,
     [](C c, float v) { return "[" + IntegerText(c.settings.DON_PERIOD) + "H : " + Price2(c, v) + "]"; }},
    {Always, [](C c) { return c.settings.PEN_DONLOW; }, [](C c) { return c.selectedOverlayLines.donchian[1]; },
     [](OrvaChart& c, int bar) { return c.GetDonchianValue(1, bar); }, DonchianShift, Zero, DonchianFirstBar,
     [](C c, float v) { return "[" + IntegerText(c.settings.DON_PERIOD_LOWER) + "L : " + Price2(c, v) + "]"; }},
};

// A period of 13, an offset of 8 and a value of 378 give "Jaws [ 13,8 ] 378.00" outside the cents
// mode.
std::string AlligatorItem(C c, const char* name, int period, int offset, float v) {
    return std::string(name) + " [ " + IntegerText(period) + "," + IntegerText(offset) + " ] " + Price2(c, v);
}
// These lines are displaced through the value shift, not the slot shift: the points stay on their
// own bars and the values come from earlier ones. The line therefore does not run on past its last
// bar as a line with a positive slot shift does.
const OverlayLine kAlligatorLines[] = {
    {Always, [](C c) { return c.settings.PEN_ALL_JAWS; }, [](C c) { return c.selectedOverlayLines.alligator[0]; },
     [](OrvaChart& c, int bar) { return c.GetIndicatorValue(orva::indicators::line::kAlligatorJaws, bar); }, Zero,
     [](C c) { return static_cast<int>(c.settings.ALL_JAWS_OFFSET); }, FromBarOne,
     [](C c, float v) { return AlligatorItem(c, "Jaws", c.settings.ALL_JAWS_PERIOD, c.settings.ALL_JAWS_OFFSET, v); }},
    {Always, [](C c) { return c.settings.PEN_ALL_TEETH; }, [](C c) { return c.selectedOverlayLines.alligator[1]; },
     [](OrvaChart& c, int bar) { return c.GetIndicatorValue(orva::indicators::line::kAlligatorTeeth, bar); }, Zero,
     [](C c) { return static_cast<int>(c.settings.ALL_TEETH_OFFSET); }, FromBarOne,
     [](C c, float v) {
         return AlligatorItem(c, "Teeth", c.settings.ALL_TEETH_PERIOD, c.settings.ALL_TEETH_OFFSET, v);
     }},
    {Always, [](C c) { return c.settings.PEN_ALL_LIPS; }, [](C c) { return c.selectedOverlayLines.alligator[2]; },
     [](OrvaChart& c, int bar) { return c.GetIndicatorValue(orva::indicators::line::kAlligatorLips, bar); }, Zero,
     [](C c) { return static_cast<int>(c.settings.ALL_LIPS_OFFSET); }, FromBarOne,
     [](C c, float v) { return AlligatorItem(c, "Lips", c.settings.ALL_LIPS_PERIOD, c.settings.ALL_LIPS_OFFSET, v); }},
};

int KeltnerShift(C c) { return c.settings.KLT_OFFSET; }
const OverlayLine kKeltnerLines[] = {
    {Always, [](C c) { return c.settings.PEN_KLT_UPPER; }, [](C c) { return c.selectedOverlayLines.keltner[0]; },
     [](OrvaChart& c, int bar) { return c.GetIndicatorValue(orva::indicators::line::kKeltnerUpper, bar); }, KeltnerShift, Zero, FromBarOne,
     [](C c, float v) { return "[U : " + Price2(c, v) + "]"; }},
    {Always, [](C c) { return c.settings.PEN_KLT_MIDDLE; }, [](C c) { return c.selectedOverlayLines.keltner[1]; },
     [](OrvaChart& c, int bar) { return c.GetIndicatorValue(orva::indicators::line::kKeltnerMiddle, bar); }, KeltnerShift, Zero, FromBarOne,
     [](C c, float v) { return "[M : " + Price2(c, v) + "]"; }},
    {Always, [](C c) { return c.settings.PEN_KLT_LOWER; }, [](C c) { return c.selectedOverlayLines.keltner[2]; },
     [](OrvaChart& c, int bar) { return c.GetIndicatorValue(orva::indicators::line::kKeltnerLower, bar); }, KeltnerShift, Zero, FromBarOne,
     [](C c, float v) { return "[L : " + Price2(c, v) + "]"; }},
};

// The Ribbon's eight lines take their colours in steps from the fast pen's to the slow pen's.
template <int J>
OverlayLine RibbonLine() {
    // Style and width come from a copy of the fast pen, so of the slow pen just the colour has any
    // effect. The selection column is Never, so these lines are not doubled in width.
    return OverlayLine{Always,
                       [](C c) {
                           LogPen pen = c.settings.RBNO_FAST;
                           pen.color = orva::platform::InterpolateColor(J, 8, c.settings.RBNO_FAST.color & 0xFFFFFF,
                                                                        c.settings.RBNO_SLOW.color & 0xFFFFFF);
                           return pen;
                       },
                       Never,
                       [](OrvaChart& c, int bar) { return c.GetIndicatorValue(orva::indicators::line::kRibbonOverlayFirst + J, bar); },
                       Zero,
                       Zero,
                       FromBarOne,
                       [](C c, float v) { return Price2(c, v) + (J < 7 ? ", " : " "); }};
}
// Line J reads the indicator id kRibbonOverlayFirst + J, so the eight ids must stay consecutive.
// The order also matters for the legend, where the first seven items end in a comma and the last
// in a space.
const OverlayLine kRibbonLines[] = {RibbonLine<0>(), RibbonLine<1>(), RibbonLine<2>(), RibbonLine<3>(),
                                    RibbonLine<4>(), RibbonLine<5>(), RibbonLine<6>(), RibbonLine<7>()};

// The span and the name are stored without copying what they point to. The line arrays and string
// literals passed here live as long as the program, and new rows must be given storage that does
// too.
LineOverlay MakeOverlay(const char* name, bool (*shown)(C), std::span<const OverlayLine> lines,
                        std::string (*title)(C), Color (*titleColor)(C)) {
    // The empty braces apply the default walk rules of LineOverlay; callers override the ones that
    // differ before adding the row to the table.
    LineOverlay o{};
    o.name = name;
    o.shown = shown;
    o.lines = lines;
    o.title = title;
    o.titleColor = titleColor;
    return o;
}

std::vector<LineOverlay> BuildTable() {
    std::vector<LineOverlay> table;

    LineOverlay mavg = MakeOverlay(
        "MovingAverages", [](C c) { return c.settings.MAVG_SHOW != 0; }, kMovingAverageLines,
        [](C) { return std::string("Moving Averages: "); }, [](C c) { return ColorOf(c.settings.PEN_MAVG1); });
    // The table receives a copy, so rules must be set before this call; a later change to the
    // local would not reach the table.
    table.push_back(mavg);

    LineOverlay hist = MakeOverlay(
        "HistoricalAverages",
        [](C c) {
            // Requiring one of the two line switches as well prevents a legend row with a title
            // and no values.
            return c.TYPE == orva::chart::chart_type::kContractDaily && c.settings.SHOW_HISTAVG != 0 &&
                   (c.settings.SHOW_HISTAVG1 != 0 || c.settings.SHOW_HISTAVG2 != 0);
        },
        kHistoricalLines, [](C) { return std::string("Historical Averages: "); },
        [](C c) { return ColorOf(c.settings.PEN_HISTAVG1); });
    // Going two bars back while the first bar draws nothing gives the same first segment as the
    // defaults: with a first drawn bar of 100 the walk starts at 98 and the first segment joins 98
    // and 99.
    hist.startBack = 2;
    hist.end = WalkEnd::PaneEdge;
    hist.stopAtPaneEdge = true;
    hist.firstBarOnlyStarts = true;
    // A bar without a positive value leaves a gap in the line, where otherwise a segment would
    // plunge towards price 0.
    hist.bothEndsPositive = true;
    table.push_back(hist);

    LineOverlay boll = MakeOverlay(
        "Bollinger", [](C c) { return c.prefsBollinger.SHOW_BOLL; }, kBollingerLines,
        [](C c) {
            return "Bollinger Bands: (" + IntegerText(c.prefsBollinger.BOLL_PRD) + " day, " +
                   FixedText(c.prefsBollinger.BOLL_PERC, 2, 3) + "%)";
        },
        [](C c) { return ColorOf(c.prefsBollinger.PEN_BOLL_MID); });
    // Here the walk's first bar does draw, so with a first drawn bar of 100 and no displacement
    // the first segment joins bars 97 and 98, one earlier than for the historical averages.
    boll.startBack = 2;
    boll.end = WalkEnd::CurrentBar;
    boll.stopAtPaneEdge = true;
    table.push_back(boll);

    // The two channels are added directly because the default rules suit them: one bar back, up to
    // the last drawn bar, with a pen at least 1 wide.
    table.push_back(MakeOverlay(
        "Mac10x8", [](C c) { return c.prefsMAC.SHOW_10X8; }, kMac10x8Lines,
        [](C) { return std::string("MAC 10 x 8: "); }, [](C c) { return ColorOf(c.prefsMAC.PEN_10X8_1); }));
    table.push_back(MakeOverlay(
        "Mac3x3", [](C c) { return c.prefsMAC.SHOW_3X3; }, kMac3x3Lines,
        [](C) { return std::string("MAC 3 x 3:  "); }, [](C c) { return ColorOf(c.prefsMAC.PEN_3X3_1); }));

    LineOverlay don = MakeOverlay(
        "Donchian", [](C c) { return c.settings.SHOW_DON != 0; }, kDonchianLines,
        [](C) { return std::string("Donchian Channel: "); }, [](C c) { return ColorOf(c.settings.PEN_DONHIGH); });
    // With the default step of one bar back, a first drawn bar of 100 starts the walk at 99 and
    // the first segment joins 99 and 100. The next rule makes bar 0 read as 0 although it belongs
    // to the data.
    don.firstBarOnlyStarts = true;
    don.firstBarRead = 1;
    table.push_back(don);

    LineOverlay alligator = MakeOverlay(
        "Alligator", [](C c) { return c.settings.SHOW_ALLIGATOR != 0; }, kAlligatorLines,
        [](C) { return std::string("Alligator: "); }, [](C c) { return ColorOf(c.settings.PEN_ALL_JAWS); });
    alligator.startBack = 2;
    alligator.end = WalkEnd::CurrentBar;
    alligator.stopAtPaneEdge = true;
    // A stored width of 0 reaches the surface as 0 instead of being raised to 1.
    alligator.width = WidthRule::ScaledNoFloor;
    table.push_back(alligator);

    LineOverlay keltner = MakeOverlay(
        "Keltner", [](C c) { return c.settings.SHOW_KLT != 0; }, kKeltnerLines,
        [](C c) { return "Keltner Bands: (" + IntegerText(c.settings.KLT_PERIOD) + " day)"; },
        [](C c) { return ColorOf(c.settings.PEN_KLT_MIDDLE); });
    keltner.startBack = 2;
    keltner.end = WalkEnd::CurrentBar;
    keltner.stopAtPaneEdge = true;
    keltner.firstBarOnlyStarts = true;
    keltner.width = WidthRule::ScaledNoFloor;
    table.push_back(keltner);

    LineOverlay ribbon = MakeOverlay(
        "Ribbon", [](C c) { return c.settings.SHOW_RBNO != 0; }, kRibbonLines,
        [](C c) {
            return "Ribbon [" + IntegerText(c.settings.RBNO_LEGNTH) + " + " + IntegerText(c.settings.RBNO_INCRAMENT) +
                   "]: ";
        },
        [](C c) { return ColorOf(c.settings.RBNO_FAST); });
    ribbon.drawnBackwards = true;
    ribbon.width = WidthRule::Unscaled;
    // The lines are drawn with whatever background colour the surface already has.
    ribbon.setsBackground = false;
    table.push_back(ribbon);
    return table;
}

const std::vector<LineOverlay>& Table() {
    // Built on the first call and not changed afterwards, so pointers and spans handed out by the
    // lookups stay valid; adding rows later could move the storage and break them.
    static const std::vector<LineOverlay> table = BuildTable();
    return table;
}

}  // namespace

std::span<const LineOverlay> LineOverlays() { return Table(); }

// The match is exact, including upper and lower case, and the first row with the name wins.
const LineOverlay* FindLineOverlay(std::string_view name) {
    for (const LineOverlay& o : Table())
        if (name == o.name) return &o;
    return nullptr;
}

namespace {

/// The value a line draws at bar i.
float Read(OrvaChart& chart, const LineOverlay& overlay, const OverlayLine& line, long long i, long long valueShift) {
    // Bars before the data give 0 without asking the line, which lets a walk start left of bar 0.
    if (i < overlay.firstBarRead || i < 0) return 0.0f;
    long long bar = i - valueShift;
    // With a value shift of 8, bar 20 takes the value of bar 12; bar 5 would need bar -3 and so
    // uses its own value.
    if (bar < 0) bar = i;
    // The cap protects the narrowing to int. It does not hold the bar inside the data, so the
    // line's value function can be asked for bars past the end.
    return line.value(chart, static_cast<int>(std::min<long long>(bar, std::numeric_limits<int>::max())));
}

/// The segments of one line from its walk over the bars.
std::vector<Segment> LineSegments(OrvaChart& chart, const PaneMap& map,
                                  const LineOverlay& overlay, const OverlayLine& line) {
    const int count = chart.GetBarCount();
    // Bounding the bar indexes and both displacements before any arithmetic keeps the loop's
    // length tied to the bar count and, for PaneEdge, the pane's width.
    const long long first = BoundBar(chart.DRAW_START, count);
    const long long d = BoundOffset(line.slotShift(chart), count);
    const long long valueShift = BoundOffset(line.valueShift(chart), count);
    const long long firstSegment = line.firstSegmentBar(chart);
    // Taking the slot shift off the start keeps the left part of the pane covered. With a first
    // drawn bar of 100, one bar back and a shift of 5, the walk starts at bar 94, which is drawn
    // in slot 99.
    const long long start = first - overlay.startBack - d;
    long long stop = 0;
    switch (overlay.end) {
        // The shift is not taken off the end, so a line moved right by 5 whose last bar is 200
        // runs on to slot 205.
        case WalkEnd::LastDrawnBar: stop = BoundBar(chart.drawEnd, count); break;
        case WalkEnd::CurrentBar: stop = BoundBar(chart.GetCurrentBar(), count); break;
        case WalkEnd::PaneEdge:
            // Each bar is at least a pixel: the edge is reached within the pane's width.
            stop = BoundBar(chart.drawEnd, count) + std::max(map.pane.Width(), 0) + kBarMargin;
            break;
        // An end below the start makes an unknown value draw nothing.
        default: stop = start - 1; break;
    }
    std::vector<Segment> segments;
    if (stop < start) return segments;
    // The limit of 65536 bounds the memory taken in advance, not the number of segments; the
    // vector grows if more are needed.
    segments.reserve(static_cast<std::size_t>(std::min<long long>(stop - start + 1, 1 << 16)));
    // The bar before the start is read first so that a segment ending at the start already has its
    // left end.
    float previous = Read(chart, overlay, line, start - 1, valueShift);
    for (long long i = start; i <= stop; ++i) {
        // The test looks at the segment's left end, so a segment that begins inside the pane and
        // crosses the right edge is still drawn before the walk stops.
        if (overlay.stopAtPaneEdge && map.X(i - 1 + d) >= map.pane.right) break;
        const float value = Read(chart, overlay, line, i, valueShift);
        const bool drawn = (i > start || !overlay.firstBarOnlyStarts) && i >= firstSegment &&
                           (!overlay.bothEndsPositive || (previous > 0.0f && value > 0.0f));
        if (drawn) {
            const Point a = map.At(i - 1 + d, previous);
            const Point b = map.At(i + d, value);
            segments.push_back(overlay.drawnBackwards ? Segment{b, a} : Segment{a, b});
        }
        // This must also run for bars that drew nothing; otherwise the next segment would start at
        // the right slot but with the value of an older bar.
        previous = value;
    }
    return segments;
}

}  // namespace

void DrawLineOverlay(ChartDraw& painter, DrawSurface& dc, const LineOverlay& overlay) {
    // The null test comes before the chart is dereferenced on the next line.
    if (!painter.IsPricePainter() || painter.chart == nullptr) return;
    OrvaChart& chart = *painter.chart;
    // Leaving here also skips the legend, so a hidden overlay takes no legend row.
    if (!overlay.shown(chart)) return;
    const PaneMap map = PaneMap::Of(painter);
    {
        // The inner block ends the guard's life before the legend is written, so the line pens and
        // the background colour do not carry over into it.
        SurfaceStateGuard guard(dc);
        if (overlay.setsBackground) dc.SetBackgroundColor(chart.settings.COLOR_CHART_BKG & 0xFFFFFF);
        for (const OverlayLine& line : overlay.lines) {
            if (!line.shown(chart)) continue;
            const std::vector<Segment> segments = LineSegments(chart, map, overlay, line);
            if (segments.empty()) continue;
            dc.SelectPen(LinePen(line.pen(chart), overlay.width, line.selected(chart)));
            dc.DrawSegments(segments);
        }
    }
    // WriteLegend makes the same test, but stopping here saves reading the values and building the
    // texts for nothing.
    if (chart.settings.F9_TOGGLE == 0) return;
    std::vector<LegendItem> items;
    const int current = chart.GetCurrentBar();
    for (const OverlayLine& line : overlay.lines) {
        if (!line.shown(chart)) continue;
        // The legend asks for the value at the current bar directly, without the slot or value
        // shift, and shows 0 when there is no current bar. A line with no visible segments still
        // gets its item.
        const float value = current >= 0 ? line.value(chart, current) : 0.0f;
        items.push_back(LegendItem{line.legend(chart, value), ColorOf(line.pen(chart))});
    }
    WriteLegend(painter, dc, chart, overlay.title(chart), overlay.titleColor(chart), items);
}

}  // namespace overlay

// ---- The passes ---------------------------------------------------------------------------------

namespace {
// An unknown name draws nothing and reports nothing, so renaming a row in BuildTable without
// changing the matching pass below would make that overlay disappear silently.
void DrawNamed(ChartDraw& painter, DrawSurface& dc, std::string_view name) {
    if (const overlay::LineOverlay* o = overlay::FindLineOverlay(name)) overlay::DrawLineOverlay(painter, dc, *o);
}
}  // namespace

// Each pass takes the painter's next legend row, so the order in which these passes are called
// sets the order of the legends from row to row.
void ChartDraw::DrawMovingAverages(DrawSurface& dc) { DrawNamed(*this, dc, "MovingAverages"); }
void ChartDraw::DrawHistoricalAverages(DrawSurface& dc) { DrawNamed(*this, dc, "HistoricalAverages"); }
void ChartDraw::DrawBollingerBands(DrawSurface& dc) { DrawNamed(*this, dc, "Bollinger"); }
void ChartDraw::DrawMac10x8(DrawSurface& dc) { DrawNamed(*this, dc, "Mac10x8"); }
void ChartDraw::DrawMac3x3(DrawSurface& dc) { DrawNamed(*this, dc, "Mac3x3"); }
void ChartDraw::DrawDonchianChannel(DrawSurface& dc) { DrawNamed(*this, dc, "Donchian"); }
void ChartDraw::DrawAlligator(DrawSurface& dc) { DrawNamed(*this, dc, "Alligator"); }
void ChartDraw::DrawKeltnerBands(DrawSurface& dc) { DrawNamed(*this, dc, "Keltner"); }
void ChartDraw::DrawRibbon(DrawSurface& dc) { DrawNamed(*this, dc, "Ribbon"); }

}  // namespace orva::chartview
