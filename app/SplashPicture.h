#pragma once
// The splash window's picture, drawn for the program: a dark chart with
// price bars and a rising line under the program's name and version. Its
// progress bar counts the start-up steps that report to it.
#include "platform/DrawSurface.h"

namespace orva::app {

inline constexpr int kSplashWidth = 420;
inline constexpr int kSplashPictureHeight = 220;
/// The strip under the picture that holds the progress bar.
inline constexpr int kSplashStripHeight = 100;
/// The progress bar's range: the steps that may report.
inline constexpr int kSplashSteps = 57;

/// Draws the picture into the kSplashWidth x kSplashPictureHeight box at the origin.
void DrawSplashPicture(orva::platform::DrawSurface& surface);

}  // namespace orva::app
