#pragma once
// Whether every button of the frame's toolbars can be reached, watched for
// as long as the frame lives while a user (or the test acting as one from
// outside) resizes, maximizes and restores the window and switches hedging
// on: each time the frame has settled at a new size, or a bar shows other
// buttons, the run writes one line
//   bars at <width>x<height>: <n> buttons in <rows> top rows, every one reachable
// or, after "reachable", the buttons out of reach by bar ("out of reach:
// "Chart Notation Tools" 32908 32822") and the bars whose overflow button
// shows though all their buttons fit, then, for each bar longer than its
// edge, where its overflow button is ("; overflow "Indicator Buttons" at
// <x>,<y>", on the screen). A button is reachable when the bar
// shows it whole inside the frame's client area, or, on a bar longer than
// its edge, through the bar's overflow button.
#include <memory>
#include <string>
#include <vector>

#include "qa/ShellProbes.h"

namespace orva::qa {

std::unique_ptr<ShellProbe> MakeBarReachProbe(app::CMainFrame& frame);

}  // namespace orva::qa
