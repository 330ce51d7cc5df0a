/*
 * Checks the menu builders and switch functions against charts made by TestBookChart, mostly by
 * comparing complete lists of item texts, so an extra, lost or misplaced item fails as well. Texts
 * and CollectIds flatten menus for those comparisons. Table-driven cases cover the chart types,
 * tool types and order marker states, and other tests change a chart's settings and then build its
 * menu. The builders return snapshots, so each test sets the chart up before it builds.
 */
#include "chartview/ChartMenus.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "chartview/ChartViewTesting.h"
#include "chartview/PanelStudies.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"

namespace orva::chartview {
namespace {

using test::TestBookChart;

// Lists one level only: a submenu appears as its title and a separator as "-", which lets the
// expected lists show where the separators stand.
std::vector<std::string> Texts(const std::vector<MenuItem>& items) {
    std::vector<std::string> out;
    for (const MenuItem& m : items) out.push_back(m.separator ? "-" : m.text);
    return out;
}

// Walks the whole tree, adding to ids without clearing it. Separators and submenu titles have id 0
// and are skipped, or they would count as repeated commands.
void CollectIds(const std::vector<MenuItem>& items, std::vector<int>& ids) {
    for (const MenuItem& m : items) {
        if (m.id != 0) ids.push_back(m.id);
        CollectIds(m.submenu, ids);
    }
}

class ChartMenusTest : public testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so this is constructed before the test body
    // and outlives the TestBookChart created there.
    orva::platform::ScopedMemoryRegistry registry_;
};

TEST_F(ChartMenusTest, StudiesOfferedPerChartType) {
    struct Case {
        const char* name;
        int chartType;
        bool settingsMenu;
        std::set<int> missing;  ///< studies not offered
    } cases[] = {
        {"contract daily: every study", 1, false, {}},
        {"long-term: no option studies, no Quartz Nine", 3, false, {15, 19, 23, 26, 35}},
        {"long-term settings menu: option studies stay", 3, true, {35}},
        {"spread: no COT, no option studies", 5, false, {5, 15, 19, 23, 26, 35}},
        {"spread settings menu", 5, true, {5, 15, 19, 23, 26, 35}},
    };
    for (const Case& c : cases) {
        // Gathers what is not offered and compares the whole set, so a study wrongly offered fails
        // just like one wrongly held back.
        std::set<int> missing;
        for (const PanelStudy& s : PanelStudies())
            if (!StudyOffered(s, c.chartType, c.settingsMenu)) missing.insert(s.number);
        EXPECT_EQ(missing, c.missing) << c.name;
    }
    EXPECT_EQ(PanelStudies().size(), 32u);
    // The space after the tab belongs to the text, which is why the label expected below has three
    // spaces between the columns.
    EXPECT_EQ(StudyMenuText(*FindPanelStudy(27)), "TRIX\t Trix");
    // A study's item shows its code and its name (after the tab the toolkit
    // would read a shortcut key); other items, mnemonics and all, unchanged.
    const struct {
        const char* text;
        const char* label;
    } labels[] = {
        {"AD\tWilliams' Accum/Dist", "AD  Williams' Accum/Dist"},
        {"TRIX\t Trix", "TRIX   Trix"},
        {"Sho&w Retracements", "Sho&w Retracements"},
        {"Play To: 10/27/25", "Play To: 10/27/25"},
        {"", ""},
    };
    for (const auto& l : labels) EXPECT_EQ(MenuLabelText(l.text), l.label) << "item text \"" << l.text << '"';
    // A study's number is not its position in the list: position 22 holds number 34. Number 30 is
    // unused, so looking it up gives null.
    EXPECT_EQ(PanelStudies()[22].number, 34) << "Ribbon after Rate of Change";
    EXPECT_EQ(FindPanelStudy(30), nullptr);
}

TEST_F(ChartMenusTest, IndicatorMenusTickTheShownStudies) {
    TestBookChart book(50);
    orva::chart::OrvaChart& chart = book.Chart();
    // Clears whatever the chart shows at the start, so the two studies switched on next are the
    // only ones ticked.
    for (const PanelStudy& s : PanelStudies()) chart.SetStudyShown(s.number, false);
    chart.SetStudyShown(22, true);  // RSI
    chart.SetStudyShown(11, true);  // MACD
    const std::vector<MenuItem> indicators = BuildIndicatorMenu(chart);
    // All 32 studies are offered on this chart, followed by Show All, a separator and Indicator
    // Preferences at positions 32 to 34.
    ASSERT_EQ(indicators.size(), 32u + 3u);
    EXPECT_EQ(indicators.front().text, "AD\tWilliams' Accum/Dist");
    EXPECT_EQ(indicators.front().id, 3000);
    int ticked = 0;
    // The count runs over all 35 entries, so a total of 2 also proves that Show All is not ticked.
    for (const MenuItem& m : indicators) ticked += m.checked ? 1 : 0;
    EXPECT_EQ(ticked, 2);
    EXPECT_TRUE(indicators[11].checked);
    EXPECT_EQ(indicators[32].id, cmd::kShowAllStudies);
    EXPECT_TRUE(indicators[33].separator);
    EXPECT_EQ(indicators[34].id, cmd::kIndicatorSettings);

    const std::vector<MenuItem> prefs = BuildIndicatorPrefsMenu(chart);
    // RSI was switched on first but MACD is listed first: the menu follows the order of the
    // studies, not the order in which they were shown.
    EXPECT_EQ(Texts(prefs), (std::vector<std::string>{"MACD\tMoving Average Conv/Div", "RSI\tRelative Strength Index"}));
    EXPECT_EQ(prefs[0].id, cmd::kStudySettingsBase + 11);
}

TEST_F(ChartMenusTest, ChartMenuPerChartType) {
    TestBookChart book(50);
    orva::chart::OrvaChart& chart = book.Chart();
    // Both settings are changed before the menu is built, as ticks and marks are fixed at that
    // moment. SHOW_CRS is the byte behind switch 183, Crest Lines.
    chart.settings.TICK_STYLE = 3;
    chart.settings.SHOW_CRS = 1;
    const std::vector<MenuItem> menu = BuildChartMenu(chart, 9999, true);
    // Find and FindSubmenu are members of an item, while the builder returns a plain list, so the
    // list is hung under a root to search all of it.
    MenuItem root;
    root.text = "root";
    root.submenu = menu;
    EXPECT_EQ(menu.front().id, cmd::kPlayTo);
    // The chart has 50 bars, so bar 9999 is held to 49, the last one.
    EXPECT_EQ(menu.front().text, "Play To: " + orva::platform::WideToUtf8(chart.GetBarDateText(49)))
        << "a bar past the data plays to the last bar";
    // The first text holds a date and was checked above, so it is taken from the menu itself here.
    EXPECT_EQ(Texts(menu), (std::vector<std::string>{menu.front().text, "-", "Chart Overlays", "Overlay Preferences",
                                                     "Indicators", "Indicator Preferences", "-", "Chart Preferences",
                                                     "Price Bar Type", "Proportional Width", "Autoscale Chart",
                                                     "Center Chart", "Show Buy/Sell Arrows", "Show Drawing Tools",
                                                     "Delete Drawing Tools", "On Screen Text", "-",
                                                     "Apply Settings To All Charts", "Save Settings As My Defaults",
                                                     "Help"}));
    const MenuItem* types = root.FindSubmenu("Price Bar Type");
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(Texts(types->submenu), (std::vector<std::string>{"OHLC", "HLC", "Close", "Close EX", "Candle", "None"}));
    ASSERT_NE(root.Find(3103), nullptr);
    EXPECT_TRUE(root.Find(3103)->checked && root.Find(3103)->radio) << "the candle type is marked";
    EXPECT_TRUE(root.Find(cmd::kSwitchBase + 183)->checked) << "Crest Lines on";
    // The test never sets autoscale, so this relies on the chart starting with it on.
    EXPECT_TRUE(root.Find(cmd::kSwitchBase + 153)->checked) << "autoscale on";
    EXPECT_TRUE(root.Find(cmd::kShowDrawingTools)->checked);
    const MenuItem* pages = root.FindSubmenu("Overlay Preferences");
    ASSERT_NE(pages, nullptr);
    // The exact list also shows that no other overlay with a page is on in a new test chart.
    EXPECT_EQ(Texts(pages->submenu), (std::vector<std::string>{"Crest Lines"}));
    EXPECT_NE(root.FindSubmenu("Pivot Points"), nullptr);
    EXPECT_NE(root.Find(cmd::kSwitchBase + 690), nullptr) << "Volume By Price";

    // The type changes on the same chart, so the menu is built again; pointers into the earlier
    // tree must not be used after root.submenu is replaced, which is why types is looked up anew.
    chart.TYPE = 5;  // a spread
    // Crest Lines was the one overlay on, so clearing it is what makes the Overlay Preferences
    // submenu disappear below.
    chart.settings.SHOW_CRS = 0;
    root.submenu = BuildChartMenu(chart, -5, false);
    types = root.FindSubmenu("Price Bar Type");
    EXPECT_EQ(Texts(types->submenu), (std::vector<std::string>{"Close", "Close EX"}));
    EXPECT_EQ(root.FindSubmenu("Pivot Points"), nullptr);
    EXPECT_EQ(root.Find(cmd::kSwitchBase + 690), nullptr);
    EXPECT_EQ(root.Find(cmd::kSwitchBase + 136), nullptr) << "no Historical Averages";
    EXPECT_EQ(root.FindSubmenu("Overlay Preferences"), nullptr) << "no overlay on: no submenu";
    EXPECT_FALSE(root.Find(cmd::kShowDrawingTools)->checked);
}

TEST_F(ChartMenusTest, EveryCommandIdOfTheMenusIsDistinct) {
    TestBookChart book(50);
    orva::chart::OrvaChart& chart = book.Chart();
    // Shows all studies and turns all switches on so that the optional items and pages appear too;
    // an id clash among items left out would go unnoticed.
    for (const PanelStudy& s : PanelStudies()) chart.SetStudyShown(s.number, true);
    for (const OverlaySwitch& s : OverlaySwitches()) {
        // Reads before inverting, since inverting a switch that is already on would turn it off.
        if (!SwitchOn(chart, s.settingId)) InvertSwitch(chart, s.settingId);
    }
    std::vector<int> ids;
    CollectIds(BuildChartMenu(chart, 3, true), ids);
    // The Indicators submenu repeats nothing of the others; the menu as a whole has each id once.
    std::set<int> seen;
    // insert reports false in second when the id is already in the set.
    for (const int id : ids) EXPECT_TRUE(seen.insert(id).second) << "id " << id << " twice in the chart menu";
    // The study settings items and the Chart Overlays items never share an id
    // (they once did at 3204 to 3206 and 3219 to 3221).
    for (const PanelStudy& s : PanelStudies()) {
        // Turns a study settings id back into the setting id that would share it: study 11 gives
        // 3900 + 11 - 3100 = 811, which must not be a switch.
        EXPECT_EQ(FindOverlaySwitch(cmd::kStudySettingsBase + s.number - cmd::kSwitchBase), nullptr) << s.number;
    }
    std::vector<int> toolIds;
    // Type 24 is the pitchfork, and a hit value of 2 is the lowest that keeps Add Schiff Median.
    CollectIds(BuildToolMenu(24, false, 2), toolIds);
    EXPECT_NE(std::find(toolIds.begin(), toolIds.end(), cmd::kAddSchiffMedian), toolIds.end());
    EXPECT_NE(cmd::kAddSchiffMedian, 32893) << "the frame's Reset Questions keeps 32893";
}

TEST_F(ChartMenusTest, EveryOverlaySwitchReachesTheChart) {
    TestBookChart book(50);
    orva::chart::OrvaChart& chart = book.Chart();
    for (const OverlaySwitch& s : OverlaySwitches()) {
        if (s.settingId == 96) continue;  // no switch of its own in the chart
        const bool before = SwitchOn(chart, s.settingId);
        // An assertion is used here because the comparisons that follow mean nothing if the switch
        // could not be reached.
        ASSERT_TRUE(InvertSwitch(chart, s.settingId)) << s.settingId;
        EXPECT_NE(SwitchOn(chart, s.settingId), before) << s.settingId;
        // The second inversion restores the switch, so each one is tested with the others as they
        // were at the start.
        InvertSwitch(chart, s.settingId);
        EXPECT_EQ(SwitchOn(chart, s.settingId), before) << s.settingId;
    }
    // An id with no switch is reported by the return value.
    EXPECT_FALSE(InvertSwitch(chart, 9999));
}

TEST_F(ChartMenusTest, ToolMenuPerToolType) {
    struct Case {
        const char* name;
        int type;
        bool locked;
        int schiffHit;
        std::vector<std::string> texts;
    } cases[] = {
        {"a line", 1, true, 0, {"Lock", "&Delete", "Delete All Tools", "Send To Back", "Preferences", "Help"}},
        {"risk/reward: Edit", 17, false, 0,
         {"Lock", "Edit", "&Delete", "Delete All Tools", "Send To Back", "Preferences", "Help"}},
        {"dollar calculator", 18, false, 0, {"Lock", "&Delete", "Delete All Tools", "Send To Back", "Preferences", "Help"}},
        {"pitchfork on a handle that takes a median", 24, false, 2,
         {"Add Schiff Median", "Lock", "&Delete", "Delete All Tools", "Send To Back", "Preferences", "Help"}},
        {"pitchfork elsewhere", 24, false, 1,
         {"Lock", "&Delete", "Delete All Tools", "Send To Back", "Preferences", "Help"}},
        {"Fibonacci arcs keep Show Retracements", 25, false, 0,
         {"Sho&w Retracements", "Lock", "&Delete", "Delete All Tools", "Send To Back", "Preferences", "Help"}},
        {"futures order marker", 28, false, 0, {"Edit Order", "Delete Order", "Send To Back", "Preferences"}},
    };
    // No marker state is passed, so the order marker case runs with the default one: a working
    // order, not a position.
    for (const Case& c : cases) {
        const std::vector<MenuItem> menu = BuildToolMenu(c.type, c.locked, c.schiffHit);
        EXPECT_EQ(Texts(menu), c.texts) << c.name;
        for (const MenuItem& m : menu) {
            // The tick is compared only where a Lock item exists; order markers have none.
            if (m.id == cmd::kLock) { EXPECT_EQ(m.checked, c.locked) << c.name; }
        }
    }
}

TEST_F(ChartMenusTest, OrderMarkerMenusByPositionSideAndAutopilot) {
    // The braces of state are position, soldOption and autopilot in that order, and {} means a
    // working order not made by the Autopilot.
    struct Case {
        const char* name;
        int type;
        MarkerMenuState state;
        std::vector<std::string> texts;
    } cases[] = {
        {"a working futures order", 28, {}, {"Edit Order", "Delete Order", "Send To Back", "Preferences"}},
        {"an Autopilot futures order", 28, {false, false, true}, {"Delete Order", "Send To Back", "Preferences"}},
        {"a futures position", 28, {true, false, false}, {"Close Position", "-", "Send To Back", "Preferences"}},
        {"a working option order", 32, {}, {"Edit Order", "Delete Order", "Send To Back", "Preferences"}},
        {"a bought option position", 32, {true, false, false},
         {"Close Position", "-", "Send To Back", "Preferences", "-", "&Exercise"}},
        {"a sold option position", 32, {true, true, false}, {"Close Position", "-", "Send To Back", "Preferences"}},
        {"a physical transaction", 36, {}, {"Edit Order", "Delete Order", "Send To Back", "Preferences"}},
        {"a physical position", 36, {true, false, false},
         {"Physical Commodities Setup", "Close Position", "-", "Send To Back", "Preferences"}},
    };
    // The expected lists include the separators, so these cases also fix the positions that
    // BuildToolMenu counts after its removals. The bought option is the one case with two.
    for (const Case& c : cases) EXPECT_EQ(Texts(BuildToolMenu(c.type, false, 0, c.state)), c.texts) << c.name;
}

}  // namespace
}  // namespace orva::chartview
