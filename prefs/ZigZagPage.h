#pragma once
// The settings page of the zig-zag overlay: the percent change that starts a
// new swing, set with a slider (in hundredths of a percent) between a lower
// and an upper bound the user edits, kept lower <= change <= upper; the pens
// of the line and its retracements, the retracement options, the texts' font
// and contents, and the buy/sell arrows. The change and its bounds drive the
// Autopilot's zig-zag system.
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kZigZagKind = 98;
inline constexpr int kZigZagSystem = 2;

namespace zigzag {
inline constexpr int kLower = 658, kSlider = 309, kUpper = 860, kChangeText = 865;
inline constexpr int kShowTarget = 442, kShowPercent = 873, kShowRetrace = 440, kShowAlt = 441;
inline constexpr int kAltCount = 672, kAltCountLabel = 795;
inline constexpr int kFontColour = 245, kShowText = 392, kShowArrow = 282, kArrowColour = 446;
inline constexpr int kLineColour = 460, kRetraceStyle = 822, kAltWidth = 850;
}  // namespace zigzag

const PageDef& ZigZagPageDef();

}  // namespace orva::prefs
