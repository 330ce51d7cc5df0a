// Real pixels: the chart window paints a book with a real chart into its
// off-screen bitmap; the test reads the image back and finds the price bars
// and the dark grid where the window's geometry says they are.
#include "chartview/wx/ChartView.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "chart/OrvaChart.h"
#include "chartview/ChartViewTesting.h"
#include "qa/ChartImageCheck.h"
#include "document/COrvaDoc.h"
#include "document/FakeBookChart.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"

namespace orva::chartview {

using namespace orva::qa;
namespace {

using orva::platform::Color;
using orva::platform::MakeColor;

using test::kViewBackground;
using test::kViewDarkGrid;
using test::kViewDown;
using test::kViewLightGrid;
using test::kViewNoChange;
using test::kViewUp;
using test::TestBookChart;

Color PixelAt(const wxImage& image, int x, int y) {
    return MakeColor(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

std::string Hex(Color c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(c));
    return text;
}

class ChartViewTest : public testing::Test {
protected:
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, "chart", wxDefaultPosition, wxSize(900, 700));
        view_ = new ChartView(frame_, &doc_);
        view_->SetSize(0, 0, 800, 600);
    }
    void TearDown() override {
        view_->SetDocument(nullptr);
        frame_->Destroy();
        wxTheApp->ProcessIdle();
    }
    TestBookChart& AddChart(int bars) {
        auto chart = std::make_unique<TestBookChart>(bars);
        TestBookChart& ref = *chart;
        doc_.InsertChart(std::move(chart));
        return ref;
    }

    orva::platform::ScopedMemoryRegistry registry_;
    orva::document::test::FakeChartFactory factory_;
    orva::document::COrvaDoc doc_{factory_};
    wxFrame* frame_ = nullptr;
    ChartView* view_ = nullptr;
};

TEST_F(ChartViewTest, WindowIsNamedForTheChartPane) {
    EXPECT_EQ(view_->GetName(), wxString("ChartView"));
    EXPECT_EQ(view_->GetDocument(), &doc_);
}

TEST_F(ChartViewTest, PriceBarsStandWhereTheGeometrySaysTheyAre) {
    TestBookChart& book = AddChart(300);
    const wxImage image = view_->CaptureImage();
    const ChartViewGeometry& g = view_->GetGeometry();
    ASSERT_TRUE(g.hasChart);
    ASSERT_EQ(image.GetWidth(), 800);
    ASSERT_EQ(image.GetHeight(), 600);
    const Rect& area = g.zones.priceAreaRect;
    ASSERT_GT(area.Height(), 100);
    EXPECT_EQ(g.drawEnd, 299);  // the last bar is current: the range ends there
    EXPECT_LE(g.drawStart, g.drawEnd);

    const orva::chart::OrvaChart& chart = book.Chart();
    const std::set<Color> barColours{kViewUp, kViewDown, kViewNoChange};
    int checked = 0;
    for (int bar = std::max(g.drawStart, 1); bar <= g.drawEnd; bar += 7) {
        const int x = g.BarX(bar);
        if (x < area.left || x >= area.right) continue;
        const int top = g.PriceY(chart.GetHigh(bar));
        const int bottom = g.PriceY(chart.GetLow(bar));
        ASSERT_GE(top, area.top) << "bar " << bar;
        ASSERT_LT(bottom, area.bottom) << "bar " << bar;
        // The high-low line runs down the bar's centre column ...
        for (const int y : {top, (top + bottom) / 2, bottom}) {
            EXPECT_TRUE(barColours.count(PixelAt(image, x, y)))
                << "bar " << bar << " at (" << x << "," << y << ") is " << Hex(PixelAt(image, x, y));
        }
        // ... and nothing of it stands above the high or below the low.
        EXPECT_FALSE(barColours.count(PixelAt(image, x, top - 3))) << "bar " << bar;
        EXPECT_FALSE(barColours.count(PixelAt(image, x, bottom + 3))) << "bar " << bar;
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

TEST_F(ChartViewTest, DarkGridLinesAreCrispAndWhereTheGeometrySaysTheyAre) {
    TestBookChart& book = AddChart(300);
    const wxImage image = view_->CaptureImage();
    const ChartViewGeometry& g = view_->GetGeometry();
    const orva::chart::OrvaChart& chart = book.Chart();
    const Rect& area = g.zones.priceAreaRect;
    const std::vector<int> rows = g.DarkGridRows();
    const std::vector<int> columns = g.DarkGridColumns();
    ASSERT_GE(rows.size(), 3u);
    ASSERT_GE(columns.size(), 3u);

    // Rows: each checked halfway between two bars, beside a bar that stays
    // clear of the row (its ticks reach halfway to the next bar).
    int checkedRows = 0;
    for (const int y : rows) {
        if (y <= area.top) continue;  // the top row meets the navigation strip's edge
        for (int bar = g.drawStart; bar < g.drawEnd; ++bar) {
            if (y >= g.PriceY(chart.GetHigh(bar)) - 2 && y <= g.PriceY(chart.GetLow(bar)) + 2) continue;
            const int x = g.BarX(bar) + g.Pitch() / 2;
            if (x < area.left || x >= area.right) continue;
            EXPECT_EQ(Hex(PixelAt(image, x, y)), Hex(kViewDarkGrid)) << "row " << y << " x " << x;
            EXPECT_NE(Hex(PixelAt(image, x, y - 1)), Hex(kViewDarkGrid)) << "row " << y << " x " << x;
            EXPECT_NE(Hex(PixelAt(image, x, y + 1)), Hex(kViewDarkGrid)) << "row " << y << " x " << x;
            ++checkedRows;
            break;
        }
    }
    EXPECT_GE(checkedRows, 3);

    // Columns: checked just under the top edge, off every grid row; the
    // autoscale leaves a tenth of the range free above the highest bar.
    const int y = area.top + g.GridPitch() / 2 + 1;
    for (const int column : columns) {
        const int bar = g.drawStart + (column - g.firstBarX) / g.Pitch();
        if (bar >= 0 && bar <= g.drawEnd) {
            ASSERT_GT(g.PriceY(chart.GetHigh(bar)), y + 2) << "bar " << bar;
        }
        EXPECT_EQ(Hex(PixelAt(image, column, y)), Hex(kViewDarkGrid)) << "column " << column;
        EXPECT_NE(Hex(PixelAt(image, column - 1, y)), Hex(kViewDarkGrid)) << "column " << column;
        EXPECT_NE(Hex(PixelAt(image, column + 1, y)), Hex(kViewDarkGrid)) << "column " << column;
    }
}

TEST_F(ChartViewTest, ImageCheckFindsEveryBarStyle) {
    struct Case {
        const char* name;
        int style;
    } cases[] = {{"open-high-low-close", 0}, {"high-low-close", 1}, {"close line", 2}, {"candles", 3},
                 {"close line with ticks", 7}};
    TestBookChart& book = AddChart(300);
    for (const Case& c : cases) {
        book.Chart().settings.TICK_STYLE = c.style;
        book.Chart().settings.GRID_VALUES[c.style] = 16;
        book.Chart().settings.GRID_BOLD_VALUES[c.style] = 8;
        const wxImage image = view_->CaptureImage();
        const ChartImageCheck painted = CheckChartImage(image, view_->GetGeometry(), book.Chart());
        EXPECT_TRUE(painted.Passed()) << c.name << ": " << painted.Summary();
        EXPECT_GT(painted.barsChecked, 20) << c.name;
        EXPECT_GT(painted.columnsChecked, 5) << c.name;
        EXPECT_GT(painted.rowsChecked, 3) << c.name;

        wxImage wiped = image.Copy();
        const Rect& a = view_->GetGeometry().zones.priceAreaRect;
        wiped.SetRGB(wxRect(a.left, a.top, a.Width(), a.Height()), 255, 255, 255);
        const ChartImageCheck check = CheckChartImage(wiped, view_->GetGeometry(), book.Chart());
        EXPECT_FALSE(check.Passed()) << c.name;
        EXPECT_EQ(check.barsFound, 0) << c.name;
    }
    book.Chart().settings.TICK_STYLE = 4;  // no bars: nothing to find
    const ChartImageCheck none = CheckChartImage(view_->CaptureImage(), view_->GetGeometry(), book.Chart());
    EXPECT_FALSE(none.Passed()) << none.Summary();
}

TEST_F(ChartViewTest, ImageCheckFindsThePaintedChartAndNothingElse) {
    TestBookChart& book = AddChart(300);
    const wxImage image = view_->CaptureImage();
    const ChartViewGeometry g = view_->GetGeometry();
    const ChartImageCheck painted = CheckChartImage(image, g, book.Chart());
    EXPECT_TRUE(painted.Passed()) << painted.Summary();

    struct Case {
        const char* name;
        std::function<void(wxImage&, ChartViewGeometry&)> spoil;
    } cases[] = {
        {"price area wiped",
         [](wxImage& im, ChartViewGeometry& geo) {
             const Rect& a = geo.zones.priceAreaRect;
             im.SetRGB(wxRect(a.left, a.top, a.Width(), a.Height()), 255, 255, 255);
         }},
        {"bars looked for two pixels off", [](wxImage&, ChartViewGeometry& geo) { geo.firstBarX += 2; }},
        {"prices looked for at another scale", [](wxImage&, ChartViewGeometry& geo) { geo.pixelsPerPrice *= 1.5; }},
    };
    for (const Case& c : cases) {
        wxImage spoilt = image.Copy();
        ChartViewGeometry geometry = g;
        c.spoil(spoilt, geometry);
        const ChartImageCheck check = CheckChartImage(spoilt, geometry, book.Chart());
        EXPECT_FALSE(check.Passed()) << c.name << ": " << check.Summary();
        EXPECT_LT(check.barsFound, check.barsChecked) << c.name;
    }
}

TEST_F(ChartViewTest, WithThePriceAxisOnEitherSideTheGridStandsOnTheBars) {
    // The check finds the bars where the geometry puts them and expects the
    // dark grid on the centres of every eighth bar; with the axis on the left
    // the price area starts right of it, and grid and bars must both move.
    TestBookChart& book = AddChart(300);
    for (const std::uint8_t side : {std::uint8_t{1}, std::uint8_t{0}}) {
        orva::settings::SetProgVal(orva::settings::setting::SIDE_POS, &side, sizeof side);
        view_->RecalcAxisWidth();
        const wxImage image = view_->CaptureImage();
        const ChartViewGeometry& g = view_->GetGeometry();
        const char* name = side != 0 ? "axis on the right" : "axis on the left";
        if (side == 0) {
            EXPECT_EQ(g.zones.priceAxisRect.left, 0) << name;
            EXPECT_EQ(g.zones.priceAreaRect.left, g.zones.priceAxisRect.right) << name;
        }
        const ChartImageCheck check = CheckChartImage(image, g, book.Chart());
        EXPECT_TRUE(check.Passed()) << name << ": " << check.Summary();
        EXPECT_GT(check.barsChecked, 20) << name;
        EXPECT_GT(check.columnsChecked, 5) << name;
    }
}

TEST_F(ChartViewTest, ZonesAroundThePriceArea) {
    AddChart(300);
    const wxImage image = view_->CaptureImage();
    const ViewZones& z = view_->GetGeometry().zones;
    // The default layout: the axis column at the right, the panel below.
    EXPECT_EQ(z.navBarRect.top, 0);
    EXPECT_EQ(z.priceAreaRect.top, z.navBarRect.bottom);
    EXPECT_EQ(z.priceAxisRect.right, 800);
    EXPECT_EQ(z.priceAreaRect.right, z.priceAxisRect.left);
    EXPECT_FALSE(z.panelRect.IsEmpty());
    // The corner box is black around its logo.
    EXPECT_EQ(Hex(PixelAt(image, z.cornerRect.left, z.cornerRect.top)), Hex(0));
    // The chart's background fills the price area where nothing is drawn:
    // just under the top edge, between two bars.
    const ChartViewGeometry& g = view_->GetGeometry();
    const int x = g.BarX(g.drawStart + 3) + g.Pitch() / 2;
    EXPECT_EQ(Hex(PixelAt(image, x, z.priceAreaRect.top + 2)), Hex(kViewBackground));
}

TEST_F(ChartViewTest, EmptyStateWithoutChartsOrWithoutBars) {
    struct Case {
        const char* name;
        int bars;  ///< -1: no chart at all
    } cases[] = {{"book without charts", -1}, {"chart without bars", 0}};
    for (const Case& c : cases) {
        if (c.bars >= 0) AddChart(c.bars);
        const wxImage image = view_->CaptureImage();
        const ChartViewGeometry& g = view_->GetGeometry();
        EXPECT_FALSE(g.hasChart) << c.name;
        // No axes, no panel: the price area takes the whole width below the strip.
        EXPECT_TRUE(g.zones.priceAxisRect.IsEmpty()) << c.name;
        EXPECT_TRUE(g.zones.panelRect.IsEmpty()) << c.name;
        EXPECT_EQ(g.zones.priceAreaRect.right, 800) << c.name;
        EXPECT_EQ(g.zones.priceAreaRect.bottom, 600) << c.name;
        // The empty state's background is black, never the chart's white.
        EXPECT_EQ(Hex(PixelAt(image, 2, g.zones.priceAreaRect.top + 2)), Hex(0)) << c.name;
    }
}

TEST_F(ChartViewTest, HintsReachTheViewAndAskForARelayout) {
    TestBookChart& book = AddChart(300);
    view_->CaptureImage();
    EXPECT_EQ(view_->GetGeometry().drawEnd, 299);

    // A new replay position is only honoured in full after a relayout hint.
    book.Chart().SetCurrentBar(150);
    doc_.UpdateAllViews(orva::document::hint::kChartInserted);
    view_->CaptureImage();
    const ChartViewGeometry& g = view_->GetGeometry();
    EXPECT_EQ(g.drawEnd, 150);
    EXPECT_EQ(g.currentBar, 150);
    EXPECT_EQ(g.drawStart, std::max(150 - g.zones.barsBeforeLabel, 0));
}

TEST_F(ChartViewTest, SetCurrentBarShowsTheNewReplayPosition) {
    AddChart(300);
    view_->CaptureImage();
    // A bar on the screen, as an Alt+click picks it.
    const int start = view_->GetGeometry().drawStart;
    const int bar = start + 10;
    ASSERT_TRUE(view_->SetCurrentBar(bar));
    view_->CaptureImage();
    // The range keeps its first bar and ends at the new current bar: nothing after it is drawn.
    EXPECT_EQ(view_->GetGeometry().currentBar, bar);
    EXPECT_EQ(view_->GetGeometry().drawStart, start);
    EXPECT_EQ(view_->GetGeometry().drawEnd, bar);
}

TEST_F(ChartViewTest, PaintsOnTheScreenThroughThePaintEvent) {
    AddChart(120);
    frame_->Show();
    view_->Refresh();
    // Paint events arrive through the event loop; a bounded number of rounds.
    for (int round = 0; round < 200 && view_->GetPaintCount() == 0; ++round) {
        view_->Update();
        wxTheApp->Yield(true);
    }
    EXPECT_GT(view_->GetPaintCount(), 0);
    EXPECT_TRUE(view_->GetGeometry().hasChart);
}

}  // namespace
}  // namespace orva::chartview
