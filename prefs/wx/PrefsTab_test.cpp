#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "chart/ChartSettingsTable.h"
#include "chart/OrvaChart.h"
#include "panel/wx/ColorPickerCB.h"
#include "prefs/BandPages.h"
#include "prefs/ChartPrefsPage.h"
#include "prefs/MacdPage.h"
#include "prefs/OverlayHost.h"
#include "prefs/PageTesting.h"
#include "prefs/ToolPages.h"
#include "prefs/wx/HostPanel.h"
#include "prefs/wx/PrefsTab.h"
#include "prefs/wx/TablePage.h"
#include "tools/Tool.h"
#include "tools/ToolFactory.h"

namespace orva::prefs {
namespace {

class PrefsTabTest : public test::TwoChartPageTest {
protected:
    void SetUp() override {
        chart_.LoadFactoryDefaults(orva::chart::kAllSections, true);
        frame_ = new wxFrame(nullptr, wxID_ANY, "preferences");
        tab_ = new PrefsTab(frame_, services_, [this](const char* text) { statusTexts_.emplace_back(text); });
        frame_->Show();
    }
    void TearDown() override { frame_->Destroy(); }

    wxFrame* frame_ = nullptr;
    PrefsTab* tab_ = nullptr;
    std::vector<std::string> statusTexts_;
};

std::string PrefsTabEditText(TablePage* page, int control) {
    auto* edit = page ? dynamic_cast<wxTextCtrl*>(page->ControlWindow(control)) : nullptr;
    return edit ? edit->GetValue().utf8_string() : std::string("(no edit)");
}

std::string PrefsTabColourText(TablePage* page, int control) {
    auto* picker = page ? dynamic_cast<orva::panel::ColorPickerCB*>(page->ControlWindow(control)) : nullptr;
    return picker ? std::to_string(picker->GetSelectedColor()) : std::string("(no colour list)");
}

/// What the control panel tells the tab when the user shows it.
void PrefsTabShow(PrefsTab& tab) { tab.OnPanelAction(orva::panel::TabAction::Shown, 0, nullptr); }

// Every page is created at start-up and reported to the splash window, but
// none has its controls built until the tab is first shown; then the chart
// page, shown first, is built with the chart's values.
TEST_F(PrefsTabTest, BuildsNoPageUntilTheTabIsShown) {
    ASSERT_TRUE(tab_->Created());
    EXPECT_EQ(statusTexts_.size(), PrefsPages().size() + OverlayPages().size()) << "one status per page made";
    for (const PrefsPageInfo& info : PrefsPages()) {
        EXPECT_TRUE(tab_->HasPageWindow(info.page)) << "page " << info.page;
        EXPECT_FALSE(tab_->IsPageBuilt(info.page)) << "page " << info.page;
    }
    for (const OverlayPageInfo& info : OverlayPages())
        EXPECT_FALSE(tab_->OverlayPanel()->IsPageBuilt(info.kind)) << "overlay " << info.kind;

    chart_.settings.MONTH_LAST = 7;
    PrefsTabShow(*tab_);
    EXPECT_TRUE(tab_->IsPageBuilt(kChartPage));
    EXPECT_TRUE(tab_->ChartPage()->IsShownOnScreen());
    EXPECT_EQ(PrefsTabEditText(tab_->ChartPage(), chartpage::kMonths), "7");
    for (const PrefsPageInfo& info : PrefsPages())
        if (info.page != kChartPage) EXPECT_FALSE(tab_->IsPageBuilt(info.page)) << "page " << info.page;
}

// A page not shown before is built on its first show (as a hint routes it)
// with the chart's values loaded, and shown alone.
TEST_F(PrefsTabTest, PageIsBuiltOnFirstShowWithItsValues) {
    orva::tools::Tool* line = chart_.AddTool(orva::tools::MakeTool(&chart_, orva::tools::tooltype::kLineAR));
    line->SetSelected(true);
    orva::settings::ToolStyle style = line->GetStyle();
    style.foreground.color = 0x123456;
    line->SetStyle(style);
    chart_.prefsBollinger.BOLL_PRD = 23;
    chart_.settings.PERIOD_MACD1 = 9;
    const int linePage = PrefsPageForTool(orva::tools::tooltype::kLineAR);
    PrefsTabShow(*tab_);

    struct Case {
        const char* name;
        std::function<bool()> built;
        std::function<void()> show;
        std::function<std::string()> shownValue;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"an overlay page by the overlay hint", [&] { return tab_->OverlayPanel()->IsPageBuilt(kBollingerKind); },
         [&] { tab_->Model().ShowOverlayPage(kBollingerKind); },
         [&] {
             auto* page = dynamic_cast<TablePage*>(tab_->OverlayPanel()->PageWindow(kBollingerKind));
             return page && page->IsShownOnScreen() ? PrefsTabEditText(page, band::kPeriod) : "(not shown)";
         },
         "23"},
        {"an indicator page by the indicator hint", [&] { return tab_->IndicatorPanel()->IsPageBuilt(kMacdKind); },
         [&] { tab_->Model().ShowIndicatorPage(kMacdKind); },
         [&] {
             TablePage* page = tab_->IndicatorPage(kMacdKind);
             return page && page->IsShownOnScreen() ? PrefsTabEditText(page, macd::kPeriod1) : "(not shown)";
         },
         "9"},
        {"a drawing-tool page by the tool hint", [&] { return tab_->IsPageBuilt(linePage); },
         [&] { tab_->Model().ShowPageForTool(orva::tools::tooltype::kLineAR); },
         [&] {
             TablePage* page = tab_->ToolTable(linePage);
             return page && page->IsShownOnScreen() ? PrefsTabColourText(page, toolctl::kLineColour) : "(not shown)";
         },
         std::to_string(0x123456)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.built()) << "built before its first show";
        c.show();
        EXPECT_TRUE(c.built());
        EXPECT_EQ(c.shownValue(), c.expected);
        EXPECT_FALSE(tab_->ChartPage()->IsShownOnScreen()) << "the chart page is hidden";
    }
    // Showing the first page again shows the same window, with the chart's new value.
    wxWindow* bollinger = tab_->OverlayPanel()->PageWindow(kBollingerKind);
    chart_.prefsBollinger.BOLL_PRD = 31;
    tab_->Model().ShowOverlayPage(kBollingerKind);
    EXPECT_EQ(tab_->OverlayPanel()->PageWindow(kBollingerKind), bollinger);
    EXPECT_EQ(PrefsTabEditText(dynamic_cast<TablePage*>(bollinger), band::kPeriod), "31");
}

// A page a drive asks for before it was shown is built then, hidden, and
// shows its engine's state when the tab shows it.
TEST_F(PrefsTabTest, PageAskedForBeforeItsShowIsBuiltHidden) {
    const int page = PrefsPageForTool(orva::tools::tooltype::kLineAR);
    TablePage* table = tab_->ToolTable(page);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(tab_->IsPageBuilt(page));
    EXPECT_FALSE(table->IsShownOnScreen());
    EXPECT_EQ(tab_->PageWindow(page), table->GetParent()) << "the table stands in its page's window";
    EXPECT_EQ(tab_->ToolTable(kChartPage), nullptr) << "the chart page is no tool table";
    EXPECT_EQ(tab_->PageWindow(kPrefsPageCount), nullptr) << "a page the tab does not have";
}

// A drawing-tool page a hint shows while the tab is hidden is built when the
// tab is shown, with the values loaded then; the chart page it replaced is
// never built.
TEST_F(PrefsTabTest, PageShownWhileTheTabIsHiddenIsBuiltWithTheTab) {
    orva::tools::Tool* line = chart_.AddTool(orva::tools::MakeTool(&chart_, orva::tools::tooltype::kLineAR));
    line->SetSelected(true);
    const int page = PrefsPageForTool(orva::tools::tooltype::kLineAR);
    tab_->Model().ShowPageForTool(orva::tools::tooltype::kLineAR);
    EXPECT_FALSE(tab_->IsPageBuilt(page));
    orva::settings::ToolStyle style = line->GetStyle();
    style.foreground.color = 0x2468AC;
    line->SetStyle(style);
    PrefsTabShow(*tab_);
    ASSERT_TRUE(tab_->IsPageBuilt(page));
    TablePage* table = tab_->ToolTable(page);
    EXPECT_TRUE(table->IsShownOnScreen());
    EXPECT_EQ(PrefsTabColourText(table, toolctl::kLineColour), std::to_string(0x2468AC));
    EXPECT_FALSE(tab_->IsPageBuilt(kChartPage));
}

}  // namespace
}  // namespace orva::prefs
