/*
 * Turns a run's trades into text in two ways: cell by cell for the list, and as one
 * comma-separated text for the export. Both paths share the fee rule, the price formatter held by
 * the text source and the test for an out-of-money record, which comes before any other field is
 * used. They differ in order and wording: the list counts its rows from the back of the vector and
 * says BUY, while the export walks from the front and writes B.
 */
#include "panel/AutopilotTrades.h"

#include "panel/AutopilotEquityGraph.h"
#include "panel/DataSetInfo.h"
#include "platform/Cents.h"
#include "platform/NumberText.h"
#include "platform/Utf8.h"

#include <utility>

namespace orva::panel {

namespace {

// Widens char by char without decoding, so it suits ASCII text such as numbers, not UTF-8 names.
std::wstring TradesWide(const std::string& s) { return std::wstring(s.begin(), s.end()); }
// The dollar sign goes before the minus: -25 gives "$-25.00".
std::string TradesDollars(double v) { return "$" + platform::CentsText(v); }

}  // namespace

const std::vector<TradeColumnInfo>& TradeColumns() {
    static const std::vector<TradeColumnInfo> kColumns{
        {L"B/S", 40, 0},         {L"QTY", 40, 0},  {L"Entry Time", 110, 0}, {L"Entry", 65, 1},
        {L"Exit Time", 110, 0},  {L"Exit", 65, 1}, {L"Exit Type", 70, 1},   {L"P/L", 80, 2},
        {L"Fees", 60, 2},        {L"Balance", 80, 2}, {L"Daily Realized", 100, 2},
    };
    return kColumns;
}

double TradeFee(const autopilot::AutopilotTrade& t, double feePerSide) {
    // With 2 contracts at 2.5 a side, one side costs 5.00 and both cost 10.00.
    return t.OneSideFee ? t.Quantity * feePerSide : 2.0 * feePerSide * t.Quantity;
}

// Both conditions are needed: a trade closed by a margin call also has OutOfMoney set, but it
// keeps its entry date.
bool IsOutOfMoneyRecord(const autopilot::AutopilotTrade& t) { return t.OutOfMoney && t.EntryDate == marketdata::VDate(); }

std::wstring TradeCellText(const std::vector<autopilot::AutopilotTrade>& trades, int row, int column,
                           const TradeTextSource& source) {
    const int n = static_cast<int>(trades.size());
    if (row < 0 || row >= n || column < 0 || column >= kTradeColumnCount) return {};
    // Row 0 is the last element: of 4 trades, row 3 reads index 0.
    const autopilot::AutopilotTrade& t = trades[static_cast<std::size_t>(n - 1 - row)];
    // Must come before the switch, which would otherwise show the record's unset fields as a
    // trade.
    if (IsOutOfMoneyRecord(t)) return column == 9 ? L"Margin Call" : L"";
    switch (column) {
    case 0: return t.IsLong ? L"BUY" : L"SELL";
    case 1: return TradesWide(std::to_string(t.Quantity));
    case 2: return TradesWide(t.EntryDate.Format(1));
    // An empty std::function throws when called, hence the plain number as fallback.
    case 3: return source.formatPrice ? source.formatPrice(t.EntryPrice) : TradesWide(platform::GeneralText(t.EntryPrice));
    case 4: return t.ExitDateText;
    case 5: return t.ExitPriceText;
    case 6: return t.OutOfMoney ? L"Margined" : t.ExitTypeText;
    case 7: return TradesWide(TradesDollars(t.ProfitLoss));
    case 8: return TradesWide(TradesDollars(TradeFee(t, source.feePerSide)));
    case 9: return TradesWide(TradesDollars(t.Balance));
    case 10: return TradesWide(TradesDollars(t.DayProfitLoss));
    default: return {};
    }
}

std::string TradeExportDate(const marketdata::VDate& date) { return UserShortDate(date) + " 00:00"; }

std::string TradesCsvText(const std::vector<autopilot::AutopilotTrade>& trades, const TradeTextSource& source) {
    std::string out = "B/S,QTY,Entry Time,Entry,Exit Time,Exit,Exit Type,P/L,Fees,Balance,Daily Realized\n";
    for (const autopilot::AutopilotTrade& t : trades) {
        if (IsOutOfMoneyRecord(t)) {
            // This line is a single field, so a reader of the export can't expect 11 on every
            // line.
            out += "No More Money in Account!\n";
            continue;
        }
        const std::wstring price = source.formatPrice ? source.formatPrice(t.EntryPrice)
                                                      : TradesWide(platform::GeneralText(t.EntryPrice));
        // The order must match the header line above, as nothing else ties a value to its heading.
        const std::string fields[kTradeColumnCount] = {
            t.IsLong ? "B" : "S",
            std::to_string(t.Quantity),
            TradeExportDate(t.EntryDate),
            platform::WideToUtf8(price),
            platform::WideToUtf8(t.ExitDateText),
            platform::WideToUtf8(t.ExitPriceText),
            t.OutOfMoney ? std::string("Margined") : platform::WideToUtf8(t.ExitTypeText),
            TradesDollars(t.ProfitLoss),
            TradesDollars(TradeFee(t, source.feePerSide)),
            TradesDollars(t.Balance),
            TradesDollars(t.DayProfitLoss),
        };
        for (int i = 0; i < kTradeColumnCount; ++i) {
            out += CsvField(fields[i]);
            out += i + 1 < kTradeColumnCount ? ',' : '\n';
        }
    }
    return out;
}

int TradeMarkerKindOfSystem(std::int32_t system) {
    static constexpr std::pair<std::int32_t, int> kKinds[] = {
        {0, 31}, {1, 30}, {2, 98},  {4, 72},  {5, 11},  {6, 25},  {7, 22},  {8, 3},   {9, 18},  {10, 0},  {11, 4}, {12, 6},
        {13, 7}, {14, 10}, {15, 12}, {16, 13}, {17, 16}, {18, 20}, {19, 17}, {20, 24}, {21, 27}, {22, 28}, {26, 37}};
    for (const auto& [s, kind] : kKinds)
        if (s == system) return kind;
    // Kind 0 is a real result (system 10), so "none" has to be negative.
    return -1;
}

std::wstring TradesExportFileName(const std::wstring& contractText) {
    std::wstring name = L"Exported_Trade_Data_" + contractText;
    // Replaces one character by one, so the length stays; dots and spaces are kept.
    for (wchar_t& ch : name)
        if (ch < 0x20 || ch == 0x7F || ch == L'/' || ch == L'\\' || ch == L':' || ch == L'*' || ch == L'?' ||
            ch == L'"' || ch == L'<' || ch == L'>' || ch == L'|')
            ch = L'_';
    return name;
}

}  // namespace orva::panel
