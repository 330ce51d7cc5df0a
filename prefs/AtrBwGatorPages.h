#pragma once
// The settings pages of the average true range, the Bollinger BandWidth and
// the Gator: computing parameters at the top, the line pens, the threshold
// block. None of the three is an Autopilot signal system.
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kAtrKind = 1, kBandWidthKind = 2, kGatorKind = 8;

namespace gator {
inline constexpr int kJawsPeriod = 583, kTeethPeriod = 585, kLipsPeriod = 584;
inline constexpr int kJawsShift = 592, kTeethShift = 594, kLipsShift = 593;
inline constexpr int kType = 295, kData = 260, kUpColour = 460, kDownColour = 464;
}  // namespace gator
namespace bandwidth {
inline constexpr int kPeriod = 573, kDeviation = 574, kType = 295, kData = 260;
}  // namespace bandwidth

const PageDef& AtrPageDef();
const PageDef& BandWidthPageDef();
const PageDef& GatorPageDef();

}  // namespace orva::prefs
