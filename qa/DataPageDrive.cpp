/*
 * Works one daily chart through the Data tab and, on a later start, reads back what was left
 * behind. DriveDataTab picks a chart, makes it current, and then edits a close, exports, adds a
 * bar, switches an overlay on and rearranges the columns, comparing grid and chart after the
 * edits. Its steps build on one another: the bar count taken at the start is the yardstick for the
 * added day. CheckDataTab expects DriveDataTab to have run before it, because it looks for the
 * stored column places that run leaves. Both print lines for a script besides filling the
 * DriveReport they return.
 */
#include "qa/DataPageDrive.h"

#include <wx/grid.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <optional>
#include <string>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "indicators/IndicatorIds.h"
#include "marketdata/VContractMonthFutures.h"
#include "panel/AddDayOfData.h"
#include "panel/KeyTabSheet.h"
#include "panel/wx/AddDataDialog.h"
#include "panel/wx/ControlPanel.h"
#include "panel/wx/DataPage.h"
#include "platform/Utf8.h"

namespace orva::qa {

using namespace orva::panel;

namespace {

// Joins symbol id and contract code with a colon, so id 7 with code ABC gives "7:ABC". Both runs
// print charts under this key, which lets their output lines be matched.
std::string KeyText(const chart::OrvaChart& chart) {
    return std::to_string(chart.GetContractKey().GetSymbolId()) + ":" + chart.GetContractKey().GetContractCode();
}

// Two overloads, because grid and label texts are wxString while the chart's formatted prices are
// wide strings; both come out as UTF-8 for the report and the output.
std::string Narrow(const wxString& text) { return text.utf8_string(); }
std::string Narrow(const std::wstring& text) { return platform::WideToUtf8(text); }

/// The grid column (labels excluded) of a header text; -1 when none.
int GridColumnOf(wxGrid& grid, const wxString& label) {
    // The whole header text must match, case included, and the first match wins.
    for (int c = 0; c < grid.GetNumberCols(); ++c)
        if (grid.GetColLabelValue(c) == label) return c;
    return -1;
}

}  // namespace

DriveReport DriveDataTab(ControlPanel& panel, document::COrvaDoc& doc,
                                    const std::filesystem::path& exportFile) {
    DriveReport report;
    // A failed check is recorded and the run goes on; only the two checks that later steps depend
    // on lead to an early return.
    auto check = [&report](bool ok, const std::string& step, const std::string& detail) {
        return report.Check(ok, step, detail);
    };
    // A daily chart whose contract takes a new day after its last bar. The
    // sample's live contracts end at their last bar (their last trading day
    // is estimated from the data), so the user first corrects the last
    // trading day of the newest one in the Key tab.
    document::BookChart* book = nullptr;
    chart::OrvaChart* daily = nullptr;
    // The proposed date may fall on the contract date itself but not after it. The contract month
    // is read only once ChartCanAddData has agreed.
    auto takesNewDay = [](chart::OrvaChart& chart) {
        return ChartCanAddData(chart) && ProposedAddDateOf(chart) <= chart.futuresMonth->GetContractDate();
    };
    for (document::BookChart* c : doc.Charts()) {
        chart::OrvaChart* chart = document::ChartObjectOf(c);
        if (!chart || chart->GetChartType() != chart::chart_type::kContractDaily || !chart->HasData() ||
            chart->GetBarCount() == 0)
            continue;
        // The fallback is the chart with the newest last bar; on equal dates the one found first
        // stays. Both charts have at least one bar here, so the index of the last bar is valid.
        if (!daily || chart->GetBarDate(chart->GetBarCount() - 1) > daily->GetBarDate(daily->GetBarCount() - 1)) {
            book = c;
            daily = chart;
        }
        // A chart that already takes a new day beats a newer one that does not, and ends the
        // search.
        if (takesNewDay(*chart)) {
            book = c;
            daily = chart;
            break;
        }
    }
    // Reached with a chart only when the search found none that takes a new day, so the fallback
    // is made to fit.
    if (daily && !takesNewDay(*daily)) {
        int y = 0, m = 0, d = 0;
        (daily->GetBarDate(daily->GetBarCount() - 1) + 45).GetYmd(y, m, d);
        // Month, day, year without leading zeros: the 5th of April 2024 is typed as 4/5/2024.
        const std::string typed = std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y);
        const KeyEditOutcome edit = ApplyKeyEdit(*daily, KeyRow::LastTradingDay, typed);
        check(edit.changed && takesNewDay(*daily), "the Key tab corrects the contract's last trading day",
              "typed " + typed + ": " + edit.message);
    }
    DataPage* page = panel.Data();
    // Lists the charts of every type that have bars, so a failure to find a daily one shows what
    // the book did hold.
    std::string seen;
    for (document::BookChart* c : doc.Charts())
        if (chart::OrvaChart* chart = document::ChartObjectOf(c); chart && chart->HasData() && chart->GetBarCount() > 0)
            seen += " " + KeyText(*chart) + " type " + std::to_string(chart->GetChartType()) + " last " +
                    std::to_string(chart->GetBarDate(chart->GetBarCount() - 1).GetYyyymmdd()) + " ends " +
                    std::to_string(chart->futuresMonth->GetContractDate().GetYyyymmdd()) + ";";
    if (!check(daily && page, "the book has a daily chart for the Data tab",
               daily ? "no Data tab" : "no daily chart that takes a new day among" + seen))
        return report;
    // The chart must be current before the page is refreshed, since the grid is then compared with
    // this chart's bars.
    doc.SetCurrentChart(book);
    panel.SelectPage(PageKind::Data);
    page->RefreshData(true);
    wxGrid& grid = *page->Grid();
    // Stays the count before the day is added; later, n is therefore the index of the new bar.
    const int n = daily->GetBarCount();
    const int closeColumn = GridColumnOf(grid, "Close");
    // The newest bar is in row 0, so row r shows bar n - 1 - r and the label of row 0 is n. The
    // row count and column are tested before the cell is read.
    check(n > 3 && grid.GetNumberRows() == n && grid.GetRowLabelValue(0) == wxString::Format("%d", n) &&
              closeColumn >= 0 && grid.GetCellValue(0, closeColumn) == wxString(daily->FormatClose(n - 1)) &&
              page->Title()->GetLabel() == wxString(daily->GetContractDisplayName(1)) &&
              page->AddDataButton()->IsShown() && !grid.IsReadOnly(0, closeColumn),
          "the Data tab shows the current chart's bars",
          std::to_string(grid.GetNumberRows()) + " rows for " + std::to_string(n) + " bars, title \"" +
              Narrow(page->Title()->GetLabel()) + "\"");
    if (closeColumn < 0 || n < 4) return report;
    std::printf("data tab chart %s\n", KeyText(*daily).c_str());

    // A close two bars back, corrected by four ticks and saved.
    const int bar = n - 2;
    const float corrected = daily->GetClose(bar) + 4 * daily->GetTickSize();
    const wxString typed(daily->FormatPrice(corrected));
    grid.SetCellValue(1, closeColumn, typed);
    // EndEdit counts the label row and column, so the cell written as (1, closeColumn) is (2,
    // closeColumn + 1) here.
    page->EndEdit(2, closeColumn + 1);
    const bool yes = true;
    page->Save(&yes);
    // An exact float comparison: the typed text has to read back as the very value it was
    // formatted from.
    check(daily->GetClose(bar) == corrected, "a close corrected in the Data tab is saved",
          "typed " + Narrow(typed) + ", the bar holds " + Narrow(daily->FormatClose(bar)));
    std::printf("data tab saved close %d %s\n", daily->GetBarDate(bar).GetYyyymmdd(), Narrow(typed).c_str());

    // The columns exported as comma-separated text.
    const std::string error = page->ExportTo(exportFile);
    check(error.empty(), "the Data tab exports its columns", error);
    // The row label counts as a column too, hence one more than the grid's own count.
    std::printf("data tab exported %d bars in %d columns; newest close %s\n", n, grid.GetNumberCols() + 1,
                Narrow(daily->FormatClose(n - 1)).c_str());

    // A day added through the Add Data dialog: it opens on the proposed
    // date, the user types the bar's prices and presses OK, then confirms.
    const marketdata::VDate proposed = ProposedAddDateOf(*daily);
    const float close = daily->GetClose(n - 1) + 2 * daily->GetTickSize();
    int rounds = 0;
    bool openedOnProposed = false;
    page->AddData({[&](AddDataValues& values) {
                       // Only the first call fills in the dialog. A further call answers false, so
                       // values that were not accepted cannot keep the run asking forever.
                       if (rounds++ > 0) return false;
                       AddDataDialog dialog(page, *daily);
                       dialog.SetValues(values);
                       openedOnProposed = dialog.Values().date == proposed;
                       dialog.DatePicked(proposed);
                       // The dialog's fields take decimal numbers, whatever the symbol's notation.
                       const wxString price = wxString::FromCDouble(close, 6);
                       const wxString typedValues[6] = {price, price, price, price, "120", "3400"};
                       // ChangeValue sends no text event, so the dialog learns of these texts when
                       // TakeControls reads the fields.
                       for (int i = 0; i < 6; ++i) dialog.Field(i)->ChangeValue(typedValues[i]);
                       if (!dialog.TakeControls()) return false;
                       values = dialog.Values();
                       return true;
                   },
                   [] { return true; }, [](const AddDataMessage&) {}});
    // Index n exists only if the bar was added, so the count is tested before the date and close
    // are read. The grid must have grown as well, with the new bar in row 0.
    check(openedOnProposed && daily->GetBarCount() == n + 1 && daily->GetBarDate(n) == proposed &&
              daily->GetClose(n) == close && grid.GetNumberRows() == n + 1 &&
              grid.GetCellValue(0, closeColumn) == wxString(daily->FormatPrice(close)),
          "a day added through the Add Data dialog is the chart's new last bar",
          std::to_string(daily->GetBarCount()) + " bars, grid " + std::to_string(grid.GetNumberRows()) + " rows");
    std::printf("data tab added %d with close %s; bars %d\n", proposed.GetYyyymmdd(),
                Narrow(daily->FormatPrice(close)).c_str(), daily->GetBarCount());

    // Bollinger Bands switched on: the tab gains their column group, whose
    // newest cells are the chart's band values.
    const bool bandsWereShown = daily->prefsBollinger.SHOW_BOLL;
    daily->prefsBollinger.SHOW_BOLL = true;
    // The preference is set directly on the chart, so its indicators are invalidated before the
    // refresh reads band values.
    daily->InvalidateIndicator(orva::indicators::kAllIndicatorIds);
    page->RefreshData(true);
    // Taken afresh because the chart has grown; n - 1 would now be the bar before the newest.
    const int last = daily->GetBarCount() - 1;
    const int mid = GridColumnOf(grid, "BB Mid");
    const wxString expectedMid(daily->FormatPrice(daily->GetBollingerValue(1, last)));
    // Band cells are calculated and must be read-only, unlike the close cells checked earlier.
    check(mid >= 0 && GridColumnOf(grid, "BB Upper") >= 0 && GridColumnOf(grid, "BB Lower") >= 0 &&
              grid.GetCellValue(0, mid) == expectedMid && grid.IsReadOnly(0, mid),
          "the Bollinger Bands overlay has a column group in the Data tab",
          mid < 0 ? std::string("no \"BB Mid\" column") : Narrow(grid.GetCellValue(0, mid)) + " for " + Narrow(expectedMid));
    // Puts the chart's own setting back, so the column step starts from the usual groups.
    daily->prefsBollinger.SHOW_BOLL = bandsWereShown;
    page->RefreshData(true);

    // The column setup: the prices first, the dates hidden; each group's place
    // is kept under its own type (the second start finds them).
    const bool applied = page->ApplyColumnChoice({kPriceDataSet, kDateDataSet}, {kDateDataSet});
    const std::optional<DataSetPlace> datePlace = LoadDataSetPlace(kDateDataSet);
    const std::optional<DataSetPlace> pricePlace = LoadDataSetPlace(kPriceDataSet);
    // With the dates hidden and the prices first, "Open" moves to column 0. The stored places are
    // tested for presence before they are read.
    check(applied && GridColumnOf(grid, "Date") < 0 && GridColumnOf(grid, "Open") == 0 && datePlace &&
              !datePlace->visible && pricePlace && pricePlace->order == 0 && pricePlace->visible,
          "the column setup orders and hides column groups, each kept under its own type",
          "first column \"" + Narrow(grid.GetColLabelValue(0)) + "\", the dates " +
              (datePlace ? (datePlace->visible ? "shown" : "hidden") : "not stored"));
    return report;
}

// Changes nothing: it reads the charts and the stored column places, and writes its results
// straight into the report's steps and failures.
DriveReport CheckDataTab(document::COrvaDoc& doc) {
    DriveReport report;
    int listed = 0;
    for (document::BookChart* c : doc.Charts()) {
        chart::OrvaChart* chart = document::ChartObjectOf(c);
        if (!chart || chart->GetChartType() != chart::chart_type::kContractDaily || !chart->HasData()) continue;
        const int n = chart->GetBarCount();
        std::string last;
        // Three bars are enough to show both changes: 250 bars with bar 248 corrected become 251,
        // and the list runs from 248 to 250. With fewer than three bars it starts at 0.
        for (int i = std::max(0, n - 3); i < n; ++i)
            last += " " + std::to_string(chart->GetBarDate(i).GetYyyymmdd()) + "=" + Narrow(chart->FormatClose(i));
        std::printf("data tab check %s bars %d:%s\n", KeyText(*chart).c_str(), n, last.c_str());
        ++listed;
    }
    if (listed > 0) report.steps.push_back("the daily charts' last bars are listed");
    else report.failures.push_back("no daily chart to list");
    const std::optional<DataSetPlace> datePlace = LoadDataSetPlace(kDateDataSet);
    const std::optional<DataSetPlace> pricePlace = LoadDataSetPlace(kPriceDataSet);
    // Matches the choice DriveDataTab applied, dates hidden and prices at place 0; a place that
    // was never stored counts as a failure.
    if (datePlace && !datePlace->visible && pricePlace && pricePlace->order == 0)
        report.steps.push_back("the column choice of each group is kept after a restart");
    else
        report.failures.push_back("the column choice was not kept after a restart");
    return report;
}

}  // namespace orva::qa
