// The chart window on the sample tool book: a tool shown alone is found in
// the window's image where the painter's recording of its drawing puts it,
// and an image that does not show it there fails, naming the pixel.
#include "qa/ToolImageCheck.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"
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

// Opens the tool book in a real window for each test. The document outlives the window, which
// TearDown takes down first; a fatal failure in SetUp still runs TearDown, hence its null checks.
class ToolCheckWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(orva::sampledata::test::SharedSampleDatabase(), nullptr);
        frame_ = new wxFrame(nullptr, wxID_ANY, "chart", wxDefaultPosition, wxSize(1100, 800));
        view_ = new ChartView(frame_, &doc_);
        view_->SetSize(0, 0, 1000, 700);
        const std::filesystem::path path = std::filesystem::path(ORVA_SAMPLE_DATA_DIR) / orva::sampledata::kToolBookName;
        ASSERT_TRUE(doc_.OpenBookFile(path)) << path;
        view_->CaptureImage();
        // The capture after this request paints with the new layout, so tests start from that
        // paint's geometry.
        view_->Renderer().RequestRelayout();
        view_->CaptureImage();
    }
    void TearDown() override {
        // The view lets go of the document first, because Destroy only queues the frame and the
        // idle pass then deletes it together with its child view.
        if (view_ != nullptr) view_->SetDocument(nullptr);
        if (frame_ != nullptr) frame_->Destroy();
        wxTheApp->ProcessIdle();
    }
    orva::chart::OrvaChart& Chart() { return *orva::document::ChartObjectOf(doc_.GetCurrentChart()); }

    orva::test::FakePrompter prompter_;
    orva::platform::ScopedMemoryRegistry registry_;
    orva::document::OrvaBookChartFactory factory_;
    // Declared after the factory it is built with, so it is also destroyed before it.
    orva::document::COrvaDoc doc_{factory_};
    wxFrame* frame_ = nullptr;
    ChartView* view_ = nullptr;
};

TEST_F(ToolCheckWindowTest, EveryToolOfTheBookIsFoundAlone) {
    const ToolImageCheck check = CheckToolsOnWindow(*view_, Chart());
    EXPECT_TRUE(check.Passed()) << check.Summary();
    EXPECT_EQ(check.tools.size(), CheckedToolKinds().size()) << check.Summary();
    // Only the count is compared, not the order or the identity of the tools.
    EXPECT_EQ(Chart().GetTools().size(), CheckedToolKinds().size()) << "the tools are handed back";
}

TEST_F(ToolCheckWindowTest, AnImageThatDoesNotShowTheToolWhereItsDrawingPutsItFails) {
    // The rectangle alone on the chart.
    std::vector<std::unique_ptr<orva::tools::Tool>> all = std::move(Chart().tools);
    // A moved-from vector has no guaranteed content, so it is emptied before the rectangle goes
    // back in. The other tools stay owned by `all` until the test ends.
    Chart().tools.clear();
    for (auto& tool : all)
        if (tool->GetKind() == orva::tools::tooltype::kRect) Chart().tools.push_back(std::move(tool));
    ASSERT_EQ(Chart().tools.size(), 1u);
    const wxImage painted = view_->CaptureImage();
    const orva::platform::Color background = Chart().settings.COLOR_CHART_BKG & 0xFFFFFF;
    wxImage blank(painted.GetWidth(), painted.GetHeight());
    blank.SetRGB(wxRect(0, 0, painted.GetWidth(), painted.GetHeight()), orva::platform::ColorRed(background),
                 orva::platform::ColorGreen(background), orva::platform::ColorBlue(background));
    // The painted image moved six pixels right and down.
    wxImage moved = blank.Copy();
    // What passes the right and bottom edges is cut off, and the strip left free at the top and
    // left keeps the background.
    moved.Paste(painted, 6, 6);
    struct Case {
        const char* name;
        const wxImage* image;
        bool found;
    };
    const Case cases[] = {{"as painted", &painted, true}, {"nothing painted", &blank, false},
                          {"painted six pixels off", &moved, false}};
    const orva::platform::Color pen = Chart().tools.front()->GetStyle().foreground.color & 0xFFFFFF;
    for (const Case& k : cases) {
        // Nothing is painted between the cases, so each one records the same drawing from the
        // geometry of the single capture above; only the image differs.
        const ToolFinding f = FindToolsInImage(*k.image, view_->Renderer().PriceDraw());
        // With no points checked, Found is false, and the two failing cases would pass without
        // testing anything.
        EXPECT_GT(f.checked, 10) << k.name;
        // With 11 points, 9 found pass (900 >= 880) and 8 do not (800 < 880).
        EXPECT_EQ(f.Found(80), k.found) << k.name << ": " << f.found << "/" << f.checked;
        // Stricter than the 80 percent: the painted image may not miss a single point.
        EXPECT_EQ(f.missed, !k.found && f.found < f.checked) << k.name;
        if (!k.found) {
            EXPECT_EQ(f.missedColour, pen) << k.name;
            EXPECT_TRUE(view_->Renderer().PriceDraw().panelRect.Contains(f.firstMissed)) << k.name;
        }
    }
}

}  // namespace
}  // namespace orva::chartview
