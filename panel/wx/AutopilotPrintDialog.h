#pragma once
// The "Print Setup" dialog of the Autopilot results: a live preview of the
// report (the current chart's results, drawn again on every repaint), a
// right-click menu that switches its sections, arrows beside each section's
// title that move it, and OK that prints the report or, with "Print as
// Graphic", saves the preview as a picture.
#include <wx/dialog.h>

#include <filesystem>
#include <string>
#include <vector>

#include "panel/AutopilotReport.h"

class wxCheckBox;
class wxImage;

namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {

class AutopilotPrintPreview;

class AutopilotPrintDialog : public wxDialog {
public:
    AutopilotPrintDialog(wxWindow* parent, document::COrvaDoc& doc);

    ReportChoice& Choice() { return choice_; }
    /// The arrows of the last preview paint.
    const std::vector<ReportArrow>& Arrows() const { return arrows_; }
    /// A section switched on or off (the context menu's commands).
    void ToggleSection(int section);
    /// A click on an arrow of the preview (press and release at one point).
    void ClickPreview(platform::Point point);
    /// The preview drawn into a picture of its size.
    wxImage PreviewImage();
    /// Saves the preview picture (the "Print as Graphic" path without its dialog).
    bool SaveImageTo(const std::filesystem::path& file, std::wstring* error);
    /// Pages of the printed report on a printer-sized page of this many pixels per inch.
    int CountPrintedPages(int ppi);

private:
    friend class AutopilotPrintPreview;
    void DrawPreview(wxDC& dc, const wxSize& size);
    void OnOk();
    void SaveImage();
    void PrintResults();

    document::COrvaDoc& doc_;
    ReportChoice choice_;
    std::vector<ReportArrow> arrows_;
    int pressed_ = -1;
    AutopilotPrintPreview* preview_ = nullptr;
    wxCheckBox* asGraphic_ = nullptr;
};

}  // namespace orva::panel
