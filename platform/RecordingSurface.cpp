/*
 * Records drawing calls as a list of DrawCall entries instead of painting them, and answers
 * questions about that list. The drawing methods go through Record, which appends an entry to
 * calls_ with a copy of the current drawing state; the method then fills in its own geometry,
 * colours or text. The queries and Dump only read calls_ and keep the order of drawing. Text is
 * measured by a fixed rule from the font's pixel height, so layout code gets sizes without real
 * glyphs.
 */
#include "platform/RecordingSurface.h"

#include <algorithm>
#include <sstream>

namespace orva::platform {

const char* DrawCallKindName(DrawCall::Kind kind) {
    switch (kind) {
        case DrawCall::Kind::Line: return "Line";
        case DrawCall::Kind::Polyline: return "Polyline";
        case DrawCall::Kind::Arc: return "Arc";
        case DrawCall::Kind::Bezier: return "Bezier";
        case DrawCall::Kind::Polygon: return "Polygon";
        case DrawCall::Kind::Rectangle: return "Rectangle";
        case DrawCall::Kind::Ellipse: return "Ellipse";
        case DrawCall::Kind::FillRect: return "FillRect";
        case DrawCall::Kind::Gradient: return "Gradient";
        case DrawCall::Kind::Image: return "Image";
        case DrawCall::Kind::Text: return "Text";
    }
    // The switch has no default, so a value outside the enumerators ends up here.
    return "?";
}

// Each axis is raised to at least 1 on its own, so {0, 300} becomes {1, 300} and the resolution is
// never zero or negative.
RecordingSurface::RecordingSurface(Size pixelsPerInch, bool printing)
    : ppi_{std::max(pixelsPerInch.cx, 1), std::max(pixelsPerInch.cy, 1)}, printing_(printing) {}

// The state is copied at the time of the call, so a pen or clip changed later does not alter
// earlier entries. The caller gets a reference to the new entry and sets the fields that belong to
// its kind.
DrawCall& RecordingSurface::Record(DrawCall::Kind kind) {
    const State& state = CurrentState();
    DrawCall& call = calls_.emplace_back();
    call.kind = kind;
    call.pen = state.pen;
    call.brush = state.brush;
    call.font = state.font;
    call.textColor = ShownTextColor();
    call.backgroundColor = state.backgroundColor;
    call.backgroundMode = state.backgroundMode;
    call.clip = state.clip;
    call.saveDepth = SaveDepth();
    return call;
}

// Each segment becomes a Line entry of its own with two points, so three segments raise
// Count(Line) by three.
void RecordingSurface::DoDrawSegments(std::span<const Segment> segments) {
    for (const Segment& segment : segments) {
        Record(DrawCall::Kind::Line).points = {segment.from, segment.to};
    }
}

void RecordingSurface::Polyline(std::span<const Point> points) {
    // Fewer than two points make no line, so nothing is recorded and the counts stay as they were.
    if (points.size() < 2) return;
    Record(DrawCall::Kind::Polyline).points.assign(points.begin(), points.end());
}

void RecordingSurface::Arc(const Rect& bounds, Point start, Point end) {
    DrawCall& call = Record(DrawCall::Kind::Arc);
    call.rect = bounds;
    // The two points are kept as given and no curve is worked out. AppendSegments passes over
    // arcs, so they do not turn up as lines.
    call.points = {start, end};
}

void RecordingSurface::PolyBezier(std::span<const Point> points) {
    // One curve needs a start, two control points and an end. Longer lists are recorded whole,
    // without a check that they make up complete curves.
    if (points.size() < 4) return;
    Record(DrawCall::Kind::Bezier).points.assign(points.begin(), points.end());
}

void RecordingSurface::Polygon(std::span<const Point> points, FillMode mode) {
    if (points.size() < 2) return;
    DrawCall& call = Record(DrawCall::Kind::Polygon);
    call.points.assign(points.begin(), points.end());
    call.fillMode = mode;
}

void RecordingSurface::Rectangle(const Rect& rect) { Record(DrawCall::Kind::Rectangle).rect = rect; }

void RecordingSurface::Ellipse(const Rect& bounds) { Record(DrawCall::Kind::Ellipse).rect = bounds; }

void RecordingSurface::FillRect(const Rect& rect, Color color) {
    DrawCall& call = Record(DrawCall::Kind::FillRect);
    call.rect = rect;
    // Only the low 24 bits are kept, so 0xFF112233 is stored as 0x112233. FilledRects masks its
    // argument in the same way, which is what lets the two match.
    call.color = color & 0xFFFFFF;
}

void RecordingSurface::GradientFillVertical(const Rect& rect, Color top, Color bottom) {
    DrawCall& call = Record(DrawCall::Kind::Gradient);
    call.rect = rect;
    call.color = top & 0xFFFFFF;
    call.color2 = bottom & 0xFFFFFF;
}

void RecordingSurface::StretchImage(const RgbaImage& image, const Rect& dest) {
    DrawCall& call = Record(DrawCall::Kind::Image);
    call.rect = dest;
    // Only the size of the image is kept; its pixels are not copied.
    call.imageSize = Size{image.width, image.height};
}

void RecordingSurface::TextOut(int x, int y, std::string_view utf8) {
    DrawCall& call = Record(DrawCall::Kind::Text);
    call.points = {Point{x, y}};
    call.text = std::string(utf8);
}

// The clip argument is not recorded; the entry's clip comes from the current state, as for other
// calls. This method also sets rect, format and fromDrawText, which TextOut leaves alone, so the
// two sources of Text entries can be told apart.
void RecordingSurface::DoDrawTextLine(int x, int y, std::string_view utf8, const Rect* /*clip*/,
                                      const Rect& rect, unsigned format) {
    DrawCall& call = Record(DrawCall::Kind::Text);
    call.points = {Point{x, y}};
    call.text = std::string(utf8);
    call.rect = rect;
    call.format = format;
    call.fromDrawText = true;
}

int RecordingSurface::TextHeight() const { return FontPixelHeight(CurrentState().font, ppi_.cy); }

Size RecordingSurface::TextExtent(std::string_view utf8) const {
    const int height = TextHeight();
    // Each character is half the height wide, rounded up: a height of 13 gives 7, so "né", three
    // bytes but two characters, measures 14 by 13.
    const int charWidth = (height + 1) / 2;
    // Characters, not bytes: continuation bytes of UTF-8 are not counted.
    const auto chars = std::count_if(utf8.begin(), utf8.end(),
                                     [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    return Size{static_cast<int>(chars) * charWidth, height};
}

// The pointers lead into calls_ and are not copies, so collect them once the drawing is done and
// do not delete them.
std::vector<const DrawCall*> RecordingSurface::CallsOf(DrawCall::Kind kind) const {
    std::vector<const DrawCall*> result;
    for (const DrawCall& call : calls_) {
        if (call.kind == kind) result.push_back(&call);
    }
    return result;
}

int RecordingSurface::Count(DrawCall::Kind kind) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [kind](const DrawCall& c) { return c.kind == kind; }));
}

namespace {

// Joins neighbouring points, so a polyline of four points gives three segments. Calls with an
// invisible pen add nothing, and polygon or rectangle outlines are not counted as lines.
void AppendSegments(const DrawCall& call, std::vector<Segment>& out) {
    if (!call.pen.Visible()) return;
    if (call.kind == DrawCall::Kind::Line || call.kind == DrawCall::Kind::Polyline) {
        for (std::size_t i = 1; i < call.points.size(); ++i) out.push_back(Segment{call.points[i - 1], call.points[i]});
    }
}

}  // namespace

std::vector<Segment> RecordingSurface::LinesInColor(Color color) const {
    std::vector<Segment> result;
    for (const DrawCall& call : calls_) {
        // Only the colour asked for is masked; the pen's colour is compared as it was recorded.
        if (call.pen.color == (color & 0xFFFFFF)) AppendSegments(call, result);
    }
    return result;
}

std::vector<Segment> RecordingSurface::AllLines() const {
    std::vector<Segment> result;
    for (const DrawCall& call : calls_) AppendSegments(call, result);
    return result;
}

// A gradient counts by its top colour alone. A rectangle counts by its brush, and only if that is
// not hollow; its pen plays no part.
std::vector<Rect> RecordingSurface::FilledRects(Color color) const {
    color &= 0xFFFFFF;
    std::vector<Rect> result;
    for (const DrawCall& call : calls_) {
        const bool filled =
            ((call.kind == DrawCall::Kind::FillRect || call.kind == DrawCall::Kind::Gradient) && call.color == color) ||
            (call.kind == DrawCall::Kind::Rectangle && !call.brush.hollow && call.brush.color == color);
        if (filled) result.push_back(call.rect);
    }
    return result;
}

std::vector<std::string> RecordingSurface::Texts() const {
    std::vector<std::string> result;
    for (const DrawCall& call : calls_) {
        if (call.kind == DrawCall::Kind::Text) result.push_back(call.text);
    }
    return result;
}

// The whole text must match, not a part of it. The first match in drawing order wins, and nullptr
// means that none was found.
const DrawCall* RecordingSurface::FindText(std::string_view text) const {
    for (const DrawCall& call : calls_) {
        if (call.kind == DrawCall::Kind::Text && call.text == text) return &call;
    }
    return nullptr;
}

std::string RecordingSurface::Dump() const {
    std::ostringstream out;
    for (const DrawCall& call : calls_) {
        out << DrawCallKindName(call.kind);
        for (const Point& p : call.points) out << " (" << p.x << "," << p.y << ")";
        // The kinds excluded here are described fully by their points; the others print their
        // rectangle as well.
        if (call.kind != DrawCall::Kind::Line && call.kind != DrawCall::Kind::Polyline &&
            call.kind != DrawCall::Kind::Polygon && call.kind != DrawCall::Kind::Bezier) {
            out << " [" << call.rect.left << "," << call.rect.top << "," << call.rect.right << ","
                << call.rect.bottom << "]";
        }
        if (!call.text.empty()) out << " \"" << call.text << "\"";
        // std::hex stays set on the stream, so std::dec has to follow each colour; without it a
        // later coordinate of 255 would print as ff.
        out << " pen " << call.pen.style << "/" << call.pen.width << "/" << std::hex << call.pen.color << std::dec;
        if (call.kind == DrawCall::Kind::FillRect || call.kind == DrawCall::Kind::Gradient) {
            out << " color " << std::hex << call.color << std::dec;
        }
        out << " depth " << call.saveDepth << "\n";
    }
    return out.str();
}

}  // namespace orva::platform
