/*
 * Checks the readers and writers of tagged text against literal texts, often in tables whose rows
 * carry their own expected results. The element readers are called with one cursor, and for tools
 * one block, carried from call to call, so a test also proves where the next read starts. Pens,
 * fonts and chart points are checked for exact output and for the defaults that short or unfit
 * text leaves. The last test drives the field scanner directly.
 */
#include "settings/TaggedText.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "settings/TagScanner.h"
#include "testsupport/TestData.h"

namespace orva::settings {
namespace {

TEST(ExtractTagValue, CursorTable) {
    // The expected cursors are offsets into this text: A fills 0 to 7 and its line break 8 and 9,
    // so B starts at 10 and ends before 24. D closes at 37 inside C, which closes at 41. The
    // length is 43, so a cursor of 44 lies past the end.
    const std::string text = "<A>1</A>\r\n<B> two \r\n</B>\r\n<C><D>4</D></C>\r\n";
    struct Step {
        const char* tag;
        const char* value;
        int cursorAfter;
    };
    struct Case {
        const char* name;
        int cursor;
        std::vector<Step> steps;
    } cases[] = {
        {"in order", 0, {{"<A>", "1", 8}, {"<B>", " two \r\n", 24}, {"<C>", "<D>4</D>", 41}}},
        {"B then A: A lies before the cursor", 0, {{"<B>", " two \r\n", 24}, {"<A>", "<ERROR>", 24}}},
        {"a missing element keeps the cursor", 0, {{"<X>", "<ERROR>", 0}, {"<A>", "1", 8}}},
        {"nested element read inside", 0, {{"<D>", "4", 37}}},
        {"cursor past the end", 44, {{"<A>", "<ERROR>", 44}}},
        {"negative cursor", -1, {{"<A>", "<ERROR>", -1}}},
        {"cursor at the end", static_cast<int>(text.size()), {{"<C>", "<ERROR>", static_cast<int>(text.size())}}},
    };
    for (const Case& c : cases) {
        // The steps of a case share this cursor, so each search begins where the one before left
        // it.
        int cursor = c.cursor;
        for (const Step& s : c.steps) {
            EXPECT_EQ(ExtractTagValue(text, s.tag, cursor), s.value) << c.name << ": " << s.tag;
            EXPECT_EQ(cursor, s.cursorAfter) << c.name << ": " << s.tag;
        }
    }
}

TEST(ExtractTagValue, MissingClosingTagAndLiteralError) {
    int cursor = 0;
    EXPECT_EQ(ExtractTagValue("<A>1", "<A>", cursor), "<ERROR>");
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(ExtractTagValue("<A><ERROR></A>", "<A>", cursor), "<ERROR>");  // cannot be told apart
    EXPECT_EQ(cursor, 14);
    cursor = 0;
    EXPECT_EQ(ExtractTagValue("<A></A>", "<A>", cursor), "");
    // The assignment yields cursor itself, so it is reset and still binds to the reference
    // parameter.
    EXPECT_EQ(ExtractTagValue("<A></A>", "", cursor = 0), "<ERROR>");
}

TEST(ReadToolTag, WalksAToolsBlock) {
    std::string block =
        "\r\n<TOOL_UNKNOWN>\r\n <X>1</X>\r\n</TOOL_UNKNOWN>\r\n"
        "<TOOL_ARC>\r\n\t<P>2</P> \r\n</TOOL_ARC>\r\n";
    int cursor = 0;
    std::string value;
    EXPECT_EQ(ReadToolTag(block, value, cursor), 0);
    EXPECT_EQ(value, "<X>1</X>");
    EXPECT_FALSE(block.empty());
    EXPECT_EQ(ReadToolTag(block, value, cursor), 29);
    EXPECT_EQ(value, "<P>2</P>");
    // An unknown tag and the end of the list both answer 0; only the emptied block tells them
    // apart, as the first call above shows.
    EXPECT_EQ(ReadToolTag(block, value, cursor), 0);
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(value, "<ERROR>");
}

TEST(ReadToolTag, AnElementThatNeverEndsIsDamagedAndTheNextIsStillRead) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> kinds;  // the answers until the list ends
    };
    // In the fourth row the reader resumes after "</TOOL>", so TOOL_TEXT still answers 19. In the
    // last row the second TOOL_ARC must not lend its closing tag to the first, or the two would
    // merge into one element.
    const Case cases[] = {
        {"no tools here", "no tools here", {}},
        {"an element cut short", "<TOOL_ARC>\r\n<P>2</P>", {kDamagedToolElement}},
        {"an opening tag cut short", "<TOOL_ARC", {kDamagedToolElement}},
        {"no end tag, the next element after its root",
         "<TOOL_ARC>\r\n<TOOL>\r\n</TOOL>\r\n<TOOL_TEXT>\r\n<TOOL>\r\n</TOOL>\r\n</TOOL_TEXT>\r\n",
         {kDamagedToolElement, 19}},
        {"the next element of the same name opens before the end tag",
         "<TOOL_ARC>\r\n<P>1</P>\r\n<TOOL_ARC>\r\n<P>2</P>\r\n</TOOL_ARC>\r\n", {kDamagedToolElement, 29}},
    };
    for (const Case& c : cases) {
        std::string block = c.text;
        // A starting value that no reader gives proves that value is overwritten even when the
        // text holds no tool.
        std::string value = "old";
        int cursor = 0;
        std::vector<int> kinds;
        // The bound ends the test if the cursor ever stops advancing.
        for (int i = 0; i < 10; ++i) {
            const int kind = ReadToolTag(block, value, cursor);
            // Tested before the push, because the 0 that ends the list is not an element.
            if (block.empty()) break;
            kinds.push_back(kind);
            if (kind == kDamagedToolElement) EXPECT_EQ(value, "<ERROR>") << c.name;
        }
        EXPECT_EQ(kinds, c.kinds) << c.name;
        EXPECT_EQ(value, "<ERROR>") << c.name;
    }
}

TEST(ReadToolTag, EveryTagOfTheTableGivesItsType) {
    int count = 0;
    for (const ToolTagInfo& t : ToolTags()) {
        std::string tag = t.tag;
        // Dropping the leading "<" builds the closing tag: "<TOOL_ARC>" gives
        // "<TOOL_ARC>v</TOOL_ARC>".
        std::string block = tag + "v</" + tag.substr(1);
        std::string value;
        int cursor = 0;
        EXPECT_EQ(ReadToolTag(block, value, cursor), t.type) << t.tag;
        EXPECT_EQ(value, "v");
        ++count;
    }
    // Pins the size of the table, so adding or removing a tool must change this number too.
    EXPECT_EQ(count, 31);
    EXPECT_EQ(ToolTypeOfTag("<TOOL_RAFF_REGRESSION_CHANNEL>"), 38);
    EXPECT_EQ(ToolTypeOfTag("<tool_arc>"), 0);  // case matters
}

TEST(PenText, FormsAndParsing) {
    // The initialiser runs style, width, colour, but the text runs colour, style, width; the width
    // pair is written as one number.
    EXPECT_EQ(FormatPen({kPenDot, {2, 2}, 0xED9564}), "ED9564,2,2");
    EXPECT_EQ(FormatPen({kPenSolid, {1, 1}, 0}), "0,0,1");
    // A field that does not fit ends the reading: nine hexadecimal digits overflow 32 bits, so
    // colour, style and width all keep their defaults, while an oversized width loses only itself.
    struct Case {
        const char* text;
        LogPen pen;
    } cases[] = {
        {"FF,0,-3", {kPenSolid, {1, 1}, 0xFF}},
        {"E16941,1,2", {kPenDash, {2, 2}, 0xE16941}},
        {"e16941, 2, 4", {kPenDot, {4, 4}, 0xE16941}},
        {"FF", {kPenSolid, {1, 1}, 0xFF}},
        {"", {kPenSolid, {1, 1}, 0}},
        {"FFFFFFFFF,1,1", {kPenSolid, {1, 1}, 0}},
        {"FF,1,99999999999", {kPenDash, {1, 1}, 0xFF}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParsePen(c.text), c.pen) << c.text;
    EXPECT_EQ(FormatPen(ParsePen("FF,0,-3")), "FF,0,1");
}

TEST(FontText, FormsAndParsing) {
    LogFont f;
    f.SetFaceName(L"Arial");
    f.height = 100;
    f.weight = 700;
    f.italic = 1;
    f.charSet = 204;
    f.width = 7;  // not stored
    EXPECT_EQ(FormatLogFont(f), "Arial,100,700,1,0,0,204");
    LogFont back = ParseLogFont(FormatLogFont(f));
    EXPECT_EQ(back.FaceName(), L"Arial");
    EXPECT_EQ(back.height, 100);
    EXPECT_EQ(back.charSet, 204);
    EXPECT_EQ(back.width, 0);

    // Only the leading blanks go; the one inside the face stays. The fields after the height are
    // absent and keep their defaults.
    LogFont blanks = ParseLogFont("  \t Courier New,80");
    EXPECT_EQ(blanks.FaceName(), L"Courier New");
    EXPECT_EQ(blanks.height, 80);
    EXPECT_EQ(blanks.weight, 400);
    EXPECT_EQ(blanks.italic, 0);
    EXPECT_EQ(blanks.charSet, 0);

    LogFont none = ParseLogFont("");
    EXPECT_EQ(none.height, -100);
    EXPECT_EQ(none.weight, 400);
    LogFont noComma = ParseLogFont("Times");
    EXPECT_EQ(noComma.FaceName(), L"Times");
    EXPECT_EQ(noComma.height, -100);
    EXPECT_EQ(ParseLogFont(std::string(40, 'z') + ",10").FaceName(), std::wstring(31, L'z'));
    LogFont longFace;
    longFace.SetFaceName(std::wstring(40, L'y'));
    // The first 32 characters are the 31 that survive the cut and the comma after them.
    EXPECT_EQ(FormatLogFont(longFace).substr(0, 32), std::string(31, 'y') + ",") << "the block keeps its bound";
    // The italic field holds one byte, so 300 keeps its low eight bits, 44.
    EXPECT_EQ(ParseLogFont("A,1,2,300,0,0,1").italic, 300 & 0xFF);

    // Characters outside ASCII take several bytes in UTF-8, so this proves that the face is
    // converted both ways.
    LogFont accented;
    accented.SetFaceName(L"Gill Sans Ä€");
    EXPECT_EQ(ParseLogFont(FormatLogFont(accented)).FaceName(), L"Gill Sans Ä€");
}

TEST(ChartPointText, FormsAndParsing) {
    EXPECT_EQ(FormatChartPoint(12, 1234.25f, 50), "12,1234.250000,50");
    EXPECT_EQ(FormatChartPoint({-3, -0.5f, 100}), "-3,-0.500000,100");
    // A price that is not finite or exceeds the float range stops the reading, so "7,nan,3" keeps
    // position 50 and not 3.
    struct Case {
        const char* text;
        ChartPoint point;
    } cases[] = {
        {"", {0, 0.0f, 50}},
        {"12,1234.25", {12, 1234.25f, 50}},
        {"12,1234.250000,75", {12, 1234.25f, 75}},
        {"7", {7, 0.0f, 50}},
        {"7,nan,3", {7, 0.0f, 50}},
        {"7,1e99,3", {7, 0.0f, 50}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseChartPoint(c.text), c.point) << c.text;
}

TEST(ChartPointText, NumbersIgnoreTheProcessLocale) {
    orva::test::CommaLocaleGuard comma;
    if (!comma.Available()) GTEST_SKIP() << "no comma-decimal locale";
    // With a decimal comma the price would print as "2,500000" and read back as two fields.
    EXPECT_EQ(FormatChartPoint(1, 2.5f, 50), "1,2.500000,50");
    EXPECT_EQ(ParseChartPoint("1,2.5,40"), (ChartPoint{1, 2.5f, 40}));
}

TEST(TagScanner, FieldsLikeTheFormatReaders) {
    std::int32_t i = 0;
    std::uint32_t h = 0;
    double d = 0;
    TagScanner s(" -42 ,0x1F,+2.5");
    EXPECT_TRUE(s.Int(i));
    EXPECT_EQ(i, -42);
    EXPECT_FALSE(s.Literal(','));  // the blank before ',' is not skipped
    // The first two numbers are the limits of 32 bits; the third is one too large, so Int fails
    // and leaves i at INT_MIN.
    TagScanner t("2147483647,-2147483648,2147483648");
    EXPECT_TRUE(t.Int(i) && t.Literal(',') && t.Int(i));
    EXPECT_EQ(i, INT_MIN);
    EXPECT_FALSE(t.Literal(',') && t.Int(i));
    EXPECT_EQ(i, INT_MIN);
    TagScanner u("0x1F,+2.5");
    EXPECT_TRUE(u.Hex(h) && u.Literal(',') && u.Real(d));
    EXPECT_EQ(h, 0x1Fu);
    EXPECT_EQ(d, 2.5);
}

}  // namespace
}  // namespace orva::settings
