#pragma once
// The account ledger under the chart without its window: the four views of
// the account (pending orders, open positions, closed positions, deposits
// and withdrawals), which objects of the account each view lists and
// through which filter, the text of every cell, the order of the rows, the
// column tables and the right-click menu. The ledger page (wx) shows these
// rows through the extended list control and calls back here for every cell.
//
// A row points at an object of the account and owns nothing: rows are built
// again after every change of the account, before any cell is asked for.
#include <cstdint>
#include <string>
#include <vector>

#include "marketdata/ContractKey.h"
#include "marketdata/VDate.h"
#include "panel/ListChoices.h"

namespace orva::chart {
class OrvaChart;
}
namespace orva::document {
class COrvaDoc;
}
namespace orva::trading {
class OrvaAccount;
class OrderBase;
class FuturesOrder;
class FuturesOptionOrder;
class FuturesPhysicalOrder;
struct OrvaDeposit;
}  // namespace orva::trading

namespace orva::panel {

/// One closed position (or the closed part of one): what the Closed
/// Positions view lists.
struct ClosedPosition {
    int kind = 1;  ///< 1 futures, 2 option, 3 physical
    marketdata::VDate firstDate;
    marketdata::VDate closingDate;
    std::int32_t quantity = 0;
    marketdata::ContractKey key;
    bool isLong = false;
    double openingRate = 0.0;
    double closingRate = 0.0;
    double gain = 0.0;  ///< dollars, before fees
    double strike = 0.0;
    std::wstring callPut;     ///< "Call" or "Put" (options)
    double feesPerSide = 0.0;  ///< dollars, for the whole quantity
    bool spread = false;
    marketdata::ContractKey spreadKey;
};

/// The closed positions of the account at its date: every closing of the
/// futures fill records (each closing fill against the fill it closed),
/// oldest fill first and each fill's closings oldest first; then every
/// closing of the option positions the same way, at their premiums; then
/// every filled physical transaction of a hedge against the hedge's
/// breakeven (a sale closes a long position, a purchase a short one). The
/// gain is the side times the price difference times the quantity and the
/// symbol's point value (physical: the units over the contract size); the
/// fees per side are the closing's commission per side times its quantity
/// (none for physical).
std::vector<ClosedPosition> ClosedPositionsOf(const trading::OrvaAccount& account);

/// The kinds of ledger rows.
enum class LedgerKind : int { None = 0, Option = 1, Futures = 2, Transaction = 3, Physical = 4, Closed = 5 };

/// One row of the ledger: an object of the account and its kind (not owned).
class LedgerItem {
public:
    LedgerItem() = default;
    LedgerItem(const LedgerItem&) = default;
    LedgerItem& operator=(const LedgerItem&) = default;
    virtual ~LedgerItem() = default;

    void SetOptionOrder(const trading::FuturesOptionOrder* order);
    void SetFuturesOrder(const trading::FuturesOrder* order);
    void SetTransaction(const trading::OrvaDeposit* transaction);
    void SetPhysicalOrder(const trading::FuturesPhysicalOrder* order);
    void SetClosedPosition(const ClosedPosition* position);

    LedgerKind Kind() const { return kind_; }
    const void* Object() const { return object_; }
    const trading::FuturesOptionOrder* OptionOrder() const;
    const trading::FuturesOrder* FuturesOrder() const;
    const trading::OrvaDeposit* Transaction() const;
    const trading::FuturesPhysicalOrder* PhysicalOrder() const;
    const ClosedPosition* Closed() const;
    /// The row's order (option, futures or physical); null for the other kinds.
    const trading::OrderBase* Order() const;

private:
    const void* object_ = nullptr;
    LedgerKind kind_ = LedgerKind::None;
};

/// What the ledger reads around the account: the active book's account and
/// charts. Without an active book there is no account.
class LedgerSource {
public:
    virtual ~LedgerSource() = default;
    /// The active book's account; null without an active book.
    virtual trading::OrvaAccount* Account() = 0;
    /// The book's current chart; null when it has none.
    virtual chart::OrvaChart* CurrentChart() = 0;
    /// The book's chart of a contract; null when no chart of it is open.
    virtual chart::OrvaChart* ChartOf(const marketdata::ContractKey& key) = 0;
    /// The account's closed positions (kept until the next Refresh).
    virtual const std::vector<ClosedPosition>& ClosedPositions() = 0;
    /// Takes the account's closed positions again (after the account changed).
    virtual void Refresh() = 0;
};

/// The ledger source of a book document (null: no active book).
class DocLedgerSource final : public LedgerSource {
public:
    explicit DocLedgerSource(document::COrvaDoc* doc) : doc_(doc) {}
    void SetDocument(document::COrvaDoc* doc);
    document::COrvaDoc* Document() const { return doc_; }
    trading::OrvaAccount* Account() override;
    chart::OrvaChart* CurrentChart() override;
    chart::OrvaChart* ChartOf(const marketdata::ContractKey& key) override;
    const std::vector<ClosedPosition>& ClosedPositions() override { return closed_; }
    void Refresh() override;

private:
    document::COrvaDoc* doc_;
    std::vector<ClosedPosition> closed_;
};

/// The views and filters.
enum LedgerView : int { kPendingOrders = 0, kOpenPositions = 1, kClosedPositions = 2, kDepositsWithdrawals = 3 };
enum LedgerFilter : int { kShowAll = 0, kCurrentChartOnly = 1, kCurrentBaseSymbol = 2 };

/// The ledger's settings: sort direction, filter, sort column, view.
inline constexpr int kOrderSortDirSetting = 175;
inline constexpr int kOrderShowWhichSetting = 176;
inline constexpr int kOrderSortBySetting = 177;
inline constexpr int kOrderShowWhichListSetting = 751;

/// The stored view (751, Open Positions at first), filter (176), sort
/// column (177) and direction (175); a stored view outside 0 to 3 reads as
/// Open Positions and a filter outside 0 to 2 as "show all".
struct LedgerSettings {
    int view = kOpenPositions;
    int filter = kShowAll;
    int sortColumn = 0;
    int sortDirection = 0;
};
LedgerSettings LoadLedgerSettings();
void StoreLedgerView(int view);
void StoreLedgerFilter(int filter);

/// The list's title: "Accounting Ledger " and the view's suffix.
std::wstring LedgerTitle(int view);
/// The list name of a view's stored column choice: "ACCOUNTING_LEDGER_<view>".
std::string LedgerListName(int view);
/// The column table of a view, widths scaled from 96 to `pixelsPerInch`
/// (empty for a view outside 0 to 3).
std::vector<ListColumnDef> LedgerColumns(int view, int pixelsPerInch);
/// The column table with the stored choice of the view's list applied; a
/// stored choice that does not hold one entry per column of the view is ignored.
std::vector<ListColumnDef> LoadLedgerColumns(int view, int pixelsPerInch);

/// The rows of a view for a filter, in the account's order (before sorting).
std::vector<LedgerItem> CollectLedgerRows(LedgerSource& source, int view, int filter);
/// CollectLedgerRows, then sorted by the column and direction in every view but Closed Positions.
std::vector<LedgerItem> BuildLedgerRows(LedgerSource& source, int view, int filter, int sortColumn,
                                        int sortDirection);

/// The ascending and descending row orders (sort columns 0 and 1; any
/// other column leaves every pair equal).
bool CompareLedgerRows(const LedgerItem& a, const LedgerItem& b, int sortColumn);
bool CompareLedgerRowsReversed(const LedgerItem& a, const LedgerItem& b, int sortColumn);
/// Sorts the rows: descending when the direction is 1, else ascending.
/// Rows that compare equal keep their order.
void SortLedgerRows(std::vector<LedgerItem>& rows, int sortColumn, int sortDirection);
/// Whether rows sort by the column: only the date (0) and the symbol (1)
/// columns order them; by any other column the rows stay as they were.
bool LedgerColumnSorts(int sortColumn);
/// The arrow the header shows: on the sort column when it orders the rows,
/// pointing up ascending and down descending; no arrow (column -1) while the
/// sort column is one that leaves the rows in no order, so the header never
/// claims a sort that was not made.
struct LedgerSortMark {
    int column = -1;
    bool ascending = true;
};
LedgerSortMark LedgerSortMarkOf(int sortColumn, int sortDirection);
/// A click on the header column `column`: the same column flips the
/// direction (1 becomes 0, anything else 1), another column becomes the sort
/// column with the direction kept.
void LedgerHeaderClicked(int column, int& sortColumn, int& sortDirection);

/// The text of a cell of a view: the row and the column's id.
std::wstring FormatPendingOrderCell(LedgerSource& source, const LedgerItem& row, int column);
std::wstring FormatOpenPositionCell(LedgerSource& source, const LedgerItem& row, int column);
std::wstring FormatClosedPositionCell(LedgerSource& source, const LedgerItem& row, int column);
std::wstring FormatDepositCell(const LedgerItem& row, int column);
/// The cell text of the view's rule; empty without an account.
std::wstring LedgerCellText(LedgerSource& source, int view, const LedgerItem& row, int column);

/// The account bar of a chart: its bar of the account date; after the last
/// bar the last, before the first the first; the chart's current bar without
/// an account.
int AccountBarIndex(LedgerSource& source, chart::OrvaChart& chart);

/// The index of the last row whose object is `object`; -1 when none.
int FindRowOfObject(const std::vector<LedgerItem>& rows, const void* object);

/// The right-click menu of a row (`row` null: no row hit, nothing shown).
enum class LedgerCommand : int {
    EditOrder = 32902,
    CancelOrder = 1032,
    DeleteOrder = 32899,
    ClosePosition = 33955,
    Exercise = 990,
};
struct LedgerMenuItem {
    LedgerCommand command;
    std::wstring text;
};
std::vector<LedgerMenuItem> LedgerMenuItems(int view, const LedgerItem* row);

/// The Delete key on a row: futures, spread and physical orders and
/// transactions are deleted (orders with confirmation); option orders and
/// closed positions are left. True when something was deleted.
bool DeleteLedgerRowByKey(trading::OrvaAccount& account, const LedgerItem& row);

}  // namespace orva::panel
