#pragma once
// Colour computations shared by the chart drawing and the Autopilot graph:
// the hue-luminance-saturation conversions (each on a scale of 0 to 240),
// the luminance adjustment of a colour, darkening by a percentage and the
// steps between two colours. Colours have red in the low byte.
#include "platform/DrawSurface.h"

namespace orva::platform {

/// Hue, luminance and saturation, each 0 to 240.
struct Hls {
    int hue = 0;
    int luminance = 0;
    int saturation = 0;
    bool operator==(const Hls&) const = default;
};

/// The HLS form of a colour; a grey has hue 160 and saturation 0.
Hls ColorRGBToHLS(Color color);
/// The colour of an HLS triple (each value is limited to 0 to 240).
Color ColorHLSToRGB(int hue, int luminance, int saturation);
/// The colour with its luminance changed; hue and saturation stay. With
/// `scale` true, n (tenths of a percent of the whole range, -1000 to 1000) is
/// added to the luminance; with `scale` false, n sets the luminance (0 to
/// 1000). The luminance is kept within 0 to 240; a change of 0 returns the colour.
Color ColorAdjustLuma(Color color, int n, bool scale);
/// Each of red, green and blue multiplied by (1 - p / 100), truncated, with p
/// the percent limited to 1 to 100.
Color DarkenColor(Color color, int percent);
/// The colour at step i of n steps from first (step 0) to last (step n - 1);
/// i beyond the last step counts as the last step; n below 2 gives first.
/// Each channel is first + trunc((last - first) x i / (n - 1) + 0.5), so a
/// falling channel can end one above last.
Color InterpolateColor(unsigned i, unsigned n, Color first, Color last);

}  // namespace orva::platform
