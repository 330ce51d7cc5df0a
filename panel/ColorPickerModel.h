#pragma once
// What the colour picker combo holds, without a window: the "Custom..." item
// (white until the user or the program gives it a colour) followed by the
// named colours in table order, and the selected item.
#include <cstddef>
#include <string>

#include "platform/DrawSurface.h"

namespace orva::panel {

class ColorPickerModel {
public:
    static constexpr const wchar_t* kCustomText = L"Custom...";
    static constexpr platform::Color kCustomStart = 0xFFFFFF;

    /// "Custom..." and the 95 named colours.
    static std::size_t ItemCount();
    /// The item's text and colour (item 0 is "Custom...").
    std::wstring ItemText(std::size_t item) const;
    platform::Color ItemColor(std::size_t item) const;

    /// Selects the first named colour equal to `color`; when none is, the
    /// colour goes into the "Custom..." item, which is selected. Returns the
    /// colour selected before.
    platform::Color SelectColor(platform::Color color);
    /// The colour of the selected item.
    platform::Color GetSelectedColor() const { return ItemColor(selected_); }
    std::size_t GetSelection() const { return selected_; }
    /// Selects an item by index (out of range: no change); false when out of range.
    bool SelectItem(std::size_t item);
    /// The colour the user chose for "Custom..." in the colour dialog.
    void SetCustomColor(platform::Color color) { custom_ = color; }

private:
    platform::Color custom_ = kCustomStart;
    std::size_t selected_ = 0;
};

}  // namespace orva::panel
