/*
 * Builds a chart's popup menus as trees of MenuItem values and reads or inverts the switches those
 * menus tick. Two constant tables supply the rows: one maps setting ids to overlays, the other
 * maps command ids to settings pages. A switch is stored either as a byte or as a bool flag the
 * chart hands out by name, so SwitchOn and InvertSwitch try the byte first and the flag second.
 * BuildChartMenu nests the results of the overlay, indicator and preferences builders, while
 * BuildToolMenu uses no chart and strikes items from a full list. The trees are snapshots: once a
 * switch, the chart type or a shown study changes, the menu must be built again.
 */
#include "chartview/ChartMenus.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "chart/ChartSettingsTable.h"
#include "chart/OrvaChart.h"
#include "chartview/PanelStudies.h"
#include "platform/Utf8.h"

namespace orva::chartview {

namespace {


// The switches, by the setting id of their switch. The Chart Overlays menu
// lists the ones with a menu text (in its own order, below).
constexpr std::array<OverlaySwitch, 27> kSwitches{{
    {77, "Moving Averages", 97},
    {95, nullptr, -1},  // proportional bar width
    {96, nullptr, -1},
    {104, "Daily", 50},
    {105, "Weekly", 50},
    {106, "Monthly", 50},
    {119, "Bollinger Bands", 94},
    {120, "10 x 8 MAC", 96},
    {121, nullptr, 96},
    {136, "Historical Averages", 68},
    {141, "Parabolic SAR", 72},
    {153, nullptr, -1},  // autoscale
    {162, nullptr, -1},  // on-screen text
    {165, "Donchian Channels", 95},
    {182, "Herd Tide", 30},
    {183, "Crest Lines", 31},
    {191, "Ribbon", 99},
    {224, nullptr, -1},  // buy/sell arrows
    {243, "Zig Zag", 98},
    {246, nullptr, -1},
    {247, nullptr, -1},
    {359, "Alligator", 32},
    {368, "Keltner Bands", 33},
    {608, "Ichimoku Kinko Hyo", 36},
    {643, "Candlestick Auto-Recognition", 37},
    {690, "Volume By Price", 38},
    {700, "ATR Stop", 39},
}};

// Table order is the order of the items in the Overlay Preferences menu, so the command ids need
// not ascend. The ids fill 4102 to 4118 without a gap or a repeat, matching kOverlaySettingsFirst
// and kOverlaySettingsLast. A new row also needs a case in BuildChartMenu, since a page without
// one stays hidden.
constexpr std::array<OverlayPage, 17> kPages{{
    {4102, "Crest Lines", 31},
    {4103, "Alligator", 32},
    {4117, "ATR Stop", 39},
    {4104, "Bollinger Bands", 94},
    {4105, "Herd Tide", 30},
    {4115, "Candlestick Auto-Recognition", 37},
    {4106, "Donchian Channels", 95},
    {4107, "Historical Averages", 68},
    {4114, "Ichimoku Kinko Hyo", 36},
    {4108, "Keltner Bands", 33},
    {4109, "Moving Averages", 97},
    {4110, "10 x 8 MAC", 96},
    {4111, "Parabolic SAR", 72},
    {4112, "Pivot Points", 50},
    {4113, "Ribbon", 99},
    {4116, "Volume By Price", 38},
    {4118, "Zig Zag", 98},
}};

/// The switch rows of the settings table: the display section's row of the
/// id, else the first row of any section but the construction-only one.
const orva::chart::ChartSettingRow* RowOf(int settingId) {
    const orva::chart::ChartSettingRow* found = nullptr;
    for (const orva::chart::ChartSettingRow& row : orva::chart::ChartSettingRows()) {
        if (row.id != settingId || row.section == orva::chart::kConstructionOnlySection) continue;
        // Rows of another value kind are passed over because the callers treat the result as an
        // on/off value: SwitchByteOf hands its member out as a single byte and InvertSwitch writes
        // 0 or 1 there.
        if (row.kind != orva::chart::SettingValueKind::Flag) continue;
        if (row.section == orva::chart::kDisplaySection) return &row;
        // The first match outside the display section is kept, not returned, because a display row
        // of the same id may still follow and takes precedence.
        if (found == nullptr) found = &row;
    }
    return found;
}

MenuItem Item(int id, std::string text, bool checked = false) {
    MenuItem m;
    m.id = id;
    m.text = std::move(text);
    m.checked = checked;
    return m;
}

// The id stays 0, as a title is not a command. FindSubmenu recognises a submenu by its having
// items, so one built from an empty list is not found by its title.
MenuItem Submenu(std::string title, std::vector<MenuItem> items) {
    MenuItem m;
    m.text = std::move(title);
    m.submenu = std::move(items);
    return m;
}

// The id is the switch base plus the setting id, so 183 becomes command 3283 and the setting id
// can be had back by subtraction. The text becomes a std::string and must not be null, which rules
// out passing the menuText of a row that has none.
MenuItem SwitchItem(const orva::chart::OrvaChart& chart, int settingId, const char* text) {
    return Item(cmd::kSwitchBase + settingId, text, SwitchOn(chart, settingId));
}

}  // namespace

// Searches depth first, the item itself before its children, and returns the first match.
// Separators and filled submenus carry id 0 as well, so they are excluded before the ids are
// compared. The pointer leads into this tree and lasts only as long as the tree is unchanged.
const MenuItem* MenuItem::Find(int commandId) const {
    if (!separator && submenu.empty() && id == commandId) return this;
    for (const MenuItem& m : submenu)
        if (const MenuItem* f = m.Find(commandId)) return f;
    return nullptr;
}

// An item without children never matches, whatever its text. This matters in the chart menu, where
// "Indicator Preferences" is a plain command inside the Indicators submenu and also the title of
// the submenu after it: the search meets the command first and must go past it.
const MenuItem* MenuItem::FindSubmenu(const std::string& title) const {
    if (!submenu.empty() && text == title) return this;
    for (const MenuItem& m : submenu)
        if (const MenuItem* f = m.FindSubmenu(title)) return f;
    return nullptr;
}

std::span<const OverlaySwitch> OverlaySwitches() { return kSwitches; }

// Null for an id without a row; otherwise a pointer into the constant table, valid for the whole
// run.
const OverlaySwitch* FindOverlaySwitch(int settingId) {
    for (const OverlaySwitch& s : OverlaySwitches())
        if (s.settingId == settingId) return &s;
    return nullptr;
}

// Null also when the id does have a row but its value is a record flag; SwitchFlagOf serves those.
// The split keeps a bool flag from being handed out as a settings byte.
std::uint8_t* SwitchByteOf(orva::chart::OrvaChart& chart, int settingId) {
    // This switch is a member of the chart itself, not of chart.settings, so it is answered before
    // the settings table is searched.
    if (settingId == kFluxorSwitch) return &chart.SHOW_FLUXOR;
    const orva::chart::ChartSettingRow* row = RowOf(settingId);
    if (row == nullptr || row->IsRecordFlag()) return nullptr;
    return static_cast<std::uint8_t*>(row->member(chart.settings));
}

// The counterpart of SwitchByteOf for record flags, which the chart looks up by the row's name. Id
// 690 skips the table and asks for its flag by a fixed name.
bool* SwitchFlagOf(orva::chart::OrvaChart& chart, int settingId) {
    if (settingId == 690) return chart.RecordShowFlag("SHOW_VOLBP");
    const orva::chart::ChartSettingRow* row = RowOf(settingId);
    if (row == nullptr || !row->IsRecordFlag()) return nullptr;
    return chart.RecordShowFlag(row->name);
}

bool SwitchOn(const orva::chart::OrvaChart& chart, int settingId) {
    // The two lookups take a chart they may hand out for writing, so const is cast away here; the
    // pointers are only read through.
    auto& c = const_cast<orva::chart::OrvaChart&>(chart);
    if (const std::uint8_t* b = SwitchByteOf(c, settingId)) return *b != 0;
    if (const bool* f = SwitchFlagOf(c, settingId)) return *f;
    return false;
}

// Any non-zero byte counts as on: a stored 2 becomes 0, and the next call makes it 1. Just this
// one value changes, so a switch that must turn others off needs that done by the caller.
bool InvertSwitch(orva::chart::OrvaChart& chart, int settingId) {
    if (std::uint8_t* b = SwitchByteOf(chart, settingId)) {
        *b = *b != 0 ? 0 : 1;
        return true;
    }
    if (bool* f = SwitchFlagOf(chart, settingId)) {
        *f = !*f;
        return true;
    }
    return false;
}

std::span<const OverlayPage> OverlayPages() { return kPages; }

const OverlayPage* FindOverlayPage(int commandId) {
    for (const OverlayPage& p : kPages)
        if (p.commandId == commandId) return &p;
    return nullptr;
}

std::string MenuLabelText(const std::string& text) {
    std::string label;
    // Each tab grows the text by one byte, so the two spare bytes cover two tabs; more tabs merely
    // make the string grow. "AD\tName" comes out as "AD  Name", and a space already after the tab
    // is kept, giving three.
    label.reserve(text.size() + 2);
    for (const char c : text) {
        if (c == '\t')
            label += "  ";
        else
            label += c;
    }
    return label;
}

std::vector<MenuItem> BuildIndicatorMenu(const orva::chart::OrvaChart& chart) {
    std::vector<MenuItem> items;
    for (const PanelStudy& s : PanelStudies()) {
        // The last argument is false for the toggle menu and true for the preferences menu; some
        // studies are offered in one and not in the other on the same chart type.
        if (!StudyOffered(s, chart.TYPE, false)) continue;
        items.push_back(Item(cmd::kStudyToggleBase + s.number, StudyMenuText(s), chart.IsStudyShown(s.number)));
    }
    // The tick comes from a setting of its own, not from counting the studies shown.
    items.push_back(Item(cmd::kShowAllStudies, "Show All", chart.settings.SHOW_ALL != 0));
    items.push_back(MenuItem::Separator());
    items.push_back(Item(cmd::kIndicatorSettings, "Indicator Preferences"));
    return items;
}

// Empty when no offered study is shown. The ids start from another base than the toggles, so study
// 22 is toggled by 3022 and has its settings opened by 3922.
std::vector<MenuItem> BuildIndicatorPrefsMenu(const orva::chart::OrvaChart& chart) {
    std::vector<MenuItem> items;
    for (const PanelStudy& s : PanelStudies()) {
        if (!StudyOffered(s, chart.TYPE, true) || !chart.IsStudyShown(s.number)) continue;
        items.push_back(Item(cmd::kStudySettingsBase + s.number, StudyMenuText(s)));
    }
    return items;
}

std::vector<MenuItem> BuildOverlayMenu(const orva::chart::OrvaChart& chart) {
    const bool spread = chart.TYPE == chart::chart_type::kSpread;
    std::vector<MenuItem> items;
    // The order on screen is that of this list, not of the switch table. The lookup result is used
    // without a null test, so each id listed here and in the next loop must have a table row with
    // a menu text.
    for (const int s : {183, 182, 643, 191}) items.push_back(SwitchItem(chart, s, FindOverlaySwitch(s)->menuText));
    items.push_back(MenuItem::Separator());
    for (const int s : {359, 700, 119, 165, 136, 608, 368, 77, 120, 141}) {
        if (s == 136 && spread) continue;
        items.push_back(SwitchItem(chart, s, FindOverlaySwitch(s)->menuText));
    }
    if (chart.TYPE == chart::chart_type::kContractDaily) {
        // The three periods are separate switches that may be on together, and they share one
        // settings page, overlay 50.
        items.push_back(Submenu("Pivot Points", {SwitchItem(chart, 104, "Daily"), SwitchItem(chart, 105, "Weekly"),
                                                 SwitchItem(chart, 106, "Monthly")}));
    }
    if (!spread) items.push_back(SwitchItem(chart, 690, "Volume By Price"));
    items.push_back(SwitchItem(chart, 243, "Zig Zag"));
    return items;
}

std::vector<MenuItem> BuildChartMenu(const orva::chart::OrvaChart& chart, int menuBar, bool showTools) {
    std::vector<MenuItem> menu;
    const int count = chart.GetBarCount();
    // The inner max keeps the upper bound from falling to -1 on a chart without bars, where
    // std::clamp would have undefined behaviour. With 50 bars, 9999 becomes 49 and -5 becomes 0.
    const int bar = std::clamp(menuBar, 0, std::max(count - 1, 0));
    menu.push_back(Item(cmd::kPlayTo, "Play To: " + orva::platform::WideToUtf8(chart.GetBarDateText(bar))));
    menu.push_back(MenuItem::Separator());
    menu.push_back(Submenu("Chart Overlays", BuildOverlayMenu(chart)));

    std::vector<MenuItem> pages;
    auto on = [&chart](int s) { return SwitchOn(chart, s); };
    for (const OverlayPage& p : kPages) {
        bool shown = false;
        // A page is listed while a switch of its overlay is on. The cases name the setting ids
        // because one page can answer to several switches.
        switch (p.commandId) {
            case 4102: shown = on(183); break;
            case 4103: shown = on(359); break;
            case 4117: shown = on(700); break;
            case 4104: shown = on(119); break;
            case 4105: shown = on(182); break;
            case 4115: shown = on(643); break;
            case 4106: shown = on(165); break;
            // BuildOverlayMenu leaves this overlay out on a spread, so its page is held back too,
            // even when the switch was left on.
            case 4107: shown = on(136) && chart.TYPE != chart::chart_type::kSpread; break;
            case 4114: shown = on(608); break;
            case 4108: shown = on(368); break;
            case 4109: shown = on(77); break;
            // Switches 120 and 121 both belong to overlay 96, so either one brings up the shared
            // page.
            case 4110: shown = on(120) || on(121); break;
            case 4111: shown = on(141); break;
            case 4112: shown = on(104) || on(105) || on(106); break;
            case 4113: shown = on(191); break;
            case 4116: shown = on(690); break;
            case 4118: shown = on(243); break;
            default: break;
        }
        if (shown) pages.push_back(Item(p.commandId, p.text));
    }
    // With no overlay on, the submenu is left out altogether instead of being shown empty.
    if (!pages.empty()) menu.push_back(Submenu("Overlay Preferences", std::move(pages)));
    menu.push_back(Submenu("Indicators", BuildIndicatorMenu(chart)));
    menu.push_back(Submenu("Indicator Preferences", BuildIndicatorPrefsMenu(chart)));
    menu.push_back(MenuItem::Separator());
    menu.push_back(Item(cmd::kChartPreferences, "Chart Preferences"));

    std::vector<MenuItem> types;
    const int current = chart.settings.TICK_STYLE;
    // Price bar types share the switch base with the setting ids: type 3 is command 3103. That
    // works because types stop at 7 while the lowest setting id in the switch table is 77.
    auto type = [&](int t, const char* text) {
        MenuItem m = Item(cmd::kSwitchBase + t, text, current == t);
        m.radio = true;
        types.push_back(std::move(m));
    };
    // A spread offers two types. If its stored style is another one, such as 3, no item is marked.
    if (chart.TYPE == chart::chart_type::kSpread) {
        type(2, "Close");
        type(7, "Close EX");
    } else {
        type(0, "OHLC");
        type(1, "HLC");
        type(2, "Close");
        type(7, "Close EX");
        type(3, "Candle");
        type(4, "None");
    }
    menu.push_back(Submenu("Price Bar Type", std::move(types)));
    // Rows 95, 153 and 224 have no menu text in the switch table, so their texts are given here.
    menu.push_back(SwitchItem(chart, 95, "Proportional Width"));
    menu.push_back(SwitchItem(chart, 153, "Autoscale Chart"));
    menu.push_back(Item(cmd::kCenterChart, "Center Chart"));
    menu.push_back(SwitchItem(chart, 224, "Show Buy/Sell Arrows"));
    menu.push_back(Item(cmd::kShowDrawingTools, "Show Drawing Tools", showTools));
    menu.push_back(Item(cmd::kDeleteAllTools, "Delete Drawing Tools"));
    // This item has a command id of its own, though its tick is read from switch 162; the id is
    // not kSwitchBase + 162.
    menu.push_back(Submenu("On Screen Text", {Item(cmd::kOnScreenText, "Show On Screen Text", SwitchOn(chart, 162))}));
    menu.push_back(MenuItem::Separator());
    menu.push_back(Item(cmd::kApplySettingsToAllCharts, "Apply Settings To All Charts"));
    menu.push_back(Item(cmd::kSaveSettingsAsMyDefaults, "Save Settings As My Defaults"));
    menu.push_back(Item(cmd::kHelp, "Help"));
    return menu;
}

// Starts from all eleven items in their final order and takes away what the tool type does not
// use, so the order is set in this one list. Separators go in last, by position.
std::vector<MenuItem> BuildToolMenu(int toolType, bool locked, int schiffHit, const MarkerMenuState& marker) {
    namespace tt = orva::tools::tooltype;
    std::vector<MenuItem> menu{Item(cmd::kShowRetracements, "Sho&w Retracements"),
                               Item(cmd::kAddSchiffMedian, "Add Schiff Median"),
                               Item(cmd::kLock, "Lock", locked),
                               Item(cmd::kEditOrder, "Edit Order"),
                               Item(cmd::kDelete, "&Delete"),
                               Item(cmd::kDeleteAllTools, "Delete All Tools"),
                               Item(cmd::kClosePosition, "Close Position"),
                               Item(cmd::kSendToBack, "Send To Back"),
                               Item(cmd::kPreferences, "Preferences"),
                               Item(cmd::kExercise, "&Exercise"),
                               Item(cmd::kHelp, "Help")};
    // An id that is no longer in the menu is ignored, so the branches below may strike the same
    // item twice.
    auto remove = [&menu](std::initializer_list<int> ids) {
        for (const int id : ids) {
            menu.erase(std::remove_if(menu.begin(), menu.end(), [id](const MenuItem& m) { return m.id == id; }),
                       menu.end());
        }
    };
    // Changes the text alone; the id, and so the command sent, stays the same. Does nothing once
    // the item has been removed.
    auto relabel = [&menu](int id, const char* text) {
        for (MenuItem& m : menu)
            if (m.id == id) m.text = text;
    };
    switch (toolType) {
        case tt::kRiskReward: case tt::kText: case tt::kCrosshair:
            remove({cmd::kShowRetracements, cmd::kExercise, cmd::kClosePosition, cmd::kAddSchiffMedian});
            relabel(cmd::kEditOrder, "Edit");
            break;
        case tt::kDollarCalc: case tt::kStamp:
            remove({cmd::kEditOrder, cmd::kShowRetracements, cmd::kExercise, cmd::kClosePosition,
                    cmd::kAddSchiffMedian});
            break;
        case tt::kPitchfork:
            remove({cmd::kShowRetracements, cmd::kEditOrder, cmd::kExercise, cmd::kClosePosition});
            // The median item needs a hit value of 2 or more from the pitchfork's body test.
            if (schiffHit < 2) remove({cmd::kAddSchiffMedian});
            break;
        case tt::kFibArcs:
            remove({cmd::kEditOrder, cmd::kExercise, cmd::kClosePosition, cmd::kAddSchiffMedian});
            break;
        case tt::kOrderFutures: case tt::kOrderOption: case tt::kOrderPhysical: {
            if (toolType != tt::kOrderOption) remove({cmd::kExercise});
            remove({cmd::kShowRetracements, cmd::kDeleteAllTools, cmd::kAddSchiffMedian, cmd::kLock, cmd::kHelp});
            relabel(cmd::kDelete, "Delete Order");
            // The Autopilot's own futures orders are neither edited nor closed here.
            if (toolType == tt::kOrderFutures && marker.autopilot) remove({cmd::kClosePosition, cmd::kEditOrder});
            // Positions count the items left at that moment, including separators already put in,
            // so removals must come first. A position past the end is held to the end.
            auto separatorAt = [&menu](std::size_t at) {
                menu.insert(menu.begin() + static_cast<std::ptrdiff_t>(std::min(at, menu.size())),
                            MenuItem::Separator());
            };
            if (!marker.position) {
                // A working order: edited or deleted, not closed.
                remove({cmd::kClosePosition});
                if (toolType == tt::kOrderOption) remove({cmd::kExercise});
            } else if (toolType == tt::kOrderOption) {
                // Leaves Close Position, Send To Back, Preferences and Exercise, the base for the
                // positions below.
                remove({cmd::kEditOrder, cmd::kDelete});
                if (marker.soldOption) {
                    remove({cmd::kExercise});
                    separatorAt(1);
                } else {
                    separatorAt(1);
                    // Position 4 counts the separator just inserted at 1, which puts this one
                    // between Preferences and Exercise.
                    separatorAt(4);
                }
            } else if (toolType == tt::kOrderFutures) {
                remove({cmd::kEditOrder, cmd::kDelete});
                separatorAt(1);
            } else {
                // For a physical position the edit command stays under a new text, so two items
                // precede the separator instead of one.
                relabel(cmd::kEditOrder, "Physical Commodities Setup");
                remove({cmd::kDelete});
                separatorAt(2);
            }
            break;
        }
        // These types keep the whole starting list, unlike the default case, which strips five
        // items.
        case 31: case tt::kPlacePut: case tt::kPlaceCall: case 37:
            break;
        default:
            remove({cmd::kShowRetracements, cmd::kEditOrder, cmd::kExercise, cmd::kClosePosition,
                    cmd::kAddSchiffMedian});
            break;
    }
    return menu;
}

}  // namespace orva::chartview
