/*
 * Runs a live Autopilot pane through a fixed script and collects each step as passed or failed in
 * a report. Expected values come from the book's statistics and the engine, actual ones from the
 * pane's cells, graph data and drawn picture. The steps build on each other: the first refresh
 * fills the page, then text is typed into the edits and pending events are processed before
 * anything is read back. The typed balance and fee are left in place at the end.
 */
#include "panel/wx/AutopilotPaneDrive.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <string>

#include "autopilot/AutopilotEngine.h"
#include "chart/OrvaChart.h"
#include "document/BookAutopilot.h"
#include "document/COrvaDoc.h"
#include "panel/AutopilotStatsColumns.h"
#include "panel/wx/AutopilotPane.h"
#include "platform/NumberText.h"

namespace orva::panel {

namespace {

std::string PaneDriveText(const wxString& s) { return s.utf8_string(); }

/// The list column of a statistics column under the stored choice; -1 when hidden.
long PaneDriveListColumn(int statsColumn) {
    // The stored choice is read on every call, so the answer matches the columns as now chosen.
    // Each list position is asked which statistic it shows until one matches.
    const StatsColumnFlags flags = ReadStatsColumnFlags();
    for (long s = 0; s < kStatsColumnCount; ++s)
        if (StatsColumnOfListColumn(flags, static_cast<int>(s)) == statsColumn) return s;
    return -1;
}

/// Pixels of a colour in the graph's picture, drawn as the window draws it.
int PaneDriveCurvePixels(AutopilotPane& pane, platform::Color colour) {
    const wxImage image = pane.CaptureGraph();
    // -1 stands for no picture; it fails the caller's threshold just as a count of 0 does.
    if (!image.IsOk()) return -1;
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            n += image.GetRed(x, y) == platform::ColorRed(colour) && image.GetGreen(x, y) == platform::ColorGreen(colour) &&
                 image.GetBlue(x, y) == platform::ColorBlue(colour);
    return n;
}

}  // namespace

chartview::DriveReport DriveAutopilotPane(AutopilotPane& pane, document::COrvaDoc& doc) {
    chartview::DriveReport report;
    // Returns its condition so that a caller can stop on failure. The detail text is built before
    // the call even when the step passes, so it must be valid to compute in both cases.
    auto check = [&](bool ok, const std::string& step, const std::string& detail) {
        if (ok) report.steps.push_back(step);
        else report.failures.push_back(step + ": " + detail);
        return ok;
    };
    document::BookAutopilot ap(&doc);
    autopilot::AutopilotEngine* engine = ap.Engine();
    // Everything below dereferences the engine, so this is the one failure that ends the run
    // early.
    if (!check(engine != nullptr, "the book has a current chart with a strategy", "no current chart")) return report;
    engine->AutoRecalc = true;
    pane.RefreshPage(true);
    wxTheApp->ProcessPendingEvents();

    // The statistics list shows the run's counts and money.
    const double trades = ap.Statistic(autopilot::kTradeCount);
    const std::string tradesCell = PaneDriveText(pane.StatsCell(0, 0));
    check(trades > 0 && tradesCell == std::to_string(static_cast<int>(trades)),
          "the statistics list shows the number of trades of the chart's strategy",
          "cell \"" + tradesCell + "\", trades " + std::to_string(trades));
    const long totalColumn = PaneDriveListColumn(21);
    const std::string total = PaneDriveText(pane.StatsCell(1, totalColumn));
    // A hidden column gives -1 and fails the step, whatever the cell text is.
    check(totalColumn >= 0 && total == "$" + platform::FixedText(ap.Statistic(autopilot::kTotalPL), 2),
          "the statistics list shows the total profit or loss", "cell \"" + total + "\"");

    // The graph holds the balance curve and draws it in the chart's up colour.
    const std::size_t points = pane.GraphData().points.size();
    // Two points are the least that make a line.
    check(points == engine->EquityCurve().size() && points >= 2, "the graph holds the run's balance curve",
          std::to_string(points) + " points");
    const platform::Color curve = EquityGraphLookOf(*ap.Chart()).curve;
    const int curvePixels = PaneDriveCurvePixels(pane, curve);
    check(curvePixels > 20, "the graph draws the balance curve", std::to_string(curvePixels) + " curve pixels");

    // A new initial balance: the curve starts there and the gain follows.
    const int refreshes = pane.RefreshCount();
    // 123456.5 has an exact binary form, so the == comparisons below need no tolerance.
    pane.InitialBalanceEdit()->SetValue("123456.5");
    // The refresh is posted rather than run directly; without this call the counter and the curve
    // would still be the old ones.
    wxTheApp->ProcessPendingEvents();
    const auto& after = pane.GraphData().points;
    check(engine->InitialBalance == 123456.5 && pane.RefreshCount() > refreshes && !after.empty() &&
              after.begin()->second.Value == 123456.5,
          "typing an initial balance updates the results and the graph",
          "balance " + std::to_string(engine->InitialBalance) + ", first point " +
              (after.empty() ? std::string("none") : std::to_string(after.begin()->second.Value)));

    // A fee: the fee column and the total follow.
    const long feeColumn = PaneDriveListColumn(12);
    pane.FeeEdit()->SetValue("12.5");
    wxTheApp->ProcessPendingEvents();
    const std::string feeCell = PaneDriveText(pane.StatsCell(0, feeColumn));
    // With 8 trades the expected cell is "Trades(8)*12.50": the count first, then the typed fee
    // with two decimals.
    const std::string expectedFee =
        "Trades(" + std::to_string(static_cast<int>(ap.Statistic(autopilot::kTradeCount))) + ")*12.50";
    check(feeColumn >= 0 && feeCell == expectedFee && ap.Statistic(autopilot::kTotalFees) > 0.0,
          "typing a fee updates the fee column", "cell \"" + feeCell + "\"");
    return report;
}

}  // namespace orva::panel
