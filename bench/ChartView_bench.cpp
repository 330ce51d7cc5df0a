// Painting speed of the whole chart window: a 1600 x 900 window showing a
// contract month of the shipped sample data, painted into its off-screen
// bitmap as the window paints it (layout, fit of the drawn range and the
// price scale, both panes, splitter, strip, axes and corner), every zone
// afresh; and the repaint after which nothing changed (splitter and strip
// only), which each mouse move costs at least; a scroll step of one bar and a
// zoom step (the bar spacing one step narrower, then back), each with the
// repaint that follows, as the window's input handling runs them. The full
// paint is measured also with five indicator panels (Show All) and five
// price overlays switched on, and with ten price overlays and their legend
// lines (the goal: under 16 ms).
// The crude oil long-term daily chart with everything on (every study of Show
// All, every price overlay and their legend lines) is measured beside the same
// chart plain, zoomed out to one pixel a bar (about 1,150 bars on the pane)
// and at the usual spacing: the full paint, a one-bar scroll and a zoom step
// (one step wider and back). Goals: everything on within twice the plain
// chart at a pixel a bar, within 1.5 times at the usual spacing.
// Needs a display: run by hand as  xvfb-run -a build/bench/orva_bench
//   --benchmark_filter=ChartView
#include <benchmark/benchmark.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchWx.h"
#include "bench/SampleBooks.h"
#include "chartview/ChartDrawPanels.h"
#include "chart/OrvaChart.h"
#include "chartview/ChartViewController.h"
#include "chartview/ChartViewRenderer.h"
#include "document/DocObserver.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/ContractKey.h"
#include "marketdata/VDataSetOptions.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Registry.h"
#include "platform/wx/WxSurface.h"

#ifdef ORVA_SAMPLE_DATA_DIR
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kCorn = 1134;

/// The sample corn symbol in the process-wide database; its 20th contract month.
std::string SampleCornContract() {
    static const std::string code = []() -> std::string {
        orva::marketdata::VSymbolDatabase& db = orva::marketdata::TheSymbolDatabase();
        if (!db.HasSymbol(kCorn)) {
            orva::marketdata::VDataSetOptions::SetDefaultPricingFunction(
                orva::marketdata::VDataSetOptions::SetDefaultPricingFunction({}));
            const std::string folder = (fs::path(ORVA_SAMPLE_DATA_DIR) / "VSIDB").string();
            auto symbol = std::make_shared<orva::marketdata::VSymbolFutures>(&db, folder, kCorn);
            if (!symbol->LoadSymbolFile() || !db.AddSymbol(symbol, false)) return {};
        }
        auto* symbol = dynamic_cast<orva::marketdata::VSymbolFutures*>(db.GetSymbol(kCorn));
        if (symbol == nullptr) return {};
        auto it = symbol->ContractsBegin();
        for (int i = 0; i < 20 && it != symbol->ContractsEnd(); ++i) ++it;
        return it != symbol->ContractsEnd() ? it->first : std::string();
    }();
    return code;
}

enum class Step { FullPaint, FullPaintPanels, FullPaintTenOverlays, Unchanged, Scroll, Zoom };

/// Hands the book's hints to the controller, as the chart window does.
struct Forwarder : orva::document::DocObserver {
    orva::chartview::ChartViewController* controller = nullptr;
    void OnDocUpdate(int hint, void* argument) override { controller->OnHint(hint, argument); }
};

/// Every study of Show All shown and every price overlay with its legend line.
void SwitchEverythingOn(orva::chart::OrvaChart& chart) {
    auto& s = chart.settings;
    s.SHOW_ALL = 1;
    for (int study : orva::chartview::IndicatorPanels::ShowAllOrder(chart.prefsMOM.LINES_MOM != 0))
        chart.SetStudyShown(study, true);
    s.MAVG_SHOW = s.MAVG_SHOW1 = s.MAVG_SHOW2 = 1;
    s.SHOW_DON = s.SHOW_PSAR = s.SHOW_ZZ = s.SHOW_CRS = s.SHOW_ALLIGATOR = s.SHOW_KLT = s.SHOW_IKH = 1;
    chart.prefsBollinger.SHOW_BOLL = true;
    chart.prefsMAC.SHOW_10X8 = true;
    s.F9_TOGGLE = 1;
}

struct Chosen {
    bool oil = false;         ///< the crude oil long-term daily chart, else the corn contract month
    bool everything = false;  ///< everything on (SwitchEverythingOn)
    bool onePixel = false;    ///< zoomed out to one pixel a bar
};

void PaintWindow(benchmark::State& state, Step step, Chosen chosen = {}) {
    if (!orva::bench::WxReady()) {
        state.SkipWithError("no display");
        return;
    }
    orva::platform::ScopedMemoryRegistry registry;
    orva::document::OrvaBookChartFactory factory;
    orva::document::COrvaDoc doc(factory);
    if (chosen.oil) {
        if (!orva::bench::SampleMarketsLoaded() || !doc.AddChart(orva::marketdata::ContractKey(500016, "$LD"))) {
            state.SkipWithError("the sample crude oil chart cannot be built");
            return;
        }
    } else {
        const std::string contract = SampleCornContract();
        if (contract.empty()) {
            state.SkipWithError("sample data not found");
            return;
        }
        if (!doc.AddChart(orva::marketdata::ContractKey(kCorn, contract))) {
            state.SkipWithError("the sample chart cannot be built");
            return;
        }
    }
    if (chosen.everything) SwitchEverythingOn(*doc.GetCurrentChart()->GetOrvaChart());
    if (step == Step::FullPaintPanels) {
        // Five indicator panels (Show All) and five price overlays.
        orva::chart::OrvaChart* chart = doc.GetCurrentChart()->GetOrvaChart();
        auto& s = chart->settings;
        s.SHOW_ALL = 1;
        for (int study : {22, 11, 29, 3, 1}) chart->SetStudyShown(study, true);
        s.MAVG_SHOW = s.SHOW_DON = s.SHOW_ALLIGATOR = s.SHOW_KLT = s.SHOW_IKH = 1;
    }
    if (step == Step::FullPaintTenOverlays) {
        // Ten price overlays with their legend lines.
        orva::chart::OrvaChart* chart = doc.GetCurrentChart()->GetOrvaChart();
        auto& s = chart->settings;
        s.MAVG_SHOW = s.MAVG_SHOW1 = s.MAVG_SHOW2 = 1;
        s.SHOW_DON = s.SHOW_PSAR = s.SHOW_ZZ = s.SHOW_CRS = s.SHOW_ALLIGATOR = s.SHOW_KLT = s.SHOW_IKH = 1;
        chart->prefsBollinger.SHOW_BOLL = true;
        chart->prefsMAC.SHOW_10X8 = true;
        s.F9_TOGGLE = 1;
    }
    orva::chartview::ChartViewRenderer renderer;
    orva::chartview::ChartViewController controller(renderer);
    controller.SetDocument(&doc);
    Forwarder forwarder;
    forwarder.controller = &controller;
    doc.AddObserver(&forwarder);
    wxBitmap bitmap(kWidth, kHeight, 24);
    wxMemoryDC dc(bitmap);
    const orva::chartview::Rect client{0, 0, kWidth, kHeight};
    {
        orva::platform::WxSurface surface(dc);
        renderer.Paint(surface, &doc, client);  // the first layout
    }
    // Zoomed out step by step, as the bar spacing button does, to a pixel a bar.
    for (int i = 0; chosen.onePixel && renderer.Geometry().Pitch() > 1 && i < 40; ++i) {
        controller.StepBarSpacing(true);
        orva::platform::WxSurface surface(dc);
        renderer.Paint(surface, &doc, client);
    }
    if (chosen.onePixel && renderer.Geometry().Pitch() != 1) {
        state.SkipWithError("the chart did not zoom out to a pixel a bar");
        return;
    }
    // Room on both sides of the current bar for the scroll steps.
    controller.ScrollByPixels(10 * renderer.Geometry().Pitch());
    bool forth = true;
    for (auto _ : state) {
        switch (step) {
            case Step::FullPaint:
            case Step::FullPaintPanels:
            case Step::FullPaintTenOverlays: renderer.SetAllDirty(); break;
            case Step::Unchanged: break;
            case Step::Scroll: controller.ScrollByPixels(forth ? renderer.Geometry().Pitch() : -renderer.Geometry().Pitch()); break;
            case Step::Zoom: controller.StepBarSpacing(chosen.onePixel ? !forth : forth); break;
        }
        forth = !forth;
        orva::platform::WxSurface surface(dc);
        renderer.Paint(surface, &doc, client);
        surface.Flush();
    }
    doc.RemoveObserver(&forwarder);
    const orva::chartview::ChartViewGeometry& g = renderer.Geometry();
    state.counters["bars"] = g.drawEnd - g.drawStart + 1;
}

void BM_ChartViewFullPaint(benchmark::State& state) { PaintWindow(state, Step::FullPaint); }
void BM_ChartViewFullPaintFivePanels(benchmark::State& state) { PaintWindow(state, Step::FullPaintPanels); }
void BM_ChartViewFullPaintTenOverlays(benchmark::State& state) { PaintWindow(state, Step::FullPaintTenOverlays); }
void BM_ChartViewRepaintUnchanged(benchmark::State& state) { PaintWindow(state, Step::Unchanged); }
void BM_ChartViewScrollOneBar(benchmark::State& state) { PaintWindow(state, Step::Scroll); }
void BM_ChartViewZoomStep(benchmark::State& state) { PaintWindow(state, Step::Zoom); }

// The crude oil long-term daily chart, plain and with everything on, at a
// pixel a bar and at the usual spacing.
void BM_OilPlainOnePixel(benchmark::State& state) { PaintWindow(state, Step::FullPaint, {true, false, true}); }
void BM_OilEverythingOnePixel(benchmark::State& state) { PaintWindow(state, Step::FullPaint, {true, true, true}); }
void BM_OilPlainOnePixelScroll(benchmark::State& state) { PaintWindow(state, Step::Scroll, {true, false, true}); }
void BM_OilEverythingOnePixelScroll(benchmark::State& state) { PaintWindow(state, Step::Scroll, {true, true, true}); }
void BM_OilPlainOnePixelZoom(benchmark::State& state) { PaintWindow(state, Step::Zoom, {true, false, true}); }
void BM_OilEverythingOnePixelZoom(benchmark::State& state) { PaintWindow(state, Step::Zoom, {true, true, true}); }
void BM_OilPlain(benchmark::State& state) { PaintWindow(state, Step::FullPaint, {true, false, false}); }
void BM_OilEverything(benchmark::State& state) { PaintWindow(state, Step::FullPaint, {true, true, false}); }
void BM_OilPlainScroll(benchmark::State& state) { PaintWindow(state, Step::Scroll, {true, false, false}); }
void BM_OilEverythingScroll(benchmark::State& state) { PaintWindow(state, Step::Scroll, {true, true, false}); }

BENCHMARK(BM_ChartViewFullPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ChartViewFullPaintFivePanels)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ChartViewFullPaintTenOverlays)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ChartViewRepaintUnchanged)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ChartViewScrollOneBar)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ChartViewZoomStep)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OilPlainOnePixel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OilEverythingOnePixel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OilPlainOnePixelScroll)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OilEverythingOnePixelScroll)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OilPlainOnePixelZoom)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OilEverythingOnePixelZoom)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OilPlain)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OilEverything)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OilPlainScroll)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OilEverythingScroll)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
#endif
