#pragma once
// A download report too long for a message box of the screen, read as a
// user reads it: the Download Data button clicked (the data service named
// by the run fails for many symbols), the report's box must fit the screen
// with the focus on OK and the whole report in its text; where the report is
// longer than the box shows, a click into the text and Page Down bring its
// last line into sight; Return closes the box.
// Each step is written as "long report ok: <step>"; what fails goes to the
// faults, and "long report passed" follows when all held.
#include <memory>
#include <string>
#include <vector>

#include "qa/ShellProbes.h"

namespace orva::qa {

std::unique_ptr<ShellProbe> MakeLongReportProbe(app::CMainFrame& frame, std::vector<std::string>& faults);

}  // namespace orva::qa
