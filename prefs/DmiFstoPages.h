#pragma once
// The settings pages of the directional movement and the fast stochastics.
// Both edit the chart's settings record of their study (the DMI record, the
// fast stochastics record); their thresholds are percentages without modes.
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kDmiKind = 6, kDmiSystem = 12;
inline constexpr int kFstoKind = 7, kFstoSystem = 13;

namespace dmi {
inline constexpr int kDmiPeriod = 573, kAdxPeriod = 574, kRelative = 387;
inline constexpr int kTrendStrength = 410, kExtremePoint = 337, kTurningPoint = 412;
inline constexpr int kThresholdShown = 405, kThresholdValue = 553;
inline constexpr int kThresholdColours[] = {252, 253, 256, 257};
inline constexpr int kShowArrow = 282, kArrowColour = 446;
}  // namespace dmi
namespace fsto {
inline constexpr int kPeriod = 573, kSmoothing = 574, kCalculation = 271;
inline constexpr int kThresholdShown = 405, kThresholdValue = 553, kThresholdColour = 250;
inline constexpr int kShowArrow = 282, kArrowColour = 445;
}  // namespace fsto

const PageDef& DmiPageDef();
const PageDef& FstoPageDef();

}  // namespace orva::prefs
