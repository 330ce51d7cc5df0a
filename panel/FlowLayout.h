#pragma once
// A page of rows of controls laid out to the page's width, where a row that
// does not fit goes on in the next line instead of running past the right
// edge. Each row may end in a control that stays at the right edge, beside
// the row's first line (the Autopilot tab's Q-Calc buttons). Pure geometry,
// so the rules are tested without a display.
#include <span>
#include <vector>

namespace orva::panel {

struct FlowItem {
    int width = 0;
    int height = 0;
    /// Takes the rest of its line (a drop-down list), also when its items
    /// are wider: the list shows them whole when it drops down.
    bool stretch = false;
};

struct FlowRow {
    std::vector<FlowItem> items;
    /// The control at the right edge (width 0: none).
    FlowItem right;
    int spaceAbove = 0;  ///< extra room above the row (a heading)
};

struct FlowBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const FlowBox&) const = default;
};

struct FlowPlacement {
    /// Per row: the boxes of its items, then the right-edge control's box
    /// when it has one.
    std::vector<std::vector<FlowBox>> rows;
    int height = 0;  ///< from the top to the last line's bottom, with the margin
};

/// The rows laid out top to bottom in a page `width` pixels wide, `margin`
/// pixels inside each edge and `gap` apart (between items, lines and rows).
/// The items of a row go left to right; one that would pass the room left
/// of the right-edge control (or the right margin) starts a new line unless
/// it is the first of its line (a control wider than the page passes the
/// right edge there). Items are centred in their line's height.
FlowPlacement LayOutFlow(std::span<const FlowRow> rows, int width, int margin, int gap);

}  // namespace orva::panel
