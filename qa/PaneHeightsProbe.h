#pragma once
// The heights of the parts of the main window a user reads, watched for as
// long as the frame lives while the user (or the test acting as one from
// outside) chooses tabs and resizes or maximizes the window: each time the
// frame has settled with other heights, the run writes
//   panes at <width>x<height>: chart <h> (price area <h>, panel <h>),
//   lower pane <h> (results bar <h> of <h>, graph <h>)
// (the lower pane 0 while it is out of sight; the results bar, from the
// page's top to the statistics list's bottom, as much of it as the page
// shows and its whole height; the graph's part inside the page, 0 unless
// the Autopilot page shows it).
#include <memory>

#include "qa/ShellProbes.h"

namespace orva::qa {

std::unique_ptr<ShellProbe> MakePaneHeightsProbe(app::CMainFrame& frame);

}  // namespace orva::qa
