#pragma once
// The drawing surface on a wxWidgets device context, for the window (paint
// and memory DCs), printing (the printer DC) and image export (a memory DC on
// a bitmap). Drawing goes through the DC's graphics context (cairo on GTK).
//
// Crispness: lines of odd widths are placed on pixel centres, so a 1-pixel
// horizontal or vertical line covers exactly one row or column of pixels, and
// filled rectangles lie on whole pixels; only slanted edges are anti-aliased.
//
// Speed: separate lines drawn one after the other in the same pen (LineTo,
// Line, DrawSegments) are collected into one path and stroked at once, when
// the pen or the clip changes, before any other primitive, at Flush() and at
// the end. Callers that alternate pens batch their lines per pen with
// DrawSegments.
#include <memory>

#include "platform/DrawSurface.h"

class wxDC;
class wxFont;
class wxGraphicsContext;

namespace orva::platform {

class WxSurface : public DrawSurface {
public:
    struct Options {
        bool printing = false;
        /// Pixels per inch the surface reports; {0, 0} takes 96 on screen and
        /// the DC's own resolution when printing.
        Size pixelsPerInch{0, 0};
        /// Anti-aliasing of slanted lines and curves. Off by default: the
        /// chart's one-pixel lines stay crisp in their exact pen colours, and
        /// a full chart window with its overlays and panels paints in about
        /// two thirds of the time.
        bool antialias = false;
    };

    explicit WxSurface(wxDC& dc);
    WxSurface(wxDC& dc, const Options& options);
    /// Draws straight on a graphics context, for example one made on a
    /// wxImage for image export (drawn in this process, without a display
    /// server round trip).
    WxSurface(wxGraphicsContext& gc, const Options& options);
    /// Strokes what is still collected and hands the DC back as it was.
    ~WxSurface() override;

    /// Strokes the lines collected so far.
    void Flush();

    void Polyline(std::span<const Point> points) override;
    void Arc(const Rect& bounds, Point start, Point end) override;
    void PolyBezier(std::span<const Point> points) override;
    void Polygon(std::span<const Point> points, FillMode mode = FillMode::Alternate) override;
    void Rectangle(const Rect& rect) override;
    void Ellipse(const Rect& bounds) override;
    void FillRect(const Rect& rect, Color color) override;
    void GradientFillVertical(const Rect& rect, Color top, Color bottom) override;
    void StretchImage(const RgbaImage& image, const Rect& dest) override;
    void TextOut(int x, int y, std::string_view utf8) override;
    Size TextExtent(std::string_view utf8) const override;
    int TextHeight() const override;
    Size PixelsPerInch() const override;
    bool IsPrinting() const override;

private:
    /// Fills (unless the brush is hollow) and outlines a rectangle or an ellipse.
    void FillAndOutline(const Rect& bounds, bool ellipse);
    void DoDrawSegments(std::span<const Segment> segments) override;
    void DoDrawTextLine(int x, int y, std::string_view utf8, const Rect* clip, const Rect& rect,
                        unsigned format) override;
    void ClipChanged() override;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// The wx font of a stored font record on a screen or printer of `ppiY` dots per inch.
wxFont WxFontOf(const LogFont& record, int ppiY);

}  // namespace orva::platform
