/*
 * Walks the Spreads tab through one long session on the real panel, each step building on the
 * state the previous one left in the book, the tab's controls and its list. Results gather in a
 * single report, and the run stops early only where the later steps would have nothing to work on.
 * Chart and row counts taken before a spread is opened are the baseline for the checks after
 * opening and after deleting. The order therefore matters: the refused text comes before the real
 * one, painting before another chart becomes current, and the deletion last.
 */
#include "qa/SpreadsPageDrive.h"

#include <wx/choice.h>
#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "chart/OrvaChart.h"
#include "document/BookQuestions.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/VSymbolFutures.h"
#include "trading/OrvaAccount.h"
#include "panel/wx/ControlPanel.h"
#include "panel/wx/ExtendedListCtrl.h"
#include "panel/wx/SpreadsPage.h"
#include "qa/ControlPanelDrive.h"
#include "qa/DialogDrive.h"
#include "qa/RealInput.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"

namespace orva::qa {

using namespace orva::panel;

namespace {

// Counts from the book itself, not from the tab, so the list's row count can be held against an
// independent number.
int SpreadChartCount(const document::COrvaDoc& doc) {
    int n = 0;
    for (document::BookChart* c : doc.Charts()) n += c->GetChartType() == chart::chart_type::kSpread;
    return n;
}

}  // namespace

// Needs a book with a loaded daily chart of a futures symbol; without one the report ends at its
// first step. The book and the settings are not put back as they were: leg charts opened along the
// way stay open, the current chart may be another one, and the first stored answer stays 0.
DriveReport DriveSpreadsTab(ControlPanel& panel, document::COrvaDoc& doc,
                                       const std::function<std::string()>& paintCheck) {
    DriveReport report;
    // Records a step and hands back its outcome, so a step the rest depends on can end the run
    // while others merely leave their fault in the report.
    auto check = [&report](bool ok, const std::string& step, const std::string& detail) {
        return report.Check(ok, step, detail);
    };
    SpreadsPage* page = panel.Spreads();
    chart::OrvaChart* daily = nullptr;
    for (document::BookChart* c : doc.Charts()) {
        chart::OrvaChart* chart = document::ChartObjectOf(c);
        if (chart && chart->GetChartType() == chart::chart_type::kContractDaily && chart->HasData()) {
            daily = chart;
            break;
        }
    }
    // The cast gives null for a symbol of another type as well as for a null one, so one test of
    // the pointer covers a missing daily chart too.
    auto* symbol = daily ? dynamic_cast<marketdata::VSymbolFutures*>(daily->GetSymbol()) : nullptr;
    if (!check(page && symbol, "the book has a daily chart of a futures symbol for the Spreads tab",
               page ? "no daily chart of a futures symbol" : "no Spreads tab"))
        return report;

    // The click comes only after the wait has succeeded, since a real mouse click needs the window
    // at its final place on the screen.
    if (!check(WaitUntilPlaced(panel) && ClickPanelTab(panel, PageKind::Spreads), "a click on the Spreads tab shows it",
               "the tab did not come forward"))
        return report;
    // Taken before anything is opened; the check after opening expects one more row than this, and
    // the check after deleting expects this number again.
    const int spreads = SpreadChartCount(doc);
    const bool currentListed = doc.GetCurrentChart() &&
                               doc.GetCurrentChart()->GetChartType() == chart::chart_type::kSpread;
    // Starting from -1 the search gives the first selected row, or -1 when no row is selected. The
    // latter is the right answer when the current chart is no spread.
    long selected = page->List()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // The test for at least one spread chart stands first because the following ones read row 0
    // and the front of the chart list, which an empty list does not have.
    check(spreads > 0 && page->List()->GetItemCount() == spreads &&
              page->List()->GetItemText(0, 0) == wxString(SpreadListText(*page->ListCharts().front(), 0)) &&
              (currentListed ? selected >= 0 : selected == -1),
          "the Spreads tab lists the book's spread charts",
          std::to_string(page->List()->GetItemCount()) + " rows for " + std::to_string(spreads) + " spread charts");

    // Leg one's commodity is the daily chart's; leg two follows it.
    wxChoice& commodity = *page->Commodity(false);
    // The argument false asks the page for leg one's control and true for leg two's. FindString
    // gives a negative index when the name is not in the list.
    const int index = commodity.FindString(wxString::FromUTF8(symbol->GetName()));
    if (!check(index >= 0, "the Spreads tab offers the daily chart's commodity",
               "\"" + symbol->GetName() + "\" is not offered"))
        return report;
    const bool commodityChosen = ChooseWithKeys(commodity, index);
    wxChoice& monthOne = *page->Month(false);
    wxChoice& monthTwo = *page->Month(true);
    const int months = static_cast<int>(monthOne.GetCount());
    check(commodityChosen && page->Commodity(true)->GetSelection() == index && months >= 3 &&
              static_cast<int>(monthTwo.GetCount()) == months,
          "choosing a commodity fills both legs' months",
          std::to_string(months) + " months for leg one, " + std::to_string(monthTwo.GetCount()) + " for leg two");
    // The steps below choose entries 0 and 1 of the month lists, so the run cannot go on with a
    // shorter list; the fault is already in the report.
    if (months < 3) return report;

    // The two oldest months, leg two at twice the ratio: the book has no
    // chart of the oldest one, so the tab opens it too.
    // Each chosen with the keys, the ratio typed: the text is built again.
    const bool legsChosen =
        ChooseWithKeys(monthOne, 0) && ChooseWithKeys(monthTwo, 1) && TypeInto(*page->Ratio(true), "2");
    // Only the first five characters of a month's entry go into the symbol text and the contract
    // keys. With the code "@W" and the months 2025N and 2025U the expected text is
    // "=1@W2025N:2@W2025U".
    const std::string nameOne = monthOne.GetString(0).utf8_string().substr(0, 5);
    const std::string nameTwo = monthTwo.GetString(1).utf8_string().substr(0, 5);
    const std::string expected = "=1" + symbol->GetCode() + nameOne + ":2" + symbol->GetCode() + nameTwo;
    check(legsChosen && page->Symbol()->GetValue().utf8_string() == expected, "the legs build the spread symbol text",
          "\"" + page->Symbol()->GetValue().utf8_string() + "\", expected \"" + expected + "\"");

    // Open Chart clicked with the mouse.
    wxWindow* openButton = wxWindow::FindWindowByName("SpreadOpenChart", page);
    // A missing button makes the step fail in the report instead of being dereferenced.
    auto clickOpen = [&] { return openButton != nullptr && PressButton(*page, openButton->GetId()); };
    const int charts = doc.GetChartCount();
    // Counts as refused only if the text was typed and the button pressed; an unchanged chart
    // count alone would also result from a click that never happened.
    const bool refused = TypeInto(*page->Symbol(), "C2024Z") && clickOpen() && doc.GetChartCount() == charts;
    check(refused, "a text naming no spread opens nothing", std::to_string(doc.GetChartCount()) + " charts");

    // Typed on the keyboard into the box, small letters and all: the text
    // reads as typed, in capitals.
    {
        wxTextCtrl& box = *page->Symbol();
        // The box is emptied first, because it still holds the refused text and the result is
        // compared as a whole.
        TypeInto(box, wxEmptyString);
        const std::string typed = "=1@w2025n";
        TypeKeys(typed);
        // The keys arrive as events, so the loop yields to let the box handle them, for at most
        // 100 rounds of 30 ms, about 3 seconds. It waits for the length and not the content, so
        // wrong letters end the wait and show up in the report.
        for (int i = 0; i < 100 && box.GetValue().length() < typed.size(); ++i) {
            wxMilliSleep(30);
            wxYield();
        }
        const std::string shown = box.GetValue().utf8_string();
        check(shown == "=1@W2025N", "text typed into the symbol box reads as typed, in capitals",
              "\"" + shown + "\" after typing \"" + typed + "\"");
    }

    // The spread written with its codes without their "@" ("=1W2025N:2W2025U")
    // is the same spread.
    std::string typedText = expected;
    for (std::size_t at = typedText.find('@'); at != std::string::npos; at = typedText.find('@')) typedText.erase(at, 1);
    // More than one chart may be added, as missing leg charts are opened with the spread, hence a
    // comparison with "greater than".
    const bool opened = TypeInto(*page->Symbol(), wxString::FromUTF8(typedText)) && clickOpen() &&
                        doc.GetChartCount() > charts;
    // Must agree with the legs chosen above: ratio 1 on the oldest month, ratio 2 on the next,
    // both of the same symbol. A change to the ratio typed there has to be repeated here.
    const marketdata::ContractKey key(1, symbol->GetId(), nameOne, 2, symbol->GetId(), nameTwo);
    const document::BookChart* current = doc.GetCurrentChart();
    const bool legsThere = doc.FindChartByName(marketdata::ContractKey(symbol->GetId(), nameOne)) &&
                           doc.FindChartByName(marketdata::ContractKey(symbol->GetId(), nameTwo));
    selected = page->List()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // The selected row is tested for being at least 0 before it indexes the chart list. The row's
    // image is expected to be 1 when the account holds a position in this spread and 0 when it
    // holds none.
    check(opened && current && current->GetContractKey() == key &&
              current->GetChartType() == chart::chart_type::kSpread && legsThere &&
              page->List()->GetItemCount() == spreads + 1 && selected >= 0 &&
              page->ListCharts()[static_cast<std::size_t>(selected)] == current &&
              page->List()->OnGetItemImage(selected) == (doc.GetAccount().GetPositionQuantity(key) != 0 ? 1 : 0),
          "Open Chart opens the spread chart and its legs and lists it",
          std::string(opened ? "opened" : "not opened") + ", " + std::to_string(doc.GetChartCount() - charts) +
              " charts added, " + std::to_string(page->List()->GetItemCount()) + " rows");
    std::printf("spreads tab opened %s typed as %s\n", expected.c_str(), typedText.c_str());

    // Has to run while the opened spread is still the current chart; the next step switches to
    // another one.
    const std::string painted = paintCheck();
    check(painted.empty(), "the spread chart is painted", painted);

    // Choosing another spread chart in the list makes it current and loads its legs.
    document::BookChart* other = nullptr;
    // Looks for the first listed chart other than the opened one. If there is none, the step is
    // left out and the report gets no entry for it.
    long otherRow = -1;
    for (std::size_t i = 0; i < page->ListCharts().size(); ++i)
        if (page->ListCharts()[i] != current) {
            other = page->ListCharts()[i];
            otherRow = static_cast<long>(i);
            break;
        }
    if (other) {
        // An empty text means the click succeeded. The wait gives the program up to 3 seconds, and
        // the check then tests the current chart again, so a timeout appears as a failed step.
        const std::string clicked = ClickListCell(*page->List(), otherRow, 0);
        WaitUntil([&] { return doc.GetCurrentChart() == other; }, 3000);
        const SpreadChartLegs legs = SpreadLegsOfChart(*other);
        const std::string built = page->Symbol()->GetValue().utf8_string();
        check(clicked.empty() && doc.GetCurrentChart() == other &&
                  page->Commodity(false)->GetStringSelection() == wxString(legs.commodityOne) &&
                  page->Month(false)->GetStringSelection().utf8_string() == legs.monthOne &&
                  page->Ratio(true)->GetValue() == wxString::Format("%d", legs.ratioTwo) && built.rfind("=", 0) == 0,
              "choosing a listed spread makes it current and loads its legs",
              clicked + " symbol text \"" + built + "\", leg one \"" + page->Commodity(false)->GetStringSelection().utf8_string() +
                  "\" " + page->Month(false)->GetStringSelection().utf8_string());
    }

    // Delete on the opened spread's row, with the book's question silenced
    // ("Don't ask me again." ticked before): it leaves the book and the list.
    std::array<std::uint8_t, document::kAnswerCount> answers{};
    // The whole block of answers is read, one entry changed and the block written back, which
    // keeps the user's other answers. It must happen before the Delete key, or the question could
    // hold up the run.
    settings::GetProgVal(settings::setting::USERS_ANSWERS, answers.data(), document::kAnswerCount);
    answers[0] = 0;
    settings::SetProgVal(settings::setting::USERS_ANSWERS, answers.data(), document::kAnswerCount);
    const auto& rows = page->ListCharts();
    // The position in the chart list is also the row number in the list control. The row is worked
    // out before the deletion, and the iterator is not used afterwards.
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const document::BookChart* c) {
        return c->GetContractKey() == key;
    });
    // The row clicked, then the Delete key pressed in the list.
    std::string deleted = "no row of the opened spread";
    // The text starts as the reason for failure when no row matches; otherwise the click's result
    // replaces it, and the key's problems are appended.
    if (at != rows.end()) {
        const long row = static_cast<long>(at - rows.begin());
        deleted = ClickListCell(*page->List(), row, 0);
        wxPoint spot = ListPoint(*page->List(), row, 0);
        if (deleted.empty() && spot.x >= 0) {
            // The key goes to the window found under the clicked row's point, which need not be
            // the list control itself.
            WindowInput input(*WindowUnder(*page->List(), spot));
            input.Key(WXK_DELETE);
            for (const std::string& p : input.Problems()) deleted += p;
        }
        WaitUntil([&] { return !doc.FindChartByName(key); }, 3000);
    }
    // Both counts must be back at the baseline. The leg charts that stay open do not disturb this,
    // as they are not of the spread type.
    check(deleted.empty() && !doc.FindChartByName(key) && page->List()->GetItemCount() == spreads &&
              SpreadChartCount(doc) == spreads,
          "Delete removes the selected spread chart from the book and the list",
          deleted + " " + std::to_string(page->List()->GetItemCount()) + " rows, " +
              std::to_string(SpreadChartCount(doc)) + " spread charts");
    return report;
}

}  // namespace orva::qa
