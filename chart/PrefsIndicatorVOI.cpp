/*
 * Feeds the volume panel's members to PrefsRecord's shared operations through one field list, and
 * gives those operations the pen repair to call.
 */
#include "chart/PrefsIndicatorVOI.h"

#include "chart/PrefsRecordOperations.h"

namespace orva::chart {

using namespace prefs;

template <class V>
void PrefsIndicatorVOI::Fields(V& v) {
    v.Flag("SAMES_VOI", setting::VOLOISAME, SAMES_VOI);
    v.Flag("TWO_COLOR_VOI", setting::SHOW_VOLUME2, TWO_COLOR_VOI);
    v.Pen("PEN_OI", setting::COLOR_VOI_INTEREST, PEN_OI);
    v.Pen("PEN_VOL", setting::COLOR_VOI_VOLUME, PEN_VOL);
    v.Pen("PEN_VOL2", setting::COLOR_VOLUME2, PEN_VOL2);
    v.Marker("MARKER_VOI", setting::MARKER_VOL, MARKER_VOI);
    v.Flag("STATUS_VOI", setting::VOLOISTATUS, STATUS_VOI);
    v.ShowByte("SHOW_VOI", 29, SHOW_VOI);
    v.Thresholds({"VOL", {setting::THRESH_SHOW_VOL, setting::THRESH_LOG_VOL, setting::THRESH_VOL, setting::THRESH_PV_VOL},
                  VOL_DISP_THRESH, VOL_PEN_THRESH, VOL_THRESH, &VOL_PV_THRESH, 1});
}

// Not run after a factory load, since kRepairFactoryLoad is false here; the other operations of
// PrefsRecord call it, before saving or writing and after loading, reading or copying.
void PrefsIndicatorVOI::Validate() {
    ClampPen(PEN_OI);
    ClampPen(PEN_VOL);
    ClampPen(PEN_VOL2);
    ClampPens(VOL_PEN_THRESH);
}

template class PrefsRecord<PrefsIndicatorVOI>;

}  // namespace orva::chart
