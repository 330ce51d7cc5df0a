/*
 * Keeps a status bar in step with the current chart, field 0 holding a message and the later
 * fields following the order of StatusPanes(). Create has to run first: until then Refresh returns
 * at once and PaneText gives an empty string. Refresh asks the document and the two callbacks
 * afresh on each run, so no chart or window pointer is kept between runs, and it hands its texts
 * to SetPane.
 */
#include "app/FrameStatusBar.h"

#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <vector>

#include "app/StatusTexts.h"
#include "chart/OrvaChart.h"
#include "chartview/wx/ChartView.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"

namespace orva::app {

FrameStatusBar::FrameStatusBar(wxFrame& frame, orva::document::COrvaDoc& doc, std::function<wxWindow*()> chartPane,
                               std::function<orva::chartview::ChartView*()> chartView)
    : frame_(frame), doc_(doc), chartPane_(std::move(chartPane)), chartView_(std::move(chartView)) {}

void FrameStatusBar::Create() {
    const auto panes = StatusPanes();
    bar_ = frame_.CreateStatusBar(static_cast<int>(panes.size()) + 1);
    // A negative width makes field 0 take the space the fixed panes leave.
    std::vector<int> widths{-1};
    for (const StatusPane& pane : panes) {
        // Room for the sizing text and the pane's borders.
        widths.push_back(bar_->GetTextExtent(pane.sizingText).x + 8);
    }
    bar_->SetStatusWidths(static_cast<int>(widths.size()), widths.data());
    bar_->SetStatusText("Ready", 0);
}

void FrameStatusBar::SetPane(int index, const wxString& text) {
    if (bar_->GetStatusText(index) != text) bar_->SetStatusText(text, index);
}

void FrameStatusBar::Refresh() {
    if (bar_ == nullptr) return;
    orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc_.GetCurrentChart());
    orva::chartview::ChartView* view = chartView_ ? chartView_() : nullptr;
    wxWindow* pane = chartPane_ ? chartPane_() : nullptr;
    // The texts start empty, so with no chart or no bars the panes are cleared instead of keeping
    // the last chart's figures.
    StatusPaneTexts texts;
    std::wstring price;
    if (chart != nullptr && chart->GetBarCount() > 0) {
        const bool over = pane != nullptr && pane->IsShownOnScreen() &&
                          pane->GetScreenRect().Contains(wxGetMousePosition());
        const int underMouse = view != nullptr ? view->Renderer().CursorBar() : -1;
        if (pane != nullptr) texts = FormatStatusPanes(chart, PickStatusBar(over, underMouse, chart->GetCurrentBar()));
        if (view != nullptr) price = FormatPricePane(*chart, view->Renderer().CursorPrice());
    }
    // This order must match StatusPanes(), since the fields are filled by position. Six texts go
    // to fields 1 to 6, which leaves index at 7 for the price.
    const std::wstring* bars[] = {&texts.date, &texts.open, &texts.high, &texts.low, &texts.close, &texts.study};
    int index = 1;
    for (const std::wstring* text : bars) SetPane(index++, wxString(*text));
    SetPane(index, wxString(price));
}

wxString FrameStatusBar::PaneText(int id) const {
    if (bar_ == nullptr) return {};
    if (id == 0) return bar_->GetStatusText(0);
    const auto panes = StatusPanes();
    // A pane's field is its place in the list plus one, because field 0 is the message. An unknown
    // id gives an empty string.
    for (std::size_t i = 0; i < panes.size(); ++i)
        if (panes[i].id == id) return bar_->GetStatusText(static_cast<int>(i) + 1);
    return {};
}

}  // namespace orva::app
