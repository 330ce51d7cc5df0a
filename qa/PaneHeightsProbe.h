#pragma once
// The heights of the parts of the main window a user reads, watched for as
// long as the frame lives while the user (or the test acting as one from
// outside) chooses tabs and resizes or maximizes the window: each time the
// frame has settled with other heights, the run writes
//   panes at <width>x<height>: chart <h> (price area <h>, panel <h>), lower pane <h> (graph <h>)
// (the lower pane 0 while it is out of sight; the graph 0 unless the
// Autopilot page shows it).
#include <memory>

#include "qa/ShellProbes.h"

namespace orva::qa {

std::unique_ptr<ShellProbe> MakePaneHeightsProbe(app::CMainFrame& frame);

}  // namespace orva::qa
