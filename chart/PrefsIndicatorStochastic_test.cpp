/*
 * Exercises the fast and slow stochastic records through the operations they share: chart text,
 * user profile, factory defaults and copying. The fixture supplies one filled sample of each
 * record. Records are mostly compared by the text WriteTags gives, so one string comparison covers
 * all the elements. Stored gives the raw bytes that SaveUserDefaults left in the profile.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/PrefsIndicatorFSTO.h"
#include "chart/PrefsIndicatorSSTO.h"
#include "chart/PrefsTesting.h"

namespace orva::chart {
namespace {

using orva::platform::Point;

class StochasticTest : public test::PrefsStoreTest {
protected:
    static PrefsIndicatorFSTO SampleFast() {
        PrefsIndicatorFSTO f;
        f.PEN_FSTO1 = {0, {2, 2}, 0x0000FF};
        f.PEN_FSTO2 = {1, {1, 1}, 0x00FF00};
        f.PERIOD_FSTO = 9;
        f.SMOOTH_FSTO = 4;
        f.SHOW_FSTO = true;
        f.FORMULA_STO = 1;
        f.MARKER_STO = L"3,FF";
        f.SHOW_STO_AROW = 0;
        f.PEN_STO_AROW = {0, {3, 3}, 0xFFFFFF};
        for (int i = 0; i < 4; ++i) {
            f.FSTO_DISP_THRESH[i] = i < 2;
            f.FSTO_PEN_THRESH[i] = {2, {1, 1}, 0x10u * static_cast<unsigned>(i)};
            f.FSTO_THRESH[i] = 85.0 - 20 * i;
        }
        return f;
    }
    static PrefsIndicatorSSTO SampleSlow() {
        PrefsIndicatorSSTO s;
        s.PEN_SSTO1 = {0, {2, 2}, 0x0000FF};
        s.PEN_SSTO2 = {1, {1, 1}, 0x00FF00};
        s.PERIOD_SSTO = 14;
        s.SMOOTH_SSTO1 = 3;
        s.SMOOTH_SSTO2 = 5;
        s.SHOW_SSTO = true;
        s.FORMULA_SSTO = 0;
        // Holds a letter outside ASCII and a comma, two characters that a careless encoding or
        // field split would damage.
        s.MARKER_SSTO = L"\u00e4,1";
        s.SHOW_SSTO_AROW = 1;
        s.PEN_SSTO_AROW = {0, {3, 3}, 0xFFFFFF};
        for (int i = 0; i < 4; ++i) {
            s.SSTO_DISP_THRESH[i] = i % 2 == 1;
            s.SSTO_PEN_THRESH[i] = {0, {2, 2}, 0x20u * static_cast<unsigned>(i)};
            s.SSTO_THRESH[i] = 90.5 - 10 * i;
        }
        return s;
    }
};

TEST_F(StochasticTest, ElementsStandInTextOrderAndRoundTrip) {
    std::vector<std::string> fast = {"PEN_FSTO1", "PEN_FSTO2",   "PERIOD_FSTO",  "SMOOTH_FSTO",  "SHOW_FSTO",
                                     "MARKER_STO", "FORMULA_STO", "PEN_STO_AROW", "SHOW_STO_AROW"};
    for (const auto& n : test::ThresholdTagNames("FSTO", false)) fast.push_back(n);
    PrefsIndicatorFSTO f = SampleFast();
    const std::string fastText = f.WriteTags();
    EXPECT_EQ(test::TagNames(fastText), fast);
    PrefsIndicatorFSTO f2;
    int cursor = 0;
    f2.ReadTags(fastText, cursor, 22);
    EXPECT_EQ(f2.WriteTags(), fastText);

    std::vector<std::string> slow = {"PEN_SSTO1",    "PEN_SSTO2",   "PERIOD_SSTO",  "SMOOTH_SSTO1",
                                     "SMOOTH_SSTO2", "SHOW_SSTO",   "MARKER_SSTO",  "FORMULA_SSTO",
                                     "PEN_SSTO_AROW", "SHOW_SSTO_AROW"};
    for (const auto& n : test::ThresholdTagNames("SSTO", false)) slow.push_back(n);
    PrefsIndicatorSSTO s = SampleSlow();
    const std::string slowText = s.WriteTags();
    EXPECT_EQ(test::TagNames(slowText), slow);
    PrefsIndicatorSSTO s2;
    // ReadTags takes the cursor by reference, so the position left by the first read must not
    // carry over to this text.
    cursor = 0;
    s2.ReadTags(slowText, cursor, 11);
    EXPECT_EQ(s2.WriteTags(), slowText);
    EXPECT_EQ(s2.MARKER_SSTO, s.MARKER_SSTO);
}

TEST_F(StochasticTest, BooksBeforeVersion11AreLeftToTheChartReader) {
    PrefsIndicatorFSTO fastSource = SampleFast();
    // The source differs from the target in the period, 30 against 9, so a read that went ahead
    // would change the text.
    fastSource.PERIOD_FSTO = 30;
    const std::string fastText = fastSource.WriteTags();
    PrefsIndicatorFSTO f = SampleFast();
    const std::string fastBefore = f.WriteTags();
    int cursor = 0;
    f.ReadTags(fastText, cursor, 10);
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(f.WriteTags(), fastBefore);

    PrefsIndicatorSSTO slowSource = SampleSlow();
    slowSource.PERIOD_SSTO = 30;
    PrefsIndicatorSSTO s = SampleSlow();
    const std::string slowBefore = s.WriteTags();
    // Version 10 is below kFirstVersion, so ReadTags returns before it creates a reader: the
    // cursor, still 0 from above, and the fields stay put.
    s.ReadTags(slowSource.WriteTags(), cursor, 10);
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(s.WriteTags(), slowBefore);
}

TEST_F(StochasticTest, PensReadWithWidthZeroStayUntilCopiedOrLoaded) {
    PrefsIndicatorFSTO f = SampleFast();
    int cursor = 0;
    f.ReadTags("<PEN_FSTO1>FF,0,0</PEN_FSTO1><FSTO_PEN_THRESH_1>FF,0,0</FSTO_PEN_THRESH_1>", cursor, 22);
    EXPECT_EQ(f.PEN_FSTO1.width, (Point{0, 0}));
    const std::string text = f.WriteTags();
    EXPECT_NE(text.find("<PEN_FSTO1>FF,0,0</PEN_FSTO1>"), std::string::npos);
    EXPECT_NE(text.find("<FSTO_PEN_THRESH_1>FF,0,0</FSTO_PEN_THRESH_1>"), std::string::npos);
    f.SaveUserDefaults(false);
    // Bytes 4 to 11 of the stored pen hold the two width numbers; zeros show that saving repaired
    // nothing.
    EXPECT_EQ(Stored("COLOR_VOI_FAST1").substr(4, 8), std::string(8, '\0'));  // width stored as 0

    PrefsIndicatorFSTO copy;
    // CopyFrom repairs the receiving record only, so the copy gets width 1,1 while f keeps 0,0.
    copy.CopyFrom(f);
    EXPECT_EQ(copy.PEN_FSTO1.width, (Point{1, 1}));
    EXPECT_EQ(copy.FSTO_PEN_THRESH[1].width, (Point{1, 1}));

    PrefsIndicatorFSTO loaded;
    // The profile still holds width 0 from the save above; LoadUserDefaults ends with Validate,
    // which raises it to 1.
    loaded.LoadUserDefaults(false);
    EXPECT_EQ(loaded.PEN_FSTO1.width, (Point{1, 1}));
}

TEST_F(StochasticTest, ArrowModeTwoReadsAsOne) {
    // Mode 3 stays 3, which shows that the hook maps the single value 2 and does not clamp.
    for (const auto& [stored, expected] : std::vector<std::pair<int, int>>{{0, 0}, {2, 1}, {3, 3}}) {
        SCOPED_TRACE(stored);
        const std::string v = std::to_string(stored);
        PrefsIndicatorFSTO f;
        int cursor = 0;
        f.ReadTags("<SHOW_STO_AROW>" + v + "</SHOW_STO_AROW>", cursor, 22);
        EXPECT_EQ(f.SHOW_STO_AROW, expected);
        PrefsIndicatorSSTO s;
        cursor = 0;
        s.ReadTags("<SHOW_SSTO_AROW>" + v + "</SHOW_SSTO_AROW>", cursor, 22);
        EXPECT_EQ(s.SHOW_SSTO_AROW, expected);
        // The same from the profile.
        f.SHOW_STO_AROW = stored;
        s.SHOW_SSTO_AROW = stored;
        // The slow record saves the 2 as it stands, because only its read and load hooks map it,
        // so the 1 seen below comes from the load.
        f.SaveUserDefaults(true);
        s.SaveUserDefaults(true);
        f.LoadUserDefaults(true);
        s.LoadUserDefaults(true);
        EXPECT_EQ(f.SHOW_STO_AROW, expected);
        EXPECT_EQ(s.SHOW_SSTO_AROW, expected);
    }
}

TEST_F(StochasticTest, DefaultsAndTheirVisibilityBytes) {
    PrefsIndicatorFSTO f = SampleFast();
    f.LoadFactoryDefaults(false);
    EXPECT_FALSE(f.SHOW_FSTO);
    EXPECT_EQ(f.MARKER_STO, L"");
    EXPECT_DOUBLE_EQ(f.FSTO_THRESH[0], 80.0);
    EXPECT_DOUBLE_EQ(f.FSTO_THRESH[1], 20.0);
    EXPECT_TRUE(f.FSTO_DISP_THRESH[0]);

    const std::string before = StorePatternedShowBlock();
    PrefsIndicatorFSTO fast = SampleFast();
    fast.SaveUserDefaults(false);
    std::string expected = before;
    // Byte 7 is the fast stochastic's flag; the patterned block shows that its neighbours are left
    // alone.
    expected[7] = 1;
    EXPECT_EQ(Stored("SHOW_INDICATORS"), expected);

    PrefsIndicatorSSTO slow = SampleSlow();
    slow.SHOW_SSTO = false;
    // With keepShown true the save leaves byte 25 alone although SHOW_SSTO is now false; the next
    // save, with false, clears it.
    slow.SaveUserDefaults(true);
    EXPECT_EQ(Stored("SHOW_INDICATORS"), expected);
    slow.SaveUserDefaults(false);
    expected[25] = 0;
    EXPECT_EQ(Stored("SHOW_INDICATORS"), expected);

    PrefsIndicatorFSTO f2;
    f2.LoadUserDefaults(false);
    EXPECT_EQ(f2.WriteTags(), fast.WriteTags());
    PrefsIndicatorSSTO s2;
    s2.SHOW_SSTO = true;
    // The stored flag is 0, but keepShown true leaves the member's true in place while the other
    // fields are loaded.
    s2.LoadUserDefaults(true);
    EXPECT_TRUE(s2.SHOW_SSTO);
    EXPECT_EQ(s2.SMOOTH_SSTO2, 5);
    EXPECT_EQ(s2.MARKER_SSTO, slow.MARKER_SSTO);
}

TEST_F(StochasticTest, CopyIgnoresTheOtherStochastic) {
    PrefsIndicatorFSTO f = SampleFast();
    PrefsIndicatorSSTO s = SampleSlow();
    const std::string fastBefore = f.WriteTags();
    const std::string slowBefore = s.WriteTags();
    // The cast in CopyFrom fails for a record of the other class, so nothing is copied; the repair
    // still runs but finds the samples' pen widths valid.
    f.CopyFrom(s);
    s.CopyFrom(f);
    EXPECT_EQ(f.WriteTags(), fastBefore);
    EXPECT_EQ(s.WriteTags(), slowBefore);
    PrefsIndicatorSSTO s2;
    s2.CopyFrom(s);
    EXPECT_EQ(s2.WriteTags(), slowBefore);
}

TEST_F(StochasticTest, FormulaIsCheckedWhenUsed) {
    PrefsIndicatorFSTO f;
    // Formula passes 0 and 1 through and answers 0 for 2 and -1.
    for (const auto& [stored, used] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 0}, {-1, 0}}) {
        f.FORMULA_STO = stored;
        EXPECT_EQ(f.Formula(), used) << stored;
    }
}

}  // namespace
}  // namespace orva::chart
