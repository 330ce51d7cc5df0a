/*
 * Checks the regression channel against a least-squares fit worked out separately from the bars of
 * a fake chart. The fixture fills the chart with twelve bars, and Placed lays a tool down through
 * the drag calls that a press, a move and a click give. The tests compare the derived points with
 * the reference line, look at the calls a recording surface received, and send the tool through
 * its text and its binary record. Most expectations are computed from the bars, so they follow a
 * changed close; the 94 of the one-bar case is a literal and does not.
 */
#include "tools/ToolRegression.h"

#include <cmath>
#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolArchive.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

using platform::RecordingSurface;

/// The least-squares line through (j, close j) by the mean-centred form:
/// slope = sum((j - mj)(c - mc)) / sum((j - mj)^2).
struct RegressionReference {
    double slope = 0.0, intercept = 0.0;
    // Both ends are inclusive, and `to` must be greater than `from`: on a single bar both sums are
    // zero and the slope becomes 0/0, which is not a number. The one-bar case is therefore
    // compared with the bar's close instead.
    RegressionReference(const test::FakeToolChart& chart, int from, int to) {
        double mj = 0, mc = 0;
        const int n = to - from + 1;
        for (int j = from; j <= to; ++j) {
            mj += j;
            mc += chart.bars[static_cast<std::size_t>(j)].close;
        }
        mj /= n;
        mc /= n;
        double num = 0, den = 0;
        // A second pass, since both means must be known first. For bars 2 to 9 the means are 5.5
        // and 96.875 and the sums 58.5 and 42, so the slope is about 1.393 and the line stands
        // near 97.57 at bar 6.
        for (int j = from; j <= to; ++j) {
            num += (j - mj) * (chart.bars[static_cast<std::size_t>(j)].close - mc);
            den += (j - mj) * (j - mj);
        }
        slope = num / den;
        intercept = mc - slope * mj;
    }
    double At(int j) const { return slope * j + intercept; }
};

class ToolRegressionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Closes wander around a rising line; highs and lows a little apart.
        const float closes[] = {90, 92, 91, 95, 94, 97, 99, 96, 100, 103, 101, 104};
        for (float c : closes) chart_.bars.push_back({c, c + 1.5f, c - 1.0f, c});
        // The close stays at 99, so the fitted line does not move; just the channel gets wider.
        chart_.bars[6].high = 104.0f;  // one far high
    }
    // Bars are ten pixels apart starting at x = 5, so bar 9 is clicked at x = 95 and bar -4 at x =
    // -35. The same y serves both anchors because their prices come from the fit, not from the
    // pointer.
    std::unique_ptr<ToolRegression> Placed(int barA, int barB) {
        auto tool = std::make_unique<ToolRegression>(&chart_);
        tool->SetDrawContext(test::TestContext(&origin_));
        // The press, the pointer moving to the second bar, the click there.
        tool->DragHandle(5 + 10 * barA, 100, 0, true);
        tool->DragHandle(5 + 10 * barA, 100, 1, false);
        tool->DragHandle(5 + 10 * barB, 100, -1, false);
        tool->DragHandle(5 + 10 * barB, 100, -1, true);
        return tool;
    }
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    // Handed to the draw context by address, for tools that are still in use after Placed has
    // returned.
    int origin_ = 5;
};

TEST_F(ToolRegressionTest, TheLineIsTheLeastSquaresFitOfTheClosesBetweenTheAnchors) {
    // a and b are the bars clicked; fitFrom and fitTo are the bars the line is fitted to, that is
    // the anchors in rising order and cut to the chart's bars 0 to 11.
    struct Case {
        const char* name;
        int a, b;
        int fitFrom, fitTo;
    };
    const Case cases[] = {
        {"forward", 2, 9, 2, 9},
        {"reverse order fits the same bars", 9, 2, 2, 9},
        {"an anchor beyond the last bar fits up to the last bar", 3, 20, 3, 11},
        {"an anchor before the first bar fits from bar 0", -4, 5, 0, 5},
    };
    for (const Case& c : cases) {
        auto tool = Placed(c.a, c.b);
        const RegressionReference ref(chart_, c.fitFrom, c.fitTo);
        // Each anchor stands on the line at its own bar (a click left of the
        // chart's first bar lands on a bar below 0).
        const int a = tool->GetPoint(ToolRegression::kFirst).bar, b = tool->GetPoint(ToolRegression::kSecond).bar;
        EXPECT_EQ(b, c.b) << c.name;
        EXPECT_NEAR(tool->GetPoint(ToolRegression::kFirst).price, ref.At(a), 1e-4) << c.name;
        EXPECT_NEAR(tool->GetPoint(ToolRegression::kSecond).price, ref.At(b), 1e-4) << c.name;
        EXPECT_EQ(tool->GetPoint(ToolRegression::kUpperSecond).bar, c.b) << c.name << ": the lines reach the anchor's bar";
        // "Normal": the largest excursion of a high above or a low below the line.
        double w = 0;
        for (int j = c.fitFrom; j <= c.fitTo; ++j) {
            const auto& bar = chart_.bars[static_cast<std::size_t>(j)];
            // For bars 2 to 9 the raised high of bar 6 decides: 104 less 97.57 gives a half-width
            // of about 6.43.
            w = std::max({w, bar.high - ref.At(j), ref.At(j) - bar.low});
        }
        EXPECT_NEAR(tool->GetPoint(ToolRegression::kUpperFirst).price - tool->GetPoint(ToolRegression::kFirst).price, w, 1e-4)
            << c.name;
        EXPECT_NEAR(tool->GetPoint(ToolRegression::kFirst).price - tool->GetPoint(ToolRegression::kLowerFirst).price, w, 1e-4)
            << c.name;
        // The extension ends five bars (the factory length) beyond the second anchor.
        EXPECT_EQ(tool->GetPoint(ToolRegression::kUpperEnd).bar, c.b + 5) << c.name;
        // The five bars are added to the right even when the anchors were placed in reverse: with
        // the second anchor at bar 2 the extension ends at bar 7.
        EXPECT_NEAR(tool->GetPoint(ToolRegression::kUpperEnd).price, ref.At(c.b + 5) + w, 1e-3) << c.name;
    }
}

TEST_F(ToolRegressionTest, TwoDeviationsAndASingleBar) {
    auto tool = Placed(2, 9);
    ToolStyle look = tool->GetStyle();
    look.optional[0] = ToolRegression::kTwoDeviations;
    tool->SetStyle(look);
    // The channel was fitted at placement with the factory half-width, so it is fitted again once
    // the style has changed.
    tool->RecomputeChannel();
    double mean = 0, sum = 0;
    for (int j = 2; j <= 9; ++j) mean += chart_.bars[static_cast<std::size_t>(j)].close / 8.0;
    for (int j = 2; j <= 9; ++j) sum += std::pow(chart_.bars[static_cast<std::size_t>(j)].close - mean, 2);
    // The deviation is taken about the mean close, not about the line, and divided by the number
    // of bars, not by one less: 98.875 / 8 is about 12.36, so the half-width is about 7.03.
    EXPECT_NEAR(tool->GetPoint(ToolRegression::kUpperSecond).price - tool->GetPoint(ToolRegression::kSecond).price,
                2.0 * std::sqrt(sum / 8.0), 1e-4);

    // Both anchors on one bar: a level line at that bar's close.
    auto one = Placed(4, 4);
    // The level line takes the close unchanged, so an exact comparison holds here.
    EXPECT_EQ(one->GetPoint(ToolRegression::kFirst).price, 94.0f);
    EXPECT_EQ(one->GetPoint(ToolRegression::kUpperEnd).price, one->GetPoint(ToolRegression::kUpperFirst).price);
}

TEST_F(ToolRegressionTest, DrawsTheLineTheChannelAndTheExtensionsWithTheirPens) {
    auto tool = Placed(2, 9);
    tool->SetFlag(toolflag::kShowExtensions, true);
    tool->SetSelected(false);
    RecordingSurface dc;
    tool->DrawBackground(dc);
    tool->Draw(dc);
    const auto lines = dc.CallsOf(platform::DrawCall::Kind::Line);
    // The centre line, the two channel lines and their two extensions. The check stops the test
    // before the entries are indexed.
    ASSERT_EQ(lines.size(), 5u) << dc.Dump();
    EXPECT_EQ(lines[0]->points[0], tool->ChartToScreen(tool->GetPoint(ToolRegression::kFirst)));
    EXPECT_EQ(lines[2]->points[1], tool->ChartToScreen(tool->GetPoint(ToolRegression::kUpperEnd)));
    EXPECT_EQ(lines[2]->pen.style, platform::kPenStyleDash) << "the extensions' factory pens are dashed";
    EXPECT_EQ(lines[2]->pen.width, 2);
    const auto fill = dc.CallsOf(platform::DrawCall::Kind::Polygon);
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0]->points.size(), 4u);
    // Inside the channel, above it.
    const RegressionReference ref(chart_, 2, 9);
    // The line is near 96.2 at bar 5 and the upper line near 102.6, while y = 0 corresponds to a
    // price of 110, well outside the channel.
    const Point onLine = tool->ChartToScreen(ChartPoint{5, static_cast<float>(ref.At(5)), 50});
    EXPECT_TRUE(tool->HitTestBody(onLine.x, onLine.y));
    EXPECT_FALSE(tool->HitTestBody(onLine.x, 0));
}

TEST_F(ToolRegressionTest, TextAndRecordCarryTheAnchorsAndPensAndRebuildTheChannel) {
    auto tool = Placed(2, 9);
    tool->SetLinePen(ToolRegression::kLowerPen, 2, 3, 0, 0x00FF00);
    tool->SetLinePen(7, 1, 1, 1, 0x123456);  // out of range: ignored
    const std::string written = tool->GetSetText("<GET>", 22);
    // A pen is written as its colour in hexadecimal without leading zeros, its style and its
    // horizontal width.
    EXPECT_NE(written.find("</PEN_0><PEN_1>FF00,2,3</PEN_1><PEN_2>"), std::string::npos) << written;
    // Reading expects the content without the enclosing element, so the first line and the closing
    // tag are cut off.
    const std::size_t open = written.find("\r\n") + 2;
    ToolRegression read(&chart_);
    ASSERT_EQ(read.GetSetText(written.substr(open, written.rfind("</TOOL_RAFF") - open), 22), "<SUCCESS>");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(read.GetPoint(i), tool->GetPoint(i)) << "point " << i;
    EXPECT_EQ(read.GetLinePen(ToolRegression::kLowerPen).style, 2u);
    EXPECT_EQ(read.GetLinePen(ToolRegression::kLowerPen).width.x, 3);
    EXPECT_EQ(read.GetLinePen(ToolRegression::kLowerPen).color, 0x00FF00u);

    ToolArchive out = ToolArchive::ForStoring(22);
    tool->Serialize(out);
    // Two anchors of 12 bytes and four pens of 16 end the sum. The six derived points add nothing
    // to it, so the comparison below also proves that loading fits the channel again.
    EXPECT_EQ(out.Bytes().size(), 16u + 156u + 2 * 12u + 4 * 16u);
    ToolRegression loaded(&chart_);
    ToolArchive in = ToolArchive::ForLoading(out.Bytes(), 22);
    loaded.Serialize(in);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(loaded.GetPoint(i), tool->GetPoint(i)) << "point " << i;
}

}  // namespace
}  // namespace orva::tools
