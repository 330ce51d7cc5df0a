#pragma once
// A commodity as the Charts and Spreads tabs list it in their commodity
// combos: name, code, exchange and group. The tabs keep their entries in a
// multiset ordered by the chart lists' sort key (setting CHARTS_SORT): by
// group for 1, by exchange for 2, by name for any other value. Texts compare
// as 16-bit code units, ordinal and case-sensitive; entries with equal keys
// stay in the order they were added.
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orva::marketdata {
class VSymbolDatabase;
}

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

/// One item of a commodity combo: a symbol's name with its code, or a
/// heading ("----GRAINS----") without one.
struct CommodityComboItem {
    std::wstring text;
    std::optional<std::string> code;
};

/// The items of a commodity combo: the database's symbols (only those of its
/// active set, the ones the user chose, when `activeOnly`) in the order of
/// the chart lists' sort key (CHARTS_SORT), each group (1) or exchange (2)
/// preceded by its heading. `anySymbol` tells whether the database held any
/// symbol; an empty database gives no items and false.
std::vector<CommodityComboItem> CommodityComboItems(marketdata::VSymbolDatabase& db, bool activeOnly,
                                                    bool& anySymbol);

}  // namespace orva::panel
