#pragma once
// The pictures of the toolbar buttons, drawn for this program: simple line
// drawings and short labels in the colours of each bar, at any icon size.
#include "app/Toolbars.h"
#include "platform/DrawSurface.h"

namespace orva::app {

/// Draws the picture of a button's command into a width x height box at
/// the surface's origin, on a transparent (untouched) background. The
/// play-to-end button draws the picture of play-to-end mode `mode`.
void DrawButtonIcon(orva::platform::DrawSurface& surface, int command, PixelSize size, int mode = 2);

}  // namespace orva::app
