/*
 * Ties each persisted Bollinger field to its element tag and setting id in one list, which the
 * load, save, read and write walkers all run through. The functions after it repair pen widths,
 * turn an unknown average into simple and keep the picked lines out of a copy.
 */
#include "chart/PrefsIndicatorBollingerBands.h"

#include "chart/PrefsRecordOperations.h"

namespace orva::chart {

using namespace prefs;

template <class V>
void PrefsIndicatorBollingerBands::Fields(V& v) {
    v.Pen("PEN_BOLL_TOP", setting::COLOR_BOLL_TOP, PEN_BOLL_TOP);
    v.Pen("PEN_BOLL_MID", setting::COLOR_BOLL_MIDDLE, PEN_BOLL_MID);
    v.Pen("PEN_BOLL_BTM", setting::COLOR_BOLL_BOTTOM, PEN_BOLL_BTM);
    v.Int("BOLL_DATA", setting::DATA_CHART_BOLLINGER, BOLL_DATA);
    v.Int("BOLL_TYPE", setting::TYPE_CHART_BOLLINGER, BOLL_TYPE);
    v.Int("BOLL_PRD", setting::PER_BOLLINGER, BOLL_PRD);
    v.Int("BOLL_DSP", setting::DSP_BOLLINGER, BOLL_DSP);
    v.Single("BOLL_PERC", setting::BOLLINGER_DEVIATIONS, BOLL_PERC);
    v.Flag("SHOW_BOLL", setting::SHOW_BOLLINGER, SHOW_BOLL, kShown);
    // Written last although it is the fourth field; older books lack it.
    v.Int("BB_OFFSET", setting::BB_OFFSET, BB_OFFSET, Opt{false, 8, false});
}

void PrefsIndicatorBollingerBands::Validate() {
    ClampPen(PEN_BOLL_TOP);
    ClampPen(PEN_BOLL_MID);
    ClampPen(PEN_BOLL_BTM);
}

// Only the answer is bounded: a BOLL_DATA of 7 gives 3 here, while the field keeps its 7.
int PrefsIndicatorBollingerBands::PriceField() const { return InRange(BOLL_DATA, 0, 3, 3); }
int PrefsIndicatorBollingerBands::AverageType() const { return InRange(BOLL_TYPE, 0, 2, 0); }

void PrefsIndicatorBollingerBands::AfterTagRead() {
    // Every average the bands compute comes back as read; anything else is simple.
    BOLL_TYPE = InRange(BOLL_TYPE, 0, 2, 0);
}

// Assigning the whole record also replaces the selection, so that is set aside first and put back.
// A persisted field added later is copied without a change here.
void PrefsIndicatorBollingerBands::CopyPersisted(const PrefsIndicatorBollingerBands& other) {
    const auto selected = selectedLines;
    *this = other;
    selectedLines = selected;
}

template class PrefsRecord<PrefsIndicatorBollingerBands>;

}  // namespace orva::chart
