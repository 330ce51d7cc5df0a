// Chart-side study computations: the slow stochastic, the volume-by-price
// rows, zig-zag, Herd Tide and the candlestick pattern scan.
#include <algorithm>

#include "chart/OrvaChart.h"
#include "indicators/CandlePatterns.h"

namespace orva::chart {

void OrvaChart::ComputeSlowStochastic() {
    // Without a futures month the stored series and the computed marks stay as they were.
    if (!futuresMonth) return;
    const PrefsIndicatorSSTO& r = prefsSSTO;
    engine.ComputeSlowStochastic(bars, caches.slowStochastic,
                                 {.period = r.PERIOD_SSTO,
                                  .kSmoothing = r.SMOOTH_SSTO1,
                                  .dPeriod = r.SMOOTH_SSTO2,
                                  .calculation = r.FORMULA_SSTO,
                                  .upper = r.SSTO_THRESH[0],
                                  .lower = r.SSTO_THRESH[1]},
                                 signalFlags);
    // Ids 25 and 41 are both served by this one run.
    computedIds[25] = computedIds[41] = true;
}

// Rebuilds the rows from the bars up to and including the current one; the row height and lowest
// price come from the volume-by-price record, while the caller chooses how many bars back and how
// many rows.
void OrvaChart::ComputeVolumeByPriceRows(int barsBack, int rows) {
    const int count = GetBarCount();
    // CURRENT_DATE is a bar index, so adding 1 turns it into a count, held between 0 and the
    // number of bars. With 100 bars, index 9 gives 10, -1 gives 0 and 500 gives 100.
    orva::indicators::BarRange range(bars, static_cast<std::size_t>(std::clamp(CURRENT_DATE + 1, 0, count)));
    engine.ComputeVolumeByPrice(range, volumeByPriceRows, barsBack, prefsVBP.rowHeight, prefsVBP.rangeLow, rows,
                                volumeByPriceState);
}

void OrvaChart::ComputeZigZag() {
    // Continues from the last stored bar; a settings change empties the series first.
    engine.ComputeZigZag(bars, caches.zigZagBars, caches.zigZagSwings, static_cast<double>(settings.ZZ_CHANGE),
                         caches.zigZagState, signalFlags, 1);
    // The single engine call is handed both the bar and the swing series, so both flags are set
    // here.
    caches.zigZagSwingsComputed = caches.zigZagBarsComputed = true;
}

// Gathers the settings of the chosen formula into one options record, decides whether stored
// overlay bands can be reused, and then lets the engine extend the series.
void OrvaChart::ComputeHerdTide() {
    const ChartSettings& s = settings;
    // These starting values are what an unlisted formula runs with: period 5 and zeros. Formulas 0
    // to 2 replace only p1.
    int p1 = 5, p2 = 0, p3 = 0, p4 = 0;
    switch (s.SWTC_FORMULA) {
        case 0:
        case 1:
        case 2: p1 = s.SWTC_PERIOD; break;
        case 3: p1 = s.SWTC_BB_PERIOD, p2 = s.SWTC_BB_TYPE, p3 = s.SWTC_BB_DATA, p4 = s.SWTC_BB_DEV; break;
        case 4: p1 = s.SWTC_KLT_PERIOD, p2 = s.SWTC_KLT_TYPE, p3 = s.SWTC_KLT_WHICH, p4 = s.SWTC_KLT_ATR_PERIOD; break;
        // For formula 5, p1 carries an average type rather than a period. The clamped period
        // further down is therefore used only for formulas 3 and 4.
        case 5: p1 = s.SWTC_MAC_TYPE2, p2 = s.SWTC_MAC_TYPE1, p3 = s.SWTC_MAC_DATA1, p4 = s.SWTC_MAC_DATA2; break;
        default: break;
    }
    orva::indicators::HerdTideOptions o;
    o.formula = s.SWTC_FORMULA;
    o.period = p1;
    o.blueLightMode = s.SHOW_SWTC_BLUE;
    o.insideDays = s.SWTC_FILTER1 != 0;
    o.higherLower = s.SWTC_FILTER2 != 0;
    o.higherHighLowerLow = s.SWTC_FILTER3 != 0;
    o.allColorChanges = s.SWTC_FILTER4 != 0;
    o.c = p2;
    o.d = p3;
    o.e = p4;
    o.reverse = s.SWTC_FLOP != 0;
    o.confirmation = s.SWTC_BARSBEFORE != 0;
    o.confirmationBars = s.SWTC_NUMBARS;
    o.atrMultiplier = s.SWTC_KLT_ATR_MULT;
    // Formulas 3 and 4 continue the Bollinger or Keltner overlay's bands when
    // their settings are the overlay's (periods held to 1 and above, as the
    // routine holds them), instead of computing the same bands again.
    auto& c = caches;
    auto& h = c.herdTide;
    // The pointers outlive this call inside the cache. Without the reset, a change of formula or
    // settings could leave the engine continuing bands that no longer match.
    h.sharedBollinger = nullptr;
    h.sharedKeltner = nullptr;
    h.sharedKeltnerRange = nullptr;
    // The comparison with the overlay must use the held period: a stored 0 becomes 1 here and so
    // matches an overlay whose period is 1.
    const int period = std::clamp(p1, 1, orva::indicators::kMaxPeriod);
    if (o.formula == 3) {
        // The last argument is the fallback series, returned when the options differ from the
        // overlay's.
        auto& bands = BollingerBandsFor({.period = period, .averageType = p2, .price = p3, .deviationsTimes100 = p4},
                                        h.bollinger);
        // Comparing addresses tells which series came back. The shared pointer is set only for the
        // overlay's bands; otherwise it stays null and the Herd Tide cache keeps its own series.
        if (&bands != &h.bollinger) h.sharedBollinger = &bands;
    } else if (o.formula == 4) {
        const orva::indicators::KeltnerOptions keltner{.multiplier = o.atrMultiplier, .period = period,
                                                       .averageType = p2, .bandCalculation = p3, .atrPeriod = p4};
        // The test comes before KeltnerBands because that method empties the overlay's bands
        // whenever it is given other options. On a mismatch both pointers stay null.
        if (keltner == OverlayKeltnerOptions()) {
            h.sharedKeltner = &KeltnerBands(keltner);
            // The working values go along with the bands, since KeltnerBands clears the two
            // together and continuing one needs the matching other.
            h.sharedKeltnerRange = &c.keltnerWork;
        }
    }
    // Continues from the last stored bar; a settings change empties the series first.
    engine.ComputeHerdTide(bars, h, o, signalFlags, 1);
    c.herdTideComputed = true;
}

void OrvaChart::ScanCandlePatterns() {
    if (!futuresMonth) return;
    const ChartSettings& s = settings;
    // The switches are stored as numbers, and any nonzero value turns a pattern on; sizes and
    // ratios are passed on as stored.
    orva::indicators::CandlePatternSettings p;
    p.hammerHangingMan = s.PAT_HHM_ENABLED != 0;
    p.shootingStar = s.PAT_SHOW_SSH != 0;
    p.star = s.PAT_SHOW_EMS != 0;
    p.dojiStar = s.PAT_SHOW_DS != 0;
    p.darkCloudPiercing = s.PAT_SHOW_DP != 0;
    p.engulfing = s.PAT_SHOW_E != 0;
    p.threeOutside = s.PAT_SHOW_3O != 0;
    p.harami = s.PAT_SHOW_H != 0;
    p.threeInside = s.PAT_SHOW_3I != 0;
    p.threeCrowsSoldiers = s.PAT_SHOW_3BW != 0;
    p.hammerLargestBody = s.PAT_HHM_SMALL_BODY;
    p.hammerShadowRatio = s.PAT_HHM_SHADOW;
    p.shootingLargestBody = s.PAT_CL;
    p.shootingShadowRatio = s.PAT_CWP;
    p.starFirstBody = s.PAT_BL;
    p.starLargestBody = s.PAT_SML;
    p.dojiFirstBody = s.PAT_DML;
    p.piercingBody = s.PAT_PCL;
    p.engulfedBody = s.PAT_EL;
    p.haramiFirstBody = s.PAT_HBL;
    p.threeOutsideBody = s.PAT_3OU3OD_SHORT;
    p.threeInsideBody = s.PAT_3IU3ID_LONG;
    p.threeCrowsBody = s.PAT_3BWR;
    p.reverse = s.PAT_FILTER_REVERSE != 0;
    p.alternation = s.PAT_FILTER_ONEFOR != 0;
    p.average1Type = s.PAT_TYPE_MA;
    p.average1Field = s.PAT_DATA_MA;
    p.average1Period = s.PAT_PERIOD_MA;
    p.average2Type = s.PAT_TYPE_MA2;
    p.average2Field = s.PAT_DATA_MA2;
    p.average2Period = s.PAT_PERIOD_MA2;
    // Continues from the last stored bar; a settings change empties the series first.
    auto& series = caches.candlePatterns;
    // One scan is handed all three series and the scan state it continues from, so the series and
    // the state must be kept or emptied together.
    orva::indicators::ScanCandlePatterns(engine, bars, GetTickSize(), p, series[0], series[1], series[2], signalFlags,
                                         caches.candleScan);
    // The direction of the last pattern is copied out of the scan state, so it must be read after
    // the scan.
    lastPatternBullish = caches.candleScan.lastBullish;
    computedIds[37] = computedIds[128] = computedIds[129] = true;
}

}  // namespace orva::chart
