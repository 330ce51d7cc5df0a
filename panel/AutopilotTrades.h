#pragma once
// The Autopilot trades list and its export, without a window: the 11
// columns, each trade's cells (newest first in the list), the fee charged to
// a trade, the export file's text (comma-separated UTF-8, a header line, one
// line per trade oldest first, fields quoted when they hold a comma, a quote
// or a line break) and the export's proposed file name.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "autopilot/AutopilotResults.h"

namespace orva::panel {

inline constexpr int kTradeColumnCount = 11;

struct TradeColumnInfo {
    const wchar_t* header;
    int width;      ///< pixels at 96 pixels per inch
    int alignment;  ///< 0 left, 1 centre, 2 right
};
const std::vector<TradeColumnInfo>& TradeColumns();

/// What the cells read besides the trade: the fee per side and the chart's price format.
struct TradeTextSource {
    double feePerSide = 0.0;
    std::function<std::wstring(double)> formatPrice;
};

/// The fee charged to a trade: one side for the open trade, both otherwise.
double TradeFee(const autopilot::AutopilotTrade& trade, double feePerSide);
/// Whether a record is the closing record of a run that ran out of money.
bool IsOutOfMoneyRecord(const autopilot::AutopilotTrade& trade);

/// The list's cell of row `row` (0 the newest of `trades`) and `column`;
/// empty outside the trades or columns.
std::wstring TradeCellText(const std::vector<autopilot::AutopilotTrade>& trades, int row, int column,
                           const TradeTextSource& source);

/// The export file's whole text.
std::string TradesCsvText(const std::vector<autopilot::AutopilotTrade>& trades, const TradeTextSource& source);
/// An entry date as the export writes it: the user's short date and a
/// midnight time without seconds.
std::string TradeExportDate(const marketdata::VDate& date);

/// The kind of signal marker a trade of a signal system stands on (its
/// indicator's kind), singled out on the chart when the trade is chosen; -1
/// for a system without markers, which matches no marker.
int TradeMarkerKindOfSystem(std::int32_t system);

/// The proposed name of the export file, "Exported_Trade_Data_" and the
/// contract's text (the contract key's: C2026H, =1C2026K:1C2026N), made safe as a file name: path separators, control
/// characters and the characters file systems refuse become "_".
std::wstring TradesExportFileName(const std::wstring& contractText);

}  // namespace orva::panel
