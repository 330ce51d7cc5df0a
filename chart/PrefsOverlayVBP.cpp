#include "chart/PrefsOverlayVBP.h"

#include <algorithm>
#include <cmath>

#include "chart/PrefsFields.h"

namespace orvatools {

using namespace prefs;

template <class V>
void PrefsOverlayVBP::Fields(V& v) {
    v.Flag("SHOW_VOLBP", 690, SHOW_VOLBP, kShown);
    v.Pen("PEN_VOLBP_UP", 1321, PEN_VOLBP_UP);
    v.Pen("PEN_VOLBP_DOWN", 1322, PEN_VOLBP_DOWN);
    v.Int("VAL_VOLBP_BAR_LENGTH", 692, VAL_VOLBP_BAR_LENGTH);
    v.Int("VAL_VOLBP_NUM_PRICE_BARS_BACK", 745, VAL_VOLBP_NUM_PRICE_BARS_BACK);
    v.Int("VAL_VOLBP_NUM_BARS", 691, VAL_VOLBP_NUM_BARS);
}

PrefsOverlayVBP::PrefsOverlayVBP() {
    LoadFactoryDefaults(false);
    LoadUserDefaults(false);
}

void PrefsOverlayVBP::LoadFactoryDefaults(bool keepShown) {
    PrefsLoader l(PrefsLoader::Source::Factory, keepShown);
    Fields(l);
    Validate();
}

void PrefsOverlayVBP::LoadUserDefaults(bool keepShown) {
    PrefsLoader l(PrefsLoader::Source::User, keepShown);
    Fields(l);
    Validate();
}

void PrefsOverlayVBP::SaveUserDefaults(bool keepShown) {
    Validate();
    PrefsSaver s(keepShown);
    Fields(s);
    s.Finish();
}

void PrefsOverlayVBP::CopyFrom(const IPreference& other) {
    if (const auto* o = dynamic_cast<const PrefsOverlayVBP*>(&other); o && o != this) {
        SHOW_VOLBP = o->SHOW_VOLBP;
        PEN_VOLBP_UP = o->PEN_VOLBP_UP;
        PEN_VOLBP_DOWN = o->PEN_VOLBP_DOWN;
        VAL_VOLBP_BAR_LENGTH = o->VAL_VOLBP_BAR_LENGTH;
        VAL_VOLBP_NUM_PRICE_BARS_BACK = o->VAL_VOLBP_NUM_PRICE_BARS_BACK;
        VAL_VOLBP_NUM_BARS = o->VAL_VOLBP_NUM_BARS;
    }
    Validate();
}

void PrefsOverlayVBP::ReadTags(const std::string& text, int& cursor, std::int32_t version) {
    PrefsTagReader r(text, cursor, version);
    Fields(r);
    Validate();
}

std::string PrefsOverlayVBP::WriteTags() {
    Validate();
    PrefsTagWriter w;
    Fields(w);
    return w.Take();
}

void PrefsOverlayVBP::Validate() {
    ClampPen(PEN_VOLBP_UP);
    ClampPen(PEN_VOLBP_DOWN);
}

int PrefsOverlayVBP::RowCount() const {
    return VAL_VOLBP_NUM_BARS < 1 ? 0 : std::min<int>(VAL_VOLBP_NUM_BARS, kMaxCount);
}

int PrefsOverlayVBP::BarsBack() const {
    return VAL_VOLBP_NUM_PRICE_BARS_BACK < 1 ? 0 : std::min<int>(VAL_VOLBP_NUM_PRICE_BARS_BACK, kMaxCount);
}

int PrefsOverlayVBP::BarLengthPercent() const { return std::clamp<int>(VAL_VOLBP_BAR_LENGTH, 0, 100); }

bool PrefsOverlayVBP::SetRange(double high, double low) {
    const int rows = RowCount();
    if (rows < 1 || !std::isfinite(high) || !std::isfinite(low) || !(high >= low)) {
        ClearCache();
        return false;
    }
    // A flat window (every close the same) has row height 0: the profile puts
    // all its volume in the last row.
    const double height = (high - low) / rows;
    if (!(height > 0.0) && high != low) {
        ClearCache();
        return false;
    }
    rowHeight = height;
    rangeHigh = high;
    rangeLow = low;
    return true;
}

void PrefsOverlayVBP::ClearCache() {
    rowHeight = 0.0;
    maxRowVolume = 0;
    rangeHigh = 0.0;
    rangeLow = 0.0;
}

}  // namespace orvatools
