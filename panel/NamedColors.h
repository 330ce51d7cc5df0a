#pragma once
// The named colours that the colour picker lists after its "Custom..." entry:
// 95 fixed entries in their table order, each a colour (red in the low byte)
// and its English name. Two entries share the name "DarkGray" with different
// colours, so an entry is found by its colour, never by its name.
#include <array>
#include <optional>
#include <string_view>

#include "platform/DrawSurface.h"

namespace orva::panel {

struct NamedColor {
    platform::Color color;
    std::wstring_view name;
};

inline constexpr std::size_t kNamedColorCount = 95;

/// The table, in the order the picker lists it.
const std::array<NamedColor, kNamedColorCount>& NamedColors();

/// The index of the first entry holding the colour; nullopt when none does.
std::optional<std::size_t> FindNamedColor(platform::Color color);

}  // namespace orva::panel
