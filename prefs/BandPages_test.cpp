/*
 * Runs the band pages through PageEngine without any window: a test types, selects or checks a
 * control, then compares the chart's values and the text of the recorded service calls. The
 * fixture supplies the chart being edited, a second chart for the copy tests and the services that
 * record the calls. The record grows until it is cleared, so the tests clear it before the action
 * they measure. Several case tables run in sequence on one chart, so their order is part of the
 * test.
 */
#include <gtest/gtest.h>

#include <string>

#include "chart/OrvaChart.h"
#include "platform/Registry.h"
#include "prefs/BandPages.h"
#include "prefs/OverlayPageRules.h"
#include "prefs/PageTesting.h"

namespace orva::prefs {
namespace {

// The period-and-offset text: the period read as a double and truncated, the
// offset the integer after it.
TEST(PeriodOffsetTextTest, ReadsThePeriodAndTheOffsetAfterIt) {
    struct Case {
        const char* name;
        std::wstring text;
        std::int32_t period, offset;
    };
    // The parser reports what it reads and sets no minimum: "-4 2" gives -4 and an empty text 0,
    // and raising such a period to 1 is left to the page rule. In "20,3" the comma stops the
    // reading, so the offset is 0 and not 3. A value like 1e12 is held at the largest 32-bit
    // integer instead of wrapping.
    const Case cases[] = {
        {"one number", L"20", 20, 0},
        {"period and offset", L"20 5", 20, 5},
        {"a fraction is truncated", L"20.9", 20, 0},
        {"a fraction with an offset", L"10.8 3", 10, 3},
        {"a negative offset", L"20 -3", 20, -3},
        {"a comma is no offset", L"20,3", 20, 0},
        {"leading blanks", L"  14  2", 14, 2},
        {"empty", L"", 0, 0},
        {"letters", L"abc", 0, 0},
        {"a negative period", L"-4 2", -4, 2},
        {"a period beyond 32 bits saturates", L"1e12 1", 2147483647, 1},
    };
    for (const Case& c : cases) {
        const PeriodOffsetText read = ParsePeriodOffset(c.text);
        EXPECT_EQ(read.period, c.period) << c.name;
        EXPECT_EQ(read.offset, c.offset) << c.name;
    }
    // The way back leaves out an offset of 0, so the text "20" reads as 20 and 0 again, and "20
    // -3" keeps its sign.
    EXPECT_EQ(PeriodOffsetEditText(20, 0), L"20");
    EXPECT_EQ(PeriodOffsetEditText(20, -3), L"20 -3");
}

// Both engines share the services of the base class, which are built before these members, and so
// edit the same chart. The calls are cleared after loading, so a test begins with an empty record.
class BandPagesTest : public test::TwoChartPageTest {
protected:
    void SetUp() override {
        don_.LoadControls();
        klt_.LoadControls();
        services_.calls.clear();
    }
    PageEngine don_{DonchianPageDef(), services_};
    PageEngine klt_{KeltnerPageDef(), services_};
};

// The main period edit of both pages, typed in sequence: each case starts
// from what the case before it left.
TEST_F(BandPagesTest, PeriodAndOffsetEditsStoreBothAndKeepTheOffsetOnACorrection) {
    struct Case {
        const char* name;
        std::wstring text;
        std::int32_t period, offset;
        std::string calls;
    };
    // K stands for the page's kind. A valid text without an offset resets it: "20.9" after "20 5"
    // leaves 20 and 0. A period below 1 is corrected to 1 and the stored offset stays, even when
    // the text holds another: "0 7" after "18 -3" gives 1 and -3. The corrected cases expect a
    // beep and no invalidate.
    const Case cases[] = {
        {"period and offset", L"20 5", 20, 5, "invalidate K, hint 4096"},
        {"a fraction", L"20.9", 20, 0, "invalidate K, hint 4096"},
        {"offset again", L"18 -3", 18, -3, "invalidate K, hint 4096"},
        {"empty keeps the offset", L"", 1, -3, "beep, hint 4096"},
        {"zero keeps the offset", L"0 7", 1, -3, "beep, hint 4096"},
        {"a comma gives no offset", L"21,3", 21, 0, "invalidate K, hint 4096"},
    };
    // The references point into the chart, so they show the current values after an edit, and
    // writing through them changes the chart without going through the page.
    struct Page {
        const char* name;
        PageEngine& engine;
        int kind;
        std::int32_t& period;
        std::int32_t& offset;
    };
    Page pages[] = {{"Donchian", don_, kDonchianKind, chart_.settings.DON_PERIOD, chart_.settings.DON_OFFSET},
                    {"Keltner", klt_, kKeltnerKind, chart_.settings.KLT_PERIOD, chart_.settings.KLT_OFFSET}};
    for (Page& p : pages) {
        for (const Case& c : cases) {
            services_.calls.clear();
            p.engine.Type(band::kPeriod, c.text);
            std::string expected = c.calls;
            // For the Donchian page "invalidate K" becomes "invalidate 95". The beep cases hold no
            // K, hence the test for npos.
            if (auto at = expected.find('K'); at != std::string::npos) expected.replace(at, 1, std::to_string(p.kind));
            EXPECT_EQ(p.period, c.period) << p.name << ": " << c.name;
            EXPECT_EQ(p.offset, c.offset) << p.name << ": " << c.name;
            EXPECT_EQ(services_.Calls(), expected) << p.name << ": " << c.name;
            // The correction reaches the chart but not the edit: after "0 7" the chart holds 1 and
            // the edit still says "0 7".
            EXPECT_EQ(p.engine.State(band::kPeriod).text, c.text) << p.name << ": the edit keeps what was typed";
        }
        // A reload shows the offset only when there is one.
        p.offset = 4;
        // The last case left a period of 21, so the edit shows "21 4" here and "21" after the
        // offset is cleared.
        p.engine.LoadControls();
        EXPECT_EQ(p.engine.State(band::kPeriod).text, std::to_wstring(p.period) + L" 4") << p.name;
        p.offset = 0;
        p.engine.LoadControls();
        EXPECT_EQ(p.engine.State(band::kPeriod).text, std::to_wstring(p.period)) << p.name;
    }
}

TEST_F(BandPagesTest, TheDonchianLowerPeriodTakesNoOffset) {
    // Gives the chart an offset of 2, so a "14 2" that wrongly reached it would go unseen in
    // value; what the check proves is that the offset is still 2.
    const std::int32_t offset = chart_.settings.DON_OFFSET = 2;
    don_.Type(band::kLowerPeriod, L"14 2");
    EXPECT_EQ(chart_.settings.DON_PERIOD_LOWER, 14);
    EXPECT_EQ(chart_.settings.DON_OFFSET, offset);
    don_.Type(band::kLowerPeriod, L"9.7");
    EXPECT_EQ(chart_.settings.DON_PERIOD_LOWER, 9);
    services_.calls.clear();
    // 0.5 is truncated to 0, which is below 1, so the period becomes 1 with a beep.
    don_.Type(band::kLowerPeriod, L"0.5");
    EXPECT_EQ(chart_.settings.DON_PERIOD_LOWER, 1);
    EXPECT_EQ(services_.Calls(), "beep, hint 4096");
}

TEST_F(BandPagesTest, KeltnerControlsStoreAndRecomputeAsTheyShould) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool()> stored;
        std::string calls;
    };
    auto& s = chart_.settings;
    // The ATR radio comes first so that the original one has to bring KLT_WHICH back from 1 to 0.
    // The multiples 1.5 and 2.5 are exact as floats, so they can be compared with ==. Pen changes
    // expect a hint without an invalidate, since a line's look does not alter computed values.
    // Entry 2 of the width list stands for a width of 3, not 2.
    const Case cases[] = {
        {"ATR band method", [&] { klt_.Check(band::kAtr, 1); }, [&] { return s.KLT_WHICH == 1; },
         "invalidate 33, hint 4096"},
        {"original band method", [&] { klt_.Check(band::kOriginal, 1); }, [&] { return s.KLT_WHICH == 0; },
         "invalidate 33, hint 4096"},
        {"type", [&] { klt_.Select(band::kType, 2); }, [&] { return s.KLT_TYPE == 2; }, "invalidate 33, hint 4096"},
        {"n", [&] { klt_.Type(band::kAtrPeriod, L"10"); }, [&] { return s.KLT_PERIOD_ATR == 10; },
         "invalidate 33, hint 4096"},
        {"n emptied", [&] { klt_.Type(band::kAtrPeriod, L""); }, [&] { return s.KLT_PERIOD_ATR == 1; },
         "beep, hint 4096"},
        {"x", [&] { klt_.Type(band::kAtrMultiple, L"1.5"); }, [&] { return s.KLT_ATR_MULT == 1.5f; },
         "invalidate 33, hint 4096"},
        {"x of zero", [&] { klt_.Type(band::kAtrMultiple, L"0"); },
         [&] { return s.KLT_ATR_MULT == static_cast<float>(kKeltnerMultipleFallback); }, "beep, hint 4096"},
        {"a pen", [&] { klt_.Pick(band::kMiddleColour, 0x123456); },
         [&] { return s.PEN_KLT_MIDDLE.color == 0x123456u; }, "hint 4096"},
        {"a pen's width", [&] { klt_.Select(band::kLowerWidth, 2); }, [&] { return s.PEN_KLT_LOWER.width.x == 3; },
         "hint 4096"},
    };
    for (const Case& c : cases) {
        services_.calls.clear();
        c.act();
        EXPECT_TRUE(c.stored()) << c.name;
        EXPECT_EQ(services_.Calls(), c.calls) << c.name;
    }
}

TEST_F(BandPagesTest, AKeltnerBandMethodOutsideTheRadiosChecksNeither) {
    // 2 belongs to neither radio, and the load must show that by leaving both unchecked.
    for (const std::int32_t which : {0, 1, 2}) {
        chart_.settings.KLT_WHICH = which;
        klt_.LoadControls();
        EXPECT_EQ(klt_.State(band::kOriginal).check, which == 0 ? 1 : 0) << which;
        EXPECT_EQ(klt_.State(band::kAtr).check, which == 1 ? 1 : 0) << which;
    }
}

TEST_F(BandPagesTest, LoadingChangesNoChartValueAndCopyReachesTheOtherCharts) {
    // A negative offset and a band method that no radio has: loading must show such values without
    // correcting them in the chart.
    chart_.settings.DON_OFFSET = -2;
    chart_.settings.KLT_WHICH = 7;
    const std::string before = test::ChartSnapshot(chart_);
    don_.LoadControls();
    klt_.LoadControls();
    EXPECT_EQ(test::ChartSnapshot(chart_), before);
    EXPECT_TRUE(services_.calls.empty());
    // The values are written straight into the chart, so what reaches the other chart comes from
    // the copy and not from an edit.
    chart_.settings.DON_PERIOD = 33;
    chart_.settings.KLT_PERIOD = 44;
    don_.ApplyToAllCharts();
    EXPECT_EQ(other_.settings.DON_PERIOD, 33);
    EXPECT_EQ(other_.settings.DON_OFFSET, -2);
    EXPECT_NE(other_.settings.KLT_PERIOD, 44) << "only the page's own section is copied";
    klt_.ApplyToAllCharts();
    EXPECT_EQ(other_.settings.KLT_PERIOD, 44);
}

TEST_F(BandPagesTest, WithoutAChartNothingHappens) {
    // No chart is the target now. The multiple of 0 is included because its correction would
    // otherwise store 2.5 and beep, so the correcting path is covered too.
    services_.current = -1;
    const std::string before = test::ChartSnapshot(chart_);
    don_.Type(band::kPeriod, L"3 3");
    klt_.Check(band::kAtr, 1);
    klt_.Type(band::kAtrMultiple, L"0");
    EXPECT_EQ(test::ChartSnapshot(chart_), before);
    EXPECT_TRUE(services_.calls.empty());
}

}  // namespace
}  // namespace orva::prefs

namespace orva::prefs {
namespace {

TEST_F(BandPagesTest, BollingerPeriodOffsetAndDeviationLiveInItsRecord) {
    PageEngine bb(BollingerPageDef(), services_);
    bb.LoadControls();
    auto& r = chart_.prefsBollinger;
    struct Case {
        const char* name;
        int control;
        std::wstring text;
        std::string calls;
        std::function<bool()> stored;
    };
    // The period cases build on one another: the period of 0 keeps the -3 typed before it. The
    // deviation cases leave the period alone, so it is still 1 when the page is reloaded below.
    const Case cases[] = {
        {"period and offset", band::kPeriod, L"20 5", "invalidate 94, hint 4096",
         [&] { return r.BOLL_PRD == 20 && r.BB_OFFSET == 5; }},
        {"period alone resets the offset", band::kPeriod, L"21", "invalidate 94, hint 4096",
         [&] { return r.BOLL_PRD == 21 && r.BB_OFFSET == 0; }},
        {"offset again", band::kPeriod, L"21 -3", "invalidate 94, hint 4096",
         [&] { return r.BOLL_PRD == 21 && r.BB_OFFSET == -3; }},
        {"a period of 0 keeps the offset", band::kPeriod, L"0", "beep, hint 4096",
         [&] { return r.BOLL_PRD == 1 && r.BB_OFFSET == -3; }},
        {"a deviation", band::kDeviation, L"250", "invalidate 94, hint 4096", [&] { return r.BOLL_PERC == 250.0f; }},
        {"a deviation of 0", band::kDeviation, L"0", "beep, hint 4096", [&] { return r.BOLL_PERC == 200.0f; }},
        {"an emptied deviation", band::kDeviation, L"", "beep, hint 4096", [&] { return r.BOLL_PERC == 200.0f; }},
    };
    for (const Case& c : cases) {
        services_.calls.clear();
        bb.Type(c.control, c.text);
        EXPECT_TRUE(c.stored()) << c.name;
        EXPECT_EQ(services_.Calls(), c.calls) << c.name;
    }
    services_.calls.clear();
    bb.Select(band::kType, 2);
    bb.Select(band::kData, 0);
    bb.Pick(band::kMiddleColour, 0x00AA00);
    EXPECT_EQ(r.BOLL_TYPE, 2);
    EXPECT_EQ(r.BOLL_DATA, 0);
    EXPECT_EQ(r.PEN_BOLL_MID.color, 0x00AA00u);
    // The calls of three actions in a row: type and data each invalidate and hint, the pen colour
    // adds a hint alone.
    EXPECT_EQ(services_.Calls(), "invalidate 94, hint 4096, invalidate 94, hint 4096, hint 4096");
    r.BB_OFFSET = 5;
    const std::string before = test::ChartSnapshot(chart_);
    bb.LoadControls();
    EXPECT_EQ(bb.State(band::kPeriod).text, L"1 5");
    EXPECT_EQ(bb.State(band::kDeviation).text, L"200.00");
    EXPECT_EQ(test::ChartSnapshot(chart_), before);
    bb.ApplyToAllCharts();
    EXPECT_EQ(other_.prefsBollinger.BB_OFFSET, 5);
}

}  // namespace
}  // namespace orva::prefs
