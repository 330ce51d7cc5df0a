/*
 * Works the Options tab mostly through real mouse and keyboard input and compares what its lists,
 * labels and buttons show with the chart, the option records, the rate database and the account.
 * DriveOptionsTab runs the steps in a fixed order, as later ones build on the state left by
 * earlier ones: the tab in front, then a strike chosen in it, then the same choice followed into
 * the main window and back. A failed step goes into the report and the run continues, except at
 * the first two checks, without which the later steps have nothing to work on.
 */
#include "qa/OptionsPageDrive.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VSymbolDatabase.h"
#include "panel/wx/ControlPanel.h"
#include "panel/wx/OptionsPage.h"
#include "panel/wx/StrikeCombo.h"
#include "platform/Utf8.h"
#include "qa/ControlPanelDrive.h"
#include "qa/RealInput.h"
#include "trading/OrvaAccount.h"

namespace orva::qa {

using namespace orva::panel;

namespace {

/// A click with the mouse on a button of the page, through the X server,
/// until `done` holds; false when the button is not in sight or it never holds.
bool OptionsDriveClick(wxWindow* button, const std::function<bool()>& done) {
    // A null button, as a failed FindWindow gives, counts as not in sight, so callers can pass the
    // result of a lookup straight in.
    if (button == nullptr || !button->IsShownOnScreen()) return false;
    // The pointer is over the button before it clicks (a button takes the
    // click of a pointer it has seen come in).
    WindowInput input(*button);
    // The click goes to the middle of the client area: a button of 80 x 24 is clicked at (40, 12).
    const wxSize size = button->GetClientSize();
    input.Click(wxPoint(size.x / 2, size.y / 2));
    // When the input reported a problem the wait is not started, so a click that could not be made
    // fails at once instead of after the full time.
    return input.Problems().empty() && WaitUntil(done, 5000);
}

// The report's details and the printed lines are UTF-8 byte strings, so label and list texts are
// converted here first.
std::string OptionsDriveText(const wxString& text) { return text.utf8_string(); }

}  // namespace

// Returns the report of the steps done so far when the chart has no options or the tab does not
// come forward; otherwise all steps are run. The account must be able to take a new order, because
// the last step places one and leaves it there.
DriveReport DriveOptionsTab(ControlPanel& panel, document::COrvaDoc& doc,
                                      const std::filesystem::path& exportFile) {
    DriveReport report;
    // Hands back the outcome of the check, so a step can both be reported and decide whether the
    // code after it runs.
    auto check = [&report](bool ok, const std::string& step, const std::string& detail) {
        return report.Check(ok, step, detail);
    };
    OptionsPage* page = panel.Options();
    chart::OrvaChart* chart = document::ChartObjectOf(doc.GetCurrentChart());
    // The page is tested first, and the detail text then tells which of the two was missing.
    if (!check(page && ChartHasOptions(chart), "the current chart has options for the Options tab",
               page ? "the current chart has no options chain" : "no Options tab"))
        return report;

    // The panel must have its place on the screen before the tab is clicked, because the click is
    // aimed at a screen position.
    if (!check(WaitUntilPlaced(panel) && ClickPanelTab(panel, PageKind::Options), "a click on the Options tab shows it",
               "the tab did not come forward"))
        return report;
    wxListCtrl* dates = page->DateList();
    // The result of the click is not tested here: if the Date view does not appear, the check on
    // the list below reports it.
    OptionsDriveClick(page->FindWindow(OptionsPage::kDateId), [&] { return dates->IsShownOnScreen(); });
    const int strikes = chart->optionsMonth->GetStrikeCount();
    const int bar = chart->GetCurrentBar();
    // Stays empty while the rows agree with the records. The first row that differs fills it,
    // which ends the loop and gives the check its detail.
    std::string wrong;
    for (long row = 0; row < dates->GetItemCount() && wrong.empty(); ++row) {
        const marketdata::OptionStrikeKey* key = page->Model().DateRowKey(int(row));
        const marketdata::VDataRecOption* record =
            chart->optionsMonth->FindStrike(key->strike, key->type).GetAt(bar);
        // The expected text is built from the record itself: an estimated price carries a star in
        // front, so a price formatted as 12.50 is expected as *12.50.
        const std::wstring premium =
            (record->IsEstimated() ? L"*" : L"") + chart->FormatOptionPrice(record->GetPrice());
        if (dates->GetItemText(row, 0) != wxString(chart->FormatPrice(key->strike)) ||
            dates->GetItemText(row, 2) != wxString(premium) || dates->GetItemText(row, 2).empty())
            wrong = "row " + std::to_string(row) + " shows \"" + OptionsDriveText(dates->GetItemText(row, 0)) +
                    "\" \"" + OptionsDriveText(dates->GetItemText(row, 2)) + "\", the record " +
                    platform::WideToUtf8(premium);
    }
    // The row count is compared as well, because a list without rows would pass through the loop
    // with nothing found wrong.
    if (check(dates->IsShown() && dates->GetItemCount() == strikes && wrong.empty(),
              "the Date view lists the chart's options with their premiums",
              std::to_string(dates->GetItemCount()) + " rows for " + std::to_string(strikes) + " options " + wrong))
        std::printf("options tab: %d options of %s on %s, first row \"%s\" \"%s\" \"%s\"\n", strikes,
                    platform::WideToUtf8(chart->GetContractDisplayName(2)).c_str(),
                    OptionsDriveText(page->DateLine()->GetLabel()).c_str(),
                    OptionsDriveText(dates->GetItemText(0, 0)).c_str(), OptionsDriveText(dates->GetItemText(0, 1)).c_str(),
                    OptionsDriveText(dates->GetItemText(0, 2)).c_str());
    // OptionsNote may give no text at all. That fails the check, and so does an empty label, even
    // if the two would agree.
    const std::optional<std::wstring> note = OptionsNote(true, chart);
    check(note && page->Note()->GetLabel() == wxString(*note) && !page->Note()->GetLabel().empty(),
          "the note line tells what is shown", "note \"" + OptionsDriveText(page->Note()->GetLabel()) + "\"");
    // The title is expected to be the one OptionsTitle builds for the Date view, so this must run
    // before the Strike button changes the view.
    check(page->Title()->GetLabel() == wxString(OptionsTitle(OptionsView::Date, chart->GetContractDisplayName(2))),
          "the title names the contract", "title \"" + OptionsDriveText(page->Title()->GetLabel()) + "\"");

    // "Strike": the first option's history up to the current bar's row.
    wxChoice* choice = page->StrikeChoice();
    // Filled only after an option is chosen, which is why the wait below looks at its rows.
    wxListCtrl* history = page->StrikeList();
    OptionsDriveClick(page->FindWindow(OptionsPage::kStrikeId), [&] { return choice->IsShownOnScreen(); });
    // The choice holds one entry more than there are options, the first option being entry 1: for
    // 40 options it must have 41 entries.
    const bool offered = choice->IsShown() && int(choice->GetCount()) == strikes + 1;
    // The first option chosen in the list with the keys.
    const bool chosenWithKeys = offered && ChooseWithKeys(*choice, 1) &&
                                WaitUntil([&] { return history->GetItemCount() > 0; }, 3000);
    // The last row must belong to the chart's last bar: with 250 bars that is bar 249. The row
    // count is tested before StrikeRowBar is asked, so it is not called with row -1 for an empty
    // history.
    check(offered && chosenWithKeys && history->IsShown() && history->GetItemCount() > 0 &&
              page->Model().StrikeRowBar(int(history->GetItemCount() - 1)) == chart->GetBarCount() - 1,
          "the Strike view lists the chosen option's history",
          std::to_string(choice->GetCount()) + " choices, " + std::to_string(history->GetItemCount()) + " rows");

    // The main window's strike list follows the tab's choice, and the chart takes it.
    StrikeCombo* combo = FindStrikeCombo(*wxGetTopLevelParent(page));
    // Entry 1 is the one just chosen with the keys, so this key is what the main window and the
    // chart must now show.
    const marketdata::OptionStrikeKey* chosen = page->Model().ComboKey(1);
    if (check(combo && chosen, "the main window has a strike list", "no strike list or no option chosen")) {
        const std::wstring item = chart->FormatPrice(chosen->strike) + L" " + wchar_t(chosen->type);
        // Three places must agree on the one choice: the text selected in the main window's list,
        // the chart's strike and the chart's option type. The text is the formatted strike, a
        // space and the type's letter.
        check(combo->GetStringSelection() == wxString(item) && chart->optionStrike == chosen->strike &&
                  chart->optionKind == chosen->type,
              "the main window's strike list and the chart follow the strike chosen in the tab",
              "the list shows \"" + OptionsDriveText(combo->GetStringSelection()) + "\", the chart " +
                  std::to_string(chart->optionStrike) + " " + chart->optionKind + ", chosen " +
                  platform::WideToUtf8(item));
        // And the other way: a strike chosen in the main window's list is listed in the tab.
        const int last = int(combo->GetCount()) - 1;
        // Chosen from the list's popup with the keys.
        bool comboChosen = ChooseFromPopup(*combo, last);
        // The tab still stands on entry 1 from the step before, so leaving it shows that the tab
        // has followed. This needs the last item of the main list to be another option than the
        // first.
        comboChosen = comboChosen &&
                                 WaitUntil([&] { return choice->GetSelection() != 1; }, 3000);
        const marketdata::OptionStrikeKey* shown = page->Model().ComboKey(choice->GetSelection());
        const std::wstring lastItem = combo->GetString(unsigned(last)).ToStdWstring();
        // The comparison goes through the formatted text, as the main list offers only its strings
        // here. The key is tested for null before it is read.
        check(comboChosen && shown && chart->FormatPrice(shown->strike) + L" " + wchar_t(shown->type) == lastItem &&
                  history->GetItemCount() > 0 && chart->optionStrike == shown->strike,
              "the tab lists the history of the strike chosen in the main window's list",
              "the main window chose \"" + platform::WideToUtf8(lastItem) + "\", the tab shows \"" +
                  OptionsDriveText(choice->GetStringSelection()) + "\" with " +
                  std::to_string(history->GetItemCount()) + " rows");
    }

    // "Export": the chain on the current bar and the last option's history as comma-separated text.
    const std::vector<std::wstring> exports = OptionsExportChoices(chart);
    // Only the file name gets the prefix, the folder stays: out/chain.csv gives
    // out/history-chain.csv.
    const std::filesystem::path historyFile = exportFile.parent_path() / ("history-" + exportFile.filename().string());
    const std::string chainError = page->ExportTo(exportFile, 0);
    // The last choice is an option's history: with 5 choices, index 4 is exported. An empty list
    // would give index -1, so it becomes an error text instead, which fails the check below.
    const std::string historyError = exports.empty() ? "nothing to export" : page->ExportTo(historyFile, int(exports.size()) - 1);
    // ExportTo reports success with an empty string, so both texts must be empty.
    if (check(chainError.empty() && historyError.empty() && page->FindWindow(OptionsPage::kExportId)->IsEnabled(),
              "Export writes the chain and an option's history", chainError + " " + historyError))
        std::printf("options export: %d options in %s, history of %s in %s\n", strikes, exportFile.string().c_str(),
                    platform::WideToUtf8(exports.back()).c_str(), historyFile.string().c_str());

    // "Rate": the symbol database's rates, newest first.
    OptionsDriveClick(page->FindWindow(OptionsPage::kRateId), [&] { return page->RateList()->IsShownOnScreen(); });
    // Must be above zero in the check, or an empty list over an empty database would count as
    // agreement.
    const int rates = marketdata::TheSymbolDatabase().GetInterestRates().Count();
    check(page->RateList()->IsShown() && page->RateList()->GetItemCount() == rates && rates > 0 &&
              page->Title()->GetLabel() == "Periodic Interest Rates",
          "the Rate view lists the interest rates",
          std::to_string(page->RateList()->GetItemCount()) + " rows for " + std::to_string(rates) + " rates, " +
              (page->RateList()->IsShown() ? "shown" : "not shown") + ", title \"" +
              OptionsDriveText(page->Title()->GetLabel()) + "\"");
    OptionsDriveClick(page->FindWindow(OptionsPage::kDateId), [&] { return dates->IsShownOnScreen(); });

    // "Calculate": the account's option strategy command.
    const std::size_t ordersBefore = doc.GetAccount().Orders().Size();
    // The wait ends as soon as the book has grown at all; the dialogs this click opens are
    // answered by what the caller has set up.
    OptionsDriveClick(page->CalculateButton(), [&] { return doc.GetAccount().Orders().Size() > ordersBefore; });
    const std::size_t ordersAfter = doc.GetAccount().Orders().Size();
    // Exactly one order more is asked for: 3 before and 4 after passes, while 5 after fails
    // although the wait above was satisfied.
    check(ordersAfter == ordersBefore + 1, "Calculate opens the calculator, whose leg is placed as an option order",
          std::to_string(ordersAfter) + " orders after, " + std::to_string(ordersBefore) + " before");
    return report;
}

}  // namespace orva::qa
