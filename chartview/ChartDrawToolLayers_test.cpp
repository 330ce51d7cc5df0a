#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawTesting.h"
#include "document/COrvaDoc.h"
#include "platform/RecordingSurface.h"
#include "settings/ProgSettings.h"
#include "testsupport/NullTool.h"
#include "tools/Tool.h"
#include "tools/ToolCrosshair.h"

namespace orva::chartview {
namespace {

using orva::platform::DrawCall;
using orva::platform::MakeColor;
using orva::platform::RecordingSurface;

/// A tool that writes each drawing call it gets, with its own name, into a
/// shared log, and checks that the painter saved the surface's state first.
class LoggingTool : public orva::test::NullTool {
public:
    // The log is a plain pointer shared by the tools of a fixture, which is what makes the order
    // between different tools visible. The two flags let a tool decline a layer.
    LoggingTool(std::string name, int kind, bool inPrice, std::vector<std::string>* log, bool background = true,
                bool foreground = true)
        : NullTool(nullptr, kind), name_(std::move(name)), log_(log), background_(background), foreground_(foreground) {
        SetInPriceChart(inPrice);
    }
    bool HasBackground() const override { return background_; }
    bool HasForeground() const override { return foreground_; }
    void DrawBackground(orva::platform::DrawSurface& dc) override { Log(dc, "back"); }
    void Draw(orva::platform::DrawSurface& dc) override { Log(dc, "draw"); }
    void DrawLabel(orva::platform::DrawSurface& dc) override { Log(dc, "orderlabel"); }

private:
    void Log(orva::platform::DrawSurface& dc, const std::string& what) {
        // The painter saves the state around the pass and around each tool.
        log_->push_back(name_ + ":" + what + (dc.SaveDepth() >= 2 ? "" : " (state not saved)"));
        // A tool may leave anything selected: the painter restores it.
        dc.SelectPen(orva::platform::Pen::Solid(MakeColor(1, 2, 3), 9));
    }
    std::string name_;
    std::vector<std::string>* log_;
    bool background_;
    bool foreground_;
};

// The panes share their left and right edges and lie one above the other with a gap of ten pixels,
// so a line meant for one pane can be told from its partner by its ends.
const Rect kPricePane{0, 20, 600, 320};
const Rect kPanelPane{0, 330, 600, 480};

struct LayerFixture {
    // Comes first, so it is in place before the document is built and is removed after the
    // document is gone.
    orva::platform::ScopedMemoryRegistry registry;
    // Forty bars, so the last index is 39, the value the crosshair and last-price tests use.
    test::ChartFixture f{40};
    orva::document::test::FakeChartFactory factory;
    orva::document::COrvaDoc doc{factory};
    std::vector<std::string> log;

    // The book chart gets a pointer to the fixture's own chart, so f has to be declared before doc
    // and outlive it.
    LayerFixture() { doc.SetCurrentChart(doc.InsertChart(std::make_unique<test::PaintedBookChart>(&f.chart))); }
    /// Adds a tool at the head of the chart's list (drawn on top).
    void Add(const std::string& name, int kind, bool inPrice, bool background = true, bool foreground = true) {
        // The chart takes ownership of the tool, while the log stays with the fixture. As new
        // tools go to the head and drawing runs from the tail, tools appear in the log in the
        // order they were added.
        f.chart.AddTool(std::make_unique<LoggingTool>(name, kind, inPrice, &log, background, foreground));
    }
    void ShowTools(bool on) {
        const std::uint8_t value = on ? 1 : 0;
        orva::settings::SetProgVal(orva::settings::setting::SHOW_TOOLS, &value, sizeof value);
    }
    // Takes a plain function pointer so that a table can name the pass. The log is cleared first,
    // which lets one fixture serve many cases.
    std::vector<std::string> Run(bool pricePainter, void (*pass)(ChartDraw&, RecordingSurface&)) {
        log.clear();
        ChartDraw painter(pricePainter);
        painter.chart = &f.chart;
        painter.document = &doc;
        painter.panelRect = pricePainter ? kPricePane : kPanelPane;
        RecordingSurface s;
        const orva::platform::Pen before = s.GetPen();
        pass(painter, s);
        // EXPECT and not ASSERT: a fatal assertion can't be used in a function that returns a
        // value.
        EXPECT_EQ(s.SaveDepth(), 0);
        // LoggingTool leaves a pen of width 9 selected, so this fails if the pass does not put the
        // pen back.
        EXPECT_EQ(s.GetPen(), before) << "the pass restores the state";
        return log;
    }
};

// The flag splits the backgrounds in two: true draws those of tools other than text, under the
// grid, and false draws the text tools' alone, over the bars.
void BackLayer(ChartDraw& p, RecordingSurface& s) { p.DrawToolBackgrounds(s, true); }
void FrontLayer(ChartDraw& p, RecordingSurface& s) { p.DrawToolBackgrounds(s, false); }
void Foregrounds(ChartDraw& p, RecordingSurface& s) { p.DrawToolForegrounds(s); }
void PhysicalOrders(ChartDraw& p, RecordingSurface& s) { p.DrawPhysicalOrders(s); }

using Log = std::vector<std::string>;

TEST(ChartDrawToolLayersTest, EachLayerDrawsItsToolsLastToFirstInTheirOwnPane) {
    LayerFixture x;
    x.ShowTools(true);
    // Added in this order, so the list is: quiet, text, panel line, arrow, line (head first).
    x.Add("line", 1, true);
    x.Add("arrow", 21, true);
    // The one tool of the indicator pane. It must be missing from the price painter's lists and be
    // alone in the other painter's.
    x.Add("panel line", 1, false);
    x.Add("text", 19, true);
    // Has neither layer, so it must appear in no expected list although it is at the head.
    x.Add("quiet", 1, true, false, false);
    // Owned by the book and not in the chart's list. It is drawn after the chart's tools, on top,
    // and obeys the same pane rule.
    x.doc.SetPendingTool(std::make_unique<LoggingTool>("placing", 2, true, &x.log));
    struct Case {
        const char* name;
        bool pricePainter;
        void (*pass)(ChartDraw&, RecordingSurface&);
        Log expected;
    };
    const Case cases[] = {
        {"back layer, price pane: every background but the text's, the tool being placed last", true, BackLayer,
         {"line:back", "arrow:back", "placing:back"}},
        {"back layer, indicator pane", false, BackLayer, {"panel line:back"}},
        {"front layer, price pane: the text tool's background over the bars", true, FrontLayer, {"text:back"}},
        {"front layer, indicator pane", false, FrontLayer, {}},
        {"foregrounds, price pane", true, Foregrounds, {"line:draw", "arrow:draw", "text:draw", "placing:draw"}},
        {"foregrounds, indicator pane", false, Foregrounds, {"panel line:draw"}},
    };
    for (const Case& c : cases) EXPECT_EQ(x.Run(c.pricePainter, c.pass), c.expected) << c.name;
}

// The switch hides the line tool but not the three order kinds. The label pass ignores both the
// switch and the pane and takes just the physical order, so it gives the same result for either
// painter.
TEST(ChartDrawToolLayersTest, HiddenDrawingToolsLeaveTheOrderMarkers) {
    LayerFixture x;
    x.Add("line", 1, true);
    x.Add("futures order", 28, true);
    x.Add("option order", 32, true);
    x.Add("physical order", 36, true);
    struct Case {
        const char* name;
        bool showTools;
        bool pricePainter;
        void (*pass)(ChartDraw&, RecordingSurface&);
        Log expected;
    };
    const Case cases[] = {
        {"tools shown", true, true, Foregrounds,
         {"line:draw", "futures order:draw", "option order:draw", "physical order:draw"}},
        {"tools hidden", false, true, Foregrounds,
         {"futures order:draw", "option order:draw", "physical order:draw"}},
        {"tools hidden, back layer", false, true, BackLayer,
         {"futures order:back", "option order:back", "physical order:back"}},
        {"physical order labels, first to last, price pane", false, true, PhysicalOrders, {"physical order:orderlabel"}},
        {"physical order labels in the indicator pane too", true, false, PhysicalOrders, {"physical order:orderlabel"}},
    };
    for (const Case& c : cases) {
        // Written before the pass, since the painter asks for the switch once at the start of it.
        x.ShowTools(c.showTools);
        EXPECT_EQ(x.Run(c.pricePainter, c.pass), c.expected) << c.name;
    }
}

TEST(ChartDrawToolLayersTest, ACrosshairLabelsItsPriceInItsPaneAndCrossesTheOther) {
    constexpr Color kCross = MakeColor(10, 200, 10);
    struct Case {
        const char* name;
        bool crosshairInPrice;
        bool pricePainter;
        // When false, the painter draws just the vertical line from the top to the bottom of its
        // pane, with no horizontal line and no text.
        bool fullLines;  ///< its own pane: both lines across the pane
    };
    const Case cases[] = {
        {"in the price pane, price painter", true, true, true},
        {"in the price pane, panel painter: its vertical line", true, false, false},
        {"in the indicator pane, panel painter", false, false, true},
        {"in the indicator pane, price painter: its vertical line", false, true, false},
    };
    for (const Case& c : cases) {
        LayerFixture x;
        x.ShowTools(true);
        auto crosshair = std::make_unique<orva::tools::ToolCrosshair>();
        orva::tools::ToolDrawContext context;
        // The crosshair gets both panes and the price range, as its handle is placed in screen
        // pixels. The context is set before DragHandle for that reason.
        context.priceRect = kPricePane;
        context.plotRect = kPanelPane;
        context.barSpacing = 6;
        context.topPrice = 440.0f;
        context.bottomPrice = 360.0f;
        context.lastBar = 39;
        crosshair->SetDrawContext(context);
        crosshair->SetInPriceChart(c.crosshairInPrice);
        crosshair->SetFlag(orva::tools::ToolCrosshair::kVertical | orva::tools::ToolCrosshair::kHorizontal |
                               orva::tools::ToolCrosshair::kOtherPanels,
                           true);
        orva::tools::ToolStyle style = crosshair->GetStyle();
        style.foreground = test::PenRecord(kCross);
        crosshair->SetStyle(style);
        const Rect own = c.crosshairInPrice ? kPricePane : kPanelPane;
        crosshair->DragHandle(200, own.top + 50, 0, true);
        crosshair->SetSelected(false);
        // Read back rather than assumed to be (200, top + 50), so the expected lines follow where
        // the handle ended up. It has to happen before the chart takes the crosshair over.
        const Point at = crosshair->GetHandleScreenPoint(0);
        x.f.chart.AddTool(std::move(crosshair));

        ChartDraw painter(c.pricePainter);
        painter.chart = &x.f.chart;
        painter.document = &x.doc;
        painter.panelRect = c.pricePainter ? kPricePane : kPanelPane;
        RecordingSurface s;
        painter.DrawToolForegrounds(s);
        using orva::platform::Segment;
        const Rect& pane = painter.panelRect;
        // The vertical line is expected in all four cases and comes first. The order counts: the
        // horizontal line and the tick follow it in the comparison.
        std::vector<Segment> expected{{{at.x, pane.top}, {at.x, pane.bottom}}};
        if (c.fullLines) expected.push_back({{pane.left, at.y}, {pane.right, at.y}});
        // In the price pane the label's tick points up to its price text.
        const bool label = c.fullLines && c.crosshairInPrice;
        if (label) expected.push_back({at, {at.x + 5, at.y - 5}});
        EXPECT_EQ(s.LinesInColor(kCross), expected) << c.name << "\n" << s.Dump();
        // In the indicator pane the crosshair has both lines but no price text.
        EXPECT_EQ(s.Texts().size(), label ? 1u : 0u) << c.name;
        EXPECT_EQ(s.SaveDepth(), 0) << c.name;
    }
}

constexpr Color kCursor = MakeColor(0, 90, 200);
constexpr Color kHighlight = MakeColor(255, 0, 255);
constexpr Color kLastLine = MakeColor(200, 120, 0);

TEST(ChartDrawToolLayersTest, CursorLinesFollowTheMouseThroughBothPanes) {
    struct Case {
        const char* name;
        // 0 is off, 1 always and 2 only while Ctrl is held.
        int chartMode;     ///< SHOW_CUSOR_PRICE
        // Anything but -1 replaces the chart's mode, in both directions: 0 hides lines the chart
        // wants, and 1 shows lines it has off.
        int bookMode;      ///< the book's override, -1 none
        bool ctrl;
        bool printing;
        bool pricePainter;
        Point mouse;
        // First the horizontal line, from the right edge back to the mouse, then the vertical. Its
        // end is the pane's bottom when the price painter has the mouse inside or the panel
        // painter has it outside, else the top. With the mouse at y 100, the panel painter
        // therefore draws from 100 down to 480.
        std::vector<orva::platform::Segment> expected;
    };
    const Case cases[] = {
        {"always, mouse in the price pane, price painter: down from the mouse", 1, -1, false, false, true,
         {200, 100}, {{{600, 100}, {200, 100}}, {{200, 100}, {200, 320}}}},
        {"always, mouse in the price pane, panel painter: through the whole panel", 1, -1, false, false, false,
         {200, 100}, {{{600, 100}, {200, 100}}, {{200, 100}, {200, 480}}}},
        {"always, mouse in the panel, panel painter: up from the mouse", 1, -1, false, false, false, {250, 400},
         {{{600, 400}, {250, 400}}, {{250, 400}, {250, 330}}}},
        {"always, mouse in the panel, price painter: through the whole price pane", 1, -1, false, false, true,
         {250, 400}, {{{600, 400}, {250, 400}}, {{250, 400}, {250, 20}}}},
        {"off", 0, -1, false, false, true, {200, 100}, {}},
        {"with Ctrl only, Ctrl up", 2, -1, false, false, true, {200, 100}, {}},
        {"with Ctrl only, Ctrl down", 2, -1, true, false, true, {200, 100},
         {{{600, 100}, {200, 100}}, {{200, 100}, {200, 320}}}},
        {"the mouse left the window: the book says off", 1, 0, false, false, true, {200, 100}, {}},
        {"the book's mode replaces the chart's", 0, 1, false, false, true, {200, 100},
         {{{600, 100}, {200, 100}}, {{200, 100}, {200, 320}}}},
        {"printing", 1, -1, false, true, true, {200, 100}, {}},
    };
    for (const Case& c : cases) {
        LayerFixture x;
        x.f.chart.settings.SHOW_CUSOR_PRICE = c.chartMode;
        x.f.chart.settings.PEN_CURSOR_LINE = test::PenRecord(kCursor, 1, 2);
        // On in every case, so the highlighted day is checked independently of the lines.
        x.f.chart.settings.TICK_HILIGHT = 1;
        x.f.chart.settings.TICK_PEN_HL = test::PenRecord(kHighlight);
        x.doc.SetHoverOverride(c.bookMode);
        // Replaces the real keyboard for this case, so a Ctrl key held during the test run has no
        // effect.
        test::ScopedKeyboard keys(KeyboardState{false, false, c.ctrl});
        // pointerShown is left as constructed, and the cases that expect lines rely on it starting
        // out true.
        ChartDraw painter(c.pricePainter);
        painter.chart = &x.f.chart;
        painter.document = &x.doc;
        painter.panelRect = c.pricePainter ? kPricePane : kPanelPane;
        painter.mousePoint = c.mouse;
        painter.highlightRect = Rect{195, painter.panelRect.top, 201, painter.panelRect.bottom};
        RecordingSurface s(orva::platform::Size{96, 96}, c.printing);
        painter.DrawCursorLines(s);
        EXPECT_EQ(s.LinesInColor(kCursor), c.expected) << c.name;
        for (const DrawCall* line : s.CallsOf(DrawCall::Kind::Line)) {
            EXPECT_EQ(line->pen.style, 2) << c.name << ": the cursor pen's style";
        }
        // The highlighted day ("Colors Day") is filled, but never on paper.
        const std::vector<Rect> day = s.FilledRects(kHighlight);
        // The cases without lines still expect one fill, because the cursor mode does not govern
        // the highlight. Printing leaves the method before either is drawn.
        EXPECT_EQ(day.size(), c.printing ? 0u : 1u) << c.name;
        EXPECT_EQ(s.SaveDepth(), 0) << c.name;
    }
}

// The line follows the current bar, not the last one, so during a replay it stands at the close of
// bar 20.
TEST(ChartDrawToolLayersTest, TheLastPriceLineCrossesThePriceAtTheCurrentClose) {
    struct Case {
        const char* name;
        int show;  ///< SHOW_LAST_LINE
        bool pricePainter;
        int current;
        bool drawn;
    };
    const Case cases[] = {
        {"on", 1, true, 39, true},
        {"on, replaying an earlier bar", 1, true, 20, true},
        {"2 is not on", 2, true, 39, false},
        {"off", 0, true, 39, false},
        {"panel painter", 1, false, 39, false},
    };
    for (const Case& c : cases) {
        LayerFixture x;
        auto& s = x.f.chart.settings;
        s.SHOW_LAST_LINE = c.show;
        s.COLOR_LAST_LINE = kLastLine;
        // The line borrows the cursor pen's width and style and replaces its colour. Width 3 and
        // style 1 are checked below, and a line left in kCursor would not be found.
        s.PEN_CURSOR_LINE = test::PenRecord(kCursor, 3, 1);
        x.f.chart.SetCurrentBar(c.current);
        ChartDraw painter(c.pricePainter);
        painter.chart = &x.f.chart;
        painter.panelRect = kPricePane;
        painter.barSpacing = 6.0f;
        painter.gridPitch = 6;
        RecordingSurface rec;
        painter.DrawLastPriceLine(rec);
        const auto lines = rec.LinesInColor(kLastLine);
        if (!c.drawn) {
            EXPECT_TRUE(lines.empty()) << c.name;
            continue;
        }
        // An ASSERT, as the checks below index the first line.
        ASSERT_EQ(lines.size(), 1u) << c.name;
        // 300 pixels for the fixture's 80 price units from 440 down.
        const double close = x.f.chart.GetClose(c.current);
        // A close of 400 is 40 units below the top: 40 / 80 * 300 = 150, so y is 170. Fractions
        // round up: 399.9 gives 150.375, then 151, so y is 171.
        const int y = kPricePane.top + static_cast<int>(std::ceil((440.0 - close) / 80.0 * 300.0));
        // The line spans the pane from edge to edge, wherever the current bar stands.
        EXPECT_EQ(lines[0], (orva::platform::Segment{{0, y}, {600, y}})) << c.name << " close " << close;
        EXPECT_EQ(rec.CallsOf(DrawCall::Kind::Line)[0]->pen.width, 3) << c.name;
        EXPECT_EQ(rec.CallsOf(DrawCall::Kind::Line)[0]->pen.style, 1) << c.name;
    }
}

}  // namespace
}  // namespace orva::chartview
