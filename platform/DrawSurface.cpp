#include "platform/DrawSurface.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace orva::platform {

Rect Rect::Normalized() const {
    return Rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

Rect Rect::Intersect(const Rect& other) const {
    Rect r{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
           std::min(bottom, other.bottom)};
    if (r.IsEmpty()) return Rect{};
    return r;
}

Pen Pen::Solid(Color color, int width, PenCap cap) {
    return Pen{kPenStyleSolid, width, color, cap};
}

Pen Pen::Cosmetic(int style, Color color) {
    Pen pen = FromStyleWord(static_cast<std::uint32_t>(style), 1, color);
    pen.cosmetic = true;
    return pen;
}

Pen Pen::FromStyleWord(std::uint32_t styleWord, int width, Color color) {
    Pen pen;
    const std::uint32_t number = styleWord & kPenStyleMask;
    pen.style = number <= static_cast<std::uint32_t>(kPenStyleInsideFrame) ? static_cast<int>(number)
                                                                           : kPenStyleSolid;
    switch (styleWord & kPenEndCapMask) {
        case kPenEndCapSquare: pen.cap = PenCap::Square; break;
        case kPenEndCapFlat: pen.cap = PenCap::Flat; break;
        default: pen.cap = PenCap::Round; break;
    }
    pen.width = width;
    pen.color = color & 0xFFFFFF;
    return pen;
}

Pen Pen::FromRecord(const orva::platform::LogPen& record, PenCap cap) {
    Pen pen = FromStyleWord(record.style, record.width.x, record.color);
    pen.cap = cap;
    return pen;
}

bool ClipRegion::Contains(Point p) const {
    if (!isPolygon) return rect.Contains(p);
    if (polygon.size() < 3) return false;
    // Pixel centres decide, as a rasterised region does.
    const double px = p.x + 0.5;
    const double py = p.y + 0.5;
    int winding = 0;
    int crossings = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i];
        const Point b = polygon[(i + 1) % polygon.size()];
        if ((a.y <= py) == (b.y <= py)) continue;
        const double x = a.x + (py - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
        if (x > px) {
            ++crossings;
            winding += b.y > a.y ? 1 : -1;
        }
    }
    return fillMode == FillMode::Winding ? winding != 0 : (crossings % 2) == 1;
}

int FontPixelHeight(const orva::platform::LogFont& font, int ppiY) {
    const long long tenths = font.height == 0 ? 100 : std::llabs(static_cast<long long>(font.height));
    const long long pixels = (tenths * std::max(ppiY, 1) + 360) / 720;
    return static_cast<int>(std::clamp<long long>(pixels, 1, 10000));
}

namespace {

double Brightness(Color c) { return 0.2126 * ColorRed(c) + 0.7152 * ColorGreen(c) + 0.0722 * ColorBlue(c); }

}  // namespace

Color ReadableTextColor(Color text, Color ground) {
    // About three eighths of the scale between a text and its ground.
    constexpr double kLeast = 96.0;
    const double g = Brightness(ground);
    if (std::abs(Brightness(text) - g) >= kLeast) return text;
    const int target = g >= 128.0 ? 0 : 255;
    for (int tenths = 1; tenths <= 10; ++tenths) {
        const auto mix = [&](int channel) { return (channel * (10 - tenths) + target * tenths + 5) / 10; };
        const Color mixed = MakeColor(mix(ColorRed(text)), mix(ColorGreen(text)), mix(ColorBlue(text)));
        if (std::abs(Brightness(mixed) - g) >= kLeast) return mixed;
    }
    return MakeColor(target, target, target);
}

Color DrawSurface::ShownTextColor() const {
    return state_.textGround ? ReadableTextColor(state_.textColor & 0xFFFFFF, *state_.textGround & 0xFFFFFF)
                             : state_.textColor;
}

DrawSurface::DrawSurface() = default;
DrawSurface::~DrawSurface() = default;

int DrawSurface::Save() {
    saved_.push_back(state_);
    return SaveDepth();
}

bool DrawSurface::Restore() {
    if (saved_.empty()) return false;
    const bool clipChanged = saved_.back().clip != state_.clip;
    state_ = std::move(saved_.back());
    saved_.pop_back();
    if (clipChanged) ClipChanged();
    return true;
}

void DrawSurface::SelectFont(const orva::platform::StoredFont& font) {
    orva::platform::LogFont log;
    orva::platform::LogFontAToW(font, log);
    state_.font = log;
}

void DrawSurface::SetClipRect(const Rect& rect) {
    auto clip = std::make_shared<ClipRegion>();
    clip->rect = rect.Normalized();
    state_.clip = std::move(clip);
    ClipChanged();
}

void DrawSurface::SetClipPolygon(std::span<const Point> points, FillMode mode) {
    auto clip = std::make_shared<ClipRegion>();
    clip->isPolygon = true;
    clip->fillMode = mode;
    clip->polygon.assign(points.begin(), points.end());
    if (!points.empty()) {
        Rect bounds{points[0].x, points[0].y, points[0].x, points[0].y};
        for (const Point& p : points) {
            bounds.left = std::min(bounds.left, p.x);
            bounds.top = std::min(bounds.top, p.y);
            bounds.right = std::max(bounds.right, p.x);
            bounds.bottom = std::max(bounds.bottom, p.y);
        }
        clip->rect = bounds;
    }
    state_.clip = std::move(clip);
    ClipChanged();
}

void DrawSurface::ResetClip() {
    if (!state_.clip) return;
    state_.clip.reset();
    ClipChanged();
}

void DrawSurface::LineTo(Point p) {
    const Segment segment{state_.position, p};
    state_.position = p;
    DoDrawSegments(std::span<const Segment>(&segment, 1));
}

void DrawSurface::Line(Point a, Point b) {
    MoveTo(a);
    LineTo(b);
}

void DrawSurface::DrawSegments(std::span<const Segment> segments) {
    if (segments.empty()) return;
    state_.position = segments.back().to;
    DoDrawSegments(segments);
}

namespace {

// Splits text at line feeds (a carriage return before one is dropped).
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos
                                                                                 : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Whether a text holds more than `most` characters (code points), read no
// further than needed to tell.
bool MoreCharactersThan(std::string_view utf8, std::size_t most) {
    if (utf8.size() <= most) return false;
    std::size_t count = 0;
    for (char c : utf8) {
        if (!IsContinuationByte(c) && ++count > most) return true;
    }
    return false;
}

// The byte `count` characters after the one that begins at `from` (the
// text's size when it has fewer); backward, the byte where the character
// `count` characters before it begins (0 when it has fewer).
std::size_t CharactersAfter(std::string_view utf8, std::size_t from, std::size_t count) {
    std::size_t at = from;
    for (; at < utf8.size() && count > 0; --count) {
        ++at;
        while (at < utf8.size() && IsContinuationByte(utf8[at])) ++at;
    }
    return at;
}

std::size_t CharactersBefore(std::string_view utf8, std::size_t from, std::size_t count) {
    std::size_t at = from;
    for (; at > 0 && count > 0; --count) {
        --at;
        while (at > 0 && IsContinuationByte(utf8[at])) --at;
    }
    return at;
}

// Of a line too long to show whole, the characters its box can show: the
// start of a line set from the left and the end of one set from the right,
// each falling where it falls in the whole line; of a centred line, the
// characters around its middle byte. Found without reading the whole line.
std::string_view ShownPart(std::string_view line, std::size_t most, unsigned format) {
    using namespace TextFormat;
    if (format & kRight) return line.substr(CharactersBefore(line, line.size(), most));
    if (format & kCenter) {
        std::size_t middle = line.size() / 2;
        while (middle > 0 && IsContinuationByte(line[middle])) --middle;
        const std::size_t from = CharactersBefore(line, middle, most / 2);
        return line.substr(from, CharactersAfter(line, middle, most - most / 2) - from);
    }
    return line.substr(0, CharactersAfter(line, 0, most));
}

}  // namespace

int DrawSurface::DrawText(Rect& rect, std::string_view utf8, unsigned format) {
    using namespace TextFormat;
    const int lineHeight = TextHeight();
    const bool single = (format & kSingleLine) != 0;

    std::vector<std::string> lines;
    // Drawn clipped to the rectangle, the lines below it are not seen: they
    // are not laid out (a text of megabytes in a small box took seconds at
    // every paint). Measured, the whole text is.
    const bool clipped = !(format & kCalcRect) && !(format & kNoClip) && lineHeight > 0;
    const std::size_t mostLines =
        clipped ? static_cast<std::size_t>(std::max(rect.Normalized().Height(), 0) / lineHeight) + 1
                : std::numeric_limits<std::size_t>::max();
    // Drawn clipped, a line can show no more characters than the box is wide
    // in its narrowest glyphs (a turned font: than the box's width and height
    // together). A longer line is cut to what can show before it is measured
    // or drawn (one line of megabytes took seconds at every paint); twice as
    // many are kept for marks without width of their own and glyphs narrower
    // than the ones measured. Short lines are never cut.
    const int span = std::max(rect.Normalized().Width(), 0) +
                     (GetFont().escapement != 0 ? std::max(rect.Normalized().Height(), 0) : 0);
    std::optional<std::size_t> mostCharacters;
    const auto mostShown = [&]() -> std::size_t {
        if (!mostCharacters) {
            int narrowest = std::numeric_limits<int>::max();
            for (const char* glyph : {" ", "i", "l", "j", "I", ".", ",", "'", "|", "!", ":"})
                narrowest = std::min(narrowest, TextExtent(glyph).cx);
            mostCharacters = 2 * static_cast<std::size_t>(span) / static_cast<std::size_t>(std::max(narrowest, 1)) + 8;
        }
        return *mostCharacters;
    };
    // Whether a line has more characters than the box can show; lines of
    // at most two characters a pixel are never in doubt.
    const auto tooLong = [&](std::string_view line) {
        return clipped && MoreCharactersThan(line, 2 * static_cast<std::size_t>(span) + 8) &&
               MoreCharactersThan(line, mostShown());
    };
    if (single) {
        lines.emplace_back(utf8);
    } else {
        for (std::string_view paragraph : SplitLines(utf8)) {
            if (lines.size() >= mostLines) break;
            if (!(format & kWordBreak)) {
                lines.emplace_back(paragraph);
                continue;
            }
            // Break between words so that each line fits the width; a word
            // wider than the rectangle keeps a line of its own.
            std::string current;
            std::size_t pos = 0;
            bool any = false;
            while (pos <= paragraph.size()) {
                std::size_t space = paragraph.find(' ', pos);
                if (space == std::string_view::npos) space = paragraph.size();
                std::string_view word = paragraph.substr(pos, space - pos);
                std::string candidate = current.empty() && !any ? std::string(word)
                                                                : current + " " + std::string(word);
                if (any && (tooLong(candidate) || TextExtent(candidate).cx > rect.Width())) {
                    lines.push_back(current);
                    if (lines.size() >= mostLines) break;
                    current = std::string(word);
                } else {
                    current = std::move(candidate);
                }
                any = true;
                pos = space + 1;
            }
            if (lines.size() < mostLines) lines.push_back(current);
        }
    }

    for (std::string& line : lines) {
        if (tooLong(line)) line = std::string(ShownPart(line, mostShown(), format));
    }

    int widest = 0;
    std::vector<int> widths;
    widths.reserve(lines.size());
    for (const std::string& line : lines) {
        widths.push_back(TextExtent(line).cx);
        widest = std::max(widest, widths.back());
    }
    const int height = lineHeight * static_cast<int>(lines.size());

    if (format & kCalcRect) {
        rect.right = rect.left + widest;
        rect.bottom = rect.top + height;
        return height;
    }

    int y = rect.top;
    if (single && (format & kVCenter)) {
        y = rect.top + (rect.Height() - lineHeight) / 2;
    } else if (single && (format & kBottom)) {
        y = rect.bottom - lineHeight;
    }
    const Rect clipRect = rect.Normalized();
    const Rect* clip = (format & kNoClip) ? nullptr : &clipRect;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int x = rect.left;
        if (format & kRight) {
            x = rect.right - widths[i];
        } else if (format & kCenter) {
            x = rect.left + (rect.Width() - widths[i]) / 2;
        }
        if (!lines[i].empty()) DoDrawTextLine(x, y, lines[i], clip, rect, format);
        y += lineHeight;
    }
    return height;
}

}  // namespace orva::platform
