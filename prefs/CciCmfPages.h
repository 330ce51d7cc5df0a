#pragma once
// The settings pages of the commodity channel index (two display modes,
// "Standard" and "W-CCI", each with its own look controls; its first two
// thresholds are the levels of its buy/sell arrows) and of the money flow
// (two pens, a display style, plain thresholds).
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kCciKind = 3, kCciSystem = 8;
inline constexpr int kCmfKind = 4, kCmfSystem = 11;

/// Control identifiers that the pages' rules name.
namespace cci {
inline constexpr int kPeriod = 573, kStandard = 739, kWcci = 744, kLineType = 271;
inline constexpr int kUpColour = 487, kDownColour = 486;
inline constexpr int kThresholdShown = 405, kThresholdValue = 553, kThresholdMode = 287, kThresholdColour = 250;
inline constexpr int kShowArrow = 282, kArrowColour = 445;
}  // namespace cci
namespace cmf {
inline constexpr int kPeriod = 573, kDisplayAs = 271;
inline constexpr int kThresholdShown = 405, kThresholdValue = 553, kThresholdMode = 287, kThresholdColour = 248;
inline constexpr int kShowArrow = 282, kArrowColour = 445;
}  // namespace cmf

const PageDef& CciPageDef();
const PageDef& CmfPageDef();

}  // namespace orva::prefs
