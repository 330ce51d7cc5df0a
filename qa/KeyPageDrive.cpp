#include "qa/KeyPageDrive.h"

#include <wx/grid.h>
#include <wx/stattext.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/VSymbolFutures.h"
#include "panel/wx/ControlPanel.h"
#include "panel/wx/KeyPage.h"
#include "panel/KeyTabSheet.h"

namespace orva::qa {

using namespace orva::panel;

namespace {

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

DriveReport DriveKeyTab(ControlPanel& panel, document::COrvaDoc& doc) {
    DriveReport report;
    auto check = [&report](bool ok, const std::string& step, const std::string& detail) {
        report.Check(ok, step, detail);
    };
    document::BookChart* book = nullptr;
    chart::OrvaChart* daily = nullptr;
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
    grid.GetCellValue(minimumMoveRow, 0).ToCDouble(&shown);
    char typed[64];
    std::snprintf(typed, sizeof typed, "%g", shown * 2);
    const float storedBefore = futures->GetTickSize();
    page->EditValue(minimumMoveRow, typed);
    const std::string after = FileBytes(sym);
    check(futures->GetTickSize() == storedBefore * 2 && after != before && after == futures->WriteSymbolRecord(),
          "a minimum move typed in the Key tab is written to the symbol file",
          std::string("typed ") + typed + ", tick " + std::to_string(futures->GetTickSize()) + ", file " + sym.string());
    std::printf("key tab wrote %s with tick size %g\n", sym.string().c_str(), static_cast<double>(futures->GetTickSize()));
    const KeySheet sheet = KeySheetOf(*daily);
    const std::wstring expected = sheet.rows[static_cast<std::size_t>(minimumMoveRow)].value;
    check(grid.GetCellValue(minimumMoveRow, 0) == wxString(expected) && expected != L"",
          "the Key tab shows the new minimum move", grid.GetCellValue(minimumMoveRow, 0).utf8_string());
    return report;
}

}  // namespace orva::qa
