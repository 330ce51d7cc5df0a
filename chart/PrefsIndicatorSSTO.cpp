/*
 * Names each stored field of the slow stochastic once, so that PrefsRecord's loading, saving,
 * reading and writing walk one list. The order of the calls is the element order in chart text.
 * The template is instantiated at the end, where the definitions are visible.
 */
#include "chart/PrefsIndicatorSSTO.h"

#include "chart/PrefsRecordOperations.h"

namespace orva::chart {

using namespace prefs;

template <class V>
void PrefsIndicatorSSTO::Fields(V& v) {
    v.Pen("PEN_SSTO1", setting::COLOR_VOI_SLOW1, PEN_SSTO1);
    v.Pen("PEN_SSTO2", setting::COLOR_VOI_SLOW2, PEN_SSTO2);
    v.Int("PERIOD_SSTO", setting::PER_SSTOCH, PERIOD_SSTO);
    v.Int("SMOOTH_SSTO1", setting::PER_SSTOCH_SMOOTH1, SMOOTH_SSTO1);
    v.Int("SMOOTH_SSTO2", setting::PER_SSTOCH_SMOOTH2, SMOOTH_SSTO2);
    v.ShowByte("SHOW_SSTO", 25, SHOW_SSTO);
    v.Marker("MARKER_SSTO", setting::MARKER_SSTO, MARKER_SSTO);
    v.Int("FORMULA_SSTO", setting::SSTO_FORMULA, FORMULA_SSTO);
    v.Pen("PEN_SSTO_AROW", setting::COLOR_VOI_SSTO_ARW, PEN_SSTO_AROW);
    v.Int("SHOW_SSTO_AROW", setting::SHOW_SSTO_BUYSELL, SHOW_SSTO_AROW);
    v.Thresholds({"SSTO", {setting::THRESH_SHOW_SSTO, setting::THRESH_LOG_SSTO, setting::THRESH_SSTO},
                  SSTO_DISP_THRESH, SSTO_PEN_THRESH, SSTO_THRESH, nullptr, kFirstVersion});
}

// Runs after factory and user loads and after CopyFrom, the three operations that repair this
// record.
void PrefsIndicatorSSTO::Validate() {
    ClampPen(PEN_SSTO1);
    ClampPen(PEN_SSTO2);
    ClampPen(PEN_SSTO_AROW);
    ClampPens(SSTO_PEN_THRESH);
}

template class PrefsRecord<PrefsIndicatorSSTO>;

}  // namespace orva::chart
