#pragma once
// The picture the chart window shows while the book has no chart: the
// program's name and what to do next, drawn once at start-up with the
// toolkit's text rendering.
#include <string>
#include <vector>

#include "platform/DrawSurface.h"

namespace orva::app {

/// The picture's title; the lines under it say what to do next (NoChartLines).
inline constexpr const char* kNoChartTitle = "Quorvane Commodities & Futures";

/// The picture, 420 × 200 pixels: a dark blue panel with a light frame, the
/// title and `lines` centred on it; a line too wide for it is shortened in
/// the middle.
platform::RgbaImage MakeNoChartPicture(const std::vector<std::string>& lines);

}  // namespace orva::app
