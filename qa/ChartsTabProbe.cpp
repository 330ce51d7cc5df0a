/*
 * Opens each chart of a small table through the control panel with simulated input, then compares
 * the selection, the current chart and the painted image with that table. The constructor turns
 * the table into a flat queue of closures, and Tick runs one of them per call, handing control
 * back to its caller in between. The order of the queue matters: the check before "Open Chart"
 * stores the contract text that the check after it compares with the opened chart. Fault adds to
 * the caller's list and ends the run, so no later step acts on a state already found wrong.
 */
#include "qa/ChartsTabProbe.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <functional>
#include <string>

#include "app/MainFrame.h"
#include "chart/OrvaChart.h"
#include "chartview/wx/ChartView.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/VSymbol.h"
#include "panel/wx/ChartsPage.h"
#include "panel/wx/ControlPanel.h"
#include "panel/wx/CustCombo.h"
#include "platform/Utf8.h"
#include "qa/ChartImageCheck.h"
#include "qa/RealInput.h"

namespace orva::qa {

namespace {

/// One chart to open: the commodity typed into the commodity list, the keys
/// that move to the contract in the contract list (none: the month it
/// proposes) and the contract they reach, and the type of the chart opened.
struct ChartToOpen {
    // Matched as a prefix, both of the list's text and of the symbol's name, so "Euro" also
    // accepts a name that goes on after it.
    const char* commodity;
    // When empty, the contract list is not even opened.
    std::vector<int> contractKeys;
    const char* contract;  ///< nullptr: the proposed month
    int chartType;
};

// The contract list ends with the three continuations and the spread: End,
// then two steps up, is the weekly continuation.
const ChartToOpen kCharts[] = {
    {"Wheat", {}, nullptr, chart::chart_type::kContractDaily},
    {"Euro", {WXK_END, WXK_UP, WXK_UP}, "Long-Term Weekly", chart::chart_type::kLongTermWeekly},
};

// Empty when nothing is selected; wxNOT_FOUND must not reach GetString, where the cast would make
// it a huge index.
std::string SelectedText(const wxOwnerDrawnComboBox& combo) {
    const int at = combo.GetSelection();
    return at == wxNOT_FOUND ? std::string() : combo.GetString(static_cast<unsigned>(at)).utf8_string();
}

class ChartsTabProbe : public ShellProbe {
public:
    ChartsTabProbe(app::CMainFrame& frame, document::COrvaDoc& doc, std::vector<std::string>& faults)
        : frame_(frame), doc_(doc), faults_(faults) {
        // The first tab, then for each chart: the commodity list opened, the
        // name typed and Enter; the contract list opened, its keys and Enter;
        // "Open Chart"; the check of what opened and what is painted.
        steps_.push_back([this] { ClickFirstTab(); });
        // The steps run long after this loop, so they may hold c by reference only because kCharts
        // has static storage. Wheat queues 6 steps and Euro, with its three contract keys, 11;
        // with the first click that makes 18.
        for (const ChartToOpen& c : kCharts) {
            steps_.push_back([this] { ClickOn(*Page()->Commodity()); });
            steps_.push_back([&c] { TypeKeys(c.commodity); });
            steps_.push_back([] { PressKey(WXK_RETURN); });
            if (!c.contractKeys.empty()) {
                steps_.push_back([this] { ClickOn(*Page()->Contract()); });
                // The key is captured by value, since the loop variable is gone when the step
                // runs.
                for (int key : c.contractKeys) steps_.push_back([key] { PressKey(key); });
                steps_.push_back([] { PressKey(WXK_RETURN); });
            }
            steps_.push_back([this, &c] { CheckChosen(c); });
            steps_.push_back([this] { ClickOn(*Page()->OpenButton()); });
            steps_.push_back([this, &c] { CheckOpened(c); });
        }
    }

    // Returns true when the run is over, whether it passed or failed. The page is looked up before
    // each step, so the steps can use Page() without a null test of their own.
    bool Tick() override {
        if (!Page()) {
            faults_.push_back("charts tab: no Charts page in the control panel");
            return true;
        }
        if (next_ >= steps_.size() || failed_) return true;
        steps_[next_++]();
        // Tested again after the step, so the call that runs the last step already reports the
        // end.
        return next_ >= steps_.size() || failed_;
    }

private:
    panel::ChartsPage* Page() const {
        panel::ControlPanel* panel = frame_.GetControlPanelWindow();
        return panel ? panel->Charts() : nullptr;
    }

    void Fault(const std::string& what) {
        faults_.push_back("charts tab: " + what);
        std::printf("charts tab: FAULT %s\n", what.c_str());
        std::fflush(stdout);
        failed_ = true;
    }

    // Aims at a point just inside the notebook's top left corner, where the first tab lies.
    // Whether the click worked is tested later, by the active page in CheckChosen.
    void ClickFirstTab() {
        wxNotebook* tabs = frame_.GetControlPanelWindow()->Notebook();
        const wxRect screen = tabs->GetScreenRect();
        wxUIActionSimulator mouse;
        mouse.MouseMove(screen.GetLeft() + tabs->FromDIP(20), screen.GetTop() + tabs->FromDIP(12));
        mouse.MouseClick();
    }

    void CheckChosen(const ChartToOpen& c) {
        if (frame_.GetControlPanelWindow()->GetActivePage() != panel::PageKind::Charts) {
            Fault("the click on the first tab did not show the Charts tab");
            return;
        }
        const std::string commodity = SelectedText(*Page()->Commodity());
        const std::string contract = SelectedText(*Page()->Contract());
        std::printf("charts tab: typed \"%s\": commodity \"%s\", contract \"%s\"\n", c.commodity, commodity.c_str(),
                    contract.c_str());
        std::fflush(stdout);
        // rfind from position 0 is a prefix test: "Euro" is found at 0 in "Euro FX", but not in
        // "Mini Euro". The chain records the first mismatch only.
        if (commodity.rfind(c.commodity, 0) != 0) Fault("typing \"" + std::string(c.commodity) + "\" chose \"" + commodity + "\"");
        else if (c.contract && contract != c.contract) Fault("the keys chose \"" + contract + "\", not \"" + c.contract + "\"");
        else if (!c.contract && contract.empty()) Fault("no contract month is proposed for " + commodity);
        else if (!Page()->OpenButton()->IsEnabled()) Fault("Open Chart is greyed for " + commodity + " " + contract);
        chosenContract_ = contract;
    }

    void CheckOpened(const ChartToOpen& c) {
        const chart::OrvaChart* chart = document::ChartObjectOf(doc_.GetCurrentChart());
        chartview::ChartView* view = frame_.GetChartView();
        if (!chart || !view) {
            Fault("Open Chart left no current chart for " + std::string(c.commodity));
            return;
        }
        // A chart without a symbol gives an empty name, which fails the prefix test below.
        const std::string symbol = chart->GetSymbol() ? chart->GetSymbol()->GetName() : std::string();
        const std::string caption = platform::WideToUtf8(chart->GetContractDisplayName(3));
        const wxImage image = view->CaptureImage();
        const ChartImageCheck painted = CheckChartImage(image, view->GetGeometry(), *chart);
        std::printf("charts tab: opened \"%s\" (%s, type %d, %d bars) of %d charts; %s\n", caption.c_str(),
                    symbol.c_str(), chart->GetChartType(), chart->GetBarCount(), doc_.GetChartCount(),
                    painted.Summary().c_str());
        std::fflush(stdout);
        // Identity comes before painting, so a wrong chart is reported as such. The contract code
        // is compared for daily charts only, and must begin the text that CheckChosen stored.
        if (symbol.rfind(c.commodity, 0) != 0) Fault("the chart opened is of " + symbol + ", not " + c.commodity);
        else if (chart->GetChartType() != c.chartType)
            Fault("the chart opened has type " + std::to_string(chart->GetChartType()));
        else if (c.chartType == chart::chart_type::kContractDaily &&
                 chosenContract_.rfind(chart->GetContractKey().GetContractCode(), 0) != 0)
            Fault("the chart opened is " + chart->GetContractKey().GetContractCode() + ", not the month chosen " +
                  chosenContract_);
        else if (!painted.Passed()) Fault("the chart " + caption + " is not painted with its bars");
    }

    app::CMainFrame& frame_;
    document::COrvaDoc& doc_;
    std::vector<std::string>& faults_;
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
    bool failed_ = false;
    std::string chosenContract_;
};

}  // namespace

// The probe keeps references to all three arguments, so they must outlive it.
std::unique_ptr<ShellProbe> MakeChartsTabProbe(app::CMainFrame& frame, document::COrvaDoc& doc,
                                               std::vector<std::string>& faults) {
    return std::make_unique<ChartsTabProbe>(frame, doc, faults);
}

}  // namespace orva::qa
