#include "prefs/LongTermSettings.h"

#include <string>

#include "prefs/PageText.h"
#include "settings/ProgSettings.h"
#include "settings/SettingDefaults.h"
#include "settings/SettingIds.h"

namespace orva::prefs {

namespace {

namespace id = orva::settings::setting;

const std::array<LongTermGroup, 3> kLongTermGroups{{
    {LongTermPeriod::Daily, L"Daily Long Term", id::DAILY_FROM, id::DAILY_SKIP, 492, 870, 514, 32990},
    {LongTermPeriod::Weekly, L"Weekly Long Term", id::WEEKLY_FROM, id::WEEKLY_SKIP, 490, 869, 512, 32778},
    {LongTermPeriod::Monthly, L"Monthly Long Term", id::MONTHLY_FROM, id::MONTHLY_SKIP, 491, 871, 513, 32776},
}};

/// The order the values are read and written in.
constexpr LongTermPeriod kLongTermOrder[] = {LongTermPeriod::Monthly, LongTermPeriod::Weekly, LongTermPeriod::Daily};

std::int32_t LongTermRead(int valueId) {
    std::int32_t value = 0;
    const int read = orva::settings::GetProgVal(valueId, &value, sizeof value);
    if (read == 0 || read == static_cast<int>(sizeof value)) return value;
    // A shorter value is not a number of this setting: the factory default holds.
    value = 0;
    orva::settings::GetProgDefault(valueId, &value, sizeof value);
    return value;
}

}  // namespace

const std::array<LongTermGroup, 3>& LongTermGroups() { return kLongTermGroups; }

const std::array<std::wstring_view, 2>& LongTermFromItems() {
    static const std::array<std::wstring_view, 2> items{L"Front Month Data", L"Contract Month Data"};
    return items;
}

void LongTermSettings::Open() {
    for (LongTermPeriod p : kLongTermOrder) {
        const LongTermGroup& g = kLongTermGroups[Index(p)];
        from_[Index(p)] = LongTermRead(g.fromId);
        skip_[Index(p)] = LongTermRead(g.skipId);
        skipChecked_[Index(p)] = skip_[Index(p)] != 0;
    }
}

void LongTermSettings::Ok() const {
    for (LongTermPeriod p : kLongTermOrder) {
        const LongTermGroup& g = kLongTermGroups[Index(p)];
        orva::settings::SetProgVal(g.fromId, &from_[Index(p)], sizeof(std::int32_t));
        orva::settings::SetProgVal(g.skipId, &skip_[Index(p)], sizeof(std::int32_t));
    }
}

int LongTermSettings::FromSelection(LongTermPeriod p) const {
    const std::int32_t v = from_[Index(p)];
    return v == 0 || v == 1 ? v : -1;
}

std::wstring LongTermSettings::SkipText(LongTermPeriod p) const { return IntegerEditText(skip_[Index(p)]); }

void LongTermSettings::SelectFrom(LongTermPeriod p, int index) {
    if (index == 0 || index == 1) from_[Index(p)] = index;
}

void LongTermSettings::CheckSkip(LongTermPeriod p, bool checked) {
    skipChecked_[Index(p)] = checked;
    if (!checked) skip_[Index(p)] = 0;
}

void LongTermSettings::TypeSkip(LongTermPeriod p, std::wstring_view text) { skip_[Index(p)] = LeadingInteger(text); }

}  // namespace orva::prefs
