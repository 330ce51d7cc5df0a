#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawTesting.h"
#include "platform/RecordingSurface.h"
#include "platform/Utf8.h"

namespace orva::chartview {
namespace {

using orva::platform::BackgroundMode;
using orva::platform::DrawCall;
using orva::platform::MakeColor;
using orva::platform::RecordingSurface;

const Rect kPane{20, 10, 620, 410};
const Color kHudText = MakeColor(10, 20, 30);

/// Four bars with known prices; a bar's volume and open interest are those
/// of the record after it, so the last bar has none.
struct HeaderFixture {
    test::ChartFixture f{4};
    ChartDraw painter{true};

    HeaderFixture() {
        auto& r = f.month.Records();
        const float bars[4][6] = {
            {400.0f, 403.0f, 399.0f, 402.0f, 100, 1000},
            {402.0f, 405.0f, 401.0f, 404.0f, 110, 1010},
            {404.0f, 404.5f, 398.0f, 399.25f, 120, 1020},
            {399.0f, 400.0f, 390.0f, 391.5f, 130, 1030},
        };
        for (int i = 0; i < 4; ++i) {
            r[i].SetOpen(bars[i][0]);
            r[i].SetHigh(bars[i][1]);
            r[i].SetLow(bars[i][2]);
            r[i].SetClose(bars[i][3]);
            r[i].SetVolume(bars[i][4]);
            r[i].SetOpenInterest(bars[i][5]);
        }
        f.chart.settings.F9_TOGGLE = 1;
        f.chart.settings.COLOR_ONSCREEN_TEXT = kHudText;
        f.chart.settings.HUD_FONT.height = 90;
        f.chart.settings.HUD_FONT.SetFaceName(L"Arial");
        painter.chart = &f.chart;
        painter.panelRect = kPane;
    }
    std::string P(double price) const { return orva::platform::WideToUtf8(f.chart.FormatPrice(price)); }
    std::string Prices(int bar) const {
        const auto& c = f.chart;
        return "O: " + P(c.GetOpen(bar)) + "  H: " + P(c.GetHigh(bar)) + "  L: " + P(c.GetLow(bar)) +
               "  C: " + P(c.GetClose(bar));
    }
};

TEST(ChartDrawTextsTest, TheHeaderShowsThePointedOrTheCurrentBar) {
    HeaderFixture x;
    struct Case {
        const char* name;
        int current;
        int pointed;
        int shownBar;
        bool withVolume;
        double change;
        const char* percent;
    };
    const Case cases[] = {
        {"current bar without volume: the short form", 3, -1, 3, false, 391.5 - 399.25, "-1.94%"},
        {"a pointed bar before the current one", 3, 1, 1, true, 2.0, "0.50%"},
        {"the pointed bar 0 is not taken", 2, 0, 2, true, 399.25 - 404.0, "-1.18%"},
        {"a pointed bar after the current one (replay)", 1, 3, 1, true, 2.0, "0.50%"},
        {"current bar 0: no change", 0, -1, 0, true, 0.0, "0.00%"},
        {"the pointed bar equals the current one", 2, 2, 2, true, 399.25 - 404.0, "-1.18%"},
    };
    for (const Case& c : cases) {
        x.f.chart.SetCurrentBar(c.current);
        x.painter.pointedBar = c.pointed;
        x.painter.legendLine = 1;
        RecordingSurface s;
        x.painter.DrawHeader(s);
        std::string expected = x.Prices(c.shownBar);
        if (c.withVolume) {
            const auto& rec = x.f.month.Records()[static_cast<std::size_t>(c.shownBar + 1)];
            expected += " VOL: " + std::to_string(static_cast<int>(rec.GetVolume())) +
                        " OI: " + std::to_string(static_cast<int>(rec.GetOpenInterest()));
        }
        expected += " Chg: " + x.P(c.change) + " (" + c.percent + ")";
        ASSERT_EQ(s.Texts(), std::vector<std::string>{expected}) << c.name;
        const DrawCall& text = *s.CallsOf(DrawCall::Kind::Text)[0];
        EXPECT_EQ(text.points[0], (Point{kPane.left + 10, kPane.top + 2})) << c.name;
        EXPECT_EQ(text.textColor, kHudText) << c.name;
        EXPECT_EQ(text.backgroundMode, BackgroundMode::Transparent) << c.name;
        EXPECT_EQ(text.font.FaceName(), L"Arial") << c.name;
        EXPECT_EQ(x.painter.legendLine, 2) << c.name << ": the next legend line";
        EXPECT_EQ(s.SaveDepth(), 0) << c.name;
        EXPECT_EQ(s.GetBackgroundMode(), BackgroundMode::Opaque) << c.name << ": the state is restored";
    }
}

TEST(ChartDrawTextsTest, ThePreviousCloseZeroGivesAZeroPercent) {
    HeaderFixture x;
    x.f.month.Records()[1].SetClose(0.0f);
    x.f.chart.SetCurrentBar(2);
    RecordingSurface s;
    x.painter.DrawHeader(s);
    ASSERT_EQ(s.Texts().size(), 1u);
    const std::string line = s.Texts()[0];
    EXPECT_NE(line.find(" Chg: " + x.P(399.25) + " (0.00%)"), std::string::npos) << line;
}

TEST(ChartDrawTextsTest, TheHeaderStandsOnTheNextLegendLineAndOnlyWithF9) {
    struct Case {
        const char* name;
        bool pricePainter;
        bool f9;
        int legendLine;
        int expectedTexts;
    };
    const Case cases[] = {
        {"F9 off", true, false, 1, 0},
        {"panel painter", false, true, 1, 0},
        {"third legend line", true, true, 3, 1},
    };
    for (const Case& c : cases) {
        HeaderFixture x;
        ChartDraw painter(c.pricePainter);
        painter.chart = &x.f.chart;
        painter.panelRect = kPane;
        painter.legendLine = c.legendLine;
        x.f.chart.settings.F9_TOGGLE = c.f9 ? 1 : 0;
        RecordingSurface s;
        painter.DrawHeader(s);
        ASSERT_EQ(static_cast<int>(s.Texts().size()), c.expectedTexts) << c.name;
        EXPECT_EQ(painter.legendLine, c.legendLine + c.expectedTexts) << c.name;
        if (c.expectedTexts == 1) {
            const int h = orva::platform::FontPixelHeight(x.f.chart.settings.HUD_FONT, 96);
            EXPECT_EQ(s.CallsOf(DrawCall::Kind::Text)[0]->points[0].y, painter.GetLegendLineY(c.legendLine, h))
                << c.name;
        }
    }
}

}  // namespace
}  // namespace orva::chartview
