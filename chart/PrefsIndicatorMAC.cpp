/*
 * Binds the moving-average channel members to their text elements and profile settings in Fields,
 * and turns stored line choices into usable ones. PriceField and AverageType check at the moment
 * of use, so an odd stored number survives a read and write unchanged.
 */
#include "chart/PrefsIndicatorMAC.h"

#include "chart/PrefsRecordOperations.h"

namespace orva::chart {

using namespace prefs;

template <class V>
void PrefsIndicatorMAC::Fields(V& v) {
    v.Pen("PEN_10X8_1", setting::COLOR_TEN, PEN_10X8_1);
    v.Pen("PEN_10X8_2", setting::COLOR_EIGHT, PEN_10X8_2);
    v.Int("DATA_10X8_1", setting::DATA_CHART_10x8, DATA_10X8_1);
    v.Int("DATA_10X8_2", setting::DATA_CHART_10x8_EIGHT, DATA_10X8_2);
    v.Int("TYPE_10X8_1", setting::TYPE_CHART_10x8, TYPE_10X8_1);
    v.Int("TYPE_10X8_2", setting::TYPE_CHART_10x8_EIGHT, TYPE_10X8_2);
    // kShown lets a profile load or save that is called with true pass over this flag.
    v.Flag("SHOW_10X8", setting::SHOW_10x8, SHOW_10X8, kShown);
    v.Pen("PEN_3X3_1", setting::COLOR_CHART_3x3_1, PEN_3X3_1);
    v.Pen("PEN_3X3_2", setting::COLOR_CHART_3x3_2, PEN_3X3_2);
    v.Int("DATA_3X3_1", setting::DATA_CHART_3x3_1, DATA_3X3_1);
    v.Int("DATA_3X3_2", setting::DATA_CHART_3x3_2, DATA_3X3_2);
    v.Int("TYPE_3X3_1", setting::TYPE_CHART_3x3_1, TYPE_3X3_1);
    v.Int("TYPE_3X3_2", setting::TYPE_CHART_3x3_2, TYPE_3X3_2);
    v.Flag("SHOW_3X3", setting::SHOW_3x3_MAC, SHOW_3X3, kShown);
    // Profile only: no element in chart text.
    v.Pen(nullptr, 1257, COLOR_VOI_10X8_ARW);
    v.Int(nullptr, 233, SHOW_10X8_BUYSELL);
}

void PrefsIndicatorMAC::Validate() {
    ClampPen(PEN_10X8_1);
    ClampPen(PEN_10X8_2);
    ClampPen(PEN_3X3_1);
    ClampPen(PEN_3X3_2);
    ClampPen(COLOR_VOI_10X8_ARW);
}

int PrefsIndicatorMAC::PriceField(int line) const {
    const std::int32_t data[] = {DATA_10X8_1, DATA_10X8_2, DATA_3X3_1, DATA_3X3_2};
    return line >= 0 && line < 4 ? InRange(data[line], 0, 3, 3) : 3;
}

int PrefsIndicatorMAC::AverageType(int line) const {
    const std::int32_t type[] = {TYPE_10X8_1, TYPE_10X8_2, TYPE_3X3_1, TYPE_3X3_2};
    return line >= 0 && line < 4 ? InRange(type[line], 0, 2, 0) : 0;
}

void PrefsIndicatorMAC::CopyPersisted(const PrefsIndicatorMAC& other) {
    // The assignment below overwrites the whole object, including the run-time selection, so the
    // target's own selection is set aside and put back.
    const auto selected = selectedLines;
    *this = other;
    selectedLines = selected;
}

template class PrefsRecord<PrefsIndicatorMAC>;

}  // namespace orva::chart
