#include "chart/PrefsIndicatorVOI.h"

#include "chart/PrefsFields.h"

namespace orvatools {

using namespace prefs;

template <class V>
void PrefsIndicatorVOI::Fields(V& v) {
    v.Flag("SAMES_VOI", 74, SAMES_VOI);
    v.Flag("TWO_COLOR_VOI", 143, TWO_COLOR_VOI);
    v.Pen("PEN_OI", 1170, PEN_OI);
    v.Pen("PEN_VOL", 1169, PEN_VOL);
    v.Pen("PEN_VOL2", 1218, PEN_VOL2);
    v.Marker("MARKER_VOI", 4357, MARKER_VOI);
    v.Flag("STATUS_VOI", 234, STATUS_VOI);
    v.ShowByte("SHOW_VOI", 29, SHOW_VOI);
    v.Thresholds({"VOL", {518, 519, 520, 521}, VOL_DISP_THRESH, VOL_PEN_THRESH, VOL_THRESH, &VOL_PV_THRESH, 1});
}

void PrefsIndicatorVOI::LoadFactoryDefaults(bool keepShown) {
    PrefsLoader l(PrefsLoader::Source::Factory, keepShown);
    Fields(l);
}

void PrefsIndicatorVOI::LoadUserDefaults(bool keepShown) {
    PrefsLoader l(PrefsLoader::Source::User, keepShown);
    Fields(l);
    Validate();
}

void PrefsIndicatorVOI::SaveUserDefaults(bool keepShown) {
    Validate();
    PrefsSaver s(keepShown);
    Fields(s);
    s.Finish();
}

void PrefsIndicatorVOI::CopyFrom(const IPreference& other) {
    if (const auto* o = dynamic_cast<const PrefsIndicatorVOI*>(&other); o && o != this) *this = *o;
    Validate();
}

void PrefsIndicatorVOI::ReadTags(const std::string& text, int& cursor, std::int32_t version) {
    PrefsTagReader r(text, cursor, version);
    Fields(r);
    Validate();
}

std::string PrefsIndicatorVOI::WriteTags() {
    Validate();
    PrefsTagWriter w;
    Fields(w);
    return w.Take();
}

void PrefsIndicatorVOI::Validate() {
    ClampPen(PEN_OI);
    ClampPen(PEN_VOL);
    ClampPen(PEN_VOL2);
    ClampPens(VOL_PEN_THRESH);
}

}  // namespace orvatools
