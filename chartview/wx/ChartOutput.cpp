#include "chartview/wx/ChartOutput.h"

#include <wx/dc.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/print.h>
#include <wx/weakref.h>
#include <wx/printdlg.h>

#include <initializer_list>
#include <iterator>
#include <memory>

#include "chartview/ViewZones.h"
#include "chartview/wx/ChartView.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"
#include "platform/wx/WxSurface.h"

namespace orva::chartview {

namespace {

/// One page: the chart laid out on the paper at the printer's resolution.
/// The preview hands a screen-sized picture of the page instead of the
/// printer: the page is then drawn in printer pixels and scaled down to it.
class ChartPrintout : public wxPrintout {
public:
    explicit ChartPrintout(ChartView& view) : wxPrintout("Chart"), view_(view) {}

    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override {
        *minPage = *maxPage = *pageFrom = *pageTo = 1;
    }

    bool OnPrintPage(int) override {
        wxDC* dc = GetDC();
        if (dc == nullptr || !dc->IsOk()) return false;
        PageMetrics page;
        GetPageSizePixels(&page.horzRes, &page.vertRes);
        GetPageSizeMM(&page.horzSizeMm, &page.vertSizeMm);
        int ppiX = 0;
        int ppiY = 0;
        GetPPIPrinter(&ppiX, &ppiY);
        page.logPixelsY = ppiY;
        if (page.horzRes <= 0 || page.vertRes <= 0 || ppiX <= 0 || ppiY <= 0) return false;
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(*dc));
        if (!gc) return false;
        const wxSize target = dc->GetSize();
        gc->Scale(static_cast<double>(target.x) / page.horzRes, static_cast<double>(target.y) / page.vertRes);
        orva::platform::WxSurface::Options options;
        options.printing = true;
        options.pixelsPerInch = orva::platform::Size{ppiX, ppiY};
        options.antialias = true;
        {
            orva::platform::WxSurface surface(*gc, options);
            ChartViewRenderer& renderer = view_.Renderer();
            renderer.BeginPrinting(surface, view_.GetDocument());
            renderer.PaintPage(surface, view_.GetDocument(), page);
            renderer.EndPrinting();
        }
        view_.Refresh(false);
        return true;
    }

private:
    ChartView& view_;
};

/// The picture types Screen Capture writes, in the order of its file dialog's
/// filter: each type's extensions (the first is added to a name without one)
/// and the toolkit's format.
struct PictureFormat {
    const char* label;
    std::initializer_list<const char*> extensions;
    wxBitmapType type;
};
const PictureFormat kPictureFormats[] = {
    {"PNG pictures", {"png"}, wxBITMAP_TYPE_PNG},
    {"JPEG pictures", {"jpg", "jpeg"}, wxBITMAP_TYPE_JPEG},
    {"Bitmaps", {"bmp"}, wxBITMAP_TYPE_BMP},
    {"TIFF pictures", {"tif", "tiff"}, wxBITMAP_TYPE_TIFF},
};

/// The file dialog's filter: "PNG pictures (*.png)|*.png|...".
wxString PictureFilter() {
    wxString filter;
    for (const PictureFormat& format : kPictureFormats) {
        wxString patterns;
        for (const char* ext : format.extensions) patterns << (patterns.empty() ? "" : ";") << "*." << ext;
        filter << (filter.empty() ? "" : "|") << format.label << " (" << patterns << ")|" << patterns;
    }
    return filter;
}

/// The toolkit's picture format of a file name's extension, or wxBITMAP_TYPE_INVALID.
wxBitmapType PictureType(const wxString& path) {
    const wxString ext = wxFileName(path).GetExt().Lower();
    for (const PictureFormat& format : kPictureFormats)
        for (const char* known : format.extensions)
            if (ext == known) return format.type;
    return wxBITMAP_TYPE_INVALID;
}

void AddPictureHandlers() {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) wxImage::AddHandler(new wxJPEGHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_TIFF) == nullptr) wxImage::AddHandler(new wxTIFFHandler);
}

}  // namespace

void ChartOutput::Print(wxWindow* parent, ChartView& view) {
    wxPrintDialogData data(printData_);
    wxPrinter printer(&data);
    ChartPrintout printout(view);
    if (printer.Print(parent, &printout, true)) {
        printData_ = printer.GetPrintDialogData().GetPrintData();
    } else if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
        orva::platform::ShowMessageBox(L"The chart could not be printed: the printer reported an error.", L"Print",
                                       orva::platform::kMbOk | orva::platform::kMbIconError,
                                       orva::platform::PromptOwner::MainWindow);
    }
}

void ChartOutput::Preview(wxWindow* parent, ChartView& view) {
    wxPrintDialogData data(printData_);
    auto* preview = new wxPrintPreview(new ChartPrintout(view), new ChartPrintout(view), &data);
    if (!preview->IsOk()) {
        delete preview;
        orva::platform::ShowMessageBox(L"The print preview could not be made: no printer settings could be read.",
                                       wxString(kPreviewTitle).ToStdWstring(),
                                       orva::platform::kMbOk | orva::platform::kMbIconError,
                                       orva::platform::PromptOwner::MainWindow);
        return;
    }
    auto* frame = new wxPreviewFrame(preview, parent, kPreviewTitle, wxDefaultPosition,
                                     parent != nullptr ? parent->GetSize() * 9 / 10 : wxSize(900, 700));
    frame->Centre();
    frame->Initialize();
    frame->Show();
    frame->Raise();
    // The keys go to the page at once (Escape closes the preview, the arrows
    // turn pages) without a click into it first: once the window manager
    // has mapped the frame, it is brought forward again and the page takes
    // the focus.
    wxWeakRef<wxPreviewFrame> shown(frame);
    frame->CallAfter([shown, preview] {
        if (!shown) return;
        shown->Raise();
        if (wxWindow* page = preview->GetCanvas()) page->SetFocus();
    });
}

void ChartOutput::PageSetup(wxWindow* parent) {
    wxPageSetupDialogData data(printData_);
    wxPageSetupDialog dialog(parent, &data);
    if (dialog.ShowModal() == wxID_OK) printData_ = dialog.GetPageSetupDialogData().GetPrintData();
}

bool SaveChartPicture(ChartView& view, const std::string& path, std::string& error) {
    const wxString name = wxString::FromUTF8(path);
    const wxBitmapType type = PictureType(name);
    if (type == wxBITMAP_TYPE_INVALID) {
        error = "\"" + path + "\" names no picture format this program writes: choose a name ending in .png, "
                ".jpg, .bmp or .tif.";
        return false;
    }
    AddPictureHandlers();
    const wxImage picture = view.CaptureImage();
    if (!picture.IsOk() || !picture.SaveFile(name, type)) {
        error = "The picture could not be written to \"" + path + "\": check the folder exists and can be written.";
        return false;
    }
    return true;
}

void ChartOutput::SaveCapture(wxWindow* parent, ChartView& view) {
    wxFileDialog dialog(parent, "Save Chart Picture", wxString(), "Chart.png", PictureFilter(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    wxFileName chosen(dialog.GetPath());
    // A name typed without an extension takes the chosen type's first one;
    // the dialog asked about replacing the name as typed, so a file of the
    // completed name is asked about here.
    if (!chosen.HasExt()) {
        const int index = dialog.GetFilterIndex();
        const int count = static_cast<int>(std::size(kPictureFormats));
        chosen.SetExt(*kPictureFormats[index >= 0 && index < count ? index : 0].extensions.begin());
        if (chosen.FileExists() &&
            orva::platform::ShowMessageBox(
                (L"\"" + chosen.GetFullName() + L"\" already exists. Do you want to replace it?").ToStdWstring(),
                L"Save Chart Picture",
                orva::platform::kMbYesNo | orva::platform::kMbDefButton2 | orva::platform::kMbIconQuestion,
                orva::platform::PromptOwner::MainWindow) != orva::platform::kIdYes)
            return;
    }
    std::string error;
    if (!SaveChartPicture(view, chosen.GetFullPath().utf8_string(), error))
        orva::platform::ShowMessageBox(orva::platform::Utf8ToWide(error), L"Screen Capture",
                                       orva::platform::kMbOk | orva::platform::kMbIconError,
                                       orva::platform::PromptOwner::MainWindow);
}

}  // namespace orva::chartview
