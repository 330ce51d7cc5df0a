#include "qa/ControlWidthsDrive.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "app/MainFrame.h"
#include "app/ShellDialogs.h"
#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/VSymbolFutures.h"
#include "panel/wx/AutopilotPage.h"
#include "panel/wx/AutopilotPane.h"
#include "panel/wx/ChartsPage.h"
#include "panel/wx/ControlPanel.h"
#include "panel/wx/CotPage.h"
#include "panel/wx/CustCombo.h"
#include "panel/wx/ExtendedListCtrl.h"
#include "panel/wx/SpreadsPage.h"
#include "prefs/wx/PrefsTab.h"
#include "prefs/wx/TablePage.h"
#include "qa/ChartViewDrive.h"
#include "qa/ControlPanelDrive.h"
#include "qa/DialogDrive.h"
#include "qa/RealInput.h"

namespace orva::qa {

namespace {

std::string TextOf(const wxString& text) { return text.utf8_string(); }

/// The checks of what a user reads: each compares the width a control or a
/// column has on the screen with the width its text needs in its font.
class WidthChecks {
public:
    explicit WidthChecks(DriveReport& report) : report_(report) {}

    /// A drop-down list (a choice or an owner-drawn list): as wide as the
    /// frame, padding and button around its longest item need.
    template <class List>
    void Choice(List& choice, const std::string& name, wxWindow& page) {
        wxString longest;
        int widest = 0;
        for (unsigned i = 0; i < choice.GetCount(); ++i) {
            const int w = choice.GetTextExtent(choice.GetString(i)).x;
            if (w > widest) widest = w, longest = choice.GetString(i);
        }
        const int need = choice.GetSizeFromTextSize(widest).x;
        Fits(choice, name + " shows its longest item whole", "\"" + TextOf(longest) + "\"", need, page);
    }

    /// A drop-down list too narrow for some of its items (a commodity's name
    /// in a narrow panel): it shows the chosen one whole, or its tooltip
    /// names it whole.
    void ChosenItem(wxChoice& choice, const std::string& name, wxWindow& page) {
        const wxString chosen = choice.GetStringSelection();
        const int need = choice.GetSizeFromTextSize(choice.GetTextExtent(chosen).x).x;
        const wxString tip = choice.GetToolTipText();
        const int width = choice.GetScreenRect().width;
        Note(report_.Check(!chosen.empty() && (width >= need || tip == chosen), name + " shows its choice or names it in its tooltip",
                           "\"" + TextOf(chosen) + "\" is " + std::to_string(width) + " px wide, needs " +
                               std::to_string(need) + ", and the tooltip reads \"" + TextOf(tip) + "\""));
        Inside(choice, name, page);
    }

    /// A push button: its label with the button's border on each side.
    void Button(wxButton& button, const std::string& name, wxWindow& page) {
        const int need = button.GetTextExtent(button.GetLabel()).x + 2 * button.FromDIP(4);
        Fits(button, name + " shows its label whole", "\"" + TextOf(button.GetLabel()) + "\"", need, page);
    }

    /// A report list: every column as wide as its heading and its widest
    /// cell, as the list draws them (a cell's text keeps 8 pixels of the
    /// column's width, and the first column also the row image and its 5-pixel margin;
    /// a heading 6 on each side, measured in bold as the lists with bold
    /// headings draw it).
    void List(wxListCtrl& list, const std::string& name) {
        const long rows = std::min<long>(list.GetItemCount(), 2000);
        wxImageList* images = list.GetImageList(wxIMAGE_LIST_SMALL);
        int imageWidth = 0, imageHeight = 0;
        if (images && images->GetImageCount() > 0) images->GetSize(0, imageWidth, imageHeight);
        const wxFont bold = list.GetFont().Bold();
        bool all = rows > 0 && list.GetColumnCount() > 0;
        std::string detail = rows > 0 ? std::string() : "the list has no rows";
        for (int c = 0; c < list.GetColumnCount(); ++c) {
            const int width = list.GetColumnWidth(c);
            wxListItem heading;
            heading.SetMask(wxLIST_MASK_TEXT);
            list.GetColumn(c, heading);
            int headingWidth = 0, headingHeight = 0;
            list.GetTextExtent(heading.GetText(), &headingWidth, &headingHeight, nullptr, nullptr, &bold);
            const int headingNeed = headingWidth + 12;
            if (headingNeed > width) {
                all = false;
                detail += " heading \"" + TextOf(heading.GetText()) + "\" is " + std::to_string(width) + " px wide, needs " +
                          std::to_string(headingNeed) + ";";
            }
            int need = 0;
            wxString widest;
            for (long r = 0; r < rows; ++r) {
                const wxString text = list.GetItemText(r, c);
                int w = list.GetTextExtent(text).x + 8;
                if (c == 0 && imageWidth > 0) w += imageWidth + 5;
                if (w > need) need = w, widest = text;
            }
            if (need > width) {
                all = false;
                detail += " column \"" + TextOf(heading.GetText()) + "\" is " + std::to_string(width) + " px wide, its cell \"" +
                          TextOf(widest) + "\" needs " + std::to_string(need) + ";";
            }
        }
        Note(report_.Check(all, name + " shows every heading and cell whole", detail));
    }

    /// Every shown control of the page ends inside what the page shows of
    /// itself (its window cut by each window around it): the offenders by
    /// their texts.
    void AllInside(wxWindow& page, const std::string& name) {
        const wxRect area = VisibleArea(page);
        std::string outside;
        int count = 0;
        std::function<void(wxWindow&)> walk = [&](wxWindow& window) {
            for (wxWindow* child : window.GetChildren()) {
                if (!child->IsShown() || child->IsTopLevel()) continue;
                const wxRect shown = child->GetScreenRect();
                // Above or below the page's sight is not cut (it scrolls there); past its right edge is.
                if (shown.GetRight() > area.GetRight()) {
                    if (++count <= 8)
                        outside += " " + TextOf(child->GetClassInfo()->GetClassName()) + " \"" +
                                   TextOf(child->GetLabel().empty() ? child->GetName() : child->GetLabel()) + "\" ends at " + std::to_string(shown.GetRight()) +
                                   ", " + std::to_string(shown.GetRight() - area.GetRight()) + " px past the edge;";
                } else {
                    walk(*child);
                }
            }
        };
        walk(page);
        Note(report_.Check(count == 0, name + ": every control ends inside the page",
                           std::to_string(count) + " controls cut at the page's right edge " +
                               std::to_string(area.GetRight()) + ":" + outside));
    }

    bool Passed() const { return failed_ == 0; }

private:
    /// The part of the window's client area the screen shows: cut by the
    /// client area of each window that holds it.
    static wxRect VisibleArea(wxWindow& window) {
        wxRect area(window.ClientToScreen(wxPoint(0, 0)), window.GetClientSize());
        for (wxWindow* up = window.GetParent(); up && !up->IsTopLevel(); up = up->GetParent())
            area.Intersect(wxRect(up->ClientToScreen(wxPoint(0, 0)), up->GetClientSize()));
        return area;
    }

    void Inside(wxWindow& control, const std::string& name, wxWindow& page) {
        const wxRect shown = control.GetScreenRect();
        const wxRect area = VisibleArea(page);
        Note(report_.Check(shown.GetRight() <= area.GetRight(), name + " ends inside the page",
                           "it ends at " + std::to_string(shown.GetRight()) + ", the page at " +
                               std::to_string(area.GetRight())));
    }

    void Fits(wxWindow& control, const std::string& step, const std::string& text, int need, wxWindow& page) {
        const wxRect shown = control.GetScreenRect();
        const wxRect area = VisibleArea(page);
        const bool inside = shown.GetRight() <= area.GetRight();
        const bool wide = shown.width >= need;
        Note(report_.Check(control.IsShownOnScreen() && wide && inside, step,
                           text + " is " + std::to_string(shown.width) + " px wide, needs " + std::to_string(need) +
                               (inside ? std::string() : ", and it ends past the page's edge") +
                               (control.IsShownOnScreen() ? std::string() : ", and it is not shown")));
    }

    void Note(bool ok) { failed_ += ok ? 0 : 1; }

    DriveReport& report_;
    int failed_ = 0;
};

/// The Spreads tab at its first showing, then with leg one's commodity
/// chosen with the keys (the daily chart's): the month lists show their
/// months, "Open Chart" its label, the list its spread charts.
void SpreadsTab(panel::ControlPanel& panel, document::COrvaDoc& doc, DriveReport& report, WidthChecks& checks) {
    panel::SpreadsPage* page = panel.Spreads();
    if (!report.Check(page && ClickPanelTab(panel, panel::PageKind::Spreads), "a click on the Spreads tab shows it",
                      "the tab did not come forward"))
        return;
    const marketdata::VSymbolFutures* symbol = nullptr;
    for (document::BookChart* c : doc.Charts()) {
        const chart::OrvaChart* chart = document::ChartObjectOf(c);
        if (chart && chart->GetChartType() == chart::chart_type::kContractDaily && chart->HasData())
            if ((symbol = dynamic_cast<const marketdata::VSymbolFutures*>(chart->GetSymbol()))) break;
    }
    wxChoice& commodity = *page->Commodity(false);
    const int index = symbol ? commodity.FindString(wxString::FromUTF8(symbol->GetName())) : wxNOT_FOUND;
    if (!report.Check(index >= 0 && ChooseWithKeys(commodity, index) && page->Month(false)->GetCount() > 0,
                      "leg one's commodity chosen with the keys fills the month lists",
                      symbol ? "\"" + symbol->GetName() + "\" not chosen" : "no daily chart of a futures symbol"))
        return;
    WaitUntil([&] { return false; }, 300);  // the page lays itself out again
    checks.ChosenItem(commodity, "leg one's commodity list", *page);
    checks.Choice(*page->Month(false), "leg one's month list", *page);
    checks.Choice(*page->Month(true), "leg two's month list", *page);
    if (auto* open = dynamic_cast<wxButton*>(wxWindow::FindWindowByName("SpreadOpenChart", page)))
        checks.Button(*open, "Open Chart", *page);
    else report.Check(false, "Open Chart shows its label whole", "no Open Chart button");
    checks.List(*page->List(), "the Spreads Charts list");
}

/// The Charts tab: its list names each chart of the book whole, so that the
/// charts of one commodity are told apart by their contracts; below it, with
/// the commodity of a daily chart chosen from its list, the new chart's
/// lists show every commodity and every contract whole, and "Open Chart"
/// its label.
void ChartsTab(panel::ControlPanel& panel, document::COrvaDoc& doc, DriveReport& report, WidthChecks& checks) {
    panel::ChartsPage* page = panel.Charts();
    if (!report.Check(page && ClickPanelTab(panel, panel::PageKind::Charts), "a click on the Charts tab shows it",
                      "the tab did not come forward"))
        return;
    checks.List(*page->List(), "the Charts list");
    std::string name;
    for (document::BookChart* c : doc.Charts()) {
        const chart::OrvaChart* chart = document::ChartObjectOf(c);
        if (chart && chart->GetChartType() == chart::chart_type::kContractDaily && chart->HasData())
            if (const auto* symbol = dynamic_cast<const marketdata::VSymbolFutures*>(chart->GetSymbol())) {
                name = symbol->GetName();
                break;
            }
    }
    panel::CustCombo& commodity = *page->Commodity();
    const int index = name.empty() ? wxNOT_FOUND : commodity.FindString(wxString::FromUTF8(name));
    // The tab laid out after its click (a click on the list before that
    // did not open it).
    WaitUntil([&] { return false; }, 300);
    if (!report.Check(index > 0 && ChooseFromDropDown(commodity, index) &&
                          WaitUntil([&] { return page->Contract()->GetCount() > 0; }, 3000),
                      "the new chart's commodity chosen from its list fills its contract list",
                      name.empty() ? "no daily chart of a futures symbol" : "\"" + name + "\" not chosen"))
        return;
    WaitUntil([&] { return false; }, 300);  // the page lays itself out again
    checks.Choice(commodity, "the new chart's commodity list", *page);
    checks.Choice(*page->Contract(), "the new chart's contract list", *page);
    checks.Button(*page->OpenButton(), "the new chart's Open Chart", *page);
    checks.AllInside(*page, "the Charts tab");
}

/// The COT tab: its report dates and figures whole.
void CotTab(panel::ControlPanel& panel, DriveReport& report, WidthChecks& checks) {
    panel::CotPage* page = panel.Cot();
    if (!report.Check(page && ClickPanelTab(panel, panel::PageKind::Cot), "a click on the COT tab shows it",
                      "the tab did not come forward"))
        return;
    WaitUntil([&] { return page->List()->GetItemCount() > 0; }, 3000);
    checks.List(*page->List(), "the COT list");
}

/// The Prefs tab's chart page: every row of settings within the page's width.
void PrefsTab(panel::ControlPanel& panel, DriveReport& report, WidthChecks& checks) {
    auto* prefs = dynamic_cast<prefs::PrefsTab*>(panel.GetPageWindow(panel::PageKind::Prefs));
    if (!report.Check(prefs && ClickPanelTab(panel, panel::PageKind::Prefs), "a click on the Prefs tab shows it",
                      "the tab did not come forward"))
        return;
    prefs::TablePage* page = prefs->ChartPage();
    if (!report.Check(page && WaitUntil([&] { return page->IsShownOnScreen(); }, 3000), "the Prefs tab shows the chart's settings",
                      "the chart page is not shown"))
        return;
    WaitUntil([&] { return false; }, 300);  // laid out to its width
    checks.AllInside(*page, "the chart settings page");
}

/// The Autopilot tab: the statistics of the back-test under the chart, then
/// its trades ("Trades" clicked), every heading and figure whole.
void AutopilotResults(app::CMainFrame& frame, panel::ControlPanel& panel, DriveReport& report, WidthChecks& checks) {
    if (!report.Check(ClickPanelTab(panel, panel::PageKind::Autopilot), "a click on the Autopilot tab shows it",
                      "the tab did not come forward"))
        return;
    // The settings beside the chart: each Q-Calc button whole at the right edge.
    if (panel::AutopilotPage* tab = panel.Autopilot()) {
        WaitUntil([&] { return false; }, 300);  // its rows are laid out to its width
        checks.AllInside(*tab, "the Autopilot tab");
        std::function<void(wxWindow&)> buttons = [&](wxWindow& window) {
            for (wxWindow* child : window.GetChildren()) {
                auto* button = dynamic_cast<wxButton*>(child);
                if (button && button->IsShownOnScreen() && button->GetLabel() == "Q-Calc" &&
                    button->GetScreenRect().GetTop() < tab->GetScreenRect().GetBottom()) {
                    checks.Button(*button, "the Q-Calc button at " + std::to_string(button->GetPosition().y), *tab);
                }
                buttons(*child);
            }
        };
        buttons(*tab);
    }
    panel::AutopilotPane* pane = frame.GetAutopilotPage();
    if (!report.Check(pane && WaitUntil([&] { return pane->IsShownOnScreen(); }, 3000),
                      "the Autopilot results show under the chart", "the Autopilot page is not shown"))
        return;
    checks.List(*pane->StatsList(), "the Autopilot statistics");
    auto* trades = dynamic_cast<wxToggleButton*>(pane->FindWindow(189));
    if (trades && trades->IsShownOnScreen()) ClickOn(*trades);
    if (!report.Check(WaitUntil([&] { return pane->ShownPage() == 0 && pane->TradesList()->GetItemCount() > 0; }, 5000),
                      "a click on Trades lists the back-test's trades", "no trades listed"))
        return;
    checks.List(*pane->TradesList(), "the Autopilot trades");
}

/// The width a window manager's title bar needs for the title: the title in
/// the title bar's font beside the icon and the three buttons, each a square
/// of the bar's height with its padding. The font is the larger of this
/// openbox theme's (bold 8-point sans) and the desktop's own font in bold,
/// which desktops such as GNOME's use for their titles.
int TitleBarNeed(const wxWindow& window, const wxString& title) {
    int need = 0;
    for (const wxFont& font : {wxFont(wxFontInfo(8).FaceName("sans").Bold()),
                               wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold()}) {
        int w = 0, h = 0;
        window.GetTextExtent(title, &w, &h, nullptr, nullptr, &font);
        need = std::max(need, w + 4 * (h + 5) + 11);
    }
    return need;
}

/// Help > Live Tech Support... chosen from the menu bar with the keys: its
/// dialog's title reads whole in its title bar; Escape closes it.
void DialogTitles(app::CMainFrame& frame, DriveReport& report) {
    std::string seen;
    bool fits = false;
    ModalDialogDriver driver(app::kLiveSupportDialogName, [&](wxDialog& dialog, int) {
        const int need = TitleBarNeed(dialog, dialog.GetTitle());
        fits = dialog.GetSize().x >= need;
        seen = "\"" + TextOf(dialog.GetTitle()) + "\" in a window " + std::to_string(dialog.GetSize().x) +
               " px wide, its title bar needs " + std::to_string(need);
        PressKey(WXK_ESCAPE);
    });
    std::string problem;
    const bool chosen = ChooseFromMenuBar(frame, "Help", "Live Tech Support...", problem);
    driver.Stop();
    report.Check(chosen && driver.Runs() == 1 && fits, "the live support dialog's title reads whole",
                 chosen ? (driver.Runs() == 1 ? seen : "the dialog did not open") : problem);
}

}  // namespace

void DriveControlWidths(app::CMainFrame& frame, document::COrvaDoc& doc, std::vector<std::string>& faults) {
    DriveReport report;
    WidthChecks checks(report);
    panel::ControlPanel* panel = frame.GetControlPanelWindow();
    if (!panel || !WaitUntilPlaced(*panel)) {
        faults.push_back("control widths: the main window with its control panel is not placed and active");
        return;
    }
    std::printf("control widths: window %dx%d, control panel %d wide\n", frame.GetSize().x, frame.GetSize().y,
                panel->GetSize().x);
    SpreadsTab(*panel, doc, report, checks);
    ChartsTab(*panel, doc, report, checks);
    CotTab(*panel, report, checks);
    PrefsTab(*panel, report, checks);
    AutopilotResults(frame, *panel, report, checks);
    DialogTitles(frame, report);
    for (const std::string& step : report.steps) std::printf("control widths ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("control widths: " + failure);
    if (report.Passed()) std::printf("control widths passed\n");
    std::fflush(stdout);
    doc.SetModifiedFlag(false);
}

}  // namespace orva::qa
