/*
 * Draws the panel for a book without charts into an off-screen bitmap and hands it back as plain
 * RGBA pixels. The title and then the lines are set from top to bottom, each moving a shared y
 * position down. The finished bitmap is then copied pixel by pixel into the result, which no
 * longer depends on the toolkit.
 */
#include "app/NoChartPicture.h"

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

namespace orva::app {

platform::RgbaImage MakeNoChartPicture(const std::vector<std::string>& lines) {
    constexpr int kWidth = 420;
    constexpr int kHeight = 200;
    wxBitmap bitmap(kWidth, kHeight, 24);
    {
        // The block ends the drawing context, which releases the bitmap before it is converted.
        wxMemoryDC dc(bitmap);
        dc.GradientFillLinear(wxRect(0, 0, kWidth, kHeight), wxColour(30, 45, 130), wxColour(10, 15, 70), wxDOWN);
        dc.SetPen(wxPen(wxColour(200, 210, 230), 2));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(1, 1, kWidth - 2, kHeight - 2);
        dc.SetTextForeground(wxColour(255, 255, 255));
        wxFont title(wxFontInfo(14).Bold().Family(wxFONTFAMILY_SWISS));
        wxFont body(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
        int y = 24;
        auto centred = [&](const wxString& text, const wxFont& font, int gap) {
            dc.SetFont(font);
            // Measured with the font just set; text gets at most 396 pixels, leaving 12 on each
            // side.
            const wxString shown = wxControl::Ellipsize(text, dc, wxELLIPSIZE_MIDDLE, kWidth - 24);
            const wxSize size = dc.GetTextExtent(shown);
            dc.DrawText(shown, (kWidth - size.x) / 2, y);
            y += size.y + gap;
        };
        centred(kNoChartTitle, title, 18);
        for (const std::string& line : lines) centred(wxString::FromUTF8(line), body, 5);
    }
    const wxImage image = bitmap.ConvertToImage();
    platform::RgbaImage picture;
    picture.width = image.GetWidth();
    picture.height = image.GetHeight();
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    const unsigned char* rgb = image.GetData();
    // Three bytes become four: pixel 1 moves from bytes 3-5 to 4-6, and byte 7 makes it opaque.
    for (std::size_t i = 0, n = static_cast<std::size_t>(picture.width) * picture.height; i < n; ++i) {
        picture.pixels[i * 4] = rgb[i * 3];
        picture.pixels[i * 4 + 1] = rgb[i * 3 + 1];
        picture.pixels[i * 4 + 2] = rgb[i * 3 + 2];
        picture.pixels[i * 4 + 3] = 255;
    }
    return picture;
}

}  // namespace orva::app
