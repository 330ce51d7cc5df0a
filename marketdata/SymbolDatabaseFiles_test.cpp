/*
 * Holds the file helpers to exact bytes and texts, using strings and in-memory streams so that no
 * file on disk is involved. The rate file is checked both against bytes written out by hand and by
 * reading back what the writer made, so an error shared by reader and writer would still show. The
 * other cases feed damaged, oversized or cut-off input and check what is kept and what is dropped.
 */
#include "marketdata/SymbolDatabaseFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace orva::marketdata {
namespace {

TEST(IdListLine, WritesCommaFramedIdsInAscendingOrder) {
    // The comma that opens the line is written even without ids.
    EXPECT_EQ(FormatIdListLine({}, nullptr), ",");
    EXPECT_EQ(FormatIdListLine({1234, 101}, nullptr), ",101,1234,");
    EXPECT_EQ(FormatIdListLine({5, 6, 7}, [](int id) { return id != 6; }), ",5,7,");
}

TEST(IdListLine, ParsesTokensAndSkipsMalformedOnes) {
    struct Case {
        const char* name;
        const char* line;
        std::set<int> expected;
    };
    // Reading a number stops at the carriage return, so "13\r" gives 13. 99999999999 does not fit
    // an int32 and is dropped, not cut down to some other id.
    const Case cases[] = {
        {"double comma", ",101,,1234,", {101, 1234}},
        {"one comma", ",", {}},
        {"empty", "", {}},
        {"no leading comma", "7,8", {7, 8}},
        {"carriage return in last token", ",12,13\r", {12, 13}},
        {"text token skipped", ",abc,5,", {5}},
        {"too large skipped", ",99999999999,4,", {4}},
        {"negative kept", ",-3,", {-3}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseIdList(c.line), c.expected) << c.name;
}

std::string Rates(std::uint32_t time, std::vector<InterestRateEntry> entries) {
    return InterestRateFileBytes(time, entries);
}

TEST(InterestRateFile, BytesAreSignatureTimeAndRecords) {
    const std::string bytes = Rates(0x01020304u, {{40663, 1.5f}});
    // The lengths are given because the pieces hold zero bytes, at which a plain C string would
    // end. The signature's own zero is added separately as byte 29. The time follows lowest byte
    // first, then 40663 (0x9ED7) as d7 9e 00 00 and 1.5 (0x3FC00000) as 00 00 c0 3f.
    const std::string expected = std::string("\x92VSI\r\nQVN5InterestRateData\x1A\n", 28) + std::string(1, '\0') +
                                 std::string("\x04\x03\x02\x01", 4) + std::string("\xd7\x9e\x00\x00", 4) +
                                 std::string("\x00\x00\xc0\x3f", 4);
    EXPECT_EQ(bytes, expected);
    // 29 signature bytes, 4 for the time and 8 for the one record.
    ASSERT_EQ(bytes.size(), 41u);
}

TEST(InterestRateFile, ReadsBackAndDropsTruncatedTail) {
    std::string bytes = Rates(7, {{10, 0.25f}, {11, 0.5f}});
    // Three bytes are less than the eight of a record, so they must vanish without making the read
    // fail.
    bytes += std::string("\x01\x02\x03", 3);
    std::istringstream in(bytes);
    std::uint32_t time = 0;
    std::vector<InterestRateEntry> entries;
    ASSERT_TRUE(ReadInterestRateFile(in, time, entries));
    EXPECT_EQ(time, 7u);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].dayNumber, 11);
    EXPECT_EQ(entries[1].rate, 0.5f);
}

TEST(InterestRateFile, ReadsNoMoreThanOneRateADayForTwoHundredYears) {
    // Exactly at the limit, one record above it, and far above it.
    for (const std::size_t count : {kMostInterestRates, kMostInterestRates + 1, 4 * kMostInterestRates}) {
        std::string bytes = Rates(7, {});
        // Fills the space for `count` records with 0x01 bytes; only their number matters to this
        // test.
        bytes.resize(bytes.size() + 8 * count, '\x01');
        std::istringstream in(bytes);
        std::uint32_t time = 0;
        std::vector<InterestRateEntry> entries;
        // Starts as true so that the case at the limit proves the reader clears it.
        bool more = true;
        ASSERT_TRUE(ReadInterestRateFile(in, time, entries, &more)) << count;
        EXPECT_EQ(entries.size(), std::min(count, kMostInterestRates)) << count;
        EXPECT_EQ(more, count > kMostInterestRates) << count;
    }
}

TEST(InterestRateFile, HeadOnlyGivesNoRecordsAndBadSignatureFails) {
    std::istringstream headOnly(Rates(5, {}));
    std::uint32_t time = 0;
    std::vector<InterestRateEntry> entries;
    EXPECT_TRUE(ReadInterestRateFile(headOnly, time, entries));
    EXPECT_TRUE(entries.empty());

    std::string bad = Rates(5, {{1, 1.0f}});
    bad[1] = 'X';
    std::istringstream badIn(bad);
    // Put back to 0, as the first read stored 5; the value must still be 0 after the refused
    // signature.
    time = 0;
    EXPECT_FALSE(ReadInterestRateFile(badIn, time, entries));
    EXPECT_EQ(time, 0u);

    // 31 bytes hold the whole signature but only two of the four time bytes.
    std::istringstream shortIn(Rates(5, {}).substr(0, 31));
    EXPECT_FALSE(ReadInterestRateFile(shortIn, time, entries));
}

TEST(DataSizes, SumsFuturesAndCotAndSkipsMalformedRecords) {
    // Id 12 gets 100 + 20 = 120 for futures and COT, and 300 for options. "abc" is too short for
    // an extension, "13.txt" is another kind of file, "x" and -4 are no sizes, and ".opt" and
    // "sym.fut" have no leading id. Id 16 has options only, so its first half stays 0.
    std::istringstream in(
        "12.fut|100\n12.cot|20\n12.opt|300\n"
        "abc|5\n13.txt|9\n14.fut|x\n15.fut|-4\n.opt|3\nsym.fut|8\n"
        "16.opt|7\n");
    const DataSizeMap sizes = ParseDataSizes(in);
    const DataSizeMap expected{{12, {120, 300}}, {16, {0, 7}}};
    EXPECT_EQ(sizes, expected);
}

TEST(DataSizes, MissingTrailingLineEndAndHugeSumsStayBounded) {
    // The last line has no line feed, yet getline still delivers it. The two sizes together exceed
    // an int32, so the total must stop at 2147483647.
    std::istringstream in("1.fut|2147483647\n1.cot|2147483647");
    const DataSizeMap sizes = ParseDataSizes(in);
    EXPECT_EQ(sizes.at(1).first, 2147483647);
}

TEST(IndexHtml, EscapesServiceTextsAndWritesTheExactPage) {
    EXPECT_EQ(HtmlEscape("S&P <500> \"a\" 'b'"), "S&amp;P &lt;500&gt; &quot;a&quot; &#39;b&#39;");
    // The name and the exchange carry characters that need escaping, which shows that the page
    // escapes its row texts itself.
    const std::string page = IndexHtmlText({{1134, "@C", "Corn <E>", "CBOT & Co"}});
    // Every line end is CR LF, and none follows the closing html tag.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<!DOCTYPE html \r\n"
        "\tPUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"\r\n"
        "\t\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\r\n"
        "\t<head>\r\n"
        "\t\t<title>Quorvane v5.0 Database</title>\r\n"
        "\t\t<style type=\"text/css\" id=\"internalStyle\">\r\n"
        "\t\t\ttable, th, td { border: 1px groove; }\r\n"
        "\t\t\ttd.symbol { font-weight: bold; text-align: center; }\r\n"
        "\t\t\ttd.id { text-align: center; }\r\n"
        "\t\t\ttd.futlink { text-align: center; }\r\n"
        "\t\t\ttd.optlink { text-align: center; }\r\n"
        "\t\t</style>\r\n"
        "\t</head>\r\n"
        "\t<body>\r\n"
        "\t\t<table summary=\"Table for locating the symbol's directory.\">\r\n"
        "\t\t\t<caption>Quorvane v5.0 Database</caption>\r\n"
        "\t\t\t<thead>\r\n"
        "\t\t\t\t<tr>\r\n"
        "\t\t\t\t\t<th class=\"id\">Symbol ID</th>\r\n"
        "\t\t\t\t\t<th class=\"symbol\">Symbol</th>\r\n"
        "\t\t\t\t\t<th class=\"symbol\">Name</th>\r\n"
        "\t\t\t\t\t<th class=\"symbol\">Exchange</th>\r\n"
        "\t\t\t\t</tr>\r\n"
        "\t\t\t</thead>\r\n"
        "\t\t\t<tbody>\r\n"
        "\t\t\t\t<tr>\r\n"
        "\t\t\t\t\t<td class=\"id\">1134</td>\r\n"
        "\t\t\t\t\t<td class=\"symbol\">@C</td>\r\n"
        "\t\t\t\t\t<td class=\"name\">Corn &lt;E&gt;</td>\r\n"
        "\t\t\t\t\t<td class=\"exchange\">CBOT &amp; Co</td>\r\n"
        "\t\t\t\t</tr>\r\n"
        "\t\t\t</tbody>\r\n"
        "\t\t</table>\r\n"
        "\t</body>\r\n"
        "</html>";
    EXPECT_EQ(page, expected);
}

}  // namespace
}  // namespace orva::marketdata
