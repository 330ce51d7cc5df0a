#pragma once
// A chart for the tests of the price overlays: generated daily bars, every
// overlay switched off and undisplaced, distinct pen colours, and a price pane
// of known geometry.
#include <cmath>

#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawTesting.h"

namespace orva::chartview::test {

constexpr Color kPen1 = MakeColor(10, 20, 200);
constexpr Color kPen2 = MakeColor(200, 20, 10);
constexpr Color kPen3 = MakeColor(20, 180, 20);
constexpr Color kPen4 = MakeColor(120, 0, 120);

// The pane of every test: 800 x 400 from (0, 0), first drawn bar at x 3, six
// pixels a bar, 5 pixels a price unit from a top price of 440.
constexpr int kFirstX = 3;
constexpr int kPitch = 6;
constexpr double kPixelsPerPrice = 5.0;

struct OverlayFixture : ChartFixture {
    explicit OverlayFixture(int bars = 120) : ChartFixture(bars) {
        auto& s = chart.settings;
        s.F9_TOGGLE = 1;
        // Every text in a 10-point font: 13 pixels high, 7 pixels a character.
        s.HUD_FONT = s.FONT_PAT = s.ZZ_FONT = orva::platform::LogFont{};
        chart.prefsPivot.PVT_FONT = orva::platform::LogFont{};
        // Every overlay and line off and undisplaced; each test switches on what it draws.
        s.MAVG_SHOW = s.SHOW_HISTAVG = s.SHOW_DON = s.SHOW_ALLIGATOR = s.SHOW_KLT = s.SHOW_RBNO = 0;
        s.MAVG_SHOW1 = s.MAVG_SHOW2 = s.MAVG_SHOW3 = s.MAVG_SHOW4 = s.MAVG_SHOW5 = s.MAVG_SHOW6 = 0;
        s.MAVG_OFFSET1 = s.MAVG_OFFSET2 = s.MAVG_OFFSET3 = s.MAVG_OFFSET4 = s.MAVG_OFFSET5 = s.MAVG_OFFSET6 = 0;
        s.SHOW_HISTAVG1 = s.SHOW_HISTAVG2 = 0;
        s.DON_OFFSET = s.KLT_OFFSET = 0;
        s.SHOW_PSAR = s.SHOW_ATRO = s.SHOW_SWTC = s.SHOW_CRS = s.SHOW_ZZ = s.SHOW_IKH = s.SHOW_PAT = 0;
        auto& pv = chart.prefsPivot;
        pv.SHOW_DAILY = pv.SHOW_WEKLY = pv.SHOW_MTHLY = false;
        chart.prefsBollinger.SHOW_BOLL = chart.prefsMAC.SHOW_10X8 = chart.prefsMAC.SHOW_3X3 = false;
        chart.prefsBollinger.BB_OFFSET = 0;
        s.PEN_MAVG1 = PenRecord(kPen1);
        s.PEN_MAVG2 = PenRecord(kPen2);
        s.MAVG_PER1 = 20;
        s.MAVG_PER2 = 5;
        s.MAVG_TYPE1 = s.MAVG_TYPE2 = 0;
        s.MAVG_DATA1 = s.MAVG_DATA2 = 3;
        s.PEN_DONHIGH = PenRecord(kPen1);
        s.PEN_DONLOW = PenRecord(kPen2);
        s.DON_PERIOD = 10;
        s.DON_PERIOD_LOWER = 8;
        s.PEN_ALL_JAWS = PenRecord(kPen1, 2);
        s.PEN_ALL_TEETH = PenRecord(kPen2);
        s.PEN_ALL_LIPS = PenRecord(kPen3);
        s.ALL_JAWS_PERIOD = 13;
        s.ALL_TEETH_PERIOD = 8;
        s.ALL_LIPS_PERIOD = 5;
        s.ALL_JAWS_OFFSET = 8;
        s.ALL_TEETH_OFFSET = 5;
        s.ALL_LIPS_OFFSET = 3;
        s.PEN_KLT_UPPER = PenRecord(kPen1);
        s.PEN_KLT_MIDDLE = PenRecord(kPen2);
        s.PEN_KLT_LOWER = PenRecord(kPen3);
        s.KLT_PERIOD = 20;
        s.KLT_PERIOD_ATR = 10;
        s.KLT_ATR_MULT = 2.0f;
        s.RBNO_FAST = PenRecord(MakeColor(0, 0, 0), 2);
        s.RBNO_SLOW = PenRecord(MakeColor(0, 0, 210), 2);
        s.RBNO_LEGNTH = 10;
        s.RBNO_INCRAMENT = 5;
        s.PEN_HISTAVG1 = PenRecord(kPen1);
        s.PEN_HISTAVG2 = PenRecord(kPen2);
        auto& b = chart.prefsBollinger;
        b.PEN_BOLL_TOP = PenRecord(kPen1);
        b.PEN_BOLL_MID = PenRecord(kPen2);
        b.PEN_BOLL_BTM = PenRecord(kPen3);
        b.BOLL_PRD = 20;
        b.BOLL_PERC = 2.0f;
        b.BOLL_DATA = 3;
        auto& m = chart.prefsMAC;
        m.PEN_10X8_1 = PenRecord(kPen1);
        m.PEN_10X8_2 = PenRecord(kPen2);
        m.PEN_3X3_1 = PenRecord(kPen3);
        m.PEN_3X3_2 = PenRecord(kPen4);
        m.DATA_10X8_1 = 1;
        m.DATA_10X8_2 = 2;
        m.DATA_3X3_1 = 1;
        m.DATA_3X3_2 = 2;
    }
    void Place(ChartDraw& painter) {
        painter.chart = &chart;
        painter.panelRect = Rect{0, 0, 800, 400};
        painter.firstBarX = kFirstX;
        painter.gridPitch = kPitch;
        painter.barSpacing = static_cast<float>(kPitch);
        painter.pixelsPerPrice = kPixelsPerPrice;
    }
    // The slot x of a bar and the y of a price in the test's pane.
    int X(long long bar) const { return kFirstX + static_cast<int>(bar - chart.DRAW_START) * kPitch; }
    int Y(double price) const { return static_cast<int>(std::trunc((440.0 - price) * kPixelsPerPrice)); }
    Point At(long long bar, double price) const { return Point{X(bar), Y(price)}; }
};

/// The bar whose slot is x in the fixture's pane.
inline int BarAtX(const OverlayFixture& f, int x) { return (x - kFirstX) / kPitch + f.chart.DRAW_START; }

}  // namespace orva::chartview::test
