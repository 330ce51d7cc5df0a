/*
 * Checks the pivot record's text form, version gates, handling of missing elements, profile
 * storage, copying and the check on the calculation type. Tests write a filled sample as text or
 * to the profile and read it into a record whose earlier values differ, so that a value read can
 * be told from a value kept. The text cases start with a cursor of 0 and pass the book version as
 * the last argument of ReadTags.
 */
#include "chart/PrefsIndicatorPivot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/PrefsIndicatorMAC.h"
#include "chart/PrefsTesting.h"
#include "settings/ProgSettings.h"
#include "testsupport/TestData.h"

namespace orva::chart {
namespace {

using orva::platform::LogFont;

class PivotTest : public test::PrefsStoreTest {
protected:
    // Flags are set in a mixed pattern and each pen has its own colour and width, so members bound
    // to the wrong element change the result. The face name holds a non-ASCII letter to exercise
    // the text encoding.
    static PrefsIndicatorPivot Sample() {
        PrefsIndicatorPivot p;
        p.PIVOT_TYPE = 2;
        p.PEN_PIVOT1 = {0, {1, 1}, 0x000001};
        p.PEN_PIVOT2 = {1, {2, 2}, 0x000002};
        p.PEN_PIVOT3 = {2, {3, 3}, 0x000003};
        p.PEN_PIVOT4 = {0, {4, 4}, 0x000004};
        p.PEN_PIVOT5 = {1, {5, 5}, 0x000005};
        p.DISPLAY_PIVOT1 = true;
        p.DISPLAY_PIVOT3 = true;
        p.DISPLAY_PIVOT5 = true;
        p.SHOW_DAILY = true;
        p.SHOW_WEKLY = true;
        p.SHOW_MTHLY = true;
        p.SHOW_HIST_WEKLY = true;
        p.SHOW_PRDIC_DAILY = true;
        p.SHOW_TXT_MTHLY = true;
        p.SHOW_PRDCT_WEKLY = true;
        p.PVT_MA_PERIOD = 21;
        p.PVT_SHOW_MA = true;
        p.PVT_FONT.SetFaceName(L"Caf\u00e9 Sans");
        p.PVT_FONT.height = -13;
        p.PVT_FONT.weight = 700;
        p.PVT_FONT.italic = 1;
        p.PVT_FONT_COLOR = 0x0000FF;
        p.PVT_FONT_COLOR2 = 0xABCDEF;
        return p;
    }
    // The record's element lines written by Sample(), with some left out.
    static std::string TextWithout(std::initializer_list<const char*> tags) {
        // Each name must be an element of the written text: for an unknown one find returns npos
        // and erase throws std::out_of_range.
        std::string text = Sample().WriteTags();
        for (const char* tag : tags) {
            const std::string open = std::string("<") + tag + ">";
            const std::size_t at = text.find(open);
            // The count runs from the opening tag through the line break, the + 2 covering its two
            // characters, so no blank line stays behind.
            text.erase(at, text.find("\r\n", at) + 2 - at);
        }
        return text;
    }
};

TEST_F(PivotTest, ThirtyOneElementsRoundTripWithTheFont) {
    orva::test::CommaLocaleGuard comma;
    PrefsIndicatorPivot p = Sample();
    const std::string text = p.WriteTags();
    const std::vector<std::string> expected = {
        "PIVOT_TYPE",      "PEN_PIVOT1",      "PEN_PIVOT2",       "PEN_PIVOT3",       "PEN_PIVOT4",
        "PEN_PIVOT5",      "DISPLAY_PIVOT1",  "DISPLAY_PIVOT2",   "DISPLAY_PIVOT3",   "DISPLAY_PIVOT4",
        "DISPLAY_PIVOT5",  "SHOW_DAILY",      "SHOW_WEKLY",       "SHOW_MTHLY",       "SHOW_HIST_DAILY",
        "SHOW_HIST_WEKLY", "SHOW_HIST_MTHLY", "SHOW_PRDIC_DAILY", "SHOW_PRDIC_WEKLY", "SHOW_PRDIC_MTHLY",
        "SHOW_TXT_DAILY",  "SHOW_TXT_WEKLY",  "SHOW_TXT_MTHLY",   "SHOW_PRDCT_DAILY", "SHOW_PRDCT_WEKLY",
        "SHOW_PRDCT_MTHLY", "PVT_MA_PERIOD",  "PVT_SHOW_MA",      "PVT_FONT",         "PVT_FONT_COLOR",
        "PVT_FONT_COLOR2"};
    EXPECT_EQ(test::TagNames(text), expected);
    // The font is one comma-separated element: face name in UTF-8, then height -13, weight 700,
    // italic 1 and three zeros. Colours are written as upper-case hexadecimal without prefix or
    // leading zeros, so 0x0000FF becomes FF.
    EXPECT_NE(text.find("<PVT_FONT>Caf\xc3\xa9 Sans,-13,700,1,0,0,0</PVT_FONT>\r\n"), std::string::npos);
    EXPECT_NE(text.find("<PVT_FONT_COLOR>FF</PVT_FONT_COLOR>\r\n"), std::string::npos);
    EXPECT_NE(text.find("<PVT_FONT_COLOR2>ABCDEF</PVT_FONT_COLOR2>\r\n"), std::string::npos);

    PrefsIndicatorPivot back;
    int cursor = 0;
    back.ReadTags(text, cursor, 22);
    EXPECT_EQ(back.WriteTags(), text);
    EXPECT_EQ(back.PVT_FONT.FaceName(), L"Caf\u00e9 Sans");
    EXPECT_EQ(back.PVT_FONT_COLOR, 255u);
}

TEST_F(PivotTest, VersionsGateTheAverageAndTheLabelFont) {
    const std::string text = Sample().WriteTags();
    struct Case {
        int version;
        bool readsAverage;
        bool readsFont;
    };
    // The versions lie on both sides of each gate: 0 and 1 around the average, 6 and 7 around the
    // font.
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{6, true, false}, Case{7, true, true},
                         Case{22, true, true}}) {
        SCOPED_TRACE(c.version);
        PrefsIndicatorPivot p;
        // These values differ from the sample's, so a gated element that was read by mistake would
        // replace 3, Before or 0x123.
        p.PVT_MA_PERIOD = 3;
        p.PVT_FONT.SetFaceName(L"Before");
        p.PVT_FONT_COLOR = 0x123;
        int cursor = 0;
        p.ReadTags(text, cursor, c.version);
        EXPECT_EQ(p.PIVOT_TYPE, 2);  // read in every version
        EXPECT_EQ(p.PVT_MA_PERIOD, c.readsAverage ? 21 : 3);
        // The flag starts as false and the text holds true, so its value tells directly whether it
        // was read.
        EXPECT_EQ(p.PVT_SHOW_MA, c.readsAverage);
        EXPECT_EQ(p.PVT_FONT.FaceName(), c.readsFont ? L"Caf\u00e9 Sans" : L"Before");
        EXPECT_EQ(p.PVT_FONT_COLOR, c.readsFont ? 0xFFu : 0x123u);
    }
}

TEST_F(PivotTest, MissingPeriodFlagsTakeTheFactoryDefaultOthersKeepTheirValue) {
    // A user default that differs from the factory default.
    const std::uint8_t on = 1;
    // Setting 105 is the weekly flag; the load below must bring it into SHOW_WEKLY.
    orva::settings::SetProgVal(105, &on, 1);
    std::uint8_t factoryWeekly = 0xFF;
    orva::settings::GetProgDefault(105, &factoryWeekly, 1);

    PrefsIndicatorPivot p;
    p.LoadUserDefaults(false);
    // Stops the test here if the user value did not arrive, since the later check on the missing
    // element would then prove nothing.
    ASSERT_TRUE(p.SHOW_WEKLY);
    p.SHOW_HIST_DAILY = true;
    const std::string text = TextWithout({"SHOW_WEKLY", "SHOW_HIST_DAILY"});
    int cursor = 0;
    p.ReadTags(text, cursor, 22);
    // The expected value is asked from the settings and not written as a constant, so the test
    // follows the factory table.
    EXPECT_EQ(p.SHOW_WEKLY, factoryWeekly != 0);
    // This flag is bound without the period option, so its missing element leaves the true set
    // above.
    EXPECT_TRUE(p.SHOW_HIST_DAILY);
    EXPECT_TRUE(p.SHOW_DAILY);
    EXPECT_TRUE(p.SHOW_MTHLY);
}

TEST_F(PivotTest, ProfileRoundTripKeepsTheFontAndSkipsShownPeriodsOnRequest) {
    PrefsIndicatorPivot p = Sample();
    p.SaveUserDefaults(true);
    // The sample has all three period flags on, yet saving with true must not create their
    // settings.
    for (const char* name : {"SHOW_PIVOTS_DAY", "SHOW_PIVOTS_WEEK", "SHOW_PIVOTS_MNTH"})
        EXPECT_EQ(Stored(name), "<missing>") << name;
    // A flag takes one byte in the profile, and the font is stored as a single value of 60 bytes.
    EXPECT_EQ(Stored("SHOW_PRDCTN_WEEK"), "\x01");
    EXPECT_EQ(Stored("FONT_PVT").size(), 60u);

    PrefsIndicatorPivot kept;
    kept.LoadUserDefaults(true);
    // The new record's false remains, because loading with true does not touch the period flags.
    EXPECT_FALSE(kept.SHOW_DAILY);
    EXPECT_EQ(kept.PVT_FONT, p.PVT_FONT);
    EXPECT_EQ(kept.PVT_FONT_COLOR2, 0xABCDEFu);

    p.SaveUserDefaults(false);
    PrefsIndicatorPivot all;
    all.LoadUserDefaults(false);
    EXPECT_EQ(all.WriteTags(), p.WriteTags());

    // Starting from the sample shows that factory values replace existing ones: the period goes
    // from 21 to 14 and the pivot point pen from colour 0x000003 to 0x0000FF.
    PrefsIndicatorPivot factory = Sample();
    factory.LoadFactoryDefaults(false);
    EXPECT_EQ(factory.PVT_MA_PERIOD, 14);
    EXPECT_EQ(factory.PEN_PIVOT3.color, 0x0000FFu);
    EXPECT_EQ(factory.PVT_FONT.weight, 700);
}

TEST_F(PivotTest, CopyAndValidate) {
    PrefsIndicatorPivot from = Sample();
    // A width of 0 is put in the source to show that copying repairs the pen in the target.
    from.PEN_PIVOT4.width = {0, 0};
    PrefsIndicatorPivot to;
    to.CopyFrom(from);
    EXPECT_EQ(to.PEN_PIVOT4.width, (orva::platform::Point{1, 1}));
    EXPECT_EQ(to.PVT_FONT, from.PVT_FONT);
    EXPECT_TRUE(to.SHOW_PRDCT_WEKLY);

    PrefsIndicatorMAC mac;
    PrefsIndicatorPivot kept = Sample();
    // A record of another type is ignored by CopyFrom, so the text stays that of the sample.
    kept.CopyFrom(mac);
    EXPECT_EQ(kept.WriteTags(), Sample().WriteTags());
}

TEST_F(PivotTest, AColourThatDoesNotParseKeepsItsValue) {
    PrefsIndicatorPivot p = Sample();
    int cursor = 0;
    // The first value is not hexadecimal and leaves the sample's colour in place; the second shows
    // that reading goes on after it and accepts lower-case digits.
    p.ReadTags("<PVT_FONT_COLOR>zz</PVT_FONT_COLOR><PVT_FONT_COLOR2>00ff00</PVT_FONT_COLOR2>", cursor, 22);
    EXPECT_EQ(p.PVT_FONT_COLOR, 0x0000FFu);
    EXPECT_EQ(p.PVT_FONT_COLOR2, 0x00FF00u);
}

TEST_F(PivotTest, CalculationIsCheckedWhenUsed) {
    PrefsIndicatorPivot p;
    // 0 and 2 are the ends of the valid range and come back unchanged; 3 and -5 fall outside it
    // and become 0.
    for (const auto& [stored, used] : std::vector<std::pair<int, int>>{{0, 0}, {2, 2}, {3, 0}, {-5, 0}}) {
        p.PIVOT_TYPE = stored;
        EXPECT_EQ(p.Calculation(), used) << stored;
    }
}

}  // namespace
}  // namespace orva::chart
