/*
 * Checks the moving-average record through its text form, its profile form, copying and the line
 * lookups. Most tests start from Sample, write it out and read it into a second record, then
 * compare the WriteTags output of both. That output has no arrow members and no selection, so
 * those are compared member by member.
 */
#include "chart/PrefsIndicatorMAC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/PrefsIndicatorBollingerBands.h"
#include "chart/PrefsTesting.h"

namespace orva::chart {
namespace {

using orva::platform::LogPen;
using orva::platform::Point;

class MacTest : public test::PrefsStoreTest {
protected:
    // Neighbouring members get different values, so two bindings swapped in Fields would show up
    // as a changed value after a round trip.
    static PrefsIndicatorMAC Sample() {
        PrefsIndicatorMAC m;
        m.PEN_10X8_1 = {0, {2, 2}, 0x111111};
        m.PEN_10X8_2 = {1, {1, 1}, 0x222222};
        m.DATA_10X8_1 = 0;
        m.DATA_10X8_2 = 1;
        m.TYPE_10X8_1 = 2;
        m.TYPE_10X8_2 = 1;
        m.SHOW_10X8 = true;
        m.PEN_3X3_1 = {2, {3, 3}, 0x333333};
        m.PEN_3X3_2 = {0, {4, 4}, 0x444444};
        m.COLOR_VOI_10X8_ARW = {0, {5, 5}, 0x555555};
        m.DATA_3X3_1 = 2;
        m.DATA_3X3_2 = 3;
        m.TYPE_3X3_1 = 0;
        m.TYPE_3X3_2 = 2;
        m.SHOW_3X3 = true;
        m.SHOW_10X8_BUYSELL = 2;
        return m;
    }
};

TEST_F(MacTest, FourteenElementsInTextOrderAndNoneForTheArrows) {
    PrefsIndicatorMAC m = Sample();
    const std::string text = m.WriteTags();
    const std::vector<std::string> expected = {"PEN_10X8_1", "PEN_10X8_2", "DATA_10X8_1", "DATA_10X8_2", "TYPE_10X8_1",
                                               "TYPE_10X8_2", "SHOW_10X8",  "PEN_3X3_1",   "PEN_3X3_2",   "DATA_3X3_1",
                                               "DATA_3X3_2",  "TYPE_3X3_1", "TYPE_3X3_2",  "SHOW_3X3"};
    EXPECT_EQ(test::TagNames(text), expected);
    // Both flags are true in the sample; the last element ends with its own line break.
    EXPECT_TRUE(text.ends_with("<SHOW_3X3>1</SHOW_3X3>\r\n"));
}

TEST_F(MacTest, TextReadsBackAndTheArrowsComeFromTheProfile) {
    PrefsIndicatorMAC saved = Sample();
    const std::string text = saved.WriteTags();

    // The profile's arrows, not the book chart's.
    const LogPen profileArrow{2, {7, 7}, 0x00ABCD};
    PrefsIndicatorMAC profile = Sample();
    profile.COLOR_VOI_10X8_ARW = profileArrow;
    profile.SHOW_10X8_BUYSELL = 1;
    profile.SaveUserDefaults(false);

    PrefsIndicatorMAC m;
    m.LoadUserDefaults(false);
    // The profile has just loaded true here. Setting it to false means the later true can have
    // come from the text alone.
    m.SHOW_3X3 = false;
    int cursor = 0;
    m.ReadTags(text, cursor, 22);
    EXPECT_EQ(m.WriteTags(), text);
    EXPECT_TRUE(m.SHOW_3X3);
    EXPECT_EQ(m.COLOR_VOI_10X8_ARW, profileArrow);
    EXPECT_EQ(m.SHOW_10X8_BUYSELL, 1);
}

TEST_F(MacTest, AMissingChannelFlagKeepsItsValue) {
    PrefsIndicatorMAC source = Sample();
    std::string text = source.WriteTags();
    // SHOW_3X3 is the last element, so erasing from its opening tag to the end of the string
    // removes nothing else.
    text.erase(text.find("<SHOW_3X3>"));
    // Both starting values are tried, since a single one could not tell a kept value from a fixed
    // default.
    for (bool before : {false, true}) {
        PrefsIndicatorMAC m;
        m.SHOW_3X3 = before;
        int cursor = 0;
        m.ReadTags(text, cursor, 22);
        EXPECT_EQ(m.SHOW_3X3, before);
        EXPECT_TRUE(m.SHOW_10X8);
    }
}

TEST_F(MacTest, ArrowModeTwoStaysTwoThroughTheProfile) {
    PrefsIndicatorMAC m = Sample();
    m.SaveUserDefaults(true);
    EXPECT_EQ(Stored("SHOW_10x8"), "<missing>");
    EXPECT_EQ(Stored("SHOW_3x3_MAC"), "<missing>");
    // The mode is stored as four bytes, lowest first. The explicit length 4 is needed because the
    // literal contains zero bytes, at which a plain string constructor would stop.
    EXPECT_EQ(Stored("SHOW_10X8_BUYSELL"), std::string("\x02\0\0\0", 4));
    PrefsIndicatorMAC back;
    back.LoadUserDefaults(true);
    EXPECT_EQ(back.SHOW_10X8_BUYSELL, 2);
    EXPECT_FALSE(back.ArrowsShown());
    EXPECT_FALSE(back.SHOW_10X8);  // kept, not loaded
    m.SaveUserDefaults(false);
    back.LoadUserDefaults(false);
    EXPECT_TRUE(back.SHOW_10X8);
    // Saving and loading with false includes the two channel flags, so now the full text matches.
    EXPECT_EQ(back.WriteTags(), m.WriteTags());
}

TEST_F(MacTest, SelectionsAreClearedByUserDefaultsAndNeverCopied) {
    PrefsIndicatorMAC from = Sample();
    from.selectedLines = {true, true, true, true};
    PrefsIndicatorMAC to;
    to.selectedLines = {true, false, false, true};
    to.CopyFrom(from);
    EXPECT_EQ(to.selectedLines, (std::array<bool, 4>{true, false, false, true}));
    EXPECT_EQ(to.COLOR_VOI_10X8_ARW, from.COLOR_VOI_10X8_ARW);
    EXPECT_EQ(to.SHOW_10X8_BUYSELL, 2);
    EXPECT_EQ(to.WriteTags(), from.WriteTags());
    // Factory defaults leave the selection alone; the user defaults loaded next clear it.
    to.LoadFactoryDefaults(false);
    EXPECT_EQ(to.selectedLines, (std::array<bool, 4>{true, false, false, true}));
    to.LoadUserDefaults(false);
    EXPECT_EQ(to.selectedLines, (std::array<bool, 4>{}));

    PrefsIndicatorBollingerBands other;
    PrefsIndicatorMAC kept = Sample();
    // Copying from a different record type must leave the target as it was.
    kept.CopyFrom(other);
    EXPECT_EQ(kept.WriteTags(), Sample().WriteTags());
}

TEST_F(MacTest, LineEnumerationsAreCheckedWhenUsed) {
    PrefsIndicatorMAC m = Sample();
    m.DATA_3X3_2 = 9;
    m.TYPE_10X8_2 = -1;
    struct Case {
        int line, price, average;
    };
    for (const Case c : {Case{0, 0, 2}, Case{1, 1, 0}, Case{2, 2, 0}, Case{3, 3, 2}, Case{4, 3, 0}, Case{-1, 3, 0}}) {
        EXPECT_EQ(m.PriceField(c.line), c.price) << c.line;
        EXPECT_EQ(m.AverageType(c.line), c.average) << c.line;
    }
    // The stored values stay as read.
    int cursor = 0;
    m.ReadTags("<DATA_10X8_1>42</DATA_10X8_1>", cursor, 22);
    EXPECT_EQ(m.DATA_10X8_1, 42);
    EXPECT_NE(m.WriteTags().find("<DATA_10X8_1>42</DATA_10X8_1>"), std::string::npos);
}

}  // namespace
}  // namespace orva::chart
