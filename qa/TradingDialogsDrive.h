#pragma once
// The trading dialogs driven in the real program on the sample book, as a
// user would fill them in: a futures order placed with the order tool (an
// entry refused by the dialog, one refused by the account, the dialog opened
// again with the entries kept, then accepted), a deposit, an option order
// picked from the chart's strikes, part of that option position closed and
// part of it exercised. Each step is reported on the standard output.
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

/// The futures order with the order tool; the current bar steps back two
/// first and on one after (the order fills on the next bar).
void DriveFuturesOrderDialog(app::CMainFrame& frame, orva::document::COrvaDoc& doc);
/// The deposit, option order, close-position and exercise dialogs.
void DriveAccountDialogs(app::CMainFrame& frame, orva::document::COrvaDoc& doc);
/// The spread order dialog: a new spread order with the order tool on the
/// account's spread chart (a refused price, then placed), then edited from
/// the ledger's right-click menu.
void DriveSpreadOrderDialogs(app::CMainFrame& frame, orva::document::COrvaDoc& doc);
/// A double-click (the list's activation) on the ledger's row of an open
/// position: its contract's chart becomes current and its marker is selected.
void DriveLedgerDoubleClick(orva::panel::LedgerPage& ledger, orva::document::COrvaDoc& doc);
/// The option order, close-position and exercise dialogs on the chart's current bar.
void DriveOptionDialogs(orva::trading::OrvaAccount& account, orva::chart::OrvaChart& chart);

}  // namespace orva::qa
