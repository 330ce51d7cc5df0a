/*
 * Describes a chart's studies as rows of one static table, so that generic chart code can compute,
 * read, empty and switch a study without knowing which one it is. A row's callbacks take the chart
 * as an argument: compute fills a series in the chart's caches from its bars and settings, read
 * answers one element of one bar from that series, and clear or markStale undoes the result. Some
 * rows have no compute or read and just drop a computed flag or hold a switch. The helpers before
 * the table let studies with equal settings share Alligator, RSI and ribbon series, which makes
 * the recorded settings and the emptying of caches matter. The functions after it search the rows
 * by name, panel, overlay or system number and turn the show switches on and off.
 */
#include "chart/ChartStudyTable.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "indicators/IndicatorIds.h"

#include "chart/OrvaChart.h"

namespace orva::chart {

namespace {

using orva::indicators::GroupSeries;
using orva::indicators::Series;

// Pen style that counts as not drawn: the MACD row passes triggerShown as false when PEN_MACDT has
// this style, and true for any other style.
constexpr int kPenNull = 5;

// ---- Reading a stored element: -1 past the series --------------------------------

template <std::size_t N>
float At(const GroupSeries<N>& series, int bar, int element) {
    // The bar is tested after its cast to an unsigned type, so a negative bar turns into a huge
    // number and fails the same test as a bar past the end. The element gets its own test below
    // zero. With N = 3 and 100 stored bars, bar 100, bar -1 and element 3 all answer -1, while bar
    // 99 with element 2 is the last value that can be read.
    if (static_cast<std::size_t>(bar) >= series.size() || element < 0 || static_cast<std::size_t>(element) >= N)
        return -1.0f;
    return static_cast<float>(series[static_cast<std::size_t>(bar)][static_cast<std::size_t>(element)]);
}

// The element is accepted and ignored, so that Read can pass the same three arguments whether the
// cache holds one value or a group of values per bar. The default lets the candle pattern row
// leave it out.
float At(const Series& series, int bar, int /*element*/ = 0) {
    // An empty series has size 0, so any bar answers -1 until the study has been computed.
    if (static_cast<std::size_t>(bar) >= series.size()) return -1.0f;
    return static_cast<float>(series[static_cast<std::size_t>(bar)]);
}

/// Reads the cache member M (a Series or a GroupSeries<N>).
template <auto M>
float Read(const OrvaChart& chart, int bar, int element) {
    // M is fixed at compile time, so each Read<&C::x> is a plain function that fits a row's read
    // field without capturing anything. The type of the member picks the matching At overload.
    return At(chart.caches.*M, bar, element);
}

// ---- Emptying ----------------------------------------------------------------------

template <class T>
void Empty(T& v) {
    // The order of the tests matters. A vector has both clear and begin and must take the first
    // branch, which drops its elements. A std::array has begin but no clear, so its elements are
    // emptied one by one: an array of three series stays three series, each of size 0. Anything
    // else, such as a plain struct, goes back to its value-initialised state.
    if constexpr (requires { v.clear(); })
        v.clear();
    else if constexpr (requires { v.begin(); })
        for (auto& e : v) Empty(e);
    else
        v = T{};
}

/// Empties the cache members Ms.
template <auto... Ms>
void Clear(OrvaChart& chart) {
    (Empty(chart.caches.*Ms), ...);
}

using C = ChartCaches;

// Ids besides a study's own lines whose invalidation clears it.
constexpr int kByWilliamsAD[] = {0, 71};
// The first id of such a list has a second use: InvalidationId answers it for a study that has no
// entry among the indicator lines. Reordering a list can therefore change which id stands for the
// study.
constexpr int kCot[] = {5};
constexpr int kSeasonalPages[] = {73, 74, 75, 76};
constexpr int kHerdTide[] = {30, 77};
constexpr int kCrestLines[] = {31, 78, 30, 77};
// The last three lists are nested. Ids 30 and 77 stand in the HerdTide, CrestLines and Bollinger
// lists, 31 and 78 in the last two, and 94 in this one alone. Going by these lists, invalidating
// 94 clears just the Bollinger study, 31 clears CrestLines as well, and 30 clears the three
// together. An id added to a shorter list belongs in the longer ones too if the nesting is to
// hold.
constexpr int kBollinger[] = {94, 31, 78, 30, 77};
constexpr int kDonchian[] = {95};
constexpr int kChannel[] = {96};
constexpr int kAverages[] = {97};
constexpr int kZigZag[] = {98};
constexpr int kRibbonOverlay[] = {99, 100, 101, 102, 103, 104, 105, 106};
// The three pivot studies go together: a change of any period's levels clears all.
constexpr int kNotDaily[] = {55, 56, 57, 58, 59, 60, 61, 62, 63, 64};
// Each list names the ten ids of the other two periods and leaves out the study's own five: 50 to
// 54 for daily, 55 to 59 for weekly, 60 to 64 for monthly. A new pivot line needs its id in the
// two lists of the other periods.
constexpr int kNotWeekly[] = {50, 51, 52, 53, 54, 60, 61, 62, 63, 64};
constexpr int kNotMonthly[] = {50, 51, 52, 53, 54, 55, 56, 57, 58, 59};

// The switch is a number inside ChartSettings, reached through a member pointer. The tag stays
// empty because IsShown and SetShown look at the member first and would not get to a tag.
constexpr StudySwitch OwnSwitch(std::uint8_t ChartSettings::*member) { return {member, {}}; }
// The switch is a bool kept in a preference record and looked up by tag each time. The null member
// is what sends IsShown and SetShown on to the tag. The tag is a view, not a copy, so it must
// outlive the static rows; the string literals used in the table do.
constexpr StudySwitch RecordSwitch(std::string_view tag) { return {nullptr, tag}; }

/// A system's whole-number parameters.
orva::autopilot::IndicatorParameters SystemInts(std::vector<std::int32_t> ints) {
    // The values carry no names, so a receiver can tell them apart by position alone: the order in
    // which a row lists its periods is part of the meaning and must not be changed casually.
    // Fields not set here keep their defaults.
    orva::autopilot::IndicatorParameters p;
    p.ints = std::move(ints);
    return p;
}

/// A system's whole-number parameters and its upper and lower levels.
orva::autopilot::IndicatorParameters SystemInts(std::vector<std::int32_t> ints, const std::array<double, 4>& levels) {
    // The first overload does the whole numbers; this one adds to its result.
    orva::autopilot::IndicatorParameters p = SystemInts(std::move(ints));
    // Four levels come in, but just the first two go on: index 0 is the upper level and index 1
    // the lower. This is the same order in which the CCI and money flow rows hand their thresholds
    // to the engine.
    p.reals = {levels[0], levels[1]};
    return p;
}

/// The Alligator lines and the averages they are taken from.
struct AlligatorSeries {
    // The members are references into the chart's caches, not copies, so what the engine writes
    // through them is what Read finds later. An object of this type is meant for one compute call
    // and must not be kept.
    GroupSeries<3>& lines;
    Series &jaw, &teeth, &lips;
};

/// Where a study computes Alligator lines of these settings: in the
/// overlay's series when the overlay's settings are the same (the offsets
/// do not change the lines), else in the study's own. Lines kept from other
/// settings are never continued. Each average is a chart average line's
/// series where one has the same settings.
AlligatorSeries AlligatorFor(OrvaChart& ch, const orva::indicators::AlligatorOptions& options,
                             GroupSeries<3>& ownLines, std::array<Series, 3>& ownWork) {
    const ChartSettings& s = ch.settings;
    // Compares the fields that shape the lines and passes over the three offsets. A Gator with the
    // overlay's periods, type and price but other offsets therefore still counts as equal and
    // shares its series.
    auto sameLines = [](const orva::indicators::AlligatorOptions& a, const orva::indicators::AlligatorOptions& b) {
        return a.averageType == b.averageType && a.priceField == b.priceField && a.jawPeriod == b.jawPeriod &&
               a.teethPeriod == b.teethPeriod && a.lipsPeriod == b.lipsPeriod;
    };
    // Built from the current settings on each call, without offsets, so that it can be compared
    // both with what the caller asks for and with what the cached lines were made from.
    const orva::indicators::AlligatorOptions overlay{.averageType = s.ALL_TYPE, .priceField = s.ALL_DATA,
                                                     .jawPeriod = s.ALL_JAWS_PERIOD, .teethPeriod = s.ALL_TEETH_PERIOD,
                                                     .lipsPeriod = s.ALL_LIPS_PERIOD};
    GroupSeries<3>* lines = &ownLines;
    std::array<Series, 3>* work = &ownWork;
    if (sameLines(options, overlay)) {
        ChartCaches& c = ch.caches;
        // The caches remember which settings the shared lines were computed for. If the jaw period
        // goes from 13 to 21, the first caller finds the record different, empties the lines and
        // the three averages, and records 21. The next caller with the same settings finds the
        // record equal and keeps what has been computed. Emptying the lines without the averages
        // would leave averages of the old period to be continued.
        if (!sameLines(c.alligatorOptions, overlay)) {
            c.alligator.clear();
            for (Series& w : c.alligatorWork) w.clear();
            c.alligatorOptions = overlay;
        }
        // Lines and working averages switch over together. Taking one from the overlay and the
        // other from the study's own caches would pair lines with averages that were cleared at
        // different times.
        lines = &c.alligator;
        work = &c.alligatorWork;
    }
    // Asks the chart for the average of one period, offering a series to use when no chart line
    // has the same settings. A lambda with a deduced return type drops references, so returning
    // the result directly would copy the whole series. std::ref keeps it a reference, which then
    // binds to the members of AlligatorSeries.
    auto average = [&](int period, Series& own) {
        return std::ref(ch.AverageFor(period, options.averageType, options.priceField, own));
    };
    // The slots of the working array have fixed roles: 0 is the jaw, 1 the teeth, 2 the lips. The
    // overlay's array and a study's own are used in the same order, so a slot keeps its role
    // whichever study computes first.
    return {*lines, average(options.jawPeriod, (*work)[0]), average(options.teethPeriod, (*work)[1]),
            average(options.lipsPeriod, (*work)[2])};
}

/// Where a study reads an RSI of this period and smoothing: the chart's RSI
/// study when it has the same settings and is up to date with the bars (it
/// is not computed for this: that would set its signals), else the study's
/// own working series. The own series is emptied while the chart's is read,
/// so that it never holds a part computed before bars it did not see.
GroupSeries<5>& RsiFor(OrvaChart& ch, int period, int smoothing, GroupSeries<5>& own) {
    // Index of the RSI study's mark in computedIds.
    constexpr std::size_t kRsiId = 22;
    // All four conditions must hold before the chart's series is lent out. For example, with equal
    // settings and the mark set, but 500 cached values against 501 bars, the newest bar has no
    // value yet, so the caller gets its own series instead. The size test catches what the mark
    // alone does not show.
    if (period != ch.settings.PERIOD_RSI || smoothing != ch.settings.SMOOTH_RSI || !ch.computedIds[kRsiId] ||
        ch.caches.rsi.size() != ch.Bars().Count())
        return own;
    own.clear();
    // This is the chart's cache itself and not a copy, so a study given it must not clear it as if
    // it were its own. The StochasticRSI row clears just its own working series.
    return ch.caches.rsi;
}

// The ribbon overlay's lines, and the panel's: the panel reads the
// overlay's when both have the same settings, so that the eight averages are
// computed once.
using RibbonSettings = ChartCaches::RibbonSettings;

// Taken fresh from the settings on each call. The copy in ribbonOverlaySettings may be older: it
// tells what the cached lines were made from, and the difference between the two is what shows
// that they are out of date.
RibbonSettings OverlayRibbonSettings(const OrvaChart& ch) {
    return {ch.settings.RBNO_LEGNTH, ch.settings.RBNO_INCRAMENT};
}

/// The overlay's series, emptied first when it holds lines of other settings.
GroupSeries<8>& OverlayRibbonLines(OrvaChart& ch) {
    ChartCaches& c = ch.caches;
    const RibbonSettings overlay = OverlayRibbonSettings(ch);
    // The record is renewed in the same step as the emptying, so the lines are dropped once per
    // change of settings and later calls add to them. Computing the overlay and computing a panel
    // that shares its lines both pass through here, so whichever comes first does the emptying.
    if (c.ribbonOverlaySettings != overlay) {
        c.ribbonOverlay.clear();
        c.ribbonOverlaySettings = overlay;
    }
    return c.ribbonOverlay;
}

// Used for both the overlay and the panel, so lines of equal length and step come out the same
// whichever of the two asked for them. Sharing depends on that. The series must be empty or hold
// lines of these same settings.
void ComputeRibbonLines(OrvaChart& ch, GroupSeries<8>& lines, const RibbonSettings& settings) {
    ch.engine.ComputeRibbon(ch.Bars(), lines, settings.length, settings.step, true);
}

// The two arguments may be evaluated in either order. That does no harm, because
// OverlayRibbonLines changes the caches alone while OverlayRibbonSettings reads the settings
// alone.
void ComputeRibbonOverlay(OrvaChart& ch) { ComputeRibbonLines(ch, OverlayRibbonLines(ch), OverlayRibbonSettings(ch)); }

void ComputeRibbonPanel(OrvaChart& ch) {
    ChartCaches& c = ch.caches;
    const RibbonSettings panel{ch.settings.RBNI_LEGNTH, ch.settings.RBNI_INCRAMENT};
    // The decision is stored and not made again when reading. ReadRibbonPanel follows the choice
    // of the last compute, so a change of settings in between cannot send it to a series that was
    // not filled for the panel.
    c.ribbonPanelShared = panel == OverlayRibbonSettings(ch);
    if (c.ribbonPanelShared) {
        // While the overlay's lines are shared, the panel's own series would miss the new bars.
        // Emptying it means that when the settings part again, the panel starts from the first bar
        // and does not continue a series with a gap.
        c.ribbonPanel.clear();
        ComputeRibbonOverlay(ch);
    } else {
        // The panel's own lines come with no record of their settings, unlike the overlay's, so
        // nothing is compared or emptied on this path. Lines of earlier panel settings have to be
        // dropped through the row's clear before this runs.
        ComputeRibbonLines(ch, c.ribbonPanel, panel);
    }
}

// Picks the series that ComputeRibbonPanel filled last. Before the first compute after a clear,
// the flag is false and the panel's own series is empty, so the answer is -1.
float ReadRibbonPanel(const OrvaChart& ch, int bar, int element) {
    const ChartCaches& c = ch.caches;
    return At(c.ribbonPanelShared ? c.ribbonOverlay : c.ribbonPanel, bar, element);
}

// Drops the marks and leaves the values in place. Both ends are included, so 7 to 10 covers four
// lines. The bounds are not checked and must lie inside the array. The channel row uses 7 to 10
// and the averages row 0 to 5, so slot 6 is touched by neither.
void MarkMovingAveragesStale(OrvaChart& chart, int from, int to) {
    for (int line = from; line <= to; ++line) chart.caches.movingAverageComputed[static_cast<std::size_t>(line)] = false;
}

// Goes further than MarkMovingAveragesStale, over the same inclusive range, by also dropping the
// values. The mark goes with them, so that an emptied line is not left marked as computed.
void ClearMovingAverages(OrvaChart& chart, int from, int to) {
    for (int line = from; line <= to; ++line) {
        chart.caches.movingAverageComputed[static_cast<std::size_t>(line)] = false;
        chart.caches.movingAverages[static_cast<std::size_t>(line)].clear();
    }
}

}  // namespace

// The rows are built inside a member of this class, which the chart lets
// reach its bars and private routines.
std::span<const ChartStudy> ChartStudyTable::Rows() {
    using Chart = OrvaChart;
    // Built once, on the first call, and kept for the rest of the program, which is why the
    // lookups can hand out plain pointers to rows. Designated initialisers must follow the order
    // in which ChartStudy declares its fields, so a new row has to name its fields in the same
    // order as the others. Lookups take the first match, so a name, panel, overlay or system
    // number used twice would hide the later row.
    static const std::array rows = {
        ChartStudy{.name = "WilliamsAD",
                   .compute = [](Chart& ch) {
                       ch.engine.ComputeWilliamsAD(ch.bars, ch.caches.williamsAD, ch.settings.PERIOD_WAD, 0, 0,
                                                   ch.signalFlags, 1);
                   },
                   .read = Read<&C::williamsAD>,
                   .clear = Clear<&C::williamsAD>,
                   .panel = 0,
                   .shown = OwnSwitch(&ChartSettings::SHOW_WAD),
                   .system = {.number = 10, .parameters = [](const Chart& ch) { return SystemInts({ch.settings.PERIOD_WAD}); }}},
        ChartStudy{.name = "ATR",
                   .compute = [](Chart& ch) { ch.engine.ComputeATR(ch.bars, ch.caches.atr, ch.settings.ATR_PERIOD, ch.settings.ATR_CALC); },
                   .read = Read<&C::atr>,
                   .clear = Clear<&C::atr>,
                   .panel = 1,
                   .shown = OwnSwitch(&ChartSettings::SHOW_ATR)},
        ChartStudy{.name = "BollingerBandwidth",
                   .compute = [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       const orva::indicators::BollingerOptions o = {.period = s.BW_PERIOD, .averageType = s.BW_TYPE, .price = s.BW_DATA, .deviationsTimes100 = s.BW_DEVIATION};
                       // The bands come from BollingerBandsFor, called with the same options as
                       // the bandwidth itself, so the two cannot disagree on period or deviation.
                       // The working series offered to it is this study's own, and the row's clear
                       // empties it together with the result.
                       ch.engine.ComputeBollingerBandwidth(ch.bars, ch.caches.bandwidth, o, ch.BollingerBandsFor(o, ch.caches.bandwidthWork));
                   },
                   .read = Read<&C::bandwidth>,
                   .clear = Clear<&C::bandwidth, &C::bandwidthWork>,
                   .panel = 2,
                   .shown = OwnSwitch(&ChartSettings::SHOW_BW)},
        ChartStudy{.name = "CCI",
                   .compute = [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       // Levels 0 and 1 are used here as upper and lower, and the system
                       // parameters below pass on the same two. Signals go to the chart's shared
                       // signalFlags, so computing this study does more than fill its cache.
                       ch.engine.ComputeCCI(ch.bars, ch.caches.cci,
                                            {.period = s.PERIOD_CCI, .lineType = s.LINE_TYPE_CCI,
                                             .upper = s.CCI_THRESH[0], .lower = s.CCI_THRESH[1]},
                                            ch.signalFlags);
                   },
                   .read = Read<&C::cci>,
                   .clear = Clear<&C::cci>,
                   .panel = 3,
                   .shown = OwnSwitch(&ChartSettings::SHOW_CCI),
                   .system = {.number = 8,
                              .parameters = [](const Chart& ch) { return SystemInts({ch.settings.PERIOD_CCI}, ch.settings.CCI_THRESH); }}},
        ChartStudy{.name = "ChaikinMoneyFlow",
                   .compute = [](Chart& ch) {
                       orva::indicators::BarRange range(ch.bars);
                       ch.engine.ComputeChaikinMoneyFlow(range, ch.caches.chaikinMoneyFlow,
                                                         {.period = ch.settings.CMF_PERIOD}, ch.signalFlags);
                   },
                   .read = Read<&C::chaikinMoneyFlow>,
                   .clear = Clear<&C::chaikinMoneyFlow>,
                   .panel = 4,
                   .shown = OwnSwitch(&ChartSettings::SHOW_CMF),
                   .system = {.number = 11, .parameters = [](const Chart& ch) { return SystemInts({ch.settings.CMF_PERIOD}); }}},
        ChartStudy{.name = "COT",
                   .alsoInvalidatedBy = kCot,
                   .clear = [](Chart& ch) {
                       // This row has no compute or read; a flag in the caches tells whether the
                       // values hold. Clearing drops the flag along with the values, because an
                       // empty series that is still marked as computed would look finished.
                       // Marking stale drops the flag alone and keeps the values. HerdTide,
                       // CrestLines, Bollinger, Donchian and ZigZag follow the same pattern.
                       ch.caches.cotComputed = false;
                       Clear<&C::cot>(ch);
                   },
                   .markStale = [](Chart& ch) { ch.caches.cotComputed = false; },
                   .panel = 5,
                   .shown = OwnSwitch(&ChartSettings::SHOW_COT)},
        ChartStudy{.name = "DMI",
                   .compute = [](Chart& ch) {
                       // The DMI's settings live in a preference record of their own and not in
                       // ChartSettings, which is why its switch is a record tag too.
                       const PrefsIndicatorDMI& r = ch.prefsDMI;
                       ch.engine.ComputeDMI(ch.bars, ch.caches.dmi,
                                            {.diPeriod = r.PERIOD_DMI,
                                             .adxPeriod = r.PERIOD_ADX,
                                             .adxFilter = r.SHOW_DMI_UPP,
                                             .levelFilter = r.SHOW_DMI_TURN,
                                             .confirmation = r.SHOW_DMI_EX,
                                             .threshold = r.DMI_THRESH[0]},
                                            ch.signalFlags);
                   },
                   .read = Read<&C::dmi>,
                   .clear = Clear<&C::dmi>,
                   .panel = 6,
                   .shown = RecordSwitch("SHOW_DMI"),
                   .system = {.number = 12,
                              .parameters = [](const Chart& ch) {
                                  orva::autopilot::IndicatorParameters p = SystemInts({ch.prefsDMI.PERIOD_DMI, ch.prefsDMI.PERIOD_ADX});
                                  // Just one level goes along here, so the overload that takes an
                                  // array of levels does not fit: it would add a second number.
                                  p.reals = {ch.prefsDMI.DMI_THRESH[0]};
                                  return p;
                              }}},
        ChartStudy{.name = "FastStochastic",
                   .compute = [](Chart& ch) { ch.ComputeFastStochastic(); },
                   .read = Read<&C::fastStochastic>,
                   .clear = Clear<&C::fastStochastic>,
                   .panel = 7,
                   .shown = RecordSwitch("SHOW_FSTO"),
                   .system = {.number = 13,
                              .parameters = [](const Chart& ch) {
                                  const PrefsIndicatorFSTO& r = ch.prefsFSTO;
                                  orva::autopilot::IndicatorParameters p = SystemInts({r.PERIOD_FSTO, r.SMOOTH_FSTO}, r.FSTO_THRESH);
                                  // The formula number becomes a yes or no: 1 gives true and any
                                  // other value gives false. SlowStochastic does the same with its
                                  // own formula setting.
                                  p.switches = {r.FORMULA_STO == 1};
                                  return p;
                              }}},
        ChartStudy{.name = "Gator",
                   .compute = [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       auto& c = ch.caches;
                       const orva::indicators::AlligatorOptions o = {.averageType = s.GTR_TYPE, .priceField = s.GTR_DATA, .jawPeriod = s.GTR_JAWS_PERIOD, .teethPeriod = s.GTR_TEETH_PERIOD, .lipsPeriod = s.GTR_LIPS_PERIOD, .jawOffset = s.GTR_JAWS_OFFSET, .teethOffset = s.GTR_TEETH_OFFSET, .lipsOffset = s.GTR_LIP_OFFSET};
                       // Offsets are part of the options but play no role in choosing the series;
                       // they take effect in ComputeGator, which gets the full options. The lines
                       // returned may be the overlay's. The row's clear therefore empties the
                       // Gator's own three caches and leaves the overlay's to the Alligator row.
                       const AlligatorSeries a = AlligatorFor(ch, o, c.gatorAlligator, c.gatorWork);
                       ch.engine.ComputeGator(ch.bars, c.gator, o, a.lines, a.jaw, a.teeth, a.lips);
                   },
                   .read = Read<&C::gator>,
                   .clear = Clear<&C::gator, &C::gatorAlligator, &C::gatorWork>,
                   .panel = 8,
                   .shown = OwnSwitch(&ChartSettings::SHOW_GTR)},
        ChartStudy{.name = "HistoricVolatility",
                   .compute = [](Chart& ch) {
                       // A throwaway set of signal slots. The engine wants somewhere to put
                       // signals, and handing it this local object leaves the chart's signalFlags
                       // untouched by the volatility study.
                       orva::indicators::SignalSlots none;
                       ch.engine.ComputeHistoricVolatility(ch.bars, ch.caches.historicVolatility,
                                                           {.period = ch.settings.PERIOD_HVOL, .upper = 0.0,
                                                            .lower = 0.0,
                                                            .signal = {.line = -1, .kind = -1, .signalsSwitch = 0}},
                                                           none);
                   },
                   .read = Read<&C::historicVolatility>,
                   .clear = Clear<&C::historicVolatility>,
                   .panel = 9,
                   .shown = OwnSwitch(&ChartSettings::SHOW_HVOL)},
        ChartStudy{.name = "KST",
                   .compute = [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       // The working series is filled next to the result and cleared with it.
                       // Emptying just one of them would leave the two covering different numbers
                       // of bars.
                       ch.engine.ComputeKST(
                           ch.bars, ch.caches.kst,
                           {.averageType = s.KST_CALC_TYPE,
                            .averagePeriods = {s.KST_PERIOD1, s.KST_PERIOD2, s.KST_PERIOD3, s.KST_PERIOD4},
                            .rocPeriods = {s.KST_ROC_PERIOD1, s.KST_ROC_PERIOD2, s.KST_ROC_PERIOD3, s.KST_ROC_PERIOD4},
                            .signalPeriod = s.KST_TRIG_PERIOD,
                            .zeroFilter = s.KST_DISP_THRESH[0] != 0},
                           ch.signalFlags, ch.caches.kstWork);
                   },
                   .read = Read<&C::kst>,
                   .clear = Clear<&C::kst, &C::kstWork>,
                   .panel = 10,
                   .shown = OwnSwitch(&ChartSettings::SHOW_KST),
                   .system = {.number = 14,
                              .parameters = [](const Chart& ch) {
                                  const ChartSettings& s = ch.settings;
                                  return SystemInts({s.KST_ROC_PERIOD1, s.KST_ROC_PERIOD2, s.KST_ROC_PERIOD3, s.KST_ROC_PERIOD4, s.KST_PERIOD1});
                              }}},
        // The MACD's lines share the mark of its study number, 11.
        ChartStudy{.name = "MACD",
                   .computedId = 11,
                   .compute = [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       // The numeric settings turn into switches here: zero means off and anything
                       // else on. Trigger visibility has no setting of its own and is taken from
                       // the pen, so hiding the line through its style also changes what the
                       // engine is asked for.
                       ch.engine.ComputeMACD(ch.bars, ch.caches.macd,
                                             {.fastPeriod = s.PERIOD_MACD1,
                                              .slowPeriod = s.PERIOD_MACD2,
                                              .triggerPeriod = s.PERIOD_MACDT,
                                              .signalLines = s.MOD_MACD,
                                              .triggerShown = s.PEN_MACDT.style != kPenNull,
                                              .zeroFilter = s.MACD_FILTER_AB_ZERO != 0,
                                              .bandsShown = s.MACD_BB_SHOW != 0,
                                              .bandPeriod = s.MACD_BB_PERIOD,
                                              .bandWidth = s.MACD_BB_STDDEV},
                                             ch.signalFlags);
                   },
                   .read = Read<&C::macd>,
                   .clear = Clear<&C::macd>,
                   .panel = 11,
                   .shown = OwnSwitch(&ChartSettings::SHOW_MACD),
                   .system = {.number = 5,
                              .parameters = [](const Chart& ch) {
                                  const ChartSettings& s = ch.settings;
                                  // The whole numbers end with the band period, the band width
                                  // follows as a real number, and the two switches come last. The
                                  // band values are passed even when the bands are off, so each
                                  // value keeps its position.
                                  orva::autopilot::IndicatorParameters p = SystemInts({s.PERIOD_MACD1, s.PERIOD_MACD2, s.PERIOD_MACDT, s.MACD_BB_PERIOD});
                                  p.reals = {s.MACD_BB_STDDEV};
                                  p.switches = {s.MOD_MACD != 0, s.MACD_BB_SHOW != 0};
                                  return p;
                              }}},
        ChartStudy{.name = "MoneyFlowIndex",
                   .compute = [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       orva::indicators::BarRange range(ch.bars);
                       ch.engine.ComputeMoneyFlowIndex(range, ch.caches.moneyFlowIndex,
                                                       {.period = s.MFI_PERIOD, .upper = s.MFI_THRESH[0],
                                                        .lower = s.MFI_THRESH[1]},
                                                       ch.signalFlags);
                   },
                   .read = Read<&C::moneyFlowIndex>,
                   .clear = Clear<&C::moneyFlowIndex>,
                   .panel = 12,
                   .shown = OwnSwitch(&ChartSettings::SHOW_MFI),
                   .system = {.number = 15,
                              .parameters = [](const Chart& ch) { return SystemInts({ch.settings.MFI_PERIOD}, ch.settings.MFI_THRESH); }}},
        ChartStudy{.name = "Momentum",
                   .compute = [](Chart& ch) {
                       const PrefsIndicatorMOM& r = ch.prefsMOM;
                       // As with the MACD trigger, whether the average is shown follows from its
                       // pen style, compared here with the record's own constant for a hidden
                       // line.
                       ch.engine.ComputeMomentum(ch.bars, ch.caches.momentum,
                                                 {.period = r.PERIOD_MOM, .averagePeriod = r.PERIOD_MOMMA,
                                                  .averageShown = r.PEN_MOMMA.style != PrefsIndicatorMOM::kHiddenStyle},
                                                 ch.signalFlags);
                   },
                   .read = Read<&C::momentum>,
                   .clear = Clear<&C::momentum>,
                   .panel = 13,
                   .shown = RecordSwitch("SHOW_MOM"),
                   .system = {.number = 16,
                              .parameters = [](const Chart& ch) { return SystemInts({ch.prefsMOM.PERIOD_MOM, ch.prefsMOM.PERIOD_MOMMA}); }}},
        ChartStudy{.name = "OBV",
                   .compute = [](Chart& ch) {
                       orva::indicators::BarRange range(ch.bars);
                       ch.engine.ComputeOBV(range, ch.caches.obv, true);
                   },
                   .read = Read<&C::obv>,
                   .clear = Clear<&C::obv>,
                   .panel = 14,
                   .shown = OwnSwitch(&ChartSettings::SHOW_OBV)},
        ChartStudy{.name = "PPO",
                   .compute = [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       // The two averages behind the result are kept in ppoWork between calls.
                       // Naming the whole array in clear is enough, since Empty goes into both
                       // elements. The PVO row works in the same way with pvoWork.
                       ch.engine.ComputePPO(ch.bars, ch.caches.ppo,
                                            {.fastPeriod = s.PPO_PERIOD1, .slowPeriod = s.PPO_PERIOD2,
                                             .signalPeriod = s.PPO_PERIOD3, .price = s.PPO_COMPARE},
                                            ch.signalFlags, ch.caches.ppoWork[0], ch.caches.ppoWork[1]);
                   },
                   .read = Read<&C::ppo>,
                   .clear = Clear<&C::ppo, &C::ppoWork>,
                   .panel = 16,
                   .shown = OwnSwitch(&ChartSettings::SHOW_PPO),
                   .system = {.number = 17,
                              .parameters = [](const Chart& ch) {
                                  const ChartSettings& s = ch.settings;
                                  return SystemInts({s.PPO_PERIOD1, s.PPO_PERIOD2, s.PPO_PERIOD3});
                              }}},
        ChartStudy{.name = "WilliamsR",
                   .compute = [](Chart& ch) { ch.ComputeWilliamsR(); },
                   .read = Read<&C::williamsR>,
                   .clear = Clear<&C::williamsR>,
                   .panel = 17,
                   .shown = OwnSwitch(&ChartSettings::SHOW_WPR),
                   .system = {.number = 19,
                              .parameters = [](const Chart& ch) { return SystemInts({ch.settings.PERIOD_WPR}, ch.settings.WPR_THRESH); }}},
        ChartStudy{.name = "PercentB",
                   .compute = [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       const orva::indicators::PercentBOptions o = {.bands = {.period = s.B_PERIOD, .averageType = s.B_TYPE, .price = s.B_DATA, .deviationsTimes100 = s.B_DEVIATION}};
                       // The bands are requested with o.bands, the very options nested in those
                       // passed to ComputePercentB, so that the value is measured against bands of
                       // its own settings.
                       ch.engine.ComputePercentB(ch.bars, ch.caches.percentB, o, ch.signalFlags, ch.BollingerBandsFor(o.bands, ch.caches.percentBWork));
                   },
                   .read = Read<&C::percentB>,
                   .clear = Clear<&C::percentB, &C::percentBWork>,
                   .panel = 18,
                   .shown = OwnSwitch(&ChartSettings::SHOW_B),
                   .system = {.number = 9, .parameters = [](const Chart& ch) { return SystemInts({ch.settings.B_PERIOD}); }}},
        // The seasonal lines reach past the last bar along the calendar; its
        // probability line (element 2) answers 0 where it has no value.
        ChartStudy{.name = "Seasonal",
                   .alsoInvalidatedBy = kSeasonalPages,
                   .pastLastBar = true,
                   .contractDailyOnly = true,
                   .zeroElement = 2,
                   .compute = [](Chart& ch) { ch.ComputeSeasonal(); },
                   .read = [](const Chart& ch, int bar, int element) {
                       // With 300 stored bars, bar 300 gives 0 for element 2 but -1 for elements 0
                       // and 1. A negative bar counts as past the end because of the cast, so
                       // element 2 answers 0 there too. Stored bars go through At like those of
                       // any other study.
                       if (element == 2 && static_cast<std::size_t>(bar) >= ch.caches.seasonal.size()) return 0.0f;
                       return At(ch.caches.seasonal, bar, element);
                   },
                   .clear = Clear<&C::seasonal>,
                   .panel = 23,
                   .shown = OwnSwitch(&ChartSettings::SHOW_SEAS)},
        ChartStudy{.name = "PVO",
                   .compute = [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       ch.engine.ComputePVO(ch.bars, ch.caches.pvo,
                                            {.fastPeriod = s.PVO_PERIOD1, .slowPeriod = s.PVO_PERIOD2,
                                             .signalPeriod = s.PVO_PERIOD3},
                                            ch.signalFlags, ch.caches.pvoWork[0], ch.caches.pvoWork[1]);
                   },
                   .read = Read<&C::pvo>,
                   .clear = Clear<&C::pvo, &C::pvoWork>,
                   .panel = 20,
                   .shown = OwnSwitch(&ChartSettings::SHOW_PVO),
                   .system = {.number = 18,
                              .parameters = [](const Chart& ch) {
                                  const ChartSettings& s = ch.settings;
                                  return SystemInts({s.PVO_PERIOD1, s.PVO_PERIOD2, s.PVO_PERIOD3});
                              }}},
        ChartStudy{.name = "ROC",
                   .compute = [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       ch.engine.ComputeROC(ch.bars, ch.caches.roc,
                                            {.period = s.ROC_PERIOD, .buyLevel = s.ROC_THRESH[0],
                                             .sellLevel = s.ROC_THRESH[1]},
                                            ch.signalFlags);
                   },
                   .read = Read<&C::roc>,
                   .clear = Clear<&C::roc>,
                   .panel = 21,
                   .shown = OwnSwitch(&ChartSettings::SHOW_ROC)},
        ChartStudy{.name = "RSI",
                   .compute = [](Chart& ch) { ch.ComputeRSI(); },
                   .read = Read<&C::rsi>,
                   .clear = Clear<&C::rsi>,
                   .panel = 22,
                   .shown = OwnSwitch(&ChartSettings::SHOW_RSI),
                   .system = {.number = 7,
                              .parameters = [](const Chart& ch) { return SystemInts({ch.settings.PERIOD_RSI}, ch.settings.RSI_THRESH); }}},
        ChartStudy{.name = "StochasticRSI",
                   .compute = [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       // RsiFor runs while the arguments are being prepared, so the choice between
                       // the chart's RSI and the own working series is settled before the engine
                       // starts. It is made again on each compute: a chart whose RSI study has not
                       // been computed yet uses the own series, and a later call may switch over.
                       ch.engine.ComputeStochasticRSI(ch.bars, ch.caches.stochasticRsi,
                                                      {.stochasticPeriod = s.SRSI_PERIOD,
                                                       .rsiPeriod = s.SRSI_PERIOD_RSI, .rsiSmoothing = s.SRSI_CALC,
                                                       .upper = s.SRSI_THRESH[0], .lower = s.SRSI_THRESH[1]},
                                                      ch.signalFlags,
                                                      RsiFor(ch, s.SRSI_PERIOD_RSI, s.SRSI_CALC, ch.caches.stochasticRsiWork));
                   },
                   .read = Read<&C::stochasticRsi>,
                   .clear = Clear<&C::stochasticRsi, &C::stochasticRsiWork>,
                   .panel = 24,
                   .shown = OwnSwitch(&ChartSettings::SHOW_SRSI),
                   .system = {.number = 20,
                              .parameters = [](const Chart& ch) { return SystemInts({ch.settings.SRSI_PERIOD}, ch.settings.SRSI_THRESH); }}},
        ChartStudy{.name = "SlowStochastic",
                   .compute = [](Chart& ch) { ch.ComputeSlowStochastic(); },
                   .read = Read<&C::slowStochastic>,
                   .clear = Clear<&C::slowStochastic>,
                   .panel = 25,
                   .shown = RecordSwitch("SHOW_SSTO"),
                   .system = {.number = 6,
                              .parameters = [](const Chart& ch) {
                                  const PrefsIndicatorSSTO& r = ch.prefsSSTO;
                                  orva::autopilot::IndicatorParameters p = SystemInts({r.PERIOD_SSTO, r.SMOOTH_SSTO1, r.SMOOTH_SSTO2}, r.SSTO_THRESH);
                                  p.switches = {r.FORMULA_SSTO == 1};
                                  return p;
                              }}},
        ChartStudy{.name = "TRIX",
                   .compute = [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       ch.engine.ComputeTRIX(ch.bars, ch.caches.trix,
                                             {.period = s.TRIX_PERIOD, .signalPeriod = s.TRIX_TRIG_PERIOD,
                                              .style = s.TRIX_STYLE},
                                             ch.signalFlags);
                   },
                   .read = Read<&C::trix>,
                   .clear = Clear<&C::trix>,
                   .panel = 27,
                   .shown = OwnSwitch(&ChartSettings::SHOW_TRIX),
                   .system = {.number = 21,
                              .parameters = [](const Chart& ch) { return SystemInts({ch.settings.TRIX_PERIOD, ch.settings.TRIX_TRIG_PERIOD}); }}},
        ChartStudy{.name = "UltimateOscillator",
                   .compute = [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       ch.engine.ComputeUltimateOscillator(ch.bars, ch.caches.ultimateOscillator,
                                                           {.period1 = s.ULT_PERIOD1, .period2 = s.ULT_PERIOD2,
                                                            .period3 = s.ULT_PERIOD3, .upper = s.ULT_THRESH[0],
                                                            .lower = s.ULT_THRESH[1]},
                                                           ch.signalFlags, ch.caches.ultimateWork);
                   },
                   .read = Read<&C::ultimateOscillator>,
                   .clear = Clear<&C::ultimateOscillator, &C::ultimateWork>,
                   .panel = 28,
                   .shown = OwnSwitch(&ChartSettings::SHOW_ULT),
                   .system = {.number = 22,
                              .parameters = [](const Chart& ch) {
                                  const ChartSettings& s = ch.settings;
                                  return SystemInts({s.ULT_PERIOD1, s.ULT_PERIOD2, s.ULT_PERIOD3}, s.ULT_THRESH);
                              }}},
        ChartStudy{.name = "HerdTide",
                   .alsoInvalidatedBy = kHerdTide,
                   .clear = [](Chart& ch) {
                       ch.caches.herdTideComputed = false;
                       Clear<&C::herdTide>(ch);
                   },
                   .markStale = [](Chart& ch) { ch.caches.herdTideComputed = false; },
                   .overlay = 182,
                   .shown = OwnSwitch(&ChartSettings::SHOW_SWTC),
                   .system = {.number = 1,
                              .read = [](Chart& ch) { ch.GetHerdTideState(0); },
                              .parameters = [](const Chart& ch) {
                                  const ChartSettings& s = ch.settings;
                                  orva::autopilot::IndicatorParameters p = SystemInts({s.SWTC_PERIOD});
                                  // The formula choice travels as a variant and not among the
                                  // whole numbers, so the period remains the sole entry of ints.
                                  // No other row in the table sets this field.
                                  p.variant = s.SWTC_FORMULA;
                                  p.switches = {s.SWTC_FILTER1 != 0, s.SWTC_FILTER2 != 0, s.SWTC_FILTER3 != 0, s.SWTC_FILTER4 != 0};
                                  return p;
                              }}},
        ChartStudy{.name = "CrestLines",
                   .alsoInvalidatedBy = kCrestLines,
                   .clear = [](Chart& ch) {
                       // The working series is emptied with the lines, since both were built from
                       // the same periods and bars.
                       ch.caches.crestLinesComputed = false;
                       Clear<&C::crestLines, &C::crestLinesWork>(ch);
                   },
                   .markStale = [](Chart& ch) { ch.caches.crestLinesComputed = false; },
                   .overlay = 183,
                   .shown = OwnSwitch(&ChartSettings::SHOW_CRS),
                   .system = {.number = 0,
                              .read = [](Chart& ch) { ch.GetCrestLinesValue(1, 0); },
                              .parameters = [](const Chart& ch) { return SystemInts({ch.settings.CRS_PERIOD, ch.settings.CRS_PERIOD2}); }}},
        ChartStudy{.name = "Bollinger",
                   .alsoInvalidatedBy = kBollinger,
                   .clear = [](Chart& ch) {
                       ch.caches.bollingerComputed = false;
                       Clear<&C::bollinger>(ch);
                   },
                   .markStale = [](Chart& ch) { ch.caches.bollingerComputed = false; },
                   .overlay = 119,
                   .shown = RecordSwitch("SHOW_BOLL")},
        ChartStudy{.name = "Alligator",
                   .compute = [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       auto& c = ch.caches;
                       const orva::indicators::AlligatorOptions o = {.averageType = s.ALL_TYPE, .priceField = s.ALL_DATA, .jawPeriod = s.ALL_JAWS_PERIOD, .teethPeriod = s.ALL_TEETH_PERIOD, .lipsPeriod = s.ALL_LIPS_PERIOD};
                       // The options are built from the same settings that AlligatorFor compares
                       // with, so the request matches and the overlay's own caches are chosen. The
                       // call is still needed: it empties lines kept from earlier settings and
                       // finds chart averages that can be reused.
                       const AlligatorSeries a = AlligatorFor(ch, o, c.alligator, c.alligatorWork);
                       ch.engine.ComputeAlligator(ch.bars, a.lines, o, a.jaw, a.teeth, a.lips);
                   },
                   .read = Read<&C::alligator>,
                   .clear = Clear<&C::alligator, &C::alligatorWork>,
                   .overlay = 359,
                   .shown = OwnSwitch(&ChartSettings::SHOW_ALLIGATOR)},
        ChartStudy{.name = "Keltner",
                   .compute = [](Chart& ch) {
                       const orva::indicators::KeltnerOptions o = ch.OverlayKeltnerOptions();
                       // One set of options both chooses the series that receives the bands and
                       // drives the calculation. Asking for the options twice would allow the two
                       // to differ.
                       ch.engine.ComputeKeltner(ch.bars, ch.KeltnerBands(o), o, ch.caches.keltnerWork);
                   },
                   .read = Read<&C::keltner>,
                   .clear = Clear<&C::keltner, &C::keltnerWork>,
                   .overlay = 368,
                   .shown = OwnSwitch(&ChartSettings::SHOW_KLT)},
        // The panel may read the overlay's lines: it is cleared with them.
        ChartStudy{.name = "RibbonPanel",
                   .alsoInvalidatedBy = kRibbonOverlay,
                   .compute = ComputeRibbonPanel,
                   .read = ReadRibbonPanel,
                   .clear = [](Chart& ch) {
                       // Without this, the panel would go on reading the overlay's lines after
                       // being cleared. With the flag down it reads its own series, which is
                       // empty, and answers -1 until the next compute decides again whether to
                       // share.
                       ch.caches.ribbonPanelShared = false;
                       Clear<&C::ribbonPanel>(ch);
                   },
                   .panel = 34,
                   .shown = OwnSwitch(&ChartSettings::SHOW_RBNI)},
        ChartStudy{.name = "QuartzNine",
                   .compute = [](Chart& ch) { ch.ComputeQuartzNine(); },
                   .read = Read<&C::quartzNine>,
                   .clear = Clear<&C::quartzNine>,
                   .panel = 35,
                   .shown = OwnSwitch(&ChartSettings::SHOW_QZ9)},
        ChartStudy{.name = "Ichimoku",
                   .compute = [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       ch.engine.ComputeIchimoku(ch.bars, ch.caches.ichimoku,
                                                 {.conversionPeriod = s.IKH_PERIOD_1,
                                                  .basePeriod = s.IKH_PERIOD_2,
                                                  .spanBPeriod = s.IKH_PERIOD_3,
                                                  .cloudFilter = s.BCLD_FILTER_IKH != 0,
                                                  .laggingFilter = s.BCHIKOU_FLT_IKH != 0,
                                                  .laggingOffset = s.IKH_OFFSET_1,
                                                  .spanOffset = s.IKH_OFFSET_2},
                                                 ch.signalFlags);
                   },
                   .read = Read<&C::ichimoku>,
                   .clear = Clear<&C::ichimoku>,
                   .overlay = 608,
                   .shown = OwnSwitch(&ChartSettings::SHOW_IKH)},
        ChartStudy{.name = "CandlePatterns",
                   .compute = [](Chart& ch) { ch.ScanCandlePatterns(); },
                   .read = [](const Chart& ch, int bar, int element) {
                       // The element selects one of three separate series and not a value inside a
                       // group. It has to be checked before the indexing, because operator[] does
                       // not check its index; At then checks the bar.
                       if (element < 0 || element > 2) return -1.0f;
                       return At(ch.caches.candlePatterns[static_cast<std::size_t>(element)], bar);
                   },
                   .clear = Clear<&C::candlePatterns>,
                   .overlay = 643,
                   .shown = OwnSwitch(&ChartSettings::SHOW_PAT),
                   .system = {.number = 26}},
        // Read by row number: element 0 has no value of its own, 1 is a row's
        // up volume, 2 its down volume; 0 for every row without a profile.
        ChartStudy{.name = "VolumeByPrice",
                   .keyedByRow = true,
                   .compute = [](Chart& ch) { ch.ComputeVolumeByPrice(); },
                   .read = [](const Chart& ch, int row, int element) {
                       // The order of the tests decides the answer. With no rows at all, even
                       // element 0 gives 0. Once there are rows, element 0 gives -1, and so does a
                       // row number that is not in the map. If row 3 holds 100 up and 40 down,
                       // then (3, 1) gives 100, (3, 2) gives 40 and (4, 1) gives -1.
                       if (ch.volumeByPriceRows.empty()) return 0.0f;
                       if (element == 0) return -1.0f;
                       auto it = ch.volumeByPriceRows.find(row);
                       if (it == ch.volumeByPriceRows.end()) return -1.0f;
                       return static_cast<float>(element == 1 ? it->second.up : it->second.down);
                   },
                   .clear = [](Chart& ch) {
                       // The rows live in the chart itself and not in its caches, so the Clear
                       // template cannot reach them. The cache in the preference record goes at
                       // the same time, since it belongs to the same profile.
                       ch.volumeByPriceRows.clear();
                       ch.prefsVBP.ClearCache();
                   },
                   .markStale = // The price range is derived again from the new window.
                   [](Chart& ch) {
                       // Three marks are dropped together, so that none of them still vouches for
                       // the old window. The rows stay in place until they are computed again.
                       for (int id : {38, 130, 131}) ch.computedIds[static_cast<std::size_t>(id)] = false;
                       ch.prefsVBP.ClearCache();
                   },
                   .overlay = 690,
                   .shown = RecordSwitch("SHOW_VOLBP")},
        ChartStudy{.name = "ATRStop",
                   .compute = [](Chart& ch) {
                       ch.engine.ComputeATRStop(ch.bars, ch.caches.atrStop,
                                                {.atrPeriod = ch.settings.ATRO_PERIOD,
                                                 .factor = ch.settings.ATRO_FACTOR},
                                                ch.signalFlags);
                   },
                   .read = Read<&C::atrStop>,
                   .clear = Clear<&C::atrStop>,
                   .overlay = 700,
                   .shown = OwnSwitch(&ChartSettings::SHOW_ATRO),
                   .system = {.number = 25, .trendOnly = true}},
        ChartStudy{.name = "DailyPivots",
                   .alsoInvalidatedBy = kNotDaily,
                   .compute = [](Chart& ch) {
                       // Daily pivots also take the period of an average, while weekly and monthly
                       // take the calculation type alone. The type comes from the same preference
                       // record for the three of them, so changing it affects them together.
                       ch.engine.ComputeDailyPivots(ch.bars, ch.caches.dailyPivots, {.averagePeriod = ch.prefsPivot.PVT_MA_PERIOD, .pivotType = ch.prefsPivot.Calculation()});
                   },
                   .read = Read<&C::dailyPivots>,
                   .clear = Clear<&C::dailyPivots>,
                   .overlay = 104,
                   .shown = RecordSwitch("SHOW_DAILY")},
        ChartStudy{.name = "WeeklyPivots",
                   .alsoInvalidatedBy = kNotWeekly,
                   .compute = [](Chart& ch) {
                       ch.engine.ComputeWeeklyPivots(ch.bars, ch.caches.weeklyPivots, ch.prefsPivot.Calculation());
                   },
                   .read = Read<&C::weeklyPivots>,
                   .clear = Clear<&C::weeklyPivots>,
                   .overlay = 105,
                   .shown = RecordSwitch("SHOW_WEKLY")},
        ChartStudy{.name = "MonthlyPivots",
                   .alsoInvalidatedBy = kNotMonthly,
                   .compute = [](Chart& ch) {
                       ch.engine.ComputeMonthlyPivots(ch.bars, ch.caches.monthlyPivots, ch.prefsPivot.Calculation());
                   },
                   .read = Read<&C::monthlyPivots>,
                   .clear = Clear<&C::monthlyPivots>,
                   .overlay = 106,
                   .shown = RecordSwitch("SHOW_MTHLY")},
        ChartStudy{.name = "Donchian",
                   .alsoInvalidatedBy = kDonchian,
                   .clear = [](Chart& ch) {
                       ch.caches.donchianComputed = false;
                       Clear<&C::donchian>(ch);
                   },
                   .markStale = [](Chart& ch) { ch.caches.donchianComputed = false; },
                   .overlay = 165,
                   .shown = OwnSwitch(&ChartSettings::SHOW_DON)},
        ChartStudy{.name = "MovingAverageChannel",
                   .alsoInvalidatedBy = kChannel,
                   .clear = [](Chart& ch) { ClearMovingAverages(ch, 7, 10); },
                   .markStale = [](Chart& ch) { MarkMovingAveragesStale(ch, 7, 10); },
                   .overlay = 120,
                   .shown = RecordSwitch("SHOW_10X8")},
        ChartStudy{.name = "MovingAverages",
                   .alsoInvalidatedBy = kAverages,
                   .clear = [](Chart& ch) { ClearMovingAverages(ch, 0, 5); },
                   .markStale = [](Chart& ch) { MarkMovingAveragesStale(ch, 0, 5); },
                   .overlay = 77,
                   .shown = OwnSwitch(&ChartSettings::MAVG_SHOW),
                   .system = {.number = 23,
                              .read = [](Chart& ch) {
                                  // The answers are dropped: these calls are made for their effect
                                  // on the chart. The system reads two lines, 0 and 1, so both are
                                  // asked for. HerdTide, CrestLines and ZigZag, which have no
                                  // compute callback either, use one such call each.
                                  ch.GetMovingAverageValue(0, 0);
                                  ch.GetMovingAverageValue(1, 0);
                              }}},
        ChartStudy{.name = "ZigZag",
                   .alsoInvalidatedBy = kZigZag,
                   .clear = [](Chart& ch) {
                       // Swings and bars are two caches with a flag each. Both flags and both
                       // caches go together, so that neither is left standing beside an emptied
                       // other.
                       ch.caches.zigZagSwingsComputed = ch.caches.zigZagBarsComputed = false;
                       Clear<&C::zigZagBars, &C::zigZagSwings>(ch);
                   },
                   .markStale = [](Chart& ch) { ch.caches.zigZagSwingsComputed = ch.caches.zigZagBarsComputed = false; },
                   .overlay = 243,
                   .shown = OwnSwitch(&ChartSettings::SHOW_ZZ),
                   .system = {.number = 2,
                              .read = [](Chart& ch) { ch.GetZigZagPoint(0); },
                              .parameters = [](const Chart& ch) {
                                  orva::autopilot::IndicatorParameters p;
                                  // The one parameter is a real number, so SystemInts does not fit
                                  // and ints stays at its default.
                                  p.reals = {ch.settings.ZZ_CHANGE};
                                  return p;
                              }}},
        ChartStudy{.name = "RibbonOverlay",
                   .compute = ComputeRibbonOverlay,
                   .read = Read<&C::ribbonOverlay>,
                   .clear = [](Chart& ch) {
                       // Resetting the record makes the next OverlayRibbonLines compare the
                       // current settings with blank ones. If they differ, it clears the already
                       // empty series again, which changes nothing, and stores the current
                       // settings. If they happen to be equal, the empty series is simply filled.
                       ch.caches.ribbonOverlaySettings = {};
                       Clear<&C::ribbonOverlay>(ch);
                   },
                   .overlay = 191,
                   .shown = OwnSwitch(&ChartSettings::SHOW_RBNO)},
        // The Parabolic SAR is also cleared with the Williams' A/D.
        ChartStudy{.name = "ParabolicSAR",
                   .alsoInvalidatedBy = kByWilliamsAD,
                   .compute = [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       // The state carries the running calculation from one call to the next, so
                       // it is valid just for the values stored beside it. The row's clear names
                       // both: values emptied while the state stayed would restart the series from
                       // the middle of an old trend.
                       ch.engine.ComputeParabolicSAR(ch.bars, ch.caches.parabolicSar,
                                                     {.initialAcceleration = s.PSAR_INIT,
                                                      .accelerationStep = s.PSAR_ADD,
                                                      .accelerationLimit = s.PSAR_LIMIT},
                                                     ch.caches.parabolicSarState, ch.signalFlags);
                   },
                   .read = Read<&C::parabolicSar>,
                   .clear = Clear<&C::parabolicSar, &C::parabolicSarState>,
                   .overlay = 141,
                   .shown = OwnSwitch(&ChartSettings::SHOW_PSAR),
                   .system = {.number = 4,
                              .parameters = [](const Chart& ch) {
                                  const ChartSettings& s = ch.settings;
                                  return SystemInts({s.PSAR_INIT, s.PSAR_ADD, s.PSAR_LIMIT});
                              }}},
        // Panels and an overlay the chart draws from its own data: only their
        // switches live here.
        ChartStudy{.name = "OptionStrikeValue", .panel = 15, .shown = OwnSwitch(&ChartSettings::SHOW_OSV)},
        // The seasonal probability line is computed with the seasonal study
        // (its element 2) but has a panel of its own.
        ChartStudy{.name = "SeasonalProbability", .panel = 19, .shown = OwnSwitch(&ChartSettings::SHOW_MPROB)},
        ChartStudy{.name = "OptionStrike", .panel = 26, .shown = OwnSwitch(&ChartSettings::SHOW_STRK)},
        ChartStudy{.name = "VolumeOpenInterest", .panel = 29, .shown = RecordSwitch("SHOW_VOI")},
        ChartStudy{.name = "HistoricalAverages", .overlay = 136, .shown = OwnSwitch(&ChartSettings::SHOW_HISTAVG)},
    };
    // The returned span views the static array, so it remains valid after the call, and nothing is
    // copied.
    return rows;
}

namespace {

// Shared by the four lookups: goes through the rows in table order and returns the first that
// matches, or null when none does. The pointer refers to a row of the static table, so callers may
// keep it and must not free it.
template <class Match>
const ChartStudy* FindStudyRow(Match match) {
    const auto rows = ChartStudyTable::Rows();
    auto it = std::find_if(rows.begin(), rows.end(), match);
    // A span's iterator need not be a plain pointer, so it is dereferenced and the address taken
    // again.
    return it == rows.end() ? nullptr : &*it;
}

}  // namespace

// The name must match exactly, including upper and lower case. An unknown name gives null, which
// the caller has to check.
const ChartStudy* ChartStudyTable::Find(std::string_view name) {
    return FindStudyRow([name](const ChartStudy& r) { return r.name == name; });
}

const ChartStudy* ChartStudyTable::FindPanel(int panel) {
    // A negative number names no panel, so it gets null without a search. Panel numbers do not
    // follow row order: 19 finds SeasonalProbability near the end of the table, while 23 finds
    // Seasonal near the middle.
    if (panel < 0) return nullptr;
    return FindStudyRow([panel](const ChartStudy& r) { return r.panel == panel; });
}

const ChartStudy* ChartStudyTable::FindOverlay(int overlay) {
    // The same rule as for panels, but a separate numbering: 26 is a panel, while overlay numbers
    // such as 104 to 106 belong to the pivots.
    if (overlay < 0) return nullptr;
    return FindStudyRow([overlay](const ChartStudy& r) { return r.overlay == overlay; });
}

const ChartStudy* ChartStudyTable::FindSystem(std::int32_t system, bool forTrend) {
    // Zero must pass this test, because it is the system number of CrestLines.
    if (system < 0) return nullptr;
    return FindStudyRow([system, forTrend](const ChartStudy& r) {
        // A row marked trendOnly is found just when the caller asks for a trend. System 25, the
        // ATRStop row, is such a case: it is returned with forTrend true and gives null with
        // forTrend false. Rows without the mark are found either way.
        return r.system.number == system && (forTrend || !r.system.trendOnly);
    });
}

int ChartStudyTable::InvalidationId(const ChartStudy& study) {
    // The study's own lines come first, and the first one listed under its name gives the id. The
    // match is by text, so a row's name must be spelled as in the indicator lines. Without a
    // match, the first entry of alsoInvalidatedBy stands in, as 5 would for COT, and a study that
    // has neither gives -1, which callers must not use as an id.
    for (const auto& line : orva::indicators::IndicatorLines())
        if (line.study == study.name) return line.id;
    return study.alsoInvalidatedBy.empty() ? -1 : study.alsoInvalidatedBy.front();
}

bool ChartStudyTable::IsShown(const OrvaChart& chart, const ChartStudy& study) {
    // The member pointer has priority over the tag. Any value other than zero counts as shown,
    // although SetShown writes 1.
    if (study.shown.own != nullptr) return chart.settings.*(study.shown.own) != 0;
    // A row with neither kind of switch is reported as hidden.
    if (study.shown.recordTag.empty()) return false;
    // RecordShowFlag needs a chart that is not const because it hands out a flag that can be
    // written. Here the flag is just read, so the caller's const chart keeps its switches as they
    // were. A tag the chart does not know gives null and counts as hidden.
    const bool* flag = const_cast<OrvaChart&>(chart).RecordShowFlag(study.shown.recordTag);
    return flag != nullptr && *flag;
}

// Sets the switch that IsShown reads and nothing else: no study is computed, cleared or marked
// stale here.
void ChartStudyTable::SetShown(OrvaChart& chart, const ChartStudy& study, bool shown) {
    if (study.shown.own != nullptr) {
        chart.settings.*(study.shown.own) = shown ? 1 : 0;
    } else if (!study.shown.recordTag.empty()) {
        // When the chart has no flag for the tag, the request is dropped without a report, and
        // IsShown goes on answering false.
        if (bool* flag = chart.RecordShowFlag(study.shown.recordTag)) *flag = shown;
    }
}

}  // namespace orva::chart
