#pragma once
// The chart window: shows the current chart of the book document in the
// main frame's chart pane. Painting is double-buffered: every zone is
// painted into one off-screen bitmap (only the zones that need it), which is
// then copied to the window; the background is never erased, so the chart
// does not flicker. The window observes the document: its update hints mark
// the zones for painting, ask for a new layout or only repaint.
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "chartview/ChartViewController.h"
#include "chartview/ChartViewRenderer.h"
#include "document/DocObserver.h"

namespace orva::document {
class COrvaDoc;
}  // namespace orva::document

namespace orva::chartview {

class ChartView : public wxWindow, public orva::document::DocObserver {
public:
    /// The window's name, by which the main frame finds it in its chart pane.
    static constexpr const char* kWindowName = "ChartView";

    /// A chart window on `document` (null: an empty window until SetDocument).
    ChartView(wxWindow* parent, orva::document::COrvaDoc* document, wxWindowID id = wxID_ANY);
    ~ChartView() override;

    /// Observes another document (or none).
    void SetDocument(orva::document::COrvaDoc* document);
    orva::document::COrvaDoc* GetDocument() const { return document_; }

    /// One update hint of the document.
    void OnDocUpdate(int hint, void* argument) override;

    /// Moves the current chart's replay position (Alt+click, "Play To"); the
    /// document's hint::kChartDisplay then repaints the window. False without a chart with bars.
    bool SetCurrentBar(int bar) { return renderer_.SetCurrentBar(document_, bar); }

    /// Measures the axes again in the current chart's fonts (its settings
    /// were loaded) and paints every zone again.
    void RecalcAxisWidth();

    /// Paints the whole window afresh into an image of its client size, as it
    /// appears on the screen; the geometry is then the image's.
    wxImage CaptureImage();
    /// Where the zones, the bars and the prices lay at the last paint.
    const ChartViewGeometry& GetGeometry() const { return renderer_.Geometry(); }
    /// The number of paints so far (a test waits for the first).
    int GetPaintCount() const { return paintCount_; }

    ChartViewRenderer& Renderer() { return renderer_; }
    /// The least height the window is readable at: its strips and axes, and
    /// the least price area and indicator panel (ViewZones.h).
    int LeastHeight() const { return LeastChartHeight(renderer_.GetFixedSizes()); }
    ChartViewController& Controller() { return controller_; }

    /// The popup menu that the last right press opened (its items as built),
    /// and the number of popups opened so far; for tests and the program's report.
    const std::vector<MenuItem>& GetLastPopup() const { return lastPopup_; }
    int GetPopupCount() const { return popupCount_; }
    /// Whether right presses show their menu (a test turns it off and runs
    /// the chosen command itself, as a modal menu cannot be driven from inside).
    void SetShowPopups(bool show) { showPopups_ = show; }
    /// Tells whether the window stands at the size the user sees (the main
    /// window at its place); without it, it always does. What the drawing
    /// tools derive from the screen waits for a paint at that size.
    void SetAtUsersSize(std::function<bool()> atUsersSize) { atUsersSize_ = std::move(atUsersSize); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnMenuCommand(wxCommandEvent& event);
    void OnAutoRepeat(wxTimerEvent& event);
    /// Carries out what an input step asks of the window.
    void Apply(const InputResult& result, const wxPoint& at);
    /// Sizes of the zones from the screen and the current chart's fonts.
    void RecalcFixedSizes();
    /// Paints into the off-screen bitmap and sends the follow-up hints.
    void PaintOffscreen();
    void EnsureBitmap();

    orva::document::COrvaDoc* document_ = nullptr;
    ChartViewRenderer renderer_;
    ChartViewController controller_{renderer_};
    wxBitmap offscreen_;
    wxTimer autoRepeat_;
    wxTimer slideTimer_;
    std::vector<MenuItem> lastPopup_;
    std::map<int, int> popupCommands_;  ///< the open popup's toolkit ids and their commands
    std::optional<int> chosenPopupCommand_;  ///< the item chosen from the open popup, run once it is gone
    int popupCount_ = 0;
    bool showPopups_ = true;
    std::function<bool()> atUsersSize_;
    int paintCount_ = 0;
};

}  // namespace orva::chartview
