#pragma once
// The trade log report of the account without its window: the activity of
// the futures, spread and option orders between two dates (placements,
// moves, fills, cancellations, option purchases and sales, exercises),
// optionally of one contract; the list of contracts the filter offers; the
// result texts; and the report as tab-separated or comma-separated text.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "marketdata/VDate.h"

namespace orva::trading {
class OrvaAccount;
}

namespace orva::panel {

/// The filter's first item: every contract.
inline constexpr const wchar_t* kTradeLogAllCharts = L"All Charts";

/// One row of the report; `order` is the number of orders displayed before
/// the row's order (even: grey, odd: white).
struct TradeLogRow {
    std::wstring placement;
    std::wstring activity;
    std::wstring contract;
    std::wstring detail;
    int order = 0;
};

struct TradeLogReport {
    std::vector<TradeLogRow> rows;
    int searched = 0;   ///< orders that passed the filters (with a history, or options placed in the range)
    int displayed = 0;  ///< orders that gave at least one row
    int noHistory = 0;  ///< futures orders that passed the filters without a history entry
};

/// The four column titles.
std::vector<std::wstring> TradeLogHeader();

/// The report on paper: pages of `rowsPerPage` rows under the header; at
/// least one page (the header alone when there are no rows).
int TradeLogPageCount(std::size_t rows, int rowsPerPage);
/// The rows of page `page` (from 1) as [first, end) indexes; empty for a page
/// beyond the last.
std::pair<std::size_t, std::size_t> TradeLogPageRows(int page, int rowsPerPage, std::size_t rows);

/// The initial range: to the account date, from the first transaction's
/// date (or the day before the account date without one), moved back
/// while it is a Friday.
struct TradeLogRange {
    marketdata::VDate from;
    marketdata::VDate to;
};
TradeLogRange InitialTradeLogRange(trading::OrvaAccount& account);

/// The filter's items: "All Charts", then the contracts of the futures
/// orders and spreads with a history entry in the range, in code order.
std::vector<std::wstring> TradeLogFilterItems(const trading::OrvaAccount& account, const TradeLogRange& range);
/// The item to select after a rebuild: the one equal to `remembered`
/// (without regard to case), else 0.
int TradeLogFilterSelection(const std::vector<std::wstring>& items, const std::wstring& remembered);

/// The report of the range; `filter` is the selected item's text ("All
/// Charts" or empty: every contract).
TradeLogReport BuildTradeLog(const trading::OrvaAccount& account, const TradeLogRange& range,
                             const std::wstring& filter);

/// The result line, the detail text and the picture (0 unchanged, 1 check mark, 2 cross).
struct TradeLogResult {
    std::wstring status;
    std::wstring detail;
    int picture = 0;
};
TradeLogResult TradeLogResultOf(const TradeLogReport& report);

/// The report's text, header first, every line ended by CR LF, UTF-8:
/// tab-separated with every cell padded to its column's widest text, or
/// comma-separated with fields quoted where they hold a comma, a quote or a
/// line break.
std::string TradeLogText(const TradeLogReport& report, bool commaSeparated);

/// Which form a chosen file name asks for.
enum class TradeLogFormat { Tab, Comma, Unsupported };
TradeLogFormat TradeLogFormatOf(const std::filesystem::path& file);

/// The proposed file name: the book's title and " Report", or "Report".
std::wstring TradeLogFileName(const std::wstring& bookTitle);

/// Writes the report to `file` in the form its extension asks for, through
/// the atomic writer. Empty on success; else the message for the user (the
/// unsupported extension's text, or why the file could not be written; an
/// existing file is then kept).
std::string SaveTradeLog(const TradeLogReport& report, const std::filesystem::path& file);

}  // namespace orva::panel
