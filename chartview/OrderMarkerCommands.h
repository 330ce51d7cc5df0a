#pragma once
// The chart window's commands on a selected order marker (Edit Order,
// Exercise, Close Position) and what its menu depends on: each reaches the
// account's order behind the marker and runs the account's own operation.
#include "chartview/ChartMenus.h"

namespace orva::document {
class COrvaDoc;
}  // namespace orva::document
namespace orva::tools {
class Tool;
}  // namespace orva::tools
namespace orva::trading {
class OrderBase;
}  // namespace orva::trading

namespace orva::chartview {

/// The account's order a marker shows; null for a drawing tool, an order
/// tool's preview or an order the account no longer holds.
orva::trading::OrderBase* OrderOfMarker(const orva::tools::Tool* tool);
/// What the marker's menu depends on (all false for anything but a marker with an order).
MarkerMenuState MarkerMenuStateOf(const orva::tools::Tool* tool);
/// Edit Order: the order's dialog at the account date (a spread's through
/// either leg, a physical transaction's, an option's), then the chart's
/// markers follow the orders. False when the tool shows no order.
bool EditMarkerOrder(orva::document::COrvaDoc& doc, const orva::tools::Tool& marker);
/// Exercise: the option order's exercise. False when the tool shows no option order.
bool ExerciseMarkerOrder(orva::document::COrvaDoc& doc, const orva::tools::Tool& marker);
/// Close Position: an opposite order of the position's kind. False when the tool shows no order.
bool CloseMarkerPosition(orva::document::COrvaDoc& doc, const orva::tools::Tool& marker);

}  // namespace orva::chartview
