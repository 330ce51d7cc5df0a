#pragma once
// The items of the two line lists that every pen of a settings page uses:
// the line style list (pen styles) and the line thickness list (pen widths).
// Each item carries the code a page stores in the pen. Choosing by code takes
// the first item with that code, and the first item when none has it (the
// stored value stays as it is until the user picks an item).
#include <array>
#include <cstdint>
#include <string_view>

namespace orva::prefs {

struct LineItem {
    std::wstring_view text;
    std::int32_t code;
};

/// "Solid" 0, "Dashed" 1, "Dotted" 2, "Dash Dot" 3, "Dash Dot Dot" 4.
const std::array<LineItem, 5>& LineStyleItems();
/// "Fine" 1, "Thin" 2, "Medium" 3, "Thick" 4, "Fat" 5.
const std::array<LineItem, 5>& LineThickItems();

/// The item a list selects for a code: the first with that code, else 0.
int LineStyleIndexOf(std::int64_t style);
int LineThickIndexOf(std::int64_t width);
/// The code of a selected item; 0 for no selection (-1) or an index outside the list.
std::int32_t LineStyleCodeAt(int index);
std::int32_t LineThickCodeAt(int index);

/// Item height of both lists on a screen of that vertical resolution: 10
/// pixels scaled from 96 dots per inch above 96, else 12.
int LineItemHeight(int dpi);

/// The null pen style, drawn as nothing (several pages use it as "off").
inline constexpr std::uint32_t kNullPenStyle = 5;

}  // namespace orva::prefs
