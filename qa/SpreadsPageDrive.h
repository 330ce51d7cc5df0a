#pragma once
// Drives the Spreads tab of the real program as a user would, with the
// mouse and the keyboard through the X server (qa/RealInput.h), under a
// window manager: a click on the tab brings it forward, the list
// shows the book's spread charts; choosing a commodity for leg one fills
// both legs' months; two months and a ratio build the spread symbol text;
// "Open Chart" opens the spread chart (with the leg charts the book lacks),
// which becomes the current chart, is listed and selected, and is painted
// (the caller's check of the chart window); a text naming no spread opens
// nothing; a click on a listed spread makes it current, and the Delete key
// removes the selected one.
#include <functional>
#include <string>

#include "qa/ChartViewDrive.h"

namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {
class ControlPanel;
}  // namespace orva::panel

namespace orva::qa {

/// `paintCheck` paints the chart window on the current chart and returns
/// what is wrong with the picture (empty when it shows the chart).
DriveReport DriveSpreadsTab(panel::ControlPanel& panel, document::COrvaDoc& doc,
                                       const std::function<std::string()>& paintCheck);

}  // namespace orva::qa
