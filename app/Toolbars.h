#pragma once
// The main frame's docking bars as data: the eleven toolbars and the current
// price bar, each with its identifier (the key of the saved layout), caption,
// default edge, picture shape and buttons; the picture and button sizes for
// the screen's resolution; the first layout of the bars; and the check that
// a saved layout names only bars the frame has.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orva::app {

enum class DockSide { Top, Right, Bottom };

/// How wide a bar's pictures are, for the icon size s.
enum class ImageShape {
    Square,  ///< s x s
    Triple,  ///< 3s x s (the order placement buttons)
    Wide,    ///< 36, 54 or 71 x s (the indicator and overlay buttons)
    None,    ///< the current price bar: no buttons
};

/// One button: its command and the index of its picture in the bar's
/// strip; a command of 0 is a separator.
struct ToolbarButton {
    int command;
    int image;
};

struct ToolbarDef {
    int barId;              ///< the bar's identifier, its name in the saved layout
    const char* caption;    ///< the title shown when it floats
    DockSide side;          ///< the edge of the first layout
    ImageShape shape;
    const char* splashText; ///< shown on the splash window while the bar is made
    int viewCommand;        ///< the View menu command that shows and hides it
    const char* viewText;   ///< that command's menu text
    std::span<const ToolbarButton> buttons;
};

namespace bar_id {
inline constexpr int kFile = 313;
inline constexpr int kChartTools = 328;
inline constexpr int kAdvancedTools = 326;
inline constexpr int kNotationTools = 335;
inline constexpr int kAccountingTools = 323;
inline constexpr int kOrderTools = 1237;
inline constexpr int kSizing = 340;
inline constexpr int kPlayControls = 336;
inline constexpr int kCurrentPrice = 32940;
inline constexpr int kOverlays = 343;
inline constexpr int kIndicators = 332;
inline constexpr int kAddOnIndicators = 342;
}  // namespace bar_id

/// The bars in the order the frame makes them.
std::span<const ToolbarDef> Toolbars();
const ToolbarDef* FindToolbar(int barId);
/// The bar whose View command this is; null when none.
const ToolbarDef* FindToolbarByViewCommand(int command);
/// The bar's name in the saved layout: "Bar" and its identifier.
std::string ToolbarPaneName(int barId);
/// The physical-commodity buttons of the Order Placement bar (CASH, the cash
/// transaction, and PHYS, the setup): shown only while the book hedges.
bool IsPhysicalCommodityButton(int command);
/// The buttons a bar shows, in order: all of its buttons, the physical-commodity
/// ones only while `hedging`.
std::vector<ToolbarButton> ShownButtons(const ToolbarDef& def, bool hedging);

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};
/// The icon size for the screen's pixels per logical inch across: 20, 30 or 40.
int IconSizeFor(int pixelsPerInch);
/// A picture of the bar's shape at icon size s, and a button around it.
PixelSize ImageSizeFor(ImageShape shape, int iconSize);
PixelSize ButtonSizeFor(ImageShape shape, int iconSize);

/// Where a bar starts: its edge, its row on that edge (0 nearest the middle
/// of the frame's edge), its place in the row, and whether it is shown.
struct BarPlacement {
    int barId = 0;
    DockSide side = DockSide::Top;
    int row = 0;
    int position = 0;
    bool shown = true;
    bool operator==(const BarPlacement&) const = default;
};
/// The first layout on a screen whose full-screen client width is
/// `screenWidth`, with the bars' widths in pixels in Toolbars() order. A row
/// of the top or bottom edge that would run past the screen's right edge goes
/// on in the next row.
std::vector<BarPlacement> DefaultToolbarLayout(int screenWidth, std::span<const int> barWidths);

/// A bar docked in a row of the top or bottom edge, where the frame shows it:
/// its row (0 at the frame's edge), its left edge within the row and its width.
struct DockedBar {
    int barId = 0;
    int row = 0;
    int x = 0;
    int width = 0;     ///< the whole width its buttons need, not what the frame leaves it
    bool shown = true; ///< a hidden bar keeps its place for when it is shown again
};
/// Where a docked bar goes: its row and its offset in the row, in pixels.
struct DockedPlace {
    int barId = 0;
    int row = 0;
    int x = 0;
    bool operator==(const DockedPlace&) const = default;
};
/// The bars of one edge laid into rows no wider than `available` (the
/// frame's width): a bar that would run past it starts a new row right after
/// its own at x = 0, the bars after it following it there side by side, and
/// the rows further in move one row on. A bar wider than `available` alone
/// in its row stays. The bars that fit keep their place. A bar starts no
/// further left than the end of the bar before it in its row (the frame
/// pushes it there), so a bar that grew moves the ones after it on.
std::vector<DockedPlace> WrapDockRows(std::vector<DockedBar> bars, int available);

/// The rows of the frame's docked bars as the user left them, kept while the
/// frame's width wraps and unwraps them: narrowed, a row that no longer fits
/// goes on in the next; widened again, the rows come back together; saved,
/// the layout is the one the user left, so that the next start wraps it for
/// its own width. Each dock (an edge and its layer) is kept apart.
class DockRowFlow {
public:
    /// The places of the shown bars of one dock at the width `available`.
    /// `current` is every bar of the dock as the frame shows it now, hidden
    /// ones too. When its shown bars lie in the rows and order this flow gave
    /// them last, they flow from the rows the user left; otherwise the user
    /// moved a bar (or a saved layout was loaded) and the current layout is
    /// taken as the one the user left.
    std::vector<DockedPlace> Flow(int dock, const std::vector<DockedBar>& current, int available);
    /// The rows the user left for the dock: every bar it has seen, in place.
    std::vector<DockedPlace> Unwrapped(int dock) const;

private:
    struct Dock {
        std::vector<DockedBar> left;      ///< the layout the user left
        std::vector<DockedPlace> placed;  ///< the places given out last
    };
    std::vector<std::pair<int, Dock>> docks_;
    Dock& DockOf(int dock);
};

/// The bar names a saved layout lists ("name=" of each pane entry, '|' separated).
std::vector<std::string> PerspectivePaneNames(std::string_view perspective);
/// A saved layout can be loaded: it is not empty and every pane it names is
/// one of `known` (a layout naming a bar the frame lacks is not loaded).
bool IsPerspectiveValid(std::string_view perspective, std::span<const std::string> known);

/// The bars' layout as the profile keeps it (the value "Layout" of the
/// profile's "MainToolBars" group; a layout is longer than a profile text
/// entry may be); empty when none is stored.
std::string LoadBarLayout();
/// Stores the layout; false when it could not be written.
bool SaveBarLayout(std::string_view layout);

}  // namespace orva::app
