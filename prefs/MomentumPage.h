#pragma once
// The settings page of the momentum: its period and line, the moving average
// of the momentum (shown while its pen has a style), the display, the
// threshold block and the arrows. The settings live in the chart's momentum
// record; the gradient check is a chart member.
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kMomentumKind = 13, kMomentumSystem = 16;

namespace momentum {
inline constexpr int kPeriod = 573, kAveragePeriod = 574, kShowAverage = 382, kDisplayAs = 271;
inline constexpr int kAverageColour = 464, kAverageStyle = 822, kAverageWidth = 849;
inline constexpr int kThresholdShown = 405, kThresholdValue = 553, kThresholdMode = 287;
inline constexpr int kThresholdColours[] = {248, 250, 251, 252};
inline constexpr int kShowArrow = 282, kArrowColour = 447;
}  // namespace momentum

const PageDef& MomentumPageDef();

}  // namespace orva::prefs
