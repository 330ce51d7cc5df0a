#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <functional>
#include <string>
#include <vector>

#include "chart/ChartSettingsTable.h"
#include "chart/OrvaChart.h"
#include "panel/wx/ColorPickerCB.h"
#include "panel/wx/CustCombo.h"
#include "platform/Registry.h"
#include "prefs/AtrBwGatorPages.h"
#include "prefs/ChartPrefsPage.h"
#include "prefs/IndicatorHost.h"
#include "prefs/KstStrikePages.h"
#include "prefs/LineCombos.h"
#include "prefs/CrestLinesPage.h"
#include "prefs/MacdPage.h"
#include "prefs/OverlayHost.h"
#include "prefs/StopOverlayPages.h"
#include "prefs/ToolPages.h"
#include "prefs/PageTesting.h"
#include "prefs/wx/FontFaceCombo.h"
#include "prefs/wx/LineCombo.h"
#include "prefs/wx/TablePage.h"
#include "platform/wx/FontMatch.h"
#include "platform/wx/WxSurface.h"
#include "prefs/PageRowBuilders.h"
#include "tools/Tool.h"
#include "tools/ToolFactory.h"

namespace orva::prefs {
namespace {

class TablePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        services_.charts = {&chart_};
        chart_.LoadFactoryDefaults(kMacdKind, true);
        chart_.LoadFactoryDefaults(orva::chart::kDisplaySection, true);
        frame_ = new wxFrame(nullptr, wxID_ANY, "pages");
    }
    void TearDown() override { frame_->Destroy(); }
    orva::platform::ScopedMemoryRegistry registry_;
    orva::chart::OrvaChart chart_;
    test::RecordingPageServices services_;
    wxFrame* frame_ = nullptr;
};

// Every row that has a control gets a window of the kind its row names.
TEST_F(TablePageTest, EveryRowHasItsControl) {
    std::vector<const PageDef*> defs = {&ChartPrefsPageDef()};
    for (const IndicatorPageInfo& info : IndicatorPages())
        if (const PageDef* def = IndicatorPageDef(info.kind)) defs.push_back(def);
    for (const OverlayPageInfo& info : OverlayPages())
        if (const PageDef* def = OverlayPageDef(info.kind)) defs.push_back(def);
    for (const PageDef* def : defs) {
        PageEngine engine(*def, services_);
        auto* page = new TablePage(frame_, engine);
        for (const PageRow& row : def->rows) {
            if (row.control == 0) continue;
            wxWindow* w = page->ControlWindow(row.control);
            ASSERT_NE(w, nullptr) << "control " << row.control;
            bool fits = false;
            switch (row.kind) {
                case Control::PeriodEdit:
                case Control::IntEdit:
                case Control::DoubleEdit:
                case Control::PositiveEdit: fits = dynamic_cast<wxTextCtrl*>(w) != nullptr; break;
                case Control::Colour: fits = dynamic_cast<orva::panel::ColorPickerCB*>(w) != nullptr; break;
                case Control::LineStyle:
                case Control::LineThick: fits = dynamic_cast<LineCombo*>(w) != nullptr; break;
                case Control::Combo: fits = dynamic_cast<wxChoice*>(w) != nullptr; break;
                case Control::FontFace: fits = dynamic_cast<FontFaceCombo*>(w) != nullptr; break;
                case Control::FontSize:
                case Control::EditCombo: fits = dynamic_cast<wxComboBox*>(w) != nullptr; break;
                case Control::Slider: fits = dynamic_cast<wxSlider*>(w) != nullptr; break;
                case Control::Spin: fits = dynamic_cast<wxSpinButton*>(w) != nullptr; break;
                case Control::Button: fits = dynamic_cast<wxButton*>(w) != nullptr; break;
                case Control::Label:
                case Control::Value: fits = dynamic_cast<wxStaticText*>(w) != nullptr; break;
                default: fits = true; break;
            }
            EXPECT_TRUE(fits) << "page " << def->kind << " control " << row.control;
        }
    }
}

// A colour picker is wide enough to show the swatch and the name of its
// widest colour beside its drop-down button ("LightGoldenrodYellow", not
// "Light"); a colour that has a name shows it, white included, which the
// "Custom..." item holds as well before the user chooses one.
TEST_F(TablePageTest, ColourPickersShowTheirColoursByName) {
    chart_.settings.PEN_MACDT.color = 0xFFFFFF;
    chart_.settings.MACD_BB_PEN.color = 0x90EE90;  // LightGreen
    PageEngine engine(MacdPageDef(), services_);
    engine.LoadControls();
    auto* page = new TablePage(frame_, engine);
    page->ShowState();
    frame_->Layout();
    struct Case {
        const char* name;
        int control;
        const char* shown;
    };
    const Case cases[] = {{"white", macd::kTriggerColour, "White"}, {"a light colour", macd::kBandColour, "LightGreen"}};
    for (const Case& c : cases) {
        auto* picker = dynamic_cast<orva::panel::ColorPickerCB*>(page->ControlWindow(c.control));
        ASSERT_NE(picker, nullptr) << c.name;
        EXPECT_EQ(picker->GetString(static_cast<unsigned>(picker->GetSelection())).ToStdString(), c.shown) << c.name;
        int widest = 0;
        for (unsigned i = 0; i < picker->GetCount(); ++i)
            widest = std::max(widest, picker->GetTextExtent(picker->GetString(i)).x);
        const int swatch = picker->FromDIP(24 + 4);
        EXPECT_GE(picker->GetSize().x - picker->GetButtonSize().x, swatch + widest)
            << c.name << ": the picker is " << picker->GetSize().x << " pixels wide";
    }
}

// The column heads of a page's table stand over their columns: each head
// starts where the controls under it start and ends before the next
// column's controls.
TEST_F(TablePageTest, ColumnHeadsStandOverTheirColumns) {
    struct Column {
        const char* head;
        std::vector<int> controls;  // top to bottom
    };
    struct Case {
        const char* page;
        const PageDef& def;
        std::vector<Column> columns;  // left to right
    };
    namespace g = gator;
    namespace a = alligator;
    const Case cases[] = {
        {"Gator",
         GatorPageDef(),
         {{"Period", {g::kJawsPeriod, g::kTeethPeriod, g::kLipsPeriod}},
          {"Shift", {g::kJawsShift, g::kTeethShift, g::kLipsShift}}}},
        {"Alligator",
         AlligatorPageDef(),
         {{"Period", {a::kJawsPeriod, a::kTeethPeriod, a::kLipsPeriod}},
          {"Shift", {a::kJawsShift, a::kTeethShift, a::kLipsShift}}}},
        {"KST",
         KstPageDef(),
         {{"Period", {kst::kPeriods[0], kst::kPeriods[1], kst::kPeriods[2], kst::kPeriods[3]}},
          {"Roc Period", {kst::kRocPeriods[0], kst::kRocPeriods[1], kst::kRocPeriods[2], kst::kRocPeriods[3]}}}},
    };
    for (const Case& c : cases) {
        PageEngine engine(c.def, services_);
        engine.LoadControls();
        auto* page = new TablePage(frame_, engine);
        page->SetSize(page->GetBestSize());
        page->Layout();
        auto headOf = [&](const char* text) -> wxWindow* {
            for (wxWindow* child : page->GetChildren())
                if (auto* label = dynamic_cast<wxStaticText*>(child); label != nullptr && label->GetLabel() == text)
                    return label;
            return nullptr;
        };
        for (std::size_t k = 0; k < c.columns.size(); ++k) {
            const Column& column = c.columns[k];
            wxWindow* head = headOf(column.head);
            ASSERT_NE(head, nullptr) << c.page << ": no head \"" << column.head << "\"";
            const wxRect h = head->GetRect();
            int nextLeft = INT32_MAX;
            if (k + 1 < c.columns.size())
                for (int id : c.columns[k + 1].controls) nextLeft = std::min(nextLeft, page->ControlWindow(id)->GetRect().x);
            for (int id : column.controls) {
                wxWindow* control = page->ControlWindow(id);
                ASSERT_NE(control, nullptr) << c.page << " control " << id;
                const wxRect r = control->GetRect();
                EXPECT_TRUE(h.y + h.height <= r.y && std::abs(h.x - r.x) <= 1 && h.x + h.width <= nextLeft)
                    << c.page << ", head \"" << column.head << "\" at x " << h.x << " to " << h.x + h.width << ", y "
                    << h.y << "; expected over control " << id << " at x " << r.x << " to " << r.x + r.width
                    << ", y " << r.y << ", before the next column at x " << nextLeft;
            }
        }
        page->Destroy();
    }
}

// The 123 tool page's radio buttons make one group per leg: choosing a
// level source for B-C leaves the one chosen for A-B checked.
TEST_F(TablePageTest, EachLegOfThe123PageChoosesItsOwnLevelSource) {
    using namespace page123;
    PageEngine engine(*ToolPageDef(10), services_);
    auto* page = new TablePage(frame_, engine);
    auto radio = [page](int control) { return dynamic_cast<wxRadioButton*>(page->ControlWindow(control)); };
    ASSERT_TRUE(radio(kFibAB) && radio(kUserAB) && radio(kRetraceBC) && radio(kFibBC) && radio(kUserBC));
    radio(kFibAB)->SetValue(true);
    radio(kRetraceBC)->SetValue(true);
    struct Case {
        const char* name;
        int control;
        bool checked;
    };
    const Case cases[] = {{"A-B Fibonacci", kFibAB, true},          {"A-B user levels", kUserAB, false},
                          {"B-C retracement", kRetraceBC, true},   {"B-C Fibonacci", kFibBC, false},
                          {"B-C user levels", kUserBC, false}};
    for (const Case& c : cases) EXPECT_EQ(radio(c.control)->GetValue(), c.checked) << c.name;
}

// The window shows the engine's state, and what the user does in a control
// reaches the chart through the engine.
TEST_F(TablePageTest, ControlsShowAndFeedTheEngine) {
    PageEngine engine(MacdPageDef(), services_);
    engine.LoadControls();
    auto* page = new TablePage(frame_, engine);
    auto* period = dynamic_cast<wxTextCtrl*>(page->ControlWindow(macd::kPeriod1));
    auto* trigger = dynamic_cast<wxCheckBox*>(page->ControlWindow(macd::kTrigger));
    auto* chartMode = dynamic_cast<wxChoice*>(page->ControlWindow(macd::kChartMode));
    auto* triggerStyle = dynamic_cast<LineCombo*>(page->ControlWindow(macd::kTriggerStyle));
    ASSERT_TRUE(period && trigger && chartMode && triggerStyle);
    EXPECT_EQ(period->GetValue(), "12");
    EXPECT_EQ(chartMode->GetSelection(), 2);
    EXPECT_FALSE(page->ControlWindow(macd::kDisplayAs)->IsEnabled());
    EXPECT_FALSE(page->ControlWindow(macd::kBandPeriod)->IsEnabled());

    period->SetValue("7");  // as typed: the edit reports the change
    EXPECT_EQ(chart_.settings.PERIOD_MACD1, 7);
    EXPECT_EQ(services_.Calls(), "invalidate 44, hint 4096");

    trigger->SetValue(false);
    wxCommandEvent click(wxEVT_CHECKBOX, trigger->GetId());
    click.SetEventObject(trigger);
    trigger->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(chart_.settings.PEN_MACDT.style, kNullPenStyle);
    EXPECT_FALSE(triggerStyle->IsEnabled());
    EXPECT_FALSE(page->ControlWindow(macd::kFilterZero)->IsEnabled());

    // Filling the controls again changes no chart value and raises no change.
    services_.calls.clear();
    const std::string before = test::ChartSnapshot(chart_);
    engine.LoadControls();
    page->ShowState();
    EXPECT_EQ(test::ChartSnapshot(chart_), before);
    EXPECT_TRUE(services_.calls.empty()) << services_.Calls();
}

// Sliders and spins feed the engine and show its ranges; a control the page
// hides is not shown.
TEST_F(TablePageTest, SlidersSpinsAndHiddenControls) {
    chart_.LoadFactoryDefaults(orva::chart::kAllSections, true);
    chart_.settings.CRS_PERIOD = 10;
    chart_.settings.CRS_PERIOD2 = 20;
    PageEngine crest(CrestLinesPageDef(), services_);
    crest.LoadControls();
    auto* page = new TablePage(frame_, crest);
    auto* first = dynamic_cast<wxSlider*>(page->ControlWindow(crest::kSlider1));
    auto* second = dynamic_cast<wxSlider*>(page->ControlWindow(crest::kSlider2));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetMin(), 1);
    EXPECT_EQ(first->GetMax(), 19);
    EXPECT_EQ(second->GetMin(), 11);
    EXPECT_EQ(second->GetValue(), 20);
    first->SetValue(15);
    wxCommandEvent moved(wxEVT_SLIDER, first->GetId());
    moved.SetEventObject(first);
    moved.SetInt(15);
    first->GetEventHandler()->ProcessEvent(moved);
    EXPECT_EQ(chart_.settings.CRS_PERIOD, 15);
    EXPECT_EQ(second->GetMin(), 16) << "the second slider starts above the first period";
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(page->ControlWindow(crest::kPeriod1))->GetValue(), "15");

    PageEngine atr(AtrStopPageDef(), services_);
    atr.LoadControls();
    frame_->Show();
    auto* atrPage = new TablePage(frame_, atr);
    EXPECT_FALSE(atrPage->ControlWindow(atrstop::kShowArrow)->IsShown());
    EXPECT_FALSE(atrPage->ControlWindow(atrstop::kArrowHeading)->IsShown());
    EXPECT_TRUE(atrPage->ControlWindow(atrstop::kFactor)->IsShown());
    auto* spin = dynamic_cast<wxSpinButton*>(atrPage->ControlWindow(atrstop::kFactorSpin));
    ASSERT_NE(spin, nullptr);
    dynamic_cast<wxTextCtrl*>(atrPage->ControlWindow(atrstop::kFactor))->SetValue("2.0");
    wxSpinEvent up(wxEVT_SPIN_UP, spin->GetId());
    up.SetEventObject(spin);
    spin->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(atrPage->ControlWindow(atrstop::kFactor))->GetValue(), "2.1");
    EXPECT_DOUBLE_EQ(chart_.settings.ATRO_FACTOR, 2.1);
}

// The line lists select by code, the first item for a code none has.
TEST_F(TablePageTest, LineListsSelectByCode) {
    auto* thick = new LineCombo(frame_, LineCombo::Kind::Thickness);
    EXPECT_EQ(thick->GetCount(), 5u);
    thick->SelectCode(4);
    EXPECT_EQ(thick->GetSelection(), 3);
    EXPECT_EQ(thick->GetSelectedCode(), 4);
    thick->SelectCode(0);
    EXPECT_EQ(thick->GetSelection(), 0) << "a width no item has shows the first";
    auto* style = new LineCombo(frame_, LineCombo::Kind::Style);
    style->SelectCode(3);
    EXPECT_EQ(style->GetString(static_cast<unsigned>(style->GetSelection())), "Dash Dot");
}

/// A style list whose item drawing the test calls as the list's popup does.
class SampleLineCombo : public LineCombo {
public:
    using LineCombo::LineCombo;
    void DrawSample(wxDC& dc, const wxRect& rect, int item) const { OnDrawItem(dc, rect, item, 0); }
};

/// The runs of inked pixels along row y of an image on white: each run's
/// length, and the gap after it.
std::vector<std::pair<int, int>> InkRuns(const wxImage& image, int y) {
    std::vector<std::pair<int, int>> runs;
    bool inked = false;
    for (int x = 0; x < image.GetWidth(); ++x) {
        const bool ink = image.GetRed(x, y) < 128;
        if (ink && !inked) runs.emplace_back(0, 0);
        if (ink) ++runs.back().first;
        else if (!runs.empty()) ++runs.back().second;
        inked = ink;
    }
    return runs;
}

/// The dashes of a run list as text: "-" a dash (longer than one and a half
/// pen widths), "." a dot, over the runs of the line's inside (its first and
/// last runs may be cut by its ends); "solid" for one unbroken run.
std::string DashShape(const std::vector<std::pair<int, int>>& runs, int penWidth) {
    if (runs.size() < 2) return runs.size() == 1 ? "solid" : "none";
    std::string shape;
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) shape += runs[i].first * 2 > penWidth * 3 ? '-' : '.';
    return shape;
}

std::string RunText(const std::vector<std::pair<int, int>>& runs) {
    std::string text;
    for (const auto& [on, off] : runs) text += std::to_string(on) + "/" + std::to_string(off) + " ";
    return text;
}

// Each item of the line style list shows the line the chart draws in that
// style: the sample's dashes and gaps are those of the chart's pen of the
// style at the sample's width, and "Dash Dot Dot" reads dash, dot, dot.
TEST_F(TablePageTest, LineStyleSamplesShowTheChartsDashes) {
    struct Case {
        const char* item;
        const char* period;  // the dashes of one period of the pattern
    };
    const Case cases[] = {{"Solid", "solid"}, {"Dashed", "-"}, {"Dotted", "."}, {"Dash Dot", "-."},
                          {"Dash Dot Dot", "-.."}};
    auto* combo = new SampleLineCombo(frame_, LineCombo::Kind::Style);
    const wxRect rect(0, 0, 240, 20);
    const int y = 2 + (rect.height - 4) / 2;
    auto paint = [&](auto&& draw) {
        wxBitmap bitmap(rect.width, rect.height, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            draw(dc);
        }
        return InkRuns(bitmap.ConvertToImage(), y);
    };
    for (int item = 0; item < 5; ++item) {
        const Case& c = cases[item];
        ASSERT_EQ(combo->GetString(static_cast<unsigned>(item)), c.item);
        const auto sample = paint([&](wxDC& dc) { combo->DrawSample(dc, rect, item); });
        const auto chart = paint([&](wxDC& dc) {
            orva::platform::WxSurface surface(dc);
            surface.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
            surface.SelectPen(orva::platform::Pen::FromStyleWord(
                static_cast<std::uint32_t>(LineStyleCodeAt(item)) | orva::platform::kPenEndCapFlat,
                LineCombo::kSampleWidth, 0));
            surface.Line({2, y}, {rect.width - 3, y});
        });
        const std::string shape = DashShape(sample, LineCombo::kSampleWidth);
        // The inside's dashes repeat the period, from any point of it.
        std::string periods;
        while (periods.size() < shape.size() + 2 * std::strlen(c.period)) periods += c.period;
        const bool solid = std::string(c.period) == "solid";
        const bool shaped = solid ? shape == "solid" : shape.size() >= 4 && periods.find(shape) != std::string::npos;
        EXPECT_TRUE(sample == chart && shaped)
            << c.item << ": expected the chart's runs " << RunText(chart) << "(one period \"" << c.period
            << "\"), the sample shows " << RunText(sample) << "(\"" << shape << "\")";
    }
}

std::string TablePageColourText(const wxColour& colour) { return colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string(); }

// Every owner-drawn list of the program takes the colours the toolkit gives
// its own list on the same parent (read once per process), also after a
// theme change reads them again, and keeps a colour the program set.
TEST_F(TablePageTest, OwnerDrawnListsTakeTheToolkitsColours) {
    frame_->SetBackgroundColour(wxColour(200, 210, 220));
    const auto toolkit = new wxOwnerDrawnComboBox(frame_, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                                  0, nullptr, wxCB_READONLY);
    struct Case {
        const char* name;
        std::function<wxOwnerDrawnComboBox*()> make;
    };
    const std::vector<Case> cases = {
        {"colour list", [&] { return new orva::panel::ColorPickerCB(frame_); }},
        {"commodity list", [&] { return new orva::panel::CustCombo(frame_); }},
        {"line style list", [&] { return new LineCombo(frame_, LineCombo::Kind::Style); }},
        {"line thickness list", [&] { return new LineCombo(frame_, LineCombo::Kind::Thickness); }},
        {"font list", [&] { return new FontFaceCombo(frame_); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxOwnerDrawnComboBox* combo = c.make();
        const std::string text = TablePageColourText(toolkit->GetBackgroundColour());
        EXPECT_EQ(TablePageColourText(combo->GetForegroundColour()), TablePageColourText(toolkit->GetForegroundColour()));
        EXPECT_EQ(TablePageColourText(combo->GetBackgroundColour()), text) << "the text area";
        EXPECT_EQ(TablePageColourText(static_cast<wxWindow*>(combo)->GetBackgroundColour()), "#C8D2DC") << "the parent's";
        combo->SetForegroundColour(wxColour(1, 2, 3));
        wxSysColourChangedEvent changed;
        changed.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(changed);
        EXPECT_EQ(TablePageColourText(combo->GetForegroundColour()), "#010203") << "the program's colour stays";
        EXPECT_EQ(TablePageColourText(combo->GetBackgroundColour()), text) << "after a theme change";
    }
}

// A drawing-tool page's window: the font list selects the tool's face with
// the case ignored, and a colour picked in the window reaches the selected
// tool's style block.
TEST_F(TablePageTest, ToolPageWindowEditsTheSelectedTool) {
    static const std::vector<PageRow> rows = [] {
        std::vector<PageRow> r = rows::Pen("FOREGROUND", {460, 818, 845});
        PageRow face;
        face.control = 604;
        face.kind = Control::FontFace;
        face.setting = "FONT_TOOL";
        r.push_back(face);
        return r;
    }();
    static const PageDef def{.kind = -1, .system = -1, .rows = rows, .hooks = {}, .toolPage = 4};
    orva::tools::Tool* line = chart_.AddTool(orva::tools::MakeTool(&chart_, 1));
    line->SetSelected(true);
    auto* faces = new FontFaceCombo(frame_);
    ASSERT_GT(faces->GetCount(), 0u) << "the screen lists no fonts";
    const wxString face = faces->GetString(faces->GetCount() - 1);
    orva::settings::ToolStyle style = line->GetStyle();
    style.font.faceName.fill(L'\0');
    const std::wstring upper = face.Upper().ToStdWstring();
    std::copy(upper.begin(), upper.end(), style.font.faceName.begin());
    line->SetStyle(style);

    PageEngine engine(def, services_);
    engine.LoadControls();
    auto* page = new TablePage(frame_, engine);
    auto* list = dynamic_cast<FontFaceCombo*>(page->ControlWindow(604));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(list->GetString(static_cast<unsigned>(list->GetSelection())).Lower(), face.Lower());

    auto* picker = dynamic_cast<orva::panel::ColorPickerCB*>(page->ControlWindow(460));
    ASSERT_NE(picker, nullptr);
    // A named colour of the list, chosen as the list reports it (the
    // "Custom..." item would ask in a dialog).
    const std::uint32_t before = line->GetStyle().foreground.color;
    wxCommandEvent pick(wxEVT_COMBOBOX, picker->GetId());
    pick.SetEventObject(picker);
    pick.SetInt(3);
    picker->GetEventHandler()->ProcessEvent(pick);
    const std::uint32_t named = picker->GetSelectedColor();
    EXPECT_NE(named, before);
    EXPECT_EQ(line->GetStyle().foreground.color, named);
    EXPECT_EQ(services_.Calls(), "hint 4096");
}

// A face the system does not have (a book's "Arial" on a desktop without it)
// shows in the font list as the face its text is drawn in, never as a blank
// box and never as the face the list showed before.
TEST_F(TablePageTest, AFaceTheSystemLacksShowsTheFaceDrawnInItsPlace) {
    static const std::vector<PageRow> rows = [] {
        PageRow face;
        face.control = 604;
        face.kind = Control::FontFace;
        face.setting = "FONT_TOOL";
        return std::vector<PageRow>{face};
    }();
    static const PageDef def{.kind = -1, .system = -1, .rows = rows, .hooks = {}, .toolPage = 4};
    orva::tools::Tool* line = chart_.AddTool(orva::tools::MakeTool(&chart_, 1));
    line->SetSelected(true);
    auto setFace = [&](const std::wstring& name) {
        orva::settings::ToolStyle style = line->GetStyle();
        style.font.faceName.fill(L'\0');
        std::copy(name.begin(), name.end(), style.font.faceName.begin());
        line->SetStyle(style);
    };
    PageEngine engine(def, services_);
    auto* page = new TablePage(frame_, engine);
    auto* list = dynamic_cast<FontFaceCombo*>(page->ControlWindow(604));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetCount(), 1u) << "the screen lists too few fonts";
    const wxString missing = "Qzx Face Nobody Has";
    const wxString drawn = orva::platform::DrawnFaceName(missing);
    ASSERT_FALSE(drawn.empty()) << "the system matches no face at all";
    // First another face the list holds, so that keeping the selection shows.
    const int drawnAt = list->FindString(drawn, false);
    ASSERT_NE(drawnAt, wxNOT_FOUND) << "the face drawn, " << drawn << ", is not listed";
    const wxString other = list->GetString(drawnAt == 0 ? 1 : 0);
    setFace(other.ToStdWstring());
    engine.LoadControls();
    page->ShowState();
    auto shown = [&] {
        const int at = list->GetSelection();
        return at == wxNOT_FOUND ? wxString("(none)") : list->GetString(static_cast<unsigned>(at));
    };
    ASSERT_EQ(shown(), other);
    setFace(missing.ToStdWstring());
    engine.LoadControls();
    page->ShowState();
    EXPECT_EQ(shown(), drawn) << "the list shows the face the text is drawn in";
    EXPECT_EQ(std::wstring(line->GetStyle().font.faceName.data()), missing.ToStdWstring()) << "the stored face stays";
}

}  // namespace
}  // namespace orva::prefs
