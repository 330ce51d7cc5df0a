#include "chart/PrefsIndicatorFSTO.h"

#include "chart/PrefsFields.h"

namespace orvatools {

using namespace prefs;

template <class V>
void PrefsIndicatorFSTO::Fields(V& v) {
    v.Pen("PEN_FSTO1", 1171, PEN_FSTO1);
    v.Pen("PEN_FSTO2", 1172, PEN_FSTO2);
    v.Int("PERIOD_FSTO", 3278, PERIOD_FSTO);
    v.Int("SMOOTH_FSTO", 3279, SMOOTH_FSTO);
    v.ShowByte("SHOW_FSTO", 7, SHOW_FSTO);
    v.Marker("MARKER_STO", 4364, MARKER_STO);
    v.Int("FORMULA_STO", 155, FORMULA_STO);
    v.Pen("PEN_STO_AROW", 1245, PEN_STO_AROW);
    v.Int("SHOW_STO_AROW", 215, SHOW_STO_AROW);
    v.Thresholds({"FSTO", {430, 431, 432}, FSTO_DISP_THRESH, FSTO_PEN_THRESH, FSTO_THRESH, nullptr, kFirstVersion});
}

void PrefsIndicatorFSTO::LoadFactoryDefaults(bool keepShown) {
    PrefsLoader l(PrefsLoader::Source::Factory, keepShown);
    Fields(l);
    Validate();
}

void PrefsIndicatorFSTO::LoadUserDefaults(bool keepShown) {
    PrefsLoader l(PrefsLoader::Source::User, keepShown);
    Fields(l);
    if (SHOW_STO_AROW == 2) SHOW_STO_AROW = 1;
    Validate();
}

void PrefsIndicatorFSTO::SaveUserDefaults(bool keepShown) {
    PrefsSaver s(keepShown);
    Fields(s);
    s.Finish();
}

void PrefsIndicatorFSTO::CopyFrom(const IPreference& other) {
    if (const auto* o = dynamic_cast<const PrefsIndicatorFSTO*>(&other); o && o != this) *this = *o;
    Validate();
}

void PrefsIndicatorFSTO::ReadTags(const std::string& text, int& cursor, std::int32_t version) {
    if (version < kFirstVersion) return;
    PrefsTagReader r(text, cursor, version);
    Fields(r);
    if (SHOW_STO_AROW == 2) SHOW_STO_AROW = 1;
}

std::string PrefsIndicatorFSTO::WriteTags() {
    PrefsTagWriter w;
    Fields(w);
    return w.Take();
}

void PrefsIndicatorFSTO::Validate() {
    ClampPen(PEN_FSTO1);
    ClampPen(PEN_FSTO2);
    ClampPen(PEN_STO_AROW);
    ClampPens(FSTO_PEN_THRESH);
}

}  // namespace orvatools
