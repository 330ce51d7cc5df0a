#pragma once
// The upper row's height above the lower pane on the real program: a click
// on the Autopilot tab shows the lower pane, the user drags the divider with
// the mouse (through the X server), and the new height is the row's and the
// stored one; after a restart the row comes back at that height.
#include <memory>
#include <string>
#include <vector>

#include "qa/ShellProbes.h"

namespace orva::qa {

/// `restarted` false: show the lower pane, drag its divider 90 pixels down
/// and check the row and the stored height. `restarted` true: show the lower
/// pane and report the row's height. Both write "upper row ..." lines.
std::unique_ptr<ShellProbe> MakeUpperRowProbe(orva::app::CMainFrame& frame, std::vector<std::string>& faults, bool restarted);

}  // namespace orva::qa
