/*
 * Tests the DMI and momentum records side by side, as both have a threshold set, a marker text, an
 * arrow mode and flags in the shared visibility block. Filled samples go through chart text, the
 * settings store and copies, and are mostly compared by the text they write. Further tests cover
 * the visibility block, where one record must not disturb another's bytes, and the conversions for
 * books of version 0. The Bollinger record serves only as a foreign class in the copy test.
 */
#include "chart/PrefsIndicatorDMI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/PrefsIndicatorBollingerBands.h"
#include "chart/PrefsIndicatorMOM.h"
#include "chart/PrefsTesting.h"
#include "settings/ProgSettings.h"
#include "testsupport/TestData.h"

namespace orva::chart {
namespace {

using orva::platform::LogPen;
using orva::platform::Point;

class DmiMomTest : public test::PrefsStoreTest {
protected:
    static PrefsIndicatorDMI SampleDmi() {
        PrefsIndicatorDMI d;
        d.PEN_DMIDX = {0, {2, 2}, 0x010203};
        d.PEN_DMIPOS = {1, {1, 1}, 0x00FF00};
        d.PEN_DMINEG = {2, {3, 3}, 0x0000FF};
        d.PEN_DMI_AROW = {0, {4, 4}, 0xFFFFFF};
        d.PERIOD_DMI = 9;
        d.PERIOD_ADX = 11;
        d.DMI_REL = true;
        d.SHOW_DMI = true;
        d.SHOW_AS_DX = true;
        // The marker contains commas, and two characters beyond ASCII that take two and three
        // bytes in UTF-8, so splitting or narrowing the text would show.
        d.MARKER_DMI = L"12,FF00,\u00e9\u4e2d";
        // Mode 3 is used because mode 2 reads back as 1 and would not survive a round trip.
        d.SHOW_DMI_AROW = 3;
        d.SHOW_DMI_EX = true;
        d.SHOW_DMI_TURN = false;
        d.SHOW_DMI_UPP = true;
        for (int i = 0; i < 4; ++i) {
            d.DMI_DISP_THRESH[i] = i % 2 == 0;
            // Each index gets its own pen: index 2 has style 2, width 3 and colour 0x200. No width
            // is below 1, so validation leaves them as they are.
            d.DMI_PEN_THRESH[i] = {static_cast<std::uint32_t>(i), {i + 1, i + 1}, 0x100u * static_cast<unsigned>(i)};
            // The levels are 0, 10.25, 20.5 and 30.75, which six decimals hold exactly.
            d.DMI_THRESH[i] = 10.25 * i;
        }
        return d;
    }
    static PrefsIndicatorMOM SampleMom() {
        PrefsIndicatorMOM m;
        m.PEN_MOM = {0, {2, 2}, 0xABCDEF};
        m.PEN_MOMMA = {PrefsIndicatorMOM::kHiddenStyle, {1, 1}, 0x123456};
        m.PERIOD_MOM = 12;
        m.PERIOD_MOMMA = 5;
        m.SHOW_MOM = true;
        m.LINES_MOM = 1;
        m.MOM_SHOW_ARROW = 0;
        m.PEN_MOM_AROW = {0, {3, 3}, 0x00FFFF};
        m.MARKER_MOM = L"7,FF,\u00fc";
        for (int i = 0; i < 4; ++i) {
            m.MOM_DISP_THRESH[i] = i != 1;
            m.MOM_PEN_THRESH[i] = {1, {2, 2}, 0xFF0000u + static_cast<unsigned>(i)};
            // Negative levels are included: the last one is -4.5.
            m.MOM_THRESH[i] = -1.5 * i;
            m.MOM_PV_THRESH[i] = i;
        }
        return m;
    }
};

TEST_F(DmiMomTest, ElementsStandInTextOrder) {
    // PEN_DMI_UPP and DMI_UPP are absent from this list, because the old trend-strength line is
    // read from version 0 books but not written.
    std::vector<std::string> dmi = {"PEN_DMIDX",  "PEN_DMIPOS",    "PEN_DMINEG",  "PERIOD_DMI",    "DMI_REL",
                                    "SHOW_DMI",   "SHOW_AS_DX",    "MARKER_DMI",  "PEN_DMI_AROW",  "SHOW_DMI_AROW",
                                    "SHOW_DMI_EX", "SHOW_DMI_TURN", "SHOW_DMI_UPP", "PERIOD_ADX"};
    // The DMI set has no units part, while the momentum set has one in MOM_PV_THRESH; hence false
    // here and true below.
    for (const auto& n : test::ThresholdTagNames("DMI", false)) dmi.push_back(n);
    PrefsIndicatorDMI d = SampleDmi();
    EXPECT_EQ(test::TagNames(d.WriteTags()), dmi);

    std::vector<std::string> mom = {"PERIOD_MOM", "PERIOD_MOMMA", "PEN_MOM",      "PEN_MOMMA",     "SHOW_MOM",
                                    "SHOW_MOMMA", "LINES_MOM",    "MARKER_MOM",   "PEN_MOM_AROW", "MOM_SHOW_ARROW"};
    for (const auto& n : test::ThresholdTagNames("MOM", true)) mom.push_back(n);
    PrefsIndicatorMOM m = SampleMom();
    EXPECT_EQ(test::TagNames(m.WriteTags()), mom);
}

TEST_F(DmiMomTest, ValuesAreWrittenInTheirForms) {
    orva::test::CommaLocaleGuard comma;
    PrefsIndicatorDMI d = SampleDmi();
    const std::string dmi = d.WriteTags();
    // Level 1 is 10.25 * 1 with six decimals and a point despite the comma locale. Pen 2 is
    // written as colour 200 in hexadecimal, style 2, width 3. The marker's last five bytes are the
    // UTF-8 form of its two characters beyond ASCII.
    for (const char* line : {"<SHOW_AS_DX>1</SHOW_AS_DX>\r\n", "<DMI_THRESH_1>10.250000</DMI_THRESH_1>\r\n",
                             "<DMI_PEN_THRESH_2>200,2,3</DMI_PEN_THRESH_2>\r\n",
                             "<MARKER_DMI>12,FF00,\xc3\xa9\xe4\xb8\xad</MARKER_DMI>\r\n"})
        EXPECT_NE(dmi.find(line), std::string::npos) << line;
    PrefsIndicatorMOM m = SampleMom();
    const std::string mom = m.WriteTags();
    // The sample sets nothing for SHOW_MOMMA, yet its element is written with 0. Level 3 is -1.5 *
    // 3, so -4.500000.
    for (const char* line : {"<SHOW_MOMMA>0</SHOW_MOMMA>\r\n", "<MOM_THRESH_3>-4.500000</MOM_THRESH_3>\r\n",
                             "<MOM_PV_THRESH_2>2</MOM_PV_THRESH_2>\r\n", "<LINES_MOM>1</LINES_MOM>\r\n"})
        EXPECT_NE(mom.find(line), std::string::npos) << line;
}

TEST_F(DmiMomTest, TextRoundTripsIncludingMarkersOutsideAscii) {
    PrefsIndicatorDMI d = SampleDmi();
    const std::string dmiText = d.WriteTags();
    PrefsIndicatorDMI d2;
    int cursor = 0;
    d2.ReadTags(dmiText, cursor, 22);
    EXPECT_EQ(d2.WriteTags(), dmiText);
    // Compared as wide text as well, since a conversion that loses characters the same way each
    // time could still write equal text.
    EXPECT_EQ(d2.MARKER_DMI, d.MARKER_DMI);
    EXPECT_EQ(cursor, static_cast<int>(dmiText.size()) - 2);  // just past the last closing tag

    PrefsIndicatorMOM m = SampleMom();
    const std::string momText = m.WriteTags();
    PrefsIndicatorMOM m2;
    // The cursor stands near the end of the DMI text by now and has to start again for the other
    // text.
    cursor = 0;
    m2.ReadTags(momText, cursor, 22);
    EXPECT_EQ(m2.WriteTags(), momText);
    EXPECT_EQ(m2.MARKER_MOM, m.MARKER_MOM);
}

TEST_F(DmiMomTest, UserDefaultsRoundTripThroughTheStore) {
    PrefsIndicatorDMI d = SampleDmi();
    // With false the visibility flags are saved too; without them d2 would load other values for
    // the two flags and its text would differ.
    d.SaveUserDefaults(false);
    PrefsIndicatorDMI d2;
    d2.LoadUserDefaults(false);
    EXPECT_EQ(d2.WriteTags(), d.WriteTags());
    EXPECT_EQ(d2.MARKER_DMI, d.MARKER_DMI);

    PrefsIndicatorMOM m = SampleMom();
    m.SaveUserDefaults(false);
    PrefsIndicatorMOM m2;
    m2.LoadUserDefaults(false);
    EXPECT_EQ(m2.WriteTags(), m.WriteTags());
    EXPECT_EQ(m2.MOM_PV_THRESH, m.MOM_PV_THRESH);
}

TEST_F(DmiMomTest, FactoryDefaultsAndVisibilityFromTheBlock) {
    // The sample has both flags on, so finding them off afterwards shows that the factory load
    // replaced them.
    PrefsIndicatorDMI d = SampleDmi();
    d.LoadFactoryDefaults(false);
    EXPECT_EQ(d.MARKER_DMI, L"");
    EXPECT_FALSE(d.SHOW_DMI);
    EXPECT_FALSE(d.SHOW_AS_DX);
    EXPECT_DOUBLE_EQ(d.DMI_THRESH[0], 40.0);
    EXPECT_EQ(d.DMI_PEN_THRESH[3].color, 0xE16941u);

    // keepShown: the two flags stay, everything else is loaded.
    PrefsIndicatorDMI k = SampleDmi();
    k.LoadFactoryDefaults(true);
    EXPECT_TRUE(k.SHOW_DMI);
    EXPECT_TRUE(k.SHOW_AS_DX);
    // The period matches the record loaded in full, so only the flags were held back.
    EXPECT_EQ(k.PERIOD_DMI, d.PERIOD_DMI);

    // User values come from their bytes of the stored block.
    std::string block(test::kShowBlockSize, '\0');
    // Bytes 6 and 89 are the DMI flags and byte 13 is the momentum flag. The others are zero, so
    // taking a flag from one of those would give false.
    block[6] = 1;
    block[89] = 1;
    block[13] = 1;
    StoreRaw("SHOW_INDICATORS", block);
    PrefsIndicatorDMI u;
    u.LoadUserDefaults(false);
    EXPECT_TRUE(u.SHOW_DMI);
    EXPECT_TRUE(u.SHOW_AS_DX);
    PrefsIndicatorMOM mu;
    mu.LoadUserDefaults(false);
    EXPECT_TRUE(mu.SHOW_MOM);
}

TEST_F(DmiMomTest, SavingRewritesOnlyTheRecordsOwnVisibilityBytes) {
    // The block starts with a pattern, so a changed byte outside the record's own would be seen.
    const std::string before = StorePatternedShowBlock();
    PrefsIndicatorDMI d = SampleDmi();
    // When shown states are kept, the save leaves the whole block as it was, although both sample
    // flags are on.
    d.SaveUserDefaults(true);
    EXPECT_EQ(Stored("SHOW_INDICATORS"), before);

    d.SaveUserDefaults(false);
    std::string expected = before;
    expected[6] = 1;
    expected[89] = 1;
    EXPECT_EQ(Stored("SHOW_INDICATORS"), expected);

    PrefsIndicatorMOM m = SampleMom();
    m.SHOW_MOM = false;
    m.SaveUserDefaults(false);
    // The expected block still carries the two DMI bytes from the step before; the momentum save
    // may change byte 13 only.
    expected[13] = 0;
    EXPECT_EQ(Stored("SHOW_INDICATORS"), expected);
}

TEST_F(DmiMomTest, SavingFromARecordLoadedEarlierKeepsBytesSavedSinceThen) {
    // A DMI record loaded before another study saved its flag must not put
    // back the older block: only its own bytes change.
    PrefsIndicatorDMI d;
    d.LoadUserDefaults(false);
    PrefsIndicatorMOM m;
    m.LoadUserDefaults(false);
    m.SHOW_MOM = true;
    m.SaveUserDefaults(false);
    d.SHOW_DMI = false;
    d.SHOW_AS_DX = true;
    // The save reads the block again, changes bytes 6 and 89 and writes it back, so the byte that
    // the momentum record saved after d was loaded stays.
    d.SaveUserDefaults(false);

    PrefsIndicatorDMI d2;
    d2.LoadUserDefaults(false);
    EXPECT_TRUE(d2.SHOW_AS_DX);
    EXPECT_FALSE(d2.SHOW_DMI);
    PrefsIndicatorMOM m2;
    m2.LoadUserDefaults(false);
    EXPECT_TRUE(m2.SHOW_MOM);
    // The factory byte of the volume panel is still there.
    EXPECT_EQ(Stored("SHOW_INDICATORS")[29], 1);
}

TEST_F(DmiMomTest, OldDmiTrendLineBecomesThresholdZero) {
    // The profile's first threshold pen stands in for a missing old pen.
    const LogPen profilePen{1, {3, 3}, 0x445566};
    // The profile holds the four threshold pens as one value, 16 bytes each and 64 in all. Only
    // the first gets a recognisable style, width and colour.
    std::string pens;
    for (int i = 0; i < 4; ++i) {
        const auto stored = orva::platform::StorePen(i == 0 ? profilePen : LogPen{0, {1, 1}, 0});
        pens.append(reinterpret_cast<const char*>(stored.data()), stored.size());
    }
    StoreRaw("THRESH_LOG_DMI", pens);

    struct Case {
        const char* name;
        int version;
        std::string text;
        LogPen pen0;
        double level0;
        double level1;
    };
    // This equals pen 0 of SampleDmi, the value expected when the old line is not used.
    const LogPen samplePen0{0, {1, 1}, 0};
    // In version 0 the numbered elements are not looked for, so the 77 is ignored and level 1
    // stays at the sample's 10.25. A missing old level gives 0 and a missing old pen gives the
    // profile's first pen. In version 1 it is the other way round: the old elements are passed
    // over and level 1 becomes 77.
    const Case cases[] = {
        {"version 0 with both old elements", 0,
         "<PEN_DMI_AROW>0,0,1</PEN_DMI_AROW><PEN_DMI_UPP>ABC,2,2</PEN_DMI_UPP><SHOW_DMI_AROW>0</SHOW_DMI_AROW>"
         "<DMI_UPP>25</DMI_UPP><DMI_THRESH_1>77</DMI_THRESH_1>",
         {2, {2, 2}, 0xABC}, 25.0, 10.25},
        {"version 0 without a level", 0, "<PEN_DMI_UPP>ABC,2,2</PEN_DMI_UPP>", {2, {2, 2}, 0xABC}, 0.0, 10.25},
        {"version 0 without a pen", 0, "<DMI_UPP>30</DMI_UPP>", profilePen, 30.0, 10.25},
        {"version 1 reads the numbered set, not the old line", 1,
         "<PEN_DMI_UPP>ABC,2,2</PEN_DMI_UPP><DMI_UPP>25</DMI_UPP><DMI_THRESH_1>77</DMI_THRESH_1>", samplePen0, 0.0,
         77.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsIndicatorDMI d = SampleDmi();
        int cursor = 0;
        d.ReadTags(c.text, cursor, c.version);
        EXPECT_EQ(d.DMI_PEN_THRESH[0], c.pen0);
        EXPECT_DOUBLE_EQ(d.DMI_THRESH[0], c.level0);
        EXPECT_DOUBLE_EQ(d.DMI_THRESH[1], c.level1);
    }
}

TEST_F(DmiMomTest, MomentumThresholdsAreNotReadFromVersionZero) {
    const std::string text = "<PERIOD_MOM>4</PERIOD_MOM><MOM_THRESH_0>99</MOM_THRESH_0><MOM_PV_THRESH_0>5</MOM_PV_THRESH_0>";
    PrefsIndicatorMOM m = SampleMom();
    int cursor = 0;
    m.ReadTags(text, cursor, 0);
    EXPECT_EQ(m.PERIOD_MOM, 4);
    // The sample's index 0 holds level 0 and unit 0, so these values mean that the 99 and the 5
    // were not read.
    EXPECT_DOUBLE_EQ(m.MOM_THRESH[0], 0.0);
    EXPECT_EQ(m.MOM_PV_THRESH[0], 0);
    // The second read uses the same text and record from the start again. Only the version
    // differs, so it alone decides whether the threshold elements are read.
    cursor = 0;
    m.ReadTags(text, cursor, 1);
    EXPECT_DOUBLE_EQ(m.MOM_THRESH[0], 99.0);
    EXPECT_EQ(m.MOM_PV_THRESH[0], 5);
}

TEST_F(DmiMomTest, ArrowModeTwoReadsAsOne) {
    struct Case {
        const char* stored;
        int expected;
    };
    // Only 2 is changed. Mode 3 comes back as 3, so the rule is not a general upper bound.
    for (const Case c : {Case{"0", 0}, Case{"1", 1}, Case{"2", 1}, Case{"3", 3}}) {
        SCOPED_TRACE(c.stored);
        PrefsIndicatorDMI d;
        int cursor = 0;
        d.ReadTags(std::string("<SHOW_DMI_AROW>") + c.stored + "</SHOW_DMI_AROW>", cursor, 22);
        EXPECT_EQ(d.SHOW_DMI_AROW, c.expected);
        PrefsIndicatorMOM m;
        cursor = 0;
        m.ReadTags(std::string("<MOM_SHOW_ARROW>") + c.stored + "</MOM_SHOW_ARROW>", cursor, 22);
        EXPECT_EQ(m.MOM_SHOW_ARROW, c.expected);

        const std::int32_t mode = std::stoi(c.stored);
        // The mode is put straight into the store without a record, so the 2 is really held there
        // and the user load has to convert it.
        ASSERT_EQ(orva::settings::SetProgVal(206, &mode, 4), 1);
        ASSERT_EQ(orva::settings::SetProgVal(208, &mode, 4), 1);
        d.LoadUserDefaults(false);
        m.LoadUserDefaults(false);
        EXPECT_EQ(d.SHOW_DMI_AROW, c.expected);
        EXPECT_EQ(m.MOM_SHOW_ARROW, c.expected);
    }
}

TEST_F(DmiMomTest, MomentumAverageFlagIsReadPastAndWrittenAsZero) {
    PrefsIndicatorMOM m = SampleMom();
    const std::string flag = "<SHOW_MOMMA>1</SHOW_MOMMA>";
    int cursor = 0;
    m.ReadTags(flag, cursor, 22);
    // The value goes nowhere, but the element is still consumed: the cursor ends behind its
    // closing tag.
    EXPECT_EQ(cursor, static_cast<int>(flag.size()));
    // An element of the record standing before it is then not found.
    cursor = 0;
    // SHOW_MOM is sought before SHOW_MOMMA, so the search runs over the first copy of the flag and
    // finds SHOW_MOM with 0. The second copy is then the one read past.
    m.ReadTags(flag + "<SHOW_MOM>0</SHOW_MOM>" + flag + "<LINES_MOM>7</LINES_MOM>", cursor, 22);
    EXPECT_FALSE(m.SHOW_MOM);
    EXPECT_EQ(m.LINES_MOM, 1);
    // The 1 that was read leaves no trace; the element is written with 0 again.
    EXPECT_NE(m.WriteTags().find("<SHOW_MOMMA>0</SHOW_MOMMA>"), std::string::npos);
}

TEST_F(DmiMomTest, CopyTakesTheSameClassOnlyAndValidates) {
    PrefsIndicatorDMI from = SampleDmi();
    // Both coordinates are below 1, and the copy must come out as 1 and 1 whatever the source
    // holds.
    from.DMI_PEN_THRESH[2].width = {0, -1};
    PrefsIndicatorDMI to;
    to.CopyFrom(from);
    EXPECT_TRUE(to.SHOW_AS_DX);
    EXPECT_EQ(to.MARKER_DMI, from.MARKER_DMI);
    EXPECT_EQ(to.DMI_PEN_THRESH[2].width, (Point{1, 1}));

    const std::string before = to.WriteTags();
    PrefsIndicatorBollingerBands bands;
    bands.BOLL_PRD = 99;
    // A record of another class is accepted as an argument but changes nothing. Comparing the
    // whole text before and after covers all the written fields, not just one.
    to.CopyFrom(bands);
    EXPECT_EQ(to.WriteTags(), before);

    PrefsIndicatorMOM mom = SampleMom();
    const std::string momBefore = mom.WriteTags();
    // The two records have similar parts, such as thresholds and a marker, but even these are not
    // carried over between classes.
    mom.CopyFrom(from);
    EXPECT_EQ(mom.WriteTags(), momBefore);

    PrefsIndicatorBollingerBands b2;
    b2.BOLL_PRD = 5;
    b2.CopyFrom(from);
    EXPECT_EQ(b2.BOLL_PRD, 5);
}

}  // namespace
}  // namespace orva::chart
