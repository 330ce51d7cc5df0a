// The chart's side of its settings records and of the studies whose settings
// they hold.
#include <algorithm>

#include "chart/OrvaChart.h"

namespace orva::chart {

namespace {
/// A stored float truncated toward zero, held within the int range (NaN gives 0).
int WholeNumber(float value) {
    // Only NaN differs from itself, so this catches it before the clamp, which would let NaN
    // through to an undefined cast.
    if (!(value == value)) return 0;
    // The clamp is done in double because float cannot hold 2147483647 exactly, and casting a
    // value outside the int range is undefined. 2.9 gives 2, -2.9 gives -2 and 3e9 gives
    // 2147483647.
    return static_cast<int>(std::clamp(static_cast<double>(value), -2147483648.0, 2147483647.0));
}
}  // namespace

// Positions run from 1 to 9, and LoadAllUserDefaults loops over exactly that range, so a new
// record needs both places changed. Any other position gives null, which callers read as a section
// without a record.
IPreference* OrvaChart::Record(int position) {
    switch (position) {
        case 1: return &prefsBollinger;
        case 2: return &prefsMAC;
        case 3: return &prefsPivot;
        case 4: return &prefsDMI;
        case 5: return &prefsMOM;
        case 6: return &prefsFSTO;
        case 7: return &prefsSSTO;
        case 8: return &prefsVOI;
        case 9: return &prefsVBP;
        default: return nullptr;
    }
}

// Casting const away is sound here because the other overload only takes addresses and writes
// nothing.
const IPreference* OrvaChart::Record(int position) const { return const_cast<OrvaChart*>(this)->Record(position); }

bool* OrvaChart::RecordShowFlag(std::string_view tag) {
    struct Entry {
        std::string_view tag;
        bool* flag;
    };
    // The table holds addresses inside this chart, so it is built on each call and cannot be made
    // static.
    const Entry entries[] = {
        {"SHOW_BOLL", &prefsBollinger.SHOW_BOLL}, {"SHOW_10X8", &prefsMAC.SHOW_10X8},
        {"SHOW_3X3", &prefsMAC.SHOW_3X3},         {"SHOW_DAILY", &prefsPivot.SHOW_DAILY},
        {"SHOW_WEKLY", &prefsPivot.SHOW_WEKLY},   {"SHOW_MTHLY", &prefsPivot.SHOW_MTHLY},
        {"SHOW_DMI", &prefsDMI.SHOW_DMI},         {"SHOW_MOM", &prefsMOM.SHOW_MOM},
        {"SHOW_FSTO", &prefsFSTO.SHOW_FSTO},      {"SHOW_SSTO", &prefsSSTO.SHOW_SSTO},
        {"SHOW_VOI", &prefsVOI.SHOW_VOI},         {"SHOW_VOLBP", &prefsVBP.SHOW_VOLBP},
    };
    for (const Entry& e : entries)
        if (e.tag == tag) return e.flag;
    // An unknown tag gives null, and the load and save loops then skip that row.
    return nullptr;
}

// The three outputs are written only when the result is true; for any other line they keep what
// the caller had in them.
bool OrvaChart::ChannelLine(int line, int& period, int& type, int& data) const {
    // Lines 7 and 8 are the 10 x 8 channel, 9 and 10 the 3 x 3 channel.
    static constexpr int kPeriods[] = {10, 8, 3, 3};
    if (line < 7 || line > 10) return false;
    period = kPeriods[line - 7];
    type = prefsMAC.AverageType(line - 7);
    data = prefsMAC.PriceField(line - 7);
    return true;
}

void OrvaChart::ComputeFastStochastic() {
    // Without a futures month nothing is computed and the ids stay unmarked.
    if (!futuresMonth) return;
    const PrefsIndicatorFSTO& r = prefsFSTO;
    engine.ComputeFastStochastic(bars, caches.fastStochastic,
                                 {.kPeriod = r.PERIOD_FSTO,
                                  .dPeriod = r.SMOOTH_FSTO,
                                  .dFormula = r.FORMULA_STO,
                                  .upper = r.FSTO_THRESH[0],
                                  .lower = r.FSTO_THRESH[1]},
                                 signalFlags);
    // One run serves both ids, so they are marked together.
    computedIds[7] = computedIds[40] = true;
}

orva::indicators::BollingerOptions OrvaChart::OverlayBollingerOptions() const {
    const PrefsIndicatorBollingerBands& r = prefsBollinger;
    return {.period = r.BOLL_PRD, .averageType = r.AverageType(), .price = r.PriceField(),
            .deviationsTimes100 = WholeNumber(r.BOLL_PERC)};
}

orva::indicators::GroupSeries<3>& OrvaChart::BollingerBandsFor(const orva::indicators::BollingerOptions& options,
                                                               orva::indicators::GroupSeries<3>& own) {
    // Settings that differ from the overlay's get the caller's own series, which leaves the
    // overlay's stored bands untouched.
    if (options != OverlayBollingerOptions()) return own;
    // Bands kept from other settings are never continued.
    if (caches.bollingerOptions != options) {
        // The flag must drop together with the bands, or GetBollingerValue would go on reading an
        // emptied series without running the engine.
        caches.bollinger.clear();
        caches.bollingerComputed = false;
        caches.bollingerOptions = options;
    }
    return caches.bollinger;
}

orva::indicators::KeltnerOptions OrvaChart::OverlayKeltnerOptions() const {
    const ChartSettings& s = settings;
    return {.multiplier = static_cast<double>(s.KLT_ATR_MULT), .period = s.KLT_PERIOD, .averageType = s.KLT_TYPE,
            .bandCalculation = s.KLT_WHICH, .atrPeriod = s.KLT_PERIOD_ATR};
}

orva::indicators::GroupSeries<5>& OrvaChart::KeltnerBands(const orva::indicators::KeltnerOptions& options) {
    // Bands kept from other settings are never continued.
    if (caches.keltnerOptions != options) {
        // The bands and their working values belong to the same settings, so both are emptied
        // before the new options are recorded.
        caches.keltner.clear();
        caches.keltnerWork.clear();
        caches.keltnerOptions = options;
    }
    return caches.keltner;
}

float OrvaChart::GetBollingerValue(int band, int bar) {
    if (busy || BarOutside(bar)) return 0.0f;
    // The bands are computed at the first request and then reused until the flag is cleared.
    if (!caches.bollingerComputed) {
        const orva::indicators::BollingerOptions options = OverlayBollingerOptions();
        engine.ComputeBollingerBands(bars, BollingerBandsFor(options, caches.bollinger), options);
        caches.bollingerComputed = true;
    }
    // The bar was checked against the chart above; this also holds it to the rows actually stored.
    // Bands are numbered 0 to 2, and anything outside gives 0.
    if (band < 0 || band > 2 || static_cast<std::size_t>(bar) >= caches.bollinger.size()) return 0.0f;
    return static_cast<float>(caches.bollinger[static_cast<std::size_t>(bar)][static_cast<std::size_t>(band)]);
}

}  // namespace orva::chart
