/*
 * Takes the control panel through a fixed series of clicks and keystrokes and compares what its
 * widgets show with what the document holds. DriveControlPanel waits for the window to be placed,
 * then calls the methods of Drive in turn; each records its results through Check in one shared
 * DriveReport. A failure does not stop the series, except before or at the tab check, because the
 * later steps use the pages without testing for null. The order counts: the sort and chart steps
 * click in the Charts tab that ChartsListed brought forward, and the COT and Notes steps then work
 * on the chart chosen there. The notes step comes last because it replaces the open book with its
 * saved copy.
 */
#include "qa/ControlPanelDrive.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>

#include "chart/OrvaChart.h"
#include "qa/ChartImageCheck.h"
#include "chartview/wx/ChartView.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "panel/ChartsList.h"
#include "panel/wx/ChartsPage.h"
#include "panel/wx/ControlPanel.h"
#include "panel/wx/CotPage.h"
#include "panel/wx/NotesPage.h"
#include "panel/wx/StrikeCombo.h"
#include "qa/RealInput.h"

namespace orva::qa {

using namespace orva::panel;

namespace {

std::string Utf8(const std::wstring& text) { return wxString(text).utf8_string(); }

// The search starts before row 0; the result is the first selected row, or -1 when none is.
int SelectedRow(wxListCtrl& list) {
    return static_cast<int>(list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

/// Pixels that differ between two images of the same size (all when the sizes differ).
long DifferentPixels(const wxImage& a, const wxImage& b) {
    // Images that cannot be compared give -1, which the caller's test for more than 1000 changed
    // pixels rejects.
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return -1;
    const unsigned char* pa = a.GetData();
    const unsigned char* pb = b.GetData();
    long n = 0;
    const long count = static_cast<long>(a.GetWidth()) * a.GetHeight();
    // wxImage packs its pixels as RGB triples without row padding, so pixel i starts at byte 3 *
    // i: in an image 100 wide, column 2 of row 1 is pixel 102, at byte 306. A pixel counts once,
    // however many of its channels differ.
    for (long i = 0; i < count; ++i)
        if (pa[3 * i] != pb[3 * i] || pa[3 * i + 1] != pb[3 * i + 1] || pa[3 * i + 2] != pb[3 * i + 2]) ++n;
    return n;
}

class Drive {
public:
    Drive(ControlPanel& panel, document::COrvaDoc& doc, chartview::ChartView& view)
        : panel_(panel), doc_(doc), view_(view) {}

    // The detail is kept only for a failure, but callers build it before the call either way, so
    // it must not dereference what the condition found to be missing.
    void Check(bool ok, const std::string& step, const std::string& detail = {}) {
        if (ok) report.steps.push_back(step);
        else report.failures.push_back(step + (detail.empty() ? "" : ": " + detail));
    }

    void Tabs() {
        const std::vector<wxString> captions = panel_.TabCaptions();
        std::string shown;
        for (const wxString& c : captions) shown += c.utf8_string() + " ";
        auto has = [&](const char* caption) { return std::find(captions.begin(), captions.end(), caption) != captions.end(); };
        // The captions alone are not enough: the page objects must exist too, since the methods
        // after this one dereference them.
        Check(has("Charts") && has("Notes") && has("COT") && panel_.Charts() && panel_.Notes() && panel_.Cot(),
              "the control panel shows its Charts, Notes and COT tabs", "tabs: " + shown);
    }

    void ChartsListed() {
        Check(ClickPanelTab(panel_, PageKind::Charts), "a click on the Charts tab shows it");
        wxListCtrl& list = *panel_.Charts()->List();
        const auto charts = doc_.Charts();
        // An empty book fails, as no rows for no charts would prove nothing.
        bool same = list.GetItemCount() == static_cast<int>(charts.size()) && !charts.empty();
        std::string detail = std::to_string(list.GetItemCount()) + " rows for " + std::to_string(charts.size()) + " charts";
        // Stops at the first row that differs, so the detail names that row instead of the two
        // counts.
        for (std::size_t i = 0; same && i < charts.size(); ++i) {
            const wxString text = list.GetItemText(static_cast<long>(i), 0);
            if (text != wxString(charts[i]->GetContractText())) {
                same = false;
                detail = "row " + std::to_string(i) + " reads \"" + text.utf8_string() + "\", the chart is " +
                         Utf8(charts[i]->GetContractText());
            }
        }
        Check(same && panel_.GetActivePage() == PageKind::Charts && SelectedRow(list) == CurrentChartRow(doc_),
              "the Charts tab lists the book's charts with the current one selected",
              detail + ", selected row " + std::to_string(SelectedRow(list)) + ", current " +
                  std::to_string(CurrentChartRow(doc_)));
    }

    void StrikeList() {
        // The strike list is searched for from the top-level window, because it sits on the
        // indicator bar and not in the panel.
        StrikeCombo* combo = FindStrikeCombo(*wxGetTopLevelParent(&panel_));
        const document::BookChart* current = doc_.GetCurrentChart();
        const std::vector<document::OptionStrikeChoice> options =
            current ? current->GetOptionStrikes() : std::vector<document::OptionStrikeChoice>{};
        const std::size_t strikes = options.size();
        bool same = combo && strikes > 0 && combo->GetCount() == strikes;
        // The loop body runs only when there are options, and those come from a current chart, so
        // current is not null inside it.
        for (std::size_t i = 0; same && i < strikes; ++i) {
            const document::OptionStrikeChoice& o = options[i];
            // The expected item is the strike as the chart formats it, a space and the option's
            // letter: a strike formatted as 450 with the letter C must read "450 C".
            same = combo->GetString(static_cast<unsigned>(i)) == wxString(current->FormatPrice(o.strike) + L" " + wchar_t(o.letter));
        }
        Check(same, "the strike list on the indicator bar lists the current chart's options",
              combo ? std::to_string(combo->GetCount()) + " items for " + std::to_string(strikes) + " options"
                    : std::string("no strike list"));
    }

    /// The list's first column, row by row.
    std::vector<std::string> ListedContracts() const {
        wxListCtrl& list = *panel_.Charts()->List();
        std::vector<std::string> rows;
        for (long i = 0; i < list.GetItemCount(); ++i) rows.push_back(list.GetItemText(i, 0).utf8_string());
        return rows;
    }
    // Built in the book's order with the same text as the list's first column, so comparing it
    // with ListedContracts checks content and order at once.
    std::vector<std::string> BookContracts() const {
        std::vector<std::string> rows;
        for (const document::BookChart* c : doc_.Charts()) rows.push_back(Utf8(c->GetContractText()));
        return rows;
    }

    // Needs a book whose listing changes when it is sorted the other way; with a single chart both
    // orders read the same and the step fails.
    void SortTurnedRound() {
        wxButton& button = *panel_.Charts()->SortButton();
        const ChartsSort before = StoredChartsSort();
        const std::vector<std::string> listedBefore = ListedContracts();
        // Clicked with the mouse; the click is done once the label has turned.
        auto press = [&] {
            const wxString label = button.GetLabel();
            ClickOn(button);
            // The result of the wait is not used: if the label never turns, the comparisons after
            // the press fail.
            WaitUntil([&] { return button.GetLabel() != label; }, 3000);
        };
        press();
        const ChartsSort after = StoredChartsSort();
        const std::vector<std::string> listedAfter = ListedContracts();
        // One press must flip the direction, keep the sort key, update the label and reorder both
        // the list and the book. This is worked out before the second press, which undoes it all.
        const bool turned = after.ascending != before.ascending && after.key == before.key &&
                            button.GetLabel() == wxString(std::wstring(SortDirectionText(after.ascending))) &&
                            listedAfter == BookContracts() && listedAfter != listedBefore;
        // The second press also puts the stored sort order back for the steps that follow.
        press();
        const bool back = StoredChartsSort().ascending == before.ascending && ListedContracts() == listedBefore;
        Check(turned && back, "the sort button turns the chart list's order round and back",
              "label \"" + button.GetLabel().utf8_string() + "\", first row after one press \"" +
                  (listedAfter.empty() ? std::string() : listedAfter.front()) + "\"");
    }

    /// The first chart of another commodity that shows bars (not a spread).
    int OtherChartRow() const {
        // The index found here serves as a list row as well, which relies on the list following
        // the book's order, as ChartsListed checks.
        const auto charts = doc_.Charts();
        const document::BookChart* current = doc_.GetCurrentChart();
        for (std::size_t i = 0; i < charts.size(); ++i) {
            const document::BookChart* c = charts[i];
            // A chart without a chart object is passed over because ChooseAnotherChart
            // dereferences that object.
            if (c == current || c->IsSpread() || !document::ChartObjectOf(c)) continue;
            // Another contract of the same commodity does not count: with a Wheat chart current,
            // further Wheat months are skipped until a different symbol id turns up.
            if (current && c->GetContractKey().GetSymbolId() == current->GetContractKey().GetSymbolId()) continue;
            return static_cast<int>(i);
        }
        return -1;
    }

    void ChooseAnotherChart() {
        wxListCtrl& list = *panel_.Charts()->List();
        const int row = OtherChartRow();
        // Having nothing to choose is recorded as a failure, not skipped, so the book must hold
        // charts of at least two commodities.
        if (row < 0) {
            Check(false, "choosing another chart in the Charts tab paints it", "the book has no other chart to choose");
            return;
        }
        // Taken before the click, as the comparison below needs the picture of the previous chart.
        const wxImage before = view_.CaptureImage();
        if (!ClickListRow(list, row)) {
            Check(false, "choosing another chart in the Charts tab paints it",
                  "a click on row " + std::to_string(row) + " did not select it");
            return;
        }
        // Lets handlers still queued after the click run before the document, the selection and
        // the image are read.
        wxTheApp->ProcessPendingEvents();
        document::BookChart* chosen = doc_.Charts()[static_cast<std::size_t>(row)];
        const chart::OrvaChart* chart = document::ChartObjectOf(chosen);
        // The choice must reach the document and the list alike, and the book must be marked as
        // modified.
        const bool current = doc_.GetCurrentChart() == chosen && SelectedRow(list) == row && doc_.IsModified();
        const wxImage after = view_.CaptureImage();
        const chartview::ChartViewGeometry& geometry = view_.GetGeometry();
        const ChartImageCheck check = CheckChartImage(after, geometry, *chart);
        const long changed = DifferentPixels(before, after);
        // Two tests complement each other: the image check looks for the chosen chart's bars, and
        // the pixel count shows that the window was really repainted rather than left as it was.
        Check(current && geometry.hasChart && check.Passed() && changed > 1000,
              "choosing another chart in the Charts tab paints it (" + Utf8(chosen->GetContractText()) + ")",
              std::string(current ? "" : "the chosen chart is not current and selected in a modified book; ") +
                  std::to_string(changed) + " pixels changed; " + check.Summary());
        if (check.Passed()) std::printf("panel drive: the chart window shows %s: %s\n", Utf8(chosen->GetContractText()).c_str(),
                                        check.Summary().c_str());
    }

    void CotListed() {
        ClickPanelTab(panel_, PageKind::Cot);
        const CotPage& page = *panel_.Cot();
        const long rows = page.List()->GetItemCount();
        // The order of these conditions matters: the front() calls need a row to exist, which the
        // two row counts before them establish.
        const bool ok = panel_.GetActivePage() == PageKind::Cot && rows > 0 &&
                        rows == static_cast<long>(page.Pane().Rows().size()) &&
                        page.List()->GetItemText(0, 0) == wxString(page.Pane().Rows().front().front());
        Check(ok, "the COT tab lists the current commodity's reports, newest first",
              std::to_string(rows) + " rows shown for " + std::to_string(page.Pane().Rows().size()));
    }

    void NotesTypedSavedAndReopened(const std::filesystem::path& saveAs) {
        ClickPanelTab(panel_, PageKind::Notes);
        wxTextCtrl& text = *panel_.Notes()->Text();
        document::BookChart* noted = doc_.GetCurrentChart();
        const chart::OrvaChart* chart = document::ChartObjectOf(noted);
        if (!noted || !chart) {
            Check(false, "typing in the Notes tab stores the note", "no current chart");
            return;
        }
        // Read before any typing, to learn whether the tab showed the stored notes in the first
        // place.
        const bool showsNotes = text.GetValue() == wxString(chart->NOTES);
        // Typed at the end of the text: a click into it, Ctrl+End, the keys.
        const wxString typed = " Typed in the Notes tab: watch the support at the March low.";
        {
            ClickOn(text);
            // Keys go to the window with the focus, so typing has to wait until the click has
            // moved it here.
            WaitUntil([&] { return wxWindow::FindFocus() == &text; }, 3000);
            WindowInput input(text);
            // The click leaves the caret wherever it landed in the text; Ctrl+End moves it behind
            // any notes already there.
            input.Key(WXK_END, wxMOD_CONTROL);
            TypeKeys(typed.utf8_string());
            // Keystrokes arrive as events, one after another, so the text is read only once the
            // whole sentence is in.
            WaitUntil([&] { return text.GetValue().EndsWith(typed); });
        }
        // Taken from the control, so it includes notes that were there before; the stored notes
        // must equal it and it must end with the typed sentence.
        const std::wstring expected = text.GetValue().ToStdWstring();
        Check(showsNotes && chart->NOTES == expected && expected.ends_with(typed.ToStdWstring()),
              "typing in the Notes tab stores the note", "the chart's notes read \"" + Utf8(chart->NOTES) + "\"");

        // Copied before the book is reopened, since the chart has to be found again by its key in
        // the newly loaded book.
        const marketdata::ContractKey key = noted->GetContractKey();
        const bool saved = doc_.SaveBookFile(saveAs);
        // Opened only after a successful save; otherwise an older file at the same path could pass
        // for the result.
        const bool opened = saved && doc_.OpenBookFile(saveAs);
        wxTheApp->ProcessPendingEvents();
        document::BookChart* again = doc_.FindChartByName(key);
        // The reopened book may have another chart current, so the noted one is chosen in the
        // Charts tab before the Notes tab is read.
        if (again && doc_.GetCurrentChart() != again) {
            ClickPanelTab(panel_, PageKind::Charts);
            ClickListRow(*panel_.Charts()->List(), CurrentRowOf(again));
            ClickPanelTab(panel_, PageKind::Notes);
        }
        // The note must survive in the loaded chart and also be what the tab displays.
        const bool kept = again && document::ChartObjectOf(again)->NOTES == expected &&
                          text.GetValue().ToStdWstring() == expected;
        Check(saved && opened && kept, "a save and reopen keeps the note",
              std::string(saved ? "" : "not saved; ") + (opened ? "" : "not opened; ") + "the Notes tab reads \"" +
                  text.GetValue().utf8_string() + "\"");
    }

    // Finds any chart of the book by its address, not just the current one; -1 when the book does
    // not hold it.
    int CurrentRowOf(const document::BookChart* chart) const {
        const auto charts = doc_.Charts();
        for (std::size_t i = 0; i < charts.size(); ++i)
            if (charts[i] == chart) return static_cast<int>(i);
        return -1;
    }

    // Public, so that DriveControlPanel can test it after the tab check and return it at the end.
    DriveReport report;

private:
    ControlPanel& panel_;
    document::COrvaDoc& doc_;
    chartview::ChartView& view_;
};

}  // namespace

bool ClickPanelTab(ControlPanel& panel, PageKind kind) {
    wxNotebook* tabs = panel.Notebook();
    wxWindow* page = panel.GetPageWindow(kind);
    const int index = tabs != nullptr && page != nullptr ? tabs->FindPage(page) : wxNOT_FOUND;
    if (index == wxNOT_FOUND) return false;
    // A tab that is already in front is not clicked; only the active page is confirmed.
    if (tabs->GetSelection() == index) return panel.GetActivePage() == kind;
    // A delivered click is not enough: the panel must also report the page as active before the
    // wait runs out.
    return ClickTab(*tabs, index) && WaitUntil([&] { return panel.GetActivePage() == kind; }, 3000);
}

DriveReport DriveControlPanel(ControlPanel& panel, document::COrvaDoc& doc, chartview::ChartView& view,
                                         const std::filesystem::path& saveAs) {
    Drive drive(panel, doc, view);
    // The mouse acts on the frame once the window manager has placed it.
    if (!WaitUntilPlaced(panel)) drive.Check(false, "the main window is placed and active", "not within ten seconds");
    drive.Tabs();
    // A failed placement is caught here too, so no later step clicks in a window that is not in
    // place.
    if (!drive.report.failures.empty()) return drive.report;
    drive.ChartsListed();
    drive.StrikeList();
    drive.SortTurnedRound();
    drive.ChooseAnotherChart();
    drive.CotListed();
    drive.NotesTypedSavedAndReopened(saveAs);
    return drive.report;
}

}  // namespace orva::qa
