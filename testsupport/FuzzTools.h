#pragma once
// What the fuzz targets do with a drawing tool read from outside input: map,
// draw and hit-test it on a chart area of fixed size (header only, like
// FuzzSupport.h).
#include "platform/RecordingSurface.h"
#include "tools/Tool.h"
#include "tools/ToolCrosshair.h"

namespace orva::fuzz {

/// Whatever the element held: the tool maps, draws and hit-tests without fault.
inline void ExerciseTool(orva::tools::Tool& tool) {
    static const int origin = 5;
    orva::tools::ToolDrawContext context;
    context.priceRect = {0, 0, 400, 256};
    context.plotRect = {0, 270, 400, 370};
    context.barSpacing = 10;
    context.topPrice = 110.0f;
    context.bottomPrice = 78.0f;
    context.lastBar = 39;
    context.originX = &origin;
    tool.SetDrawContext(context);
    orva::platform::RecordingSurface dc;
    tool.DrawBackground(dc);
    tool.Draw(dc);
    if (auto* crosshair = dynamic_cast<orva::tools::ToolCrosshair*>(&tool)) {
        crosshair->DrawPriceLabel(dc, context.priceRect);
        crosshair->DrawVerticalLine(dc, 270, 370);
    }
    tool.HitTestBody(50, 50);
    tool.HitTestHandle(50, 50);
}

}  // namespace orva::fuzz
