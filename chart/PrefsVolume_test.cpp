/*
 * Checks the volume and open interest record and the volume-by-price record against their text
 * form, the stored profile and the row computation. The tests fill a record with sample values,
 * pass it through WriteTags and ReadTags or through SaveUserDefaults and LoadUserDefaults, and
 * compare the resulting text. The fixture gives each test its own in-memory profile. A
 * PrefsOverlayVBP reads that profile while it is constructed, so the order of stores and
 * constructions within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chart/PrefsIndicatorVOI.h"
#include "chart/PrefsOverlayVBP.h"
#include "chart/PrefsTesting.h"
#include "settings/ProgSettings.h"

namespace orva::chart {
namespace {

using orva::platform::LogPen;
using orva::platform::Point;

class VolumeTest : public test::PrefsStoreTest {
protected:
    // Array elements differ by index, so a swapped element shows: pen widths run 1 to 4, units 3
    // down to 0, and only the last threshold is displayed.
    static PrefsIndicatorVOI SampleVoi() {
        PrefsIndicatorVOI v;
        v.SHOW_VOI = false;
        v.SAMES_VOI = true;
        v.TWO_COLOR_VOI = true;
        v.PEN_OI = {0, {2, 2}, 0x0000FF};
        v.PEN_VOL = {1, {1, 1}, 0x008000};
        v.PEN_VOL2 = {0, {3, 3}, 0x00FF00};
        // The marker ends in a character outside ASCII, so the text round trip also covers its
        // encoding.
        v.MARKER_VOI = L"5,C0C0C0,\u00df";
        v.STATUS_VOI = true;
        for (int i = 0; i < 4; ++i) {
            v.VOL_DISP_THRESH[i] = i == 3;
            v.VOL_PEN_THRESH[i] = {0, {i + 1, i + 1}, 0xFF00u + static_cast<unsigned>(i)};
            // Multiples of 1000.125 are exact in binary and need three decimals at most, so text
            // with six decimals loses nothing.
            v.VOL_THRESH[i] = 1000.125 * i;
            v.VOL_PV_THRESH[i] = 3 - i;
        }
        return v;
    }
    // Sets all six settings, so nothing the constructor took from the profile remains in them.
    static void SetSample(PrefsOverlayVBP& b) {
        b.SHOW_VOLBP = true;
        b.PEN_VOLBP_UP = {0, {2, 2}, 0x00FF00};
        b.PEN_VOLBP_DOWN = {0, {1, 1}, 0x0000FF};
        b.VAL_VOLBP_BAR_LENGTH = 40;
        b.VAL_VOLBP_NUM_PRICE_BARS_BACK = 100;
        b.VAL_VOLBP_NUM_BARS = 24;
    }
};

TEST_F(VolumeTest, VolumeElementsInTextOrderAndRoundTrip) {
    PrefsIndicatorVOI v = SampleVoi();
    const std::string text = v.WriteTags();
    std::vector<std::string> expected = {"SAMES_VOI",  "TWO_COLOR_VOI", "PEN_OI",  "PEN_VOL",
                                         "PEN_VOL2",   "MARKER_VOI",    "STATUS_VOI", "SHOW_VOI"};
    // Four thresholds with four elements each follow the eight single ones, 24 names in all.
    for (const auto& n : test::ThresholdTagNames("VOL", true)) expected.push_back(n);
    EXPECT_EQ(test::TagNames(text), expected);
    EXPECT_NE(text.find("<STATUS_VOI>1</STATUS_VOI>\r\n"), std::string::npos);
    EXPECT_NE(text.find("<VOL_THRESH_2>2000.250000</VOL_THRESH_2>\r\n"), std::string::npos);

    PrefsIndicatorVOI back;
    // The sample holds false here, so starting from true proves that the value was read and not
    // just left over.
    back.SHOW_VOI = true;
    int cursor = 0;
    back.ReadTags(text, cursor, 22);
    EXPECT_EQ(back.WriteTags(), text);
    EXPECT_EQ(back.MARKER_VOI, v.MARKER_VOI);
    EXPECT_FALSE(back.SHOW_VOI);
}

// Reads one text that holds the thresholds, but as version 0: the plain settings are taken and the
// threshold arrays keep what they held.
TEST_F(VolumeTest, VolumeThresholdsAreNotReadFromVersionZero) {
    const std::string text = SampleVoi().WriteTags();
    PrefsIndicatorVOI v;
    v.VOL_THRESH = {1, 2, 3, 4};
    int cursor = 0;
    v.ReadTags(text, cursor, 0);
    EXPECT_TRUE(v.SAMES_VOI);
    EXPECT_EQ(v.VOL_THRESH, (std::array<double, 4>{1, 2, 3, 4}));
    EXPECT_EQ(v.VOL_PV_THRESH, (std::array<std::int32_t, 4>{}));
}

TEST_F(VolumeTest, VolumeFactoryDefaultsAreNotRepairedUserDefaultsAre) {
    // A stored pen of width 0 comes back repaired only through LoadUserDefaults.
    PrefsIndicatorVOI v = SampleVoi();
    v.LoadFactoryDefaults(false);
    EXPECT_TRUE(v.SHOW_VOI);  // byte 29 of the factory block
    EXPECT_EQ(v.MARKER_VOI, L"");
    EXPECT_EQ(v.PEN_VOL.color, 0x008000u);

    // Only the width is unusable. The load has to raise it to 1 and keep the stored colour.
    const auto zero = orva::platform::StorePen(LogPen{0, {0, 0}, 0x123456});
    StoreRaw("COLOR_VOI_INTEREST", std::string(zero.begin(), zero.end()));
    v.LoadUserDefaults(false);
    EXPECT_EQ(v.PEN_OI.color, 0x123456u);
    EXPECT_EQ(v.PEN_OI.width, (Point{1, 1}));
}

TEST_F(VolumeTest, VolumeProfileRoundTripAndVisibilityByte) {
    const std::string before = StorePatternedShowBlock();
    PrefsIndicatorVOI v = SampleVoi();
    // With true the save writes the record's own values but leaves the shared visibility block
    // alone; with false it also writes the record's byte there.
    v.SaveUserDefaults(true);
    EXPECT_EQ(Stored("SHOW_INDICATORS"), before);
    EXPECT_EQ(Stored("VOLOISTATUS"), "\x01");
    v.SaveUserDefaults(false);
    std::string expected = before;
    // The pattern puts 29 % 7 + 2 = 3 in this byte, so the 0 written for a hidden study is a
    // visible change. The other 92 bytes must survive, since the block is shared.
    expected[29] = 0;
    EXPECT_EQ(Stored("SHOW_INDICATORS"), expected);

    PrefsIndicatorVOI back;
    back.LoadUserDefaults(false);
    EXPECT_EQ(back.WriteTags(), v.WriteTags());
    EXPECT_EQ(back.VOL_PV_THRESH, v.VOL_PV_THRESH);
}

TEST_F(VolumeTest, NewVolumeByPriceRecordHoldsUserDefaultsAndAnEmptyCache) {
    {
        // Built while the profile is still empty, so the constructor falls back to factory values.
        PrefsOverlayVBP factory;
        EXPECT_EQ(factory.VAL_VOLBP_NUM_BARS, 12);
        EXPECT_EQ(factory.VAL_VOLBP_BAR_LENGTH, 30);
        EXPECT_EQ(factory.VAL_VOLBP_NUM_PRICE_BARS_BACK, 275);
        EXPECT_EQ(factory.PEN_VOLBP_UP.color, 0x008000u);
    }
    const std::int32_t rows = 40;
    // Both values have to be stored before the next record is constructed, as the constructor is
    // what reads them.
    orva::settings::SetProgVal(691, &rows, 4);
    const std::uint8_t shown = 1;
    orva::settings::SetProgVal(690, &shown, 1);
    PrefsOverlayVBP b;
    EXPECT_EQ(b.VAL_VOLBP_NUM_BARS, 40);
    EXPECT_EQ(b.VAL_VOLBP_BAR_LENGTH, 30);  // factory where the profile has nothing
    EXPECT_TRUE(b.SHOW_VOLBP);
    EXPECT_EQ(b.rowHeight, 0.0);
    EXPECT_EQ(b.maxRowVolume, 0);
    EXPECT_EQ(b.rangeHigh, 0.0);
    EXPECT_EQ(b.rangeLow, 0.0);
}

TEST_F(VolumeTest, VolumeByPriceTextProfileAndCopy) {
    PrefsOverlayVBP a;
    SetSample(a);
    const std::string text = a.WriteTags();
    EXPECT_EQ(text,
              "<SHOW_VOLBP>1</SHOW_VOLBP>\r\n"
              "<PEN_VOLBP_UP>FF00,0,2</PEN_VOLBP_UP>\r\n"
              "<PEN_VOLBP_DOWN>FF,0,1</PEN_VOLBP_DOWN>\r\n"
              "<VAL_VOLBP_BAR_LENGTH>40</VAL_VOLBP_BAR_LENGTH>\r\n"
              "<VAL_VOLBP_NUM_PRICE_BARS_BACK>100</VAL_VOLBP_NUM_PRICE_BARS_BACK>\r\n"
              "<VAL_VOLBP_NUM_BARS>24</VAL_VOLBP_NUM_BARS>\r\n");
    PrefsOverlayVBP b;
    int cursor = 0;
    b.ReadTags(text, cursor, 19);
    EXPECT_EQ(b.WriteTags(), text);

    a.SaveUserDefaults(true);
    EXPECT_EQ(Stored("VOLBP_SHOW"), "<missing>");
    a.SaveUserDefaults(false);
    EXPECT_EQ(Stored("VOLBP_SHOW"), "\x01");
    // No load call is needed: the constructor alone picks up the settings saved just above.
    PrefsOverlayVBP c;
    EXPECT_EQ(c.WriteTags(), text);

    // Copying takes the six settings and leaves the receiver's cache alone.
    PrefsOverlayVBP d;
    d.VAL_VOLBP_NUM_BARS = 3;
    // A zero width in the source arrives as 1, so CopyFrom repairs pens as well as copying them.
    d.PEN_VOLBP_UP.width = {0, 0};
    PrefsOverlayVBP to;
    // The receiver took 24 rows from the profile, so its row height is 10 / 24, about 0.42.
    // Recomputing it for the 3 copied rows would give about 3.33, which the height check below
    // would catch.
    ASSERT_TRUE(to.SetRange(110.0, 100.0));
    to.maxRowVolume = 5;
    const double height = to.rowHeight;
    to.CopyFrom(d);
    EXPECT_EQ(to.VAL_VOLBP_NUM_BARS, 3);
    EXPECT_EQ(to.PEN_VOLBP_UP.width, (Point{1, 1}));
    EXPECT_EQ(to.rowHeight, height);
    EXPECT_EQ(to.maxRowVolume, 5);
    EXPECT_EQ(to.rangeHigh, 110.0);

    // A record of another class is ignored.
    PrefsIndicatorVOI voi = SampleVoi();
    to.CopyFrom(voi);
    EXPECT_EQ(to.VAL_VOLBP_NUM_BARS, 3);
    const std::string voiBefore = voi.WriteTags();
    voi.CopyFrom(to);
    EXPECT_EQ(voi.WriteTags(), voiBefore);
}

// The fields keep out-of-range input so that it is written back unchanged; the accessors bound it
// at the point of use. Here 250 per cent becomes 100, -3 bars become 0 and two thousand million
// rows become kMaxCount.
TEST_F(VolumeTest, VolumeByPriceCountsAreBoundedWhereUsedAndKeptAsRead) {
    PrefsOverlayVBP b;
    int cursor = 0;
    b.ReadTags("<VAL_VOLBP_BAR_LENGTH>250</VAL_VOLBP_BAR_LENGTH>"
               "<VAL_VOLBP_NUM_PRICE_BARS_BACK>-3</VAL_VOLBP_NUM_PRICE_BARS_BACK>"
               "<VAL_VOLBP_NUM_BARS>2000000000</VAL_VOLBP_NUM_BARS>",
               cursor, 22);
    EXPECT_EQ(b.VAL_VOLBP_BAR_LENGTH, 250);
    EXPECT_EQ(b.VAL_VOLBP_NUM_PRICE_BARS_BACK, -3);
    EXPECT_EQ(b.BarLengthPercent(), 100);
    EXPECT_EQ(b.BarsBack(), 0);
    EXPECT_EQ(b.RowCount(), PrefsOverlayVBP::kMaxCount);
    EXPECT_NE(b.WriteTags().find("<VAL_VOLBP_NUM_BARS>2000000000</VAL_VOLBP_NUM_BARS>"), std::string::npos);
}

TEST_F(VolumeTest, VolumeByPriceRangeCases) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::int32_t rows;
        double high, low;
        bool profile;
        double rowHeight;
    };
    // A flat window still counts as a profile, with row height 0. The last case fails because a
    // tenth of the smallest positive double rounds to 0.
    const Case cases[] = {
        {"ten rows over ten points", 10, 110.0, 100.0, true, 1.0},
        {"no rows", 0, 110.0, 100.0, false, 0.0},
        {"negative rows", -4, 110.0, 100.0, false, 0.0},
        {"zero range (a flat window)", 10, 100.0, 100.0, true, 0.0},
        {"inverted range", 10, 90.0, 100.0, false, 0.0},
        {"infinite high", 10, inf, 100.0, false, 0.0},
        {"not a number", 10, std::nan(""), 100.0, false, 0.0},
        {"range too small to split", 10, 5e-324, 0.0, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsOverlayVBP b;
        // A leftover volume shows whether a refused range clears the cache rather than leaving old
        // values behind.
        b.maxRowVolume = 77;
        b.VAL_VOLBP_NUM_BARS = c.rows;
        EXPECT_EQ(b.SetRange(c.high, c.low), c.profile);
        EXPECT_DOUBLE_EQ(b.rowHeight, c.rowHeight);
        if (!c.profile) {
            EXPECT_EQ(b.maxRowVolume, 0);
            EXPECT_EQ(b.rangeHigh, 0.0);
            EXPECT_EQ(b.rangeLow, 0.0);
        }
    }
}

}  // namespace
}  // namespace orva::chart
