/*
 * Checks the Bollinger record against a test settings store: factory values, text form, reading of
 * old or odd text, saving, loading, copying and the bounded getters. Most tests start from one
 * sample record that differs from the factory defaults, so a field that is lost or reset shows up.
 * Round trips compare the text written by two records, which covers all the persisted fields in
 * one comparison.
 */
#include "chart/PrefsIndicatorBollingerBands.h"

#include <gtest/gtest.h>

#include <string>

#include "chart/PrefsTesting.h"
#include "settings/SettingIds.h"
#include "settings/TaggedText.h"
#include "testsupport/TestData.h"

namespace orva::chart {
namespace {

using orva::platform::LogPen;
using Bands = PrefsIndicatorBollingerBands;

class BollingerBandsTest : public test::PrefsStoreTest {
protected:
    // A record whose every field differs from the factory defaults.
    static Bands Sample() {
        Bands b;
        // A pen is filled as style, width and colour, while its text puts the colour first: this
        // one is written as 112233,1,2.
        b.PEN_BOLL_TOP = {1, {2, 2}, 0x112233};
        b.PEN_BOLL_MID = {0, {3, 3}, 0xABCDEF};
        b.PEN_BOLL_BTM = {2, {1, 1}, 0x0000FF};
        b.BB_OFFSET = -4;
        b.BOLL_DATA = 1;
        b.BOLL_TYPE = 2;
        b.BOLL_PRD = 33;
        b.BOLL_DSP = 7;
        b.BOLL_PERC = 2.5f;
        b.SHOW_BOLL = true;
        return b;
    }
};

TEST_F(BollingerBandsTest, FactoryDefaultsComeFromTheStoreAndWriteNothing) {
    Bands b;
    b.LoadFactoryDefaults(false);
    EXPECT_EQ(b.BOLL_PRD, 20);
    EXPECT_EQ(b.BOLL_DATA, 3);
    EXPECT_FLOAT_EQ(b.BOLL_PERC, 200.0f);
    EXPECT_EQ(b.PEN_BOLL_TOP.color, 0xCD0000u);
    EXPECT_EQ(b.PEN_BOLL_TOP.width.x, 1);
    // Reading the defaults must not leave entries behind in the profile.
    EXPECT_EQ(StoredCount(), 0u);
}

TEST_F(BollingerBandsTest, WritesItsElementsInTextOrderWithOffsetLast) {
    Bands b = Sample();
    b.BB_OFFSET = 0;
    // An offset of 0 still gets its element. The bottom pen's colour 0x0000FF comes out as FF,
    // because "%X" adds no leading zeros.
    EXPECT_EQ(b.WriteTags(),
              "<PEN_BOLL_TOP>112233,1,2</PEN_BOLL_TOP>\r\n"
              "<PEN_BOLL_MID>ABCDEF,0,3</PEN_BOLL_MID>\r\n"
              "<PEN_BOLL_BTM>FF,2,1</PEN_BOLL_BTM>\r\n"
              "<BOLL_DATA>1</BOLL_DATA>\r\n"
              "<BOLL_TYPE>2</BOLL_TYPE>\r\n"
              "<BOLL_PRD>33</BOLL_PRD>\r\n"
              "<BOLL_DSP>7</BOLL_DSP>\r\n"
              "<BOLL_PERC>2.500000</BOLL_PERC>\r\n"
              "<SHOW_BOLL>1</SHOW_BOLL>\r\n"
              "<BB_OFFSET>0</BB_OFFSET>\r\n");
}

TEST_F(BollingerBandsTest, WrittenTextReadsBackUnderACommaLocale) {
    // Under this locale plain formatting would give 2,500000, and plain parsing would stop at the
    // point and yield 2. The text must keep the point in both directions.
    orva::test::CommaLocaleGuard comma;
    Bands a = Sample();
    // The line in front has no field of the record; the search for the first element has to pass
    // over it.
    const std::string text = "<CHART>\r\n" + a.WriteTags();
    Bands b;
    int cursor = 0;
    b.ReadTags(text, cursor, 22);
    EXPECT_EQ(cursor, static_cast<int>(text.size()) - 2);  // just past the last closing tag
    EXPECT_EQ(b.WriteTags(), a.WriteTags());
    EXPECT_FLOAT_EQ(b.BOLL_PERC, 2.5f);
}

TEST_F(BollingerBandsTest, ReadingCases) {
    struct Case {
        const char* name;
        std::string text;
        int version;
        // Expected fields after reading into Sample().
        int prd, dsp, offset, type;
        bool show;
        int topWidth;
    };
    // Each row starts from Sample(), so 33, 7, -4, 2, true and 2 are the values of untouched
    // fields. In the second row the top pen is looked for first and found behind SHOW_BOLL; the
    // cursor then stands past the flag, which is why its 0 has no effect. The two offset rows
    // differ only in the version, 7 against 8, the first that has the element.
    const Case cases[] = {
        {"missing period keeps it, the next element is still found", "<BOLL_DSP>9</BOLL_DSP>", 22, 33, 9, -4, 2, true,
         2},
        {"element before the cursor is not found", "<SHOW_BOLL>0</SHOW_BOLL><PEN_BOLL_TOP>0,0,5</PEN_BOLL_TOP>", 22,
         33, 7, -4, 2, true, 5},
        {"a flag of 5 sets it", "<SHOW_BOLL>5</SHOW_BOLL>", 22, 33, 7, -4, 2, true, 2},
        {"a flag of 0 clears it", "<SHOW_BOLL>0</SHOW_BOLL>", 22, 33, 7, -4, 2, false, 2},
        {"offset not read before version 8", "<BB_OFFSET>12</BB_OFFSET>", 7, 33, 7, -4, 2, true, 2},
        {"offset read from version 8", "<BB_OFFSET>12</BB_OFFSET>", 8, 33, 7, 12, 2, true, 2},
        {"pen width 0 becomes 1", "<PEN_BOLL_TOP>FF,0,0</PEN_BOLL_TOP>", 22, 33, 7, -4, 2, true, 1},
        {"negative pen width becomes 1", "<PEN_BOLL_TOP>FF,0,-3</PEN_BOLL_TOP>", 22, 33, 7, -4, 2, true, 1},
        {"period without digits reads 0", "<BOLL_PRD>abc</BOLL_PRD>", 22, 0, 7, -4, 2, true, 2},
        {"exponential average survives", "<BOLL_TYPE>2</BOLL_TYPE>", 22, 33, 7, -4, 2, true, 2},
        {"unknown average becomes simple", "<BOLL_TYPE>3</BOLL_TYPE>", 22, 33, 7, -4, 0, true, 2},
        {"negative average becomes simple", "<BOLL_TYPE>-1</BOLL_TYPE>", 22, 33, 7, -4, 0, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bands b = Sample();
        int cursor = 0;
        b.ReadTags(c.text, cursor, c.version);
        EXPECT_EQ(b.BOLL_PRD, c.prd);
        EXPECT_EQ(b.BOLL_DSP, c.dsp);
        EXPECT_EQ(b.BB_OFFSET, c.offset);
        EXPECT_EQ(b.BOLL_TYPE, c.type);
        EXPECT_EQ(b.SHOW_BOLL, c.show);
        // The text holds a single width, and both coordinates of the pen's width take it.
        EXPECT_EQ(b.PEN_BOLL_TOP.width, (orva::platform::Point{c.topWidth, c.topWidth}));
    }
}

TEST_F(BollingerBandsTest, AMissingElementLeavesTheCursorWhereItWas) {
    Bands b = Sample();
    const std::string text = "<BOLL_DATA>2</BOLL_DATA>xx";
    int cursor = 0;
    b.ReadTags(text, cursor, 22);
    // The opening tag has 11 characters, the value 1 and the closing tag 12, which makes 24. The
    // three pens sought before BOLL_DATA and the six fields after it are missing and do not move
    // the cursor, so "xx" stays unread.
    EXPECT_EQ(cursor, 24);
    EXPECT_EQ(b.BOLL_DATA, 2);
}

TEST_F(BollingerBandsTest, UserDefaultsRoundTripAndKeepShownLeavesVisibilityAlone) {
    Bands a = Sample();
    // With shown states kept, the visibility flag is not saved but the period is.
    a.SaveUserDefaults(true);
    EXPECT_EQ(Stored("SHOW_BOLLINGER"), "<missing>");
    // The period 33 is 0x21, stored as four bytes with the lowest first. The explicit length keeps
    // the zero bytes, at which a plain string literal would end.
    EXPECT_EQ(Stored("PER_BOLLINGER"), std::string("\x21\0\0\0", 4));
    a.SaveUserDefaults(false);
    EXPECT_EQ(Stored("SHOW_BOLLINGER"), "\x01");

    Bands b;
    b.LoadUserDefaults(false);
    EXPECT_EQ(b.WriteTags(), a.WriteTags());

    Bands c;
    // The profile holds true at this point, so a load that ignored the argument would switch the
    // flag on.
    c.SHOW_BOLL = false;
    c.LoadUserDefaults(true);
    EXPECT_FALSE(c.SHOW_BOLL);
    EXPECT_EQ(c.BOLL_PRD, 33);
}

TEST_F(BollingerBandsTest, UserDefaultsClearTheLineSelectionFactoryDefaultsDoNot) {
    Bands b;
    b.selectedLines = {true, false, true};
    // The selection is cleared by the hook that runs after a user load; a factory load does not
    // run it.
    b.LoadFactoryDefaults(false);
    EXPECT_EQ(b.selectedLines, (std::array<bool, 3>{true, false, true}));
    b.LoadUserDefaults(false);
    EXPECT_EQ(b.selectedLines, (std::array<bool, 3>{}));
}

TEST_F(BollingerBandsTest, CopyTakesEveryPersistedFieldButNotTheSelection) {
    Bands from = Sample();
    // The bad width is set directly in the source, so the width of 1 expected below has to come
    // from the copy itself.
    from.PEN_BOLL_MID.width = {0, 0};
    from.selectedLines = {true, true, true};
    Bands to;
    to.LoadFactoryDefaults(false);
    // This pattern differs both from the source's selection and from a cleared one, so copying and
    // clearing would each be noticed.
    to.selectedLines = {false, true, false};
    to.CopyFrom(from);
    EXPECT_EQ(to.BOLL_PRD, 33);
    EXPECT_EQ(to.BB_OFFSET, -4);
    EXPECT_TRUE(to.SHOW_BOLL);
    EXPECT_EQ(to.PEN_BOLL_MID.width, (orva::platform::Point{1, 1}));  // validated
    EXPECT_EQ(to.selectedLines, (std::array<bool, 3>{false, true, false}));
}

TEST_F(BollingerBandsTest, EnumerationsAreCheckedWhenUsed) {
    Bands b;
    // Direct assignment runs no repair, so the getters meet the raw values: 7 falls back to 3 and
    // -2 to 0. The later 0 and 2 lie inside the ranges and are returned as they are.
    b.BOLL_DATA = 7;
    b.BOLL_TYPE = -2;
    EXPECT_EQ(b.PriceField(), 3);
    EXPECT_EQ(b.AverageType(), 0);
    b.BOLL_DATA = 0;
    b.BOLL_TYPE = 2;
    EXPECT_EQ(b.PriceField(), 0);
    EXPECT_EQ(b.AverageType(), 2);
}

}  // namespace
}  // namespace orva::chart
