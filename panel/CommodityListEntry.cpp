#include "panel/CommodityListEntry.h"

#include <cstdint>
#include <vector>

#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"

namespace orva::panel {

namespace {

std::vector<std::uint16_t> Utf16Units(const std::wstring& text) {
    std::vector<std::uint16_t> units;
    units.reserve(text.size());
    for (wchar_t c : text) {
        auto cp = static_cast<std::uint32_t>(c);
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(cp & 0xFFFF));
        }
    }
    return units;
}

const std::wstring& KeyText(const CommodityListEntry& e, CommoditySortKey key) {
    switch (key) {
        case CommoditySortKey::Group: return e.group;
        case CommoditySortKey::Exchange: return e.exchange;
        case CommoditySortKey::Name: break;
    }
    return e.name;
}

}  // namespace

CommoditySortKey CommoditySortKeyFor(int chartsSort) {
    if (chartsSort == 1) return CommoditySortKey::Group;
    if (chartsSort == 2) return CommoditySortKey::Exchange;
    return CommoditySortKey::Name;
}

int CompareUtf16(const std::wstring& a, const std::wstring& b) {
    const auto ua = Utf16Units(a);
    const auto ub = Utf16Units(b);
    if (ua < ub) return -1;
    if (ub < ua) return 1;
    return 0;
}

bool CommodityEntryBefore(const CommodityListEntry& a, const CommodityListEntry& b, CommoditySortKey key) {
    return CompareUtf16(KeyText(a, key), KeyText(b, key)) < 0;
}

bool CommodityEntryLess::operator()(const CommodityListEntry& a, const CommodityListEntry& b) const {
    std::int32_t sort = 0;
    settings::GetProgVal(settings::setting::CHARTS_SORT, &sort, sizeof sort);
    return CommodityEntryBefore(a, b, CommoditySortKeyFor(sort));
}

}  // namespace orva::panel
