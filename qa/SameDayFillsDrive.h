#pragma once
// One position, one open profit and loss, in the real program on the sample
// book, acted on as a user does with the mouse through the X server: the
// Play Controls' Reverse Step 1, the order toolbar's FUT and a click on the
// chart, a market order to buy 30 typed into the order dialog, then Step 1,
// on which that order and the book's protective stop fill on one bar. Then
// the texts the user reads: the position marker's label on the chart, the
// ledger's open position row (Gain, Fees, Total Gain) and the Account tab's
// Open Futures P/L of the chart, with the tab's footnote. Each is reported
// on the standard output.
#include "qa/ChartViewDrive.h"

namespace orva::document {
class COrvaDoc;
}  // namespace orva::document

namespace orva::app {
class CMainFrame;
}  // namespace orva::app

namespace orva::qa {

DriveReport DriveSameDayFills(app::CMainFrame& frame, orva::document::COrvaDoc& doc);

}  // namespace orva::qa
