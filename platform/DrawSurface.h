#pragma once
// The drawing surface: the program's own device context. Chart drawing passes
// and drawing tools draw only through this interface; the window, the printer
// and image export get a wxWidgets implementation (platform/wx/WxSurface.h),
// tests get the RecordingSurface.
//
// Coordinates are integer device pixels, y growing downwards. Rectangles
// exclude their right and bottom edges. The surface keeps a current drawing
// state (pen, brush, font, colours, background mode, clip region, current
// position) that Save() pushes and Restore() pops, nested to any depth.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DrawRecords.h"

namespace orva::platform {

/// A colour with red in the low byte, then green, then blue (0x00BBGGRR).
using Color = std::uint32_t;

constexpr Color MakeColor(int r, int g, int b) {
    return static_cast<Color>(r & 0xFF) | (static_cast<Color>(g & 0xFF) << 8) |
           (static_cast<Color>(b & 0xFF) << 16);
}
constexpr int ColorRed(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int ColorGreen(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int ColorBlue(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

struct Size {
    int cx = 0;
    int cy = 0;
    bool operator==(const Size&) const = default;
};

/// A rectangle from (left, top) up to but excluding (right, bottom).
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    /// The same rectangle with left <= right and top <= bottom.
    Rect Normalized() const;
    /// The common part of two rectangles (empty when they do not meet).
    Rect Intersect(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};

/// One straight line from `from` to `to`.
struct Segment {
    Point from;
    Point to;
    bool operator==(const Segment&) const = default;
};

/// Pen style numbers as stored in pen records.
enum PenStyleNumber : int {
    kPenStyleSolid = 0,
    kPenStyleDash = 1,
    kPenStyleDot = 2,
    kPenStyleDashDot = 3,
    kPenStyleDashDotDot = 4,
    kPenStyleNull = 5,         ///< draws nothing
    kPenStyleInsideFrame = 6,  ///< solid; drawn inside the frame of rectangles and ellipses
};

/// Pen style bits of a combined style word: the style number in the low
/// four bits and the end cap in bits 8 to 11 (0 round, 0x100 square, 0x200 flat).
constexpr std::uint32_t kPenStyleMask = 0xF;
constexpr std::uint32_t kPenEndCapSquare = 0x100;
constexpr std::uint32_t kPenEndCapFlat = 0x200;
constexpr std::uint32_t kPenEndCapMask = 0xF00;

enum class PenCap { Round, Square, Flat };

/// A pen: style number, width in pixels, colour and end cap. Dashes scale
/// with the width (geometric pens); a cosmetic pen is one pixel wide with
/// fixed, longer dashes.
struct Pen {
    int style = kPenStyleSolid;
    int width = 1;  ///< a width below 1 draws one pixel wide
    Color color = 0;
    PenCap cap = PenCap::Round;
    bool cosmetic = false;

    bool Visible() const { return style != kPenStyleNull; }
    bool operator==(const Pen&) const = default;

    static Pen Solid(Color color, int width = 1, PenCap cap = PenCap::Round);
    /// A one-pixel pen of a style number with the fixed dashes of cosmetic pens.
    static Pen Cosmetic(int style, Color color);
    /// A pen from a combined style word (style number and end-cap bits); a
    /// style number outside 0 to 6 counts as solid.
    static Pen FromStyleWord(std::uint32_t styleWord, int width, Color color);
    /// A pen from a stored pen record (its width is the record's width x).
    static Pen FromRecord(const orva::platform::LogPen& record, PenCap cap = PenCap::Round);
};

/// A brush: solid in one colour, or hollow (fills nothing).
struct Brush {
    bool hollow = true;
    Color color = 0;

    static Brush Solid(Color color) { return Brush{false, color}; }
    static Brush Hollow() { return Brush{}; }
    bool operator==(const Brush&) const = default;
};

/// How a polygon or polygon region decides its inside.
enum class FillMode { Alternate = 1, Winding = 2 };

/// Whether text and dashed lines fill their background with the background
/// colour (opaque, the starting mode) or leave it (transparent).
enum class BackgroundMode { Transparent = 1, Opaque = 2 };

/// Format flags of DrawText, with the values of the stored format words.
namespace TextFormat {
constexpr unsigned kLeft = 0x0;
constexpr unsigned kCenter = 0x1;
constexpr unsigned kRight = 0x2;
constexpr unsigned kTop = 0x0;
constexpr unsigned kVCenter = 0x4;     ///< single-line text only
constexpr unsigned kBottom = 0x8;      ///< single-line text only
constexpr unsigned kWordBreak = 0x10;  ///< wraps lines at words to the rectangle's width
constexpr unsigned kSingleLine = 0x20;
constexpr unsigned kNoClip = 0x100;    ///< text is not clipped to the rectangle
constexpr unsigned kCalcRect = 0x400;  ///< measures only: fits the rectangle to the text
}  // namespace TextFormat

/// An image of RGBA pixels, row by row from the top, 4 bytes a pixel.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool IsValid() const {
        return width > 0 && height > 0 && pixels.size() == static_cast<std::size_t>(width) * height * 4;
    }
};

/// A clip region: a rectangle or a polygon with its fill mode.
struct ClipRegion {
    bool isPolygon = false;
    Rect rect;                   ///< the rectangle, or the polygon's bounds
    std::vector<Point> polygon;  ///< the polygon's vertices
    FillMode fillMode = FillMode::Alternate;

    /// Whether the pixel at p lies inside the region.
    bool Contains(Point p) const;
};

/// Pixel height of a font record's height (tenths of a point) at `ppiY`
/// pixels per inch, rounded; a height of 0 counts as 10 points.
int FontPixelHeight(const orva::platform::LogFont& font, int ppiY);

/// The colour a text of colour `text` is drawn in on `ground`: the colour
/// itself when its brightness stands far enough from the ground's, else the
/// colour mixed toward black on a light ground (toward white on a dark one)
/// in tenths until it does. White on white paper becomes a mid grey, yellow
/// an olive, and so on; a colour that already reads keeps its hue exactly.
Color ReadableTextColor(Color text, Color ground);

/// The drawing surface. The state handling is shared; implementations draw.
class DrawSurface {
public:
    DrawSurface();
    virtual ~DrawSurface();
    DrawSurface(const DrawSurface&) = delete;
    DrawSurface& operator=(const DrawSurface&) = delete;

    // -- State ------------------------------------------------------------
    /// Saves the whole drawing state; returns the new save depth (1 for the first save).
    int Save();
    /// Restores the state of the matching Save(); false (and nothing changes)
    /// when nothing is saved.
    bool Restore();
    int SaveDepth() const { return static_cast<int>(saved_.size()); }

    void SelectPen(const Pen& pen) { state_.pen = pen; }
    void SelectBrush(const Brush& brush) { state_.brush = brush; }
    /// Selects a font record as a point font (height in tenths of a point),
    /// sized for this surface's pixels per inch.
    void SelectFont(const orva::platform::LogFont& font) { state_.font = font; }
    void SelectFont(const orva::platform::StoredFont& font);
    void SetTextColor(Color color) { state_.textColor = color; }
    void SetBackgroundColor(Color color) { state_.backgroundColor = color; }
    void SetBackgroundMode(BackgroundMode mode) { state_.backgroundMode = mode; }
    /// The colour texts are drawn on from now on (part of the saved state):
    /// each text is drawn in a colour readable on it (ReadableTextColor);
    /// none (the start) draws every text in its own colour.
    void SetTextGround(std::optional<Color> ground) { state_.textGround = ground; }

    const Pen& GetPen() const { return state_.pen; }
    const Brush& GetBrush() const { return state_.brush; }
    const orva::platform::LogFont& GetFont() const { return state_.font; }
    Color GetTextColor() const { return state_.textColor; }
    /// The colour texts are drawn in now: the text colour, made readable on the text ground when one is set.
    Color ShownTextColor() const;
    Color GetBackgroundColor() const { return state_.backgroundColor; }
    BackgroundMode GetBackgroundMode() const { return state_.backgroundMode; }
    Point GetCurrentPosition() const { return state_.position; }

    /// Replaces the clip region with a rectangle.
    void SetClipRect(const Rect& rect);
    /// Replaces the clip region with a polygon region; fewer than 3 points clip everything away.
    void SetClipPolygon(std::span<const Point> points, FillMode mode);
    /// Removes the clip region: everything on the surface can be drawn.
    void ResetClip();
    /// The current clip region, null when there is none.
    const std::shared_ptr<const ClipRegion>& GetClip() const { return state_.clip; }

    // -- Lines (current pen) ---------------------------------------------
    void MoveTo(Point p) { state_.position = p; }
    void MoveTo(int x, int y) { MoveTo(Point{x, y}); }
    /// A line from the current position to p, which becomes the current position.
    void LineTo(Point p);
    void LineTo(int x, int y) { LineTo(Point{x, y}); }
    /// One line from a to b; the current position becomes b.
    void Line(Point a, Point b);
    /// Many separate lines in one call (drawn as one batch where the
    /// implementation can); the current position becomes the last end.
    void DrawSegments(std::span<const Segment> segments);
    /// Connected lines through the points; the current position is unchanged.
    virtual void Polyline(std::span<const Point> points) = 0;
    /// A counter-clockwise elliptic arc of the ellipse inscribed in `bounds`,
    /// from the ray towards `start` to the ray towards `end`.
    virtual void Arc(const Rect& bounds, Point start, Point end) = 0;
    /// Cubic Bezier curves: a start point, then three points per curve.
    virtual void PolyBezier(std::span<const Point> points) = 0;

    // -- Shapes (outlined with the pen, filled with the brush) -------------
    virtual void Polygon(std::span<const Point> points, FillMode mode = FillMode::Alternate) = 0;
    virtual void Rectangle(const Rect& rect) = 0;
    virtual void Ellipse(const Rect& bounds) = 0;

    // -- Fills (no pen) ------------------------------------------------------
    virtual void FillRect(const Rect& rect, Color color) = 0;
    /// A vertical gradient: `top` at the top edge, `bottom` at the bottom edge.
    virtual void GradientFillVertical(const Rect& rect, Color top, Color bottom) = 0;
    /// The image stretched to fill `dest`.
    virtual void StretchImage(const RgbaImage& image, const Rect& dest) = 0;

    // -- Text (current font, text colour, background mode and colour) ----------
    /// Text with its top-left corner at (x, y).
    virtual void TextOut(int x, int y, std::string_view utf8) = 0;
    /// Width and height of a text in the current font.
    virtual Size TextExtent(std::string_view utf8) const = 0;
    /// Height of a line of the current font (ascent plus descent).
    virtual int TextHeight() const = 0;
    /// Text laid out in a rectangle by TextFormat flags. With kCalcRect
    /// nothing is drawn and `rect` is fitted to the text from its left and
    /// top. Returns the height of the laid-out text; drawn clipped, the
    /// lines below the rectangle are not laid out (nor counted).
    int DrawText(Rect& rect, std::string_view utf8, unsigned format);

    // -- Device ---------------------------------------------------------------
    /// Pixels per inch across (cx) and down (cy).
    virtual Size PixelsPerInch() const = 0;
    virtual bool IsPrinting() const = 0;

protected:
    struct State {
        Pen pen;
        Brush brush = Brush::Solid(0xFFFFFF);
        orva::platform::LogFont font;
        Color textColor = 0;
        std::optional<Color> textGround;
        Color backgroundColor = 0xFFFFFF;
        BackgroundMode backgroundMode = BackgroundMode::Opaque;
        std::shared_ptr<const ClipRegion> clip;
        Point position;
    };
    const State& CurrentState() const { return state_; }

    /// Separate lines in the current pen.
    virtual void DoDrawSegments(std::span<const Segment> segments) = 0;
    /// A line of text already laid out by DrawText, clipped to `clip` unless
    /// it is null; `rect` and `format` are the call's.
    virtual void DoDrawTextLine(int x, int y, std::string_view utf8, const Rect* clip,
                                const Rect& rect, unsigned format) = 0;
    /// Called whenever the clip region changed (set, reset or restored).
    virtual void ClipChanged() {}

private:
    State state_;
    std::vector<State> saved_;
};

/// Saves the surface's state for its lifetime.
class SurfaceStateGuard {
public:
    explicit SurfaceStateGuard(DrawSurface& surface) : surface_(surface) { surface_.Save(); }
    ~SurfaceStateGuard() { surface_.Restore(); }
    SurfaceStateGuard(const SurfaceStateGuard&) = delete;
    SurfaceStateGuard& operator=(const SurfaceStateGuard&) = delete;

private:
    DrawSurface& surface_;
};

}  // namespace orva::platform
