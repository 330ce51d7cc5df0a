#include "chart/PrefsIndicatorPivot.h"

#include "chart/PrefsFields.h"

namespace orvatools {

using namespace prefs;

namespace {
constexpr Opt kPeriodShown{true, 0, true};
constexpr Opt kFromVersion1{false, 1, false};
constexpr Opt kFromVersion7{false, 7, false};
}  // namespace

template <class V>
void PrefsIndicatorPivot::Fields(V& v) {
    v.Int("PIVOT_TYPE", 54, PIVOT_TYPE);
    v.Pen("PEN_PIVOT1", 1197, PEN_PIVOT1);
    v.Pen("PEN_PIVOT2", 1195, PEN_PIVOT2);
    v.Pen("PEN_PIVOT3", 1193, PEN_PIVOT3);
    v.Pen("PEN_PIVOT4", 1194, PEN_PIVOT4);
    v.Pen("PEN_PIVOT5", 1196, PEN_PIVOT5);
    v.Flag("DISPLAY_PIVOT1", 102, DISPLAY_PIVOT1);
    v.Flag("DISPLAY_PIVOT2", 99, DISPLAY_PIVOT2);
    v.Flag("DISPLAY_PIVOT3", 97, DISPLAY_PIVOT3);
    v.Flag("DISPLAY_PIVOT4", 98, DISPLAY_PIVOT4);
    v.Flag("DISPLAY_PIVOT5", 101, DISPLAY_PIVOT5);
    v.Flag("SHOW_DAILY", 104, SHOW_DAILY, kPeriodShown);
    v.Flag("SHOW_WEKLY", 105, SHOW_WEKLY, kPeriodShown);
    v.Flag("SHOW_MTHLY", 106, SHOW_MTHLY, kPeriodShown);
    // Twelve consecutive settings, 107 to 118.
    v.Flag("SHOW_HIST_DAILY", 107, SHOW_HIST_DAILY);
    v.Flag("SHOW_HIST_WEKLY", 108, SHOW_HIST_WEKLY);
    v.Flag("SHOW_HIST_MTHLY", 109, SHOW_HIST_MTHLY);
    v.Flag("SHOW_PRDIC_DAILY", 110, SHOW_PRDIC_DAILY);
    v.Flag("SHOW_PRDIC_WEKLY", 111, SHOW_PRDIC_WEKLY);
    v.Flag("SHOW_PRDIC_MTHLY", 112, SHOW_PRDIC_MTHLY);
    v.Flag("SHOW_TXT_DAILY", 113, SHOW_TXT_DAILY);
    v.Flag("SHOW_TXT_WEKLY", 114, SHOW_TXT_WEKLY);
    v.Flag("SHOW_TXT_MTHLY", 115, SHOW_TXT_MTHLY);
    v.Flag("SHOW_PRDCT_DAILY", 116, SHOW_PRDCT_DAILY);
    v.Flag("SHOW_PRDCT_WEKLY", 117, SHOW_PRDCT_WEKLY);
    v.Flag("SHOW_PRDCT_MTHLY", 118, SHOW_PRDCT_MTHLY);
    v.Int("PVT_MA_PERIOD", 524, PVT_MA_PERIOD, kFromVersion1);
    v.Flag("PVT_SHOW_MA", 525, PVT_SHOW_MA, kFromVersion1);
    v.Font("PVT_FONT", 558, PVT_FONT, kFromVersion7);
    v.Colour("PVT_FONT_COLOR", 559, PVT_FONT_COLOR, kFromVersion7);
    v.Colour("PVT_FONT_COLOR2", 560, PVT_FONT_COLOR2, kFromVersion7);
}

void PrefsIndicatorPivot::LoadFactoryDefaults(bool keepShown) {
    PrefsLoader l(PrefsLoader::Source::Factory, keepShown);
    Fields(l);
    Validate();
}

void PrefsIndicatorPivot::LoadUserDefaults(bool keepShown) {
    PrefsLoader l(PrefsLoader::Source::User, keepShown);
    Fields(l);
    Validate();
}

void PrefsIndicatorPivot::SaveUserDefaults(bool keepShown) {
    Validate();
    PrefsSaver s(keepShown);
    Fields(s);
    s.Finish();
}

void PrefsIndicatorPivot::CopyFrom(const IPreference& other) {
    if (const auto* o = dynamic_cast<const PrefsIndicatorPivot*>(&other); o && o != this) *this = *o;
    Validate();
}

void PrefsIndicatorPivot::ReadTags(const std::string& text, int& cursor, std::int32_t version) {
    PrefsTagReader r(text, cursor, version);
    Fields(r);
    Validate();
}

std::string PrefsIndicatorPivot::WriteTags() {
    Validate();
    PrefsTagWriter w;
    Fields(w);
    return w.Take();
}

void PrefsIndicatorPivot::Validate() {
    ClampPen(PEN_PIVOT1);
    ClampPen(PEN_PIVOT2);
    ClampPen(PEN_PIVOT3);
    ClampPen(PEN_PIVOT4);
    ClampPen(PEN_PIVOT5);
}

int PrefsIndicatorPivot::Calculation() const { return InRange(PIVOT_TYPE, 0, 2, 0); }

}  // namespace orvatools
