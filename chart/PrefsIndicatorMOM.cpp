#include "chart/PrefsIndicatorMOM.h"

#include "chart/PrefsFields.h"

namespace orvatools {

using namespace prefs;

template <class V>
void PrefsIndicatorMOM::Fields(V& v) {
    v.Int("PERIOD_MOM", 3284, PERIOD_MOM);
    v.Int("PERIOD_MOMMA", 3303, PERIOD_MOMMA);
    v.Pen("PEN_MOM", 1182, PEN_MOM);
    v.Pen("PEN_MOMMA", 1214, PEN_MOMMA);
    v.ShowByte("SHOW_MOM", 13, SHOW_MOM);
    // Whether the average is shown is the style of its pen; the element stays
    // for older readers and is always written as 0.
    v.Ignored("SHOW_MOMMA", "0");
    v.WideFlag("LINES_MOM", 189, LINES_MOM);
    v.Marker("MARKER_MOM", 4353, MARKER_MOM);
    v.Pen("PEN_MOM_AROW", 1236, PEN_MOM_AROW);
    v.Int("MOM_SHOW_ARROW", 208, MOM_SHOW_ARROW);
    v.Thresholds({"MOM", {454, 455, 456, 457}, MOM_DISP_THRESH, MOM_PEN_THRESH, MOM_THRESH, &MOM_PV_THRESH, 1});
}

void PrefsIndicatorMOM::LoadFactoryDefaults(bool keepShown) {
    PrefsLoader l(PrefsLoader::Source::Factory, keepShown);
    Fields(l);
    Validate();
}

void PrefsIndicatorMOM::LoadUserDefaults(bool keepShown) {
    PrefsLoader l(PrefsLoader::Source::User, keepShown);
    Fields(l);
    if (MOM_SHOW_ARROW == 2) MOM_SHOW_ARROW = 1;
    Validate();
}

void PrefsIndicatorMOM::SaveUserDefaults(bool keepShown) {
    Validate();
    PrefsSaver s(keepShown);
    Fields(s);
    s.Finish();
}

void PrefsIndicatorMOM::CopyFrom(const IPreference& other) {
    if (const auto* o = dynamic_cast<const PrefsIndicatorMOM*>(&other); o && o != this) *this = *o;
    Validate();
}

void PrefsIndicatorMOM::ReadTags(const std::string& text, int& cursor, std::int32_t version) {
    PrefsTagReader r(text, cursor, version);
    Fields(r);
    if (MOM_SHOW_ARROW == 2) MOM_SHOW_ARROW = 1;
    Validate();
}

std::string PrefsIndicatorMOM::WriteTags() {
    Validate();
    PrefsTagWriter w;
    Fields(w);
    return w.Take();
}

void PrefsIndicatorMOM::Validate() {
    ClampPen(PEN_MOM);
    ClampPen(PEN_MOMMA);
    ClampPen(PEN_MOM_AROW);
    ClampPens(MOM_PEN_THRESH);
}

}  // namespace orvatools
