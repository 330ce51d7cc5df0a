#pragma once
// Which overlay line of the price area lies under the mouse: the lines of
// the shown overlays are tested in a fixed order (10 x 8 MAC, its 3 x 3 pair,
// Crest Lines, Alligator, Bollinger Bands, Donchian Channels, Historical
// Averages, Keltner Bands, Moving Averages); the first line within three
// ticks of the pointer's price at its bar, or within 3 pixels of the line's
// segments to the neighbouring bars, is hit and its overlay's id returned.
#include "chartview/ChartDraw.h"

namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart

namespace orva::chartview {

/// The overlay id of the first line hit at (x, y), or -1. Unless `ctrl`, the
/// selection of the lines is cleared first; the line hit is marked selected
/// (the painter draws it twice as wide).
int HitTestOverlayLines(orva::chart::OrvaChart& chart, const ChartMapping& mapping, Point p, bool ctrl);

/// Clears the selected flags of every line the test can set.
void ClearOverlayLineSelection(orva::chart::OrvaChart& chart);

/// Whether p lies within `tolerance` pixels of the segment a-b.
bool NearSegment(Point p, Point a, Point b, double tolerance);

}  // namespace orva::chartview
