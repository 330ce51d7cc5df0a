// The picture of a book without charts (with the book's progress text), the
// watermark in the lower left corner of every chart, and the volume-by-price
// profile drawn from the pane's left edge behind the bars.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "chart/OrvaChart.h"
#include "indicators/IndicatorIds.h"
#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawSupport.h"
#include "document/COrvaDoc.h"
#include "platform/Colors.h"
#include "settings/ProgSettings.h"
#include "platform/Utf8.h"

namespace orva::chartview {

using orva::platform::BackgroundMode;
using orva::platform::MakeColor;
using orva::platform::RgbaImage;
using orva::platform::SurfaceStateGuard;

namespace {

// The built-in picture: a dark blue panel, lighter towards the top, with a
// thin light frame.
RgbaImage BuiltInPicture() {
    RgbaImage image;
    image.width = 320;
    image.height = 200;
    // Four bytes per pixel, 256000 in all; the cast makes the product be formed in size_t.
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool frame = x < 2 || y < 2 || x >= image.width - 2 || y >= image.height - 2;
            // Integer shade falling from 90 in the top row to 31 in the bottom one. The panel goes
            // from (30, 45, 130) to (10, 15, 71), so each channel fits its byte.
            const int shade = 90 - 60 * y / image.height;
            // Rows are stored top to bottom without padding: pixel (0, 1) starts at byte 1280.
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
            p[0] = static_cast<std::uint8_t>(frame ? 200 : shade / 3);
            p[1] = static_cast<std::uint8_t>(frame ? 210 : shade / 2);
            p[2] = static_cast<std::uint8_t>(frame ? 230 : shade + 40);
            // Full alpha, so the picture is opaque.
            p[3] = 255;
        }
    }
    return image;
}

// The single picture shared by the getter and the setter, built on first use. Handing out a
// reference lets the setter replace it in place.
RgbaImage& PictureSlot() {
    static RgbaImage picture = BuiltInPicture();
    return picture;
}

}  // namespace

// The reference stays bound to the slot, so a caller that keeps it sees the new picture after
// SetNoChartPicture.
const RgbaImage& GetNoChartPicture() { return PictureSlot(); }

void SetNoChartPicture(RgbaImage picture) {
    // An invalid picture, such as an empty one, brings back the built-in one, so the slot is not
    // left with an image that failed the check. A valid one is moved in without copying its
    // pixels.
    PictureSlot() = picture.IsValid() ? std::move(picture) : BuiltInPicture();
}

void ChartDraw::DrawNoChart(DrawSurface& dc, const Rect& rect) {
    // Unlike the other painters here this does not require a chart, since it runs for a book that
    // has none.
    if (!pricePainter_) return;
    SurfaceStateGuard guard(dc);
    const RgbaImage& picture = GetNoChartPicture();
    // Scale against 96 pixels per inch: at 144 it is 1.5, and a 320 by 200 picture is drawn 480 by
    // 300.
    const float s = static_cast<float>(dc.PixelsPerInch().cy) / 96.0f;
    const int w = picture.width;
    const int h = picture.height;
    const int drawnWidth = static_cast<int>(static_cast<float>(w) * s + 0.5f);
    const int drawnHeight = static_cast<int>(static_cast<float>(h) * s + 0.5f);
    // Centres the picture: a width of 1000 at scale 1 gives 339. Only the width and height of rect
    // are used, so it is taken to start at the surface's origin.
    const int x = static_cast<int>(static_cast<float>(rect.Width()) / 2.0f - (static_cast<float>(w / 2) * s + 0.5f));
    const int y = static_cast<int>(static_cast<float>(rect.Height()) / 2.0f - (static_cast<float>(h / 2) * s + 0.5f));
    dc.StretchImage(picture, Rect{x, y, x + drawnWidth, y + drawnHeight});

    if (document == nullptr || document->GetProgressText().empty()) return;
    const std::string text = orva::platform::WideToUtf8(document->GetProgressText());
    dc.SetTextColor(MakeColor(255, 255, 255));
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    // The same progress text is written twice, below the picture and above it, in strips 20 pixels
    // high. The upper strip reaches 4 pixels into the picture, so the picture has to be drawn
    // first.
    Rect below{x + 8, y + drawnHeight + 6, x + drawnWidth - 8, y + drawnHeight + 26};
    dc.DrawText(below, text, orva::platform::TextFormat::kLeft | orva::platform::TextFormat::kTop);
    Rect above{x + 8, y - 16, x + drawnWidth - 8, y + 4};
    dc.DrawText(above, text, orva::platform::TextFormat::kLeft | orva::platform::TextFormat::kTop);
}

void ChartDraw::DrawWatermark(DrawSurface& dc) {
    if (!pricePainter_ || chart == nullptr) return;
    SurfaceStateGuard guard(dc);
    dc.SelectFont(watermarkFont);
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    Color background = chart->settings.COLOR_CHART_BKG & 0xFFFFFF;
    // On paper without a printed chart background the page counts as white, so the text colour is
    // chosen against white and not the screen colour.
    if (dc.IsPrinting() && chart->settings.PRNT_BACKCLR == 0) background = MakeColor(255, 255, 255);
    dc.SetBackgroundColor(background);
    dc.SetBackgroundMode(BackgroundMode::Opaque);
    // The weights add up to 1, which keeps the result in 0 to 255 like the channels; green counts
    // most.
    const double luminance = orva::platform::ColorRed(background) * 0.21 +
                             orva::platform::ColorGreen(background) * 0.72 +
                             orva::platform::ColorBlue(background) * 0.07;
    const int l = static_cast<int>(luminance);
    // Light grey on dark backgrounds, dark grey on light ones, split at 128. Pure blue comes to 17
    // and gets 205; white gets 80. The fraction is already cut off, so anything under 1 is treated
    // as black.
    dc.SetTextColor(l == 0 ? MakeColor(192, 192, 192) : l <= 128 ? MakeColor(205, 205, 205) : MakeColor(80, 80, 80));
    const bool hedging = document != nullptr && document->IsHedgingEnabled();
    const std::string& text = hedging ? GetWatermarkTexts().hedging : GetWatermarkTexts().standard;
    // The text height depends on the selected font, so the font must be set before this position
    // is worked out.
    dc.TextOut(panelRect.left + 9, panelRect.bottom - dc.TextHeight() - 5, text);
}

void ChartDraw::DrawVolumeByPrice(DrawSurface& dc) {
    if (!pricePainter_ || chart == nullptr || !chart->prefsVBP.SHOW_VOLBP) return;
    orva::chart::OrvaChart& c = *chart;
    c.GetIndicatorValue(orva::indicators::line::kVolumeByPriceProfile, 0);  // computes the profile
    // A reference into the chart: the fields read through it below belong to the profile that the
    // call above has just computed, so that call must stay first.
    const orva::chart::PrefsOverlayVBP& v = c.prefsVBP;
    // A flat window (every close alike) has a profile of height 0 with all its
    // volume in one row: that row is drawn as a band around its price.
    const bool flat = v.rowHeight == 0.0;
    if (flat && v.maxRowVolume == 0) return;
    // Nothing to draw when the profile's price range lies wholly above or below the drawn prices;
    // ranges that merely touch still pass.
    if (c.drawLow > v.rangeHigh || c.DRAW_HIGH < v.rangeLow) return;

    // Pixel length of a bar whose volume equals the largest: a panel 800 wide at 25 percent gives
    // 200.
    const long long longest = static_cast<long long>(panelRect.Width()) * v.BarLengthPercent() / 100;
    SurfaceStateGuard guard(dc);
    dc.SetClipRect(panelRect);
    const ChartMapping mapping = ChartMapping::ForChart(chart, Bars().Pitch(), panelRect, Bars().originX);
    const Color up = v.PEN_VOLBP_UP.color & 0xFFFFFF;
    const Color down = v.PEN_VOLBP_DOWN.color & 0xFFFFFF;
    const std::int64_t largest = v.maxRowVolume;
    const int rows = v.RowCount();
    const int current = c.GetCurrentBar();
    const int left = panelRect.left;
    for (const auto& [k, row] : c.GetVolumeByPriceRows()) {
        if (k < 0 || k >= rows) continue;
        // A row with no volume on either side is skipped, and the zero test keeps the division in
        // scaled from dividing by 0.
        if ((row.up < 1 && row.down < 1) || largest == 0) continue;
        const double low = v.rangeLow + static_cast<double>(k) * v.rowHeight;
        // Only y is taken from the mapped points; the bars always start at the panel's left edge.
        int y1 = mapping.ChartToScreen(current, static_cast<float>(low), 50).y;
        int y2 = mapping.ChartToScreen(current, static_cast<float>(low + v.rowHeight), 50).y;
        if (flat) {
            // A row of no height is still as high as a bar is wide (3 pixels at least).
            const int height = std::max(Bars().Pitch(), 3);
            // Both edges coincide here, so the band is opened around them: y 100 with height 8
            // becomes 104 and 96.
            y1 = y1 + height / 2;
            y2 = y1 - height;
        }
        // 64-bit products: volumes reach far beyond what 32 bits hold.
        auto scaled = [&](std::int64_t volume) {
            const long double share = static_cast<long double>(volume) * longest / largest;
            return support::ToInt(static_cast<double>(share));
        };
        const int downRight = left + scaled(row.down);
        // The up part is stacked after the down part by scaling the sum, so rounding the parts
        // separately cannot shift the end. With down 300, up 200, largest 1000 and longest 200,
        // the ends lie 60 and 100 pixels from the left.
        const int upRight = left + scaled(row.up + row.down);
        // A side without volume has no bar.
        if (downRight > left) dc.FillRect(Rect{left, std::min(y1, y2), downRight, std::max(y1, y2)}, down);
        if (upRight > downRight) dc.FillRect(Rect{downRight, std::min(y1, y2), upRight, std::max(y1, y2)}, up);
        // The background colour shows in a line only where its pen leaves gaps. It is put back
        // after the line so each row starts with the same surface colour.
        const Color saved = dc.GetBackgroundColor();
        dc.SetBackgroundColor(c.settings.COLOR_CHART_BKG & 0xFFFFFF);
        dc.Line(Point{0, y2}, Point{upRight, y2});
        dc.SetBackgroundColor(saved);
    }

    // legendLine is shared by what writes to the legend; it advances only when a line is written
    // here, so no blank line is left when the text is off.
    if (c.settings.F9_TOGGLE != 0) {
        dc.SelectFont(c.settings.HUD_FONT);
        dc.SetBackgroundMode(BackgroundMode::Transparent);
        dc.SetTextColor(up);
        int height = dc.TextHeight();
        // Without a positive height, all legend lines would fall on the same y.
        if (height <= 0) height = 13;
        dc.TextOut(left + 10 * PrintScale(), GetLegendLineY(legendLine, height), "Volume By Price");
        ++legendLine;
    }
}

// ---- Shared drawing operations --------------------------------------------------------

void ChartDraw::DrawLevelLine(DrawSurface& dc, int left, int right, int y, const std::string& label,
                              const orva::platform::LogPen& pen) {
    // The line is drawn in two pieces so that it does not cross the label near its right end.
    SurfaceStateGuard guard(dc);
    dc.SelectPen(support::PenFromRecord(pen));
    dc.SelectFont(orva::document::COrvaDoc::GetChartFont(orva::settings::setting::FONT_CHTSCROLL));
    dc.SetTextColor(pen.color & 0xFFFFFF);
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    // The leading space is measured with the label and keeps a gap between the line and the first
    // letter.
    const std::string text = " " + label;
    const orva::platform::Size extent = dc.TextExtent(text);
    // With right 800 and a text 60 wide, x0 is 736: the line stops there, the text ends at 796,
    // and a 4 pixel stub closes the line.
    const int x0 = right - extent.cx - 4;
    dc.TextOut(x0, y - extent.cy / 2, text);
    dc.Line(Point{left, y}, Point{x0, y});
    dc.Line(Point{x0 + extent.cx, y}, Point{right, y});
}

// Blends between the colour and white over the whole rectangle; reversed swaps which of the two
// comes first. The mask keeps only the 24 colour bits.
void ChartDraw::FillGradient(DrawSurface& dc, const Rect& rect, Color color, bool reversed) {
    const Color white = MakeColor(255, 255, 255);
    if (reversed) {
        dc.GradientFillVertical(rect, white, color & 0xFFFFFF);
    } else {
        dc.GradientFillVertical(rect, color & 0xFFFFFF, white);
    }
}

void ChartDraw::FillRegionGradient(DrawSurface& dc, const std::vector<Point>& region, Color color) {
    SurfaceStateGuard guard(dc);
    // The gradient spans the whole panel and the polygon only cuts out its part, so equal heights
    // have equal shades in every region. Under the alternate rule, areas a self-crossing outline
    // encloses twice stay unfilled.
    dc.SetClipPolygon(region, orva::platform::FillMode::Alternate);
    dc.GradientFillVertical(panelRect, MakeColor(255, 255, 255), color & 0xFFFFFF);
}

int ChartDraw::GetLegendLineY(int n, int lineHeight) const { return panelRect.top + lineHeight * (n - 1) + 2; }

int ChartDraw::GetPanelPlotHeight() const {
    // Three pixels less than the panel, so a panel under 3 pixels high gives a negative result
    // that callers must expect.
    return static_cast<int>(static_cast<double>(panelRect.Height()) - 3.0);
}

Color ChartDraw::DarkenColor(Color color, int percent) { return orva::platform::DarkenColor(color, percent); }

}  // namespace orva::chartview
