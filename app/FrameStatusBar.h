#pragma once
// The main frame's status bar: the message pane and the seven panes about
// the current chart, refreshed whenever the program is idle from the bar
// under the mouse (while it is over the chart window) or the current bar.
#include <wx/event.h>
#include <wx/string.h>

#include <functional>

class wxFrame;
class wxStatusBar;
class wxWindow;

namespace orva::chartview {
class ChartView;
}  // namespace orva::chartview

namespace orva::document {
class COrvaDoc;
}  // namespace orva::document

namespace orva::app {

class FrameStatusBar {
public:
    /// `chartPane` finds the window in the chart pane (whichever it is),
    /// `chartView` the chart window when that pane holds it.
    FrameStatusBar(wxFrame& frame, orva::document::COrvaDoc& doc, std::function<wxWindow*()> chartPane,
                   std::function<orva::chartview::ChartView*()> chartView);
    /// Creates the bar with its panes, each as wide as its sizing text.
    void Create();
    /// Recomputes every pane's text; a pane is repainted only when its text changed.
    void Refresh();
    /// The text of a pane by its id (0 the message pane).
    wxString PaneText(int id) const;

private:
    void SetPane(int index, const wxString& text);

    wxFrame& frame_;
    orva::document::COrvaDoc& doc_;
    std::function<wxWindow*()> chartPane_;
    std::function<orva::chartview::ChartView*()> chartView_;
    wxStatusBar* bar_ = nullptr;
};

}  // namespace orva::app
