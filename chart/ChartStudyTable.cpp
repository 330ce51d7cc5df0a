#include "chart/ChartStudyTable.h"

#include <algorithm>
#include <array>

#include "chart/OrvaChart.h"

namespace orva::chart {

namespace {

using orva::indicators::GroupSeries;
using orva::indicators::Series;

constexpr int kPenNull = 5;

// ---- Reading a stored element: -1 past the series --------------------------------

template <std::size_t N>
float At(const GroupSeries<N>& series, int bar, int element) {
    if (static_cast<std::size_t>(bar) >= series.size() || element < 0 || static_cast<std::size_t>(element) >= N)
        return -1.0f;
    return static_cast<float>(series[static_cast<std::size_t>(bar)][static_cast<std::size_t>(element)]);
}

float At(const Series& series, int bar, int /*element*/ = 0) {
    if (static_cast<std::size_t>(bar) >= series.size()) return -1.0f;
    return static_cast<float>(series[static_cast<std::size_t>(bar)]);
}

/// Reads the cache member M (a Series or a GroupSeries<N>).
template <auto M>
float Read(const OrvaChart& chart, int bar, int element) {
    return At(chart.caches.*M, bar, element);
}

// ---- Emptying ----------------------------------------------------------------------

template <class T>
void Empty(T& v) {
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
constexpr int kCot[] = {5};
constexpr int kSeasonalPages[] = {73, 74, 75, 76};
constexpr int kHerdTide[] = {30, 77};
constexpr int kCrestLines[] = {31, 78, 30, 77};
constexpr int kBollinger[] = {94, 31, 78, 30, 77};
constexpr int kDonchian[] = {95};
constexpr int kChannel[] = {96};
constexpr int kAverages[] = {97};
constexpr int kZigZag[] = {98};
// The three pivot studies go together: a change of any period's levels clears all.
constexpr int kNotDaily[] = {55, 56, 57, 58, 59, 60, 61, 62, 63, 64};
constexpr int kNotWeekly[] = {50, 51, 52, 53, 54, 60, 61, 62, 63, 64};
constexpr int kNotMonthly[] = {50, 51, 52, 53, 54, 55, 56, 57, 58, 59};

void MarkMovingAveragesStale(OrvaChart& chart, int from, int to) {
    for (int line = from; line <= to; ++line) chart.caches.movingAverageComputed[static_cast<std::size_t>(line)] = false;
}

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
    static const std::array rows = {
        ChartStudy{"WilliamsAD", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       ch.engine.ComputeWilliamsAD(ch.bars, ch.caches.williamsAD, ch.settings.PERIOD_WAD, 0, 0,
                                                   ch.signalFlags, 1);
                   },
                   Read<&C::williamsAD>, Clear<&C::williamsAD>},
        ChartStudy{"ATR", -1, {}, false, false, false, -1,
                   [](Chart& ch) { ch.engine.ComputeATR(ch.bars, ch.caches.atr, ch.settings.ATR_PERIOD, ch.settings.ATR_CALC); },
                   Read<&C::atr>, Clear<&C::atr>},
        ChartStudy{"BollingerBandwidth", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       ch.engine.ComputeBollingerBandwidth(ch.bars, ch.caches.bandwidth, {.period = s.BW_PERIOD, .averageType = s.BW_TYPE, .price = s.BW_DATA, .deviationsTimes100 = s.BW_DEVIATION}, ch.caches.bandwidthWork);
                   },
                   Read<&C::bandwidth>, Clear<&C::bandwidth, &C::bandwidthWork>},
        ChartStudy{"CCI", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       ch.engine.ComputeCCI(ch.bars, ch.caches.cci,
                                            {.period = s.PERIOD_CCI, .lineType = s.LINE_TYPE_CCI,
                                             .upper = s.CCI_THRESH[0], .lower = s.CCI_THRESH[1]},
                                            ch.signalFlags);
                   },
                   Read<&C::cci>, Clear<&C::cci>},
        ChartStudy{"ChaikinMoneyFlow", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       orva::indicators::BarRange range(ch.bars);
                       ch.engine.ComputeChaikinMoneyFlow(range, ch.caches.chaikinMoneyFlow,
                                                         {.period = ch.settings.CMF_PERIOD}, ch.signalFlags);
                   },
                   Read<&C::chaikinMoneyFlow>, Clear<&C::chaikinMoneyFlow>},
        ChartStudy{"COT", -1, kCot, false, false, false, -1, nullptr, nullptr,
                   [](Chart& ch) {
                       ch.caches.cotComputed = false;
                       Clear<&C::cot>(ch);
                   },
                   [](Chart& ch) { ch.caches.cotComputed = false; }},
        ChartStudy{"DMI", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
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
                   Read<&C::dmi>, Clear<&C::dmi>},
        ChartStudy{"FastStochastic", -1, {}, false, false, false, -1, [](Chart& ch) { ch.ComputeFastStochastic(); },
                   Read<&C::fastStochastic>, Clear<&C::fastStochastic>},
        ChartStudy{"Gator", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       auto& c = ch.caches;
                       ch.engine.ComputeGator(ch.bars, c.gator, {.averageType = s.GTR_TYPE, .priceField = s.GTR_DATA, .jawPeriod = s.GTR_JAWS_PERIOD, .teethPeriod = s.GTR_TEETH_PERIOD, .lipsPeriod = s.GTR_LIPS_PERIOD, .jawOffset = s.GTR_JAWS_OFFSET, .teethOffset = s.GTR_TEETH_OFFSET, .lipsOffset = s.GTR_LIP_OFFSET}, c.gatorAlligator, c.gatorWork[0], c.gatorWork[1], c.gatorWork[2]);
                   },
                   Read<&C::gator>, Clear<&C::gator, &C::gatorAlligator, &C::gatorWork>},
        ChartStudy{"HistoricVolatility", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       orva::indicators::SignalSlots none;
                       ch.engine.ComputeHistoricVolatility(ch.bars, ch.caches.historicVolatility,
                                                           {.period = ch.settings.PERIOD_HVOL, .upper = 0.0,
                                                            .lower = 0.0,
                                                            .signal = {.line = -1, .kind = -1, .signalsSwitch = 0}},
                                                           none);
                   },
                   Read<&C::historicVolatility>, Clear<&C::historicVolatility>},
        ChartStudy{"KST", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       ch.engine.ComputeKST(
                           ch.bars, ch.caches.kst,
                           {.averageType = s.KST_CALC_TYPE,
                            .averagePeriods = {s.KST_PERIOD1, s.KST_PERIOD2, s.KST_PERIOD3, s.KST_PERIOD4},
                            .rocPeriods = {s.KST_ROC_PERIOD1, s.KST_ROC_PERIOD2, s.KST_ROC_PERIOD3, s.KST_ROC_PERIOD4},
                            .signalPeriod = s.KST_TRIG_PERIOD,
                            .zeroFilter = s.KST_DISP_THRESH[0] != 0},
                           ch.signalFlags, ch.caches.kstWork);
                   },
                   Read<&C::kst>, Clear<&C::kst, &C::kstWork>},
        // The MACD's lines share the mark of its study number, 11.
        ChartStudy{"MACD", 11, {}, false, false, false, -1,
                   [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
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
                   Read<&C::macd>, Clear<&C::macd>},
        ChartStudy{"MoneyFlowIndex", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       orva::indicators::BarRange range(ch.bars);
                       ch.engine.ComputeMoneyFlowIndex(range, ch.caches.moneyFlowIndex,
                                                       {.period = s.MFI_PERIOD, .upper = s.MFI_THRESH[0],
                                                        .lower = s.MFI_THRESH[1]},
                                                       ch.signalFlags);
                   },
                   Read<&C::moneyFlowIndex>, Clear<&C::moneyFlowIndex>},
        ChartStudy{"Momentum", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       const PrefsIndicatorMOM& r = ch.prefsMOM;
                       ch.engine.ComputeMomentum(ch.bars, ch.caches.momentum,
                                                 {.period = r.PERIOD_MOM, .averagePeriod = r.PERIOD_MOMMA,
                                                  .averageShown = r.PEN_MOMMA.style != PrefsIndicatorMOM::kHiddenStyle},
                                                 ch.signalFlags);
                   },
                   Read<&C::momentum>, Clear<&C::momentum>},
        ChartStudy{"OBV", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       orva::indicators::BarRange range(ch.bars);
                       ch.engine.ComputeOBV(range, ch.caches.obv, true);
                   },
                   Read<&C::obv>, Clear<&C::obv>},
        ChartStudy{"PPO", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       ch.engine.ComputePPO(ch.bars, ch.caches.ppo,
                                            {.fastPeriod = s.PPO_PERIOD1, .slowPeriod = s.PPO_PERIOD2,
                                             .signalPeriod = s.PPO_PERIOD3, .price = s.PPO_COMPARE},
                                            ch.signalFlags, ch.caches.ppoWork[0], ch.caches.ppoWork[1]);
                   },
                   Read<&C::ppo>, Clear<&C::ppo, &C::ppoWork>},
        ChartStudy{"WilliamsR", -1, {}, false, false, false, -1, [](Chart& ch) { ch.ComputeWilliamsR(); },
                   Read<&C::williamsR>, Clear<&C::williamsR>},
        ChartStudy{"PercentB", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       ch.engine.ComputePercentB(ch.bars, ch.caches.percentB, {.bands = {.period = s.B_PERIOD, .averageType = s.B_TYPE, .price = s.B_DATA, .deviationsTimes100 = s.B_DEVIATION}}, ch.signalFlags, ch.caches.percentBWork);
                   },
                   Read<&C::percentB>, Clear<&C::percentB, &C::percentBWork>},
        // The seasonal lines reach past the last bar along the calendar; its
        // probability line (element 2) answers 0 where it has no value.
        ChartStudy{"Seasonal", -1, kSeasonalPages, true, false, true, 2, [](Chart& ch) { ch.ComputeSeasonal(); },
                   [](const Chart& ch, int bar, int element) {
                       if (element == 2 && static_cast<std::size_t>(bar) >= ch.caches.seasonal.size()) return 0.0f;
                       return At(ch.caches.seasonal, bar, element);
                   },
                   Clear<&C::seasonal>},
        ChartStudy{"PVO", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       ch.engine.ComputePVO(ch.bars, ch.caches.pvo,
                                            {.fastPeriod = s.PVO_PERIOD1, .slowPeriod = s.PVO_PERIOD2,
                                             .signalPeriod = s.PVO_PERIOD3},
                                            ch.signalFlags, ch.caches.pvoWork[0], ch.caches.pvoWork[1]);
                   },
                   Read<&C::pvo>, Clear<&C::pvo, &C::pvoWork>},
        ChartStudy{"ROC", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       ch.engine.ComputeROC(ch.bars, ch.caches.roc,
                                            {.period = s.ROC_PERIOD, .buyLevel = s.ROC_THRESH[0],
                                             .sellLevel = s.ROC_THRESH[1]},
                                            ch.signalFlags);
                   },
                   Read<&C::roc>, Clear<&C::roc>},
        ChartStudy{"RSI", -1, {}, false, false, false, -1, [](Chart& ch) { ch.ComputeRSI(); }, Read<&C::rsi>,
                   Clear<&C::rsi>},
        ChartStudy{"StochasticRSI", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       ch.engine.ComputeStochasticRSI(ch.bars, ch.caches.stochasticRsi,
                                                      {.stochasticPeriod = s.SRSI_PERIOD,
                                                       .rsiPeriod = s.SRSI_PERIOD_RSI, .rsiSmoothing = s.SRSI_CALC,
                                                       .upper = s.SRSI_THRESH[0], .lower = s.SRSI_THRESH[1]},
                                                      ch.signalFlags, ch.caches.stochasticRsiWork);
                   },
                   Read<&C::stochasticRsi>, Clear<&C::stochasticRsi, &C::stochasticRsiWork>},
        ChartStudy{"SlowStochastic", -1, {}, false, false, false, -1, [](Chart& ch) { ch.ComputeSlowStochastic(); },
                   Read<&C::slowStochastic>, Clear<&C::slowStochastic>},
        ChartStudy{"TRIX", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       ch.engine.ComputeTRIX(ch.bars, ch.caches.trix,
                                             {.period = s.TRIX_PERIOD, .signalPeriod = s.TRIX_TRIG_PERIOD,
                                              .style = s.TRIX_STYLE},
                                             ch.signalFlags);
                   },
                   Read<&C::trix>, Clear<&C::trix>},
        ChartStudy{"UltimateOscillator", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       ch.engine.ComputeUltimateOscillator(ch.bars, ch.caches.ultimateOscillator,
                                                           {.period1 = s.ULT_PERIOD1, .period2 = s.ULT_PERIOD2,
                                                            .period3 = s.ULT_PERIOD3, .upper = s.ULT_THRESH[0],
                                                            .lower = s.ULT_THRESH[1]},
                                                           ch.signalFlags, ch.caches.ultimateWork);
                   },
                   Read<&C::ultimateOscillator>, Clear<&C::ultimateOscillator, &C::ultimateWork>},
        ChartStudy{"HerdTide", -1, kHerdTide, false, false, false, -1, nullptr, nullptr,
                   [](Chart& ch) {
                       ch.caches.herdTideComputed = false;
                       Clear<&C::herdTide>(ch);
                   },
                   [](Chart& ch) { ch.caches.herdTideComputed = false; }},
        ChartStudy{"CrestLines", -1, kCrestLines, false, false, false, -1, nullptr, nullptr,
                   [](Chart& ch) {
                       ch.caches.crestLinesComputed = false;
                       Clear<&C::crestLines, &C::crestLinesWork>(ch);
                   },
                   [](Chart& ch) { ch.caches.crestLinesComputed = false; }},
        ChartStudy{"Bollinger", -1, kBollinger, false, false, false, -1, nullptr, nullptr,
                   [](Chart& ch) {
                       ch.caches.bollingerComputed = false;
                       Clear<&C::bollinger>(ch);
                   },
                   [](Chart& ch) { ch.caches.bollingerComputed = false; }},
        ChartStudy{"Alligator", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       auto& c = ch.caches;
                       ch.engine.ComputeAlligator(ch.bars, c.alligator, {.averageType = s.ALL_TYPE, .priceField = s.ALL_DATA, .jawPeriod = s.ALL_JAWS_PERIOD, .teethPeriod = s.ALL_TEETH_PERIOD, .lipsPeriod = s.ALL_LIPS_PERIOD}, c.alligatorWork[0], c.alligatorWork[1], c.alligatorWork[2]);
                   },
                   Read<&C::alligator>, Clear<&C::alligator, &C::alligatorWork>},
        ChartStudy{"Keltner", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       ch.engine.ComputeKeltner(ch.bars, ch.caches.keltner, {.multiplier = static_cast<double>(s.KLT_ATR_MULT), .period = s.KLT_PERIOD, .averageType = s.KLT_TYPE, .bandCalculation = s.KLT_WHICH, .atrPeriod = s.KLT_PERIOD_ATR}, ch.caches.keltnerWork);
                   },
                   Read<&C::keltner>, Clear<&C::keltner, &C::keltnerWork>},
        ChartStudy{"RibbonPanel", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       ch.engine.ComputeRibbon(ch.bars, ch.caches.ribbonPanel, ch.settings.RBNI_LEGNTH,
                                               ch.settings.RBNI_INCRAMENT, true);
                   },
                   Read<&C::ribbonPanel>, Clear<&C::ribbonPanel>},
        ChartStudy{"QuartzNine", -1, {}, false, false, false, -1, [](Chart& ch) { ch.ComputeQuartzNine(); },
                   Read<&C::quartzNine>, Clear<&C::quartzNine>},
        ChartStudy{"Ichimoku", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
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
                   Read<&C::ichimoku>, Clear<&C::ichimoku>},
        ChartStudy{"CandlePatterns", -1, {}, false, false, false, -1, [](Chart& ch) { ch.ScanCandlePatterns(); },
                   [](const Chart& ch, int bar, int element) {
                       if (element < 0 || element > 2) return -1.0f;
                       return At(ch.caches.candlePatterns[static_cast<std::size_t>(element)], bar);
                   },
                   Clear<&C::candlePatterns>},
        // Read by row number: element 0 has no value of its own, 1 is a row's
        // up volume, 2 its down volume; 0 for every row without a profile.
        ChartStudy{"VolumeByPrice", -1, {}, false, true, false, -1, [](Chart& ch) { ch.ComputeVolumeByPrice(); },
                   [](const Chart& ch, int row, int element) {
                       if (ch.volumeByPriceRows.empty()) return 0.0f;
                       if (element == 0) return -1.0f;
                       auto it = ch.volumeByPriceRows.find(row);
                       if (it == ch.volumeByPriceRows.end()) return -1.0f;
                       return static_cast<float>(element == 1 ? it->second.up : it->second.down);
                   },
                   [](Chart& ch) {
                       ch.volumeByPriceRows.clear();
                       ch.prefsVBP.ClearCache();
                   },
                   // The price range is derived again from the new window.
                   [](Chart& ch) {
                       for (int id : {38, 130, 131}) ch.computedIds[static_cast<std::size_t>(id)] = false;
                       ch.prefsVBP.ClearCache();
                   }},
        ChartStudy{"ATRStop", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       ch.engine.ComputeATRStop(ch.bars, ch.caches.atrStop,
                                                {.atrPeriod = ch.settings.ATRO_PERIOD,
                                                 .factor = ch.settings.ATRO_FACTOR},
                                                ch.signalFlags);
                   },
                   Read<&C::atrStop>, Clear<&C::atrStop>},
        ChartStudy{"DailyPivots", -1, kNotDaily, false, false, false, -1,
                   [](Chart& ch) {
                       ch.engine.ComputeDailyPivots(ch.bars, ch.caches.dailyPivots, {.averagePeriod = ch.prefsPivot.PVT_MA_PERIOD, .pivotType = ch.prefsPivot.Calculation()});
                   },
                   Read<&C::dailyPivots>, Clear<&C::dailyPivots>},
        ChartStudy{"WeeklyPivots", -1, kNotWeekly, false, false, false, -1,
                   [](Chart& ch) {
                       ch.engine.ComputeWeeklyPivots(ch.bars, ch.caches.weeklyPivots, ch.prefsPivot.Calculation());
                   },
                   Read<&C::weeklyPivots>, Clear<&C::weeklyPivots>},
        ChartStudy{"MonthlyPivots", -1, kNotMonthly, false, false, false, -1,
                   [](Chart& ch) {
                       ch.engine.ComputeMonthlyPivots(ch.bars, ch.caches.monthlyPivots, ch.prefsPivot.Calculation());
                   },
                   Read<&C::monthlyPivots>, Clear<&C::monthlyPivots>},
        ChartStudy{"Donchian", -1, kDonchian, false, false, false, -1, nullptr, nullptr,
                   [](Chart& ch) {
                       ch.caches.donchianComputed = false;
                       Clear<&C::donchian>(ch);
                   },
                   [](Chart& ch) { ch.caches.donchianComputed = false; }},
        ChartStudy{"MovingAverageChannel", -1, kChannel, false, false, false, -1, nullptr, nullptr,
                   [](Chart& ch) { ClearMovingAverages(ch, 7, 10); },
                   [](Chart& ch) { MarkMovingAveragesStale(ch, 7, 10); }},
        ChartStudy{"MovingAverages", -1, kAverages, false, false, false, -1, nullptr, nullptr,
                   [](Chart& ch) { ClearMovingAverages(ch, 0, 5); },
                   [](Chart& ch) { MarkMovingAveragesStale(ch, 0, 5); }},
        ChartStudy{"ZigZag", -1, kZigZag, false, false, false, -1, nullptr, nullptr,
                   [](Chart& ch) {
                       ch.caches.zigZagSwingsComputed = ch.caches.zigZagBarsComputed = false;
                       Clear<&C::zigZagBars, &C::zigZagSwings>(ch);
                   },
                   [](Chart& ch) { ch.caches.zigZagSwingsComputed = ch.caches.zigZagBarsComputed = false; }},
        ChartStudy{"RibbonOverlay", -1, {}, false, false, false, -1,
                   [](Chart& ch) {
                       ch.engine.ComputeRibbon(ch.bars, ch.caches.ribbonOverlay, ch.settings.RBNO_LEGNTH,
                                               ch.settings.RBNO_INCRAMENT, true);
                   },
                   Read<&C::ribbonOverlay>, Clear<&C::ribbonOverlay>},
        // The Parabolic SAR is also cleared with the Williams' A/D.
        ChartStudy{"ParabolicSAR", -1, kByWilliamsAD, false, false, false, -1,
                   [](Chart& ch) {
                       const ChartSettings& s = ch.settings;
                       ch.engine.ComputeParabolicSAR(ch.bars, ch.caches.parabolicSar,
                                                     {.initialAcceleration = s.PSAR_INIT,
                                                      .accelerationStep = s.PSAR_ADD,
                                                      .accelerationLimit = s.PSAR_LIMIT},
                                                     ch.caches.parabolicSarState, ch.signalFlags);
                   },
                   Read<&C::parabolicSar>, Clear<&C::parabolicSar, &C::parabolicSarState>},
    };
    return rows;
}

const ChartStudy* ChartStudyTable::Find(std::string_view name) {
    const auto rows = Rows();
    auto it = std::find_if(rows.begin(), rows.end(), [name](const ChartStudy& r) { return r.name == name; });
    return it == rows.end() ? nullptr : &*it;
}

}  // namespace orva::chart
