#pragma once
// The settings page of the Commitment of Traders study: each trader group's
// line switched on or off with its pen, the display, the data source, the
// long/short shading and its strength (a slider), relative scaling, the COT
// indicator with its two averages, the thresholds and the arrows.
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kCotKind = 5;

namespace cot {
/// The group switches and the style lists whose style a switched-on group takes.
inline constexpr int kCommercial = 873, kLarge = 310, kSmall = 880, kOpenInterest = 881;
inline constexpr int kCommercialStyle = 818, kLargeStyle = 822, kSmallStyle = 824, kOpenInterestStyle = 825;
inline constexpr int kOptionsData = 414, kDisplayAs = 271, kShading = 389, kStrength = 778, kStrengthText = 807;
inline constexpr int kRelative = 390, kIndicator = 381, kPeriod1 = 573, kPeriod2 = 574;
inline constexpr int kThresholdColours[] = {248, 249, 254, 255};
}  // namespace cot

const PageDef& CotPageDef();

}  // namespace orva::prefs
