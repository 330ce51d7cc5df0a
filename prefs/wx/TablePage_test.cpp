#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "chart/ChartSettingsTable.h"
#include "chart/OrvaChart.h"
#include "panel/wx/ColorPickerCB.h"
#include "platform/Registry.h"
#include "prefs/ChartPrefsPage.h"
#include "prefs/LineCombos.h"
#include "prefs/MacdPage.h"
#include "prefs/PageTesting.h"
#include "prefs/wx/LineCombo.h"
#include "prefs/wx/TablePage.h"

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
    for (const PageDef* def : {&MacdPageDef(), &ChartPrefsPageDef()}) {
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
                case Control::Combo:
                case Control::FontFace: fits = dynamic_cast<wxChoice*>(w) != nullptr; break;
                case Control::FontSize: fits = dynamic_cast<wxComboBox*>(w) != nullptr; break;
                default: fits = true; break;
            }
            EXPECT_TRUE(fits) << "control " << row.control;
        }
    }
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

}  // namespace
}  // namespace orva::prefs
