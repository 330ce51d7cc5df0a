#pragma once
// Test helpers of the painter: a chart of generated daily bars with plain,
// known display settings, a book chart that hands the document such a chart,
// and a fake keyboard.
#include <memory>
#include <string>

#include "chart/ChartTestFixtures.h"
#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"
#include "document/FakeBookChart.h"
#include "platform/DrawSurface.h"
#include "platform/Registry.h"

namespace orva::chartview::test {

using orva::platform::MakeColor;

inline constexpr Color kBackground = MakeColor(250, 250, 240);
inline constexpr Color kLightGrid = MakeColor(220, 220, 220);
inline constexpr Color kDarkGrid = MakeColor(150, 150, 150);
inline constexpr Color kDayLine = MakeColor(0, 0, 200);
inline constexpr Color kNoChange = MakeColor(1, 1, 1);
inline constexpr Color kUp = MakeColor(0, 160, 0);
inline constexpr Color kDown = MakeColor(200, 0, 0);
inline constexpr Color kHighlight = MakeColor(255, 0, 255);

inline orva::platform::LogPen PenRecord(Color color, int width = 1, std::uint32_t style = 0) {
    orva::platform::LogPen pen;
    pen.style = style;
    pen.width.x = width;
    pen.color = color;
    return pen;
}

/// A chart of `bars` weekday bars from Monday 6 January 2014, drawing bars
/// 0 to bars - 1 from the first bar at x 3, with distinct colours for every
/// pen the passes use and every optional layer switched off.
struct ChartFixture {
    orva::chart::test::MonthFixture month;
    orva::chart::OrvaChart chart;

    explicit ChartFixture(int bars = 40) {
        month.AddWeekdayBars(bars);
        month.BindTo(chart);
        auto& s = chart.settings;
        s.GRID_VALUES.fill(16);
        s.GRID_BOLD_VALUES.fill(8);
        s.TICK_STYLE = 0;
        s.COLOR_CHART_BKG = kBackground;
        s.SHOW_GRID_LIGHT = 1;
        s.SHOW_GRID_DARK = 1;
        s.SHOW_GRID_INDICATOR = 0;
        s.GRID_PEN_LIGHT = PenRecord(kLightGrid);
        s.GRID_PEN_DARK = PenRecord(kDarkGrid);
        s.SHOW_DAY_WEEK = 0;
        s.PEN_DAY_WEEK = PenRecord(kDayLine);
        s.SHOW_FND = 0;
        s.SHOW_LTD = 0;
        s.SHOW_OPEXP = 0;
        s.TICK_PEN_NC = PenRecord(kNoChange);
        s.TICK_PEN_UP = PenRecord(kUp);
        s.TICK_PEN_DN = PenRecord(kDown);
        s.TICK_PEN_HL = PenRecord(kHighlight);
        s.THICK_TICKS = 0;
        s.FILL_CANDLE = 0;
        s.TICK_HILIGHT = 1;
        s.TICK_CMP_FROM = 3;
        s.SHOW_SWTC = 0;
        s.PRNT_BACKCLR = 0;
        s.F9_TOGGLE = 0;
        s.SHOW_BUYSELL = 0;
        chart.prefsVBP.SHOW_VOLBP = false;
        chart.DRAW_START = 0;
        chart.drawEnd = bars - 1;
        chart.DRAW_HIGH = 440.0f;
        chart.drawLow = 360.0f;
        chart.SetCurrentBar(bars - 1);
    }
};

/// A book chart backed by a full chart object.
class PaintedBookChart : public orva::document::test::FakeBookChart {
public:
    explicit PaintedBookChart(orva::chart::OrvaChart* chart)
        : FakeBookChart(Block(4242, "2014Z"), 22), chart_(chart) {}
    orva::chart::OrvaChart* GetOrvaChart() override { return chart_; }

private:
    orva::chart::OrvaChart* chart_;
};

/// Installs a keyboard state for the painters while it lives.
class ScopedKeyboard {
public:
    explicit ScopedKeyboard(KeyboardState state) {
        SetKeyboardQuery([state] { return state; });
    }
    ~ScopedKeyboard() { SetKeyboardQuery({}); }
    ScopedKeyboard(const ScopedKeyboard&) = delete;
    ScopedKeyboard& operator=(const ScopedKeyboard&) = delete;
};

/// Sets the print scale while it lives.
class ScopedPrintScale {
public:
    explicit ScopedPrintScale(int scale) { SetPrintScale(scale); }
    ~ScopedPrintScale() { SetPrintScale(1); }
    ScopedPrintScale(const ScopedPrintScale&) = delete;
    ScopedPrintScale& operator=(const ScopedPrintScale&) = delete;
};

}  // namespace orva::chartview::test
