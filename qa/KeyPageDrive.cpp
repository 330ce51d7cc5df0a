/*
 * Edits contract terms through the grid's own cells and compares the outcome in three places: the
 * cell's text, the symbol object in memory and the bytes of its ".sym" file. DriveKeyTab picks a
 * daily chart, shows its contract in the tab, then makes one edit that must be stored and a series
 * that must be refused. Each edit goes through TypeIntoValueCell, which waits for every stage
 * before it sends the next input. During the refused edits a PromptRecord sits in front of the
 * installed prompter and keeps what was said. The order matters: the refusals are measured against
 * whatever the first edit left in the symbol and its file.
 */
#include "qa/KeyPageDrive.h"

#include <wx/grid.h>
#include <wx/stattext.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/VSymbolFutures.h"
#include "panel/wx/ControlPanel.h"
#include "panel/wx/KeyPage.h"
#include "panel/KeyTabSheet.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"
#include "qa/RealInput.h"

namespace orva::qa {

using namespace orva::panel;

namespace {

// Binary mode keeps line ends untouched, so the result can be compared byte for byte with
// WriteSymbolRecord. A file that cannot be opened reads as an empty string.
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keeps the message boxes the program shows while installed (and answers
// them as the prompter it replaced does).
class PromptRecord : public platform::Prompter {
public:
    // SetPrompter hands back the prompter it replaces, which the destructor installs again;
    // records that overlap must therefore end in the reverse order of their making.
    PromptRecord() : previous_(platform::SetPrompter(this)) {}
    ~PromptRecord() override { platform::SetPrompter(previous_); }
    // A copy's destructor would put the old prompter back while the first record is still in use.
    PromptRecord(const PromptRecord&) = delete;
    PromptRecord& operator=(const PromptRecord&) = delete;

    int Ask(const platform::PromptRequest& request) override {
        // Recorded before it is passed on, so the request is kept even while the earlier prompter
        // is still busy with it.
        requests.push_back(request);
        return previous_ ? previous_->Ask(request) : platform::kIdOk;
    }
    void Post(const platform::PromptRequest& request) override {
        requests.push_back(request);
        if (previous_) previous_->Post(request);
    }

    std::vector<platform::PromptRequest> requests;

private:
    // Not owned; it must outlive this record, which calls it and reinstalls it.
    platform::Prompter* previous_;
};

// The value cell of a grid row edited as a user does: a click on the cell,
// the text typed on the keyboard (the first key opens the cell's editor) and
// Return to finish. True once the grid has reported the changed cell and the
// page has handled it (the cell shows `after`, when not empty); false, with what went wrong
// in `problem`, when the click, the keys or the change did not arrive.
bool TypeIntoValueCell(wxGrid& grid, int row, const std::string& text, const wxString& after, std::string& problem) {
    // Scrolled into view first, because the position worked out next is only clickable while the
    // cell is visible. CellToRect counts from the grid's unscrolled origin, and
    // CalcScrolledPosition turns that into a place in the cell window.
    grid.MakeCellVisible(row, 0);
    const wxRect cell = grid.CellToRect(row, 0);
    const wxPoint at = grid.CalcScrolledPosition(wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
    WindowInput input(*grid.GetGridWindow());
    input.Click(at);
    if (!WaitUntil([&] { return grid.GetGridCursorRow() == row; }, 3000)) {
        problem = "the click did not choose the cell of row " + std::to_string(row + 1);
        return false;
    }
    int changes = 0;
    // Skip lets the event travel on to other handlers; without it the count would swallow the
    // change.
    const auto count = [&changes](wxGridEvent& event) {
        ++changes;
        event.Skip();
    };
    // Bound before the first key so that no change is missed. Unbind needs this same named lambda,
    // and must run before the return because the lambda refers to the local counter.
    grid.Bind(wxEVT_GRID_CELL_CHANGED, count);
    TypeKeys(text);
    // Return is held back until the editor holds the whole text, otherwise it could finish a
    // half-typed number. GetCellEditor adds a reference, which DecRef gives back on every poll.
    const bool typed = WaitUntil([&] {
        wxGridCellEditor* editor = grid.IsCellEditControlShown() ? grid.GetCellEditor(row, 0) : nullptr;
        const bool same = editor && editor->GetValue() == wxString::FromUTF8(text);
        if (editor) editor->DecRef();
        return same;
    }, 5000);
    if (typed) PressKey(WXK_RETURN);
    const bool handled = typed && WaitUntil([&] {
        return changes > 0 && (after.empty() || grid.GetCellValue(row, 0) == after);
    }, 5000);
    grid.Unbind(wxEVT_GRID_CELL_CHANGED, count);
    if (!typed) problem = "the cell's editor did not show the keys typed";
    else if (!handled)
        problem = changes == 0 ? "Return did not end the edit" : "the cell shows \"" + grid.GetCellValue(row, 0).utf8_string() + "\"";
    return handled;
}

}  // namespace

DriveReport DriveKeyTab(ControlPanel& panel, document::COrvaDoc& doc) {
    DriveReport report;
    auto check = [&report](bool ok, const std::string& step, const std::string& detail) {
        report.Check(ok, step, detail);
    };
    document::BookChart* book = nullptr;
    chart::OrvaChart* daily = nullptr;
    // The first daily contract chart that has data is taken; book and daily are then two views of
    // the same chart.
    for (document::BookChart* c : doc.Charts()) {
        chart::OrvaChart* chart = document::ChartObjectOf(c);
        if (chart && chart->GetChartType() == chart::chart_type::kContractDaily && chart->HasData()) {
            book = c;
            daily = chart;
            break;
        }
    }
    KeyPage* page = panel.Key();
    if (!daily || !page) {
        check(false, "the Key tab shows the current chart's contract", daily ? "no Key tab" : "no daily chart");
        return report;
    }
    doc.SetCurrentChart(book);
    panel.SelectPage(PageKind::Key);
    wxGrid& grid = *page->Grid();
    const std::wstring symbolText = daily->GetSymbolText();
    check(grid.GetNumberRows() == kKeyRowsContract && grid.GetCellValue(0, 0) == wxString(symbolText) &&
              grid.IsReadOnly(0, 0) && !grid.IsReadOnly(7, 0) &&
              page->Paragraph()->GetLabel().StartsWith("One contract represents"),
          "the Key tab shows the current chart's contract",
          std::to_string(grid.GetNumberRows()) + " rows, symbol \"" + grid.GetCellValue(0, 0).utf8_string() + "\"");

    auto* futures = dynamic_cast<marketdata::VSymbolFutures*>(daily->GetSymbol());
    if (!futures) {
        check(false, "a minimum move typed in the Key tab is written to the symbol file", "no futures symbol");
        return report;
    }
    const std::filesystem::path sym = futures->FilePath(".sym");
    const std::string before = FileBytes(sym);
    // Twice the shown minimum move, typed as the user would.
    const int minimumMoveRow = static_cast<int>(KeyRow::MinimumMove) - 1;
    double shown = 0;
    // ToCDouble reads a decimal point whatever the locale. A shown 0.25 becomes the typed text
    // "0.5".
    grid.GetCellValue(minimumMoveRow, 0).ToCDouble(&shown);
    char typed[64];
    std::snprintf(typed, sizeof typed, "%g", shown * 2);
    // Doubling a float is exact, so the later test for equality with twice this value needs no
    // tolerance.
    const float storedBefore = futures->GetTickSize();
    // Clicked and typed into its cell (the page's grid must be on the screen).
    std::string typeProblem = WaitUntilPlaced(grid) ? "" : "the main window is not placed";
    if (typeProblem.empty()) {
        const auto stored = [&] { return futures->GetTickSize() == storedBefore * 2; };
        // The empty text means that only the change event is awaited, as the new value may be
        // formatted differently from what was typed; the tick size is then awaited separately.
        if (TypeIntoValueCell(grid, minimumMoveRow, typed, wxString(), typeProblem) && !WaitUntil(stored, 3000))
            typeProblem = "the tick size did not change";
    }
    const std::string after = FileBytes(sym);
    // The file must differ from its earlier bytes and also equal the record the symbol produces
    // now, so a partial or stale write fails the step.
    check(futures->GetTickSize() == storedBefore * 2 && after != before && after == futures->WriteSymbolRecord(),
          "a minimum move typed in the Key tab is written to the symbol file",
          std::string("typed ") + typed + ", tick " + std::to_string(futures->GetTickSize()) + ", file " + sym.string() +
              (typeProblem.empty() ? "" : ", " + typeProblem));
    std::printf("key tab wrote %s with tick size %g\n", sym.string().c_str(), static_cast<double>(futures->GetTickSize()));
    // The expected text is built afresh from the chart, which tests the cell against the stored
    // term and not against the typed characters.
    const KeySheet sheet = KeySheetOf(*daily);
    const std::wstring expected = sheet.rows[static_cast<std::size_t>(minimumMoveRow)].value;
    check(grid.GetCellValue(minimumMoveRow, 0) == wxString(expected) && expected != L"",
          "the Key tab shows the new minimum move", grid.GetCellValue(minimumMoveRow, 0).utf8_string());

    // Numbers no contract has, typed with the keys into the cells: each is
    // refused, with the message that gives the row's range (0 or less
    // without a word), and the symbol and its file keep what they held.
    if (!WaitUntilPlaced(grid)) {
        check(false, "numbers out of range typed into the Key tab are refused", "the main window is not placed");
        return report;
    }
    struct Hostile {
        KeyRow row;
        std::string text;
        std::string message;  // a part of the message; empty: none is shown
    };
    // The entries reach different limits: 3e38 still fits a float, a hundred nines fit only a
    // double, and 1e999 overflows even that.
    const std::vector<Hostile> hostile{
        {KeyRow::ContractSize, "3e38", "Contract Size takes values from 0.01 to 1,000,000,000"},
        {KeyRow::MinimumMove, "1e-38", "Minimum Move takes values from 0.000001 to 1,000,000,000"},
        {KeyRow::FullPointValue, "nan", "Full Point Value takes values from 0.01 to 1,000,000,000"},
        {KeyRow::InitialMargin, "inf", "Initial Margin takes values from 0.01 to 1,000,000,000"},
        {KeyRow::MaintenanceMargin, "1e999", "Maintenance Margin takes values from 0.01 to 1,000,000,000"},
        {KeyRow::ContractSize, std::string(100, '9'), "Contract Size takes values from 0.01 to 1,000,000,000"},
        {KeyRow::FullPointValue, "-5", ""},
    };
    // Read anew at each call and compared exactly. A NaN that got stored would also count as a
    // change, since it equals nothing.
    const auto terms = [&] {
        return std::vector<double>{futures->GetContractSize(), futures->GetTickSize(), futures->GetPointValue(),
                                   futures->GetInitialMargin(), futures->GetMaintenanceMargin()};
    };
    const std::vector<double> termsBefore = terms();
    const std::string fileBefore = FileBytes(sym);
    std::string faults;
    for (const Hostile& h : hostile) {
        // KeyRow values run one ahead of the grid's row numbers.
        const int gridRow = static_cast<int>(h.row) - 1;
        const wxString shownBefore = grid.GetCellValue(gridRow, 0);
        // A fresh record for each entry, so a message cannot be credited to the next one; it is
        // uninstalled at the end of each pass, also on continue.
        PromptRecord prompts;
        std::string problem;
        const std::string what = "\"" + h.text.substr(0, 20) + (h.text.size() > 20 ? "...\"" : "\"") + " in " +
                                 KeyRowInfoOf(h.row).label;
        // Passing the earlier text makes the wait last until the cell shows its old value again. A
        // failed entry is noted and the rest still run.
        if (!TypeIntoValueCell(grid, gridRow, h.text, shownBefore, problem)) {
            faults += what + ": " + problem + "; ";
            continue;
        }
        std::string said =
            prompts.requests.empty() ? std::string() : platform::WideToUtf8(prompts.requests.front().text);
        // Line breaks become spaces so that a phrase wrapped in the message box is still found,
        // and the output stays on one line.
        for (char& c : said)
            if (c == '\n') c = ' ';
        const bool captioned = prompts.requests.empty() ||
                               platform::WideToUtf8(prompts.requests.front().caption) == kKeyInputErrorCaption;
        std::printf("key tab refused %s: %s\n", what.c_str(), said.empty() ? "no message" : said.c_str());
        // An entry without an expected message fails if anything was asked or posted; the others
        // need the phrase and the caption in the first request.
        if (h.message.empty() ? !prompts.requests.empty() : (said.find(h.message) == std::string::npos || !captioned))
            faults += what + ": the program said \"" + said + "\"; ";
        if (terms() != termsBefore) faults += what + ": the symbol's terms changed; ";
    }
    // The file is compared once, after all entries, so with no faults collected a failure here can
    // only mean that its bytes changed.
    check(faults.empty() && FileBytes(sym) == fileBefore,
          "numbers out of range typed into the Key tab are refused and say why",
          faults.empty() ? "the symbol file changed" : faults);
    return report;
}

}  // namespace orva::qa
