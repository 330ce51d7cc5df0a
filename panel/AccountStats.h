#pragma once
// The Accounting Stats Table of the account tab without its window: the rows
// of the speculator and hedging modes with their labels and default shown
// flags, the user's stored row choice, the text of every cell for the
// current chart ("This Chart") and the whole account ("Total"), each cell's
// colours and font weight, the footnote and the column widths.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "panel/ListChoices.h"

namespace orva::chart {
class OrvaChart;
}
namespace orva::trading {
class OrvaAccount;
}

namespace orva::panel {

/// The list's name: its stored columns, and with "_SHOW_ROWS" its stored rows.
inline constexpr const char* kStatsTableName = "STATS_TABLE";
inline constexpr const wchar_t* kStatsTableTitle = L"Accounting Stats Table";

/// The columns by id.
enum StatsColumn : int { kStatsDescription = 0, kStatsThisChart = 1, kStatsTotal = 2 };

/// The label of a row kind in a mode; `side` is the hedging side setting
/// (0 sales, 1 purchases, any other transactions). Empty for an unused kind.
std::wstring StatsLabel(int kind, bool hedging, int side);

/// The row kinds of a mode, in display order.
std::vector<int> StatsRowKinds(bool hedging);

/// The row table of a mode with the default shown flags (every row but
/// "Daily P/L Change (%)") and the stored row choice applied: a stored value
/// shorter than the table sets the first rows, a longer one is not applied.
std::vector<ListRowDef> BuildStatsRowTable(bool hedging, int side);

/// The hedging flag and side the row builder and the cell look read from the
/// settings store (728 and 748).
bool StoredHedgingFlag();
int StoredHedgingSide();

/// Forgets the stored row choice (after the mode was switched).
void ResetStatsRowChoice();

/// What the cells read: the active book's account (null: no active book),
/// its current chart (may be null) and the book's own hedging flag.
struct StatsContext {
    const trading::OrvaAccount* account = nullptr;
    const chart::OrvaChart* chart = nullptr;
    bool hedging = false;
};

/// The text of a cell; `labels` gives the Description column's label of the
/// kind (the labels of the row build). Empty without an account.
std::wstring StatsCellText(const StatsContext& context, int kind, int column, const std::wstring& label);

/// The look of a cell: a background of its own (Windows RGB, red in the low
/// byte) or the list's, the semi-bold heading font or the plain one, and the
/// text colour.
struct StatsCellLook {
    std::optional<std::uint32_t> background;
    bool heading = false;
    std::uint32_t textColor = 0;
};
/// `storedHedging` is the stored flag; `text` the cell's own text.
StatsCellLook StatsLook(int kind, bool storedHedging, const std::wstring& text);
/// The look of a whole row, for a list that colours rows rather than cells:
/// the kind's background and heading font, and the text colour that every
/// value text of the row calls for (black where they call for different ones,
/// so that no figure reads as a gain or a loss it is not).
StatsCellLook StatsRowLook(int kind, bool storedHedging, const std::vector<std::wstring>& valueTexts);

/// What the footnote says once a futures fill has closed another: the rule
/// of the realized total, and that of the ledger's Closed Positions.
inline constexpr const wchar_t* kRealizedRuleNote =
    L"Total Realized P/L and Open Futures P/L take each contract's fills in the order they filled, at the "
    L"average price of the position; the ledger's Closed Positions pair each closing fill with the latest open "
    L"fill (last in, first out), so their gains can differ.";
/// The footnote: the delta note in hedging mode with options held, then the
/// realized rule note once a futures fill has closed another; else empty;
/// nothing (keep the text) without an account.
std::optional<std::wstring> StatsFootnote(const StatsContext& context);

/// The column table for a client width (0: take `listWidth`), the screen's
/// pixels per inch and the number of columns shown (`shownCount`).
std::vector<ListColumnDef> StatsColumns(int width, int listWidth, int pixelsPerInch, int shownCount);

}  // namespace orva::panel
