/*
 * Binds the pivot overlay's members to their text elements and profile settings in Fields, whose
 * order is also the order of the elements in written text. Options on some calls limit from which
 * book version an element is read, or how a period flag behaves when it is missing or when shown
 * flags are to be kept. Calculation checks the stored type when it is used.
 */
#include "chart/PrefsIndicatorPivot.h"

#include "chart/PrefsRecordOperations.h"

namespace orva::chart {

using namespace prefs;

namespace {
// For the daily, weekly and monthly flags: a profile load or save called with true passes over
// them, and an element missing from the text sets the factory default instead of keeping the
// current value.
constexpr Opt kPeriodShown{true, 0, true};
// The middle number is the first book version whose text the element is read from; older books
// leave the member as it was.
constexpr Opt kFromVersion1{false, 1, false};
constexpr Opt kFromVersion7{false, 7, false};
}  // namespace

template <class V>
void PrefsIndicatorPivot::Fields(V& v) {
    v.Int("PIVOT_TYPE", setting::PIVOT_TYPE, PIVOT_TYPE);
    v.Pen("PEN_PIVOT1", setting::COLOR_PIVOT_SR, PEN_PIVOT1);
    v.Pen("PEN_PIVOT2", setting::COLOR_PIVOT_FR, PEN_PIVOT2);
    v.Pen("PEN_PIVOT3", setting::COLOR_PIVOT_PT, PEN_PIVOT3);
    v.Pen("PEN_PIVOT4", setting::COLOR_PIVOT_FS, PEN_PIVOT4);
    v.Pen("PEN_PIVOT5", setting::COLOR_PIVOT_SS, PEN_PIVOT5);
    v.Flag("DISPLAY_PIVOT1", setting::SHOW_PIVOT_SR, DISPLAY_PIVOT1);
    v.Flag("DISPLAY_PIVOT2", setting::SHOW_PIVOT_FR, DISPLAY_PIVOT2);
    v.Flag("DISPLAY_PIVOT3", setting::SHOW_PIVOT_PT, DISPLAY_PIVOT3);
    v.Flag("DISPLAY_PIVOT4", setting::SHOW_PIVOT_FS, DISPLAY_PIVOT4);
    v.Flag("DISPLAY_PIVOT5", setting::SHOW_PIVOT_SS, DISPLAY_PIVOT5);
    v.Flag("SHOW_DAILY", setting::SHOW_PIVOTS_DAY, SHOW_DAILY, kPeriodShown);
    v.Flag("SHOW_WEKLY", setting::SHOW_PIVOTS_WEEK, SHOW_WEKLY, kPeriodShown);
    v.Flag("SHOW_MTHLY", setting::SHOW_PIVOTS_MNTH, SHOW_MTHLY, kPeriodShown);
    // Twelve consecutive settings, 107 to 118.
    v.Flag("SHOW_HIST_DAILY", setting::SHOW_HIST_DAY, SHOW_HIST_DAILY);
    v.Flag("SHOW_HIST_WEKLY", setting::SHOW_HIST_WEEK, SHOW_HIST_WEKLY);
    v.Flag("SHOW_HIST_MTHLY", setting::SHOW_HIST_MNTH, SHOW_HIST_MTHLY);
    v.Flag("SHOW_PRDIC_DAILY", setting::SHOW_PRIDIC_DAY, SHOW_PRDIC_DAILY);
    v.Flag("SHOW_PRDIC_WEKLY", setting::SHOW_PRIDIC_WEEK, SHOW_PRDIC_WEKLY);
    v.Flag("SHOW_PRDIC_MTHLY", setting::SHOW_PRIDIC_MNTH, SHOW_PRDIC_MTHLY);
    v.Flag("SHOW_TXT_DAILY", setting::SHOW_TXT_DAY, SHOW_TXT_DAILY);
    v.Flag("SHOW_TXT_WEKLY", setting::SHOW_TXT_WEEK, SHOW_TXT_WEKLY);
    v.Flag("SHOW_TXT_MTHLY", setting::SHOW_TXT_MNTH, SHOW_TXT_MTHLY);
    v.Flag("SHOW_PRDCT_DAILY", setting::SHOW_PRDCTN_DAY, SHOW_PRDCT_DAILY);
    v.Flag("SHOW_PRDCT_WEKLY", setting::SHOW_PRDCTN_WEEK, SHOW_PRDCT_WEKLY);
    v.Flag("SHOW_PRDCT_MTHLY", setting::SHOW_PRDCTN_MNTH, SHOW_PRDCT_MTHLY);
    v.Int("PVT_MA_PERIOD", setting::PVT_MAPERIOD, PVT_MA_PERIOD, kFromVersion1);
    v.Flag("PVT_SHOW_MA", setting::SHOW_PVT_MA, PVT_SHOW_MA, kFromVersion1);
    v.Font("PVT_FONT", setting::FONT_PVT, PVT_FONT, kFromVersion7);
    v.Colour("PVT_FONT_COLOR", setting::FONT_PVT_COLOR, PVT_FONT_COLOR, kFromVersion7);
    v.Colour("PVT_FONT_COLOR2", setting::FONT_PVT_COLOR2, PVT_FONT_COLOR2, kFromVersion7);
}

// CopyFrom also applies this repair: a pen of width 0 arrives in the target with width 1.
void PrefsIndicatorPivot::Validate() {
    ClampPen(PEN_PIVOT1);
    ClampPen(PEN_PIVOT2);
    ClampPen(PEN_PIVOT3);
    ClampPen(PEN_PIVOT4);
    ClampPen(PEN_PIVOT5);
}

// Values outside 0 to 2 count as 0, so a stored 3 or -5 gives the traditional calculation while
// PIVOT_TYPE itself keeps the number.
int PrefsIndicatorPivot::Calculation() const { return InRange(PIVOT_TYPE, 0, 2, 0); }

template class PrefsRecord<PrefsIndicatorPivot>;

}  // namespace orva::chart
