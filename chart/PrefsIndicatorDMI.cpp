/*
 * Lists the DMI record's persisted fields for the walkers and converts what older books and
 * profiles hold. For text of version 0, ReadTags passes a temporary OldThreshold through the same
 * field walk to collect the single trend-strength line, then moves it to threshold index 0. Arrow
 * mode 2 becomes 1 after a text read and after a user load, and Validate repairs the pen widths.
 */
#include "chart/PrefsIndicatorDMI.h"

#include "chart/PrefsRecordOperations.h"
#include "settings/ProgSettings.h"

namespace orva::chart {

using namespace prefs;

namespace {
constexpr int kThreshShow = 426, kThreshPen = 427, kThreshLevel = 428;
constexpr int kArrowNotDisplayed = 1;
}  // namespace

/// Books of version 0 hold one trend-strength line instead of the threshold
/// set; it becomes threshold index 0.
struct PrefsIndicatorDMI::OldThreshold {
    LogPen pen;
    std::int32_t level = 0;
};

template <class V>
void PrefsIndicatorDMI::Fields(V& v, OldThreshold* old) {
    v.Pen("PEN_DMIDX", setting::COLOR_VOI_DMI_DX, PEN_DMIDX);
    v.Pen("PEN_DMIPOS", setting::COLOR_VOI_DMI_POS, PEN_DMIPOS);
    v.Pen("PEN_DMINEG", setting::COLOR_VOI_DMI_NEG, PEN_DMINEG);
    v.Int("PERIOD_DMI", setting::PER_DMI, PERIOD_DMI);
    v.Flag("DMI_REL", setting::DMI_RELATIVE, DMI_REL);
    v.ShowByte("SHOW_DMI", 6, SHOW_DMI);
    v.ShowByte("SHOW_AS_DX", 89, SHOW_AS_DX);
    v.Marker("MARKER_DMI", setting::MARKER_DMI, MARKER_DMI);
    v.Pen("PEN_DMI_AROW", setting::COLOR_VOI_DMI_ARW, PEN_DMI_AROW);
    // Visited at its place in the old text, since the cursor only moves forward and would miss an
    // element it has already passed.
    if (old) v.Pen("PEN_DMI_UPP", kNoSetting, old->pen);
    v.Int("SHOW_DMI_AROW", setting::SHOW_DMI_BUYSELL, SHOW_DMI_AROW);
    if (old) v.Int("DMI_UPP", kNoSetting, old->level);
    v.Flag("SHOW_DMI_EX", setting::SHOW_DMI_EXRM, SHOW_DMI_EX);
    v.Flag("SHOW_DMI_TURN", setting::SHOW_DMI_TRN, SHOW_DMI_TURN);
    v.Flag("SHOW_DMI_UPP", setting::SHOW_DMI_UPTHR, SHOW_DMI_UPP);
    v.Int("PERIOD_ADX", setting::PER_ADX, PERIOD_ADX);
    v.Thresholds({"DMI", {kThreshShow, kThreshPen, kThreshLevel}, DMI_DISP_THRESH, DMI_PEN_THRESH, DMI_THRESH,
                  nullptr, 1});
}

void PrefsIndicatorDMI::ReadTags(const std::string& text, int& cursor, std::int32_t version) {
    PrefsTagReader r(text, cursor, version);
    if (version < 1) {
        // The old line starts as the profile's first threshold pen and level 0.
        std::array<std::uint8_t, 4 * orva::platform::kStoredPenSize> pens{};
        // The four pens are stored as one value, so the buffer has room for all of them although
        // only the first is used.
        orva::settings::GetProgVal(kThreshPen, pens.data(), static_cast<int>(pens.size()));
        OldThreshold old{orva::platform::LoadPen(pens.data()), 0};
        Fields(r, &old);
        // The numbered set is not read below version 1, so the walk has left it alone; indexes 1
        // to 3 keep their earlier values.
        DMI_PEN_THRESH[0] = old.pen;
        DMI_THRESH[0] = static_cast<double>(old.level);
    } else {
        Fields(r);
    }
    if (SHOW_DMI_AROW == 2) SHOW_DMI_AROW = kArrowNotDisplayed;
    // Runs after the old pen has been moved, so that its width is repaired too.
    Validate();
}

void PrefsIndicatorDMI::Validate() {
    ClampPen(PEN_DMIDX);
    ClampPen(PEN_DMIPOS);
    ClampPen(PEN_DMINEG);
    ClampPen(PEN_DMI_AROW);
    ClampPens(DMI_PEN_THRESH);
}

void PrefsIndicatorDMI::AfterUserLoad() {
    if (SHOW_DMI_AROW == 2) SHOW_DMI_AROW = kArrowNotDisplayed;
}

template class PrefsRecord<PrefsIndicatorDMI>;

}  // namespace orva::chart
