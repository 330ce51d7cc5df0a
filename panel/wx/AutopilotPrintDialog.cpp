/*
 * Lets the user arrange the report's sections in a live preview and then prints it or saves it as
 * a picture. Preview, printing and page counting share one layout routine, DrawResultsReport, and
 * differ in the target and geometry they hand it; the book's data is read anew for each drawing. A
 * preview drawing leaves behind the arrow rectangles that mouse clicks are tested against, and a
 * changed choice clears them and asks for a repaint. Printing lays the whole report out once to
 * count pages and again for each page, letting only the wanted page through to the device.
 */
#include "panel/wx/AutopilotPrintDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/sizer.h>

#include <ctime>
#include <memory>

#include "document/COrvaDoc.h"
#include "panel/wx/ResultsImageFile.h"
#include "platform/Prompt.h"
#include "platform/RecordingSurface.h"
#include "platform/wx/WxSurface.h"

namespace orva::panel {

namespace {

constexpr int kPrintMenuFirst = 23901;  // Settings, Stats, Graph, Trades (item numbers stay below 32767)

/// The preview: one page, no page breaks.
class PreviewReportTarget : public ReportTarget {
public:
    explicit PreviewReportTarget(platform::DrawSurface& dc) : dc_(dc) {}
    platform::DrawSurface& Surface() override { return dc_; }
    bool Printing() const override { return false; }

private:
    platform::DrawSurface& dc_;
};

/// A surface that measures text as the printer does and draws nothing: the
/// pages before and after the one being printed.
class MeasuringSurface : public platform::DrawSurface {
public:
    explicit MeasuringSurface(platform::DrawSurface& real) : real_(real) {}
    void Polyline(std::span<const platform::Point>) override {}
    void Arc(const platform::Rect&, platform::Point, platform::Point) override {}
    void PolyBezier(std::span<const platform::Point>) override {}
    void Polygon(std::span<const platform::Point>, platform::FillMode) override {}
    void Rectangle(const platform::Rect&) override {}
    void Ellipse(const platform::Rect&) override {}
    void FillRect(const platform::Rect&, platform::Color) override {}
    void GradientFillVertical(const platform::Rect&, platform::Color, platform::Color) override {}
    void StretchImage(const platform::RgbaImage&, const platform::Rect&) override {}
    void TextOut(int, int, std::string_view) override {}
    platform::Size TextExtent(std::string_view utf8) const override {
        // The font is chosen on this surface, while the measuring happens on the real one. Without
        // handing it over, text would be measured in whatever font the real surface last held, and
        // page breaks could differ from one pass to the next.
        real_.SelectFont(GetFont());
        return real_.TextExtent(utf8);
    }
    int TextHeight() const override {
        real_.SelectFont(GetFont());
        return real_.TextHeight();
    }
    platform::Size PixelsPerInch() const override { return real_.PixelsPerInch(); }
    // Answers as a printer would, so that code asking this takes the same path on skipped pages as
    // on the printed one.
    bool IsPrinting() const override { return true; }

private:
    void DoDrawSegments(std::span<const platform::Segment>) override {}
    void DoDrawTextLine(int, int, std::string_view, const platform::Rect*, const platform::Rect&, unsigned) override {}
    platform::DrawSurface& real_;
};

/// The printed report: every page is laid out from the start, and only the
/// page asked for reaches the printer.
class PrintReportTarget : public ReportTarget {
public:
    // Pages count from 1, so a wanted page of 0 matches none and the whole report is only
    // measured.
    PrintReportTarget(platform::DrawSurface& real, int wanted) : real_(real), measuring_(real), wanted_(wanted) {}
    // The answer changes with NextPage, so a reference kept across a page break would point at the
    // wrong surface. With page 2 wanted, page 1 gets the measuring surface, page 2 the real one,
    // and page 3 the measuring one again.
    platform::DrawSurface& Surface() override {
        if (page_ != wanted_) {
            // The measuring surface follows the real one's state between pages.
            return measuring_;
        }
        return real_;
    }
    bool Printing() const override { return true; }
    void NextPage() override { ++page_; }
    // The page reached so far, which is the total once the layout has finished. A report without
    // any break counts as one page.
    int Pages() const { return page_; }

private:
    platform::DrawSurface& real_;
    MeasuringSurface measuring_;
    int wanted_;
    int page_ = 1;
};

// Splits the sheet into the report's area and the disclaimer strip under it. With a height of 3300
// and a disclaimer of 100, the report ends at 3150 and the strip runs from there to 3300, so the
// extra 50 belongs to the strip.
ReportGeometry PrintedGeometry(platform::DrawSurface& dc, int width, int height) {
    ReportGeometry g;
    const int disclaimer = ReportDisclaimerHeight(dc, width, ReportDisclaimerFont());
    g.page = platform::Rect{0, 0, width, height - disclaimer - 50};
    g.disclaimer = platform::Rect{0, g.page.bottom, width, height};
    const int screen = 96;
    // Whole-number scale from screen to printer: 600 pixels per inch give 600 / 96 = 6. Below 96
    // the division gives 0, which is raised to 1 so that scaled sizes don't vanish.
    g.scale = std::max(1, dc.PixelsPerInch().cx / screen);
    return g;
}

// Connects the report to the wxWidgets printing framework, which asks for the page range and then
// for single pages. It keeps its own copy of the section choice, but refers to the document, which
// must outlive it.
class ReportPrintout : public wxPrintout {
public:
    ReportPrintout(document::COrvaDoc& doc, const ReportChoice& choice) : wxPrintout(""), doc_(doc), choice_(choice) {}

    // The framework calls this before it asks for page information, so the count must be settled
    // here. Without a device context the count stays at 1.
    void OnPreparePrinting() override {
        wxDC* dc = GetDC();
        if (dc == nullptr) return;
        pages_ = CountPages(*dc);
    }
    bool HasPage(int page) override { return page >= 1 && page <= pages_; }
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override {
        *minPage = 1;
        *maxPage = pages_;
        *from = 1;
        *to = pages_;
    }
    // Lays out the entire report again to reach one page, so no layout state has to survive
    // between calls and pages may be asked for in any order.
    bool OnPrintPage(int page) override {
        wxDC* dc = GetDC();
        if (dc == nullptr) return false;
        platform::WxSurface surface(*dc, platform::WxSurface::Options{.printing = true});
        Render(surface, *dc, page);
        return true;
    }
    // Page 0 is never reached, so this pass counts without drawing the report on the device.
    int CountPages(wxDC& dc) {
        platform::WxSurface surface(dc, platform::WxSurface::Options{.printing = true});
        return Render(surface, dc, 0);
    }

private:
    int Render(platform::DrawSurface& surface, wxDC& dc, int wanted) {
        int w = 0, h = 0;
        dc.GetSize(&w, &h);
        const std::optional<ReportData> data = ReportDataOfBook(&doc_);
        PrintReportTarget target(surface, wanted);
        // A null data pointer tells the layout that the book has no results to report.
        DrawResultsReport(target, PrintedGeometry(surface, w, h), choice_, data ? &*data : nullptr);
        return target.Pages();
    }

    document::COrvaDoc& doc_;
    ReportChoice choice_;
    int pages_ = 1;
};

}  // namespace

// The preview area of the dialog. It holds no state of its own: painting and clicks go to the
// dialog, whose private arrows, pressed index and choice it reaches as a friend.
class AutopilotPrintPreview : public wxWindow {
public:
    AutopilotPrintPreview(AutopilotPrintDialog* dialog) : wxWindow(dialog, 914), dialog_(dialog) {
        // wxAutoBufferedPaintDC requires this background style; it also keeps the background from
        // being erased separately before each paint.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            dialog_->DrawPreview(dc, GetClientSize());
        });
        Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            // The layout depends on the window's size, so a resize must redraw the whole area and
            // not just the newly exposed part.
            Refresh();
            e.Skip();
        });
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            // Remembers which arrow the press began on, as an index into the last drawing's
            // arrows; -1 means none.
            dialog_->pressed_ = -1;
            for (std::size_t i = 0; i < dialog_->arrows_.size(); ++i)
                if (dialog_->arrows_[i].rect.Contains(platform::Point{e.GetX(), e.GetY()})) {
                    dialog_->pressed_ = static_cast<int>(i);
                    break;
                }
            e.Skip();
        });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
            dialog_->ClickPreview(platform::Point{e.GetX(), e.GetY()});
            e.Skip();
        });
        Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) {
            wxMenu menu;
            for (int s : {kReportSettings, kReportStats, kReportGraph, kReportTrades})
                menu.AppendCheckItem(kPrintMenuFirst + s, ReportSectionTitle(s))->Check(dialog_->choice_.on[static_cast<std::size_t>(s)]);
            // Item numbers are the base plus the section number, so subtracting the base gives the
            // section back. The menu can live on the stack because PopupMenu returns only after it
            // is dismissed.
            menu.Bind(wxEVT_MENU, [this](wxCommandEvent& c) { dialog_->ToggleSection(c.GetId() - kPrintMenuFirst); });
            PopupMenu(&menu);
            e.Skip();
        });
    }

private:
    AutopilotPrintDialog* dialog_;
};

// The controls are children of the dialog and the sizer is handed over to it, so wxWidgets
// destroys them all and the raw pointers need no delete.
AutopilotPrintDialog::AutopilotPrintDialog(wxWindow* parent, document::COrvaDoc& doc)
    : wxDialog(parent, wxID_ANY, "Print Setup", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      doc_(doc) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    preview_ = new AutopilotPrintPreview(this);
    preview_->SetMinSize(FromDIP(wxSize(760, 400)));
    sizer->Add(preview_, 1, wxEXPAND | wxALL, FromDIP(5));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    asGraphic_ = new wxCheckBox(this, 873, "Print as Graphic");
    row->Add(asGraphic_, 0, wxALIGN_CENTER_VERTICAL);
    row->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    row->Add(ok, 0, wxRIGHT, FromDIP(2));
    row->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(5));
    SetSizerAndFit(sizer);
    // The handler doesn't skip the event, so the dialog's default OK handling doesn't run; OnOk
    // has to close the dialog itself.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); });
}

void AutopilotPrintDialog::DrawPreview(wxDC& dc, const wxSize& size) {
    platform::WxSurface surface(dc);
    // The old rectangles go first, so a book without results leaves a white area with no arrows to
    // click.
    arrows_.clear();
    const platform::Rect all{0, 0, size.x, size.y};
    const std::optional<ReportData> data = ReportDataOfBook(&doc_);
    if (!data) {
        surface.FillRect(all, 0xFFFFFF);
        return;
    }
    surface.FillRect(all, 0xFFFFFF);
    ReportGeometry g;
    // Leaves 5 pixels beyond the disclaimer's measured height; the rest of the window is a single
    // page.
    const int disclaimer = ReportDisclaimerHeight(surface, size.x, ReportDisclaimerFont()) + 5;
    g.page = platform::Rect{0, 0, size.x, size.y - disclaimer};
    g.disclaimer = platform::Rect{0, g.page.bottom, size.x, size.y};
    PreviewReportTarget target(surface);
    arrows_ = DrawResultsReport(target, g, choice_, &*data);
}

void AutopilotPrintDialog::ToggleSection(int section) {
    if (section < 0 || section >= kReportSectionCount) return;
    choice_.on[static_cast<std::size_t>(section)] = !choice_.on[static_cast<std::size_t>(section)];
    // The sections are about to move, so the old rectangles must not catch clicks before the
    // repaint supplies new ones.
    arrows_.clear();
    preview_->Refresh();
}

void AutopilotPrintDialog::ClickPreview(platform::Point point) {
    // The press is used up here whatever the outcome, so it can't affect a later release.
    const int pressed = pressed_;
    pressed_ = -1;
    if (pressed < 0 || pressed >= static_cast<int>(arrows_.size())) {
        // A click without a press first (the drive's): the arrow under the point.
        for (const ReportArrow& a : arrows_)
            if (a.rect.Contains(point)) {
                if (MoveReportSection(choice_, a.section, a.up)) {
                    arrows_.clear();
                    preview_->Refresh();
                }
                // Returning at once is necessary after a move: clear() has destroyed the elements
                // this loop walks over.
                return;
            }
        return;
    }
    const ReportArrow arrow = arrows_[static_cast<std::size_t>(pressed)];
    // The release must land on the arrow that was pressed; sliding off before letting go cancels
    // the click.
    if (!arrow.rect.Contains(point)) return;
    // Repaints only if the section really moved.
    if (MoveReportSection(choice_, arrow.section, arrow.up)) {
        arrows_.clear();
        preview_->Refresh();
    }
}

// Draws the preview afresh at its present size and so also renews the arrows. A window without
// area yields an empty image.
wxImage AutopilotPrintDialog::PreviewImage() {
    const wxSize size = preview_->GetClientSize();
    if (size.x <= 0 || size.y <= 0) return {};
    wxBitmap bitmap(size);
    {
        // The inner block ends the memory DC's life before the conversion, because a bitmap should
        // not be read while still selected into a DC.
        wxMemoryDC dc(bitmap);
        DrawPreview(dc, size);
    }
    return bitmap.ConvertToImage();
}

bool AutopilotPrintDialog::SaveImageTo(const std::filesystem::path& file, std::wstring* error) {
    return SaveResultsImage(PreviewImage(), file, error);
}

// Integer arithmetic for 8.5 by 11 inches: at 300 pixels per inch the width is 300 * 85 / 10 =
// 2550 and the height 3300. Multiplying before dividing keeps the half inch.
int AutopilotPrintDialog::CountPrintedPages(int ppi) {
    // A letter page of the printer's resolution, measured on a memory bitmap.
    wxBitmap bitmap(ppi * 85 / 10, ppi * 11);
    wxMemoryDC dc(bitmap);
    // The resolution is given explicitly, since a memory bitmap doesn't have the printer's; fonts
    // and scale must follow `ppi` for the count to mean anything.
    platform::WxSurface surface(dc, platform::WxSurface::Options{.printing = true, .pixelsPerInch = {ppi, ppi}});
    const std::optional<ReportData> data = ReportDataOfBook(&doc_);
    PrintReportTarget target(surface, 0);
    DrawResultsReport(target, PrintedGeometry(surface, bitmap.GetWidth(), bitmap.GetHeight()), choice_,
                      data ? &*data : nullptr);
    return target.Pages();
}

void AutopilotPrintDialog::OnOk() {
    // Both paths run before the dialog closes: they use it as the parent of their own dialogs, and
    // the picture takes its size from the preview.
    if (asGraphic_->GetValue()) SaveImage();
    else PrintResults();
    EndModal(wxID_OK);
}

void AutopilotPrintDialog::SaveImage() {
    char stamp[64] = {};
    const std::time_t now = std::time(nullptr);
    // Hyphens separate the time's parts because Windows doesn't allow colons in file names.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", std::localtime(&now));
    wxFileDialog dialog(this, "Save Autopilot Results", wxEmptyString, wxString::Format("Autopilot Results (%s).png", stamp),
                        kResultsImageFilter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // Cancelling the file dialog writes nothing and shows no message.
    if (dialog.ShowModal() != wxID_OK) return;
    std::wstring error;
    if (!SaveImageTo(dialog.GetPath().ToStdWstring(), &error))
        platform::ShowMessageBox(error, L"Error Saving File", platform::kMbOk | platform::kMbIconError,
                                 platform::PromptOwner::MainWindow);
}

void AutopilotPrintDialog::PrintResults() {
    // The printout stays ours: wxPrinter doesn't take ownership, so a local object that outlives
    // the Print call is enough.
    ReportPrintout printout(doc_, choice_);
    wxPrinter printer;
    // Print also returns false when the user cancels its dialog, which the last error tells apart;
    // only a real error gets a message.
    if (!printer.Print(this, &printout, true) && wxPrinter::GetLastError() == wxPRINTER_ERROR)
        platform::ShowMessageBox(L"The report could not be printed.", L"Print Setup",
                                 platform::kMbOk | platform::kMbIconError, platform::PromptOwner::MainWindow);
}

}  // namespace orva::panel
