/*
 * Names each stored setting of the fast stochastic record in Fields, where a call ties an element
 * name and a profile setting to a member and the visitor V decides what happens to it. Validate
 * repairs the pens.
 */
#include "chart/PrefsIndicatorFSTO.h"

#include "chart/PrefsRecordOperations.h"

namespace orva::chart {

using namespace prefs;

template <class V>
void PrefsIndicatorFSTO::Fields(V& v) {
    v.Pen("PEN_FSTO1", setting::COLOR_VOI_FAST1, PEN_FSTO1);
    v.Pen("PEN_FSTO2", setting::COLOR_VOI_FAST2, PEN_FSTO2);
    v.Int("PERIOD_FSTO", setting::PER_FSTOCH, PERIOD_FSTO);
    v.Int("SMOOTH_FSTO", setting::PER_FSTOCH_SMOOTH, SMOOTH_FSTO);
    v.ShowByte("SHOW_FSTO", 7, SHOW_FSTO);
    v.Marker("MARKER_STO", setting::MARKER_STO, MARKER_STO);
    v.Int("FORMULA_STO", setting::STOCH_FORMULA, FORMULA_STO);
    v.Pen("PEN_STO_AROW", setting::COLOR_VOI_STO_ARW, PEN_STO_AROW);
    v.Int("SHOW_STO_AROW", setting::SHOW_STO_BUYSELL, SHOW_STO_AROW);
    // The nullptr takes the place where the momentum record passes its unit array: these levels
    // have no stored unit.
    v.Thresholds({"FSTO", {setting::THRESH_SHOW_FSTO, setting::THRESH_LOG_FSTO, setting::THRESH_FSTO},
                  FSTO_DISP_THRESH, FSTO_PEN_THRESH, FSTO_THRESH, nullptr, kFirstVersion});
}

void PrefsIndicatorFSTO::Validate() {
    ClampPen(PEN_FSTO1);
    ClampPen(PEN_FSTO2);
    ClampPen(PEN_STO_AROW);
    ClampPens(FSTO_PEN_THRESH);
}

template class PrefsRecord<PrefsIndicatorFSTO>;

}  // namespace orva::chart
