#include "chart/PrefsIndicatorMAC.h"

#include "chart/PrefsFields.h"

namespace orvatools {

using namespace prefs;

template <class V>
void PrefsIndicatorMAC::Fields(V& v) {
    v.Pen("PEN_10X8_1", 1201, PEN_10X8_1);
    v.Pen("PEN_10X8_2", 1202, PEN_10X8_2);
    v.Int("DATA_10X8_1", 3382, DATA_10X8_1);
    v.Int("DATA_10X8_2", 3383, DATA_10X8_2);
    v.Int("TYPE_10X8_1", 3397, TYPE_10X8_1);
    v.Int("TYPE_10X8_2", 3398, TYPE_10X8_2);
    v.Flag("SHOW_10X8", 120, SHOW_10X8, kShown);
    v.Pen("PEN_3X3_1", 1203, PEN_3X3_1);
    v.Pen("PEN_3X3_2", 1204, PEN_3X3_2);
    v.Int("DATA_3X3_1", 3384, DATA_3X3_1);
    v.Int("DATA_3X3_2", 3385, DATA_3X3_2);
    v.Int("TYPE_3X3_1", 3399, TYPE_3X3_1);
    v.Int("TYPE_3X3_2", 3400, TYPE_3X3_2);
    v.Flag("SHOW_3X3", 121, SHOW_3X3, kShown);
    // Profile only: no element in chart text.
    v.Pen(nullptr, 1257, COLOR_VOI_10X8_ARW);
    v.Int(nullptr, 233, SHOW_10X8_BUYSELL);
}

void PrefsIndicatorMAC::LoadFactoryDefaults(bool keepShown) {
    PrefsLoader l(PrefsLoader::Source::Factory, keepShown);
    Fields(l);
    Validate();
}

void PrefsIndicatorMAC::LoadUserDefaults(bool keepShown) {
    PrefsLoader l(PrefsLoader::Source::User, keepShown);
    Fields(l);
    selectedLines = {};
    Validate();
}

void PrefsIndicatorMAC::SaveUserDefaults(bool keepShown) {
    Validate();
    PrefsSaver s(keepShown);
    Fields(s);
    s.Finish();
}

void PrefsIndicatorMAC::CopyFrom(const IPreference& other) {
    if (const auto* o = dynamic_cast<const PrefsIndicatorMAC*>(&other); o && o != this) {
        const auto selected = selectedLines;
        *this = *o;
        selectedLines = selected;
    }
    Validate();
}

void PrefsIndicatorMAC::ReadTags(const std::string& text, int& cursor, std::int32_t version) {
    PrefsTagReader r(text, cursor, version);
    Fields(r);
    Validate();
}

std::string PrefsIndicatorMAC::WriteTags() {
    Validate();
    PrefsTagWriter w;
    Fields(w);
    return w.Take();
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

}  // namespace orvatools
