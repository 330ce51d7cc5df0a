#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawPanels.h"
#include "chartview/ChartDrawTesting.h"
#include "chartview/NumberText.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Colors.h"
#include "platform/RecordingSurface.h"
#include "platform/Utf8.h"

namespace orva::chartview {
namespace {

using orva::platform::DrawCall;
using orva::platform::MakeColor;
using orva::platform::RecordingSurface;
using orva::platform::Segment;
using test::ChartFixture;
using test::PenRecord;

constexpr Color kLine1 = MakeColor(10, 20, 200);
constexpr Color kLine2 = MakeColor(200, 20, 10);
constexpr Color kLine3 = MakeColor(20, 160, 20);
constexpr Color kLevel = MakeColor(90, 90, 0);

std::string Show(const Segment& s) {
    return "(" + std::to_string(s.from.x) + "," + std::to_string(s.from.y) + ")-(" + std::to_string(s.to.x) + "," +
           std::to_string(s.to.y) + ")";
}

using OrvaChartSettings = orva::chart::ChartSettings;
using Series = std::function<float(int bar)>;
Series Constant(float v) {
    return [v](int) { return v; };
}

// A panel painter over a 40-bar chart: the pane is {0, 0, 400, 103} (plot
// height H = 100), bar i stands at x = 10 + 5 i, every bar drawn. Indicator
// values come from the series given per id (0 for any other id).
struct PanelRig {
    orva::platform::ScopedMemoryRegistry registry;
    ChartFixture fx{40};
    ChartDraw painter{false};
    RecordingSurface dc;
    std::map<int, Series> series;

    PanelRig() {
        painter.chart = &fx.chart;
        painter.panelRect = Rect{0, 0, 400, 103};
        painter.firstBarX = 10;
        painter.gridPitch = 5;
        painter.barSpacing = 5.0f;
    }
    OrvaChartSettings& S() { return fx.chart.settings; }
    void Pitch(int pitch) {
        painter.gridPitch = pitch;
        painter.barSpacing = static_cast<float>(pitch);
    }
    std::vector<int> Dispatch() {
        return IndicatorPanels(painter, dc, [this](int id, int bar) { return Value(id, bar); }).Dispatch();
    }
    bool Draw(int study) {
        // A state of its own that the panel must hand back unchanged.
        dc.SelectPen(orva::platform::Pen::Solid(MakeColor(1, 2, 3), 7));
        dc.SelectBrush(orva::platform::Brush::Solid(MakeColor(4, 5, 6)));
        dc.SetBackgroundColor(MakeColor(7, 8, 9));
        dc.SetClipRect(Rect{0, 0, 1000, 1000});
        const auto pen = dc.GetPen();
        const auto brush = dc.GetBrush();
        const auto clip = dc.GetClip();
        const bool drawn =
            IndicatorPanels(painter, dc, [this](int id, int bar) { return Value(id, bar); }).DrawStudy(study);
        EXPECT_EQ(dc.SaveDepth(), 0) << "the panel leaves the surface's state as it found it";
        EXPECT_EQ(dc.GetPen(), pen) << "study " << study;
        EXPECT_EQ(dc.GetBrush(), brush) << "study " << study;
        EXPECT_EQ(dc.GetBackgroundColor(), MakeColor(7, 8, 9)) << "study " << study;
        EXPECT_EQ(dc.GetClip(), clip) << "study " << study;
        return drawn;
    }
    float Value(int id, int bar) const {
        const auto it = series.find(id);
        return it == series.end() ? 0.0f : it->second(bar);
    }
    float Slot(int index) const { return painter.panelScale[static_cast<std::size_t>(index)]; }
};

// ---- Dispatch ------------------------------------------------------------------------------

TEST(IndicatorPanelsTest, ShowAllOrderPutsMomentumAndMacdByTheMomentumStyle) {
    const std::vector<int> histogram{23, 5,  29, 13, 11, 19, 7,  25, 22, 0,  17, 9,  6,  3,  15, 26,
                                     1,  4,  8,  10, 12, 16, 20, 14, 21, 24, 27, 28, 18, 2,  34, 35};
    std::vector<int> line = histogram;
    std::swap(line[3], line[4]);
    EXPECT_EQ(IndicatorPanels::ShowAllOrder(false), histogram);
    EXPECT_EQ(IndicatorPanels::ShowAllOrder(true), line);
}

TEST(IndicatorPanelsTest, DispatchDrawsTheSelectedStudyOrEveryShownOne) {
    struct Case {
        const char* name;
        bool pricePainter;
        bool showAll;
        int selected;
        std::vector<int> shown;
        std::vector<int> expected;
        int chartType = orva::chart::chart_type::kContractDaily;
    };
    const std::vector<Case> cases{
        {"selected and shown", false, false, 22, {22, 1}, {22}},
        {"selected but not shown", false, false, 22, {1}, {}},
        {"selected 31 has no panel", false, false, 31, {1, 22, 2}, {}},
        {"selected beyond the studies", false, false, 40, {1}, {}},
        {"price painter draws no panel", true, false, 22, {22}, {}},
        {"show all in its order", false, true, 22, {2, 22, 1, 34, 7}, {7, 22, 1, 2, 34}},
        {"show all with nothing shown", false, true, 22, {}, {}},
        {"show all leaves the seasonal studies to contract charts", false, true, 22, {23, 19, 1}, {1},
         orva::chart::chart_type::kLongTermDaily},
        {"show all with the seasonal studies on a contract chart", false, true, 22, {23, 19, 1}, {23, 19, 1}},
    };
    for (const Case& c : cases) {
        PanelRig rig;
        ChartDraw pricePainter(true);
        ChartDraw& painter = c.pricePainter ? pricePainter : rig.painter;
        painter.chart = &rig.fx.chart;
        painter.panelRect = rig.painter.panelRect;
        for (int n = 0; n <= 35; ++n) rig.fx.chart.SetStudyShown(n, false);
        for (int n : c.shown) rig.fx.chart.SetStudyShown(n, true);
        rig.S().SHOW_ALL = c.showAll ? 1 : 0;
        rig.S().SHOW_SEAS1 = 1;
        rig.series[23] = Constant(0.5f);
        rig.series[19] = Constant(0.5f);
        rig.fx.chart.TYPE = c.chartType;
        rig.fx.chart.CURRENT_INDICATOR = c.selected;
        const std::vector<int> drawn =
            IndicatorPanels(painter, rig.dc, [&rig](int id, int bar) { return rig.Value(id, bar); }).Dispatch();
        EXPECT_EQ(drawn, c.expected) << c.name;
        if (c.expected.empty()) EXPECT_TRUE(rig.dc.Calls().empty()) << c.name << "\n" << rig.dc.Dump();
    }
}

// ---- Autoscaled lines ------------------------------------------------------------------------

TEST(IndicatorPanelsTest, AutoscaledLinesFitTheDrawnBars) {
    struct Case {
        const char* name;
        int study;
        std::function<void(PanelRig&)> setup;
        std::map<int, Series> series;
        Segment first;      ///< the first segment of the (first) line
        std::size_t count;  ///< segments of the first line
        float slotMax, slotMin;
        int slot;
    };
    auto rising = [](int bar) { return static_cast<float>(bar + 1); };
    const std::vector<Case> cases{
        // max 40, min 1, range 39: bar 3 at 1 + 36 x 100 / 39, bar 4 at 1 + 35 x 100 / 39.
        {"ATR starts after its period", 1, [](PanelRig& r) { r.S().ATR_PERIOD = 3; r.S().PEN_ATR = PenRecord(kLine1); },
         {{1, rising}}, {{25, 93}, {30, 90}}, 36, 40, 1, panel_slot::kAtr},
        {"BW draws from bar 1", 2, [](PanelRig& r) { r.S().PEN_BW = PenRecord(kLine1); }, {{2, rising}},
         {{10, 101}, {15, 98}}, 39, 40, 1, panel_slot::kBw},
        {"MFI draws the bar of its period", 12,
         [](PanelRig& r) { r.S().MFI_PERIOD = 5; r.S().PEN_MFI = PenRecord(kLine1); }, {{12, rising}},
         {{30, 90}, {35, 88}}, 35, 40, 1, panel_slot::kMfi},
        {"flat series on the top row", 1, [](PanelRig& r) { r.S().ATR_PERIOD = 0; r.S().PEN_ATR = PenRecord(kLine1); },
         {{1, Constant(7)}}, {{10, 1}, {15, 1}}, 39, 7, 7, panel_slot::kAtr},
        {"all zero: maximum 1, line on the bottom", 21,
         [](PanelRig& r) { r.S().ROC_PERIOD = 0; r.S().PEN_ROC = PenRecord(kLine1); }, {},
         {{10, 101}, {15, 101}}, 39, 1, 0, panel_slot::kRoc},
        {"two lines flat on row top", 16,
         [](PanelRig& r) {
             r.S().PPO_PERIOD1 = 2, r.S().PPO_PERIOD2 = 1, r.S().PPO_PERIOD3 = 0;
             r.S().PEN_PPO1 = PenRecord(kLine1), r.S().PEN_PPO2 = PenRecord(kLine2);
         },
         {{16, Constant(3)}, {81, Constant(3)}}, {{20, 0}, {25, 0}}, 37, 3, 3, panel_slot::kPpo},
        // Fixed 0 to 1: 0.5 on row 1 + trunc(100 - 50); bars after period + 1.
        {"stochastic RSI on its fixed scale", 24,
         [](PanelRig& r) { r.S().SRSI_PERIOD = 3; r.S().PEN_SRSI = PenRecord(kLine1); }, {{24, Constant(0.5f)}},
         {{30, 51}, {35, 51}}, 35, 1, 0, panel_slot::kSrsi},
    };
    for (const Case& c : cases) {
        PanelRig rig;
        c.setup(rig);
        rig.series = c.series;
        ASSERT_TRUE(rig.Draw(c.study)) << c.name;
        const std::vector<Segment> lines = rig.dc.LinesInColor(kLine1);
        ASSERT_FALSE(lines.empty()) << c.name << "\n" << rig.dc.Dump();
        EXPECT_EQ(Show(lines.front()), Show(c.first)) << c.name;
        EXPECT_EQ(lines.size(), c.count) << c.name;
        EXPECT_FLOAT_EQ(rig.Slot(c.slot), c.slotMax) << c.name;
        if (c.study != 24) EXPECT_FLOAT_EQ(rig.Slot(c.slot + 1), c.slotMin) << c.name;
    }
}

TEST(IndicatorPanelsTest, ThresholdLinesByPercentOrValue) {
    struct Case {
        const char* name;
        int study;
        double level;
        int valueMode;
        int expectedRow;
        const char* expectedLabel;
    };
    // ATR over 1..40 (max 40, range 39): a value level v lies at trunc((40 - v) x 100 / 39).
    const std::vector<Case> cases{
        {"ATR value 20", 1, 20, 1, 51, "20.00"},
        {"ATR percent 50", 1, 50, 0, 51, "50%"},
        {"ATR percent 0 on the last row", 1, 0, 0, 102, "0%"},
        {"ATR percent 100 on the top row", 1, 100, 0, 0, "100%"},
        {"OBV value labels whole numbers", 14, 20, 1, 51, "20"},
        {"MFI is always a value", 12, 20, 0, 51, "20%"},
        {"stochastic RSI 0 on the bottom edge", 24, 0, 0, 103, "0%"},
        {"stochastic RSI 30", 24, 30, 1, 72, "30%"},
    };
    for (const Case& c : cases) {
        PanelRig rig;
        auto rising = [](int bar) { return static_cast<float>(bar + 1); };
        for (int id : {1, 14, 12, 24}) rig.series[id] = rising;
        auto& s = rig.S();
        auto set = [&](auto& shown, auto& pens, auto& levels) {
            shown[1] = 1;
            pens[1] = PenRecord(kLevel);
            levels[1] = c.level;
        };
        set(s.ATR_DISP_THRESH, s.ATR_PEN_THRESH, s.ATR_THRESH);
        s.ATR_PV_THRESH[1] = c.valueMode;
        set(s.OBV_DISP_THRESH, s.OBV_PEN_THRESH, s.OBV_THRESH);
        s.OBV_PV_THRESH[1] = c.valueMode;
        set(s.MFI_DISP_THRESH, s.MFI_PEN_THRESH, s.MFI_THRESH);
        set(s.SRSI_DISP_THRESH, s.SRSI_PEN_THRESH, s.SRSI_THRESH);
        ASSERT_TRUE(rig.Draw(c.study));
        const std::vector<Segment> lines = rig.dc.LinesInColor(kLevel);
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines.front().from.y, c.expectedRow) << c.name;
        EXPECT_EQ(lines.front().from.x, 0) << c.name;
        EXPECT_NE(rig.dc.FindText(std::string(" ") + c.expectedLabel), nullptr) << c.name << "\n" << rig.dc.Dump();
    }
}

// ---- Line oscillators ----------------------------------------------------------------------------

TEST(IndicatorPanelsTest, LineOscillatorsPlaceValuesOnTheirScales) {
    struct Case {
        const char* name;
        int study;
        std::function<void(PanelRig&)> setup;
        std::map<int, Series> series;
        Color colour;
        Segment first;
        std::size_t count;
    };
    const std::vector<Case> cases{
        {"FSTO 100 at top + 1, 0 at top + H + 1", 7,
         [](PanelRig& r) {
             r.fx.chart.prefsFSTO.PERIOD_FSTO = 5;
             r.fx.chart.prefsFSTO.PEN_FSTO1 = PenRecord(kLine1);
             r.fx.chart.prefsFSTO.PEN_FSTO2 = PenRecord(kLine2);
         },
         {{7, [](int bar) { return bar % 2 == 0 ? 100.0f : 0.0f; }}}, kLine1, {{35, 101}, {40, 1}}, 34},
        {"HVOL not relative: 0.25 at top + 1 + 0.75 H", 9,
         [](PanelRig& r) { r.S().PERIOD_HVOL = 2, r.S().HVOL_REL = 0, r.S().PEN_HVOL = PenRecord(kLine1); },
         {{9, Constant(0.25f)}}, kLine1, {{20, 76}, {25, 76}}, 37},
        {"HVOL relative and flat: one row below the top", 9,
         [](PanelRig& r) { r.S().PERIOD_HVOL = 2, r.S().HVOL_REL = 1, r.S().PEN_HVOL = PenRecord(kLine1); },
         {{9, Constant(0.4f)}}, kLine1, {{20, 1}, {25, 1}}, 37},
        {"DMI not relative, all zero: on top + 1 + H", 6,
         [](PanelRig& r) {
             r.fx.chart.prefsDMI.PERIOD_DMI = 1;
             r.fx.chart.prefsDMI.DMI_REL = false;
             r.fx.chart.prefsDMI.PEN_DMIPOS = PenRecord(kLine1);
         },
         {}, kLine1, {{15, 101}, {20, 101}}, 38},
        {"RSI 0.7 at top + 1 + trunc(0.3 H), from bar period + 2", 22,
         [](PanelRig& r) { r.S().PERIOD_RSI = 14, r.S().PEN_RSI = PenRecord(kLine1); }, {{22, Constant(0.7f)}},
         kLine1, {{85, 31}, {90, 31}}, 24},
        {"SSTO 100 at top + 1", 25,
         [](PanelRig& r) { r.fx.chart.prefsSSTO.PERIOD_SSTO = 3, r.fx.chart.prefsSSTO.PEN_SSTO1 = PenRecord(kLine1); },
         {{25, Constant(100)}}, kLine1, {{25, 1}, {30, 1}}, 36},
        {"%R 0 at top + 1, -100 at top + H + 1", 17,
         [](PanelRig& r) { r.S().PERIOD_WPR = 3, r.S().PEN_WPR = PenRecord(kLine1); },
         {{17, [](int bar) { return bar % 2 == 0 ? 0.0f : -100.0f; }}}, kLine1, {{25, 101}, {30, 1}}, 36},
        {"AD flat: range 1 on row top + 1", 0,
         [](PanelRig& r) { r.S().PEN_WAD = PenRecord(kLine1), r.S().PEN_WADMA = PenRecord(kLine2, 1, 5); },
         {{0, Constant(12)}}, kLine1, {{10, 1}, {15, 1}}, 39},
    };
    for (const Case& c : cases) {
        PanelRig rig;
        c.setup(rig);
        rig.series = c.series;
        ASSERT_TRUE(rig.Draw(c.study)) << c.name;
        const std::vector<Segment> lines = rig.dc.LinesInColor(c.colour);
        ASSERT_FALSE(lines.empty()) << c.name << "\n" << rig.dc.Dump();
        EXPECT_EQ(Show(lines.front()), Show(c.first)) << c.name;
        EXPECT_EQ(lines.size(), c.count) << c.name;
    }
}

TEST(IndicatorPanelsTest, LineOscillatorScalesAndThresholds) {
    {
        PanelRig rig;  // HVOL threshold 50 at top + H / 2 with "50%"
        auto& s = rig.S();
        s.HVOL_REL = 0, s.PERIOD_HVOL = 2;
        s.HVOL_DISP_THRESH[0] = 1, s.HVOL_PEN_THRESH[0] = PenRecord(kLevel), s.HVOL_THRESH[0] = 50;
        rig.series[9] = Constant(0.25f);
        rig.Draw(9);
        ASSERT_FALSE(rig.dc.LinesInColor(kLevel).empty());
        EXPECT_EQ(rig.dc.LinesInColor(kLevel).front().from.y, 50);
        EXPECT_NE(rig.dc.FindText(" 50%"), nullptr);
        EXPECT_FLOAT_EQ(rig.Slot(panel_slot::kHvol), 1.0f);
        EXPECT_EQ(rig.painter.panelText[panel_text::kHvol], L"1.00");
    }
    {
        PanelRig rig;  // RSI threshold 70 at trunc(top + 0.3 H)
        rig.S().RSI_DISP_THRESH[2] = 1, rig.S().RSI_PEN_THRESH[2] = PenRecord(kLevel), rig.S().RSI_THRESH[2] = 70;
        rig.Draw(22);
        ASSERT_FALSE(rig.dc.LinesInColor(kLevel).empty());
        EXPECT_EQ(rig.dc.LinesInColor(kLevel).front().from.y, 30);
        EXPECT_FLOAT_EQ(rig.Slot(panel_slot::kRsi), 1.0f);
    }
    for (const bool inverted : {false, true}) {
        PanelRig rig;  // %R threshold 20: 20 % of the full height below the top, or 80 % when inverted
        rig.S().CALC_WPR = inverted ? 1 : 0;
        rig.S().WPR_DISP_THRESH[0] = 1, rig.S().WPR_PEN_THRESH[0] = PenRecord(kLevel), rig.S().WPR_THRESH[0] = 20;
        rig.Draw(17);
        ASSERT_FALSE(rig.dc.LinesInColor(kLevel).empty());
        EXPECT_EQ(rig.dc.LinesInColor(kLevel).front().from.y, inverted ? 82 : 20) << "inverted " << inverted;
        EXPECT_NE(rig.dc.FindText(" 20%"), nullptr);
    }
    {
        PanelRig rig;  // AD flat: text slot 0 holds the range 1
        rig.series[0] = Constant(5);
        rig.Draw(0);
        EXPECT_EQ(rig.painter.panelText[panel_text::kAd], L"1.00");
        EXPECT_FLOAT_EQ(rig.Slot(panel_slot::kAd), 5.0f);
        EXPECT_FLOAT_EQ(rig.Slot(panel_slot::kAd + 1), 5.0f);
    }
    {
        PanelRig rig;  // AD counts only the bars up to the current bar for its scale
        rig.fx.chart.SetCurrentBar(9);
        rig.series[0] = [](int bar) { return static_cast<float>(bar); };
        rig.Draw(0);
        EXPECT_FLOAT_EQ(rig.Slot(panel_slot::kAd), 9.0f);
        EXPECT_FLOAT_EQ(rig.Slot(panel_slot::kAd + 1), 0.0f);
    }
}

// ---- Zero-centred panels ------------------------------------------------------------------------

TEST(IndicatorPanelsTest, ZeroCentredPanelsWidenTheirScaleToZero) {
    PanelRig rig;  // %B between 0.2 and 0.9, histogram: o = 0.9, every bar above the zero line
    auto& s = rig.S();
    s.B_STYLE = 0, s.B_PERIOD = 0, s.SHOW_GRADIENT_PRCB = 0;
    s.PEN_B_UP = PenRecord(kLine1), s.PEN_B_DOWN = PenRecord(kLine2);
    rig.series[18] = [](int bar) { return bar == 5 ? 0.9f : 0.2f + 0.01f * static_cast<float>(bar % 10); };
    rig.Draw(18);
    EXPECT_FLOAT_EQ(rig.Slot(panel_slot::kPercentB), 0.9f);
    EXPECT_NEAR(rig.Slot(panel_slot::kPercentB + 1), 0.2f, 1e-6);
    const std::vector<Rect> bars = rig.dc.FilledRects(kLine1);
    EXPECT_EQ(bars.size(), 39u);
    EXPECT_TRUE(rig.dc.FilledRects(kLine2).empty());
    // Zero line at top + H / 2 + 1 = 51; the bar of 0.9 reaches row top.
    for (const Rect& r : bars) EXPECT_EQ(r.bottom, 51) << r.top;
    bool reachesTop = false;
    for (const Rect& r : bars) reachesTop |= r.top == 0;
    EXPECT_TRUE(reachesTop);
}

TEST(IndicatorPanelsTest, ZeroCentredFlatSeries) {
    struct Case {
        const char* name;
        int study;
        bool filledBars;  ///< one-row bars above the zero line, else horizontal lines on it
    };
    for (const Case& c : std::vector<Case>{{"TRIX", 27, true}, {"KST", 10, true}, {"CMF", 4, true}, {"GTR", 8, false}}) {
        PanelRig rig;
        auto& s = rig.S();
        s.TRIX_STYLE = s.KST_TYPE = s.CMF_SYLE = 0;
        s.TRIX_PERIOD = s.KST_PERIOD1 = s.KST_PERIOD2 = s.KST_PERIOD3 = s.KST_PERIOD4 = s.CMF_PERIOD = 0;
        s.TRIX_TRIG_PERIOD = s.KST_TRIG_PERIOD = 100;
        for (auto* pen : {&s.PEN_TRIX, &s.PEN_KST, &s.PEN_CMF2, &s.PEN_GTR_UP, &s.PEN_GTR_DOWN}) *pen = PenRecord(kLine1);
        s.PEN_CMF1 = PenRecord(kLine1);
        s.SHOW_GRADIENT_TRIX = s.SHOW_GRADIENT_KST = s.SHOW_GRADIENT_CMF = s.SHOW_GRADIENT_GTR = 0;
        rig.Draw(c.study);
        const std::vector<Rect> filled = rig.dc.FilledRects(kLine1);
        const std::vector<Segment> lines = rig.dc.LinesInColor(kLine1);
        if (c.filledBars) {
            ASSERT_EQ(filled.size(), 39u) << c.name;
            EXPECT_EQ(filled.front().top, 50) << c.name;
            EXPECT_EQ(filled.front().bottom, 51) << c.name;
        } else {
            EXPECT_TRUE(filled.empty()) << c.name;
            ASSERT_EQ(lines.size(), 2 * 39u) << c.name << " upper and lower histogram";
            EXPECT_EQ(lines.front().from.y, 51) << c.name;
            EXPECT_EQ(lines.front().to.y, 51) << c.name;
        }
    }
}

TEST(IndicatorPanelsTest, HistogramSlotsFollowThePitchAndPrintScale) {
    struct Case {
        const char* name;
        int pitch;
        int printScale;
        int width;  ///< of a filled bar; 0: vertical lines
    };
    for (const Case& c : std::vector<Case>{{"pitch 1", 1, 1, 1}, {"pitch 2", 2, 1, 1}, {"pitch 5", 5, 1, 3},
                                           {"printing pitch 4", 4, 2, 0}}) {
        PanelRig rig;
        test::ScopedPrintScale scale(c.printScale);
        rig.Pitch(c.pitch);
        auto& s = rig.S();
        s.TRIX_STYLE = 0, s.TRIX_PERIOD = 0, s.TRIX_TRIG_PERIOD = 100, s.SHOW_GRADIENT_TRIX = 0;
        s.PEN_TRIX = PenRecord(kLine1);
        rig.series[27] = Constant(1);
        rig.Draw(27);
        const std::vector<Rect> filled = rig.dc.FilledRects(kLine1);
        if (c.width == 0) {
            EXPECT_TRUE(filled.empty()) << c.name;
            const std::vector<Segment> lines = rig.dc.LinesInColor(kLine1);
            ASSERT_FALSE(lines.empty()) << c.name;
            EXPECT_EQ(lines.front().from.x, lines.front().to.x) << c.name;
            continue;
        }
        ASSERT_FALSE(filled.empty()) << c.name;
        EXPECT_EQ(filled.front().Width(), c.width) << c.name;
        // The slot of bar 1 ends at x(1) + P / 2 - s.
        EXPECT_EQ(filled.front().right, 10 + c.pitch + c.pitch / 2 - c.printScale) << c.name;
    }
}

TEST(IndicatorPanelsTest, GatorHistogramsColourByGrowth) {
    PanelRig rig;
    auto& s = rig.S();
    s.PEN_GTR_UP = PenRecord(kLine1), s.PEN_GTR_DOWN = PenRecord(kLine2), s.SHOW_GRADIENT_GTR = 0;
    // Upper grows on even bars, the lower one gets longer on odd bars; one upper value below zero.
    rig.series[8] = [](int bar) { return bar == 20 ? -1.0f : bar % 2 == 0 ? 4.0f : 2.0f; };
    rig.series[82] = [](int bar) { return bar % 2 == 1 ? -4.0f : -2.0f; };
    rig.Draw(8);
    // Zero line 51 (with the gator's extra row); upper bars end above it, lower bars start below it.
    int upGrown = 0, upShrunk = 0, lowGrown = 0, lowShrunk = 0;
    for (const Rect& r : rig.dc.FilledRects(kLine1)) (r.bottom <= 52 && r.top < 51 ? upGrown : lowGrown)++;
    for (const Rect& r : rig.dc.FilledRects(kLine2)) (r.bottom <= 52 && r.top < 51 ? upShrunk : lowShrunk)++;
    // Bars 1 to 39: the upper histogram grew on the even bars but bar 20 (below
    // zero, not drawn) and on bar 21 (after it); the lower one grew on the odd bars.
    EXPECT_EQ(upGrown, 19);
    EXPECT_EQ(upShrunk, 19);
    EXPECT_EQ(lowGrown, 20);
    EXPECT_EQ(lowShrunk, 19);
}

TEST(IndicatorPanelsTest, ZeroCentredLineRisesFromTheZeroLine) {
    PanelRig rig;
    auto& s = rig.S();
    s.TRIX_STYLE = 1, s.TRIX_PERIOD = 4, s.TRIX_TRIG_PERIOD = 6;
    s.PEN_TRIX = PenRecord(kLine1), s.PEN_TRIX2 = PenRecord(kLine2);
    // Extremes 2 and -2 give o = max - min = 4: 2 lies on row 25, the trigger's -2 on row 75.
    rig.series[27] = Constant(2);
    rig.series[79] = Constant(-2);
    rig.Draw(27);
    const std::vector<Segment> main = rig.dc.LinesInColor(kLine1);
    ASSERT_EQ(main.size(), 35u);
    EXPECT_EQ(Show(main.front()), Show({{30, 51}, {35, 25}}));
    const std::vector<Segment> trigger = rig.dc.LinesInColor(kLine2);
    ASSERT_EQ(trigger.size(), 33u);
    EXPECT_EQ(Show(trigger.front()), Show({{40, 75}, {45, 75}}));
    EXPECT_FLOAT_EQ(rig.Slot(panel_slot::kTrix), 2.0f);
    EXPECT_FLOAT_EQ(rig.Slot(panel_slot::kTrix + 1), -2.0f);
}

// ---- Ribbon and Quartz Nine ------------------------------------------------------------------------

TEST(IndicatorPanelsTest, RibbonStepsItsColoursAndKeepsAZeroMaximumOffTheTop) {
    PanelRig rig;
    auto& s = rig.S();
    s.RBNI_FAST = PenRecord(MakeColor(0, 0, 0));
    s.RBNI_SLOW = PenRecord(MakeColor(70, 140, 210));
    for (int line = 0; line < 8; ++line) {
        const int id = line == 0 ? 34 : 106 + line;
        rig.series[id] = [line](int) { return -1.0f - static_cast<float>(line); };
    }
    rig.Draw(34);
    EXPECT_FLOAT_EQ(rig.Slot(panel_slot::kRibbon), -8.0f);
    EXPECT_FLOAT_EQ(rig.Slot(panel_slot::kRibbon + 1), -1.0f);
    for (int line = 0; line < 8; ++line) {
        const Color colour = orva::platform::InterpolateColor(static_cast<unsigned>(line), 8, MakeColor(0, 0, 0),
                                                              MakeColor(70, 140, 210));
        const std::vector<Segment> lines = rig.dc.LinesInColor(colour);
        ASSERT_EQ(lines.size(), 39u) << "line " << line;
        // max -1, range 7: line n lies at 1 + n x 100 / 7.
        EXPECT_EQ(lines.front().from.y, 1 + line * 100 / 7) << "line " << line;
    }

    PanelRig zero;  // a maximum of exactly 0 becomes 1; the range stays |0 - min|
    zero.S().RBNI_FAST = PenRecord(kLine1), zero.S().RBNI_SLOW = PenRecord(kLine1);
    zero.series[34] = Constant(-4);
    zero.Draw(34);
    EXPECT_FLOAT_EQ(zero.Slot(panel_slot::kRibbon + 1), 1.0f);
    // -4 lies at 1 + (1 - -4) x 100 / 4 = 126 and 0 at 26.
    EXPECT_EQ(zero.dc.LinesInColor(kLine1).front().from.y, 126);
}

TEST(IndicatorPanelsTest, QuartzNineModes) {
    struct Case {
        const char* name;
        bool invert;
        bool difference;
        float slotMin, slotMax;
        int line0Row;  ///< row of line 0 on bar 1
        int line1Row;  ///< row of line 1 on bar 1
    };
    // Line 0 is 10, line 1 is 14, the other lines hidden.
    const std::vector<Case> cases{
        {"normal", false, false, 10, 14, 101, 1},
        {"inverted", true, false, -14, -10, 1, 101},
        // Differences: max |14 - 10| = 4, min -4; line 0 flat on the middle row.
        {"difference", false, true, -4, 4, 51, 1},
    };
    for (const Case& c : cases) {
        PanelRig rig;
        auto& s = rig.S();
        s.QZ9_INVERT = c.invert, s.QZ9_MODE = c.difference;
        s.QZ9_SHOW.fill(0);
        s.QZ9_SHOW[0] = s.QZ9_SHOW[1] = 1;
        s.QZ9_PEN[0] = PenRecord(kLine1), s.QZ9_PEN[1] = PenRecord(kLine2);
        rig.series[35] = Constant(10);
        rig.series[118] = [](int bar) { return bar == 30 ? 0.0f : 14.0f; };
        rig.Draw(35);
        EXPECT_FLOAT_EQ(rig.Slot(panel_slot::kQuartzNine), c.slotMin) << c.name;
        EXPECT_FLOAT_EQ(rig.Slot(panel_slot::kQuartzNine + 1), c.slotMax) << c.name;
        const std::vector<Segment> l0 = rig.dc.LinesInColor(kLine1);
        const std::vector<Segment> l1 = rig.dc.LinesInColor(kLine2);
        ASSERT_EQ(l0.size(), 39u) << c.name;
        ASSERT_EQ(l1.size(), 37u) << c.name << " the value 0 on bar 30 breaks two segments";
        EXPECT_EQ(l0.front().to.y, c.line0Row) << c.name;
        EXPECT_EQ(l1.front().to.y, c.line1Row) << c.name;
    }
}

// ---- The real chart -----------------------------------------------------------------------------------

TEST(IndicatorPanelsTest, ThePanelPainterDrawsTheChartsOwnSeries) {
    orva::platform::ScopedMemoryRegistry registry;
    ChartFixture fx(60);
    auto& s = fx.chart.settings;
    s.SHOW_ALL = 0;
    s.SHOW_ATR = 1;
    s.ATR_PERIOD = 5;
    s.PEN_ATR = PenRecord(kLine1);
    fx.chart.CURRENT_INDICATOR = 1;
    ChartDraw painter(false);
    painter.chart = &fx.chart;
    painter.firstBarX = 10;
    RecordingSurface dc;
    painter.Draw(dc, Rect{0, 0, 600, 103}, nullptr);
    const std::vector<Segment> lines = dc.LinesInColor(kLine1);
    ASSERT_FALSE(lines.empty()) << dc.Dump();
    // Every segment ends on the row of the chart's own value at its bar.
    const double max = painter.panelScale[panel_slot::kAtr];
    const double min = painter.panelScale[panel_slot::kAtr + 1];
    ASSERT_GT(max, min);
    const BarScale bars = painter.Bars();
    for (const Segment& seg : lines) {
        const long long bar = bars.BarAt(seg.to.x);
        const double v = fx.chart.GetIndicatorValue(1, static_cast<int>(bar));
        EXPECT_EQ(seg.to.y, static_cast<int>(std::trunc(1 + (max - v) * 100 / (max - min)))) << "bar " << bar;
    }
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(fx.chart.drawEnd - 5));
}

}  // namespace
}  // namespace orva::chartview

namespace orva::chartview {
namespace {

// ---- CCI and momentum --------------------------------------------------------------------------------

TEST(IndicatorPanelsTest, CciScaleAndThresholds) {
    PanelRig rig;
    auto& s = rig.S();
    s.CCI_DISPAS = 1, s.LINE_TYPE_CCI = 1, s.PERIOD_CCI = 3, s.PEN_CCI = PenRecord(kLine1);
    s.CCI_DISP_THRESH = {1, 1, 0, 0};
    s.CCI_PEN_THRESH = {PenRecord(kLevel), PenRecord(kLine3), PenRecord(kLevel), PenRecord(kLevel)};
    s.CCI_THRESH = {100, 0, 0, 0};
    s.CCI_PV_THRESH = {1, 0, 0, 0};
    rig.series[3] = Constant(300);
    rig.Draw(3);
    const std::vector<Segment> line = rig.dc.LinesInColor(kLine1);
    ASSERT_EQ(line.size(), 36u);
    // The line rises from the zero line (top + H / 2 + 1) one bar before bar 4; 300 lies on row top + 1.
    EXPECT_EQ(Show(line.front()), Show({{25, 51}, {30, 1}}));
    EXPECT_EQ(rig.painter.panelText[panel_text::kCci], L"300.00");
    ASSERT_FALSE(rig.dc.LinesInColor(kLevel).empty());
    EXPECT_EQ(rig.dc.LinesInColor(kLevel).front().from.y, 34);  // value 100: top + H / 3 + 1
    EXPECT_NE(rig.dc.FindText(" 100.00"), nullptr);
    ASSERT_FALSE(rig.dc.LinesInColor(kLine3).empty());
    EXPECT_EQ(rig.dc.LinesInColor(kLine3).front().from.y, 103);  // percent 0: bottom - 1 + 1
    EXPECT_NE(rig.dc.FindText(" 0%"), nullptr);
}

TEST(IndicatorPanelsTest, CciHistogramsStandardAndWeighted) {
    struct Case {
        const char* name;
        int dispAs;  ///< non-zero standard, zero W-CCI
        float value;
        Color fill;      ///< expected fill colour, 0 for none
        bool flatLine;   ///< a horizontal line on the zero line
    };
    const std::vector<Case> cases{
        {"standard above", 1, 150, kLine1, false},
        {"standard flat", 1, 0, 0, true},
        {"W-CCI above in the up colour", 0, 150, kLine2, false},
        {"W-CCI below in the down colour", 0, -150, kLine3, false},
        {"W-CCI flat is a line on the zero line", 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        PanelRig rig;
        auto& s = rig.S();
        s.CCI_DISPAS = c.dispAs, s.LINE_TYPE_CCI = 0, s.PERIOD_CCI = 3, s.SHOW_GRADIENT_CCI = 0;
        s.PEN_CCI = PenRecord(kLine1), s.PEN_WCCI_UP = PenRecord(kLine2), s.PEN_WCCI_DOWN = PenRecord(kLine3);
        s.PEN_WCCI_LINE = PenRecord(kLevel);
        rig.series[3] = Constant(c.value);
        rig.Draw(3);
        if (c.fill != 0) {
            const std::vector<Rect> bars = rig.dc.FilledRects(c.fill);
            ASSERT_EQ(bars.size(), 36u) << c.name << "\n" << rig.dc.Dump();
            const Rect expected = c.value > 0 ? Rect{0, 26, 0, 51} : Rect{0, 51, 0, 76};
            EXPECT_EQ(bars.front().top, expected.top) << c.name;
            EXPECT_EQ(bars.front().bottom, expected.bottom) << c.name;
        }
        if (c.flatLine) {
            const std::vector<Segment> flat = rig.dc.LinesInColor(c.dispAs != 0 ? kLine1 : kLevel);
            ASSERT_FALSE(flat.empty()) << c.name;
            EXPECT_EQ(flat.front().from.y, 51) << c.name;
            EXPECT_EQ(flat.front().to.y, 51) << c.name;
            EXPECT_LT(flat.front().from.x, flat.front().to.x) << c.name;
        }
    }
}

TEST(IndicatorPanelsTest, MomentumScaleAndStyles) {
    {
        PanelRig rig;  // every value 0: M = 1, one-row bars just above the zero line
        auto& m = rig.fx.chart.prefsMOM;
        m.LINES_MOM = 0, m.PERIOD_MOM = 2, m.PERIOD_MOMMA = 4;
        m.PEN_MOM = PenRecord(kLine1), m.PEN_MOMMA = PenRecord(kLine2, 1, 5);
        rig.S().SHOW_GRADIENT_MOM = 0;
        rig.Draw(13);
        const std::vector<Rect> bars = rig.dc.FilledRects(kLine1);
        ASSERT_EQ(bars.size(), 37u);
        EXPECT_EQ(bars.front().top, 51);
        EXPECT_EQ(bars.front().bottom, 52);
        EXPECT_EQ(rig.painter.panelText[panel_text::kMom], L"1.00");
        EXPECT_TRUE(rig.dc.LinesInColor(kLine2).empty()) << "a hidden average draws nothing";
    }
    {
        PanelRig rig;  // line style: M from the bars up to the current bar
        rig.fx.chart.SetCurrentBar(10);
        auto& m = rig.fx.chart.prefsMOM;
        m.LINES_MOM = 1, m.PERIOD_MOM = 2, m.PERIOD_MOMMA = 5;
        m.PEN_MOM = PenRecord(kLine1), m.PEN_MOMMA = PenRecord(kLine2);
        rig.series[13] = [](int bar) { return static_cast<float>(bar < 10 ? bar : 100); };
        rig.series[70] = Constant(0);
        rig.Draw(13);
        EXPECT_EQ(rig.painter.panelText[panel_text::kMom], L"9.00");
        const std::vector<Segment> mom = rig.dc.LinesInColor(kLine1);
        ASSERT_EQ(mom.size(), 37u);
        // The first segment is bar 3's (3 of M 9 lies at 100 - 12 x 100 / 18 + 1); it starts from the
        // point of bar F - 1, which is the zero line (row 52) when F is 0.
        EXPECT_EQ(Show(mom.front()), Show({{5, 52}, {25, 34}}));
        EXPECT_EQ(rig.dc.LinesInColor(kLine2).size(), 34u);
    }
}

// ---- MACD ---------------------------------------------------------------------------------------------

struct MacdRig : PanelRig {
    MacdRig() {
        auto& s = S();
        s.PERIOD_MACD1 = 2, s.PERIOD_MACD2 = 3, s.PERIOD_MACDT = 4;
        s.PEN_MACD1 = PenRecord(kLine2), s.PEN_MACD2 = PenRecord(kLine1), s.PEN_MACDT = PenRecord(kLine3);
        s.MACD_BB_SHOW = 0, s.MACD_COLOR_DIR = 0, s.SHOW_GRADIENT_MACD = 0;
        s.MACD_BB_PEN = PenRecord(kLevel);
        s.MACD_BB_NCOLOR = MakeColor(1, 2, 3);
    }
};

TEST(IndicatorPanelsTest, MacdModesAndColours) {
    {
        MacdRig rig;  // "Both" with the line style: the difference histogram and the MACD line with its trigger
        rig.S().MOD_MACD = 2, rig.S().STYLE_MACD = 1;
        rig.series[45] = Constant(-2);
        rig.series[44] = Constant(4);
        rig.series[43] = Constant(1);
        rig.Draw(11);
        EXPECT_EQ(rig.dc.FilledRects(kLine2).size(), 36u) << "difference bars below zero, falling colour";
        EXPECT_EQ(rig.dc.LinesInColor(kLine1).size(), 36u) << "the MACD line above zero, rising pen";
        EXPECT_EQ(rig.dc.LinesInColor(kLine3).size(), 35u) << "the trigger once, from the line pass";
        EXPECT_EQ(rig.painter.panelText[panel_text::kMacd], L"4.00");
    }
    {
        MacdRig rig;  // a hidden trigger pen: no trigger line
        rig.S().MOD_MACD = 0, rig.S().STYLE_MACD = 0, rig.S().PEN_MACDT = PenRecord(kLine3, 1, 5);
        rig.series[44] = Constant(2);
        rig.series[43] = Constant(1);
        rig.Draw(11);
        EXPECT_TRUE(rig.dc.LinesInColor(kLine3).empty());
        EXPECT_EQ(rig.dc.FilledRects(kLine1).size(), 36u);
    }
    {
        MacdRig rig;  // colour by direction: a growing bar below zero is rising
        rig.S().MOD_MACD = 0, rig.S().STYLE_MACD = 0, rig.S().MACD_COLOR_DIR = 1;
        rig.series[44] = [](int bar) { return bar % 2 == 0 ? -1.0f : -3.0f; };
        rig.Draw(11);
        EXPECT_EQ(rig.dc.FilledRects(kLine1).size(), 18u);  // even bars 4..38 grew
        EXPECT_EQ(rig.dc.FilledRects(kLine2).size(), 18u);  // odd bars 5..39 fell
    }
    {
        MacdRig rig;  // bands shown: values between the bands take the neutral colour
        rig.S().MOD_MACD = 0, rig.S().STYLE_MACD = 0, rig.S().MACD_BB_SHOW = 1;
        rig.series[44] = Constant(1);
        rig.series[115] = Constant(2);
        rig.series[114] = Constant(-2);
        rig.Draw(11);
        EXPECT_EQ(rig.dc.FilledRects(MakeColor(1, 2, 3)).size(), 36u);
        EXPECT_EQ(rig.dc.CallsOf(DrawCall::Kind::Polyline).size(), 2u) << "upper and lower band";
    }
    {
        MacdRig rig;  // a flat bar with the bands hidden is a line in the falling pen
        rig.S().MOD_MACD = 0, rig.S().STYLE_MACD = 0;
        rig.series[44] = [](int bar) { return bar == 10 ? 0.0f : 1.0f; };
        rig.Draw(11);
        const std::vector<Segment> flat = rig.dc.LinesInColor(kLine2);
        ASSERT_EQ(flat.size(), 1u);
        EXPECT_EQ(flat.front().from.y, 51);
        EXPECT_EQ(flat.front().to.y, 51);
    }
    {
        MacdRig rig;  // "Both" with bands: each difference bar follows its own bands
        rig.S().MOD_MACD = 2, rig.S().STYLE_MACD = 0, rig.S().MACD_BB_SHOW = 1;
        rig.series[45] = [](int bar) { return bar % 2 == 0 ? 3.0f : -3.0f; };
        rig.series[117] = Constant(2);
        rig.series[116] = Constant(-2);
        rig.series[115] = Constant(5);
        rig.series[114] = Constant(-5);
        rig.Draw(11);
        EXPECT_EQ(rig.dc.FilledRects(kLine1).size(), 18u);
        EXPECT_EQ(rig.dc.FilledRects(kLine2).size(), 18u);
    }
}

// ---- Volume and open interest ---------------------------------------------------------------------------

TEST(IndicatorPanelsTest, VolumeAndOpenInterest) {
    struct Case {
        const char* name;
        bool same;
        int bar;             ///< the bar whose volume bar is checked
        int expectedTop;     ///< of that bar's volume rectangle; -1: no rectangle
    };
    // Volumes 100 (bar 7: 0, repeated from bar 6; the last bar: 0, no height); open interest 400 (bar 12: 0).
    const std::vector<Case> cases{
        {"own scale: the largest volume reaches the top", false, 5, 1},
        {"same scale: the larger open interest scales the volume", true, 5, 1 + 102 - 25},
        {"a missing volume repeats the previous bar's", false, 7, 1},
        {"the last bar's missing volume has no height", false, 39, -1},
    };
    for (const Case& c : cases) {
        PanelRig rig;
        auto& v = rig.fx.chart.prefsVOI;
        v.SAMES_VOI = c.same, v.TWO_COLOR_VOI = false;
        v.PEN_VOL = PenRecord(kLine1), v.PEN_OI = PenRecord(kLine2);
        for (int i = 0; i < 40; ++i) {
            rig.fx.chart.SetBarVolume(i, i == 7 || i == 39 ? 0.0f : 100.0f);
            rig.fx.chart.SetBarOpenInterest(i, i == 12 ? 0.0f : 400.0f);
        }
        // A damaged record (a volume that is not a number) counts as no volume.
        rig.fx.chart.SetBarVolume(20, std::numeric_limits<float>::quiet_NaN());
        rig.Draw(29);
        EXPECT_FLOAT_EQ(rig.Slot(panel_slot::kVoi), 400.0f) << c.name;
        EXPECT_FLOAT_EQ(rig.Slot(panel_slot::kVoi + 1), 100.0f) << c.name;
        const int x = 10 + 5 * c.bar;
        bool found = false;
        for (const Rect& r : rig.dc.FilledRects(kLine1)) {
            if (r.left < x && x < r.right) {
                found = true;
                EXPECT_EQ(r.top, c.expectedTop) << c.name;
                EXPECT_EQ(r.bottom, 102) << c.name;
            }
        }
        EXPECT_EQ(found, c.expectedTop >= 0) << c.name;
        // Open interest: every point on the row of 400, bar 12 filled from its neighbours.
        for (const Segment& seg : rig.dc.LinesInColor(kLine2)) EXPECT_EQ(seg.to.y, 1) << c.name << " " << Show(seg);
    }
}

TEST(IndicatorPanelsTest, VolumeInTwoColoursByThePreviousClose) {
    PanelRig rig;
    auto& v = rig.fx.chart.prefsVOI;
    v.SAMES_VOI = false, v.TWO_COLOR_VOI = true, v.PEN_VOL = PenRecord(kLine1), v.PEN_VOL2 = PenRecord(kLine2);
    rig.S().TICK_CMP_FROM = 3;
    for (int i = 0; i < 40; ++i) rig.fx.chart.SetBarVolume(i, 50.0f);
    rig.Draw(29);
    // Count the bars that closed lower than the bar before them in the fixture's data (bars 1
    // to 38: the last bar's volume arrives with the next day's record, so it has none yet).
    int lower = 0;
    for (int i = 1; i < 39; ++i) lower += rig.fx.chart.GetClose(i - 1) > rig.fx.chart.GetClose(i) ? 1 : 0;
    ASSERT_GT(lower, 0);
    ASSERT_LT(lower, 38);
    EXPECT_EQ(rig.dc.FilledRects(kLine1).size(), static_cast<std::size_t>(lower));
    EXPECT_EQ(rig.dc.FilledRects(kLine2).size(), static_cast<std::size_t>(38 - lower));
}

// ---- Seasonal and probability -------------------------------------------------------------------------------

TEST(IndicatorPanelsTest, SeasonalCurvesRunPastTheData) {
    PanelRig rig;
    auto& s = rig.S();
    s.SHOW_SEAS = 1, s.SHOW_SEAS1 = 1, s.SHOW_SEAS2 = 0, s.SEAS_FILL = 0;
    s.PEN_SEAS1 = PenRecord(kLine1);
    s.SEAS_DISP_THRESH[0] = 1, s.SEAS_PEN_THRESH[0] = PenRecord(kLevel), s.SEAS_THRESH[0] = 50;
    // Values up to bar 60 (past the 40 bars of data); none before bar 3.
    rig.series[23] = [](int bar) { return bar < 3 || bar > 60 ? -1.0f : 0.5f; };
    rig.Draw(23);
    const std::vector<Segment> curve = rig.dc.LinesInColor(kLine1);
    ASSERT_FALSE(curve.empty());
    EXPECT_EQ(curve.front().from.x, 10 + 5 * 3);
    EXPECT_EQ(curve.back().to.x, 10 + 5 * 60);
    EXPECT_EQ(curve.front().from.y, 1 + 102 - 51);
    ASSERT_FALSE(rig.dc.LinesInColor(kLevel).empty());
    EXPECT_EQ(rig.dc.LinesInColor(kLevel).front().from.y, 1 + 102 - 51);
    EXPECT_NE(rig.dc.FindText(" 50%"), nullptr);

    PanelRig longTerm;  // other chart types draw nothing
    longTerm.fx.chart.TYPE = orva::chart::chart_type::kLongTermDaily;
    longTerm.S().SHOW_SEAS = 1, longTerm.S().SHOW_SEAS1 = 1;
    longTerm.series[23] = Constant(0.5f);
    longTerm.Draw(23);
    EXPECT_TRUE(longTerm.dc.Calls().empty());
}

TEST(IndicatorPanelsTest, SeasonalFillNeedsThreePoints) {
    struct Case {
        const char* name;
        int firstBar;
        bool filled;
    };
    // The pane holds 400 / 5 + 6 = 86 steps; the fill stores the bars above 0 among F .. F + 84.
    for (const Case& c : std::vector<Case>{{"from bar 0", 0, true}, {"two bars stored", -82, false},
                                           {"three bars stored", -81, true}}) {
        PanelRig rig;
        rig.fx.chart.DRAW_START = c.firstBar;
        auto& s = rig.S();
        s.SHOW_SEAS = 1, s.SHOW_SEAS1 = 0, s.SHOW_SEAS2 = 0, s.SEAS_FILL = 1, s.SEAS_FILL_WHICH = 0;
        s.SHOW_GRADIENT_SEAS = 0, s.PEN_SEAS3 = PenRecord(kLine1);
        rig.series[23] = Constant(0.5f);
        rig.Draw(23);
        const auto polygons = rig.dc.CallsOf(DrawCall::Kind::Polygon);
        EXPECT_EQ(!polygons.empty(), c.filled) << c.name;
        if (!polygons.empty() && c.firstBar == 0) {
            // Drawn from bar 0 the polygon starts at bar 1 (k = 2) and closes along the bottom.
            const std::vector<Point>& p = polygons.front()->points;
            EXPECT_EQ(p[0], (Point{15, 102})) << c.name;
            EXPECT_EQ(p[1], (Point{15, 52})) << c.name;
            EXPECT_EQ(p.back().y, 102) << c.name;
        }
    }
}

TEST(IndicatorPanelsTest, ProbabilityBarsFollowTheSeasonalStudyPastTheData) {
    PanelRig rig;
    auto& s = rig.S();
    s.PEN_MPROB = PenRecord(kLine1), s.SHOW_GRADIENT_PROB = 0;
    rig.series[19] = Constant(0.5f);  // every |trunc(v)| is 0: M = 1
    rig.series[23] = [](int bar) { return bar <= 50 ? 0.3f : -1.0f; };
    rig.series[19] = [](int bar) { return bar % 2 == 0 ? 0.5f : -0.5f; };
    rig.Draw(19);
    EXPECT_EQ(rig.painter.panelText[panel_text::kProb], L"1.00");
    int lastX = 0;
    for (const Rect& r : rig.dc.FilledRects(kLine1)) lastX = std::max(lastX, r.right);
    // Bar 50 is the last with a seasonal value; its slot ends at x(50) + P / 2 - s.
    EXPECT_EQ(lastX, 10 + 5 * 50 + 2 - 1);
}

}  // namespace
}  // namespace orva::chartview

namespace orva::chartview {
namespace {

// ---- Option strike panels --------------------------------------------------------------------------------

// An option chain of one call at strike 100 whose record i belongs to bar i:
// market prices (none for an estimated record) and theoretical prices by bar.
struct OptionRig : PanelRig {
    std::shared_ptr<orva::marketdata::VContractMonthOptions> month =
        std::make_shared<orva::marketdata::VContractMonthOptions>(nullptr, nullptr, 2014, 12);

    OptionRig(std::function<float(int)> market, std::function<float(int)> theoretical, bool estimated = false) {
        orva::marketdata::VDataSetOptions& set = month->AddStrike(100, 'C');
        set.SetPricingFunction([theoretical](const orva::marketdata::VDataSetOptions&, int position) {
            orva::marketdata::VDataRecOption::Computed c;
            c.theoreticalPrice = theoretical(position);
            return c;
        });
        for (int i = 0; i < 40; ++i) {
            const orva::marketdata::VDate date = fx.chart.GetBarDate(i);
            if (estimated) {
                set.Records().emplace_back(date);
                continue;
            }
            orva::marketdata::OptionFileRecord quote;
            quote.date = date.GetYyyymmdd();
            quote.strike = 100;
            quote.type = 'C';
            quote.price = market(i);
            set.Records().emplace_back(date, quote);
        }
        fx.chart.optionsMonth = month;
        fx.chart.optionStrike = 100;
        fx.chart.optionKind = 'C';
        auto& s = S();
        s.COLOR_OSV1 = PenRecord(kLine1), s.COLOR_OSV2 = PenRecord(kLine2), s.SHOW_GRADIENT_OSV = 0;
        s.COLOR_VOI_STRK = PenRecord(kLine1), s.COLOR_VOI_STRK2 = PenRecord(kLine2);
    }
};

TEST(IndicatorPanelsTest, OptionStrikeValueBarsAndFlatLines) {
    {
        // Market 5 over theoretical 3 on even bars, equal on odd bars: M = 2.
        OptionRig rig([](int i) { return i % 2 == 0 ? 5.0f : 3.0f; }, [](int) { return 3.0f; });
        rig.Draw(15);
        EXPECT_EQ(rig.painter.panelText[panel_text::kOsv], L"2.00");
        // Even bars 0..38: premium bars above the zero line (row 51) reaching row top + 1.
        const std::vector<Rect> bars = rig.dc.FilledRects(kLine2);
        ASSERT_EQ(bars.size(), 20u);
        EXPECT_EQ(bars.front().top, 1);
        EXPECT_EQ(bars.front().bottom, 51);
        // Odd bars: no difference, a flat line in the quoted colour.
        const std::vector<Segment> flat = rig.dc.LinesInColor(kLine2);
        ASSERT_EQ(flat.size(), 20u);
        EXPECT_EQ(flat.front().from.y, 51);
        EXPECT_EQ(flat.front().to.y, 51);
    }
    {
        // Every record estimated (no quotes): every difference 0, M = 1, flat lines in the first colour.
        OptionRig rig([](int) { return 0.0f; }, [](int) { return 4.0f; }, true);
        rig.Draw(15);
        EXPECT_EQ(rig.painter.panelText[panel_text::kOsv], L"1.00");
        EXPECT_EQ(rig.dc.LinesInColor(kLine1).size(), 40u);
        EXPECT_TRUE(rig.dc.LinesInColor(kLine2).empty());
        EXPECT_TRUE(rig.dc.FilledRects(kLine1).empty());
    }
}

TEST(IndicatorPanelsTest, OptionStrikeValueWithoutTheOptionDrawsOnlyPercentLevels) {
    OptionRig rig([](int) { return 5.0f; }, [](int) { return 3.0f; });
    rig.fx.chart.optionStrike = 250;  // beyond every strike of the chain: the lookup fails
    auto& s = rig.S();
    s.OSV_DISP_THRESH = {1, 1, 0, 0};
    s.OSV_PEN_THRESH = {PenRecord(kLevel), PenRecord(kLine3), PenRecord(kLevel), PenRecord(kLevel)};
    s.OSV_THRESH = {1.5, 50, 0, 0};
    s.OSV_PV_THRESH = {1, 0, 0, 0};
    rig.Draw(15);
    EXPECT_TRUE(rig.dc.FilledRects(kLine2).empty());
    EXPECT_TRUE(rig.dc.LinesInColor(kLevel).empty()) << "no value scale without the option";
    ASSERT_FALSE(rig.dc.LinesInColor(kLine3).empty());
    EXPECT_EQ(rig.dc.LinesInColor(kLine3).front().from.y, 51);
}

TEST(IndicatorPanelsTest, StrikePriceLines) {
    {
        // Market and theoretical prices all 7: range 1, both lines one row below the top.
        OptionRig rig([](int) { return 7.0f; }, [](int) { return 7.0f; });
        rig.Draw(26);
        const std::vector<Segment> market = rig.dc.LinesInColor(kLine2);
        const std::vector<Segment> theory = rig.dc.LinesInColor(kLine1);
        ASSERT_EQ(market.size(), 39u);
        ASSERT_EQ(theory.size(), 39u);
        EXPECT_EQ(Show(market.front()), Show({{10, 1}, {15, 1}}));
        EXPECT_EQ(theory.front().from.y, 1);
        EXPECT_EQ(rig.painter.panelText[panel_text::kStrk], L"1.00");
    }
    {
        // Market 10, theoretical 6: top 10, bottom 6, the theoretical line on the bottom of the plot.
        OptionRig rig([](int) { return 10.0f; }, [](int) { return 6.0f; });
        rig.Draw(26);
        EXPECT_FLOAT_EQ(rig.Slot(panel_slot::kStrk), 10.0f);
        EXPECT_FLOAT_EQ(rig.Slot(panel_slot::kStrk + 1), 6.0f);
        ASSERT_FALSE(rig.dc.LinesInColor(kLine1).empty());
        EXPECT_EQ(rig.dc.LinesInColor(kLine1).front().from.y, 101);
    }
    {
        OptionRig rig([](int) { return 10.0f; }, [](int) { return 6.0f; });
        rig.fx.chart.TYPE = orva::chart::chart_type::kLongTermDaily;
        rig.Draw(26);
        rig.Draw(15);
        EXPECT_TRUE(rig.dc.Calls().empty()) << "option panels only on contract daily charts";
    }
}

}  // namespace
}  // namespace orva::chartview

namespace orva::chartview {
namespace {

// ---- Commitment of Traders ------------------------------------------------------------------------------

// The 40 weekday bars from Monday 6 January 2014 (bar 4 is Friday 10 January,
// bar 9 Friday 17 January, ...) with weekly reports dated on Tuesdays.
struct CotRig : PanelRig {
    void Report(orva::marketdata::VDate date, int commercialNet, int openInterest = 1000) {
        orva::marketdata::CotFileRecord row;
        row.words[0] = date.GetYyyymmdd();
        row.words[2] = openInterest;
        row.words[5] = 500 + commercialNet;  // commercial long
        row.words[6] = 500;                  // commercial short
        fx.month.symbol->GetCotSet().SetRecord(orva::marketdata::VDataRecCOT(date, row));
    }
    void WeeklyReports(int net, int weeks = 9) {
        // Tuesday 31 December 2013 first: it is never drawn (the walk starts from it).
        for (int w = 0; w < weeks; ++w) Report(orva::marketdata::VDate::FromYmd(2013, 12, 31) + 7 * w, net);
    }
    CotRig() {
        auto& s = S();
        s.COT_TYPE = 0, s.COT_DATA = 0, s.COT_RELATIVE_SCALE = 1, s.SHOW_JBCOT = 0;
        s.PEN_COMM = PenRecord(kLine1), s.PEN_LARGE = PenRecord(kLine2, 1, 5), s.PEN_SMALL = PenRecord(kLine3, 1, 5);
        s.PEN_COTOI = PenRecord(kLevel, 1, 5);
        s.COT_DISP_THRESH.fill(0);
    }
};

TEST(IndicatorPanelsTest, CotGroupsFallDueOnTheFridayOfTheirReport) {
    CotRig rig;
    rig.WeeklyReports(100);
    rig.Report(orva::marketdata::VDate::FromYmd(2014, 1, 9), 300);  // two days after the report of 7 January
    rig.Draw(5);
    const std::vector<Rect> bars = rig.dc.FilledRects(kLine1);
    // Due at the Fridays, bars 9, 14, ..., 39; the group due at bar 4 (the report of 7 January)
    // lies within the first five bars and draws nothing; the report of 9 January is passed over.
    std::vector<int> rights;
    for (const Rect& r : bars) rights.push_back(r.right);
    EXPECT_EQ(rights, (std::vector<int>{55, 80, 105, 130, 155, 180, 205}));
    ASSERT_FALSE(bars.empty());
    // One visible group: its slot runs from the span's left + 1 over five bar slots. Net 100 of
    // M 300 lies at trunc(1 + 103 - 400 x 103 / 600) = 35; the zero line at 52.
    EXPECT_EQ(bars.front(), (Rect{31, 35, 55, 52}));
    EXPECT_EQ(rig.painter.panelText[panel_text::kCot], L" 300");
}

TEST(IndicatorPanelsTest, CotModesAndChartTypes) {
    {
        CotRig rig;  // long and short positions: two bars per group, the short one darkened
        rig.WeeklyReports(100);
        rig.S().COT_TYPE = 2, rig.S().COT_SHADE_SHOW = 1, rig.S().COT_SHADE = 50;
        rig.Draw(5);
        EXPECT_EQ(rig.dc.FilledRects(kLine1).size(), 7u);
        EXPECT_EQ(rig.dc.FilledRects(ChartDraw::DarkenColor(kLine1, 50)).size(), 7u);
    }
    {
        CotRig rig;  // net lines: one segment per group due, from mid-height
        rig.WeeklyReports(100);
        rig.S().COT_TYPE = 1;
        rig.Draw(5);
        const std::vector<Segment> lines = rig.dc.LinesInColor(kLine1);
        ASSERT_EQ(lines.size(), 8u) << "the lines have no start rule: bar 4's group too";
        EXPECT_EQ(lines.front().from.y, 51);
    }
    {
        CotRig rig;  // every group hidden: no group, the open-interest line and thresholds still
        rig.WeeklyReports(100);
        rig.S().PEN_COMM = PenRecord(kLine1, 1, 5);
        rig.S().PEN_COTOI = PenRecord(kLevel);
        rig.S().COT_DISP_THRESH[0] = 1, rig.S().COT_PEN_THRESH[0] = PenRecord(kLine3), rig.S().COT_THRESH[0] = 50;
        rig.Draw(5);
        EXPECT_TRUE(rig.dc.FilledRects(kLine1).empty());
        EXPECT_EQ(rig.dc.LinesInColor(kLevel).size(), 7u);
        EXPECT_FALSE(rig.dc.LinesInColor(kLine3).empty());
    }
    {
        CotRig rig;  // a monthly chart: only the open-interest line
        rig.WeeklyReports(100);
        rig.fx.chart.TYPE = orva::chart::chart_type::kLongTermMonthly;
        rig.S().PEN_COTOI = PenRecord(kLevel);
        rig.Draw(5);
        EXPECT_TRUE(rig.dc.FilledRects(kLine1).empty());
        EXPECT_TRUE(rig.dc.LinesInColor(kLine1).empty());
        EXPECT_FALSE(rig.dc.LinesInColor(kLevel).empty());
    }
    {
        CotRig rig;  // a spread chart: nothing
        rig.WeeklyReports(100);
        rig.fx.chart.TYPE = orva::chart::chart_type::kSpread;
        rig.Draw(5);
        EXPECT_TRUE(rig.dc.Calls().empty());
    }
}

TEST(IndicatorPanelsTest, CotThresholdsByPercentOfTheScaleOrValue) {
    struct Case {
        const char* name;
        double level;
        int valueMode;
        int row;
        long long labelNumber;
    };
    // M = 20000: a percent level of 50 lies on the row of 10000, trunc(1 + 103 - 30000 x 103 / 40000).
    for (const Case& c : std::vector<Case>{{"percent 50", 50, 0, 26, 50}, {"value 1500000", 1500000, 1, -3810, 1500000}}) {
        CotRig rig;
        rig.WeeklyReports(20000);
        rig.S().COT_DISP_THRESH[1] = 1, rig.S().COT_PEN_THRESH[1] = PenRecord(kLine3);
        rig.S().COT_THRESH[1] = c.level, rig.S().COT_PV_THRESH[1] = c.valueMode;
        rig.Draw(5);
        const std::vector<Segment> level = rig.dc.LinesInColor(kLine3);
        ASSERT_FALSE(level.empty()) << c.name;
        EXPECT_EQ(level.front().from.y, c.row) << c.name;
        const std::string label = " " + orva::platform::WideToUtf8(FormatLargeNumber(c.labelNumber));
        EXPECT_NE(rig.dc.FindText(label), nullptr) << c.name << " " << label;
    }
}

TEST(IndicatorPanelsTest, CotIndicatorStopsAtTheLastReportReached) {
    struct Case {
        const char* name;
        int lastDrawn;
        int weeks;    ///< reports from 31 December 2013
        int lastBar;  ///< the bar of the last segment
    };
    const std::vector<Case> cases{
        // Ending on Tuesday 28 January (a report's day): its Friday is still to come, so the lines
        // end at the Friday before (bar 14).
        {"ending on a report's Tuesday", 16, 9, 14},
        // Ending on Wednesday 29 January: the next report's Saturday before lies after it.
        {"ending the day after a report", 17, 9, 17},
        // Reports up to 28 January only, ending on Friday 7 February: the lines end on 31 January.
        {"ending after the last report's Friday", 24, 5, 19},
    };
    for (const Case& c : cases) {
        CotRig rig;
        rig.WeeklyReports(100, c.weeks);
        auto& s = rig.S();
        s.SHOW_JBCOT = 1, s.PEN_COTMA1 = PenRecord(kLine2), s.PEN_COTMA2 = PenRecord(kLine3, 1, 5);
        s.COT_PERIOD1 = 10, s.COT_PERIOD2 = 5;
        rig.fx.chart.drawEnd = c.lastDrawn;
        rig.Draw(5);
        const std::vector<Segment> line = rig.dc.LinesInColor(kLine2);
        ASSERT_FALSE(line.empty()) << c.name;
        EXPECT_EQ(line.back().to.x, 10 + 5 * c.lastBar) << c.name;
        EXPECT_TRUE(rig.dc.LinesInColor(kLine3).empty()) << c.name << ": a hidden line draws nothing";
    }
}

}  // namespace
}  // namespace orva::chartview

namespace orva::chartview {
namespace {

// A weekly chart of 20 Friday bars from 10 January 2014 with the Tuesday reports.
struct WeeklyCotRig : CotRig {
    WeeklyCotRig() {
        fx.month.month->GetRecords().clear();
        for (int w = 0; w < 20; ++w) fx.month.Add(orva::marketdata::VDate::FromYmd(2014, 1, 10) + 7 * w, 100, 101, 99, 100);
        fx.month.BindTo(fx.chart, orva::chart::chart_type::kLongTermWeekly);
        fx.chart.DRAW_START = 0;
        fx.chart.drawEnd = 19;
        fx.chart.SetCurrentBar(19);
        WeeklyReports(100, 22);
    }
};

TEST(IndicatorPanelsTest, CotOnAWeeklyChart) {
    {
        // Histogram: each bar from bar 1 takes the report of the week before it ends (looked up
        // from the previous bar's date) and draws it from its own x one pitch to the right.
        WeeklyCotRig rig;
        rig.Draw(5);
        const std::vector<Rect> bars = rig.dc.FilledRects(kLine1);
        ASSERT_EQ(bars.size(), 19u) << rig.dc.Dump();
        EXPECT_EQ(bars.front(), (Rect{16, 1, 20, 52}));
    }
    {
        // Three groups visible but only two pixels a bar: the histogram mode is drawn as lines.
        WeeklyCotRig rig;
        rig.Pitch(2);
        rig.S().PEN_LARGE = PenRecord(kLine2), rig.S().PEN_SMALL = PenRecord(kLine3);
        rig.Draw(5);
        EXPECT_TRUE(rig.dc.FilledRects(kLine1).empty());
        // Every weekly bar draws its own week's report, bar 0 from and to mid-height (row 51).
        const std::vector<Segment> lines = rig.dc.LinesInColor(kLine1);
        ASSERT_EQ(lines.size(), 20u);
        EXPECT_EQ(Show(lines.front()), Show({{8, 51}, {10, 51}}));
        EXPECT_EQ(rig.dc.LinesInColor(kLine2).size(), 20u);
    }
    for (const int mode : {0, 2}) {
        // The open-interest line takes every week's report too: in the net modes from bar 6 on (the
        // groups due at the first five bars draw nothing), in the long/short modes from bar 0.
        WeeklyCotRig rig;
        rig.S().COT_TYPE = mode;
        rig.S().PEN_COTOI = PenRecord(kLevel);
        rig.Draw(5);
        EXPECT_EQ(rig.dc.LinesInColor(kLevel).size(), mode == 0 ? 14u : 20u) << "mode " << mode;
    }
}

}  // namespace
}  // namespace orva::chartview
