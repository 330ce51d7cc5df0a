#pragma once
// The settings pages of the percent price oscillator (two periods, a
// trigger, the price it is built with) and of three studies drawn with one
// line and the threshold block: historical volatility, money flow index and
// on balance volume.
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kPpoKind = 16, kPpoSystem = 17;
inline constexpr int kHvolKind = 9, kMfiKind = 12, kMfiSystem = 15, kObvKind = 14;

namespace ppo {
inline constexpr int kPeriod1 = 573, kPeriod2 = 574, kTrigger = 576, kBuildWith = 271;
inline constexpr int kShowArrow = 282, kArrowColour = 445;
}  // namespace ppo
namespace hvol {
inline constexpr int kPeriod = 573, kRelative = 361;
}  // namespace hvol
namespace mfi {
inline constexpr int kPeriod = 573, kThresholdValue = 553, kThresholdColour = 250;
}  // namespace mfi

const PageDef& PpoPageDef();
const PageDef& HvolPageDef();
const PageDef& MfiPageDef();
const PageDef& ObvPageDef();

}  // namespace orva::prefs
