#pragma once
// The Charts tab opens charts of any commodity of the data folder, as a user
// opens them: a click on the tab, the commodity list opened with a click, a
// name typed and Enter, the contract list opened and walked with the arrow
// keys (or the month it proposes kept), and a click on "Open Chart". A contract month of Wheat and the
// long-term weekly continuation of Euro FX must open as the current chart
// and be painted with their bars.
#include <memory>
#include <string>
#include <vector>

#include "qa/ShellProbes.h"

namespace orva::qa {

std::unique_ptr<ShellProbe> MakeChartsTabProbe(app::CMainFrame& frame, orva::document::COrvaDoc& doc,
                                               std::vector<std::string>& faults);

}  // namespace orva::qa
