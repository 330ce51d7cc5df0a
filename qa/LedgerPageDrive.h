#pragma once
// Drives the account pages of the real program as a user would, with the
// mouse and the keyboard through the X server (qa/RealInput.h), under a
// window manager: a click on the "My Account" tab shows the statistics of
// the sample book's account, the ledger under the chart shows its open
// positions, a click on a column header sorts them and a second click
// reverses them, a double click on a position opens its chart, the deposits
// view lists the account's transactions, a withdrawal entered in its dialog
// is listed and the Delete key removes it, a pending order's right-click
// menu deletes it, and the trade log the All Activity button opens is
// written as tab- and comma-separated files and filtered with the keys.
#include <filesystem>
#include <functional>

#include "qa/ChartViewDrive.h"

namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {
class ControlPanel;
class LedgerPage;
}  // namespace orva::panel

namespace orva::qa {

/// `ledger` answers the main frame's ledger page once the account tab made
/// it (null before); the trade log files are `reportBase` with ".txt" and ".csv".
DriveReport DriveLedger(panel::ControlPanel& panel, const std::function<panel::LedgerPage*()>& ledger,
                                   document::COrvaDoc& doc, const std::filesystem::path& reportBase);

}  // namespace orva::qa
