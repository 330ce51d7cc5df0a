#include "prefs/LineCombos.h"

namespace orva::prefs {

const std::array<LineItem, 5>& LineStyleItems() {
    static const std::array<LineItem, 5> items{{
        {L"Solid", 0},
        {L"Dashed", 1},
        {L"Dotted", 2},
        {L"Dash Dot", 3},
        {L"Dash Dot Dot", 4},
    }};
    return items;
}

const std::array<LineItem, 5>& LineThickItems() {
    static const std::array<LineItem, 5> items{{
        {L"Fine", 1},
        {L"Thin", 2},
        {L"Medium", 3},
        {L"Thick", 4},
        {L"Fat", 5},
    }};
    return items;
}

namespace {

int LineIndexIn(const std::array<LineItem, 5>& items, std::int64_t code) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].code == code) return static_cast<int>(i);
    return 0;
}

std::int32_t LineCodeIn(const std::array<LineItem, 5>& items, int index) {
    if (index < 0 || index >= static_cast<int>(items.size())) return 0;
    return items[static_cast<std::size_t>(index)].code;
}

}  // namespace

int LineStyleIndexOf(std::int64_t style) { return LineIndexIn(LineStyleItems(), style); }
int LineThickIndexOf(std::int64_t width) { return LineIndexIn(LineThickItems(), width); }
std::int32_t LineStyleCodeAt(int index) { return LineCodeIn(LineStyleItems(), index); }
std::int32_t LineThickCodeAt(int index) { return LineCodeIn(LineThickItems(), index); }

int LineItemHeight(int dpi) {
    if (dpi <= 96) return 12;
    return (10 * dpi + 48) / 96;
}

}  // namespace orva::prefs
