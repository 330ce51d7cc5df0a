// Indicator values: the id table, the lazily computed series caches and their
// invalidation.
#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/OrvaChart.h"
#include "indicators/IndicatorIds.h"

namespace orvatools {

namespace {

using orva::indicators::GroupSeries;
using orva::indicators::Series;

constexpr int kNoValueIds[] = {5, 15, 26, 29, 30, 31, 42, 67, 73, 74, 75, 76, 77, 78,
                               88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98};

bool IsSeasonalId(int id) { return id == 19 || id == 23 || id == 66 || id == 68 || id == 69; }

template <std::size_t N>
float At(const GroupSeries<N>& series, int bar, std::size_t element) {
    if (static_cast<std::size_t>(bar) >= series.size()) return -1.0f;
    return static_cast<float>(series[static_cast<std::size_t>(bar)][element]);
}

float At(const Series& series, int bar) {
    if (static_cast<std::size_t>(bar) >= series.size()) return -1.0f;
    return static_cast<float>(series[static_cast<std::size_t>(bar)]);
}

// A family accessor's read: 0 beyond the series.
template <std::size_t N>
float FamilyAt(const GroupSeries<N>& series, int bar, std::size_t element) {
    if (bar < 0 || static_cast<std::size_t>(bar) >= series.size()) return 0.0f;
    return static_cast<float>(series[static_cast<std::size_t>(bar)][element]);
}

float FamilyAt(const Series& series, int bar) {
    if (bar < 0 || static_cast<std::size_t>(bar) >= series.size()) return 0.0f;
    return static_cast<float>(series[static_cast<std::size_t>(bar)]);
}

constexpr int kPenNull = 5;

}  // namespace

bool OrvaChart::IsIndicatorComputed(int id) const {
    if (id < 0 || id > orva::indicators::kLastIndicatorId) return true;
    return computedIds[static_cast<std::size_t>(id)];
}

float OrvaChart::GetIndicatorValue(int id, int bar) {
    if (bar < 0) return 0.0f;
    // The seasonal series reach past the last bar; the volume-by-price ids read by row key.
    const bool byRow = id == 38 || id == 130 || id == 131;
    if (!IsSeasonalId(id) && !byRow && bar >= GetBarCount()) return 0.0f;
    if (!futuresMonth) return 0.0f;
    if (id < 0 || id > orva::indicators::kLastIndicatorId) return -1.0f;
    if (std::find(std::begin(kNoValueIds), std::end(kNoValueIds), id) != std::end(kNoValueIds)) return -1.0f;

    if (IsSeasonalId(id) && TYPE != chart_type::kContractDaily) return id == 19 ? 0.0f : -1.0f;

    const int flagId = (id == 43 || id == 44 || id == 45 || id == 46 || (id >= 114 && id <= 117)) ? 11 : id;
    if (!computedIds[static_cast<std::size_t>(flagId)]) ComputeGroup(id);

    const ChartCaches& c = caches;
    switch (id) {
        case 0: return At(c.williamsAD, bar, 0);
        case 71: return At(c.williamsAD, bar, 1);
        case 1: return At(c.atr, bar);
        case 2: return At(c.bandwidth, bar);
        case 3: return At(c.cci, bar, 0);
        case 4: return At(c.chaikinMoneyFlow, bar, 0);
        case 6: return At(c.dmi, bar, 0);
        case 49: return At(c.dmi, bar, 1);
        case 47: return At(c.dmi, bar, 2);
        case 48: return At(c.dmi, bar, 3);
        case 7: return At(c.fastStochastic, bar, 0);
        case 40: return At(c.fastStochastic, bar, 1);
        case 8: return At(c.gator, bar, 0);
        case 82: return At(c.gator, bar, 1);
        case 9: return At(c.historicVolatility, bar, 0);
        case 10: return At(c.kst, bar, 0);
        case 83: return At(c.kst, bar, 1);
        case 11: return -1.0f;
        case 44: return At(c.macd, bar, 0);
        case 43: return At(c.macd, bar, 1);
        case 45: return At(c.macd, bar, 2);
        case 46: return At(c.macd, bar, 3);
        case 115: return At(c.macd, bar, 4);
        case 114: return At(c.macd, bar, 5);
        case 117: return At(c.macd, bar, 6);
        case 116: return At(c.macd, bar, 7);
        case 12: return At(c.moneyFlowIndex, bar, 0);
        case 13: return At(c.momentum, bar, 0);
        case 70: return At(c.momentum, bar, 1);
        case 14: return At(c.obv, bar);
        case 16: return At(c.ppo, bar, 0);
        case 81: return At(c.ppo, bar, 1);
        case 17: return At(c.williamsR, bar);
        case 18: return At(c.percentB, bar);
        case 23:
        case 66:
        case 68:
        case 69: {
            const std::size_t element = id == 23 ? 0 : id == 66 ? 1 : id == 68 ? 3 : 4;
            return At(c.seasonal, bar, element);
        }
        case 19: {
            if (static_cast<std::size_t>(bar) >= c.seasonal.size()) return 0.0f;
            return static_cast<float>(c.seasonal[static_cast<std::size_t>(bar)][2]);
        }
        case 20: return At(c.pvo, bar, 0);
        case 80: return At(c.pvo, bar, 1);
        case 21: return At(c.roc, bar);
        case 22: return At(c.rsi, bar, 0);
        case 24: return At(c.stochasticRsi, bar);
        case 25: return At(c.slowStochastic, bar, 0);
        case 41: return At(c.slowStochastic, bar, 1);
        case 27: return At(c.trix, bar, 0);
        case 79: return At(c.trix, bar, 1);
        case 28: return At(c.ultimateOscillator, bar);
        case 32: return At(c.alligator, bar, 0);
        case 86: return At(c.alligator, bar, 1);
        case 87: return At(c.alligator, bar, 2);
        case 33: return At(c.keltner, bar, 0);
        case 84: return At(c.keltner, bar, 1);
        case 85: return At(c.keltner, bar, 2);
        case 36: return At(c.ichimoku, bar, 0);
        case 37: return At(c.candlePatterns[0], bar);
        case 128: return At(c.candlePatterns[1], bar);
        case 129: return At(c.candlePatterns[2], bar);
        case 38: return volumeByPriceRows.empty() ? 0.0f : -1.0f;
        case 130:
        case 131: {
            if (volumeByPriceRows.empty()) return 0.0f;  // no price range to profile
            auto it = volumeByPriceRows.find(bar);
            if (it == volumeByPriceRows.end()) return -1.0f;
            return static_cast<float>(id == 130 ? it->second.up : it->second.down);
        }
        case 39: return At(c.atrStop, bar);
        case 72: return At(c.parabolicSar, bar);
        default: break;
    }
    if (id == 34 || (id >= 107 && id <= 113)) return At(c.ribbonPanel, bar, id == 34 ? 0 : id - 106);
    if (id == 35 || (id >= 118 && id <= 123)) return At(c.quartzNine, bar, id == 35 ? 0 : id - 117);
    if (id >= 124 && id <= 127) return At(c.ichimoku, bar, id - 123);
    if (id >= 99 && id <= 106) return At(c.ribbonOverlay, bar, id - 99);
    // Pivot ids in the order PP, S1, R1, S2, R2 (daily 65: the pivot average).
    if (id >= 50 && id <= 54) return At(c.dailyPivots, bar, static_cast<std::size_t>(id - 50));
    if (id == 65) return At(c.dailyPivots, bar, orva::indicators::pivot::kAverage);
    if (id >= 55 && id <= 59) return At(c.weeklyPivots, bar, static_cast<std::size_t>(id - 55));
    if (id >= 60 && id <= 64) return At(c.monthlyPivots, bar, static_cast<std::size_t>(id - 60));
    return -1.0f;
}

void OrvaChart::ComputeGroup(int id) {
    const ChartSettings& s = settings;
    ChartCaches& c = caches;
    auto& e = engine;
    auto mark = [this](std::initializer_list<int> ids) {
        for (int i : ids) computedIds[static_cast<std::size_t>(i)] = true;
    };
    switch (id) {
        case 0:
        case 71:
            e.ComputeWilliamsAD(bars, c.williamsAD, s.PERIOD_WAD, 0, 0, signalFlags, 1);
            mark({0, 71});
            return;
        case 1:
            e.ComputeATR(bars, c.atr, s.ATR_PERIOD, s.ATR_CALC);
            mark({1});
            return;
        case 2:
            e.ComputeBollingerBandwidth(bars, c.bandwidth, s.BW_PERIOD, s.BW_TYPE, s.BW_DATA, s.BW_DEVIATION,
                                        c.bandwidthWork);
            mark({2});
            return;
        case 3:
            e.ComputeCCI(bars, c.cci, s.PERIOD_CCI, s.LINE_TYPE_CCI, s.CCI_THRESH[0], s.CCI_THRESH[1], false, 0, 0,
                         signalFlags, 1);
            mark({3});
            return;
        case 4: {
            orva::indicators::BarRange range(bars);
            e.ComputeChaikinMoneyFlow(range, c.chaikinMoneyFlow, s.CMF_PERIOD, false, 0, 0, true, signalFlags, 1);
            mark({4});
            return;
        }
        case 8:
        case 82:
            e.ComputeGator(bars, c.gator, s.GTR_TYPE, s.GTR_DATA, s.GTR_JAWS_PERIOD, s.GTR_TEETH_PERIOD,
                           s.GTR_LIPS_PERIOD, s.GTR_JAWS_OFFSET, s.GTR_TEETH_OFFSET, s.GTR_LIP_OFFSET,
                           c.gatorAlligator, c.gatorWork[0], c.gatorWork[1], c.gatorWork[2]);
            mark({8, 82});
            return;
        case 9: {
            orva::indicators::SignalSlots none;
            e.ComputeHistoricVolatility(bars, c.historicVolatility, s.PERIOD_HVOL, 0.0, 0.0, false, false, -1, -1,
                                        none, 0);
            mark({9});
            return;
        }
        case 10:
        case 83:
            e.ComputeKST(bars, c.kst, s.KST_CALC_TYPE, {s.KST_PERIOD1, s.KST_PERIOD2, s.KST_PERIOD3, s.KST_PERIOD4},
                         {s.KST_ROC_PERIOD1, s.KST_ROC_PERIOD2, s.KST_ROC_PERIOD3, s.KST_ROC_PERIOD4},
                         s.KST_TRIG_PERIOD, 0, 0, signalFlags, 1, s.KST_DISP_THRESH[0] != 0, false, c.kstWork);
            mark({10, 83});
            return;
        case 11:
        case 43:
        case 44:
        case 45:
        case 46:
        case 114:
        case 115:
        case 116:
        case 117:
            e.ComputeMACD(bars, c.macd, s.PERIOD_MACD1, s.PERIOD_MACD2, s.PERIOD_MACDT, s.MOD_MACD,
                          s.PEN_MACDT.style != kPenNull, false, s.MACD_FILTER_AB_ZERO != 0, s.MACD_BB_SHOW != 0,
                          s.MACD_BB_PERIOD, s.MACD_BB_STDDEV, 0, 0, signalFlags, 1);
            mark({11});
            return;
        case 12: {
            orva::indicators::BarRange range(bars);
            e.ComputeMoneyFlowIndex(range, c.moneyFlowIndex, s.MFI_PERIOD, s.MFI_THRESH[0], s.MFI_THRESH[1], false,
                                    0, 0, true, signalFlags, 1);
            mark({12});
            return;
        }
        case 14: {
            orva::indicators::BarRange range(bars);
            e.ComputeOBV(range, c.obv, true);
            mark({14});
            return;
        }
        case 16:
        case 81:
            e.ComputePPO(bars, c.ppo, s.PPO_PERIOD1, s.PPO_PERIOD2, s.PPO_PERIOD3, s.PPO_COMPARE, false, 0, 0,
                         signalFlags, 1, c.ppoWork[0], c.ppoWork[1]);
            mark({16, 81});
            return;
        case 17:
            ComputeWilliamsR();
            return;
        case 18:
            e.ComputePercentB(bars, c.percentB, s.B_PERIOD, s.B_TYPE, s.B_DATA, s.B_DEVIATION, 0, 0, signalFlags, 1,
                              c.percentBWork);
            mark({18});
            return;
        case 19:
        case 23:
        case 66:
        case 68:
        case 69:
            ComputeSeasonal();
            return;
        case 20:
        case 80:
            e.ComputePVO(bars, c.pvo, s.PVO_PERIOD1, s.PVO_PERIOD2, s.PVO_PERIOD3, false, 0, 0, true, signalFlags, 1,
                         c.pvoWork[0], c.pvoWork[1]);
            mark({20, 80});
            return;
        case 21:
            e.ComputeROC(bars, c.roc, s.ROC_PERIOD, signalFlags, 1, s.ROC_THRESH[0], s.ROC_THRESH[1], false, 0, 0);
            mark({21});
            return;
        case 22:
            ComputeRSI();
            return;
        case 24:
            e.ComputeStochasticRSI(bars, c.stochasticRsi, s.SRSI_PERIOD, s.SRSI_PERIOD_RSI, s.SRSI_CALC,
                                   s.SRSI_THRESH[0], s.SRSI_THRESH[1], false, 0, 0, signalFlags, 1,
                                   c.stochasticRsiWork);
            mark({24});
            return;
        case 32:
        case 86:
        case 87:
            e.ComputeAlligator(bars, c.alligator, s.ALL_TYPE, s.ALL_DATA, s.ALL_JAWS_PERIOD, s.ALL_TEETH_PERIOD,
                               s.ALL_LIPS_PERIOD, c.alligatorWork[0], c.alligatorWork[1], c.alligatorWork[2]);
            mark({32, 86, 87});
            return;
        case 33:
        case 84:
        case 85:
            e.ComputeKeltner(bars, c.keltner, static_cast<double>(s.KLT_ATR_MULT), s.KLT_PERIOD, s.KLT_TYPE,
                             s.KLT_WHICH, s.KLT_PERIOD_ATR, c.keltnerWork);
            mark({33, 84, 85});
            return;
        case 39:
            e.ComputeATRStop(bars, c.atrStop, s.ATRO_PERIOD, s.ATRO_FACTOR, signalFlags, 1);
            mark({39});
            return;
        case 72:
            e.ComputeParabolicSAR(bars, c.parabolicSar, s.PSAR_INIT, s.PSAR_ADD, s.PSAR_LIMIT, c.parabolicSarState,
                                  signalFlags, 1, false);
            mark({72});
            return;
        default: break;
    }
    if (id == 35 || (id >= 118 && id <= 123)) {
        ComputeQuartzNine();
        return;
    }
    if (id == 36 || (id >= 124 && id <= 127)) {
        e.ComputeIchimoku(bars, c.ichimoku, s.IKH_PERIOD_1, s.IKH_PERIOD_2, s.IKH_PERIOD_3, signalFlags, 1,
                          s.BCLD_FILTER_IKH != 0, s.BCHIKOU_FLT_IKH != 0, s.IKH_OFFSET_1, s.IKH_OFFSET_2);
        mark({36, 124, 125, 126, 127});
        return;
    }
    if (id == 38 || id == 130 || id == 131) {
        ComputeVolumeByPrice();
        return;
    }
    ComputeRecordGroup(id);
}

void OrvaChart::ComputeRSI() {
    if (!futuresMonth) return;
    const ChartSettings& s = settings;
    engine.ComputeRSI(bars, caches.rsi, s.PERIOD_RSI, s.SMOOTH_RSI, s.RSI_THRESH[0], s.RSI_THRESH[1], false, 0, 0,
                      &signalFlags, 1);
    computedIds[22] = true;
}

void OrvaChart::ComputeWilliamsR() {
    if (!futuresMonth) return;
    const ChartSettings& s = settings;
    engine.ComputeWilliamsR(bars, caches.williamsR, s.PERIOD_WPR, false, s.WPR_THRESH[0], s.WPR_THRESH[1], 0, 0,
                            signalFlags, 1);
    computedIds[17] = true;
}

// ---- Volume by price -----------------------------------------------------------

void OrvaChart::ComputeVolumeByPrice() {
    PrefsOverlayVBP& v = prefsVBP;
    const int count = GetBarCount();
    const int rows = v.RowCount();
    const int back = v.BarsBack();
    volumeByPriceRows.clear();
    if (v.rowHeight == 0.0) {
        const int end = std::min(count, CURRENT_DATE + 1);
        const int start = std::max(end - back + 1, 1);
        if (end <= 0 || start >= end || rows < 1) {
            v.ClearCache();
            return;
        }
        float high = GetClose(start - 1);
        float low = high;
        for (int i = start - 1; i <= end - 1; ++i) {
            high = std::max(high, GetClose(i));
            low = std::min(low, GetClose(i));
        }
        // A flat window gives row height 0 (all volume in the last row); no
        // usable range gives an empty profile.
        if (!v.SetRange(high, low)) return;
    }
    ComputeVolumeByPriceRows(back, rows);
    computedIds[38] = computedIds[130] = computedIds[131] = true;
    if (volumeByPriceRows.empty()) {
        v.rangeHigh = v.rangeLow = 0;
        v.maxRowVolume = 0;
        return;
    }
    std::int64_t largest = 0;
    for (const auto& [key, row] : volumeByPriceRows) largest = std::max(largest, row.up + row.down);
    v.maxRowVolume = largest;
}

// ---- Family accessors -------------------------------------------------------------

void OrvaChart::ComputeMovingAverage(int line) {
    const ChartSettings& s = settings;
    int period = 0, type = 0, data = 0;
    if (line >= 0 && line <= 5) {
        const int periods[] = {s.MAVG_PER1, s.MAVG_PER2, s.MAVG_PER3, s.MAVG_PER4, s.MAVG_PER5, s.MAVG_PER6};
        const int types[] = {s.MAVG_TYPE1, s.MAVG_TYPE2, s.MAVG_TYPE3, s.MAVG_TYPE4, s.MAVG_TYPE5, s.MAVG_TYPE6};
        const int datas[] = {s.MAVG_DATA1, s.MAVG_DATA2, s.MAVG_DATA3, s.MAVG_DATA4, s.MAVG_DATA5, s.MAVG_DATA6};
        period = periods[line];
        type = types[line];
        data = datas[line];
    } else if (line >= 7 && line <= 10) {
        if (!ChannelLine(line, period, type, data)) return;
    } else {
        return;
    }
    engine.ComputeMovingAverage(bars, caches.movingAverages[static_cast<std::size_t>(line)], period, type, data);
    caches.movingAverageComputed[static_cast<std::size_t>(line)] = true;

    if ((line == 0 || line == 1) && caches.movingAverageComputed[0] && caches.movingAverageComputed[1]) {
        using namespace orva::indicators;
        const Series& a = caches.movingAverages[0];
        const Series& b = caches.movingAverages[1];
        const std::size_t n = std::min({signalFlags.size(), a.size(), b.size()});
        for (std::size_t r = 1; r < n; ++r) {
            SignalFlags& f = signalFlags[r];
            f.ClearBits(signal_bit::kMovingAverageCross, kOverlaySignalLine, kOverlaySignalKind);
            if (!s.MAVG_SHOW1 || !s.MAVG_SHOW2) continue;
            if (b[r - 1] >= a[r - 1] && b[r] < a[r])
                f.SetBuy(signal_bit::kMovingAverageCross, kOverlaySignalLine, kOverlaySignalKind);
            else if (b[r - 1] <= a[r - 1] && b[r] > a[r])
                f.SetSell(signal_bit::kMovingAverageCross, kOverlaySignalLine, kOverlaySignalKind);
        }
    }
}

float OrvaChart::GetMovingAverageValue(int line, int bar) {
    if (busy || BarOutside(bar)) return 0.0f;
    if (line < 0 || line > 10 || line == 6) return 0.0f;
    if (!caches.movingAverageComputed[static_cast<std::size_t>(line)]) ComputeMovingAverage(line);
    return FamilyAt(caches.movingAverages[static_cast<std::size_t>(line)], bar);
}

int OrvaChart::GetMovingAveragePeriod(int line) const {
    const ChartSettings& s = settings;
    switch (line) {
        case 0: return s.MAVG_PER1;
        case 1: return s.MAVG_PER2;
        case 2: return s.MAVG_PER3;
        case 3: return s.MAVG_PER4;
        case 4: return s.MAVG_PER5;
        case 5: return s.MAVG_PER6;
        case 7: return 10;
        case 8: return 8;
        case 9:
        case 10: return 3;
        default: return 0;
    }
}

float OrvaChart::GetDonchianValue(int which, int bar) {
    if (busy || BarOutside(bar)) return 0.0f;
    if (!caches.donchianComputed) {
        engine.ComputeDonchian(bars, caches.donchian, settings.DON_PERIOD, settings.DON_PERIOD_LOWER);
        caches.donchianComputed = true;
    }
    return FamilyAt(caches.donchian, bar, which == 0 ? 0 : 1);
}

float OrvaChart::GetCrestLinesValue(int which, int bar) {
    if (busy || BarOutside(bar)) return 0.0f;
    if (!caches.crestLinesComputed) {
        engine.ComputeCrestLines(bars, caches.crestLines, settings.CRS_PERIOD, settings.CRS_PERIOD2, signalFlags, 1,
                                 caches.crestLinesWork[0], caches.crestLinesWork[1], caches.crestLinesWork[2]);
        caches.crestLinesComputed = true;
    }
    return FamilyAt(caches.crestLines, bar, which == 0 ? 0 : 1);
}

std::pair<std::int32_t, std::int32_t> OrvaChart::GetZigZagPoint(int k) {
    std::pair<std::int32_t, std::int32_t> result{-1, 0};
    if (k < 0 && k != -111) return result;
    if (!caches.zigZagSwingsComputed) ComputeZigZag();
    const auto& swings = caches.zigZagSwings;
    auto pair = [](const orva::indicators::ZigZagPoint& p) {
        return std::pair<std::int32_t, std::int32_t>{p.bar, p.high};
    };
    if (k >= 0 && static_cast<std::size_t>(k) < swings.size()) return pair(swings[static_cast<std::size_t>(k)]);
    if (k == -111 && !swings.empty()) return pair(swings.back());
    return result;
}

int OrvaChart::GetZigZagBarState(int bar) {
    if (BarOutside(bar)) return -1;
    if (!caches.zigZagBarsComputed) ComputeZigZag();
    if (static_cast<std::size_t>(bar) >= caches.zigZagBars.size()) return -1;
    return static_cast<int>(caches.zigZagBars[static_cast<std::size_t>(bar)].swingMark);
}

int OrvaChart::GetZigZagPointCount() {
    if (!caches.zigZagBarsComputed) ComputeZigZag();
    return static_cast<int>(caches.zigZagSwings.size());
}

float OrvaChart::GetHerdTideValue(int series, int bar) {
    if (busy || BarOutside(bar)) return 0.0f;
    if (!caches.herdTideComputed) ComputeHerdTide();
    const std::size_t which = (series == 1 || series == 2) ? static_cast<std::size_t>(series) : 0;
    return FamilyAt(caches.herdTide[which], bar);
}

int OrvaChart::GetHerdTideState(int bar) {
    if (bar < 0) return 2;
    if (!caches.herdTideComputed) ComputeHerdTide();
    if (static_cast<std::size_t>(bar) >= caches.herdTideState.size()) return 2;
    return caches.herdTideState[static_cast<std::size_t>(bar)];
}

// ---- Invalidation -------------------------------------------------------------------

void OrvaChart::InvalidateIndicator(int id) {
    if (id < 0 || id > orva::indicators::kAllIndicatorIds || id == 132) return;
    busy = true;
    ClearCaches(id);
    busy = false;
}

void OrvaChart::ClearCaches(int id) {
    ChartCaches& c = caches;
    auto clear = [this](std::initializer_list<int> ids) {
        for (int i : ids) computedIds[static_cast<std::size_t>(i)] = false;
    };
    auto clearRange = [this](int from, int to) {
        for (int i = from; i <= to; ++i) computedIds[static_cast<std::size_t>(i)] = false;
    };
    const bool all = id == orva::indicators::kAllIndicatorIds;
    auto is = [&](std::initializer_list<int> ids) {
        return all || std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    bool handled = all;
    if (is({0, 71})) {
        clear({0, 71, 72});
        c.williamsAD.clear();
        c.parabolicSar.clear();
        c.parabolicSarState = {};
        handled = true;
    }
    if (is({72})) {
        clear({72});
        c.parabolicSar.clear();
        c.parabolicSarState = {};
        handled = true;
    }
    if (is({1})) { clear({1}); c.atr.clear(); handled = true; }
    if (is({2})) { clear({2}); c.bandwidth.clear(); c.bandwidthWork.clear(); handled = true; }
    if (is({3})) { clear({3}); c.cci.clear(); handled = true; }
    if (is({4})) { clear({4}); c.chaikinMoneyFlow.clear(); handled = true; }
    if (is({5})) { c.cotComputed = false; c.cot[0].clear(); c.cot[1].clear(); handled = true; }
    if (is({6, 47, 48, 49})) { clear({6, 47, 48, 49}); c.dmi.clear(); handled = true; }
    if (is({7, 40})) { clear({7, 40}); c.fastStochastic.clear(); handled = true; }
    if (is({8, 82})) {
        clear({8, 82});
        c.gator.clear();
        c.gatorAlligator.clear();
        for (auto& w : c.gatorWork) w.clear();
        handled = true;
    }
    if (is({9})) { clear({9}); c.historicVolatility.clear(); handled = true; }
    if (is({10, 83})) {
        clear({10, 83});
        c.kst.clear();
        for (auto& w : c.kstWork) w.clear();
        handled = true;
    }
    if (is({11, 43, 44, 45, 46})) { clear({11, 43, 44, 45, 46}); c.macd.clear(); handled = true; }
    if (is({12})) { clear({12}); c.moneyFlowIndex.clear(); handled = true; }
    if (is({13, 70})) { clear({13, 70}); c.momentum.clear(); handled = true; }
    if (is({14})) { clear({14}); c.obv.clear(); handled = true; }
    if (is({16, 81})) {
        clear({16, 81});
        c.ppo.clear();
        for (auto& w : c.ppoWork) w.clear();
        handled = true;
    }
    if (is({17})) { clear({17}); c.williamsR.clear(); handled = true; }
    if (is({18})) { clear({18}); c.percentB.clear(); c.percentBWork.clear(); handled = true; }
    if (is({19, 23, 66, 68, 73, 74, 75, 76})) { clear({19, 23, 66, 68, 69}); c.seasonal.clear(); handled = true; }
    if (is({20, 80})) {
        clear({20, 80});
        c.pvo.clear();
        for (auto& w : c.pvoWork) w.clear();
        handled = true;
    }
    if (is({21})) { clear({21}); c.roc.clear(); handled = true; }
    if (is({22})) { clear({22}); c.rsi.clear(); handled = true; }
    if (is({24})) { clear({24}); c.stochasticRsi.clear(); c.stochasticRsiWork.clear(); handled = true; }
    if (is({25, 41})) { clear({25, 41}); c.slowStochastic.clear(); handled = true; }
    if (is({27, 79})) { clear({27, 79}); c.trix.clear(); handled = true; }
    if (is({28})) { clear({28}); c.ultimateOscillator.clear(); c.ultimateWork.clear(); handled = true; }
    const bool herdTide = is({30, 77});
    const bool crestLines = herdTide || is({31, 78});
    const bool bollinger = crestLines || is({94});
    if (herdTide) {
        c.herdTideComputed = false;
        for (auto& series : c.herdTide) series.clear();
        c.herdTideState.clear();
        handled = true;
    }
    if (crestLines) {
        c.crestLinesComputed = false;
        c.crestLines.clear();
        for (auto& w : c.crestLinesWork) w.clear();
        handled = true;
    }
    if (bollinger) {
        c.bollingerComputed = false;
        c.bollinger.clear();
        handled = true;
    }
    if (is({32, 86, 87})) {
        clear({32, 86, 87});
        c.alligator.clear();
        for (auto& w : c.alligatorWork) w.clear();
        handled = true;
    }
    if (is({33, 84, 85})) { clear({33, 84, 85}); c.keltner.clear(); c.keltnerWork.clear(); handled = true; }
    if (is({34})) { clear({34}); c.ribbonPanel.clear(); handled = true; }
    if (is({35})) { clear({35}); c.quartzNine.clear(); handled = true; }
    if (is({36})) { clear({36}); c.ichimoku.clear(); handled = true; }
    if (is({37})) {
        clear({37});
        for (auto& series : c.candlePatterns) series.clear();
        handled = true;
    }
    if (is({38, 130, 131})) {
        clear({38, 130, 131});
        volumeByPriceRows.clear();
        prefsVBP.ClearCache();
        handled = true;
    }
    if (is({39})) { clear({39}); c.atrStop.clear(); handled = true; }
    if (all || (id >= 50 && id <= 64)) {
        clearRange(50, 65);
        c.dailyPivots.clear();
        c.weeklyPivots.clear();
        c.monthlyPivots.clear();
        handled = true;
    }
    if (is({95})) { c.donchianComputed = false; c.donchian.clear(); handled = true; }
    if (is({96})) {
        for (int line = 7; line <= 10; ++line) {
            c.movingAverageComputed[static_cast<std::size_t>(line)] = false;
            c.movingAverages[static_cast<std::size_t>(line)].clear();
        }
        handled = true;
    }
    if (is({97})) {
        for (int line = 0; line <= 5; ++line) {
            c.movingAverageComputed[static_cast<std::size_t>(line)] = false;
            c.movingAverages[static_cast<std::size_t>(line)].clear();
        }
        handled = true;
    }
    if (is({98})) {
        c.zigZagSwingsComputed = c.zigZagBarsComputed = false;
        c.zigZagBars.clear();
        c.zigZagSwings.clear();
        handled = true;
    }
    if (is({99})) { clear({99}); c.ribbonOverlay.clear(); handled = true; }
    if (all) {
        computedIds.fill(false);
        c.movingAverageComputed.fill(false);
        for (auto& series : c.movingAverages) series.clear();
        return;
    }
    if (!handled && id <= orva::indicators::kLastIndicatorId) computedIds[static_cast<std::size_t>(id)] = false;
}

}  // namespace orvatools
