/*
 * Checks the dollar calculator from two sides: the wording that MiddleText returns, and what Draw
 * leaves behind as labels, click areas and stored forms. Calc builds a tool against the fixture's
 * chart, so a change to chart_ decides the figures of the tools that follow. Draw has to run
 * before a label rectangle is read or clicked, because the rectangles are those of the last
 * drawing.
 */
#include "tools/ToolDollarCalc.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolArchive.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

class ToolDollarCalcTest : public ::testing::Test {
protected:
    // The anchors stand at bars 2 and 10, which the test context puts at x 25 and 105. The context
    // takes origin_ by address, so the fixture has to outlive the tool.
    std::unique_ptr<ToolDollarCalc> Calc(float p0, float p1, std::uint32_t mode, int quantity) {
        auto calc = std::make_unique<ToolDollarCalc>(&chart_);
        calc->SetDrawContext(test::TestContext(&origin_));
        calc->SetPoint(2, p0, 50, 0, true);
        calc->SetPoint(10, p1, 50, 1, true);
        ToolStyle look = calc->GetStyle();
        // 0x6C000000 is the four mode bits together. Clearing them first keeps a mode in the
        // starting look from mixing with the one asked for; a mode of 0 leaves the money value.
        look.flags = (look.flags & ~0x6C000000u) | mode;
        look.optional[0] = quantity;
        calc->SetStyle(look);
        return calc;
    }
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;  // point value 50, margin 1000, tick 0.25
    int origin_ = 5;
};

TEST_F(ToolDollarCalcTest, TheMiddleLabelShowsTheMoveAsAskedFirstInTableOrder) {
    struct Case {
        const char* name;
        float p0, p1;
        std::uint32_t mode;
        int quantity;
        std::string text;
    };
    using T = ToolDollarCalc;
    // A move of 2.5 is 2.5 * 50 = $125.00 a contract, 125 / 1000 = 12.50% of the margin, 2.5 / 100
    // = 2.50% of anchor 0's price and 2.5 / 0.25 = 10 ticks. A falling move shows its price
    // difference without a sign.
    const Case cases[] = {
        {"money of one contract", 100.0f, 102.5f, 0, 1, "$125.00"},
        {"a quantity of 0 counts as one", 100.0f, 102.5f, 0, 0, "$125.00"},
        {"a negative quantity counts as one", 100.0f, 102.5f, 0, -4, "$125.00"},
        {"two contracts", 100.0f, 102.5f, 0, 2, "$250.00 (2)"},
        {"price difference", 102.5f, 100.0f, T::kPriceDifference, 3, "2.50"},
        {"return on margin", 100.0f, 102.5f, T::kReturnOnMargin, 1, "12.50% - ROM"},
        {"return on risk: of anchor 0's price", 100.0f, 102.5f, T::kReturnOnRisk, 1, "2.50% - ROR"},
        {"ticks", 100.0f, 102.5f, T::kTicks, 1, "10 tics"},
        {"two options: the first in table order wins", 100.0f, 102.5f, T::kTicks | T::kPriceDifference, 1, "2.50"},
        {"return on risk from a price of 0", 0.0f, 2.5f, T::kReturnOnRisk, 1, "n/a"},
    };
    for (const Case& c : cases) EXPECT_EQ(Calc(c.p0, c.p1, c.mode, c.quantity)->MiddleText(), c.text) << c.name;

    // Money to the cent: a move of 2.79 in crude (ticks of 0.01, $1,000 a
    // point) is $2,790.00, though its prices as floats differ by 2.7899932.
    chart_.tickSize = 0.01f;
    // 2.7899932 * 1000 would print as $2789.99, so the first case holds only if the money does not
    // come straight from the float difference.
    chart_.pointValue = 1000.0f;
    const Case crude[] = {
        {"a 2.79 move in crude", 66.84f, 64.05f, 0, 1, "$2790.00"},
        {"three contracts of it", 66.84f, 64.05f, 0, 3, "$8370.00 (3)"},
        {"a 0.01 move of 3 contracts", 64.06f, 64.05f, 0, 3, "$30.00 (3)"},
    };
    for (const Case& c : crude) EXPECT_EQ(Calc(c.p0, c.p1, c.mode, c.quantity)->MiddleText(), c.text) << c.name;

    // The zeros come last because the cases above divide by these values. Each test gets a new
    // fixture, so they do not reach the next one.
    chart_.margin = 0.0f;
    chart_.tickSize = 0.0f;
    EXPECT_EQ(Calc(100.0f, 102.5f, T::kReturnOnMargin, 1)->MiddleText(), "n/a") << "a margin of 0";
    EXPECT_EQ(Calc(100.0f, 102.5f, T::kTicks, 1)->MiddleText(), "n/a") << "a tick size of 0";
}

TEST_F(ToolDollarCalcTest, ThreeLabelsStandRightOfTheAnchorsAndTheMiddleAndAnswerClicks) {
    auto calc = Calc(108.0f, 100.0f, 0, 1);  // anchors (25, 16) and (105, 80)
    platform::RecordingSurface dc;
    calc->Draw(dc);
    EXPECT_EQ(dc.Texts(), (std::vector<std::string>{"108.00", "$400.00", "100.00"})) << dc.Dump();
    EXPECT_EQ(calc->GetLabelRect(0).left, 25 + 10);
    EXPECT_EQ(calc->GetLabelRect(1).left, 65 + 10);
    // The label is 13 high and centred on y 48; 13 / 2 is 6 in integers, so its top is 42.
    EXPECT_EQ(calc->GetLabelRect(1).top, 48 - 13 / 2);
    // The label starts at x 75, while the line passes this height at x 65, so only the label can
    // answer here.
    EXPECT_TRUE(calc->HitTestBody(80, 48)) << "on the middle label, off the line";
    EXPECT_FALSE(calc->HitTestBody(300, 48));
    // Ticks 7 pixels either side of each anchor.
    const auto lines = dc.AllLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), platform::Segment{{18, 16}, {32, 16}}), lines.end());

    // The quantity travels in the text and, from version 4, in the binary form.
    ToolArchive out = ToolArchive::ForStoring(22);
    auto four = Calc(108.0f, 100.0f, 0, 4);
    four->Serialize(out);
    ToolDollarCalc read(&chart_);
    ToolArchive in = ToolArchive::ForLoading(out.Bytes(), 22);
    read.Serialize(in);
    EXPECT_EQ(read.GetOptional(), 4);
    EXPECT_NE(four->GetSetText("<GET>", 22).find("<TOOL_DOLLAR_CALC>\r\n<QUANTITY>4</QUANTITY>\r\n<TOOL_LINE2>"),
              std::string::npos);
}

}  // namespace
}  // namespace orva::tools
