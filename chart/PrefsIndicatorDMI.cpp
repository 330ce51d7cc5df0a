#include "chart/PrefsIndicatorDMI.h"

#include "chart/PrefsFields.h"
#include "settings/ProgSettings.h"

namespace orvatools {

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
    v.Pen("PEN_DMIDX", 1151, PEN_DMIDX);
    v.Pen("PEN_DMIPOS", 1183, PEN_DMIPOS);
    v.Pen("PEN_DMINEG", 1150, PEN_DMINEG);
    v.Int("PERIOD_DMI", 3285, PERIOD_DMI);
    v.Flag("DMI_REL", 91, DMI_REL);
    v.ShowByte("SHOW_DMI", 6, SHOW_DMI);
    v.ShowByte("SHOW_AS_DX", 89, SHOW_AS_DX);
    v.Marker("MARKER_DMI", 4350, MARKER_DMI);
    v.Pen("PEN_DMI_AROW", 1234, PEN_DMI_AROW);
    if (old) v.Pen("PEN_DMI_UPP", kNoSetting, old->pen);
    v.Int("SHOW_DMI_AROW", 206, SHOW_DMI_AROW);
    if (old) v.Int("DMI_UPP", kNoSetting, old->level);
    v.Flag("SHOW_DMI_EX", 222, SHOW_DMI_EX);
    v.Flag("SHOW_DMI_TURN", 223, SHOW_DMI_TURN);
    v.Flag("SHOW_DMI_UPP", 221, SHOW_DMI_UPP);
    v.Int("PERIOD_ADX", 3358, PERIOD_ADX);
    v.Thresholds({"DMI", {kThreshShow, kThreshPen, kThreshLevel}, DMI_DISP_THRESH, DMI_PEN_THRESH, DMI_THRESH,
                  nullptr, 1});
}

void PrefsIndicatorDMI::LoadFactoryDefaults(bool keepShown) {
    PrefsLoader l(PrefsLoader::Source::Factory, keepShown);
    Fields(l);
    Validate();
}

void PrefsIndicatorDMI::LoadUserDefaults(bool keepShown) {
    PrefsLoader l(PrefsLoader::Source::User, keepShown);
    Fields(l);
    if (SHOW_DMI_AROW == 2) SHOW_DMI_AROW = kArrowNotDisplayed;
    Validate();
}

void PrefsIndicatorDMI::SaveUserDefaults(bool keepShown) {
    Validate();
    PrefsSaver s(keepShown);
    Fields(s);
    s.Finish();
}

void PrefsIndicatorDMI::CopyFrom(const IPreference& other) {
    if (const auto* o = dynamic_cast<const PrefsIndicatorDMI*>(&other); o && o != this) *this = *o;
    Validate();
}

void PrefsIndicatorDMI::ReadTags(const std::string& text, int& cursor, std::int32_t version) {
    PrefsTagReader r(text, cursor, version);
    if (version < 1) {
        // The old line starts as the profile's first threshold pen and level 0.
        std::array<std::uint8_t, 4 * orva::platform::kStoredPenSize> pens{};
        orva::settings::GetProgVal(kThreshPen, pens.data(), static_cast<int>(pens.size()));
        OldThreshold old{orva::platform::LoadPen(pens.data()), 0};
        Fields(r, &old);
        DMI_PEN_THRESH[0] = old.pen;
        DMI_THRESH[0] = static_cast<double>(old.level);
    } else {
        Fields(r);
    }
    if (SHOW_DMI_AROW == 2) SHOW_DMI_AROW = kArrowNotDisplayed;
    Validate();
}

std::string PrefsIndicatorDMI::WriteTags() {
    Validate();
    PrefsTagWriter w;
    Fields(w);
    return w.Take();
}

void PrefsIndicatorDMI::Validate() {
    ClampPen(PEN_DMIDX);
    ClampPen(PEN_DMIPOS);
    ClampPen(PEN_DMINEG);
    ClampPen(PEN_DMI_AROW);
    ClampPens(DMI_PEN_THRESH);
}

}  // namespace orvatools
