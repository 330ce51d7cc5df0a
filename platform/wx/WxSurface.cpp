#include "platform/wx/WxSurface.h"
#include "platform/wx/WxPicture.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/region.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>


namespace orva::platform {

namespace {

wxColour ToWx(Color c) {
    return wxColour(static_cast<unsigned char>(ColorRed(c)), static_cast<unsigned char>(ColorGreen(c)),
                    static_cast<unsigned char>(ColorBlue(c)));
}

wxString ToWx(std::string_view utf8) { return wxString::FromUTF8(utf8.data(), utf8.size()); }

int StrokeWidth(const Pen& pen) { return pen.cosmetic ? 1 : std::max(pen.width, 1); }

// Half a pixel for odd widths puts a line on pixel centres.
double HalfOffset(const Pen& pen) { return (StrokeWidth(pen) % 2) == 1 ? 0.5 : 0.0; }

// Dash patterns in units of the pen width, as geometric pens have them:
// dash, dot, dash-dot, dash-dot-dot; cosmetic pens use longer ones.
const wxDash kDash[] = {3, 1};
const wxDash kDot[] = {1, 1};
const wxDash kDashDot[] = {3, 1, 1, 1};
const wxDash kDashDotDot[] = {3, 1, 1, 1, 1, 1};
const wxDash kCosmeticDash[] = {18, 6};
const wxDash kCosmeticDot[] = {3, 3};
const wxDash kCosmeticDashDot[] = {9, 6, 3, 6};
const wxDash kCosmeticDashDotDot[] = {9, 3, 3, 3, 3, 3};

// The dash pattern of a pen (empty for solid lines).
std::span<const wxDash> DashPattern(const Pen& pen) {
    switch (pen.style) {
        case kPenStyleDash: return pen.cosmetic ? std::span<const wxDash>(kCosmeticDash) : kDash;
        case kPenStyleDot: return pen.cosmetic ? std::span<const wxDash>(kCosmeticDot) : kDot;
        case kPenStyleDashDot: return pen.cosmetic ? std::span<const wxDash>(kCosmeticDashDot) : kDashDot;
        case kPenStyleDashDotDot: return pen.cosmetic ? std::span<const wxDash>(kCosmeticDashDotDot) : kDashDotDot;
        default: return {};
    }
}

// The pixels a closed polygon may touch, filled and outlined in a pen of
// `penWidth` (0: not outlined): its corners, and around them as far as its
// outline reaches, half the pen width or the longer reach of a mitred corner
// (a corner sharper than cairo's mitre limit of 10 is bevelled), with a pixel
// to spare for the half-pixel shift of odd widths and for rounding.
Rect PolygonReach(std::span<const Point> points, int penWidth) {
    Rect r{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
    double mitre = 1.0;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point p = points[i];
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x + 1);
        r.bottom = std::max(r.bottom, p.y + 1);
        const Point a = points[(i + n - 1) % n];
        const Point b = points[(i + 1) % n];
        const double ux = a.x - p.x, uy = a.y - p.y, vx = b.x - p.x, vy = b.y - p.y;
        const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
        if (lu == 0.0 || lv == 0.0) continue;
        // 1 / sin(half the corner's angle), the mitre's length in half pen widths.
        const double halfSine = std::sqrt(std::max(0.0, (1.0 - (ux * vx + uy * vy) / (lu * lv)) / 2.0));
        if (halfSine > 0.1) mitre = std::max(mitre, 1.0 / halfSine);
    }
    const int margin = penWidth > 0 ? static_cast<int>(std::ceil(mitre * penWidth / 2.0)) + 2 : 1;
    return Rect{r.left - margin, r.top - margin, r.right + margin, r.bottom + margin};
}

}  // namespace

namespace {

/// The wx font of a font record at a resolution, made once for the process
/// (making one asks the system's font matching, the slowest step of a text
/// drawn in a font met for the first time); the last few records are kept.
wxFont KeptFont(const orva::platform::LogFont& record, int ppiY) {
    struct Kept {
        orva::platform::LogFont key;
        int ppi;
        wxFont font;
    };
    static std::vector<Kept> kept;
    static std::size_t next = 0;
    constexpr std::size_t kMost = 32;
    for (const Kept& k : kept)
        if (k.ppi == ppiY && k.key == record) return k.font;
    Kept made{record, ppiY, WxFontOf(record, ppiY)};
    if (kept.size() < kMost) return kept.emplace_back(std::move(made)).font;
    Kept& slot = kept[next];
    next = (next + 1) % kMost;
    slot = std::move(made);
    return slot.font;
}

/// The linear gradient brush of a vertical gradient over a rectangle: the
/// colours sit on the centres of its first and its last row.
wxGraphicsBrush VerticalGradientBrush(wxGraphicsContext& gc, const orva::platform::Rect& r, Color top,
                                      Color bottom) {
    return gc.CreateLinearGradientBrush(r.left, r.top + 0.5, r.left, r.bottom - 0.5, ToWx(top), ToWx(bottom));
}

/// Vertical gradients drawn once into a picture of their size and kept for
/// the process. A vertical gradient is the same wherever its rectangle lies,
/// so a rectangle of a kept size and colours is its picture copied there,
/// pixel for pixel what the gradient brush draws; a copy costs a fraction of
/// drawing the gradient afresh, and a chart's histogram bars repeat their
/// sizes from bar to bar and from paint to paint. (The picture is copied at
/// its own size: a stretched copy blends its edges.) Up to a few megabytes
/// are kept; when full the pictures are dropped and made again as they are
/// met.
class KeptGradients {
public:
    /// Draws the gradient over `r` (not empty, at most kLargest pixels) with
    /// its kept picture; false when the context cannot draw it that way.
    bool Draw(wxGraphicsContext& gc, const orva::platform::Rect& r, Color top, Color bottom) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const Key key{gc.GetRenderer(), r.Width(), r.Height(), top, bottom};
        auto it = pictures_.find(key);
        if (it == pictures_.end()) {
            wxImage image(r.Width(), r.Height(), false);
            {
                const std::unique_ptr<wxGraphicsContext> picture(key.renderer->CreateContextFromImage(image));
                if (!picture) return false;
                picture->SetAntialiasMode(wxANTIALIAS_NONE);
                picture->SetPen(wxNullGraphicsPen);
                picture->SetBrush(VerticalGradientBrush(*picture, Rect{0, 0, r.Width(), r.Height()}, top, bottom));
                picture->DrawRectangle(0, 0, r.Width(), r.Height());
            }
            const long size = static_cast<long>(r.Width()) * r.Height();
            if (pixels_ + size > kMostPixels) {
                pictures_.clear();
                pixels_ = 0;
            }
            it = pictures_.emplace(key, gc.CreateBitmapFromImage(image)).first;
            pixels_ += size;
        }
        gc.DrawBitmap(it->second, r.left, r.top, r.Width(), r.Height());
        return true;
    }

    static constexpr long kLargest = 64 * 1024;

private:
    struct Key {
        wxGraphicsRenderer* renderer;
        int width, height;
        Color top, bottom;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            const std::uint64_t colours = (std::uint64_t{k.top} << 32) ^ k.bottom;
            const std::uint64_t size = (static_cast<std::uint64_t>(k.width) << 32) ^ static_cast<std::uint32_t>(k.height);
            return std::hash<std::uint64_t>()(colours * 31 + size) ^ std::hash<const void*>()(k.renderer);
        }
    };
    static constexpr long kMostPixels = 1L << 20;  ///< 4 MB of kept pictures

    std::mutex mutex_;  // image export may paint on another thread than the window's
    std::unordered_map<Key, wxGraphicsBitmap, KeyHash> pictures_;
    long pixels_ = 0;
};

KeptGradients& TheKeptGradients() {
    static KeptGradients kept;
    return kept;
}

}  // namespace

struct WxSurface::Impl {
    wxDC* dc = nullptr;  ///< null when drawing straight on a graphics context
    Options options;
    wxGraphicsContext* gc = nullptr;
    std::unique_ptr<wxGraphicsContext> ownedGc;
    bool previousOffset = false;
    wxAntialiasMode previousAntialias = wxANTIALIAS_DEFAULT;

    // Lines collected in one pen: solid horizontal and vertical lines as
    // pixel-aligned rectangles to fill (exact whatever the anti-aliasing),
    // the rest as a path to stroke.
    wxGraphicsPath pending;
    wxGraphicsPath pendingBoxes;
    bool hasPending = false;
    bool hasBoxes = false;
    Pen pendingPen;
    bool pendingAllAxis = true;  ///< every collected stroke is horizontal or vertical
    bool pendingOpaque = false;  ///< dash gaps filled with pendingBackground
    Color pendingBackground = 0;

    // Polygons collected in one pen and fill rule whose areas and outlines
    // keep apart from one another: their areas filled as one path for each
    // brush colour, then their outlines stroked as one, which draws what
    // filling and outlining each in turn draws (none covers a pixel of
    // another). A chart draws its signal markers so, hundreds a paint in a
    // dozen colours.
    struct PolygonBatch {
        struct Areas {
            Color color;
            wxGraphicsPath path;
        };
        std::vector<Areas> areas;
        wxGraphicsPath outlines;
        bool outline = false;
        Pen pen;
        wxPolygonFillMode mode = wxODDEVEN_RULE;
        bool opaque = false;
        Color background = 0;
        std::vector<Rect> reaches;  ///< the pixels each polygon may touch, its outline included
    };
    /// The pixels the context lets through (its clip box, on whole pixels):
    /// only polygons wholly inside are collected, since cairo cuts a path
    /// that reaches beyond them to what it lets through, which moves where a
    /// mitred corner ends, so a path of several polygons, one of them outside,
    /// could outline a polygon inside by a pixel otherwise.
    Rect clipBox;
    PolygonBatch polygons;
    static constexpr std::size_t kMostPolygons = 256;

    // The font record (and colour) the context was last given: giving it the
    // same again makes a new font of the text engine's at every call, which
    // a chart's labels pay for hundreds of times a paint.
    bool gcHasFont = false;
    orva::platform::LogFont gcFontKey;
    int gcFontPpi = 0;
    bool gcFontColoured = false;  ///< given with gcFontColour (else for measuring only)
    Color gcFontColour = 0;

    // Each font this surface met: its wx font, made once (a chart's texts
    // go from one font to another and back many times a paint), its text
    // height and the extents of its texts (the context and its fonts stay the
    // same for the surface's life, so the same text measures the same).
    struct Measured {
        orva::platform::LogFont key;
        int ppi = 0;
        wxFont font;      ///< not IsOk() until first asked for
        int height = -1;  ///< -1: not measured yet
        std::unordered_map<std::string, Size> extents;
    };
    std::vector<Measured> measured;

    Impl(wxDC* d, const Options& o) : dc(d), options(o) {}

    void Begin() {
        if (!gc) return;
        previousOffset = gc->OffsetEnabled();
        previousAntialias = gc->GetAntialiasMode();
        // Outer level: what the context had. Inner level: our clip region.
        gc->PushState();
        gc->DisableOffset();
        gc->SetAntialiasMode(options.antialias ? wxANTIALIAS_DEFAULT : wxANTIALIAS_NONE);
        gc->PushState();
        pending = gc->CreatePath();
        pendingBoxes = gc->CreatePath();
        polygons.outlines = gc->CreatePath();
        ReadClipBox();
    }

    void ReadClipBox() {
        wxDouble x = 0, y = 0, w = 0, h = 0;
        gc->GetClipBox(&x, &y, &w, &h);
        clipBox = Rect{static_cast<int>(std::ceil(x)), static_cast<int>(std::ceil(y)),
                       static_cast<int>(std::floor(x + w)), static_cast<int>(std::floor(y + h))};
    }

    // Collects a shape filled (unless `fill` is false) in the brush and
    // outlined (unless the pen is null) in the pen of `state`, touching at
    // most `reach`: `area` adds its area to a path, `border` its outline,
    // `flush` draws what was collected before when the shape cannot join it.
    template <typename AreaFn, typename BorderFn, typename FlushFn>
    void Collect(const DrawSurface::State& state, bool fill, wxPolygonFillMode rule, const Rect& reach,
                 AreaFn area, BorderFn border, FlushFn flush) {
        const bool outline = state.pen.Visible();
        const bool opaque = state.backgroundMode == BackgroundMode::Opaque;
        PolygonBatch& batch = polygons;
        bool joins = !batch.reaches.empty() && batch.reaches.size() < kMostPolygons && batch.outline == outline &&
                     batch.mode == rule &&
                     (!outline || (batch.pen == state.pen && batch.opaque == opaque &&
                                   (!opaque || batch.background == state.backgroundColor)));
        for (std::size_t i = 0; joins && i < batch.reaches.size(); ++i)
            joins = batch.reaches[i].Intersect(reach).IsEmpty();
        if (!joins) flush();
        batch.outline = outline;
        batch.pen = state.pen;
        batch.mode = rule;
        batch.opaque = opaque;
        batch.background = state.backgroundColor;
        batch.reaches.push_back(reach);
        if (fill) area(PolygonAreas(state.brush.color));
        if (outline) border(batch.outlines);
        if (reach.Intersect(clipBox) != reach) FlushPolygons();
    }

    // The path to add the area of a polygon of a brush colour to.
    wxGraphicsPath& PolygonAreas(Color color) {
        for (PolygonBatch::Areas& a : polygons.areas)
            if (a.color == color) return a.path;
        polygons.areas.push_back(PolygonBatch::Areas{color, gc->CreatePath()});
        return polygons.areas.back().path;
    }

    // Fills and outlines the polygons collected so far.
    void FlushPolygons() {
        if (polygons.reaches.empty()) return;
        for (const PolygonBatch::Areas& a : polygons.areas) {
            gc->SetBrush(SolidBrush(a.color));
            gc->FillPath(a.path, polygons.mode);
        }
        if (polygons.outline)
            Stroke(polygons.outlines, polygons.pen, false, true, polygons.opaque, polygons.background);
        polygons.areas.clear();
        polygons.outlines = gc->CreatePath();
        polygons.reaches.clear();
    }

    // Adds a solid horizontal or vertical line from a to b (along the axis)
    // at `across` as a rectangle.
    void AddAxisLine(const Pen& pen, bool horizontal, int a, int b, int across) {
        const int width = StrokeWidth(pen);
        const int near = across - (width - (width % 2)) / 2;  // edge of the covered band
        const int lo = std::min(a, b);
        const int len = std::abs(b - a);
        if (horizontal) {
            pendingBoxes.AddRectangle(lo, near, len, width);
        } else {
            pendingBoxes.AddRectangle(near, lo, width, len);
        }
        hasBoxes = true;
    }

    // The solid brushes and the pens of the last few colours and pens asked
    // for: a chart fills and strokes hundreds of shapes a paint in a handful
    // of them, and each made afresh is a new pattern of the context's.
    static constexpr std::size_t kKept = 8;
    struct KeptBrush {
        Color color;
        wxGraphicsBrush brush;
    };
    std::vector<KeptBrush> brushes;
    struct KeptPen {
        Pen pen;
        bool crispEnds;
        bool shape;
        wxGraphicsPen made;
    };
    std::vector<KeptPen> pens;
    std::size_t nextBrush = 0, nextPen = 0;  ///< the slot to reuse once all are taken

    const wxGraphicsBrush& SolidBrush(Color color) {
        for (const KeptBrush& b : brushes)
            if (b.color == color) return b.brush;
        KeptBrush* slot = nullptr;
        if (brushes.size() < kKept) {
            slot = &brushes.emplace_back();
        } else {
            slot = &brushes[nextBrush];
            nextBrush = (nextBrush + 1) % kKept;
        }
        slot->color = color;
        slot->brush = gc->CreateBrush(wxBrush(ToWx(color)));
        return slot->brush;
    }

    const wxGraphicsPen& PenFor(const Pen& pen, bool crispEnds, bool shape) {
        for (const KeptPen& p : pens)
            if (p.crispEnds == crispEnds && p.shape == shape && p.pen == pen) return p.made;
        KeptPen* slot = nullptr;
        if (pens.size() < kKept) {
            slot = &pens.emplace_back();
        } else {
            slot = &pens[nextPen];
            nextPen = (nextPen + 1) % kKept;
        }
        *slot = {pen, crispEnds, shape, MakePen(pen, crispEnds, shape)};
        return slot->made;
    }

    // crispEnds: a 1-pixel line ends on the pixel edge even with round caps.
    // Joins are round only for wide round-capped pens of open lines; outlines
    // of shapes keep square corners.
    wxGraphicsPen MakePen(const Pen& pen, bool crispEnds, bool shape = false) const {
        const int width = StrokeWidth(pen);
        wxGraphicsPenInfo info(ToWx(pen.color), width, wxPENSTYLE_SOLID);
        switch (pen.cap) {
            case PenCap::Round: info.Cap(crispEnds && width <= 1 ? wxCAP_BUTT : wxCAP_ROUND); break;
            case PenCap::Square: info.Cap(wxCAP_PROJECTING); break;
            case PenCap::Flat: info.Cap(wxCAP_BUTT); break;
        }
        info.Join(!shape && pen.cap == PenCap::Round && width > 1 ? wxJOIN_ROUND : wxJOIN_MITER);
        const std::span<const wxDash> pattern = DashPattern(pen);
        if (!pattern.empty()) {
            info.Style(wxPENSTYLE_USER_DASH).Dashes(static_cast<int>(pattern.size()), pattern.data());
        }
        return gc->CreatePen(info);
    }

    // Strokes a path; a dashed pen in opaque background mode first fills
    // the gaps with the background colour, as a device context does.
    void Stroke(const wxGraphicsPath& path, const Pen& pen, bool crispEnds, bool shape, bool opaque,
                Color background) {
        if (opaque && !DashPattern(pen).empty()) {
            Pen under = pen;
            under.style = kPenStyleSolid;
            under.color = background;
            gc->SetPen(PenFor(under, crispEnds, shape));
            gc->StrokePath(path);
        }
        gc->SetPen(PenFor(pen, crispEnds, shape));
        gc->StrokePath(path);
    }

    // What was measured in the font of the record (made empty on first use).
    Measured& MeasuredIn(const orva::platform::LogFont& record, int ppiY) {
        for (Measured& m : measured)
            if (m.ppi == ppiY && m.key == record) return m;
        Measured& m = measured.emplace_back();
        m.key = record;
        m.ppi = ppiY;
        return m;
    }

    const wxFont& FontFor(const orva::platform::LogFont& record, int ppiY) {
        Measured& m = MeasuredIn(record, ppiY);
        if (!m.font.IsOk()) m.font = KeptFont(record, ppiY);
        return m.font;
    }

    // The context's fonts made for this surface, by font record and colour:
    // a chart's texts go from one font to another and back many times a
    // paint, and each font made afresh is a new font of the text engine's.
    struct GraphicsFont {
        orva::platform::LogFont key;
        int ppi;
        Color colour;
        wxGraphicsFont font;
    };
    std::vector<GraphicsFont> graphicsFonts;

    // Gives the context the font of the record, in the colour for drawing
    // (null: for measuring, any colour), unless it has them already.
    void UseFont(const orva::platform::LogFont& record, int ppiY, const Color* colour) {
        const bool same = gcHasFont && gcFontPpi == ppiY && record == gcFontKey;
        if (same && (colour == nullptr || (gcFontColoured && gcFontColour == *colour))) return;
        const Color wanted = colour != nullptr ? *colour : 0;  // black for measuring
        const GraphicsFont* kept = nullptr;
        for (const GraphicsFont& f : graphicsFonts)
            if (f.ppi == ppiY && f.colour == wanted && f.key == record) kept = &f;
        if (kept == nullptr)
            kept = &graphicsFonts.emplace_back(
                GraphicsFont{record, ppiY, wanted, gc->CreateFont(FontFor(record, ppiY), ToWx(wanted))});
        gc->SetFont(kept->font);
        gcHasFont = true;
        gcFontKey = record;
        gcFontPpi = ppiY;
        gcFontColoured = colour != nullptr;
        if (colour != nullptr) gcFontColour = *colour;
    }

};

wxFont WxFontOf(const LogFont& record, int ppiY) {
    wxFontInfo info(wxSize(0, FontPixelHeight(record, ppiY)));
    const std::wstring face = record.FaceName();
    if (!face.empty()) info.FaceName(wxString(face.c_str()));
    info.Weight(record.weight <= 0 ? wxFONTWEIGHT_NORMAL : std::clamp<int>(record.weight, 1, 1000));
    info.Italic(record.italic != 0).Underlined(record.underline != 0).Strikethrough(record.strikeOut != 0);
    return wxFont(info);
}

WxSurface::WxSurface(wxDC& dc) : WxSurface(dc, Options{}) {}

WxSurface::WxSurface(wxDC& dc, const Options& options) : impl_(std::make_unique<Impl>(&dc, options)) {
    Impl& d = *impl_;
    d.gc = dc.GetGraphicsContext();
    if (!d.gc) {
        d.ownedGc.reset(wxGraphicsContext::CreateFromUnknownDC(dc));
        d.gc = d.ownedGc.get();
    }
    d.Begin();
}

WxSurface::WxSurface(wxGraphicsContext& gc, const Options& options)
    : impl_(std::make_unique<Impl>(nullptr, options)) {
    impl_->gc = &gc;
    impl_->Begin();
}

WxSurface::~WxSurface() {
    Impl& d = *impl_;
    if (!d.gc) return;
    Flush();
    d.gc->PopState();
    d.gc->PopState();
    d.gc->SetAntialiasMode(d.previousAntialias);
    d.gc->EnableOffset(d.previousOffset);
    if (d.dc && !d.ownedGc) {
        // The DC draws with its own context again: give it back its pen,
        // brush and font.
        d.gc->SetPen(d.dc->GetPen());
        d.gc->SetBrush(d.dc->GetBrush());
        if (d.dc->GetFont().IsOk()) d.gc->SetFont(d.dc->GetFont(), d.dc->GetTextForeground());
    }
}

void WxSurface::Flush() {
    Impl& d = *impl_;
    if (!d.gc) return;
    d.FlushPolygons();
    if (d.hasBoxes) {
        d.gc->SetPen(wxNullGraphicsPen);
        d.gc->SetBrush(d.SolidBrush(d.pendingPen.color));
        d.gc->FillPath(d.pendingBoxes, wxWINDING_RULE);
        d.pendingBoxes = d.gc->CreatePath();
        d.hasBoxes = false;
    }
    if (d.hasPending) {
        // Horizontal and vertical dashes lie on whole pixels: drawn without
        // anti-aliasing they look the same and cost less.
        const bool aliased = d.pendingAllAxis && d.options.antialias;
        if (aliased) d.gc->SetAntialiasMode(wxANTIALIAS_NONE);
        d.Stroke(d.pending, d.pendingPen, true, false, d.pendingOpaque, d.pendingBackground);
        if (aliased) d.gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        d.pendingAllAxis = true;
        d.pending = d.gc->CreatePath();
        d.hasPending = false;
    }
}

void WxSurface::DoDrawSegments(std::span<const Segment> segments) {
    Impl& d = *impl_;
    const Pen& pen = CurrentState().pen;
    if (!d.gc || !pen.Visible()) return;
    const State& state = CurrentState();
    const bool opaque = state.backgroundMode == BackgroundMode::Opaque && !DashPattern(pen).empty();
    d.FlushPolygons();
    if ((d.hasPending || d.hasBoxes) &&
        (!(d.pendingPen == pen) || d.pendingOpaque != opaque || (opaque && d.pendingBackground != state.backgroundColor))) {
        Flush();
    }
    d.pendingPen = pen;
    d.pendingOpaque = opaque;
    d.pendingBackground = state.backgroundColor;
    const double half = HalfOffset(pen);
    // Horizontal and vertical lines with flat ends (1-pixel round ends count
    // as flat) cover whole pixels from the start up to the end point, which
    // they leave out; slanted lines run between pixel centres.
    const bool flatEnds = pen.cap == PenCap::Flat || (pen.cap == PenCap::Round && StrokeWidth(pen) <= 1);
    const bool solid = DashPattern(pen).empty();
    for (const Segment& s : segments) {
        if (s.from == s.to) continue;
        const bool horizontal = s.from.y == s.to.y;
        const bool vertical = s.from.x == s.to.x;
        if (flatEnds && solid && horizontal) {
            d.AddAxisLine(pen, true, s.from.x, s.to.x, s.from.y);
        } else if (flatEnds && solid && vertical) {
            d.AddAxisLine(pen, false, s.from.y, s.to.y, s.from.x);
        } else {
            const double dx = flatEnds && horizontal ? 0.0 : half;
            const double dy = flatEnds && vertical ? 0.0 : half;
            d.pending.MoveToPoint(s.from.x + dx, s.from.y + dy);
            d.pending.AddLineToPoint(s.to.x + dx, s.to.y + dy);
            d.hasPending = true;
            if (!(flatEnds && (horizontal || vertical))) d.pendingAllAxis = false;
        }
    }
}

void WxSurface::Polyline(std::span<const Point> points) {
    Impl& d = *impl_;
    const Pen& pen = CurrentState().pen;
    if (!d.gc || points.size() < 2 || !pen.Visible()) return;
    Flush();
    const double half = HalfOffset(pen);
    wxGraphicsPath path = d.gc->CreatePath();
    path.MoveToPoint(points[0].x + half, points[0].y + half);
    for (std::size_t i = 1; i < points.size(); ++i) path.AddLineToPoint(points[i].x + half, points[i].y + half);
    d.Stroke(path, pen, true, false, CurrentState().backgroundMode == BackgroundMode::Opaque,
             CurrentState().backgroundColor);
}

void WxSurface::Arc(const Rect& bounds, Point start, Point end) {
    Impl& d = *impl_;
    const Pen& pen = CurrentState().pen;
    const Rect r = bounds.Normalized();
    if (!d.gc || !pen.Visible() || r.IsEmpty()) return;
    Flush();
    const double half = HalfOffset(pen);
    const double a = (r.Width() - 1) / 2.0;
    const double b = (r.Height() - 1) / 2.0;
    const double cx = r.left + half + a;
    const double cy = r.top + half + b;
    // The ellipse angle where the ray from the centre towards p meets it;
    // angles grow counter-clockwise on the screen (y down).
    auto angleOf = [&](Point p) {
        const double ux = p.x - (r.left + r.right) / 2.0;
        const double uy = (r.top + r.bottom) / 2.0 - p.y;
        return std::atan2(a * uy, b * ux);
    };
    const double from = angleOf(start);
    double sweep = angleOf(end) - from;
    if (sweep <= 0) sweep += 2 * std::numbers::pi;
    const int steps = std::clamp(static_cast<int>(sweep * std::max(a, b) / 2.0), 8, 720);
    wxGraphicsPath path = d.gc->CreatePath();
    for (int i = 0; i <= steps; ++i) {
        const double t = from + sweep * i / steps;
        const double x = cx + a * std::cos(t);
        const double y = cy - b * std::sin(t);
        if (i == 0) {
            path.MoveToPoint(x, y);
        } else {
            path.AddLineToPoint(x, y);
        }
    }
    d.Stroke(path, pen, true, false, CurrentState().backgroundMode == BackgroundMode::Opaque,
             CurrentState().backgroundColor);
}

void WxSurface::PolyBezier(std::span<const Point> points) {
    Impl& d = *impl_;
    const Pen& pen = CurrentState().pen;
    if (!d.gc || points.size() < 4 || !pen.Visible()) return;
    Flush();
    const double h = HalfOffset(pen);
    wxGraphicsPath path = d.gc->CreatePath();
    path.MoveToPoint(points[0].x + h, points[0].y + h);
    for (std::size_t i = 1; i + 2 < points.size(); i += 3) {
        path.AddCurveToPoint(points[i].x + h, points[i].y + h, points[i + 1].x + h, points[i + 1].y + h,
                             points[i + 2].x + h, points[i + 2].y + h);
    }
    d.Stroke(path, pen, true, false, CurrentState().backgroundMode == BackgroundMode::Opaque,
             CurrentState().backgroundColor);
}

void WxSurface::Polygon(std::span<const Point> points, FillMode mode) {
    Impl& d = *impl_;
    if (!d.gc || points.size() < 2) return;
    const State& state = CurrentState();
    const bool fill = !state.brush.hollow && points.size() >= 3;
    const bool outline = state.pen.Visible();
    const wxPolygonFillMode rule = mode == FillMode::Winding ? wxWINDING_RULE : wxODDEVEN_RULE;
    if (!fill && !outline) {
        Flush();
        return;
    }
    const Rect reach = PolygonReach(points, outline ? StrokeWidth(state.pen) : 0);
    const double h = HalfOffset(state.pen);
    d.Collect(
        state, fill, rule, reach,
        [&](wxGraphicsPath& areas) {
            areas.MoveToPoint(points[0].x, points[0].y);
            for (std::size_t i = 1; i < points.size(); ++i) areas.AddLineToPoint(points[i].x, points[i].y);
            areas.CloseSubpath();
        },
        [&](wxGraphicsPath& outlines) {
            outlines.MoveToPoint(points[0].x + h, points[0].y + h);
            for (std::size_t i = 1; i < points.size(); ++i) outlines.AddLineToPoint(points[i].x + h, points[i].y + h);
            outlines.CloseSubpath();
        },
        [this] { Flush(); });
}

void WxSurface::Rectangle(const Rect& rect) { FillAndOutline(rect, false); }

void WxSurface::Ellipse(const Rect& bounds) { FillAndOutline(bounds, true); }

void WxSurface::FillAndOutline(const Rect& bounds, bool ellipse) {
    Impl& d = *impl_;
    const Rect r = bounds.Normalized();
    if (!d.gc || r.IsEmpty()) return;
    const State& state = CurrentState();
    const bool fill = !state.brush.hollow;
    if (!fill && !state.pen.Visible()) {
        Flush();
        return;
    }
    // The outline runs through the centres of the shape's edge pixels; an
    // inside-frame pen keeps its whole width inside. It reaches half the pen
    // width beyond them, a mitred corner of a rectangle the square root of two
    // times as far.
    const int width = StrokeWidth(state.pen);
    const double inset = state.pen.style == kPenStyleInsideFrame ? (width - 1) / 2.0 : 0.0;
    const double h = HalfOffset(state.pen);
    const double x = r.left + h + inset, y = r.top + h + inset;
    const double w = std::max(0.0, r.Width() - 1 - 2 * inset), ht = std::max(0.0, r.Height() - 1 - 2 * inset);
    const int margin = static_cast<int>(std::ceil((ellipse ? 1.0 : std::numbers::sqrt2) * width / 2.0)) + 2;
    const Rect reach{r.left - margin, r.top - margin, r.right + margin, r.bottom + margin};
    d.Collect(
        state, fill, wxODDEVEN_RULE, reach,
        [&](wxGraphicsPath& areas) {
            if (ellipse)
                areas.AddEllipse(r.left, r.top, r.Width(), r.Height());
            else
                areas.AddRectangle(r.left, r.top, r.Width(), r.Height());
        },
        [&](wxGraphicsPath& outlines) {
            if (ellipse)
                outlines.AddEllipse(x, y, w, ht);
            else
                outlines.AddRectangle(x, y, w, ht);
        },
        [this] { Flush(); });
}

void WxSurface::FillRect(const Rect& rect, Color color) {
    Impl& d = *impl_;
    const Rect r = rect.Normalized();
    if (!d.gc || r.IsEmpty()) return;
    Flush();
    d.gc->SetPen(wxNullGraphicsPen);
    d.gc->SetBrush(d.SolidBrush(color));
    d.gc->DrawRectangle(r.left, r.top, r.Width(), r.Height());
}

void WxSurface::GradientFillVertical(const Rect& rect, Color top, Color bottom) {
    Impl& d = *impl_;
    const Rect r = rect.Normalized();
    if (!d.gc || r.IsEmpty()) return;
    Flush();
    d.gc->SetPen(wxNullGraphicsPen);
    // A printout keeps the gradient a gradient (a printer draws it at its own
    // resolution); on screen and in images a kept picture draws the same pixels.
    if (!d.options.printing && static_cast<long>(r.Width()) * r.Height() <= KeptGradients::kLargest &&
        TheKeptGradients().Draw(*d.gc, r, top, bottom)) {
        return;
    }
    d.gc->SetBrush(VerticalGradientBrush(*d.gc, r, top, bottom));
    d.gc->DrawRectangle(r.left, r.top, r.Width(), r.Height());
}

void WxSurface::StretchImage(const RgbaImage& image, const Rect& dest) {
    Impl& d = *impl_;
    const Rect r = dest.Normalized();
    if (!d.gc || !image.IsValid() || r.IsEmpty()) return;
    Flush();
    // Scaled here to the destination size: nearest pixels when enlarging,
    // as the bitmap copy of a device context does, averaged when shrinking.
    wxImage wxImg = WxImageOf(image);
    if (r.Width() != image.width || r.Height() != image.height) {
        const bool shrinking = r.Width() < image.width || r.Height() < image.height;
        wxImg.Rescale(r.Width(), r.Height(), shrinking ? wxIMAGE_QUALITY_BOX_AVERAGE : wxIMAGE_QUALITY_NEAREST);
    }
    const wxGraphicsBitmap bitmap = d.gc->CreateBitmapFromImage(wxImg);
    d.gc->DrawBitmap(bitmap, r.left, r.top, r.Width(), r.Height());
}

void WxSurface::TextOut(int x, int y, std::string_view utf8) {
    DoDrawTextLine(x, y, utf8, nullptr, Rect{}, 0);
}

void WxSurface::DoDrawTextLine(int x, int y, std::string_view utf8, const Rect* clip, const Rect& /*rect*/,
                               unsigned /*format*/) {
    Impl& d = *impl_;
    if (!d.gc || utf8.empty()) return;
    Flush();
    const State& state = CurrentState();
    const wxString text = ToWx(utf8);
    const Color shown = ShownTextColor();
    d.UseFont(state.font, PixelsPerInch().cy, &shown);
    if (clip) {
        d.gc->PushState();
        d.gc->Clip(clip->left, clip->top, clip->Width(), clip->Height());
    }
    if (state.backgroundMode == BackgroundMode::Opaque) {
        wxDouble w = 0;
        wxDouble h = 0;
        d.gc->GetTextExtent(text, &w, &h);
        d.gc->SetPen(wxNullGraphicsPen);
        d.gc->SetBrush(d.SolidBrush(state.backgroundColor));
        d.gc->DrawRectangle(x, y, std::ceil(w), std::ceil(h));
    }
    if (state.font.escapement != 0) {
        d.gc->DrawText(text, x, y, state.font.escapement / 10.0 * std::numbers::pi / 180.0);
    } else {
        d.gc->DrawText(text, x, y);
    }
    if (clip) d.gc->PopState();
}

Size WxSurface::TextExtent(std::string_view utf8) const {
    Impl& d = *impl_;
    if (!d.gc) return Size{};
    if (utf8.empty()) return Size{0, TextHeight()};
    const LogFont& font = CurrentState().font;
    const int ppi = PixelsPerInch().cy;
    Impl::Measured& measured = d.MeasuredIn(font, ppi);
    const auto known = measured.extents.find(std::string(utf8));
    if (known != measured.extents.end()) return known->second;
    d.UseFont(font, ppi, nullptr);
    wxDouble w = 0;
    wxDouble h = 0;
    d.gc->GetTextExtent(ToWx(utf8), &w, &h);
    const Size extent{static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))};
    measured.extents.emplace(std::string(utf8), extent);
    return extent;
}

int WxSurface::TextHeight() const {
    Impl& d = *impl_;
    if (!d.gc) return 0;
    const LogFont& font = CurrentState().font;
    const int ppi = PixelsPerInch().cy;
    Impl::Measured& measured = d.MeasuredIn(font, ppi);
    if (measured.height >= 0) return measured.height;
    d.UseFont(font, ppi, nullptr);
    wxDouble w = 0;
    wxDouble h = 0;
    d.gc->GetTextExtent(wxS("Mg"), &w, &h);
    measured.height = static_cast<int>(std::ceil(h));
    return measured.height;
}

Size WxSurface::PixelsPerInch() const {
    const Impl& d = *impl_;
    if (d.options.pixelsPerInch.cx > 0 && d.options.pixelsPerInch.cy > 0) return d.options.pixelsPerInch;
    if (d.options.printing && d.dc) {
        const wxSize ppi = d.dc->GetPPI();
        if (ppi.x > 0 && ppi.y > 0) return Size{ppi.x, ppi.y};
    }
    return Size{96, 96};
}

bool WxSurface::IsPrinting() const { return impl_->options.printing; }

void WxSurface::ClipChanged() {
    Impl& d = *impl_;
    if (!d.gc) return;
    Flush();
    d.gc->PopState();
    d.gc->PushState();
    const auto& clip = CurrentState().clip;
    if (!clip) {
        // nothing more to cut
    } else if (!clip->isPolygon) {
        d.gc->Clip(clip->rect.left, clip->rect.top, clip->rect.Width(), clip->rect.Height());
    } else if (clip->polygon.size() < 3) {
        d.gc->Clip(0, 0, 0, 0);
    } else {
        std::vector<wxPoint> points;
        points.reserve(clip->polygon.size());
        for (const Point& p : clip->polygon) points.emplace_back(p.x, p.y);
        const wxRegion region(points.size(), points.data(),
                              clip->fillMode == FillMode::Winding ? wxWINDING_RULE : wxODDEVEN_RULE);
        d.gc->Clip(region);
    }
    d.ReadClipBox();
}

}  // namespace orva::platform
