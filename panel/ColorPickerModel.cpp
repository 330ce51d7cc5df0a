/*
 * Maps between combo items and colours: item 0 holds the custom colour, and item n stands for
 * entry n - 1 of the named colours, so each lookup shifts by one.
 */
#include "panel/ColorPickerModel.h"

#include "panel/NamedColors.h"

namespace orva::panel {

std::size_t ColorPickerModel::ItemCount() { return kNamedColorCount + 1; }

std::wstring ColorPickerModel::ItemText(std::size_t item) const {
    if (item == 0) return kCustomText;
    if (item > kNamedColorCount) return {};
    return std::wstring(NamedColors()[item - 1].name);
}

platform::Color ColorPickerModel::ItemColor(std::size_t item) const {
    if (item == 0 || item > kNamedColorCount) return custom_;
    return NamedColors()[item - 1].color;
}

platform::Color ColorPickerModel::SelectColor(platform::Color color) {
    // Read first, since storing a custom colour below may overwrite the very colour to be
    // returned.
    const platform::Color before = GetSelectedColor();
    if (const auto found = FindNamedColor(color)) {
        selected_ = *found + 1;
    } else {
        custom_ = color;
        selected_ = 0;
    }
    return before;
}

bool ColorPickerModel::SelectItem(std::size_t item) {
    if (item >= ItemCount()) return false;
    selected_ = item;
    return true;
}

}  // namespace orva::panel
