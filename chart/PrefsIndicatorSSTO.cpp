#include "chart/PrefsIndicatorSSTO.h"

#include "chart/PrefsFields.h"

namespace orvatools {

using namespace prefs;

template <class V>
void PrefsIndicatorSSTO::Fields(V& v) {
    v.Pen("PEN_SSTO1", 1173, PEN_SSTO1);
    v.Pen("PEN_SSTO2", 1174, PEN_SSTO2);
    v.Int("PERIOD_SSTO", 3275, PERIOD_SSTO);
    v.Int("SMOOTH_SSTO1", 3276, SMOOTH_SSTO1);
    v.Int("SMOOTH_SSTO2", 3277, SMOOTH_SSTO2);
    v.ShowByte("SHOW_SSTO", 25, SHOW_SSTO);
    v.Marker("MARKER_SSTO", 4355, MARKER_SSTO);
    v.Int("FORMULA_SSTO", 156, FORMULA_SSTO);
    v.Pen("PEN_SSTO_AROW", 1250, PEN_SSTO_AROW);
    v.Int("SHOW_SSTO_AROW", 218, SHOW_SSTO_AROW);
    v.Thresholds({"SSTO", {502, 503, 504}, SSTO_DISP_THRESH, SSTO_PEN_THRESH, SSTO_THRESH, nullptr, kFirstVersion});
}

void PrefsIndicatorSSTO::LoadFactoryDefaults(bool keepShown) {
    PrefsLoader l(PrefsLoader::Source::Factory, keepShown);
    Fields(l);
    Validate();
}

void PrefsIndicatorSSTO::LoadUserDefaults(bool keepShown) {
    PrefsLoader l(PrefsLoader::Source::User, keepShown);
    Fields(l);
    if (SHOW_SSTO_AROW == 2) SHOW_SSTO_AROW = 1;
    Validate();
}

void PrefsIndicatorSSTO::SaveUserDefaults(bool keepShown) {
    PrefsSaver s(keepShown);
    Fields(s);
    s.Finish();
}

void PrefsIndicatorSSTO::CopyFrom(const IPreference& other) {
    if (const auto* o = dynamic_cast<const PrefsIndicatorSSTO*>(&other); o && o != this) *this = *o;
    Validate();
}

void PrefsIndicatorSSTO::ReadTags(const std::string& text, int& cursor, std::int32_t version) {
    if (version < kFirstVersion) return;
    PrefsTagReader r(text, cursor, version);
    Fields(r);
    if (SHOW_SSTO_AROW == 2) SHOW_SSTO_AROW = 1;
}

std::string PrefsIndicatorSSTO::WriteTags() {
    PrefsTagWriter w;
    Fields(w);
    return w.Take();
}

void PrefsIndicatorSSTO::Validate() {
    ClampPen(PEN_SSTO1);
    ClampPen(PEN_SSTO2);
    ClampPen(PEN_SSTO_AROW);
    ClampPens(SSTO_PEN_THRESH);
}

}  // namespace orvatools
