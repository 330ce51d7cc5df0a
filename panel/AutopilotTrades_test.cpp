// The Autopilot trades list and export: cells newest first, the fee of open
// and closed trades, the out-of-money closing record and margined trades,
// the export text byte for byte (read back by a separate RFC 4180 reader,
// quoted fields included),
// and the proposed file name made safe.
#include "panel/AutopilotTrades.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

namespace orva::panel {
namespace {

using autopilot::AutopilotTrade;

// The day falls in March 2024, and pl serves as both the trade's and the day's profit. OneSideFee
// and OutOfMoney are left for each test to set.
AutopilotTrade TradesTestTrade(bool isLong, int qty, int day, double entry, const wchar_t* exitDate,
                               const wchar_t* exitPrice, const wchar_t* exitType, double pl, double balance) {
    AutopilotTrade t;
    t.IsLong = isLong;
    t.Quantity = qty;
    t.EntryDate.SetYmd(2024, 3, day);
    t.EntryPrice = entry;
    t.ExitDateText = exitDate;
    t.ExitPriceText = exitPrice;
    t.ExitTypeText = exitType;
    t.ProfitLoss = pl;
    t.Balance = balance;
    t.DayProfitLoss = pl;
    return t;
}

TradeTextSource TradesTestSource() {
    TradeTextSource source;
    source.feePerSide = 2.5;
    // The "P" and the price in hundredths (4.5 gives P450) show that a cell went through this
    // formatter and not the plain number fallback. Rounding matters because 4.1 * 100 can land
    // just below 410 in binary floating point.
    source.formatPrice = [](double p) { return L"P" + std::to_wstring(std::lround(p * 100)); };
    return source;
}

/// A, B and C, then an open trade of 2 contracts.
std::vector<AutopilotTrade> TradesTestList() {
    // The third trade carries a comma in its exit price and a quote in its exit type, so the
    // export has to quote both fields. The last has an empty exit type, which must still take up a
    // column.
    std::vector<AutopilotTrade> trades{
        TradesTestTrade(true, 1, 4, 4.5, L"03/05/2024", L"4.75", L"Limit", 12.5, 50012.5),
        TradesTestTrade(false, 2, 6, 4.25, L"03/08/2024", L"4.5", L"Stop", -25, 49987.5),
        TradesTestTrade(true, 1, 11, 4.0, L"03/12/2024", L"3,950", L"Sig\"nal", 5, 49992.5),
        TradesTestTrade(true, 2, 13, 4.1, L"Open Trade", L"4.2", L"", 10, 50002.5),
    };
    // Only the last trade pays one side, so the two trades of 2 contracts differ in fee: 5.00
    // here, 10.00 for the second.
    trades.back().OneSideFee = true;
    return trades;
}

/// Reads CSV text by RFC 4180: quoted fields may hold commas, doubled quotes and line breaks.
std::vector<std::vector<std::string>> TradesTestReadCsv(const std::string& text) {
    // Works as a small state machine: quoted says whether the reader is inside quotes, wasQuoted
    // whether the current field has already had its quoted part. A row is stored only at a line
    // break outside quotes, so the text must end with one.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false, wasQuoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            // Looks one character ahead: two quotes inside a quoted field stand for one, and the
            // extra ++i skips the second so that it doesn't close the field.
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == '"' && field.empty() && !wasQuoted) {
            // A quote opens a quoted field only at its very start. The wasQuoted check keeps a
            // quote after an empty quoted field from opening it again.
            quoted = wasQuoted = true;
        } else if (ch == ',') {
            row.push_back(field);
            field.clear();
            wasQuoted = false;
        } else if (ch == '\n') {
            // The last field of a line has no comma after it, so it is added here before the row
            // is stored.
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field.clear();
            wasQuoted = false;
        } else {
            field += ch;
        }
    }
    return rows;
}

TEST(AutopilotTrades, CellsListTheNewestTradeFirst) {
    const std::vector<AutopilotTrade> trades = TradesTestList();
    const TradeTextSource source = TradesTestSource();
    struct Case {
        const char* name;
        int row;
        int column;
        std::wstring text;
    };
    // With 4 trades, row 0 is the open trade and row 3 the first in the vector. The last two cases
    // step just past each limit, row 4 and column 11, and must give empty text.
    const std::vector<Case> cases{
        {"the newest trade first", 0, 4, L"Open Trade"},
        {"then C", 1, 5, L"3,950"},
        {"the oldest last", 3, 0, L"BUY"},
        {"a short", 2, 0, L"SELL"},
        {"quantity", 2, 1, L"2"},
        {"entry date with leading zeros", 3, 2, L"03/04/2024"},
        {"entry price in the chart's format", 3, 3, L"P450"},
        {"exit type", 2, 6, L"Stop"},
        {"P/L", 2, 7, L"$-25.00"},
        {"an open trade of 2 pays one side", 0, 8, L"$5.00"},
        {"a closed trade of 2 pays both", 2, 8, L"$10.00"},
        {"balance", 3, 9, L"$50012.50"},
        {"daily realized", 1, 10, L"$5.00"},
        {"below the last row", 4, 0, L""},
        {"a column past the last", 0, 11, L""},
    };
    for (const Case& c : cases) EXPECT_EQ(TradeCellText(trades, c.row, c.column, source), c.text) << c.name;
}

TEST(AutopilotTrades, RunsOutOfMoney) {
    std::vector<AutopilotTrade> trades = TradesTestList();
    // Index 1 of what becomes 5 trades, so it shows at row 3 (5 - 1 - 1) below.
    trades[1].OutOfMoney = true;  // closed by a margin call
    // A default trade has an unset entry date, which together with OutOfMoney makes it the closing
    // record.
    trades.push_back(AutopilotTrade{});
    trades.back().OutOfMoney = true;  // the closing record
    const TradeTextSource source = TradesTestSource();
    EXPECT_EQ(TradeCellText(trades, 0, 9, source), L"Margin Call");
    for (int column : {0, 1, 2, 7, 8, 10}) EXPECT_EQ(TradeCellText(trades, 0, column, source), L"") << column;
    EXPECT_EQ(TradeCellText(trades, 3, 6, source), L"Margined");
    const std::string csv = TradesCsvText(trades, source);
    // The line breaks on both sides prove that the message stands on a line of its own.
    EXPECT_NE(csv.find("\nNo More Money in Account!\n"), std::string::npos);
    EXPECT_NE(csv.find(",Margined,"), std::string::npos);
}

TEST(AutopilotTrades, ExportTextByteForByte) {
    // The expected entry dates, such as 03/04/24, have the C locale's month/day/year form, so the
    // time locale is fixed before the text is built.
    std::setlocale(LC_TIME, "C");
    const std::string csv = TradesCsvText(TradesTestList(), TradesTestSource());
    // Entry dates are formatted by the export, while exit dates are the trades' own stored text,
    // hence the two-digit and four-digit years side by side. In the third trade both special
    // fields are quoted, and the quote inside Sig"nal is doubled.
    const std::string expected =
        "B/S,QTY,Entry Time,Entry,Exit Time,Exit,Exit Type,P/L,Fees,Balance,Daily Realized\n"
        "B,1,03/04/24 00:00,P450,03/05/2024,4.75,Limit,$12.50,$5.00,$50012.50,$12.50\n"
        "S,2,03/06/24 00:00,P425,03/08/2024,4.5,Stop,$-25.00,$10.00,$49987.50,$-25.00\n"
        "B,1,03/11/24 00:00,P400,03/12/2024,\"3,950\",\"Sig\"\"nal\",$5.00,$5.00,$49992.50,$5.00\n"
        "B,2,03/13/24 00:00,P410,Open Trade,4.2,,$10.00,$5.00,$50002.50,$10.00\n";
    EXPECT_EQ(csv, expected);

    const auto rows = TradesTestReadCsv(csv);
    // The header and 4 trades. Each row must have 11 fields even where a field holds a comma or is
    // empty.
    ASSERT_EQ(rows.size(), 5u);
    for (const auto& row : rows) EXPECT_EQ(row.size(), 11u);
    EXPECT_EQ(rows[3][5], "3,950");
    EXPECT_EQ(rows[3][6], "Sig\"nal");
    EXPECT_EQ(rows[0][10], "Daily Realized");
    EXPECT_EQ(TradesCsvText({}, TradesTestSource()),
              "B/S,QTY,Entry Time,Entry,Exit Time,Exit,Exit Type,P/L,Fees,Balance,Daily Realized\n")
        << "no trades: the header alone";
}

// Covers listed systems, including system 10 whose kind is 0, and the ways to miss: gaps inside
// the table (3, 23 to 25), a number past its end (27) and a negative one.
TEST(AutopilotTrades, AChosenTradeSinglesOutItsSystemsMarker) {
    const std::vector<std::pair<std::int32_t, int>> cases{
        {0, 31}, {1, 30}, {2, 98}, {4, 72}, {5, 11}, {7, 22}, {8, 3}, {10, 0}, {19, 17}, {22, 28}, {26, 37},
        {3, -1}, {23, -1}, {24, -1}, {25, -1}, {27, -1}, {-5, -1}};
    for (const auto& [system, kind] : cases) EXPECT_EQ(TradeMarkerKindOfSystem(system), kind) << "system " << system;
}

TEST(AutopilotTrades, TheProposedFileNameIsSafe) {
    struct Case {
        std::wstring contract;
        std::wstring name;
    };
    // Besides separators and control characters, the cases show what stays: spaces and dots are
    // kept, so "..\..\" becomes ".._.._", which no longer holds a path separator.
    const std::vector<Case> cases{
        {L"Corn Mar 26", L"Exported_Trade_Data_Corn Mar 26"},
        {L"C H26/C K26", L"Exported_Trade_Data_C H26_C K26"},
        {L"..\\..\\evil", L"Exported_Trade_Data_.._.._evil"},
        {L"a\nb\tc\x7f", L"Exported_Trade_Data_a_b_c_"},
        {L"x:y*z?", L"Exported_Trade_Data_x_y_z_"},
    };
    for (const Case& c : cases) EXPECT_EQ(TradesExportFileName(c.contract), c.name);
}

}  // namespace
}  // namespace orva::panel
