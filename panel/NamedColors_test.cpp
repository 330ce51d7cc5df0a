// The named colour table as the colour picker lists it, and the picker's
// selection by colour with its "Custom..." entry.
#include "panel/NamedColors.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "panel/ColorPickerModel.h"

namespace orva::panel {
namespace {

using platform::MakeColor;

// Checks entries by fixed index, so adding or removing an entry ahead of a listed one shifts it
// and fails the test, even if each colour still has its right name.
TEST(NamedColors, TableHoldsItsEntriesInOrder) {
    // Reference entries from the colour table: first, last, both "DarkGray"
    // entries, the "LightGrey" spelling, "DarkYellow" and a few between.
    struct Case {
        std::size_t index;
        const wchar_t* name;
        int r, g, b;
    };
    const Case cases[] = {
        {0, L"Black", 0, 0, 0},          {1, L"DarkGray", 51, 51, 51},      {6, L"DarkGray", 169, 169, 169},
        {8, L"LightGrey", 211, 211, 211}, {9, L"White", 255, 255, 255},     {20, L"Feldspar", 209, 146, 117},
        {40, L"DarkYellow", 35, 35, 0},   {46, L"Lime", 0, 255, 0},         {72, L"Blue", 0, 0, 255},
        {77, L"LightSlateBlue", 132, 112, 255}, {89, L"VioletRed", 208, 32, 144}, {94, L"LightPink", 255, 182, 193},
    };
    ASSERT_EQ(NamedColors().size(), 95u);
    for (const Case& c : cases) {
        const NamedColor& e = NamedColors()[c.index];
        EXPECT_EQ(e.name, c.name) << "entry " << c.index;
        EXPECT_EQ(e.color, MakeColor(c.r, c.g, c.b)) << "entry " << c.index << " " << std::wstring(c.name).size();
    }
}

TEST(NamedColors, EveryEntryHasANameAndATopByteOfZero) {
    std::set<std::wstring_view> names;
    for (std::size_t i = 0; i < NamedColors().size(); ++i) {
        const NamedColor& e = NamedColors()[i];
        EXPECT_FALSE(e.name.empty()) << i;
        // The three channels fill the low 24 bits. A set top byte would make an entry unequal to
        // the MakeColor value of the same channels, so a search by colour would miss it.
        EXPECT_EQ(e.color >> 24, 0u) << i;
        names.insert(e.name);
    }
    // The set keeps one copy of each name: 95 entries with one name used twice leave 94.
    EXPECT_EQ(names.size(), 94u) << "only \"DarkGray\" is named twice";
}

// Item 0 is "Custom...", so a table entry sits one place further down in the picker: Black moves
// from 0 to 1, LightPink from 94 to 95, and the two DarkGray entries from 1 and 6 to 2 and 7.
TEST(ColorPicker, ListsCustomFirstThenTheTable) {
    ColorPickerModel picker;
    ASSERT_EQ(ColorPickerModel::ItemCount(), 96u);
    EXPECT_EQ(picker.ItemText(0), L"Custom...");
    EXPECT_EQ(picker.ItemColor(0), MakeColor(255, 255, 255)) << "Custom... starts white";
    EXPECT_EQ(picker.ItemText(1), L"Black");
    EXPECT_EQ(picker.ItemText(95), L"LightPink");
    EXPECT_EQ(picker.ItemText(2), L"DarkGray");
    EXPECT_EQ(picker.ItemText(7), L"DarkGray");
}

// White is the telling case: "Custom..." starts out white as well, yet item 10 is expected, so a
// table match must win over item 0.
TEST(ColorPicker, SelectColorFindsTheFirstEntryElseStoresItInCustom) {
    struct Case {
        const char* name;
        platform::Color color;
        std::size_t item;
    };
    const Case cases[] = {
        {"a named colour", MakeColor(255, 0, 0), 13},
        {"the darker DarkGray", MakeColor(51, 51, 51), 2},
        {"the lighter DarkGray", MakeColor(169, 169, 169), 7},
        {"white is named, not custom", MakeColor(255, 255, 255), 10},
        {"an unnamed colour goes to Custom...", MakeColor(1, 2, 3), 0},
    };
    for (const Case& c : cases) {
        ColorPickerModel picker;
        picker.SelectColor(c.color);
        EXPECT_EQ(picker.GetSelection(), c.item) << c.name;
        EXPECT_EQ(picker.GetSelectedColor(), c.color) << c.name;
    }
}

TEST(ColorPicker, SelectColorReturnsThePreviousColour) {
    ColorPickerModel picker;
    // Nothing has been selected yet, so the colour returned is the white of "Custom...".
    EXPECT_EQ(picker.SelectColor(MakeColor(0, 0, 255)), MakeColor(255, 255, 255));
    EXPECT_EQ(picker.SelectColor(MakeColor(7, 7, 7)), MakeColor(0, 0, 255));
    EXPECT_EQ(picker.ItemColor(0), MakeColor(7, 7, 7));
    EXPECT_EQ(picker.SelectColor(MakeColor(0, 0, 0)), MakeColor(7, 7, 7));
    EXPECT_EQ(picker.ItemColor(0), MakeColor(7, 7, 7)) << "Custom... keeps its colour";
    // Items run from 0 to 95, so 96 is one past the end. It is refused, and Black at item 1 stays
    // selected.
    EXPECT_FALSE(picker.SelectItem(96));
    EXPECT_EQ(picker.GetSelection(), 1u);
}

}  // namespace
}  // namespace orva::panel
