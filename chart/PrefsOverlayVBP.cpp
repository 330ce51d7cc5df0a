/*
 * Keeps the volume-by-price settings and turns them into figures the chart can compute with.
 * Stored counts stay as read; RowCount, BarsBack and BarLengthPercent limit them at each use.
 * SetRange divides the price range by RowCount, so a row height in the cache is out of date once
 * the number of rows changes.
 */
#include "chart/PrefsOverlayVBP.h"

#include <algorithm>
#include <cmath>

#include "chart/PrefsRecordOperations.h"

namespace orva::chart {

using namespace prefs;

template <class V>
void PrefsOverlayVBP::Fields(V& v) {
    v.Flag("SHOW_VOLBP", setting::VOLBP_SHOW, SHOW_VOLBP, kShown);
    v.Pen("PEN_VOLBP_UP", setting::COLOR_VOLBP_UP, PEN_VOLBP_UP);
    v.Pen("PEN_VOLBP_DOWN", setting::COLOR_VOLBP_DOWN, PEN_VOLBP_DOWN);
    v.Int("VAL_VOLBP_BAR_LENGTH", setting::VOLBP_BAR_LENGTH, VAL_VOLBP_BAR_LENGTH);
    v.Int("VAL_VOLBP_NUM_PRICE_BARS_BACK", setting::VOLBP_BARS_BACK, VAL_VOLBP_NUM_PRICE_BARS_BACK);
    v.Int("VAL_VOLBP_NUM_BARS", setting::VOLBP_NUM_BARS, VAL_VOLBP_NUM_BARS);
}

PrefsOverlayVBP::PrefsOverlayVBP() {
    LoadFactoryDefaults(false);
    LoadUserDefaults(false);
}

void PrefsOverlayVBP::Validate() {
    ClampPen(PEN_VOLBP_UP);
    ClampPen(PEN_VOLBP_DOWN);
}

int PrefsOverlayVBP::RowCount() const {
    return VAL_VOLBP_NUM_BARS < 1 ? 0 : std::min<int>(VAL_VOLBP_NUM_BARS, kMaxCount);
}

int PrefsOverlayVBP::BarsBack() const {
    return VAL_VOLBP_NUM_PRICE_BARS_BACK < 1 ? 0 : std::min<int>(VAL_VOLBP_NUM_PRICE_BARS_BACK, kMaxCount);
}

int PrefsOverlayVBP::BarLengthPercent() const { return std::clamp<int>(VAL_VOLBP_BAR_LENGTH, 0, 100); }

// From 110 to 100 with 20 rows the row height is 0.5. Success leaves maxRowVolume as it was.
bool PrefsOverlayVBP::SetRange(double high, double low) {
    const int rows = RowCount();
    if (rows < 1 || !std::isfinite(high) || !std::isfinite(low) || !(high >= low)) {
        ClearCache();
        return false;
    }
    // A flat window (every close the same) has row height 0: the profile puts
    // all its volume in the last row.
    const double height = (high - low) / rows;
    // Catches a range so small that dividing it by the rows rounds to 0, which would otherwise
    // look like a flat window.
    if (!(height > 0.0) && high != low) {
        ClearCache();
        return false;
    }
    rowHeight = height;
    rangeHigh = high;
    rangeLow = low;
    return true;
}

void PrefsOverlayVBP::ClearCache() {
    rowHeight = 0.0;
    maxRowVolume = 0;
    rangeHigh = 0.0;
    rangeLow = 0.0;
}

// Plain assignment would bring the cache along. A field added to Fields must be added here too, or
// CopyFrom leaves it out.
void PrefsOverlayVBP::CopyPersisted(const PrefsOverlayVBP& other) {
    SHOW_VOLBP = other.SHOW_VOLBP;
    PEN_VOLBP_UP = other.PEN_VOLBP_UP;
    PEN_VOLBP_DOWN = other.PEN_VOLBP_DOWN;
    VAL_VOLBP_BAR_LENGTH = other.VAL_VOLBP_BAR_LENGTH;
    VAL_VOLBP_NUM_PRICE_BARS_BACK = other.VAL_VOLBP_NUM_PRICE_BARS_BACK;
    VAL_VOLBP_NUM_BARS = other.VAL_VOLBP_NUM_BARS;
}

template class PrefsRecord<PrefsOverlayVBP>;

}  // namespace orva::chart
