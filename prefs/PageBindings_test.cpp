/*
 * Tests the path from a row's setting tag to stored memory: tag lookup, the checks made when an
 * engine is built, loading controls, and storing edits. Two small pages are built here, one over a
 * chart's settings records and one over a drawing tool's style block, and each is driven through a
 * PageEngine as a user would drive its controls. The services object records the calls the engine
 * makes, so the cases compare the stored value and, on many edits, the exact order of beeps,
 * invalidations and hints. Case tables run top to bottom on one engine, so later cases start from
 * what earlier ones stored. The last test covers the font list selection rule on its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "chart/OrvaChart.h"
#include "platform/Registry.h"
#include "prefs/LineCombos.h"
#include "prefs/PageBindings.h"
#include "prefs/PageEngine.h"
#include "prefs/PageRowBuilders.h"
#include "prefs/PageTesting.h"
#include "prefs/PageText.h"
#include "prefs/PrefsTabModel.h"
#include "tools/Tool.h"
#include "tools/ToolFactory.h"

namespace orva::prefs {
namespace {

// Every field of the settings records that pages edit is reached by its tag,
// from the record and not from a chart member of the same name.
TEST(PageBindingTable, RecordFieldsBindToTheirRecords) {
    // The loop stops at the first tag without a binding, because the two checks after the
    // assertion read through the optional.
    for (std::string_view tag : RecordFieldTags()) {
        const std::optional<PageBinding> b = FindChartBinding(tag, 0);
        ASSERT_TRUE(b.has_value()) << tag;
        // The lookup tries the chart settings table before the record fields, so a chart member
        // added under the same tag would take over the row without any error. This check catches
        // that.
        EXPECT_NE(b->recordField, nullptr) << tag << " is shadowed by a chart member";
        EXPECT_EQ(b->chartMember, nullptr) << tag;
    }
    struct Case {
        const char* name;
        std::string_view tag;
        bool found;
    };
    // The refused tags matter as much as the found ones: a row that names one of them makes the
    // PageEngine constructor throw instead of editing the wrong memory.
    const Case cases[] = {{"a chart member", "PERIOD_RSI", true},
                          {"a record's field", "PERIOD_DMI", true},
                          {"a marker text is not edited by a page", "MARKER_RSI", false},
                          {"a shown-studies byte is not a page's", "SHOW_CCI", false},
                          {"an unknown tag", "PERIOD_NONE", false},
                          {"a tool style's field is no chart setting", "FOREGROUND", false}};
    for (const Case& c : cases) EXPECT_EQ(FindChartBinding(c.tag, 0).has_value(), c.found) << c.name;
    // Style tags and chart tags are looked up separately. A tool page that names a chart setting
    // therefore gets no binding, just as a chart page gets none for FOREGROUND above.
    EXPECT_TRUE(FindStyleBinding("OPTIONAL4").has_value());
    EXPECT_FALSE(FindStyleBinding("PERIOD_RSI").has_value());
}

// The numbering starts at 1 because the engine treats control 0 as a row without a control and
// keeps no state for it.
enum RecordControl { kRecPeriod = 1, kRecThreshShown, kRecThreshValue, kRecThreshColour, kRecFace, kRecSize,
                     kRecDeviation, kRecRelative, kRecVolumeMode, kRecArrow };

// Reads the check box's state and not the chart, so the rule follows what the page shows. It needs
// the box to be filled before it runs, which holds because the engine applies enabling after
// filling the controls.
bool RecordTestThresholdOn(const PageEngine& e) { return e.State(kRecThreshShown).check != 0; }

const PageDef& RecordTestPage() {
    // Static storage keeps the rows alive for as long as any engine uses the page: the engine
    // hands out pointers into this array and finds a row's binding by its position in it.
    static const std::vector<PageRow> rows = [] {
        PageRow shown = rows::Check(kRecThreshShown, "DMI_DISP_THRESH", L"3");
        // Elements count from 0, so 2 is the third threshold. The value and colour rows below use
        // the same element and so belong to the same threshold.
        shown.element = 2;
        PageRow value;
        value.control = kRecThreshValue;
        value.kind = Control::DoubleEdit;
        value.setting = "DMI_THRESH";
        value.element = 2;
        value.enabledWhen = RecordTestThresholdOn;
        PageRow colour = rows::Colour(kRecThreshColour, "DMI_PEN_THRESH");
        // A Colour control fits a pen only when the row picks the pen's colour part; with another
        // part the constructor would refuse the row.
        colour.pen = PenPart::Colour;
        colour.element = 2;
        colour.enabledWhen = RecordTestThresholdOn;
        PageRow face;
        face.control = kRecFace;
        face.kind = Control::FontFace;
        face.setting = "PVT_FONT";
        // Copied from the face row, so both controls bind to the same font and differ just in
        // which part of it they show and store.
        PageRow size = face;
        size.control = kRecSize;
        size.kind = Control::FontSize;
        PageRow deviation;
        deviation.control = kRecDeviation;
        deviation.kind = Control::PositiveEdit;
        deviation.setting = "BOLL_PERC";
        // Stored in place of a typed number that is not above 0, which the "-1" case below relies
        // on.
        deviation.fallback = 2.0;
        PageRow mode;
        mode.control = kRecVolumeMode;
        mode.kind = Control::Combo;
        mode.setting = "VOL_PV_THRESH";
        mode.element = 3;
        // With this flag the combo shows index 1 for a nonzero value and 0 for zero, without
        // looking at an item list. That is why the row can leave its items out and still show a
        // selection.
        mode.nonzeroSelectsLast = true;
        return std::vector<PageRow>{rows::Period(kRecPeriod, "PERIOD_DMI", effect::kInvalidate, 6),
                                    shown,
                                    value,
                                    colour,
                                    face,
                                    size,
                                    deviation,
                                    rows::Check(kRecRelative, "DMI_REL", L"Use Relative Scaling"),
                                    mode,
                                    rows::Combo(kRecArrow, "SHOW_STO_AROW", {})};
    }();
    // A negative system makes StrategyTrades answer false, so no edit on this page marks the
    // autopilot and the expected call lists stay free of it.
    static const PageDef def{.kind = 6, .system = -1, .rows = rows, .hooks = {}};
    return def;
}

/// A book of one chart (the fixture's second chart left out of it).
class RecordPageTest : public test::TwoChartPageTest {
protected:
    void SetUp() override {
        services_.charts = {&chart_};
        chart_.LoadFactoryDefaults(6, true);
    }
    // Built before SetUp runs. That works because the constructor resolves tags and checks rows
    // without touching a chart; the chart is asked for at each load or edit.
    PageEngine engine_{RecordTestPage(), services_};
};

// The controls of a page show and store the fields of the chart's settings
// records: a threshold element, a pen's colour, a font, a single-precision
// deviation, a flag held as bool, a mode element.
TEST_F(RecordPageTest, ControlsReadAndWriteRecordFields) {
    auto& dmi = chart_.prefsDMI;
    dmi.PERIOD_DMI = 9;
    // Only element 2 is set, so an engine that read the wrong element would show the box
    // unchecked.
    dmi.DMI_DISP_THRESH = {false, false, true, false};
    dmi.DMI_THRESH[2] = 62.5;
    dmi.DMI_PEN_THRESH[2].color = 0x123456;
    dmi.DMI_REL = true;
    chart_.prefsPivot.PVT_FONT.height = 85;
    chart_.prefsBollinger.BOLL_PERC = 2.5f;
    chart_.prefsVOI.VOL_PV_THRESH[3] = 1;
    // Taken after the values are set and before the load, so that a difference can come from
    // LoadControls alone.
    const std::string before = test::ChartSnapshot(chart_);
    engine_.LoadControls();
    EXPECT_EQ(test::ChartSnapshot(chart_), before) << "loading the controls changed the chart";
    EXPECT_EQ(engine_.State(kRecPeriod).text, L"9");
    EXPECT_EQ(engine_.State(kRecThreshShown).check, 1);
    EXPECT_EQ(engine_.State(kRecThreshValue).text, L"62.50");
    EXPECT_EQ(engine_.State(kRecThreshColour).colour, 0x123456u);
    // Font heights are held in tenths here: 85 is shown as 8.5.
    EXPECT_EQ(engine_.State(kRecSize).text, L"8.5");
    EXPECT_EQ(engine_.State(kRecDeviation).text, L"2.50");
    EXPECT_EQ(engine_.State(kRecRelative).check, 1);
    EXPECT_EQ(engine_.State(kRecVolumeMode).selection, 1);

    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool()> stored;
        std::string calls;
    };
    // The expected calls follow the order in the engine: a beep while the value is stored, then
    // the invalidation, then the redraw hint. A corrected value drops the invalidation, so the
    // period "0" gives "beep, hint 4096" where "21" gives "invalidate 6, hint 4096".
    const Case cases[] = {
        {"a period", [&] { engine_.Type(kRecPeriod, L"21"); }, [&] { return dmi.PERIOD_DMI == 21; },
         "invalidate 6, hint 4096"},
        {"a period below 1", [&] { engine_.Type(kRecPeriod, L"0"); }, [&] { return dmi.PERIOD_DMI == 1; },
         "beep, hint 4096"},
        {"the third threshold's level", [&] { engine_.Type(kRecThreshValue, L"70"); },
         [&, second = dmi.DMI_THRESH[1]] { return dmi.DMI_THRESH[2] == 70.0 && dmi.DMI_THRESH[1] == second; },
         "hint 4096"},
        {"the third threshold's colour", [&] { engine_.Pick(kRecThreshColour, 0xABCDEF); },
         [&] { return dmi.DMI_PEN_THRESH[2].color == 0xABCDEFu && dmi.DMI_PEN_THRESH[1].color != 0xABCDEFu; },
         "hint 4096"},
        {"the third threshold switched off", [&] { engine_.Check(kRecThreshShown, 0); },
         [&] { return !dmi.DMI_DISP_THRESH[2]; }, "hint 4096"},
        {"a font face", [&] { engine_.Type(kRecFace, L"DejaVu Sans"); },
         [&] { return chart_.prefsPivot.PVT_FONT.FaceName() == L"DejaVu Sans"; }, "hint 4096"},
        {"a font size", [&] { engine_.Type(kRecSize, L"8.75"); },
         [&] { return chart_.prefsPivot.PVT_FONT.height == 87; }, "hint 4096"},
        {"a single-precision deviation", [&] { engine_.Type(kRecDeviation, L"1.5"); },
         [&] { return chart_.prefsBollinger.BOLL_PERC == 1.5f; }, "hint 4096"},
        {"a deviation not above 0", [&] { engine_.Type(kRecDeviation, L"-1"); },
         [&] { return chart_.prefsBollinger.BOLL_PERC == 2.0f; }, "beep, hint 4096"},
        {"a flag held as bool", [&] { engine_.Check(kRecRelative, 0); }, [&] { return !dmi.DMI_REL; }, "hint 4096"},
        {"a mode element", [&] { engine_.Select(kRecVolumeMode, 0); },
         [&] { return chart_.prefsVOI.VOL_PV_THRESH[3] == 0 && chart_.prefsVOI.VOL_PV_THRESH[2] == 0; },
         "hint 4096"},
    };
    for (const Case& c : cases) {
        // Cleared before each act so that a case sees just its own calls and not those of the load
        // or the case before it.
        services_.calls.clear();
        c.act();
        EXPECT_TRUE(c.stored()) << c.name;
        EXPECT_EQ(services_.Calls(), c.calls) << c.name;
    }
}

// A rule over the controls enables the threshold's level and colour while
// its display box is checked, after a load and after a click alike.
TEST_F(RecordPageTest, EnablingFollowsTheControls) {
    chart_.prefsDMI.DMI_DISP_THRESH[2] = false;
    engine_.LoadControls();
    EXPECT_FALSE(engine_.State(kRecThreshValue).enabled);
    EXPECT_FALSE(engine_.State(kRecThreshColour).enabled);
    // The click stores the flag first and then runs the enabling rules, so both dependent controls
    // change within this one call, without another load.
    engine_.Check(kRecThreshShown, 1);
    EXPECT_TRUE(chart_.prefsDMI.DMI_DISP_THRESH[2]);
    EXPECT_TRUE(engine_.State(kRecThreshValue).enabled);
    EXPECT_TRUE(engine_.State(kRecThreshColour).enabled);
}

// A row naming a field that no record or chart member has, or a control
// that does not fit the field, fails when the page is made.
TEST(PageBindingTable, MistypedRowsFailAtOnce) {
    test::RecordingPageServices services;
    struct Case {
        const char* name;
        PageRow row;
    };
    // Each row below breaks a different rule of the constructor, and each is complete apart from
    // that one mistake.
    PageRow unknown = rows::Period(1, "PERIOD_DMX", 0);
    PageRow wrongKind = rows::Check(1, "PEN_DMIDX", L"x");
    // The tag itself is valid, but it names a family of thresholds and the row leaves its element
    // at the default, which picks none of them.
    PageRow noElement = rows::Check(1, "DMI_DISP_THRESH", L"x");
    // No bit is set on this row. It is refused because a double edit accepts only double or single
    // storage, and this setting is an integer.
    PageRow bitOnDouble;
    bitOnDouble.control = 1;
    bitOnDouble.kind = Control::DoubleEdit;
    bitOnDouble.setting = "PVT_MA_PERIOD";
    const Case cases[] = {{"an unknown tag", unknown},
                          {"a check box on a pen", wrongKind},
                          {"a family without an element", noElement},
                          {"a double edit on an integer", bitOnDouble}};
    for (const Case& c : cases) {
        // The page has this one row, viewed in place through a span, so the case table must
        // outlive the engine built on the next line.
        const PageDef def{.kind = 6, .system = -1, .rows = std::span<const PageRow>(&c.row, 1), .hooks = {}};
        EXPECT_THROW(PageEngine(def, services), std::exception) << c.name;
    }
}

// ---- a drawing-tool page built on the frame: the line page's tool types

enum ToolTestControl { kToolColour = 460, kToolStyle = 818, kToolWidth = 845, kToolSnap = 439, kToolShowText = 392,
                       kToolFace = 604, kToolSize = 273, kToolLabels = 278 };
// Two separate bits of the same FLAGS word. Storing one must leave the other as it was, which the
// "show text" case checks.
constexpr std::uint32_t kToolTestSnap = 0x2000000, kToolTestShowText = 0x1;
// The size control is selected by index into this list, so index 2 stands for 8.5 and is stored as
// height 85.
constexpr std::wstring_view kToolTestSizes[] = {L"7", L"8", L"8.5", L"9", L"10"};

const PageDef& ToolTestPage() {
    static const std::vector<PageRow> rows = [] {
        std::vector<PageRow> r = rows::Pen("FOREGROUND", {kToolColour, kToolStyle, kToolWidth});
        PageRow snap = rows::Check(kToolSnap, "FLAGS", L"Snap");
        snap.bit = kToolTestSnap;
        // A toggling row inverts the stored bit and ignores the state of the box, unlike the Show
        // Text row below, which writes the box's state.
        snap.toggles = true;
        PageRow text = rows::Check(kToolShowText, "FLAGS", L"Show Text");
        text.bit = kToolTestShowText;
        PageRow face;
        face.control = kToolFace;
        face.kind = Control::FontFace;
        face.setting = "FONT_TOOL";
        PageRow size = face;
        size.control = kToolSize;
        size.kind = Control::FontSize;
        size.items = kToolTestSizes;
        r.insert(r.end(), {snap, text, face, size, rows::Combo(kToolLabels, "OPTIONAL", ToolLabelSets())});
        return r;
    }();
    // A nonzero toolPage makes the engine look tags up in the style block and edit a working copy
    // of a tool's or template's style. Types 1 and 35 belong to this page and type 3 does not, as
    // the apply-to-all test shows.
    static const PageDef def{.kind = -1, .system = -1, .rows = rows, .hooks = {}, .toolPage = 4};
    return def;
}

class ToolStylePageTest : public test::ToolPageTest {
protected:
    PageEngine engine_{ToolTestPage(), services_};
};

// The page edits the selected tool of its types even while the type is
// picked for drawing; without a selected tool, the template; with neither,
// nothing (and its controls keep what they showed).
TEST_F(ToolStylePageTest, EditsItsTarget) {
    orva::tools::Tool* line = Add(chart_, 35, true);
    // Type 1 is being drawn and has a template, yet the selected tool must win, so the next edit
    // has to leave the template's width at 0.
    services_.drawing = {nullptr, 1, &template_};
    engine_.Select(kToolWidth, 2);
    EXPECT_EQ(line->GetStyle().foreground.width.x, LineThickCodeAt(2));
    EXPECT_EQ(template_.foreground.width.x, 0);
    EXPECT_EQ(services_.Calls(), "hint 4096");

    // With nothing selected, the template of the type being drawn becomes the target. The target
    // is looked up again on each edit, so no reload is needed in between.
    line->SetSelected(false);
    engine_.Pick(kToolColour, 0x00FF00);
    EXPECT_EQ(template_.foreground.color, 0x00FF00u);
    EXPECT_NE(line->GetStyle().foreground.color, 0x00FF00u);

    services_.drawing = {};
    engine_.LoadControls();  // no target: the controls keep the template's colour
    EXPECT_EQ(engine_.State(kToolColour).colour, 0x00FF00u);
    services_.calls.clear();
    // The control itself takes the new colour, but the edit ends before anything is stored because
    // there is no target. Hence no hint is recorded and the template stays green.
    engine_.Pick(kToolColour, 0x0000FF);
    EXPECT_EQ(services_.Calls(), "");
    EXPECT_EQ(template_.foreground.color, 0x00FF00u);
}

// The line group, the bit switches, the font group and the label sets write
// the style block's fields as the frame's rules say.
TEST_F(ToolStylePageTest, ControlsWriteTheStyleBlock) {
    orva::tools::Tool* line = Add(chart_, 1, true);
    // GetStyle's result is changed as a copy and put back with SetStyle, so the tool holds the
    // prepared flags and height before the controls load.
    orva::settings::ToolStyle style = line->GetStyle();
    style.flags = kToolTestSnap;
    style.font.height = 100;
    line->SetStyle(style);
    engine_.LoadControls();
    EXPECT_EQ(engine_.State(kToolSnap).check, 1);
    EXPECT_EQ(engine_.State(kToolShowText).check, 0);
    EXPECT_EQ(engine_.State(kToolSize).text, L"10");
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool(const orva::settings::ToolStyle&)> stored;
    };
    // The snap bit starts set, so three clicks take it to clear, set and clear again, whatever
    // state is passed. Show Text then sets bit 0x1 while snap stays clear. The sizes go 87, 0 and
    // 85, and the last of these is what the reload after the loop shows as 8.5.
    const Case cases[] = {
        {"snap inverts its bit", [&] { engine_.Check(kToolSnap, 0); },
         [](const auto& s) { return (s.flags & kToolTestSnap) == 0; }},
        {"snap inverts its bit whatever the box says", [&] { engine_.Check(kToolSnap, 0); },
         [](const auto& s) { return (s.flags & kToolTestSnap) != 0; }},
        {"snap inverts it again", [&] { engine_.Check(kToolSnap, 1); },
         [](const auto& s) { return (s.flags & kToolTestSnap) == 0; }},
        {"show text writes its state", [&] { engine_.Check(kToolShowText, 1); },
         [](const auto& s) { return (s.flags & kToolTestShowText) != 0 && (s.flags & kToolTestSnap) == 0; }},
        {"a typed size is truncated tenths", [&] { engine_.Type(kToolSize, L"8.75"); },
         [](const auto& s) { return s.font.height == 87; }},
        {"an emptied size stores 0", [&] { engine_.Type(kToolSize, L""); },
         [](const auto& s) { return s.font.height == 0; }},
        {"a listed size", [&] { engine_.Select(kToolSize, 2); }, [](const auto& s) { return s.font.height == 85; }},
        {"a face", [&] { engine_.Type(kToolFace, L"DejaVu Serif"); },
         [](const auto& s) { return s.font.FaceName() == L"DejaVu Serif"; }},
        {"a label set", [&] { engine_.Select(kToolLabels, 3); }, [](const auto& s) { return s.optional[0] == 3; }},
        {"a line style", [&] { engine_.Select(kToolStyle, 1); },
         [](const auto& s) { return s.foreground.style == static_cast<std::uint32_t>(LineStyleCodeAt(1)); }},
    };
    for (const Case& c : cases) {
        c.act();
        // The style is read afresh from the tool for each case, which proves that the engine's
        // working copy was written back and not just changed.
        EXPECT_TRUE(c.stored(line->GetStyle())) << c.name;
    }
    engine_.LoadControls();
    EXPECT_EQ(engine_.State(kToolSize).text, L"8.5");
}

// "Apply To All Charts" copies the target's style over every other tool of
// the page's types on every chart, and only those.
TEST_F(ToolStylePageTest, ApplyToAllChartsCopiesTheTargetsStyle) {
    orva::tools::Tool* line = Add(chart_, 1, true);
    orva::tools::Tool* arrowLine = Add(other_, 35, false);
    orva::tools::Tool* rect = Add(other_, 3, false);
    // The whole style is kept, so that a change to any compared field of the rectangle would fail
    // the test, not just a change of colour.
    const orva::settings::ToolStyle rectBefore = rect->GetStyle();
    // This edit reaches the selected line alone. The arrow line on the other chart gets the colour
    // from the apply step that follows.
    engine_.Pick(kToolColour, 0x0A0B0C);
    engine_.ApplyToAllCharts();
    EXPECT_EQ(arrowLine->GetStyle().foreground.color, 0x0A0B0Cu);
    EXPECT_EQ(rect->GetStyle(), rectBefore);
    EXPECT_EQ(line->GetStyle().foreground.color, 0x0A0B0Cu);
}

// A font list selects the stored face: the chart and overlay pages by the
// exact name (nothing when the list lacks it), the tool pages ignoring case
// (keeping their selection when the list lacks it).
TEST(FontFaceLists, SelectionOfAStoredFace) {
    // The second name is a prefix of the third, so a search by prefix could select the wrong one.
    // The last name is longer than 31 characters and must be found by its full length.
    const std::vector<std::wstring> faces = {L"Arial", L"DejaVu Sans", L"DejaVu Sans Mono", L"Liberation Serif",
                                           L"Nimbus Sans Narrow Bold Condensed Oblique"};
    struct Case {
        const char* name;
        std::wstring_view stored;
        int current;
        bool toolPage;
        int selected;
    };
    // The current selection of 3 tells the two rules apart when a face is missing: the chart page
    // answers -1 and the tool page answers 3.
    const Case cases[] = {
        {"exact name", L"DejaVu Sans", 0, false, 1},
        {"exact name, not its longer kin", L"DejaVu Sans Mono", 0, false, 2},
        {"other case on the chart page", L"dejavu sans", 3, false, -1},
        {"missing face on the chart page", L"Courier", 3, false, -1},
        {"other case on a tool page", L"dejavu sans", 3, true, 1},
        {"missing face on a tool page keeps the selection", L"Courier", 3, true, 3},
        {"empty name on a tool page", L"", 2, true, 2},
        {"a face name longer than 31 characters", L"Nimbus Sans Narrow Bold Condensed Oblique", -1, false, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontFaceSelection(faces, c.stored, c.current, c.toolPage), c.selected) << c.name;
}

}  // namespace
}  // namespace orva::prefs
