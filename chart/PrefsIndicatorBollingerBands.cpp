#include "chart/PrefsIndicatorBollingerBands.h"

#include "chart/PrefsFields.h"

namespace orvatools {

using namespace prefs;

template <class V>
void PrefsIndicatorBollingerBands::Fields(V& v) {
    v.Pen("PEN_BOLL_TOP", 1198, PEN_BOLL_TOP);
    v.Pen("PEN_BOLL_MID", 1199, PEN_BOLL_MID);
    v.Pen("PEN_BOLL_BTM", 1200, PEN_BOLL_BTM);
    v.Int("BOLL_DATA", 3381, BOLL_DATA);
    v.Int("BOLL_TYPE", 3396, BOLL_TYPE);
    v.Int("BOLL_PRD", 3296, BOLL_PRD);
    v.Int("BOLL_DSP", 3357, BOLL_DSP);
    v.Single("BOLL_PERC", 67, BOLL_PERC);
    v.Flag("SHOW_BOLL", 119, SHOW_BOLL, kShown);
    // Written last although it is the fourth field; older books lack it.
    v.Int("BB_OFFSET", 561, BB_OFFSET, Opt{false, 8, false});
}

void PrefsIndicatorBollingerBands::LoadFactoryDefaults(bool keepShown) {
    PrefsLoader l(PrefsLoader::Source::Factory, keepShown);
    Fields(l);
    Validate();
}

void PrefsIndicatorBollingerBands::LoadUserDefaults(bool keepShown) {
    PrefsLoader l(PrefsLoader::Source::User, keepShown);
    Fields(l);
    selectedLines = {};
    Validate();
}

void PrefsIndicatorBollingerBands::SaveUserDefaults(bool keepShown) {
    Validate();
    PrefsSaver s(keepShown);
    Fields(s);
    s.Finish();
}

void PrefsIndicatorBollingerBands::CopyFrom(const IPreference& other) {
    if (const auto* o = dynamic_cast<const PrefsIndicatorBollingerBands*>(&other); o && o != this) {
        const auto selected = selectedLines;
        *this = *o;
        selectedLines = selected;
    }
    Validate();
}

void PrefsIndicatorBollingerBands::ReadTags(const std::string& text, int& cursor, std::int32_t version) {
    PrefsTagReader r(text, cursor, version);
    Fields(r);
    // Every average the bands compute comes back as read; anything else is simple.
    BOLL_TYPE = InRange(BOLL_TYPE, 0, 2, 0);
    Validate();
}

std::string PrefsIndicatorBollingerBands::WriteTags() {
    Validate();
    PrefsTagWriter w;
    Fields(w);
    return w.Take();
}

void PrefsIndicatorBollingerBands::Validate() {
    ClampPen(PEN_BOLL_TOP);
    ClampPen(PEN_BOLL_MID);
    ClampPen(PEN_BOLL_BTM);
}

int PrefsIndicatorBollingerBands::PriceField() const { return InRange(BOLL_DATA, 0, 3, 3); }
int PrefsIndicatorBollingerBands::AverageType() const { return InRange(BOLL_TYPE, 0, 2, 0); }

}  // namespace orvatools
