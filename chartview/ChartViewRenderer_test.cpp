/*
 * Checks what the chart window's renderer paints by running it against a surface that records draw
 * calls instead of showing them. A shared fixture supplies a memory registry, a document and a
 * renderer; a test adds charts, paints, and then reads back fills, lines and texts together with
 * the renderer's geometry, dirty flags and paint outcome. State carries over from one paint to the
 * next (dirty flags, sizes, caption slide, pointed chart), so the order of paints inside a test is
 * part of what it checks. Printing runs as BeginPrinting, PaintPage, EndPrinting between screen
 * paints, and the screen's state must come through it unchanged.
 */
#include "chartview/ChartViewRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawPanels.h"
#include "chartview/NumberText.h"
#include "chartview/ChartViewTesting.h"
#include "document/COrvaDoc.h"
#include "document/FakeBookChart.h"
#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "tools/ToolCrosshair.h"
#include "trading/AccountHost.h"

namespace orva::chartview {
namespace {

using orva::platform::DrawCall;
using orva::platform::RecordingSurface;
using test::TestBookChart;

// Serves both as the client area handed to Paint and as the reference for expected numbers: the
// printing test's panel share of one third is 200 of these 600 pixels, so changing the height
// changes that expectation too.
const Rect kRendererClient{0, 0, 800, 600};

// Google Test builds a new fixture for each test, so charts, settings and dirty flags don't leak
// from one test to another. Within a test they do persist, and several tests rely on that.
class RendererTest : public testing::Test {
protected:
    // Takes the reference before the move, because the unique_ptr is null afterwards. The document
    // then owns the chart, so the reference must not be used once the document drops it. Zero bars
    // is a valid argument and gives a chart that paints as the empty state.
    TestBookChart& AddChart(int bars) {
        auto chart = std::make_unique<TestBookChart>(bars);
        TestBookChart& ref = *chart;
        doc_.InsertChart(std::move(chart));
        return ref;
    }
    // Stores the mode as the raw four bytes of an int32, so the variable's type and the size
    // passed must stay in step. Tests call it before the paint that should see the mode.
    static void SetPlayMode(std::int32_t mode) {
        orva::settings::SetProgVal(orva::settings::setting::PLAY_END_TWO, &mode, sizeof mode);
    }
    /// Whether some fill of the chart background lies inside the rectangle.
    static bool BackgroundFilledIn(const RecordingSurface& surface, const Rect& zone) {
        // Containment is required, not mere overlap: a fill that spans the price area and the
        // panel counts for neither, so a hit shows that this zone was painted on its own. Empty
        // rectangles are skipped because they could lie inside a zone without painting a pixel.
        for (const Rect& r : surface.FilledRects(test::kViewBackground)) {
            if (!r.IsEmpty() && r.left >= zone.left && r.right <= zone.right && r.top >= zone.top &&
                r.bottom <= zone.bottom)
                return true;
        }
        return false;
    }

    // Declaration order matters here. The registry comes first so that it exists before the
    // document and the renderer and is destroyed after them, and the factory must precede the
    // document that is constructed from it.
    orva::platform::ScopedMemoryRegistry registry_;
    orva::document::test::FakeChartFactory factory_;
    orva::document::COrvaDoc doc_{factory_};
    ChartViewRenderer renderer_;
};

TEST_F(RendererTest, WithoutADocumentNothingIsPainted) {
    RecordingSurface surface;
    const PaintOutcome outcome = renderer_.Paint(surface, nullptr, kRendererClient);
    EXPECT_FALSE(outcome.painted);
    EXPECT_TRUE(surface.Calls().empty()) << surface.Dump();
}

TEST_F(RendererTest, OnlyDirtyZonesArePaintedAgain) {
    AddChart(200);
    RecordingSurface surface;
    renderer_.Paint(surface, &doc_, kRendererClient);
    // Copied by value, since Zones() returns a reference into the geometry that the later paints
    // record again.
    const ViewZones zones = renderer_.Zones();
    ASSERT_TRUE(BackgroundFilledIn(surface, zones.priceAreaRect)) << surface.Dump();
    ASSERT_TRUE(BackgroundFilledIn(surface, zones.panelRect)) << surface.Dump();

    struct Case {
        // The lambdas capture nothing, which is what lets them convert to the plain function
        // pointer in `mark`.
        const char* name;
        void (*mark)(DirtyFlags&);
        bool price, panel;
    } cases[] = {
        {"nothing dirty: only the splitter and the strip", [](DirtyFlags&) {}, false, false},
        {"price area", [](DirtyFlags& d) { d.priceArea = true; }, true, false},
        {"indicator panel", [](DirtyFlags& d) { d.panelArea = true; }, false, true},
        {"full redraw", [](DirtyFlags& d) { d.fullRedraw = true; }, true, true},
    };
    for (const Case& c : cases) {
        // Each case marks its zone on top of what the previous paint left. This works only because
        // a paint clears the flags it has served; a flag left set would make the next case paint a
        // zone it doesn't expect.
        c.mark(renderer_.Dirty());
        // Drops the earlier calls, so the fills found below belong to this paint alone.
        surface.Clear();
        renderer_.Paint(surface, &doc_, kRendererClient);
        EXPECT_EQ(BackgroundFilledIn(surface, zones.priceAreaRect), c.price) << c.name;
        EXPECT_EQ(BackgroundFilledIn(surface, zones.panelRect), c.panel) << c.name;
        // The splitter and the navigation strip are painted on every paint.
        EXPECT_FALSE(surface.FilledRects(FrameColours{}.face).empty()) << c.name;
        EXPECT_FALSE(renderer_.Dirty().priceArea || renderer_.Dirty().panelArea || renderer_.Dirty().fullRedraw)
            << c.name;
    }
}

TEST_F(RendererTest, NavigationStripNamesTheChartOrSaysThereIsNone) {
    // The same renderer paints first without and then with a chart, so this also covers leaving
    // the empty state. Separate surfaces keep the first paint's text out of the second search.
    RecordingSurface empty;
    renderer_.Paint(empty, &doc_, kRendererClient);
    EXPECT_NE(empty.FindText("No Open Charts"), nullptr) << empty.Dump();

    AddChart(50);
    RecordingSurface withChart;
    renderer_.Paint(withChart, &doc_, kRendererClient);
    EXPECT_EQ(withChart.FindText("No Open Charts"), nullptr);
    EXPECT_TRUE(renderer_.Geometry().hasChart);
}

TEST_F(RendererTest, ProgressTextShowsWhileChartsLoadOrUnload) {
    // While a book loads, the current chart may have no bars yet; while it
    // unloads there may be no chart at all. Either way the empty state shows
    // the document's progress text.
    struct Case {
        const char* name;
        int bars;  ///< -1: no chart
    } cases[] = {{"no chart", -1}, {"chart without bars", 0}};
    for (const Case& c : cases) {
        orva::document::COrvaDoc doc(factory_);
        // With -1 the book stays empty and with 0 it gets a chart that has no bars. These are
        // different routes to the same result: hasChart is false and the progress text shows.
        if (c.bars >= 0) doc.InsertChart(std::make_unique<TestBookChart>(c.bars));
        doc.SetProgressText(L"Loading Chart: ZC2014Z");
        ChartViewRenderer renderer;
        RecordingSurface surface;
        renderer.Paint(surface, &doc, kRendererClient);
        EXPECT_FALSE(renderer.Geometry().hasChart) << c.name;
        EXPECT_NE(surface.FindText("Loading Chart: ZC2014Z"), nullptr) << c.name << "\n" << surface.Dump();
    }
    // A chart with bars shows the chart, not the progress text.
    AddChart(50);
    doc_.SetProgressText(L"Loading Chart: ZC2014Z");
    RecordingSurface surface;
    renderer_.Paint(surface, &doc_, kRendererClient);
    EXPECT_EQ(surface.FindText("Loading Chart: ZC2014Z"), nullptr);
}

TEST_F(RendererTest, ToolsAreDrawnWithThePaintsGeometryAsTheViewScrolls) {
    // A crosshair on a bar's centre: its vertical line stands where the
    // painted bars put that bar, before and after the view moves.
    TestBookChart& book = AddChart(300);
    orva::chart::OrvaChart& chart = book.Chart();
    const std::uint8_t show = 1;
    orva::settings::SetProgVal(orva::settings::setting::SHOW_TOOLS, &show, sizeof show);
    RecordingSurface first;
    renderer_.Paint(first, &doc_, kRendererClient);
    // Ten bars in from the last drawn one, so the bar has room to stay in view when the range
    // moves three bars later or ten bars earlier.
    const int bar = renderer_.Geometry().drawEnd - 10;
    // A colour of the tool's own, by which its lines are picked out of everything else the paint
    // records.
    constexpr Color kCross = orva::platform::MakeColor(20, 180, 60);
    auto tool = std::make_unique<orva::tools::ToolCrosshair>();
    tool->SetFlag(orva::tools::ToolCrosshair::kVertical, true);
    // With the horizontal line off, the first line found in the tool's colour is the vertical one,
    // which the checks on `lines.front()` depend on.
    tool->SetFlag(orva::tools::ToolCrosshair::kHorizontal, false);
    orva::tools::ToolStyle style = tool->GetStyle();
    style.foreground = orva::platform::LogPen{0, {1, 0}, kCross};
    tool->SetStyle(style);
    tool->SetSelected(false);
    // The chart takes ownership and hands back a plain pointer. The tool is added before the next
    // paint so that this paint gives it the geometry in which the drag's pixel position is then
    // read.
    orva::tools::Tool* placed = chart.AddTool(std::move(tool));
    // Placed with the mouse on the bar's centre, in the geometry of a paint.
    renderer_.SetAllDirty();
    RecordingSurface second;
    renderer_.Paint(second, &doc_, kRendererClient);
    placed->DragHandle(renderer_.Geometry().BarX(bar), renderer_.Geometry().PriceY(chart.GetClose(bar)), 0, true);
    struct Case {
        const char* name;
        int scrollPixels;
    } cases[] = {{"as painted", 0}, {"three bars later", -18}, {"ten bars earlier", 60}};
    for (const Case& c : cases) {
        if (c.scrollPixels != 0) {
            // Scrolling moves the first drawn bar; the next paint hands the tools the new range.
            chart.DRAW_START -= c.scrollPixels / 6;
            renderer_.Dirty().toolContext = true;
        }
        renderer_.SetAllDirty();
        RecordingSurface s;
        renderer_.Paint(s, &doc_, kRendererClient);
        const ChartViewGeometry& g = renderer_.Geometry();
        const std::vector<orva::platform::Segment> lines = s.LinesInColor(kCross);
        ASSERT_FALSE(lines.empty()) << c.name;
        // Both ends must have the x of the bar's centre, which shows that the line is vertical as
        // well as in the right place.
        EXPECT_EQ(lines.front().from.x, g.BarX(bar)) << c.name << ": first drawn bar " << g.drawStart;
        EXPECT_EQ(lines.front().to.x, g.BarX(bar)) << c.name;
    }
}

TEST_F(RendererTest, PaintedGeometryFollowsTheFit) {
    TestBookChart& book = AddChart(300);
    RecordingSurface surface;
    renderer_.Paint(surface, &doc_, kRendererClient);
    const ChartViewGeometry& g = renderer_.Geometry();
    const orva::chart::OrvaChart& chart = book.Chart();
    EXPECT_EQ(g.drawStart, chart.DRAW_START);
    // Bars count from 0, so the last of 300 is bar 299 and the view ends at the newest bar.
    EXPECT_EQ(g.drawEnd, 299);
    EXPECT_FLOAT_EQ(g.barSpacing, 6.0f);
    EXPECT_EQ(g.darkInterval, 8);
    // The painter got the window's scale and shift.
    EXPECT_DOUBLE_EQ(renderer_.PriceDraw().pixelsPerPrice, g.pixelsPerPrice);
    EXPECT_EQ(renderer_.PriceDraw().firstBarX, g.firstBarX);
    // The highest drawn bar lies inside the price area, a tenth of the range below its top.
    float high = 0, low = 0;
    int first = g.drawStart, last = g.drawEnd;
    ASSERT_TRUE(chart.ScanHighLow(high, low, first, last));
    const int area = g.zones.priceAreaRect.Height();
    // With a tenth of the range left free above and below, the area covers 1.2 ranges, so each
    // margin is 0.1 / 1.2 = 1/12 of its height. The 1.5 pixels allow for rounding.
    EXPECT_NEAR(g.PriceY(high) - g.zones.priceAreaRect.top, area / 12.0, 1.5);
    EXPECT_NEAR(g.zones.priceAreaRect.bottom - g.PriceY(low), area / 12.0, 1.5);
}

TEST_F(RendererTest, PlayToEndFollowUps) {
    struct Case {
        const char* name;
        std::int32_t mode;
        std::vector<int> hints;
        bool keepInSight;
    } cases[] = {
        {"never", 0, {}, false},
        {"all charts: the first chart goes to its last bar", 2, {orva::document::hint::kPositionLastBar}, false},
        {"lock charts to date: a new chart is opened at its last bar", 3,
         {orva::document::hint::kOpenedAtLastBar, orva::document::hint::kPositionLastBar}, true},
    };
    for (const Case& c : cases) {
        // Set before the document and the renderer are built, and both are new for each case, so
        // the first paint below really is the first one under this mode.
        SetPlayMode(c.mode);
        orva::document::COrvaDoc doc(factory_);
        auto chart = std::make_unique<TestBookChart>(60);
        chart->Chart().newChart = true;
        doc.InsertChart(std::move(chart));
        ChartViewRenderer renderer;
        RecordingSurface surface;
        const PaintOutcome first = renderer.Paint(surface, &doc, kRendererClient);
        // Comparing vectors checks the order too: for a new chart under mode 3 the
        // opened-at-last-bar hint must come before the positioning hint.
        EXPECT_EQ(first.hintsToSelf, c.hints) << c.name;
        EXPECT_EQ(first.keepCurrentBarInSight, c.keepInSight) << c.name;
        // The follow-ups are given once. If a second paint gave them again, a window that repaints
        // on its own hints would never come to rest.
        const PaintOutcome second = renderer.Paint(surface, &doc, kRendererClient);
        EXPECT_TRUE(second.hintsToSelf.empty()) << c.name;
        EXPECT_FALSE(second.keepCurrentBarInSight) << c.name;
    }
}

TEST_F(RendererTest, AxisSizesFromTheChartFonts) {
    RecordingSurface surface;
    renderer_.MeasureAxisSizes(surface, &doc_);
    const FixedSizes fromResolution = FixedSizesForResolution(96, 96);
    // Without a chart there are no fonts to measure in, so the width must still be the one derived
    // from the resolution alone.
    EXPECT_DOUBLE_EQ(renderer_.GetFixedSizes().priceAxisWidth, fromResolution.priceAxisWidth) << "no chart";

    TestBookChart& book = AddChart(30);
    // A large title font: "MPROBX" in it is wider than the ruler's price text.
    orva::platform::LogFont title;
    title.height = 400;
    title.weight = 700;
    ASSERT_EQ(orva::settings::SetProgValLogFont(orva::settings::setting::FONT_CHTTITLE, title), 1);
    renderer_.MeasureAxisSizes(surface, &doc_);
    // The recording surface's metric: a line is the font's pixel height, a
    // character half of it, rounded up.
    const int titleHeight = orva::platform::FontPixelHeight(title, 96);
    const int rulerHeight = orva::platform::FontPixelHeight(book.Chart().settings.RULER_FONT, 96);
    EXPECT_DOUBLE_EQ(renderer_.GetFixedSizes().priceAxisWidth, 6 * ((titleHeight + 1) / 2));
    EXPECT_DOUBLE_EQ(renderer_.GetFixedSizes().dateAxisHeight, 2.0 * rulerHeight);
}

/// The texts of a paint that do not fit where they are written: a laid-out
/// line wider than its rectangle, a text running past `right`.
std::set<std::string> CutTexts(RecordingSurface& surface, int right) {
    std::set<std::string> cut;
    for (const DrawCall& call : surface.Calls()) {
        if (call.kind != DrawCall::Kind::Text || call.text.empty()) continue;
        // The text is measured in the font it was drawn in, not the one selected last. This
        // changes the surface's selected font, which is why the parameter isn't const.
        surface.SelectFont(call.font);
        const int width = surface.TextExtent(call.text).cx;
        // Laid-out text is held to the width of its own rectangle. Other text has only a start
        // point, so its right end is that x plus its width, compared with the edge passed in.
        const bool fits = call.fromDrawText ? width <= call.rect.Width() : call.points.at(0).x + width <= right;
        if (!fits) cut.insert(call.text);
    }
    return cut;
}

TEST_F(RendererTest, PrintedPagesKeepTheScreenLayout) {
    struct Case {
        const char* name;
        PageMetrics page;
        int splitterBottom;  ///< the panel keeps 200 of the screen's 600 pixels: a third of the chart's height
        int pageRight;
    } cases[] = {
        {"landscape: the whole page below half an inch", {3300, 2550, 300, 279, 216}, 2550 - 850, 3300},
        {"portrait: the top half of the page", {2550, 3300, 300, 216, 279}, 1650 - 550, 2550},
    };
    TestBookChart& book = AddChart(300);
    orva::chart::OrvaChart& chart = book.Chart();
    // The window measures its axes in the chart's fonts on the screen.
    RecordingSurface probe;
    // The measured sizes are the ones BeginPrinting must set aside and EndPrinting must restore,
    // so they are put in place before the first screen paint.
    renderer_.MeasureAxisSizes(probe, &doc_);
    for (const Case& c : cases) {
        RecordingSurface screen;
        renderer_.Paint(screen, &doc_, kRendererClient);
        const int screenStart = chart.DRAW_START;
        // A copy, because Geometry() returns a reference to the renderer's live object and the
        // checks after printing need the values from before it.
        const ChartViewGeometry screenGeometry = renderer_.Geometry();

        RecordingSurface printer(orva::platform::Size{300, 300}, /*printing=*/true);
        const FixedSizes screenSizes = renderer_.GetFixedSizes();
        renderer_.BeginPrinting(printer, &doc_);
        EXPECT_EQ(PrintScale(), 3) << c.name;
        renderer_.PaintPage(printer, &doc_, c.page);
        renderer_.EndPrinting();
        EXPECT_EQ(PrintScale(), 1) << c.name;
        EXPECT_DOUBLE_EQ(renderer_.GetFixedSizes().priceAxisWidth, screenSizes.priceAxisWidth) << c.name;

        // Every text that fits on the screen fits on the page: the price
        // labels in the axis column, the captions in their column, nothing
        // runs past the paper's edge.
        const std::set<std::string> cutOnScreen = CutTexts(screen, kRendererClient.right);
        const std::set<std::string> cutOnPage = CutTexts(printer, c.pageRight);
        // Only texts cut on the page but whole on the screen count as failures; a text already too
        // wide on the screen may be cut on paper as well.
        for (const std::string& text : cutOnPage)
            EXPECT_TRUE(cutOnScreen.count(text) != 0) << c.name << ": \"" << text << "\" is cut off on the page";
        // Guards the check above, which would pass on a page with hardly any text.
        EXPECT_GT(printer.Texts().size(), 10u) << c.name;

        EXPECT_EQ(chart.DRAW_START, screenStart) << c.name << ": the screen's first bar is put back";
        EXPECT_EQ(chart.drawEnd, screenGeometry.drawEnd) << c.name << ": the page ends at the screen's last bar";
        const std::vector<Rect> splitter = printer.FilledRects(FrameColours{}.face);
        // The strip fills with the same colour, so the splitter is searched for by its edges. Its
        // bottom is the panel's top: 2550 - 850 = 1700 in landscape, and 1650 - 550 = 1100 in
        // portrait, where only half of the 3300 is used.
        EXPECT_TRUE(std::any_of(splitter.begin(), splitter.end(),
                                [&](const Rect& r) { return r.bottom == c.splitterBottom && r.right == c.pageRight; }))
            << c.name << "\n" << printer.Dump();
        // The corner box shows the ruler background, not the logo.
        EXPECT_EQ(printer.Count(DrawCall::Kind::Image), 0) << c.name;
        // The mask drops the top byte of the stored colour, leaving the 24 bits that the recorded
        // fills are compared with.
        EXPECT_FALSE(printer.FilledRects(chart.settings.COLOR_RULER_BKG & 0xFFFFFF).empty()) << c.name;
        // The screen's geometry is untouched; the next screen paint repaints everything.
        EXPECT_EQ(renderer_.Geometry().zones.clientRect, kRendererClient) << c.name;
        EXPECT_TRUE(renderer_.Dirty().fullRedraw) << c.name;
    }
}

TEST_F(RendererTest, APagePrintsThePanelAsALowWindowShowsIt) {
    // A window too low for the stored 200-pixel panel: on the screen the panel
    // gives way to the price area, and the page keeps the screen's shares.
    constexpr Rect kLowClient{0, 0, 800, 180};
    constexpr PageMetrics kLandscape{3300, 2550, 300, 279, 216};
    AddChart(300);
    RecordingSurface probe;
    renderer_.MeasureAxisSizes(probe, &doc_);
    RecordingSurface screen;
    renderer_.Paint(screen, &doc_, kLowClient);
    const ViewZones shown = renderer_.Zones();
    // The room shared 100 : 50 between the price area and the panel.
    const int panel = shown.panelRect.Height();
    ASSERT_GT(panel, 0);
    // One third of the whole 180-pixel window would be 60, and the other zones take their room
    // first, so the panel must come out below that.
    ASSERT_LT(panel, 60);
    ASSERT_GT(shown.priceAreaRect.Height(), panel);

    RecordingSurface printer(orva::platform::Size{300, 300}, /*printing=*/true);
    renderer_.BeginPrinting(printer, &doc_);
    renderer_.PaintPage(printer, &doc_, kLandscape);
    renderer_.EndPrinting();
    // Multiplies before dividing to keep the precision of whole numbers: a 48-pixel panel gives 48
    // * 2550 / 180 = 680, so the splitter ends at 1870. Dividing first would give 14 * 48 = 672.
    const int panelTop = kLandscape.vertRes - panel * kLandscape.vertRes / kLowClient.bottom;
    const std::vector<Rect> splitter = printer.FilledRects(FrameColours{}.face);
    EXPECT_TRUE(std::any_of(splitter.begin(), splitter.end(),
                            [&](const Rect& r) { return r.bottom == panelTop && r.right == kLandscape.horzRes; }))
        << "no splitter ending at " << panelTop << "\n" << printer.Dump();
}

/// Records the hints the document sends.
class HintLog : public orva::document::DocObserver {
public:
    // Keeps only the hint number, in order of arrival; the pointer that comes with it is ignored.
    void OnDocUpdate(int hint, void*) override { hints.push_back(hint); }
    std::vector<int> hints;
};

TEST_F(RendererTest, SetCurrentBarMovesTheReplayPosition) {
    struct Case {
        const char* name;
        int requested, expected;
    } cases[] = {
        {"a bar inside the data", 42, 42},
        {"a negative bar is bar 0", -5, 0},
        {"past the data is the last bar", 1000, 199},
    };
    TestBookChart& book = AddChart(200);
    HintLog log;
    doc_.AddObserver(&log);
    for (const Case& c : cases) {
        // Modified flag, hint log and Autopilot results are all put into the opposite state first,
        // so each check below can only pass through this call. The log is cleared after the flag
        // is reset, so nothing sent by the reset could be counted.
        doc_.SetModifiedFlag(false);
        log.hints.clear();
        book.Chart().autopilot.SetCalculated(true);
        EXPECT_TRUE(renderer_.SetCurrentBar(&doc_, c.requested)) << c.name;
        EXPECT_EQ(book.Chart().GetCurrentBar(), c.expected) << c.name;
        EXPECT_TRUE(doc_.IsModified()) << c.name;
        // Moved as a step moves it (the account follows to the bar's date),
        // and as the results go stale the account makes the chart's order markers anew.
        EXPECT_EQ(log.hints, (std::vector<int>{orva::document::hint::kRepaintAll, orva::document::hint::kChartDisplay,
                                               orva::document::hint::kRepaintAll}))
            << c.name;
        EXPECT_TRUE(book.Chart().autopilot.IsDirty()) << c.name;
        EXPECT_TRUE(renderer_.Dirty().toolContext) << c.name;
    }
    // The log is a local and dies before the fixture's document, so it has to be taken off the
    // observer list while it still exists.
    doc_.RemoveObserver(&log);
}

TEST_F(RendererTest, SetCurrentBarWithoutABarToMoveToDoesNothing) {
    HintLog log;
    doc_.AddObserver(&log);
    EXPECT_FALSE(renderer_.SetCurrentBar(nullptr, 3)) << "no document";
    EXPECT_FALSE(renderer_.SetCurrentBar(&doc_, 3)) << "no chart";
    log.hints.clear();
    AddChart(0);
    // Cleared again after the insertion, and the modified flag reset with it, so that whatever
    // adding the chart caused isn't taken for an effect of SetCurrentBar.
    log.hints.clear();
    doc_.SetModifiedFlag(false);
    EXPECT_FALSE(renderer_.SetCurrentBar(&doc_, 3)) << "no bars";
    EXPECT_TRUE(log.hints.empty());
    EXPECT_FALSE(doc_.IsModified());
    doc_.RemoveObserver(&log);
}

TEST_F(RendererTest, OnlyTheFirstScreenPaintOfTheStripIsReported) {
    AddChart(50);
    RecordingSurface surface;
    EXPECT_TRUE(renderer_.Paint(surface, &doc_, kRendererClient).firstNavigationPaint);
    EXPECT_FALSE(renderer_.Paint(surface, &doc_, kRendererClient).firstNavigationPaint);
}

TEST_F(RendererTest, TheCaptionSlidesForAsManyPaintsAsTheColumnIsWide) {
    TestBookChart& book = AddChart(100);
    orva::chart::OrvaChart& chart = book.Chart();
    chart.SetStudyShown(22, true);  // RSI
    chart.SetStudyShown(11, true);  // MACD
    chart.CURRENT_INDICATOR = 22;
    RecordingSurface first;
    renderer_.Paint(first, &doc_, kRendererClient);
    const Rect column = renderer_.Zones().panelAxisRect;
    ASSERT_GT(column.Width(), 10);
    // The new study is made current before the slide starts, because StartCaptionSlide is told
    // only the old one and takes the chart's current study as the one to slide to.
    chart.CURRENT_INDICATOR = 11;
    renderer_.StartCaptionSlide(22);
    int paints = 0;
    // Gathered over the whole slide with |=, since the old caption shows only in its first half
    // and the new one only in its second.
    bool oldSeen = false, newSeen = false;
    for (;;) {
        RecordingSurface s;
        const PaintOutcome o = renderer_.Paint(s, &doc_, kRendererClient);
        ++paints;
        oldSeen |= s.FindText("RSI") != nullptr;
        newSeen |= s.FindText("Bearish") != nullptr;  // a MACD name line
        // Nothing but the column is painted while the slide runs.
        for (const Rect& r : s.FilledRects(test::kViewBackground)) {
            EXPECT_TRUE(r.IsEmpty() || (r.left >= column.left && r.right <= column.right)) << "paint " << paints;
        }
        // The paint that ends the slide still draws only the column and asks for one more paint.
        // That next one, checked after the loop, brings the whole window back.
        if (!renderer_.SlideActive()) {
            EXPECT_TRUE(o.slideContinues) << "one more paint for the whole window";
            break;
        }
        EXPECT_TRUE(o.slideContinues);
        // Bounds the loop, so a slide that never ends fails the test instead of hanging it.
        ASSERT_LE(paints, column.Width() + 1);
    }
    // A column 60 pixels wide would take 61 paints: 60 steps of the slide and the one that finds
    // it over.
    EXPECT_EQ(paints, column.Width() + 1);
    EXPECT_TRUE(oldSeen) << "the old caption";
    EXPECT_TRUE(newSeen) << "the new caption";
    RecordingSurface after;
    EXPECT_FALSE(renderer_.Paint(after, &doc_, kRendererClient).slideContinues);
    EXPECT_TRUE(BackgroundFilledIn(after, renderer_.Zones().priceAreaRect)) << "the whole window again";
}

TEST_F(RendererTest, TheCaptionShowsTheScaleThePanelWasDrawnOn) {
    TestBookChart& book = AddChart(120);
    orva::chart::OrvaChart& chart = book.Chart();
    chart.settings.SHOW_ALL = 0;
    chart.settings.SHOW_ATR = 1;
    chart.settings.ATR_PERIOD = 5;
    chart.CURRENT_INDICATOR = 1;
    RecordingSurface surface;
    renderer_.Paint(surface, &doc_, kRendererClient);
    // The panel painter keeps a study's range as a pair, the maximum in the study's slot and the
    // minimum in the one after. It is read after the paint, because drawing the panel is what
    // fills it.
    const double max = renderer_.PanelDraw().panelScale[panel_slot::kAtr];
    const double min = renderer_.PanelDraw().panelScale[panel_slot::kAtr + 1];
    ASSERT_GT(max, min) << "the panel painter drew the study's range";
    // The caption's top and bottom labels are the panel's maximum and minimum.
    for (const double value : {max, min}) {
        const std::string label = orva::platform::WideToUtf8(FormatNumber(value, 2));
        bool found = false;
        // Searches inside each text, as the label may be only part of a longer one.
        for (const std::string& text : surface.Texts()) found |= text.find(label) != std::string::npos;
        EXPECT_TRUE(found) << label << "\n" << surface.Dump();
    }
}

TEST_F(RendererTest, ThePointerMarksOnlyTheChartItWasOver) {
    constexpr orva::platform::Color cursorColor = orva::platform::MakeColor(0, 90, 200);
    TestBookChart& first = AddChart(60);
    auto another = std::make_unique<TestBookChart>(40);
    // The next symbol id gives the second chart a contract different from the first one's.
    another->Chart().contractKey = orva::marketdata::ContractKey(first.Chart().contractKey.GetSymbolId() + 1, "H2015");
    TestBookChart& second = *another;
    doc_.InsertChart(std::move(another));
    // Both charts get the same cursor settings, so a difference between their paints can't come
    // from one of them having the marks switched off.
    for (TestBookChart* book : {&first, &second}) {
        orva::chart::ChartSettings& s = book->Chart().settings;
        s.F9_TOGGLE = 1;        // the header line with the pointed bar's values
        s.SHOW_CUSOR_PRICE = 1;  // cursor lines and their axis labels
        s.PEN_CURSOR_LINE = orva::platform::LogPen{0, {1, 0}, cursorColor};
    }
    struct Shown {
        std::vector<std::string> texts;
        std::size_t cursorLines = 0;
    };
    // Marks everything dirty and uses a new surface, so the result describes a complete paint of
    // that chart. Making the chart current first is what lets the renderer notice the change of
    // chart.
    const auto paint = [this](ChartViewRenderer& renderer, TestBookChart& book) {
        doc_.SetCurrentChart(&book);
        renderer.SetAllDirty();
        RecordingSurface surface;
        renderer.Paint(surface, &doc_, kRendererClient);
        Shown shown;
        for (const DrawCall* text : surface.CallsOf(DrawCall::Kind::Text)) shown.texts.push_back(text->text);
        shown.cursorLines = surface.LinesInColor(cursorColor).size();
        return shown;
    };
    // Each chart as a renderer that never had the pointer over a chart paints it.
    ChartViewRenderer unpointed;
    const Shown firstUnpointed = paint(unpointed, first);
    const Shown secondUnpointed = paint(unpointed, second);

    // This paint must come before SetCursorPoint, which ties the pointer to the chart painted
    // last. Without it the point would belong to no chart and the marks would not appear.
    paint(renderer_, first);
    renderer_.PriceDraw().mousePoint = Point{200, 150};
    renderer_.SetCursorPoint(10, first.Chart().GetClose(10));
    const Shown pointed = paint(renderer_, first);
    EXPECT_NE(pointed.texts, firstUnpointed.texts) << "the pointed bar's header and the cursor's labels";
    EXPECT_GT(pointed.cursorLines, 0u) << "the cursor lines over the chart the pointer is over";

    // The pointer isn't moved here; only the current chart changes. The texts must equal those of
    // the renderer that was never pointed at, and the remembered bar must be back at -1.
    const Shown other = paint(renderer_, second);
    EXPECT_EQ(other.texts, secondUnpointed.texts) << "another chart chosen shows none of the pointer's marks";
    EXPECT_EQ(other.cursorLines, 0u);
    EXPECT_EQ(renderer_.CursorBar(), -1);

    // The second chart was painted last, so the point now belongs to it. The mouse position set on
    // the price painter earlier is still in force.
    renderer_.SetCursorPoint(5, second.Chart().GetClose(5));
    EXPECT_GT(paint(renderer_, second).cursorLines, 0u) << "pointed at, the other chart shows the cursor";
}

}  // namespace
}  // namespace orva::chartview
