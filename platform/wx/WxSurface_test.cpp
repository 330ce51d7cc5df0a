// Real pixels: the wx drawing surface draws onto a bitmap through a memory DC
// and the test reads the bitmap back.
#include "platform/wx/WxSurface.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace orva::platform {
namespace {

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kBlack = 0x000000;
const Color kRed = MakeColor(255, 0, 0);
const Color kGreen = MakeColor(0, 255, 0);
const Color kBlue = MakeColor(0, 0, 255);

// A white bitmap drawn on through a WxSurface, then read back.
class Canvas {
public:
    Canvas(int width, int height, const std::function<void(WxSurface&)>& draw, bool antialias = true) {
        wxBitmap bitmap(width, height, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            WxSurface::Options options;
            options.antialias = antialias;
            WxSurface surface(dc, options);
            draw(surface);
        }
        image_ = bitmap.ConvertToImage();
    }

    Color At(int x, int y) const {
        return MakeColor(image_.GetRed(x, y), image_.GetGreen(x, y), image_.GetBlue(x, y));
    }
    const wxImage& Image() const { return image_; }
    int Width() const { return image_.GetWidth(); }
    int Height() const { return image_.GetHeight(); }
    /// The rows (or columns) in which some pixel differs from white.
    std::vector<int> InkedRows() const {
        std::vector<int> rows;
        for (int y = 0; y < Height(); ++y) {
            for (int x = 0; x < Width(); ++x) {
                if (At(x, y) != kWhite) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    }
    std::vector<int> InkedColumns() const {
        std::vector<int> columns;
        for (int x = 0; x < Width(); ++x) {
            for (int y = 0; y < Height(); ++y) {
                if (At(x, y) != kWhite) {
                    columns.push_back(x);
                    break;
                }
            }
        }
        return columns;
    }
    /// The bounding box of every non-white pixel (empty when none).
    Rect InkBox() const {
        Rect box{Width(), Height(), 0, 0};
        for (int y = 0; y < Height(); ++y) {
            for (int x = 0; x < Width(); ++x) {
                if (At(x, y) == kWhite) continue;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
        return box.IsEmpty() ? Rect{} : box;
    }

private:
    wxImage image_;
};

std::string Hex(Color c) {
    std::ostringstream out;
    out << std::hex << c;
    return out.str();
}

bool Near(Color a, Color b, int tolerance) {
    return std::abs(ColorRed(a) - ColorRed(b)) <= tolerance && std::abs(ColorGreen(a) - ColorGreen(b)) <= tolerance &&
           std::abs(ColorBlue(a) - ColorBlue(b)) <= tolerance;
}

// The number of pixels in which two pictures of one size differ, and the first of them.
int Differences(const wxImage& got, const wxImage& want, std::string& first) {
    int differ = 0;
    for (int y = 0; y < got.GetHeight(); ++y) {
        for (int x = 0; x < got.GetWidth(); ++x) {
            const Color g = MakeColor(got.GetRed(x, y), got.GetGreen(x, y), got.GetBlue(x, y));
            const Color w = MakeColor(want.GetRed(x, y), want.GetGreen(x, y), want.GetBlue(x, y));
            if (g == w) continue;
            if (differ++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + Hex(g) + " where " + Hex(w);
        }
    }
    return differ;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i);
    return v;
}

TEST(WxSurface, OnePixelLinesCoverExactlyOneRowOrColumn) {
    for (const bool antialias : {true, false}) {
        SCOPED_TRACE(antialias ? "anti-aliased" : "aliased");
        Canvas horizontal(80, 40, [](WxSurface& s) {
            s.SelectPen(Pen::Solid(kBlack));
            s.Line({10, 20}, {50, 20});
        }, antialias);
        EXPECT_EQ(horizontal.InkedRows(), std::vector<int>{20});
        EXPECT_EQ(horizontal.InkedColumns(), Range(10, 50)) << "the end point is not drawn";
        for (int x = 10; x < 50; ++x) ASSERT_EQ(horizontal.At(x, 20), kBlack) << x;

        Canvas vertical(40, 80, [](WxSurface& s) {
            s.SelectPen(Pen::Solid(kBlack, 1, PenCap::Flat));
            s.MoveTo(7, 5);
            s.LineTo(7, 60);
        }, antialias);
        EXPECT_EQ(vertical.InkedColumns(), std::vector<int>{7});
        EXPECT_EQ(vertical.InkedRows(), Range(5, 60));
        for (int y = 5; y < 60; ++y) ASSERT_EQ(vertical.At(7, y), kBlack) << y;
    }
}

TEST(WxSurface, BatchedLinesKeepTheirPens) {
    // Lines in alternating pens, some through DrawSegments: each keeps its colour.
    Canvas c(60, 40, [](WxSurface& s) {
        s.SelectPen(Pen::Solid(kRed));
        s.Line({0, 5}, {60, 5});
        s.Line({0, 7}, {60, 7});
        s.SelectPen(Pen::Solid(kBlue));
        const Segment segments[] = {{{0, 10}, {60, 10}}, {{30, 15}, {30, 40}}};
        s.DrawSegments(segments);
        s.SelectPen(Pen::Solid(kRed));
        s.Line({0, 12}, {60, 12});
        s.SelectPen(Pen{kPenStyleNull, 1, kGreen});
        s.Line({0, 20}, {20, 20});
    });
    EXPECT_EQ(c.At(40, 5), kRed);
    EXPECT_EQ(c.At(40, 7), kRed);
    EXPECT_EQ(c.At(40, 10), kBlue);
    EXPECT_EQ(c.At(30, 30), kBlue);
    EXPECT_EQ(c.At(40, 12), kRed);
    EXPECT_EQ(c.At(10, 20), kWhite) << "a hidden pen draws nothing";
    EXPECT_EQ(c.InkedRows().front(), 5);
}

TEST(WxSurface, WidePensAndDashes) {
    Canvas c(100, 40, [](WxSurface& s) {
        s.SelectPen(Pen::Solid(kBlack, 3, PenCap::Flat));
        s.Line({10, 10}, {90, 10});
        s.SelectPen(Pen{kPenStyleDot, 1, kBlack, PenCap::Flat});
        s.Line({0, 30}, {100, 30});
        s.SelectPen(Pen::Cosmetic(kPenStyleDash, kBlack));
        s.Line({0, 35}, {48, 35});
        s.SelectPen(Pen{kPenStyleDash, 2, kBlack});
        s.Line({5, 20}, {95, 38});
    });
    for (int y : {9, 10, 11}) EXPECT_EQ(c.At(50, y), kBlack) << y;
    EXPECT_EQ(c.At(50, 8), kWhite);
    EXPECT_EQ(c.At(50, 12), kWhite);
    int inked = 0;
    for (int x = 0; x < 100; ++x) inked += c.At(x, 30) != kWhite;
    EXPECT_GT(inked, 20);
    EXPECT_LT(inked, 80) << "a dotted line leaves gaps";
    EXPECT_EQ(c.At(0, 30), kBlack);
    EXPECT_EQ(c.At(1, 30), kWhite) << "geometric dots are as long as the pen is wide";
    // Cosmetic dashes: 18 on, 6 off, 18 on.
    for (int x = 0; x < 18; ++x) EXPECT_EQ(c.At(x, 35), kBlack) << x;
    for (int x = 18; x < 24; ++x) EXPECT_EQ(c.At(x, 35), kWhite) << x;
    for (int x = 24; x < 42; ++x) EXPECT_EQ(c.At(x, 35), kBlack) << x;
    EXPECT_EQ(c.At(47, 35), kWhite);
}

TEST(WxSurface, ThickFlatTicksCoverWholeRowsAndColumns) {
    // Price bar ticks: flat-capped pens 1 to 6 pixels wide, horizontal and
    // vertical, batched in one call; every covered pixel is fully inked and
    // the band is exactly the pen's width.
    struct Case {
        int width;
        int firstRow;  // first row of the band around y = 20 (and column around x = 70)
    };
    for (const Case c : {Case{1, 20}, Case{2, 19}, Case{3, 19}, Case{4, 18}, Case{5, 18}, Case{6, 17}}) {
        SCOPED_TRACE(c.width);
        Canvas canvas(100, 60, [&](WxSurface& s) {
            s.SelectPen(Pen::Solid(kBlack, c.width, PenCap::Flat));
            const Segment ticks[] = {{{10, 20}, {40, 20}}, {{70, 30}, {70, 50}}};
            s.DrawSegments(ticks);
        });
        std::vector<int> rows = Range(c.firstRow, c.firstRow + c.width);
        for (int y : Range(30, 50)) rows.push_back(y);
        EXPECT_EQ(canvas.InkedRows(), rows) << "the tick's band, then the vertical line";
        for (int y = c.firstRow; y < c.firstRow + c.width; ++y) {
            for (int x = 10; x < 40; ++x) ASSERT_EQ(canvas.At(x, y), kBlack) << x << "," << y;
            EXPECT_EQ(canvas.At(40, y), kWhite) << "a flat end leaves the end point out";
        }
        EXPECT_EQ(canvas.At(25, c.firstRow - 1), kWhite);
        EXPECT_EQ(canvas.At(25, c.firstRow + c.width), kWhite);
        for (int x = 70 - (20 - c.firstRow); x < 70 - (20 - c.firstRow) + c.width; ++x) {
            EXPECT_EQ(canvas.At(x, 40), kBlack) << x;
        }
    }
}

TEST(WxSurface, OpaqueBackgroundFillsDashGaps) {
    Canvas c(60, 30, [](WxSurface& s) {
        s.SetBackgroundColor(kGreen);
        s.SelectPen(Pen::Cosmetic(kPenStyleDash, kBlack));
        s.Line({0, 5}, {48, 5});
        s.SelectBrush(Brush::Hollow());
        s.Rectangle(Rect{2, 15, 40, 28});
        s.SetBackgroundMode(BackgroundMode::Transparent);
        s.Line({0, 10}, {48, 10});
    });
    EXPECT_EQ(c.At(5, 5), kBlack);
    EXPECT_EQ(c.At(20, 5), kGreen) << "the gap takes the background colour";
    EXPECT_EQ(c.At(5, 10), kBlack);
    EXPECT_EQ(c.At(20, 10), kWhite) << "transparent mode leaves the gap";
    EXPECT_EQ(c.At(23, 15), kGreen) << "dashed outlines too";
    EXPECT_EQ(c.At(5, 15), kBlack);
}

TEST(WxSurface, FilledAndOutlinedRectangles) {
    Canvas c(60, 40, [](WxSurface& s) {
        s.FillRect(Rect{5, 5, 25, 15}, kRed);
        s.SelectPen(Pen::Solid(kBlue));
        s.SelectBrush(Brush::Solid(kGreen));
        s.Rectangle(Rect{30, 10, 50, 30});
        s.SelectBrush(Brush::Hollow());
        s.Rectangle(Rect{2, 20, 12, 30});
    });
    for (int y = 5; y < 15; ++y) {
        for (int x = 5; x < 25; ++x) ASSERT_EQ(c.At(x, y), kRed) << x << "," << y;
    }
    EXPECT_EQ(c.At(25, 10), kWhite);
    EXPECT_EQ(c.At(4, 10), kWhite);
    EXPECT_EQ(c.At(10, 15), kWhite);
    // Outline on the edge pixels, fill inside.
    for (int x = 30; x < 50; ++x) {
        EXPECT_EQ(c.At(x, 10), kBlue) << x;
        EXPECT_EQ(c.At(x, 29), kBlue) << x;
    }
    for (int y = 10; y < 30; ++y) {
        EXPECT_EQ(c.At(30, y), kBlue) << y;
        EXPECT_EQ(c.At(49, y), kBlue) << y;
    }
    EXPECT_EQ(c.At(40, 20), kGreen);
    EXPECT_EQ(c.At(31, 11), kGreen);
    EXPECT_EQ(c.At(50, 20), kWhite);
    EXPECT_EQ(c.At(40, 30), kWhite);
    // A hollow brush leaves the inside alone.
    EXPECT_EQ(c.At(2, 25), kBlue);
    EXPECT_EQ(c.At(7, 25), kWhite);
}

TEST(WxSurface, VerticalGradientRunsFromTopToBottomColour) {
    Canvas c(20, 100, [](WxSurface& s) { s.GradientFillVertical(Rect{0, 0, 20, 100}, kRed, kBlue); });
    EXPECT_TRUE(Near(c.At(10, 0), kRed, 4)) << Hex(c.At(10, 0));
    EXPECT_TRUE(Near(c.At(10, 99), kBlue, 4)) << Hex(c.At(10, 99));
    const Color middle = c.At(10, 50);
    EXPECT_TRUE(Near(middle, MakeColor(127, 0, 127), 6)) << Hex(middle);
    EXPECT_EQ(c.At(0, 0), c.At(19, 0)) << "rows are even";
}

// A gradient of a size and colours met before is copied from the picture the
// surface keeps of it: what it draws must be what the gradient brush draws
// there, pixel for pixel, in every size (a pixel wide to wide bars, a row to a
// tall panel) and at every place, the first time and every time after.
TEST(WxSurface, KeptGradientsDrawWhatTheGradientBrushDraws) {
    struct Case {
        const char* name;
        Rect rect;
        Color top, bottom;
    };
    const Color orange = MakeColor(255, 128, 0);
    const Case cases[] = {
        {"one row", Rect{3, 7, 9, 8}, kRed, kBlue},
        {"two rows", Rect{0, 0, 5, 2}, kWhite, orange},
        {"a column a pixel wide", Rect{17, 11, 18, 140}, kWhite, orange},
        {"a bar above the zero line", Rect{30, 40, 34, 100}, kWhite, MakeColor(0, 128, 0)},
        {"the same bar in another colour", Rect{30, 40, 34, 100}, kWhite, kRed},
        {"a bar below the zero line", Rect{40, 100, 44, 173}, MakeColor(0, 128, 0), kWhite},
        {"another colour to the same end", Rect{30, 40, 34, 100}, kBlue, MakeColor(0, 128, 0)},
        {"the same bar the other way up", Rect{40, 100, 44, 173}, kWhite, MakeColor(0, 128, 0)},
        {"a wide bar", Rect{50, 5, 79, 180}, MakeColor(12, 34, 56), MakeColor(200, 190, 180)},
        {"a tall panel", Rect{80, 0, 200, 200}, kWhite, kBlack},
        {"an odd size at an odd place", Rect{13, 101, 20, 198}, MakeColor(1, 2, 3), MakeColor(250, 251, 252)},
    };
    constexpr int kSide = 200;
    // Each case twice, the second copy moved along and down, drawn twice
    // over: the first draw of each size makes its picture.
    auto moved = [](const Rect& r, int by) { return Rect{r.left + by, r.top + by / 2, r.right + by, r.bottom + by / 2}; };
    for (const Case& c : cases) {
        for (int by : {0, 7}) {
            const Rect r = moved(c.rect, by);
            wxBitmap expected(kSide + 10, kSide + 10, 24);
            {
                wxMemoryDC dc(expected);
                dc.SetBackground(*wxWHITE_BRUSH);
                dc.Clear();
                wxGraphicsContext* gc = dc.GetGraphicsContext();
                ASSERT_NE(gc, nullptr);
                gc->SetAntialiasMode(wxANTIALIAS_NONE);
                gc->SetPen(wxNullGraphicsPen);
                auto wx = [](Color k) { return wxColour(ColorRed(k), ColorGreen(k), ColorBlue(k)); };
                gc->SetBrush(gc->CreateLinearGradientBrush(r.left, r.top + 0.5, r.left, r.bottom - 0.5, wx(c.top),
                                                           wx(c.bottom)));
                gc->DrawRectangle(r.left, r.top, r.Width(), r.Height());
            }
            const wxImage want = expected.ConvertToImage();
            for (int round = 0; round < 2; ++round) {
                const Canvas got(kSide + 10, kSide + 10, [&](WxSurface& s) { s.GradientFillVertical(r, c.top, c.bottom); },
                                 false);
                std::string first;
                EXPECT_EQ(Differences(got.Image(), want, first), 0)
                    << c.name << " moved by " << by << ", draw " << round + 1 << ": first at " << first
                    << " (drawn, the brush's)";
            }
        }
    }
}

TEST(WxSurface, ClipRectanglesNestWithSaveAndRestore) {
    Canvas c(100, 100, [](WxSurface& s) {
        s.SetClipRect(Rect{10, 10, 60, 60});
        s.Save();
        s.SetClipRect(Rect{20, 20, 30, 30});
        s.FillRect(Rect{0, 0, 100, 100}, kRed);
        s.Restore();
        s.SelectPen(Pen::Solid(kBlue));
        s.Line({0, 50}, {100, 50});
    });
    EXPECT_EQ(c.At(25, 25), kRed);
    EXPECT_EQ(c.At(15, 15), kWhite) << "the inner clip held while filling";
    EXPECT_EQ(c.At(30, 30), kWhite);
    EXPECT_EQ(c.At(10, 50), kBlue) << "the restored clip lets the line through";
    EXPECT_EQ(c.At(59, 50), kBlue);
    EXPECT_EQ(c.At(60, 50), kWhite);
    EXPECT_EQ(c.At(9, 50), kWhite);
    EXPECT_EQ(c.InkBox(), (Rect{10, 20, 60, 51}));
}

TEST(WxSurface, PolygonClipRegion) {
    Canvas c(100, 100, [](WxSurface& s) {
        const Point triangle[] = {{0, 0}, {100, 0}, {0, 100}};
        s.SetClipPolygon(triangle, FillMode::Alternate);
        s.FillRect(Rect{0, 0, 100, 100}, kGreen);
        s.ResetClip();
        s.FillRect(Rect{95, 95, 100, 100}, kRed);
    });
    EXPECT_EQ(c.At(10, 10), kGreen);
    EXPECT_EQ(c.At(80, 5), kGreen);
    EXPECT_EQ(c.At(80, 80), kWhite);
    EXPECT_EQ(c.At(60, 60), kWhite);
    EXPECT_EQ(c.At(97, 97), kRed) << "reset clip draws everywhere";
}

TEST(WxSurface, PolygonFillModes) {
    // A square wound twice: the winding rule fills it, the alternate rule leaves it empty.
    const Point square[] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}, {30, 10}, {30, 30}, {10, 30}};
    Canvas winding(40, 40, [&](WxSurface& s) {
        s.SelectPen(Pen{kPenStyleNull, 1, 0});
        s.SelectBrush(Brush::Solid(kBlue));
        s.Polygon(square, FillMode::Winding);
    });
    Canvas alternate(40, 40, [&](WxSurface& s) {
        s.SelectPen(Pen{kPenStyleNull, 1, 0});
        s.SelectBrush(Brush::Solid(kBlue));
        s.Polygon(square, FillMode::Alternate);
    });
    EXPECT_EQ(winding.At(20, 20), kBlue);
    EXPECT_EQ(winding.InkBox(), (Rect{10, 10, 30, 30}));
    EXPECT_EQ(alternate.At(20, 20), kWhite);
}

// Polygons, rectangles and ellipses drawn one after another in one pen are
// filled and outlined together while they keep apart; what a user sees is
// what drawing each in turn shows: a later shape over an earlier one where
// they meet, each outline whole, however sharp its corners (a mitre reaches
// far beyond the corner), whatever the pen.
TEST(WxSurface, PolygonsDrawnTogetherShowWhatEachInTurnShows) {
    // An arrow as a chart marks a signal with: tip at (x, y), size s, pointing up or down.
    auto arrow = [](int x, int y, int s, bool up) {
        const int e = s, h = (s + 1) / 2, l = s * 1414 / 1000, dir = up ? 1 : -1;
        auto at = [&](int dx, int dy) { return Point{x + dx, y + dir * dy}; };
        return std::vector<Point>{at(0, 0),      at(e, e),  at(h, e),  at(h, e + l),
                                  at(-h, e + l), at(-h, e), at(-e, e), at(0, 0)};
    };
    struct Shape {
        std::vector<Point> points;  ///< a polygon's corners; empty for a rectangle or an ellipse
        Color fill;
        Pen pen;
        bool hollow = false;
        Rect box{};  ///< the rectangle's or the ellipse's bounds
        bool ellipse = false;
    };
    const Pen outline = Pen::Solid(MakeColor(90, 90, 90));
    const Color colours[] = {kRed, kGreen, kBlue, MakeColor(255, 128, 0), MakeColor(128, 0, 128)};
    std::vector<Shape> shapes;
    // Rows of arrows of each size, spaced from far apart to overlapping, up and down.
    int y = 4;
    for (int size : {1, 2, 3, 6, 12}) {
        for (int spacing : {40, 3 * size + 4, 2 * size + 2, 2 * size, size}) {
            for (int i = 0; i < 8; ++i) {
                const bool up = i % 2 == 0;
                shapes.push_back({arrow(6 + i * std::max(spacing, 1), up ? y : y + 3 * size, size, up),
                                  colours[i % 5], outline});
            }
            y += 4 * size + 4;
        }
    }
    // Spikes whose mitred tips reach well past their corners, with a polygon
    // drawn after each a few pixels beyond the tip, over where the mitre ends.
    for (int i = 0; i < 6; ++i) {
        const int x = 10 + 40 * i;
        const int width = 1 + i % 3;
        shapes.push_back({{{x, y}, {x + 2, y + 19}, {x + 4, y}}, colours[i % 5], Pen::Solid(kBlack, width)});
        const int below = y + 19 + (width == 3 ? 9 : 7) + (i < 3 ? 0 : 1);
        shapes.push_back({{{x - 4, below}, {x + 10, below}, {x + 3, below + 8}}, colours[(i + 1) % 5],
                          Pen::Solid(kBlack, width)});
    }
    y += 50;
    // Wide and dashed outlines, a hollow polygon and one without outline.
    for (int i = 0; i < 5; ++i) {
        const int x = 10 + 36 * i;
        Pen pen = i == 1 ? Pen::Solid(kBlue, 3) : i == 2 ? Pen{kPenStyleDash, 1, kBlack, PenCap::Flat, true} : outline;
        if (i == 4) pen = Pen{kPenStyleNull, 1, 0};
        shapes.push_back({{{x, y}, {x + 20, y + 4}, {x + 12, y + 22}, {x + 2, y + 14}}, colours[i], pen, i == 3});
        shapes.push_back({{{x + 10, y + 10}, {x + 30, y + 14}, {x + 22, y + 32}}, colours[(i + 2) % 5], pen});
    }
    y += 40;
    // Dots and small squares as the stop marks and bars of a chart, from
    // apart to overlapping, among arrows in the same pen.
    for (int spacing : {12, 7, 5, 3}) {
        for (int i = 0; i < 12; ++i) {
            const int x = 6 + i * spacing * 2;
            const Pen pen = i % 4 == 3 ? Pen{kPenStyleNull, 1, 0} : outline;
            shapes.push_back({{}, colours[i % 5], pen, false, Rect{x, y + i % 3, x + 5, y + 5 + i % 3}, true});
            shapes.push_back({{}, colours[(i + 2) % 5], pen, i % 5 == 4,
                              Rect{x + spacing, y + 8, x + spacing + 4 + i % 2, y + 14}, false});
            if (i % 3 == 0) shapes.push_back({arrow(x + spacing, y + 18, 3, true), colours[(i + 3) % 5], pen});
        }
        y += 32;
    }
    shapes.push_back({{}, kRed, Pen::Solid(kBlue, 3), false, Rect{200, y, 230, y + 20}, true});
    shapes.push_back({{}, kGreen, Pen::Solid(kBlue, 3), false, Rect{233, y + 2, 250, y + 20}, false});
    shapes.push_back({{}, kGreen, Pen{kPenStyleInsideFrame, 3, kBlack}, false, Rect{10, y, 40, y + 20}, false});
    shapes.push_back({{}, kBlue, Pen{kPenStyleInsideFrame, 3, kBlack}, false, Rect{44, y, 74, y + 20}, true});
    y += 30;
    // Unclipped (the picture's edge cuts the last arrows of the rows), and
    // clipped to a rectangle and to a polygon that cut through the rows.
    enum class Clip { None, Rectangle, Polygon };
    auto draw = [&](Clip clip, bool eachAlone) {
        return Canvas(260, y, [&](WxSurface& s) {
            if (clip == Clip::Rectangle) s.SetClipRect(Rect{21, 13, 191, y - 17});
            if (clip == Clip::Polygon) {
                const Point diamond[] = {{130, 0}, {259, y / 2}, {130, y - 1}, {0, y / 2}};
                s.SetClipPolygon(diamond, FillMode::Alternate);
            }
            s.SetBackgroundColor(kWhite);
            for (const Shape& shape : shapes) {
                s.SelectPen(shape.pen);
                s.SelectBrush(shape.hollow ? Brush::Hollow() : Brush::Solid(shape.fill));
                if (!shape.points.empty())
                    s.Polygon(shape.points);
                else if (shape.ellipse)
                    s.Ellipse(shape.box);
                else
                    s.Rectangle(shape.box);
                if (eachAlone) s.Flush();
            }
        }, false);
    };
    for (Clip clip : {Clip::None, Clip::Rectangle, Clip::Polygon}) {
        const Canvas together = draw(clip, false);
        const Canvas alone = draw(clip, true);
        std::string first;
        EXPECT_EQ(Differences(together.Image(), alone.Image(), first), 0)
            << "clip " << static_cast<int>(clip) << ": first at " << first << " (together, each alone)";
        EXPECT_NE(together.InkBox(), Rect{}) << "clip " << static_cast<int>(clip);
    }
}

TEST(WxSurface, EllipseArcAndBezierStayInTheirBounds) {
    Canvas c(100, 100, [](WxSurface& s) {
        s.SelectPen(Pen::Solid(kBlack));
        s.SelectBrush(Brush::Solid(kGreen));
        s.Ellipse(Rect{10, 10, 50, 40});
        s.SelectPen(Pen::Solid(kBlue));
        // The upper half of the circle in (60, 10)-(90, 40).
        s.Arc(Rect{60, 10, 90, 40}, Point{90, 25}, Point{60, 25});
        const Point curve[] = {{10, 90}, {20, 60}, {40, 60}, {50, 90}};
        s.PolyBezier(curve);
    });
    EXPECT_EQ(c.At(30, 25), kGreen);
    EXPECT_EQ(c.At(11, 11), kWhite) << "corners stay outside";
    EXPECT_NE(c.At(30, 10), kWhite) << "top of the outline";
    EXPECT_NE(c.At(75, 10), kWhite) << "top of the arc";
    EXPECT_EQ(c.At(75, 39), kWhite) << "the lower half is not drawn";
    EXPECT_NE(c.At(30, 68), kWhite) << "the curve's top";
    EXPECT_EQ(c.At(30, 85), kWhite);
}

// One surface measures and draws in several fonts and colours in turn, as a
// chart's axes and legends do: each measure is the current font's, and each
// text is drawn in the current colour, whatever was measured or drawn before.
TEST(WxSurface, TextFollowsFontAndColourChanges) {
    orva::platform::LogFont small;
    small.height = 100;
    small.weight = 400;
    small.SetFaceName(L"DejaVu Sans");
    orva::platform::LogFont large = small;
    large.height = 200;
    Size smallExtent, largeExtent, smallAgain;
    int smallHeight = 0, largeHeight = 0, smallHeightAgain = 0;
    Canvas c(300, 80, [&](WxSurface& s) {
        s.SetBackgroundMode(BackgroundMode::Transparent);
        s.SelectFont(small);
        smallExtent = s.TextExtent("Watermark");
        smallHeight = s.TextHeight();
        s.SetTextColor(kRed);
        s.TextOut(5, 5, "IIII");  // red, right after a measure in the same font
        s.SelectFont(large);
        largeExtent = s.TextExtent("Watermark");
        largeHeight = s.TextHeight();
        s.SelectFont(small);
        smallAgain = s.TextExtent("Watermark");
        smallHeightAgain = s.TextHeight();
        s.SetTextColor(kBlue);
        s.TextOut(5, 40, "IIII");  // the same font again, another colour
    });
    EXPECT_GT(largeExtent.cx, smallExtent.cx + smallExtent.cx / 2);
    EXPECT_GT(largeHeight, smallHeight + smallHeight / 2);
    EXPECT_EQ(smallAgain.cx, smallExtent.cx);
    EXPECT_EQ(smallAgain.cy, smallExtent.cy);
    EXPECT_EQ(smallHeightAgain, smallHeight);
    // The strokes' darkest pixels carry the colour the text was drawn in.
    auto inkOf = [&](int top, int bottom) {
        Color darkest = kWhite;
        int least = 3 * 255;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 60; ++x) {
                const Color p = c.At(x, y);
                const int sum = ColorRed(p) + ColorGreen(p) + ColorBlue(p);
                if (sum < least) {
                    least = sum;
                    darkest = p;
                }
            }
        return darkest;
    };
    const Color red = inkOf(0, 35), blue = inkOf(36, 80);
    EXPECT_TRUE(ColorRed(red) > 150 && ColorGreen(red) < 90 && ColorBlue(red) < 90) << std::hex << red;
    EXPECT_TRUE(ColorBlue(blue) > 150 && ColorRed(blue) < 90 && ColorGreen(blue) < 90) << std::hex << blue;
}

TEST(WxSurface, TextMetricsAndPlacement) {
    orva::platform::LogFont font;
    font.height = 100;
    font.weight = 400;
    font.SetFaceName(L"DejaVu Sans");
    Size extent;
    int height = 0;
    Canvas c(200, 60, [&](WxSurface& s) {
        s.SelectFont(font);
        s.SetTextColor(kBlack);
        s.SetBackgroundMode(BackgroundMode::Transparent);
        extent = s.TextExtent("Watermark");
        height = s.TextHeight();
        s.TextOut(10, 5, "Watermark");
    });
    EXPECT_GE(height, 12);
    EXPECT_LE(height, 20);
    EXPECT_EQ(extent.cy, height);
    EXPECT_GT(extent.cx, 40);
    const Rect ink = c.InkBox();
    ASSERT_FALSE(ink.IsEmpty()) << "text was drawn";
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.right, 10 + extent.cx + 1);
    EXPECT_LE(ink.bottom, 5 + extent.cy);

    // Right-aligned, vertically centred text in a rectangle, clipped to it.
    Canvas right(200, 60, [&](WxSurface& s) {
        s.SelectFont(font);
        s.SetBackgroundMode(BackgroundMode::Opaque);
        s.SetBackgroundColor(kGreen);
        Rect r{0, 0, 150, 60};
        s.DrawText(r, "12.50", TextFormat::kSingleLine | TextFormat::kRight | TextFormat::kVCenter);
    });
    const Rect box = right.InkBox();
    EXPECT_EQ(box.right, 150);
    EXPECT_NEAR((box.top + box.bottom) / 2.0, 30.0, 1.0);
    EXPECT_EQ(right.At(149, 30), kGreen) << "an opaque background fills the text's cell";
}

// A line far wider than its box is cut to what the box shows before it is
// laid out: the box shows the same pixels as the whole line clipped to it,
// set from the left and from the right, and a box of ordinary words draws
// every word of the line.
TEST(WxSurface, ALineCutToItsBoxShowsWhatTheWholeLineShows) {
    orva::platform::LogFont font;
    font.height = 100;
    font.weight = 400;
    font.SetFaceName(L"DejaVu Sans");
    std::string line;
    while (line.size() < 1500) line += "Harvest,basis/spread(" + std::to_string(line.size()) + ")";
    const struct {
        const char* name;
        unsigned align;
    } cases[] = {{"left", TextFormat::kLeft}, {"right", TextFormat::kRight}};
    for (const auto& c : cases) {
        const Rect box{20, 10, 140, 50};
        Canvas cut(160, 60, [&](WxSurface& s) {
            s.SelectFont(font);
            Rect r = box;
            s.DrawText(r, line, TextFormat::kWordBreak | c.align);
        });
        Canvas whole(160, 60, [&](WxSurface& s) {
            s.SelectFont(font);
            s.SetClipRect(box);
            const int x = c.align == TextFormat::kRight ? box.right - s.TextExtent(line).cx : box.left;
            s.TextOut(x, box.top, line);
        });
        ASSERT_FALSE(whole.InkBox().IsEmpty()) << c.name;
        int differing = 0;
        for (int y = 0; y < whole.Height(); ++y) {
            for (int x = 0; x < whole.Width(); ++x) differing += Near(cut.At(x, y), whole.At(x, y), 24) ? 0 : 1;
        }
        EXPECT_EQ(differing, 0) << c.name << ": pixels that differ from the whole line's";
    }
}

TEST(WxSurface, StretchedImage) {
    RgbaImage image{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 255}};
    Canvas c(40, 40, [&](WxSurface& s) { s.StretchImage(image, Rect{0, 0, 20, 20}); });
    EXPECT_TRUE(Near(c.At(2, 2), kRed, 8)) << Hex(c.At(2, 2));
    EXPECT_TRUE(Near(c.At(17, 2), kGreen, 8)) << Hex(c.At(17, 2));
    EXPECT_TRUE(Near(c.At(2, 17), kBlue, 8)) << Hex(c.At(2, 17));
    EXPECT_TRUE(Near(c.At(17, 17), kBlack, 8)) << Hex(c.At(17, 17));
    EXPECT_EQ(c.At(25, 25), kWhite);
}

TEST(WxSurface, HandsTheDcBackUnclipped) {
    wxBitmap bitmap(50, 50, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        {
            WxSurface s(dc);
            s.SetClipRect(Rect{0, 0, 10, 10});
            s.SelectPen(Pen::Solid(kRed, 5));
            s.Line({0, 0}, {5, 5});
        }
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawRectangle(30, 30, 10, 10);
    }
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(image.GetRed(35, 35), 0) << "the DC draws outside the surface's clip again";
    EXPECT_EQ(image.GetGreen(35, 35), 0);
}

TEST(WxSurface, ReportsDeviceFacts) {
    wxBitmap bitmap(10, 10, 24);
    wxMemoryDC dc(bitmap);
    WxSurface screen(dc);
    EXPECT_EQ(screen.PixelsPerInch(), (Size{96, 96}));
    EXPECT_FALSE(screen.IsPrinting());
    WxSurface::Options options;
    options.printing = true;
    options.pixelsPerInch = Size{600, 600};
    WxSurface printer(dc, options);
    EXPECT_TRUE(printer.IsPrinting());
    EXPECT_EQ(printer.PixelsPerInch(), (Size{600, 600}));
}

}  // namespace
}  // namespace orva::platform
