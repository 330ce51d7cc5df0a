// Indicator values: each id found through the id table and the chart's study
// table, its study computed on first read, and the invalidation of studies.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "chart/ChartStudyTable.h"
#include "chart/OrvaChart.h"
#include "indicators/IndicatorIds.h"

namespace orva::chart {

namespace {

using orva::indicators::GroupSeries;
using orva::indicators::Series;

// A family accessor's read: 0 beyond the series.
template <std::size_t N>
float FamilyAt(const GroupSeries<N>& series, int bar, std::size_t element) {
    if (bar < 0 || static_cast<std::size_t>(bar) >= series.size()) return 0.0f;
    return static_cast<float>(series[static_cast<std::size_t>(bar)][element]);
}

// Overload for series with one value per bar, where there is no element to choose.
float FamilyAt(const Series& series, int bar) {
    if (bar < 0 || static_cast<std::size_t>(bar) >= series.size()) return 0.0f;
    return static_cast<float>(series[static_cast<std::size_t>(bar)]);
}

/// The study row and element of an id (null for an id without a line).
struct IdStudy {
    // Null marks an id that no row of the study table draws; GetIndicatorValue answers -1 for it.
    const ChartStudy* study = nullptr;
    int element = 0;
};

/// The id table joined to the study table once: each id's row and element,
/// and each row's ids (its lines, and the id that stands for it).
struct StudyIndex {
    // The extra slot makes kLastIndicatorId itself a valid index.
    std::array<IdStudy, orva::indicators::kLastIndicatorId + 1> byId{};
    std::vector<std::vector<int>> idsOfRow;
};

const StudyIndex& Index() {
    // Built on the first call and never changed. The index stores pointers to rows, so the study
    // table has to stay in place for as long as the program uses it.
    static const StudyIndex index = [] {
        StudyIndex x;
        const auto rows = ChartStudyTable::Rows();
        x.idsOfRow.resize(rows.size());
        for (const auto& line : orva::indicators::IndicatorLines()) {
            const ChartStudy* row = ChartStudyTable::Find(line.study);
            // Lines whose study has no row, or whose id is out of range, are passed over and leave
            // the id's entry null.
            if (!row || line.id < 0 || line.id > orva::indicators::kLastIndicatorId) continue;
            x.byId[static_cast<std::size_t>(line.id)] = {row, line.element};
            // The subtraction gives the row's position because Find returns a pointer into the
            // same array as Rows().
            x.idsOfRow[static_cast<std::size_t>(row - rows.data())].push_back(line.id);
        }
        // The id that stands for the whole study is added after the lines. If it is a line too it
        // appears twice, which does no harm where the list is searched or its flags are reset.
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (rows[r].computedId >= 0) x.idsOfRow[r].push_back(rows[r].computedId);
        return x;
    }();
    return index;
}

IdStudy FindIdStudy(int id) {
    if (id < 0 || id > orva::indicators::kLastIndicatorId) return {};
    return Index().byId[static_cast<std::size_t>(id)];
}

// The position is worked out from the address, so the argument must be a reference to a row of the
// table itself; a copy would give a meaningless index.
const std::vector<int>& IdsOf(const ChartStudy& study) {
    return Index().idsOfRow[static_cast<std::size_t>(&study - ChartStudyTable::Rows().data())];
}

}  // namespace

bool OrvaChart::IsIndicatorComputed(int id) const {
    // Ids outside the table count as computed, so a caller that computes what is missing finds
    // nothing to do for them.
    if (id < 0 || id > orva::indicators::kLastIndicatorId) return true;
    return computedIds[static_cast<std::size_t>(id)];
}

// Computes the study if its flag is unset, then reads one element. The checks before that decide
// the answer for unusable input: -1 for an id without a value, 0 for a negative bar, for a bar
// past the end where the study does not allow it, and for a chart without a month.
float OrvaChart::GetIndicatorValue(int id, int bar) {
    if (id < 0 || id > orva::indicators::kLastIndicatorId) return -1.0f;
    if (bar < 0) return 0.0f;
    const IdStudy found = FindIdStudy(id);
    const ChartStudy* study = found.study;
    // The seasonal series reach past the last bar; the volume-by-price ids read by row key.
    const bool pastLastBar = study && (study->pastLastBar || study->keyedByRow);
    if (!pastLastBar && bar >= GetBarCount()) return 0.0f;
    if (!futuresMonth) return 0.0f;
    if (!study) {
        // A study number that stands for a whole study (the MACD's 11) computes
        // the study and has no value of its own.
        for (const ChartStudy& row : ChartStudyTable::Rows())
            if (row.computedId == id && !computedIds[static_cast<std::size_t>(id)]) ComputeStudy(row);
        return -1.0f;
    }
    if (!study->read) return -1.0f;
    const bool zeroElement = found.element == study->zeroElement;
    // Such a study is neither computed nor read on other chart types. Its zero element answers 0
    // there and its other elements -1.
    if (study->contractDailyOnly && TYPE != chart_type::kContractDaily) return zeroElement ? 0.0f : -1.0f;

    // Lines of a study with an id of its own share that id's flag, as the MACD's lines share 11.
    // Other studies are checked through the flag of the line being read, which works because
    // ComputeStudy sets the flags of all their lines together.
    const int flagId = study->computedId >= 0 ? study->computedId : id;
    if (!computedIds[static_cast<std::size_t>(flagId)]) ComputeStudy(*study);
    return study->read(*this, bar, found.element);
}

// The flags are set after the computation whatever its outcome, so a study that ended empty is not
// tried again on the next read. A row without a compute function sets none.
void OrvaChart::ComputeStudy(const ChartStudy& study) {
    if (!study.compute) return;
    study.compute(*this);
    if (study.computedId >= 0) {
        computedIds[static_cast<std::size_t>(study.computedId)] = true;
        return;
    }
    for (int id : IdsOf(study)) computedIds[static_cast<std::size_t>(id)] = true;
}

void OrvaChart::ComputeRSI() {
    // Leaving here without a month keeps the flag unset, so the study is computed once there are
    // bars.
    if (!futuresMonth) return;
    const ChartSettings& s = settings;
    engine.ComputeRSI(
        bars, caches.rsi,
        {.period = s.PERIOD_RSI, .smoothing = s.SMOOTH_RSI, .upper = s.RSI_THRESH[0], .lower = s.RSI_THRESH[1]},
        &signalFlags);
    // The flag is set here as well as in ComputeStudy, so a direct call also counts as the
    // computation.
    computedIds[22] = true;
}

void OrvaChart::ComputeWilliamsR() {
    if (!futuresMonth) return;
    const ChartSettings& s = settings;
    // Besides filling the series, the engine is handed the chart's signal flags, which hold one
    // entry per bar and are shared with the other studies.
    engine.ComputeWilliamsR(bars, caches.williamsR,
                            {.period = s.PERIOD_WPR, .upper = s.WPR_THRESH[0], .lower = s.WPR_THRESH[1]}, signalFlags);
    computedIds[17] = true;
}

// ---- Volume by price -----------------------------------------------------------

void OrvaChart::ComputeVolumeByPrice() {
    // Works in two stages: the price range of the window is found when there is none yet, then the
    // rows are filled and the largest volume is taken from them.
    PrefsOverlayVBP& v = prefsVBP;
    const int count = GetBarCount();
    const int rows = v.RowCount();
    const int back = v.BarsBack();
    // The rows are kept for the routine to continue from (appended bars).
    if (v.rowHeight == 0.0) {
        // Start and end count bars from 1, so the loop below subtracts 1 for the index. With
        // CURRENT_DATE 99 and 20 bars back, end is 100 and start 81, which reads indexes 80 to 99.
        const int end = std::min(count, CURRENT_DATE + 1);
        const int start = std::max(end - back + 1, 1);
        // A window of one bar has start equal to end and gives an empty profile, as does a row
        // count below 1.
        if (end <= 0 || start >= end || rows < 1) {
            volumeByPriceRows.clear();
            v.ClearCache();
            return;
        }
        // The window's closes as the bars' price columns hold them, one per
        // record (Count() brings them up to date): each record's close
        // widened to double, which keeps every comparison and so the
        // extremes the records' closes give.
        bars.Count();
        const double* close = bars.Columns()->Close();
        double high = close[start - 1];
        double low = high;
        for (int i = start - 1; i <= end - 1; ++i) {
            high = std::max(high, close[i]);
            low = std::min(low, close[i]);
        }
        // A flat window gives row height 0 (all volume in the last row); no
        // usable range gives an empty profile.
        if (!v.SetRange(high, low)) {
            volumeByPriceRows.clear();
            return;
        }
    }
    ComputeVolumeByPriceRows(back, rows);
    // The three ids are flagged together and before the test for empty rows, so an empty profile
    // also counts as computed.
    computedIds[38] = computedIds[130] = computedIds[131] = true;
    if (volumeByPriceRows.empty()) {
        v.rangeHigh = v.rangeLow = 0;
        v.maxRowVolume = 0;
        return;
    }
    // A row's volume is its up and down parts together: rows of 300 and 200, and of 100 and 450,
    // give 550.
    std::int64_t largest = 0;
    for (const auto& [key, row] : volumeByPriceRows) largest = std::max(largest, row.up + row.down);
    v.maxRowVolume = largest;
}

// ---- Family accessors -------------------------------------------------------------

bool OrvaChart::MovingAverageLine(int line, int& period, int& type, int& data) const {
    const ChartSettings& s = settings;
    if (line >= 7 && line <= 10) return ChannelLine(line, period, type, data);
    if (line < 0 || line > 5) return false;
    // The three arrays are indexed by the same line number, so their entries have to stay in the
    // same order.
    const int periods[] = {s.MAVG_PER1, s.MAVG_PER2, s.MAVG_PER3, s.MAVG_PER4, s.MAVG_PER5, s.MAVG_PER6};
    const int types[] = {s.MAVG_TYPE1, s.MAVG_TYPE2, s.MAVG_TYPE3, s.MAVG_TYPE4, s.MAVG_TYPE5, s.MAVG_TYPE6};
    const int datas[] = {s.MAVG_DATA1, s.MAVG_DATA2, s.MAVG_DATA3, s.MAVG_DATA4, s.MAVG_DATA5, s.MAVG_DATA6};
    period = periods[line];
    type = types[line];
    data = datas[line];
    return true;
}

namespace {

/// Line `line`'s series, emptied first when it holds values of other settings.
Series& LineSeries(ChartCaches& caches, int line, const ChartCaches::AverageSettings& settings) {
    const auto k = static_cast<std::size_t>(line);
    // The engine continues from stored values, so values of another period, type or price must go
    // first; otherwise a line changed from period 10 to 20 would keep its old beginning.
    if (caches.movingAverageSettings[k] != settings) {
        caches.movingAverages[k].clear();
        caches.movingAverageSettings[k] = settings;
    }
    return caches.movingAverages[k];
}

}  // namespace

// Finds a chart line with exactly these settings and hands out its series, so that one average is
// not computed twice; without a match the caller's own series is used. The series returned may
// still be empty or too short, and filling it is left to the engine.
Series& OrvaChart::AverageFor(int period, int type, int data, Series& own) {
    const ChartCaches::AverageSettings wanted{period, type, data};
    for (int line = 0; line <= 10; ++line) {
        int p = 0, t = 0, d = 0;
        if (MovingAverageLine(line, p, t, d) && ChartCaches::AverageSettings{p, t, d} == wanted)
            return LineSeries(caches, line, wanted);
    }
    return own;
}

void OrvaChart::ComputeMovingAverage(int line) {
    const ChartSettings& s = settings;
    int period = 0, type = 0, data = 0;
    if (!MovingAverageLine(line, period, type, data)) return;
    Series& series = LineSeries(caches, line, {period, type, data});
    // The engine continues from its last stored value: the values before it stay.
    const std::size_t kept = orva::indicators::StartIndex(series.size(), bars.Count());
    engine.ComputeMovingAverage(bars, series, period, type, data);
    caches.movingAverageComputed[static_cast<std::size_t>(line)] = true;
    if (line != 0 && line != 1) return;
    std::size_t& marked = caches.movingAverageCrossBars;
    // The mark is the first bar whose crossing still has to be looked at. It is moved back to the
    // first value computed again, since a changed average can change the crossing.
    marked = std::min(marked, kept);
    // While one of the two lines is missing, the lowered mark stays, and the computation of the
    // other line picks up from there.
    if (!caches.movingAverageComputed[0] || !caches.movingAverageComputed[1]) return;

    using namespace orva::indicators;
    const Series& a = caches.movingAverages[0];
    const Series& b = caches.movingAverages[1];
    const std::size_t n = std::min({signalFlags.size(), a.size(), b.size()});
    // A crossing compares a bar with the one before it, so bar 0 is left out.
    for (std::size_t r = std::max<std::size_t>(marked, 1); r < n; ++r) {
        const SignalFlagsRef f = signalFlags[r];
        // The old signal is removed first, because a bar computed again may no longer have a
        // crossing. This also clears the signals when one of the lines is hidden.
        f.ClearBits(signal_bit::kMovingAverageCross, kOverlaySignalLine, kOverlaySignalKind);
        if (!s.MAVG_SHOW1 || !s.MAVG_SHOW2) continue;
        if (b[r - 1] >= a[r - 1] && b[r] < a[r])
            f.SetBuy(signal_bit::kMovingAverageCross, kOverlaySignalLine, kOverlaySignalKind);
        else if (b[r - 1] <= a[r - 1] && b[r] > a[r])
            f.SetSell(signal_bit::kMovingAverageCross, kOverlaySignalLine, kOverlaySignalKind);
    }
    // The next call starts here unless the engine changes earlier values.
    marked = n;
}

float OrvaChart::GetMovingAverageValue(int line, int bar) {
    // While caches are being cleared the answer is 0, so a read at that moment does not start a
    // computation.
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
    // Any value other than 0 selects the second element.
    return FamilyAt(caches.donchian, bar, which == 0 ? 0 : 1);
}

float OrvaChart::GetCrestLinesValue(int which, int bar) {
    if (busy || BarOutside(bar)) return 0.0f;
    if (!caches.crestLinesComputed) {
        // Its averages (simple, of the close over the first period, of the
        // high and the low over the second, periods held to 1 and above) are
        // those of chart average lines of the same settings where there are.
        using namespace orva::indicators;
        // A period of 0 becomes 1 before the search, so a line can match only on the period in its
        // held form.
        const int p1 = std::clamp(settings.CRS_PERIOD, 1, kMaxPeriod);
        const int p2 = std::clamp(settings.CRS_PERIOD2, 1, kMaxPeriod);
        // The three work series belong to the chart's caches and are used only for averages that
        // no chart line provides. They are separate because close, high and low averages are
        // needed side by side.
        auto& work = caches.crestLinesWork;
        engine.ComputeCrestLines(bars, caches.crestLines, {.period1 = settings.CRS_PERIOD, .period2 = settings.CRS_PERIOD2},
                                 signalFlags, AverageFor(p1, ma_type::kSimple, price_field::kClose, work[0]),
                                 AverageFor(p2, ma_type::kSimple, price_field::kHigh, work[1]),
                                 AverageFor(p2, ma_type::kSimple, price_field::kLow, work[2]));
        caches.crestLinesComputed = true;
    }
    return FamilyAt(caches.crestLines, bar, which == 0 ? 0 : 1);
}

std::pair<std::int32_t, std::int32_t> OrvaChart::GetZigZagPoint(int k) {
    std::pair<std::int32_t, std::int32_t> result{-1, 0};
    // Indexes count from 0 and -111 asks for the latest swing. Other negative numbers, an index
    // past the end and an empty list all give bar -1.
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
    // -1 stands for a bar outside the chart or one the study has not reached.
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
    const auto& h = caches.herdTide;
    // 1 and 2 choose the bands, and any other number the stop line.
    return FamilyAt(series == 1 ? h.band1 : series == 2 ? h.band2 : h.stop, bar);
}

int OrvaChart::GetHerdTideState(int bar) {
    // 2 is the answer wherever no state is stored, both before the first bar and past the last
    // one.
    if (bar < 0) return 2;
    if (!caches.herdTideComputed) ComputeHerdTide();
    const auto& states = caches.herdTide.states;
    if (static_cast<std::size_t>(bar) >= states.size()) return 2;
    return states[static_cast<std::size_t>(bar)];
}

// ---- Invalidation -------------------------------------------------------------------

void OrvaChart::InvalidateIndicator(int id) {
    if (id < 0 || id > orva::indicators::kAllIndicatorIds || id == 132) return;
    // The value getters that check this flag answer 0 until the clearing is over, so they do not
    // fill caches that are half emptied.
    busy = true;
    ClearCaches(id);
    busy = false;
}

void OrvaChart::BarsAppended() {
    // The signal flags are extended before a study runs again, so the new bars have entries to
    // write to.
    orva::indicators::GrowTo(signalFlags, static_cast<std::size_t>(GetBarCount()));
    // Unlike an invalidation, this keeps the stored series and resets only the flags. The next
    // read calls the study again, which can then continue from its last stored bar.
    for (const ChartStudy& study : ChartStudyTable::Rows()) {
        if (study.markStale) study.markStale(*this);
        for (int id : IdsOf(study)) computedIds[static_cast<std::size_t>(id)] = false;
    }
}

void OrvaChart::ClearCaches(int id) {
    const bool all = id == orva::indicators::kAllIndicatorIds;
    bool handled = all;
    for (const ChartStudy& study : ChartStudyTable::Rows()) {
        const std::vector<int>& ids = IdsOf(study);
        // A row is affected when the id is one of its own or is listed among those it also depends
        // on, so one id can clear several studies.
        const bool hit = all || std::find(ids.begin(), ids.end(), id) != ids.end() ||
                         std::find(study.alsoInvalidatedBy.begin(), study.alsoInvalidatedBy.end(), id) !=
                             study.alsoInvalidatedBy.end();
        if (!hit) continue;
        if (study.clear) study.clear(*this);
        // The whole row is reset and not just the id asked for, since its lines were computed
        // together.
        for (int i : ids) computedIds[static_cast<std::size_t>(i)] = false;
        handled = true;
    }
    if (all) {
        // Every record is converted again: the records may have changed anywhere.
        bars.Forget();
        // The loop above reached only ids that belong to a row; this resets the remaining ones as
        // well.
        computedIds.fill(false);
        return;
    }
    // An id that no row claims still has its flag reset. The range check is needed because ids up
    // to kAllIndicatorIds get this far and the flags end at kLastIndicatorId.
    if (!handled && id <= orva::indicators::kLastIndicatorId) computedIds[static_cast<std::size_t>(id)] = false;
}

}  // namespace orva::chart
