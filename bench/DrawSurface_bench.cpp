// Drawing speed of the wx drawing surface on a 1600 x 900 off-screen picture:
// OHLC bars (a high-low line and two ticks per bar, three pen colours) batched
// per pen, stroked segment by segment, and without anti-aliasing; and a
// chart-like frame with background, grids, bars, an average line and text.
// Target 0 is a wxBitmap through a wxMemoryDC (on GTK its pixels live in the
// display server, so the real time counts the server's work), target 1 a
// wxImage through a graphics context (drawn in this process).
// Needs a display: run by hand as  xvfb-run -a build/bench/orva_bench
//   --benchmark_filter=DrawSurface
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/init.h>
#include <memory>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchWx.h"
#include "platform/wx/WxSurface.h"

namespace {

using namespace orva::platform;

constexpr int kWidth = 1600;
constexpr int kHeight = 900;

using orva::bench::WxReady;

struct Bar {
    int x, open, high, low, close;
};

// A random walk of bars spread over the width, in screen coordinates.
std::vector<Bar> MakeBars(int count) {
    std::vector<Bar> bars;
    bars.reserve(count);
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 16) % 41) - 20;
    };
    int price = kHeight / 2;
    for (int i = 0; i < count; ++i) {
        const int open = price;
        price = std::clamp(price + next(), 60, kHeight - 60);
        const int close = price;
        const int high = std::min(open, close) - std::abs(next()) / 2;
        const int low = std::max(open, close) + std::abs(next()) / 2;
        bars.push_back({10 + static_cast<int>(static_cast<long long>(i) * (kWidth - 20) / count), open, high, low, close});
    }
    return bars;
}

const Color kColors[3] = {MakeColor(0, 200, 0), MakeColor(220, 0, 0), MakeColor(0, 0, 0)};

int ColorIndex(const Bar& bar) { return bar.close < bar.open ? 0 : bar.close > bar.open ? 1 : 2; }

void DrawBarsBatched(WxSurface& s, const std::vector<Bar>& bars) {
    std::vector<Segment> groups[3];
    for (auto& g : groups) g.reserve(bars.size() * 3);
    for (const Bar& b : bars) {
        auto& g = groups[ColorIndex(b)];
        g.push_back({{b.x - 2, b.open}, {b.x, b.open}});
        g.push_back({{b.x + 3, b.close}, {b.x, b.close}});
        g.push_back({{b.x, b.high}, {b.x, b.low + 1}});
    }
    for (int i = 0; i < 3; ++i) {
        s.SelectPen(Pen::Solid(kColors[i], 1, PenCap::Flat));
        s.DrawSegments(groups[i]);
    }
}

void DrawBarsOneByOne(WxSurface& s, const std::vector<Bar>& bars) {
    for (const Bar& b : bars) {
        s.SelectPen(Pen::Solid(kColors[ColorIndex(b)], 1, PenCap::Flat));
        s.Line({b.x - 2, b.open}, {b.x, b.open});
        s.Flush();
        s.Line({b.x + 3, b.close}, {b.x, b.close});
        s.Flush();
        s.Line({b.x, b.high}, {b.x, b.low + 1});
        s.Flush();
    }
}

template <typename Draw>
void RunOnBitmap(benchmark::State& state, bool antialias, Draw draw) {
    if (!WxReady()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    WxSurface::Options options;
    options.antialias = antialias;
    if (state.range(1) == 1) {
        wxImage image(kWidth, kHeight);
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        for (auto _ : state) {
            WxSurface s(*gc, options);
            draw(s);
        }
        return;
    }
    wxBitmap bitmap(kWidth, kHeight, 24);
    wxMemoryDC dc(bitmap);
    for (auto _ : state) {
        WxSurface s(dc, options);
        draw(s);
    }
}

void BM_DrawSurface_OhlcBatched(benchmark::State& state) {
    const auto bars = MakeBars(static_cast<int>(state.range(0)));
    RunOnBitmap(state, true, [&](WxSurface& s) {
        s.FillRect(Rect{0, 0, kWidth, kHeight}, 0xFFFFFF);
        DrawBarsBatched(s, bars);
    });
}
BENCHMARK(BM_DrawSurface_OhlcBatched)
    ->ArgsProduct({{300, 5000}, {0, 1}})
    ->ArgNames({"bars", "image"})
    ->Unit(benchmark::kMillisecond);

void BM_DrawSurface_OhlcBatchedAliased(benchmark::State& state) {
    const auto bars = MakeBars(static_cast<int>(state.range(0)));
    RunOnBitmap(state, false, [&](WxSurface& s) {
        s.FillRect(Rect{0, 0, kWidth, kHeight}, 0xFFFFFF);
        DrawBarsBatched(s, bars);
    });
}
BENCHMARK(BM_DrawSurface_OhlcBatchedAliased)
    ->ArgsProduct({{5000}, {0, 1}})
    ->ArgNames({"bars", "image"})
    ->Unit(benchmark::kMillisecond);

void BM_DrawSurface_OhlcSegmentBySegment(benchmark::State& state) {
    const auto bars = MakeBars(static_cast<int>(state.range(0)));
    RunOnBitmap(state, true, [&](WxSurface& s) {
        s.FillRect(Rect{0, 0, kWidth, kHeight}, 0xFFFFFF);
        DrawBarsOneByOne(s, bars);
    });
}
BENCHMARK(BM_DrawSurface_OhlcSegmentBySegment)
    ->ArgsProduct({{5000}, {0, 1}})
    ->ArgNames({"bars", "image"})
    ->Unit(benchmark::kMillisecond);

// Background, a light grid every 6 pixels (solid, or dotted: pen style 2),
// a dark grid every 48, the bars, a 20-bar average line and a watermark text.
void BM_DrawSurface_ChartFrame(benchmark::State& state) {
    const auto bars = MakeBars(static_cast<int>(state.range(0)));
    std::vector<Point> average;
    for (std::size_t i = 20; i < bars.size(); ++i) {
        int sum = 0;
        for (std::size_t j = i - 20; j < i; ++j) sum += bars[j].close;
        average.push_back({bars[i].x, sum / 20});
    }
    orva::platform::LogFont font;
    font.height = 110;
    font.weight = 400;
    font.SetFaceName(L"Georgia");
    RunOnBitmap(state, true, [&](WxSurface& s) {
        s.SetClipRect(Rect{0, 0, kWidth, kHeight});
        s.FillRect(Rect{0, 0, kWidth, kHeight}, MakeColor(255, 255, 240));
        std::vector<Segment> light;
        std::vector<Segment> dark;
        for (int x = 3; x < kWidth; x += 6) (x % 48 == 3 ? dark : light).push_back({{x, 0}, {x, kHeight}});
        for (int y = 3; y < kHeight; y += 6) (y % 48 == 3 ? dark : light).push_back({{0, y}, {kWidth, y}});
        s.SelectPen(Pen{static_cast<int>(state.range(2)), 1, MakeColor(220, 220, 220)});
        s.DrawSegments(light);
        s.SelectPen(Pen::Solid(MakeColor(180, 180, 180)));
        s.DrawSegments(dark);
        DrawBarsBatched(s, bars);
        s.SelectPen(Pen::Solid(MakeColor(0, 0, 255), 2));
        s.Polyline(average);
        s.SelectFont(font);
        s.SetBackgroundMode(BackgroundMode::Transparent);
        s.SetTextColor(MakeColor(80, 80, 80));
        s.TextOut(9, kHeight - s.TextHeight() - 5, "www.example.com");
    });
}
BENCHMARK(BM_DrawSurface_ChartFrame)
    ->ArgsProduct({{300, 5000}, {0, 1}, {kPenStyleSolid, kPenStyleDot}})
    ->ArgNames({"bars", "image", "lightgrid"})
    ->Unit(benchmark::kMillisecond);

// A text tool's box of 128 x 64 pixels holding 2 MB of words, wrapped at
// its width and drawn clipped to it, as a text tool paints at every repaint.
void BM_DrawSurface_TwoMegabytesInATextBox(benchmark::State& state) {
    std::string text;
    while (text.size() < (std::size_t{2} << 20)) text += "harvest basis spread ";
    RunOnBitmap(state, true, [&](WxSurface& s) {
        Rect box{100, 100, 228, 164};
        s.DrawText(box, text, TextFormat::kWordBreak);
    });
}
BENCHMARK(BM_DrawSurface_TwoMegabytesInATextBox)->Args({0, 0})->ArgNames({"", "image"})->Unit(benchmark::kMillisecond);

// The same box holding 2 MB that the text tool paints in other shapes: one
// line without a place to break it (a pasted hash or a file of one record),
// set from the left, centred or from the right; and 100,000 lines of 20
// characters. One long line should cost no more than the same bytes in lines.
void BM_DrawSurface_TwoMegabytesOnOneLine(benchmark::State& state) {
    std::string text;
    while (text.size() < (std::size_t{2} << 20)) text += "harvest-basis-spread";
    const unsigned align = state.range(0) == 1 ? TextFormat::kCenter : state.range(0) == 2 ? TextFormat::kRight : TextFormat::kLeft;
    RunOnBitmap(state, true, [&](WxSurface& s) {
        Rect box{100, 100, 228, 164};
        s.DrawText(box, text, TextFormat::kWordBreak | align);
    });
}
BENCHMARK(BM_DrawSurface_TwoMegabytesOnOneLine)
    ->ArgsProduct({{0, 1, 2}, {0}})
    ->ArgNames({"align", "image"})
    ->Unit(benchmark::kMillisecond);

void BM_DrawSurface_TwoMegabytesInLines(benchmark::State& state) {
    std::string text;
    while (text.size() < (std::size_t{2} << 20)) text += "harvest basis sprd\r\n";
    RunOnBitmap(state, true, [&](WxSurface& s) {
        Rect box{100, 100, 228, 164};
        s.DrawText(box, text, TextFormat::kWordBreak);
    });
}
BENCHMARK(BM_DrawSurface_TwoMegabytesInLines)->Args({0, 0})->ArgNames({"", "image"})->Unit(benchmark::kMillisecond);

}  // namespace
