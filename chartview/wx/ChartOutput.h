#pragma once
// The chart on paper and in a picture file: printing through the toolkit's
// print dialog (a printer, or a PDF file without one), the print preview and
// the page setup, and the chart window's picture saved to a file the user
// names.
#include <wx/cmndata.h>

#include <string>

class wxWindow;

namespace orva::chartview {

class ChartView;

class ChartOutput {
public:
    /// The preview window's title.
    static constexpr const char* kPreviewTitle = "Print Preview";

    /// Prints the chart window's chart, asking first with the print dialog.
    void Print(wxWindow* parent, ChartView& view);
    /// Opens the print preview of the chart on top of `parent`.
    void Preview(wxWindow* parent, ChartView& view);
    /// The page setup dialog: paper, orientation, printer.
    void PageSetup(wxWindow* parent);

    /// Asks for a file name and saves the chart window's picture there.
    void SaveCapture(wxWindow* parent, ChartView& view);

    /// The print settings the next print starts from (the test program sets a file).
    wxPrintData& PrintData() { return printData_; }

private:
    wxPrintData printData_;
};

/// Saves the chart window's picture as `path`, in the format its extension
/// names (png, jpg/jpeg, bmp, tif/tiff). False with the reason in `error`
/// for another extension or a file that cannot be written.
bool SaveChartPicture(ChartView& view, const std::string& path, std::string& error);

}  // namespace orva::chartview
