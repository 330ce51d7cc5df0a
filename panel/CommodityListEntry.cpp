/*
 * Orders commodities for the combos and builds their items. Symbols from the database are
 * converted to wide text and put into a multiset, whose comparison picks name, group or exchange
 * by the stored sort setting. Walking the sorted entries then yields the items, with a heading
 * wherever the group or exchange changes.
 */
#include "panel/CommodityListEntry.h"

#include <cstdint>
#include <vector>

#include "marketdata/VSymbol.h"
#include "marketdata/VSymbolDatabase.h"
#include "platform/Utf8.h"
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
            // For U+1F600 the rest is 0xF600, which splits into 0xD83D and 0xDE00. Where wchar_t
            // has 16 bits, pairs arrive already split and take the other branch.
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
    // Vectors compare unit by unit, and a text that is the start of another comes first.
    if (ua < ub) return -1;
    if (ub < ua) return 1;
    return 0;
}

bool CommodityEntryBefore(const CommodityListEntry& a, const CommodityListEntry& b, CommoditySortKey key) {
    // Strictly less, as a multiset requires: equal keys come before neither way round.
    return CompareUtf16(KeyText(a, key), KeyText(b, key)) < 0;
}

bool CommodityEntryLess::operator()(const CommodityListEntry& a, const CommodityListEntry& b) const {
    std::int32_t sort = 0;
    // A changed setting doesn't reorder entries already in a set, so a set filled under the old
    // order has to be rebuilt.
    settings::GetProgVal(settings::setting::CHARTS_SORT, &sort, sizeof sort);
    return CommodityEntryBefore(a, b, CommoditySortKeyFor(sort));
}

std::vector<CommodityComboItem> CommodityComboItems(marketdata::VSymbolDatabase& db, bool activeOnly,
                                                    bool& anySymbol) {
    anySymbol = false;
    std::vector<CommodityComboItem> items;
    if (db.GetSymbolCount() == 0) return items;
    CommodityEntries entries;
    const std::set<std::int32_t>& active = db.GetActiveSet();
    const auto [first, last] = db.GetIdRange();
    for (auto it = first; it != last; ++it) {
        // Set before the filter, so it is true even when no symbol passes and the list stays
        // empty.
        anySymbol = true;
        if (!it->second || (activeOnly && active.count(it->first) == 0)) continue;
        const marketdata::VSymbol& s = *it->second;
        entries.insert({platform::Utf8ToWide(s.GetName()), platform::Utf8ToWide(s.GetCode()),
                        platform::Utf8ToWide(s.GetExchange()), platform::Utf8ToWide(s.GetGroup())});
    }
    std::int32_t sort = 0;
    settings::GetProgVal(settings::setting::CHARTS_SORT, &sort, sizeof sort);
    // Starts empty, so entries with an empty group or exchange, which sort first, get no heading.
    std::wstring heading;
    for (const CommodityListEntry& e : entries) {
        const std::wstring* key = sort == 2 ? &e.exchange : sort == 1 ? &e.group : nullptr;
        // Comparing with the last heading is enough because equal keys are neighbours in the
        // sorted set.
        if (key && *key != heading) {
            heading = *key;
            items.push_back({L"----" + heading + L"----", std::nullopt});
        }
        items.push_back({e.name, platform::WideToUtf8(e.code)});
    }
    return items;
}

}  // namespace orva::panel
