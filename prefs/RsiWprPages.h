#pragma once
// The settings pages of the two oscillators drawn on a fixed percentage
// scale: Relative Strength Index and Williams' % R. One shape: the period,
// the line, the calculation, four thresholds without modes (the first two
// are the levels the buy/sell arrows are computed from) and the arrows.
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kRsiKind = 22, kRsiSystem = 7;
inline constexpr int kWprKind = 17, kWprSystem = 19;

/// Control identifiers of both pages.
namespace oscillator {
inline constexpr int kPeriod = 573, kCalculation = 271;
inline constexpr int kLineColour = 460, kLineStyle = 818, kLineWidth = 845;
inline constexpr int kThresholdShown = 405, kThresholdValue = 553, kThresholdColour = 250;
inline constexpr int kShowArrow = 282, kArrowColour = 445;
}  // namespace oscillator

const PageDef& RsiPageDef();
const PageDef& WprPageDef();

}  // namespace orva::prefs
