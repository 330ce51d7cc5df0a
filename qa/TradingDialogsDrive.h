#pragma once
// The trading dialogs driven in the real program on the sample book, as a
// user would open and fill them in, with the mouse and the keyboard through
// the X server: a futures order placed with the order toolbar's FUT and a
// click on the chart (an entry refused by the dialog, one refused by the
// account, the dialog opened again with the entries kept, then accepted), a
// deposit from the Account tab's button, an option order with CALL and a
// click at a strike, part of that option position closed and part of it
// exercised from its marker's right-click menu. Each step is reported on
// the standard output.
#include <filesystem>

#include "marketdata/ContractKey.h"
#include "qa/ChartViewDrive.h"

namespace orva::document {
class COrvaDoc;
}  // namespace orva::document

namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart

namespace orva::trading {
class OrvaAccount;
}  // namespace orva::trading

namespace orva::panel {
class LedgerPage;
}  // namespace orva::panel

namespace orva::app {
class CMainFrame;
}  // namespace orva::app

namespace orva::qa {

/// The order tool `command`'s button of the order toolbar clicked, then the
/// chart window clicked at (x, y), through the X server; what did not reach
/// its window is said in the run's output.
void ClickOrderToolOnChart(app::CMainFrame& frame, int command, int x, int y);

/// A cash transaction on the position the physical setup drive saved (with
/// hedging on), as a hedger places
/// one: CASH on the order toolbar, a click on the chart a few ticks above
/// the current close, the position chosen, 1000 units and the price 3.90
/// typed, OK. The dialog must show the clicked price as the chart's axis
/// does (dollars for corn with hedging on) and the account must keep the
/// typed price in the chart's unit.
void DriveCashTransaction(app::CMainFrame& frame, document::COrvaDoc& doc, DriveReport& report);
/// The Option Strategy Calculator with hedging on, opened with the Options
/// tab's "Calculate" button: a leg added with "Add New" and the option order
/// dialog's OK, and a graph increment typed. The close, the leg's strike and
/// the increment must read in the unit of the chart's axis (dollars for corn
/// with hedging on), and the graph's price labels must lie the typed
/// increment apart; Cancel closes it.
void DriveStrategyCalculatorUnits(app::CMainFrame& frame, document::COrvaDoc& doc, DriveReport& report);

/// The futures order with the order tool; the current bar steps back two
/// first and on one after (the order fills on the next bar). The book then
/// stays as it is until the file `goFile` exists (a minute at most): the
/// test takes the book autosaved with the filled order meanwhile.
void DriveFuturesOrderDialog(app::CMainFrame& frame, orva::document::COrvaDoc& doc,
                             const std::filesystem::path& goFile);
/// The deposit, option order, close-position and exercise dialogs.
void DriveAccountDialogs(app::CMainFrame& frame, orva::document::COrvaDoc& doc);
/// The spread order dialog: a new spread order with the order tool on the
/// account's spread chart (a refused price, then placed), then edited from
/// the ledger's right-click menu.
void DriveSpreadOrderDialogs(app::CMainFrame& frame, orva::document::COrvaDoc& doc);
/// A double-click (the list's activation) on the ledger's row of an open
/// position: its contract's chart becomes current and its marker is selected.
void DriveLedgerDoubleClick(orva::panel::LedgerPage& ledger, orva::document::COrvaDoc& doc);
/// The option order, close-position and exercise dialogs on the current
/// chart's current bar: the order with CALL on the order toolbar and a click
/// at a strike; a bar later, when it has filled, its position closed in part
/// and exercised in part from its marker's right-click menu. The current bar
/// is left a bar on.
void DriveOptionDialogs(app::CMainFrame& frame, orva::document::COrvaDoc& doc);
/// On the chart of `key`, three bars back: a market order to buy 200
/// contracts with the order tool, then a step onto its fill, whose margin
/// call is answered with "Make A Deposit..." and the deposit dialog's OK. The
/// Account tab's date, usable margin and cash are reported while the margin
/// call's dialog is up and after it.
void DriveMarginCallDeposit(app::CMainFrame& frame, orva::document::COrvaDoc& doc,
                            const orva::marketdata::ContractKey& key);

}  // namespace orva::qa
