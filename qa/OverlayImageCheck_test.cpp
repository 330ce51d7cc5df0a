// The chart window on the sample book: the price overlays are painted where
// the painter's recording of the same paint puts their lines.
#include "qa/OverlayImageCheck.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <filesystem>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "chart/OrvaChart.h"
#include "chartview/ChartMenus.h"
#include "chartview/ChartViewRenderer.h"
#include "chartview/wx/ChartView.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "platform/Registry.h"
#include "sampledata/SampleBook.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "testsupport/FakePrompter.h"

namespace orva::chartview {

using namespace orva::qa;
namespace {

// Switch id that Overlay() looks up in CheckedOverlays(); an id missing from that table fails the
// test.
constexpr int kBollinger = 119;

// Gives each test its own document with the sample book open and a painted chart window. Member
// order matters: factory_ is declared before doc_ because doc_ is constructed from it, and the
// window pointers start null so that TearDown copes with a SetUp that stopped early.
class OverlayWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(orva::sampledata::test::SharedSampleDatabase(), nullptr);
        frame_ = new wxFrame(nullptr, wxID_ANY, "chart", wxDefaultPosition, wxSize(1100, 800));
        view_ = new ChartView(frame_, &doc_);
        view_->SetSize(0, 0, 1000, 700);
        const std::filesystem::path path =
            std::filesystem::path(ORVA_SAMPLE_DATA_DIR) / orva::sampledata::kSampleBookName;
        ASSERT_TRUE(doc_.OpenBookFile(path)) << path;
        FitAndPaint();
    }
    // The window's first paint of a chart, then a paint with the drawn range
    // fitted to the window's size.
    wxImage FitAndPaint() {
        view_->CaptureImage();
        view_->Renderer().RequestRelayout();
        return view_->CaptureImage();
    }
    // The view lets go of the document first. Destroy on a frame only queues the deletion, and
    // ProcessIdle carries it out while doc_, a member of the fixture, still exists.
    void TearDown() override {
        if (view_ != nullptr) view_->SetDocument(nullptr);
        if (frame_ != nullptr) frame_->Destroy();
        wxTheApp->ProcessIdle();
    }
    const CheckedOverlay& Overlay(int id) {
        for (const CheckedOverlay& o : CheckedOverlays())
            if (o.switchId == id) return o;
        ADD_FAILURE() << "no overlay " << id;
        // A reference has to be returned even after the failure is recorded, so the first overlay
        // stands in.
        return CheckedOverlays().front();
    }

    orva::test::FakePrompter prompter_;
    orva::platform::ScopedMemoryRegistry registry_;
    orva::document::OrvaBookChartFactory factory_;
    orva::document::COrvaDoc doc_{factory_};
    wxFrame* frame_ = nullptr;
    ChartView* view_ = nullptr;
};

TEST_F(OverlayWindowTest, TheSampleBooksBollingerBandsShow) {
    int charts = 0;
    for (orva::document::BookChart* book : doc_.Charts()) {
        orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(book);
        ASSERT_NE(chart, nullptr);
        if (!chart->prefsBollinger.SHOW_BOLL) continue;
        ++charts;
        doc_.SetCurrentChart(book);
        // The painter keeps the geometry of its last paint, so the chart must be made current and
        // painted before its lines are looked for. Otherwise the recording would use another
        // chart's scale.
        const wxImage image = FitAndPaint();
        const OverlayFinding f = FindOverlayInImage(image, view_->Renderer().PriceDraw(), Overlay(kBollinger));
        EXPECT_TRUE(f.Found(50)) << book->GetContractKey().GetContractCode() << ": " << f.found << "/" << f.checked;
    }
    EXPECT_EQ(charts, 2) << "the sample book shows Bollinger Bands on two charts";
}

TEST_F(OverlayWindowTest, AnOverlayNotPaintedIsNotFound) {
    // The check itself: with the bands off while painting, the lines the
    // recording puts there are not in the image.
    orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc_.GetCurrentChart());
    ASSERT_NE(chart, nullptr);
    // Off only for the capture. The search draws the overlay again with the chart's present
    // switches, so the bands must be on again before it runs.
    chart->prefsBollinger.SHOW_BOLL = false;
    const wxImage image = view_->CaptureImage();
    chart->prefsBollinger.SHOW_BOLL = true;
    const OverlayFinding f = FindOverlayInImage(image, view_->Renderer().PriceDraw(), Overlay(kBollinger));
    // Found() also says no when fewer than 10 points were checked. This line makes sure that the
    // next expectation fails to find real points, not an empty recording.
    EXPECT_GT(f.checked, 10);
    EXPECT_FALSE(f.Found(30)) << f.found << "/" << f.checked;
}

TEST_F(OverlayWindowTest, EveryOverlayIsPaintedWhereItsSeriesLie) {
    orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc_.GetCurrentChart());
    ASSERT_NE(chart, nullptr);
    const bool bollinger = chart->prefsBollinger.SHOW_BOLL;
    const OverlayImageCheck check = CheckOverlaysOnWindow(*view_, *chart, {kBollinger, 77, 120, 121, 165, 359, 368, 191, 141, 700, 182, 183, 104, 243, 608, 643});
    EXPECT_TRUE(check.Passed()) << check.Summary();
    std::cout << check.Summary() << "\n";
    EXPECT_EQ(chart->prefsBollinger.SHOW_BOLL, bollinger) << "the chart's switches are put back";
}

}  // namespace
}  // namespace orva::chartview
