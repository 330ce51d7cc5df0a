// Painting speed of the chart painter: a full 1600 x 900 price pane of the
// shipped sample data (background, grids, price bars, watermark) painted by
// ChartDraw through the wx drawing surface onto an off-screen bitmap, with the
// geometry set as the chart window sets it; and a long-term chart zoomed out
// to 5,000 bars of one pixel each. Target: a median under 16 ms for the first
// and under 50 ms for the second.
// Needs a display: run by hand as  xvfb-run -a build/bench/orva_bench
//   --benchmark_filter=ChartDraw
#include <benchmark/benchmark.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchWx.h"
#include "chart/ChartTestFixtures.h"
#include "bench/SampleCorn.h"
#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"
#include "marketdata/VDataSetOptions.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Registry.h"
#include "platform/wx/WxSurface.h"

#ifdef ORVA_SAMPLE_DATA_DIR
namespace {

namespace fs = std::filesystem;
using orva::platform::Rect;

constexpr int kWidth = 1600;
constexpr int kHeight = 900;

// Lays the chart out as the chart window does: the bars from `first` to
// `last` from x = pitch / 2, the price range of the drawn bars with a tenth
// of room above and below over the pane's height.
void LayOut(orva::chart::OrvaChart& chart, orva::chartview::ChartDraw& painter, int first, int last, int pitch) {
    chart.DRAW_START = first;
    chart.drawEnd = last;
    chart.SetCurrentBar(last);
    chart.settings.SHOW_BUYSELL = 0;  // no room for markers: the bars fill the height
    painter.chart = &chart;
    painter.barSpacing = static_cast<float>(pitch);
    painter.gridPitch = pitch;
    painter.firstBarX = pitch / 2;
    painter.rangePixelsPerPrice = 1.0;
    painter.PrepareVisibleBars();
    const double room = (painter.visibleHigh - painter.visibleLow) / 10.0;
    chart.DRAW_HIGH = static_cast<float>(painter.visibleHigh + room);
    chart.drawLow = static_cast<float>(painter.visibleLow - room);
    painter.pixelsPerPrice = kHeight / (chart.DRAW_HIGH - chart.drawLow);
    painter.rangePixelsPerPrice = painter.pixelsPerPrice;
}

void Paint(benchmark::State& state, orva::chart::OrvaChart& chart, orva::chartview::ChartDraw& painter) {
    wxBitmap bitmap(kWidth, kHeight, 24);
    wxMemoryDC dc(bitmap);
    for (auto _ : state) {
        orva::platform::WxSurface surface(dc);
        painter.Draw(surface, Rect{0, 0, kWidth, kHeight}, nullptr);
        surface.Flush();
    }
    state.counters["bars"] = chart.drawEnd - std::max(chart.DRAW_START, 0) + 1;
}

void BM_ChartDraw_SampleFullPane(benchmark::State& state) {
    if (!orva::bench::WxReady()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    orva::platform::ScopedMemoryRegistry registry;
    // The last bars of the corn continuation, as many as fill the pane.
    orva::chart::OrvaChart chart;
    if (!orva::bench::LoadSampleCornContinuation(chart)) {
        state.SkipWithError("the sample corn continuation did not load");
        return;
    }
    chart.settings.TICK_STYLE = static_cast<int>(state.range(0));
    chart.settings.SHOW_GRID_LIGHT = 1;
    chart.settings.SHOW_GRID_DARK = 1;
    chart.settings.GRID_VALUES.fill(16);  // 6 pixels a bar at 96 pixels per inch
    chart.settings.GRID_BOLD_VALUES.fill(8);
    orva::chartview::ChartDraw painter(true);
    const int pitch = 6;
    const int count = chart.GetBarCount();
    LayOut(chart, painter, std::max(count - kWidth / pitch + 1, 0), count - 1, pitch);
    Paint(state, chart, painter);
}
BENCHMARK(BM_ChartDraw_SampleFullPane)->Arg(0)->Arg(3)->ArgName("style")->Unit(benchmark::kMillisecond);

void BM_ChartDraw_LongTermFiveThousandBars(benchmark::State& state) {
    if (!orva::bench::WxReady()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    orva::platform::ScopedMemoryRegistry registry;
    orva::chart::OrvaChart sample;
    if (!orva::bench::LoadSampleCornContinuation(sample)) {
        state.SkipWithError("the sample corn continuation did not load");
        return;
    }
    // The continuation's bars, repeated back to back (dates running on) up
    // to 5,000 bars when the sample holds fewer.
    constexpr int kBars = 5000;
    orva::chart::test::MonthFixture month;
    orva::marketdata::VDate date = sample.GetBarDate(0);
    for (int i = 0; i < kBars; ++i) {
        const int j = i % sample.GetBarCount();
        month.Add(date, sample.GetOpen(j), sample.GetHigh(j), sample.GetLow(j), sample.GetClose(j));
        date += 1;
    }
    orva::chart::OrvaChart chart;
    month.BindTo(chart, orva::chart::chart_type::kLongTermDaily);
    chart.settings.TICK_STYLE = static_cast<int>(state.range(0));
    chart.settings.SHOW_GRID_LIGHT = 1;
    chart.settings.SHOW_GRID_DARK = 1;
    chart.settings.GRID_VALUES.fill(96);  // one pixel a bar
    chart.settings.GRID_BOLD_VALUES.fill(20);
    orva::chartview::ChartDraw painter(true);
    LayOut(chart, painter, 0, kBars - 1, 1);
    Paint(state, chart, painter);
}
BENCHMARK(BM_ChartDraw_LongTermFiveThousandBars)->Arg(0)->Arg(2)->ArgName("style")->Unit(benchmark::kMillisecond);

}  // namespace
#endif
