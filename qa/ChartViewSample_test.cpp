// The chart window on the shipped sample data: charts of several kinds,
// built for their contracts with the user's default settings (the dark
// scheme), are painted and their bars and dark grid found in the image where
// the window's geometry puts them.
#include <wx/app.h>
#include <wx/frame.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/OrvaChart.h"
#include "qa/ChartImageCheck.h"
#include "chartview/wx/ChartView.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/ContractKey.h"
#include "panel/ChartsList.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "sampledata/SampleBook.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "testsupport/FakePrompter.h"

namespace orva::chartview {

using namespace orva::qa;
namespace {

using orva::sampledata::test::NthContract;
using orva::sampledata::test::SharedSampleDatabase;

constexpr int kCorn = 1134;
constexpr int kWheat = 1135;

class SampleChartViewTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(SharedSampleDatabase(), nullptr);
        frame_ = new wxFrame(nullptr, wxID_ANY, "chart", wxDefaultPosition, wxSize(1100, 800));
        view_ = new ChartView(frame_, &doc_);
        view_->SetSize(0, 0, 1000, 700);
    }
    void TearDown() override {
        if (view_ != nullptr) view_->SetDocument(nullptr);
        if (frame_ != nullptr) frame_->Destroy();
        wxTheApp->ProcessIdle();
    }

    orva::platform::ScopedMemoryRegistry registry_;
    orva::document::OrvaBookChartFactory factory_;
    orva::document::COrvaDoc doc_{factory_};
    wxFrame* frame_ = nullptr;
    ChartView* view_ = nullptr;
};

TEST_F(SampleChartViewTest, AWindowSizedAfterItsFirstPaintShowsTheBarsBeforeTheCurrentOne) {
    // A busy start: the chart is painted while its window is still a sliver,
    // then the window gets its size. The bars stay anchored at the right
    // edge, and the room the window gained shows the earlier bars.
    view_->SetSize(0, 0, 120, 700);
    ASSERT_TRUE(doc_.AddChart(orva::marketdata::ContractKey(kCorn, NthContract(kCorn, 20))));
    orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc_.GetCurrentChart());
    ASSERT_NE(chart, nullptr);
    view_->CaptureImage();
    const int smallStart = view_->GetGeometry().drawStart;
    const int smallSpacing = view_->GetGeometry().Pitch();
    ASSERT_GT(smallSpacing, 0);
    view_->SetSize(0, 0, 1000, 700);
    const wxImage image = view_->CaptureImage();
    const ChartViewGeometry& g = view_->GetGeometry();
    EXPECT_EQ(g.drawEnd, chart->GetCurrentBar());
    EXPECT_LE(g.drawStart, smallStart - (1000 - 120) / smallSpacing + 1)
        << "first bar " << g.drawStart << " before the resize " << smallStart;
    const ChartImageCheck check = CheckChartImage(image, g, *chart);
    EXPECT_TRUE(check.Passed()) << check.Summary() << "\n" << GeometryReport(g, chart);
}

TEST_F(SampleChartViewTest, DefaultChartsShowTheirBarsAndGridWhereTheLayoutSays) {
    struct Case {
        const char* name;
        orva::marketdata::ContractKey key;
    } cases[] = {
        {"corn contract month", orva::marketdata::ContractKey(kCorn, NthContract(kCorn, 20))},
        {"wheat contract month", orva::marketdata::ContractKey(kWheat, NthContract(kWheat, 12))},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.key.GetContractCode().empty()) << c.name;
        ASSERT_TRUE(doc_.AddChart(c.key)) << c.name;
        orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc_.GetCurrentChart());
        ASSERT_NE(chart, nullptr) << c.name;
        ASSERT_GT(chart->GetBarCount(), 50) << c.name;

        const wxImage image = view_->CaptureImage();
        const ChartViewGeometry& g = view_->GetGeometry();
        ASSERT_TRUE(g.hasChart) << c.name;
        EXPECT_EQ(g.drawEnd, chart->GetCurrentBar()) << c.name;
        const ChartImageCheck check = CheckChartImage(image, g, *chart);
        EXPECT_TRUE(check.Passed()) << c.name << ": " << check.Summary() << "\n" << GeometryReport(g, chart);
        EXPECT_GT(check.barsChecked, 20) << c.name;
    }
}

// A study line's name in the caption column takes the line's colour, made
// readable on the column's light face: the Commitment of Traders panel's
// yellow "Open Int." is drawn dark enough to read there.
TEST_F(SampleChartViewTest, ALightLinesNameReadsOnTheCaptionColumn) {
    ASSERT_TRUE(doc_.AddChart(orva::marketdata::ContractKey(kCorn, NthContract(kCorn, 20))));
    orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc_.GetCurrentChart());
    ASSERT_NE(chart, nullptr);
    chart->SetStudyShown(5, true);
    chart->CURRENT_INDICATOR = 5;
    chart->settings.PEN_COTOI.style = 0;
    chart->settings.PEN_COTOI.color = orva::platform::MakeColor(255, 255, 0);
    const wxImage image = view_->CaptureImage();
    const ChartViewGeometry& g = view_->GetGeometry();
    ASSERT_EQ(g.captionLines.size(), 5u);
    ASSERT_EQ(g.captionLines.back(), "Open Int.");
    // The last of the four name bands of the column's lower half.
    const Rect& column = g.zones.panelAxisRect;
    const int top = column.top + column.Height() / 2 + 8, bottom = column.bottom - 12;
    const Rect band{column.left + 3, top + (bottom - top) * 3 / 4, column.right - 3, bottom};
    // The name's pixels are the coloured ones (the brackets, edges and scale
    // labels around it are grey or black).
    const auto brightness = [&](int x, int y) {
        return 0.2126 * image.GetRed(x, y) + 0.7152 * image.GetGreen(x, y) + 0.0722 * image.GetBlue(x, y);
    };
    const double face = brightness(band.right - 1, band.top);
    double darkest = 256;
    int coloured = 0;
    for (int y = band.top; y < band.bottom; ++y) {
        for (int x = band.left; x < band.right; ++x) {
            const int r = image.GetRed(x, y), gr = image.GetGreen(x, y), b = image.GetBlue(x, y);
            if (std::max({r, gr, b}) - std::min({r, gr, b}) < 60) continue;
            ++coloured;
            darkest = std::min(darkest, brightness(x, y));
        }
    }
    EXPECT_GE(coloured, 5) << "the name is not drawn in the band " << band.top << "-" << band.bottom;
    EXPECT_GE(face - darkest, 80.0) << "the name's darkest pixel has brightness " << darkest << " on a face of " << face;
}

TEST_F(SampleChartViewTest, EveryChartOfTheSampleBookShowsItsBarsAndGrid) {
    orva::test::FakePrompter prompter;
    const std::filesystem::path path = std::filesystem::path(ORVA_SAMPLE_DATA_DIR) / orva::sampledata::kSampleBookName;
    ASSERT_TRUE(doc_.OpenBookFile(path)) << path;
    ASSERT_GE(doc_.GetChartCount(), 4);
    // With the price axis on the right and on the left (the price area then
    // starts right of the axis, and the grid must move with the bars).
    for (const std::uint8_t side : {std::uint8_t{1}, std::uint8_t{0}})
    for (orva::document::BookChart* book : doc_.Charts()) {
        orva::settings::SetProgVal(orva::settings::setting::SIDE_POS, &side, sizeof side);
        const std::string name = book->GetContractKey().GetContractCode() + " type " +
                                 std::to_string(book->GetChartType()) + (side != 0 ? " axis right" : " axis left");
        doc_.SetCurrentChart(book);
        orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(book);
        ASSERT_NE(chart, nullptr) << name;
        const wxImage image = view_->CaptureImage();
        const ChartViewGeometry& g = view_->GetGeometry();
        ASSERT_TRUE(g.hasChart) << name;
        EXPECT_LE(g.drawEnd, chart->GetCurrentBar()) << name;
        EXPECT_LE(g.drawStart, g.drawEnd) << name;
        const ChartImageCheck check = CheckChartImage(image, g, *chart);
        EXPECT_TRUE(check.Passed()) << name << ": " << check.Summary() << "\n" << GeometryReport(g, chart);
    }
}

/// Every chart's DRAW_START in a book's text, in the order of the book.
std::vector<int> StoredDrawStarts(const std::string& book) {
    std::vector<int> starts;
    const std::regex tag(R"(<DRAW_START>(-?[0-9]+)</DRAW_START>)");
    for (auto it = std::sregex_iterator(book.begin(), book.end(), tag); it != std::sregex_iterator(); ++it)
        starts.push_back(std::stoi((*it)[1].str()));
    return starts;
}

std::string Numbers(const std::vector<int>& values) {
    std::string text;
    for (int v : values) text += std::to_string(v) + " ";
    return text;
}

// Each chart keeps its own first drawn bar and bar spacing. The sample book
// read and saved holds every chart's first bar as stored. Each chart chosen
// in the Charts list is played to its end (the default) in its own bars;
// after the long-term oil chart is zoomed out to one pixel a bar with the
// date axis's left button, the corn March 2026 chart chosen shows its bars
// from the same first bar as before, in its own spacing, and the book saved
// holds every chart's first bar as it was but oil's.
TEST_F(SampleChartViewTest, EachChartKeepsItsOwnFirstBarAfterAnotherIsZoomed) {
    orva::test::FakePrompter prompter;
    const std::filesystem::path path = std::filesystem::path(ORVA_SAMPLE_DATA_DIR) / orva::sampledata::kSampleBookName;
    std::ifstream in(path, std::ios::binary);
    const std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(doc_.OpenBookFile(path)) << path;
    view_->CaptureImage();
    EXPECT_EQ(Numbers(StoredDrawStarts(doc_.WriteBookText())), Numbers(StoredDrawStarts(sample)))
        << "first bars of the book read and saved, against the file's";

    const std::vector<orva::document::BookChart*> charts = doc_.Charts();
    auto rowOf = [&](auto&& match) {
        for (std::size_t i = 0; i < charts.size(); ++i)
            if (match(*charts[i])) return static_cast<int>(i);
        return -1;
    };
    const int oil = rowOf([](const orva::document::BookChart& c) { return c.GetChartType() == 2; });
    const int corn = rowOf([](const orva::document::BookChart& c) {
        return c.GetContractKey().GetContractCode() == "2026H" && c.GetChartType() == 1;
    });
    ASSERT_GE(oil, 0);
    ASSERT_GE(corn, 0);
    auto choose = [&](int row) {
        orva::panel::ChooseChart(doc_, row);
        return view_->CaptureImage();
    };
    // Each chart shown from the Charts list once: where it stands played to
    // its end. The list is walked from its second row round to its first, so
    // that the chart the book opens on is chosen from another as well.
    std::vector<int> shown(charts.size());
    for (std::size_t k = 1; k <= charts.size(); ++k) {
        const std::size_t row = k % charts.size();
        choose(static_cast<int>(row));
        shown[row] = view_->GetGeometry().drawStart;
    }

    choose(oil);
    for (int click = 0; click < 8; ++click) {
        const Rect button = view_->GetGeometry().buttons.barSpacingUp;
        const wxPoint at((button.left + button.right) / 2, (button.top + button.bottom) / 2);
        for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            event.SetPosition(at);
            event.SetEventObject(view_);
            view_->GetEventHandler()->ProcessEvent(event);
        }
        view_->CaptureImage();
    }
    ASSERT_EQ(view_->GetGeometry().Pitch(), 1) << "oil zoomed out to one pixel a bar";
    const int oilStart = view_->GetGeometry().drawStart;

    orva::chart::OrvaChart* cornChart = orva::document::ChartObjectOf(charts[static_cast<std::size_t>(corn)]);
    const wxImage image = choose(corn);
    const ChartViewGeometry& g = view_->GetGeometry();
    const ChartImageCheck check = CheckChartImage(image, g, *cornChart);
    EXPECT_TRUE(g.drawStart == shown[static_cast<std::size_t>(corn)] && g.Pitch() == 96 / 16 && check.Passed() &&
                check.barsChecked > 20)
        << "corn after oil's zoom: expected its bars from bar " << shown[static_cast<std::size_t>(corn)]
        << " at 6 pixels a bar; drawn from bar " << g.drawStart << " to " << g.drawEnd << " at " << g.Pitch()
        << " pixels a bar, " << check.Summary() << " (" << check.barsChecked << " bars)\n"
        << GeometryReport(g, cornChart);

    std::vector<int> expected = shown;
    expected[static_cast<std::size_t>(oil)] = oilStart;
    EXPECT_EQ(Numbers(StoredDrawStarts(doc_.WriteBookText())), Numbers(expected)) << "saved after oil's zoom";
}

// A book whose every whole number is the largest, the smallest or -1 that
// its elements can hold (the sample book and the sample tool book, their
// charts' settings and their tools): it opens, every chart paints with its
// studies and tools, and it is written again, with no overflow or read
// outside a table (the sanitizers stop the test at the first).
TEST_F(SampleChartViewTest, ABookOfExtremeNumbersOpensPaintsAndSaves) {
    orva::test::FakePrompter prompter;
    const std::set<std::string> kept = {"CHART_INSTANCE_ID", "TYPE", "FILE_CHECKSUM"};
    const std::regex number(R"(<([A-Z0-9_]+)>-?[0-9]+</\1>)");
    for (const char* bookName : {orva::sampledata::kSampleBookName, "SampleTools.qvn"})
        for (const char* value : {"2147483647", "-2147483648", "-1"}) {
            SCOPED_TRACE(std::string(bookName) + " with " + value);
            std::ifstream in(std::filesystem::path(ORVA_SAMPLE_DATA_DIR) / bookName, std::ios::binary);
            const std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Every number of the charts (the account's are its own reader's).
            const std::size_t accountAt = sample.find("<ACCOUNT>");
            const std::string charts = sample.substr(0, accountAt);
            std::string book;
            std::size_t copied = 0;
            for (auto it = std::sregex_iterator(charts.begin(), charts.end(), number); it != std::sregex_iterator();
                 ++it) {
                const std::smatch& m = *it;
                book += charts.substr(copied, static_cast<std::size_t>(m.position()) - copied);
                const std::string tag = m[1].str();
                book += kept.count(tag) ? m.str() : "<" + tag + ">" + value + "</" + tag + ">";
                copied = static_cast<std::size_t>(m.position() + m.length());
            }
            book += charts.substr(copied) + (accountAt == std::string::npos ? "" : sample.substr(accountAt));
            orva::document::COrvaDoc doc(factory_);
            view_->SetDocument(&doc);
            doc.ReadBookText(book);
            EXPECT_GE(doc.GetChartCount(), 1);
            int tools = 0;
            for (orva::document::BookChart* chart : doc.Charts()) {
                if (const orva::chart::OrvaChart* c = orva::document::ChartObjectOf(chart)) tools += static_cast<int>(c->GetTools().size());
                doc.SetCurrentChart(chart);
                const wxImage image = view_->CaptureImage();
                EXPECT_TRUE(image.IsOk()) << chart->GetContractKey().GetContractCode();
            }
            EXPECT_GT(tools, 0) << "the tools were read with their numbers";
            EXPECT_NE(doc.WriteBookText().find("</QVN_PRO5_FILE>"), std::string::npos);
            view_->SetDocument(&doc_);
        }
}

}  // namespace
}  // namespace orva::chartview
