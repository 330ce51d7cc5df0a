#pragma once
// The chart window's input rules as data: what a key does with and without
// the Ctrl flag, what a wheel step does with its modifiers, which mouse mode
// a left press starts in each zone and which cursor each zone shows. The
// window (chartview/wx/ChartView) turns toolkit events into these inputs and
// ChartViewController carries the answers out.
#include "chartview/ChartAxes.h"
#include "chartview/ViewZones.h"
#include "platform/DrawSurface.h"

namespace orva::chartview {

using orva::platform::Point;

/// Modifier keys of an input event.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool capsLock = false;
    bool tab = false;  ///< Tab held (with Ctrl and Shift on the corner box: the axis changes sides)
};

/// The keys the chart window handles; every other key is Other.
enum class Key {
    Backspace, Delete, Tab, Control, Space, PageUp, PageDown, Home, End,
    Left, Right, Up, Down, KeypadPlus, KeypadMinus, Escape, Other
};

/// What a key does.
enum class KeyAction {
    PassOn,             ///< default processing (the key is not the chart's)
    Nothing,            ///< taken, nothing happens (Space; Up and Down without Ctrl)
    DeleteTool,         ///< delete the tool being placed, else the selected tool
    CancelPlacement,    ///< delete the tool being placed; without one the key is passed on
    SwitchChart,        ///< previous chart with Shift, else the next one; then take the focus
    CtrlDown,           ///< set the Ctrl flag and the Ctrl option of the placing or selected tool
    ShiftPricesDown,    ///< autoscale off; the content moves up by `amount` (a divisor of the price area's height)
    ShiftPricesUp,      ///< autoscale off; the content moves down by `amount`
    ShiftPricesDownPx,  ///< autoscale off; by `amount` pixels
    ShiftPricesUpPx,
    StepBar,            ///< the replay position moves `amount` bars (with Shift `shiftAmount`)
    ScrollPixels,       ///< the content moves `amount` pixels right (positive) or left
    ToolQuantity,       ///< a selected risk/reward or dollar calculator tool gets `amount` more
};

struct KeyRule {
    KeyAction action = KeyAction::PassOn;
    int amount = 0;
    int shiftAmount = 0;      ///< StepBar with Shift held
    bool stopsPlayback = false;  ///< a single step: playback state 2 or 8, then 5 (stopped)
};

/// The rule of a key, by the view's Ctrl flag (not the live key state).
KeyRule KeyRuleFor(Key key, bool ctrlFlag);

/// What a wheel step does.
enum class WheelAction { ScrollPixels, ShiftPricesUp, ShiftPricesDown };

struct WheelRule {
    WheelAction action = WheelAction::ShiftPricesUp;
    /// ScrollPixels: pixels the content moves right (earlier bars come into
    /// view) per bar spacing, negative to the left; ShiftPrices: pixels, or
    /// -1 for one bar spacing.
    double bars = 0;
    int pixels = 0;
    bool autoscaleOff = false;
};

/// The rule of one wheel step; `towardUser` for a negative delta.
WheelRule WheelRuleFor(bool towardUser, bool shift, bool ctrl);

/// The mouse modes: the drag a left press starts.
enum class MouseMode { None = 0, PriceAxisDrag = 1, DateAxisDrag = 2, SplitterDrag = 3, Pan = 4, PanelSwitch = 5 };

/// The zone under a point, in the order the press tests them.
enum class Zone {
    None, NavigationBar, Corner, PanelAxis, Splitter, BarSpacingUp, BarSpacingDown, ScaleUp, ScaleDown,
    PriceAxis, DateAxis, PriceArea, Panel
};

/// The zone of a point; the axis buttons are found before the axes that hold them.
Zone ZoneAt(const ViewZones& zones, const AxisButtons& buttons, Point p);

/// Which half of the navigation strip holds x: true for the previous chart
/// (the left half; with an odd width its middle column too).
bool InPreviousHalf(const Rect& navigationBar, int x);

/// The cursor shapes.
enum class CursorShape { Arrow, Cross, SizeAll, SizeNS, SizeWE, Hand, No, Unchanged };

/// The cursor over a zone with tool type `tool` current (0 none, 31 pan).
CursorShape CursorFor(Zone zone, int tool, bool ctrlHeld);

/// The step code of the scale buttons' repeat: 1 at the second firing, 2
/// from the third to the sixth, 4 to the 14th, 10 to the 19th, then 20.
int AutoRepeatCode(int count);

}  // namespace orva::chartview
