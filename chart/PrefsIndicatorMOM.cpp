#include "chart/PrefsIndicatorMOM.h"

#include "chart/PrefsRecordOperations.h"

namespace orva::chart {

using namespace prefs;

template <class V>
void PrefsIndicatorMOM::Fields(V& v) {
    v.Int("PERIOD_MOM", setting::PER_MOM, PERIOD_MOM);
    v.Int("PERIOD_MOMMA", setting::PER_CHART_MOMMA, PERIOD_MOMMA);
    v.Pen("PEN_MOM", setting::COLOR_VOI_MOM, PEN_MOM);
    v.Pen("PEN_MOMMA", setting::COLOR_VOI_MOMMA, PEN_MOMMA);
    v.ShowByte("SHOW_MOM", 13, SHOW_MOM);
    // Whether the average is shown is the style of its pen; the element stays
    // for older readers and is always written as 0.
    v.Ignored("SHOW_MOMMA", "0");
    v.WideFlag("LINES_MOM", setting::MOM_LINES, LINES_MOM);
    v.Marker("MARKER_MOM", setting::MARKER_MOM, MARKER_MOM);
    v.Pen("PEN_MOM_AROW", setting::COLOR_VOI_MOM_ARW, PEN_MOM_AROW);
    v.Int("MOM_SHOW_ARROW", setting::SHOW_MOM_BUYSELL, MOM_SHOW_ARROW);
    v.Thresholds({"MOM", {setting::THRESH_SHOW_MOM, setting::THRESH_LOG_MOM, setting::THRESH_MOM, setting::THRESH_PV_MOM},
                  MOM_DISP_THRESH, MOM_PEN_THRESH, MOM_THRESH, &MOM_PV_THRESH, 1});
}

void PrefsIndicatorMOM::Validate() {
    ClampPen(PEN_MOM);
    ClampPen(PEN_MOMMA);
    ClampPen(PEN_MOM_AROW);
    ClampPens(MOM_PEN_THRESH);
}

template class PrefsRecord<PrefsIndicatorMOM>;

}  // namespace orva::chart
