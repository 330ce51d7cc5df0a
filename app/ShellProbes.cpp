#include "app/ShellProbes.h"

#include <wx/utils.h>
#include <wx/window.h>

#include <cstdio>

#include "app/FrameStatusBar.h"
#include "app/MainFrame.h"
#include "app/StatusTexts.h"
#include "chart/OrvaChart.h"
#include "chartview/wx/ChartView.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"

namespace orva::app {

namespace {

std::string Utf8(const wxString& text) { return text.utf8_string(); }

class StatusProbe : public ShellProbe {
public:
    StatusProbe(CMainFrame& frame, orva::document::COrvaDoc& doc, std::vector<std::string>& faults)
        : frame_(frame), doc_(doc), faults_(faults) {}

    bool Tick() override {
        orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc_.GetCurrentChart());
        orva::chartview::ChartView* view = frame_.GetChartView();
        if (chart == nullptr || view == nullptr || chart->GetBarCount() < 10) {
            faults_.push_back("status: no chart window or no chart with bars");
            return true;
        }
        switch (phase_++) {
            case 0:
                // The pointer over the control panel: away from the chart window.
                if (wxWindow* panel = frame_.GetControlPanel()) panel->WarpPointer(5, 5);
                // The chart shows a study in its panel.
                chart->SetStudyShown(22, true);
                chart->CURRENT_INDICATOR = 22;
                return false;
            case 1: {
                const int current = chart->GetCurrentBar();
                Expect("pointer away: date pane", "Last: " + chart->GetBarDate(current).Format(3),
                       Utf8(frame_.Status().PaneText(status_pane::kDate)));
                Expect("pointer away: open pane", "O: " + Narrow(chart->FormatOpen(current)),
                       Utf8(frame_.Status().PaneText(status_pane::kOpen)));
                Expect("pointer away: close pane", "C: " + Narrow(chart->FormatClose(current)),
                       Utf8(frame_.Status().PaneText(status_pane::kClose)));
                // The pointer over a bar ten bars left of the current one.
                const orva::chartview::ChartViewGeometry& g = view->GetGeometry();
                target_ = std::max(g.drawStart, current - 10);
                const auto& area = g.zones.priceAreaRect;
                const wxPoint at(g.BarX(target_), area.top + area.Height() / 2);
                view->WarpPointer(at.x, at.y);
                wxMouseEvent move(wxEVT_MOTION);
                move.SetEventObject(view);
                move.m_x = at.x;
                move.m_y = at.y;
                view->GetEventHandler()->ProcessEvent(move);
                return false;
            }
            case 2: {
                const int bar = view->Renderer().CursorBar();
                const std::string date = Utf8(frame_.Status().PaneText(status_pane::kDate));
                std::printf("status bar: pointer over bar %d (aimed at %d): \"%s\" \"%s\" \"%s\" \"%s\"\n", bar,
                            target_, date.c_str(), Utf8(frame_.Status().PaneText(status_pane::kHigh)).c_str(),
                            Utf8(frame_.Status().PaneText(status_pane::kStudy)).c_str(),
                            Utf8(frame_.Status().PaneText(status_pane::kPrice)).c_str());
                if (std::abs(bar - target_) > 1) faults_.push_back("status: the pointer is not over the bar aimed at");
                Expect("pointer over a bar: date pane", "Cursor: " + chart->GetBarDate(bar).Format(3), date);
                Expect("pointer over a bar: high pane", "H: " + Narrow(chart->FormatHigh(bar)),
                       Utf8(frame_.Status().PaneText(status_pane::kHigh)));
                const std::string study = Utf8(frame_.Status().PaneText(status_pane::kStudy));
                Expect("pointer over a bar: study pane", Narrow(FormatStudyValue(chart, bar, false)), study);
                if (study.rfind("RSI: ", 0) != 0 || study.back() != '%')
                    faults_.push_back("status: the study pane does not show the RSI value: \"" + study + "\"");
                Expect("pointer over a bar: price pane", Narrow(FormatPricePane(*chart, view->Renderer().CursorPrice())),
                       Utf8(frame_.Status().PaneText(status_pane::kPrice)));
                std::printf("status bar checked\n");
                std::fflush(stdout);
                return true;
            }
        }
        return true;
    }

private:
    static std::string Narrow(const std::wstring& text) { return wxString(text).utf8_string(); }

    void Expect(const std::string& what, const std::string& expected, const std::string& actual) {
        if (expected == actual) {
            std::printf("status ok: %s \"%s\"\n", what.c_str(), actual.c_str());
        } else {
            faults_.push_back("status: " + what + ": expected \"" + expected + "\", shown \"" + actual + "\"");
        }
        std::fflush(stdout);
    }

    CMainFrame& frame_;
    orva::document::COrvaDoc& doc_;
    std::vector<std::string>& faults_;
    int phase_ = 0;
    int target_ = 0;
};

}  // namespace

std::unique_ptr<ShellProbe> MakeStatusProbe(CMainFrame& frame, orva::document::COrvaDoc& doc,
                                            std::vector<std::string>& faults) {
    return std::make_unique<StatusProbe>(frame, doc, faults);
}

}  // namespace orva::app
