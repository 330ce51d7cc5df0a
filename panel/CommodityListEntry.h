#pragma once
// A commodity as the Charts and Spreads tabs list it in their commodity
// combos: name, code, exchange and group. The tabs keep their entries in a
// multiset ordered by the chart lists' sort key (setting CHARTS_SORT): by
// group for 1, by exchange for 2, by name for any other value. Texts compare
// as 16-bit code units, ordinal and case-sensitive; entries with equal keys
// stay in the order they were added.
#include <set>
#include <string>

namespace orva::panel {

struct CommodityListEntry {
    std::wstring name;
    std::wstring code;
    std::wstring exchange;
    std::wstring group;
};

/// Which text the order compares, from the value of CHARTS_SORT.
enum class CommoditySortKey { Name, Group, Exchange };
CommoditySortKey CommoditySortKeyFor(int chartsSort);

/// Ordinal comparison of two texts as UTF-16 code units (characters beyond
/// the basic plane compare by their surrogate pairs).
int CompareUtf16(const std::wstring& a, const std::wstring& b);

/// The multiset's order: reads CHARTS_SORT at each comparison, as the stored
/// setting may change while a tab lives.
struct CommodityEntryLess {
    bool operator()(const CommodityListEntry& a, const CommodityListEntry& b) const;
};

using CommodityEntries = std::multiset<CommodityListEntry, CommodityEntryLess>;

/// The order for a given sort key (the stored setting's order uses it).
bool CommodityEntryBefore(const CommodityListEntry& a, const CommodityListEntry& b, CommoditySortKey key);

}  // namespace orva::panel
