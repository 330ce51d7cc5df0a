// The COT list's rows: which words of a report fill which column for each
// choice of figures, the "Bullish" shares (a group without positions too),
// the newest-first order, and the copied text of selected rows.
#include "panel/CotTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "marketdata/CotFigures.h"
#include "panel/RowsText.h"

namespace orva::panel {
namespace {

using marketdata::CotFileRecord;
using marketdata::VDataRecCOT;
using marketdata::VDate;

/// A report whose word i holds base + i (word 0 the date, word 1 unused).
VDataRecCOT Report(int year, int month, int day, std::int32_t base) {
    CotFileRecord row;
    // Packs the date as yyyymmdd: 2025, 3, 14 gives 20250314. The record also receives the date as
    // its own argument below.
    row.words[0] = year * 10000 + month * 100 + day;
    for (std::size_t i = 1; i < row.words.size(); ++i) row.words[i] = base + static_cast<std::int32_t>(i);
    return VDataRecCOT(VDate::FromYmd(year, month, day), row);
}

// Narrows each cell character by character, enough for the ASCII texts here, and ends each with a
// bar. An empty cell would still show, as two bars side by side.
std::string Join(const TextRow& row) {
    std::string out;
    for (const std::wstring& cell : row) out += std::string(cell.begin(), cell.end()) + "|";
    return out;
}

TEST(CotTable, ColumnsAndTheirWidths) {
    const char* headings[] = {"Date",    "C. Long",  "C. Short",   "C. Bullish", "L. Long", "L. Short",
                              "L. Bullish", "S. Long", "S. Short", "S. Bullish", "OI"};
    const int widths[] = {75, 60, 60, 65, 60, 60, 65, 60, 60, 65, 60};
    // Compares by index, so a heading or width in the wrong place fails and its index is printed.
    for (std::size_t i = 0; i < kCotColumnCount; ++i) {
        const std::string heading(headings[i]);
        EXPECT_EQ(CotColumns()[i].heading, std::wstring(heading.begin(), heading.end())) << i;
        EXPECT_EQ(CotColumns()[i].width, widths[i]) << i;
    }
}

TEST(CotTable, ColumnsTakeTheWordsOfTheChosenFigures) {
    // Word i holds 100 + i: the futures-only choice reads words 2 to 8, the
    // choice with options words 9 to 15; commercials first, then large
    // traders, small traders and the open interest last.
    struct Case {
        const char* name;
        bool withOptions;
        const char* expected;
    };
    // Futures only takes the commercials from words 5 and 6, large traders from 3 and 4, small
    // traders from 7 and 8 and the open interest from word 2. With options, each lies seven words
    // further on. The shares round to 50%: 105 of 211 is about 49.8.
    const Case cases[] = {
        {"futures only", false, "03/14/2025|105|106|50%|103|104|50%|107|108|50%|102|"},
        {"with options", true, "03/14/2025|112|113|50%|110|111|50%|114|115|50%|109|"},
    };
    for (const Case& c : cases) {
        const std::string actual = Join(CotRowTexts(Report(2025, 3, 14, 100), c.withOptions));
        EXPECT_EQ(actual, c.expected) << c.name;
    }
}

TEST(CotTable, BullishShares) {
    struct Case {
        const char* name;
        std::int32_t longs, shorts;
        const wchar_t* expected;
    };
    // The share is longs over the sum: 300 of 400 is 75, and 2 of 3 is 66.67, printed as 67. In
    // the last case the sum is 4000000000, which only fits because the addition is done in double.
    const Case cases[] = {
        {"three quarters long", 300, 100, L"75%"},
        {"all long", 5, 0, L"100%"},
        {"all short", 0, 9, L"0%"},
        {"rounds half to even like printf", 1, 7, L"12%"},  // 12.5
        {"two thirds", 2, 1, L"67%"},
        {"no position at all: no share", 0, 0, L"n/a"},
        {"large figures do not overflow", 2000000000, 2000000000, L"50%"},
    };
    // The message prints the unrounded percent too, so a failure shows whether the share or its
    // rounding is off.
    for (const Case& c : cases)
        EXPECT_EQ(BullishText(c.longs, c.shorts), c.expected)
            << c.name << ": long " << c.longs << ", short " << c.shorts << ", percent "
            << BullishPercent(c.longs, c.shorts);
}

TEST(CotTable, RowsAreNewestFirst) {
    marketdata::VDataSetCOT set;
    // Added out of date order (7, 21, 14), so the order of the rows can't come from the order of
    // adding. The different bases tie each row to its report.
    set.SetRecord(Report(2025, 1, 7, 0));
    set.SetRecord(Report(2025, 1, 21, 10));
    set.SetRecord(Report(2025, 1, 14, 20));
    const std::vector<TextRow> rows = CotRowsNewestFirst(set, false);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], L"01/21/2025");
    EXPECT_EQ(rows[1][0], L"01/14/2025");
    EXPECT_EQ(rows[2][0], L"01/07/2025");
    EXPECT_EQ(rows[0][10], L"12") << "open interest of the newest report (10 + 2)";
}

TEST(RowsText, SelectedRowsAsTabSeparatedLines) {
    const std::vector<TextRow> rows{{L"a", L"b"}, {L"c", L"d"}, {L"e", L"f"}, {L"g", L"h"}};
    struct Case {
        const char* name;
        std::vector<long> selected;
        const wchar_t* expected;
    };
    // Every line ends in a line break, the last one too. Of the rows -1, 1 and 9 only row 1 exists
    // among the four.
    const std::vector<Case> cases{
        {"three rows", {0, 2, 3}, L"a\tb\r\ne\tf\r\ng\th\r\n"},
        {"none", {}, L""},
        {"out of range rows are passed over", {-1, 1, 9}, L"c\td\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(RowsAsText(rows, c.selected), c.expected) << c.name;
}

TEST(RowsText, ThreeCotRowsGiveThreeLinesOfElevenFields) {
    marketdata::VDataSetCOT set;
    // The days run from 1 to 4, so row 0 is June 4. Rows 0, 1 and 3 are then June 4, 3 and 1.
    for (int d = 1; d <= 4; ++d) set.SetRecord(Report(2024, 6, d, d));
    const std::wstring text = RowsAsText(CotRowsNewestFirst(set, true), {0, 1, 3});
    std::size_t lines = 0, tabs = 0;
    // Searching on from at + 2 steps past the line break just found; from the same place it would
    // be found forever.
    for (std::size_t at = text.find(L"\r\n"); at != std::wstring::npos; at = text.find(L"\r\n", at + 2)) ++lines;
    // The comparison adds 1 for a tab and 0 otherwise. Eleven fields need ten tabs, so three lines
    // hold 30.
    for (wchar_t c : text) tabs += c == L'\t';
    EXPECT_EQ(lines, 3u) << std::string(text.begin(), text.end());
    EXPECT_EQ(tabs, 30u) << "ten tabs a line";
    EXPECT_EQ(text.substr(0, 10), L"06/04/2024");
}

}  // namespace
}  // namespace orva::panel
