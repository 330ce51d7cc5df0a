#pragma once
// The process-wide print scale: 1 on the screen; while printing, the
// printer's horizontal resolution divided by the screen's. The chart passes
// and the drawing tools multiply pen widths and fixed pixel distances by it.

namespace orva::platform {

int PrintScale();
/// Values below 1 are stored as 1.
void SetPrintScale(int scale);

}  // namespace orva::platform
