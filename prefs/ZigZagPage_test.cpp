/*
 * Drives the zig-zag page as a user would and checks what an edit touches: the chart's settings,
 * the state of the controls and the calls the test services record. The fixture puts known
 * settings on the chart and loads them into the controls before each test. The recorded calls tell
 * a change of the swing percent, which must also reach the Autopilot, from a change of looks,
 * which must cause the hint call alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "platform/Registry.h"
#include "prefs/OverlayPageRules.h"
#include "prefs/PageTesting.h"
#include "prefs/ZigZagPage.h"

namespace orva::prefs {
namespace {

class ZigZagPageTest : public test::TwoChartPageTest {
protected:
    // The percents are written before LoadControls, since the controls take their values from the
    // chart there. The calls are cleared last, so a test sees just what its own edits caused.
    void SetUp() override {
        chart_.settings.ZZ_LOWER = 1.0f;
        chart_.settings.ZZ_UPPER = 10.0f;
        chart_.settings.ZZ_CHANGE = 5.0f;
        // With this system chosen, a new swing percent is expected to reach the Autopilot, which
        // the slider test sees as the "autopilot" call.
        chart_.autopilot.strategy.System = kZigZagSystem;
        page_.LoadControls();
        services_.calls.clear();
    }
    PageEngine page_{ZigZagPageDef(), services_};
};

TEST_F(ZigZagPageTest, TheSliderWorksInHundredthsBetweenTheBounds) {
    const ControlState& slider = page_.State(zigzag::kSlider);
    EXPECT_EQ(slider.low, 100);
    EXPECT_EQ(slider.high, 1000);
    EXPECT_EQ(slider.position, 500);
    EXPECT_EQ(page_.State(zigzag::kLower).text, L"1.00");
    EXPECT_EQ(page_.State(zigzag::kUpper).text, L"10.00");
    // Position 250 is 250 / 100 = 2.5 percent, written to the chart and shown with two decimals.
    page_.Slide(zigzag::kSlider, 250);
    EXPECT_FLOAT_EQ(chart_.settings.ZZ_CHANGE, 2.5f);
    EXPECT_EQ(page_.State(zigzag::kChangeText).text, L"2.50");
    EXPECT_EQ(services_.Calls(), "invalidate 98, autopilot, hint 4096");
    page_.Slide(zigzag::kSlider, 50);  // below the lower bound: the slider stops at it
    EXPECT_FLOAT_EQ(chart_.settings.ZZ_CHANGE, 1.0f);
}

// The bound edits keep lower <= change <= upper; an entry outside is replaced
// in the edit by the bound it passed. Each case starts from the set-up values.
// A bound is taken as it is typed only inside its range; what is left
// outside it is put right when the user leaves the edit, and a number a
// bound cannot hold is refused.
TEST_F(ZigZagPageTest, BoundEditsKeepTheChangeBetweenThem) {
    struct Case {
        const char* name;
        int control;
        std::vector<std::wstring> typed;  ///< the edit's text after each keystroke
        bool left;                        ///< the user then leaves the edit
        std::wstring shown;
        float lower, change, upper;
        int sliderLow, sliderHigh, sliderPosition;
        bool stored;
    };
    using namespace zigzag;
    // Typing 0 and then 05 as the upper bound leaves the 0 alone, being below the lower bound of
    // 1, and takes 05 as 5, which the change may equal. An upper of 0.5 waits until the edit is
    // left, then becomes 1 and pulls the change down with it, so the slider's range shrinks to
    // 100..100. An empty edit counts as 0, which a lower bound may be but this upper may not. 9e39
    // passes the largest float, about 3.4e38, so leaving the edit puts the stored bound back
    // without a call.
    const Case cases[] = {
        {"upper above the change", kUpper, {L"8"}, false, L"8", 1, 5, 8, 100, 800, 500, true},
        {"upper below the change lowers it", kUpper, {L"3.5"}, false, L"3.5", 1, 3.5f, 3.5f, 100, 350, 350, true},
        {"upper typed through a value below the lower bound", kUpper, {L"0", L"05"}, false, L"05", 1, 5, 5, 100, 500,
         500, true},
        {"upper below the lower bound, while typed", kUpper, {L"0.5"}, false, L"0.5", 1, 5, 10, 100, 1000, 500, false},
        {"upper below the lower bound, left", kUpper, {L"0.5"}, true, L"1.00", 1, 1, 1, 100, 100, 100, true},
        {"an empty upper left reads 0", kUpper, {L""}, true, L"1.00", 1, 1, 1, 100, 100, 100, true},
        {"an upper beyond a float is refused", kUpper, {L"9e39"}, false, L"9e39", 1, 5, 10, 100, 1000, 500, false},
        {"an upper beyond a float, left", kUpper, {L"9e39"}, true, L"10.00", 1, 5, 10, 100, 1000, 500, false},
        {"lower below the change", kLower, {L"2"}, false, L"2", 2, 5, 10, 200, 1000, 500, true},
        {"lower above the change raises it", kLower, {L"6"}, false, L"6", 6, 6, 10, 600, 1000, 600, true},
        {"a negative lower, while typed", kLower, {L"-3"}, false, L"-3", 1, 5, 10, 100, 1000, 500, false},
        {"a negative lower, left", kLower, {L"-3"}, true, L"0.00", 0, 5, 10, 0, 1000, 500, true},
        {"lower above the upper bound, left", kLower, {L"12"}, true, L"10.00", 10, 10, 10, 1000, 1000, 1000, true},
        {"an empty lower reads 0", kLower, {L""}, false, L"", 0, 5, 10, 0, 1000, 500, true},
        {"a lower beyond a float, left", kLower, {L"-9e39"}, true, L"1.00", 1, 5, 10, 100, 1000, 500, false},
    };
    for (const Case& c : cases) {
        // Settings and edit texts carry over from the case before, so both are put back: the chart
        // first, then the controls from it.
        chart_.settings.ZZ_LOWER = 1.0f;
        chart_.settings.ZZ_UPPER = 10.0f;
        chart_.settings.ZZ_CHANGE = 5.0f;
        page_.LoadControls();
        services_.calls.clear();
        for (const std::wstring& text : c.typed) page_.Type(c.control, text);
        if (c.left) page_.Leave(c.control);
        const auto& s = chart_.settings;
        EXPECT_EQ(page_.State(c.control).text, c.shown) << c.name;
        EXPECT_FLOAT_EQ(s.ZZ_LOWER, c.lower) << c.name;
        EXPECT_FLOAT_EQ(s.ZZ_CHANGE, c.change) << c.name;
        EXPECT_FLOAT_EQ(s.ZZ_UPPER, c.upper) << c.name;
        const ControlState& slider = page_.State(kSlider);
        EXPECT_EQ(slider.low, c.sliderLow) << c.name;
        EXPECT_EQ(slider.high, c.sliderHigh) << c.name;
        EXPECT_EQ(slider.position, c.sliderPosition) << c.name;
        // Both directions are checked: a stored value must cause a call, and a refused or waiting
        // one must cause none.
        EXPECT_EQ(services_.Calls().empty(), !c.stored) << c.name << ": " << services_.Calls();
    }
}

TEST_F(ZigZagPageTest, RetracementsEnableTheirOptionsAndNothingElseRecomputes) {
    using namespace zigzag;
    page_.Check(kShowRetrace, 0);
    EXPECT_EQ(chart_.settings.SHOW_ZZ_RETRACE, 0);
    for (const int control : {kShowAlt, kAltCount, kAltCountLabel})
        EXPECT_FALSE(page_.State(control).enabled) << control;
    page_.Check(kShowRetrace, 1);
    for (const int control : {kShowAlt, kAltCount, kAltCountLabel}) EXPECT_TRUE(page_.State(control).enabled) << control;
    page_.Type(kAltCount, L"-2");
    EXPECT_EQ(chart_.settings.ZZ_NUM_RETRACE, -2) << "stored without a check";
    page_.Check(kShowTarget, 1);
    page_.Check(kShowText, 0);
    page_.Select(kShowArrow, 1);
    page_.Pick(kArrowColour, 0x00FF00);
    EXPECT_EQ(chart_.settings.PEN_ZZARW.color, 0x00FF00u);
    // Seven edits were made above, counting both checks of the retracement box, and each may cause
    // just one hint; an invalidate or autopilot call fails here.
    for (const std::string& call : services_.calls) EXPECT_EQ(call, "hint 4096");
    EXPECT_EQ(services_.calls.size(), 7u);
}

TEST_F(ZigZagPageTest, TheTextFontBlockEditsTheFont) {
    auto& font = chart_.settings.ZZ_FONT;
    struct Case {
        const char* name;
        std::int32_t height;
        std::wstring shown;
    };
    // Heights are tenths of a point: 85 shows as 8.5, and 100 as 10 with no decimal.
    const Case loads[] = {{"8.5 points", 85, L"8.5"}, {"10 points", 100, L"10"}};
    for (const Case& c : loads) {
        font.height = c.height;
        page_.LoadControls();
        EXPECT_EQ(page_.State(textfont::kSize).text, c.shown) << c.name;
    }
    // The last load left the height at 100, so 85 must come from the list's item at index 2.
    page_.Select(textfont::kSize, 2);
    EXPECT_EQ(font.height, 85);
    // Text that is no number is stored as height 0, where a bound edit would refuse a number it
    // cannot hold.
    page_.Type(textfont::kSize, L"abc");
    EXPECT_EQ(font.height, 0);
    page_.Check(textfont::kBold, 1);
    EXPECT_EQ(font.weight, 700);
    page_.Check(textfont::kItalic, 1);
    EXPECT_NE(font.italic, 0);
    page_.Type(textfont::kFace, L"Serif");
    EXPECT_EQ(std::wstring(font.faceName.data()), L"Serif");
    for (const std::string& call : services_.calls) EXPECT_EQ(call, "hint 4096") << "the font recomputes nothing";
}

TEST_F(ZigZagPageTest, LoadingChangesNoValue) {
    chart_.settings.ZZ_CHANGE = 12.0f;  // a book's change outside its bounds is shown, not corrected
    // Taken after the 12 is set, so the comparison covers just what LoadControls does.
    const std::string before = test::ChartSnapshot(chart_);
    page_.LoadControls();
    EXPECT_EQ(test::ChartSnapshot(chart_), before);
    EXPECT_EQ(page_.State(zigzag::kChangeText).text, L"12.00");
    EXPECT_TRUE(services_.calls.empty());
}

}  // namespace
}  // namespace orva::prefs
