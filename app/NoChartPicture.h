#pragma once
// The picture the chart window shows while the book has no chart: the
// program's name and what to do next, drawn once at start-up with the
// toolkit's text rendering.
#include "platform/DrawSurface.h"

namespace orva::app {

/// Lines of the picture, from the top.
inline constexpr const char* kNoChartTitle = "Quorvane Commodities & Futures";
inline constexpr const char* kNoChartLines[] = {
    "This book has no charts yet.",
    "Open a book with File > Open,",
    "or the sample book SampleBook.qvn of the data folder.",
};

/// The picture, 420 × 200 pixels: a dark blue panel with a light frame and
/// the texts above centred on it.
platform::RgbaImage MakeNoChartPicture();

}  // namespace orva::app
