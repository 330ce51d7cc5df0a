#pragma once
// The chart window's commands and popup menus, as data. One table holds the
// overlay and display switches (by the setting id of their switch: the menu
// item, the toggle and the overlay whose settings page a switch-on shows);
// the command ids of the window are declared once here; the builders lay the
// chart menu, the Indicators and Indicator Preferences menus and the tool
// menu out from these rows for a chart. The window turns a MenuItem tree into
// a toolkit menu.
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart

namespace orva::chartview {

/// One menu entry: a command, a separator or a submenu.
struct MenuItem {
    int id = 0;  ///< 0 for a separator or a submenu
    std::string text;
    bool checked = false;
    bool radio = false;
    bool separator = false;
    std::vector<MenuItem> submenu;

    static MenuItem Separator() {
        MenuItem m;
        m.separator = true;
        return m;
    }
    /// The item with this id in the tree (null when none).
    const MenuItem* Find(int commandId) const;
    /// The submenu with this text in the tree (null when none).
    const MenuItem* FindSubmenu(const std::string& title) const;
};

/// The chart window's command ids. The dynamic ranges do not overlap: study
/// toggles, price bar types and display switches, study settings pages,
/// overlay settings pages.
namespace cmd {
inline constexpr int kStudyToggleBase = 3000;     ///< + study number
inline constexpr int kSwitchBase = 3100;          ///< + price bar type (0 to 7) or a switch's setting id
inline constexpr int kStudySettingsBase = 3900;   ///< + study number (3900 to 3935)
inline constexpr int kPlayTo = 3270;
inline constexpr int kOnScreenText = 4080;
inline constexpr int kOverlaySettingsFirst = 4102;
inline constexpr int kOverlaySettingsLast = 4118;
inline constexpr int kShowAllStudies = 12345;
inline constexpr int kIndicatorSettings = 12346;
inline constexpr int kChartPreferences = 988;
inline constexpr int kCenterChart = 33970;
inline constexpr int kShowDrawingTools = 1058;
inline constexpr int kDeleteAllTools = 33899;
inline constexpr int kApplySettingsToAllCharts = 1055;
inline constexpr int kSaveSettingsAsMyDefaults = 1056;
inline constexpr int kHelp = 992;
inline constexpr int kShowRetracements = 1035;
inline constexpr int kAddSchiffMedian = 32993;  ///< apart from the frame's command ids
inline constexpr int kLock = 33896;
inline constexpr int kEditOrder = 974;
inline constexpr int kDelete = 989;
inline constexpr int kClosePosition = 33955;
inline constexpr int kSendToBack = 1033;
inline constexpr int kPreferences = 32894;
inline constexpr int kExercise = 990;
}  // namespace cmd

/// A display or overlay switch, by the setting id of its switch.
struct OverlaySwitch {
    int settingId;
    const char* menuText;  ///< the Chart Overlays item; null when the switch has no item there
    int overlayId;         ///< the overlay whose settings page a switch-on shows; -1 none
};

/// Every switch the window toggles (the Chart Overlays items, the chart menu's
/// ticked items and the on-screen text), by setting id.
std::span<const OverlaySwitch> OverlaySwitches();
const OverlaySwitch* FindOverlaySwitch(int settingId);

/// The chart's switch of a setting id; null when the chart has none.
std::uint8_t* SwitchByteOf(orva::chart::OrvaChart& chart, int settingId);
/// The overlay switch whose switching on switches the moving averages and both
/// MAC pairs off.
inline constexpr int kFluxorSwitch = 96;
bool* SwitchFlagOf(orva::chart::OrvaChart& chart, int settingId);
/// Whether the switch is on (false when the chart has none).
bool SwitchOn(const orva::chart::OrvaChart& chart, int settingId);
/// Inverts the switch; false when the chart has none.
bool InvertSwitch(orva::chart::OrvaChart& chart, int settingId);

/// The overlay settings pages of the Overlay Preferences menu: command id,
/// text, overlay id.
struct OverlayPage {
    int commandId;
    const char* text;
    int overlayId;
};
std::span<const OverlayPage> OverlayPages();
const OverlayPage* FindOverlayPage(int commandId);

/// The label a toolkit menu shows for an item's text. A tab parts the
/// item's columns (a study's code and its name); the toolkit would take what
/// follows it for a shortcut key and show the code alone, so the columns are
/// shown side by side, two spaces apart. Mnemonic marks stay as they are.
std::string MenuLabelText(const std::string& text);

/// The Indicators menu of a chart: one ticked item per offered study, then
/// "Show All" and "Indicator Preferences".
std::vector<MenuItem> BuildIndicatorMenu(const orva::chart::OrvaChart& chart);
/// The Indicator Preferences menu: one item per offered and shown study.
std::vector<MenuItem> BuildIndicatorPrefsMenu(const orva::chart::OrvaChart& chart);
/// The Chart Overlays menu, each item ticked by its switch.
std::vector<MenuItem> BuildOverlayMenu(const orva::chart::OrvaChart& chart);
/// The chart menu of the price area; `menuBar` the right-clicked bar (held
/// within the bars for the "Play To" date); `showTools` setting 190.
std::vector<MenuItem> BuildChartMenu(const orva::chart::OrvaChart& chart, int menuBar, bool showTools);
/// What an order marker's menu depends on: whether it shows an open position
/// (or a working order), a sold option, and an order the Autopilot made.
struct MarkerMenuState {
    bool position = false;
    bool soldOption = false;
    bool autopilot = false;
};
/// The tool menu of a drawing tool or order marker of `toolType`, locked or
/// not; `schiffHit` what the pitchfork's body test returned; `marker` the
/// state of an order marker's order.
std::vector<MenuItem> BuildToolMenu(int toolType, bool locked, int schiffHit, const MarkerMenuState& marker = {});

}  // namespace orva::chartview
