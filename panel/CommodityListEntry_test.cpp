// The commodity entries of the chart lists: their order by the stored sort
// key, equal keys kept in the order added; and the commodity combo's item
// texts and chooser guard.
#include "panel/CommodityListEntry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "panel/CustComboState.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"

namespace orva::panel {
namespace {

// Joins the codes in iteration order with a space after each, so that one string comparison checks
// the whole order. The expected texts end in a space for that reason.
std::wstring Codes(const CommodityEntries& entries) {
    std::wstring out;
    for (const CommodityListEntry& e : entries) out += e.code + L" ";
    return out;
}

TEST(CommodityListEntry, NewEntryHoldsFourEmptyTexts) {
    const CommodityListEntry e;
    EXPECT_TRUE(e.name.empty() && e.code.empty() && e.exchange.empty() && e.group.empty());
}

TEST(CommodityListEntry, OrderFollowsTheSortSettingAndKeepsEqualKeysInAddedOrder) {
    // name, code, exchange, group; added in this order.
    const std::vector<CommodityListEntry> added{
        {L"Wheat", L"W", L"CBOT", L"Grains"},
        {L"Corn", L"C", L"CBOT", L"Grains"},
        {L"Gold", L"GC", L"COMEX", L"Metals"},
        {L"Crude Oil", L"CL", L"NYMEX", L"Energy"},
        {L"corn", L"XC", L"CBOT", L"Grains"},
        {L"Silver", L"SI", L"COMEX", L"Metals"},
    };
    // A case gives the stored sort value and the codes in the order the container must then yield.
    struct Case {
        const char* name;
        std::int32_t sort;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {"0: by name, upper case before lower", 0, L"C CL GC SI W XC "},
        {"1: by group, same group in added order", 1, L"CL W C XC GC SI "},
        {"2: by exchange, same exchange in added order", 2, L"W C XC GC SI CL "},
        {"3 (another list's value): by name", 3, L"C CL GC SI W XC "},
        {"-1: by name", -1, L"C CL GC SI W XC "},
    };
    // Each case gets a registry of its own, so no sort value reaches the next case. The value is
    // stored before the first insert, so all six entries are placed under the same order. With
    // sort 1 the groups come as Energy, Grains, Metals: CL, then W C XC as added, then GC SI.
    for (const Case& c : cases) {
        platform::ScopedMemoryRegistry registry;
        settings::SetProgVal(settings::setting::CHARTS_SORT, &c.sort, sizeof c.sort);
        CommodityEntries entries;
        for (const CommodityListEntry& e : added) entries.insert(e);
        EXPECT_EQ(Codes(entries), c.expected) << c.name;
    }
}

TEST(CommodityListEntry, TextsCompareAsUtf16CodeUnits) {
    struct Case {
        const char* name;
        std::wstring a, b;
        int sign;
    };
    // Where wchar_t holds 32 bits, comparing the raw values would put FF21 before 1F600. The
    // expected sign 1 asks for the lead surrogate D83D to be compared instead, and that lies below
    // FF21.
    const std::vector<Case> cases{
        {"ordinal, case-sensitive", L"Zinc", L"apple", -1},
        {"prefix first", L"Corn", L"Corna", -1},
        {"equal", L"Oats", L"Oats", 0},
        // U+FF21 (one unit) sorts after U+1F600 (surrogates D83D DE00) in UTF-16.
        {"a character beyond the basic plane sorts by its surrogates", std::wstring(1, wchar_t(0xFF21)),
         std::wstring(1, wchar_t(0x1F600)), 1},
    };
    for (const Case& c : cases) {
        const int r = CompareUtf16(c.a, c.b);
        // Reduces any result to -1, 0 or 1, since only the sign is checked and not the size.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.name;
    }
}

TEST(CustCombo, ItemTextsReplaceByIndex) {
    CustComboState combo;
    combo.SetItemText(3, L"Corn");
    combo.SetItemText(3, L"Wheat");
    combo.SetItemText(0, CustComboState::kChooseCommoditiesText);
    EXPECT_EQ(combo.ItemText(3), L"Wheat");
    EXPECT_EQ(combo.ItemText(0), L"Choose Commodities");
    // Index 1 was never set, so it reads as the empty text.
    EXPECT_EQ(combo.ItemText(1), L"");
}

TEST(CustCombo, WheelUpFromTheSecondItemDoesNotOpenTheChooser) {
    struct Step {
        const char* what;
        int from, to;  // a wheel step; from -1: the list drops down
        bool allowed;
    };
    // The steps run on one combo, so each starts from the guard the step before left. The third
    // sets it after the second cleared it, which lets the fourth show it being cleared again.
    const std::vector<Step> steps{
        {"made", -2, -2, true},
        {"wheel up from the second item onto the first", 1, 0, false},
        {"opening the list sets the guard", -1, -1, true},
        {"wheel up again", 1, 0, false},
        {"wheel down to the second", 0, 1, true},
        {"wheel up from the third", 2, 1, true},
    };
    CustComboState combo;
    for (const Step& s : steps) {
        // A step from -2 makes no call at all, so the first row checks the state of a new combo.
        if (s.from == -1) combo.OnDropDown();
        else if (s.from >= 0) combo.OnWheelMove(s.from, s.to);
        EXPECT_EQ(combo.IsChooserAllowed(), s.allowed) << s.what;
        EXPECT_EQ(combo.ChoiceOpensChooser(0), s.allowed) << s.what;
        // The second item must not open the chooser whatever the guard says.
        EXPECT_FALSE(combo.ChoiceOpensChooser(1)) << s.what;
    }
}

}  // namespace
}  // namespace orva::panel
