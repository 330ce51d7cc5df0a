/*
 * Prints a line to standard output whenever the visible sizes of the main window's parts have
 * changed and then held still for two ticks. Each Tick has Line measure the frame afresh and
 * compares the text with two remembered ones, the last seen and the last printed. The probe keeps
 * a reference to the frame, so the frame must outlive it.
 */
#include "qa/PaneHeightsProbe.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/MainFrame.h"
#include "chartview/wx/ChartView.h"
#include "panel/wx/AutopilotPane.h"
#include "panel/wx/LedgerPage.h"

namespace orva::qa {

namespace {

class PaneHeightsProbe : public ShellProbe {
public:
    explicit PaneHeightsProbe(app::CMainFrame& frame) : frame_(frame) {}

    // Never done: the run watches until the frame closes.
    bool Tick() override {
        const std::string line = Line();
        // A state seen on two settled ticks in a row is the one the user sees.
        if (line != seen_) {
            // While a window is dragged through sizes A, B, C, C, the first three ticks end here
            // and only the second C is printed.
            seen_ = line;
            return false;
        }
        // Keeps a steady window quiet, and also one that flickers: after A was printed, a single
        // tick of B followed by A twice prints nothing.
        if (line == reported_) return false;
        reported_ = line;
        std::printf("%s\n", line.c_str());
        // Output to a pipe is buffered in blocks, so without the flush a process reading it would
        // get the line late.
        std::fflush(stdout);
        return false;
    }

private:
    std::string Line() const {
        const wxSize client = frame_.GetClientSize();
        // A part that is out of sight keeps its 0.
        int chart = 0, price = 0, panel = 0, lower = 0, graph = 0;
        if (orva::chartview::ChartView* view = frame_.GetChartView(); view != nullptr && view->IsShownOnScreen()) {
            chart = view->GetClientSize().y;
            const auto& zones = view->Renderer().Zones();
            price = zones.priceAreaRect.bottom - zones.priceAreaRect.top;
            panel = zones.panelRect.bottom - zones.panelRect.top;
        }
        if (wxWindow* pane = frame_.GetAutopilotPane(); pane != nullptr && pane->IsShownOnScreen())
            lower = pane->GetSize().y;
        if (wxWindow* ledger = static_cast<wxWindow*>(frame_.GetLedgerPage()); ledger != nullptr && ledger->IsShownOnScreen())
            lower = ledger->GetSize().y;
        // The results bar runs from the page's top to the statistics list's
        // bottom: the part of it inside the page, and all of it.
        int bar = 0, barWhole = 0;
        if (orva::panel::AutopilotPane* page = frame_.GetAutopilotPage(); page != nullptr && page->IsShownOnScreen()) {
            // GetBottom is the last row inside, hence the + 1. A graph from 200 to 380 on a page
            // 300 high counts 100, and one starting at 320 counts 0 instead of -20.
            if (wxWindow* g = page->GraphWindow(); g != nullptr && g->IsShownOnScreen())
                graph = std::max(0, std::min(g->GetRect().GetBottom() + 1, page->GetClientSize().y) - g->GetPosition().y);
            if (wxWindow* stats = page->StatsList(); stats != nullptr) {
                barWhole = stats->GetRect().GetBottom() + 1;
                bar = std::min(barWhole, page->GetClientSize().y);
            }
        }
        return "panes at " + std::to_string(client.x) + "x" + std::to_string(client.y) + ": chart " +
               std::to_string(chart) + " (price area " + std::to_string(price) + ", panel " + std::to_string(panel) +
               "), lower pane " + std::to_string(lower) + " (results bar " + std::to_string(bar) + " of " +
               std::to_string(barWhole) + ", graph " + std::to_string(graph) + ")";
    }

    app::CMainFrame& frame_;
    std::string seen_;
    std::string reported_;
};

}  // namespace

std::unique_ptr<ShellProbe> MakePaneHeightsProbe(app::CMainFrame& frame) {
    return std::make_unique<PaneHeightsProbe>(frame);
}

}  // namespace orva::qa
