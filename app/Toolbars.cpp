/*
 * Holds the fixed tables that describe the toolbars and decides which buttons show, how large they
 * are and where each bar sits in its dock. DefaultToolbarLayout gives the first placement.
 * Afterwards DockRowFlow remembers the layout the user left in each dock and runs it through
 * WrapDockRows for the width at hand, so a bar pushed to a new row can return when there is room
 * again. The layout text is kept in the registry by SaveBarLayout and LoadBarLayout, and
 * IsPerspectiveValid tests such a text against the known pane names.
 */
#include "app/Toolbars.h"

#include <algorithm>

#include "platform/Registry.h"
#include "settings/RegistryServices.h"

namespace orva::app {

namespace {

constexpr ToolbarButton kFile[] = {{57600, 0}, {57601, 1}, {57603, 2}, {32848, 3},
                                   {32936, 4}, {32836, 5}, {32801, 6}, {32852, 7}};
constexpr ToolbarButton kChartTools[] = {{32829, 0}, {32873, 1}, {32874, 2}, {32792, 3}, {32860, 4}, {32863, 5},
                                         {32881, 6}, {32934, 7}, {33972, 8}, {32989, 9}, {32933, 10}};
constexpr ToolbarButton kAdvancedTools[] = {{32838, 0}, {32830, 1}, {32851, 2}, {32892, 3}, {32841, 4},
                                            {32840, 5}, {32842, 6}, {32831, 7}, {32800, 8}};
constexpr ToolbarButton kNotationTools[] = {{32802, 0}, {32925, 1}, {32932, 2}, {32908, 3}, {32822, 4}};
constexpr ToolbarButton kAccountingTools[] = {{32835, 0}, {32909, 1}};
// The second numbers run 4 then 3 at the end, so they are not the button's position in the bar;
// keep the pairs together when reordering.
constexpr ToolbarButton kOrderTools[] = {{32796, 0}, {32794, 1}, {32795, 2}, {33958, 4}, {33962, 3}};
constexpr ToolbarButton kSizing[] = {{32818, 1}, {32817, 2}, {32819, 5}, {32820, 4}, {32772, 6}};
// The {0, 0} entries are gaps that split the bar into groups.
constexpr ToolbarButton kPlayControls[] = {{32935, 0},  {0, 0},      {32785, 4},  {32790, 5},  {32789, 6},
                                           {32787, 7},  {32788, 8},  {32791, 9},  {32784, 10}, {32781, 11},
                                           {32782, 12}, {32783, 13}, {32786, 14}, {0, 0},      {32777, 16},
                                           {32990, 17}, {32778, 18}, {32776, 19}};
constexpr ToolbarButton kOverlays[] = {{33912, 0},  {33913, 1},  {33914, 2},  {33917, 3},  {33918, 4},
                                       {33953, 5},  {33919, 6},  {33920, 7},  {33921, 8},  {33922, 9},
                                       {33923, 10}, {33927, 11}, {33929, 12}, {33928, 13}, {33924, 14},
                                       {33925, 15}, {33926, 16}, {33930, 17}, {33931, 18}};
constexpr ToolbarButton kIndicators[] = {
    {32774, 0},  {32773, 1},  {0, 0},      {32954, 9},  {32955, 29}, {32956, 33}, {32957, 13}, {32958, 27},
    {32960, 12}, {32962, 4},  {32963, 30}, {32964, 8},  {32965, 31}, {32966, 10}, {32967, 28}, {32968, 11},
    {32970, 24}, {32975, 25}, {32976, 7},  {32977, 32}, {32978, 26}, {32979, 21}, {32980, 6},  {32982, 20},
    {32983, 5},  {32985, 23}, {32986, 22}, {32811, 2},  {33911, 34}};
constexpr ToolbarButton kAddOnIndicators[] = {{0, 0},      {32981, 15}, {32969, 16}, {0, 0},     {32959, 19},
                                              {0, 0},      {32973, 17}, {32984, 18}, {0, 0},     {32974, 0}};

// The order matters: DefaultToolbarLayout matches its widths to these rows by index, so a caller
// has to list the widths in this order. The price bar has shape None and no buttons, which is why
// the size functions must cope with that shape.
constexpr ToolbarDef kBars[] = {
    {bar_id::kFile, "File Tool Bar", DockSide::Top, ImageShape::Square, "File ToolBar.", 59392, "&Toolbar", kFile},
    {bar_id::kChartTools, "Charting Tools", DockSide::Top, ImageShape::Square, "Chart Tools ToolBar.", 32939,
     "Charting Tools", kChartTools},
    {bar_id::kAdvancedTools, "Advanced Chart Tools", DockSide::Top, ImageShape::Square,
     "Advanced Chart Tools ToolBar.", 32938, "Advanced Tools", kAdvancedTools},
    {bar_id::kNotationTools, "Chart Notation Tools", DockSide::Top, ImageShape::Square,
     "Chart Notation Tools ToolBar.", 32946, "Notation Tools", kNotationTools},
    {bar_id::kAccountingTools, "Accounting Tools", DockSide::Top, ImageShape::Square, "Accounting ToolBar.", 32937,
     "Accounting Tools", kAccountingTools},
    {bar_id::kOrderTools, "Order Placement Dialogs", DockSide::Top, ImageShape::Triple, "Order Placement ToolBar.",
     33963, "Order Placement Tools", kOrderTools},
    {bar_id::kSizing, "Sizing Controls", DockSide::Top, ImageShape::Square, "Sizing ToolBar.", 32951,
     "Sizing Controls", kSizing},
    {bar_id::kPlayControls, "Play Controls", DockSide::Right, ImageShape::Square, "Play Controls ToolBar.", 32947,
     "Play Controls", kPlayControls},
    {bar_id::kCurrentPrice, "Current Price Bar:", DockSide::Bottom, ImageShape::None, "Current Price ToolBar.", 32940,
     "Current Price Bar", {}},
    {bar_id::kOverlays, "Overlay Buttons", DockSide::Bottom, ImageShape::Wide, "Overlays ToolBar.", 33932,
     "Overlay Buttons", kOverlays},
    {bar_id::kIndicators, "Indicator Buttons", DockSide::Bottom, ImageShape::Wide, "Indicators ToolBar.", 32941,
     "Indicator Buttons", kIndicators},
    {bar_id::kAddOnIndicators, "Advanced Indicator Buttons", DockSide::Bottom, ImageShape::Wide,
     "Advanced Indicators ToolBar.", 33898, "Add On Indicator Buttons", kAddOnIndicators},
};

}  // namespace

std::span<const ToolbarDef> Toolbars() { return kBars; }

// Returns null for an id that no bar has; a found pointer refers to the constant table and stays
// valid.
const ToolbarDef* FindToolbar(int barId) {
    for (const ToolbarDef& b : kBars)
        if (b.barId == barId) return &b;
    return nullptr;
}

const ToolbarDef* FindToolbarByViewCommand(int command) {
    for (const ToolbarDef& b : kBars)
        if (b.viewCommand == command) return &b;
    return nullptr;
}

std::string ToolbarPaneName(int barId) { return "Bar" + std::to_string(barId); }

// The CASH and PHYS buttons of the order bar.
bool IsPhysicalCommodityButton(int command) { return command == 33958 || command == 33962; }

// Without hedging the two physical commodity buttons drop out; the rest keep their order, gaps
// included, since a gap's command 0 is not one of them.
std::vector<ToolbarButton> ShownButtons(const ToolbarDef& def, bool hedging) {
    std::vector<ToolbarButton> shown;
    for (const ToolbarButton& b : def.buttons)
        if (hedging || !IsPhysicalCommodityButton(b.command)) shown.push_back(b);
    return shown;
}

// Picks one of three sizes, rounding down to the nearest after half a pixel is added. 96 pixels
// per inch give 20.5 and so 20, 120 give 25.5 and still 20, 144 give 30, and 192 or more give 40.
// The step to 30 comes at 142.
int IconSizeFor(int pixelsPerInch) {
    const float scale = static_cast<float>(pixelsPerInch) / 96.0f;
    const float v = 20.0f * scale + 0.5f;
    if (v >= 40.0f) return 40;
    if (v >= 30.0f) return 30;
    return 20;
}

PixelSize ImageSizeFor(ImageShape shape, int s) {
    switch (shape) {
        case ImageShape::Square: return {s, s};
        case ImageShape::Triple: return {3 * s, s};
        // Wide images have a fixed width per size step, 36, 54 or 71, instead of a multiple of s.
        case ImageShape::Wide: return {s >= 40 ? 71 : s >= 30 ? 54 : 36, s};
        case ImageShape::None: break;
    }
    return {};
}

PixelSize ButtonSizeFor(ImageShape shape, int s) {
    // Returns before the margins are added; otherwise a bar without images would get buttons of 7
    // x 6.
    if (shape == ImageShape::None) return {};
    const PixelSize image = ImageSizeFor(shape, s);
    // A wide image at size 20 is 36 x 20, which makes a button of 43 x 26.
    return {image.width + 7, image.height + 6};
}

// Gives each bar of the table one place. Above 700 pixels the play and sizing controls stand on
// the right edge; at 700 or less they go to the bottom, on a row of their own start.
std::vector<BarPlacement> DefaultToolbarLayout(int screenWidth, std::span<const int> barWidths) {
    auto widthOf = [&](int barId) {
        // Stops at the shorter of the two lists, so a bar whose width was not supplied counts as 0
        // wide.
        for (std::size_t i = 0; i < std::size(kBars) && i < barWidths.size(); ++i)
            if (kBars[i].barId == barId) return barWidths[i];
        return 0;
    };
    std::vector<BarPlacement> layout;
    // Bars laid one after the other in a row of an edge; a bar that would run
    // past the right edge of the screen starts the next row.
    struct RowCursor {
        int row = 0, position = 0, x = 0;
    };
    auto place = [&](RowCursor& cursor, int barId, DockSide side, bool shown) {
        const int width = widthOf(barId);
        // With a screen of 1000 and widths 600 and 500, the second bar would end at 1100 and
        // starts row 1. The position test lets a bar wider than the screen stand first in its row
        // instead of leaving that row empty.
        if (cursor.position > 0 && cursor.x + width > screenWidth) cursor = RowCursor{cursor.row + 1, 0, 0};
        layout.push_back({barId, side, cursor.row, cursor.position, shown});
        ++cursor.position;
        cursor.x += width;
    };
    const bool wide = screenWidth > 700;
    RowCursor top, bottom;
    if (wide) {
        // Play Controls down the right edge with the sizing controls under them.
        layout.push_back({bar_id::kPlayControls, DockSide::Right, 0, 0, true});
        layout.push_back({bar_id::kSizing, DockSide::Right, 0, 1, true});
    }
    for (int id : {bar_id::kFile, bar_id::kChartTools, bar_id::kAdvancedTools, bar_id::kNotationTools,
                   bar_id::kAccountingTools, bar_id::kOrderTools})
        place(top, id, DockSide::Top, true);
    // Bars placed with `shown` false still move the cursor on, so they have a spot reserved for
    // when they are switched on.
    place(bottom, bar_id::kOverlays, DockSide::Bottom, false);
    bottom = RowCursor{bottom.row + 1, 0, 0};
    place(bottom, bar_id::kIndicators, DockSide::Bottom, false);
    place(bottom, bar_id::kAddOnIndicators, DockSide::Bottom, false);
    place(bottom, bar_id::kCurrentPrice, DockSide::Bottom, false);
    if (!wide) {
        // Counts on from the cursor's row rather than a fixed number, as the bars before may have
        // wrapped.
        bottom = RowCursor{bottom.row + 1, 0, 0};
        place(bottom, bar_id::kPlayControls, DockSide::Bottom, true);
        place(bottom, bar_id::kSizing, DockSide::Bottom, true);
    }
    return layout;
}

// Splits rows that are too long for `available`. With 500 available, bars of 300 at x = 0 and x =
// 300 in row 0 and one bar in row 1 come out in rows 0, 1 and 2: the overflow pushes later rows
// down. Output rows are numbered without gaps, whatever the input rows were.
std::vector<DockedPlace> WrapDockRows(std::vector<DockedBar> bars, int available) {
    // Rows must be contiguous for the grouping below; the stable sort keeps the given order for
    // bars at the same row and x.
    std::stable_sort(bars.begin(), bars.end(), [](const DockedBar& a, const DockedBar& b) {
        return a.row != b.row ? a.row < b.row : a.x < b.x;
    });
    std::vector<DockedPlace> placed;
    int row = 0;  // the next row given out
    for (std::size_t first = 0; first < bars.size();) {
        std::size_t end = first;
        while (end < bars.size() && bars[end].row == bars[first].row) ++end;
        // One row of the old layout, and the rows its overflow starts.
        std::vector<DockedBar> rest(bars.begin() + static_cast<std::ptrdiff_t>(first),
                                    bars.begin() + static_cast<std::ptrdiff_t>(end));
        while (!rest.empty()) {
            // Moves a bar that overlaps its left neighbour to the right; gaps between bars are
            // kept.
            for (std::size_t i = 1; i < rest.size(); ++i)
                rest[i].x = std::max(rest[i].x, rest[i - 1].x + rest[i - 1].width);
            // Starts at 1 so a bar wider than the dock is still placed; at 0 nothing would be
            // removed and the loop would not end.
            std::size_t fit = 1;
            while (fit < rest.size() && rest[fit].x + rest[fit].width <= available) ++fit;
            for (std::size_t i = 0; i < fit; ++i) placed.push_back({rest[i].barId, row, rest[i].x});
            ++row;
            rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(fit));
            // Overflowing bars are packed from the left edge, then tested again, as they may need
            // more than one further row.
            int x = 0;
            for (DockedBar& b : rest) {
                b.x = x;
                x += b.width;
            }
        }
        first = end;
    }
    return placed;
}

// A dock seen for the first time gets an empty record, which makes Flow adopt the frame's layout.
DockRowFlow::Dock& DockRowFlow::DockOf(int dock) {
    for (auto& [id, d] : docks_)
        if (id == dock) return d;
    return docks_.emplace_back(dock, Dock{}).second;
}

// Tells the user's moves from its own wrapping. If the frame still shows what the last call
// returned, `left` is kept and wrapped anew; otherwise the frame's layout becomes `left`. Two bars
// of 300 in one row wrap at 500, yet `left` still has the second at x = 300, so at 700 it goes
// back to row 0.
std::vector<DockedPlace> DockRowFlow::Flow(int dock, const std::vector<DockedBar>& current, int available) {
    Dock& d = DockOf(dock);
    auto inLeft = [&](int barId) {
        return std::any_of(d.left.begin(), d.left.end(), [&](const DockedBar& l) { return l.barId == barId; });
    };
    auto givenOf = [&](int barId) {
        return std::find_if(d.placed.begin(), d.placed.end(), [&](const DockedPlace& p) { return p.barId == barId; });
    };
    // The shown bars that were given a place last, in the frame's order and
    // in the order given: the same when nobody moved them. A bar shown since
    // comes back to the place it left; a bar the flow has not seen, or one
    // the user moved, makes the frame's layout the user's.
    std::vector<DockedBar> shownNow;
    std::vector<DockedPlace> shownGiven;
    // Nothing placed yet means there is no earlier answer to compare with.
    bool asGiven = !d.placed.empty();
    for (const DockedBar& b : current) {
        if (!b.shown) continue;
        if (!inLeft(b.barId)) asGiven = false;
        // A bar shown since the last call has no earlier place and is left out of the comparison.
        // Pushing to both lists together keeps them equally long, which the indexing below relies
        // on.
        if (const auto g = givenOf(b.barId); g != d.placed.end()) {
            shownNow.push_back(b);
            shownGiven.push_back(*g);
        }
    }
    std::sort(shownNow.begin(), shownNow.end(),
              [](const DockedBar& a, const DockedBar& b) { return a.row != b.row ? a.row < b.row : a.x < b.x; });
    std::sort(shownGiven.begin(), shownGiven.end(),
              [](const DockedPlace& a, const DockedPlace& b) { return a.row != b.row ? a.row < b.row : a.x < b.x; });
    // Compares order and row but not x, so a shift along the row that keeps the order is not taken
    // as a move.
    for (std::size_t i = 0; asGiven && i < shownNow.size(); ++i)
        asGiven = shownNow[i].barId == shownGiven[i].barId && shownNow[i].row == shownGiven[i].row;
    if (!asGiven) {
        std::vector<DockedBar> left = current;
        // The hidden bars seen before keep their places.
        for (const DockedBar& l : d.left)
            if (std::none_of(left.begin(), left.end(), [&](const DockedBar& c) { return c.barId == l.barId; }))
                left.push_back(l);
        // Assigned after the loop, because the loop still reads the old `left`.
        d.left = std::move(left);
    }
    std::vector<DockedBar> flowing;
    // Takes width and visibility from the frame but row and x from `left`. Hidden bars stay in the
    // list, which is how they find their place again.
    for (DockedBar& l : d.left) {
        const auto c = std::find_if(current.begin(), current.end(), [&](const DockedBar& b) { return b.barId == l.barId; });
        if (c != current.end()) {
            l.width = c->width;
            l.shown = c->shown;
        } else {
            l.shown = false;  // no longer in this dock
        }
        if (l.shown) flowing.push_back(l);
    }
    // Kept for the next call, which compares the frame's layout with it.
    d.placed = WrapDockRows(std::move(flowing), available);
    return d.placed;
}

// The places before wrapping, hidden bars included; empty for a dock that Flow has not seen.
std::vector<DockedPlace> DockRowFlow::Unwrapped(int dock) const {
    std::vector<DockedPlace> places;
    for (const auto& [id, d] : docks_)
        if (id == dock)
            for (const DockedBar& l : d.left) places.push_back({l.barId, l.row, l.x});
    return places;
}

// Splits the text at '|' and takes the name from entries that begin with "name=", up to the first
// ';'. From "a|name=Bar1;row=0|b" it returns just "Bar1".
std::vector<std::string> PerspectivePaneNames(std::string_view perspective) {
    std::vector<std::string> names;
    std::size_t at = 0;
    // After a trailing '|' `at` equals the size; substr accepts that and gives an empty entry, and
    // the loop then ends.
    while (at <= perspective.size()) {
        const std::size_t bar = perspective.find('|', at);
        const std::string_view entry =
            perspective.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at);
        if (entry.rfind("name=", 0) == 0) {
            const std::size_t end = entry.find(';');
            names.emplace_back(entry.substr(5, end == std::string_view::npos ? std::string_view::npos : end - 5));
        }
        if (bar == std::string_view::npos) break;
        at = bar + 1;
    }
    return names;
}

// Refuses an empty text and one that names an unknown pane. A known pane missing from the text is
// accepted, and so is a text that names no pane.
bool IsPerspectiveValid(std::string_view perspective, std::span<const std::string> known) {
    if (perspective.empty()) return false;
    for (const std::string& name : PerspectivePaneNames(perspective))
        if (std::find(known.begin(), known.end(), name) == known.end()) return false;
    return true;
}

namespace {
std::string BarLayoutKey() { return std::string(settings::kProfileKey) + "\\MainToolBars"; }
constexpr const char* kBarLayoutValue = "Layout";
}  // namespace

// Returns an empty string when the value cannot be read, which IsPerspectiveValid refuses like an
// empty layout.
std::string LoadBarLayout() {
    platform::RegValue value;
    if (platform::GetRegistry().GetValue(platform::RegRoot::CurrentUser, BarLayoutKey(), kBarLayoutValue, value) != 0)
        return {};
    std::string text = value.data;
    // A text value carries its terminating zero.
    if (const std::size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    return text;
}

bool SaveBarLayout(std::string_view layout) {
    // The copy supplies the terminating zero, which a string_view need not have; the size passed
    // below counts it.
    const std::string text(layout);
    return platform::GetRegistry().SetValue(platform::RegRoot::CurrentUser, BarLayoutKey(), kBarLayoutValue,
                                            platform::RegType::Text, text.c_str(),
                                            static_cast<std::uint32_t>(text.size() + 1)) == 0;
}

}  // namespace orva::app
