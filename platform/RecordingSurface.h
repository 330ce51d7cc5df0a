#pragma once
// A drawing surface that draws nothing and records every primitive with its
// integer coordinates and the drawing state it was drawn in, for headless
// tests of drawing code. Text is measured with a fixed fake font metric:
// a line is FontPixelHeight() of the selected font high (13 pixels for a
// 10-point font at 96 pixels per inch) and every character is half of that
// wide, rounded up (7 pixels).
#include <memory>
#include <string>
#include <vector>

#include "platform/DrawSurface.h"

namespace orva::platform {

/// One recorded primitive and the state it was drawn in.
struct DrawCall {
    enum class Kind {
        Line,      ///< points: from, to (one per segment of LineTo/DrawSegments)
        Polyline,  ///< points
        Arc,       ///< rect: bounds; points: start, end
        Bezier,    ///< points
        Polygon,   ///< points, fillMode
        Rectangle, ///< rect
        Ellipse,   ///< rect
        FillRect,  ///< rect, color
        Gradient,  ///< rect, color (top), color2 (bottom)
        Image,     ///< rect (destination), imageSize
        Text,      ///< point (top-left), text; rect and format for DrawText
    };
    Kind kind = Kind::Line;
    std::vector<Point> points;
    Rect rect;
    Color color = 0;
    Color color2 = 0;
    FillMode fillMode = FillMode::Alternate;
    Size imageSize;
    std::string text;
    unsigned format = 0;
    bool fromDrawText = false;  ///< a line laid out by DrawText (clipped to rect unless kNoClip)

    // The state at the time of the call.
    Pen pen;
    Brush brush;
    orva::platform::LogFont font;
    Color textColor = 0;
    Color backgroundColor = 0;
    BackgroundMode backgroundMode = BackgroundMode::Opaque;
    std::shared_ptr<const ClipRegion> clip;  ///< null when unclipped
    int saveDepth = 0;
};

const char* DrawCallKindName(DrawCall::Kind kind);

class RecordingSurface : public DrawSurface {
public:
    explicit RecordingSurface(Size pixelsPerInch = Size{96, 96}, bool printing = false);

    // -- Records ----------------------------------------------------------
    const std::vector<DrawCall>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }
    /// The calls of one kind, in drawing order.
    std::vector<const DrawCall*> CallsOf(DrawCall::Kind kind) const;
    int Count(DrawCall::Kind kind) const;
    /// Every visible straight segment (lines, polylines) drawn in a pen of
    /// this colour, in drawing order.
    std::vector<Segment> LinesInColor(Color color) const;
    /// Every visible straight segment, whatever its pen.
    std::vector<Segment> AllLines() const;
    /// Rectangles filled in this colour: solid fills, gradients starting with
    /// it and rectangles with a solid brush of it.
    std::vector<Rect> FilledRects(Color color) const;
    /// The texts drawn, in order.
    std::vector<std::string> Texts() const;
    /// The first text call with exactly this text, null when none.
    const DrawCall* FindText(std::string_view text) const;
    /// One line per call, for failure messages.
    std::string Dump() const;

    // -- DrawSurface --------------------------------------------------------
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
    Size PixelsPerInch() const override { return ppi_; }
    bool IsPrinting() const override { return printing_; }

private:
    void DoDrawSegments(std::span<const Segment> segments) override;
    void DoDrawTextLine(int x, int y, std::string_view utf8, const Rect* clip, const Rect& rect,
                        unsigned format) override;
    DrawCall& Record(DrawCall::Kind kind);

    Size ppi_;
    bool printing_;
    std::vector<DrawCall> calls_;
};

}  // namespace orva::platform
