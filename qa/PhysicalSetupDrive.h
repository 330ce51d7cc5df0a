#pragma once
// Drives the "Physical Commodities Setup" dialog of the real program as a
// user would: hedging is switched on (the dialog then opens by itself), the
// hedge setup page loads in its web view, a position typed into the page and
// saved reaches the account and the list, the page shows the saved position
// when its row is chosen, the page cannot navigate away, and OK closes it.
#include <functional>

#include "qa/ChartViewDrive.h"

namespace orva::document {
class COrvaDoc;
}

namespace orva::qa {

/// The description of the position the drive saves.
inline constexpr const wchar_t* kSetupDriveDescription = L"Drive field north";

/// `switchOnHedging` runs the frame's "Enable Physical Commodities" command.
DriveReport DrivePhysicalSetup(document::COrvaDoc& doc, const std::function<void()>& switchOnHedging);


}  // namespace orva::qa
